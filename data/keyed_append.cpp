/*
 * Runs the choice of a key and the filling of the new record as one append under the table's
 * append lock; AppendWithNextKey only supplies the chooser that advances the highest key.
 */
#include "data/keyed_append.h"

#include "core/cp949.h"
#include "data/query_routines.h"
#include "data/table_framework.h"
#include "engine/table.h"

namespace gw {

quint32 AppendWithFreeKey(DataTable &table, const QString &field, const std::function<QString()> &chooseKey,
                          const std::function<void(gwdb::Table &)> &fill, QString *key)
{
    gwdb::Table &t = table.table();
    const int keyField = t.fieldIndexOrThrow(field);
    quint32 recno = 0;
    QString chosen;
    t.underAppendLock([&] {
        chosen = chooseKey();
        recno = t.appendRecord([&] {
            // The key is set before fill runs, so fill can read it, and could also overwrite it.
            t.setText(keyField, cp949::encode(chosen));
            if (fill)
                fill(t);
        });
    });
    // Reached only after a successful append: when anything above throws, the caller's string
    // keeps its old value.
    if (key)
        *key = chosen;
    return recno;
}

quint32 AppendWithNextKey(DataTable &table, const QString &field, int width,
                          const std::function<void(gwdb::Table &)> &fill, QString *key)
{
    return AppendWithFreeKey(
        table, field,
        [&] {
            QString code;
            GetNextCode(table, field, width, code);
            return code;
        },
        fill, key);
}

} // namespace gw
