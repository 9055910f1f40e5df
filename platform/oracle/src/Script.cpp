// Script splitting for RunScript and kavro-sql.
#include "Script.h"

#include <cctype>

#include "rtl/Exceptions.h"

namespace oracle {

namespace {

std::string_view Trim(std::string_view s)
{
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) {
        return {};
    }
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Whether the text holds anything but comments and blanks.
bool HasCode(std::string_view s)
{
    return SkipBlanksAndComments(s, 0) < s.size();
}

std::string FirstWord(std::string_view s)
{
    std::size_t i = SkipBlanksAndComments(s, 0);
    std::string w;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) {
        w += static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++])));
    }
    return w;
}

}  // namespace

std::size_t SkipBlanksAndComments(std::string_view s, std::size_t i)
{
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
        } else if (s.compare(i, 2, "--") == 0) {
            while (i < s.size() && s[i] != '\n') {
                ++i;
            }
        } else if (s.compare(i, 2, "/*") == 0) {
            std::size_t e = s.find("*/", i + 2);
            i = e == std::string_view::npos ? s.size() : e + 2;
        } else {
            break;
        }
    }
    return i;
}

std::vector<ScriptItem> SplitScript(const std::string& text)
{
    // One pass over the lines: whether the statement is a block is known from its first line, so
    // no line looks back at the ones before it.
    std::vector<ScriptItem> out;
    std::string current;
    bool block = false;
    int startLine = 0;
    int lineNo = 0;
    std::size_t pos = 0;
    auto flush = [&](std::string_view body) {
        if (HasCode(body)) {
            out.push_back(ScriptItem{std::string(body), startLine});
        }
        current.clear();
        startLine = 0;
    };
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::size_t end = nl == std::string::npos ? text.size() : nl;
        std::size_t lineEnd = end > pos && text[end - 1] == '\r' ? end - 1 : end;
        std::string_view line(text.data() + pos, lineEnd - pos);
        pos = end + 1;
        ++lineNo;
        std::string_view trimmed = Trim(line);
        // The statement holds code from its first line on; blank and comment lines before it are skipped.
        if (current.empty()) {
            if (!HasCode(line)) {
                continue;
            }
            startLine = lineNo;
            std::string word = FirstWord(line);
            block = word == "BEGIN" || word == "DECLARE";
        }
        if (trimmed == "/") {
            flush(current);
            continue;
        }
        if (!current.empty()) {
            current += '\n';
        }
        current += line;
        if (!block && !trimmed.empty() && trimmed.back() == ';') {
            std::string_view body = Trim(current);
            body.remove_suffix(1);
            flush(body);
        }
    }
    if (block && HasCode(current)) {
        throw EDatabaseError("the PL/SQL block that starts on line " + std::to_string(startLine) +
                             " has no closing \"/\" line");
    }
    flush(current);
    return out;
}

}  // namespace oracle
