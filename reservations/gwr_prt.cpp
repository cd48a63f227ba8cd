/*
 * Prints the reservations under a cursor by filling lines of a text template, and builds the
 * default templates themselves. Print() loads the template, points the report driver at the cursor
 * and hands it callbacks: head() prints the page heading, body() one record and foot() the closing
 * lines. The callbacks share the page number, the record count and the first-on-page flag, and
 * they reach the driver and source through pointers that are set just for the run. Template lines
 * are addressed by fixed index, so head(), body(), foot() and DefaultReservationTemplate() must
 * agree on the line order.
 */
#include "reservations/gwr_prt.h"

#include "core/clock.h"
#include "core/cp949.h"
#include "core/paths.h"
#include "core/text_routines.h"
#include "engine/cursor.h"
#include "printing/cursor_source.h"
#include "printing/db_report.h"
#include "printing/default_templates.h"
#include "printing/prt_on.h"


namespace gw {

namespace {

// A phone as printed: empty while only its area part was filled ("02-").
QString printedPhone(const QString &stored)
{
    // The test looks only at the end of the text, so "010-1234-" also prints as empty, while
    // "02-123-4567" is kept.
    const QString t = stored.trimmed();
    return t.endsWith(QLatin1Char('-')) ? QString() : t;
}

// Text left-justified to a width in CP949 bytes, one blank after.
QString cell(const QString &text, int width)
{
    // "시간" has 4 bytes, so at width 5 it gets 1 + 1 blanks and fills 6 bytes. A text wider than
    // the cell is not cut; it still gets one blank and pushes the rest of the line to the right.
    return text + QString(qMax(0, width - int(cp949::byteLength(text))) + 1, QLatin1Char(' '));
}

} // namespace

// The names must match those in RegisterReservationTemplates(), which supplies the default text
// for each.
QString GwrPrint::templateName() const
{
    if (m_twoLines)
        return ReservationData ? QStringLiteral("GWRPRT#A.txt") : QStringLiteral("GWRPRT#B.txt");
    return ReservationData ? QStringLiteral("GWRPRT#1.txt") : QStringLiteral("GWRPRT#2.txt");
}

// Reads the record on which Table stands, so Table must be set and positioned before the call.
printing::TemplateFields GwrPrint::bodyFields() const
{
    const gwdb::Cursor &c = *Table;
    auto text = [&c](const char *f) { return cp949::decode(c.paddedText(f)); };
    // The memo is flattened because it has to fit on a single printed line. Only the one-line
    // layout cuts it, to 34; in both default layouts .R10 closes its line, so its length moves no
    // other column.
    QString notes = MemoOneLine(cp949::decode(c.memo("GWR10")), QStringLiteral(","));
    if (!m_twoLines)
        notes = cp949::cutText(notes, 34);
    printing::TemplateFields pairs;
    auto add = [&pairs](const char *key, const QString &value) {
        pairs.append(printing::templateField(QString::fromLatin1(key), value));
    };
    add(".R01", text("GWR01"));
    add(".R02", text("GWR02"));
    add(".R03", text("GWR03"));
    add(".R04", text("GWR04"));
    add(".R10", notes);
    add(".R11", text("GWR11"));
    add(".R20", text("GWR20"));
    add(".R21", text("GWR21"));
    add(".R30", c.logical("GWR30") ? QStringLiteral("◈") : QString());
    add(".M12", printedPhone(text("GWM12")));
    add(".M27", printedPhone(text("GWM27")));
    add(".M34", printedPhone(text("GWM34")));
    // Only the two-line default templates have a place for .M14.
    if (m_twoLines)
        add(".M14", text("GWM14"));
    return pairs;
}

void GwrPrint::Print(const QString &title)
{
    m_title = title;
    // Zero-based index of the last line in the default layout: 10 lines for the one-line form, 14
    // for the two-line form.
    const int last = m_twoLines ? 13 : 9;
    if (!printing::LoadPrintTemplate(printing::templatePath(templateName()), m_lines, last))
        return;
    printing::CursorSource source(*Table);
    printing::TxDBReport report;
    report.Title = title;
    report.ReportName = templateName();
    report.FootLines = 8;
    // The one-line layout is 151 columns (landscape A4 at 15 characters per
    // inch), the two-line one 97 (portrait at 15).
    report.Landscape = !m_twoLines;
    report.CPI = 15;
    report.Table = &source;
    report.FreeTarget = FreeTarget;
    // The counters are reset when a run starts, not in Print(), so each start counts from page 1
    // and no records.
    report.OnStart = [this] {
        m_page = 1;
        m_rows = 0;
    };
    report.OnHead = [this] { head(); };
    report.OnBody = [this] { body(); };
    report.OnFoot = [this] { foot(); };
    // The callbacks use these pointers during Run(). Both targets are locals of this function, so
    // the pointers are cleared again right after it.
    m_report = &report;
    m_source = &source;
    report.Run();
    m_report = nullptr;
    m_source = nullptr;
}

void GwrPrint::head()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    const int width = int(m_lines.value(3).size());
    const printing::TemplateFields pairs = {
        printing::templateField(QStringLiteral(".TITLE"), CenterText(m_title, width)),
        printing::templateField(QStringLiteral(".DATE"), currentDateTime().toString(QStringLiteral("yyyy.MM.dd"))),
        printing::templateField(QStringLiteral(".PG"), QString::asprintf("%3d", m_page))};
    // Covers everything down to the rule under the column headings: indexes 0 to 5, or 0 to 6
    // where the headings take two lines. PrintAt() gets row i + 1, so index 0 goes to row 1.
    const int lines = m_twoLines ? 7 : 6;
    for (int i = 0; i < lines; ++i)
        prt.PrintAt(i + 1, 1, printing::fillTemplateLine(m_lines.value(i), pairs));
    ++m_page;
    m_firstOnPage = true;
}

