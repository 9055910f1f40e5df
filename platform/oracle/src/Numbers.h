// NUMBER arithmetic on binary doubles, with Oracle's decimal results for values of up to 15
// significant digits: each result is rounded to the decimal digits its operands carry, so that
// 69.9 - 69 is 0.9 and 0.1 * 3 equals 0.3. Also what writing a number into a NUMBER(p,s) does.
#pragma once

namespace oracle {

// a + b kept to the 15 significant digits of the larger operand (a - b is a + -b).
[[nodiscard]] double DecimalSum(double a, double b);
// a * b and a / b (b not 0) rounded to 15 significant digits.
[[nodiscard]] double DecimalProduct(double a, double b);
[[nodiscard]] double DecimalQuotient(double a, double b);
// MOD(a, b): a - b * TRUNC(a / b), a itself when b is 0.
[[nodiscard]] double DecimalMod(double a, double b);
// v rounded to 15 significant digits.
[[nodiscard]] double Significant15(double v);
// ROUND(v, places) (halves away from zero) or TRUNC(v, places) of the 15 significant digits of v,
// without text, where the digits allow (|v| below 1E15, places 0 to 22); false otherwise.
[[nodiscard]] bool RoundFast(double v, int places, bool truncate, double& out);

// The largest magnitude a NUMBER holds, below 1E126.
inline constexpr double kNumberLimit = 1e126;

enum class Fit { Ok, Precision, Overflow };
// A number written to a NUMBER(precision, scale) column (precision 0 and scale -1 when not
// declared): rounded to the scale, then refused past the precision (ORA-01438) or past what a
// NUMBER holds at all (ORA-01426). `out` is the value stored.
[[nodiscard]] Fit FitNumber(double v, int precision, int scale, double& out);
// The same for an integer and a column of no negative scale, where it is stored as it is; counted
// in integers, as a double would round eighteen nines up to 1E18.
[[nodiscard]] Fit FitInteger(long long n, int precision, int scale);

}  // namespace oracle
