/*
 * Converts between typed text, integers and the fixed-width strings shown in fields. Reading keeps
 * the characters it wants and gives 0 when no number results; the width check is a separate step,
 * and CheckFitsWidth throws. FormatByMask picks one of two mask walkers, one filling from the
 * right for numbers, the other from the left for digit groups. IncrementCode reads through
 * StrToIntSafe, so that function's 32-bit range shapes how long digit runs are handled.
 */
#include "core/number_routines.h"

#include "core/clock.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/text_routines.h"

namespace gw {

namespace {

// ASCII digits only, unlike QChar::isDigit, which also accepts the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// n with ',' between groups of three digits; a leading '-' when negative.
QString groupThousands(qint64 n)
{
    const bool negative = n < 0;
    // Negating as unsigned keeps the smallest qint64 well defined, since it has no positive
    // counterpart.
    QString digits = QString::number(negative ? -static_cast<quint64>(n) : static_cast<quint64>(n));
    // Going from the right leaves later positions unshifted: 1234567 gets commas at 4, then at 1.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace

qint64 ReadAmount(const QString &text)
{
    qint64 value = 0;
    int digits = 0;
    for (const QChar ch : text) {
        // Leading zeros count toward the 18 as well; eighteen nines still fit a qint64, so value
        // cannot overflow.
        if (ch >= u'0' && ch <= u'9' && digits < 18) {
            value = value * 10 + (ch.unicode() - u'0');
            ++digits;
        }
    }
    return text.trimmed().startsWith(u'-') ? -value : value;
}

bool FitsWidth(qint64 value, int width)
{
    return QString::number(value).size() <= width;
}

qint64 LargestOfWidth(int width)
{
    qint64 largest = 0;
    for (int i = 0; i < qMin(width, 18); ++i)
        largest = largest * 10 + 9;
    return largest;
}

void CheckFitsWidth(qint64 value, int width, const QString &caption)
{
    if (!FitsWidth(value, width))
        throw UserError(QStringLiteral("%1 값이 너무 큽니다 (최대 %2자리). 확인 요망").arg(caption.trimmed()).arg(width));
}

int StrToIntSafe(const QString &text)
{
    QString kept;
    for (QChar c : text) {
        // Signs, exponents and points are kept so that toInt rejects them in the wrong place:
        // "12-34" gives 0, not 1234.
        if (isDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('E') ||
            c == QLatin1Char('e') || c == QLatin1Char('.'))
            kept += c;
    }
    if (kept.isEmpty())
        return 0;
    bool ok = false;
    const int value = kept.toInt(&ok, 10);
    return ok ? value : 0;
}

QString FormatByMask(const QString &value, const QString &mask)
{
    if (mask.contains(QLatin1String(",999")))
        return FormatNumberMask(value, mask);
    return FormatDigitMask(value, mask);
}

QString FormatNumberMask(const QString &value, const QString &mask)
{
    const QString digits = KeepDigits(value);
    const QString m = TrimText(mask);
    QString out;
    qsizetype i = m.size() - 1;
    qsizetype j = digits.size() - 1;
    // Stopping when the digits run out avoids a dangling separator: "123" in "9,999" gives "123",
    // and "1234" gives "1,234".
    while (i >= 0 && j >= 0) {
        const QChar c = m[i];
        if (c == QLatin1Char('9'))
            out.prepend(digits[j--]);
        else if (c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('.'))
            out.prepend(c);
        --i;
    }
    // The sign is looked up in the original value because digits no longer holds it, and is added
    // before padding so it touches the number.
    qsizetype k = 0;
    while (k < value.size() && value[k] == QLatin1Char(' '))
        ++k;
    if (k < value.size() && value[k] == QLatin1Char('-'))
        out.prepend(QLatin1Char('-'));
    return PadLeftWith(out, int(cp949::byteLength(m)), QLatin1Char(' '));
}

QString FormatDigitMask(const QString &value, const QString &mask)
{
    QString out;
    qsizetype i = 0, j = 0;
    // A short value ends the text early, without a trailing separator: "202401" in "9999.99.99"
    // gives "2024.01".
    while (i < mask.size() && j < value.size()) {
        const QChar c = mask[i++];
        if (c == QLatin1Char('9')) {
            out += value[j++];
        } else if (c == QLatin1Char('-') || c == QLatin1Char(':')) {
            out += c;
        } else if (c == QLatin1Char('.')) {
            out += c;
            if (value[j] == QLatin1Char('.'))
                ++j;
        }
    }
    return out;
}

QString FormatAmount(const QString &templateText, qint64 amount)
{
    const QString text = groupThousands(amount);
    return PadLeftWith(text, int(cp949::byteLength(templateText)), QLatin1Char(' '));
}

QString FormatPhoneNumber(const QString &digits)
{
    QString s = TrimRight(digits);
    if (s.size() < 4)
        return s;
    // The blank before "02" makes that prefix as wide as a three-digit one, so the hyphens line
    // up.
    if (s.startsWith(QLatin1String("02"))) {
        s.insert(2, QLatin1Char('-'));
        s.prepend(QLatin1Char(' '));
    } else if (s.startsWith(QLatin1Char('0'))) {
        s.insert(3, QLatin1Char('-'));
    } else if (s.size() < 9) {
        s.prepend(QLatin1String("   -"));
    } else {
        s.insert(3, QLatin1Char('-'));
    }
    // The length now includes the first hyphen and any padding: "010-1234567" (11) becomes
    // "010-123-4567", and "010-12345678" (12) becomes "010-1234-5678".
    if (s.size() == 11)
        s.insert(7, QLatin1Char('-'));
    else if (s.size() == 12 || s.size() == 13)
        s.insert(8, QLatin1Char('-'));
    return s;
}

QString IncrementCode(const QString &code, int step)
{
    const QString t = TrimText(code);
    if (t.isEmpty())
        return QStringLiteral("1");
    qsizetype start = t.size();
    while (start > 0 && isDigit(t[start - 1]))
        --start;
    const qsizetype n = t.size() - start;
    if (n == 0) {
        // Without trimmed blanks there is no room to grow, so the first character gives way: "ABC"
        // becomes "BC1", but "ABC " becomes "ABC1".
        if (code.size() == t.size())
            return t.mid(1) + QLatin1Char('1');
        return t + QLatin1Char('1');
    }
    const QString run = t.mid(start);
    QString head;
    QString counted = run;
    // Near the 32-bit limit the first two digits are set aside so the rest stays readable:
    // "3000000009" splits into "30" and "00000009", giving "3000000010".
    if (run.rightJustified(10, QLatin1Char('0')) > QLatin1String("2147483600")) {
        head = run.left(2);
        counted = run.mid(2);
    }
    const qint64 v = StrToIntSafe(counted);
    const QString next = QString::number(v + step);
    QString number;
    // Zeros restore the old width unless the number has outgrown it: "A99" becomes "A100".
    if (QString::number(v + 1).size() > n)
        number = head + next;
    else
        number = head + next.rightJustified(n - head.size(), QLatin1Char('0'));
    return t.left(start) + number;
}

QString MakeTimeStampId(const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    // 2024-11-05 09:07:03 gives "4B05090703"; two calls within the same second give the same
    // stamp.
    return QString::number(d.year() % 10) + QString::number(d.month(), 16).toUpper() +
           QStringLiteral("%1%2%3%4")
               .arg(d.day(), 2, 10, QLatin1Char('0'))
               .arg(t.hour(), 2, 10, QLatin1Char('0'))
               .arg(t.minute(), 2, 10, QLatin1Char('0'))
               .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QString MakeTimeStampId()
{
    return MakeTimeStampId(currentDateTime());
}

} // namespace gw
