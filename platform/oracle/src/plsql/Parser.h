// Parses the PL/SQL subset the system sends: DECLARE with variables, constants and cursors; BEGIN
// with statements; EXCEPTION handlers. Anything outside the subset is ORA-06550 naming the symbol.
#pragma once

#include <string>
#include <vector>

#include "Ast.h"
#include "Tokens.h"

namespace oracle::plsql {

// True when the text is an anonymous block (starts with BEGIN or DECLARE after comments).
[[nodiscard]] bool IsBlock(const std::vector<Token>& tokens);

[[nodiscard]] Block Parse(const std::vector<Token>& tokens);

}  // namespace oracle::plsql
