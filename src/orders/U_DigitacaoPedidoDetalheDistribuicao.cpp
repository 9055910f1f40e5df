// The distribution of a network's order over its stores: the switch, the store choice and the grid
// of quantities per store, each row written as soon as it is posted.
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheComum.h"

#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "grid/Editors.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "order_items/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

using namespace detalhe_pedido;

namespace {

// Quantities are kept with three decimals: a total is compared at that precision, so that
// quantities typed to make up the item's exactly are not refused for the sum's binary noise.
bool AcimaDoPedido(double total, double quantidade)
{
    // Both sides are rounded to thousandths. A sum of 10.0000000001 against 10 reads 10.000 on
    // each side and passes; 10.0006 rounds to 10.001 and is above.
    return RoundTo(total, -3) > RoundTo(quantidade, -3);
}

const char* const kAcimaDoPedido =
    "Operação não permitida! A quantidade total distribuída não pode ultrapassar a "
    "quantidade do pedido. Por favor verifique.";

}  // namespace

// ---- The switch, the store choice and the grid of quantities

void TF_DigitacaoPedidoDetalhe::ckbDistribuicaoRedeClick(TObject* /*Sender*/)
{
    // A disabled box changes neither the order's field nor the tab.
    if (!ckbDistribuicaoRede->Enabled()) {
        return;
    }
    const bool marcada = ckbDistribuicaoRede->Checked();
    // The field is written only when the order is in edit. Otherwise only the tab and the grid
    // follow the box.
    if (Editando(MainTable)) {
        MainTable->FieldByName("DISTRIBUICAO_REDE")->SetAsInteger(marcada ? 1 : 0);
    }
    if (marcada) {
        // Checking the box shows the tab and opens the order's distribution rows. Unchecking
        // closes the dataset before hiding the tab.
        tabDistribuicaoRede->SetTabVisible(true);
        Q_ItemDistribuicaoRede->Close();
        Q_ItemDistribuicaoRede->ParamByName("SEQUENCIAL_PEDIDO")
            ->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
        Q_ItemDistribuicaoRede->Open();
    } else {
        Q_ItemDistribuicaoRede->Close();
        tabDistribuicaoRede->SetTabVisible(false);
    }
}

void TF_DigitacaoPedidoDetalhe::btnDestinosClick(TObject* /*Sender*/)
{
    // The stores' dialog goes and the grid is built again however the saving or the dialog ended.
    const TScopeExit fim([this] {
        if (F_DigitacaoPedidoDetalhesRedeLojas != nullptr) {
            TF_DigitacaoPedidoDetalhesRedeLojas* lojas = F_DigitacaoPedidoDetalhesRedeLojas;
            F_DigitacaoPedidoDetalhesRedeLojas = nullptr;
            lojas->Free();
        }
        MontaGradeDistribuicaoRede();
    });
    // An order in edit is stored first, so the stores' dialog works on stored data. It is then put
    // back into edit for the user.
    if (Editando(MainTable)) {
        Grava();
        if (!Editando(MainTable)) {
            MainTable->Edit();
        }
    }
    F_DigitacaoPedidoDetalhesRedeLojas = NewForm<TF_DigitacaoPedidoDetalhesRedeLojas>(this);
    F_DigitacaoPedidoDetalhesRedeLojas->ShowModal();
}

void TF_DigitacaoPedidoDetalhe::PreparaDistribuicaoRedeItens()
{
    // The rows are inserted first, then each column found by Q_LocalizaColuna has its store
    // written. A cancelled order, with situation "C", gets the rows but no stores.
    const double pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
    // Outside a transaction each statement is committed by the dataset layer.
    ExecutaBlocoDistribuicao(SqlInsereLinhasDistribuicao(), pedido, Variant(), false);
    Q_LocalizaColuna->Close();
    Q_LocalizaColuna->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    Q_LocalizaColuna->Open();
    // The query is closed on every return, including the early one for a cancelled order.
    const TScopeExit fecha([this] { Q_LocalizaColuna->Close(); });
    if (MainTable->FieldByName("SITUACAO")->AsString() == "C") {
        return;
    }
    for (; !Q_LocalizaColuna->Eof(); Q_LocalizaColuna->Next()) {
        ExecutaBlocoDistribuicao(SqlGravaLojaDistribuicao(Q_LocalizaColuna->FieldByName("COLUNA")->AsInteger()), pedido,
                                 Q_LocalizaColuna->FieldByName("CODIGO_CLIENTE")->Value());
    }
}

