// The registry client's reading of an answer of the document manager: the tags it takes, their
// entities decoded, from any text.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "services/U_SEFAZ.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string xml(reinterpret_cast<const char*>(data), size);
    const std::string bloco = TF_SEFAZ::GetValueTag("infCad", xml);
    for (const char* tag : {"cStat", "xMotivo", "cSit", "xNome", "xFant", "CNPJ", "IE", "UF", "xLgr", "xCpl", "nro",
                            "xBairro", "xMun", "cMun", "CEP"}) {
        try {
            (void)HTMLDecode(TF_SEFAZ::GetValueTag(tag, bloco.empty() ? xml : bloco));
        } catch (const std::exception&) {
            // An invalid entity is the client's error text, not a fault.
        }
    }
    return 0;
}
