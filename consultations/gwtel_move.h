#pragma once
// Moving a consultation between the open table GWT.DBF and the closed table
// GWTLST.DBF (bulk close, undo): never in both, never in neither, also when
// the process moving it dies part-way.
//
// A move is three writes. The copy is appended marked as one on its way
// (GWT98 "Y", GWT70 = the source's record number); the source is marked
// "<삭제자료>", given the copy's record number in GWT70 and deleted, in one
// write; the copy's marks are cleared. A process killed between them leaves
// a copy on its way, which RepairConsultationMoves settles by its source.
// GWT98 "Y" keeps such a copy out of every closed list (they all need GWT98
// blank) until it has arrived; GWT70 is used by nothing else.

#include "engine/condition.h"

#include <QByteArray>
#include <QtGlobal>

namespace gwdb {
class Table;
}

namespace gw {

class DataTable;

// Locks record recno of `from` (the engine's lock error when it cannot) and
// reads it again under the lock. A record another workstation deleted
// meanwhile, or one that no longer meets `stillMatches`, is left alone and
// 0 returned. Otherwise moves it as above. When the source's write fails the
// copy is deleted again and the source left as it was; the error goes on.
// The source's lock is always released. Returns the copy's record number.
quint32 MoveConsultation(gwdb::Table &from, quint32 recno, gwdb::Table &to,
                         const gwdb::Condition &stillMatches = {});

// Settles every copy on its way in either table (a move killed part-way),
// each under its source's lock and then its own:
// - its source is still open and holds what the copy holds: the move is
//   finished (the source deleted as a move deletes it, the copy cleared),
//   so the record is never copied a second time;
// - its source was deleted by that move (its GWT70 names the copy), or is
//   no longer in the file: the copy is cleared;
// - its source was changed after the copy was made, or deleted by a user:
//   the copy is deleted, the source is what stands.
// A copy another workstation is still moving waits for that move's lock
// and is then found arrived. Returns how many copies were settled.
int RepairConsultationMoves(DataTable &open, DataTable &closed);

// Whether a record image of either table is one that left it by a move
// (deleted, and not by a user): a move names the copy in the source.
bool LeftByMove(const gwdb::Table &table, const QByteArray &image);

} // namespace gw
