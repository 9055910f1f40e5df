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

// The credit figures straight from the client's packages.
void SqlCreditoCliente(TStringList& sql);

// The same figures from the client's latest replicated history row.
void SqlCreditoClienteRpl(TStringList& sql);

// The other orders of the emission day: the client's, or its network's when the head office
// carries the per-order limit.
void SqlPedidosDia(TStringList& sql);

// The items' update when the commission of an item may be changed: the columns the item form
// edits, and none of the others.
void SqlUpdateItemPedido(TStringList& sql);

// The order's items with their product, billing, price-table and lot data, the order-wide totals
// (a cancelled item counts 0) and each row's place.
void SqlItemPedido(TStringList& sql);

void SqlInsereItemPedido(TStringList& sql);

void SqlModificaItemPedido(TStringList& sql);

// The order's weight without its cancelled items.
void SqlPeso(TStringList& sql);

// The customer's own address and, with :LOCAL_ENTREGA 1, each of its delivery addresses.
void SqlLocalEntrega(TStringList& sql);

// The freight modalities: the customer's own and the company's default first; layouts before
// version 4 of the electronic invoice know no modalities 3 and 4.
void SqlModalidadePadrao(TStringList& sql);

void SqlCondicaoDesconto(TStringList& sql);

void SqlHistoricoReentrega(TStringList& sql);

}  // namespace detalhe_pedido
