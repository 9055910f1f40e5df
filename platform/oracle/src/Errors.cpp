// Oracle-style errors, and the mapping of SQLite's failures onto them. SQLite's own message is
// read for the constraint names only; it never reaches the caller, since it may quote the statement.
#include "Errors.h"

#include <cstdio>
#include <sqlite3.h>

#include "Catalog.h"
#include "Lexer.h"

namespace oracle {

// Writes "ORA-", the code zero-padded to five digits, ": " and the text. For example, 942 gives
// "ORA-00942: table or view does not exist". If a code is too long for the 16-byte buffer,
// snprintf cuts it short instead of overrunning.
std::string OraText(int code, const std::string& text)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "ORA-%05d", code);
    return std::string(buf) + ": " + text;
}

// The exception carries both the number and the formatted text, so callers can branch on the code
// and still show the full message.
void ThrowOra(int code, const std::string& text)
{
    throw EDBEngineError(code, OraText(code, text));
}

// Any construct outside the supported SQL is reported as ORA-03001, with the construct named in
// the text.
void ThrowUnsupported(const std::string& construct)
{
    ThrowOra(3001, "unimplemented feature: " + construct + " is outside the stand-in's SQL subset");
}

// Text that already starts with "ORA-" passes through unchanged; any other exception text is
// wrapped as ORA-20000, so the result always has the Oracle form.
std::string OraTextOf(const std::exception& e)
{
    std::string m = e.what();
    if (m.rfind("ORA-", 0) == 0) {
        return m;
    }
    return OraText(20000, m);
}

namespace {

// "T__C.COL, T__C.COL2" -> the Oracle table and its column list
void SplitConstraint(const std::string& detail, const Catalog* catalog, std::string& schema, std::string& table,
                     std::vector<std::string>& columns)
{
    // Walks the ", "-separated parts. Each "TABLE.COL" part adds its column and overwrites schema
    // and table, so the last part wins. A part without a dot adds nothing. For example,
    // "HR__EMP.ID, HR__EMP.NAME" with no catalog match gives schema "HR", table "EMP" and columns
    // {ID, NAME}.
    std::size_t start = 0;
    while (start < detail.size()) {
        std::size_t comma = detail.find(", ", start);
        std::string part = detail.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::size_t dot = part.find('.');
        if (dot != std::string::npos) {
            std::string t = part.substr(0, dot);
            columns.push_back(part.substr(dot + 1));
            const CatTable* ct = catalog ? catalog->FindBySqliteName(t) : nullptr;
            if (ct != nullptr) {
                schema = ct->schema;
                table = ct->name;
            } else {
                // Without a catalog entry the name is split at its first "__". With no separator,
                // schema stays empty and table is the whole name.
                std::size_t sep = t.find("__");
                schema = sep == std::string::npos ? "" : t.substr(0, sep);
                table = sep == std::string::npos ? t : t.substr(sep + 2);
            }
        }
        if (comma == std::string::npos) {
            break;
        }
        // Skips the two characters of ", " to reach the next part.
        start = comma + 2;
    }
}

}  // namespace

