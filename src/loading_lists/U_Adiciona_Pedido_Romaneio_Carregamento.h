// The loading-list assembly by loading order (the company's utiliza_ordem_carregamento not 0): the
// screen of TF_AdicionaPedidoRomaneio with every order not cancelled of the period pending, every
// order of an add sharing one loading order, the category's cost object checked against the
// list's, gross weights, and a hand-over that keeps the loading order as arranged and always
// checks the customers' registry. It cannot be closed while its list shows orders.
#pragma once

#include "loading_lists/C_MontagemRomaneio.h"

class TF_AdicionaPedidoRomaneioCarregamento : public TF_MontagemRomaneio {
public:
    explicit TF_AdicionaPedidoRomaneioCarregamento(TComponent* owner);

    TBitBtn* b_Enviar;

    void FormCreate(TObject* Sender);
    void b_AdicionaClick(TObject* Sender) override;
    void b_Adiciona_TodosClick(TObject* Sender) override;
    // Refused without a message while the list shows orders.
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void b_SairssClick(TObject* Sender);

protected:
    ~TF_AdicionaPedidoRomaneioCarregamento() override;

    [[nodiscard]] TF_MontagemRomaneio* Global() override;

private:
    // Puts the batch on the list, every order with the same loading order, after the cost-object
    // check of the whole batch.
    void IncluiPedidoRomaneio(int Quantidade, int OrdemCarregamento, const std::string& Romaneio,
                              const std::string& Chaves, const std::vector<double>& Pedidos);
    // Every order of the batch has its category's cost object equal to the list's (null as 0).
    void ValidaObjetoCustoRomaneio(const std::vector<double>& Pedidos, const std::string& Romaneio);
    // The selected orders (all of them, for an add-all) onto a new or picked list.
    void AdicionaNovoRomaneio();
    void AdicionaSelecionados();
    // The selected orders as one batch after the list's highest loading order.
    void MontaLote();
};

extern TF_AdicionaPedidoRomaneioCarregamento* F_AdicionaPedidoRomaneioCarregamento;
