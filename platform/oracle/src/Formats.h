// Oracle's conversions between numbers, dates and text: the implicit ones under the session's NLS
// settings and the TO_CHAR / TO_NUMBER / TO_DATE format models. Dates are day counts from
// 30/12/1899 (fraction = time of day). Decimal rounding is done on decimal digits, half away from zero.
#pragma once

#include <string>

#include "oracle/Oracle.h"

namespace oracle {

// TO_CHAR(n) without a format: integers plainly, fractions without a leading zero (",5").
[[nodiscard]] std::string NumberToText(double v, const Nls& nls);
// Implicit TO_NUMBER: digits, a sign, the NLS decimal character, an exponent; blanks around.
[[nodiscard]] bool TextToNumber(const std::string& s, const Nls& nls, double& out);
// TO_NUMBER(s, fmt): group separators, currency and blanks of the model are skipped.
[[nodiscard]] bool TextToNumberFormat(const std::string& s, const std::string& fmt, const Nls& nls, double& out);
// TO_CHAR(n, fmt); an unknown model element gives false. Without FM the L element is the
// currency symbol blank-padded on the left to the ten characters NLS_CURRENCY may have.
[[nodiscard]] bool FormatNumber(double v, const std::string& fmt, const Nls& nls, std::string& out);
// The 'nlsparam' of TO_CHAR and TO_NUMBER (NLS_NUMERIC_CHARACTERS = ''dg'' NLS_CURRENCY = ''text''
// NLS_ISO_CURRENCY = territory) over the session's settings; false for a string Oracle refuses.
[[nodiscard]] bool ApplyNlsParam(const std::string& param, Nls& nls);

[[nodiscard]] std::string FormatDate(double d, const std::string& fmt);
// TO_DATE(s, fmt): 0 when read, else the ORA code of the failure. `now` supplies the missing year
// and month as Oracle does.
[[nodiscard]] int ParseDate(const std::string& s, const std::string& fmt, double now, double& out);
[[nodiscard]] const char* DateErrorText(int code);
// DATE 'YYYY-MM-DD' literals.
[[nodiscard]] bool ParseDateLiteral(const std::string& s, double& out);

// Decimal rounding and truncation of Oracle's ROUND(n, k) and TRUNC(n, k).
[[nodiscard]] double RoundDecimal(double v, int places);
[[nodiscard]] double TruncDecimal(double v, int places);

[[nodiscard]] std::string FormatSqlReal(double v);

// Calendar helpers on day counts.
[[nodiscard]] double DaysFromCivil(int y, int m, int d);
void CivilFromDays(double days, int& y, int& m, int& d);
[[nodiscard]] int DaysInMonth(int y, int m);

}  // namespace oracle
