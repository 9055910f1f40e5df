// The stand-in database file: internal tables ORA$OBJECTS (the DDL of every object, replayed on
// open), ORA$SEQUENCES, ORA$USERS / ORA$ROLES / ORA$GRANTS (salted PBKDF2-SHA256 hashes only).
#include "DatabaseImpl.h"

#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <sstream>

#include "ConnectionImpl.h"
#include "Errors.h"
#include "FileUse.h"
#include "Lexer.h"
#include "Parser.h"
#include "Script.h"
#include "Sequences.h"
#include "Translator.h"

namespace oracle {

namespace {

// PBKDF2-HMAC-SHA256 rounds of a new hash (the current recommendation; the setting
// KAVRO_PBKDF2_ITERATIONS may lower it, for tests), and of a hash stored without its count.
constexpr long long kIterations = 600000;
// The count assumed for a stored hash whose row has no count, either because ITERATIONS is NULL or
// because the table has no such column.
constexpr long long kLegacyIterations = 10000;

// Accepts the setting only as a whole decimal number from 1 to kIterations. Anything else falls
// back to kIterations: unset, empty, trailing text, zero, negative or above the default. For
// example "1000" gives 1000, while "1000x" and "700000" both give 600000.
long long NewHashIterations()
{
    const char* setting = std::getenv("KAVRO_PBKDF2_ITERATIONS");
    if (setting != nullptr) {
        char* end = nullptr;
        long long v = std::strtoll(setting, &end, 10);
        // end != setting rejects a value with no digits, and *end == '\0' rejects any characters
        // after them.
        if (end != setting && *end == '\0' && v > 0 && v <= kIterations) {
            return v;
        }
    }
    return kIterations;
}

// Absolute, weakly canonical form of the path: the part that exists is resolved and the rest is
// kept as written. On a filesystem error the path comes back as given. The result goes to
// SequenceStore::ForFile.
std::string CanonicalPath(const std::string& path)
{
    std::error_code ec;
    auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path : p.string();
}

// Owns one prepared statement. Preparing throws through ThrowFromSqlite with SQLite's extended
// code and text, and the destructor finalizes, so a throw between the two leaves no statement
// open. Each binder returns the statement, so binds chain straight into Step.
class Stmt {
public:
    Stmt(sqlite3* db, const std::string& sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK) {
            std::string msg = sqlite3_errmsg(db);
            ThrowFromSqlite(sqlite3_extended_errcode(db), msg, false, nullptr);
        }
    }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt& Text(int i, const std::string& s)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may be a temporary that is
        // gone before Step.
        sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& Blob(int i, const std::string& s)
    {
        sqlite3_bind_blob(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& Int(int i, long long v)
    {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    // True for a row and false at the end. Any other result code throws with the handle's error
    // text.
    bool Step()
    {
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
        std::string msg = sqlite3_errmsg(db_);
        ThrowFromSqlite(sqlite3_extended_errcode(db_), msg, false, nullptr);
    }
    std::string ColText(int i)
    {
        // A NULL column reads as an empty string, the same as an empty text.
        const unsigned char* p = sqlite3_column_text(st_, i);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(st_, i)))
                 : "";
    }
    std::string ColBlob(int i)
    {
        // A NULL and a zero-length blob both read as empty, since SQLite gives no pointer for
        // either.
        const char* p = static_cast<const char*>(sqlite3_column_blob(st_, i));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, i))) : "";
    }
    long long ColInt(int i) { return sqlite3_column_int64(st_, i); }
    bool ColNull(int i) { return sqlite3_column_type(st_, i) == SQLITE_NULL; }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// May run several statements separated by semicolons. The error text SQLite allocates is copied
// and freed before the throw.
void ExecOn(sqlite3* db, const std::string& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "";
        sqlite3_free(err);
        ThrowFromSqlite(sqlite3_extended_errcode(db), msg, false, nullptr);
    }
}

std::string Salt()
{
    // Sixteen bytes from OpenSSL's generator. If it fails, the call raises ORA-600 rather than
    // storing a weaker salt.
    unsigned char buf[16];
    if (RAND_bytes(buf, sizeof buf) != 1) {
        ThrowOra(600, "internal error code, arguments: [stand-in], [random]");
    }
    return std::string(reinterpret_cast<char*>(buf), sizeof buf);
}

std::string Hash(const std::string& password, const std::string& salt, long long iterations)
{
    // Produces a 32-byte PBKDF2-HMAC-SHA256 key. A count outside 1 to 100000000 raises ORA-600
    // before it is cast to int, which keeps the cast in range.
    unsigned char out[32];
    if (iterations <= 0 || iterations > 100000000 ||
        PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          static_cast<int>(iterations), EVP_sha256(), sizeof out, out) != 1) {
        ThrowOra(600, "internal error code, arguments: [stand-in], [hash]");
    }
    return std::string(reinterpret_cast<char*>(out), sizeof out);
}

bool Verify(const std::string& password, const std::string& salt, const std::string& hash, long long iterations)
{
    // The hash is always computed, and CRYPTO_memcmp compares in constant time. A stored hash of
    // another length, an empty one included, never matches.
    std::string h = Hash(password, salt, iterations);
    return h.size() == hash.size() && CRYPTO_memcmp(h.data(), hash.data(), h.size()) == 0;
}

