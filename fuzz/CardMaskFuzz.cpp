// Card masking of any text: it ends, a JSON text stays JSON, a text that is no JSON only has digits
// turned into asterisks, and every card number written as one run of digits keeps no more than its
// first six and last four (checked here with a Luhn sum of its own).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/Answer.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool Luhn(const std::string& text, std::size_t begin, std::size_t end)
{
    int sum = 0;
    bool doubled = false;
    for (std::size_t i = end; i-- > begin;) {
        int d = text[i] - '0';
        if (doubled) {
            d = d * 2 > 9 ? d * 2 - 9 : d * 2;
        }
        sum += d;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

// A run of digits joined to no other by a single blank or dash.
bool Alone(const std::string& text, std::size_t begin, std::size_t end)
{
    auto joins = [&text](std::size_t sep, std::size_t digit) {
        return (text[sep] == ' ' || text[sep] == '-') && IsDigit(text[digit]);
    };
    return !(begin >= 2 && joins(begin - 1, begin - 2)) && !(end + 1 < text.size() && joins(end, end + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string masked = net::MaskCardNumbers(text);
    if (nlohmann::json::accept(text)) {
        if (!nlohmann::json::accept(masked)) {
            std::abort();
        }
        return 0;
    }
    if (masked.size() != text.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (masked[i] != text[i] && !(IsDigit(text[i]) && masked[i] == '*')) {
            std::abort();
        }
    }
    for (std::size_t i = 0; i < text.size();) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
        const std::size_t n = i - begin;
        if (n >= 13 && n <= 19 && Alone(text, begin, i) && Luhn(text, begin, i)) {
            for (std::size_t k = begin + 6; k < i - 4; ++k) {
                if (masked[k] != '*') {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
