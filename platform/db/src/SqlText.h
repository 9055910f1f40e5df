// Reading SQL text: quoted names and strings and comments are passed over whole, so that nothing
// inside them is taken for a keyword or a parameter.
#pragma once

#include <string>

// One past the end of the quoted text or comment that starts at i (the text's end when it is not
// closed), or i itself when none starts there.
[[nodiscard]] inline size_t SkipQuotedOrComment(const std::string& sql, size_t i)
{
    const size_t n = sql.size();
    if (i >= n) {
        return i;
    }
    char c = sql[i];
    if (c == '\'' || c == '"') {
        size_t e = sql.find(c, i + 1);
        return e == std::string::npos ? n : e + 1;
    }
    if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
        size_t e = sql.find('\n', i);
        return e == std::string::npos ? n : e;
    }
    if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
        size_t e = sql.find("*/", i + 2);
        return e == std::string::npos ? n : e + 2;
    }
    return i;
}