// A password is kept only as a fresh salt (at parameter i), its hash (at i + 1) and the count of
// rounds that made it (at i + 2).
Stmt& BindSecret(Stmt& q, int i, const std::string& password)
{
    // A fresh salt on each call means one password stored twice gives two different hashes.
    std::string salt = Salt();
    long long iterations = NewHashIterations();
    return q.Blob(i, salt).Blob(i + 1, Hash(password, salt, iterations)).Int(i + 2, iterations);
}

// Files made before hashes kept their rounds have no ITERATIONS column: their hashes have the
// legacy count, and the column is added when a new hash is stored.
bool HasIterations(sqlite3* db, const char* table)
{
    // The table name is spliced into the SQL, and the callers pass only "ORA$USERS" and
    // "ORA$ROLES". Any row means the column exists.
    Stmt q(db, std::string("SELECT 1 FROM pragma_table_info('") + table + "') WHERE name = 'ITERATIONS'");
    return q.Step();
}

std::string IterationsColumn(sqlite3* db, const char* table)
{
    // "NULL" selects a NULL in the column's place, which StoredIterations then reads as the legacy
    // count.
    return HasIterations(db, table) ? "ITERATIONS" : "NULL";
}

void EnsureIterations(sqlite3* db)
{
    // Adds the column to whichever of the two tables lacks it, before a hash is written with its
    // count. Files made by InitFile already have it. Rows already there get NULL and so keep the
    // legacy count.
    for (const char* table : {"ORA$USERS", "ORA$ROLES"}) {
        if (!HasIterations(db, table)) {
            ExecOn(db, std::string("ALTER TABLE \"") + table + "\" ADD COLUMN ITERATIONS INTEGER");
        }
    }
}

long long StoredIterations(Stmt& q, int column)
{
    // For example, a row from an old file with NULL reads as 10000, and a row stored with 600000
    // reads as 600000.
    return q.ColNull(column) ? kLegacyIterations : q.ColInt(column);
}

[[noreturn]] void NotAStandIn()
{
    ThrowOra(1034, "ORACLE not available (the file is not a stand-in database)");
}

// Whether the file holds a stand-in database, found without changing it: an SQLite file in WAL
// mode, as the stand-in makes them, with the stand-in's dictionary. Only then may it be opened
// for writing, which would turn any other file into a database or switch it to WAL.
void CheckStandInFile(const std::string& path, int fd)
{
    char header[100] = {};
    const ssize_t read = ::pread(fd, header, sizeof header, 0);
    if (read < 0) {
        ThrowOra(1034,
                 std::string("ORACLE not available (cannot read the database file: ") + std::strerror(errno) + ")");
    }
    if (read != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0 ||
        header[18] != 2 || header[19] != 2) {
        NotAStandIn();
    }
    // A read-only look at a WAL file makes its -wal and -shm files when they are missing.
    std::error_code ec;
    const bool hadWal = std::filesystem::exists(path + "-wal", ec);
    const bool hadShm = std::filesystem::exists(path + "-shm", ec);
    sqlite3* db = nullptr;
    // Opened read-only, so this look never creates the file, never switches its journal mode and
    // never writes to it.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    long long tables = -1;
    int code = SQLITE_OK;
    std::string message;
    if (rc == SQLITE_OK) {
        // Waits up to two seconds on a busy file, as the writing handles do.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db,
                                "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                "('ORA$OBJECTS', 'ORA$SEQUENCES', 'ORA$USERS', 'ORA$ROLES', 'ORA$GRANTS')",
                                -1, &st, nullptr);
        // The step's code is kept in rc so that a failure is reported below; when a row comes
        // back, rc is set to OK again.
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            tables = sqlite3_column_int64(st, 0);
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
    }
    if (rc != SQLITE_OK) {
        code = sqlite3_extended_errcode(db);
        message = sqlite3_errmsg(db);
    }
    sqlite3_close_v2(db);
    // Exactly five means every dictionary table is present. A lower count, or -1 when the query
    // failed, removes any -wal and -shm files this look created. It then raises SQLite's error if
    // there was one, or ORA-1034 otherwise.
    if (tables != 5) {
        if (!hadWal) {
            std::filesystem::remove(path + "-wal", ec);
        }
        if (!hadShm) {
            std::filesystem::remove(path + "-shm", ec);
        }
        if (code != SQLITE_OK) {
            ThrowFromSqlite(code, message, false, nullptr);
        }
        NotAStandIn();
    }
}

// A new file private to its owner; SQLite gives its -wal and -shm files the same mode.
void CreatePrivateFile(const std::string& path)
{
    // O_EXCL fails when anything already exists at the path, and mode 0600 leaves the file to its
    // owner. The descriptor is closed at once because FileUse and SQLite open the file again.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        ThrowOra(1034,
                 std::string("ORACLE not available (cannot create the database file: ") + std::strerror(errno) + ")");
    }
    ::close(fd);
}

// Users and roles share one set of names.
bool UserOrRoleExists(sqlite3* db, const std::string& name)
{
    // ?1 is bound once and used by both halves. Names compare exactly, so every caller passes them
    // upper-cased.
    Stmt q(db, "SELECT 1 FROM \"ORA$USERS\" WHERE NAME = ?1 UNION ALL SELECT 1 FROM \"ORA$ROLES\" WHERE NAME = ?1");
    q.Text(1, name);
    return q.Step();
}

}  // namespace

