// The order form's distribution grid built for an order of 200 items over 50 stores: the
// completion of the distribution rows (the insert of missing rows, the store-column lookup of 50
// united branches and one committed update per column) and the rows' query with its 50 outer
// joins, walked as the grid reads it; against hand-written SQLite statements doing the same work
// on the same connection. Prints the ratio as the median of rounds that run both back to back; the
// goal is at most 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

#include "ConnectionImpl.h"
#include "DemoDatabase.h"
#include "DemoPackages.h"
#include "framework/U_Componentes.h"
#include "oracle/Oracle.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "shell/KavroVendas.h"
#include "BenchDatabase.h"
#include "DatasetWalk.h"
#include "support/Rounds.h"
#include "support/SqliteWalk.h"
#include "vcl/Forms.h"

namespace {

// Items of order 1; each gets one distribution row that names all 50 stores.
constexpr int kItens = 200;
constexpr int kLojas = 50;
// Rounds of the two builds back to back that the ratio is the median of.
constexpr int kRodadas = 41;

// The rows the form and the packages read before the grid can be built: company 1 and its
// parameters, the KAVRO user tied to company 1 with rights to see orders, two products with net
// weights 1 and 20, and order 1 marked for network distribution. The distribution data itself is
// added in Mundo's constructor.
const char* const kMundo = R"SQL(
INSERT INTO KAVRO.CONFIG_KAVRO (CALCULO_FATURAMENTO, CONTROLA_NUMERACAO_PEDIDO, CODIGO_PAIS_EMPRESA, GERAR_ROMANEIO_PEDIDO) VALUES ('NORMAL', 0, 1058, 1);
INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (1, 'FRIGORIFICO ALFA LTDA', 'SC');
INSERT INTO KAVRO_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, FRETE_PADRAO) VALUES (1, 'R', 0);
INSERT INTO KAVRO.EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('KAVRO', 1);
INSERT INTO KAVRO_RH.FUNCIONARIO (USERNAME, VISUALIZAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO, CANCELAR_PEDIDO) VALUES ('KAVRO', 1, 0, 1);
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO) VALUES (1, '1001', 'Picanha resfriada', 1);
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO) VALUES (2, '1002', 'Costela em caixa', 20);
INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, FECHADO, DISTRIBUICAO_REDE) VALUES (1, '1', 1, 'A', 0, 1);
COMMIT;
)SQL";

// A numbered column name: Coluna("QUANTIDADE_", 7) gives "QUANTIDADE_7".
std::string Coluna(const char* prefixo, int n)
{
    return prefixo + std::to_string(n);
}

// The completion and the rows' query written out for SQLite.
struct AMaoSql {
    std::string insere;
    std::string colunas;
    std::string linhas;
};

