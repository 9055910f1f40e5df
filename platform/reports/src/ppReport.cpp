// Print() decides the device before generating, so a wrong device or a missing file name fails
// before any handler runs; the pages replace the last print's only when generation succeeded.
#include "reports/ppReport.h"

#include <algorithm>
#include <iterator>

#include "ppEngine.h"
#include "reports/ppDevices.h"
#include "reports/ppPrinter.h"
#include "reports/ppRender.h"
#include "rtl/SysUtils.h"

void TppPrinterSetup::SetPaperName(const std::string& name)
{
    // Only A4 is accepted, in any case, and the name is stored as "A4"; the upright size is 210 ×
    // 297 mm.
    if (!SameText(name, "A4")) {
        throw EConvertError("Paper \"" + name + "\" is not supported");
    }
    paperName_ = "A4";
    uprightWidth_ = 210;
    uprightHeight_ = 297;
}

double TppPrinterSetup::PaperWidth() const
{
    // Landscape swaps the sides: A4 then reads 297 mm wide and 210 mm high.
    return orientation_ == TppOrientation::poPortrait ? uprightWidth_ : uprightHeight_;
}

double TppPrinterSetup::PaperHeight() const
{
    return orientation_ == TppOrientation::poPortrait ? uprightHeight_ : uprightWidth_;
}

TppReport::~TppReport()
{
    // Bands and groups outlive the report here, so their back pointers are cleared; band slots may
    // be empty, group entries are not checked.
    for (TppBand* band : bands_) {
        if (band != nullptr) {
            band->report_ = nullptr;
        }
    }
    for (TppGroup* group : groups_) {
        group->report_ = nullptr;
    }
}

void TppReport::SetDataPipeline(TppDBPipeline* pipeline)
{
    pipeline_ = pipeline;
    if (pipeline != nullptr) {
        // Asks to be told when the pipeline is freed, so Notification can clear pipeline_.
        pipeline->FreeNotification(this);
    }
}

void TppReport::attachBand(TppBand* band)
{
    // bands_ is a fixed array indexed by band kind; kinds beyond its size are not kept here.
    if (static_cast<size_t>(band->Kind()) >= std::size(bands_)) {
        return;  // group bands belong to their group
    }
    TppBand*& slot = bands_[static_cast<size_t>(band->Kind())];
    if (slot != nullptr && slot != band) {
        slot->report_ = nullptr;  // a report has one band of a kind: the new one takes its place
    }
    slot = band;
}

void TppReport::detachGroup(TppGroup* group)
{
    groups_.erase(std::remove(groups_.begin(), groups_.end(), group), groups_.end());
}

void TppReport::detachBand(TppBand* band)
{
    if (static_cast<size_t>(band->Kind()) >= std::size(bands_)) {
        return;
    }
    TppBand*& slot = bands_[static_cast<size_t>(band->Kind())];
    // Only clears the slot if it still holds this band, so detaching a band that was already
    // replaced leaves the new one in place.
    if (slot == band) {
        slot = nullptr;
    }
}

void TppReport::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove) {
        return;
    }
    if (component == pipeline_) {
        pipeline_ = nullptr;
    }
    for (TppBand*& band : bands_) {
        if (band == component) {
            band = nullptr;
        }
    }
    // Any removed component is dropped from the pipeline, band slots and group list, whichever it
    // was in.
    groups_.erase(std::remove(groups_.begin(), groups_.end(), component), groups_.end());
}

void TppReport::generate()
{
    // printing_ stops a second generation from inside the first, e.g. a BeforePrint handler that
    // calls Print again.
    if (printing_) {
        throw Exception(Name() + ": the report is already printing");
    }
    printing_ = true;
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{printing_};
    if (BeforePrint) {
        BeforePrint(this);
    }
    TppEngine engine(*this);
    // pages_ changes only when Run returns, so a failed run keeps the previous pages.
    pages_ = engine.Run();
    absolutePageNo_ = PageCount();
}

void TppReport::AttachDevice(TppDevice* device)
{
    if (std::find(devices_.begin(), devices_.end(), device) == devices_.end()) {
        devices_.push_back(device);
    }
}

void TppReport::DetachDevice(TppDevice* device)
{
    devices_.erase(std::remove(devices_.begin(), devices_.end(), device), devices_.end());
}

void TppReport::PrintToDevices()
{
    generate();
    // The device list is copied so a device that attaches or detaches devices while receiving
    // pages does not disturb the loop.
    const std::vector<TppDevice*> devices = devices_;
    for (TppDevice* device : devices) {
        device->ReceivePages(*this);
    }
    if (AfterPrint) {
        AfterPrint(this);
    }
}

void TppReport::Print()
{
    const bool screen = SameText(deviceType_, dtScreen);
    const bool printer = SameText(deviceType_, dtPrinter);
    const bool pdf = SameText(deviceType_, dtPDFFile);
    if (!screen && !printer && !pdf) {
        throw Exception(Name() + ": unknown device type \"" + deviceType_ + "\"");
    }
    // Hooks are copied first: one may replace itself while it runs.
    if (const TppScreenDevice device = ScreenDevice(); screen && device) {
        // A screen hook takes over the whole print: no generation and no AfterPrint follow.
        device(*this);
        return;
    }
    // A name made only of blanks counts as missing; this fails before the dialog or generation
    // run.
    if (pdf && Trim(textFileName_).empty()) {
        throw EInOutError(Name() + ": no file name for the device \"" + deviceType_ + "\"");
    }
    // The dialog is offered only for printer and PDF when showPrintDialog_ is set; a false answer
    // ends the print quietly with nothing generated.
    if (const TppPrintDialog dialog = PrintDialog(); !screen && showPrintDialog_ && dialog && !dialog(*this)) {
        return;
    }
    generate();
    const std::string document = printerSetup_.DocumentName().empty() ? Name() : printerSetup_.DocumentName();
    if (pdf) {
        RenderReportPdf(pages_, textFileName_, document);
    } else {
        // A screen print without a screen hook goes to the captured printer as a screen job.
        ReportPrinter().Receive(TppPrintJob{document, screen ? dtScreen : dtPrinter, pages_});
    }
    if (AfterPrint) {
        AfterPrint(this);
    }
}
