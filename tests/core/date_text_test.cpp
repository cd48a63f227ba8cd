#include "core/date_text.h"

#include "core/clock.h"

#include <gtest/gtest.h>

using namespace datetext;

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

const QDateTime kNow(QDate(2025, 6, 7), QTime(13, 45, 10));

// Bad texts give the current moment: the test's clock.
bool isNow(const QDateTime &value) { return value == kNow; }

struct FixedClock {
    FixedClock() { gw::setClock([] { return kNow; }); }
    ~FixedClock() { gw::setClock({}); }
};

TEST(DateText, DigitsToInt)
{
    struct Case {
        const char *text;
        int expected;
    } cases[] = {
        {"2024", 2024}, {"01", 1}, {"3.", 3}, {"5", 5}, {" 7", 7},
        {"-1,500", -1500}, {"1a2b3", 123}, {"", 0}, {"    .  .  ", 0}, {"  ", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DigitsToInt(u(c.text)), c.expected) << c.text;
    EXPECT_THROW(DigitsToInt(u("a12")), ConversionError);
    EXPECT_THROW(DigitsToInt(u("-")), ConversionError);
    EXPECT_THROW(DigitsToInt(u("99999999999")), ConversionError);
}

TEST(DateText, ParsesFixedPositions)
{
    FixedClock clock;
    EXPECT_EQ(ParseDateText(u("2024.01.05")), QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
    // Month from characters 6-7 ("3."), day from 9-10 ("5").
    EXPECT_EQ(ParseDateText(u("2024.3.15")), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(DateTextToDate(u("1999.12.31")).date(), QDate(1999, 12, 31));

    for (const char *bad : {"2024.02.30", "    .  .  ", "", "0000.01.01", "2024.13.01", "2024.01.32",
                            "ABCD.01.01", "2024.00.10"})
        EXPECT_TRUE(isNow(ParseDateText(u(bad)))) << bad;
}

TEST(DateText, FormatsAndParts)
{
    const QDate d(2024, 3, 9);
    EXPECT_EQ(DateToText(d), u("2024.03.09"));
    EXPECT_EQ(YearOfDate(d), 2024);
    EXPECT_EQ(MonthOfDate(d), 3);
    EXPECT_EQ(DayOfDate(d), 9);
    EXPECT_EQ(GetWeekdayName(QDate(2024, 3, 10)), u("일")); // a Sunday
    EXPECT_EQ(GetWeekdayName(QDate(2024, 3, 11)), u("월"));
    EXPECT_EQ(GetWeekdayName(QDate(2024, 3, 16)), u("토"));
}

TEST(DateText, MonthEndDay)
{
    struct Case {
        const char *text;
        const char *expected;
    } cases[] = {
        {"2024.02", "29"}, {"2000.02", "29"}, {"2023.02", "28"}, {"2100.02", "28"},
        {"2024.04.15", "30"}, {"2024.12", "31"}, {"2024.01", "31"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetMonthEndDay(u(c.text)), u(c.expected)) << c.text;
}

TEST(DateText, ConvertsBetweenCalendars)
{
    bool leap = true;
    QString result;
    EXPECT_TRUE(ConvertCalendarDate(u("2024.02.10"), leap, u("N"), result));
    EXPECT_EQ(result, u("2024.01.01"));
    EXPECT_FALSE(leap);
    EXPECT_TRUE(ConvertCalendarDate(u("2023.03.22"), leap, u("N"), result));
    EXPECT_EQ(result, u("2023.02.01"));
    EXPECT_TRUE(leap);
    // A day past its month's end counts on into the next month.
    EXPECT_TRUE(ConvertCalendarDate(u("2024.02.30"), leap, u("N"), result));
    EXPECT_EQ(result, u("2024.01.21")); // solar 2024.03.01
    EXPECT_TRUE(ConvertCalendarDate(u("2024.04.31"), leap, u("N"), result));
    EXPECT_EQ(result, u("2024.03.23")); // solar 2024.05.01

    // Lunar to solar asks for the leap month when the year has one.
    EXPECT_TRUE(ConvertCalendarDate(u("2024.01.01"), leap, u("Y"), result));
    EXPECT_EQ(result, u("2024.02.10"));
    EXPECT_TRUE(ConvertCalendarDate(u("2023.02.01"), leap, u("Y"), result));
    EXPECT_EQ(result, u("2023.03.22"));

    // No date to convert: nothing made up.
    EXPECT_FALSE(ConvertCalendarDate(u("    .  .  "), leap, u("N"), result));
    EXPECT_EQ(result, QString());
    EXPECT_FALSE(ConvertCalendarDate(u("2023.00.10"), leap, u("N"), result));
    EXPECT_FALSE(ConvertCalendarDate(u("2023.02.32"), leap, u("N"), result));
    EXPECT_FALSE(ConvertCalendarDate(u("abcd.01.01"), leap, u("Y"), result));
    EXPECT_FALSE(ConvertCalendarDate(u("2023.13.01"), leap, u("Y"), result));
}

// A date is whole or blank: a part left blank after a given one, a part
// not given before a given one (save an anniversary's year) and a year of
// fewer than four digits are refused; zeros pass as old data keeps them. A
// given month and day must name a day, February 29 only in a leap year or
// a year not given, lunar months at most 30 days.
TEST(DateText, AProblemOnlyForADayTheCalendarHasNot)
{
    const struct {
        const char *text;
        bool lunar, anniversary;
        int refusedAt; // -1: passes; else the display position of the part at fault
    } cases[] = {
        {"2024.02.29", false, false, -1}, {"2100.02.29", false, false, 8}, {"2024.02.  ", false, false, 8},
        {"    .  .  ", false, false, -1},  {"1990.00.00", false, false, -1}, {"2024.06.31", false, false, 8},
        {"2024.05", false, false, -1},     {"2024.13", false, false, 5},     {"2023.02.30", true, false, -1},
        {"2023.02.31", true, false, 8},    {"2023.13.01", true, false, 5},   {"2024.  ", false, false, 5},
        // a part left out before a given one
        {"2026.  .12", false, false, 5},   {"2026.00.12", false, true, 5},   {"    .12.31", false, false, 0},
        {"0000.02.29", false, false, 0},   {"    .12", false, false, 0},     {"    .  .12", false, true, 5},
        // an anniversary may leave its year out, blank or zero as old data keeps it
        {"    .02.29", false, true, -1},   {"0000.02.29", false, true, -1},  {"    .02.30", false, true, 8},
        {"0000.00.00", false, true, -1},   {"    .02.30", true, true, -1},
        // a year of fewer than four digits, a part left blank after a given one
        {"26  .12.31", false, false, 0},   {"90  .05.12", false, true, 0},   {" 202.12.1 ", false, true, 0},
        {"   5.12.  ", false, true, 0},    {"2026.  .  ", false, false, 5},  {"    .05.  ", false, true, 8},
    };
    for (const auto &c : cases) {
        int at = -1;
        const QString problem = DateTextProblem(u(c.text), c.lunar, c.anniversary, &at);
        EXPECT_EQ(problem.isEmpty() ? -1 : at, c.refusedAt)
            << c.text << (c.lunar ? " lunar" : "") << (c.anniversary ? " anniversary" : "");
    }
    EXPECT_EQ(DateTextProblem(u("2026.  .12")), u("2026.  .12 : 없는 날짜입니다.\r월을 입력하십시오. 확인 요망"));
    EXPECT_EQ(DateTextProblem(u("    .12.31")), u("    .12.31 : 없는 날짜입니다.\r년도를 입력하십시오. 확인 요망"));
    EXPECT_EQ(DateTextProblem(u("26  .12.31")), u("26  .12.31 : 없는 날짜입니다.\r년도를 네 자리로 입력하십시오. 확인 요망"));
}

// A month or day typed with one digit gets its leading zero; the year and
// texts not laid out as dates stay as they are.
TEST(DateText, CompletesAOneDigitMonthOrDay)
{
    const struct {
        const char *typed, *whole;
    } cases[] = {
        {"2026.1 .5 ", "2026.01.05"}, {"2026.12.5 ", "2026.12.05"}, {"2026. 1. 5", "2026.01.05"},
        {"    .5 .12", "    .05.12"}, {"26  .12.31", "26  .12.31"}, {"2026.1 ", "2026.01"},
        {"2026.  .  ", "2026.  .  "}, {"    .  .  ", "    .  .  "}, {"20261", "20261"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompleteDateText(u(c.typed)), u(c.whole)) << c.typed;
}

TEST(DateText, CopyAndPadding)
{
    EXPECT_EQ(SafeCopy(u("2024.01.05"), 6, 2), u("01"));
    EXPECT_EQ(SafeCopy(u("2024.01.05"), 9, 0), u("05"));
    EXPECT_EQ(SafeCopy(u("2024"), 6, 2), QString());
    EXPECT_EQ(SafeCopy(u("2024.1"), 6, 2), u("1"));
    EXPECT_EQ(PadDatePart(u("3"), 2, QLatin1Char('0')), u("03"));
    EXPECT_EQ(PadDatePart(u("3"), 2, QChar()), u(" 3"));
    EXPECT_EQ(PadDatePart(u("12345"), 4, QLatin1Char('0')), u("1234"));
    EXPECT_EQ(PadDatePartInt(7, 4, QLatin1Char('0')), u("0007"));
}

} // namespace
