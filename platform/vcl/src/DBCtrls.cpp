// The data-aware controls. Showing a record never counts as the user's change: each control marks
// its link modified only for what the user (or code acting for one) did, and a change the dataset
// cannot take is undone without a trace.
#include "vcl/DBCtrls.h"

#include <algorithm>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/WinApi.h"

namespace {

// Typed characters that change an edit's text (backspace, cut, paste, printable ones).
bool editingChar(Char key, bool lineBreaks)
{
    // Enter, line feed and Tab count as edits only when lineBreaks is set, as in the memo; any
    // other character below 32 gives false, so it needs no edit mode.
    return key == 8 || key == 22 || key == 24 || key >= 32 || (lineBreaks && (key == 13 || key == 10 || key == 9));
}

// Keys that delete text (Delete, Shift+Insert pastes).
bool deletingKey(Word key, TShiftState shift)
{
    return key == VK_DELETE || (key == VK_INSERT && shift.Contains(ssShift));
}

// The dataset is editing for this link, after putting it into edit when it was browsing.
bool linkEdit(TFieldDataLink& link)
{
    // CanModify is checked first, so a read-only link is never asked to go into edit. The result
    // is true only when Edit() reports that the dataset is editing.
    return link.CanModify() && link.Edit();
}

// Hands the control's value to the field; a value the field refuses keeps the focus in the control.
void updateOrKeepFocus(TFieldDataLink& link, TWinControl& control)
{
    // The guard acts only when UpdateRecord leaves by an exception. The focus goes back to the
    // control and the exception still reaches the caller, so the caller's code after this call
    // does not run.
    const TScopeFail keepFocus([&] { control.SetFocus(); });
    link.UpdateRecord();
}

// Whether `text` is one of the ";"-separated alternatives of `values`.
bool oneOf(const std::string& text, const std::string& values)
{
    // StrictDelimiter keeps spaces inside an alternative, and AnsiSameText ignores case. For
    // example, values "S;Sim" with text "sim" gives true.
    TStringList list;
    list.Delimiter = ';';
    list.StrictDelimiter = true;
    list.SetDelimitedText(values);
    for (const std::string& v : list) {
        if (AnsiSameText(v, text)) {
            return true;
        }
    }
    return false;
}

// This is the text before the first ";", or the whole string when there is none. Pos is 1-based:
// for "S;Sim", at is 2 and Copy(values, 1, 1) gives "S".
std::string firstOf(const std::string& values)
{
    const int at = Pos(";", values);
    return at == 0 ? values : Copy(values, 1, at - 1);
}

// A click focuses a control that takes the focus; false when the control that had it kept it.
bool focusForClick(TWinControl& control)
{
    // A control that is no tab stop or cannot take the focus still gets the click, with the focus
    // left where it was.
    if (!control.TabStop() || !control.CanFocus()) {
        return true;
    }
    control.SetFocus();
    // When the control that had the focus refuses to let it go (its exit handler throws or
    // refocuses), Focused() is false and the caller drops the click.
    return control.Focused();
}

// A label's caption as it reads, without its hotkey marks.
std::string captionText(const std::string& caption)
{
    return Trim(StripHotkey(caption));
}

bool isSign(Char c)
{
    // Only '-' counts as a sign, so NumberTakesKey refuses '+' in every number field.
    return c == '-';
}

// The user's text into the field: one it cannot read is refused before the field sees it.
void setFieldText(const TControl& control, TField& field, const std::string& text, bool throughSetText)
{
    // A screen that reads the text itself (OnSetText) decides what it takes.
    if ((!throughSetText || !field.OnSetText) && !FieldReadsText(field, text)) {
        // Abort raises the silent exception, so neither store below runs and the field keeps its
        // old value.
        RefuseUnreadableText(&field, FieldNameShown(control, field), text);
    }
    // SetText goes through the field's OnSetText handler, which is the route edits and combo boxes
    // use. SetAsString stores the text as it stands, which is the memo's route.
    if (throughSetText) {
        field.SetText(text);
    } else {
        field.SetAsString(text);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Number keys and texts a field cannot read

TNumberKeys NumberKeysOf(const TField* field)
{
    // A control without a field filters no keys.
    if (field == nullptr) {
        return nkAny;
    }
    // Integer types take only digits. Float, currency and BCD also take one sign and one decimal
    // separator. Every other type, such as dates and strings, is left to FieldReadsText when the
    // value is stored.
    switch (field->DataType()) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint:
            return nkWhole;
        case ftFloat:
        case ftCurrency:
        case ftBCD:
            return nkDecimal;
        default:
            return nkAny;
    }
}

bool NumberTakesKey(TNumberKeys keys, Char key, const std::string& text, int selStart, int selLength)
{
    // Control characters and DEL always pass, so backspace and the clipboard keys are never
    // filtered here.
    if (keys == nkAny || key < 32 || key == 127) {
        return true;
    }
    // The text is converted to UTF-32 so that selStart and selLength count characters, not bytes.
    // Out-of-range selections are clamped into the text. before and after are what remains on each
    // side once the selection is replaced.
    const std::u32string chars = ToUtf32(text);
    const auto size = static_cast<int>(chars.size());
    const int from = std::clamp(selStart, 0, size);
    const int to = std::clamp(from + std::max(selLength, 0), from, size);
    const std::u32string before = chars.substr(0, static_cast<size_t>(from));
    const std::u32string after = chars.substr(static_cast<size_t>(to));
    // Nothing goes in front of a sign.
    if (before.empty() && !after.empty() && isSign(after.front())) {
        return false;
    }
    if (key >= '0' && key <= '9') {
        return true;
    }
    // In a whole-number field every non-digit is refused here, the minus sign included.
    if (keys != nkDecimal) {
        return false;
    }
    if (isSign(key)) {
        return before.empty();
    }
    const auto separator = static_cast<Char>(FormatSettings.DecimalSeparator);
    // At most one separator is allowed outside the selection. With text "1,5", the "," selected
    // and a comma separator, typing "," leaves before "1" and after "5", so it is accepted.
    return key == separator && before.find(separator) == std::u32string::npos &&
           after.find(separator) == std::u32string::npos;
}

bool FieldReadsText(const TField& field, const std::string& text)
{
    // The field's own conversion, without storing nor checking the range.
    try {
        (void)field.Coerce(Variant(text));
    } catch (const EConvertError&) {
        return false;
    }
    return true;
}

std::string UnreadableTextMessage(const TField* field, const std::string& name, const std::string& text)
{
    // No field: a currency editor, which holds a number.
    std::string what = "um valor aceito";
    // The null check comes first, so field is dereferenced only in the later branches. Example: an
    // ftInteger field named "Idade" with text " abc " gives: Valor inválido no campo Idade: "abc"
    // não é um número inteiro.
    if (field == nullptr || NumberKeysOf(field) == nkDecimal) {
        what = "um número";
    } else if (NumberKeysOf(field) == nkWhole) {
        what = "um número inteiro";
    } else if (field->DataType() == ftDate || field->DataType() == ftDateTime) {
        what = "uma data";
    } else if (field->DataType() == ftTime) {
        what = "uma hora";
    }
    return "Valor inválido no campo " + name + ": \"" + Trim(text) + "\" não é " + what + ".";
}

void RefuseUnreadableText(const TField* field, const std::string& name, const std::string& text)
{
    // The dialog is modal, so the user has closed it before Abort cancels the store.
    MessageDlg(UnreadableTextMessage(field, name, text), mtError, {mbOK});
    Abort();
}

std::string FieldNameShown(const TControl& control, const TField& field)
{
    // A label whose FocusControl is this control wins wherever it sits among its siblings.
    // Otherwise only the sibling just before the control in Controls order is tried. Without
    // either, the field's DisplayName is used, as it is for a control with no parent.
    const TWinControl* parent = control.Parent();
    if (parent == nullptr) {
        return field.DisplayName();
    }
    const TControl* before = nullptr;
    bool reached = false;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (const auto* label = dynamic_cast<const TLabel*>(c); label != nullptr && label->FocusControl() == &control) {
            return captionText(label->Caption());
        }
        // reached turns true at the control itself and stays true. From then on before stops
        // changing, while the loop still looks for a focus label later in the list.
        reached = reached || c == &control;
        if (!reached) {
            before = c;
        }
    }
    // A caption just before the control, a label's or that of the check box that switches it on.
    const auto* label = dynamic_cast<const TLabel*>(before);
    // A label whose FocusControl points at another control names that control, not this one.
    const bool names = (label != nullptr && label->FocusControl() == nullptr) || dynamic_cast<const TCheckBox*>(before);
    if (names && !captionText(before->Caption()).empty()) {
        return captionText(before->Caption());
    }
    return field.DisplayName();
}

// ---------------------------------------------------------------------------------------------
// TDBEdit

TDBEdit::TDBEdit(TComponent* owner) : TCustomEdit(owner)
{
    // The record is displayed through showField. It sets showing_ for the duration, so the Change
    // that SetText raises does not mark the link modified.
    showFieldOnChange([this] { showField(); });
    // When the link writes the record, the edit's text goes through setFieldText by way of
    // SetText. Unreadable text is refused with a message, and an OnSetText handler sees the rest.
    link_.OnUpdateData = [this](TObject*) { setFieldText(*this, *link_.Field(), Text(), true); };
}

TDBEdit::~TDBEdit() = default;

void TDBEdit::SetReadOnly(bool v)
{
    // Read-only is set on both the edit and the link, so the link refuses changes too, not only
    // the keyboard.
    TCustomEdit::SetReadOnly(v);
    link_.SetReadOnly(v);
}

void TDBEdit::showField()
{
    std::string text;
    if (TField* f = link_.Field()) {
        // While focused and editable, the control shows Text, the editable form. Otherwise it
        // shows DisplayText, the display form. FocusEnter and FocusExit switch between the two.
        text = focused_ && link_.CanModify() ? f->Text() : f->DisplayText();
    }
    // TRestoreValue sets showing_ to true for this scope and puts the previous value back
    // afterwards.
    const TRestoreValue showing(showing_, true);
    TCustomEdit::SetText(text);
}

bool TDBEdit::beginEdit()
{
    // A read-only edit never puts the dataset into edit.
    return !TCustomEdit::ReadOnly() && linkEdit(link_);
}

void TDBEdit::KeyDown(Word& key, TShiftState shift)
{
    // The base runs first, so a key that an OnKeyDown handler zeroed is not checked here. Delete
    // and Shift+Insert are swallowed when the dataset cannot enter edit.
    TCustomEdit::KeyDown(key, shift);
    if (deletingKey(key, shift) && !beginEdit()) {
        key = 0;
    }
}

void TDBEdit::KeyPress(Char& key)
{
    TCustomEdit::KeyPress(key);
    // A key that cannot go into the number is dropped with a beep before any attempt to enter
    // edit.
    if (key != 0 && !NumberTakesKey(NumberKeysOf(link_.Field()), key, Text(), SelStart(), SelLength())) {
        MessageBeep(0);
        key = 0;
    }
    // A key that changes the text is dropped when the dataset cannot enter edit. Copying and
    // navigation keys never put the dataset into edit.
    if (key != 0 && editingChar(key, false) && key != 3 && !beginEdit()) {
        key = 0;
    }
}

void TDBEdit::Change()
{
    // Only changes not caused by showing the record mark the link modified; the base Change fires
    // in both cases.
    if (!showing_) {
        link_.Modified();
    }
    TCustomEdit::Change();
}

void TDBEdit::FocusEnter()
{
    // focused_ is set before showField, so the editable Text is shown and not the display form.
    focused_ = true;
    // A text the field refused stays for the user to correct.
    if (!link_.IsModified()) {
        showField();
    }
    TCustomEdit::FocusEnter();
}

void TDBEdit::FocusExit()
{
    {
        const TScopeFail keepFocus([this] {
            SelectAll();
            SetFocus();
        });
        // When the field refuses the text, the text is selected and the focus kept. The exception
        // then skips the rest: focused_ stays true and the base FocusExit is not called.
        link_.UpdateRecord();
    }
    focused_ = false;
    // After a successful write, the display form replaces the editable text.
    if (!link_.IsModified()) {
        showField();
    }
    TCustomEdit::FocusExit();
}

// ---------------------------------------------------------------------------------------------
// TDBText

TDBText::TDBText(TComponent* owner) : TLabel(owner)
{
    showFieldOnChange([this] { showField(); });
}

TDBText::~TDBText() = default;

void TDBText::showField()
{
    TField* f = link_.Field();
    // Without a field the caption is empty.
    SetCaption(f != nullptr ? f->DisplayText() : std::string());
}

// ---------------------------------------------------------------------------------------------
// TDBMemo

TDBMemo::TDBMemo(TComponent* owner) : TCustomMemo(owner)
{
    showFieldOnChange([this] { showField(); });
    // The memo stores through SetAsString, so an OnSetText handler is bypassed but unreadable text
    // is still refused.
    link_.OnUpdateData = [this](TObject*) { setFieldText(*this, *link_.Field(), Text(), false); };
}

TDBMemo::~TDBMemo() = default;

void TDBMemo::SetReadOnly(bool v)
{
    TCustomEdit::SetReadOnly(v);
    link_.SetReadOnly(v);
}

void TDBMemo::showField()
{
    TField* f = link_.Field();
    const TRestoreValue showing(showing_, true);
    // The memo always shows AsString, focused or not, with no display form.
    TCustomMemo::SetText(f != nullptr ? f->AsString() : std::string());
}

bool TDBMemo::beginEdit()
{
    return !TCustomEdit::ReadOnly() && linkEdit(link_);
}

void TDBMemo::KeyDown(Word& key, TShiftState shift)
{
    TCustomMemo::KeyDown(key, shift);
    if (deletingKey(key, shift) && !beginEdit()) {
        key = 0;
    }
}

void TDBMemo::KeyPress(Char& key)
{
    TCustomMemo::KeyPress(key);
    // Enter, line feed and Tab also count as edits here, because the memo keeps them.
    if (key != 0 && editingChar(key, true) && key != 3 && !beginEdit()) {
        key = 0;
    }
}

void TDBMemo::Change()
{
    if (!showing_) {
        link_.Modified();
    }
    TCustomMemo::Change();
}

void TDBMemo::FocusExit()
{
    // A refused value leaves by exception, so the base FocusExit is skipped.
    updateOrKeepFocus(link_, *this);
    TCustomMemo::FocusExit();
}

// ---------------------------------------------------------------------------------------------
// TDBCheckBox

TDBCheckBox::TDBCheckBox(TComponent* owner) : TCheckBox(owner)
{
    // User clicks alternate between checked and unchecked; grayed comes only from showField, for a
    // null or unmatched value.
    SetAllowGrayed(false);
    showFieldOnChange([this] { showField(); });
    link_.OnUpdateData = [this](TObject*) { writeField(); };
}

TDBCheckBox::~TDBCheckBox() = default;

void TDBCheckBox::SetValueChecked(const std::string& v)
{
    valueChecked_ = v;
    // A new value list takes effect at once on the shown state.
    showField();
}

void TDBCheckBox::SetValueUnchecked(const std::string& v)
{
    valueUnchecked_ = v;
    showField();
}

TCheckBoxState TDBCheckBox::fieldState() const
{
    TField* f = link_.Field();
    // A missing field and a null value both show grayed.
    if (f == nullptr || f->IsNull()) {
        return cbGrayed;
    }
    if (f->DataType() == ftBoolean) {
        return f->AsBoolean() ? cbChecked : cbUnchecked;
    }
    const std::string text = f->Text();
    // The checked list is tried first, so a text in both lists counts as checked. A text in
    // neither list shows grayed, e.g. "X" with lists "S;Sim" and "N;Não".
    if (oneOf(text, valueChecked_)) {
        return cbChecked;
    }
    if (oneOf(text, valueUnchecked_)) {
        return cbUnchecked;
    }
    return cbGrayed;
}

void TDBCheckBox::showField()
{
    const TRestoreValue showing(showing_, true);
    SetState(fieldState());
}

void TDBCheckBox::writeField()
{
    TField* f = link_.Field();
    // Grayed stores null. Otherwise the box stores a boolean value, or the first alternative of
    // the matching list: unchecked with "N;Não" stores "N".
    if (State() == cbGrayed) {
        f->Clear();
    } else if (f->DataType() == ftBoolean) {
        f->SetAsBoolean(Checked());
    } else {
        f->SetText(firstOf(Checked() ? valueChecked_ : valueUnchecked_));
    }
}

void TDBCheckBox::Click()
{
    // quiet_ swallows the clicks raised by SetState while the dataset is switched into edit below.
    if (quiet_) {
        return;
    }
    // A click raised while the record is shown reaches the base, so OnClick handlers still run,
    // but the link is not marked modified.
    if (showing_) {
        TCheckBox::Click();
        return;
    }
    // The state the user clicked to is captured before Edit, because entering edit shows the
    // record again and overwrites it.
    const TCheckBoxState wanted = State();
    if (!link_.Editing()) {
        // Putting the dataset into edit shows the record again; the user's state is put back after.
        bool editing = false;
        {
            // quiet is declared before the guard, so it is destroyed after it. The guard's
            // SetState therefore still runs with quiet_ true and raises no click.
            const TRestoreValue quiet(quiet_, true);
            const TScopeFail showRecord([this] { SetState(fieldState()); });
            editing = linkEdit(link_);
            // When edit is refused, the record's state comes back and the click ends here, with no
            // Modified and no OnClick.
            SetState(editing ? wanted : fieldState());
        }
        if (!editing) {
            return;
        }
    }
    link_.Modified();
    TCheckBox::Click();
}

void TDBCheckBox::FocusExit()
{
    updateOrKeepFocus(link_, *this);
    TCheckBox::FocusExit();
}

// ---------------------------------------------------------------------------------------------
// TDBComboBox

TDBComboBox::TDBComboBox(TComponent* owner) : TComboBox(owner)
{
    showFieldOnChange([this] { showField(); });
    link_.OnUpdateData = [this](TObject*) { setFieldText(*this, *link_.Field(), Text(), true); };
}

TDBComboBox::~TDBComboBox() = default;

void TDBComboBox::showField()
{
    TField* f = link_.Field();
    const std::string text = f != nullptr ? f->Text() : std::string();
    const TRestoreValue showing(showing_, true);
    // In a drop-down list, a text that is not among the items gives IndexOf -1, so no item is
    // selected.
    if (Style() == csDropDownList) {
        SetItemIndex(Items().IndexOf(text));
    } else {
        TComboBox::SetText(text);
    }
}

void TDBComboBox::Click()
{
    // Clicks raised by showing the record, or while entering edit, are ignored.
    if (quiet_ || showing_) {
        return;
    }
    // refused_ tells the Select that follows this click whether to skip its work. It is reset here
    // so that an earlier refusal does not carry over.
    refused_ = false;
    if (!link_.Editing()) {
        const int wanted = ItemIndex();
        bool editing = false;
        {
            // This guard is declared before quiet, so quiet_ is already restored when showField
            // runs on an exception. showField sets showing_ itself.
            const TScopeFail refuse([this] {
                showField();
                refused_ = true;
            });
            const TRestoreValue quiet(quiet_, true);
            editing = linkEdit(link_);
        }
        if (!editing) {
            // A refusal puts the record's text back and makes the next Select a no-op.
            showField();
            refused_ = true;
            return;
        }
        // Entering edit showed the record again, so the user's chosen item is put back.
        SetItemIndex(wanted);
    }
    TComboBox::Click();
}

void TDBComboBox::Select()
{
    // A refused click skips this Select once, so the link is not marked modified.
    if (refused_) {
        refused_ = false;
        return;
    }
    link_.Modified();
    TComboBox::Select();
}

void TDBComboBox::Change()
{
    // Changes caused by showing the record or entering edit do not reach the base, so OnChange
    // does not fire for them.
    if (showing_ || quiet_) {
        return;
    }
    link_.Modified();
    TComboBox::Change();
}

void TDBComboBox::KeyPress(Char& key)
{
    TComboBox::KeyPress(key);
    // In a drop-down list a letter chooses an item, which Click checks.
    if (key != 0 && Style() != csDropDownList && editingChar(key, false) && !linkEdit(link_)) {
        key = 0;
    }
}

void TDBComboBox::FocusExit()
{
    updateOrKeepFocus(link_, *this);
    TComboBox::FocusExit();
}

// ---------------------------------------------------------------------------------------------
// TDBRadioGroup

TDBRadioGroup::TDBRadioGroup(TComponent* owner) : TCustomRadioGroup(owner)
{
    showFieldOnChange([this] { showField(); });
    // Value() is the selected button's value, or "" when none is selected.
    link_.OnUpdateData = [this](TObject*) { link_.Field()->SetText(Value()); };
    // Items set after the field was shown must show it too; the group rebuilds its buttons first.
    auto rebuild = std::move(Items().OnChange);
    // The group's own handler is captured by value and runs first, so the buttons exist before
    // showField selects one.
    Items().OnChange = [this, rebuild](TStringList& items) {
        rebuild(items);
        showField();
    };
}

TDBRadioGroup::~TDBRadioGroup() = default;

std::string TDBRadioGroup::valueOf(int index) const
{
    if (index < 0) {
        return {};
    }
    // A values_ entry wins over the item caption, and an index past both gives "". For example,
    // with Items "Sim;Não" and values_ "S", valueOf(0) is "S" and valueOf(1) is "Não".
    return index < values_.Count() ? values_[index] : (index < Items().Count() ? Items()[index] : std::string());
}

int TDBRadioGroup::indexOf(const std::string& value) const
{
    // The comparison is exact and case-sensitive. The first matching button wins, and -1 means no
    // button.
    for (int i = 0; i < ButtonCount(); ++i) {
        if (valueOf(i) == value) {
            return i;
        }
    }
    return -1;
}

std::string TDBRadioGroup::Value() const
{
    return valueOf(ItemIndex());
}

void TDBRadioGroup::SetValue(const std::string& value)
{
    SetItemIndex(indexOf(value));
}

void TDBRadioGroup::showField()
{
    TField* f = link_.Field();
    const TRestoreValue showing(showing_, true);
    // A null value clears the selection.
    SetItemIndex(f != nullptr && !f->IsNull() ? indexOf(f->Text()) : -1);
}

void TDBRadioGroup::Click()
{
    if (quiet_ || showing_) {
        return;
    }
    if (!link_.Editing()) {
        const int wanted = ItemIndex();
        bool editing = false;
        {
            const TScopeFail showRecord([this] { showField(); });
            // Selection changes that Edit causes by showing the record are swallowed by quiet_.
            const TRestoreValue quiet(quiet_, true);
            editing = linkEdit(link_);
        }
        if (!editing) {
            showField();
            return;
        }
        // A second quiet guard lets the user's choice be restored without re-entering Click.
        const TRestoreValue quiet(quiet_, true);
        SetItemIndex(wanted);
    }
    link_.Modified();
    TCustomRadioGroup::Click();
}

void TDBRadioGroup::FocusExit()
{
    {
        const TScopeFail keepFocus([this] {
            // On refusal the focus goes to the selected button, or to the first when none is
            // selected. It moves only when that button exists and can take the focus.
            const int at = ItemIndex() >= 0 ? ItemIndex() : 0;
            if (at < ButtonCount() && Buttons(at)->CanFocus()) {
                Buttons(at)->SetFocus();
            }
        });
        link_.UpdateRecord();
    }
    TCustomRadioGroup::FocusExit();
}

// ---------------------------------------------------------------------------------------------
// TDBLookupComboBox

void TLookupListLink::ActiveChanged()
{
    // Opening, closing or changing the list's layout re-reads the shown text.
    combo_.listChanged();
}

void TLookupListLink::LayoutChanged()
{
    combo_.listChanged();
}

// Moves of the list's current record, including those Locate makes, leave the shown text alone.
void TLookupListLink::RecordChanged(TField*) {}

TDBLookupComboBox::TDBLookupComboBox(TComponent* owner) : TCustomControl(owner), listLink_(*this)
{
    SetTabStop(true);
    SetColor(clWindow);
    showFieldOnChange([this] { showField(); });
}

TDBLookupComboBox::~TDBLookupComboBox() = default;

void TDBLookupComboBox::SetKeyField(const std::string& name)
{
    keyField_ = name;
    // Each of these setters re-reads the text at once with the new settings.
    keyValueChanged();
}

void TDBLookupComboBox::SetListField(const std::string& names)
{
    listField_ = names;
    keyValueChanged();
}

void TDBLookupComboBox::SetListFieldIndex(int index)
{
    listFieldIndex_ = index;
    keyValueChanged();
}

TField* TDBLookupComboBox::listKeyField() const
{
    TDataSet* list = listLink_.DataSet();
    // This is null while the list is closed or no key field is named; the other methods treat that
    // as nothing to show or choose.
    if (!listLink_.Active() || list == nullptr || keyField_.empty()) {
        return nullptr;
    }
    return list->FindField(keyField_);
}

TField* TDBLookupComboBox::shownListField() const
{
    TDataSet* list = listLink_.DataSet();
    if (!listLink_.Active() || list == nullptr) {
        return nullptr;
    }
    TStringList names;
    names.Delimiter = ';';
    names.StrictDelimiter = true;
    // listField_ may name several fields. listFieldIndex_ picks one and falls back to the first
    // when out of range: with "Nome;Cidade", index 1 gives Cidade and index 5 gives Nome. Names
    // are trimmed.
    names.SetDelimitedText(listField_);
    // Without a list field the key itself is shown.
    if (names.Count() == 0) {
        return listKeyField();
    }
    const int at = listFieldIndex_ >= 0 && listFieldIndex_ < names.Count() ? listFieldIndex_ : 0;
    return list->FindField(Trim(names[at]));
}

void TDBLookupComboBox::showField()
{
    // Without a data source, the key changes only through SetKeyValue, so a record change has
    // nothing to show here.
    if (link_.DataSource() == nullptr) {
        return;
    }
    TField* f = link_.Field();
    SetKeyValue(f != nullptr ? f->Value() : Variant::Null());
}

void TDBLookupComboBox::SetKeyValue(const Variant& value)
{
    // An empty variant is stored as null, so keyValueChanged treats both alike.
    keyValue_ = value.IsEmpty() ? Variant::Null() : value;
    keyValueChanged();
}

void TDBLookupComboBox::keyValueChanged()
{
    // text_ is cleared first, so a missing field, a null key or a key not in the list all show an
    // empty text.
    text_.clear();
    TField* key = listKeyField();
    TField* shown = shownListField();
    if (key == nullptr || shown == nullptr || keyValue_.IsNull()) {
        return;
    }
    // Locate moves the list's current record to the key's row, and DisplayText then reads that
    // row.
    if (listLink_.DataSet()->Locate(keyField_, keyValue_)) {
        text_ = shown->DisplayText();
    }
}

void TDBLookupComboBox::listChanged()
{
    keyValueChanged();
}

std::string TDBLookupComboBox::Text() const
{
    return text_;
}

bool TDBLookupComboBox::CanModify() const
{
    // A combo whose list has no key field, or whose link is read-only, cannot be changed. An
    // unbound combo can otherwise always be changed.
    if (listKeyField() == nullptr || link_.ReadOnly()) {
        return false;
    }
    return link_.DataSource() == nullptr || link_.CanModify();
}

std::vector<std::string> TDBLookupComboBox::ListTexts() const
{
    std::vector<std::string> texts;
    TField* shown = shownListField();
    if (shown == nullptr) {
        return texts;
    }
    TDataSet* list = listLink_.DataSet();
    // Rows are read in order from 1 by value, without moving the list's current record.
    for (int r = 1; r <= list->RecordCount(); ++r) {
        texts.push_back(shown->TextOf(list->ValueAt(r, *shown), true));
    }
    return texts;
}

void TDBLookupComboBox::selectKeyValue(const Variant& value)
{
    if (link_.DataSource() != nullptr) {
        // When bound, the key goes into the field only if the dataset enters edit. Click fires
        // either way, also after a refused edit.
        if (link_.Field() != nullptr && link_.Edit()) {
            link_.Field()->SetValue(value);
        }
    } else {
        SetKeyValue(value);
    }
    Click();
}

void TDBLookupComboBox::PickRow(int recNo)
{
    // OnDropDown and OnCloseUp always fire, even when the row is out of range or nothing can
    // change.
    if (OnDropDown) {
        OnDropDown(this);
    }
    TField* key = listKeyField();
    if (key != nullptr && CanModify() && recNo >= 1 && recNo <= listLink_.DataSet()->RecordCount()) {
        selectKeyValue(listLink_.DataSet()->ValueAt(recNo, *key));
    }
    if (OnCloseUp) {
        OnCloseUp(this);
    }
}

void TDBLookupComboBox::DefaultKeyDown(Word& key, TShiftState shift)
{
    if ((key != VK_UP && key != VK_DOWN) || shift.Contains(ssAlt) || !CanModify()) {
        return;
    }
    TDataSet* list = listLink_.DataSet();
    TField* keyField = listKeyField();
    // From the key's row one step on; without one, the first row.
    if (!keyValue_.IsNull() && list->Locate(keyField_, keyValue_)) {
        if (list->MoveBy(key == VK_DOWN ? 1 : -1) == 0) {
            return;
        }
    } else {
        list->First();
    }
    if (!list->IsEmpty()) {
        // keyField is not null here, because CanModify already required listKeyField.
        selectKeyValue(keyField->Value());
    }
}

// ---------------------------------------------------------------------------------------------
// TDBNavigator

TDBNavigator::TDBNavigator(TComponent* owner) : TPanel(owner)
{
    SetBevelOuter(bvNone);
}

TDBNavigator::~TDBNavigator() = default;

bool TDBNavigator::ButtonEnabled(TNavigateBtn button) const
{
    TDataSet* ds = link_.DataSet();
    if (!link_.Active() || ds == nullptr || !Enabled()) {
        return false;
    }
    // A read-only link disables the buttons that change data, whatever the dataset allows.
    const bool canModify = ds->CanModify() && !link_.ReadOnly();
    const bool editing = ds->State() == dsEdit || ds->State() == dsInsert;
    switch (button) {
        case nbFirst:
        case nbPrior:
            return !ds->Bof();
        case nbNext:
        case nbLast:
            return !ds->Eof();
        case nbInsert:
            return canModify;
        case nbDelete:
            return canModify && !ds->IsEmpty();
        case nbEdit:
            return canModify && !editing;
        case nbPost:
        case nbCancel:
            return canModify && editing;
        // Refresh is enabled whenever the link is active and the navigator is enabled.
        case nbRefresh:
            return true;
    }
    return false;
}

void TDBNavigator::BtnClick(TNavigateBtn button)
{
    TDataSet* ds = link_.DataSet();
    if (link_.Active() && ds != nullptr) {
        if (BeforeAction) {
            // BeforeAction runs before the dataset acts, so it can act on the record still
            // current.
            BeforeAction(this, button);
        }
        switch (button) {
            case nbFirst:
                ds->First();
                break;
            case nbPrior:
                ds->Prior();
                break;
            case nbNext:
                ds->Next();
                break;
            case nbLast:
                ds->Last();
                break;
            case nbInsert:
                ds->Insert();
                break;
            case nbEdit:
                ds->Edit();
                break;
            case nbPost:
                ds->Post();
                break;
            case nbCancel:
                ds->Cancel();
                break;
            case nbRefresh:
                ds->Refresh();
                break;
            case nbDelete:
                // With confirmDelete_ set, any answer other than Cancel deletes the record.
                if (!confirmDelete_ || MessageDlg("Delete record?", mtConfirmation, {mbOK, mbCancel}) != mrCancel) {
                    ds->Delete();
                }
                break;
        }
    }
    // OnClick fires even when the link is inactive and no action ran.
    if (OnClick) {
        OnClick(this, button);
    }
}

// ---------------------------------------------------------------------------------------------
// The user's actions

TUserRefusal UserPickKey(TDBLookupComboBox& combo, const Variant& key)
{
    // A non-empty TUserRefusal names why the action cannot happen now; an empty one means it was
    // accepted and will be delivered.
    if (TUserRefusal r = ControlReachable(combo); !r.empty()) {
        return r;
    }
    TDataSet* list = combo.ListSource() != nullptr ? combo.ListSource()->DataSet() : nullptr;
    if (list == nullptr || !list->Active()) {
        return DescribeComponent(combo) + " has no open list";
    }
    int recNo = 0;
    if (TField* keyField = list->FindField(combo.KeyField())) {
        // The search stops at the first row whose key equals the value.
        for (int r = 1; r <= list->RecordCount() && recNo == 0; ++r) {
            if (list->ValueAt(r, *keyField) == key) {
                recNo = r;
            }
        }
    }
    if (recNo == 0) {
        return DescribeComponent(combo) + " lists no row of the key " + VarToStr(key);
    }
    // The pick runs later through Deliver. It is dropped if the focus cannot move to the combo at
    // that time.
    Application->Deliver([&combo, recNo] {
        if (focusForClick(combo)) {
            combo.PickRow(recNo);
        }
    });
    return {};
}

TUserRefusal UserClickButton(TDBNavigator& navigator, TNavigateBtn button)
{
    if (TUserRefusal r = ControlReachable(navigator); !r.empty()) {
        return r;
    }
    // Visibility and enabled state are checked now, when the action is requested; BtnClick runs
    // later through Deliver.
    if (!navigator.VisibleButtons().Contains(button)) {
        return DescribeComponent(navigator) + " does not show that button";
    }
    if (!navigator.ButtonEnabled(button)) {
        return "that button of " + DescribeComponent(navigator) + " is disabled";
    }
    Application->Deliver([&navigator, button] { navigator.BtnClick(button); });
    return {};
}