void ThrowFromSqlite(int code, const std::string& message, bool isUpdate, const Catalog* catalog)
{
    // A message already in ORA form is rethrown unchanged, with its number read from the digits
    // after "ORA-"; "ORA-01476: ..." yields 1476.
    if (message.rfind("ORA-", 0) == 0) {
        int ora = std::atoi(message.c_str() + 4);
        throw EDBEngineError(ora, message);
    }
    // The low byte of an extended result code is its primary code. Exact extended codes are tested
    // first, and the primary classes after them.
    int primary = code & 0xFF;
    if (code == SQLITE_CONSTRAINT_NOTNULL) {
        std::string schema, table;
        std::vector<std::string> cols;
        std::size_t colon = message.find(": ");
        // The detail after the first ": " names table.column. If there is no ": ", nothing is
        // parsed and the target shows empty quoted names.
        SplitConstraint(colon == std::string::npos ? "" : message.substr(colon + 2), catalog, schema, table, cols);
        std::string col = cols.empty() ? "" : cols[0];
        std::string target = "(\"" + schema + "\".\"" + table + "\".\"" + col + "\")";
        // The same violation maps to ORA-01407 for an update and ORA-01400 for an insert.
        if (isUpdate) {
            ThrowOra(1407, "cannot update " + target + " to NULL");
        }
        ThrowOra(1400, "cannot insert NULL into " + target);
    }
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        std::string schema, table;
        std::vector<std::string> cols;
        std::size_t colon = message.find(": ");
        SplitConstraint(colon == std::string::npos ? "" : message.substr(colon + 2), catalog, schema, table, cols);
        // This name is kept only if no unique constraint or unique index has the exact same
        // columns in the same order. A later match replaces an earlier one, and unique indexes are
        // checked last.
        std::string name = "SYS_C_" + table;
        const CatTable* ct = catalog ? catalog->FindTable(schema, table) : nullptr;
        if (ct != nullptr) {
            for (const CatUnique& u : ct->uniques) {
                if (u.columns == cols) {
                    name = u.name;
                }
            }
            for (const CatIndex* ix : catalog->IndexesOf(Catalog::Key(schema, table))) {
                if (ix->unique && ix->columns == cols) {
                    name = ix->name;
                }
            }
        }
        ThrowOra(1, "unique constraint (" + schema + "." + name + ") violated");
    }
    // Busy and locked results, reached once SQLite stops waiting, both become ORA-00054.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        ThrowOra(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    }
    // Every other constraint failure, after NOT NULL, UNIQUE and PRIMARY KEY are handled above, is
    // reported as a check violation.
    if (primary == SQLITE_CONSTRAINT) {
        ThrowOra(2290, "check constraint violated");
    }
    if (primary == SQLITE_TOOBIG) {
        ThrowOra(1489, "result of string concatenation is too long");
    }
    if (primary == SQLITE_NOMEM) {
        ThrowOra(4030, "out of process memory");
    }
    // A WAL database writes its -wal and -shm files beside itself, also to read: a folder that
    // cannot be written stops every statement, a read-only file only the writing ones.
    if (code == SQLITE_READONLY_DIRECTORY || code == SQLITE_READONLY_CANTINIT || code == SQLITE_READONLY_CANTLOCK) {
        ThrowOra(372, "the database's folder is read-only: the stand-in cannot write its files there");
    }
    // DBMOVED is left out here; since its primary code is READONLY, it falls through to the
    // read-error branch below as ORA-01115.
    if (primary == SQLITE_READONLY && code != SQLITE_READONLY_DBMOVED) {
        ThrowOra(372, "the database file is read-only: the stand-in cannot write there");
    }
    if (primary == SQLITE_FULL) {
        ThrowOra(1114, "IO error writing block to file: the disk is full");
    }
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
        primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        // The numeric extended code goes into the text because SQLite's own message is never
        // passed on.
        ThrowOra(1115, "IO error reading block from file (stand-in code " + std::to_string(code) + ")");
    }
    // Limits of SQLite's parser that a translated statement still reaches.
    if (message.find("parser stack overflow") != std::string::npos ||
        message.find("Expression tree is too large") != std::string::npos ||
        message.find("too many terms in compound SELECT") != std::string::npos) {
        // These parser limits are reported as unsupported features (ORA-03001) rather than as
        // internal errors.
        ThrowUnsupported("a statement nested this deeply");
    }
    if (message.find("too many arguments on function") != std::string::npos) {
        ThrowOra(939, "too many arguments for function");
    }
    if (message.find("too many columns") != std::string::npos) {
        ThrowOra(1792, "maximum number of columns in a table or view is 1000");
    }
    if (message.find("no such savepoint") != std::string::npos) {
        ThrowOra(1086, "savepoint never established in this session or is invalid");
    }
    // Missing tables and columns are recognised only by matching the message text, since both come
    // back with the generic SQLITE_ERROR code.
    if (message.find("no such table") != std::string::npos) {
        ThrowOra(942, "table or view does not exist");
    }
    if (message.find("no such column") != std::string::npos) {
        ThrowOra(904, "invalid identifier");
    }
    // Anything left unmatched becomes ORA-00600, carrying only the numeric code.
    ThrowOra(600, "internal error code, arguments: [stand-in], [" + std::to_string(code) + "]");
}

}  // namespace oracle