Database::~Database() = default;

std::shared_ptr<Database> Database::Create(const std::string& path)
{
    // Shared ownership is what lets each session keep its database open.
    return std::make_shared<DatabaseImpl>(path, true);
}

std::shared_ptr<Database> Database::Open(const std::string& path)
{
    return std::make_shared<DatabaseImpl>(path, false);
}

DatabaseImpl::DatabaseImpl(std::string path, bool create) : path_(std::move(path))
{
    // These fixed values are what SysContext answers until SetSysContext replaces them.
    sysContext_ = {{"SERVER_HOST", "kavro-db"}, {"HOST", "kavro-client"},
                   {"DB_NAME", "KAVRO"},        {"INSTANCE_NAME", "KAVRO"},
                   {"OS_USER", "kavro"},        {"TERMINAL", "kavro"},
                   {"IP_ADDRESS", "127.0.0.1"}, {"LANGUAGE", "BRAZILIAN PORTUGUESE_BRAZIL.AL32UTF8"}};
    // Worked out before a create removes the file at the path.
    std::string canonical = CanonicalPath(path_);
    // A folder in the file's place is never removed, nor opened as a database.
    std::error_code ec;
    // symlink_status reports on the path itself. A path that does not exist is allowed through
    // here, and any other error raises ORA-1034.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path_, ec);
    if (std::filesystem::is_directory(status)) {
        ThrowOra(1034, "ORACLE not available (the database file is a folder)");
    }
    if (ec && ec != std::errc::no_such_file_or_directory) {
        ThrowOra(1034, "ORACLE not available (cannot reach the database file: " + ec.message() + ")");
    }
    if (create) {
        // A file a session has open is never replaced under it.
        const ReplacementHold hold(path_);
        // Removes every file SQLite keeps beside the database, so nothing from a previous database
        // is carried into the new one. Missing files are ignored through ec.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            std::filesystem::remove(path_ + suffix, ec);
        }
        CreatePrivateFile(path_);
        use_ = FileUse::Open(path_);
    } else {
        // FileUse is opened first and its descriptor is what the header is read through, so the
        // check applies to the file actually held open.
        use_ = FileUse::Open(path_);
        CheckStandInFile(path_, use_->Fd());
    }
    admin_ = OpenHandle();
    // A constructor that throws runs no destructor, so the admin handle is closed here before the
    // error goes on.
    try {
        Load(create, canonical);
    } catch (...) {
        sqlite3_close_v2(admin_);
        throw;
    }
}

void DatabaseImpl::Load(bool create, const std::string& canonical)
{
    // A new file gets its dictionary before the sequence store and the catalog read from it.
    if (create) {
        InitFile();
    }
    sequences_ = SequenceStore::ForFile(path_, canonical, create);
    LoadCatalog();
}

DatabaseImpl::~DatabaseImpl()
{
    sqlite3_close_v2(admin_);
}

sqlite3* DatabaseImpl::OpenHandle()
{
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 may hand back a handle even when it fails, so it is closed before
        // ORA-1034 is raised.
        sqlite3_close_v2(db);
        ThrowOra(1034, "ORACLE not available (cannot open the database file)");
    }
    // A double-quoted name that is no column must fail, as in Oracle, instead of becoming a text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(db, 2000);
    // Pages read through a mapping of the file cost no system call and no copy each; the page cache
    // alone (2 MB) holds few of a large table's rows that a search reads here and there.
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA temp_store = MEMORY; "
                 "PRAGMA mmap_size = 1073741824",
                 nullptr, nullptr, nullptr);
    // The handle belongs to the caller, who closes it.
    return db;
}

void DatabaseImpl::InitFile()
{
    // A single transaction, so the file gets either the whole dictionary or none of it. SYS (id 0)
    // and SYSTEM (id 5) get no password, so Connect refuses them until SetPassword gives them one.
    // AddUser numbers new users from 100, above both.
    ExecOn(admin_,
           "BEGIN;"
           "CREATE TABLE \"ORA$OBJECTS\" (SEQ INTEGER PRIMARY KEY, KIND TEXT, SCHEMA_NAME TEXT, NAME TEXT,"
           " TABLE_KEY TEXT, DEFAULT_SCHEMA TEXT, DDL TEXT);"
           "CREATE TABLE \"ORA$SEQUENCES\" (\"KEY\" TEXT PRIMARY KEY, NEXT_VALUE INTEGER, INCREMENT_BY INTEGER);"
           "CREATE TABLE \"ORA$USERS\" (NAME TEXT PRIMARY KEY, USER_ID INTEGER, SALT BLOB, HASH BLOB,"
           " ITERATIONS INTEGER);"
           "CREATE TABLE \"ORA$ROLES\" (NAME TEXT PRIMARY KEY, SALT BLOB, HASH BLOB, ITERATIONS INTEGER);"
           "CREATE TABLE \"ORA$GRANTS\" (ROLE TEXT, GRANTEE TEXT, PRIMARY KEY (ROLE, GRANTEE));"
           "CREATE TABLE \"DUAL\" (DUMMY TEXT);"
           "INSERT INTO \"DUAL\" VALUES ('X');"
           "INSERT INTO \"ORA$USERS\" (NAME, USER_ID) VALUES ('SYS', 0), ('SYSTEM', 5);"
           "COMMIT;");
}

