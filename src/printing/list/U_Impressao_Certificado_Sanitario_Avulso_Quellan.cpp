// The standalone sanitary certificate on the standalone form's RDprint1: twelve typed items from
// row 11, the block on rows 24 to 34, the observation filled with "X" to the end of the frame.
#include "printing/list/U_Impressao_Certificado_Sanitario_Avulso_Quellan.h"

#include "printing/common/U_LayoutLista.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresAvulso.h"
#include "printing/common/U_ValoresBloco.h"
#include "rtl/SysUtils.h"

namespace {

using F = TF_CertificadoInspecaoAvulsa;

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

std::string natureza(const TEstadoImpressao& E)
{
    return E.Campo("NATUREZA");
}

constexpr TCampoBloco kItem[] = {
    {.Linha = R(), .Coluna = 9, .Fontes = c17, .Valor = Descricao},
    {.Linha = R(), .Coluna = 76, .Fontes = c17, .Valor = PesoItem, .Alinha = 15},
    {.Linha = R(), .Coluna = 97, .Fontes = c17, .Valor = QuantidadeItem, .Alinha = 10},
    {.Linha = R(), .Coluna = 110, .Fontes = c17, .Valor = natureza},
};

std::string temperatura(const TEstadoImpressao& E)
{
    return TextoAvulso<&F::Edit10>(E) + " " + TextoAvulso<&F::Edit11>(E);
}

constexpr TCampoBloco kDados[] = {
    {.Linha = Linha(24), .Coluna = 22, .Fontes = c17, .Valor = TextoAvulso<&F::Edit8>},
    {.Linha = Linha(24), .Coluna = 52, .Fontes = c17, .Valor = TextoAvulso<&F::Edit9>},
    {.Linha = Linha(24), .Coluna = 76, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(24), .Coluna = 97, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 10},
    {.Linha = Linha(24), .Coluna = 116, .Fontes = c17, .Valor = temperatura},
    {.Linha = Linha(26), .Coluna = 86, .Fontes = c17, .Valor = RemetenteAvulso},
    {.Linha = Linha(27), .Coluna = 86, .Fontes = c17, .Valor = ConsignatarioAvulso},
    {.Linha = Linha(28), .Coluna = 36, .Fontes = c17, .Valor = TextoAvulso<&F::Edit14>},
    {.Linha = Linha(28), .Coluna = 86, .Fontes = c17, .Valor = EmbarcadorAvulso},
    {.Linha = Linha(29), .Coluna = 29, .Fontes = c17, .Valor = TextoAvulso<&F::Edit3>},
    {.Linha = Linha(29), .Coluna = 86, .Fontes = c17, .Valor = DestinoAvulso},
    {.Linha = Linha(30), .Coluna = 30, .Fontes = c17, .Valor = TextoAvulso<&F::Edit5>},
    {.Linha = Linha(30), .Coluna = 86, .Fontes = c17, .Valor = LacreOrigemAvulso},
    {.Linha = Linha(31), .Coluna = 61, .Fontes = c17, .Valor = TextoAvulso<&F::Edit7>},
    {.Linha = Linha(34), .Coluna = 76, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = Linha(34), .Coluna = 86, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = Linha(34), .Coluna = 126, .Fontes = n10, .Valor = AnoEmissao2},
};

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

void primeiraLinha(TEstadoImpressao& E, const TLayoutLista&)
{
    LeValoresAvulso(E);
    E.Observacao = ObservacaoAvulso(E);
}

// On the page while it has room, else on a new page when text is left: items that end on the
// frame's eleventh row leave it full after the closing line, and the observation used to be lost.
// A last character left when the frame is full is not printed.
void observacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    TCursorPagina& c = E.Cursor;
    if (!TemEspaco(E) && Length(E.Observacao) <= 1) {
        return;
    }
    do {
        TestaPaginaLista(E, L, TEtapaLista::Observacao);
        c.Put(c.R, 9, LinhaPreenchida(E, E.Observacao), {comp17});
        ++c.R;
    } while (Length(E.Observacao) > 1 || TemEspaco(E));
}

const TLayoutLista kCertificado{
    .F = 11,
    .N = 12,
    .Item = kItem,
    .CampoQuantidade = "VOLUME",
    .ImprimeDados = dados,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 124},
    .Fechamento = {.Asteriscos = 73, .Coluna = 9},
    .VerificaDiversos = false,
    .PrimeiraLinha = primeiraLinha,
    .Observacao = observacao,
};

}  // namespace

void ImpressaoCertificadoSanitarioAvulsoQuellan(TF_CertificadoInspecaoAvulsa*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecaoAvulsa::RDprint1);
    ImprimeLista(E, kCertificado);
}
