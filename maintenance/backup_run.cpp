/*
 * Builds a backup by copying the data into a temporary folder and then packing the copies into the
 * archive. run first lists the files of the subfolders, then copies them, the registered tables
 * and the settings file, while Job gathers what failed or was missing. Failures are collected to
 * the end and stop the run before the archive is written; missing tables are only reported in the
 * outcome. The temporary folder is removed when run is left, even by an exception, so packing has
 * to finish inside it.
 */
#include "maintenance/backup_run.h"

#include "core/gw_error.h"
#include "core/paths.h"
#include "maintenance/archive_zip.h"
#include "maintenance/file_copy.h"
#include "maintenance/maint_common.h"
#include "maintenance/maint_table_hold.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace gw {

namespace {

// From these folders only .DBF files are listed, and their memos follow along; kFileFolders below
// are listed without regard to extension.
const QStringList kTableFolders = {QStringLiteral("COIN"), QStringLiteral("TIME"),
                                   QStringLiteral("DATA")};
const QStringList kFileFolders = {QStringLiteral("MONTH"), QStringLiteral("IMAGE")};

bool isArchiveOrBak(const QString &name)
{
    return name.endsWith(QLatin1String(".ZIP2"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".ZIP"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".BAK"), Qt::CaseInsensitive);
}

struct Job {
    QString archive;          // absolute, to leave it out
    QStringList failed;
    QStringList missing;

    // Copies one table (and its memo file when withMemo and present) while
    // holding it exclusively.
    void copyTable(const QString &folder, const QString &tableFile, bool withMemo,
                   const QString &stageFolder, const QString &shownName)
    {
        const QString source = FileInFolder(folder, tableFile);
        if (!QFileInfo(source).isFile()) {
            missing.append(shownName);
            return;
        }
        // hold lives until the function returns, so the memo below is still copied under it.
        // Ending it sooner would let another user change the memo after the table was copied, and
        // the pair might no longer match.
        TableHold hold;
        if (!hold.acquire(source)) {
            failed.append(shownName + QStringLiteral(" (다른 사용자가 사용중이거나 읽을 수 없음)"));
            return;
        }
        const QString name = QFileInfo(source).fileName();
        QString error;
        if (!CopyFileVerified(source, JoinPath(stageFolder, name), &error)) {
            failed.append(shownName + QStringLiteral(" (") + error + QStringLiteral(")"));
            return;
        }
        if (!withMemo)
            return;
        const QString memo = FileInFolder(folder, MemoFileName(name));
        // A missing memo is passed over silently; only one that exists and cannot be copied counts
        // as a failure.
        if (QFileInfo(memo).isFile()
            && !CopyFileVerified(memo, JoinPath(stageFolder, QFileInfo(memo).fileName()),
                                 &error))
            failed.append(MemoFileName(shownName) + QStringLiteral(" (") + error
                          + QStringLiteral(")"));
    }

    void copyPlain(const QString &source, const QString &target, const QString &shownName)
    {
        QString error;
        if (!CopyFileVerified(source, target, &error))
            failed.append(shownName + QStringLiteral(" (") + error + QStringLiteral(")"));
    }
};

} // namespace

