// The order form's item dataset opened on an order of 1 000 items, against a hand-written SQLite
// statement on the same connection with the same joins, window totals and row places, the item
// total and the price factor as plain SQLite functions: the floor the dataset's statement, its
// translation and the dataset are measured against. Prints the ratio as the median of rounds that
// run both back to back; the goal is at most 1.5.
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
#include "DatasetWalk.h"
#include "support/Rounds.h"
#include "support/SqliteWalk.h"
#include "DemoDatabase.h"
#include "DemoPackages.h"
#include "oracle/Oracle.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "shell/KavroVendas.h"
#include "vcl/EventGuard.h"
#include "vcl/Forms.h"

namespace {

// One order of this many items; the insert loop below gives each item a distinct key from 1 to
// kItens, because 7919 shares no factor with 1000, so i times 7919 modulo 1000 visits every
// remainder once.
constexpr int kItens = 1000;
// Rounds of the two openings back to back that the ratio is the median of.
constexpr int kRodadas = 41;

// The order keeps price table 1 while the items are written without their own, so the floor's
// inner join on coalesce(IT.SEQUENCIAL_TABELA_PRECO, P.SEQUENCIAL_TABELA_PRECO) finds table 1 for
// every item. The boxed product (net weight 20, four to a box) yields PESO_BRUTO 20 / 4 = 5
// through the statement's non-KG branch.
const char* const kMundo = R"SQL(
INSERT INTO KAVRO.CONFIG_KAVRO (CALCULO_FATURAMENTO, CONTROLA_NUMERACAO_PEDIDO, CODIGO_PAIS_EMPRESA, GERAR_ROMANEIO_PEDIDO) VALUES ('NORMAL', 0, 1058, 1);
INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (1, 'FRIGORIFICO ALFA LTDA', 'SC');
INSERT INTO KAVRO_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, FRETE_PADRAO) VALUES (1, 'R', 0);
INSERT INTO KAVRO.EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('KAVRO', 1);
INSERT INTO KAVRO_RH.FUNCIONARIO (USERNAME, VISUALIZAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO, CANCELAR_PEDIDO) VALUES ('KAVRO', 1, 0, 1);
INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO, TIPO_PRECO) VALUES (1, 1, 100, 'Tabela Padrão', 'UN');
INSERT INTO KAVRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', 'Quilograma');
INSERT INTO KAVRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'Caixa');
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO, QUANTIDADE_EMBALAGEM) VALUES (1, '1001', 'Picanha resfriada', 1, 'KG', 'KG', 1);
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO, QUANTIDADE_EMBALAGEM) VALUES (2, '1002', 'Costela em caixa', 20, 'CX', NULL, 4);
INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_TABELA_PRECO, SITUACAO, FECHADO) VALUES (1, '1', 1, 1, 'A', 0);
COMMIT;
)SQL";

