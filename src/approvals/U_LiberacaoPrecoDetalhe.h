// The price-release record form: one release of KAVRO_VEN.LIBERACAO_PRECO. Started from the order
// form, it fills a new release from the one element of vLiberacaoTelaPedido.
#pragma once

#include <string>
#include <vector>

#include "framework/C_DetailGrid5.h"
#include "rtl/DateTime.h"

// What the order form hands over for a release, in this order.
struct TLiberacaoTelaPedido {
    double CODIGO_CLIENTE = 0;
    double CODIGO_EMPRESA = 0;
    double CODIGO_REPRESENTANTE = 0;
    double SEQUENCIAL_TABELA_PRECO = 0;
    std::string NUMERO_TABELA;
    std::string CODIGO_PRODUTO;
    double PRECO_ANTERIOR = 0;
    double PRECO_LIBERADO = 0;
    TDateTime DATA = 0;
    double COMISSAO = 0;
    int ALTERA_COMISSAO = 0;
    double PRECO_CUSTO_ANTERIOR = 0;
    double PRECO_CUSTO_LIBERADO = 0;
    int ALTERA_PRECO_CUSTO = 0;
    int VENDA_LIBERADA = 0;
    int LIBERADO_PRECO_FORA_ALCADA = 0;
    double PESO_MINIMO_LIBERACAO = 0;
    double SEQUENCIAL_CONDICAO_PAGAMENTO = 0;
    std::string CODIGO_CONDICAO_PAGAMENTO;
    double SEQUENCIAL_ITEM_PEDIDO = 0;
};

class TF_LiberacaoPrecoDetalhe : public TF_DetailGrid5 {
public:
    explicit TF_LiberacaoPrecoDetalhe(TComponent* owner);

    // Length 1 while the order form drives the release list.
    std::vector<TLiberacaoTelaPedido> vLiberacaoTelaPedido;

protected:
    ~TF_LiberacaoPrecoDetalhe() override;
};

extern TF_LiberacaoPrecoDetalhe* F_LiberacaoPrecoDetalhe;
