// The list layouts' own block values.
#include "printing/common/U_ValoresLista.h"

#include "db/Query.h"
#include "printing/common/U_CertificadoInspecao.h"

namespace {
const std::string kDiversos = "DIVERSOS";
}  // namespace

std::string NotasLista(const TEstadoImpressao& E)
{
    return E.NotaTroca ? *E.NotaTroca : E.Campo("NOTAS");
}

std::string ConsignatarioLista(const TEstadoImpressao& E)
{
    return E.Form().vImprimeDiversos ? kDiversos : E.Consignatario;
}

std::string DestinoLista(const TEstadoImpressao& E)
{
    return E.Form().vImprimeDiversos ? kDiversos : E.Campo("DESTINO");
}

std::string RemetenteRelatorio(const TEstadoImpressao& E)
{
    return E.Campo("REMETENTE");
}

std::string EmbarcadorRelatorio(const TEstadoImpressao& E)
{
    return E.Campo("EMBARCADOR");
}

std::string NomeEmpresa(const TEstadoImpressao& E)
{
    return E.Form().Q_Empresa->FieldByName("NOME_EMPRESA")->AsString();
}

std::string DestinoRelatorio(const TEstadoImpressao& E)
{
    return E.Campo("DESTINO");
}

std::string OrigemOuSif(const TEstadoImpressao& E)
{
    const std::string origem = E.Campo("ESTABELECIMENTO_ORIGEM");
    return !origem.empty() ? origem : "S.I.F " + E.Campo("SIF");
}

std::string OrigemOuSifDesdobramento(const TEstadoImpressao& E)
{
    const TF_CertificadoInspecao& form = E.Form();
    return form.CheckBox2->Checked() ? form.edtEstabelecimentoOrigem->Text() : OrigemOuSif(E);
}

std::string LacreSif(const TEstadoImpressao& E)
{
    return E.Campo("NUMERO_LACRE") + " / S.I.F " + E.Campo("SIF");
}
