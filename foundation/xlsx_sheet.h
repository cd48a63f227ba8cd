#pragma once
// One worksheet written into an .xlsx workbook through libxlsxwriter.
// Cells go into a temporary file beside the target; commit() renames it
// into place, so a failed write (full disk, no permission, a locked file)
// leaves an existing file at the target untouched.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;

namespace gw {

class XlsxSheet {
public:
    // How cells arrive. InOrder: row by row, each row's cells left to right
    // (a cell before the last row written is refused and fails the sheet);
    // the rows then stream to disk as they are finished and texts are
    // stored in their cells, so memory stays small and nothing is looked up
    // per text. A reader sees the same cells either way.
    enum class Order { Any, InOrder };

    explicit XlsxSheet(const QString &targetPath, Order order = Order::Any);
    ~XlsxSheet();
    XlsxSheet(const XlsxSheet &) = delete;
    XlsxSheet &operator=(const XlsxSheet &) = delete;

    // False when the temporary workbook could not be started.
    bool isOpen() const { return m_sheet != nullptr; }

    // A text cell (Excel's limit of 32,767 characters applies: longer
    // texts are cut). Empty texts leave the cell empty. Line ends are
    // written as LF (CR LF and lone CR become LF).
    void writeText(int row, int column, const QString &text);
    // The same for a text already in UTF-8.
    void writeUtf8(int row, int column, QByteArrayView utf8);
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
    QByteArray m_cell;   // the cell text being written, NUL-terminated
};

// path with its extension (if any) replaced by extension ("list.xls" ->
// "list.xlsx", "list" -> "list.xlsx").
QString WithExtension(const QString &path, const QString &extension);

} // namespace gw
