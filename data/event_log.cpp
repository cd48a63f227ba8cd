/*
 * Turns one key change into one row of the event table, stamped with the current time.
 */
#include "data/event_log.h"

#include "core/clock.h"
#include "core/cp949.h"
#include "data/table_framework.h"

namespace gw {

bool AppendEventLog(const QString &tableCode, const QString &job, const QString &before,
                    const QString &after, DataTable &eventTable)
{
    // Read once, so a row written around midnight cannot pair one day's date with the next day's
    // time.
    const QDateTime now = currentDateTime();
    gwdb::Table &t = eventTable.table();
    const QStringList values = {now.toString(QStringLiteral("yyyy.MM.dd")),
                                now.toString(QStringLiteral("HH:mm")), tableCode, job, before, after};
    static const char *const fields[] = {"QNEVENT01", "QNEVENT02", "QNEVENT03",
                                         "QNEVENT04", "QNEVENT05", "QNEVENT06"};
    // The fields are looked up before the append, so a missing one throws before a row is begun.
    int index[6];
    for (int i = 0; i < 6; ++i)
        index[i] = t.fieldIndexOrThrow(QString::fromLatin1(fields[i]));
    // The row is written once, with its values: a failure appends nothing.
    t.appendRecord([&] {
        for (int i = 0; i < 6; ++i)
            t.setText(index[i], cp949::encode(values[i]));
    });
    return true;
}

} // namespace gw
