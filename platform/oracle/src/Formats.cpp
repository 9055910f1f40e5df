// Number and date text of Oracle, as the session's NLS settings and the format models give it.
#include "Formats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Numbers.h"

namespace oracle {

namespace {

// Whether the format model has the element `w` (upper case) at `at`, in any case; read in place,
// for a model is read once per value.
bool ElementAt(const std::string& fmt, std::size_t at, const char* w)
{
    // Each character of `w` is compared with the model character at the same offset, with
    // lower-case ASCII letters raised first. Running off the end of the model is a mismatch, so a
    // model ending in "HH2" never matches "HH24".
    for (std::size_t k = 0; w[k] != '\0'; ++k) {
        if (at + k >= fmt.size()) {
            return false;
        }
        const char c = fmt[at + k];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != w[k]) {
            return false;
        }
    }
    return true;
}

// Characters an NLS_CURRENCY may have, and the width of the L element.
constexpr int kCurrencyWidth = 10;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a character of two or
// three bytes counts once; the currency width below is measured this way, not in bytes.
int Utf8Length(const std::string& s)
{
    int n = 0;
    for (unsigned char c : s) {
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// |v| as decimal digits with 15 significant digits: the integer part and the fraction.
void Decimal(double v, std::string& intPart, std::string& frac)
{
    // Zero and non-finite values leave both parts empty, which callers read as no digits at all.
    intPart.clear();
    frac.clear();
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v)) {
        return;
    }
    char buf[64];
    // "%.14e" gives one digit before the point and 14 after, 15 significant digits in all: 123.45
    // prints as 1.23450000000000e+02, whose exponent 2 is read after the 'e'.
    std::snprintf(buf, sizeof buf, "%.14e", v);
    std::string s = buf;
    std::size_t epos = s.find('e');
    int exp = std::atoi(s.c_str() + epos + 1);
    std::string digits;
    // Only digits are kept, so the point between the first digit and the rest drops out whatever
    // character the locale prints for it.
    for (std::size_t i = 0; i < epos; ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i]))) {
            digits += s[i];
        }
    }
    // Trailing zeros go, so an integral value ends with an empty fraction and a fraction never
    // ends in '0'.
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    // digits d1 d2 ... with the point after position exp + 1
    int point = exp + 1;
    // Worked: 0.00123 has digits "123" and exponent -3, so point is -2 and the fraction becomes
    // "00123" with an empty integer part.
    if (point <= 0) {
        frac = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
        intPart = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        // Worked: 123.45 has digits "12345" and point 3, giving "123" and "45".
        intPart = digits.substr(0, static_cast<std::size_t>(point));
        frac = digits.substr(static_cast<std::size_t>(point));
    }
}

// Rounds the decimal digits to `places` fraction digits, half away from zero.
void RoundDigits(std::string& intPart, std::string& frac, int places)
{
    // A fraction no longer than `places` is only padded with zeros, so the fraction always leaves
    // with exactly `places` digits; callers here never pass a negative count.
    if (static_cast<int>(frac.size()) <= places) {
        frac += std::string(static_cast<std::size_t>(places) - frac.size(), '0');
        return;
    }
    // Only the first dropped digit decides, since the digits are exact decimal text; the magnitude
    // is rounded, which is half away from zero once the sign is put back.
    bool up = frac[static_cast<std::size_t>(places)] >= '5';
    frac.resize(static_cast<std::size_t>(places));
    if (!up) {
        return;
    }
    // The carry runs over the integer and fraction digits as one string. Worked: "9" and "96" at
    // one place give "99", which carries to "00" and then "100", so the integer part is "10" and
    // the fraction "0".
    std::string all = intPart + frac;
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0; --i) {
        if (all[static_cast<std::size_t>(i)] == '9') {
            all[static_cast<std::size_t>(i)] = '0';
        } else {
            ++all[static_cast<std::size_t>(i)];
            break;
        }
    }
    if (i < 0) {
        all = "1" + all;
    }
    // The split keeps the fraction length; leading zeros of the integer part are stripped, leaving
    // it empty for a magnitude below one, as Decimal gives it.
    intPart = all.substr(0, all.size() - frac.size());
    frac = all.substr(all.size() - frac.size());
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "" : intPart.substr(nz);
}

// An empty part stands for "0", so the text handed to strtod always has digits on both sides of
// the point.
double FromDigits(bool negative, const std::string& intPart, const std::string& frac)
{
    std::string s = (negative ? "-" : "") + (intPart.empty() ? std::string("0") : intPart) + "." +
                    (frac.empty() ? std::string("0") : frac);
    return std::strtod(s.c_str(), nullptr);
}

