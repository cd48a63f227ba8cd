/*
 * Holds the calendar unit to worked examples and to rules that must stay true over many dates. The
 * tests climb from day and minute counts to pillars, solar terms and weekdays, and then to moons
 * and lunar dates. One sign rule runs through them: a difference is positive when its first date
 * is the later, and CalDateFromMinutes goes back in time for a positive count. Expected values are
 * written out or come from a leap rule restated here. Lunar conversions share a cache that
 * outlasts a single test, and one test clears it to compare fresh results.
 */
#include "core/calendar_unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

CalMoment moment(int y, int m, int d, int h = 0, int mi = 0)
{
    return CalMoment{y, std::int16_t(m), std::int16_t(d), std::int16_t(h), std::int16_t(mi)};
}

// The fixed-width form also serves as an expected value in the solar term test, so a change of
// format breaks more than failure messages.
std::string text(const CalMoment &m)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", m.year, m.month, m.day, m.hour,
                  m.minute);
    return buf;
}

// Reference year length by the leap rule (with the 4000-year exception).
int referenceYearLength(int y)
{
    // Holds for zero and negative years too: 0 is a multiple of 4000 and so has 365 days, while -4
    // divides by 4 but not by 100 and has 366.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || (y % 400 == 0 && y % 4000 != 0);
    return leap ? 366 : 365;
}

// ---------------------------------------------------------------------------
// Day and minute arithmetic
// ---------------------------------------------------------------------------

TEST(CalendarArithmetic, LeapYearsIncludeThe4000YearRule)
{
    struct Case { int year; int days; };
    const Case cases[] = {{2000, 366}, {1900, 365}, {2100, 365}, {4000, 365}, {2024, 366},
                          {2023, 365}, {1600, 366}, {8000, 365}, {0, 365}, {-4, 366}, {-1, 365}};
    for (const Case &c : cases)
        EXPECT_EQ(CalDayOfYear(c.year, 12, 31), c.days) << c.year;
    // 31 days of January and 29 of February, plus one.
    EXPECT_EQ(CalDayOfYear(2024, 3, 1), 61);
    EXPECT_EQ(CalDayOfYear(2023, 4, 31), CalDayOfYear(2023, 5, 1)); // day not checked
}

TEST(CalendarArithmetic, DaysBetweenMatchesYearByYearSumAcrossTheJumpTable)
{
    // The jump table of the year loop must equal the plain sum; check every
    // entry through a span that uses it, and spans that do not.
    const int fromYears[] = {-9000, -8000, -7000, -6000, -5000, -4000, -3000, -2000,
                             -1750, -1500, -1250, -1000, -750,  -500,  -250,  0,
                             250,   500,   750,   1000,  1250,  1500,  1750};
    for (int from : fromYears) {
        long long expected = 0;
        for (int y = from; y <= 1990; ++y)
            expected += referenceYearLength(y);
        // From 31 December of the year before to 1 January 1991 spans every
        // year from `from` through 1990, plus one day.
        const int y0 = from - 1;
        // For 1750 the years through 1990 sum to 88023, so from 31 December 1749 to 1 January 1991
        // it is 88024. Swapping the dates must change the sign and nothing else.
        EXPECT_EQ(CalDaysBetween(1991, 1, 1, y0, 12, 31), expected + 1) << from;
        EXPECT_EQ(CalDaysBetween(y0, 12, 31, 1991, 1, 1), -(expected + 1)) << from;
        // Later year 1992 or later uses the jump; compare with an unjumped path.
        EXPECT_EQ(CalDaysBetween(2000, 3, 1, y0, 6, 15),
                  CalDaysBetween(2000, 3, 1, 1991, 1, 1) + CalDaysBetween(1991, 1, 1, y0, 6, 15))
            << from;
    }
    // 4 February is day 35 of 1996, and 31 December 1995 is the day before day 1.
    EXPECT_EQ(CalDaysBetween(1996, 2, 4, 1995, 12, 31), 35);
    EXPECT_EQ(CalDaysBetween(2024, 2, 10, 2024, 2, 9), 1);
    // 100 years of 365 days plus 24 leap days, as 1900 has none; negative because the first date
    // is the earlier.
    EXPECT_EQ(CalDaysBetween(1900, 1, 1, 2000, 1, 1), -36524);
}

