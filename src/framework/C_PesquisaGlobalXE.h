// The search dialog TF_PesquisaGlobalXE: the screen and steps of TF_PesquisaGlobal5 over another
// data path, a FireDAC query under a provider and a client dataset. The library has no connection of
// that kind of its own, so for each Open the query shares the session that the database "Data_Base"
// (Database1) holds; without one, Open raises the data-access error. One instance, created at
// start-up and freed at shut-down.
#pragma once

#include "db/ClientDataSet.h"
#include "db/FireDAC.h"
#include "framework/C_PesquisaGlobal5.h"

class TF_PesquisaGlobalXE : public TForm, public TTelaPesquisa5, public TCamposPesquisa {
public:
    explicit TF_PesquisaGlobalXE(TComponent* owner);

    TFDConnection* DBXConnection;
    TFDQuery* query;
    TDataSetProvider* dspMain;
    TClientDataSet* cdsMain;

    // The contract of TF_PesquisaGlobal5::Open.
    Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                 const std::string& OrderField);
    void cdsMainAfterOpen(TDataSet* DataSet);

protected:
    ~TF_PesquisaGlobalXE() override;
};

extern TF_PesquisaGlobalXE* F_PesquisaGlobalXE;
