// Preparing a QuickReport-like report builds a banded report of the same page for the duration of
// the layout: the page header and the column header become its header (stacked), the detail its
// detail and the page footer its footer; pixels become millimetres. The engine of the banded
// reports then pages it, so both families print alike.
#include "reports/QuickRpt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "db/DataSet.h"
#include "reports/ppBands.h"
#include "reports/ppDBCtrls.h"
#include "reports/ppPrinter.h"
#include "reports/ppReport.h"
#include "rtl/SysUtils.h"

namespace {

constexpr double kMillimetresPerPixel = 25.4 / 96.0;

double Mm(double pixels)
{
    return pixels * kMillimetresPerPixel;
}

// A function-local static, so SetQRPreview and QRPreview share one hook, created on first use.
TQRPreviewHook& PreviewHook()
{
    static TQRPreviewHook hook;
    return hook;
}

// System colours (high byte set) have no fixed value on paper: the window colours print white
// and black, the rest light grey.
TppColor PaperColor(TColor c)
{
    // A plain colour passes unchanged: 0x0000FF, red in the 0x00BBGGRR order, has a zero high
    // byte.
    if ((static_cast<std::uint32_t>(c) & 0xFF000000u) == 0) {
        return c;
    }
    if (c == clWindow || c == clInfoBk) {
        return 0xFFFFFF;
    }
    if (c == clWindowText || c == clBtnText || c == clMenuText || c == clInfoText) {
        return 0;
    }
    return 0xC0C0C0;
}

// One preparation: the banded report that stands for the report, with a component per item.
class TLayout {
public:
    // pp_ lives only as long as this object; Run hands back a copy of its pages so they outlive
    // it.
    explicit TLayout(TQuickRep& report) : report_(report), pp_(nullptr) {}

    // Only enabled bands take part, through BandOfType. The page header and column header share
    // one header band, stacked by headerHeight: a 40-pixel page header and a 20-pixel column
    // header give a 15.875 mm header, with the column header's items starting 10.583 mm down.
    // Printing runs inside this call, so the BeforePrint lambdas never outlive the layout they
    // capture.
    std::vector<TppPage> Run()
    {
        setUpPage();
        TppBand* header = nullptr;
        double headerHeight = 0;
        // The loop order puts the page header above the column header.
        for (TQRBandType type : {rbPageHeader, rbColumnHeader}) {
            TQRBand* band = report_.BandOfType(type);
            if (band == nullptr) {
                continue;
            }
            // The header band is made only when one of the two bands exists.
            if (header == nullptr) {
                header = new TppHeaderBand(&pp_);
            }
            place(*band, *header, headerHeight);
            headerHeight += Mm(band->Height());
        }
        if (header != nullptr) {
            header->SetHeight(headerHeight);
            header->BeforePrint = [this](TObject*) {
                askBand(rbPageHeader);
                askBand(rbColumnHeader);
            };
        }
        if (TQRBand* band = report_.BandOfType(rbDetail)) {
            auto* detail = new TppDetailBand(&pp_);
            detail->SetHeight(Mm(band->Height()));
            place(*band, *detail, 0);
            detail->BeforePrint = [this](TObject*) { askBand(rbDetail); };
        }
        if (TQRBand* band = report_.BandOfType(rbPageFooter)) {
            auto* footer = new TppFooterBand(&pp_);
            footer->SetHeight(Mm(band->Height()));
            place(*band, *footer, 0);
            footer->BeforePrint = [this](TObject*) { askBand(rbPageFooter); };
        }
        // DB texts were placed above, so pipelineOf may return the pipeline they already use, and
        // the report then walks the same pipeline its fields read.
        if (TDataSet* ds = report_.DataSet()) {
            pp_.SetDataPipeline(pipelineOf(ds));
        }
        pp_.PrintToDevices();
        return pp_.Pages();
    }

private:
    // The right margin is derived, not copied, so that the width between the margins is exactly
    // the whole-pixel band width. For A4 portrait with 10 mm side margins: the band is 718 pixels
    // (189.971 mm), the left margin rounds to 38 pixels (10.054 mm), and the right margin becomes
    // 210 − 10.054 − 189.971 = 9.975 mm. Top and bottom margins pass through in millimetres.
    void setUpPage()
    {
        TppPrinterSetup& setup = pp_.PrinterSetup();
        const TQRPage& page = report_.Page();
        setup.SetPaperName(page.PaperSize());
        setup.SetOrientation(page.Orientation());
        const double left = Mm(report_.LeftMarginPixels());
        setup.SetMarginLeft(left);
        setup.SetMarginRight(setup.PaperWidth() - left - Mm(report_.BandWidth()));
        setup.SetMarginTop(page.TopMargin());
        setup.SetMarginBottom(page.BottomMargin());
        setup.SetDocumentName(report_.ReportTitle().empty() ? report_.Name() : report_.ReportTitle());
    }

