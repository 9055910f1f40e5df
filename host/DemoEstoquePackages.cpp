// Demo stand-ins of the host's stock functions that the order item form shows: the commercial
// balances (both stock versions), the sales quota and the average weight per unit, all read from
// the demo stock figures of KAVRO_MAT.SALDO_ESTOQUE_DEMO (schema/demo/demo_objects.sql).
#include "DemoPackages.h"

namespace host {

using namespace oracle;

namespace {

// The stock rows of the material's products (of every product with stock when the material is
// not known): product, boxes, weight.
std::vector<Row> SaldoMaterial(Call& call, const Variant& material)
{
    Binds binds{{"M", material}};
    Result r = call.connection.Execute(
        "SELECT S.SEQUENCIAL_PRODUTO, S.CAIXAS, S.PESO FROM KAVRO_MAT.SALDO_ESTOQUE_DEMO S "
        "JOIN KAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = S.SEQUENCIAL_PRODUTO "
        "WHERE :M IS NULL OR P.CODIGO_MATERIAL = :M",
        binds);
    return r.rows;
}

}  // namespace

void RegisterDemoStockPackages(oracle::Database& database)
{
    StoredCode& code = database.Code();
    const std::vector<Column> producao = {{"SEQUENCIAL_PRODUTO", DataType::Number},
                                          {"QTDE_DISPONIVEL_PRODUCAO", DataType::Number},
                                          {"PESO_DISPONIVEL_PRODUCAO", DataType::Number}};
    code.Register(TableFunction("KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL",
                                {In("P_CODIGO_EMPRESA"), In("P_CODIGO_ALMOXARIFADO"), In("P_CODIGO_MATERIAL"),
                                 In("P_DATA", DataType::Date), In("P_DATA_EMBARQUE", DataType::Date)},
                                producao, [](Call& call) { return SaldoMaterial(call, call.args.at(2)); }));
    const std::vector<Column> comercial = {{"SEQUENCIAL_PRODUTO", DataType::Number},
                                           {"QUANTIDADE_DISPONIVEL", DataType::Number},
                                           {"PESO_DISPONIVEL", DataType::Number}};
    code.Register(TableFunction("KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL",
                                {In("P_CODIGO_ALMOXARIFADO"), In("P_CODIGO_MATERIAL"), In("P_DATA", DataType::Date),
                                 In("P_DATA_EMBARQUE", DataType::Date)},
                                comercial, [](Call& call) { return SaldoMaterial(call, call.args.at(1)); }));
    // The quota of a product is its boxes in stock.
    code.Register(Function("KAVRO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA",
                           {In("P_CODIGO_EMPRESA"), In("P_SEQUENCIAL_PRODUTO"), In("P_SEQUENCIAL_REGIAO_VENDA"),
                            In("P_SEQUENCIAL_SETOR_VENDA"), In("P_DATA", DataType::Date), In("P_ID_CAMPANHA_FIFO")},
                           DataType::Number, [](Call& call) {
                               Binds binds{{"P", call.args.at(1)}};
                               Result r = call.connection.Execute(
                                   "SELECT CAIXAS FROM KAVRO_MAT.SALDO_ESTOQUE_DEMO WHERE SEQUENCIAL_PRODUTO = :P",
                                   binds);
                               return r.rows.empty() ? Variant(0) : r.rows.front().front();
                           }));
    // The stock's weight per box; none without stock.
    code.Register(Function(
        "KAVRO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO",
        {In("P_SEQUENCIAL_PRODUTO"), In("P_CODIGO_EMPRESA"), In("P_DATA", DataType::Date), In("P_CODIGO_ALMOXARIFADO")},
        DataType::Number, [](Call& call) {
            Binds binds{{"P", call.args.at(0)}};
            Result r = call.connection.Execute(
                "SELECT PESO / CAIXAS FROM KAVRO_MAT.SALDO_ESTOQUE_DEMO "
                "WHERE SEQUENCIAL_PRODUTO = :P AND CAIXAS > 0",
                binds);
            return r.rows.empty() ? Variant::Null() : r.rows.front().front();
        }));
}

}  // namespace host
