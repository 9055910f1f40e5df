// The Gavremo sanitary certificate: eighteen item rows from row 16 on the edible form, fourteen
// from row 19 on the other, the data block below them.
#include "printing/lot/U_Impressao_Certificado_Sanitario_Gavremo.h"

#include "printing/common/U_LayoutLote.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr auto kDados =
    JuntaCampos(kBlocoGavremo, {
                                   {.Linha = {50, 49}, .Coluna = {64, 62}, .Valor = CidadeEmpresa, .Alinha = 30},
                                   {.Linha = {50, 49}, .Coluna = {101, 101}, .Valor = DiaEmissao},
                                   {.Linha = {50, 49}, .Coluna = {115, 115}, .Valor = MesEmissao},
                                   {.Linha = {50, 49}, .Coluna = {150, 150}, .Valor = AnoEmissao4},
                               });

const TLayoutLote kGavremo{
    .TagCarimbo = "/*PRG# 6111*/",
    .FolhaComestivel = kFolhaGavremo,
    .FolhaNaoComestivel = {.F = 19, .K = 14},
    .Item = kItemGavremo,
    .Dados = kDados,
};

}  // namespace

void ImpressaoCertificadoSanitarioGavremo(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmLote(rotina, kGavremo);
}
