// The single-window form base: Esc clicks B_Sair (so a descendant's own close handler runs) and
// Enter moves through the controls as Tab does, except in grids and memos.
#include "framework/C_Form5.h"

#include "framework/U_Componentes.h"
#include "grid/Grid.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"

// Builds the white tool bar and returns its four parts by value, so the caller copies them into
// its own fields. The bevel is aligned to the bottom of Panel_ToolBar and the strip to its top, so
// both stay inside the panel. The tool bar shows button captions at the given button size.
TBarraFerramentas CriaBarraFerramentas(TForm* form, TWinControl* parent, int larguraBotao, int alturaBotao)
{
    TBarraFerramentas barra{};
    barra.Panel_ToolBar = Cria<TPanel>(form, parent, "Panel_ToolBar");
    barra.Panel_ToolBar->SetAlign(alTop);
    barra.Panel_ToolBar->SetColor(clWhite);

    barra.Bevel_Panel = Cria<TBevel>(form, barra.Panel_ToolBar, "Bevel_Panel");
    barra.Bevel_Panel->SetAlign(alBottom);

    barra.Panel_TopToolBar = Cria<TPanel>(form, barra.Panel_ToolBar, "Panel_TopToolBar");
    barra.Panel_TopToolBar->SetAlign(alTop);
    barra.Panel_TopToolBar->SetColor(clWhite);

    barra.ToolBar1 = Cria<TToolBar>(form, barra.Panel_ToolBar, "ToolBar1");
    barra.ToolBar1->SetButtonWidth(larguraBotao);
    barra.ToolBar1->SetButtonHeight(alturaBotao);
    barra.ToolBar1->SetShowCaptions(true);
    return barra;
}

TSpeedButton* CriaBotaoBarra(TForm* form, TWinControl* parent, const std::string& name, const std::string& caption,
                             const std::string& hint)
{
    auto* botao = CriaBotao<TSpeedButton>(form, parent, name, caption, hint);
    // The fixed 70 by 26 matches the button size that TF_Global_Form5 passes to
    // CriaBarraFerramentas, so these buttons line up with the tool bar's own.
    botao->SetWidth(70);
    botao->SetHeight(26);
    return botao;
}

TF_Global_Form5::TF_Global_Form5(TComponent* owner) : TForm(owner)
{
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    SetCaption("<Inserir um Título>");

    // The form is both the owner and the parent of the tool bar, and the separator below is placed
    // inside ToolBar1.
    auto barra = CriaBarraFerramentas(this, this, 70, 26);
    Panel_ToolBar = barra.Panel_ToolBar;
    Bevel_Panel = barra.Bevel_Panel;
    Panel_TopToolBar = barra.Panel_TopToolBar;
    ToolBar1 = barra.ToolBar1;

    Panel_Separator_1 = Cria<TPanel>(this, ToolBar1, "Panel_Separator_1");
}

TF_Global_Form5::~TF_Global_Form5() = default;

TF_Single_Form5::TF_Single_Form5(TComponent* owner) : TF_Global_Form5(owner)
{
    // The form is sizeable but has no maximize icon. KeyPreview lets FormKeyPress see each key
    // before the focused control does, which RegraEnter depends on.
    SetBorderStyle(bsSizeable);
    SetBorderIcons({biSystemMenu, biMinimize});
    SetKeyPreview(true);

    B_Sair = CriaBotao<TToolButton>(this, ToolBar1, "B_Sair", "&Sair", "Fechar a tela");
    B_Sair->OnClick = [this](TObject* Sender) { B_SairClick(Sender); };

    PopupMenu3 = Cria<TPopupMenu>(this, "PopupMenu3");
    // The "Esc" shortcut lives on a menu item of the form's own popup menu, so it works wherever
    // the focus is.
    Sair1 = CriaItemMenu(this, PopupMenu3, "Sair1", "&Sair", "Esc");
    Sair1->OnClick = [this](TObject* Sender) { Sair1Click(Sender); };
    Sair1->SetLinkedControl(B_Sair);
    SetPopupMenu(PopupMenu3);

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    OnKeyPress = [this](TObject* Sender, Char& Key) { FormKeyPress(Sender, Key); };
}

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::B_SairClick(TObject* /*Sender*/)
{
    Close();
}

void TF_Single_Form5::Sair1Click(TObject* /*Sender*/)
{
    // Going through B_Sair->Click means that a descendant which rebinds B_Sair->OnClick also gets
    // Esc through its own handler.
    B_Sair->Click();
}

void TF_Single_Form5::FormCreate(TObject* /*Sender*/)
{
    // The window is drawn before the descendant's own creation work runs.
    Application->ProcessMessages();
}

// Empty here, so a descendant may call it first in its own handler without side effects.
void TF_Single_Form5::FormShow(TObject* /*Sender*/) {}

void TF_Single_Form5::FormDestroy(TObject* /*Sender*/) {}

void TF_Single_Form5::FormKeyPress(TObject* /*Sender*/, Char& Key)
{
    RegraEnter(*this, Key);
}

void RegraEnter(TCustomForm& form, Char& Key)
{
    // Only a carriage return is handled; every other key passes through untouched.
    if (Key != U'\r') {
        return;
    }
    TWinControl* ativo = form.ActiveControl();
    // A data grid moves to its next column and keeps the key.
    if (auto* grade = dynamic_cast<TDBGrid*>(ativo)) {
        grade->SelectNextColumn();
        return;
    }
    // A grid view that moves to its next cell on Enter takes the key itself.
    if (auto* grade = dynamic_cast<TcxGrid*>(ativo)) {
        // When the active view is not a table view, the cast gives null and Enter falls through to
        // the tab-order move below.
        auto* visao = dynamic_cast<TcxCustomGridTableView*>(grade->ActiveView());
        if (visao != nullptr && visao->OptionsBehavior().GoToNextCellOnEnter()) {
            return;
        }
    }
    if (dynamic_cast<TCustomMemo*>(ativo) != nullptr) {
        return;
    }
    // Zeroing the key stops the focused control from also receiving Enter. SelectNext then moves
    // forward to the next control that is a tab stop.
    Key = 0;
    form.SelectNext(ativo, true, true);
}
