// The second-user confirmation dialog. Every failure of the login attempt (wrong password, unknown
// user, locked account) ends in the same message; the database's own text is not shown.
#include "framework/U_FuncoesTela.h"
#include "framework/U_Login_Confirmacao.h"

#include "db/Session.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "vcl/Dialogs.h"

TF_Login_Confirmacao* F_Login_Confirmacao = nullptr;

// The result is true only when Open left the connection connected. The connection is closed again
// before returning in every case, so it serves only to check the credentials.
bool TentaLoginBanco(TDatabase& login, const std::string& usuario, const std::string& senha, bool todosParametros)
{
    bool conectou = false;
    try {
        login.Close();
        login.Params().Clear();
        // If the session has no main database, only the user name and password are set.
        if (TDatabase* principal = Session().FindDatabase("Data_Base")) {
            if (todosParametros) {
                login.Params().Assign(principal->Params());
            }
            login.Params().SetValues("SERVER NAME", principal->Params().Values("SERVER NAME"));
        }
        login.Params().SetValues("USER NAME", usuario);
        login.Params().SetValues("PASSWORD", senha);
        login.Open();
        conectou = login.Connected();
    } catch (...) {
        // Every kind of failure (wrong password, unknown user, locked account) is the same outcome.
    }
    // This runs after the catch, so the typed password is cleared from the list whether Open
    // succeeded or threw.
    login.Params().SetValues("PASSWORD", "");
    // A failing Close is ignored so that the result is still returned.
    try {
        login.Close();
    } catch (...) {
    }
    return conectou;
}

TF_Login_Confirmacao::TF_Login_Confirmacao(TComponent* owner) : TFilter(owner)
{
    SetName("F_Login_Confirmacao");
    SetCaption("Login");
    SetBorderIcons({biSystemMenu});

    Label1 = CriaRotulo(this, this, "Label1", "Digite o nome do usuário e a senha");
    Label1->SetAlignment(taLeftJustify);
    Label2 = CriaRotulo(this, this, "Label2", "Usuário");
    Label2->SetAlignment(taRightJustify);
    Label3 = CriaRotulo(this, this, "Label3", "Senha");
    Label3->SetAlignment(taRightJustify);
    Image1 = Cria<TImage>(this, this, "Image1");

    Usuario = Cria<TEdit>(this, this, "Usuario");
    Usuario->SetCharCase(ecUpperCase);
    Usuario->OnExit = [this](TObject* s) { UsuarioExit(s); };
    Usuario->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { UsuarioKeyDown(s, k, sh); };
    Senha = Cria<TEdit>(this, this, "Senha");
    // Lower case is forced while typing, so the password reaching TentaLoginBanco is always
    // lower-cased.
    Senha->SetCharCase(ecLowerCase);
    Senha->SetPasswordChar(U'*');
    Senha->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { SenhaKeyDown(s, k, sh); };
    Label2->SetFocusControl(Usuario);
    Label3->SetFocusControl(Senha);

    // Attached to no control, so its shortcuts never answer; Enter and Esc go through the edits.
    PopupMenu1 = Cria<TPopupMenu>(this, "PopupMenu1");
    Ok1 = CriaItemMenu(this, PopupMenu1, "Ok1", "Ok", "Enter");
    Cancel1 = CriaItemMenu(this, PopupMenu1, "Cancel1", "Cancel", "Esc");
    Cancel1->OnClick = [this](TObject* s) { BitBtn2Click(s); };

    Query1 = CriaQuery(this, "Query1");
    Query1->SQL().Add("SELECT /*PRG #4760*/ * FROM DUAL");

    Database_Login = Cria<TDatabase>(this, "Database_Login");
    Database_Login->SetDatabaseName("Database_Senha");
    Database_Login->SetAliasName("Data_Base");
    Database_Login->SetHandleShared(true);
    // No prompt appears, so the credentials come only from the two edits.
    Database_Login->SetLoginPrompt(false);
    Database_Login->SetSessionName("Default");

    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyPress = [this](TObject* s, Char& k) { FormKeyPress(s, k); };
}

TF_Login_Confirmacao::~TF_Login_Confirmacao() = default;

void TF_Login_Confirmacao::FormActivate(TObject* /*Sender*/)
{
    // Each activation refills the user field with the current database user, replacing anything
    // typed before.
    Usuario->SetText(UsuarioBanco());
}

void TF_Login_Confirmacao::FormShow(TObject* /*Sender*/)
{
    Query1->Open();
}

void TF_Login_Confirmacao::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/)
{
    Database_Login->Close();
}

void TF_Login_Confirmacao::FormKeyPress(TObject* /*Sender*/, Char& /*Key*/) {}

void TF_Login_Confirmacao::UsuarioExit(TObject* /*Sender*/)
{
    // Only ASCII letters are upper-cased; the bytes of accented letters are left as they are.
    std::string texto = Usuario->Text();
    for (char& c : texto) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    Usuario->SetText(texto);
}

void TF_Login_Confirmacao::UsuarioKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    // In the user field only Esc is handled; Enter confirms only from the password field.
    if (Key == VK_ESCAPE) {
        B_Cancela->Click();
    }
}

void TF_Login_Confirmacao::SenhaKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    if (Key == VK_RETURN) {
        B_OK->Click();
    } else if (Key == VK_ESCAPE) {
        B_Cancela->Click();
    }
}

void TF_Login_Confirmacao::B_OKClick(TObject* /*Sender*/)
{
    Query1->Open();
    // The login takes the main connection's whole parameter list, then the typed user and password.
    if (TentaLoginBanco(*Database_Login, Usuario->Text(), Senha->Text(), true)) {
        // conectou tells the caller, after the dialog closes, whether the confirmation passed.
        // current_user keeps the typed name.
        current_user = Usuario->Text();
        conectou = true;
        Close();
        return;
    }
    conectou = false;
    MessageDlg("Senha e usuário não combinam !", mtError, {mbOK}, 0);
    // On failure the dialog stays open and the focus goes back to the password.
    FocaSePuder(Senha);
}

void TF_Login_Confirmacao::B_CancelaClick(TObject* Sender)
{
    // The base handler runs first, then conectou is cleared and the dialog closes.
    TFilter::B_CancelaClick(Sender);
    conectou = false;
    Close();
}

void TF_Login_Confirmacao::BitBtn2Click(TObject* /*Sender*/)
{
    // This path skips the base class's cancel handling and only clears conectou and closes.
    conectou = false;
    Close();
}

// The typed user name is looked up directly. With no row the result is false, and with several
// rows only the first is read.
bool TF_Login_Confirmacao::permiteClienteDevRomaneio()
{
    auto q = NovaQuery();
    q->SQL().Add("SELECT PERMITE_CLIENTE_DEV_ROMANEIO");
    q->SQL().Add("  FROM KAVRO_RH.FUNCIONARIO");
    q->SQL().Add(" WHERE USERNAME = :USUARIO");
    q->ParamByName("USUARIO")->SetAsString(Usuario->Text());
    q->Open();
    // True only when a row exists and its first column reads as the integer 1.
    return !q->IsEmpty() && q->Fields(0)->AsInteger() == 1;
}
