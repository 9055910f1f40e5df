// The Pelkora transit guide: one layout for either form model, the document's values, the
// page-break marker on the block's first line, the brand where the form leaves room for it, and
// observation and filler lines that end on the page's last column.
#include "printing/framed/U_ImpressaoGuiaTransitoPelkora.h"

#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_LayoutEmQuadro.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

constexpr auto kItem = ItemProduto({.Descricao = 13, .Peso = 75, .Quantidade = 95, .Natureza = 119});

// From row 24; a typed consignee is cut to the box, the report's is not.
constexpr TCampoBloco kDados[] = {
    {.Linha = R(), .Coluna = 33, .Fontes = c17, .Valor = NotasBloco},
    {.Linha = R(), .Coluna = 64, .Fontes = c17, .Valor = Serie},
    {.Linha = R(), .Coluna = 75, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = R(), .Coluna = 95, .Fontes = c17, .Valor = QuantidadePaginaTresDecimais, .Alinha = 9},
    {.Linha = R(), .Coluna = 119, .Fontes = c17, .Valor = Temperatura},
    {.Linha = R(1), .Coluna = 36, .Fontes = c17, .Valor = PontoEmbarque},
    {.Linha = R(1), .Coluna = 100, .Fontes = c17, .Valor = Remetente},
    {.Linha = R(2), .Coluna = 30, .Fontes = c17, .Valor = Marca, .Condicao = ComDesdobramento},
    {.Linha = R(2), .Coluna = 34, .Fontes = c17, .Valor = Marca, .Condicao = SemDesdobramento},
    {.Linha = R(2), .Coluna = 104, .Fontes = c17, .Valor = ConsignatarioCurto},
    {.Linha = R(3), .Coluna = 44, .Fontes = c17, .Valor = EstabelecimentoOrigem},
    {.Linha = R(3), .Coluna = 102, .Fontes = c17, .Valor = Embarcador},
    {.Linha = R(4), .Coluna = 36, .Fontes = c17, .Valor = TransporteRodoviario},
    {.Linha = R(4), .Coluna = 97, .Fontes = c17, .Valor = Destino},
    {.Linha = R(5), .Coluna = 45, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = R(5), .Coluna = 101, .Fontes = c17, .Valor = NumeroLacre},
    {.Linha = R(6), .Coluna = 87, .Fontes = c17, .Valor = Vias, .Condicao = ComVias},
    {.Linha = R(9), .Coluna = 38, .Fontes = n10, .Valor = CidadeRelatorioVirgula, .Alinha = 24},
    {.Linha = R(9), .Coluna = 84, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = R(9), .Coluna = 95, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = R(9), .Coluna = 132, .Fontes = n10, .Valor = AnoEmissao2},
};

void ImprimeDadosGuiaPelkora(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

const TLayoutEmQuadro kGuiaPelkora{
    .QuadroComestivel = {.F = 12, .N = 12, .D = 0},
    .Item = kItem,
    .ImprimeDados = ImprimeDadosGuiaPelkora,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 125},
    // 124 from column 13 ends on column 136, the form's edge; 125 ran one column past it.
    .Observacao = {.Prefixo = "OBS: ", .Comprimento = 124, .Preenchimento = "*", .Coluna = 13},
    .ConsignatarioReferencia = ConsignatarioDocumento,
    .Documento = ValoresDocumento,
};

}  // namespace

void ImpressaoGuiaTransitoPelkora(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmQuadro(rotina, kGuiaPelkora);
}
