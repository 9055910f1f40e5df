// TspdNFe: the tax-document component, of which the system uses the registry query. It reads its
// own settings file (LoadConfig), sends the SEFAZ registry query (consCad, SOAP 1.2) to the URL
// configured there, authenticated by the client certificate at CaminhoCertificado (PKCS#12, password
// SenhaCertificado, never traced) over verified TLS, and answers retConsCad as text. Its server list
// is never downloaded: AtualizarArquivoServidores is only kept. A factory seam lets tests put a
// double where the system creates the component.
#pragma once

#include <functional>
#include <string>

#include "net/Http.h"
#include "nfe/Export.h"
#include "rtl/Component.h"

enum TspdVersaoManual { vm50, vm60 };
enum TspdAmbiente { akProducao, akHomologacao };
enum TspdTipoCertificado { ckFile, ckMemory, ckSmartCard };

class NFE_API EspdNFeException : public Exception {
public:
    using Exception::Exception;
    ~EspdNFeException() override;
};

class NFE_API TspdNFe : public TComponent {
public:
    explicit TspdNFe(TComponent* owner) : TComponent(owner) {}
    ~TspdNFe() override;

    [[nodiscard]] TspdVersaoManual VersaoManual() const { return versaoManual_; }
    void SetVersaoManual(TspdVersaoManual v) { versaoManual_ = v; }
    [[nodiscard]] TspdAmbiente Ambiente() const { return ambiente_; }
    void SetAmbiente(TspdAmbiente v) { ambiente_ = v; }
    [[nodiscard]] TspdTipoCertificado TipoCertificado() const { return tipoCertificado_; }
    void SetTipoCertificado(TspdTipoCertificado v) { tipoCertificado_ = v; }
    [[nodiscard]] bool AtualizarArquivoServidores() const { return atualizar_; }
    virtual void SetAtualizarArquivoServidores(bool v) { atualizar_ = v; }
    [[nodiscard]] const std::string& CNPJ() const { return cnpj_; }
    virtual void SetCNPJ(const std::string& v) { cnpj_ = v; }
    [[nodiscard]] const std::string& UF() const { return uf_; }
    virtual void SetUF(const std::string& v) { uf_ = v; }
    [[nodiscard]] const std::string& CaminhoCertificado() const { return caminhoCertificado_; }
    virtual void SetCaminhoCertificado(const std::string& v) { caminhoCertificado_ = v; }
    [[nodiscard]] const std::string& SenhaCertificado() const { return senhaCertificado_; }
    virtual void SetSenhaCertificado(const std::string& v) { senhaCertificado_ = v; }

    // Settings of the registry query: [CONSULTACADASTRO] URL and TimeoutMs (the whole query's
    // deadline; 0 or less, or none, is 30 s). EspdNFeException when the file cannot be read.
    virtual void LoadConfig(const std::string& fileName);
    [[nodiscard]] const std::string& UrlConsultaCadastro() const { return url_; }
    [[nodiscard]] int TimeoutMs() const { return timeoutMs_; }

    // The registry's answer (retConsCad) for the document of that kind ("CNPJ", "IE" or "CPF") in the
    // state. EspdNFeException for a missing URL or certificate, a fault, an error status, an answer
    // without retConsCad or a failed transport.
    [[nodiscard]] virtual std::string ConsultarCadastro(const std::string& documento, const std::string& tipo,
                                                        const std::string& uf);
    // How ConsultarCadastro reads what the transport brought, on its own so that it can be fuzzed.
    [[nodiscard]] static std::string LeRetornoConsulta(const net::Response& answer);

private:
    TspdVersaoManual versaoManual_ = vm60;
    TspdAmbiente ambiente_ = akHomologacao;
    TspdTipoCertificado tipoCertificado_ = ckMemory;
    bool atualizar_ = true;
    std::string cnpj_;
    std::string uf_;
    std::string caminhoCertificado_;
    std::string senhaCertificado_;
    std::string url_;
    int timeoutMs_ = 30000;
};

// Where the system creates its component. An empty factory gives the real one back.
using TspdNFeFactory = std::function<TspdNFe*(TComponent* owner)>;
NFE_API TspdNFeFactory SetspdNFeFactory(TspdNFeFactory factory);
[[nodiscard]] NFE_API TspdNFe* NewspdNFe(TComponent* owner);
