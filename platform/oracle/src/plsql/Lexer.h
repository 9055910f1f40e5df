// Splits a PL/SQL block into tokens that remember where they stand in the text, so that the SQL
// inside a block reaches the translator as written (comments and line breaks included), with only
// the PL/SQL names replaced.
#pragma once

#include <string>
#include <vector>

namespace oracle::plsql {

enum class TokenKind { Identifier, QuotedIdentifier, Number, String, Bind, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;   // identifiers upper case; quoted identifiers, strings and binds without quotes or colon
    std::size_t begin = 0;  // byte range in the block's text
    std::size_t end = 0;
    int line = 1;
    int column = 1;

    [[nodiscard]] bool Is(const char* word) const;  // an unquoted identifier or a symbol
};

// Raises ORA-06550 for an unterminated string or comment, or a character PL/SQL does not know.
[[nodiscard]] std::vector<Token> Tokenize(const std::string& text);

}  // namespace oracle::plsql
