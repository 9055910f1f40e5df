// The plug-in loaded exactly as the host loads it: dlopen, DBSync on the host's session, LibExit;
// a failure inside an export arrives in the host as the same rtl exception type. Also runs the
// host program end to end on a new demo database.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "ConfiguracaoDemo.h"
#include "DemoDatabase.h"
#include "HostRun.h"
#include "oracle/Oracle.h"
#include "rtl/Exceptions.h"
#include "support/ToolRuns.h"

namespace {

using namespace hosttest;

using DBSyncFn = void (*)(void*, oracle::Connection*, void*);
using LibExitFn = void (*)();
using PrintFn = void (*)(void*);

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = TempPath("plugin.db");
        host::DemoSettings settings{"senha-teste", "papel-teste"};
        db = host::CreateDemoDatabase(path, KAVRO_SCHEMA_DIR, settings);
        session = db->Connect("VENDEDOR", "senha-teste");
        // The library stays mapped after dlclose, as it does wherever the compiler gives it unique
        // symbols, so that LeakSanitizer still sees what its static set-up keeps for the process.
        library = dlopen(KAVRO_PLUGIN_FILE, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        ASSERT_NE(library, nullptr) << dlerror();
        dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
        libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
        ASSERT_NE(dbSync, nullptr);
        ASSERT_NE(libExit, nullptr);
    }
    void TearDown() override
    {
        if (library != nullptr) {
            dlclose(library);
        }
        session.reset();
        db.reset();
        std::filesystem::remove(path);
    }

    std::string path;
    std::shared_ptr<oracle::Database> db;
    std::unique_ptr<oracle::Connection> session;
    void* library = nullptr;
    DBSyncFn dbSync = nullptr;
    LibExitFn libExit = nullptr;
};

TEST_F(PluginTest, OnlyTheExportsAreVisible)
{
    EXPECT_NE(dlsym(library, "Ex_F_DigitacaoPedido"), nullptr);
    EXPECT_NE(dlsym(library, "ex_impressao_guia_transito_quellanbeef"), nullptr);
    EXPECT_NE(dlsym(library, "ex_ImpressaoCertificadoSanitarioGavremoValdrek"), nullptr);
    EXPECT_EQ(dlsym(library, "_Z20InicializaBibliotecav"), nullptr);
    EXPECT_EQ(dlsym(library, "DataModule_Library"), nullptr);
    // The classes the host shares keep their symbols visible.
    EXPECT_NE(dlsym(library, "_ZN8TNumEditC1EP10TComponent"), nullptr);
    EXPECT_NE(dlsym(library, "_ZN14TF_Print_Form5C1EP10TComponent"), nullptr);
    libExit();
}

TEST_F(PluginTest, TheDemoCompanyHasItsLogo)
{
    oracle::Result r =
        db->ConnectAs("SYSTEM")->Execute("select LOGOTIPO from KAVRO_FIS.EMPRESA where CODIGO_EMPRESA = 1");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].BlobBytes().substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    libExit();
}

TEST_F(PluginTest, HandOverConsumesTheSessionRowsAndFailuresCrossAsTheirOwnType)
{
    oracle::Binds row{
        {"name", Variant("*BDE*LANGUAGE")}, {"value", Variant("2")}, {"position", Variant(std::int64_t{1})}};
    session->Execute("insert into kavro.kavro_session (name, c_value, n_value) values (:name, :value, :position)", row);
    dbSync(nullptr, session.get(), nullptr);
    EXPECT_EQ(session->Execute("select * from kavro.kavro_session").rows.size(), 0u);

    auto print = reinterpret_cast<PrintFn>(dlsym(library, "ex_impressao_certificado_sanitario_gavremo"));
    ASSERT_NE(print, nullptr);
    try {
        print(nullptr);
        ADD_FAILURE() << "the export returned";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "The host handed over no form to print on");
    }

    // A database error inside DBSync reaches the host as EDBEngineError with its Oracle code.
    session->Execute("drop table kavro.kavro_session");
    try {
        dbSync(nullptr, session.get(), nullptr);
        ADD_FAILURE() << "DBSync returned";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), 942) << e.Message();
    }
    libExit();
}

// A console run of the demo script `script` (a file of host/demo/) on a fresh demo database at
// `path`; `options` go to the host before the script. A failed set-up is returned as the run.
HostRun RunDemoScript(const std::string& path, const std::string& script, const std::string& options = "")
{
    const HostRun init = RunHost("--database " + path + " --init");
    if (init.status != 0) {
        return init;
    }
    return RunHost("--database " + path + options + " --console --script " +
                   std::string(std::getenv("KAVRO_SOURCE_DIR")) + "/host/demo/" + script);
}

// The host once made a new database for a file that was not there without being asked, and
// --init replaced the file before it could fail.
TEST(HostProgram, MakesNoDatabaseUnaskedAndKeepsTheFileWhenInitFails)
{
    const std::string missing = TempPath("missing.db");
    std::filesystem::remove(missing);
    HostRun run = RunHost("--database " + missing);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 2) << run.output;
    EXPECT_NE(run.output.find("--init"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string path = TempPath("kept.db");
    oracle::Database::Create(path)->RunScript("CREATE TABLE KAVRO.GUARDADO (A NUMBER);", "KAVRO");
    const std::string before = Bytes(path);
    const std::string schema = TempPath("bad-schema");
    oracle::test::LinkedSchemaFolder(schema);
    std::filesystem::remove(schema + "/kavro.sql");
    std::ofstream(schema + "/kavro.sql") << "CREATE TABLE KAVRO.QUEBRADA (;\n";
    run = RunHost("--database " + path + " --init --schema " + schema);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.output;
    EXPECT_EQ(Bytes(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));

    // Without the login password the host stops before the login, and the library it loaded still
    // shuts down before it is unloaded (its forms once outlived its code and crashed the exit).
    run = RunHost("--database " + path, "", "");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 2) << run.output;
    EXPECT_NE(run.output.find("KAVRO_PASSWORD (the login password) is not set"), std::string::npos) << run.output;
    std::filesystem::remove_all(schema);
    std::filesystem::remove(path);
}

