// The list loop, once for every list layout.
#include "printing/common/U_LayoutLista.h"

#include "db/Query.h"
#include "framework/U_FuncoesTexto.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "rtl/SysUtils.h"
#include "vcl/StdCtrls.h"

namespace {

void marcador(TEstadoImpressao& E, const TMarcadorLista& m, int linhaCursor)
{
    // A layout with no text prints no marker.
    if (m.Texto == nullptr) {
        return;
    }
    // The marker goes on the row where the block ended, on the last item's row, or on the row
    // below it.
    int linha = linhaCursor;
    if (m.Linha == TLinhaMarcador::UltimoItem) {
        linha = E.UltimaLinhaItem;
    } else if (m.Linha == TLinhaMarcador::AbaixoDoUltimoItem) {
        linha = E.UltimaLinhaItem + 1;
    }
    if (m.SemFonte) {
        E.Cursor.PutImp(linha, m.Coluna, m.Texto);
    } else {
        E.Cursor.Put(linha, m.Coluna, m.Texto, {comp17});
    }
}

// The block of the invoice just printed ends its page: its number in the general format and, in
// its other fields, its own last row (the query stands on the next invoice's first row).
void trocaNota(TEstadoImpressao& E, const TLayoutLista& Layout)
{
    TQuery& relatorio = E.Relatorio();
    TCursorPagina& c = E.Cursor;
    E.NotaTroca = FloatToStr(E.NotaAtual);
    // Prior puts the query back on the previous invoice's last row for its block. Next then
    // returns to the new invoice's first row, and NotaTroca is set only while that block prints.
    relatorio.Prior();
    ImprimeDadosLista(E, Layout, TEtapaLista::Itens);
    relatorio.Next();
    E.NotaTroca.reset();
    c.R = c.F;
    c.NovaPagina();
    c.ZeraTotais();
    E.ItensNota = 0;
    // The new invoice's number is read from the current row, which is its first.
    E.NotaAtual = E.Numero("NOTAS");
}

void fechamento(TEstadoImpressao& E, const TLayoutLista& Layout)
{
    const TFechamentoLista& f = Layout.Fechamento;
    // Asteriscos of 0 or less turns the closing line off.
    if (f.Asteriscos <= 0) {
        return;
    }
    TCursorPagina& c = E.Cursor;
    const bool observacao = f.ComObservacao != nullptr ? f.ComObservacao(E) : E.Memo().Lines().Count() > 0;
    // With SoSemObservacao, the line prints only when there is no observation and the frame has
    // room. Otherwise it prints when there is an observation or room, after a page test.
    if (f.SoSemObservacao ? observacao || !TemEspaco(E) : !observacao && !TemEspaco(E)) {
        return;
    }
    if (!f.SoSemObservacao) {
        TestaPaginaLista(E, Layout, TEtapaLista::Fechamento);
    }
    // An empty page gets no closing line.
    if (c.R == c.F) {
        return;
    }
    const std::string linha = ReplicaCaractere('*', f.Asteriscos);
    if (f.SemFonte) {
        c.PutImp(c.R, f.Coluna, linha);
    } else {
        c.Put(c.R, f.Coluna, linha, f.Fontes);
    }
    ++c.R;
}

}  // namespace

bool TemEspaco(const TEstadoImpressao& E)
{
    return E.Cursor.R - E.Cursor.F < E.Cursor.N;
}

void ImprimeDadosLista(TEstadoImpressao& E, const TLayoutLista& Layout, TEtapaLista Etapa)
{
    E.Etapa = Etapa;
    // Every stage but Final prints the block as a page break.
    E.Cursor.Ocasiao = Etapa == TEtapaLista::Final ? TOcasiao::Final : TOcasiao::Quebra;
    Layout.ImprimeDados(E);
}

void QuebraLista(TEstadoImpressao& E, const TLayoutLista& Layout, TEtapaLista Etapa)
{
    TCursorPagina& c = E.Cursor;
    ImprimeDadosLista(E, Layout, Etapa);
    // R is saved before the reset so the marker can use the row where the block ended.
    const int linha = c.R;
    c.R = c.F;
    marcador(E, Layout.Marcador, linha);
    c.NovaPagina();
    c.ZeraTotais();
}

