// The cut list "Lista de Cortes de Produtos": the pending and discarded cuts of the order's client,
// of every order or only of the order on the form. Ticked pending cuts are discarded, or recovered
// into the order on the form within the client's credit limits. The order form creates it owned by
// itself into F_DigitacaoPedidoListaCortesProdutos, shows it modally and releases it.
#pragma once

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_Form5.h"
#include "grid/Grid.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"

class TDigitacaoPedidoItens;

class TF_DigitacaoPedidoListaCortesProdutos : public TF_Single_Form5 {
public:
    explicit TF_DigitacaoPedidoListaCortesProdutos(TComponent* owner);

    TToolButton* btnDescartar;
    TToolButton* btnRecuperar;
    TMenuItem* Descartar1;
    TMenuItem* Recuperar1;
    TPanel* pnlFiltro;
    TRadioGroup* rdgTipoFiltro;
    TButton* btnSelecionarTodos;
    TButton* btnDesmarcarTodos;
    TButton* btnInverterSelecao;
    TPageControl* pgcCortes;
    TTabSheet* tabPendentes;
    TTabSheet* tabDescartados;
    TQuery* Q_Pendentes;
    TUpdateSQL* UPD_Pendentes;
    TDataSource* DS_Pendentes;
    TcxGrid* cxGridPendentes;
    TcxGridDBBandedTableView* cxGridPendentesDBBTV;
    TQuery* Q_Descartados;
    TDataSource* DS_Descartados;
    TcxGrid* cxGridDescartados;
    TcxGridDBBandedTableView* cxGridDescartadosDBBTV;

    void FormShow(TObject* Sender);
    void rdgTipoFiltroClick(TObject* Sender);
    void btnSelecionarTodosClick(TObject* Sender);
    void btnDesmarcarTodosClick(TObject* Sender);
    void btnInverterSelecaoClick(TObject* Sender);
    void btnDescartarClick(TObject* Sender);
    void btnRecuperarClick(TObject* Sender);
    void Q_PendentesBeforeOpen(TDataSet* DataSet);
    void Q_PendentesAfterOpen(TDataSet* DataSet);
    void Q_DescartadosBeforeOpen(TDataSet* DataSet);
    void Q_DescartadosAfterOpen(TDataSet* DataSet);

protected:
    ~TF_DigitacaoPedidoListaCortesProdutos() override;

private:
    [[nodiscard]] TDigitacaoPedidoItens& Pedido() const;
    void AbreListas();
    void ParametrosLista(TQuery* lista);
    // Every shown pending row's FLAG through `novo`, in memory only.
    void MarcaMostrados(int (*novo)(int atual));
    // The ticked rows' keys under key 19; `comEstoque` keeps only those with stock in both figures
    // and adds their value to `valor`. Gives how many rows were ticked.
    int SelecionaMarcados(bool comEstoque, double& valor);
};

extern TF_DigitacaoPedidoListaCortesProdutos* F_DigitacaoPedidoListaCortesProdutos;
