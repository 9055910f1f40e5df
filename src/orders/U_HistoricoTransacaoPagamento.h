// "Histórico Transação Pagamento": the card transactions the checkout recorded for one order, with
// the operator's reason for each answer.
#pragma once

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_Form5.h"

// Forward declarations are enough because the class holds only pointers to these grid types.
class TcxGrid;
class TcxGridDBTableView;
class TcxGridDBColumn;
class TcxGridLevel;

class TF_HistoricoTransacaoPagamento : public TF_Single_Form5 {
public:
    explicit TF_HistoricoTransacaoPagamento(TComponent* owner);

    TQuery* Q_HistoricoTransacaoPagamento;
    TDataSource* DS_HistoricoTransacaoPagamento;
    TcxGrid* cxGridTransacao;
    TcxGridDBTableView* cxGridTransacaoDBTV;
    TcxGridLevel* cxGridTransacaoLevel1;
    TcxGridDBColumn* cxGridTransacaoDBTVOPERACAO;
    TcxGridDBColumn* cxGridTransacaoDBTVSTATUS;
    TcxGridDBColumn* cxGridTransacaoDBTVMOTIVO;

    // The order key bound to the query's SEQUENCIAL_PEDIDO parameter; 0 until SetSequencialPedido
    // is called.
    double VSequencialPedido = 0;

    void SetSequencialPedido(double ASequencialPedido);
    void FormShow(TObject* Sender);
    void Q_HistoricoTransacaoPagamentoAfterOpen(TDataSet* DataSet);

protected:
    // Protected, so outside code cannot delete the form directly; it also clears the global below.
    ~TF_HistoricoTransacaoPagamento() override;
};

// Assigned by callers and reset to nullptr by the destructor of the form it points at.
extern TF_HistoricoTransacaoPagamento* F_HistoricoTransacaoPagamento;
