// The unit computes day counts in closed form and screens elongation
// comparisons with a double-precision value. These tests hold it against
// plain step-by-step transcriptions of the calendar's definitions: the year
// loop with its jump table, the year/month/day/hour search for a moment, and
// the moon searches evaluated entirely in 80-bit precision.

#include "core/calendar_unit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// --- Days: the year loop, jumping over whole spans through 1990 ------------

struct YearJump {
    std::int32_t fromYear;
    std::int32_t daysThrough1990;
};

// An entry counts the days from 1 January of fromYear to 31 December 1990, both included. For 1750
// that is 241 years of 365 days, 87965, plus 58 leap days (60 multiples of 4 less 1800 and 1900),
// which gives 88023.
constexpr YearJump YearJumps[] = {
    {-9000, 4014377}, {-8000, 3649135}, {-7000, 3283893}, {-6000, 2918651}, {-5000, 2553408},
    {-4000, 2188166}, {-3000, 1822924}, {-2000, 1457682}, {-1750, 1366371}, {-1500, 1275060},
    {-1250, 1183750}, {-1000, 1092439}, {-750, 1001128},  {-500, 909818},   {-250, 818507},
    {0, 727197},      {250, 635887},    {500, 544576},    {750, 453266},    {1000, 361955},
    {1250, 270644},   {1500, 179334},   {1750, 88023}};

// Positive when the first date is the later one. Adds the rest of the lower year, the whole years
// between and the day number in the upper year, then sets the sign. For 1996-02-04 against
// 1995-12-31 the rest is 365 - 365 = 0, no year lies between, and 35 is added: 35.
std::int32_t loopDaysBetween(std::int32_t y1, std::int16_t m1, std::int16_t d1, std::int32_t y2,
                             std::int16_t m2, std::int16_t d2)
{
    const int n1 = CalDayOfYear(y1, m1, d1);
    const int n2 = CalDayOfYear(y2, m2, d2);
    if (y1 == y2)
        return n1 - n2;
    const bool firstEarlier = y1 < y2;
    const std::int32_t lower = firstEarlier ? y1 : y2;
    const std::int32_t upper = firstEarlier ? y2 : y1;
    std::int32_t days = CalDayOfYear(lower, 12, 31) - (firstEarlier ? n1 : n2);
    for (std::int32_t y = lower + 1; y < upper; ++y) {
        bool jumped = false;
        // A jump counts through the end of 1990, so it would overshoot if the upper year were not
        // beyond that. Years before the first matching entry are still added singly: from 1600 the
        // loop walks 1601 to 1749 and jumps at 1750.
        if (upper >= 1992) {
            for (const YearJump &j : YearJumps) {
                if (j.fromYear == y) {
                    days += j.daysThrough1990;
                    // The loop's own ++y then goes on with 1991, the first year the entry does not
                    // hold.
                    y = 1990;
                    jumped = true;
                    break;
                }
            }
        }
        if (!jumped)
            days += CalDayOfYear(y, 12, 31);
    }
    days += firstEarlier ? n2 : n1;
    return firstEarlier ? -days : days;
}

// --- Moments: search years, months, days, hours; the rest is minutes -------

