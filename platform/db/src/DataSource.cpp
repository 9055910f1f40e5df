// Data sources and data links: the dataset's notifications spread to every link of every data
// source, in the order the links were made.
#include "db/DataSource.h"

#include <algorithm>

#include "Listeners.h"
#include "db/DataSet.h"
#include "rtl/ScopeGuard.h"

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource()
{
    // Leaving the dataset first takes this source off the dataset's list and ends the mutual free
    // notifications; each link's SetDataSource(nullptr) then calls removeLink on this source and
    // recomputes the link's state as inactive.
    SetDataSet(nullptr);
    for (TDataLink* link : Listeners<TDataLink>(links_)) {
        link->SetDataSource(nullptr);
    }
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    // Setting the same dataset again returns here, so the links are not asked to recompute their
    // state.
    if (dataSet == dataSet_) {
        return;
    }
    // The old dataset is unhooked both ways, from its dataSources_ list and from the free
    // notifications in each direction, so it no longer reaches this source.
    if (dataSet_ != nullptr) {
        auto& list = dataSet_->dataSources_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        dataSet_->RemoveFreeNotification(this);
        RemoveFreeNotification(dataSet_);
    }
    dataSet_ = dataSet;
    if (dataSet_ != nullptr) {
        dataSet_->dataSources_.push_back(this);
        // Registering for free notification makes the dataset's destruction arrive in Notification
        // with opRemove, which clears dataSet_.
        dataSet_->FreeNotification(this);
    }
    // DataSet() now answers differently, so every link recomputes whether it is active and
    // editing.
    for (TDataLink* link : Listeners<TDataLink>(links_)) {
        link->updateState();
    }
}

void TDataSource::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // The dataset is going away: its destructor already dropped this source from its list.
    if (operation == TOperation::opRemove && component == static_cast<TComponent*>(dataSet_)) {
        dataSet_ = nullptr;
        for (TDataLink* link : Listeners<TDataLink>(links_)) {
            link->updateState();
        }
    }
}

TDataSetState TDataSource::State() const
{
    // With no dataset the source reports dsInactive rather than failing.
    return dataSet_ == nullptr ? dsInactive : dataSet_->State();
}

void TDataSource::SetEnabled(bool v)
{
    // Every link recomputes its state even when the value is unchanged; Enabled() is part of each
    // link's active test in updateState.
    enabled_ = v;
    for (TDataLink* link : Listeners<TDataLink>(links_)) {
        link->updateState();
    }
}

void TDataSource::Edit()
{
    // Only a browsing dataset is switched to edit; with autoEdit_ off, or in dsEdit or dsInsert,
    // nothing happens.
    if (autoEdit_ && dataSet_ != nullptr && dataSet_->State() == dsBrowse) {
        dataSet_->Edit();
    }
}

void TDataSource::addLink(TDataLink* link)
{
    // Duplicates are not checked here; SetDataSource returns early for the same source, which
    // keeps one entry per link.
    links_.push_back(link);
}

