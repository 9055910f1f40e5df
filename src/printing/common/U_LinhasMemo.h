// The observation wrap of the guides: the host's memo Memo1 breaks the observation into its display
// lines (the form wraps it at 62 characters; a line break starts a line, an empty text has none),
// which the guide prints one a row under "OBS:". A guide sets the memo's text with EscreveMemo,
// which also decides what the memo holds when the call ends, and prints the lines with
// ImprimeLinhasMemo from its observation step.
#pragma once

#include <optional>
#include <string>

#include "framework/KavroShared.h"
#include "printing/common/U_LayoutLista.h"

// What the memo holds when the call ends, however it ends: the text it held before EscreveMemo
// (Exata), that text trimmed (Aparada), or what the guide left in it (Nenhuma).
enum class TDevolucaoMemo { Nenhuma, Exata, Aparada };

// Saves the memo's text for `Devolucao`, then sets `Texto` as its text (none: the memo stays).
KAVRO_SHARED void EscreveMemo(TEstadoImpressao& E, const std::optional<std::string>& Texto, TDevolucaoMemo Devolucao);

// The memo's text joined with an order's observation: the memo (trimmed first when `AparaMemo`), a
// blank and the observation, trimmed; none when the observation is blank (the memo prints as typed).
[[nodiscard]] KAVRO_SHARED std::optional<std::string> MemoComObservacao(const std::string& Memo,
                                                                        const std::string& Observacao,
                                                                        bool AparaMemo = true);

// A guide's own text for memo line `Indice` (0-based); an empty text prints nothing.
using TTextoLinhaMemo = std::string (*)(const TEstadoImpressao& E, const std::string& Linha, int Indice);

// How a guide prints the memo's lines: "OBS:" at `ColunaRotulo`, and a blank with the line widened
// by JustificaTexto to `Largura` (or cut to it) at `ColunaTexto`, both in `Fontes`; the text in
// `FonteTexto` when given, and `Texto` in place of the line when given.
struct TLinhasMemo {
    int ColunaRotulo = 0;
    int ColunaTexto = 0;
    TFonte Fontes{comp17};
    int Largura = 72;
    bool Justifica = true;
    std::optional<TFonte> FonteTexto = std::nullopt;
    TTextoLinhaMemo Texto = nullptr;
};

// Each display line of the memo, first to last: the layout's page test (a full page gets its
// block in the observation's form and a new page), "OBS:" on the first line and on a page's first
// item row, the line; R advances. The state's PecaObservacao is the line's number meanwhile.
KAVRO_SHARED void ImprimeLinhasMemo(TEstadoImpressao& E, const TLayoutLista& Layout, const TLinhasMemo& Linhas);