// Indexed by month minus one. The day names are indexed by the day of the week with 0 for Sunday,
// as FormatDate computes it.
const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

// The word arrives in upper case. The first letter of the model decides all lower case before the
// second letter is looked at, so "mON" gives lower case, and a model of one character leaves the
// word as it is.
std::string CaseLike(const std::string& word, const std::string& model)
{
    // "Mon" -> "Jan", "mon" -> "jan", "MON" -> "JAN"
    if (model.size() >= 2 && std::islower(static_cast<unsigned char>(model[0]))) {
        std::string out = word;
        for (char& c : out) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return out;
    }
    if (model.size() >= 2 && std::islower(static_cast<unsigned char>(model[1]))) {
        std::string out = word;
        for (std::size_t i = 1; i < out.size(); ++i) {
            out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
        }
        return out;
    }
    return word;
}

std::string Upper(std::string s)
{
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// The time is the fraction of the day, which stays in [0, 1) for negative days too: -0.25 has
// floor -1 and gives 18:00:00.
void SplitTime(double d, int& hh, int& mi, int& ss)
{
    double frac = d - std::floor(d);
    // Seconds are rounded to the nearest. A fraction that rounds to a full day, such as 0.999999
    // (86399.91 seconds), is held at 86399, so the time reads 23:59:59 instead of hour 24.
    long long secs = std::llround(frac * 86400.0);
    if (secs >= 86400) {
        secs = 86399;
    }
    hh = static_cast<int>(secs / 3600);
    mi = static_cast<int>(secs / 60 % 60);
    ss = static_cast<int>(secs % 60);
}

}  // namespace

// The year is shifted to start in March, so the leap day falls last. Eras of 400 years are 146097
// days, and -719468 puts 1970-01-01 at zero, which +25569 then moves onto this day scale. Worked:
// 1970-01-01 gives 25569.
double DaysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    // The subtraction of 399 makes the division round down for negative years, so the year of era
    // stays in 0..399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The day of the year counted from March 1: March gives 0 and April (153 + 2) / 5 = 31, before
    // the day of month is added.
    const unsigned doy = static_cast<unsigned>((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    long long days = static_cast<long long>(era) * 146097 + static_cast<long long>(doe) - 719468;
    // 1899-12-30 is day 0
    return static_cast<double>(days + 25569);
}

// The inverse of DaysFromCivil; the time of day is dropped by the floor. Worked: 25569 becomes
// 719468 days from the March-based origin, era 4, day of era 135080, year of era 369, day of year
// 306, month index 10, which gives January 1, 1970.
void CivilFromDays(double days, int& y, int& m, int& d)
{
    long long z = static_cast<long long>(std::floor(days)) - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

// `m` must be 1 to 12, since it indexes the table directly; February follows the Gregorian leap
// rule, so 1900 has 28 days and 2000 has 29.
int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) {
        return 29;
    }
    return days[m - 1];
}

std::string FormatSqlReal(double v)
{
    char buf[64];
    // Seventeen significant digits are enough to read the same double back: 0.1 prints as
    // 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    std::string s = buf;
    // Text with no point, exponent or 'n' (from "nan" and "inf") is integral, and gets ".0" so
    // that it reads as a real: 3 becomes "3.0", while 1e+20 is left alone.
    if (s.find_first_of(".eEn") == std::string::npos) {
        s += ".0";
    }
    return s;
}

double RoundDecimal(double v, int places)
{
    if (std::isnan(v) || std::isinf(v)) {
        return v;
    }
    // A result from RoundFast is used as it stands; only otherwise are the slower paths below
    // taken.
    if (double r = 0; RoundFast(v, places, false, r)) {
        return r;
    }
    // Negative places round to tens, hundreds and so on through a power of ten: 1234.5 at -2 gives
    // 12.345, rounded to 12, then 1200.
    if (places < 0) {
        double f = std::pow(10.0, -places);
        return std::round(v / f) * f;
    }
    // Rounding goes through the 15-digit decimal text, so a value held just under a half still
    // rounds up: 2.675, stored slightly below, reads as "2675" and gives 2.68 at two places.
    std::string ip, fr;
    Decimal(v, ip, fr);
    RoundDigits(ip, fr, places);
    return FromDigits(v < 0, ip, fr);
}

