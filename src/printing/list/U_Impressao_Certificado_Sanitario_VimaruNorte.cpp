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

const TLayoutLista kVimaruNorte = PaginaCertificadoVimaru({
    .ImprimeDados = dados,
    .PaginaPorNota = true,
    .Preparacao = preparacao,
});

}  // namespace

void ImpressaoCertificadoSanitarioVimaruNorte(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint2);
    ImprimeLista(E, kVimaruNorte);
}
