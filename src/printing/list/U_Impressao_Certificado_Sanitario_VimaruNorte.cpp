// The VimaruNorte sanitary certificate on RDprint2: the Vimaru certificate over the per-invoice
// composition statement of the orders selected in the host's grid, a page per invoice; the block
// takes the sender from the report row, the shipper from the company and the quantity total at
// column 96.
#include "printing/list/U_Impressao_Certificado_Sanitario_VimaruNorte.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ConsultasLista.h"
#include "printing/common/U_LayoutLista.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/list/U_Impressao_Certificado_Sanitario_Vimaru.h"
#include "vcl/StdCtrls.h"

namespace {

constexpr TFonte c17{comp17};

constexpr TCampoBloco kItem[] = {
    {.Linha = R(), .Coluna = 9, .Fontes = c17, .Valor = Descricao},
    {.Linha = R(), .Coluna = 76, .Fontes = c17, .Valor = PesoItem, .Alinha = 15},
    {.Linha = R(), .Coluna = 97, .Fontes = c17, .Valor = QuantidadeItem, .Alinha = 10},
    {.Linha = R(), .Coluna = 110, .Fontes = c17, .Valor = NaturezaVolume},
};

constexpr auto kDados = BlocoCertificadoVimaru(
    {.Remetente = CampoRelatorio<"REMETENTE">, .Embarcador = NomeEmpresa, .ColunaQuantidade = 96});

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

void preparacao(TEstadoImpressao& E, const TLayoutLista&)
{
    RefazSelecaoPedidos(E.Form());
    AbreRelatorioPorNota(*E.Form().Q_Relatorio, false);
}

void observacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    ImprimePecasObservacao(E, L, E.Form().Memo1->Text(), {.Pecas = kPecasDe126, .Comprimento = 126, .Coluna = 9});
}

const TLayoutLista kVimaruNorte{
    .F = 11,
    .N = 12,
    .Item = kItem,
    .ImprimeDados = dados,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 124},
    .Fechamento = {.Asteriscos = 73, .Coluna = 9},
    .PaginaPorNota = true,
    .Preparacao = preparacao,
    .Observacao = observacao,
};

}  // namespace

void ImpressaoCertificadoSanitarioVimaruNorte(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint2);
    ImprimeLista(E, kVimaruNorte);
}
