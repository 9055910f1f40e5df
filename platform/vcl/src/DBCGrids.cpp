// The control grid: binding the controls on its one panel to the grid's data source.
#include "vcl/DBCGrids.h"

#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"

namespace {

template <class T>
bool bindAs(TControl* control, TDataSource* source)
{
    if (auto* c = dynamic_cast<T*>(control)) {
        c->SetDataSource(source);
        return true;
    }
    return false;
}

void bind(TWinControl& parent, TDataSource* source)
{
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* c = parent.Controls(i);
        const bool bound = bindAs<TDBEdit>(c, source) || bindAs<TDBText>(c, source) || bindAs<TDBMemo>(c, source) ||
                           bindAs<TDBCheckBox>(c, source) || bindAs<TDBComboBox>(c, source) ||
                           bindAs<TDBRadioGroup>(c, source) || bindAs<TDBLookupComboBox>(c, source) ||
                           bindAs<TDBGrid>(c, source);
        if (!bound) {
            if (auto* w = dynamic_cast<TWinControl*>(c)) {
                bind(*w, source);
            }
        }
    }
}

}  // namespace

TDBCtrlGrid::TDBCtrlGrid(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
}

TDBCtrlGrid::~TDBCtrlGrid() = default;

void TDBCtrlGrid::SetDataSource(TDataSource* source)
{
    if (dataSource_ != nullptr) {
        dataSource_->RemoveFreeNotification(this);
        RemoveFreeNotification(dataSource_);
    }
    dataSource_ = source;
    if (source != nullptr) {
        source->FreeNotification(this);
    }
    bind(*this, source);
}

void TDBCtrlGrid::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == dataSource_) {
        dataSource_ = nullptr;
    }
}
