// The data-block values that the list layouts read their own way: a report field by its name, the
// invoice numbers of a page per invoice, the DIVERSOS rule without override edits, the document's
// sender and shipper without the transfer split, the company's name. The usual sources are in
// U_ValoresBloco.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "framework/KavroShared.h"
#include "printing/common/U_CursorPagina.h"

class TEdit;

// A field's name as a template argument: CampoRelatorio<"PONTO_EMBARQUE">.
template <std::size_t N>
struct TNomeCampo {
    constexpr TNomeCampo(const char (&Nome)[N]) { std::copy_n(Nome, N, Texto); }  // NOLINT: implicit
    char Texto[N];
};
// The field of the report row current now, as text.
template <TNomeCampo Nome>
std::string CampoRelatorio(const TEstadoImpressao& E)
{
    return E.Campo(Nome.Texto);
}

// The edit's text as typed when it holds more than blanks, else the field of the row current now.
[[nodiscard]] KAVRO_SHARED std::string DigitadoOuCampo(const TEstadoImpressao& E, const TEdit& Edit, const char* Campo);

// NOTAS of the report row current now; in the block of an invoice change, that invoice's number.
KAVRO_SHARED std::string NotasLista(const TEstadoImpressao& E);
// "DIVERSOS" while the form's vImprimeDiversos is set, else the document's consignee (the
// destination of the row current now): no override edit is read here.
KAVRO_SHARED std::string ConsignatarioLista(const TEstadoImpressao& E);
KAVRO_SHARED std::string DestinoLista(const TEstadoImpressao& E);
// The document's sender and shipper (the state's, else the row's), whatever the transfer split says.
KAVRO_SHARED std::string RemetenteDocumento(const TEstadoImpressao& E);
KAVRO_SHARED std::string EmbarcadorDocumento(const TEstadoImpressao& E);
// The text of edVias as typed (empty prints nothing).
KAVRO_SHARED std::string ViasDigitadas(const TEstadoImpressao& E);
// NOME_EMPRESA of the form's company query.
KAVRO_SHARED std::string NomeEmpresa(const TEstadoImpressao& E);
// ESTABELECIMENTO_ORIGEM when not empty, else "S.I.F " and SIF; the second reads the transfer
// split's edit first when the split is checked.
KAVRO_SHARED std::string OrigemOuSif(const TEstadoImpressao& E);
KAVRO_SHARED std::string OrigemOuSifDesdobramento(const TEstadoImpressao& E);
// NUMERO_LACRE, " / S.I.F " and SIF.
KAVRO_SHARED std::string LacreSif(const TEstadoImpressao& E);
// DIVERSOS decided for this print (the form's vImprimeDiversos), and not.
KAVRO_SHARED bool ComDiversos(const TEstadoImpressao& E);
KAVRO_SHARED bool SemDiversos(const TEstadoImpressao& E);
