// The postal-code service's SOAP binding IKDXCep (RPC, namespace "urn:U_KDX-IKDXCep"). Its address
// is the installation's setting KAVRO_CEP_URL plus the endpoint path, and the authentication value
// pHashAut the secret setting KAVRO_CEP_HASH, never logged or shown. The remote data-provider
// operations of the interface are not bound: nothing calls them.
#pragma once

#include <memory>
#include <string>
#include <vector>

class THTTPRIO;

class CepStruct {
public:
    std::string cod_munic;
    std::string cep;
    std::string endereco;
    std::string uf;
    std::string nome_munic;
    std::string bairro;
};
using CepStructArray = std::vector<CepStruct>;

class IKDXCep {
public:
    virtual ~IKDXCep();
    [[nodiscard]] virtual CepStructArray ConsultaCep(const std::string& pHashAut, const std::string& cep,
                                                     const std::string& pInfo) = 0;
    [[nodiscard]] virtual CepStructArray ConsultaEndereco(const std::string& pHashAut, const std::string& endereco,
                                                          const std::string& bairro, const std::string& nome_munic,
                                                          const std::string& uf, int limit,
                                                          const std::string& pInfo) = 0;
};

inline constexpr const char* kCepEndpoint = "/WS/ConsultaCepWS.dll/soap/IKDXCep";
inline constexpr const char* kCepDescricao = "/WS/ConsultaCepWS.dll/wsdl/IKDXCep";

// The service's address of the installation (KAVRO_CEP_URL), without a final "/".
[[nodiscard]] std::string EnderecoServicoCep();
// pHashAut of the installation (KAVRO_CEP_HASH).
[[nodiscard]] std::string HashAutenticacaoCep();

// An empty Addr takes the configured endpoint. A given proxy stays its caller's; without one the
// binding makes its own. The service description is never read here: UseWSDL fails.
[[nodiscard]] std::shared_ptr<IKDXCep> GetIKDXCep(bool UseWSDL = false, const std::string& Addr = "",
                                                  THTTPRIO* HTTPRIO = nullptr);
