/*
 * Builds the system check window and turns its two buttons, or F11 and F12, into one run of a
 * SystemCheck. The first showing queues a notice that fixes the safety folder name and publishes
 * it through OldFolderStamp(). RunCheck first refuses an unsuitable folder, computer or user, then
 * copies the public fields and both options into m_check, runs it and picks one result message
 * from the fields the check left behind. Whatever the outcome, RunCheck closes the dialog with
 * accept(), so callers learn of success from its return value or lastCheck(), not from the dialog
 * result.
 */
#include "maintenance/system_check_dialog.h"

#include "core/action.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "maintenance/maint_common.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace gw {

TFormSystem::TFormSystem(QWidget *parent) : QDialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormSystem"));
    setWindowTitle(QStringLiteral("시스템점검"));
    // Only a starting value: DataFolder is public and is read again when the notice is shown and
    // when a check runs, so the owner can replace it after construction.
    DataFolder = GetServerFolder();
    // Two columns (the warning and the normal check; the detailed check and
    // its options), then the progress and the closing buttons: low enough
    // for a 1024 x 768 screen.
    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    auto *leftColumn = new QVBoxLayout;
    auto *rightColumn = new QVBoxLayout;
    columns->addLayout(leftColumn);
    columns->addLayout(rightColumn);
    layout->addLayout(columns);
    QVBoxLayout *column = leftColumn;
    // The lambda captures column by reference, so pointing column at rightColumn further down
    // sends later notes there. Capturing by value would leave every note in the left column.
    auto note = [&](const QString &text) { column->addWidget(new QLabel(text, this)); };
    for (const QString &t :
         {QStringLiteral("경고"), QStringLiteral("작업전에 다음사항을 확인하십시오."),
          QStringLiteral("1. 랜버전이라면 다른 사용자가 있어서는 안됩니다."),
          QStringLiteral("2. 이 창외는 모두 닫혀있어야 합니다."),
          QStringLiteral("3. 문제가 발생하여 이 작업을 하는 경우라면 프로그램을 "),
          QStringLiteral("   완전히 종료하고 다시 시작하신후 이 작업을 하십시오.")})
        note(t);
    m_normal = new QPushButton(QStringLiteral("일반검사[F11]"), this);
    m_normal->setObjectName(QStringLiteral("BitBtnNormal"));
    m_normal->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    column->addWidget(m_normal);
    note(QStringLiteral("일반검사."));
    note(QStringLiteral("정전등으로 인하여 비정상적으로 프로그램을 종료한 경우에 "));
    note(QStringLiteral("일반검사를 하십시오. 이 작업은 자동백업을 하지 않습니다."));
    column->addStretch();
    column = rightColumn;
    m_detail = new QPushButton(QStringLiteral("정밀검사[F12]"), this);
    m_detail->setObjectName(QStringLiteral("BitBtnDetail"));
    m_detail->setIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));
    column->addWidget(m_detail);
    note(QStringLiteral("정밀검사"));
    note(QStringLiteral("정밀검사를 선택하면 버전의 차이로 인한 문제점을 해결하며"));
    note(QStringLiteral("손상된 자료를 복구합니다. 기존의 자료는 다음의 폴더에 자"));
    note(QStringLiteral("동으로 보관되므로 비정상적으로  종료하더라도 복구가 가능"));
    note(QStringLiteral("합니다."));
    // Stays blank until ShowStartNotice has chosen the safety folder.
    m_backup = new QLabel(this);
    m_backup->setObjectName(QStringLiteral("StaticTextBackUp"));
    column->addWidget(m_backup);
    m_post = new QCheckBox(QStringLiteral("우편번호검사"), this);
    m_post->setObjectName(QStringLiteral("CheckBoxPost"));
    column->addWidget(m_post);
    note(QStringLiteral("우편번호 데이타베이스는 용량이 큰 관계로 검사에서 제외합"));
    note(QStringLiteral("니다. 이 옵션을 선택하면 검사에 포함시킵니다."));
    m_full = new QCheckBox(QStringLiteral("전체자료적용"), this);
    m_full->setObjectName(QStringLiteral("CheckBoxFull"));
    column->addWidget(m_full);
    column->addStretch();
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("LabelTable"));
    layout->addWidget(m_label);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    layout->addWidget(m_progress);
    m_events = new QPushButton(QStringLiteral("작업내역"), this);
    m_events->setObjectName(QStringLiteral("BitBtnEvents"));
    m_events->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_cancel = new QPushButton(QStringLiteral("닫기[Esc]"), this);
    m_cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    m_cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto *closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(m_events);
    closing->addWidget(m_cancel);
    layout->addLayout(closing);
    // In a QDialog, push buttons are auto-default unless told otherwise, and Enter could then
    // start a check by accident.
    for (QPushButton *b : {m_normal, m_detail, m_events, m_cancel})
        b->setAutoDefault(false);

    connect(m_normal, &QPushButton::clicked, this, guarded([this] { RunCheck(false); }));
    connect(m_detail, &QPushButton::clicked, this, guarded([this] { RunCheck(true); }));
    connect(m_events, &QPushButton::clicked, this, guarded([this] {
                // Tested at click time because the owner assigns EventViewer after construction;
                // calling an empty std::function would throw.
                if (EventViewer)
                    EventViewer();
            }));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSystem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can receive more than one show event. Setting the flag before queuing keeps the
    // notice, and the new folder stamp it takes, to the first one.
    if (!m_noticeShown) {
        m_noticeShown = true;
        // The notice comes once the dialog stands whole on the screen.
        QMetaObject::invokeMethod(this, guarded([this] { ShowStartNotice(); }), Qt::QueuedConnection);
    }
}

