// The GavremoValdrek transit guide: eighteen item rows from row 16 and one data block for both
// sub-layouts (the last edible block's year two columns left when the company prints its
// certificate data), its statements tagged.
#include "printing/lot/U_ImpressaoGuiaTransitoGavremoValdrek.h"

#include "printing/common/U_LayoutLote.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr const char* kTag = "/*PRG# 8273*/";

// The block the closing walk prints before the observation goes on overleaf keeps the place and
// date on row 50, as every other block does.
constexpr auto kDados = JuntaCampos(
    GeometriaComestivel(kBlocoGavremo),
    {
        {.Linha = {50}, .Coluna = {64}, .Valor = CidadeEmpresa, .Alinha = 30},
        {.Linha = {50}, .Coluna = {101}, .Valor = DiaEmissao},
        {.Linha = {50}, .Coluna = {115}, .Valor = MesEmissao},
        {.Linha = {50}, .Coluna = {150}, .Valor = AnoEmissao4, .Ocasioes = kQuebras},
        {.Linha = {50}, .Coluna = {150}, .Valor = AnoEmissao4, .Condicao = SemDadosCertificado, .Ocasioes = kFinal},
        {.Linha = {50},
         .Coluna = {148, 150},
         .Valor = AnoEmissao4,
         .Condicao = ComDadosCertificado,
         .Ocasioes = kFinal},
    });

const TLayoutLote kGavremoValdrek = NaFolhaComestivelGavremo({
    .Guia = true,
    .TagComestivel = kTag,
    .TagCarimbo = kTag,
    .TagCarimboUpdate = kTag,
    .Dados = kDados,
    .DataEmissao = TDataEmissaoLote::Hoje,
});

}  // namespace

void ImpressaoGuiaTransitoGavremoValdrek(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmLote(rotina, kGavremoValdrek);
}
