// Cutting the order form's focused item and recovering or discarding the client's cuts, as the
// order form opens the cut dialog and the cut list: the refusals, the stored cut and its
// replication mode, a failed cut that keeps nothing, the recovery's quantities and the limits.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "grid/Grid.h"
#include "grid/GridInput.h"
#include "order_items/U_DigitacaoPedidoCorteProduto.h"
#include "order_items/U_DigitacaoPedidoListaCortesProdutos.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

// Fixture that opens the cut dialog and the cut list as modal forms over the order form and reads
// an item's cut columns.
class ProductCutTest : public PedidosTest {
protected:
    // The cut dialog over order `pedido`'s first item, `roteiro` acting on it.
    void Corta(int pedido, const FormScript& roteiro)
    {
        NaTela(pedido, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
            // The script is registered before ShowModal, so it runs while the dialog is modal; it
            // reaches the dialog through the global pointer assigned next.
            modals.On("TF_DigitacaoPedidoCorteProduto", roteiro);
            F_DigitacaoPedidoCorteProduto = new TF_DigitacaoPedidoCorteProduto(&f);
            F_DigitacaoPedidoCorteProduto->ShowModal();
            F_DigitacaoPedidoCorteProduto->Free();
        });
    }
    // The cut list over order `pedido` on the form.
    void Lista(int pedido, const std::function<void(TF_DigitacaoPedidoListaCortesProdutos&, FormDriver&)>& roteiro)
    {
        NaTela(pedido, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
            // The wrapper reads the global list pointer only when the modal opens, by which time
            // the assignment below has set it.
            modals.On("TF_DigitacaoPedidoListaCortesProdutos",
                      [&](FormDriver& d) { roteiro(*F_DigitacaoPedidoListaCortesProdutos, d); });
            F_DigitacaoPedidoListaCortesProdutos = new TF_DigitacaoPedidoListaCortesProdutos(&f);
            F_DigitacaoPedidoListaCortesProdutos->ShowModal();
            F_DigitacaoPedidoListaCortesProdutos->Free();
        });
    }
    [[nodiscard]] Linhas Item(int sequencial)
    {
        // The NVLs make an uncut item read {quantity, "0", "0", "-", "0", "-"}: quantity, cut
        // quantity, expedited flag, cut user, redeemed quantity and justification.
        return Consulta(
            "SELECT QUANTIDADE, NVL(QUANTIDADE_CORTE, 0), EXPEDIDO, NVL(USUARIO_CORTE, '-'), "
            "NVL(QUANTIDADE_RESGATADA, 0), NVL(JUSTIFICATIVA_CORTE, '-') FROM KAVRO_VEN.ITEM_PEDIDO "
            "WHERE SEQUENCIAL_ITEM_PEDIDO = " +
            std::to_string(sequencial));
    }
    // A cut item of product `produto` on order 900 of client 10.
    void ItemCortado(int sequencial, const char* tipo, double corte, double pesoMedio, int produto = 1)
    {
        // Quantity 0 with cut and original both `corte`, cut by VEND2 with shipping mode L and
        // table price 11, so the whole item is a pending cut that a recovery can copy.
        PedidosTest::Item(900, 0, 10,
                          {{"SEQUENCIAL_ITEM_PEDIDO", std::to_string(sequencial)},
                           {"SEQUENCIAL_PRODUTO", std::to_string(produto)},
                           {"TIPO_UNIDADE_MEDIDA", std::string("'") + tipo + "'"},
                           {"QUANTIDADE_CORTE", std::to_string(corte)},
                           {"QUANTIDADE_ORIGINAL", std::to_string(corte)},
                           {"PESO_MEDIO_ESTOQUE", std::to_string(pesoMedio)},
                           {"VALOR_UNITARIO_TABELA", "11"},
                           {"MODO_EMBARQUE", "'L'"},
                           {"DATA_CORTE", "SYSDATE"},
                           {"USUARIO_CORTE", "'VEND2'"}});
    }
    // Walks the pending query from its first row and returns the item numbers in the list's order.
    [[nodiscard]] static std::vector<std::string> Pendentes(TF_DigitacaoPedidoListaCortesProdutos& l)
    {
        std::vector<std::string> itens;
        for (l.Q_Pendentes->First(); !l.Q_Pendentes->Eof(); l.Q_Pendentes->Next()) {
            itens.push_back(l.Q_Pendentes->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsString());
        }
        return itens;
    }
    static void Marca(TF_DigitacaoPedidoListaCortesProdutos& l, int linha)
    {
        TcxGridDBBandedTableView& g = *l.cxGridPendentesDBBTV;
        // An empty text means the toggle happened; any other text is the reason it did not.
        ASSERT_EQ(UserToggleGridCheck(g, linha, *g.GetColumnByFieldName("FLAG")), "");
    }
};

