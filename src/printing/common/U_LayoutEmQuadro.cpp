// The framed loop, once for every framed layout.
#include "printing/common/U_LayoutEmQuadro.h"

#include "db/Query.h"
#include "framework/U_FuncoesTexto.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ConsultasImpressao.h"
#include "printing/common/U_FormatosImpressao.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"

std::string ConsignatarioPrimeiraLinha(const TEstadoImpressao& E)
{
    return E.Campo("CONSIGNATARIO");
}

void ImprimeDados(TEstadoImpressao& E, const TLayoutEmQuadro& Layout, TOcasiao Ocasiao)
{
    // Ocasiao is set before the block so that ImprimeDados can tell a page break from the final
    // print.
    E.Cursor.Ocasiao = Ocasiao;
    Layout.ImprimeDados(E);
}

void QuebraComMarcador(TEstadoImpressao& E, const TLayoutEmQuadro& Layout)
{
    TCursorPagina& c = E.Cursor;
    // The block prints first, so the marker lands on the row where the block left R, unless the
    // layout asks for the last item's row.
    ImprimeDados(E, Layout, TOcasiao::Quebra);
    if (Layout.Marcador.Texto != nullptr) {
        const int linha = Layout.Marcador.NaLinhaDoUltimoItem ? E.UltimaLinhaItem : c.R;
        c.Put(linha, Layout.Marcador.Coluna, Layout.Marcador.Texto, {comp17});
    }
    // R goes back to F before the new page, and totals are zeroed only after the block has printed
    // this page's totals.
    c.R = c.F;
    c.NovaPagina();
    c.ZeraTotais();
}

void QuebraGuardandoTotais(TEstadoImpressao& E, const TLayoutEmQuadro& Layout)
{
    QuebraComMarcador(E, Layout);
    // The cursor's totals were just zeroed, so the form now holds 0 for the new page.
    E.Form().vQuantidadeAcumulada = E.Cursor.TotalQuantidade;
    E.Form().vPesoAcumulado = E.Cursor.TotalPeso;
}

namespace {

void quebra(TEstadoImpressao& E, const TLayoutEmQuadro& Layout)
{
    (Layout.Quebra != nullptr ? Layout.Quebra : QuebraComMarcador)(E, Layout);
}

// The product line, then its validity line when the layout has one.
void imprimeItem(TEstadoImpressao& E, const TLayoutEmQuadro& Layout)
{
    ImprimeBloco(E, Layout.Item);
    if (!Layout.ComValidade) {
        return;
    }
    const TF_CertificadoInspecao& form = E.Form();
    const std::string validade = Trim(E.Campo("producao_validade_produto"));
    // Both a non-blank value and CheckBox1 ticked are needed; otherwise the item takes only its
    // product line.
    if (!validade.empty() && form.CheckBox1->Checked()) {
        TCursorPagina& c = E.Cursor;
        const TObservacaoQuadro& o = Layout.Observacao;
        // The validity goes on the row below the item, and the loop's own ++R then moves past it.
        // A 10-character value with Comprimento 80 gets 70 fill characters.
        ++c.R;
        c.Put(c.R, o.Coluna, validade + ReplicaCaractere(o.Preenchimento, o.Comprimento - Length(validade)), {comp17});
    }
}

}  // namespace

void TestaPagina(TEstadoImpressao& E, const TLayoutEmQuadro& Layout)
{
    if (E.Cursor.PaginaCheia()) {
        quebra(E, Layout);
    }
}

std::string ObservacaoTresFontes(const TEstadoImpressao& E)
{
    const TF_CertificadoInspecao& form = E.Form();
    // The three texts are concatenated with nothing between them; ObservacaoTresFontesComBrancos
    // puts one blank between each two.
    return JuntaLinhas(Trim(form.edObsGeral->Text()) + Trim(form.Memo1->Text()) + Trim(form.DBMemo1->Text()));
}

std::string ObservacaoTresFontesComBrancos(const TEstadoImpressao& E)
{
    const TF_CertificadoInspecao& form = E.Form();
    return JuntaLinhas(Trim(form.edObsGeral->Text()) + " " + Trim(form.Memo1->Text()) + " " +
                       Trim(form.DBMemo1->Text()));
}

