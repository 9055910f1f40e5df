// The standard controls. Edits keep their text as UTF-8 and edit it by characters, moving only the
// bytes around the caret; a memo keeps its display lines in step with its text.
#include "vcl/StdCtrls.h"

#include <algorithm>
#include <cstdlib>

#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"

namespace {

// Gives gray text whenever this control or any of its parents is disabled, and the font colour
// otherwise.
TColor textColour(const TControl& c)
{
    return c.EnabledThroughParents() ? c.Font().Color() : clGrayText;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TLabel

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {}
TLabel::~TLabel() = default;

void TLabel::SetFocusControl(TWinControl* c)
{
    focusControl_ = c;
    if (c != nullptr) {
        c->FreeNotification(this);
    }
}

void TLabel::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    // Drops the focus control once it is freed; SetFocusControl asked to be told of that.
    if (operation == TOperation::opRemove && component == focusControl_) {
        focusControl_ = nullptr;
    }
}

void TLabel::Paint(TCanvas& canvas)
{
    canvas.Font().SetColor(textColour(*this));
    const std::string text = Caption();
    int x = 0;
    // With Width 100 and a text 40 wide, right justification starts at 60 and centring starts at
    // 30.
    if (alignment_ == taRightJustify) {
        x = Width() - canvas.TextWidth(text);
    } else if (alignment_ == taCenter) {
        x = (Width() - canvas.TextWidth(text)) / 2;
    }
    canvas.TextOut(x, 0, text);
}

// ---------------------------------------------------------------------------------------------
// TCustomEdit

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
    SetColor(clWindow);
}

TCustomEdit::~TCustomEdit() = default;

// Decodes the stored UTF-8 into one char32_t per character; every character index in this class
// counts these, not bytes.
std::u32string TCustomEdit::Chars() const
{
    return ToUtf32(StoredText());
}

void TCustomEdit::StoreChars(const std::u32string& chars)
{
    StoreText(FromUtf32(chars));
}

// Besides storing the bytes, this caches the character count and whether the text survives a
// decode and re-encode unchanged; only then can edits splice bytes in place. The char-to-byte mark
// is reset to the start, a pair that holds for any text.
void TCustomEdit::StoreText(const std::string& text)
{
    TWinControl::StoreText(text);
    const std::u32string chars = ToUtf32(text);
    length_ = static_cast<int>(chars.size());
    utf8_ = FromUtf32(chars) == text;
    markChar_ = 0;
    markByte_ = 0;
}

