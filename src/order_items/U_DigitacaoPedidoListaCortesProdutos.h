// The cut list "Lista de Cortes de Produtos": the cut quantities of the order's client, which can be
// taken back into the order or discarded. The order form creates it owned by itself into
// F_DigitacaoPedidoListaCortesProdutos, shows it modally and releases it; the list reads the order
// through the order form. Its grid and its operations come with the cuts work.
#pragma once

#include "framework/C_Form5.h"

class TF_DigitacaoPedidoListaCortesProdutos : public TF_Global_Form5 {
public:
    explicit TF_DigitacaoPedidoListaCortesProdutos(TComponent* owner);

protected:
    ~TF_DigitacaoPedidoListaCortesProdutos() override;
};

extern TF_DigitacaoPedidoListaCortesProdutos* F_DigitacaoPedidoListaCortesProdutos;
