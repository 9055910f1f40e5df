// The second-user confirmation as its user meets it: the session user's name filled in, a real
// login of its own with the typed name and password, one message for every kind of failure, the
// password never kept; and the employee right it checks for the loading lists.
#include <gtest/gtest.h>

#include "framework/U_Login_Confirmacao.h"
#include "rtl/SysUtils.h"
#include "shell/U_Datamodule_Library.h"
#include "support/Bases.h"

using basestest::BasesTest;

namespace {

oracle::Connection* DataModule_Library_Handle()
{
    return DataModule_Library->Database1->Handle();
}

class LoginConfirmacaoTest : public BasesTest {
protected:
    void SetUp() override
    {
        BasesTest::SetUp();
        Db().CreateUser("GERENTE", "segredo1");
        Db().RunScript(
            "INSERT INTO KAVRO_RH.FUNCIONARIO (USERNAME, PERMITE_CLIENTE_DEV_ROMANEIO) VALUES ('GERENTE', 1);\n"
            "INSERT INTO KAVRO_RH.FUNCIONARIO (USERNAME, PERMITE_CLIENTE_DEV_ROMANEIO) VALUES ('KAVRO', 0);\n",
            "KAVRO");
        dialogo = NewForm<TF_Login_Confirmacao>(Application);
    }
    void TearDown() override
    {
        if (dialogo != nullptr) {
            dialogo->Free();
        }
        BasesTest::TearDown();
    }

    TF_Login_Confirmacao* dialogo = nullptr;
};

TEST_F(LoginConfirmacaoTest, TheRightPasswordLogsInOnAConnectionOfItsOwn)
{
    modals.On("Login", [](FormDriver& d) {
        EXPECT_EQ(d.Text("Usuario"), "KAVRO");
        d.Type("Usuario", "gerente").Type("Senha", "SEGREDO1");
        EXPECT_EQ(d.Text("Usuario"), "GERENTE");
        EXPECT_EQ(d.Text("Senha"), "segredo1");
        d.Key("Enter");
    });
    oracle::Connection* sessaoPrincipal = DataModule_Library_Handle();
    // The login starts from the library's whole parameter list, its server, user and password replaced.
    TDatabase& principal = *DataModule_Library->Database1;
    principal.Params().SetValues("SQLPASSTHRU MODE", "SHARED AUTOCOMMIT");
    principal.Params().SetValues("PASSWORD", "senha-da-sessao");
    std::vector<std::string> parametros;
    dialogo->Database_Login->AfterConnect = [&](TObject*) {
        for (int i = 0; i < dialogo->Database_Login->Params().Count(); ++i) {
            parametros.push_back(dialogo->Database_Login->Params()[i]);
        }
    };
    dialogo->ShowModal();
    std::vector<std::string> esperados;
    for (int i = 0; i < principal.Params().Count(); ++i) {
        const std::string nome = principal.Params().Names(i);
        esperados.push_back(nome == "USER NAME"  ? "USER NAME=GERENTE"
                            : nome == "PASSWORD" ? "PASSWORD=segredo1"
                                                 : principal.Params()[i]);
    }
    EXPECT_EQ(parametros, esperados);

    EXPECT_TRUE(dialogo->conectou);
    EXPECT_EQ(dialogo->current_user, "GERENTE");
    EXPECT_TRUE(dialogs.Shown().empty());
    // The login was its own; the library's session is untouched and the dialog keeps no password.
    EXPECT_EQ(DataModule_Library_Handle(), sessaoPrincipal);
    EXPECT_FALSE(dialogo->Database_Login->Connected());
    EXPECT_EQ(dialogo->Database_Login->Params().IndexOfName("PASSWORD"), -1);
    EXPECT_TRUE(dialogo->permiteClienteDevRomaneio());
}

TEST_F(LoginConfirmacaoTest, EveryFailedLoginShowsOneMessageAndTheDialogStays)
{
    struct Case {
        const char* name;
        const char* usuario;
        const char* senha;
    };
    const Case cases[] = {{"wrong password", "GERENTE", "errada"}, {"unknown user", "NINGUEM", "segredo1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Answer("Senha e usuário não combinam !", mrOk);
        modals.On("Login", [&](FormDriver& d) {
            d.Type("Usuario", c.usuario).Type("Senha", c.senha).Key("Enter");
            EXPECT_TRUE(d.Form().Visible());
            EXPECT_FALSE(dialogo->conectou);
            // Active again after the message: the session user's name is back, the focus in Senha.
            EXPECT_EQ(d.Text("Usuario"), "KAVRO");
            EXPECT_EQ(d.FocusedName(), "Senha");
            d.Key("Esc");
        });
        dialogo->ShowModal();
        EXPECT_FALSE(dialogo->conectou);
        EXPECT_TRUE(dialogo->current_user.empty());
        ASSERT_EQ(dialogs.Shown().size(), 1u);
        EXPECT_EQ(dialogs.Shown()[0].request.Type, mtError);
        EXPECT_EQ(Pos("segredo", dialogs.Shown()[0].request.Text), 0);
        EXPECT_EQ(dialogo->Database_Login->Params().IndexOfName("PASSWORD"), -1);
        dialogs.ClearShown();
    }
}

TEST_F(LoginConfirmacaoTest, CancelClosesWithoutLoggingIn)
{
    modals.On("Login", [](FormDriver& d) {
        d.Type("Senha", "segredo1");
        d.Click("B_Cancela");
    });
    dialogo->ShowModal();
    EXPECT_FALSE(dialogo->conectou);
    EXPECT_FALSE(dialogo->Database_Login->Connected());
}

TEST_F(LoginConfirmacaoTest, TheLoadingListRightComesFromTheTypedUsersEmployeeRow)
{
    struct Case {
        const char* usuario;
        bool permite;
    };
    for (const Case& c : {Case{"GERENTE", true}, Case{"KAVRO", false}, Case{"SEM_FUNCIONARIO", false}}) {
        SCOPED_TRACE(c.usuario);
        dialogo->Usuario->SetText(c.usuario);
        EXPECT_EQ(dialogo->permiteClienteDevRomaneio(), c.permite);
    }
}

}  // namespace
