#pragma once
// Date texts: the system keeps dates as "YYYY.MM.DD" (months as "YYYY.MM").
// These routines read such texts into date values and back, give weekday
// syllables and month ends, and convert between the solar and lunar calendars.
// Positions are fixed (year 1-4, month 6-7, day 9-10) as the "9999.99.99"
// edit mask lays them out. Plain functions, no state.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <stdexcept>

namespace datetext {

// Raised by DigitsToInt for a text that is no number.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// 0 for a blank date text; otherwise the first character (a sign, blank or
// digit) followed by the digits among the rest, read as an integer. Throws
// ConversionError when that is no integer (a text starting with a letter).
int DigitsToInt(const QString &text);

// True when no character is above a blank, or the text is the empty
// "9999.99.99" mask "    .  .  ".
bool IsBlankDateText(const QString &text);

// The date of a "YYYY.MM.DD" text at 00:00; the current date and time for a
// text that gives no valid date (blank, 30 February, letters).
QDateTime ParseDateText(const QString &text);
QDateTime DateTextToDate(const QString &text);

// A "YYYY.MM.DD" or "YYYY.MM" text as typed, made whole where typing left
// it short: a month or day of one digit ("1 ", " 1") gets its leading zero
// ("01"). The year is left as it stands (a short one is refused, see
// DateTextProblem); so is any text not laid out with the dots.
QString CompleteDateText(const QString &text);

// Why a "YYYY.MM.DD" or "YYYY.MM" text, as a date edit holds it, is no date
// to store; empty when it is one. A date is whole or blank: a year of four
// digits, a month and (a "YYYY.MM.DD" text) a day. A part left blank or
// zero is not given; zeros pass where blanks do not, as old data keeps
// them (an anniversary "1990.00.00" of a known year only). A part not given
// before a given one is refused ("2026.  .12"), except the year of an
// anniversary (yearOptional: "    .05.12", or "0000.05.12" as old data
// keeps it); so is a part left blank after a given one ("2026.03.  ") and
// a year typed with fewer than four digits ("26  .12.31"). A month must be
// at most 12 and a day must exist in its month (29 February only in a leap
// year or when the year is not given). A lunar date's month has at most 30
// days. position, when given, receives the display position of the part at
// fault (0 year, 5 month, 8 day).
QString DateTextProblem(const QString &text, bool lunar = false, bool yearOptional = false,
                        int *position = nullptr);

// "YYYY.MM.DD".
QString DateToText(const QDate &date);

int YearOfDate(const QDate &date);
int MonthOfDate(const QDate &date);
int DayOfDate(const QDate &date);

// The weekday syllable: one of "일월화수목금토" (Sunday first).
QString GetWeekdayName(const QDate &date);

// The last day of the month of a "YYYY.MM" or "YYYY.MM.DD" text, two digits.
QString GetMonthEndDay(const QString &text);

// Converts a "YYYY.MM.DD" text between the calendars. Mode "N": the solar
// date to the lunar one, leap set when that is a leap month. Any other mode:
// the lunar date to the solar one, the leap month of that number when the
// year has one. A solar day past its month's end counts on (2024.02.30 is
// 1 March), as the calendar unit counts days. The result is "%4d.%.2d.%.2d";
// it is left empty (and false returned) when the text gives no date to
// convert (no year, a month outside 1-12, a day outside 1-31 or 1-30 lunar).
bool ConvertCalendarDate(const QString &text, bool &leap, const QString &mode, QString &result);

// The part of text starting at 1-based position start, length characters
// long (the rest when length is 0); empty when the text is shorter.
QString SafeCopy(const QString &text, int start, int length);

// Text cut to its first width characters, or filled on the left with fill
// (a blank when fill is the zero character) up to width.
QString PadDatePart(const QString &text, int width, QChar fill);
QString PadDatePartInt(int number, int width, QChar fill);

} // namespace datetext
