// Opening and walking a 100 000-row query through TQuery against stepping the same rows in raw
// SQLite, in one run, and the stand-in's execute alone (its rows streamed, one conversion per
// value, to a reader as raw stepping reads them). Prints each one's time, then the two ratios
// (goals: at most 1.5 for the walk, 1.2 for the execute) as medians of rounds that run the three
// back to back, and the memory the open query holds per row. Every walk reads every column of
// every row.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "db/Database.h"
#include "db/Query.h"
#include "oracle/Oracle.h"
#include "support/BenchArgs.h"
#include "support/Rounds.h"

namespace {

constexpr int kRows = 100000;
// Rounds of the three walks the ratios are the medians of.
constexpr int kRounds = 41;
const char* kSelect = "select ID, NOME, VALOR, DATA from KAVRO.BENCH";
// The same statement on the stand-in's own table.
const char* kRawSelect = "select ID, NOME, VALOR, DATA from KAVRO__BENCH";

struct World {
    std::string path;
    std::shared_ptr<oracle::Database> stand;
    std::unique_ptr<oracle::Connection> host;
    std::unique_ptr<TDatabase> database;

    World()
    {
        path = (std::filesystem::temp_directory_path() / "kavro-bench-db.db").string();
        stand = oracle::Database::Create(path);
        stand->CreateUser("KAVRO", "kavro");
        stand->RunScript(
            "CREATE TABLE KAVRO.BENCH (ID NUMBER(9) NOT NULL, NOME VARCHAR2(40), VALOR NUMBER(12,2), "
            "DATA DATE);\n",
            "KAVRO");
        sqlite3* raw = nullptr;
        sqlite3_open(path.c_str(), &raw);
        sqlite3_busy_timeout(raw, 5000);
        std::string fill = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                           std::to_string(kRows) +
                           ") INSERT INTO KAVRO__BENCH (ID, NOME, VALOR, DATA) "
                           "SELECT i, 'Cliente número ' || i, i * 1.25, 45000 + (i % 365) FROM n";
        char* error = nullptr;
        if (sqlite3_exec(raw, fill.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "fill failed: %s\n", error);
            sqlite3_free(error);
        }
        sqlite3_close(raw);
        host = stand->Connect("KAVRO", "kavro");
        database = std::make_unique<TDatabase>(nullptr);
        database->SetDatabaseName("Data_Base");
        database->SetHandle(host.get());
    }

    ~World()
    {
        database.reset();
        host.reset();
        stand.reset();
        std::error_code ec;
        for (const char* s : {"", "-wal", "-shm"}) {
            std::filesystem::remove(path + s, ec);
        }
    }
};

World& world()
{
    static World w;
    return w;
}

double walkQuery()
{
    TQuery q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SQL().Add(kSelect);
    q.Open();
    TField* id = q.FieldByName("ID");
    TField* nome = q.FieldByName("NOME");
    TField* valor = q.FieldByName("VALOR");
    TField* data = q.FieldByName("DATA");
    double sum = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        sum += id->AsInteger() + valor->AsFloat() + data->AsDateTime() + static_cast<double>(nome->AsString().size());
    }
    return sum;
}

double walkRaw(sqlite3* raw)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw, kRawSelect, -1, &stmt, nullptr);
    double sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        sum += sqlite3_column_int(stmt, 0) + sqlite3_column_double(stmt, 2) + sqlite3_column_double(stmt, 3);
        std::string nome(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        sum += static_cast<double>(nome.size());
    }
    sqlite3_finalize(stmt);
    return sum;
}

void BM_TQueryOpenAndWalk(benchmark::State& state)
{
    world();
    for (auto _ : state) {
        benchmark::DoNotOptimize(walkQuery());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TQueryOpenAndWalk)->Unit(benchmark::kMillisecond);

// Reads each row as the raw walk does, from the values the stand-in hands over.
class SummingSink : public oracle::RowSink {
public:
    void Begin(const std::vector<oracle::Column>&) override {}
    void Row(const oracle::Value* v) override
    {
        sum_ += static_cast<double>(v[0].i) + v[2].d + v[3].d;
        std::string nome(v[1].bytes);
        sum_ += static_cast<double>(nome.size());
    }
    [[nodiscard]] double Total() const { return sum_; }

private:
    double sum_ = 0;
};

// The stand-in alone: translation, stepping and one conversion per value, to show what the dataset
// layer adds.
double executeStandIn(World& w)
{
    oracle::Binds none;
    SummingSink sink;
    w.host->Execute(kSelect, none, sink);
    return sink.Total();
}

void BM_StandInExecute(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        benchmark::DoNotOptimize(executeStandIn(w));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_StandInExecute)->Unit(benchmark::kMillisecond);

void BM_RawSqliteStep(benchmark::State& state)
{
    sqlite3* raw = nullptr;
    sqlite3_open_v2(world().path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(walkRaw(raw));
    }
    sqlite3_close(raw);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawSqliteStep)->Unit(benchmark::kMillisecond);

std::size_t heapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace

int main(int argc, char** argv)
{
    InitializeRatioBenchmark(argc, argv, 7);
    World& w = world();
    {
        // warm: the first read of a fresh file costs more than the ones measured, and fills the
        // stand-in's page cache, which the memory of the query should not count
        oracle::Binds none;
        SummingSink sink;
        w.host->Execute(kSelect, none, sink);
    }
    // Measured before the walks, while no query has given its blocks back to the pool the next
    // one takes them from.
    std::size_t perRow = 0;
    {
        std::size_t before = heapInUse();
        TQuery q(nullptr);
        q.SetDatabaseName("Data_Base");
        q.SQL().Add(kSelect);
        q.Open();
        perRow = (heapInUse() - before) / static_cast<std::size_t>(q.RecordCount());
    }
    (void)walkQuery();
    benchmark::RunSpecifiedBenchmarks();
    // The ratios, in rounds of the three back to back (the table above gives each one's time).
    sqlite3* raw = nullptr;
    sqlite3_open_v2(w.path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    double sink = 0;
    const RoundRatios r = MeasureRounds(
        {[&] { sink += walkRaw(raw); }, [&] { sink += walkQuery(); }, [&] { sink += executeStandIn(w); }}, kRounds);
    sqlite3_close(raw);
    benchmark::DoNotOptimize(sink);
    std::printf("TQuery / raw SQLite: %.2f (goal: at most 1.5; middle half of %d rounds %.2f-%.2f)\n", r.median[1],
                kRounds, r.low[1], r.high[1]);
    std::printf("stand-in execute alone / raw SQLite: %.2f (goal: at most 1.2; middle half %.2f-%.2f)\n", r.median[2],
                r.low[2], r.high[2]);
    std::printf("memory held by the open query: %zu bytes per row (%d rows)\n", perRow, kRows);
    benchmark::Shutdown();
    return 0;
}
