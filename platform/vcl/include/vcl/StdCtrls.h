// The standard controls: label, edits, memo, buttons, check and radio boxes, combo and list boxes,
// group box. Text set by code fires OnChange like typing does (an edit's Modified tells them apart);
// a check box whose Checked changes by code fires OnClick.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "rtl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Export.h"

class VCL_API TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    ~TLabel() override;

    [[nodiscard]] TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* c);
    [[nodiscard]] TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a) { alignment_ = a; }
    [[nodiscard]] bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }
    [[nodiscard]] bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; }
    [[nodiscard]] bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }

protected:
    void Paint(TCanvas& canvas) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    TWinControl* focusControl_ = nullptr;
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
};

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// The single-line edit box and the base of custom edits (numeric, data-aware). Positions count
// characters from 0, as the selection of the original does. A descendant hooks the keys through
// KeyPress/KeyDown (after calling the base, which fires the events), its own painting through
// Paint, and the focus leaving through FocusExit (hand its text over before calling the base,
// which fires OnExit).
class VCL_API TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* owner);
    ~TCustomEdit() override;

    // Setting the text puts the caret at the start, clears Modified and fires OnChange when the
    // text changed. With an upper- or lower-case CharCase the text is converted, also from code.
    void SetText(const std::string& text) override;
    void Clear() { SetText(""); }

    [[nodiscard]] TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase c);
    [[nodiscard]] int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n) { maxLength_ = n; }  // 0 = no limit; limits typing, not code
    [[nodiscard]] Char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(Char c) { passwordChar_ = c; }
    [[nodiscard]] bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    [[nodiscard]] bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    [[nodiscard]] bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }
    [[nodiscard]] TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle b) { borderStyle_ = b; }
    [[nodiscard]] bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool v) { ctl3D_ = v; }
    [[nodiscard]] bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v) { hideSelection_ = v; }
    // Where the window puts its text while it is edited (the ES_LEFT, ES_RIGHT and ES_CENTER styles).
    [[nodiscard]] TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a) { alignment_ = a; }
    // The ES_AUTOHSCROLL style: without it the text never scrolls, so typing and pasting stop at
    // what fits in the box.
    [[nodiscard]] bool AutoHScroll() const { return autoHScroll_; }
    void SetAutoHScroll(bool v) { autoHScroll_ = v; }
    // The character the next left button press lands on, for a view that knows where the user
    // pressed: the press puts the caret there once the box has the focus, so that a descendant's
    // own handling of the press (selecting the whole text) comes after it, as in the window.
    void SetPressCaret(int pos) { pressCaret_ = pos; }

    [[nodiscard]] int SelStart() const { return selStart_; }
    void SetSelStart(int pos);  // also clears the selection
    [[nodiscard]] int SelLength() const { return selLength_; }
    void SetSelLength(int length);
    [[nodiscard]] std::string SelText() const;
    void SetSelText(const std::string& text);  // replaces the selection, as typing would
    void SelectAll();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    // What the box shows: the text, or one password character per character.
    [[nodiscard]] std::string DisplayText() const;
    [[nodiscard]] bool WantArrows() const override { return true; }
    // The edit window's own inset of its text from the left edge, in pixels.
    [[nodiscard]] int LeftMargin() const { return 2; }

    TNotifyEvent OnChange;

protected:
    virtual void Change();  // fires OnChange
    void DefaultKeyDown(Word& key, TShiftState shift) override;
    void DefaultKeyPress(Char key) override;
    void FocusEnter() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Paint(TCanvas& canvas) override;
    // Puts `text` in place of the selection as typing does (read-only, maximum length and
    // character case apply); false when nothing could be put.
    bool ReplaceSelection(const std::u32string& text);
    [[nodiscard]] std::u32string Chars() const;
    void StoreChars(const std::u32string& chars);
    // Removes `count` characters at `from` as the user's deleting does.
    void DeleteChars(int from, int count);
    // Stores the window text and counts its characters (in place of the control's own).
    void StoreText(const std::string& text);

