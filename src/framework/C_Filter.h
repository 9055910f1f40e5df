// TFilter: the small OK/Cancel dialog. Its outcome travels in public fields of the descendant,
// never in the modal result; descendants check first and then call B_OKClick / B_CancelaClick.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

class TFilter : public TForm {
public:
    explicit TFilter(TComponent* owner);

    TPanel* Panel_ToolBar;
    TBevel* Bevel_Panel;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TToolButton* B_OK;
    TToolButton* B_Cancela;

    void B_OKClick(TObject* Sender);
    void B_CancelaClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, Char& Key);

protected:
    ~TFilter() override;
};
