// The stand-alone editors: each takes the focus by Tab like an edit.
#include "grid/Editors.h"

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Field.h"

TcxCustomEdit::TcxCustomEdit(TComponent* owner) : TWinControl(owner)
{
    // An editor built on this base starts as a Tab stop painted in the window colour; a subclass
    // may change the colour afterwards, as the check box does.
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
    // The box re-reads its field both when the record's data changes and when the link's active
    // state changes, so it follows record moves as well as the link opening or closing.
    link_.OnDataChange = [this](TObject*) { showField(); };
    link_.OnActiveChange = [this](TObject*) { showField(); };
}
TcxDBCheckBox::~TcxDBCheckBox() = default;

void TcxDBEditDataBinding::SetDataSource(TDataSource* s)
{
    dataSource_ = s;
    // With no link the binding only remembers the source and field; with one, each setter also
    // passes the new value on to it.
    if (link_ != nullptr) {
        link_->SetDataSource(s);
    }
}

void TcxDBEditDataBinding::SetDataField(const std::string& f)
{
    dataField_ = f;
    if (link_ != nullptr) {
        link_->SetFieldName(f);
    }
}

void TcxDBCheckBox::showField()
{
    TField* f = link_.Field();
    if (f == nullptr) {
        // A box bound to no open field keeps what the screen gave it.
        if (!link_.Active() && link_.DataSource() != nullptr && !link_.FieldName().empty()) {
            // Only a link that names a source and a field but is inactive shows unchecked; a box
            // with no source or no field name keeps its state.
            SetChecked(false);
        }
        return;
    }
    // A Null shows unchecked and a boolean field is read directly; any other type is checked only
    // when its text is exactly "1", so "0", "true" or " 1" leave it unchecked.
    if (f->IsNull()) {
        SetChecked(false);
    } else if (f->DataType() == ftBoolean) {
        SetChecked(f->AsBoolean());
    } else {
        SetChecked(f->AsString() == "1");
    }
}

void TcxDateEdit::SetDate(TDateTime d)
{
    // OnChange runs only for a real change; setting the same date again raises nothing.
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
    // The same guard as SetDate: when showField reloads an unchanged value, no change event runs.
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
    // A read-only box ignores the click completely, including the base Click below.
    if (properties_.ReadOnly()) {
        return;
    }
    TDataSource* source = binding_.DataSource();
    // The target state is taken before the field is written, because that write can reach
    // showField and change checked_ first.
    const bool wanted = !checked_;
    if (source != nullptr && source->DataSet() != nullptr && !binding_.DataField().empty()) {
        TDataSet* dataSet = source->DataSet();
        // An edit or insert already under way is kept; Edit is called only from any other state.
        if (dataSet->State() != dsEdit && dataSet->State() != dsInsert) {
            dataSet->Edit();
        }
        // Writing the field shows it, and the change event runs then.
        dataSet->FieldByName(binding_.DataField())->SetAsInteger(wanted ? 1 : 0);
    }
    // An unbound box toggles here; when the field write already showed the value, checked_ is
    // equal and no second change event runs.
    SetChecked(wanted);
    TWinControl::Click();
}
TcxComboBox::TcxComboBox(TComponent* owner) : TcxCustomEdit(owner) {}
TcxComboBox::~TcxComboBox() = default;

void TcxComboBox::SetItemIndex(int i)
{
    // An index outside the list becomes -1 and clears the text: for example 3 with three items, or
    // -5, both give -1 and "".
    itemIndex_ = i >= 0 && i < items_.Count() ? i : -1;
    SetText(itemIndex_ >= 0 ? items_[itemIndex_] : std::string());
}