// Maps a character index to its byte offset by walking from whichever known point is nearest: the
// start, the end, or the last mapped pair (markChar_, markByte_). Each step skips UTF-8
// continuation bytes (10xxxxxx). Example: "aéb" is 4 bytes, and index 2 starts from the end (char
// 3, byte 4), steps back over 'b' and lands on byte 3. The result becomes the new mark, so runs of
// nearby lookups stay short.
std::size_t TCustomEdit::byteOffset(int index) const
{
    const std::string& s = StoredText();
    index = std::clamp(index, 0, length_);
    int at = 0;
    std::size_t byte = 0;
    if (length_ - index < index) {
        at = length_;
        byte = s.size();
    }
    if (std::abs(markChar_ - index) < std::abs(at - index)) {
        at = markChar_;
        byte = markByte_;
    }
    const auto continuation = [&s](std::size_t i) { return (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; };
    for (; at < index; ++at) {
        do {
            ++byte;
        } while (byte < s.size() && continuation(byte));
    }
    for (; at > index; --at) {
        do {
            --byte;
        } while (byte > 0 && continuation(byte));
    }
    markChar_ = index;
    markByte_ = byte;
    return byte;
}

void TCustomEdit::replaceChars(int from, int count, const std::u32string& put)
{
    from = std::clamp(from, 0, length_);
    count = std::clamp(count, 0, length_ - from);
    if (!utf8_) {
        // Bytes that are no UTF-8 become U+FFFD, the whole text over once.
        std::u32string chars = Chars();
        chars.replace(static_cast<size_t>(from), static_cast<size_t>(count), put);
        StoreChars(chars);
        return;
    }
    // The second lookup starts from the mark the first one left, which is only count characters
    // away.
    const std::size_t begin = byteOffset(from);
    const std::size_t end = byteOffset(from + count);
    const std::string bytes = FromUtf32(put);
    // Only the bytes between begin and end change. length_ and the mark are then adjusted by hand,
    // not through StoreText, which would decode the whole text again. Example: replacing 2
    // characters with 3 adds 1 to length_ and puts the mark just past the insertion.
    ReplaceStoredText(begin, end - begin, bytes);
    length_ += static_cast<int>(put.size()) - count;
    markChar_ = from + static_cast<int>(put.size());
    markByte_ = begin + bytes.size();
}

std::string TCustomEdit::applyCase(const std::string& text) const
{
    switch (charCase_) {
        case ecUpperCase:
            return AnsiUpperCase(text);
        case ecLowerCase:
            return AnsiLowerCase(text);
        default:
            return text;
    }
}

void TCustomEdit::SetText(const std::string& text)
{
    const std::string converted = applyCase(text);
    // Setting the same text again, after case conversion, does nothing and fires no OnChange.
    if (converted == StoredText()) {
        return;
    }
    StoreText(converted);
    // New text puts the caret at the start and clears the selection and the modified flag, so it
    // counts as set by the program and not edited by the user.
    selStart_ = 0;
    selLength_ = 0;
    modified_ = false;
    Change();
}

void TCustomEdit::SetCharCase(TEditCharCase c)
{
    charCase_ = c;
    // Converts the current text in place, without OnChange and without moving the selection.
    StoreText(applyCase(StoredText()));
}

void TCustomEdit::Change()
{
    if (OnChange) {
        OnChange(this);
    }
}

void TCustomEdit::SetSelStart(int pos)
{
    // Moving the caret always collapses the selection; the position is clamped to 0..length_.
    selStart_ = std::clamp(pos, 0, length_);
    selLength_ = 0;
}

void TCustomEdit::SetSelLength(int length)
{
    // The selection cannot run past the end of the text.
    selLength_ = std::clamp(length, 0, length_ - selStart_);
}

std::string TCustomEdit::SelText() const
{
    // Copy counts from 1, hence the +1.
    return Copy(StoredText(), selStart_ + 1, selLength_);
}

// Unlike ReplaceSelection, this path applies no read-only, case, length or width limits and leaves
// the modified flag alone; the caret ends after the inserted text.
void TCustomEdit::SetSelText(const std::string& text)
{
    const std::u32string put = ToUtf32(text);
    replaceChars(selStart_, selLength_, put);
    selStart_ += static_cast<int>(put.size());
    selLength_ = 0;
    Change();
}

void TCustomEdit::SelectAll()
{
    selStart_ = 0;
    selLength_ = length_;
}

void TCustomEdit::ClearSelection()
{
    // Read-only text and an empty selection are left as they are.
    if (!readOnly_ && selLength_ > 0) {
        DeleteChars(selStart_, selLength_);
    }
}

void TCustomEdit::CopyToClipboard()
{
    // Nothing is copied from a password edit or from an empty selection.
    if (passwordChar_ == 0 && selLength_ > 0) {
        Clipboard()->SetAsText(SelText());
    }
}

void TCustomEdit::CutToClipboard()
{
    // With a password character set, nothing reaches the clipboard, yet the selection is still
    // deleted.
    CopyToClipboard();
    ClearSelection();
}

void TCustomEdit::PasteFromClipboard()
{
    ReplaceSelection(ToUtf32(Clipboard()->AsText()));
}

std::string TCustomEdit::DisplayText() const
{
    if (passwordChar_ == 0) {
        return StoredText();
    }
    // Shows one password character per character of text, so the mask shows the real length.
    return FromUtf32(std::u32string(static_cast<size_t>(length_), passwordChar_));
}

// Typed and pasted text enter here and pass, in this order, the read-only refusal, case
// conversion, the length limit and the width limit; false means nothing changed and no OnChange
// fired.
bool TCustomEdit::ReplaceSelection(const std::u32string& text)
{
    if (readOnly_) {
        return false;
    }
    std::u32string put = ToUtf32(applyCase(FromUtf32(text)));
    if (maxLength_ > 0) {
        // The selected characters will be replaced, so they count as room. Example: maxLength_ 10,
        // length_ 8 and selLength_ 2 give room 4, and a 6-character paste keeps its first 4.
        const int room = maxLength_ - (length_ - selLength_);
        if (room <= 0) {
            return false;
        }
        if (static_cast<int>(put.size()) > room) {
            put.resize(static_cast<size_t>(room));
        }
    }
    if (!autoHScroll_) {
        // A box that does not scroll takes what fits of the text and no more.
        const std::u32string chars = Chars();
        std::u32string result = chars;
        result.replace(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_), put);
        // Drops characters from the end of the insertion, one at a time, until the whole result
        // fits.
        while (!put.empty() && !fits(result)) {
            put.pop_back();
            result = chars;
            result.replace(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_), put);
        }
        if (put.empty()) {
            return false;
        }
    }
    // The caret ends after the insertion, and the edit counts as modified by the user.
    replaceChars(selStart_, selLength_, put);
    selStart_ += static_cast<int>(put.size());
    selLength_ = 0;
    modified_ = true;
    Change();
    return true;
}

