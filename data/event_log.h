#pragma once
// The event log QNEVENT.DBF: one appended row per change of a record key
// (customers "GWM", staff "GWN", the delete-all command "ALL"), saying when,
// in which table, what was done and the key before and after. The table has
// no index; rows are only ever appended. No user name is kept.

#include <QString>

namespace gw {

class DataTable;

// Appends one row to an event table the caller opened with OpenEventLog:
// QNEVENT01 the date "YYYY.MM.DD" and QNEVENT02 the time "HH:MM" (now, taken
// once), QNEVENT03 the table code, QNEVENT04 the job ("입력", "수정", "삭제",
// "변경", "정리"), QNEVENT05 the key before and QNEVENT06 the key after, each
// as given (leading blanks kept) and cut to its field's width on a whole
// character. The row is appended in one write that carries its values, so
// no workstation ever sees it blank or half-written and a failed write
// leaves no row. Engine errors (append or lock refused) are raised;
// otherwise true.
bool AppendEventLog(const QString &tableCode, const QString &job, const QString &before,
                    const QString &after, DataTable &eventTable);

} // namespace gw