    // One pipeline per dataset, kept in pipelines_, so every field on a dataset and the report
    // itself share one pipeline.
    TppDBPipeline* pipelineOf(TDataSet* ds)
    {
        auto found = pipelines_.find(ds);
        if (found != pipelines_.end()) {
            return found->second;
        }
        auto* pipeline = new TppDBPipeline(&pp_);
        pipeline->SetDataSet(ds);
        pipelines_[ds] = pipeline;
        return pipeline;
    }

    // The band's BeforePrint decides, for this printing, whether its items show.
    void askBand(TQRBandType type)
    {
        // A band that is missing or disabled now is skipped.
        TQRBand* band = report_.BandOfType(type);
        if (band == nullptr) {
            return;
        }
        // The band prints unless its own BeforePrint clears the flag.
        bool print = true;
        if (band->BeforePrint) {
            band->BeforePrint(band, print);
        }
        // operator[] adds an empty list for a band never placed, which then refreshes nothing.
        for (auto& [c, item] : components_[band]) {
            refresh(*c, item, print);
        }
    }

    // What BeforePrint may have changed: captions, pictures, the items that print.
    static void refresh(TppComponent& c, const TQRPrintable* item, bool print)
    {
        // A background shape has no item and follows only the band's flag; an item's component
        // also needs the item enabled.
        c.SetVisible(print && (item == nullptr || item->Enabled()));
        if (item == nullptr) {
            return;
        }
        // The static_casts hold because make tests the same item types in the same order, so a
        // TQRLabel always has a TppLabel and a TQRImage always has a TppImage.
        if (auto* label = dynamic_cast<const TQRLabel*>(item)) {
            static_cast<TppLabel&>(c).SetCaption(label->Caption());
        } else if (auto* image = dynamic_cast<const TQRImage*>(item)) {
            static_cast<TppImage&>(c).SetPicture(image->Picture().Bytes());
        }
    }

    void text(TppCustomText& target, const TQRCustomLabel& item, TQRBand& band)
    {
        target.SetFont(item.Font());
        target.SetAlignment(item.Alignment());
        // A band-aligned item spans the whole band from its left edge, so its alignment works
        // across the band; place then leaves its left and width alone.
        if (item.AlignToBand()) {
            target.SetLeft(0);
            target.SetWidth(Mm(band.Width()));
        }
    }