// The same rows written out for SQLite: the inner join of the item with its product, order,
// configuration and table, the outer joins, the two functions, the window totals and the place.
const char* const kAMao = R"SQL(
SELECT X.*, row_number() OVER (ORDER BY X.SEQUENCIAL_ITEM_PEDIDO) - 1 NUM_LINHA FROM (
SELECT Y.*,
       SUM(CASE WHEN coalesce(Y.ROTULO, ' ') = 'CANCELADO' THEN 0 ELSE coalesce(Y.VALOR_TOTAL, 0) END) OVER () VALOR_TOTAL_GERAL_PEDIDO,
       SUM(CASE WHEN coalesce(Y.ROTULO, ' ') = 'CANCELADO' THEN 0 ELSE coalesce(Y.QUANTIDADE_ITEM_FATOR, 0) END) OVER () TOTAL_QUANTIDADE_ITEM,
       SUM(CASE WHEN coalesce(Y.ROTULO, ' ') = 'CANCELADO' THEN 0 ELSE coalesce(Y.PRODUTO_ENCOMENDA, 0) END) OVER () TOTAL_PRODUTO_ENCOMENDA
  FROM (
SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PRODUTO, IT.SEQUENCIAL_PEDIDO, round(IT.QUANTIDADE, 3) QUANTIDADE,
       round(IT.QUANTIDADE_ORIGINAL, 3) QUANTIDADE_ORIGINAL, IT.VALOR_UNITARIO, IT.VALOR_UNITARIO_TABELA,
       IT.ACRESCIMO_FINANCEIRO, IT.DESCONTO, IT.DATA_VALIDADE, IT.MODO_EMBARQUE, IT.PRECO_CUSTO, IT.EXPEDIDO EXPEDIDO_ITEM,
       IT.ROTULO, IT.PESO_MINIMO_EXPEDICAO, IT.ID_CONTRATO, IT.ID_TABELA_PCP, IT.COMISSAO,
       IT.SEQUENCIAL_PRODUTO_FATURAMENTO, IT.UNIDADE_MEDIDA_FATURAMENTO, IT.PERMITE_CARREGAR_PRODUCAO_DIA,
       IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE_PESO, IT.QUANTIDADE_PESO_BRUTO, coalesce(IT.QUANTIDADE_CORTE, 0) QUANTIDADE_CORTE,
       CASE WHEN IT.PERMITE_CARREGAR_PRODUCAO_DIA = 1 THEN 'Sim' ELSE 'Não' END SITUACAO_PERMITE_CARREGAR,
       coalesce(IT.DESATIVAR_CONTRATO, 0) DESATIVAR_CONTRATO, IT.QUANTIDADE_FATURAMENTO, IT.VALOR_UNITARIO_FATURAMENTO,
       IT.QUANTIDADE_FATURAMENTO * IT.VALOR_UNITARIO_FATURAMENTO VALOR_TOTAL_FATURAMENTO, IT.ID_ORDEM_VENDA,
       IT.ID_DESTINO_ABATE, DA.DESCRICAO DESCRICAO_DESTINO_ABATE, OV.DESCRICAO DESC_ORDEM_VENDA,
       UF.DESCRICAO DESC_UNIDADE_MEDIDA_FAT, PF.CODIGO_PRODUTO CODIGO_PRODUTO_FATURAMENTO,
       PF.DESCRICAO NOME_PRODUTO_FATURAMENTO,
       CASE IT.TIPO_UNIDADE_MEDIDA WHEN 'U' THEN 'UN' WHEN 'P' THEN 'KG' ELSE IT.TIPO_UNIDADE_MEDIDA END TIPO_UNIDADE_MEDIDA,
       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN 'UNIDADE' ELSE 'QUILOS' END DESC_UNIDADE,
       PR.CODIGO_PRODUTO, PR.DESCRICAO NOME, PR.SEQUENCIAL_LINHA,
       CASE WHEN coalesce(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN PR.PESO_LIQUIDO
            ELSE PR.PESO_LIQUIDO / nullif(PR.QUANTIDADE_EMBALAGEM, 0) END PESO_BRUTO,
       coalesce(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA, PR.TIPO_CLASSIFICACAO,
       valor_total_item(IT.EXPEDIDO, IT.TIPO_UNIDADE_MEDIDA, IT.QUANTIDADE_PESO, IT.VALOR_UNITARIO,
                        IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE, PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO) VALOR_TOTAL,
       (IT.VALOR_UNITARIO_US - coalesce(IT.ACRESCIMO_FINANCEIRO, 0)) * IT.QUANTIDADE VALOR_TOTAL_US,
       (SELECT COUNT(*) FROM KAVRO_VEN__ITEM_PEDIDO_LOTE L WHERE L.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) EXPEDIDO,
       IT.LIMITE_CREDITO_CLIENTE, PR.QUANTIDADE_EMBALAGEM, IT.PESO_MINIMO_NEGOCIADO, IT.VALOR_UNITARIO_MINIMO,
       coalesce(IT.TRAVA_QTDE_ITEM_REFATURADO, 0) TRAVA_QTDE_ITEM_REFATURADO, IT.CODIGO_ITEM_PEDIDO_CLIENTE,
       IT.CODIGO_PRODUTO_CLIENTE, IT.QUANTIDADE_AUXILIAR, UP.DESCRICAO DESC_UNIDADE_PRODUTO,
       CASE WHEN IT.EXPEDIDO = 1 AND IT.QUANTIDADE_PESO > 0 THEN IT.QUANTIDADE_PESO
            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * coalesce(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0)
            ELSE IT.QUANTIDADE END PESO_ITEM,
       CASE WHEN IT.EXPEDIDO = 1 THEN coalesce(nullif(IT.QUANTIDADE_EXPEDIDO, 0), IT.QUANTIDADE)
            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN coalesce(IT.QUANTIDADE, 1)
            WHEN IT.QUANTIDADE / coalesce(nullif(coalesce(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO), 0), nullif(PR.PESO_LIQUIDO, 0), 1) < 1 THEN 1
            ELSE round(IT.QUANTIDADE / coalesce(nullif(coalesce(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO), 0), nullif(PR.PESO_LIQUIDO, 0), 1)) END QUANTIDADE_ITEM,
       fator_item(TP.SEQUENCIAL_TABELA_PRECO, IT.SEQUENCIAL_PRODUTO,
                  CASE WHEN IT.EXPEDIDO = 1 THEN coalesce(nullif(IT.QUANTIDADE_EXPEDIDO, 0), IT.QUANTIDADE)
                       WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE
                       ELSE IT.QUANTIDADE / coalesce(nullif(coalesce(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO), 0), nullif(PR.PESO_LIQUIDO, 0), 1) END) QUANTIDADE_ITEM_FATOR,
       IT.OBSERVACAO, IT.PESO_MEDIO_ESTOQUE, '0,0000' PRECO_MINIMO, coalesce(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO) PESO_MEDIO,
       IT.NUMERO_DRAWNBACK, coalesce(IT.ID_CAMPANHA_FIFO, 0) ID_CAMPANHA_FIFO, CF.DESCRICAO DESCRICAO_CAMPANHA,
       TP.SEQUENCIAL_TABELA_PRECO, TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA, coalesce(IT.PRODUTO_ENCOMENDA, 0) PRODUTO_ENCOMENDA
  FROM KAVRO_VEN__ITEM_PEDIDO IT
  JOIN KAVRO_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
  JOIN KAVRO_VEN__PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO
  CROSS JOIN KAVRO__CONFIG_KAVRO CONFIG
  JOIN KAVRO_VEN__TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = coalesce(IT.SEQUENCIAL_TABELA_PRECO, P.SEQUENCIAL_TABELA_PRECO)
  LEFT JOIN KAVRO_VEN__PRODUTO PF ON PF.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO_FATURAMENTO
  LEFT JOIN KAVRO_VEN__CAMPANHA_FIFO CF ON CF.ID_CAMPANHA_FIFO = IT.ID_CAMPANHA_FIFO
  LEFT JOIN KAVRO_MAT__UNIDADE_MEDIDA UF ON UF.CODIGO_UNIDADE_MEDIDA = IT.UNIDADE_MEDIDA_FATURAMENTO
  LEFT JOIN KAVRO_MAT__UNIDADE_MEDIDA UP ON UP.CODIGO_UNIDADE_MEDIDA = PR.CODIGO_UNIDADE_MEDIDA
  LEFT JOIN KAVRO_PEC__DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = IT.ID_DESTINO_ABATE
  LEFT JOIN KAVRO_VEN__ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = IT.ID_ORDEM_VENDA
 WHERE IT.SEQUENCIAL_PEDIDO = ?1 AND IT.SEQUENCIAL_ITEM_PEDIDO > 0) Y
 ORDER BY Y.SEQUENCIAL_ITEM_PEDIDO) X
)SQL";

// A NULL argument counts as 0, so a missing weighed or expedited quantity falls to the next choice
// instead of making the whole product NULL.
double Numero(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL ? 0.0 : sqlite3_value_double(v);
}

// A NULL argument becomes an empty string, so comparing it with "U" or "KG" just fails.
std::string Texto(sqlite3_value* v)
{
    const unsigned char* t = sqlite3_value_text(v);
    return t == nullptr ? std::string() : reinterpret_cast<const char*>(t);
}

// The demo's item total: the weighed or expedited quantity of an expedited item, else the
// quantity (by net weight for a unit item sold by "KG"), times the price, to the cent.
void ValorTotalItem(sqlite3_context* ctx, int, sqlite3_value** a)
{
    // Arguments in the statement's order: 0 expedited, 1 unit type, 2 weighed quantity, 3 unit
    // price, 4 expedited quantity, 5 quantity, 6 product unit, 7 product net weight.
    double quantidade = 0;
    // Every item written below has EXPEDIDO 0, so in this benchmark every row takes the else
    // branch.
    if (Numero(a[0]) == 1) {
        quantidade = Numero(a[2]) > 0 ? Numero(a[2]) : Numero(a[4]);
    } else {
        quantidade = Numero(a[5]);
        // Unit items here are always product 2, whose unit is CX, so this scaling never applies to
        // the rows written below.
        if (Texto(a[1]) == "U" && Texto(a[6]) == "KG") {
            quantidade *= Numero(a[7]);
        }
    }
    // Key 3: product 2, type U, quantity 4.5, price 13.25; 4.5 * 13.25 * 100 = 5962.5 rounds away
    // from zero to 5963, giving 59.63.
    sqlite3_result_double(ctx, std::round(quantidade * Numero(a[3]) * 100.0) / 100.0);
}

// Returns its third argument, the quantity the statement computes, as a number, and ignores the
// table and product; a NULL quantity gives 0.
void FatorItem(sqlite3_context* ctx, int, sqlite3_value** a)
{
    sqlite3_result_double(ctx, Numero(a[2]));
}

// Holds the database, the floor statement and the detail form shared by both openings; a single
// instance is built on the first call to M().
struct Mundo : BenchDatabase {
    sqlite3_stmt* aMao = nullptr;
    TF_DigitacaoPedidoDetalhe* form = nullptr;

    Mundo() : BenchDatabase("kavro-bench-itens", kMundo)
    {
        // Both functions must be registered before kAMao is prepared below, because SQLite
        // resolves function names while preparing and reports an unknown one as an error.
        sqlite3_create_function(bruto, "valor_total_item", 8, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                ValorTotalItem, nullptr, nullptr);
        sqlite3_create_function(bruto, "fator_item", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, FatorItem, nullptr,
                                nullptr);
        // Stored out of key order, every tenth cancelled, half of them unit items of the boxed product.
        Exec("BEGIN");
        sqlite3_stmt* item = nullptr;
        // ?3 is bound once and fills both QUANTIDADE and QUANTIDADE_ORIGINAL. Every item belongs
        // to order 1 and is neither expedited nor left without a shipping mode.
        sqlite3_prepare_v2(bruto,
                           "INSERT INTO KAVRO_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                           "SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_ORIGINAL, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, "
                           "EXPEDIDO, ROTULO, MODO_EMBARQUE) VALUES (?1, 1, ?2, ?3, ?3, ?4, ?5, 0, ?6, 'L')",
                           -1, &item, nullptr);
        for (int i = 0; i < kItens; ++i) {
            const int chave = (i * 7919) % kItens + 1;
            sqlite3_bind_int(item, 1, chave);
            // Even keys get product 1 weighed by "P", odd keys product 2 counted by "U", as the
            // type bound to ?5 follows the same parity.
            sqlite3_bind_int(item, 2, 1 + chave % 2);
            // Quantities run from 1.5 to 9.5 and prices from 10.25 to 22.25 as the key's
            // remainders vary.
            sqlite3_bind_double(item, 3, 1.5 + chave % 9);
            sqlite3_bind_double(item, 4, 10.25 + chave % 13);
            sqlite3_bind_text(item, 5, chave % 2 == 0 ? "P" : "U", -1, SQLITE_STATIC);
            // Keys 10, 20 up to 1000 make 100 cancelled rows; they are still listed but add 0 to
            // the three window totals.
            if (chave % 10 == 0) {
                sqlite3_bind_text(item, 6, "CANCELADO", -1, SQLITE_STATIC);
            } else {
                sqlite3_bind_null(item, 6);
            }
            sqlite3_step(item);
            sqlite3_reset(item);
        }
        sqlite3_finalize(item);
        Exec("COMMIT");
        // Prepared once and kept for every round; SQLITE_PREPARE_PERSISTENT tells SQLite the
        // statement will be reused many times.
        sqlite3_prepare_v3(bruto, kAMao, -1, SQLITE_PREPARE_PERSISTENT, &aMao, nullptr);
        sessao->Execute("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(1); END;");
        InicializaBiblioteca();
        DBSync(nullptr, sessao.get(), nullptr);
        Ex_F_DigitacaoPedido(nullptr, 0);
        // Ex_F_DigitacaoPedido on the line before must have created the list form, which is passed
        // here as the detail form's parent.
        form = NewForm<TF_DigitacaoPedidoDetalhe>(F_DigitacaoPedido);
        // The global is set so that code reaching the detail form through it finds this instance.
        F_DigitacaoPedidoDetalhe = form;
    }
    // Frees the detail form before the list form it was created with, and calls LibExit only after
    // both forms are gone.
    ~Mundo()
    {
        sqlite3_finalize(aMao);
        form->Free();
        if (F_DigitacaoPedido != nullptr) {
            F_DigitacaoPedido->Free();
        }
        LibExit();
    }
};

Mundo& M()
{
    // A function-local static is built on the first call and destroyed at program exit, so
    // whichever of the benchmarks or main calls first pays for the setup.
    static Mundo mundo;
    return mundo;
}

// Row count of the most recent opening by either path; the two timed functions overwrite it, the
// benchmark counter reads it and main passes it to the rounds.
int gLinhas = 0;

// Opened as the order form opens it; every row is walked, as the grid and its footer read them.
double PeloDataset()
{
    TQuery* q = M().form->Q_Item_Pedido;
    // The walk measures the rows, not the buttons' rule that each move of the focus runs nor the
    // minimum prices looked up after the opening.
    const THandlerDetach rolagem(q->AfterScroll);
    const THandlerDetach abertura(q->AfterOpen);
    // The timed span covers closing, rebinding, reopening and walking every record, so the
    // statement's preparation on each Open is measured too.
    const auto comeco = std::chrono::steady_clock::now();
    q->Close();
    // The form's parameter is set as a float; order 1 is the only order written.
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(1);
    q->Open();
    gLinhas = LeTodosOsRegistros(*q);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - comeco).count();
}