void TFormSystem::ShowStartNotice()
{
    // The same name goes to the check, to the process-wide stamp and to the label, so the folder
    // the user reads is the one handed to the check. All three are set before the message appears.
    m_check.safetyFolderName = NewOldFolderStamp(DataFolder);
    OldFolderStamp() = m_check.safetyFolderName;
    m_backup->setText(QDir::toNativeSeparators(JoinPath(DataFolder, m_check.safetyFolderName)));
    ShowInfoMessage(QStringLiteral(
        "1. 본 작업은 시스템 작업이므로 {환경정보}-{자료백업}을 필히 하십시오.\r"
        "2. 관리프로그램을 종료후, 실행하여 바로 본 작업을 진행하셔야 합니다.\r\r"
        "자료백업없이 문제발생시, 복구가 불가능하므로 A/S가 불가합니다.\r\r"
        "네트워크(서버/클라이언트)에서는 모든 컴퓨터의 관리 프로그램을 먼저 종료한후,\r"
        "서버(메인)에서만 프로그램을 다시 실행하여 본 작업을 진행하셔야 합니다."));
}

// Disabling the check buttons also switches off F11 and F12, since previewKeyRelease tests their
// enabled state.
void TFormSystem::enableButtons(bool on)
{
    for (QPushButton *b : {m_normal, m_detail, m_events, m_cancel})
        b->setEnabled(on);
}

bool TFormSystem::RunCheck(bool detailed)
{
    // The presence of POSTCODE.DBF serves as the test that DataFolder is a data folder, even when
    // the postal code option is off.
    if (!QFileInfo(FileInFolder(DataFolder, QStringLiteral("POSTCODE.DBF"))).isFile()) {
        ShowInfoMessage(QStringLiteral("현재 지정된 서버명 [ ") + QDir::toNativeSeparators(DataFolder)
                        + QStringLiteral(" ]이\r\r잘못되었거나 데이타베이스화일에 문제가 있습니다.\r\r"
                                         "{ 환경정보-서버지정 }에서 설정값을 변경하셔야 합니다."));
        accept();   // the buttons close the dialog with OK whatever the outcome
        return false;
    }
    // The system right is asked for only when the network test has not already refused.
    if (RefuseOnNetworkClient(QStringLiteral("시스템점검을"), DataFolder) || !RequireSystemRight()) {
        accept();
        return false;
    }

    // Covers a call to RunCheck before the notice has run; otherwise the name already shown to the
    // user is kept.
    if (m_check.safetyFolderName.isEmpty()) {
        m_check.safetyFolderName = NewOldFolderStamp(DataFolder);
        OldFolderStamp() = m_check.safetyFolderName;
    }
    m_check.dataFolder = DataFolder;
    m_check.tables = TableFiles;
    m_check.routines = Routines;
    m_check.withPostCode = m_post->isChecked();
    m_check.full = m_full->isChecked();
    // The range is set before the value because QProgressBar ignores a value outside its range.
    // The clamp serves the same end: position 12 of 10 is shown as 10. Events are processed here
    // so that the window repaints during the long run, while clicks and keys are held back and
    // cannot re-enter the dialog.
    m_check.progress = [this](const QString &label, int position, int maximum) {
        m_progress->setRange(0, maximum);
        m_progress->setValue(std::min(position, maximum));
        m_label->setText(label);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    // Override cursors stack in Qt, so this call needs exactly one matching restore, made before
    // any result message is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    enableButtons(false);
    bool ok = false;
    if (detailed) {
        ok = m_check.runDetailed();
        // The normal check follows only a successful detailed phase. It runs on the same m_check
        // object, which carries the table holds over from the first phase.
        if (ok)
            ok = m_check.runNormal();
    } else {
        ok = m_check.runNormal();
    }
    raise();
    QApplication::restoreOverrideCursor();

    // The order of the cases matters. Restored tables come first, since the user must learn which
    // files were put back along with the error. An error text stands alone only when no file was
    // listed as failed: with two names in failedFiles and an errorMessage, the last branch runs
    // and lists the two files.
    if (ok) {
        // Fills the bar in case the last reported position was below the maximum.
        m_progress->setValue(m_progress->maximum());
        ShowInfoMessage(SystemCheckDoneMessage(DataFolder, detailed));
    } else if (!m_check.restoredTables.isEmpty()) {
        ShowInfoMessage(QStringLiteral("시스템점검을 중지하였습니다.\r\r") + m_check.errorMessage
                        + QStringLiteral("\r\r다음 화일은 점검전의 자료로 되돌렸습니다.\r"
                                         "------------------------------------------------------------\r")
                        + m_check.restoredTables.join(QLatin1Char('\r')) + QLatin1Char('\r'));
    } else if (!m_check.errorMessage.isEmpty() && m_check.failedFiles.isEmpty()) {
        ShowInfoMessage(m_check.errorMessage);
    } else {
        ShowInfoMessage(SystemCheckFailureMessage(DataFolder, m_check.failedFiles));
    }
    accept();
    return ok;
}

// Goes through click(), so a key takes the same path as the mouse. Returns true only for a key
// that started a check; with the button disabled the key falls through to false.
bool TFormSystem::previewKeyRelease(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F11 && m_normal->isEnabled()) {
        m_normal->click();
        return true;
    }
    if (event->key() == Qt::Key_F12 && m_detail->isEnabled()) {
        m_detail->click();
        return true;
    }
    return false;
}

} // namespace gw
