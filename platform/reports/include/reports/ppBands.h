// Bands of a report. A band created with a report as its owner joins it; SetReport moves it. A
// report has at most one band of each kind: title (first page, below the header), header and
// footer (every page), detail (once per row of the report's pipeline) and summary (after the last
// row). BeforePrint runs before each printing of the band, so it can change its components.
// A group (TppGroup) breaks the detail rows on a field and has a header and a footer band of its
// own; its bands are not the report's.
#pragma once

#include <string>
#include <vector>

#include "reports/ppCtrls.h"

class TppReport;

enum class TppBandKind { bkTitle, bkHeader, bkDetail, bkFooter, bkSummary, bkGroupHeader, bkGroupFooter };

class REPORTS_API TppBand : public TComponent {
public:
    TppBand(TComponent* owner, TppBandKind kind);
    ~TppBand() override;

    [[nodiscard]] TppBandKind Kind() const { return kind_; }
    [[nodiscard]] TppReport* Report() const { return report_; }
    void SetReport(TppReport* report);

    // The height as designed; a stretching memo can make a printing taller (never a footer).
    [[nodiscard]] double Height() const { return height_; }
    void SetHeight(double v) { height_ = v; }
    [[nodiscard]] bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }

    [[nodiscard]] int ObjectCount() const { return static_cast<int>(objects_.size()); }
    [[nodiscard]] TppComponent* Objects(int i) const { return objects_.at(static_cast<size_t>(i)); }

    TNotifyEvent BeforePrint;
    TNotifyEvent AfterPrint;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TppComponent;
    friend class TppReport;
    void addObject(TppComponent* c);
    void removeObject(TppComponent* c);

    TppBandKind kind_;
    TppReport* report_ = nullptr;
    double height_ = 10;
    bool visible_ = true;
    std::vector<TppComponent*> objects_;  // printing order: later ones are drawn over earlier ones
};

class REPORTS_API TppTitleBand : public TppBand {
public:
    explicit TppTitleBand(TComponent* owner) : TppBand(owner, TppBandKind::bkTitle) {}
    ~TppTitleBand() override;
};

class REPORTS_API TppHeaderBand : public TppBand {
public:
    explicit TppHeaderBand(TComponent* owner) : TppBand(owner, TppBandKind::bkHeader) {}
    ~TppHeaderBand() override;
};

class REPORTS_API TppDetailBand : public TppBand {
public:
    explicit TppDetailBand(TComponent* owner) : TppBand(owner, TppBandKind::bkDetail) {}
    ~TppDetailBand() override;
};

class REPORTS_API TppFooterBand : public TppBand {
public:
    explicit TppFooterBand(TComponent* owner) : TppBand(owner, TppBandKind::bkFooter) {}
    ~TppFooterBand() override;
};

class REPORTS_API TppSummaryBand : public TppBand {
public:
    explicit TppSummaryBand(TComponent* owner) : TppBand(owner, TppBandKind::bkSummary) {}
    ~TppSummaryBand() override;
};

class TppGroup;

class REPORTS_API TppGroupHeaderBand : public TppBand {
public:
    explicit TppGroupHeaderBand(TComponent* owner) : TppBand(owner, TppBandKind::bkGroupHeader) {}
    ~TppGroupHeaderBand() override;
};

class REPORTS_API TppGroupFooterBand : public TppBand {
public:
    explicit TppGroupFooterBand(TComponent* owner) : TppBand(owner, TppBandKind::bkGroupFooter) {}
    ~TppGroupFooterBand() override;
};

// A break of the detail rows where the value of BreakName changes: the header band prints before
// the first row of each group, the footer after its last (still on that row). Groups created
// with the report as owner (or SetReport) nest in creation order, the first outermost. NewPage
// starts each group on a page of its own (not when nothing is on the page yet); KeepTogether
// moves a group that does not fit in the rest of the page to the next one. Both may change while
// the report prints (in the bands' events): the value at the start of a group counts.
class REPORTS_API TppGroup : public TComponent {
public:
    explicit TppGroup(TComponent* owner);
    ~TppGroup() override;

    [[nodiscard]] TppReport* Report() const { return report_; }
    void SetReport(TppReport* report);
    [[nodiscard]] const std::string& BreakName() const { return breakName_; }
    void SetBreakName(const std::string& field) { breakName_ = field; }
    [[nodiscard]] bool NewPage() const { return newPage_; }
    void SetNewPage(bool v) { newPage_ = v; }
    [[nodiscard]] bool KeepTogether() const { return keepTogether_; }
    void SetKeepTogether(bool v) { keepTogether_ = v; }
    [[nodiscard]] TppGroupHeaderBand* HeaderBand() const { return header_; }
    [[nodiscard]] TppGroupFooterBand* FooterBand() const { return footer_; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TppReport;
    TppReport* report_ = nullptr;
    std::string breakName_;
    bool newPage_ = false;
    bool keepTogether_ = false;
    TppGroupHeaderBand* header_;
    TppGroupFooterBand* footer_;
};
