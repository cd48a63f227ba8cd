#pragma once
// "XLS 파일 저장": saves the records a list or report shows into an Excel
// workbook (.xlsx). The caller hands over the open table (TFormDBFtoXLS,
// its main cursor in the list's order and filter) or an open query result
// (TFormDBFtoXLS2) and the exportable columns; the user ticks the columns to
// keep and the dialog writes a header row of captions and one row per
// record. The ticked columns are remembered per caller under the program
// folder's LOG/<IniName>.INI, section = the form's name, keys ITEM00,
// ITEM01, ... ("Y" / "N", missing = "Y"). The save folder is QNSTRING.INI
// [DIR] PUTDIR.
//
// Cell types: numbers of numeric fields become number cells and texts stay
// text cells (leading zeros kept); with CheckBoxCellType ticked every cell is
// a text cell. At most 65,000 records are exported.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

#include <QStringList>

#include <memory>

class QCheckBox;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace gw {

class DataTable;
class ExportWalk;
class SqlQuery;
class XlsxSheet;

class DbfToXlsForm : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    static constexpr int kMaxRecords = 65000;

    // Set by the caller before showing.
    QString IniName;
    QString ExportFileName;
    QStringList FieldNames;
    QStringList Captions;
    bool LockColumns = false;
    // The caller's controls that show the data set: disabled while the
    // export walks it (window events are processed meanwhile) and enabled
    // again afterwards, whatever the outcome.
    QList<QWidget *> BoundControls;

    // What OK does (also F12).
    void confirm();

protected:
    DbfToXlsForm(const QString &formName, QWidget *parent);

    // The data set behind the dialog.
    virtual qint64 recordCount() = 0;
    // Keeps the position, looks the exported fields up once and goes to the
    // first record; false when the data set cannot be walked (not open).
    virtual bool beginWalk(const QStringList &fields) = 0;
    virtual bool atEnd() const = 0;
    // Writes the current record's exported fields into row `row`, left to
    // right.
    virtual void writeRow(XlsxSheet &sheet, int row, bool textOnly) = 0;
    virtual void nextRecord() = 0;
    virtual void endWalk() = 0;

    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;
    void done(int result) override;

private:
    QString iniPath() const;
    void exportColumns(const QStringList &fields, const QStringList &captions, qint64 count);

    QListWidget *m_list;
    QPushButton *m_allOn;
    QPushButton *m_allOff;
    QCheckBox *m_cellType;
    QProgressBar *m_progress;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_closing = false;
};

// The table version.
class TFormDBFtoXLS : public DbfToXlsForm {
    Q_OBJECT
public:
    explicit TFormDBFtoXLS(QWidget *parent = nullptr);
    ~TFormDBFtoXLS() override;
    DataTable *Table = nullptr;

protected:
    qint64 recordCount() override;
    bool beginWalk(const QStringList &fields) override;
    bool atEnd() const override;
    void writeRow(XlsxSheet &sheet, int row, bool textOnly) override;
    void nextRecord() override;
    void endWalk() override;

private:
    quint32 m_kept = 0;
    std::unique_ptr<ExportWalk> m_walk;
    QList<int> m_columns;   // field index of each exported column, -1 = none
    QByteArray m_cell;      // a cell's UTF-8 text, reused row after row
};

// The query version: every value as the query gives it.
class TFormDBFtoXLS2 : public DbfToXlsForm {
    Q_OBJECT
public:
    explicit TFormDBFtoXLS2(QWidget *parent = nullptr);
    SqlQuery *Query = nullptr;

protected:
    qint64 recordCount() override;
    bool beginWalk(const QStringList &fields) override;
    bool atEnd() const override;
    void writeRow(XlsxSheet &sheet, int row, bool textOnly) override;
    void nextRecord() override;
    void endWalk() override;

private:
    QList<QByteArray> m_names;
};

} // namespace gw
