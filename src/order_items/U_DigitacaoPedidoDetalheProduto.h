// The order item form "Detalhe Itens": edits the order form's focused item of Q_Item_Pedido
// through DSQ_Item_Pedido and stores it through the record base's save, which posts the row (the
// order form's item checks run there). The order form creates it for one item operation into
// F_DigitacaoPedidoDetalheProduto and frees it afterwards; it reads the members below and calls the
// four checks while an item is stored.
#pragma once

#include <string>

#include "db/Query.h"
#include "framework/C_DetailGrid5.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

class TF_DigitacaoPedidoDetalheProduto : public TF_DetailGrid5 {
public:
    explicit TF_DigitacaoPedidoDetalheProduto(TComponent* owner);

    TPanel* Panel_Item;
    TDBEdit* Codigo_Produto;           // CODIGO_PRODUTO
    TDBText* DBText1;                  // NOME
    TDBEdit* DBEdit2;                  // QUANTIDADE
    TDBEdit* DBEdit3;                  // VALOR_UNITARIO
    TDBEdit* DBEdit6;                  // UNIDADE_MEDIDA_FATURAMENTO, the billing unit
    TDBEdit* DBEdit10;                 // QUANTIDADE_AUXILIAR
    TDBEdit* edtItemPedidoCliente;     // CODIGO_ITEM_PEDIDO_CLIENTE
    TDBEdit* edtCodigoProdutoCliente;  // CODIGO_PRODUTO_CLIENTE
    // The average quantity or weight of the item, as a number (possibly with thousands separators).
    TLabel* lbMedia;
    TGroupBox* gbEstoque;
    // The product's stock available for sale (DISPONIVEL_CAIXA, DISPONIVEL_PESO); may have no row.
    TQuery* Q_Estoque_venda;
    // The price table chosen for the item (its NUMERO_TABELA).
    TQuery* Q_TabelaPreco;

    // Average number of units of a weight item, average weight of a unit item, average stock weight
    // per unit of a weight item.
    int MediaQuantidade = 0;
    double MediaPeso = 0;
    double xPeso = 0;
    // The item's quantity and commission when the form opened it; 0 for a new item.
    double Quantidade = 0;
    double OldComissao = 0;
    // The unit chosen on the general tab; 1 when the billing-criterion part is shown.
    std::string vUnidadeMedida;
    int vVisualizaCriterioFat = 0;

    void FormShow(TObject* Sender);
    void Codigo_ProdutoExit(TObject* Sender);

    // The item's price table must accept the order's payment condition, must not be blocked and
    // must be the agent's or the client's; each refusal shows its warning and aborts.
    bool validaTabelaPrecoItem(TObject* Sender);
    // An expedited item accepts only a quantity not below the expedited one (raises an error).
    void VerificaExpedicao();
    // Whether the user may give the item this commission: only lower it (mode 1) or only raise it
    // (mode 0) when the user sees commissions; the refusal shows its message.
    bool ValidaPermissaoUsuario(double Value);
    // After a refusal: the product code of a new item, the quantity of a changed one.
    void FocaEditAposMensagem();

protected:
    ~TF_DigitacaoPedidoDetalheProduto() override;
};

extern TF_DigitacaoPedidoDetalheProduto* F_DigitacaoPedidoDetalheProduto;
