// Panels, bevels, images and the radio group. The group's item buttons are its children, rebuilt
// when the items change, and the checked one is the group's tab stop.
#include "vcl/ExtCtrls.h"

#include <algorithm>

#include "vcl/Forms.h"

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {}
TPanel::~TPanel() = default;

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {}
TBevel::~TBevel() = default;

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {}
TImage::~TImage() = default;

// The button has no owner and is parented to its group, which deletes it in rebuildButtons; index_
// is its position in the group's items.
TGroupButton::TGroupButton(TCustomRadioGroup* group, int index) : TRadioButton(nullptr), index_(index)
{
    SetParent(group);
}

TGroupButton::~TGroupButton() = default;

// The group hears only of clicks that leave the button checked.
void TGroupButton::Click()
{
    TRadioButton::Click();
    if (Checked()) {
        if (auto* group = dynamic_cast<TCustomRadioGroup*>(Parent())) {
            group->buttonChecked(index_);
        }
    }
}

// Down/Right and Up/Left move both the focus and the selection to the neighbour; at either end
// nothing happens, and the key is left as it was.
void TGroupButton::DefaultKeyDown(Word& key, TShiftState)
{
    auto* group = dynamic_cast<TCustomRadioGroup*>(Parent());
    if (group == nullptr) {
        return;
    }
    int next = index_;
    if (key == VK_DOWN || key == VK_RIGHT) {
        next = index_ + 1;
    } else if (key == VK_UP || key == VK_LEFT) {
        next = index_ - 1;
    }
    if (next != index_ && next >= 0 && next < group->ButtonCount()) {
        group->Buttons(next)->SetFocus();
        group->SetItemIndex(next);
    }
}

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner) : TCustomControl(owner)
{
    // Any change to the items replaces every button.
    items_.OnChange = [this](TStringList&) { rebuildButtons(); };
}

TCustomRadioGroup::~TCustomRadioGroup()
{
    // Cleared so a change to items_ during teardown does not call rebuildButtons on a group being
    // destroyed.
    items_.OnChange = nullptr;
}

void TCustomRadioGroup::rebuildButtons()
{
    for (TGroupButton* b : buttons_) {
        delete b;
    }
    buttons_.clear();
    for (int i = 0; i < items_.Count(); ++i) {
        auto* b = new TGroupButton(this, i);
        b->SetCaption(items_[i]);
        b->SetEnabled(Enabled());
        buttons_.push_back(b);
    }
    // A selection past the new list is dropped: itemIndex 3 with the items shrunk to 2 becomes -1.
    if (itemIndex_ >= items_.Count()) {
        itemIndex_ = -1;
    }
    if (itemIndex_ >= 0) {
        // While the kept selection is restored, any report reaching buttonChecked is ignored and
        // fires no Click.
        updating_ = true;
        buttons_[static_cast<size_t>(itemIndex_)]->SetChecked(true);
        updating_ = false;
    }
    updateTabStops();
}

void TCustomRadioGroup::updateTabStops()
{
    for (TGroupButton* b : buttons_) {
        // The checked button is the only tab stop; with none checked, the first button is.
        b->SetTabStop(itemIndex_ >= 0 ? b->Index() == itemIndex_ : b->Index() == 0);
    }
}

void TCustomRadioGroup::SetItemIndex(int index)
{
    // Clamps to the buttons: with 5 buttons, 9 becomes 4 and -7 becomes -1; with none, every index
    // becomes -1.
    index = std::max(-1, std::min(index, ButtonCount() - 1));
    if (index == itemIndex_) {
        return;
    }
    if (itemIndex_ >= 0) {
        buttons_[static_cast<size_t>(itemIndex_)]->SetChecked(false);
    }
    itemIndex_ = index;
    if (index >= 0) {
        buttons_[static_cast<size_t>(index)]->SetChecked(true);
    }
    updateTabStops();
}

// Reached from a button's Click, so the group's Click fires for clicks that check a button.
void TCustomRadioGroup::buttonChecked(int index)
{
    if (updating_) {
        return;
    }
    itemIndex_ = index;
    updateTabStops();
    Click();
}

void TCustomRadioGroup::SetEnabled(bool enabled)
{
    TCustomControl::SetEnabled(enabled);
    for (TGroupButton* b : buttons_) {
        b->SetEnabled(enabled);
    }
}

TRadioGroup::~TRadioGroup() = default;