CalMoment searchDateFromMinutes(std::int64_t n, const CalMoment &base)
{
    // The moment sought lies n minutes before base, so a candidate is not later than it when base
    // minus candidate is at least n. A negative n means a moment after base.
    auto notLater = [&](std::int32_t y, int m, int d, int h) {
        const CalMoment c{y, std::int16_t(m), std::int16_t(d), std::int16_t(h), 0};
        return CalMinutesBetween(base, c) >= n;
    };
    const std::int64_t q = n / TropicalYearMinutes;
    std::int32_t y;
    int m, d, h;
    if (n >= 0) {
        for (y = std::int32_t(base.year - q + 1); !notLater(y, 1, 1, 0); --y) {}
        for (m = 12; !notLater(y, m, 1, 0); --m) {}
        // Day 31 of a short month counts on into the next month, which is already known to lie
        // after the moment sought, so the search falls through to a real day.
        for (d = 31; !notLater(y, m, d, 0); --d) {}
        for (h = 23; !notLater(y, m, d, h); --h) {}
    } else {
        // Starts at a year whose 1 January is not later than the moment sought, runs one year too
        // far and steps back.
        for (y = std::int32_t(base.year - q - 1); notLater(y, 1, 1, 0); ++y) {}
        --y;
        for (m = 1; m < 12 && notLater(y, m + 1, 1, 0); ++m) {}
        for (d = 1; d < 31 && notLater(y, m, d + 1, 0); ++d) {}
        for (h = 0; h < 23 && notLater(y, m, d, h + 1); ++h) {}
    }
    CalMoment r{y, std::int16_t(m), std::int16_t(d), std::int16_t(h), 0};
    // What is left is 0 to 59 minutes. With base 2024-01-01 00:00 and n = 616 the hour found is
    // 13:00 on 31 December, 660 minutes before base, so the minute is 660 - 616 = 44.
    r.minute = std::int16_t(CalMinutesBetween(base, r) - n);
    return r;
}

// --- Moons: every comparison on the 80-bit elongation ----------------------

CalMoment moment80(long double t)
{
    // t is in days, and 0.375 day adds 540 minutes. The cast drops the fraction of a minute, and
    // the sign is turned because CalDateFromMinutes goes forward for negative counts.
    return CalDateFromMinutes(-static_cast<std::int64_t>((t + 0.375L) * 1440.0L), AstroEpoch);
}

// Whole days from 1995-12-31; the hour and minute of m are ignored.
long double days80(const CalMoment &m)
{
    return CalDaysBetween(m.year, m.month, m.day, 1995, 12, 31);
}

// The elongation grows from 0 to 360 over a lunar month. Each search walks by days, then hours,
// then minutes as its target nears, and ends on the first minute step inside the last threshold.
CalMoons moons80(std::int32_t year, std::int16_t month, std::int16_t day)
{
    const long double hour = 0.04166666666L;
    const long double minute = 0.000694444L;
    const long double d0 = days80(CalMoment{year, month, day, 0, 0});
    const long double a0 = MoonSunElongation(d0);
    long double t = d0, a = a0;
    while (a > 13.5L) a = MoonSunElongation(t -= 1.0L);
    while (a > 1.0L) a = MoonSunElongation(t -= hour);
    while (a < 359.99L) a = MoonSunElongation(t -= minute);
    CalMoment first = moment80(t);

    // The search for the next new moon goes forward from the same day, not from the new moon just
    // found.
    t = d0;
    a = a0;
    while (a < 346.5L) a = MoonSunElongation(t += 1.0L);
    while (a < 359.0L) a = MoonSunElongation(t += hour);
    while (a > 0.01L) a = MoonSunElongation(t += minute);
    CalMoment next = moment80(t);
    if (next.month == month && next.day == day) {
        // A new moon later on the asked day opens the month that day belongs to. It replaces the
        // one found backwards, and the search goes on from it to the following new moon.
        first = next;
        while (a < 347.0L) a = MoonSunElongation(t += 1.0L);
        while (a < 359.0L) a = MoonSunElongation(t += hour);
        while (a > 0.01L) a = MoonSunElongation(t += minute);
        next = moment80(t);
    }

    // Twelve days after the new moon's date the elongation is still well short of 180, so the
    // forward search meets this month's full moon.
    t = days80(first) + 12;
    a = MoonSunElongation(t);
    while (a < 166.5L) a = MoonSunElongation(t += 1.0L);
    while (a < 179.0L) a = MoonSunElongation(t += hour);
    while (a < 179.99L) a = MoonSunElongation(t += minute);
    return CalMoons{first, moment80(t), next};
}

// ---------------------------------------------------------------------------

