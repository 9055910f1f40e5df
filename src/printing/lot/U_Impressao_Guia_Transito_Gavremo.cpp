// The Gavremo transit guide: eighteen item rows from row 17 on the edible form, seventeen on the
// other; the lots of the first row's order and product stamped once before the first line; today's
// date unless one is typed; the last edible block's year two columns left when the company prints
// its certificate data.
#include "printing/lot/U_Impressao_Guia_Transito_Gavremo.h"

#include "printing/common/U_LayoutLote.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr auto kItem = ItemLote({8}, {80}, {103}, {122});

constexpr auto kDados =
    JuntaCampos(JuntaCampos(NotasTotaisLote({36, 35}, {30}, {60}, {80}, {103}, {122}),
                            {
                                {.Linha = {38, 37}, .Coluna = {37}, .Valor = PontoEmbarque},
                                {.Linha = {38, 37}, .Coluna = {107}, .Valor = Remetente},
                                {.Linha = {40, 39}, .Coluna = {37}, .Valor = Marca},
                                {.Linha = {40, 39}, .Coluna = {107}, .Valor = Consignatario},
                                {.Linha = {42, 42}, .Coluna = {49}, .Valor = EstabelecimentoOrigemSif},
                                {.Linha = {42, 42}, .Coluna = {107}, .Valor = Embarcador},
                                {.Linha = {44, 44}, .Coluna = {37, 36}, .Valor = TransportePlacas},
                                {.Linha = {44, 44}, .Coluna = {107}, .Valor = Destino},
                                {.Linha = {47, 46}, .Coluna = {49}, .Valor = HoraLacre, .Condicao = ComHoraLacre},
                                {.Linha = {47, 46}, .Coluna = {107}, .Valor = NumeroLacre},
                                {.Linha = {49, 48}, .Coluna = {104}, .Valor = Vias, .Condicao = ComVias},
                            }),
                LocalDataGuiaGavremo({51, 50}, 115));

const TLayoutLote kGavremo{
    .Guia = true,
    .FolhaComestivel = {.F = 17, .K = 18},
    .FolhaNaoComestivel = {.F = 17, .K = 17},
    .Item = kItem,
    .Dados = kDados,
    .DataEmissao = TDataEmissaoLote::Hoje,
};

}  // namespace

void ImpressaoGuiaTransitoGavremo(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmLote(rotina, kGavremo);
}
