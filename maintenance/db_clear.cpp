/*
 * Wipes the data folder once the approval code has been typed. BitBtnOkClick drives a run: it
 * checks the place and the user's right, calls DeleteAllData, then writes the log entry and shows
 * the result. DeleteAllData works in strict order: collect names, hold the tables, and change
 * files after that. m_cleared separates the two kinds of failure: false means that nothing was
 * touched, true that the work had begun. FailedFiles carries the names from both phases to the
 * closing message.
 */
#include "maintenance/db_clear.h"

#include "core/action.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "data/event_log.h"
#include "data/table_framework.h"
#include "data/tables_support.h"
#include "maintenance/file_copy.h"
#include "maintenance/maint_table_hold.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace gw {

namespace {

// Empty text passes too; IsClearedTimeFile rules that out by testing the length of the whole name
// first.
bool digitsOrBlanks(const QString &text)
{
    for (QChar c : text) {
        if (!(c.isDigit() || c == QLatin1Char(' ')))
            return false;
    }
    return true;
}

QString failureList(const QStringList &names)
{
    QString text;
    for (int i = 0; i < names.size() && i < 100; ++i)
        text += names[i] + QLatin1Char('\r');
    // With 130 names the text holds the first 100 and a closing line that counts the other 30.
    if (names.size() > 100)
        text += QStringLiteral("... 외 %1개\r").arg(names.size() - 100);
    return text;
}

} // namespace

bool IsClearedCoinFile(const QString &name)
{
    // Blanks inside the name go as well, not just those around it, so a number padded with blanks
    // counts by its remaining characters. "DB000123.DBF" gives 2 + 6 + 4 = 12 and is removed;
    // "DB12.DBF" gives 8 and stays.
    const QString n = QString(name).remove(QLatin1Char(' '));
    return n.size() == 12 && n.startsWith(QLatin1String("DB"), Qt::CaseInsensitive)
        && n.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive);
}

bool IsClearedTimeFile(const QString &name)
{
    // Unlike the COIN test this trims the ends only, because inner blanks are part of the four
    // number positions. "QN0001.DBF" and "QN   1.DBF" both have 10 characters and pass;
    // "QNEVENT.DBF" has 11 and stays.
    const QString n = name.trimmed();
    return n.size() == 10 && n.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive)
        && n.startsWith(QLatin1String("QN"), Qt::CaseInsensitive) && digitsOrBlanks(n.mid(2, 4));
}

bool IsClearedDataFile(const QString &name)
{
    // The length is the whole test: "ABCDEF.DBF" with 10 characters stays, "ABCDEFG.DBF" with 11
    // goes. The extension is not looked at, so the caller must pass table names only, as
    // DeleteAllData does.
    return QString(name).remove(QLatin1Char(' ')).size() > 10;
}

TFormDBClear::TFormDBClear(QWidget *parent) : QDialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormDBClear"));
    // A default that the owner of the dialog may replace before it is shown; an empty function
    // switches the entry off, since BitBtnOkClick tests it.
    EventLogWriter = [] {
        DataTable events;
        OpenEventLog(events);
        AppendEventLog(QStringLiteral("ALL"), QStringLiteral("정리"), QStringLiteral("ALLCLEAR"), QString(), events);
    };
    setWindowTitle(QStringLiteral("모든 자료삭제"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    DataFolder = GetServerFolder();
    auto *layout = new QVBoxLayout(this);
    for (const QString &note :
         {QStringLiteral("경고"), QStringLiteral("작업전에 다음사항을 확인하십시오."),
          QStringLiteral("1. 랜버전이라면 다른 사용자가 있어서는 안됩니다."),
          QStringLiteral("2. 이 창외는 모두 닫혀있어야 합니다."),
          QStringLiteral("모든 자료를 삭제하려면 아래에 승인번호를 입력하십시오."),
          QStringLiteral("승인번호가 맞으면 [작업진행] 단추를 누를 수 있습니다."),
          QStringLiteral("삭제된 자료는 되살릴 수 없으므로 먼저 자료백업을 하십시오.")})
        layout->addWidget(new QLabel(note, this));
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("EditPassWord"));
    m_code->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_code);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    layout->addWidget(m_progress);
    m_ok = new QPushButton(QStringLiteral("작업진행[F12]"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    m_ok->setEnabled(false);
    // Without this, Enter in the code field could press a button of the dialog.
    m_ok->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("작업취소[Esc]"), this);
    m_close->setObjectName(QStringLiteral("BitBtnClose"));
    m_close->setAutoDefault(false);
    layout->addWidget(m_ok);
    layout->addWidget(m_close);

    // step() writes file names into this same field during a run, which fires this handler again;
    // the isEnabled() test makes those calls do nothing.
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Once right, the button stays enabled while the dialog is open.
        if (!m_ok->isEnabled() && text == DeleteAllApprovalCode())
            m_ok->setEnabled(true);
    });
    connect(m_ok, &QPushButton::clicked, this, guarded([this] { BitBtnOkClick(); }));
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    m_code->selectAll();
    m_code->setFocus();
}

