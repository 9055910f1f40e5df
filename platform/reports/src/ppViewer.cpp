// The viewer keeps no pages of its own: it shows the report's, so a new generation is what it
// draws next. The scroll ranges follow the page at the zoom in force plus the dead space.
#include "reports/ppViewer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

namespace {

// 96 pixels per inch over 25.4 mm per inch; a 210 mm page is about 793.7 pixels wide at 100%.
constexpr double kPixelsPerMillimetre = 96.0 / 25.4;

}  // namespace

void TppScrollBar::SetPosition(int position)
{
    position_ = std::clamp(position, 0, MaxPosition());
}

void TppScrollBar::resize(int range, int visibleSize)
{
    // Negative sizes count as zero, and the position is clamped again to fit the new range.
    range_ = std::max(0, range);
    visibleSize_ = std::max(0, visibleSize);
    SetPosition(position_);
}

TppViewer::TppViewer(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clBtnShadow);
}

TppViewer::~TppViewer()
{
    // Detaches from the report and cancels the free notification, so the report no longer calls
    // back into this viewer once it is freed.
    SetReport(nullptr);
}

void TppViewer::SetReport(TppReport* report)
{
    if (report == report_) {
        return;
    }
    if (report_ != nullptr) {
        report_->DetachDevice(this);
        report_->RemoveFreeNotification(this);
    }
    report_ = report;
    // Page 0 means no page shown until the report delivers pages or GotoPage picks one.
    pageNo_ = 0;
    if (report_ != nullptr) {
        report_->FreeNotification(this);
        report_->AttachDevice(this);
    }
    layout();
}

void TppViewer::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == report_) {
        report_ = nullptr;
        pageNo_ = 0;
    }
}

int TppViewer::PageCount() const
{
    return report_ != nullptr ? report_->PageCount() : 0;
}

const TppPage* TppViewer::CurrentPage() const
{
    // pageNo_ counts from 1; any value outside 1..PageCount gives no page.
    if (pageNo_ < 1 || pageNo_ > PageCount()) {
        return nullptr;
    }
    return &report_->Pages()[static_cast<size_t>(pageNo_ - 1)];
}

double TppViewer::pageWidthPixels() const
{
    if (const TppPage* page = CurrentPage()) {
        return page->Width() * kPixelsPerMillimetre;
    }
    // Before any page exists the paper size of the report's setup is used, so the viewer has a
    // size before generation; without a report the size is 0.
    return report_ != nullptr ? report_->PrinterSetup().PaperWidth() * kPixelsPerMillimetre : 0;
}

double TppViewer::pageHeightPixels() const
{
    if (const TppPage* page = CurrentPage()) {
        return page->Height() * kPixelsPerMillimetre;
    }
    return report_ != nullptr ? report_->PrinterSetup().PaperHeight() * kPixelsPerMillimetre : 0;
}

int TppViewer::CalculatedZoom() const
{
    const double w = pageWidthPixels();
    const double h = pageHeightPixels();
    // Percentage mode, or a page without size, uses the stored percentage.
    if (zoomSetting_ == TppZoomSetting::zsPercentage || w <= 0 || h <= 0) {
        return zoomPercentage_;
    }
    // Fit modes use the client size less the dead space on both sides: client 900, dead space 10
    // and a page 793.7 pixels wide give 880 * 100 / 793.7 ≈ 110.9.
    const double byWidth = (ClientWidth() - 2 * deadSpace_) * 100.0 / w;
    const double byHeight = (ClientHeight() - 2 * deadSpace_) * 100.0 / h;
    const double zoom = zoomSetting_ == TppZoomSetting::zsPageWidth ? byWidth : std::min(byWidth, byHeight);
    // The zoom is truncated, so 110.9 becomes 110, and kept at least 1, also when the dead space
    // is wider than the client.
    return std::max(1, static_cast<int>(zoom));
}

void TppViewer::SetZoomSetting(TppZoomSetting setting)
{
    zoomSetting_ = setting;
    layout();
}

void TppViewer::SetZoomPercentage(int percentage)
{
    zoomPercentage_ = std::max(1, percentage);
    // Giving a percentage switches to percentage mode, whatever fit mode was in force.
    zoomSetting_ = TppZoomSetting::zsPercentage;
    layout();
}

