#pragma once
// Moving a consultation between the open table GWT.DBF and the closed table
// GWTLST.DBF (bulk close, undo): never in both, never in neither.

#include "engine/condition.h"

#include <QtGlobal>

namespace gwdb {
class Table;
}

namespace gw {

// Locks record recno of `from` (the engine's lock error when it cannot) and
// reads it again under the lock. A record another workstation deleted
// meanwhile, or one that no longer meets `stillMatches`, is left alone and
// 0 returned. Otherwise appends its copy to `to`, then marks the source
// "<삭제자료>" and deletes it in one write. When a step after the append
// fails the copy is deleted again and the source left as it was; the error
// goes on. The source's lock is always released. Returns the copy's record
// number.
quint32 MoveConsultation(gwdb::Table &from, quint32 recno, gwdb::Table &to,
                         const gwdb::Condition &stillMatches = {});

} // namespace gw
