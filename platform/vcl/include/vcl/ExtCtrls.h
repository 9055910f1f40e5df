// Panels, bevels, images and the radio group. A radio group keeps one button per item as its
// children (not owned by the form); setting ItemIndex, by code or by the user, fires OnClick.
#pragma once

#include <string>
#include <vector>

#include "rtl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Export.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// Defaults: a raised outer bevel one pixel wide, no inner bevel, no border and centred alignment;
// the setters only store the value.
class VCL_API TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* owner);
    ~TPanel() override;

    [[nodiscard]] TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut b) { bevelInner_ = b; }
    [[nodiscard]] TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut b) { bevelOuter_ = b; }
    [[nodiscard]] int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int w) { bevelWidth_ = w; }
    [[nodiscard]] TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle b) { borderStyle_ = b; }
    [[nodiscard]] TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a) { alignment_ = a; }

private:
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    TBorderStyle borderStyle_ = bsNone;
    TAlignment alignment_ = taCenter;
};

// Shapes a bevel can draw; bsSpacer and bsNone-style values share the bs prefix with other enums,
// so use the full name.
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class VCL_API TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* owner);
    ~TBevel() override;

    [[nodiscard]] TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape s) { shape_ = s; }
    [[nodiscard]] TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle s) { style_ = s; }

private:
    // Defaults: a lowered box.
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

class VCL_API TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    TPicture& Picture() { return picture_; }
    [[nodiscard]] const TPicture& Picture() const { return picture_; }
    [[nodiscard]] bool Stretch() const { return stretch_; }
    void SetStretch(bool v) { stretch_ = v; }
    [[nodiscard]] bool Center() const { return center_; }
    void SetCenter(bool v) { center_ = v; }
    [[nodiscard]] bool Proportional() const { return proportional_; }
    void SetProportional(bool v) { proportional_ = v; }
    [[nodiscard]] bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }

private:
    // Held by value, so the image owns its picture; use the non-const accessor to load or change
    // it.
    TPicture picture_;
    bool stretch_ = false;
    bool center_ = false;
    bool proportional_ = false;
    bool transparent_ = false;
};

// Declared ahead so TGroupButton can keep a pointer to its group before the group class is
// defined.
class TCustomRadioGroup;

// One item of a radio group.
class VCL_API TGroupButton : public TRadioButton {
public:
    // Each button knows its group and its item's position, so a click can report which item it
    // stands for.
    TGroupButton(TCustomRadioGroup* group, int index);
    ~TGroupButton() override;
    // The position of this button's item in the group's Items, fixed at construction.
    [[nodiscard]] int Index() const { return index_; }
    // Tells the group when the button becomes the checked one.
    void Click() override;
    [[nodiscard]] bool WantArrows() const override { return true; }

protected:
    void DefaultKeyDown(Word& key, TShiftState shift) override;

private:
    int index_;
};

class VCL_API TCustomRadioGroup : public TCustomControl {
public:
    explicit TCustomRadioGroup(TComponent* owner);
    ~TCustomRadioGroup() override;

    TStringList& Items() { return items_; }
    [[nodiscard]] const TStringList& Items() const { return items_; }
    [[nodiscard]] int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);  // fires OnClick when it changes
    [[nodiscard]] int Columns() const { return columns_; }
    void SetColumns(int n) { columns_ = n; }
    [[nodiscard]] int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    // Uses at(), so an index outside 0..ButtonCount()-1 throws std::out_of_range instead of
    // reading past the end.
    [[nodiscard]] TGroupButton* Buttons(int i) const { return buttons_.at(static_cast<size_t>(i)); }
    void SetEnabled(bool enabled) override;

private:
    friend class TGroupButton;
    void rebuildButtons();
    // Reached from TGroupButton through the friend declaration when that button becomes the
    // checked one.
    void buttonChecked(int index);
    void updateTabStops();

    TStringList items_;
    // One pointer per item, in Items order, so Buttons(i) matches Items()[i]; the form does not
    // own them.
    std::vector<TGroupButton*> buttons_;
    // -1 while no item is chosen, as in a group that has just been created.
    int itemIndex_ = -1;
    // Only stored by SetColumns; nothing shown here lays the buttons out from it.
    int columns_ = 1;
    bool updating_ = false;
};

// Adds nothing but its destructor: all behaviour comes from TCustomRadioGroup.
class VCL_API TRadioGroup : public TCustomRadioGroup {
public:
    using TCustomRadioGroup::TCustomRadioGroup;
    ~TRadioGroup() override;
};
