// The list layouts' statements.
#include "printing/common/U_ConsultasLista.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "db/Field.h"
#include "db/Query.h"
#include "framework/U_FuncoesBanco.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_ValoresLista.h"

namespace {

const char* const kRelatorioPorNota[] = {
    " SELECT TMP.*",
    "      , DECODE(CONSIGNATARIO_INI, CONSIGNATARIO_FIM, CONSIGNATARIO_INI, 'DIVERSOS') CONSIGNATARIO",
    "      , DECODE(DESTINO_INI, DESTINO_FIM, DESTINO_INI, 'DIVERSOS') DESTINO",
    "      , DECODE(ENDERECO_DESTINO_INI, ENDERECO_DESTINO_FIM, ENDERECO_DESTINO_INI, 'DIVERSOS') ENDERECO_DESTINO",
    " FROM (",
    "       SELECT",
    "              DECODE(C.DESCRICAO,NULL,NVL(PROD.DESCRICAO_CERTIFICADO,PROD.DESCRICAO_FATURAMENTO), C.DESCRICAO) "
    "DESCRICAO",
    "            , PROD.ESPECIE_VOLUME NATUREZA_VOLUME",
    "            , EMPRESA.CIDADE||' - '||EMPRESA.UF PONTO_EMBARQUE",
    "            , EMPRESA.CIDADE",
    "            , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO ENDERECO_ORIGEM",
    "            , EMPRESA.RAZAO_SOCIAL REMETENTE",
    "            , MAX(NVL(NOTA.MARCA, ' ')) MARCA",
    "            , MIN(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_INI",
    "            , MAX(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_FIM",
    "            , EMPRESA.ESTABELECIMENTO_ORIGEM",
    "            , EMPRESA.RAZAO_SOCIAL EMBARCADOR",
    "            , SUBSTR(KAVRO_FRO.DESCRICAO_EQUIPAMENTO(ROMANEIO.CODIGO_VEICULO),1,100)||' PLACA: "
    "'||ROMANEIO.PLACA_VEICULO MEIO_TRANSPORTE",
    "            , ROMANEIO.PLACA_VEICULO",
    "            , MIN(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_INI",
    "            , MAX(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_FIM",
    "            , MIN(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_INI",
    "            , MAX(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_FIM",
    "            , TO_CHAR(ROMANEIO.DATA_SAIDA, 'HH24:MI') HORA_LACRE",
    "            , ROMANEIO.NUMERO_LACRE",
    "            , NOTA.NOTA_SAIDA NOTAS",
    "            , DECODE(NVL(C.QUANTIDADE,0), 0, SUM(ITEM.QUANTIDADE), SUM(ITEM.QUANTIDADE) * NVL(C.QUANTIDADE,0)) "
    "QUANTIDADE",
    "            , DECODE(SUM(ITEM.PESO),0,0,DECODE(NVL(C.PERCENTUAL,0),0, SUM(ITEM.PESO), (SUM(ITEM.PESO) * "
    "NVL(C.PERCENTUAL,0))/100)) PESO",
    "            , COUNT(*) OVER() QUANTIDADE_TOTAL",
    "            , SUM(DECODE(SUM(ITEM.PESO),0,0,DECODE(NVL(C.PERCENTUAL,0),0, SUM(ITEM.PESO), (SUM(ITEM.PESO) * "
    "NVL(C.PERCENTUAL,0))/100))) OVER() PESO_TOTAL",
    "            , NOTA.DATA_EMISSAO",
    "            , PROD.SIF",
    "            , PROD.CODIGO_PRODUTO",
    "            , PED.SEQUENCIAL_PEDIDO",
    "         FROM KAVRO_MAT.NOTA_SAIDA NOTA",
    "            , KAVRO_FIN.CLIENTE",
    "            , KAVRO_FIS.EMPRESA",
    "            , KAVRO_VEN.ROMANEIO",
    "            , KAVRO_VEN.ITEM_SAIDA_PRODUTO ITEM",
    "            , KAVRO_VEN.PRODUTO PROD",
    "            , KAVRO_VEN.PEDIDO PED",
    "            , KAVRO_VEN.COMPOSICAO_CERTIFICADO C",
    "        WHERE NOTA.CODIGO_CLIENTE = CLIENTE.CODIGO_CLIENTE",
    "          AND NOTA.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA",
    "          AND NOTA.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO",
    "          AND NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA",
    "          AND NOTA.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO",
    "          AND ITEM.SEQUENCIAL_PRODUTO = PROD.SEQUENCIAL_PRODUTO",
    "          AND PED.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO",
    "          AND ITEM.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO(+)",
    "          AND PED.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE=0)",
    "          AND (NOTA.SITUACAO = 'G' OR NOTA.SITUACAO = 'I')",
    "        GROUP BY PROD.DESCRICAO_CERTIFICADO",
    "               , PROD.DESCRICAO_FATURAMENTO",
    "               , PROD.ESPECIE_VOLUME",
    "               , PROD.CODIGO_PRODUTO",
    "               , EMPRESA.CIDADE||' - '||EMPRESA.UF",
    "               , EMPRESA.CIDADE",
    "               , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO",
    "               , EMPRESA.RAZAO_SOCIAL",
    "               , EMPRESA.ESTABELECIMENTO_ORIGEM",
    "               , EMPRESA.RAZAO_SOCIAL",
    "               , ROMANEIO.NUMERO_LACRE",
    "               , ROMANEIO.DATA_SAIDA",
    "               , ROMANEIO.CODIGO_VEICULO",
    "               , ROMANEIO.PLACA_VEICULO",
    "               , NOTA.DATA_EMISSAO",
    "               , NOTA.NOTA_SAIDA",
    "               , PED.SEQUENCIAL_PEDIDO",
    "               , PROD.SIF",
    "               , C.QUANTIDADE",
    "               , C.PERCENTUAL",
    "               , C.DESCRICAO",
    "       ) TMP",
    " ORDER BY NOTAS, CODIGO_PRODUTO",
};

// The item-count variant: the per-invoice statement with two columns more and one GROUP BY line
// spelled apart.
std::vector<std::string> relatorioComItensNota()
{
    std::vector<std::string> linhas;
    bool agrupando = false;
    for (const std::string linha : kRelatorioPorNota) {
        if (linha.starts_with("        GROUP BY")) {
            agrupando = true;
        }
        if (agrupando && linha == "               , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO") {
            linhas.emplace_back("               , EMPRESA.ENDERECO||' ' ||EMPRESA.NUMERO");
            continue;
        }
        linhas.push_back(linha);
        if (linha.ends_with(" ENDERECO_DESTINO")) {
            linhas.emplace_back("      , COUNT(1) OVER(PARTITION BY NOTAS) QTDE_ITEM_NOTA");
        } else if (linha == "            , PED.SEQUENCIAL_PEDIDO") {
            linhas.emplace_back("            , PED.OBSERVACAO_CERTIFICADO ");
        } else if (linha == "               , PED.SEQUENCIAL_PEDIDO") {
            linhas.emplace_back("               , PED.OBSERVACAO_CERTIFICADO ");
        }
    }
    return linhas;
}

}  // namespace

