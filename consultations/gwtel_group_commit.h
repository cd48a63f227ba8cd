#pragma once
// TFormGWTelGroupCommit "일괄 자료 마감(보관)": moves the open consultations of
// a chosen state (optionally of a date range) from GWT.DBF into GWTLST.DBF.
// Needs the right "DEL". Each move is whole before the next starts.

#include "engine/condition.h"
#include "foundation/key_preview.h"

#include <QDialog>

class QCheckBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TxEdit;

namespace gw {

class DataTable;

class TFormGWTelGroupCommit : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    // source: a second table on GWT.DBF (not the shown list's); target: GWTLST.DBF.
    TFormGWTelGroupCommit(DataTable &source, DataTable &target, QWidget *parent = nullptr);

    gwdb::Condition condition() const;
    int Moved = 0;
    // Collected records another workstation deleted or changed before
    // their move (left where they are; the operator is told how many).
    int Skipped = 0;

    void accept() override;

protected:
    bool previewKeyPress(QKeyEvent *event) override;
    void reject() override;

private:
    void run();

    DataTable &m_source;
    DataTable &m_target;
    QRadioButton *m_doneCancelled;
    QRadioButton *m_waiting;
    QCheckBox *m_byDate;
    TxEdit *m_from;
    TxEdit *m_to;
    QProgressBar *m_progress;
    QPushButton *m_ok;
    bool m_running = false;
};

} // namespace gw
