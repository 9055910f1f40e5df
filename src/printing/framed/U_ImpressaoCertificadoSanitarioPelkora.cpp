// The Pelkora sanitary certificate: the document's values, its consignee cut to the 34 characters
// the form's box holds wherever it comes from, the three observation sources a blank apart.
#include "printing/framed/U_ImpressaoCertificadoSanitarioPelkora.h"

#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_LayoutEmQuadro.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"
#include "rtl/SysUtils.h"

namespace {

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

constexpr auto kItem = ItemProduto({.Descricao = 7, .Peso = 75, .Quantidade = 95, .Natureza = 120});

// From row 24, a row under the frame.
constexpr TCampoBloco kDados[] = {
    {.Linha = R(), .Coluna = 25, .Fontes = c17, .Valor = NotasBloco},
    {.Linha = R(), .Coluna = 55, .Fontes = c17, .Valor = Serie},
    {.Linha = R(), .Coluna = 75, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = R(), .Coluna = 95, .Fontes = c17, .Valor = QuantidadePaginaTresDecimais, .Alinha = 9},
    {.Linha = R(), .Coluna = 120, .Fontes = c17, .Valor = Temperatura},
    {.Linha = R(2), .Coluna = 25, .Fontes = c17, .Valor = PontoEmbarque},
    {.Linha = R(2), .Coluna = 87, .Fontes = c17, .Valor = Remetente},
    {.Linha = R(3), .Coluna = 23, .Fontes = c17, .Valor = Marca},
    {.Linha = R(3), .Coluna = 89, .Fontes = c17, .Valor = ConsignatarioCurto},
    {.Linha = R(4), .Coluna = 32, .Fontes = c17, .Valor = EstabelecimentoOrigem},
    {.Linha = R(4), .Coluna = 88, .Fontes = c17, .Valor = Embarcador},
    {.Linha = R(5), .Coluna = 25, .Fontes = c17, .Valor = TransporteRodoviario},
    {.Linha = R(5), .Coluna = 84, .Fontes = c17, .Valor = Destino},
    {.Linha = R(6), .Coluna = 32, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = R(6), .Coluna = 87, .Fontes = c17, .Valor = NumeroLacre},
    {.Linha = R(7), .Coluna = 64, .Fontes = c17, .Valor = Vias, .Condicao = ComVias},
    {.Linha = R(10), .Coluna = 87, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = R(10), .Coluna = 95, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = R(10), .Coluna = 132, .Fontes = n10, .Valor = AnoEmissao2},
};

// Entered on the row under the frame: the block starts a row lower and leaves the marker under
// its first line.
void ImprimeDadosCertificadoPelkora(TEstadoImpressao& E)
{
    ++E.Cursor.R;
    ImprimeBloco(E, kDados);
    ++E.Cursor.R;
}

std::string ConsignatarioCortado(const TEstadoImpressao& E)
{
    return Copy(ConsignatarioDocumento(E), 1, kConsignatarioCurto);
}

// The edible check only stops a print without products.
constexpr TQuadro kQuadro{.F = 12, .N = 11, .D = 0};

const TLayoutEmQuadro kCertificadoPelkora{
    .TagComestivel = "/*PRG#8992*/",
    .QuadroComestivel = kQuadro,
    .QuadroNaoComestivel = kQuadro,
    .Item = kItem,
    .ImprimeDados = ImprimeDadosCertificadoPelkora,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 125},
    .Observacao = {.Prefixo = "OBS: ", .Comprimento = 130, .Preenchimento = "*", .Coluna = 7},
    .ConsignatarioReferencia = ConsignatarioCortado,
    .Documento = ValoresDocumento,
    .TextoObservacao = ObservacaoTresFontesComBrancos,
};

}  // namespace

void ImpressaoCertificadoSanitarioPelkora(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmQuadro(rotina, kCertificadoPelkora);
}
