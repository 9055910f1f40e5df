// The Quellan transit guide on RDprint2: fifteen product lines from row 12 over the per-invoice
// composition statement of the orders selected in the host's grid, a page per invoice, no
// "CONTINUA..."; the block on rows 27 to 39 with the official stamp; the observation a row per
// memo line once the memo is rewritten with its filler.
#include "printing/list/U_Impressao_Guia_Transito_Quellan.h"

#include "framework/U_FuncoesTexto.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ConsultasLista.h"
#include "printing/common/U_LayoutLista.h"
#include "printing/common/U_ObservacaoMemo.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "printing/common/U_ValoresLista.h"
#include "printing/list/U_Impressao_Guia_Transito_Vimaru.h"
#include "rtl/SysUtils.h"
#include "vcl/StdCtrls.h"

namespace {

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

constexpr auto kDados =
    JuntaCampos(NotasTotaisGuiaVimaru(),
                {
                    {.Linha = Linha(29), .Coluna = 28, .Fontes = c17, .Valor = CampoRelatorio<"PONTO_EMBARQUE">},
                    {.Linha = Linha(29), .Coluna = 84, .Fontes = c17, .Valor = RemetenteDocumento},
                    {.Linha = Linha(31), .Coluna = 28, .Fontes = c17, .Texto = "CARIMBO OFICIAL"},
                    {.Linha = Linha(31), .Coluna = 84, .Fontes = c17, .Valor = ConsignatarioLista},
                    {.Linha = Linha(32), .Coluna = 35, .Fontes = c17, .Valor = OrigemOuSif},
                    {.Linha = Linha(32), .Coluna = 86, .Fontes = c17, .Valor = EmbarcadorDocumento},
                    {.Linha = Linha(34), .Coluna = 33, .Fontes = c17, .Valor = MeioTransporte},
                    {.Linha = Linha(34), .Coluna = 84, .Fontes = c17, .Valor = DestinoLista},
                    {.Linha = Linha(35), .Coluna = 35, .Fontes = c17, .Valor = HoraLacre},
                    {.Linha = Linha(35), .Coluna = 84, .Fontes = c17, .Valor = LacreSif},
                    {.Linha = Linha(37), .Coluna = 74, .Fontes = c17, .Valor = Vias},
                    {.Linha = Linha(39), .Coluna = 98, .Fontes = n10, .Valor = DiaEmissao},
                    {.Linha = Linha(39), .Coluna = 110, .Fontes = n10, .Valor = MesEmissao},
                    {.Linha = Linha(39), .Coluna = 128, .Fontes = n10, .Valor = AnoEmissao4},
                });

// The memo holds text from 1 to 630 in its pieces of 126; its later lines print "OBS:" at most.
constexpr int kFimTexto = 631;

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

void preparacao(TEstadoImpressao& E, const TLayoutLista&)
{
    RefazSelecaoPedidos(E.Form());
    AbreRelatorioPorNota(*E.Form().Q_Relatorio, false);
}

void primeiraLinha(TEstadoImpressao& E, const TLayoutLista&)
{
    E.Consignatario = E.Campo("CONSIGNATARIO");
    if (!RegraRemetente(E)) {
        E.Remetente = E.Campo("REMETENTE");
        E.Embarcador = E.Campo("EMBARCADOR");
    }
}

// Memo line i prints the memo's text from 1 + 126 i, whatever the line itself holds.
std::string pecaDoMemo(const TEstadoImpressao& E, const std::string&, int Indice)
{
    const int posicao = 1 + 126 * Indice;
    return posicao < kFimTexto ? E.RemoveQuebraLinha(Trim(Copy(E.Memo().Text(), posicao, 126))) : std::string();
}

// The memo rewritten with its filler and cut to ten lines for the print; the user's own text is
// back in it when the print ends, however it ends.
void observacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    TMemo& memo = *E.Form().Memo1;
    if (!memo.Text().empty()) {
        DevolveMemoAoTerminar(E, TDevolucaoMemo::Exata);
        memo.SetText(Trim(memo.Text()) + ReplicaTexto(" X", 2016));
    }
    ImprimeLinhasMemo(
        E, L,
        {.MaximoLinhas = 10, .ColunaRotulo = 5, .ColunaTexto = 9, .FonteTexto = TFonte{normal}, .Formata = pecaDoMemo});
}

const TLayoutLista kQuellan{
    .F = 12,
    .N = 15,
    .Item = kItemGuiaVimaru,
    .ImprimeDados = dados,
    .Fechamento = {.Asteriscos = 74, .Coluna = 5},
    .PaginaPorNota = true,
    .Preparacao = preparacao,
    .PrimeiraLinha = primeiraLinha,
    .Observacao = observacao,
};

}  // namespace

void ImpressaoGuiaTransitoQuellan(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint2);
    ImprimeLista(E, kQuellan);
}
