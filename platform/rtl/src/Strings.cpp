// Text functions on UTF-8. Positions and lengths count characters; UpperCase/LowerCase touch ASCII
// letters only, the Ansi forms also fold accented Latin, Greek and Cyrillic letters.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Utf8.h"
#include "rtl/SysUtils.h"

using rtl_detail::appendUtf8;
using rtl_detail::byteOffset;
using rtl_detail::charCount;
using rtl_detail::charLen;
using rtl_detail::decodeAt;

namespace {

// Maps lowercase letters to capitals: ASCII, Latin-1, Latin Extended-A, basic Greek and Cyrillic.
// Every other code point is returned unchanged. For example, 0xE9 becomes 0xC9 and 'q' becomes
// 'Q'.
char32_t upperOf(char32_t c)
{
    if (c >= 'a' && c <= 'z') {
        return c - 32;
    }
    if (c < 0xB5) {
        return c;
    }
    if (c == 0xB5) {
        return c;
    }
    // Latin-1 small letters sit 32 above their capitals. 0xF7 is skipped because it is not a
    // letter.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return c - 32;
    }
    // The capital of 0xFF lies outside Latin-1, at 0x178.
    if (c == 0xFF) {
        return 0x178;
    }
    // Pairs in this block are mostly even capital and odd small, but 0x139–0x148 and 0x179–0x17E
    // run the other way round. So 0x101 gives 0x100, and 0x13A gives 0x139.
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) {
            return 'I';
        }
        // These code points have no partner in the block, so they stay as they are. 0x131 instead
        // folds to ASCII 'I'.
        if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178 || c == 0x17F) {
            return c;
        }
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool isLower = oddUpper ? (c % 2 == 0) : (c % 2 == 1);
        return isLower ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) {
        return c - 32;
    }
    if (c >= 0x430 && c <= 0x44F) {
        return c - 32;
    }
    // These Cyrillic letters sit 80 above their capitals: 0x451 gives 0x401.
    if (c >= 0x450 && c <= 0x45F) {
        return c - 80;
    }
    return c;
}

// Mirrors upperOf, mapping capitals down. 0x130 folds to ASCII 'i', and 0x178 goes back to 0xFF.
char32_t lowerOf(char32_t c)
{
    if (c >= 'A' && c <= 'Z') {
        return c + 32;
    }
    if (c < 0xC0) {
        return c;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 32;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130) {
            return 'i';
        }
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) {
            return c;
        }
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool isUpper = oddUpper ? (c % 2 == 1) : (c % 2 == 0);
        return isUpper ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) {
        return c + 32;
    }
    if (c >= 0x410 && c <= 0x42F) {
        return c + 32;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 80;
    }
    return c;
}

// Walks the string one decoded character at a time and re-encodes f's result. Single-byte ASCII is
// mapped, while invalid bytes pass through untouched.
template <class F>
std::string mapChars(const std::string& s, F f)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t len = 0;
        const char32_t cp = decodeAt(s, i, len);
        if (len == 1) {
            // Invalid bytes stay as they were.
            const auto b = static_cast<unsigned char>(s[i]);
            out += b < 0x80 ? static_cast<char>(f(cp)) : s[i];
        } else {
            appendUtf8(out, f(cp));
        }
        i += len;
    }
    return out;
}

// Every byte up to the space counts, control characters included. Bytes of multibyte UTF-8
// characters are all 0x80 or above, so Trim never cuts into a character.
bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

}  // namespace

int Length(const std::string& s)
{
    return static_cast<int>(charCount(s, s.size()));
}

// Index and count are in characters, starting at 1, and an index below 1 is clamped to 1.
// Copy("ação", 2, 2) gives "çã", and a count that runs past the end stops at the end.
std::string Copy(const std::string& s, int index, int count)
{
    if (index < 1) {
        index = 1;
    }
    if (count <= 0) {
        return {};
    }
    const std::size_t from = byteOffset(s, static_cast<std::size_t>(index - 1));
    std::size_t to = from;
    for (int k = 0; k < count && to < s.size(); ++k) {
        to += charLen(s, to);
    }
    return s.substr(from, to - from);
}

int Pos(const std::string& sub, const std::string& s)
{
    return PosEx(sub, s, 1);
}

// Searches bytes, then accepts only a match that starts on a character boundary. The result is a
// 1-based character position, or 0 when there is no match. Pos("o", "ação") finds byte 5 with 3
// characters before it and returns 4.
int PosEx(const std::string& sub, const std::string& s, int offset)
{
    if (sub.empty() || offset < 1) {
        return 0;
    }
    const std::size_t from = byteOffset(s, static_cast<std::size_t>(offset - 1));
    if (from >= s.size()) {
        return 0;
    }
    std::size_t at = s.find(sub, from);
    // A match must start on a character boundary.
    while (at != std::string::npos && byteOffset(s, charCount(s, at)) != at) {
        at = s.find(sub, at + 1);
    }
    if (at == std::string::npos) {
        return 0;
    }
    return static_cast<int>(charCount(s, at)) + 1;
}

void Insert(const std::string& sub, std::string& s, int index)
{
    if (index < 1) {
        index = 1;
    }
    s.insert(byteOffset(s, static_cast<std::size_t>(index - 1)), sub);
}

