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

// The whole amount typed into a field: its ASCII digits in order (",", blanks
// and anything else dropped, "1,234" -> 1234), negative when the first
// character that is not a blank is '-'; 0 when there is no digit. At most
// 18 digits are read (more can fill no numeric field, so the width check
// that follows every read refuses them).
qint64 ReadAmount(const QString &text);

// Whether the value, written as a whole number with its sign, fits a
// numeric field `width` characters wide.
bool FitsWidth(qint64 value, int width);
// The largest whole number a field `width` characters wide holds.
qint64 LargestOfWidth(int width);
// Raises a UserError naming `caption` when the value does not fit `width`:
// "<caption> 값이 너무 큽니다 (최대 <width>자리). 확인 요망".
void CheckFitsWidth(qint64 value, int width, const QString &caption);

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