void TF_DigitacaoPedidoDetalhe::MontaGradeDistribuicaoRede()
{
    // The rows and stores are written before the grid reopens, so the grid reads them back.
    PreparaDistribuicaoRedeItens();
    Q_ItemDistribuicaoRede->Close();
    Q_ItemDistribuicaoRede->ParamByName("SEQUENCIAL_PEDIDO")
        ->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    Q_ItemDistribuicaoRede->Open();
    // Everything is reset first: all quantity columns are hidden, band 0 is set to 531 wide and
    // band 1 is hidden. Only stores present on the first row get a column again.
    for (TcxGridDBBandedColumn* c : cxGridDistribuicaoRedeDBBTVQUANTIDADE) {
        c->SetVisible(false);
    }
    TcxGridBands& bandas = cxGridDistribuicaoRedeDBBTV->Bands();
    bandas.Items(0)->SetWidth(531);
    bandas.Items(1)->SetVisible(false);
    int mostradas = 0;
    if (Q_ItemDistribuicaoRede->Active() && !Q_ItemDistribuicaoRede->IsEmpty()) {
        for (int n = 1; n <= kColunasDistribuicao; ++n) {
            TField* loja = Q_ItemDistribuicaoRede->FieldByName(ColunaDistribuicao("CODIGO_CLIENTE_", n));
            if (loja->IsNull()) {
                continue;
            }
            // Column n-1 of the array shows the fields with suffix n. Its caption is the store
            // code, a line break and the first 11 characters of the store name.
            TcxGridDBBandedColumn* c = cxGridDistribuicaoRedeDBBTVQUANTIDADE[static_cast<std::size_t>(n - 1)];
            c->SetCaption(
                loja->AsString() + "\r" +
                Copy(Q_ItemDistribuicaoRede->FieldByName(ColunaDistribuicao("NOME_FANTASIA_", n))->AsString(), 1, 11));
            c->SetVisible(true);
            ++mostradas;
        }
    }
    if (mostradas > 0) {
        bandas.Items(1)->SetVisible(true);
        cxGridDistribuicaoRedeDBBTV->OptionsView().SetColumnAutoWidth(false);
        // Each shown store takes 80 pixels, so four stores make band 1 320 wide.
        bandas.Items(1)->SetWidth(80 * mostradas);
    }
}

// During validation the edited field still holds its old value, so the typed value replaces that
// column in the sum. Empty text counts as 0. For example, with fields 5, 3 and 2 and column 2
// typed as 4, the total is 11. With no rows, the result is 0.
double TF_DigitacaoPedidoDetalhe::calculaTotalDistribuido(const Variant& novoValor, int coluna)
{
    const std::string texto = VarToStr(novoValor);
    const double valor = texto.empty() ? 0 : StrToFloat(texto);
    if (!Q_ItemDistribuicaoRede->Active() || Q_ItemDistribuicaoRede->IsEmpty()) {
        return 0;
    }
    double total = 0;
    for (int n = 1; n <= kColunasDistribuicao; ++n) {
        total +=
            n == coluna ? valor : Q_ItemDistribuicaoRede->FieldByName(ColunaDistribuicao("QUANTIDADE_", n))->AsFloat();
    }
    return total;
}

// n is the suffix of the column being edited. Setting Error makes the grid show ErrorText and
// refuse the value.
void TF_DigitacaoPedidoDetalhe::cxGridDistribuicaoRedeDBBTVQUANTIDADEPropertiesValidate(int n, TObject* /*Sender*/,
                                                                                        Variant& DisplayValue,
                                                                                        std::string& ErrorText,
                                                                                        bool& Error)
{
    const double total = calculaTotalDistribuido(DisplayValue, n);
    if (AcimaDoPedido(total, Q_ItemDistribuicaoRede->FieldByName("QUANTIDADE")->AsFloat())) {
        ErrorText = kAcimaDoPedido;
        Error = true;
    }
}

