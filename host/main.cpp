// kavro-host: the host application. It creates or opens the stand-in database (--init also writes
// the demo's kavrovendas.ini beside the program when there is none), logs in with a user and the
// installation's password, writes the "*BDE*" session rows, loads the plug-in, hands it the
// connection through DBSync, reports what the library took over, prints a certificate or guide of
// chosen orders (--print) or shows the order list (console, real windows or a picture, see
// OrderListDrive.h) when asked, and shuts the library down with LibExit. The password is handed over
// in the PASSWORD row by design and is never printed.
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
#include "OrderListDrive.h"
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
    host::TOrderListOptions orderList;
};

void Usage()
{
    std::cerr << "usage: kavro-host --database FILE [--init] [--user NAME] [--language 1|2|3] [--company N]\n"
                 "                  [--plugin FILE] [--schema DIR]\n"
                 "                  [--print EXPORT --orders K,... --output FILE.pdf|.txt|.png [--document N]\n"
                 "                   [--kind 0|1|2] [--modelo N]]\n"
                 "                  [--console | --gui | --screenshot FILE.png] [--script FILE]\n"
                 "--console drives the order list from the console (commands from --script or standard input),\n"
                 "--gui shows it in real windows, --screenshot pictures without a display the form or dialog on\n"
                 "top when --script ends (a script's \"snap FILE.png\" pictures it at that point);\n"
                 "with one of them, --output FILE.pdf takes the reports the order list prints.\n"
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
        } else if (a == "--console" || a == "--gui") {
            ok = o.orderList.drive == host::TOrderListDrive::None;
            o.orderList.drive = a == "--console" ? host::TOrderListDrive::Console : host::TOrderListDrive::Windows;
        } else if (a == "--screenshot") {
            ok = o.orderList.drive == host::TOrderListDrive::None && value(o.orderList.screenshot);
            o.orderList.drive = host::TOrderListDrive::Screenshot;
        } else if (a == "--script") {
            ok = value(o.orderList.script);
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
    if (o.print && o.orderList.drive != host::TOrderListDrive::None) {
        std::cerr << "kavro-host: --print and the order list's --console, --gui or --screenshot go one at a time\n";
        return false;
    }
    if (!o.print && !o.impressao.saida.empty()) {
        if (o.orderList.drive == host::TOrderListDrive::None ||
            LowerCase(std::filesystem::path(o.impressao.saida).extension().string()) != ".pdf") {
            std::cerr << "kavro-host: with the order list, --output names the PDF its printed reports go to\n";
            return false;
        }
        o.orderList.reports = o.impressao.saida;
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

int Run(const Options& o)
{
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
