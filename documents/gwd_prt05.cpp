/*
 * Fills a text template with the totals, party details and up to fifteen lines of one record, and
 * prints it row by row. printRecord collects the fields first, since a single list is applied to
 * every template row.
 */
#include "documents/gwd_prt02.h"

#include "documents/doc_sheet.h"
#include "core/number_routines.h"
#include "printing/print_template.h"

namespace gw {

namespace {

constexpr int kStatementLines = 109;
constexpr int kSlots = 15;

} // namespace

DocPrintJob::Presets TGWDPrt05::presets() const
{
    // 95 columns: 15 characters per inch hold them on portrait A4.
    return {QStringLiteral("GWDPRT#5"), 0, 10, 15};
}

bool TGWDPrt05::LoadTemplate()
{
    return loadTemplateLines(QStringLiteral("GWDPRT#5.txt"), kStatementLines);
}

void TGWDPrt05::printRecord(DocSheet &sheet)
{
    readLines(kSlots);
    printing::TemplateFields f;
    auto add = [&f](const QString &key, const QString &value) { f.append(printing::templateField(key, value)); };
    addPartyFields(f);
    const QString won = QStringLiteral("99,999,999,999");
    add(QStringLiteral(".PRI"), FormatAmount(won, SupplyTotal));
    add(QStringLiteral(".TAX"), FormatAmount(won, VatTotal));
    add(QStringLiteral(".TOT"), FormatAmount(won, GrandTotal()));
    for (int i = 0; i < kSlots; ++i) {
        const DocLineSlot s = Slots.value(i);
        // Slot 0 gets the suffix A and slot 14 the suffix O.
        const QString l = QString(QLatin1Char(char('A' + i)));
        QString text = QStringLiteral("%1 %2").arg(s.item, s.spec);
        // Decided before the date is added, because the dot and blank of an empty date would make
        // an empty line look filled.
        const bool shown = !text.trimmed().isEmpty();
        if (In.LineDates && shown)
            text = QStringLiteral("%1.%2 %3").arg(s.month, s.day, text);
        // Hides the amounts of a line that has neither item nor spec, whatever their values.
        auto amount = [&](const QString &format, qint64 value) { return shown ? FormatAmount(format, value) : QString(); };
        add(QStringLiteral(".L13") + l, shown ? text : QString());
        add(QStringLiteral(".L16") + l, amount(QStringLiteral("9,999,999"), s.quantity));
        add(QStringLiteral(".L15") + l, amount(QStringLiteral("99,999,999"), s.price));
        add(QStringLiteral(".L17") + l, amount(won, s.supply));
        add(QStringLiteral(".L19") + l, amount(QStringLiteral("9,999,999,999"), s.vat));
    }
    add(QStringLiteral(".RES"), In.ReceiptKind);
    add(QStringLiteral(".BOT"), In.FootText);
    // Sheet rows count from 1 and Lines from 0; a missing line comes out of value() as empty text.
    for (int i = 0; i < kStatementLines; ++i)
        sheet.printAt(i + 1, 1, printing::fillTemplateLine(Lines.value(i), f));
}

} // namespace gw
