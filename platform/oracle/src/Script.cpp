// Script splitting for RunScript and kavro-sql.
#include "Script.h"

#include <cctype>

namespace oracle {

namespace {

std::string Trim(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return "";
    }
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Whether the text holds anything but comments and blanks.
bool HasCode(const std::string& s)
{
    return SkipBlanksAndComments(s, 0) < s.size();
}

std::string FirstWord(const std::string& s)
{
    std::size_t i = SkipBlanksAndComments(s, 0);
    std::string w;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) {
        w += static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++])));
    }
    return w;
}

}  // namespace

std::size_t SkipBlanksAndComments(const std::string& s, std::size_t i)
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
            i = e == std::string::npos ? s.size() : e + 2;
        } else {
            break;
        }
    }
    return i;
}

std::vector<ScriptItem> SplitScript(const std::string& text)
{
    std::vector<ScriptItem> out;
    std::string current;
    int startLine = 0;
    int lineNo = 0;
    std::size_t pos = 0;
    auto flush = [&](std::string body) {
        if (HasCode(body)) {
            out.push_back(ScriptItem{body, startLine});
        }
        current.clear();
        startLine = 0;
    };
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::string trimmed = Trim(line);
        if (!HasCode(current) && !HasCode(line)) {
            continue;
        }
        if (startLine == 0 && HasCode(line)) {
            startLine = lineNo;
        }
        std::string word = FirstWord(current + "\n" + line);
        bool block = word == "BEGIN" || word == "DECLARE";
        if (trimmed == "/") {
            flush(current);
            continue;
        }
        current += (current.empty() ? "" : "\n") + line;
        if (!block && !trimmed.empty() && trimmed.back() == ';') {
            std::string body = Trim(current);
            body.pop_back();
            flush(body);
        }
    }
    flush(current);
    return out;
}

}  // namespace oracle
