// Numbers and dates to and from text under the library's format settings. Rounding works on the
// value's shortest decimal form (2.675 is "2.675"), halves away from zero, so what the user sees
// as a half rounds up in magnitude whatever its binary neighbour is.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "Utf8.h"
#include "rtl/SysUtils.h"

namespace {

// value = 0.digits x 10^exponent; `digits` has no leading or trailing zeros, empty for zero.
struct Decimal {
    bool negative = false;
    // Significant digits, most significant first: 12.5 is "125" with exponent 2, and 0.05 is "5"
    // with exponent -1.
    std::string digits;
    int exponent = 0;
};

void stripTrailingZeros(Decimal& d)
{
    // Trailing zeros carry no value because the exponent fixes the point; a value left with no
    // digits becomes the single zero form, exponent 0.
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    if (d.digits.empty()) {
        d.exponent = 0;
    }
}

// A value with at most four decimals as m / 10^k, without the general conversion: the first scale
// whose nearest integer m gives back the value is its shortest form (below 2^50 a scaled value
// lies within a quarter of at most one integer that can give it back); false for any other value.
bool scaledInteger(double a, long long& m, int& k)
{
    static constexpr double kScales[] = {1, 10, 100, 1000, 10000};
    // Below 1e-4, no nonzero value has at most four decimals; below 1e11, the largest scaled value
    // (times 10^4) stays under the 2^50 bound checked in the loop.
    if (!(a >= 1e-4 && a < 1e11)) {
        return false;
    }
    for (k = 0; k < 5; ++k) {
        // Rounded half up, not to even: a half is never a scaled value that gives `a` back.
        const double scaled = static_cast<double>(static_cast<long long>(a * kScales[k] + 0.5));
        if (scaled >= 0x1p50) {
            return false;
        }
        // For example, 2.675 matches no scale below 1000, and at 1000 it gives m = 2675, k = 3,
        // because 2675 / 1000 is the double nearest 2.675.
        if (scaled / kScales[k] == a && scaled >= 1) {
            m = static_cast<long long>(scaled);
            return true;
        }
    }
    return false;
}

// The shortest digits of such a value.
bool fewDecimals(double a, Decimal& d)
{
    long long m = 0;
    int k = 0;
    if (!scaledInteger(a, m, k)) {
        return false;
    }
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, m);
    const std::size_t count = static_cast<std::size_t>(res.ptr - buf);
    d.digits.assign(buf, count);
    // The digit count minus the scale places the point: m 2675, k 3 gives "2675" with exponent 1,
    // and m 1500, k 0 gives "15" with exponent 4 after the trailing zeros are stripped.
    d.exponent = static_cast<int>(count) - k;
    stripTrailingZeros(d);
    return true;
}

Decimal toDecimal(double v)
{
    Decimal d;
    // signbit keeps -0.0 negative; zero returns with empty digits, which every formatter below
    // treats as zero.
    d.negative = std::signbit(v);
    if (v == 0.0) {
        return d;
    }
    if (fewDecimals(std::fabs(v), d)) {
        return d;
    }
    char buf[64];
    // Without a precision argument, std::to_chars writes the shortest digits that read back as the
    // same double.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    // "d.ddde-xx": the digits without the point, then the exponent, read in place.
    char digits[sizeof buf];
    std::size_t count = 0;
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p != '.') {
            digits[count++] = *p;
        }
    }
    int exponent = 0;
    bool negativeExponent = false;
    if (p < res.ptr) {
        ++p;
        if (p < res.ptr && (*p == '-' || *p == '+')) {
            negativeExponent = *p == '-';
            ++p;
        }
        for (; p < res.ptr; ++p) {
            exponent = exponent * 10 + (*p - '0');
        }
    }
    d.digits.assign(digits, count);
    // Scientific d.ddd x 10^e equals 0.dddd x 10^(e+1): "1.5e-07" gives digits "15" and exponent
    // -6.
    d.exponent = (negativeExponent ? -exponent : exponent) + 1;
    stripTrailingZeros(d);
    return d;
}

// Keeps the first `keep` significant digits, rounding the dropped part half away from zero.
void roundDigits(Decimal& d, int keep)
{
    if (d.digits.empty() || keep >= static_cast<int>(d.digits.size())) {
        return;
    }
    // A negative keep means that even the first digit lies past the rounding place, so the value
    // rounds to zero: 0.06 at zero decimals has keep -1. A keep of 0 still rounds on the first
    // digit: 0.6 at zero decimals becomes "1" with exponent 1.
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    // Only the first dropped digit decides. Because the digits are the shortest form, 2.675 to two
    // decimals sees a '5' and gives 2.68.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        // Carry: trailing nines turn to zeros. If every kept digit was a nine, a leading 1 is
        // inserted and the point moves one place. For 9.96 at one decimal, "99" becomes "00", then
        // "100" with exponent 2, which is 10.
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exponent += 1;
        } else {
            d.digits[static_cast<std::size_t>(i)] += 1;
        }
    }
    stripTrailingZeros(d);
}

void roundDecimals(Decimal& d, int decimals)
{
    // Decimals count from the point, while keep counts from the first significant digit: 2.675 has
    // exponent 1, so two decimals keep 3 digits.
    roundDigits(d, d.exponent + decimals);
}

std::string integerDigits(const Decimal& d)
{
    std::string out;
    // Positions past the stored digits are zeros: "15" with exponent 4 gives "1500". An exponent
    // of 0 or less gives an empty string, which callers show as "0".
    for (int i = 0; i < d.exponent; ++i) {
        out += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
    }
    return out;
}

std::string fractionDigits(const Decimal& d, int count)
{
    std::string out;
    for (int j = 0; j < count; ++j) {
        // The index is relative to the digits and is negative for zeros just after the point: 0.05
        // ("5", exponent -1) with 3 places reads indexes -1, 0, 1 and gives "050".
        const int idx = d.exponent + j;
        out += idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(idx)] : '0';
    }
    return out;
}

std::string allFractionDigits(const Decimal& d)
{
    // The number of digits that lie after the point; none when the value is a whole number.
    const int count = static_cast<int>(d.digits.size()) - d.exponent;
    return count > 0 ? fractionDigits(d, count) : std::string{};
}

std::string group(const std::string& digits)
{
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        // left counts the digits still to come, and a separator follows each position that leaves
        // a multiple of three: "1234567" becomes "1,234,567" when the separator is ','.
        const std::size_t left = n - i - 1;
        if (left > 0 && left % 3 == 0) {
            out += FormatSettings.ThousandSeparator;
        }
    }
    return out;
}

std::string specialValue(double v)
{
    // NaN is tested first because a NaN compares false with 0 and would otherwise read as "INF".
    if (std::isnan(v)) {
        return "NAN";
    }
    return v < 0 ? "-INF" : "INF";
}

