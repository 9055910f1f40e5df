// Text, number and date conversions under the library's format settings. Text is UTF-8 and every
// position and length counts characters (code points), never bytes, with 1-based positions.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Export.h"
#include "rtl/FormatSettings.h"
#include "rtl/Set.h"
#include "rtl/Variant.h"

// Characters
RTL_API int Length(const std::string& s);
RTL_API std::string Copy(const std::string& s, int index, int count);
RTL_API int Pos(const std::string& sub, const std::string& s);
RTL_API int PosEx(const std::string& sub, const std::string& s, int offset);
RTL_API void Insert(const std::string& sub, std::string& s, int index);
RTL_API void Delete(std::string& s, int index, int count);
RTL_API std::string StringOfChar(const std::string& ch, int count);  // `ch` is one character
RTL_API std::string LeftStr(const std::string& s, int count);
RTL_API std::string RightStr(const std::string& s, int count);
RTL_API std::u32string ToUtf32(const std::string& s);  // invalid bytes pass through as U+FFFD
RTL_API std::string FromUtf32(const std::u32string& s);

RTL_API std::string Trim(const std::string& s);  // blanks and control characters
RTL_API std::string TrimLeft(const std::string& s);
RTL_API std::string TrimRight(const std::string& s);
RTL_API std::string UpperCase(const std::string& s);      // ASCII letters only
RTL_API std::string LowerCase(const std::string& s);      // ASCII letters only
RTL_API std::string AnsiUpperCase(const std::string& s);  // accented letters too
RTL_API std::string AnsiLowerCase(const std::string& s);
RTL_API bool SameText(const std::string& a, const std::string& b);  // ASCII case-insensitive
RTL_API int CompareText(const std::string& a, const std::string& b);
RTL_API bool AnsiSameText(const std::string& a, const std::string& b);
RTL_API std::string QuotedStr(const std::string& s);

enum class TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = Set<TReplaceFlag>;
inline constexpr TReplaceFlag rfReplaceAll = TReplaceFlag::rfReplaceAll;
inline constexpr TReplaceFlag rfIgnoreCase = TReplaceFlag::rfIgnoreCase;
RTL_API std::string StringReplace(const std::string& s, const std::string& oldPattern, const std::string& newPattern,
                                  TReplaceFlags flags);

// Numbers
RTL_API std::string IntToStr(std::int64_t v);
RTL_API std::int64_t StrToInt64(const std::string& s);  // EConvertError "'x' is not a valid integer value"
RTL_API int StrToInt(const std::string& s);
RTL_API int StrToIntDef(const std::string& s, int def);
RTL_API bool TryStrToInt(const std::string& s, int& v);
RTL_API bool TryStrToInt64(const std::string& s, std::int64_t& v);

RTL_API double StrToFloat(const std::string& s);  // EConvertError "'x' is not a valid floating point value"
RTL_API double StrToFloatDef(const std::string& s, double def);
RTL_API bool TryStrToFloat(const std::string& s, double& v);

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
inline constexpr TFloatFormat ffGeneral = TFloatFormat::ffGeneral;
inline constexpr TFloatFormat ffExponent = TFloatFormat::ffExponent;
inline constexpr TFloatFormat ffFixed = TFloatFormat::ffFixed;
inline constexpr TFloatFormat ffNumber = TFloatFormat::ffNumber;
inline constexpr TFloatFormat ffCurrency = TFloatFormat::ffCurrency;

RTL_API std::string FloatToStr(double v);  // shortest form, up to 15 significant digits
RTL_API std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits);
RTL_API std::string FormatFloat(const std::string& format, double v);
RTL_API std::string CurrToStr(double v);
// `value` rounded to the power of ten `digit` (-4: four decimals), halves to the even neighbour as the
// processor rounds, the scaling done in extended precision.
RTL_API double RoundTo(double value, int digit);

// Format("%d %s %.2f %.2n %5.1f %-10s %x %%", {...}); EConvertError on a mismatch.
RTL_API std::string Format(const std::string& format, std::initializer_list<Variant> args);

RTL_API std::string BoolToStr(bool v, bool useBoolStrs = false);  // "-1"/"0", or "True"/"False"
RTL_API bool StrToBool(const std::string& s);                     // EConvertError when neither
RTL_API bool TryStrToBool(const std::string& s, bool& v);

// Dates
RTL_API std::string FormatDateTime(const std::string& format, TDateTime dt);
RTL_API std::string DateToStr(TDateTime dt);
RTL_API std::string TimeToStr(TDateTime dt);
RTL_API std::string DateTimeToStr(TDateTime dt);    // the time only when it is not midnight
RTL_API TDateTime StrToDate(const std::string& s);  // EConvertError "'x' is not a valid date"
RTL_API TDateTime StrToDateDef(const std::string& s, TDateTime def);
RTL_API bool TryStrToDate(const std::string& s, TDateTime& v);
RTL_API TDateTime StrToTime(const std::string& s);
RTL_API bool TryStrToTime(const std::string& s, TDateTime& v);
RTL_API TDateTime StrToDateTime(const std::string& s);
RTL_API bool TryStrToDateTime(const std::string& s, TDateTime& v);
