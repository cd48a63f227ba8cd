#pragma once
// The delete of a staff member, the same from the staff form and the staff
// register.

#include <QString>

namespace gwdb {
class Cursor;
}

namespace gw {

class DataTable;

// The question asked before deleting the cursor's current staff member.
QString StaffDeleteQuestion(const gwdb::Cursor &staff);

// Deletes the staff member the cursor of gwn stands on (the cursor is not
// moved): the key field gets the delete marker and the record is marked
// deleted under its lock, then the event-log row "GWN" "삭제" is written
// with the key as stored. Engine errors are raised.
void DeleteStaff(DataTable &gwn, const gwdb::Cursor &staff, DataTable &eventLog);

} // namespace gw
