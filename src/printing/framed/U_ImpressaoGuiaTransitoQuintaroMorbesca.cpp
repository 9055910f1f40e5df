// The QuintaroMorbesca transit guide: no page-break marker, a closing line after the products,
// Memo1's display lines as the observation without filler; under "METODO_C" the block moves its
// copies, adds the order's observation and lists the inspection numbers after "S.I.F.".
#include "printing/framed/U_ImpressaoGuiaTransitoQuintaroMorbesca.h"

#include "printing/common/U_ConsultasImpressao.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_LayoutEmQuadro.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

constexpr auto kItem = ItemProduto({.Descricao = 7, .Peso = 73, .Quantidade = 97, .Natureza = 113});

// Only one of ViasSobMetodoC and ViasForaMetodoC can hold for a given E.MetodoC, so when ComVias
// holds the copies print once: at column 60 under METODO_C, at column 64 otherwise.
bool ViasSobMetodoC(const TEstadoImpressao& E)
{
    return ComVias(E) && E.MetodoC;
}

bool ViasForaMetodoC(const TEstadoImpressao& E)
{
    return ComVias(E) && !E.MetodoC;
}

// Up to the establishment of origin, after which the inspection numbers follow.
constexpr TCampoBloco kAntesDaLista[] = {
    {.Linha = Linha(24), .Coluna = 25, .Fontes = c17, .Valor = NotasBloco},
    {.Linha = Linha(24), .Coluna = 55, .Fontes = c17, .Valor = Serie},
    {.Linha = Linha(24), .Coluna = 73, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(24), .Coluna = 96, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 9},
    {.Linha = Linha(24), .Coluna = 112, .Fontes = c17, .Valor = Temperatura},
    {.Linha = Linha(26), .Coluna = 26, .Fontes = c17, .Valor = PontoEmbarque},
    {.Linha = Linha(26), .Coluna = 89, .Fontes = c17, .Valor = Remetente},
    {.Linha = Linha(27), .Coluna = 25, .Fontes = c17, .Valor = Marca},
    {.Linha = Linha(27), .Coluna = 90, .Fontes = c17, .Valor = Consignatario},
    {.Linha = Linha(28), .Coluna = 27, .Fontes = c17, .Valor = EstabelecimentoOrigem, .Condicao = ComOrigem},
    {.Linha = Linha(28), .Coluna = 33, .Fontes = c17, .Texto = "S.I.F.", .Condicao = SobMetodoC},
};

// Starts with the shipper on row 28, to the right of the inspection list. The city, day and month
// go on row 34 under METODO_C and on row 35 otherwise, where the year moves to row 36 and prints
// with four digits.
constexpr TCampoBloco kDepoisDaLista[] = {
    {.Linha = Linha(28), .Coluna = 89, .Fontes = c17, .Valor = Embarcador},
    {.Linha = Linha(29), .Coluna = 25, .Fontes = c17, .Valor = MeioTransporte},
    {.Linha = Linha(29), .Coluna = 84, .Fontes = c17, .Valor = Destino},
    {.Linha = Linha(30), .Coluna = 36, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = Linha(30), .Coluna = 88, .Fontes = c17, .Valor = NumeroLacre},
    {.Linha = Linha(31), .Coluna = 60, .Fontes = c17, .Valor = Vias, .Condicao = ViasSobMetodoC},
    {.Linha = Linha(31), .Coluna = 64, .Fontes = c17, .Valor = Vias, .Condicao = ViasForaMetodoC},
    {.Linha = Linha(34), .Coluna = 25, .Fontes = n10, .Valor = CidadeRelatorio, .Alinha = 24, .Condicao = SobMetodoC},
    {.Linha = Linha(34), .Coluna = 75, .Fontes = n10, .Valor = DiaEmissao, .Condicao = SobMetodoC},
    {.Linha = Linha(34), .Coluna = 95, .Fontes = n10, .Valor = MesEmissao, .Condicao = SobMetodoC},
    {.Linha = Linha(34), .Coluna = 120, .Fontes = n10, .Valor = AnoEmissao2, .Condicao = SobMetodoC},
    {.Linha = Linha(35), .Coluna = 45, .Fontes = n10, .Valor = CidadeRelatorio, .Alinha = 24, .Condicao = ForaMetodoC},
    {.Linha = Linha(35), .Coluna = 86, .Fontes = n10, .Valor = DiaEmissao, .Condicao = ForaMetodoC},
    {.Linha = Linha(35), .Coluna = 96, .Fontes = n10, .Valor = MesEmissao, .Condicao = ForaMetodoC},
    {.Linha = Linha(36), .Coluna = 125, .Fontes = n10, .Valor = AnoEmissao4, .Condicao = ForaMetodoC},
};

// E.MetodoC is set first because SobMetodoC, ForaMetodoC and the two copy conditions in both
// tables read it. The list is printed between the two tables so that it follows "S.I.F." and the
// origin on row 28.
void ImprimeDadosGuiaQuintaroMorbesca(TEstadoImpressao& E)
{
    E.MetodoC = CalculoMetodoC();
    ImprimeBloco(E, kAntesDaLista);
    if (E.MetodoC) {
        // Under METODO_C the numbers start at column 38, after "S.I.F." at column 33, and are
        // separated by spaces; otherwise they start at column 52 and are separated by commas.
        ImprimeListaSIF(E, 28, 38, " ");
    } else {
        ImprimeListaSIF(E, 28, 52, ",");
    }
    ImprimeBloco(E, kDepoisDaLista);
    if (E.MetodoC) {
        // Row 32 at column 15 is left empty by both tables, so the order's observation only fills
        // it under METODO_C.
        ImprimeObservacaoPedido(E, 32, 15);
    }
}

// The observation sets only its prefix and column, with no length or filler character. The closing
// line is 76 long from column 7, the description's column, and the closing step prints Memo1's
// lines.
const TLayoutEmQuadro kGuiaQuintaroMorbesca{
    .QuadroComestivel = {.F = 11, .N = 12, .D = 0},
    .B = -5,
    .Item = kItem,
    .ImprimeDados = ImprimeDadosGuiaQuintaroMorbesca,
    .Marcador = {.Texto = nullptr},
    .Observacao = {.Prefixo = "OBS : ", .Coluna = 11},
    .LinhaFechamento = {.Comprimento = 76, .Coluna = 7},
    .ConsignatarioReferencia = ConsignatarioDocumento,
    .Documento = ValoresDocumento,
    .Fechamento = FechamentoComLinhasDoMemo,
};

}  // namespace

// The routine wraps Form for the whole print, and ImprimeEmQuadro runs the frame, the products and
// the block described by kGuiaQuintaroMorbesca.
void ImpressaoGuiaTransitoQuintaroMorbesca(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmQuadro(rotina, kGuiaQuintaroMorbesca);
}
