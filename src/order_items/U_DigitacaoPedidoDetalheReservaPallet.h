// The dialog "Detalhe - Seleção de Pallet": the free pallets of the item's product, of which the user ticks those
// to reserve for the item. Created by its button on the item form into
// F_DigitacaoPedidoDetalheReservaPallet while it is shown.
#pragma once

#include "order_items/U_DigitacaoPedidoDetalheReserva.h"

class TF_DigitacaoPedidoDetalheReservaPallet : public TF_DigitacaoPedidoDetalheReserva {
public:
    explicit TF_DigitacaoPedidoDetalheReservaPallet(TComponent* owner);

    void B_GravaClick(TObject* Sender);

protected:
    ~TF_DigitacaoPedidoDetalheReservaPallet() override;
};

extern TF_DigitacaoPedidoDetalheReservaPallet* F_DigitacaoPedidoDetalheReservaPallet;