AMaoSql EscritoAMao()
{
    AMaoSql s;
    // Gives each item of order ?1 that lacks a distribution row a new one, numbered on from the
    // current maximum id by row_number(). Items that already have a row are skipped by NOT EXISTS.
    s.insere =
        "INSERT INTO KAVRO_VEN__PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO) "
        "SELECT (SELECT coalesce(MAX(ID_PEDIDO_DISTRIBUICAO_REDE), 0) FROM KAVRO_VEN__PEDIDO_DISTRIBUICAO_REDE) + "
        "row_number() OVER (), IT.SEQUENCIAL_ITEM_PEDIDO FROM KAVRO_VEN__ITEM_PEDIDO IT WHERE IT.SEQUENCIAL_PEDIDO = "
        "?1 "
        "AND NOT EXISTS (SELECT 1 FROM KAVRO_VEN__PEDIDO_DISTRIBUICAO_REDE PDR WHERE PDR.SEQUENCIAL_ITEM_PEDIDO = "
        "IT.SEQUENCIAL_ITEM_PEDIDO)";
    std::string lojas;
    std::string nomes;
    std::string quantidades;
    std::string total;
    std::string juncoes;
    for (int n = 1; n <= kLojas; ++n) {
        const std::string loja = Coluna("CODIGO_CLIENTE_", n);
        const std::string quantidade = Coluna("QUANTIDADE_", n);
        const std::string c = std::string("C").append(std::to_string(n));
        // One branch per store column, each wrapped in a subquery so that its own LIMIT 1 applies,
        // since a bare LIMIT in a compound SELECT binds to the whole union. The result is at most
        // 50 rows, each with a column's first non-NULL store code and the column's number, such as
        // 1007 with 7.
        s.colunas += std::string(n == 1 ? "" : " UNION ALL ") + "SELECT * FROM (SELECT PDR." + loja +
                     " CODIGO_CLIENTE, " + std::to_string(n) +
                     " COLUNA FROM KAVRO_VEN__PEDIDO_DISTRIBUICAO_REDE PDR, KAVRO_VEN__ITEM_PEDIDO IT WHERE "
                     "IT.SEQUENCIAL_ITEM_PEDIDO = PDR.SEQUENCIAL_ITEM_PEDIDO AND IT.SEQUENCIAL_PEDIDO = ?1 AND PDR." +
                     loja + " IS NOT NULL LIMIT 1)";
        lojas += "PDR." + loja + ", ";
        nomes += c + ".NOME_FANTAZIA, ";
        quantidades += "PDR." + quantidade + ", ";
        // TOTAL_DISTRIBUIDO adds the 50 quantities with NULLs counted as 0; with 0.5 in every
        // column, each row totals 25.
        total += std::string(n == 1 ? "" : " + ") + "coalesce(PDR." + quantidade + ", 0)";
        juncoes += " LEFT JOIN KAVRO_FIN__CLIENTE " + c + " ON " + c + ".CODIGO_CLIENTE = PDR." + loja;
    }
    const std::string media = "coalesce(coalesce(IT.PESO_MEDIO_ESTOQUE, P.PESO_LIQUIDO), 0)";
    // Weight and count follow the unit. Item 1 (unit U, quantity 31, average weight 2.5) gives
    // PESO_ITEM 77.5 and QUANTIDADE_ITEM 31. Item 2 (unit P, quantity 32, average 2.5) gives
    // PESO_ITEM 32 and QUANTIDADE_ITEM 32 / 2.5 = 12.8. Item 5 has no average, so product 2's net
    // weight of 20 gives 35 × 20 = 700.
    s.linhas = "SELECT PDR.ID_PEDIDO_DISTRIBUICAO_REDE, " + lojas + nomes + quantidades + total +
               " TOTAL_DISTRIBUIDO, P.CODIGO_PRODUTO, P.DESCRICAO, "
               "CASE WHEN IT.EXPEDIDO = 1 THEN coalesce(nullif(IT.QUANTIDADE_PESO, 0), IT.QUANTIDADE) "
               "WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN coalesce(IT.QUANTIDADE * coalesce(IT.PESO_MEDIO_ESTOQUE, "
               "P.PESO_LIQUIDO), 0) ELSE coalesce(IT.QUANTIDADE, 0) END PESO_ITEM, "
               "CASE WHEN IT.EXPEDIDO = 1 THEN coalesce(nullif(IT.QUANTIDADE_EXPEDIDO, 0), IT.QUANTIDADE) "
               "WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN coalesce(IT.QUANTIDADE, 1) WHEN " +
               media + " = 0 THEN 1 WHEN IT.QUANTIDADE / " + media + " >= 1 THEN IT.QUANTIDADE / " + media +
               " ELSE 1 END QUANTIDADE_ITEM, IT.QUANTIDADE, CASE IT.TIPO_UNIDADE_MEDIDA WHEN 'U' THEN 'UN' WHEN 'P' "
               "THEN 'KG' END TIPO_UNIDADE_MEDIDA FROM KAVRO_VEN__ITEM_PEDIDO IT JOIN KAVRO_VEN__PRODUTO P ON "
               "P.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO LEFT JOIN KAVRO_VEN__PEDIDO_DISTRIBUICAO_REDE PDR ON "
               "PDR.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO" +
               juncoes + " WHERE IT.SEQUENCIAL_PEDIDO = ?1";
    return s;
}

// The benchmark's world, built once: the order's data, the hand-written statements prepared on the
// session's own SQLite handle, and the detail form with its header query.
struct Mundo : BenchDatabase {
    sqlite3_stmt* insere = nullptr;
    sqlite3_stmt* colunas = nullptr;
    sqlite3_stmt* linhas = nullptr;
    sqlite3_stmt* atualiza[kLojas] = {};
    TF_DigitacaoPedidoDetalhe* form = nullptr;
    TQuery* cabecalho = nullptr;

