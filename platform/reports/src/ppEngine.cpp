// Page flow: header at the top margin, the title under it on the first page, then detail rows and
// the summary, each moved whole to a new page when it does not fit above the footer; the footer
// at the bottom margin of every page. Page counts are filled in once the last page is known.
#include "ppEngine.h"

#include <algorithm>
#include <map>

#include "db/DataSet.h"
#include "reports/ppDBPipe.h"
#include "rtl/SysUtils.h"
#include "textprint/PrintedPage.h"

namespace {

// Tolerance for comparisons in millimetres, so a band that fits exactly is not pushed to the next
// page by rounding.
constexpr double kSlack = 1e-6;

void Fire(const TNotifyEvent& event, TObject* sender)
{
    if (event) {
        event(sender);
    }
}

// The break values of the groups on the current row.
std::vector<Variant> BreakValues(TppReport& report, TDataSet* ds)
{
    // A group with no break name, or a walk with no dataset, gives a null Variant; null never
    // differs from null, so such a group never breaks.
    std::vector<Variant> values;
    for (int i = 0; i < report.GroupCount(); ++i) {
        const std::string& field = report.Groups(i)->BreakName();
        values.push_back(ds != nullptr && !field.empty() ? ds->FieldByName(field)->Value() : Variant());
    }
    return values;
}

// The outermost group whose value differs, or the group count when none does.
size_t FirstBreak(const std::vector<Variant>& before, const std::vector<Variant>& now)
{
    for (size_t i = 0; i < before.size(); ++i) {
        // Two nulls count as equal, while a null and a value differ.
        if (before[i].IsNull() != now[i].IsNull() || (!now[i].IsNull() && before[i] != now[i])) {
            return i;
        }
    }
    return before.size();
}

}  // namespace

TRowWalk::TRowWalk(TppDBPipeline* pipeline)
{
    // Without a dataset, ds_ stays null and Eof reports true at once. A closed dataset is opened
    // only when the pipeline's OpenDataSource returns true.
    TDataSet* ds = pipeline != nullptr ? pipeline->DataSet() : nullptr;
    if (ds == nullptr) {
        return;
    }
    if (!ds->Active()) {
        if (!pipeline->OpenDataSource()) {
            return;
        }
        ds->Open();
    }
    ds_ = ds;
    ds_->DisableControls();
    // Only a non-empty dataset saves its position to return to.
    if (!ds_->IsEmpty()) {
        bookmark_ = ds_->GetBookmark();
    }
    ds_->First();
}

TRowWalk::~TRowWalk()
{
    if (ds_ == nullptr) {
        return;
    }
    // The saved row is restored only while the dataset is still active and the bookmark still
    // valid; controls are re-enabled in every case.
    if (ds_->Active() && ds_->BookmarkValid(bookmark_)) {
        ds_->GotoBookmark(bookmark_);
    }
    ds_->EnableControls();
}

TppEngine::TppEngine(TppReport& report) : report_(report), setup_(report.PrinterSetup()) {}

TppEngine::~TppEngine() = default;

std::vector<TppPage> TppEngine::Run()
{
    // One moment serves the whole run, so every date and time variable on every page prints the
    // same value.
    moment_ = Now();
    TppDBPipeline* pipeline = report_.DataPipeline();
    TRowWalk rows(pipeline);
    startPage();
    printBody(report_.TitleBand());
    if (pipeline == nullptr) {
        printBody(report_.DetailBand());  // a report without data prints its detail once
    }
    const int groups = report_.GroupCount();
    std::vector<Variant> previous;
    for (bool first = true; !rows.Eof(); first = false) {
        const std::vector<Variant> values = BreakValues(report_, rows.DataSet());
        // On the first row every group header prints; after that, headers print from the outermost
        // changed group inward. With groups Country and City, a row that changes only City
        // restarts at index 1.
        for (size_t g = first ? 0 : FirstBreak(previous, values); g < static_cast<size_t>(groups); ++g) {
            startGroup(*report_.Groups(static_cast<int>(g)));
        }
        printBody(report_.DetailBand());
        previous = values;
        // Without groups there is no footer to decide, so the walk simply steps on.
        if (groups == 0) {
            rows.Next();
            continue;
        }
        // A footer prints on the last row of its group: the next row is looked at, then come back.
        const TBookmark here = rows.DataSet()->GetBookmark();
        rows.Next();
        // At the end of the data every group closes (index 0). Otherwise closing is the first
        // group that the next row breaks, or the group count when none does.
        const size_t closing = rows.Eof() ? 0 : FirstBreak(previous, BreakValues(report_, rows.DataSet()));
        if (closing < static_cast<size_t>(groups)) {
            rows.DataSet()->GotoBookmark(here);
            // Footers print innermost first, down to closing, with the cursor back on the group's
            // last row so footer fields read its values. With 3 groups and closing 1, the footers
            // of groups 2 and then 1 print. The walk then steps forward again.
            for (size_t g = static_cast<size_t>(groups); g-- > closing;) {
                endGroup(*report_.Groups(static_cast<int>(g)));
            }
            rows.Next();
        }
    }
    printBody(report_.SummaryBand());
    finishPage();

    // The page count is known only now. Each page-count text recorded by put is rendered again at
    // its stored page and index, then realigned with the margin.
    const int count = static_cast<int>(pages_.size());
    for (const TFixUp& f : fixUps_) {
        TppPageText& text = pages_[f.Page].Texts()[f.Text];
        text.Text = f.Atom.Variable->TextFor(moment_, pages_[f.Page].PageNo(), count);
        align(text, f.Atom, setup_.MarginLeft());
    }
    return std::move(pages_);
}

