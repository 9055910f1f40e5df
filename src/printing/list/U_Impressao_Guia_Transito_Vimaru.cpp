// The Vimaru transit guide on RDprint2: fifteen product lines from row 12 with the observation
// inside the item area of every full page, the block on rows 27 to 39 with the shipping point, the
// official stamp, the establishment of origin and the city.
#include "printing/list/U_Impressao_Guia_Transito_Vimaru.h"

#include "db/Query.h"
#include "framework/U_FuncoesTexto.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ConsultasLista.h"
#include "printing/common/U_LayoutLista.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "printing/common/U_ValoresLista.h"
#include "rtl/SysUtils.h"
#include "vcl/StdCtrls.h"

namespace {

const char* const kComposicaoPorProduto[] = {
    "SELECT TMP.*",
    "      , DECODE(NOTA_INI, NOTA_FIM, TO_CHAR(NOTA_INI), NOTA_INI||' a '||NOTA_FIM) NOTAS",
    "      , DECODE(CONSIGNATARIO_INI, CONSIGNATARIO_FIM, CONSIGNATARIO_INI, 'DIVERSOS') CONSIGNATARIO",
    "      , DECODE(DESTINO_INI, DESTINO_FIM, DESTINO_INI, 'DIVERSOS') DESTINO",
    "      , DECODE(ENDERECO_DESTINO_INI, ENDERECO_DESTINO_FIM, ENDERECO_DESTINO_INI, 'DIVERSOS') ENDERECO_DESTINO",
    "   FROM (",
    "           SELECT",
    "                DECODE(C.DESCRICAO,NULL,NVL(PROD.DESCRICAO_CERTIFICADO,PROD.DESCRICAO_FATURAMENTO), C.DESCRICAO) "
    "DESCRICAO",
    "                , PROD.ESPECIE_VOLUME NATUREZA_VOLUME",
    "                , EMPRESA.CIDADE||' - '||EMPRESA.UF PONTO_EMBARQUE",
    "                , EMPRESA.CIDADE",
    "                , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO ENDERECO_ORIGEM",
    "                , EMPRESA.RAZAO_SOCIAL REMETENTE",
    "                , MAX(NVL(NOTA.MARCA, ' ')) MARCA",
    "                , MIN(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_INI",
    "                , MAX(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_FIM",
    "                , EMPRESA.ESTABELECIMENTO_ORIGEM",
    "                , EMPRESA.RAZAO_SOCIAL EMBARCADOR",
    "                , SUBSTR(KAVRO_FRO.DESCRICAO_EQUIPAMENTO(ROMANEIO.CODIGO_VEICULO),1,100)||' PLACA: "
    "'||ROMANEIO.PLACA_VEICULO MEIO_TRANSPORTE",
    "                , ROMANEIO.PLACA_VEICULO",
    "                , MIN(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_INI",
    "                , MAX(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_FIM",
    "                , MIN(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_INI",
    "                , MAX(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_FIM",
    "                , TO_CHAR(ROMANEIO.DATA_SAIDA, 'HH24:MI') HORA_LACRE",
    "                , ROMANEIO.NUMERO_LACRE",
    "                , MIN(MIN(NOTA.NOTA_SAIDA)) OVER() NOTA_INI",
    "                , MAX(MAX(NOTA.NOTA_SAIDA)) OVER() NOTA_FIM",
    "                , DECODE(NVL(C.QUANTIDADE,0), 0, SUM(ITEM.QUANTIDADE), SUM(ITEM.QUANTIDADE) * "
    "NVL(C.QUANTIDADE,0)) QUANTIDADE",
    "                , DECODE(SUM(ITEM.PESO),0,0,DECODE(NVL(C.PERCENTUAL,0),0, SUM(ITEM.PESO), (SUM(ITEM.PESO) * "
    "NVL(C.PERCENTUAL,0))/100)) PESO",
    "                , COUNT(*) OVER() QUANTIDADE_TOTAL",
    "                , SUM(DECODE(SUM(ITEM.PESO),0,0,DECODE(NVL(C.PERCENTUAL,0),0, SUM(ITEM.PESO), (SUM(ITEM.PESO) * "
    "NVL(C.PERCENTUAL,0))/100))) OVER() PESO_TOTAL",
    "                , NOTA.DATA_EMISSAO",
    "                , EMPRESA.SIF",
    "                , PROD.SEQUENCIAL_PRODUTO",
    "                , PED.SEQUENCIAL_PEDIDO",
    "                , PROD.CODIGO_PRODUTO",
    "             FROM KAVRO_MAT.NOTA_SAIDA NOTA",
    "                , KAVRO_FIN.CLIENTE",
    "                , KAVRO_FIS.EMPRESA",
    "                , KAVRO_VEN.ROMANEIO",
    "                , KAVRO_VEN.ITEM_SAIDA_PRODUTO ITEM",
    "                , KAVRO_VEN.PRODUTO PROD",
    "                , KAVRO_VEN.PEDIDO PED",
    "                , KAVRO_VEN.COMPOSICAO_CERTIFICADO C",
    "            WHERE NOTA.CODIGO_CLIENTE = CLIENTE.CODIGO_CLIENTE",
    "              AND NOTA.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA",
    "              AND NOTA.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO",
    "              AND NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA",
    "              AND NOTA.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO",
    "              AND ITEM.SEQUENCIAL_PRODUTO = PROD.SEQUENCIAL_PRODUTO",
    "              AND PED.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO",
    "              AND ITEM.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO(+)",
    "              AND PED.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE=0)",
    "              AND (NOTA.SITUACAO = 'G' OR NOTA.SITUACAO = 'I')",
    "            GROUP BY PROD.DESCRICAO_CERTIFICADO",
    "                  , PROD.DESCRICAO_FATURAMENTO",
    "                   , PROD.ESPECIE_VOLUME",
    "                   , PROD.SEQUENCIAL_PRODUTO",
    "                   , PROD.CODIGO_PRODUTO",
    "                   , EMPRESA.CIDADE||' - '||EMPRESA.UF",
    "                   , EMPRESA.CIDADE",
    "                   , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO",
    "                   , EMPRESA.RAZAO_SOCIAL",
    "                   , EMPRESA.ESTABELECIMENTO_ORIGEM",
    "                   , EMPRESA.RAZAO_SOCIAL",
    "                   , ROMANEIO.NUMERO_LACRE",
    "                   , ROMANEIO.DATA_SAIDA",
    "                   , ROMANEIO.CODIGO_VEICULO",
    "                   , ROMANEIO.PLACA_VEICULO",
    "                   , NOTA.DATA_EMISSAO",
    "                   , PED.SEQUENCIAL_PEDIDO",
    "                   , EMPRESA.SIF",
    "                   , C.QUANTIDADE",
    "                   , C.PERCENTUAL",
    "                   , C.DESCRICAO",
    "           ) TMP ORDER BY CODIGO_PRODUTO",
};

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

constexpr TCampoBloco kItem[] = {
    {.Linha = R(), .Coluna = 5, .Fontes = c17, .Valor = Descricao},
    {.Linha = R(), .Coluna = 76, .Fontes = c17, .Valor = PesoItem, .Alinha = 15},
    {.Linha = R(), .Coluna = 96, .Fontes = c17, .Valor = QuantidadeItem, .Alinha = 9},
    {.Linha = R(), .Coluna = 115, .Fontes = c17, .Valor = NaturezaVolume},
};

constexpr TCampoBloco kDados[] = {
    {.Linha = Linha(27), .Coluna = 18, .Fontes = c17, .Valor = NotasLista},
    {.Linha = Linha(27), .Coluna = 58, .Fontes = c17, .Valor = Serie},
    {.Linha = Linha(27), .Coluna = 122, .Fontes = c17, .Valor = Temperatura},
    {.Linha = Linha(27), .Coluna = 76, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(27), .Coluna = 96, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 9},
    {.Linha = Linha(29), .Coluna = 28, .Fontes = c17, .Valor = PontoEmbarque},
    {.Linha = Linha(29), .Coluna = 84, .Fontes = c17, .Valor = Remetente},
    {.Linha = Linha(31), .Coluna = 28, .Fontes = c17, .Texto = "CARIMBO OFICIAL"},
    {.Linha = Linha(31), .Coluna = 84, .Fontes = c17, .Valor = ConsignatarioLista},
    {.Linha = Linha(32), .Coluna = 35, .Fontes = c17, .Valor = OrigemOuSifDesdobramento},
    {.Linha = Linha(32), .Coluna = 86, .Fontes = c17, .Valor = Embarcador},
    {.Linha = Linha(34), .Coluna = 33, .Fontes = c17, .Valor = MeioTransporte},
    // "DIVERSOS" two columns right of where the destination prints, as on the form in use.
    {.Linha = Linha(34), .Coluna = 86, .Fontes = c17, .Texto = "DIVERSOS", .Condicao = ComDiversos},
    {.Linha = Linha(34), .Coluna = 84, .Fontes = c17, .Valor = CampoRelatorio<"DESTINO">, .Condicao = SemDiversos},
    {.Linha = Linha(35), .Coluna = 35, .Fontes = c17, .Valor = HoraLacre},
    {.Linha = Linha(35), .Coluna = 84, .Fontes = c17, .Valor = LacreSif},
    {.Linha = Linha(37), .Coluna = 74, .Fontes = c17, .Valor = Vias, .Condicao = ComVias},
    {.Linha = Linha(39), .Coluna = 72, .Fontes = c17, .Valor = CidadeRelatorio},
    {.Linha = Linha(39), .Coluna = 98, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = Linha(39), .Coluna = 110, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = Linha(39), .Coluna = 128, .Fontes = n10, .Valor = AnoEmissao4},
};

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

std::string memoAparado(const TEstadoImpressao& E)
{
    return Trim(E.Form().Memo1->Text());
}

// 126 "*", "Obs:" and the trimmed memo; the item rows it takes, none for an empty memo.
void montaObservacao(TEstadoImpressao& E)
{
    E.Observacao = ReplicaCaractere('*', 126) + "Obs:" + memoAparado(E);
    E.LinhasObservacao = memoAparado(E).empty() ? 0 : LinhasDe126(E.Observacao);
}

void preparacao(TEstadoImpressao& E, const TLayoutLista&)
{
    montaObservacao(E);
    MontaRelatorioComposicaoVimaru(*E.Form().Q_Relatorio);
}

void primeiraLinha(TEstadoImpressao& E, const TLayoutLista&)
{
    TF_CertificadoInspecao& form = E.Form();
    E.Consignatario = DigitadoOuCampo(E, *form.edit_consignatario, "CONSIGNATARIO");
    RemetenteEmbarcadorDigitados(E);
    E.DataEmissao = form.edit_data_emissao->Date() > 0 ? form.edit_data_emissao->Date() : Date();
}

void imprimeLinhaObservacao(TEstadoImpressao& E)
{
    TCursorPagina& c = E.Cursor;
    c.Put(c.R, 5, LinhaPreenchida(E, E.Observacao), {comp17});
    ++c.R;
}

// A page that the list fills to the observation's height ends with it.
void aposItem(TEstadoImpressao& E, const TLayoutLista& L)
{
    const TCursorPagina& c = E.Cursor;
    if (E.LinhasObservacao > 0 && L.N - E.LinhasObservacao == c.R - c.F) {
        while (Length(E.Observacao) > 1) {
            imprimeLinhaObservacao(E);
        }
        montaObservacao(E);
    }
}

// After the last item the observation fills the rest of the item area, cut at its last row; the
// lines after the text are all "X".
void observacao(TEstadoImpressao& E, const TLayoutLista&)
{
    if (Length(memoAparado(E)) <= 1) {
        return;
    }
    while (TemEspaco(E)) {
        imprimeLinhaObservacao(E);
    }
}

bool comMemo(const TEstadoImpressao& E)
{
    return !memoAparado(E).empty();
}

const TLayoutLista kVimaru{
    .F = 12,
    .N = 15,
    .Item = kItem,
    .ImprimeDados = dados,
    .Fechamento = {.Asteriscos = 74, .Coluna = 5, .ComObservacao = comMemo, .SoSemObservacao = true},
    .Preparacao = preparacao,
    .PrimeiraLinha = primeiraLinha,
    .AposItem = aposItem,
    .Observacao = observacao,
};

}  // namespace

void MontaRelatorioComposicaoVimaru(TQuery& Relatorio)
{
    std::string sql;
    for (const char* parte : kComposicaoPorProduto) {
        sql += parte;
    }
    Relatorio.Close();
    Relatorio.SQL().Clear();
    Relatorio.SQL().Add(sql);
    Relatorio.Open();
}

void ImpressaoGuiaTransitoVimaru(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint2);
    ImprimeLista(E, kVimaru);
}