std::string exponentText(int exp, bool alwaysSign, int minDigits)
{
    // The magnitude is padded to minDigits and the sign goes in front of the padding: -5 with 3
    // digits gives "-005", and 5 with alwaysSign gives "+005".
    std::string digits = std::to_string(exp < 0 ? -exp : exp);
    while (static_cast<int>(digits.size()) < minDigits) {
        digits.insert(digits.begin(), '0');
    }
    if (exp < 0) {
        return "-" + digits;
    }
    return alwaysSign ? "+" + digits : digits;
}

std::string generalText(double v, int precision, int expDigits)
{
    if (!std::isfinite(v)) {
        return specialValue(v);
    }
    Decimal d = toDecimal(v);
    // Precision counts significant digits here, not decimals.
    roundDigits(d, precision);
    if (d.digits.empty()) {
        return "0";
    }
    std::string out = d.negative ? "-" : "";
    // Exponent form is used when the integer part needs more digits than the precision, or when
    // the value is below 0.0001. So 1e-5 ("1", exponent -4) prints as "1E-5" with expDigits 0,
    // while 0.0001 ("1", exponent -3) stays "0.0001".
    if (d.exponent > precision || d.exponent < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += FormatSettings.DecimalSeparator;
            out += d.digits.substr(1);
        }
        out += 'E';
        out += exponentText(d.exponent - 1, false, expDigits);
        return out;
    }
    const std::string ip = integerDigits(d);
    out += ip.empty() ? "0" : ip;
    const std::string fp = allFractionDigits(d);
    if (!fp.empty()) {
        out += FormatSettings.DecimalSeparator;
        out += fp;
    }
    return out;
}

std::string exponentFormText(double v, int precision, int expDigits)
{
    Decimal d = toDecimal(v);
    roundDigits(d, precision);
    std::string mantissa = d.digits;
    // The mantissa is always exactly precision digits, padded with zeros: 1.5 at precision 4 with
    // 3 exponent digits gives "1.500E+000". Zero gives all zeros and exponent 0.
    mantissa.resize(static_cast<std::size_t>(precision), '0');
    std::string out = d.negative && !d.digits.empty() ? "-" : "";
    out += mantissa[0];
    if (precision > 1) {
        out += FormatSettings.DecimalSeparator;
        out += mantissa.substr(1);
    }
    out += 'E';
    out += exponentText(d.digits.empty() ? 0 : d.exponent - 1, true, expDigits);
    return out;
}

std::string fixedText(double v, int precision, int decimals, bool grouped)
{
    Decimal d = toDecimal(v);
    // An integer part longer than the precision cannot be shown in fixed form, so general form
    // takes over, for example 1e20 at precision 15.
    if (d.exponent > precision) {
        return generalText(v, precision, 0);
    }
    // Rounds at the requested decimals but never to more significant digits than precision:
    // 123.456 at precision 4 with 2 decimals keeps "1235" and prints "123.50".
    roundDigits(d, std::min(precision, d.exponent + decimals));
    const std::string ip = integerDigits(d);
    // The minus is dropped when rounding leaves no digits: -0.001 at two decimals prints "0.00".
    std::string out = d.negative && !d.digits.empty() ? "-" : "";
    out += ip.empty() ? "0" : (grouped ? group(ip) : ip);
    if (decimals > 0) {
        out += FormatSettings.DecimalSeparator;
        out += fractionDigits(d, decimals);
    }
    return out;
}

[[noreturn]] void invalidFloat(const std::string& s)
{
    throw EConvertError("'" + s + "' is not a valid floating point value");
}

[[noreturn]] void invalidInteger(const std::string& s)
{
    throw EConvertError("'" + s + "' is not a valid integer value");
}

bool isBlank(char c)
{
    // Any control character, as well as the space, counts as blank.
    return static_cast<unsigned char>(c) <= ' ';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

}  // namespace

// ---- integers ----

std::string IntToStr(std::int64_t v)
{
    return std::to_string(v);
}

bool TryStrToInt64(const std::string& s, std::int64_t& v)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    // Only spaces are skipped, and only before the sign. Any trailing character makes the parse
    // fail.
    while (i < n && s[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    // A '$' or "0x"/"0X" after the sign selects hexadecimal, so "-$FF" reads as -255.
    if (i < n && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it fails here.
    if (i >= n) {
        return false;
    }
    std::uint64_t acc = 0;
    // The magnitude may reach 2^63 only when the number is negative, because -2^63 fits in int64
    // but +2^63 does not.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    for (; i < n; ++i) {
        const char c = s[i];
        int digit = 0;
        if (isDigit(c)) {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        // The check comes before the multiply: acc * base + digit <= limit holds exactly when acc
        // <= (limit - digit) / base under integer division, so acc never wraps.
        if (acc > (limit - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base)) {
            return false;
        }
        acc = acc * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    // The unsigned negation wraps modulo 2^64 and the conversion gives the negative value. A
    // magnitude of 2^63 gives the int64 minimum.
    v = negative ? static_cast<std::int64_t>(0 - acc) : static_cast<std::int64_t>(acc);
    return true;
}

bool TryStrToInt(const std::string& s, int& v)
{
    std::int64_t wide = 0;
    // The value is parsed at 64 bits, then rejected if it lies outside int, so "3000000000" fails
    // instead of wrapping.
    if (!TryStrToInt64(s, wide) || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        return false;
    }
    v = static_cast<int>(wide);
    return true;
}

std::int64_t StrToInt64(const std::string& s)
{
    std::int64_t v = 0;
    if (!TryStrToInt64(s, v)) {
        invalidInteger(s);
    }
    return v;
}

int StrToInt(const std::string& s)
{
    int v = 0;
    if (!TryStrToInt(s, v)) {
        invalidInteger(s);
    }
    return v;
}

int StrToIntDef(const std::string& s, int def)
{
    int v = 0;
    return TryStrToInt(s, v) ? v : def;
}

// ---- floats ----

bool TryStrToFloat(const std::string& s, double& v)
{
    std::size_t i = 0;
    std::size_t n = s.size();
    while (i < n && isBlank(s[i])) {
        ++i;
    }
    // Unlike the integer parser, this one trims blanks of any kind at both ends.
    while (n > i && isBlank(s[n - 1])) {
        --n;
    }
    std::string buf;
    // A '+' is dropped because std::from_chars does not accept a leading plus sign.
    if (i < n && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-') {
            buf += '-';
        }
        ++i;
    }
    int mantissaDigits = 0;
    while (i < n && isDigit(s[i])) {
        buf += s[i++];
        ++mantissaDigits;
    }
    // The settings' decimal separator is rewritten to '.', the only point from_chars reads: with
    // ',' as separator, "1,5" becomes "1.5". A '.' is then rejected unless it is the separator.
    if (i < n && s[i] == FormatSettings.DecimalSeparator) {
        buf += '.';
        ++i;
        while (i < n && isDigit(s[i])) {
            buf += s[i++];
            ++mantissaDigits;
        }
    }
    // Digits on either side of the point are enough: ".5" and "5." pass, a lone separator does
    // not.
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        buf += 'e';
        ++i;
        if (i < n && (s[i] == '-' || s[i] == '+')) {
            buf += s[i++];
        }
        int expDigits = 0;
        while (i < n && isDigit(s[i])) {
            buf += s[i++];
            ++expDigits;
        }
        // An exponent marker needs digits, so "1e" and "1e+" fail.
        if (expDigits == 0) {
            return false;
        }
    }
    // Any leftover character, such as a second point or a letter, fails the whole text.
    if (i != n) {
        return false;
    }
    double out = 0;
    const char* first = buf.data();
    const char* last = buf.data() + buf.size();
    const auto res = std::from_chars(first, last, out);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is no number.
        const std::size_t e = buf.find('e');
        if (e != std::string::npos && buf.find('-', e) != std::string::npos) {
            v = 0.0;
            return true;
        }
        return false;
    }
    if (res.ec != std::errc{} || res.ptr != last) {
        return false;
    }
    v = out;
    return true;
}

