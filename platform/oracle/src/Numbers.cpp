// NUMBER arithmetic kept to decimal digits, and the fit of a number into a NUMBER(p,s) column. A
// double holds every decimal of 15 significant digits exactly enough to round back to it; what a
// sum, product or quotient adds beyond those digits is binary noise, rounded away here. The work
// is done on the 15 digits as an integer (below 10^15, exact in a double and in a long long) over
// an exact power of ten; magnitudes outside 1E-8 .. 1E15 go through decimal text.
#include "Numbers.h"

#include <algorithm>
#include <cmath>

#include "Formats.h"

namespace oracle {

namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kNegPow10[] = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};
constexpr long long kIntPow10[] = {
    1,         10,         100,         1000,         10000,         100000,         1000000,         10000000,
    100000000, 1000000000, 10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000, 1000000000000000};
constexpr int kExactPowers = 22;
constexpr int kDigits = 15;

// The e of 10^e <= m < 10^(e+1) for 1E-8 <= m < 1E15.
int DecimalExponent(double m)
{
    int e = 0;
    if (m >= 1) {
        while (e < kDigits - 1 && m >= kPow10[e + 1]) {
            ++e;
        }
        return e;
    }
    e = -1;
    while (e > -8 && m < kNegPow10[-e]) {
        --e;
    }
    return e;
}

// The 15 significant digits of `magnitude` (> 0) decide the places v is held to: v is `digits`
// over 10^places. False where no exact power of ten serves (then the caller goes through text) or
// where nothing finer than a unit is left to hold (16 digits and more).
bool Scaled(double v, double magnitude, long long& digits, int& places, bool& whole)
{
    whole = magnitude >= 1e15;
    if (whole || magnitude < 1e-8) {
        return false;
    }
    places = kDigits - 1 - DecimalExponent(magnitude);
    const double scaled = v * kPow10[places];
    if (std::fabs(scaled) >= 4.0e15) {
        return false;
    }
    // Below 2^52 the half is added exactly, and the conversion truncates: halves away from zero.
    digits = static_cast<long long>(scaled + (scaled >= 0 ? 0.5 : -0.5));
    return true;
}

// v kept to the 15 significant digits of `magnitude`.
double KeepDigitsOf(double v, double magnitude)
{
    long long digits = 0;
    int places = 0;
    bool whole = false;
    if (Scaled(v, magnitude, digits, places, whole)) {
        return static_cast<double>(digits) / kPow10[places];
    }
    if (whole) {
        return v;
    }
    return RoundDecimal(v, kDigits - 1 - static_cast<int>(std::floor(std::log10(magnitude))));
}

}  // namespace

double Significant15(double v)
{
    if (v == 0 || !std::isfinite(v)) {
        return v;
    }
    return KeepDigitsOf(v, std::fabs(v));
}

double DecimalSum(double a, double b)
{
    const double r = a + b;
    const double m = std::max(std::fabs(a), std::fabs(b));
    if (m == 0 || !std::isfinite(r)) {
        return r;
    }
    return KeepDigitsOf(r, m);
}

double DecimalProduct(double a, double b)
{
    return Significant15(a * b);
}

double DecimalQuotient(double a, double b)
{
    return Significant15(a / b);
}

double DecimalMod(double a, double b)
{
    if (b == 0) {
        return a;
    }
    // The quotient is read as a decimal first: 0.3 / 0.1 is 3, not 2.9999999999999996.
    const double q = std::trunc(DecimalQuotient(a, b));
    return DecimalSum(a, -DecimalProduct(b, q));
}

bool RoundFast(double v, int places, bool truncate, double& out)
{
    if (v == 0) {
        out = 0;
        return true;
    }
    long long digits = 0;
    int held = 0;
    bool whole = false;
    if (places < 0 || places > kExactPowers || !std::isfinite(v) || !Scaled(v, std::fabs(v), digits, held, whole)) {
        return false;
    }
    const int cut = held - places;  // digits to drop
    if (cut <= 0) {
        out = static_cast<double>(digits) / kPow10[held];
        return true;
    }
    if (cut > kDigits) {
        out = 0;  // below half a unit of the last place kept
        return true;
    }
    const long long unit = kIntPow10[cut];
    const long long kept = truncate ? digits / unit : (digits + (digits >= 0 ? unit / 2 : -unit / 2)) / unit;
    out = static_cast<double>(kept) / kPow10[places];
    return true;
}

Fit FitNumber(double v, int precision, int scale, double& out)
{
    if (!std::isfinite(v)) {
        return Fit::Overflow;
    }
    const bool declared = precision > 0 || scale >= 0;
    double r = v;
    if (declared && !(scale >= 0 && v == std::floor(v))) {
        r = RoundDecimal(v, scale);
    }
    if (precision > 0 && std::fabs(r) >= std::pow(10.0, precision - scale)) {
        return Fit::Precision;
    }
    if (std::fabs(r) >= kNumberLimit) {
        return Fit::Overflow;
    }
    out = r;
    return Fit::Ok;
}

Fit FitInteger(long long n, int precision, int scale)
{
    const int digits = precision - std::max(scale, 0);
    if (precision <= 0 || digits > 18) {
        return Fit::Ok;
    }
    long long limit = 1;
    for (int i = 0; i < digits; ++i) {
        limit *= 10;
    }
    return n > -limit && n < limit ? Fit::Ok : Fit::Precision;
}

}  // namespace oracle
