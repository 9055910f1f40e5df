// The tax-document component's reading of the registry's answer: any body gives the retConsCad
// text or the component's failure.
#include <cstddef>
#include <cstdint>
#include <string>

#include "nfe/spdNFe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    net::Response answer;
    answer.status = size > 0 && (data[0] & 1) != 0 ? 500 : 200;
    answer.statusLine = "HTTP/1.1 200 OK";
    answer.body.assign(reinterpret_cast<const char*>(data), size);
    try {
        (void)TspdNFe::LeRetornoConsulta(answer);
    } catch (const EspdNFeException&) {
    }
    return 0;
}
