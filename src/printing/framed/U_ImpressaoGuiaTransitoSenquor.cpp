// The Senquor transit guide: as the Quintaro guide on its own form, with a typed consignee as the
// document's.
#include "printing/framed/U_ImpressaoGuiaTransitoSenquor.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_LayoutEmQuadro.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr auto kItem = ItemProduto({.Descricao = 15, .Peso = 76, .Quantidade = 97, .Natureza = 113});

void BlocoDoFormulario(TEstadoImpressao& E)
{
    ImprimeDadosGuiaDoFormulario(E, &TF_CertificadoInspecao::ImprimeDadosGuiaSenquor);
}

const TLayoutEmQuadro kGuiaSenquor = GuiaLinhasDoMemo({
    .Quadro = {.F = 13, .N = 9, .D = 0},
    .Item = kItem,
    .ImprimeDados = BlocoDoFormulario,
    .ConsignatarioReferencia = ConsignatarioDocumento,
});

}  // namespace

void ImpressaoGuiaTransitoSenquor(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmQuadro(rotina, kGuiaSenquor);
}
