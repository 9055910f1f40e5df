// The order list's "Expandir Ítens" over 5 000 and over 10 000 listed orders of three items each:
// every order's detail read as the grid's detail level reads it, against a hand-written SQLite
// statement of the same item columns, joins, look-ups, stored item total and key-2 restriction that
// reads each order's items by its key. Prints, for each size, the list's time over that floor
// (goal: at most 1.5) and the larger list's time over the smaller's (goal: at most 2.5, as a linear
// cost gives 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "BenchDatabase.h"
#include "grid/BandedTableView.h"
#include "grid/TableView.h"
#include "orders/U_DigitacaoPedido.h"
#include "rtl/DateTime.h"
#include "shell/KavroVendas.h"
#include "support/Rounds.h"
#include "support/SqliteWalk.h"
#include "vcl/Forms.h"

namespace {

constexpr int kPedidos = 10000;
constexpr int kItensPorPedido = 3;
// Rounds of the floor and the list back to back that each ratio is the median of.
constexpr int kRodadas = 11;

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
INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (1, 'Boleto', 'BO');
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO) VALUES (1, '1001', 'Picanha resfriada', 1, 'KG', 'KG');
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO) VALUES (2, '1002', 'Costela em caixa', 20, 'CX', NULL);
INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CGC, RAZAO_SOCIAL, NOME_FANTAZIA, UF, TIPO_PESSOA) VALUES (1, 20, '10000001', 'Cliente Um Ltda', 'Cliente Um', 'SC', 'J');
COMMIT;
)SQL";

// The list's item statement written for SQLite: the same columns from the item, its order, product
// and the configuration, the same three look-ups, the item total through the same registered stored
// code, and the order looked up among the listed ones (key 2); ?1 the order, ?2 its price index, ?3
// its company.
const char* const kItensAMao = R"SQL(
SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PEDIDO, IT.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.DESCRICAO NOME,
       PR.FAIXA_LIMITE, CASE IT.TIPO_UNIDADE_MEDIDA WHEN 'U' THEN 'Und' ELSE 'Peso' END TIPO_UNIDADE,
       IT.TIPO_UNIDADE_MEDIDA, IT.EXPEDIDO, IT.QUANTIDADE, IT.QUANTIDADE_ORIGINAL,
       ifnull(IT.QUANTIDADE_CORTE, 0) QUANTIDADE_CORTE,
       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE END QUANTIDADE_UNIDADE,
       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * ifnull(IT.PESO_MEDIO_ESTOQUE, ifnull(PR.PESO_LIQUIDO, 0))
            ELSE IT.QUANTIDADE END QUANTIDADE_EQUIVALENTE_PESO,
       IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE_PESO,
       CASE WHEN P.SITUACAO IN ('F', 'A') AND IT.EXPEDIDO = 1 THEN IT.QUANTIDADE_PESO
            ELSE IT.QUANTIDADE * ifnull(IT.PESO_MEDIO_ESTOQUE, ifnull(PR.PESO_LIQUIDO, 0)) END PESO,
       CASE WHEN IT.EXPEDIDO = 1 AND ifnull(IT.QUANTIDADE_PESO, 0) > 0 THEN IT.QUANTIDADE_PESO
            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * ifnull(IT.PESO_MEDIO_ESTOQUE, ifnull(PR.PESO_LIQUIDO, 0))
            ELSE IT.QUANTIDADE END PESO_LIQUIDO,
       IT.VALOR_UNITARIO,
       ora_call('KAVRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL', IT.EXPEDIDO, IT.TIPO_UNIDADE_MEDIDA,
                IT.QUANTIDADE_PESO, IT.VALOR_UNITARIO, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE, IT.PESO_MEDIO_ESTOQUE,
                PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, CONFIG.CODIGO_PAIS_EMPRESA, ?2,
                CONFIG.MOEDA_ESTRANGEIRA1, 2) VALOR_TOTAL,
       (SELECT COUNT(*) FROM KAVRO_VEN__LIBERACAO_PRECO LP WHERE LP.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) LIBERADO,
       (SELECT COUNT(*) FROM KAVRO_VEN__ITEM_PEDIDO_LOTE IL WHERE IL.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) TEM_ITEM_LOTE,
       PR.COMPOSICAO,
       ifnull((SELECT PE.CAPOTE FROM KAVRO_VEN__PRODUTO_EMPRESA PE
                WHERE PE.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO AND PE.CODIGO_EMPRESA = ?3), 0) CAPOTE,
       PR.PESO_MINIMO_EXPEDICAO, PR.CODIGO_MATERIAL, PR.PESO_BRUTO
  FROM KAVRO_VEN__ITEM_PEDIDO IT
  JOIN KAVRO_VEN__PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO
  JOIN KAVRO_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
  JOIN KAVRO__CONFIG_KAVRO CONFIG
 WHERE IT.SEQUENCIAL_PEDIDO = ?1
   AND EXISTS (SELECT 1 FROM temp.KAVRO__CLAUSULA_IN CI WHERE CI.CHAVE = 2 AND CI.NUMERO = ?1)
 ORDER BY IT.SEQUENCIAL_ITEM_PEDIDO
)SQL";

