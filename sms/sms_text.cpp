/*
 * Holds the text and number rules of the SMS dialog as functions without state, whose results
 * depend only on their arguments. ageText builds on keepDigits and koreanAge, and its result is
 * meant for personalise.
 */
#include "sms/sms_text.h"

#include "core/text_routines.h"

namespace sms {

QString keepDigits(const QString &text)
{
    return gw::KeepDigits(text);
}

NumberParts splitNumber(const QString &number)
{
    if (number.size() < 7)
        return {};
    // "01012345678" gives "010", "1234" and "5678"; with exactly seven characters the middle part
    // is empty.
    return {number.left(3), number.mid(3, number.size() - 7), number.right(4)};
}

int koreanAge(const QDate &birth, const QDate &today)
{
    if (!birth.isValid() || birth >= today)
        return 0;
    // Only the years count: someone born on 31 December is 2 on the next day.
    return today.year() - birth.year() + 1;
}

QString ageText(const std::optional<QString> &birthDate, const QDate &today)
{
    if (!birthDate || birthDate->trimmed().isEmpty())
        return {};
    const QString digits = keepDigits(*birthDate);
    // Fewer than eight digits, or eight that form no date, give an invalid QDate, which koreanAge
    // turns into 0.
    const QDate birth = digits.size() >= 8
        ? QDate::fromString(digits.left(8), QStringLiteral("yyyyMMdd")) : QDate();
    return QString::number(koreanAge(birth, today));
}

QString personalise(const QString &text, const QString &name, const QString &age)
{
    if (!text.contains(QLatin1String("[[")))
        return text;
    QString out = text;
    out.replace(QStringLiteral("[[성명]]"), name.trimmed());
    out.replace(QStringLiteral("[[나이]]"), age);
    return out;
}

std::optional<qint64> affordableCount(qint64 balance, qint64 unitPrice)
{
    if (unitPrice <= 0)
        return std::nullopt;
    qint64 quotient = balance / unitPrice;
    qint64 rest = balance % unitPrice;
    if (rest < 0) {          // floor division for a negative balance
        rest += unitPrice;
        --quotient;
    }
    // At a unit price of 100, a balance of 250 stays at 2 and 350 goes up to 4. For -250 the floor
    // step gives -3 with rest 50, and the odd -3 goes up to -2; the test is != 0 because -3 % 2 is
    // -1 in C++.
    if (2 * rest > unitPrice || (2 * rest == unitPrice && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

} // namespace sms
