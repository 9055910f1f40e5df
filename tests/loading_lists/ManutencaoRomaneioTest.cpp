// The loading list's maintenance on the main screen: orders taken off, moved up and down, an unsent
// list opened through "Romaneio", the hand-over to expedition with the freight, parameters and
// registry checks, and the question on closing. List 55 of VEND1 holds 1001, 1002 and 1003 in
// loading order 1, 2, 3 unless a test says otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegistroFalso.h"
#include "RomaneioFixture.h"
#include "framework/U_FuncoesBanco.h"
#include "rtl/SysUtils.h"
#include "support/SearchDialogs.h"

namespace {

using namespace romaneiotest;
using pedidostest::Linhas;

// This is the refusal shown when order 1003 is marked invoiced. It is answered twice: once on
// removal and once when emptying the list on close.
const char* const kFaturado = "Operação não Permitida! O Pedido (1003), está Faturado!";

class ManutencaoTest : public RomaneioTest {
protected:
    // The fake registry is installed after the base setup and removed before the base teardown,
    // the mirror order. Tests set its fields (bloqueado, sMsg, naoConsultados) and read back what
    // it recorded (romaneios, liberadas).
    void SetUp() override
    {
        RomaneioTest::SetUp();
        registro.Instala();
    }
    void TearDown() override
    {
        registro.Remove();
        RomaneioTest::TearDown();
    }

