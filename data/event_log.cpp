#include "data/event_log.h"

#include "core/clock.h"
#include "core/cp949.h"
#include "data/table_framework.h"

namespace gw {

bool AppendEventLog(const QString &tableCode, const QString &job, const QString &before,
                    const QString &after, DataTable &eventTable)
{
    const QDateTime now = currentDateTime();
    gwdb::Table &t = eventTable.table();
    const QStringList values = {now.toString(QStringLiteral("yyyy.MM.dd")),
                                now.toString(QStringLiteral("HH:mm")), tableCode, job, before, after};
    static const char *const fields[] = {"QNEVENT01", "QNEVENT02", "QNEVENT03",
                                         "QNEVENT04", "QNEVENT05", "QNEVENT06"};
    // Resolve every field first, so a table of the wrong layout fails before
    // a blank row is appended.
    int index[6];
    for (int i = 0; i < 6; ++i)
        index[i] = t.fieldIndexOrThrow(QString::fromLatin1(fields[i]));

    t.appendBlank();   // the new record, locked
    try {
        for (int i = 0; i < 6; ++i)
            t.setText(index[i], cp949::encode(values[i]));
        t.unlock();    // posts, then releases the record lock
    } catch (...) {
        t.cancel();
        t.unlock();
        throw;
    }
    return true;
}

} // namespace gw
