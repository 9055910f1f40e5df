// Several sessions and processes on one file, their steps in an order the test fixes. Sequences
// once lived in each process and were written back at close, ignoring failures: two processes
// both drew 1, and after a killed process the next one drew its values again. A transaction of
// temporary rows that had read the file once failed at once when it came to write after another
// session's commit.
#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/OracleFixture.h"

namespace oracle::test {
namespace {

std::string NewPath(const std::string& name)
{
    auto dir = std::filesystem::temp_directory_path() / "kavro-concurrency-tests";
    std::filesystem::create_directories(dir);
    return (dir / (std::to_string(getpid()) + "-" + name)).string();
}

void RemoveAll(const std::string& path)
{
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(path + suffix, ec);
    }
}

long long Draw(Connection& c, const std::string& sequence = "SQ")
{
    return c.Execute("SELECT " + sequence + ".NEXTVAL FROM DUAL").rows.at(0).at(0).AsInt64();
}

// A second process on the file, told what to do over a pipe one step at a time; it answers each
// step with the values it drew. It opens the file only after the fork.
class OtherProcess {
public:
    enum Step : char { Draw = 'd', DrawInTransaction = 't', Close = 'c', Die = 'k' };

    explicit OtherProcess(const std::string& path)
    {
        int toChild[2], toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(toParent[0]);
            Serve(path, toChild[0], toParent[1]);
        }
        close(toChild[0]);
        close(toParent[1]);
        out_ = toChild[1];
        in_ = toParent[0];
    }

    ~OtherProcess()
    {
        close(out_);
        close(in_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }

    // Draws `n` values: one statement each, or one INSERT ... SELECT in a transaction it commits.
    std::vector<long long> Ask(Step step, int n = 0)
    {
        char request[2] = {static_cast<char>(step), static_cast<char>(n)};
        EXPECT_EQ(write(out_, request, 2), 2);
        std::vector<long long> values(static_cast<std::size_t>(n));
        std::size_t bytes = values.size() * sizeof(long long);
        char* at = reinterpret_cast<char*>(values.data());
        while (bytes > 0) {
            ssize_t got = read(in_, at, bytes);
            if (got <= 0) {
                ADD_FAILURE() << "the other process gave no answer";
                return {};
            }
            at += got;
            bytes -= static_cast<std::size_t>(got);
        }
        return values;
    }

private:
    [[noreturn]] static void Serve(const std::string& path, int in, int out)
    {
        std::shared_ptr<Database> db = Database::Open(path);
        std::unique_ptr<Connection> c = db->ConnectAs("KAVRO");
        char request[2];
        while (read(in, request, 2) == 2) {
            std::vector<long long> values;
            try {
                if (request[0] == Draw) {
                    for (int i = 0; i < request[1]; ++i) {
                        values.push_back(oracle::test::Draw(*c));
                    }
                } else if (request[0] == DrawInTransaction) {
                    Binds n{{"N", Variant(static_cast<long long>(request[1]))}};
                    c->Execute("INSERT INTO T (ID) SELECT SQ.NEXTVAL FROM NUMEROS WHERE N <= :N", n);
                    for (const Row& r : c->Execute("SELECT ID FROM T ORDER BY ID DESC", n).rows) {
                        if (static_cast<int>(values.size()) < request[1]) {
                            values.push_back(r.at(0).AsInt64());
                        }
                    }
                    c->Commit();
                } else if (request[0] == Close) {
                    c.reset();
                    db.reset();
                } else {
                    kill(getpid(), SIGKILL);  // no destructor, no write-back: as a crash
                }
            } catch (...) {
                _exit(2);
            }
            if (write(out, values.data(), values.size() * sizeof(long long)) < 0) {
                _exit(3);
            }
        }
        _exit(0);
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
};

class SequenceFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = NewPath("sequences.db");
        RemoveAll(path);
        std::string numbers;
        for (int i = 1; i <= 60; ++i) {
            numbers += "INSERT INTO NUMEROS VALUES (" + std::to_string(i) + ");\n";
        }
        // Closed again before any process forks, so that each opens the file on its own.
        Database::Create(path)->RunScript(
            "CREATE SEQUENCE SQ;\nCREATE TABLE T (ID NUMBER(10) PRIMARY KEY);\n"
            "CREATE TABLE NUMEROS (N NUMBER(3));\n" +
                numbers,
            "KAVRO");
    }
    void TearDown() override { RemoveAll(path); }

    std::string path;
};

