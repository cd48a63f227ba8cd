/*
 * Asks about and carries out a staff delete, reading the key first so the event log can still name
 * the record afterwards.
 */
#include "staff/staff_records.h"

#include "core/cp949.h"
#include "data/event_log.h"
#include "data/table_framework.h"
#include "engine/cursor.h"
#include "foundation/person_records.h"
#include "foundation/record_form.h"

namespace gw {

QString StaffDeleteQuestion(const gwdb::Cursor &c)
{
    return PersonDeleteQuestion(c, QStringLiteral("직원"));
}

void DeleteStaff(DataTable &gwn, const gwdb::Cursor &staff, DataTable &eventLog)
{
    // The key is read before the delete marker overwrites it.
    const QString key = cp949::decode(staff.paddedText("GWM05"));
    gwdb::Table &t = gwn.table();
    // The record number comes from staff, so staff must stand on a record of gwn's own table.
    RecordForm::MarkAndDeleteRecord(t, staff.recno(), t.fieldIndexOrThrow(u"GWM05"));
    AppendEventLog(QStringLiteral("GWN"), QStringLiteral("삭제"), key, QString(), eventLog);
}

} // namespace gw
