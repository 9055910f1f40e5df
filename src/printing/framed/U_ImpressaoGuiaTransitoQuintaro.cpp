// The Quintaro transit guide: no page-break marker, a closing line after the products, Memo1's
// display lines as the observation; the reduced block when the company prints its certificate data
// without the freight.
#include "printing/framed/U_ImpressaoGuiaTransitoQuintaro.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_LayoutEmQuadro.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr TFonte c17{comp17};

constexpr TCampoBloco kItem[] = {
    {.Linha = R(), .Coluna = 15, .Fontes = c17, .Valor = Descricao},
    {.Linha = R(), .Coluna = 73, .Fontes = c17, .Valor = PesoItem, .Alinha = 15},
    {.Linha = R(), .Coluna = 97, .Fontes = c17, .Valor = QuantidadeItem, .Alinha = 9},
    {.Linha = R(), .Coluna = 113, .Fontes = c17, .Valor = NaturezaVolume},
};

void BlocoDoFormulario(TEstadoImpressao& E)
{
    ImprimeDadosGuiaDoFormulario(E, &TF_CertificadoInspecao::ImprimeDadosGuiaQuintaro);
}

const TLayoutEmQuadro kGuiaQuintaro{
    .QuadroComestivel = {.F = 11, .N = 12, .D = 0},
    .B = -5,
    .Item = kItem,
    .ImprimeDados = BlocoDoFormulario,
    .Marcador = {.Texto = nullptr},
    .Observacao = {.Prefixo = "OBS : ", .Coluna = 11},
    .LinhaFechamento = {.Comprimento = 73, .Coluna = 13},
    .Quebra = QuebraGuardandoTotais,
    .Fechamento = FechamentoComLinhasDoMemo,
};

}  // namespace

void ImpressaoGuiaTransitoQuintaro(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmQuadro(rotina, kGuiaQuintaro);
}
