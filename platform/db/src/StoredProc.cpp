// Stored-procedure calls through the database's entry point for them.
#include "db/StoredProc.h"

#include "DbEngine.h"
#include "db/Database.h"
#include "db/Session.h"

TStoredProc::~TStoredProc() = default;

void TStoredProc::SetStoredProcName(const std::string& name)
{
    // A new name drops the prepared state and every parameter, so the next Prepare rebuilds them
    // for the new routine; setting the same name keeps both.
    if (name != procName_) {
        procName_ = name;
        prepared_ = false;
        params_.Clear();
    }
}

TDatabase& TStoredProc::database() const
{
    // The database is looked up by name in the default session on every call; it is never cached.
    TDatabase* db = Session().FindDatabase(databaseName_);
    if (db == nullptr) {
        DatabaseError("Unknown database: " + databaseName_, this);
    }
    return *db;
}

namespace {

// Maps an argument's type to its parameter's field type: numbers become float, dates date-time,
// BLOBs ftOraBlob, CLOBs memo, and every other type string.
TFieldType fieldTypeOf(oracle::DataType t)
{
    switch (t) {
        case oracle::DataType::Number:
            return ftFloat;
        case oracle::DataType::Date:
            return ftDateTime;
        case oracle::DataType::Blob:
            return ftOraBlob;
        case oracle::DataType::Clob:
            return ftMemo;
        default:
            return ftString;
    }
}

}  // namespace

void TStoredProc::Prepare()
{
    if (procName_.empty()) {
        DatabaseError("Stored procedure name missing", this);
    }
    // Parameters are read from the routine's description only when the list is empty, so
    // parameters set up beforehand are kept; a routine that is not found leaves the list empty and
    // still counts as prepared.
    if (params_.Count() == 0) {
        oracle::Connection& c = DbEngine::Session(database());
        const oracle::Routine* r = c.Owner().Code().Find(procName_);
        if (r != nullptr) {
            if (r->isFunction) {
                // A function's return value is listed first, as a result parameter named Result.
                params_.CreateParam(fieldTypeOf(r->returns), "Result", ptResult);
            }
            for (const auto& a : r->arguments) {
                TParamType mode = a.mode == oracle::ParamMode::Out
                                      ? ptOutput
                                      : (a.mode == oracle::ParamMode::InOut ? ptInputOutput : ptInput);
                params_.CreateParam(fieldTypeOf(a.type), a.name, mode);
            }
        }
    }
    prepared_ = true;
}

void TStoredProc::ExecProc()
{
    if (!prepared_) {
        Prepare();
    }
    oracle::Binds binds;
    for (const auto& p : params_) {
        oracle::ParamMode mode = oracle::ParamMode::In;
        if (p->ParamType() == ptOutput || p->ParamType() == ptResult) {
            mode = oracle::ParamMode::Out;
        } else if (p->ParamType() == ptInputOutput) {
            mode = oracle::ParamMode::InOut;
        }
        // Output and result parameters are bound as Null, so their current values are never sent;
        // input-output ones send their bind value.
        binds.Set(p->Name(), mode == oracle::ParamMode::Out ? Variant::Null() : p->BindValue(), mode);
    }
    DbEngine::CallProcedure(database(), procName_, binds);
    // After the call, only parameters that can receive a value are updated, and only when the
    // binds hold an entry of that name.
    for (const auto& p : params_) {
        if (p->ParamType() == ptOutput || p->ParamType() == ptInputOutput || p->ParamType() == ptResult) {
            if (const oracle::Bind* b = binds.Find(p->Name()); b != nullptr) {
                p->SetValue(b->value);
            }
        }
    }
}
