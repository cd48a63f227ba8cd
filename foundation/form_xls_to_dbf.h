#pragma once
// "외부파일 등록": loads the first sheet of an Excel workbook (.xls, .xlsx)
// or a comma-separated file into a grid, shows which sheet column goes to
// which field, and appends every row as a new record to the caller's table,
// optionally after emptying it. Dates, phones and resident numbers are
// reformatted on the way (sheet_import.h); each record gets the next free
// key of KeyFieldName, and AfterPost runs on it once it is posted.
// Every grid row below the caption row is data: a heading row in the file
// is imported like any other row.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"
#include "foundation/sheet_reader.h"

#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace gwdb {
class Table;
}

namespace gw {

class DataTable;

class TFormXLStoDBF : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormXLStoDBF(QWidget *parent = nullptr);

    // Set by the caller before showing.
    DataTable *TargetTable = nullptr;   // open for writing
    QString KeyFieldName;               // empty: no key
    QStringList ColumnFields;           // per sheet column from A; empty = not imported
    QStringList ColumnCaptions;
    QStringList ColumnFormats;          // "@D", "@T", "@J" or empty
    bool SplitAddress1 = false;
    int SplitColumn1 = 0;
    bool SplitAddress2 = false;
    int SplitColumn2 = 0;
    bool HideOptions = false;
    std::function<void(DataTable &)> AfterPost;
    // Sets further fields of each new record from its imported cells,
    // inside its append (one write per row; see SheetImportJob::fillMore).
    std::function<void(gwdb::Table &)> FillMore;

    // The buttons' work: choose and load a file; save the loaded rows.
    void loadFile();
    void commit();

protected:
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;
    void done(int result) override;

private:
    void writeCaptions();
    void fillGrid();
    void setBusy(bool busy);

    SheetRows m_rows;
    QTableWidget *m_grid;
    QPlainTextEdit *m_order;
    QPushButton *m_add;
    QPushButton *m_commit;
    QPushButton *m_exit;
    QCheckBox *m_zap;
    QCheckBox *m_addDdd;
    QLineEdit *m_ddd;
    QLabel *m_dddLabel;
    QProgressBar *m_gauge;
    bool m_closing = false;
};

} // namespace gw
