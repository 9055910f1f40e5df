// The Valdrek transit guide: totals that run over the whole document, Memo1's display lines with
// the first order's observation after them. The form has room for nine products above its block,
// so a tenth product or an observation line past the frame starts a new page rather than print
// over the block.
#include "printing/framed/U_ImpressaoGuiaTransitoValdrek.h"

#include "framework/U_FuncoesTexto.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_LayoutEmQuadro.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"
#include "db/Query.h"
#include "rtl/SysUtils.h"

namespace {

constexpr auto kItem = ItemProduto({.Descricao = 12, .Peso = 85, .Quantidade = 106, .Natureza = 122});

void BlocoDoFormulario(TEstadoImpressao& E)
{
    E.Form().ImprimeDadosGuiaValdrek();
}

// The block, a new page and R := F; the totals go on.
void Quebra(TEstadoImpressao& E, const TLayoutEmQuadro& Layout)
{
    ImprimeDados(E, Layout, TOcasiao::Quebra);
    E.Cursor.R = E.Cursor.F;
    E.Cursor.NovaPagina();
}

std::string ConsignatarioDigitadoAparado(const TEstadoImpressao& E)
{
    const std::string digitado = Trim(E.Form().edit_consignatario->Text());
    return !digitado.empty() ? digitado : E.Campo("CONSIGNATARIO");
}

// Memo1 shows the first order's observation after its own text while the guide prints, and
// afterwards holds its own text joined into one line, also when the print fails: a reprint then
// adds the observation once.
void EstendeMemo(TEstadoImpressao& E, const TLayoutEmQuadro&)
{
    TF_CertificadoInspecao& form = E.Form();
    form.Q_Relatorio->First();
    const std::string guardado = JuntaLinhas(form.Memo1->Text());
    TRotinaImpressao& rotina = E.Rotina;
    rotina.AoTerminar([&rotina, guardado] { rotina.Form().Memo1->SetText(guardado); });
    const std::string observacao = Trim(E.Campo("OBSERVACAO_CERTIFICADO"));
    if (!observacao.empty()) {
        form.Memo1->SetText(Trim(Trim(form.Memo1->Text()) + " " + observacao));
    }
}

const TLayoutEmQuadro kGuiaValdrek{
    .QuadroComestivel = {.F = 15, .N = 9, .D = 0},
    .B = -5,
    .Item = kItem,
    .ImprimeDados = BlocoDoFormulario,
    .Marcador = {.Texto = nullptr},
    .Observacao = {.Prefixo = "OBS : ", .Coluna = 11},
    .LinhaFechamento = {.Comprimento = 73, .Coluna = 11},
    .Preparacao = EstendeMemo,
    .ConsignatarioReferencia = ConsignatarioDigitadoAparado,
    .Quebra = Quebra,
    .Fechamento = FechamentoComLinhasDoMemo,
};

}  // namespace

void ImpressaoGuiaTransitoValdrek(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmQuadro(rotina, kGuiaValdrek);
}
