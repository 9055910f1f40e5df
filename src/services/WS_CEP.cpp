// The postal-code service's binding over the SOAP RPC caller.
#include "services/WS_CEP.h"

#include <cstdlib>

#include "net/SoapRpc.h"

// The interface's destructor is virtual, so the shared pointer returned by GetIKDXCep destroys the
// binding through the interface.
IKDXCep::~IKDXCep() = default;

namespace {

// The environment variable's value, or an empty string when it is unset.
std::string Setting(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

class KDXCepBinding : public IKDXCep {
public:
    // owned_ holds the caller only when the binding created it, so a caller passed in by the user
    // is never freed here. Calls always go through rio_.
    KDXCepBinding(THTTPRIO* rio, bool owned) : rio_(rio), owned_(owned ? rio : nullptr) {}

    CepStructArray ConsultaCep(const std::string& pHashAut, const std::string& cep, const std::string& pInfo) override
    {
        return Itens(rio_->Invoke(
            "ConsultaCep", {{"pHashAut", "string", pHashAut}, {"cep", "string", cep}, {"pInfo", "string", pInfo}}));
    }

    CepStructArray ConsultaEndereco(const std::string& pHashAut, const std::string& endereco, const std::string& bairro,
                                    const std::string& nome_munic, const std::string& uf, int limit,
                                    const std::string& pInfo) override
    {
        // The limit travels as decimal text, tagged with the SOAP type "int".
        return Itens(rio_->Invoke("ConsultaEndereco", {{"pHashAut", "string", pHashAut},
                                                       {"endereco", "string", endereco},
                                                       {"bairro", "string", bairro},
                                                       {"nome_munic", "string", nome_munic},
                                                       {"uf", "string", uf},
                                                       {"limit", "int", std::to_string(limit)},
                                                       {"pInfo", "string", pInfo}}));
    }

private:
    // Each element under the answer's return becomes one CepStruct, in order. An answer with no
    // elements gives an empty array.
    static CepStructArray Itens(const TSoapAnswer& answer)
    {
        CepStructArray out;
        for (const pugi::xml_node& item : net::xml::Elements(answer.Return())) {
            CepStruct c;
            c.cod_munic = net::xml::ChildText(item, "cod_munic");
            c.cep = net::xml::ChildText(item, "cep");
            c.endereco = net::xml::ChildText(item, "endereco");
            c.uf = net::xml::ChildText(item, "uf");
            c.nome_munic = net::xml::ChildText(item, "nome_munic");
            c.bairro = net::xml::ChildText(item, "bairro");
            out.push_back(std::move(c));
        }
        return out;
    }

    THTTPRIO* rio_;
    std::unique_ptr<THTTPRIO> owned_;
};

}  // namespace

std::string EnderecoServicoCep()
{
    std::string url = Setting("KAVRO_CEP_URL");
    // Trailing slashes are trimmed, so appending kCepEndpoint does not depend on how the setting
    // ends.
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

std::string HashAutenticacaoCep()
{
    return Setting("KAVRO_CEP_HASH");
}

std::shared_ptr<IKDXCep> GetIKDXCep(bool UseWSDL, const std::string& Addr, THTTPRIO* HTTPRIO)
{
    // Reading the service description is refused, so only the fixed address and namespace below
    // are used.
    if (UseWSDL) {
        throw ESOAPHTTPException("A descrição do serviço de CEP não é lida nesta versão", 0);
    }
    std::string endereco = Addr;
    // An empty Addr means the address comes from KAVRO_CEP_URL; with that setting also empty, the
    // call throws instead of calling an empty URL.
    if (endereco.empty()) {
        std::string base = EnderecoServicoCep();
        if (base.empty()) {
            throw ESOAPHTTPException("Endereço do serviço de CEP não configurado (KAVRO_CEP_URL)", 0);
        }
        endereco = base + kCepEndpoint;
    }
    // A caller passed in is configured in place: its URL, namespace and action are overwritten.
    bool owned = HTTPRIO == nullptr;
    THTTPRIO* rio = owned ? new THTTPRIO(nullptr) : HTTPRIO;
    rio->SetURL(endereco);
    rio->SetNamespace("urn:U_KDX-IKDXCep");
    rio->SetSOAPAction("urn:U_KDX-IKDXCep#%operationName%");
    return std::make_shared<KDXCepBinding>(rio, owned);
}