void DatabaseImpl::LoadCatalog()
{
    // Replays under the catalog lock in SEQ order, so a table is in place before its indexes and
    // views. The null handle makes ApplyDdl rebuild catalog_ only, leaving the SQLite tables and
    // ORA$OBJECTS alone. The stored DEFAULT_SCHEMA resolves unqualified names as they were
    // resolved the first time.
    std::lock_guard<std::recursive_mutex> lock(catalogMutex_);
    Stmt q(admin_, "SELECT DEFAULT_SCHEMA, DDL FROM \"ORA$OBJECTS\" ORDER BY SEQ");
    while (q.Step()) {
        std::string schema = q.ColText(0);
        std::string ddl = q.ColText(1);
        Statement st = Parser(ddl).ParseStatement();
        ApplyDdl(st, ddl, schema, nullptr);
    }
}

void DatabaseImpl::ApplyDdl(const Statement& st, const std::string& sql, const std::string& defaultSchema,
                            sqlite3* handle)
{
    // Recursive because RunSession's default branch already holds this mutex when it calls here.
    std::lock_guard<std::recursive_mutex> lock(catalogMutex_);
    // For example, with default schema hr, scott.emp gives SCOTT and EMP, while "Emp" gives HR and
    // Emp. A quoted schema part is still upper-cased; only a quoted last part keeps its case.
    auto schemaOf = [&](const Name& n) { return UpperName(n.size() >= 2 ? n[0].text : defaultSchema); };
    auto nameOf = [&](const Name& n) { return n.back().quoted ? n.back().text : UpperName(n.back().text); };
    auto record = [&](const std::string& kind, const std::string& schema, const std::string& name,
                      const std::string& tableKey) {
        // Rows are written only through a given handle, inside its transaction. Each row keeps the
        // DDL exactly as given plus its default schema, which is all LoadCatalog needs to replay
        // it.
        if (handle == nullptr) {
            return;
        }
        Stmt(handle,
             "INSERT INTO \"ORA$OBJECTS\" (KIND, SCHEMA_NAME, NAME, TABLE_KEY, DEFAULT_SCHEMA, DDL) VALUES (?1, ?2, "
             "?3, ?4, ?5, ?6)")
            .Text(1, kind)
            .Text(2, schema)
            .Text(3, name)
            .Text(4, tableKey)
            .Text(5, defaultSchema)
            .Text(6, sql)
            .Step();
    };
    auto forget = [&](const std::string& kind, const std::string& schema, const std::string& name) {
        if (handle == nullptr) {
            return;
        }
        Stmt(handle, "DELETE FROM \"ORA$OBJECTS\" WHERE KIND = ?1 AND SCHEMA_NAME = ?2 AND NAME = ?3")
            .Text(1, kind)
            .Text(2, schema)
            .Text(3, name)
            .Step();
    };
    // Tables, views and sequences share one name space per schema. Indexes are checked against
    // their own name space.
    auto taken = [&](const std::string& schema, const std::string& name) {
        return catalog_.FindTable(schema, name) != nullptr || catalog_.FindSequence(schema, name) != nullptr;
    };
    switch (st.kind) {
        case StmtKind::CreateTable: {
            // The entry is built in full and put into the catalog last, so a throw along the way
            // leaves catalog_ unchanged.
            CatTable t;
            t.schema = schemaOf(st.target);
            t.name = nameOf(st.target);
            if (taken(t.schema, t.name)) {
                ThrowOra(955, "name is already used by an existing object");
            }
            t.temporary = st.temporary;
            // ON COMMIT DELETE ROWS counts only for a temporary table, and it is what makes Commit
            // empty that table.
            t.deleteOnCommit = st.temporary && st.deleteOnCommit;
            BindTypes none;
            Translator tr(catalog_, code_, t.schema, none);
            for (const ColumnDef& c : st.columnDefs) {
                if (t.FindColumn(c.name) >= 0) {
                    ThrowOra(957, "duplicate column name");
                }
                CatColumn col;
                col.name = c.name;
                col.type = c.type;
                col.notNull = c.notNull;
                if (c.defaultValue) {
                    // The default is translated into SQLite SQL against the catalog, with no bind
                    // types.
                    col.defaultSql = tr.DefaultSql(*c.defaultValue, c.type,
                                                   Quote(t.schema) + "." + Quote(t.name) + "." + Quote(c.name));
                }
                t.columns.push_back(std::move(col));
            }
            int unnamed = 0;
            // Every constraint, primary or unique, becomes a unique entry, and primary key columns
            // are made NOT NULL before the SQLite DDL is built. Unnamed constraints are numbered
            // among themselves: two on EMP become SYS_CEMP_1 and SYS_CEMP_2.
            for (const Constraint& k : st.constraints) {
                for (const std::string& c : k.columns) {
                    int i = t.FindColumn(c);
                    if (i < 0) {
                        ThrowOra(904, "\"" + c + "\": invalid identifier");
                    }
                    if (k.primary) {
                        t.columns[static_cast<std::size_t>(i)].notNull = true;
                    }
                }
                CatUnique u;
                u.name = k.name.empty() ? "SYS_C" + t.name + "_" + std::to_string(++unnamed) : UpperName(k.name);
                u.columns = k.columns;
                t.uniques.push_back(std::move(u));
            }
            // A SQLite table is made only for a table that is not temporary, and only when a
            // handle is given. A primary key reaches SQLite as a UNIQUE clause whose columns are
            // NOT NULL.
            if (handle != nullptr && !t.temporary) {
                std::string ddl = "CREATE TABLE " + Quote(t.SqliteName()) + " (";
                for (std::size_t i = 0; i < t.columns.size(); ++i) {
                    const CatColumn& c = t.columns[i];
                    ddl += (i ? ", " : "") + Quote(c.name) + " " + SqliteType(c.type.kind);
                    if (c.notNull) {
                        ddl += " NOT NULL";
                    }
                    if (!c.defaultSql.empty()) {
                        ddl += " DEFAULT (" + c.defaultSql + ")";
                    }
                }
                for (const CatUnique& u : t.uniques) {
                    ddl += ", UNIQUE (";
                    for (std::size_t i = 0; i < u.columns.size(); ++i) {
                        ddl += (i ? ", " : "") + Quote(u.columns[i]);
                    }
                    ddl += ")";
                }
                ExecOn(handle, ddl + ")");
            }
            // Recorded only after the SQLite table exists, so a CREATE that SQLite rejects leaves
            // no row behind.
            record("TABLE", t.schema, t.name, "");
            catalog_.PutTable(std::move(t));
            return;
        }
        case StmtKind::CreateView: {
            CatTable t;
            t.schema = schemaOf(st.target);
            t.name = nameOf(st.target);
            const CatTable* old = catalog_.FindTable(t.schema, t.name);
            // OR REPLACE may replace only a view. A table of that name, or a sequence, raises
            // ORA-955.
            if ((old != nullptr && (!st.orReplace || !old->isView)) || catalog_.FindSequence(t.schema, t.name)) {
                ThrowOra(955, "name is already used by an existing object");
            }
            t.isView = true;
            t.viewText = st.selectText;
            BindTypes none;
            Translator tr(catalog_, code_, t.schema, none);
            // The view's columns come from translating its query now, so a query over unknown
            // names fails at CREATE VIEW. No SQLite view is made; the view lives in the catalog.
            auto probe = std::make_shared<Statement>(Parser(t.viewText).ParseStatement());
            Translation tt = tr.Translate(probe);
            for (const Column& c : tt.columns) {
                CatColumn col;
                col.name = c.name;
                col.type.kind = c.type;
                col.type.size = c.size;
                col.type.precision = c.precision;
                col.type.scale = c.scale;
                t.columns.push_back(col);
            }
            // The old definition's row is removed so that a replay sees only the new one.
            if (old != nullptr) {
                forget("VIEW", t.schema, t.name);
            }
            record("VIEW", t.schema, t.name, "");
            catalog_.PutTable(std::move(t));
            return;
        }
        case StmtKind::CreateSequence: {
            CatSequence s;
            s.schema = schemaOf(st.target);
            s.name = nameOf(st.target);
            if (taken(s.schema, s.name)) {
                ThrowOra(955, "name is already used by an existing object");
            }
            s.startWith = st.startWith;
            s.incrementBy = st.incrementBy;
            s.cache = st.cache;
            if (handle != nullptr) {
                // Writes the sequence's row with its start and increment, and also drops whatever
                // values the store held for that key.
                CreateSequenceState(Catalog::Key(s.schema, s.name), s.startWith, s.incrementBy, handle);
            }
            record("SEQUENCE", s.schema, s.name, "");
            catalog_.PutSequence(std::move(s));
            return;
        }
        case StmtKind::CreateIndex: {
            CatIndex ix;
            ix.schema = schemaOf(st.target);
            ix.name = nameOf(st.target);
            std::string ts = schemaOf(st.onTable);
            const CatTable* t = catalog_.FindTable(ts, nameOf(st.onTable));
            // The index must be on an existing table; a view gives ORA-942.
            if (t == nullptr || t->isView) {
                ThrowOra(942, "table or view does not exist");
            }
            if (catalog_.FindIndex(ix.schema, ix.name) != nullptr) {
                ThrowOra(955, "name is already used by an existing object");
            }
            for (const std::string& c : st.columns) {
                if (t->FindColumn(c) < 0) {
                    ThrowOra(904, "\"" + c + "\": invalid identifier");
                }
            }
            ix.tableKey = Catalog::Key(t->schema, t->name);
            ix.unique = st.unique;
            ix.columns = st.columns;
            if (handle != nullptr && !t->temporary) {
                // The SQLite index is named schema__name, so HR.EMP_IX becomes "HR__EMP_IX". This
                // keeps equal index names in two schemas apart in SQLite's single name space. A
                // temporary table gets no SQLite index.
                std::string ddl = std::string("CREATE ") + (ix.unique ? "UNIQUE " : "") + "INDEX " +
                                  Quote(ix.schema + "__" + ix.name) + " ON " + Quote(t->SqliteName()) + " (";
                for (std::size_t i = 0; i < ix.columns.size(); ++i) {
                    ddl += (i ? ", " : "") + Quote(ix.columns[i]);
                }
                ExecOn(handle, ddl + ")");
            }
            // The table's key is stored with the row, so dropping the table also removes this
            // index's row.
            record("INDEX", ix.schema, ix.name, ix.tableKey);
            catalog_.PutIndex(std::move(ix));
            return;
        }
        case StmtKind::Drop: {
            std::string schema = schemaOf(st.target);
            std::string name = nameOf(st.target);
            // Sequences and indexes are handled first; any other kind is treated as a table or a
            // view.
            if (st.objectKind == "SEQUENCE") {
                if (catalog_.FindSequence(schema, name) == nullptr) {
                    ThrowOra(2289, "sequence does not exist");
                }
                if (handle != nullptr) {
                    DropSequenceState(Catalog::Key(schema, name), handle);
                }
                forget("SEQUENCE", schema, name);
                catalog_.Remove("SEQUENCE", schema, name);
                return;
            }
            if (st.objectKind == "INDEX") {
                if (catalog_.FindIndex(schema, name) == nullptr) {
                    ThrowOra(1418, "specified index does not exist");
                }
                if (handle != nullptr) {
                    ExecOn(handle, "DROP INDEX IF EXISTS " + Quote(schema + "__" + name));
                }
                forget("INDEX", schema, name);
                catalog_.Remove("INDEX", schema, name);
                return;
            }
            const CatTable* t = catalog_.FindTable(schema, name);
            // The kind must match the object: DROP VIEW of a table, or DROP TABLE of a view,
            // raises ORA-942.
            if (t == nullptr || t->isView != (st.objectKind == "VIEW")) {
                ThrowOra(942, "table or view does not exist");
            }
            if (handle != nullptr) {
                if (!t->isView) {
                    // IF EXISTS means a table with no SQLite table of its own is dropped without
                    // an error.
                    ExecOn(handle, "DROP TABLE IF EXISTS " + t->SqliteRef());
                }
                // Removes the rows whose TABLE_KEY is this table, which are its indexes. The
                // table's own row is removed just below by forget.
                Stmt(handle, "DELETE FROM \"ORA$OBJECTS\" WHERE TABLE_KEY = ?1")
                    .Text(1, Catalog::Key(schema, name))
                    .Step();
            }
            forget(t->isView ? "VIEW" : "TABLE", schema, name);
            // Tables and views both leave the catalog under the kind "TABLE".
            catalog_.Remove("TABLE", schema, name);
            return;
        }
        case StmtKind::Truncate: {
            const CatTable* t = catalog_.FindTable(schemaOf(st.target), nameOf(st.target));
            if (t == nullptr || t->isView) {
                ThrowOra(942, "table or view does not exist");
            }
            if (handle != nullptr) {
                // Deletes every row inside the caller's transaction. The catalog and ORA$OBJECTS
                // stay as they are, so a replay has nothing to redo.
                ExecOn(handle, "DELETE FROM " + t->SqliteRef());
            }
            return;
        }
        default:
            ThrowUnsupported("this statement");
    }
}

