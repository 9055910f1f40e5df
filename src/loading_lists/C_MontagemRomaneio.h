// What the two loading-list screens share: the closed orders still to be loaded beside the loading
// list being assembled, the list obtained on an order (new or picked), the inclusion under the
// production and overdue-customer rules, taking orders off, moving one up or down, opening an
// unsent list, the hand-over to expedition with the freight and registry checks, and the layout.
// The screen by loading order (carregamento) differs in its statements' tag, its pending orders,
// its list's batch count per order, its gross weight and its hand-over; its adds are its own.
// Everything reads the order list F_DigitacaoPedido while it runs.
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

class TF_MontagemRomaneio : public TF_Single_Form5 {
public:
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
    TBitBtn* b_Romaneio;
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

    void FormShow(TObject* Sender);
    virtual void b_AdicionaClick(TObject* Sender) = 0;
    virtual void b_Adiciona_TodosClick(TObject* Sender) = 0;
    void b_RemoveClick(TObject* Sender);
    void b_Remove_TodosClick(TObject* Sender);
    void b_SobeClick(TObject* Sender);
    void b_DesceClick(TObject* Sender);
    void b_RomaneioClick(TObject* Sender);
    void b_EnviarClick(TObject* Sender);
    virtual void FormClose(TObject* Sender, TCloseAction& Action) = 0;
    void CliqueTitulo(TColumn* Column);
    void rdgNomeSocialRazaoSocialPropertiesChange(TObject* Sender);
    void CHK_FiltroDataClick(TObject* Sender);
    void B_FiltrarClick(TObject* Sender);
    void Q_PedidosAfterOpen(TDataSet* DataSet);
    void Q_Pedido_RomaneioAfterOpen(TDataSet* DataSet);
    void Q_Pedido_RomaneioAfterScroll(TDataSet* DataSet);
    void FormCanResize(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize);
    // Reloads the list and stays on the focused order.
    void ReposicionaRegistro();

protected:
    // carregamento: the screen by loading order; botaoEnviar names its hand-over button.
    TF_MontagemRomaneio(TComponent* owner, bool carregamento, const std::string& botaoEnviar);
    ~TF_MontagemRomaneio() override;

    [[nodiscard]] const char* Tag() const;
    // The messages both adds give.
    static const char* const kMarchant;
    static const char* const kSelecione;
    [[nodiscard]] static std::string Chave(double v);
    // One more key of a comma-separated list.
    static void AcrescentaChave(std::string& lista, double chave);
    // The first `Quantidade` keys of a batch.
    [[nodiscard]] static std::vector<double> Lote(int Quantidade, const std::vector<double>& Pedidos);
    // The order list's permission row of the database user, opened when closed.
    [[nodiscard]] static TQuery* Permissoes();
    // The global instance of this screen, whose filter the picker takes.
    [[nodiscard]] virtual TF_MontagemRomaneio* Global() = 0;
    // Before the opening's pending orders: the order list's hand-over decides about the period.
    virtual void AntesDeAbrirPedidos() {}
    // After the opening's pending orders and unsent lists.
    virtual void AposAbrirPedidos() {}
    // Inside the hand-over's transaction, before the list is marked sent.
    virtual void OrdenaParaEnvio(double /*Romaneio*/) {}
    // Whether the hand-over runs the customers' registry check.
    [[nodiscard]] virtual bool ConsultaRegistro();

    // The list is obtained on the focused pending order: a new one, or one the picker gives.
    void CriaRomaneio();
    [[nodiscard]] Variant ObjetoCustoPedido(double Pedido);
    // Each order of the batch in turn: production, the overdue-customer check, the update; with a
    // loading order given, it is written too.
    void IncluiLote(const std::vector<double>& Pedidos, const std::string& Romaneio, const Variant& OrdemCarregamento);
    void AtualizaOrdemCarregamento(double Pedido, int Ordem);
    void ExisteRomaneioAberto();
    void ValidaRomaneioIntegrado(double Romaneio);
    void MostraRoteirizacaoRomaneio(double Romaneio);
    void ParametrosFiltroPedidos();
    void AjustaPaineisRomaneio(int Largura);

    void RecarregaPedidos();
    void AbreRomaneio();
    // Every order of the list numbered 1..n in the grid's order.
    void Renumera();
    [[nodiscard]] int MaiorOrdemCarregamento();
    // The caption with the list's number and the buttons of a list being assembled.
    void MostraNumeroRomaneio();
    // The list's weight into Label5 while it holds orders, the buttons of a list being assembled.
    void AtualizaPesoBotoes();
    // No list on screen: the grid closed, the labels, the caption and the buttons reset.
    void FechaRomaneio();

    TBitBtn* FEnviar;
    std::string FSQLRomaneio;
    bool FIsRegiao = false;
    bool FIsEquipe = false;
    // The order list handed orders over: the search period does not limit them.
    int FFiltrarData = 1;
    const bool FCarregamento;

private:
    // Takes the selected orders of the list off; an invoiced one stops it before any change.
    void RetiraSelecionados();
    void ExcluiRomaneioVazio();
    void Move(const char* Procedimento);
    void VerificaRegistroClientes(double Romaneio);

    // Set while the list is walked row by row: the scroll rule waits for the walk's end.
    bool FPercorrendo = false;
};
