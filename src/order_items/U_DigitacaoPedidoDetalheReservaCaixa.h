// The dialog "Detalhe - Seleção de Caixas": the free boxes of the item's product, of which the user ticks those
// to reserve for the item. Created by its button on the item form into
// F_DigitacaoPedidoDetalheReservaCaixa while it is shown.
#pragma once

#include "order_items/U_DigitacaoPedidoDetalheReserva.h"

class TF_DigitacaoPedidoDetalheReservaCaixa : public TF_DigitacaoPedidoDetalheReserva {
public:
    explicit TF_DigitacaoPedidoDetalheReservaCaixa(TComponent* owner);

    void B_GravaClick(TObject* Sender);

protected:
    ~TF_DigitacaoPedidoDetalheReservaCaixa() override;
};

extern TF_DigitacaoPedidoDetalheReservaCaixa* F_DigitacaoPedidoDetalheReservaCaixa;
