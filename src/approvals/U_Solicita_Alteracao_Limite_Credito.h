// The credit-limit change requests of KAVRO_FIN.LIMITE_SOLICITACAO: the request list, which the
// order form creates hidden to ask for a new limit for the order's customer. Creating it creates
// the request record form, owned by the application.
#pragma once

#include "framework/C_EntryGrid5.h"
#include "framework/NumEdit.h"
#include "grid/Grid.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

class TF_Solicita_Alteracao_Limite_Credito : public TF_EntryGrid5 {
public:
    explicit TF_Solicita_Alteracao_Limite_Credito(TComponent* owner);

    TPanel* Panel_Filtro;
    TDateTimePicker* DataInicio;
    TDateTimePicker* DataFinal;
    TLabel* lblPeriodo;
    TLabel* lblCliente;
    TNumEdit* edtCliente;
    TSpeedButton* B_PesquisaCliente;
    TLabel* lblNomeCliente;
    TcxGrid* cxGrid1;
    TMenuItem* Localiza1;
    TcxGridDBBandedTableView* cxGrid1DBBandedTableView1;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void MainTableAfterInsert(TDataSet* DataSet);
    void B_LocalizaClick(TObject* Sender);
    void B_NovoClick(TObject* Sender);
    void B_AlteraClick(TObject* Sender);
    void B_ExcluiClick(TObject* Sender);
    void edtClienteExit(TObject* Sender);
    void edtClienteKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void B_PesquisaClienteClick(TObject* Sender);
    // Without the right to ask for credit the list says why and closes once the loop runs.
    void ValidaPermissaoSolicitarCredito();

protected:
    ~TF_Solicita_Alteracao_Limite_Credito() override;
};

extern TF_Solicita_Alteracao_Limite_Credito* F_Solicita_Alteracao_Limite_Credito;
