// The Lunavik transit guide on RDprint2: ten product lines from row 15, the block on rows 25 to 35
// of every page, the observation (the memo with the first order's certificate observation) in the
// memo's display lines under "OBS:", each widened to 72 characters; the memo gets its own text
// back when the call ends.
#include "printing/list/U_Impressao_Guia_Transito_Lunavik.h"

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

constexpr auto kItem = ItemProduto({.Descricao = 6, .Peso = 70, .Quantidade = 90, .Natureza = 110});

constexpr TCampoBloco kDados[] = {
    {.Linha = Linha(25), .Coluna = 22, .Fontes = c17, .Valor = NotasLista},
    {.Linha = Linha(25), .Coluna = 52, .Fontes = c17, .Valor = Serie},
    {.Linha = Linha(25), .Coluna = 70, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(25), .Coluna = 90, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 9},
    {.Linha = Linha(25), .Coluna = 110, .Fontes = c17, .Valor = TemperaturaLunavik},
    {.Linha = Linha(27), .Coluna = 90, .Fontes = c17, .Valor = RemetenteSifLunavik},
    {.Linha = Linha(28), .Coluna = 25, .Fontes = c17, .Valor = MarcaLunavik},
    {.Linha = Linha(28), .Coluna = 90, .Fontes = c17, .Valor = ConsignatarioLista},
    {.Linha = Linha(29), .Coluna = 35, .Fontes = c17, .Valor = OrigemLunavik},
    {.Linha = Linha(29), .Coluna = 90, .Fontes = c17, .Valor = EmbarcadorSifLunavik},
    {.Linha = Linha(30), .Coluna = 50, .Fontes = c17, .Valor = PlacaVeiculo},
    {.Linha = Linha(30), .Coluna = 90, .Fontes = c17, .Valor = DestinoLista},
    {.Linha = Linha(31), .Coluna = 35, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = Linha(31), .Coluna = 90, .Fontes = c17, .Valor = LacreSif},
    {.Linha = Linha(35), .Coluna = 54, .Fontes = n10, .Valor = PontoEmbarqueLunavik},
    {.Linha = Linha(35), .Coluna = 91, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = Linha(35), .Coluna = 103, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = Linha(35), .Coluna = 132, .Fontes = n10, .Valor = AnoEmissao2},
};

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

// The first order's certificate observation joins the memo while the guide prints.
void primeiraLinha(TEstadoImpressao& E, const TLayoutLista&)
{
    PrimeiraLinhaGuiaLunavik(E, TDevolucaoMemo::Exata);
}

void observacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    ImprimeLinhasMemo(E, L, {.ColunaRotulo = 6, .ColunaTexto = 12, .Formata = LinhaJustificada<72>});
}

const TLayoutLista kLunavik{
    .F = 15,
    .N = 10,
    .Item = kItem,
    .ImprimeDados = dados,
    .Fechamento = {.Asteriscos = 74, .Coluna = 6},
    .Preparacao = PaginaLunavik,
    .PrimeiraLinha = primeiraLinha,
    .Observacao = observacao,
};

}  // namespace

void ImpressaoGuiaTransitoLunavik(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint2);
    ImprimeLista(E, kLunavik);
}
