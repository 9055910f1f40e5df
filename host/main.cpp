// kavro-host: the host application. It creates or opens the stand-in database (--init also writes
// the demo's kavrovendas.ini and traducaodevexpress.ini beside the program when they are missing,
// before it loads the plug-in), completes the prints an earlier host committed and did not live to
// put in place (DiarioImpressao.h), logs in with a user and the installation's password, writes the
// "*BDE*" session rows, loads the plug-in, hands it the connection through DBSync, reports what the
// library took over, prints a certificate or guide of chosen orders (--print) or shows the order
// list (console, real windows or a picture, see OrderListDrive.h) when asked, and shuts the library
// down with LibExit. The password is handed over in the PASSWORD row by design and is never printed.
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ConfiguracaoDemo.h"
#include "DemoDatabase.h"
#include "DiarioImpressao.h"
#include "ImpressaoHost.h"
#include "OrderListDrive.h"
#include "SessaoHost.h"
#include "oracle/Oracle.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/ConsoleDriver.h"
#include "vcl/Forms.h"

namespace {

struct Options {
    std::string database;
    std::string plugin;
    std::string schema = KAVRO_SCHEMA_DIR;
    std::string user = "VENDEDOR";
    std::string language = "1";
    std::string company = "1";
    bool help = false;
    bool init = false;
    bool print = false;
    int drives = 0;  // how many of --console, --gui and --screenshot were given
    host::OpcoesImpressao impressao;
    host::TOrderListOptions orderList;
};

void Usage(std::ostream& out)
{
    out << "usage: kavro-host --database FILE [--init] [--user NAME] [--language 1|2|3] [--company N]\n"
           "                  [--plugin FILE] [--schema DIR]\n"
           "                  [--print EXPORT --orders K,... --output FILE.pdf|.txt|.png [--document N]\n"
           "                   [--kind 0|1|2] [--modelo N]]\n"
           "                  [--console | --gui | --screenshot FILE.png] [--script FILE] [--output FILE.pdf]\n"
           "       kavro-host --help\n"
           "--language: 1 Portuguese (the default), 2 Spanish, 3 English; --company: the session's company, 1 by\n"
           "default. --print prints a certificate or guide of the orders K,...: --kind 0 transit guide,\n"
           "1 sanitary certificate (the default), 2 additional certificate; --document the number stamped on\n"
           "the lots, 0 to 2147483647 (1 by default); --modelo the form model, 0 the first (the default),\n"
           "any other up to 4294967295 the second.\n"
           "--console drives the order list from the console (commands from --script or standard input),\n"
           "--gui shows it in real windows, --screenshot pictures without a display the form or dialog on\n"
           "top when --script ends (a script's \"snap FILE.png\" pictures it at that point);\n"
           "with one of them, --output FILE.pdf takes the reports the order list prints.\n"
           "The login password is the setting KAVRO_PASSWORD (with --init, a new random one when unset).\n";
}

// `text` in decimal digits, from `low` to `high`.
bool WholeNumber(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& v)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && TryStrToInt64(text, v) &&
           v >= low && v <= high;
}

// A text value, as it was given.
bool Takes(std::string& target, const std::string& text)
{
    target = text;
    return true;
}

// A whole number, kept as the text the session rows take ("2", not "02").
bool NumberText(const std::string& text, std::int64_t low, std::int64_t high, std::string& target)
{
    std::int64_t v = 0;
    if (!WholeNumber(text, low, high, v)) {
        return false;
    }
    target = std::to_string(v);
    return true;
}

// A name that is there must be a regular file: a FIFO or a device would be waited on, or read,
// forever.
bool NoOtherFile(const std::string& path)
{
    return NotARegularFile(path).empty();
}

bool EndsIn(const std::string& file, const char* extension)
{
    return LowerCase(std::filesystem::path(file).extension().string()) == extension;
}

// What keeps the console commands of `script` from running: a line longer than the console reads
// refuses the script whole, before anything runs. "" when nothing does (a file that cannot be read
// is named when it is opened).
std::string ScriptLines(const std::string& script)
{
    std::ifstream in(script, std::ios::binary);
    std::string line;
    while (ReadConsoleLine(in, line)) {
    }
    return ConsoleLineRefusal(in, "'" + script + "'");
}

