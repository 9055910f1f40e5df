// A stand-in session. Statements are parsed and translated once per text, catalog version and
// bind types, and kept prepared; DML opens the transaction that COMMIT or ROLLBACK ends.
#include "ConnectionImpl.h"

#include <cmath>
#include <sqlite3.h>

#include "DatabaseImpl.h"
#include "Errors.h"
#include "Formats.h"
#include "Lexer.h"
#include "Parser.h"
#include "Script.h"
#include "Sequences.h"
#include "SqlFunctions.h"

namespace oracle {

namespace {

// Once the cache holds this many entries, the next insert made at depth 1 clears the whole cache.
constexpr std::size_t kCacheLimit = 512;

// The first word of the text after blanks and comments, upper case.
std::string FirstWord(const std::string& s)
{
    // Only letters, digits and underscores count, so text that starts with any other character
    // gives an empty word.
    std::size_t i = SkipBlanksAndComments(s, 0);
    std::size_t b = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) {
        ++i;
    }
    return UpperName(s.substr(b, i - b));
}

// An anonymous PL/SQL block rather than one SQL statement.
bool IsBlock(const std::string& sql)
{
    const std::string first = FirstWord(sql);
    return first == "BEGIN" || first == "DECLARE";
}

// An empty string binds as NULL in BindValue, so it carries no type either, just like a null.
// Every variant kind not listed here is taken as a number.
Ty BindType(const Variant& v)
{
    switch (v.Type()) {
        case varEmpty:
        case varNull:
            return Ty::Unknown();
        case varDate:
            return Ty::Date();
        case varString:
        case varUString:
            return v.AsString().empty() ? Ty::Unknown() : Ty::Text(4000);
        case varBlob:
            return Ty{DataType::Blob, true};
        default:
            return Ty::Number();
    }
}

// One letter per type, used in cache keys and in last_.binds. An unknown type gives 'U' whatever
// its kind.
char TypeCode(const Ty& t)
{
    if (!t.known) {
        return 'U';
    }
    switch (t.kind) {
        case DataType::Number:
            return 'N';
        case DataType::Date:
            return 'D';
        case DataType::Blob:
            return 'B';
        default:
            return 'T';
    }
}

// The index i is SQLite's 1-based parameter position. Integer-like variants fall to the default
// case and bind as int64.
void BindValue(sqlite3_stmt* st, int i, const Variant& v)
{
    switch (v.Type()) {
        case varEmpty:
        case varNull:
            sqlite3_bind_null(st, i);
            return;
        case varDate: {
            // Oracle's DATE holds whole seconds.
            double d = v.AsDateTime();
            // The time of day is rounded to whole seconds. For example, a fraction of 0.5000058 is
            // 43200.5 seconds, which rounds to 43201, so the value binds as floor(d) +
            // 43201/86400.
            double secs = std::round((d - std::floor(d)) * 86400.0);
            sqlite3_bind_double(st, i, std::floor(d) + secs / 86400.0);
            return;
        }
        case varDouble:
        case varSingle:
        case varCurrency:
            sqlite3_bind_double(st, i, v.AsFloat());
            return;
        case varBoolean:
            sqlite3_bind_int(st, i, v.AsBoolean() ? 1 : 0);
            return;
        case varString:
        case varUString: {
            std::string s = v.AsString();
            if (s.empty()) {
                sqlite3_bind_null(st, i);
            } else {
                // SQLITE_TRANSIENT makes SQLite copy the bytes, because s is a local that dies on
                // return.
                sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
            return;
        }
        case varBlob: {
            const std::string& b = v.BlobBytes();
            sqlite3_bind_blob(st, i, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            return;
        }
        default:
            sqlite3_bind_int64(st, i, v.AsInt64());
            return;
    }
}

// Where a read value goes: a Variant of a row of the result, in place (a buffer read row after
// row keeps the storage of its text), or a consumer's sink, as a call of the value's kind.
struct IntoVariant {
    Variant& out;
    void Null() { out.SetNull(); }
    void Int64(std::int64_t v) { out.SetInt64(v); }
    void Float(double v) { out.SetFloat(v); }
    void Date(TDateTime v) { out.SetDateTime(v); }
    void Text(std::string_view v) { out.SetText(v); }
    void Text(std::string&& v) { out = Variant(std::move(v)); }
    void Blob(std::string_view v) { out = Variant::FromBlob(std::string(v)); }
};

// Views handed to the sink point into the statement's own memory, so they are valid only until the
// next step.
struct IntoValue {
    Value& out;
    std::string& scratch;  // holds text made here (not the statement's) until the row is handed over
    void Null() { out.kind = Value::Kind::Null; }
    void Int64(std::int64_t v)
    {
        out.kind = Value::Kind::Int64;
        out.i = v;
    }
    void Float(double v)
    {
        out.kind = Value::Kind::Float;
        out.d = v;
    }
    void Date(TDateTime v)
    {
        out.kind = Value::Kind::Date;
        out.d = v;
    }
    void Text(std::string_view v)
    {
        out.kind = Value::Kind::Text;
        out.bytes = v;
    }
    void Text(std::string&& v)
    {
        // The made text lives in this column's scratch string until the next row overwrites it.
        scratch = std::move(v);
        Text(std::string_view(scratch));
    }
    void Blob(std::string_view v)
    {
        out.kind = Value::Kind::Blob;
        out.bytes = v;
    }
};

// The column is read once as a value, then taken apart with the value functions, which skip the
// per-call checks of the column functions (a session is used by one thread at a time, so an
// unprotected value is safe here).
template <class Into>
void ReadValue(sqlite3_stmt* st, int i, const Column& col, const Nls& nls, Into&& out)
{
    // Number columns with a scale other than 0 read as floats. With scale 0, a stored integer
    // reads as int64, and a stored real is rounded half away from zero, so 2.5 gives 3. Numbers in
    // text columns are formatted with the session's NLS settings.
    sqlite3_value* v = sqlite3_column_value(st, i);
    int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL) {
        out.Null();
        return;
    }
    const bool number = t == SQLITE_INTEGER || t == SQLITE_FLOAT;
    switch (col.type) {
        case DataType::Number:
            if (number) {
                if (col.scale != 0) {
                    out.Float(sqlite3_value_double(v));
                } else if (t == SQLITE_INTEGER) {
                    out.Int64(sqlite3_value_int64(v));
                } else {
                    out.Int64(std::llround(sqlite3_value_double(v)));
                }
                return;
            }
            break;
        case DataType::Date:
            if (number) {
                out.Date(sqlite3_value_double(v));
                return;
            }
            break;
        case DataType::Blob:
            // Blob columns read their bytes as a blob even when the stored class is text.
            t = SQLITE_BLOB;
            break;
        case DataType::RowId:
            out.Text(std::to_string(sqlite3_value_int64(v)));
            return;
        default:
            if (number) {
                out.Text(NumberToText(sqlite3_value_double(v), nls));
                return;
            }
            break;
    }
    // Reached when the stored class does not suit the column's type, such as text in a Number
    // column: the value is handed over as it is stored.
    if (t == SQLITE_INTEGER) {
        out.Int64(sqlite3_value_int64(v));
    } else if (t == SQLITE_FLOAT) {
        out.Float(sqlite3_value_double(v));
    } else if (t == SQLITE_BLOB) {
        const char* p = static_cast<const char*>(sqlite3_value_blob(v));
        out.Blob(std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v))));
    } else {
        // Text first, then its length: the order SQLite's documentation asks for.
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        out.Text(std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v))));
    }
}