// ---- sequences ----

long long DatabaseImpl::CacheOf(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(catalogMutex_);
    // The key is split at its first dot, so "HR.EMP_SEQ" gives HR and EMP_SEQ. A sequence not in
    // the catalog raises ORA-2289.
    std::size_t dot = key.find('.');
    const CatSequence* s = catalog_.FindSequence(key.substr(0, dot), key.substr(dot + 1));
    if (s == nullptr) {
        ThrowOra(2289, "sequence does not exist");
    }
    return s->cache;
}

long long DatabaseImpl::NextVal(const std::string& key)
{
    // The sequence's CACHE size is looked up and passed to the store on every call.
    return sequences_->Next(key, CacheOf(key));
}

void DatabaseImpl::PrepareSequence(const std::string& key)
{
    sequences_->Prepare(key, CacheOf(key));
}

void DatabaseImpl::CreateSequenceState(const std::string& key, long long start, long long increment, sqlite3* db)
{
    Stmt(db, "INSERT OR REPLACE INTO \"ORA$SEQUENCES\" VALUES (?1, ?2, ?3)")
        .Text(1, key)
        .Int(2, start)
        .Int(3, increment)
        .Step();
    // The store forgets the key after the row is written, so its next use reads the new start.
    sequences_->Forget(key);
}

