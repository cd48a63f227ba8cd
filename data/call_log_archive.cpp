/*
 * Walks the call log from its first record, copies old rows to the archive when asked, marks them
 * deleted and then packs the file. ArchiveCallLog() does the walk on shared tables, closes them,
 * and hands the path to packLog(), which needs the log for itself. Exceptions from either stage
 * end as a false result.
 */
#include "data/call_log_archive.h"

#include "core/cp949.h"
#include "core/server_folder.h"
#include "data/tables_call_log.h"

#include <QFileInfo>

namespace gw {

namespace {

// Reopens the log exclusively with its index attached (when current) and
// removes the deleted rows.
void packLog(const QString &path)
{
    gwdb::Table t;
    t.open(path, gwdb::OpenMode::Exclusive);
    std::unique_ptr<gwdb::CompoundIndex> index;
    const QString nsx = gwdb::CompoundIndex::pathFor(path);
    if (QFileInfo::exists(nsx) && gwdb::CompoundIndex::inspect(nsx, t).state == gwdb::IndexState::Current)
        index = gwdb::CompoundIndex::open(t, nsx);
    t.pack();
    index.reset();
    t.close();
}

} // namespace

bool ArchiveCallLog(const QString &baseName, const QString &keyField, const QString &cutoff,
                    bool archive)
{
    if (IsNetworkClient() || keyField.isEmpty())
        return false;
    const QString folder = GetServerFolder();
    bool exists = false;
    const QString logPath = ExistingPath(folder, baseName + QStringLiteral(".DBF"), &exists);
    if (!exists)
        return false;

    try {
        // Outlives the inner block, whose tables must be closed before packLog() can open the log
        // exclusively.
        QString packPath;
        {
            DataTable log;
            log.setFolder(folder);
            log.setTableName(QFileInfo(logPath).fileName());
            log.openWithIndex(CallLogTableFile().tags);
            if (log.table().fieldIndex(keyField) < 0)
                return false;
            gwdb::Cursor &cursor = log.cursor();
            // Order 0 is the natural record order; openWithIndex() may have left a tag in charge.
            cursor.setOrder(0);
            const QByteArray key = keyField.toLatin1();
            const QByteArray limit = cp949::encode(cutoff);
            const int n = limit.size();
            // Compares encoded bytes over the length of the cut-off. With cut-off 20240301 a key
            // starting 20240229 is moved, while one starting 20240301 is equal and ends the walk.
            // An empty cut-off compares two empty texts, so no row qualifies.
            auto before = [&]() { return cursor.paddedText(key).left(n) < limit; };

            bool more = cursor.first();
            DataTable store;
            // Without a first row to move, the archive is neither created nor opened.
            const bool useArchive = archive && more && before();
            if (useArchive) {
                const QString archivePath = ExistingPath(folder, CallArchiveTableFile().fileName);
                if (!QFileInfo(archivePath).isFile()
                    && !CreateFamilyStructure(CallLogFamily(), archivePath))
                    return false;
                OpenCallArchiveTable(store);
            }
            static const char *const carried[] = {"DATE", "TIME", "EXT", "TEL", "DBNAME", "CODE"};
            gwdb::Table &logTable = log.table();
            while (more && before()) {
                if (useArchive) {
                    // The copy is written once, with its values: a failure
                    // leaves no blank or partial row in the archive.
                    gwdb::Table &a = store.table();
                    a.appendRecord([&] {
                        for (const char *f : carried) {
                            const int i = a.fieldIndex(QString::fromLatin1(f));
                            // A field is carried only when both tables have it, so tables with
                            // differing structures can still be used.
                            if (i >= 0 && cursor.fieldIndex(f) >= 0)
                                a.setText(i, cursor.paddedText(f));
                        }
                    });
                }
                // Marked only after the copy above has been written, so a failed copy leaves the
                // row in the log.
                logTable.editRecord(cursor.recno(), [&] { logTable.markDeleted(); });
                more = cursor.next();
            }
            packPath = logTable.path();
            store.close();
            log.close();
        }
        packLog(packPath);
        return true;
    } catch (const std::exception &) {
        // Rows marked before the failure stay marked, as nothing here restores them.
        return false;
    }
}

} // namespace gw