void GwrPrint::body()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    ++m_rows;
    const printing::TemplateFields pairs = bodyFields();
    if (!m_twoLines) {
        prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(6), pairs));
        return;
    }
    if (!m_firstOnPage)
        prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(7));
    for (int i : {8, 9})
        prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(i), pairs));
    m_firstOnPage = false;
}

void GwrPrint::foot()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    const int end = m_twoLines ? 10 : 7; // first line of the end-of-data foot
    // The separator and the total belong to the end of the data only; a page that ends earlier
    // gets just the lines from end + 2 on. With 12 records the total reads "( 12 ) 건".
    if (m_source->eof()) {
        const printing::TemplateFields count = {
            printing::templateField(QStringLiteral(".CNT"), QStringLiteral("( %1 ) 건").arg(m_rows))};
        prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(end));
        prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(end + 1), count));
    }
    // Runs to the end of the loaded template, so extra lines added at the bottom of a template
    // file are printed on each page foot.
    for (int i = end + 2; i < m_lines.size(); ++i)
        prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(i));
}

QByteArray DefaultReservationTemplate(const QString &name)
{
    const QString upper = name.toUpper();
    // The tag in the name picks the layout, in upper or lower case. A name with none of the tags
    // gets the one-line layout with the reservation date first.
    const bool twoLines = upper.contains(QLatin1String("#A")) || upper.contains(QLatin1String("#B"));
    const bool reception = upper.contains(QLatin1String("#2")) || upper.contains(QLatin1String("#B"));
    const QString rule = QString(twoLines ? 96 : 150, QLatin1Char('='));
    const QString dash = QString(rule.size(), QLatin1Char('-'));
    // The two date pairs, reservation first or reception first.
    const QString dates = reception ? cell(QStringLiteral("접수일자"), 10) + cell(QStringLiteral("시간"), 5)
                                          + cell(QStringLiteral("예약일자"), 10) + cell(QStringLiteral("시간"), 5)
                                    : cell(QStringLiteral("예약일자"), 10) + cell(QStringLiteral("시간"), 5)
                                          + cell(QStringLiteral("접수일자"), 10) + cell(QStringLiteral("시간"), 5);
    // Keys repeat the order and widths of the headings above, which keeps each value under its
    // heading; change the two together.
    const QString dateKeys = reception ? cell(QStringLiteral(".R03"), 10) + cell(QStringLiteral(".R04"), 5)
                                             + cell(QStringLiteral(".R01"), 10) + cell(QStringLiteral(".R02"), 5)
                                       : cell(QStringLiteral(".R01"), 10) + cell(QStringLiteral(".R02"), 5)
                                             + cell(QStringLiteral(".R03"), 10) + cell(QStringLiteral(".R04"), 5);
    const QString people = cell(QStringLiteral("인원"), 4) + cell(QStringLiteral("처리"), 4)
                           + cell(QStringLiteral("고객성명"), 10);
    const QString peopleKeys = cell(QStringLiteral(".R11"), 4) + cell(QStringLiteral(".R30"), 4)
                               + cell(QStringLiteral(".R21"), 10);
    const QString phones = cell(QStringLiteral("핸드폰"), 14) + cell(QStringLiteral("자택전화"), 14)
                           + cell(QStringLiteral("회사전화"), 14);
    const QString phoneKeys = cell(QStringLiteral(".M12"), 14) + cell(QStringLiteral(".M34"), 14)
                              + cell(QStringLiteral(".M27"), 14);
    // With the 150 rule the gap is 118 blanks, so the date line takes 17 + 118 + 12 = 147 bytes
    // and stays within the 151 of the rule line.
    QStringList lines = {QStringLiteral(" .TITLE"), QString(),
                         QStringLiteral(" 출력일자 : .DATE") + QString(rule.size() - 32, QLatin1Char(' '))
                             + QStringLiteral("페이지 : .PG"),
                         QLatin1Char(' ') + rule};
    if (!twoLines) {
        lines << QLatin1Char(' ') + dates + people + phones + QStringLiteral("참고사항")
              << QLatin1Char(' ') + rule
              << QLatin1Char(' ') + dateKeys + peopleKeys + phoneKeys + QStringLiteral(".R10")
              << QLatin1Char(' ') + dash << QStringLiteral(" 합  계 : .CNT") << QLatin1Char(' ') + rule;
    } else {
        lines << QLatin1Char(' ') + dates + people + QStringLiteral("차량번호")
              << QLatin1Char(' ') + QString(31, QLatin1Char(' ')) + phones + QStringLiteral("참고사항")
              << QLatin1Char(' ') + rule << QLatin1Char(' ') + dash
              << QLatin1Char(' ') + dateKeys + peopleKeys + QStringLiteral(".M14")
              << QLatin1Char(' ') + QString(31, QLatin1Char(' ')) + phoneKeys + QStringLiteral(".R10")
              << QLatin1Char(' ') + dash << QStringLiteral(" 합  계 : .CNT") << QLatin1Char(' ') + rule << QString();
    }
    QString text;
    // Empty lines are written too, since dropping one would shift the indexes of all lines after
    // it.
    for (const QString &line : lines) {
        QString trimmed = line;
        while (trimmed.endsWith(QLatin1Char(' ')))
            trimmed.chop(1);
        text += trimmed + QStringLiteral("\r\n");
    }
    return cp949::encode(text);
}

void RegisterReservationTemplates()
{
    for (const char *name : {"GWRPRT#1.txt", "GWRPRT#2.txt", "GWRPRT#A.txt", "GWRPRT#B.txt"}) {
        const QString file = QString::fromLatin1(name);
        // The lambda holds its own copy of the name, because the loop variable is gone by the time
        // a later call builds the text.
        RegisterDefaultTemplate(file, [file] { return DefaultReservationTemplate(file); });
    }
}

} // namespace gw