    Mundo() : BenchDatabase("kavro-bench-distribuicao", kMundo)
    {
        // The stores, and every item's row with all 50 store columns and a quantity in each.
        Exec("BEGIN");
        // Stores are clients 1001 to 1050, all inserted inside the one transaction.
        for (int n = 1; n <= kLojas; ++n) {
            const std::string codigo = std::to_string(1000 + n);
            Exec(("INSERT INTO KAVRO_FIN__CLIENTE (CODIGO_CLIENTE, CGC_MATRIZ, RAZAO_SOCIAL, NOME_FANTAZIA) VALUES (" +
                  codigo + ", 'M', 'Loja " + codigo + "', 'Fantasia " + codigo + "')")
                     .c_str());
        }
        std::string nomes = "ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO";
        // The row's id and its item number are both ?1, so item i's distribution row has id i;
        // each store pair gets code 1000 + n and quantity 0.5.
        std::string valores = "?1, ?1";
        for (int n = 1; n <= kLojas; ++n) {
            nomes += ", " + Coluna("CODIGO_CLIENTE_", n) + ", " + Coluna("QUANTIDADE_", n);
            valores += ", " + std::to_string(1000 + n) + ", 0.5";
        }
        sqlite3_stmt* item = nullptr;
        sqlite3_prepare_v2(bruto,
                           "INSERT INTO KAVRO_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                           "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO, "
                           "PESO_MEDIO_ESTOQUE) VALUES (?1, 1, ?2, ?3, 10, ?4, 0, ?5)",
                           -1, &item, nullptr);
        sqlite3_stmt* linha = nullptr;
        sqlite3_prepare_v2(
            bruto, ("INSERT INTO KAVRO_VEN__PEDIDO_DISTRIBUICAO_REDE (" + nomes + ") VALUES (" + valores + ")").c_str(),
            -1, &linha, nullptr);
        // Item i gets product 1 + i % 2, quantity 30 + i % 17 (30 to 46), unit P when i is even
        // and U when odd, and no average weight on every fifth item. Each statement is stepped,
        // then reset so the next item can bind it again.
        for (int i = 1; i <= kItens; ++i) {
            sqlite3_bind_int(item, 1, i);
            sqlite3_bind_int(item, 2, 1 + i % 2);
            sqlite3_bind_double(item, 3, 30 + i % 17);
            sqlite3_bind_text(item, 4, i % 2 == 0 ? "P" : "U", -1, SQLITE_STATIC);
            if (i % 5 == 0) {
                sqlite3_bind_null(item, 5);
            } else {
                sqlite3_bind_double(item, 5, 2.5);
            }
            sqlite3_step(item);
            sqlite3_reset(item);
            sqlite3_bind_int(linha, 1, i);
            sqlite3_step(linha);
            sqlite3_reset(linha);
        }
        sqlite3_finalize(item);
        sqlite3_finalize(linha);
        Exec("COMMIT");

        const AMaoSql sql = EscritoAMao();
        sqlite3_prepare_v3(bruto, sql.insere.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &insere, nullptr);
        sqlite3_prepare_v3(bruto, sql.colunas.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &colunas, nullptr);
        sqlite3_prepare_v3(bruto, sql.linhas.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &linhas, nullptr);
        // One update per store column, since a column name cannot be a bind parameter; atualiza[n
        // - 1] sets CODIGO_CLIENTE_n to ?2 on every row of order ?1.
        for (int n = 1; n <= kLojas; ++n) {
            const std::string update = "UPDATE KAVRO_VEN__PEDIDO_DISTRIBUICAO_REDE SET " +
                                       Coluna("CODIGO_CLIENTE_", n) +
                                       " = ?2 WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT IT.SEQUENCIAL_ITEM_PEDIDO FROM "
                                       "KAVRO_VEN__ITEM_PEDIDO IT WHERE IT.SEQUENCIAL_PEDIDO = ?1)";
            sqlite3_prepare_v3(bruto, update.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &atualiza[n - 1], nullptr);
        }

        // Calls the package's SET_EMPRESA with company 1 on the session. The library is then
        // initialized and tied to the session before the order form and its detail form are made,
        // and the detail form is also stored in the global F_DigitacaoPedidoDetalhe.
        sessao->Execute("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(1); END;");
        InicializaBiblioteca();
        DBSync(nullptr, sessao.get(), nullptr);
        Ex_F_DigitacaoPedido(nullptr, 0);
        form = NewForm<TF_DigitacaoPedidoDetalhe>(F_DigitacaoPedido);
        F_DigitacaoPedidoDetalhe = form;
        // The header row the grid is built for.
        cabecalho = Cria<TQuery>(form, "Q_CabecalhoBench");
        cabecalho->SetDatabaseName("Data_Base");
        cabecalho->SQL().Add("SELECT SEQUENCIAL_PEDIDO, SITUACAO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1");
        cabecalho->Open();
        form->MainTable = cabecalho;
    }
    ~Mundo()
    {
        // The prepared statements go first, then the detail form before the order form, then the
        // library; the base destructor runs after this body and closes the session last.
        for (sqlite3_stmt* s : {insere, colunas, linhas}) {
            sqlite3_finalize(s);
        }
        for (sqlite3_stmt* s : atualiza) {
            sqlite3_finalize(s);
        }
        form->Free();
        if (F_DigitacaoPedido != nullptr) {
            F_DigitacaoPedido->Free();
        }
        LibExit();
    }
};

