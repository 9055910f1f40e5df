// The Obrelin sanitary certificate: the Gavremo design four columns to the right, sixteen item
// rows (fourteen off the edible form) from row 18, the date of the moment unless the company
// prints its certificate data, and the non-edible shipper of two companies fixed by name.
#include "printing/lot/U_Impressao_Certificado_Sanitario_Obrelin.h"

#include "db/Query.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_LayoutLote.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "rtl/SysUtils.h"

namespace {

constexpr auto kDados =
    JuntaCampos(kBlocoGavremo, {
                                   {.Linha = {49, 49}, .Coluna = {53, 62}, .Valor = CidadeEmpresa, .Alinha = 30},
                                   {.Linha = {49, 49}, .Coluna = {92, 101}, .Valor = DiaEmissao},
                                   {.Linha = {49, 49}, .Coluna = {108, 115}, .Valor = MesEmissao},
                                   {.Linha = {49, 49}, .Coluna = {142, 150}, .Valor = AnoEmissao4},
                               });

// Off the edible form two companies print their own name as the shipper.
void EmbarcadorDaEmpresa(TEstadoImpressao& E)
{
    if (E.Comestivel == 1) {
        return;
    }
    const double empresa = E.Numero("CODIGO_EMPRESA");
    if (empresa == 2) {
        E.Embarcador = "FRIGORIFICO MERIVALD S/A";
    } else if (empresa == 6) {
        E.Embarcador = "IND. COM. ALIM. TORVESTA LTDA";
    }
}

TDateTime DataDoMomento(const TEstadoImpressao& E, TDateTime Emissao)
{
    return ComDadosCertificado(E) ? Emissao : Date();
}

const TLayoutLote kObrelin{
    .TagCarimbo = "/*PRG# 8159*/",
    .FolhaComestivel = {.F = 18, .K = 16},
    .FolhaNaoComestivel = {.F = 18, .K = 14},
    .B = 4,
    .Item = kItemGavremo,
    .Dados = kDados,
    .MemoSemAparar = true,
    .ValoresIniciais = EmbarcadorDaEmpresa,
    .DataBloco = DataDoMomento,
};

}  // namespace

void ImpressaoCertificadoSanitarioObrelin(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmLote(rotina, kObrelin);
}
