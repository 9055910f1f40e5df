// The masked edit: the mask is parsed once into places; typing fills them in order and skips the
// literals. The refusal on exit puts the focus back before it raises.
#include "vcl/Mask.h"

#include <algorithm>

#include "rtl/SysUtils.h"
#include "vcl/WinApi.h"

// SetEditMask cuts the mask at its first ';' into a body and option fields. It turns the body into
// slots, each a literal or a placeholder with a required flag and a case mode, and stores a
// display string with one character per slot. Key presses, Backspace and Delete edit that display
// in place and move the caret past literals. Text turns the display back into a value and SetText
// spreads a value over the slots. On focus exit after changes, ValidateEdit finds the first
// required slot still blank, brings the focus back, places the caret there and throws
// EDBEditError.
EDBEditError::~EDBEditError() = default;

namespace {

bool isDigit(Char c)
{
    return c >= U'0' && c <= U'9';
}

bool isLetter(Char c)
{
    // Every code point from 0xC0 up counts as a letter, whatever its category.
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c >= 0xC0;
}

}  // namespace

TMaskEdit::TMaskEdit(TComponent* owner) : TCustomEdit(owner) {}
TMaskEdit::~TMaskEdit() = default;

void TMaskEdit::SetEditMask(const std::string& mask)
{
    editMask_ = mask;
    slots_.clear();
    // The defaults are reset on every call: literals are saved and the blank is '_'.
    saveLiterals_ = true;
    blank_ = U'_';
    std::u32string chars = ToUtf32(mask);
    // The last two ';'-separated fields are "save literals" and the blank character.
    std::u32string body = chars;
    const size_t first = chars.find(U';');
    if (first != std::u32string::npos) {
        body = chars.substr(0, first);
        std::u32string rest = chars.substr(first + 1);
        // Literals are left out only when the second field starts with '0'. For "!99/99;0;*" the
        // body is "!99/99", literals are not saved and the blank is '*'.
        saveLiterals_ = rest.empty() || rest[0] != U'0';
        const size_t second = rest.find(U';');
        if (second != std::u32string::npos && second + 1 < rest.size()) {
            blank_ = rest[second + 1];
        }
    }
    int caseMode = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        const Char c = body[i];
        Slot slot;
        switch (c) {
            case U'>':
                // A lone '>' sets upper case. The pair "><" turns case off, and its '<' is
                // consumed. A lone '<' sets lower case. Each mode applies to the placeholders that
                // follow it.
                caseMode = (i + 1 < body.size() && body[i + 1] == U'<') ? 0 : 1;
                if (caseMode == 0) {
                    ++i;
                }
                continue;
            case U'<':
                caseMode = -1;
                continue;
            case U'!':
                // '!' adds no slot and has no effect here.
                continue;
            case U'\\':
                // A backslash makes the next character a literal. A trailing backslash is dropped.
                if (i + 1 < body.size()) {
                    slot.literal = true;
                    slot.ch = body[++i];
                    slots_.push_back(slot);
                }
                continue;
            case U'0':
            case U'L':
            case U'A':
            case U'C':
                // The upper-case placeholders are required; the fallthrough builds the rest of the
                // slot the same way as for the optional ones.
                slot.required = true;
                [[fallthrough]];
            case U'9':
            case U'#':
            case U'l':
            case U'a':
            case U'c':
                slot.ch = c;
                slot.caseMode = caseMode;
                slots_.push_back(slot);
                continue;
            default:
                // Any other character becomes a literal shown as it is.
                slot.literal = true;
                slot.ch = c;
                slots_.push_back(slot);
                continue;
        }
    }
    std::u32string shown;
    for (const Slot& s : slots_) {
        // The display has exactly one character per slot, so indexes into Chars() and slots_
        // match. Every editing method relies on this.
        shown += s.literal ? s.ch : blank_;
    }
    StoreChars(shown);
}

bool TMaskEdit::fits(const Slot& slot, Char c) const
{
    // 'C' and 'c' reach the default case and accept any non-control character.
    switch (slot.ch) {
        case U'0':
        case U'9':
            return isDigit(c);
        case U'#':
            return isDigit(c) || c == U'+' || c == U'-';
        case U'L':
        case U'l':
            return isLetter(c);
        case U'A':
        case U'a':
            return isLetter(c) || isDigit(c);
        default:
            return c >= 32;
    }
}

int TMaskEdit::nextEditable(int from) const
{
    // A negative start is treated as 0. -1 means no editable slot at or after it.
    for (int i = std::max(from, 0); i < static_cast<int>(slots_.size()); ++i) {
        if (!slots_[static_cast<size_t>(i)].literal) {
            return i;
        }
    }
    return -1;
}

int TMaskEdit::previousEditable(int before) const
{
    // The search starts just before the given index and goes backward. -1 means none.
    for (int i = before - 1; i >= 0; --i) {
        if (!slots_[static_cast<size_t>(i)].literal) {
            return i;
        }
    }
    return -1;
}

