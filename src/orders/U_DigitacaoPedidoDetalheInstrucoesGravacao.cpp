// The order form's statements of its items and its saving: the item look-ups and writes, the
// price tables, the closing and the reopening of the order, the store distribution and the
// re-invoicing from a return bulletin.
#include "orders/U_DigitacaoPedidoDetalheComum.h"

#include <string>

#include "order_items/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "rtl/Classes.h"

namespace detalhe_pedido {

// ---- The items

// How many items the order has.
void SqlQuantidadeItens(TStringList& sql)
{
    sql.Add("select /*PRG#4189*/ count(1) QTD_ITENS");
    sql.Add("  from KAVRO_VEN.ITEM_PEDIDO");
    sql.Add(" where SEQUENCIAL_PEDIDO = :PEDIDO");
}

// The item's export row deleted.
void SqlExcluiExportacaoItem(TStringList& sql)
{
    sql.Add(std::string("DELETE ") + kTag + " FROM kavro_ven.item_pedido_exportacao");
    sql.Add(" WHERE sequencial_item_pedido = :sequencial_item_pedido");
}

// The item's store distribution rows deleted.
void SqlExcluiDistribuicaoItem(TStringList& sql)
{
    sql.Add("BEGIN");
    sql.Add(std::string("  DELETE ") + kTag + " FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE");
    sql.Add("   WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO;");
    sql.Add("END;");
}

// The currency index of the company's price table of that number.
void SqlIndiceDolarTabela(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " I.DESCRICAO, I.CODIGO_INDICE");
    sql.Add("  FROM KAVRO_VEN.TABELA_PRECO P");
    sql.Add("  JOIN KAVRO_FIN.INDICE I ON I.CODIGO_INDICE = P.CODIGO_INDICE");
    sql.Add(" WHERE P.NUMERO_TABELA = :NUMERO_TABELA AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
}

// An item's prices and minimum negotiated weight written back.
void SqlAtualizaPrecoItem(TStringList& sql)
{
    sql.Add(std::string("UPDATE ") + kTag + " KAVRO_VEN.ITEM_PEDIDO");
    sql.Add("   SET VALOR_UNITARIO = :VALOR_UNITARIO, PESO_MINIMO_NEGOCIADO = :PESO_MINIMO_NEGOCIADO,");
    sql.Add("       VALOR_UNITARIO_TABELA = :VALOR_UNITARIO_TABELA,");
    sql.Add("       VALOR_UNITARIO_MINIMO = :VALOR_UNITARIO_MINIMO");
    sql.Add(" WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
}

// The item's expedition mark, its product and how many lot rows it has.
void SqlLotesExpedicaoItem(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " IT.EXPEDIDO, P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO DESCRICAO,");
    sql.Add("       COUNT(L.ID_ITEM_PEDIDO_LOTE) TEM_ITEM_LOTE");
    sql.Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add("  LEFT JOIN KAVRO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO");
    sql.Add(" WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
    sql.Add(" GROUP BY P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO, IT.EXPEDIDO");
}

// The agent's price tables not cancelled, with the search's column titles when asked, of the company
// when the tables are per company.
std::string SqlTabelasAgente(bool comTitulos, bool daEmpresa)
{
    std::string sql = comTitulos ? "SELECT /*PRG#270*/ T.descricao \"Descrição\", T.Numero_Tabela \"Número\""
                                 : "SELECT T.descricao, T.numero_tabela, T.sequencial_tabela_preco, "
                                   "T.variacao_unidade_vendida, T.tipo_qtde_negociada";
    sql +=
        " FROM KAVRO_VEN.Tabela_Preco T JOIN KAVRO_VEN.Tabela_Preco_Representante R"
        " ON R.Sequencial_Tabela_Preco = T.Sequencial_Tabela_Preco"
        " WHERE R.Codigo_Representante = :CODIGO_REPRESENTANTE AND T.Cancelado <> 1";
    if (daEmpresa) {
        sql += " AND T.Codigo_Empresa = :CODIGO_EMPRESA";
    }
    return sql;
}

// The new item's distribution row, when it has none, with the stores of the order's first
// distributed item (else none).
void SqlDistribuicaoNovoItem(TStringList& sql)
{
    std::string soma;
    std::string colunas;
    for (int i = 1; i <= 50; ++i) {
        const std::string c = "CODIGO_CLIENTE_" + std::to_string(i);
        colunas += ", " + c;
        soma += ", SUM(" + c + ") " + c;
    }
    sql.Add("BEGIN");
    sql.Add("  UPDATE KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET SEQUENCIAL_ITEM_PEDIDO = SEQUENCIAL_ITEM_PEDIDO");
    sql.Add("   WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO;");
    sql.Add("  IF SQL%ROWCOUNT = 0 THEN");
    sql.Add(
        "    INSERT INTO KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, "
        "SEQUENCIAL_ITEM_PEDIDO" +
        colunas + ")");
    sql.Add("    SELECT KAVRO_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, :SEQUENCIAL_ITEM_PEDIDO" + colunas);
    sql.Add("      FROM (SELECT " + soma.substr(2));
    sql.Add("              FROM (SELECT" + colunas.substr(1));
    sql.Add("                      FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE PDR");
    sql.Add(
        "                      JOIN KAVRO_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = "
        "PDR.SEQUENCIAL_ITEM_PEDIDO");
    sql.Add("                     WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND ROWNUM = 1");
    sql.Add("                    UNION ALL");
    std::string nulos;
    for (int i = 1; i <= 50; ++i) {
        nulos += std::string(i == 1 ? " " : ", ") + "NULL";
    }
    sql.Add("                    SELECT" + nulos + " FROM DUAL));");
    sql.Add("  END IF;");
    sql.Add("END;");
}

// ---- The saving, the closing and the reopening

// How many of the order's items are expedited with no quantity expedited.
void SqlItensExpedidosSemQuantidade(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " COUNT(*) QTD FROM KAVRO_VEN.ITEM_PEDIDO");
    sql.Add(" WHERE SEQUENCIAL_PEDIDO = :pedido AND EXPEDIDO = 1 AND QUANTIDADE_EXPEDIDO = 0");
}

// The agent's minimum order for the species.
void SqlPedidoMinimoEspecieAgente(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " PEDIDO_MINIMO FROM KAVRO_FIN.ESPECIE_COBRANCA_REPRES");
    sql.Add(" WHERE ID_ESPECIE_COBRANCA = :especie AND CODIGO_REPRESENTANTE = :representante");
}

