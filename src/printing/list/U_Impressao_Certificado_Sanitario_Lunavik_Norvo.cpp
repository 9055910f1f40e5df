// The Lunavik_Norvo sanitary certificate on RDprint2: fourteen product lines from row 15, the block
// on rows 30 to 40 with each page's totals, the observation (the memo with the order's certificate
// observation) in up to three pieces of 126, then the "Temp.: " line.
#include "printing/list/U_Impressao_Certificado_Sanitario_Lunavik_Norvo.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_LayoutLista.h"
#include "printing/list/U_RegrasLunavik.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "printing/common/U_ValoresLista.h"
#include "rtl/SysUtils.h"
#include "vcl/StdCtrls.h"

namespace {

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

constexpr auto kItem =
    ItemProduto({.Descricao = 4, .Peso = 66, .Quantidade = 85, .LarguraQuantidade = 10, .Natureza = 108});

// The block before the third piece names the company of the form's company query as the shipper.
bool antesDaTerceiraPeca(const TEstadoImpressao& E)
{
    return E.Etapa == TEtapaLista::Observacao && E.PecaObservacao == 3 && E.Cursor.Ocasiao == TOcasiao::Quebra;
}

std::string embarcador(const TEstadoImpressao& E)
{
    if (!E.Form().CheckBox2->Checked() && antesDaTerceiraPeca(E)) {
        return E.Campo("SIF_EMPRESA") + " - " + NomeEmpresa(E);
    }
    return Embarcador(E);
}

constexpr TCampoBloco kDados[] = {
    {.Linha = Linha(30), .Coluna = 23, .Fontes = c17, .Valor = NotasLista},
    {.Linha = Linha(30), .Coluna = 53, .Fontes = c17, .Valor = Serie},
    {.Linha = Linha(30), .Coluna = 66, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(30), .Coluna = 85, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 10},
    {.Linha = Linha(32), .Coluna = 88, .Fontes = c17, .Valor = Remetente},
    {.Linha = Linha(33), .Coluna = 88, .Fontes = c17, .Valor = ConsignatarioLista},
    {.Linha = Linha(34), .Coluna = 36, .Fontes = c17, .Valor = OrigemLunavik},
    {.Linha = Linha(34), .Coluna = 88, .Fontes = c17, .Valor = embarcador},
    {.Linha = Linha(35), .Coluna = 50, .Fontes = c17, .Valor = PlacaVeiculo},
    {.Linha = Linha(35), .Coluna = 88, .Fontes = c17, .Valor = DestinoLista},
    {.Linha = Linha(36), .Coluna = 35, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = Linha(36), .Coluna = 88, .Fontes = c17, .Valor = NumeroLacre},
    {.Linha = Linha(40), .Coluna = 75, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = Linha(40), .Coluna = 98, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = Linha(40), .Coluna = 125, .Fontes = n10, .Valor = AnoEmissao4},
};

// 1 character prints nothing; the third piece starts at 253; text past the 378th is lost.
constexpr TPecaLimiar kPecas[] = {
    {.MinimoAparado = 2, .Inicio = 1}, {.MinimoAparado = 127, .Inicio = 127}, {.MinimoAparado = 254, .Inicio = 253}};

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

// The memo and the focused order's certificate observation, joined once before the items.
void preparacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    PaginaLunavik(E, L);
    E.Observacao = ObservacaoMemoPedido(E);
}

bool comObservacao(const TEstadoImpressao& E)
{
    return !E.Observacao.empty();
}

// The pieces; after a third one the temperature once more without its label; then the "Temp.: "
// line with no page test.
void observacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    TCursorPagina& c = E.Cursor;
    ImprimePecasObservacao(E, L, E.Observacao, {.Pecas = kPecas, .Comprimento = 126, .Coluna = 4});
    if (Length(E.Observacao) >= kPecas[2].MinimoAparado) {
        c.Put(c.R, 4, Temperatura(E), c17);
        ++c.R;
    }
    c.Put(c.R, 4, TemperaturaLunavik(E), c17);
}

const TLayoutLista kLunavikNorvo{
    .F = 15,
    .N = 14,
    .Item = kItem,
    .ImprimeDados = dados,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 122},
    .Fechamento = {.Asteriscos = 73, .Coluna = 4, .ComObservacao = comObservacao},
    .Preparacao = preparacao,
    .PrimeiraLinha = PrimeiraLinhaLunavik,
    .Observacao = observacao,
};

}  // namespace

void ImpressaoCertificadoSanitarioLunavikNorvo(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint2);
    ImprimeLista(E, kLunavikNorvo);
}
