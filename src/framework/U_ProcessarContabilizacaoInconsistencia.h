// The list of accounting inconsistencies that a refused posting recorded, with its printable
// report; created by the error form for one "CTB_ONLINE" failure and freed right after it.
#pragma once

#include <string>

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_Form5.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "reports/ppBands.h"
#include "reports/ppCtrls.h"
#include "reports/ppDBCtrls.h"
#include "reports/ppDBPipe.h"
#include "reports/ppReport.h"

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(TComponent* owner);

    TToolButton* B_Imprime;
    TcxGrid* cxGrid1;
    TcxGridLevel* cxGrid1Level1;
    TcxGridDBTableView* cxGrid1DBTableView1;
    TQuery* Q_Inconsistencia;
    TDataSource* DS_Inconsistencia;
    TppDBPipeline* ppDB_Inconsistencia;
    TppReport* Relatorio;
    TppLabel* pplbEmpresa;
    TppLabel* pplbPeriodo;

    std::string sEmpresaContabil;
    std::string sPeriodoContabil;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void B_ImprimeClick(TObject* Sender);
    void RelatorioBeforePrint(TObject* Sender);

protected:
    ~TF_ProcessarContabilizacaoInconsistencia() override;

private:
    void montaGrade();
    void montaRelatorio();
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;
