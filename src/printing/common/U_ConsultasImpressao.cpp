// The edible-product check and the lot stamping, of the key-0 orders or of one order.
#include "printing/common/U_ConsultasImpressao.h"

#include <functional>
#include <initializer_list>

#include "db/Query.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_RotinaImpressao.h"

namespace {

// An empty tag adds nothing; a non-empty one gets a trailing blank so it stays apart from the next
// SQL word, e.g. "X" gives "SELECT X LE.ID_LOTE_ENTRADA".
std::string etiqueta(const std::string& Tag)
{
    return Tag.empty() ? std::string() : Tag + " ";
}

// The first row's COMESTIVEL, or the refusal when there is none.
int primeiroComestivel(TQuery& q)
{
    // Opening runs the statement; an empty result goes to Recusa with kSemProdutos before any
    // field is read.
    q.Open();
    if (q.IsEmpty()) {
        Recusa(kSemProdutos, mtError);
    }
    // DISTINCT can return both 0 and 1, and only the row the cursor stands on after Open is read.
    return q.FieldByName("COMESTIVEL")->AsInteger();
}

// The stamping block, its order lines (the last one closes the cursor's query) given.
void carimba(const std::string& Tipo, int NumeroDocumento, const std::string& Tag, const std::string& TagUpdate,
             std::initializer_list<std::string> Pedidos, const std::function<void(TQuery&)>& Liga)
{
    // Everything is one anonymous PL/SQL block that ExecSQL sends in one call, so the cursor loop
    // and all its updates run on the server.
    auto q = NovaQuery();
    TStringList& sql = q->SQL();
    sql.Add("BEGIN");
    // The FOR cursor's parenthesis stays open after this line; the caller's Pedidos lines add the
    // order conditions, and the last of them has to close it before " LOOP".
    sql.Add("FOR REG IN (SELECT " + etiqueta(Tag) + "LE.ID_LOTE_ENTRADA");
    sql.Add("              FROM KAVRO_FIS.EMPRESA E,");
    sql.Add("                   KAVRO_VEN.PEDIDO P,");
    sql.Add("                   KAVRO_VEN.ITEM_PEDIDO IP,");
    sql.Add("                   KAVRO_VEN.ITEM_PEDIDO_LOTE IPL,");
    sql.Add("                   KAVRO_PCP.LOTE_ENTRADA LE");
    sql.Add("             WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
    sql.Add("               AND P.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO");
    sql.Add("               AND IP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO");
    sql.Add("               AND IPL.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE");
    // Comparing the company's SIF as text with the lot's CODIGO_SIF keeps only the lots of the
    // order company's own plant.
    sql.Add("               AND TO_CHAR(E.SIF) = LE.CODIGO_SIF");
    for (const std::string& linha : Pedidos) {
        sql.Add(linha);
    }
    sql.Add(" LOOP");
    sql.Add("   UPDATE " + etiqueta(TagUpdate) + "KAVRO_PCP.LOTE_ENTRADA");
    sql.Add("      SET TIPO_DOCUMENTO = :TIPO_DOCUMENTO,");
    sql.Add("          NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO");
    sql.Add("    WHERE ID_LOTE_ENTRADA = REG.ID_LOTE_ENTRADA;");
    sql.Add(" END LOOP;");
    sql.Add("END;");
    // Liga binds the caller's extra parameters; an empty function (CarimbaLotes) binds none, and
    // the two common parameters are bound afterwards in either case.
    if (Liga) {
        Liga(*q);
    }
    q->ParamByName("TIPO_DOCUMENTO")->SetAsString(Tipo);
    q->ParamByName("NUMERO_DOCUMENTO")->SetAsInteger(NumeroDocumento);
    q->ExecSQL();
}

}  // namespace

int VerificaComestivel(const std::string& Tag)
{
    auto q = NovaQuery();
    TStringList& sql = q->SQL();
    // The tag sits between SELECT and DISTINCT.
    sql.Add("SELECT " + etiqueta(Tag) + "DISTINCT NVL(PROD.COMESTIVEL, 0) COMESTIVEL ");
    sql.Add("  FROM KAVRO_MAT.NOTA_SAIDA NOTA");
    sql.Add("     , KAVRO_VEN.ITEM_SAIDA_PRODUTO ITEM");
    sql.Add("     , KAVRO_VEN.PRODUTO PROD");
    sql.Add(" WHERE NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA");
    sql.Add("   AND ITEM.SEQUENCIAL_PRODUTO = PROD.SEQUENCIAL_PRODUTO");
    // The orders are the ones written under key 0 of KAVRO.CLAUSULA_IN before the call, as
    // RefazSelecaoPedidos does.
    sql.Add("   AND NOTA.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 0)");
    return primeiroComestivel(*q);
}

int VerificaComestivelPedido(int Pedido, const std::string& Tag)
{
    auto q = NovaQuery();
    TStringList& sql = q->SQL();
    sql.Add("SELECT " + etiqueta(Tag) + "DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ");
    sql.Add("  FROM KAVRO_MAT.NOTA_SAIDA NOTA ");
    sql.Add("     , KAVRO_VEN.ITEM_SAIDA_PRODUTO ITEM ");
    sql.Add("     , KAVRO_VEN.PRODUTO PROD");
    sql.Add(" WHERE NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA");
    sql.Add("   AND ITEM.SEQUENCIAL_PRODUTO    = PROD.SEQUENCIAL_PRODUTO ");
    sql.Add("   AND NOTA.SEQUENCIAL_PEDIDO     = :SEQUENCIAL_PEDIDO");
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsInteger(Pedido);
    return primeiroComestivel(*q);
}

bool CalculoMetodoC()
{
    // The comparison is exact, so "metodo_c" or a value with blanks around it does not count.
    return ParametroSistema("calculo_faturamento").AsString() == "METODO_C";
}

std::string TipoDocumento(const TF_CertificadoInspecao& Form)
{
    // Item 0 gives "G"; any other index, including -1 when nothing is chosen, gives "C".
    return Form.AdrockRadioGroup1->ItemIndex() == 0 ? "G" : "C";
}

void CarimbaLotes(const std::string& Tipo, int NumeroDocumento, const std::string& Tag)
{
    // The single order line also closes the cursor's parenthesis, and no extra parameters are
    // needed, so Liga is empty.
    carimba(Tipo, NumeroDocumento, Tag, "",
            {"               AND IP.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM kavro.clausula_in WHERE CHAVE = 0))"}, {});
}

void CarimbaLotesProduto(const std::string& Tipo, int NumeroDocumento, int Pedido, int Produto, const std::string& Tag,
                         const std::string& TagUpdate)
{
    // The second order line closes the cursor's parenthesis; the lambda captures by reference,
    // which holds because carimba calls it before returning.
    carimba(Tipo, NumeroDocumento, Tag, TagUpdate,
            {"               AND IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
             "               AND IP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)"},
            [&](TQuery& q) {
                q.ParamByName("SEQUENCIAL_PEDIDO")->SetAsInteger(Pedido);
                q.ParamByName("SEQUENCIAL_PRODUTO")->SetAsInteger(Produto);
            });
}
