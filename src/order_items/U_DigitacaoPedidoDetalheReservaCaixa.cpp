// The box choice: one row per free box of the product; every ticked box is reserved, one statement
// each, however many the item needs.
#include "order_items/U_DigitacaoPedidoDetalheReservaCaixa.h"

#include "framework/U_FuncoesBanco.h"
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "vcl/Dialogs.h"

// Points at the box dialog while it exists; the destructor clears it only when it still points at
// that instance, so an older instance never resets a newer one.
TF_DigitacaoPedidoDetalheReservaCaixa* F_DigitacaoPedidoDetalheReservaCaixa = nullptr;

// Rows are keyed by ID_LOTE_ENTRADA and the search matches the box number.
TF_DigitacaoPedidoDetalheReservaCaixa::TF_DigitacaoPedidoDetalheReservaCaixa(TComponent* owner)
    : TF_DigitacaoPedidoDetalheReserva(owner, "F_DigitacaoPedidoDetalheReservaCaixa", "Detalhe - Seleção de Caixas",
                                       "&Pesquisar Caixa", "ID_LOTE_ENTRADA", "T.NUMERO_CAIXA")
{
    TStringList& sql = Q_Selecao->SQL();
    // Every candidate starts unticked.
    sql.Add("SELECT /*PRG# 271*/ 0 SELECIONADO, T.ID_LOTE_ENTRADA, T.NUMERO_CAIXA, PR.CODIGO_PRODUTO,");
    sql.Add("       PR.DESCRICAO DESCRICAO_PRODUTO,");
    sql.Add("       NVL(T.DATA_IMPRESSA, NVL(T.DATA_ETIQUETA, T.DATA_PRODUCAO)) DATA_PRODUCAO, T.DATA_VALIDADE,");
    sql.Add("       C.CODIGO_CAMARA, C.ID_CAMARA, C.DESCRICAO CAMARA_DESCRICAO, E.DESCRICAO ENDERECO_DESCRICAO,");
    sql.Add("       T.ID_PALLET, E.ID_ENDERECO_ALMOXARIFADO");
    CaixasLivres(sql);
    // This line must stay last, since a search inserts its filter just above it, where the filter
    // extends the WHERE written by CaixasLivres.
    sql.Add(" ORDER BY T.ID_LOTE_ENTRADA");

    // The hidden key column is what Marca finds by chave_ to read each shown row's key.
    Coluna("ID_LOTE_ENTRADA", "", 0)->SetVisible(false);
    Coluna("NUMERO_CAIXA", "Caixa", 70);
    Coluna("ID_PALLET", "Pallet", 60);
    Coluna("CAMARA_DESCRICAO", "Câmara", 150);
    TcxGridDBColumn* endereco = Coluna("ENDERECO_DESCRICAO", "Endereço", 150);
    TcxGridDBColumn* producao = Coluna("DATA_PRODUCAO", "Data Produção", 100);
    Coluna("DATA_VALIDADE", " Data Validade", 100);
    // The grid shows boxes by production date, then address, whatever the query's order.
    producao->SetSortOrder(soAscending);
    producao->SetSortIndex(0);
    endereco->SetSortOrder(soAscending);
    endereco->SetSortIndex(1);
    B_Grava->OnClick = [this](TObject* s) { B_GravaClick(s); };
}

TF_DigitacaoPedidoDetalheReservaCaixa::~TF_DigitacaoPedidoDetalheReservaCaixa()
{
    if (F_DigitacaoPedidoDetalheReservaCaixa == this) {
        F_DigitacaoPedidoDetalheReservaCaixa = nullptr;
    }
}

void TF_DigitacaoPedidoDetalheReservaCaixa::B_GravaClick(TObject* /*Sender*/)
{
    // Answering anything but Yes leaves the dialog open with its ticks.
    if (MessageDlg("Deseja incluir as Caixas selecionados na reserva?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        return;
    }
    // Each box on its own: those written before a failure stay, and the dialog stays open.
    const Variant chaveItem = ItensPedido()->Q_Item_Pedido->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->Value();
    // The callback always returns true, so the walk never stops early.
    PercorreSelecionados([&] {
        auto insere = NovaQuery();
        insere->SQL().Add("INSERT /*PRG# 271*/ INTO KAVRO_VEN.ITEM_RESERVA_CAIXA");
        insere->SQL().Add("       (SEQUENCIAL_ITEM_PEDIDO, ID_LOTE_ENTRADA, DATA_RESERVA, USUARIO_RESERVA)");
        insere->SQL().Add("VALUES (:SEQUENCIAL_ITEM_PEDIDO, :ID_LOTE_ENTRADA, SYSDATE, USER)");
        insere->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(chaveItem);
        insere->ParamByName("ID_LOTE_ENTRADA")->SetValue(Q_Selecao->FieldByName("ID_LOTE_ENTRADA")->Value());
        insere->ExecSQL();
        return true;
    });
    // The item form's reservation data is refreshed before the dialog closes.
    F_DigitacaoPedidoDetalheProduto->AtualizaDadosReserva();
    Close();
}
