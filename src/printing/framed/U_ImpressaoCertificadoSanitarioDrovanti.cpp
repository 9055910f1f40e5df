// The Drovanti sanitary certificate: the document's own consignee, sender, shipper and issue date,
// the three observation sources a blank apart, no city.
#include "printing/framed/U_ImpressaoCertificadoSanitarioDrovanti.h"

#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_LayoutEmQuadro.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

// c17 prints the products and every block row but the last; n10 prints only the issue date on
// R(9).
constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

// The weight, quantity and nature columns (78, 95, 111) equal those of the block's page weight,
// page quantity and temperature, so the page totals sit under the product figures.
constexpr auto kItem = ItemProduto({.Descricao = 5, .Peso = 78, .Quantidade = 95, .Natureza = 111});

// Entered on row 24.
constexpr TCampoBloco kDados[] = {
    {.Linha = R(), .Coluna = 20, .Fontes = c17, .Valor = NotasBloco},
    {.Linha = R(), .Coluna = 54, .Fontes = c17, .Valor = Serie},
    {.Linha = R(), .Coluna = 78, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = R(), .Coluna = 95, .Fontes = c17, .Valor = QuantidadePaginaTresDecimais, .Alinha = 9},
    {.Linha = R(), .Coluna = 111, .Fontes = c17, .Valor = Temperatura},
    {.Linha = R(2), .Coluna = 25, .Fontes = c17, .Valor = PontoEmbarque},
    {.Linha = R(2), .Coluna = 93, .Fontes = c17, .Valor = Remetente},
    {.Linha = R(3), .Coluna = 24, .Fontes = c17, .Valor = Marca},
    {.Linha = R(3), .Coluna = 94, .Fontes = c17, .Valor = Consignatario},
    {.Linha = R(4), .Coluna = 28, .Fontes = c17, .Valor = EstabelecimentoOrigem},
    {.Linha = R(4), .Coluna = 93, .Fontes = c17, .Valor = Embarcador},
    {.Linha = R(5), .Coluna = 25, .Fontes = c17, .Valor = TransporteRodoviario},
    {.Linha = R(5), .Coluna = 92, .Fontes = c17, .Valor = Destino},
    {.Linha = R(6), .Coluna = 29, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = R(6), .Coluna = 93, .Fontes = c17, .Valor = NumeroLacre},
    {.Linha = R(7), .Coluna = 61, .Fontes = c17, .Valor = Vias, .Condicao = ComVias},
    {.Linha = R(9), .Coluna = 95, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = R(9), .Coluna = 105, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = R(9), .Coluna = 134, .Fontes = n10, .Valor = AnoEmissao2},
};

// The page-break marker goes on the row under the block's first line.
void ImprimeDadosCertificadoDrovanti(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
    // Without this step, the marker printed after the block would land on the block's first line,
    // over the notes, series and totals.
    ++E.Cursor.R;
}

// The edible check only stops a print without products.
constexpr TQuadro kQuadro{.F = 14, .N = 10, .D = 0};

// Both frames are the same kQuadro, so edible and non-edible prints both get ten lines from row
// 14. The tag is set only for the edible one, and members not named here, such as B, TagCarimbo
// and Fechamento, keep their defaults.
const TLayoutEmQuadro kCertificadoDrovanti{
    .TagComestivel = "/*PRG#8936*/",
    .QuadroComestivel = kQuadro,
    .QuadroNaoComestivel = kQuadro,
    .Item = kItem,
    .ImprimeDados = ImprimeDadosCertificadoDrovanti,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 125},
    .Observacao = {.Prefixo = "OBS: ", .Comprimento = 132, .Preenchimento = "*", .Coluna = 5},
    .ConsignatarioReferencia = ConsignatarioDocumento,
    .Documento = ValoresDocumento,
    .TextoObservacao = ObservacaoTresFontesComBrancos,
};

}  // namespace

void ImpressaoCertificadoSanitarioDrovanti(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    // ImprimeEmQuadro drives the whole print from the layout, calling
    // ImprimeDadosCertificadoDrovanti for the block on each page.
    ImprimeEmQuadro(rotina, kCertificadoDrovanti);
}
