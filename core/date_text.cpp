/*
 * Reads, checks, completes and converts date texts by cutting them at fixed 1-based positions with
 * SafeCopy. On the reading path DigitsToInt throws for a part that is no number, and ParseDateText
 * and ConvertCalendarDate catch that. The checking path, CompleteDateText and DateTextProblem,
 * counts digits instead and does not throw. ParseDateText answers bad text with the current moment
 * and gives no sign of it, so a caller that must refuse bad input has to ask DateTextProblem
 * first.
 */
#include "core/date_text.h"

#include "core/calendar_unit.h"
#include "core/clock.h"

namespace datetext {

int DigitsToInt(const QString &text)
{
    if (IsBlankDateText(text))
        return 0;
    // The blank test above also catches an empty text, so at(0) exists. The first character is
    // kept unfiltered to let a sign through: "-12" gives -12 and "1a2" gives 12, while "a12" fails
    // in toInt and throws.
    QString number(text.at(0));
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
            number += text.at(i);
    bool ok = false;
    const int value = number.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConversionError("'" + text.toStdString() + "' is not a valid integer value");
    return value;
}

bool IsBlankDateText(const QString &text)
{
    // The dots of the empty mask lie above a blank, so the loop below would call it filled.
    if (text == QLatin1String("    .  .  "))
        return true;
    for (QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

QDateTime ParseDateText(const QString &text)
{
    try {
        const int year = DigitsToInt(SafeCopy(text, 1, 4));
        const int month = DigitsToInt(SafeCopy(text, 6, 2));
        const int day = DigitsToInt(SafeCopy(text, 9, 2));
        // A "YYYY.MM" text has no day part, which reads as 0, so it ends in the current moment
        // too.
        if (year != 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
            const QDate date(year, month, day);
            if (date.isValid())
                return QDateTime(date, QTime(0, 0));
        }
    } catch (const ConversionError &) {
        // falls through to the current moment, as for any other bad text
    }
    return gw::currentDateTime();
}

QDateTime DateTextToDate(const QString &text) { return ParseDateText(text); }

namespace {

// The number a part of a date text holds; 0 when it holds none (blank, or
// zeros as in an anniversary "1990.00.00" of a known year only).
int datePart(const QString &text, int start, int length)
{
    QString digits;
    for (QChar c : SafeCopy(text, start, length))
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    // Parts are at most four characters long here, so the number cannot overflow; no digits at all
    // gives 0.
    return digits.toInt();
}

// How many digits a part of a date text holds.
int digitsIn(const QString &text, int start, int length)
{
    int digits = 0;
    // Tells a blank part from zeros, which datePart reads alike as 0: "00" counts two digits, "  "
    // none.
    for (QChar c : SafeCopy(text, start, length))
        digits += c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return digits;
}

bool isDateLayout(const QString &text)
{
    // The size is tested first so that at(4) and at(7) stay inside the text.
    return (text.size() == 7 || text.size() == 10) && text.at(4) == QLatin1Char('.')
           && (text.size() == 7 || text.at(7) == QLatin1Char('.'));
}

} // namespace

QString CompleteDateText(const QString &text)
{
    if (!isDateLayout(text))
        return text;
    QString whole = text;
    // Visits the month at 5 and, in a ten-character text, the day at 8. Two characters replace
    // two, so the positions hold: "2026.3 . 1" becomes "2026.03.01".
    for (int start = 5; start < whole.size(); start += 3) {
        const QString part = whole.mid(start, 2);
        if (digitsIn(part, 1, 2) == 1 && part.trimmed().size() == 1)
            whole.replace(start, 2, QLatin1Char('0') + part.trimmed());
    }
    return whole;
}

QString DateTextProblem(const QString &text, bool lunar, bool yearOptional, int *position)
{
    const int year = datePart(text, 1, 4);
    const int month = datePart(text, 6, 2);
    const int day = datePart(text, 9, 2);
    // Digit counts decide what is blank, values what is zero. "1990.00.00" has two month digits
    // and passes; "1990.  .00" has none and is refused.
    const int yearDigits = digitsIn(text, 1, 4);
    const bool hasDay = text.size() > 7;
    QString why;
    // Stays 8 for the day-of-month checks at the end, which do not set it.
    int at = 8;
    int lastDay = 31;
    // The first matching branch gives the message. This one must stay ahead of the daysInMonth
    // call, which needs a month from 1 to 12.
    if (month > 12) {
        why = QStringLiteral("월은 1월부터 12월까지 있습니다.");
        at = 5;
    } else if (yearDigits > 0 && yearDigits < 4) {
        why = QStringLiteral("년도를 네 자리로 입력하십시오.");
        at = 0;
    } else if (yearDigits > 0 && digitsIn(text, 6, 2) == 0) {
        // A part left blank after a given one: the date is not whole.
        why = QStringLiteral("월을 입력하십시오.");
        at = 5;
    } else if (hasDay && digitsIn(text, 6, 2) > 0 && digitsIn(text, 9, 2) == 0) {
        why = QStringLiteral("일을 입력하십시오.");
        at = 8;
    } else if (year == 0 && !yearOptional && (month > 0 || day > 0)) {
        // A part left out before a given one: the date was typed out of place.
        why = QStringLiteral("년도를 입력하십시오.");
        at = 0;
    } else if (month == 0 && day > 0) {
        // Catches a zero month after a given year, as in "2026.00.12", and a missing month when
        // the year is optional.
        why = QStringLiteral("월을 입력하십시오.");
        at = 5;
    } else if (lunar) {
        lastDay = 30;
        if (day > lastDay)
            why = QStringLiteral("음력 %1월은 1일부터 30일까지 있습니다.").arg(month);
    } else {
        // A year not given leaves 29 February possible.
        if (month > 0)
            lastDay = QDate(year > 0 ? year : 2000, month, 1).daysInMonth();
        // "2026.02.29" meets a limit of 28 and is refused. "    .02.29" with yearOptional is
        // measured against 2000, a leap year, and passes.
        if (day > lastDay) {
            if (year > 0)
                why = QStringLiteral("%1년 %2월은 1일부터 %3일까지 있습니다.").arg(year).arg(month).arg(lastDay);
            else
                why = QStringLiteral("%1월은 1일부터 %2일까지 있습니다.").arg(month).arg(lastDay);
        }
    }
    // *position is left untouched when the date is accepted, so it means something only with a
    // non-empty result.
    if (why.isEmpty())
        return {};
    if (position)
        *position = at;
    QString shown = text;
    // Drops the blanks of unfilled mask places from the message only: "2026.03.  " is shown as
    // "2026.03.".
    while (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    return shown + QStringLiteral(" : 없는 날짜입니다.\r") + why + QStringLiteral(" 확인 요망");
}

QString DateToText(const QDate &date) { return date.toString(QStringLiteral("yyyy.MM.dd")); }

// An invalid QDate formats as an empty text, so these three return 0 for it.
int YearOfDate(const QDate &date) { return DigitsToInt(date.toString(QStringLiteral("yyyy"))); }
int MonthOfDate(const QDate &date) { return DigitsToInt(date.toString(QStringLiteral("M"))); }
int DayOfDate(const QDate &date) { return DigitsToInt(date.toString(QStringLiteral("d"))); }

QString GetWeekdayName(const QDate &date)
{
    static const QString names = QStringLiteral("일월화수목금토");
    return names.at(date.dayOfWeek() % 7); // Qt: Monday 1 .. Sunday 7
}

QString GetMonthEndDay(const QString &text)
{
    // The day is added because ParseDateText needs one. A text that still gives no date yields the
    // end of the current month.
    const QString full = text.size() == 7 ? text + QStringLiteral(".01") : text;
    const QDate date = DateTextToDate(full).date();
    const int year = date.year();
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const QString days = leap ? QStringLiteral("312931303130313130313031")
                              : QStringLiteral("312831303130313130313031");
    // Two digits per month, so month m starts at 2m - 2: February reads offset 2 and gets "29" or
    // "28", December offset 22 and "31".
    return days.mid(2 * date.month() - 2, 2);
}

bool ConvertCalendarDate(const QString &text, bool &leap, const QString &mode, QString &result)
{
    // Cleared first so that each false return leaves it empty. leap is written only in mode "N",
    // after the range check.
    result.clear();
    int year = 0;
    int month = 0;
    int day = 0;
    try {
        year = DigitsToInt(SafeCopy(text, 1, 4));
        month = DigitsToInt(SafeCopy(text, 6, 2));
        day = DigitsToInt(SafeCopy(text, 9, 2));
    } catch (const ConversionError &) {
        return false;
    }
    std::int32_t outYear = 0;
    std::int16_t outMonth = 0;
    std::int16_t outDay = 0;
    if (mode == QLatin1String("N")) {
        // The day is not checked against its month: the calendar unit
        // counts on (2024.02.30 is 1 March), as for every solar day number.
        if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31)
            return false;
        // The range check above keeps month and day well within 16 bits.
        const CalLunarDate lunar = SolarToLunar(year, std::int16_t(month), std::int16_t(day));
        leap = lunar.leap;
        outYear = lunar.year;
        outMonth = lunar.month;
        outDay = lunar.day;
    } else {
        if (year == 0 || month < 1 || month > 12 || day < 1 || day > 30)
            return false;
        // A date within the ranges can still be refused here.
        if (!LunarToSolar(year, std::int16_t(month), std::int16_t(day), true, outYear, outMonth, outDay))
            return false;
    }
    // The year is filled with blanks to four places and month and day with zeros, so the parts
    // stay where SafeCopy expects them.
    result = QString::asprintf("%4d.%.2d.%.2d", int(outYear), int(outMonth), int(outDay));
    return true;
}

QString SafeCopy(const QString &text, int start, int length)
{
    if (start < 1 || text.size() < start)
        return {};
    // Length 0 means the whole rest, not an empty text, so a computed length must not reach 0 by
    // accident.
    return length == 0 ? text.mid(start - 1) : text.mid(start - 1, length);
}

QString PadDatePart(const QString &text, int width, QChar fill)
{
    // Too long a text loses its right end: 123 at width 2 gives "12", while 5 with fill '0' gives
    // "05".
    if (text.size() > width)
        return text.left(width);
    return text.rightJustified(width, fill.isNull() ? QLatin1Char(' ') : fill);
}

QString PadDatePartInt(int number, int width, QChar fill)
{
    return PadDatePart(QString::number(number), width, fill);
}

} // namespace datetext
