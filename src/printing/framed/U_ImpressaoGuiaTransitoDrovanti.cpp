// The Drovanti transit guide: the document's values, the observation sources joined without
// separators, the city of the report. The first model's form has a box of its own for the
// document's shipper beside the road transport, while its shipper line shows the report row's.
#include "printing/framed/U_ImpressaoGuiaTransitoDrovanti.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_LayoutEmQuadro.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

// c17 prints the items and the text rows of both blocks; n10 prints only the city and issue date
// on the last row.
constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

// The transfer split's shipper, else the report row's, whatever the document fixed.
std::string EmbarcadorDaLinha(const TEstadoImpressao& E)
{
    // When CheckBox2 is checked, edtEmbarcador's text is returned even if empty; otherwise it is
    // the report row's EMBARCADOR. E.Embarcador is never read here, so a shipper fixed for the
    // document shows only in model 1's column-55 box.
    return E.Form().CheckBox2->Checked() ? E.Form().edtEmbarcador->Text() : E.Campo("EMBARCADOR");
}

std::string EmbarcadorDoDocumento(const TEstadoImpressao& E)
{
    // value_or gives empty text when the state holds no shipper, so that box then has nothing to
    // show.
    return E.Embarcador.value_or("");
}

// Weight at 70 and quantity at 90 match the block's page totals; nature at 110 matches its
// temperature column.
constexpr TCampoBloco kItemModelo1[] = {
    {.Linha = R(), .Coluna = 8, .Fontes = c17, .Valor = Descricao},
    {.Linha = R(), .Coluna = 70, .Fontes = c17, .Valor = PesoItem, .Alinha = 15},
    {.Linha = R(), .Coluna = 90, .Fontes = c17, .Valor = QuantidadeItem, .Alinha = 9},
    {.Linha = R(), .Coluna = 110, .Fontes = c17, .Valor = NaturezaVolume},
};

// From row 25, a row under the frame.
constexpr TCampoBloco kDadosModelo1[] = {
    {.Linha = R(), .Coluna = 25, .Fontes = c17, .Valor = NotasBloco},
    {.Linha = R(), .Coluna = 57, .Fontes = c17, .Valor = Serie},
    {.Linha = R(), .Coluna = 70, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = R(), .Coluna = 90, .Fontes = c17, .Valor = QuantidadePaginaTresDecimais, .Alinha = 9},
    {.Linha = R(), .Coluna = 110, .Fontes = c17, .Valor = Temperatura},
    {.Linha = R(2), .Coluna = 32, .Fontes = c17, .Valor = PontoEmbarque},
    {.Linha = R(2), .Coluna = 92, .Fontes = c17, .Valor = Remetente},
    {.Linha = R(3), .Coluna = 30, .Fontes = c17, .Valor = Marca},
    {.Linha = R(3), .Coluna = 97, .Fontes = c17, .Valor = Consignatario},
    {.Linha = R(4), .Coluna = 37, .Fontes = c17, .Valor = EstabelecimentoOrigem},
    {.Linha = R(4), .Coluna = 95, .Fontes = c17, .Valor = EmbarcadorDaLinha},
    {.Linha = R(5), .Coluna = 30, .Fontes = c17, .Texto = "RODOVIARIO"},
    {.Linha = R(5), .Coluna = 55, .Fontes = c17, .Valor = EmbarcadorDoDocumento},
    {.Linha = R(5), .Coluna = 90, .Fontes = c17, .Valor = Destino},
    {.Linha = R(6), .Coluna = 39, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = R(6), .Coluna = 92, .Fontes = c17, .Valor = NumeroLacre},
    {.Linha = R(8), .Coluna = 78, .Fontes = c17, .Valor = Vias, .Condicao = ComVias},
    {.Linha = R(10), .Coluna = 50, .Fontes = n10, .Valor = CidadeRelatorioVirgula, .Alinha = 24},
    {.Linha = R(10), .Coluna = 95, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = R(10), .Coluna = 108, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = R(10), .Coluna = 134, .Fontes = n10, .Valor = AnoEmissao2},
};

// This differs from model 1 only in the nature column, 114, which again matches its block's
// temperature column.
constexpr TCampoBloco kItemModelo2[] = {
    {.Linha = R(), .Coluna = 8, .Fontes = c17, .Valor = Descricao},
    {.Linha = R(), .Coluna = 70, .Fontes = c17, .Valor = PesoItem, .Alinha = 15},
    {.Linha = R(), .Coluna = 90, .Fontes = c17, .Valor = QuantidadeItem, .Alinha = 9},
    {.Linha = R(), .Coluna = 114, .Fontes = c17, .Valor = NaturezaVolume},
};