Mundo& M()
{
    static Mundo mundo;
    return mundo;
}

// Rows read by the latest build of either side; the benchmark counter and main's comparison read
// it.
int gLinhas = 0;

// The grid's build, then every value of every row read as the grid reads them.
double PelaTela()
{
    TF_DigitacaoPedidoDetalhe& f = *M().form;
    const auto comeco = std::chrono::steady_clock::now();
    // The grid's build and the walk both fall inside the timed span; the world's setup does not.
    f.MontaGradeDistribuicaoRede();
    TQuery* q = f.Q_ItemDistribuicaoRede;
    gLinhas = LeTodosOsRegistros(*q);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - comeco).count();
}

// The same statements by hand: the insert, the column lookup, one update per column in use (each
// committed on its own, as SQLite's autocommit does), and the rows' query.
double AMao()
{
    Mundo& m = M();
    const auto comeco = std::chrono::steady_clock::now();
    // Same order as the grid: insert the missing rows, find each used column's store, update that
    // column, then read the rows.
    sqlite3_bind_int(m.insere, 1, 1);
    sqlite3_step(m.insere);
    sqlite3_reset(m.insere);
    sqlite3_bind_int(m.colunas, 1, 1);
    while (sqlite3_step(m.colunas) == SQLITE_ROW) {
        // COLUNA is 1-based, so column 7 uses atualiza[6].
        const int coluna = sqlite3_column_int(m.colunas, 1);
        sqlite3_stmt* u = m.atualiza[coluna - 1];
        sqlite3_bind_int(u, 1, 1);
        sqlite3_bind_int(u, 2, sqlite3_column_int(m.colunas, 0));
        sqlite3_step(u);
        sqlite3_reset(u);
    }
    // Reset once the lookup ends so the next round can step it again; the rows' query is then
    // bound to order 1.
    sqlite3_reset(m.colunas);
    sqlite3_bind_int(m.linhas, 1, 1);
    gLinhas = LeTodasAsLinhas(m.linhas);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - comeco).count();
}

template <double (*Monta)()>
void BM_Distribuicao(benchmark::State& state)
{
    // Builds the world before the loop, so the setup is never timed.
    M();
    for (auto _ : state) {
        // With UseManualTime, the framework records the seconds each side measured itself.
        state.SetIterationTime(Monta());
    }
    state.counters["rows"] = gLinhas;
}
BENCHMARK(BM_Distribuicao<PelaTela>)->Name("BM_DistribuicaoPelaTela")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Distribuicao<AMao>)->Name("BM_DistribuicaoEscritaAMao")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Makes sure the world exists even when a filter ran neither benchmark.
    M();
    // The hand-written side goes first, as the reference, and the grid second. Index 0 of the
    // seconds, lows and highs is the reference and index 1 the grid, as the printout reads them.
    const RoundRows r = MeasureRoundsRows([] { AMao(); }, [] { PelaTela(); }, gLinhas, kRodadas);
    std::printf(
        "Network distribution, an order of %d items over %d stores: the grid's build %.1f ms (%d rows), "
        "hand-written %.1f ms (%d rows), ratio %.2fx (goal: at most 2.00x; middle half of %d rounds %.2f-%.2fx)\n",
        kItens, kLojas, r.ratios.seconds[1] * 1e3, r.measured, r.ratios.seconds[0] * 1e3, r.reference, r.Ratio(),
        kRodadas, r.ratios.low[1], r.ratios.high[1]);
    benchmark::Shutdown();
    return 0;
}