double TruncDecimal(double v, int places)
{
    if (std::isnan(v) || std::isinf(v)) {
        return v;
    }
    // As in RoundDecimal, a result from RoundFast wins; negative places truncate through a power
    // of ten.
    if (double r = 0; RoundFast(v, places, true, r)) {
        return r;
    }
    if (places < 0) {
        double f = std::pow(10.0, -places);
        return std::trunc(v / f) * f;
    }
    std::string ip, fr;
    Decimal(v, ip, fr);
    // Digits past `places` are cut from the 15-digit text, so 0.3, held as 0.29999999999999998,
    // truncates to 0.3 at one place rather than 0.2.
    if (static_cast<int>(fr.size()) > places) {
        fr.resize(static_cast<std::size_t>(places));
    }
    return FromDigits(v < 0, ip, fr);
}

std::string NumberToText(double v, const Nls& nls)
{
    // Negative zero also compares equal here and prints as "0" without a sign.
    if (v == 0) {
        return "0";
    }
    if (!std::isfinite(v)) {
        return std::isnan(v) ? "NaN" : (v > 0 ? "~" : "-~");  // as Oracle prints an infinite number
    }
    // Up to 15 significant digits, never an exponent, and no zero before the separator: -0.5
    // prints as "-.5", and 1e20 prints as 21 digits.
    std::string ip, fr;
    Decimal(v, ip, fr);
    std::string out = v < 0 ? "-" : "";
    out += ip;
    if (!fr.empty()) {
        out += nls.decimalSeparator;
        out += fr;
    }
    return out;
}

bool TextToNumber(const std::string& text, const Nls& nls, double& out)
{
    // Blank-only or empty text is no number.
    std::size_t b = text.find_first_not_of(" \t\r\n");
    std::size_t e = text.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return false;
    }
    std::string s = text.substr(b, e - b + 1);
    std::string norm;
    std::size_t i = 0;
    // One sign, then digits with at most one NLS decimal separator, which is rewritten as '.'. A
    // group separator or a second separator is rejected.
    if (s[i] == '+' || s[i] == '-') {
        norm += s[i++];
    }
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            norm += c;
            digits = true;
        } else if (c == nls.decimalSeparator && !point) {
            norm += '.';
            point = true;
        } else if ((c == 'e' || c == 'E') && digits) {
            norm += 'e';
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
                norm += s[i++];
            }
            bool expDigits = false;
            for (; i < s.size(); ++i) {
                if (!std::isdigit(static_cast<unsigned char>(s[i]))) {
                    return false;
                }
                norm += s[i];
                expDigits = true;
            }
            if (!expDigits) {
                return false;
            }
            break;
        } else {
            return false;
        }
    }
    // A lone sign or separator such as "." has no digit and is rejected.
    if (!digits) {
        return false;
    }
    out = std::strtod(norm.c_str(), nullptr);
    return true;
}

bool TextToNumberFormat(const std::string& text, const std::string& fmt, const Nls& nls, double& out)
{
    std::string f = Upper(fmt);
    // With '.' and no 'D' in the model, ',' in the input is a group mark and '.' the decimal
    // point, mapped to the NLS separator so that TextToNumber takes it. Otherwise the NLS group
    // separator is dropped and the rest passes through.
    bool dotIsDecimal = f.find('.') != std::string::npos && f.find('D') == std::string::npos;
    // The currency symbol of L goes first: it may hold a character that is a separator elsewhere.
    std::string input = text;
    // Only the first occurrence of the currency symbol is removed.
    if (f.find('L') != std::string::npos && !nls.currency.empty()) {
        std::size_t p = input.find(nls.currency);
        if (p != std::string::npos) {
            input.erase(p, nls.currency.size());
        }
    }
    const bool dollar = f.find('$') != std::string::npos;
    std::string s;
    for (char c : input) {
        if (c == ' ' || (c == '$' && dollar)) {
            continue;
        }
        if (dotIsDecimal) {
            if (c == ',') {
                continue;
            }
            s += c == '.' ? nls.decimalSeparator : c;
        } else {
            if (c == nls.groupSeparator) {
                continue;
            }
            s += c;
        }
    }
    // A trailing minus, as MI or a trailing S prints it, moves to the front. Worked with ',' as
    // the NLS decimal separator: "1,234.50-" against "9,999.99MI" becomes "1234,50-", then
    // "-1234,50", which parses as -1234.5.
    if (!s.empty() && s.back() == '-') {
        s.pop_back();
        s.insert(s.begin(), '-');
    }
    return TextToNumber(s, nls, out);
}

