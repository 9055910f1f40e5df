// The loading-list screen by loading order, opened from the order list of a company whose
// utiliza_ordem_carregamento is 1 (and which loads by delivery order, which this screen ignores):
// its pending orders, one loading order per add, the cost-object check, gross weights, the
// hand-over that keeps the arrangement and always checks the registry, and the refused close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegistroFalso.h"
#include "RomaneioFixture.h"

namespace {

using namespace romaneiotest;
using pedidostest::Linhas;

// Covers the add-orders screen that works by loading order. It is used after the fixture switches
// on the company's loading-order and delivery-order flags, reloads the list screen's parameter
// query so it sees them, and installs a fake registry that records what a hand-over sends. Each
// test seeds orders with the fixture helpers, opens the screen through GeraRomaneio or AbreLista55
// with a callback that drives it, and then checks the screen and the database rows. Variante
// reaches the typed screen behind the driver. NaLista reads the screen's list query row by row.
// SetUp and TearDown mirror each other, so the registry exists only while the base fixture's state
// does.
class CarregamentoTest : public RomaneioTest {
protected:
    void SetUp() override
    {
        // The base fixture must set up its database and list screen first, because the update and
        // the query reload below act on them.
        RomaneioTest::SetUp();
        Executa(
            "UPDATE KAVRO_VEN.PARAMETROS SET UTILIZA_ORDEM_CARREGAMENTO = 1, UTILIZA_ORDEM_ENTREGA = 1 "
            "WHERE CODIGO_EMPRESA = 1;");
        // Closing and reopening makes Q_Parametros re-read the row just updated; a query left open
        // would keep the values it fetched before the update.
        Lista().Q_Parametros->Close();
        Lista().Q_Parametros->Open();
        registro.Instala();
    }
    void TearDown() override
    {
        // The registry is removed before the base teardown, which is the reverse of the order
        // SetUp used.
        registro.Remove();
        RomaneioTest::TearDown();
    }

    static TF_AdicionaPedidoRomaneioCarregamento& Variante(FormDriver& user)
    {
        // A dynamic_cast to a reference throws std::bad_cast when the driven form is some other
        // screen, so a test that opened the wrong variant fails right there.
        return dynamic_cast<TF_AdicionaPedidoRomaneioCarregamento&>(user.Form());
    }
    // The orders of the list on screen, in its order.
    static std::vector<std::string> NaLista(TF_MontagemRomaneio& tela)
    {
        // Walking the query moves its cursor to the end, so the focused row is not the same after
        // the call.
        std::vector<std::string> v;
        TQuery* q = tela.Q_Pedido_Romaneio;
        for (q->First(); !q->Eof(); q->Next()) {
            v.push_back(q->FieldByName("SEQUENCIAL_PEDIDO")->AsString());
        }
        return v;
    }

