#include "data/record_guard.h"

#include "engine/table.h"

namespace gw {

RecordSnapshot TakeRecordSnapshot(const gwdb::Table &table, quint32 recno)
{
    RecordSnapshot snapshot;
    if (recno != 0 && table.readRecord(recno, snapshot.image))
        snapshot.recno = recno;
    return snapshot;
}

namespace {

void compareWithSnapshot(const gwdb::Table &table, const QByteArray &stored, const RecordSnapshot &snapshot,
                         int keyField)
{
    CheckSameRecord(table, snapshot, stored, keyField);
    if (stored != snapshot.image)
        throw RecordChangedElsewhere();
}

} // namespace

void CheckSameRecord(const gwdb::Table &table, const RecordSnapshot &snapshot, const QByteArray &stored,
                     int keyField)
{
    if (!snapshot.isSet())
        return;
    // A record number past the end, or a record of another length: the
    // file is not the one the edit read.
    if (stored.isEmpty() || stored.size() != snapshot.image.size())
        throw RecordGoneElsewhere(GoneReason::Replaced);
    if (stored.at(0) == '*')
        throw RecordGoneElsewhere(GoneReason::Deleted);
    if (keyField >= 0) {
        const gwdb::Field &f = table.fields().at(keyField);
        if (stored.mid(f.offset, f.width) != snapshot.image.mid(f.offset, f.width))
            throw RecordGoneElsewhere(GoneReason::Rekeyed);
    }
}

void CheckRecordUnchanged(const gwdb::Table &table, const RecordSnapshot &snapshot, int keyField)
{
    if (!snapshot.isSet())
        return;
    RequireRecordEdit(table, table.recno());
    // Writing another record than the one the edit began from would put
    // the entry where nobody looked at it.
    if (table.recno() != snapshot.recno)
        throw RecordGoneElsewhere(GoneReason::Replaced);
    // editRecord has just read the record again under its lock; only a
    // caller that set fields first makes a read of its own needed.
    QByteArray read;
    const QByteArray *stored = &table.record();
    if (table.isDirty()) {
        table.readRecord(snapshot.recno, read);
        stored = &read;
    }
    compareWithSnapshot(table, *stored, snapshot, keyField);
}

void CheckStoredRecordUnchanged(const gwdb::Table &table, const RecordSnapshot &snapshot, int keyField)
{
    if (!snapshot.isSet())
        return;
    QByteArray stored;
    if (!table.readRecord(snapshot.recno, stored))
        stored.clear();
    compareWithSnapshot(table, stored, snapshot, keyField);
}

void KeepOwnChange(RecordSnapshot &snapshot, const QByteArray &before, const QByteArray &after)
{
    if (!snapshot.isSet() || before.size() != after.size() || snapshot.image.size() != after.size())
        return;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (before.at(i) != after.at(i))
            snapshot.image[i] = after.at(i);
}

} // namespace gw
