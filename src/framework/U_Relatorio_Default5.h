// TF_Relatorio_Default5: the base of the generated listings, an A4 report with a page header (the
// company's logo and the title) and a page footer (product label, issue date and time, page
// number). The logo of the session company is loaded once per report, on the first band or report
// that prints; a company without one prints the design-time picture without a message.
#pragma once

#include "reports/QuickRpt.h"

class TF_Relatorio_Default5 : public TQuickRep {
public:
    explicit TF_Relatorio_Default5(TComponent* owner);
    ~TF_Relatorio_Default5() override;

    TQRBand* QRBand2;
    TQRImage* QRImage1;
    TQRLabel* QRLabel1;
    TQRShape* QRShape2;
    TQRBand* QRBand4;
    TQRLabel* QRLabel4;
    TQRLabel* QRLabel5;
    TQRSysData* QRSysData1;
    TQRLabel* QRLabel6;
    TQRSysData* QRSysData2;
    TQRShape* ShapeRodape;

    void QuickRepBeforePrint(TQuickRep* Sender, bool& PrintReport);
    void QRBand2BeforePrint(TQRBand* Sender, bool& PrintBand);
    void CarregaLogotipo();
};

extern TF_Relatorio_Default5* F_Relatorio_Default5;
