// The Brimosa sanitary certificate: the frame counts rows, so a validity line takes a product's
// room; the marker of a full page of products stands beside its last line, the observation's at the
// cursor; the observation is Memo1's alone; the block has no quantity total and, under
// "METODO_C", no establishment of origin but the split's.
#include "printing/framed/U_ImpressaoCertificadoSanitarioBrimosa.h"

#include "printing/common/U_ConsultasImpressao.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_LayoutEmQuadro.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

constexpr auto kItem =
    ItemProduto({.Descricao = 12, .Peso = 98, .Quantidade = 118, .LarguraQuantidade = 12, .Natureza = 135});

constexpr TCampoBloco kDados[] = {
    {.Linha = Linha(38), .Coluna = 25, .Fontes = c17, .Valor = NotasBloco},
    {.Linha = Linha(38), .Coluna = 83, .Fontes = c17, .Valor = Serie},
    {.Linha = Linha(38), .Coluna = 98, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(38), .Coluna = 135, .Fontes = c17, .Valor = Temperatura},
    {.Linha = Linha(41), .Coluna = 34, .Fontes = c17, .Valor = PontoEmbarque},
    {.Linha = Linha(41), .Coluna = 101, .Fontes = c17, .Valor = Remetente},
    {.Linha = Linha(42), .Coluna = 33, .Fontes = c17, .Valor = Marca},
    {.Linha = Linha(42), .Coluna = 103, .Fontes = c17, .Valor = Consignatario},
    {.Linha = Linha(43), .Coluna = 40, .Fontes = c17, .Valor = EstabelecimentoOrigem, .Condicao = ComOrigem},
    {.Linha = Linha(43), .Coluna = 100, .Fontes = c17, .Valor = Embarcador},
    {.Linha = Linha(44), .Coluna = 33, .Fontes = c17, .Valor = MeioTransporte},
    {.Linha = Linha(44), .Coluna = 98, .Fontes = c17, .Valor = Destino},
    {.Linha = Linha(45), .Coluna = 48, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = Linha(46), .Coluna = 30, .Fontes = c17, .Valor = NumeroLacre},
    {.Linha = Linha(47), .Coluna = 99, .Fontes = c17, .Valor = Vias, .Condicao = ComVias},
    {.Linha = Linha(51), .Coluna = 72, .Fontes = n10, .Valor = CidadeRelatorio, .Alinha = 24},
    {.Linha = Linha(51), .Coluna = 120, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = Linha(51), .Coluna = 129, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = Linha(51), .Coluna = 157, .Fontes = n10, .Valor = AnoEmissao4},
};

// A page full of observation lines is marked at the cursor, not beside the last product.
void Fechamento(TEstadoImpressao& E, const TLayoutEmQuadro& Layout)
{
    TLayoutEmQuadro observacao = Layout;
    observacao.Marcador.NaLinhaDoUltimoItem = false;
    FechamentoComObservacao(E, observacao);
}

const TLayoutEmQuadro kCertificadoBrimosa{
    .QuadroComestivel = {.F = 15, .N = 22, .D = 0},
    .B = -5,
    .Item = kItem,
    .ImprimeDados = ImprimeDadosCertificadoBrimosa,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 140, .NaLinhaDoUltimoItem = true},
    .Observacao = {.Prefixo = "OBS: ", .Comprimento = 150, .Preenchimento = "*", .Coluna = 12},
    .TagCarimbo = "/*PRG# 6111*/",
    .ComValidade = true,
    .ConsignatarioReferencia = ConsignatarioDocumento,
    .Documento = ValoresDocumento,
    .Fechamento = Fechamento,
    .TextoObservacao = ObservacaoMemo,
};

}  // namespace

void ImprimeDadosCertificadoBrimosa(TEstadoImpressao& E)
{
    E.MetodoC = CalculoMetodoC();
    ImprimeBloco(E, kDados);
}

void ImpressaoCertificadoSanitarioBrimosa(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmQuadro(rotina, kCertificadoBrimosa);
}
