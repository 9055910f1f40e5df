// The Harbelia transit guide on RDprint2 (S17cpp, eight lines to the inch, 68 lines): nineteen
// product lines from row 19, no "CONTINUA...", the block on rows 39 to 54 of every page, partly in
// comp20; the observation is the memo joined with the first order's certificate observation, in
// the memo's display lines without a limit. The memo goes back trimmed however the call ends.
#include "printing/list/U_Impressao_Guia_Transito_Harbelia.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ConfiguracaoImpressao.h"
#include "printing/common/U_ConsultasLista.h"
#include "printing/common/U_LayoutLista.h"
#include "printing/common/U_ObservacaoMemo.h"
#include "printing/list/U_RegrasLunavik.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "printing/common/U_ValoresLista.h"
#include "rtl/SysUtils.h"
#include "textprint/RDprint.h"

namespace {

constexpr TFonte c17{comp17};
constexpr TFonte c20{comp20};

constexpr TCampoBloco kItem[] = {
    {.Linha = R(), .Coluna = 4, .Fontes = c17, .Valor = Descricao},
    {.Linha = R(), .Coluna = 73, .Fontes = c17, .Valor = PesoItem, .Alinha = 15},
    {.Linha = R(), .Coluna = 95, .Fontes = c17, .Valor = QuantidadeItem, .Alinha = 9},
    {.Linha = R(), .Coluna = 115, .Fontes = c17, .Valor = CampoRelatorio<"EMBALAGEM">},
};

constexpr const char kRotuloSif[] = "S.I.F.: ";
constexpr int kColunaSif = 33;
constexpr int kColunaEmbarcador = 88;
// The plant's number fits between its label and the shipper, a blank apart.
constexpr int kLarguraSif = kColunaEmbarcador - kColunaSif - (static_cast<int>(sizeof kRotuloSif) - 1) - 1;

std::string sifHarbelia(const TEstadoImpressao& E)
{
    return kRotuloSif + E.SifInstalacao;
}

bool comLacre(const TEstadoImpressao& E)
{
    return !E.Campo("NUMERO_LACRE").empty();
}

std::string cidade20(const TEstadoImpressao& E)
{
    return Copy(CidadeRelatorio(E), 1, 20);
}

constexpr TCampoBloco kDados[] = {
    {.Linha = Linha(39), .Coluna = 19, .Fontes = c17, .Valor = CampoRelatorio<"NOTAS">},
    {.Linha = Linha(39), .Coluna = 56, .Fontes = c17, .Valor = Serie},
    {.Linha = Linha(39), .Coluna = 73, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(39), .Coluna = 95, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 10},
    {.Linha = Linha(42), .Coluna = 23, .Fontes = c20, .Valor = CampoRelatorio<"PONTO_EMBARQUE">},
    {.Linha = Linha(42), .Coluna = 84, .Fontes = c20, .Valor = RemetenteDocumento},
    {.Linha = Linha(44), .Coluna = 23, .Fontes = c20, .Texto = "HARBELIA"},
    {.Linha = Linha(44), .Coluna = 88, .Fontes = c20, .Valor = ConsignatarioLista},
    {.Linha = Linha(46), .Coluna = kColunaSif, .Fontes = c20, .Valor = sifHarbelia},
    {.Linha = Linha(46), .Coluna = kColunaEmbarcador, .Fontes = c20, .Valor = EmbarcadorDocumento},
    {.Linha = Linha(48), .Coluna = 26, .Fontes = c20, .Valor = MeioTransporte},
    {.Linha = Linha(48), .Coluna = 84, .Fontes = c20, .Valor = DestinoLista},
    {.Linha = Linha(50), .Coluna = 23, .Fontes = c20, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = Linha(50), .Coluna = 84, .Fontes = c20, .Valor = LacreSif, .Condicao = comLacre},
    {.Linha = Linha(51), .Coluna = 71, .Fontes = c17, .Valor = Vias},
    {.Linha = Linha(54), .Coluna = 66, .Fontes = c17, .Valor = cidade20},
    {.Linha = Linha(54), .Coluna = 97, .Fontes = c17, .Valor = DiaEmissao},
    {.Linha = Linha(54), .Coluna = 107, .Fontes = c17, .Valor = MesEmissao},
    {.Linha = Linha(54), .Coluna = 127, .Fontes = c17, .Valor = AnoEmissao4},
};

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

// The plant's number first: without it nothing is printed or changed. The page settings stay on
// RDprint2 after the print.
void preparacao(TEstadoImpressao& E, const TLayoutLista&)
{
    E.SifInstalacao = ConfiguracaoImpressao("SIF_HARBELIA", kLarguraSif);
    TRDprint& impressora = *E.Form().RDprint2;
    impressora.SetFonteTamanhoPadrao(S17cpp);
    impressora.SetTamanhoQteLPP(Oito);
    impressora.SetTamanhoQteLinhas(68);
}

// The memo is joined untrimmed (a final line break keeps the order's observation on a line of its
// own) and goes back trimmed.
void primeiraLinha(TEstadoImpressao& E, const TLayoutLista&)
{
    PrimeiraLinhaGuia(E, TDevolucaoMemo::Aparada, false);
    E.DataEmissao = DataEditadaOuFaturamento(E);
}

void observacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    ImprimeLinhasMemo(E, L, {.ColunaRotulo = 4, .ColunaTexto = 8, .Formata = LinhaJustificada<74>});
}

const TLayoutLista kHarbelia{
    .F = 19,
    .N = 19,
    .Item = kItem,
    .CampoQuantidade = "NUMERO_VOLUMES",
    .ImprimeDados = dados,
    .Fechamento = {.Asteriscos = 78, .Coluna = 2},
    .Preparacao = preparacao,
    .PrimeiraLinha = primeiraLinha,
    .Observacao = observacao,
};

}  // namespace

void ImpressaoGuiaTransitoHarbelia(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint2);
    ImprimeLista(E, kHarbelia);
    // Only a print that ended lets the next one decide DIVERSOS anew.
    TF_CertificadoInspecao& form = rotina.Form();
    form.vDiversosVerificado = false;
    form.vImprimeDiversos = false;
}
