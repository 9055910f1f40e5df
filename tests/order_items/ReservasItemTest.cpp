// The item form's " Reservas " group: the item's total and what is still uncovered, the box and
// pallet dialogs over the product's free stock (the candidate rules, the search, select all, the
// reserve walks) and the deletions, and the item stored before a reservation.
#include <gtest/gtest.h>

#include "grid/GridInput.h"
#include "order_items/U_DigitacaoPedidoDetalheReservaCaixa.h"
#include "order_items/U_DigitacaoPedidoDetalheReservaPallet.h"
#include "order_items/AbasItem.h"
#include "support/GridExpect.h"

using abasitem::AbasItemTest;
using pedidostest::Linhas;

namespace {

// Fixture over AbasItemTest that seeds one warehouse of company 1 with three rooms and four
// addresses, plus order 50 and its item 70. Its helpers insert pallets and boxes, script the next
// reservation dialog and read a grid column as shown.
class ReservasItemTest : public AbasItemTest {
protected:
    // Addresses 1 and 2 lie in room 1, address 3 in room 2 (not for sale) and address 4 in room 3,
    // the separation room. In the tests below, a pallet's address decides its room.
    void SetUp() override
    {
        // The base set-up runs first, so the inserts below land on top of what it prepared.
        AbasItemTest::SetUp();
        // Warehouse 1 of company 1: cold room 1 for sale, 2 not for sale, 3 the separation room.
        Executa(
            "INSERT INTO KAVRO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA) VALUES (1, 1);\n"
            "INSERT INTO KAVRO_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO, NAO_DISPONIVEL_VENDA) "
            "VALUES (1, 'C1', 'Câmara 1', 0);\n"
            "INSERT INTO KAVRO_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO, NAO_DISPONIVEL_VENDA) "
            "VALUES (2, 'C2', 'Câmara 2', 1);\n"
            "INSERT INTO KAVRO_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO, NAO_DISPONIVEL_VENDA) "
            "VALUES (3, 'C3', 'Separação', 0);\n"
            "UPDATE KAVRO_VEN.PARAMETROS SET ID_CAMARA_SEPARACAO = 3 WHERE CODIGO_EMPRESA = 1;\n"
            "INSERT INTO KAVRO_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, DESCRICAO, ID_CAMARA, "
            "CODIGO_ALMOXARIFADO) VALUES (1, 'A-01', 1, 1);\n"
            "INSERT INTO KAVRO_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, DESCRICAO, ID_CAMARA, "
            "CODIGO_ALMOXARIFADO) VALUES (2, 'A-02', 1, 1);\n"
            "INSERT INTO KAVRO_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, DESCRICAO, ID_CAMARA, "
            "CODIGO_ALMOXARIFADO) VALUES (3, 'B-01', 2, 1);\n"
            "INSERT INTO KAVRO_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, DESCRICAO, ID_CAMARA, "
            "CODIGO_ALMOXARIFADO) VALUES (4, 'S-01', 3, 1);");
        Pedido(50);
        // Item 70 of order 50 has quantity 10 in units. The fixed sequence lets the checks select
        // reservation rows by SEQUENCIAL_ITEM_PEDIDO = 70, and 10 is the figure the "Faltam"
        // captions count down from.
        Item(50, 10, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "70"}, {"TIPO_UNIDADE_MEDIDA", "'U'"}});
    }
    // Situation "C", the default, is the situation of every pallet the dialogs below offer.
    void Pallet(int id, int endereco, const char* situacao = "C")
    {
        Executa("INSERT INTO KAVRO_PCP.PALLET (ID_PALLET, SITUACAO, ID_ENDERECO_ALMOXARIFADO) VALUES (" +
                std::to_string(id) + ", '" + situacao + "', " + std::to_string(endereco) + ");");
    }
    // A box of product 1 on a pallet, produced `producao` (an expression) with `quantidade` units.
    void Caixa(int id, int pallet, const std::string& producao = "SYSDATE - 2", double quantidade = 1,
               const std::string& outras = "", const std::string& valores = "")
    {
        // Every box is of product sequence 1 and is valid until SYSDATE + 30. Its number is id +
        // 1100, so box 1 shows as 1101 and box 12 as 1112. `outras` names extra columns and
        // `valores` gives their values. Each must begin with a comma and keep the same order, or
        // the column and value lists no longer match.
        Executa(
            "INSERT INTO KAVRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, QUANTIDADE, "
            "ID_PALLET, DATA_PRODUCAO, DATA_VALIDADE" +
            outras + ") VALUES (" + std::to_string(id) + ", " + std::to_string(id + 1100) + ", 1, " +
            std::to_string(quantidade) + ", " + std::to_string(pallet) + ", " + producao + ", SYSDATE + 30" + valores +
            ");");
    }
    // The reservation dialog of the next click: `script` acts on it.
    template <class T>
    void NaReserva(T*& global, const std::function<void(T&, FormDriver&)>& script)
    {
        // The caption chooses the dialog by T. The handler captures the pointer variable by
        // reference and dereferences it only when the dialog shows, so it reads the form pointer
        // at that moment rather than when the handler is registered.
        modals.On(std::is_same_v<T, TF_DigitacaoPedidoDetalheReservaPallet> ? "Detalhe - Seleção de Pallet"
                                                                            : "Detalhe - Seleção de Caixas",
                  [&global, script](FormDriver& d) { script(*global, d); });
    }
    [[nodiscard]] static std::vector<std::string> Coluna(TcxGridDBTableView& view, const char* campo)
    {
        std::vector<std::string> valores;
        // Rows are read through ViewData, so the list follows what the grid shows, in its order.
        // The order and search checks below rely on this.
        const int indice = view.GetColumnByFieldName(campo)->Index();
        for (int i = 0; i < view.ViewData().RowCount(); ++i) {
            valores.push_back(view.ViewData().Rows(i)->DisplayTexts(indice));
        }
        return valores;
    }
};

