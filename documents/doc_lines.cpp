#include "documents/doc_lines.h"

#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/table_framework.h"

namespace gw {

using gwdb::CompareOp;
using gwdb::Condition;

QString PadDocumentKey(const QString &text)
{
    return PadLeftWith(text.trimmed(), 10, QLatin1Char(' '));
}

QString PadTwoDigits(const QString &text)
{
    return PadLeftWith(text.trimmed(), 2, QLatin1Char('0'));
}

qint64 SupplyAmount(qint64 price, qint64 quantity)
{
    return price * quantity;
}

qint64 VatAmount(qint64 supply, qint64 rate)
{
    return supply * rate / 100;
}

AmountBasis BasisOf(const LineAmounts &line)
{
    return {line.price, line.quantity, line.supply, line.rate};
}

void FollowInputs(LineAmounts &line, const AmountBasis &basis)
{
    if (line.price != basis.price || line.quantity != basis.quantity)
        line.supply = SupplyAmount(line.price, line.quantity);
    if (line.supply != basis.supply || line.rate != basis.rate)
        line.vat = VatAmount(line.supply, line.rate);
}

QString LineAmountProblem(const LineAmounts &a)
{
    // The figures and the widths of the fields they go into.
    struct Limit {
        qint64 value;
        int width;
        const char *name;
    };
    const Limit limits[] = {
        {a.price, 6, "단가"}, {a.quantity, 5, "수량"}, {a.supply, 9, "공급가액"}, {a.rate, 2, "세율"}, {a.vat, 10, "부가세액"},
    };
    for (const Limit &l : limits) {
        if (!FitsWidth(l.value, l.width))
            return QStringLiteral("[%1] 항목은 %2까지 입력할 수 있습니다. 확인요망")
                .arg(QString::fromUtf8(l.name), FormatAmount(QStringLiteral("9"), LargestOfWidth(l.width)).trimmed());
    }
    return {};
}

QString NextDocumentNo(DataTable &partyLines)
{
    gwdb::Cursor &c = partyLines.cursor();
    if (!c.last())
        return PadDocumentKey(QStringLiteral("1"));
    const QString last = cp949::decode(c.text("LST02")).trimmed();
    return PadDocumentKey(IncrementCode(last.isEmpty() ? QStringLiteral("0") : last));
}

bool HasDocumentNo(DataTable &lines, const QString &partyKey, const QString &number)
{
    gwdb::Cursor &c = lines.cursor();
    c.setOrder(QByteArrayLiteral("LST01"));
    return c.seek(cp949::encode(PadDocumentKey(partyKey) + PadDocumentKey(number)));
}

namespace {

struct KeyPart {
    const char *field;
    int width;
};
constexpr KeyPart kParts[] = {{"LST10", 4}, {"LST11", 2}, {"LST12", 2}};

// The date key compared with bound: `strict` is the test of the first
// part that differs (Greater or Less), `inclusive` adds equality over the
// bound's whole length.
Condition boundFrom(const QByteArray &bound, int part, CompareOp strict)
{
    if (part >= 3 || bound.isEmpty())
        return {};   // equal over the whole bound: included
    const KeyPart &p = kParts[part];
    const QByteArray piece = bound.left(p.width);
    const QByteArray rest = bound.mid(p.width);
    // Text comparisons run over the value's length, so a short piece
    // compares the field's beginning.
    const Condition less = Condition::compare(p.field, strict, piece);
    const Condition same = Condition::compare(p.field, CompareOp::Equal, piece);
    const Condition after = boundFrom(rest, part + 1, strict);
    return less || (after.isEmpty() ? same : (same && after));
}

QByteArray boundBytes(const QString &bound)
{
    QString digits = DeleteChar(bound, QLatin1Char('.'));
    // The one-byte bounds of "all" (0x01 and 0xFF) are raw bytes.
    if (digits.size() == 1 && (digits.at(0).unicode() == 0x01 || digits.at(0).unicode() == 0xFF))
        return QByteArray(1, char(digits.at(0).unicode()));
    return cp949::encode(digits);
}

} // namespace

Condition DateKeyBetween(const QString &from, const QString &to)
{
    return boundFrom(boundBytes(from), 0, CompareOp::Greater) && boundFrom(boundBytes(to), 0, CompareOp::Less);
}

Condition PartyLines(const QString &partyKey)
{
    return Condition::compare("LST01", CompareOp::Equal, cp949::encode(PadDocumentKey(partyKey)));
}

} // namespace gw
