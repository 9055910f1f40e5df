// kavro-sql: a small shell in the manner of SQL*Plus over a stand-in database. Queries print a
// header of column names and one line per row, tab-separated, values as Oracle's implicit
// conversion to text gives them; an error prints its ORA text to standard error and exits with 1.
// --init makes a new database beside its place and links it there only once complete: it never
// replaces a file, and a schema folder that is not whole is refused before anything is made, a
// broken schema leaving nothing behind.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

#include "Formats.h"
#include "Lexer.h"
#include "Script.h"
#include "oracle/Oracle.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"

#ifndef KAVRO_SCHEMA_DIR
#define KAVRO_SCHEMA_DIR "schema"
#endif

namespace {

void Usage(std::ostream& out)
{
    out << "usage: kavro-sql --init DB [--schema DIR] [--user NAME]\n"
           "       kavro-sql [--user NAME] [--sysdate \"YYYY-MM-DD HH:MM:SS\"] DB [FILE]\n"
           "       kavro-sql --help\n"
           "FILE holds the statements (standard input when it is missing or \"-\"); --sysdate fixes SYSDATE\n"
           "(without the time, midnight).\n"
           "With the setting KAVRO_SQL_PASSWORD the login goes through the dictionary (with --init it\n"
           "becomes the user's password); without it the session opens as the local operator.\n";
}

struct Options {
    bool help = false;
    bool init = false;
    std::string user = "KAVRO";
    std::string schema;
    std::optional<TDateTime> sysdate;
    std::string db;
    std::string file;
};

// The longest line a script may hold: a file is finite, but standard input may be a stream that
// never ends a line (/dev/zero), which would otherwise grow without bound.
constexpr std::size_t kLineMax = 1 << 20;

// Standard input whole into `text`, line by line; a line past kLineMax refuses it, naming the line.
std::string ReadStandardInput(std::string& text)
{
    std::streambuf* in = std::cin.rdbuf();
    std::size_t line = 1;
    std::size_t length = 0;
    for (int c = in->sbumpc(); c != std::char_traits<char>::eof(); c = in->sbumpc()) {
        text += static_cast<char>(c);
        if (c == '\n') {
            ++line;
            length = 0;
        } else if (++length > kLineMax) {
            return "line " + std::to_string(line) + " of the standard input is longer than the " +
                   std::to_string(kLineMax) + " bytes a line may hold; nothing was run";
        }
    }
    return {};
}

constexpr const char* kSysdateForm = "a date \"YYYY-MM-DD\" or a date and time \"YYYY-MM-DD HH:MM[:SS]\"";

// A real day, and a time of day when one is given.
std::optional<TDateTime> ReadSysdate(const std::string& text)
{
    static const std::regex form(R"((\d{4})-(\d{2})-(\d{2})(?: (\d{2}):(\d{2})(?::(\d{2}))?)?)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) {
        return std::nullopt;
    }
    auto part = [&m](std::size_t i) { return m[i].matched ? std::stoi(m[i].str()) : 0; };
    const int y = part(1), mo = part(2), d = part(3), h = part(4), mi = part(5), s = part(6);
    TDateTime day = 0;
    if (!TryEncodeDate(static_cast<Word>(y), static_cast<Word>(mo), static_cast<Word>(d), day) || h > 23 || mi > 59 ||
        s > 59) {
        return std::nullopt;
    }
    return oracle::DaysFromCivil(y, mo, d) + (h * 3600 + mi * 60 + s) / 86400.0;
}

// Reads the command line into `o`; gives what is wrong with it, "" when nothing is.
std::string ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The value after an option; an empty one, or the next option, leaves it missing.
        auto value = [&](std::string& target, const std::string& what) -> std::string {
            if (i + 1 >= argc || *argv[i + 1] == '\0' || std::string_view(argv[i + 1]).starts_with("--")) {
                return a + " needs a value: " + what;
            }
            target = argv[++i];
            return "";
        };
        std::string error;
        if (a == "--help") {
            o.help = true;
        } else if (a == "--init") {
            o.init = true;
        } else if (a == "--user") {
            error = value(o.user, "the user's name");
        } else if (a == "--password") {
            // Its value is never read, so it is never shown either.
            return "--password is not taken, since the command line is readable by other users; "
                   "set KAVRO_SQL_PASSWORD instead";
        } else if (a == "--schema") {
            error = value(o.schema, "the folder of the schema files");
        } else if (a == "--sysdate") {
            std::string when;
            error = value(when, kSysdateForm);
            if (error.empty() && !(o.sysdate = ReadSysdate(when))) {
                error = "--sysdate: '" + when + "' is not " + kSysdateForm;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option '" + a + "'";
        } else if (o.db.empty()) {
            o.db = a;
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            error =
                "'" + a + "' is one argument too many (the database is " + o.db + ", the statements " + o.file + ")";
        }
        if (!error.empty()) {
            return error;
        }
    }
    if (o.help) {
        return "";
    }
    if (o.db.empty()) {
        return "the database file DB is missing";
    }
    if (o.init) {
        struct stat st {};
        if (::lstat(o.db.c_str(), &st) == 0) {
            if (NotARegularFile(o.db).empty()) {
                try {
                    const oracle::ReplacementHold inUse(o.db);
                } catch (const EInOutError& e) {
                    return "--init: " + e.Message();
                }
            }
            return "--init: '" + o.db + "' exists already; --init makes a new database and never replaces a file";
        }
        if (!o.file.empty()) {
            return "--init: '" + o.file + "' is one argument too many (--init runs no statements)";
        }
        // The folder is checked as the host checks its own, before anything is made.
        try {
            (void)oracle::SchemaFiles(o.schema);
        } catch (const EInOutError& e) {
            return "--schema: " + e.Message();
        }
        return "";
    }
    // A FIFO or a device would be waited on, or read, forever.
    if (const std::string kind = NotARegularFile(o.db); !kind.empty()) {
        return "'" + o.db + "' is " + kind + ", not the database file DB";
    }
    if (const std::string kind = o.file == "-" ? "" : NotARegularFile(o.file); !kind.empty()) {
        return "'" + o.file + "' is " + kind + ", not the FILE of the statements";
    }
    return "";
}