    RegistroFalso registro;
};

// These are the Ordens() rows of list 55 as built: order number and loading order.
const Linhas kArrumada{{"1001", "1"}, {"1002", "2"}, {"1003", "3"}};

TEST_F(ManutencaoTest, TheHandOverReversesTheLoadingOrderWhereTheCompanyLoadsByDeliveryOrder)
{
    struct Caso {
        int ordemEntrega;
        Linhas ordens;
    };
    // With UTILIZA_ORDEM_ENTREGA = 1 the hand-over turns loading order 1, 2, 3 into 3, 2, 1; with
    // 0 the order stays as built. Each pass clears items, orders and lists first, so Lista55
    // rebuilds from nothing.
    for (const Caso& c : {Caso{1, {{"1001", "3"}, {"1002", "2"}, {"1003", "1"}}}, Caso{0, kArrumada}}) {
        SCOPED_TRACE(c.ordemEntrega);
        Executa(
            "DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\n"
            "DELETE FROM KAVRO_VEN.PEDIDO;\n"
            "DELETE FROM KAVRO_VEN.ROMANEIO;\n"
            "UPDATE KAVRO_VEN.PARAMETROS SET UTILIZA_ORDEM_ENTREGA = " +
            std::to_string(c.ordemEntrega) + " WHERE CODIGO_EMPRESA = 1;");
        Lista55();
        AbreLista55([](FormDriver& user) {
            auto& tela = Tela(user);
            // While a list is open, the group box shows its number, Label4 counts its 3 orders,
            // and Exit stays disabled.
            EXPECT_EQ(tela.gbRomaneio->Caption(), " Romaneio Número - 55");
            EXPECT_EQ(tela.Label4->Caption(), "3");
            EXPECT_FALSE(tela.B_Sair->Enabled());
            user.Type("Edit1", "Doca 3");
            user.Click("b_enviar");
            // After a successful send the screen returns to its no-list state: title, counters,
            // box and buttons.
            EXPECT_EQ(tela.gbRomaneio->Caption(), "Romaneio");
            EXPECT_TRUE(tela.B_Sair->Enabled());
            EXPECT_FALSE(tela.b_enviar->Enabled());
            EXPECT_FALSE(tela.Q_Pedido_Romaneio->Active());
            EXPECT_EQ(tela.Edit1->Text(), "");
            EXPECT_EQ(tela.Label4->Caption(), "0") << "the count and the weight are no list's";
            EXPECT_EQ(tela.Label5->Caption(), "0,000");
            EXPECT_FALSE(tela.b_Romaneio->Visible()) << "the sent list is no longer offered";
            EXPECT_FALSE(F_DigitacaoPedido->MainTable->GetConnection().InTransaction());
            user.Close();  // nothing on screen: no question
        });
        // A Lista55Enviada row is the sent flag followed by the observation typed in Edit1.
        EXPECT_EQ(Lista55Enviada(), (Linhas{{"1", "Doca 3"}}));
        EXPECT_EQ(Ordens(), c.ordens);
        // The registry is never asked here because CONSULTAR_SEFAZ_ROMANEIO is not set.
        EXPECT_TRUE(registro.romaneios.empty()) << "the company does not ask for the registry check";
    }
}

TEST_F(ManutencaoTest, AFailureWhileSendingRollsTheReversalBack)
{
    Lista55();
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET UTILIZA_ORDEM_ENTREGA = 1 WHERE CODIGO_EMPRESA = 1;");
    std::string erro;
    // The error form's memo is captured so the test can look for the database's error code after
    // the window closes.
    modals.On("TF_Erro", [&erro](FormDriver& e) {
        erro = e.Text("Memo1");
        e.Close();
    });
    AbreLista55([this](FormDriver& user) {
        // The list's table goes away under the screen: marking the list sent fails after the reversal.
        Executa("DROP TABLE KAVRO_VEN.ROMANEIO;");
        user.Click("b_enviar");
        // The failure leaves no open transaction, and the loading order is back to 1, 2, 3 even
        // though the reversal had already run.
        EXPECT_FALSE(F_DigitacaoPedido->MainTable->GetConnection().InTransaction());
        EXPECT_EQ(Ordens(), kArrumada) << "the reversal is undone";
        Tela(user).Q_Pedido_Romaneio->Close();  // without its table the list can be neither sent nor emptied
        user.Close();
    });
    EXPECT_NE(erro.find("00942"), std::string::npos) << erro;
}

// The observation is stored in a column of 4000 characters: a longer one is refused by the
// database, shown, and left in the box for the user to shorten.
TEST_F(ManutencaoTest, AnObservationLongerThanItsColumnIsRefusedAndKept)
{
    Lista55();
    std::string erro;
    modals.On("TF_Erro", [&erro](FormDriver& e) {
        erro = e.Text("Memo1");
        e.Close();
    });
    const std::string longa(5048, 'x');
    // Characters are counted, not bytes: 4000 accented letters fit.
    std::string acentuada;
    for (int i = 0; i < 4000; ++i) {
        acentuada += "á";
    }
    AbreLista55([&](FormDriver& user) {
        user.Type("Edit1", longa);
        user.Click("b_enviar");
        // The refused send leaves the text in the box and the button enabled. The list is still
        // unsent with no observation, and no reversal has happened.
        EXPECT_NE(erro.find("ORA-12899"), std::string::npos) << erro;
        EXPECT_EQ(Tela(user).Edit1->Text(), longa);
        EXPECT_TRUE(Tela(user).b_enviar->Enabled());
        EXPECT_EQ(Lista55Enviada(), (Linhas{{"0", "NULL"}}));
        EXPECT_EQ(Ordens(), kArrumada);

        user.Type("Edit1", acentuada);
        user.Click("b_enviar");
        // The accepted send clears the box, and the 4000 accented characters are stored unchanged.
        EXPECT_EQ(Tela(user).Edit1->Text(), "");
        user.Close();
    });
    EXPECT_EQ(Lista55Enviada(), (Linhas{{"1", acentuada}}));
}

TEST_F(ManutencaoTest, WithoutSalesParametersNothingIsSentAndNoOnClosingEmptiesTheList)
{
    Lista55();
    Executa("DELETE FROM KAVRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1;");
    // The missing-parameter message includes a \r and a trailing space, and the fake dialog
    // matches that text exactly. Answering No to kEnviar on closing leads to the list being
    // emptied.
    dialogs.Answer("É necessário configurar o tipo da ordem do romaneio \rno programa de parâmetros de vendas. ", mrOk);
    dialogs.Answer(kEnviar, mrNo);
    AbreLista55([this](FormDriver& user) {
        user.Type("Edit1", "Doca 3");
        user.Click("b_enviar");
        EXPECT_TRUE(Tela(user).b_enviar->Enabled());
        EXPECT_FALSE(F_DigitacaoPedido->MainTable->GetConnection().InTransaction()) << "rolled back";
        EXPECT_EQ(Lista55Enviada(), (Linhas{{"0", "NULL"}}));
        EXPECT_EQ(Ordens(), kArrumada);
        user.Close();
    });
    EXPECT_TRUE(Lista55Enviada().empty()) << "the emptied list of its creator is deleted";
    // Every order comes back with no list, as in the other emptied-list checks.
    EXPECT_EQ(Pedidos("SEQUENCIAL_PEDIDO > 0"),
              (Linhas{{"1001", "NULL", "0", "VEND2"}, {"1002", "NULL", "0", "VEND2"}, {"1003", "NULL", "0", "VEND2"}}));
}

TEST_F(ManutencaoTest, BlockedCustomersStopTheHandOverAndKeepTheScreenOpen)
{
    Lista55();
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_ROMANEIO = 1 WHERE CODIGO_EMPRESA = 1;");
    registro.bloqueado = true;
    registro.sMsg = "500";
    const std::string bloqueio = "OPERAÇÃO NÃO PERMITIDA! O Romaneio (55) possui Cliente(s) Bloqueado(s). \r500";
    // Answers for the same text are consumed in the order given. The first Ok is for the click on
    // b_enviar. On the first close, Yes leads to the block again and its Ok, and the screen stays
    // open. On the second close, No empties the list.
    dialogs.Answer(bloqueio, mrOk);
    dialogs.Answer(kEnviar, mrYes);
    dialogs.Answer(bloqueio, mrOk);
    dialogs.Answer(kEnviar, mrNo);
    AbreLista55([this](FormDriver& user) {
        user.Click("b_enviar");
        // The registry check ran once for list 55, its form was released, and the global form
        // pointer is cleared.
        EXPECT_EQ(registro.romaneios, (std::vector<double>{55}));
        EXPECT_EQ(registro.liberadas, 1) << "the check form is released";
        EXPECT_EQ(F_ExpedicaoNovoConsultaClienteSefaz, nullptr);
        user.Close();
        EXPECT_EQ(user.Form().ModalResult(), mrNone) << "Yes on a blocked list keeps the screen open";
        user.Close();  // No empties it
    });
    // The second release comes from the blocked check repeated after Yes on closing.
    EXPECT_EQ(registro.liberadas, 2);
    EXPECT_TRUE(Lista55Enviada().empty());
}

TEST_F(ManutencaoTest, CustomersNotConsultedNeedTheUsersReleaseAndHisLogin)
{
    Lista55();
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_ROMANEIO = 1 WHERE CODIGO_EMPRESA = 1;\n"
        "UPDATE KAVRO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1 WHERE USERNAME = 'VEND1';");
    Db().SetPassword("VEND1", "senha-vend1");
    registro.naoConsultados = 2;
    const char* const pergunta =
        "Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para Expedição?";
    // The first click is answered No, so nothing is sent. The second is answered Yes, which raises
    // the Login form and then sends.
    dialogs.Answer(pergunta, mrNo);
    dialogs.Answer(pergunta, mrYes);
    modals.On("Login", [](FormDriver& login) { login.Type("Senha", "senha-vend1").Key("Enter"); });
    AbreLista55([this](FormDriver& user) {
        user.Click("b_enviar");
        EXPECT_EQ(Lista55Enviada(), (Linhas{{"0", "NULL"}})) << "No: not sent";
        user.Click("b_enviar");
        user.Close();
    });
    EXPECT_EQ(Lista55Enviada(), (Linhas{{"1", "NULL"}}));
    EXPECT_EQ(registro.liberadas, 2);
    // The password typed in the Login form must not appear anywhere in the trace.
    EXPECT_TRUE(Trace().Containing("senha-vend1").empty());
}

