// The SOAP caller's reading of an answer, as the postal-code binding then walks it: any body, with
// an ordinary or an error status, gives a return value or a SOAP failure.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/SoapRpc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    net::Response answer;
    answer.status = size > 0 && (data[0] & 1) != 0 ? 500 : 200;
    answer.statusLine = "HTTP/1.1 200 OK";
    answer.body.assign(reinterpret_cast<const char*>(data), size);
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
