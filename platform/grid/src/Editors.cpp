// The stand-alone editors: each takes the focus by Tab like an edit.
#include "grid/Editors.h"

#include "db/DataSet.h"
#include "db/DataSource.h"

TcxCustomEdit::TcxCustomEdit(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
    SetColor(clWindow);
}

TcxCustomEdit::~TcxCustomEdit() = default;
TcxRadioGroup::TcxRadioGroup(TComponent* owner) : TcxCustomEdit(owner) {}
TcxRadioGroup::~TcxRadioGroup() = default;
TcxDBRadioGroup::~TcxDBRadioGroup() = default;
TcxDateEdit::TcxDateEdit(TComponent* owner) : TcxCustomEdit(owner) {}
TcxDateEdit::~TcxDateEdit() = default;
TcxDBDateEdit::~TcxDBDateEdit() = default;
// A check box shows its parent through, as the form layer's check boxes do.
TcxDBCheckBox::TcxDBCheckBox(TComponent* owner) : TcxCustomEdit(owner)
{
    SetColor(clBtnFace);
}
TcxDBCheckBox::~TcxDBCheckBox() = default;

void TcxDateEdit::SetDate(TDateTime d)
{
    if (d == date_) {
        return;
    }
    date_ = d;
    if (properties_.OnChange) {
        properties_.OnChange(this);
    }
}

void TcxDBCheckBox::SetChecked(bool v)
{
    if (v == checked_) {
        return;
    }
    checked_ = v;
    if (properties_.OnChange) {
        properties_.OnChange(this);
    }
}

void TcxDBCheckBox::Click()
{
    if (properties_.ReadOnly()) {
        return;
    }
    TDataSource* source = binding_.DataSource();
    if (source != nullptr && source->DataSet() != nullptr && !binding_.DataField().empty()) {
        TDataSet* dataSet = source->DataSet();
        if (dataSet->State() != dsEdit && dataSet->State() != dsInsert) {
            dataSet->Edit();
        }
        dataSet->FieldByName(binding_.DataField())->SetAsInteger(checked_ ? 0 : 1);
    }
    SetChecked(!checked_);
    TWinControl::Click();
}
TcxComboBox::TcxComboBox(TComponent* owner) : TcxCustomEdit(owner) {}
TcxComboBox::~TcxComboBox() = default;

void TcxComboBox::SetItemIndex(int i)
{
    itemIndex_ = i >= 0 && i < items_.Count() ? i : -1;
    SetText(itemIndex_ >= 0 ? items_[itemIndex_] : std::string());
}