// Index and count are in characters. The call does nothing when the index is below 1, the count is
// not positive, or the index lies past the end.
void Delete(std::string& s, int index, int count)
{
    if (index < 1 || count <= 0) {
        return;
    }
    const std::size_t from = byteOffset(s, static_cast<std::size_t>(index - 1));
    if (from >= s.size()) {
        return;
    }
    std::size_t to = from;
    for (int k = 0; k < count && to < s.size(); ++k) {
        to += charLen(s, to);
    }
    s.erase(from, to - from);
}

// Repeats only the first character of ch. An empty ch or a count of zero or less gives "".
std::string StringOfChar(const std::string& ch, int count)
{
    std::string out;
    const std::string one = Copy(ch, 1, 1);
    for (int k = 0; k < count; ++k) {
        out += one;
    }
    return out;
}

std::string LeftStr(const std::string& s, int count)
{
    return Copy(s, 1, count);
}

// RightStr("ação", 2) gives "ão". A count at or above the length returns the whole string.
std::string RightStr(const std::string& s, int count)
{
    const int len = Length(s);
    if (count >= len) {
        return s;
    }
    if (count <= 0) {
        return {};
    }
    return Copy(s, len - count + 1, count);
}

std::u32string ToUtf32(const std::string& s)
{
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t len = 0;
        out += decodeAt(s, i, len);
        i += len;
    }
    return out;
}

std::string FromUtf32(const std::u32string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        appendUtf8(out, c);
    }
    return out;
}

std::string Trim(const std::string& s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && isBlank(s[b])) {
        ++b;
    }
    while (e > b && isBlank(s[e - 1])) {
        --e;
    }
    return s.substr(b, e - b);
}

std::string TrimLeft(const std::string& s)
{
    std::size_t b = 0;
    while (b < s.size() && isBlank(s[b])) {
        ++b;
    }
    return s.substr(b);
}

std::string TrimRight(const std::string& s)
{
    std::size_t e = s.size();
    while (e > 0 && isBlank(s[e - 1])) {
        --e;
    }
    return s.substr(0, e);
}

std::string UpperCase(const std::string& s)
{
    std::string out = s;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        }
    }
    return out;
}

std::string LowerCase(const std::string& s)
{
    std::string out = s;
    for (char& c : out) {
        c = asciiLower(c);
    }
    return out;
}

std::string AnsiUpperCase(const std::string& s)
{
    return mapChars(s, upperOf);
}

std::string AnsiLowerCase(const std::string& s)
{
    return mapChars(s, lowerOf);
}

// Byte lengths must match, because CompareText folds only ASCII letters, which keeps the byte
// length the same.
bool SameText(const std::string& a, const std::string& b)
{
    // Names of another length differ without a look at their letters, and most names asked for
    // are written as they are stored.
    return a.size() == b.size() && (a == b || CompareText(a, b) == 0);
}

// Compares bytes after folding ASCII capitals, and returns the first difference. "abc" against
// "ABD" gives 99−100 = −1, and when one string is a prefix of the other the shorter one sorts
// first.
int CompareText(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = static_cast<unsigned char>(asciiLower(a[i]));
        const int cb = static_cast<unsigned char>(asciiLower(b[i]));
        if (ca != cb) {
            return ca - cb;
        }
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

// Compares complete upper-folded copies, so accented, Greek and Cyrillic letters match across
// case.
bool AnsiSameText(const std::string& a, const std::string& b)
{
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}

// Doubles each single quote and wraps the result: it's gives 'it''s'.
std::string QuotedStr(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') {
            out += '\'';
        }
    }
    out += '\'';
    return out;
}

// An empty oldPattern returns s unchanged. Without rfReplaceAll, only the first match is replaced.
std::string StringReplace(const std::string& s, const std::string& oldPattern, const std::string& newPattern,
                          TReplaceFlags flags)
{
    if (oldPattern.empty()) {
        return s;
    }
    const bool all = flags.Contains(rfReplaceAll);
    if (!flags.Contains(rfIgnoreCase)) {
        std::string out;
        std::size_t from = 0;
        for (;;) {
            const std::size_t at = s.find(oldPattern, from);
            if (at == std::string::npos) {
                break;
            }
            out.append(s, from, at - from);
            out += newPattern;
            from = at + oldPattern.size();
            if (!all) {
                break;
            }
        }
        out.append(s, from, std::string::npos);
        return out;
    }
    // Without case the search runs on folded code points, the text copied from the original bytes.
    std::u32string text;
    // starts[k] is the byte offset of character k in s, so a match found in the folded text maps
    // back to the original bytes.
    std::vector<std::size_t> starts;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t len = 0;
        text += upperOf(decodeAt(s, i, len));
        starts.push_back(i);
        i += len;
    }
    // The closing offset lets starts[from] work when from equals the character count, for example
    // after a match at the very end.
    starts.push_back(s.size());
    std::u32string pattern = ToUtf32(oldPattern);
    for (char32_t& c : pattern) {
        c = upperOf(c);
    }
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(pattern, from);
        if (at == std::u32string::npos) {
            break;
        }
        // Text between matches is copied from s, so it keeps its original case. With rfReplaceAll,
        // "Ação ação" with pattern "AÇÃO" and replacement "x" gives "x x".
        out.append(s, starts[from], starts[at] - starts[from]);
        out += newPattern;
        from = at + pattern.size();
        if (!all) {
            break;
        }
    }
    out.append(s, starts[from], std::string::npos);
    return out;
}
