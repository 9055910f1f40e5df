// The Lunavik sanitary certificate on RDprint1: ten product lines from row 15, the block on rows
// 25 to 35 with the page totals only on the last page, the observation (the memo with the order's
// certificate observation) in as many rows of 126 as it takes, then the "Temp.: " line.
#include "printing/list/U_Impressao_Certificado_Sanitario_Lunavik.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_FormatosImpressao.h"
#include "printing/common/U_LayoutLista.h"
#include "printing/list/U_RegrasLunavik.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "printing/common/U_ValoresLista.h"
#include "rtl/SysUtils.h"

namespace {

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};
constexpr TOcasioes kUltimo{TOcasiao::Final};

constexpr auto kItem =
    ItemProduto({.Descricao = 6, .Peso = 68, .Quantidade = 92, .LarguraQuantidade = 10, .Natureza = 110});

constexpr TCampoBloco kDados[] = {
    {.Linha = Linha(25), .Coluna = 22, .Fontes = c17, .Valor = NotasLista},
    {.Linha = Linha(25), .Coluna = 52, .Fontes = c17, .Valor = Serie},
    {.Linha = Linha(25), .Coluna = 68, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15, .Ocasioes = kUltimo},
    {.Linha = Linha(25), .Coluna = 92, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 10, .Ocasioes = kUltimo},
    {.Linha = Linha(27), .Coluna = 90, .Fontes = c17, .Valor = Remetente},
    {.Linha = Linha(28), .Coluna = 90, .Fontes = c17, .Valor = ConsignatarioLista},
    {.Linha = Linha(28), .Coluna = 28, .Fontes = c17, .Valor = MarcaLunavik},
    {.Linha = Linha(29), .Coluna = 35, .Fontes = c17, .Valor = OrigemLunavik},
    {.Linha = Linha(29), .Coluna = 90, .Fontes = c17, .Valor = Embarcador},
    {.Linha = Linha(30), .Coluna = 52, .Fontes = c17, .Valor = PlacaVeiculo},
    {.Linha = Linha(30), .Coluna = 90, .Fontes = c17, .Valor = DestinoLista},
    {.Linha = Linha(31), .Coluna = 35, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = Linha(31), .Coluna = 90, .Fontes = c17, .Valor = NumeroLacre},
    {.Linha = Linha(33), .Coluna = 71, .Fontes = {}, .Valor = Vias, .Condicao = ComVias, .SemFonte = true},
    {.Linha = Linha(35), .Coluna = 54, .Fontes = n10, .Valor = PontoEmbarqueItensLunavik},
    {.Linha = Linha(35), .Coluna = 92, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = Linha(35), .Coluna = 102, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = Linha(35), .Coluna = 132, .Fontes = n10, .Valor = AnoEmissao2},
};

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

// The memo and the focused order's certificate observation, whole, one row of 126 at a time; a
// full page breaks before a row. The temperature line follows with no page test.
void observacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    TCursorPagina& c = E.Cursor;
    std::string texto = ObservacaoMemoPedido(E);
    while (!Trim(texto).empty()) {
        TestaPaginaLista(E, L, TEtapaLista::Observacao);
        c.Put(c.R, 6, E.RemoveQuebraLinha(Trim(CortaPeca(texto, 126))), c17);
        ++c.R;
    }
    c.Put(c.R, 6, TemperaturaLunavik(E), c17);
}

const TLayoutLista kLunavik{
    .F = 15,
    .N = 10,
    .Item = kItem,
    .ImprimeDados = dados,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 124},
    .Fechamento = {.Asteriscos = 73, .Coluna = 6},
    .Preparacao = PaginaLunavik,
    .PrimeiraLinha = PrimeiraLinhaLunavik,
    .Observacao = observacao,
};

}  // namespace

void ImpressaoCertificadoSanitarioLunavik(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint1);
    ImprimeLista(E, kLunavik);
}
