// TF_Preview: the window a banded report is looked at in before printing: the report viewer, a
// tool bar for closing, printing, paging and zoom, and a status line. The report is generated when
// the page box first takes the focus in a showing, so after the window is on screen. The caller
// creates the form, calls Execute with its report and frees the form; the report stays its own.
#pragma once

#include "framework/NumEdit.h"
#include "reports/ppViewer.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TF_Preview : public TForm {
public:
    explicit TF_Preview(TComponent* owner);

    TppViewer* ppViewer1;
    TPanel* Panel1;
    TLabel* L_Status;
    TToolBar* ToolBar1;
    TToolButton* B_Sair;
    TToolButton* B_Imprime;
    TToolButton* ToolButton1;
    TPanel* Panel2;
    TLabel* Label1;
    TSpeedButton* SpeedButton3;
    TSpeedButton* SpeedButton4;
    TNumEdit* NumEdit1;
    TSpeedButton* SpeedButton5;
    TSpeedButton* SpeedButton6;
    TPanel* Panel3;
    TLabel* Label2;
    TComboBox* AdrockComboBox1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Imprime1;
    TMenuItem* N1;
    TMenuItem* Irparapgina1;
    TMenuItem* Zoom1;
    TMenuItem* N2;
    TMenuItem* Sair1;

    // Shows the report modally; returns when the form closes.
    void Execute(TppReport* Report);

    void FormShow(TObject* Sender);
    void NumEdit1Enter(TObject* Sender);
    void NumEdit1Exit(TObject* Sender);
    void NumEdit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void ppViewer1PageChange(TObject* Sender);
    void ppViewer1StatusChange(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    void SpeedButton4Click(TObject* Sender);
    void SpeedButton5Click(TObject* Sender);
    void SpeedButton6Click(TObject* Sender);
    void AdrockComboBox1Change(TObject* Sender);
    void B_ImprimeClick(TObject* Sender);
    void B_SairClick(TObject* Sender);
    void Imprime1Click(TObject* Sender);
    void Irparapgina1Click(TObject* Sender);
    void Zoom1Click(TObject* Sender);
    void Sair1Click(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);

    [[nodiscard]] bool Gerado() const { return Executed; }

protected:
    ~TF_Preview() override;

private:
    bool Executed = false;
};

// The preview of the moment; nullptr between uses.
extern TF_Preview* F_Preview;
