// The dataset tests' database world.
#include "DbFixture.h"

#include "OracleFixture.h"

#include <atomic>
#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "support/OracleFixture.h"

namespace dbtest {

namespace {

// Gives each world its own file from the process id and an atomic counter, so with process 4242
// successive calls yield db-4242-0.db, then db-4242-1.db, and parallel test processes don't share
// one.
std::string freshPath()
{
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() / "kavro-db-tests";
    std::filesystem::create_directories(dir);
    return (dir / ("db-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".db")).string();
}

// Each row as "  (a, b)" on its own line, or "  (no rows)" for an empty result.
std::string show(const std::vector<std::vector<std::string>>& rows)
{
    std::ostringstream out;
    for (const auto& r : rows) {
        out << "  (";
        for (size_t i = 0; i < r.size(); ++i) {
            out << (i ? ", " : "") << r[i];
        }
        out << ")\n";
    }
    return rows.empty() ? "  (no rows)\n" : out.str();
}

}  // namespace

DbWorld::DbWorld(const std::string& schema) : path_(freshPath())
{
    stand_ = oracle::Database::Create(path_);
    stand_->Code().RecordCalls(true);
    stand_->CreateUser(kUser, kPassword);
    if (!schema.empty()) {
        stand_->RunScript(schema, kUser);
    }
    host_ = stand_->Connect(kUser, kPassword);
    database_ = std::make_unique<TDatabase>(nullptr);
    database_->SetDatabaseName("Data_Base");
    database_->SetDriverName("ORACLE");
    database_->SetLoginPrompt(false);
    database_->Params().SetValues("SERVER NAME", path_);
    database_->Params().SetValues("USER NAME", kUser);
    database_->Params().SetValues("PASSWORD", kPassword);
    // The component keeps only a raw pointer to host_, which is why the destructor frees database_
    // before host_.
    database_->SetHandle(host_.get());
}

DbWorld::~DbWorld()
{
    // Order matters: first the component, then the session it points at, then the database, and
    // only then the files. The error_code overload keeps an absent side file from throwing.
    database_.reset();
    host_.reset();
    stand_.reset();
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(path_ + suffix, ec);
    }
}

std::vector<std::vector<std::string>> DbWorld::Rows(const std::string& sql)
{
    return oracle::test::RowsAsText(stand_->Connect(kUser, kPassword)->Execute(sql));
}

void ExpectRows(DbWorld& world, const std::string& sql, const std::vector<std::vector<std::string>>& rows)
{
    auto got = world.Rows(sql);
    EXPECT_EQ(got, rows) << "query: " << sql << "\nexpected:\n" << show(rows) << "database held:\n" << show(got);
}

}  // namespace dbtest
