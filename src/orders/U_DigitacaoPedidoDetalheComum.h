// The order form's own helpers that several of its files share: the statement tags, the dataset and
// header tests, the code values the lookups bind, the focus of a refusal and every statement the form
// sends, whose texts its statements files hold. Only the order form's files and its item checks
// include it.
#pragma once

#include <initializer_list>
#include <string>

#include "db/DataSet.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "vcl/Controls.h"

namespace detalhe_pedido {

const char* const kTag = "/*PRG#270*/";

inline bool Editando(const TDataSet* d)
{
    return d->State() == dsEdit || d->State() == dsInsert;
}

// Whether the order was invoiced again from a return bulletin. A header statement without the
// column is a fault to report, not an order that may be changed.
inline bool Refaturado(TDataSet* cabecalho)
{
    return cabecalho->FieldByName("PEDIDO_REFATURADO")->AsInteger() == 1;
}

// A header code as the lookups bind it: a whole number, 0 for text that is no number.
inline int NumeroCodigo(TField* campo)
{
    return StrToIntDef(Trim(campo->AsString()), 0);
}

// What a species of the customer or the agent writes into the header's minimum-instalment text.
inline std::string TextoMinimoParcela(const std::string& valida, const std::string& valor)
{
    return valida == "1" ? FormatFloat(",0.00", StrToFloatDef(valor, 0)) : std::string("Não há");
}

const char* const kAdvertencia = ".:: Advertência ::.";

const char* const kTagBoletim = "/*PRG# 8339*/";

// ---- The statements the construction fills its queries with (U_DigitacaoPedidoDetalheInstrucoes.cpp)

// The header's client by its entity code, with its limits, its state and whether it has sections.
void SqlCliente(TStringList& sql);

void SqlEntidade(TStringList& sql);

// The credit figures straight from the client's packages.
void SqlCreditoCliente(TStringList& sql);

// The same figures from the client's latest replicated history row.
void SqlCreditoClienteRpl(TStringList& sql);

// The other orders of the emission day: the client's, or its network's when the head office
// carries the per-order limit.
void SqlPedidosDia(TStringList& sql);

// The order category's credit block, approval and stock rules.
void SqlCategoria(TStringList& sql);

// The logo of the client's outside credit analysis.
void SqlLogoAnaliseCredito(TStringList& sql);

// Whether the company controls credit analysis and the user may ask for credit.
void SqlPermissaoSolicitaCredito(TStringList& sql);

// The items' update when the commission of an item may be changed: the columns the item form
// edits, and none of the others.
void SqlUpdateItemPedido(TStringList& sql);

// The order's items with their product, billing, price-table and lot data, the order-wide totals
// (a cancelled item counts 0) and each row's place.
void SqlItemPedido(TStringList& sql);

void SqlInsereItemPedido(TStringList& sql);

void SqlModificaItemPedido(TStringList& sql);

void SqlExcluiItemPedido(TStringList& sql);

// Every item of the order, deleted and committed.
void SqlExcluiItensPedido(TStringList& sql);

// The order's weight without its cancelled items.
void SqlPeso(TStringList& sql);

// The customer's own address and, with :LOCAL_ENTREGA 1, each of its delivery addresses.
void SqlLocalEntrega(TStringList& sql);

// The freight modalities: the customer's own and the company's default first; layouts before
// version 4 of the electronic invoice know no modalities 3 and 4.
void SqlModalidadePadrao(TStringList& sql);

void SqlCondicaoDesconto(TStringList& sql);

void SqlHistoricoReentrega(TStringList& sql);

// The prices of one product in the header's terms.
void SqlPplTabelaPreco(TStringList& sql);

// The client's own price tables.
void SqlTabelasPrecoCliente(TStringList& sql);

void SqlCalculaFator(TStringList& sql);

void SqlTruncaValor(TStringList& sql);

// Whether the agent's commission type is composed.
void SqlTipoComissao(TStringList& sql);

// The lot rows of an item: one in expedition has some.
void SqlLotesItem(TStringList& sql);

// The release of the item, else one of the same keys bound to no item (Oracle sorts the NULLs last).
void SqlLiberacaoPreco(TStringList& sql);

// The bulletin's products for the re-invoicing client, with the returned item's data.
void SqlItensBoletim(TStringList& sql);

// The order's re-invoiced items, with the columns the insert writes.
void SqlItemRefaturamento(TStringList& sql);

void SqlInsereItemRefaturado(TStringList& sql);

// The components of a composed product.
void SqlComposicao(TStringList& sql);

// The order's items with each one's store quantities, their names and the total distributed.
void SqlItemDistribuicaoRede(TStringList& sql);

// A distribution row's store quantities written back.
void SqlModificaDistribuicaoRede(TStringList& sql);

// The order's situation as the list computes it, with the figures it is computed from.
void SqlSituacaoPedido(TStringList& sql);

// The header's payment species with its checkout integration.
void SqlEspecieCobranca(TStringList& sql);

// The agent's commission entries of the order, with their running balance.
void SqlComissaoPedido(TStringList& sql);

// ---- The header's statements (U_DigitacaoPedidoDetalheInstrucoesCabecalho.cpp): the opening and
// the credit

// The customer's state by the customer's own code.
std::string SqlUfCliente();

// How many of the customer's own species the payment condition allows.
void SqlQuantidadeEspeciesPermitidas(TStringList& sql);

// Whether the user sees the order's freight.
void SqlVisualizaFrete(TStringList& sql);

// The agent the user is, with its default sale.
void SqlAgenteUsuario(TStringList& sql);

// The customer's species rows, and whether the typed one is among them.
void SqlEspecieDoCliente(TStringList& sql);

// Whether the typed species is the agent's.
void SqlEspecieDoAgente(TStringList& sql);

// Whether the category has the customer consulted at the registry.
void SqlCategoriaConsultaSefaz(TStringList& sql);

// The client's occurrence of an order released by hand from the registry hold.
void SqlInsereOcorrenciaHabilitacao(TStringList& sql);

// -- The customer and the agent

// The regions a customer look-up keeps to: any, the header's, or the agent's (the IN-clause rows
// of key 2).
enum class RegiaoCliente { Todas, Informada, DoAgente };

// The agents of the customer in its sales region, each with how many the customer has.
void SqlAgentesCliente(TStringList& sql);

// The agent's sales regions.
void SqlRegioesAgente(TStringList& sql);

// The customer's species the payment condition allows, its default first.
void SqlEspeciesCliente(TStringList& sql);

// The agent's species.
void SqlEspeciesAgente(TStringList& sql);

// The customer's section with its price table.
void SqlSecaoCliente(TStringList& sql);

// The user's sales team of that code.
void SqlEquipeVenda(TStringList& sql);

// The user's sales teams the agent is a member of (any agent for 0).
void SqlEquipesAgente(TStringList& sql);

// The search of the customers: the agent's when asked, in the region typed or in the agent's
// regions (the IN-clause rows of key 2).
std::string SqlPesquisaCliente(bool doAgente, RegiaoCliente regiao);

// Whether the entity is a customer of the agent, in the regions asked.
void SqlClienteDoAgente(TStringList& sql, RegiaoCliente regiao);

// The customer's default category, of the agent's or the customer's in the mode's order.
std::string SqlCategoriasPadrao(int modo);

// The customer's price tables, its default first, in the company when asked.
void SqlTabelasPadraoCliente(TStringList& sql, bool daEmpresa);

// The agent's price tables with how many there are, in the company when asked.
void SqlTabelasPadraoAgente(TStringList& sql, bool daEmpresa);

// The conditions the customer's situation allows that the price table takes, the principal ones
// when asked.
void SqlCondicoesCliente(TStringList& sql, bool principal);

// The species of the customer's, or else the agent's, own list.
std::string SqlEspeciesProprias(bool doCliente);

// The postal code and its city of the customer's entity, or of the customer's own detail.
void SqlCepCliente(TStringList& sql, bool daEntidade);

// The search of the agents of the user's sales teams, of the team typed when asked.
std::string SqlPesquisaAgenteEquipe(bool comEquipe);

// The search of the agents of the sales regions: of the region typed, of the user's regions, of the
// customer typed, as asked.
std::string SqlPesquisaAgenteRegiao(bool comRegiao, bool doUsuario, bool doCliente);

// Whether the agent typed works in a sales region: the region typed, the user's, as asked.
void SqlAgenteDaRegiao(TStringList& sql, bool comRegiao, bool doUsuario);

// The agent typed among the user's sales teams, of the team typed when asked.
void SqlAgenteDaEquipe(TStringList& sql, bool comEquipe);

// The search of the customer's sections.
std::string SqlPesquisaSecao();

// The search of the user's sales teams.
std::string SqlPesquisaEquipeVenda();

// -- The header fields

// How many registry holds the shipping customer has.
void SqlBloqueioSefazCliente(TStringList& sql);

// The price table of that number, when it is the customer's, or the agent's for a customer without
// tables of its own, in the order's company when the tables are per company.
void SqlTabelaClienteAgente(TStringList& sql);

// The currency index of the company's price table of that number, with its negotiation.
void SqlIndiceTabela(TStringList& sql);

// Whether the customer's situation allows the condition, with instalments, in the company.
void SqlCondicaoPermitida(TStringList& sql);

// The customer's species the condition allows, its default first.
void SqlEspeciePadraoCliente(TStringList& sql);

// The species of the customer's latest invoiced order of the category in the company.
void SqlEspecieUltimoPedido(TStringList& sql);

// The species when the condition allows it.
void SqlEspeciePermitida(TStringList& sql);

// The shipping customer's name, when it is the agent's customer.
void SqlClienteRemessa(TStringList& sql);

// The customer's return invoice, open and of a category that asks for a bulletin.
void SqlNotaDevolucao(TStringList& sql);

// The search of the categories the mode offers that the order's company may use.
std::string SqlPesquisaCategorias(int modo);

// The category typed, when the mode offers it, with whether it invoices missing products.
std::string SqlCategoriaDoPedido(int modo);

// The price table's occurrences, the latest first, of the company's table when asked.
void SqlOcorrenciasTabela(TStringList& sql, bool daEmpresa);

// The price table's name, of the company's table when asked.
void SqlDescricaoTabela(TStringList& sql, bool daEmpresa);

// Whether the price table takes the condition.
std::string SqlTabelaAceitaCondicao();

// The search of the conditions the customer's situation allows, with instalments, in the company,
// that the price table takes.
std::string SqlPesquisaCondicao();

// Whether the species is in the customer's, or else the agent's, own list.
std::string SqlEspecieDoClienteOuAgente(bool doCliente);

// The search of the customer's, or else the agent's, species the condition allows.
std::string SqlPesquisaEspecies(bool doCliente);

// The agent's, the customer's and the condition's discounts with their limits, and the customer's
// free-zone registration with the category's free-zone rate for its state.
void SqlDescontos(TStringList& sql);

// The search of the customer's delivery locations.
std::string SqlPesquisaLocalEntrega();

// The customer's own order number written into the order.
std::string SqlGravaPedidoCliente();

// The search of the ports.
std::string SqlPesquisaPorto();

// The search of the shipping customers, the agent's when asked.
std::string SqlPesquisaClienteRemessa(bool doAgente);

// The search of the company's open return invoices of a category that asks for a bulletin.
std::string SqlPesquisaNotaDevolucao();

// ---- The statements of the items and the saving (U_DigitacaoPedidoDetalheInstrucoesGravacao.cpp):
// the items

// How many items the order has.
void SqlQuantidadeItens(TStringList& sql);

// The item's export row deleted.
void SqlExcluiExportacaoItem(TStringList& sql);

// The item's store distribution rows deleted.
void SqlExcluiDistribuicaoItem(TStringList& sql);

// The currency index of the company's price table of that number.
void SqlIndiceDolarTabela(TStringList& sql);

// An item's prices and minimum negotiated weight written back.
void SqlAtualizaPrecoItem(TStringList& sql);

// The item's expedition mark, its product and how many lot rows it has.
void SqlLotesExpedicaoItem(TStringList& sql);

// The agent's price tables not cancelled, with the search's column titles when asked, of the company
// when the tables are per company.
std::string SqlTabelasAgente(bool comTitulos, bool daEmpresa);

// The new item's distribution row, when it has none, with the stores of the order's first
// distributed item (else none).
void SqlDistribuicaoNovoItem(TStringList& sql);

// -- The saving, the closing and the reopening

// How many of the order's items are expedited with no quantity expedited.
void SqlItensExpedidosSemQuantidade(TStringList& sql);

// The agent's minimum order for the species.
void SqlPedidoMinimoEspecieAgente(TStringList& sql);

// The order's closing mark and packing list.
void SqlFechadoRomaneio(TStringList& sql);

// The bulletin the order re-invoices, when the order ships goods back, marked as waiting for
// its re-invoicing.
void SqlBoletimPendenteRefaturamento(TStringList& sql);

// The package's check of the order, then its closing with its store orders, committed; a refusal
// raises the package's message and changes nothing.
void SqlFechaPedido(TStringList& sql);

// Whether the order's packing list has its vehicle and its seal.
void SqlLacreRomaneio(TStringList& sql);

// The order marked to be validated again.
void SqlRevalidaPedido(TStringList& sql);

// How many of the order's invoices were refused.
void SqlNotasDenegadas(TStringList& sql);

// How many distinct species of the customer the condition allows.
void SqlQuantidadeEspeciesCliente(TStringList& sql);

// Whether a transfer order generated the order.
void SqlOrdemTransferencia(TStringList& sql);

// Whether the order's invoice is an authorized outgoing one.
void SqlNotaSaidaAutorizada(TStringList& sql);

// The order opened again, committed; a distributed order is also taken out of cancellation and
// loses its store orders.
void SqlReabrePedido(TStringList& sql, bool distribuidos);

// -- The store distribution

// Whether orders were generated from the order.
void SqlPedidosGerados(TStringList& sql);

// Whether the order's origin is distributed to the stores.
void SqlDistribuicaoOrigem(TStringList& sql);

// A distribution row for each of the order's items without one (a statement of a distribution
// block).
std::string SqlInsereLinhasDistribuicao();

// The store of the column written into the order's distribution rows (a statement of a
// distribution block).
std::string SqlGravaLojaDistribuicao(int coluna);

// -- The re-invoicing

// The order's item of the product.
void SqlItemDoProduto(TStringList& sql);

// The order marked as expedited.
void SqlMarcaExpedido(TStringList& sql);

// A component of a composed product, inserted as a bulletin item with no quantity nor price.
void SqlInsereComponente(TStringList& sql);

// How many of the order's items have no price.
void SqlItensSemPreco(TStringList& sql);

// The re-invoicing order deleted with its items and its bulletin link, committed.
void SqlExcluiPedidoRefaturado(TStringList& sql);

}  // namespace detalhe_pedido
