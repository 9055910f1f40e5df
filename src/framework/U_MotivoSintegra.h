// The reason dialog: asks for a free-text reason before an action goes on. A confirmed dialog
// cannot close without a reason; a reason of blanks counts as one.
#pragma once

#include "framework/C_Form5.h"
#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"

class TF_MotivoSintegra : public TF_Single_Form5 {
public:
    explicit TF_MotivoSintegra(TComponent* owner);

    TSpeedButton* SpeedButton1;
    TMemo* Memo1;
    bool ok = false;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void B_SairClick(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);

protected:
    ~TF_MotivoSintegra() override;
};

extern TF_MotivoSintegra* F_MotivoSintegra;