void DatabaseImpl::DropSequenceState(const std::string& key, sqlite3* db)
{
    Stmt(db, "DELETE FROM \"ORA$SEQUENCES\" WHERE \"KEY\" = ?1").Text(1, key).Step();
    sequences_->Forget(key);
}

// ---- clock and context ----

void DatabaseImpl::SetClock(std::function<TDateTime()> clock)
{
    std::lock_guard<std::mutex> lock(clockMutex_);
    clock_ = std::move(clock);
}

TDateTime DatabaseImpl::SysDate() const
{
    std::function<TDateTime()> c;
    {
        std::lock_guard<std::mutex> lock(clockMutex_);
        // Only the copy is made under the mutex; the clock itself is called outside it. An empty
        // function falls back to Now().
        c = clock_;
    }
    return c ? c() : Now();
}

void DatabaseImpl::SetSysContext(const std::string& name, const std::string& value)
{
    // Names are upper-cased on both writing and reading, so a lookup ignores case; an unknown name
    // reads as an empty string.
    sysContext_[UpperName(name)] = value;
}

std::string DatabaseImpl::SysContext(const std::string& name) const
{
    auto it = sysContext_.find(UpperName(name));
    return it == sysContext_.end() ? "" : it->second;
}

// ---- users and roles ----

int DatabaseImpl::UserId(const std::string& user)
{
    Stmt q(admin_, "SELECT USER_ID FROM \"ORA$USERS\" WHERE NAME = ?1");
    q.Text(1, UpperName(user));
    // Answers -1 when there is no such user.
    return q.Step() ? static_cast<int>(q.ColInt(0)) : -1;
}

