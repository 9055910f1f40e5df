// Data-aware controls: each shows one field of the current record of a data source's dataset.
// What the user types or picks first puts the dataset into edit (when the data source's AutoEdit
// allows it; otherwise the change is refused) and is handed over to the field when the focus
// leaves the control or the record is posted. A value the field refuses keeps the focus in the
// control and the failure goes to the message loop's handler.
#pragma once

#include <functional>
#include <string>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "rtl/Classes.h"
#include "rtl/Set.h"
#include "rtl/Variant.h"
#include "vcl/Export.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/UserInput.h"

// What every control showing one field has: the link to it and its DataSource, DataField and
// Field. It is the control's last base, so the link goes before the control does.
class TFieldLinkedControl {
public:
    [[nodiscard]] TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
    [[nodiscard]] const std::string& DataField() const { return link_.FieldName(); }
    void SetDataField(const std::string& name) { link_.SetFieldName(name); }
    [[nodiscard]] TField* Field() const { return link_.Field(); }

protected:
    TFieldLinkedControl() = default;
    ~TFieldLinkedControl() = default;
    TFieldLinkedControl(const TFieldLinkedControl&) = delete;
    TFieldLinkedControl& operator=(const TFieldLinkedControl&) = delete;

    // The field is shown again whenever the record or the link's activity changes.
    void showFieldOnChange(const std::function<void()>& show)
    {
        link_.OnDataChange = [show](TObject*) { show(); };
        link_.OnActiveChange = [show](TObject*) { show(); };
    }

    TFieldDataLink link_;
};

// What a number field takes from the keyboard, as the data-aware edits filter it: a whole number
// digits only; a number with decimals also one decimal separator and a sign in front of it.
enum TNumberKeys { nkAny, nkWhole, nkDecimal };
[[nodiscard]] VCL_API TNumberKeys NumberKeysOf(const TField* field);
// Whether `key` typed in place of the selection of `text` (SelStart and SelLength in characters) is
// one such a number takes there. Control characters (Backspace, Ctrl+C, Ctrl+V, Ctrl+X) pass.
[[nodiscard]] VCL_API bool NumberTakesKey(TNumberKeys keys, Char key, const std::string& text, int selStart,
                                          int selLength);

// A text the user typed or pasted that the field cannot read (no number, no date) is refused by
// the control with this message, naming the field by what the screen calls it (an editor that
// reads numbers of its own passes no field); the range of a number is the field's own check.
// RefuseUnreadableText shows it once and ends the action with the silent abort; the control keeps
// the text where it was typed.
[[nodiscard]] VCL_API bool FieldReadsText(const TField& field, const std::string& text);
[[nodiscard]] VCL_API std::string UnreadableTextMessage(const TField* field, const std::string& name,
                                                        const std::string& text);
[[noreturn]] VCL_API void RefuseUnreadableText(const TField* field, const std::string& name, const std::string& text);
// What the screen calls the field a control shows: the caption of the label that names the control
// (its FocusControl, else the label just before it), else the field's display name.
[[nodiscard]] VCL_API std::string FieldNameShown(const TControl& control, const TField& field);

// The single-line edit of a field. Focused and editable it shows the field's editing text,
// otherwise its display text. The text goes to the field before OnExit runs.
class VCL_API TDBEdit : public TCustomEdit, public TFieldLinkedControl {
public:
    explicit TDBEdit(TComponent* owner);
    ~TDBEdit() override;

    // Read-only for the user and for the data link alike.
    [[nodiscard]] bool ReadOnly() const { return TCustomEdit::ReadOnly(); }
    void SetReadOnly(bool v);

protected:
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(Char& key) override;
    void Change() override;
    void FocusEnter() override;
    void FocusExit() override;

private:
    void showField();
    [[nodiscard]] bool beginEdit();

    bool showing_ = false;
    bool focused_ = false;
};

// The label of a field: its caption is the field's display text.
class VCL_API TDBText : public TLabel, public TFieldLinkedControl {
public:
    explicit TDBText(TComponent* owner);
    ~TDBText() override;

private:
    void showField();
};

// The multi-line edit of a (memo or text) field; Enter types a line break.
class VCL_API TDBMemo : public TCustomMemo, public TFieldLinkedControl {
public:
    explicit TDBMemo(TComponent* owner);
    ~TDBMemo() override;

