/*
 * Prints the staff list through a report driver that calls back for the page head, the record body
 * and the page foot. Run loads the template, sets up the cursor source and keeps the local report
 * in m_report while the callbacks are running. The page number, the sequence number and the
 * first-on-page flag carry state between callbacks: the start callback resets the two counters,
 * and head sets the flag that body reads and clears.
 */
#include "staff/gwn_prt2.h"

#include "core/clock.h"
#include "core/cp949.h"
#include "core/text_routines.h"
#include "data/table_framework.h"
#include "printing/cursor_source.h"
#include "printing/db_report.h"
#include "printing/prt_on.h"

namespace gw {

namespace {

// Address 1 and 2 trimmed, joined by a blank, cut to 70 bytes.
QString address(const gwdb::Cursor &c, const char *first, const char *second)
{
    // The limit is in CP949 bytes, where a Hangul syllable takes two, so 70 bytes hold 35
    // syllables. Trimming comes before joining so that field padding does not use up that room.
    return cp949::cutText(cp949::decode(c.text(first)).trimmed() + QLatin1Char(' ')
                              + cp949::decode(c.text(second)).trimmed(),
                          70);
}

} // namespace

// Builds the pairs for one staff member. Unlike on the card, .GWM21 and .GWM31 do not stand for
// the stored fields of those names: they carry the joined branch and home addresses, which is why
// both are left out of the plain lists.
printing::TemplateFields TGWNprt2::bodyFields(int sequence) const
{
    const gwdb::Cursor &c = Table->cursor();
    printing::TemplateFields pairs;
    auto add = [&](const QString &key, const QString &value) { pairs.append(printing::templateField(key, value)); };
    auto same = [&](std::initializer_list<const char *> fields) {
        for (const char *f : fields)
            add(QLatin1Char('.') + QLatin1String(f), cp949::decode(c.paddedText(f)));
    };
    same({"GWM01", "GWM02", "GWM03", "GWM04", "GWM05", "GWM06", "GWM07", "GWM08", "GWM09", "GWM12", "GWM18",
          "GWM19", "GWM20"});
    add(QStringLiteral(".GWM21"), address(c, "GWM22", "GWM23"));
    same({"GWM22", "GWM23", "GWM24", "GWM25", "GWM26", "GWM27", "GWM28"});
    add(QStringLiteral(".GWM31"), address(c, "GWM32", "GWM33"));
    same({"GWM32", "GWM33", "GWM34", "GWM35", "GWM39"});
    for (const char *f : {"GWM10", "GWM15", "GWM41", "GWM43"})
        add(QLatin1Char('.') + QLatin1String(f), cp949::decode(c.memo(f)));
    for (const char *f : {"GWM50", "GWM51", "GWM52"}) {
        // The test sees digits alone, so a date without any is printed as empty and not as bare
        // separators.
        const QString d = cp949::decode(c.paddedText(f));
        add(QLatin1Char('.') + QLatin1String(f), IsBlankDate(KeepDigits(d)) ? QString() : d);
    }
    add(QStringLiteral(".SEQ"), QString::asprintf("%5d", sequence));
    return pairs;
}

void TGWNprt2::Run(const QString &title)
{
    m_title = title;
    if (!printing::LoadPrintTemplate(printing::templatePath(QStringLiteral("GWNprt#2.txt")), m_lines, 19))
        return;
    printing::CursorSource source(Table->cursor());
    // An empty std::function throws when called, so the source's begin and end callbacks are set
    // just when the caller supplied OnHold.
    if (OnHold) {
        source.onBeginReport = [this] { OnHold(true); };
        source.onEndReport = [this] { OnHold(false); };
    }
    printing::TxDBReport report;
    report.Title = title;
    report.ReportName = QStringLiteral("GWNprt#2");
    report.FootLines = 10;
    report.Table = &source;
    report.FreeTarget = false;
    // Numbering restarts whenever the driver starts the report, not when Run is entered.
    report.OnStart = [this] {
        m_page = 1;
        m_sequence = 0;
    };
    report.OnHead = [this] { head(); };
    report.OnBody = [this] { body(); };
    report.OnFoot = [this] { foot(); };
    m_report = &report;
    report.Run();
    m_report = nullptr;
}

void TGWNprt2::head()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    const printing::TemplateFields pairs = {
        printing::templateField(QStringLiteral(".TITLE"), m_title),
        printing::templateField(QStringLiteral(".DATE"), currentDateTime().toString(QStringLiteral("yyyy.MM.dd"))),
        printing::templateField(QStringLiteral(".PG"), QString::asprintf("%3d", m_page))};
    // The ten head lines take rows 1 to 10; body and foot continue from CurrentRow.
    for (int i = 0; i < 10; ++i)
        prt.PrintAt(i + 1, 1, printing::fillTemplateLine(m_lines.value(i), pairs));
    ++m_page;
    m_firstOnPage = true;
}

void TGWNprt2::body()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    ++m_sequence;
    const printing::TemplateFields pairs = bodyFields(m_sequence);
    // The separator stands between two records, so the first record after a page head goes without
    // it.
    if (!m_firstOnPage)
        prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(10));
    for (int i = 11; i < 16; ++i)
        prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(i), pairs));
    m_firstOnPage = false;
}

void TGWNprt2::foot()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    // The foot holds no markers and its two lines are printed as they stand. The template's last
    // line, index 18, is not printed.
    prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(16));
    prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(17));
}

} // namespace gw