double StrToFloat(const std::string& s)
{
    double v = 0;
    if (!TryStrToFloat(s, v)) {
        invalidFloat(s);
    }
    return v;
}

double StrToFloatDef(const std::string& s, double def)
{
    double v = 0;
    return TryStrToFloat(s, v) ? v : def;
}

std::string FloatToStr(double v)
{
    // Fifteen significant digits in general form. Because of the shortest-form digits, 0.1 prints
    // "0.1".
    return generalText(v, 15, 0);
}

std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits)
{
    if (!std::isfinite(v)) {
        return specialValue(v);
    }
    // Precision is held to 1..20, exponent digits to 0..4, and decimals to 0..18, whatever the
    // caller passes.
    precision = std::clamp(precision, 1, 20);
    switch (format) {
        case TFloatFormat::ffGeneral:
            return generalText(v, precision, std::clamp(digits, 0, 4));
        case TFloatFormat::ffExponent:
            return exponentFormText(v, precision, std::clamp(digits, 0, 4));
        case TFloatFormat::ffFixed:
            return fixedText(v, precision, std::clamp(digits, 0, 18), false);
        case TFloatFormat::ffNumber:
            return fixedText(v, precision, std::clamp(digits, 0, 18), true);
        case TFloatFormat::ffCurrency: {
            std::string text = fixedText(std::fabs(v), precision, std::clamp(digits, 0, 18), true);
            // The magnitude is formatted first. The minus is added only if a character other than
            // '0' or a separator remains, so a value that rounds to zero carries no sign. The
            // currency string and a space then go in front, and the minus goes before both.
            const bool negative =
                v < 0 && text.find_first_not_of(std::string("0") + FormatSettings.DecimalSeparator +
                                                FormatSettings.ThousandSeparator) != std::string::npos;
            return (negative ? "-" : "") + FormatSettings.CurrencyString + " " + text;
        }
    }
    return generalText(v, precision, 0);
}

std::string CurrToStr(double v)
{
    if (!std::isfinite(v)) {
        return specialValue(v);
    }
    Decimal d = toDecimal(v);
    // Four decimals at most, trailing zeros dropped: 1.23456 gives "1.2346" and 2.5 gives "2.5".
    roundDecimals(d, 4);
    if (d.digits.empty()) {
        return "0";
    }
    const std::string ip = integerDigits(d);
    std::string out = d.negative ? "-" : "";
    out += ip.empty() ? "0" : ip;
    const std::string fp = allFractionDigits(d);
    if (!fp.empty()) {
        out += FormatSettings.DecimalSeparator;
        out += fp;
    }
    return out;
}

double RoundTo(double value, int digit)
{
    if (!std::isfinite(value) || digit == 0) {
        // nearbyint follows the current rounding mode. In the default mode it sends halves to
        // even, so RoundTo(2.5, 0) is 2, unlike the half-away rounding of the text formatters.
        return std::isfinite(value) ? std::nearbyint(value) : value;
    }
    long double factor = 1.0L;
    for (int k = 0; k < (digit < 0 ? -digit : digit); ++k) {
        factor *= 10.0L;
    }
    const long double v = value;
    // A negative digit counts decimal places and a positive one counts tens: RoundTo(1.2345, -2)
    // is 1.23 and RoundTo(1234, 2) is 1200.
    if (digit < 0) {
        return static_cast<double>(std::nearbyint(v * factor) / factor);
    }
    return static_cast<double>(std::nearbyint(v / factor) * factor);
}

// ---- FormatFloat ----

namespace {

std::vector<std::string> splitSections(const std::string& format)
{
    // At most three sections: positive (and default), negative, zero. A ';' inside quotes stays in
    // its section, and a fourth ';' ends the scan so the rest is dropped.
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : format) {
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            if (sections.size() == 3) {
                break;
            }
            sections.emplace_back();
            continue;
        }
        // Quote characters stay in the section text; scanSection and applySection read them again.
        sections.back() += c;
    }
    return sections;
}

struct SectionShape {
    int intPlaces = 0;  // digit placeholders before the decimal point
    int minInt = 0;     // from the first '0' before the point to the point
    int decPlaces = 0;  // placeholders after the point
    int minDec = 0;     // up to the last '0' after the point
    // Set by a ',' anywhere before the point.
    bool thousands = false;
    bool scientific = false;
    bool expSign = false;  // "E+" rather than "E-"
    // The number of '0's after "E+" or "E-", held to 1..4.
    int expDigits = 0;
};

SectionShape scanSection(const std::string& f)
{
    SectionShape shape;
    bool afterPoint = false;
    int firstZeroInt = -1;
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '"' || c == '\'') {
            const std::size_t end = f.find(c, i + 1);
            i = end == std::string::npos ? f.size() : end + 1;
            continue;
        }
        // Once an exponent is found, the rest of the section adds no places; it only becomes
        // literal text in applySection.
        if (shape.scientific) {
            ++i;
            continue;
        }
        if (c == '0' || c == '#') {
            if (afterPoint) {
                ++shape.decPlaces;
                if (c == '0') {
                    shape.minDec = shape.decPlaces;
                }
            } else {
                if (c == '0' && firstZeroInt < 0) {
                    firstZeroInt = shape.intPlaces;
                }
                ++shape.intPlaces;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            shape.thousands = shape.thousands || !afterPoint;
        } else if ((c == 'E' || c == 'e') && i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-')) {
            shape.scientific = true;
            shape.expSign = f[i + 1] == '+';
            std::size_t k = i + 2;
            while (k < f.size() && f[k] == '0') {
                ++shape.expDigits;
                ++k;
            }
            shape.expDigits = std::clamp(shape.expDigits, 1, 4);
            i = k;
            continue;
        }
        ++i;
    }
    // For "#,##0.00", intPlaces is 4 and the first '0' is at place 3, so minInt is 1; decPlaces
    // and minDec are both 2.
    shape.minInt = firstZeroInt < 0 ? 0 : shape.intPlaces - firstZeroInt;
    return shape;
}

