// Scripts and the kavro-sql shell: statements end with ";" at a line end, blocks with "/";
// query output is a tab-separated header and rows; an error exits with 1 and its ORA text.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "Script.h"
#include "support/OracleFixture.h"

namespace oracle::test {
namespace {

TEST(Script, SplitsStatementsAndBlocks)
{
    std::vector<ScriptItem> items = SplitScript(
        "-- a comment\n"
        "CREATE TABLE T (A NUMBER);\n"
        "INSERT INTO T\n  VALUES (';');\n"
        "BEGIN\n  NULL;\nEND;\n/\n"
        "SELECT 1 FROM DUAL;\n");
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, "CREATE TABLE T (A NUMBER)");
    EXPECT_EQ(items[1].text, "INSERT INTO T\n  VALUES (';')");
    EXPECT_EQ(items[2].text, "BEGIN\n  NULL;\nEND;");
    EXPECT_EQ(items[2].line, 5);
    EXPECT_EQ(items[3].text, "SELECT 1 FROM DUAL");
}

// Each line once looked back over the whole statement so far, so that a long statement took
// minutes to split; these run in a blink now.
TEST(Script, SplitsLongStatementsWholeAndBlocksByTheirFirstWord)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t items;
        std::size_t firstSize;
    };
    const std::string blanks(1024 * 1024, '\n');
    std::string list;
    for (int i = 0; i < 80000; ++i) {
        list += i ? ",\n" : "\n";
        list += std::to_string(i);
    }
    const Case cases[] = {
        {"a million blank lines in one statement", "SELECT" + blanks + "1 FROM DUAL;\nSELECT 2 FROM DUAL;\n", 2,
         6 + blanks.size() + 11},
        {"80,000 lines in one statement", "SELECT COUNT(*) FROM DUAL WHERE 1 IN (" + list + ");\n", 1,
         38 + list.size() + 1},
        {"a block of 80,000 lines", "BEGIN\n" + std::string(80000, ';') + "\nNULL;\nEND;\n/\n", 1, 80000 + 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ScriptItem> items = SplitScript(c.text);
        ASSERT_EQ(items.size(), c.items);
        EXPECT_EQ(items[0].text.size(), c.firstSize);
        EXPECT_EQ(items[0].line, 1);
    }
}

std::string RunTool(const std::string& args, const std::string& input, int& status)
{
    auto dir = std::filesystem::temp_directory_path();
    // Each test runs in a process of its own, several at a time.
    const std::string id = std::to_string(getpid());
    std::string in = (dir / ("kavro-sql-in-" + id + ".sql")).string();
    std::string out = (dir / ("kavro-sql-out-" + id + ".txt")).string();
    std::ofstream(in) << input;
    std::string cmd = std::string(KAVRO_SQL_BIN) + " " + args + " " + in + " > " + out + " 2>&1";
    status = std::system(cmd.c_str());
    std::ifstream f(out);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    return text;
}

