// Demo stand-ins of the host's functions that the price release calls: the companies the session
// user may work for and a product's minimum price on a table.
#include "DemoPackages.h"

namespace host {

using namespace oracle;

void RegisterDemoPriceReleasePackages(oracle::Database& database)
{
    StoredCode& code = database.Code();
    // 1 for a company of the session user's (KAVRO.EMPRESA_USUARIO), else 0.
    code.Register(Function("KAVRO.PERMISSAO_EMPRESA", {In("P_CODIGO_EMPRESA")}, DataType::Number, [](Call& call) {
        Binds binds{{"E", call.args.at(0)}, {"U", Variant(call.connection.User())}};
        Result r = call.connection.Execute(
            "SELECT COUNT(*) FROM KAVRO.EMPRESA_USUARIO WHERE CODIGO_EMPRESA = :E AND USERNAME = :U", binds);
        return Variant(!r.rows.empty() && r.rows.front().front().AsFloat() > 0 ? 1 : 0);
    }));
    // The table's price of the product (KAVRO_VEN.V_TABELA_PRECO_VARIACAO), 0 when it has none.
    Argument agente = In("P_CODIGO_REPRESENTANTE");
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
}

}  // namespace host
