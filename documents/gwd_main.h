#pragma once
// TFormDocMain: the trading parties (GWD.DBF) to whom the business issues
// tax invoices and transaction statements, with the party's document lines
// (GWDL.DBF) below. From here the lines window of one party opens.

#include "data/table_framework.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/record_form.h"

#include <QHash>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TxEdit;

namespace gw {

class TFormDocMain : public RecordForm {
    Q_OBJECT
public:
    explicit TFormDocMain(QWidget *parent = nullptr);
    ~TFormDocMain() override;

    TxEdit *edit(const char *name) const;
    DataTable &partyTable() { return m_gwd; }
    // The sort order item (0 management number, 1 business name).
    void setSortOrder(int item);
    // "기간/업체별 발행내역": the issue history of a period.
    void printIssueHistory();
    // "기간별 엑셀파일저장": the lines of a period into a workbook.
    void exportPeriod();

protected:
    void applyMode(Mode mode) override;
    void prepareNewEntry() override;
    void beginEdit() override;
    bool writeEntry(bool continuing) override;
    EditedRecord editedRecord() override;
    std::optional<QList<const QWidget *>> controlsOf(const QString &field) const override;
    void displayRecord() override;
    bool deleteRecord() override;
    void moveRecord(int delta) override;
    void searchRecord() override;
    void closeForm() override;
    bool previewKeyPress(QKeyEvent *event) override;
    void firstShow() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void openTables();
    void closeTables();
    void reloadParties(quint32 recno);
    void partyRowChanged();
    void keyEditLeft(bool forSave);
    void openLinesWindow();
    QString currentKey() const;

    DataTable m_gwd;
    DataTable m_gwdl;
    CursorGridModel *m_partyModel = nullptr;
    CursorGridModel *m_lineModel = nullptr;
    QTableView *m_partyGrid = nullptr;
    QTableView *m_lineGrid = nullptr;
    QButtonGroup *m_sort = nullptr;
    QLabel *m_counter = nullptr;
    QWidget *m_panel = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QHash<QString, TxEdit *> m_edits;
    QHash<QString, QPushButton *> m_buttons;
    bool m_opened = false;
};

} // namespace gw
