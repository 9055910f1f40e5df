// The order form as the units of order_items/ reach it: the header's view of it, the item dataset's
// data source, the queries, flags and values the item form reads, and the look-ups and checks the
// items call back. The order form implements it; the items find the open one through ItensPedido().
#pragma once

#include <string>

#include "orders/U_DigitacaoPedidoCabecalho.h"
#include "db/Query.h"
#include "framework/C_PesquisaGlobal5.h"
#include "rtl/DateTime.h"

class TDataSource;
class TWinControl;

class TDigitacaoPedidoItens : public TDigitacaoPedidoCabecalho {
public:
    TDataSource* DSQ_Item_Pedido = nullptr;  // the data source of Q_Item_Pedido
    TQuery* Q_Cliente = nullptr;             // the header's client with its limits
    TQuery* Q_PPL_TABELA_PRECO = nullptr;    // the prices AbrePPLTabelaPreco opened

    // The company produces to order: the item form asks the kind of sale.
    bool vProducaoSobEncomenda = false;
    // The customer's invoice XML needs its purchase-order item and product code (1).
    int vExigeInfPedidoCompraXML = 0;
    // The stock movement needs the auxiliary quantity of an item shipped in boxes (1).
    int vExigeInfQtdeAuxiliar = 0;
    bool vValidarCotaEstoqueComercial = false;
    // Set by the item form when it closes.
    bool inseriu = false;
    // The product line of the item in hand, for the price look-ups.
    double sequencial_linha = 0;
    // The product the item form opened the item with.
    double old_sequencial_produto = 0;

    // The order header row.
    [[nodiscard]] virtual TQuery* PedidoCabecalho() const = 0;
    // The item form gives the focus back to the order form's control.
    virtual void FocaControle(TWinControl* controle) = 0;
    // The items reopened for the header's order.
    virtual void ReabreItens() = 0;
    // Whether the order's situation lets the user change it.
    [[nodiscard]] virtual bool alterarPedido() = 0;
    // The client's credit refusal of `valor` more on the order, Q_Cliente open on the header's
    // client: the credit limit, then the per-day or the per-order one; "" when it passes.
    [[nodiscard]] virtual std::string recusaLimitesCredito(double valor) = 0;

    // The price tables of the header's client and agent, of type pTipo, as a statement; the
    // header's codes it names go into `parametros`, to be bound.
    [[nodiscard]] virtual std::string alimentaSqlTabelaPreco(const std::string& pTipo,
                                                             TParametrosPesquisa& parametros) = 0;
    // Q_PPL_TABELA_PRECO opened on the prices of one product in the header's terms.
    virtual void AbrePPLTabelaPreco(double SeqTabelaPreco, double SeqProduto, double CodigoEmpresa,
                                    double CodigoCliente, double SeqCondicaoPagamento, double SequencialLinha,
                                    double SequencialRegiaoVenda, double CodigoRepresentante, double SeqEspecieCobranca,
                                    double IdSecaoComercial, double Peso, double QuantidadePrevista,
                                    double SequencialItemPedido, double IdCampanhaFifo, TDateTime Data) = 0;
    // Casas is 2 or 4 (halves to even); any other count is refused.
    [[nodiscard]] virtual double ArredondaCasas(unsigned char Casas, double Valor) = 0;

protected:
    TDigitacaoPedidoItens() = default;
    ~TDigitacaoPedidoItens() = default;
};

// The open order form; nullptr while there is none.
[[nodiscard]] TDigitacaoPedidoItens* ItensPedido();
