// The record form base. Storing and deleting always end the transaction they started before
// returning: a failure rolls back everything written in it, the commit hook's statements included.
#include "framework/C_DetailGrid5.h"

#include "framework/C_Consult_Form5.h"
#include "framework/C_Form5.h"
#include "framework/U_Componentes.h"
#include "db/TransactionGuard.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "lang/siComp.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/DBCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/EventGuard.h"
#include "vcl/StdCtrls.h"

namespace {

// A null dataset counts as not editing.
bool editando(const TDataSet* d)
{
    return d != nullptr && (d->State() == dsInsert || d->State() == dsEdit);
}

// One storing transaction: `escreve` changes the table, its cached updates are written, the commit
// hook runs and the transaction is committed. A store that runs inside another one (a record stored
// by an event of the record being deleted) joins it: only the outermost level commits, so both
// commit or roll back together. On a failure the transaction is rolled back, `desfaz` puts the
// record back for the user and the failure goes on; no transaction stays open.
template <class Escreve, class Desfaz>
void gravaEmTransacao(TQuery& tabela, const TCommitEvent& onCommit, bool exclusao, Escreve escreve, Desfaz desfaz)
{
    {
        // Declared before the guard, so on a failure it runs after the guard's rollback, with the
        // transaction already ended.
        const TScopeFail registro([&] { desfaz(); });
        TTransactionGuard transacao(tabela.GetConnection());
        escreve();
        // Cached updates are written inside the transaction, so a later failure also undoes them.
        tabela.ApplyUpdates();
        if (onCommit) {
            // The hook runs before the commit, so whatever it writes commits or rolls back
            // together with the record.
            onCommit(exclusao);
        }
        transacao.Commit();
    }
    // Runs only after a successful commit, clearing the update cache.
    tabela.CommitUpdates();
}

}  // namespace

