// The Kastrel sanitary certificate on RDprint1 at 44 lines of 94 columns, S10cpp: ten product lines
// from row 12, the block on rows 24 to 34 of every page without page totals, the observation (the
// memo with the order's certificate observation) in up to three pieces of 86. Everything goes
// through Imp except the description and the shipping point.
#include "printing/list/U_Impressao_Certificado_Sanitario_Kastrel.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ConsultasLista.h"
#include "printing/common/U_LayoutLista.h"
#include "printing/list/U_RegrasLunavik.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "printing/common/U_ValoresLista.h"
#include "rtl/SysUtils.h"
#include "textprint/RDprint.h"
#include "vcl/StdCtrls.h"

namespace {

// Only the description and the shipping point take a font; every other field is marked SemFonte.
constexpr TFonte c17{comp17};

// Copy counts from 1, so at most 50 characters are kept; starting at column 4 they end by column
// 53, before the weight at column 55.
std::string descricao50(const TEstadoImpressao& E)
{
    return Copy(E.Campo("DESCRICAO"), 1, 50);
}

constexpr TCampoBloco kItem[] = {
    {.Linha = R(), .Coluna = 4, .Fontes = c17, .Valor = descricao50},
    {.Linha = R(), .Coluna = 55, .Valor = PesoItem, .Alinha = 10, .SemFonte = true},
    {.Linha = R(), .Coluna = 66, .Valor = QuantidadeItem, .Alinha = 7, .SemFonte = true},
    {.Linha = R(), .Coluna = 78, .Valor = NaturezaVolume, .SemFonte = true},
};

// The SIF field follows the fixed prefix; when it is empty, only the prefix prints.
std::string sifKastrel(const TEstadoImpressao& E)
{
    return "KASTREL - SIF " + E.Campo("SIF");
}

// The first 21 characters, printed in c17 from column 47 on row 34, ahead of the day at column 66.
std::string pontoEmbarque21(const TEstadoImpressao& E)
{
    return Copy(E.Campo("PONTO_EMBARQUE"), 1, 21);
}

// There is no weight or quantity per page in this table; the notes, the plate and the seal number
// come straight from report fields, and row 28 carries the fixed name beside the company.
constexpr TCampoBloco kDados[] = {
    {.Linha = Linha(24), .Coluna = 12, .Valor = CampoRelatorio<"NOTAS">, .SemFonte = true},
    {.Linha = Linha(24), .Coluna = 45, .Valor = Serie, .SemFonte = true},
    {.Linha = Linha(24), .Coluna = 75, .Valor = Temperatura, .SemFonte = true},
    {.Linha = Linha(26), .Coluna = 18, .Valor = RemetenteDocumento, .SemFonte = true},
    {.Linha = Linha(26), .Coluna = 56, .Valor = ConsignatarioLista, .SemFonte = true},
    {.Linha = Linha(27), .Coluna = 17, .Valor = sifKastrel, .SemFonte = true},
    {.Linha = Linha(28), .Coluna = 23, .Texto = "KASTREL", .SemFonte = true},
    {.Linha = Linha(28), .Coluna = 56, .Valor = NomeEmpresa, .SemFonte = true},
    {.Linha = Linha(29), .Coluna = 18, .Valor = CampoRelatorio<"PLACA_VEICULO">, .SemFonte = true},
    {.Linha = Linha(29), .Coluna = 53, .Valor = DestinoLista, .SemFonte = true},
    {.Linha = Linha(30), .Coluna = 24, .Valor = HoraLacre, .Condicao = ComHoraLacre, .SemFonte = true},
    {.Linha = Linha(31), .Coluna = 13, .Valor = CampoRelatorio<"NUMERO_LACRE">, .SemFonte = true},
    {.Linha = Linha(32), .Coluna = 55, .Valor = ViasDigitadas, .Condicao = ComVias, .SemFonte = true},
    {.Linha = Linha(34), .Coluna = 47, .Fontes = c17, .Valor = pontoEmbarque21},
    {.Linha = Linha(34), .Coluna = 66, .Valor = DiaEmissao, .SemFonte = true},
    {.Linha = Linha(34), .Coluna = 71, .Valor = MesEmissao, .SemFonte = true},
    {.Linha = Linha(34), .Coluna = 89, .Valor = AnoEmissao2, .SemFonte = true},
};

// 1 character prints nothing; the third piece starts at 173, so a text of 173 loses its last.
constexpr TPecaLimiar kPecas[] = {
    {.MinimoAparado = 2, .Inicio = 1}, {.MinimoAparado = 87, .Inicio = 87}, {.MinimoAparado = 174, .Inicio = 173}};

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

// The reduced page stays on RDprint1 after the print.
void preparacao(TEstadoImpressao& E, const TLayoutLista&)
{
    TRDprint& impressora = *E.Form().RDprint1;
    // 44 lines hold the block's last row, 34, and 94 columns hold the two-digit year at column 89,
    // which ends on column 90.
    impressora.SetTamanhoQteLinhas(44);
    impressora.SetTamanhoQteColunas(94);
    impressora.SetFonteTamanhoPadrao(S10cpp);
}

// Fills, once, the values that the block, the observation and the closing line read later. The
// sender and the consignee each take the form's edit together with the named report field.
void primeiraLinha(TEstadoImpressao& E, const TLayoutLista&)
{
    TF_CertificadoInspecao& form = E.Form();
    E.DataEmissao = DataEditadaOuFaturamento(E);
    E.Observacao = ObservacaoMemoPedido(E);
    E.Remetente = DigitadoOuCampo(E, *form.edit_remetente, "REMETENTE");
    E.Consignatario = DigitadoOuCampo(E, *form.edit_consignatario, "CONSIGNATARIO");
}

// E.Observacao is set in primeiraLinha, so by the time the closing line asks, an empty memo and
// order observation give false.
bool comObservacao(const TEstadoImpressao& E)
{
    return !E.Observacao.empty();
}

// The pieces come from kPecas, each up to 86 long from column 4, so a text gets at most three
// rows.
void observacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    ImprimePecasObservacao(E, L, E.Observacao, {.Pecas = kPecas, .Comprimento = 86, .Coluna = 4, .SemFonte = true});
}

// The marker goes on the row under the last item at column 4. The 90 asterisks from column 3 end
// on column 92, inside the 94-column page.
const TLayoutLista kKastrel{
    .F = 12,
    .N = 10,
    .Item = kItem,
    .ImprimeDados = dados,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 4, .Linha = TLinhaMarcador::AbaixoDoUltimoItem, .SemFonte = true},
    .Fechamento = {.Asteriscos = 90, .Coluna = 3, .SemFonte = true, .ComObservacao = comObservacao},
    .Preparacao = preparacao,
    .PrimeiraLinha = primeiraLinha,
    .Observacao = observacao,
};

}  // namespace

// RDprint1 is named here, and preparacao resizes that same printer, which keeps the reduced page
// afterwards.
void ImpressaoCertificadoSanitarioKastrel(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint1);
    ImprimeLista(E, kKastrel);
}
