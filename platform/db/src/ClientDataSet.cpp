// The in-memory dataset and its provider. Reading the source dataset goes through its row access,
// so the source neither scrolls nor fires its events.
#include "db/ClientDataSet.h"

#include "rtl/ScopeGuard.h"

TDataSetProvider::~TDataSetProvider() = default;

// Stops free notification from the old source and registers it on the new one, so Notification can
// clear the pointer when the source is destroyed.
void TDataSetProvider::SetDataSet(TDataSet* dataSet)
{
    if (dataSet_ != nullptr) {
        dataSet_->RemoveFreeNotification(this);
    }
    dataSet_ = dataSet;
    if (dataSet_ != nullptr) {
        dataSet_->FreeNotification(this);
    }
}

void TDataSetProvider::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // The source dataset is being destroyed, so the provider forgets it and never keeps a dangling
    // pointer.
    if (operation == TOperation::opRemove && component == static_cast<TComponent*>(dataSet_)) {
        dataSet_ = nullptr;
    }
}

TClientDataSet::~TClientDataSet()
{
    CloseNow();
}

void TClientDataSet::Notification(TComponent* component, TOperation operation)
{
    TDataSet::Notification(component, operation);
    if (operation == TOperation::opRemove && component == static_cast<TComponent*>(provider_)) {
        provider_ = nullptr;
    }
}

void TClientDataSet::SetProviderName(const std::string& name)
{
    CheckInactive();
    providerName_ = name;
    // Setting a name drops any directly set provider, so findProvider then looks the name up among
    // the owner's components. This is allowed only while closed.
    SetProvider(nullptr);
}

void TClientDataSet::SetProvider(TDataSetProvider* provider)
{
    if (provider_ != nullptr) {
        provider_->RemoveFreeNotification(this);
    }
    provider_ = provider;
    if (provider_ != nullptr) {
        provider_->FreeNotification(this);
    }
}

// A directly set provider wins. Otherwise, with no name or no owner, the result is nullptr. A name
// that finds nothing, or finds a component that is not a provider, raises.
TDataSetProvider* TClientDataSet::findProvider() const
{
    if (provider_ != nullptr) {
        return provider_;
    }
    if (providerName_.empty() || Owner() == nullptr) {
        return nullptr;
    }
    auto* p = dynamic_cast<TDataSetProvider*>(Owner()->FindComponent(providerName_));
    if (p == nullptr) {
        DatabaseError("Missing data provider or data packet", this);
    }
    return p;
}

void TClientDataSet::CreateDataSet()
{
    CheckInactive();
    // creating_ stays true only while Open runs and is restored afterwards, so InternalOpen skips
    // the provider and builds the structure from the dataset's own defs or fields.
    const TRestoreValue creating(creating_, true);
    Open();
}

void TClientDataSet::EmptyDataSet()
{
    CheckActive();
    // A pending edit or insert is cancelled first, so that Delete only removes posted records.
    if (State() == dsEdit || State() == dsInsert) {
        Cancel();
    }
    DisableControls();
    // Controls are re-enabled even if a Delete throws.
    const TScopeExit enableControls([&] { EnableControls(); });
    First();
    while (!IsEmpty()) {
        Delete();
    }
}

void TClientDataSet::InternalOpen(TFieldDefs& defs, std::vector<Row>& rows)
{
    TDataSetProvider* provider = creating_ ? nullptr : findProvider();
    if (provider == nullptr) {
        // Without a provider, outside CreateDataSet, there are no defs and no fields to build
        // from, so opening fails.
        if (!creating_ && defs.Count() == 0 && FieldCount() == 0) {
            DatabaseError("Missing data provider or data packet", this);
        }
        // Only data fields become defs; fields of any other kind are left out of the structure.
        if (defs.Count() == 0) {
            for (int i = 0; i < FieldCount(); ++i) {
                TField* f = Fields(i);
                if (f->FieldKind() == fkData) {
                    defs.Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
                }
            }
        }
        return;
    }
    TDataSet* source = provider->DataSet();
    if (source == nullptr) {
        DatabaseError("Missing data provider or data packet", this);
    }
    // The source is left as it was found: it is opened if needed and closed again only when it was
    // closed before.
    bool wasActive = source->Active();
    source->Open();
    defs.Clear();
    std::vector<TField*> columns;
    for (int i = 0; i < source->FieldCount(); ++i) {
        TField* f = source->Fields(i);
        defs.Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
        columns.push_back(f);
    }
    // Records are read by number from 1 to count, so a source of 3 records gives rows read at 1, 2
    // and 3, each holding one value per source field.
    int count = source->RecordCount();
    rows.reserve(static_cast<size_t>(count));
    for (int r = 1; r <= count; ++r) {
        Row row;
        row.reserve(columns.size());
        for (TField* f : columns) {
            row.push_back(source->ValueAt(r, *f));
        }
        rows.push_back(std::move(row));
    }
    if (!wasActive) {
        source->Close();
    }
}

// With no provider there is nothing to reload from, so false is returned. Otherwise the rows are
// refilled and the rebuilt defs are discarded.
bool TClientDataSet::InternalRefresh(std::vector<Row>& rows)
{
    if (findProvider() == nullptr) {
        return false;
    }
    TFieldDefs defs;
    InternalOpen(defs, rows);
    return true;
}