bool TCustomEdit::fits(const std::u32string& chars) const
{
    // A box not given a size yet has no room to measure against.
    if (Width() <= 0) {
        return true;
    }
    TCanvas measure;
    measure.Font().Assign(Font());
    const std::string shown =
        passwordChar_ == 0 ? FromUtf32(chars) : FromUtf32(std::u32string(chars.size(), passwordChar_));
    // The room is the width less the margin and border inset on both sides; Width 100 with
    // LeftMargin 2 and inset 1 leaves 94.
    return measure.TextWidth(shown) <= Width() - 2 * (LeftMargin() + borderInset());
}

int TCustomEdit::borderInset() const
{
    // A single border takes 1 when it is 3D and 2 when it is flat; no border takes nothing.
    return borderStyle_ == bsSingle ? (ctl3D_ ? 1 : 2) : 0;
}

void TCustomEdit::DeleteChars(int from, int count)
{
    if (readOnly_ || count <= 0) {
        return;
    }
    // A start outside the text is ignored, while a count running past the end is cut to the end by
    // replaceChars; the caret then sits at from.
    if (from < 0 || from >= length_) {
        return;
    }
    replaceChars(from, count, U"");
    selStart_ = from;
    selLength_ = 0;
    modified_ = true;
    Change();
}

void TCustomEdit::DefaultKeyPress(Char key)
{
    switch (key) {
        // These three codes route to copy, cut and paste.
        case 3:
            CopyToClipboard();
            return;
        case 24:
            // In a read-only edit this code does nothing, not even the copy that a cut would make.
            if (!readOnly_) {
                CutToClipboard();
            }
            return;
        case 22:
            PasteFromClipboard();
            return;
        // Deletes the selection, or the character before the caret when nothing is selected; at
        // the start with no selection, nothing happens.
        case 8:
            if (selLength_ > 0) {
                DeleteChars(selStart_, selLength_);
            } else if (selStart_ > 0) {
                DeleteChars(selStart_ - 1, 1);
            }
            return;
        default:
            break;
    }
    // The remaining control codes and 127 insert nothing.
    if (key < 32 || key == 127) {
        return;
    }
    ReplaceSelection(std::u32string(1, key));
}

void TCustomEdit::DefaultKeyDown(Word& key, TShiftState shift)
{
    switch (key) {
        case VK_LEFT:
            // With a selection, Left and Right collapse it to its start or end; otherwise they
            // move one character, clamped by SetSelStart, so Left at 0 stays at 0.
            SetSelStart(selLength_ > 0 ? selStart_ : selStart_ - 1);
            break;
        case VK_RIGHT:
            SetSelStart(selLength_ > 0 ? selStart_ + selLength_ : selStart_ + 1);
            break;
        case VK_HOME:
            SetSelStart(0);
            break;
        case VK_END:
            SetSelStart(length_);
            break;
        case VK_DELETE:
            // Shift+Delete cuts. Plain Delete removes the selection or the character after the
            // caret, which DeleteChars ignores at the end of the text.
            if (shift.Contains(ssShift)) {
                CutToClipboard();
            } else if (selLength_ > 0) {
                DeleteChars(selStart_, selLength_);
            } else {
                DeleteChars(selStart_, 1);
            }
            break;
        case VK_INSERT:
            // Ctrl+Insert copies and Shift+Insert pastes; Insert alone does nothing.
            if (shift.Contains(ssCtrl)) {
                CopyToClipboard();
            } else if (shift.Contains(ssShift)) {
                PasteFromClipboard();
            }
            break;
        default:
            break;
    }
}

