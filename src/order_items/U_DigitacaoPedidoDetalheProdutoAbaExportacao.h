// The item form's tab "Exportação": the drawback, the item's quantity as exported and, for an
// indirect export, the referenced inbound invoices stored one by one through the dialog "Detalhe
// Itens Exportação", whose total must match the item's quantity. Its components belong to the item
// form, which shows them under the same names.
#pragma once

#include <functional>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

class TDetalheProdutoAbas;

class TAbaExportacaoItem {
public:
    explicit TAbaExportacaoItem(TDetalheProdutoAbas& item);

    // The tab's components on `aba`, owned by `dono`, and their handlers; a change of the tab's
    // page control shows the item's quantity.
    void Constroi(TComponent* dono, TTabSheet* aba);
    // The export dialog, made with the form and released with it.
    void CriaDialogo();
    void LiberaDialogo();
    // The tab for an export category of an installation that uses it, with the invoices of an
    // indirect export, whose items ship by hand.
    void Configura();
    // The tab is shown with its indirect-export invoices.
    [[nodiscard]] bool Indireta() const;
    // An open order's indirect-export item is refused while its invoices' total differs from its
    // quantity.
    void ValidaQuantidade();

    TDBEdit* DBEditDrawnback = nullptr;  // NUMERO_DRAWNBACK
    TLabel* lblUnidadeExportacao = nullptr;
    TLabel* lblQuantidadeExportacao = nullptr;
    TGroupBox* gbNotaReferenciada = nullptr;  // "Nota Entrada Referenciada (Exportação Indireta)"
    TPanel* pnlBotoesExportacao = nullptr;
    TSpeedButton* btnincluiNEEXP = nullptr;
    TSpeedButton* btnAlteraItemExp = nullptr;
    TSpeedButton* btnexcluiItemExp = nullptr;
    TcxGrid* cxGridExportacao = nullptr;
    TcxGridDBTableView* cxGridExportacaoDBTV = nullptr;
    TQuery* Q_ItemPedidoExportacao = nullptr;
    TUpdateSQL* Upd_ItemPedidoExportacao = nullptr;
    TDataSource* DS_ItemPedidoExportacao = nullptr;

private:
    void PageControl1Change(TObject* Sender);
    void btnincluiNEEXPClick(TObject* Sender);
    void btnAlteraItemExpClick(TObject* Sender);
    void btnexcluiItemExpClick(TObject* Sender);
    void Q_ItemPedidoExportacaoAfterInsert(TDataSet* DataSet);
    void Q_ItemPedidoExportacaoBeforePost(TDataSet* DataSet);
    void Q_ItemPedidoExportacaoAfterOpen(TDataSet* DataSet);

    void operaExportacao(const std::function<void(TQuery*&)>& acao);
    void reabreExportacao();
    // The item's quantity in kilograms: a weight item's quantity, else its units times the average
    // weight (read from the stored item when the row has none).
    [[nodiscard]] double QuantidadeItemKg();
    [[nodiscard]] double pesoMedioGravado();

    TDetalheProdutoAbas& item_;
    TComponent* dono_ = nullptr;
    TTabSheet* aba_ = nullptr;
};
