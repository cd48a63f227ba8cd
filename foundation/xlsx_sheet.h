#pragma once
// One worksheet written into an .xlsx workbook through libxlsxwriter.
// Cells go into a temporary file beside the target; commit() renames it
// into place, so a failed write (full disk, no permission, a locked file)
// leaves an existing file at the target untouched.

#include <QString>

struct lxw_workbook;
struct lxw_worksheet;

namespace gw {

class XlsxSheet {
public:
    explicit XlsxSheet(const QString &targetPath);
    ~XlsxSheet();
    XlsxSheet(const XlsxSheet &) = delete;
    XlsxSheet &operator=(const XlsxSheet &) = delete;

    // False when the temporary workbook could not be started.
    bool isOpen() const { return m_sheet != nullptr; }

    // A text cell (Excel's limit of 32,767 characters applies: longer
    // texts are cut). Empty texts leave the cell empty. Line ends are
    // written as LF (CR LF and lone CR become LF).
    void writeText(int row, int column, const QString &text);
    void writeNumber(int row, int column, double value);

    // Writes the workbook and renames it onto the target; false when any
    // step failed (the target is then as it was).
    bool commit();

private:
    QString m_target;
    QString m_temp;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    bool m_failed = false;
};

// path with its extension (if any) replaced by extension ("list.xls" ->
// "list.xlsx", "list" -> "list.xlsx").
QString WithExtension(const QString &path, const QString &extension);

} // namespace gw