    [[nodiscard]] bool ReadOnly() const { return TCustomEdit::ReadOnly(); }
    void SetReadOnly(bool v);

protected:
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(Char& key) override;
    void Change() override;
    void FocusExit() override;

private:
    void showField();
    [[nodiscard]] bool beginEdit();

    bool showing_ = false;
};

// The check box of a field: checked when the field holds ValueChecked (for a Boolean field, when
// it is true), unchecked for ValueUnchecked, grayed for Null or anything else. Each value may list
// alternatives separated by ";"; the first is the one written. OnClick runs whenever the state
// changes, also when a new record shows.
class VCL_API TDBCheckBox : public TCheckBox, public TFieldLinkedControl {
public:
    explicit TDBCheckBox(TComponent* owner);
    ~TDBCheckBox() override;

    [[nodiscard]] bool ReadOnly() const { return link_.ReadOnly(); }
    void SetReadOnly(bool v) { link_.SetReadOnly(v); }
    [[nodiscard]] const std::string& ValueChecked() const { return valueChecked_; }
    void SetValueChecked(const std::string& v);
    [[nodiscard]] const std::string& ValueUnchecked() const { return valueUnchecked_; }
    void SetValueUnchecked(const std::string& v);

    // A change of state (the user's click or code): refused, and undone, when the dataset cannot
    // be edited.
    void Click() override;

protected:
    void FocusExit() override;

private:
    void showField();
    void writeField();
    [[nodiscard]] TCheckBoxState fieldState() const;

    std::string valueChecked_ = "True";
    std::string valueUnchecked_ = "False";
    bool showing_ = false;
    bool quiet_ = false;
};

// The combo box of a text field: the text (drop-down) or the item (drop-down list) is the field's.
class VCL_API TDBComboBox : public TComboBox, public TFieldLinkedControl {
public:
    explicit TDBComboBox(TComponent* owner);
    ~TDBComboBox() override;

    [[nodiscard]] bool ReadOnly() const { return link_.ReadOnly(); }
    void SetReadOnly(bool v) { link_.SetReadOnly(v); }

    // The user's choice of an item: refused, and undone, when the dataset cannot be edited.
    void Click() override;

protected:
    void Change() override;
    void Select() override;
    void KeyPress(Char& key) override;
    void FocusExit() override;

private:
    void showField();

    bool showing_ = false;
    bool quiet_ = false;
    bool refused_ = false;
};

// The radio group of a field: item i stands for Values[i] (for Items[i] when Values has no line
// i). OnClick runs for the user's choice, not for a record being shown.
class VCL_API TDBRadioGroup : public TCustomRadioGroup, public TFieldLinkedControl {
public:
    explicit TDBRadioGroup(TComponent* owner);
    ~TDBRadioGroup() override;

    [[nodiscard]] bool ReadOnly() const { return link_.ReadOnly(); }
    void SetReadOnly(bool v) { link_.SetReadOnly(v); }
    TStringList& Values() { return values_; }
    [[nodiscard]] const TStringList& Values() const { return values_; }
    // The value of the checked item ("" when none); setting it checks the item of that value.
    [[nodiscard]] std::string Value() const;
    void SetValue(const std::string& value);

    void Click() override;

protected:
    void FocusExit() override;

private:
    void showField();
    [[nodiscard]] std::string valueOf(int index) const;
    [[nodiscard]] int indexOf(const std::string& value) const;

    TStringList values_;
    bool showing_ = false;
    bool quiet_ = false;
};

class TDBLookupComboBox;

// The list side of a lookup combo box: it hears the list dataset open, close and change.
class VCL_API TLookupListLink : public TDataLink {
public:
    explicit TLookupListLink(TDBLookupComboBox& combo) : combo_(combo) {}

protected:
    void ActiveChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;

private:
    TDBLookupComboBox& combo_;
};

// A combo box whose list is a dataset (ListSource): it stands for the key (KeyField) of a list
// row and shows that row's list field (ListField, "A;B" for several, ListFieldIndex the one shown).
// Setting KeyValue, by code or through the bound field (DataSource, DataField), positions the list
// dataset on the row of that key. The user's choice writes the key into the bound field at once
// (or, unbound, becomes KeyValue), then OnClick runs; a choice from the opened list ends with
// OnCloseUp.
class VCL_API TDBLookupComboBox : public TCustomControl, public TFieldLinkedControl {
public:
    explicit TDBLookupComboBox(TComponent* owner);
    ~TDBLookupComboBox() override;

