// Page control, tool bar, status bar and date-time picker. Switching pages moves the focus off
// the old page first, and gives up when the control there keeps it.
#include "vcl/ComCtrls.h"

#include <algorithm>
#include <cmath>

#include "rtl/SysUtils.h"
#include "vcl/Forms.h"

// A sheet starts hidden; its page control shows only the active sheet.
TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner)
{
    StoreVisible(false);
}

// Taking the sheet out of its control's list keeps that list from holding a destroyed sheet.
TTabSheet::~TTabSheet()
{
    if (pageControl_ != nullptr) {
        pageControl_->removePage(this);
    }
}

// Moving a sheet removes it from its old control, reparents it and appends it as the last page of
// the new one. It becomes the active page there only if that control had none.
void TTabSheet::SetPageControl(TPageControl* pc)
{
    if (pc == pageControl_) {
        return;
    }
    if (pageControl_ != nullptr) {
        pageControl_->removePage(this);
    }
    pageControl_ = pc;
    SetParent(pc);
    if (pc != nullptr) {
        pc->insertPage(this);
    }
}

int TTabSheet::PageIndex() const
{
    if (pageControl_ == nullptr) {
        return -1;
    }
    const auto& pages = pageControl_->pages_;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
}

// Clearing the sheets' back-pointers keeps sheets destroyed later from calling removePage on this
// control.
TPageControl::~TPageControl()
{
    for (TTabSheet* p : pages_) {
        p->pageControl_ = nullptr;
    }
}

// A new page is appended and hidden. The first page added becomes the active page.
void TPageControl::insertPage(TTabSheet* page)
{
    pages_.push_back(page);
    page->SetVisible(false);
    if (activePage_ == nullptr) {
        changeActivePage(page);
    }
}

// Removing the active page leaves no page active; no other page is chosen or shown.
void TPageControl::removePage(TTabSheet* page)
{
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    if (activePage_ == page) {
        activePage_ = nullptr;
    }
}

int TPageControl::ActivePageIndex() const
{
    return activePage_ != nullptr ? activePage_->PageIndex() : -1;
}

// An index out of range, such as -1, leaves no page active.
void TPageControl::SetActivePageIndex(int i)
{
    SetActivePage(i >= 0 && i < PageCount() ? pages_[static_cast<size_t>(i)] : nullptr);
}

// A sheet of another page control is ignored. Unlike SelectPage, this runs neither OnChanging nor
// OnChange.
void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page != nullptr && page->pageControl_ != this) {
        return;
    }
    changeActivePage(page);
}

void TPageControl::changeActivePage(TTabSheet* page)
{
    if (page == activePage_) {
        return;
    }
    TCustomForm* form = GetParentForm(this);
    // The focus leaves the old page first; a control that keeps it keeps the page too.
    if (form != nullptr && activePage_ != nullptr && activePage_->ContainsControl(form->ActiveControl())) {
        // The focus goes to the old sheet itself. If the focused control refuses to let it go, the
        // switch stops with nothing changed.
        form->SetActiveControl(activePage_);
        if (form->ActiveControl() != activePage_) {
            return;
        }
    }
    // The new page is shown before the old one is hidden, so the focus can move straight onto it.
    // A page that cannot take the focus hands it to the page control instead.
    if (page != nullptr) {
        page->SetVisible(true);
        if (form != nullptr && activePage_ != nullptr && form->ActiveControl() == activePage_) {
            if (page->CanFocus()) {
                form->SetActiveControl(page);
            } else if (CanFocus()) {
                form->SetActiveControl(this);
            }
        }
    }
    if (activePage_ != nullptr) {
        activePage_->SetVisible(false);
    }
    activePage_ = page;
    // When the focus landed on the sheet, SelectFirst moves it on to the sheet's first control.
    if (form != nullptr && activePage_ != nullptr && form->ActiveControl() == activePage_) {
        activePage_->SelectFirst();
    }
}

