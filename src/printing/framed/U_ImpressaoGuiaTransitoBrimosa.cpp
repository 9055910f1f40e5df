// The Brimosa transit guide: products stop a row earlier than on the certificate, every marker
// stands at the cursor, the quantities are narrower; the block is the certificate's.
#include "printing/framed/U_ImpressaoGuiaTransitoBrimosa.h"

#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_LayoutEmQuadro.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"
#include "printing/framed/U_ImpressaoCertificadoSanitarioBrimosa.h"

namespace {

constexpr auto kItem = ItemProduto({.Descricao = 12, .Peso = 98, .Quantidade = 118, .Natureza = 135});

void ImprimeDadosGuiaBrimosa(TEstadoImpressao& E)
{
    ImprimeDadosCertificadoBrimosa(E);
}

const TLayoutEmQuadro kGuiaBrimosa{
    .QuadroComestivel = {.F = 15, .N = 22, .D = 0},
    .B = -5,
    .Item = kItem,
    .ImprimeDados = ImprimeDadosGuiaBrimosa,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 140},
    .Observacao = {.Prefixo = "OBS: ", .Comprimento = 150, .Preenchimento = "*", .Coluna = 12},
    .LinhasProdutos = 21,
    .ComValidade = true,
    .ConsignatarioReferencia = ConsignatarioDocumento,
    .Documento = ValoresDocumento,
    .TextoObservacao = ObservacaoMemo,
};

}  // namespace

void ImpressaoGuiaTransitoBrimosa(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmQuadro(rotina, kGuiaBrimosa);
}
