#pragma once
// "이벤트관리자": the read-only viewer of the event log QNEVENT.DBF. On show
// it opens the log (OpenEventLog) and lands on the last row, the newest
// event; on close it closes the table. Controls carry their names: DBGrid1
// (whole-row selection, no editing; columns eDate, eTime, eDB, eJob,
// eBefore, eAfter for QNEVENT01..06) and BitBtnExit (closes, as Esc does).

#include <QDialog>

#include <memory>

class QPushButton;
class QTableView;

namespace gw {

class DataTable;
class EventLogModel;

class TFormQNEvent : public QDialog {
    Q_OBJECT
public:
    explicit TFormQNEvent(QWidget *parent = nullptr);
    ~TFormQNEvent() override;

    // The event table while the form is shown (closed otherwise).
    bool isTableOpen() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void openLog();
    void closeLog();

    std::unique_ptr<DataTable> m_table;
    EventLogModel *m_model;
    QTableView *m_grid;
    QPushButton *m_exit;
};

} // namespace gw