// An option with a value: what the value must be, as the messages say it, and how it is taken
// (false when it is not what `allowed` says).
struct ValueOption {
    std::string_view name;
    const char* allowed;
    bool (*take)(Options& o, const std::string& value);
};

const ValueOption kValueOptions[] = {
    {"--database", "the FILE of the database", [](Options& o, const std::string& v) { return Takes(o.database, v); }},
    {"--plugin", "the FILE of the plug-in",
     [](Options& o, const std::string& v) { return Takes(o.plugin, v) && NoOtherFile(v); }},
    {"--schema", "the folder of the schema files", [](Options& o, const std::string& v) { return Takes(o.schema, v); }},
    {"--user", "the NAME of the user who logs in", [](Options& o, const std::string& v) { return Takes(o.user, v); }},
    {"--language", "1 (Portuguese), 2 (Spanish) or 3 (English)",
     [](Options& o, const std::string& v) { return NumberText(v, 1, 3, o.language); }},
    {"--company", "a company number from 1 to 2147483647",
     [](Options& o, const std::string& v) { return NumberText(v, 1, 2147483647, o.company); }},
    {"--screenshot", "the FILE.png the order list is pictured to",
     [](Options& o, const std::string& v) {
         ++o.drives;
         o.orderList.drive = host::TOrderListDrive::Screenshot;
         o.orderList.screenshot = v;
         return EndsIn(v, ".png");
     }},
    {"--script", "the FILE of the console commands",
     [](Options& o, const std::string& v) { return Takes(o.orderList.script, v) && NoOtherFile(v); }},
    {"--print", "the name of a print export of the plug-in",
     [](Options& o, const std::string& v) {
         o.print = true;
         return Takes(o.impressao.exportacao, v);
     }},
    {"--orders", "a list of order keys K,... (whole numbers separated by commas)",
     [](Options& o, const std::string& v) { return host::LePedidos(v, o.impressao.pedidos).empty(); }},
    {"--output", "the FILE the pages or reports are written to",
     [](Options& o, const std::string& v) { return Takes(o.impressao.saida, v); }},
    {"--document", "a document number from 0 to 2147483647",
     [](Options& o, const std::string& v) { return WholeNumber(v, 0, 2147483647, o.impressao.documento); }},
    {"--kind", "0 (transit guide), 1 (sanitary certificate) or 2 (additional certificate)",
     [](Options& o, const std::string& v) {
         std::int64_t n = 0;
         o.impressao.tipo = WholeNumber(v, 0, 2, n) ? static_cast<int>(n) : -1;
         return o.impressao.tipo >= 0;
     }},
    {"--modelo", "a form model from 0 (the first) to 4294967295 (any other: the second)",
     [](Options& o, const std::string& v) { return WholeNumber(v, 0, 4294967295, o.impressao.modelo); }},
};

// Reads the command line into `o`; gives what is wrong with it, "" when nothing is.
std::string ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto* option = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                          [&a](const ValueOption& v) { return v.name == a; });
        if (option != std::end(kValueOptions)) {
            // An empty value, or the next option in its place, leaves it missing.
            if (i + 1 >= argc || *argv[i + 1] == '\0' || std::string_view(argv[i + 1]).starts_with("--")) {
                return a + " needs a value: " + option->allowed;
            }
            const std::string value = argv[++i];
            if (!option->take(o, value)) {
                return a + ": '" + value + "' is not " + option->allowed;
            }
        } else if (a == "--help") {
            o.help = true;
        } else if (a == "--init") {
            o.init = true;
        } else if (a == "--console" || a == "--gui") {
            ++o.drives;
            o.orderList.drive = a == "--console" ? host::TOrderListDrive::Console : host::TOrderListDrive::Windows;
        } else if (a.starts_with("-")) {
            return "unknown option '" + a + "'";
        } else {
            return "'" + a + "' is no option (they begin with --)";
        }
    }
    if (o.help) {
        return "";
    }
    if (o.database.empty()) {
        return "--database FILE is needed";
    }
    // Only a regular file is a database, and --init replaces nothing else.
    if (const std::string kind = NotARegularFile(o.database); !kind.empty()) {
        return "--database: '" + o.database + "' is " + kind + ", not the FILE of the database";
    }
    if (o.init) {
        try {
            host::CheckDemoSchema(o.schema);
        } catch (const EInOutError& e) {
            return "--schema: " + e.Message();
        }
    }
    if (!o.orderList.script.empty()) {
        const std::string wrong = ScriptLines(o.orderList.script);
        if (!wrong.empty()) {
            return "--script: " + wrong;
        }
    }
    if (o.drives > 1) {
        return "--console, --gui and --screenshot go one at a time";
    }
    if (o.print && o.orderList.drive != host::TOrderListDrive::None) {
        return "--print and the order list's --console, --gui or --screenshot go one at a time";
    }
    if (!o.print && !o.impressao.saida.empty()) {
        if (o.orderList.drive == host::TOrderListDrive::None || !EndsIn(o.impressao.saida, ".pdf")) {
            return "--output: '" + o.impressao.saida +
                   "' is not the FILE.pdf the order list's printed reports go to (with --console, --gui or "
                   "--screenshot)";
        }
        o.orderList.reports = o.impressao.saida;
    }
    if (o.print) {
        const std::string error = host::VerificaImpressao(o.impressao);
        if (!error.empty()) {
            return error;
        }
        o.impressao.empresa = StrToIntDef(o.company, 1);
    }
    return "";
}

