// A sub-report: a report of its own printed where the component sits in its parent's band, on its
// own pipeline. Each printing of the band walks the child's pipeline from its first row (so a
// dataset reopened in between prints its new rows): the child's title band once, its detail band
// per row and its summary band, stacked from the component's top; the parent band grows by what
// they need beyond the component's height. The child's header, footer and groups do not print.
#pragma once

#include "reports/ppReport.h"

class REPORTS_API TppChildReport : public TppReport {
public:
    using TppReport::TppReport;
    ~TppChildReport() override;
};

class REPORTS_API TppSubReport : public TppComponent {
public:
    explicit TppSubReport(TComponent* owner);
    ~TppSubReport() override;

    [[nodiscard]] TppChildReport* Report() const { return report_; }

protected:
    void Emit(TppEngine& engine, TppBandContent& content) const override;

private:
    TppChildReport* report_;
};