// The order's closing mark and packing list.
void SqlFechadoRomaneio(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " FECHADO, SEQUENCIAL_ROMANEIO FROM KAVRO_VEN.PEDIDO");
    sql.Add(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
}

// The bulletin the order re-invoices, when the order ships goods back, marked as waiting for
// its re-invoicing.
void SqlBoletimPendenteRefaturamento(TStringList& sql)
{
    sql.Add("UPDATE /*PRG# 8339*/ KAVRO_VEN.BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 1");
    sql.Add(" WHERE ID_BOLETIM_OCORRENCIA_DEV =");
    sql.Add("       (SELECT MAX(BPR.ID_BOLETIM_OCORRENCIA_DEV) FROM KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO BPR");
    sql.Add("         WHERE BPR.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    sql.Add("           AND EXISTS (SELECT 1 FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("                        WHERE IT.SEQUENCIAL_PEDIDO = BPR.SEQUENCIAL_PEDIDO");
    sql.Add("                          AND IT.MODO_EMBARQUE = 'B'))");
}

// The package's check of the order, then its closing with its store orders, committed; a refusal
// raises the package's message and changes nothing.
void SqlFechaPedido(TStringList& sql)
{
    sql.Add("DECLARE");
    sql.Add("  V_ERRO VARCHAR2(250);");
    sql.Add("BEGIN");
    sql.Add("  V_ERRO ::= KAVRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(:SEQUENCIAL_PEDIDO);");
    sql.Add("  IF V_ERRO IS NOT NULL THEN");
    sql.Add("    RAISE_APPLICATION_ERROR(-20001, V_ERRO);");
    sql.Add("  ELSE");
    sql.Add(
        "    UPDATE KAVRO_VEN.PEDIDO SET FECHADO = 1, REVALIDAR_PEDIDO = 0, SITUACAO_PRODUCAO = "
        ":SITUACAO_PRODUCAO");
    sql.Add("     WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
    sql.Add("    KAVRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(:SEQUENCIAL_PEDIDO);");
    sql.Add("    COMMIT;");
    sql.Add("  END IF;");
    sql.Add("END;");
}

// Whether the order's packing list has its vehicle and its seal.
void SqlLacreRomaneio(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " 1 FROM KAVRO_VEN.PEDIDO P");
    sql.Add("  JOIN KAVRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO");
    sql.Add(" WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO");
    sql.Add("   AND R.PLACA_VEICULO IS NOT NULL AND R.NUMERO_LACRE IS NOT NULL");
}

// The order marked to be validated again.
void SqlRevalidaPedido(TStringList& sql)
{
    sql.Add(std::string("UPDATE ") + kTag + " KAVRO_VEN.PEDIDO SET REVALIDAR_PEDIDO = 1");
    sql.Add(" WHERE SEQUENCIAL_PEDIDO = :PEDIDO");
}

// How many of the order's invoices were refused.
void SqlNotasDenegadas(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " COUNT(*) QTD FROM KAVRO_MAT.NOTA_SAIDA NS");
    sql.Add("  JOIN KAVRO_NFE.NOTA_FISCAL NF ON NF.SEQUENCIAL_NOTA = NS.SEQUENCIAL_NOTA_SAIDA");
    sql.Add(" WHERE NS.SEQUENCIAL_PEDIDO = :PEDIDO AND NF.SITUACAO = 'D'");
}

// How many distinct species of the customer the condition allows.
void SqlQuantidadeEspeciesCliente(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " COUNT(DISTINCT ECC.ID_ESPECIE_COBRANCA) QTD");
    sql.Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE ECC");
    sql.Add(" WHERE ECC.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    sql.Add(
        "   AND KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(ECC.ID_ESPECIE_COBRANCA, "
        ":SEQUENCIAL_CONDICAO_PAGAMENTO) = 1");
}