    [[nodiscard]] TDataSource* ListSource() const { return listLink_.DataSource(); }
    void SetListSource(TDataSource* source) { listLink_.SetDataSource(source); }
    [[nodiscard]] const std::string& KeyField() const { return keyField_; }
    void SetKeyField(const std::string& name);
    [[nodiscard]] const std::string& ListField() const { return listField_; }
    void SetListField(const std::string& names);
    [[nodiscard]] int ListFieldIndex() const { return listFieldIndex_; }
    void SetListFieldIndex(int index);
    [[nodiscard]] int DropDownRows() const { return dropDownRows_; }
    void SetDropDownRows(int n) { dropDownRows_ = n; }
    [[nodiscard]] bool ReadOnly() const { return link_.ReadOnly(); }
    void SetReadOnly(bool v) { link_.SetReadOnly(v); }

    [[nodiscard]] Variant KeyValue() const { return keyValue_; }
    void SetKeyValue(const Variant& value);
    // The list field of the key's row ("" when the key is in no row).
    [[nodiscard]] std::string Text() const override;
    // Whether the user may choose: the list is open and the bound field (if any) can be changed.
    [[nodiscard]] bool CanModify() const;
    // What the opened list shows: the shown list field of every row of the list dataset.
    [[nodiscard]] std::vector<std::string> ListTexts() const;

    // The user opens the list, chooses the row `recNo` (1-based) and the list closes.
    void PickRow(int recNo);
    [[nodiscard]] bool WantArrows() const override { return true; }

    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    void DefaultKeyDown(Word& key, TShiftState shift) override;

private:
    friend class TLookupListLink;
    void showField();
    void keyValueChanged();
    void listChanged();
    void selectKeyValue(const Variant& value);
    [[nodiscard]] TField* listKeyField() const;
    [[nodiscard]] TField* shownListField() const;

    TLookupListLink listLink_;
    std::string keyField_;
    std::string listField_;
    int listFieldIndex_ = 0;
    int dropDownRows_ = 7;
    Variant keyValue_ = Variant::Null();
    std::string text_;
};

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
using TNavButtonSet = Set<TNavigateBtn>;
using TNavClickEvent = std::function<void(TObject* Sender, TNavigateBtn Button)>;

// The navigator's buttons over a data source. Delete asks "Delete record?" first unless
// ConfirmDelete is off.
class VCL_API TDBNavigator : public TPanel {
public:
    explicit TDBNavigator(TComponent* owner);
    ~TDBNavigator() override;

    [[nodiscard]] TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
    [[nodiscard]] TNavButtonSet VisibleButtons() const { return visibleButtons_; }
    void SetVisibleButtons(TNavButtonSet buttons) { visibleButtons_ = buttons; }
    [[nodiscard]] bool ConfirmDelete() const { return confirmDelete_; }
    void SetConfirmDelete(bool v) { confirmDelete_ = v; }
    // Whether the button is enabled now, by the dataset's state and position.
    [[nodiscard]] bool ButtonEnabled(TNavigateBtn button) const;

    // What a click on the button does: BeforeAction, the dataset's action, OnClick.
    void BtnClick(TNavigateBtn button);

    TNavClickEvent BeforeAction;
    // The navigator's own click event, with the button (it stands in for the control's OnClick).
    TNavClickEvent OnClick;

private:
    TDataLink link_;
    TNavButtonSet visibleButtons_{nbFirst,  nbPrior, nbNext, nbLast,   nbInsert,
                                  nbDelete, nbEdit,  nbPost, nbCancel, nbRefresh};
    bool confirmDelete_ = true;
};

// The user's actions on the data-aware controls, as UserInput.h does for the standard ones.
[[nodiscard]] VCL_API TUserRefusal UserPickKey(TDBLookupComboBox& combo, const Variant& key);
[[nodiscard]] VCL_API TUserRefusal UserClickButton(TDBNavigator& navigator, TNavigateBtn button);