TEST_F(ProductCutTest, AUnitItemIsCutUpToItsOriginalQuantityWithAJustification)
{
    Pedido(1001);
    PedidosTest::Item(
        1001, 20, 10,
        {{"SEQUENCIAL_ITEM_PEDIDO", "50"}, {"TIPO_UNIDADE_MEDIDA", "'U'"}, {"QUANTIDADE_ORIGINAL", "20"}});
    const char* const maior =
        "Operação não permitida! A Quantidade de Corte não pode ser maior que a Quantidade Original do item do pedido!";
    Corta(1001, [&](FormDriver& c) {
        auto& f = *F_DigitacaoPedidoCorteProduto;
        // A unit item gets a cut edit with no decimals.
        EXPECT_EQ(f.nedtQtdeCortar->Decimals(), 0);
        EXPECT_EQ(f.nedtQtdeCortar->Value(), 0);
        EXPECT_EQ(f.dbtQuantidadeOriginal->Caption(), "20");
        dialogs.Answer("A quantidade à cortar deve ser maior que zero!", mrOk);
        c.Click("btnCortarProduto");
        c.Type("nedtQtdeCortar", "21");
        dialogs.Answer("A Justificativa deve ser preenchida!", mrOk);
        c.Click("btnCortarProduto");
        // After the missing justification the focus goes to the justification memo.
        EXPECT_EQ(c.FocusedName(), "mmJustificativa");
        dialogs.Answer(maior, mrOk);
        c.Type("mmJustificativa", "Falta");
        c.Click("btnCortarProduto");
        // The refused 21 (more than the original 20) leaves the item unchanged.
        EXPECT_EQ(Item(50), (Linhas{{"20", "0", "0", "-", "0", "-"}}));
        c.Type("nedtQtdeCortar", "20");
        c.Click("btnCortarProduto");
    });
    EXPECT_TRUE(MessagesAre(dialogs, {{mtInformation, "A quantidade à cortar deve ser maior que zero!"},
                                      {mtInformation, "A Justificativa deve ser preenchida!"},
                                      {mtWarning, maior}}));
    // The cut of 20 leaves quantity 0, marks it expedited and records the logged-in VEND1 as the
    // cut user.
    EXPECT_EQ(Item(50), (Linhas{{"0", "20", "1", "VEND1", "0", "Falta"}}));
    // The replication mode is switched on for the cut and off after it.
    EXPECT_EQ(replicacao, (std::vector<std::string>{"ENABLE", "DISABLE"}));

    // Nothing is left to cut.
    dialogs.ClearShown();
    // With 20 of the original 20 already cut, one more unit gives 21 and meets the same warning.
    Corta(1001, [&](FormDriver& c) {
        dialogs.Answer(maior, mrOk);
        c.Type("nedtQtdeCortar", "1");
        c.Type("mmJustificativa", "Falta");
        c.Click("btnCortarProduto");
        c.Click("B_Sair");
    });
    EXPECT_TRUE(MessagesAre(dialogs, {{mtWarning, maior}}));
}

TEST_F(ProductCutTest, AFailedCutKeepsNothingAndLeavesReplicationModeOff)
{
    Pedido(1001);
    // Without the 'U' unit type the cut edit takes 3 decimals, as the check inside the dialog
    // shows.
    PedidosTest::Item(1001, 12.5, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "50"}, {"QUANTIDADE_ORIGINAL", "12.5"}});
    // Makes the cut fail; the error form is expected to show ORA-20011.
    falhaReplicacao = true;
    std::string erro;
    modals.On("TF_Erro", [&](FormDriver& d) {
        erro = d.Text("Memo1");
        d.Click("SpeedButton1");
    });
    Corta(1001, [&](FormDriver& c) {
        EXPECT_EQ(F_DigitacaoPedidoCorteProduto->nedtQtdeCortar->Decimals(), 3);
        // The comma is the decimal separator, so this is 2.345.
        c.Type("nedtQtdeCortar", "2,345");
        c.Type("mmJustificativa", "Avaria");
        c.Click("btnCortarProduto");
        // After the failure the dialog stays open.
        EXPECT_TRUE(F_DigitacaoPedidoCorteProduto->Visible());
        c.Click("B_Sair");
    });
    EXPECT_NE(erro.find("ORA-20011"), std::string::npos) << erro;
    // Replication is switched off even though the cut failed.
    EXPECT_EQ(replicacao, (std::vector<std::string>{"ENABLE", "DISABLE"}));
    // Nothing of the cut is kept; the quantity reads "12,5" with the comma separator.
    EXPECT_EQ(Item(50), (Linhas{{"12,5", "0", "0", "-", "0", "-"}}));
}