private:
    // Puts `put` in place of `count` characters from `from`. On valid UTF-8 only the bytes between
    // them move: a keystroke costs the same whatever the length of the text.
    void replaceChars(int from, int count, const std::u32string& put);
    // Byte offset of character `index` of the valid UTF-8 text, walked from the nearest of its start,
    // its end and the last offset found.
    [[nodiscard]] std::size_t byteOffset(int index) const;
    [[nodiscard]] std::string applyCase(const std::string& text) const;
    // Whether this text, shown as the box shows it, fits between its borders and margins.
    [[nodiscard]] bool fits(const std::u32string& chars) const;
    // What the border takes from the text's room on each side: 1 for a 3D one, 2 for a flat one.
    [[nodiscard]] int borderInset() const;

    TEditCharCase charCase_ = ecNormal;
    int maxLength_ = 0;
    Char passwordChar_ = 0;
    bool readOnly_ = false;
    bool autoSelect_ = true;
    bool modified_ = false;
    TBorderStyle borderStyle_ = bsSingle;
    bool ctl3D_ = true;
    bool hideSelection_ = true;
    TAlignment alignment_ = taLeftJustify;
    bool autoHScroll_ = true;
    int pressCaret_ = -1;
    int selStart_ = 0;
    int selLength_ = 0;
    int length_ = 0;    // characters of the stored text
    bool utf8_ = true;  // it is valid UTF-8 (typing keeps it so; code may store any bytes)
    mutable int markChar_ = 0;
    mutable std::size_t markByte_ = 0;
};

class VCL_API TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
    ~TEdit() override;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit: Enter types a line break. Text is the lines joined by CR LF. Lines are the
// display lines: the text broken at its line breaks and, with WordWrap, at the last blank that
// fits WrapColumns characters (a word longer than that is cut); a final line break makes no extra
// line. Deleting a display line cuts its characters out of the text; other changes to Lines set
// the text to the lines joined by CR LF.
class VCL_API TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* owner);
    ~TCustomMemo() override;

    void SetText(const std::string& text) override;
    TStringList& Lines() { return lines_; }
    [[nodiscard]] const TStringList& Lines() const { return lines_; }
    [[nodiscard]] bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    // Characters per display line with WordWrap; 0 takes them from the width and the font.
    [[nodiscard]] int WrapColumns() const;
    void SetWrapColumns(int n);
    [[nodiscard]] TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle s) { scrollBars_ = s; }
    [[nodiscard]] bool WantReturns() const override { return wantReturns_; }
    void SetWantReturns(bool v) { wantReturns_ = v; }
    [[nodiscard]] bool WantTabs() const override { return wantTabs_; }
    void SetWantTabs(bool v) { wantTabs_ = v; }

protected:
    void Change() override;
    void DefaultKeyPress(Char key) override;

private:
    void linesFromText();
    void textFromLines();

    TStringList lines_;
    std::vector<std::string> shownLines_;
    std::vector<std::pair<size_t, size_t>> spans_;  // each display line's characters in the text
    bool syncing_ = false;
    bool wordWrap_ = true;
    int wrapColumns_ = 0;
    TScrollStyle scrollBars_ = ssNone;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
};

class VCL_API TMemo : public TCustomMemo {
public:
    using TCustomMemo::TCustomMemo;
    ~TMemo() override;
};

class VCL_API TButtonControl : public TWinControl {
public:
    explicit TButtonControl(TComponent* owner);
    ~TButtonControl() override;
};

class VCL_API TButton : public TButtonControl {
public:
    explicit TButton(TComponent* owner);
    ~TButton() override;

    // Sets the form's ModalResult to this button's, then runs OnClick.
    void Click() override;
    [[nodiscard]] int ModalResult() const { return modalResult_; }
    void SetModalResult(int r) { modalResult_ = r; }
    // Enter clicks the default button of the form, Esc its cancel button.
    [[nodiscard]] bool Default() const { return default_; }
    void SetDefault(bool v) { default_ = v; }
    [[nodiscard]] bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }

protected:
    void DefaultKeyPress(Char key) override;

private:
    int modalResult_ = 0;
    bool default_ = false;
    bool cancel_ = false;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TLeftRight { taLeft, taRight };

