// The SOAP caller's reading of an answer, as the postal-code binding then walks it: any body, with
// an ordinary or an error status, gives a return value or a SOAP failure.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzResponse.h"
#include "net/SoapRpc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const net::Response answer = RespostaFuzz(data, size);
    try {
        const TSoapAnswer read = THTTPRIO::ReadAnswer(answer);
        for (const pugi::xml_node& item : net::xml::Elements(read.Return())) {
            for (const char* campo : {"cod_munic", "cep", "endereco", "uf", "nome_munic", "bairro"}) {
                (void)net::xml::ChildText(item, campo);
            }
        }
        (void)net::xml::ToText(read.Return());
    } catch (const ESOAPHTTPException&) {
    }
    return 0;
}