TppAtom TppEngine::textAtom(const TppCustomText& item, const std::string& text, double top)
{
    TppAtom atom;
    // A control character of the data reaches no page, nor the PDF or PNG drawn from it.
    atom.Text.Text = BlankPrinterControls(text);
    atom.Text.Font = item.Font();
    atom.Text.Name = item.Name();
    atom.Text.Y = top;
    atom.Text.Height = metrics_.LineHeight(item.Font());
    atom.Alignment = item.Alignment();
    atom.BoxLeft = item.Left();
    atom.BoxWidth = item.Width();
    // Aligned with left 0 here; put adds the margin to X, and a variable is aligned again there
    // once its text is known.
    align(atom.Text, atom, 0);
    return atom;
}

void TppEngine::AddText(TppBandContent& content, const TppCustomText& item, const std::string& text, double top)
{
    if (!text.empty()) {
        content.Atoms.push_back(textAtom(item, text, top));
    }
}

void TppEngine::AddVariable(TppBandContent& content, const TppSystemVariable& item)
{
    // Unlike AddText, the atom is added with no text yet, because put fills it from the variable
    // when placing.
    content.Atoms.push_back(textAtom(item, "", item.Top()));
    content.Atoms.back().Variable = &item;
}

void TppEngine::AddShape(TppBandContent& content, TppPageShape shape, bool fillsHeight)
{
    TppAtom atom;
    atom.IsText = false;
    atom.Shape = std::move(shape);
    atom.FillsHeight = fillsHeight;
    content.Atoms.push_back(std::move(atom));
}

void TppEngine::AddImage(TppBandContent& content, TppPageImage image)
{
    TppAtom atom;
    atom.IsText = false;
    atom.IsImage = true;
    atom.Image = std::move(image);
    content.Atoms.push_back(std::move(atom));
}

void TppEngine::align(TppPageText& text, const TppAtom& atom, double left)
{
    text.Width = metrics_.Width(text.Font, text.Text);
    double x = atom.BoxLeft;
    // For a box at 20 that is 50 wide and a text 10 wide, right alignment gives X 60, centre 40
    // and left 20. A text wider than its box starts left of the box when right-aligned or centred.
    if (atom.Alignment == TppTextAlignment::taRightJustify) {
        x = atom.BoxLeft + atom.BoxWidth - text.Width;
    } else if (atom.Alignment == TppTextAlignment::taCenter) {
        x = atom.BoxLeft + (atom.BoxWidth - text.Width) / 2;
    }
    text.X = x + left;
}

TppBandContent TppEngine::layout(TppBand& band)
{
    TppBandContent content;
    content.Height = band.Height();
    // How far each component printed so far went down: its own stretching and its shift.
    std::map<const TppComponent*, double> moved;
    for (int i = 0; i < band.ObjectCount(); ++i) {
        TppComponent* c = band.Objects(i);
        if (!c->Visible()) {
            continue;
        }
        TppBandContent own;
        own.Height = content.Height;
        c->Emit(*this, own);
        // A null target, a target laid out later or an invisible one has no entry in moved, so the
        // shift is 0.
        const auto relative = moved.find(c->ShiftRelativeTo());
        const double shift = relative != moved.end() ? relative->second : 0;
        for (TppAtom& a : own.Atoms) {
            (a.IsText ? a.Text.Y : a.IsImage ? a.Image.Y : a.Shape.Y) += shift;
            content.Atoms.push_back(std::move(a));
        }
        // A component's movement is its own growth, never negative, plus its shift, so chains add
        // up. If memo A grows 6 and B follows A, B moves 6; a C that follows B moves 6 plus B's
        // growth.
        moved[c] = std::max(0.0, own.Grow) + shift;
        // The band's Grow is the furthest any component reaches past the designed height, so a
        // shifted label raises it by its shift even though it does not grow itself.
        content.Grow = std::max(content.Grow, own.Grow + shift);
    }
    // A footer keeps its designed height, because startPage reserved its place at the bottom of
    // the page from that height.
    if (band.Kind() != TppBandKind::bkFooter) {
        content.Height += std::max(0.0, content.Grow);
    }
    for (TppAtom& a : content.Atoms) {
        // Shapes that fill the height are sized after growth, from their own top down to the
        // printed height.
        if (!a.IsText && !a.IsImage && a.FillsHeight) {
            a.Shape.Height = std::max(0.0, content.Height - a.Shape.Y);
        }
    }
    return content;
}

