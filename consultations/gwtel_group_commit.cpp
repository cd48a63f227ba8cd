/*
 * Asks which receptions to close and moves them one by one into the archive table, keeping the
 * dialog open until the work is done. The OK button and F12 both end in accept, which checks the
 * right, sets m_running and calls run. condition turns the controls into a filter that is used
 * twice: to collect record numbers and to check each record again at its move. While m_running is
 * set, accept and reject return at once and keys are swallowed.
 */
#include "consultations/gwtel_group_commit.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "data/batch_writes.h"
#include "data/table_framework.h"
#include "foundation/record_form.h"
#include "foundation/txedit.h"
#include "consultations/gwtel_move.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

namespace gw {

using gwdb::CompareOp;
using gwdb::Condition;

TFormGWTelGroupCommit::TFormGWTelGroupCommit(DataTable &source, DataTable &target, QWidget *parent)
    : QDialog(parent), m_source(source), m_target(target)
{
    setObjectName(QStringLiteral("FormGWTelGroupCommit"));
    setWindowTitle(QStringLiteral("일괄 자료 마감(보관)"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    auto *root = new QVBoxLayout(this);
    auto *kind = new QGroupBox(QStringLiteral("마감할 자료선택"), this);
    auto *k = new QHBoxLayout(kind);
    m_doneCancelled = new QRadioButton(QStringLiteral("1.완료/취소자료"), kind);
    m_doneCancelled->setObjectName(QStringLiteral("RadioButtonOrderCancel"));
    m_doneCancelled->setChecked(true);
    m_waiting = new QRadioButton(QStringLiteral("2.대기자료"), kind);
    m_waiting->setObjectName(QStringLiteral("RadioButtonWait"));
    k->addWidget(m_doneCancelled);
    k->addWidget(m_waiting);
    root->addWidget(kind);

    auto *option = new QGroupBox(QStringLiteral("추가 옵션"), this);
    auto *o = new QVBoxLayout(option);
    m_byDate = new QCheckBox(QStringLiteral("상담기간에 포함된 자료만 처리합니다."), option);
    m_byDate->setObjectName(QStringLiteral("CheckBoxDate"));
    o->addWidget(m_byDate);
    auto *range = new QHBoxLayout;
    m_from = new TxEdit(option);
    m_from->setObjectName(QStringLiteral("xEditF07"));
    m_from->setTextFormat(QStringLiteral("####.##.##"));
    m_from->SetText(QStringLiteral("0000.00.00"));
    m_to = new TxEdit(option);
    m_to->setObjectName(QStringLiteral("xEditT07"));
    m_to->setTextFormat(QStringLiteral("####.##.##"));
    // The period ends yesterday by default: opened on 2024.05.02 it proposes 2024.05.01. The two
    // dates count only when the box above them is ticked.
    m_to->SetText(currentDateTime().date().addDays(-1).toString(QStringLiteral("yyyy.MM.dd")));
    range->addWidget(m_from);
    range->addWidget(new QLabel(QStringLiteral("부터"), option));
    range->addWidget(m_to);
    range->addWidget(new QLabel(QStringLiteral("까지"), option));
    range->addStretch();
    o->addLayout(range);
    root->addWidget(option);

    auto *note = new QGroupBox(QStringLiteral("주의"), this);
    auto *n = new QVBoxLayout(note);
    for (const char *line : {"본 작업은 자료를 일괄처리하는 작업이므로 네트워크 버젼인 경우 다른 컴퓨터의",
                             "관리 프로그램을 모두 종료후, 메인컴퓨터에서 본 작업을 실행하시기 바랍니다.",
                             "마감(보관)하면 접수자료에서 마감자료로 이동하며, 접수자료에서는 삭제됩니다."})
        n->addWidget(new QLabel(QString::fromUtf8(line), note));
    root->addWidget(note);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setValue(0);
    root->addWidget(m_progress);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BitBtnCancel"));
    // accept is virtual, so this connection reaches the override below, and the dialog does not
    // close before the move has run.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    root->addWidget(buttons);
    enableKeyPreview(this);
}

// Builds the filter from the controls as they stand: GWT40 equal to 0 for waiting, or 1 to 2 for
// done and cancelled, without deleted records, and with the period if asked for.
Condition TFormGWTelGroupCommit::condition() const
{
    Condition state = m_waiting->isChecked()
                          ? Condition::compare("GWT40", CompareOp::Equal, 0)
                          : Condition::compare("GWT40", CompareOp::GreaterEqual, 1)
                                && Condition::compare("GWT40", CompareOp::LessEqual, 2);
    state = state && Condition::notDeleted();
    if (!m_byDate->isChecked())
        return state;
    // "0000.00.00" sets no lower bound.
    QString from = m_from->Text();
    // A space sorts before the digits, so the comparison starts below every written date.
    if (from == QLatin1String("0000.00.00"))
        from = QStringLiteral(" ");
    // Comparing as text works because the dates have a fixed width with the year first:
    // "2024.09.30" sorts before "2024.10.01". Both ends belong to the period.
    return Condition::compare("GWT07", CompareOp::GreaterEqual, cp949::encode(from))
           && Condition::compare("GWT07", CompareOp::LessEqual, cp949::encode(m_to->Text())) && state;
}

// Works in two passes, first collecting the record numbers and then moving them. Moved and Skipped
// are counted up as it goes and are not reset here.
void TFormGWTelGroupCommit::run()
{
    // A close killed part-way left copies on their way: their sources are
    // settled first, so none is copied a second time.
    RepairConsultationMoves(m_source, m_target);
    gwdb::Cursor &c = m_source.cursor();
    c.setOrder(0);
    c.clearFilter();
    c.setFilter(condition());
    // The record numbers are collected first: the move's marker in GWT07
    // can then never shift which record the walk deletes.
    std::vector<quint32> recnos;
    for (bool ok = c.first(); ok; ok = c.next())
        recnos.push_back(c.recno());
    c.clearFilter();
    m_progress->setRange(0, int(recnos.size()));
    m_progress->setValue(0);
    // Another workstation may delete or change a collected record while the
    // moves run: each is checked again under its lock, and one that no
    // longer meets the condition is skipped and counted.
    // The moves run in bounded batches holding both tables (a batch's table
    // lock keeps that check true up to the move); the progress and window
    // messages run between batches.
    const Condition still = condition();
    size_t next = 0;
    // The three functions say whether work is left, do one move, and run between batches. next
    // advances on a skipped record as well as on a moved one, so the walk comes to its end.
    WriteInBatches(
        {&m_source.table(), &m_target.table()}, [&] { return next < recnos.size(); },
        [&] {
            if (MoveConsultation(m_source.table(), recnos[next++], m_target.table(), still))
                ++Moved;
            else
                ++Skipped;
        },
        [&] {
            // Moved and Skipped together are the records dealt with so far. Leaving out user input
            // lets the window repaint while clicks and keys wait.
            m_progress->setValue(Moved + Skipped);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
}

void TFormGWTelGroupCommit::accept()
{
    // Events are processed during the run, so a second call could arrive here and start the moves
    // again.
    if (m_running)
        return;
    RunAction([this] {
        // Without the right the dialog stays open and nothing has been touched.
        if (!RecordForm::checkRight(QStringLiteral("DEL")))
            return;
        m_running = true;
        setEnabled(false);
        try {
            run();
        } catch (...) {
            // run can fail while its filter is still set on the source, so the filter is cleared
            // here as well. The dialog becomes usable again before the error goes on to RunAction.
            m_running = false;
            setEnabled(true);
            m_source.cursor().clearFilter();
            throw;
        }
        m_running = false;
        setEnabled(true);
        // The period is not wholly closed: the operator must know why.
        if (Skipped > 0)
            ShowInfoMessage(QStringLiteral("다른 작업자가 변경한 접수자료 %1건은 마감하지 않았습니다. "
                                           "다시 조회한 후 마감하십시오.")
                                .arg(Skipped));
        // Named with its class, since a plain accept would call this override again.
        QDialog::accept();
    });
}

void TFormGWTelGroupCommit::reject()
{
    // Escape and the window's close button also arrive here in Qt, so neither can close the dialog
    // in the middle of a run.
    if (!m_running)
        QDialog::reject();
}

bool TFormGWTelGroupCommit::previewKeyPress(QKeyEvent *event)
{
    if (m_running)
        return true;   // the progress takes no input
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        accept();
        return true;
    }
    return false;
}

} // namespace gw