// Whether a transfer order generated the order.
void SqlOrdemTransferencia(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " 1 FROM KAVRO_PCP.ORDEM_TRANSFERENCIA");
    sql.Add(" WHERE TRANSF_SEQUENCIAL_PEDIDO = :PEDIDO");
}

// Whether the order's invoice is an authorized outgoing one.
void SqlNotaSaidaAutorizada(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " 1 FROM KAVRO_VEN.PEDIDO P");
    sql.Add("  JOIN KAVRO_NFE.NOTA_FISCAL NF ON NF.SEQUENCIAL_NOTA = P.NOTA_SAIDA");
    sql.Add(" WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO AND NF.TIPO_DOCUMENTO = 1 AND NF.SITUACAO = 'A'");
}

// The order opened again, committed; a distributed order is also taken out of cancellation and
// loses its store orders.
void SqlReabrePedido(TStringList& sql, bool distribuidos)
{
    sql.Add("BEGIN");
    if (distribuidos) {
        sql.Add(std::string("  UPDATE ") + kTag + " KAVRO_VEN.PEDIDO");
        sql.Add("     SET SITUACAO = 'A', DATA_CANCELAMENTO = NULL, SEQUENCIAL_MOTIVO_CANCELAMENTO = NULL,");
        sql.Add("         FECHADO = 0, SITUACAO_PRODUCAO = NULL");
        sql.Add("   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
        sql.Add("  KAVRO_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE(:SEQUENCIAL_PEDIDO);");
    } else {
        sql.Add(std::string("  UPDATE ") + kTag + " KAVRO_VEN.PEDIDO SET FECHADO = 0, SITUACAO_PRODUCAO = NULL");
        sql.Add("   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
    }
    sql.Add("  COMMIT;");
    sql.Add("END;");
}

// ---- The store distribution

// Whether orders were generated from the order.
void SqlPedidosGerados(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " 1 FROM KAVRO_VEN.PEDIDO");
    sql.Add(" WHERE SEQUENCIAL_PEDIDO_ORIGEM = :PEDIDO");
}

// Whether the order's origin is distributed to the stores.
void SqlDistribuicaoOrigem(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " NVL(DISTRIBUICAO_REDE, 0) DISTRIBUICAO_REDE");
    sql.Add("  FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :ORIGEM");
}

