// The Gavremo_Pradune sanitary certificate: a compact page of twelve item rows from row 17 in both
// sub-layouts, the vehicle's plate alone, today's date unless one is typed.
#include "printing/lot/U_Impressao_Certificado_Sanitario_Gavremo_Pradune.h"

#include "printing/common/U_LayoutLote.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

// Item columns 8, 85, 106 and 130; 85 and 106 are also given to NotasTotaisLote below.
constexpr auto kItem = ItemLote({8}, {85}, {106}, {130});

// Twelve items from row 17 end on row 28, so the totals follow on row 29 and the rest of the block
// steps by two down to row 43, with place and date on row 47. Every right-hand field sits at
// column 106. The seal time and the copies print only when ComHoraLacre and ComVias hold;
// otherwise their place stays blank.
constexpr auto kDados = JuntaCampos(NotasTotaisLote({29}, {30}, {60}, {85}, {106}, {132}),
                                    {
                                        {.Linha = {33}, .Coluna = {37}, .Valor = PontoEmbarque},
                                        {.Linha = {33}, .Coluna = {106}, .Valor = Remetente},
                                        {.Linha = {35}, .Coluna = {37}, .Valor = Marca},
                                        {.Linha = {35}, .Coluna = {106}, .Valor = Consignatario},
                                        {.Linha = {37}, .Coluna = {40}, .Valor = EstabelecimentoOrigemSif},
                                        {.Linha = {37}, .Coluna = {106}, .Valor = Embarcador},
                                        {.Linha = {39}, .Coluna = {34}, .Valor = TransportePlacaVeiculo},
                                        {.Linha = {39}, .Coluna = {106}, .Valor = Destino},
                                        {.Linha = {41}, .Coluna = {49}, .Valor = HoraLacre, .Condicao = ComHoraLacre},
                                        {.Linha = {41}, .Coluna = {106}, .Valor = NumeroLacre},
                                        {.Linha = {43}, .Coluna = {85}, .Valor = Vias, .Condicao = ComVias},
                                        {.Linha = {47}, .Coluna = {64, 62}, .Valor = CidadeEmpresa, .Alinha = 30},
                                        {.Linha = {47}, .Coluna = {101}, .Valor = DiaEmissao},
                                        {.Linha = {47}, .Coluna = {117}, .Valor = MesEmissao},
                                        {.Linha = {47}, .Coluna = {150}, .Valor = AnoEmissao4},
                                    });

// FolhaUnica takes a single F and K, here F = 17 and K = 12, with the same stamp tag text as the
// other Gavremo certificates.
const TLayoutLote kGavremoPradune = FolhaUnica({.F = 17, .K = 12}, {
                                                                       .TagCarimbo = "/*PRG# 6111*/",
                                                                       .Item = kItem,
                                                                       .Dados = kDados,
                                                                       .DataEmissao = TDataEmissaoLote::Hoje,
                                                                   });

}  // namespace

// Runs the lot print on the given form with kGavremoPradune.
void ImpressaoCertificadoSanitarioGavremoPradune(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmLote(rotina, kGavremoPradune);
}
