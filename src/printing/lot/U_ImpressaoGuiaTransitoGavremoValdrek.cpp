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
constexpr auto kDados = JuntaCampos(GeometriaComestivel(kBlocoGavremo), LocalDataGuiaGavremo({50}, 115));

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
