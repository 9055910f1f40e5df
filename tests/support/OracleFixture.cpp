// The stand-in fixtures. The schema database is built once per test program and copied per test.
#include "OracleFixture.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace oracle::test {

namespace {

std::string NewPath()
{
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path();
    return (dir / ("kavro-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".db")).string();
}

std::string SchemaFolder()
{
    const char* src = std::getenv("KAVRO_SOURCE_DIR");
    return std::string(src ? src : ".") + "/schema";
}

void RemoveFiles(const std::string& path)
{
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(path + suffix, ec);
    }
}

// The schema database of this test program, made on first use and removed at exit.
const std::string& SchemaTemplate()
{
    static std::string path;
    static std::once_flag once;
    std::call_once(once, [] {
        path = NewPath();
        CreateFromSchema(path, SchemaFolder());  // closed again at once: the file is complete
        std::atexit([] { RemoveFiles(path); });
    });
    return path;
}

}  // namespace

TempDatabase::TempDatabase(bool withSchema) : path_(NewPath())
{
    if (withSchema) {
        std::filesystem::copy_file(SchemaTemplate(), path_, std::filesystem::copy_options::overwrite_existing);
        db_ = Database::Open(path_);
    } else {
        db_ = Database::Create(path_);
    }
}

void TempDatabase::Reopen()
{
    db_.reset();
    db_ = Database::Open(path_);
}

TempDatabase::~TempDatabase()
{
    db_.reset();
    RemoveFiles(path_);
}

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

namespace {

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
    bool same = r.rows.size() == expected.size();
    for (std::size_t i = 0; same && i < expected.size(); ++i) {
        same = r.rows[i].size() == expected[i].size();
        for (std::size_t k = 0; same && k < expected[i].size(); ++k) {
            same = Same(r.rows[i][k], expected[i][k]);
        }
    }
    if (!same) {
        Result want;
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

void ExpectColumns(Connection& c, const std::string& sql, const std::vector<std::string>& names)
{
    Result r = c.Execute(sql);
    std::vector<std::string> got;
    for (const Column& col : r.columns) {
        got.push_back(col.name);
    }
    EXPECT_EQ(got, names) << sql;
}

void ExpectOraError(Connection& c, const std::string& sql, int code, Binds binds)
{
    try {
        Result r = c.Execute(sql, binds);
        ADD_FAILURE() << "expected ORA-" << code << " but it ran:\n  " << sql << "\n" << Show(r);
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), code) << e.Message() << "\n  " << sql;
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
        EXPECT_EQ(e.Message().rfind(prefix, 0), 0u) << e.Message();
    }
}

TDateTime FixtureNow()
{
    return EncodeDateTime(2024, 3, 15, 10, 20, 30, 0);
}

void OracleTest::SetUp()
{
    temp_ = std::make_unique<TempDatabase>();
    Db().SetClock([] { return FixtureNow(); });
    conn_ = Db().ConnectAs("KAVRO");
}

void OracleTest::TearDown()
{
    conn_.reset();
    temp_.reset();
}

void OracleTest::Run(const std::string& script)
{
    Db().RunScript(script, "KAVRO");
}

std::vector<std::vector<std::string>> TextRows(Connection& c, const std::string& sql)
{
    Result r = c.Execute(sql);
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : r.rows) {
        std::vector<std::string> texts;
        for (const auto& v : row) {
            texts.push_back(v.IsNull() ? "NULL" : VarToStr(v));
        }
        rows.push_back(std::move(texts));
    }
    return rows;
}

}  // namespace oracle::test