void DatabaseImpl::AddUser(sqlite3* db, const std::string& userIn, const std::string& password, bool hasPassword)
{
    std::string user = UpperName(userIn);
    // Roles are checked too, so a name held by a role also raises ORA-1920.
    if (UserOrRoleExists(db, user)) {
        ThrowOra(1920, "user name '" + user + "' conflicts with another user or role name");
    }
    long long id = 100;
    {
        Stmt q(db, "SELECT MAX(USER_ID) FROM \"ORA$USERS\"");
        if (q.Step() && !q.ColNull(0)) {
            // For example, a new file holds ids 0 and 5, so the maximum plus one is 6 and the new
            // user gets 100; the user after that gets 101.
            id = std::max<long long>(100, q.ColInt(0) + 1);
        }
    }
    // A user with no password has a NULL HASH. Connect treats such a user as unknown, while
    // ConnectAs opens a session for it.
    if (!hasPassword) {
        Stmt(db, "INSERT INTO \"ORA$USERS\" (NAME, USER_ID) VALUES (?1, ?2)").Text(1, user).Int(2, id).Step();
        return;
    }
    EnsureIterations(db);
    Stmt ins(db, "INSERT INTO \"ORA$USERS\" (NAME, USER_ID, SALT, HASH, ITERATIONS) VALUES (?1, ?2, ?3, ?4, ?5)");
    BindSecret(ins.Text(1, user).Int(2, id), 3, password).Step();
}

void DatabaseImpl::SetUserPassword(sqlite3* db, const std::string& userIn, const std::string& password)
{
    std::string user = UpperName(userIn);
    EnsureIterations(db);
    Stmt up(db, "UPDATE \"ORA$USERS\" SET SALT = ?1, HASH = ?2, ITERATIONS = ?3 WHERE NAME = ?4");
    BindSecret(up, 1, password).Text(4, user).Step();
    // sqlite3_changes counts the rows the UPDATE changed, so 0 means there is no such user.
    if (sqlite3_changes(db) == 0) {
        ThrowOra(1918, "user '" + user + "' does not exist");
    }
}

void DatabaseImpl::AddRole(sqlite3* db, const std::string& roleIn, const std::string& password, bool hasPassword)
{
    std::string role = UpperName(roleIn);
    if (UserOrRoleExists(db, role)) {
        ThrowOra(1921, "role name '" + role + "' conflicts with another user or role name");
    }
    // With a NULL HASH, CheckRole asks no password when the role is set.
    if (!hasPassword) {
        Stmt(db, "INSERT INTO \"ORA$ROLES\" (NAME) VALUES (?1)").Text(1, role).Step();
        return;
    }
    EnsureIterations(db);
    Stmt ins(db, "INSERT INTO \"ORA$ROLES\" (NAME, SALT, HASH, ITERATIONS) VALUES (?1, ?2, ?3, ?4)");
    BindSecret(ins.Text(1, role), 2, password).Step();
}

void DatabaseImpl::AddGrant(sqlite3* db, const std::string& roleIn, const std::string& userIn)
{
    std::string role = UpperName(roleIn);
    std::string user = UpperName(userIn);
    {
        Stmt q(db, "SELECT 1 FROM \"ORA$ROLES\" WHERE NAME = ?1");
        q.Text(1, role);
        if (!q.Step()) {
            ThrowOra(1919, "role '" + role + "' does not exist");
        }
    }
    if (!UserOrRoleExists(db, user)) {
        ThrowOra(1917, "user or role '" + user + "' does not exist");
    }
    // OR IGNORE makes a repeated grant no error, and the primary key keeps a single row for it.
    Stmt(db, "INSERT OR IGNORE INTO \"ORA$GRANTS\" VALUES (?1, ?2)").Text(1, role).Text(2, user).Step();
}

void DatabaseImpl::DropUserOrRole(sqlite3* db, const std::string& kind, const std::string& nameIn)
{
    std::string name = UpperName(nameIn);
    // Dropping a user removes the grants made to it; dropping a role removes the grants of that
    // role.
    if (kind == "USER") {
        Stmt(db, "DELETE FROM \"ORA$USERS\" WHERE NAME = ?1").Text(1, name).Step();
        if (sqlite3_changes(db) == 0) {
            ThrowOra(1918, "user '" + name + "' does not exist");
        }
        Stmt(db, "DELETE FROM \"ORA$GRANTS\" WHERE GRANTEE = ?1").Text(1, name).Step();
    } else {
        Stmt(db, "DELETE FROM \"ORA$ROLES\" WHERE NAME = ?1").Text(1, name).Step();
        if (sqlite3_changes(db) == 0) {
            ThrowOra(1919, "role '" + name + "' does not exist");
        }
        Stmt(db, "DELETE FROM \"ORA$GRANTS\" WHERE ROLE = ?1").Text(1, name).Step();
    }
}

