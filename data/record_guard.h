#pragma once
// What a record held when an edit began, and the check a save makes under
// the record lock that it still holds it. No lock is held while a user
// types; instead a save compares, inside Table::editRecord (so under the
// record lock, after the record was read again from the file), the stored
// record with the one the edit began from, and writes nothing when another
// workstation changed it, deleted it or changed its key in between.

#include <QByteArray>
#include <QString>

#include "core/gw_error.h"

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

RecordSnapshot TakeRecordSnapshot(const gwdb::Table &table, quint32 recno);

// Another workstation changed the record since the edit began.
class RecordChangedElsewhere : public UserError {
public:
    RecordChangedElsewhere();
};

// The record was deleted, or its key changed, since the edit began.
class RecordGoneElsewhere : public UserError {
public:
    RecordGoneElsewhere();
};

// Call inside Table::editRecord on the snapshot's record (the table's current
// record then is the stored one, read under the lock). Throws
// RecordGoneElsewhere when it is deleted or the key field (keyField >= 0)
// differs from the snapshot's, RecordChangedElsewhere when any other byte
// differs; both abandon the edit, so nothing is written. A snapshot that is
// not set passes.
void CheckRecordUnchanged(const gwdb::Table &table, const RecordSnapshot &snapshot, int keyField);

} // namespace gw