// Gives a user of the new database a login password: a new user is created with it, an existing
// one (a schema owner) gets it set.
void SetLoginPassword(oracle::Database& database, const std::string& user, const std::string& password)
{
    try {
        database.CreateUser(user, password);
    } catch (const EDBEngineError& e) {
        if (e.ErrorCode() != 1920) {
            throw;
        }
        database.SetPassword(user, password);
    }
}

// The database and the files SQLite keeps beside it.
void RemoveDatabaseFiles(const std::string& path)
{
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(path + suffix, ec);
    }
}

// A name beside `path` that nothing holds yet, for the database being built.
std::string BuildingName(const std::string& path)
{
    const std::filesystem::path target(path);
    std::random_device random;
    for (;;) {
        const std::filesystem::path candidate =
            target.parent_path() / ("." + target.filename().string() + "." + std::to_string(random()) + ".new");
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) != 0 && errno == ENOENT) {
            return candidate.string();
        }
    }
}

// Builds the database beside `path` and links it there, which fails rather than replace a file
// that appeared in the meantime.
void CreateDatabase(const Options& o, const std::string* password)
{
    const std::string building = BuildingName(o.db);
    try {
        std::shared_ptr<oracle::Database> created = oracle::CreateFromSchema(building, o.schema);
        if (password != nullptr) {
            SetLoginPassword(*created, o.user, *password);
        }
        created.reset();
        if (::link(building.c_str(), o.db.c_str()) != 0) {
            throw EInOutError("Cannot create file \"" + o.db + "\": " + std::strerror(errno));
        }
    } catch (...) {
        RemoveDatabaseFiles(building);
        throw;
    }
    RemoveDatabaseFiles(building);
}

std::string Text(const Variant& v, const oracle::Nls& nls)
{
    if (v.IsNull() || v.IsEmpty()) {
        return "";
    }
    if (v.Type() == varDate) {
        return oracle::FormatDate(v.AsDateTime(), nls.dateFormat);
    }
    if (v.IsNumeric()) {
        return oracle::NumberToText(v.AsFloat(), nls);
    }
    if (v.Type() == varBlob) {
        return v.BlobBytes();
    }
    return v.AsString();
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    const char* env = std::getenv("KAVRO_SOURCE_DIR");
    o.schema = env ? std::string(env) + "/schema" : KAVRO_SCHEMA_DIR;
    const std::string wrong = ParseOptions(argc, argv, o);
    if (!wrong.empty()) {
        std::cerr << "kavro-sql: " << wrong << "\n";
        Usage(std::cerr);
        return 2;
    }
    if (o.help) {
        Usage(std::cout);
        return 0;
    }
    const std::string& user = o.user;
    const std::string& file = o.file;
    // A password on the command line is there for every user of the machine to read.
    const char* setting = std::getenv("KAVRO_SQL_PASSWORD");
    const bool hasPassword = setting != nullptr && *setting != '\0';
    const std::string password = hasPassword ? setting : "";
    try {
        if (o.init) {
            CreateDatabase(o, hasPassword ? &password : nullptr);
            return 0;
        }
        std::shared_ptr<oracle::Database> database = oracle::Database::Open(o.db);
        if (o.sysdate) {
            database->SetClock([fixed = *o.sysdate] { return fixed; });
        }
        std::string text;
        if (file.empty() || file == "-") {
            const std::string refused = ReadStandardInput(text);
            if (!refused.empty()) {
                std::cerr << "kavro-sql: " << refused << "\n";
                return 2;
            }
        } else {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::cerr << "kavro-sql: cannot open " << file << "\n";
                return 1;
            }
            std::ostringstream ss;
            ss << in.rdbuf();
            text = ss.str();
        }
        // With a password the login goes through the dictionary (ORA-01017 when it fails);
        // without one the shell opens the session as the local operator.
        std::unique_ptr<oracle::Connection> conn =
            hasPassword ? database->Connect(user, password) : database->ConnectAs(user);
        for (const oracle::ScriptItem& item : oracle::SplitScript(text)) {
            oracle::Result r = conn->Execute(item.text);
            if (!r.isQuery) {
                continue;
            }
            std::string line;
            for (std::size_t i = 0; i < r.columns.size(); ++i) {
                if (i > 0) {
                    line += '\t';
                }
                line += r.columns[i].name;
            }
            std::cout << line << "\n";
            for (const oracle::Row& row : r.rows) {
                line.clear();
                for (std::size_t i = 0; i < row.size(); ++i) {
                    if (i > 0) {
                        line += '\t';
                    }
                    line += Text(row[i], conn->NlsSettings());
                }
                std::cout << line << "\n";
            }
        }
        conn->Commit();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
