// Tokeniser of Oracle SQL and PL/SQL text, shared by the SQL translator and the PL/SQL block
// interpreter (a stable header: both may include it). Comments vanish, unquoted identifiers are
// upper-cased, quoted ones kept as written; errors are the ORA errors Oracle gives for bad text.
#pragma once

#include <string>
#include <vector>

namespace oracle {

// Levels of nesting a statement may have: expressions, subqueries, PL/SQL blocks and statements.
inline constexpr int kMaxNesting = 255;

enum class TokenKind {
    Ident,        // unquoted identifier or keyword; `text` upper case
    QuotedIdent,  // "Name": `text` as written, without the quotes
    String,       // 'it''s': `text` unescaped
    Number,       // 12, 1.5, .5, 1e3: `text` as written
    Bind,         // :name or :1; `text` is the name without the colon, upper case
    Op,           // ( ) , . ; + - * / || = <> != ^= < > <= >= := => .. % @
    End
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    std::size_t offset = 0;  // of the token's first character in the source text
    int line = 1;

    [[nodiscard]] bool Is(TokenKind k, const char* t) const { return kind == k && text == t; }
    [[nodiscard]] bool IsKeyword(const char* word) const { return kind == TokenKind::Ident && text == word; }
    [[nodiscard]] bool IsOp(const char* op) const { return kind == TokenKind::Op && text == op; }
};

// The whole text as tokens, ended by one End token. Throws EDBEngineError (ORA-01756 for an
// unterminated string, ORA-01742 for an unterminated comment, ORA-00911 for a stray character).
[[nodiscard]] std::vector<Token> Tokenize(const std::string& text);

// Upper case of an unquoted identifier (ASCII only, as Oracle folds names).
[[nodiscard]] std::string UpperName(const std::string& name);

}  // namespace oracle
