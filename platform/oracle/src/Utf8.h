// UTF-8 text as code points, and Oracle's case folding of Latin letters (accented ones included).
#pragma once

#include <string>
#include <vector>

namespace oracle {

[[nodiscard]] std::vector<char32_t> Decode(const std::string& s);
[[nodiscard]] std::string Encode(const std::vector<char32_t>& cps, std::size_t from = 0,
                                 std::size_t count = std::string::npos);
[[nodiscard]] char32_t UpperCp(char32_t c);
[[nodiscard]] char32_t LowerCp(char32_t c);
[[nodiscard]] bool IsLetterCp(char32_t c);

}  // namespace oracle
