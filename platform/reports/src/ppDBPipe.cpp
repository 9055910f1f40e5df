// The pipeline only points at its data source or dataset; freeing either clears the pointer, and
// a pipeline with neither reads no rows.
#include "reports/ppDBPipe.h"

#include "db/DataSet.h"

TppDBPipeline::~TppDBPipeline() = default;

void TppDBPipeline::SetDataSource(TDataSource* dataSource)
{
    dataSource_ = dataSource;
    if (dataSource != nullptr) {
        dataSource->FreeNotification(this);
    }
}

void TppDBPipeline::SetDataSet(TDataSet* dataSet)
{
    dataSet_ = dataSet;
    if (dataSet != nullptr) {
        dataSet->FreeNotification(this);
    }
}

TDataSet* TppDBPipeline::DataSet() const
{
    if (dataSource_ != nullptr) {
        return dataSource_->DataSet();
    }
    return dataSet_;
}

TField* TppDBPipeline::FieldByName(const std::string& name) const
{
    TDataSet* ds = DataSet();
    if (ds == nullptr) {
        throw EDatabaseError(Name() + ": no dataset attached");
    }
    return ds->FieldByName(name);
}

void TppDBPipeline::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove) {
        return;
    }
    if (component == dataSource_) {
        dataSource_ = nullptr;
    }
    if (component == dataSet_) {
        dataSet_ = nullptr;
    }
}
