// The order world: the library synced with a session of user VEND1 as the host does it, companies
// 1 (orders by region) and 2 (by sales team, production on demand) with their parameters, the
// users VEND1 (whose own agent 21 sells in VEND1's region 9), VEND2 and GERENTE with their employee rows, one customer, agent, region, category,
// price table, payment condition and species, product and team to build orders from (the default
// order passes the header validation; an item of product 1, of the agents' line, at the tables'
// price of 10 passes the item checks), the freight modalities 0 to 4 and 9, the order stand-ins
// (their calls recorded; the discount conditions and the price function's rows scripted by the
// test), the order list created as the export creates it, and the least order form opened on it as
// the list's new and change operations open it. Saving an order answers No to "Fechar o pedido?"
// unless the test answers it.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "support/ShellFixture.h"

namespace pedidostest {

using Linhas = std::vector<std::vector<std::string>>;
// Column name to an Oracle SQL expression ("'E'", "NULL", "TRUNC(SYSDATE) - 1").
using Colunas = std::map<std::string, std::string>;

// The server clock of the world: Wednesday 12/06/2024 10:00:00.
[[nodiscard]] TDateTime Servidor();

// Opens the list's header query as a search without criteria does, for the list's company.
void PesquisaSemCriterios(TF_DigitacaoPedido& lista, bool consulta = false);
// The values of one column over the open list, in its order.
[[nodiscard]] std::vector<std::string> Coluna(TF_DigitacaoPedido& lista, const char* nome);

class PedidosTest : public shelltest::ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The order list, created through Ex_F_DigitacaoPedido (non-modal) on first use.
    TF_DigitacaoPedido& Lista();
    // An order of company 1, client 10, agent 20, region 1, category 1, table 1, condition 1,
    // species 1, open ("A", FECHADO 0), typed by VEND2 today; `colunas` replace or add columns.
    void Pedido(int sequencial, const Colunas& colunas = {});
    // An item of product 1 (a weight item, "P"), not expedited.
    void Item(int pedido, double quantidade, double valorUnitario, const Colunas& colunas = {});
    // Fills the header in edit as the order form's fields would for client `cliente` (agent 20,
    // region, category, table, condition and species 1): the default order, which passes the validation.
    void PreencheCabecalho(int cliente = 10);
    // Client 10 with 0,01 less credit than nothing: its category and the client block by limit, limit
    // 1000, debit 600, pending orders 400,01, no tolerance.
    void SemCredito();
    // Opens the list's header query as a search without criteria does, for the list's company.
    void Pesquisa(bool consulta = false);
    // The order numbers the last opening listed, in its order.
    [[nodiscard]] std::vector<std::string> Listados();
    // The list's new and change operations: the order form on a new row or on the order (after a
    // new search), with `script` acting on it while it is open. The form is freed afterwards.
    void NovoPedido(const FormScript& script);
    void AlteraPedido(int sequencial, const FormScript& script);
    // The change operation on an order of the list as it stands (no new search).
    void AlteraPedidoListado(int sequencial, const FormScript& script);
    // Leaves the order form without storing what is pending.
    void Sai(FormDriver& d);
    // Order `sequencial` on the order form; `script` runs on it and the form is left without storing.
    void NaTela(int sequencial, const std::function<void(TF_DigitacaoPedidoDetalhe&, FormDriver&)>& script);
    // Rows of a query run on a session of its own (committed data only); NULL as "NULL".
    [[nodiscard]] Linhas Consulta(const std::string& sql);
    // Runs a script of statements as SYSTEM, committed.
    void Executa(const std::string& script);

    // What KAVRO_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO gives per order (0 otherwise).
    std::map<double, double> aguardandoLiberacao;
    // What KAVRO_FIN.PKG_CLIENTE gives per client for LIMITE_CREDITO, VALOR_DEBITO and
    // PEDIDOS_PENDENTES (0 otherwise).
    std::map<double, double> limiteCredito;
    std::map<double, double> valorDebito;
    std::map<double, double> pedidosPendentes;
    // The outcomes of KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE, one per call: 1 or 0 for P_ATUALIZOU
    // (1 also writes a history row), -1 raises; with none left it answers 1.
    std::deque<int> historicoCredito;
    // The (species, payment condition) pairs KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA
    // allows; the fixture allows species 1 and 2 with condition 1.
    std::set<std::pair<double, double>> especiesPermitidas{{1, 1}, {2, 1}};
    // The registry client's answers, one per lookup (-2 raises; with none left it answers 2), its
    // answer text, and the company numbers it was asked about.
    std::deque<int> respostasSefaz;
    std::string xmlSefaz = "<retConsCad><infCad><cSit>1</cSit></infCad></retConsCad>";
    std::vector<std::string> consultasSefaz;
    // What the KAVRO_VEN.PKG_CONDICAO_DESCONTO functions give, by function name ("DESCONTO_ESPECIAL",
    // "DESCONTO_PROMOCIONAL_ATE" ...); 0 for those not set. Their calls are recorded.
    std::map<std::string, double> condicaoDesconto;
    // Days the company's calendar (KAVRO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO) skips besides
    // Saturdays and Sundays.
    std::set<TDateTime> feriados;
    // What the stock functions give per product (SEQUENCIAL_PRODUTO): the boxes and weight of both
    // commercial balances, the sales quota, and the average weight per unit (none: NULL). Their
    // calls are recorded.
    struct Saldo {
        double caixas = 0;
        double peso = 0;
    };
    std::map<double, Saldo> saldoEstoque;
    std::map<double, double> cotaEstoque;
    std::map<double, double> pesoMedio;
    // What KAVRO_VEN.PKG_PEDIDO.COMISSAO gives per product (SEQUENCIAL_PRODUTO); NULL for the others.
    // Its calls are recorded.
    std::map<double, double> comissaoProduto;
    // The row KAVRO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO gives per (table, product): the demo's row
    // (from KAVRO_VEN.ITEM_PRECO) with these columns replaced.
    std::map<std::pair<double, double>, std::map<std::string, Variant>> precosTabela;
    // The calls of KAVRO.PKG_RPL.ENABLE_REPLICATION_MODE and DISABLE_REPLICATION_MODE ("ENABLE",
    // "DISABLE"), in order; with falhaReplicacao set, ENABLE raises after it is recorded.
    std::vector<std::string> replicacao;
    bool falhaReplicacao = false;

private:
    void abre(const FormScript& script, bool novo);
    // One row of `tabela`: the default columns, replaced or added to by `colunas`.
    void Insere(const std::string& tabela, Colunas padrao, const Colunas& colunas);
};

// The demo database as the host makes it (the demo objects, data and stand-ins of the host's stored
// code) with the library synced on the session of a demo user on company 1.
class DemoTest : public shelltest::ShellTest {
protected:
    void Entra(const char* usuario);
};

}  // namespace pedidostest
