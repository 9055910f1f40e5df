// The registry query of the tax-document component: consCad in a SOAP 1.2 envelope, the client
// certificate, the answer's retConsCad.
#include "nfe/spdNFe.h"

#include <pugixml.hpp>

#include "net/Answer.h"
#include "net/Http.h"
#include "net/SoapRpc.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"

EspdNFeException::~EspdNFeException() = default;
TspdNFe::~TspdNFe() = default;

namespace {

const char* const kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
const char* const kWsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4";
const char* const kNfe = "http://www.portalfiscal.inf.br/nfe";

// One function-local instance shared by SetspdNFeFactory and NewspdNFe; an empty function means no
// factory is set.
TspdNFeFactory& Factory()
{
    static TspdNFeFactory factory;
    return factory;
}

}  // namespace

// A file without the URL key leaves url_ empty, and ConsultarCadastro rejects that later. A
// TimeoutMs of -5, for example, becomes kDefaultTimeoutMs.
void TspdNFe::LoadConfig(const std::string& fileName)
{
    if (!FileExists(fileName)) {
        throw EspdNFeException("Arquivo de configuração não encontrado: " + fileName);
    }
    TMemIniFile ini(fileName);
    url_ = ini.ReadString("CONSULTACADASTRO", "URL", "");
    // 0 or less is no "wait for ever": the default.
    timeoutMs_ = ini.ReadInteger("CONSULTACADASTRO", "TimeoutMs", net::kDefaultTimeoutMs);
    if (timeoutMs_ <= 0) {
        timeoutMs_ = net::kDefaultTimeoutMs;
    }
}

// The checks run before anything is built. The tipo check matters because tipo becomes an element
// name, so only these three names can appear there.
std::string TspdNFe::ConsultarCadastro(const std::string& documento, const std::string& tipo, const std::string& uf)
{
    if (url_.empty()) {
        throw EspdNFeException("URL da consulta de cadastro não configurada ([CONSULTACADASTRO] URL do nfeConfig.ini)");
    }
    if (caminhoCertificado_.empty()) {
        throw EspdNFeException("Certificado digital não informado para a consulta de cadastro");
    }
    if (tipo != "CNPJ" && tipo != "IE" && tipo != "CPF") {
        throw EspdNFeException("Tipo de documento inválido para a consulta de cadastro: " + tipo);
    }
    pugi::xml_document doc;
    net::xml::Declare(doc);
    pugi::xml_node env = doc.append_child("soap12:Envelope");
    env.append_attribute("xmlns:soap12") = kSoap12;
    pugi::xml_node msg = env.append_child("soap12:Body").append_child("nfeDadosMsg");
    msg.append_attribute("xmlns") = kWsdl;
    pugi::xml_node cons = msg.append_child("ConsCad");
    cons.append_attribute("xmlns") = kNfe;
    cons.append_attribute("versao") = "2.00";
    pugi::xml_node inf = cons.append_child("infCons");
    inf.append_child("xServ").text().set("CONS-CAD");
    inf.append_child("UF").text().set(uf.c_str());
    inf.append_child(tipo.c_str()).text().set(documento.c_str());
    net::Request r;
    r.method = "POST";
    r.url = url_;
    r.body = net::xml::Serialize(doc);
    r.sendBody = true;
    // SOAP 1.2 carries the action as a parameter of Content-Type, not in a separate SOAPAction
    // header.
    r.headers.push_back({"Content-Type", std::string("application/soap+xml; charset=utf-8; action=\"") + kWsdl +
                                             "/consultaCadastro\""});
    // The same value bounds both the connection and the whole query.
    r.connectTimeoutMs = timeoutMs_;
    r.timeoutMs = timeoutMs_;
    r.clientCertificate = caminhoCertificado_;
    r.clientCertificatePassword = senhaCertificado_;
    net::Response answer;
    try {
        answer = net::Perform(r);
    } catch (const net::ENetError& e) {
        throw EspdNFeException("Falha na comunicação com a SEFAZ: " + e.Message());
    }
    return LeRetornoConsulta(answer);
}

// Static and free of member state, so it can run on any response. An over-deep body becomes an
// EspdNFeException.
std::string TspdNFe::LeRetornoConsulta(const net::Response& answer)
{
    pugi::xml_document reply;
    bool parsed = false;
    try {
        parsed = net::xml::Load(reply, answer.body);
    } catch (const net::EAnswerError& e) {
        throw EspdNFeException("Falha na consulta de cadastro: " + e.Message());
    }
    if (parsed) {
        // A Fault anywhere in the answer wins over the status, and its first Text descendant (the
        // SOAP 1.2 reason) is reported.
        if (pugi::xml_node fault = net::xml::Find(reply, "Fault")) {
            std::string reason = net::xml::Find(fault, "Text").child_value();
            throw EspdNFeException("Falha na consulta de cadastro: " + (reason.empty() ? answer.statusLine : reason));
        }
    }
    if (answer.status >= 300) {
        throw EspdNFeException("Falha na consulta de cadastro: " + answer.statusLine);
    }
    // A 2xx body that did not parse ends here as an answer without retConsCad.
    pugi::xml_node ret = parsed ? net::xml::Find(reply, "retConsCad") : pugi::xml_node();
    if (!ret) {
        throw EspdNFeException("Resposta da consulta de cadastro sem retConsCad");
    }
    return net::xml::ToText(ret);
}

// Returns the previous factory so a test can put it back. Passing an empty one brings back the
// real component.
TspdNFeFactory SetspdNFeFactory(TspdNFeFactory factory)
{
    TspdNFeFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

TspdNFe* NewspdNFe(TComponent* owner)
{
    if (Factory()) {
        return Factory()(owner);
    }
    return new TspdNFe(owner);
}
