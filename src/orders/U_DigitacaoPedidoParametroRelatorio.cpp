/*
 * Lets the user pick a layout and page format, then previews or prints the orders the user may
 * see, each with its items. The constructor builds the order and item queries, their report
 * pipelines and three band layouts (sale, model B, distribution). A group header on each order
 * reopens the item query for the current order row through AbreItens, and the matrix layout walks
 * both queries row by row. B_ImprimeClick reopens the order list, sets the divergence line and
 * picks a layout; a completed printer print through a band layout sets IMPRESSO = 1 on every
 * listed order in one transaction. vQtdePedidos is shared by the report events and the matrix loop
 * to count orders on a page.
 */
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"

#include <memory>
#include <set>

#include "db/TransactionGuard.h"
#include "framework/U_Componentes.h"
#include "framework/U_ComponentesRelatorio.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_Preview.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoComum.h"
#include "reports/ppBands.h"
#include "reports/ppCtrls.h"
#include "reports/ppSubRpt.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

// Global instance pointer; the destructor clears it only when it still points at the form being
// destroyed.
TF_DigitacaoPedidoParametroRelatorio* F_DigitacaoPedidoParametroRelatorio = nullptr;

namespace {

// Inserted right after SELECT or UPDATE in each statement this file builds; it sits inside a SQL
// comment and does not change the result.
const char* const kTag = "/*PRG# 0263*/";
const char* const kMascaraCnpj = "99.999.999/9999-99;0;_";
// Quantity display format: three decimals, negatives in parentheses, so -1234.5 shows as
// "(1,234.500)", with separators taken from the locale.
const char* const kQuantidade = "#,0.000;(#,0.000)";
// Money display format: the same pattern with two decimals, so 1234.5 shows as "1,234.50".
const char* const kValor = "#,0.00;(#,0.00)";
// The layouts' texts: eight points in lines 4 mm high, captions and totals bold, numbers to the
// right; a data text is named after its field.
const TEstiloTexto kTexto{8};
const TEstiloTexto kNegrito{8, true};
const TEstiloTexto kDireita{8, false, TppTextAlignment::taRightJustify};
const TEstiloTexto kNegritoDireita{8, true, TppTextAlignment::taRightJustify};

// One branch of the order statement: the columns the layouts print, the joins, and the caller's
// visibility rule; the order list's restriction replaces the marker that closes it.
void RamoPedidos(TStringList& sql, const char* juncoes, const char* visibilidade)
{
    // The tag rides inside the SELECT so both branches of the union carry it.
    sql.Add("SELECT " + std::string(kTag) + " PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.NUMERO_PEDIDO,");
    sql.Add("       PEDIDO.SEQUENCIAL_ROMANEIO, PEDIDO.ORDEM_CARREGAMENTO, PEDIDO.DATA_EMISSAO,");
    sql.Add("       PEDIDO.DATA_ENTREGA, PEDIDO.DATA_FATURAMENTO, PEDIDO.USUARIO_DIGITACAO,");
    sql.Add("       NVL(PEDIDO.IMPRESSO, 0) IMPRESSO, PEDIDO.CODIGO_CLIENTE, PEDIDO.SITUACAO,");
    sql.Add("       NVL(PEDIDO.FECHADO, 0) FECHADO, PEDIDO.SITUACAO_SINTEGRA, PEDIDO.DESCONTO_ESPECIAL,");
    sql.Add("       EMPRESA.CODIGO_EMPRESA || ' - ' || EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,");
    sql.Add("       EMPRESA.CGC CNPJ_EMPRESA,");
    sql.Add("       ENT_REPRESENTANTE.CODIGO_ENTIDADE || ' - ' || ENT_REPRESENTANTE.NOME RAZAO_SOCIAL_REPRESENTANTE,");
    sql.Add("       ENT_REPRESENTANTE.FANTASIA NOME_FANTASIA_REPRESENTANTE,");
    // The client name comes from a package function and is cut to 60 characters.
    sql.Add("       SUBSTR(KAVRO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(PEDIDO.CODIGO_CLIENTE, PEDIDO.CODIGO_EMPRESA),");
    sql.Add("              1, 60) NOME_CLIENTE,");
    sql.Add("       CLIENTE.CGC CGC_CLIENTE, CLIENTE.FONE FONE_CLIENTE, CLIENTE.CEP CLIENTE_CEP,");
    sql.Add("       CLIENTE.CIDADE CLIENTE_CIDADE, CLIENTE.UF CLIENTE_UF,");
    sql.Add("       CLIENTE.ENDERECO || ' - ' || CLIENTE.NUMERO || ' - ' || CLIENTE.BAIRRO ENDERECO_CLIENTE,");
    sql.Add(
        "       CLIENTE.ENDERECO || ', ' || CLIENTE.NUMERO CLIENTE_ENDERECO_NUMERO, CLIENTE.BAIRRO CLIENTE_BAIRRO,");
    sql.Add(
        "       CATEGORIA.SEQUENCIAL_CATEGORIA_PEDIDO || ' - ' || CATEGORIA.DESCRICAO_CATEGORIA DESCRICAO_CATEGORIA,");
    // The index description is appended only when the company's country code matches the constant;
    // otherwise the CASE yields NULL and the || concatenation in this SQL keeps just the table
    // number and description.
    sql.Add("       TABELA_PRECO.NUMERO_TABELA || ' - ' || TABELA_PRECO.DESCRICAO ||");
    sql.Add(
        "       CASE WHEN CONFIG.CODIGO_PAIS_EMPRESA = 5860 THEN ' - ' || INDICE.DESCRICAO END "
        "DESCRICAO_TABELA_PRECO,");
    sql.Add("       CONDICAO_PAGAMENTO.CODIGO_CONDICAO_PAGAMENTO || ' - ' || CONDICAO_PAGAMENTO.DESCRICAO");
    sql.Add("       DESCRICAO_CONDICAO_PAGAMENTO,");
    sql.Add(
        "       ESPECIE_COBRANCA.ID_ESPECIE_COBRANCA || ' - ' || ESPECIE_COBRANCA.DESCRICAO "
        "DESCRICAO_ESPECIE_COBRANCA,");
    sql.Add("       ESPECIE_COBRANCA.DESCRICAO ESPECIE_COBRANCA,");
    // Each of the three notes appears only when its trimmed text is not null, and a blank line
    // (two CHR(10)) comes before a note only when an earlier one printed. With only the shipping
    // and billing notes this gives "EXPEDIÇÃO: a", a blank line, then "FATURAMENTO: b".
    sql.Add(
        "       CASE WHEN TRIM(PEDIDO.OBSERVACAO_PEDIDO) IS NOT NULL THEN 'PEDIDO: ' || PEDIDO.OBSERVACAO_PEDIDO END "
        "||");
    sql.Add("       CASE WHEN TRIM(PEDIDO.OBSERVACAO) IS NOT NULL");
    sql.Add("            THEN CASE WHEN TRIM(PEDIDO.OBSERVACAO_PEDIDO) IS NOT NULL THEN CHR(10) || CHR(10) END ||");
    sql.Add("                 'EXPEDIÇÃO: ' || PEDIDO.OBSERVACAO END ||");
    sql.Add("       CASE WHEN TRIM(PEDIDO.OBSERVACAO_NOTA) IS NOT NULL");
    sql.Add(
        "            THEN CASE WHEN TRIM(PEDIDO.OBSERVACAO_PEDIDO) IS NOT NULL OR TRIM(PEDIDO.OBSERVACAO) IS NOT NULL");
    sql.Add("                      THEN CHR(10) || CHR(10) END ||");
    sql.Add("                 'FATURAMENTO: ' || PEDIDO.OBSERVACAO_NOTA END observacoes_concatenadas,");
    // What the order situation needs.
    sql.Add("       (SELECT COUNT(*) FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE ECC");
    sql.Add("         WHERE ECC.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE) ESPCOB_CLIENTE,");
    sql.Add("       NVL(PARAMETROS.CORTE_AUTOMATICO_PEDIDO, 0) CORTE_AUTOMATICO_PEDIDO,");
    sql.Add("       CASE WHEN TABELA_PRECO.TIPO_QTDE_NEGOCIADA = 'P' AND TABELA_PRECO.VARIACAO_UNIDADE_VENDIDA = 1");
    sql.Add("            THEN 1 ELSE 0 END PEDIDO_MIX,");
    // The order value is the sum of the package's per-item total; an order with no items gets 0
    // through NVL instead of NULL.
    sql.Add(
        "       NVL((SELECT SUM(KAVRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(IT.EXPEDIDO, IT.TIPO_UNIDADE_MEDIDA,");
    sql.Add("                         IT.QUANTIDADE_PESO, IT.VALOR_UNITARIO, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE,");
    sql.Add("                         IT.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA,");
    sql.Add("                         PR.PESO_LIQUIDO, CONFIG.CODIGO_PAIS_EMPRESA, TABELA_PRECO.CODIGO_INDICE,");
    sql.Add("                         CONFIG.MOEDA_ESTRANGEIRA1, 2))");
    sql.Add("              FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("              JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add("             WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO), 0) VALOR_TOTAL,");
    // With no minimum row for the representative and charge kind the minimum is 0, so any value
    // meets it in the 'Pendente' test.
    sql.Add("       NVL((SELECT ECR.PEDIDO_MINIMO FROM KAVRO_FIN.ESPECIE_COBRANCA_REPRES ECR");
    sql.Add("             WHERE ECR.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE");
    sql.Add("               AND ECR.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,");
    sql.Add("       (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("         WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) QUANTIA_ITENS,");
    sql.Add("       (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("         WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO AND IT.EXPEDIDO = 1) COUNT_EXPEDIDO,");
    sql.Add("       NVL((SELECT SUM(IT.QUANTIDADE_PESO) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("             WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_PESO,");
    sql.Add("       NVL((SELECT SUM(IT.QUANTIDADE_EXPEDIDO) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("             WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_EXPEDIDO");
    // Every plain JOIN drops an order that lacks the joined row (representative, client, price
    // table, payment term, category, charge kind, sales region or company); only the index,
    // parameters and load-list joins are outer and keep it.
    sql.Add("  FROM KAVRO_VEN.PEDIDO PEDIDO");
    sql.Add("  JOIN KAVRO_FIN.REPRESENTANTE REPRESENTANTE");
    sql.Add("    ON REPRESENTANTE.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE");
    sql.Add("  JOIN KAVRO_VEN.ENTIDADE ENT_REPRESENTANTE ON ENT_REPRESENTANTE.ID_ENTIDADE = REPRESENTANTE.ID_ENTIDADE");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE");
    sql.Add("  JOIN KAVRO_VEN.ENTIDADE ENT_CLIENTE ON ENT_CLIENTE.ID_ENTIDADE = CLIENTE.ID_ENTIDADE");
    sql.Add("  JOIN KAVRO_VEN.TABELA_PRECO TABELA_PRECO");
    sql.Add("    ON TABELA_PRECO.SEQUENCIAL_TABELA_PRECO = PEDIDO.SEQUENCIAL_TABELA_PRECO");
    sql.Add("  LEFT JOIN KAVRO_FIN.INDICE INDICE ON INDICE.CODIGO_INDICE = TABELA_PRECO.CODIGO_INDICE");
    sql.Add("  JOIN KAVRO_VEN.CONDICAO_PAGAMENTO CONDICAO_PAGAMENTO");
    sql.Add("    ON CONDICAO_PAGAMENTO.SEQUENCIAL_CONDICAO_PAGAMENTO = PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO");
    sql.Add("  JOIN KAVRO_VEN.CATEGORIA_PEDIDO CATEGORIA");
    sql.Add("    ON CATEGORIA.SEQUENCIAL_CATEGORIA_PEDIDO = PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO");
    sql.Add("  JOIN KAVRO_FIN.ESPECIE_COBRANCA ESPECIE_COBRANCA");
    sql.Add("    ON ESPECIE_COBRANCA.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA");
    sql.Add("  JOIN KAVRO_FIN.REGIAO_VENDA REGIAO_VENDA");
    sql.Add("    ON REGIAO_VENDA.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA");
    sql.Add("  JOIN KAVRO_FIS.EMPRESA EMPRESA ON EMPRESA.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA");
    sql.Add("  LEFT JOIN KAVRO_VEN.PARAMETROS PARAMETROS ON PARAMETROS.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA");
    // The configuration table is cross joined, so each order row appears once for every
    // configuration row.
    sql.Add("  CROSS JOIN KAVRO.CONFIG_KAVRO CONFIG");
    sql.Add("  LEFT JOIN KAVRO_VEN.ROMANEIO ROMANEIO ON ROMANEIO.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO");
    // The invoice the list shows: an order with several prints once.
    digitacao_pedido::JuncaoNotaSaida(sql);
    // The caller's join comes after the shared ones because its visibility rule refers to the
    // alias that join adds.
    sql.Add(juncoes);
    sql.Add(visibilidade);
    sql.Add("/*FILTRO*/");
}

// Builds the master statement: the two visibility branches are unioned inside LISTA, and the outer
// SELECT adds a constant SELECIONA of 0 and the computed SITUACAO_PED.
void SqlPedidos(TStringList& sql)
{
    sql.Add("SELECT 0 SELECIONA, LISTA.*,");
    // 'Pendente' needs a closed order in situation 'E' with at least one item whose value reaches
    // the minimum, unless automatic cutting is on; the other situations are added by
    // CasosSituacaoPedido before END closes the CASE.
    sql.Add("       CASE WHEN LISTA.FECHADO = 1 AND LISTA.SITUACAO = 'E' AND LISTA.QUANTIA_ITENS > 0");
    sql.Add("             AND (LISTA.VALOR_TOTAL >= LISTA.PEDIDO_MINIMO OR LISTA.CORTE_AUTOMATICO_PEDIDO = 1)");
    sql.Add("            THEN 'Pendente'");
    digitacao_pedido::CasosSituacaoPedido(sql);
    sql.Add("       END SITUACAO_PED");
    sql.Add("  FROM (");
    // Orders without a sales team: by the user's regions, or only the user's own.
    RamoPedidos(sql, "  JOIN KAVRO_RH.FUNCIONARIO FUNCIONARIO ON FUNCIONARIO.USERNAME = USER",
                " WHERE PEDIDO.ID_EQUIPE_VENDA IS NULL\n"
                "   AND (FUNCIONARIO.VISUALIZAR_PEDIDOS = 1\n"
                "        OR PEDIDO.SEQUENCIAL_REGIAO_VENDA IN (SELECT REGIAO_USUARIO.SEQUENCIAL_REGIAO_VENDA\n"
                "                                                FROM KAVRO_FIN.REGIAO_USUARIO REGIAO_USUARIO\n"
                "                                               WHERE REGIAO_USUARIO.USUARIO = USER))\n"
                "   AND (NVL(FUNCIONARIO.VISUALIZA_PEDIDOS_USUARIO, 0) = 0 OR PEDIDO.USUARIO_DIGITACAO = USER\n"
                "        OR REPRESENTANTE.ID_ENTIDADE = FUNCIONARIO.ID_ENTIDADE)");
    // The branches split on ID_EQUIPE_VENDA being null or not, so one order cannot come from both
    // sides of the UNION ALL.
    sql.Add(" UNION ALL");
    // Orders of a sales team the user belongs to: all of them, or only the user's own.
    RamoPedidos(sql,
                "  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EQUIPE_VENDA_USUARIO\n"
                "    ON EQUIPE_VENDA_USUARIO.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA\n"
                "   AND EQUIPE_VENDA_USUARIO.USERNAME = USER",
                " WHERE PEDIDO.ID_EQUIPE_VENDA IS NOT NULL\n"
                "   AND (EQUIPE_VENDA_USUARIO.VISUALIZA_PEDIDO_EQUIPE = 1 OR PEDIDO.USUARIO_DIGITACAO = USER)");
    sql.Add("       ) LISTA");
    // Rows come in internal sequence order; the reports break groups on NUMERO_PEDIDO, so an
    // order's rows must be next to each other.
    sql.Add(" ORDER BY LISTA.SEQUENCIAL_PEDIDO");
}

// The items of one order with their values, taxes and freight share.
void SqlItens(TStringList& sql)
{
    // Four nested layers: W reads each item, X adds VALOR_TOTAL, Y adds the freight share and the
    // price decimals, and this level adds IPI and the item total. With V 100, IPI 10 % and a share
    // of 5.555: VALOR_IPI = 10 + ROUND(0.5555, 2) = 10.56 and TOTAL_ITEM = 100 + 10 + 0.56 + 5.56
    // = 116.12.
    sql.Add("SELECT " + std::string(kTag) + " Y.*, ROUND(Y.FRETE, 2) RATEIO_FRETE,");
    sql.Add("       Y.V * Y.ALIQ_IPI / 100 + CASE WHEN Y.ALIQ_IPI <> 0 THEN ROUND(Y.FRETE * Y.ALIQ_IPI / 100, 2)");
    sql.Add("                                     ELSE 0 END VALOR_IPI,");
    sql.Add(
        "       Y.V + Y.V * Y.ALIQ_IPI / 100 + CASE WHEN Y.ALIQ_IPI <> 0 THEN ROUND(Y.FRETE * Y.ALIQ_IPI / 100, 2)");
    sql.Add("                                           ELSE 0 END + ROUND(Y.FRETE, 2) TOTAL_ITEM");
    sql.Add("  FROM (");
    sql.Add("SELECT X.*,");
    // Freight is shared only when TIPO_FRETE is 'C' and the items' V add up to something other
    // than zero, which also prevents a division by zero. SUM OVER () covers the one order the
    // WHERE keeps: items with V 60 and 40, VALOR_TOTAL equal to V and freight 10 get 6 and 4.
    sql.Add("       CASE WHEN X.TIPO_FRETE = 'C' AND SUM(X.V) OVER () <> 0");
    sql.Add("            THEN X.VALOR_TOTAL / SUM(X.V) OVER () * NVL(X.VALOR_FRETE, 0) ELSE 0 END FRETE,");
    // The decimals of the prices: TO_CHAR writes the decimal comma of the connection.
    sql.Add("       MAX(LENGTH(REPLACE(TO_CHAR(X.VALOR_UNITARIO - TRUNC(X.VALOR_UNITARIO)), ',', ''))) OVER ()");
    sql.Add("       QTDE_DECIMAL");
    sql.Add("  FROM (");
    sql.Add("SELECT W.*,");
    // An item not yet shipped whose product weighs in KG is valued as net weight times the price
    // rounded to two places; every other item keeps V.
    sql.Add("       CASE WHEN W.EXPEDIDO = 0 AND W.CODIGO_UNIDADE_PESO = 'KG'");
    sql.Add("            THEN W.PESO_LIQUIDO * ROUND(W.VALOR_UNITARIO, 2) ELSE W.V END VALOR_TOTAL");
    sql.Add("  FROM (");
    sql.Add("SELECT IT.SEQUENCIAL_ITEM_PEDIDO, PR.CODIGO_PRODUTO, PR.DESCRICAO NOME,");
    sql.Add("       PR.CODIGO_PRODUTO || ' ' || PR.DESCRICAO COD_NOME_PRODUTO,");
    sql.Add("       NVL(IT.QUANTIDADE, 0) QUANTIDADE, NVL(IT.EXPEDIDO, 0) EXPEDIDO, PR.CODIGO_UNIDADE_PESO,");
    // 'U' items show as 'Und', every other kind as 'Peso'; the matrix layout uses the finer PC/CX
    // or weight-unit label below instead.
    sql.Add("       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'Und', 'Peso') TIPO_UNIDADE,");
    sql.Add("       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'");
    sql.Add("            THEN CASE WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN 'PC' ELSE 'CX' END");
    sql.Add("            ELSE PR.CODIGO_UNIDADE_PESO END TIPO_UNIDADE_MEDIDA_PRODUTO,");
    // For unit items the net weight is the product's net weight times the quantity; for weighed
    // items the quantity already is the weight.
    sql.Add("       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(PR.PESO_LIQUIDO, 0) * NVL(IT.QUANTIDADE, 0)");
    sql.Add("            ELSE NVL(IT.QUANTIDADE, 0) END PESO_LIQUIDO,");
    sql.Add("       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(PR.PESO_BRUTO, 0) * NVL(IT.QUANTIDADE, 0)");
    sql.Add("            ELSE IT.QUANTIDADE_PESO_BRUTO END PESO_BRUTO,");
    sql.Add("       IT.VALOR_UNITARIO,");
    // Quantity basis of V: a shipped KG unit item uses its weighed amount, or quantity times
    // average stock weight (falling back to the product's net weight) when nothing was weighed; a
    // shipped unit item uses the shipped quantity, or the ordered one when that is zero. An
    // unshipped KG unit item with quantity 10, no average weight, net weight 2.5 and price 4 gets
    // V = 10 × 2.5 × 4 = 100.
    sql.Add("       ROUND(CASE WHEN IT.EXPEDIDO = 1 THEN");
    sql.Add("                  CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'");
    sql.Add("                        AND NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'");
    sql.Add("                       THEN CASE WHEN NVL(IT.QUANTIDADE_PESO, 0) = 0");
    sql.Add("                                 THEN IT.QUANTIDADE * NVL(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO)");
    sql.Add("                                 ELSE IT.QUANTIDADE_PESO END");
    sql.Add("                       WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'");
    sql.Add("                       THEN CASE WHEN NVL(IT.QUANTIDADE_EXPEDIDO, 0) = 0 THEN IT.QUANTIDADE");
    sql.Add("                                 ELSE IT.QUANTIDADE_EXPEDIDO END");
    sql.Add("                       ELSE CASE WHEN NVL(IT.QUANTIDADE_PESO, 0) = 0 THEN IT.QUANTIDADE");
    sql.Add("                                 ELSE IT.QUANTIDADE_PESO END");
    sql.Add("                  END");
    sql.Add("                  WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'");
    sql.Add("                   AND NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'");
    sql.Add("                  THEN IT.QUANTIDADE * NVL(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO)");
    sql.Add("                  ELSE IT.QUANTIDADE END * IT.VALOR_UNITARIO, 2) V,");
    // Without a matching ICMS row the rate is 0.
    sql.Add("       NVL(ICMS.ALIQUOTA, 0) ALIQ_ICMS,");
    // IPI applies only when an ICMS row matched and both the configuration's and the company's IPI
    // flags are 1.
    sql.Add("       CASE WHEN ICMS.SEQUENCIAL_GRUPO_ICMS IS NOT NULL AND CONFIG.RECUPERA_IPI = 1");
    sql.Add("             AND EMPRESA.INCIDE_IPI = 1 THEN NVL(CF.ALIQUOTA_IPI, 0) ELSE 0 END ALIQ_IPI,");
    // '*' marks an item with no ICMS row; B_ImprimeClick reads it to show the divergence line, and
    // the layouts print it in the "Div" column.
    sql.Add("       CASE WHEN ICMS.SEQUENCIAL_GRUPO_ICMS IS NULL THEN '*' END PROBLEMA_CADASTRAL,");
    sql.Add("       PEDIDO.TIPO_FRETE, PEDIDO.VALOR_FRETE");
    sql.Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add("  JOIN KAVRO_VEN.PEDIDO PEDIDO ON PEDIDO.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO");
    sql.Add("  JOIN KAVRO_FIS.EMPRESA EMPRESA ON EMPRESA.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA");
    sql.Add("  CROSS JOIN KAVRO.CONFIG_KAVRO CONFIG");
    sql.Add("  LEFT JOIN KAVRO_FIS.CLASSIFICACAO_FISCAL CF");
    sql.Add("    ON CF.CODIGO_CLASSIFICACAO_FISCAL = PR.CODIGO_CLASSIFICACAO_FISCAL");
    sql.Add("  LEFT JOIN KAVRO_VEN.ITEM_GRUPO_ICMS ICMS");
    sql.Add("    ON ICMS.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS");
    sql.Add("   AND ICMS.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add("   AND ICMS.SEQUENCIAL_CATEGORIA_PEDIDO = PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO");
    // The client's state, for the client of the order's own sales region: an order of another
    // region gets no rate.
    sql.Add("   AND ICMS.DESTINO = (SELECT ESTADO.CODIGO_REGIAO_UF");
    sql.Add("                         FROM KAVRO_FIN.CLIENTE CLIENTE");
    sql.Add("                         JOIN KAVRO_MAT.ESTADO ESTADO ON ESTADO.UF = CLIENTE.UF");
    sql.Add("                        WHERE CLIENTE.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE");
    sql.Add("                          AND CLIENTE.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA)");
    // Bound by AbreItens with the current order's internal number.
    sql.Add(" WHERE IT.SEQUENCIAL_PEDIDO = :sequencial_pedido");
    sql.Add("       ) W");
    sql.Add("       ) X");
    sql.Add("       ) Y");
    sql.Add(" ORDER BY Y.SEQUENCIAL_ITEM_PEDIDO");
}

// The first `n` characters of a text (not bytes).
std::string Primeiros(const std::string& texto, size_t n)
{
    // Working in UTF-32 makes each accented letter count as one, so "DESCRIÇÃO" is nine
    // characters; a text already no longer than n comes back whole.
    std::u32string t = ToUtf32(texto);
    if (t.size() > n) {
        t.resize(n);
    }
    return FromUtf32(t);
}

// A caption of a group header with its order's field after it.
struct TParCabecalho {
    std::string Rotulo;
    // The caption's box; the field follows it.
    TCaixa Caixa;
    // Also names the field component as "ppDB" followed by this text.
    const char* Campo;
    // Field width handed to CriaRotuloComCampo.
    double Largura;
    // Display format; empty gives the field none.
    const char* Formato = "";
};

}  // namespace

// Bands CriaEstrutura returns for the layout builders to fill: the order's group header and the
// title, detail and summary bands of its items sub-report.
struct TF_DigitacaoPedidoParametroRelatorio::TBandasItens {
    TppBand* CabecalhoGrupo;
    TppBand* Titulos;
    TppBand* Item;
    TppBand* Total;
};

// Queries and pipelines are created before the layouts because the layouts bind to the pipelines.
TF_DigitacaoPedidoParametroRelatorio::TF_DigitacaoPedidoParametroRelatorio(TComponent* owner) : TF_Print_Form5(owner)
{
    SetName("F_DigitacaoPedidoParametroRelatorio");
    SetCaption("Impressão de Pedidos");
    Label1 = CriaRotulo(this, this, "Label1", "Empresa");
    Label2 = Cria<TLabel>(this, this, "Label2");
    RadioGroup1 = Cria<TRadioGroup>(this, this, "RadioGroup1");
    RadioGroup1->SetCaption("Layout");
    RadioGroup1->SetColumns(3);
    RadioGroup1->Items().Add("Venda");
    RadioGroup1->Items().Add("Venda (Matricial)");
    RadioGroup1->Items().Add("Distribuição");
    RadioGroup1->SetItemIndex(0);
    RadioGroup2 = Cria<TRadioGroup>(this, this, "RadioGroup2");
    RadioGroup2->SetCaption("Formato Página");
    RadioGroup2->SetColumns(3);
    RadioGroup2->Items().Add("Contínuo");
    RadioGroup2->Items().Add("Um por Página");
    RadioGroup2->Items().Add("Dois por Página");
    RadioGroup2->SetItemIndex(0);
    CheckBox2 = Cria<TCheckBox>(this, this, "CheckBox2");
    CheckBox2->SetCaption("Somente Pedidos não Impressos");
    // Starts disabled; only the "Distribuição" layout enables it, through RadioGroup1Click.
    CheckBox2->SetEnabled(false);

    Q_Pedidos = CriaQuery(this, "Q_Pedidos");
    SqlPedidos(Q_Pedidos->SQL());
    DS_Pedidos = Cria<TDataSource>(this, "DS_Pedidos");
    DS_Pedidos->SetDataSet(Q_Pedidos);
    ppDBPedidos = Cria<TppDBPipeline>(this, "ppDBPedidos");
    ppDBPedidos->SetDataSource(DS_Pedidos);
    // The pipeline leaves opening to this form: B_ImprimeClick reopens the orders and AbreItens
    // the items.
    ppDBPedidos->SetOpenDataSource(false);
    Q_ItemPedido = CriaQuery(this, "Q_ItemPedido");
    SqlItens(Q_ItemPedido->SQL());
    // The type is fixed before any open; AbreItens assigns the value as a float.
    Q_ItemPedido->ParamByName("sequencial_pedido")->SetDataType(ftFloat);
    DS_ItemPedido = Cria<TDataSource>(this, "DS_ItemPedido");
    DS_ItemPedido->SetDataSet(Q_ItemPedido);
    ppDBItemPedido = Cria<TppDBPipeline>(this, "ppDBItemPedido");
    ppDBItemPedido->SetDataSource(DS_ItemPedido);
    ppDBItemPedido->SetOpenDataSource(false);
    RDprint1 = Cria<TRDprint>(this, "RDprint1");
    // Eighty columns match the widest position ImprimePedidosMatricial writes to.
    RDprint1->SetTamanhoQteColunas(80);
    RDprint1->SetTamanhoQteLPP(TTamanhoQteLPP::Seis);
    RDprint1->SetFonteTamanhoPadrao(TFonteTamanhoPadrao::S10cpp);
    RDprint1->SetImpressora(TModeloImpressora::Epson);
    RDprint1->SetAcentuacao(TAcentuacao::Transliterar);

    // Sale and model B share one builder; the flag adds the user in the footer and the
    // thirteen-column items. The layouts are members, so the report event lambdas can hold
    // references to them for the form's lifetime.
    CriaLayoutVenda(ppVenda, false);
    CriaLayoutDistribuicao(ppDistribuicao);
    CriaLayoutVenda(ppModeloB, true);

    RadioGroup1->OnClick = [this](TObject* s) { RadioGroup1Click(s); };
    RadioGroup2->OnClick = [this](TObject* s) { RadioGroup2Click(s); };
    // Both buttons run one handler; the base's guard wraps it when the form is created.
    B_Visualiza->OnClick = [this](TObject* s) { B_ImprimeClick(s); };
    B_Imprime->OnClick = [this](TObject* s) { B_ImprimeClick(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

// Another form's instance left in the global pointer is not touched.
TF_DigitacaoPedidoParametroRelatorio::~TF_DigitacaoPedidoParametroRelatorio()
{
    if (F_DigitacaoPedidoParametroRelatorio == this) {
        F_DigitacaoPedidoParametroRelatorio = nullptr;
    }
}

// Returns an empty text when the order form, its table, an open table or a current row is missing;
// otherwise the current order's print model, where "B" forces the model B layout.
std::string TF_DigitacaoPedidoParametroRelatorio::ModeloImpressao() const
{
    if (F_DigitacaoPedido == nullptr || F_DigitacaoPedido->MainTable == nullptr ||
        !F_DigitacaoPedido->MainTable->Active() || F_DigitacaoPedido->MainTable->IsEmpty()) {
        return "";
    }
    return F_DigitacaoPedido->MainTable->FieldByName("MODELO_IMPRESSAO_PEDIDO")->AsString();
}

void TF_DigitacaoPedidoParametroRelatorio::FormShow(TObject* Sender)
{
    // Base behaviour runs first, then model B locks the choice to sale, one order per page.
    TF_Print_Form5::FormShow(Sender);
    if (ModeloImpressao() == "B") {
        RadioGroup1->SetItemIndex(0);
        RadioGroup2->SetItemIndex(1);
        RadioGroup1->SetEnabled(false);
        RadioGroup2->SetEnabled(false);
    }
    if (F_DigitacaoPedido != nullptr && F_DigitacaoPedido->Q_Empresa->Active()) {
        Label2->SetCaption(F_DigitacaoPedido->Q_Empresa->FieldByName("Razao_Social")->AsString());
    }
    // Disabled on every show; only a click choosing "Distribuição" enables it again.
    CheckBox2->SetEnabled(false);
}

// The unprinted-only filter exists only for distribution, and the matrix layout moves the page
// format to two per page.
void TF_DigitacaoPedidoParametroRelatorio::RadioGroup1Click(TObject* /*Sender*/)
{
    CheckBox2->SetEnabled(RadioGroup1->ItemIndex() == 2);
    if (RadioGroup1->ItemIndex() == 1) {
        RadioGroup2->SetItemIndex(2);
    }
}

// Continuous paper is refused for the matrix layout; the choice reverts to two per page.
void TF_DigitacaoPedidoParametroRelatorio::RadioGroup2Click(TObject* /*Sender*/)
{
    if (RadioGroup1->ItemIndex() == 1 && RadioGroup2->ItemIndex() == 0) {
        MessageDlg("Opção não permitida para \"Venda (Matricial)\"", mtInformation, {mbOK}, 0);
        RadioGroup2->SetItemIndex(2);
    }
}

// Reopens the items for whatever row Q_Pedidos is on; the group header calls it before each order
// prints, so the sub-report follows the order being printed.
void TF_DigitacaoPedidoParametroRelatorio::AbreItens()
{
    Q_ItemPedido->Close();
    Q_ItemPedido->ParamByName("sequencial_pedido")->SetAsFloat(Q_Pedidos->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    Q_ItemPedido->Open();
}

void TF_DigitacaoPedidoParametroRelatorio::B_ImprimeClick(TObject* Sender)
{
    // Only the two buttons run a print; any other sender is ignored.
    if (Sender != B_Visualiza && Sender != B_Imprime) {
        return;
    }
    const bool visualiza = Sender == B_Visualiza;
    // Close and open rerun the statement, so the list reflects the database at the click.
    Q_Pedidos->Close();
    Q_Pedidos->Open();
    // The divergence is read on the first order and printed, or not, in every order's footer.
    bool divergencia = false;
    if (!Q_Pedidos->IsEmpty()) {
        AbreItens();
        for (Q_ItemPedido->First(); !Q_ItemPedido->Eof(); Q_ItemPedido->Next()) {
            divergencia = divergencia || Q_ItemPedido->FieldByName("PROBLEMA_CADASTRAL")->AsString() == "*";
        }
    }
    // Both sale layouts get the flag whatever layout is chosen; distribution has no divergence
    // line.
    ppVenda.Divergencia->SetVisible(divergencia);
    ppModeloB.Divergencia->SetVisible(divergencia);

    // A model B order in the main form overrides the layout group.
    if (ModeloImpressao() == "B") {
        ImprimeRelatorio(ppModeloB, visualiza);
        return;
    }
    switch (RadioGroup1->ItemIndex()) {
        case 0:
            ImprimeRelatorio(ppVenda, visualiza);
            break;
        case 1:
            ImprimeMatricial(visualiza);
            break;
        case 2: {
            // Only for this print: a later one, or another layout, sees every order again.
            const std::string filtro = Q_Pedidos->Filter();
            const bool filtrado = Q_Pedidos->Filtered();
            const TScopeExit restaura([&] {
                Q_Pedidos->SetFilter(filtro);
                Q_Pedidos->SetFiltered(filtrado);
            });
            if (CheckBox2->Checked()) {
                // An empty filter becomes " IMPRESSO = 0 "; a filter "SITUACAO = 'E'" becomes
                // "SITUACAO = 'E' AND IMPRESSO = 0 ".
                Q_Pedidos->SetFilter(filtro.empty() ? " IMPRESSO = 0 " : filtro + " AND IMPRESSO = 0 ");
                Q_Pedidos->SetFiltered(true);
            }
            ImprimeRelatorio(ppDistribuicao, visualiza);
            break;
        }
        default:
            break;
    }
}

// Preview shows the report on screen in a TF_Preview freed on scope exit, even if Execute throws,
// and marks nothing. Printing sends the report to the printer with its print dialog enabled.
void TF_DigitacaoPedidoParametroRelatorio::ImprimeRelatorio(TLayoutBanda& layout, bool visualiza)
{
    if (visualiza) {
        layout.Relatorio->SetDeviceType(dtScreen);
        auto* preview = new TF_Preview(this);
        const TScopeExit libera([preview] { preview->Free(); });
        preview->Execute(layout.Relatorio);
        return;
    }
    layout.Relatorio->SetDeviceType(dtPrinter);
    // Reset before each print so only this run's AfterPrint can mark orders; the handler is
    // detached afterwards so it does not outlive this call.
    impresso_ = false;
    layout.Relatorio->AfterPrint = [this](TObject*) { impresso_ = true; };
    const TScopeExit solta([&layout] { layout.Relatorio->AfterPrint = nullptr; });
    layout.Relatorio->Print();
    if (impresso_) {
        MarcaImpressos();
    }
}

// Marks every order Q_Pedidos currently shows as printed; the matrix path never calls it.
void TF_DigitacaoPedidoParametroRelatorio::MarcaImpressos()
{
    // The set drops duplicate order numbers and keeps them sorted.
    std::set<double> pedidos;
    {
        // Controls stay off while the loop moves the cursor and come back even if reading throws.
        Q_Pedidos->DisableControls();
        const TScopeExit volta([this] { Q_Pedidos->EnableControls(); });
        for (Q_Pedidos->First(); !Q_Pedidos->Eof(); Q_Pedidos->Next()) {
            pedidos.insert(Q_Pedidos->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
        }
    }
    if (pedidos.empty()) {
        return;
    }
    auto marca = NovaQuery();
    std::string lista;
    // One named parameter per order: three orders give ":PEDIDO0, :PEDIDO1, :PEDIDO2", bound below
    // in the same set order.
    for (size_t i = 0; i < pedidos.size(); ++i) {
        lista += (i == 0 ? ":PEDIDO" : ", :PEDIDO") + IntToStr(static_cast<int>(i));
    }
    marca->SQL().Add("UPDATE " + std::string(kTag) + " KAVRO_VEN.PEDIDO SET IMPRESSO = 1");
    marca->SQL().Add(" WHERE SEQUENCIAL_PEDIDO IN (" + lista + ")");
    int i = 0;
    for (const double pedido : pedidos) {
        marca->ParamByName("PEDIDO" + IntToStr(i++))->SetAsFloat(pedido);
    }
    // The update runs inside a transaction that is committed only after ExecSQL returns.
    TTransactionGuard transacao(marca->GetConnection());
    marca->ExecSQL();
    transacao.Commit();
}

// Builds the parts every band layout shares: an A4 report on the order pipeline with logo, title,
// footer and page number, a group per order number kept together on a page, the observations
// footer, and a detail band holding the items sub-report.
TF_DigitacaoPedidoParametroRelatorio::TBandasItens TF_DigitacaoPedidoParametroRelatorio::CriaEstrutura(
    TLayoutBanda& layout, const std::string& nome, bool modeloB, const std::string& observacoes, bool comDivergencia)
{
    auto* relatorio = CriaRelatorioA4(this, nome, ppDBPedidos, "Pedidos de Venda");
    layout.Relatorio = relatorio;
    relatorio->SetShowPrintDialog(true);

    auto* cabecalho = CriaBandaRelatorio<TppHeaderBand>(relatorio, "", 20);
    layout.Logotipo = CriaImagemRelatorio(cabecalho, "", {0, 1, 40, 16});
    CriaRotuloRelatorio(cabecalho, "", "Pedidos de Venda", {97, 6, 100, 4},
                        {14, true, TppTextAlignment::taRightJustify});
    CriaReguaRelatorio(cabecalho, "", {0, 18, 0, 1});

    auto* rodape = CriaBandaRelatorio<TppFooterBand>(relatorio, "", 8);
    CriaReguaRelatorio(rodape, "", {0, 0.5, 0, 1});
    CriaRotuloRelatorio(rodape, "", "Tarvelon Software", {0, 2, 50, 4}, kTexto);
    if (modeloB) {
        // Only model B shows the user who entered the order in the page footer.
        CriaRotuloComCampo(rodape, "Usuário: ", {55, 2, 13, 4}, kNegrito, "ppDBUSUARIO_DIGITACAO", ppDBPedidos,
                           "USUARIO_DIGITACAO", 35, kTexto);
    }
    CriaVariavelRelatorio(rodape, "", TppVarType::vtPrintDateTime, {105, 2, 45, 4}, kTexto, "dd/mm/yyyy hh:nn:ss");
    CriaRotuloRelatorio(rodape, "", "Página:", {165, 2, 14, 4}, kTexto);
    CriaVariavelRelatorio(rodape, "", TppVarType::vtPageNo, {180, 2, 17.3, 4}, kDireita);

    layout.Grupo = new TppGroup(relatorio);
    // The break field must follow the list's ordering so each order forms one group.
    layout.Grupo->SetBreakName("NUMERO_PEDIDO");
    layout.Grupo->SetKeepTogether(true);
    TppBand* cabecalhoGrupo = layout.Grupo->HeaderBand();
    // The order's items feed its sub-report.
    cabecalhoGrupo->BeforePrint = [this](TObject*) { AbreItens(); };
    // Two-per-page counting: printing starts with the counter at 1; after the first order's header
    // it becomes 2, after the second 3, which sets a new page for the third order and resets to 1,
    // so orders 1–2 share a page, then 3–4. The other formats leave the page break as printing set
    // it.
    cabecalhoGrupo->AfterPrint = [this, &layout](TObject*) {
        ++vQtdePedidos;
        if (RadioGroup2->ItemIndex() == 2) {
            layout.Grupo->SetNewPage(vQtdePedidos >= 3);
            if (vQtdePedidos >= 3) {
                vQtdePedidos = 1;
            }
        }
    };
    // Runs at the start of each print or preview, so the logo is loaded, the counter restarts and
    // one per page turns on the break for every order.
    relatorio->BeforePrint = [this, &layout](TObject*) {
        layout.Grupo->SetNewPage(false);
        CarregaLogotipo(layout.Logotipo);
        vQtdePedidos = 1;
        layout.Grupo->SetNewPage(RadioGroup2->ItemIndex() == 1);
    };

    // The divergence line follows the observations, however many lines they take.
    TppBand* rodapeGrupo = layout.Grupo->FooterBand();
    // 13 mm leaves room below the observations for the divergence line; without it the footer is 8
    // mm.
    rodapeGrupo->SetHeight(comDivergencia ? 13 : 8);
    // The caption differs by layout ("Observações" or "Observações:").
    CriaRotuloRelatorio(rodapeGrupo, "", observacoes, {0, 2, 25, 4}, kNegrito);
    auto* memo = CriaMemoRelatorio(rodapeGrupo, "", ppDBPedidos, "observacoes_concatenadas", {25, 2, 172, 4}, kTexto);
    if (comDivergencia) {
        layout.Divergencia = CriaRotuloRelatorio(
            rodapeGrupo, "", "* Divergência: Favor Verificar ! Produto com problemas cadastrais (Ex: Grupo de ICMS)",
            {0, 7, 197, 4}, kNegrito);
        layout.Divergencia->SetShiftRelativeTo(memo);
    }

    auto* detalhe = CriaBandaRelatorio<TppDetailBand>(relatorio, "", 4);
    // The sub-report spans the page width and reads the item pipeline, reopened for each order by
    // the group header.
    TppChildReport* itens = CriaSubRelatorio(detalhe, "", {0, 0, 197.3, 4})->Report();
    itens->SetDataPipeline(ppDBItemPedido);
    auto* titulos = CriaBandaRelatorio<TppTitleBand>(itens, "", 6);
    auto* item = CriaBandaRelatorio<TppDetailBand>(itens, "", 4.5);
    // The summary prints once per sub-report, so each order gets its own totals.
    auto* total = CriaBandaRelatorio<TppSummaryBand>(itens, "", 7);
    CriaReguaRelatorio(total, "", {0, 0.2, 0, 1});
    CriaRotuloRelatorio(total, "", "TOTAL", {0, 1, 20, 4}, kNegrito);
    return {cabecalhoGrupo, titulos, item, total};
}

void TF_DigitacaoPedidoParametroRelatorio::CriaLayoutVenda(TLayoutBanda& layout, bool modeloB)
{
    const TBandasItens b = CriaEstrutura(layout, modeloB ? "ppModeloB" : "ppVenda", modeloB, "Observações", true);
    TppBand* g = b.CabecalhoGrupo;
    TppDBPipeline* p = ppDBPedidos;
    // Header rows sit 5 mm apart, from 1 mm down to 41 mm, inside a 48 mm band.
    g->SetHeight(48);
    CriaRotuloComCampo(g, "Número Pedido:", {0, 1, 25, 4}, kNegrito, "ppDBNUMERO_PEDIDO", p, "NUMERO_PEDIDO", 30,
                       kNegrito);
    // Model B only shortens a few captions; the header fields are the same in both.
    const TParCabecalho pares[] = {
        {"Romaneio:", {60, 1, 16, 4}, "SEQUENCIAL_ROMANEIO", 20},
        {modeloB ? "Ordem Entrega:" : "Ordem de Entrega:", {98, 1, 27, 4}, "ORDEM_CARREGAMENTO", 12},
        {"Situação:", {140, 1, 15, 4}, "SITUACAO_PED", 40},
        {"Empresa:", {0, 6, 18, 4}, "RAZAO_SOCIAL_EMPRESA", 110},
        {"CNPJ:", {140, 6, 10, 4}, "CNPJ_EMPRESA", 45, kMascaraCnpj},
        {"Agente:", {0, 11, 18, 4}, "RAZAO_SOCIAL_REPRESENTANTE", 120},
        {modeloB ? "Emissão:" : "Data Emissão:", {0, 16, 22, 4}, "DATA_EMISSAO", 25, "dd/mm/yyyy"},
        {"Data Entrega:", {60, 16, 22, 4}, "DATA_ENTREGA", 25, "dd/mm/yyyy"},
        {"Cliente:", {0, 21, 18, 4}, "NOME_CLIENTE", 120},
        {"CNPJ:", {140, 21, 10, 4}, "CGC_CLIENTE", 45, kMascaraCnpj},
        {"Endereço:", {0, 26, 18, 4}, "ENDERECO_CLIENTE", 175},
        {"Cidade:", {0, 31, 18, 4}, "CLIENTE_CIDADE", 80},
        {"UF:", {100, 31, 7, 4}, "CLIENTE_UF", 10},
        {"CEP:", {120, 31, 9, 4}, "CLIENTE_CEP", 25},
        {"Categoria:", {0, 36, 18, 4}, "DESCRICAO_CATEGORIA", 120},
        {modeloB ? "Tabela de Preço:" : "Tabela Preço:", {0, 41, 25, 4}, "DESCRICAO_TABELA_PRECO", 45},
        {"Condição Pgto:", {72, 41, 23, 4}, "DESCRICAO_CONDICAO_PAGAMENTO", 35},
        {"Espécie Pgto:", {132, 41, 21, 4}, "DESCRICAO_ESPECIE_COBRANCA", 44},
    };
    for (const TParCabecalho& par : pares) {
        CriaRotuloComCampo(g, par.Rotulo, par.Caixa, kNegrito, std::string("ppDB") + par.Campo, p, par.Campo,
                           par.Largura, kTexto, par.Formato);
    }

    TppDBPipeline* i = ppDBItemPedido;
    if (!modeloB) {
        CriaRotuloRelatorio(b.Titulos, "", "Produto", {0, 1, 15, 4}, kNegrito);
        CriaRotuloRelatorio(b.Titulos, "", "Descrição", {16, 1, 70, 4}, kNegrito);
        CriaRotuloRelatorio(b.Titulos, "", "Quantidade", {88, 1, 20, 4}, kNegritoDireita);
        CriaRotuloRelatorio(b.Titulos, "", "Peso", {110, 1, 20, 4}, kNegritoDireita);
        CriaRotuloRelatorio(b.Titulos, "", "Un.", {132, 1, 10, 4}, kNegrito);
        CriaRotuloRelatorio(b.Titulos, "", "Val.Unitário", {143, 1, 20, 4}, kNegritoDireita);
        CriaRotuloRelatorio(b.Titulos, "", "Valor Total", {165, 1, 22, 4}, kNegritoDireita);
        CriaRotuloRelatorio(b.Titulos, "", "Div", {189, 1, 8, 4}, kNegrito);
        CriaCampoRelatorio(b.Item, "ppDBCODIGO_PRODUTO", i, "CODIGO_PRODUTO", {0, 0.25, 15, 4}, kTexto);
        // A long description wraps in its column.
        CriaMemoRelatorio(b.Item, "ppDBNOME", i, "NOME", {16, 0.25, 70, 4}, kTexto);
        CriaCampoRelatorio(b.Item, "ppDBQUANTIDADE", i, "QUANTIDADE", {88, 0.25, 20, 4}, kDireita, kQuantidade);
        CriaCampoRelatorio(b.Item, "ppDBPESO_LIQUIDO", i, "PESO_LIQUIDO", {110, 0.25, 20, 4}, kDireita, kQuantidade);
        CriaCampoRelatorio(b.Item, "ppDBTIPO_UNIDADE", i, "TIPO_UNIDADE", {132, 0.25, 10, 4}, kTexto);
        layout.ValorUnitario = CriaCampoRelatorio(b.Item, "ppDBVALOR_UNITARIO", i, "VALOR_UNITARIO", {143, 0.25, 20, 4},
                                                  kDireita, "#,0.00");
        CriaCampoRelatorio(b.Item, "ppDBVALOR_TOTAL", i, "VALOR_TOTAL", {165, 0.25, 22, 4}, kDireita, kValor);
        CriaCampoRelatorio(b.Item, "ppDBPROBLEMA_CADASTRAL", i, "PROBLEMA_CADASTRAL", {189, 0.25, 8, 4}, kTexto);
        // The unit price gets four decimals when the order's longest price fraction has three or
        // more digits, else two; QTDE_DECIMAL is one value for the whole order, so every item of
        // an order shares a format.
        b.Item->BeforePrint = [this, &layout](TObject*) {
            layout.ValorUnitario->SetDisplayFormat(
                Q_ItemPedido->FieldByName("QTDE_DECIMAL")->AsInteger() < 3 ? "#,0.00" : "#,0.0000");
        };
        CriaSomaRelatorio(b.Total, "", i, "QUANTIDADE", {88, 1, 20, 4}, kNegritoDireita, kQuantidade);
        CriaSomaRelatorio(b.Total, "", i, "PESO_LIQUIDO", {110, 1, 20, 4}, kNegritoDireita, kQuantidade);
        CriaSomaRelatorio(b.Total, "", i, "VALOR_TOTAL", {165, 1, 22, 4}, kNegritoDireita, kValor);
        return;
    }
    // Model B's thirteen columns print at seven points across the printable width, each as wide as
    // its title or its widest value and 1.2 mm from the next; a long product name wraps in its
    // column. The item number has no field.
    const struct {
        const char* titulo;
        const char* campo;
        double left;
        double width;
        const char* formato;
        bool direita;
        bool total;
    } colunas[] = {
        {"Item", "", 0, 7.5, "", false, false},
        {"Produto", "COD_NOME_PRODUTO", 8.7, 32.1, "", false, false},
        {"Quantidade", "QUANTIDADE", 42, 16.5, kValor, true, false},
        {"", "TIPO_UNIDADE", 59.5, 6.5, "", false, false},
        {"Valor Un.", "VALOR_UNITARIO", 67.2, 13, kValor, true, false},
        {"Total Produto", "VALOR_TOTAL", 81.4, 19.5, kValor, true, true},
        {"ICMS (%)", "ALIQ_ICMS", 102.1, 13, kValor, true, false},
        {"IPI (%)", "ALIQ_IPI", 116.3, 9.5, kValor, true, false},
        {"Valor IPI", "VALOR_IPI", 127, 12, kValor, true, true},
        {"Total Item", "TOTAL_ITEM", 140.2, 15, kValor, true, true},
        {"Peso Bruto", "PESO_BRUTO", 156.4, 15.5, kQuantidade, true, true},
        {"Peso Líquido", "PESO_LIQUIDO", 173.1, 18, kQuantidade, true, true},
        {"Div", "PROBLEMA_CADASTRAL", 192.3, 5, "", false, false},
    };
    // Only the first column has an empty field, so it becomes the item number label.
    TppLabel* numero = nullptr;
    for (const auto& c : colunas) {
        const auto alinha = c.direita ? TppTextAlignment::taRightJustify : TppTextAlignment::taLeftJustify;
        const TEstiloTexto estilo{7, false, alinha};
        const TCaixa caixa{c.left, 0.25, c.width, 4};
        CriaRotuloRelatorio(b.Titulos, "", c.titulo, {c.left, 1, c.width, 4}, {7, true, alinha});
        if (*c.campo == '\0') {
            numero = CriaRotuloRelatorio(b.Item, "", "", caixa, estilo);
        } else if (std::string(c.campo) == "COD_NOME_PRODUTO") {
            CriaMemoRelatorio(b.Item, std::string("ppDB") + c.campo, i, c.campo, caixa, estilo);
        } else {
            CriaCampoRelatorio(b.Item, std::string("ppDB") + c.campo, i, c.campo, caixa, estilo, c.formato);
        }
        // Only columns flagged as totals get a sum in the summary band.
        if (c.total) {
            CriaSomaRelatorio(b.Total, "", i, c.campo, {c.left, 1, c.width, 4}, {7, true, alinha}, c.formato);
        }
    }
    // Shared by both lambdas after this function returns: the title band resets it for each order
    // and each item prints the next number as "01", "02" and so on.
    auto contador = std::make_shared<int>(0);
    b.Titulos->BeforePrint = [contador](TObject*) { *contador = 0; };
    b.Item->BeforePrint = [numero, contador](TObject*) { numero->SetCaption(FormatFloat("00", ++*contador)); };
}

// Distribution prints fewer client fields, the shipping date and requested quantities only, with
// no divergence line.
void TF_DigitacaoPedidoParametroRelatorio::CriaLayoutDistribuicao(TLayoutBanda& layout)
{
    const TBandasItens b = CriaEstrutura(layout, "ppDistribuicao", false, "Observações:", false);
    TppBand* g = b.CabecalhoGrupo;
    TppDBPipeline* p = ppDBPedidos;
    // The header takes three rows of fields below the enlarged number, 23 mm in all.
    g->SetHeight(23);
    // The number stands out, its caption as wide as it prints and 2 mm more.
    const TEstiloTexto destaque{12, true};
    CriaRotuloComCampo(g, "Número Pedido:", {0, 1, 0, 4}, destaque, "ppDBNUMERO_PEDIDO", p, "NUMERO_PEDIDO", 40,
                       destaque, "", 2);
    const TParCabecalho pares[] = {
        {"Cliente:", {0, 7, 18, 4}, "NOME_CLIENTE", 120},
        {"Cidade:", {0, 12, 18, 4}, "CLIENTE_CIDADE", 80},
        {"UF:", {100, 12, 7, 4}, "CLIENTE_UF", 10},
        {"CEP:", {120, 12, 9, 4}, "CLIENTE_CEP", 25},
        {"Data Emissão:", {0, 17, 22, 4}, "DATA_EMISSAO", 25, "dd/mm/yyyy"},
        {"Data Entrega:", {60, 17, 22, 4}, "DATA_ENTREGA", 25, "dd/mm/yyyy"},
        {"Data Embarque:", {120, 17, 24, 4}, "DATA_FATURAMENTO", 25, "dd/mm/yyyy"},
    };
    for (const TParCabecalho& par : pares) {
        CriaRotuloComCampo(g, par.Rotulo, par.Caixa, kNegrito, std::string("ppDB") + par.Campo, p, par.Campo,
                           par.Largura, kTexto, par.Formato);
    }
    TppDBPipeline* i = ppDBItemPedido;
    CriaRotuloRelatorio(b.Titulos, "", "Produto", {0, 1, 15, 4}, kNegrito);
    CriaRotuloRelatorio(b.Titulos, "", "Descrição", {16, 1, 100, 4}, kNegrito);
    CriaRotuloRelatorio(b.Titulos, "", "Qtde. Solicitada", {120, 1, 30, 4}, kNegritoDireita);
    CriaRotuloRelatorio(b.Titulos, "", "Unid.", {155, 1, 15, 4}, kNegrito);
    CriaCampoRelatorio(b.Item, "ppDBCODIGO_PRODUTO", i, "CODIGO_PRODUTO", {0, 0.25, 15, 4}, kTexto);
    // A long description wraps in its column.
    CriaMemoRelatorio(b.Item, "ppDBNOME", i, "NOME", {16, 0.25, 100, 4}, kTexto);
    CriaCampoRelatorio(b.Item, "ppDBQUANTIDADE", i, "QUANTIDADE", {120, 0.25, 30, 4}, kDireita, kQuantidade);
    CriaCampoRelatorio(b.Item, "ppDBTIPO_UNIDADE", i, "TIPO_UNIDADE", {155, 0.25, 15, 4}, kTexto);
    CriaSomaRelatorio(b.Total, "", i, "QUANTIDADE", {120, 1, 30, 4}, kNegritoDireita, kQuantidade);
}

void TF_DigitacaoPedidoParametroRelatorio::ImprimeMatricial(bool visualiza)
{
    // 33 lines for one order per page, 66 otherwise, so two orders fit a sheet.
    RDprint1->SetTamanhoQteLinhas(RadioGroup2->ItemIndex() == 1 ? 33 : 66);
    RDprint1->SetTitulo("Impressão de Pedidos");
    RDprint1->SetTituloPreview("Impressão de Pedidos");
    RDprint1->SetPreview(visualiza);
    RDprint1->Abrir();
    // Fechar runs and the order controls are re-enabled even if printing throws.
    const TScopeExit fecha([this] { RDprint1->Fechar(); });
    std::uint16_t linha = 1;
    vQtdePedidos = 1;
    Q_Pedidos->DisableControls();
    const TScopeExit volta([this] { Q_Pedidos->EnableControls(); });
    // An order started at the top never passes row 31, one that ran past its page included, so the
    // next one takes row 35 of the page it ended on.
    for (Q_Pedidos->First(); !Q_Pedidos->Eof(); Q_Pedidos->Next()) {
        ImprimePedidosMatricial(linha);
        if (RadioGroup2->ItemIndex() == 1) {
            RDprint1->Novapagina();
            linha = 1;
        } else if (vQtdePedidos <= 1) {
            linha = 35;
        } else {
            RDprint1->Novapagina();
            vQtdePedidos = 0;
            linha = 1;
        }
        ++vQtdePedidos;
    }
}

// Writes one order's header, items and closing lines at rows counted from Linha: the header takes
// s+1 to s+9 and items start at s+10.
void TF_DigitacaoPedidoParametroRelatorio::ImprimePedidosMatricial(std::uint16_t Linha)
{
    const TFonte normal{TTipoFonte::normal};
    const int s = Linha;
    const auto campo = [this](const char* nome) { return Q_Pedidos->FieldByName(nome)->AsString(); };
    RDprint1->Imp(s + 1, 2, "PEDIDO " + campo("NUMERO_PEDIDO"));
    RDprint1->ImpD(s + 1, 80,
                   "DATA " + FormatDateTime("dd/mm/yyyy", Q_Pedidos->FieldByName("DATA_EMISSAO")->AsDateTime()),
                   normal);
    RDprint1->LinhaH(s + 2, 1, 80);
    // Cut by characters so client and seller fit their halves of the 80-column line.
    RDprint1->Imp(s + 3, 2, Primeiros("CLIENTE    " + campo("CODIGO_CLIENTE") + " - " + campo("NOME_CLIENTE"), 49));
    RDprint1->Imp(s + 3, 50, Primeiros("VENDEDOR " + campo("NOME_FANTASIA_REPRESENTANTE"), 40));
    RDprint1->Imp(s + 4, 2, "ENDERECO   " + campo("CLIENTE_ENDERECO_NUMERO"));
    RDprint1->Imp(s + 4, 50, "BAIRRO   " + campo("CLIENTE_BAIRRO"));
    RDprint1->Imp(s + 5, 2, "CIDADE     " + campo("CLIENTE_CIDADE") + "-" + campo("CLIENTE_UF"));
    RDprint1->Imp(s + 5, 50, "FONE     " + campo("FONE_CLIENTE"));
    RDprint1->Imp(s + 6, 2, "COND PAGTO " + campo("DESCRICAO_CONDICAO_PAGAMENTO") + " - " + campo("ESPECIE_COBRANCA"));
    RDprint1->LinhaH(s + 7, 1, 80);
    RDprint1->Imp(s + 8, 2, "PRODUTO");
    RDprint1->Imp(s + 8, 10, "DESCRIÇÃO");
    RDprint1->Imp(s + 8, 52, "UNID.");
    RDprint1->Imp(s + 8, 60, "QTDE");
    RDprint1->ImpD(s + 8, 80, "UNITÁRIO", normal);
    RDprint1->LinhaH(s + 9, 1, 80);

    AbreItens();
    // The item query's open must come first; an order without items skips reading QTDE_DECIMAL.
    // Prices get four to five decimals when the order's longest fraction has more than two digits,
    // else two to three.
    const std::string formato =
        !Q_ItemPedido->IsEmpty() && Q_ItemPedido->FieldByName("QTDE_DECIMAL")->AsInteger() > 2 ? ",0.0000#" : ",0.00#";
    // Nineteen items fit a page from s+10 to s+28; the closing lines take s+29 and s+30. An order
    // that runs past its page goes on at the same place of the next one, below its header's room.
    int linha = s + 10;
    for (Q_ItemPedido->First(); !Q_ItemPedido->Eof(); Q_ItemPedido->Next()) {
        // Past s+28 the order goes on at s+11 of a new page after the continuation mark.
        if (linha > s + 28) {
            RDprint1->ImpD(s + 29, 80, "**Continua**", normal);
            RDprint1->Novapagina();
            linha = s + 11;
        }
        const auto item = [this](const char* nome) { return Q_ItemPedido->FieldByName(nome); };
        RDprint1->Imp(linha, 2, item("CODIGO_PRODUTO")->AsString());
        RDprint1->Imp(linha, 10, Primeiros(item("NOME")->AsString(), 40));
        RDprint1->Imp(linha, 52, item("TIPO_UNIDADE_MEDIDA_PRODUTO")->AsString());
        // Quantities are always two to three decimals, whatever the price format.
        RDprint1->Imp(linha, 60, FormatFloat(",0.00#", item("QUANTIDADE")->AsFloat()));
        RDprint1->ImpD(linha, 80, FormatFloat(formato, item("VALOR_UNITARIO")->AsFloat()), normal);
        ++linha;
    }
    // The closing lines always take s+29 and s+30, even when the items used fewer rows.
    RDprint1->Imp(s + 29, 3, "FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA");
    RDprint1->Imp(s + 30, 3, "NAO ACEITAREMOS RECLAMACOES POSTERIORES");
}
