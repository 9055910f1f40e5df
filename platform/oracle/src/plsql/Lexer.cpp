// Tokens of a PL/SQL block with their places in the text; comments are skipped here and kept in
// the text itself, from which the SQL of each statement is cut.
#include "Lexer.h"

#include <cctype>
#include <cstring>

#include "Errors.h"

namespace oracle::plsql {

namespace {

// A name starts with a letter or any byte from 0x80 up, so a multi-byte UTF-8 name is read whole;
// '_', '$' and '#' may follow but cannot start a name.
bool IsIdentStart(unsigned char c) { return std::isalpha(c) != 0 || c >= 0x80; }
bool IsIdentPart(unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '$' || c == '#' || c >= 0x80; }

// Each byte goes through unsigned char before std::toupper, because passing a negative char to it
// is undefined.
std::string Upper(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

}  // namespace

bool Token::Is(const char* word) const {
    return (kind == TokenKind::Identifier || kind == TokenKind::Symbol) && text == word;
}

// One forward pass over the text. The index, the line number and the line's start move only
// through advanceTo, so line and column stay right after comments and strings that span lines.
std::vector<Token> Tokenize(const std::string& text) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    int line = 1;
    std::size_t lineStart = 0;
    const std::size_t n = text.size();
    // Moves i forward to 'to' and counts each newline passed. Each consumed stretch of text goes
    // through here, which is what keeps line and lineStart in step with i.
    auto advanceTo = [&](std::size_t to) {
        for (; i < to; ++i) {
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
    };
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c) != 0) {
            advanceTo(i + 1);
            continue;
        }
        // The skip stops before the newline, so the newline is then read as whitespace and counted
        // as a line. A comment on the last line runs to the end of the text.
        if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            std::size_t e = text.find('\n', i);
            advanceTo(e == std::string::npos ? n : e);
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            std::size_t e = text.find("*/", i + 2);
            if (e == std::string::npos) {
                RaiseCompile(line, static_cast<int>(i - lineStart + 1), "PLS-00103: Encountered the symbol \"end-of-file\"");
            }
            advanceTo(e + 2);
            continue;
        }
        Token t;
        t.begin = i;
        t.line = line;
        t.column = static_cast<int>(i - lineStart + 1);
        // e is the exclusive end of the token and grows as characters are accepted; it starts one
        // past the first character.
        std::size_t e = i + 1;
        if (IsIdentStart(c)) {
            while (e < n && IsIdentPart(static_cast<unsigned char>(text[e]))) {
                ++e;
            }
            t.kind = TokenKind::Identifier;
            t.text = Upper(text.substr(i, e - i));
        } else if (std::isdigit(c) != 0 || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0)) {
            while (e < n && std::isdigit(static_cast<unsigned char>(text[e])) != 0) {
                ++e;
            }
            // A dot belongs to the number only when another character follows and it is not a
            // second dot. So "1..10" gives 1, "..", 10, which is the range a FOR loop would need.
            if (e + 1 < n && text[e] == '.' && text[e + 1] != '.') {
                ++e;
                while (e < n && std::isdigit(static_cast<unsigned char>(text[e])) != 0) {
                    ++e;
                }
            }
            // The exponent is taken only when a digit follows 'e' and its optional sign. "2e5" is
            // one token, while "2ex" gives "2" and then the identifier "EX".
            if (e < n && (text[e] == 'e' || text[e] == 'E')) {
                std::size_t x = e + 1;
                if (x < n && (text[x] == '+' || text[x] == '-')) {
                    ++x;
                }
                if (x < n && std::isdigit(static_cast<unsigned char>(text[x])) != 0) {
                    e = x;
                    while (e < n && std::isdigit(static_cast<unsigned char>(text[e])) != 0) {
                        ++e;
                    }
                }
            }
            t.kind = TokenKind::Number;
            t.text = text.substr(i, e - i);
        } else if (c == '\'') {
            std::string value;
            for (;;) {
                if (e >= n) {
                    RaiseCompile(t.line, t.column, "PLS-00103: Encountered the symbol \"end-of-file\"");
                }
                if (text[e] == '\'') {
                    if (e + 1 < n && text[e + 1] == '\'') {
                        value += '\'';
                        e += 2;
                        continue;
                    }
                    ++e;
                    break;
                }
                value += text[e++];
            }
            t.kind = TokenKind::String;
            t.text = value;
        } else if (c == '"') {
            std::size_t q = text.find('"', i + 1);
            if (q == std::string::npos) {
                RaiseCompile(t.line, t.column, "PLS-00103: Encountered the symbol \"end-of-file\"");
            }
            e = q + 1;
            t.kind = TokenKind::QuotedIdentifier;
            t.text = text.substr(i + 1, q - i - 1);
        } else if (c == ':' && i + 1 < n && (IsIdentStart(static_cast<unsigned char>(text[i + 1])) ||
                                             std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0)) {
            while (e < n && IsIdentPart(static_cast<unsigned char>(text[e]))) {
                ++e;
            }
            t.kind = TokenKind::Bind;
            t.text = Upper(text.substr(i + 1, e - i - 1));
        } else {
            // Two-character symbols are tried before single ones, so ":=" is one token and not ':'
            // then '='. Near the end of the text, compare sees fewer than two characters and so
            // does not match.
            static const char* const pairs[] = {":=", "=>", "||", "<>", "!=", "^=", "<=", ">=", ".."};
            t.kind = TokenKind::Symbol;
            for (const char* p : pairs) {
                if (text.compare(i, 2, p) == 0) {
                    e = i + 2;
                    t.text = p;
                    break;
                }
            }
            if (t.text.empty()) {
                // A lone ':' is not in this set, so it raises, as does any other unknown
                // character.
                if (std::strchr("(),;.%+-*/=<>@", static_cast<int>(c)) == nullptr) {
                    RaiseCompile(t.line, t.column, std::string("PLS-00103: Encountered the symbol \"") + static_cast<char>(c) + "\"");
                }
                t.text = std::string(1, static_cast<char>(c));
            }
        }
        t.end = e;
        tokens.push_back(std::move(t));
        advanceTo(e);
    }
    // The closing End token sits just past the last character; the parser reports "end-of-file" at
    // its line and column.
    Token end;
    end.kind = TokenKind::End;
    end.begin = end.end = n;
    end.line = line;
    end.column = static_cast<int>(n - lineStart + 1);
    tokens.push_back(end);
    return tokens;
}

}  // namespace oracle::plsql
