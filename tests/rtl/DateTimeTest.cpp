// TDateTime arithmetic: the day count, leap years and month ends, rounding and the settable clock.
#include <gtest/gtest.h>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace {

// Resets the clock after every test so that a clock one test sets is not seen by the others.
class DateTime : public ::testing::Test {
protected:
    void TearDown() override { ResetLocalClock(); }
};

// Checks year, month and day separately, so a failure shows which part differs.
void ExpectDate(TDateTime dt, Word y, Word m, Word d)
{
    Word yy = 0;
    Word mm = 0;
    Word dd = 0;
    DecodeDate(dt, yy, mm, dd);
    EXPECT_EQ(yy, y);
    EXPECT_EQ(mm, m);
    EXPECT_EQ(dd, d);
}

TEST_F(DateTime, DayCountFromTheBaseDate)
{
    // Day 0 is 30/12/1899, and earlier dates are negative. DayOfWeek counts Sunday as 1, so day 0,
    // a Saturday, gives 7.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
    EXPECT_EQ(EncodeDate(2024, 3, 5), 45356);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
    ExpectDate(45356, 2024, 3, 5);
    ExpectDate(-693593, 1, 1, 1);
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 5)), 3);  // Tuesday
    EXPECT_EQ(DayOfWeek(0), 7);                       // Saturday
    EXPECT_EQ(DayOfWeek(-1), 6);
}

TEST_F(DateTime, LeapYearsAndMonthEnds)
{
    struct Row {
        const char* name;
        Word year, month, days;
    };
    // A year divisible by 4 is leap, except a century year not divisible by 400: 1900 is not leap,
    // 2000 is. The 15th at 18:00 checks that the month start drops the time and that the month end
    // is the last day at 23:59:59.999.
    const Row rows[] = {
        {"leap year February", 2024, 2, 29},
        {"common year February", 2023, 2, 28},
        {"century not leap", 1900, 2, 28},
        {"fourth century leap", 2000, 2, 29},
        {"April", 2024, 4, 30},
        {"December", 2024, 12, 31},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DaysInAMonth(row.year, row.month), row.days);
        const TDateTime mid = EncodeDate(row.year, row.month, 15) + 0.75;
        EXPECT_EQ(StartOfTheMonth(mid), EncodeDate(row.year, row.month, 1));
        EXPECT_EQ(EndOfTheMonth(mid), EncodeDateTime(row.year, row.month, row.days, 23, 59, 59, 999));
        TDateTime r = 0;
        EXPECT_FALSE(TryEncodeDate(row.year, row.month, static_cast<Word>(row.days + 1), r));
    }
    EXPECT_THROW((void)EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW((void)EncodeDate(2024, 13, 1), EConvertError);
    EXPECT_THROW((void)EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST_F(DateTime, NegativeValuesCountTheTimeForwardFromTheDay)
{
    // The sign applies only to the day: -1.25 is day -1 plus a quarter day counted forward, which
    // is 06:00. So 18 hours later reaches 0.0, and 24 hours later gives 0.25, not -0.25.
    const TDateTime dt = EncodeDateTime(1899, 12, 29, 6, 0, 0, 0);
    EXPECT_DOUBLE_EQ(dt, -1.25);
    ExpectDate(dt, 1899, 12, 29);
    EXPECT_EQ(HourOf(dt), 6);
    EXPECT_DOUBLE_EQ(IncHour(dt, 18), 0.0);
    EXPECT_DOUBLE_EQ(IncHour(dt, 24), 0.25);  // 30/12/1899 06:00
    EXPECT_DOUBLE_EQ(IncDay(0.25, -1), -1.25);
    EXPECT_EQ(DaysBetween(-1.25, 0.25), 1);
}

TEST_F(DateTime, DecodeTimeRoundsToMilliseconds)
{
    Word h = 0;
    Word n = 0;
    Word s = 0;
    Word z = 0;
    // DecodeTime rounds to the nearest millisecond, so 0.4 ms drops and 0.6 ms counts as 1.
    DecodeTime(EncodeTime(10, 20, 30, 0) + 0.0004 / 86400.0, h, n, s, z);
    EXPECT_EQ(z, 0);
    DecodeTime(EncodeTime(10, 20, 30, 0) + 0.0006 / 86400.0, h, n, s, z);
    EXPECT_EQ(z, 1);
    // Just short of midnight rounds into the next day.
    const TDateTime late = EncodeDate(2024, 2, 29) + (86399.9996 / 86400.0);
    ExpectDate(late, 2024, 3, 1);
    EXPECT_EQ(HourOf(late), 0);
    DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, z);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(n, 59);
    EXPECT_EQ(s, 59);
    EXPECT_EQ(z, 999);
}

TEST_F(DateTime, Increments)
{
    const TDateTime jan31 = EncodeDateTime(2024, 1, 31, 8, 0, 0, 0);
    // IncMonth keeps the time and clamps the day to the last day of the target month. From 31
    // January, one month gives 29/02/2024, -2 gives 30/11/2023 and 13 gives 28/02/2025.
    EXPECT_EQ(IncMonth(jan31), EncodeDateTime(2024, 2, 29, 8, 0, 0, 0));
    EXPECT_EQ(IncMonth(jan31, -2), EncodeDateTime(2023, 11, 30, 8, 0, 0, 0));
    EXPECT_EQ(IncMonth(jan31, 13), EncodeDateTime(2025, 2, 28, 8, 0, 0, 0));
    EXPECT_EQ(IncDay(jan31, 30), EncodeDateTime(2024, 3, 1, 8, 0, 0, 0));
    EXPECT_EQ(IncMinute(jan31, 16 * 60), EncodeDateTime(2024, 2, 1, 0, 0, 0, 0));
    EXPECT_EQ(IncSecond(jan31, -1), EncodeDateTime(2024, 1, 31, 7, 59, 59, 0));
    EXPECT_EQ(DayOf(jan31), 31);
    EXPECT_EQ(MonthOf(jan31), 1);
    EXPECT_EQ(YearOf(jan31), 2024);
    EXPECT_EQ(DateOf(jan31), EncodeDate(2024, 1, 31));
    EXPECT_DOUBLE_EQ(TimeOf(jan31), 8.0 / 24);
    // DaysBetween counts whole days, so 29 days and 16 hours gives 29.
    EXPECT_EQ(DaysBetween(jan31, EncodeDate(2024, 3, 1)), 29);
    EXPECT_DOUBLE_EQ(SecondSpan(EncodeTime(1, 0, 0, 0), EncodeTime(1, 0, 3, 500)), 3.5);
}

TEST_F(DateTime, ClockCanBeSetAndReset)
{
    const TDateTime fixed = EncodeDateTime(2026, 12, 15, 9, 30, 0, 0);
    SetLocalClock([fixed] { return fixed; });
    EXPECT_EQ(Now(), fixed);
    EXPECT_EQ(Date(), EncodeDate(2026, 12, 15));
    EXPECT_DOUBLE_EQ(Time(), EncodeTime(9, 30, 0, 0));
    ResetLocalClock();
    // After the reset, Now reads the real clock, so it is checked only against a past date and
    // against the pinned value.
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
    EXPECT_NE(Now(), fixed);
}

}  // namespace
