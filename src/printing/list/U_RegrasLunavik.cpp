// The Lunavik layouts' shared rules.
#include "printing/list/U_RegrasLunavik.h"

#include "db/Query.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ValoresBloco.h"
#include "rtl/SysUtils.h"
#include "textprint/RDprint.h"
#include "vcl/StdCtrls.h"

namespace {

// Both shipping-point values keep characters 1 to 21 of their source; a shorter text comes back
// whole.
constexpr int kPontoEmbarque = 21;

// The edit's text as typed when it is not blank, else the first row's field.
std::string digitadoOu(const TEdit& Edit, const TEstadoImpressao& E, const char* Campo)
{
    // Only the blank test trims: an edit holding "  ACME " returns "  ACME " with its spaces, and
    // one holding only spaces falls back to the row's field.
    const std::string digitado = Edit.Text();
    return !Trim(digitado).empty() ? digitado : E.Campo(Campo);
}

std::string comSif(const TEstadoImpressao& E, const std::string& Nome)
{
    // The current row's SIF_EMPRESA goes first, so SIF "123" and name "X" give "123 - X"; an empty
    // name still gives "123 - ".
    return E.Campo("SIF_EMPRESA") + " - " + Nome;
}

}  // namespace

void PaginaLunavik(TEstadoImpressao& E, const TLayoutLista&)
{
    E.Cursor.Impressora().SetFonteTamanhoPadrao(S17cpp);
}

void PrimeiraLinhaLunavik(TEstadoImpressao& E, const TLayoutLista&)
{
    const TF_CertificadoInspecao& form = E.Form();
    E.Remetente = comSif(E, digitadoOu(*form.edit_remetente, E, "REMETENTE"));
    // Unlike sender and shipper, the consignee is trimmed before it is kept.
    const std::string consignatario = Trim(form.edit_consignatario->Text());
    E.Consignatario = !consignatario.empty() ? consignatario : E.Campo("CONSIGNATARIO");
    E.Embarcador = comSif(E, digitadoOu(*form.edit_embarcador, E, "REMETENTE"));
    DataEmissaoLunavik(E);
}

void ObservacaoPedidoNoMemo(TEstadoImpressao& E, TDevolucaoMemo Devolucao, bool AparaMemo)
{
    // The return of the memo is registered before the memo is changed, so the user's text comes
    // back even when a later step fails.
    DevolveMemoAoTerminar(E, Devolucao);
    // With a blank observation the memo is left as the user typed it.
    if (const auto texto = MemoComObservacao(E.Memo().Text(), E.Campo("OBSERVACAO_CERTIFICADO"), AparaMemo)) {
        E.Memo().SetText(*texto);
    }
}

void PrimeiraLinhaGuia(TEstadoImpressao& E, TDevolucaoMemo Devolucao, bool AparaMemo)
{
    ObservacaoPedidoNoMemo(E, Devolucao, AparaMemo);
    const TF_CertificadoInspecao& form = E.Form();
    E.Consignatario = digitadoOu(*form.edit_consignatario, E, "CONSIGNATARIO");
    E.Remetente = digitadoOu(*form.edit_remetente, E, "REMETENTE");
    E.Embarcador = digitadoOu(*form.edit_embarcador, E, "EMBARCADOR");
}

void PrimeiraLinhaGuiaLunavik(TEstadoImpressao& E, TDevolucaoMemo Devolucao)
{
    PrimeiraLinhaGuia(E, Devolucao);
    DataEmissaoLunavik(E);
}

void DataEmissaoLunavik(TEstadoImpressao& E)
{
    const TDateTime editada = E.Form().edit_data_emissao->Date();
    // A date of zero or below counts as unset and falls back to the report.
    E.DataEmissao = editada > 0 ? editada : E.Relatorio().FieldByName("DATA_EMISSAO")->AsDateTime();
}

std::optional<std::string> MemoComObservacao(const std::string& Memo, const std::string& Observacao, bool AparaMemo)
{
    if (Trim(Observacao).empty()) {
        return std::nullopt;
    }
    // With memo " a " and observation "b", AparaMemo gives "a b"; without it, " a  b" trims to "a
    // b". An empty memo gives "b".
    return Trim((AparaMemo ? Trim(Memo) : Memo) + " " + Observacao);
}

std::string ObservacaoMemoPedido(const TEstadoImpressao& E)
{
    const TF_CertificadoInspecao& form = E.Form();
    // This reads the order grid's current row, not the report row, and an empty observation leaves
    // just the trimmed memo.
    return Trim(form.Memo1->Text() + " " + form.Q_Pedidos->FieldByName("OBSERVACAO_CERTIFICADO")->AsString());
}

std::string RemetenteSifLunavik(const TEstadoImpressao& E)
{
    const TF_CertificadoInspecao& form = E.Form();
    // With the split checked, the edit's text is used even when it is empty.
    return form.CheckBox2->Checked() ? form.edtRemetente->Text() : comSif(E, E.Remetente.value_or(""));
}

std::string EmbarcadorSifLunavik(const TEstadoImpressao& E)
{
    const TF_CertificadoInspecao& form = E.Form();
    return form.CheckBox2->Checked() ? form.edtEmbarcador->Text() : comSif(E, E.Embarcador.value_or(""));
}

std::string MarcaLunavik(const TEstadoImpressao& E)
{
    const TF_CertificadoInspecao& form = E.Form();
    return form.CheckBox2->Checked() ? form.edtMarca->Text()
                                     : E.Campo("NOME_FANTASIA") + " - S.I.F.: " + E.Campo("SIF_EMPRESA");
}

std::string TemperaturaLunavik(const TEstadoImpressao& E)
{
    return "Temp.: " + Temperatura(E);
}

std::string OrigemLunavik(const TEstadoImpressao& E)
{
    const TF_CertificadoInspecao& form = E.Form();
    return form.CheckBox2->Checked() ? form.edtEstabelecimentoOrigem->Text() : E.Campo("ESTABELECIMENTO_ORIGEM");
}

std::string PlacaVeiculo(const TEstadoImpressao& E)
{
    return E.Campo("PLACA_VEICULO");
}

std::string PontoEmbarqueLunavik(const TEstadoImpressao& E)
{
    return Copy(PontoEmbarque(E), 1, kPontoEmbarque);
}

std::string PontoEmbarqueItensLunavik(const TEstadoImpressao& E)
{
    // Only a block printed at a page break during the item stage takes the edit's shipping point;
    // every other block takes PONTO_EMBARQUE.
    const bool doEdit = E.Etapa == TEtapaLista::Itens && E.Cursor.Ocasiao == TOcasiao::Quebra;
    return Copy(doEdit ? PontoEmbarque(E) : E.Campo("PONTO_EMBARQUE"), 1, kPontoEmbarque);
}