// A distribution row for each of the order's items without one (a statement of a distribution
// block).
std::string SqlInsereLinhasDistribuicao()
{
    return std::string("  INSERT ") + kTag +
           " INTO KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, "
           "SEQUENCIAL_ITEM_PEDIDO)\n"
           "  SELECT KAVRO_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, IT.SEQUENCIAL_ITEM_PEDIDO\n"
           "    FROM KAVRO_VEN.ITEM_PEDIDO IT\n"
           "   WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\n"
           "     AND NOT EXISTS (SELECT 1 FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE PDR\n"
           "                      WHERE PDR.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO);";
}

// The store of the column written into the order's distribution rows (a statement of a
// distribution block).
std::string SqlGravaLojaDistribuicao(int coluna)
{
    return std::string("  UPDATE ") + kTag + " KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET " +
           ColunaDistribuicao("CODIGO_CLIENTE_", coluna) + " = :CODIGO_CLIENTE WHERE " + SqlLinhasDistribuicaoPedido() +
           ";";
}

// ---- The re-invoicing

// The order's item of the product.
void SqlItemDoProduto(TStringList& sql)
{
    sql.Add("SELECT SEQUENCIAL_ITEM_PEDIDO FROM KAVRO_VEN.ITEM_PEDIDO");
    sql.Add(" WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
}

// The order marked as expedited.
void SqlMarcaExpedido(TStringList& sql)
{
    sql.Add("UPDATE /*PRG #270*/ KAVRO_VEN.PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
}

// A component of a composed product, inserted as a bulletin item with no quantity nor price.
void SqlInsereComponente(TStringList& sql)
{
    sql.Add(std::string("INSERT ") + kTagBoletim + " INTO KAVRO_VEN.ITEM_PEDIDO");
    sql.Add("  (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO,");
    sql.Add("   TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, PERMITE_CARREGAR_PRODUCAO_DIA)");
    sql.Add("VALUES (KAVRO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :SEQUENCIAL_PEDIDO, :SEQUENCIAL_PRODUTO, 0, 0,");
    sql.Add("        :TIPO_UNIDADE_MEDIDA, 'B', :PERMITE_CARREGAR_PRODUCAO_DIA)");
}

// How many of the order's items have no price.
void SqlItensSemPreco(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTagBoletim + " COUNT(*) QTD FROM KAVRO_VEN.ITEM_PEDIDO");
    sql.Add(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND NVL(VALOR_UNITARIO, 0) <= 0");
}

// The re-invoicing order deleted with its items and its bulletin link, committed.
void SqlExcluiPedidoRefaturado(TStringList& sql)
{
    sql.Add("BEGIN");
    sql.Add(std::string("  DELETE ") + kTagBoletim +
            " FROM KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
    sql.Add(std::string("  DELETE ") + kTagBoletim +
            " FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
    sql.Add(std::string("  DELETE ") + kTagBoletim +
            " FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
    sql.Add("  COMMIT;");
    sql.Add("END;");
}

}  // namespace detalhe_pedido
