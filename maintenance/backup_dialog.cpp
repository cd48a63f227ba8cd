/*
 * Lets the user name a backup archive, runs the backup into it and records it in a history shown
 * in the grid. The button or F12 leads to BitBtnOkClick, which asks for the name, starts RunBackup
 * and closes the dialog whatever came of it. RunBackup hands DataFolder and TableFiles to a
 * BackupRun and drives the progress bars and label from its two callbacks. The constructor sets
 * DataFolder, but TableFiles has to be filled from outside before the backup starts. A history row
 * is added only after the run returned without an exception.
 */
#include "maintenance/backup_dialog.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "core/user_rights.h"
#include "maintenance/backup_run.h"
#include "maintenance/maint_common.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gw {

namespace {

QString backIniPath()
{
    return RequireFolder(ProgramFolder(), QStringLiteral("LOG")) + QStringLiteral("QNBACK.INI");
}

// True for a table, memo or index file of the data folder or its
// subfolders: an archive saved there would replace the table.
bool isDataTableFile(const QString &dataFolder, const QString &path)
{
    static const QStringList tableSuffixes = {QStringLiteral("DBF"), QStringLiteral("SMT"),
                                              QStringLiteral("NSX")};
    const QFileInfo target(path);
    if (!tableSuffixes.contains(target.suffix().toUpper()))
        return false;
    // The folder is resolved rather than the file, which need not exist yet. A folder that does
    // not exist resolves to an empty text and gives false. The added slash keeps a sibling out:
    // with data "/d/GW", "/d/GW/COIN" matches and "/d/GW2" does not.
    const QString data = QFileInfo(dataFolder).canonicalFilePath();
    const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
    return !data.isEmpty() && !folder.isEmpty()
        && (folder == data || folder.startsWith(data + QLatin1Char('/')));
}

} // namespace

