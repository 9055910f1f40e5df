// Controls: the visual tree (parent and children), the common properties, and the hooks of focus
// and keys. Focus moves and keys are routed by the form (Forms.h); a control only reacts. Events
// fired by the platform itself (enter, exit, keys, clicks by the user) run as the message loop runs
// them: an exception there goes to the application's handler, never back to the code that moved.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "rtl/Component.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Set.h"
#include "vcl/Export.h"
#include "vcl/Graphics.h"
#include "vcl/WinApi.h"

class TWinControl;
class TCustomForm;
class TPopupMenu;

class VCL_API EInvalidOperation : public Exception {
public:
    using Exception::Exception;
    ~EInvalidOperation() override;
};

// A typed character (a code point), as the key-press events see it; 0 means "no key".
using Char = char32_t;

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateItem>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;  // controls use bsNone and bsSingle

using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;

using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, Char& Key)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

class VCL_API TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    [[nodiscard]] TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    [[nodiscard]] bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    [[nodiscard]] bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    // Visible itself and through every parent up to a form that is shown.
    [[nodiscard]] virtual bool Showing() const;
    // Enabled itself and through every parent: what a user can reach.
    [[nodiscard]] bool EnabledThroughParents() const;

    [[nodiscard]] int Left() const { return left_; }
    [[nodiscard]] int Top() const { return top_; }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    void SetLeft(int v) { left_ = v; }
    void SetTop(int v) { top_ = v; }
    void SetWidth(int v) { width_ = v; }
    void SetHeight(int v) { height_ = v; }
    void SetBounds(int left, int top, int width, int height);
    [[nodiscard]] virtual int ClientWidth() const { return width_; }
    [[nodiscard]] virtual int ClientHeight() const { return height_; }
    virtual void SetClientWidth(int v) { width_ = v; }
    virtual void SetClientHeight(int v) { height_ = v; }
    [[nodiscard]] TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
    // A point of the control's client area in screen coordinates: the positions of the control and
    // of every parent up to its form added.
    [[nodiscard]] TPoint ClientToScreen(const TPoint& point) const;
    [[nodiscard]] TAlign Align() const { return align_; }
    void SetAlign(TAlign a) { align_ = a; }

    [[nodiscard]] TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }
    TFont& Font() { return font_; }
    [[nodiscard]] const TFont& Font() const { return font_; }
    void SetFont(const TFont& f) { font_.Assign(f); }

    // Caption and Text are one and the same window text, as in the original.
    [[nodiscard]] virtual std::string Text() const { return text_; }
    virtual void SetText(const std::string& text);
    // What the console driver prints of the control below its line (a grid: its rows); none by default.
    [[nodiscard]] virtual std::vector<std::string> ConsoleLines() const { return {}; }
    [[nodiscard]] std::string Caption() const { return Text(); }
    void SetCaption(const std::string& caption) { SetText(caption); }

    [[nodiscard]] const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& h) { hint_ = h; }
    [[nodiscard]] bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v) { showHint_ = v; }
    [[nodiscard]] TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c) { cursor_ = c; }
    [[nodiscard]] TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);

    // Runs OnClick, also on a disabled control: code that clicks a button checks Enabled itself.
    virtual void Click();
    virtual void DblClick();
    void Invalidate() {}
    void Repaint() {}
    void Refresh() {}
    // Paints the control on `canvas` as the screen would show it now.
    void PaintTo(TCanvas& canvas);
    // The mouse moving over the control and leaving it (OnMouseMove, OnMouseLeave).
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseLeave();
    // A button pressed and released over the control (OnMouseDown, OnMouseUp). A windowed control
    // that takes the focus on a click takes it in MouseDown, before OnMouseDown; an override that
    // needs to know whether the control had the focus asks before calling the base.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

protected:
    virtual void Paint(TCanvas& canvas);
    void Notification(TComponent* component, TOperation operation) override;
    // The window text itself, without side effects (for controls whose Text has them).
    void StoreText(const std::string& text) { text_ = text; }
    // Puts `text` in place of `count` bytes of the window text from byte `from`, in place.
    void ReplaceStoredText(std::size_t from, std::size_t count, const std::string& text)
    {
        text_.replace(from, count, text);
    }
    void StoreVisible(bool visible) { visible_ = visible; }
    [[nodiscard]] const std::string& StoredText() const { return text_; }

