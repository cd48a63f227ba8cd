/*
 * Picks an installed face for printing and shrinks fonts until their glyphs stay inside fixed
 * character cells. A font from printerFont goes to CellFonts::fitted, and the fitted result is
 * what hasGlyph and forCharacter expect. Sizes are only ever reduced, by measuring on the device
 * given to CellFonts. Results are kept in hashes for the life of the object, so repeated
 * characters cost one lookup.
 */
#include "printing/cell_font.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>

namespace printing {

namespace {

// Hinting may round a size's metrics up a little: fitted sizes keep a
// margin and are checked again.
constexpr double kFitMargin = 0.98;

// The font's own key covers face, size and style. The two measures are rounded to three decimals,
// so cells that differ by less than that can share an entry.
QString sizeKey(const QFont &font, double a, double b)
{
    return font.key() + QLatin1Char('|') + QString::number(a, 'f', 3) + QLatin1Char('|') + QString::number(b, 'f', 3);
}

// How much smaller the font must be to fit (1 when it fits).
double shrinkToFit(const QFont &font, QPaintDevice *device, double cellWidth, double pitch)
{
    // The tightest of three limits wins. With a cell 6 wide, a widest Latin letter of 8 gives 0.75
    // and a Hangul syllable of 15 against 12 gives 0.8, so the result is 0.75.
    const QFontMetricsF m(font, device);
    double latin = 0;
    for (const QChar c : QStringLiteral("MW@%#"))
        latin = std::max(latin, m.horizontalAdvance(c));
    const double hangul = m.horizontalAdvance(QChar(0xAC00)); // 가
    const double height = m.ascent() + m.descent();
    double scale = 1.0;
    if (latin > cellWidth)
        scale = std::min(scale, cellWidth / latin);
    if (hangul > 2 * cellWidth)
        scale = std::min(scale, 2 * cellWidth / hangul);
    if (height > pitch)
        scale = std::min(scale, pitch / height);
    return scale;
}

} // namespace

QString monospaceKoreanFace()
{
    return QStringLiteral("NanumGothicCoding");
}

QString printerFace(const QString &chosen)
{
    const QString name = chosen.trimmed();
    if (!name.isEmpty()) {
        for (const QString &family : QFontDatabase::families()) {
            if (family.compare(name, Qt::CaseInsensitive) == 0)
                return family;
        }
    }
    return monospaceKoreanFace();
}

QFont printerFont(const QString &chosen, double pointSize, bool bold)
{
    QFont font(printerFace(chosen));
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(pointSize > 0 ? pointSize : 8);
    font.setBold(bold);
    return font;
}

QFont CellFonts::fitted(const QFont &font, double cellWidth, double pitch)
{
    const QString key = sizeKey(font, cellWidth, pitch);
    if (const auto it = m_fitted.constFind(key); it != m_fitted.constEnd())
        return *it;
    QFont result = font;
    // A font set in pixels reports a point size of -1; like a cell without width or height, it
    // leaves the font as it came.
    if (cellWidth > 0 && pitch > 0 && font.pointSizeF() > 0) {
        // Widths do not shrink exactly in step with the point size, so each new size is measured
        // again. At 10 points a scale of 0.75 gives 7.35 with the margin. The count of tries
        // bounds the loop.
        for (int tries = 0; tries < 4; ++tries) {
            const double scale = shrinkToFit(result, m_device, cellWidth, pitch);
            if (scale >= 1.0)
                break;
            result.setPointSizeF(result.pointSizeF() * scale * kFitMargin);
        }
    }
    m_fitted.insert(key, result);
    return result;
}

bool CellFonts::hasGlyph(const QFont &fitted, const QString &ch)
{
    if (ch.isEmpty())
        return true;
    const QString key = fitted.key();
    // One raw font is kept per font key, so testing a long text does not build one for each
    // character.
    auto it = m_raw.find(key);
    if (it == m_raw.end())
        it = m_raw.insert(key, QRawFont::fromFont(fitted));
    return it->isValid() && it->supportsCharacter(ch.at(0));
}

QFont CellFonts::forCharacter(const QFont &fitted, const QString &ch, int cells, double cellWidth, double pitch)
{
    // Only the product of cell width and cell count enters the key, because the fitting below uses
    // nothing else of the two.
    const QString key = sizeKey(fitted, cellWidth * cells, pitch) + ch;
    if (const auto it = m_characters.constFind(key); it != m_characters.constEnd())
        return *it;
    QFont result = fitted;
    // The baseline comes from the fitted font and stays fixed while result shrinks, so a fallback
    // glyph lines up with its neighbours.
    const double baseAscent = QFontMetricsF(fitted, m_device).ascent();
    for (int tries = 0; tries < 4; ++tries) {
        // Laying the text out lets Qt choose the fallback face; the glyph runs then give the
        // measures of the faces really used.
        QTextLayout layout(ch, result, m_device);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        double advance = 0, ascent = 0, descent = 0;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            ascent = std::max(ascent, raw.ascent());
            descent = std::max(descent, raw.descent());
            for (const QPointF &a : raw.advancesForGlyphIndexes(run.glyphIndexes()))
                advance += a.x();
        }
        double scale = 1.0;
        if (advance > cells * cellWidth)
            scale = std::min(scale, cells * cellWidth / advance);
        if (ascent > baseAscent)
            scale = std::min(scale, baseAscent / ascent);
        // The room below the baseline is the pitch less the ascent: a pitch of 12 and an ascent of
        // 9 leave 3, so a descent of 4 scales by 0.75.
        if (descent > 0 && descent > pitch - baseAscent)
            scale = std::min(scale, std::max(0.0, pitch - baseAscent) / descent);
        if (scale >= 1.0 || result.pointSizeF() <= 0)
            break;
        // The floor of half a point keeps the size positive when no room is left below the
        // baseline and the scale is 0.
        result.setPointSizeF(std::max(0.5, result.pointSizeF() * scale * kFitMargin));
    }
    m_characters.insert(key, result);
    return result;
}

} // namespace printing
