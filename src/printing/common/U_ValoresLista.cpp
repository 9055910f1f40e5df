// The list layouts' own block values.
#include "printing/common/U_ValoresLista.h"

#include "db/Query.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "rtl/SysUtils.h"
#include "vcl/StdCtrls.h"

namespace {
// One constant feeds both ConsignatarioLista and DestinoLista, so the two boxes print the same
// word while vImprimeDiversos is set.
const std::string kDiversos = "DIVERSOS";
}  // namespace

std::string DigitadoOuCampo(const TEstadoImpressao& E, const TEdit& Edit, const char* Campo)
{
    const std::string texto = Edit.Text();
    // Only the test is trimmed. "  12 " is returned with its blanks, while "   " counts as empty
    // and reads the row's field instead.
    return !Trim(texto).empty() ? texto : E.Campo(Campo);
}

std::string NotasLista(const TEstadoImpressao& E)
{
    // A set NotaTroca wins even when its text is empty; only an unset one falls back to NOTAS.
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

std::string RemetenteDocumento(const TEstadoImpressao& E)
{
    return E.Remetente ? *E.Remetente : E.Campo("REMETENTE");
}

std::string EmbarcadorDocumento(const TEstadoImpressao& E)
{
    return E.Embarcador ? *E.Embarcador : E.Campo("EMBARCADOR");
}

std::string ViasDigitadas(const TEstadoImpressao& E)
{
    return E.Form().edVias->Text();
}

std::string NomeEmpresa(const TEstadoImpressao& E)
{
    return E.Form().Q_Empresa->FieldByName("NOME_EMPRESA")->AsString();
}

std::string OrigemOuSif(const TEstadoImpressao& E)
{
    const std::string origem = E.Campo("ESTABELECIMENTO_ORIGEM");
    // Only a truly empty origin falls back, so an origin of blanks prints as it is. With SIF
    // "1234" the fallback is "S.I.F 1234".
    return !origem.empty() ? origem : "S.I.F " + E.Campo("SIF");
}

std::string OrigemOuSifDesdobramento(const TEstadoImpressao& E)
{
    const TF_CertificadoInspecao& form = E.Form();
    // While CheckBox2 is checked, the edit's text is returned even if it is empty, with no
    // fallback to the row's fields.
    return form.CheckBox2->Checked() ? form.edtEstabelecimentoOrigem->Text() : OrigemOuSif(E);
}

std::string LacreSif(const TEstadoImpressao& E)
{
    // With NUMERO_LACRE "A1" and SIF "77" this gives "A1 / S.I.F 77"; the separator stays even
    // when both fields are empty.
    return E.Campo("NUMERO_LACRE") + " / S.I.F " + E.Campo("SIF");
}

bool ComDiversos(const TEstadoImpressao& E)
{
    return E.Form().vImprimeDiversos;
}

bool SemDiversos(const TEstadoImpressao& E)
{
    return !E.Form().vImprimeDiversos;
}
