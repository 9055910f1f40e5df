// The grid pack's stand-alone editors that screens place on their forms: radio groups, date edits,
// a check box and a combo box, with the data-aware ones bound to a field by name. They hold their
// value and are enabled, disabled and focused like the form layer's controls; the data-aware ones
// keep their binding for the screens but do not read or write the field themselves.
#pragma once

#include <string>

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

// The field a data-aware editor is bound to.
class GRID_API TcxDBEditDataBinding {
public:
    [[nodiscard]] TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* s) { dataSource_ = s; }
    [[nodiscard]] const std::string& DataField() const { return dataField_; }
    void SetDataField(const std::string& f) { dataField_ = f; }

private:
    TDataSource* dataSource_ = nullptr;
    std::string dataField_;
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
    void SetDate(TDateTime d) { date_ = d; }

private:
    TDateTime date_ = 0;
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
    void SetChecked(bool v) { checked_ = v; }
    TcxDBEditDataBinding& DataBinding() { return binding_; }

private:
    bool checked_ = false;
    TcxDBEditDataBinding binding_;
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
