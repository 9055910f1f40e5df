// The order print form "Impressão de Pedidos": the order list hands it the orders to print under
// KAVRO.CLAUSULA_IN key 2 through the marker of both branches of Q_Pedidos. The form's parameters
// and its report come with its own work; here it holds what the list reaches.
#pragma once

#include "db/Query.h"
#include "framework/C_Print_Form5.h"

class TF_DigitacaoPedidoParametroRelatorio : public TF_Print_Form5 {
public:
    explicit TF_DigitacaoPedidoParametroRelatorio(TComponent* owner);

    TQuery* Q_Pedidos;

protected:
    ~TF_DigitacaoPedidoParametroRelatorio() override;
};

extern TF_DigitacaoPedidoParametroRelatorio* F_DigitacaoPedidoParametroRelatorio;
