// The customers' registry situation the list asks for: the registry client (the one installed, or the
// services' own), a client's consultation with what it records, the hold of a client inactive in the
// registry, and the situation of the shipping customer of a "conta e ordem" order.
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoComum.h"

#include "framework/U_FuncoesBanco.h"
#include "orders/U_DigitacaoPedidoCabecalho.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "services/U_SEFAZ.h"
#include "vcl/Forms.h"

using namespace digitacao_pedido;

namespace {

// Holds the factory that SetCriaConsultaCadastroPedido installs. As a function-local static it is
// built on first use, so installing works whatever order the files' statics start in. It stays
// empty until something is installed.
TCriaConsultaCadastroPedido& criaConsultaCadastro()
{
    static TCriaConsultaCadastroPedido cria;
    return cria;
}

// The services' registry client, created hidden and owned by the list.
class TConsultaCadastroSefaz : public TConsultaCadastroPedido {
public:
    // Each client owns one hidden services form, made with the list as owner, and frees that form
    // itself. Copying is deleted so the form is never freed twice.
    explicit TConsultaCadastroSefaz(TComponent* owner) : sefaz_(NewForm<TF_SEFAZ>(owner)) {}
    ~TConsultaCadastroSefaz() override { sefaz_->Free(); }
    TConsultaCadastroSefaz(const TConsultaCadastroSefaz&) = delete;
    TConsultaCadastroSefaz& operator=(const TConsultaCadastroSefaz&) = delete;
    int ConsultaCNPJ(double Empresa, const std::string& CNPJ, const std::string& UF) override
    {
        return sefaz_->ConsultaCNPJ(Empresa, CNPJ, UF);
    }
    // Both calls go straight to the form, so this gives the XML the form kept from its latest
    // ConsultaCNPJ.
    [[nodiscard]] std::string XMLCadastro() const override { return sefaz_->XMLCadastro.XML; }

private:
    TF_SEFAZ* sefaz_;
};

}  // namespace

// Calls of NovaConsultaCadastro after this use the new factory; an empty factory sends them back
// to the services' client.
void SetCriaConsultaCadastroPedido(TCriaConsultaCadastroPedido cria)
{
    criaConsultaCadastro() = std::move(cria);
}

std::unique_ptr<TConsultaCadastroPedido> digitacao_pedido::NovaConsultaCadastro(TComponent* owner)
{
    return criaConsultaCadastro() ? criaConsultaCadastro()(owner) : std::make_unique<TConsultaCadastroSefaz>(owner);
}

// Answers with one letter. "H" is for a client whose TIPO_PESSOA is not "J", and for results 0 and
// -1. "B" is for result 1, which also holds the client. "N" is for any other result or any
// exception in the consultation or its recording.
std::string TF_DigitacaoPedido::ConsultaCNPJClienteSEFAZ(double Cliente, double Empresa)
{
    auto cliente = NovaQuery();
    SqlCadastroCliente(cliente->SQL());
    cliente->ParamByName("CODIGO_CLIENTE")->SetAsFloat(Cliente);
    cliente->Open();
    // Only legal persons are asked about; any other client passes with no consultation and no
    // record.
    if (cliente->FieldByName("TIPO_PESSOA")->AsString() != "J") {
        return "H";
    }
    const std::string cnpj = cliente->FieldByName("CGC")->AsString();
    // The client's query is opened before this try, so a failure there reaches the caller instead
    // of becoming "N".
    try {
        const int resultado = consultaCadastro_->ConsultaCNPJ(Empresa, cnpj, cliente->FieldByName("UF")->AsString());
        TStringList retorno;
        retorno.SetText(consultaCadastro_->XMLCadastro());
        switch (resultado) {
            case 0:
                RegistraOcorrenciaConsultaSefaz(cnpj, retorno, Cliente);
                return "H";
            case 1:
                RegistraOcorrenciaConsultaSefaz(cnpj, retorno, Cliente);
                BloqueiaClienteInativoSefaz(Cliente);
                return "B";
            case -1:
                RegistraOcorrenciaConsultaSefaz(cnpj, retorno, Cliente);
                return "H";
            default:
                return "N";
        }
    } catch (const Exception&) {
        return "N";
    }
}

void TF_DigitacaoPedido::RegistraOcorrenciaConsultaSefaz(const std::string& CNPJ, const TStringList& Retorno,
                                                         double Cliente)
{
    auto ocorrencia = NovaQuery();
    SqlInsereOcorrenciaCliente(ocorrencia->SQL());
    ocorrencia->ParamByName("CODIGO_CLIENTE")->SetAsFloat(Cliente);
    // The file is named by the CNPJ, then the day as ddmmyyyy, then ".xml", so two consultations
    // of one CNPJ on one day get the same name.
    ocorrencia->ParamByName("NOME_ARQUIVO")->SetAsString(CNPJ + FormatDateTime("ddmmyyyy", Now()) + ".xml");
    TParam* arquivo = ocorrencia->ParamByName("ARQUIVO");
    // The type is set to memo before the value, so the whole XML text is bound as long text.
    arquivo->SetDataType(ftMemo);
    arquivo->SetAsString(Retorno.Text());
    ocorrencia->ExecSQL();
}

void TF_DigitacaoPedido::BloqueiaClienteInativoSefaz(double Cliente)
{
    auto bloqueio = NovaQuery();
    SqlInsereBloqueioInativoSefaz(bloqueio->SQL());
    bloqueio->ParamByName("CODIGO_CLIENTE")->SetAsFloat(Cliente);
    bloqueio->ExecSQL();
}

void TF_DigitacaoPedido::ConsultaClienteNotaRemessaSituacaoSEFAZ()
{
    TDigitacaoPedidoCabecalho* pedido = CabecalhoPedido();
    const double remessa = MainTable->FieldByName("CODIGO_CLIENTE_REMESSA")->AsFloat();
    const double categoria = MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->AsFloat();
    TField* situacao = MainTable->FieldByName("SITUACAO_SEFAZ_REMESSA");
    // With no remittance client or no category, the situation is cleared and the panel hidden,
    // with no look-up at all.
    if (remessa <= 0 || categoria <= 0) {
        situacao->Clear();
        if (pedido != nullptr) {
            pedido->tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);
        }
        return;
    }
    // A missing or non-numeric GERAR_NOTA_REMESSA reads as 0, which skips the consultation.
    const int geraRemessa = StrToIntDef(VarToStr(BuscaValor("KAVRO_VEN.CATEGORIA_PEDIDO", "GERAR_NOTA_REMESSA",
                                                            "SEQUENCIAL_CATEGORIA_PEDIDO", "", Variant(categoria))),
                                        0);
    if (geraRemessa == 1 && pedido != nullptr && pedido->ativaConsultaSEFAZ(categoria)) {
        situacao->SetAsString(ConsultaCNPJClienteSEFAZ(remessa, ComboEmpresa->KeyValue().AsFloat()));
    } else {
        situacao->Clear();
    }
    // The panel follows the remittance client's hold rows even when no consultation ran above;
    // with no order form nothing is shown.
    if (pedido != nullptr) {
        auto bloqueio = NovaQuery();
        SqlBloqueioInativoSefaz(bloqueio->SQL());
        bloqueio->ParamByName("cliente")->SetAsFloat(remessa);
        bloqueio->Open();
        pedido->tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(!bloqueio->IsEmpty());
    }
}
