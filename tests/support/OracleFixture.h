// Test support on the Oracle stand-in: a fresh temporary database per test, built from schema/
// (copied from one made per test program, so each test starts clean and fast), a session as KAVRO
// with a fixed clock, and assertions that show the rows that were there when they fail.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "oracle/Oracle.h"

namespace oracle::test {

// A database file of its own in the temporary folder, removed with the object.
class TempDatabase {
public:
    // withSchema: the objects of schema/ (KAVRO_SOURCE_DIR/schema); else an empty database.
    explicit TempDatabase(bool withSchema = true);
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    [[nodiscard]] Database& Db() { return *db_; }
    [[nodiscard]] std::shared_ptr<Database> Shared() { return db_; }
    [[nodiscard]] const std::string& Path() const { return path_; }
    // Closes the database object and opens the file again, as the next run of a program would.
    void Reopen();

private:
    std::string path_;
    std::shared_ptr<Database> db_;
};

using Rows = std::vector<std::vector<Variant>>;

// The rows (and the column names, when given) that `sql` returns, in order.
void ExpectRows(Connection& c, const std::string& sql, const Rows& expected);
void ExpectRows(Connection& c, const std::string& sql, Binds binds, const Rows& expected);
void ExpectColumns(Connection& c, const std::string& sql, const std::vector<std::string>& names);
// The statement fails with this ORA code.
void ExpectOraError(Connection& c, const std::string& sql, int code, Binds binds = {});

[[nodiscard]] std::string Show(const Variant& v);
[[nodiscard]] std::string Show(const Result& r);

// The rows of a result with each value as text ("NULL" for a NULL), to compare with a table.
[[nodiscard]] std::vector<std::vector<std::string>> RowsAsText(const Result& r);

// 15/03/2024 10:20:30, the clock of OracleTest unless a test sets another.
[[nodiscard]] TDateTime FixtureNow();

// A database from schema/ and a session as KAVRO with SYSDATE fixed at FixtureNow().
class OracleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    [[nodiscard]] Database& Db() { return temp_->Db(); }
    [[nodiscard]] Connection& Conn() { return *conn_; }
    // Runs a script (statements ended by ";" at line ends) as KAVRO, committed.
    void Run(const std::string& script);

    std::unique_ptr<TempDatabase> temp_;
    std::unique_ptr<Connection> conn_;
};

}  // namespace oracle::test
