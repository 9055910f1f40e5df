// The Fonsaro transit guide: it sets its page (49 lines of 136 columns, 8 lines and 17 characters
// an inch) before anything else and leaves it so; fourteen item rows from row 17 in both
// sub-layouts, every column 7 to the left of its constant, observation and filler lines of 131.
// The page is as long as the place-and-date line on row 49, the form's last printed row.
#include "printing/lot/U_Impressao_Guia_Transito_Fonsaro.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_LayoutLote.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr auto kItem = ItemLote({8}, {75}, {93}, {115});

constexpr auto kDados = JuntaCampos(NotasTotaisLote({33}, {25}, {48}, {75}, {93}, {122}),
                                    {
                                        {.Linha = {36}, .Coluna = {29}, .Valor = PontoEmbarque},
                                        {.Linha = {36}, .Coluna = {90}, .Valor = Remetente},
                                        {.Linha = {38}, .Coluna = {29}, .Valor = Marca},
                                        {.Linha = {38}, .Coluna = {90}, .Valor = Consignatario},
                                        {.Linha = {40}, .Coluna = {39}, .Valor = EstabelecimentoOrigemSif},
                                        {.Linha = {40}, .Coluna = {90}, .Valor = Embarcador},
                                        {.Linha = {42}, .Coluna = {32}, .Valor = TransportePlacas},
                                        {.Linha = {42}, .Coluna = {90}, .Valor = Destino},
                                        {.Linha = {44}, .Coluna = {49}, .Valor = HoraLacre, .Condicao = ComHoraLacre},
                                        {.Linha = {44}, .Coluna = {90}, .Valor = NumeroLacre},
                                        {.Linha = {46}, .Coluna = {88}, .Valor = Vias, .Condicao = ComVias},
                                        {.Linha = {49}, .Coluna = {40}, .Valor = CidadeEmpresa, .Alinha = 30},
                                        {.Linha = {49}, .Coluna = {80}, .Valor = DiaEmissao},
                                        {.Linha = {49}, .Coluna = {90}, .Valor = MesEmissao},
                                        {.Linha = {49}, .Coluna = {130}, .Valor = AnoEmissao4},
                                    });

// Before the edible check, so the page stays set also when the print stops there.
void PaginaFonsaro(TEstadoImpressao& E)
{
    TRDprint& impressora = *E.Form().RDprint1;
    impressora.SetTamanhoQteLPP(Oito);
    // 48 lines would leave the place and date below the page's edge.
    impressora.SetTamanhoQteLinhas(49);
    impressora.SetTamanhoQteColunas(136);
    impressora.SetFonteTamanhoPadrao(S17cpp);
}

const TLayoutLote kFonsaro{
    .Guia = true,
    .FolhaComestivel = {.F = 17, .K = 14},
    .FolhaNaoComestivel = {.F = 17, .K = 14},
    .B = -7,
    .LarguraObservacao = 131,
    .Item = kItem,
    .Dados = kDados,
    .Preparacao = PaginaFonsaro,
};

}  // namespace

void ImpressaoGuiaTransitoFonsaro(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmLote(rotina, kFonsaro);
}