bool FormatNumber(double v, const std::string& fmtIn, const Nls& nls, std::string& out)
{
    std::string fmt = Upper(fmtIn);
    bool fm = false;
    // FM is recognised only at the very start of the model.
    if (fmt.rfind("FM", 0) == 0) {
        fm = true;
        fmt = fmt.substr(2);
    }
    bool currency = false, dollar = false, signLead = false, signTrail = false, mi = false;
    std::string intPat, decPat;
    bool inDec = false;
    char decChar = nls.decimalSeparator;
    // Digits after the first 'D' or '.' form the fraction pattern. A leading S is a leading sign,
    // any later S a trailing one; B is accepted and has no effect. Any other character, including
    // a second decimal mark or a group mark after it, makes the model unsupported (false).
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c == '9' || c == '0') {
            (inDec ? decPat : intPat) += c;
        } else if ((c == 'D' || c == '.') && !inDec) {
            inDec = true;
            decChar = c == 'D' ? nls.decimalSeparator : '.';
        } else if ((c == 'G' || c == ',') && !inDec) {
            intPat += c == 'G' ? 'G' : ',';
        } else if (c == 'L') {
            currency = true;
        } else if (c == '$') {
            dollar = true;
        } else if (c == 'S') {
            (intPat.empty() && decPat.empty() ? signLead : signTrail) = true;
        } else if (c == 'M' && i + 1 < fmt.size() && fmt[i + 1] == 'I') {
            mi = true;
            ++i;
        } else if (c == 'B') {
        } else {
            return false;
        }
    }
    int places = static_cast<int>(decPat.size());
    if (!std::isfinite(v)) {
        // A non-finite value fills the digit, decimal-mark and sign positions with '#', without
        // the sign position under FM.
        out = std::string(intPat.size() + decPat.size() + (inDec ? 1 : 0) + (fm ? 0 : 1), '#');
        return true;
    }
    std::string ip, fr;
    Decimal(v, ip, fr);
    RoundDigits(ip, fr, places);
    // A value that rounds to all zeros loses its minus sign: -0.001 against "9.99" prints as "
    // .00".
    bool negative = v < 0 && !(ip.empty() && fr.find_first_not_of('0') == std::string::npos);
    int positions = 0;
    for (char c : intPat) {
        if (c == '9' || c == '0') {
            ++positions;
        }
    }
    // Group marks count in the width, as does one position for the sign.
    int width = static_cast<int>(intPat.size() + (decPat.empty() && !inDec ? 0 : 1) + decPat.size()) + 1;
    // L takes the ten positions a currency symbol may fill, "$" one: the width stays fixed.
    const int symbolWidth = currency ? 10 : dollar ? 1 : 0;
    // Too many integer digits fill the whole field with '#': 12345 against "999" gives "####".
    if (static_cast<int>(ip.size()) > positions) {
        out = std::string(static_cast<std::size_t>((fm ? width - 1 : width) + symbolWidth), '#');
        return true;
    }
    // The integer part, left to right; a '0' forces digits from its position on.
    std::string intOut;
    // The first '0' position is found first; from it on, unused leading positions print '0'
    // instead of blanks.
    int firstZero = -1;
    int pos = 0;
    for (char c : intPat) {
        if (c == '9' || c == '0') {
            if (c == '0' && firstZero < 0) {
                firstZero = pos;
            }
            ++pos;
        }
    }
    // Digits are right-aligned on the digit positions. Worked: 42 against "0999" has two empty
    // leading positions after the first '0', so it prints "0042"; against "9,999" it prints "
    // 42", since a group mark before any digit becomes a blank.
    int leadingEmpty = positions - static_cast<int>(ip.size());
    pos = 0;
    bool printed = false;
    for (char c : intPat) {
        if (c == '9' || c == '0') {
            if (pos >= leadingEmpty) {
                intOut += ip[static_cast<std::size_t>(pos - leadingEmpty)];
                printed = true;
            } else if (firstZero >= 0 && pos >= firstZero) {
                intOut += '0';
                printed = true;
            } else {
                intOut += ' ';
            }
            ++pos;
        } else {
            intOut += printed ? (c == 'G' ? nls.groupSeparator : ',') : ' ';
        }
    }
    // Worked: 0 against "999" would be all blanks, so the last position becomes "0", giving "  0";
    // with fraction digits the zero shows as ".00" instead.
    if (!printed && places == 0 && !intOut.empty()) {
        intOut.back() = '0';  // zero prints as one digit
    }
    std::string decOut;
    if (inDec) {
        decOut += decChar;
        std::string digits = fr;
        // Under FM only '9' positions lose their trailing zeros: 1.5 gives "1.5" with "FM9.999"
        // but "1.500" with "FM9.990"; the decimal mark stays even when all fraction digits go, as
        // in "1." for 1 with "FM9.99".
        if (fm) {
            // trailing zeros of '9' positions vanish under FM
            std::size_t keep = digits.size();
            while (keep > 0 && digits[keep - 1] == '0' && decPat[keep - 1] == '9') {
                --keep;
            }
            digits.resize(keep);
        }
        decOut += digits;
    }
    std::string body = intOut + decOut;
    // The leading blanks are split off so that the currency symbol and sign can be put against the
    // first digit.
    std::size_t first = body.find_first_not_of(' ');
    std::string lead = first == std::string::npos ? body : body.substr(0, first);
    std::string rest = first == std::string::npos ? "" : body.substr(first);
    std::string sym = currency ? nls.currency : dollar ? "$" : "";
    // Without FM, L pads the currency on the left to ten characters, so columns line up whatever
    // its length.
    if (currency && !fm) {
        sym.insert(0, static_cast<std::size_t>(std::max(0, kCurrencyWidth - Utf8Length(nls.currency))), ' ');
    }
    std::string sign;
    // S in front prints '+' or '-'. Without S or MI a minus, or a blank (none under FM), stands in
    // front.
    if (signLead) {
        sign = negative ? "-" : "+";
    } else if (!mi && !signTrail) {
        sign = negative ? "-" : (fm ? "" : " ");
    }
    std::string trail;
    if (mi) {
        trail = negative ? "-" : (fm ? "" : " ");
    } else if (signTrail) {
        trail = negative ? "-" : "+";
    }
    // The blanks of L stand left of the sign, which keeps to the symbol as it keeps to the digits.
    std::size_t pad = sym.find_first_not_of(' ');
    pad = pad == std::string::npos ? 0 : pad;
    // Worked: -1.5 against "99.9" gives the body " 1.5", whose blank stays in front of the sign,
    // so the text is " -1.5"; under FM that blank is dropped.
    out = (fm ? "" : lead) + sym.substr(0, pad) + sign + sym.substr(pad) + rest + trail;
    return true;
}

