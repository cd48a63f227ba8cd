#pragma once
// Amounts of the ledger windows: read in 64 bits by ReadAmount (a typed
// 3,000,000,000 is a figure of the books, not 0) and checked against the
// width of the numeric field they go into, so that nothing wider is ever
// stored as 0 or cut.

#include "core/number_routines.h"

#include <QString>

namespace gwdb {
class Table;
}

namespace gw {

// Raises a UserError naming `caption` when `value` needs more characters
// than the numeric field `field` of `table` holds.
void CheckFitsField(const gwdb::Table &table, const char *field, qint64 value,
                    const QString &caption);

} // namespace gw