TEST_F(ReservasItemTest, TheBoxDialogOffersOnlyFreeBoxesSearchesAndReservesEveryTickedOne)
{
    // Incubation time 3 for the product: box 3, produced two hours ago, is left out, while boxes
    // produced days ago are offered.
    Executa("UPDATE KAVRO_VEN.PRODUTO SET TEMPO_INCUBACAO = 3;");
    // Pallets 1 and 2, on addresses 1 and 2, are the only ones the box dialog may draw from. Each
    // pallet from 3 to 7 carries one reason to be excluded.
    for (int p : {1, 2}) {
        Pallet(p, p);
    }
    Pallet(3, 1, "X");  // neither closed nor in stock
    Pallet(4, 3);       // in a room not for sale
    Pallet(5, 4);       // in the separation room
    Pallet(6, 1, "I");  // with an open separation occurrence
    Pallet(7, 1);       // reserved for another item
    // Occurrence 1 is open on pallet 6. Occurrence 2, on pallet 1, has DATA_ESTORNO set and so
    // does not remove pallet 1. Item 99 holds pallet 7 and box 11, both reserved elsewhere.
    Executa(
        "INSERT INTO KAVRO_VEN.LOTE_SEPARACAO_OCORRENCIA (ID_LOTE_SEPARACAO_OCORRENCIA, ID_PALLET) VALUES (1, 6);\n"
        "INSERT INTO KAVRO_VEN.LOTE_SEPARACAO_OCORRENCIA (ID_LOTE_SEPARACAO_OCORRENCIA, ID_PALLET, DATA_ESTORNO) "
        "VALUES (2, 1, SYSDATE);\n"
        "INSERT INTO KAVRO_VEN.ITEM_RESERVA_PALLET (SEQUENCIAL_ITEM_PEDIDO, ID_PALLET, QUANTIDADE_RESERVADA) "
        "VALUES (99, 7, 1);\n"
        "INSERT INTO KAVRO_VEN.ITEM_RESERVA_CAIXA (SEQUENCIAL_ITEM_PEDIDO, ID_LOTE_ENTRADA) VALUES (99, 11);");
    Caixa(1, 1, "SYSDATE - 3");
    Caixa(2, 2, "SYSDATE - 5");
    // Printed long ago though produced now: the printed date counts.
    Caixa(12, 1, "SYSDATE", 1, ", DATA_IMPRESSA", ", SYSDATE - 4");
    Caixa(3, 1, "SYSDATE - 2 / 24");  // still incubating
    for (int p : {3, 4, 5, 6, 7}) {
        // One box goes on each excluded pallet: ids 23 to 27 (10 + p + 10), numbers 1123 to 1127.
        // None of them may appear in the dialog.
        Caixa(10 + p + 10, p);
    }
    // Expedited and cancelled boxes on pallet 1 are left out as well. Of the seven boxes on
    // pallets 1 and 2, only boxes 1, 2 and 12 remain.
    Caixa(4, 1, "SYSDATE - 2", 1, ", EXPEDIDO", ", 1");
    Caixa(5, 1, "SYSDATE - 2", 1, ", CANCELADO", ", 1");
    Caixa(11, 1);  // reserved as a box for another item

    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        di.Page("PageControl1", "TabSheet2");
        NaReserva<TF_DigitacaoPedidoDetalheReservaCaixa>(
            F_DigitacaoPedidoDetalheReservaCaixa, [&](TF_DigitacaoPedidoDetalheReservaCaixa& r, FormDriver& d) {
                // Opened from the item, the dialog only reserves: there is no "Novo", and the save
                // button reads "&Reservar".
                EXPECT_FALSE(r.B_Novo->Visible());
                EXPECT_EQ(r.B_Grava->Caption(), "&Reservar");
                // Shown by production date: box 2 (5 days), 12 (printed 4 days ago), 1 (3 days).
                EXPECT_EQ(Coluna(*r.cxGridSelecaoDBTV, "NUMERO_CAIXA"),
                          (std::vector<std::string>{"1102", "1112", "1101"}));
                // Searching "12" leaves only box 1112. A blank search followed by Enter brings
                // back all three candidates.
                d.Type("Word_Search", "12").Click("B_Pesquisa");
                EXPECT_EQ(Coluna(*r.cxGridSelecaoDBTV, "NUMERO_CAIXA"), (std::vector<std::string>{"1112"}));
                d.Type("Word_Search", " ").Key("Enter");
                EXPECT_EQ(r.Q_Selecao->RecordCount(), 3);
                // Select all ticks the three rows, then row 0 (box 1102) is unticked, leaving
                // boxes 1112 and 1101 to reserve.
                d.Click("b_SelecionarTodos");
                ASSERT_EQ(UserToggleGridCheck(*r.cxGridSelecaoDBTV, 0, *r.cxGridSelecaoDBTVSELECIONADO), "");
                // The first confirmation, answered No, keeps the dialog open with nothing written.
                // The second, answered Yes, writes both reservations and closes the dialog.
                Espera("Deseja incluir as Caixas selecionados na reserva?", mtConfirmation, mrNo);
                d.Click("B_Grava");
                EXPECT_TRUE(r.Visible()) << "No: nothing written, the dialog stays";
                Espera("Deseja incluir as Caixas selecionados na reserva?", mtConfirmation, mrYes);
                d.Click("B_Grava");
            });
        di.Click("btnReservaCaixa");
        // Once closed, the dialog's global pointer is null and the item's labels are recounted: 10
        // minus two boxes of one unit gives "Faltam: 08", with two rows in Q_ReservaCaixa.
        EXPECT_EQ(F_DigitacaoPedidoDetalheReservaCaixa, nullptr);
        EXPECT_EQ(item.lblFaltamReserva->Caption(), "Faltam: 08");
        EXPECT_EQ(item.Q_ReservaCaixa->RecordCount(), 2);
        // The box of the focused row goes, after the question.
        Espera("Deseja excluir a Caixa da reserva?", mtConfirmation, mrYes);
        // Deleting the focused reservation gives one unit back, so the caption reads 09. The row
        // left in the database is box 12, so the focused row was box 1. The kept row records the
        // reserving user, VEND1.
        di.Click("btnExcluiReservaCaixa");
        EXPECT_EQ(item.lblFaltamReserva->Caption(), "Faltam: 09");
        Sai(di);
    });
    ExpectRows(
        "SELECT ID_LOTE_ENTRADA, USUARIO_RESERVA FROM KAVRO_VEN.ITEM_RESERVA_CAIXA "
        "WHERE SEQUENCIAL_ITEM_PEDIDO = 70",
        {{"12", "VEND1"}});
}

