// The loading-list assembly "Adiciona Pedido ao Romaneio": the closed orders still to be loaded
// beside the loading list being assembled, the adds that move orders onto a new or picked list
// under the Marchant, production and overdue-customer rules, and the list's maintenance and
// hand-over (the loading order reversed where the company loads by delivery order). The order list
// creates it through the application object, hands over its filter and the orders chosen under
// KAVRO.CLAUSULA_IN key 2, and shows it modally; it cannot be closed with a half-built list.
#pragma once

#include "loading_lists/C_MontagemRomaneio.h"

class TF_AdicionaPedidoRomaneio : public TF_MontagemRomaneio {
public:
    explicit TF_AdicionaPedidoRomaneio(TComponent* owner);

    TBitBtn* b_enviar;
    TCheckBox* chkMeusPedidos;
    // Reverses the list's loading order: the order placed last is loaded first. No COMMIT of its own.
    TQuery* Q_Inverte_Ordem;

    void FormCreate(TObject* Sender);
    void b_AdicionaClick(TObject* Sender) override;
    void b_Adiciona_TodosClick(TObject* Sender) override;
    void chkMeusPedidosClick(TObject* Sender);
    void Q_PedidosBeforeOpen(TDataSet* DataSet);
    // With a list on screen: Yes sends it, No empties it; when that stops, the form stays open.
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void b_Sair22Click(TObject* Sender);

protected:
    ~TF_AdicionaPedidoRomaneio() override;

    [[nodiscard]] TF_MontagemRomaneio* Global() override;
    void AntesDeAbrirPedidos() override;
    void AposAbrirPedidos() override;
    void OrdenaParaEnvio(double Romaneio) override;
    [[nodiscard]] bool ConsultaRegistro() override;

private:
    // The selected (or, for an add-all, every pending) order split into Marchant and ordinary
    // orders; the anchor is the order a new list is created on.
    struct TSelecao {
        std::vector<double> marchant;
        std::vector<double> comuns;
        std::string textoMarchant;
    };
    void Classifica(TSelecao& selecao);
    // Both adds after the orders were classified; porTodos numbers the batch before it is included.
    void Adiciona(TSelecao& selecao, bool porTodos);
    void AdicionaNovoRomaneio(TSelecao& selecao, bool porTodos);
    void AdicionaRomaneioAberto(TSelecao& selecao);
    void MontaLote(const std::vector<double>& lote, bool numera);
    // The batch into the list, the orders reloaded and the list reopened; a list the screen did not
    // load before is renumbered and reopened (answers true).
    bool IncluiLoteNoRomaneio();
    void IncluiPedidoRomaneio(int Quantidade, const std::vector<double>& Pedidos, const std::string& Romaneio,
                              const std::string& Chaves);
};

extern TF_AdicionaPedidoRomaneio* F_AdicionaPedidoRomaneio;
