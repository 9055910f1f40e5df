// Demo stand-ins of the order and price packages that the order list's statement calls: each
// gives a plausible value from its arguments alone, so the list shows totals on any database.
#include "DemoPackages.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rtl/DateTime.h"

namespace host {

using namespace oracle;

namespace {

// Reads a number as 0 when the variant is NULL or empty, so the demo formulas need no NULL checks
// of their own.
double Numero(const Variant& v)
{
    return v.IsNull() || v.IsEmpty() ? 0.0 : v.AsFloat();
}

// Reads text as the empty string when the variant is NULL or empty.
std::string Texto(const Variant& v)
{
    return v.IsNull() || v.IsEmpty() ? std::string() : v.AsString();
}

// Builds a function whose arguments are all In, named and typed from `args` in the given order.
// That order fixes the positions the bodies read through call.args.at(n).
Routine Funcao(const char* name, std::vector<std::pair<const char*, DataType>> args, DataType returns,
               std::function<Variant(Call&)> body)
{
    std::vector<Argument> arguments;
    for (const auto& [argName, type] : args) {
        arguments.push_back(In(argName, type));
    }
    return Function(name, std::move(arguments), returns, std::move(body));
}

// q x price: q the weighed quantity of an expedited item (else its expedited quantity), else the
// quantity, times the average weight of a unit (the item's stock average, else the product's net
// weight) for a unit item of a product weighed in kilograms, as the item form totals it. In cents,
// halves to even, unless the price table is in the company's foreign currency.
Variant ValorTotalItem(const std::vector<Variant>& a)
{
    // Positions follow CALCULAR_VALOR_TOTAL's argument list: 0 expedited flag, 1 unit type, 2
    // weighed quantity, 3 unit price, 4 expedited quantity, 5 quantity, 6 stock average weight, 7
    // weight unit, 8 unit of measure, 9 net weight, 10 country, 11 index, 12 foreign currency, 13
    // decimal places. Only a flag of exactly 1 counts as expedited.
    const bool expedido = Numero(a.at(0)) == 1;
    double quantidade = 0;
    if (expedido) {
        // A weighed quantity of 0 or NULL falls back to the expedited quantity.
        quantidade = Numero(a.at(2)) > 0 ? Numero(a.at(2)) : Numero(a.at(4));
    } else {
        quantidade = Numero(a.at(5));
        // The weight unit wins; the unit of measure is used only when the weight unit is empty.
        const std::string unidade = Texto(a.at(7)).empty() ? Texto(a.at(8)) : Texto(a.at(7));
        if (Texto(a.at(1)) != "P" && unidade == "KG") {
            // A NULL or empty average weight falls back to the net weight, but a stock average of
            // 0 is kept and makes the quantity 0. Example: 3 units with no stock average and a net
            // weight of 2.5 weigh 7.5.
            quantidade *= a.at(6).IsNull() || a.at(6).IsEmpty() ? Numero(a.at(9)) : Numero(a.at(6));
        }
    }
    const double total = quantidade * Numero(a.at(3));
    // The unrounded total is returned only when argument 10 is 5860 and arguments 12 and 11 are
    // equal.
    const bool moedaEstrangeira = Numero(a.at(10)) == 5860 && Numero(a.at(12)) == Numero(a.at(11));
    if (moedaEstrangeira) {
        return Variant(total);
    }
    // Scales by 10 to the power of the decimal places, rounds with nearbyint in the current
    // rounding mode (to nearest, ties to even, by default) and scales back. Example: 7.5 x 4.2
    // with 2 places is 3150 hundredths, so 31.5. A total of 2.5 with 0 places becomes 2, and 3.5
    // becomes 4.
    const double escala = std::pow(10.0, Numero(a.at(13)));
    return Variant(std::nearbyint(total * escala) / escala);
}

// Moves an order one place earlier (-1) or later (+1) in its loading list: it swaps loading orders
// with its neighbour on that side; the first order does not move up, nor the last down.
void TrocaOrdemCarregamento(Call& call, int sentido)
{
    // Reads the order's current loading order within the given loading list, counting a NULL order
    // as 0. An order that is not in that list leaves everything unchanged.
    Binds binds{{"R", call.args.at(0)}, {"P", call.args.at(1)}};
    Result atual = call.connection.Execute(
        "SELECT NVL(ORDEM_CARREGAMENTO, 0) FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R "
        "AND SEQUENCIAL_PEDIDO = :P",
        binds);
    if (atual.rows.empty()) {
        return;
    }
    const Variant ordem = atual.rows.front().front();
    Binds vizinho{{"R", call.args.at(0)}, {"P", call.args.at(1)}, {"O", ordem}};
    // The neighbour is the nearest other order on the chosen side. Moving earlier, it looks below
    // the current order sorted descending; moving later, above it sorted ascending. The first row
    // is the closest.
    Result r = call.connection.Execute(
        sentido < 0 ? "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = "
                      ":R AND SEQUENCIAL_PEDIDO <> :P AND NVL(ORDEM_CARREGAMENTO, 0) < :O "
                      "ORDER BY ORDEM_CARREGAMENTO DESC"
                    : "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = "
                      ":R AND SEQUENCIAL_PEDIDO <> :P AND NVL(ORDEM_CARREGAMENTO, 0) > :O "
                      "ORDER BY ORDEM_CARREGAMENTO",
        vizinho);
    // No neighbour on that side means the order is already first or last, and nothing changes.
    if (r.rows.empty()) {
        return;
    }
    // The two updates swap the values. With A at 1, B at 2 and C at 3, moving C earlier finds B,
    // gives C 2 and then gives B 3. Both updates key on the order alone, not on the loading list.
    Binds troca{{"P", call.args.at(1)}, {"O", r.rows.front().at(1)}};
    call.connection.Execute("UPDATE KAVRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :O WHERE SEQUENCIAL_PEDIDO = :P", troca);
    Binds outro{{"P", r.rows.front().at(0)}, {"O", ordem}};
    call.connection.Execute("UPDATE KAVRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :O WHERE SEQUENCIAL_PEDIDO = :P", outro);
}

// The client's credit limit; the demo's debits and pending orders are shares of it.
double LimiteCredito(Connection& connection, const Variant& cliente)
{
    // A client not found, or one with a NULL limit, gives 0, which makes every share derived from
    // it 0 too.
    Binds binds{{"C", cliente}};
    Result r =
        connection.Execute("SELECT NVL(LIMITE_CREDITO, 0) FROM KAVRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C", binds);
    return r.rows.empty() ? 0.0 : Numero(r.rows.front().front());
}

// A copy of each row `select` reads from `tabela`, the columns in `trocas` replaced by their binds.
void CopiaLinhas(Connection& connection, const std::string& tabela, const std::string& select, Binds& binds,
                 const std::map<std::string, Variant>& trocas)
{
    // Runs `select` once and inserts one row into `tabela` per row it returns, so a select that
    // matches nothing inserts nothing.
    Result r = connection.Execute(select, binds);
    for (const Row& row : r.rows) {
        std::string nomes;
        std::string valores;
        Binds novos;
        // Column i gets the bind Ci. Its value comes from `trocas` when its name is listed there,
        // else from the row read. Names must match exactly, so a key of `trocas` that no column
        // has is ignored. Example: columns A and B give INSERT INTO t (A, B) VALUES (:C0, :C1).
        for (size_t i = 0; i < r.columns.size(); ++i) {
            const std::string& nome = r.columns[i].name;
            auto troca = trocas.find(nome);
            // Appended piece by piece: GCC's -O3 warns of an overlap in the concatenated form.
            if (i > 0) {
                nomes += ", ";
                valores += ", ";
            }
            std::string bind("C");
            bind += std::to_string(i);
            nomes += nome;
            valores += ':';
            valores += bind;
            novos.Set(bind, troca == trocas.end() ? row[i] : troca->second);
        }
        connection.Execute("INSERT INTO " + tabela + " (" + nomes + ") VALUES (" + valores + ")", novos);
    }
}

// A store of a network order's distribution: the customer its column stands for and the items it
// gets, each with its quantity.
struct Loja {
    // The CODIGO_CLIENTE_n value of the store's column; when several rows fill that column, the
    // client of the last row read is kept.
    Variant Cliente;
    // Pairs of source item key and the quantity the store gets of it, in item key order.
    std::vector<std::pair<Variant, Variant>> Itens;
};

// The stores the distribution rows of the order's items name, in the order of their columns; each
// row gives the store of column n its QUANTIDADE_n of the row's item, a quantity above 0 only.
std::vector<Loja> LojasDistribuidas(Connection& c, Binds& pedido)
{
    // Each distribution row holds 50 pairs of client and quantity columns, which the select lists
    // after the item key.
    constexpr int kColunas = 50;
    std::string colunas;
    for (int n = 1; n <= kColunas; ++n) {
        colunas += ", D.CODIGO_CLIENTE_" + std::to_string(n) + ", D.QUANTIDADE_" + std::to_string(n);
    }
    Result linhas = c.Execute("SELECT I.SEQUENCIAL_ITEM_PEDIDO" + colunas +
                                  " FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE D"
                                  " JOIN KAVRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = D.SEQUENCIAL_ITEM_PEDIDO"
                                  " WHERE I.SEQUENCIAL_PEDIDO = :P ORDER BY I.SEQUENCIAL_ITEM_PEDIDO",
                              pedido);
    std::map<int, Loja> porColuna;
    for (const Row& linha : linhas.rows) {
        for (int n = 1; n <= kColunas; ++n) {
            // Column n's client sits at index 2n-1 and its quantity at 2n, with index 0 holding
            // the item. Column 1 reads indexes 1 and 2; column 50 reads 99 and 100.
            const Variant& cliente = linha.at(static_cast<size_t>(2 * n - 1));
            const Variant& quantidade = linha.at(static_cast<size_t>(2 * n));
            // A pair with no client (NULL or 0), or with a quantity of 0 or less, is skipped. A
            // column no row fills therefore makes no store.
            if (Numero(cliente) == 0 || Numero(quantidade) <= 0) {
                continue;
            }
            // Stores are keyed by column number, so the same column across several items' rows
            // gathers into one store.
            Loja& loja = porColuna[n];
            loja.Cliente = cliente;
            loja.Itens.emplace_back(linha.at(0), quantidade);
        }
    }
    std::vector<Loja> lojas;
    // The map's ascending keys give the stores in column order.
    for (auto& [coluna, loja] : porColuna) {
        lojas.push_back(std::move(loja));
    }
    return lojas;
}

}  // namespace

void RegisterDemoOrderPackages(oracle::Database& database)
{
    StoredCode& code = database.Code();
    // ValorTotalItem reads the arguments by position in this order, so an argument added or moved
    // here must change both.
    code.Register(Funcao("KAVRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL",
                         {{"P_EXPEDIDO", DataType::Number},
                          {"P_TIPO_UNIDADE_MEDIDA", DataType::Varchar2},
                          {"P_QUANTIDADE_PESO", DataType::Number},
                          {"P_VALOR_UNITARIO", DataType::Number},
                          {"P_QUANTIDADE_EXPEDIDO", DataType::Number},
                          {"P_QUANTIDADE", DataType::Number},
                          {"P_PESO_MEDIO_ESTOQUE", DataType::Number},
                          {"P_UNIDADE_PESO", DataType::Varchar2},
                          {"P_UNIDADE_MEDIDA", DataType::Varchar2},
                          {"P_PESO_LIQUIDO", DataType::Number},
                          {"P_CODIGO_PAIS", DataType::Number},
                          {"P_CODIGO_INDICE", DataType::Number},
                          {"P_MOEDA_ESTRANGEIRA", DataType::Number},
                          {"P_CASAS_DECIMAIS", DataType::Number}},
                         DataType::Number, [](Call& call) { return ValorTotalItem(call.args); }));
    // The factor is the quantity itself, or 0 for a NULL quantity; the table and the product are
    // not read.
    code.Register(Funcao("KAVRO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR",
                         {{"P_SEQUENCIAL_TABELA_PRECO", DataType::Number},
                          {"P_SEQUENCIAL_PRODUTO", DataType::Number},
                          {"P_QUANTIDADE", DataType::Number}},
                         DataType::Number, [](Call& call) { return Variant(Numero(call.args.at(2))); }));
    // No item awaits a price release in the demo.
    code.Register(Funcao("KAVRO_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO",
                         {{"P_SEQUENCIAL_PEDIDO", DataType::Number},
                          {"P_SEQUENCIAL_TABELA_PRECO", DataType::Number},
                          {"P_CODIGO_EMPRESA", DataType::Number},
                          {"P_CODIGO_CLIENTE", DataType::Number},
                          {"P_SEQUENCIAL_CONDICAO_PAGAMENTO", DataType::Number},
                          {"P_DATA_EMISSAO", DataType::Date},
                          {"P_SEQUENCIAL_REGIAO_VENDA", DataType::Number},
                          {"P_CODIGO_REPRESENTANTE", DataType::Number},
                          {"P_ID_ESPECIE_COBRANCA", DataType::Number},
                          {"P_ID_SECAO_COMERCIAL", DataType::Number},
                          {"P_QUANTIDADE_PREVISTA", DataType::Number}},
                         DataType::Number, [](Call&) { return Variant(0); }));
    code.Register(Funcao("KAVRO_FIN.PKG_CLIENTE.LIMITE_CREDITO", {{"P_CODIGO_CLIENTE", DataType::Number}},
                         DataType::Number,
                         [](Call& call) { return Variant(LimiteCredito(call.connection, call.args.at(0))); }));
    // These are shares of the client's limit: with a limit of 10000, the debit is 3000 and the
    // pending orders are 2000.
    code.Register(Funcao("KAVRO_FIN.PKG_CLIENTE.VALOR_DEBITO", {{"P_CODIGO_CLIENTE", DataType::Number}},
                         DataType::Number,
                         [](Call& call) { return Variant(0.3 * LimiteCredito(call.connection, call.args.at(0))); }));
    code.Register(Funcao("KAVRO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES",
                         {{"P_CODIGO_CLIENTE", DataType::Number},
                          {"P_SEQUENCIAL_PEDIDO", DataType::Number},
                          {"P_CODIGO_EMPRESA", DataType::Number}},
                         DataType::Number,
                         [](Call& call) { return Variant(0.2 * LimiteCredito(call.connection, call.args.at(0))); }));
    // The demo's item commission: 2,5% of a product on an order whose agent has a commission type,
    // none (NULL) otherwise.
    code.Register(Funcao("KAVRO_VEN.PKG_PEDIDO.COMISSAO",
                         {{"P_SEQUENCIAL_PEDIDO", DataType::Number},
                          {"P_SEQUENCIAL_PRODUTO", DataType::Number},
                          {"P_SEQUENCIAL_TABELA_PRECO", DataType::Number}},
                         DataType::Number, [](Call& call) {
                             // A NULL product gives NULL without running a query.
                             if (call.args.at(1).IsNull()) {
                                 return Variant::Null();
                             }
                             Binds binds{{"P", call.args.at(0)}};
                             Result r = call.connection.Execute(
                                 "SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO P "
                                 "JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE "
                                 "WHERE P.SEQUENCIAL_PEDIDO = :P AND R.ID_TIPO_COMISSAO IS NOT NULL",
                                 binds);
                             // An order whose agent has a commission type gives 2.5. An order with
                             // no matching agent row gives NULL.
                             const bool comTipo = !r.rows.empty() && r.rows.front().front().AsFloat() > 0;
                             return comTipo ? Variant(2.5) : Variant::Null();
                         }));
    code.Register(Funcao("KAVRO_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS",
                         {{"P_DATA_ENTREGA", DataType::Date},
                          {"P_SEQUENCIAL_CONDICAO_PAGAMENTO", DataType::Number},
                          {"P_CODIGO_EMPRESA", DataType::Number}},
                         DataType::Varchar2, [](Call&) { return Variant("Vencimento em 28 dias da entrega"); }));
    // The replicated history: a fresh row from the client's current figures, always updated.
    Routine historico;
    historico.name = "KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE";
    // P_ATUALIZOU is InOut: the body writes 1 into its argument slot to tell the caller the
    // history was updated.
    historico.arguments = {{"P_CODIGO_CLIENTE", ParamMode::In, DataType::Number, false},
                           {"P_ATUALIZOU", ParamMode::InOut, DataType::Number, false},
                           {"P_EMPRESA_LOCAL", ParamMode::In, DataType::Number, false}};
    historico.body = [](Call& call) {
        const double limite = LimiteCredito(call.connection, call.args.at(0));
        // The debit is half the limit and the available value is the limit minus the debit: a
        // limit of 8000 inserts 8000, 4000 and 4000.
        Binds binds{{"C", call.args.at(0)}, {"L", Variant(limite)}, {"D", Variant(0.5 * limite)}};
        call.connection.Execute(
            "INSERT INTO KAVRO_VEN.HISTORICO_LIMITE_CREDITO_RPL (ID_HISTORICO_LIMITE_CREDITO, CODIGO_CLIENTE, "
            "DATA_ATUALIZACAO, VALOR_CREDITO_TOTAL, VALOR_DEBITO_TOTAL, VALOR_DISPONIVEL, OBSERVACAO, SITUACAO) "
            "VALUES (KAVRO_VEN.SQ_HISTORICO_LIMITE_CREDITO.NEXTVAL, :C, SYSDATE, :L, :D, :L - :D, "
            "'Atualizado pela matriz', 1)",
            binds);
        call.args.at(1) = Variant(1);
        return Variant::Null();
    };
    // Registered by hand rather than through Funcao, because Funcao makes only In arguments.
    code.Register(historico);

    // The demo allows every payment species with every condition.
    code.Register(
        Funcao("KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA",
               {{"P_ID_ESPECIE_COBRANCA", DataType::Number}, {"P_SEQUENCIAL_CONDICAO_PAGAMENTO", DataType::Number}},
               DataType::Number, [](Call&) { return Variant(1); }));

    // The demo calendar: Monday to Friday are business days.
    code.Register(Funcao("KAVRO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO",
                         {{"P_CODIGO_EMPRESA", DataType::Number}, {"P_DATA", DataType::Date}}, DataType::Date,
                         [](Call& call) {
                             if (call.args.at(1).IsNull()) {
                                 return Variant::Null();
                             }
                             TDateTime data = call.args.at(1).AsDateTime();
                             // Each pass moves one day on while the date falls on day 1 or 7. A
                             // date on day 7 moves two days, a date on day 1 moves one, and any
                             // other date comes back unchanged.
                             while (DayOfWeek(data) == 1 || DayOfWeek(data) == 7) {
                                 data += 1;
                             }
                             return Variant::FromDateTime(data);
                         }));
    // The order's weight: weighed items by their quantity, the others by quantity times net weight.
    code.Register(Funcao("KAVRO_VEN.CALCULA_PESO_ITENS_PEDIDO", {{"P_SEQUENCIAL_PEDIDO", DataType::Number}},
                         DataType::Number, [](Call& call) {
                             Binds binds{{"P", call.args.at(0)}};
                             // Example: a weighed item ('P') of 12 counts 12, and an item of 5
                             // units of a product with a net weight of 2 counts 10, for a total of
                             // 22. The NVL around SUM makes an order without items weigh 0, and a
                             // product with no net weight counts 0.
                             Result r = call.connection.Execute(
                                 "SELECT NVL(SUM(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN I.QUANTIDADE "
                                 "ELSE I.QUANTIDADE * NVL(PR.PESO_LIQUIDO, 0) END), 0) "
                                 "FROM KAVRO_VEN.ITEM_PEDIDO I "
                                 "LEFT JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                                 "WHERE I.SEQUENCIAL_PEDIDO = :P",
                                 binds);
                             return r.rows.empty() ? Variant(0.0) : r.rows.front().front();
                         }));
    // Both loading moves share TrocaOrdemCarregamento, with -1 moving the order earlier and +1
    // moving it later.
    code.Register(Procedure("KAVRO_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO",
                            {In("P_SEQUENCIAL_ROMANEIO"), In("P_SEQUENCIAL_PEDIDO")},
                            [](Call& call) { TrocaOrdemCarregamento(call, -1); }));
    code.Register(Procedure("KAVRO_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO",
                            {In("P_SEQUENCIAL_ROMANEIO"), In("P_SEQUENCIAL_PEDIDO")},
                            [](Call& call) { TrocaOrdemCarregamento(call, 1); }));
    code.Register(Funcao("KAVRO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE",
                         {{"P_CODIGO_CLIENTE", DataType::Number}, {"P_CODIGO_EMPRESA", DataType::Number}},
                         DataType::Varchar2, [](Call& call) {
                             // The name the company lists its clients by: the legal name where
                             // its parameters say "R", else the trade name.
                             Binds binds{{"C", call.args.at(0)}, {"E", call.args.at(1)}};
                             // DECODE picks the legal name when the company's parameter is 'R'.
                             // Any other value, or no parameter row, gives the trade name, or the
                             // legal name when the trade name is NULL. An unknown client gives
                             // NULL.
                             Result r = call.connection.Execute(
                                 "SELECT DECODE((SELECT P.TIPO_NOME_CLIENTE FROM KAVRO_VEN.PARAMETROS P "
                                 "WHERE P.CODIGO_EMPRESA = :E), 'R', RAZAO_SOCIAL, "
                                 "NVL(NOME_FANTAZIA, RAZAO_SOCIAL)) FROM KAVRO_FIN.CLIENTE "
                                 "WHERE CODIGO_CLIENTE = :C",
                                 binds);
                             return r.rows.empty() ? Variant::Null() : r.rows.front().front();
                         }));
    // A delivery address as "street, number - district"; without a location, the customer's own.
    code.Register(Funcao("KAVRO_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA",
                         {{"P_CODIGO_CLIENTE", DataType::Number}, {"P_SEQUENCIAL_LOCAL_ENTREGA", DataType::Number}},
                         DataType::Varchar2, [](Call& call) {
                             const bool proprio = call.args.at(1).IsNull();
                             // Without a delivery location, the client code itself is the key, and
                             // the query reads the client table instead of the locations.
                             Binds binds{{"K", proprio ? call.args.at(0) : call.args.at(1)}};
                             Result r = call.connection.Execute(
                                 proprio ? "SELECT ENDERECO, NUMERO, BAIRRO FROM KAVRO_FIN.CLIENTE "
                                           "WHERE CODIGO_CLIENTE = :K"
                                         : "SELECT ENDERECO, NUMERO, BAIRRO FROM KAVRO_FIN.LOCAL_ENTREGA "
                                           "WHERE SEQUENCIAL_LOCAL_ENTREGA = :K",
                                 binds);
                             if (r.rows.empty()) {
                                 return Variant::Null();
                             }
                             const Row& row = r.rows.front();
                             // NULL parts become empty text, so a missing number gives "Rua A,  -
                             // Centro".
                             return Variant(Texto(row.at(0)) + ", " + Texto(row.at(1)) + " - " + Texto(row.at(2)));
                         }));
    // No discount conditions in the demo: nothing imposed, no maximum.
    for (const char* funcao : {"DESCONTO_PROMOCIONAL", "DESCONTO_PROMOCIONAL_ATE", "DESCONTO_ESPECIAL",
                               "DESCONTO_ESPECIAL_ATE", "DESCONTO_FINANCEIRO", "DESCONTO_FINANCEIRO_ATE"}) {
        // Six functions with the same arguments and a body that always returns 0.
        code.Register(Funcao((std::string("KAVRO_VEN.PKG_CONDICAO_DESCONTO.") + funcao).c_str(),
                             {{"P_CODIGO_EMPRESA", DataType::Number},
                              {"P_CODIGO_REPRESENTANTE", DataType::Number},
                              {"P_CODIGO_CLIENTE", DataType::Number},
                              {"P_ID_ESPECIE_COBRANCA", DataType::Number},
                              {"P_SEQUENCIAL_CONDICAO_PAGAMENTO", DataType::Number}},
                             DataType::Number, [](Call&) { return Variant(0); }));
    }
    // The order cancelled as the package does it: situation, date, reason and who.
    code.Register(Procedure("KAVRO_VEN.PKG_PEDIDO.CANCELAR",
                            {In("P_SEQUENCIAL_PEDIDO"), In("P_DATA", DataType::Date), In("P_SEQUENCIAL_MOTIVO")},
                            [](Call& call) {
                                // The user recorded as cancelling is the connection's user, not an
                                // argument.
                                Binds binds{{"P", call.args.at(0)},
                                            {"D", call.args.at(1)},
                                            {"M", call.args.at(2)},
                                            {"U", Variant(call.connection.User())}};
                                call.connection.Execute(
                                    "UPDATE KAVRO_VEN.PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = :D, "
                                    "SEQUENCIAL_MOTIVO_CANCELAMENTO = :M, USUARIO_CANCELAMENTO = :U "
                                    "WHERE SEQUENCIAL_PEDIDO = :P",
                                    binds);
                            }));
    // The move: the order cancelled in its company and copied, items and all, under a new key of
    // the destination company's numbering.
    code.Register(Procedure(
        "KAVRO_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA", {In("P_SEQUENCIAL_PEDIDO"), In("P_CODIGO_EMPRESA_DESTINO")},
        [](Call& call) {
            Connection& c = call.connection;
            Binds pedido{{"P", call.args.at(0)}, {"E", call.args.at(1)}};
            // The destination company's sequence name comes from its parameters. With no parameter
            // row, a NULL name or an empty one, KAVRO_VEN.SQ_PEDIDO is used.
            Result seq = c.Execute(
                "SELECT NVL(MAX(SQ_PEDIDO), 'KAVRO_VEN.SQ_PEDIDO') FROM KAVRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
                pedido);
            const std::string sequencia = seq.rows.empty() || Texto(seq.rows.front().front()).empty()
                                              ? "KAVRO_VEN.SQ_PEDIDO"
                                              : Texto(seq.rows.front().front());
            // The sequence name goes into the statement text itself, since an object name cannot
            // be a bind variable.
            Result novo = c.Execute("SELECT " + sequencia + ".NEXTVAL FROM DUAL");
            const Variant chave = novo.rows.front().front();
            // The header is copied before the items so each new item can point at the new key. The
            // new order number is the key as text, and SEQUENCIAL_PEDIDO_ORIGEM keeps the source
            // order.
            CopiaLinhas(c, "KAVRO_VEN.PEDIDO", "SELECT * FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", pedido,
                        {{"SEQUENCIAL_PEDIDO", chave},
                         {"NUMERO_PEDIDO", Variant(VarToStr(chave))},
                         {"CODIGO_EMPRESA", call.args.at(1)},
                         {"SEQUENCIAL_PEDIDO_ORIGEM", call.args.at(0)}});
            Binds itens{{"P", call.args.at(0)}};
            Result lista = c.Execute(
                "SELECT SEQUENCIAL_ITEM_PEDIDO FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", itens);
            // Each item takes its own key from SQ_ITEM_PEDIDO, whatever the company, and is copied
            // under the new order.
            for (const Row& item : lista.rows) {
                Binds um{{"I", item.front()}};
                Result nova = c.Execute("SELECT KAVRO_VEN.SQ_ITEM_PEDIDO.NEXTVAL FROM DUAL");
                CopiaLinhas(c, "KAVRO_VEN.ITEM_PEDIDO",
                            "SELECT * FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :I", um,
                            {{"SEQUENCIAL_ITEM_PEDIDO", nova.rows.front().front()}, {"SEQUENCIAL_PEDIDO", chave}});
            }
            // Cancelling comes last, so the copy carries the situation the source had before the
            // move.
            Binds cancela{{"P", call.args.at(0)}, {"U", Variant(c.User())}};
            c.Execute(
                "UPDATE KAVRO_VEN.PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = SYSDATE, USUARIO_CANCELAMENTO = :U "
                "WHERE SEQUENCIAL_PEDIDO = :P",
                cancela);
        }));
    // The order's validation before it is closed: NULL when it has items and each has a unit price
    // above 0, else what is missing.
    code.Register(Funcao("KAVRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO", {{"P_SEQUENCIAL_PEDIDO", DataType::Number}},
                         DataType::Varchar2, [](Call& call) {
                             Binds binds{{"P", call.args.at(0)}};
                             Result r = call.connection.Execute(
                                 "SELECT COUNT(*), NVL(SUM(CASE WHEN NVL(VALOR_UNITARIO, 0) > 0 THEN 0 ELSE 1 END), "
                                 "0) FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                                 binds);
                             // COUNT and SUM without GROUP BY return exactly one row, so front()
                             // has a row even for an unknown order, which then reports no items.
                             if (Numero(r.rows.front().at(0)) == 0) {
                                 return Variant("Pedido sem itens.");
                             }
                             if (Numero(r.rows.front().at(1)) > 0) {
                                 return Variant("Pedido com itens sem preço unitário.");
                             }
                             return Variant::Null();
                         }));
    // An approved network order is split: one order per store of its distribution rows, with the
    // stores' quantities, generated from it; the order itself is then cancelled.
    code.Register(
        Procedure("KAVRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE", {In("P_SEQUENCIAL_PEDIDO")}, [](Call& call) {
            Connection& c = call.connection;
            Binds pedido{{"P", call.args.at(0)}};
            Result rede = c.Execute(
                "SELECT NVL(DISTRIBUICAO_REDE, 0), SITUACAO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                pedido);
            // Only an order marked for network distribution (DISTRIBUICAO_REDE 1) and in situation
            // 'A' is split; any other order leaves the database untouched.
            if (rede.rows.empty() || Numero(rede.rows.front().at(0)) != 1 || Texto(rede.rows.front().at(1)) != "A") {
                return;
            }
            for (const Loja& loja : LojasDistribuidas(c, pedido)) {
                const Variant chave = c.Execute("SELECT KAVRO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL").rows.front().front();
                // Each store's order copies the source with the store's client, the flag set to 0
                // so the copy cannot qualify to be split again, and the source as its origin,
                // which DESFAZ_PEDIDO_DISTRIB_REDE relies on.
                CopiaLinhas(c, "KAVRO_VEN.PEDIDO", "SELECT * FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                            pedido,
                            {{"SEQUENCIAL_PEDIDO", chave},
                             {"NUMERO_PEDIDO", Variant(VarToStr(chave))},
                             {"CODIGO_CLIENTE", loja.Cliente},
                             {"DISTRIBUICAO_REDE", Variant(0)},
                             {"SEQUENCIAL_PEDIDO_ORIGEM", call.args.at(0)}});
                for (const auto& [item, quantidade] : loja.Itens) {
                    Binds um{{"I", item}};
                    const Variant novo =
                        c.Execute("SELECT KAVRO_VEN.SQ_ITEM_PEDIDO.NEXTVAL FROM DUAL").rows.front().front();
                    // Only the items the store got are copied, with both QUANTIDADE and
                    // QUANTIDADE_ORIGINAL set to the store's share.
                    CopiaLinhas(c, "KAVRO_VEN.ITEM_PEDIDO",
                                "SELECT * FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :I", um,
                                {{"SEQUENCIAL_ITEM_PEDIDO", novo},
                                 {"SEQUENCIAL_PEDIDO", chave},
                                 {"QUANTIDADE", quantidade},
                                 {"QUANTIDADE_ORIGINAL", quantidade}});
                }
            }
            // The source is cancelled after the split, by its situation only. A source with no
            // store rows still ends cancelled, with no orders generated.
            c.Execute("UPDATE KAVRO_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = :P", pedido);
        }));
    // The split undone: the orders generated from the order go, with their items.
    code.Register(
        Procedure("KAVRO_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE", {In("P_SEQUENCIAL_PEDIDO")}, [](Call& call) {
            Binds pedido{{"P", call.args.at(0)}};
            // Items are deleted first, found through their orders' SEQUENCIAL_PEDIDO_ORIGEM,
            // because once those orders are deleted that link is gone.
            call.connection.Execute(
                "DELETE FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO IN (SELECT "
                "SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :P)",
                pedido);
            call.connection.Execute("DELETE FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :P", pedido);
        }));
    RegisterDemoPriceReleasePackages(database);
    RegisterDemoStockPackages(database);
    RegisterDemoReinvoicingPackages(database);
}

}  // namespace host
