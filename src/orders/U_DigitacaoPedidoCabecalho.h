// The order form as the order list's header events and checks reach it: the controls they enable,
// focus or read and the flags they test. The order form implements it; the list finds the open one
// through CabecalhoPedido(), so the header events can be exercised with the least order form.
#pragma once

#include <string>

class TCheckBox;
class TDBEdit;
class TLabel;
class TTabSheet;
class TDBLookupComboBox;
class TQuery;
class TPageControl;
class TPanel;
class TSpeedButton;

class TDigitacaoPedidoCabecalho {
public:
    // Header controls, bound to the list's header row.
    TDBEdit* DBEdit1 = nullptr;                // the agent, CODIGO_ENTIDADE_REPRESENTANTE
    TDBEdit* DBEdit3 = nullptr;                // the category, SEQUENCIAL_CATEGORIA_PEDIDO
    TDBEdit* DBEdit5 = nullptr;                // the price table, NUMERO_TABELA
    TDBEdit* dbEquipeVenda = nullptr;          // the sales team, CODIGO_EQUIPE_VENDA
    TDBEdit* AdrockDBDateTimeEdit1 = nullptr;  // the delivery date, DATA_ENTREGA
    TSpeedButton* B_TabelaPreco = nullptr;
    TCheckBox* CheckBox1 = nullptr;  // "Data Entrega": the delivery date is to be verified
    TPanel* Panel_AgenteCliente = nullptr;
    TPanel* pnlNumeroReservado = nullptr;
    TPageControl* PageControl1 = nullptr;
    TDBEdit* DBEdit11 = nullptr;                     // the payment species, ID_ESPECIE_COBRANCA
    TDBLookupComboBox* DBLookupComboBox2 = nullptr;  // the delivery address, on Q_LocalEntrega
    TQuery* Q_LocalEntrega = nullptr;
    TQuery* Q_Item_Pedido = nullptr;  // the order's items
    TTabSheet* Tab_Exp = nullptr;     // "E&xportação"
    TDBEdit* DBEdit14 = nullptr;      // the port of origin, SEQUENCIAL_PORTO
    TPanel* pnlNotaDevolucao = nullptr;
    TDBEdit* DBNotaDevolucao = nullptr;  // the return invoice, NOTA_DEVOLUCAO
    TLabel* txtSituacaoConsultaSefaz = nullptr;
    TSpeedButton* btnHabilitaPedido = nullptr;
    TPanel* tabRemessaContaOrdemPanelSituacaoSEFAZ = nullptr;

    // A save or a leave of the order form is under way.
    bool GravandoPedido = false;
    // 0 when the payment species belong to the agent, otherwise to the client.
    int especie_pagamento_cliente = 0;
    // The order's discount maxima; 0 is no maximum.
    double promocional_ate = 0;
    double especial_ate = 0;
    double financeiro_ate = 0;
    bool Categoria_OK = false;
    // An item is being changed.
    bool modifica_item = false;

    // The record form's own operations: give up the pending changes, close the form.
    virtual void CancelaPedido() = 0;
    virtual void FechaPedido() = 0;

    // The credit and per-order limit checks; they show nothing, their callers do.
    [[nodiscard]] virtual bool UltrapassouLimiteCredito(double valorPendente, bool atualizaItem) = 0;
    [[nodiscard]] virtual bool UltrapassouLimitePedido(double valorPendente) = 0;
    // Whether the registry consultation applies to an order of this category.
    [[nodiscard]] virtual bool ativaConsultaSEFAZ(double categoriaPedido) = 0;

protected:
    TDigitacaoPedidoCabecalho() = default;
    ~TDigitacaoPedidoCabecalho() = default;
};

// The open order form; nullptr while there is none.
[[nodiscard]] TDigitacaoPedidoCabecalho* CabecalhoPedido();

// The currency index of the order's price table for companies of country code 5860, else 0; the
// order form's unit-level value, reset by the list whenever a new order starts.
extern double vCodigoIndiceDolar;
