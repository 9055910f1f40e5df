// The order list's search over 100 000 orders (300 000 items) of 100 months, listing the 1 000 of
// one month, against the same search written by hand for SQLite on the same connection: the same
// rows and columns from the same joins, aggregates and registered functions. It is the floor the
// list's statement, its translation and the dataset are measured against. Prints the ratio as the
// median of rounds that run both back to back; the goal is at most 1.5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

#include "ConnectionImpl.h"
#include "BenchDatabase.h"
#include "support/Rounds.h"
#include "support/SqliteWalk.h"
#include "DemoDatabase.h"
#include "DemoPackages.h"
#include "PesquisaPedidosAMao.h"
#include "oracle/Oracle.h"
#include "orders/U_DigitacaoPedido.h"
#include "rtl/DateTime.h"
#include "shell/KavroVendas.h"
#include "vcl/Forms.h"

namespace {

// Each of the 100 000 orders gets kItensPorPedido items, so 300 000 item rows. Orders are dealt
// over kMeses months by (p - 1) % kMeses, so each month holds kPedidos / kMeses = 1 000 of them.
constexpr int kPedidos = 100000;
constexpr int kItensPorPedido = 3;
constexpr int kMeses = 100;
// Rounds of the two searches back to back that the ratio is the median of.
constexpr int kRodadas = 21;

// Fixed rows that the raw inserts below rely on: company 1, user KAVRO, representative 20, team 1
// and one row with key 1 for each lookup, which the order insert hardcodes. The script ends with
// its own COMMIT.
const char* const kMundo = R"SQL(
INSERT INTO KAVRO.CONFIG_KAVRO (CALCULO_FATURAMENTO, CONTROLA_NUMERACAO_PEDIDO, CODIGO_PAIS_EMPRESA, GERAR_ROMANEIO_PEDIDO) VALUES ('NORMAL', 0, 1058, 1);
INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (1, 'FRIGORIFICO ALFA LTDA', 'SC');
INSERT INTO KAVRO_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, FRETE_PADRAO) VALUES (1, 'R', 0);
INSERT INTO KAVRO.EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('KAVRO', 1);
INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (20, 20, 'Agente Vinte', 'Agente Vinte');
INSERT INTO KAVRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (20, 20);
INSERT INTO KAVRO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'Litoral');
INSERT INTO KAVRO_RH.FUNCIONARIO (USERNAME, VISUALIZAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO, CANCELAR_PEDIDO, PERMITE_LIBERAR_PRECO_VENDA) VALUES ('KAVRO', 1, 0, 1, 0);
INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, TIPO_QTDE_NEGOCIADA, VARIACAO_UNIDADE_VENDIDA) VALUES (1, 1, 100, 'Tabela Padrão', 'UN', 'Q', 0);
INSERT INTO KAVRO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, DESCRICAO) VALUES (1, '30', '30 dias');
INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, ATIVA) VALUES (1, 'Venda', 1);
INSERT INTO KAVRO_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (1, 'SUL', 'Equipe Sul');
INSERT INTO KAVRO_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME, VISUALIZA_PEDIDO_EQUIPE) VALUES (1, 'KAVRO', 1);
INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (1, 'Boleto', 'BO');
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO) VALUES (1, '1001', 'Picanha resfriada', 1, 'KG', 'KG');
COMMIT;
)SQL";

const TDateTime kPrimeiroMes = EncodeDate(2017, 1, 1);

// Built once, through M(). It holds the hand-written statement and the month bounds that both
// searches use, so the two read the same rows from one connection.
struct Mundo : BenchDatabase {
    // Prepared once in the constructor, rebound on each run in AMao, read once more in main, and
    // finalized in the destructor.
    sqlite3_stmt* aMao = nullptr;
    // inicio and fim are the first and last day of the listed month. Both bounds are inclusive.
    TDateTime inicio = 0;
    TDateTime fim = 0;

