// UTF-8 stepping shared by the text functions: one character is one code point, and a byte that
// does not start a valid sequence counts as one character on its own.
#pragma once

#include <cstddef>
#include <string>

namespace rtl_detail {

// Length in bytes of the character starting at s[i] (1 for an invalid byte); i < s.size().
inline std::size_t charLen(const std::string& s, std::size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t min = 0;
    if (c < 0x80) {
        return 1;
    }
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        min = 0x10000;
    } else {
        return 1;
    }
    if (i + n > s.size()) {
        return 1;
    }
    char32_t cp = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            return 1;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 1;
    }
    return n;
}

// The code point at s[i] with its byte length; U+FFFD for an invalid byte.
inline char32_t decodeAt(const std::string& s, std::size_t i, std::size_t& len)
{
    len = charLen(s, i);
    const auto c = static_cast<unsigned char>(s[i]);
    if (len == 1) {
        return c < 0x80 ? c : 0xFFFD;
    }
    char32_t cp = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    return cp;
}

inline void appendUtf8(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Byte offset of the character at 0-based character index `index` (s.size() when past the end).
inline std::size_t byteOffset(const std::string& s, std::size_t index)
{
    std::size_t i = 0;
    while (index > 0 && i < s.size()) {
        i += charLen(s, i);
        --index;
    }
    return i;
}

// Number of characters in the first `bytes` bytes of s.
inline std::size_t charCount(const std::string& s, std::size_t bytes)
{
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < bytes && i < s.size()) {
        i += charLen(s, i);
        ++n;
    }
    return n;
}

}  // namespace rtl_detail
