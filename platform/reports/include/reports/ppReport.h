// TppReport: a banded report over one pipeline. Print() runs BeforePrint, lays the bands out into
// pages (a band that does not fit starts a new page under the header again; the footer closes
// every page) and hands the pages to the device that DeviceType names: "Printer" (the captured
// printer, ppPrinter.h), "PDFFile" (TextFileName) or "Screen" (the screen device, ppDevices.h).
#pragma once

#include <string>
#include <vector>

#include "reports/ppBands.h"
#include "reports/ppDBPipe.h"
#include "reports/ppDevices.h"
#include "reports/ppPage.h"

inline constexpr const char* dtPrinter = "Printer";
inline constexpr const char* dtScreen = "Screen";
inline constexpr const char* dtPDFFile = "PDFFile";

// Paper and margins in millimetres. The paper size is given upright; landscape turns it.
class REPORTS_API TppPrinterSetup {
public:
    [[nodiscard]] const std::string& PaperName() const { return paperName_; }
    void SetPaperName(const std::string& name);  // "A4"; EConvertError for a paper it does not know
    [[nodiscard]] TppOrientation Orientation() const { return orientation_; }
    void SetOrientation(TppOrientation o) { orientation_ = o; }
    [[nodiscard]] double PaperWidth() const;   // as oriented
    [[nodiscard]] double PaperHeight() const;  // as oriented
    [[nodiscard]] double MarginTop() const { return marginTop_; }
    void SetMarginTop(double v) { marginTop_ = v; }
    [[nodiscard]] double MarginBottom() const { return marginBottom_; }
    void SetMarginBottom(double v) { marginBottom_ = v; }
    [[nodiscard]] double MarginLeft() const { return marginLeft_; }
    void SetMarginLeft(double v) { marginLeft_ = v; }
    [[nodiscard]] double MarginRight() const { return marginRight_; }
    void SetMarginRight(double v) { marginRight_ = v; }
    [[nodiscard]] double PrintableWidth() const { return PaperWidth() - marginLeft_ - marginRight_; }
    [[nodiscard]] const std::string& DocumentName() const { return documentName_; }
    void SetDocumentName(const std::string& name) { documentName_ = name; }

private:
    std::string paperName_ = "A4";
    double uprightWidth_ = 210;
    double uprightHeight_ = 297;
    TppOrientation orientation_ = TppOrientation::poPortrait;
    double marginTop_ = 6.35;
    double marginBottom_ = 6.35;
    double marginLeft_ = 6.35;
    double marginRight_ = 6.35;
    std::string documentName_;
};

class REPORTS_API TppReport : public TComponent {
public:
    explicit TppReport(TComponent* owner) : TComponent(owner) {}
    ~TppReport() override;

    [[nodiscard]] TppDBPipeline* DataPipeline() const { return pipeline_; }
    void SetDataPipeline(TppDBPipeline* pipeline);
    [[nodiscard]] TppPrinterSetup& PrinterSetup() { return printerSetup_; }
    [[nodiscard]] const TppPrinterSetup& PrinterSetup() const { return printerSetup_; }

    [[nodiscard]] const std::string& DeviceType() const { return deviceType_; }
    void SetDeviceType(const std::string& device) { deviceType_ = device; }
    [[nodiscard]] const std::string& TextFileName() const { return textFileName_; }
    void SetTextFileName(const std::string& path) { textFileName_ = path; }
    // With it on, the print dialog (ppDevices.h) is asked first, for every device but the screen.
    [[nodiscard]] bool ShowPrintDialog() const { return showPrintDialog_; }
    void SetShowPrintDialog(bool v) { showPrintDialog_ = v; }

    [[nodiscard]] TppBand* Band(TppBandKind kind) const { return bands_[static_cast<size_t>(kind)]; }
    [[nodiscard]] TppBand* TitleBand() const { return Band(TppBandKind::bkTitle); }
    [[nodiscard]] TppBand* HeaderBand() const { return Band(TppBandKind::bkHeader); }
    [[nodiscard]] TppBand* DetailBand() const { return Band(TppBandKind::bkDetail); }
    [[nodiscard]] TppBand* FooterBand() const { return Band(TppBandKind::bkFooter); }
    [[nodiscard]] TppBand* SummaryBand() const { return Band(TppBandKind::bkSummary); }
    // The groups, outermost first.
    [[nodiscard]] int GroupCount() const { return static_cast<int>(groups_.size()); }
    [[nodiscard]] TppGroup* Groups(int i) const { return groups_.at(static_cast<size_t>(i)); }

    // Generates the pages and hands them to the device. EInOutError for a file device without a
    // file name or a file that cannot be written; Exception for a device it does not know.
    void Print();
    // Generates the pages into Pages() and hands them to the attached devices (a viewer): what a
    // viewer has called to draw.
    void PrintToDevices();
    // A device stays attached until it detaches itself (a device outlived by its report must).
    void AttachDevice(TppDevice* device);
    void DetachDevice(TppDevice* device);

    [[nodiscard]] const std::vector<TppPage>& Pages() const { return pages_; }
    [[nodiscard]] int PageCount() const { return static_cast<int>(pages_.size()); }
    // The page being generated (in BeforePrint of a band), or the last page of the last print.
    [[nodiscard]] int AbsolutePageNo() const { return absolutePageNo_; }
    [[nodiscard]] bool Printing() const { return printing_; }

    TNotifyEvent BeforePrint;
    TNotifyEvent AfterPrint;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TppBand;
    friend class TppGroup;
    friend class TppEngine;
    void generate();
    void attachBand(TppBand* band);
    void detachBand(TppBand* band);
    void detachGroup(TppGroup* group);

    TppDBPipeline* pipeline_ = nullptr;
    TppPrinterSetup printerSetup_;
    std::string deviceType_ = dtScreen;
    std::string textFileName_;
    bool showPrintDialog_ = true;
    TppBand* bands_[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    std::vector<TppGroup*> groups_;
    std::vector<TppPage> pages_;
    std::vector<TppDevice*> devices_;
    int absolutePageNo_ = 0;
    bool printing_ = false;
};
