// The stock balance of the order list's company and first day: per product, what was allocated to
// the sales region or team searched in the list, what is sold and what is left for sale, by the
// company's kind of order filter ("R" region, "E" team; another kind shows nothing), with a
// preview of the same rows. Created by the list with the list as owner and shown modally.
#pragma once

#include <string>

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_Form5.h"
#include "reports/ppBands.h"
#include "reports/ppCtrls.h"
#include "reports/ppDBPipe.h"
#include "reports/ppReport.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"

class TF_DigitacaoPedidoConsultaSaldo : public TF_Single_Form5 {
public:
    explicit TF_DigitacaoPedidoConsultaSaldo(TComponent* owner);

    TToolButton* ToolButton1;
    TSpeedButton* SpeedButton1;
    TDBGrid* DBGrid1;

    TQuery* Q_ConsultaEstoqueR;
    TDataSource* DS_ConsultaEstoqueR;
    TppDBPipeline* BDEPipelineR;
    TQuery* Q_ConsultaEstoqueE;
    TDataSource* DS_ConsultaEstoqueE;
    TppDBPipeline* BDEPipelineE;

    TppReport* RB_RelatorioR;
    TppDetailBand* ppDetailBand1;
    TppShape* ppShape1;
    TppImage* imageR;
    TppReport* RB_RelatorioE;
    TppDetailBand* ppDetailBand2;
    TppShape* ppShape2;
    TppImage* imageE;

    // "R" by sales region, "E" by sales team: the company's kind, read when the form shows.
    std::string vFiltro_digitacao_pedido;

    void FormShow(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void RB_RelatorioRBeforePrint(TObject* Sender);
    void RB_RelatorioEBeforePrint(TObject* Sender);
    void ppDetailBand1BeforePrint(TObject* Sender);
    void ppDetailBand2BeforePrint(TObject* Sender);

protected:
    ~TF_DigitacaoPedidoConsultaSaldo() override;
};
