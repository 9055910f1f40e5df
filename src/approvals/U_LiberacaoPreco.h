// The price-release list of KAVRO_VEN.LIBERACAO_PRECO for one company. The order form keeps one
// hidden and drives it to release an item's price.
#pragma once

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_EntryGrid5.h"
#include "vcl/DBCtrls.h"

class TF_LiberacaoPreco : public TF_EntryGrid5 {
public:
    explicit TF_LiberacaoPreco(TComponent* owner);

    TDBLookupComboBox* DBLookupComboBox1;  // the company
    TQuery* Q_Empresa;
    TDataSource* DsQ_Empresa;
    TQuery* Q_Parametros;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void B_LocalizaClick(TObject* Sender);
    // B_Novo opens a new release, B_Altera the current one, B_Exclui deletes it.
    void B_NovoClick(TObject* Sender);

protected:
    ~TF_LiberacaoPreco() override;
};

extern TF_LiberacaoPreco* F_LiberacaoPreco;
