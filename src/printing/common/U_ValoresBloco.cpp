// The data block's values and their usual sources.
#include "printing/common/U_ValoresBloco.h"

#include "db/Query.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_FormatosImpressao.h"
#include "rtl/SysUtils.h"

namespace {

// This is the text Consignatario and Destino print while vImprimeDiversos is set and nothing is
// typed.
const std::string kDiversos = "DIVERSOS";

// The transfer split's edit when the split is checked, else `senao`.
template <class Senao>
std::string desdobramento(const TEstadoImpressao& E, TEdit* TF_CertificadoInspecao::*edit, Senao senao)
{
    const TF_CertificadoInspecao& form = E.Form();
    // The fallback runs only when the split is unchecked, so the report fields are not read while
    // it is checked.
    if (form.CheckBox2->Checked()) {
        return (form.*edit)->Text();
    }
    return senao();
}

}  // namespace

std::string NotasBloco(const TEstadoImpressao& E)
{
    const std::string notas = E.Form().edit_notas->Text();
    // A typed value wins even when it is only spaces, because only an empty text falls back to
    // NOTAS.
    return !notas.empty() ? notas : E.Campo("NOTAS");
}

std::string NotasRelatorio(const TEstadoImpressao& E)
{
    return E.Campo("NOTAS");
}

std::string Serie(const TEstadoImpressao& E)
{
    return E.Form().edSerie->Text();
}

std::string PesoPagina(const TEstadoImpressao& E)
{
    return FormatFloat(kFormatoPeso, E.Cursor.TotalPeso);
}

std::string QuantidadePagina(const TEstadoImpressao& E)
{
    return FormatFloat(kFormatoQuantidade, E.Cursor.TotalQuantidade);
}

std::string QuantidadePaginaTresDecimais(const TEstadoImpressao& E)
{
    // This prints the quantity in the weight format to get three decimals instead of two.
    return FormatFloat(kFormatoPeso, E.Cursor.TotalQuantidade);
}

std::string Temperatura(const TEstadoImpressao& E)
{
    return E.Form().edGrau1->Text() + " " + E.Form().edGrau2->Text();
}

std::string PontoEmbarque(const TEstadoImpressao& E)
{
    return desdobramento(E, &TF_CertificadoInspecao::edtPontoEmbarque, [&] { return E.Campo("PONTO_EMBARQUE"); });
}

std::string Marca(const TEstadoImpressao& E)
{
    return desdobramento(E, &TF_CertificadoInspecao::edtMarca, [&] { return E.Campo("MARCA"); });
}

std::string EstabelecimentoOrigem(const TEstadoImpressao& E)
{
    return desdobramento(E, &TF_CertificadoInspecao::edtEstabelecimentoOrigem, [&] {
        std::string origem = E.Campo("ESTABELECIMENTO_ORIGEM");
        // Example: with an empty ESTABELECIMENTO_ORIGEM, MARCA "ACME" and SIF "12", the result is
        // "ACME - S.I.F 12".
        return !origem.empty() ? origem : E.Campo("MARCA") + " - S.I.F " + E.Campo("SIF");
    });
}

std::string EstabelecimentoOrigemSifRelatorio(const TEstadoImpressao& E)
{
    return desdobramento(E, &TF_CertificadoInspecao::edtEstabelecimentoOrigem, [&] {
        std::string origem = E.Campo("ESTABELECIMENTO_ORIGEM");
        return !origem.empty() ? origem : "SIF - " + E.Campo("SIF");
    });
}

std::string EstabelecimentoOrigemSif(const TEstadoImpressao& E)
{
    const std::string sif = E.Form().EdtSIF->Text();
    // Any of these three cases hands over to the report variant. Otherwise EdtSIF prints with its
    // own spacing, because the trim applies only to the test.
    if (E.Form().CheckBox2->Checked() || !E.Campo("ESTABELECIMENTO_ORIGEM").empty() || Trim(sif).empty()) {
        return EstabelecimentoOrigemSifRelatorio(E);
    }
    return "SIF - " + sif;
}

std::string Remetente(const TEstadoImpressao& E)
{
    // A sender the state holds wins even when it is empty; the report's REMETENTE is used only
    // when the state holds none.
    return desdobramento(E, &TF_CertificadoInspecao::edtRemetente,
                         [&] { return E.Remetente ? *E.Remetente : E.Campo("REMETENTE"); });
}

std::string Embarcador(const TEstadoImpressao& E)
{
    return desdobramento(E, &TF_CertificadoInspecao::edtEmbarcador,
                         [&] { return E.Embarcador ? *E.Embarcador : E.Campo("EMBARCADOR"); });
}

std::string Consignatario(const TEstadoImpressao& E)
{
    const TF_CertificadoInspecao& form = E.Form();
    if (!form.edit_consignatario->Text().empty()) {
        return form.edit_consignatario->Text();
    }
    // With nothing typed, E.Consignatario is used rather than a report field.
    return form.vImprimeDiversos ? kDiversos : E.Consignatario;
}

std::string ConsignatarioCurto(const TEstadoImpressao& E)
{
    const std::string digitado = E.Form().edit_consignatario->Text();
    // Copy is 1-based, so a 40-character typed name keeps characters 1 to 34. The fallback goes
    // through Consignatario and is not shortened.
    return !digitado.empty() ? Copy(digitado, 1, kConsignatarioCurto) : Consignatario(E);
}

std::string Destino(const TEstadoImpressao& E)
{
    const TF_CertificadoInspecao& form = E.Form();
    if (!form.edit_destino->Text().empty()) {
        return form.edit_destino->Text();
    }
    // DESTINO is read from the report row that is current when the block prints, so it can differ
    // from page to page.
    return form.vImprimeDiversos ? kDiversos : E.Campo("DESTINO");
}

