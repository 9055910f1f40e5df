// The visual tree and the focus hooks of controls. Focus moves themselves are the form's; hiding
// or disabling the focused control sends the focus back to its form.
#include "vcl/Controls.h"

#include <algorithm>

#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

EInvalidOperation::~EInvalidOperation() = default;

namespace {

// Hiding or disabling the control that has the focus sends the focus back to the form, so the
// control (and its containers) run their exit steps.
void removeFocus(TWinControl* control)
{
    TCustomForm* form = GetParentForm(control);
    // Checking form != control keeps the form from dropping its own focus. ContainsControl walks
    // up from the active control, so a focused control deep inside a hidden container loses the
    // focus too.
    if (form != nullptr && form != control && control->ContainsControl(form->ActiveControl())) {
        form->SetActiveControl(nullptr);
    }
}

}  // namespace

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// Undoes the free notification in both directions with the popup menu, then leaves the parent's
// lists so the parent keeps no pointer to this control.
TControl::~TControl()
{
    if (popupMenu_ != nullptr) {
        popupMenu_->RemoveFreeNotification(this);
        RemoveFreeNotification(popupMenu_);
    }
    if (parent_ != nullptr) {
        parent_->removeControl(this);
    }
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_) {
        return;
    }
    if (parent == this) {
        throw EInvalidOperation("A control cannot have itself as its parent");
    }
    if (parent_ != nullptr) {
        // The focus is cleared while the old parent is still in place, so GetParentForm can still
        // reach the form.
        if (auto* self = dynamic_cast<TWinControl*>(this)) {
            removeFocus(self);
        }
        parent_->removeControl(this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        // insertControl appends, so a reparented windowed control goes last in its new parent's
        // tab order.
        parent_->insertControl(this);
    }
}

void TControl::SetVisible(bool visible)
{
    if (visible_ == visible) {
        return;
    }
    // Only hiding moves the focus; showing the control again does not give it back.
    visible_ = visible;
    if (!visible) {
        if (auto* self = dynamic_cast<TWinControl*>(this)) {
            removeFocus(self);
        }
    }
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (!enabled) {
        if (auto* self = dynamic_cast<TWinControl*>(this)) {
            removeFocus(self);
        }
    }
}

bool TControl::Showing() const
{
    // Visible alone is not enough: every parent up the chain must be showing, and a control
    // without a parent is not showing here.
    return visible_ && parent_ != nullptr && parent_->Showing();
}

bool TControl::EnabledThroughParents() const
{
    // Unlike Showing, a control without a parent counts as enabled when its own flag is set.
    return enabled_ && (parent_ == nullptr || parent_->EnabledThroughParents());
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void TControl::SetText(const std::string& text)
{
    text_ = text;
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    if (menu == popupMenu_) {
        return;
    }
    if (popupMenu_ != nullptr) {
        popupMenu_->RemoveFreeNotification(this);
        RemoveFreeNotification(popupMenu_);
    }
    popupMenu_ = menu;
    if (menu != nullptr) {
        menu->FreeNotification(this);
    }
}

void TControl::Click()
{
    if (OnClick) {
        OnClick(this);
    }
}

void TControl::DblClick()
{
    if (OnDblClick) {
        OnDblClick(this);
    }
}

void TControl::PaintTo(TCanvas& canvas)
{
    // The font and brush colour are set before Paint, so an overriding Paint draws with the
    // control's own font and colour.
    canvas.Font().Assign(font_);
    canvas.SetBrushColor(color_);
    Paint(canvas);
}

void TControl::Paint(TCanvas&) {}

TPoint TControl::ClientToScreen(const TPoint& point) const
{
    TPoint tela = point;
    // Adds the offsets of the control and every parent, the top-level one included. For example,
    // point (5,5) in a child at (10,20) on a form at (100,100) gives (115,125).
    for (const TControl* c = this; c != nullptr; c = c->Parent()) {
        tela.X += c->Left();
        tela.Y += c->Top();
    }
    return tela;
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove) {
        OnMouseMove(this, shift, x, y);
    }
}

void TControl::MouseLeave()
{
    if (OnMouseLeave) {
        OnMouseLeave(this);
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown) {
        OnMouseDown(this, button, shift, x, y);
    }
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp) {
        OnMouseUp(this, button, shift, x, y);
    }
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Forgets the popup menu once it is destroyed, so the control never reaches a freed menu.
    if (operation == TOperation::opRemove && component == popupMenu_) {
        popupMenu_ = nullptr;
    }
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl()
{
    // The form is told first, while the parent chain still leads to it.
    if (TCustomForm* form = GetParentForm(this); form != nullptr && form != this) {
        form->controlDestroying(this);
    }
    // Children owned by a component go with their owner; those without one go with their parent.
    auto children = controls_;
    // The children's parent_ is cleared directly, so their own destructors do not call back into
    // removeControl on this control while it is being destroyed.
    controls_.clear();
    tabList_.clear();
    for (TControl* child : children) {
        child->parent_ = nullptr;
        if (child->Owner() == nullptr) {
            delete child;
        }
    }
}

