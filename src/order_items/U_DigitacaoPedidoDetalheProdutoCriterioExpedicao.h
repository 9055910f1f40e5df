// The record dialog "Detalhes Critério Expedição" of one shipping criterion of an order item: its
// editors are bound to the item form's DS_CriterioExpedicao, and its save stores the criterion at
// once. The item form creates it for each criterion action into
// F_DigitacaoPedidoDetalheProdutoCriterioExpedicao and releases it when the action ends.
#pragma once

#include "framework/C_DetailGrid5.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"

class TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao : public TF_DetailGrid5 {
public:
    explicit TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(TComponent* owner);

    TPanel* pnlData;
    TDBEdit* AdrockDBDateTimeEdit1;  // DATA_INICIAL
    TDBEdit* AdrockDBDateTimeEdit2;  // DATA_FINAL
    TPanel* pnlNumeroLote;
    TDBEdit* DBEdit1;  // NUMERO_LOTE
    TDBEdit* DBEdit4;  // QUANTIDADE

    void FormShow(TObject* Sender);
    void B_GravaClick(TObject* Sender);

protected:
    ~TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao() override;
};

extern TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao* F_DigitacaoPedidoDetalheProdutoCriterioExpedicao;
