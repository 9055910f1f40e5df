// The record dialog "Detalhe Itens Exportação" of an item's indirect-export rows: created once with
// the item form, owned by it, into F_DigitacaoPedidoDetalheProdutoExportacao and released with it.
// Its editors are bound to the item form's DS_ItemPedidoExportacao.
#pragma once

#include "framework/C_DetailGrid5.h"
#include "vcl/DBCtrls.h"

class TF_DigitacaoPedidoDetalheProdutoExportacao : public TF_DetailGrid5 {
public:
    explicit TF_DigitacaoPedidoDetalheProdutoExportacao(TComponent* owner);

    TDBEdit* DBEditRE;    // NUMERO_RE
    TDBEdit* DBEditnota;  // SEQUENCIAL_NOTA_ENTRADA
    TSpeedButton* btnNE;
    TDBText* dbNotaEntrada;  // NOTA_ENTRADA
    TDBText* dbSerie;        // SERIE
    TDBText* dbDataEntrada;  // DATA_ENTRADA
    TDBText* dbFornecedor;   // FORNECEDOR
    TDBEdit* DBEditqtd;      // QUANTIDADE_EXPORTADA

    // The inbound invoices of the item's material with a balance left, for the key.
    void btnNEClick(TObject* Sender);
    void DBEditnotaKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    // The invoice's number, date, series and supplier into the row; a key of no invoice bought for
    // export is refused.
    void DBEditnotaExit(TObject* Sender);

protected:
    ~TF_DigitacaoPedidoDetalheProdutoExportacao() override;
};

extern TF_DigitacaoPedidoDetalheProdutoExportacao* F_DigitacaoPedidoDetalheProdutoExportacao;
