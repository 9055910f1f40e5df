// Calendar arithmetic on TDateTime. Before 30/12/1899 the value is negative but its fraction still
// counts forward from the start of the day (-1.25 is 29/12/1899 06:00), so arithmetic that moves
// across the base date goes through a linear millisecond count.
#include "rtl/DateTime.h"

#include <cmath>
#include <ctime>
#include <mutex>

#include "rtl/Exceptions.h"

namespace {

// Milliseconds in one day, the unit of the linear millisecond count used for all rounding and day
// arithmetic.
constexpr std::int64_t kMsPerDay = 86'400'000;

// Days from 0001-01-01 style civil date, shifted so that 1899-12-30 is day 0 (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // January and February are counted as months 11 and 12 of the previous year, so the leap day
    // falls at the end of the shifted year.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Subtracting 719468 puts day 0 at 1970-01-01, and adding 25569 moves it to 1899-12-30, so
    // 1900-01-01 comes out as 2.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 25569;
}

// Inverse of daysFromCivil: undoes the same offsets and era split, so day 0 decodes to 1899, 12,
// 30.
void civilFromDays(std::int64_t z, Word& year, Word& month, Word& day)
{
    z += 719468 - 25569;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<Word>(y + (m <= 2 ? 1 : 0));
    month = static_cast<Word>(m);
    day = static_cast<Word>(d);
}

// The value rounded to milliseconds, split into its day and its time of day.
void splitMs(TDateTime dt, std::int64_t& days, std::int64_t& msOfDay)
{
    // Rounds to the nearest millisecond. Division truncates toward zero and the remainder uses the
    // absolute total, so -1.25 gives total -108,000,000, days -1 and msOfDay 21,600,000 (06:00).
    const auto total = static_cast<std::int64_t>(std::llround(dt * static_cast<double>(kMsPerDay)));
    days = total / kMsPerDay;
    msOfDay = (total < 0 ? -total : total) % kMsPerDay;
}

// Turns the forward-counting fraction into a signed offset from 30/12/1899 00:00: -1.25 gives
// -86,400,000 + 21,600,000 = -64,800,000, which is 18 hours before the base.
std::int64_t toLinearMs(TDateTime dt)
{
    std::int64_t days = 0;
    std::int64_t ms = 0;
    splitMs(dt, days, ms);
    return days * kMsPerDay + ms;
}

TDateTime fromLinearMs(std::int64_t linear)
{
    // Floors the division so the time of day is never negative: -64,800,000 first gives days 0 and
    // ms -64,800,000, is corrected to days -1 and ms 21,600,000, and returns -1 - 0.25 = -1.25.
    std::int64_t days = linear / kMsPerDay;
    std::int64_t ms = linear % kMsPerDay;
    if (ms < 0) {
        days -= 1;
        ms += kMsPerDay;
    }
    const double time = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    return days < 0 ? static_cast<double>(days) - time : static_cast<double>(days) + time;
}

// Guards the override clock, which Now reads and SetLocalClock writes from any thread.
std::mutex& clockMutex()
{
    static std::mutex m;
    return m;
}

// An empty clock means Now falls back to the system time.
TLocalClock& localClock()
{
    static TLocalClock clock;
    return clock;
}

TDateTime systemNow()
{
    // Reads wall-clock time and converts it to local calendar fields. A leap second (tm_sec 60) is
    // clamped to 59 because EncodeTime rejects 60, and nanoseconds are truncated to milliseconds.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    return EncodeDateTime(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                          static_cast<Word>(local.tm_mday), static_cast<Word>(local.tm_hour),
                          static_cast<Word>(local.tm_min), static_cast<Word>(local.tm_sec > 59 ? 59 : local.tm_sec),
                          static_cast<Word>(ts.tv_nsec / 1'000'000));
}

// Holds DecodeDate's outputs so the single-field accessors can return one member.
struct DateParts {
    Word year = 0;
    Word month = 0;
    Word day = 0;
};

struct TimeParts {
    Word hour = 0;
    Word min = 0;
    Word sec = 0;
    Word msec = 0;
};