    Mundo() : BenchDatabase("kavro-bench-orders", kMundo)
    {
        // The clients, then the orders spread evenly over the months and their items, written raw.
        Exec("BEGIN");
        // Clients 1..100. Orders pick one with 1 + p % 100, which also stays in 1..100, so every
        // order has its client. CGC is 10000000 + c, so it is unique per client.
        for (int c = 1; c <= 100; ++c) {
            Exec(
                "INSERT INTO KAVRO_FIN__CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CGC, RAZAO_SOCIAL, NOME_FANTAZIA, "
                "UF, TIPO_PESSOA) VALUES (" +
                std::to_string(c) + ", 20, '" + std::to_string(10000000 + c) + "', 'Cliente " + std::to_string(c) +
                " Ltda', 'Cliente " + std::to_string(c) + "', 'SC', 'J')");
        }
        // Prepared once and rebound per order. The literal values (company 1, representative 20,
        // the lookups with key 1, user KAVRO) match the rows in kMundo.
        sqlite3_stmt* pedido = nullptr;
        sqlite3_prepare_v2(
            bruto,
            "INSERT INTO KAVRO_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
            "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA, SEQUENCIAL_CATEGORIA_PEDIDO, "
            "SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SITUACAO, "
            "FECHADO, SITUACAO_SINTEGRA, USUARIO_DIGITACAO, DATA_EMISSAO, ID_EQUIPE_VENDA) "
            "VALUES (?1, ?2, 1, ?3, 20, 1, 1, 1, 1, 1, ?4, 1, 'H', 'KAVRO', ?5, ?6)",
            -1, &pedido, nullptr);
        sqlite3_stmt* item = nullptr;
        sqlite3_prepare_v2(bruto,
                           "INSERT INTO KAVRO_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                           "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO) "
                           "VALUES (?1, ?2, 1, ?3, ?4, 'P', 0)",
                           -1, &item, nullptr);
        // Indexed by p % 4, so each status goes to a quarter of the orders.
        const char* const situacoes[] = {"A", "E", "F", "C"};
        for (int p = 1; p <= kPedidos; ++p) {
            // Consecutive orders cycle through the months. For example, p = 1 falls in month 0, p
            // = 100 in month 99 and p = 101 in month 0 again.
            const int mes = (p - 1) % kMeses;
            // The day offset (p / kMeses) % 28 stays within 0..27, so it never leaves the month.
            // For example, p = 250 gives month 49, day offset 2.
            const TDateTime dia = IncMonth(kPrimeiroMes, mes) + (p / kMeses) % 28;
            sqlite3_bind_int(pedido, 1, p);
            const std::string numero = std::to_string(p);
            // SQLITE_TRANSIENT makes SQLite copy the text, because numero dies at the end of the
            // iteration.
            sqlite3_bind_text(pedido, 2, numero.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(pedido, 3, 1 + p % 100);
            // SQLITE_STATIC is enough here because the literals outlive the statement.
            sqlite3_bind_text(pedido, 4, situacoes[p % 4], -1, SQLITE_STATIC);
            sqlite3_bind_double(pedido, 5, dia);
            // One order in seven is of the user's sales team.
            if (p % 7 == 0) {
                sqlite3_bind_int(pedido, 6, 1);
            } else {
                sqlite3_bind_null(pedido, 6);
            }
            sqlite3_step(pedido);
            // The reset lets the same statement be stepped again with new bindings.
            sqlite3_reset(pedido);
            for (int i = 0; i < kItensPorPedido; ++i) {
                // Item keys run on without gaps: order 1 gets 1, 2, 3 and order 2 gets 4, 5, 6.
                sqlite3_bind_int(item, 1, (p - 1) * kItensPorPedido + i + 1);
                sqlite3_bind_int(item, 2, p);
                // Each order gets the same item values: 1 × 10.5, 2 × 11.5 and 3 × 12.5, which sum
                // to 71.0.
                sqlite3_bind_double(item, 3, 1 + i);
                sqlite3_bind_double(item, 4, 10.5 + i);
                sqlite3_step(item);
                sqlite3_reset(item);
            }
        }
        sqlite3_finalize(pedido);
        sqlite3_finalize(item);
        Exec("COMMIT");
        // The persistent flag suits a statement that is reused for every round. If preparing
        // fails, SQLite's message is printed and the run aborts, since no floor can be measured
        // without it.
        if (sqlite3_prepare_v3(bruto, kPesquisaPedidosAMao, -1, SQLITE_PREPARE_PERSISTENT, &aMao, nullptr) !=
            SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(bruto));
            std::abort();
        }
        // Company 1 is set on the session before the library starts, and every seeded order
        // carries company 1.
        sessao->Execute("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(1); END;");
        // The order matters: first the library, then the sync with the session, then the form. The
        // searches reach that form through F_DigitacaoPedido.
        InicializaBiblioteca();
        DBSync(nullptr, sessao.get(), nullptr);
        Ex_F_DigitacaoPedido(nullptr, 0);
        // One month in the middle: about 1 000 orders.
        inicio = IncMonth(kPrimeiroMes, kMeses / 2);
        // Dates are stored as whole days (EncodeDate plus an integer offset). One day before the
        // next month is therefore the last day, and it is included.
        fim = IncMonth(inicio, 1) - 1;
        F_DigitacaoPedido->ComboPeriodo->SetItemIndex(6);
        F_DigitacaoPedido->Data->SetDate(inicio);
        F_DigitacaoPedido->DataFinal->SetDate(fim);
    }
    // This runs at static destruction, because the object is the function-local static in M().
    ~Mundo()
    {
        sqlite3_finalize(aMao);
        if (F_DigitacaoPedido != nullptr) {
            F_DigitacaoPedido->Free();
        }
        LibExit();
    }
};

