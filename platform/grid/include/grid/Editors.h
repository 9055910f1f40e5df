// The grid pack's stand-alone editors that screens place on their forms: radio groups, date edits,
// a check box and a combo box, with the data-aware ones bound to a field by name. They hold their
// value and are enabled, disabled and focused like the form layer's controls; the data-aware radio
// group and date edit keep their binding for the screens and do not read the field themselves, the
// bound check box shows its field on every record and every change of it. The date edits and the
// check box run their Properties().OnChange whenever their value changes, by code, by the user or
// by the record shown; the user's click on a bound check box also writes 1 or 0 into its field.
#pragma once

#include <string>

#include "db/DataSource.h"
#include "grid/Export.h"
#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "vcl/Controls.h"

class TDataSource;

class GRID_API TcxCustomEdit : public TWinControl {
public:
    explicit TcxCustomEdit(TComponent* owner);
    ~TcxCustomEdit() override;
};

// What an editor's properties hold here: read-only for the user, where its content stands (a
// check box's box: left of its caption, or right of it with taRightJustify), and the change event.
class GRID_API TcxEditProperties {
public:
    [[nodiscard]] bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    [[nodiscard]] TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a) { alignment_ = a; }
    TNotifyEvent OnChange;

private:
    bool readOnly_ = false;
    TAlignment alignment_ = taLeftJustify;
};

// The field a data-aware editor is bound to; an editor that shows its field hands the binding the
// link that follows it.
class GRID_API TcxDBEditDataBinding {
public:
    TcxDBEditDataBinding() = default;
    explicit TcxDBEditDataBinding(TFieldDataLink* link) : link_(link) {}
    [[nodiscard]] TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* s);
    [[nodiscard]] const std::string& DataField() const { return dataField_; }
    void SetDataField(const std::string& f);

private:
    TDataSource* dataSource_ = nullptr;
    std::string dataField_;
    TFieldDataLink* link_ = nullptr;
};

class GRID_API TcxRadioGroup : public TcxCustomEdit {
public:
    explicit TcxRadioGroup(TComponent* owner);
    ~TcxRadioGroup() override;
    TStringList& Items() { return items_; }
    [[nodiscard]] int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int i) { itemIndex_ = i; }

private:
    TStringList items_;
    int itemIndex_ = -1;
};

class GRID_API TcxDBRadioGroup : public TcxRadioGroup {
public:
    using TcxRadioGroup::TcxRadioGroup;
    ~TcxDBRadioGroup() override;
    TcxDBEditDataBinding& DataBinding() { return binding_; }

private:
    TcxDBEditDataBinding binding_;
};

class GRID_API TcxDateEdit : public TcxCustomEdit {
public:
    explicit TcxDateEdit(TComponent* owner);
    ~TcxDateEdit() override;
    [[nodiscard]] TDateTime Date() const { return date_; }
    void SetDate(TDateTime d);
    TcxEditProperties& Properties() { return properties_; }

private:
    TDateTime date_ = 0;
    TcxEditProperties properties_;
};

class GRID_API TcxDBDateEdit : public TcxDateEdit {
public:
    using TcxDateEdit::TcxDateEdit;
    ~TcxDBDateEdit() override;
    TcxDBEditDataBinding& DataBinding() { return binding_; }

private:
    TcxDBEditDataBinding binding_;
};

class GRID_API TcxDBCheckBox : public TcxCustomEdit {
public:
    explicit TcxDBCheckBox(TComponent* owner);
    ~TcxDBCheckBox() override;
    [[nodiscard]] bool Checked() const { return checked_; }
    void SetChecked(bool v);
    TcxDBEditDataBinding& DataBinding() { return binding_; }
    TcxEditProperties& Properties() { return properties_; }
    // The user's click: nothing while read-only; a bound box writes 1 or 0 into its field first
    // (putting the dataset into edit), then shows the new state.
    void Click() override;

private:
    // Checked when the field holds 1 (or true); a closed dataset, Null or any other value unchecks.
    void showField();

    bool checked_ = false;
    TFieldDataLink link_;  // before the binding that points at it
    TcxDBEditDataBinding binding_{&link_};
    TcxEditProperties properties_;
};

class GRID_API TcxComboBox : public TcxCustomEdit {
public:
    explicit TcxComboBox(TComponent* owner);
    ~TcxComboBox() override;
    TStringList& Items() { return items_; }
    [[nodiscard]] const TStringList& Items() const { return items_; }
    [[nodiscard]] int ItemIndex() const { return itemIndex_; }
    // Selects the item and shows its text; -1 clears the text.
    void SetItemIndex(int i);

private:
    TStringList items_;
    int itemIndex_ = -1;
};