TEST_F(SequenceFile, TwoProcessesNeverDrawTheSameValue)
{
    OtherProcess other(path);
    std::shared_ptr<Database> db = Database::Open(path);
    std::unique_ptr<Connection> c = db->ConnectAs("KAVRO");
    std::vector<long long> all{Draw(*c)};
    for (long long v : other.Ask(OtherProcess::Draw, 3)) {
        all.push_back(v);
    }
    all.push_back(Draw(*c));
    for (long long v : other.Ask(OtherProcess::DrawInTransaction, 50)) {
        all.push_back(v);
    }
    for (int i = 0; i < 30; ++i) {
        all.push_back(Draw(*c));
    }
    other.Ask(OtherProcess::Close);
    c.reset();
    db.reset();
    all.push_back(Draw(*Database::Open(path)->ConnectAs("KAVRO")));
    EXPECT_EQ(std::set<long long>(all.begin(), all.end()).size(), all.size());
}

TEST_F(SequenceFile, AKilledProcessLeavesNoValueToBeDrawnAgain)
{
    std::vector<long long> drawn;
    {
        OtherProcess other(path);
        drawn = other.Ask(OtherProcess::Draw, 2);
        other.Ask(OtherProcess::Die);
    }
    ASSERT_EQ(drawn.size(), 2u);
    long long next = Draw(*Database::Open(path)->ConnectAs("KAVRO"));
    EXPECT_GT(next, drawn[1]);
}

TEST_F(SequenceFile, ValuesTakenInsideATransactionStayTakenWhenItRollsBack)
{
    long long last = 0;
    long long drawn = 0;
    {
        std::shared_ptr<Database> db = Database::Open(path);
        std::unique_ptr<Connection> c = db->ConnectAs("KAVRO");
        // 60 values: more than one block, so that blocks are taken while the session holds the lock.
        c->Execute("INSERT INTO T (ID) SELECT SQ.NEXTVAL FROM NUMEROS");
        last = c->Execute("SELECT MAX(ID) FROM T").rows.at(0).at(0).AsInt64();
        c->Rollback();
        // A failed statement gives nothing back either.
        EXPECT_THROW(c->Execute("INSERT INTO T (ID) SELECT MOD(SQ.NEXTVAL, 2) FROM NUMEROS"), EDBEngineError);
        drawn = Draw(*c);
        EXPECT_GT(drawn, last);
    }
    OtherProcess other(path);
    std::vector<long long> next = other.Ask(OtherProcess::Draw, 1);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_GT(next[0], drawn);
}

// The host's own session writes its temporary session rows, reads the file, and writes the file
// after the library's session committed there.
TEST(TemporaryRowsTransaction, WritesTheFileAfterAnotherSessionsCommit)
{
    TempDatabase temp(false);
    temp.Db().RunScript(
        "CREATE GLOBAL TEMPORARY TABLE SESSAO (NOME VARCHAR2(30)) ON COMMIT PRESERVE ROWS;\n"
        "CREATE TABLE PEDIDO (ID NUMBER(10));\n",
        "KAVRO");
    std::unique_ptr<Connection> host = temp.Db().ConnectAs("KAVRO");
    std::unique_ptr<Connection> library = temp.Db().ConnectAs("KAVRO");

    host->Execute("INSERT INTO SESSAO VALUES ('*BDE*USER NAME')");
    ExpectRows(*host, "SELECT COUNT(*) FROM PEDIDO", {{Variant(0)}});
    library->Execute("INSERT INTO PEDIDO VALUES (1)");
    library->Commit();
    host->Execute("INSERT INTO PEDIDO VALUES (2)");
    ExpectRows(*host, "SELECT ID FROM PEDIDO ORDER BY ID", {{Variant(1)}, {Variant(2)}});
    host->Rollback();
    ExpectRows(*host, "SELECT COUNT(*) FROM SESSAO", {{Variant(0)}});
    ExpectRows(*host, "SELECT ID FROM PEDIDO", {{Variant(1)}});

    // While another session holds the lock the writer waits for it, then gives up with ORA-00054
    // and keeps its temporary rows; once the lock is free it proceeds.
    host->Execute("INSERT INTO SESSAO VALUES ('*BDE*LANGUAGE')");
    ExpectRows(*host, "SELECT COUNT(*) FROM PEDIDO", {{Variant(1)}});
    library->Execute("INSERT INTO PEDIDO VALUES (3)");
    ExpectOraError(*host, "INSERT INTO PEDIDO VALUES (4)", 54);
    ExpectRows(*host, "SELECT NOME FROM SESSAO", {{Variant("*BDE*LANGUAGE")}});
    library->Commit();
    host->Execute("INSERT INTO PEDIDO VALUES (4)");
    host->Commit();
    ExpectRows(*library, "SELECT ID FROM PEDIDO ORDER BY ID", {{Variant(1)}, {Variant(3)}, {Variant(4)}});
    ExpectRows(*host, "SELECT NOME FROM SESSAO", {{Variant("*BDE*LANGUAGE")}});
}

}  // namespace
}  // namespace oracle::test
