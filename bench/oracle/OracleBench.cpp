// The stand-in's price over raw SQLite: one join of 10 000 and 100 000 rows with a filter, an NVL,
// a || and an ORDER BY, run repeatedly both ways on the same file, and the ratio printed (goal:
// at most 1.15); and the price of decimal arithmetic, a sum of products and differences over the
// 100 000 rows against SQLite's binary arithmetic (goal: at most 2). Also the time to parse and
// translate the 75-line certificate report statement (goal: under 1 ms), and the time to split a
// script whose one statement has 80 000 lines (linear in its size: a few milliseconds).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

#include "Parser.h"
#include "Script.h"
#include "StoredCodeImpl.h"
#include "Translator.h"
#include "oracle/Oracle.h"
#include "support/BenchArgs.h"

namespace {

const char* kStandIn =
    "SELECT P.ID, NVL(P.OBS, '-') OBS, C.NOME || ' - ' || C.UF CLIENTE, P.VALOR "
    "FROM KAVRO.PEDIDO_B P, KAVRO.CLIENTE_B C WHERE C.ID = P.CLIENTE AND P.VALOR > :VALOR ORDER BY C.NOME, P.ID";
const char* kRaw =
    "SELECT P.ID, coalesce(P.OBS, '-') OBS, C.NOME || ' - ' || C.UF CLIENTE, P.VALOR "
    "FROM KAVRO__PEDIDO_B P JOIN KAVRO__CLIENTE_B C ON C.ID = P.CLIENTE WHERE P.VALOR > ?1 "
    "ORDER BY C.NOME NULLS LAST, P.ID";
// Every row's amount and the part of it past the unit, as the order print adds them up.
const char* kStandInArithmetic =
    "SELECT SUM(P.VALOR * P.PESO - P.DESCONTO), SUM(P.VALOR * P.PESO - TRUNC(P.VALOR * P.PESO)) "
    "FROM KAVRO.PEDIDO_B P WHERE P.VALOR * P.PESO > :VALOR";
const char* kRawArithmetic =
    "SELECT sum(P.VALOR * P.PESO - P.DESCONTO), sum(P.VALOR * P.PESO - trunc(P.VALOR * P.PESO)) "
    "FROM KAVRO__PEDIDO_B P WHERE P.VALOR * P.PESO > ?1";

struct World {
    std::string path;
    std::shared_ptr<oracle::Database> db;
    std::unique_ptr<oracle::Connection> conn;
    sqlite3* raw = nullptr;
    sqlite3_stmt* rawStmt = nullptr;
    sqlite3_stmt* rawArithmetic = nullptr;

