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

void CheckRecordUnchanged(const gwdb::Table &table, const RecordSnapshot &snapshot, int keyField)
{
    if (!snapshot.isSet())
        return;
    QByteArray stored;
    if (!table.readRecord(snapshot.recno, stored) || stored.isEmpty() || stored.at(0) == '*')
        throw RecordGoneElsewhere();
    if (keyField >= 0) {
        const gwdb::Field &f = table.fields().at(keyField);
        if (stored.mid(f.offset, f.width) != snapshot.image.mid(f.offset, f.width))
            throw RecordGoneElsewhere();
    }
    if (stored != snapshot.image)
        throw RecordChangedElsewhere();
}

} // namespace gw
