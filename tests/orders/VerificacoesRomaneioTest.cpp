// The order list's checks that the loading-list screens call: a loading list that mixes freight
// modalities is refused, and an overdue client is admitted only by a user with the right who
// confirms by login; who admitted the order and when stays on the list.
#include <gtest/gtest.h>

#include "framework/U_Login_Confirmacao.h"
#include "rtl/SysUtils.h"
#include "support/Pedidos.h"

using pedidostest::PedidosTest;

namespace {

// Text the dialog stub matches exactly to answer the box; if the list's wording changes, the stub
// no longer answers it.
const char* const kMistura =
    "Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de Frete diferentes. "
    "Verifique!";
// The expected question names client 10 and the due date of the oldest debt, so it fits only the
// tests whose oldest debt is a title due the day before Hoje.
const char* const kPergunta =
    "O cliente \"10 - ACME LTDA\" possui título vencido desde 14/06/2024. Confirma a inclusão deste pedido no "
    "Romaneio?";
const char* const kSemPermissao =
    "O usuário informado não possue permissão para incluir Cliente Inadimplente na Montagem de Romaneio!";

// The fixed clock that SetUp installs. Each due date in the cases is chosen relative to it: the
// day before counts as overdue, while the same day does not.
TDateTime Hoje()
{
    return EncodeDateTime(2024, 6, 15, 9, 30, 0, 0);
}

// Reloads the freight parameter between cases, because the list reads it only from its open
// parameter query.
class FreteRomaneioTest : public PedidosTest {
protected:
    // The company's parameter as the list reads it when it opens.
    void Validacao(int valor)
    {
        // The query has to be closed and reopened to pick up the change; otherwise the list keeps
        // the previous case's value.
        Executa("UPDATE KAVRO_VEN.PARAMETROS SET VALIDAR_TIPO_FRETE_ROMANEIO = " + std::to_string(valor) +
                " WHERE CODIGO_EMPRESA = 1;");
        Lista().Q_Parametros->Close();
        Lista().Q_Parametros->Open();
    }
};

TEST_F(FreteRomaneioTest, ALoadingListMixingModalitiesIsRefusedWhenTheCompanyChecks)
{
    // Each case describes the orders of loading list 12 and whether the check should let them
    // through.
    struct Case {
        const char* name;
        int validar;
        std::vector<const char*> modalidades;  // one order of loading list 12 per entry
        bool permitido;
    };
    // A concrete modality beside an empty one counts as mixed, but a list whose orders all have an
    // empty modality, or that has no orders, passes.
    const Case cases[] = {
        {"modality 0 beside an empty one", 1, {"0", "NULL"}, false},
        {"two modalities", 1, {"0", "1", "1"}, false},
        {"every order of modality 1", 1, {"1", "1"}, true},
        {"only empty modalities", 1, {"NULL", "NULL"}, true},
        {"no orders", 1, {}, true},
        {"mixed, the company does not check", 0, {"0", "NULL"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's orders, since they would otherwise join loading list 12.
        Executa("DELETE FROM KAVRO_VEN.PEDIDO;");
        int pedido = 100;
        for (const char* modalidade : c.modalidades) {
            // Numbers the orders from 101, so none of them collides with order 99. Each entry is
            // written as the modality column, and "NULL" leaves it empty.
            Pedido(++pedido, {{"SEQUENCIAL_ROMANEIO", "12"}, {"CODIGO_MODALIDADE_FRETE", modalidade}});
        }
        // An order of another loading list never counts.
        Pedido(99, {{"SEQUENCIAL_ROMANEIO", "13"}, {"CODIGO_MODALIDADE_FRETE", "5"}});
        Validacao(c.validar);
        // Clears earlier cases' boxes so the count below sees only this call.
        dialogs.ClearShown();
        if (!c.permitido) {
            // The warning is answered only where a refusal is expected; in the other cases any box
            // would go unanswered and the empty check below would catch it.
            dialogs.Answer(kMistura, mrOk);
        }
        EXPECT_EQ(Lista().ValidaTipoFretePedidoRomaneio(12), c.permitido);
        if (!c.permitido) {
            // Exactly one warning is shown; any second box or question would fail here.
            ASSERT_EQ(dialogs.Shown().size(), 1U);
            const TDialogRequest& box = dialogs.Shown()[0].request;
            EXPECT_EQ(box.Kind, dkMessageBox);
            EXPECT_EQ(box.Caption, "Atenção");
            EXPECT_EQ(box.Type, mtWarning);
            EXPECT_FALSE(box.Owned);
        } else {
            EXPECT_TRUE(dialogs.Shown().empty());
        }
    }
}

// Sets up the overdue-client check with two users, only one of whom holds the right, and fills the
// inclusion fields with marker values.
class ClienteInadimplenteTest : public PedidosTest {
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        // Fixing the clock makes both the overdue comparison and the inclusion date stamped on the
        // list predictable.
        Db().SetClock([] { return Hoje(); });
        Db().CreateUser("GERENTE", "segredo1");
        Db().CreateUser("VEND2", "segredo2");
        // Turns the check on, gives client 10 the name the question shows, and creates species 5
        // of type CO and return reason 11 for the cases below.
        Executa(
            "UPDATE KAVRO_VEN.PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = 1;\n"
            "UPDATE KAVRO_FIN.CLIENTE SET RAZAO_SOCIAL = 'ACME LTDA' WHERE CODIGO_CLIENTE = 10;\n"
            "UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_CLIENTE_DEV_ROMANEIO = 1 WHERE USERNAME = 'GERENTE';\n"
            "UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_CLIENTE_DEV_ROMANEIO = 0 WHERE USERNAME = 'VEND2';\n"
            "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (5, 'Carteira', "
            "'CO');\n"
            "INSERT INTO KAVRO_FIN.MOTIVO_DEVOLUCAO (ID_MOTIVO_DEVOLUCAO, DESCRICAO) VALUES (11, 'Sem fundos');");
        // These marker values let a test tell whether the call wrote the inclusion fields at all.
        Lista().usuarioInclusaoRomaneio = "ANTES";
        Lista().dataInclusaoRomaneio = EncodeDateTime(2024, 1, 1, 0, 0, 0, 0);
    }

    // An open title of client 10 due on `vencimento` (an Oracle date expression).
    void Titulo(int numero, const std::string& vencimento, int especie = 5, int empresa = 1)
    {
        // The title is numbered "numero/1", has a value of 150, and is open because it has no
        // write-off date.
        Executa(
            "INSERT INTO KAVRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_CLIENTE, NUMERO_TITULO, "
            "DATA_VENCIMENTO, ID_ESPECIE_COBRANCA, CODIGO_EMPRESA_LOCAL, VALOR) VALUES (" +
            std::to_string(numero) + ", 10, '" + std::to_string(numero) + "/1', " + vencimento + ", " +
            std::to_string(especie) + ", " + std::to_string(empresa) + ", 150);");
    }

    // Answers the question Yes and logs in as `usuario` in the dialog.
    void ConfirmaComo(const std::string& usuario, const std::string& senha)
    {
        // Only Yes opens the login, so the question must be answered before the login handler can
        // run.
        dialogs.Answer(kPergunta, mrYes);
        modals.On("Login",
                  [usuario, senha](FormDriver& d) { d.Type("Usuario", usuario).Type("Senha", senha).Key("Enter"); });
    }

    void ExpectCamposIntactos()
    {
        EXPECT_EQ(Lista().usuarioInclusaoRomaneio, "ANTES");
        EXPECT_EQ(Lista().dataInclusaoRomaneio, EncodeDateTime(2024, 1, 1, 0, 0, 0, 0));
    }
};

TEST_F(ClienteInadimplenteTest, TheQuestionNamesTheOldestDebtAndNoLeavesTheFieldsAsTheyWere)
{
    // Two titles fall due on the same day, one of them for company 2; the question still names
    // that single date and is shown only once.
    Titulo(2, "DATE '2024-06-14'");
    Titulo(1, "DATE '2024-06-14'", 5, 2);
    dialogs.Answer(kPergunta, mrNo);
    EXPECT_FALSE(Lista().validaClienteInadimplenteRomaneio(10, 1));
    ASSERT_EQ(dialogs.Shown().size(), 1U);
    const TDialogRequest& box = dialogs.Shown()[0].request;
    EXPECT_EQ(box.Kind, dkMessageBox);
    EXPECT_EQ(box.Caption, ".:Aviso:.");
    EXPECT_EQ(box.Type, mtConfirmation);
    EXPECT_TRUE(box.Buttons.Contains(mbYes) && box.Buttons.Contains(mbNo));
    EXPECT_FALSE(box.Owned);
    // Answering No ends the call before any login form opens.
    EXPECT_TRUE(modals.Opened().empty());
    ExpectCamposIntactos();
}

TEST_F(ClienteInadimplenteTest, AUserWithTheRightAdmitsTheClientByLogin)
{
    Titulo(1, "DATE '2024-06-14'");
    ConfirmaComo("GERENTE", "segredo1");
    EXPECT_TRUE(Lista().validaClienteInadimplenteRomaneio(10, 1));
    EXPECT_EQ(Lista().usuarioInclusaoRomaneio, "GERENTE");
    // On admission the list stamps the login user and the clock's current time.
    EXPECT_EQ(Lista().dataInclusaoRomaneio, Hoje());
    EXPECT_EQ(dialogs.Shown().size(), 1U);
    // The login form's global is cleared again once the dialog ends.
    EXPECT_EQ(F_Login_Confirmacao, nullptr);
}

TEST_F(ClienteInadimplenteTest, WithoutTheRightOrWithoutALoginTheClientStaysOut)
{
    Titulo(1, "DATE '2024-06-14'");
    ConfirmaComo("VEND2", "segredo2");
    dialogs.Answer(kSemPermissao, mrOk);
    EXPECT_FALSE(Lista().validaClienteInadimplenteRomaneio(10, 1));
    // The question is shown first, so the last box is the error about the missing right.
    const TDialogRequest& box = dialogs.Shown().back().request;
    EXPECT_EQ(box.Caption, ".:Aviso:.");
    EXPECT_EQ(box.Type, mtError);
    EXPECT_FALSE(box.Owned);
    EXPECT_EQ(F_Login_Confirmacao, nullptr);
    ExpectCamposIntactos();

    // Second run: a cancelled login must also refuse the client.
    dialogs.ClearShown();
    dialogs.Answer(kPergunta, mrYes);
    modals.On("Login", [](FormDriver& d) { d.Click("B_Cancela"); });
    EXPECT_FALSE(Lista().validaClienteInadimplenteRomaneio(10, 1));
    // After a cancel only the question is shown, with no error box.
    EXPECT_EQ(dialogs.Shown().size(), 1U);
    EXPECT_EQ(F_Login_Confirmacao, nullptr);
    ExpectCamposIntactos();
}

TEST_F(ClienteInadimplenteTest, AFailureWhileTheDialogRunsEndsTheCallSilently)
{
    Titulo(1, "DATE '2024-06-14'");
    dialogs.Answer(kPergunta, mrYes);
    // The employee rows go while the dialog is open: reading the right fails.
    modals.On("Login", [this](FormDriver& d) {
        Executa("DROP TABLE KAVRO_RH.FUNCIONARIO;");
        d.Type("Usuario", "GERENTE").Type("Senha", "segredo1").Key("Enter");
    });
    // The failure reaches the caller as EAbort, with no error box of its own, and it leaves the
    // fields untouched.
    EXPECT_THROW((void)Lista().validaClienteInadimplenteRomaneio(10, 1), EAbort);
    EXPECT_EQ(F_Login_Confirmacao, nullptr);
    ExpectCamposIntactos();
}

TEST_F(ClienteInadimplenteTest, OnlyOverdueOpenDebtsOfTheCompanyAsk)
{
    struct Case {
        const char* name;
        std::string titulos;  // statements that give client 10 its debts
        const char* desde;    // the due date the question names; nullptr: no question
    };
    // Common prefix for a title with sequential 1. Each case supplies the due date, write-off
    // date, species, company and value.
    const std::string titulo =
        "INSERT INTO KAVRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_CLIENTE, NUMERO_TITULO, "
        "DATA_VENCIMENTO, DATA_BAIXA, ID_ESPECIE_COBRANCA, CODIGO_EMPRESA_LOCAL, VALOR) VALUES (1, 10, '1/1', ";
    const std::string cheque =
        "INSERT INTO KAVRO_FIN.CHEQUE_PRE (ID_CHEQUE_PRE, CODIGO_CLIENTE, NUMERO_CHEQUE, VENCIMENTO, VALOR, "
        "DATA_BAIXA, CODIGO_EMPRESA_LOCAL) VALUES (7, 10, 555, ";
    // The TIPO value is left to each case: with 2 the cheque counts as returned, while with 1 it
    // does not, as the cases show.
    const std::string devolucao =
        "INSERT INTO KAVRO_FIN.MOVIMENTO_CHEQUE_PRE (ID_MOVIMENTO_CHEQUE_PRE, ID_CHEQUE_PRE, TIPO, "
        "ID_MOTIVO_DEVOLUCAO) VALUES (1, 7, ";
    // Titles count only when due strictly before Hoje, open, of company 1 and of species 5. A
    // returned open cheque asks even when it falls due after Hoje, and the question names the
    // earliest due date among all the debts.
    const Case cases[] = {
        {"due today", titulo + "DATE '2024-06-15', NULL, 5, 1, 150);", nullptr},
        {"of another company", titulo + "DATE '2024-06-14', NULL, 5, 2, 150);", nullptr},
        {"written off", titulo + "DATE '2024-06-14', DATE '2024-06-14', 5, 1, 150);", nullptr},
        {"of a species that is no receivable", titulo + "DATE '2024-06-14', NULL, 1, 1, 150);", nullptr},
        {"a returned cheque due next month", cheque + "DATE '2024-07-15', 80, NULL, 1);\n" + devolucao + "2, 11);",
         "15/07/2024"},
        {"the oldest debt first",
         titulo + "DATE '2024-06-14', NULL, 5, 1, 150);\n" + cheque + "DATE '2024-06-03', 80, NULL, 1);\n" + devolucao +
             "2, 11);",
         "03/06/2024"},
        {"a cheque that was not returned", cheque + "DATE '2024-06-01', 80, NULL, 1);\n" + devolucao + "1, 11);",
         nullptr},
        {"a returned cheque written off",
         cheque + "DATE '2024-06-01', 80, DATE '2024-06-10', 1);\n" + devolucao + "2, 11);", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three tables are emptied so that no debt from an earlier case remains.
        Executa(
            "DELETE FROM KAVRO_FIN.TITULO_RECEBER;\nDELETE FROM KAVRO_FIN.CHEQUE_PRE;\n"
            "DELETE FROM KAVRO_FIN.MOVIMENTO_CHEQUE_PRE;\n" +
            c.titulos);
        dialogs.ClearShown();
        if (c.desde != nullptr) {
            // Rebuilds the question with this case's date, so a wrong date leaves the box
            // unanswered.
            dialogs.Answer("O cliente \"10 - ACME LTDA\" possui título vencido desde " + std::string(c.desde) +
                               ". Confirma a inclusão deste pedido no Romaneio?",
                           mrNo);
            EXPECT_FALSE(Lista().validaClienteInadimplenteRomaneio(10, 1));
        } else {
            EXPECT_TRUE(Lista().validaClienteInadimplenteRomaneio(10, 1));
            EXPECT_TRUE(dialogs.Shown().empty());
            // With no question, the fields take the logged-in user and the clock time.
            EXPECT_EQ(Lista().usuarioInclusaoRomaneio, "VEND1");
            EXPECT_EQ(Lista().dataInclusaoRomaneio, Hoje());
        }
    }
}

TEST_F(ClienteInadimplenteTest, ACompanyThatDoesNotCheckAdmitsEveryClient)
{
    Titulo(1, "DATE '2024-06-01'");
    // The check is switched off, so even a debt overdue for weeks asks nothing.
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = 0;");
    EXPECT_TRUE(Lista().validaClienteInadimplenteRomaneio(10, 1));
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(Lista().usuarioInclusaoRomaneio, "VEND1");
}

}  // namespace
