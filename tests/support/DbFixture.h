// A small world for dataset tests: a fresh stand-in database file, a session opened on it as the
// host opens its own, and the database component "Data_Base" attached to that session, as the
// library's data module is after DBSync. ExpectRows shows what the database held when it differs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/Database.h"
#include "oracle/Oracle.h"

namespace dbtest {

inline constexpr const char* kUser = "KAVRO";
inline constexpr const char* kPassword = "kavro";

class DbWorld {
public:
    // schema: Oracle statements ended by ";" at the end of a line, run as KAVRO.
    explicit DbWorld(const std::string& schema = "");
    ~DbWorld();
    DbWorld(const DbWorld&) = delete;
    DbWorld& operator=(const DbWorld&) = delete;

    [[nodiscard]] oracle::Database& Stand() { return *stand_; }
    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] oracle::Connection& Host() { return *host_; }
    [[nodiscard]] TDatabase& Database() { return *database_; }
    void Run(const std::string& script) { stand_->RunScript(script, kUser); }
    // The rows of a query run on a session of its own (committed data only), each value as text.
    [[nodiscard]] std::vector<std::vector<std::string>> Rows(const std::string& sql);

private:
    std::string path_;
    std::shared_ptr<oracle::Database> stand_;
    std::unique_ptr<oracle::Connection> host_;
    std::unique_ptr<TDatabase> database_;
};

// Fixture holding one DbWorld, made by Schema() in SetUp.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override { world = std::make_unique<DbWorld>(Schema()); }
    void TearDown() override { world.reset(); }
    [[nodiscard]] virtual std::string Schema() const { return ""; }
    std::unique_ptr<DbWorld> world;
};

void ExpectRows(DbWorld& world, const std::string& sql, const std::vector<std::vector<std::string>>& rows);

}  // namespace dbtest
