// The plug-in loaded exactly as the host loads it: dlopen, DBSync on the host's session, LibExit;
// a failure inside an export arrives in the host as the same rtl exception type. Also runs the
// host program end to end on a new demo database, and without a display for its windows.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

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
        EXPECT_EQ(e.Message(), "ImpressaoCertificadoSanitarioGavremo: not available in this build yet");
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

// Runs the host program on a new demo database with `options`; its output and exit status.
std::pair<std::string, int> RunHost(const std::string& environment, const std::string& options)
{
    const std::string path = TempPath("host.db");
    const std::string command = environment + " " + KAVRO_HOST_FILE + " --database " + path + " --init --plugin " +
                                KAVRO_PLUGIN_FILE + " " + options + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {"cannot run " + command, -1};
    }
    std::string output;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    const int status = pclose(pipe);
    std::filesystem::remove(path);
    return {output, status};
}

TEST(HostProgram, RunsOnANewDemoDatabaseWithoutShowingThePassword)
{
    const auto [output, status] = RunHost("KAVRO_PASSWORD=nao-mostrar-123", "");
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("DBSync: the library took over"), std::string::npos) << output;
    EXPECT_NE(output.find("session rows left: 0"), std::string::npos) << output;
    EXPECT_NE(output.find("LibExit: the library shut down"), std::string::npos) << output;
    EXPECT_EQ(output.find("nao-mostrar-123"), std::string::npos) << output;
}

TEST(HostProgram, WithoutADisplayTheWindowsAreRefusedAndTheLibraryStillShutsDown)
{
    const auto [output, status] =
        RunHost("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM KAVRO_PASSWORD=senha-teste", "--gui");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << output;
    EXPECT_NE(output.find("there is no display to show the windows on"), std::string::npos) << output;
    EXPECT_NE(output.find("LibExit: the library shut down"), std::string::npos) << output;
}

}  // namespace
