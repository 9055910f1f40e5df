// The Vimaru sanitary certificate on RDprint2: twelve product lines from row 11, the block on rows
// 24 to 34 of every page, the observation in up to three pieces of 126 after the closing line.
#include "printing/list/U_Impressao_Certificado_Sanitario_Vimaru.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ConsultasLista.h"
#include "printing/common/U_LayoutLista.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "printing/common/U_ValoresLista.h"
#include "vcl/StdCtrls.h"

namespace {

constexpr auto kDados = BlocoCertificadoVimaru();

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

void primeiraLinha(TEstadoImpressao& E, const TLayoutLista&)
{
    E.Consignatario = E.Campo("CONSIGNATARIO");
    if (!RegraRemetente(E)) {
        E.Remetente = E.Campo("REMETENTE");
        E.Embarcador = E.Campo("EMBARCADOR");
    }
}

void observacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    ImprimePecasObservacao(E, L, E.Form().Memo1->Text(), {.Pecas = kPecasDe126, .Comprimento = 126, .Coluna = 9});
}

const TLayoutLista kVimaru = PaginaCertificadoVimaru({
    .ImprimeDados = dados,
    .PrimeiraLinha = primeiraLinha,
});

}  // namespace

TLayoutLista PaginaCertificadoVimaru(TLayoutLista Layout)
{
    Layout.F = 11;
    Layout.N = 12;
    Layout.Item = kItemCertificadoVimaru;
    Layout.Marcador = {.Texto = "CONTINUA...", .Coluna = 124};
    Layout.Fechamento = {.Asteriscos = 73, .Coluna = 9};
    Layout.Observacao = observacao;
    return Layout;
}

void ImpressaoCertificadoSanitarioVimaru(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint2);
    ImprimeLista(E, kVimaru);
}
