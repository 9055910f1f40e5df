// The list form base: a main cached-update query shown in a grid, tool buttons kept in step with
// the user's rights and with whether the list has rows, the criteria filter over the main query
// with its criteria kept from one run to the next, and sorting by a click on a column title.
// Descendants call the base's handlers first in their own.
#pragma once

#include <string>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

class TsiLang;
class TF_FiltroGlobal2;
class TcxCustomGridTableView;
class TcxCustomGridTableItem;
class TcxGridBandedTableView;

class TF_EntryGrid5 : public TForm {
public:
    explicit TF_EntryGrid5(TComponent* owner);

    TPanel* Template_Panel1;
    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TBevel* Bevel_Panel;
    TToolBar* ToolBar1;
    TSpeedButton* B_Novo;
    TSpeedButton* B_Altera;
    TSpeedButton* B_Exclui;
    TBevel* Template_Separator1;
    TSpeedButton* B_Localiza;
    TSpeedButton* B_Pesquisa_Principal;
    TSpeedButton* B_Filtro;
    TBevel* Template_Separator2;
    TSpeedButton* B_Print;
    TBevel* Template_Separator3;
    TSpeedButton* B_Sair;
    TPopupMenu* PopupMenu1;
    TMenuItem* Novo1;
    TMenuItem* Altera1;
    TMenuItem* Exclui1;
    TMenuItem* N1;
    TMenuItem* Filtro1;
    TMenuItem* Imprime1;
    TMenuItem* N2;
    TMenuItem* Sair1;
    TQuery* MainTable;
    TDataSource* DS_MainTable;
    TUpdateSQL* UPD_MainTable;
    TQuery* Q_Criterio_Filtro2;
    TUpdateSQL* Upd_Criterio;
    TsiLang* siLang_F_EntryGrid5;

    // Sources of the printed listing, in order of preference; a descendant sets one or none.
    TDBGrid* Grid = nullptr;
    TcxCustomGridTableView* cxGridTV = nullptr;
    TcxGridBandedTableView* cxGridBandTV = nullptr;

    void Ativa_Desativa_Botoes();
    // Replaces the rows of Destino by copies of the rows of Origem, field by field in position order.
    void CopiaCriterios(TQuery*& Destino, TQuery* Origem);
    void CliqueTitulo(TColumn* Column);
    void CliqueTituloCxGrid(TcxCustomGridTableView* pGrid, TcxCustomGridTableItem* Column);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void FormKeyPress(TObject* Sender, Char& Key);
    void MainTableAfterOpen(TDataSet* DataSet);
    void MainTableAfterPost(TDataSet* DataSet);
    void MainTableAfterDelete(TDataSet* DataSet);
    void B_AlteraClick(TObject* Sender);
    void B_ExcluiClick(TObject* Sender);
    void B_LocalizaClick(TObject* Sender);
    void B_FiltroClick(TObject* Sender);
    void B_PrintClick(TObject* Sender);
    void B_SairClick(TObject* Sender);
    void Novo1Click(TObject* Sender);
    void Altera1Click(TObject* Sender);
    void Exclui1Click(TObject* Sender);
    void Filtro1Click(TObject* Sender);
    void Imprime1Click(TObject* Sender);
    void Sair1Click(TObject* Sender);

    // The listing's source that B_PrintClick takes: Grid, else cxGridTV, else cxGridBandTV.
    [[nodiscard]] TComponent* FonteListagem() const;
    // The listing's title: "IDS_0" in the language in force followed by the form's caption.
    [[nodiscard]] std::string TituloListagem() const;

    [[nodiscard]] bool NoInsert() const { return NO_Insert; }
    [[nodiscard]] bool NoUpdate() const { return NO_Update; }
    [[nodiscard]] bool NoDelete() const { return NO_Delete; }

protected:
    ~TF_EntryGrid5() override;

private:
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The criteria filter dialog while B_FiltroClick runs.
    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
};

// The list's rewrite of a title click: everything from the last ORDER BY marker line on goes (a
// WHERE marker line is added only when the statement has none) and the marker and the ORDER BY
// line follow. Direcao, when given, follows the quoted field name after a blank.
void ReescreveOrdenacaoLista(TStringList& sql, const std::string& fieldName, const std::string& direcao = "");
