// The list layouts' statements.
#include "printing/common/U_ConsultasLista.h"

#include <cmath>
#include <exception>
#include <string>

#include "db/Field.h"
#include "db/Query.h"
#include "framework/U_FuncoesBanco.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_FragmentosSql.h"
#include "printing/common/U_ValoresLista.h"

namespace {

// The per-invoice composition statement; with the item count, each invoice's number of lines and
// the order's certificate observation besides.
TLinhasSql relatorioPorNota(bool ComItensNota)
{
    TLinhasSql sql;
    sql.Add("SELECT TMP.*").Add(kSqlConsignatarioDestinoOuDiversos);
    if (ComItensNota) {
        sql.Add(", COUNT(1) OVER(PARTITION BY NOTAS) QTDE_ITEM_NOTA");
    }
    sql.Add("FROM (").Add("SELECT").Add(kSqlProdutoEmbarque);
    sql.Add(", NOTA.NOTA_SAIDA NOTAS").Add(kSqlQuantidadePeso);
    sql.Add(", NOTA.DATA_EMISSAO").Add(", PROD.SIF").Add(", PROD.CODIGO_PRODUTO").Add(", PED.SEQUENCIAL_PEDIDO");
    if (ComItensNota) {
        sql.Add(", PED.OBSERVACAO_CERTIFICADO");
    }
    sql.Add(kSqlNotasDosPedidos);
    sql.Add("GROUP BY PROD.DESCRICAO_CERTIFICADO").Add(", PROD.DESCRICAO_FATURAMENTO").Add(", PROD.ESPECIE_VOLUME");
    sql.Add(", PROD.CODIGO_PRODUTO").Add(kSqlAgrupaEmbarque);
    sql.Add(", NOTA.NOTA_SAIDA").Add(", PED.SEQUENCIAL_PEDIDO");
    if (ComItensNota) {
        sql.Add(", PED.OBSERVACAO_CERTIFICADO");
    }
    sql.Add(", PROD.SIF").Add(kSqlAgrupaComposicao);
    sql.Add(") TMP").Add("ORDER BY NOTAS, CODIGO_PRODUTO");
    return sql;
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
    const TLinhasSql relatorio = relatorioPorNota(ComItensNota);
    for (const std::string& linha : relatorio.Linhas()) {
        sql.Add(linha);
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