    void place(TQRBand& band, TppBand& target, double top)
    {
        // top is the band's offset inside the target band, which is nonzero only for the column
        // header stacked under a page header.
        auto& made = components_[&band];
        // A band that prints white on paper needs no background shape.
        if (PaperColor(band.Color()) != 0xFFFFFF) {
            auto* background = new TppShape(&target);
            background->SetBounds(0, top, Mm(band.Width()), Mm(band.Height()));
            background->SetBrushColor(PaperColor(band.Color()));
            background->SetPenWidth(0);
            // A null item marks the background, which refresh treats by the band's flag alone.
            made.emplace_back(background, nullptr);
        }
        for (int i = 0; i < band.ItemCount(); ++i) {
            TQRPrintable* item = band.Items(i);
            TppComponent* c = make(*item, band, target);
            // make returns nullptr for an item type it does not map and for a DB text with no
            // dataset, and such items are dropped.
            if (c == nullptr) {
                continue;
            }
            if (dynamic_cast<TQRCustomLabel*>(item) == nullptr || !static_cast<TQRCustomLabel*>(item)->AlignToBand()) {
                c->SetLeft(Mm(item->Left()));
                c->SetWidth(Mm(item->Width()));
            }
            // The offset stacks items: an item 10 pixels down in a column header under a 40-pixel
            // page header lands at 10.583 + 2.646 = 13.229 mm.
            c->SetTop(top + Mm(item->Top()));
            c->SetHeight(Mm(item->Height()));
            if (auto* shape = dynamic_cast<TQRShape*>(item); shape != nullptr && shape->Shape() == qrsHorLine) {
                // A line runs through the middle of its box, as the designer draws it.
                c->SetTop(top + Mm(item->Top() + item->Height() / 2.0));
            } else if (shape != nullptr && shape->Shape() == qrsVertLine) {
                // A vertical line likewise runs through the middle of its box: left 100 and width
                // 20 pixels put it at 110 pixels, 29.104 mm.
                c->SetLeft(Mm(item->Left() + item->Width() / 2.0));
            }
            c->SetName(item->Name());
            // This visibility holds until the band's BeforePrint runs, when refresh sets it again
            // for that printing.
            c->SetVisible(item->Enabled());
            made.emplace_back(c, item);
        }
    }

    TppComponent* make(TQRPrintable& item, TQRBand& band, TppBand& target)
    {
        if (auto* label = dynamic_cast<TQRLabel*>(&item)) {
            auto* c = new TppLabel(&target);
            c->SetCaption(label->Caption());
            text(*c, *label, band);
            return c;
        }
        if (auto* field = dynamic_cast<TQRDBText*>(&item)) {
            // The field's own dataset comes first, the report's dataset otherwise.
            TDataSet* ds = field->DataSet() != nullptr ? field->DataSet() : report_.DataSet();
            if (ds == nullptr) {
                return nullptr;
            }
            auto* c = new TppDBText(&target);
            c->SetDataPipeline(pipelineOf(ds));
            c->SetDataField(field->DataField());
            text(*c, *field, band);
            return c;
        }
        if (auto* sys = dynamic_cast<TQRSysData*>(&item)) {
            auto* c = new TppSystemVariable(&target);
            // qrsDateTime maps to the moment the print started rather than the current date and
            // time; other values leave the variable type as constructed.
            switch (sys->Data()) {
                case qrsDate:
                    c->SetVarType(TppVarType::vtDate);
                    break;
                case qrsTime:
                    c->SetVarType(TppVarType::vtTime);
                    break;
                case qrsDateTime:
                    c->SetVarType(TppVarType::vtPrintDateTime);
                    break;
                case qrsPageNumber:
                    c->SetVarType(TppVarType::vtPageNo);
                    break;
            }
            text(*c, *sys, band);
            return c;
        }
        if (auto* image = dynamic_cast<TQRImage*>(&item)) {
            auto* c = new TppImage(&target);
            c->SetPicture(image->Picture().Bytes());
            c->SetStretch(image->Stretch());
            return c;
        }
        if (auto* shape = dynamic_cast<TQRShape*>(&item)) {
            if (shape->Shape() == qrsRectangle) {
                auto* c = new TppShape(&target);
                c->SetBrushColor(PaperColor(shape->BrushColor()));
                c->SetPenColor(PaperColor(shape->PenColor()));
                // 0.75 is 72/96, points per inch over pixels per inch, so a 2-pixel pen becomes
                // 1.5.
                c->SetPenWidth(shape->PenWidth() * 0.75);
                return c;
            }
            // Every shape other than a rectangle becomes a line: qrsHorLine along the top of its
            // box, every other at the left edge; place has already moved the box's top or left to
            // the middle for the two line kinds.
            auto* c = new TppLine(&target);
            c->SetPosition(shape->Shape() == qrsHorLine ? TppLinePosition::lpTop : TppLinePosition::lpLeft);
            c->SetPenColor(PaperColor(shape->PenColor()));
            c->SetWeight(shape->PenWidth() * 0.75);
            return c;
        }
        return nullptr;
    }

