// The order form: the record form of one order, editing the order list's header row in place and
// storing the order's observation texts with it. Later parts of the form grow in this class.
#pragma once

#include "framework/C_DetailGrid5.h"
#include "orders/U_DigitacaoPedidoCabecalho.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

class TF_DigitacaoPedidoDetalhe : public TF_DetailGrid5, public TDigitacaoPedidoCabecalho {
public:
    explicit TF_DigitacaoPedidoDetalhe(TComponent* owner);

    TPanel* Panel_Categoria_Tabela_Condi_Esp;
    TPanel* Panel_EquipeVenda;
    TPanel* pnlDataEntrega;
    TTabSheet* Tab_Produto;
    TTabSheet* Tab_LocalEntrega;
    TPanel* pnObervacao;
    TGroupBox* gbObservacaoPedido;
    TGroupBox* gbObservacaoExpedicao;
    TGroupBox* gbObservacaoCorpoNota;
    TGroupBox* gbObservacaoFaturamento;
    TDBMemo* DBMemoObservacaoPedido;
    TDBMemo* DBMemoObservacaoExpedicao;
    TDBMemo* DBMemoObservacaoCorpoNota;
    TDBMemo* DBMemoObservacaoFaturamento;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    // The commit hook: on a store the open observation edit is posted inside the same transaction.
    void GravaObservacoesAoConfirmar(bool Exclusao);

    void CancelaPedido() override;
    void FechaPedido() override;

protected:
    ~TF_DigitacaoPedidoDetalhe() override;
};

extern TF_DigitacaoPedidoDetalhe* F_DigitacaoPedidoDetalhe;
