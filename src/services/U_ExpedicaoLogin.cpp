// The loading-list re-login.
#include "services/U_ExpedicaoLogin.h"

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "framework/U_Login_Confirmacao.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

TF_ExpedicaoLogin::TF_ExpedicaoLogin(TComponent* owner) : TFilter(owner)
{
    SetName("F_ExpedicaoLogin");
    SetCaption("Login");
    SetKeyPreview(true);

    Label1 = CriaRotulo(this, this, "Label1", "Usuário");
    Usuario = Cria<TEdit>(this, this, "Usuario");
    Usuario->SetCharCase(ecUpperCase);
    Usuario->OnExit = [this](TObject* s) { UsuarioExit(s); };
    Label2 = CriaRotulo(this, this, "Label2", "Senha");
    Senha = Cria<TEdit>(this, this, "Senha");
    // Typed characters become lower case, so the password is always tried in lower case.
    Senha->SetCharCase(ecLowerCase);
    Senha->SetPasswordChar(U'*');
    Senha->OnExit = [this](TObject* s) { SenhaExit(s); };

    Database_Login = Cria<TDatabase>(this, "Database_Login");
    Database_Login->SetDatabaseName("Database_Expedicao");
    Database_Login->SetAliasName("Data_Base");
    // Its own database component on the application's alias with no login prompt, so only the name
    // and password given to TentaLoginBanco are tried.
    Database_Login->SetLoginPrompt(false);

    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

TF_ExpedicaoLogin::~TF_ExpedicaoLogin() = default;

void TF_ExpedicaoLogin::FormShow(TObject* /*Sender*/)
{
    Usuario->SetText(UsuarioBanco());
    FocaSePuder(Senha);
    // Reset at each showing: only an OK during this showing can set it.
    Conectou = false;
}

void TF_ExpedicaoLogin::FormKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    // Escape is consumed and works as the cancel button.
    if (Key == VK_ESCAPE) {
        Key = 0;
        B_Cancela->Click();
    }
}

void TF_ExpedicaoLogin::UsuarioExit(TObject* /*Sender*/)
{
    Usuario->SetText(UpperCase(Usuario->Text()));
}

void TF_ExpedicaoLogin::SenhaExit(TObject* /*Sender*/)
{
    // Leaving a filled password field submits, as OK would.
    if (!Senha->Text().empty()) {
        B_OK->Click();
    }
}

void TF_ExpedicaoLogin::B_OKClick(TObject* Sender)
{
    TFilter::B_OKClick(Sender);
    // The right was read for the session user, so only the session user's own login can release.
    const std::string sessao = UsuarioBanco();
    // The typed name is trimmed and upper-cased before the compare, so " app " matches a session
    // user "APP"; && stops a different name before any login is tried.
    Conectou = UpperCase(Trim(Usuario->Text())) == sessao && TentaLoginBanco(*Database_Login, sessao, Senha->Text());
    // The password is cleared on success and failure alike.
    Senha->Clear();
    if (Conectou) {
        Current_User = sessao;
        Codigo_User = CodigoUsuarioBanco();
        return;
    }
    // A failure leaves Conectou false and no current user; Codigo_User keeps what it had.
    Current_User.clear();
    MessageDlg("Senha e usuário não combinam !", mtError, {mbOK}, 0);
}
