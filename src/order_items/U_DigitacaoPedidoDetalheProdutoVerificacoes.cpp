// The checks of the item form that the order form's item checks call back: the expedited amount,
// the user's right to change the commission, the item's price table against the order's payment
// condition, its state and its owner, and the focus after a refusal.
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"

#include <string>

#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoComum.h"
#include "orders/U_DigitacaoPedido.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

using namespace detalhe_produto;

namespace {

// Marker placed as an SQL comment at the head of the three price-table queries in
// validaTabelaPrecoItem.
const char* const kTagPedido = "/*PRG#270*/";

}  // namespace

// Reads one column of the order form's sales parameters through Numero; with the parameter query
// closed or without rows it yields 0.0.
double detalhe_produto::ParametroVenda(const char* coluna)
{
    TQuery* parametros = F_DigitacaoPedido->Q_Parametros;
    return parametros->Active() && !parametros->IsEmpty() ? Numero(parametros->FieldByName(coluna)->Value()) : 0.0;
}

// Refuses a quantity below what has already left for this item. The summed column follows the unit
// type: "U" sums QUANTIDADE_EXPEDIDO, any other type sums QUANTIDADE_PESO. The inner NVL counts
// empty values as 0 and the outer one turns a missing row into 0, so an item never expedited
// always passes.
void TF_DigitacaoPedidoDetalheProduto::VerificaExpedicao()
{
    const bool unidade = Item("TIPO_UNIDADE_MEDIDA")->AsString() == "U";
    auto expedido = NovaQuery();
    expedido->SQL().Add(std::string("SELECT /*PRG #271*/ NVL(SUM(NVL(") +
                        (unidade ? "QUANTIDADE_EXPEDIDO" : "QUANTIDADE_PESO") + ", 0)), 0) EXPEDIDO");
    expedido->SQL().Add("  FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :Sequencial_item_pedido");
    expedido->ParamByName("Sequencial_item_pedido")->SetAsFloat(Item("SEQUENCIAL_ITEM_PEDIDO")->AsFloat());
    expedido->Open();
    const double quantia = expedido->FieldByName("EXPEDIDO")->AsFloat();
    // Orders whose origin is "BO" skip the check. Example: 10 expedited and QUANTIDADE 8 throws
    // with 10 in the message; QUANTIDADE 12 passes.
    if (quantia > 0 && F_DigitacaoPedido->origem != "BO" && Item("QUANTIDADE")->AsFloat() < quantia) {
        throw Exception("Este Item está Expedido. Somente quantidades maiores do que a expedida (" +
                        FormatFloat(kFormatoQuantidade, quantia) + ") serão aceitas.");
    }
}

// Answers whether the commission may move from OldComissao to Value; true means allowed. The
// parameter query is opened on first use.
bool TF_DigitacaoPedidoDetalheProduto::ValidaPermissaoUsuario(double Value)
{
    if (!Q_Parametro_Funcionario->Active()) {
        Q_Parametro_Funcionario->Open();
    }
    // No employee row, or no right to see the commission, leaves the change unrestricted, as does
    // an empty MODO_ALTERACAO_COMISSAO below.
    if (Q_Parametro_Funcionario->IsEmpty() ||
        Q_Parametro_Funcionario->FieldByName("PERMITE_VISUALIZAR_COMISSAO")->AsInteger() != 1) {
        return true;
    }
    TField* modo = Q_Parametro_Funcionario->FieldByName("MODO_ALTERACAO_COMISSAO");
    if (modo->IsNull()) {
        return true;
    }
    // Mode 0 forbids lowering and mode 1 forbids raising; any other mode, and an unchanged value,
    // passes. Example: OldComissao 5 and Value 4.5 under mode 0 show the message and return false;
    // the same values under mode 1 return true.
    if (modo->AsInteger() == 0 && Value < OldComissao) {
        MessageDlg("Usuário não possui permissão para reduzir o percentual de comissão!", mtInformation, {mbOK}, 0);
        return false;
    }
    if (modo->AsInteger() == 1 && Value > OldComissao) {
        MessageDlg("Usuário não possui permissão para aumentar o percentual de comissão!", mtInformation, {mbOK}, 0);
        return false;
    }
    return true;
}