TFormBackDiskette::TFormBackDiskette(QWidget *parent) : QDialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormBackDiskette"));
    setWindowTitle(QStringLiteral("자료 백업 (프로그램 자료를 백업파일로)"));
    DataFolder = GetServerFolder();
    auto *layout = new QVBoxLayout(this);
    for (const QString &note :
         {QStringLiteral("1.사용자가 지정한 드라이브 또는 폴더에 백업파일을 저장합니다."),
          QStringLiteral("2.고객자료와 관련된 모든 자료를 하나의 백업파일(QN년월일.Zip2)로 보관합니다."),
          QStringLiteral("3.사용상의 실수나 바이러스등으로 인하여 자료가 손상될 경우를 대비해,"),
          QStringLiteral("  수시로 보관(BackUp)작업을 하는게 좋습니다."),
          QStringLiteral("4.본 작업시 모든 창이 닫혀있어야만 하며, 네트워크(LAN) 사용자가 있어서는 안됩니다.")})
        layout->addWidget(new QLabel(note, this));
    m_label = new QLabel(QStringLiteral("초기화 완료..."), this);
    m_label->setObjectName(QStringLiteral("lbFile"));
    m_overall = new QProgressBar(this);
    m_overall->setObjectName(QStringLiteral("gOverall"));
    m_file = new QProgressBar(this);
    m_file->setObjectName(QStringLiteral("gFile"));
    m_file->setRange(0, 100);
    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("저장일자"), QStringLiteral("사용자정보"), QStringLiteral("저장위치")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_ok = new QPushButton(QStringLiteral("작업 진행[F12]"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    // Buttons in a QDialog are auto-default, so without this Enter could press the button and
    // start the backup.
    m_ok->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("작업완료[Esc]"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    close->setAutoDefault(false);
    for (QWidget *w : {static_cast<QWidget *>(m_label), static_cast<QWidget *>(m_overall),
                       static_cast<QWidget *>(m_file), static_cast<QWidget *>(m_grid),
                       static_cast<QWidget *>(m_ok), static_cast<QWidget *>(close)})
        layout->addWidget(w);
    connect(m_ok, &QPushButton::clicked, this, guarded([this] { BitBtnOkClick(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_history.load();
    showHistory();
}

void TFormBackDiskette::showHistory()
{
    const auto &rows = m_history.rows();
    // Rows must exist before setItem can fill them. The table owns its items and deletes those
    // being replaced.
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        m_grid->setItem(r, 0, new QTableWidgetItem(rows[r].dateTime));
        m_grid->setItem(r, 1, new QTableWidgetItem(rows[r].userName));
        m_grid->setItem(r, 2, new QTableWidgetItem(rows[r].dir));
    }
}

QString TFormBackDiskette::DefaultArchiveBaseName()
{
    return ProgramNameLetters() + currentDateTime().toString(QStringLiteral("yyMMdd"));
}

QString TFormBackDiskette::ChooseBackupFile()
{
    IniFile ini(backIniPath());
    const QString last = ini.readString(QStringLiteral("BACKUP"), QStringLiteral("DIRECTORY"),
                                        JoinPath(DataFolder, QStringLiteral("BackUp")));
    m_label->setText(QDir::toNativeSeparators(last));
    // The stored value is the full name of the last archive, while the default is a folder; both
    // must come down to a folder here. If the default folder does not exist, its parent is used.
    const QString start = QFileInfo(last).isDir() ? last : QFileInfo(last).path();
    const QString letters = ProgramNameLetters();
    QString chosen = prompts().saveFileName(
        windowTitle(), start, DefaultArchiveBaseName() + QStringLiteral(".ZIP2"),
        QStringLiteral("백업화일(") + letters + QStringLiteral("년월일.ZIP2) (*.ZIP2 *.zip2)"));
    if (chosen.isEmpty())
        return {};
    chosen = QFileInfo(chosen).absoluteFilePath();
    if (isDataTableFile(DataFolder, chosen)) {
        ShowInfoMessage(QStringLiteral("자료화일에는 백업화일을 저장할 수 없습니다.\r\r")
                        + QDir::toNativeSeparators(chosen)
                        + QStringLiteral("\r\r다른 이름으로 저장하십시오."));
        return {};
    }
    // An archive always carries ".ZIP2", whatever extension was typed.
    const QString suffix = QFileInfo(chosen).suffix();
    // Only ".ZIP" is taken off, then ".ZIP2" is added where it is not there: "A.ZIP" becomes
    // "A.ZIP2", "A.DAT" becomes "A.DAT.ZIP2" and "A.ZIP2" stays.
    if (suffix.compare(QLatin1String("ZIP"), Qt::CaseInsensitive) == 0)
        chosen.chop(suffix.size() + 1);
    if (QFileInfo(chosen).suffix().compare(QLatin1String("ZIP2"), Qt::CaseInsensitive) != 0)
        chosen += QStringLiteral(".ZIP2");
    // Saved before the backup runs, so a backup that fails later still leaves its name as the next
    // starting point.
    ini.writeString(QStringLiteral("BACKUP"), QStringLiteral("DIRECTORY"), chosen);
    return chosen;
}

bool TFormBackDiskette::RunBackup(const QString &archivePath)
{
    if (RefuseOnNetworkClient(QStringLiteral("백업작업을"), DataFolder))
        return false;
    if (!RequireSystemRight())
        return false;
    BackupRun run;
    run.dataFolder = DataFolder;
    run.tableFiles = TableFiles;
    // The overall bar is used twice: first it counts the copied items up to max, then
    // archiveProgress resets its range to 0..100 for the compression.
    run.copyProgress = [this](int pos, int max, const QString &name) {
        m_overall->setRange(0, max);
        m_overall->setValue(pos);
        m_label->setText(name);
        // Lets the window repaint during the long run, but holds back keys and clicks so that the
        // user cannot start a second backup or close the dialog meanwhile.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    run.archiveProgress = [this, archivePath](double fraction) {
        m_overall->setRange(0, 100);
        m_overall->setValue(int(fraction * 100));
        m_file->setValue(int(fraction * 100));
        m_label->setText(QDir::toNativeSeparators(archivePath));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Override cursors are stacked, so each set needs its own restore; the catch does it for the
    // failing path and passes the exception on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BackupOutcome outcome;
    try {
        outcome = run.run(archivePath);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    ShowInfoMessage(BackupDoneMessage(archivePath, outcome.missing));
    // Read again because the file may have changed since the dialog opened; saving the rows from
    // then would drop what was added in between.
    m_history.load();
    m_history.add({currentDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm")),
                   GetCurrentUserName(), QDir::toNativeSeparators(archivePath)});
    m_history.save();
    showHistory();
    return true;
}

void TFormBackDiskette::BitBtnOkClick()
{
    const QString file = ChooseBackupFile();
    if (!file.isEmpty()) {
        m_label->setText(QDir::toNativeSeparators(file));
        // A failure is shown by the action handler; the dialog closes anyway.
        RunAction([&] { RunBackup(file); });
    }
    // Also reached when the name dialog was cancelled or the backup was refused, so an accepted
    // result does not mean that an archive was written.
    accept();
}

bool TFormBackDiskette::previewKeyRelease(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        m_ok->click();
        return true;
    }
    return false;
}

} // namespace gw
