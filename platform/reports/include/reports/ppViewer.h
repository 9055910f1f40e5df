// TppViewer: the control that shows a report's pages on screen, one page at a time, zoomed, with
// two scroll bars. It is the report's screen device: the report's PrintToDevices generates the
// pages and hands them to it. Sizes are screen pixels at 96 per inch.
#pragma once

#include <string>

#include "reports/ppDevices.h"
#include "reports/ppReport.h"
#include "vcl/Controls.h"

enum class TppZoomSetting { zsWholePage, zsPageWidth, zsPercentage };

// A scroll bar of the viewer: Position runs from 0 to Range minus the visible size (never below 0).
class REPORTS_API TppScrollBar {
public:
    [[nodiscard]] int Position() const { return position_; }
    void SetPosition(int position);  // clamped
    [[nodiscard]] int Range() const { return range_; }
    [[nodiscard]] int Increment() const { return increment_; }
    void SetIncrement(int increment) { increment_ = increment > 0 ? increment : 1; }
    [[nodiscard]] int VisibleSize() const { return visibleSize_; }
    [[nodiscard]] int MaxPosition() const { return range_ > visibleSize_ ? range_ - visibleSize_ : 0; }

private:
    friend class TppViewer;
    void resize(int range, int visibleSize);

    int position_ = 0;
    int range_ = 0;
    int increment_ = 8;
    int visibleSize_ = 0;
};

class REPORTS_API TppViewer : public TCustomControl, public TppDevice {
public:
    explicit TppViewer(TComponent* owner);
    ~TppViewer() override;

    [[nodiscard]] TppReport* Report() const { return report_; }
    // The viewer becomes the report's screen device; the pages shown are those generated next.
    void SetReport(TppReport* report);

    [[nodiscard]] TppZoomSetting ZoomSetting() const { return zoomSetting_; }
    void SetZoomSetting(TppZoomSetting setting);
    // The percentage of the percentage setting; setting it chooses that setting.
    [[nodiscard]] int ZoomPercentage() const { return zoomPercentage_; }
    void SetZoomPercentage(int percentage);
    // The zoom in force: the percentage, or what fits the page's width or the whole page.
    [[nodiscard]] int CalculatedZoom() const;
    [[nodiscard]] int DeadSpace() const { return deadSpace_; }
    void SetDeadSpace(int pixels);
    [[nodiscard]] TColor PageColor() const { return pageColor_; }
    void SetPageColor(TColor c) { pageColor_ = c; }

    // Pages are numbered from 1; 0 while nothing has been generated. A page out of range is
    // taken as the first or the last.
    [[nodiscard]] int AbsolutePageNo() const { return pageNo_; }
    [[nodiscard]] int PageCount() const;
    void FirstPage() { GotoPage(1); }
    void PriorPage() { GotoPage(pageNo_ - 1); }
    void NextPage() { GotoPage(pageNo_ + 1); }
    void LastPage() { GotoPage(PageCount()); }
    void GotoPage(int pageNo);
    // The page being shown, nullptr while there is none.
    [[nodiscard]] const TppPage* CurrentPage() const;

    // Prints the report on the printer device. With the report's print dialog on and no dialog hook
    // set, the form layer's print dialog asks first (page range 1 to the page count).
    void Print();

    [[nodiscard]] const std::string& Status() const { return status_; }
    // Sized from the page at the zoom in force and the viewer's size as they are now.
    TppScrollBar& VertScrollBar();
    TppScrollBar& HorzScrollBar();

    void ReceivePages(TppReport& report) override;

    TNotifyEvent OnPageChange;
    TNotifyEvent OnStatusChange;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void Paint(TCanvas& canvas) override;

private:
    // Page size in pixels at 100 per cent: the page shown, else the report's paper.
    [[nodiscard]] double pageWidthPixels() const;
    [[nodiscard]] double pageHeightPixels() const;
    void layout();
    void setStatus(const std::string& status);

    TppReport* report_ = nullptr;
    TppZoomSetting zoomSetting_ = TppZoomSetting::zsPageWidth;
    int zoomPercentage_ = 100;
    int deadSpace_ = 30;
    TColor pageColor_ = clWindow;
    int pageNo_ = 0;
    std::string status_;
    TppScrollBar vert_;
    TppScrollBar horz_;
};
