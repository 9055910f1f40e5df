// TStoredProc: calls one of the database's stored procedures or functions by name, with
// parameters of the modes input, output, input-output and result (a function's value). Prepare
// fills the parameter list from the procedure's declaration when it is empty.
#pragma once

#include <string>

#include "db/Params.h"

class TDatabase;

class DB_API TStoredProc : public TComponent {
public:
    explicit TStoredProc(TComponent* owner) : TComponent(owner) {}
    ~TStoredProc() override;

    [[nodiscard]] const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& name) { databaseName_ = name; }
    [[nodiscard]] const std::string& StoredProcName() const { return procName_; }
    void SetStoredProcName(const std::string& name);
    [[nodiscard]] TParams& Params() { return params_; }
    [[nodiscard]] int ParamCount() const { return params_.Count(); }
    [[nodiscard]] TParam* ParamByName(const std::string& name) const { return params_.ParamByName(name); }
    void Prepare();
    void UnPrepare() { prepared_ = false; }
    [[nodiscard]] bool Prepared() const { return prepared_; }
    void ExecProc();
    void Close() {}

private:
    [[nodiscard]] TDatabase& database() const;
    std::string databaseName_;
    std::string procName_;
    TParams params_;
    bool prepared_ = false;
};