void TDataSource::removeLink(TDataLink* link)
{
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void TDataSource::dataEvent(TDataEvent event, TField* field, int info)
{
    // State changes reach the links even while the source is disabled; every other event stops at
    // the enabled_ check below.
    if (event == TDataEvent::deUpdateState) {
        for (TDataLink* link : Listeners<TDataLink>(links_)) {
            link->updateState();
        }
        if (OnStateChange) {
            OnStateChange(this);
        }
        return;
    }
    if (!enabled_) {
        return;
    }
    // The source's OnUpdateData runs before the links write their own data back.
    if (event == TDataEvent::deUpdateRecord && OnUpdateData) {
        OnUpdateData(this);
    }
    for (TDataLink* link : Listeners<TDataLink>(links_)) {
        link->dataEvent(event, field, info);
    }
    // OnDataChange receives the field only for deFieldChange, for example a single edited field,
    // and nullptr for whole-record, scroll, dataset and layout changes; deUpdateRecord and
    // deCheckBrowseMode never fire it.
    if (OnDataChange && (event == TDataEvent::deFieldChange || event == TDataEvent::deRecordChange ||
                         event == TDataEvent::deDataSetChange || event == TDataEvent::deDataSetScroll ||
                         event == TDataEvent::deLayoutChange)) {
        OnDataChange(this, event == TDataEvent::deFieldChange ? field : nullptr);
    }
}

// --- TDataLink ---

TDataLink::TDataLink() = default;

TDataLink::~TDataLink()
{
    if (dataSource_ != nullptr) {
        dataSource_->removeLink(this);
    }
}

void TDataLink::SetDataSource(TDataSource* dataSource)
{
    if (dataSource == dataSource_) {
        return;
    }
    if (dataSource_ != nullptr) {
        dataSource_->removeLink(this);
        // The link lets go of the old data before it takes the new, also between two open ones.
        dataSource_ = nullptr;
        // Moving from source A to B: removed from A, updateState with no source gives inactive and
        // ActiveChanged fires; after joining B, the second updateState makes the link active
        // again.
        updateState();
    }
    dataSource_ = dataSource;
    if (dataSource_ != nullptr) {
        dataSource_->addLink(this);
    }
    updateState();
}

TDataSet* TDataLink::DataSet() const
{
    return dataSource_ == nullptr ? nullptr : dataSource_->DataSet();
}

void TDataLink::SetReadOnly(bool v)
{
    readOnly_ = v;
    updateState();
}

bool TDataLink::Edit()
{
    if (!readOnly_ && dataSource_ != nullptr) {
        dataSource_->Edit();
    }
    // The result is editing_ as updateState last computed it, so it is true only when the link is
    // active, not read-only and the dataset is in dsEdit or dsInsert.
    return editing_;
}

void TDataLink::UpdateRecord()
{
    // A nested UpdateRecord during UpdateData returns here, because updating_ is held true while
    // UpdateData runs.
    if (updating_) {
        return;
    }
    const TRestoreValue updating(updating_, true);
    UpdateData();
}

void TDataLink::updateState()
{
    // Example: an enabled source over an active dataset in dsEdit, with readOnly_ false, gives
    // active and editing both true.
    bool active = dataSource_ != nullptr && dataSource_->Enabled() && DataSet() != nullptr && DataSet()->Active();
    if (active != active_) {
        active_ = active;
        // ActiveChanged fires before EditingChanged, and StateChanged runs on every call even when
        // neither flag moved.
        ActiveChanged();
    }
    TDataSetState state = active ? DataSet()->State() : dsInactive;
    bool editing = active && !readOnly_ && (state == dsEdit || state == dsInsert);
    if (editing != editing_) {
        editing_ = editing;
        EditingChanged();
    }
    StateChanged();
}

void TDataLink::dataEvent(TDataEvent event, TField* field, int info)
{
    // An inactive link ignores every event, including deUpdateState; it becomes active only
    // through the updateState calls made by the source and by SetDataSource.
    if (!active_) {
        return;
    }
    switch (event) {
        case TDataEvent::deFieldChange:
            RecordChanged(field);
            break;
        case TDataEvent::deRecordChange:
            RecordChanged(nullptr);
            break;
        case TDataEvent::deDataSetChange:
            DataSetChanged();
            break;
        case TDataEvent::deDataSetScroll:
            DataSetScrolled(info);
            break;
        case TDataEvent::deLayoutChange:
            LayoutChanged();
            break;
        case TDataEvent::deUpdateRecord:
            UpdateRecord();
            break;
        case TDataEvent::deCheckBrowseMode:
            CheckBrowseMode();
            break;
        case TDataEvent::deUpdateState:
            updateState();
            break;
    }
}

// --- TFieldDataLink ---

void TFieldDataLink::SetFieldName(const std::string& name)
{
    fieldName_ = name;
    // The field is looked up again at once; while the link is inactive, or with an empty name,
    // field_ becomes null.
    updateField();
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && field_ != nullptr && field_->CanModify();
}

void TFieldDataLink::Reset()
{
    RecordChanged(nullptr);
}

void TFieldDataLink::updateField()
{
    TField* f = nullptr;
    // The dataset is only searched when the link is active and a name is set.
    if (Active() && !fieldName_.empty()) {
        f = DataSet()->FindField(fieldName_);
    }
    // Only a different field clears modified_ and fires OnDataChange; finding the same field again
    // does neither.
    if (f != field_) {
        field_ = f;
        modified_ = false;
        if (OnDataChange) {
            OnDataChange(nullptr);
        }
    }
}

void TFieldDataLink::ActiveChanged()
{
    // The field is resolved before OnActiveChange, so handlers see the field of the new state.
    updateField();
    if (OnActiveChange) {
        OnActiveChange(nullptr);
    }
}

void TFieldDataLink::EditingChanged()
{
    if (OnEditingChange) {
        OnEditingChange(nullptr);
    }
}

void TFieldDataLink::LayoutChanged()
{
    updateField();
    // The field may have changed with the layout; RecordChanged(nullptr) then forces a refresh
    // either way.
    RecordChanged(nullptr);
}

void TFieldDataLink::RecordChanged(TField* field)
{
    // nullptr means the whole record changed; a change to another field leaves modified_ and the
    // display untouched.
    if (field == nullptr || field == field_) {
        modified_ = false;
        if (OnDataChange) {
            OnDataChange(nullptr);
        }
    }
}

void TFieldDataLink::UpdateData()
{
    if (modified_) {
        if (field_ != nullptr && OnUpdateData) {
            OnUpdateData(nullptr);
        }
        // modified_ is cleared even when there is no field or no OnUpdateData handler to take the
        // value.
        modified_ = false;
    }
}
