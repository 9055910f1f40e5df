// "Planilha de Liberação": the bulk price release. One key (company, agent, client, price table,
// payment condition, validity period, optionally the client's network) and a grid of products,
// each row stored at once as the release of that key and product (updated, or inserted when
// there is none), within the user's release bands; the default products are always listed.
#pragma once

#include <string>

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_Form5.h"
#include "framework/NumEdit.h"
#include "grid/Grid.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

class TF_LiberacaoPrecoProduto : public TF_Single_Form5 {
public:
    explicit TF_LiberacaoPrecoProduto(TComponent* owner);

    TPanel* Panel1;
    TLabel* Label1;
    TDBLookupComboBox* dblEmpresa;
    TLabel* Label4;
    TNumEdit* NumEdit2;  // client's entity code
    TSpeedButton* SpeedButton8;
    TLabel* Label5;
    TLabel* Label3;
    TNumEdit* NumEdit1;  // agent's entity code
    TSpeedButton* SpeedButton2;
    TLabel* Label2;
    TLabel* Label7;
    TEdit* NumEdit3;  // table number
    TSpeedButton* SpeedButton3;
    TLabel* Label6;
    TLabel* Label8;
    TEdit* NumEdit4;  // condition code
    TSpeedButton* SpeedButton4;
    TLabel* Label9;
    TCheckBox* CheckBox1;  // "Rede"
    TLabel* Label10;
    TDateTimePicker* AdrockDateTimeEdit1;
    TDateTimePicker* AdrockDateTimeEdit2;
    TButton* b_execute;
    TMenuItem* Execute1;
    TGroupBox* GroupBox1;
    TcxGrid* cxGrid1;
    TcxGridLevel* cxGrid1Level1;
    TcxGridDBTableView* DTVProduto;
    TcxGridDBColumn* DTVProdutoCODIGO_PRODUTO;
    TcxGridDBColumn* DTVProdutoDESCRICAO;
    TcxGridDBColumn* DTVProdutoPESO_MINIMO;
    TcxGridDBColumn* DTVProdutoPRECO_ANTERIOR;
    TcxGridDBColumn* DTVProdutoPRECO_LIBERADO;
    TcxGridDBColumn* DTVProdutoVENDA_LIBERADA;
    TcxGridDBColumn* DTVProdutoALTERA_COMISSAO;
    TcxGridDBColumn* DTVProdutoCOMISSAO;
    TPanel* pnlDica;  // what the focused column means
    TPanel* Panel2;
    TButton* B_Adiciona;
    TButton* B_Exclui;
    TButton* b_produtos;
    TPopupMenu* PopupMenu1;
    TMenuItem* Incluir1;
    TMenuItem* Excluir1;
    TMenuItem* ProdutosPadrao1;

    TQuery* QEmpresa;
    TDataSource* DSEmpresa;
    TQuery* Q_Produtos;
    TDataSource* DS_Produtos;
    TQuery* Q_Atualiza;
    TQuery* Q_Parametros;
    TQuery* Q_PermissaoUsuario;
    TQuery* Q_Entidade;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
    void NumEdit1Exit(TObject* Sender);
    void NumEdit2Exit(TObject* Sender);
    void NumEdit3Exit(TObject* Sender);
    void NumEdit4Exit(TObject* Sender);
    void SpeedButton8Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    void SpeedButton4Click(TObject* Sender);
    void b_executeClick(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void B_AdicionaClick(TObject* Sender);
    void B_ExcluiClick(TObject* Sender);
    void b_produtosClick(TObject* Sender);
    void B_SairClick(TObject* Sender);
    void DTVProdutoCODIGO_PRODUTOPropertiesButtonClick(TObject* Sender, int AButtonIndex);
    void DTVProdutoKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DTVProdutoCODIGO_PRODUTOPropertiesValidate(TObject* Sender, Variant& DisplayValue, std::string& ErrorText,
                                                    bool& Error);
    void DTVProdutoPESO_MINIMOPropertiesValidate(TObject* Sender, Variant& DisplayValue, std::string& ErrorText,
                                                 bool& Error);
    void DTVProdutoFocusedItemChanged(TcxCustomGridTableView* Sender, TcxCustomGridTableItem* APrevFocusedItem,
                                      TcxCustomGridTableItem* AFocusedItem);
    void Q_ProdutosBeforeOpen(TDataSet* DataSet);
    void Q_ProdutosAfterOpen(TDataSet* DataSet);
    void Q_ProdutosAfterScroll(TDataSet* DataSet);
    void Q_ProdutosAfterInsert(TDataSet* DataSet);
    void Q_ProdutosBeforePost(TDataSet* DataSet);

    [[nodiscard]] double CodigoRepresentante() const { return v_codigo_representante; }
    [[nodiscard]] double CodigoCliente() const { return v_codigo_cliente; }
    [[nodiscard]] double SequencialTabelaPreco() const { return v_sequencial_tabela_preco; }
    [[nodiscard]] double SequencialCondicaoPagamento() const { return v_sequencial_condicao_pagamento; }

protected:
    ~TF_LiberacaoPrecoProduto() override;

private:
    // The company of the combo, which governs the list, the prices, the storing and the delete.
    [[nodiscard]] double Empresa() const;
    void LeParametros();
    // The key's parameters (company, agent, client, table, condition and the two dates).
    void PreencheChave(TQuery& query);
    void PostaLinha();
    void BuscaProdutoPrecoMinimo(const Variant& Codigo);
    void AjustaColunaQuantidade();

    double v_codigo_empresa = 0;
    double v_codigo_representante = 0;
    double v_codigo_cliente = 0;
    double v_sequencial_tabela_preco = 0;
    double v_sequencial_condicao_pagamento = 0;
    double v_variacao_unidade_vendida = 0;
};
