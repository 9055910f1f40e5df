// The OK/Cancel dialog base: both buttons close the form; Enter follows the single-window rule.
#include "framework/C_Filter.h"

#include "framework/C_Form5.h"
#include "framework/U_Componentes.h"

// KeyPreview makes the form's OnKeyPress see each key before the focused control does, which
// FormKeyPress needs to apply the Enter rule.
TFilter::TFilter(TComponent* owner) : TForm(owner)
{
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    SetCaption("Filter");
    SetKeyPreview(true);

    auto barra = CriaBarraFerramentas(this, this, 67, 25);
    Panel_ToolBar = barra.Panel_ToolBar;
    Bevel_Panel = barra.Bevel_Panel;
    Panel_TopToolBar = barra.Panel_TopToolBar;
    ToolBar1 = barra.ToolBar1;
    ToolBar1->SetShowHint(true);

    B_OK = CriaBotao<TToolButton>(this, ToolBar1, "B_OK", "&OK", "");
    B_OK->OnClick = [this](TObject* Sender) { B_OKClick(Sender); };
    B_Cancela = CriaBotao<TToolButton>(this, ToolBar1, "B_Cancela", "&Cancela", "");
    B_Cancela->OnClick = [this](TObject* Sender) { B_CancelaClick(Sender); };

    OnKeyPress = [this](TObject* Sender, Char& Key) { FormKeyPress(Sender, Key); };
}

TFilter::~TFilter() = default;

// Only closes; any check must have run in the descendant before it calls this.
void TFilter::B_OKClick(TObject* /*Sender*/)
{
    Close();
}

void TFilter::B_CancelaClick(TObject* /*Sender*/)
{
    Close();
}

// Enter handling is the one RegraEnter applies to every form that calls it.
void TFilter::FormKeyPress(TObject* /*Sender*/, Char& Key)
{
    RegraEnter(*this, Key);
}
