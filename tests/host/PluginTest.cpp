// The plug-in loaded exactly as the host loads it: dlopen, DBSync on the host's session, LibExit;
// a failure inside an export arrives in the host as the same rtl exception type. Also runs the
// host program end to end on a new demo database.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DemoDatabase.h"
#include "oracle/Oracle.h"
#include "rtl/Exceptions.h"

namespace {

using DBSyncFn = void (*)(void*, oracle::Connection*, void*);
using LibExitFn = void (*)();
using PrintFn = void (*)(void*);

std::string TempPath(const std::string& name)
{
    auto dir = std::filesystem::temp_directory_path() / "kavro-host-tests";
    std::filesystem::create_directories(dir);
    return (dir / (std::to_string(getpid()) + "-" + name)).string();
}

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = TempPath("plugin.db");
        host::DemoSettings settings{"senha-teste", "papel-teste"};
        db = host::CreateDemoDatabase(path, KAVRO_SCHEMA_DIR, settings);
        session = db->Connect("VENDEDOR", "senha-teste");
        library = dlopen(KAVRO_PLUGIN_FILE, RTLD_NOW | RTLD_LOCAL);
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

struct HostRun {
    int status = 0;
    std::string output;
};

FILE* StartHost(const std::string& arguments)
{
    const std::string command = std::string("KAVRO_PASSWORD=senha-teste ") + KAVRO_HOST_FILE + " --plugin " +
                                KAVRO_PLUGIN_FILE + " " + arguments + " 2>&1 </dev/null";
    return popen(command.c_str(), "r");
}

HostRun FinishHost(FILE* pipe)
{
    HostRun run;
    if (pipe == nullptr) {
        run.status = -1;
        return run;
    }
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.output += buffer.data();
    }
    run.status = pclose(pipe);
    return run;
}