TEST_F(ProductCutTest, ARecoveryAddsTheWholeCutAndRedeemsWhatTheStockCovers)
{
    Pedido(900);
    ItemCortado(60, "U", 10, 2.5);
    Pedido(1001);
    PedidosTest::Item(1001, 5, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "70"}, {"TIPO_UNIDADE_MEDIDA", "'U'"}});
    // Stock of 6 units weighing 15, which is 6 times the average weight 2.5.
    saldoEstoque[1] = {6, 15};
    Lista(1001, [&](TF_DigitacaoPedidoListaCortesProdutos& l, FormDriver& d) {
        ASSERT_EQ(Pendentes(l), std::vector<std::string>{"60"});
        EXPECT_EQ(l.Q_Pendentes->FieldByName("QTDE_CORTE")->AsFloat(), 10);
        // 10 cut units at average weight 2.5 give 25.
        EXPECT_EQ(l.Q_Pendentes->FieldByName("PESO_CORTE")->AsFloat(), 25);
        // The product is sold by the kilogram: the cut is worth its weight.
        EXPECT_EQ(l.Q_Pendentes->FieldByName("VALOR_TOTAL_ITEM")->AsFloat(), 250);
        // Only the marked rows are recovered.
        Marca(l, 0);
        d.Click("btnRecuperar");
    });
    // Item 70 of 5 units gets the whole cut of 10, giving 15, not just the 6 in stock.
    EXPECT_EQ(Consulta("SELECT QUANTIDADE, EXPEDIDO FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 70"),
              (Linhas{{"15", "0"}}));
    // Only the 6 units the stock covers are redeemed, so the cut stays pending.
    EXPECT_EQ(Item(60)[0][4], "6");
    EXPECT_EQ(replicacao, (std::vector<std::string>{"ENABLE", "DISABLE"}));
    // Still pending: 6 of the 10 units are redeemed.
    Lista(1001, [&](TF_DigitacaoPedidoListaCortesProdutos& l, FormDriver& d) {
        EXPECT_EQ(Pendentes(l), std::vector<std::string>{"60"});
        d.Click("B_Sair");
    });

    // Into an order without the product: a new item like the cut one.
    Pedido(1002);
    // Order 1002 has no item of product 1, so the recovery creates one copying product, unit type,
    // shipping mode and table price, with the 10 cut units.
    Lista(1002, [&](TF_DigitacaoPedidoListaCortesProdutos& l, FormDriver& d) {
        Marca(l, 0);
        d.Click("btnRecuperar");
    });
    EXPECT_EQ(Consulta("SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, VALOR_UNITARIO_TABELA, MODO_EMBARQUE, "
                       "TIPO_UNIDADE_MEDIDA FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1002"),
              (Linhas{{"1", "10", "10", "11", "L", "U"}}));
}

TEST_F(ProductCutTest, AWeightCutRecoveredWithEnoughStockIsNoLongerPending)
{
    Pedido(900);
    ItemCortado(61, "P", 26, 2.5);
    Pedido(1001);
    saldoEstoque[1] = {12, 30};
    Lista(1001, [&](TF_DigitacaoPedidoListaCortesProdutos& l, FormDriver& d) {
        // A cut of 26 at average weight 2.5 is 10.4 units, shown as 11.
        EXPECT_EQ(l.Q_Pendentes->FieldByName("QTDE_CORTE")->AsFloat(), 11);
        EXPECT_EQ(l.Q_Pendentes->FieldByName("PESO_CORTE")->AsFloat(), 26);
        // Selects every pending row before recovering.
        d.Click("btnSelecionarTodos");
        d.Click("btnRecuperar");
    });
    // Stock of 12 units and 30 covers the 26 cut, so all of it is redeemed.
    EXPECT_EQ(Item(61)[0][4], "26");
    EXPECT_EQ(
        Consulta("SELECT QUANTIDADE, TIPO_UNIDADE_MEDIDA FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1001"),
        (Linhas{{"26", "P"}}));
    Lista(1001, [&](TF_DigitacaoPedidoListaCortesProdutos& l, FormDriver& d) {
        // Fully redeemed, the cut leaves the pending list and the recover button is disabled.
        EXPECT_TRUE(Pendentes(l).empty());
        EXPECT_FALSE(l.btnRecuperar->Enabled());
        d.Click("B_Sair");
    });
}

