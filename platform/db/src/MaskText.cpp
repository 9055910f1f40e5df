// Edit-mask formatting. The picture's placeholders take the value's characters in order; with the
// literals saved (";1") the value already holds them and they are passed through.
#include "MaskText.h"

#include "rtl/SysUtils.h"

namespace {

bool isPlaceholder(char32_t c)
{
    switch (c) {
        case U'0':
        case U'9':
        case U'#':
        case U'L':
        case U'l':
        case U'A':
        case U'a':
        case U'C':
        case U'c':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string FormatMaskText(const std::string& editMask, const std::string& value)
{
    std::u32string mask = ToUtf32(editMask);
    bool saveLiterals = true;
    size_t end = mask.size();
    // The picture ends at the first unescaped ';' followed by the save flag.
    for (size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == U'\\') {
            ++i;
            continue;
        }
        if (mask[i] == U';') {
            end = i;
            if (i + 1 < mask.size()) {
                saveLiterals = mask[i + 1] != U'0';
            }
            break;
        }
    }
    std::u32string v = ToUtf32(value);
    std::u32string out;
    size_t p = 0;
    for (size_t i = 0; i < end; ++i) {
        char32_t c = mask[i];
        if (c == U'>' || c == U'<' || c == U'!') {
            continue;
        }
        if (c == U'\\' && i + 1 < end) {
            c = mask[++i];
            out += c;
            if (saveLiterals && p < v.size() && v[p] == c) {
                ++p;
            }
            continue;
        }
        if (isPlaceholder(c)) {
            out += p < v.size() ? v[p++] : U' ';
            continue;
        }
        out += c;
        if (saveLiterals && p < v.size() && v[p] == c) {
            ++p;
        }
    }
    return FromUtf32(out);
}
