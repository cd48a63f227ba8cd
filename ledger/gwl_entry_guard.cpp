/*
 * Compares an entry about to be written with the snapshot taken earlier, while letting recomputed
 * fields differ. The stored bytes of those fields are first laid over a copy of the snapshot, so
 * the general check that follows can find differences only in the others.
 */
#include "ledger/gwl_entry_guard.h"

#include "engine/table.h"

namespace gw {

void CheckEntryUnchanged(const gwdb::Table &table, const RecordSnapshot &snapshot,
                         const QList<const char *> &derivedFields)
{
    if (!snapshot.isSet())
        return;
    // The snapshot as it would read with the derived fields as stored now.
    RecordSnapshot expected = snapshot;
    QByteArray stored;
    // If the record cannot be read or has another length, the copy stays as noted and the check
    // below decides.
    if (table.readRecord(snapshot.recno, stored) && stored.size() == expected.image.size()) {
        for (const char *name : derivedFields) {
            const gwdb::Field &f = table.fields().at(table.fieldIndexOrThrow(QString::fromLatin1(name)));
            expected.image.replace(f.offset, f.width, stored.mid(f.offset, f.width));
        }
    }
    CheckStoredRecordUnchanged(table, expected, table.fieldIndexOrThrow(QStringLiteral("GWLST01")));
}

} // namespace gw