int DatabaseImpl::CheckRole(const std::string& roleIn, const std::string& userIn, const std::string* password)
{
    std::string role = UpperName(roleIn);
    std::string user = UpperName(userIn);
    std::string salt, hash;
    bool hasPassword = false;
    long long iterations = kLegacyIterations;
    {
        // The checks run in this order: the role must exist (1919), then the user must hold it
        // (1924), then the password must match (1979).
        Stmt q(admin_,
               "SELECT SALT, HASH, " + IterationsColumn(admin_, "ORA$ROLES") + " FROM \"ORA$ROLES\" WHERE NAME = ?1");
        q.Text(1, role);
        if (!q.Step()) {
            return 1919;
        }
        // A NULL HASH marks a role that needs no password.
        hasPassword = !q.ColNull(1);
        salt = q.ColBlob(0);
        hash = q.ColBlob(1);
        iterations = StoredIterations(q, 2);
    }
    // SYS and SYSTEM may set any existing role without a grant.
    if (user != "SYS" && user != "SYSTEM") {
        Stmt q(admin_, "SELECT 1 FROM \"ORA$GRANTS\" WHERE ROLE = ?1 AND GRANTEE = ?2");
        q.Text(1, role).Text(2, user);
        if (!q.Step()) {
            return 1924;
        }
    }
    // When the role has a password, a missing or wrong one gives 1979.
    if (hasPassword && (password == nullptr || !Verify(*password, salt, hash, iterations))) {
        return 1979;
    }
    return 0;
}

void DatabaseImpl::CreateUser(const std::string& user, const std::string& password)
{
    AddUser(admin_, user, password, true);
}

void DatabaseImpl::CreateRole(const std::string& role, const std::string& password)
{
    AddRole(admin_, role, password, !password.empty());
}

void DatabaseImpl::GrantRole(const std::string& role, const std::string& user)
{
    AddGrant(admin_, role, user);
}

void DatabaseImpl::SetPassword(const std::string& user, const std::string& password)
{
    SetUserPassword(admin_, user, password);
}

std::unique_ptr<Connection> DatabaseImpl::OpenSession(const std::string& user, int uid)
{
    return std::make_unique<ConnectionImpl>(*this, user, uid);
}

std::unique_ptr<Connection> DatabaseImpl::Connect(const std::string& userIn, const std::string& password)
{
    std::string user = UpperName(userIn);
    std::string salt, hash;
    int uid = -1;
    // An unknown user keeps this count, so its Verify costs the same as a real one.
    long long iterations = NewHashIterations();
    {
        Stmt q(admin_, "SELECT USER_ID, SALT, HASH, " + IterationsColumn(admin_, "ORA$USERS") +
                           " FROM \"ORA$USERS\" WHERE NAME = ?1");
        q.Text(1, user);
        // A user whose HASH is NULL is treated as unknown, so such a user cannot log on with a
        // password.
        if (q.Step() && !q.ColNull(2)) {
            uid = static_cast<int>(q.ColInt(0));
            salt = q.ColBlob(1);
            hash = q.ColBlob(2);
            iterations = StoredIterations(q, 3);
        }
    }
    // The same work and the same answer for an unknown user and a wrong password.
    bool ok = Verify(password, uid >= 0 ? salt : std::string(16, '\0'), hash, iterations) && uid >= 0;
    if (!ok) {
        ThrowOra(1017, "invalid username/password; logon denied");
    }
    return OpenSession(user, uid);
}

std::unique_ptr<Connection> DatabaseImpl::ConnectAs(const std::string& userIn)
{
    std::string user = UpperName(userIn);
    // No password is checked here. A user that does not exist is created without one, and its new
    // id is then read back.
    int uid = UserId(user);
    if (uid < 0) {
        AddUser(admin_, user, "", false);
        uid = UserId(user);
    }
    return OpenSession(user, uid);
}

// ---- scripts ----

void DatabaseImpl::RunScript(const std::string& text, const std::string& user)
{
    // The whole script is split first, so a split error runs none of it.
    std::vector<ScriptItem> items = SplitScript(text);
    std::unique_ptr<Connection> c = ConnectAs(user);
    try {
        for (const ScriptItem& item : items) {
            // Every item runs through one session. A DDL item commits the work before it, so the
            // rollback below undoes only what ran since the last DDL.
            c->Execute(item.text);
        }
        c->Commit();
    } catch (...) {
        c->Rollback();
        throw;
    }
}

void DatabaseImpl::RunScriptFile(const std::string& path, const std::string& user)
{
    std::error_code ec;
    // Folders, missing paths and other non-regular files are refused before anything is opened.
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw EInOutError("Cannot open file \"" + path + "\": it is not a regular file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw EInOutError("Cannot open file \"" + path + "\"");
    }
    std::ostringstream ss;
    // The file is read whole, its bytes unchanged.
    ss << in.rdbuf();
    RunScript(ss.str(), user);
}

}  // namespace oracle
