// The pallet choice: one row per pallet with free boxes of the product, its units in "Disponível"
// (which the user may lower), reserved in the query's order until the item is covered.
#include "order_items/U_DigitacaoPedidoDetalheReservaPallet.h"

#include <cmath>

#include "framework/U_FuncoesBanco.h"
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "rtl/ScopeGuard.h"
#include "vcl/Dialogs.h"

TF_DigitacaoPedidoDetalheReservaPallet* F_DigitacaoPedidoDetalheReservaPallet = nullptr;

// Rows are keyed by ID_PALLET and the search matches the pallet's ID_PALLET.
TF_DigitacaoPedidoDetalheReservaPallet::TF_DigitacaoPedidoDetalheReservaPallet(TComponent* owner)
    : TF_DigitacaoPedidoDetalheReserva(owner, "F_DigitacaoPedidoDetalheReservaPallet", "Detalhe - Seleção de Pallet",
                                       "&Pesquisar Pallet", "ID_PALLET", "TMP.ID_PALLET")
{
    const std::string producao = "NVL(T.DATA_IMPRESSA, NVL(T.DATA_ETIQUETA, T.DATA_PRODUCAO))";
    TStringList& sql = Q_Selecao->SQL();
    // The grouped query is wrapped as TMP so a search can filter on TMP.ID_PALLET, and " WHERE 1 =
    // 1" gives that filter a WHERE to join with "AND".
    sql.Add("SELECT /*PRG# 271*/ TMP.* FROM (");
    sql.Add("SELECT 0 SELECIONADO, T.ID_PALLET, PR.SEQUENCIAL_PRODUTO, C.ID_CAMARA, C.DESCRICAO CAMARA_DESCRICAO,");
    sql.Add("       E.ID_ENDERECO_ALMOXARIFADO, E.DESCRICAO ENDERECO_DESCRICAO,");
    sql.Add("       MIN(" + producao + ") DATA_PRODUCAO, MIN(T.DATA_VALIDADE) DATA_VALIDADE,");
    // Products moved with "L" count the units in their boxes, others count boxes. Example: a
    // pallet with three free boxes of 10 shows 30 under "L" and 3 otherwise.
    sql.Add("       SUM(CASE WHEN PR.FORMA_MOVIMENTACAO = 'L' THEN T.QUANTIDADE ELSE 1 END) QUANTIDADE");
    CaixasLivres(sql);
    sql.Add(" GROUP BY T.ID_PALLET, PR.SEQUENCIAL_PRODUTO, C.ID_CAMARA, C.DESCRICAO, E.ID_ENDERECO_ALMOXARIFADO,");
    sql.Add("          E.DESCRICAO) TMP");
    sql.Add(" WHERE 1 = 1");
    sql.Add(" ORDER BY TMP.ID_PALLET");

    Coluna("ID_PALLET", "Pallet", 60);
    Coluna("CAMARA_DESCRICAO", "Câmara", 150);
    Coluna("ENDERECO_DESCRICAO", "Endereço", 150);
    TcxGridDBColumn* producaoColuna = Coluna("DATA_PRODUCAO", "Menor Data Produção", 110);
    producaoColuna->SetSortOrder(soAscending);
    producaoColuna->SetSortIndex(0);
    Coluna("DATA_VALIDADE", "Menor Data Validade", 110);
    // The only editable column besides the check box, so the user can reserve less than the pallet
    // holds.
    Coluna("QUANTIDADE", "Disponível", 80)->Options().SetEditing(true);
    TcxGridDBColumn* endereco = cxGridSelecaoDBTV->GetColumnByFieldName("ENDERECO_DESCRICAO");
    endereco->SetSortOrder(soAscending);
    endereco->SetSortIndex(1);
    B_Grava->OnClick = [this](TObject* s) { B_GravaClick(s); };
}

TF_DigitacaoPedidoDetalheReservaPallet::~TF_DigitacaoPedidoDetalheReservaPallet()
{
    if (F_DigitacaoPedidoDetalheReservaPallet == this) {
        F_DigitacaoPedidoDetalheReservaPallet = nullptr;
    }
}

void TF_DigitacaoPedidoDetalheReservaPallet::B_GravaClick(TObject* /*Sender*/)
{
    if (MessageDlg("Deseja incluir os Pallet's selecionados na reserva?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        return;
    }
    TF_DigitacaoPedidoDetalheProduto& item = *F_DigitacaoPedidoDetalheProduto;
    // The group is refreshed and the dialog closes also when an insert fails.
    const TScopeExit fecha([this, &item] {
        item.AtualizaDadosReserva();
        Close();
    });
    TDataSet* itens = ItensPedido()->Q_Item_Pedido;
    // TOTAL_RESERVA comes from the item form's reservation query and counts as 0 when that query
    // is closed or empty.
    const double reservado = item.Q_Reserva->Active() && !item.Q_Reserva->IsEmpty()
                                 ? item.Q_Reserva->FieldByName("TOTAL_RESERVA")->AsFloat()
                                 : 0;
    // Both sides are rounded to whole units: QUANTIDADE 100 with 40 reserved leaves 60.
    double restante = std::nearbyint(itens->FieldByName("QUANTIDADE")->AsFloat()) - std::nearbyint(reservado);
    const Variant chaveItem = itens->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->Value();
    if (restante <= 0) {
        return;
    }
    // In the candidates' order, until the item is covered.
    PercorreSelecionados([&] {
        const double disponivel = Q_Selecao->FieldByName("QUANTIDADE")->AsFloat();
        auto insere = NovaQuery();
        insere->SQL().Add("INSERT /*PRG# 271*/ INTO KAVRO_VEN.ITEM_RESERVA_PALLET");
        insere->SQL().Add(
            "       (SEQUENCIAL_ITEM_PEDIDO, ID_PALLET, DATA_RESERVA, USUARIO_RESERVA, QUANTIDADE_RESERVADA)");
        insere->SQL().Add("VALUES (:SEQUENCIAL_ITEM_PEDIDO, :ID_PALLET, SYSDATE, USER, :QUANTIDADE_RESERVADA)");
        insere->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(chaveItem);
        insere->ParamByName("ID_PALLET")->SetValue(Q_Selecao->FieldByName("ID_PALLET")->Value());
        // Each pallet gives at most what is still missing, and a false return ends the walk.
        // Example: 60 missing and ticked pallets of 50 and 30 reserve 50, then 10, and the second
        // leaves restante at -20, which stops before a third.
        insere->ParamByName("QUANTIDADE_RESERVADA")->SetAsFloat(disponivel <= restante ? disponivel : restante);
        insere->ExecSQL();
        restante -= std::nearbyint(disponivel);
        return restante > 0;
    });
}
