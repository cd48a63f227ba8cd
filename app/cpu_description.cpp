/*
 * Composes a short processor text from /proc/cpuinfo, with the marks in the order of the table and
 * not of the file. If the file can't be opened, the text is empty.
 */
#include "app/cpu_description.h"

#include <QFile>
#include <QSet>

namespace gw {

QString GetCpuDescription()
{
    QString vendor;
    QSet<QByteArray> flags;
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray key = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            // The file repeats its entries for each logical processor; the first non-empty one is
            // kept.
            if (key == "vendor_id" && vendor.isEmpty())
                vendor = QString::fromLatin1(value);
            else if (key == "flags" && flags.isEmpty())
                for (const QByteArray &flag : value.split(' '))
                    flags.insert(flag);
        }
    }
    QString text = vendor;
    // Linux lists SSE3 as pni and 64-bit long mode as lm. GenuineIntel with mmx, sse and lm gives
    // "GenuineIntel, MMX, SSE, x64".
    const struct {
        const char *flag, *mark;
    } marks[] = {{"mmx", ", MMX"}, {"sse", ", SSE"},     {"sse2", ", SSE2"},
                 {"pni", ", SSE3"}, {"3dnow", ", 3DNow"}, {"lm", ", x64"}};
    for (const auto &m : marks)
        if (flags.contains(m.flag))
            text += QString::fromLatin1(m.mark);
    return text;
}

} // namespace gw