TEST(CalendarArithmetic, MinutesRoundTripThroughDateFromMinutes)
{
    const CalMoment base = moment(2024, 2, 29, 13, 45);
    EXPECT_EQ(CalDateFromMinutes(0, base), base);
    EXPECT_EQ(CalDateFromMinutes(-1440, base), moment(2024, 3, 1, 13, 45));
    EXPECT_EQ(CalDateFromMinutes(1440, base), moment(2024, 2, 28, 13, 45));
    // 13:45 is 825 minutes into the day, so 825 reaches midnight exactly and 826 falls into the
    // day before. Forward, 615 minutes are left until the next midnight.
    EXPECT_EQ(CalDateFromMinutes(825, base), moment(2024, 2, 29, 0, 0));
    EXPECT_EQ(CalDateFromMinutes(826, base), moment(2024, 2, 28, 23, 59));
    EXPECT_EQ(CalDateFromMinutes(-615, base), moment(2024, 3, 1, 0, 0));
    EXPECT_EQ(CalDateFromMinutes(616, moment(2024, 1, 1)), moment(2023, 12, 31, 13, 44));

    // Every offset lands on a moment that lies exactly that far from the base,
    // in both directions and across many years.
    const CalMoment bases[] = {LichunReference, AstroEpoch, moment(1900, 1, 1), moment(2050, 12, 31, 23, 59)};
    // The offsets sit on and beside the borders of an hour, a day and a tropical year of 525949
    // minutes; the last two reach over a century and over 40 years of 365 days.
    const long long offsets[] = {1, 59, 60, 1439, 525949, 525948, 525950, 3 * 525949 + 7,
                                 100LL * 525949 + 12345, 40LL * 365 * 1440 + 1};
    for (const CalMoment &b : bases) {
        for (long long n : offsets) {
            for (long long s : {n, -n}) {
                const CalMoment r = CalDateFromMinutes(s, b);
                EXPECT_EQ(CalMinutesBetween(b, r), s) << text(b) << " " << s;
                EXPECT_GE(r.month, 1); EXPECT_LE(r.month, 12);
                EXPECT_GE(r.hour, 0);  EXPECT_LE(r.hour, 23);
                EXPECT_GE(r.minute, 0); EXPECT_LE(r.minute, 59);
                EXPECT_LE(r.day, 31);
                EXPECT_LE(CalDayOfYear(r.year, r.month, r.day), referenceYearLength(r.year));
                // Day numbers must run on evenly within a month. This alone would accept 31 April,
                // since CalDayOfYear counts it as 1 May, hence the comparison with the next
                // month's first day below. December has no month 13 to compare with and rests on
                // the limit of 31.
                EXPECT_EQ(CalDayOfYear(r.year, r.month, r.day),
                          CalDayOfYear(r.year, r.month, 1) + r.day - 1);
                // The day is a real day of its month.
                if (r.month < 12)
                    EXPECT_LT(CalDayOfYear(r.year, r.month, r.day), CalDayOfYear(r.year, r.month + 1, 1));
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Pillars, solar terms, weekday, mansion
// ---------------------------------------------------------------------------

TEST(CalendarPillars, ReferenceMomentOf1996)
{
    // Pillars are indexes from 0 to 59 into GanzhiNames. 23:25 is still before the day pillar
    // changes at 23:30, so the day is that of 4 February.
    const CalPillars evening = GetGanzhi(moment(1996, 2, 4, 23, 25));
    EXPECT_EQ(evening.year, 12);
    EXPECT_STREQ(GanzhiNames[evening.year], "丙子");
    EXPECT_EQ(evening.month, 26);
    EXPECT_STREQ(GanzhiNames[evening.month], "庚寅");
    EXPECT_EQ(evening.day, 7);
    EXPECT_STREQ(GanzhiNames[evening.day], "辛未");

    EXPECT_EQ(GetGanzhi(LichunReference).year, 11);          // the reference minute itself
    // The year pillar changes in early February and not on 1 January.
    EXPECT_EQ(GetGanzhi(moment(1996, 2, 4, 22, 9)).year, 12); // one minute after
    EXPECT_EQ(GetWeekdayIndex(1996, 2, 4), 0);
    EXPECT_STREQ(WeekdayNames[GetWeekdayIndex(1996, 2, 4)], "일요일");
    EXPECT_EQ(GetMansionIndex(1996, 2, 4), 17);
    EXPECT_STREQ(MansionNames[17], "昴");
}

TEST(CalendarPillars, HourBranchesAndTheLateRatHour)
{
    // branch is the expected two-hour division, 0 to 11; nextDay marks times that already carry
    // the following day's pillar.
    struct Case { int hour; int minute; int branch; bool nextDay; };
    // Divisions change at half past the odd hours, so the cases stand on both sides of 1:30, 3:30
    // and 23:30. Branch 0 thus covers the end of one date and the start of the next.
    const Case cases[] = {{0, 0, 0, false},   {1, 29, 0, false},  {1, 30, 1, false},
                          {3, 29, 1, false},  {3, 30, 2, false},  {12, 0, 6, false},
                          {21, 30, 11, false}, {23, 29, 11, false}, {23, 30, 0, true},
                          {23, 59, 0, true}};
    const int dayPillar = GetGanzhi(moment(1996, 2, 4, 12, 0)).day; // 7
    for (const Case &c : cases) {
        const CalPillars p = GetGanzhi(moment(1996, 2, 4, c.hour, c.minute));
        const int day = c.nextDay ? 8 : dayPillar;
        EXPECT_EQ(p.day, day) << c.hour << ":" << c.minute;
        // A day uses 12 of the 60 hour pillars, so the pattern repeats after five days. Day 7
        // starts at (7 % 5) * 12 = 24, which makes noon 24 + 6 = 30; from 23:30 day 8 counts and
        // gives 36 + 0 = 36.
        EXPECT_EQ(p.hour, c.branch + ((day % 10) % 5) * 12) << c.hour << ":" << c.minute;
        EXPECT_EQ(p.hour % 12, c.branch);
    }
    // Day pillar 59 advances to 0 at 23:30: 1996-02-04 is 7, so 52 days later is 59.
    const CalMoment last = CalDateFromMinutes(-52 * 1440, moment(1996, 2, 4, 23, 0));
    EXPECT_EQ(GetGanzhi(last).day, 59);
    CalMoment late = last;
    // The calendar date stays the same; the day pillar alone moves on, and with day 0 the hour
    // pillar starts again at 0.
    late.minute = 30;
    EXPECT_EQ(GetGanzhi(late).day, 0);
    EXPECT_EQ(GetGanzhi(late).hour, 0);
}

TEST(CalendarPillars, SolarTermsOf2024)
{
    // The moment lies between the opening term and the next one. The middle term may still be
    // ahead of it, as here: 10 February comes before 19 February.
    const CalSolarTerms terms = GetSolarTerms(moment(2024, 2, 10));
    EXPECT_EQ(terms.opening.index, 0);
    EXPECT_EQ(text(terms.opening.moment), "2024-02-04 17:00");
    // 28 years of 525949 minutes are 14726572, which leads from 2024-02-04 17:00 back to
    // 1996-02-04 22:08.
    EXPECT_EQ(CalMinutesBetween(terms.opening.moment, LichunReference), 28 * TropicalYearMinutes);
    EXPECT_EQ(terms.middle.index, 1);
    EXPECT_EQ(text(terms.middle.moment), "2024-02-19 12:55");
    EXPECT_EQ(terms.next.index, 2);
    EXPECT_EQ(text(terms.next.moment), "2024-03-05 11:03");
    EXPECT_STREQ(SolarTermNames[terms.middle.index], "우수");

    // The opening minute itself already belongs to the new year here, whereas at LichunReference
    // the old year's pillar is still expected. Both borders are pinned to the minute.
    EXPECT_EQ(GetGanzhi(moment(2024, 2, 4, 17, 0)).year, 40);
    EXPECT_STREQ(GanzhiNames[40], "甲辰");
    EXPECT_EQ(GetGanzhi(moment(2024, 2, 4, 16, 59)).year, 39);
}

TEST(CalendarPillars, SolarTermsBracketTheMomentAllYearRound)
{
    // For a day in every solar month of a few years, the opening term is not
    // after the moment, the next one is after it, and the month pillar's
    // branch follows the solar month (寅 for the 입춘 month).
    for (int y : {1900, 1950, 1999, 2024, 2050}) {
        for (int m = 1; m <= 12; ++m) {
            const CalMoment at = moment(y, m, 20, 23, 25);
            const CalSolarTerms t = GetSolarTerms(at);
            // The opening term may fall on the moment itself, but the next term must lie strictly
            // after it, so a moment on a border belongs to one solar month.
            EXPECT_LE(CalMinutesBetween(t.opening.moment, at), 0) << text(at);
            EXPECT_GT(CalMinutesBetween(t.next.moment, at), 0) << text(at);
            EXPECT_EQ(t.middle.index, t.opening.index + 1);
            EXPECT_EQ(t.opening.index % 2, 0);
            // Opening index 0 gives branch 2, and index 22 gives 13 % 12 = 1, the last month
            // before the cycle starts again.
            EXPECT_EQ(GetGanzhi(at).month % 12, (t.opening.index / 2 + 2) % 12) << text(at);
            // After opening index 22 the next index has to be 24 and not 0: offset 24 is a whole
            // tropical year, while offset 0 would make the difference negative.
            EXPECT_EQ(CalMinutesBetween(t.next.moment, t.opening.moment),
                      SolarTermOffsets[t.next.index] - SolarTermOffsets[t.opening.index]);
        }
    }
}

TEST(CalendarPillars, NameTables)
{
    EXPECT_STREQ(GanzhiNames[0], "甲子");
    EXPECT_STREQ(GanzhiNames[12], "丙子");
    EXPECT_STREQ(GanzhiNames[7], "辛未");
    EXPECT_STREQ(GanzhiNames[59], "癸亥");
    // The ten stems and twelve branches advance together, so index 12 joins stem 2 with branch 0;
    // the pairs repeat after 60.
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(std::string(GanzhiNames[i]),
                  std::string(StemNames[i % 10]) + BranchNames[i % 12]) << i;
    // Entry 24 repeats the first term one year on, so that the last solar month has an end to look
    // up.
    EXPECT_STREQ(SolarTermNames[0], SolarTermNames[24]);
    EXPECT_EQ(SolarTermOffsets[24], TropicalYearMinutes);
    EXPECT_STREQ(MansionNames[2], "저");
    EXPECT_STREQ(MansionNames[27], "진");
}

TEST(CalendarPillars, WeekdaysAndMansionsCycle)
{
    // 1900 and 2050 lie on either side of the 1996 dates, so a wrong remainder for earlier days
    // would show here.
    EXPECT_EQ(GetWeekdayIndex(2024, 2, 10), 6);  // a Saturday
    EXPECT_EQ(GetWeekdayIndex(1900, 1, 1), 1);   // a Monday
    EXPECT_EQ(GetWeekdayIndex(2050, 12, 31), 6); // a Saturday
    EXPECT_EQ(GetMansionIndex(1996, 2, 5), 18);
    EXPECT_EQ(GetMansionIndex(1996, 2, 3), 16);
    EXPECT_EQ(GetMansionIndex(1996, 3, 3), 17); // 28 days on
    EXPECT_EQ(GetMansionIndex(1996, 1, 7), 17); // 28 days before
}

// ---------------------------------------------------------------------------
// Moons and lunar dates
// ---------------------------------------------------------------------------

TEST(CalendarMoons, ElongationModel)
{
    // The range includes 0 but not 360. The inputs are whole or half degrees, which are exact in
    // binary, so plain equality holds.
    EXPECT_EQ(NormalizeDegrees(360.0L), 0.0L);
    EXPECT_EQ(NormalizeDegrees(-30.0L), 330.0L);
    EXPECT_EQ(NormalizeDegrees(725.5L), 5.5L);
    EXPECT_EQ(NormalizeDegrees(-725.5L), 354.5L);
    // 40000 days are about 109 years, so the samples reach well past 1900 and 2050 on both sides.
    for (long double d = -40000.0L; d < 40000.0L; d += 777.7L) {
        const long double a = MoonSunElongation(d);
        EXPECT_GE(a, 0.0L);
        EXPECT_LT(a, 360.0L);
    }
}

TEST(CalendarMoons, NewAndFullMoonsAroundADate)
{
    // 20 February lies inside the month that runs from the new moon of 10 February to that of 10
    // March.
    const CalMoons m = FindLunarMonthMoons(2024, 2, 20);
    EXPECT_EQ(m.newMoon.month, 2);
    EXPECT_EQ(m.newMoon.day, 10);
    EXPECT_EQ(m.nextNewMoon.month, 3);
    EXPECT_EQ(m.nextNewMoon.day, 10);
    EXPECT_EQ(m.fullMoon.month, 2);
    EXPECT_EQ(m.fullMoon.day, 24);
    // A new-moon day belongs to the month that begins on it.
    const CalMoons same = FindLunarMonthMoons(2024, 2, 10);
    EXPECT_EQ(same.newMoon, m.newMoon);
    EXPECT_EQ(same.nextNewMoon, m.nextNewMoon);
    EXPECT_EQ(same.fullMoon, m.fullMoon);
}

// One pair of dates, checked in both directions: the solar date must give the lunar one, and the
// lunar one must lead back to the solar date.
struct LunarCase {
    int y, m, d;          // solar
    int ly, lm, ld;       // lunar
    bool leap;
    int large;            // 1 large, 0 small, -1 not checked
};

TEST(CalendarLunar, WorkedExamples)
{
    // Where a leap month occurs it follows the ordinary month of the same number. In 2023 month 2
    // starts on 20 February, leap month 2 on 22 March and month 3 on 20 April.
    const LunarCase cases[] = {
        {2024, 2, 10, 2024, 1, 1, false, 0},
        {2024, 2, 9, 2023, 12, 30, false, 1},
        {2023, 3, 22, 2023, 2, 1, true, -1},
        {2020, 5, 23, 2020, 4, 1, true, -1},
        {1900, 1, 31, 1900, 1, 1, false, -1},
        {2023, 2, 20, 2023, 2, 1, false, -1},
        {2023, 4, 20, 2023, 3, 1, false, -1},
        {2025, 7, 25, 2025, 6, 1, true, -1},
        {2025, 6, 25, 2025, 6, 1, false, -1},
        {2025, 8, 23, 2025, 7, 1, false, -1},
        {2025, 1, 29, 2025, 1, 1, false, -1},
        {1996, 2, 19, 1996, 1, 1, false, -1},
        // The model's own dates where the official tables differ: its new
        // moon of February 2017 falls just after midnight (2017-02-27 00:23),
        // so its second month begins a day later than the official one.
        {2017, 2, 26, 2017, 1, 30, false, 1},
        {2017, 2, 27, 2017, 2, 1, false, -1},
        // 2033: the model places the leap month after the 7th month.
        {2033, 8, 25, 2033, 7, 1, true, -1},
    };
    for (const LunarCase &c : cases) {
        const CalLunarDate l = SolarToLunar(c.y, c.m, c.d);
        const std::string at = std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d);
        EXPECT_EQ(l.year, c.ly) << at;
        EXPECT_EQ(l.month, c.lm) << at;
        EXPECT_EQ(l.day, c.ld) << at;
        EXPECT_EQ(l.leap, c.leap) << at;
        if (c.large >= 0)
            EXPECT_EQ(l.large, c.large == 1) << at;

        std::int32_t y = 0;
        std::int16_t m = 0, d = 0;
        // Stops the test on failure, because the outputs would then still hold their zeros.
        ASSERT_TRUE(LunarToSolar(c.ly, c.lm, c.ld, c.leap, y, m, d)) << at;
        EXPECT_EQ(y, c.y) << at;
        EXPECT_EQ(m, c.m) << at;
        EXPECT_EQ(d, c.d) << at;
    }
}

TEST(CalendarLunar, LeapFlagPicksTheLeapMonthOnlyWhereThereIsOne)
{
    std::int32_t y = 0;
    std::int16_t m = 0, d = 0;
    // The same lunar year, month and day name two solar dates in a year with that leap month; the
    // flag alone decides between them.
    ASSERT_TRUE(LunarToSolar(2023, 2, 1, false, y, m, d));
    EXPECT_EQ(moment(y, m, d), moment(2023, 2, 20));
    ASSERT_TRUE(LunarToSolar(2023, 2, 1, true, y, m, d));
    EXPECT_EQ(moment(y, m, d), moment(2023, 3, 22));
    // 2024 has no leap first month: the ordinary month.
    ASSERT_TRUE(LunarToSolar(2024, 1, 1, true, y, m, d));
    EXPECT_EQ(moment(y, m, d), moment(2024, 2, 10));
}

TEST(CalendarLunar, DayThirtyOfASmallMonthIsTheNextMonthsFirstDay)
{
    // Lunar 2024-01 is a small month (2024-02-10 .. 2024-03-09).
    ASSERT_FALSE(SolarToLunar(2024, 2, 10).large);
    std::int32_t y = 0;
    std::int16_t m = 0, d = 0;
    // Day 30 is counted on from the first day without a check of the month's length: 10 February
    // plus 29 days is 10 March.
    ASSERT_TRUE(LunarToSolar(2024, 1, 30, false, y, m, d));
    EXPECT_EQ(moment(y, m, d), moment(2024, 3, 10));
    EXPECT_EQ(SolarToLunar(2024, 3, 10).month, 2);
    EXPECT_EQ(SolarToLunar(2024, 3, 10).day, 1);
}

TEST(CalendarLunar, NoMatchingMonthLeavesOutputsUnwritten)
{
    // Values no conversion here would produce, so that any write to the outputs shows.
    std::int32_t y = 1234;
    std::int16_t m = 5, d = 6;
    EXPECT_FALSE(LunarToSolar(2024, 13, 1, false, y, m, d));
    EXPECT_FALSE(LunarToSolar(2024, 0, 1, false, y, m, d));
    EXPECT_EQ(y, 1234);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(d, 6);
}

TEST(CalendarLunar, CachedAndFreshResultsAgree)
{
    const CalLunarDate warm = SolarToLunar(2017, 5, 26);
    // Forces the next call to compute its result anew; the call after that can then take the
    // stored one, and all three must agree.
    ClearCalendarCache();
    const CalLunarDate cold = SolarToLunar(2017, 5, 26);
    EXPECT_EQ(warm, cold);
    EXPECT_EQ(SolarToLunar(2017, 5, 26), cold);
}

} // namespace