BackupOutcome BackupRun::run(const QString &archivePath)
{
    Job job;
    job.archive = QFileInfo(archivePath).absoluteFilePath();

    QTemporaryDir stage(JoinPath(dataFolder, QStringLiteral(".backup-XXXXXX")));
    if (!stage.isValid())
        throw UserError(QStringLiteral("백업 작업 폴더를 만들 수 없습니다: ")
                        + QDir::toNativeSeparators(dataFolder));
    const QString stageRoot = stage.path();
    for (const QString &sub : kTableFolders + kFileFolders)
        QDir(stageRoot).mkpath(sub);

    // What is listed now is copied.
    struct Listed {
        QString sub;
        QString name;
    };
    QList<Listed> listed;
    for (const QString &sub : kTableFolders) {
        for (const QString &name : FilesWithExtension(FindPath(dataFolder, sub), QStringLiteral("DBF")))
            listed.append({sub, name});
    }
    for (const QString &sub : kFileFolders) {
        for (const QString &name : FilesInFolder(FindPath(dataFolder, sub)))
            listed.append({sub, name});
    }
    QStringList entries;
    for (const QString &e : tableFiles) {
        // The first blank entry ends the list; anything after it is not copied.
        if (e.trimmed().isEmpty())
            break;
        entries.append(e);
    }
    // The extra one is the step for QNUSER.INI: 10 listed files and 5 tables make 16. Skipped
    // files count too, since step is called before they are passed over, so the position still
    // ends at maximum.
    const int maximum = int(listed.size() + entries.size()) + 1;
    int position = 0;
    auto step = [&](const QString &label) {
        ++position;
        if (copyProgress)
            copyProgress(position, maximum, label);
    };

    for (const Listed &item : listed) {
        const QString shown = item.sub + QLatin1Char('/') + item.name;
        step(shown);
        const QString folder = FindPath(dataFolder, item.sub);
        const QString source = JoinPath(folder, item.name);
        const QString stageFolder = JoinPath(stageRoot, item.sub);
        // The archive being replaced may itself lie in one of these folders, and without this test
        // it would be packed into its own successor.
        if (isArchiveOrBak(item.name)
            || QFileInfo(source).absoluteFilePath() == job.archive)
            continue;
        const bool isTable = item.name.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive);
        // A memo gets here only from the file folders, as the table folders list .DBF alone.
        // "NOTE.SMT" loses its last 4 characters and is looked up as "NOTE.DBF"; without such a
        // table the memo is copied as a plain file.
        const bool isMemoOfTable =
            item.name.endsWith(QLatin1String(".SMT"), Qt::CaseInsensitive)
            && QFileInfo(FileInFolder(folder, item.name.left(item.name.size() - 4)
                                                  + QStringLiteral(".DBF")))
                   .isFile();
        if (isTable) {
            // A table carries its memo file along, both copied while held.
            job.copyTable(folder, item.name, true, stageFolder, shown);
        } else if (isMemoOfTable) {
            continue;   // copied with its table
        } else {
            job.copyPlain(source, JoinPath(stageFolder, item.name), shown);
        }
    }

    // These tables are looked up directly in the data folder and go to the top of the stage; a
    // memo is taken only if EntryHasMemo says so.
    for (const QString &entry : entries) {
        step(entry.trimmed());
        job.copyTable(dataFolder, EntryTableFile(entry), EntryHasMemo(entry), stageRoot,
                      EntryTableFile(entry));
    }

    // The shared settings, after the pictures, so the current copy wins over
    // one an earlier restore left in IMAGE.
    step(QStringLiteral("QNUSER.INI"));
    const QString ini = FindPath(dataFolder, QStringLiteral("LOG/QNUSER.INI"));
    // The file comes from LOG but is staged under IMAGE, so in the archive it is IMAGE/QNUSER.INI.
    // If it does not exist, it is left out without notice.
    if (QFileInfo(ini).isFile())
        job.copyPlain(ini, JoinPath(JoinPath(stageRoot, QStringLiteral("IMAGE")),
                                    QStringLiteral("QNUSER.INI")),
                      QStringLiteral("LOG/QNUSER.INI"));

    if (!job.failed.isEmpty()) {
        throw UserError(QStringLiteral("자료 백업을 중지하였습니다.\r\r"
                                       "다음 화일을 복사하지 못했습니다. 다른 사용자가 "
                                       "사용중이거나 읽을 수 없는 화일입니다.\r"
                                       "------------------------------------------------------------\r")
                        + job.failed.join(QLatin1Char('\r')) + QLatin1Char('\r'));
    }

    // Members: the tables at the top, then the five folders in order.
    QList<QPair<QString, QString>> members;
    const QDir root(stageRoot);
    // The member list comes from the copies, not from the data folder, so files that were missing
    // or skipped are not in it. Empty folders get no member.
    for (const QString &name : FilesInFolder(stageRoot)) {
        if (!name.endsWith(QLatin1String(".BAK"), Qt::CaseInsensitive))
            members.append({root.filePath(name), name});
    }
    for (const QString &sub : kTableFolders + kFileFolders) {
        for (const QString &name : FilesInFolder(root.filePath(sub))) {
            if (!name.endsWith(QLatin1String(".BAK"), Qt::CaseInsensitive))
                members.append({root.filePath(sub + QLatin1Char('/') + name),
                                sub + QLatin1Char('/') + name});
        }
    }
    WriteArchive(archivePath, members, archiveProgress);

    BackupOutcome outcome;
    outcome.missing = job.missing;
    // Counts memos and the settings file too, not only tables.
    outcome.memberCount = int(members.size());
    return outcome;
}

QString BackupDoneMessage(const QString &archivePath, const QStringList &missing)
{
    QString text = QDir::toNativeSeparators(archivePath)
        + QStringLiteral(" 으로\r화일을 보관(BackUp)하였습니다.\r\r"
                         "저장된 화일은 인터넷 이메일, 또는 휴대용 메모리에 보관하세요.\r\r"
                         "화일목록은 복구작업에서 백업화일열기로 확인할 수 있습니다.\r");
    if (!missing.isEmpty())
        text += QStringLiteral("\r다음 화일은 없어서 보관하지 못했습니다.\r")
            + missing.join(QLatin1Char('\r')) + QLatin1Char('\r');
    return text;
}

} // namespace gw
