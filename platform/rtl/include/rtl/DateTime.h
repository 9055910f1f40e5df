// TDateTime is a day count from 30/12/1899, fraction = time of day, as the database stores dates.
// `Now`, `Date` and `Time` read a local clock that tests (and the host) can set.
#pragma once

#include <cstdint>
#include <functional>

#include "rtl/Export.h"

using TDateTime = double;
using Word = std::uint16_t;

RTL_API TDateTime EncodeDate(Word year, Word month, Word day);           // EConvertError when invalid
RTL_API TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);  // EConvertError when invalid
RTL_API bool TryEncodeDate(Word year, Word month, Word day, TDateTime& result);
RTL_API bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& result);
RTL_API void DecodeDate(TDateTime dt, Word& year, Word& month, Word& day);
RTL_API void DecodeTime(TDateTime dt, Word& hour, Word& min, Word& sec, Word& msec);  // msec rounded
RTL_API TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec);
RTL_API void DecodeDateTime(TDateTime dt, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                            Word& msec);

RTL_API bool IsLeapYear(Word year);
RTL_API Word DaysInAMonth(Word year, Word month);
RTL_API int DayOfWeek(TDateTime dt);  // 1 = Sunday ... 7 = Saturday

RTL_API TDateTime Now();
RTL_API TDateTime Date();
RTL_API TDateTime Time();

using TLocalClock = std::function<TDateTime()>;
RTL_API void SetLocalClock(TLocalClock clock);  // an empty function goes back to the system clock
RTL_API void ResetLocalClock();

RTL_API TDateTime DateOf(TDateTime dt);
RTL_API TDateTime TimeOf(TDateTime dt);  // the time of day, 0 <= t < 1, also before the base date
RTL_API TDateTime IncDay(TDateTime dt, int days = 1);
RTL_API TDateTime IncMonth(TDateTime dt, int months = 1);
RTL_API TDateTime IncHour(TDateTime dt, std::int64_t hours = 1);
RTL_API TDateTime IncMinute(TDateTime dt, std::int64_t minutes = 1);
RTL_API TDateTime IncSecond(TDateTime dt, std::int64_t seconds = 1);
RTL_API Word DayOf(TDateTime dt);
RTL_API Word MonthOf(TDateTime dt);
RTL_API Word YearOf(TDateTime dt);
RTL_API Word HourOf(TDateTime dt);
RTL_API Word MinuteOf(TDateTime dt);
RTL_API Word SecondOf(TDateTime dt);
RTL_API TDateTime StartOfTheMonth(TDateTime dt);
RTL_API TDateTime EndOfTheMonth(TDateTime dt);  // the last day at 23:59:59.999
RTL_API int DaysBetween(TDateTime a, TDateTime b);
RTL_API double SecondSpan(TDateTime a, TDateTime b);
