// The cut dialog "Cortar Produto do Pedido": cuts a quantity of the order form's focused item. The
// order form creates it owned by itself into F_DigitacaoPedidoCorteProduto after its expedition
// guard, shows it modally and releases it. Its fields and the cut itself come with the cuts work.
#pragma once

#include "framework/C_Form5.h"

class TF_DigitacaoPedidoCorteProduto : public TF_Global_Form5 {
public:
    explicit TF_DigitacaoPedidoCorteProduto(TComponent* owner);

protected:
    ~TF_DigitacaoPedidoCorteProduto() override;
};

extern TF_DigitacaoPedidoCorteProduto* F_DigitacaoPedidoCorteProduto;