// The user's switch. OnChanging can veto it, and Change fires only when changeActivePage actually
// switched; it gives up when the focus would not leave the old page.
void TPageControl::SelectPage(TTabSheet* page)
{
    if (page == activePage_ || page == nullptr || page->pageControl_ != this) {
        return;
    }
    bool allow = true;
    if (OnChanging) {
        OnChanging(this, allow);
    }
    if (!allow) {
        return;
    }
    changeActivePage(page);
    if (activePage_ == page) {
        Change();
    }
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible)
{
    const int n = PageCount();
    if (n == 0) {
        return;
    }
    int start = ActivePageIndex();
    if (start < 0) {
        start = goForward ? n - 1 : 0;
    }
    for (int step = 1; step <= n; ++step) {
        // Adding n * step keeps the backward index from going negative before the modulo: with n =
        // 3, start 0 and step 1 this gives (0 - 1 + 3) % 3 = 2. A start of -1 was replaced above,
        // so forward begins at page 0 and backward at page n-1. The last step reaches the active
        // page itself, and selecting it does nothing.
        const int i = goForward ? (start + step) % n : (start - step + n * step) % n;
        TTabSheet* p = pages_[static_cast<size_t>(i)];
        if (!checkTabVisible || p->TabVisible()) {
            SelectPage(p);
            return;
        }
    }
}

// Arrow keys without modifiers move to the nearest page with a visible tab. They do not wrap, so
// at either end they do nothing. The key is not cleared.
void TPageControl::DefaultKeyDown(Word& key, TShiftState shift)
{
    if (!shift.Empty() || (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN)) {
        return;
    }
    const int step = key == VK_RIGHT || key == VK_DOWN ? 1 : -1;
    for (int i = ActivePageIndex() + step; i >= 0 && i < PageCount(); i += step) {
        if (pages_[static_cast<size_t>(i)]->TabVisible()) {
            SelectPage(pages_[static_cast<size_t>(i)]);
            return;
        }
    }
}

void TPageControl::Change()
{
    if (OnChange) {
        OnChange(this);
    }
}

// A tool bar sits at the top of its parent and a status bar at its bottom unless told otherwise.
TToolBar::TToolBar(TComponent* owner) : TWinControl(owner)
{
    SetAlign(alTop);
}
TToolBar::~TToolBar() = default;

// Counts only the tool buttons among the children, in the same order that Buttons uses.
int TToolBar::ButtonCount() const
{
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        n += dynamic_cast<TToolButton*>(Controls(i)) != nullptr ? 1 : 0;
    }
    return n;
}

// Counts i down over the tool buttons only; returns nullptr when there are fewer than i + 1.
TToolButton* TToolBar::Buttons(int i) const
{
    for (int c = 0; c < ControlCount(); ++c) {
        if (auto* b = dynamic_cast<TToolButton*>(Controls(c))) {
            if (i-- == 0) {
                return b;
            }
        }
    }
    return nullptr;
}

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {}
TToolButton::~TToolButton() = default;

namespace {

// The width given to separators and dividers, in place of the bar's button width.
constexpr int kSeparatorWidth = 8;

bool isGap(TToolButtonStyle s)
{
    return s == tbsSeparator || s == tbsDivider;
}

}  // namespace

// The bar's button size is applied only while the width is still 0, so a size set before parenting
// stays.
void TToolButton::SetParent(TWinControl* parent)
{
    TGraphicControl::SetParent(parent);
    if (auto* bar = dynamic_cast<TToolBar*>(parent); bar != nullptr && Width() == 0) {
        SetWidth(isGap(style_) ? kSeparatorWidth : bar->ButtonWidth());
        SetHeight(bar->ButtonHeight());
    }
}

// When the style switches between a gap and a button, the width follows only if it still equals
// the old style's default width; a width set by hand is kept.
void TToolButton::SetStyle(TToolButtonStyle s)
{
    auto* bar = dynamic_cast<TToolBar*>(Parent());
    if (bar != nullptr && isGap(s) != isGap(style_) && Width() == (isGap(style_) ? kSeparatorWidth : bar->ButtonWidth())) {
        SetWidth(isGap(s) ? kSeparatorWidth : bar->ButtonWidth());
    }
    style_ = s;
}

// A check button toggles before OnClick, so the handler sees its new state.
void TToolButton::Click()
{
    if (style_ == tbsCheck) {
        down_ = !down_;
    }
    TGraphicControl::Click();
}

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {}
TProgressBar::~TProgressBar() = default;

