// Card masking of any text: it ends, masking again changes nothing (no card number is left whole),
// and a JSON text stays JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/Answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string masked = net::MaskCardNumbers(text);
    if (net::MaskCardNumbers(masked) != masked) {
        std::abort();
    }
    if (nlohmann::json::accept(text) && !nlohmann::json::accept(masked)) {
        std::abort();
    }
    return 0;
}
