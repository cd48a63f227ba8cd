/*
 * Turns a customer record into the texts of one label and paints a page of such labels. LabelFor
 * reads the record through the field names in AddressFields and shapes the lines by the paper's
 * options; DrawLabelPage then takes the finished texts and walks the grid cell by cell. Distances
 * start as millimetre settings in PaperData and become device dots through PageGeometry, while
 * line heights come from font metrics of the same device, so both can be added up.
 */
#include "printing/dm_labels.h"

#include "core/cp949.h"
#include "engine/cursor.h"
#include "printing/dm_font.h"

#include <QFontMetrics>
#include <QPainter>

namespace printing {

// The cut to seven characters comes before the trimming, so leading blanks use up places. "06236"
// gives "0 6 2 3 6", and an empty code stays empty.
QString SpacedPostalCode(const QString &code)
{
    const QString first = code.left(7).trimmed();
    QStringList chars;
    for (QChar c : first)
        chars << QString(c);
    return chars.join(QLatin1Char(' '));
}

LabelTexts LabelFor(const gwdb::Cursor &record, const AddressFields &f, bool office, const PaperData &paper)
{
    // An empty field name, or a field this table does not have, gives an empty text, so tables
    // that lack some address fields can still produce labels.
    const auto text = [&record](const QByteArray &field) {
        return field.isEmpty() || record.fieldIndex(field) < 0 ? QString() : cp949::decode(record.text(field));
    };
    QString company, department, position, name, postal;
    LabelTexts label;
    if (office) {
        label.line1 = text(f.office1);
        label.line2 = text(f.office2);
        company = text(f.company).trimmed();
        department = text(f.department).trimmed();
        position = text(f.position).trimmed();
        postal = text(f.officePostal);
        name = text(f.officeName);
    } else {
        label.line1 = text(f.home1);
        label.line2 = text(f.home2);
        postal = text(f.homePostal);
        name = text(f.homeName);
    }
    // The default title starts with a blank of its own, so it stands two blanks after the name.
    // With SEQOK on, name "Kim" and code "12" give "Kim ( 12 ) " followed by the title.
    const QString toIs = paper.value(QStringLiteral("TOIS"));
    const QString nameLine = paper.isYes(QStringLiteral("SEQOK"))
                                 ? name.trimmed() + QStringLiteral(" ( ") + text(f.code).trimmed()
                                       + QStringLiteral(" ) ") + toIs
                                 : name.trimmed() + QLatin1Char(' ') + toIs;
    // The outer trim removes the joining blank when one part is empty. Home labels leave company,
    // department and position empty, so their company line is blank and the name line starts with
    // the name.
    label.company = (company + QLatin1Char(' ') + department).trimmed();
    label.name = (position + QLatin1Char(' ') + nameLine).trimmed();
    label.postal = SpacedPostalCode(postal);
    return label;
}

namespace {

// Font of a line: "T1".."T4" or "F1".."F4".
QFont lineFont(const PaperData &paper, const char *line)
{
    // "T1" leads to FONTNAMET1 and FONTSIZET1, the key pattern built in PaperSettingKeys.
    const QString suffix = QLatin1String(line);
    return LabelFont(paper.value(QStringLiteral("FONTNAME") + suffix).trimmed(),
                     paper.number(QStringLiteral("FONTSIZE") + suffix));
}

} // namespace

// Row and column counts come bounded to at least 1 from PaperData, which the divisions below rely
// on.
void DrawLabelPage(QPainter &painter, const PaperData &paper, const PageGeometry &page,
                   const QList<LabelTexts> &labels, const QStringList &sender)
{
    const int rows = paper.rowCount();
    const int columns = paper.columnCount();
    // The top and left margins count from zero up, whereas a negative gap below is taken as it is
    // and moves the cells closer together.
    const int top = paper.number(QStringLiteral("TOPMARGIN")) > 0
                        ? page.vertical(paper.number(QStringLiteral("TOPMARGIN"))) : 0;
    const int left = paper.number(QStringLiteral("LEFTMARGIN")) > 0
                         ? page.horizontal(paper.number(QStringLiteral("LEFTMARGIN"))) : 0;
    const int rowGap = page.vertical(paper.number(QStringLiteral("ROWMARGIN")));
    // On side-by-side papers PCOLMARGIN separates the columns, which leaves COLMARGIN free to act
    // just as the shift of the receiver's block below.
    const int columnGap = page.horizontal(
        paper.number(paper.sideBySide() ? QStringLiteral("PCOLMARGIN") : QStringLiteral("COLMARGIN")));
    const int lineGap = page.vertical(paper.number(QStringLiteral("CROWMARGIN")));
    const int senderShift = page.horizontal(paper.number(QStringLiteral("COLMARGIN")));
    // ROWMARGIN has a second use here: the built-in direct papers have one row, so it serves as
    // the space between sender and receiver.
    const int blockGap = rowGap;
    const int nameIndent = page.horizontal(paper.number(QStringLiteral("NAMECOLMARGIN")));
    const int postalIndent = page.horizontal(paper.number(QStringLiteral("POSTCOLMARGIN")));
    const bool senderBlock = paper.direct() && paper.isYes(QStringLiteral("SENDOK"));
    const bool companyLine = paper.isYes(QStringLiteral("COMPOK"));

    QFont current;
    // Must run before put, which measures with the font remembered here. Metrics are taken for the
    // painter's device, so heights are in its dots and not in screen pixels.
    const auto use = [&](const char *line) {
        current = lineFont(paper, line);
        painter.setFont(current);
        return QFontMetrics(current, painter.device()).height();
    };
    // Each run between blanks is drawn on its own at its place in the line,
    // so the printed text keeps its blanks as gaps (a PDF's text layer
    // then reads word by word).
    const auto put = [&](int x, int y, const QString &text) {
        // y is the top of the line, but drawText wants the baseline, hence the ascent. In "ab cd"
        // the second run starts at index 3 and is drawn at x plus the width of "ab ".
        const QFontMetrics metrics(current, painter.device());
        qsizetype start = 0;
        while (start < text.size()) {
            while (start < text.size() && text.at(start) == QLatin1Char(' '))
                ++start;
            qsizetype end = start;
            while (end < text.size() && text.at(end) != QLatin1Char(' '))
                ++end;
            if (end > start)
                painter.drawText(x + metrics.horizontalAdvance(text.left(start)), y + metrics.ascent(),
                                 text.mid(start, end - start));
            start = end;
        }
    };
    const auto height = [&](const char *line) {
        return QFontMetrics(lineFont(paper, line), painter.device()).height();
    };

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Cells are numbered row by row: with 2 columns, row 1 column 0 takes label 2. Past
            // the end of the list value() returns an empty label, so a short last page leaves its
            // remaining cells blank.
            const LabelTexts label = labels.value(r * columns + c);
            // Multiplying before dividing keeps rounding from adding up: with 1000 dots and 6
            // rows, row 5 starts at 833, not at 5 x 166 = 830. The 64-bit product cannot overflow
            // on the way.
            int y = top + int(qint64(r) * rowGap + qint64(r) * page.heightDots / rows);
            int x = left + int(qint64(c) * columnGap + qint64(c) * page.widthDots / columns);
            if (senderBlock) {
                use("F1");
                put(x, y, sender.value(0));
                y += height("F1") + lineGap;
                use("F2");
                put(x, y, sender.value(1));
                y += height("F2") + lineGap;
                use("F3");
                put(x, y, sender.value(2));
                // The second F3 height leaves an empty line before the last sender line.
                y += height("F3") + lineGap + height("F3");
                use("F4");
                put(x, y, sender.value(3));
                y += height("F4") + lineGap + blockGap;
                x += senderShift;
            }
            int lineHeight = use("T1");
            put(x, y, label.line1);
            y += lineHeight + lineGap;
            lineHeight = use("T2");
            put(x, y, label.line2);
            // The indent is added again for the name, so with the company line the name stands two
            // indents in, without it one. A blank company text still takes up its line.
            if (companyLine) {
                y += lineHeight + lineGap;
                x += nameIndent;
                lineHeight = use("T3");
                put(x, y, label.company);
            }
            y += lineHeight + lineGap;
            x += nameIndent;
            use("T3");
            put(x, y, label.name);
            y += height("T3") + lineGap + height("T3");
            x += postalIndent;
            use("T4");
            put(x, y, label.postal);
        }
    }
}

} // namespace printing