void TppEngine::printBody(TppBand* band)
{
    if (band == nullptr || !band->Visible()) {
        return;
    }
    // The report's page number is the current page when BeforePrint fires; if the band later moves
    // on, startPage updates it.
    report_.absolutePageNo_ = static_cast<int>(pages_.size());
    Fire(band->BeforePrint, band);
    // BeforePrint may hide the band; it then prints nothing and AfterPrint does not fire.
    if (!band->Visible()) {
        return;
    }
    // Inside a kept group, bands are laid out now but placed by flushKept, which is also where
    // their AfterPrint fires.
    if (keeping_ != nullptr) {
        kept_.push_back({band, layout(*band)});
        return;
    }
    placeBody(layout(*band));
    Fire(band->AfterPrint, band);
}

void TppEngine::startGroup(TppGroup& group)
{
    // A new-page group starts a page only when body bands already stand on this page, and never
    // inside a group being kept together.
    if (group.NewPage() && y_ > bodyTop_ + kSlack && keeping_ == nullptr) {
        finishPage();
        startPage();
    }
    // Only the outermost kept-together group is tracked; the bands of inner groups join its kept
    // list.
    if (group.KeepTogether() && keeping_ == nullptr) {
        keeping_ = &group;
    }
    printBody(group.HeaderBand());
}

void TppEngine::endGroup(TppGroup& group)
{
    printBody(group.FooterBand());
    if (keeping_ == &group) {
        flushKept();
    }
}

void TppEngine::flushKept()
{
    keeping_ = nullptr;
    std::vector<TKept> kept = std::move(kept_);
    kept_.clear();
    double height = 0;
    for (const TKept& k : kept) {
        height += k.Content.Height;
    }
    // The whole kept block moves to a fresh page when it does not fit, unless the page body is
    // still empty. placeBody then still moves or splits any single band that does not fit on its
    // own.
    if (height > footerTop_ - y_ + kSlack && y_ > bodyTop_ + kSlack) {
        finishPage();
        startPage();
    }
    for (TKept& k : kept) {
        placeBody(std::move(k.Content));
        Fire(k.Band->AfterPrint, k.Band);
    }
}

// Bands are stacked from 0 with no page breaks. The child's detail prints once per row of its
// pipeline, and not at all when there are no rows or no pipeline.
TppBandContent TppEngine::LayoutChild(TppReport& child)
{
    TppBandContent stacked;
    const auto add = [&](TppBand* band) {
        if (band == nullptr || !band->Visible()) {
            return;
        }
        Fire(band->BeforePrint, band);
        if (!band->Visible()) {
            return;
        }
        TppBandContent content = layout(*band);
        for (TppAtom& a : content.Atoms) {
            (a.IsText ? a.Text.Y : a.IsImage ? a.Image.Y : a.Shape.Y) += stacked.Height;
            stacked.Atoms.push_back(std::move(a));
        }
        stacked.Height += content.Height;
        Fire(band->AfterPrint, band);
    };
    if (child.BeforePrint) {
        child.BeforePrint(&child);
    }
    add(child.TitleBand());
    {
        // The walk ends before the summary, so the cursor is restored and controls are re-enabled
        // while the summary is laid out.
        TRowWalk rows(child.DataPipeline());
        for (; !rows.Eof(); rows.Next()) {
            add(child.DetailBand());
        }
    }
    add(child.SummaryBand());
    return stacked;
}

