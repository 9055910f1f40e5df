// Splits a script in the manner of SQL*Plus: a statement ends with ";" at the end of a line; a
// PL/SQL block (starting with BEGIN or DECLARE) ends with a line holding only "/". A block the
// script ends inside is an error naming its first line: it would run whatever followed its END.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace oracle {

struct ScriptItem {
    std::string text;  // SQL without its final ";"; a block as written
    int line = 1;      // where it starts
};

// EDatabaseError for a block without its closing "/".
[[nodiscard]] std::vector<ScriptItem> SplitScript(const std::string& text);

// Where the text goes on after the blanks and "--" or "/* */" comments that start at i.
[[nodiscard]] std::size_t SkipBlanksAndComments(std::string_view s, std::size_t i);

}  // namespace oracle