// Runs three checks on the item's price table, each calling Recusa with its warning when it fails:
// the order's payment condition, the table's latest occurrence, and its owner. With no price table
// row the number is bound as null.
bool TF_DigitacaoPedidoDetalheProduto::validaTabelaPrecoItem()
{
    const Variant numero = Q_TabelaPreco->Active() && !Q_TabelaPreco->IsEmpty()
                               ? Q_TabelaPreco->FieldByName("NUMERO_TABELA")->Value()
                               : Variant::Null();
    auto condicao = NovaQuery();
    TStringList& c = condicao->SQL();
    // Type "UN" fits any condition; "CA" needs the condition listed in TABELA_PRECO_CONDICAO and
    // "CO" needs an item price under it in ITEM_PRECO. Other types never count.
    c.Add(std::string("SELECT ") + kTagPedido + " COUNT(*) FROM KAVRO_VEN.TABELA_PRECO TP");
    c.Add(" WHERE TP.NUMERO_TABELA = :NUMERO_TABELA");
    c.Add("   AND (TP.TIPO_PRECO = 'UN'");
    c.Add("        OR (TP.TIPO_PRECO = 'CA' AND EXISTS (SELECT 1 FROM KAVRO_VEN.TABELA_PRECO_CONDICAO TC");
    c.Add("             WHERE TC.SEQUENCIAL_TABELA_PRECO = TP.SEQUENCIAL_TABELA_PRECO");
    c.Add("               AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO))");
    c.Add("        OR (TP.TIPO_PRECO = 'CO' AND EXISTS (SELECT 1 FROM KAVRO_VEN.ITEM_PRECO IP");
    c.Add("             WHERE IP.SEQUENCIAL_TABELA_PRECO = TP.SEQUENCIAL_TABELA_PRECO");
    c.Add("               AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO)))");
    condicao->ParamByName("NUMERO_TABELA")->SetValue(numero);
    condicao->ParamByName("CONDICAO")->SetValue(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value());
    condicao->Open();
    if (condicao->Fields(0)->AsInteger() == 0) {
        Recusa(
            "Esta Condição de Pagamento informada no Pedido não está cadastrada para a tabela de preço informada neste "
            "Item !",
            mtWarning);
    }
    auto ocorrencia = NovaQuery();
    // Newest occurrence first, so only the latest situation decides; a table with no occurrence
    // passes.
    ocorrencia->SQL().Add(std::string("SELECT ") + kTagPedido + " O.SITUACAO FROM KAVRO_VEN.OCORRENCIA_TABELA_PRECO O");
    ocorrencia->SQL().Add("  JOIN KAVRO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = O.SEQUENCIAL_TABELA_PRECO");
    ocorrencia->SQL().Add(" WHERE TP.NUMERO_TABELA = :NUMERO_TABELA");
    ocorrencia->SQL().Add(" ORDER BY O.DATA DESC");
    ocorrencia->ParamByName("NUMERO_TABELA")->SetValue(numero);
    ocorrencia->Open();
    if (!ocorrencia->IsEmpty() && ocorrencia->Fields(0)->AsString() == "B") {
        Recusa("Não é possível realizar esta operação com uma Tabela Bloqueada!", mtWarning);
    }
    // An agent's table counts only while the customer has no table of its own.
    auto dono = NovaQuery();
    TStringList& d = dono->SQL();
    d.Add(std::string("SELECT ") + kTagPedido + " COUNT(*) FROM KAVRO_VEN.TABELA_PRECO TP");
    d.Add(" WHERE TP.NUMERO_TABELA = :NUMERO_TABELA");
    // With the decentralized parameter at 1 the table must also belong to the order's company; any
    // other value, including the 0 that ParametroVenda gives without parameters, drops that
    // condition.
    d.Add("   AND (:DESCENTRALIZADA <> 1 OR TP.CODIGO_EMPRESA = :CODIGO_EMPRESA)");
    d.Add("   AND ((NOT EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_TABELA_PRECO CT WHERE CT.CODIGO_CLIENTE = :CLIENTE)");
    d.Add("         AND EXISTS (SELECT 1 FROM KAVRO_VEN.TABELA_PRECO_REPRESENTANTE TR");
    d.Add("                      WHERE TR.SEQUENCIAL_TABELA_PRECO = TP.SEQUENCIAL_TABELA_PRECO");
    d.Add("                        AND TR.CODIGO_REPRESENTANTE = :AGENTE))");
    d.Add("        OR EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_TABELA_PRECO CT");
    d.Add("                    WHERE CT.SEQUENCIAL_TABELA_PRECO = TP.SEQUENCIAL_TABELA_PRECO");
    d.Add("                      AND CT.CODIGO_CLIENTE = :CLIENTE))");
    dono->ParamByName("NUMERO_TABELA")->SetValue(numero);
    dono->ParamByName("DESCENTRALIZADA")->SetAsFloat(ParametroVenda("tabela_preco_descentralizada"));
    dono->ParamByName("CODIGO_EMPRESA")->SetValue(Pedido("CODIGO_EMPRESA")->Value());
    dono->ParamByName("CLIENTE")->SetValue(Pedido("CODIGO_CLIENTE")->Value());
    dono->ParamByName("AGENTE")->SetValue(Pedido("CODIGO_REPRESENTANTE")->Value());
    dono->Open();
    if (dono->Fields(0)->AsInteger() == 0) {
        Recusa("Essa Tabela de Preço não pertence ao Cliente ou ao Representante!", mtWarning);
    }
    return true;
}

// Focus goes to the product code while inserting and to DBEdit2 while editing; any other state of
// the items data set hands nullptr to FocaSePuder.
void TF_DigitacaoPedidoDetalheProduto::FocaEditAposMensagem()
{
    const TDataSetState estado = Itens()->State();
    TWinControl* editor = estado == dsInsert ? Codigo_Produto : estado == dsEdit ? DBEdit2 : nullptr;
    FocaSePuder(editor);
}
