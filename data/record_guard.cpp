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

RecordChangedElsewhere::RecordChangedElsewhere()
    : UserError(QStringLiteral("다른 작업자가 이 자료를 먼저 변경하였습니다. 입력한 내용은 저장되지 않았습니다."))
{
}

RecordGoneElsewhere::RecordGoneElsewhere()
    : UserError(QStringLiteral("고객자료가 변경되어 처리할수 없습니다. 재시도/확인요망"))
{
}

namespace {

void compareWithSnapshot(const gwdb::Table &table, const QByteArray &stored, const RecordSnapshot &snapshot,
                         int keyField)
{
    if (stored.isEmpty() || stored.at(0) == '*')
        throw RecordGoneElsewhere();
    if (keyField >= 0) {
        const gwdb::Field &f = table.fields().at(keyField);
        if (stored.mid(f.offset, f.width) != snapshot.image.mid(f.offset, f.width))
            throw RecordGoneElsewhere();
    }
    if (stored != snapshot.image)
        throw RecordChangedElsewhere();
}

} // namespace

void CheckRecordUnchanged(const gwdb::Table &table, const RecordSnapshot &snapshot, int keyField)
{
    if (!snapshot.isSet())
        return;
    // Writing another record than the one the edit began from would put
    // the entry where nobody looked at it.
    if (table.recno() != snapshot.recno)
        throw RecordGoneElsewhere();
    // editRecord has just read the record again under its lock; only a
    // caller that set fields first makes a read of its own needed.
    QByteArray read;
    const QByteArray *stored = &table.record();
    if (table.isDirty()) {
        if (!table.readRecord(snapshot.recno, read))
            throw RecordGoneElsewhere();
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
        throw RecordGoneElsewhere();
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
