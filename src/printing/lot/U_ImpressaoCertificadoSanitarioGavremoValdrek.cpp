// The GavremoValdrek sanitary certificate: both sub-layouts on the Gavremo edible geometry
// (eighteen item rows from row 16), today's date unless one is typed, the stamping tagged twice.
#include "printing/lot/U_ImpressaoCertificadoSanitarioGavremoValdrek.h"

#include "printing/common/U_LayoutLote.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr auto kDados = JuntaCampos(GeometriaComestivel(kBlocoGavremo),
                                    {
                                        {.Linha = {50}, .Coluna = {64}, .Valor = CidadeEmpresa, .Alinha = 30},
                                        {.Linha = {50}, .Coluna = {101}, .Valor = DiaEmissao},
                                        {.Linha = {50}, .Coluna = {115}, .Valor = MesEmissao},
                                        {.Linha = {50}, .Coluna = {150}, .Valor = AnoEmissao4},
                                    });

const TLayoutLote kGavremoValdrek = NaFolhaComestivelGavremo({
    .TagCarimbo = "/*PRG# 8274*/",
    .TagCarimboUpdate = "/*PRG# 8274*/",
    .Dados = kDados,
    .DataEmissao = TDataEmissaoLote::Hoje,
});

}  // namespace

void ImpressaoCertificadoSanitarioGavremoValdrek(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmLote(rotina, kGavremoValdrek);
}
