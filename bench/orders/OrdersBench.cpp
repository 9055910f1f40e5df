// The order list's search over 100 000 orders (300 000 items) of 100 months, listing the 1 000 of
// one month, against a hand-written SQLite query on the same connection that returns the same rows
// with the same aggregates through the same registered functions (item totals and mix factors, the
// window totals, the situation): the floor the list's statement, its translation and the dataset are measured
// against. Prints the ratio as the median of rounds that run both back to back; the goal is at
// most 1.5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
#include "oracle/Oracle.h"
#include "orders/U_DigitacaoPedido.h"
#include "rtl/DateTime.h"
#include "shell/KavroVendas.h"
#include "vcl/Forms.h"

namespace {

constexpr int kPedidos = 100000;
constexpr int kItensPorPedido = 3;
constexpr int kMeses = 100;
// Rounds of the two searches back to back that the ratio is the median of.
constexpr int kRodadas = 21;

// The list's rows and aggregates written out for SQLite: the same joins, the item totals through
// the same stored-code stand-in, the window totals and the situation of each order. The period is
// a range of the indexed issue date, as one would write it by hand for that index.
const char* const kAMao = R"SQL(
SELECT 0 SELECIONA, SUM(VALOR_TOTAL) OVER () VALOR_TOTAL_GERAL, SUM(PESO) OVER () TOTAL_PESO,
       COUNT(*) OVER () TOTAL_PEDIDO, 1 QTD_PEDIDOS, VALOR_TOTAL VALOR_TOTAL_GRID, L.*,
       CASE WHEN L.FECHADO = 1 AND L.SITUACAO = 'E' AND L.QUANTIA_ITENS > 0 THEN 'Pendente'
            WHEN L.SITUACAO NOT IN ('C', 'F', 'R') AND (L.FECHADO = 0 OR L.QUANTIA_ITENS = 0) THEN 'Incompleto'
            WHEN L.SITUACAO = 'A' AND L.QUANTIA_ITENS = L.COUNT_EXPEDIDO THEN 'Expedido'
            WHEN L.SITUACAO = 'A' THEN 'Aprovado'
            WHEN L.SITUACAO = 'C' THEN 'Cancelado'
            WHEN L.SITUACAO = 'F' THEN 'Faturado'
            WHEN L.SITUACAO = 'R' THEN 'Reprovado' END SITUACAO_PED
  FROM (
SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_EMPRESA, P.CODIGO_CLIENTE, P.SITUACAO, P.FECHADO,
       P.DATA_EMISSAO, C.NOME_FANTAZIA NOME_CLIENTE, C.CGC CGC_CLIENTE, E.FANTASIA NOME_FANTASIA_REPRESENTANTE,
       T.DESCRICAO DESCRICAO_TABELA_PRECO, CP.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,
       EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, R.DESCRICAO REGIAO_VENDA,
       coalesce((SELECT SUM(ora_call('KAVRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL', IT.EXPEDIDO,
                   IT.TIPO_UNIDADE_MEDIDA, IT.QUANTIDADE_PESO, IT.VALOR_UNITARIO, IT.QUANTIDADE_EXPEDIDO,
                   IT.QUANTIDADE, IT.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA,
                   PR.PESO_LIQUIDO, 1058, T.CODIGO_INDICE, NULL, 2))
                   FROM KAVRO_VEN__ITEM_PEDIDO IT JOIN KAVRO_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
                  WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) VALOR_TOTAL,
       (SELECT SUM(IT.QUANTIDADE) FROM KAVRO_VEN__ITEM_PEDIDO IT WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) PESO,
       (SELECT COUNT(*) FROM KAVRO_VEN__ITEM_PEDIDO IT WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) QUANTIA_ITENS,
       (SELECT COUNT(*) FROM KAVRO_VEN__ITEM_PEDIDO IT
         WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND IT.EXPEDIDO = 1) COUNT_EXPEDIDO,
       coalesce(P.QUANTIDADE_PREVISTA, 0) -
       coalesce((SELECT SUM(ora_call('KAVRO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR', P.SEQUENCIAL_TABELA_PRECO,
                   IT.SEQUENCIAL_PRODUTO, IT.QUANTIDADE))
                   FROM KAVRO_VEN__ITEM_PEDIDO IT WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) RESTANTE_MIX_PRODUTO,
       coalesce((SELECT ECR.PEDIDO_MINIMO FROM KAVRO_FIN__ESPECIE_COBRANCA_REPRES ECR
                  WHERE ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
                    AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,
       (SELECT COUNT(*) FROM KAVRO_FIN__ESPECIE_COBRANCA_CLIENTE ECC
         WHERE ECC.CODIGO_CLIENTE = P.CODIGO_CLIENTE) ESPCOB_CLIENTE,
       coalesce((SELECT SUM(IT.QUANTIDADE_PESO) FROM KAVRO_VEN__ITEM_PEDIDO IT
                  WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_PESO,
       coalesce((SELECT SUM(IT.QUANTIDADE_EXPEDIDO) FROM KAVRO_VEN__ITEM_PEDIDO IT
                  WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_EXPEDIDO,
       (SELECT COUNT(*) FROM KAVRO_VEN__ITEM_PEDIDO IT
         WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND IT.MODO_EMBARQUE = 'B') MODO_EMBARQUE,
       (SELECT COUNT(*) FROM KAVRO_MAT__NOTA_SAIDA NS WHERE NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) NOTA_SAIDA
  FROM KAVRO_VEN__PEDIDO P
  JOIN KAVRO_FIN__CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  JOIN KAVRO_FIN__REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
  JOIN KAVRO_VEN__ENTIDADE E ON E.ID_ENTIDADE = RP.ID_ENTIDADE
  JOIN KAVRO_VEN__TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO
  JOIN KAVRO_VEN__CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO
  JOIN KAVRO_FIN__ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
  JOIN KAVRO_FIN__REGIAO_VENDA R ON R.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA
 WHERE P.SEQUENCIAL_PEDIDO > 0 AND P.CODIGO_EMPRESA = ?1 AND P.ID_EQUIPE_VENDA IS NULL
   AND P.DATA_EMISSAO >= ?2 AND P.DATA_EMISSAO < ?3 + 1
 ) L
 ORDER BY L.NUMERO_PEDIDO DESC
)SQL";

const char* const kMundo = R"SQL(
INSERT INTO KAVRO.CONFIG_KAVRO (CALCULO_FATURAMENTO, CONTROLA_NUMERACAO_PEDIDO, CODIGO_PAIS_EMPRESA, GERAR_ROMANEIO_PEDIDO) VALUES ('NORMAL', 0, 1058, 1);
INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (1, 'FRIGORIFICO ALFA LTDA', 'SC');
INSERT INTO KAVRO_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, FRETE_PADRAO) VALUES (1, 'R', 0);
INSERT INTO KAVRO.EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('KAVRO', 1);
INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (20, 20, 'Agente Vinte', 'Agente Vinte');
INSERT INTO KAVRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (20, 20);
INSERT INTO KAVRO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, DESCRICAO) VALUES (1, 'Litoral');
INSERT INTO KAVRO_RH.FUNCIONARIO (USERNAME, VISUALIZAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO, CANCELAR_PEDIDO, PERMITE_LIBERAR_PRECO_VENDA) VALUES ('KAVRO', 1, 0, 1, 0);
INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, TIPO_QTDE_NEGOCIADA, VARIACAO_UNIDADE_VENDIDA) VALUES (1, 1, 100, 'Tabela Padrão', 'UN', 'Q', 0);
INSERT INTO KAVRO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, DESCRICAO) VALUES (1, '30', '30 dias');
INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, ATIVA) VALUES (1, 'Venda', 1);
INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (1, 'Boleto', 'BO');
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO) VALUES (1, '1001', 'Picanha resfriada', 1, 'KG', 'KG');
COMMIT;
)SQL";

const TDateTime kPrimeiroMes = EncodeDate(2017, 1, 1);

struct Mundo : BenchDatabase {
    sqlite3_stmt* aMao = nullptr;
    TDateTime inicio = 0;
    TDateTime fim = 0;

