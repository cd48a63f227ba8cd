/*
 * Takes the width from the table's own structure; a field name the table lacks throws.
 */
#include "ledger/gwl_amounts.h"

#include "engine/table.h"

namespace gw {

void CheckFitsField(const gwdb::Table &table, const char *field, qint64 value, const QString &caption)
{
    CheckFitsWidth(value, table.field(table.fieldIndexOrThrow(QString::fromLatin1(field))).width, caption);
}

} // namespace gw
