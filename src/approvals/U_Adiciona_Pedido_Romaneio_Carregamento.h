// The loading-list assembly by loading order (the company's utiliza_ordem_carregamento not 0):
// what the order list and the picker reach of it; the screen itself comes with its own work.
#pragma once

#include <string>

#include "db/Query.h"
#include "framework/C_Form5.h"

class TF_AdicionaPedidoRomaneioCarregamento : public TF_Single_Form5 {
public:
    explicit TF_AdicionaPedidoRomaneioCarregamento(TComponent* owner);

    TQuery* Q_PedidosRegiao;
    TQuery* Q_PedidosEquipe;

    std::string sequencial_romaneio;
    bool existe_romaneio = false;
    std::string vFiltro_digitacao_pedido;

    void FormCreate(TObject* Sender);

protected:
    ~TF_AdicionaPedidoRomaneioCarregamento() override;
};

extern TF_AdicionaPedidoRomaneioCarregamento* F_AdicionaPedidoRomaneioCarregamento;
