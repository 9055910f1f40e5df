// The re-login with which the session user releases a loading list whose customers could not all
// be consulted: the user's own password, proved by one login on a database component of its own.
// Only the session user can pass: another name fails like a wrong password, without a login.
#pragma once

#include <string>

#include "db/Database.h"
#include "framework/C_Filter.h"
#include "vcl/StdCtrls.h"

class TF_ExpedicaoLogin : public TFilter {
public:
    explicit TF_ExpedicaoLogin(TComponent* owner);

    TLabel* Label1;
    TLabel* Label2;
    TEdit* Usuario;
    TEdit* Senha;
    TDatabase* Database_Login;

    bool Conectou = false;
    std::string Current_User;
    int Codigo_User = 0;

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void UsuarioExit(TObject* Sender);
    void SenhaExit(TObject* Sender);
    void B_OKClick(TObject* Sender);

protected:
    ~TF_ExpedicaoLogin() override;
};
