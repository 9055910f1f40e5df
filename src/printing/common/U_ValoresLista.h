// The data-block values that the list layouts read their own way: the invoice numbers of a page
// per invoice, the DIVERSOS rule without override edits, the report's own sender and shipper, the
// company's name. The usual sources are in U_ValoresBloco.h.
#pragma once

#include <string>

#include "framework/KavroShared.h"
#include "printing/common/U_CursorPagina.h"

// NOTAS of the report row current now; in the block of an invoice change, that invoice's number.
KAVRO_SHARED std::string NotasLista(const TEstadoImpressao& E);
// "DIVERSOS" while the form's vImprimeDiversos is set, else the document's consignee (the
// destination of the row current now): no override edit is read here.
KAVRO_SHARED std::string ConsignatarioLista(const TEstadoImpressao& E);
KAVRO_SHARED std::string DestinoLista(const TEstadoImpressao& E);
// REMETENTE and EMBARCADOR of the row current now, whatever the transfer split says.
KAVRO_SHARED std::string RemetenteRelatorio(const TEstadoImpressao& E);
KAVRO_SHARED std::string EmbarcadorRelatorio(const TEstadoImpressao& E);
// NOME_EMPRESA of the form's company query.
KAVRO_SHARED std::string NomeEmpresa(const TEstadoImpressao& E);
// DESTINO of the row current now.
KAVRO_SHARED std::string DestinoRelatorio(const TEstadoImpressao& E);
// ESTABELECIMENTO_ORIGEM when not empty, else "S.I.F " and SIF; the second reads the transfer
// split's edit first when the split is checked.
KAVRO_SHARED std::string OrigemOuSif(const TEstadoImpressao& E);
KAVRO_SHARED std::string OrigemOuSifDesdobramento(const TEstadoImpressao& E);
// NUMERO_LACRE, " / S.I.F " and SIF.
KAVRO_SHARED std::string LacreSif(const TEstadoImpressao& E);
