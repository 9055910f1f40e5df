// The standalone transit guide on the standalone form's RDprint1: fifteen typed items from row
// 12, the block on rows 27 to 39, the "OBS:" observation and "X" lines on fourteen frame rows.
#include "printing/list/U_Impressao_Guia_Transito_Avulso_Quellan.h"

#include "printing/common/U_LayoutLista.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresAvulso.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

using F = TF_CertificadoInspecaoAvulsa;

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

// The observation and its filler use 14 of the frame's 15 rows.
constexpr int kLinhasObservacao = 14;

// The item row's last column shows the current row's NATUREZA field as it stands, with no rule
// applied.
std::string natureza(const TEstadoImpressao& E)
{
    return E.Campo("NATUREZA");
}

// Four fields on each item row: description, weight right-aligned in 15, the quantity
// right-aligned in 9, and the natureza at column 115.
constexpr TCampoBloco kItem[] = {
    {.Linha = R(), .Coluna = 5, .Fontes = c17, .Valor = Descricao},
    {.Linha = R(), .Coluna = 76, .Fontes = c17, .Valor = PesoItem, .Alinha = 15},
    {.Linha = R(), .Coluna = 96, .Fontes = c17, .Valor = QuantidadeItem, .Alinha = 9},
    {.Linha = R(), .Coluna = 115, .Fontes = c17, .Valor = natureza},
};

// Edit10 and Edit11 are joined with one blank, so two empty edits still print a single space.
std::string temperatura(const TEstadoImpressao& E)
{
    return TextoAvulso<&F::Edit10>(E) + " " + TextoAvulso<&F::Edit11>(E);
}

// Typed edits fill most of the block; weight and quantity are the page's totals, and "CARIMBO
// OFICIAL" is fixed text on row 31.
constexpr TCampoBloco kDados[] = {
    {.Linha = Linha(27), .Coluna = 18, .Fontes = c17, .Valor = TextoAvulso<&F::Edit8>},
    {.Linha = Linha(27), .Coluna = 58, .Fontes = c17, .Valor = TextoAvulso<&F::Edit9>},
    {.Linha = Linha(27), .Coluna = 76, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(27), .Coluna = 96, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 9},
    {.Linha = Linha(27), .Coluna = 122, .Fontes = c17, .Valor = temperatura},
    {.Linha = Linha(29), .Coluna = 28, .Fontes = c17, .Valor = TextoAvulso<&F::Edit12>},
    {.Linha = Linha(29), .Coluna = 84, .Fontes = c17, .Valor = RemetenteAvulso},
    {.Linha = Linha(31), .Coluna = 28, .Fontes = c17, .Texto = "CARIMBO OFICIAL"},
    {.Linha = Linha(31), .Coluna = 84, .Fontes = c17, .Valor = ConsignatarioAvulso},
    {.Linha = Linha(32), .Coluna = 35, .Fontes = c17, .Valor = TextoAvulso<&F::Edit14>},
    {.Linha = Linha(32), .Coluna = 86, .Fontes = c17, .Valor = EmbarcadorAvulso},
    {.Linha = Linha(34), .Coluna = 33, .Fontes = c17, .Valor = TextoAvulso<&F::Edit3>},
    {.Linha = Linha(34), .Coluna = 84, .Fontes = c17, .Valor = DestinoAvulso},
    {.Linha = Linha(35), .Coluna = 35, .Fontes = c17, .Valor = TextoAvulso<&F::Edit5>},
    {.Linha = Linha(35), .Coluna = 84, .Fontes = c17, .Valor = LacreOrigemAvulso},
    {.Linha = Linha(37), .Coluna = 74, .Fontes = c17, .Valor = TextoAvulso<&F::Edit7>},
    {.Linha = Linha(39), .Coluna = 72, .Fontes = c17, .Valor = CidadeAvulso},
    {.Linha = Linha(39), .Coluna = 98, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = Linha(39), .Coluna = 110, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = Linha(39), .Coluna = 128, .Fontes = n10, .Valor = AnoEmissao4},
};

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

// The typed values are read before the first item. The "OBS:" label is added only to a non-empty
// observation, so an empty one leaves observacao printing filler alone.
void primeiraLinha(TEstadoImpressao& E, const TLayoutLista&)
{
    LeValoresAvulso(E);
    E.Observacao = ObservacaoAvulso(E);
    if (!E.Observacao.empty()) {
        E.Observacao = "OBS:" + E.Observacao;
    }
}

// Items that end on the frame's last row leave 15 rows used after the closing line: the
// observation then goes on to a new page instead of running into the block.
void observacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    TCursorPagina& c = E.Cursor;
    // The loop runs while text remains or fewer than 14 rows are used. For example, an empty
    // observation starting at c.R - c.F = 0 prints 14 filler lines, offsets 0 to 13.
    while (!E.Observacao.empty() || c.R - c.F < kLinhasObservacao) {
        // A line whose row would reach offset 14 first ends the page, so text never reaches the
        // frame's fifteenth row.
        if (c.R - c.F >= kLinhasObservacao) {
            QuebraLista(E, L, TEtapaLista::Observacao);
        }
        c.Put(c.R, 5, LinhaPreenchida(E, E.Observacao), {comp17});
        ++c.R;
    }
}

// The quantity comes from VOLUME, and the DIVERSOS check is turned off for this guide. The closing
// line is 74 asterisks at column 5.
const TLayoutLista kGuia{
    .F = 12,
    .N = 15,
    .Item = kItem,
    .CampoQuantidade = "VOLUME",
    .ImprimeDados = dados,
    .Fechamento = {.Asteriscos = 74, .Coluna = 5},
    .VerificaDiversos = false,
    .PrimeiraLinha = primeiraLinha,
    .Observacao = observacao,
};

}  // namespace

void ImpressaoGuiaTransitoAvulsoQuellan(TF_CertificadoInspecaoAvulsa*& Form)
{
    TRotinaImpressao rotina(Form);
    // Unlike the certificates, this guide prints on the standalone form's RDprint1.
    TEstadoImpressao E(rotina, &TF_CertificadoInspecaoAvulsa::RDprint1);
    ImprimeLista(E, kGuia);
}
