// The statements of the list layouts: the rebuilding of the printed orders (KAVRO.CLAUSULA_IN key
// 0) from the rows selected in the host's order grid, the per-invoice certificate-composition
// statement that replaces the host's report, and the sender rule's company lookup.
#pragma once

#include "framework/KavroShared.h"
#include "rtl/SysUtils.h"

class TQuery;
class TF_CertificadoInspecao;
struct TEstadoImpressao;

// Key 0 cleared, then one row per row selected in DBGrid2, in the order of its selected list,
// with that row's SEQUENCIAL_PEDIDO as a number. Q_Pedidos goes back to the row it stood on.
KAVRO_SHARED void RefazSelecaoPedidos(TF_CertificadoInspecao& Form);

// The report replaced by the per-invoice statement (with `ComItensNota`, its variant with each
// invoice's item count and the order's certificate observation): the SQL cleared, which closes
// the query, the statement's lines added one by one, the query opened. Its rows come invoice by
// invoice, each by product code; the host's statement is not put back.
KAVRO_SHARED void AbreRelatorioPorNota(TQuery& Relatorio, bool ComItensNota);

// The sender rule on the first report row: when its REMETENTE is exactly "CORVELHA" the sender is
// company 3's legal name (empty without that company) and the shipper "FRIGORIFICO VIMARU LTDA";
// the state's Remetente and Embarcador are then set and the rule answers true.
KAVRO_SHARED bool RegraRemetente(TEstadoImpressao& E);
// The sender rule; where it does not apply, the sender and the shipper typed in edit_remetente and
// edit_embarcador (when they hold more than blanks), else the first row's REMETENTE and EMBARCADOR.
KAVRO_SHARED void RemetenteEmbarcadorDigitados(TEstadoImpressao& E);

// The billing date of the print's company: KAVRO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO of the
// CODIGO_EMPRESA of the report's current row. Never fails: no row, a NULL date, a company code
// that is not a whole number (it goes into the statement's text) or any error gives today's
// date, without a message.
[[nodiscard]] KAVRO_SHARED TDateTime DataFaturamento(TQuery& Relatorio);
// The issue date of the form's edit_data_emissao when it is set (greater than 0), else the billing
// date of the report's current row.
[[nodiscard]] KAVRO_SHARED TDateTime DataEditadaOuFaturamento(const TEstadoImpressao& E);