// A bad command line says which option and value are wrong and what they must be, then shows the
// usage and exits with 2, before anything runs; --help shows the usage alone.
TEST(HostProgram, ABadCommandLineNamesTheOptionItsValueAndWhatIsAllowed)
{
    const std::string path = TempPath("command-line.db");
    std::filesystem::remove(path);
    const std::string database = "--database " + path + " --init ";
    const std::filesystem::path pasta = TempPath("command-line-folder");
    std::filesystem::create_directories(pasta);
    std::ofstream(pasta / "guardado.txt") << "guardado\n";
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {database + "--foo", "unknown option '--foo'"},
        {database + "pedidos.db", "'pedidos.db' is no option (they begin with --)"},
        {"--init", "--database FILE is needed"},
        {database + "--kind abc",
         "--kind: 'abc' is not 0 (transit guide), 1 (sanitary certificate) or 2 (additional certificate)"},
        {database + "--kind 3", "--kind: '3' is not 0 (transit guide)"},
        {database + "--document abc", "--document: 'abc' is not a document number from 0 to 2147483647"},
        {database + "--document 2147483648", "--document: '2147483648' is not a document number"},
        {database + "--modelo 4294967296",
         "--modelo: '4294967296' is not a form model from 0 (the first) to "
         "4294967295 (any other: the second)"},
        {database + "--language 4", "--language: '4' is not 1 (Portuguese), 2 (Spanish) or 3 (English)"},
        {database + "--language ' 2'", "--language: ' 2' is not 1 (Portuguese)"},
        {database + "--company x", "--company: 'x' is not a company number from 1 to 2147483647"},
        {database + "--orders 1,,2", "--orders: '1,,2' is not a list of order keys K,... (whole numbers separated"},
        {database + "--screenshot lista.jpg", "--screenshot: 'lista.jpg' is not the FILE.png"},
        {database + "--user", "--user needs a value: the NAME of the user who logs in"},
        {database + "--user ''", "--user needs a value"},
        {database + "--script --console", "--script needs a value: the FILE of the console commands"},
        {database + "--kind", "--kind needs a value: 0 (transit guide)"},
        {database + "--console --gui", "--console, --gui and --screenshot go one at a time"},
        {database + "--console --output lista.txt", "--output: 'lista.txt' is not the FILE.pdf the order list's"},
        {database + "--print ex_impressao_certificado_sanitario_zentaro --output c.pdf", "--print needs --orders"},
        // What the file system holds is looked at before anything runs: a folder is never a database
        // (nor replaced by one), nor a script, and the schemas come from a folder.
        {database + "--schema /nonexistent", "--schema: The schema folder \"/nonexistent\" is not a folder"},
        {database + "--schema /etc/passwd", "--schema: The schema folder \"/etc/passwd\" is not a folder"},
        {"--database " + pasta.string() + " --init",
         "--database: '" + pasta.string() + "' is a folder, not the FILE of the database"},
        {"--database " + pasta.string(), "--database: '" + pasta.string() + "' is a folder"},
        {database + "--console --script " + pasta.string(),
         "--script: '" + pasta.string() + "' is not the FILE of the console commands"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const HostRun run = RunHost(c.arguments);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 2) << run.output;
        const std::size_t message = run.output.find(std::string("kavro-host: ") + c.message);
        EXPECT_NE(message, std::string::npos) << run.output;
        EXPECT_GT(run.output.find("usage: kavro-host --database FILE"), message) << run.output;
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing ran";
    }
    const HostRun help = RunHost(database + "--help");
    EXPECT_TRUE(WIFEXITED(help.status) && WEXITSTATUS(help.status) == 0) << help.output;
    EXPECT_EQ(help.output.rfind("usage: kavro-host --database FILE", 0), 0u) << help.output;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(Bytes((pasta / "guardado.txt").string()), "guardado\n") << "the folder stays as it was";
    std::filesystem::remove_all(pasta);
}

// A FIFO as the database, the script or the plug-in once blocked the host for good, and /dev/zero
// as the script never ended. Only regular files are read (folders where a folder is asked for), the
// schema folder is checked as the SQL tool checks it, and a script line longer than a console line
// may be refuses the script, with its number: all bad command lines, before anything runs.
TEST(HostProgram, NamesThatAreNoRegularFilesAndSchemaFoldersThatAreNotWholeAreABadCommandLine)
{
    const std::string path = TempPath("arquivos.db");
    std::filesystem::remove(path);
    const std::filesystem::path pasta = TempPath("arquivos");
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    const std::string fifo = (pasta / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string longa = (pasta / "longa.txt").string();
    std::ofstream(longa) << "show\nshow\n" << std::string(70000, 'x') << "\nclose\n";
    const std::string semPcp = (pasta / "sem-pcp").string();
    oracle::test::LinkedSchemaFolder(semPcp, "kavro_pcp.sql");
    const std::string semDemo = (pasta / "sem-demo").string();
    oracle::test::LinkedSchemaFolder(semDemo, "demo/demo_data.sql");
    const std::string comFifo = (pasta / "com-fifo").string();
    oracle::test::LinkedSchemaFolder(comFifo);
    for (const char* arquivo : {"/kavro_ven.sql", "/demo/logotipo.png"}) {
        std::filesystem::remove(comFifo + arquivo);
        ASSERT_EQ(::mkfifo((comFifo + arquivo).c_str(), 0600), 0);
    }
    const std::string print = " --print ex_impressao_certificado_sanitario_zentaro --orders 1 --output c.pdf";
    const std::pair<std::string, std::string> cases[] = {
        {"--database " + fifo + " --console", "--database: '" + fifo + "' is a FIFO, not the FILE of the database"},
        {"--database " + fifo + print, "--database: '" + fifo + "' is a FIFO, not the FILE of the database"},
        {"--database " + fifo + " --init", "--database: '" + fifo + "' is a FIFO, not the FILE of the database"},
        {"--database " + path + " --init --console --script " + fifo,
         "--script: '" + fifo + "' is not the FILE of the console commands"},
        {"--database " + path + " --init --console --script /dev/zero",
         "--script: '/dev/zero' is not the FILE of the console commands"},
        {"--database " + path + " --init --console --script " + longa,
         "--script: line 3 of '" + longa + "' is longer than the 65536 bytes a console line may hold"},
        {"--database " + path + " --init --plugin " + fifo, "--plugin: '" + fifo + "' is not the FILE of the plug-in"},
        // The same folders the SQL tool refuses, in the same words.
        {"--database " + path + " --init --schema " + semPcp,
         "--schema: The schema folder \"" + semPcp + "\" lacks kavro_pcp.sql"},
        {"--database " + path + " --init --schema " + comFifo,
         "--schema: The schema file \"" + comFifo + "/kavro_ven.sql\" is not a regular file"},
        {"--database " + path + " --init --schema " + semDemo,
         "--schema: The schema folder \"" + semDemo + "\" lacks demo/demo_data.sql"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments);
        const HostRun run = RunHost(arguments);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 2) << run.output;
        const std::size_t at = run.output.find("kavro-host: " + message + "\n");
        EXPECT_NE(at, std::string::npos) << run.output;
        EXPECT_GT(run.output.find("usage: kavro-host --database FILE"), at) << run.output;
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing ran";
    }
    std::filesystem::remove(comFifo + "/demo/logotipo.png");
    std::filesystem::create_symlink(std::string(std::getenv("KAVRO_SOURCE_DIR")) + "/schema/demo/logotipo.png",
                                    comFifo + "/demo/logotipo.png");
    std::filesystem::remove(comFifo + "/kavro_ven.sql");
    const HostRun logo = RunHost("--database " + path + " --init --schema " + comFifo);
    EXPECT_NE(logo.output.find("lacks kavro_ven.sql"), std::string::npos) << logo.output;

    // Typed on the console, the long line ends the commands there: those before it ran.
    ASSERT_EQ(RunHost("--database " + path + " --init").status, 0);
    const HostRun console = RunHost("--database " + path + " --console", "", "senha-teste", KAVRO_HOST_FILE, longa);
    EXPECT_TRUE(WIFEXITED(console.status) && WEXITSTATUS(console.status) == 2) << console.output;
    EXPECT_NE(console.output.find("ComboCampo TComboBox"), std::string::npos) << console.output;
    EXPECT_NE(console.output.find("kavro-host: line 3 of the standard input is longer than the 65536 bytes a console "
                                  "line may hold; the commands ended before it"),
              std::string::npos)
        << console.output;
    EXPECT_NE(console.output.find("LibExit: the library shut down"), std::string::npos) << console.output;
    std::filesystem::remove_all(pasta);
    std::filesystem::remove(path);
}