void TCustomEdit::FocusEnter()
{
    // Memos never select all on entry, whatever autoSelect_ says.
    if (autoSelect_ && dynamic_cast<const TCustomMemo*>(this) == nullptr) {
        SelectAll();
    }
    TWinControl::FocusEnter();
}

void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // The pending caret position is taken and cleared before the base handler runs, so it serves
    // this press only. It is applied only when the press left the edit focused.
    const int caret = pressCaret_;
    pressCaret_ = -1;
    TWinControl::MouseDown(button, shift, x, y);
    if (button == mbLeft && caret >= 0 && Focused()) {
        SetSelStart(caret);
    }
}

void TCustomEdit::Paint(TCanvas& canvas)
{
    canvas.Font().SetColor(textColour(*this));
    const std::string text = DisplayText();
    int x = LeftMargin();
    if (alignment_ != taLeftJustify) {
        const int width = canvas.TextWidth(text);
        // As a flat box's frame, drawn by hand, takes one more.
        const int frame = borderStyle_ == bsSingle && !ctl3D_ ? 1 : 0;
        // Example: Width 100, a text 40 wide, LeftMargin 2 and a flat single border (inset 2,
        // frame 1) give x = 100 − 40 − 2 − 2 − 1 − 1 = 54.
        x = alignment_ == taRightJustify ? Width() - width - LeftMargin() - borderInset() - frame - 1
                                         : (Width() - width) / 2;
    }
    canvas.TextRect(ClientRect(), x, 2, text);
}

TEdit::~TEdit() = default;

// ---------------------------------------------------------------------------------------------
// TCustomMemo

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner)
{
    SetAutoSelect(false);
    // Edits made through Lines rebuild the text, except while the memo is refilling Lines itself,
    // which syncing_ marks; without that guard each refill would loop back into the text.
    lines_.OnChange = [this](TStringList&) {
        if (!syncing_) {
            textFromLines();
        }
    };
}

TCustomMemo::~TCustomMemo()
{
    // Keeps changes to lines_ during teardown from reaching the memo being destroyed.
    lines_.OnChange = nullptr;
}

void TCustomMemo::SetText(const std::string& text)
{
    TCustomEdit::SetText(text);
}

void TCustomMemo::SetWordWrap(bool v)
{
    wordWrap_ = v;
    linesFromText();
}

int TCustomMemo::WrapColumns() const
{
    // Without a set column count, the columns follow the width: 8 pixels are kept back and the
    // rest is divided by the width of "x". Width 88 with an 8-pixel "x" gives 10, and 0 means no
    // wrapping.
    if (wrapColumns_ > 0) {
        return wrapColumns_;
    }
    TCanvas metrics;
    metrics.Font().Assign(Font());
    const int charWidth = metrics.TextWidth("x");
    return Width() > 8 && charWidth > 0 ? (Width() - 8) / charWidth : 0;
}

void TCustomMemo::SetWrapColumns(int n)
{
    wrapColumns_ = n;
    linesFromText();
}

