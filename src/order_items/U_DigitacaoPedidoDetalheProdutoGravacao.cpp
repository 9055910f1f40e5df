// The item form's values and saving: the item's total, the advance to a new item once its price is
// typed, "Grava", "Novo" and "Sair", and the store a tab asks for before its own work.
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"

#include <cmath>

#include "framework/U_FuncoesTela.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbaExportacao.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoComum.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

using namespace detalhe_produto;

// --- Values and the automatic advance ---

void TF_DigitacaoPedidoDetalheProduto::DBEdit3Exit(TObject* /*Sender*/)
{
    Valor_Total();
    if (saidaPelaGravacao_ || F_DigitacaoPedido->origem == "BO" || DBEdit5->Visible() || DBEdit1->Visible() ||
        TabSheetExport->TabVisible()) {
        return;
    }
    if (Item("VALOR_UNITARIO")->AsFloat() > 0 && Item("QUANTIDADE")->AsFloat() > 0) {
        Codigo_Produto->SetEnabled(true);
        B_Produto->SetEnabled(true);
        if (Itens()->State() == dsEdit) {
            B_GravaClick(B_Grava);
        } else {
            AvancaNovoItem(true);
        }
    }
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit5Exit(TObject* /*Sender*/)
{
    Valor_Total();
    if (!DBEdit1->Visible() && Item("VALOR_UNITARIO")->AsFloat() > 0) {
        Codigo_Produto->SetEnabled(true);
        AvancaNovoItem(true);
    }
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit5KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    if (Key == VK_RETURN) {
        AvancaNovoItem(true);
    }
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit1Exit(TObject* /*Sender*/)
{
    Valor_Total();
    Codigo_Produto->SetEnabled(true);
    AvancaNovoItem(true);
}

void TF_DigitacaoPedidoDetalheProduto::AvancaNovoItem(bool confirmed)
{
    if (confirmed && !saidaPelaGravacao_ && !Trim(Item("CODIGO_PRODUTO")->AsString()).empty() &&
        Codigo_Produto->Enabled() && Itens()->State() == dsInsert) {
        B_Novo->Click();
    }
}

void TF_DigitacaoPedidoDetalheProduto::Valor_Total()
{
    CalculaMediaItem();
    const double quantidade = Item("QUANTIDADE")->AsFloat();
    const double unitario = Item("VALOR_UNITARIO")->AsFloat();
    double bruto = quantidade * unitario;
    if (Item("TIPO_UNIDADE_MEDIDA")->AsString() != "P" && Item("CODIGO_UNIDADE_MEDIDA")->AsString() == "KG") {
        bruto = quantidade * unitario * xPeso;
    }
    const double total = bruto - Item("DESCONTO")->AsFloat() / 100 * bruto;
    if (!EditandoItem()) {
        Itens()->Edit();
    }
    const bool moedaEstrangeira =
        Parametro("CODIGO_PAIS_EMPRESA") == 5860 && Parametro("MOEDA_ESTRANGEIRA1") == vCodigoIndiceDolar;
    // The processor's rounding: halves go to the even cent.
    Item("VALOR_TOTAL")->SetAsFloat(moedaEstrangeira ? total : std::nearbyint(total * 100) / 100);
}

// --- Saving and leaving ---

void TF_DigitacaoPedidoDetalheProduto::levaDigitacaoAoItem()
{
    if (EditandoItem()) {
        Itens()->UpdateRecord();
    }
}

void TF_DigitacaoPedidoDetalheProduto::B_GravaClick(TObject* Sender)
{
    // The click is the store: the exits it fires compute the item but neither store it nor open the
    // next one.
    const TRestoreValue<bool> pelaGravacao(saidaPelaGravacao_, true);
    FocaSePuder(Codigo_Produto);
    if (Gravou) {
        return;
    }
    // The focus may not have left the box typed into (an item opened for change keeps its product
    // box off): the checks below see what was typed.
    levaDigitacaoAoItem();
    if (Trim(Item("CODIGO_PRODUTO")->AsString()).empty()) {
        Recusa("Informe os dados antes de gravar !", mtWarning, [this] { FocaEditAposMensagem(); });
    }
    exportacao_->ValidaQuantidade();
    Valor_Total();
    Gravou = true;
    // A failed store shows the stock again; a failure of that is not what the user is told about.
    const TScopeFail desfaz([this] {
        Gravou = false;
        Estoque_Vendas(codigoProdutoDigitado());
    });
    TF_DetailGrid5::B_GravaClick(Sender);
}

void TF_DigitacaoPedidoDetalheProduto::B_NovoClick(TObject* /*Sender*/)
{
    if (Trim(Item("CODIGO_PRODUTO")->AsString()).empty()) {
        FocaSePuder(Codigo_Produto);
        return;
    }
    try {
        levaDigitacaoAoItem();
        exportacao_->ValidaQuantidade();
        Codigo_Produto->SetEnabled(true);
        Valor_Total();
        if (Item("ID_CAMPANHA_FIFO")->AsFloat() == 0) {
            PnlItemPedidoCampanhaFIFO->SetVisible(false);
        }
        Grava();
        Novo();
        Gravou = true;
        FormShow(this);
    } catch (const Exception&) {
        // The refusal has shown its own message: the form stays on the item.
        Gravou = false;
        try {
            Estoque_Vendas(codigoProdutoDigitado());
        } catch (const Exception&) {
        }
    }
}

void TF_DigitacaoPedidoDetalheProduto::B_SairClick(TObject* Sender)
{
    TF_DetailGrid5::B_SairClick(Sender);
    if (Modal()) {
        // The closing question comes now, while the item's changes are still there; whatever it is
        // answered, the changes then go and the form closes.
        const TScopeFail fica([this] { SetModalResult(mrNone); });
        TCloseAction acao = caHide;
        if (CloseQuery()) {
            DoClose(acao);
        }
    }
    ItensPedido()->Q_Item_Pedido->CancelUpdates();
    Close();
}

void TF_DigitacaoPedidoDetalheProduto::Novo1Click(TObject* /*Sender*/)
{
    if (B_Novo->Enabled()) {
        B_Novo->Click();
    }
}

void TF_DigitacaoPedidoDetalheProduto::Grava1Click(TObject* /*Sender*/)
{
    if (B_Grava->Enabled()) {
        B_Grava->Click();
    }
}

// --- The item stored before a tab's work ---

void TF_DigitacaoPedidoDetalheProduto::GravaItemAntes()
{
    if (!EditandoItem()) {
        return;
    }
    Grava();
    Itens()->Edit();
    unidadeParaEdicao();
}

// A row read from the database shows its unit as the grid does ("UN", "KG"); the form edits it as
// "U" or "P".
void TF_DigitacaoPedidoDetalheProduto::unidadeParaEdicao()
{
    TField* tipo = Item("TIPO_UNIDADE_MEDIDA");
    if (tipo->AsString() == "UN") {
        tipo->SetAsString("U");
    } else if (tipo->AsString() == "KG") {
        tipo->SetAsString("P");
    }
}
