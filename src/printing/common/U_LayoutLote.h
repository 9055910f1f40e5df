// The lot layouts: a pre-printed form that a whole page takes, in an edible and a non-edible
// sub-layout chosen by the first report row's order. Items and the observation lines share the
// item area of K rows from row F, the rest of it is crossed out, the data block prints at every
// page break and at the end, and the printed lots get the document's kind and number. A layout is
// a TLayoutLote (its numbers, its item row and data block as tables of both sub-layouts, and the
// hooks for what a member does its own way) handed to ImprimeEmLote with the routine's frame.
#pragma once

#include <array>
#include <span>

#include "framework/KavroShared.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_FormatosImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"
#include "rtl/DateTime.h"

class TRotinaImpressao;

// One value of a lot layout's data block or item row, with its row and column in the edible ([0])
// and the non-edible ([1]) sub-layout; 0 in [1] means as in the edible one. An item row's values
// print on the cursor's row and give no row. Columns get the layout's column base.
struct TCampoLote {
    int Linha[2] = {0, 0};
    int Coluna[2] = {0, 0};
    TValorBloco Valor = nullptr;  // nullptr: Texto
    const char* Texto = "";
    int Alinha = 0;                     // > 0: right-aligned by AlinhaDireita in this width
    TCondicaoBloco Condicao = nullptr;  // nullptr: always
    TOcasioes Ocasioes = kSempre;
    TFonte Fontes{comp17};
};

// The item row of a lot layout: DESCRICAO, PESO right-aligned in 15, QUANTIDADE right-aligned in
// 10 and NATUREZA_VOLUME, at these columns of both sub-layouts.
struct TColunasLote {
    int Comestivel = 0;
    int NaoComestivel = 0;  // 0: as the edible one
};
constexpr std::array<TCampoLote, 4> ItemLote(TColunasLote ColunaDescricao, TColunasLote ColunaPeso,
                                             TColunasLote ColunaQuantidade, TColunasLote ColunaNatureza)
{
    const auto campo = [](TColunasLote c, TValorBloco v, int alinha) {
        return TCampoLote{.Coluna = {c.Comestivel, c.NaoComestivel}, .Valor = v, .Alinha = alinha};
    };
    return {campo(ColunaDescricao, Descricao, 0), campo(ColunaPeso, PesoItem, 15),
            campo(ColunaQuantidade, QuantidadeItem, 10), campo(ColunaNatureza, NaturezaVolume, 0)};
}

// The notes and totals line of a lot layout's data block, on row Linha of each sub-layout: NOTAS,
// the series, the page's weight right-aligned in 15 and quantity in 10, and the temperature when the
// print has one.
using TLinhasLote = TColunasLote;
constexpr std::array<TCampoLote, 5> NotasTotaisLote(TLinhasLote Linha, TColunasLote ColunaNotas,
                                                    TColunasLote ColunaSerie, TColunasLote ColunaPeso,
                                                    TColunasLote ColunaQuantidade, TColunasLote ColunaTemperatura)
{
    const auto campo = [Linha](TColunasLote c, TValorBloco v, int alinha, TCondicaoBloco condicao) {
        return TCampoLote{.Linha = {Linha.Comestivel, Linha.NaoComestivel},
                          .Coluna = {c.Comestivel, c.NaoComestivel},
                          .Valor = v,
                          .Alinha = alinha,
                          .Condicao = condicao};
    };
    return {campo(ColunaNotas, NotasBloco, 0, nullptr), campo(ColunaSerie, Serie, 0, nullptr),
            campo(ColunaPeso, PesoPagina, 15, nullptr), campo(ColunaQuantidade, QuantidadePagina, 10, nullptr),
            campo(ColunaTemperatura, Temperatura, 0, ComTemperatura)};
}

// The same entries with the edible sub-layout's rows and columns in both.
template <std::size_t N>
constexpr std::array<TCampoLote, N> GeometriaComestivel(std::array<TCampoLote, N> Campos)
{
    for (TCampoLote& campo : Campos) {
        campo.Linha[1] = 0;
        campo.Coluna[1] = 0;
    }
    return Campos;
}

// F and K of one sub-layout.
struct TFolhaLote {
    int F = 0;
    int K = 0;
};

// Where the issue date comes from when edit_data_emissao holds none.
enum class TDataEmissaoLote { Relatorio, Hoje };

using TGanchoLote = void (*)(TEstadoImpressao&);

struct TLayoutLote {
    // A transit guide: the kind is taken and the lots of the first row's order and product are
    // stamped once, before anything prints. A certificate stamps every row as it prints it.
    bool Guia = false;
    const char* TagComestivel = "";     // the edible check's program tag, after SELECT
    const char* TagCarimbo = "";        // the stamping block's, after the inner SELECT
    const char* TagCarimboUpdate = "";  // and after UPDATE
    TFolhaLote FolhaComestivel{};
    TFolhaLote FolhaNaoComestivel{};
    int B = 0;
    // The observation and crossed-out lines: their width in characters, at column B + Coluna.
    int LarguraObservacao = kLinhaObservacaoLote;
    int ColunaObservacao = 8;
    std::span<const TCampoLote> Item{};
    std::span<const TCampoLote> Dados{};
    TDataEmissaoLote DataEmissao = TDataEmissaoLote::Relatorio;
    // The observation joins Memo1's text as the memo holds it (trimmed as a whole only).
    bool MemoSemAparar = false;
    // A sender of the layout's own; neither edit_remetente nor REMETENTE is read then.
    const char* RemetenteFixo = nullptr;

