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

void RefazSelecaoPedidos(TF_CertificadoInspecao& Form)
{
    // Clearing first leaves key 0 with only the current selection; with no grid row selected it
    // stays empty, and VerificaComestivel then refuses.
    LimpaClausulaIn(0);
    TQuery& pedidos = *Form.Q_Pedidos;
    // The walk over the selected rows moves the cursor, so the position is saved first.
    const TBookmark onde = pedidos.GetBookmark();
    const TBookmarkList& selecionados = Form.DBGrid2->SelectedRows();
    for (int i = 0; i < selecionados.Count(); ++i) {
        pedidos.GotoBookmark(selecionados[i]);
        InsereClausulaIn(0, Variant(pedidos.FieldByName("SEQUENCIAL_PEDIDO")->AsFloat()));
    }
    // If the saved row is no longer valid, the cursor stays on the last selected row visited.
    if (pedidos.BookmarkValid(onde)) {
        pedidos.GotoBookmark(onde);
    }
}

void AbreRelatorioPorNota(TQuery& Relatorio, bool ComItensNota)
{
    TStringList& sql = Relatorio.SQL();
    // Clearing the SQL closes the query, so Open runs the new text.
    sql.Clear();
    for (const std::string& linha : LinhasComposicaoPorNota(ComItensNota)) {
        sql.Add(linha);
    }
    Relatorio.Open();
}

bool RegraRemetente(TEstadoImpressao& E)
{
    // Exact comparison on the current row: "Corvelha" or " CORVELHA" does not trigger the rule.
    if (E.Campo("REMETENTE") != "CORVELHA") {
        return false;
    }
    auto q = NovaQuery();
    q->SQL().Add("Select Razao_Social");
    q->SQL().Add("  from kavro_fis.empresa");
    q->SQL().Add(" where codigo_empresa = 3");
    q->Open();
    // Without company 3 the sender is empty, but the rule still applies and returns true.
    E.Remetente = q->IsEmpty() ? std::string() : q->FieldByName("Razao_Social")->AsString();
    E.Embarcador = "FRIGORIFICO VIMARU LTDA";
    return true;
}

void RemetenteEmbarcadorDigitados(TEstadoImpressao& E)
{
    // The typed or row values are used only when the rule did not set the pair.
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
        // The code is written into the statement's text, so a NULL, fractional or out-of-range
        // code gives today's date instead; e.g. 3 gives "data_faturamento(3)", 3.5 gives today.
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
    // A picker holding the zero date or earlier counts as unset.
    return editada > 0 ? editada : DataFaturamento(E.Relatorio());
}
