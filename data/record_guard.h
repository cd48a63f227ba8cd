#pragma once
// What a record held when an edit began, and the check a save makes under
// the record lock that it still holds it. No lock is held while a user
// types; instead a save compares, inside Table::editRecord (so under the
// record lock, after the record was read again from the file), the stored
// record with the one the edit began from, and writes nothing when another
// workstation changed it, deleted it or changed its key in between.
//
// The comparison is of the whole record image, at no read of its own. A
// memo's text lives in the memo file and the record holds where it is; a
// new text goes into blocks no stored record points at, so a changed memo
// changes the image too. The one change it cannot see: another workstation
// that saved the record twice meanwhile, changing nothing but memo texts
// and keeping their lengths (its second save may put them back into the
// blocks the first one left).

#include <QByteArray>
#include <QString>

#include "data/guarded_edit.h"

namespace gwdb {
class Table;
}

namespace gw {

// The record as it was read when the edit began (the whole image, the
// delete byte included). recno 0: nothing noted.
struct RecordSnapshot {
    quint32 recno = 0;
    QByteArray image;
    bool isSet() const { return recno != 0; }
};

// Reads record recno from the file (one read). Not set when there is no
// such record.
RecordSnapshot TakeRecordSnapshot(const gwdb::Table &table, quint32 recno);

// Call inside Table::editRecord(snapshot.recno, ...) before anything is
// set: the table's current record then is the stored one, read again under
// the lock, and it is compared as it stands (no read of its own). Throws
// RecordGoneElsewhere when the table stands on another record, the record
// is deleted or the key field (keyField >= 0) differs from the snapshot's,
// RecordChangedElsewhere when any other byte differs; both abandon the
// edit, so nothing is written. A snapshot that is not set passes.
void CheckRecordUnchanged(const gwdb::Table &table, const RecordSnapshot &snapshot, int keyField);

// The same check for a caller that holds the whole table (inside
// Table::runBatch) and has not moved onto the record: the stored record is
// read from the file and compared with the snapshot.
void CheckStoredRecordUnchanged(const gwdb::Table &table, const RecordSnapshot &snapshot, int keyField);

// Only the first half of the check: throws RecordGoneElsewhere when
// `stored` (the snapshot's record as read again; empty when there was none
// to read) is not that record any more: missing, deleted or keyed anew.
// Changes of its other fields pass. A snapshot that is not set passes.
void CheckSameRecord(const gwdb::Table &table, const RecordSnapshot &snapshot, const QByteArray &stored,
                     int keyField);

// A write of the edit's own into the snapshot's record while the edit goes
// on (a counter stored at once): the bytes it changed, from `before` to
// `after` (the record's image under the lock before and after the change),
// are taken into the snapshot, so that the save does not take them for
// another workstation's change; what others changed stays visible.
void KeepOwnChange(RecordSnapshot &snapshot, const QByteArray &before, const QByteArray &after);

} // namespace gw