TEST_F(ManutencaoTest, TakingOrdersOffRenumbersTheRestAndAnInvoicedOrderStopsEverything)
{
    Lista55();
    // The dialog answers follow the clicks in sequence: the empty-selection warning, the invoiced
    // refusal on removal, then No and the invoiced refusal on the first close, then No on the last
    // close.
    dialogs.Answer("Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !", mrOk);
    dialogs.Answer(kFaturado, mrOk);
    dialogs.Answer(kEnviar, mrNo);
    dialogs.Answer(kFaturado, mrOk);
    dialogs.Answer(kEnviar, mrNo);
    AbreLista55([this](FormDriver& user) {
        auto& tela = Tela(user);
        user.Click("b_Remove");  // nothing selected
        SelecionaLista(user, {2});
        user.Click("b_Remove");
        // Removing 1002 renumbers 1003 from 3 to 2 and leaves 1002 without a list. The count and
        // weight then cover only the two remaining orders, and ChavesRemocao() returns 0.
        EXPECT_EQ(Ordens(), (Linhas{{"1001", "1"}, {"1003", "2"}}));
        EXPECT_EQ(Pedidos("SEQUENCIAL_PEDIDO = 1002"), (Linhas{{"1002", "NULL", "0", "VEND2"}}));
        EXPECT_EQ(tela.Label4->Caption(), "2");
        EXPECT_EQ(tela.Label5->Caption(), "20,000 KG");
        EXPECT_EQ(ChavesRemocao(), 0);

        Executa("UPDATE KAVRO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 1003;");
        // The screen reopens its query so it sees the change made directly in the database.
        tela.ReposicionaRegistro();
        SelecionaLista(user, {1, 2});
        user.Click("b_Remove");
        // One invoiced order in the selection blocks the whole removal, so 1001 is not taken off
        // either.
        EXPECT_EQ(Ordens(), (Linhas{{"1001", "1"}, {"1003", "2"}})) << "nothing changed";
        EXPECT_EQ(ChavesRemocao(), 0);
        user.Close();  // No: emptying it meets the invoiced order
        EXPECT_EQ(user.Form().ModalResult(), mrNone);
        EXPECT_EQ(Ordens(), (Linhas{{"1001", "1"}, {"1003", "2"}}));

        Executa("UPDATE KAVRO_VEN.PEDIDO SET SITUACAO = 'A' WHERE SEQUENCIAL_PEDIDO = 1003;");
        tela.ReposicionaRegistro();
        user.Close();
    });
    EXPECT_TRUE(Ordens().empty());
    EXPECT_TRUE(Lista55Enviada().empty());
}