    World()
    {
        // The process id in the name keeps concurrent runs from sharing or removing each other's
        // file.
        path = (std::filesystem::temp_directory_path() / ("kavro-bench-" + std::to_string(getpid()) + ".db")).string();
        db = oracle::Database::Create(path);
        db->RunScript(
            "CREATE TABLE KAVRO.CLIENTE_B (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(60), UF VARCHAR2(2));\n"
            "CREATE TABLE KAVRO.PEDIDO_B (ID NUMBER(10) NOT NULL PRIMARY KEY, CLIENTE NUMBER(10), VALOR NUMBER(15,2), "
            "OBS VARCHAR2(60), PESO NUMBER(15,3), DESCONTO NUMBER(15,2));\n");
        sqlite3_open(path.c_str(), &raw);
        // Both fills run in one transaction, so the 110 000 inserts commit once. Client names use
        // i * 7919 % 10000, which permutes 0 to 9999 because 7919 shares no factor with 10000:
        // client 1 is 'CLIENTE 7919' and client 2 'CLIENTE 5838', so ordering by name scatters the
        // ids. Each client gets ten orders through i % 10000 + 1, and every fourth order has a
        // NULL OBS for NVL to replace.
        sqlite3_exec(raw,
                     "BEGIN;"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                     "INSERT INTO KAVRO__CLIENTE_B SELECT i, 'CLIENTE ' || (i * 7919 % 10000), CASE i % 3 WHEN 0 THEN "
                     "'SP' WHEN 1 THEN 'PR' ELSE 'MG' END FROM n;"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                     "INSERT INTO KAVRO__PEDIDO_B SELECT i, i % 10000 + 1, (i * 37 % 1000) + 0.5, CASE WHEN i % 4 = 0 "
                     "THEN NULL ELSE 'obs ' || i END, (i % 97) * 1.125, (i % 13) * 0.1 FROM n;"
                     "COMMIT;",
                     nullptr, nullptr, nullptr);
        // Prepared once and reset after each run, so the raw side's timed loop holds only binding,
        // stepping and copying; SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept
        // and reused.
        sqlite3_prepare_v3(raw, kRaw, -1, SQLITE_PREPARE_PERSISTENT, &rawStmt, nullptr);
        sqlite3_prepare_v3(raw, kRawArithmetic, -1, SQLITE_PREPARE_PERSISTENT, &rawArithmetic, nullptr);
        conn = db->ConnectAs("KAVRO");
    }
    ~World()
    {
        // Statements are finalized before the handle is closed, since sqlite3_close refuses a
        // connection that still has statements open. The session and database go before the file
        // is removed, along with any WAL and shared-memory files beside it.
        sqlite3_finalize(rawStmt);
        sqlite3_finalize(rawArithmetic);
        sqlite3_close(raw);
        conn.reset();
        db.reset();
        for (const char* s : {"", "-wal", "-shm"}) {
            std::filesystem::remove(path + s);
        }
    }
};

// Built on first use, so the setup runs outside every timed loop, and destroyed at program exit
// after main returns.
World& TheWorld()
{
    static World w;
    return w;
}

void BM_StandIn(benchmark::State& state)
{
    World& w = TheWorld();
    // The bind is passed by name to match :VALOR; each iteration materializes the whole result in
    // r.rows.
    oracle::Binds binds{{"VALOR", Variant(900.0)}};
    for (auto _ : state) {
        oracle::Result r = w.conn->Execute(kStandIn, binds);
        benchmark::DoNotOptimize(r.rows.size());
    }
}
BENCHMARK(BM_StandIn)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_RawSqlite(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) {
        std::vector<std::vector<Variant>> rows;
        sqlite3_bind_double(w.rawStmt, 1, 900.0);
        while (sqlite3_step(w.rawStmt) == SQLITE_ROW) {
            std::vector<Variant> row;
            row.reserve(4);
            row.emplace_back(static_cast<long long>(sqlite3_column_int64(w.rawStmt, 0)));
            row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(w.rawStmt, 1))));
            row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(w.rawStmt, 2))));
            row.emplace_back(sqlite3_column_double(w.rawStmt, 3));
            rows.push_back(std::move(row));
        }
        sqlite3_reset(w.rawStmt);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_StandInArithmetic(benchmark::State& state)
{
    World& w = TheWorld();
    // Products over 100 pass the filter. PESO is (i % 97) * 1.125, so every order with i % 97 = 0
    // has PESO 0 and drops out whatever its VALOR.
    oracle::Binds binds{{"VALOR", Variant(100.0)}};
    for (auto _ : state) {
        oracle::Result r = w.conn->Execute(kStandInArithmetic, binds);
        benchmark::DoNotOptimize(r.rows.size());
    }
}
BENCHMARK(BM_StandInArithmetic)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_RawArithmetic(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) {
        sqlite3_bind_double(w.rawArithmetic, 1, 100.0);
        double sum = 0;
        while (sqlite3_step(w.rawArithmetic) == SQLITE_ROW) {
            // The aggregate yields a single row; adding both columns keeps neither from being
            // optimized away.
            sum += sqlite3_column_double(w.rawArithmetic, 0) + sqlite3_column_double(w.rawArithmetic, 1);
        }
        sqlite3_reset(w.rawArithmetic);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RawArithmetic)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Only parsed and translated below, never run, so no rows are needed. It brings DECODE, NVL, the
