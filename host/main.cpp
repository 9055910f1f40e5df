// kavro-host: the host application. It creates or opens the stand-in database (--init also writes
// the demo's kavrovendas.ini beside the program when there is none), logs in with a user and the
// installation's password, writes the "*BDE*" session rows, loads the plug-in, hands it the
// connection through DBSync, reports what the library took over, prints a certificate or guide of
// chosen orders when asked (--print) or drives the order list from the console (--console), and
// shuts the library down with LibExit. The password is handed over in the PASSWORD row by design and
// is never printed.
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ConfiguracaoDemo.h"
#include "DemoDatabase.h"
#include "ImpressaoHost.h"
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
    bool init = false;
    bool print = false;
    host::OpcoesImpressao impressao;
    bool console = false;
    std::string script;  // the console's commands; empty: standard input
};

void Usage()
{
    std::cerr << "usage: kavro-host --database FILE [--init] [--user NAME] [--language 1|2|3] [--company N]\n"
                 "                  [--plugin FILE] [--schema DIR]\n"
                 "                  [--print EXPORT --orders K,... --output FILE.pdf|.txt|.png [--document N]\n"
                 "                   [--kind 0|1|2] [--modelo N]]\n"
                 "                  [--console [--script FILE]]\n"
                 "--console shows the order list and drives it with commands from --script or standard input.\n"
                 "The login password is the setting KAVRO_PASSWORD (with --init, a new random one when unset).\n";
}

bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) {
                return false;
            }
            target = argv[++i];
            return true;
        };
        bool ok = true;
        if (a == "--init") {
            o.init = true;
        } else if (a == "--database") {
            ok = value(o.database);
        } else if (a == "--plugin") {
            ok = value(o.plugin);
        } else if (a == "--schema") {
            ok = value(o.schema);
        } else if (a == "--user") {
            ok = value(o.user);
        } else if (a == "--language") {
            ok = value(o.language);
        } else if (a == "--company") {
            ok = value(o.company);
        } else if (a == "--console") {
            o.console = true;
        } else if (a == "--script") {
            ok = value(o.script);
        } else if (a == "--print") {
            o.print = true;
            ok = value(o.impressao.exportacao);
        } else if (a == "--orders") {
            std::string orders;
            ok = value(orders);
            if (ok) {
                const std::string error = host::LePedidos(orders, o.impressao.pedidos);
                if (!error.empty()) {
                    std::cerr << "kavro-host: " << error << "\n";
                    return false;
                }
            }
        } else if (a == "--output") {
            ok = value(o.impressao.saida);
        } else if (a == "--document" || a == "--kind" || a == "--modelo") {
            std::string number;
            std::int64_t v = 0;
            ok = value(number) && TryStrToInt64(number, v);
            if (a == "--document") {
                o.impressao.documento = v;
            } else if (a == "--kind") {
                o.impressao.tipo = static_cast<int>(std::clamp<std::int64_t>(v, -1, 3));
            } else {
                o.impressao.modelo = v;
            }
        } else {
            ok = false;
        }
        if (!ok) {
            return false;
        }
    }
    if (o.print && o.console) {
        std::cerr << "kavro-host: --print and --console go one at a time\n";
        return false;
    }
    if (o.print) {
        const std::string error = host::VerificaImpressao(o.impressao);
        if (!error.empty()) {
            std::cerr << "kavro-host: " << error << "\n";
            return false;
        }
        o.impressao.empresa = StrToIntDef(o.company, 1);
    }
    return !o.database.empty();
}

std::string DefaultPlugin(const char* argv0)
{
    std::filesystem::path exe = std::filesystem::absolute(argv0).parent_path();
    return (exe / ".." / "lib" / "libkavrovendas.so").lexically_normal().string();
}

using DBSyncFn = void (*)(void*, oracle::Connection*, void*);
using LibExitFn = void (*)();
using ExFDigitacaoPedidoFn = void (*)(void*, unsigned char);

