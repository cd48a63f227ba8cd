#include "waybills/krd_area_codes.h"

#include "core/cp949.h"
#include "core/server_folder.h"

#include <QFile>
#include <QStringList>

namespace gw {

QString AreaCodeFilePath()
{
    return GetServerFolder() + QStringLiteral("KRFORMAT90.DAT");
}

AreaCodeTable ParseAreaCodes(const QByteArray &file)
{
    QList<QByteArray> lines = file.split('\n');
    AreaCodeTable rows;
    if (lines.isEmpty())
        return rows;
    auto cells = [](QByteArray line) {
        if (line.endsWith('\r'))
            line.chop(1);
        return line.split('\t');
    };
    const QList<QByteArray> names = cells(lines.takeFirst());
    for (const QByteArray &line : std::as_const(lines)) {
        if (line.isEmpty() || line == "\r")
            continue;
        const QList<QByteArray> values = cells(line);
        AreaCodeRow row;
        row.step = int(rows.size()) + 1;
        for (qsizetype i = 0; i < names.size() && i < values.size(); ++i) {
            const QByteArray name = names[i].trimmed().toUpper();
            const QString value = cp949::decode(values[i]);
            if (name == "PART")
                row.part = cp949::cutText(value, 20);
            else if (name == "COMMON")
                row.common = cp949::cutText(value, 3);
            else if (name == "CLOTH")
                row.cloth = cp949::cutText(value, 3);
        }
        rows.append(row);
    }
    return rows;
}

bool LoadAreaCodes(const QString &path, AreaCodeTable &rows)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    rows = ParseAreaCodes(f.readAll());
    return true;
}

namespace {

// Whether pattern[p..] matches text from position t on (the rest of the
// text may follow the match).
bool matchHere(const QString &pattern, qsizetype p, const QString &text, qsizetype t)
{
    for (; p < pattern.size(); ++p) {
        const QChar c = pattern[p];
        if (c == QLatin1Char('*')) {
            for (qsizetype k = t; k <= text.size(); ++k)
                if (matchHere(pattern, p + 1, text, k))
                    return true;
            return false;
        }
        if (t >= text.size())
            return false;
        if (c == QLatin1Char('#')) {
            if (text[t] < QLatin1Char('0') || text[t] > QLatin1Char('9'))
                return false;
        } else if (c != QLatin1Char('?') && c != text[t]) {
            return false;
        }
        t += text[t].isHighSurrogate() && t + 1 < text.size() ? 2 : 1;
    }
    return true;
}

} // namespace

bool WildcardFound(const QString &pattern, const QString &text)
{
    for (qsizetype start = 0; start <= text.size(); ++start)
        if (matchHere(pattern, 0, text, start))
            return true;
    return false;
}

QString FindAreaCode(const AreaCodeTable &rows, const QString &address)
{
    const QString text = address.trimmed();
    for (const AreaCodeRow &row : rows)
        if (!row.part.isEmpty() && WildcardFound(row.part, text))
            return row.common;
    return {};
}

} // namespace gw