private:
    friend class TWinControl;

    TWinControl* parent_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TAlign align_ = alNone;
    TColor color_ = clBtnFace;
    TFont font_;
    std::string text_;
    std::string hint_;
    bool showHint_ = false;
    TCursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr;
};

class VCL_API TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    [[nodiscard]] int ControlCount() const { return static_cast<int>(controls_.size()); }
    [[nodiscard]] TControl* Controls(int i) const { return controls_.at(static_cast<size_t>(i)); }
    // This control itself or one of its descendants.
    [[nodiscard]] bool ContainsControl(const TControl* control) const;

    [[nodiscard]] int TabOrder() const;
    void SetTabOrder(int order);  // moves the control in its parent's tab list; the others shift
    [[nodiscard]] bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }

    // Visible and enabled up to its form (the form itself may still be hidden).
    [[nodiscard]] virtual bool CanFocus() const;
    // EInvalidOperation "Cannot focus a disabled or invisible window" when it cannot have the focus.
    virtual void SetFocus();
    [[nodiscard]] virtual bool Focused() const;

    // Moves the focus to the next (or previous) control in tab order across containers, skipping
    // disabled, hidden and (with `checkTabStop`) non-tab-stop controls, wrapping around.
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
    void SelectFirst();
    [[nodiscard]] TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const;
    // Every windowed descendant in tab order, depth first.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;

    // Whether Enter and Tab are the control's own characters (a memo) rather than navigation.
    [[nodiscard]] virtual bool WantReturns() const { return false; }
    [[nodiscard]] virtual bool WantTabs() const { return false; }
    // Whether the arrow keys are the control's own (edits, lists) rather than moving the focus.
    [[nodiscard]] virtual bool WantArrows() const { return false; }
    // Whether Esc is the control's own now (a grid giving up what is being edited in it) rather
    // than a shortcut's or the cancel button's of its form.
    [[nodiscard]] virtual bool WantEscape() const { return false; }
    // Its form is about to close: what is still being edited in the control is handed over first;
    // a refusal (an exception) keeps the form open.
    virtual void FinishEditing() {}
    // Takes the focus on a left click when it is a tab stop (buttons always do).
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

    // The rows a screen declares for the children it leaves the window system to place, as the
    // cells of a grid panel: each row its controls from left to right, one a column (nullptr an
    // empty cell). A child that leaves the control leaves its cell empty.
    using TControlRow = std::vector<TControl*>;
    [[nodiscard]] const std::vector<TControlRow>& Rows() const { return rows_; }
    void SetRows(std::vector<TControlRow> rows) { rows_ = std::move(rows); }

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    // The key steps, in the order the form calls them: KeyDown (OnKeyDown), the control's own
    // reaction to the key, KeyPress (OnKeyPress) for a character, the control's own reaction to the
    // character, KeyUp. A step that sets the key to 0 ends it.
    virtual void KeyDown(Word& key, TShiftState shift);
    virtual void DefaultKeyDown(Word& key, TShiftState shift);
    virtual void KeyPress(Char& key);
    virtual void DefaultKeyPress(Char key);
    virtual void KeyUp(Word& key, TShiftState shift);

    // The focus arriving and leaving. By default they run DoEnter/DoExit (OnEnter/OnExit). A control
    // that refuses to let the focus go calls SetFocus on itself from FocusExit (the move then stops).
    virtual void FocusEnter();
    virtual void FocusExit();
    virtual void DoEnter();
    virtual void DoExit();

private:
    friend class TControl;
    friend class TCustomForm;

    void insertControl(TControl* control);
    void removeControl(TControl* control);

    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    std::vector<TControlRow> rows_;
    bool tabStop_ = false;
};

// A windowed control that paints itself.
class VCL_API TCustomControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    ~TCustomControl() override;
};

// A control without a window of its own: it never takes the focus.
class VCL_API TGraphicControl : public TControl {
public:
    using TControl::TControl;
    ~TGraphicControl() override;
};

[[nodiscard]] VCL_API TCustomForm* GetParentForm(const TControl* control);
