// UTF-8 decoding and Latin case folding (ASCII, Latin-1 Supplement, Latin Extended-A).
#include "Utf8.h"

namespace oracle {

// Decodes byte by byte. A lead byte sets the sequence length and its payload bits, and each
// continuation byte adds six more bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. A lead byte that is
// cut off or not followed by 10xxxxxx bytes becomes a code point of its own byte value, and
// decoding resumes at the very next byte.
std::vector<char32_t> Decode(const std::string& s)
{
    std::vector<char32_t> out;
    // Each code point consumes at least one byte, so the byte count bounds the output size.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        std::size_t len = 1;
        if (c >= 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            len = 2;
            cp = c & 0x1F;
        }
        if (i + len > s.size()) {
            len = 1;
            cp = c;
        } else {
            for (std::size_t k = 1; k < len; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + k]);
                if ((cc & 0xC0) != 0x80) {
                    len = 1;
                    cp = c;
                    break;
                }
                cp = (cp << 6) | (cc & 0x3F);
            }
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Encodes the code points [from, from + count), or up to the end when count is npos; a start past
// the end gives an empty string.
std::string Encode(const std::vector<char32_t>& cps, std::size_t from, std::size_t count)
{
    std::string out;
    std::size_t end = count == std::string::npos ? cps.size() : std::min(cps.size(), from + count);
    for (std::size_t i = from; i < end; ++i) {
        char32_t c = cps[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Latin-1 lower case letters sit 32 above their capitals. In Latin Extended-A the capital is even
// and its lower case the next odd value, except in 0x139–0x148 and 0x179–0x17E, where the parity
// flips. For example, 0x101 becomes 0x100 and 0x13A becomes 0x139.
char32_t UpperCp(char32_t c)
{
    if (c >= 'a' && c <= 'z') {
        return c - 32;
    }
    // 0xF7 is the division sign, not a letter.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return c - 32;
    }
    if (c == 0xFF) {
        return 0x178;
    }
    if (c >= 0x100 && c <= 0x17F) {
        bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // These four are returned unchanged rather than put through the parity rule.
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) {
            return c;
        }
        if (oddLower) {
            return (c % 2 == 0) ? c - 1 : c;
        }
        return (c % 2 == 1) ? c - 1 : c;
    }
    return c;
}

// Mirrors UpperCp: 0x100 becomes 0x101 and 0x139 becomes 0x13A, while 0xD7 (the multiplication
// sign) and the listed exceptions stay as they are.
char32_t LowerCp(char32_t c)
{
    if (c >= 'A' && c <= 'Z') {
        return c + 32;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 32;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    if (c >= 0x100 && c <= 0x17F) {
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x17F) {
            return c;
        }
        if (oddUpper) {
            return (c % 2 == 1) ? c + 1 : c;
        }
        return (c % 2 == 0) ? c + 1 : c;
    }
    return c;
}

bool IsLetterCp(char32_t c)
{
    // The 0xC0–0x17F span counts as letters except the two arithmetic signs.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7);
}

}  // namespace oracle
