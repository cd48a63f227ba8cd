/*
 * Lets the user pick a backup archive, see its files and restore it into the data folder.
 * OpenArchive fills the list and sets the archive path and password that BitBtnOkClick later
 * passes to RestoreArchive, whose callback drives the bars and the label. The enabled state of the
 * restore button guards the sequence: it is off until an archive has been listed and while a
 * restore runs. RunRestoreDialog shows the dialog and has the index files deleted once it closes
 * after a restore.
 */
#include "maintenance/restore_dialog.h"

#include "core/action.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "maintenance/archive_zip.h"
#include "maintenance/maint_common.h"
#include "maintenance/restore_run.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace gw {

namespace {

const QString kCurrent = QStringLiteral("현재 화일명: ");

} // namespace

TFormBackHard::TFormBackHard(QWidget *parent) : QDialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormBackHard"));
    setWindowTitle(QStringLiteral("자료 복구 (보관된 백업파일을 프로그램 자료로 복원)"));
    DataFolder = GetServerFolder();
    auto *layout = new QVBoxLayout(this);
    for (const QString &note :
         {QStringLiteral(" 1.지정한 자료 백업파일(*.Zip, *.Zip2)로 보관된 모든 자료를 복원합니다."),
          QStringLiteral(" 2.자료복구시 손실된 자료뿐 아니라, 백업된 모든 자료가 복구됩니다."),
          QStringLiteral(" 3.네트워크버전 사용자는 서버(Server)에서만 복구 작업이 가능합니다."),
          QStringLiteral(" 4.본 작업시 모든 창이 닫혀있어야만 하며, 네트워크(LAN) 사용자가 있어서는 안됩니다."),
          QStringLiteral(" 5.복구작업이 정상적으로 완료되면 시스템점검을 반드시 실행하십시요.")})
        layout->addWidget(new QLabel(note, this));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("파일명"), QStringLiteral("변경일자"),
                             QStringLiteral("파일크기"), QStringLiteral("압축률"),
                             QStringLiteral("압축크기"), QStringLiteral("경로")});
    m_label = new QLabel(kCurrent, this);
    m_label->setObjectName(QStringLiteral("lbFile"));
    m_overall = new QProgressBar(this);
    m_overall->setObjectName(QStringLiteral("gOverall"));
    m_file = new QProgressBar(this);
    m_file->setObjectName(QStringLiteral("gFile"));
    auto *open = new QPushButton(QStringLiteral("백업화일열기[F5]"), this);
    open->setObjectName(QStringLiteral("BitBtnFile"));
    // Auto-default is off on all three buttons, as QDialog would otherwise let Enter press one of
    // them.
    open->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("복구하기[F12]"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    m_ok->setEnabled(false);
    m_ok->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("작업완료[Esc]"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    close->setAutoDefault(false);
    for (QWidget *w : {static_cast<QWidget *>(m_list), static_cast<QWidget *>(m_label),
                       static_cast<QWidget *>(m_overall), static_cast<QWidget *>(m_file),
                       static_cast<QWidget *>(open), static_cast<QWidget *>(m_ok),
                       static_cast<QWidget *>(close)})
        layout->addWidget(w);
    // Both actions can throw, and Qt does not support exceptions leaving a slot, so they run
    // inside guarded().
    connect(open, &QPushButton::clicked, this, guarded([this] { BitBtnFileClick(); }));
    connect(m_ok, &QPushButton::clicked, this, guarded([this] { BitBtnOkClick(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// False means that the file choice was cancelled; when the archive cannot be listed, the exception
// of OpenArchive goes on to the caller.
bool TFormBackHard::BitBtnFileClick()
{
    const QString letters = ProgramNameLetters();
    const QString file = prompts().openFileName(
        windowTitle(), DataFolder, QString(),
        QStringLiteral("복구파일(") + letters + QStringLiteral("년월일) (*.Zip *.ZIP *.zip *.ZIP2 *.Zip2 *.zip2)"));
    if (file.isEmpty())
        return false;
    OpenArchive(file);
    return true;
}

void TFormBackHard::OpenArchive(const QString &archivePath)
{
    // The old state goes before the archive is read: if reading throws, the list is empty, no path
    // is set and the restore button stays off.
    m_list->clear();
    m_ok->setEnabled(false);
    m_archive.clear();
    const QList<ArchiveEntry> entries = ReadArchiveList(archivePath);   // refuses a non-ZIP
    for (const ArchiveEntry &e : entries) {
        if (e.isFolder)
            continue;
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, e.fileName);
        item->setText(1, e.modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        item->setText(2, QString::number(e.size));
        item->setText(3, QString::number(e.ratio(), 'f', 2) + QStringLiteral(" %"));
        item->setText(4, QString::number(e.compressedSize));
        item->setText(5, e.folder);
    }
    m_archive = archivePath;
    m_password = ArchivePasswordFor(archivePath);
    m_label->setText(kCurrent + QFileInfo(archivePath).fileName());
    m_overall->setValue(0);
    m_file->setValue(0);
    m_ok->setEnabled(true);
}

// Returns quietly without an archive, then checks the network client and the system right before
// anything changes. A call during a restore ends at the first test, because the button is off by
// then.
void TFormBackHard::BitBtnOkClick()
{
    if (!m_ok->isEnabled() || m_archive.isEmpty())
        return;
    if (RefuseOnNetworkClient(QStringLiteral("복구작업을"), DataFolder))
        return;
    if (!RequireSystemRight())
        return;
    m_label->setText(kCurrent);
    m_ok->setEnabled(false);
    // Override cursors stack in Qt, so the normal path and the catch block must each take this one
    // off once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RestoreOutcome outcome;
    try {
        outcome = RestoreArchive(m_archive, m_password, DataFolder,
                                 [this](int done, int total, const QString &name) {
                                     m_overall->setRange(0, total);
                                     m_overall->setValue(done);
                                     // Progress comes per member, not per byte, so the file bar
                                     // jumps to full for each name. The overall bar shows done of
                                     // total: 3 of 12 fills a quarter.
                                     m_file->setRange(0, 1);
                                     m_file->setValue(1);
                                     m_label->setText(kCurrent + name);
                                     // Lets the bars repaint while clicks and keys wait, so the
                                     // user cannot close the dialog in the middle of a restore.
                                     QApplication::processEvents(
                                         QEventLoop::ExcludeUserInputEvents);
                                 });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        // The archive stays open after a failure and the button comes back, so the user can try
        // again at once.
        m_overall->setValue(0);
        m_file->setValue(0);
        m_ok->setEnabled(true);
        throw;
    }
    QApplication::restoreOverrideCursor();
    m_overall->setValue(0);
    m_file->setValue(0);
    m_ok->setEnabled(true);
    // Set only after RestoreArchive returned; RunRestoreDialog takes a zero as nothing restored.
    m_restored = outcome.memberCount;
    const QString name = QFileInfo(m_archive).fileName();
    m_label->setText(kCurrent + name + QStringLiteral("  화일복구 갯수:  ")
                     + QString::number(m_restored) + QStringLiteral("개"));
    ShowInfoMessage(name + QStringLiteral("으로부터 \r") + QString::number(m_restored)
                    + QStringLiteral("개의 화일을 복구하였습니다.\r"));
    m_list->setFocus();
    accept();
}

bool TFormBackHard::previewKeyRelease(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        // F5 calls the method directly and so goes through RunAction; F12 clicks the button and
        // runs through its guarded slot.
        RunAction([this] { BitBtnFileClick(); });
        return true;
    }
    if (event->key() == Qt::Key_F12) {
        if (m_ok->isEnabled())
            m_ok->click();
        return true;
    }
    return false;
}

bool RunRestoreDialog(QWidget *parent)
{
    TFormBackHard dialog(parent);
    // Closing with Esc ends in a reject, and an archive without files is accepted with a count of
    // 0. In both cases the indexes stay.
    if (prompts().execDialog(&dialog) != QDialog::Accepted || dialog.restoredCount() == 0)
        return false;
    DeleteAllIndexes(dialog.DataFolder);
    return true;
}

} // namespace gw