    TQuickRep& report_;
    TppReport pp_;
    // The dataset-to-pipeline cache used by pipelineOf.
    std::map<TDataSet*, TppDBPipeline*> pipelines_;
    // For each band, the components made from it with their source items, so askBand can refresh
    // them on each printing.
    std::map<TQRBand*, std::vector<std::pair<TppComponent*, const TQRPrintable*>>> components_;
};

}  // namespace

// The previous hook is returned so a caller can put it back.
TQRPreviewHook SetQRPreview(TQRPreviewHook hook)
{
    return std::exchange(PreviewHook(), std::move(hook));
}

const TQRPreviewHook& QRPreview()
{
    return PreviewHook();
}

// ---------------------------------------------------------------------------------------------
// TQRPage

void TQRPage::SetPaperSize(const std::string& name)
{
    // Only A4 is accepted, in any letter case, and it is stored as "A4"; any other name throws and
    // leaves the paper unchanged.
    if (!SameText(name, "A4")) {
        throw EConvertError("Paper \"" + name + "\" is not supported");
    }
    paperSize_ = "A4";
}

double TQRPage::Width() const
{
    // Page sizes are in millimetres; landscape swaps the two sides.
    return orientation_ == TppOrientation::poPortrait ? 210 : 297;
}

double TQRPage::Height() const
{
    return orientation_ == TppOrientation::poPortrait ? 297 : 210;
}

// ---------------------------------------------------------------------------------------------
// TQuickRep

TQuickRep::TQuickRep(TComponent* owner) : TComponent(owner) {}

TQuickRep::~TQuickRep()
{
    // Clearing each band's back-pointer keeps a band that outlives the report from calling
    // removeBand on it.
    for (TQRBand* band : bands_) {
        band->report_ = nullptr;
    }
}

void TQuickRep::SetDataSet(TDataSet* dataSet)
{
    // The free notification lets Notification clear dataSet_ when the dataset is destroyed.
    if (dataSet_ != nullptr) {
        dataSet_->RemoveFreeNotification(this);
    }
    dataSet_ = dataSet;
    if (dataSet_ != nullptr) {
        dataSet_->FreeNotification(this);
    }
}

void TQuickRep::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove) {
        return;
    }
    if (component == dataSet_) {
        dataSet_ = nullptr;
    }
    // When the removed component is not a band, the erase changes nothing.
    bands_.erase(std::remove(bands_.begin(), bands_.end(), component), bands_.end());
}

int TQuickRep::BandWidth() const
{
    // Only whole pixels fit between the margins.
    return static_cast<int>((page_.Width() - page_.LeftMargin() - page_.RightMargin()) / kMillimetresPerPixel);
}

int TQuickRep::LeftMarginPixels() const
{
    // Rounded to the nearest pixel: 10 mm is 37.8 pixels and becomes 38.
    return static_cast<int>(std::lround(page_.LeftMargin() / kMillimetresPerPixel));
}

TQRBand* TQuickRep::BandOfType(TQRBandType type) const
{
    // The first enabled band of the type in the order the bands were added; a disabled band is
    // passed over for a later one of the same type.
    for (TQRBand* band : bands_) {
        if (band->BandType() == type && band->Enabled()) {
            return band;
        }
    }
    return nullptr;
}

void TQuickRep::addBand(TQRBand* band)
{
    bands_.push_back(band);
    band->FreeNotification(this);
}

void TQuickRep::removeBand(TQRBand* band)
{
    bands_.erase(std::remove(bands_.begin(), bands_.end(), band), bands_.end());
}

void TQuickRep::Prepare()
{
    // Clearing first means a cancelled or empty print leaves no pages from the last run.
    pages_.clear();
    bool print = true;
    if (BeforePrint) {
        BeforePrint(this, print);
    }
    if (!print) {
        return;
    }
    // Only an open, empty dataset suppresses the print; an inactive dataset does not count as
    // empty.
    if (!printIfEmpty_ && dataSet_ != nullptr && dataSet_->Active() && dataSet_->IsEmpty()) {
        return;
    }
    TLayout layout(*this);
    pages_ = layout.Run();
}

