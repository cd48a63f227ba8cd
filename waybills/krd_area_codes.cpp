/*
 * Turns the bytes of the courier's file into rows and looks up the code for an address. The first
 * line decides which cell belongs to which column, so columns may stand in any order. A lookup
 * walks the rows in turn and tests each pattern with the wildcard matcher until one is found.
 */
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
        // Blank lines are dropped before a number is given, so step counts the rows kept and not
        // the lines of the file.
        if (line.isEmpty() || line == "\r")
            continue;
        const QList<QByteArray> values = cells(line);
        AreaCodeRow row;
        row.step = int(rows.size()) + 1;
        // Stops at the shorter of the two lists: missing cells leave their fields empty and
        // surplus cells are ignored.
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
    // Reached only once the file is open, so a failed load leaves the caller's rows untouched.
    rows = ParseAreaCodes(f.readAll());
    return true;
}

namespace {

// One pattern character against one text character: '#' a digit, '?' any.
bool unitMatches(uint p, uint t)
{
    if (p == U'#')
        return t >= U'0' && t <= U'9';
    return p == U'?' || p == t;
}

} // namespace

bool WildcardFound(const QString &pattern, const QString &text)
{
    // Found anywhere in the text: the pattern between two stars, matched
    // whole. A star mismatch goes back only to the last star, one character
    // further on, so the work is at most pattern x text, however many stars.
    QList<uint> p{uint(U'*')};
    p += pattern.toUcs4();
    p.append(uint(U'*'));
    const QList<uint> t = text.toUcs4();
    qsizetype i = 0, j = 0, star = -1, mark = 0;
    while (j < t.size()) {
        if (i < p.size() && p[i] == U'*') {
            star = i++;
            mark = j;
        } else if (i < p.size() && unitMatches(p[i], t[j])) {
            ++i;
            ++j;
        } else if (star >= 0) {
            // With "강?구" in "강강남구" the first try fails at "남"; the star then takes in one
            // character and the second "강" starts the match.
            i = star + 1;
            j = ++mark;
        } else {
            return false;
        }
    }
    while (i < p.size() && p[i] == U'*')
        ++i;
    return i == p.size();
}

QString FindAreaCode(const AreaCodeTable &rows, const QString &address)
{
    const QString text = address.trimmed();
    // An empty pattern would become two stars and match every address, so such rows are skipped.
    for (const AreaCodeRow &row : rows)
        if (!row.part.isEmpty() && WildcardFound(row.part, text))
            return row.common;
    return {};
}

} // namespace gw