void TppViewer::SetDeadSpace(int pixels)
{
    deadSpace_ = std::max(0, pixels);
    layout();
}

void TppViewer::layout()
{
    const double zoom = CalculatedZoom() / 100.0;
    // Each range is the zoomed page plus the dead space at both ends; the visible size is the
    // client size.
    vert_.resize(static_cast<int>(std::lround(pageHeightPixels() * zoom)) + 2 * deadSpace_, ClientHeight());
    horz_.resize(static_cast<int>(std::lround(pageWidthPixels() * zoom)) + 2 * deadSpace_, ClientWidth());
}

TppScrollBar& TppViewer::VertScrollBar()
{
    // The ranges are recomputed on every access because the client size or the zoom may have
    // changed since the last layout.
    layout();
    return vert_;
}

TppScrollBar& TppViewer::HorzScrollBar()
{
    layout();
    return horz_;
}

void TppViewer::setStatus(const std::string& status)
{
    // OnStatusChange fires only when the text really changes.
    if (status == status_) {
        return;
    }
    status_ = status;
    if (OnStatusChange) {
        OnStatusChange(this);
    }
}

void TppViewer::GotoPage(int pageNo)
{
    const int count = PageCount();
    if (count == 0) {
        return;
    }
    // Out-of-range numbers are clamped to the first or last page; landing on the shown page does
    // nothing and fires no event.
    const int target = std::clamp(pageNo, 1, count);
    if (target == pageNo_) {
        return;
    }
    pageNo_ = target;
    // A new page starts scrolled to its top.
    vert_.SetPosition(0);
    layout();
    setStatus("Página " + IntToStr(pageNo_) + " de " + IntToStr(count));
    if (OnPageChange) {
        OnPageChange(this);
    }
}

void TppViewer::ReceivePages(TppReport& report)
{
    if (&report != report_) {
        return;
    }
    // Resetting to 0 makes GotoPage(1) count as a change, so status and OnPageChange fire even if
    // page 1 was shown before.
    pageNo_ = 0;
    if (PageCount() == 0) {
        layout();
        setStatus("Nenhuma página");
        return;
    }
    GotoPage(1);
}

void TppViewer::Print()
{
    if (report_ == nullptr) {
        return;
    }
    TppReport& report = *report_;
    const std::string device = report.DeviceType();
    // The report prints through the printer device here, and its old device type is restored on
    // every way out, also when Print throws.
    const TScopeExit restoreDevice([&report, device] { report.SetDeviceType(device); });
    bool ownDialog = false;
    const TScopeExit restoreDialog([&ownDialog] {
        if (ownDialog) {
            SetPrintDialog(nullptr);
        }
    });
    // A page-range dialog is installed only when none is set, and is removed again on exit; its
    // last page is at least 1 even with no pages.
    if (!PrintDialog()) {
        const int pages = std::max(1, PageCount());
        SetPrintDialog([pages](TppReport&) {
            TPrintDialog dialog(nullptr);
            dialog.SetOptions({poPageNums});
            dialog.SetMinPage(1);
            dialog.SetMaxPage(pages);
            dialog.SetFromPage(1);
            dialog.SetToPage(pages);
            return dialog.Execute();
        });
        ownDialog = true;
    }
    report.SetDeviceType(dtPrinter);
    setStatus("Imprimindo ...");
    report.Print();
    setStatus("Página " + IntToStr(pageNo_) + " de " + IntToStr(PageCount()));
}

void TppViewer::Paint(TCanvas& canvas)
{
    canvas.FillRect(ClientRect());
    const TppPage* page = CurrentPage();
    if (page == nullptr) {
        return;
    }
    // Headless: the page's lines stand for its drawing, from the top of the visible part.
    const double zoom = CalculatedZoom() / 100.0;
    for (const TppPageText& t : page->Texts()) {
        // Each text lands at its zoomed position, moved by the dead space and the scroll offsets;
        // only its top is tested against the client height, not its horizontal position.
        const int x = deadSpace_ + static_cast<int>(t.X * kPixelsPerMillimetre * zoom) - horz_.Position();
        const int y = deadSpace_ + static_cast<int>(t.Y * kPixelsPerMillimetre * zoom) - vert_.Position();
        if (y >= 0 && y < ClientHeight()) {
            canvas.TextOut(x, y, t.Text);
        }
    }
}