// --init once replaced a database that another host had open and answered 0; that host then saved
// into the unlinked file, and its work was gone. While any session has the database open, of this
// process or another, --init refuses it, naming it, and the session's work stays.
TEST(HostProgram, InitNeverReplacesADatabaseASessionHasOpen)
{
    const std::string path = TempPath("em-uso.db");
    ASSERT_EQ(RunHost("--database " + path + " --init").status, 0);
    const std::string refused = "kavro-host: --init: The database \"" + path +
                                "\" is open in a session: it is not replaced while one has it open\n";
    {
        auto db = host::OpenDemoDatabase(path);
        auto session = db->ConnectAs("KAVRO");
        const HostRun run = RunHost("--database " + path + " --init");
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.output;
        EXPECT_NE(run.output.find(refused), std::string::npos) << run.output;
        session->Execute("UPDATE KAVRO_PCP.LOTE_ENTRADA SET NUMERO_DOCUMENTO = 4321 WHERE ID_LOTE_ENTRADA = 101");
        session->Commit();
    }
    EXPECT_EQ(Carimbados(path, 4321), 1) << "what the session saved is in the database";

    // Another host on the console, waiting for its commands.
    const std::string comandos = TempPath("em-uso-comandos");
    std::filesystem::remove(comandos);
    ASSERT_EQ(::mkfifo(comandos.c_str(), 0600), 0);
    HostProcess console("--database " + path + " --console", comandos);
    std::ofstream escreve(comandos);
    ASSERT_TRUE(console.ReadUpTo("DBSync:")) << console.Output();
    const HostRun run = RunHost("--database " + path + " --init");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.output;
    EXPECT_NE(run.output.find(refused), std::string::npos) << run.output;
    escreve.close();
    EXPECT_EQ(console.Wait(), 0) << console.Output();
    EXPECT_EQ(Carimbados(path, 4321), 1);

    // With every session closed, --init makes it anew.
    EXPECT_EQ(RunHost("--database " + path + " --init").status, 0);
    EXPECT_EQ(Carimbados(path, 4321), 0);
    std::filesystem::remove(comandos);
    std::filesystem::remove(path);
}

TEST(HostProgram, RunsOnANewDemoDatabaseWithoutShowingThePassword)
{
    const std::string path = TempPath("host.db");
    const std::string command = std::string("KAVRO_PASSWORD=nao-mostrar-123 ") + KAVRO_HOST_FILE + " --database " +
                                path + " --init --plugin " + KAVRO_PLUGIN_FILE + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    const int status = pclose(pipe);
    std::filesystem::remove(path);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("DBSync: the library took over"), std::string::npos) << output;
    EXPECT_NE(output.find("session rows left: 0"), std::string::npos) << output;
    EXPECT_NE(output.find("LibExit: the library shut down"), std::string::npos) << output;
    EXPECT_EQ(output.find("nao-mostrar-123"), std::string::npos) << output;
}

// The host's print command on a fresh demo database: the Zentaro certificate of both demo orders.
TEST(HostProgram, PrintsTheCertificateOfChosenOrdersAndStampsTheirLots)
{
    const std::string path = TempPath("print.db");
    const std::string pdf = TempPath("certificado.pdf");
    const HostRun run = RunHost("--database " + path +
                                " --init --print ex_impressao_certificado_sanitario_zentaro --orders 1,2 --document 77"
                                " --output " +
                                pdf);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("wrote 2 page(s) to " + pdf + "; stamped lots: 101, 102, 103, 1004"), std::string::npos)
        << run.output;
    std::ifstream file(pdf, std::ios::binary);
    std::string head(5, '\0');
    file.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");

    auto db = host::OpenDemoDatabase(path);
    auto session = db->ConnectAs("KAVRO");
    oracle::Result lots = session->Execute(
        "SELECT ID_LOTE_ENTRADA, NVL(TIPO_DOCUMENTO, '-'), NVL(NUMERO_DOCUMENTO, 0) FROM KAVRO_PCP.LOTE_ENTRADA WHERE "
        "ID_LOTE_ENTRADA IN (101, 102, 103, 104, 1004, 1005) ORDER BY 1");
    std::string stamped;
    for (const oracle::Row& row : lots.rows) {
        stamped += row[0].AsString() + row[1].AsString() + row[2].AsString() + " ";
    }
    EXPECT_EQ(stamped, "101C77 102C77 103C77 104-0 1004C77 1005-0 ")
        << "the lot of the other plant and those of the other orders stay unstamped";

    // What the host refuses, before anything runs: the database keeps its stamps.
    struct Case {
        const char* name;
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"an order key that is not a number", "--orders 1,x --output " + pdf,
         "--orders: '1,x' is not a list of order keys K,... (whole numbers separated by commas)"},
        {"an export the plug-in does not have", "--orders 1 --output " + pdf + " --print ex_impressao_nenhuma",
         "ex_impressao_nenhuma is not a print export of"},
        {"an output of another kind", "--orders 1 --output /tmp/certificado.doc",
         "--output: '/tmp/certificado.doc' must end in .pdf, .txt or .png"},
        {"a form model below 0", "--orders 1 --modelo -1 --output " + pdf,
         "--modelo: '-1' is not a form model from 0 (the first) to 4294967295 (any other: the second)"},
    };
    std::filesystem::remove(pdf);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun refused = RunHost(
            "--database " + path + " --document 88 --print ex_impressao_certificado_sanitario_zentaro " + c.arguments);
        EXPECT_NE(refused.status, 0) << refused.output;
        EXPECT_NE(refused.output.find(c.message), std::string::npos) << refused.output;
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
    db.reset();
    session.reset();
    db = host::OpenDemoDatabase(path);
    session = db->ConnectAs("KAVRO");
    EXPECT_EQ(session->Execute("SELECT COUNT(*) FROM KAVRO_PCP.LOTE_ENTRADA WHERE NUMERO_DOCUMENTO = 77")
                  .rows.at(0)
                  .at(0)
                  .AsString(),
              "4");
    session.reset();
    db.reset();

    // A print reports the lots it stamped itself, not those an earlier print gave the same number.
    for (const auto& [orders, lots] : {std::pair<const char*, const char*>{"1", "101, 102"}, {"2", "103, 1004"}}) {
        SCOPED_TRACE(orders);
        const HostRun again = RunHost("--database " + path +
                                      " --print ex_impressao_certificado_sanitario_zentaro --document 9 --orders " +
                                      orders + " --output " + pdf);
        EXPECT_NE(again.output.find(std::string("; stamped lots: ") + lots + "\n"), std::string::npos) << again.output;
    }
    std::filesystem::remove(pdf);
    std::filesystem::remove(path);
}

