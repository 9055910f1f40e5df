// Binds, the builders of stand-ins, the block-runner hook and database creation from schema/.
#include "oracle/Oracle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "Errors.h"
#include "Lexer.h"

namespace oracle {

namespace {

// Up to this many binds a name is found by walking them, without an upper-case copy of it.
constexpr std::size_t kWalked = 8;

// Folds only ASCII letters, as UpperName does, so walking the binds matches exactly what the
// upper-case index finds.
bool SameBindName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z') {
            x = static_cast<char>(x - 'a' + 'A');
        }
        if (y >= 'a' && y <= 'z') {
            y = static_cast<char>(y - 'a' + 'A');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The index is built only past kWalked binds. An empty index_ therefore means "walk the list".
// With duplicate names emplace keeps the first position, so both ways of finding return the first
// bind.
Binds::Binds(std::initializer_list<Bind> binds) : items_(binds)
{
    if (items_.size() > kWalked) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            index_.emplace(UpperName(items_[i].name), i);
        }
    }
}

// An existing name, in any case, is updated in place and keeps its original spelling and position.
// When the ninth bind arrives, the whole index is built once; later binds add only their own
// entry.
void Binds::Set(const std::string& name, Variant value, ParamMode mode)
{
    if (Bind* b = Find(name)) {
        b->value = std::move(value);
        b->mode = mode;
        return;
    }
    items_.push_back(Bind{name, std::move(value), mode});
    if (items_.size() > kWalked) {
        if (index_.empty()) {
            for (std::size_t i = 0; i < items_.size(); ++i) {
                index_.emplace(UpperName(items_[i].name), i);
            }
        } else {
            index_.emplace(UpperName(name), items_.size() - 1);
        }
    }
}

// The pointer returned points into items_, so a later Set that appends may invalidate it when the
// vector grows.
const Bind* Binds::Find(const std::string& name) const
{
    if (index_.empty()) {
        for (const Bind& b : items_) {
            if (SameBindName(b.name, name)) {
                return &b;
            }
        }
        return nullptr;
    }
    auto it = index_.find(UpperName(name));
    return it == index_.end() ? nullptr : &items_[it->second];
}

Bind* Binds::Find(const std::string& name)
{
    return const_cast<Bind*>(static_cast<const Binds*>(this)->Find(name));
}

// An unknown name reads as Null rather than raising an error.
Variant Binds::Get(const std::string& name) const
{
    const Bind* b = Find(name);
    return b ? b->value : Variant::Null();
}

RowSink::~RowSink() = default;

// Kind::Other copies the Variant it points to, and a null pointer gives Null. Blob goes through
// FromBlob on a copy of the bytes.
Variant Value::AsVariant() const
{
    Variant v;
    switch (kind) {
        case Kind::Null:
            v.SetNull();
            break;
        case Kind::Int64:
            v.SetInt64(i);
            break;
        case Kind::Float:
            v.SetFloat(d);
            break;
        case Kind::Date:
            v.SetDateTime(d);
            break;
        case Kind::Text:
            v.SetText(bytes);
            break;
        case Kind::Blob:
            v = Variant::FromBlob(std::string(bytes));
            break;
        case Kind::Other:
            v = other != nullptr ? *other : Variant::Null();
            break;
    }
    return v;
}

std::vector<std::pair<std::string, Column>> Connection::WrittenColumns(const std::string&)
{
    return {};
}

// Runs the buffered Execute, then replays its rows to the sink. Each cell is a Value of kind Other
// pointing at the row's Variant, so it is valid only during that sink.Row call. Rows and columns
// are cleared afterwards, and the returned Result carries the rest.
Result Connection::Execute(const std::string& sql, Binds& binds, RowSink& sink)
{
    Result r = Execute(sql, binds);
    if (r.isQuery) {
        sink.Begin(r.columns);
        std::vector<Value> values(r.columns.size());
        for (const Row& row : r.rows) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                // Each cell is reset so that a row shorter than the column list does not keep a
                // pointer from the previous row.
                values[i] = Value{};
                if (i < row.size()) {
                    values[i].kind = Value::Kind::Other;
                    values[i].other = &row[i];
                }
            }
            sink.Row(values.data());
        }
        r.rows.clear();
        r.columns.clear();
    }
    return r;
}

Argument In(std::string name, DataType type)
{
    return Argument{std::move(name), ParamMode::In, type, false};
}

// The body is wrapped to return Null, giving procedures and functions the same body type. A null
// body leaves r.body empty.
Routine Procedure(std::string name, std::vector<Argument> arguments, std::function<void(Call&)> body)
{
    Routine r;
    r.name = std::move(name);
    r.arguments = std::move(arguments);
    if (body) {
        r.body = [body = std::move(body)](Call& call) {
            body(call);
            return Variant::Null();
        };
    }
    return r;
}

