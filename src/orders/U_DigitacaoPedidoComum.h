// The order list's own declarations that its files share: the statement tag, every statement of
// the list (U_DigitacaoPedidoInstrucoes.cpp) and the helpers of several of its files. Only the order
// list's files and its print form include it.
#pragma once

#include <memory>
#include <string>

#include "db/DataSet.h"

class TComponent;
class TConsultaCadastroPedido;
class TQuery;
class TStringList;
class TUpdateSQL;

namespace digitacao_pedido {

const char* const kTag = "/*PRG# 0263*/";

// Whether the listed order is cancelled: its situation, the computed situation and its condition.
inline bool Cancelado(TDataSet* pedido)
{
    return pedido->FieldByName("SITUACAO")->AsString() == "C" &&
           pedido->FieldByName("SITUACAO_PEDIDO")->AsString() == "CA" &&
           pedido->FieldByName("CONDICAO_PEDIDO")->AsString() == "CANCELADO";
}

// The registry client of a new list: the one installed by SetCriaConsultaCadastroPedido, or the
// services' own.
[[nodiscard]] std::unique_ptr<TConsultaCadastroPedido> NovaConsultaCadastro(TComponent* owner);

// The header dataset's statement. It has a level more than its three (a plain wrapper) so that the
// base's criteria filter and title sort can append their lines after the outer level's own WHERE;
// each search marker stands on a line of its own because the search replaces line by line.
void SqlPedidos(TStringList& sql);

// The order situation's cases after "Pendente", up to "Reprovado", which the order print's listing
// names as the list does.
void CasosSituacaoPedido(TStringList& sql);

// The order's invoice the list shows, as NOTA_SAIDA: its latest that is not cancelled, else its
// latest; an order with several invoices stays one row. SituacaoNotaSaida gives its situation.
void JuncaoNotaSaida(TStringList& sql);
void SituacaoNotaSaida(TStringList& sql);

void SqlAtualizacao(TUpdateSQL& upd);

void SqlObservacoes(TQuery& q, TUpdateSQL& upd);

void SqlEmpresa(TStringList& sql);

void SqlParametros(TStringList& sql);

void SqlItensPedido(TStringList& sql);

void SqlAcordoComercial(TStringList& sql);

// The user's rights on the list, and whether the user may release sales prices.
void SqlPermissoesUsuario(TStringList& sql);
void SqlLiberacaoPrecoUsuario(TStringList& sql);

// The charge species of a sales region; :id_especie_cobranca 0 reads them all.
void SqlEspeciesCobrancaRegiao(TStringList& sql);

// The order's invoices that are not cancelled, and the return bulletin it was invoiced again from.
void SqlNotasSaidaPedido(TStringList& sql);
void SqlBoletimPedidoRefaturado(TStringList& sql);

// Whether the installation numbers its orders itself, and its billing method.
void SqlConfiguracaoNumeracao(TStringList& sql);

// The client's registry data, the consultation recorded, the hold of a client inactive in the
// registry and whether the client is held so.
void SqlCadastroCliente(TStringList& sql);
void SqlInsereOcorrenciaCliente(TStringList& sql);
void SqlInsereBloqueioInativoSefaz(TStringList& sql);
void SqlBloqueioInativoSefaz(TStringList& sql);

// A new order's numbering record.
void SqlInsereOcorrenciaPedido(TStringList& sql);

// The company's next due day after :data.
void SqlVencimentoProrrogado(TStringList& sql);

// The reserved invoice numbers of an order: its rows removed, another order's reason for the same
// number, its row written; and its rows removed when the order is deleted.
void SqlExcluiNumeroReservado(TStringList& sql);
void SqlNumeroReservadoOutroPedido(TStringList& sql);
void SqlInsereNumeroReservado(TStringList& sql);
void SqlExcluiInutilizacaoPedido(TStringList& sql);

// One audit row, committed on its own; a failure is ignored.
void SqlLogAuditoria(TStringList& sql);

// The pending orders of the user's agent typed on earlier days, the soonest cancellation first,
// and the number of them with a delivery date to come.
void SqlPedidosPendentesAnteriores(TStringList& sql);
void SqlPedidosEntregaFutura(TStringList& sql);

// What the search puts into the header statement's markers: the period, a field's comparison with
// a bound value, the situations and the production states chosen.
extern const char* const kFiltroPeriodo;
[[nodiscard]] std::string FiltroCampo(const std::string& coluna, const std::string& operador,
                                      const std::string& parametro);
[[nodiscard]] std::string FiltroSituacoes(const std::string& lista);
[[nodiscard]] std::string FiltroProducaoEncomenda(const std::string& lista);

// The listed orders written under key 2 of KAVRO.CLAUSULA_IN: the items' marker, the marker the
// loading-list screens take and the one of the order print form.
extern const char* const kFiltroItensListados;
extern const char* const kFiltroPedidosListados;
extern const char* const kFiltroPedidosImpressao;

// The name of a sales team of the user's, and of a region (among the user's own when asked).
void SqlEquipeVendaUsuario(TStringList& sql);
void SqlRegiaoVenda(TStringList& sql, bool somenteDoUsuario);

// The search box's look-ups: clients by the name the company lists them by, the user's sales teams,
// and "< Todas >" before the regions (the user's own when asked).
[[nodiscard]] std::string SqlPesquisaCliente(bool razaoSocial);
[[nodiscard]] std::string SqlPesquisaEquipeVenda();
[[nodiscard]] std::string SqlPesquisaRegiaoVenda(bool somenteDoUsuario);

// The freight modalities of a loading list's orders, and the client's overdue titles and returned
// cheques where the company checks them before a loading list takes an order.
void SqlModalidadesFreteRomaneio(TStringList& sql);
void SqlTitulosVencidosCliente(TStringList& sql);

// The order's link to the routing system, and whether the user may build loading lists here.
void SqlRetornoRoteirizadorPedido(TStringList& sql);
void SqlPermiteGerarRomaneio(TStringList& sql);

// The deletion routines, each one block that commits.
void SqlExcluiPedidoRoteirizador(TStringList& sql);
void SqlExcluiPedido(TStringList& sql);
void SqlExcluiIntegracao(TStringList& sql);

}  // namespace digitacao_pedido
