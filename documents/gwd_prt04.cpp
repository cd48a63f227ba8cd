/*
 * Prints the tax invoice by filling a text template. printRecord reads the record's lines, turns
 * the totals and line values into key and value fields, and then prints each template row with
 * those keys filled in. The fields have to be complete before the first row is filled, because one
 * list serves the whole page.
 */
#include "documents/gwd_prt02.h"

#include "documents/doc_sheet.h"
#include "core/number_routines.h"
#include "printing/print_template.h"

namespace gw {

namespace {

constexpr int kTaxLines = 102;

} // namespace

DocPrintJob::Presets TGWDPrt04::presets() const
{
    // 95 columns: 15 characters per inch hold them on portrait A4.
    return {QStringLiteral("GWDPRT#4"), 0, 10, 15};
}

bool TGWDPrt04::LoadTemplate()
{
    return loadTemplateLines(QStringLiteral("GWDPRT#4.txt"), kTaxLines);
}

void TGWDPrt04::printRecord(DocSheet &sheet)
{
    readLines(4);
    printing::TemplateFields f;
    auto add = [&f](const QString &key, const QString &value) { f.append(printing::templateField(key, value)); };
    addPartyFields(f);
    const QString supply = PaddedDigits(SupplyTotal, 10);
    int blanks = 0;
    // With 1234567 the ten characters start with three blanks, so .SPC holds 3, right-aligned in
    // four characters.
    while (blanks < supply.size() && supply.at(blanks) == QLatin1Char(' '))
        ++blanks;
    add(QStringLiteral(".SPC"), QStringLiteral("%1").arg(blanks, 4));
    add(QStringLiteral(".AA"), supply.mid(0, 1));
    // The keys count down to the units: for 1234567, .A7 gets 1 and .A1 gets 7, while .AA, .A9 and
    // .A8 stay blank.
    for (int i = 1; i < 10; ++i)
        add(QStringLiteral(".A%1").arg(10 - i), supply.mid(i, 1));
    const QString vat = PaddedDigits(VatTotal, 9);
    for (int i = 0; i < 9; ++i)
        add(QStringLiteral(".B%1").arg(9 - i), vat.mid(i, 1));
    const char letters[] = "ABCD";
    for (int i = 0; i < 4; ++i) {
        // value() gives a default slot past the last line, so unused rows still get their fields.
        const DocLineSlot s = Slots.value(i);
        const QString l = QString(QLatin1Char(letters[i]));
        // Without a month the row shows no amounts, even if they are not zero.
        const bool numbers = !s.month.trimmed().isEmpty();
        auto amount = [&](const QString &format, qint64 value) {
            return numbers && !(In.BlankZero && value == 0) ? FormatAmount(format, value) : QString();
        };
        add(QStringLiteral(".L13") + l, s.item);
        add(QStringLiteral(".L14") + l, s.spec);
        add(QStringLiteral(".L16") + l, amount(QStringLiteral("9,999,999"), s.quantity));
        add(QStringLiteral(".L15") + l, amount(QStringLiteral("99,999,999"), s.price));
        add(QStringLiteral(".L17") + l, amount(QStringLiteral("99,999,999,999"), s.supply));
        add(QStringLiteral(".L19") + l, amount(QStringLiteral("9,999,999,999"), s.vat));
        add(QStringLiteral(".M%1").arg(i + 1), s.month);
        add(QStringLiteral(".D%1").arg(i + 1), s.day);
    }
    add(QStringLiteral(".TOT"), FormatAmount(QStringLiteral("99,999,999,999"), GrandTotal()));
    add(QStringLiteral(".RES"), In.ReceiptKind);
    add(QStringLiteral(".BOT"), In.FootText);
    for (int i = 0; i < kTaxLines; ++i)
        sheet.printAt(i + 1, 1, printing::fillTemplateLine(Lines.value(i), f));
}

} // namespace gw
