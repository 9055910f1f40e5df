// The database file: a new one is private to its owner, and a file that is not a stand-in
// database is refused without a byte of it changed (an empty file once became a database and a
// foreign SQLite file was switched to WAL, then a misleading ORA-00942 followed).
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/OracleFixture.h"

namespace oracle::test {
namespace {

std::string NewPath(const std::string& name)
{
    auto dir = std::filesystem::temp_directory_path() / "kavro-file-tests";
    std::filesystem::create_directories(dir);
    return (dir / (std::to_string(getpid()) + "-" + name)).string();
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RemoveAll(const std::string& path)
{
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(path + suffix, ec);
    }
}

void Sql(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

int OpenFiles()
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
    return n;
}

TEST(DatabaseFile, IsCreatedPrivateToItsOwner)
{
    std::string path = NewPath("private.db");
    {
        std::shared_ptr<Database> db = Database::Create(path);
        db->RunScript("CREATE TABLE KAVRO.T (A NUMBER);\nINSERT INTO KAVRO.T VALUES (1);");
        auto reader = db->ConnectAs("KAVRO");  // keeps the -wal and -shm files there
        for (const char* suffix : {"", "-wal", "-shm"}) {
            SCOPED_TRACE(suffix);
            struct stat st {};
            ASSERT_EQ(::stat((path + suffix).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
    }
    RemoveAll(path);
}

TEST(DatabaseFile, AFileThatIsNoStandInDatabaseIsRefusedUnchanged)
{
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"an empty file", [](const std::string& p) { std::ofstream(p, std::ios::binary); }},
        {"a text file", [](const std::string& p) { std::ofstream(p, std::ios::binary) << "Pedido 1; Pedido 2\n"; }},
        {"a SQLite file of another program",
         [](const std::string& p) { Sql(p, "CREATE TABLE CLIENTE (ID INTEGER); INSERT INTO CLIENTE VALUES (1);"); }},
        {"a SQLite file in WAL mode",
         [](const std::string& p) { Sql(p, "PRAGMA journal_mode = WAL; CREATE TABLE PEDIDO (ID INTEGER);"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = NewPath("foreign.db");
        RemoveAll(path);
        c.make(path);
        const std::string before = Bytes(path);
        try {
            Database::Open(path);
            ADD_FAILURE() << "opened";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.Message(), "ORA-01034: ORACLE not available (the file is not a stand-in database)");
        }
        EXPECT_EQ(Bytes(path), before);
        EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
        EXPECT_FALSE(std::filesystem::exists(path + "-shm"));
        RemoveAll(path);
    }
}

TEST(DatabaseFile, AFailedOpenKeepsNoFileOpen)
{
    std::string path = NewPath("damaged.db");
    Database::Create(path)->RunScript("CREATE TABLE KAVRO.T (A NUMBER);");
    Sql(path, "UPDATE \"ORA$OBJECTS\" SET DDL = 'CREATE TABLE (' WHERE KIND = 'TABLE'");
    const int before = OpenFiles();
    for (int i = 0; i < 20; ++i) {
        EXPECT_THROW(Database::Open(path), EDBEngineError);
    }
    EXPECT_EQ(OpenFiles(), before);
    RemoveAll(path);
}

}  // namespace
}  // namespace oracle::test