std::string applySection(const std::string& f, const SectionShape& shape, const std::string& intDigits,
                         const std::string& fracDigits, const std::string& exponent, bool minus)
{
    std::string out = minus ? "-" : "";
    std::string ip = intDigits;
    // Zeros pad the integer digits to the places marked by '0'.
    while (static_cast<int>(ip.size()) < shape.minInt) {
        ip.insert(ip.begin(), '0');
    }
    const int n = static_cast<int>(ip.size());
    int intSeen = 0;
    int decSeen = 0;
    bool afterPoint = false;
    bool expDone = false;
    auto putInt = [&](int index) {
        out += ip[static_cast<std::size_t>(index)];
        const int left = n - index - 1;
        if (shape.thousands && left > 0 && left % 3 == 0) {
            out += FormatSettings.ThousandSeparator;
        }
    };
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '"' || c == '\'') {
            const std::size_t end = f.find(c, i + 1);
            const std::size_t stop = end == std::string::npos ? f.size() : end;
            out.append(f, i + 1, stop - i - 1);
            i = stop + (end == std::string::npos ? 0 : 1);
            continue;
        }
        if (expDone) {
            out += c;
            ++i;
            continue;
        }
        if (c == '0' || c == '#') {
            if (afterPoint) {
                // Fraction places beyond fracDigits, meaning the trailing '#'s whose zeros were
                // trimmed, write nothing.
                if (decSeen < static_cast<int>(fracDigits.size())) {
                    out += fracDigits[static_cast<std::size_t>(decSeen)];
                }
                ++decSeen;
            } else {
                if (intSeen == 0) {
                    // At the first integer place, every digit beyond the number of places is
                    // written, so "#0" still shows 12345 in full.
                    for (int k = 0; k < n - shape.intPlaces; ++k) {
                        putInt(k);
                    }
                }
                // The places take digits from the right: the place reached with `remaining` places
                // left gets digit n - remaining. When there are more places than digits, the
                // leading places print nothing.
                const int remaining = shape.intPlaces - intSeen;
                if (remaining <= n) {
                    putInt(n - remaining);
                }
                ++intSeen;
            }
        } else if (c == '.') {
            if (!afterPoint) {
                // A section with a point but no integer places, like ".00", still writes the
                // integer digits in front of the point.
                if (intSeen == 0 && n > 0 && shape.intPlaces == 0) {
                    for (int k = 0; k < n; ++k) {
                        putInt(k);
                    }
                }
                afterPoint = true;
                // The separator appears only if some decimal remains, so "0.##" shows 5 as "5".
                if (!fracDigits.empty()) {
                    out += FormatSettings.DecimalSeparator;
                }
            }
        } else if (c == ',') {
            // Only turns on grouping.
        } else if (shape.scientific && (c == 'E' || c == 'e') && i + 1 < f.size() &&
                   (f[i + 1] == '+' || f[i + 1] == '-')) {
            // The written 'E' or 'e' keeps its case, the exponent text replaces the sign and its
            // '0's, and everything after it is copied as literal.
            out += c;
            out += exponent;
            i += 2;
            while (i < f.size() && f[i] == '0') {
                ++i;
            }
            expDone = true;
            continue;
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}

// A format's sections and their shapes, as FormatFloat reads them.
struct ParsedFormat {
    // The full format text, which is the key that parsedFormat matches on.
    std::string format;
    std::vector<std::string> sections;
    std::vector<SectionShape> shapes;
    // A section of only digit places, separators and a point, with a digit place or the point:
    // it shows the sign, the grouped integer digits and the decimals after the separator.
    std::vector<bool> plain;
};

bool plainSection(const std::string& f, const SectionShape& shape)
{
    // For example "#,##0.00" is plain, while "0.0 kg", "0.00E+00" and a lone "," are not.
    return !shape.scientific && f.find_first_not_of("#0,.") == std::string::npos &&
           (shape.intPlaces > 0 || f.find('.') != std::string::npos);
}

// What applySection gives for a plain section.
std::string plainText(const SectionShape& shape, const std::string& intDigits, const std::string& fracDigits,
                      bool minus)
{
    std::string out;
    out.reserve(intDigits.size() + intDigits.size() / 3 + fracDigits.size() + 4);
    if (minus) {
        out += '-';
    }
    // The zero padding for minInt is counted as part of the integer digits, so the separators are
    // placed across it too.
    const int pad = std::max(0, shape.minInt - static_cast<int>(intDigits.size()));
    const int n = static_cast<int>(intDigits.size()) + pad;
    for (int i = 0; i < n; ++i) {
        out += i < pad ? '0' : intDigits[static_cast<std::size_t>(i - pad)];
        const int left = n - i - 1;
        if (shape.thousands && left > 0 && left % 3 == 0) {
            out += FormatSettings.ThousandSeparator;
        }
    }
    if (!fracDigits.empty()) {
        out += FormatSettings.DecimalSeparator;
        out += fracDigits;
    }
    return out;
}

