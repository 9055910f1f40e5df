// The Zentaro sanitary certificate: ten product lines from row 15 on the edible form, twelve from
// row 12 on the other, the block below the frame, the observation in lines of 132 filled with "*".
#include "printing/framed/U_ImpressaoCertificadoSanitarioZentaro.h"

#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_LayoutEmQuadro.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

// n10 is used only for the day, month and year on R(10); the city on that same row stays in c17.
constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

// Items are placed through a field table rather than ItemProduto, so weight, quantity and nature
// can carry ComDesvio. Their columns 77, 97 and 114 equal the block's first-row totals and
// temperature, which carry the same flag, so any shift applies to both alike.
constexpr TCampoBloco kItem[] = {
    {.Linha = R(), .Coluna = 5, .Fontes = c17, .Valor = Descricao},
    {.Linha = R(), .Coluna = 77, .Fontes = c17, .Valor = PesoItem, .Alinha = 15, .ComDesvio = true},
    {.Linha = R(), .Coluna = 97, .Fontes = c17, .Valor = QuantidadeItem, .Alinha = 9, .ComDesvio = true},
    {.Linha = R(), .Coluna = 114, .Fontes = c17, .Valor = NaturezaVolume, .ComDesvio = true},
};

// The table is not in row order (R(6) comes before R(2)); each field's place comes from its Linha.
// The issue date appears twice under opposite conditions: at 95, 108 and 131 on the edible form
// and at 76, 104 and 122 otherwise, so only one set prints. Sender, consignee, shipper,
// destination and seal number have no condition and print on both forms.
constexpr TCampoBloco kDados[] = {
    {.Linha = R(), .Coluna = 23, .Fontes = c17, .Valor = NotasBloco},
    {.Linha = R(), .Coluna = 56, .Fontes = c17, .Valor = Serie},
    {.Linha = R(), .Coluna = 77, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15, .ComDesvio = true},
    {.Linha = R(), .Coluna = 97, .Fontes = c17, .Valor = QuantidadePaginaTresDecimais, .Alinha = 9, .ComDesvio = true},
    {.Linha = R(), .Coluna = 114, .Fontes = c17, .Valor = Temperatura, .ComDesvio = true},
    {.Linha = R(2), .Coluna = 34, .Fontes = c17, .Valor = PontoEmbarque, .Condicao = Comestivel},
    {.Linha = R(3), .Coluna = 34, .Fontes = c17, .Valor = Marca, .Condicao = Comestivel},
    {.Linha = R(4), .Coluna = 34, .Fontes = c17, .Valor = EstabelecimentoOrigem, .Condicao = Comestivel},
    {.Linha = R(5), .Coluna = 34, .Fontes = c17, .Valor = TransporteRodoviario, .Condicao = Comestivel},
    {.Linha = R(6), .Coluna = 34, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = R(6), .Coluna = 90, .Fontes = c17, .Valor = NumeroLacre},
    {.Linha = R(2), .Coluna = 90, .Fontes = c17, .Valor = Remetente},
    {.Linha = R(3), .Coluna = 90, .Fontes = c17, .Valor = Consignatario},
    {.Linha = R(4), .Coluna = 90, .Fontes = c17, .Valor = Embarcador},
    {.Linha = R(5), .Coluna = 90, .Fontes = c17, .Valor = Destino},
    {.Linha = R(8), .Coluna = 72, .Fontes = c17, .Valor = Vias, .Condicao = Comestivel},
    {.Linha = R(10), .Coluna = 63, .Fontes = c17, .Valor = CidadeEmpresaVirgula, .Alinha = 30, .Condicao = Comestivel},
    {.Linha = R(10), .Coluna = 95, .Fontes = n10, .Valor = DiaEmissao, .Condicao = Comestivel},
    {.Linha = R(10), .Coluna = 108, .Fontes = n10, .Valor = MesEmissao, .Condicao = Comestivel},
    {.Linha = R(10), .Coluna = 131, .Fontes = n10, .Valor = AnoEmissao2, .Condicao = Comestivel},
    {.Linha = R(10), .Coluna = 76, .Fontes = n10, .Valor = DiaEmissao, .Condicao = NaoComestivel},
    {.Linha = R(10), .Coluna = 104, .Fontes = n10, .Valor = MesEmissao, .Condicao = NaoComestivel},
    {.Linha = R(10), .Coluna = 122, .Fontes = n10, .Valor = AnoEmissao2, .Condicao = NaoComestivel},
};

// Off the edible form the block starts a row lower, and so does the page-break marker after it.
void ImprimeDadosCertificadoZentaro(TEstadoImpressao& E)
{
    // Comestivel is compared with 1, so any other value, 0 included, takes the non-edible shift.
    if (E.Comestivel != 1) {
        ++E.Cursor.R;
    }
    // The shift comes first so that every R() offset in kDados moves down together.
    ImprimeBloco(E, kDados);
}

// Only the edible frame has a tag and a D of -4. ConsignatarioReferencia, Documento and
// TextoObservacao are not named, so they keep their defaults.
const TLayoutEmQuadro kZentaro{
    .TagComestivel = "/*PRG#8641*/",
    .QuadroComestivel = {.F = 15, .N = 10, .D = -4},
    .QuadroNaoComestivel = {.F = 12, .N = 12, .D = 0},
    .B = -1,
    .Item = kItem,
    .ImprimeDados = ImprimeDadosCertificadoZentaro,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 125},
    .Observacao = {.Prefixo = "OBS: ", .Comprimento = 132, .Preenchimento = "*", .Coluna = 5},
};

}  // namespace

void ImpressaoCertificadoSanitarioZentaro(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmQuadro(rotina, kZentaro);
}
