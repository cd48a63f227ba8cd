/*
 * Keeps the backup history as rows in memory, newest first, and stores them as tab-separated CP949
 * lines. Callers load, add and then save: add alone changes nothing on disk, and load discards
 * unsaved rows.
 */
#include "maintenance/backup_history.h"

#include "core/cp949.h"
#include "core/paths.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace gw {

namespace {

// A tab or line break inside a value would split the row wrongly in load, so each becomes a space
// before the cut.
QString clean(const QString &value, int width)
{
    QString v = value;
    v.replace(QLatin1Char('\t'), QLatin1Char(' '));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return cp949::cutText(v, width);
}

} // namespace

QString BackupHistory::defaultPath()
{
    return ProgramFolder() + QStringLiteral("ZIP2LOG.TMP");
}

BackupHistory::BackupHistory(QString path) : m_path(std::move(path)) {}

void BackupHistory::load()
{
    m_rows.clear();
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QList<QByteArray> parts = line.split('\t');
        BackupHistoryRow row;
        row.dateTime = cp949::decode(parts.value(0));
        row.userName = cp949::decode(parts.value(1));
        row.dir = cp949::decode(parts.value(2));
        m_rows.append(row);
    }
    sortNewestFirst();
}

bool BackupHistory::save() const
{
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const BackupHistoryRow &row : m_rows) {
        out += cp949::encode(clean(row.dateTime, 16)) + '\t' + cp949::encode(clean(row.userName, 10))
            + '\t' + cp949::encode(clean(row.dir, 100)) + "\r\n";
    }
    f.write(out);
    // commit puts the new file in place only if the writes succeeded, so a failure keeps the old
    // history.
    return f.commit();
}

void BackupHistory::add(const BackupHistoryRow &row)
{
    sortNewestFirst();
    // With 50 rows nothing goes and the list grows to 51; with 51 the oldest goes and it stays at
    // 51.
    if (m_rows.size() > 50)
        m_rows.removeLast();
    m_rows.prepend({clean(row.dateTime, 16), clean(row.userName, 10), clean(row.dir, 100)});
    sortNewestFirst();
}

void BackupHistory::sortNewestFirst()
{
    // The year-first, zero-padded text sorts as a date. The stable sort keeps a row just put on
    // top above others of the same minute.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const BackupHistoryRow &a, const BackupHistoryRow &b) {
                         return a.dateTime > b.dateTime;
                     });
}

} // namespace gw
