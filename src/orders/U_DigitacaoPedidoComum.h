// The order list's own declarations that its files share: the statement tag and the statements its
// construction fills its queries with (U_DigitacaoPedidoInstrucoes.cpp). Only the order list's files
// and its print form include it.
#pragma once

class TQuery;
class TStringList;
class TUpdateSQL;

namespace digitacao_pedido {

const char* const kTag = "/*PRG# 0263*/";

void SqlPedidos(TStringList& sql);

// The order situation's cases after "Pendente", up to "Reprovado", which the order print's listing
// names as the list does.
void CasosSituacaoPedido(TStringList& sql);

void SqlAtualizacao(TUpdateSQL& upd);

void SqlObservacoes(TQuery& q, TUpdateSQL& upd);

void SqlEmpresa(TStringList& sql);

void SqlParametros(TStringList& sql);

void SqlItensPedido(TStringList& sql);

void SqlAcordoComercial(TStringList& sql);

}  // namespace digitacao_pedido
