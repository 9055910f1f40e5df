// Outside answers: JSON parsed within the depth limit, card numbers masked in any text. Both walk
// the text once, without recursion, so that no answer's size or shape reaches the stack.
#include "net/Answer.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace net {

EAnswerError::EAnswerError(AnswerFault fault, std::string message) : Exception(std::move(message)), fault_(fault) {}
EAnswerError::~EAnswerError() = default;

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool InNumber(char c)
{
    return IsDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// Follows a JSON text character by character: whether each stands in a string, quotes included.
class Strings {
public:
    bool Inside(char c)
    {
        if (!inString_) {
            inString_ = c == '"';
            return inString_;
        }
        if (escaped_) {
            escaped_ = false;
        } else if (c == '\\') {
            escaped_ = true;
        } else if (c == '"') {
            inString_ = false;
        }
        return true;
    }
    [[nodiscard]] bool InString() const { return inString_; }

private:
    bool inString_ = false;
    bool escaped_ = false;
};

// Whether the brackets outside strings nest deeper than the limit; the rest of the syntax is the
// parser's to judge.
bool NestsTooDeep(const std::string& text)
{
    int depth = 0;
    Strings strings;
    for (char c : text) {
        if (strings.Inside(c)) {
            continue;
        }
        if (c == '[' || c == '{') {
            if (++depth > kMaxAnswerDepth) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

struct Group {
    std::size_t begin;
    std::size_t end;
};

constexpr int kMinCardDigits = 13;
constexpr int kMaxCardDigits = 19;

// Among the digit groups of one run, every span of whole groups holding a card number gets the
// digits between its first six and its last four marked. The Luhn sum is kept for both parities as
// the span grows, so each span costs one step.
void MarkCards(const std::string& text, const std::vector<Group>& groups, std::vector<bool>& masked)
{
    for (std::size_t first = 0; first < groups.size(); ++first) {
        int count = 0;
        int plain[2] = {0, 0};
        int doubled[2] = {0, 0};
        for (std::size_t last = first; last < groups.size(); ++last) {
            const Group& g = groups[last];
            if (count + static_cast<int>(g.end - g.begin) > kMaxCardDigits) {
                break;
            }
            for (std::size_t i = g.begin; i < g.end; ++i) {
                const int d = text[i] - '0';
                ++count;
                plain[count % 2] += d;
                doubled[count % 2] += d * 2 > 9 ? d * 2 - 9 : d * 2;
            }
            // From the right, every second digit is doubled: those whose place differs in parity
            // from the count.
            if (count < kMinCardDigits || (plain[count % 2] + doubled[(count + 1) % 2]) % 10 != 0) {
                continue;
            }
            int place = 0;
            for (std::size_t k = first; k <= last; ++k) {
                for (std::size_t i = groups[k].begin; i < groups[k].end; ++i, ++place) {
                    if (place >= 6 && place < count - 4) {
                        masked[i] = true;
                    }
                }
            }
        }
    }
}

}  // namespace

namespace json {

nlohmann::ordered_json Parse(const std::string& text)
{
    if (NestsTooDeep(text)) {
        throw EAnswerError(AnswerFault::TooDeep,
                           "Resposta JSON com mais de " + std::to_string(kMaxAnswerDepth) + " níveis de aninhamento");
    }
    // The keys of every object open at this point of the parse, innermost last.
    std::vector<std::unordered_set<std::string>> open;
    bool repeated = false;
    std::string repeatedKey;
    const nlohmann::ordered_json::parser_callback_t keys = [&open, &repeated, &repeatedKey](
                                                               int, nlohmann::ordered_json::parse_event_t event,
                                                               nlohmann::ordered_json& value) {
        using E = nlohmann::ordered_json::parse_event_t;
        if (event == E::object_start) {
            open.emplace_back();
        } else if (event == E::object_end && !open.empty()) {
            open.pop_back();
        } else if (event == E::key && !open.empty() && value.is_string()) {
            const std::string& name = value.get_ref<const std::string&>();
            if (!open.back().insert(name).second && !repeated) {
                repeated = true;
                // The name is the answer's: only its start is shown.
                repeatedKey = name.size() > 40 ? name.substr(0, 40) + "..." : name;
            }
        }
        return true;
    };
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, keys, false);
    if (j.is_discarded()) {
        throw EAnswerError(AnswerFault::Invalid, "Resposta JSON inválida");
    }
    if (repeated) {
        throw EAnswerError(AnswerFault::DuplicateKey, "Resposta JSON com a chave \"" + repeatedKey + "\" repetida");
    }
    return j;
}

}  // namespace json

std::string MaskCardNumbers(const std::string& text)
{
    const std::size_t n = text.size();
    std::vector<bool> masked(n, false);
    std::vector<Group> groups;
    for (std::size_t i = 0; i < n;) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        // A run: groups of digits, each joined to the next by one blank or dash.
        groups.clear();
        for (;;) {
            const std::size_t begin = i;
            while (i < n && IsDigit(text[i])) {
                ++i;
            }
            groups.push_back({begin, i});
            if (i + 1 < n && (text[i] == ' ' || text[i] == '-') && IsDigit(text[i + 1])) {
                ++i;
                continue;
            }
            break;
        }
        MarkCards(text, groups, masked);
    }
    if (std::find(masked.begin(), masked.end(), true) == masked.end()) {
        return text;
    }

    // In JSON a masked bare number would be no JSON any more: it becomes a string.
    const bool isJson = nlohmann::json::accept(text);
    std::string out;
    out.reserve(n + 16);
    Strings strings;
    for (std::size_t i = 0; i < n;) {
        const char c = text[i];
        if (isJson && !strings.InString() && (c == '-' || IsDigit(c))) {
            const std::size_t begin = i;
            bool touched = false;
            while (i < n && InNumber(text[i])) {
                touched = touched || masked[i];
                ++i;
            }
            if (touched) {
                out += '"';
            }
            for (std::size_t k = begin; k < i; ++k) {
                out += masked[k] ? '*' : text[k];
            }
            if (touched) {
                out += '"';
            }
            continue;
        }
        strings.Inside(c);
        out += masked[i] ? '*' : c;
        ++i;
    }
    return out;
}

}  // namespace net
