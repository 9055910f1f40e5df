// The tokens of a PL/SQL block as the interpreter needs them: the shared tokeniser's tokens with
// their whole byte range and column, so that the SQL inside a block reaches the translator as
// written (comments and line breaks included), with only the PL/SQL names replaced.
#pragma once

#include <string>
#include <vector>

namespace oracle::plsql {

enum class TokenKind { Identifier, QuotedIdentifier, Number, String, Bind, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;       // identifiers upper case; quoted identifiers, strings and binds without quotes or colon
    std::size_t begin = 0;  // byte range in the block's text
    std::size_t end = 0;
    int line = 1;
    int column = 1;

    [[nodiscard]] bool Is(const char* word) const;  // an unquoted identifier or a symbol
};

// The shared tokeniser's errors for bad text (ORA-01756 for an unterminated string, ...).
[[nodiscard]] std::vector<Token> TokenizeBlock(const std::string& text);

}  // namespace oracle::plsql
