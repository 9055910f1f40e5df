// Demo stand-ins of the host's functions that the price release and the order's prices call: the
// companies the session user may work for, a product's prices on a table and its gross weight.
#include "DemoPackages.h"

namespace host {

using namespace oracle;

namespace {

// The price of the product on the table (KAVRO_VEN.ITEM_PRECO), Null when the table has none.
Variant PrecoItem(Connection& connection, const Variant& tabela, const Variant& produto)
{
    // Binds T to the price table and P to the product. ROWNUM = 1 keeps at most one row if the
    // table lists the product more than once, so the caller reads the first price found.
    Binds binds{{"T", tabela}, {"P", produto}};
    Result r = connection.Execute(
        "SELECT VALOR_UNITARIO FROM KAVRO_VEN.ITEM_PRECO "
        "WHERE SEQUENCIAL_TABELA_PRECO = :T AND SEQUENCIAL_PRODUTO = :P AND ROWNUM = 1",
        binds);
    return r.rows.empty() ? Variant::Null() : r.rows.front().front();
}

}  // namespace

// The column names of PPL_TABELA_PRECO's row, in the order PPLTabelaPrecoDemo fills its values.
// RegisterDemoPricePackages builds the table function's Number columns from this list, so a name
// added here needs a value at the same position there. The function-local static is built once,
// and each call returns the same vector.
const std::vector<std::string>& ColunasPPLTabelaPreco()
{
    static const std::vector<std::string> colunas{
        "VENDA_LIBERADA",     "PRECO_FIFO",   "PRECO_TABELA",        "PRECO_LIBERADO",       "PRECO_ACORDO",
        "PRECO_MAXIMO",       "PRECO_MINIMO", "PRECO_MINIMO_TABELA", "TABELA_PRECO_BASE",    "SEQUENCIAL_PRODUTO_BASE",
        "NUMERO_TABELA_BASE", "PRECO_BASE",   "PRECO_PROMOCAO",      "PESO_MINIMO_NEGOCIADO"};
    return colunas;
}

oracle::Row PPLTabelaPrecoDemo(oracle::Connection& connection, const Variant& tabela, const Variant& produto,
                               const Variant& campanha)
{
    const Variant preco = PrecoItem(connection, tabela, produto);
    // A table without the product gives a price of 0, so every price column below is 0 and
    // VENDA_LIBERADA is 0.
    const double p = preco.IsNull() ? 0 : preco.AsFloat();
    double fifo = 0;
    // The campaign price is looked up only for a campaign that is neither NULL nor 0. A campaign
    // without the product, or with a NULL campaign price, gives 0.
    if (!campanha.IsNull() && campanha.AsFloat() != 0) {
        Binds binds{{"C", campanha}, {"P", produto}};
        Result r = connection.Execute(
            "SELECT NVL(PRECO_CAMPANHA, 0) FROM KAVRO_VEN.CAMPANHA_FIFO_ITEM "
            "WHERE ID_CAMPANHA_FIFO = :C AND SEQUENCIAL_PRODUTO = :P",
            binds);
        fifo = r.rows.empty() ? 0 : r.rows.front().front().AsFloat();
    }
    // One value per column of ColunasPPLTabelaPreco, in its order. Example: a price of 12 and a
    // campaign price of 9.5 give VENDA_LIBERADA 1, PRECO_FIFO 9.5, PRECO_TABELA 12, PRECO_MAXIMO
    // 120, PRECO_MINIMO and PRECO_MINIMO_TABELA 12, PRECO_PROMOCAO 9.5, the two base keys NULL and
    // every other column 0.
    return {Variant(preco.IsNull() ? 0 : 1),
            Variant(fifo),
            Variant(p),
            Variant(0),
            Variant(0),
            Variant(p * 10),
            Variant(p),
            Variant(p),
            Variant(0),
            Variant::Null(),
            Variant::Null(),
            Variant(0),
            Variant(fifo),
            Variant(0)};
}

void RegisterDemoPricePackages(oracle::Database& database, PPLTabelaPrecoBody ppl)
{
    StoredCode& code = database.Code();
    std::vector<Column> colunas;
    for (const std::string& nome : ColunasPPLTabelaPreco()) {
        colunas.push_back(Column{nome, DataType::Number});
    }
    // An empty body falls back to the demo's own row. It reads the table, the product and the
    // campaign from arguments 0, 1 and 14 of the argument list registered below.
    if (!ppl) {
        ppl = [](Call& call) {
            return PPLTabelaPrecoDemo(call.connection, call.args.at(0), call.args.at(1), call.args.at(14));
        };
    }
    // The table function yields exactly the one row the body returns.
    code.Register(
        TableFunction("KAVRO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO",
                      {In("P_SEQ_TABELA_PRECO"), In("P_SEQ_PRODUTO"), In("P_CODIGO_EMPRESA"), In("P_CODIGO_CLIENTE"),
                       In("P_SEQ_CONDICAO_PAGAMENTO"), In("P_DATA", DataType::Date), In("P_SEQUENCIAL_LINHA"),
                       In("P_SEQUENCIAL_REGIAO_VENDA"), In("P_CODIGO_REPRESENTANTE"), In("P_SEQ_ESPECIE_COBRANCA"),
                       In("P_ID_SECAO_COMERCIAL"), In("P_PESO"), In("P_QUANTIDADE_PREVISTA"),
                       In("P_SEQUENCIAL_ITEM_PEDIDO"), In("P_ID_CAMPANHA_FIFO")},
                      colunas, [ppl](Call& call) { return std::vector<Row>{ppl(call)}; }));
    code.Register(
        Function("KAVRO_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA",
                 {In("P_SEQUENCIAL_TABELA_PRECO"), In("P_SEQUENCIAL_PRODUTO"), In("P_SEQUENCIAL_LINHA"),
                  In("P_SEQUENCIAL_CONDICAO_PAGAMENTO"), In("P_CODIGO_CLIENTE"), In("P_SEQUENCIAL_REGIAO_VENDA")},
                 DataType::Number, [](Call& call) {
                     const Variant preco = PrecoItem(call.connection, call.args.at(0), call.args.at(1));
                     // Unlike PPL_TABELA_PRECO, a missing price comes back here as 0 rather than
                     // NULL.
                     return preco.IsNull() ? Variant(0) : preco;
                 }));
    code.Register(Function("KAVRO_VEN.PESO_BRUTO_PRODUTO",
                           {In("P_SEQUENCIAL_PRODUTO"), In("P_QUANTIDADE"), In("P_PESO"), In("P_EXPEDIDO")},
                           DataType::Number, [](Call& call) {
                               Binds binds{{"P", call.args.at(0)}};
                               Result r = call.connection.Execute(
                                   "SELECT NVL(PESO_BRUTO, 0) FROM KAVRO_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :P",
                                   binds);
                               // The result is the product's gross weight times argument 1, the
                               // quantity: 10 units of 2.3 give 23. An unknown product or a NULL
                               // gross weight gives a weight of 0.
                               const double peso = r.rows.empty() ? 0 : r.rows.front().front().AsFloat();
                               return Variant(call.args.at(1).AsFloat() * peso);
                           }));
}

void RegisterDemoPriceReleasePackages(oracle::Database& database)
{
    StoredCode& code = database.Code();
    // 1 for a company of the session user's (KAVRO.EMPRESA_USUARIO), else 0.
    code.Register(Function("KAVRO.PERMISSAO_EMPRESA", {In("P_CODIGO_EMPRESA")}, DataType::Number, [](Call& call) {
        // The connection's user binds U, so the answer depends on the session that calls, not on
        // an argument.
        Binds binds{{"E", call.args.at(0)}, {"U", Variant(call.connection.User())}};
        Result r = call.connection.Execute(
            "SELECT COUNT(*) FROM KAVRO.EMPRESA_USUARIO WHERE CODIGO_EMPRESA = :E AND USERNAME = :U", binds);
        return Variant(!r.rows.empty() && r.rows.front().front().AsFloat() > 0 ? 1 : 0);
    }));
    // The table's price of the product (KAVRO_VEN.V_TABELA_PRECO_VARIACAO), 0 when it has none.
    Argument agente = In("P_CODIGO_REPRESENTANTE");
    // Marked optional so callers may leave the agent out; the body never reads it.
    agente.optional = true;
    code.Register(Function("KAVRO_VEN.PKG_TABELA_PRECO.PRECO_MINIMO",
                           {In("P_SEQUENCIAL_TABELA_PRECO"), In("P_SEQUENCIAL_PRODUTO"), In("P_CODIGO_EMPRESA"),
                            In("P_CODIGO_CLIENTE"), In("P_SEQUENCIAL_CONDICAO_PAGAMENTO"), In("P_DATA", DataType::Date),
                            In("P_SEQUENCIAL_LINHA"), In("P_SEQUENCIAL_REGIAO_VENDA"), agente},
                           DataType::Number, [](Call& call) {
                               Binds binds{{"T", call.args.at(0)}, {"P", call.args.at(1)}};
                               Result r = call.connection.Execute(
                                   "SELECT NVL(PRECO, 0) FROM KAVRO_VEN.V_TABELA_PRECO_VARIACAO "
                                   "WHERE SEQUENCIAL_TABELA_PRECO = :T AND SEQUENCIAL_PRODUTO = :P",
                                   binds);
                               return r.rows.empty() ? Variant(0) : r.rows.front().front();
                           }));
    // Registering the release packages also registers the price packages with the default
    // PPL_TABELA_PRECO body.
    RegisterDemoPricePackages(database);
}

}  // namespace host
