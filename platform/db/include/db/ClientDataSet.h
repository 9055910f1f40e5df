// TClientDataSet: a dataset in memory with the same interface as a query. It is filled from its
// field definitions (CreateDataSet, empty) or, through a TDataSetProvider, from another dataset's
// rows at each opening. Edits stay in memory.
#pragma once

#include <string>

#include "db/DataSet.h"

class DB_API TDataSetProvider : public TComponent {
public:
    explicit TDataSetProvider(TComponent* owner) : TComponent(owner) {}
    ~TDataSetProvider() override;
    [[nodiscard]] TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TDataSet* dataSet_ = nullptr;
};

class DB_API TClientDataSet : public TDataSet {
public:
    explicit TClientDataSet(TComponent* owner) : TDataSet(owner) {}
    ~TClientDataSet() override;

    // The provider is found by name among the owner's components when the dataset opens.
    [[nodiscard]] const std::string& ProviderName() const { return providerName_; }
    void SetProviderName(const std::string& name);
    void SetProvider(TDataSetProvider* provider);
    [[nodiscard]] TDataSetProvider* Provider() const { return provider_; }

    void CreateDataSet();  // opens empty with the field definitions (or the persistent fields)
    void EmptyDataSet();   // removes every record

protected:
    void InternalOpen(TFieldDefs& defs, std::vector<Row>& rows) override;
    bool InternalRefresh(std::vector<Row>& rows) override;  // the provider's rows again, if any
    void Notification(TComponent* component, TOperation operation) override;

private:
    [[nodiscard]] TDataSetProvider* findProvider() const;
    std::string providerName_;
    TDataSetProvider* provider_ = nullptr;
    bool creating_ = false;
};