// A plain section's text of a value of at most four decimals (or zero) in whole numbers, as the
// digits' rounding gives it: half away from zero at the last place shown; false for other values.
bool plainShortText(double a, const SectionShape& shape, bool negative, std::string& text, bool& isZero)
{
    static constexpr long long kPowers[] = {1, 10, 100, 1000, 10000};
    // Wider shapes than a cell's take the general way.
    constexpr int kPlaces = 24;
    if (shape.decPlaces > kPlaces || shape.minInt > kPlaces) {
        return false;
    }
    long long m = 0;
    int k = 0;
    // Zero skips the scaling and keeps m = 0, k = 0.
    if (a != 0 && !scaledInteger(a, m, k)) {
        return false;
    }
    if (k > shape.decPlaces) {
        const long long p = kPowers[k - shape.decPlaces];
        // Decimals beyond those shown are rounded off in whole numbers, half up on the magnitude:
        // 2.675 (m 2675, k 3) with two places gives p 10 and m = (2675 + 5) / 10 = 268, which is
        // 2.68.
        m = (m + p / 2) / p;
        k = shape.decPlaces;
    }
    // Zero is judged after rounding, so 0.004 under "0.00" counts as zero and loses its sign.
    isZero = m == 0;
    const long long whole = m / kPowers[k];
    char intDigits[kPlaces];
    int intCount = 0;
    // A zero integer part produces no digits; the minInt padding supplies a '0' only when the
    // section asks for one, so "#.##" shows 0.5 as ".5".
    if (whole != 0) {
        intCount = static_cast<int>(std::to_chars(intDigits, intDigits + kPlaces, whole).ptr - intDigits);
    }
    // The decimals shown: those of the value, zeros to the places, trailing zeros past the last '0'.
    char fracDigits[kPlaces];
    std::fill(fracDigits, fracDigits + shape.decPlaces, '0');
    long long fraction = m % kPowers[k];
    // The fraction fills from the right, keeping its leading zeros: m 5 with k 2 gives "05".
    for (int i = k - 1; i >= 0; --i) {
        fracDigits[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    int fracCount = shape.decPlaces;
    // Trailing zeros are trimmed down to the last '0' place.
    while (fracCount > shape.minDec && fracDigits[fracCount - 1] == '0') {
        --fracCount;
    }
    // As plainText writes it: the sign, the padded and grouped integer digits, the decimals.
    char out[1 + kPlaces + kPlaces / 3 + 1 + kPlaces];
    char* o = out;
    // The caller asks for the sign only under the first section, and a value that rounded to zero
    // never gets one.
    if (negative && !isZero) {
        *o++ = '-';
    }
    const int pad = std::max(0, shape.minInt - intCount);
    const int n = intCount + pad;
    for (int i = 0; i < n; ++i) {
        *o++ = i < pad ? '0' : intDigits[i - pad];
        const int left = n - i - 1;
        if (shape.thousands && left > 0 && left % 3 == 0) {
            *o++ = FormatSettings.ThousandSeparator;
        }
    }
    if (fracCount > 0) {
        *o++ = FormatSettings.DecimalSeparator;
        o = std::copy(fracDigits, fracDigits + fracCount, o);
    }
    text.assign(out, static_cast<std::size_t>(o - out));
    return true;
}

// Grids format every cell of a column with the same few formats: each is taken apart once.
const ParsedFormat& parsedFormat(const std::string& format)
{
    constexpr std::size_t kKept = 16;
    struct Kept {
        std::vector<ParsedFormat> formats;
        std::size_t next = 0;
        std::size_t last = 0;  // the one found last: a column's cells come one after another
    };
    // Each thread keeps its own cache. The returned reference may be moved or overwritten by a
    // later new format on the same thread, so it must not be held past the next call.
    thread_local Kept held;
    std::vector<ParsedFormat>& kept = held.formats;
    if (held.last < kept.size() && kept[held.last].format == format) {
        return kept[held.last];
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].format == format) {
            held.last = i;
            return kept[i];
        }
    }
    ParsedFormat parsed;
    parsed.format = format;
    parsed.sections = splitSections(format);
    for (const std::string& section : parsed.sections) {
        parsed.shapes.push_back(scanSection(section));
        parsed.plain.push_back(plainSection(section, parsed.shapes.back()));
    }
    if (kept.size() < kKept) {
        kept.push_back(std::move(parsed));
        return kept.back();
    }
    // Once 16 formats are kept, each new one replaces an entry in turn, round robin, whether or
    // not that entry is still in use.
    ParsedFormat& slot = kept[held.next++ % kKept];
    slot = std::move(parsed);
    return slot;
}

}  // namespace

std::string FormatFloat(const std::string& format, double v)
{
    if (!std::isfinite(v)) {
        return specialValue(v);
    }
    // Magnitudes of 1e18 and above, like an empty format, go to FloatToStr.
    if (format.empty() || std::fabs(v) >= 1e18) {
        return FloatToStr(v);
    }
    const ParsedFormat& parsed = parsedFormat(format);
    const std::vector<std::string>& sections = parsed.sections;
    std::size_t index = 0;
    // A negative value uses the second section and zero uses the third, each only if present and
    // non-empty. Only the first section writes a minus, so "0.00;(0.00)" shows -5 as "(5.00)".
    if (v < 0 && sections.size() >= 2 && !sections[1].empty()) {
        index = 1;
    } else if (v == 0 && sections.size() >= 3 && !sections[2].empty()) {
        index = 2;
    }
    auto render = [&](std::size_t which, bool& isZero) {
        const std::string& f = sections[which];
        const SectionShape& shape = parsed.shapes[which];
        if (std::string text;
            parsed.plain[which] && plainShortText(std::fabs(v), shape, which == 0 && v < 0, text, isZero)) {
            return text;
        }
        Decimal d = toDecimal(v);
        std::string exponent;
        std::string ip;
        std::string fp;
        if (shape.scientific) {
            // The significant digits are all the places, and the exponent leaves intCount digits
            // before the point: 1234.5 with "0.00E+00" keeps "123" with exponent 4, so exp is 3
            // and the output is "1.23E+03".
            const int places = std::max(1, shape.intPlaces + shape.decPlaces);
            roundDigits(d, places);
            const int intCount = std::max(shape.intPlaces, 1);
            const int exp = d.digits.empty() ? 0 : d.exponent - intCount;
            d.exponent = d.digits.empty() ? 0 : intCount;
            ip = integerDigits(d);
            while (!ip.empty() && ip[0] == '0') {
                ip.erase(ip.begin());
            }
            fp = fractionDigits(d, shape.decPlaces);
            exponent = exponentText(exp, shape.expSign, shape.expDigits);
        } else {
            roundDecimals(d, shape.decPlaces);
            ip = integerDigits(d);
            fp = fractionDigits(d, shape.decPlaces);
        }
        // Trailing zeros are trimmed down to the last '0' place, so "0.0#" shows 1.5 as "1.5".
        while (static_cast<int>(fp.size()) > shape.minDec && fp.back() == '0') {
            fp.pop_back();
        }
        isZero = d.digits.empty();
        // A sign comes only from the first section; the negative section writes its own marks as
        // literals.
        const bool minus = which == 0 && v < 0 && !isZero;
        if (parsed.plain[which]) {
            return plainText(shape, ip, fp, minus);
        }
        return applySection(f, shape, ip, fp, exponent, minus);
    };
    bool isZero = false;
    std::string text = render(index, isZero);
    // A value that rounded to zero is drawn again with the zero section if there is one, or else,
    // from the negative section, with the first section, which drops the minus because isZero is
    // set.
    if (isZero && index != 2) {
        // A value that rounds to zero shows as zero, never as "-0".
        if (sections.size() >= 3 && !sections[2].empty()) {
            return render(2, isZero);
        }
        if (index == 1) {
            return render(0, isZero);
        }
    }
    return text;
}

// ---- Format ----

