// Builds the demo database the host program and its tests run on.
#include "DemoDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "DemoPackages.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"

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

// The demo's files in the schema folder's demo/ folder, run after the schemas in this order, and
// company 1's logo.
constexpr const char* kDemoObjects = "demo_objects.sql";
constexpr const char* kDemoScripts[] = {"demo_data.sql", "services_data.sql", "romaneio_data.sql"};
constexpr const char* kDemoLogo = "logotipo.png";

std::string DemoFile(const std::string& schemaFolder, const char* name)
{
    return schemaFolder + "/demo/" + name;
}

// Company 1's logo, which the generated listings print in their page header.
void LoadDemoLogo(oracle::Database& db, const std::string& path)
{
    oracle::Binds binds{{"LOGOTIPO", Variant::FromBlob(ReadFileBytes(path))}};
    std::unique_ptr<oracle::Connection> admin = db.ConnectAs("SYSTEM");
    admin->Execute("UPDATE KAVRO_FIS.EMPRESA SET LOGOTIPO = :LOGOTIPO WHERE CODIGO_EMPRESA = 1", binds);
    admin->Execute("COMMIT");
}

}  // namespace

void CheckDemoSchema(const std::string& schemaFolder)
{
    (void)oracle::SchemaFiles(schemaFolder);
    std::vector<const char*> files = {kDemoObjects, kDemoLogo};
    files.insert(files.end(), std::begin(kDemoScripts), std::end(kDemoScripts));
    for (const char* name : files) {
        const std::string file = DemoFile(schemaFolder, name);
        const std::string kind = NotARegularFile(file);
        if (!kind.empty()) {
            throw EInOutError("The demo file \"" + file + "\" is " + kind + ", not a file");
        }
        if (!FileExists(file)) {
            throw EInOutError("The schema folder \"" + schemaFolder + "\" lacks demo/" + name);
        }
    }
}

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
    // failure leaves the file there as it was. A folder there is never replaced, nor a file a
    // session has open; while it is replaced, no session opens it.
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
        throw EInOutError("Cannot create the database \"" + path + "\": it is a folder");
    }
    CheckDemoSchema(schemaFolder);
    const oracle::ReplacementHold hold(path);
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
        for (const char* script : kDemoScripts) {
            db->RunScriptFile(DemoFile(schemaFolder, script), "SYSTEM");
        }
        LoadDemoLogo(*db, DemoFile(schemaFolder, kDemoLogo));
        db->CreateRole("KAVRO_USER", settings.rolePassword);
        for (const char* user : kDemoUsers) {
            db->CreateUser(user, settings.userPassword);
            db->GrantRole("KAVRO_USER", user);
        }
    } catch (...) {
        removeFiles(building);
        throw;
    }
    // The old database's own files go first: left there, they would be read as the new one's.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::remove(path + suffix, ec);
    }
    std::filesystem::rename(building, path, ec);
    if (ec) {
        removeFiles(building);
        throw EInOutError("Cannot create the database \"" + path + "\": " + ec.message());
    }
    return OpenDemoDatabase(path);
}

void InstallDemoObjects(oracle::Database& database, const std::string& schemaFolder)
{
    database.RunScriptFile(DemoFile(schemaFolder, kDemoObjects), "SYSTEM");
}

std::shared_ptr<oracle::Database> OpenDemoDatabase(const std::string& path)
{
    std::shared_ptr<oracle::Database> db = oracle::Database::Open(path);
    RegisterDemoPackages(*db);
    return db;
}

}  // namespace host