// (+) outer join, TO_CHAR, analytic COUNT and SUM OVER() around grouped SUMs, a package function
// call and an IN over a temporary table through the translator.
const char* kCertificate = R"( SELECT TMP.*
      , DECODE(CONSIGNATARIO_INI, CONSIGNATARIO_FIM, CONSIGNATARIO_INI, 'DIVERSOS') CONSIGNATARIO
      , DECODE(DESTINO_INI, DESTINO_FIM, DESTINO_INI, 'DIVERSOS') DESTINO
      , DECODE(ENDERECO_DESTINO_INI, ENDERECO_DESTINO_FIM, ENDERECO_DESTINO_INI, 'DIVERSOS') ENDERECO_DESTINO
 FROM (
       SELECT
              DECODE(C.DESCRICAO,NULL,NVL(PROD.DESCRICAO_CERTIFICADO,PROD.DESCRICAO_FATURAMENTO), C.DESCRICAO) DESCRICAO
            , PROD.ESPECIE_VOLUME NATUREZA_VOLUME
            , EMPRESA.CIDADE||' - '||EMPRESA.UF PONTO_EMBARQUE
            , EMPRESA.CIDADE
            , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO ENDERECO_ORIGEM
            , EMPRESA.RAZAO_SOCIAL REMETENTE
            , MAX(NVL(NOTA.MARCA, ' ')) MARCA
            , MIN(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_INI
            , MAX(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_FIM
            , EMPRESA.ESTABELECIMENTO_ORIGEM
            , EMPRESA.RAZAO_SOCIAL EMBARCADOR
            , SUBSTR(KAVRO_FRO.DESCRICAO_EQUIPAMENTO(ROMANEIO.CODIGO_VEICULO),1,100)||' PLACA: '||ROMANEIO.PLACA_VEICULO MEIO_TRANSPORTE
            , ROMANEIO.PLACA_VEICULO
            , MIN(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_INI
            , MAX(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_FIM
            , MIN(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_INI
            , MAX(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_FIM
            , TO_CHAR(ROMANEIO.DATA_SAIDA, 'HH24:MI') HORA_LACRE
            , ROMANEIO.NUMERO_LACRE
            , NOTA.NOTA_SAIDA NOTAS
            , DECODE(NVL(C.QUANTIDADE,0), 0, SUM(ITEM.QUANTIDADE), SUM(ITEM.QUANTIDADE) * NVL(C.QUANTIDADE,0)) QUANTIDADE
            , DECODE(SUM(ITEM.PESO),0,0,DECODE(NVL(C.PERCENTUAL,0),0, SUM(ITEM.PESO), (SUM(ITEM.PESO) * NVL(C.PERCENTUAL,0))/100)) PESO
            , COUNT(*) OVER() QUANTIDADE_TOTAL
            , SUM(DECODE(SUM(ITEM.PESO),0,0,DECODE(NVL(C.PERCENTUAL,0),0, SUM(ITEM.PESO), (SUM(ITEM.PESO) * NVL(C.PERCENTUAL,0))/100))) OVER() PESO_TOTAL
            , NOTA.DATA_EMISSAO
            , PROD.SIF
            , PROD.CODIGO_PRODUTO
            , PED.SEQUENCIAL_PEDIDO
         FROM KAVRO_MAT.NOTA_SAIDA NOTA
            , KAVRO_FIN.CLIENTE
            , KAVRO_FIS.EMPRESA
            , KAVRO_VEN.ROMANEIO
            , KAVRO_VEN.ITEM_SAIDA_PRODUTO ITEM
            , KAVRO_VEN.PRODUTO PROD
            , KAVRO_VEN.PEDIDO PED
            , KAVRO_VEN.COMPOSICAO_CERTIFICADO C
        WHERE NOTA.CODIGO_CLIENTE = CLIENTE.CODIGO_CLIENTE
          AND NOTA.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA
          AND NOTA.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO
          AND NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA
          AND NOTA.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO
          AND ITEM.SEQUENCIAL_PRODUTO = PROD.SEQUENCIAL_PRODUTO
          AND PED.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO
          AND ITEM.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO(+)
          AND PED.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE=0)
          AND (NOTA.SITUACAO = 'G' OR NOTA.SITUACAO = 'I')
        GROUP BY PROD.DESCRICAO_CERTIFICADO
               , PROD.DESCRICAO_FATURAMENTO
               , PROD.ESPECIE_VOLUME
               , PROD.CODIGO_PRODUTO
               , EMPRESA.CIDADE||' - '||EMPRESA.UF
               , EMPRESA.CIDADE
               , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO
               , EMPRESA.RAZAO_SOCIAL
               , EMPRESA.ESTABELECIMENTO_ORIGEM
               , EMPRESA.RAZAO_SOCIAL
               , ROMANEIO.NUMERO_LACRE
               , ROMANEIO.DATA_SAIDA
               , ROMANEIO.CODIGO_VEICULO
               , ROMANEIO.PLACA_VEICULO
               , NOTA.DATA_EMISSAO
               , NOTA.NOTA_SAIDA
               , PED.SEQUENCIAL_PEDIDO
               , PROD.SIF
               , C.QUANTIDADE
               , C.PERCENTUAL
               , C.DESCRICAO
       ) TMP
 ORDER BY NOTAS, CODIGO_PRODUTO)";

// The objects the certificate statement reads, as far as it names them.
oracle::Catalog CertificateCatalog()
{
    oracle::Catalog cat;
    // Adds one table to the catalog per call; every column gets size 100 whatever its kind.
    auto table = [&](const char* schema, const char* name, std::vector<std::pair<const char*, oracle::DataType>> cols) {
        oracle::CatTable t;
        t.schema = schema;
        t.name = name;
        for (auto& [c, type] : cols) {
            oracle::CatColumn col;
            col.name = c;
            col.type.kind = type;
            col.type.size = 100;
            t.columns.push_back(col);
        }
        cat.PutTable(t);
    };
    using oracle::DataType;
    table("KAVRO_MAT", "NOTA_SAIDA",
          {{"SEQUENCIAL_NOTA_SAIDA", DataType::Number},
           {"NOTA_SAIDA", DataType::Number},
           {"SEQUENCIAL_PEDIDO", DataType::Number},
           {"CODIGO_CLIENTE", DataType::Number},
           {"CODIGO_EMPRESA", DataType::Number},
           {"SEQUENCIAL_ROMANEIO", DataType::Number},
           {"SITUACAO", DataType::Varchar2},
           {"MARCA", DataType::Varchar2},
           {"DATA_EMISSAO", DataType::Date}});
    table("KAVRO_FIN", "CLIENTE",
          {{"CODIGO_CLIENTE", DataType::Number},
           {"RAZAO_SOCIAL", DataType::Varchar2},
           {"CIDADE", DataType::Varchar2},
           {"UF", DataType::Varchar2},
           {"ENDERECO", DataType::Varchar2},
           {"NUMERO", DataType::Varchar2}});
    table("KAVRO_FIS", "EMPRESA",
          {{"CODIGO_EMPRESA", DataType::Number},
           {"RAZAO_SOCIAL", DataType::Varchar2},
           {"CIDADE", DataType::Varchar2},
           {"UF", DataType::Varchar2},
           {"ENDERECO", DataType::Varchar2},
           {"NUMERO", DataType::Varchar2},
           {"ESTABELECIMENTO_ORIGEM", DataType::Number}});
    table("KAVRO_VEN", "ROMANEIO",
          {{"SEQUENCIAL_ROMANEIO", DataType::Number},
           {"CODIGO_VEICULO", DataType::Number},
           {"PLACA_VEICULO", DataType::Varchar2},
           {"NUMERO_LACRE", DataType::Varchar2},
           {"DATA_SAIDA", DataType::Date}});
    table("KAVRO_VEN", "ITEM_SAIDA_PRODUTO",
          {{"SEQUENCIAL_NOTA_SAIDA", DataType::Number},
           {"SEQUENCIAL_PRODUTO", DataType::Number},
           {"QUANTIDADE", DataType::Number},
           {"PESO", DataType::Number}});
    table("KAVRO_VEN", "PRODUTO",
          {{"SEQUENCIAL_PRODUTO", DataType::Number},
           {"CODIGO_PRODUTO", DataType::Varchar2},
           {"DESCRICAO_CERTIFICADO", DataType::Varchar2},
           {"DESCRICAO_FATURAMENTO", DataType::Varchar2},
           {"ESPECIE_VOLUME", DataType::Varchar2},
           {"SIF", DataType::Number}});
    table("KAVRO_VEN", "PEDIDO", {{"SEQUENCIAL_PEDIDO", DataType::Number}, {"SEQUENCIAL_ROMANEIO", DataType::Number}});
    table("KAVRO_VEN", "COMPOSICAO_CERTIFICADO",
          {{"SEQUENCIAL_PRODUTO", DataType::Number},
           {"DESCRICAO", DataType::Varchar2},
           {"QUANTIDADE", DataType::Number},
           {"PERCENTUAL", DataType::Number}});
    // The IN list's table is declared temporary, and its two columns are left without a size.
    oracle::CatTable clausula;
    clausula.schema = "KAVRO";
    clausula.name = "CLAUSULA_IN";
    clausula.temporary = true;
    for (auto [c, type] :
         std::vector<std::pair<const char*, DataType>>{{"CHAVE", DataType::Number}, {"NUMERO", DataType::Number}}) {
        oracle::CatColumn col;
        col.name = c;
        col.type.kind = type;
        clausula.columns.push_back(col);
    }
    cat.PutTable(clausula);
    return cat;
}

void BM_TranslateCertificate(benchmark::State& state)
{
    // The catalog and stored code are statics, built once however many times the framework calls
    // this function. The immediately invoked lambda registers DESCRICAO_EQUIPAMENTO, with its one
    // input and VARCHAR2 result, a single time, so repeated entries never register it twice.
    static oracle::Catalog cat = CertificateCatalog();
    static oracle::StoredCodeImpl code;
    static bool once = [] {
        code.Register(oracle::Function("KAVRO_FRO.DESCRICAO_EQUIPAMENTO", {oracle::In("P_VEICULO")},
                                       oracle::DataType::Varchar2, {}));
        return true;
    }();
    (void)once;
    // The statement has no binds, so the bind-type map stays empty.
    oracle::BindTypes none;
    for (auto _ : state) {
        // Each iteration parses and translates from scratch, so the time covers both, and a fresh
        // Translator carries no state over from the previous iteration.
        auto st = std::make_shared<oracle::Statement>(oracle::Parser(kCertificate).ParseStatement());
        oracle::Translator tr(cat, code, "KAVRO", none);
        oracle::Translation t = tr.Translate(st);
        benchmark::DoNotOptimize(t.sql.size());
    }
}
BENCHMARK(BM_TranslateCertificate)->Unit(benchmark::kMicrosecond);

void BM_SplitLongStatement(benchmark::State& state)
{
    // The text is built outside the timed loop. The first number follows a newline and the rest a
    // comma and newline, giving "(\n0,\n1,\n...\n79999\n);\n": 80 000 number lines in one
    // statement.
    std::string script = "SELECT COUNT(*) FROM DUAL WHERE 1 IN (";
    for (int i = 0; i < 80000; ++i) {
        script += (i ? ",\n" : "\n") + std::to_string(i);
    }
    script += ");\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(oracle::SplitScript(script).size());
    }
}
BENCHMARK(BM_SplitLongStatement)->Unit(benchmark::kMillisecond);

// A console reporter that still prints the usual table and also keeps each benchmark's median CPU
// time, in that benchmark's own unit, for main's ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Medians of interleaved repetitions, in CPU time: other work on the machine blurs wall time.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                // Keyed by function name, so each benchmark has one entry; without repetitions
                // there is no median aggregate, and nothing is stored.
                times[r.run_name.function_name] = r.GetAdjustedCPUTime();
            }
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    InitializeRatioBenchmark(argc, argv, 5);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each ratio is printed only when both of its benchmarks reported a median. A filter that
    // skips one leaves the line out, rather than letting operator[] insert a zero to divide by.
    // Both sides are in milliseconds, so 11.5 / 10.0 prints 1.150, exactly at the goal.
    if (reporter.times.count("BM_StandIn") && reporter.times.count("BM_RawSqlite")) {
        std::printf("stand-in / raw SQLite: %.3f (goal: at most 1.15)\n",
                    reporter.times["BM_StandIn"] / reporter.times["BM_RawSqlite"]);
    }
    if (reporter.times.count("BM_StandInArithmetic") && reporter.times.count("BM_RawArithmetic")) {
        std::printf("decimal arithmetic / SQLite's binary arithmetic: %.3f (goal: at most 2)\n",
                    reporter.times["BM_StandInArithmetic"] / reporter.times["BM_RawArithmetic"]);
    }
    // This benchmark reports microseconds, so the median is divided by 1000: 450 µs prints 0.450
    // ms.
    if (reporter.times.count("BM_TranslateCertificate")) {
        std::printf("translation of the certificate statement: %.3f ms (goal: under 1 ms)\n",
                    reporter.times["BM_TranslateCertificate"] / 1000.0);
    }
    if (reporter.times.count("BM_SplitLongStatement")) {
        std::printf("splitting a statement of 80 000 lines: %.2f ms\n", reporter.times["BM_SplitLongStatement"]);
    }
    benchmark::Shutdown();
    return 0;
}
