#pragma once
// Number, amount, mask and phone formatting, the next-code rule and the
// selection stamp. "." is the decimal and "," the thousands separator
// whatever the machine's locale.

#include <QDateTime>
#include <QString>

namespace gw {

// The integer the text holds after everything but '0'-'9', '+', '-', 'E',
// 'e' and '.' is dropped; 0 when nothing is left or the rest is not a whole
// 32-bit integer ("1,234" -> 1234, "1.5" -> 0, "1E3" -> 0).
int StrToIntSafe(const QString &text);

// FormatNumberMask when the mask holds ",999", else FormatDigitMask.
QString FormatByMask(const QString &value, const QString &mask);
// The value's digits laid right-aligned into a number mask ("9,999,999"),
// a leading '-' kept, left-padded with blanks to the trimmed mask's width.
QString FormatNumberMask(const QString &value, const QString &mask);
// The value laid into a digit mask ("9999.99.99", "999999-9999999").
QString FormatDigitMask(const QString &value, const QString &mask);
// The amount with thousands separators, right-aligned in the byte length of
// templateText (longer results are not cut).
QString FormatAmount(const QString &templateText, qint64 amount);
// The display form of a phone number's digits ("0212345678" -> " 02-1234-5678").
QString FormatPhoneNumber(const QString &digits);
// The code with its trailing number advanced by step ("A0009" -> "A0010").
QString IncrementCode(const QString &code, int step = 1);
// The 10-character selection stamp: last digit of the year, the month as
// one upper-case hexadecimal digit, day, hour, minute, second.
QString MakeTimeStampId(const QDateTime &at);
// The same for now (gw::currentDateTime()).
QString MakeTimeStampId();

} // namespace gw
