#pragma once
// The check a ledger write makes, under the record's lock or the table's
// write lock, that the entry it changes or deletes is still the one the
// user began from (noted with TakeRecordSnapshot when the edit began or the
// delete was asked). Fields a recompute rewrites are left out of the
// comparison: a running balance moved by another workstation's entry
// elsewhere in the book is no change of this entry.

#include "data/record_guard.h"

#include <QList>

namespace gw {

// Throws RecordGoneElsewhere when the entry was deleted or moved to another
// book (GWLST01), RecordChangedElsewhere when any other field but
// `derivedFields` differs; an unset snapshot passes.
void CheckEntryUnchanged(const gwdb::Table &table, const RecordSnapshot &snapshot,
                         const QList<const char *> &derivedFields);

} // namespace gw