std::string ObservacaoMemo(const TEstadoImpressao& E)
{
    return JuntaLinhas(Trim(E.Form().Memo1->Text()));
}

std::string ConsignatarioDocumento(const TEstadoImpressao& E)
{
    const std::string digitado = E.Form().edit_consignatario->Text();
    // The typed text is returned untrimmed; only the emptiness test trims it.
    return !Trim(digitado).empty() ? digitado : E.Campo("CONSIGNATARIO");
}

void ValoresDocumento(TEstadoImpressao& E, const TLayoutEmQuadro&)
{
    const TF_CertificadoInspecao& form = E.Form();
    const auto digitadoOu = [&](const TEdit& edit, const char* coluna) {
        return !Trim(edit.Text()).empty() ? edit.Text() : E.Campo(coluna);
    };
    E.Remetente = digitadoOu(*form.edit_remetente, "REMETENTE");
    E.Embarcador = digitadoOu(*form.edit_embarcador, "EMBARCADOR");
    const TDateTime emissao = DateOf(form.edit_data_emissao->Date());
    // DateOf drops the time; a date not above 0 is stored as 0.
    E.DataEmissao = emissao > 0 ? emissao : 0;
}

void FechamentoComObservacao(TEstadoImpressao& E, const TLayoutEmQuadro& Layout)
{
    TCursorPagina& c = E.Cursor;
    const TObservacaoQuadro& o = Layout.Observacao;
    // The prefix is added only to a non-blank text, so a blank observation prints only filler
    // rows.
    std::string texto = (Layout.TextoObservacao != nullptr ? Layout.TextoObservacao : ObservacaoTresFontes)(E);
    if (!Trim(texto).empty()) {
        texto = o.Prefixo + texto;
    }
    // Each pass cuts up to Comprimento characters off the front, with a page test before each one.
    // At 100 per line, a 230-character text prints 100, 100, then 30 plus 70 fill.
    while (Length(texto) >= 1) {
        TestaPagina(E, Layout);
        c.Put(c.R, o.Coluna, CortaPeca(texto, o.Comprimento, o.Preenchimento), {comp17});
        ++c.R;
    }
    // Fill rows run until the frame's N rows from F are used.
    while (c.R - c.F < c.N) {
        c.Put(c.R, o.Coluna, ReplicaCaractere(o.Preenchimento, o.Comprimento), {comp17});
        ++c.R;
    }
}

void ImprimeDadosGuiaDoFormulario(TEstadoImpressao& E, void (TF_CertificadoInspecao::*Completo)())
{
    TF_CertificadoInspecao& form = E.Form();
    if (BlocoReduzido(form)) {
        form.ImprimeDadosGuiaSimples();
    } else {
        (form.*Completo)();
    }
}

void ImprimeLinhaFechamento(TEstadoImpressao& E, const TLayoutEmQuadro& Layout)
{
    TCursorPagina& c = E.Cursor;
    // This is skipped only when Memo1 has no lines and the frame is already full.
    if (E.Form().Memo1->Lines().Count() == 0 && c.R - c.F >= c.N) {
        return;
    }
    TestaPagina(E, Layout);
    // A page just broken is empty, so it gets no closing line.
    if (c.R != c.F) {
        c.Put(c.R, Layout.LinhaFechamento.Coluna, ReplicaCaractere('*', Layout.LinhaFechamento.Comprimento), {normal});
        ++c.R;
    }
}

void FechamentoComLinhasDoMemo(TEstadoImpressao& E, const TLayoutEmQuadro& Layout)
{
    ImprimeLinhaFechamento(E, Layout);
    TCursorPagina& c = E.Cursor;
    const TObservacaoQuadro& o = Layout.Observacao;
    const TStringList& linhas = E.Form().Memo1->Lines();
    for (int i = 0; i < linhas.Count(); ++i) {
        TestaPagina(E, Layout);
        // The prefix goes on the first line and on each new page's first row. The line itself
        // starts after six blanks at the same column, leaving the width of "OBS : ".
        if (i == 0 || c.R == c.F) {
            c.Put(c.R, o.Coluna, o.Prefixo, {normal});
        }
        c.Put(c.R, o.Coluna, "      " + linhas[i], {normal});
        ++c.R;
    }
}

