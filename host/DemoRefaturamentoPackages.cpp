// Demo stand-in of the re-invoicing package: what is left to invoice again of a bulletin's product.
#include "DemoPackages.h"

#include <string>

namespace host {

using namespace oracle;

namespace {

double Numero(const Variant& v)
{
    return v.IsNull() || v.IsEmpty() ? 0.0 : v.AsFloat();
}

double Primeiro(Connection& connection, const std::string& sql, Binds& binds)
{
    Result r = connection.Execute(sql, binds);
    return r.rows.empty() ? 0 : Numero(r.rows.front().front());
}

}  // namespace

void RegisterDemoReinvoicingPackages(oracle::Database& database)
{
    // The bulletin lines' returned quantity and weight of the product (of the lines going to that
    // client, or to no other client when none is given), less what the bulletin's re-invoicing
    // orders other than the one given already hold; the gross weight is what is left times the
    // product's PESO_BRUTO.
    database.Code().Register(Procedure(
        "KAVRO_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO",
        {In("P_ID_BOLETIM_OCORRENCIA"), In("P_SEQUENCIAL_PRODUTO"), In("P_SEQUENCIAL_PEDIDO_REFATURA"),
         In("P_CLIENTE_DESTINO"), Argument{"P_QUANTIDADE_REFATURAR", ParamMode::Out},
         Argument{"P_PESO_REFATURAR", ParamMode::Out}, Argument{"P_QTDE_PESO_BRUTO_REFATURA", ParamMode::Out}},
        [](Call& call) {
            const bool semDestino = call.args.at(3).IsNull() || call.args.at(3).IsEmpty();
            Binds linhas{{"B", call.args.at(0)}, {"P", call.args.at(1)}};
            std::string destino = " AND CLIENTE_DESTINO_REFATURAMENTO IS NULL";
            if (!semDestino) {
                linhas.Set("C", call.args.at(3));
                destino = " AND NVL(CLIENTE_DESTINO_REFATURAMENTO, :C) = :C";
            }
            const std::string devolvido =
                " FROM KAVRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM WHERE ID_BOLETIM_OCORRENCIA_DEV = :B"
                " AND SEQUENCIAL_PRODUTO = :P" +
                destino;
            double quantidade = Primeiro(call.connection, "SELECT SUM(QUANTIDADE)" + devolvido, linhas);
            double peso = Primeiro(call.connection, "SELECT SUM(PESO)" + devolvido, linhas);
            Binds pedidos{{"B", call.args.at(0)}, {"P", call.args.at(1)}, {"O", Variant(Numero(call.args.at(2)))}};
            const std::string refaturado =
                " FROM KAVRO_VEN.ITEM_PEDIDO IT JOIN KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO BPR"
                " ON BPR.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO"
                " WHERE BPR.ID_BOLETIM_OCORRENCIA_DEV = :B AND IT.SEQUENCIAL_PRODUTO = :P"
                " AND IT.SEQUENCIAL_PEDIDO <> :O";
            quantidade -= Primeiro(call.connection, "SELECT SUM(IT.QUANTIDADE_EXPEDIDO)" + refaturado, pedidos);
            peso -= Primeiro(call.connection, "SELECT SUM(IT.QUANTIDADE_PESO)" + refaturado, pedidos);
            Binds produto{{"P", call.args.at(1)}};
            const double bruto = Primeiro(
                call.connection, "SELECT PESO_BRUTO FROM KAVRO_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :P", produto);
            quantidade = quantidade > 0 ? quantidade : 0;
            peso = peso > 0 ? peso : 0;
            call.args.at(4) = Variant(quantidade);
            call.args.at(5) = Variant(peso);
            call.args.at(6) = Variant(quantidade * bruto);
        }));
}

}  // namespace host
