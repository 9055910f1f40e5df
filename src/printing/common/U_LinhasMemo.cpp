// The observation wrap, once for every guide that prints the memo's display lines.
#include "printing/common/U_LinhasMemo.h"

#include "framework/U_FuncoesTexto.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_RotinaImpressao.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "vcl/StdCtrls.h"

// Reads the memo before `Texto` is set, so the text given back at the end is the one it held
// before this call; with Nenhuma no give-back is registered.
void EscreveMemo(TEstadoImpressao& E, const std::optional<std::string>& Texto, TDevolucaoMemo Devolucao)
{
    if (Devolucao != TDevolucaoMemo::Nenhuma) {
        const std::string lido = E.Memo().Text();
        // `guardado` is captured by value, so the lambda keeps its own copy after this call
        // returns.
        const std::string guardado = Devolucao == TDevolucaoMemo::Aparada ? Trim(lido) : lido;
        // The form is reached through the host's variable when the call ends, as at every use.
        TRotinaImpressao& rotina = E.Rotina;
        rotina.AoTerminar([&rotina, guardado] { rotina.Form().Memo1->SetText(guardado); });
    }
    // An empty optional leaves the memo as it is; an engaged empty string clears it.
    if (Texto) {
        E.Memo().SetText(*Texto);
    }
}

std::optional<std::string> MemoComObservacao(const std::string& Memo, const std::string& Observacao, bool AparaMemo)
{
    // Example: memo "  abc ", observation "def", AparaMemo false gives "  abc  def", trimmed to
    // "abc  def"; with AparaMemo true it gives "abc def".
    if (Trim(Observacao).empty()) {
        return std::nullopt;
    }
    return Trim((AparaMemo ? Trim(Memo) : Memo) + " " + Observacao);
}

void ImprimeLinhasMemo(TEstadoImpressao& E, const TLayoutLista& Layout, const TLinhasMemo& Linhas)
{
    TCursorPagina& c = E.Cursor;
    const TStringList& linhas = E.Memo().Lines();
    for (int i = 0; i < linhas.Count(); ++i) {
        E.PecaObservacao = i + 1;
        TestaPaginaLista(E, Layout, TEtapaLista::Observacao);
        // A page break in TestaPaginaLista sets R back to F, so a line continued on a new page
        // gets the label again.
        if (i == 0 || c.R == c.F) {
            c.Put(c.R, Linhas.ColunaRotulo, "OBS:", Linhas.Fontes);
        }
        const std::string& linha = linhas[i];
        const std::string texto =
            Linhas.Texto != nullptr
                ? Linhas.Texto(E, linha, i)
                : " " + (Linhas.Justifica ? JustificaTexto(linha, Linhas.Largura) : Copy(linha, 1, Linhas.Largura));
        // An empty text prints nothing, but R still advances, so its row stays blank.
        if (!texto.empty()) {
            c.Put(c.R, Linhas.ColunaTexto, texto, Linhas.FonteTexto.value_or(Linhas.Fontes));
        }
        ++c.R;
    }
    E.PecaObservacao = 0;
}
