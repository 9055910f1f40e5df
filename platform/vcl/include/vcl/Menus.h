// Menus and shortcuts. A shortcut is the virtual key code plus modifier bits, as in the original
// (Ctrl+S = 0x4053). A popup menu answers its shortcuts only through a control it is attached to;
// the first item with the shortcut wins, and a disabled one lets the key go on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/Component.h"
#include "vcl/Controls.h"
#include "vcl/Export.h"

using TShortCut = std::uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

[[nodiscard]] VCL_API TShortCut ShortCut(Word key, TShiftState shift);
VCL_API void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift);
// "Ctrl+S", "F3", "Ins", "Shift+Ctrl+Del", "Alt+Enter"; 0 for a text it does not know.
[[nodiscard]] VCL_API TShortCut TextToShortCut(const std::string& text);
[[nodiscard]] VCL_API std::string ShortCutToText(TShortCut shortCut);
// A caption as it reads: without its hotkey marks, "&&" standing for one "&".
[[nodiscard]] VCL_API std::string StripHotkey(const std::string& caption);

class VCL_API TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] TMenuItem* Items(int i) const { return items_.at(static_cast<size_t>(i)); }
    [[nodiscard]] TMenuItem* Parent() const { return parent_; }
    [[nodiscard]] int IndexOf(const TMenuItem* item) const;
    [[nodiscard]] int MenuIndex() const { return parent_ != nullptr ? parent_->IndexOf(this) : -1; }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);  // takes it out of the menu without freeing it
    void Delete(int index);

    [[nodiscard]] const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c) { caption_ = c; }
    [[nodiscard]] TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut s) { shortCut_ = s; }
    // An item that stands for a control is enabled only while that control is too.
    [[nodiscard]] bool Enabled() const { return enabled_ && (linkedControl_ == nullptr || linkedControl_->Enabled()); }
    void SetEnabled(bool v) { enabled_ = v; }
    // The item's own state, which SetEnabled sets, whatever its control's.
    [[nodiscard]] bool OwnEnabled() const { return enabled_; }
    // The control (a button) this item stands for, so that its state reaches the item; nullptr for none.
    [[nodiscard]] TControl* LinkedControl() const { return linkedControl_; }
    void SetLinkedControl(TControl* control);
    [[nodiscard]] bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    [[nodiscard]] bool Checked() const { return checked_; }
    void SetChecked(bool v);  // a radio item unchecks the others of its group
    [[nodiscard]] bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool v) { radioItem_ = v; }
    [[nodiscard]] int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v) { groupIndex_ = v; }
    [[nodiscard]] const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& h) { hint_ = h; }
    [[nodiscard]] bool IsLine() const { return caption_ == "-"; }

    // Runs OnClick when the item is enabled.
    virtual void Click();
    // The first item at any depth with this shortcut, whatever its state.
    [[nodiscard]] TMenuItem* FindShortCut(TShortCut shortCut) const;

    TNotifyEvent OnClick;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::vector<TMenuItem*> items_;
    TControl* linkedControl_ = nullptr;
    TMenuItem* parent_ = nullptr;
    std::string caption_;
    TShortCut shortCut_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    bool radioItem_ = false;
    int groupIndex_ = 0;
    std::string hint_;
};

class VCL_API TMenu : public TComponent {
public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;

    // The unnamed root whose children are the menu's items.
    [[nodiscard]] TMenuItem* Items() const { return items_; }
    // Clicks the item with this shortcut; false when there is none or it (or a parent) is disabled.
    [[nodiscard]] bool IsShortCut(TShortCut shortCut);

private:
    TMenuItem* items_;
};

class VCL_API TPopupMenu : public TMenu {
public:
    using TMenu::TMenu;
    ~TPopupMenu() override;

    // Runs OnPopup, as when the menu opens (over `component`).
    void Popup(int x, int y);
    [[nodiscard]] TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* c);
    [[nodiscard]] bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool v) { autoPopup_ = v; }

    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TComponent* popupComponent_ = nullptr;
    bool autoPopup_ = true;
};

class VCL_API TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
    ~TMainMenu() override;
};
