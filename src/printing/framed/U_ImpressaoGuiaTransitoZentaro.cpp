// The Zentaro transit guide: the Zentaro certificate's frame and observation on one form for any
// product, the block a row lower, its copies always printed and no city.
#include "printing/framed/U_ImpressaoGuiaTransitoZentaro.h"

#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_LayoutEmQuadro.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

constexpr auto kItem = ItemProduto({.Descricao = 5, .Peso = 77, .Quantidade = 97, .Natureza = 114});

constexpr TCampoBloco kDados[] = {
    {.Linha = R(), .Coluna = 20, .Fontes = c17, .Valor = NotasBloco},
    {.Linha = R(), .Coluna = 53, .Fontes = c17, .Valor = Serie},
    {.Linha = R(), .Coluna = 77, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = R(), .Coluna = 97, .Fontes = c17, .Valor = QuantidadePaginaTresDecimais, .Alinha = 9},
    {.Linha = R(), .Coluna = 114, .Fontes = c17, .Valor = Temperatura},
    {.Linha = R(2), .Coluna = 34, .Fontes = c17, .Valor = PontoEmbarque},
    {.Linha = R(2), .Coluna = 90, .Fontes = c17, .Valor = Remetente},
    {.Linha = R(3), .Coluna = 34, .Fontes = c17, .Valor = Marca},
    {.Linha = R(3), .Coluna = 90, .Fontes = c17, .Valor = Consignatario},
    {.Linha = R(4), .Coluna = 34, .Fontes = c17, .Valor = EstabelecimentoOrigem},
    {.Linha = R(4), .Coluna = 90, .Fontes = c17, .Valor = Embarcador},
    {.Linha = R(5), .Coluna = 34, .Fontes = c17, .Valor = TransporteRodoviario},
    {.Linha = R(5), .Coluna = 90, .Fontes = c17, .Valor = Destino},
    {.Linha = R(6), .Coluna = 34, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = R(6), .Coluna = 90, .Fontes = c17, .Valor = NumeroLacre},
    {.Linha = R(8), .Coluna = 70, .Fontes = c17, .Valor = Vias},
    {.Linha = R(10), .Coluna = 95, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = R(10), .Coluna = 108, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = R(10), .Coluna = 131, .Fontes = n10, .Valor = AnoEmissao2},
};

// A row below the frame on every page, so the page-break marker after it stands on that row too.
void ImprimeDadosGuiaZentaro(TEstadoImpressao& E)
{
    ++E.Cursor.R;
    ImprimeBloco(E, kDados);
}

// The edible check only stops a print without products: both kinds take the same frame.
constexpr TQuadro kQuadro{.F = 15, .N = 10, .D = 0};

const TLayoutEmQuadro kGuiaZentaro{
    .TagComestivel = "/*PRG#8637*/",
    .QuadroComestivel = kQuadro,
    .QuadroNaoComestivel = kQuadro,
    .B = 0,
    .Item = kItem,
    .ImprimeDados = ImprimeDadosGuiaZentaro,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 125},
    .Observacao = {.Prefixo = "OBS: ", .Comprimento = 132, .Preenchimento = "*", .Coluna = 5},
};

}  // namespace

void ImpressaoGuiaTransitoZentaro(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmQuadro(rotina, kGuiaZentaro);
}