// Splits the text into paragraphs at CR LF, a lone CR or a lone LF, and cuts each paragraph into
// display lines when wrapping. spans_ holds each display line's character range in the text, and a
// paragraph's last line reaches past its break so the break goes with it. Empty text and a
// trailing break add no empty final line.
void TCustomMemo::linesFromText()
{
    const std::u32string text = Chars();
    const size_t columns = wordWrap_ ? static_cast<size_t>(std::max(WrapColumns(), 0)) : 0;
    shownLines_.clear();
    spans_.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != U'\r' && text[end] != U'\n') {
            ++end;
        }
        size_t next = end;
        if (next < text.size() && text[next] == U'\r') {
            ++next;
        }
        // An LF right after the content, or right after a CR just consumed, ends the paragraph, so
        // "\n\r" makes two breaks with an empty paragraph between them.
        if (next < text.size() && text[next] == U'\n' && (next == end || text[next - 1] == U'\r')) {
            ++next;
        }
        // One paragraph [start, end), its break up to `next`, cut into display lines.
        size_t piece = start;
        // A long paragraph is cut at the last space inside the column window, and the space stays
        // on the earlier line; with no space, the cut is made hard at the column count. Example:
        // 10 columns turn "hello big world" into "hello big " and "world".
        while (columns > 0 && end - piece > columns) {
            size_t cut = piece + columns;
            size_t blank = cut;
            while (blank > piece && text[blank] != U' ') {
                --blank;
            }
            if (text[blank] == U' ' && blank > piece) {
                cut = blank + 1;
            }
            shownLines_.push_back(FromUtf32(text.substr(piece, cut - piece)));
            spans_.emplace_back(piece, cut);
            piece = cut;
        }
        shownLines_.push_back(FromUtf32(text.substr(piece, end - piece)));
        spans_.emplace_back(piece, next);
        start = next;
    }
    // Lines is refilled as one update with syncing_ set, so its OnChange does not rebuild the text
    // from the lines just made.
    syncing_ = true;
    lines_.BeginUpdate();
    lines_.Clear();
    for (const std::string& line : shownLines_) {
        lines_.Add(line);
    }
    lines_.EndUpdate();
    syncing_ = false;
}

// Rebuilds the text after Lines changed. When exactly one display line was removed, seen as a list
// one shorter whose lines before and after the gap match shownLines_, only that line's span is
// erased, and the other breaks and wrapping stay as they were. Example: shown "a", "b", "c" and
// lines "a", "c" give removed 1, so span 1 is erased. Any other change replaces the text with the
// joined lines.
void TCustomMemo::textFromLines()
{
    const int count = lines_.Count();
    std::u32string text = Chars();
    bool removedOne = count + 1 == static_cast<int>(shownLines_.size());
    size_t removed = 0;
    if (removedOne) {
        while (removed < static_cast<size_t>(count) && lines_[static_cast<int>(removed)] == shownLines_[removed]) {
            ++removed;
        }
        for (size_t i = removed; removedOne && i < static_cast<size_t>(count); ++i) {
            removedOne = lines_[static_cast<int>(i)] == shownLines_[i + 1];
        }
    }
    {
        // syncing_ stays set for this block, so the Change fired by SetText does not rebuild the
        // lines halfway; they are rebuilt once afterwards.
        const TRestoreValue syncing(syncing_, true);
        if (removedOne) {
            const auto [from, to] = spans_[removed];
            text.erase(from, to - from);
            TCustomEdit::SetText(FromUtf32(text));
        } else {
            TCustomEdit::SetText(lines_.Text());
        }
    }
    linesFromText();
}

void TCustomMemo::Change()
{
    // The display lines are brought up to date before OnChange, so handlers that read Lines see
    // the new text.
    if (!syncing_) {
        linesFromText();
    }
    TCustomEdit::Change();
}

void TCustomMemo::DefaultKeyPress(Char key)
{
    // Return and Tab become text only when the memo wants them; otherwise they reach the base
    // edit, which drops control codes.
    if (key == U'\r' && wantReturns_) {
        ReplaceSelection(U"\r\n");
        return;
    }
    if (key == U'\t' && wantTabs_) {
        ReplaceSelection(U"\t");
        return;
    }
    TCustomEdit::DefaultKeyPress(key);
}

TMemo::~TMemo() = default;

// ---------------------------------------------------------------------------------------------
// Buttons and boxes

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
}

TButtonControl::~TButtonControl() = default;

TButton::TButton(TComponent* owner) : TButtonControl(owner) {}
TButton::~TButton() = default;

void TButton::Click()
{
    // The form's modal result is set before the click handlers run, whatever its value.
    if (TCustomForm* form = GetParentForm(this)) {
        form->SetModalResult(modalResult_);
    }
    TButtonControl::Click();
}