// A key of no order once printed a blank official form, its copies "01" and today's date, and the
// host exited 0. The keys that are no orders of the session's company, the orders with no item to
// print and a company the database does not have are named and refused before anything runs: no
// file, no stamp.
TEST(HostProgram, RefusesOrderKeysThatAreNoOrdersOfTheSessionsCompany)
{
    const std::string path = TempPath("no-order.db");
    const std::string pdf = TempPath("no-order.pdf");
    ASSERT_EQ(RunHost("--database " + path + " --init").status, 0);
    struct Case {
        const char* name;
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"an order that does not exist beside one that does",
         "--kind 0 --print ex_impressao_guia_transito_vimaru --orders 1,999", "--orders: 999 is no order of company 1"},
        {"orders of another company", "--print ex_impressao_certificado_sanitario_zentaro --orders 10,11",
         "--orders: 10, 11 are no orders of company 1"},
        {"an order of company 1 asked in company 2",
         "--company 2 --print ex_impressao_certificado_sanitario_zentaro --orders 1",
         "--orders: 1 is no order of company 2"},
        // An order with nothing invoiced printed a blank guide or certificate too.
        {"an order without items beside one with them",
         "--kind 0 --print ex_impressao_guia_transito_vimaru --orders 1,3", "--orders: 3 has no items to print"},
        {"orders without items", "--print ex_impressao_certificado_sanitario_avulso_quellan --orders 3,7",
         "--orders: 3, 7 have no items to print"},
        {"a company the database does not have",
         "--company 7 --print ex_impressao_certificado_sanitario_zentaro --orders 1",
         "--company: '7' is not a company of " + path},
    };
    std::filesystem::remove(pdf);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun refused = RunHost("--database " + path + " --document 88 " + c.arguments + " --output " + pdf);
        EXPECT_TRUE(WIFEXITED(refused.status) && WEXITSTATUS(refused.status) == 2) << refused.output;
        EXPECT_NE(refused.output.find("kavro-host: " + c.message + "\n"), std::string::npos) << refused.output;
        EXPECT_EQ(refused.output.find("print: "), std::string::npos) << refused.output;
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
    auto db = host::OpenDemoDatabase(path);
    auto session = db->ConnectAs("KAVRO");
    EXPECT_EQ(session->Execute("SELECT COUNT(*) FROM KAVRO_PCP.LOTE_ENTRADA WHERE NUMERO_DOCUMENTO = 88")
                  .rows.at(0)
                  .at(0)
                  .AsString(),
              "0");
    session.reset();
    db.reset();
    std::filesystem::remove(path);
}

TEST(HostProgram, WithoutADisplayTheWindowsAreRefusedAndTheLibraryStillShutsDown)
{
    const std::string path = TempPath("gui.db");
    const HostRun run =
        RunHost("--database " + path + " --init --gui", "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM");
    std::filesystem::remove(path);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 4) << run.output;
    EXPECT_NE(run.output.find("there is no display to show the windows on"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("LibExit: the library shut down"), std::string::npos) << run.output;
}

