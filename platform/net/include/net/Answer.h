// What an outside answer goes through before it is read, logged or shown: it is parsed only within
// a nesting depth that every later walk of it can bear (a deeper one is refused with a clear error,
// never followed down), an object naming one key twice is refused (which of the two would count is
// nobody's guess), and every card number in a text is masked before the text leaves for a log
// or a screen.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "net/Export.h"
#include "rtl/Exceptions.h"

namespace net {

// The deepest nesting an answer (JSON or XML) may have.
inline constexpr int kMaxAnswerDepth = 64;

enum class AnswerFault { Invalid, TooDeep, DuplicateKey };

class NET_API EAnswerError : public Exception {
public:
    EAnswerError(AnswerFault fault, std::string message);
    ~EAnswerError() override;
    [[nodiscard]] AnswerFault Fault() const { return fault_; }

private:
    AnswerFault fault_;
};

namespace json {

// The answer as JSON. EAnswerError when it is no JSON, nests deeper than kMaxAnswerDepth or gives
// a key twice in one object.
[[nodiscard]] NET_API nlohmann::ordered_json Parse(const std::string& text);

}  // namespace json

// The text with every card number masked to its first six and last four digits: 13 to 19 digits
// passing the Luhn check, written together or in groups split by single blanks or dashes, wherever
// they stand. The separators stay. When the text is JSON it stays JSON: a card number written as a
// bare number becomes a string.
[[nodiscard]] NET_API std::string MaskCardNumbers(const std::string& text);

}  // namespace net
