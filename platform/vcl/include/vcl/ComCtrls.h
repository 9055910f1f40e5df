// Page control and tab sheets, tool bar and tool buttons, status bar, date-time picker.
// Only the active sheet is visible, so the controls of the other sheets cannot take the focus.
// Code that sets ActivePage fires nothing; the user's tab choice fires OnChanging and OnChange.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rtl/DateTime.h"
#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"
#include "vcl/Export.h"

class TPageControl;

class VCL_API TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;

    [[nodiscard]] TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* pc);
    [[nodiscard]] int PageIndex() const;
    [[nodiscard]] bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool v) { tabVisible_ = v; }
    [[nodiscard]] int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int i) { imageIndex_ = i; }

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
    int imageIndex_ = -1;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class VCL_API TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;

    [[nodiscard]] int PageCount() const { return static_cast<int>(pages_.size()); }
    [[nodiscard]] TTabSheet* Pages(int i) const { return pages_.at(static_cast<size_t>(i)); }
    [[nodiscard]] TTabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TTabSheet* page);
    [[nodiscard]] int ActivePageIndex() const;
    void SetActivePageIndex(int i);
    // The user clicking a tab: OnChanging (which may refuse), the switch, OnChange.
    void SelectPage(TTabSheet* page);
    // The user's Ctrl+Tab: the next sheet (with a visible tab, if asked), as a user choice.
    void SelectNextPage(bool goForward, bool checkTabVisible = true);
    // With the focus on the tabs, the arrows go to the tab beside (no further than the last).
    [[nodiscard]] bool WantArrows() const override { return true; }

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    virtual void Change();
    void DefaultKeyDown(Word& key, TShiftState shift) override;

private:
    friend class TTabSheet;
    void changeActivePage(TTabSheet* page);
    void insertPage(TTabSheet* page);
    void removePage(TTabSheet* page);

    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
};

// Aligned to the top of its parent unless told otherwise; the buttons sit in a row, in order.
class VCL_API TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* owner);
    ~TToolBar() override;

    [[nodiscard]] int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int w) { buttonWidth_ = w; }
    [[nodiscard]] int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int h) { buttonHeight_ = h; }
    [[nodiscard]] bool Flat() const { return flat_; }
    void SetFlat(bool v) { flat_ = v; }
    [[nodiscard]] bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool v) { showCaptions_ = v; }
    [[nodiscard]] int ButtonCount() const;
    [[nodiscard]] class TToolButton* Buttons(int i) const;

private:
    int buttonWidth_ = 23;
    int buttonHeight_ = 22;
    bool flat_ = false;
    bool showCaptions_ = false;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class VCL_API TToolButton : public TGraphicControl {
public:
    explicit TToolButton(TComponent* owner);
    ~TToolButton() override;

    [[nodiscard]] TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle s);
    // On a tool bar a button takes the bar's button size, a separator or divider a gap 8 wide.
    void SetParent(TWinControl* parent) override;
    [[nodiscard]] bool Down() const { return down_; }
    void SetDown(bool v) { down_ = v; }
    [[nodiscard]] bool Grouped() const { return grouped_; }
    void SetGrouped(bool v) { grouped_ = v; }
    [[nodiscard]] int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int i) { imageIndex_ = i; }
    [[nodiscard]] bool Wrap() const { return wrap_; }
    void SetWrap(bool v) { wrap_ = v; }
    // A check-style button toggles Down before OnClick.
    void Click() override;

private:
    TToolButtonStyle style_ = tbsButton;
    bool down_ = false;
    bool grouped_ = false;
    int imageIndex_ = -1;
    bool wrap_ = false;
};

struct TStatusPanel {
    std::string Text;
    int Width = 50;
    TAlignment Alignment = taLeftJustify;
};

// Aligned to the bottom of its parent unless told otherwise.
class VCL_API TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* owner);
    ~TStatusBar() override;

    [[nodiscard]] int PanelCount() const { return static_cast<int>(panels_.size()); }
    TStatusPanel& Panels(int i) { return panels_.at(static_cast<size_t>(i)); }
    TStatusPanel& AddPanel();
    void ClearPanels() { panels_.clear(); }
    [[nodiscard]] bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool v) { simplePanel_ = v; }
    [[nodiscard]] const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& t) { simpleText_ = t; }

private:
    std::vector<TStatusPanel> panels_;
    bool simplePanel_ = false;
    std::string simpleText_;
};