void TProgressBar::SetMin(int v)
{
    min_ = v;
    SetPosition(position_);
}

void TProgressBar::SetMax(int v)
{
    max_ = v;
    SetPosition(position_);
}

void TProgressBar::SetPosition(int v)
{
    // The clamp applies min_ last, so when min_ exceeds max_ the position is min_: with min 10,
    // max 5 and v 7, it gives max(10, min(7, 5)) = 10.
    position_ = std::max(min_, std::min(v, max_));
}

// Stepping stops at Max; it does not wrap around.
void TProgressBar::StepIt()
{
    SetPosition(position_ + step_);
}

void TRichEditLines::Add(const std::string& text)
{
    // A line added with the caret at the end takes the selection's colour and style; otherwise it
    // takes the font's.
    TRichLine line;
    line.Text = text;
    if (owner_.selStart_ >= owner_.length()) {
        line.Color = owner_.selAttributes_.Color;
        line.Style = owner_.selAttributes_.Style;
    } else {
        line.Color = owner_.Font().Color();
        line.Style = owner_.Font().Style();
    }
    lines_.push_back(std::move(line));
}

void TRichEditLines::Clear()
{
    lines_.clear();
    owner_.selStart_ = 0;
}

TRichEdit::TRichEdit(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
    selAttributes_.Color = Font().Color();
}

TRichEdit::~TRichEdit() = default;

// Counts characters of the joined text, so each line break adds 2 for its CR LF.
int TRichEdit::length() const
{
    return Length(Text());
}

std::string TRichEdit::Text() const
{
    std::string out;
    for (std::size_t i = 0; i < lines_.lines_.size(); ++i) {
        out += (i == 0 ? "" : "\r\n") + lines_.lines_[i].Text;
    }
    return out;
}

// Empty text leaves no lines. Otherwise each line takes the font's colour and style, so the
// colours of earlier lines are lost.
void TRichEdit::SetText(const std::string& text)
{
    lines_.lines_.clear();
    selStart_ = 0;
    if (text.empty()) {
        return;
    }
    TStringList parts;
    parts.SetText(text);
    for (int i = 0; i < parts.Count(); ++i) {
        lines_.lines_.push_back(TRichLine{parts.Strings(i), Font().Color(), Font().Style()});
    }
}

void TRichEdit::SetSelStart(int pos)
{
    selStart_ = std::max(0, std::min(pos, length()));
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner)
{
    SetAlign(alBottom);
}
TStatusBar::~TStatusBar() = default;

TStatusPanel& TStatusBar::AddPanel()
{
    panels_.emplace_back();
    return panels_.back();
}

TDateTimePicker::TDateTimePicker(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
    SetColor(clWindow);
}

TDateTimePicker::~TDateTimePicker() = default;

TDateTime TDateTimePicker::Date() const
{
    // The whole part is the date and the fraction is the time: for 45000.75, Date is 45000 and
    // Time is 0.75.
    return std::trunc(dateTime_);
}

void TDateTimePicker::SetDate(TDateTime v)
{
    // Keeps the current time of day and takes only the whole part of v.
    dateTime_ = std::trunc(v) + (dateTime_ - std::trunc(dateTime_));
}

TDateTime TDateTimePicker::Time() const
{
    return dateTime_ - std::trunc(dateTime_);
}

void TDateTimePicker::SetTime(TDateTime v)
{
    dateTime_ = std::trunc(dateTime_) + (v - std::trunc(v));
}

std::string TDateTimePicker::Text() const
{
    if (!format_.empty()) {
        return FormatDateTime(format_, dateTime_);
    }
    // A set format wins. Without one, the date kind shows the date alone and any other kind shows
    // the time.
    return kind_ == dtkDate ? DateToStr(Date()) : TimeToStr(dateTime_);
}

// Only the user's pick fires OnChange; SetDate and SetTime change the value silently.
void TDateTimePicker::PickDateTime(TDateTime v)
{
    dateTime_ = v;
    Change();
}

void TDateTimePicker::Change()
{
    if (OnChange) {
        OnChange(this);
    }
}
