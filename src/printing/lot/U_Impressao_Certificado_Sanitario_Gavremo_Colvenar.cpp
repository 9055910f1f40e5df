// The Gavremo_Colvenar sanitary certificate: sixteen item rows from row 20 in both sub-layouts, a
// two-digit year, "XXXXXX" for a seal without time, the consignee cut to 36 characters, and a few
// columns of the block that move to 115 on some of its occasions.
#include "printing/lot/U_Impressao_Certificado_Sanitario_Gavremo_Colvenar.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_LayoutLote.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "rtl/SysUtils.h"

namespace {

// Width of the cut in ConsignatarioCortado: Copy(…, 1, 36) keeps the first 36 characters, so a
// 40-character consignee loses its last four.
constexpr int kConsignatario = 36;

// The typed consignee and the one fixed at the start print their first 36 characters, "DIVERSOS"
// whole.
std::string ConsignatarioCortado(const TEstadoImpressao& E)
{
    const std::string consignatario = Consignatario(E);
    // The whole text goes out only when the consignee edit is empty and vImprimeDiversos is set; a
    // typed text is cut even when vImprimeDiversos is set.
    return E.Form().edit_consignatario->Text().empty() && E.Form().vImprimeDiversos
               ? consignatario
               : Copy(consignatario, 1, kConsignatario);
}

// This field always prints, unlike layouts that drop the seal time through a Condicao: six X's
// take its place when ComHoraLacre is false.
std::string HoraLacreOuX(const TEstadoImpressao& E)
{
    return ComHoraLacre(E) ? HoraLacre(E) : "XXXXXX";
}

// Each NaoDigitado is the exact negation of its Digitado, so a consignee or destination prints
// through the typed entry or through the not-typed ones, never both.
bool ConsignatarioDigitado(const TEstadoImpressao& E)
{
    return !E.Form().edit_consignatario->Text().empty();
}
bool ConsignatarioNaoDigitado(const TEstadoImpressao& E)
{
    return !ConsignatarioDigitado(E);
}
bool DestinoDigitado(const TEstadoImpressao& E)
{
    return !E.Form().edit_destino->Text().empty();
}
bool DestinoNaoDigitado(const TEstadoImpressao& E)
{
    return !DestinoDigitado(E);
}

// Item columns 8, 77, 100 and 130; 77 and 100 recur in NotasTotaisLote below.
constexpr auto kItem = ItemLote({8}, {77}, {100}, {130});

// Sixteen items from row 20 end on row 35, so the block starts on row 38 and steps by two down to
// row 50, with place and date on row 53. The not-typed consignee and destination, and the seal
// number, are split by Ocasioes into entries with their own columns.
constexpr auto kDados = JuntaCampos(
    NotasTotaisLote({38}, {30}, {60}, {77}, {100}, {132, 130}),
    {
        {.Linha = {40}, .Coluna = {37}, .Valor = PontoEmbarque},
        {.Linha = {40}, .Coluna = {110}, .Valor = Remetente},
        {.Linha = {42}, .Coluna = {37}, .Valor = Marca},
        {.Linha = {42}, .Coluna = {112}, .Valor = ConsignatarioCortado, .Condicao = ConsignatarioDigitado},
        {.Linha = {42},
         .Coluna = {112},
         .Valor = ConsignatarioCortado,
         .Condicao = ConsignatarioNaoDigitado,
         .Ocasioes = kQuebras},
        {.Linha = {42},
         .Coluna = {112, 115},
         .Valor = ConsignatarioCortado,
         .Condicao = ConsignatarioNaoDigitado,
         .Ocasioes = kFinal},
        {.Linha = {44}, .Coluna = {40}, .Valor = EstabelecimentoOrigemSif},
        {.Linha = {44}, .Coluna = {112}, .Valor = Embarcador},
        {.Linha = {46}, .Coluna = {34}, .Valor = TransportePlacas},
        {.Linha = {46}, .Coluna = {112}, .Valor = Destino, .Condicao = DestinoDigitado},
        {.Linha = {46}, .Coluna = {112}, .Valor = Destino, .Condicao = DestinoNaoDigitado, .Ocasioes = kQuebras},
        {.Linha = {46}, .Coluna = {115, 112}, .Valor = Destino, .Condicao = DestinoNaoDigitado, .Ocasioes = kFinal},
        {.Linha = {48}, .Coluna = {49}, .Valor = HoraLacreOuX},
        {.Linha = {48}, .Coluna = {112, 115}, .Valor = NumeroLacre, .Ocasioes = {TOcasiao::Quebra}},
        {.Linha = {48}, .Coluna = {112}, .Valor = NumeroLacre, .Ocasioes = {TOcasiao::QuebraFechamento}},
        {.Linha = {48}, .Coluna = {115, 112}, .Valor = NumeroLacre, .Ocasioes = kFinal},
        {.Linha = {50}, .Coluna = {90}, .Valor = Vias, .Condicao = ComVias},
        {.Linha = {53}, .Coluna = {64, 62}, .Valor = CidadeEmpresa, .Alinha = 30},
        {.Linha = {53}, .Coluna = {101}, .Valor = DiaEmissao},
        {.Linha = {53}, .Coluna = {117}, .Valor = MesEmissao},
        {.Linha = {53}, .Coluna = {150}, .Valor = AnoEmissao2},
    });

// Both sub-layouts get the same F and K, so the item rows start and count alike on either form.
const TLayoutLote kGavremoColvenar{
    .TagCarimbo = "/*PRG# 6111*/",
    .FolhaComestivel = {.F = 20, .K = 16},
    .FolhaNaoComestivel = {.F = 20, .K = 16},
    .Item = kItem,
    .Dados = kDados,
    .DataEmissao = TDataEmissaoLote::Hoje,
};

}  // namespace

// Runs the lot print on the form with the fixed layout; every row and column is set in
// kGavremoColvenar.
void ImpressaoCertificadoSanitarioGavremoColvenar(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmLote(rotina, kGavremoColvenar);
}
