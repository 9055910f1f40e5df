// The Vimaru sanitary certificate on RDprint2: twelve product lines from row 11, the block on rows
// 24 to 34 of every page, the observation in up to three pieces of 126 after the closing line.
#include "printing/list/U_Impressao_Certificado_Sanitario_Vimaru.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ConsultasLista.h"
#include "printing/common/U_LayoutLista.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "printing/common/U_ValoresLista.h"
#include "vcl/StdCtrls.h"

namespace {

constexpr TFonte c17{comp17};

constexpr TCampoBloco kItem[] = {
    {.Linha = R(), .Coluna = 9, .Fontes = c17, .Valor = Descricao},
    {.Linha = R(), .Coluna = 76, .Fontes = c17, .Valor = PesoItem, .Alinha = 15},
    {.Linha = R(), .Coluna = 97, .Fontes = c17, .Valor = QuantidadeItem, .Alinha = 10},
    {.Linha = R(), .Coluna = 110, .Fontes = c17, .Valor = NaturezaVolume},
};

constexpr auto kDados = BlocoCertificadoVimaru();

// 1 character prints nothing; the third piece starts at 253, so a text of 253 loses its last.
constexpr TPecaLimiar kPecas[] = {
    {.MinimoAparado = 2, .Inicio = 1}, {.MinimoAparado = 127, .Inicio = 127}, {.MinimoAparado = 254, .Inicio = 253}};

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

void primeiraLinha(TEstadoImpressao& E, const TLayoutLista&)
{
    E.Consignatario = E.Campo("CONSIGNATARIO");
    if (!RegraRemetente(E)) {
        E.Remetente = E.Campo("REMETENTE");
        E.Embarcador = E.Campo("EMBARCADOR");
    }
}

void observacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    ImprimePecasObservacao(E, L, E.Form().Memo1->Text(), {.Pecas = kPecasDe126, .Comprimento = 126, .Coluna = 9});
}

const TLayoutLista kVimaru{
    .F = 11,
    .N = 12,
    .Item = kItem,
    .ImprimeDados = dados,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 124},
    .Fechamento = {.Asteriscos = 73, .Coluna = 9},
    .PrimeiraLinha = primeiraLinha,
    .Observacao = observacao,
};

}  // namespace

void ImpressaoCertificadoSanitarioVimaru(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint2);
    ImprimeLista(E, kVimaru);
}
