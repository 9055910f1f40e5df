// kavro-sql: a small shell in the manner of SQL*Plus over a stand-in database. Queries print a
// header of column names and one line per row, tab-separated, values as Oracle's implicit
// conversion to text gives them; an error prints its ORA text to standard error and exits with 1.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "Formats.h"
#include "Lexer.h"
#include "Script.h"
#include "oracle/Oracle.h"

#ifndef KAVRO_SCHEMA_DIR
#define KAVRO_SCHEMA_DIR "schema"
#endif

namespace {

int Usage()
{
    std::cerr << "usage: kavro-sql --init DB [--schema DIR] [--user NAME]\n"
                 "       kavro-sql [--user NAME] [--sysdate \"YYYY-MM-DD HH:MM:SS\"] DB [FILE]\n"
                 "With the setting KAVRO_SQL_PASSWORD the login goes through the dictionary (with --init it\n"
                 "becomes the user's password); without it the session opens as the local operator.\n";
    return 2;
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
    std::string user = "KAVRO";
    std::string sysdate;
    std::string schema;
    const char* env = std::getenv("KAVRO_SOURCE_DIR");
    schema = env ? std::string(env) + "/schema" : KAVRO_SCHEMA_DIR;
    bool init = false;
    // A password on the command line is there for every user of the machine to read.
    const char* setting = std::getenv("KAVRO_SQL_PASSWORD");
    const bool hasPassword = setting != nullptr && *setting != '\0';
    const std::string password = hasPassword ? setting : "";
    std::string db, file;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--init") {
            init = true;
        } else if (a == "--user" && i + 1 < argc) {
            user = argv[++i];
        } else if (a == "--password") {
            std::cerr << "kavro-sql: --password is not taken, since the command line is readable by other users; "
                         "set KAVRO_SQL_PASSWORD instead\n";
            return 2;
        } else if (a == "--sysdate" && i + 1 < argc) {
            sysdate = argv[++i];
        } else if (a == "--schema" && i + 1 < argc) {
            schema = argv[++i];
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return Usage();
        } else if (db.empty()) {
            db = a;
        } else if (file.empty()) {
            file = a;
        } else {
            return Usage();
        }
    }
    if (db.empty()) {
        return Usage();
    }
    try {
        if (init) {
            std::shared_ptr<oracle::Database> created = oracle::CreateFromSchema(db, schema);
            if (hasPassword) {
                SetLoginPassword(*created, user, password);
            }
            return 0;
        }
        std::shared_ptr<oracle::Database> database = oracle::Database::Open(db);
        if (!sysdate.empty()) {
            int y, mo, d, h = 0, mi = 0, s = 0;
            if (std::sscanf(sysdate.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) < 3) {
                return Usage();
            }
            TDateTime fixed = oracle::DaysFromCivil(y, mo, d) + (h * 3600 + mi * 60 + s) / 86400.0;
            database->SetClock([fixed] { return fixed; });
        }
        std::string text;
        if (file.empty() || file == "-") {
            std::ostringstream ss;
            ss << std::cin.rdbuf();
            text = ss.str();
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
