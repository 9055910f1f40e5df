// The cut list.
#include "order_items/U_DigitacaoPedidoListaCortesProdutos.h"

TF_DigitacaoPedidoListaCortesProdutos* F_DigitacaoPedidoListaCortesProdutos = nullptr;

TF_DigitacaoPedidoListaCortesProdutos::TF_DigitacaoPedidoListaCortesProdutos(TComponent* owner) : TF_Global_Form5(owner)
{
    SetName("F_DigitacaoPedidoListaCortesProdutos");
    SetCaption("Lista de Cortes de Produtos");
}

TF_DigitacaoPedidoListaCortesProdutos::~TF_DigitacaoPedidoListaCortesProdutos()
{
    if (F_DigitacaoPedidoListaCortesProdutos == this) {
        F_DigitacaoPedidoListaCortesProdutos = nullptr;
    }
}
