// The database file: a new one is private to its owner, and a file that is not a stand-in
// database is refused without a byte of it changed (an empty file once became a database and a
// foreign SQLite file was switched to WAL, then a misleading ORA-00942 followed).
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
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

long long StoredRounds(const std::string& path, const std::string& user)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT ITERATIONS FROM \"ORA$USERS\" WHERE NAME = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, user.c_str(), -1, SQLITE_TRANSIENT);
    long long rounds = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rounds;
}

// Hashes once all took 10,000 PBKDF2 rounds, fixed in the program. Each now keeps its count; new
// ones take the current recommendation unless the setting lowers it; hashes of older files, kept
// without a count, still log in.
TEST(DatabaseFile, PasswordHashesKeepTheirCountOfRounds)
{
    const char* setting = std::getenv("KAVRO_PBKDF2_ITERATIONS");
    const std::string saved = setting != nullptr ? setting : "";
    std::string path = NewPath("rounds.db");
    {
        std::shared_ptr<Database> db = Database::Create(path);
        setenv("KAVRO_PBKDF2_ITERATIONS", "2000", 1);
        db->CreateUser("BAIXO", "senha-1");
        unsetenv("KAVRO_PBKDF2_ITERATIONS");
        db->CreateUser("PADRAO", "senha-2");
        setenv("KAVRO_PBKDF2_ITERATIONS", "10000", 1);
        db->CreateUser("ANTIGO", "senha-3");
        EXPECT_EQ(StoredRounds(path, "BAIXO"), 2000);
        EXPECT_EQ(StoredRounds(path, "PADRAO"), 600000);
        EXPECT_NO_THROW(db->Connect("PADRAO", "senha-2"));
    }
    // A file from before the count was kept.
    Sql(path, "ALTER TABLE \"ORA$USERS\" DROP COLUMN ITERATIONS; ALTER TABLE \"ORA$ROLES\" DROP COLUMN ITERATIONS;");
    {
        std::shared_ptr<Database> db = Database::Open(path);
        EXPECT_NO_THROW(db->Connect("ANTIGO", "senha-3"));
        EXPECT_THROW(db->Connect("ANTIGO", "senha-x"), EDBEngineError);
        db->SetPassword("ANTIGO", "senha-4");
        EXPECT_NO_THROW(db->Connect("ANTIGO", "senha-4"));
        EXPECT_THROW(db->Connect("ANTIGO", "senha-3"), EDBEngineError);
    }
    if (saved.empty()) {
        unsetenv("KAVRO_PBKDF2_ITERATIONS");
    } else {
        setenv("KAVRO_PBKDF2_ITERATIONS", saved.c_str(), 1);
    }
    RemoveAll(path);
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

// Only a regular file is opened: a FIFO once blocked the open for good, and a device would be read
// without end.
TEST(DatabaseFile, ANameThatIsNoRegularFileIsRefusedAtOnce)
{
    const std::string fifo = NewPath("fifo.db");
    const std::string folder = NewPath("pasta.db");
    RemoveAll(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(folder);
    const std::pair<std::string, std::string> cases[] = {
        {fifo, "the database file is not a file"},
        {"/dev/zero", "the database file is not a file"},
        {folder, "the database file is a folder"},
    };
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path);
        try {
            Database::Open(path);
            ADD_FAILURE() << "opened";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.Message(), "ORA-01034: ORACLE not available (" + why + ")");
        }
    }
    EXPECT_THROW(Database::Create(fifo), EInOutError);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "nothing replaced";
    std::filesystem::remove(fifo);
    std::filesystem::remove(folder);
}

// A new database once replaced the file a session had open, and the session went on writing into
// the unlinked file. A file that any database object has open is never replaced; while one is
// replaced, no session opens it.
TEST(DatabaseFile, AFileASessionHasOpenIsNeverReplacedUnderIt)
{
    const std::string path = NewPath("aberto.db");
    RemoveAll(path);
    std::shared_ptr<Database> db = Database::Create(path);
    db->RunScript("CREATE TABLE KAVRO.T (A NUMBER);\nINSERT INTO KAVRO.T VALUES (1);");
    const std::string refused =
        "The database \"" + path + "\" is open in a session: it is not replaced while one has it open";
    for (const char* how : {"held for a replacement", "created anew"}) {
        SCOPED_TRACE(how);
        try {
            if (std::string(how) == "created anew") {
                (void)Database::Create(path);
            } else {
                const ReplacementHold hold(path);
            }
            ADD_FAILURE() << "replaced";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), refused);
        }
    }
    auto session = db->ConnectAs("KAVRO");
    session->Execute("INSERT INTO KAVRO.T VALUES (2)");
    session->Commit();
    session.reset();
    db.reset();
    EXPECT_EQ(
        Database::Open(path)->ConnectAs("KAVRO")->Execute("SELECT COUNT(*) FROM KAVRO.T").rows.at(0).at(0).AsInteger(),
        2)
        << "what the session saved is in the file";
    {
        const ReplacementHold hold(path);
        try {
            Database::Open(path);
            ADD_FAILURE() << "opened while it was being replaced";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.Message(), "ORA-01034: ORACLE not available (the database file is being replaced)");
        }
    }
    EXPECT_NO_THROW(Database::Open(path));
    RemoveAll(path);
}

}  // namespace
}  // namespace oracle::test
