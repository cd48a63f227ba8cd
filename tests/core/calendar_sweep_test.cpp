// Sweeps over every day of 1900-2050: solar-lunar-solar round trips, and a
// comparison with ICU's Korean (dangi) calendar as an independent reference.

#include "core/calendar_unit.h"

#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Day {
    std::int32_t year;
    std::int16_t month;
    std::int16_t day;
};

std::vector<Day> everyDay(int fromYear, int toYear)
{
    std::vector<Day> days;
    for (int y = fromYear; y <= toYear; ++y) {
        const int length = CalDayOfYear(y, 12, 31);
        CalMoment at{y, 1, 1, 0, 0};
        for (int n = 0; n < length; ++n) {
            days.push_back(Day{at.year, at.month, at.day});
            at = CalDateFromMinutes(-1440, at);
        }
    }
    return days;
}

// Runs fn(index) for every index on a few threads (the conversions share one
// thread-safe memo cache).
template <typename Fn>
void forEachParallel(std::size_t count, Fn fn)
{
    const unsigned threads = 4;
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // Contiguous chunks keep neighbouring days (which share their
            // previous-month checks) on one thread.
            constexpr std::size_t chunk = 256;
            for (;;) {
                const std::size_t start = next.fetch_add(chunk);
                if (start >= count)
                    return;
                for (std::size_t i = start; i < std::min(count, start + chunk); ++i)
                    fn(i);
            }
        });
    }
    for (std::thread &t : pool)
        t.join();
}

std::string dayText(const Day &d)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

TEST(CalendarSweep, SolarLunarSolarRoundTripsEveryDay1900To2050)
{
    const std::vector<Day> days = everyDay(1900, 2050);
    ASSERT_EQ(days.size(), 55152u);

    const auto started = std::chrono::steady_clock::now();
    std::mutex failuresMutex;
    std::vector<std::string> failures;
    forEachParallel(days.size(), [&](std::size_t i) {
        const Day &d = days[i];
        const CalLunarDate lunar = SolarToLunar(d.year, d.month, d.day);
        std::int32_t y = 0;
        std::int16_t m = 0, dd = 0;
        const bool ok = LunarToSolar(lunar.year, lunar.month, lunar.day, lunar.leap, y, m, dd);
        const bool plausible = lunar.month >= 1 && lunar.month <= 12 && lunar.day >= 1
                               && lunar.day <= (lunar.large ? 30 : 29);
        if (!ok || y != d.year || m != d.month || dd != d.day || !plausible) {
            std::lock_guard lock(failuresMutex);
            failures.push_back(dayText(d) + " -> " + std::to_string(lunar.year) + "/"
                               + std::to_string(lunar.month) + (lunar.leap ? "L" : "") + "/"
                               + std::to_string(lunar.day) + " -> "
                               + (ok ? dayText(Day{y, m, dd}) : std::string("none")));
        }
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("round trips: %zu days in %.1f s, %zu failures\n", days.size(), seconds,
                failures.size());
    for (std::size_t i = 0; i < failures.size() && i < 20; ++i)
        ADD_FAILURE() << failures[i];
    EXPECT_TRUE(failures.empty());
}

TEST(CalendarSweep, LunarDatesRunInSequenceEveryDay1900To2050)
{
    // Day after day the lunar date counts on by one; a month ends on its
    // 29th or 30th day as its large flag says; a new month takes the next
    // number (12 is followed by 1 of the next year), or repeats the number as
    // a leap month.
    const std::vector<Day> days = everyDay(1900, 2050);
    std::vector<CalLunarDate> lunar(days.size());
    forEachParallel(days.size(), [&](std::size_t i) {
        lunar[i] = SolarToLunar(days[i].year, days[i].month, days[i].day);
    });
    int leapMonths = 0;
    for (std::size_t i = 1; i < days.size(); ++i) {
        const CalLunarDate &p = lunar[i - 1];
        const CalLunarDate &l = lunar[i];
        bool ok;
        if (l.day != 1) {
            ok = l.year == p.year && l.month == p.month && l.leap == p.leap && l.day == p.day + 1
                 && l.large == p.large;
        } else {
            ok = p.day == (p.large ? 30 : 29);
            if (l.leap) {
                ++leapMonths;
                ok = ok && !p.leap && l.month == p.month && l.year == p.year;
            } else {
                ok = ok && ((l.month == p.month + 1 && l.year == p.year)
                            || (l.month == 1 && p.month == 12 && l.year == p.year + 1));
            }
        }
        ASSERT_TRUE(ok) << dayText(days[i]);
    }
    // About 7 leap months in 19 years.
    EXPECT_EQ(leapMonths, 56);
}

// ---------------------------------------------------------------------------
// ICU's dangi calendar as reference
// ---------------------------------------------------------------------------

class DangiReference {
public:
    DangiReference()
    {
        UErrorCode status = U_ZERO_ERROR;
        calendar_.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(),
                                                      icu::Locale("ko_KR@calendar=dangi"), status));
        ok_ = U_SUCCESS(status) && calendar_
              && std::string(calendar_->getType()) == "dangi";
    }

    bool ok() const { return ok_; }

    // The lunar date of a solar date, as year (Gregorian numbering of the
    // lunar year's start), month 1-12, day and leap flag.
    CalLunarDate lunar(const Day &d)
    {
        UErrorCode status = U_ZERO_ERROR;
        const double daysSince1970 = CalDaysBetween(d.year, d.month, d.day, 1970, 1, 1);
        calendar_->setTime(daysSince1970 * 86400000.0, status);
        CalLunarDate out;
        out.year = calendar_->get(UCAL_EXTENDED_YEAR, status) - 2333;
        out.month = static_cast<std::int16_t>(calendar_->get(UCAL_MONTH, status) + 1);
        out.day = static_cast<std::int16_t>(calendar_->get(UCAL_DATE, status));
        out.leap = calendar_->get(UCAL_IS_LEAP_MONTH, status) != 0;
        if (U_FAILURE(status))
            out.month = 0;
        return out;
    }

private:
    std::unique_ptr<icu::Calendar> calendar_;
    bool ok_ = false;
};

