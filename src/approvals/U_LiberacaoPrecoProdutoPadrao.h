// "Produtos Padrão": the default products of the bulk price release
// (KAVRO_VEN.LIBERACAO_PRECO_PRODUTO), which its sheet always lists.
#pragma once

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_Form5.h"
#include "grid/Grid.h"
#include "vcl/StdCtrls.h"

class TF_LiberacaoPrecoProdutoPadrao : public TF_Single_Form5 {
public:
    explicit TF_LiberacaoPrecoProdutoPadrao(TComponent* owner);

    TcxGrid* cxGrid1;
    TcxGridLevel* cxGrid1Level1;
    TcxGridDBTableView* cxGrid1DBTableView1;
    TcxGridDBColumn* cxGrid1DBTableView1CODIGO_PRODUTO;
    TcxGridDBColumn* cxGrid1DBTableView1DESCRICAO;
    TPanel* Panel1;
    TButton* B_Adiciona;
    TButton* B_Exclui;
    TQuery* Q_Produtos;
    TDataSource* DS_Produtos;

    void FormShow(TObject* Sender);
    void B_AdicionaClick(TObject* Sender);
    void B_ExcluiClick(TObject* Sender);

protected:
    ~TF_LiberacaoPrecoProdutoPadrao() override;
};

// The product search of the bulk release: the products that are not default products, by
// description; the chosen product's code, or Null when the user cancels.
[[nodiscard]] Variant PesquisaProdutoNaoPadrao();