bool TFormDBClear::previewKeyRelease(QKeyEvent *event)
{
    // F12 follows the button's state, so before the right code is typed the key falls through
    // unhandled.
    if (event->key() == Qt::Key_F12 && m_ok->isEnabled()) {
        m_ok->click();
        return true;
    }
    return false;
}

void TFormDBClear::step(const QString &name)
{
    m_progress->setValue(m_progress->value() + 1);
    // From here the field displays the current file, so it must stop masking. The typed code is
    // replaced before events are processed, so it is not painted in clear.
    m_code->setEchoMode(QLineEdit::Normal);
    m_code->setText(name);
    // Repaints the bar and the name, but holds back keys and clicks, so that F12 or Esc cannot act
    // on the dialog in the middle of a deletion.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TFormDBClear::DeleteAllData()
{
    FailedFiles.clear();
    m_cleared = false;
    const QString coin = FindPath(DataFolder, QStringLiteral("COIN"));
    const QString time = FindPath(DataFolder, QStringLiteral("TIME"));
    const QString data = FindPath(DataFolder, QStringLiteral("DATA"));
    QStringList coinFiles, timeFiles, dataFiles;
    for (const QString &n : FilesWithExtension(coin, QStringLiteral("DBF")))
        if (n.startsWith(QLatin1String("DB"), Qt::CaseInsensitive))
            coinFiles.append(n);
    for (const QString &n : FilesWithExtension(time, QStringLiteral("DBF")))
        if (n.startsWith(QLatin1String("QN"), Qt::CaseInsensitive))
            timeFiles.append(n);
    dataFiles = FilesWithExtension(data, QStringLiteral("DBF"));
    // The maximum counts the listed tables before the name tests below, while step() runs just for
    // those that pass, so the bar may end short of its maximum.
    m_progress->setRange(0, 99 + int(coinFiles.size() + timeFiles.size() + dataFiles.size()));
    m_progress->setValue(0);

    struct Removed {
        QString folder, name;
    };
    QList<Removed> removed;
    for (const QString &n : coinFiles)
        if (IsClearedCoinFile(n))
            removed.append({coin, n});
    for (const QString &n : timeFiles)
        if (IsClearedTimeFile(n))
            removed.append({time, n});
    for (const QString &n : dataFiles)
        if (IsClearedDataFile(n))
            removed.append({data, n});
    QList<MaintTableEntry> registered;
    // A blank entry ends the list; entries after it are neither held nor emptied.
    for (const MaintTableEntry &entry : TableFiles) {
        if (entry.entry.trimmed().isEmpty())
            break;
        registered.append(entry);
    }

    // Every table that is emptied or removed is held before anything is
    // touched; all are tried, so that the message names every table that is
    // missing or open on another workstation. Unless every hold was had,
    // nothing changes.
    TableHolds holds;
    for (const MaintTableEntry &entry : registered) {
        const QString tableFile = EntryTableFile(entry.entry);
        const QString path = FileInFolder(DataFolder, tableFile);
        // A missing registered table counts as a failure just like a busy one.
        if (!QFileInfo(path).isFile() || !holds.hold(path))
            FailedFiles.append(tableFile);
    }
    for (const Removed &r : removed) {
        const QString path = JoinPath(r.folder, r.name);
        // A folder table that has vanished since the listing needs no removal and is no failure.
        // Names are reported with their folder, such as "COIN/DB000123.DBF".
        if (QFileInfo(path).isFile() && !holds.hold(path))
            FailedFiles.append(QFileInfo(r.folder).fileName() + QLatin1Char('/') + r.name);
    }
    if (!FailedFiles.isEmpty())
        return false;
    // Set before the first change, so the run is logged even when a table fails further on.
    m_cleared = true;

    for (const MaintTableEntry &entry : registered) {
        step(entry.entry.trimmed());
        const QString path = FileInFolder(DataFolder, EntryTableFile(entry.entry));
        const QString index = FileInFolder(DataFolder, IndexFileName(QFileInfo(path).fileName()));
        try {
            // The old index goes first so that the opener builds a new one instead of using it.
            RemoveFileIfPresent(index);
            if (entry.opener) {
                DataTable work;
                entry.opener(work, DataFolder);
                work.close();
            }
            gwdb::Table table;
            // zap() drops all records and keeps the structure; it runs on a handle of its own,
            // after the opener's has been closed.
            table.open(path, gwdb::OpenMode::Exclusive);
            table.zap();
            // The index built by the opener now describes the old records.
            RemoveFileIfPresent(index);
            table.close();
        } catch (const std::exception &) {
            // One failing table does not stop the others. A false result from here on therefore
            // means a partly emptied folder, not an untouched one.
            FailedFiles.append(EntryTableFile(entry.entry));
        }
    }
    for (const Removed &r : removed) {
        step(r.name);
        // The companions are found through the table's name: DB000123.DBF leads to DB000123.SMT
        // and DB000123.NSX. Many tables may lack one, and an absent file counts as removed.
        RemoveFileIfPresent(FileInFolder(r.folder, MemoFileName(r.name)));
        RemoveFileIfPresent(FileInFolder(r.folder, IndexFileName(r.name)));
        RemoveFileIfPresent(JoinPath(r.folder, r.name));
    }
    return FailedFiles.isEmpty();
}

void TFormDBClear::BitBtnOkClick()
{
    if (!m_ok->isEnabled())
        return;
    // The dialog closes with OK after its action, a refusal included.
    if (RefuseOnNetworkClient(QStringLiteral("시스템점검을"), DataFolder) || !RequireSystemRight()) {
        // The network refusal is tested first, and the right is not asked for when it applies, so
        // the user sees one refusal, not two.
        accept();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    try {
        ok = DeleteAllData();
    } catch (...) {
        // Override cursors stack, so the one set above must be taken back on this path too, or the
        // wait cursor would stay after the dialog has closed.
        QApplication::restoreOverrideCursor();
        accept();
        throw;
    }
    // The entry is written after the emptying, so that it survives: the
    // event log is itself one of the tables emptied. A log that cannot be
    // written (missing, held elsewhere) is a failure like any other. A run
    // refused before anything changed writes no entry.
    if (m_cleared && EventLogWriter) {
        try {
            EventLogWriter();
        } catch (const std::exception &) {
            // The run then ends with the failure message, although the tables themselves may all
            // have been emptied.
            FailedFiles.append(QStringLiteral("QNEVENT.DBF"));
            ok = false;
        }
    }
    raise();
    QApplication::restoreOverrideCursor();
    if (ok)
        ShowInfoMessage(QStringLiteral("모든 자료를 삭제하였습니다.\r\r"
                                       "경우에 따라 제품정보는 삭제되지 않을수도 있습니다.\r"));
    else
        ShowInfoMessage(QStringLiteral("모든자료삭제를 중지하였습니다.\r\r"
                                       "화일의 삭제중에 문제가 발생하였습니다.\r\r\r\r"
                                       "다음과 같은 화일들을 찾지못하거나 다른사용자가 사용중입니다.\r"
                                       "------------------------------------------------------------\r")
                        + failureList(FailedFiles));
    accept();
}

} // namespace gw
