// Block tokens from the shared tokeniser. It gives where a token starts; where it ends is found
// again from its kind, since strings and quoted names are longer in the text than in the token.
#include "Tokens.h"

#include <cctype>

#include "Lexer.h"

namespace oracle::plsql {

namespace {

// The same identifier characters as the block lexer, so both agree on where a name ends.
bool IsIdentPart(unsigned char c)
{
    return std::isalnum(c) != 0 || c == '_' || c == '$' || c == '#' || c >= 0x80;
}
bool IsDigit(const std::string& s, std::size_t i)
{
    return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) != 0;
}

std::size_t IdentEnd(const std::string& s, std::size_t i)
{
    while (i < s.size() && IsIdentPart(static_cast<unsigned char>(s[i]))) {
        ++i;
    }
    return i;
}

// An unterminated quoted name runs to the end of the text.
std::size_t QuoteEnd(const std::string& s, std::size_t open)
{
    std::size_t close = s.find('"', open + 1);
    return close == std::string::npos ? s.size() : close + 1;
}

// Follows the lexer's number rule. A dot is taken unless a second dot follows it, and an exponent
// is taken only if digits follow it.
std::size_t NumberEnd(const std::string& s, std::size_t i)
{
    while (IsDigit(s, i)) {
        ++i;
    }
    if (i < s.size() && s[i] == '.' && !(i + 1 < s.size() && s[i + 1] == '.')) {
        ++i;
        while (IsDigit(s, i)) {
            ++i;
        }
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) {
            ++k;
        }
        if (IsDigit(s, k)) {
            i = k;
            while (IsDigit(s, i)) {
                ++i;
            }
        }
    }
    return i;
}

// Doubled quotes are skipped, so the string 'a''b' ends just after its last quote; an unterminated
// string runs to the end of the text.
std::size_t StringEnd(const std::string& s, std::size_t i)
{
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\'') {
            if (i + 1 < s.size() && s[i + 1] == '\'') {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    return s.size();
}

}  // namespace

bool Token::Is(const char* word) const
{
    return (kind == TokenKind::Identifier || kind == TokenKind::Symbol) && text == word;
}

// The line comes from the shared tokeniser and the column is worked out again from the offset.
// Because tokens come in order, 'scanned' only moves forward, and finding each line start costs
// one pass in all.
std::vector<Token> TokenizeBlock(const std::string& text)
{
    std::vector<Token> out;
    // Tokens come in order, so the start of their line is found in one pass over the text.
    std::size_t lineStart = 0;
    std::size_t scanned = 0;
    for (const oracle::Token& t : oracle::Tokenize(text)) {
        for (; scanned < t.offset && scanned < text.size(); ++scanned) {
            if (text[scanned] == '\n') {
                lineStart = scanned + 1;
            }
        }
        Token b;
        b.text = t.text;
        b.begin = t.offset;
        b.line = t.line;
        b.column = static_cast<int>(t.offset - lineStart + 1);
        switch (t.kind) {
            case oracle::TokenKind::Ident:
                b.kind = TokenKind::Identifier;
                b.end = IdentEnd(text, t.offset);
                break;
            case oracle::TokenKind::QuotedIdent:
                b.kind = TokenKind::QuotedIdentifier;
                b.end = QuoteEnd(text, t.offset);
                break;
            case oracle::TokenKind::String:
                b.kind = TokenKind::String;
                b.end = StringEnd(text, t.offset);
                break;
            case oracle::TokenKind::Number:
                b.kind = TokenKind::Number;
                b.end = NumberEnd(text, t.offset);
                break;
            case oracle::TokenKind::Bind:
                b.kind = TokenKind::Bind;
                // A bind may be quoted, as in :"x". It then ends after the closing quote;
                // otherwise it ends where its name does.
                b.end = t.offset + 1 < text.size() && text[t.offset + 1] == '"' ? QuoteEnd(text, t.offset + 1)
                                                                                : IdentEnd(text, t.offset + 1);
                break;
            case oracle::TokenKind::Op:
                b.kind = TokenKind::Symbol;
                // An operator's text is exactly its source, so its length gives the end.
                b.end = t.offset + t.text.size();
                break;
            case oracle::TokenKind::End:
                b.kind = TokenKind::End;
                b.end = text.size();
                break;
        }
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace oracle::plsql
