// TUpdateSQL: the update object that writes a query's cached changes with its three statements.
// ":FIELD" takes the record's new value, ":OLD_FIELD" its original one. A statement that is empty
// or only comments does nothing, so a dataset can keep its changes in memory. The statements can
// be replaced at run time.
#pragma once

#include <string>
#include <vector>

#include "db/DataSet.h"
#include "rtl/Classes.h"

class DB_API TUpdateSQL : public TDataSetUpdateObject {
public:
    explicit TUpdateSQL(TComponent* owner) : TDataSetUpdateObject(owner) {}
    ~TUpdateSQL() override;

    [[nodiscard]] TStringList& InsertSQL() { return insertSQL_; }
    [[nodiscard]] TStringList& ModifySQL() { return modifySQL_; }
    [[nodiscard]] TStringList& DeleteSQL() { return deleteSQL_; }
    [[nodiscard]] TStringList& SQL(TUpdateKind kind);

    void Apply(TUpdateKind kind, TDataSet& dataSet) override;
    [[nodiscard]] std::vector<std::string> WritingStatements() const override;
    // Runs the statement of that kind for the current record of DataSet().
    void ExecSQL(TUpdateKind kind);

private:
    TStringList insertSQL_;
    TStringList modifySQL_;
    TStringList deleteSQL_;
};
