// The Lunavik_Norvo transit guide on RDprint2: fourteen product lines from row 15, the block on
// rows 30 to 40 of every page, the observation (the memo with the first order's certificate
// observation) in the memo's display lines under "OBS:", each widened to 72 characters; the memo
// holds its own text trimmed when the call ends.
#include "printing/list/U_Impressao_Guia_Transito_Lunavik_Norvo.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_LayoutLista.h"
#include "printing/common/U_ObservacaoMemo.h"
#include "printing/list/U_RegrasLunavik.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "printing/common/U_ValoresLista.h"

namespace {

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

constexpr auto kItem = ItemProduto({.Descricao = 4, .Peso = 66, .Quantidade = 85, .Natureza = 108});

// The block that ends a page before an observation line prints the invoices and the series a few
// columns inwards.
bool antesDeLinhaDoMemo(const TEstadoImpressao& E)
{
    return E.Etapa == TEtapaLista::Observacao && E.Cursor.Ocasiao == TOcasiao::Quebra;
}

bool foraDoMemo(const TEstadoImpressao& E)
{
    return !antesDeLinhaDoMemo(E);
}

constexpr TCampoBloco kDados[] = {
    {.Linha = Linha(30), .Coluna = 23, .Fontes = c17, .Valor = NotasLista, .Condicao = foraDoMemo},
    {.Linha = Linha(30), .Coluna = 27, .Fontes = c17, .Valor = NotasLista, .Condicao = antesDeLinhaDoMemo},
    {.Linha = Linha(30), .Coluna = 53, .Fontes = c17, .Valor = Serie, .Condicao = foraDoMemo},
    {.Linha = Linha(30), .Coluna = 50, .Fontes = c17, .Valor = Serie, .Condicao = antesDeLinhaDoMemo},
    {.Linha = Linha(30), .Coluna = 108, .Fontes = c17, .Valor = TemperaturaLunavik},
    {.Linha = Linha(30), .Coluna = 66, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(30), .Coluna = 85, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 10},
    {.Linha = Linha(32), .Coluna = 88, .Fontes = c17, .Valor = RemetenteSifLunavik},
    {.Linha = Linha(33), .Coluna = 88, .Fontes = c17, .Valor = ConsignatarioLista},
    {.Linha = Linha(34), .Coluna = 90, .Fontes = c17, .Valor = EmbarcadorSifLunavik},
    {.Linha = Linha(35), .Coluna = 50, .Fontes = c17, .Valor = PlacaVeiculo},
    {.Linha = Linha(35), .Coluna = 88, .Fontes = c17, .Valor = DestinoLista},
    {.Linha = Linha(36), .Coluna = 35, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = Linha(36), .Coluna = 88, .Fontes = c17, .Valor = LacreSif},
    {.Linha = Linha(40), .Coluna = 75, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = Linha(40), .Coluna = 98, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = Linha(40), .Coluna = 125, .Fontes = n10, .Valor = AnoEmissao4},
};

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

// The first order's certificate observation joins the memo while the guide prints.
void primeiraLinha(TEstadoImpressao& E, const TLayoutLista&)
{
    PrimeiraLinhaGuiaLunavik(E, TDevolucaoMemo::Aparada);
}

void observacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    ImprimeLinhasMemo(
        E, L,
        {.ColunaRotulo = 4, .FonteRotulo = n10, .ColunaTexto = 10, .FonteTexto = n10, .Formata = LinhaJustificada<72>});
}

const TLayoutLista kLunavikNorvo{
    .F = 15,
    .N = 14,
    .Item = kItem,
    .ImprimeDados = dados,
    .Fechamento = {.Asteriscos = 74, .Coluna = 4},
    .Preparacao = PaginaLunavik,
    .PrimeiraLinha = primeiraLinha,
    .Observacao = observacao,
};

}  // namespace

void ImpressaoGuiaTransitoLunavikNorvo(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint2);
    ImprimeLista(E, kLunavikNorvo);
}