TEST(Tool, InitRunAndFail)
{
    std::string db =
        (std::filesystem::temp_directory_path() / ("kavro-sql-" + std::to_string(getpid()) + ".db")).string();
    ASSERT_EQ(std::system((std::string(KAVRO_SQL_BIN) + " --init " + db).c_str()), 0);
    int status = 0;
    std::string out = RunTool("--user KAVRO_VEN --sysdate \"2024-03-15 10:20:30\" " + db,
                              "INSERT INTO PEDIDO (SEQUENCIAL_PEDIDO, DATA_EMISSAO) VALUES (1, SYSDATE);\n"
                              "SELECT SEQUENCIAL_PEDIDO, DATA_EMISSAO, 2.5 VALOR, NULL NADA, USER FROM PEDIDO;\n",
                              status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "SEQUENCIAL_PEDIDO\tDATA_EMISSAO\tVALOR\tNADA\tUSER\n1\t15/03/2024\t2,5\t\tKAVRO_VEN\n");
    out = RunTool("--user KAVRO_VEN " + db,
                  "BEGIN\n  UPDATE PEDIDO SET SITUACAO = 'A';\n  UPDATE PEDIDO SET NUMERO_PEDIDO = 10 WHERE SITUACAO = "
                  "'A';\nEND;\n/\n"
                  "SELECT NUMERO_PEDIDO FROM PEDIDO;\n",
                  status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "NUMERO_PEDIDO\n10\n");
    out = RunTool(db, "SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO;\nSELECT 1/0 FROM DUAL;\nSELECT 2 FROM DUAL;\n", status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(out, "COUNT(*)\n1\nORA-01476: divisor is equal to zero\n");
    for (const char* s : {"", "-wal", "-shm"}) {
        std::filesystem::remove(db + s);
    }
}

// The output and exit status of `kavro-sql arguments`, standard input empty.
std::string RunCommandLine(const std::string& arguments, int& status)
{
    const std::string out =
        (std::filesystem::temp_directory_path() / ("kavro-sql-command-line-" + std::to_string(getpid()) + ".txt"))
            .string();
    status = std::system((std::string(KAVRO_SQL_BIN) + " " + arguments + " </dev/null >" + out + " 2>&1").c_str());
    std::ifstream f(out);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::filesystem::remove(out);
    return text;
}

// A bad command line says which option and value are wrong and what they must be, then shows the
// usage and exits with 2, before the database is touched; --help shows the usage alone.
TEST(Tool, ABadCommandLineNamesTheOptionItsValueAndWhatIsAllowed)
{
    const std::string db =
        (std::filesystem::temp_directory_path() / ("kavro-sql-args-" + std::to_string(getpid()) + ".db")).string();
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"--foo " + db, "unknown option '--foo'"},
        {"--sysdate 31/01/2025 " + db,
         "--sysdate: '31/01/2025' is not a date \"YYYY-MM-DD\" or a date and time \"YYYY-MM-DD HH:MM[:SS]\""},
        {"--sysdate 2025-02-29 " + db, "--sysdate: '2025-02-29' is not a date"},
        {"--sysdate '2025-01-31 24:00' " + db, "--sysdate: '2025-01-31 24:00' is not a date"},
        {"--sysdate 2025-01-31T10:00:00 " + db, "--sysdate: '2025-01-31T10:00:00' is not a date"},
        {"--sysdate", "--sysdate needs a value: a date \"YYYY-MM-DD\""},
        {"--user --init " + db, "--user needs a value: the user's name"},
        {"--init " + db + " --schema", "--schema needs a value: the folder of the schema files"},
        {db + " a.sql b.sql", "'b.sql' is one argument too many (the database is " + db + ", the statements a.sql)"},
        {"--init", "the database file DB is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        int status = 0;
        const std::string out = RunCommandLine("--init " + c.arguments, status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << out;
        const std::size_t message = out.find("kavro-sql: " + c.message);
        EXPECT_NE(message, std::string::npos) << out;
        EXPECT_GT(out.find("usage: kavro-sql --init DB"), message) << out;
        EXPECT_FALSE(std::filesystem::exists(db)) << "nothing ran";
    }
    int status = 0;
    const std::string help = RunCommandLine("--help --init " + db, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << help;
    EXPECT_EQ(help.rfind("usage: kavro-sql --init DB", 0), 0u) << help;
    EXPECT_FALSE(std::filesystem::exists(db));
}

// --sysdate takes a day alone (midnight) or with its time, to the minute or the second.
TEST(Tool, SysdateIsADayWithOrWithoutItsTime)
{
    const std::string db =
        (std::filesystem::temp_directory_path() / ("kavro-sql-date-" + std::to_string(getpid()) + ".db")).string();
    ASSERT_EQ(std::system((std::string(KAVRO_SQL_BIN) + " --init " + db).c_str()), 0);
    const std::pair<const char*, const char*> cases[] = {
        {"2024-02-29", "2024-02-29 00:00:00"},
        {"2024-02-29 23:59", "2024-02-29 23:59:00"},
        {"2024-12-31 23:59:59", "2024-12-31 23:59:59"},
    };
    for (const auto& [given, shown] : cases) {
        SCOPED_TRACE(given);
        int status = 0;
        const std::string out = RunTool(std::string("--sysdate '") + given + "' " + db,
                                        "SELECT TO_CHAR(SYSDATE, 'YYYY-MM-DD HH24:MI:SS') AGORA FROM DUAL;\n", status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out, std::string("AGORA\n") + shown + "\n");
    }
    for (const char* s : {"", "-wal", "-shm"}) {
        std::filesystem::remove(db + s);
    }
}

}  // namespace
}  // namespace oracle::test