HostRun RunHost(const std::string& arguments)
{
    return FinishHost(StartHost(arguments));
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The host once made a new database for a file that was not there without being asked, and
// --init replaced the file before it could fail.
TEST(HostProgram, MakesNoDatabaseUnaskedAndKeepsTheFileWhenInitFails)
{
    const std::string missing = TempPath("missing.db");
    std::filesystem::remove(missing);
    HostRun run = RunHost("--database " + missing);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("--init"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string path = TempPath("kept.db");
    oracle::Database::Create(path)->RunScript("CREATE TABLE KAVRO.GUARDADO (A NUMBER);", "KAVRO");
    const std::string before = Bytes(path);
    const std::string schema = TempPath("bad-schema");
    std::filesystem::create_directories(schema);
    std::ofstream(schema + "/kavro.sql") << "CREATE TABLE KAVRO.QUEBRADA (;\n";
    run = RunHost("--database " + path + " --init --schema " + schema);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_EQ(Bytes(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    std::filesystem::remove_all(schema);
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
         "--orders: 'x' is not an order key (whole numbers separated by commas)"},
        {"an export the plug-in does not have", "--orders 1 --output " + pdf + " --print ex_impressao_nenhuma",
         "ex_impressao_nenhuma is not a print export of"},
        {"an output of another kind", "--orders 1 --output /tmp/certificado.doc",
         "--output: '/tmp/certificado.doc' must end in .pdf, .txt or .png"},
        {"a form model below 0", "--orders 1 --modelo -1 --output " + pdf,
         "--modelo: a form model from 0 (the first) to 4294967295 (any other: the second)"},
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
    std::filesystem::remove(path);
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
// file of at least one page, or the stop after the layout's one message.
TEST(HostProgram, EveryPrintExportPrintsOrStopsWithItsMessageOnTheDemoData)
{
    // Pendente: a layout of the framed or list family that has not landed in this build yet; each
    // family clears its rows when its layouts print, and then none is left.
    struct Exportacao {
        const char* nome;
        bool pendente;
    };
    const Exportacao exportacoes[] = {
        {"ex_impressao_certificado_sanitario_avulso_quellan", false},
        {"ex_impressao_certificado_sanitario_brimosa", false},
        {"ex_impressao_certificado_sanitario_drovanti", false},
        {"ex_impressao_certificado_sanitario_gavremo", false},
        {"ex_impressao_certificado_sanitario_gavremo_colvenar", false},
        {"ex_impressao_certificado_sanitario_gavremo_pradune", false},
        {"ex_impressao_certificado_sanitario_kastrel", false},
        {"ex_impressao_certificado_sanitario_lunavik", false},
        {"ex_impressao_certificado_sanitario_lunavik_norvo", false},
        {"ex_impressao_certificado_sanitario_obrelin", false},
        {"ex_impressao_certificado_sanitario_pelkora", false},
        {"ex_impressao_certificado_sanitario_quellan", false},
        {"ex_impressao_certificado_sanitario_restova", false},
        {"ex_impressao_certificado_sanitario_senquor", false},
        {"ex_impressao_certificado_sanitario_vimaru", false},
        {"ex_impressao_certificado_sanitario_vimarunorte", false},
        {"ex_impressao_certificado_sanitario_zentaro", false},
        {"ex_ImpressaoCertificadoSanitarioGavremoValdrek", false},
        {"ex_impressao_guia_transito_avulso_quellan", false},
        {"ex_impressao_guia_transito_brimosa", false},
        {"ex_impressao_guia_transito_drovanti", false},
        {"ex_impressao_guia_transito_fonsaro", false},
        {"ex_impressao_guia_transito_gavremo", false},
        {"ex_impressao_guia_transito_gavremo_pradune", false},
        {"ex_impressao_guia_transito_harbelia", true},
        {"ex_impressao_guia_transito_lunavik", false},
        {"ex_impressao_guia_transito_lunavik_norvo", false},
        {"ex_impressao_guia_transito_pelkora", false},
        {"ex_impressao_guia_transito_quellanbeef", false},
        {"ex_impressao_guia_transito_quintaro_morbesca", false},
        {"ex_impressao_guia_transito_senquor", false},
        {"ex_impressao_guia_transito_tessaro", true},
        {"ex_impressao_guia_transito_valdrek", false},
        {"ex_impressao_guia_transito_vimaru", false},
        {"ex_impressao_guia_transito_vimarunorte", false},
        {"ex_ImpressaoGuiaTransitoGavremoValdrek", false},
        {"ex_ImpressaoGuiaTransitoQuintaro", false},
        {"ex_ImpressaoGuiaTransitoZentaro", false},
    };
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
            const std::string b = base(exportacoes[i].nome);
            std::filesystem::copy_file(demo, b + ".db", std::filesystem::copy_options::overwrite_existing);
            std::filesystem::remove(b + ".txt");
            rodando.emplace_back(i, StartHost("--database " + b + ".db --print " + exportacoes[i].nome +
                                              " --orders 1,2 --output " + b + ".txt"));
        }
        for (auto& [i, pipe] : rodando) {
            const std::string exportacao = exportacoes[i].nome;
            SCOPED_TRACE(exportacao);
            const std::string b = base(exportacao);
            const HostRun run = FinishHost(pipe);
            const bool pendente = exportacoes[i].pendente;
            const bool imprimiu = run.status == 0 &&
                                  run.output.find("print: " + exportacao + " wrote ") != std::string::npos &&
                                  run.output.find(" wrote 0 page(s)") == std::string::npos &&
                                  std::filesystem::exists(b + ".txt") && std::filesystem::file_size(b + ".txt") > 0;
            const bool parou = run.status != 0 && run.output.find("the print was stopped") != std::string::npos;
            const bool faltando = run.output.find("not available in this build yet") != std::string::npos;
            EXPECT_TRUE(imprimiu || parou || (pendente && faltando)) << run.output;
            EXPECT_TRUE(pendente || !faltando) << run.output;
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
    ASSERT_EQ(RunHost("--database " + path + " --init").status, 0);
    const HostRun run = RunHost("--database " + path + " --console --script " +
                                std::string(std::getenv("KAVRO_SOURCE_DIR")) + "/host/demo/lista_pedidos.txt");
    std::filesystem::remove(path);
    EXPECT_EQ(run.status, 0) << run.output;
    // Today's demo orders are 3, 8 and the loading-list demo's 16 to 20; this month holds them
    // whatever the day.
    for (const char* visto :
         {"== form TF_DigitacaoPedido \"Digitação Pedido Venda\"", "[+] 1 | 8 | Incompleto", "[+] 1 | 3 | Incompleto",
          " | 7 Pedidos | ", "[-] 1 | 8 | Incompleto", "Produto | Descrição | Quantidade",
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
