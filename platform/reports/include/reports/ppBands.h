// Bands of a report. A band created with a report as its owner joins it; SetReport moves it. A
// report has at most one band of each kind: title (first page, below the header), header and
// footer (every page), detail (once per row of the report's pipeline) and summary (after the last
// row). BeforePrint runs before each printing of the band, so it can change its components.
#pragma once

#include <vector>

#include "reports/ppCtrls.h"

class TppReport;

enum class TppBandKind { bkTitle, bkHeader, bkDetail, bkFooter, bkSummary };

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