    // Hooks; none by default.
    // Before the edible check (a page setting that stays also after the refusal).
    TGanchoLote Preparacao = nullptr;
    // Once the edible check found a row, before the first report row is read.
    TGanchoLote AposVerificacao = nullptr;
    // After the start values (a shipper of the layout's own).
    TGanchoLote ValoresIniciais = nullptr;
    // The date of a data block's place-and-date line (default: the issue date fixed at the start).
    TDateTime (*DataBloco)(const TEstadoImpressao&, TDateTime Emissao) = nullptr;
};

// A layout whose two sub-layouts have the one item area.
constexpr TLayoutLote FolhaUnica(TFolhaLote Folha, TLayoutLote Layout)
{
    Layout.FolhaComestivel = Folha;
    Layout.FolhaNaoComestivel = Folha;
    return Layout;
}

// The lot loop: the edible check, the start values, the rows with the lot stamping and the
// page-full test, the observation at the foot of the first page, the closing walk (crossed-out
// rows, the observation again, further pages while text is left) and the last block.
KAVRO_SHARED void ImprimeEmLote(TRotinaImpressao& Rotina, const TLayoutLote& Layout);

// A lot table's entries of the current sub-layout: an item row's on row `LinhaItem`, a block's (0)
// on their own rows.
KAVRO_SHARED void ImprimeCamposLote(const TEstadoImpressao& E, std::span<const TCampoLote> Campos, int LinhaItem = 0);

// The Gavremo design's item row (the non-edible form's columns a few to the left), and the edible
// form's item area: eighteen rows from row 16.
inline constexpr auto kItemGavremo = ItemLote({8, 8}, {80, 78}, {103, 100}, {122, 119});
inline constexpr TFolhaLote kFolhaGavremo{.F = 16, .K = 18};

// The Gavremo design's data block up to the copies: the notes and totals line on row 35 (34 off the
// edible form), then shipping point and sender, brand and consignee, origin and shipper, transport
// and destination, seal time and number, and the copies on row 47. The place and date follow it in
// each layout.
inline constexpr TCampoLote kEmbarqueGavremo[] = {
    {.Linha = {37, 36}, .Coluna = {37, 37}, .Valor = PontoEmbarque},
    {.Linha = {37, 36}, .Coluna = {106, 106}, .Valor = Remetente},
    {.Linha = {39, 38}, .Coluna = {37, 37}, .Valor = Marca},
    {.Linha = {39, 38}, .Coluna = {106, 106}, .Valor = Consignatario},
    {.Linha = {41, 40}, .Coluna = {49, 49}, .Valor = EstabelecimentoOrigemSif},
    {.Linha = {41, 40}, .Coluna = {106, 106}, .Valor = Embarcador},
    {.Linha = {43, 42}, .Coluna = {36, 36}, .Valor = TransportePlacas},
    {.Linha = {43, 42}, .Coluna = {106, 106}, .Valor = Destino},
    {.Linha = {45, 45}, .Coluna = {49, 49}, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = {45, 45}, .Coluna = {106, 106}, .Valor = NumeroLacre},
    {.Linha = {47, 47}, .Coluna = {99, 95}, .Valor = Vias, .Condicao = ComVias},
};
inline constexpr auto kBlocoGavremo =
    JuntaCampos(NotasTotaisLote({35, 34}, {30, 30}, {60, 60}, {80, 78}, {103, 100}, {122, 120}), kEmbarqueGavremo);

// The Gavremo guides' place and date, on row Linha of each sub-layout: the city right-aligned in 30
// at 64, the day at 101, the month at ColunaMes and the four-digit year at 150. On the last block
// the edible form takes the year two columns to the left when the company prints its certificate
// data.
constexpr std::array<TCampoLote, 6> LocalDataGuiaGavremo(TLinhasLote Linha, int ColunaMes)
{
    const int l[2] = {Linha.Comestivel, Linha.NaoComestivel};
    return {{
        {.Linha = {l[0], l[1]}, .Coluna = {64}, .Valor = CidadeEmpresa, .Alinha = 30},
        {.Linha = {l[0], l[1]}, .Coluna = {101}, .Valor = DiaEmissao},
        {.Linha = {l[0], l[1]}, .Coluna = {ColunaMes}, .Valor = MesEmissao},
        {.Linha = {l[0], l[1]}, .Coluna = {150}, .Valor = AnoEmissao4, .Ocasioes = kQuebras},
        {.Linha = {l[0], l[1]},
         .Coluna = {150},
         .Valor = AnoEmissao4,
         .Condicao = SemDadosCertificado,
         .Ocasioes = kFinal},
        {.Linha = {l[0], l[1]},
         .Coluna = {148, 150},
         .Valor = AnoEmissao4,
         .Condicao = ComDadosCertificado,
         .Ocasioes = kFinal},
    }};
}

// A layout on the Gavremo edible form's geometry in both sub-layouts: its item area and item row.
inline constexpr auto kItemGavremoComestivel = GeometriaComestivel(kItemGavremo);
constexpr TLayoutLote NaFolhaComestivelGavremo(TLayoutLote Layout)
{
    Layout.Item = kItemGavremoComestivel;
    return FolhaUnica(kFolhaGavremo, Layout);
}