void TButton::DefaultKeyPress(Char key)
{
    if (key == U' ') {
        Click();
    }
}

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) {}
TCheckBox::~TCheckBox() = default;

void TCheckBox::SetState(TCheckBoxState s)
{
    // Setting the current state again does not click.
    if (s == state_) {
        return;
    }
    state_ = s;
    Click();
}

TColor TCheckBox::CaptionColor() const
{
    // clDefault means following the font colour.
    return textColor_ != clDefault ? textColor_ : Font().Color();
}

void TCheckBox::Toggle()
{
    // Cycles from unchecked to checked, then to grayed when that is allowed, and back to
    // unchecked.
    switch (state_) {
        case cbUnchecked:
            SetState(cbChecked);
            break;
        case cbChecked:
            SetState(allowGrayed_ ? cbGrayed : cbUnchecked);
            break;
        case cbGrayed:
            SetState(cbUnchecked);
            break;
    }
}

void TCheckBox::DefaultKeyPress(Char key)
{
    if (key == U' ') {
        Toggle();
    }
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {}
TRadioButton::~TRadioButton() = default;

void TRadioButton::SetChecked(bool v)
{
    // Only a change clicks, and only a change to checked; unchecking is silent.
    if (v == checked_) {
        return;
    }
    checked_ = v;
    if (!v) {
        return;
    }
    if (Parent() != nullptr) {
        // Every other radio button with the same parent is unchecked through its field, so none of
        // them fires a click of its own.
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
            if (other != nullptr && other != this) {
                other->checked_ = false;
            }
        }
    }
    Click();
}

void TRadioButton::DefaultKeyPress(Char key)
{
    if (key == U' ') {
        SetChecked(true);
    }
}

// ---------------------------------------------------------------------------------------------
// TComboBox

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
    SetColor(clWindow);
}

TComboBox::~TComboBox() = default;

int TComboBox::ItemIndex() const
{
    // The stored index can outlive a shrunk item list, and reading it then gives -1.
    return itemIndex_ < items_.Count() ? itemIndex_ : -1;
}

void TComboBox::SetItemIndex(int index)
{
    // An out-of-range index selects nothing and empties the text; the text is stored without
    // OnChange.
    itemIndex_ = (index >= 0 && index < items_.Count()) ? index : -1;
    StoreText(itemIndex_ >= 0 ? items_[itemIndex_] : std::string());
}

void TComboBox::SetText(const std::string& text)
{
    const int found = items_.IndexOf(text);
    // A drop-down list shows only item texts, so any other text is ignored; editable styles keep
    // any text and take the matching item's index.
    if (style_ == csDropDownList) {
        if (found >= 0) {
            SetItemIndex(found);
        }
        return;
    }
    StoreText(text);
    itemIndex_ = found;
}

void TComboBox::Clear()
{
    items_.Clear();
    itemIndex_ = -1;
    StoreText("");
}

void TComboBox::Change()
{
    if (OnChange) {
        OnChange(this);
    }
}

void TComboBox::Select()
{
    // An OnSelect handler replaces the OnChange call rather than adding to it.
    if (OnSelect) {
        OnSelect(this);
    } else {
        Change();
    }
}

void TComboBox::DropDown()
{
    if (OnDropDown) {
        OnDropDown(this);
    }
}

void TComboBox::CloseUp()
{
    if (OnCloseUp) {
        OnCloseUp(this);
    }
}

void TComboBox::userChoice(int index)
{
    // Picks out of range do nothing; a valid pick sets the item, then clicks, then selects, in
    // that order.
    if (index < 0 || index >= items_.Count()) {
        return;
    }
    SetItemIndex(index);
    Click();
    Select();
}

void TComboBox::PickItem(int index)
{
    // The drop-down opens and closes around the pick even when the index is invalid.
    DropDown();
    userChoice(index);
    CloseUp();
}

void TComboBox::DefaultKeyDown(Word& key, TShiftState)
{
    const int current = ItemIndex();
    // With nothing selected, current is -1, so Down picks the first item.
    if (key == VK_DOWN && current + 1 < items_.Count()) {
        userChoice(current + 1);
    } else if (key == VK_UP && current > 0) {
        userChoice(current - 1);
    }
}