DateParts dateParts(TDateTime dt)
{
    DateParts p;
    DecodeDate(dt, p.year, p.month, p.day);
    return p;
}

TimeParts timeParts(TDateTime dt)
{
    TimeParts p;
    DecodeTime(dt, p.hour, p.min, p.sec, p.msec);
    return p;
}

}  // namespace

// Gregorian rule: 1900 is not a leap year, but 2000 is.
bool IsLeapYear(Word year)
{
    return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0);
}

Word DaysInAMonth(Word year, Word month)
{
    static constexpr Word kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returns 0 for an invalid month, so any day check against the result fails.
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& result)
{
    // Only years 1 to 9999 are accepted. The result is a whole number of days with no time
    // fraction.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month)) {
        return false;
    }
    result = static_cast<double>(daysFromCivil(year, month, day));
    return true;
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& result)
{
    if (hour > 23 || min > 59 || sec > 59 || msec > 999) {
        return false;
    }
    // Word promotes to int for the hour and minute products, and the 1000LL factor widens the
    // rest. For example, 12:00:00.000 gives 43,200,000 ms, which is 0.5 day.
    const std::int64_t ms = ((hour * 60 + min) * 60 + sec) * 1000LL + msec;
    result = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    return true;
}

TDateTime EncodeDate(Word year, Word month, Word day)
{
    TDateTime r = 0;
    if (!TryEncodeDate(year, month, day, r)) {
        throw EConvertError("Invalid argument to date encode");
    }
    return r;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec)
{
    TDateTime r = 0;
    if (!TryEncodeTime(hour, min, sec, msec, r)) {
        throw EConvertError("Invalid argument to time encode");
    }
    return r;
}

TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec)
{
    const TDateTime date = EncodeDate(year, month, day);
    const TDateTime time = EncodeTime(hour, min, sec, msec);
    // For dates before the base, the time is subtracted so that the fraction still counts forward:
    // 29/12/1899 06:00 becomes -1 - 0.25 = -1.25.
    return date < 0 ? date - time : date + time;
}

// Rounds to milliseconds first, so a time within half a millisecond of midnight decodes as the
// next day.
void DecodeDate(TDateTime dt, Word& year, Word& month, Word& day)
{
    std::int64_t days = 0;
    std::int64_t ms = 0;
    splitMs(dt, days, ms);
    civilFromDays(days, year, month, day);
}

// msOfDay is below kMsPerDay, so hour is at most 23.
void DecodeTime(TDateTime dt, Word& hour, Word& min, Word& sec, Word& msec)
{
    std::int64_t days = 0;
    std::int64_t ms = 0;
    splitMs(dt, days, ms);
    msec = static_cast<Word>(ms % 1000);
    ms /= 1000;
    sec = static_cast<Word>(ms % 60);
    ms /= 60;
    min = static_cast<Word>(ms % 60);
    hour = static_cast<Word>(ms / 60);
}

void DecodeDateTime(TDateTime dt, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec, Word& msec)
{
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, min, sec, msec);
}

int DayOfWeek(TDateTime dt)
{
    std::int64_t days = 0;
    std::int64_t ms = 0;
    splitMs(dt, days, ms);
    // 30/12/1899 was a Saturday.
    const std::int64_t r = ((days + 6) % 7 + 7) % 7;
    // Yields 1 for Sunday through 7 for Saturday. Day 0 gives (0+6)%7+1 = 7. The second modulo
    // keeps negative days in range: -7 gives -1, then 6, then 7.
    return static_cast<int>(r) + 1;
}

void SetLocalClock(TLocalClock clock)
{
    // Replacing the clock with an empty one restores the system time.
    const std::lock_guard<std::mutex> lock(clockMutex());
    localClock() = std::move(clock);
}

void ResetLocalClock()
{
    SetLocalClock(nullptr);
}

TDateTime Now()
{
    // Copies the clock under the lock and calls it after the lock is released, so the clock can
    // itself call SetLocalClock without deadlocking.
    TLocalClock clock;
    {
        const std::lock_guard<std::mutex> lock(clockMutex());
        clock = localClock();
    }
    return clock ? clock() : systemNow();
}