// The order list as the host shows it after the hand-over: driven by a script on the console, and
// pictured without a display after the same script ran on it, or where a script snaps it.
TEST(HostProgram, ShowsTheOrderListOnTheConsoleAndAsAPicture)
{
    const std::string path = TempPath("lista.db");
    const std::string script = TempPath("lista.txt");
    const std::string png = TempPath("lista.png");
    std::ofstream(script) << "pick ComboCampo Cliente\nshow\n";
    const HostRun console = RunHost("--database " + path + " --init --console --script " + script);
    EXPECT_EQ(console.status, 0) << console.output;
    EXPECT_NE(console.output.find("== form TF_DigitacaoPedido \"Digitação Pedido Venda\""), std::string::npos)
        << console.output;
    EXPECT_NE(console.output.find("ComboCampo TComboBox \"Cliente\""), std::string::npos) << console.output;
    EXPECT_NE(console.output.find("LibExit: the library shut down"), std::string::npos) << console.output;

    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";
    const HostRun picture = RunHost("--database " + path + " --screenshot " + png + " --script " + script, noDisplay);
    EXPECT_EQ(picture.status, 0) << picture.output;
    EXPECT_NE(picture.output.find("screenshot: " + png), std::string::npos) << picture.output;
    // A PNG of the list's designed client area (1249 x 661): its signature and header.
    const std::string bytes = Bytes(png);
    ASSERT_GT(bytes.size(), 24U);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    auto word = [&bytes](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(word(16), 1249U);
    EXPECT_EQ(word(20), 661U);

    // The form on top where the script ends is pictured, here the criteria filter the list opened,
    // and a snap pictures the one on top at that point.
    const std::string filtro = TempPath("filtro.txt");
    const std::string snap = TempPath("lista-snap.png");
    std::ofstream(filtro) << "snap " << snap << "\nclick B_Filtro\n";
    const HostRun onTop = RunHost("--database " + path + " --screenshot " + png + " --script " + filtro, noDisplay);
    EXPECT_EQ(onTop.status, 0) << onTop.output;
    const std::string snapped = Bytes(snap);
    ASSERT_GT(snapped.size(), 24U) << onTop.output;
    EXPECT_EQ(snapped.substr(16, 8), bytes.substr(16, 8)) << "the list, as large as before";
    const std::string last = Bytes(png);
    ASSERT_GT(last.size(), 24U);
    EXPECT_NE(last.substr(16, 8), bytes.substr(16, 8)) << "the filter, not the list";

    const HostRun unwritable = RunHost("--database " + path + " --screenshot /nonexistent-folder/lista.png", noDisplay);
    EXPECT_NE(unwritable.status, 0) << unwritable.output;
    EXPECT_NE(unwritable.output.find("/nonexistent-folder/lista.png"), std::string::npos) << unwritable.output;
    EXPECT_NE(unwritable.output.find("LibExit: the library shut down"), std::string::npos) << unwritable.output;
    for (const std::string& file : {path, script, png, filtro, snap}) {
        std::filesystem::remove(file);
    }
}

// The list layouts print on RDprint2's page of 136 columns; the standalone pair from the host's
// standalone form, filled from the chosen orders.
TEST(HostProgram, PrintsTheListLayoutsAndTheStandalonePair)
{
    const std::string path = TempPath("lista.db");
    const std::string txt = TempPath("lista.txt");
    auto texto = [&] {
        std::ifstream file(txt);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    HostRun run = RunHost("--database " + path +
                          " --init --kind 0 --print ex_impressao_guia_transito_vimaru --orders 1,2"
                          " --output " +
                          txt);
    EXPECT_EQ(run.status, 0) << run.output;
    std::string pagina = texto();
    EXPECT_NE(pagina.find("(50 x 136)"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("CONTRAFILE BOVINO EM PECAS"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("1001 a 1003"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("CAMINHAO BAU FRIGORIFICO PLACA: ABC1D23"), std::string::npos) << pagina;

    // Order 1 has two invoices and order 2 one: a page each.
    run = RunHost("--database " + path +
                  " --print ex_impressao_certificado_sanitario_vimarunorte --orders 1,2 --output " + txt);
    EXPECT_NE(run.output.find("wrote 3 page(s)"), std::string::npos) << run.output;
    pagina = texto();
    EXPECT_NE(pagina.find("--- pagina 3/3 (50 x 136) ---"), std::string::npos) << pagina;

    // The Quellan certificate, invoice by invoice too. Order 2 has no certificate observation, and
    // its invoice 1003 on page 3 once ended with its items, rows 13 to 22 empty: it keeps the room
    // order 1's observation took, the asterisks, an "Obs:" line filled with "X" and "X" lines.
    run = RunHost("--database " + path + " --print ex_impressao_certificado_sanitario_quellan --orders 1,2 --output " +
                  txt);
    EXPECT_NE(run.output.find("wrote 3 page(s)"), std::string::npos) << run.output;
    pagina = texto();
    const std::size_t terceira = pagina.find("--- pagina 3/3 (50 x 136) ---\n");
    ASSERT_NE(terceira, std::string::npos) << pagina;
    std::vector<std::string> linhas;
    std::istringstream corpo(pagina.substr(terceira));
    for (std::string linha; std::getline(corpo, linha);) {
        linhas.push_back(linha);
    }
    const std::string margem(8, ' ');
    std::vector<std::string> esperadas = {
        margem + "PICANHA BOVINA RESFRIADA" + std::string(53, ' ') + "6,000            5,00   CX",
        margem + "ALCATRA BOVINA RESFRIADA" + std::string(51, ' ') + "122,750           10,00   CX",
        margem + std::string(126, '*'),
        margem + "Obs:" + std::string(122, 'X'),
    };
    while (esperadas.size() < 12) {
        esperadas.push_back(margem + std::string(126, 'X'));
    }
    esperadas.emplace_back("");
    ASSERT_GT(linhas.size(), 23u) << pagina;
    for (std::size_t row = 11; row <= 23; ++row) {
        EXPECT_EQ(linhas[row], esperadas[row - 11]) << "row " << row;
    }
    EXPECT_EQ(linhas[24].substr(0, 25), std::string(21, ' ') + "1003") << "the block of invoice 1003";

    run = RunHost("--database " + path +
                  " --print ex_impressao_certificado_sanitario_avulso_quellan --orders 2"
                  " --output " +
                  txt);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("wrote 1 page(s)"), std::string::npos) << run.output;
    pagina = texto();
    EXPECT_NE(pagina.find("COSTELA BOVINA EM TIRAS"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("Açougue Central ME"), std::string::npos) << pagina;
    EXPECT_EQ(pagina.find("PICANHA"), std::string::npos) << "only order 2's lines are typed in";
    std::filesystem::remove(txt);
    std::filesystem::remove(path);
}

// A copy of the host program in `pasta`, a new folder, so that the files it writes beside itself are
// its own; gives the program's path.
std::string HostInFolder(const std::filesystem::path& pasta)
{
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    const std::string programa = (pasta / "kavro-host").string();
    std::filesystem::copy_file(KAVRO_HOST_FILE, programa);
    return programa;
}

// A database in a folder the user cannot enter once stopped the host with an abort. It says it
// cannot reach the file and exits with 1, with --init too. The host runs where file permissions
// hold, as root too, from a folder of its own with its settings files there already.
TEST(HostProgram, ADatabaseInAFolderTheUserCannotEnterIsAnErrorNotAnAbort)
{
    const std::filesystem::path bin = TempPath("host-nobody");
    const std::string programa = HostInFolder(bin);
    host::EscreveConfiguracaoDemo(bin.string());
    (void)host::EscreveTraducaoGradeDemo(bin.string());
    const std::filesystem::path fechada = TempPath("fechada");
    std::filesystem::remove_all(fechada);
    std::filesystem::create_directories(fechada);
    std::filesystem::permissions(fechada, std::filesystem::perms::none);
    const std::string como = oracle::test::UnderFilePermissions();
    const std::string db = (fechada / "kavro.db").string();
    for (const char* init : {"", " --init"}) {
        SCOPED_TRACE(*init != '\0' ? "with --init" : "to open it");
        const HostRun run = RunHost("--database " + db + init, "", "senha-teste", como + programa);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.output;
        EXPECT_NE(run.output.find("kavro-host: cannot reach the database " + db + ": Permission denied"),
                  std::string::npos)
            << run.output;
    }
    std::filesystem::permissions(fechada, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(fechada);
    std::filesystem::remove_all(bin);
}

// The plant numbers of the Harbelia and Tessaro guides are settings beside the host program:
// --init writes the demo's when the file is missing and leaves a file that is there alone; a print
// without its key stops before anything is written. The host runs from a folder of its own here.
TEST(HostProgram, InitWritesThePlantNumbersBesideTheProgramOnlyWhenTheyAreMissing)
{
    const std::filesystem::path pasta = TempPath("host-bin");
    const std::string programa = HostInFolder(pasta);
    const std::string ini = (pasta / "kavrovendas.ini").string();
    const std::string path = TempPath("sif.db");
    const std::string txt = TempPath("sif.txt");
    const std::string harbelia = " --print ex_impressao_guia_transito_harbelia --orders 1,2 --output " + txt;

    HostRun run = RunHost("--database " + path + " --init" + harbelia, "", "senha-teste", programa);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("settings: wrote " + ini), std::string::npos) << run.output;
    EXPECT_NE(Bytes(ini).find("SIF_HARBELIA=2417"), std::string::npos) << Bytes(ini);
    EXPECT_NE(Bytes(txt).find("S.I.F.: 2417"), std::string::npos) << Bytes(txt);
    EXPECT_NE(Bytes(txt).find("(68 x 136)"), std::string::npos) << "the guide's own 68 lines";

    std::ofstream(ini) << "[Impressao]\nSIF_HARBELIA=9999\n";
    std::filesystem::remove(txt);
    run = RunHost(
        "--database " + path + " --init --print ex_impressao_guia_transito_tessaro --orders 1,2 --output " + txt, "",
        "senha-teste", programa);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("SIF_TESSARO"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("settings: wrote"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(txt));
    EXPECT_EQ(Bytes(ini), "[Impressao]\nSIF_HARBELIA=9999\n");

    std::filesystem::remove_all(pasta);
    std::filesystem::remove(path);
}

// The grids' own texts come from the translation file beside the host, which the plug-in reads as
// it starts: --init writes the demo's, in Portuguese, before it loads the plug-in, and leaves a file
// that is there alone.
TEST(HostProgram, InitWritesTheGridTextsBeforeThePluginStartsOnlyWhenTheyAreMissing)
{
    const std::filesystem::path pasta = TempPath("host-grid");
    const std::string programa = HostInFolder(pasta);
    const std::string traducao = (pasta / "traducaodevexpress.ini").string();
    const std::string path = TempPath("grid.db");
    const std::string script = TempPath("grid-show.txt");
    std::ofstream(script) << "show\nclose\n";
    const std::string run = "--database " + path + " --init --console --script " + script;

    HostRun shown = RunHost(run, "", "senha-teste", programa);
    ASSERT_EQ(shown.status, 0) << shown.output;
    EXPECT_NE(shown.output.find("settings: wrote " + traducao), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("<Nenhum registro para exibir>"), std::string::npos) << shown.output;
    EXPECT_EQ(shown.output.find("<No data to display>"), std::string::npos) << shown.output;

    std::ofstream(traducao) << "[1046]\nsGridNoDataInfoText=<Vazio>\n";
    shown = RunHost(run, "", "senha-teste", programa);
    ASSERT_EQ(shown.status, 0) << shown.output;
    EXPECT_EQ(shown.output.find("settings: wrote " + traducao), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("<Vazio>"), std::string::npos) << shown.output;
    EXPECT_EQ(Bytes(traducao), "[1046]\nsGridNoDataInfoText=<Vazio>\n");

    std::filesystem::remove_all(pasta);
    std::filesystem::remove(script);
    std::filesystem::remove(path);
}

std::vector<std::string> LinhasDe(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> linhas;
    for (std::string linha; std::getline(in, linha);) {
        linhas.push_back(linha);
    }
    return linhas;
}

// Layouts on a form taller or wider than the certificate form's page: the host sets the page
// before the print, so everything they place lies on it.
TEST(HostProgram, PrintsOnThePageItSetsForATallerOrWiderForm)
{
    const std::string path = TempPath("pagina.db");
    const std::string pdf = TempPath("guia.pdf");
    const std::string txt = TempPath("guia.txt");
    const std::string drovanti = " --print ex_impressao_guia_transito_drovanti --orders 1,2 --modelo 1 --output ";
    const HostRun run = RunHost("--database " + path + " --init" + drovanti + pdf);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("wrote 2 page(s) to " + pdf), std::string::npos) << run.output;
    std::ifstream file(pdf, std::ios::binary);
    std::string head(5, '\0');
    file.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");

    struct Case {
        const char* name;
        std::string print;
        const char* pagina;
        std::size_t linhaData;
        const char* cidade;
    };
    const Case cases[] = {
        {"the second Drovanti model, down to row 49", drovanti, "--- pagina 1/2 (50 x 136) ---", 49, "Campo Grande,"},
        {"the Brimosa certificate, down to row 51 and out to column 155",
         " --print ex_impressao_certificado_sanitario_brimosa --orders 1,2 --output ", "--- pagina 1/1 (52 x 160) ---",
         51, "Campo Grande"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun texto = RunHost("--database " + path + c.print + txt);
        ASSERT_EQ(texto.status, 0) << texto.output;
        const std::vector<std::string> linhas = LinhasDe(txt);
        ASSERT_GT(linhas.size(), c.linhaData);
        EXPECT_EQ(linhas[0], c.pagina);
        EXPECT_NE(linhas[c.linhaData].find(c.cidade), std::string::npos) << "the place of issue";
        for (std::size_t i = 1; i <= c.linhaData; ++i) {
            EXPECT_EQ(linhas[i].find_first_of("~|"), std::string::npos) << "row " << i << " lies inside the page";
        }
    }
    std::filesystem::remove(pdf);
    std::filesystem::remove(txt);
    std::filesystem::remove(path);
}

// The 38 print exports, each on a copy of one fresh demo database through kavro-host --print: a
// file of at least one page, or the stop after the layout's one message; the plant numbers of the
// Harbelia and Tessaro guides come from the demo's kavrovendas.ini beside the host.
TEST(HostProgram, EveryPrintExportPrintsOrStopsWithItsMessageOnTheDemoData)
{
    const char* const exportacoes[] = {
        "ex_impressao_certificado_sanitario_avulso_quellan",
        "ex_impressao_certificado_sanitario_brimosa",
        "ex_impressao_certificado_sanitario_drovanti",
        "ex_impressao_certificado_sanitario_gavremo",
        "ex_impressao_certificado_sanitario_gavremo_colvenar",
        "ex_impressao_certificado_sanitario_gavremo_pradune",
        "ex_impressao_certificado_sanitario_kastrel",
        "ex_impressao_certificado_sanitario_lunavik",
        "ex_impressao_certificado_sanitario_lunavik_norvo",
        "ex_impressao_certificado_sanitario_obrelin",
        "ex_impressao_certificado_sanitario_pelkora",
        "ex_impressao_certificado_sanitario_quellan",
        "ex_impressao_certificado_sanitario_restova",
        "ex_impressao_certificado_sanitario_senquor",
        "ex_impressao_certificado_sanitario_vimaru",
        "ex_impressao_certificado_sanitario_vimarunorte",
        "ex_impressao_certificado_sanitario_zentaro",
        "ex_ImpressaoCertificadoSanitarioGavremoValdrek",
        "ex_impressao_guia_transito_avulso_quellan",
        "ex_impressao_guia_transito_brimosa",
        "ex_impressao_guia_transito_drovanti",
        "ex_impressao_guia_transito_fonsaro",
        "ex_impressao_guia_transito_gavremo",
        "ex_impressao_guia_transito_gavremo_pradune",
        "ex_impressao_guia_transito_harbelia",
        "ex_impressao_guia_transito_lunavik",
        "ex_impressao_guia_transito_lunavik_norvo",
        "ex_impressao_guia_transito_pelkora",
        "ex_impressao_guia_transito_quellanbeef",
        "ex_impressao_guia_transito_quintaro_morbesca",
        "ex_impressao_guia_transito_senquor",
        "ex_impressao_guia_transito_tessaro",
        "ex_impressao_guia_transito_valdrek",
        "ex_impressao_guia_transito_vimaru",
        "ex_impressao_guia_transito_vimarunorte",
        "ex_ImpressaoGuiaTransitoGavremoValdrek",
        "ex_ImpressaoGuiaTransitoQuintaro",
        "ex_ImpressaoGuiaTransitoZentaro",
    };
    host::EscreveConfiguracaoDemo(std::filesystem::path(KAVRO_HOST_FILE).parent_path().string());
    const std::string demo = TempPath("exports-demo.db");
    host::DemoSettings settings{"senha-teste", "papel-teste"};
    host::CreateDemoDatabase(demo, KAVRO_SCHEMA_DIR, settings).reset();

    // A few hosts at a time, each on its own copy of the demo database.
    constexpr std::size_t kJuntos = 4;
    const std::size_t total = std::size(exportacoes);
    const auto base = [](const std::string& exportacao) { return TempPath("export-" + exportacao); };
    for (std::size_t inicio = 0; inicio < total; inicio += kJuntos) {
        std::vector<std::pair<std::size_t, FILE*>> rodando;
        for (std::size_t i = inicio; i < std::min(total, inicio + kJuntos); ++i) {
            const std::string b = base(exportacoes[i]);
            std::filesystem::copy_file(demo, b + ".db", std::filesystem::copy_options::overwrite_existing);
            std::filesystem::remove(b + ".txt");
            rodando.emplace_back(i, StartHost("--database " + b + ".db --print " + exportacoes[i] +
                                              " --orders 1,2 --output " + b + ".txt"));
        }
        for (auto& [i, pipe] : rodando) {
            const std::string exportacao = exportacoes[i];
            SCOPED_TRACE(exportacao);
            const std::string b = base(exportacao);
            const HostRun run = FinishHost(pipe);
            const bool imprimiu = run.status == 0 &&
                                  run.output.find("print: " + exportacao + " wrote ") != std::string::npos &&
                                  run.output.find(" wrote 0 page(s)") == std::string::npos &&
                                  std::filesystem::exists(b + ".txt") && std::filesystem::file_size(b + ".txt") > 0;
            const bool parou = run.status != 0 && run.output.find("the print was stopped") != std::string::npos;
            EXPECT_TRUE(imprimiu || parou) << run.output;
            EXPECT_EQ(run.output.find("not available in this build yet"), std::string::npos) << run.output;
            std::filesystem::remove(b + ".db");
            std::filesystem::remove(b + ".txt");
        }
    }
    std::filesystem::remove(demo);
}

}  // namespace

// The demo's console drive of the order list on a fresh demo database: today's orders, this month's
// with their items under them, today's first order cancelled with a reason, and the list closed.
TEST(HostProgram, DrivesTheOrderListFromTheConsoleScript)
{
    const std::string path = TempPath("console.db");
    const HostRun run = RunDemoScript(path, "lista_pedidos.txt");
    std::filesystem::remove(path);
    EXPECT_EQ(run.status, 0) << run.output;
    // Today's demo orders are 3 and 8 and the five closed ones still to be loaded (16 to 20); this
    // month holds them whatever the day.
    for (const char* visto :
         {"== form TF_DigitacaoPedido \"Digitação Pedido Venda\"", "[+] 1 | 8 | Incompleto", "[+] 1 | 3 | Incompleto",
          "[+] 1 | 20 | Aprovado", " | 7 Pedidos | ", "[-] 1 | 8 | Incompleto", "Produto | Descrição | Quantidade",
          "2001 | Costela bovina em tiras | 18,000", "LibExit: the library shut down"}) {
        EXPECT_NE(run.output.find(visto), std::string::npos) << visto << "\n" << run.output;
    }
    // Today's first order cancelled with a reason: the list shown again lists it "Cancelado".
    const size_t dialogo = run.output.find("== form TF_DigitacaoPedidoCancelamento \"Motivo Cancelamento Pedido\"");
    ASSERT_NE(dialogo, std::string::npos) << run.output;
    EXPECT_LT(run.output.find("Deseja cancelar o pedido selecionado ?"), dialogo);
    for (const char* visto : {"[+] 1 | 8 | Cancelado", "[+] 1 | 3 | Incompleto"}) {
        EXPECT_NE(run.output.find(visto, dialogo), std::string::npos) << visto << "\n" << run.output;
    }
    // Refused together with a print.
    EXPECT_NE(RunHost("--database " + path + " --console --print x --orders 1 --output a.pdf").status, 0);
}

// The demo's loading-list drive: today's orders searched, "Gerar Romaneio", a closed order put on a
// new list and the list handed over to expedition with its observation.
TEST(HostProgram, ChangesADemoOrderAddsAnItemSavesAndClosesItFromTheConsole)
{
    const std::string path = TempPath("pedido.db");
    ASSERT_EQ(RunHost("--database " + path + " --init").status, 0);
    const std::string itens = "select count(*) from kavro_ven.item_pedido where sequencial_pedido = 3";
    int antes = 0;
    {
        const std::unique_ptr<oracle::Connection> db = oracle::Database::Open(path)->ConnectAs("SYSTEM");
        antes = db->Execute(itens).rows.at(0).at(0).AsInteger();
    }
    const HostRun run = RunHost("--database " + path + " --console --script " +
                                std::string(std::getenv("KAVRO_SOURCE_DIR")) + "/host/demo/pedido.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Fechar o pedido?"), std::string::npos) << run.output;
    // The order's grid totals the ten boxes of 1,2 kg at 89,90 a kilogram as the item form did.
    EXPECT_NE(run.output.find("| 89,9000 | 1.078,80 |"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("no component"), std::string::npos) << run.output;
    {
        const std::unique_ptr<oracle::Connection> db = oracle::Database::Open(path)->ConnectAs("SYSTEM");
        EXPECT_EQ(db->Execute(itens).rows.at(0).at(0).AsInteger(), antes + 1) << run.output;
        const oracle::Result pedido = db->Execute(
            "select fechado, revalidar_pedido, situacao_producao from kavro_ven.pedido where sequencial_pedido = 3");
        ASSERT_EQ(pedido.rows.size(), 1U);
        EXPECT_EQ(pedido.rows[0][0].AsString(), "1") << run.output;
        EXPECT_EQ(pedido.rows[0][1].AsString(), "0");
        EXPECT_EQ(pedido.rows[0][2].AsString(), "ES");
    }
    std::filesystem::remove(path);
}

// The demo's product entry in company 2: the picanha added to today's order 10 in its FIFO
// campaign, at the campaign's price with the agent's commission, billed as one box.
TEST(HostProgram, EntersADemoProductInItsFifoCampaignWithItsBillingCriterionFromTheConsole)
{
    const std::string path = TempPath("produto.db");
    const HostRun run = RunDemoScript(path, "produto.txt", " --company 2");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("(*Preço Promocional*) - Valor Tabela: 56,9000"), std::string::npos) << run.output;
    {
        const std::unique_ptr<oracle::Connection> db = oracle::Database::Open(path)->ConnectAs("SYSTEM");
        const oracle::Result item = db->Execute(
            "select valor_unitario, comissao, id_campanha_fifo, unidade_medida_faturamento, quantidade_faturamento, "
            "valor_unitario_faturamento from kavro_ven.item_pedido where sequencial_pedido = 10 "
            "and id_campanha_fifo is not null");
        ASSERT_EQ(item.rows.size(), 1U) << run.output;
        EXPECT_EQ(item.rows[0][0].AsFloat(), 49.9);
        EXPECT_EQ(item.rows[0][1].AsFloat(), 2.5);
        EXPECT_EQ(item.rows[0][2].AsFloat(), 1);
        EXPECT_EQ(item.rows[0][3].AsString(), "CX");
        EXPECT_EQ(item.rows[0][4].AsFloat(), 1);
        EXPECT_EQ(item.rows[0][5].AsFloat(), 499);
    }
    std::filesystem::remove(path);
}

// The demo's new order: the customer Serra Azul typed by its entity code fills the header's region,
// its default table, the principal condition and the default species; then the category, the
// condition and the species are typed.
TEST(HostProgram, TypesANewDemoOrderFieldByFieldFromTheConsole)
{
    const std::string path = TempPath("novo_pedido.db");
    const HostRun run = RunDemoScript(path, "novo_pedido.txt");
    std::filesystem::remove(path);
    EXPECT_EQ(run.status, 0) << run.output;
    // The last header field opens the first item; the demo leaves it, nothing typed into it and no
    // question asked, and shows the header.
    const size_t item = run.output.find("== form TF_DigitacaoPedidoDetalheProduto \"Detalhe Itens\"");
    ASSERT_NE(item, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Dados alterados", item), std::string::npos) << run.output;
    const size_t cabecalho = run.output.find("DBEdit4 TDBEdit \"1040\"", item);
    ASSERT_NE(cabecalho, std::string::npos) << run.output;
    for (const char* visto : {"dbRegiaoVenda TDBText \"Sudeste\"", "DBText2 TDBText \"Serra Azul\"",
                              "DBText1 TDBText \"Venda Mercado Interno\"", "DBText3 TDBText \"Tabela Varejo\"",
                              "DBText4 TDBText \"28 dias\"", "DBText5 TDBText \"Boleto Bancário\""}) {
        EXPECT_NE(run.output.find(visto), std::string::npos) << visto << "\n" << run.output;
    }
    for (const char* falha : {"refused:", "no component"}) {
        EXPECT_EQ(run.output.find(falha), std::string::npos) << run.output;
    }
}

// The demo's price release: "Liberar Preço de Venda" on order 900's first item opens a new release
// filled from the order, with the head office's network agreement, and stores it.
TEST(HostProgram, ReleasesTheFirstItemsPriceOfADemoOrderFromTheConsole)
{
    const std::string path = TempPath("liberacao.db");
    const HostRun run = RunDemoScript(path, "liberacao.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* visto :
         {"== form TF_LiberacaoPrecoDetalhe \"Detalhes da Liberação de Preço\"", "DBText1 TDBText \"Rede Sabor\"",
          "dblblDescontoFixo TLabel \"5,00\"", "DBText4 TDBText \"54,9000\"", "DBEdit4 TDBEdit \"69,9000\""}) {
        EXPECT_NE(run.output.find(visto), std::string::npos) << visto << "\n" << run.output;
    }
    EXPECT_EQ(run.output.find("refused:"), std::string::npos) << run.output;
    {
        const std::unique_ptr<oracle::Connection> db = oracle::Database::Open(path)->ConnectAs("SYSTEM");
        const oracle::Result liberacao = db->Execute(
            "select codigo_cliente, codigo_representante, preco_anterior, preco_liberado, sequencial_item_pedido "
            "from kavro_ven.liberacao_preco");
        ASSERT_EQ(liberacao.rows.size(), 1U) << run.output;
        EXPECT_EQ(liberacao.rows[0][0].AsString(), "910");
        EXPECT_EQ(liberacao.rows[0][1].AsString(), "201");
        EXPECT_EQ(liberacao.rows[0][3].AsFloat(), 69.9);
        EXPECT_EQ(liberacao.rows[0][4].AsString(), "900");
    }
    std::filesystem::remove(path);
}

TEST(HostProgram, HandsADemoOrderOverToExpeditionFromTheConsole)
{
    const std::string path = TempPath("romaneio.db");
    const HostRun run = RunDemoScript(path, "romaneio.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("== form TF_AdicionaPedidoRomaneio \"Adiciona Pedido ao Romaneio\""), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Deseja gerar um novo romaneio?"), std::string::npos) << run.output;
    {
        const std::unique_ptr<oracle::Connection> db = oracle::Database::Open(path)->ConnectAs("SYSTEM");
        const oracle::Result enviados = db->Execute(
            "select r.expedido, count(p.sequencial_pedido) from kavro_ven.romaneio r, kavro_ven.pedido p"
            " where p.sequencial_romaneio = r.sequencial_romaneio and r.observacoes = 'Doca 3'"
            " group by r.expedido");
        ASSERT_EQ(enviados.rows.size(), 1U) << run.output;
        EXPECT_EQ(enviados.rows[0][0].AsString(), "1");
        EXPECT_EQ(enviados.rows[0][1].AsString(), "1");
    }
    std::filesystem::remove(path);
}
