/*
 * Splits a print line at its font and column marks and rebuilds it as plain text. parseMarkup
 * alone decides what counts as mark-up. The flatten functions use its parts, but return lines
 * holding "PRT#F" unchanged.
 */
#include "printing/print_markup.h"

#include "core/number_routines.h"

namespace printing {

namespace {

int twoDigitNumber(const QByteArray &bytes)
{
    bool ok = false;
    const int value = bytes.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

std::optional<MarkupLine> parseMarkup(const QByteArray &line)
{
    const qsizetype p = line.indexOf("#F");
    if (p < 0)
        return std::nullopt;
    // The search skips the two size characters. "AB#F12CD#L10EF" gives "AB", size 12, "CD", column
    // 10 and "EF".
    const qsizetype q = line.indexOf("#L", p + 4);
    if (q < 0)
        return std::nullopt;
    MarkupLine m;
    m.part1 = line.left(p);
    m.fontSize = twoDigitNumber(line.mid(p + 2, 2));
    m.part2 = line.mid(p + 4, q - (p + 4));
    m.column = gw::StrToIntSafe(QString::fromLatin1(line.mid(q + 2, 2)));
    m.part3 = line.mid(q + 4);
    return m;
}

bool isMarkupLine(const QByteArray &line)
{
    return parseMarkup(line).has_value();
}

bool isEngineMarkup(const QByteArray &line)
{
    return !line.contains("PRT#F") && isMarkupLine(line);
}

QByteArray flattenForText(const QByteArray &line)
{
    const auto m = parseMarkup(line);
    if (!m || line.contains("PRT#F"))
        return line;
    return m->part1 + m->part2 + m->part3;
}

QByteArray flattenForPreview(const QByteArray &line)
{
    const auto m = parseMarkup(line);
    if (!m || line.contains("PRT#F"))
        return line;
    QByteArray joined = m->part1 + m->part2;
    // Pads on the left only: "ABCD" with column 10 gets six blanks in front, while longer text is
    // not cut.
    if (joined.size() < m->column)
        joined.prepend(QByteArray(m->column - joined.size(), ' '));
    return joined + "   " + m->part3;
}

} // namespace printing
