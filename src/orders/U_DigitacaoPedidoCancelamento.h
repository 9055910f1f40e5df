// The cancellation dialog "Motivo Cancelamento Pedido": the user chooses the reason; confirming
// voids the order's card payment at the checkout when it was paid through a payment link, deletes
// the link, and cancels the order through the order package.
#pragma once

#include <string>

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_Form5.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

class TF_DigitacaoPedidoCancelamento : public TF_Single_Form5 {
public:
    explicit TF_DigitacaoPedidoCancelamento(TComponent* owner);

    TSpeedButton* btnConfirmar;
    TLabel* Label1;
    TDBLookupComboBox* cmbMotivo;
    TDataSource* dsMotivo;
    TQuery* Q_Motivo;
    TQuery* Q_Pedido;

    // The SEQUENCIAL_PEDIDO of the order to cancel, set before the dialog is shown.
    double pedido = 0;

    void FormShow(TObject* Sender);
    void btnConfirmarClick(TObject* Sender);

protected:
    ~TF_DigitacaoPedidoCancelamento() override;

private:
    // The checkout's side of the cancellation: true when the order may be cancelled; a failure of
    // the checkout raises, naming the operation.
    [[nodiscard]] bool CancelaPagamentoCartao(const std::string& sequencialPedido);
};

extern TF_DigitacaoPedidoCancelamento* F_DigitacaoPedidoCancelamento;
