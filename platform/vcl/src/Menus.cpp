// Menu items, menus and the shortcut texts ("Ctrl+S", "F3", "Ins"). A menu item clicked by
// code runs only when enabled.
#include "vcl/Menus.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Pairs a key code with the short name that is used both to print and to parse shortcut texts.
struct KeyName {
    Word key;
    const char* name;
};

// Named keys besides letters, digits and the function keys, which keyText builds itself; a key
// found neither here nor in those ranges has no text, so ShortCutToText gives "" for it and
// TextToShortCut never produces it.
const std::array<KeyName, 15> keyNames = {{{VK_BACK, "BkSp"},
                                           {VK_TAB, "Tab"},
                                           {VK_ESCAPE, "Esc"},
                                           {VK_RETURN, "Enter"},
                                           {VK_SPACE, "Space"},
                                           {VK_PRIOR, "PgUp"},
                                           {VK_NEXT, "PgDn"},
                                           {VK_END, "End"},
                                           {VK_HOME, "Home"},
                                           {VK_LEFT, "Left"},
                                           {VK_UP, "Up"},
                                           {VK_RIGHT, "Right"},
                                           {VK_DOWN, "Down"},
                                           {VK_INSERT, "Ins"},
                                           {VK_DELETE, "Del"}}};

// Compares case-insensitively, byte by byte after std::tolower, so "ctrl+" matches "Ctrl+";
// strings of different length never match.
bool sameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Letters and digits print as themselves and function keys as "F" and their number, so VK_F1 + 2
// gives "F3"; any other key is looked up in keyNames, and an unknown key gives an empty string.
std::string keyText(Word key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return std::string(1, static_cast<char>(key));
    }
    if (key >= VK_F1 && key <= VK_F12) {
        std::string text = "F";
        text += std::to_string(key - VK_F1 + 1);
        return text;
    }
    for (const KeyName& k : keyNames) {
        if (k.key == key) {
            return k.name;
        }
    }
    return {};
}

}  // namespace

// Packs a key and the modifier flags into one TShortCut; a key with any bit set in its high byte
// cannot be packed and gives 0, the value that means no shortcut.
TShortCut ShortCut(Word key, TShiftState shift)
{
    if ((key & 0xFF00) != 0) {
        return 0;
    }
    TShortCut s = key;
    if (shift.Contains(ssShift)) {
        s |= scShift;
    }
    if (shift.Contains(ssCtrl)) {
        s |= scCtrl;
    }
    if (shift.Contains(ssAlt)) {
        s |= scAlt;
    }
    return s;
}

// Removes the single ampersands that mark a hotkey and keeps one ampersand for each doubled pair,
// so "&Save && Exit" becomes "Save & Exit"; a lone trailing ampersand is dropped.
std::string StripHotkey(const std::string& caption)
{
    std::string text;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            text += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            text += '&';
            ++i;
        }
    }
    return text;
}

// Inverse of ShortCut: the key is the low byte, and shift is cleared before the flags found in the
// shortcut are added to it.
void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift)
{
    key = shortCut & 0xFF;
    shift = {};
    if ((shortCut & scShift) != 0) {
        shift.Include(ssShift);
    }
    if ((shortCut & scCtrl) != 0) {
        shift.Include(ssCtrl);
    }
    if ((shortCut & scAlt) != 0) {
        shift.Include(ssAlt);
    }
}

