// The record form base: edits one row of the caller's cached-update query and stores it, with what
// the descendant's commit hook writes, in one transaction. A user without the update right sees the
// form read-only (speed buttons and menu items disabled, data grids read-only) until NovoRegistro.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/Query.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

class TsiLang;

// What the read-only mode changed on one component, so that it can be undone.
struct TSavedObject {
    TComponent* SavedObject = nullptr;
    std::string SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    TNotifyEvent OnShow;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
};

using TCommitEvent = std::function<void(bool Exclusao)>;
using TCancelEvent = std::function<void()>;

class TF_DetailGrid5 : public TForm {
public:
    explicit TF_DetailGrid5(TComponent* owner);

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TBevel* Bevel_Panel;
    TToolBar* ToolBar1;
    TBevel* Template_Separator1;
    TBevel* Template_Separator2;
    TSpeedButton* B_Novo;
    TSpeedButton* B_Grava;
    TSpeedButton* B_Sair;
    TPopupMenu* PopupMenu1;
    TMenuItem* Novo1;
    TMenuItem* Grava1;
    TMenuItem* N1;
    TMenuItem* Sair1;
    TPopupMenu* PopupMenu2;
    TMenuItem* Adiciona1;
    TMenuItem* Modifica1;
    TMenuItem* Exclui1;
    TsiLang* siLang_F_DetailGrid5;

    // The caller's query being edited; set by each entry operation.
    TQuery* MainTable = nullptr;
    TWinControl* FirstTabField = nullptr;
    // Runs inside the storing transaction after the cached updates are written: false after a
    // store, true after a delete. A throw undoes the whole store.
    TCommitEvent OnCommit;
    TCancelEvent OnCancel;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // Entry operations; MTable is the caller's query.
    void NovoRegistro(TQuery*& MTable);
    void AlteraRegistro(TQuery*& MTable);
    // Pergunta asks "IDS_0" first; otherwise Retorno (a modal result) is the answer taken.
    void ExcluiRegistro(TQuery*& MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(TQuery*& MTable);

    void Novo();
    void Altera();
    void Cancela();
    void Grava();
    // Runs the exit handler of the focused data-aware edit exactly once, after its text reached the field.
    void ExecutaOnExit();
    void CliqueTitulo(TColumn* Column);

    void B_NovoClick(TObject* Sender);
    void B_GravaClick(TObject* Sender);
    void B_SairClick(TObject* Sender);
    void Novo1Click(TObject* Sender);
    void Grava1Click(TObject* Sender);
    void Sair1Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormKeyPress(TObject* Sender, Char& Key);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormActivate(TObject* Sender);

    // The entries kept by the read-only mode (entry 0: the form's show handler).
    [[nodiscard]] int SavedObjectsCount() const { return static_cast<int>(savedObjects_.size()); }

protected:
    ~TF_DetailGrid5() override;

private:
    void OnCommitPadrao(bool Exclusao);
    void OnCancelPadrao();
    void leDireitos();
    void desfazSomenteLeitura();
    void entraSomenteLeitura();
    void mostraEditando();

    std::vector<TSavedObject> savedObjects_;
    bool saveObjectsNow_ = false;
};
