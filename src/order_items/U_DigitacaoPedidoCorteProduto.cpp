// The cut dialog.
#include "order_items/U_DigitacaoPedidoCorteProduto.h"

TF_DigitacaoPedidoCorteProduto* F_DigitacaoPedidoCorteProduto = nullptr;

TF_DigitacaoPedidoCorteProduto::TF_DigitacaoPedidoCorteProduto(TComponent* owner) : TF_Global_Form5(owner)
{
    SetName("F_DigitacaoPedidoCorteProduto");
    SetCaption("Cortar Produto do Pedido");
}

TF_DigitacaoPedidoCorteProduto::~TF_DigitacaoPedidoCorteProduto()
{
    if (F_DigitacaoPedidoCorteProduto == this) {
        F_DigitacaoPedidoCorteProduto = nullptr;
    }
}
