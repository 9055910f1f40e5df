// The loading-list assembly "Adiciona Pedido ao Romaneio": the closed orders still to be loaded
// beside the loading list being assembled, and the adds that move orders onto a new or picked list
// under the Marchant, production and overdue-customer rules. The order list creates it through the
// application object, hands over its filter and the orders chosen under KAVRO.CLAUSULA_IN key 2,
// and shows it modally; everything else it reads from F_DigitacaoPedido while it runs.
#pragma once

#include <string>
#include <vector>

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_Form5.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

class TF_AdicionaPedidoRomaneio : public TF_Single_Form5 {
public:
    explicit TF_AdicionaPedidoRomaneio(TComponent* owner);

    // The pending orders, the buttons between the grids, the loading list.
    TPanel* pnlPedidos;
    TGroupBox* gbPedidos;
    TDBGrid* DBGrid1;
    TPanel* pnlBotoes;
    TBitBtn* b_Adiciona_Todos;
    TBitBtn* b_Adiciona;
    TBitBtn* b_Remove;
    TBitBtn* b_Remove_Todos;
    TPanel* pnlRomaneio;
    TGroupBox* gbRomaneio;
    TDBGrid* DBGrid2;
    TPanel* pnlOrdem;
    TBitBtn* b_Sobe;
    TBitBtn* b_Desce;
    // The bottom panel.
    TPanel* pnlRodape;
    TLabel* Label1;
    TEdit* Edit1;
    TBitBtn* b_enviar;
    TBitBtn* b_Romaneio;
    TCheckBox* chkMeusPedidos;
    TLabel* Label2;
    TRadioGroup* rdgNomeSocialRazaoSocial;
    TCheckBox* CHK_FiltroData;
    TDateTimePicker* EDT_DataInicial;
    TDateTimePicker* EDT_DataFinal;
    TBitBtn* B_Filtrar;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label6;
    TLabel* Label5;

    TQuery* Q_Pedidos;
    TDataSource* DS_Pedidos;
    TQuery* Q_PedidosRegiao;
    TQuery* Q_PedidosEquipe;
    TQuery* Q_PedidoRegiaoFiltroData;
    TQuery* Q_PedidoEquipeFiltroData;
    TQuery* Q_Pedido_Romaneio;
    TDataSource* DS_Pedido_Romaneio;
    TQuery* Q_OrdemCarregamento;
    TQuery* Q_Marchant;
    TQuery* Q_VerificaRoteirizacao;

    double sequencial_pedido = 0;
    // Comma-separated order keys: the batch being added, then every order of the list.
    std::string clausula_in;
    // The list being assembled, as text; empty while none.
    std::string sequencial_romaneio;
    int codigo_empresa = 0;
    int romaneio = 0;
    int ordem = 0;
    int ordem_carregamento = 0;
    int count = 0;
    // The list was picked through the picker: added orders continue its loading order.
    bool existe_romaneio = false;
    // Written by the order list: "R" lists by sales region, anything else by sales team.
    std::string vFiltro_digitacao_pedido;
    // The order keys of the inclusion batch, in batch order; it grows with the batch.
    std::vector<double> sequencialPedidosIncluir;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void b_AdicionaClick(TObject* Sender);
    void b_Adiciona_TodosClick(TObject* Sender);
    void CliqueTitulo(TColumn* Column);
    void chkMeusPedidosClick(TObject* Sender);
    void rdgNomeSocialRazaoSocialPropertiesChange(TObject* Sender);
    void CHK_FiltroDataClick(TObject* Sender);
    void B_FiltrarClick(TObject* Sender);
    void Q_PedidosBeforeOpen(TDataSet* DataSet);
    void Q_PedidosAfterOpen(TDataSet* DataSet);
    void Q_Pedido_RomaneioAfterOpen(TDataSet* DataSet);
    void FormCanResize(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize);
    void b_Sair22Click(TObject* Sender);

protected:
    ~TF_AdicionaPedidoRomaneio() override;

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
    void AtualizaPesoBotoes();

    void CriaRomaneio();
    [[nodiscard]] Variant ObjetoCustoPedido(double Pedido);
    void IncluiPedidoRomaneio(int Quantidade, const std::vector<double>& Pedidos, const std::string& Romaneio,
                              const std::string& Chaves);
    void AtualizaOrdemCarregamento(double Pedido, int Ordem);
    void ExisteRomaneioAberto();
    void ValidaRomaneioIntegrado(double Romaneio);
    void ParametrosFiltroPedidos();
    void AjustaPaineisRomaneio(int Largura);

    void RecarregaPedidos();
    void AbreRomaneio();
    void Renumera();
    [[nodiscard]] int MaiorOrdemCarregamento();

    std::string FSQLRomaneio;
    bool FIsRegiao = false;
    bool FIsEquipe = false;
    // The order list handed orders over: the search period does not limit them.
    int FFiltrarData = 1;
};

extern TF_AdicionaPedidoRomaneio* F_AdicionaPedidoRomaneio;
