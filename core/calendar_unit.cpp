#include "core/calendar_unit.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

// ---------------------------------------------------------------------------
// Name tables
// ---------------------------------------------------------------------------

const char *const SolarTermNames[25] = {
    "입춘", "우수", "경칩", "춘분", "청명", "곡우", "입하", "소만", "망종",
    "하지", "소서", "대서", "입추", "처서", "백로", "추분", "한로", "상강",
    "입동", "소설", "대설", "동지", "소한", "대한", "입춘"};

const char *const StemNames[10] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};

const char *const BranchNames[12] = {"子", "丑", "寅", "卯", "辰", "巳",
                                     "午", "未", "申", "酉", "戌", "亥"};

const char *const GanzhiNames[60] = {
    "甲子", "乙丑", "丙寅", "丁卯", "戊辰", "己巳", "庚午", "辛未", "壬申", "癸酉",
    "甲戌", "乙亥", "丙子", "丁丑", "戊寅", "己卯", "庚辰", "辛巳", "壬午", "癸未",
    "甲申", "乙酉", "丙戌", "丁亥", "戊子", "己丑", "庚寅", "辛卯", "壬辰", "癸巳",
    "甲午", "乙未", "丙申", "丁酉", "戊戌", "己亥", "庚子", "辛丑", "壬寅", "癸卯",
    "甲辰", "乙巳", "丙午", "丁未", "戊申", "己酉", "庚戌", "辛亥", "壬子", "癸丑",
    "甲寅", "乙卯", "丙辰", "丁巳", "戊午", "己未", "庚申", "辛酉", "壬戌", "癸亥"};

const char *const WeekdayNames[7] = {"일요일", "월요일", "화요일", "수요일",
                                     "목요일", "금요일", "토요일"};

// Four entries are Hangul readings, as the calendar has always shown them.
const char *const MansionNames[28] = {
    "角", "亢", "저", "房", "心", "尾", "箕", "斗", "牛", "女", "虛", "危", "室", "壁",
    "奎", "누", "胃", "昴", "畢", "자", "參", "井", "鬼", "柳", "星", "張", "翼", "진"};

namespace {

// ---------------------------------------------------------------------------
// Memo cache: results per exact input, shared by all threads.
// ---------------------------------------------------------------------------

template <typename Value>
class MemoCache {
public:
    bool find(std::uint64_t key, Value &out) const
    {
        std::shared_lock lock(mutex_);
        const auto it = map_.find(key);
        if (it == map_.end())
            return false;
        out = it->second;
        return true;
    }

    void store(std::uint64_t key, const Value &value)
    {
        std::unique_lock lock(mutex_);
        // A bound on memory (some tens of megabytes at most): a century holds
        // under 40,000 days, so a scope over any number of customers fits;
        // beyond the bound the cache simply starts over.
        if (map_.size() >= MaxEntries)
            map_.clear();
        map_.emplace(key, value);
    }

    void clear()
    {
        std::unique_lock lock(mutex_);
        map_.clear();
    }

private:
    static constexpr std::size_t MaxEntries = 1u << 18;
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::uint64_t, Value> map_;
};

struct SolarResult {
    bool found = false;
    std::int32_t year = 0;
    std::int16_t month = 0;
    std::int16_t day = 0;
};

MemoCache<CalLunarDate> &lunarCache()
{
    static MemoCache<CalLunarDate> cache;
    return cache;
}

MemoCache<CalMoons> &moonsCache()
{
    static MemoCache<CalMoons> cache;
    return cache;
}

// One cache for ordinary and one for leap-month requests.
MemoCache<SolarResult> &solarCache(bool leap)
{
    static MemoCache<SolarResult> ordinary;
    static MemoCache<SolarResult> leapMonths;
    return leap ? leapMonths : ordinary;
}

std::uint64_t dateKey(std::int32_t year, std::int16_t month, std::int16_t day)
{
    return (std::uint64_t(std::uint32_t(year)) << 32) | (std::uint64_t(std::uint16_t(month)) << 16)
           | std::uint64_t(std::uint16_t(day));
}

// ---------------------------------------------------------------------------
// Day arithmetic
// ---------------------------------------------------------------------------

// Day numbers on the calendar's own leap rule (every 4th year, not every
// 100th, but every 400th, and again not every 4000th; remainders truncate, so
// negative years follow the same pattern). The year-by-year sums the
// definitions of CalDaysBetween and CalDateFromMinutes describe are taken in
// closed form here: same results, without a loop over the years between.

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Multiples of n in [0, year) (negative for year < 0: minus those in [year, 0)).
std::int64_t multiplesBelow(std::int64_t year, std::int64_t n)
{
    return floorDiv(year - 1, n) + 1;
}

// Days from 1 January of year 0 to 1 January of the given year.
std::int64_t daysBeforeYear(std::int64_t year)
{
    return 365 * year + multiplesBelow(year, 4) - multiplesBelow(year, 100)
           + multiplesBelow(year, 400) - multiplesBelow(year, 4000);
}

bool isLeapYear(std::int64_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || (year % 400 == 0 && year % 4000 != 0));
}