// From row 29, double-spaced under the first line, down to row 49.
constexpr TCampoBloco kDadosModelo2[] = {
    {.Linha = R(), .Coluna = 32, .Fontes = c17, .Valor = NotasBloco},
    {.Linha = R(), .Coluna = 63, .Fontes = c17, .Valor = Serie},
    {.Linha = R(), .Coluna = 70, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = R(), .Coluna = 90, .Fontes = c17, .Valor = QuantidadePaginaTresDecimais, .Alinha = 9},
    {.Linha = R(), .Coluna = 114, .Fontes = c17, .Valor = Temperatura},
    {.Linha = R(2), .Coluna = 27, .Fontes = c17, .Valor = PontoEmbarque},
    {.Linha = R(2), .Coluna = 98, .Fontes = c17, .Valor = Remetente},
    {.Linha = R(4), .Coluna = 26, .Fontes = c17, .Valor = Marca},
    {.Linha = R(4), .Coluna = 103, .Fontes = c17, .Valor = Consignatario},
    {.Linha = R(6), .Coluna = 35, .Fontes = c17, .Valor = EstabelecimentoOrigem},
    {.Linha = R(6), .Coluna = 102, .Fontes = c17, .Valor = Embarcador},
    {.Linha = R(8), .Coluna = 28, .Fontes = c17, .Valor = TransporteRodoviario},
    {.Linha = R(8), .Coluna = 97, .Fontes = c17, .Valor = Destino},
    {.Linha = R(10), .Coluna = 36, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = R(10), .Coluna = 100, .Fontes = c17, .Valor = NumeroLacre},
    {.Linha = R(12), .Coluna = 75, .Fontes = c17, .Valor = Vias, .Condicao = ComVias},
    {.Linha = R(20), .Coluna = 50, .Fontes = n10, .Valor = CidadeRelatorioVirgula, .Alinha = 24},
    {.Linha = R(20), .Coluna = 92, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = R(20), .Coluna = 103, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = R(20), .Coluna = 134, .Fontes = n10, .Valor = AnoEmissao2},
};

// Both models' blocks start on the row under the frame and leave the marker under their first line.
void ImprimeDadosGuiaDrovantiModelo1(TEstadoImpressao& E)
{
    // The first step puts the block on the row under the frame. Model 1's frame starts at row 15
    // with 9 lines, and 15 + 9 = 24, so the block begins on row 25; model 2's 16 + 12 = 28 gives
    // row 29.
    ++E.Cursor.R;
    ImprimeBloco(E, kDadosModelo1);
    // The second step leaves the cursor, where the page-break marker goes, under the block's first
    // line, so the marker does not overprint notes, series and totals.
    ++E.Cursor.R;
}

// Model 2's offsets run from R() to R(20): with the first line on row 29, the date row lands on
// row 49.
void ImprimeDadosGuiaDrovantiModelo2(TEstadoImpressao& E)
{
    ++E.Cursor.R;
    ImprimeBloco(E, kDadosModelo2);
    ++E.Cursor.R;
}

// Both models share this marker, so it sits at column 125 on either form.
constexpr TMarcadorQuebra kMarcador{.Texto = "CONTINUA...", .Coluna = 125};
// Observation lines start at column 8, the items' description column, and are 128 long, filled
// with "*".
constexpr TObservacaoQuadro kObservacao{.Prefixo = "OBS: ", .Comprimento = 128, .Preenchimento = "*", .Coluna = 8};

// Only the edible frame is given; members not named, such as QuadroNaoComestivel and
// TextoObservacao, keep their defaults.
const TLayoutEmQuadro kModelo1{
    .QuadroComestivel = {.F = 15, .N = 9, .D = 0},
    .Item = kItemModelo1,
    .ImprimeDados = ImprimeDadosGuiaDrovantiModelo1,
    .Marcador = kMarcador,
    .Observacao = kObservacao,
    .ConsignatarioReferencia = ConsignatarioDocumento,
    .Documento = ValoresDocumento,
};

// Model 2 has twelve product lines from row 16 against model 1's nine from row 15; its other
// values match.
const TLayoutEmQuadro kModelo2{
    .QuadroComestivel = {.F = 16, .N = 12, .D = 0},
    .Item = kItemModelo2,
    .ImprimeDados = ImprimeDadosGuiaDrovantiModelo2,
    .Marcador = kMarcador,
    .Observacao = kObservacao,
    .ConsignatarioReferencia = ConsignatarioDocumento,
    .Documento = ValoresDocumento,
};

}  // namespace

void ImpressaoGuiaTransitoDrovanti(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    // Any nonzero vModeloFormulario, 2 or -1 alike, picks model 2; only 0 picks model 1.
    ImprimeEmQuadro(rotina, rotina.Form().vModeloFormulario != 0 ? kModelo2 : kModelo1);
}