void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeAfterOpen(TDataSet* DataSet)
{
    DataSet->FieldByName("TOTAL_DISTRIBUIDO")->SetDisplayFormat("###,###0.000");
    DataSet->FieldByName("QUANTIDADE_ITEM")->SetDisplayFormat("###,##0.#");
    DataSet->FieldByName("PESO_ITEM")->SetDisplayFormat("###,###0.000");
}

// Sums every quantity column of the posting row and checks it against the item's quantity.
void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeBeforePost(TDataSet* DataSet)
{
    long double soma = 0;
    for (int n = 1; n <= kColunasDistribuicao; ++n) {
        soma += DataSet->FieldByName(ColunaDistribuicao("QUANTIDADE_", n))->AsFloat();
    }
    const auto total = static_cast<double>(soma);
    if (AcimaDoPedido(total, DataSet->FieldByName("QUANTIDADE")->AsFloat())) {
        Recusa(kAcimaDoPedido, mtError, [this, DataSet] {
            // The grid goes back one row. Leaving the refused row drops its unstored change, as the
            // row cannot be left in edit; on the first row there is nowhere to go and it stays in edit.
            TcxGridDBDataController& linhas = cxGridDistribuicaoRedeDBBTV->DataController();
            const int anterior = linhas.FocusedRowIndex() - 1;
            if (anterior >= 0) {
                DataSet->Cancel();
                linhas.SetFocusedRowIndex(anterior);
            }
        });
    }
    // The stored total is the sum just computed, so it matches the columns that are posted.
    DataSet->FieldByName("TOTAL_DISTRIBUIDO")->SetAsFloat(total);
}

void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeAfterPost(TDataSet* /*DataSet*/)
{
    // Each posted row is written to the database at once, with no separate save step for the grid.
    Q_ItemDistribuicaoRede->ApplyUpdates();
}

void TF_DigitacaoPedidoDetalhe::cxGridDistribuicaoRedeExit(TObject* /*Sender*/)
{
    // Leaving the grid posts a pending edit, so the check in BeforePost and the write in AfterPost
    // run.
    if (Q_ItemDistribuicaoRede->State() == dsEdit) {
        Q_ItemDistribuicaoRede->Post();
    }
}

// ---- The orders a distribution generated

bool TF_DigitacaoPedidoDetalhe::PossuiPedidosDistribuidos()
{
    // Only an order with no origin that is marked for distribution can have generated orders. The
    // method returns true when the query finds any.
    if (!MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull() ||
        MainTable->FieldByName("DISTRIBUICAO_REDE")->AsInteger() != 1) {
        return false;
    }
    auto gerados = NovaQuery();
    SqlPedidosGerados(gerados->SQL());
    gerados->ParamByName("PEDIDO")->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    gerados->Open();
    return !gerados->IsEmpty();
}

bool TF_DigitacaoPedidoDetalhe::PedidoGeradoDistribuicao()
{
    // Returns true only when the order has an origin and that origin's row is marked for
    // distribution.
    if (MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull()) {
        return false;
    }
    auto origem = NovaQuery();
    SqlDistribuicaoOrigem(origem->SQL());
    origem->ParamByName("ORIGEM")->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->AsFloat());
    origem->Open();
    return !origem->IsEmpty() && origem->FieldByName("DISTRIBUICAO_REDE")->AsInteger() == 1;
}

void TF_DigitacaoPedidoDetalhe::LiberaObservacoesDistribuicao()
{
    // The four memo fields are enabled only for orders generated by a distribution. Other orders
    // keep the fields as they are.
    if (!PedidoGeradoDistribuicao()) {
        return;
    }
    for (TDBMemo* m : {DBMemo1, DBMemo2, DBMemo3, DBMemo5}) {
        m->SetEnabled(true);
    }
}