const TDateTime kMes = EncodeDate(2024, 6, 1);

struct Mundo : BenchDatabase {
    sqlite3_stmt* aMao = nullptr;
    // The orders the last search listed, as the floor reads them.
    std::vector<int> listados;

    Mundo() : BenchDatabase("kavro-bench-expandir", kMundo)
    {
        // The orders spread over the first 20 days of the month, three items each, written raw.
        Exec("BEGIN");
        sqlite3_stmt* pedido = nullptr;
        sqlite3_prepare_v2(
            bruto,
            "INSERT INTO KAVRO_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
            "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA, SEQUENCIAL_CATEGORIA_PEDIDO, "
            "SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SITUACAO, "
            "FECHADO, SITUACAO_SINTEGRA, USUARIO_DIGITACAO, DATA_EMISSAO) "
            "VALUES (?1, ?2, 1, 1, 20, 1, 1, 1, 1, 1, 'A', 1, 'H', 'KAVRO', ?3)",
            -1, &pedido, nullptr);
        sqlite3_stmt* item = nullptr;
        sqlite3_prepare_v2(bruto,
                           "INSERT INTO KAVRO_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                           "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0)",
                           -1, &item, nullptr);
        for (int p = 1; p <= kPedidos; ++p) {
            sqlite3_bind_int(pedido, 1, p);
            const std::string numero = std::to_string(p);
            sqlite3_bind_text(pedido, 2, numero.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(pedido, 3, kMes + (p - 1) % 20);
            sqlite3_step(pedido);
            sqlite3_reset(pedido);
            for (int i = 0; i < kItensPorPedido; ++i) {
                sqlite3_bind_int(item, 1, (p - 1) * kItensPorPedido + i + 1);
                sqlite3_bind_int(item, 2, p);
                sqlite3_bind_int(item, 3, 1 + i % 2);
                sqlite3_bind_double(item, 4, 1 + i);
                sqlite3_bind_double(item, 5, 10.5 + i);
                sqlite3_bind_text(item, 6, i % 2 == 0 ? "P" : "U", -1, SQLITE_STATIC);
                sqlite3_step(item);
                sqlite3_reset(item);
            }
        }
        sqlite3_finalize(pedido);
        sqlite3_finalize(item);
        Exec("COMMIT");
        sessao->Execute("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(1); END;");
        // The session has its copy of the key table by now.
        if (sqlite3_prepare_v3(bruto, kItensAMao, -1, SQLITE_PREPARE_PERSISTENT, &aMao, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(bruto));
            std::abort();
        }
        InicializaBiblioteca();
        DBSync(nullptr, sessao.get(), nullptr);
        Ex_F_DigitacaoPedido(nullptr, 0);
        F_DigitacaoPedido->ComboPeriodo->SetItemIndex(6);
    }
    ~Mundo()
    {
        sqlite3_finalize(aMao);
        if (F_DigitacaoPedido != nullptr) {
            F_DigitacaoPedido->Free();
        }
        LibExit();
    }

