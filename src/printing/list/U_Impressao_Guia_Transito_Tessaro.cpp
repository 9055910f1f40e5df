// The Tessaro transit guide on RDprint2 at S17cpp: ten product lines from row 14, no
// "CONTINUA...", the block on rows 24 to 35 of every page from the report row current then; the
// observation is the memo joined with the first order's certificate observation, each display line
// cut to 72. The memo gets the user's exact text back however the call ends.
#include "printing/list/U_Impressao_Guia_Transito_Tessaro.h"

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
#include "vcl/StdCtrls.h"

namespace {

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

constexpr auto kItem = ItemProduto({.Descricao = 6, .Peso = 70, .Quantidade = 90, .Natureza = 110});

// The transfer split's edit when the split is checked and the edit is not empty, else `padrao`.
std::string desdobrado(const TEstadoImpressao& E, TEdit* TF_CertificadoInspecao::*edit, const std::string& padrao)
{
    const TF_CertificadoInspecao& form = E.Form();
    const std::string digitado = (form.*edit)->Text();
    return form.CheckBox2->Checked() && !digitado.empty() ? digitado : padrao;
}

template <TEdit* TF_CertificadoInspecao::*Edit, TNomeCampo Campo>
std::string desdobradoOuCampo(const TEstadoImpressao& E)
{
    return desdobrado(E, Edit, E.Campo(Campo.Texto));
}

std::string pontoEmbarque21(const TEstadoImpressao& E)
{
    return Copy(desdobradoOuCampo<&TF_CertificadoInspecao::edtPontoEmbarque, "PONTO_EMBARQUE">(E), 1, 21);
}

constexpr const char kRotuloMarca[] = "TESSARO - S.I.F.: ";
constexpr int kColunaMarca = 25;
constexpr int kColunaConsignatario = 90;
// The plant's number fits between the brand's label and the consignee, a blank apart.
constexpr int kLarguraSif = kColunaConsignatario - kColunaMarca - (static_cast<int>(sizeof kRotuloMarca) - 1) - 1;

std::string marcaTessaro(const TEstadoImpressao& E)
{
    return desdobrado(E, &TF_CertificadoInspecao::edtMarca, kRotuloMarca + E.SifInstalacao);
}

constexpr TCampoBloco kDados[] = {
    {.Linha = Linha(24), .Coluna = 25, .Fontes = c17, .Valor = CampoRelatorio<"NOTAS">},
    {.Linha = Linha(24), .Coluna = 52, .Fontes = c17, .Valor = Serie},
    {.Linha = Linha(24), .Coluna = 70, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(24), .Coluna = 90, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 9},
    {.Linha = Linha(24), .Coluna = 110, .Fontes = c17, .Valor = TemperaturaLunavik},
    {.Linha = Linha(27), .Coluna = 31, .Fontes = c17, .Valor = pontoEmbarque21},
    {.Linha = Linha(27),
     .Coluna = 90,
     .Fontes = c17,
     .Valor = desdobradoOuCampo<&TF_CertificadoInspecao::edtRemetente, "REMETENTE">},
    {.Linha = Linha(28), .Coluna = kColunaMarca, .Fontes = c17, .Valor = marcaTessaro},
    {.Linha = Linha(28), .Coluna = kColunaConsignatario, .Fontes = c17, .Valor = ConsignatarioLista},
    {.Linha = Linha(29),
     .Coluna = 35,
     .Fontes = c17,
     .Valor = desdobradoOuCampo<&TF_CertificadoInspecao::edtEstabelecimentoOrigem, "ESTABELECIMENTO_ORIGEM">},
    {.Linha = Linha(29),
     .Coluna = 90,
     .Fontes = c17,
     .Valor = desdobradoOuCampo<&TF_CertificadoInspecao::edtEmbarcador, "EMBARCADOR">},
    {.Linha = Linha(30), .Coluna = 50, .Fontes = c17, .Valor = PlacaVeiculo},
    {.Linha = Linha(30), .Coluna = 90, .Fontes = c17, .Valor = DestinoLista},
    {.Linha = Linha(31), .Coluna = 39, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = Linha(31), .Coluna = 90, .Fontes = c17, .Valor = LacreSif},
    {.Linha = Linha(32), .Coluna = 80, .Fontes = c17, .Valor = ViasDigitadas},
    {.Linha = Linha(35), .Coluna = 33, .Fontes = n10, .Valor = CidadeEmpresa, .Alinha = 30},
    {.Linha = Linha(35), .Coluna = 88, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = Linha(35), .Coluna = 99, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = Linha(35), .Coluna = 126, .Fontes = n10, .Valor = AnoEmissao2},
};

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

// The plant's number first: without it nothing is printed or changed.
void preparacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    E.SifInstalacao = ConfiguracaoImpressao("SIF_TESSARO", kLarguraSif);
    PaginaLunavik(E, L);
}

// The memo's exact text comes back also when the print fails: the joined text left in it would be
// joined with the order's observation once more by the next print.
void primeiraLinha(TEstadoImpressao& E, const TLayoutLista&)
{
    E.Consignatario = E.Campo("CONSIGNATARIO");
    ObservacaoPedidoNoMemo(E, TDevolucaoMemo::Exata);
    E.DataEmissao = DataFaturamento(E.Relatorio());
}

void observacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    ImprimeLinhasMemo(E, L, {.ColunaRotulo = 6, .ColunaTexto = 12, .Formata = LinhaCortada<72>});
}

const TLayoutLista kTessaro{
    .F = 14,
    .N = 10,
    .Item = kItem,
    .ImprimeDados = dados,
    .Fechamento = {.Asteriscos = 74, .Coluna = 6},
    .Preparacao = preparacao,
    .PrimeiraLinha = primeiraLinha,
    .Observacao = observacao,
};

}  // namespace

void ImpressaoGuiaTransitoTessaro(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint2);
    ImprimeLista(E, kTessaro);
}
