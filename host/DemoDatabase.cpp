// Builds the demo database the host program and its tests run on.
#include "DemoDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DemoPackages.h"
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
    // The new database is made beside the file and takes its place only once complete, so that a
    // failure leaves the file there as it was. A folder there is never replaced.
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
        throw EInOutError("Cannot create the database \"" + path + "\": it is a folder");
    }
    const std::string building = path + ".new";
    auto removeFiles = [](const std::string& file) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            std::filesystem::remove(file + suffix, ec);
        }
    };
    removeFiles(building);
    try {
        std::shared_ptr<oracle::Database> db = oracle::CreateFromSchema(building, schemaFolder);
        InstallDemoObjects(*db, schemaFolder);
        db->RunScriptFile(schemaFolder + "/demo/demo_data.sql", "SYSTEM");
        db->RunScriptFile(schemaFolder + "/demo/services_data.sql", "SYSTEM");
        db->RunScriptFile(schemaFolder + "/demo/romaneio_data.sql", "SYSTEM");
        LoadDemoLogo(*db, schemaFolder + "/demo/logotipo.png");
        db->CreateRole("KAVRO_USER", settings.rolePassword);
        for (const char* user : kDemoUsers) {
            db->CreateUser(user, settings.userPassword);
            db->GrantRole("KAVRO_USER", user);
        }
    } catch (...) {
        removeFiles(building);
        throw;
    }
    removeFiles(path);
    std::filesystem::rename(building, path, ec);
    if (ec) {
        removeFiles(building);
        throw EInOutError("Cannot create the database \"" + path + "\": " + ec.message());
    }
    return OpenDemoDatabase(path);
}

void InstallDemoObjects(oracle::Database& database, const std::string& schemaFolder)
{
    database.RunScriptFile(schemaFolder + "/demo/demo_objects.sql", "SYSTEM");
}

std::shared_ptr<oracle::Database> OpenDemoDatabase(const std::string& path)
{
    std::shared_ptr<oracle::Database> db = oracle::Database::Open(path);
    RegisterDemoPackages(*db);
    return db;
}

}  // namespace host
