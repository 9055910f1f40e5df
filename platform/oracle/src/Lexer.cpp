// Tokeniser of Oracle SQL and PL/SQL: one pass over the text, comments skipped, positions kept
// so that the interpreter can report lines.
#include "Lexer.h"

#include <cctype>

#include "Errors.h"

namespace oracle {

std::string UpperName(const std::string& name)
{
    std::string out = name;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

namespace {

bool IsIdentStart(unsigned char c)
{
    return std::isalpha(c) || c >= 0x80;
}
bool IsIdentPart(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

}  // namespace

// Each pass of the loop either skips a blank or comment or emits exactly one token, and `line`
// counts the newlines read so far. Every token records the offset and line of its first character,
// and an End token at offset n closes the vector, so a parser may always look one token ahead.
std::vector<Token> Tokenize(const std::string& s)
{
    std::vector<Token> out;
    std::size_t i = 0;
    int line = 1;
    const std::size_t n = s.size();
    auto push = [&](TokenKind k, std::string text, std::size_t at, int ln) {
        Token t;
        t.kind = k;
        t.text = std::move(text);
        t.offset = at;
        t.line = ln;
        out.push_back(std::move(t));
    };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Newlines are tested before isspace so that the line count rises; other blanks only
        // advance.
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        // A line comment stops at the newline without consuming it, so the next pass still counts
        // that line.
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') {
                ++i;
            }
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            std::size_t end = s.find("*/", i + 2);
            if (end == std::string::npos) {
                ThrowOra(1742, "comment not properly terminated");
            }
            for (std::size_t k = i; k < end; ++k) {
                if (s[k] == '\n') {
                    ++line;
                }
            }
            i = end + 2;
            continue;
        }
        const std::size_t start = i;
        const int startLine = line;
        // A doubled quote adds one quote and the string goes on: 'it''s' gives it's. Newlines
        // inside are kept in the text and counted, while the token keeps the line where the string
        // began.
        if (c == '\'') {
            std::string text;
            ++i;
            for (;;) {
                if (i >= n) {
                    ThrowOra(1756, "quoted string not properly terminated");
                }
                if (s[i] == '\'') {
                    if (i + 1 < n && s[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (s[i] == '\n') {
                    ++line;
                }
                text += s[i++];
            }
            push(TokenKind::String, std::move(text), start, startLine);
            continue;
        }
        // Unlike strings, a quoted identifier has no escape: it ends at the next double quote, and
        // its case is left as written.
        if (c == '"') {
            std::size_t end = s.find('"', i + 1);
            if (end == std::string::npos) {
                ThrowOra(1740, "missing double quote in identifier");
            }
            if (end == i + 1) {
                ThrowOra(1741, "illegal zero-length identifier");
            }
            push(TokenKind::QuotedIdent, s.substr(i + 1, end - i - 1), start, startLine);
            i = end + 1;
            continue;
        }
        // A leading '.' starts a number only when a digit follows, so a lone '.' stays an
        // operator.
        if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) {
                ++i;
            }
            // "1..5" is a range in PL/SQL, not the number "1."
            if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
                ++i;
                while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) {
                    ++i;
                }
            }
            // The exponent is taken only when a digit follows the e and its optional sign.
            // Otherwise i stays on the e: "2e+x" gives Number "2", Ident "E", Op "+", Ident "X".
            if (i < n && (s[i] == 'e' || s[i] == 'E')) {
                std::size_t k = i + 1;
                if (k < n && (s[k] == '+' || s[k] == '-')) {
                    ++k;
                }
                if (k < n && std::isdigit(static_cast<unsigned char>(s[k]))) {
                    i = k;
                    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) {
                        ++i;
                    }
                }
            }
            push(TokenKind::Number, s.substr(start, i - start), start, startLine);
            continue;
        }
        if (IsIdentStart(c)) {
            while (i < n && IsIdentPart(static_cast<unsigned char>(s[i]))) {
                ++i;
            }
            push(TokenKind::Ident, UpperName(s.substr(start, i - start)), start, startLine);
            continue;
        }
        // ":=" is checked first. :"name" keeps its case, while other bind names are folded.
        // Because IsIdentPart accepts digits, ":1" is read as a bind, but a bare ':' is refused.
        if (c == ':') {
            if (i + 1 < n && s[i + 1] == '=') {
                push(TokenKind::Op, ":=", start, startLine);
                i += 2;
                continue;
            }
            std::size_t k = i + 1;
            if (k < n && s[k] == '"') {
                std::size_t end = s.find('"', k + 1);
                if (end == std::string::npos) {
                    ThrowOra(1740, "missing double quote in identifier");
                }
                push(TokenKind::Bind, s.substr(k + 1, end - k - 1), start, startLine);
                i = end + 1;
                continue;
            }
            while (k < n && IsIdentPart(static_cast<unsigned char>(s[k]))) {
                ++k;
            }
            if (k == i + 1) {
                ThrowOra(911, "invalid character");
            }
            push(TokenKind::Bind, UpperName(s.substr(i + 1, k - i - 1)), start, startLine);
            i = k;
            continue;
        }
        // Two-character operators are tried before single ones, so "<=" is not split into "<" and
        // "=". The number branch has already left ".." whole in "1..5".
        static const char* const twoChar[] = {"||", "<>", "!=", "^=", "<=", ">=", "=>", "..", "**"};
        bool matched = false;
        if (i + 1 < n) {
            for (const char* op : twoChar) {
                if (s[i] == op[0] && s[i + 1] == op[1]) {
                    push(TokenKind::Op, op, start, startLine);
                    i += 2;
                    matched = true;
                    break;
                }
            }
        }
        if (matched) {
            continue;
        }
        // Any other character, such as a lone '!', '|' or '?', ends in ORA-00911.
        static const std::string single = "(),.;+-*/=<>%@";
        if (single.find(static_cast<char>(c)) != std::string::npos) {
            push(TokenKind::Op, std::string(1, static_cast<char>(c)), start, startLine);
            ++i;
            continue;
        }
        ThrowOra(911, "invalid character");
    }
    push(TokenKind::End, "", n, line);
    return out;
}

}  // namespace oracle
