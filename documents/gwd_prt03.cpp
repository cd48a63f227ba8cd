#include "documents/gwd_prt02.h"

#include "documents/doc_sheet.h"
#include "core/text_routines.h"

namespace gw {

namespace {

constexpr int kSlotsPerPage = 15;
constexpr int kMaxPages = 6;
// The first column past the form's right border: one blank after the
// widest field of the buyer's half (the address, 32 bytes from column 53).
constexpr int kFormEnd = 86;

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

DocPrintJob::Presets TGWDPrt03::presets() const
{
    return {QStringLiteral("GWDPRT#03"), 9, 8, 12};
}

void TGWDPrt03::printRecord(DocSheet &sheet)
{
    readLines(kSlotsPerPage * kMaxPages);
    const int pages = int((Slots.size() + kSlotsPerPage - 1) / kSlotsPerPage);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            sheet.newPage();
        sheet.moveTo(0);
        printCopy(sheet, 3, -0.5, page, pages);
        printCopy(sheet, 10, page == 1 ? -0.3 : -0.2, page, pages);
    }
}

void TGWDPrt03::printCopy(DocSheet &sheet, int baseMove, double rs, int page, int pages)
{
    int row = sheet.currentRow();
    // A text's box runs up to the next box on its line, which begins at
    // column next (kFormEnd: the form's border), one blank kept before it;
    // the amounts and digits fill boxes of their own widths.
    auto put = [&](int column, const QString &text, double rowExtra, int next = 0) {
        sheet.printAtOffset(row, column, text, rowExtra + rs, 0, next > 0 ? next - column - 1 : 0);
    };
    auto move = [&](int by) {
        row += by;
        sheet.moveTo(row);
    };

    move(baseMove);
    if (pages >= 2)
        put(74, QStringLiteral("%1 / %2").arg(page).arg(pages), 0, kFormEnd);
    move(2);
    put(4, datePart(1, 4), 0);
    put(12, datePart(6, 2), 0);
    if (!In.MonthOnly)
        put(19, datePart(9, 2), 0);
    move(2);
    put(18, Spread(In.SupplierRegNo), 0);
    put(58, Spread(buyer("GWD12")), 0);
    move(2);
    put(14, In.SupplierName, 0, 32);
    put(32, In.SupplierCeo, 0, 53);
    put(53, buyer("GWD03"), 0, 71);
    put(71, buyer("GWD04"), 0, kFormEnd);
    if (SealWanted(sheet)) {
        const int width = DisplayWidth(In.SupplierCeo);
        sheet.printStamp(row - 1, 32 + width - width / 4, -50, 0);
    }
    const bool supplierTwo = !blank(In.SupplierAddress2);
    const bool buyerTwo = !blank(buyer("GWD06"));
    if (supplierTwo || buyerTwo) {
        move(1);
        put(14, In.SupplierAddress1, 0.5, 53);
        if (!supplierTwo || buyerTwo)
            put(53, buyer("GWD05"), 0.5, kFormEnd);
        move(1);
        if (supplierTwo)
            put(14, In.SupplierAddress2, 0.5, 53);
        put(53, buyer(buyerTwo ? "GWD06" : "GWD05"), 0.5, kFormEnd);
    } else {
        move(2);
        put(14, In.SupplierAddress1, 0, 53);
        put(53, buyer("GWD05"), 0, kFormEnd);
    }
    if (blank(In.SupplierBusiness2) && blank(In.SupplierItem2) && blank(buyer("GWD08")) && blank(buyer("GWD10"))) {
        move(2);
        put(14, In.SupplierBusiness1, 0, 28);
        put(28, In.SupplierItem1, 0, 53);
        put(53, buyer("GWD07"), 0, 67);
        put(67, buyer("GWD09"), 0, kFormEnd);
    } else {
        move(1);
        put(14, In.SupplierBusiness1, 0.5, 28);
        put(28, In.SupplierItem1, 0.5, 53);
        put(53, buyer("GWD07"), 0.5, 67);
        put(67, buyer("GWD09"), 0.5, kFormEnd);
        move(1);
        put(14, In.SupplierBusiness2, 0.5, 28);
        put(28, In.SupplierItem2, 0.5, 53);
        put(53, buyer("GWD08"), 0.5, 67);
        put(67, buyer("GWD10"), 0.5, kFormEnd);
    }
    move(2);
    const int firstSlot = (page - 1) * kSlotsPerPage;
    for (int i = 1; i <= kSlotsPerPage; ++i) {
        move(1);
        const int index = firstSlot + i - 1;
        if (index >= Slots.size() || blank(Slots.at(index).item))
            continue;
        const DocLineSlot &s = Slots.at(index);
        const double extra = 0.48 * i + 0.3;
        const QString text = In.LineDates ? QStringLiteral("%1.%2 %3 %4").arg(s.month, s.day, s.item.trimmed(), s.spec.trimmed())
                                          : s.item;
        put(4, text, extra, In.LineDates ? 38 : 26);
        if (!In.LineDates)
            put(26, s.spec, extra, 38);
        // Each amount's box ends where the form's amounts end and starts
        // one blank after its left neighbour's end, so the widest amounts
        // the lines hold (made narrower) never run together.
        sheet.printAmount(row, 38, 42, s.quantity, extra + rs, 0);
        sheet.printAmount(row, 44, 53, s.price, extra + rs, 0);
        sheet.printAmount(row, 55, 71, s.supply, extra + rs, 0);
        sheet.printAmount(row, 73, 82, s.vat, extra + rs, 0);
    }
    move(9);
    sheet.printAmount(row, 10, 23, SupplyTotal, -0.2 + rs, 0);
    sheet.printAmount(row, 29, 42, VatTotal, -0.2 + rs, 0);
    sheet.printAmount(row, 50, 63, GrandTotal(), -0.2 + rs, 0);
    move(1);
    put(4, In.FootText, 0.4, kFormEnd);
    // Back to the totals row, where the second copy's base move starts.
    move(-1);
}

} // namespace gw
