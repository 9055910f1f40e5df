// The standalone pair's values.
#include "printing/common/U_ValoresAvulso.h"

#include "db/Query.h"
#include "rtl/SysUtils.h"

// Copies the four edits into the state a single time. Values read afterwards come from the state,
// so later changes to these edits do not show.
void LeValoresAvulso(TEstadoImpressao& E)
{
    const TF_CertificadoInspecaoAvulsa& f = E.FormAvulso();
    E.Consignatario = f.Edit2->Text();
    E.Destino = f.Edit4->Text();
    E.Remetente = f.Edit13->Text();
    E.Embarcador = f.Edit15->Text();
}

std::string ConsignatarioAvulso(const TEstadoImpressao& E)
{
    return E.Consignatario;
}

std::string DestinoAvulso(const TEstadoImpressao& E)
{
    return E.Destino;
}

std::string RemetenteAvulso(const TEstadoImpressao& E)
{
    // An empty text is returned when the state holds no sender.
    return E.Remetente.value_or("");
}

std::string EmbarcadorAvulso(const TEstadoImpressao& E)
{
    return E.Embarcador.value_or("");
}

std::string LacreOrigemAvulso(const TEstadoImpressao& E)
{
    const TF_CertificadoInspecaoAvulsa& f = E.FormAvulso();
    // Example: seal "123" and origin "45" give "123 / 45".
    return f.Edit6->Text() + " / " + f.Edit14->Text();
}

std::string CidadeAvulso(const TEstadoImpressao& E)
{
    // This reads the current row of the company query, so that query must already be open.
    return E.FormAvulso().Q_Empresa->FieldByName("DESCRICAO_CIDADE")->AsString();
}

std::string ObservacaoAvulso(const TEstadoImpressao& E)
{
    return Trim(E.FormAvulso().Memo1->Text());
}