// A progress bar: Position stays between Min and Max; StepIt advances it by Step, held at Max.
class VCL_API TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* owner);
    ~TProgressBar() override;

    [[nodiscard]] int Min() const { return min_; }
    void SetMin(int v);
    [[nodiscard]] int Max() const { return max_; }
    void SetMax(int v);
    [[nodiscard]] int Position() const { return position_; }
    void SetPosition(int v);
    [[nodiscard]] int Step() const { return step_; }
    void SetStep(int v) { step_ = v; }
    void StepIt();

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int step_ = 1;
};

// What text added at the selection gets: its colour and style.
struct TTextAttributes {
    TColor Color = clWindowText;
    TFontStyles Style;
};

// One line of a rich edit with the colour and style it was added with.
struct TRichLine {
    std::string Text;
    TColor Color = clWindowText;
    TFontStyles Style;
};

class TRichEdit;

// The lines of a rich edit. A line added while the selection stands at the end of the text takes
// the selection's attributes; otherwise the font's.
class VCL_API TRichEditLines {
public:
    explicit TRichEditLines(TRichEdit& owner) : owner_(owner) {}
    void Add(const std::string& text);
    void Clear();
    [[nodiscard]] int Count() const { return static_cast<int>(lines_.size()); }
    [[nodiscard]] const std::string& Strings(int i) const { return lines_.at(static_cast<std::size_t>(i)).Text; }
    [[nodiscard]] const TRichLine& Line(int i) const { return lines_.at(static_cast<std::size_t>(i)); }
    [[nodiscard]] const std::vector<TRichLine>& All() const { return lines_; }

private:
    friend class TRichEdit;
    TRichEdit& owner_;
    std::vector<TRichLine> lines_;
};

// A rich-text box. Its text is the lines joined by CR LF; positions count characters.
class VCL_API TRichEdit : public TWinControl {
public:
    explicit TRichEdit(TComponent* owner);
    ~TRichEdit() override;

    TRichEditLines& Lines() { return lines_; }
    [[nodiscard]] const TRichEditLines& Lines() const { return lines_; }
    [[nodiscard]] std::string Text() const override;
    void SetText(const std::string& text) override;  // one line per line break, in the font's colour
    void Clear() { lines_.Clear(); }
    [[nodiscard]] bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    [[nodiscard]] TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle s) { scrollBars_ = s; }
    [[nodiscard]] int SelStart() const { return selStart_; }
    void SetSelStart(int pos);
    TTextAttributes& SelAttributes() { return selAttributes_; }
    [[nodiscard]] bool WantArrows() const override { return true; }

private:
    friend class TRichEditLines;
    [[nodiscard]] int length() const;
    TRichEditLines lines_{*this};
    bool readOnly_ = false;
    TScrollStyle scrollBars_ = ssNone;
    int selStart_ = 0;
    TTextAttributes selAttributes_;
};

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateFormat { dfShort, dfLong };

// Code that sets the value fires nothing; the user's choice (PickDateTime) fires OnChange.
class VCL_API TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* owner);
    ~TDateTimePicker() override;

    [[nodiscard]] TDateTime DateTime() const { return dateTime_; }
    void SetDateTime(TDateTime v) { dateTime_ = v; }
    [[nodiscard]] TDateTime Date() const;
    void SetDate(TDateTime v);  // keeps the time of day
    [[nodiscard]] TDateTime Time() const;
    void SetTime(TDateTime v);  // keeps the date
    [[nodiscard]] TDateTimeKind Kind() const { return kind_; }
    void SetKind(TDateTimeKind k) { kind_ = k; }
    [[nodiscard]] TDTDateFormat DateFormat() const { return dateFormat_; }
    void SetDateFormat(TDTDateFormat f) { dateFormat_ = f; }
    [[nodiscard]] const std::string& Format() const { return format_; }
    void SetFormat(const std::string& f) { format_ = f; }
    [[nodiscard]] bool ShowCheckbox() const { return showCheckbox_; }
    void SetShowCheckbox(bool v) { showCheckbox_ = v; }
    [[nodiscard]] bool Checked() const { return checked_; }
    void SetChecked(bool v) { checked_ = v; }
    // The text the box shows under the library's format settings (or Format).
    [[nodiscard]] std::string Text() const override;
    [[nodiscard]] bool WantArrows() const override { return true; }

    void PickDateTime(TDateTime v);

    TNotifyEvent OnChange;
    TNotifyEvent OnCloseUp;

protected:
    virtual void Change();

private:
    TDateTime dateTime_ = 0;
    TDateTimeKind kind_ = dtkDate;
    TDTDateFormat dateFormat_ = dfShort;
    std::string format_;
    bool showCheckbox_ = false;
    bool checked_ = true;
};
