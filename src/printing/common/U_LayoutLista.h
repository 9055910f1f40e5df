// The list layouts: the product lines one per row from row F, N to a page, the data block below
// the list printed by the routine at every page break and once at the end, the list closed by a
// line of asterisks and followed by the observation. A layout is a TLayoutLista (its numbers, its
// item row as a table, its block, and the hooks for the steps it does its own way) handed to
// ImprimeLista with the print's state; the hooks build on the pieces below.
#pragma once

#include <span>
#include <string>

#include "framework/KavroShared.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_FormatosImpressao.h"
#include "printing/common/U_TabelaBloco.h"

struct TLayoutLista;

// Where the page-break marker goes: the row of the last item printed, the row below it, or the
// cursor's row when the block prints (the row below the last line printed).
enum class TLinhaMarcador { UltimoItem, AbaixoDoUltimoItem, Cursor };

struct TMarcadorLista {
    const char* Texto = nullptr;  // nullptr: no marker (the guides)
    int Coluna = 0;
    TLinhaMarcador Linha = TLinhaMarcador::UltimoItem;
    bool SemFonte = false;  // by Imp; else [comp17]
};

// The line of asterisks after the last item.
struct TFechamentoLista {
    int Asteriscos = 0;  // 0: none
    int Coluna = 0;
    TFonte Fontes{normal};
    bool SemFonte = false;  // by Imp
    // Whether an observation follows; nullptr: the memo has a display line. With one, a full page
    // gets its break first and the line goes on the next page (unless that is its first row).
    bool (*ComObservacao)(const TEstadoImpressao&) = nullptr;
    // The line prints only without an observation, on a page with room; never a page break.
    bool SoSemObservacao = false;
};

using TGanchoLista = void (*)(TEstadoImpressao&, const TLayoutLista&);

struct TLayoutLista {
    int F = 0;  // first item row
    int N = 0;  // items to a page
    // The product line, rows relative to R.
    std::span<const TCampoBloco> Item{};
    // The field summed into the page's quantity total.
    const char* CampoQuantidade = "QUANTIDADE";
    // Prints the data block (the state's Etapa says which step ends the page).
    void (*ImprimeDados)(TEstadoImpressao&) = nullptr;
    TMarcadorLista Marcador{};
    TFechamentoLista Fechamento{};
    // Every invoice (NOTAS read as a number) starts a page of its own.
    bool PaginaPorNota = false;
    // The form's DIVERSOS decision after every item (the standalone form has none).
    bool VerificaDiversos = true;

    // Hooks.
    // Before the first row is read: page settings, the statement, the memo.
    TGanchoLista Preparacao = nullptr;
    // On the first row: the document's values (default: the consignee is its CONSIGNATARIO).
    TGanchoLista PrimeiraLinha = nullptr;
    // After each item row, on the row just printed (an observation inside the item area).
    TGanchoLista AposItem = nullptr;
    // After the closing line.
    TGanchoLista Observacao = nullptr;
};

// The list loop: first-row values, the items with the invoice change, the page test and the
// form's DIVERSOS decision, the closing line, the observation and the last block.
KAVRO_SHARED void ImprimeLista(TEstadoImpressao& E, const TLayoutLista& Layout);

// The data block of a step: the state's Etapa and the cursor's Ocasiao set, then the layout's block.
KAVRO_SHARED void ImprimeDadosLista(TEstadoImpressao& E, const TLayoutLista& Layout, TEtapaLista Etapa);
// A page break: the block, the marker, R := F, Novapagina, the page totals 0.
KAVRO_SHARED void QuebraLista(TEstadoImpressao& E, const TLayoutLista& Layout, TEtapaLista Etapa);
// The page test: a full page breaks.
KAVRO_SHARED void TestaPaginaLista(TEstadoImpressao& E, const TLayoutLista& Layout, TEtapaLista Etapa);
// Whether the page's item rows still have room (R - F below N).
[[nodiscard]] KAVRO_SHARED bool TemEspaco(const TEstadoImpressao& E);

// The three pieces of 126 of the certificates: 1 character prints nothing, and the third piece
// starts at 253, so a text of 253 loses its last character.
inline constexpr TPecaLimiar kPecasDe126[] = {
    {.MinimoAparado = 2, .Inicio = 1}, {.MinimoAparado = 127, .Inicio = 127}, {.MinimoAparado = 254, .Inicio = 253}};

// The observation in threshold pieces (PecasPorLimiar), each after the page test, one a row.
struct TPecasObservacao {
    std::span<const TPecaLimiar> Pecas{};
    int Comprimento = 0;
    int Coluna = 0;
    TFonte Fontes{comp17};
    bool SemFonte = false;  // by Imp
};
KAVRO_SHARED void ImprimePecasObservacao(TEstadoImpressao& E, const TLayoutLista& Layout, const std::string& Texto,
                                         const TPecasObservacao& Pecas);

// The next line of an observation that fills its last line with "X": the first `Comprimento`
// characters cut off `Texto` (all "X" once it is used up), trimmed, line breaks as blanks.
[[nodiscard]] KAVRO_SHARED std::string LinhaPreenchida(const TEstadoImpressao& E, std::string& Texto,
                                                       int Comprimento = 126);
// The lines of 126 characters an observation text takes, rounded up.
[[nodiscard]] KAVRO_SHARED int LinhasDe126(const std::string& Texto);
