// Builds the demo database the host program and its tests run on.
#include "DemoDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "oracle/DemoPackages.h"
#include "rtl/Exceptions.h"

namespace host {

namespace {
std::string Environment(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}
}  // namespace

DemoSettings SettingsFromEnvironment()
{
    return DemoSettings{Environment("KAVRO_PASSWORD"), Environment("KAVRO_ROLE_PASSWORD")};
}

std::string RandomPassword()
{
    std::ifstream random("/dev/urandom", std::ios::binary);
    unsigned char bytes[12] = {};
    if (!random.read(reinterpret_cast<char*>(bytes), sizeof bytes)) {
        throw EInOutError("No random source for a password");
    }
    static const char* const digits = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string password = "p";
    for (unsigned char b : bytes) {
        password += digits[b % 36];
    }
    return password;
}

namespace {

// Company 1's logo, which the generated listings print in their page header.
void LoadDemoLogo(oracle::Database& db, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw EInOutError("Cannot open file \"" + path + "\"");
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    oracle::Binds binds{{"LOGOTIPO", Variant::FromBlob(bytes)}};
    std::unique_ptr<oracle::Connection> admin = db.ConnectAs("SYSTEM");
    admin->Execute("UPDATE KAVRO_FIS.EMPRESA SET LOGOTIPO = :LOGOTIPO WHERE CODIGO_EMPRESA = 1", binds);
    admin->Execute("COMMIT");
}

}  // namespace

std::shared_ptr<oracle::Database> CreateDemoDatabase(const std::string& path, const std::string& schemaFolder,
                                                     DemoSettings& settings)
{
    if (settings.userPassword.empty()) {
        settings.userPassword = RandomPassword();
    }
    if (settings.rolePassword.empty()) {
        settings.rolePassword = RandomPassword();
    }
    std::shared_ptr<oracle::Database> db = oracle::CreateFromSchema(path, schemaFolder);
    oracle::InstallDemoObjects(*db);
    db->RunScriptFile(schemaFolder + "/demo/demo_data.sql", "SYSTEM");
    db->RunScriptFile(schemaFolder + "/demo/services_data.sql", "SYSTEM");
    LoadDemoLogo(*db, schemaFolder + "/demo/logotipo.png");
    db->CreateRole("KAVRO_USER", settings.rolePassword);
    for (const std::string* password : {&settings.userPassword, &settings.rolePassword}) {
        // A password cannot be bound in these statements; as a quoted identifier it cannot change them.
        if (password->find_first_of("\"\r\n") != std::string::npos) {
            throw Exception("A password of the installation holds a double quote or a line break");
        }
    }
    // The demo objects create the demo users without a password; the installation's one is set here.
    std::unique_ptr<oracle::Connection> admin = db->ConnectAs("SYSTEM");
    for (const char* user : kDemoUsers) {
        admin->Execute(std::string("ALTER USER ") + user + " IDENTIFIED BY \"" + settings.userPassword + "\"");
        db->GrantRole("KAVRO_USER", user);
    }
    oracle::RegisterDemoPackages(*db);
    return db;
}

std::shared_ptr<oracle::Database> OpenDemoDatabase(const std::string& path)
{
    std::shared_ptr<oracle::Database> db = oracle::Database::Open(path);
    oracle::RegisterDemoPackages(*db);
    return db;
}

}  // namespace host
