#pragma once
// Text rules of the SMS dialog: digits, number parts, placeholders, byte
// count, cost check.

#include <QDate>
#include <QString>

#include <optional>

namespace sms {

// Only the characters '0'-'9', in order.
QString keepDigits(const QString &text);

struct NumberParts {
    QString first, middle, last;
};
// Fewer than 7 characters: three empty parts; otherwise the first three
// characters, the middle, and the last four.
NumberParts splitNumber(const QString &number);

// Age in Korean reckoning: the current year minus the birth year plus 1;
// 0 when the birth date is not before today.
int koreanAge(const QDate &birth, const QDate &today);

// The text for "[[나이]]": empty when the source has no birth date or the
// record's birth date is blank; "0" when it cannot be read; else the age.
// Birth dates are read from their first eight digits (YYYYMMDD).
QString ageText(const std::optional<QString> &birthDate, const QDate &today);

// "[[성명]]" replaced by the trimmed name, then "[[나이]]" by ageText; a
// text without "[[" stays as it is.
QString personalise(const QString &text, const QString &name, const QString &age);

// Messages longer than this many CP949 bytes go as MMS.
inline constexpr int SmsMaxBytes = 90;

// Messages affordable with balance at unitPrice, to the nearest whole
// number, halves to the even neighbour; nullopt when the unit price is not
// a positive number (nothing can be worked out from it).
std::optional<qint64> affordableCount(qint64 balance, qint64 unitPrice);

} // namespace sms
