// Demo stand-ins for the host's stored code that the shell and the outside-service clients call,
// with plausible behaviour, for the demo database. Test fixtures register their own stand-ins
// instead; nothing here is registered unless asked for.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "oracle/Oracle.h"

namespace host {

// KAVRO.PKG_KAVRO (session company, the user's rights), KAVRO.SET_NLS_PARAMETERS,
// KAVRO.PKG_ERRO.MENSAGEM_ERRO, KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL, KAVRO.SO_NUMERO,
// KAVRO_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO, KAVRO_FRO.DESCRICAO_EQUIPAMENTO and
// KAVRO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO, on the tables of schema/demo/demo_objects.sql.
void RegisterDemoPackages(oracle::Database& database);

// The order and price functions of the order list's statement (item total, mix factor, items
// awaiting a price release, the customer's name), the weight of an order's items, the client's
// credit figures and their payment species, their replicated history, the business-day calendar
// (Monday to Friday), the text of a delivery address, the discount-condition functions (no
// condition: 0), the moves of an order up or down its loading list, and the order's validation
// before it closes, its store-network split and the split undone; RegisterDemoPackages registers
// them too.
void RegisterDemoOrderPackages(oracle::Database& database);

// KAVRO.PERMISSAO_EMPRESA (the session user's companies) and KAVRO_VEN.PKG_TABELA_PRECO.PRECO_MINIMO
// (the table's price of a product), which the price release calls; RegisterDemoOrderPackages
// registers them too.
void RegisterDemoPriceReleasePackages(oracle::Database& database);

// The stock balances of both stock versions, the sales quota and the average weight per unit that
// the order item form shows, from the demo stock figures; RegisterDemoOrderPackages registers them
// too.
void RegisterDemoStockPackages(oracle::Database& database);

// KAVRO_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO: what is left to invoice again of
// a return bulletin's product; RegisterDemoOrderPackages registers it too.
void RegisterDemoReinvoicingPackages(oracle::Database& database);
// The row KAVRO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO gives for one call.
using PPLTabelaPrecoBody = std::function<oracle::Row(oracle::Call&)>;
// Its fourteen columns, in order.
[[nodiscard]] const std::vector<std::string>& ColunasPPLTabelaPreco();
// The demo's row: from the product's price on the table (KAVRO_VEN.ITEM_PRECO), sold (VENDA_LIBERADA
// 1) when there is one; table, minimum and minimum-table price equal to it, maximum ten times it;
// the FIFO campaign's price of the product (KAVRO_VEN.CAMPANHA_FIFO_ITEM) as the FIFO and the
// promotional price; the rest 0 or Null.
[[nodiscard]] oracle::Row PPLTabelaPrecoDemo(oracle::Connection& connection, const Variant& tabela,
                                             const Variant& produto, const Variant& campanha = Variant::Null());
// KAVRO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO (its row from `ppl`, the demo's when empty),
// KAVRO_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA (the product's price on the table, 0 without one)
// and KAVRO_VEN.PESO_BRUTO_PRODUTO (the quantity times the product's PESO_BRUTO);
// RegisterDemoPriceReleasePackages registers them too.
void RegisterDemoPricePackages(oracle::Database& database, PPLTabelaPrecoBody ppl = {});

}  // namespace host
