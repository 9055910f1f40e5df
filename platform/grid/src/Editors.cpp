// The stand-alone editors: each takes the focus by Tab like an edit.
#include "grid/Editors.h"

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
TcxDBCheckBox::TcxDBCheckBox(TComponent* owner) : TcxCustomEdit(owner) {}
TcxDBCheckBox::~TcxDBCheckBox() = default;
TcxComboBox::TcxComboBox(TComponent* owner) : TcxCustomEdit(owner) {}
TcxComboBox::~TcxComboBox() = default;

void TcxComboBox::SetItemIndex(int i)
{
    itemIndex_ = i >= 0 && i < items_.Count() ? i : -1;
    SetText(itemIndex_ >= 0 ? items_[itemIndex_] : std::string());
}
