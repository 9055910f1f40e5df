// The item's export-row dialog.
#include "order_items/U_DigitacaoPedidoDetalheProdutoExportacao.h"

TF_DigitacaoPedidoDetalheProdutoExportacao* F_DigitacaoPedidoDetalheProdutoExportacao = nullptr;

TF_DigitacaoPedidoDetalheProdutoExportacao::TF_DigitacaoPedidoDetalheProdutoExportacao(TComponent* owner)
    : TF_DetailGrid5(owner)
{
    SetName("F_DigitacaoPedidoDetalheProdutoExportacao");
    SetCaption("Detalhe Itens Exportação");
}

TF_DigitacaoPedidoDetalheProdutoExportacao::~TF_DigitacaoPedidoDetalheProdutoExportacao()
{
    if (F_DigitacaoPedidoDetalheProdutoExportacao == this) {
        F_DigitacaoPedidoDetalheProdutoExportacao = nullptr;
    }
}
