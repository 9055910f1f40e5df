// The errors the block interpreter raises, as Oracle words them. Texts name the construct or the
// identifier, never a bound value.
#pragma once

#include <string>

#include "rtl/Exceptions.h"

namespace oracle::plsql {

[[noreturn]] void RaiseOra(int code, const std::string& text);
// ORA-06550 with a PLS message: a block that does not compile runs nothing.
[[noreturn]] void RaiseCompile(int line, int column, const std::string& pls);

// "ORA-nnnnn: text" for any code, five digits.
[[nodiscard]] std::string OraText(int code, const std::string& text);

}  // namespace oracle::plsql
