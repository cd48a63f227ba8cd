/*
 * Prints staff cards by giving the report driver a callback that fills a loaded template from the
 * table's current record. Run loads the template lines, wraps the table's cursor as the report
 * source and exposes the local report through m_report. printRecord then turns the record into
 * marker and value pairs and puts the filled lines on the page.
 */
#include "staff/gwn_prt1.h"

#include "core/cp949.h"
#include "core/paths.h"
#include "core/text_routines.h"
#include "data/table_framework.h"
#include "printing/cursor_source.h"
#include "printing/db_report2.h"
#include "printing/default_templates.h"
#include "printing/prt_on.h"
#include "staff/gwn_prt3.h"


namespace gw {

namespace {

// Codes 1, 2 and 3 have their own wording; anything else, an empty field included, reads as
// excluded. The code must arrive trimmed, since "1 " would fall through to the last case.
QString dmWords(const QString &target)
{
    if (target == QLatin1String("1"))
        return QStringLiteral("지 사");
    if (target == QLatin1String("2"))
        return QStringLiteral("자 택");
    if (target == QLatin1String("3"))
        return QStringLiteral("지 사 + 자 택");
    return QStringLiteral("제 외");
}

} // namespace

printing::TemplateFields TGWNprt1::cardFields() const
{
    gwdb::Cursor &c = Table->cursor();
    auto stored = [&](const char *f) { return cp949::decode(c.paddedText(f)); };
    printing::TemplateFields pairs;
    auto add = [&](const char *field, const QString &value) {
        pairs.append(printing::templateField(QLatin1Char('.') + QLatin1String(field), value));
    };
    for (const char *f : {"GWM01", "GWM02", "GWM03", "GWM04"})
        add(f, stored(f));
    // The search looks this key up padded on the left to ten places, so the leading blanks are
    // dropped here to make the number start at its marker.
    add("GWM05", stored("GWM05").trimmed());
    for (const char *f : {"GWM06", "GWM07", "GWM08", "GWM09"})
        add(f, stored(f));
    for (const char *f : {"GWM10", "GWM15", "GWM41", "GWM43"})
        add(f, cp949::decode(c.memo(f)));
    for (const char *f : {"GWM12", "GWM18", "GWM19", "GWM20", "GWM21", "GWM22", "GWM23", "GWM24", "GWM25",
                          "GWM26", "GWM27", "GWM28", "GWM31", "GWM32", "GWM33", "GWM34", "GWM35"})
        add(f, stored(f));
    add("GWM39", dmWords(stored("GWM39").trimmed()));
    // Separators are stripped before the test, so a date field holding no more than its
    // punctuation prints as nothing, while a real date keeps its stored form.
    for (const char *f : {"GWM50", "GWM51", "GWM52"}) {
        const QString d = stored(f);
        add(f, IsBlankDate(KeepDigits(d)) ? QString() : d);
    }
    return pairs;
}

void TGWNprt1::Run(const QString &title)
{
    if (!printing::LoadPrintTemplate(printing::templatePath(QStringLiteral("GWNprt#1.txt")), m_lines, 37))
        return;
    printing::CursorSource source(Table->cursor());
    printing::TxDBReport2 report;
    report.Title = title;
    report.ReportName = QStringLiteral("GWNprt#1");
    report.Table = &source;
    report.FreeTarget = false;
    report.OnPrintRecord = [this] { printRecord(); };
    // Points at a local object, so printRecord may use it during report.Run() and it is cleared
    // straight afterwards.
    m_report = &report;
    report.Run();
    m_report = nullptr;
}

void TGWNprt1::printRecord()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    const printing::TemplateFields pairs = cardFields();
    for (int i = 0; i < 26; ++i)
        prt.PrintAt(i + 1, 1, printing::fillTemplateLine(m_lines.value(i), pairs));
    const QString notes = cp949::decode(Table->cursor().memo("GWM88"));
    // Notes made up of blanks drop their heading too, and the closing lines then follow row 26
    // directly, because their rows are counted from CurrentRow.
    if (!notes.trimmed().isEmpty()) {
        prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(27));
        for (const QString &line : MemoLines(notes)) {
            // One printed line holds 76 bytes; the rest of a longer line is cut.
            const printing::TemplateFields memo = {
                printing::templateField(QStringLiteral(".MEMO"), cp949::cutText(line, 76))};
            prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(28), memo));
        }
    }
    prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(29));
    prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(30));
}

void RegisterStaffTemplates()
{
    // The names must match those the Run and Print methods load, including the capitals in the
    // third.
    RegisterDefaultTemplate(QStringLiteral("GWNprt#1.txt"), DefaultStaffCardTemplate);
    RegisterDefaultTemplate(QStringLiteral("GWNprt#2.txt"), DefaultStaffListTemplate);
    RegisterDefaultTemplate(QStringLiteral("GWNPRT#3.txt"), DefaultAttendanceTemplate);
}

} // namespace gw