std::string TMaskEdit::Text() const
{
    if (!IsMasked()) {
        return TCustomEdit::Text();
    }
    const std::u32string shown = Chars();
    std::u32string text;
    // Blanks in editable slots become spaces and trailing spaces are trimmed. For mask "99/99"
    // showing "1_/__" the result is "1 /", or "1" when literals are not saved.
    for (size_t i = 0; i < slots_.size() && i < shown.size(); ++i) {
        if (slots_[i].literal && !saveLiterals_) {
            continue;
        }
        text += shown[i] == blank_ && !slots_[i].literal ? U' ' : shown[i];
    }
    return TrimRight(FromUtf32(text));
}

void TMaskEdit::SetText(const std::string& text)
{
    if (!IsMasked()) {
        TCustomEdit::SetText(text);
        return;
    }
    const std::u32string in = ToUtf32(text);
    std::u32string shown;
    size_t next = 0;
    for (const Slot& s : slots_) {
        if (s.literal) {
            shown += s.ch;
            // When literals are saved, the input is expected to contain them, so one input
            // character is skipped per literal, whatever it is. Input characters are not checked
            // with fits, and spaces become the blank.
            if (saveLiterals_ && next < in.size()) {
                ++next;
            }
            continue;
        }
        const Char c = next < in.size() ? in[next++] : blank_;
        shown += c == U' ' ? blank_ : c;
    }
    // An unchanged display fires no Change and leaves Modified as it is.
    if (shown == Chars()) {
        return;
    }
    StoreChars(shown);
    SetSelStart(0);
    SetModified(false);
    Change();
}

void TMaskEdit::DefaultKeyPress(Char key)
{
    if (!IsMasked()) {
        TCustomEdit::DefaultKeyPress(key);
        return;
    }
    if (ReadOnly()) {
        return;
    }
    std::u32string shown = Chars();
    // Backspace (8) ignores the selection. It blanks the nearest editable slot before the caret
    // and puts the caret there.
    if (key == 8) {
        const int at = previousEditable(SelStart());
        if (at >= 0) {
            shown[static_cast<size_t>(at)] = blank_;
            StoreChars(shown);
            SetSelStart(at);
            SetModified(true);
            Change();
        }
        return;
    }
    if (key < 32) {
        return;
    }
    // Typing over a selection blanks it first.
    for (int i = SelStart(); i < SelStart() + SelLength() && i < static_cast<int>(shown.size()); ++i) {
        if (!slots_[static_cast<size_t>(i)].literal) {
            shown[static_cast<size_t>(i)] = blank_;
        }
    }
    const int at = nextEditable(SelStart());
    // A rejected key only beeps. The selection blanking above is lost too, because shown is a
    // local copy that is never stored.
    if (at < 0 || !fits(slots_[static_cast<size_t>(at)], key)) {
        MessageBeep(0);
        return;
    }
    Char put = key;
    const int caseMode = slots_[static_cast<size_t>(at)].caseMode;
    if (caseMode != 0) {
        // Case is changed by a round trip through the Ansi case functions, and the first code
        // point of the result is used.
        const std::string one = FromUtf32(std::u32string(1, key));
        put = ToUtf32(caseMode > 0 ? AnsiUpperCase(one) : AnsiLowerCase(one)).at(0);
    }
    shown[static_cast<size_t>(at)] = put;
    StoreChars(shown);
    const int after = nextEditable(at + 1);
    // The caret skips the literals after the typed slot. After the last editable slot it goes to
    // the end.
    SetSelStart(after >= 0 ? after : static_cast<int>(shown.size()));
    SetModified(true);
    Change();
}

void TMaskEdit::DefaultKeyDown(Word& key, TShiftState shift)
{
    // In a masked edit Delete never reaches the base handler. It blanks the next editable slot
    // without moving the caret, and does nothing when read-only.
    if (IsMasked() && key == VK_DELETE) {
        const int at = nextEditable(SelStart());
        if (at >= 0 && !ReadOnly()) {
            std::u32string shown = Chars();
            shown[static_cast<size_t>(at)] = blank_;
            StoreChars(shown);
            SetModified(true);
            Change();
        }
        return;
    }
    TCustomEdit::DefaultKeyDown(key, shift);
}

void TMaskEdit::ValidateEdit()
{
    const std::u32string shown = Chars();
    for (size_t i = 0; i < slots_.size() && i < shown.size(); ++i) {
        // Slots are checked in order, so the first required blank is reported.
        if (slots_[i].required && shown[i] == blank_) {
            // The focus comes back first, then the caret goes to the blank place.
            if (CanFocus()) {
                SetFocus();
            }
            SetSelStart(static_cast<int>(i));
            MessageBeep(0);
            throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
        }
    }
}

void TMaskEdit::FocusExit()
{
    if (IsMasked() && Modified()) {
        // Validation runs only after changes. If it throws, the base FocusExit is skipped and the
        // focus stays.
        ValidateEdit();
    }
    TCustomEdit::FocusExit();
}
