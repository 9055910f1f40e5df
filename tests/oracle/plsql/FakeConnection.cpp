// The recording connection of the interpreter's tests.
#include "FakeConnection.h"

#include <algorithm>
#include <cctype>

namespace plsqltest {

namespace {
// Goes through unsigned char because std::toupper on a negative char is undefined; both
// registration and lookup use it, so names match in any case.
std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
bool StartsWith(const std::string& sql, const char* word)
{
    // Leading spaces, tabs and line breaks are skipped, so an indented "  insert" counts as
    // INSERT; an all-blank statement keeps its blanks and matches no keyword.
    std::string head =
        Upper(sql.substr(sql.find_first_not_of(" \t\r\n") == std::string::npos ? 0 : sql.find_first_not_of(" \t\r\n")));
    return head.rfind(word, 0) == 0;
}
}  // namespace

void FakeCode::Register(oracle::Routine routine)
{
    // A second routine with the same name in any case replaces the first.
    std::string key = Upper(routine.name);
    routines_[key] = std::move(routine);
}

const oracle::Routine* FakeCode::Find(const std::string& name) const
{
    auto it = routines_.find(Upper(name));
    return it == routines_.end() ? nullptr : &it->second;
}

std::vector<oracle::RecordedCall> FakeCode::Calls(const std::string& name) const
{
    std::vector<oracle::RecordedCall> out;
    for (const oracle::RecordedCall& c : calls_) {
        // An empty name returns every recorded call.
        if (name.empty() || c.name == Upper(name)) {
            out.push_back(c);
        }
    }
    return out;
}

Variant FakeCode::Invoke(const std::string& name, oracle::Connection& connection, std::vector<Variant>& args)
{
    const oracle::Routine* r = Find(name);
    // Recorded before the body runs, so a call is kept even when the body throws.
    calls_.push_back(oracle::RecordedCall{Upper(name), args, connection.User()});
    oracle::Call call{connection, args};
    // A routine registered without a body returns NULL.
    return r->body ? r->body(call) : Variant::Null();
}

FakeConnection::FakeConnection() : db(std::make_shared<FakeDatabase>()) {}

oracle::Result FakeConnection::Execute(const std::string& sql, oracle::Binds& binds)
{
    // Recorded before the responder runs; with no responder the answer is an empty default result.
    sent.push_back(Sent{sql, binds});
    oracle::Result r = respond ? respond(sql, binds) : oracle::Result{};
    // Only changes and savepoints open a transaction; queries leave the flag as it is, and only
    // Commit or Rollback clear it.
    if (StartsWith(sql, "INSERT") || StartsWith(sql, "UPDATE") || StartsWith(sql, "DELETE") ||
        StartsWith(sql, "MERGE") || StartsWith(sql, "SAVEPOINT")) {
        inTransaction_ = true;
    }
    return r;
}

void FakeConnection::Commit()
{
    // Commit and rollback go into the same list as markers, so tests can check where they fall
    // among the statements.
    sent.push_back(Sent{"<COMMIT>", {}});
    inTransaction_ = false;
}

void FakeConnection::Rollback()
{
    sent.push_back(Sent{"<ROLLBACK>", {}});
    inTransaction_ = false;
}

Variant FakeConnection::GetState(const std::string& key) const
{
    auto it = state_.find(key);
    // An unknown key reads as NULL.
    return it == state_.end() ? Variant::Null() : it->second;
}

std::vector<std::string> FakeConnection::Log() const
{
    std::vector<std::string> out;
    for (const Sent& s : sent) {
        out.push_back(s.sql);
    }
    return out;
}

oracle::Result Value(Variant v, const std::string& column)
{
    oracle::Result r;
    // One column named `column` and a single row holding `v`.
    r.isQuery = true;
    r.columns.push_back(oracle::Column{column});
    r.rows.push_back({std::move(v)});
    return r;
}

oracle::Result Rows(std::vector<std::string> columns, std::vector<oracle::Row> rows)
{
    oracle::Result r;
    r.isQuery = true;
    for (std::string& c : columns) {
        r.columns.push_back(oracle::Column{std::move(c)});
    }
    r.rows = std::move(rows);
    return r;
}

oracle::Result Changed(long long rows)
{
    oracle::Result r;
    // A non-query answer carrying only the count of changed rows.
    r.rowsAffected = rows;
    return r;
}

}  // namespace plsqltest
