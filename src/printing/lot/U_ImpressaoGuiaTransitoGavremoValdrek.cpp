// The GavremoValdrek transit guide: eighteen item rows from row 16 and one data block for both
// sub-layouts (the last edible block's year two columns left when the company prints its
// certificate data), its statements tagged.
#include "printing/lot/U_ImpressaoGuiaTransitoGavremoValdrek.h"

#include "printing/common/U_LayoutLote.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr const char* kTag = "/*PRG# 8273*/";

constexpr auto kItem = ItemLote({8}, {80}, {103}, {122});

// The block the closing walk prints before the observation goes on overleaf keeps the place and
// date on row 50, as every other block does.
constexpr TCampoLote kDados[] = {
    {.Linha = {35}, .Coluna = {30}, .Valor = NotasBloco},
    {.Linha = {35}, .Coluna = {60}, .Valor = Serie},
    {.Linha = {35}, .Coluna = {80}, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = {35}, .Coluna = {103}, .Valor = QuantidadePagina, .Alinha = 10},
    {.Linha = {35}, .Coluna = {122}, .Valor = Temperatura, .Condicao = ComTemperatura},
    {.Linha = {37}, .Coluna = {37}, .Valor = PontoEmbarque},
    {.Linha = {37}, .Coluna = {106}, .Valor = Remetente},
    {.Linha = {39}, .Coluna = {37}, .Valor = Marca},
    {.Linha = {39}, .Coluna = {106}, .Valor = Consignatario},
    {.Linha = {41}, .Coluna = {49}, .Valor = EstabelecimentoOrigemSif},
    {.Linha = {41}, .Coluna = {106}, .Valor = Embarcador},
    {.Linha = {43}, .Coluna = {36}, .Valor = TransportePlacas},
    {.Linha = {43}, .Coluna = {106}, .Valor = Destino},
    {.Linha = {45}, .Coluna = {49}, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = {45}, .Coluna = {106}, .Valor = NumeroLacre},
    {.Linha = {47}, .Coluna = {99}, .Valor = Vias, .Condicao = ComVias},
    {.Linha = {50}, .Coluna = {64}, .Valor = CidadeEmpresa, .Alinha = 30},
    {.Linha = {50}, .Coluna = {101}, .Valor = DiaEmissao},
    {.Linha = {50}, .Coluna = {115}, .Valor = MesEmissao},
    {.Linha = {50}, .Coluna = {150}, .Valor = AnoEmissao4, .Ocasioes = kQuebras},
    {.Linha = {50}, .Coluna = {150}, .Valor = AnoEmissao4, .Condicao = SemDadosCertificado, .Ocasioes = kFinal},
    {.Linha = {50}, .Coluna = {148, 150}, .Valor = AnoEmissao4, .Condicao = ComDadosCertificado, .Ocasioes = kFinal},
};

const TLayoutLote kGavremoValdrek{
    .Guia = true,
    .TagComestivel = kTag,
    .TagCarimbo = kTag,
    .TagCarimboUpdate = kTag,
    .FolhaComestivel = {.F = 16, .K = 18},
    .FolhaNaoComestivel = {.F = 16, .K = 18},
    .Item = kItem,
    .Dados = kDados,
    .DataEmissao = TDataEmissaoLote::Hoje,
};

}  // namespace

void ImpressaoGuiaTransitoGavremoValdrek(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmLote(rotina, kGavremoValdrek);
}
