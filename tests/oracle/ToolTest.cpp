// Scripts and the kavro-sql shell: statements end with ";" at a line end, blocks with "/";
// query output is a tab-separated header and rows; an error exits with 1 and its ORA text.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Script.h"
#include "support/OracleFixture.h"
#include "support/ToolRuns.h"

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

// A block whose "/" is missing once ran with whatever followed its END, or failed on it with a
// parser error far from the cause. The script is refused whole, naming the block's first line.
TEST(Script, ABlockWithoutItsClosingLineIsAnErrorNamingItsFirstLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"at the end of the script", "SELECT 1 FROM DUAL;\n-- o bloco\nBEGIN\n  NULL;\nEND;\n"},
        {"before more statements", "DECLARE\n  X NUMBER;\nBEGIN\n  NULL;\nEND;\nSELECT 1 FROM DUAL;\n"},
    };
    const int first[] = {3, 1};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].first);
        try {
            (void)SplitScript(cases[i].second);
            ADD_FAILURE() << "the script was split";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "the PL/SQL block that starts on line " + std::to_string(first[i]) +
                                       " has no closing \"/\" line");
        }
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

// A folder of the test's own, removed with what it holds.
struct Pasta {
    explicit Pasta(const std::string& nome)
        : path((std::filesystem::temp_directory_path() / (nome + "-" + std::to_string(getpid()))).string())
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Pasta()
    {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
    [[nodiscard]] std::string operator/(const std::string& nome) const { return path + "/" + nome; }
    std::string path;
};

// The names in `pasta`, sorted.
std::vector<std::string> Nomes(const std::string& pasta)
{
    std::vector<std::string> nomes;
    for (const auto& e : std::filesystem::directory_iterator(pasta)) {
        nomes.push_back(e.path().filename().string());
    }
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

// --init once emptied an existing database and answered 0, and a failing schema left a half-made
// file. It refuses any file in the database's place, leaving it as it was, and builds beside it,
// so that a missing, unusable or broken schema folder leaves nothing behind.
TEST(Tool, InitNeverReplacesAFileAndAFailedOneLeavesNothing)
{
    const Pasta pasta("kavro-sql-init");
    const std::string db = pasta / "kavro.db";
    ASSERT_EQ(std::system((std::string(KAVRO_SQL_BIN) + " --init " + db).c_str()), 0);
    int status = 0;
    RunTool(db, "INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1);\n", status);
    ASSERT_EQ(status, 0);
    std::filesystem::create_directories(pasta / "vazia");
    LinkedSchemaFolder(pasta / "quebrada");
    std::filesystem::remove(pasta / "quebrada/kavro.sql");
    std::ofstream(pasta / "quebrada/kavro.sql") << "CREATE TABLE KAVRO.QUEBRADA (;\n";
    LinkedSchemaFolder(pasta / "sem-pcp", "kavro_pcp.sql");
    LinkedSchemaFolder(pasta / "com-fifo");
    std::filesystem::remove(pasta / "com-fifo/kavro_ven.sql");
    ASSERT_EQ(::mkfifo((pasta / "com-fifo/kavro_ven.sql").c_str(), 0600), 0);
    std::ofstream(pasta / "texto.txt") << "nada\n";

    for (const std::string& existente : {db, pasta / "vazia"}) {
        SCOPED_TRACE(existente);
        const std::string out = RunCommandLine("--init " + existente, status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << out;
        EXPECT_NE(out.find("kavro-sql: --init: '" + existente +
                           "' exists already; --init makes a new database and never replaces a file"),
                  std::string::npos)
            << out;
    }
    EXPECT_TRUE(std::filesystem::is_directory(pasta / "vazia"));
    EXPECT_EQ(RunTool(db, "SELECT COUNT(*) N FROM KAVRO_VEN.PEDIDO;\n", status), "N\n1\n") << "the data stays";

    // A folder that is not a whole schema folder is a bad command line, found before anything is
    // made, as the host finds it; a schema that fails as it runs is an error.
    struct Caso {
        const char* nome;
        std::string schema;
        std::string mensagem;
        int saida;
    };
    const Caso casos[] = {
        {"a missing folder", pasta / "nenhuma",
         "kavro-sql: --schema: The schema folder \"" + (pasta / "nenhuma") + "\" is not a folder", 2},
        {"a file", pasta / "texto.txt",
         "kavro-sql: --schema: The schema folder \"" + (pasta / "texto.txt") + "\" is not a folder", 2},
        {"a folder without schemas", pasta / "vazia",
         "kavro-sql: --schema: The schema folder \"" + (pasta / "vazia") + "\" holds no .sql files", 2},
        {"a folder that lacks a schema", pasta / "sem-pcp",
         "kavro-sql: --schema: The schema folder \"" + (pasta / "sem-pcp") + "\" lacks kavro_pcp.sql", 2},
        {"a schema that is a FIFO", pasta / "com-fifo",
         "kavro-sql: --schema: The schema file \"" + (pasta / "com-fifo/kavro_ven.sql") + "\" is not a regular file",
         2},
        {"a broken schema", pasta / "quebrada", "ORA-", 1},
    };
    const std::vector<std::string> antes = Nomes(pasta.path);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string out = RunCommandLine("--init " + (pasta / "novo.db") + " --schema " + c.schema, status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.saida) << out;
        EXPECT_NE(out.find(c.mensagem), std::string::npos) << out;
        EXPECT_EQ(Nomes(pasta.path), antes) << "nothing left behind";
    }

    // Nor is a database replaced that a session has open, here in this process.
    {
        const std::shared_ptr<Database> aberto = Database::Open(db);
        const std::string out = RunCommandLine("--init " + db, status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << out;
        EXPECT_NE(out.find("kavro-sql: --init: The database \"" + db +
                           "\" is open in a session: it is not replaced while one has it open"),
                  std::string::npos)
            << out;
    }
}

// A FIFO or a device as the database or the statements once blocked the tool for good, and a folder
// as the statements ran nothing and answered 0: only regular files are read, anything else is a
// bad command line.
TEST(Tool, ADatabaseOrStatementsThatAreNoRegularFileAreABadCommandLine)
{
    const Pasta pasta("kavro-sql-arquivos");
    const std::string db = pasta / "kavro.db";
    ASSERT_EQ(std::system((std::string(KAVRO_SQL_BIN) + " --init " + db).c_str()), 0);
    const std::string fifo = pasta / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> casos[] = {
        {fifo, "'" + fifo + "' is a FIFO, not the database file DB"},
        {pasta.path, "'" + pasta.path + "' is a folder, not the database file DB"},
        {db + " " + fifo, "'" + fifo + "' is a FIFO, not the FILE of the statements"},
        {db + " " + pasta.path, "'" + pasta.path + "' is a folder, not the FILE of the statements"},
        {db + " /dev/zero", "'/dev/zero' is a device, not the FILE of the statements"},
        {"--init " + (pasta / "novo.db") + " " + db, "--init: '" + db + "' is one argument too many"},
    };
    for (const auto& [argumentos, mensagem] : casos) {
        SCOPED_TRACE(argumentos);
        int status = 0;
        const std::string out = RunCommandLine(argumentos, status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << out;
        const std::size_t at = out.find("kavro-sql: " + mensagem);
        EXPECT_NE(at, std::string::npos) << out;
        EXPECT_GT(out.find("usage: kavro-sql --init DB"), at) << out;
    }
    EXPECT_FALSE(std::filesystem::exists(pasta / "novo.db"));
}

// Standard input that never ends a line (/dev/zero) once grew the tool's memory for good: a line
// past the bound refuses the input, naming the line, and nothing of it runs.
TEST(Tool, AnEndlessLineOnTheStandardInputIsRefusedAndRunsNothing)
{
    const Pasta pasta("kavro-sql-linha");
    const std::string db = pasta / "kavro.db";
    ASSERT_EQ(std::system((std::string(KAVRO_SQL_BIN) + " --init " + db).c_str()), 0);
    const std::string out = pasta / "saida.txt";
    const std::string comando = "{ printf 'INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1);\\n'; "
                                "head -c 2000000 /dev/zero; } | " +
                                std::string(KAVRO_SQL_BIN) + " " + db + " >" + out + " 2>&1";
    const int status = std::system(comando.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    std::ifstream f(out);
    const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(texto, "kavro-sql: line 2 of the standard input is longer than the 1048576 bytes a line may "
                     "hold; nothing was run\n");
    int s = 0;
    EXPECT_EQ(RunTool(db, "SELECT COUNT(*) N FROM KAVRO_VEN.PEDIDO;\n", s), "N\n0\n");
}

// A script whose last block lacks its "/" line runs nothing of itself.
TEST(Tool, AScriptEndingInsideABlockRunsNothing)
{
    const Pasta pasta("kavro-sql-bloco");
    const std::string db = pasta / "kavro.db";
    ASSERT_EQ(std::system((std::string(KAVRO_SQL_BIN) + " --init " + db).c_str()), 0);
    int status = 0;
    std::string out = RunTool(db,
                              "INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1);\n"
                              "BEGIN\n  INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (2);\nEND;\n",
                              status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_EQ(out, "the PL/SQL block that starts on line 2 has no closing \"/\" line\n");
    EXPECT_EQ(RunTool(db, "SELECT COUNT(*) N FROM KAVRO_VEN.PEDIDO;\n", status), "N\n0\n");
}

// A database the session cannot write once said "IO error reading block" whatever the cause. A
// read-only file, a read-only folder and a full disk each say what stops the write. The tool runs
// where file permissions hold, as root too; the full disk is a small file system of the test's
// own, which only root can mount.
TEST(Tool, AFileOrFolderThatCannotBeWrittenAndAFullDiskSaySo)
{
    const bool root = ::geteuid() == 0;
    const std::string como = UnderFilePermissions();
    const Pasta pasta("kavro-sql-escrita");
    const std::string origem = pasta / "origem.db";
    ASSERT_EQ(std::system((std::string(KAVRO_SQL_BIN) + " --init " + origem).c_str()), 0);
    const std::string insere = pasta / "insere.sql";
    std::ofstream(insere) << "INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1);\n";

    struct Caso {
        const char* nome;
        std::filesystem::perms pasta;
        std::filesystem::perms arquivo;
        const char* mensagem;
    };
    using std::filesystem::perms;
    const Caso casos[] = {
        {"a read-only file", perms::all, perms::owner_read | perms::group_read | perms::others_read,
         "ORA-00372: the database file is read-only: the stand-in cannot write there"},
        {"a read-only folder", perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                   perms::others_read | perms::others_exec,
         perms::all, "ORA-00372: the database's folder is read-only: the stand-in cannot write its files there"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string dentro = pasta / c.nome;
        std::filesystem::create_directories(dentro);
        std::filesystem::copy_file(origem, dentro + "/kavro.db");
        std::filesystem::permissions(dentro + "/kavro.db", c.arquivo);
        std::filesystem::permissions(dentro, c.pasta);
        const std::string saida = pasta / "saida.txt";
        const int status = std::system((como + KAVRO_SQL_BIN + " '" + dentro + "/kavro.db' " + insere + " > " +
                                        saida + " 2>&1")
                                           .c_str());
        std::ifstream f(saida);
        const std::string out((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
        EXPECT_EQ(out, std::string(c.mensagem) + "\n");
        std::filesystem::permissions(dentro, perms::all);
    }

    if (!root) {
        GTEST_SKIP() << "a full disk needs a small file system of the test's own, which only root can mount";
    }
    const std::string cheia = pasta / "cheia";
    std::filesystem::create_directories(cheia);
    const std::string saida = pasta / "cheia.txt";
    const int status = std::system(("unshare -m sh -c 'mount -t tmpfs -o size=1m tmpfs " + cheia + " && " +
                                    KAVRO_SQL_BIN + " --init " + cheia + "/kavro.db; echo rc=$?; ls -A " + cheia +
                                    "' > " + saida + " 2>&1")
                                       .c_str());
    std::ifstream f(saida);
    const std::string out((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << out;
    if (out.find("mount:") != std::string::npos || out.find("unshare:") != std::string::npos) {
        GTEST_SKIP() << "no file system of the test's own could be mounted here: " << out;
    }
    EXPECT_EQ(out, "ORA-01114: IO error writing block to file: the disk is full\nrc=1\n")
        << "the full disk said, and nothing left on it";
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