// Every value of every row is read, as the dataset's records take them.
double AMao()
{
    Mundo& m = M();
    const auto comeco = std::chrono::steady_clock::now();
    // Only ?1 is bound, so the other rows' values come from the data alone; this reads the same
    // order 1 as the dataset.
    sqlite3_bind_int(m.aMao, 1, 1);
    const int linhas = LeTodasAsLinhas(m.aMao);
    gLinhas = linhas;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - comeco).count();
}

// Templated on the opening so both registered benchmarks share this body and report the time the
// opening measured itself.
template <double (*Abre)()>
void BM_Itens(benchmark::State& state)
{
    // Builds the database and form before the first iteration, so no iteration includes that
    // setup.
    M();
    for (auto _ : state) {
        state.SetIterationTime(Abre());
    }
    // Reports the row count of the last iteration, which should be 1000 for either opening.
    state.counters["rows"] = gLinhas;
}
// UseManualTime makes the reported time the span PeloDataset measured, leaving the handler detach
// and restore outside it.
BENCHMARK(BM_Itens<PeloDataset>)->Name("BM_ItensPeloDataset")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Itens<AMao>)->Name("BM_ItensEscritosAMao")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Ensures the database exists even when a benchmark filter ran neither benchmark.
    M();
    // The floor comes first and the dataset second, which is why slot 0 of the seconds is printed
    // as hand-written and slot 1 as the dataset's.
    const RoundRows r = MeasureRoundsRows([] { AMao(); }, [] { PeloDataset(); }, gLinhas, kRodadas);
    // Seconds are multiplied by 1e3 for milliseconds; the ratio printed is the dataset's time over
    // the floor's as the rounds compute it.
    std::printf(
        "Order items, an order of %d items: the item dataset %.1f ms (%d rows), hand-written %.1f ms (%d rows), "
        "ratio %.2fx (goal: at most 1.50x; middle half of %d rounds %.2f-%.2fx)\n",
        kItens, r.ratios.seconds[1] * 1e3, r.measured, r.ratios.seconds[0] * 1e3, r.reference, r.Ratio(), kRodadas,
        r.ratios.low[1], r.ratios.high[1]);
    benchmark::Shutdown();
    return 0;
}
