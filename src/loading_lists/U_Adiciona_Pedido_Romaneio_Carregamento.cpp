// The loading-list screen by loading order: its adds, its cost-object check and its closing.
#include "loading_lists/U_Adiciona_Pedido_Romaneio_Carregamento.h"

#include <set>

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

// The instance that Global answers; it stays null until assigned.
TF_AdicionaPedidoRomaneioCarregamento* F_AdicionaPedidoRomaneioCarregamento = nullptr;

namespace {

// The batch's keys travel under this key of KAVRO.CLAUSULA_IN, never as a pasted list.
const int kChaveLote = 0;

}  // namespace

// true selects the screen by loading order, and "b_Enviar" names its hand-over button, which is
// aliased below.
TF_AdicionaPedidoRomaneioCarregamento::TF_AdicionaPedidoRomaneioCarregamento(TComponent* owner)
    : TF_MontagemRomaneio(owner, true, "b_Enviar")
{
    SetName("F_AdicionaPedidoRomaneioCarregamento");
    SetCaption("-");
    SetWindowState(wsMaximized);
    b_Enviar = FEnviar;
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

TF_AdicionaPedidoRomaneioCarregamento::~TF_AdicionaPedidoRomaneioCarregamento() = default;

TF_MontagemRomaneio* TF_AdicionaPedidoRomaneioCarregamento::Global()
{
    return F_AdicionaPedidoRomaneioCarregamento;
}

void TF_AdicionaPedidoRomaneioCarregamento::FormCreate(TObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    // Pending orders are listed by sales region until the order list writes the filter.
    vFiltro_digitacao_pedido = std::string(1, 'R');
}

void TF_AdicionaPedidoRomaneioCarregamento::b_AdicionaClick(TObject* /*Sender*/)
{
    clausula_in.clear();
    count = 0;
    TBookmarkList& selecionados = DBGrid1->SelectedRows();
    // An empty selection is refused before anything changes.
    if (selecionados.Count() == 0) {
        MessageDlg(kSelecione, mtError, {mbOK});
        Abort();
    }
    int marchant = 0;
    const TBookmark foco = Q_Pedidos->GetBookmark();
    for (int i = 0; i < selecionados.Count(); ++i) {
        Q_Pedidos->GotoBookmark(selecionados[i]);
        if (Q_Pedidos->FieldByName("COMPOSICAO")->AsString() == "R" &&
            Q_Pedidos->FieldByName("QTDE_MARCHANT")->AsFloat() > 0) {
            ++marchant;
        }
    }
    Q_Pedidos->GotoBookmark(foco);
    // A Marchant order is never dropped with a notice here; it is accepted only as the single
    // selected order. One Marchant order out of one selected passes, while one out of three, or
    // two out of two, is refused.
    if (marchant != 0 && !(marchant == 1 && selecionados.Count() == 1)) {
        MessageDlg(kMarchant, mtError, {mbOK});
        Abort();
    }
    AdicionaSelecionados();
}

void TF_AdicionaPedidoRomaneioCarregamento::AdicionaSelecionados()
{
    if (!Q_Pedido_Romaneio->Active()) {
        AdicionaNovoRomaneio();
    } else {
        // Only the focused pending order's composition is checked against a list that already
        // holds a Marchant order.
        if (Q_Pedido_Romaneio->FieldByName("MARCHANT")->AsFloat() > 0 &&
            Q_Pedidos->FieldByName("COMPOSICAO")->AsString() == "R") {
            MessageDlg("O Romaneio já possui um represente Marchant. Crie um novo Romaneio!! ", mtInformation, {mbOK});
            Abort();
        }
        MontaLote();
        IncluiPedidoRomaneio(count, ordem_carregamento, sequencial_romaneio, clausula_in, sequencialPedidosIncluir);
        RecarregaPedidos();
        AbreRomaneio();
        // For a list the screen did not pick, each added order is given the list's row count as
        // its loading order. The list is then reopened and its last row focused.
        if (!existe_romaneio) {
            const int naLista = Q_Pedido_Romaneio->RecordCount();
            for (double pedido : sequencialPedidosIncluir) {
                AtualizaOrdemCarregamento(pedido, naLista);
            }
            AbreRomaneio();
            Q_Pedido_Romaneio->Last();
        }
    }
    AtualizaPesoBotoes();
}

void TF_AdicionaPedidoRomaneioCarregamento::AdicionaNovoRomaneio()
{
    ordem = 1;
    sequencial_romaneio.clear();
    codigo_empresa = 0;
    // The list is obtained on the focused pending order, and its number goes into the caption.
    CriaRomaneio();
    MostraNumeroRomaneio();
    MontaLote();
    IncluiPedidoRomaneio(count, ordem_carregamento, sequencial_romaneio, clausula_in, sequencialPedidosIncluir);
    RecarregaPedidos();
    AbreRomaneio();
    // A list the screen did not pick is renumbered 1..n in grid order and reopened to show the
    // numbers.
    if (!existe_romaneio) {
        Renumera();
        AbreRomaneio();
    }
}

void TF_AdicionaPedidoRomaneioCarregamento::MontaLote()
{
    // The batch is the grid's selection, and an add-all selects every row first. With the highest
    // loading order at 7, a picked list's orders get 8 and 9. The counter advances for any list,
    // and its final value is passed to the include.
    ordem_carregamento = MaiorOrdemCarregamento();
    clausula_in.clear();
    count = 0;
    sequencialPedidosIncluir.clear();
    TBookmarkList& selecionados = DBGrid1->SelectedRows();
    const TBookmark foco = Q_Pedidos->GetBookmark();
    for (int i = 0; i < selecionados.Count(); ++i) {
        Q_Pedidos->GotoBookmark(selecionados[i]);
        const double pedido = Q_Pedidos->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
        if (existe_romaneio) {
            AtualizaOrdemCarregamento(pedido, ordem_carregamento + 1);
        }
        AcrescentaChave(clausula_in, pedido);
        ++ordem_carregamento;
        ++count;
        sequencialPedidosIncluir.push_back(pedido);
    }
    Q_Pedidos->GotoBookmark(foco);
}

void TF_AdicionaPedidoRomaneioCarregamento::b_Adiciona_TodosClick(TObject* /*Sender*/)
{
    // Only the row focused before the reload is checked, and only for a Marchant quantity above 1.
    if (!Q_Pedidos->IsEmpty() && Q_Pedidos->FieldByName("QTDE_MARCHANT")->AsFloat() > 1) {
        MessageDlg(kMarchant, mtError, {mbOK});
        Abort();
    }
    clausula_in.clear();
    count = 0;
    RecarregaPedidos();
    // Every row is selected so MontaLote takes all pending orders for a new list.
    DBGrid1->SelectedRows().SelectAll();
    if (!Q_Pedido_Romaneio->Active()) {
        AdicionaNovoRomaneio();
        AtualizaPesoBotoes();
        return;
    }
    // With a list open, the keys are gathered first. Each order is then included alone, with its
    // own cost-object check and loading order.
    std::vector<double> pendentes;
    for (Q_Pedidos->First(); !Q_Pedidos->Eof(); Q_Pedidos->Next()) {
        pendentes.push_back(Q_Pedidos->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    }
    // A refusal stops the loop; the orders put on the list before it stay, and are shown.
    const TScopeFail mostra([this] {
        RecarregaPedidos();
        AbreRomaneio();
    });
    ordem_carregamento = MaiorOrdemCarregamento();
    for (double pedido : pendentes) {
        AbreRomaneio();
        int proxima = ordem_carregamento + 1;
        // A list the screen did not pick continues from its last row: a last loading order of 3
        // gives 4, and an empty list gives 1. A picked list continues from its highest loading
        // order.
        if (!existe_romaneio) {
            Q_Pedido_Romaneio->Last();
            proxima =
                (Q_Pedido_Romaneio->IsEmpty() ? 0 : Q_Pedido_Romaneio->FieldByName("ORDEM_CARREGAMENTO")->AsInteger()) +
                1;
        }
        IncluiPedidoRomaneio(1, proxima, sequencial_romaneio, Chave(pedido), {pedido});
        ++ordem_carregamento;
    }
    RecarregaPedidos();
    AtualizaPesoBotoes();
}

void TF_AdicionaPedidoRomaneioCarregamento::ValidaObjetoCustoRomaneio(const std::vector<double>& Pedidos,
                                                                      const std::string& Romaneio)
{
    // Key 0 is cleared before the batch is written and again on every exit, so no key outlives the
    // check. The query reads that key directly.
    LimpaClausulaIn(kChaveLote);
    TScopeExit limpa([] { LimpaClausulaIn(kChaveLote); });
    for (double pedido : Pedidos) {
        InsereClausulaIn(kChaveLote, Variant(pedido));
    }
    auto q = NovaQuery();
    q->SQL().Add("SELECT PEDIDO.SEQUENCIAL_PEDIDO");
    q->SQL().Add("  FROM KAVRO_VEN.PEDIDO PEDIDO");
    q->SQL().Add("  JOIN KAVRO_VEN.CATEGORIA_PEDIDO CATEGORIA");
    q->SQL().Add("    ON CATEGORIA.SEQUENCIAL_CATEGORIA_PEDIDO = PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO");
    q->SQL().Add("  JOIN KAVRO_VEN.ROMANEIO ROMANEIO ON ROMANEIO.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
    q->SQL().Add(" WHERE PEDIDO.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 0)");
    // Missing cost objects compare as 0, so a category and a list that both lack one match.
    q->SQL().Add("   AND NVL(CATEGORIA.CODIGO_OBJETO_CUSTO, 0) <> NVL(ROMANEIO.CODIGO_OBJETO_CUSTO, 0)");
    q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(StrToFloat(Romaneio));
    q->Open();
    std::set<double> diferentes;
    for (q->First(); !q->Eof(); q->Next()) {
        diferentes.insert(q->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    }
    // The batch is walked in its own order, so the first mismatching order is the one reported,
    // and nothing of the batch is included.
    for (double pedido : Pedidos) {
        if (diferentes.count(pedido) > 0) {
            MessageDlg("A categoria do pedido (" + Chave(pedido) + ") não possui o mesmo objeto de custo do romaneio!",
                       mtError, {mbOK});
            Abort();
        }
    }
}

void TF_AdicionaPedidoRomaneioCarregamento::IncluiPedidoRomaneio(int Quantidade, int OrdemCarregamento,
                                                                 const std::string& Romaneio,
                                                                 const std::string& /*Chaves*/,
                                                                 const std::vector<double>& Pedidos)
{
    const std::vector<double> lote = Lote(Quantidade, Pedidos);
    // The cost-object check runs before anything is written, so a mismatch stops the whole batch.
    ValidaObjetoCustoRomaneio(lote, Romaneio);
    IncluiLote(lote, Romaneio, Variant(OrdemCarregamento));
}

void TF_AdicionaPedidoRomaneioCarregamento::FormClose(TObject* /*Sender*/, TCloseAction& Action)
{
    // With orders on the list the form simply stays open, without the main screen's send-or-empty
    // question.
    if (Q_Pedido_Romaneio->Active() && !Q_Pedido_Romaneio->IsEmpty()) {
        Action = caNone;
    }
}

void TF_AdicionaPedidoRomaneioCarregamento::b_SairssClick(TObject* /*Sender*/)
{
    // Close goes through FormClose, which keeps the form open while the list holds orders.
    Close();
}