Routine Function(std::string name, std::vector<Argument> arguments, DataType returns,
                 std::function<Variant(Call&)> body)
{
    Routine r;
    r.name = std::move(name);
    r.arguments = std::move(arguments);
    r.isFunction = true;
    r.returns = returns;
    r.body = std::move(body);
    return r;
}

// A table function sets tableBody and leaves body empty.
Routine TableFunction(std::string name, std::vector<Argument> arguments, std::vector<Column> columns,
                      std::function<std::vector<Row>(Call&)> body)
{
    Routine r;
    r.name = std::move(name);
    r.arguments = std::move(arguments);
    r.isFunction = true;
    r.tableColumns = std::move(columns);
    r.tableBody = std::move(body);
    return r;
}

namespace {

// The mutex guards only SetBlockRunner. CurrentBlockRunner hands out its reference without
// locking.
std::mutex& RunnerMutex()
{
    static std::mutex m;
    return m;
}

}  // namespace

// A function-local static, created on the first call.
BlockRunner& CurrentBlockRunner()
{
    static BlockRunner runner;
    return runner;
}

void SetBlockRunner(BlockRunner runner)
{
    std::lock_guard<std::mutex> lock(RunnerMutex());
    CurrentBlockRunner() = std::move(runner);
}

// Other implementations of Database (test doubles) need not offer these.
std::unique_ptr<Connection> Database::ConnectAs(const std::string&)
{
    ThrowOra(1017, "invalid username/password; logon denied");
}

void Database::SetSysContext(const std::string&, const std::string&) {}

void Database::SetPassword(const std::string& user, const std::string&)
{
    ThrowOra(1918, "user '" + UpperName(user) + "' does not exist");
}

// Filesystem errors come back through ec and are rethrown as EInOutError. Only the exact extension
// ".sql" counts, but any such entry that is not a regular file is refused.
std::vector<std::string> SchemaFiles(const std::string& schemaFolder)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(schemaFolder, ec)) {
        throw EInOutError("The schema folder \"" + schemaFolder + "\" is not a folder" +
                          (ec ? ": " + ec.message() : std::string()));
    }
    std::vector<std::string> files;
    // The loop stops at the first error, which is reported after it.
    for (std::filesystem::directory_iterator entry(schemaFolder, ec), end; !ec && entry != end; entry.increment(ec)) {
        if (entry->path().extension() != ".sql") {
            continue;
        }
        // A FIFO or a device would block the read, or never end it.
        if (!entry->is_regular_file(ec)) {
            throw EInOutError("The schema file \"" + entry->path().string() + "\" is not a regular file");
        }
        files.push_back(entry->path().string());
    }
    if (ec) {
        throw EInOutError("Cannot read the schema folder \"" + schemaFolder + "\": " + ec.message());
    }
    if (files.empty()) {
        throw EInOutError("The schema folder \"" + schemaFolder + "\" holds no .sql files");
    }
    // Every name in kSchemas must appear as a lower-case file name: a schema HR needs hr.sql. All
    // missing names are listed together in one error.
    std::string missing;
    for (const char* schema : kSchemas) {
        std::string name = schema;
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        name += ".sql";
        if (std::none_of(files.begin(), files.end(),
                         [&name](const std::string& f) { return std::filesystem::path(f).filename() == name; })) {
            missing += (missing.empty() ? "" : ", ") + name;
        }
    }
    if (!missing.empty()) {
        throw EInOutError("The schema folder \"" + schemaFolder + "\" lacks " + missing);
    }
    // The files run in the sorted order of their full paths.
    std::sort(files.begin(), files.end());
    return files;
}

std::shared_ptr<Database> CreateFromSchema(const std::string& path, const std::string& schemaFolder)
{
    // The folder is read before the file is made, so that a missing one leaves nothing behind.
    const std::vector<std::string> files = SchemaFiles(schemaFolder);
    std::error_code ec;
    std::shared_ptr<Database> db = Database::Create(path);
    try {
        for (const auto& f : files) {
            // Each script runs under the upper-cased stem of its file name, so hr.sql runs as HR.
            db->RunScriptFile(f, UpperName(std::filesystem::path(f).stem().string()));
        }
    } catch (...) {
        // A broken schema leaves no half-made database either.
        db.reset();
        // db is reset first so its handle closes before the files are removed. The database file
        // and its companions with these suffixes are removed, and ec swallows removal failures so
        // that the original exception is the one rethrown.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            std::filesystem::remove(path + suffix, ec);
        }
        throw;
    }
    return db;
}

}  // namespace oracle
