// The tax-document component's reading of the registry's answer: any body gives the retConsCad
// text or the component's failure.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzResponse.h"
#include "nfe/spdNFe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const net::Response answer = RespostaFuzz(data, size);
    try {
        (void)TspdNFe::LeRetornoConsulta(answer);
    } catch (const EspdNFeException&) {
    }
    return 0;
}
