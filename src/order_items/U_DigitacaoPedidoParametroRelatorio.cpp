/*
 * Builds the order print form around Q_Pedidos, a query on Data_Base whose two UNION ALL branches
 * split the orders by whether they carry a sales team and come back sorted by order number; the
 * destructor drops the global form pointer only while it still names this form.
 */
#include "order_items/U_DigitacaoPedidoParametroRelatorio.h"

#include "framework/U_Componentes.h"

TF_DigitacaoPedidoParametroRelatorio* F_DigitacaoPedidoParametroRelatorio = nullptr;

TF_DigitacaoPedidoParametroRelatorio::TF_DigitacaoPedidoParametroRelatorio(TComponent* owner) : TF_Print_Form5(owner)
{
    SetName("F_DigitacaoPedidoParametroRelatorio");
    SetCaption("Impressão de Pedidos");
    Q_Pedidos = Cria<TQuery>(this, "Q_Pedidos");
    Q_Pedidos->SetDatabaseName("Data_Base");
    // Orders without a sales team, then those of a team; the list's restriction goes in each.
    TStringList& sql = Q_Pedidos->SQL();
    sql.Add("SELECT /*PRG# 0265*/ PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.NUMERO_PEDIDO");
    sql.Add("  FROM KAVRO_VEN.PEDIDO PEDIDO");
    sql.Add(" WHERE PEDIDO.ID_EQUIPE_VENDA IS NULL");
    sql.Add("/*FILTRO*/");
    sql.Add(" UNION ALL");
    sql.Add("SELECT /*PRG# 0265*/ PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.NUMERO_PEDIDO");
    sql.Add("  FROM KAVRO_VEN.PEDIDO PEDIDO");
    sql.Add(" WHERE PEDIDO.ID_EQUIPE_VENDA IS NOT NULL");
    sql.Add("/*FILTRO*/");
    // In a UNION the ORDER BY applies to the combined rows, and 2 names the second selected
    // column, NUMERO_PEDIDO.
    sql.Add(" ORDER BY 2");
}

TF_DigitacaoPedidoParametroRelatorio::~TF_DigitacaoPedidoParametroRelatorio()
{
    if (F_DigitacaoPedidoParametroRelatorio == this) {
        F_DigitacaoPedidoParametroRelatorio = nullptr;
    }
}