// Day number of a date (day 0 is 1 January of year 0); the day of the year
// comes from CalDayOfYear, so unchecked days (31 April) count on as it does.
std::int64_t dayNumber(std::int32_t year, std::int16_t month, std::int16_t day)
{
    return daysBeforeYear(year) + CalDayOfYear(year, month, day) - 1;
}

std::int64_t minuteNumber(const CalMoment &m)
{
    return dayNumber(m.year, m.month, m.day) * 1440 + std::int64_t(m.hour) * 60 + m.minute;
}

// The moment of a minute number: the latest year, month, day and hour that
// begin not later than it, and the minutes left.
CalMoment momentFromMinuteNumber(std::int64_t minutes)
{
    const std::int64_t days = floorDiv(minutes, 1440);
    const std::int64_t minuteOfDay = minutes - days * 1440;

    // Mean year of this rule: 365.24225 days.
    std::int64_t year = floorDiv(days * 100000, 36524225);
    while (daysBeforeYear(year) > days)
        --year;
    while (daysBeforeYear(year + 1) <= days)
        ++year;

    static constexpr int monthStarts[2][13] = {
        {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
        {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
    const int *starts = monthStarts[isLeapYear(year) ? 1 : 0];
    const int dayOfYear = static_cast<int>(days - daysBeforeYear(year));
    int month = 1;
    while (month < 12 && starts[month] <= dayOfYear)
        ++month;

    return CalMoment{static_cast<std::int32_t>(year), static_cast<std::int16_t>(month),
                     static_cast<std::int16_t>(dayOfYear - starts[month - 1] + 1),
                     static_cast<std::int16_t>(minuteOfDay / 60),
                     static_cast<std::int16_t>(minuteOfDay % 60)};
}

CalMoment dateOnly(const CalMoment &m)
{
    return CalMoment{m.year, m.month, m.day, 0, 0};
}

// ---------------------------------------------------------------------------
// Sun and moon model
// ---------------------------------------------------------------------------

constexpr long double Pi = 3.141592653589793238462643383279502884L;
constexpr long double HourStep = 0.04166666666L;
constexpr long double MinuteStep = 0.000694444L;

// A day count of the model as a moment of Korean time: AstroEpoch plus
// Trunc((t + 0.375) * 1440) minutes (9 hours ahead of universal time).
CalMoment momentFromDays(long double t)
{
    const std::int64_t minutes = static_cast<std::int64_t>((t + 0.375L) * 1440.0L);
    return CalDateFromMinutes(-minutes, AstroEpoch);
}

long double daysSinceAstroEpoch(const CalMoment &date)
{
    return static_cast<long double>(CalDaysBetween(date.year, date.month, date.day,
                                                   AstroEpoch.year, AstroEpoch.month,
                                                   AstroEpoch.day));
}

// The model's elongation in double precision. Its error against the 80-bit
// evaluation stays far below 1e-6 degree for day counts within +-1e6 (about
// the years -700 to 4700): at most ~1e6 * 13.2 degrees * 2^-52 in the mean
// longitudes, and less in the sines.
double approxElongation(double d)
{
    constexpr double pi = 3.14159265358979323846;
    auto normalize = [](double x) { return x - std::floor(x / 360.0) * 360.0; };
    const double ls = 0.98564736 * d + 278.956807;
    const double ps = 0.00004708 * d + 282.869498;
    const double ms = (ls - ps) * pi / 180.0;
    const double sun = normalize(ls + 1.919 * std::sin(ms) + 0.02 * std::sin(2.0 * ms));
    const double lm = 13.17639648 * d + 27.836584;
    const double pm = 0.11140356 * d + 280.425774;
    const double mm = (lm - pm) * pi / 180.0;
    const double node = 202.489407 - 0.05295377 * d;
    const double f = (lm - node) * pi / 180.0;
    const double moon = normalize(
        lm + 5.068889 * std::sin(mm) + 0.146111 * std::sin(2.0 * mm) + 0.01 * std::sin(3.0 * mm)
        - 0.238056 * std::sin(ms) - 0.087778 * std::sin(mm + ms) + 0.048889 * std::sin(mm - ms)
        - 0.129722 * std::sin(2.0 * f) - 0.011111 * std::sin(2.0 * f - mm)
        - 0.012778 * std::sin(2.0 * f + mm));
    return normalize(moon - sun);
}

// The elongation at one day count, as the searches compare it with their
// limits. The 80-bit MoonSunElongation decides every comparison; it is only
// evaluated when the quick double-precision value lies too close to the limit
// (or to the 0/360 wrap) for its sign to be certain. The comparisons, and so
// every step taken, are exactly those of the 80-bit model.
class Elongation {
public:
    explicit Elongation(long double t) { at(t); }

    void at(long double t)
    {
        t_ = t;
        haveExact_ = false;
        if (t > -1.0e6L && t < 1.0e6L) {
            approx_ = approxElongation(static_cast<double>(t));
        } else {
            exact();
        }
    }

    bool below(long double limit) { return decide(limit) ? approx_ < limit : exact() < limit; }
    bool above(long double limit) { return decide(limit) ? approx_ > limit : exact() > limit; }

private:
    static constexpr double Margin = 1.0e-6;

    // True when the quick value settles the comparison with the limit.
    bool decide(long double limit) const
    {
        if (haveExact_)
            return false;
        const double l = static_cast<double>(limit);
        return approx_ > Margin && approx_ < 360.0 - Margin && std::fabs(approx_ - l) > Margin;
    }

    long double exact()
    {
        if (!haveExact_) {
            exact_ = MoonSunElongation(t_);
            haveExact_ = true;
        }
        return exact_;
    }

    long double t_ = 0;
    double approx_ = 0;
    long double exact_ = 0;
    bool haveExact_ = false;
};

// Steps forward from t until the elongation reaches a new moon; the day loop
// runs while it is below dayLimit.
void stepToNextNewMoon(long double &t, Elongation &a, long double dayLimit)
{
    while (a.below(dayLimit)) {
        t += 1.0L;
        a.at(t);
    }
    while (a.below(359.0L)) {
        t += HourStep;
        a.at(t);
    }
    while (a.above(0.01L)) {
        t += MinuteStep;
        a.at(t);
    }
}

CalMoons computeMoons(std::int32_t year, std::int16_t month, std::int16_t day)
{
    const long double d0 = daysSinceAstroEpoch(CalMoment{year, month, day, 0, 0});

    // New moon before (or on) the date.
    long double t = d0;
    Elongation a(t);
    while (a.above(13.5L)) {
        t -= 1.0L;
        a.at(t);
    }
    while (a.above(1.0L)) {
        t -= HourStep;
        a.at(t);
    }
    while (a.below(359.99L)) {
        t -= MinuteStep;
        a.at(t);
    }
    CalMoment newMoon = momentFromDays(t);

    // New moon after the date.
    t = d0;
    a.at(t);
    stepToNextNewMoon(t, a, 346.5L);
    CalMoment nextNewMoon = momentFromDays(t);

    // The date is itself a new-moon day: its month begins there, and the next
    // new moon is searched on from where the first search stopped.
    if (nextNewMoon.month == month && nextNewMoon.day == day) {
        newMoon = nextNewMoon;
        stepToNextNewMoon(t, a, 347.0L);
        nextNewMoon = momentFromDays(t);
    }

    // Full moon, searched from 12 days after the new moon's date.
    t = daysSinceAstroEpoch(newMoon) + 12;
    a.at(t);
    while (a.below(166.5L)) {
        t += 1.0L;
        a.at(t);
    }
    while (a.below(179.0L)) {
        t += HourStep;
        a.at(t);
    }
    while (a.below(179.99L)) {
        t += MinuteStep;
        a.at(t);
    }
    const CalMoment fullMoon = momentFromDays(t);

    return CalMoons{newMoon, fullMoon, nextNewMoon};
}

// ---------------------------------------------------------------------------
// Lunar months
// ---------------------------------------------------------------------------

bool sameMonthDayOrLater(const CalMoment &m, const CalMoment &ref)
{
    return m.month == ref.month && m.day >= ref.day;
}

bool sameMonthDayBefore(const CalMoment &m, const CalMoment &ref)
{
    return m.month == ref.month && m.day < ref.day;
}

CalLunarDate computeLunar(std::int32_t year, std::int16_t month, std::int16_t day)
{
    const CalMoons moons = FindLunarMonthMoons(year, month, day);
    const CalMoment &a = moons.newMoon;
    const CalMoment &b = moons.nextNewMoon;

    CalLunarDate result;
    result.day = static_cast<std::int16_t>(CalDaysBetween(year, month, day, a.year, a.month, a.day) + 1);
    result.large = std::abs(CalDaysBetween(a.year, a.month, a.day, b.year, b.month, b.day)) == 30;

    // The middle term of the solar month holding the new moon, and the next one.
    const CalTerm middle = GetSolarTerms(a).middle;
    const int q = middle.index;
    const CalMoment &qm = middle.moment;
    int q2 = q + 2;
    if (q2 > 24)
        q2 = 1;
    std::int64_t gap = SolarTermOffsets[q2] - SolarTermOffsets[q];
    if (gap < 0)
        gap += TropicalYearMinutes;
    const CalMoment nm = CalDateFromMinutes(-gap, qm);

    // Number the month by the middle term inside it; a month without one is
    // a leap month. Only month and day are compared, never the year.
    int lunarMonth;
    bool leap = false;
    if (sameMonthDayOrLater(qm, a) || sameMonthDayBefore(qm, b)) {
        lunarMonth = (q - 1) / 2 + 1;
    } else if (sameMonthDayBefore(nm, b) || sameMonthDayOrLater(nm, a)) {
        lunarMonth = (q2 - 1) / 2 + 1;
    } else if (a.month < nm.month && nm.month < b.month) {
        lunarMonth = (q2 - 1) / 2 + 1;
    } else {
        lunarMonth = (q - 1) / 2 + 1;
        leap = true;
    }

    std::int32_t lunarYear = a.year;
    if (lunarMonth == 12 && a.month == 1)
        lunarYear -= 1;

    // Repair the numbering near the turn of the year against the previous
    // month (found two days before this month's new moon).
    if (lunarMonth == 12 || lunarMonth < 6 || (leap && lunarMonth == 11)) {
        const CalMoment before = CalDateFromMinutes(2880, a);
        const int p = SolarToLunar(before.year, before.month, before.day).month;
        const int e = lunarMonth == 1 ? 12 : lunarMonth - 1;
        auto stepDown = [&] {
            if (lunarMonth == 1) {
                lunarMonth = 12;
                lunarYear -= 1;
            } else {
                lunarMonth -= 1;
            }
        };
        if (e == p) {
            leap = false;
        } else if (leap) {
            if (lunarMonth != p) {
                stepDown();
                leap = false;
            }
        } else {
            if (lunarMonth == p)
                leap = true;
            else
                stepDown();
        }
    }

    result.year = lunarYear;
    result.month = static_cast<std::int16_t>(lunarMonth);
    result.leap = leap;
    return result;
}

// The date `day` - 1 days after the given date (as the date of its 00:00
// plus day * 1440 - 10 minutes).
CalMoment dayOfMonthFrom(const CalMoment &start, std::int16_t day)
{
    return dateOnly(CalDateFromMinutes(-(std::int64_t(day) * 1440 - 10), dateOnly(start)));
}

bool givesYearMonth(const CalMoment &date, std::int32_t year, std::int16_t month)
{
    const CalLunarDate lunar = SolarToLunar(date.year, date.month, date.day);
    return lunar.year == year && lunar.month == month;
}

SolarResult computeSolar(std::int32_t year, std::int16_t month, std::int16_t day, bool leap)
{
    SolarResult result;
    if (month < 1 || month > 12)
        return result; // no middle term: no month can match

    const CalMoment lichun = GetSolarTerms(CalMoment{year, 2, 15, 0, 0}).opening.moment;
    const CalMoment q = CalDateFromMinutes(-std::int64_t(SolarTermOffsets[2 * month - 1]), lichun);
    const CalMoons moons = FindLunarMonthMoons(q.year, q.month, q.day);
    const CalMoment &a = moons.newMoon;
    const CalMoment &b = moons.nextNewMoon;

    CalMoment found;
    if (givesYearMonth(a, year, month)) {
        found = dayOfMonthFrom(a, day);
        if (leap && givesYearMonth(b, year, month))
            found = dayOfMonthFrom(b, day);
    } else if (givesYearMonth(b, year, month)) {
        found = dayOfMonthFrom(b, day);
    } else {
        return result;
    }
    result.found = true;
    result.year = found.year;
    result.month = found.month;
    result.day = found.day;
    return result;
}

} // namespace

// ---------------------------------------------------------------------------
// Public routines
// ---------------------------------------------------------------------------

std::int16_t CalDayOfYear(std::int32_t year, std::int16_t month, std::int16_t day)
{
    int days = 0;
    for (int m = 1; m < month; ++m) {
        int length = 31;
        if (m == 2 || m == 4 || m == 6 || m == 9 || m == 11)
            length -= 1;
        if (m == 2) {
            length -= 2;
            if (year % 4 == 0)
                length += 1;
            if (year % 100 == 0)
                length -= 1;
            if (year % 400 == 0)
                length += 1;
            if (year % 4000 == 0)
                length -= 1;
        }
        days += length;
    }
    return static_cast<std::int16_t>(days + day);
}

std::int32_t CalDaysBetween(std::int32_t year1, std::int16_t month1, std::int16_t day1,
                            std::int32_t year2, std::int16_t month2, std::int16_t day2)
{
    if (year1 == year2)
        return CalDayOfYear(year1, month1, day1) - CalDayOfYear(year2, month2, day2);
    return static_cast<std::int32_t>(dayNumber(year1, month1, day1) - dayNumber(year2, month2, day2));
}

std::int64_t CalMinutesBetween(const CalMoment &moment1, const CalMoment &moment2)
{
    const std::int64_t days = CalDaysBetween(moment1.year, moment1.month, moment1.day,
                                             moment2.year, moment2.month, moment2.day);
    return days * 1440 + std::int64_t(moment1.hour - moment2.hour) * 60
           + (moment1.minute - moment2.minute);
}

CalMoment CalDateFromMinutes(std::int64_t minutes, const CalMoment &base)
{
    // The target is base - minutes: the latest year, month, day and hour not
    // later than it, and the minutes that remain.
    return momentFromMinuteNumber(minuteNumber(base) - minutes);
}

CalPillars GetGanzhi(const CalMoment &moment)
{
    CalPillars pillars;
    const std::int64_t m = CalMinutesBetween(LichunReference, moment);

    std::int64_t k = m / TropicalYearMinutes;
    if (m >= 0)
        k += 1;
    std::int64_t year = 12 - (k % 60);
    if (year < 0)
        year += 60;
    if (year > 59)
        year -= 60;
    pillars.year = static_cast<std::uint8_t>(year);

    std::int64_t w = TropicalYearMinutes - (m % TropicalYearMinutes);
    if (w < 0)
        w += TropicalYearMinutes;
    if (w >= TropicalYearMinutes)
        w -= TropicalYearMinutes;
    int solarMonth = 0;
    for (int i = 0; i < 12; ++i) {
        if (SolarTermOffsets[2 * i] <= w && w < SolarTermOffsets[2 * i + 2]) {
            solarMonth = i;
            break;
        }
    }
    int month = solarMonth + ((pillars.year % 10) % 5) * 12 + 2;
    if (month > 59)
        month -= 60;
    pillars.month = static_cast<std::uint8_t>(month);

    const std::int32_t t = CalDaysBetween(1996, 2, 4, moment.year, moment.month, moment.day);
    int day = 7 - (t % 60);
    if (day < 0)
        day += 60;
    if (day > 59)
        day -= 60;

    const int minuteOfDay = moment.hour * 60 + moment.minute;
    int branch = 0;
    if (minuteOfDay >= 23 * 60 + 30) {
        day = day == 59 ? 0 : day + 1;
        branch = 0;
    } else if (minuteOfDay >= 90) {
        branch = (minuteOfDay - 90) / 120 + 1;
    }
    pillars.day = static_cast<std::uint8_t>(day);
    pillars.hour = static_cast<std::uint8_t>(branch + ((day % 10) % 5) * 12);
    return pillars;
}

CalSolarTerms GetSolarTerms(const CalMoment &moment)
{
    const std::int64_t m = CalMinutesBetween(LichunReference, moment);
    std::int64_t w = TropicalYearMinutes - (m % TropicalYearMinutes);
    if (w < 0)
        w += TropicalYearMinutes;
    if (w >= TropicalYearMinutes)
        w -= TropicalYearMinutes;

    int i = GetGanzhi(moment).month % 12 - 2;
    if (i == -2)
        i = 10;
    else if (i == -1)
        i = 11;

    auto term = [&](int k) {
        return CalTerm{static_cast<std::int16_t>(k),
                       CalDateFromMinutes(m + w - SolarTermOffsets[k], LichunReference)};
    };
    return CalSolarTerms{term(2 * i), term(2 * i + 1), term(2 * i + 2)};
}

long double NormalizeDegrees(long double angle)
{
    const std::int64_t whole = static_cast<std::int64_t>(angle);
    long double x = angle - static_cast<long double>((whole / 360) * 360);
    while (x >= 360.0L || x < 0.0L) {
        if (x > 0.0L)
            x -= 360.0L;
        else
            x += 360.0L;
    }
    return x;
}

long double MoonSunElongation(long double d)
{
    // Sun
    const long double ls = 0.98564736L * d + 278.956807L;
    const long double ps = 0.00004708L * d + 282.869498L;
    const long double ms = (ls - ps) * Pi / 180.0L;
    const long double sun = NormalizeDegrees(ls + 1.919L * sinl(ms) + 0.02L * sinl(2.0L * ms));

    // Moon
    const long double lm = 13.17639648L * d + 27.836584L;
    const long double pm = 0.11140356L * d + 280.425774L;
    const long double mm = (lm - pm) * Pi / 180.0L;
    const long double node = 202.489407L - 0.05295377L * d;
    const long double f = (lm - node) * Pi / 180.0L;
    const long double moon = NormalizeDegrees(
        lm + 5.068889L * sinl(mm) + 0.146111L * sinl(2.0L * mm) + 0.01L * sinl(3.0L * mm)
        - 0.238056L * sinl(ms) - 0.087778L * sinl(mm + ms) + 0.048889L * sinl(mm - ms)
        - 0.129722L * sinl(2.0L * f) - 0.011111L * sinl(2.0L * f - mm)
        - 0.012778L * sinl(2.0L * f + mm));

    return NormalizeDegrees(moon - sun);
}

CalMoons FindLunarMonthMoons(std::int32_t year, std::int16_t month, std::int16_t day)
{
    const std::uint64_t key = dateKey(year, month, day);
    CalMoons moons;
    if (moonsCache().find(key, moons))
        return moons;
    moons = computeMoons(year, month, day);
    moonsCache().store(key, moons);
    return moons;
}

CalLunarDate SolarToLunar(std::int32_t year, std::int16_t month, std::int16_t day)
{
    const std::uint64_t key = dateKey(year, month, day);
    CalLunarDate lunar;
    if (lunarCache().find(key, lunar))
        return lunar;
    lunar = computeLunar(year, month, day);
    lunarCache().store(key, lunar);
    return lunar;
}

bool LunarToSolar(std::int32_t lunarYear, std::int16_t lunarMonth, std::int16_t lunarDay,
                  bool leap, std::int32_t &year, std::int16_t &month, std::int16_t &day)
{
    const std::uint64_t key = dateKey(lunarYear, lunarMonth, lunarDay);
    SolarResult solar;
    if (!solarCache(leap).find(key, solar)) {
        solar = computeSolar(lunarYear, lunarMonth, lunarDay, leap);
        solarCache(leap).store(key, solar);
    }
    if (!solar.found)
        return false;
    year = solar.year;
    month = solar.month;
    day = solar.day;
    return true;
}

int GetWeekdayIndex(std::int32_t year, std::int16_t month, std::int16_t day)
{
    int index = CalDaysBetween(year, month, day, 1996, 2, 4) % 7;
    while (index < 0)
        index += 7;
    return index;
}

int GetMansionIndex(std::int32_t year, std::int16_t month, std::int16_t day)
{
    int index = CalDaysBetween(year, month, day, 1996, 2, 4) % 28;
    if (index < 0)
        index += 28;
    index -= 11;
    if (index < 0)
        index += 28;
    return index;
}

void ClearCalendarCache()
{
    lunarCache().clear();
    moonsCache().clear();
    solarCache(false).clear();
    solarCache(true).clear();
}
