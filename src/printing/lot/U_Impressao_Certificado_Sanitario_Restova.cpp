// The Restova sanitary certificate: it sets its page (57 lines of 155 columns, 8 lines and 20
// characters an inch) and leaves it so; sixteen item rows from row 20 on the edible form, eleven
// from row 24 on the other; its own sender, the origin without the typed SIF, the vehicle's plate
// alone, and on the edible form today's date in the blocks of a page break unless the company
// prints its certificate data.
#include "printing/lot/U_Impressao_Certificado_Sanitario_Restova.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_LayoutLote.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "rtl/SysUtils.h"

namespace {

constexpr TCampoLote kDados[] = {
    {.Linha = {37, 36}, .Coluna = {30, 30}, .Valor = NotasBloco},
    {.Linha = {37, 36}, .Coluna = {60, 60}, .Valor = Serie},
    {.Linha = {37, 36}, .Coluna = {80, 78}, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = {37, 36}, .Coluna = {103, 100}, .Valor = QuantidadePagina, .Alinha = 10},
    {.Linha = {37, 39}, .Coluna = {122, 120}, .Valor = Temperatura, .Condicao = ComTemperatura},
    {.Linha = {40, 39}, .Coluna = {37, 37}, .Valor = PontoEmbarque},
    {.Linha = {40, 39}, .Coluna = {106, 106}, .Valor = Remetente},
    {.Linha = {41, 41}, .Coluna = {37, 37}, .Valor = Marca},
    {.Linha = {41, 41}, .Coluna = {110, 106}, .Valor = Consignatario},
    {.Linha = {43, 43}, .Coluna = {49, 49}, .Valor = EstabelecimentoOrigemSifRelatorio},
    {.Linha = {43, 43}, .Coluna = {110, 106}, .Valor = Embarcador},
    {.Linha = {44, 45}, .Coluna = {36, 36}, .Valor = TransportePlacaVeiculo},
    {.Linha = {44, 45}, .Coluna = {106, 106}, .Valor = Destino},
    {.Linha = {44, 45}, .Coluna = {49, 49}, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = {45, 47}, .Coluna = {106, 110}, .Valor = NumeroLacre},
    {.Linha = {47, 50}, .Coluna = {88, 88}, .Valor = Vias, .Condicao = ComVias},
    {.Linha = {53, 53}, .Coluna = {64, 52}, .Valor = CidadeEmpresa, .Alinha = 30},
    {.Linha = {53, 53}, .Coluna = {101, 86}, .Valor = DiaEmissao},
    {.Linha = {53, 53}, .Coluna = {115, 105}, .Valor = MesEmissao},
    {.Linha = {53, 53}, .Coluna = {150, 140}, .Valor = AnoEmissao4},
};

void PaginaRestova(TEstadoImpressao& E)
{
    TRDprint& impressora = *E.Form().RDprint1;
    impressora.SetTamanhoQteLinhas(57);
    impressora.SetTamanhoQteColunas(155);
    impressora.SetTamanhoQteLPP(Oito);
    impressora.SetFonteTamanhoPadrao(S20cpp);
}

TDateTime DataDaQuebra(const TEstadoImpressao& E, TDateTime Emissao)
{
    const bool quebra = E.Cursor.Ocasiao != TOcasiao::Final;
    return E.Comestivel == 1 && quebra && SemDadosCertificado(E) ? Date() : Emissao;
}

const TLayoutLote kRestova{
    .TagCarimbo = "/*PRG# 8165*/",
    .FolhaComestivel = {.F = 20, .K = 16},
    .FolhaNaoComestivel = {.F = 24, .K = 11},
    .Item = kItemGavremo,
    .Dados = kDados,
    .MemoSemAparar = true,
    .RemetenteFixo = "FRIGORIFICO RESTOVA LTDA",
    .AposVerificacao = PaginaRestova,
    .DataBloco = DataDaQuebra,
};

}  // namespace

void ImpressaoCertificadoSanitarioRestova(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmLote(rotina, kRestova);
}