TShortCut TextToShortCut(const std::string& text)
{
    TShortCut flags = 0;
    std::string rest = text;
    const std::array<std::pair<const char*, TShortCut>, 3> modifiers = {
        {{"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}}};
    // Modifier prefixes are stripped in any order and any number, and the loop repeats until a
    // pass strips none. The size test keeps a prefix-like text that is all that remains as the
    // key, so "Ctrl+" alone is not stripped. Example: "ctrl+shift+s" loses "Ctrl+" on the first
    // pass and "Shift+" on the second, leaving "s".
    for (bool found = true; found;) {
        found = false;
        for (const auto& [name, bit] : modifiers) {
            const std::string prefix = name;
            if (rest.size() > prefix.size() && sameText(rest.substr(0, prefix.size()), prefix)) {
                flags |= bit;
                rest.erase(0, prefix.size());
                found = true;
            }
        }
    }
    // The key is found by printing every candidate code and comparing each with what is left, so
    // parsing accepts exactly the names keyText prints. "s" matches 'S', which gives 'S' | scCtrl
    // | scShift; text with no match gives 0.
    for (int key = 8; key <= 255; ++key) {
        const std::string name = keyText(static_cast<Word>(key));
        if (!name.empty() && sameText(name, rest)) {
            return static_cast<TShortCut>(key | flags);
        }
    }
    return 0;
}

// Modifiers are always written in the order Shift, Ctrl, Alt, whatever order the text was parsed
// from; a shortcut whose key has no name gives an empty string even when modifier bits are set.
std::string ShortCutToText(TShortCut shortCut)
{
    const std::string name = keyText(shortCut & 0xFF);
    if (name.empty()) {
        return {};
    }
    std::string text;
    if ((shortCut & scShift) != 0) {
        text += "Shift+";
    }
    if ((shortCut & scCtrl) != 0) {
        text += "Ctrl+";
    }
    if ((shortCut & scAlt) != 0) {
        text += "Alt+";
    }
    return text + name;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// Children are detached, not freed, so they do not call back into this item when they are removed
// later; the item then leaves its own parent's list.
TMenuItem::~TMenuItem()
{
    for (TMenuItem* child : items_) {
        child->parent_ = nullptr;
    }
    if (parent_ != nullptr) {
        parent_->Remove(this);
    }
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(Count(), item);
}

// The item first leaves any earlier parent, and this can shift indices when it was already a child
// here. The index is then clamped to the count after that removal, so an out-of-range index
// prepends or appends.
void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (item->parent_ != nullptr) {
        item->parent_->Remove(item);
    }
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item)
{
    // Drops every occurrence of the item, and clears its parent even when it was not a child here.
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    item->parent_ = nullptr;
}

void TMenuItem::Delete(int index)
{
    // at() throws std::out_of_range for an index outside the list.
    Remove(items_.at(static_cast<size_t>(index)));
}

void TMenuItem::SetChecked(bool v)
{
    checked_ = v;
    // Checking a radio item unchecks the other radio items of the same group among its siblings.
    // Their flags are set directly, so the change does not cascade further; unchecking never
    // touches the others.
    if (v && radioItem_ && parent_ != nullptr) {
        for (TMenuItem* other : parent_->items_) {
            if (other != this && other->radioItem_ && other->groupIndex_ == groupIndex_) {
                other->checked_ = false;
            }
        }
    }
}

void TMenuItem::Click()
{
    if (Enabled() && OnClick) {
        OnClick(this);
    }
}

void TMenuItem::SetLinkedControl(TControl* control)
{
    // The old control stops notifying this item, and this item stops notifying it, before the link
    // is replaced.
    if (linkedControl_ != nullptr) {
        linkedControl_->RemoveFreeNotification(this);
        RemoveFreeNotification(linkedControl_);
    }
    linkedControl_ = control;
    if (control != nullptr) {
        control->FreeNotification(this);
    }
}

void TMenuItem::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Clears the link when the linked control is freed, so the pointer cannot outlive it.
    if (operation == TOperation::opRemove && component == linkedControl_) {
        linkedControl_ = nullptr;
    }
}

// Searches depth-first in child order, testing each item before its own submenu, so the first
// match in menu order wins; a zero shortcut never matches.
TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) const
{
    for (TMenuItem* item : items_) {
        if (item->shortCut_ == shortCut && shortCut != 0) {
            return item;
        }
        if (TMenuItem* inner = item->FindShortCut(shortCut)) {
            return inner;
        }
    }
    return nullptr;
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) {}

TMenu::~TMenu() = default;

bool TMenu::IsShortCut(TShortCut shortCut)
{
    TMenuItem* item = items_->FindShortCut(shortCut);
    if (item == nullptr) {
        return false;
    }
    // Every item from the match up to the root, but not the root itself, must be enabled, so a
    // disabled submenu blocks the shortcuts of all its children.
    for (TMenuItem* p = item; p != nullptr && p != items_; p = p->Parent()) {
        if (!p->Enabled()) {
            return false;
        }
    }
    // Returns true once an enabled chain is found, even though Click still does nothing when
    // OnClick is unset.
    item->Click();
    return true;
}

TPopupMenu::~TPopupMenu() = default;

// Coordinates are ignored; popping up only runs the OnPopup handler.
void TPopupMenu::Popup(int, int)
{
    if (OnPopup) {
        OnPopup(this);
    }
}

void TPopupMenu::SetPopupComponent(TComponent* c)
{
    popupComponent_ = c;
    if (c != nullptr) {
        c->FreeNotification(this);
    }
}

void TPopupMenu::Notification(TComponent* component, TOperation operation)
{
    TMenu::Notification(component, operation);
    // Forgets the popup component once it is freed; SetPopupComponent asked to be told of that.
    if (operation == TOperation::opRemove && component == popupComponent_) {
        popupComponent_ = nullptr;
    }
}

TMainMenu::~TMainMenu() = default;