std::string DefaultPlugin(const char* argv0)
{
    std::filesystem::path exe = std::filesystem::absolute(argv0).parent_path();
    return (exe / ".." / "lib" / "libkavrovendas.so").lexically_normal().string();
}

using DBSyncFn = void (*)(void*, oracle::Connection*, void*);
using LibExitFn = void (*)();
using ExFDigitacaoPedidoFn = void (*)(void*, unsigned char);

int Run(const Options& o)
{
    // The plug-in loads the grid's texts as it starts: the demo's files are there before it.
    if (o.init) {
        const std::string configuracao = host::EscreveConfiguracaoDemo(HostExeFolder());
        if (!configuracao.empty()) {
            std::cout << "settings: wrote " << configuracao << " with the demo plant numbers\n";
        }
        const std::string traducao = host::EscreveTraducaoGradeDemo(HostExeFolder());
        if (!traducao.empty()) {
            std::cout << "settings: wrote " << traducao << " with the grid's texts in Portuguese\n";
        }
    }
    void* library = dlopen(o.plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::cerr << "kavro-host: cannot load " << o.plugin << ": " << dlerror() << "\n";
        return 3;
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
    auto openOrderList = reinterpret_cast<ExFDigitacaoPedidoFn>(dlsym(library, "Ex_F_DigitacaoPedido"));
    if (dbSync == nullptr || libExit == nullptr || openOrderList == nullptr) {
        std::cerr << "kavro-host: " << o.plugin << " lacks DBSync, LibExit or Ex_F_DigitacaoPedido\n";
        dlclose(library);
        return 3;
    }
    // The library made its forms when it was loaded, and the form layer that owns them outlives it
    // (the host shares it): they go with LibExit before the library's code is unmapped, on every way
    // out, also when the library was never handed a connection.
    bool shutDown = false;
    const TScopeExit unload([&shutDown, libExit, library] {
        if (!shutDown) {
            try {
                libExit();
            } catch (const Exception& e) {
                std::cerr << "kavro-host: the library failed to shut down: " << e.Message() << "\n";
            }
        }
        dlclose(library);
    });
    host::PrintExportFn print = nullptr;
    if (o.print) {
        print = reinterpret_cast<host::PrintExportFn>(dlsym(library, o.impressao.exportacao.c_str()));
        if (print == nullptr) {
            std::cerr << "kavro-host: " << o.impressao.exportacao << " is not a print export of " << o.plugin << "\n";
            return 2;
        }
    }
    std::cout << "plug-in: loaded " << o.plugin << "\n";

    host::DemoSettings settings = host::SettingsFromEnvironment();
    std::shared_ptr<oracle::Database> db;
    std::error_code unreachable;
    const bool exists = std::filesystem::exists(o.database, unreachable);
    if (unreachable) {
        std::cerr << "kavro-host: cannot reach the database " << o.database << ": " << unreachable.message() << "\n";
        return 1;
    }
    if (!o.init && !exists) {
        std::cerr << "kavro-host: there is no database " << o.database << " (--init creates one)\n";
        return 2;
    }
    if (o.init) {
        try {
            db = host::CreateDemoDatabase(o.database, o.schema, settings);
        } catch (const EInOutError& e) {
            // A database a session has open among them: it is never replaced under the session.
            std::cerr << "kavro-host: --init: " << e.Message() << "\n";
            return 1;
        }
        std::cout << "database: created " << o.database << " with the demo data\n";
    } else {
        if (settings.userPassword.empty()) {
            std::cerr << "kavro-host: the setting KAVRO_PASSWORD (the login password) is not set\n";
            return 2;
        }
        db = host::OpenDemoDatabase(o.database);
        std::cout << "database: opened " << o.database << "\n";
    }

    // The prints that hosts committed and did not live to put in place are completed first.
    host::ConcluiImpressoes(*db, std::cout, std::cerr);

    // The plug-in gets the session through the host's hold on its commits (SessaoHost.h).
    auto connection = std::make_unique<host::TSessaoHost>(db->Connect(o.user, settings.userPassword));
    std::cout << "login: " << connection->User() << "\n";
    oracle::Binds asked{{"company", Variant(static_cast<std::int64_t>(StrToIntDef(o.company, 1)))}};
    if (connection->Execute("SELECT COUNT(*) FROM KAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :company", asked)
            .rows.at(0)
            .at(0)
            .AsInteger() == 0) {
        std::cerr << "kavro-host: --company: '" << o.company << "' is not a company of " << o.database << "\n";
        Usage(std::cerr);
        return 2;
    }

    const std::vector<std::pair<std::string, std::string>> rows = {
        {"LANGUAGE", o.language},       {"SERVER NAME", o.database},
        {"USER NAME", o.user},          {"PASSWORD", settings.userPassword},
        {"DEFAULT COMPANY", o.company},
    };
    int position = 0;
    for (const auto& [name, value] : rows) {
        oracle::Binds binds{{"name", Variant("*BDE*" + name)},
                            {"value", Variant(value)},
                            {"position", Variant(static_cast<std::int64_t>(++position))}};
        connection->Execute(
            "insert into kavro.kavro_session (name, c_value, n_value) values (:name, :value, :position)", binds);
    }

    // The session works in the chosen company, as the host's own screens leave it.
    oracle::Binds company{{"company", Variant(static_cast<std::int64_t>(StrToIntDef(o.company, 1)))}};
    connection->Execute("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:company); END;", company);

    int rc = 0;
    try {
        dbSync(nullptr, connection.get(), nullptr);
        oracle::Result left = connection->Execute("select count(*) from kavro.kavro_session where name like '*BDE*%'");
        std::cout << "DBSync: the library took over the connection of " << connection->User() << " with the parameters";
        for (const auto& row : rows) {
            std::cout << (&row == &rows.front() ? " " : ", ") << row.first;
        }
        std::cout << " (LANGUAGE=" << o.language << ", DEFAULT COMPANY=" << o.company << ")"
                  << "; session rows left: " << left.rows.at(0).at(0).AsString() << "\n";
        // The library shuts down also when showing the order list failed.
        const TScopeExit shutDownAfter([libExit, &shutDown] {
            shutDown = true;
            libExit();
            std::cout << "LibExit: the library shut down\n";
        });
        if (print != nullptr) {
            rc = host::ImprimeCertificado(*connection, print, o.impressao, std::cin, std::cout, std::cerr);
        }
        if (o.orderList.drive != host::TOrderListDrive::None) {
            rc = host::DriveOrderList(o.orderList, openOrderList);
        }
    } catch (const Exception& e) {
        std::cerr << "kavro-host: the library failed: " << e.Message() << "\n";
        rc = 1;
    }
    return rc;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    const std::string wrong = ParseOptions(argc, argv, o);
    if (!wrong.empty()) {
        std::cerr << "kavro-host: " << wrong << "\n";
        Usage(std::cerr);
        return 2;
    }
    if (o.help) {
        Usage(std::cout);
        return 0;
    }
    if (o.plugin.empty()) {
        o.plugin = DefaultPlugin(argv[0]);
    }
    try {
        return Run(o);
    } catch (const Exception& e) {
        std::cerr << "kavro-host: " << e.Message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        // A failure of the file system or the library below ours ends the program as well, never
        // with an abort.
        std::cerr << "kavro-host: " << e.what() << "\n";
        return 1;
    }
}
