// Solar-to-lunar conversion speed: 100,000 birth dates spread over 1930-2010,
// converted with SolarToLunar from an empty cache (cold) and again (warm),
// against ICU's Korean dangi calendar converting the same dates in the same
// run (the peer). Prints conversions per second and the ratios.

#include "core/calendar_unit.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

// Eight bytes per date, which keeps the list compact while the timed loops walk it.
struct Date {
    std::int32_t year;
    std::int16_t month;
    std::int16_t day;
};

// Draws dates evenly over the whole range. With 100,000 draws from 29,585 days some dates must
// repeat, so even the cold pass meets dates it has already converted.
std::vector<Date> birthDates(std::size_t count)
{
    // A fixed seed: every run converts the same dates.
    std::mt19937 rng(19300101);
    // The later date comes first to get a positive span: 29584 days, with both end dates included
    // in the draw.
    const std::int32_t span = CalDaysBetween(2010, 12, 31, 1930, 1, 1);
    std::uniform_int_distribution<std::int32_t> offset(0, span);
    std::vector<Date> dates;
    dates.reserve(count);
    const CalMoment start{1930, 1, 1, 0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        // Minutes are negated to move forward from the start: offset 1 becomes -1440 and gives 2
        // January 1930.
        const CalMoment m = CalDateFromMinutes(-std::int64_t(offset(rng)) * 1440, start);
        dates.push_back(Date{m.year, m.month, m.day});
    }
    return dates;
}

// Wall time of one call of fn, on a clock that never runs backwards.
template <typename Fn>
double seconds(Fn fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main()
{
    const std::size_t count = 100000;
    const std::vector<Date> dates = birthDates(count);
    // Each pass adds its sum here. The volatile write makes the results count as used, so the
    // compiler cannot drop the conversion loops.
    volatile long checksum = 0;

    // Must come directly before the first pass, or that pass would not be a cold one.
    ClearCalendarCache();
    const double cold = seconds([&] {
        long sum = 0;
        for (const Date &d : dates)
            sum += SolarToLunar(d.year, d.month, d.day).day;
        checksum = checksum + sum;
    });
    // Same dates with no clearing in between, so this pass runs on what the cold one left in the
    // cache.
    const double warm = seconds([&] {
        long sum = 0;
        for (const Date &d : dates)
            sum += SolarToLunar(d.year, d.month, d.day).day;
        checksum = checksum + sum;
    });

    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the zone it is given, hence the clone of ICU's shared GMT
    // object.
    std::unique_ptr<icu::Calendar> dangi(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("ko_KR@calendar=dangi"), status));
    if (U_FAILURE(status) || !dangi) {
        std::fprintf(stderr, "ICU dangi calendar unavailable: %s\n", u_errorName(status));
        return 1;
    }
    auto icuPass = [&] {
        long sum = 0;
        for (const Date &d : dates) {
            UErrorCode err = U_ZERO_ERROR;
            // ICU wants milliseconds since 1970, and earlier dates are negative: 1 January 1930 is
            // -14610 days. With the calendar in GMT, midnight falls on the intended day.
            const double days = CalDaysBetween(d.year, d.month, d.day, 1970, 1, 1);
            dangi->setTime(days * 86400000.0, err);
            // Reading the fields makes ICU do the lunar conversion; setting the time alone would
            // not show its cost.
            sum += dangi->get(UCAL_DATE, err) + dangi->get(UCAL_MONTH, err)
                   + dangi->get(UCAL_IS_LEAP_MONTH, err);
        }
        checksum = checksum + sum;
    };
    // Two passes on one calendar object, to stand beside the cold and warm passes.
    const double icuFirst = seconds(icuPass);
    const double icuSecond = seconds(icuPass);

    auto rate = [&](double s) { return double(count) / s; };
    std::printf("SolarToLunar, %zu birth dates 1930-2010\n", count);
    std::printf("  cold cache : %12.0f conversions/s (%.3f s)\n", rate(cold), cold);
    std::printf("  warm cache : %12.0f conversions/s (%.3f s)\n", rate(warm), warm);
    std::printf("ICU dangi (peer), same dates\n");
    std::printf("  first pass : %12.0f conversions/s (%.3f s)\n", rate(icuFirst), icuFirst);
    std::printf("  second pass: %12.0f conversions/s (%.3f s)\n", rate(icuSecond), icuSecond);
    // The peer's time is on top: 0.2 s against 0.1 s gives 2, meaning twice as fast as ICU.
    std::printf("ratio cold / ICU first pass  : %.3f\n", icuFirst / cold);
    std::printf("ratio warm / ICU second pass : %.3f\n", icuSecond / warm);
    std::printf("(ratio > 1: the calendar unit is faster)  checksum %ld\n", long(checksum));
    return 0;
}
