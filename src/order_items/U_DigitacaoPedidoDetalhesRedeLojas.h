// "Redes Lojas": the stores of the order customer's network, ticked for the distribution of the
// order's items (up to 50, one store column each). Ticks live in the list's cache until the
// confirm writes them into the order's distribution rows. Created by the order form's Destinos
// button with the order form as owner, shown modally and released afterwards.
#pragma once

#include <string>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_Form5.h"
#include "grid/Grid.h"

// The distribution rows hold this many store columns.
inline constexpr int kColunasDistribuicao = 50;

// The name of store or quantity column n of a distribution row ("CODIGO_CLIENTE_" and n): built
// from the whole number only, refused outside 1 to 50.
[[nodiscard]] std::string ColunaDistribuicao(const char* prefixo, int n);
// The store columns in use by an order (parameter SEQUENCIAL_PEDIDO): one row (CODIGO_CLIENTE,
// COLUNA) per column, from the first distribution row that has it, one branch per column.
[[nodiscard]] std::string SqlColunasDistribuicao();
// The distribution rows of the order's items, for the WHERE of a statement on them.
[[nodiscard]] std::string SqlLinhasDistribuicaoPedido();
// `comando` in an anonymous block for the order (SEQUENCIAL_PEDIDO bound, CODIGO_CLIENTE too when
// given), ending with its own COMMIT unless `commit` is off.
void ExecutaBlocoDistribuicao(const std::string& comando, double pedido, const Variant& cliente = Variant(),
                              bool commit = true);

class TF_DigitacaoPedidoDetalhesRedeLojas : public TF_Single_Form5 {
public:
    explicit TF_DigitacaoPedidoDetalhesRedeLojas(TComponent* owner);

    TToolButton* ToolButton1;
    TToolButton* B_Adicionar;
    TcxGrid* cxGridRedesLojas;
    TcxGridLevel* cxGridRedesLojasLevel1;
    TcxGridDBTableView* cxGridRedesLojasDBTV;
    TcxGridDBColumn* cxGridRedesLojasDBTVSELECIONADO;
    TcxGridDBColumn* cxGridRedesLojasDBTVOLD_SELECAO;
    TcxGridDBColumn* cxGridRedesLojasDBTVCOLUNA;
    TcxGridDBColumn* cxGridRedesLojasDBTVCODIGO_CLIENTE;
    TcxGridDBColumn* cxGridRedesLojasDBTVCGC;
    TcxGridDBColumn* cxGridRedesLojasDBTVNOME_FANTAZIA;
    TcxGridDBColumn* cxGridRedesLojasDBTVRAZAO_SOCIAL;
    TcxGridDBColumn* cxGridRedesLojasDBTVSITUACAO_CLIENTE;
    TcxGridDBColumn* cxGridRedesLojasDBTVDESCRICAO_SIT_CLIENTE;
    TQuery* Q_RedesLojas;
    TUpdateSQL* UPD_RedesLojas;
    TDataSource* DS_RedesLojas;
    TQuery* Q_LocalizaColuna;

    // The stores ticked at the moment.
    int qtdeAdicionada = 0;

    void FormShow(TObject* Sender);
    void cxGridRedesLojasDBTVSELECIONADOPropertiesChange(TObject* Sender);
    void B_AdicionarClick(TObject* Sender);
    void cxGridRedesLojasDBTVCustomDrawCell(TcxCustomGridTableView* Sender, TcxCanvas* ACanvas,
                                            TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone);
    void GravaLojasSelecionadas();

protected:
    ~TF_DigitacaoPedidoDetalhesRedeLojas() override;

private:
    [[nodiscard]] double pedido() const;
};

extern TF_DigitacaoPedidoDetalhesRedeLojas* F_DigitacaoPedidoDetalhesRedeLojas;