    // The list searches the orders of the month's first `dias` days (500 a day).
    void Pesquisa(int dias)
    {
        F_DigitacaoPedido->Data->SetDate(kMes);
        F_DigitacaoPedido->DataFinal->SetDate(kMes + dias - 1);
        F_DigitacaoPedido->B_LocalizaClick(nullptr);
        listados.clear();
        TDataSet* lista = F_DigitacaoPedido->MainTable;
        lista->DisableControls();
        for (lista->First(); !lista->Eof(); lista->Next()) {
            listados.push_back(lista->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger());
        }
        lista->First();
        lista->EnableControls();
    }
};

Mundo& M()
{
    static Mundo mundo;
    return mundo;
}

int gItens = 0;

// The user's "Expandir Ítens" on the list as it stands; the rows are collapsed again afterwards,
// outside the time, so that every run reads every detail.
double PelaLista()
{
    TF_DigitacaoPedido& lista = *F_DigitacaoPedido;
    const auto comeco = std::chrono::steady_clock::now();
    lista.b_ExpandirClick(nullptr);
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - comeco).count();
    gItens = 0;
    TcxGridViewData& linhas = lista.view_Pedido->ViewData();
    for (int r = 0; r < linhas.RowCount(); ++r) {
        const TcxGridDetailRows* itens = linhas.Rows(r)->DetailRows();
        gItens += itens == nullptr ? 0 : static_cast<int>(itens->Rows.size());
    }
    lista.b_RetrairClick(nullptr);
    return segundos;
}

// Each listed order's items read by its key, every value of every row.
double AMao()
{
    Mundo& m = M();
    const auto comeco = std::chrono::steady_clock::now();
    int itens = 0;
    for (int pedido : m.listados) {
        sqlite3_bind_int(m.aMao, 1, pedido);
        sqlite3_bind_int(m.aMao, 2, 0);
        sqlite3_bind_int(m.aMao, 3, 1);
        itens += LeTodasAsLinhas(m.aMao);
    }
    gItens = itens;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - comeco).count();
}

template <double (*Expande)(), int kDias>
void BM_Expandir(benchmark::State& state)
{
    M().Pesquisa(kDias);
    for (auto _ : state) {
        state.SetIterationTime(Expande());
    }
    state.counters["orders"] = static_cast<double>(M().listados.size());
    state.counters["items"] = gItens;
}
BENCHMARK(BM_Expandir<PelaLista, 20>)
    ->Name("BM_ExpandirPelaLista/10000")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expandir<PelaLista, 10>)
    ->Name("BM_ExpandirPelaLista/5000")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expandir<AMao, 10>)->Name("BM_ExpandirAMao/5000")->UseManualTime()->Unit(benchmark::kMillisecond);

struct Medida {
    RoundRows rodadas;
    int pedidos = 0;
};

Medida Mede(int dias)
{
    M().Pesquisa(dias);
    Medida m;
    m.pedidos = static_cast<int>(M().listados.size());
    m.rodadas = MeasureRoundsRows([] { AMao(); }, [] { PelaLista(); }, gItens, kRodadas);
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const Medida menor = Mede(10);
    const Medida maior = Mede(20);
    for (const Medida* m : {&menor, &maior}) {
        // A floor that reads other items than the list shows measures nothing.
        if (m->rodadas.reference != m->rodadas.measured || m->rodadas.measured != m->pedidos * kItensPorPedido) {
            std::fprintf(stderr, "The list showed %d items of %d orders, the hand-written statement read %d\n",
                         m->rodadas.measured, m->pedidos, m->rodadas.reference);
            return 1;
        }
        std::printf(
            "Order list, every order of %d expanded: the list %.1f ms (%d items), hand-written %.1f ms, ratio %.2fx "
            "(goal: at most 1.50x; middle half of %d rounds %.2f-%.2fx)\n",
            m->pedidos, m->rodadas.ratios.seconds[1] * 1e3, m->rodadas.measured, m->rodadas.ratios.seconds[0] * 1e3,
            m->rodadas.Ratio(), kRodadas, m->rodadas.ratios.low[1], m->rodadas.ratios.high[1]);
    }
    std::printf("Order list, %d against %d orders expanded: %.2fx the time (goal: at most 2.50x)\n", maior.pedidos,
                menor.pedidos, maior.rodadas.ratios.seconds[1] / menor.rodadas.ratios.seconds[1]);
    benchmark::Shutdown();
    return 0;
}