    // Records the list numbers handed to the registry (romaneios) and how many releases it counted
    // (liberadas); the hand-over test reads both.
    RegistroFalso registro;
};

TEST_F(CarregamentoTest, OrdersAddedTogetherToAPickedListShareTheLoadingOrderAfterItsHighest)
{
    // VEND1 may alter orders, and product 1 gets a gross weight of 1.5, which counts toward the
    // weight label.
    Executa(
        "UPDATE KAVRO_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = 1 WHERE USERNAME = 'VEND1';\n"
        "UPDATE KAVRO_VEN.PRODUTO SET PESO_BRUTO = 1.5 WHERE SEQUENCIAL_PRODUTO = 1;");
    // Closing the permission query makes the screen re-read the user flag that was just changed.
    Lista().Q_VerificaPermissao->Close();
    Lista55();
    Fechado(1004);
    Fechado(1005);
    // Gives 1005 an item with unit type 'U', so the two added orders mix weighed and unit items.
    Item(1005, 4, 20, {{"TIPO_UNIDADE_MEDIDA", "'U'"}});
    // Declines a new list and then picks list 55 in the selector, so the orders are added to an
    // existing list.
    dialogs.Answer("Deseja gerar um novo romaneio? ", mrNo);
    modals.On("TF_DigitacaoPedidoSelecionaRomaneio", [](FormDriver& seletor) {
        seletor.Type("NumEdit1", "55");
        seletor.Click("B_Sair");
    });
    GeraRomaneio(
        {},
        [this](FormDriver& user) {
            auto& tela = Variante(user);
            EXPECT_EQ(tela.Caption(), "-");
            Seleciona(user, {1, 2});
            user.Click("b_Adiciona");
            // 1001–1003 keep loading orders 1–3, and both orders of this one add share loading
            // order 5.
            EXPECT_EQ(Ordens(), (Linhas{{"1001", "1"}, {"1002", "2"}, {"1003", "3"}, {"1004", "5"}, {"1005", "5"}}));
            EXPECT_EQ(NaLista(tela), (std::vector<std::string>{"1001", "1002", "1003", "1004", "1005"}));
            EXPECT_EQ(tela.Label4->Caption(), "5");
            EXPECT_EQ(tela.Label5->Caption(), "56,000 KG") << "weighed items by their quantity, the others gross";
            EXPECT_FALSE(tela.B_Sair->Enabled());

            // Counting the dialogs before closing proves that the refused close adds no message.
            const size_t mensagens = dialogs.Shown().size();
            user.Close();
            EXPECT_EQ(user.Form().ModalResult(), mrNone) << "refused while the list shows orders";
            EXPECT_EQ(dialogs.Shown().size(), mensagens) << "without a message";

            // Handing the list over empties the screen's list, and only then does Close go
            // through.
            user.Click("b_Enviar");
            user.Close();
        },
        true);
    // The list is marked expedited, and its text column stays NULL because nothing was typed in
    // Edit1.
    EXPECT_EQ(Lista55Enviada(), (Linhas{{"1", "NULL"}}));
    EXPECT_EQ(Ordens(), (Linhas{{"1001", "1"}, {"1002", "2"}, {"1003", "3"}, {"1004", "5"}, {"1005", "5"}}));
}

TEST_F(CarregamentoTest, AMarchantOrderGoesOnAListAloneOrNotAtAll)
{
    Fechado(1001);
    Marchant(1003);
    dialogs.Answer(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ", mrOk);
    GeraRomaneio(
        {},
        [](FormDriver& user) {
            auto& tela = Variante(user);
            Seleciona(user, {1, 2});
            user.Click("b_Adiciona");
            // Adding the Marchant order together with another order adds neither of them.
            EXPECT_FALSE(tela.Q_Pedido_Romaneio->Active()) << "refused as a whole, without a notice";
            // The earlier selection must be cleared so that the second add picks only row 2, the
            // Marchant order.
            tela.DBGrid1->SelectedRows().Clear();
            Seleciona(user, {2});
            user.Click("b_Adiciona");
            EXPECT_EQ(tela.Label4->Caption(), "1");
            user.Click("b_Enviar");
            user.Close();
        },
        true);
    EXPECT_EQ(Pedidos(), (Linhas{{"1003", "1", "1", "VEND1"}}));
}

TEST_F(CarregamentoTest, AnOrderOfAnotherCostObjectStopsTheWholeAdd)
{
    // Category 1 carries cost object 77, and a new category 2 carries 88, which 1002 uses.
    Executa(
        "UPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET CODIGO_OBJETO_CUSTO = 77 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 1;\n"
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, ATIVA, "
        "CODIGO_OBJETO_CUSTO) VALUES (2, 'Bonificação', 1, 88);");
    Fechado(1001);
    Fechado(1002, 10, {{"SEQUENCIAL_CATEGORIA_PEDIDO", "2"}});
    Fechado(1003);
    dialogs.Answer("A categoria do pedido (1002) não possui o mesmo objeto de custo do romaneio!", mrOk);
    GeraRomaneio(
        {},
        [](FormDriver& user) {
            Seleciona(user, {2, 3, 1});  // the focus, and the new list, on 1001
            user.Click("b_Adiciona");
            // All three orders stay pending, 1001 included even though it matches the list's cost
            // object.
            EXPECT_EQ(Pendentes(Variante(user)), (std::vector<std::string>{"1001", "1002", "1003"}));
            user.Close();
        },
        true);
    EXPECT_TRUE(Pedidos().empty()) << "no order of that add";
    EXPECT_EQ(Consulta("SELECT SEQUENCIAL_ROMANEIO, CODIGO_OBJETO_CUSTO FROM KAVRO_VEN.ROMANEIO"),
              (Linhas{{"1", "77"}}))
        << "the list created for it stays, empty";
}

TEST_F(CarregamentoTest, TheHandOverKeepsTheArrangementAndAlwaysChecksTheRegistry)
{
    Lista55();
    // Clearing the trace leaves only the SQL of this hand-over to be counted.
    Trace().Clear();
    AbreLista55(
        [](FormDriver& user) {
            EXPECT_TRUE(Variante(user).existe_romaneio) << "an opened list continues its loading order";
            // The text typed here is stored with the list, as the check after the call shows.
            user.Type("Edit1", "Doca 3");
            user.Click("b_Enviar");
            EXPECT_FALSE(Variante(user).Q_Pedido_Romaneio->Active());
            EXPECT_TRUE(Variante(user).B_Sair->Enabled());
            user.Close();
        },
        true);
    EXPECT_EQ(Lista55Enviada(), (Linhas{{"1", "Doca 3"}}));
    EXPECT_EQ(Ordens(), (Linhas{{"1001", "1"}, {"1002", "2"}, {"1003", "3"}}));
    // Exactly one list, 55, reaches the registry, with one release.
    EXPECT_EQ(registro.romaneios, (std::vector<double>{55})) << "whatever the company's registry switch";
    EXPECT_EQ(registro.liberadas, 1);
    EXPECT_TRUE(Trace().Containing("UTILIZA_ORDEM_ENTREGA").empty()) << "the parameters row is not read";
    // The list's expedition update runs once.
    EXPECT_EQ(Trace().Containing("UPDATE /*PRG# 6544*/ KAVRO_VEN.ROMANEIO SET EXPEDIDO = 1").size(), 1u);
}

TEST_F(CarregamentoTest, RemovalFollowsTheFocusedOrdersBatchesAndAListExpeditionLoadedStays)
{
    Lista55();
    // Puts 1001's items in a batch and gives list 55 an item row, which is the expedition load
    // that stays.
    Executa(
        "INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) "
        "SELECT 1, SEQUENCIAL_ITEM_PEDIDO FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1001;\n"
        "INSERT INTO KAVRO_VEN.ITEM_ROMANEIO (SEQUENCIAL_ITEM_ROMANEIO, SEQUENCIAL_ROMANEIO) VALUES (1, 55);");
    AbreLista55(
        [this](FormDriver& user) {
            auto& tela = Variante(user);
            DataControls grade(user);
            // Focusing 1001, which is in batches, disables removal.
            grade.ClickCell("DBGrid2", 1, 0);
            EXPECT_FALSE(tela.b_Remove->Enabled()) << "1001 is in batches";
            grade.ClickCell("DBGrid2", 3, 0);
            EXPECT_TRUE(tela.b_Remove->Enabled());
            // The selection is cleared so that only 1003 is removed.
            tela.DBGrid2->SelectedRows().Clear();
            SelecionaLista(user, {3});
            user.Click("b_Remove");
            EXPECT_EQ(Ordens(), (Linhas{{"1001", "1"}, {"1002", "2"}}));
            // The weight drops to what 1001 and 1002 carry.
            EXPECT_EQ(tela.Label5->Caption(), "20,000 KG");

            grade.ClickCell("DBGrid2", 2, 0);
            user.Click("b_Remove_Todos");
            EXPECT_EQ(Ordens(), (Linhas{{"1001", "1"}})) << "the order in batches stays";
            // The list query closes even though 1001 is still on the list.
            EXPECT_FALSE(tela.Q_Pedido_Romaneio->Active());
            user.Close();
        },
        true);

    // Without its batches the last order comes off; the list expedition loaded stays.
    Executa("DELETE FROM KAVRO_VEN.ITEM_PEDIDO_LOTE;");
    AbreLista55(
        [](FormDriver& user) {
            SelecionaLista(user, {1});
            user.Click("b_Remove");
            EXPECT_FALSE(Variante(user).Q_Pedido_Romaneio->Active());
            user.Close();
        },
        true);
    EXPECT_TRUE(Ordens().empty());
    // After the last removal the list's expedited flag reads 0, and its text stays NULL.
    EXPECT_EQ(Lista55Enviada(), (Linhas{{"0", "NULL"}}));
}

TEST_F(CarregamentoTest, EveryOrderNotCancelledOfThePeriodIsPending)
{
    Fechado(1001);
    // 1002 has situation 'E', 1003 is not closed, 1004 is cancelled ('C'), and 1005 falls outside
    // the period.
    Fechado(1002, 10, {{"SITUACAO", "'E'"}});
    Fechado(1003, 10, {{"FECHADO", "0"}});
    Fechado(1004, 10, {{"SITUACAO", "'C'"}});
    Fechado(1005, 10, {{"DATA_EMISSAO", "DATE '2024-05-02'"}});
    GeraRomaneio(
        {},
        [](FormDriver& user) {
            // Situation 'E' and an open order still count as pending; the cancelled order and the
            // one outside the period do not.
            EXPECT_EQ(Pendentes(Variante(user)), (std::vector<std::string>{"1001", "1002", "1003"}));
            EXPECT_EQ(Variante(user).DBGrid1->Columns()[1]->Title().Caption(), "Entrega");
            user.Close();
        },
        true);
    // Orders handed over by the list restrict them, and the period still applies.
    GeraRomaneio(
        {1005, 1002},
        [](FormDriver& user) {
            // 1001 and 1003 drop out because they were not handed over, and 1005 drops out because
            // of the period.
            EXPECT_EQ(Pendentes(Variante(user)), (std::vector<std::string>{"1002"}));
            user.Close();
        },
        true);
}

}  // namespace