namespace {

[[noreturn]] void badFormat(const std::string& format)
{
    throw EConvertError("Format '" + format + "' invalid or incompatible with argument");
}

bool isIntegerKind(TVarType t)
{
    return t == varSmallint || t == varInteger || t == varShortInt || t == varByte || t == varWord ||
           t == varLongWord || t == varInt64;
}

bool isFloatKind(TVarType t)
{
    return t == varSingle || t == varDouble || t == varCurrency || t == varDate;
}

}  // namespace

std::string Format(const std::string& format, std::initializer_list<Variant> args)
{
    // The arguments are copied into a vector so they can be indexed by "n:" and by '*'.
    const std::vector<Variant> list(args);
    std::string out;
    std::size_t next = 0;
    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        ++i;
        // "%%" writes one '%' and takes no argument.
        if (i < n && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        auto readNumber = [&](int& value) {
            // A '*' takes its number from the next argument, which must be an integer kind.
            if (i < n && format[i] == '*') {
                ++i;
                if (next >= list.size() || !isIntegerKind(list[next].Type())) {
                    badFormat(format);
                }
                value = list[next++].AsInteger();
                return true;
            }
            if (i >= n || !isDigit(format[i])) {
                return false;
            }
            value = 0;
            while (i < n && isDigit(format[i])) {
                value = value * 10 + (format[i] - '0');
                ++i;
            }
            return true;
        };
        int width = -1;
        int precision = -1;
        bool left = false;
        const std::size_t save = i;
        int number = 0;
        // An index "n:" sets the next argument, and later specifiers carry on from it. Digits not
        // followed by ':' are rewound and read again as the width.
        if (i < n && isDigit(format[i]) && readNumber(number) && i < n && format[i] == ':') {
            next = static_cast<std::size_t>(number);
            ++i;
        } else {
            i = save;
        }
        // A '-' pads on the right instead of the left.
        if (i < n && format[i] == '-') {
            left = true;
            ++i;
        }
        if (readNumber(number)) {
            width = number;
        }
        if (i < n && format[i] == '.') {
            ++i;
            // A '.' with no number after it means precision 0.
            if (!readNumber(precision)) {
                precision = 0;
            }
        }
        if (i >= n) {
            badFormat(format);
        }
        // The type letter is matched without case, so "%D" and "%d" are the same.
        const char type = upperAscii(format[i]);
        ++i;
        if (next >= list.size()) {
            badFormat(format);
        }
        const Variant& arg = list[next++];
        std::string text;
        switch (type) {
            case 'D':
            case 'U': {
                if (!isIntegerKind(arg.Type())) {
                    badFormat(format);
                }
                const std::int64_t value = arg.AsInt64();
                // Negating through unsigned also covers the int64 minimum, whose magnitude does
                // not fit in int64; 'U' prints signed, exactly like 'D'.
                std::string digits =
                    std::to_string(value < 0 ? -static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
                // Precision pads the digits and not the sign: "%.4d" of -7 gives "-0007".
                while (precision > 0 && static_cast<int>(digits.size()) < precision) {
                    digits.insert(digits.begin(), '0');
                }
                text = (value < 0 ? "-" : "") + digits;
                break;
            }
            case 'X': {
                if (!isIntegerKind(arg.Type())) {
                    badFormat(format);
                }
                char buf[32];
                // A negative value prints as its 64-bit two's complement, so -1 gives
                // "FFFFFFFFFFFFFFFF".
                std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(arg.AsInt64()));
                text = buf;
                while (precision > 0 && static_cast<int>(text.size()) < precision) {
                    text.insert(text.begin(), '0');
                }
                break;
            }
            case 'F':
            case 'N':
            case 'M':
            case 'E':
            case 'G': {
                if (!isFloatKind(arg.Type())) {
                    badFormat(format);
                }
                const double value = arg.AsFloat();
                // The fixed forms default to two decimals at 18 significant digits, and 'E' and
                // 'G' default to 15 digits with three exponent digits. The rounding is half away
                // from zero, so "%.1f" of 2.25 gives "2.3".
                if (type == 'F') {
                    text = FloatToStrF(value, ffFixed, 18, precision < 0 ? 2 : precision);
                } else if (type == 'N') {
                    text = FloatToStrF(value, ffNumber, 18, precision < 0 ? 2 : precision);
                } else if (type == 'M') {
                    text = FloatToStrF(value, ffCurrency, 18, precision < 0 ? 2 : precision);
                } else if (type == 'E') {
                    text = FloatToStrF(value, ffExponent, precision < 0 ? 15 : std::max(precision, 1), 3);
                } else {
                    text = FloatToStrF(value, ffGeneral, precision < 0 ? 15 : std::max(precision, 1), 3);
                }
                break;
            }
            case 'S': {
                if (!arg.IsText()) {
                    badFormat(format);
                }
                text = arg.AsString();
                if (precision >= 0) {
                    text = Copy(text, 1, precision);
                }
                break;
            }
            default:
                badFormat(format);
        }
        const int len = Length(text);
        // Padding adds spaces until the text reaches width as Length measures it; a longer text is
        // never cut.
        if (width > len) {
            const std::string pad(static_cast<std::size_t>(width - len), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

// ---- booleans ----

std::string BoolToStr(bool v, bool useBoolStrs)
{
    if (useBoolStrs) {
        return v ? "True" : "False";
    }
    // Without the word forms, true is "-1".
    return v ? "-1" : "0";
}

bool TryStrToBool(const std::string& s, bool& v)
{
    const std::string t = Trim(s);
    if (SameText(t, "True")) {
        v = true;
        return true;
    }
    if (SameText(t, "False")) {
        v = false;
        return true;
    }
    double number = 0;
    // Any number is accepted, and only zero is false: "0.0" is false, "2" is true.
    if (TryStrToFloat(t, number)) {
        v = number != 0.0;
        return true;
    }
    return false;
}

bool StrToBool(const std::string& s)
{
    bool v = false;
    if (!TryStrToBool(s, v)) {
        throw EConvertError("'" + s + "' is not a valid boolean value");
    }
    return v;
}

// ---- dates ----

namespace {

std::string padded(int value, int width)
{
    std::string t = std::to_string(value);
    while (static_cast<int>(t.size()) < width) {
        t.insert(t.begin(), '0');
    }
    return t;
}

bool startsWithNoCase(const std::string& s, std::size_t i, const char* word)
{
    for (std::size_t k = 0; word[k] != 0; ++k) {
        if (i + k >= s.size() || upperAscii(s[i + k]) != upperAscii(word[k])) {
            return false;
        }
    }
    return true;
}

bool hasAmPm(const std::string& f, std::size_t from)
{
    for (std::size_t i = from; i < f.size(); ++i) {
        if (startsWithNoCase(f, i, "am/pm") || startsWithNoCase(f, i, "a/p") || startsWithNoCase(f, i, "ampm")) {
            return true;
        }
    }
    return false;
}

void appendDateTime(std::string& out, const std::string& f, TDateTime dt, int depth)
{
    // Settings formats such as "c", "t" and "ddddd" recurse. Past depth 2 nothing is written,
    // which ends any loop among those formats.
    if (depth > 2) {
        return;
    }
    Word year = 0;
    Word month = 0;
    Word day = 0;
    Word hour = 0;
    Word minute = 0;
    Word second = 0;
    Word msec = 0;
    DecodeDateTime(dt, year, month, day, hour, minute, second, msec);
    char lastToken = 0;
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        const char token = upperAscii(c);
        std::size_t count = 1;
        // A run is the same letter repeated in either case. Other characters never form runs, and
        // the quote, '/' and ':' cases set their own lengths.
        while (i + count < f.size() && upperAscii(f[i + count]) == token &&
               std::isalpha(static_cast<unsigned char>(c))) {
            ++count;
        }
        switch (token) {
            case 'Y':
                out += count <= 2 ? padded(year % 100, 2) : padded(year, 4);
                break;
            case 'M':
                // "m" or "mm" right after an hour token means minutes, as in "hh:mm". The ':'
                // between them does not reset lastToken.
                if (count <= 2 && lastToken == 'H') {
                    out += padded(minute, static_cast<int>(count));
                } else if (count <= 2) {
                    out += padded(month, static_cast<int>(count));
                } else if (count == 3) {
                    // Three 'm's give the short month name and four or more give the long one,
                    // from the settings' tables.
                    out += FormatSettings.ShortMonthNames[month - 1U];
                } else {
                    out += FormatSettings.LongMonthNames[month - 1U];
                }
                break;
            case 'D':
                if (count <= 2) {
                    out += padded(day, static_cast<int>(count));
                } else if (count == 3) {
                    out += FormatSettings.ShortDayNames[static_cast<std::size_t>(DayOfWeek(dt) - 1)];
                } else if (count == 4) {
                    out += FormatSettings.LongDayNames[static_cast<std::size_t>(DayOfWeek(dt) - 1)];
                } else if (count == 5) {
                    appendDateTime(out, FormatSettings.ShortDateFormat, dt, depth + 1);
                } else {
                    appendDateTime(out, FormatSettings.LongDateFormat, dt, depth + 1);
                }
                break;
            case 'H': {
                int h = hour;
                // The 12-hour clock is used only if an am/pm marker appears at or after this hour
                // token.
                if (hasAmPm(f, i)) {
                    // Hours 0 and 12 become 12, and 13 becomes 1.
                    h = h % 12 == 0 ? 12 : h % 12;
                }
                out += padded(h, count >= 2 ? 2 : 1);
                break;
            }
            case 'N':
                out += padded(minute, count >= 2 ? 2 : 1);
                break;
            case 'S':
                out += padded(second, count >= 2 ? 2 : 1);
                break;
            case 'Z':
                // "zz" and longer pad milliseconds to three digits.
                out += padded(msec, count >= 2 ? 3 : 1);
                break;
            case 'T':
                appendDateTime(out, count == 1 ? FormatSettings.ShortTimeFormat : FormatSettings.LongTimeFormat, dt,
                               depth + 1);
                break;
            case 'C':
                appendDateTime(out, FormatSettings.ShortDateFormat, dt, depth + 1);
                // The time is added only when the value is not exactly midnight.
                if (hour != 0 || minute != 0 || second != 0 || msec != 0) {
                    out += ' ';
                    appendDateTime(out, FormatSettings.LongTimeFormat, dt, depth + 1);
                }
                break;
            case 'A':
                // The marker keeps the case it was written in: "am/pm" gives "pm", "AM/PM" gives "PM".
                if (startsWithNoCase(f, i, "am/pm")) {
                    const std::string mark = hour < 12 ? "am" : "pm";
                    out += f[i] == 'A' ? UpperCase(mark) : mark;
                    count = 5;
                } else if (startsWithNoCase(f, i, "a/p")) {
                    const char letter = hour < 12 ? 'a' : 'p';
                    out += f[i] == 'A' ? upperAscii(letter) : letter;
                    count = 3;
                } else if (startsWithNoCase(f, i, "ampm")) {
                    // "ampm" writes the settings' strings, not fixed text.
                    out += hour < 12 ? FormatSettings.TimeAMString : FormatSettings.TimePMString;
                    count = 4;
                } else {
                    out += c;
                    count = 1;
                }
                break;
            case '"':
            case '\'': {
                const std::size_t end = f.find(c, i + 1);
                const std::size_t stop = end == std::string::npos ? f.size() : end;
                out.append(f, i + 1, stop - i - 1);
                // The quotes themselves are consumed; an unclosed quote runs to the end of the
                // format.
                count = stop - i + (end == std::string::npos ? 0 : 1);
                break;
            }
            case '/':
                out += FormatSettings.DateSeparator;
                count = 1;
                break;
            case ':':
                out += FormatSettings.TimeSeparator;
                count = 1;
                break;
            default:
                // Any other run is copied unchanged.
                out.append(f, i, count);
                break;
        }
        // Only these tokens update lastToken, so separators and literals between "hh" and "mm" do
        // not break the minutes rule.
        if (token == 'Y' || token == 'M' || token == 'D' || token == 'H' || token == 'N' || token == 'S' ||
            token == 'Z' || token == 'T' || token == 'C') {
            lastToken = token;
        }
        i += count;
    }
}

void skipBlanks(const std::string& s, std::size_t& pos)
{
    while (pos < s.size() && s[pos] == ' ') {
        ++pos;
    }
}

bool scanNumber(const std::string& s, std::size_t& pos, int& value, int& digits)
{
    value = 0;
    digits = 0;
    // At most four digits are read, so "12345" reads 1234 and leaves the 5.
    while (pos < s.size() && digits < 4 && isDigit(s[pos])) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

bool scanChar(const std::string& s, std::size_t& pos, char c)
{
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

enum class DateOrder { DMY, MDY, YMD };

DateOrder dateOrder()
{
    // The first of 'D', 'M' or 'Y' in the short date format decides the order; DMY is used when
    // none appears.
    for (char c : FormatSettings.ShortDateFormat) {
        const char u = upperAscii(c);
        if (u == 'D') {
            return DateOrder::DMY;
        }
        if (u == 'M') {
            return DateOrder::MDY;
        }
        if (u == 'Y') {
            return DateOrder::YMD;
        }
    }
    return DateOrder::DMY;
}

bool scanDate(const std::string& s, std::size_t& pos, TDateTime& result)
{
    skipBlanks(s, pos);
    int n1 = 0;
    int n2 = 0;
    int n3 = 0;
    int l1 = 0;
    int l2 = 0;
    int l3 = 0;
    const char sep = FormatSettings.DateSeparator;
    if (!scanNumber(s, pos, n1, l1) || !scanChar(s, pos, sep) || !scanNumber(s, pos, n2, l2)) {
        return false;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    int yearDigits = 0;
    // Without a third number, the date takes the current year and the order of day and month from
    // the settings.
    if (scanChar(s, pos, sep)) {
        if (!scanNumber(s, pos, n3, l3)) {
            return false;
        }
        switch (dateOrder()) {
            case DateOrder::DMY:
                day = n1, month = n2, year = n3, yearDigits = l3;
                break;
            case DateOrder::MDY:
                month = n1, day = n2, year = n3, yearDigits = l3;
                break;
            case DateOrder::YMD:
                // In year-first order the year's digit count comes from the first number.
                year = n1, month = n2, day = n3, yearDigits = l1;
                break;
        }
    } else {
        year = YearOf(Now());
        yearDigits = 4;
        if (dateOrder() == DateOrder::MDY) {
            month = n1, day = n2;
        } else {
            day = n1, month = n2;
        }
    }
    // Only years written with at most two digits are widened. They go into the century of the
    // current year minus the window, and with a positive window a year below that boundary moves
    // on one century. So with a boundary ending in 75, "80" stays in its century while "70" goes
    // to the next.
    if (yearDigits <= 2) {
        int window = YearOf(Now()) - FormatSettings.TwoDigitYearCenturyWindow;
        year += window / 100 * 100;
        if (FormatSettings.TwoDigitYearCenturyWindow > 0 && year < window) {
            year += 100;
        }
    }
    // Out-of-range years fail here; TryEncodeDate then judges month and day.
    if (year < 1 || year > 9999) {
        return false;
    }
    return TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), result);
}

bool scanTime(const std::string& s, std::size_t& pos, TDateTime& result)
{
    skipBlanks(s, pos);
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    int digits = 0;
    if (!scanNumber(s, pos, hour, digits)) {
        return false;
    }
    bool hasMinutes = false;
    // Minutes and seconds are optional, but seconds need minutes and a fraction needs seconds.
    if (scanChar(s, pos, FormatSettings.TimeSeparator)) {
        if (!scanNumber(s, pos, minute, digits)) {
            return false;
        }
        hasMinutes = true;
        if (scanChar(s, pos, FormatSettings.TimeSeparator)) {
            if (!scanNumber(s, pos, second, digits)) {
                return false;
            }
            if (scanChar(s, pos, '.') || scanChar(s, pos, FormatSettings.DecimalSeparator)) {
                if (!scanNumber(s, pos, msec, digits)) {
                    return false;
                }
                // Fraction digits are scaled to milliseconds: ".5" gives 500 and ".05" gives 50.
                while (digits < 3) {
                    msec *= 10;
                    ++digits;
                }
            }
        }
    }
    skipBlanks(s, pos);
    int half = -1;  // 0 morning, 1 afternoon
    // The non-empty checks are needed because startsWithNoCase matches an empty word at any
    // position.
    if (startsWithNoCase(s, pos, FormatSettings.TimeAMString.c_str()) && !FormatSettings.TimeAMString.empty()) {
        half = 0;
        pos += FormatSettings.TimeAMString.size();
    } else if (startsWithNoCase(s, pos, FormatSettings.TimePMString.c_str()) && !FormatSettings.TimePMString.empty()) {
        half = 1;
        pos += FormatSettings.TimePMString.size();
    }
    // A bare number without a marker is not a time: "7" fails, while "7 pm" gives 19:00.
    if (!hasMinutes && half < 0) {
        return false;
    }
    if (half >= 0) {
        if (hour < 1 || hour > 12) {
            return false;
        }
        // 12 am becomes hour 0 and 12 pm stays 12.
        hour = hour % 12 + (half == 1 ? 12 : 0);
    }
    return TryEncodeTime(static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second),
                         static_cast<Word>(msec), result);
}

bool atEnd(const std::string& s, std::size_t pos)
{
    // pos is a copy, so trailing spaces are skipped without moving the caller's position.
    skipBlanks(s, pos);
    return pos == s.size();
}

using DateTimeScan = bool (*)(const std::string& s, std::size_t& pos, TDateTime& result);

// `scan` must read the whole text (blanks aside); `v` is left as it was otherwise.
bool scanWhole(const std::string& s, DateTimeScan scan, TDateTime& v)
{
    std::size_t pos = 0;
    TDateTime r = 0;
    if (!scan(s, pos, r) || !atEnd(s, pos)) {
        return false;
    }
    v = r;
    return true;
}

// A conversion that must succeed; `what` names the kind of value the text is not.
TDateTime convertOrThrow(const std::string& s, bool (*tryConvert)(const std::string&, TDateTime&), const char* what)
{
    TDateTime v = 0;
    if (!tryConvert(s, v)) {
        throw EConvertError("'" + s + "' is not a valid " + what);
    }
    return v;
}

}  // namespace

std::string FormatDateTime(const std::string& format, TDateTime dt)
{
    std::string out;
    // An empty format means "c", the short date plus the long time when the time is not midnight.
    appendDateTime(out, format.empty() ? "c" : format, dt, 0);
    return out;
}

std::string DateToStr(TDateTime dt)
{
    return FormatDateTime(FormatSettings.ShortDateFormat, dt);
}

std::string TimeToStr(TDateTime dt)
{
    return FormatDateTime(FormatSettings.LongTimeFormat, dt);
}

std::string DateTimeToStr(TDateTime dt)
{
    return FormatDateTime("c", dt);
}

bool TryStrToDate(const std::string& s, TDateTime& v)
{
    return scanWhole(s, scanDate, v);
}

TDateTime StrToDate(const std::string& s)
{
    return convertOrThrow(s, TryStrToDate, "date");
}

TDateTime StrToDateDef(const std::string& s, TDateTime def)
{
    TDateTime v = 0;
    return TryStrToDate(s, v) ? v : def;
}

bool TryStrToTime(const std::string& s, TDateTime& v)
{
    return scanWhole(s, scanTime, v);
}

TDateTime StrToTime(const std::string& s)
{
    return convertOrThrow(s, TryStrToTime, "time");
}

bool TryStrToDateTime(const std::string& s, TDateTime& v)
{
    std::size_t pos = 0;
    TDateTime date = 0;
    if (scanDate(s, pos, date)) {
        if (atEnd(s, pos)) {
            v = date;
            return true;
        }
        TDateTime time = 0;
        if (!scanTime(s, pos, time) || !atEnd(s, pos)) {
            return false;
        }
        // Below zero the time is subtracted, so its fraction counts away from zero, like the
        // date's.
        v = date < 0 ? date - time : date + time;
        return true;
    }
    // Text that does not start with a date is tried as a time alone.
    return TryStrToTime(s, v);
}

TDateTime StrToDateTime(const std::string& s)
{
    return convertOrThrow(s, TryStrToDateTime, "date and time");
}
