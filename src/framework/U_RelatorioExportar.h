// TF_RelatorioExportar: the small dialog that exports a query to a spreadsheet ("Excel") or a
// report to PDF ("PDF") at a path the user types or chooses. It holds its own print form, on
// which the exports run, for as long as it lives.
#pragma once

#include "framework/C_Consult_Form5.h"
#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"

class TDataSet;
class TppReport;
class TcxComboBox;

class TF_RelatorioExportar : public TF_Consult_Form5 {
public:
    explicit TF_RelatorioExportar(TComponent* owner);

    TLabel* Label1;
    TcxComboBox* cxComboFormaExportar;
    TLabel* Label2;
    TEdit* caminho;
    TSpeedButton* b_arquivo;
    TSaveDialog* SaveDialog1;

    TDataSet* Q_Registro = nullptr;
    TppReport* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void b_arquivoClick(TObject* Sender);
    void B_LocalizaClick(TObject* Sender);

protected:
    ~TF_RelatorioExportar() override;
};

extern TF_RelatorioExportar* F_RelatorioExportar;
