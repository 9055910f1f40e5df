// The registry client: whether a company number is enabled in its state's taxpayer registry, asked
// through the document manager's HTTP interface or the tax-document component (per company), with
// each good answer kept a day in KAVRO.CACHE_CADASTRO. Its owners create it hidden and read
// XMLCadastro; its own dialog (ConsultaNovoCNPJ) also checks the postal code. The client fails
// open: -1 means the registry could not be asked or gave no usable status.
#pragma once

#include <string>

#include "framework/C_Form5.h"
#include "net/IdHTTP.h"
#include "nfe/spdNFe.h"
#include "services/U_CEP.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

enum TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };

struct TXMLCadastro {
    std::string XML;
    std::string SituacaoRetorno;
    std::string MotivoRetorno;
    std::string SituacaoCadastro;
    std::string Nome;
    std::string Fantasia;
    std::string CNPJ;
    std::string IE;
    std::string Endereco;
    std::string Numero;
    std::string Bairro;
    std::string Cidade;
    std::string CEP;
    std::string UF;
    std::string RegimeApuracao;
    std::string CNAE;
};

// HTML entities: &amp; &lt; &gt; &quot; and decimal references; any other "&" fails with
// "Invalid HTML encoded character (<from & to ;>) at position <1-based position of &>".
[[nodiscard]] std::string HTMLDecode(const std::string& text);

class TF_SEFAZ : public TForm {
public:
    explicit TF_SEFAZ(TComponent* owner);

    TLabel* Label1;
    TComboBox* cmbUF;
    TLabel* LTipoDocumento;
    TEdit* edDocumento;
    TLabel* LProgresso;
    TPanel* Panel1;
    TLabel* L_nome;
    TRadioButton* R_endereco1;
    TRadioButton* R_endereco2;
    TLabel* L_cep;
    TButton* b_confirmar;
    TButton* cxButton1;
    TIdHTTP* IdHTTP1;
    TIdSSLIOHandlerSocketOpenSSL* IdSSLIOHandlerSocketOpenSSL1;
    TspdNFe* spdNFe;

    TXMLCadastro XMLCadastro;

    // 0 enabled, 1 found but not enabled, -1 not asked or no usable answer. CodigoEmpresa is not
    // used: route and credentials are the session company's.
    [[nodiscard]] int ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF);
    [[nodiscard]] int ConsultaNovoCNPJ(double CodigoEmpresa, const std::string& CNPJ);
    void Inicializa(double CodigoEmpresa);
    [[nodiscard]] std::string NomeDocumento() const;
    [[nodiscard]] static bool FindString(const std::string& sSubString, const std::string& sString);
    [[nodiscard]] static std::string GetValueTag(const std::string& sTag, const std::string& sXML);

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void cmbUFKeyPress(TObject* Sender, Char& Key);
    void cxButton1Click(TObject* Sender);
    void b_confirmarClick(TObject* Sender);

    [[nodiscard]] int Resultado() const { return _Resultado; }
    [[nodiscard]] TF_CEP* ClienteCEP() const { return _F_CEP; }

protected:
    ~TF_SEFAZ() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    struct Parametros {
        std::string cnpj;
        std::string uf;
        std::string host;
        std::string porta;
        std::string grupo;
        std::string usuario;
        std::string senha;
        std::string mensageiro;
        std::string caminhoCertificado;
        std::string senhaCertificado;
    };

    void BuscaXMLCadastro(const std::string& CNPJ, const std::string& UF, TXMLCadastro& Cadastro);
    void ConfiguraComponenteNFe();
    void Progresso(const std::string& texto);
    // The registration fields of a block, its address apart.
    static void LeBloco(const std::string& bloco, TXMLCadastro& Cadastro);
    // The address fields of a block; `onde` is where the presence of <xMun> and <cMun> is asked.
    void LeEndereco(const std::string& bloco, const std::string& onde, TXMLCadastro& Cadastro, bool soDigitosCep);
    [[nodiscard]] std::string CidadeDoBloco(const std::string& bloco, const std::string& onde);
    void MostraCadastro();

    double _CodigoEmpresa = 0;
    TTipoDocumentoConsulta _TipoDocumento = tdCNPJ;
    std::string _Documento;
    int _Resultado = -1;
    TF_CEP* _F_CEP = nullptr;
    int v_Height = 0;
    Parametros parametros_;
};