// The order list shown modally with the console answering its dialogs and driving its forms; the
// drivers it found are put back afterwards.
int DriveOrderList(ExFDigitacaoPedidoFn openOrderList, const std::string& script)
{
    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::cerr << "kavro-host: cannot read the script " << script << "\n";
            return 2;
        }
    }
    std::istream& commands = script.empty() ? std::cin : file;
    TConsoleDialogs dialogs(commands, std::cout);
    TConsoleModalDriver modal(commands, std::cout);
    TDialogDriver* previousDialogs = Application->SetDialogDriver(&dialogs);
    TModalDriver* previousModal = Application->SetModalDriver(&modal);
    const TScopeExit restore([previousDialogs, previousModal] {
        Application->SetDialogDriver(previousDialogs);
        Application->SetModalDriver(previousModal);
    });
    openOrderList(nullptr, 1);
    return 0;
}

int Run(const Options& o)
{
    void* library = dlopen(o.plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::cerr << "kavro-host: cannot load " << o.plugin << ": " << dlerror() << "\n";
        return 3;
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
    if (dbSync == nullptr || libExit == nullptr) {
        std::cerr << "kavro-host: " << o.plugin << " lacks DBSync or LibExit\n";
        dlclose(library);
        return 3;
    }
    ExFDigitacaoPedidoFn openOrderList = nullptr;
    if (o.console) {
        openOrderList = reinterpret_cast<ExFDigitacaoPedidoFn>(dlsym(library, "Ex_F_DigitacaoPedido"));
        if (openOrderList == nullptr) {
            std::cerr << "kavro-host: " << o.plugin << " lacks Ex_F_DigitacaoPedido\n";
            dlclose(library);
            return 3;
        }
    }
    host::PrintExportFn print = nullptr;
    if (o.print) {
        print = reinterpret_cast<host::PrintExportFn>(dlsym(library, o.impressao.exportacao.c_str()));
        if (print == nullptr) {
            std::cerr << "kavro-host: " << o.impressao.exportacao << " is not a print export of " << o.plugin << "\n";
            dlclose(library);
            return 2;
        }
    }
    std::cout << "plug-in: loaded " << o.plugin << "\n";

    host::DemoSettings settings = host::SettingsFromEnvironment();
    std::shared_ptr<oracle::Database> db;
    if (!o.init && !std::filesystem::exists(o.database)) {
        std::cerr << "kavro-host: there is no database " << o.database << " (--init creates one)\n";
        return 2;
    }
    if (o.init) {
        db = host::CreateDemoDatabase(o.database, o.schema, settings);
        std::cout << "database: created " << o.database << " with the demo data\n";
        const std::string configuracao = host::EscreveConfiguracaoDemo(HostExeFolder());
        if (!configuracao.empty()) {
            std::cout << "settings: wrote " << configuracao << " with the demo plant numbers\n";
        }
    } else {
        if (settings.userPassword.empty()) {
            std::cerr << "kavro-host: the setting KAVRO_PASSWORD (the login password) is not set\n";
            dlclose(library);
            return 2;
        }
        db = host::OpenDemoDatabase(o.database);
        std::cout << "database: opened " << o.database << "\n";
    }

    std::unique_ptr<oracle::Connection> connection = db->Connect(o.user, settings.userPassword);
    std::cout << "login: " << connection->User() << "\n";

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
        if (print != nullptr) {
            rc = host::ImprimeCertificado(*connection, print, o.impressao, std::cin, std::cout, std::cerr);
        }
        if (openOrderList != nullptr) {
            rc = DriveOrderList(openOrderList, o.script);
        }
        libExit();
        std::cout << "LibExit: the library shut down\n";
    } catch (const Exception& e) {
        std::cerr << "kavro-host: the library failed: " << e.Message() << "\n";
        rc = 1;
    }
    dlclose(library);
    return rc;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        Usage();
        return 2;
    }
    if (o.plugin.empty()) {
        o.plugin = DefaultPlugin(argv[0]);
    }
    try {
        return Run(o);
    } catch (const Exception& e) {
        std::cerr << "kavro-host: " << e.Message() << "\n";
        return 1;
    }
}