void TppEngine::placeBody(TppBandContent content)
{
    for (;;) {
        // A band that fits above footerTop_ is put at y_. Otherwise, if the page body already
        // holds something, the band moves whole to a new page and is tried again.
        const double avail = footerTop_ - y_;
        if (content.Height <= avail + kSlack) {
            put(content, y_);
            y_ += content.Height;
            return;
        }
        if (y_ > bodyTop_ + kSlack) {
            finishPage();
            startPage();
            continue;
        }
        // An empty body with no room could never take anything and the loop would not end, so the
        // run throws instead.
        if (avail <= kSlack) {
            throw Exception(report_.Name() + ": the header and the footer leave no room on the page");
        }
        // Taller than a whole page: what fits stays here, the rest goes on from the next page's top.
        double cut = avail;
        for (const TppAtom& a : content.Atoms) {
            // The cut is the top of the highest text line that would cross the page bottom, so no
            // line is cut in half; lines starting at 0 are ignored so the cut never falls at 0.
            // With avail 100 and a line from 96 to 101, the cut is 96 and that line starts the
            // rest at 0.
            if (a.IsText && a.Bottom() > avail + kSlack && a.Top() > kSlack) {
                cut = std::min(cut, a.Top());
            }
        }
        TppBandContent here;
        TppBandContent rest;
        here.Height = cut;
        rest.Height = content.Height - cut;
        // Texts and images go whole to the side their top is on. Shapes are split: the part above
        // the cut stays, and the part below starts at the next page's body top.
        for (const TppAtom& a : content.Atoms) {
            if (a.IsText || a.IsImage) {
                if (a.Top() < cut - kSlack) {
                    here.Atoms.push_back(a);
                } else {
                    TppAtom moved = a;
                    (a.IsImage ? moved.Image.Y : moved.Text.Y) -= cut;
                    rest.Atoms.push_back(moved);
                }
                continue;
            }
            if (a.Top() < cut - kSlack) {
                TppAtom part = a;
                part.Shape.Height = std::min(a.Bottom(), cut) - a.Top();
                here.Atoms.push_back(part);
            }
            if (a.Bottom() > cut + kSlack) {
                TppAtom part = a;
                part.Shape.Y = std::max(0.0, a.Top() - cut);
                part.Shape.Height = a.Bottom() - std::max(a.Top(), cut);
                rest.Atoms.push_back(part);
            }
        }
        put(here, y_);
        finishPage();
        startPage();
        content = std::move(rest);
    }
}

void TppEngine::put(const TppBandContent& content, double top)
{
    // Atoms are relative to their band; put adds the left margin to X and the band's top on the
    // page to Y.
    TppPage& page = pages_.back();
    for (const TppAtom& a : content.Atoms) {
        if (a.IsImage) {
            TppPageImage image = a.Image;
            image.X += setup_.MarginLeft();
            image.Y += top;
            page.Images().push_back(std::move(image));
            continue;
        }
        if (!a.IsText) {
            TppPageShape shape = a.Shape;
            shape.X += setup_.MarginLeft();
            shape.Y += top;
            page.Shapes().push_back(std::move(shape));
            continue;
        }
        TppPageText text = a.Text;
        text.X += setup_.MarginLeft();
        text.Y += top;
        if (a.Variable != nullptr) {
            // A variable renders now with page count 0; for a page-count variable, the page and
            // text index are recorded so Run can replace the text once all pages exist.
            text.Text = a.Variable->TextFor(moment_, page.PageNo(), 0);
            align(text, a, setup_.MarginLeft());
            if (a.Variable->VarType() == TppVarType::vtPageCount) {
                fixUps_.push_back({pages_.size() - 1, page.Texts().size(), a});
            }
        }
        page.Texts().push_back(std::move(text));
    }
}

void TppEngine::startPage()
{
    // Page numbers start at 1. The footer's designed height is reserved above the bottom margin,
    // and the header is put at the top margin without any fit check.
    const int pageNo = static_cast<int>(pages_.size()) + 1;
    pages_.emplace_back(pageNo, setup_.PaperWidth(), setup_.PaperHeight());
    report_.absolutePageNo_ = pageNo;
    y_ = setup_.MarginTop();
    TppBand* footer = report_.FooterBand();
    footerTop_ = setup_.PaperHeight() - setup_.MarginBottom() -
                 (footer != nullptr && footer->Visible() ? footer->Height() : 0.0);
    TppBand* header = report_.HeaderBand();
    if (header != nullptr && header->Visible()) {
        Fire(header->BeforePrint, header);
        if (header->Visible()) {
            const TppBandContent content = layout(*header);
            put(content, y_);
            y_ += content.Height;
            Fire(header->AfterPrint, header);
        }
    }
    // bodyTop_ tells an empty page body (y_ still here) from one that already holds bands.
    bodyTop_ = y_;
}

void TppEngine::finishPage()
{
    // The footer is put at footerTop_, the place startPage reserved; without a visible footer the
    // page simply ends.
    TppBand* footer = report_.FooterBand();
    if (footer == nullptr || !footer->Visible()) {
        return;
    }
    report_.absolutePageNo_ = static_cast<int>(pages_.size());
    Fire(footer->BeforePrint, footer);
    if (footer->Visible()) {
        put(layout(*footer), footerTop_);
        Fire(footer->AfterPrint, footer);
    }
}
