// The OK/Cancel dialog base: both buttons close the form; Enter follows the single-window rule.
#include "framework/C_Filter.h"

#include "framework/C_Form5.h"

TFilter::TFilter(TComponent* owner) : TForm(owner)
{
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    SetCaption("Filter");
    SetKeyPreview(true);

    Panel_ToolBar = new TPanel(this);
    Panel_ToolBar->SetName("Panel_ToolBar");
    Panel_ToolBar->SetParent(this);
    Panel_ToolBar->SetAlign(alTop);
    Panel_ToolBar->SetColor(clWhite);
    Bevel_Panel = new TBevel(this);
    Bevel_Panel->SetName("Bevel_Panel");
    Bevel_Panel->SetParent(Panel_ToolBar);
    Bevel_Panel->SetAlign(alBottom);
    Panel_TopToolBar = new TPanel(this);
    Panel_TopToolBar->SetName("Panel_TopToolBar");
    Panel_TopToolBar->SetParent(Panel_ToolBar);
    Panel_TopToolBar->SetAlign(alTop);
    Panel_TopToolBar->SetColor(clWhite);
    ToolBar1 = new TToolBar(this);
    ToolBar1->SetName("ToolBar1");
    ToolBar1->SetParent(Panel_ToolBar);
    ToolBar1->SetButtonWidth(67);
    ToolBar1->SetButtonHeight(25);
    ToolBar1->SetShowHint(true);
    ToolBar1->SetShowCaptions(true);

    B_OK = new TToolButton(this);
    B_OK->SetName("B_OK");
    B_OK->SetParent(ToolBar1);
    B_OK->SetCaption("&OK");
    B_OK->OnClick = [this](TObject* Sender) { B_OKClick(Sender); };
    B_Cancela = new TToolButton(this);
    B_Cancela->SetName("B_Cancela");
    B_Cancela->SetParent(ToolBar1);
    B_Cancela->SetCaption("&Cancela");
    B_Cancela->OnClick = [this](TObject* Sender) { B_CancelaClick(Sender); };

    OnKeyPress = [this](TObject* Sender, Char& Key) { FormKeyPress(Sender, Key); };
}

TFilter::~TFilter() = default;

void TFilter::B_OKClick(TObject* /*Sender*/)
{
    Close();
}

void TFilter::B_CancelaClick(TObject* /*Sender*/)
{
    Close();
}

void TFilter::FormKeyPress(TObject* /*Sender*/, Char& Key)
{
    RegraEnter(*this, Key);
}
