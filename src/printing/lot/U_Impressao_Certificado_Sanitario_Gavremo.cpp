// The Gavremo sanitary certificate: eighteen item rows from row 16 on the edible form, fourteen
// from row 19 on the other, the data block below them.
#include "printing/lot/U_Impressao_Certificado_Sanitario_Gavremo.h"

#include "printing/common/U_LayoutLote.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr auto kItem = ItemLote({8, 8}, {80, 78}, {103, 100}, {122, 119});

constexpr TCampoLote kDados[] = {
    {.Linha = {35, 34}, .Coluna = {30, 30}, .Valor = NotasBloco},
    {.Linha = {35, 34}, .Coluna = {60, 60}, .Valor = Serie},
    {.Linha = {35, 34}, .Coluna = {80, 78}, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = {35, 34}, .Coluna = {103, 100}, .Valor = QuantidadePagina, .Alinha = 10},
    {.Linha = {35, 34}, .Coluna = {122, 120}, .Valor = Temperatura, .Condicao = ComTemperatura},
    {.Linha = {37, 36}, .Coluna = {37, 37}, .Valor = PontoEmbarque},
    {.Linha = {37, 36}, .Coluna = {106, 106}, .Valor = Remetente},
    {.Linha = {39, 38}, .Coluna = {37, 37}, .Valor = Marca},
    {.Linha = {39, 38}, .Coluna = {106, 106}, .Valor = Consignatario},
    {.Linha = {41, 40}, .Coluna = {49, 49}, .Valor = EstabelecimentoOrigemSif},
    {.Linha = {41, 40}, .Coluna = {106, 106}, .Valor = Embarcador},
    {.Linha = {43, 42}, .Coluna = {36, 36}, .Valor = TransportePlacas},
    {.Linha = {43, 42}, .Coluna = {106, 106}, .Valor = Destino},
    {.Linha = {45, 45}, .Coluna = {49, 49}, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = {45, 45}, .Coluna = {106, 106}, .Valor = NumeroLacre},
    {.Linha = {47, 47}, .Coluna = {99, 95}, .Valor = Vias, .Condicao = ComVias},
    {.Linha = {50, 49}, .Coluna = {64, 62}, .Valor = CidadeEmpresa, .Alinha = 30},
    {.Linha = {50, 49}, .Coluna = {101, 101}, .Valor = DiaEmissao},
    {.Linha = {50, 49}, .Coluna = {115, 115}, .Valor = MesEmissao},
    {.Linha = {50, 49}, .Coluna = {150, 150}, .Valor = AnoEmissao4},
};

const TLayoutLote kGavremo{
    .TagCarimbo = "/*PRG# 6111*/",
    .FolhaComestivel = {.F = 16, .K = 18},
    .FolhaNaoComestivel = {.F = 19, .K = 14},
    .Item = kItem,
    .Dados = kDados,
};

}  // namespace

void ImpressaoCertificadoSanitarioGavremo(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmLote(rotina, kGavremo);
}
