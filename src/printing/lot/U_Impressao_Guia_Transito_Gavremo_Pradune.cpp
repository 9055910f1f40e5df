// The Gavremo_Pradune transit guide: a compact page of twelve item rows from row 17 with its data
// block on rows 29 to 47, the vehicle's plate alone, today's date unless one is typed.
#include "printing/lot/U_Impressao_Guia_Transito_Gavremo_Pradune.h"

#include "printing/common/U_LayoutLote.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

// The same item columns as the Gavremo_Pradune certificate: 8, 85, 106 and 130.
constexpr auto kItem = ItemLote({8}, {85}, {106}, {130});

// The block is the certificate's with the right-hand column one further, at 107, and the plate
// given a two-valued column; place and date come from LocalDataGuiaGavremo on row 47 with 117
// instead of four separate fields. The items end on row 28 (17 plus 12, less one), so the totals
// on row 29 follow them directly.
constexpr auto kDados =
    JuntaCampos(JuntaCampos(NotasTotaisLote({29}, {30}, {60}, {85}, {106}, {132}),
                            {
                                {.Linha = {33}, .Coluna = {37}, .Valor = PontoEmbarque},
                                {.Linha = {33}, .Coluna = {107}, .Valor = Remetente},
                                {.Linha = {35}, .Coluna = {37}, .Valor = Marca},
                                {.Linha = {35}, .Coluna = {107}, .Valor = Consignatario},
                                {.Linha = {37}, .Coluna = {40}, .Valor = EstabelecimentoOrigemSif},
                                {.Linha = {37}, .Coluna = {107}, .Valor = Embarcador},
                                {.Linha = {39}, .Coluna = {34, 37}, .Valor = TransportePlacaVeiculo},
                                {.Linha = {39}, .Coluna = {107}, .Valor = Destino},
                                {.Linha = {41}, .Coluna = {49}, .Valor = HoraLacre, .Condicao = ComHoraLacre},
                                {.Linha = {41}, .Coluna = {107}, .Valor = NumeroLacre},
                                {.Linha = {43}, .Coluna = {85}, .Valor = Vias, .Condicao = ComVias},
                            }),
                LocalDataGuiaGavremo({47}, 117));

// Marked as a guide and given no stamp tag, unlike the certificate built on the same FolhaUnica
// page.
const TLayoutLote kGavremoPradune = FolhaUnica({.F = 17, .K = 12}, {
                                                                       .Guia = true,
                                                                       .Item = kItem,
                                                                       .Dados = kDados,
                                                                       .DataEmissao = TDataEmissaoLote::Hoje,
                                                                   });

}  // namespace

// Runs the lot print with this file's own kGavremoPradune, which is separate from the
// certificate's layout of the same name.
void ImpressaoGuiaTransitoGavremoPradune(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmLote(rotina, kGavremoPradune);
}