TDateTime Date()
{
    return DateOf(Now());
}

TDateTime Time()
{
    return TimeOf(Now());
}

// Day part truncated toward zero, so -1.25 gives -1.0; TimeOf gives 0.25 for the same value.
TDateTime DateOf(TDateTime dt)
{
    std::int64_t days = 0;
    std::int64_t ms = 0;
    splitMs(dt, days, ms);
    return static_cast<double>(days);
}

TDateTime TimeOf(TDateTime dt)
{
    std::int64_t days = 0;
    std::int64_t ms = 0;
    splitMs(dt, days, ms);
    return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

TDateTime IncDay(TDateTime dt, int days)
{
    // Goes through the linear count so that moves across the base date stay correct: -1.25 plus
    // one day is -64,800,000 + 86,400,000 = 21,600,000, which is 0.25.
    return fromLinearMs(toLinearMs(dt) + static_cast<std::int64_t>(days) * kMsPerDay);
}

TDateTime IncMonth(TDateTime dt, int months)
{
    Word y = 0;
    Word m = 0;
    Word d = 0;
    DecodeDate(dt, y, m, d);
    // Counts whole months from year 0 and clamps the day to the target month's last day: 31 Jan
    // 2024 plus 1 gives index 24289, which is Feb 2024, so the result is 29 Feb. EncodeDate throws
    // if the year leaves 1 to 9999.
    const std::int64_t index = static_cast<std::int64_t>(y) * 12 + (m - 1) + months;
    const auto ny = static_cast<Word>(index / 12);
    const auto nm = static_cast<Word>(index % 12 + 1);
    const Word last = DaysInAMonth(ny, nm);
    const TDateTime date = EncodeDate(ny, nm, d > last ? last : d);
    const TDateTime time = TimeOf(dt);
    return date < 0 ? date - time : date + time;
}

TDateTime IncHour(TDateTime dt, std::int64_t hours)
{
    return fromLinearMs(toLinearMs(dt) + hours * 3'600'000);
}

TDateTime IncMinute(TDateTime dt, std::int64_t minutes)
{
    return fromLinearMs(toLinearMs(dt) + minutes * 60'000);
}

TDateTime IncSecond(TDateTime dt, std::int64_t seconds)
{
    return fromLinearMs(toLinearMs(dt) + seconds * 1000);
}

// Each single-field accessor decodes the whole date or time and keeps one part.
Word DayOf(TDateTime dt)
{
    return dateParts(dt).day;
}

Word MonthOf(TDateTime dt)
{
    return dateParts(dt).month;
}

Word YearOf(TDateTime dt)
{
    return dateParts(dt).year;
}

Word HourOf(TDateTime dt)
{
    return timeParts(dt).hour;
}

Word MinuteOf(TDateTime dt)
{
    return timeParts(dt).min;
}

Word SecondOf(TDateTime dt)
{
    return timeParts(dt).sec;
}

TDateTime StartOfTheMonth(TDateTime dt)
{
    const DateParts p = dateParts(dt);
    return EncodeDate(p.year, p.month, 1);
}

// Returns the last millisecond of the month, 23:59:59.999.
TDateTime EndOfTheMonth(TDateTime dt)
{
    const DateParts p = dateParts(dt);
    return EncodeDateTime(p.year, p.month, DaysInAMonth(p.year, p.month), 23, 59, 59, 999);
}

int DaysBetween(TDateTime a, TDateTime b)
{
    // Gives the absolute span, truncated to whole days, so 1.5 days returns 1.
    const std::int64_t span = toLinearMs(a) - toLinearMs(b);
    return static_cast<int>((span < 0 ? -span : span) / kMsPerDay);
}

double SecondSpan(TDateTime a, TDateTime b)
{
    // Gives the absolute span in seconds at millisecond resolution.
    const std::int64_t span = toLinearMs(a) - toLinearMs(b);
    return static_cast<double>(span < 0 ? -span : span) / 1000.0;
}
