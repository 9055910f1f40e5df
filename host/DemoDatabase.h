// The host's stand-in database: created from schema/ with the demo stand-ins' objects and the demo
// rows of schema/demo/, the demo users and the application role. Passwords are settings of the
// installation (KAVRO_PASSWORD for the demo users, KAVRO_ROLE_PASSWORD for the role); a setting
// left unset gets a random password that is never shown.
#pragma once

#include <memory>
#include <string>

#include "oracle/Oracle.h"

namespace host {

struct DemoSettings {
    std::string userPassword;  // empty: random
    std::string rolePassword;  // empty: random
};

// The installation's settings from the environment.
[[nodiscard]] DemoSettings SettingsFromEnvironment();
[[nodiscard]] std::string RandomPassword();

// What --init builds from, checked before anything is made: the schema folder as the SQL tool
// checks it (oracle::SchemaFiles) and the demo's files in its demo/ folder, each a regular file.
// EInOutError naming the folder or the file.
void CheckDemoSchema(const std::string& schemaFolder);

// A new demo database at `path`, replacing any file there once it is complete (a failure leaves
// the file as it was, and a file a session has open is refused: oracle::ReplacementHold); returns
// it with the demo stand-ins of the host's stored code registered. `settings` gets the passwords
// actually used.
std::shared_ptr<oracle::Database> CreateDemoDatabase(const std::string& path, const std::string& schemaFolder,
                                                     DemoSettings& settings);
// An existing database, with the demo stand-ins registered.
std::shared_ptr<oracle::Database> OpenDemoDatabase(const std::string& path);

// The tables behind the demo stand-ins (schemaFolder/demo/demo_objects.sql), run once after the
// schema.
void InstallDemoObjects(oracle::Database& database, const std::string& schemaFolder);

// The demo users, each with its rights row in KAVRO.DIREITO_USUARIO.
inline constexpr const char* kDemoUsers[] = {"VENDEDOR", "CONSULTA"};

}  // namespace host