TEST_F(ReservasItemTest, PalletsAreReservedInTheQueryOrderUntilTheItemIsCovered)
{
    // Units by the box's quantity; pallet 3 is the oldest, shown first, walked last.
    Executa("UPDATE KAVRO_VEN.PRODUTO SET FORMA_MOVIMENTACAO = 'L';");
    // Pallets 1, 2 and 3 all sit on address 1 in room 1, holding one box each of 6, 8 and 5 units.
    for (int p : {1, 2, 3}) {
        Pallet(p, 1);
    }
    Caixa(1, 1, "SYSDATE - 2", 6);
    Caixa(2, 2, "SYSDATE - 2", 8);
    Caixa(3, 3, "SYSDATE - 9", 5);
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        di.Page("PageControl1", "TabSheet2");
        EXPECT_EQ(item.lblTotalItemReserva->Caption(), "Total do Ítem: 10");
        EXPECT_EQ(item.lblFaltamReserva->Caption(), "Faltam: 10");
        NaReserva<TF_DigitacaoPedidoDetalheReservaPallet>(
            F_DigitacaoPedidoDetalheReservaPallet, [&](TF_DigitacaoPedidoDetalheReservaPallet& r, FormDriver& d) {
                // Oldest production shows first: pallet 3 (9 days) comes before pallets 1 and 2.
                EXPECT_EQ(Coluna(*r.cxGridSelecaoDBTV, "ID_PALLET"), (std::vector<std::string>{"3", "1", "2"}));
                d.Click("b_SelecionarTodos");
                Espera("Deseja incluir os Pallet's selecionados na reserva?", mtConfirmation, mrYes);
                // With all three ticked, the walk takes all 6 units of pallet 1 (4 still missing),
                // then 4 of pallet 2's 8 units. It stops once the item's 10 are covered, so pallet
                // 3 gets nothing.
                d.Click("B_Grava");
            });
        di.Click("btnReservaPallet");
        // Fully covered, the missing count reads 0 and is painted red.
        EXPECT_EQ(item.lblFaltamReserva->Caption(), "Faltam: 0");
        EXPECT_EQ(item.lblFaltamReserva->Font().Color(), clRed);
        Sai(di);
    });
    ExpectRows("SELECT ID_PALLET, QUANTIDADE_RESERVADA FROM KAVRO_VEN.ITEM_RESERVA_PALLET ORDER BY 1",
               {{"1", "6"}, {"2", "4"}});

    // Covered: the confirmation writes nothing and closes.
    Altera([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        di.Page("PageControl1", "TabSheet2");
        NaReserva<TF_DigitacaoPedidoDetalheReservaPallet>(
            F_DigitacaoPedidoDetalheReservaPallet, [&](TF_DigitacaoPedidoDetalheReservaPallet& r, FormDriver& d) {
                // Pallets 1 and 2 are held by item 70, so only pallet 3 remains. Confirming it
                // leaves the table at two rows.
                EXPECT_EQ(r.Q_Selecao->RecordCount(), 1) << "reserved pallets are not offered again";
                d.Click("b_SelecionarTodos");
                Espera("Deseja incluir os Pallet's selecionados na reserva?", mtConfirmation, mrYes);
                d.Click("B_Grava");
            });
        di.Click("btnReservaPallet");
        Sai(di);
    });
    ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.ITEM_RESERVA_PALLET", {{"2"}});

    // 40 units on a pallet, 15 typed in "Disponível", 30 remaining: 15 reserved.
    Executa(
        "DELETE FROM KAVRO_VEN.ITEM_RESERVA_PALLET;\nUPDATE KAVRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 30;\n"
        "UPDATE KAVRO_PCP.LOTE_ENTRADA SET QUANTIDADE = 40 WHERE ID_LOTE_ENTRADA = 1;");
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        di.Page("PageControl1", "TabSheet2");
        NaReserva<TF_DigitacaoPedidoDetalheReservaPallet>(
            F_DigitacaoPedidoDetalheReservaPallet, [&](TF_DigitacaoPedidoDetalheReservaPallet& r, FormDriver& d) {
                TcxGridDBTableView& v = *r.cxGridSelecaoDBTV;
                const int linha = 1;  // pallet 1, after the older pallet 3
                ASSERT_EQ(UserClickGridCell(v, linha, *v.GetColumnByFieldName("QUANTIDADE")), "");
                v.TypeIntoCell("15");
                // The typed 15 is posted into the row before the row is ticked. The reservation
                // then takes those 15 of the pallet's 40.
                v.PostEditValue();
                ASSERT_EQ(UserToggleGridCheck(v, linha, *r.cxGridSelecaoDBTVSELECIONADO), "");
                Espera("Deseja incluir os Pallet's selecionados na reserva?", mtConfirmation, mrYes);
                d.Click("B_Grava");
            });
        di.Click("btnReservaPallet");
        // 30 − 15 = 15 still missing. The deletion is answered No, so pallet 1's row stays, as the
        // final check shows.
        EXPECT_EQ(item.lblFaltamReserva->Caption(), "Faltam: 15");
        Espera("Deseja excluir o Pallet da reserva?", mtConfirmation, mrNo);
        di.Click("btnExcluiReservaPallet");
        Sai(di);
    });
    ExpectRows("SELECT ID_PALLET, QUANTIDADE_RESERVADA FROM KAVRO_VEN.ITEM_RESERVA_PALLET", {{"1", "15"}});
}

