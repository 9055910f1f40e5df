// The values of the standalone pair: every one an edit of the host's standalone-certificate form,
// printed as typed, and the item query's VOLUME; the consignee, destination, sender and shipper
// as the layout read them before the first item.
#pragma once

#include <string>

#include "framework/KavroShared.h"
#include "printing/common/U_CertificadoInspecaoAvulsa.h"
#include "printing/common/U_CursorPagina.h"

template <TEdit* TF_CertificadoInspecaoAvulsa::*Edit>
std::string TextoAvulso(const TEstadoImpressao& E)
{
    return (E.FormAvulso().*Edit)->Text();
}

// Consignee, destination, sender and shipper read once: Edit2, Edit4, Edit13 and Edit15.
KAVRO_SHARED void LeValoresAvulso(TEstadoImpressao& E);
KAVRO_SHARED std::string ConsignatarioAvulso(const TEstadoImpressao& E);
KAVRO_SHARED std::string DestinoAvulso(const TEstadoImpressao& E);
KAVRO_SHARED std::string RemetenteAvulso(const TEstadoImpressao& E);
KAVRO_SHARED std::string EmbarcadorAvulso(const TEstadoImpressao& E);
// The seal number, " / " and the establishment of origin (Edit6, Edit14).
KAVRO_SHARED std::string LacreOrigemAvulso(const TEstadoImpressao& E);
// DESCRICAO_CIDADE of the standalone form's company query.
KAVRO_SHARED std::string CidadeAvulso(const TEstadoImpressao& E);
// The observation memo's text, trimmed.
KAVRO_SHARED std::string ObservacaoAvulso(const TEstadoImpressao& E);