void TComboBox::DefaultKeyPress(Char key)
{
    if (style_ == csDropDownList) {
        // Typing a letter moves to the next item that starts with it.
        const std::string typed = AnsiUpperCase(FromUtf32(std::u32string(1, key)));
        const int n = items_.Count();
        // Searches cyclically from the item after the current one, comparing first letters in
        // upper case. Example: with items "Apple", "Banana", "Avocado" and item 0 selected, typing
        // "a" skips "Banana" and picks "Avocado". An empty list skips the loop, so % never sees 0.
        for (int step = 1; step <= n; ++step) {
            const int i = (ItemIndex() + step) % n;
            if (AnsiUpperCase(Copy(items_[i], 1, 1)) == typed) {
                userChoice(i);
                return;
            }
        }
        return;
    }
    std::u32string chars = ToUtf32(StoredText());
    // This code removes the last character, and the other control codes are ignored.
    if (key == 8) {
        if (chars.empty()) {
            return;
        }
        chars.pop_back();
    } else if (key < 32) {
        return;
    } else {
        // maxLength_ counts characters, and a full box takes no more.
        if (maxLength_ > 0 && static_cast<int>(chars.size()) >= maxLength_) {
            return;
        }
        std::string put = FromUtf32(std::u32string(1, key));
        put = charCase_ == ecUpperCase ? AnsiUpperCase(put) : charCase_ == ecLowerCase ? AnsiLowerCase(put) : put;
        chars += ToUtf32(put);
    }
    StoreText(FromUtf32(chars));
    // The index follows whichever item the new text matches; typing fires OnChange but not
    // OnSelect.
    itemIndex_ = items_.IndexOf(StoredText());
    Change();
}

// ---------------------------------------------------------------------------------------------
// TListBox

TListBox::TListBox(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
    SetColor(clWindow);
}

TListBox::~TListBox() = default;

void TListBox::SetItemIndex(int index)
{
    // The multi-select flags are not touched.
    itemIndex_ = (index >= 0 && index < items_.Count()) ? index : -1;
}

bool TListBox::Selected(int index) const
{
    if (!multiSelect_) {
        return index == itemIndex_ && index >= 0;
    }
    // selected_ grows only in SetSelected, so it can be shorter than the item list; indices past
    // its end read as unselected.
    return index >= 0 && index < static_cast<int>(selected_.size()) && selected_[static_cast<size_t>(index)];
}

void TListBox::SetSelected(int index, bool v)
{
    if (index < 0 || index >= items_.Count()) {
        // Unlike SetItemIndex, a bad index throws here.
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    }
    if (!multiSelect_) {
        // Selecting moves the single index; deselecting clears it only when that item was the
        // selected one.
        if (v) {
            itemIndex_ = index;
        } else if (itemIndex_ == index) {
            itemIndex_ = -1;
        }
        return;
    }
    selected_.resize(static_cast<size_t>(items_.Count()), false);
    selected_[static_cast<size_t>(index)] = v;
}

int TListBox::SelCount() const
{
    if (!multiSelect_) {
        // -1 marks a single-select list.
        return -1;
    }
    int n = 0;
    for (int i = 0; i < items_.Count(); ++i) {
        n += Selected(i) ? 1 : 0;
    }
    return n;
}

void TListBox::Clear()
{
    items_.Clear();
    itemIndex_ = -1;
    selected_.clear();
}

void TListBox::PickItem(int index)
{
    if (index < 0 || index >= items_.Count()) {
        return;
    }
    itemIndex_ = index;
    // A pick, like a plain click, leaves this item alone selected in a multi-select list.
    if (multiSelect_) {
        selected_.assign(static_cast<size_t>(items_.Count()), false);
        selected_[static_cast<size_t>(index)] = true;
    }
    Click();
}

void TListBox::DefaultKeyDown(Word& key, TShiftState)
{
    // Down from -1 picks item 0.
    if (key == VK_DOWN && itemIndex_ + 1 < items_.Count()) {
        PickItem(itemIndex_ + 1);
    } else if (key == VK_UP && itemIndex_ > 0) {
        PickItem(itemIndex_ - 1);
    }
}

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {}
TGroupBox::~TGroupBox() = default;