void TestaPaginaLista(TEstadoImpressao& E, const TLayoutLista& Layout, TEtapaLista Etapa)
{
    if (E.Cursor.PaginaCheia()) {
        QuebraLista(E, Layout, Etapa);
    }
}

void ImprimeLista(TEstadoImpressao& E, const TLayoutLista& Layout)
{
    TCursorPagina& c = E.Cursor;
    c.F = Layout.F;
    c.N = Layout.N;
    c.R = c.F;
    c.ZeraTotais();
    if (Layout.Preparacao != nullptr) {
        Layout.Preparacao(E, Layout);
    }
    E.Relatorio().First();
    if (Layout.PrimeiraLinha != nullptr) {
        Layout.PrimeiraLinha(E, Layout);
    } else {
        E.Consignatario = E.Campo("CONSIGNATARIO");
    }
    // NotaAtual starts at the first row's invoice, so the first row causes no invoice change.
    if (Layout.PaginaPorNota) {
        E.NotaAtual = E.Numero("NOTAS");
    }

    while (!E.Relatorio().Eof()) {
        // An invoice change takes a new page before the page test.
        if (Layout.PaginaPorNota && E.Numero("NOTAS") != E.NotaAtual) {
            trocaNota(E, Layout);
        }
        TestaPaginaLista(E, Layout, TEtapaLista::Itens);
        E.ItemQuantidade = E.Numero(Layout.CampoQuantidade);
        E.ItemPeso = E.Numero("PESO");
        ImprimeBloco(E, Layout.Item);
        c.Soma(E.ItemQuantidade, E.ItemPeso);
        ++E.Itens;
        ++E.ItensNota;
        E.UltimaLinhaItem = c.R;
        ++c.R;
        // AposItem runs with R already past the item and before the query moves on.
        if (Layout.AposItem != nullptr) {
            Layout.AposItem(E, Layout);
        }
        E.Relatorio().Next();
        if (Layout.VerificaDiversos) {
            E.Form().VerificaDiversos();
        }
    }

    // The closing line, then the observation, then the final block.
    fechamento(E, Layout);
    if (Layout.Observacao != nullptr) {
        Layout.Observacao(E, Layout);
    }
    ImprimeDadosLista(E, Layout, TEtapaLista::Final);
}

void ImprimePecasObservacao(TEstadoImpressao& E, const TLayoutLista& Layout, const std::string& Texto,
                            const TPecasObservacao& Pecas)
{
    TCursorPagina& c = E.Cursor;
    const std::vector<std::string> pecas = PecasPorLimiar(Texto, Pecas.Pecas, Pecas.Comprimento);
    for (std::size_t i = 0; i < pecas.size(); ++i) {
        // PecaObservacao is 1-based while a piece's page test runs, so a block printed at that
        // break can tell which piece follows; it returns to 0 afterwards.
        E.PecaObservacao = static_cast<int>(i) + 1;
        TestaPaginaLista(E, Layout, TEtapaLista::Observacao);
        if (Pecas.SemFonte) {
            c.PutImp(c.R, Pecas.Coluna, pecas[i]);
        } else {
            c.Put(c.R, Pecas.Coluna, pecas[i], Pecas.Fontes);
        }
        ++c.R;
    }
    E.PecaObservacao = 0;
}

std::string LinhaPreenchida(const TEstadoImpressao& E, std::string& Texto, int Comprimento)
{
    // The piece is filled with "X" to Comprimento before Trim, so fill characters are kept.
    return E.RemoveQuebraLinha(Trim(CortaPeca(Texto, Comprimento, "X")));
}

int LinhasDe126(const std::string& Texto)
{
    // Ceiling division by 126: 126 characters make 1 line, 127 make 2, and an empty text makes 0.
    return (Length(Texto) + 125) / 126;
}
