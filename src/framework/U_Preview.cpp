// The preview's page box follows the viewer (every page change writes the page number into it) and
// drives it (Enter or leaving the box goes to the typed page; the paging keys scroll and turn).
#include "framework/U_Preview.h"

#include "framework/U_Componentes.h"
#include "rtl/SysUtils.h"

// Shows a report in a maximized window. Execute hands the report to ppViewer1 and shows the form
// modally, and the report is generated the first time the page box NumEdit1 is entered in a
// showing. The viewer's page and status events feed the page box and the status label. The paging
// buttons, the zoom list, keys on the page box and the popup menu all act on the viewer; the menu
// items either forward to the tool buttons or move the focus.
TF_Preview* F_Preview = nullptr;

namespace {

// The bar and status heights frame the viewer in the 979 by 692 design client: it starts at 56 and
// is 692 - 56 - 15 = 621 high.
constexpr int kAlturaBarra = 56;
constexpr int kAlturaStatus = 15;
// Page Up and Page Down scroll this many of the scroll bar's steps.
constexpr int kPassosPagina = 10;

// A paging button, 23 by 22, on the paging panel's row at 18. The four buttons sit at 4, 27, 110
// and 133, around the page box at 52 to 108.
TSpeedButton* botaoPagina(TF_Preview* form, TWinControl* parent, const std::string& name, const std::string& hint,
                          int left, TGlifo glifo)
{
    auto* b = CriaBotao<TSpeedButton>(form, parent, name, "", hint);
    b->SetBounds(left, 18, 23, 22);
    DefineGlifo(b, glifo);
    return b;
}

}  // namespace

