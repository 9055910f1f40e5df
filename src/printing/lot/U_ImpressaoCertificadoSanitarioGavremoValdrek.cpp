// The GavremoValdrek sanitary certificate: both sub-layouts on the Gavremo edible geometry
// (eighteen item rows from row 16), today's date unless one is typed, the stamping tagged twice.
#include "printing/lot/U_ImpressaoCertificadoSanitarioGavremoValdrek.h"

#include "printing/common/U_LayoutLote.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr auto kItem = ItemLote({8}, {80}, {103}, {122});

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
    {.Linha = {50}, .Coluna = {150}, .Valor = AnoEmissao4},
};

const TLayoutLote kGavremoValdrek{
    .TagCarimbo = "/*PRG# 8274*/",
    .TagCarimboUpdate = "/*PRG# 8274*/",
    .FolhaComestivel = {.F = 16, .K = 18},
    .FolhaNaoComestivel = {.F = 16, .K = 18},
    .Item = kItem,
    .Dados = kDados,
    .DataEmissao = TDataEmissaoLote::Hoje,
};

}  // namespace

void ImpressaoCertificadoSanitarioGavremoValdrek(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmLote(rotina, kGavremoValdrek);
}