// Every child goes into controls_, but only windowed children join the tab list, at its end.
void TWinControl::insertControl(TControl* control)
{
    controls_.push_back(control);
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        tabList_.push_back(w);
    }
}

void TWinControl::removeControl(TControl* control)
{
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
    // Rows keep their length: the removed control's slot becomes null instead of moving later
    // controls up.
    for (TControlRow& row : rows_) {
        std::replace(row.begin(), row.end(), control, static_cast<TControl*>(nullptr));
    }
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    for (const TControl* c = control; c != nullptr; c = c->Parent()) {
        if (c == this) {
            return true;
        }
    }
    return false;
}

int TWinControl::TabOrder() const
{
    if (Parent() == nullptr) {
        return -1;
    }
    const auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (Parent() == nullptr) {
        return;
    }
    auto& list = Parent()->tabList_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Out-of-range orders are clamped. With 3 other siblings, order 10 places the control at 3
    // (last) and order -1 places it at 0.
    int at = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + at, this);
}

bool TWinControl::CanFocus() const
{
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr) {
        return false;
    }
    // Walks up to the form but not including it, so only the controls in between must be visible
    // and enabled.
    for (const TControl* c = this; c != nullptr && c != form; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled()) {
            return false;
        }
    }
    return true;
}

void TWinControl::SetFocus()
{
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr) {
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    }
    form->FocusControl(this);
}

bool TWinControl::Focused() const
{
    TCustomForm* form = GetParentForm(this);
    // Being the form's focused control is not enough; the form must also be active.
    return form != nullptr && form->Active() && form->focused_ == this;
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    // Depth first: each control is followed by its own tab-ordered descendants before its next
    // sibling.
    for (TWinControl* c : tabList_) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) {
        return nullptr;
    }
    const int n = static_cast<int>(list.size());
    auto found = std::find(list.begin(), list.end(), current);
    // When current is not in the list, the start is set so the first step lands on the first
    // control going forward (n-1 to 0) or on the last going backward (0 to n-1). Each control is
    // visited at most once, current itself last.
    int start = found == list.end() ? (goForward ? n - 1 : 0) : static_cast<int>(found - list.begin());
    int i = start;
    do {
        i = goForward ? (i + 1) % n : (i + n - 1) % n;
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c->CanFocus() && (c->TabStop() || !checkTabStop)) {
            return c;
        }
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop)) {
        next->SetFocus();
    }
}

void TWinControl::SelectFirst()
{
    if (TWinControl* first = FindNextControl(nullptr, true, true)) {
        first->SetFocus();
    }
}

void TWinControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // A left click focuses tab stops and button controls but never a form. The focus moves before
    // the OnMouseDown handler runs.
    if (button == mbLeft && (TabStop() || dynamic_cast<TButtonControl*>(this) != nullptr) &&
        dynamic_cast<TCustomForm*>(this) == nullptr && CanFocus()) {
        SetFocus();
    }
    TControl::MouseDown(button, shift, x, y);
}

void TWinControl::KeyDown(Word& key, TShiftState shift)
{
    if (OnKeyDown) {
        OnKeyDown(this, key, shift);
    }
}

void TWinControl::DefaultKeyDown(Word&, TShiftState) {}

void TWinControl::KeyPress(Char& key)
{
    if (OnKeyPress) {
        OnKeyPress(this, key);
    }
}

void TWinControl::DefaultKeyPress(Char) {}

void TWinControl::KeyUp(Word& key, TShiftState shift)
{
    if (OnKeyUp) {
        OnKeyUp(this, key, shift);
    }
}

void TWinControl::FocusEnter()
{
    DoEnter();
}

void TWinControl::FocusExit()
{
    DoExit();
}

void TWinControl::DoEnter()
{
    if (OnEnter) {
        OnEnter(this);
    }
}

void TWinControl::DoExit()
{
    if (OnExit) {
        OnExit(this);
    }
}

TCustomControl::~TCustomControl() = default;
TGraphicControl::~TGraphicControl() = default;

TCustomForm* GetParentForm(const TControl* control)
{
    if (control == nullptr) {
        return nullptr;
    }
    const TControl* top = control;
    while (top->Parent() != nullptr) {
        top = top->Parent();
    }
    // Returns null unless the topmost ancestor is a form.
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(top));
}
