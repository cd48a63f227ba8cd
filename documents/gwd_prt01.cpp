/*
 * Prints document lines grouped by party through a TxDBReport whose events call back into this
 * class. start() resets the counters, head() and foot() frame the pages, and body() looks up the
 * party of the current line, prints it and adds to the sums. The grouping depends on the line
 * table being in LST01 order, because a subtotal is triggered by a change from m_previous. Texts
 * come from numbered template lines filled with named fields.
 */
#include "documents/gwd_prt01.h"

#include "documents/doc_sheet.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/table_framework.h"
#include "printing/cursor_source.h"
#include "printing/db_report.h"
#include "printing/print_template.h"
#include "printing/prt_on.h"

namespace gw {

namespace {

// Stands in m_previous until a line has been printed, which keeps a subtotal from appearing ahead
// of the first party. It must never equal a real party key.
const QString kFirstParty = QStringLiteral("xxxxxx");
const QString kWon = QStringLiteral("99,999,999,999");

QPair<QByteArray, QByteArray> field(const char *key, const QString &value)
{
    return printing::templateField(QLatin1String(key), value);
}

} // namespace

bool TGWDPrt01::LoadTemplate()
{
    return printing::LoadPrintTemplate(printing::templatePath(QStringLiteral("GWDPRT#1.txt")), m_lines, 12);
}

void TGWDPrt01::Print(const QString &title)
{
    // Without both tables or the template nothing is printed, and the caller gets no sign of it.
    if (!LineTable || !PartyTable || !LoadTemplate())
        return;
    printing::CursorSource source(LineTable->cursor());
    printing::TxDBReport report;
    report.Title = title;
    report.ReportName = QStringLiteral("GWDPRT#1");
    report.Table = &source;
    report.FootLines = 9;
    report.Landscape = true;
    // 140 columns: landscape A4 holds them at 15 characters per inch.
    report.CPI = 15;
    report.FreeTarget = false;
    report.OnStart = [this] { start(); };
    report.OnHead = [this, &report, title] {
        PrtOnSheet sheet(*report.Prt);
        head(sheet, title);
    };
    report.OnBody = [this, &report] {
        PrtOnSheet sheet(*report.Prt);
        body(sheet);
    };
    // The foot at each page break and at the end of the data, told apart
    // by the walk having reached its end.
    report.OnFoot = [this, &report, &source] {
        PrtOnSheet sheet(*report.Prt);
        foot(sheet, source.eof());
    };
    // The event lambdas hold references to the local report and source, so they are valid only
    // while this call runs.
    report.Run();
}

void TGWDPrt01::start()
{
    m_page = 1;
    m_seq = 0;
    m_previous = kFirstParty;
    m_separator = true;
    m_count = 0;
    m_sum17 = m_sum19 = m_tot17 = m_tot19 = 0;
}

void TGWDPrt01::put(DocSheet &sheet, int line, const QList<QPair<QByteArray, QByteArray>> &fields)
{
    sheet.printAt(sheet.currentRow() + 1, 1, printing::fillTemplateLine(m_lines.value(line - 1), fields));
}

void TGWDPrt01::head(DocSheet &sheet, const QString &title)
{
    // The title is centred over the width of the fourth template line.
    const int width = int(m_lines.value(3).size());
    const QList<QPair<QByteArray, QByteArray>> fields = {
        field(".TITLE", CenterText(title, width)),
        field(".DATE", currentDateTime().date().toString(QStringLiteral("yyyy.MM.dd"))),
        field(".PG", QStringLiteral("%1").arg(m_page, 3)),
    };
    for (int i = 1; i <= 5; ++i)
        sheet.printAt(i, 1, printing::fillTemplateLine(m_lines.value(i - 1), fields));
    ++m_page;
    m_separator = true;
}

// One list serves all subtotal, total and foot lines. The SUM fields and CNT restart with each
// party, while the TOT fields and SEQ run through the whole report.
QList<QPair<QByteArray, QByteArray>> TGWDPrt01::totalFields() const
{
    return {
        field(".SUM17", FormatAmount(kWon, m_sum17)), field(".SUM19", FormatAmount(kWon, m_sum19)),
        field(".SUM99", FormatAmount(kWon, m_sum17 + m_sum19)), field(".CNT", QStringLiteral("%1").arg(m_count, 4)),
        field(".TOT17", FormatAmount(kWon, m_tot17)), field(".TOT19", FormatAmount(kWon, m_tot19)),
        field(".TOT99", FormatAmount(kWon, m_tot17 + m_tot19)), field(".SEQ", QStringLiteral("%1").arg(m_seq, 4)),
    };
}

void TGWDPrt01::body(DocSheet &sheet)
{
    const gwdb::Cursor &line = LineTable->cursor();
    const QByteArray partyKey = line.paddedText("LST01");
    gwdb::Cursor &party = PartyTable->cursor();
    if (!party.seek(partyKey))
        return;   // a line without its party
    const QString name = cp949::decode(party.text("GWD03"));
    // The name filter works here, not on the cursor: a line that doesn't match is still walked,
    // but leaves counters, sums and m_previous untouched.
    if (NameFilter && !name.contains(PartyName))
        return;
    ++m_seq;
    const QString key = cp949::decode(partyKey);
    const bool same = key == m_previous;
    // For lines of parties A, A, B, the third one prints A's subtotal and clears the sums before
    // B's amounts are added. Moving this below the additions would count B's first line under A.
    if (!same && m_previous != kFirstParty) {
        put(sheet, 8, totalFields());
        put(sheet, 9, totalFields());
        m_count = 0;
        m_sum17 = m_sum19 = 0;
        m_separator = true;
    }
    const qint64 supply = line.integer("LST17");
    const qint64 vat = line.integer("LST19");
    // Registration, name and document number are left blank while the party stays the same, also
    // when its lines continue on a new page.
    const QList<QPair<QByteArray, QByteArray>> detail = {
        field(".GWD12", same ? QString() : cp949::decode(party.text("GWD12"))),
        field(".GWD03", same ? QString() : name),
        field(".LST02", same ? QString() : cp949::decode(line.paddedText("LST02"))),
        field(".LST10", QStringLiteral("%1.%2.%3").arg(cp949::decode(line.paddedText("LST10")),
                                                       cp949::decode(line.paddedText("LST11")),
                                                       cp949::decode(line.paddedText("LST12")))),
        field(".LST17", FormatAmount(kWon, supply)),
        field(".LST19", FormatAmount(kWon, vat)),
        field(".LST99", FormatAmount(kWon, supply + vat)),
        field(".LST13", cp949::decode(line.paddedText("LST13"))),
        field(".LST14", cp949::decode(line.paddedText("LST14"))),
        field(".LST15", FormatAmount(QStringLiteral("99,999,999"), line.integer("LST15"))),
        field(".LST16", FormatAmount(QStringLiteral("9,999,999"), line.integer("LST16"))),
    };
    if (m_separator)
        put(sheet, 6, detail);
    put(sheet, 7, detail);
    ++m_count;
    m_sum17 += supply;
    m_sum19 += vat;
    m_tot17 += supply;
    m_tot19 += vat;
    // Set only after printing, so the next line is compared with the last printed party.
    m_previous = key;
    m_separator = false;
}

void TGWDPrt01::foot(DocSheet &sheet, bool atEnd)
{
    if (atEnd) {
        // The last party has no following line to trigger its subtotal, so it is printed here,
        // unless no line was printed at all.
        if (FinalSubtotal && m_previous != kFirstParty) {
            put(sheet, 8, totalFields());
            put(sheet, 9, totalFields());
        }
        put(sheet, 10, totalFields());
        put(sheet, 11, totalFields());
    }
    put(sheet, 12, totalFields());
    put(sheet, 13, totalFields());
}

} // namespace gw
