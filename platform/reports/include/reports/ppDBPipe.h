// TppDBPipeline: what a report reads its rows through, on a data source or directly on a dataset.
// A report walks it from First to Eof with the dataset's controls disabled and puts the cursor back
// where it was; a closed dataset is opened only while OpenDataSource is on.
#pragma once

#include <string>

#include "db/DataSource.h"
#include "db/Field.h"
#include "reports/Export.h"

class REPORTS_API TppDBPipeline : public TComponent {
public:
    explicit TppDBPipeline(TComponent* owner) : TComponent(owner) {}
    ~TppDBPipeline() override;

    [[nodiscard]] TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* dataSource);
    // The data source's dataset, or the one set directly (which a data source then overrides).
    [[nodiscard]] TDataSet* DataSet() const;
    void SetDataSet(TDataSet* dataSet);
    [[nodiscard]] bool OpenDataSource() const { return openDataSource_; }
    void SetOpenDataSource(bool v) { openDataSource_ = v; }

    // Reading the current row; EDatabaseError when the field is not there or nothing is attached.
    [[nodiscard]] TField* FieldByName(const std::string& name) const;
    [[nodiscard]] Variant GetFieldValue(const std::string& name) const { return FieldByName(name)->Value(); }
    [[nodiscard]] std::string GetFieldAsString(const std::string& name) const { return FieldByName(name)->AsString(); }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TDataSource* dataSource_ = nullptr;
    TDataSet* dataSet_ = nullptr;
    bool openDataSource_ = true;
};
