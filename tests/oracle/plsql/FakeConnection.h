// A connection that records every statement and its binds and answers from a script, so that
// tests pin exactly what the block interpreter sends. Changes open a transaction as Oracle's do.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "oracle/Oracle.h"

// Shows a value in a failed expectation.
inline void PrintTo(const Variant& v, std::ostream* os)
{
    *os << (v.IsNull() ? std::string("NULL") : "'" + v.AsString() + "' (type " + std::to_string(v.Type()) + ")");
}

namespace plsqltest {

struct Sent {
    std::string sql;
    oracle::Binds binds;
};

class FakeCode : public oracle::StoredCode {
public:
    void Register(oracle::Routine routine) override;
    [[nodiscard]] const oracle::Routine* Find(const std::string& name) const override;
    void RecordCalls(bool /*on*/) override {}  // the fake records every call
    [[nodiscard]] std::vector<oracle::RecordedCall> Calls(const std::string& name = "") const override;
    void ClearCalls() override { calls_.clear(); }
    Variant Invoke(const std::string& name, oracle::Connection& connection, std::vector<Variant>& args) override;

private:
    std::map<std::string, oracle::Routine> routines_;
    std::vector<oracle::RecordedCall> calls_;
};

class FakeDatabase : public oracle::Database {
public:
    std::unique_ptr<oracle::Connection> Connect(const std::string&, const std::string&) override { return nullptr; }
    void RunScript(const std::string&, const std::string&) override {}
    void RunScriptFile(const std::string&, const std::string&) override {}
    void CreateUser(const std::string&, const std::string&) override {}
    void CreateRole(const std::string&, const std::string&) override {}
    void GrantRole(const std::string&, const std::string&) override {}
    void SetClock(std::function<TDateTime()>) override {}
    [[nodiscard]] TDateTime SysDate() const override { return 0; }
    [[nodiscard]] oracle::StoredCode& Code() override { return code; }
    [[nodiscard]] const std::string& Path() const override { return path; }

    FakeCode code;
    std::string path = ":fake:";
};

class FakeConnection : public oracle::Connection {
public:
    FakeConnection();

    using Responder = std::function<oracle::Result(const std::string& sql, const oracle::Binds& binds)>;
    Responder respond;  // consulted for every statement; the default answers nothing

    oracle::Result Execute(const std::string& sql, oracle::Binds& binds) override;
    using oracle::Connection::Execute;
    void Commit() override;
    void Rollback() override;
    [[nodiscard]] bool InTransaction() const override { return inTransaction_; }
    [[nodiscard]] const std::string& User() const override { return user_; }
    [[nodiscard]] int Uid() const override { return 42; }
    [[nodiscard]] oracle::Nls& NlsSettings() override { return nls_; }
    [[nodiscard]] Variant GetState(const std::string& key) const override;
    void SetState(const std::string& key, Variant value) override { state_[key] = std::move(value); }
    [[nodiscard]] oracle::Database& Owner() override { return *db; }

    // The statements sent, COMMIT and ROLLBACK included, in order.
    [[nodiscard]] std::vector<std::string> Log() const;
    std::vector<Sent> sent;
    std::shared_ptr<FakeDatabase> db;

private:
    bool inTransaction_ = false;
    std::string user_ = "KAVRO";
    oracle::Nls nls_;
    std::map<std::string, Variant> state_;
};

// One-value and many-row answers for the responder.
[[nodiscard]] oracle::Result Value(Variant v, const std::string& column = "V");
[[nodiscard]] oracle::Result Rows(std::vector<std::string> columns, std::vector<oracle::Row> rows);
[[nodiscard]] oracle::Result Changed(long long rows);

}  // namespace plsqltest
