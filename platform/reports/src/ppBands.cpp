// A band keeps its components in the order they were placed on it and hears when they or its
// report are freed.
#include "reports/ppBands.h"

#include <algorithm>

#include "reports/ppReport.h"

// When the owner is a report, the band registers with it at once; any other owner leaves the band
// unattached until SetReport is called.
TppBand::TppBand(TComponent* owner, TppBandKind kind) : TComponent(owner), kind_(kind)
{
    if (auto* report = dynamic_cast<TppReport*>(owner)) {
        SetReport(report);
    }
}

TppBand::~TppBand()
{
    // The band leaves its report first; then each component still on it loses its back pointer, so
    // a component freed later finds band_ null and does not call removeObject on this band.
    SetReport(nullptr);
    for (TppComponent* c : objects_) {
        c->band_ = nullptr;
    }
}

void TppBand::SetReport(TppReport* report)
{
    // Setting the same report again returns early, so attachBand never sees the band twice in a
    // row.
    if (report == report_) {
        return;
    }
    if (report_ != nullptr) {
        report_->detachBand(this);
    }
    report_ = report;
    if (report_ != nullptr) {
        report_->attachBand(this);
        // Freeing is watched both ways: whichever of band and report goes first, the other clears
        // its pointer in Notification.
        report_->FreeNotification(this);
        FreeNotification(report_);
    }
}

void TppBand::addObject(TppComponent* c)
{
    objects_.push_back(c);
}

void TppBand::removeObject(TppComponent* c)
{
    // Erase-remove drops every occurrence of the component; removing one that is not on the band
    // changes nothing.
    objects_.erase(std::remove(objects_.begin(), objects_.end(), c), objects_.end());
}

void TppBand::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove) {
        return;
    }
    // The report is going away, so only the pointer is cleared, without detachBand.
    if (component == report_) {
        report_ = nullptr;
    }
    // A freed component leaves the object list too; the rest keep their placement order.
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [component](const TppComponent* c) { return c == component; }),
        objects_.end());
}

TppTitleBand::~TppTitleBand() = default;
TppHeaderBand::~TppHeaderBand() = default;
TppDetailBand::~TppDetailBand() = default;
TppFooterBand::~TppFooterBand() = default;
TppSummaryBand::~TppSummaryBand() = default;
TppGroupHeaderBand::~TppGroupHeaderBand() = default;
TppGroupFooterBand::~TppGroupFooterBand() = default;

// Both bands are owned by the group, which is not a report, so neither band attaches to a report
// in its own constructor.
TppGroup::TppGroup(TComponent* owner)
    : TComponent(owner), header_(new TppGroupHeaderBand(this)), footer_(new TppGroupFooterBand(this))
{
    if (auto* report = dynamic_cast<TppReport*>(owner)) {
        SetReport(report);
    }
}

TppGroup::~TppGroup()
{
    SetReport(nullptr);
}

void TppGroup::SetReport(TppReport* report)
{
    if (report == report_) {
        return;
    }
    if (report_ != nullptr) {
        report_->detachGroup(this);
    }
    report_ = report;
    if (report_ != nullptr) {
        // The group is appended to the report's groups_, whose index order the engine walks from
        // index 0 as the outermost group.
        report_->groups_.push_back(this);
        report_->FreeNotification(this);
        FreeNotification(report_);
    }
}

void TppGroup::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == report_) {
        report_ = nullptr;
    }
}
