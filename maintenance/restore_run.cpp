/*
 * Restores an archive in stages so that a failure can be undone: unpack into a temporary folder,
 * lock the tables to be replaced, then rename files into place. RestoreArchive records each rename
 * in a list and walks it backwards when a later one fails. Replaced files wait in the same
 * temporary folder until the function ends. DeleteAllIndexes is called separately and removes
 * index files one at a time, each under a short hold of its table.
 */
#include "maintenance/restore_run.h"

#include "core/gw_error.h"
#include "core/paths.h"
#include "core/server_folder.h"
#include "core/user_rights.h"
#include "maintenance/archive_zip.h"
#include "maintenance/file_copy.h"
#include "maintenance/maint_common.h"
#include "maintenance/maint_table_hold.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace gw {

namespace {

bool isIndexName(const QString &name)
{
    return name.endsWith(QLatin1String(".NSX"), Qt::CaseInsensitive);
}

bool isTableName(const QString &name)
{
    return name.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive);
}

// One move done during the swap, for the way back.
struct Move {
    QString from;
    QString to;
};

} // namespace

QByteArray ArchivePasswordFor(const QString &archivePath)
{
    if (QFileInfo(archivePath).suffix().toUpper() == QLatin1String("ZIP"))
        return TableCipherKey();
    return {};
}

RestoreOutcome RestoreArchive(const QString &archivePath, const QByteArray &password,
                              const QString &dataFolder,
                              const std::function<void(int, int, const QString &)> &progress)
{
    // Inside the data folder, new and replaced files normally share its file system, so a rename
    // is enough. QTemporaryDir deletes the folder with its contents when the function ends, the
    // replaced files included.
    QTemporaryDir work(JoinPath(dataFolder, QStringLiteral(".restore-XXXXXX")));
    if (!work.isValid())
        throw UserError(QStringLiteral("복구 작업 폴더를 만들 수 없습니다: ")
                        + QDir::toNativeSeparators(dataFolder));
    const QString arrived = JoinPath(work.path(), QStringLiteral("new"));
    const QString kept = JoinPath(work.path(), QStringLiteral("old"));
    QDir().mkpath(arrived);
    QDir().mkpath(kept);

    const QStringList members = ExtractArchive(archivePath, password, arrived, progress);

    RestoreOutcome outcome;
    // Index members count too although they are skipped below: 10 members with 2 .NSX files give a
    // count of 10 and 8 restored paths.
    outcome.memberCount = int(members.size());

    // Where each member goes: the existing spelling of the path when only
    // its case differs.
    QStringList placed;
    // placed and targets run in parallel: index i is the same member in both.
    QStringList targets;
    for (const QString &rel : members) {
        if (isIndexName(rel))
            continue;
        placed.append(rel);
        targets.append(FindPath(dataFolder, rel));
    }

    // Every table replaced is held exclusively until the end.
    std::vector<std::unique_ptr<TableHold>> holds;
    QStringList busy;
    for (int i = 0; i < placed.size(); ++i) {
        // A table that is new to the data folder has nothing to hold. The loop goes on after a
        // busy one, so the message names them all.
        if (!isTableName(placed[i]) || !QFileInfo(targets[i]).isFile())
            continue;
        auto hold = std::make_unique<TableHold>();
        if (!hold->acquire(targets[i]))
            busy.append(placed[i]);
        else
            holds.push_back(std::move(hold));
    }
    if (!busy.isEmpty())
        throw UserError(QStringLiteral("다음 화일을 다른 사용자가 사용중이어서 복구할 수 "
                                       "없습니다.\r모든 컴퓨터의 관리 프로그램을 종료한 후 다시 "
                                       "시도하십시오.\r\r")
                        + busy.join(QLatin1Char('\r')));

    QList<Move> done;
    auto rollBack = [&]() {
        // Newest first: with X moved to old/1 and new/X moved to X, the new file must leave X
        // before old/1 can return to it.
        for (auto it = done.crbegin(); it != done.crend(); ++it)
            fileCopyLayer().rename(it->to, it->from, nullptr);
    };
    auto move = [&](const QString &from, const QString &to) {
        QString error;
        if (!fileCopyLayer().rename(from, to, &error)) {
            rollBack();
            throw UserError(QStringLiteral("자료 복구를 중지하였습니다. 복구전의 자료는 그대로 "
                                           "남아 있습니다.\r\r")
                            + error);
        }
        done.append({from, to});
    };

    // Old index files of the tables replaced go aside first (the tables are
    // held, so nobody opens them in between).
    int keptCount = 0;
    for (int i = 0; i < placed.size(); ++i) {
        if (!isTableName(placed[i]))
            continue;
        const QFileInfo target(targets[i]);
        const QString nsx = FindPath(target.path(), IndexFileName(target.fileName()));
        // Kept files are named 1, 2, 3 and so on, so equal names from different folders cannot
        // collide.
        if (QFileInfo(nsx).isFile())
            move(nsx, JoinPath(kept, QString::number(++keptCount)));
    }
    for (int i = 0; i < placed.size(); ++i) {
        const QFileInfo target(targets[i]);
        if (!QDir().mkpath(target.path())) {
            rollBack();
            throw UserError(QStringLiteral("폴더를 만들 수 없습니다: ")
                            + QDir::toNativeSeparators(target.path()));
        }
        if (target.exists())
            move(targets[i], JoinPath(kept, QString::number(++keptCount)));
        move(JoinPath(arrived, placed[i]), targets[i]);
    }
    outcome.restored = placed;
    return outcome;
}

bool DeleteAllIndexes(const QString &dataFolder)
{
    bool all = true;
    QStringList folders{dataFolder};
    for (const QString &sub : {QStringLiteral("COIN"), QStringLiteral("TIME"), QStringLiteral("DATA")}) {
        const QString folder = FindPath(dataFolder, sub);
        if (QFileInfo(folder).isDir())
            folders.append(folder);
    }
    for (const QString &folder : folders) {
        for (const QString &nsx : FilesWithExtension(folder, QStringLiteral("NSX"))) {
            // "ABC.NSX" leads to "ABC.DBF". An index without its table is deleted without a hold;
            // otherwise the hold lasts to the end of this pass.
            const QString table = FindPath(folder, nsx.left(nsx.size() - 4) + QStringLiteral(".DBF"));
            TableHold hold;
            if (QFileInfo(table).isFile() && !hold.acquire(table)) {
                all = false;
                continue;
            }
            if (!QFile::remove(JoinPath(folder, nsx)))
                all = false;
        }
    }
    return all;
}

bool DeleteAllIndexes()
{
    return DeleteAllIndexes(GetServerFolder());
}

} // namespace gw
