// The observation wrap.
#include "printing/common/U_ObservacaoMemo.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_RotinaImpressao.h"
#include "rtl/SysUtils.h"
#include "vcl/StdCtrls.h"

void DevolveMemoAoTerminar(TEstadoImpressao& E, TDevolucaoMemo Devolucao)
{
    // The text is taken now and copied into the lambda, so later changes to the memo do not alter
    // what is given back.
    std::string texto = E.Memo().Text();
    if (Devolucao == TDevolucaoMemo::Aparada) {
        texto = Trim(texto);
    }
    TRotinaImpressao& rotina = E.Rotina;
    rotina.AoTerminar([&rotina, texto] { rotina.Form().Memo1->SetText(texto); });
}

void ImprimeLinhasMemo(TEstadoImpressao& E, const TLayoutLista& Layout, const TLinhasMemo& Linhas)
{
    TCursorPagina& c = E.Cursor;
    TStringList& linhas = E.Memo().Lines();
    // Deleting from Lines changes the memo's own text; with MaximoLinhas 3, a memo of 5 lines
    // loses its last 2 before anything prints.
    while (Linhas.MaximoLinhas > 0 && linhas.Count() > Linhas.MaximoLinhas) {
        linhas.Delete(linhas.Count() - 1);
    }
    for (int i = 0; i < linhas.Count(); ++i) {
        E.PecaObservacao = i + 1;
        TestaPaginaLista(E, Layout, TEtapaLista::Observacao);
        // R equals F only on a page's first item row, after TestaPaginaLista broke the page.
        if (i == 0 || c.R == c.F) {
            c.Put(c.R, Linhas.ColunaRotulo, Linhas.Rotulo, Linhas.FonteRotulo);
        }
        const std::string texto = Linhas.Formata(E, linhas[i], i);
        if (!texto.empty()) {
            c.Put(c.R, Linhas.ColunaTexto, texto, Linhas.FonteTexto);
        }
        ++c.R;
    }
    E.PecaObservacao = 0;
}