TEST_F(ProductCutTest, TheCreditLimitIsCheckedBeforeTheSelectionAndADiscardMovesTheCut)
{
    Pedido(900);
    ItemCortado(62, "U", 4, 2.5);
    Pedido(1001);
    saldoEstoque[1] = {100, 250};
    // Leaves the client without credit, so any recovery exceeds the limit.
    SemCredito();
    const char* const credito = "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !";
    Lista(1001, [&](TF_DigitacaoPedidoListaCortesProdutos&, FormDriver& d) {
        dialogs.Answer(credito, mrOk);
        // Nothing is marked, yet the credit warning appears: the limit is checked before the
        // selection.
        d.Click("btnRecuperar");
        d.Click("B_Sair");
    });
    ASSERT_FALSE(dialogs.Shown().empty());
    EXPECT_EQ(dialogs.Shown().back().request.Text, credito);
    EXPECT_EQ(dialogs.Shown().back().request.Caption, ".:: Advertência ::.");
    EXPECT_EQ(dialogs.Shown().back().request.Type, mtWarning);

    dialogs.ClearShown();
    Lista(1001, [&](TF_DigitacaoPedidoListaCortesProdutos& l, FormDriver& d) {
        dialogs.Answer("Não há itens selecionados para realizar o descarte!", mrOk);
        // With nothing marked the discard is refused with this message.
        d.Click("btnDescartar");
        Marca(l, 0);
        dialogs.Answer(
            "Os itens selecionados serão descartados e não aparecerão mais como corte a ser resgatado. Confirma "
            "Operação?",
            mrYes);
        // Confirmed with Yes, the marked cut moves from the pending list to the discarded one
        // under the user VEND1.
        d.Click("btnDescartar");
        EXPECT_TRUE(Pendentes(l).empty());
        EXPECT_EQ(l.Q_Descartados->RecordCount(), 1);
        EXPECT_EQ(l.Q_Descartados->FieldByName("USUARIO_DESCARTE")->AsString(), "VEND1");
        d.Click("B_Sair");
    });

    // A discarded cut stays listed when its product has no stock row: only the pending list asks
    // for the stock.
    saldoEstoque.erase(1);
    Lista(1001, [&](TF_DigitacaoPedidoListaCortesProdutos& l, FormDriver& d) {
        EXPECT_EQ(l.Q_Descartados->RecordCount(), 1);
        EXPECT_EQ(l.Q_Descartados->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsString(), "62");
        // 4 units at 2.5 still give weight 10 without a stock row.
        EXPECT_EQ(l.Q_Descartados->FieldByName("PESO_CORTE")->AsFloat(), 10);
        d.Click("B_Sair");
    });
}

TEST_F(ProductCutTest, BothListsOrderNumberedCodesAsNumbersAndLetteredCodesAfterThem)
{
    Executa(
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
        "SEQUENCIAL_LINHA) VALUES (2, 'A10', 'Fraldinha', 'KG', 1);\n"
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
        "SEQUENCIAL_LINHA) VALUES (3, '20', 'Costela', 'KG', 1);");
    // Items 63, 64 and 65 carry products with codes 'A10', the seeded product and '20'.
    Pedido(900);
    ItemCortado(63, "U", 4, 2.5, 2);
    ItemCortado(64, "U", 4, 2.5, 1);
    ItemCortado(65, "U", 4, 2.5, 3);
    // Every product gets stock, so all three cuts are pending.
    for (double produto : {1, 2, 3}) {
        saldoEstoque[produto] = {10, 25};
    }
    Lista(900, [&](TF_DigitacaoPedidoListaCortesProdutos& l, FormDriver& d) {
        // '20' (item 65) comes first and 'A10' (item 63) last, with the seeded product's item
        // between them.
        EXPECT_EQ(Pendentes(l), (std::vector<std::string>{"65", "64", "63"}));
        d.Click("B_Sair");
    });
    // Discards every cut, so the discarded list must keep the same order.
    Executa("UPDATE KAVRO_VEN.ITEM_PEDIDO SET DATA_DESCARTE = SYSDATE, USUARIO_DESCARTE = 'VEND2'");
    Lista(900, [&](TF_DigitacaoPedidoListaCortesProdutos& l, FormDriver& d) {
        std::vector<std::string> itens;
        for (l.Q_Descartados->First(); !l.Q_Descartados->Eof(); l.Q_Descartados->Next()) {
            itens.push_back(l.Q_Descartados->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsString());
        }
        EXPECT_EQ(itens, (std::vector<std::string>{"65", "64", "63"}));
        d.Click("B_Sair");
    });
}

}  // namespace
