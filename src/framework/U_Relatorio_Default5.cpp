// The listing base. Sizes are the report's pixels; the report font is Arial of 13 pixels.
#include "framework/U_Relatorio_Default5.h"

#include "framework/U_ComponentesRelatorio.h"

// The destructor clears this pointer only while it still points at the report being destroyed, so
// freeing another instance leaves it unchanged.
TF_Relatorio_Default5* F_Relatorio_Default5 = nullptr;

namespace {

// Font sizes of the design are pixels; the report's fonts are in points.
constexpr double PontosDePixels(double pixels)
{
    // Example: the 13-pixel base font becomes 13 × 72 / 96 = 9.75 points, and the 19-pixel title
    // becomes 14.25 points.
    return pixels * 72.0 / 96.0;
}

template <class T>
T* item(TF_Relatorio_Default5* report, TQRBand* band, const std::string& name)
{
    // Every control is owned by the report and placed on the given band; the constructor then sets
    // its bounds, caption and alignment.
    auto* c = new T(report);
    c->SetName(name);
    c->SetParent(band);
    // Only label kinds take the report's font when created, so each label starts as Arial of 9.75
    // points. The compile-time branch builds the font line only for those kinds, leaving the image
    // and the shapes as they are.
    if constexpr (std::is_base_of_v<TQRCustomLabel, T>) {
        c->Font() = report->Font();
    }
    return c;
}

}  // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5(TComponent* owner) : TQuickRep(owner)
{
    SetName("F_Relatorio_Default5");
    Font().SetName("Arial");
    Font().SetSize(PontosDePixels(13));
    Page().SetPaperSize("A4");
    Page().SetOrientation(TppOrientation::poPortrait);
    Page().SetColumns(1);
    Page().SetContinuous(false);
    Options().FirstPageHeader = true;
    Options().LastPageFooter = true;
    SetPrintIfEmpty(true);
    SetPreviewZoomToFit(true);

    QRBand2 = new TQRBand(this, rbPageHeader);
    QRBand2->SetName("QRBand2");
    QRBand2->SetHeight(56);
    QRImage1 = item<TQRImage>(this, QRBand2, "QRImage1");
    // The logo fills a 145 by 47 box and is stretched to fit. The box ends at 49, where the
    // header's rule begins inside the 56-pixel band.
    QRImage1->SetBounds(4, 2, 145, 47);
    QRImage1->SetStretch(true);
    QRLabel1 = item<TQRLabel>(this, QRBand2, "QRLabel1");
    QRLabel1->SetCaption("Título do Relatório");
    QRLabel1->SetAlignment(TppTextAlignment::taRightJustify);
    QRLabel1->SetAlignToBand(true);
    // Aligned to the band, the title sits at the band's right edge whatever the band's width. It
    // is drawn at 19 pixels (14.25 points) against the labels' 13.
    QRLabel1->SetBounds(0, 8, 200, 22);
    QRLabel1->Font().SetSize(PontosDePixels(19));
    QRShape2 = item<TQRShape>(this, QRBand2, "QRShape2");
    QRShape2->SetShape(qrsHorLine);
    // The rule takes the band's width as it stands at this point of construction.
    QRShape2->SetBounds(0, 49, QRBand2->Width(), 5);

    QRBand4 = new TQRBand(this, rbPageFooter);
    QRBand4->SetName("QRBand4");
    QRBand4->SetHeight(33);
    QRLabel4 = item<TQRLabel>(this, QRBand4, "QRLabel4");
    QRLabel4->SetCaption(" KAVRO - Sistemas Corporativos");
    QRLabel4->SetAlignment(TppTextAlignment::taLeftJustify);
    QRLabel4->SetAlignToBand(true);
    QRLabel4->SetBounds(0, 12, 200, 17);
    QRLabel5 = item<TQRLabel>(this, QRBand4, "QRLabel5");
    QRLabel5->SetCaption("Emissão:");
    QRLabel5->SetBounds(388, 12, 54, 17);
    QRSysData1 = item<TQRSysData>(this, QRBand4, "QRSysData1");
    QRSysData1->SetData(qrsDateTime);
    QRSysData1->SetBounds(446, 12, 120, 17);
    QRLabel6 = item<TQRLabel>(this, QRBand4, "QRLabel6");
    QRLabel6->SetCaption("Página:");
    QRLabel6->SetBounds(624, 12, 48, 17);
    QRSysData2 = item<TQRSysData>(this, QRBand4, "QRSysData2");
    QRSysData2->SetData(qrsPageNumber);
    QRSysData2->SetAlignment(TppTextAlignment::taRightJustify);
    QRSysData2->SetAlignToBand(true);
    // Like the title, the page number is right-aligned to the band, so it closes the footer line
    // after the "Página:" label placed at 624.
    QRSysData2->SetBounds(0, 12, 40, 17);
    ShapeRodape = item<TQRShape>(this, QRBand4, "ShapeRodape");
    ShapeRodape->SetShape(qrsHorLine);
    ShapeRodape->SetBounds(0, 4, QRBand4->Width(), 3);

    // The report's BeforePrint and the header band's BeforePrint both call CarregaLogotipo. The
    // image is therefore loaded before the report starts and again before each page header prints.
    BeforePrint = [this](TQuickRep* s, bool& imprime) { QuickRepBeforePrint(s, imprime); };
    QRBand2->BeforePrint = [this](TQRBand* s, bool& imprime) { QRBand2BeforePrint(s, imprime); };
}

TF_Relatorio_Default5::~TF_Relatorio_Default5()
{
    if (F_Relatorio_Default5 == this) {
        F_Relatorio_Default5 = nullptr;
    }
}

void TF_Relatorio_Default5::QuickRepBeforePrint(TQuickRep* /*Sender*/, bool& /*PrintReport*/)
{
    // PrintReport is left as received, so loading the logo never cancels the report.
    CarregaLogotipo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint(TQRBand* /*Sender*/, bool& /*PrintBand*/)
{
    CarregaLogotipo();
}

void TF_Relatorio_Default5::CarregaLogotipo()
{
    // Without a logo, or with one that cannot be read, the design's picture stays.
    ::CarregaLogotipo(QRImage1);
}
