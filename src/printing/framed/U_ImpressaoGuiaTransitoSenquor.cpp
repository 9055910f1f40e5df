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

constexpr TFonte c17{comp17};

constexpr TCampoBloco kItem[] = {
    {.Linha = R(), .Coluna = 15, .Fontes = c17, .Valor = Descricao},
    {.Linha = R(), .Coluna = 76, .Fontes = c17, .Valor = PesoItem, .Alinha = 15},
    {.Linha = R(), .Coluna = 97, .Fontes = c17, .Valor = QuantidadeItem, .Alinha = 9},
    {.Linha = R(), .Coluna = 113, .Fontes = c17, .Valor = NaturezaVolume},
};

void BlocoDoFormulario(TEstadoImpressao& E)
{
    ImprimeDadosGuiaDoFormulario(E, &TF_CertificadoInspecao::ImprimeDadosGuiaSenquor);
}

const TLayoutEmQuadro kGuiaSenquor{
    .QuadroComestivel = {.F = 13, .N = 9, .D = 0},
    .B = -5,
    .Item = kItem,
    .ImprimeDados = BlocoDoFormulario,
    .Marcador = {.Texto = nullptr},
    .Observacao = {.Prefixo = "OBS : ", .Coluna = 11},
    .LinhaFechamento = {.Comprimento = 73, .Coluna = 13},
    .ConsignatarioReferencia = ConsignatarioDocumento,
    .Quebra = QuebraGuardandoTotais,
    .Fechamento = FechamentoComLinhasDoMemo,
};

}  // namespace

void ImpressaoGuiaTransitoSenquor(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmQuadro(rotina, kGuiaSenquor);
}