bool sameLunarDate(const CalLunarDate &a, const CalLunarDate &b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.leap == b.leap;
}

TEST(CalendarSweep, DangiReferenceAgreesOnKnownDates)
{
    DangiReference icu;
    ASSERT_TRUE(icu.ok());
    const CalLunarDate newYear2024 = icu.lunar(Day{2024, 2, 10});
    EXPECT_EQ(newYear2024.year, 2024);
    EXPECT_EQ(newYear2024.month, 1);
    EXPECT_EQ(newYear2024.day, 1);
    const CalLunarDate leap2023 = icu.lunar(Day{2023, 3, 22});
    EXPECT_EQ(leap2023.month, 2);
    EXPECT_TRUE(leap2023.leap);
    EXPECT_EQ(leap2023.day, 1);
}

// Days of 1900-2050 on which this calendar's lunar date differs from ICU's
// dangi calendar. The model is kept as it is (stored dates were made by it),
// so this is a regression guard on the measured figure, not a goal of zero.
constexpr int MeasuredDangiDifferences = 627;

TEST(CalendarSweep, DaysDifferingFromDangiReference1900To2050)
{
    DangiReference icu;
    ASSERT_TRUE(icu.ok());
    const std::vector<Day> days = everyDay(1900, 2050);

    std::vector<CalLunarDate> ours(days.size());
    forEachParallel(days.size(), [&](std::size_t i) {
        ours[i] = SolarToLunar(days[i].year, days[i].month, days[i].day);
    });

    auto lunarText = [](const CalLunarDate &l) {
        return std::to_string(l.year) + "/" + std::to_string(l.month) + (l.leap ? "L" : "") + "/"
               + std::to_string(l.day);
    };
    int differing = 0;
    std::vector<std::string> runs; // each run of consecutive differing days
    std::size_t runStart = 0;
    int runLength = 0;
    for (std::size_t i = 0; i <= days.size(); ++i) {
        bool differs = false;
        if (i < days.size())
            differs = !sameLunarDate(ours[i], icu.lunar(days[i]));
        if (differs) {
            ++differing;
            if (runLength++ == 0)
                runStart = i;
        } else if (runLength > 0) {
            runs.push_back(dayText(days[runStart]) + " (" + std::to_string(runLength)
                           + " days): ours " + lunarText(ours[runStart]) + ", dangi "
                           + lunarText(icu.lunar(days[runStart])));
            runLength = 0;
        }
    }
    std::printf("days 1900-2050 differing from ICU dangi: %d of %zu, in %zu runs\n", differing,
                days.size(), runs.size());
    for (const std::string &r : runs)
        std::printf("  %s\n", r.c_str());
    EXPECT_LE(differing, MeasuredDangiDifferences);
}

} // namespace
