// Latin-1 letters folded to their ASCII base letter; the width of the text never changes.
#include "textprint/Acentos.h"

#include <string_view>

#include "rtl/SysUtils.h"

namespace {

// Each accented letter beside the plain letter it prints as.
constexpr std::u32string_view kAccented = U"ÁÀÂÃÄÅáàâãäåÉÈÊËéèêëÍÌÎÏíìîïÓÒÔÕÖóòôõöÚÙÛÜúùûüÇçÑñÝýÿºª°";
constexpr std::u32string_view kPlain = U"AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyyoao";
static_assert(kAccented.size() == kPlain.size());

}  // namespace

char32_t SemAcento(char32_t ch)
{
    if (ch < 0x80) {
        return ch;
    }
    const size_t at = kAccented.find(ch);
    return at == std::u32string_view::npos ? U'?' : kPlain[at];
}

std::string SemAcentos(const std::string& text)
{
    std::u32string chars = ToUtf32(text);
    for (char32_t& ch : chars) {
        ch = SemAcento(ch);
    }
    return FromUtf32(chars);
}
