// The observation wrap: a guide lets the host form's memo Memo1 break its observation into lines.
// The layout sets the memo's text to what it wants printed (and has the user's text put back when
// the call ends, however it ends), then prints the memo's display lines one a row, each after the
// page test, "OBS:" on the first line and on the first item row of a page, the line as the layout
// formats it.
#pragma once

#include <string>

#include "framework/KavroShared.h"
#include "framework/U_FuncoesTexto.h"
#include "printing/common/U_LayoutLista.h"
#include "rtl/SysUtils.h"

// How Memo1 gets its text back when the print ends: as the user left it, or trimmed of blanks
// and line breaks.
enum class TDevolucaoMemo { Exata, Aparada };
// Takes note of Memo1's text now; the memo gets it back (or its trimmed form) when the call ends.
KAVRO_SHARED void DevolveMemoAoTerminar(TEstadoImpressao& E, TDevolucaoMemo Devolucao);

// The layout's line: memo line `Indice` (0-based) as printed; an empty text prints nothing.
using TFormataLinhaMemo = std::string (*)(const TEstadoImpressao& E, const std::string& Linha, int Indice);

struct TLinhasMemo {
    int MaximoLinhas = 0;  // > 0: the memo's lines past it are deleted (their text goes) first
    const char* Rotulo = "OBS:";
    int ColunaRotulo = 0;
    TFonte FonteRotulo{comp17};
    int ColunaTexto = 0;
    TFonte FonteTexto{comp17};
    TFormataLinhaMemo Formata = nullptr;
};

// Every display line of Memo1 (at most MaximoLinhas), one a row.
KAVRO_SHARED void ImprimeLinhasMemo(TEstadoImpressao& E, const TLayoutLista& Layout, const TLinhasMemo& Linhas);

// The line formats of the guides: a blank and the line widened by JustificaTexto, or cut.
template <int Largura>
std::string LinhaJustificada(const TEstadoImpressao&, const std::string& Linha, int)
{
    return std::string(" ").append(JustificaTexto(Linha, Largura));
}
template <int Largura>
std::string LinhaCortada(const TEstadoImpressao&, const std::string& Linha, int)
{
    return std::string(" ").append(Copy(Linha, 1, Largura));
}
