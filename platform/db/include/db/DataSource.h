// TDataSource connects a dataset to the controls and grid views that show it; TDataLink is what a
// control or a view holds to hear the dataset (active, scrolled, record or field changed, state
// changed) and to hand its typed text over before a post (UpdateData). TFieldDataLink serves a
// control bound to one field. Links hold no ownership: freeing a data source or a dataset clears them.
#pragma once

#include <string>
#include <vector>

#include "db/DB.h"

class TDataLink;

class DB_API TDataSource : public TComponent {
public:
    explicit TDataSource(TComponent* owner);
    ~TDataSource() override;

    [[nodiscard]] TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    [[nodiscard]] TDataSetState State() const;
    [[nodiscard]] bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool v) { autoEdit_ = v; }
    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    void Edit();  // puts the dataset into edit when AutoEdit allows and it is browsing

    TDataChangeEvent OnDataChange;  // record scrolled or changed (Field null) or one field changed
    TNotifyEvent OnStateChange;
    TNotifyEvent OnUpdateData;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TDataSet;
    friend class TDataLink;
    void dataEvent(TDataEvent event, TField* field, int info);
    void addLink(TDataLink* link);
    void removeLink(TDataLink* link);

    TDataSet* dataSet_ = nullptr;
    bool autoEdit_ = true;
    bool enabled_ = true;
    std::vector<TDataLink*> links_;
};

class DB_API TDataLink {
public:
    TDataLink();
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    [[nodiscard]] TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* dataSource);
    [[nodiscard]] TDataSet* DataSet() const;
    [[nodiscard]] bool Active() const { return active_; }
    [[nodiscard]] bool Editing() const { return editing_; }
    [[nodiscard]] bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    // Puts the dataset into edit through the data source (AutoEdit); true when it is editing.
    bool Edit();
    // Runs UpdateData once (nested calls while posting do nothing).
    void UpdateRecord();

protected:
    friend class TDataSource;
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    virtual void StateChanged() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
    virtual void RecordChanged(TField* /*field*/) {}
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void UpdateData() {}
    virtual void CheckBrowseMode() {}

private:
    void dataEvent(TDataEvent event, TField* field, int info);
    void updateState();

    TDataSource* dataSource_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
    bool readOnly_ = false;
    bool updating_ = false;
};

// The link of a control bound to one field: events instead of overrides, the field found by name
// whenever the dataset opens.
class DB_API TFieldDataLink : public TDataLink {
public:
    [[nodiscard]] const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    [[nodiscard]] TField* Field() const { return field_; }
    [[nodiscard]] bool CanModify() const;
    // The control's text differs from the field: posting will call OnUpdateData first.
    void Modified() { modified_ = true; }
    [[nodiscard]] bool IsModified() const { return modified_; }
    void Reset();  // gives the control the field's value back (OnDataChange)

    TNotifyEvent OnDataChange;  // show the field's value
    TNotifyEvent OnUpdateData;  // write the control's text into Field()
    TNotifyEvent OnEditingChange;
    TNotifyEvent OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void RecordChanged(TField* field) override;
    void LayoutChanged() override;
    void UpdateData() override;

private:
    void updateField();
    std::string fieldName_;
    TField* field_ = nullptr;
    bool modified_ = false;
};
