// The base of the tool and dialog forms (TF_Global_Form5: the white toolbar panel) and the
// single-window form (TF_Single_Form5: the close button, Esc through its context menu and the
// Enter rule). Descendants bind these handlers or call them first in their own.
#pragma once

#include <string>

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

// The white tool bar at the top of the framework's forms: Panel_ToolBar with its bottom line
// Bevel_Panel, the white strip Panel_TopToolBar and ToolBar1 with buttons of the given size.
struct TBarraFerramentas {
    TPanel* Panel_ToolBar;
    TBevel* Bevel_Panel;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
};
TBarraFerramentas CriaBarraFerramentas(TForm* form, TWinControl* parent, int larguraBotao, int alturaBotao);
// A speed button of the list and record bases' tool bars (70 by 26).
TSpeedButton* CriaBotaoBarra(TForm* form, TWinControl* parent, const std::string& name, const std::string& caption,
                             const std::string& hint);

class TF_Global_Form5 : public TForm {
public:
    explicit TF_Global_Form5(TComponent* owner);

    TPanel* Panel_ToolBar;
    TBevel* Bevel_Panel;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TPanel* Panel_Separator_1;

protected:
    ~TF_Global_Form5() override;
};

class TF_Single_Form5 : public TF_Global_Form5 {
public:
    explicit TF_Single_Form5(TComponent* owner);

    TToolButton* B_Sair;
    TPopupMenu* PopupMenu3;
    TMenuItem* Sair1;

    void B_SairClick(TObject* Sender);
    void Sair1Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormKeyPress(TObject* Sender, Char& Key);

protected:
    ~TF_Single_Form5() override;
};

// Enter on a form seen before its controls: the next column of a data grid (the key goes on to
// the grid), a new line in a memo, otherwise the next control in tab order (the key is swallowed).
void RegraEnter(TCustomForm& form, Char& Key);
