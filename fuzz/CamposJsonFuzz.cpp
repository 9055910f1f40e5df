// The checkout's field search, as the cancellation dialog runs it on a payments answer: any text
// gives a value or an empty one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/Cielo.API.Checkout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)TCieloCheckout::getCamposJsonString(text, "orderNumber");
    return 0;
}