TEST_F(ReservasItemTest, ANewItemIsStoredBeforeItsReservationAndTwelveReservedLeaveNothingMissing)
{
    // One pallet with one box of one unit gives the box dialog something to show for the new item.
    Pallet(1, 1);
    Caixa(1, 1);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        di.Type("Codigo_Produto", "1001").Type("DBEdit2", "12");
        Itens().FieldByName("VALOR_UNITARIO")->SetAsFloat(10);
        di.Page("PageControl1", "TabSheet2");
        NaReserva<TF_DigitacaoPedidoDetalheReservaCaixa>(
            F_DigitacaoPedidoDetalheReservaCaixa, [&](TF_DigitacaoPedidoDetalheReservaCaixa&, FormDriver& d) {
                // While the dialog is open the table already holds two items, 70 and the new one,
                // so the new item was stored before the dialog opened.
                ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO", {{"2"}});
                d.Click("B_Sair");
            });
        di.Click("btnReservaCaixa");
        // After the dialog closes with Sair, the item dataset is in edit on the stored row instead
        // of in insert.
        EXPECT_EQ(Itens().State(), dsEdit) << "the stored item is back in edit";
        Sai(di);
    });
    // The new item kept its quantity of 12.
    ExpectRows("SELECT QUANTIDADE FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO <> 70", {{"12"}});

    // The new item is dropped and item 70 gets a pallet reservation of 4, so the item opens with
    // 10 − 4 = "Faltam: 06".
    Executa(
        "DELETE FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO <> 70;\n"
        "INSERT INTO KAVRO_VEN.ITEM_RESERVA_PALLET (SEQUENCIAL_ITEM_PEDIDO, ID_PALLET, QUANTIDADE_RESERVADA) "
        "VALUES (70, 1, 4);");
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        EXPECT_EQ(item.lblFaltamReserva->Caption(), "Faltam: 06");
        // Reserving 12 on an item of 10 covers more than needed. After AtualizaDadosReserva
        // re-reads, the caption shows 0 rather than a negative figure. The pallet row carries the
        // description of room 1, where address 1 lies.
        Executa("UPDATE KAVRO_VEN.ITEM_RESERVA_PALLET SET QUANTIDADE_RESERVADA = 12;");
        item.AtualizaDadosReserva();
        EXPECT_EQ(item.lblFaltamReserva->Caption(), "Faltam: 0");
        EXPECT_EQ(item.Q_ReservaPallet->FieldByName("CAMARA_DESCRICAO")->AsString(), "Câmara 1");
        Sai(di);
    });
}

}  // namespace
