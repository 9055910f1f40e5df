// The order form's own helpers that several of its files share: the statement tags, the dataset and
// header tests, the code values the lookups bind, the focus of a refusal and the statements the
// construction fills its queries with. Only the order form's files and its item checks include it.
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

}  // namespace detalhe_pedido