void TQuickRep::Preview()
{
    Prepare();
    // The hook is copied, so a hook that calls SetQRPreview while it runs does not destroy the
    // function being called.
    if (const TQRPreviewHook hook = QRPreview()) {
        hook(*this);
        return;
    }
    ReportPrinter().Receive(TppPrintJob{reportTitle_.empty() ? Name() : reportTitle_, "Preview", pages_});
}

void TQuickRep::Print()
{
    Prepare();
    ReportPrinter().Receive(TppPrintJob{reportTitle_.empty() ? Name() : reportTitle_, dtPrinter, pages_});
}

// ---------------------------------------------------------------------------------------------
// Bands and items

TQRBand::TQRBand(TComponent* owner, TQRBandType type) : TComponent(owner), type_(type)
{
    // A band owned by a report joins it; any other owner leaves it unattached until SetParent.
    if (auto* report = dynamic_cast<TQuickRep*>(owner)) {
        SetParent(report);
    }
}

TQRBand::~TQRBand()
{
    // Leaving the report first removes the band from its list before the band is gone.
    SetParent(nullptr);
    for (TQRPrintable* item : items_) {
        item->band_ = nullptr;
    }
    items_.clear();
}

void TQRBand::SetParent(TQuickRep* report)
{
    // Re-attaching to the same report would add the band to its list twice.
    if (report == report_) {
        return;
    }
    if (report_ != nullptr) {
        report_->removeBand(this);
        report_->RemoveFreeNotification(this);
    }
    report_ = report;
    if (report_ != nullptr) {
        report_->addBand(this);
        report_->FreeNotification(this);
    }
}

int TQRBand::Width() const
{
    // A band with no report has no width.
    return report_ != nullptr ? report_->BandWidth() : 0;
}

void TQRBand::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove) {
        return;
    }
    if (component == report_) {
        report_ = nullptr;
    }
    // Drops the item from items_ when a destroyed component was one of them.
    items_.erase(std::remove(items_.begin(), items_.end(), component), items_.end());
}

TQRPrintable::TQRPrintable(TComponent* owner) : TComponent(owner)
{
    // An item owned by a band joins that band, as a band owned by a report does.
    if (auto* band = dynamic_cast<TQRBand*>(owner)) {
        SetParent(band);
    }
}

TQRPrintable::~TQRPrintable()
{
    SetParent(nullptr);
}

void TQRPrintable::SetParent(TQRBand* band)
{
    if (band == band_) {
        return;
    }
    // Notifications are registered both ways, so whichever of item and band is destroyed first,
    // the other drops its pointer.
    if (band_ != nullptr) {
        auto& items = band_->items_;
        items.erase(std::remove(items.begin(), items.end(), this), items.end());
        band_->RemoveFreeNotification(this);
        RemoveFreeNotification(band_);
    }
    band_ = band;
    if (band_ != nullptr) {
        band_->items_.push_back(this);
        band_->FreeNotification(this);
        FreeNotification(band_);
    }
}

void TQRPrintable::SetBounds(int left, int top, int width, int height)
{
    // Bounds are in pixels; the layout converts them to millimetres.
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void TQRPrintable::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == band_) {
        band_ = nullptr;
    }
}

TQRCustomLabel::~TQRCustomLabel() = default;
TQRLabel::~TQRLabel() = default;
TQRSysData::~TQRSysData() = default;
TQRImage::~TQRImage() = default;
TQRShape::~TQRShape() = default;

TQRDBText::~TQRDBText()
{
    // Drops the free notification on the dataset so it holds no pointer to a destroyed text.
    SetDataSet(nullptr);
}

void TQRDBText::SetDataSet(TDataSet* dataSet)
{
    if (dataSet_ != nullptr) {
        dataSet_->RemoveFreeNotification(this);
    }
    dataSet_ = dataSet;
    if (dataSet_ != nullptr) {
        dataSet_->FreeNotification(this);
    }
}

void TQRDBText::Notification(TComponent* component, TOperation operation)
{
    TQRCustomLabel::Notification(component, operation);
    if (operation == TOperation::opRemove && component == dataSet_) {
        dataSet_ = nullptr;
    }
}
