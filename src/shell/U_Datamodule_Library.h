// The library's data module: the one connection component Database1 ("Data_Base") that every
// query of the library addresses, the language dispatcher the translated forms follow, and the
// hand-over of the host's session parameters. Database1 runs the after-connect steps only when it
// logs in by itself, never when it is attached to the host's handle.
#pragma once

#include <string>

#include "db/Database.h"
#include "vcl/Forms.h"

class TcxLocalizer;
class TsiLangDispatcher;

class TDataModule_Library : public TDataModule {
public:
    explicit TDataModule_Library(TComponent* owner);

    TsiLangDispatcher* siLangDispatcher_Main;
    TDatabase* Database1;
    TcxLocalizer* cxLocalizer;

    // Runs the create handler outside the message handling, so that a translations file that
    // cannot be read fails the library's start-up.
    void AfterConstruction() override;

    void DataModuleCreate(TObject* Sender);
    void Database1AfterConnect(TObject* Sender);
    // Makes the company the session company of the connection.
    void SetEmpresa(double codigo_empresa);
    // Reads and deletes the host's "*BDE*" session rows: one "name=value" line per row, in row order.
    [[nodiscard]] std::string LeParametrosSessao();

protected:
    ~TDataModule_Library() override;
};

extern TDataModule_Library* DataModule_Library;

// The role password of the installation: the environment variable KAVRO_ROLE_PASSWORD. Never shown,
// logged or written; EDatabaseError when the installation does not set it.
[[nodiscard]] std::string SenhaPapelAplicacao();
// On a connection the library opened by itself: enables the role KAVRO_USER with that password and
// runs `ajusteNls`, the caller's block that calls KAVRO.SET_NLS_PARAMETERS. Neither the password
// nor the statement reaches an error text.
void HabilitaPapelAplicacao(TCustomConnection& conexao, const std::string& ajusteNls);
