// The framed loop, once for every framed layout.
#include "printing/common/U_LayoutEmQuadro.h"

#include "db/Query.h"
#include "framework/U_FuncoesTexto.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ConsultasImpressao.h"
#include "printing/common/U_FormatosImpressao.h"
#include "printing/common/U_RotinaImpressao.h"
#include "rtl/SysUtils.h"

std::string ConsignatarioPrimeiraLinha(const TEstadoImpressao& E)
{
    return E.Campo("CONSIGNATARIO");
}

void ImprimeDados(TEstadoImpressao& E, const TLayoutEmQuadro& Layout, TOcasiao Ocasiao)
{
    E.Cursor.Ocasiao = Ocasiao;
    Layout.ImprimeDados(E);
}

void QuebraComMarcador(TEstadoImpressao& E, const TLayoutEmQuadro& Layout)
{
    TCursorPagina& c = E.Cursor;
    ImprimeDados(E, Layout, TOcasiao::Quebra);
    if (Layout.Marcador.Texto != nullptr) {
        const int linha = Layout.Marcador.NaLinhaDoUltimoItem ? E.UltimaLinhaItem : c.R;
        c.Put(linha, Layout.Marcador.Coluna, Layout.Marcador.Texto, {comp17});
    }
    c.R = c.F;
    c.NovaPagina();
    c.ZeraTotais();
}

void TestaPagina(TEstadoImpressao& E, const TLayoutEmQuadro& Layout)
{
    if (E.Cursor.PaginaCheia()) {
        (Layout.Quebra != nullptr ? Layout.Quebra : QuebraComMarcador)(E, Layout);
    }
}

std::string ObservacaoTresFontes(const TEstadoImpressao& E)
{
    const TF_CertificadoInspecao& form = E.Form();
    return JuntaLinhas(Trim(form.edObsGeral->Text()) + Trim(form.Memo1->Text()) + Trim(form.DBMemo1->Text()));
}

void FechamentoComObservacao(TEstadoImpressao& E, const TLayoutEmQuadro& Layout)
{
    TCursorPagina& c = E.Cursor;
    const TObservacaoQuadro& o = Layout.Observacao;
    std::string texto = (Layout.TextoObservacao != nullptr ? Layout.TextoObservacao : ObservacaoTresFontes)(E);
    if (!Trim(texto).empty()) {
        texto = o.Prefixo + texto;
    }
    while (Length(texto) >= 1) {
        TestaPagina(E, Layout);
        c.Put(c.R, o.Coluna, CortaPeca(texto, o.Comprimento, o.Preenchimento), {comp17});
        ++c.R;
    }
    while (c.R - c.F < c.N) {
        c.Put(c.R, o.Coluna, ReplicaCaractere(o.Preenchimento, o.Comprimento), {comp17});
        ++c.R;
    }
}

void ImprimeEmQuadro(TRotinaImpressao& Rotina, const TLayoutEmQuadro& Layout)
{
    TEstadoImpressao E(Rotina, &TF_CertificadoInspecao::RDprint1);
    TCursorPagina& c = E.Cursor;
    if (Layout.Preparacao != nullptr) {
        Layout.Preparacao(E, Layout);
    }
    E.Comestivel = Layout.TagComestivel != nullptr ? VerificaComestivel(Layout.TagComestivel) : 1;
    const TQuadro& quadro = E.Comestivel == 1 ? Layout.QuadroComestivel : Layout.QuadroNaoComestivel;
    c.F = quadro.F;
    c.N = quadro.N;
    c.D = quadro.D;
    c.B = Layout.B;
    c.R = c.F;
    c.ZeraTotais();

    TQuery& relatorio = *E.Form().Q_Relatorio;
    relatorio.First();
    E.Consignatario =
        (Layout.ConsignatarioReferencia != nullptr ? Layout.ConsignatarioReferencia : ConsignatarioPrimeiraLinha)(E);
    E.Destino = E.Campo("DESTINO");
    E.TipoDocumento = TipoDocumento(E.Form());
    if (!relatorio.IsEmpty()) {
        CarimbaLotes(E.TipoDocumento, E.Form().vNumeroDocumento, Layout.TagCarimbo);
    }

    while (!E.Form().Q_Relatorio->Eof()) {
        TestaPagina(E, Layout);
        E.ItemQuantidade = E.Numero("QUANTIDADE");
        E.ItemPeso = E.Numero("PESO");
        ImprimeBloco(E, Layout.Item);
        c.Soma(E.ItemQuantidade, E.ItemPeso);
        E.Form().Q_Relatorio->Next();
        E.UltimaLinhaItem = c.R;
        ++E.Itens;
        ++c.R;
        TF_CertificadoInspecao& form = E.Form();
        form.vConsignatario = E.Consignatario;
        form.vDestino = E.Destino;
        form.vQuantidadeAcumulada = c.TotalQuantidade;
        form.vPesoAcumulado = c.TotalPeso;
        form.VerificaDiversos();
    }

    (Layout.Fechamento != nullptr ? Layout.Fechamento : FechamentoComObservacao)(E, Layout);
    ImprimeDados(E, Layout, TOcasiao::Final);
}
