// The checkout's answers as JSON: any text is parsed within the depth limit or refused, and what
// parses can be written back and walked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/Answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const nlohmann::ordered_json j = net::json::Parse(text);
        (void)j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        const nlohmann::ordered_json copy = j;
        (void)(copy == j);
    } catch (const net::EAnswerError&) {
    }
    return 0;
}
