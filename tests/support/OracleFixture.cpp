// The stand-in fixtures. The schema database is built once per test program and schema, kept
// between test processes, and copied per test.
#include "OracleFixture.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <unistd.h>

#include "rtl/SysUtils.h"

namespace oracle::test {

namespace {

// Returns a new path in the system temporary folder. The pid keeps paths apart between processes,
// and the atomic counter keeps them apart between calls in one process. For example, the second
// call in pid 4242 gives ".../kavro-test-4242-2.db".
std::string NewPath()
{
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path();
    return (dir / ("kavro-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".db")).string();
}

// Uses KAVRO_SOURCE_DIR/schema when the variable is set; otherwise it uses "./schema", taken
// relative to the working directory.
std::string SchemaFolder()
{
    const char* src = std::getenv("KAVRO_SOURCE_DIR");
    return std::string(src ? src : ".") + "/schema";
}

// Deletes the database file and the SQLite side files that share its name. A missing file or any
// other error only sets ec and is ignored.
void RemoveFiles(const std::string& path)
{
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(path + suffix, ec);
    }
}

// A fingerprint of what a schema database is made from: the schema files and the program that
// makes it. Each test runs in a process of its own, so the database is kept between processes.
std::string SchemaFingerprint()
{
    // h starts at the 64-bit offset basis. Each byte is XORed in and then multiplied by the prime,
    // and unsigned overflow wraps the product modulo 2^64.
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
    auto mix = [&h](const std::string& bytes) {
        for (unsigned char c : bytes) {
            h = (h ^ c) * 1099511628211ULL;
        }
    };
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(SchemaFolder())) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration order is unspecified, so the paths are sorted first; this makes the hash
    // the same on every run and machine for the same files.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        // The name is mixed in before the bytes, so renaming a file or moving bytes between two
        // files changes the fingerprint.
        mix(file.filename().string());
        mix(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // The executable's path, size and write time join the hash, so a rebuilt test program gets a
    // new schema database. If /proc/self/exe cannot be read, only the schema files count.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        mix(exe.string());
        mix(std::to_string(std::filesystem::file_size(exe, ec)));
        mix(std::to_string(std::filesystem::last_write_time(exe, ec).time_since_epoch().count()));
    }
    // Sixteen hex digits plus the terminating NUL fill the 17 chars.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The schema database, made once per test program and schema and shared by its test processes
// through a cache folder beside the program (KAVRO_TEST_CACHE names another). It is made under a
// name of its own and renamed into place, so a process never copies a half-made file.
const std::string& SchemaTemplate()
{
    // call_once fills path a single time per process, so threads calling concurrently build at
    // most one template and all get the same path.
    static std::string path;
    static std::once_flag once;
    std::call_once(once, [] {
        const char* cache = std::getenv("KAVRO_TEST_CACHE");
        std::error_code ec;
        // If read_symlink fails, it sets ec and returns an empty path, so the folder becomes a
        // relative "test-cache".
        std::filesystem::path dir =
            cache != nullptr ? std::filesystem::path(cache)
                             : std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "test-cache";
        std::filesystem::create_directories(dir);
        path = (dir / ("kavro-schema-" + SchemaFingerprint() + ".db")).string();
        // The fingerprint is part of the name, so a file built from other schema files or another
        // build is never looked up; an existing file here is reused as is.
        if (!std::filesystem::exists(path)) {
            // The database is built under a per-process name, so two processes that miss the cache
            // at once never write the same file.
            std::string made = NewPath();
            RemoveFiles(made);
            CreateFromSchema(made, SchemaFolder());  // closed again at once: the file is complete
            std::filesystem::rename(made, path, ec);
            // Clears whatever is left under the temporary name, such as side files or the file
            // itself when the rename did not happen.
            RemoveFiles(made);
        }
    });
    return path;
}

}  // namespace

// Each test gets its own copy of the template, so its writes never reach the file shared with
// other processes.
TempDatabase::TempDatabase(bool withSchema) : path_(NewPath())
{
    // A killed process of the same pid may have left a journal under this name, which SQLite would
    // roll into the fresh copy.
    RemoveFiles(path_);
    if (withSchema) {
        std::filesystem::copy_file(SchemaTemplate(), path_, std::filesystem::copy_options::overwrite_existing);
        db_ = Database::Open(path_);
    } else {
        db_ = Database::Create(path_);
    }
    // Call recording is switched on here and again in Reopen, so it holds for every Database
    // object this fixture hands out.
    db_->Code().RecordCalls(true);
}

void TempDatabase::Reopen()
{
    // This handle is dropped before the file is opened again. Others that took Shared() may still
    // hold the old object.
    db_.reset();
    db_ = Database::Open(path_);
    db_->Code().RecordCalls(true);
}

TempDatabase::~TempDatabase()
{
    // The database handle is released before its files are deleted.
    db_.reset();
    RemoveFiles(path_);
}

// NULL and EMPTY print differently, and strings are quoted so '1' is not mistaken for 1. Blobs
// show only their length. Other types print as floats with 15 significant digits, so 0.1 shows as
// 0.1.
std::string Show(const Variant& v)
{
    switch (v.Type()) {
        case varNull:
            return "NULL";
        case varEmpty:
            return "EMPTY";
        case varDate: {
            Word y, m, d, hh, mi, ss, ms;
            DecodeDateTime(v.AsDateTime(), y, m, d, hh, mi, ss, ms);
            char buf[96];
            std::snprintf(buf, sizeof buf, "date %02u/%02u/%04u %02u:%02u:%02u", d, m, y, hh, mi, ss);
            return buf;
        }
        case varString:
        case varUString:
            return "'" + v.AsString() + "'";
        case varBlob:
            return "blob(" + std::to_string(v.BlobBytes().size()) + ")";
        default: {
            std::ostringstream os;
            os.precision(15);
            os << v.AsFloat();
            return os.str();
        }
    }
}

// Prints the header of column names, then one line per row. Values are joined by " | " and every
// line ends in a newline.
std::string Show(const Result& r)
{
    std::string out;
    for (std::size_t i = 0; i < r.columns.size(); ++i) {
        out += (i ? " | " : "") + r.columns[i].name;
    }
    out += "\n";
    for (const Row& row : r.rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            out += (i ? " | " : "") + Show(row[i]);
        }
        out += "\n";
    }
    return out;
}

// Unlike Show, strings come out through VarToStr without quotes, so the rows can be compared with
// plain text tables.
std::vector<std::vector<std::string>> RowsAsText(const Result& r)
{
    std::vector<std::vector<std::string>> rows;
    for (const Row& row : r.rows) {
        std::vector<std::string> texts;
        for (const Variant& v : row) {
            texts.push_back(v.IsNull() ? "NULL" : VarToStr(v));
        }
        rows.push_back(std::move(texts));
    }
    return rows;
}

namespace {

// NULL equals only NULL, and text never equals a non-text value. A date matches a date or number
// within 1e-6. Numbers use a tolerance of 1e-9 times max(1,|a|): 1000000 and 1000000.0005 match,
// since 1e-9*1e6 = 0.001. A blob equals only a blob with the same bytes.
bool Same(const Variant& a, const Variant& b)
{
    if (a.IsNull() || b.IsNull()) {
        return a.IsNull() && b.IsNull();
    }
    if (a.IsText() != b.IsText()) {
        return false;
    }
    if (a.Type() == varDate || b.Type() == varDate) {
        return (a.Type() == varDate || a.IsNumeric()) && (b.Type() == varDate || b.IsNumeric()) &&
               std::abs(a.AsFloat() - b.AsFloat()) < 1e-6;
    }
    if (a.IsNumeric() && b.IsNumeric()) {
        return std::abs(a.AsFloat() - b.AsFloat()) <= 1e-9 * std::max(1.0, std::abs(a.AsFloat()));
    }
    if (a.Type() == varBlob || b.Type() == varBlob) {
        return a.Type() == b.Type() && a.BlobBytes() == b.BlobBytes();
    }
    return a.AsString() == b.AsString();
}

}  // namespace

void ExpectRows(Connection& c, const std::string& sql, Binds binds, const Rows& expected)
{
    Result r;
    try {
        r = c.Execute(sql, binds);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "statement failed: " << e.what() << "\n  " << sql;
        return;
    }
    // The row counts must match before any row is checked. Each row's width is compared before its
    // values, so indexing never runs past a shorter row.
    bool same = r.rows.size() == expected.size();
    for (std::size_t i = 0; same && i < expected.size(); ++i) {
        same = r.rows[i].size() == expected[i].size();
        for (std::size_t k = 0; same && k < expected[i].size(); ++k) {
            same = Same(r.rows[i][k], expected[i][k]);
        }
    }
    if (!same) {
        Result want;
        // The expected table borrows the actual column names, so both tables print under the same
        // header.
        want.columns = r.columns;
        for (const auto& row : expected) {
            want.rows.push_back(row);
        }
        ADD_FAILURE() << "rows differ for\n  " << sql << "\nexpected:\n" << Show(want) << "actual:\n" << Show(r);
    }
}

void ExpectRows(Connection& c, const std::string& sql, const Rows& expected)
{
    ExpectRows(c, sql, Binds{}, expected);
}

// The statement is not wrapped in try, so a failing statement throws out of the test instead of
// being reported as a failure.
void ExpectColumns(Connection& c, const std::string& sql, const std::vector<std::string>& names)
{
    Result r = c.Execute(sql);
    std::vector<std::string> got;
    for (const Column& col : r.columns) {
        got.push_back(col.name);
    }
    EXPECT_EQ(got, names) << sql;
}

// Only EDBEngineError is caught, and any other exception leaves the test. The code must match, and
// the message must start with the zero-padded code; for example, 942 needs "ORA-00942: ".
void ExpectOraError(Connection& c, const std::string& sql, int code, Binds binds)
{
    try {
        Result r = c.Execute(sql, binds);
        ADD_FAILURE() << "expected ORA-" << code << " but it ran:\n  " << sql << "\n" << Show(r);
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), code) << e.Message() << "\n  " << sql;
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
        // rfind from position 0 can only match at the start, so it returns 0 exactly when the
        // message begins with the prefix.
        EXPECT_EQ(e.Message().rfind(prefix, 0), 0u) << e.Message();
    }
}

TDateTime FixtureNow()
{
    return EncodeDateTime(2024, 3, 15, 10, 20, 30, 0);
}

// The clock is set before the KAVRO session is made, so every statement of the test runs under the
// fixed time.
void OracleTest::SetUp()
{
    temp_ = std::make_unique<TempDatabase>();
    Db().SetClock([] { return FixtureNow(); });
    conn_ = Db().ConnectAs("KAVRO");
}

void OracleTest::TearDown()
{
    // The session is closed before the database it was opened on.
    conn_.reset();
    temp_.reset();
}

// The script runs through the database as KAVRO, not through conn_.
void OracleTest::Run(const std::string& script)
{
    Db().RunScript(script, "KAVRO");
}

}  // namespace oracle::test
