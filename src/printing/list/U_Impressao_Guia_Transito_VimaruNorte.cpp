// The VimaruNorte transit guide on RDprint2: twelve product lines from row 11, no "CONTINUA...",
// the block on rows 24 to 34 of every page from the report row current then; the observation is
// the memo's trimmed text with its filler, cut to eight display lines, each justified to 74.
#include "printing/list/U_Impressao_Guia_Transito_VimaruNorte.h"

#include "framework/U_FuncoesTexto.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_LayoutLista.h"
#include "printing/common/U_ObservacaoMemo.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "printing/common/U_ValoresLista.h"
#include "rtl/SysUtils.h"
#include "vcl/StdCtrls.h"

namespace {

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

constexpr auto kItem = ItemProduto({.Descricao = 9, .Peso = 76, .Quantidade = 97, .Natureza = 110});

bool comOrigem(const TEstadoImpressao& E)
{
    return !E.Campo("ESTABELECIMENTO_ORIGEM").empty();
}

// The origin moves right on the pages that end after the list (closing line, observation, last
// block).
bool origemNosItens(const TEstadoImpressao& E)
{
    return comOrigem(E) && E.Etapa == TEtapaLista::Itens;
}

bool origemAposLista(const TEstadoImpressao& E)
{
    return comOrigem(E) && E.Etapa != TEtapaLista::Itens;
}

constexpr TCampoBloco kDados[] = {
    {.Linha = Linha(24), .Coluna = 22, .Fontes = c17, .Valor = CampoRelatorio<"NOTAS">},
    {.Linha = Linha(24), .Coluna = 52, .Fontes = c17, .Valor = Serie},
    {.Linha = Linha(24), .Coluna = 116, .Fontes = c17, .Valor = Temperatura},
    {.Linha = Linha(24), .Coluna = 76, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(24), .Coluna = 96, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 10},
    {.Linha = Linha(26), .Coluna = 86, .Fontes = c17, .Valor = CampoRelatorio<"REMETENTE">},
    {.Linha = Linha(27), .Coluna = 86, .Fontes = c17, .Valor = ConsignatarioLista},
    {.Linha = Linha(28),
     .Coluna = 24,
     .Fontes = c17,
     .Valor = CampoRelatorio<"ESTABELECIMENTO_ORIGEM">,
     .Condicao = origemNosItens},
    {.Linha = Linha(28),
     .Coluna = 30,
     .Fontes = c17,
     .Valor = CampoRelatorio<"ESTABELECIMENTO_ORIGEM">,
     .Condicao = origemAposLista},
    {.Linha = Linha(28), .Coluna = 86, .Fontes = c17, .Valor = CampoRelatorio<"EMBARCADOR">},
    {.Linha = Linha(29), .Coluna = 28, .Fontes = c17, .Valor = MeioTransporte},
    {.Linha = Linha(29), .Coluna = 86, .Fontes = c17, .Valor = DestinoLista},
    {.Linha = Linha(30), .Coluna = 30, .Fontes = c17, .Valor = HoraLacre},
    {.Linha = Linha(30), .Coluna = 86, .Fontes = c17, .Valor = LacreSif},
    {.Linha = Linha(31), .Coluna = 61, .Fontes = c17, .Valor = Vias},
    {.Linha = Linha(34), .Coluna = 78, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = Linha(34), .Coluna = 88, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = Linha(34), .Coluna = 128, .Fontes = n10, .Valor = AnoEmissao2},
};

constexpr int kLinhasObservacao = 8;

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

// The memo gets its filler only now, so the closing line saw it as the user left it; the user's
// own text is back in it when the call ends, however it ends, or the next print of any layout
// would take the filler as its observation.
void observacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    TMemo& memo = E.Memo();
    DevolveMemoAoTerminar(E, TDevolucaoMemo::Exata);
    memo.SetText(Trim(memo.Text()) + ReplicaTexto(" X", 584));
    ImprimeLinhasMemo(E, L,
                      {.MaximoLinhas = kLinhasObservacao,
                       .ColunaRotulo = 9,
                       .FonteRotulo = n10,
                       .ColunaTexto = 9,
                       .FonteTexto = n10,
                       .Formata = LinhaJustificada<74>});
}

const TLayoutLista kVimaruNorte{
    .F = 11,
    .N = 12,
    .Item = kItem,
    .ImprimeDados = dados,
    .Fechamento = {.Asteriscos = 74, .Coluna = 9},
    .Observacao = observacao,
};

}  // namespace

void ImpressaoGuiaTransitoVimaruNorte(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint2);
    ImprimeLista(E, kVimaruNorte);
}
