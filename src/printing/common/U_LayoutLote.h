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
    TFolhaLote FolhaComestivel;
    TFolhaLote FolhaNaoComestivel;
    int B = 0;
    // The observation and crossed-out lines: their width in characters, at column B + Coluna.
    int LarguraObservacao = kLinhaObservacaoLote;
    int ColunaObservacao = 8;
    std::span<const TCampoLote> Item;
    std::span<const TCampoLote> Dados;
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

// The lot loop: the edible check, the start values, the rows with the lot stamping and the
// page-full test, the observation at the foot of the first page, the closing walk (crossed-out
// rows, the observation again, further pages while text is left) and the last block.
KAVRO_SHARED void ImprimeEmLote(TRotinaImpressao& Rotina, const TLayoutLote& Layout);

// A lot table's entries of the current sub-layout: an item row's on row `LinhaItem`, a block's (0)
// on their own rows.
KAVRO_SHARED void ImprimeCamposLote(const TEstadoImpressao& E, std::span<const TCampoLote> Campos, int LinhaItem = 0);