// The type of a column whose expression had none (a NULL, a bind without a value), from its value.
void TypeFromValue(Column& col, sqlite3_stmt* st, int i)
{
    // Integers and reals give Number, blobs give Blob, and anything else gives Varchar2 with a
    // size of at least 1.
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            col.type = DataType::Number;
            break;
        case SQLITE_BLOB:
            col.type = DataType::Blob;
            break;
        default:
            col.type = DataType::Varchar2;
            col.size = std::max(col.size, 1);
            break;
    }
}

}  // namespace

Connection::~Connection() = default;

Result Connection::Execute(const std::string& sql)
{
    Binds none;
    return Execute(sql, none);
}

// keepAlive_ holds the database alive for as long as this session exists, when the database is
// owned by a shared_ptr. SyncCatalog runs last so that the temporary tables exist in the new
// handle.
ConnectionImpl::ConnectionImpl(DatabaseImpl& db, std::string user, int uid)
    : db_(db), keepAlive_(db.weak_from_this().lock()), user_(UpperName(user)), uid_(uid)
{
    handle_ = db_.OpenHandle();
    RegisterFunctions(handle_, this);
    // Oracle's LIKE tells case apart.
    sqlite3_exec(handle_, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    SyncCatalog();
}

// Cached statements are finalized first. If Rollback throws, a raw ROLLBACK runs and the session's
// sequence values are released. The control statements are finalized before the handle closes.
ConnectionImpl::~ConnectionImpl()
{
    ClearCache();
    try {
        Rollback();
    } catch (...) {
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
        db_.Sequences().Release(this);
    }
    for (sqlite3_stmt* st : control_) {
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(handle_);
}

Database& ConnectionImpl::Owner()
{
    return db_;
}

// Maps each bind written straight into a column by INSERT ... VALUES or UPDATE SET to that column.
// For example, INSERT INTO T VALUES (:a, 5) gives the bind A with T's first column. An unqualified
// target is looked up in the session user's schema, and any other name length finds nothing.
std::vector<std::pair<std::string, Column>> ConnectionImpl::WrittenColumns(const std::string& sql)
{
    std::vector<std::pair<std::string, Column>> written;
    try {
        SyncCatalog();
        const Statement st = Parser(sql).ParseStatement();
        if (st.kind != StmtKind::Insert && st.kind != StmtKind::Update) {
            return written;
        }
        std::lock_guard<std::recursive_mutex> lock(db_.CatalogMutex());
        const Catalog& catalog = db_.Cat();
        const CatTable* table = nullptr;
        if (st.target.size() == 1) {
            table = catalog.FindTable(user_, st.target[0].text);
        } else if (st.target.size() == 2) {
            table = catalog.FindTable(st.target[0].text, st.target[1].text);
        }
        if (table == nullptr) {
            return written;
        }
        auto add = [&](const std::string& column, const ExprPtr& value) {
            const int i = table->FindColumn(column);
            if (i >= 0 && value && value->kind == ExprKind::Bind) {
                const CatColumn& c = table->columns[static_cast<std::size_t>(i)];
                written.emplace_back(UpperName(value->text), ColumnOf(c.name, Ty::Of(c.type)));
            }
        };
        for (std::size_t i = 0; i < st.values.size(); ++i) {
            if (st.columns.empty()) {
                // Without a column list, the i-th value goes to the table's i-th column; values
                // beyond the last column add nothing.
                add(i < table->columns.size() ? table->columns[i].name : std::string(), st.values[i]);
            } else if (i < st.columns.size()) {
                add(st.columns[i], st.values[i]);
            }
        }
        for (const Assignment& a : st.sets) {
            add(a.column, a.value);
        }
    } catch (const std::exception&) {
        written.clear();  // what does not parse writes nothing the caller could learn from
    }
    return written;
}

// Keys are case-folded, and a missing key gives Null.
Variant ConnectionImpl::GetState(const std::string& key) const
{
    auto it = state_.find(UpperName(key));
    return it == state_.end() ? Variant::Null() : it->second;
}

void ConnectionImpl::SetState(const std::string& key, Variant value)
{
    state_[UpperName(key)] = std::move(value);
}

// The error names the text after the first dot; a key without a dot gives npos + 1, which is 0, so
// the whole key is used.
long long ConnectionImpl::CurrVal(const std::string& key) const
{
    auto it = currval_.find(key);
    if (it == currval_.end()) {
        std::size_t dot = key.find('.');
        ThrowOra(8002, "sequence " + key.substr(dot + 1) + ".CURRVAL is not yet defined in this session");
    }
    return it->second;
}

// last_.entry points into cache_, so it must be forgotten together with the cache.
void ConnectionImpl::ClearCache()
{
    for (auto& [key, c] : cache_) {
        sqlite3_finalize(c.stmt);
    }
    cache_.clear();
    last_.entry = nullptr;
}

void ConnectionImpl::Exec(const std::string& sql)
{
    char* err = nullptr;
    int rc = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : "";
        sqlite3_free(err);
        ThrowFromSqlite(sqlite3_extended_errcode(handle_), msg, false, &db_.Cat());
    }
}

// The control statements are prepared once, persistently, in control_, indexed by the Control
// value; kText must follow that enum's order. SQLITE_DONE counts as success, and otherwise the
// extended code is returned. A failed prepare leaves the slot null, so the next call prepares
// again.
int ConnectionImpl::TryRun(Control statement, std::string* message)
{
    static const char* const kText[] = {"BEGIN", "BEGIN IMMEDIATE", "SAVEPOINT \"ORA$TX\"", "COMMIT", "ROLLBACK"};
    sqlite3_stmt*& st = control_[static_cast<int>(statement)];
    int rc = st != nullptr ? SQLITE_OK
                           : sqlite3_prepare_v3(handle_, kText[static_cast<int>(statement)], -1,
                                                SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(handle_);
    }
    if (rc != SQLITE_OK && message != nullptr) {
        *message = sqlite3_errmsg(handle_);
    }
    if (st != nullptr) {
        // The reset follows failures too, so the next run of this control statement starts from
        // its beginning.
        sqlite3_reset(st);
    }
    return rc;
}

void ConnectionImpl::Run(Control statement)
{
    std::string msg;
    int code = TryRun(statement, &msg);
    if (code != SQLITE_OK) {
        ThrowFromSqlite(code, msg, false, &db_.Cat());
    }
}

// Returns at once when the catalog version has not changed. Otherwise every temporary table is
// created in this session with IF NOT EXISTS, so existing ones keep their rows. For example, one
// table gives CREATE TEMP TABLE IF NOT EXISTS "S__T" ("A" NUMERIC NOT NULL, "B" TEXT, UNIQUE
// ("A")).
void ConnectionImpl::SyncCatalog()
{
    std::lock_guard<std::recursive_mutex> lock(db_.CatalogMutex());
    long long v = db_.Cat().Version();
    if (v == syncedVersion_) {
        return;
    }
    // At a depth above 1, a statement of this session is still stepping, so its cached handle must
    // not be finalized.
    if (depth_ <= 1) {
        ClearCache();
    }
    for (const CatTable* t : db_.Cat().TemporaryTables()) {
        std::string ddl = "CREATE TEMP TABLE IF NOT EXISTS " + Quote(t->SqliteName()) + " (";
        for (std::size_t i = 0; i < t->columns.size(); ++i) {
            const CatColumn& c = t->columns[i];
            ddl += (i ? ", " : "") + Quote(c.name) + " " + SqliteType(c.type.kind);
            if (c.notNull) {
                ddl += " NOT NULL";
            }
            if (!c.defaultSql.empty()) {
                ddl += " DEFAULT (" + c.defaultSql + ")";
            }
        }
        for (const CatUnique& u : t->uniques) {
            ddl += ", UNIQUE (";
            for (std::size_t i = 0; i < u.columns.size(); ++i) {
                ddl += (i ? ", " : "") + Quote(u.columns[i]);
            }
            ddl += ")";
        }
        ddl += ")";
        Exec(ddl);
        // A temporary table's indexes live in the session's copy of it.
        for (const CatIndex* ix : db_.Cat().IndexesOf(Catalog::Key(t->schema, t->name))) {
            std::string index = std::string("CREATE ") + (ix->unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS temp." +
                                Quote(ix->schema + "__" + ix->name) + " ON " + Quote(t->SqliteName()) + " (";
            for (std::size_t i = 0; i < ix->columns.size(); ++i) {
                index += (i ? ", " : "") + Quote(ix->columns[i]);
            }
            Exec(index + ")");
        }
    }
    syncedVersion_ = v;
}

// Each routine's table function is registered once per connection; the list is searched linearly.
void ConnectionImpl::EnsureModule(const std::string& routine)
{
    if (std::find(modules_.begin(), modules_.end(), routine) != modules_.end()) {
        return;
    }
    RegisterTableFunction(handle_, this, routine);
    modules_.push_back(routine);
}

Result ConnectionImpl::Execute(const std::string& sql, Binds& binds)
{
    return ExecuteInto(sql, binds, nullptr);
}

Result ConnectionImpl::Execute(const std::string& sql, Binds& binds, RowSink& sink)
{
    return ExecuteInto(sql, binds, &sink);
}

// Blocks go to the registered block runner, and with none registered the call fails with
// ORA-06550. Otherwise the prepared entry is reused or looked up, then run, or handed to
// RunSession for statements that SQLite does not run.
Result ConnectionImpl::ExecuteInto(const std::string& sql, Binds& binds, RowSink* sink)
{
    // The statement run last is no block: its text need not be read again.
    const bool again = last_.entry != nullptr && sql == last_.sql;
    if (!again && IsBlock(sql)) {
        extern BlockRunner& CurrentBlockRunner();
        BlockRunner runner = CurrentBlockRunner();
        if (!runner) {
            ThrowOra(6550, "line 1, column 1:\nPLS-00103: PL/SQL blocks are not available in this stand-in");
        }
        return runner(*this, sql, binds);
    }
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(depth_);
    SyncCatalog();
    // Prepared statements are dropped only when none of them is running.
    long long codeVersion = db_.CodeImpl().Version();
    if (codeVersion != cacheCodeVersion_ && depth_ == 1) {
        ClearCache();
        cacheCodeVersion_ = codeVersion;
    }
    Cached* entry = nullptr;
    // The last entry is reused only when the text, both versions, and each bind's name and type
    // code match in order. Any difference goes through Find.
    if (again && last_.codeVersion == codeVersion && last_.catalogVersion == syncedVersion_ &&
        last_.binds.size() == binds.Items().size()) {
        entry = last_.entry;
        for (std::size_t i = 0; entry != nullptr && i < last_.binds.size(); ++i) {
            const Bind& b = binds.Items()[i];
            if (b.name != last_.binds[i].first || TypeCode(BindType(b.value)) != last_.binds[i].second) {
                entry = nullptr;
            }
        }
    }
    if (entry == nullptr) {
        entry = &Find(sql, binds, codeVersion);
        last_.entry = entry;
        last_.sql = sql;
        last_.codeVersion = codeVersion;
        last_.catalogVersion = syncedVersion_;
        last_.binds.clear();
        for (const Bind& b : binds.Items()) {
            last_.binds.emplace_back(b.name, TypeCode(BindType(b.value)));
        }
    }
    Cached& cached = *entry;
    std::shared_ptr<Translation> t = cached.translation;
    if (t->statement) {
        return RunSession(*t->statement, sql);
    }
    for (const std::string& r : t->tableFunctions) {
        EnsureModule(r);
    }
    // A statement already running (a nested call from a stored-code stand-in) gets its own copy.
    sqlite3_stmt* st = cached.stmt;
    bool temporary = false;
    // A busy handle belongs to an outer statement that is still stepping. The fresh copy is marked
    // temporary and finalized after the run. When the entry had no handle at all, the fresh one
    // becomes its cached handle.
    if (st == nullptr || sqlite3_stmt_busy(st)) {
        sqlite3_stmt* fresh = nullptr;
        int rc = sqlite3_prepare_v3(handle_, t->sql.c_str(), static_cast<int>(t->sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &fresh, nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = sqlite3_errmsg(handle_);
            ThrowFromSqlite(sqlite3_extended_errcode(handle_), msg, false, &db_.Cat());
        }
        if (st == nullptr) {
            cached.stmt = fresh;
        } else {
            temporary = true;
        }
        st = fresh;
    }
    return Run(*t, st, temporary, binds, sink);
}

// The key joins the text, codeVersion.catalogVersion, each bind as NAME=code; in bind order, and
// the user, separated by 0x1F bytes. For example, :x with a number gives ...3.7, then X=N;, then
// HR. Parsing happens outside the catalog lock and translation inside it.
ConnectionImpl::Cached& ConnectionImpl::Find(const std::string& sql, const Binds& binds, long long codeVersion)
{
    std::string key = sql;
    key += '\x1f';
    key += std::to_string(codeVersion);
    key += '.';
    key += std::to_string(syncedVersion_);
    key += '\x1f';
    BindTypes types;
    for (const Bind& b : binds.Items()) {
        std::string name = UpperName(b.name);
        Ty ty = BindType(b.value);
        types[name] = ty;
        key += name;
        key += '=';
        key += TypeCode(ty);
        key += ';';
    }
    key += '\x1f';
    key += user_;
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        auto statement = std::make_shared<Statement>(Parser(sql).ParseStatement());
        Translation t;
        {
            std::lock_guard<std::recursive_mutex> lock(db_.CatalogMutex());
            Translator tr(db_.Cat(), db_.CodeImpl(), user_, types);
            t = tr.Translate(statement);
        }
        // Past the limit the whole cache is cleared, but only when no statement of this session is
        // running; otherwise it keeps growing.
        if (cache_.size() >= kCacheLimit && depth_ == 1) {
            ClearCache();
        }
        Cached c;
        c.translation = std::make_shared<Translation>(std::move(t));
        it = cache_.emplace(key, std::move(c)).first;
    }
    return it->second;
}

// Read once per statement and rounded to whole seconds in the same way as a bound date, so every
// SYSDATE in a statement gives the same value.
double ConnectionImpl::StatementSysdate()
{
    if (!sysdateRead_) {
        const TDateTime now = db_.SysDate();
        sysdate_ = std::floor(now) + std::round((now - std::floor(now)) * 86400.0) / 86400.0;
        sysdateRead_ = true;
    }
    return sysdate_;
}

Result ConnectionImpl::Run(const Translation& translation, sqlite3_stmt* st, bool temporary, Binds& binds,
                           RowSink* sink)
{
    const Translation* t = &translation;
    // On every exit, exceptions included, a temporary copy is finalized; a cached handle is
    // instead reset and has its bindings cleared for the next run.
    struct Finish {
        sqlite3_stmt* st;
        bool temporary;
        ~Finish()
        {
            if (temporary) {
                sqlite3_finalize(st);
            } else {
                sqlite3_reset(st);
                sqlite3_clear_bindings(st);
            }
        }
    } finish{st, temporary};

    // Parameters are bound by position in the order of t->params; a name with no bind fails with
    // ORA-01008.
    for (std::size_t i = 0; i < t->params.size(); ++i) {
        const Bind* b = binds.Find(t->params[i]);
        if (b == nullptr) {
            ThrowOra(1008, "not all variables bound");
        }
        BindValue(st, static_cast<int>(i) + 1, b->value);
    }
    const bool isQuery = t->kind == StmtKind::Select;
    const bool beganHere = !isQuery && !inTransaction_;
    // Sequence values are taken before the file's lock, in a write of their own.
    for (const std::string& key : t->sequences) {
        db_.PrepareSequence(key);
    }
    if (!isQuery) {
        BeginIfNeeded(!t->writesTemporary);
    }
    // Saved and restored so that a nested statement does not change the outer statement's SYSDATE.
    const double savedSysdate = sysdate_;
    const bool savedSysdateRead = sysdateRead_;
    sysdateRead_ = false;

    Result result;
    result.isQuery = isQuery;
    // Rows going to a sink are read with the translation's columns as they stand, unless a
    // column's type comes from its first value; the sink has them from Begin, the result not.
    const bool typed = std::find(t->columnKnown.begin(), t->columnKnown.end(), false) == t->columnKnown.end();
    std::vector<Column> own;
    if (sink == nullptr || !typed) {
        own = t->columns;
    }
    const std::vector<Column>& read = sink == nullptr || !typed ? own : t->columns;
    const std::size_t columns = read.size();
    // Buffers are borrowed from a per-session pool and given back on exit, so a nested Run gets
    // its own buffers and does not overwrite the outer row's values.
    struct Lease {
        std::vector<std::unique_ptr<ReadBuffers>>& spares;
        std::unique_ptr<ReadBuffers> buffers;
        explicit Lease(std::vector<std::unique_ptr<ReadBuffers>>& from) : spares(from)
        {
            if (spares.empty()) {
                buffers = std::make_unique<ReadBuffers>();
            } else {
                buffers = std::move(spares.back());
                spares.pop_back();
            }
        }
        ~Lease() { spares.push_back(std::move(buffers)); }
    } lease{readBuffers_};
    std::vector<Value>& values = lease.buffers->values;
    std::vector<std::string>& scratch = lease.buffers->scratch;
    values.assign(sink != nullptr ? columns : 0, Value{});
    scratch.resize(values.size());
    bool begun = false;
    for (;;) {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            if (!begun) {
                // A column without a type (NULL, an unbound bind) takes the one of its first value.
                for (std::size_t c = 0; c < columns; ++c) {
                    if (!t->columnKnown[c] && sqlite3_column_type(st, static_cast<int>(c)) != SQLITE_NULL) {
                        TypeFromValue(own[c], st, static_cast<int>(c));
                    }
                }
                if (sink != nullptr) {
                    sink->Begin(read);
                }
                begun = true;
            }
            if (sink != nullptr) {
                for (std::size_t c = 0; c < columns; ++c) {
                    ReadValue(st, static_cast<int>(c), read[c], nls_, IntoValue{values[c], scratch[c]});
                }
                sink->Row(values.data());
            } else {
                Variant* values = result.rows.emplace_back(columns).data();
                for (std::size_t c = 0; c < columns; ++c) {
                    ReadValue(st, static_cast<int>(c), read[c], nls_, IntoVariant{values[c]});
                }
            }
            continue;
        }
        if (rc == SQLITE_DONE) {
            // A query with no rows still calls Begin, so the sink always learns the columns.
            if (!begun && isQuery && sink != nullptr) {
                sink->Begin(read);
            }
            break;
        }
        std::string msg = sqlite3_errmsg(handle_);
        int code = sqlite3_extended_errcode(handle_);
        // The failure path restores SYSDATE and lets AfterFailedStatement know whether this
        // statement began the transaction before the error is thrown.
        sysdate_ = savedSysdate;
        sysdateRead_ = savedSysdateRead;
        AfterFailedStatement(beganHere);
        ThrowFromSqlite(code, msg, t->kind == StmtKind::Update, &db_.Cat());
    }
    sysdate_ = savedSysdate;
    sysdateRead_ = savedSysdateRead;
    if (!isQuery) {
        result.rowsAffected = sqlite3_changes(handle_);
    }
    if (sink == nullptr) {
        result.columns = std::move(own);
    }
    return result;
}

}  // namespace oracle
