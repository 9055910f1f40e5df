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

constexpr auto kItem = ItemProduto({.Descricao = 15, .Peso = 73, .Quantidade = 97, .Natureza = 113});

void BlocoDoFormulario(TEstadoImpressao& E)
{
    ImprimeDadosGuiaDoFormulario(E, &TF_CertificadoInspecao::ImprimeDadosGuiaQuintaro);
}

const TLayoutEmQuadro kGuiaQuintaro = GuiaLinhasDoMemo({
    .Quadro = {.F = 11, .N = 12, .D = 0},
    .Item = kItem,
    .ImprimeDados = BlocoDoFormulario,
});

}  // namespace

void ImpressaoGuiaTransitoQuintaro(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmQuadro(rotina, kGuiaQuintaro);
}