// Reads blank-separated NAME = value pairs, with names in any case and values either quoted (a
// doubled quote stands for one) or running to the next blank. Pairs read before a failure stay
// applied to `nls`; blank or empty text changes nothing and succeeds.
bool ApplyNlsParam(const std::string& param, Nls& nls)
{
    std::size_t i = 0;
    auto blanks = [&] {
        while (i < param.size() && std::isspace(static_cast<unsigned char>(param[i]))) {
            ++i;
        }
    };
    for (;;) {
        blanks();
        if (i >= param.size()) {
            return true;
        }
        std::size_t start = i;
        while (i < param.size() && (std::isalnum(static_cast<unsigned char>(param[i])) || param[i] == '_')) {
            ++i;
        }
        std::string name = Upper(param.substr(start, i - start));
        blanks();
        // A name must be letters, digits or '_' followed by '='; a comma between pairs therefore
        // fails here as an empty name.
        if (name.empty() || i >= param.size() || param[i] != '=') {
            return false;
        }
        ++i;
        blanks();
        std::string value;
        if (i < param.size() && param[i] == '\'') {
            for (++i;; ++i) {
                if (i >= param.size()) {
                    return false;
                }
                if (param[i] == '\'') {
                    if (i + 1 < param.size() && param[i + 1] == '\'') {
                        value += '\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += param[i];
            }
        } else {
            start = i;
            while (i < param.size() && !std::isspace(static_cast<unsigned char>(param[i]))) {
                ++i;
            }
            value = param.substr(start, i - start);
        }
        // The first character is the decimal separator and the second the group separator, and
        // they must differ: ",." makes ',' decimal and '.' group.
        if (name == "NLS_NUMERIC_CHARACTERS") {
            if (value.size() != 2 || value[0] == value[1]) {
                return false;
            }
            nls.decimalSeparator = value[0];
            nls.groupSeparator = value[1];
        } else if (name == "NLS_CURRENCY") {
            // The limit is ten characters counted by Utf8Length, the width FormatNumber gives L.
            if (Utf8Length(value) > kCurrencyWidth) {
                return false;
            }
            nls.currency = value;
        } else if (name != "NLS_ISO_CURRENCY") {
            // NLS_ISO_CURRENCY is accepted with its value ignored; any other name fails.
            return false;
        }
    }
}

std::string FormatDate(double d, const std::string& fmt)
{
    int y, m, dd, hh, mi, ss;
    CivilFromDays(d, y, m, dd);
    SplitTime(d, hh, mi, ss);
    long long whole = static_cast<long long>(std::floor(d));
    // Day 1 is 1899-12-31, a Sunday, and the double modulo keeps negative days in 0..6, so day 0
    // comes out as 6, Saturday.
    int dow = static_cast<int>(((whole - 1) % 7 + 7) % 7);  // 0 = Sunday; 1899-12-31 was a Sunday
    bool fm = false;
    std::string out;
    // Numbers are zero-padded to the element width only while FM is off.
    auto num = [&](long long v, int width) {
        std::string s = std::to_string(v);
        if (!fm && static_cast<int>(s.size()) < width) {
            s = std::string(static_cast<std::size_t>(width) - s.size(), '0') + s;
        }
        out += s;
    };
    out.reserve(fmt.size() + 8);
    std::size_t i = 0;
    while (i < fmt.size()) {
        // Separators go out as they are, without trying every element on them.
        if (!std::isalpha(static_cast<unsigned char>(fmt[i])) && fmt[i] != '"') {
            out += fmt[i];
            ++i;
            continue;
        }
        auto starts = [&](const char* w) { return ElementAt(fmt, i, w); };
        // Quoted text is copied without the quotes; an unclosed quote runs to the end of the
        // model.
        if (fmt[i] == '"') {
            std::size_t end = fmt.find('"', i + 1);
            out += fmt.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? fmt.size() : end + 1;
        } else if (starts("FM")) {
            // Each FM toggles padding, so a second FM turns it back on for the elements after it.
            fm = !fm;
            i += 2;
        } else if (starts("YYYY") || starts("RRRR")) {
            // RR and RRRR print like YY and YYYY; longer elements are tried before their prefixes
            // throughout this chain, so YYYY wins over YY and HH24 over HH.
            num(y, 4);
            i += 4;
        } else if (starts("YYY")) {
            num(y % 1000, 3);
            i += 3;
        } else if (starts("YY") || starts("RR")) {
            num(y % 100, 2);
            i += 2;
        } else if (starts("HH24")) {
            num(hh, 2);
            i += 4;
        } else if (starts("HH12")) {
            num(hh % 12 == 0 ? 12 : hh % 12, 2);
            i += 4;
        } else if (starts("HH")) {
            num(hh % 12 == 0 ? 12 : hh % 12, 2);
            i += 2;
        } else if (starts("MI")) {
            num(mi, 2);
            i += 2;
        } else if (starts("SSSSS")) {
            num(hh * 3600 + mi * 60 + ss, 5);
            i += 5;
        } else if (starts("SS")) {
            num(ss, 2);
            i += 2;
        } else if (starts("MONTH")) {
            // Month and day names are padded to nine characters, the longest name, unless FM is
            // on.
            std::string name = CaseLike(kMonths[m - 1], fmt.substr(i, 5));
            if (!fm) {
                name += std::string(9 - name.size(), ' ');
            }
            out += name;
            i += 5;
        } else if (starts("MON")) {
            out += CaseLike(std::string(kMonths[m - 1]).substr(0, 3), fmt.substr(i, 3));
            i += 3;
        } else if (starts("MM")) {
            num(m, 2);
            i += 2;
        } else if (starts("DDD")) {
            // The day of the year counts from January 1 as day 1: February 1 gives 032.
            num(static_cast<long long>(whole - static_cast<long long>(DaysFromCivil(y, 1, 1)) + 1), 3);
            i += 3;
        } else if (starts("DD")) {
            num(dd, 2);
            i += 2;
        } else if (starts("DAY")) {
            std::string name = CaseLike(kDays[dow], fmt.substr(i, 3));
            if (!fm) {
                name += std::string(9 - name.size(), ' ');
            }
            out += name;
            i += 3;
        } else if (starts("DY")) {
            out += CaseLike(std::string(kDays[dow]).substr(0, 3), fmt.substr(i, 2));
            i += 2;
        } else if (starts("D")) {
            // The day of the week counts Sunday as 1.
            num(dow + 1, 1);
            i += 1;
        } else if (starts("A.M.") || starts("P.M.")) {
            out += CaseLike(hh < 12 ? "A.M." : "P.M.", fmt.substr(i, 4));
            i += 4;
        } else if (starts("AM") || starts("PM")) {
            out += CaseLike(hh < 12 ? "AM" : "PM", fmt.substr(i, 2));
            i += 2;
        } else if (starts("Q")) {
            // The quarter: May gives (5 - 1) / 3 + 1 = 2.
            num((m - 1) / 3 + 1, 1);
            i += 1;
        } else {
            // Letters of no known element are copied as they are.
            out += fmt[i];
            ++i;
        }
    }
    return out;
}

// Any code not listed gets the generic mismatch text.
const char* DateErrorText(int code)
{
    switch (code) {
        case 1830:
            return "date format picture ends before converting entire input string";
        case 1840:
            return "input value not long enough for date format";
        case 1843:
            return "not a valid month";
        case 1847:
            return "day of month must be between 1 and last day of month";
        case 1850:
            return "hour must be between 0 and 23";
        case 1851:
            return "minutes must be between 0 and 59";
        case 1852:
            return "seconds must be between 0 and 59";
        case 1858:
            return "a non-numeric character was found where a numeric was expected";
        case 1855:
            return "AM/A.M. or PM/P.M. required";
        case 1841:
            return "(full) year must be between -4713 and +9999, and not be 0";
        default:
            return "literal does not match format string";
    }
}

// Returns 0 with `out` set, or an ORA error code. Fields the input does not give keep defaults:
// the year and month of `now`, day 1, midnight.
int ParseDate(const std::string& s, const std::string& fmt, double now, double& out)
{
    int ny, nm, nd;
    CivilFromDays(now, ny, nm, nd);
    int y = ny, m = nm, d = 1, hh = 0, mi = 0, ss = 0;
    bool pm = false, hasAmPm = false, hasTime = false;
    std::size_t si = 0;
    std::size_t fi = 0;
    auto skipBlanks = [&]() {
        while (si < s.size() && s[si] == ' ') {
            ++si;
        }
    };
    // Blanks before a number are skipped and up to `maxDigits` digits are read. A minus is allowed
    // only for a four-digit year, and no digit at all gives 1858.
    auto readNum = [&](int maxDigits, int& v) -> int {
        skipBlanks();
        int count = 0;
        bool neg = false;
        v = 0;
        if (si < s.size() && s[si] == '-' && maxDigits == 4) {
            neg = true;
            ++si;
        }
        while (si < s.size() && count < maxDigits && std::isdigit(static_cast<unsigned char>(s[si]))) {
            v = v * 10 + (s[si] - '0');
            ++si;
            ++count;
        }
        if (neg) {
            v = -v;
        }
        return count == 0 ? 1858 : 0;
    };
    skipBlanks();
    while (fi < fmt.size()) {
        auto starts = [&](const char* w) { return ElementAt(fmt, fi, w); };
        if (si >= s.size()) {
            break;  // Oracle accepts input shorter than its format
        }
        int rc = 0;
        int v = 0;
        if (fmt[fi] == '"') {
            std::size_t end = fmt.find('"', fi + 1);
            // Quoted model text consumes as many input characters as it has, without comparing
            // them.
            std::size_t len = (end == std::string::npos ? fmt.size() : end) - fi - 1;
            si += std::min(len, s.size() - si);
            fi = end == std::string::npos ? fmt.size() : end + 1;
            continue;
        }
        if (starts("FM") || starts("FX")) {
            fi += 2;
            continue;
        }
        if (starts("YYYY") || starts("RRRR")) {
            rc = readNum(4, v);
            if (!rc) {
                y = v;
                // A year under 100 read for RRRR falls in a window: 0 to 49 go to the 2000s, 50 to
                // 99 to the 1900s, so "49" is 2049 and "50" 1950.
                if (v < 100 && starts("RRRR")) {
                    y = v < 50 ? 2000 + v : 1900 + v;
                }
            }
            fi += 4;
        } else if (starts("YY") || starts("RR")) {
            rc = readNum(2, v);
            if (!rc) {
                // RR uses the same window; YY adds the two digits to the century of `now`.
                y = starts("RR") ? (v < 50 ? 2000 + v : 1900 + v) : ny / 100 * 100 + v;
            }
            fi += 2;
        } else if (starts("MM")) {
            rc = readNum(2, m);
            if (!rc && (m < 1 || m > 12)) {
                return 1843;
            }
            fi += 2;
        } else if (starts("MONTH") || starts("MON")) {
            // Either element accepts the full name or its first three letters in any case, so
            // "Sept" is not a month and gives 1843.
            std::size_t len = starts("MONTH") ? 5 : 3;
            std::string word;
            skipBlanks();
            while (si < s.size() && std::isalpha(static_cast<unsigned char>(s[si]))) {
                word += static_cast<char>(std::toupper(static_cast<unsigned char>(s[si++])));
            }
            int found = 0;
            for (int k = 0; k < 12; ++k) {
                std::string full = kMonths[k];
                if (word == full || (word.size() == 3 && full.substr(0, 3) == word)) {
                    found = k + 1;
                }
            }
            if (!found) {
                return 1843;
            }
            m = found;
            fi += len;
        } else if (starts("DD")) {
            // The day is checked only at the end, once the year and month are known.
            rc = readNum(2, d);
            fi += 2;
        } else if (starts("HH24")) {
            rc = readNum(2, hh);
            hasTime = true;
            if (!rc && hh > 23) {
                return 1850;
            }
            fi += 4;
        } else if (starts("HH12") || starts("HH")) {
            rc = readNum(2, hh);
            hasTime = true;
            // A twelve-hour value must be 1 to 12; the meridian indicator, if present, converts it
            // below.
            if (!rc && (hh < 1 || hh > 12)) {
                return 1850;
            }
            fi += starts("HH12") ? 4 : 2;
        } else if (starts("MI")) {
            rc = readNum(2, mi);
            if (!rc && mi > 59) {
                return 1851;
            }
            fi += 2;
        } else if (starts("SS")) {
            rc = readNum(2, ss);
            if (!rc && ss > 59) {
                return 1852;
            }
            fi += 2;
        } else if (starts("A.M.") || starts("P.M.") || starts("AM") || starts("PM")) {
            // The meridian indicator is read with or without its periods, whichever the model has.
            skipBlanks();
            // Up to four input characters are looked at, so "PM" at the very end of the input is
            // read as well.
            std::string w = Upper(s.substr(si, 4));
            if (w == "A.M." || w == "P.M.") {
                si += 4;
            } else if (w.rfind("AM", 0) == 0 || w.rfind("PM", 0) == 0) {
                si += 2;
            } else {
                return 1855;
            }
            hasAmPm = true;
            pm = w[0] == 'P';
            fi += starts("A.M.") || starts("P.M.") ? 4 : 2;
        } else if (std::isalnum(static_cast<unsigned char>(fmt[fi]))) {
            // Any other letter or digit in the model is an unknown element.
            return 1821;
        } else {
            // Punctuation in the model matches any punctuation (or none) in the input.
            if (si < s.size() && !std::isalnum(static_cast<unsigned char>(s[si]))) {
                // Skips at most one input character that is neither letter nor digit, a blank
                // included, and none when a digit or letter comes next.
                ++si;
            }
            ++fi;
            continue;
        }
        if (rc) {
            return rc;
        }
    }
    skipBlanks();
    if (si < s.size()) {
        // A time after a date-only model: the library binds "dd/mm/yyyy hh:nn:ss" as text.
        if (!hasTime && si > 0 && s[si - 1] == ' ') {
            int v = 0;
            if (readNum(2, v) || v > 23) {
                return 1830;
            }
            hh = v;
            if (si < s.size() && s[si] == ':') {
                ++si;
                if (readNum(2, v) || v > 59) {
                    return 1830;
                }
                mi = v;
                if (si < s.size() && s[si] == ':') {
                    ++si;
                    if (readNum(2, v) || v > 59) {
                        return 1830;
                    }
                    ss = v;
                }
            } else {
                return 1830;
            }
            skipBlanks();
        }
        if (si < s.size()) {
            return 1830;
        }
    }
    if (hasAmPm) {
        // 12 AM becomes 0, 12 PM stays 12, and 3 PM becomes 15.
        hh = hh % 12 + (pm ? 12 : 0);
    }
    if (y == 0 || y < -4713 || y > 9999) {
        return 1841;
    }
    if (d < 1 || d > DaysInMonth(y, m)) {
        return 1847;
    }
    // The whole day number plus the time as a fraction of 86400 seconds. Worked: input "1999"
    // against "YYYY-MM-DD" gives day 1 of the current month in 1999.
    out = DaysFromCivil(y, m, d) + (hh * 3600 + mi * 60 + ss) / 86400.0;
    return 0;
}

bool ParseDateLiteral(const std::string& s, double& out)
{
    int y, m, d;
    // sscanf takes signed numbers and ignores whatever follows the day; the month is checked
    // before DaysInMonth, which needs 1 to 12.
    if (std::sscanf(s.c_str(), "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) {
        return false;
    }
    out = DaysFromCivil(y, m, d);
    return true;
}

}  // namespace oracle
