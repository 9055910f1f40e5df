// The error form: every failure that escapes a handler of the library's screens ends in Translate,
// which shows the database's user text for it and keeps the raw text as technical detail. A refused
// accounting posting ("CTB_ONLINE") lists the recorded inconsistencies instead and clears them.
#pragma once

#include <string>

#include "rtl/Exceptions.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TF_Erro : public TForm {
public:
    explicit TF_Erro(TComponent* owner);

    TImage* Image1;
    TImage* Image2;
    TSpeedButton* SpeedButton1;
    TMemo* Memo1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Copiarinformaestcnicas1;
    TMenuItem* Fechar1;

    // The application's handler of unhandled exceptions.
    void Translate(TObject* Sender, const Exception& E);
    void SpeedButton1Click(TObject* Sender);
    void Copiarinformaestcnicas1Click(TObject* Sender);

protected:
    ~TF_Erro() override;

private:
    std::string sMensagemTecnica;
};

extern TF_Erro* F_Erro;