// The function-local static builds the dataset on the first call. Benchmarks and main call this
// before starting their clocks, so construction is never timed.
Mundo& M()
{
    static Mundo mundo;
    return mundo;
}

// Rows read by the last search. PelaLista and AMao both write it. BM_Pesquisa reads it as a
// counter, and MeasureRoundsRows reads it by reference after each run.
int gLinhas = 0;

double PelaLista()
{
    const auto comeco = std::chrono::steady_clock::now();
    // Runs the list's search handler on the form. RecordCount is read inside the timed interval,
    // like the hand-written side's full read.
    F_DigitacaoPedido->B_LocalizaClick(nullptr);
    gLinhas = F_DigitacaoPedido->MainTable->RecordCount();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - comeco).count();
}

// Every value of every row is read, as the dataset's records take them.
double AMao()
{
    // M() is called before comeco, so the clock never includes construction.
    Mundo& m = M();
    const auto comeco = std::chrono::steady_clock::now();
    // Binds the same filter as the list: company 1, the month bounds and user KAVRO.
    sqlite3_bind_int(m.aMao, 1, 1);
    sqlite3_bind_double(m.aMao, 2, m.inicio);
    sqlite3_bind_double(m.aMao, 3, m.fim);
    sqlite3_bind_int(m.aMao, 4, 0);
    sqlite3_bind_text(m.aMao, 5, "KAVRO", -1, SQLITE_STATIC);
    const int linhas = LeTodasAsLinhas(m.aMao);
    gLinhas = linhas;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - comeco).count();
}

// The item detail's preparation alone, which every opening of the list runs.
double SoItens()
{
    const auto comeco = std::chrono::steady_clock::now();
    F_DigitacaoPedido->CarregaItensPedidosListados();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - comeco).count();
}

// The timed function is a template parameter. With UseManualTime only the interval the function
// returns counts, not the calls around it.
template <double (*Pesquisa)()>
void BM_Pesquisa(benchmark::State& state)
{
    M();
    for (auto _ : state) {
        state.SetIterationTime(Pesquisa());
    }
    state.counters["rows"] = gLinhas;
}
BENCHMARK(BM_Pesquisa<PelaLista>)->Name("BM_PesquisaPelaLista")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pesquisa<AMao>)->Name("BM_PesquisaEscritaAMao")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pesquisa<SoItens>)->Name("BM_ItensDosPedidosListados")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    M();
    // AMao is the reference (runs[0]) and PelaLista is the measured side, so the ratio is list
    // time over hand-written time. With 21 rounds the median is the 11th sorted ratio.
    const RoundRows r = MeasureRoundsRows([] { AMao(); }, [] { PelaLista(); }, gLinhas, kRodadas);
    // A floor that reads other rows or columns, or adds up other values, than the list measures nothing.
    const int colunasLista = F_DigitacaoPedido->MainTable->FieldCount();
    const int colunasAMao = sqlite3_column_count(M().aMao);
    // VALOR_TOTAL_GERAL is read from the list's current record and compared with column 1 of the
    // hand-written statement's first row.
    const double totalLista = F_DigitacaoPedido->MainTable->FieldByName("VALOR_TOTAL_GERAL")->AsFloat();
    double totalAMao = 0;
    // One step reads that first row. The reset afterwards leaves the statement ready for reuse.
    if (sqlite3_step(M().aMao) == SQLITE_ROW) {
        totalAMao = sqlite3_column_double(M().aMao, 1);
    }
    sqlite3_reset(M().aMao);
    // Any difference in row count, column count or total beyond half a cent, or an empty result,
    // prints both sides and exits with 1.
    if (r.reference != r.measured || r.measured == 0 || colunasLista != colunasAMao ||
        std::abs(totalLista - totalAMao) > 0.005) {
        std::fprintf(stderr,
                     "The list read %d rows of %d columns totalling %.2f, the hand-written statement %d rows of %d "
                     "totalling %.2f\n",
                     r.measured, colunasLista, totalLista, r.reference, colunasAMao, totalAMao);
        return 1;
    }
    // seconds[1] is the list's median time and seconds[0] the hand-written one. low[1] and high[1]
    // are the first and third quartiles of the ratio.
    std::printf(
        "Order search, %d of %d orders: the list %.1f ms (%d rows), hand-written %.1f ms (%d rows), ratio %.2fx "
        "(goal: at most 1.50x; middle half of %d rounds %.2f-%.2fx)\n",
        r.measured, kPedidos, r.ratios.seconds[1] * 1e3, r.measured, r.ratios.seconds[0] * 1e3, r.reference, r.Ratio(),
        kRodadas, r.ratios.low[1], r.ratios.high[1]);
    benchmark::Shutdown();
    return 0;
}
