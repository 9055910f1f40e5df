// The loading-list picker "Selecione o Romaneio": the user types a list's number or looks it up,
// and the confirmation hands it to the loading-list screen the order list opened. When the
// company's loading-order setting names a screen that is not open, it says so and hands nothing.
#pragma once

#include <string>

#include "framework/C_Form5.h"
#include "framework/NumEdit.h"
#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"

class TF_DigitacaoPedidoSelecionaRomaneio : public TF_Single_Form5 {
public:
    explicit TF_DigitacaoPedidoSelecionaRomaneio(TComponent* owner);

    TLabel* Label1;
    TNumEdit* NumEdit1;
    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton3;

    // "R" looks lists up by sales region, anything else by sales team; the caller writes its own.
    std::string vFiltroDigitacaoPedido;
    // The user cancelled (also through the window's frame): the caller adds nothing.
    bool cancela = false;

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void SpeedButton1Click(TObject* Sender);
    void B_SairClick(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);

protected:
    ~TF_DigitacaoPedidoSelecionaRomaneio() override;

private:
    bool confirmou_ = false;
};

extern TF_DigitacaoPedidoSelecionaRomaneio* F_DigitacaoPedidoSelecionaRomaneio;
