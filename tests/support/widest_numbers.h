#pragma once
// The widest value a numeric field of a table holds, from the table's own
// field description: nines over the field's width, with its decimal point
// and decimals ("999999.9" for a field 8 wide with one decimal). Header
// only: it needs the data layer, which only some test executables link.

#include "data/table_framework.h"
#include "engine/table.h"

#include <cmath>

namespace gw::test {

inline QString widestNumber(void (*open)(DataTable &), const char *field)
{
    DataTable t;
    open(t);
    const gwdb::Field f = t.table().field(t.table().fieldIndexOrThrow(QString::fromLatin1(field)));
    t.close();
    if (f.decimals <= 0)
        return QString(f.width, u'9');
    return QString(f.width - f.decimals - 1, u'9') + u'.' + QString(f.decimals, u'9');
}

// The same as the prints read it: a whole number, rounded half away from zero.
inline qint64 widestWhole(void (*open)(DataTable &), const char *field)
{
    return std::llround(widestNumber(open, field).toDouble());
}

} // namespace gw::test
