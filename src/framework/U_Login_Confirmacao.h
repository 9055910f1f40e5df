// The second-user confirmation: the user (by default the session user) types a name and password,
// and the dialog proves them by logging in on a database component of its own. The password goes
// only to that login: it is never kept, logged or shown, and the outcome is the connection state.
#pragma once

#include <string>

#include "db/Database.h"
#include "db/Query.h"
#include "framework/C_Filter.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TF_Login_Confirmacao : public TFilter {
public:
    explicit TF_Login_Confirmacao(TComponent* owner);

    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TImage* Image1;
    TEdit* Usuario;
    TEdit* Senha;
    TPopupMenu* PopupMenu1;
    TMenuItem* Ok1;
    TMenuItem* Cancel1;
    TQuery* Query1;
    TDatabase* Database_Login;

    bool conectou = false;
    std::string current_user;
    int codigo_user = 0;

    void FormActivate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyPress(TObject* Sender, Char& Key);
    void UsuarioExit(TObject* Sender);
    void UsuarioKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void SenhaKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void B_OKClick(TObject* Sender);
    void B_CancelaClick(TObject* Sender);
    void BitBtn2Click(TObject* Sender);

    // Whether the user typed in the dialog may take a customer with overdue titles into a loading list.
    [[nodiscard]] bool permiteClienteDevRomaneio();

protected:
    ~TF_Login_Confirmacao() override;
};

extern TF_Login_Confirmacao* F_Login_Confirmacao;

// One login attempt on a login dialog's own database component: the server of "Data_Base" (with
// `todosParametros`, every parameter of "Data_Base"), the typed user and password. Afterwards the
// password is out of its parameters and the connection closed again; the outcome is whether it
// connected, and no database text is shown.
[[nodiscard]] bool TentaLoginBanco(TDatabase& login, const std::string& usuario, const std::string& senha,
                                   bool todosParametros = false);