TF_Preview::TF_Preview(TComponent* owner) : TForm(owner)
{
    SetName("F_Preview");
    SetCaption("Visualização");
    SetPosition(poScreenCenter);
    SetWindowState(wsMaximized);
    SetClientWidth(979);
    SetClientHeight(692);

    ToolBar1 = Cria<TToolBar>(this, this, "ToolBar1");
    ToolBar1->SetAlign(alTop);
    ToolBar1->SetBounds(0, 0, 979, kAlturaBarra);
    ToolBar1->SetButtonWidth(87);
    ToolBar1->SetButtonHeight(50);
    ToolBar1->SetShowCaptions(true);
    B_Sair = CriaBotao<TToolButton>(this, ToolBar1, "B_Sair", "&Sair", "Fechar a janela");
    B_Imprime = CriaBotao<TToolButton>(this, ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório");
    ToolButton1 = Cria<TToolButton>(this, ToolBar1, "ToolButton1");
    ToolButton1->SetStyle(tbsDivider);

    Panel2 = Cria<TPanel>(this, ToolBar1, "Panel2");
    Panel2->SetBounds(182, 2, 160, 46);
    Label1 = CriaRotulo(this, Panel2, "Label1", "Paginação");
    SpeedButton3 = botaoPagina(this, Panel2, "SpeedButton3", "Primeira página", 4, TGlifo::Primeira);
    SpeedButton4 = botaoPagina(this, Panel2, "SpeedButton4", "Página anterior", 27, TGlifo::Anterior);
    NumEdit1 = Cria<TNumEdit>(this, Panel2, "NumEdit1");
    NumEdit1->SetBounds(52, 18, 56, 22);
    NumEdit1->SetAlignment(taCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->Font().SetStyle({fsBold});
    NumEdit1->SetHint("Ir para a página ...");
    NumEdit1->SetTabOrder(0);
    SpeedButton5 = botaoPagina(this, Panel2, "SpeedButton5", "Próxima página", 110, TGlifo::Proxima);
    SpeedButton6 = botaoPagina(this, Panel2, "SpeedButton6", "Última página", 133, TGlifo::Ultima);

    Panel3 = Cria<TPanel>(this, ToolBar1, "Panel3");
    Panel3->SetBounds(344, 2, 140, 46);
    Label2 = CriaRotulo(this, Panel3, "Label2", "Zoom");
    AdrockComboBox1 = Cria<TComboBox>(this, Panel3, "AdrockComboBox1");
    AdrockComboBox1->SetBounds(4, 18, 132, 22);
    AdrockComboBox1->SetStyle(csOwnerDrawFixed);
    AdrockComboBox1->SetHint("Zoom");
    // AdrockComboBox1Change matches the first three texts by name and reads the rest as
    // percentages, so an entry must keep one of those forms.
    for (const char* zoom :
         {"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%", "100%", "150%"}) {
        AdrockComboBox1->Items().Add(zoom);
    }

    Panel1 = Cria<TPanel>(this, this, "Panel1");
    Panel1->SetAlign(alBottom);
    Panel1->SetBounds(0, 692 - kAlturaStatus, 979, kAlturaStatus);
    L_Status = Cria<TLabel>(this, Panel1, "L_Status");
    L_Status->Font().SetStyle({fsBold});
    L_Status->SetCaption("...");

    ppViewer1 = Cria<TppViewer>(this, this, "ppViewer1");
    ppViewer1->SetAlign(alClient);
    ppViewer1->SetBounds(0, kAlturaBarra, 979, 692 - kAlturaBarra - kAlturaStatus);
    ppViewer1->SetColor(clBtnShadow);
    ppViewer1->SetPageColor(clWindow);
    ppViewer1->SetDeadSpace(30);
    ppViewer1->SetZoomPercentage(100);
    // Page width is chosen last, matching item 0, which FormShow selects.
    ppViewer1->SetZoomSetting(TppZoomSetting::zsPageWidth);

    PopupMenu1 = Cria<TPopupMenu>(this, "PopupMenu1");
    Imprime1 = CriaItemMenu(this, PopupMenu1, "Imprime1", "Imprime", "Ctrl+P");
    N1 = CriaItemMenu(this, PopupMenu1, "N1", "-", "");
    Irparapgina1 = CriaItemMenu(this, PopupMenu1, "Irparapgina1", "Ir para página ...", "Ctrl+G");
    Zoom1 = CriaItemMenu(this, PopupMenu1, "Zoom1", "Zoom", "Ctrl+Z");
    N2 = CriaItemMenu(this, PopupMenu1, "N2", "-", "");
    Sair1 = CriaItemMenu(this, PopupMenu1, "Sair1", "Sair", "Esc");
    SetPopupMenu(PopupMenu1);

    OnShow = [this](TObject* s) { FormShow(s); };
    NumEdit1->OnEnter = [this](TObject* s) { NumEdit1Enter(s); };
    NumEdit1->OnExit = [this](TObject* s) { NumEdit1Exit(s); };
    NumEdit1->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { NumEdit1KeyDown(s, k, sh); };
    ppViewer1->OnPageChange = [this](TObject* s) { ppViewer1PageChange(s); };
    ppViewer1->OnStatusChange = [this](TObject* s) { ppViewer1StatusChange(s); };
    SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
    SpeedButton5->OnClick = [this](TObject* s) { SpeedButton5Click(s); };
    SpeedButton6->OnClick = [this](TObject* s) { SpeedButton6Click(s); };
    AdrockComboBox1->OnChange = [this](TObject* s) { AdrockComboBox1Change(s); };
    B_Imprime->OnClick = [this](TObject* s) { B_ImprimeClick(s); };
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    Imprime1->OnClick = [this](TObject* s) { Imprime1Click(s); };
    Irparapgina1->OnClick = [this](TObject* s) { Irparapgina1Click(s); };
    Zoom1->OnClick = [this](TObject* s) { Zoom1Click(s); };
    Sair1->OnClick = [this](TObject* s) { Sair1Click(s); };
    Imprime1->SetLinkedControl(B_Imprime);
    Sair1->SetLinkedControl(B_Sair);
}

TF_Preview::~TF_Preview()
{
    // Clears the global only when it points at this form, so freeing some other preview leaves it
    // alone.
    if (F_Preview == this) {
        F_Preview = nullptr;
    }
}

void TF_Preview::Execute(TppReport* Report)
{
    // Only sets the report; nothing is generated until NumEdit1Enter runs during the modal
    // showing.
    ppViewer1->SetReport(Report);
    ShowModal();
}

void TF_Preview::FormShow(TObject* /*Sender*/)
{
    // Reset on each showing, so the report is generated anew the next time the page box is
    // entered.
    Executed = false;
    AdrockComboBox1->SetItemIndex(0);
}

void TF_Preview::NumEdit1Enter(TObject* /*Sender*/)
{
    // Without a report the entry does nothing and Executed stays false, so a later entry tries
    // again.
    if (!Executed && ppViewer1->Report() != nullptr) {
        ppViewer1->Report()->PrintToDevices();
        Executed = true;
    }
}

void TF_Preview::NumEdit1Exit(TObject* /*Sender*/)
{
    // The value goes through text to reach an integer: a value of 3 becomes the text "3" and then
    // page 3.
    ppViewer1->GotoPage(StrToInt(FloatToStr(static_cast<double>(NumEdit1->Value()))));
}

void TF_Preview::NumEdit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift)
{
    TppScrollBar& vertical = ppViewer1->VertScrollBar();
    TppScrollBar& horizontal = ppViewer1->HorzScrollBar();
    // True only for Ctrl alone; with Ctrl and Shift held, End and Home act as they do without
    // Ctrl.
    const bool soCtrl = Shift == TShiftState{ssCtrl};
    switch (Key) {
        case VK_RETURN:
            NumEdit1Exit(Sender);
            break;
        case VK_PRIOR:
            // Page Up scrolls back ten steps, for example from 50 with an increment of 3 to 20. At
            // the top it turns to the previous page and shows its bottom, with MaxPosition read
            // after the turn.
            if (vertical.Position() != 0) {
                vertical.SetPosition(vertical.Position() - kPassosPagina * vertical.Increment());
            } else {
                ppViewer1->PriorPage();
                ppViewer1->VertScrollBar().SetPosition(vertical.MaxPosition());
            }
            break;
        case VK_NEXT:
            // A page that fits whole is at its bottom already: the next key turns it.
            if (vertical.Position() < vertical.MaxPosition()) {
                vertical.SetPosition(vertical.Position() + kPassosPagina * vertical.Increment());
            } else {
                // Turning forward starts the new page at its top.
                ppViewer1->NextPage();
                ppViewer1->VertScrollBar().SetPosition(0);
            }
            break;
        case VK_END:
            if (soCtrl) {
                ppViewer1->LastPage();
            } else {
                vertical.SetPosition(vertical.MaxPosition());
            }
            break;
        case VK_HOME:
            if (soCtrl) {
                ppViewer1->FirstPage();
            } else {
                vertical.SetPosition(0);
            }
            break;
        case VK_LEFT:
            // The arrow keys move one increment on their scroll bar.
            horizontal.SetPosition(horizontal.Position() - horizontal.Increment());
            break;
        case VK_RIGHT:
            horizontal.SetPosition(horizontal.Position() + horizontal.Increment());
            break;
        case VK_UP:
            vertical.SetPosition(vertical.Position() - vertical.Increment());
            break;
        case VK_DOWN:
            vertical.SetPosition(vertical.Position() + vertical.Increment());
            break;
        default:
            break;
    }
}

void TF_Preview::ppViewer1PageChange(TObject* /*Sender*/)
{
    // Keeps the page box on the viewer's absolute page number, whatever turned the page.
    NumEdit1->SetValue(ppViewer1->AbsolutePageNo());
}

void TF_Preview::ppViewer1StatusChange(TObject* /*Sender*/)
{
    L_Status->SetCaption(ppViewer1->Status());
}

void TF_Preview::SpeedButton3Click(TObject* /*Sender*/)
{
    ppViewer1->FirstPage();
}

void TF_Preview::SpeedButton4Click(TObject* /*Sender*/)
{
    ppViewer1->PriorPage();
}

void TF_Preview::SpeedButton5Click(TObject* /*Sender*/)
{
    ppViewer1->NextPage();
}

void TF_Preview::SpeedButton6Click(TObject* /*Sender*/)
{
    ppViewer1->LastPage();
}

void TF_Preview::AdrockComboBox1Change(TObject* /*Sender*/)
{
    // The zoom is chosen by the item's text; any other text without a trailing % changes nothing.
    const std::string zoom = AdrockComboBox1->Text();
    if (zoom == "Largura da Página") {
        ppViewer1->SetZoomSetting(TppZoomSetting::zsPageWidth);
    } else if (zoom == "Página Inteira") {
        ppViewer1->SetZoomSetting(TppZoomSetting::zsWholePage);
    } else if (zoom == "Tamanho Normal") {
        ppViewer1->SetZoomPercentage(100);
    } else if (!zoom.empty() && zoom.back() == '%') {
        // Strips the sign: for "75%", Copy(zoom, 1, 2) gives "75" and the zoom becomes 75 percent.
        ppViewer1->SetZoomPercentage(StrToInt(Copy(zoom, 1, Length(zoom) - 1)));
    }
    // Returning the focus to the page box also generates the report if the box was not yet entered
    // in this showing.
    NumEdit1->SetFocus();
}

void TF_Preview::B_ImprimeClick(TObject* /*Sender*/)
{
    ppViewer1->Print();
}

void TF_Preview::B_SairClick(TObject* /*Sender*/)
{
    Close();
}

void TF_Preview::Imprime1Click(TObject* /*Sender*/)
{
    // Forwards to the tool button, so the menu item and the button share B_ImprimeClick.
    B_Imprime->Click();
}

void TF_Preview::Irparapgina1Click(TObject* /*Sender*/)
{
    // Ctrl+G only moves the focus; the page is taken when Enter is pressed or the box is left.
    NumEdit1->SetFocus();
}

void TF_Preview::Zoom1Click(TObject* /*Sender*/)
{
    AdrockComboBox1->SetFocus();
}

void TF_Preview::Sair1Click(TObject* /*Sender*/)
{
    // Esc on the menu closes the form through B_SairClick.
    B_Sair->Click();
}

void TF_Preview::SpeedButton1Click(TObject* /*Sender*/)
{
    ppViewer1->Print();
}

void TF_Preview::SpeedButton2Click(TObject* /*Sender*/)
{
    Close();
}
