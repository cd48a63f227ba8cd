#pragma once
// Where an entry of a pick list stands now. A list has no key: its entries
// are the cells of a column, and another workstation's insert or delete
// shifts every entry after it by one record. The entry is found again by
// laying the list as it was over the list as it is now (fewest inserted,
// deleted and changed cells): an entry matched, or changed in place, is
// the same entry; one left out was deleted.

#include <QByteArray>
#include <QList>

namespace gw {

// The index in now of the entry at index in before; -1 when it was deleted.
// Cells compare as given (the caller strips what does not count).
int FollowEntry(const QList<QByteArray> &before, const QList<QByteArray> &now, int index);

} // namespace gw