void RefazSelecaoPedidos(TF_CertificadoInspecao& Form)
{
    LimpaClausulaIn(0);
    TQuery& pedidos = *Form.Q_Pedidos;
    const TBookmark onde = pedidos.GetBookmark();
    const TBookmarkList& selecionados = Form.DBGrid2->SelectedRows();
    for (int i = 0; i < selecionados.Count(); ++i) {
        pedidos.GotoBookmark(selecionados[i]);
        InsereClausulaIn(0, Variant(pedidos.FieldByName("SEQUENCIAL_PEDIDO")->AsFloat()));
    }
    if (pedidos.BookmarkValid(onde)) {
        pedidos.GotoBookmark(onde);
    }
}

void AbreRelatorioPorNota(TQuery& Relatorio, bool ComItensNota)
{
    TStringList& sql = Relatorio.SQL();
    sql.Clear();
    if (ComItensNota) {
        for (const std::string& linha : relatorioComItensNota()) {
            sql.Add(linha);
        }
    } else {
        for (const char* linha : kRelatorioPorNota) {
            sql.Add(linha);
        }
    }
    Relatorio.Open();
}

bool RegraRemetente(TEstadoImpressao& E)
{
    if (E.Campo("REMETENTE") != "CORVELHA") {
        return false;
    }
    auto q = NovaQuery();
    q->SQL().Add("Select Razao_Social");
    q->SQL().Add("  from kavro_fis.empresa");
    q->SQL().Add(" where codigo_empresa = 3");
    q->Open();
    E.Remetente = q->IsEmpty() ? std::string() : q->FieldByName("Razao_Social")->AsString();
    E.Embarcador = "FRIGORIFICO VIMARU LTDA";
    return true;
}

void RemetenteEmbarcadorDigitados(TEstadoImpressao& E)
{
    if (!RegraRemetente(E)) {
        E.Remetente = DigitadoOuCampo(E, *E.Form().edit_remetente, "REMETENTE");
        E.Embarcador = DigitadoOuCampo(E, *E.Form().edit_embarcador, "EMBARCADOR");
    }
}

TDateTime DataFaturamento(TQuery& Relatorio)
{
    try {
        const TField& campo = *Relatorio.FieldByName("CODIGO_EMPRESA");
        const double codigo = campo.AsFloat();
        if (campo.IsNull() || codigo != std::floor(codigo) || std::fabs(codigo) > 1e15) {
            return Date();
        }
        auto consulta = NovaQuery();
        consulta->SQL().Add(std::string("SELECT Kavro_ven.pkg_nota_saida.data_faturamento(") +
                            std::to_string(static_cast<long long>(codigo)) + ") Data_Faturamento " + "  FROM dual ");
        consulta->Open();
        if (consulta->Eof()) {
            return Date();
        }
        const TField& data = *consulta->FieldByName("Data_Faturamento");
        // A NULL would read as the zero date (30/12/1899).
        return data.IsNull() ? Date() : data.AsDateTime();
    } catch (const std::exception&) {
        return Date();
    }
}

TDateTime DataEditadaOuFaturamento(const TEstadoImpressao& E)
{
    const TDateTime editada = E.Form().edit_data_emissao->Date();
    return editada > 0 ? editada : DataFaturamento(E.Relatorio());
}