class VCL_API TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TComponent* owner);
    ~TCheckBox() override;

    [[nodiscard]] bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
    [[nodiscard]] TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState s);  // a change fires OnClick
    [[nodiscard]] bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v) { allowGrayed_ = v; }
    [[nodiscard]] TLeftRight Alignment() const { return alignment_; }
    void SetAlignment(TLeftRight a) { alignment_ = a; }
    // The user's click: the next state.
    void Toggle();
    // The caption's own colour; clDefault (the default) leaves it to the font.
    [[nodiscard]] TColor TextColor() const { return textColor_; }
    void SetTextColor(TColor c) { textColor_ = c; }
    // The colour the caption shows in: the text colour when set, else the font's.
    [[nodiscard]] TColor CaptionColor() const;

protected:
    void DefaultKeyPress(Char key) override;

private:
    TCheckBoxState state_ = cbUnchecked;
    TColor textColor_ = clDefault;
    bool allowGrayed_ = false;
    TLeftRight alignment_ = taRight;
};

class VCL_API TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* owner);
    ~TRadioButton() override;

    [[nodiscard]] bool Checked() const { return checked_; }
    // Checking one unchecks the other radio buttons of its parent and fires OnClick.
    void SetChecked(bool v);
    [[nodiscard]] TLeftRight Alignment() const { return alignment_; }
    void SetAlignment(TLeftRight a) { alignment_ = a; }

protected:
    void DefaultKeyPress(Char key) override;

private:
    bool checked_ = false;
    TLeftRight alignment_ = taRight;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// Setting ItemIndex by code fires nothing; a user's choice (PickItem, arrow keys) fires OnClick,
// then OnSelect (OnChange when there is no OnSelect), and after a drop-down OnCloseUp.
class VCL_API TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;

    TStringList& Items() { return items_; }
    [[nodiscard]] const TStringList& Items() const { return items_; }
    [[nodiscard]] int ItemIndex() const;
    void SetItemIndex(int index);
    void SetText(const std::string& text) override;
    [[nodiscard]] TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle s) { style_ = s; }
    [[nodiscard]] bool Sorted() const { return items_.Sorted(); }
    void SetSorted(bool v) { items_.SetSorted(v); }
    [[nodiscard]] int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int n) { dropDownCount_ = n; }
    [[nodiscard]] TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase c) { charCase_ = c; }
    [[nodiscard]] int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n) { maxLength_ = n; }
    void Clear();
    [[nodiscard]] bool WantArrows() const override { return true; }

    // The user opens the list, picks the item and the list closes.
    void PickItem(int index);

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    void DefaultKeyDown(Word& key, TShiftState shift) override;
    void DefaultKeyPress(Char key) override;

private:
    void userChoice(int index);

    TStringList items_;
    int itemIndex_ = -1;
    TComboBoxStyle style_ = csDropDown;
    int dropDownCount_ = 8;
    TEditCharCase charCase_ = ecNormal;
    int maxLength_ = 0;
};

class VCL_API TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* owner);
    ~TListBox() override;

    TStringList& Items() { return items_; }
    [[nodiscard]] const TStringList& Items() const { return items_; }
    [[nodiscard]] int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    [[nodiscard]] bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v) { multiSelect_ = v; }
    [[nodiscard]] bool Selected(int index) const;
    void SetSelected(int index, bool v);
    [[nodiscard]] int SelCount() const;
    [[nodiscard]] bool Sorted() const { return items_.Sorted(); }
    void SetSorted(bool v) { items_.SetSorted(v); }
    void Clear();
    [[nodiscard]] bool WantArrows() const override { return true; }

    // The user clicks the item: it becomes the current one (and selected) and OnClick runs.
    void PickItem(int index);

protected:
    void DefaultKeyDown(Word& key, TShiftState shift) override;

private:
    TStringList items_;
    int itemIndex_ = -1;
    bool multiSelect_ = false;
    std::vector<bool> selected_;
};

class VCL_API TGroupBox : public TCustomControl {
public:
    explicit TGroupBox(TComponent* owner);
    ~TGroupBox() override;
};