// Builds the toolbar, the form and grid popup menus and the language strings. Each form menu item
// just clicks its linked button.
TF_DetailGrid5::TF_DetailGrid5(TComponent* owner) : TForm(owner)
{
    SetName("F_DetailGrid5");
    SetBorderStyle(bsSingle);
    SetBorderIcons({biSystemMenu, biMinimize});
    SetPosition(poScreenCenter);
    SetKeyPreview(true);

    auto barra = CriaBarraFerramentas(this, this, 70, 26);
    Panel_ToolBar = barra.Panel_ToolBar;
    Bevel_Panel = barra.Bevel_Panel;
    Panel_TopToolBar = barra.Panel_TopToolBar;
    ToolBar1 = barra.ToolBar1;
    B_Novo = CriaBotaoBarra(this, ToolBar1, "B_Novo", "&Novo", "Gravar e inserir um registro");
    Template_Separator1 = Cria<TBevel>(this, ToolBar1, "Template_Separator1");
    B_Grava = CriaBotaoBarra(this, ToolBar1, "B_Grava", "&Grava", "Gravar e fechar a tela");
    Template_Separator2 = Cria<TBevel>(this, ToolBar1, "Template_Separator2");
    B_Sair = CriaBotaoBarra(this, ToolBar1, "B_Sair", "&Sair", "Fechar a janela");

    PopupMenu1 = Cria<TPopupMenu>(this, "PopupMenu1");
    Novo1 = CriaItemMenu(this, PopupMenu1, "Novo1", "&Novo", "Ins");
    Grava1 = CriaItemMenu(this, PopupMenu1, "Grava1", "&Grava", "Ctrl+S");
    N1 = CriaItemMenu(this, PopupMenu1, "N1", "-");
    Sair1 = CriaItemMenu(this, PopupMenu1, "Sair1", "&Sair", "Esc");
    SetPopupMenu(PopupMenu1);

    PopupMenu2 = Cria<TPopupMenu>(this, "PopupMenu2");
    Adiciona1 = CriaItemMenu(this, PopupMenu2, "Adiciona1", "&Adiciona", "Ins");
    Modifica1 = CriaItemMenu(this, PopupMenu2, "Modifica1", "&Modifica", "Enter");
    Exclui1 = CriaItemMenu(this, PopupMenu2, "Exclui1", "&Exclui", "Ctrl+Del");

    siLang_F_DetailGrid5 = Cria<TsiLang>(this, "siLang_F_DetailGrid5");
    siLang_F_DetailGrid5->SetLangDispatcherName("DataModule_Library.siLangDispatcher_Main");
    // IDS_0 is the delete confirmation and IDS_1 the store prompt on close, in three languages.
    siLang_F_DetailGrid5->AddString("IDS_0",
                                    {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    siLang_F_DetailGrid5->AddString(
        "IDS_1", {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?", "Do you save record?"});

    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Grava->OnClick = [this](TObject* s) { B_GravaClick(s); };
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    Novo1->OnClick = [this](TObject* s) { Novo1Click(s); };
    Grava1->OnClick = [this](TObject* s) { Grava1Click(s); };
    Sair1->OnClick = [this](TObject* s) { Sair1Click(s); };
    Novo1->SetLinkedControl(B_Novo);
    Grava1->SetLinkedControl(B_Grava);
    Sair1->SetLinkedControl(B_Sair);
    // Derived forms may replace these handlers, as the request record form does with OnShow and
    // OnClose.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyPress = [this](TObject* s, Char& k) { FormKeyPress(s, k); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

// The default commit and cancel hooks do nothing.
void TF_DetailGrid5::OnCommitPadrao(bool /*Exclusao*/) {}

void TF_DetailGrid5::OnCancelPadrao() {}

void TF_DetailGrid5::leDireitos()
{
    LeDireitosUsuario(NO_Insert, NO_Update, NO_Delete);
}

// Once the modal form closes, a row still in insert or edit is cancelled.
void TF_DetailGrid5::mostraEditando()
{
    ShowModal();
    if (editando(MainTable)) {
        MainTable->Cancel();
    }
}

// Entry 0 gives the form's OnShow back; the other entries restore the enabled or read-only state
// saved for their class. Afterwards no read-only entry is pending.
void TF_DetailGrid5::desfazSomenteLeitura()
{
    for (size_t i = 0; i < savedObjects_.size(); ++i) {
        TSavedObject& s = savedObjects_[i];
        if (i == 0) {
            OnShow = std::move(s.OnShow);
        } else if (s.SavedClass == "TSpeedButton") {
            static_cast<TSpeedButton*>(s.SavedObject)->SetEnabled(s.Enabled);
        } else if (s.SavedClass == "TMenuItem") {
            static_cast<TMenuItem*>(s.SavedObject)->SetEnabled(s.Enabled);
        } else if (s.SavedClass == "TDBGrid") {
            static_cast<TDBGrid*>(s.SavedObject)->SetReadOnly(s.ReadOnly);
        }
    }
    savedObjects_.clear();
    saveObjectsNow_ = false;
}

void TF_DetailGrid5::NovoRegistro(TQuery*& MTable)
{
    MainTable = MTable;
    leDireitos();
    desfazSomenteLeitura();
    Novo();
    mostraEditando();
}

void TF_DetailGrid5::AlteraRegistro(TQuery*& MTable)
{
    MainTable = MTable;
    leDireitos();
    // If OnShow was moved out by entraSomenteLeitura, it is copied back here, and the saved list
    // keeps its own copy.
    if (!OnShow && !savedObjects_.empty()) {
        OnShow = savedObjects_[0].OnShow;
    }
    // A user without update rights enters read-only mode on the next activation.
    saveObjectsNow_ = NO_Update;
    Altera();
    mostraEditando();
}

// Retorno is used as the answer only when Pergunta is false. If the delete fails, Cancela puts the
// table back.
void TF_DetailGrid5::ExcluiRegistro(TQuery*& MTable, bool Pergunta, int Retorno)
{
    if (Pergunta) {
        Retorno = MessageDlg(siLang_F_DetailGrid5->GetTextOrDefault("IDS_0"), mtConfirmation, {mbYes, mbNo}, 0);
    }
    if (Retorno != mrYes) {
        return;
    }
    MainTable = MTable;
    gravaEmTransacao(
        *MainTable, OnCommit, true, [this] { MainTable->Delete(); }, [this] { Cancela(); });
}

// Disables storing and new records while the form is shown, then gives back the earlier states,
// even if ShowModal throws.
void TF_DetailGrid5::ConsultaRegistro(TQuery*& MTable)
{
    MainTable = MTable;
    TSpeedButton* botoes[] = {B_Grava, B_Novo};
    TMenuItem* itens[] = {Grava1, Novo1};
    bool estadoBotoes[2];
    bool estadoItens[2];
    for (int i = 0; i < 2; ++i) {
        estadoBotoes[i] = botoes[i]->Enabled();
        estadoItens[i] = itens[i]->OwnEnabled();
        botoes[i]->SetEnabled(false);
        itens[i]->SetEnabled(false);
    }
    const TScopeExit devolve([&] {
        for (int i = 0; i < 2; ++i) {
            botoes[i]->SetEnabled(estadoBotoes[i]);
            itens[i]->SetEnabled(estadoItens[i]);
        }
    });
    ShowModal();
}

void TF_DetailGrid5::Novo()
{
    MainTable->Insert();
}

void TF_DetailGrid5::Altera()
{
    MainTable->Edit();
}

// Cancels the pending row and discards every cached update not yet written.
void TF_DetailGrid5::Cancela()
{
    if (editando(MainTable)) {
        MainTable->Cancel();
    }
    MainTable->CancelUpdates();
}

void TF_DetailGrid5::Grava()
{
    gravaEmTransacao(
        *MainTable, OnCommit, false,
        [this] {
            // Only a row in insert or edit is posted; cached updates are applied either way.
            if (editando(MainTable)) {
                MainTable->Post();
            }
        },
        [this] {
            // A refused insert is still inserting: it stays as it is for the user to correct.
            if (MainTable->State() != dsInsert && !MainTable->IsEmpty()) {
                Altera();
            }
        });
}

// The focused edit's OnExit runs once: the handler is taken from the edit while the focus is
// cleared, then called with the edit, and the focus goes back afterwards.
void TF_DetailGrid5::ExecutaOnExit()
{
    TWinControl* controle = ActiveControl();
    const TScopeExit devolveFoco([controle] { FocaSePuder(controle); });
    auto* edit = dynamic_cast<TDBEdit*>(controle);
    if (edit == nullptr) {
        SetActiveControl(nullptr);
        return;
    }
    const THandlerDetach saida(edit->OnExit);
    SetActiveControl(nullptr);
    if (saida.Saved()) {
        saida.Saved()(edit);
    }
}

void TF_DetailGrid5::CliqueTitulo(TColumn* Column)
{
    auto* consulta = dynamic_cast<TCustomQuery*>(Column->Grid().DataSet());
    if (consulta == nullptr) {
        throw Exception("A coluna " + Column->FieldName() + " não está ligada a uma consulta.");
    }
    OrdenaPorColuna(*consulta, Column->FieldName());
}

void TF_DetailGrid5::B_NovoClick(TObject* /*Sender*/)
{
    // If Grava throws, no new row is inserted. On success OnShow runs again to set the form up for
    // the new row.
    ExecutaOnExit();
    Grava();
    Novo();
    if (OnShow) {
        OnShow(this);
    }
}

void TF_DetailGrid5::B_GravaClick(TObject* /*Sender*/)
{
    ExecutaOnExit();
    Grava();
    // After a successful store, the Close finds nothing pending, so FormClose does not ask.
    Close();
}

void TF_DetailGrid5::B_SairClick(TObject* /*Sender*/)
{
    Close();
}

void TF_DetailGrid5::Novo1Click(TObject* /*Sender*/)
{
    B_Novo->Click();
}

void TF_DetailGrid5::Grava1Click(TObject* /*Sender*/)
{
    B_Grava->Click();
}

void TF_DetailGrid5::Sair1Click(TObject* /*Sender*/)
{
    B_Sair->Click();
}

void TF_DetailGrid5::FormCreate(TObject* /*Sender*/)
{
    // Installs the default hooks; FirstTabField starts as the active control at creation time.
    OnCommit = [this](bool exclusao) { OnCommitPadrao(exclusao); };
    OnCancel = [this] { OnCancelPadrao(); };
    FirstTabField = ActiveControl();
}

void TF_DetailGrid5::FormShow(TObject* /*Sender*/)
{
    FocaSePuder(FirstTabField);
}

void TF_DetailGrid5::FormKeyPress(TObject* /*Sender*/, Char& Key)
{
    RegraEnter(*this, Key);
}

void TF_DetailGrid5::FormClose(TObject* /*Sender*/, TCloseAction& Action)
{
    // Without a table, or without update rights, the form closes without asking.
    if (MainTable == nullptr || NO_Update) {
        return;
    }
    if (editando(MainTable)) {
        ExecutaOnExit();
    }
    // The prompt appears only for a table with cached updates that has pending updates or a
    // changed row.
    if (!MainTable->CachedUpdates() || !(MainTable->UpdatesPending() || RegistroAlterado(MainTable))) {
        return;
    }
    const TModalResult resposta =
        MessageDlg(siLang_F_DetailGrid5->GetTextOrDefault("IDS_1"), mtConfirmation, {mbYes, mbNo, mbCancel}, 0);
    if (resposta == mrYes) {
        // If Grava throws, the form stays open and the failure goes on.
        const TScopeFail fica([&] { Action = caNone; });
        Grava();
    } else if (resposta == mrNo) {
        Cancela();
    } else {
        Action = caNone;
    }
}

void TF_DetailGrid5::FormActivate(TObject* /*Sender*/)
{
    // Read-only mode is entered on activation, once AlteraRegistro has set the flag.
    if (saveObjectsNow_) {
        entraSomenteLeitura();
    }
}

// Saves the form's OnShow as entry 0. It disables every speed button except B_Sair and every menu
// item except Sair1, and makes grids read-only, recording the earlier states for
// desfazSomenteLeitura.
void TF_DetailGrid5::entraSomenteLeitura()
{
    BringToFront();
    savedObjects_.clear();
    TSavedObject formulario;
    formulario.SavedObject = this;
    formulario.SavedClass = ClassName();
    // Moved, not copied: the activation may come from inside the show handler, which must outlive it.
    formulario.OnShow = std::move(OnShow);
    OnShow = nullptr;
    savedObjects_.push_back(std::move(formulario));
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        const std::string classe = c->ClassName();
        TSavedObject s;
        s.SavedObject = c;
        s.SavedClass = classe;
        if (classe == "TSpeedButton" && c != B_Sair) {
            auto* b = static_cast<TSpeedButton*>(c);
            s.Enabled = b->Enabled();
            b->SetEnabled(false);
        } else if (classe == "TMenuItem" && c != Sair1) {
            auto* m = static_cast<TMenuItem*>(c);
            s.Enabled = m->OwnEnabled();
            m->SetEnabled(false);
        } else if (classe == "TDBGrid") {
            auto* g = static_cast<TDBGrid*>(c);
            s.ReadOnly = g->ReadOnly();
            g->SetReadOnly(true);
        } else {
            continue;
        }
        savedObjects_.push_back(std::move(s));
    }
    // Clearing the flag means read-only mode is entered once per AlteraRegistro.
    saveObjectsNow_ = false;
}