    Mundo() : BenchDatabase("kavro-bench-orders", kMundo)
    {
        // The clients, then the orders spread evenly over the months and their items, written raw.
        Exec("BEGIN");
        for (int c = 1; c <= 100; ++c) {
            Exec(
                "INSERT INTO KAVRO_FIN__CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CGC, RAZAO_SOCIAL, NOME_FANTAZIA, "
                "UF, TIPO_PESSOA) VALUES (" +
                std::to_string(c) + ", 20, '" + std::to_string(10000000 + c) + "', 'Cliente " + std::to_string(c) +
                " Ltda', 'Cliente " + std::to_string(c) + "', 'SC', 'J')");
        }
        sqlite3_stmt* pedido = nullptr;
        sqlite3_prepare_v2(
            bruto,
            "INSERT INTO KAVRO_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
            "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA, SEQUENCIAL_CATEGORIA_PEDIDO, "
            "SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SITUACAO, "
            "FECHADO, SITUACAO_SINTEGRA, USUARIO_DIGITACAO, DATA_EMISSAO) "
            "VALUES (?1, ?2, 1, ?3, 20, 1, 1, 1, 1, 1, ?4, 1, 'H', 'KAVRO', ?5)",
            -1, &pedido, nullptr);
        sqlite3_stmt* item = nullptr;
        sqlite3_prepare_v2(bruto,
                           "INSERT INTO KAVRO_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                           "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO) "
                           "VALUES (?1, ?2, 1, ?3, ?4, 'P', 0)",
                           -1, &item, nullptr);
        const char* const situacoes[] = {"A", "E", "F", "C"};
        for (int p = 1; p <= kPedidos; ++p) {
            const int mes = (p - 1) % kMeses;
            const TDateTime dia = IncMonth(kPrimeiroMes, mes) + (p / kMeses) % 28;
            sqlite3_bind_int(pedido, 1, p);
            const std::string numero = std::to_string(p);
            sqlite3_bind_text(pedido, 2, numero.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(pedido, 3, 1 + p % 100);
            sqlite3_bind_text(pedido, 4, situacoes[p % 4], -1, SQLITE_STATIC);
            sqlite3_bind_double(pedido, 5, dia);
            sqlite3_step(pedido);
            sqlite3_reset(pedido);
            for (int i = 0; i < kItensPorPedido; ++i) {
                sqlite3_bind_int(item, 1, (p - 1) * kItensPorPedido + i + 1);
                sqlite3_bind_int(item, 2, p);
                sqlite3_bind_double(item, 3, 1 + i);
                sqlite3_bind_double(item, 4, 10.5 + i);
                sqlite3_step(item);
                sqlite3_reset(item);
            }
        }
        sqlite3_finalize(pedido);
        sqlite3_finalize(item);
        Exec("COMMIT");
        sqlite3_prepare_v3(bruto, kAMao, -1, SQLITE_PREPARE_PERSISTENT, &aMao, nullptr);
        sessao->Execute("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(1); END;");
        InicializaBiblioteca();
        DBSync(nullptr, sessao.get(), nullptr);
        Ex_F_DigitacaoPedido(nullptr, 0);
        // One month in the middle: about 1 000 orders.
        inicio = IncMonth(kPrimeiroMes, kMeses / 2);
        fim = IncMonth(inicio, 1) - 1;
        F_DigitacaoPedido->ComboPeriodo->SetItemIndex(6);
        F_DigitacaoPedido->Data->SetDate(inicio);
        F_DigitacaoPedido->DataFinal->SetDate(fim);
    }
    ~Mundo()
    {
        sqlite3_finalize(aMao);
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

int gLinhas = 0;

double PelaLista()
{
    const auto comeco = std::chrono::steady_clock::now();
    F_DigitacaoPedido->B_LocalizaClick(nullptr);
    gLinhas = F_DigitacaoPedido->MainTable->RecordCount();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - comeco).count();
}

// Every value of every row is read, as the dataset's records take them.
double AMao()
{
    Mundo& m = M();
    const auto comeco = std::chrono::steady_clock::now();
    sqlite3_bind_int(m.aMao, 1, 1);
    sqlite3_bind_double(m.aMao, 2, m.inicio);
    sqlite3_bind_double(m.aMao, 3, m.fim);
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
    const RoundRows r = MeasureRoundsRows([] { AMao(); }, [] { PelaLista(); }, gLinhas, kRodadas);
    // A floor that reads other rows than the list measures nothing.
    if (r.reference != r.measured || r.measured == 0) {
        std::fprintf(stderr, "The list read %d rows, the hand-written statement %d\n", r.measured, r.reference);
        return 1;
    }
    std::printf(
        "Order search, %d of %d orders: the list %.1f ms (%d rows), hand-written %.1f ms (%d rows), ratio %.2fx "
        "(goal: at most 1.50x; middle half of %d rounds %.2f-%.2fx)\n",
        r.measured, kPedidos, r.ratios.seconds[1] * 1e3, r.measured, r.ratios.seconds[0] * 1e3, r.reference,
        r.Ratio(), kRodadas, r.ratios.low[1], r.ratios.high[1]);
    benchmark::Shutdown();
    return 0;
}