TEST_F(ManutencaoTest, TheLastOrderOffDeletesTheListOnlyForItsCreator)
{
    for (const char* criador : {"VEND1", "VEND2"}) {
        SCOPED_TRACE(criador);
        Executa(
            "DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\n"
            "DELETE FROM KAVRO_VEN.PEDIDO;\n"
            "DELETE FROM KAVRO_VEN.ROMANEIO;");
        Lista55({1001});
        AbreLista55([this, criador](FormDriver& user) {
            auto& tela = Tela(user);
            // USUARIO_VISTO is changed while the screen is open. The list row is deleted only when
            // it reads VEND1; with VEND2 one row remains.
            Executa(std::string("UPDATE KAVRO_VEN.ROMANEIO SET USUARIO_VISTO = '") + criador + "';");
            SelecionaLista(user, {1});
            user.Click("b_Remove");
            EXPECT_FALSE(tela.Q_Pedido_Romaneio->Active());
            EXPECT_EQ(tela.Label4->Caption(), "0");
            EXPECT_EQ(tela.Label5->Caption(), "0,000") << "the empty weight with the decimal comma the weights show";
            EXPECT_EQ(tela.gbRomaneio->Caption(), "Romaneio");
            EXPECT_TRUE(tela.B_Sair->Enabled());
            EXPECT_FALSE(tela.b_enviar->Enabled());
            EXPECT_FALSE(tela.b_Romaneio->Visible());
            user.Close();
        });
        EXPECT_EQ(Lista55Enviada().size(), std::string(criador) == "VEND1" ? 0u : 1u);
        EXPECT_EQ(Pedidos("SEQUENCIAL_PEDIDO = 1001"), (Linhas{{"1001", "NULL", "0", "VEND2"}}));
    }
}

TEST_F(ManutencaoTest, MovingUpAndDownFollowsTheFocusedOrderAndBatchRowsLockTheRemoval)
{
    Lista55();
    dialogs.Answer(kEnviar, mrYes);
    AbreLista55([this](FormDriver& user) {
        auto& tela = Tela(user);
        DataControls grade(user);
        // Focusing the first row disables moving up. Moving down sends one
        // RETARDA_ORDEM_CARREGAMENTO call with (55, 1001). Focus follows 1001 to record 2, and
        // 1002 takes loading order 1.
        grade.ClickCell("DBGrid2", 1, 0);
        EXPECT_FALSE(tela.b_Sobe->Enabled());
        EXPECT_TRUE(tela.b_Desce->Enabled());
        EXPECT_TRUE(tela.b_Remove->Enabled());
        Db().Code().ClearCalls();
        user.Click("b_Desce");
        const auto chamadas = Db().Code().Calls("KAVRO_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO");
        ASSERT_EQ(chamadas.size(), 1u);
        EXPECT_EQ(VarToStr(chamadas[0].args.at(0)) + "/" + VarToStr(chamadas[0].args.at(1)), "55/1001");
        EXPECT_EQ(tela.Q_Pedido_Romaneio->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), 1001);
        EXPECT_EQ(tela.Q_Pedido_Romaneio->RecNo(), 2);
        EXPECT_TRUE(tela.b_Sobe->Enabled());
        EXPECT_EQ(Ordens(), (Linhas{{"1001", "2"}, {"1002", "1"}, {"1003", "3"}}));

        // Row 3 is 1003, last in the grid, so moving down is disabled. Moving it up gives it order
        // 2 and pushes 1001 to 3.
        grade.ClickCell("DBGrid2", 3, 0);
        EXPECT_FALSE(tela.b_Desce->Enabled());
        user.Click("b_Sobe");
        EXPECT_EQ(Ordens(), (Linhas{{"1001", "3"}, {"1002", "1"}, {"1003", "2"}}));
        EXPECT_EQ(tela.Q_Pedido_Romaneio->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), 1003);

        // One order in batches locks both removals on every order of the list.
        Executa(
            "INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) "
            "SELECT 1, SEQUENCIAL_ITEM_PEDIDO FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1002;");
        // After the batch rows are added for 1002, the screen must reopen its query before the
        // removal buttons reflect them.
        tela.ReposicionaRegistro();
        for (int linha : {1, 2, 3}) {
            grade.ClickCell("DBGrid2", linha, 0);
            EXPECT_FALSE(tela.b_Remove->Enabled()) << linha;
            EXPECT_FALSE(tela.b_Remove_Todos->Enabled()) << linha;
        }
        user.Close();
    });
}

}  // namespace
