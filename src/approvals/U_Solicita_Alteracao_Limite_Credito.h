// The credit-limit change requests of KAVRO_FIN.LIMITE_SOLICITACAO: the request list, which the
// order form creates hidden to ask for a new limit for the order's customer. Creating it creates
// the request record form, owned by the application.
#pragma once

#include "framework/C_EntryGrid5.h"
#include "vcl/ComCtrls.h"

class TF_Solicita_Alteracao_Limite_Credito : public TF_EntryGrid5 {
public:
    explicit TF_Solicita_Alteracao_Limite_Credito(TComponent* owner);

    TPanel* Panel_Filtro;
    TDateTimePicker* DataInicio;
    TDateTimePicker* DataFinal;

    void FormCreate(TObject* Sender);
    void MainTableAfterInsert(TDataSet* DataSet);

protected:
    ~TF_Solicita_Alteracao_Limite_Credito() override;
};

extern TF_Solicita_Alteracao_Limite_Credito* F_Solicita_Alteracao_Limite_Credito;