void ImprimeEmQuadro(TRotinaImpressao& Rotina, const TLayoutEmQuadro& Layout)
{
    TEstadoImpressao E(Rotina, &TF_CertificadoInspecao::RDprint1);
    TCursorPagina& c = E.Cursor;
    // Without a tag, Comestivel is 1 and the edible frame is used.
    E.Comestivel = Layout.TagComestivel != nullptr ? VerificaComestivel(Layout.TagComestivel) : 1;
    const TQuadro& quadro = E.Comestivel == 1 ? Layout.QuadroComestivel : Layout.QuadroNaoComestivel;
    c.F = quadro.F;
    c.N = quadro.N;
    c.D = quadro.D;
    c.B = Layout.B;
    c.R = c.F;
    c.ZeraTotais();
    // Preparacao runs after the frame is set and before any row is read, so it may change the
    // cursor's frame.
    if (Layout.Preparacao != nullptr) {
        Layout.Preparacao(E, Layout);
    }
    if (Layout.ComValidade) {
        // A report without the column fails here, before anything is stamped or printed.
        [[maybe_unused]] const TField* validade = E.Form().Q_Relatorio->FieldByName("producao_validade_produto");
    }

    TQuery& relatorio = *E.Form().Q_Relatorio;
    // The consignee, destination and document values below all read the first row.
    relatorio.First();
    E.Consignatario =
        (Layout.ConsignatarioReferencia != nullptr ? Layout.ConsignatarioReferencia : ConsignatarioPrimeiraLinha)(E);
    E.Destino = E.Campo("DESTINO");
    if (Layout.Documento != nullptr) {
        Layout.Documento(E, Layout);
    }
    E.TipoDocumento = TipoDocumento(E.Form());
    // Lots are stamped only when the report has rows.
    if (!relatorio.IsEmpty()) {
        CarimbaLotes(E.TipoDocumento, E.Form().vNumeroDocumento, Layout.TagCarimbo);
    }

    // A page takes items until its used rows from F reach linhasProdutos; the break comes before
    // the next item.
    const int linhasProdutos = Layout.LinhasProdutos > 0 ? Layout.LinhasProdutos : c.N;
    while (!E.Form().Q_Relatorio->Eof()) {
        if (c.R - c.F >= linhasProdutos) {
            quebra(E, Layout);
        }
        E.ItemQuantidade = E.Numero("QUANTIDADE");
        E.ItemPeso = E.Numero("PESO");
        imprimeItem(E, Layout);
        c.Soma(E.ItemQuantidade, E.ItemPeso);
        // The query moves on before the form's fields are set, so VerificaDiversos runs with the
        // query on the next row, or at Eof after the last one.
        E.Form().Q_Relatorio->Next();
        // imprimeItem may already have moved R to the validity row, so the last-item row is that
        // row when one printed.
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
    // The final block comes after the closing, with Ocasiao Final.
    ImprimeDados(E, Layout, TOcasiao::Final);
}

TLayoutEmQuadro GuiaLinhasDoMemo(const TGuiaLinhasDoMemo& Guia)
{
    // Unnamed fields keep their defaults: TagComestivel stays nullptr, so QuadroComestivel is the
    // frame always used, and ComValidade stays false.
    return {
        .QuadroComestivel = Guia.Quadro,
        .B = -5,
        .Item = Guia.Item,
        .ImprimeDados = Guia.ImprimeDados,
        .Marcador = {.Texto = nullptr},
        .Observacao = {.Prefixo = "OBS : ", .Coluna = 11},
        .LinhaFechamento = {.Comprimento = 73, .Coluna = 13},
        .ConsignatarioReferencia = Guia.ConsignatarioReferencia,
        .Quebra = QuebraGuardandoTotais,
        .Fechamento = FechamentoComLinhasDoMemo,
    };
}