TEST(CalendarReference, DaysBetweenEqualsTheYearLoop)
{
    // The jump table holds the year-by-year sums.
    for (const YearJump &j : YearJumps) {
        std::int64_t sum = 0;
        for (std::int32_t y = j.fromYear; y <= 1990; ++y)
            sum += CalDayOfYear(y, 12, 31);
        EXPECT_EQ(sum, j.daysThrough1990) << j.fromYear;
    }
    std::mt19937 rng(1996);
    std::uniform_int_distribution<int> year(-9500, 9500), month(1, 12), day(1, 31);
    std::uniform_int_distribution<int> near(1850, 2100);
    for (int i = 0; i < 4000; ++i) {
        // Even rounds reach beyond the first table year, -9000; odd rounds stay around 1990, where
        // the jump begins to apply.
        const bool wide = i % 2 == 0;
        const std::int32_t y1 = wide ? year(rng) : near(rng);
        const std::int32_t y2 = wide ? year(rng) : near(rng);
        const auto m1 = std::int16_t(month(rng)), m2 = std::int16_t(month(rng));
        const auto d1 = std::int16_t(day(rng)), d2 = std::int16_t(day(rng));
        ASSERT_EQ(CalDaysBetween(y1, m1, d1, y2, m2, d2), loopDaysBetween(y1, m1, d1, y2, m2, d2))
            << y1 << "-" << m1 << "-" << d1 << " / " << y2 << "-" << m2 << "-" << d2;
    }
}

TEST(CalendarReference, DateFromMinutesEqualsTheSearch)
{
    std::mt19937 rng(2024);
    std::uniform_int_distribution<std::int64_t> span(-200LL * 525949, 200LL * 525949);
    std::uniform_int_distribution<int> small(-3000, 3000);
    std::uniform_int_distribution<int> year(1800, 2200), month(1, 12), day(1, 28), hour(0, 23),
        minute(0, 59);
    for (int i = 0; i < 3000; ++i) {
        const CalMoment base{year(rng), std::int16_t(month(rng)), std::int16_t(day(rng)),
                             std::int16_t(hour(rng)), std::int16_t(minute(rng))};
        // A third of the offsets stay within about two days of the base, to hit hour, day and
        // month borders often; the rest reach about 200 years either way.
        const std::int64_t n = i % 3 == 0 ? small(rng) : span(rng);
        ASSERT_EQ(CalDateFromMinutes(n, base), searchDateFromMinutes(n, base)) << n;
    }
}

TEST(CalendarReference, MoonSearchesEqualThe80BitModel)
{
    // Every 29th day of 1900-2050, and the new-moon days that step 4 of the
    // search treats on their own.
    int compared = 0;
    // A step of 29 days is about half a day shorter than a lunar month, so the samples drift
    // through all phases of the moon.
    for (CalMoment at{1900, 1, 1, 0, 0}; at.year <= 2050; at = CalDateFromMinutes(-29 * 1440, at)) {
        const CalMoons fast = FindLunarMonthMoons(at.year, at.month, at.day);
        const CalMoons full = moons80(at.year, at.month, at.day);
        ASSERT_EQ(fast.newMoon, full.newMoon) << at.year << "-" << at.month << "-" << at.day;
        ASSERT_EQ(fast.fullMoon, full.fullMoon) << at.year << "-" << at.month << "-" << at.day;
        ASSERT_EQ(fast.nextNewMoon, full.nextNewMoon) << at.year << "-" << at.month << "-" << at.day;
        const CalMoment nm = fast.newMoon;
        const CalMoons onNewMoon = FindLunarMonthMoons(nm.year, nm.month, nm.day);
        const CalMoons onNewMoon80 = moons80(nm.year, nm.month, nm.day);
        ASSERT_EQ(onNewMoon.newMoon, onNewMoon80.newMoon);
        ASSERT_EQ(onNewMoon.fullMoon, onNewMoon80.fullMoon);
        ASSERT_EQ(onNewMoon.nextNewMoon, onNewMoon80.nextNewMoon);
        ++compared;
    }
    // 55152 days in steps of 29 make 1902 rounds; the bound catches a loop that ended early.
    EXPECT_GT(compared, 1800);
}

} // namespace