std::string TransporteRodoviario(const TEstadoImpressao& E)
{
    return "RODOVIARIO - " + E.Campo("PLACA_VEICULO");
}

std::string MeioTransporte(const TEstadoImpressao& E)
{
    return E.Campo("MEIO_TRANSPORTE");
}

std::string TransportePlacas(const TEstadoImpressao& E)
{
    return "ROD: " + E.Campo("PLACAS");
}

std::string TransportePlacaVeiculo(const TEstadoImpressao& E)
{
    return "ROD: " + E.Campo("PLACA_VEICULO");
}

std::string HoraLacre(const TEstadoImpressao& E)
{
    return HoraTexto(E.Form().AdrockDateTimeEdit3->Time());
}

std::string NumeroLacre(const TEstadoImpressao& E)
{
    return E.Campo("NUMERO_LACRE");
}

double ValorVias(const TF_CertificadoInspecao& Form)
{
    // The edit's integer value is widened to double for the caller.
    return static_cast<double>(Form.edVias->Value());
}

std::string Vias(const TEstadoImpressao& E)
{
    return DoisDigitos(ValorVias(E.Form()));
}

std::string CidadeEmpresa(const TEstadoImpressao& E)
{
    return E.Form().Q_Empresa->FieldByName("CIDADE")->AsString();
}

std::string CidadeEmpresaVirgula(const TEstadoImpressao& E)
{
    return CidadeEmpresa(E) + ",";
}

std::string CidadeRelatorio(const TEstadoImpressao& E)
{
    return E.Campo("CIDADE");
}

std::string CidadeRelatorioVirgula(const TEstadoImpressao& E)
{
    return CidadeRelatorio(E) + ",";
}

TDateTime DataEmissao(const TEstadoImpressao& E)
{
    // A date of 0 or less counts as missing, and today's date is used instead.
    return E.DataEmissao > 0 ? E.DataEmissao : Date();
}

std::string DiaEmissao(const TEstadoImpressao& E)
{
    return TextoDia(DataEmissao(E));
}

std::string MesEmissao(const TEstadoImpressao& E)
{
    return TextoMes(DataEmissao(E));
}

std::string AnoEmissao4(const TEstadoImpressao& E)
{
    return TextoAno(DataEmissao(E), true);
}

std::string AnoEmissao2(const TEstadoImpressao& E)
{
    return TextoAno(DataEmissao(E), false);
}

std::string Descricao(const TEstadoImpressao& E)
{
    return E.Campo("DESCRICAO");
}

std::string PesoItem(const TEstadoImpressao& E)
{
    return FormatFloat(kFormatoPeso, E.ItemPeso);
}

std::string QuantidadeItem(const TEstadoImpressao& E)
{
    return FormatFloat(kFormatoQuantidade, E.ItemQuantidade);
}

std::string NaturezaVolume(const TEstadoImpressao& E)
{
    return E.Campo("NATUREZA_VOLUME");
}

bool Comestivel(const TEstadoImpressao& E)
{
    // Only the value 1 is edible. Any other value, 0 and 2 included, satisfies NaoComestivel, so
    // the pair always picks exactly one.
    return E.Comestivel == 1;
}

bool NaoComestivel(const TEstadoImpressao& E)
{
    return E.Comestivel != 1;
}

bool ComHoraLacre(const TEstadoImpressao& E)
{
    // Time() is the fractional part of the day, so a seal time of exactly midnight counts as
    // having no time.
    return E.Form().AdrockDateTimeEdit3->Time() != 0;
}

bool ComVias(const TEstadoImpressao& E)
{
    return ValorVias(E.Form()) > 0;
}

bool ComTemperatura(const TEstadoImpressao& E)
{
    // Only the exact text "0" hides the temperature; an empty text or "0.0" still prints it.
    return E.Form().edGrau1->Text() != "0";
}

bool SobMetodoC(const TEstadoImpressao& E)
{
    return E.MetodoC;
}

bool ForaMetodoC(const TEstadoImpressao& E)
{
    return !E.MetodoC;
}

bool ComDesdobramento(const TEstadoImpressao& E)
{
    return E.Form().CheckBox2->Checked();
}

bool SemDesdobramento(const TEstadoImpressao& E)
{
    return !ComDesdobramento(E);
}

bool ComOrigem(const TEstadoImpressao& E)
{
    // Example: MetodoC true with the split unchecked is the only case that hides the origin.
    return ComDesdobramento(E) || !E.MetodoC;
}

bool ImprimeDadosCertificado(const TF_CertificadoInspecao& Form)
{
    // Reads the query's current row at every call, so the result follows that query's position.
    return Form.Q_Verifica_Imprime_Dados->FieldByName("IMPRIME_DADOS_CERTIFICADO")->AsInteger() == 1;
}

bool BlocoReduzido(const TF_CertificadoInspecao& Form)
{
    // The reduced block needs both switches, so it is never chosen while IMPRIME_DADOS_CERTIFICADO
    // is not 1.
    return ImprimeDadosCertificado(Form) &&
           Form.Q_Verifica_Imprime_Dados->FieldByName("SOMA_FRETE_NOTA")->AsInteger() == 0;
}

bool ComDadosCertificado(const TEstadoImpressao& E)
{
    return ImprimeDadosCertificado(E.Form());
}

bool SemDadosCertificado(const TEstadoImpressao& E)
{
    // Each negated condition is the exact opposite of its pair, so a table can hold two
    // alternative entries and exactly one of them prints.
    return !ComDadosCertificado(E);
}
