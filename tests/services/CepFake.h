// The postal-code service as the tests script it: answers of CepStruct arrays and a SOAP fault.
#pragma once

#include <string>
#include <vector>

#include "services/WS_CEP.h"
#include "support/FakeService.h"

namespace servicostest {

// Builds a SOAP envelope whose response element is the operation name followed by "Response", with
// one item per CepStruct. Field values are pasted in as they are, with no escaping.
inline std::string RespostaCep(const std::string& operacao, const std::vector<CepStruct>& itens)
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:n2=\"urn:ActionWebService\" "
        "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body><n:" +
        operacao + "Response xmlns:n=\"urn:U_KDX-IKDXCep\"><return xsi:type=\"n2:CepStructArray\">";
    for (const CepStruct& c : itens) {
        xml += "<item xsi:type=\"n2:CepStruct\"><n2:cod_munic>" + c.cod_munic + "</n2:cod_munic><cep>" + c.cep +
               "</cep><endereco>" + c.endereco + "</endereco><uf>" + c.uf + "</uf><nome_munic>" + c.nome_munic +
               "</nome_munic><bairro>" + c.bairro + "</bairro></item>";
    }
    return xml + "</return></n:" + operacao + "Response></soap:Body></soap:Envelope>";
}

// Wraps the text as a server fault inside a 500 reply with an XML content type.
inline nettest::Reply FalhaSoap(const std::string& texto)
{
    return nettest::Reply{500,
                          "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                          "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" +
                              texto + "</faultstring></soap:Fault></soap:Body></soap:Envelope>",
                          "text/xml; charset=utf-8"};
}

// A single address record that tests reuse as a known answer.
inline const CepStruct kSe{"3550308", "01001000", "PRACA DA SE", "SP", "SAO PAULO", "SE"};

}  // namespace servicostest
