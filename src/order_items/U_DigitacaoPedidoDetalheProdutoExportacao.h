// The record dialog "Detalhe Itens Exportação" of an item's indirect-export rows: created once with
// the item form, owned by it, into F_DigitacaoPedidoDetalheProdutoExportacao and released with it.
#pragma once

#include "framework/C_DetailGrid5.h"

class TF_DigitacaoPedidoDetalheProdutoExportacao : public TF_DetailGrid5 {
public:
    explicit TF_DigitacaoPedidoDetalheProdutoExportacao(TComponent* owner);

protected:
    ~TF_DigitacaoPedidoDetalheProdutoExportacao() override;
};

extern TF_DigitacaoPedidoDetalheProdutoExportacao* F_DigitacaoPedidoDetalheProdutoExportacao;
