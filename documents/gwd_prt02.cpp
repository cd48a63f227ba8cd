#include "documents/gwd_prt02.h"

#include "documents/doc_sheet.h"
#include "core/number_routines.h"
#include "core/text_routines.h"

namespace gw {

namespace {

const QString kSupply = QStringLiteral("99,999,999,999");

// The amount boxes of a line row (first and last column): each ends where
// the form's amounts end and starts one blank after its left neighbour's
// end, so the widest amounts the lines hold (made narrower) never run
// together.
struct AmountBox {
    int first, last;
};
constexpr AmountBox kQuantityBox{40, 46}, kPriceBox{48, 56}, kSupplyBox{58, 69}, kVatBox{71, 80};

// The first column past the form's right border: one blank after the
// widest field of the buyer's half (the address, 32 bytes from column 51).
constexpr int kFormEnd = 84;

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QString PaddedDigits(qint64 value, int width)
{
    return PadLeftWith(QString::number(value), width, QLatin1Char(' '));
}

DocPrintJob::Presets TGWDPrt02::presets() const
{
    return {QStringLiteral("GWDPRT#2"), 0, 6, 12};
}

void TGWDPrt02::printRecord(DocSheet &sheet)
{
    readLines(4);
    const bool summary = In.SummaryLine && Slots.size() > 1;
    // First copy from the top of the page, second from the first's totals row.
    sheet.moveTo(0);
    printCopy(sheet, {3, 0.3, 0.0}, summary);
    printCopy(sheet, {9, 0.2, 0.4}, summary);
}

void TGWDPrt02::printCopy(DocSheet &sheet, const Copy &copy, bool summary)
{
    const double rs = copy.rowShift;
    const double cs = copy.colShift;
    int row = sheet.currentRow();
    // A text's box runs up to the next box on its line, which begins at
    // column next (kFormEnd: the form's border), one blank kept before it;
    // the amounts and digits fill boxes of their own widths.
    auto put = [&](int column, const QString &text, double rowExtra, double colExtra = 0, int next = 0) {
        sheet.printAtOffset(row, column, text, rowExtra + rs, colExtra + cs,
                            next > 0 ? next - column - colExtra - 1 : 0);
    };
    auto move = [&](int by) {
        row += by;
        sheet.moveTo(row);
    };

    move(copy.baseMove);
    put(68, In.DocumentNo, 0.2, 0, kFormEnd);
    move(2);
    sheet.setFont(12, true);
    put(18, Spread(In.SupplierRegNo), -0.2);
    put(54, Spread(buyer("GWD12")), -0.2);
    sheet.setFont(0, false);
    move(2);
    put(15, In.SupplierName, 0, 0, 35);
    put(35, In.SupplierCeo, 0, 0, 51);
    put(51, buyer("GWD03"), 0, 0, 74);
    put(74, buyer("GWD04"), 0, 0, kFormEnd);
    if (SealWanted(sheet)) {
        const int width = DisplayWidth(In.SupplierCeo);
        sheet.printStamp(row, 35 + width - width / 4, -30, 0);
    }
    move(2);
    auto addressPair = [&](int column, const QString &first, const QString &second, int next) {
        if (blank(second)) {
            put(column, first, 0, 0, next);
        } else {
            put(column, first, -0.5, 0, next);
            put(column, second, 0.3, 0, next);
        }
    };
    addressPair(15, In.SupplierAddress1, In.SupplierAddress2, 51);
    addressPair(51, buyer("GWD05"), buyer("GWD06"), kFormEnd);
    move(1);
    put(15, In.SupplierBusiness1, 0.5, 0.5, 31);
    put(31, In.SupplierItem1, 0.5, 0, 51);
    put(51, buyer("GWD07"), 0.5, 0, 67);
    put(67, buyer("GWD09"), 0.5, 0, kFormEnd);
    if (!blank(In.SupplierBusiness2) || !blank(In.SupplierItem2) || !blank(buyer("GWD08")) || !blank(buyer("GWD10"))) {
        move(1);
        put(15, In.SupplierBusiness2, 0.3, 0, 31);
        put(31, In.SupplierItem2, 0.3, 0, 51);
        put(51, buyer("GWD08"), 0.3, 0, 67);
        put(67, buyer("GWD10"), 0.3, 0, kFormEnd);
    }
    move(4);
    put(8, datePart(1, 4), 0.3, 0.7);
    put(13, datePart(6, 2), 0.3, 0.4);
    put(17, datePart(9, 2), 0.3, 0.4);
    const bool totalsShown = !(In.BlankZero && GrandTotal() == 0);
    if (totalsShown) {
        const QString supply = PaddedDigits(SupplyTotal, 10);
        int blanks = 0;
        while (blanks < supply.size() && supply.at(blanks) == QLatin1Char(' '))
            ++blanks;
        put(22, QString::number(blanks), 0.3);
        for (int i = 0; i < 10; ++i)
            put(25 + 2 * i, supply.mid(i, 1), 0.3);
        const QString vat = PaddedDigits(VatTotal, 9);
        for (int i = 0; i < 9; ++i)
            put(45 + 2 * i, vat.mid(i, 1), 0.3);
    }
    // The line rows start three rows down; the move alone sets the row.
    move(3);
    const DocLineSlot first = Slots.value(0);
    if (summary) {
        put(8, first.month, 0, 0.7);
        put(11, first.day, 0, 0.3);
        put(14, TrimRight(first.item) + QStringLiteral(" 외 ") + QString::number(Slots.size() - 1) + QStringLiteral("건"), 0,
            0, 56);
        sheet.printAmount(row, kSupplyBox.first, kSupplyBox.last, SupplyTotal, rs, cs);
        sheet.printAmount(row, kVatBox.first, kVatBox.last, VatTotal, rs, cs);
        move(6);
    } else {
        printLine(sheet, row, first, rs, cs);
        for (int i = 1; i < 4; ++i) {
            move(2);
            const DocLineSlot slot = Slots.value(i);
            if (!blank(slot.month))
                printLine(sheet, row, slot, rs, cs);
        }
    }
    move(3);
    if (totalsShown) {
        put(9, FormatAmount(kSupply, GrandTotal()).replace(QLatin1Char(' '), QLatin1Char('*')), 0.2);
        put(78, In.ReceiptKind, -0.3, 0, kFormEnd);
    }
    move(3);
    put(9, In.FootText, -0.5, 0, kFormEnd);
    // Back to the totals row, where the second copy's base move starts.
    move(-3);
}

void TGWDPrt02::printLine(DocSheet &sheet, int row, const DocLineSlot &slot, double rs, double cs)
{
    sheet.printAtOffset(row, 8, slot.month, rs, 0.7 + cs);
    sheet.printAtOffset(row, 11, slot.day, rs, 0.3 + cs);
    // The item name runs up to the 규격 (size) box and the size text up to
    // the quantity's, one blank kept before each, so neither prints over
    // its neighbour.
    const int specColumn = In.SpecInUnitColumn ? 35 : 28;
    sheet.printAtOffset(row, 14, slot.item, rs, cs, specColumn - 14 - 1);
    sheet.printAtOffset(row, specColumn, slot.spec, rs, cs, 40 - specColumn - 1);
    if (!(In.BlankZero && slot.quantity == 0)) {
        sheet.printAmount(row, kQuantityBox.first, kQuantityBox.last, slot.quantity, rs, cs);
        sheet.printAmount(row, kPriceBox.first, kPriceBox.last, slot.price, rs, cs);
    }
    sheet.printAmount(row, kSupplyBox.first, kSupplyBox.last, slot.supply, rs, cs);
    sheet.printAmount(row, kVatBox.first, kVatBox.last, slot.vat, rs, cs);
}

} // namespace gw
