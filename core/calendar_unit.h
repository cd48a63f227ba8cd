#pragma once
// Korean lunisolar calendar maths.
//
// Converts solar (proleptic Gregorian) dates into Korean lunar dates and
// back, and gives for any moment its four sexagenary pillars, the solar terms
// around it, the weekday, the lunar mansion and the new and full moons of its
// lunar month. No table of lunar months is used: every lunar date comes from
// an analytic sun-moon model stepped to the minute. Lunar dates already stored
// by the system were made by this model, so it is kept as it is even where it
// differs from the official calendar.
//
// Conventions every routine follows:
//  - moments are Korean standard time, to the minute;
//  - dates are integer days (32-bit signed), moments integer minutes (64-bit);
//  - the Gregorian leap rule also drops the leap day of years divisible by 4000;
//  - quotients and remainders truncate toward zero;
//  - real numbers are 80-bit extended (x86-64 long double).
//
// Every routine is a pure function. SolarToLunar, FindLunarMonthMoons and
// LunarToSolar memoise their results per input date in a thread-safe cache
// (same input, same output), so a scope over many customers stays fast.

#include <cstdint>

// A moment of Korean standard time. A date is a moment at 00:00.
struct CalMoment {
    std::int32_t year = 0;
    std::int16_t month = 0;  // 1..12
    std::int16_t day = 0;
    std::int16_t hour = 0;   // 0..23
    std::int16_t minute = 0;

    friend bool operator==(const CalMoment &, const CalMoment &) = default;
};

// Mean tropical year in minutes.
inline constexpr std::int64_t TropicalYearMinutes = 525949;

// The 입춘 (start of spring) of 1996: the moment every solar year is counted from.
// Its day pillar is 7 (辛未), its weekday Sunday.
inline constexpr CalMoment LichunReference{1996, 2, 4, 22, 8};

// Day 0 of the sun and moon model (universal time).
inline constexpr CalMoment AstroEpoch{1995, 12, 31, 0, 0};

// Minutes from 입춘 to each of the 24 solar terms of the mean year; entry 24 is
// the next year's 입춘. Even entries open a solar month (month i opens at term
// 2i); the odd middle term 2k - 1 belongs to lunar month k.
inline constexpr std::int32_t SolarTermOffsets[25] = {
    0,      21355,  42843,  64498,  86335,  108366, 130578, 152958, 175471,
    198077, 220728, 243370, 265955, 288432, 310767, 332928, 354903, 376685,
    398290, 419736, 441060, 462295, 483493, 504693, 525949};

// Name tables (UTF-8). Pillars, weekdays and mansions are indexes into them.
extern const char *const SolarTermNames[25];
extern const char *const StemNames[10];
extern const char *const BranchNames[12];
extern const char *const GanzhiNames[60];   // stem i mod 10 + branch i mod 12
extern const char *const WeekdayNames[7];   // index 0 is Sunday
extern const char *const MansionNames[28];

// The four pillars of a moment: indexes 0..59 into GanzhiNames.
struct CalPillars {
    std::uint8_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
};

// One solar term: its index (0..24 into SolarTermNames) and its moment.
struct CalTerm {
    std::int16_t index = 0;
    CalMoment moment;
};

// The term that opened a moment's solar month, that month's middle term and
// the term that opens the next solar month.
struct CalSolarTerms {
    CalTerm opening;
    CalTerm middle;
    CalTerm next;
};

// The new moon beginning a lunar month, its full moon, and the new moon that
// begins the next month.
struct CalMoons {
    CalMoment newMoon;
    CalMoment fullMoon;
    CalMoment nextNewMoon;
};

// A Korean lunar date.
struct CalLunarDate {
    std::int32_t year = 0;
    std::int16_t month = 0;
    std::int16_t day = 0;
    bool leap = false;   // a leap (intercalary) month
    bool large = false;  // a month of 30 days

    friend bool operator==(const CalLunarDate &, const CalLunarDate &) = default;
};

// Day number in the year (1 January is 1). The day is not checked against the
// month's length (day 31 of April equals 1 May).
std::int16_t CalDayOfYear(std::int32_t year, std::int16_t month, std::int16_t day);

// Date 1 minus date 2 in days.
std::int32_t CalDaysBetween(std::int32_t year1, std::int16_t month1, std::int16_t day1,
                            std::int32_t year2, std::int16_t month2, std::int16_t day2);

// Moment 1 minus moment 2 in minutes.
std::int64_t CalMinutesBetween(const CalMoment &moment1, const CalMoment &moment2);

// The moment that lies `minutes` before `base` (after it for a negative count).
CalMoment CalDateFromMinutes(std::int64_t minutes, const CalMoment &base);

// Year, month, day and hour pillars of a moment. From 23:30 on the day pillar
// is already the next day's.
CalPillars GetGanzhi(const CalMoment &moment);

// The three solar terms around a moment (see CalSolarTerms).
CalSolarTerms GetSolarTerms(const CalMoment &moment);

// The angle brought into 0 <= x < 360.
long double NormalizeDegrees(long double angle);

// Moon minus sun longitude in degrees (0 <= x < 360), for a day count of
// universal time since AstroEpoch.
long double MoonSunElongation(long double days);

// New moon, full moon and next new moon of the lunar month holding the date.
CalMoons FindLunarMonthMoons(std::int32_t year, std::int16_t month, std::int16_t day);

// The Korean lunar date of a solar date.
CalLunarDate SolarToLunar(std::int32_t year, std::int16_t month, std::int16_t day);

// The solar date of a lunar date; with `leap` set, the leap month of that
// number when the year has one. Returns false, and leaves the outputs
// unwritten, when no lunar month matches. The day is not checked against the
// month's length (day 30 of a 29-day month is the next month's first day).
bool LunarToSolar(std::int32_t lunarYear, std::int16_t lunarMonth, std::int16_t lunarDay,
                  bool leap, std::int32_t &year, std::int16_t &month, std::int16_t &day);

// 0 (Sunday) .. 6, an index into WeekdayNames.
int GetWeekdayIndex(std::int32_t year, std::int16_t month, std::int16_t day);

// 0 .. 27, an index into MansionNames.
int GetMansionIndex(std::int32_t year, std::int16_t month, std::int16_t day);

// Empties the memo caches (for measurements of cold conversions).
void ClearCalendarCache();
