// The statements the order form's construction fills its queries with: the client and its credit
// figures, the day's orders, the category, the items with their update statements, the order weight,
// the delivery locations, the freight modes, the discount condition, the redelivery history, the
// price look-ups, the store distribution, the re-invoicing, the situation and the commission.
#include "orders/U_DigitacaoPedidoDetalheComum.h"

#include <string>
#include <utility>
#include <vector>

#include "order_items/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "rtl/Classes.h"

namespace detalhe_pedido {

namespace {

// The average weight of one unit: the item's stock average, else the product's net weight; as a
// divisor never 0 (then the net weight, then 1).
const char* const kPesoMedio = "NVL(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO)";

// Example: a stock average of 0 with a net weight of 2.5 divides by 2.5, and an average of 3
// divides by 3. When both are 0 or null, it divides by 1.
const char* const kDivisorPeso =
    "NVL(NULLIF(NVL(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO), 0), NVL(NULLIF(PR.PESO_LIQUIDO, 0), 1))";

// The weight of one unit of the product: its net weight when it is weighed in kilograms, else per
// package.
const char* const kPesoUnidade =
    "CASE WHEN NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN PR.PESO_LIQUIDO"
    " ELSE PR.PESO_LIQUIDO / NULLIF(PR.QUANTIDADE_EMBALAGEM, 0) END";

// The columns both item statements write, and the value each takes.
const std::vector<std::pair<const char*, const char*>> kColunasItem = {
    {"SEQUENCIAL_PRODUTO", ":SEQUENCIAL_PRODUTO"},
    {"QUANTIDADE", ":QUANTIDADE"},
    {"VALOR_UNITARIO", ":VALOR_UNITARIO"},
    {"VALOR_UNITARIO_TABELA", ":VALOR_UNITARIO_TABELA"},
    {"ACRESCIMO_FINANCEIRO", "NVL(:ACRESCIMO_FINANCEIRO, 0)"},
    {"DESCONTO", ":DESCONTO"},
    {"TIPO_UNIDADE_MEDIDA", ":TIPO_UNIDADE_MEDIDA"},
    {"MODO_EMBARQUE", ":MODO_EMBARQUE"},
    {"PRECO_CUSTO", ":PRECO_CUSTO"},
    {"EXPEDIDO", ":EXPEDIDO_ITEM"},
    {"PESO_MINIMO_EXPEDICAO", ":PESO_MINIMO_EXPEDICAO"},
    {"PERMITE_CARREGAR_PRODUCAO_DIA", ":PERMITE_CARREGAR_PRODUCAO_DIA"},
    {"PESO_BRUTO", ":PESO_BRUTO"},
    {"SEQUENCIAL_PRODUTO_FATURAMENTO", ":SEQUENCIAL_PRODUTO_FATURAMENTO"},
    {"UNIDADE_MEDIDA_FATURAMENTO", ":UNIDADE_MEDIDA_FATURAMENTO"},
    {"QUANTIDADE_FATURAMENTO", ":QUANTIDADE_FATURAMENTO"},
    {"VALOR_UNITARIO_FATURAMENTO", ":VALOR_UNITARIO_FATURAMENTO"},
    {"DESATIVAR_CONTRATO", "NVL(:DESATIVAR_CONTRATO, 0)"},
    {"ID_ORDEM_VENDA", ":ID_ORDEM_VENDA"},
    {"LIMITE_CREDITO_CLIENTE", ":LIMITE_CREDITO_CLIENTE"},
    {"ID_DESTINO_ABATE", ":ID_DESTINO_ABATE"},
    {"PESO_MINIMO_NEGOCIADO", ":PESO_MINIMO_NEGOCIADO"},
    {"VALOR_UNITARIO_MINIMO", ":VALOR_UNITARIO_MINIMO"},
    {"CODIGO_ITEM_PEDIDO_CLIENTE", ":CODIGO_ITEM_PEDIDO_CLIENTE"},
    {"CODIGO_PRODUTO_CLIENTE", ":CODIGO_PRODUTO_CLIENTE"},
    {"QUANTIDADE_AUXILIAR", ":QUANTIDADE_AUXILIAR"},
    {"OBSERVACAO", ":OBSERVACAO"},
    {"PESO_MEDIO_ESTOQUE", ":PESO_MEDIO_ESTOQUE"},
    {"NUMERO_DRAWNBACK", ":NUMERO_DRAWNBACK"},
    {"SEQUENCIAL_TABELA_PRECO", ":SEQUENCIAL_TABELA_PRECO"},
    {"PRODUTO_ENCOMENDA", ":PRODUTO_ENCOMENDA"},
};

// The columns of a re-invoiced item, in the order the insert names them, and the value each takes.
void ColunasRefaturamento(std::string& colunas, std::string& valores)
{
    // SqlItemRefaturamento selects these columns and SqlInsereItemRefaturado inserts them, so a
    // column added here is read and written at the same position.
    static const char* const kColunas[] = {"SEQUENCIAL_ITEM_PEDIDO",
                                           "SEQUENCIAL_PEDIDO",
                                           "SEQUENCIAL_PRODUTO",
                                           "QUANTIDADE",
                                           "VALOR_UNITARIO",
                                           "TIPO_UNIDADE_MEDIDA",
                                           "MODO_EMBARQUE",
                                           "PERMITE_CARREGAR_PRODUCAO_DIA",
                                           "EXPEDIDO",
                                           "UNIDADE_MEDIDA_FATURAMENTO",
                                           "VALOR_UNITARIO_FATURAMENTO",
                                           "QUANTIDADE_FATURAMENTO",
                                           "SEQUENCIAL_PRODUTO_FATURAMENTO",
                                           "VALOR_UNITARIO_TABELA",
                                           "QUANTIDADE_EXPEDIDO",
                                           "QUANTIDADE_PESO",
                                           "QUANTIDADE_PESO_BRUTO",
                                           "TRAVA_QTDE_ITEM_REFATURADO"};
    // Names and values gain their separator together, so the two lists always keep the same
    // length.
    for (const char* c : kColunas) {
        const std::string coluna = c;
        if (!colunas.empty()) {
            colunas += ", ";
            valores += ", ";
        }
        colunas += coluna;
        // EXPEDIDO is written as the constant 1. Every other value binds a parameter named after
        // its column, for example :QUANTIDADE.
        if (coluna == "EXPEDIDO") {
            valores += "1";
        } else if (coluna == "QUANTIDADE_EXPEDIDO") {
            // Oracle rounds halves away from zero: 2.5 units are 3, 2.2 are 2.
            valores += "ROUND(ROUND(:QUANTIDADE_EXPEDIDO)+0.499)";
        } else {
            valores += ":" + coluna;
        }
    }
}

}  // namespace

// The credit figures straight from the client's packages.
void SqlCreditoCliente(TStringList& sql)
{
    // The outer select derives the totals from the single client row. Example: a credit of 10,000,
    // a tolerance of 500, a financial debt of 3,000 and pending orders of 2,000 give a total debt
    // of 5,000 and 5,500 available.
    sql.Add(std::string("SELECT ") + kTag + " X.*,");
    sql.Add("       NVL(X.valor_debito_financeiro, 0) + NVL(X.valor_debito_pedidos_pendentes, 0) valor_debito_total,");
    // valor_tolerancia_Ctg needs no NVL here: the inner query builds it from two NVL'd factors, so
    // it is never null.
    sql.Add("       NVL(X.valor_credito_total, 0) + X.valor_tolerancia_Ctg - NVL(X.valor_debito_financeiro, 0)");
    sql.Add("         - NVL(X.valor_debito_pedidos_pendentes, 0) valor_disponivel,");
    // The display figure subtracts valor_debito_ped_exibicao, which the inner query takes from the
    // same pedidos_pendentes call. In this query both available figures are therefore equal.
    sql.Add("       NVL(X.valor_credito_total, 0) + X.valor_tolerancia_Ctg - NVL(X.valor_debito_financeiro, 0)");
    sql.Add("         - NVL(X.valor_debito_ped_exibicao, 0) valor_disponivel_exibicao,");
    // vencimentos holds the first 100 characters of the due-date text for the delivery date, the
    // payment condition and the company.
    sql.Add("       SUBSTR(kavro_ven.pkg_pedido.vencimento_titulos(:data_entrega, :sequencial_condicao_pagamento,");
    sql.Add("                                                     :codigo_empresa), 1, 100) vencimentos,");
    // A constant blank observation and a situation of 1 give this live query the same columns as
    // SqlCreditoClienteRpl, where a missing history row gives a warning and 0 instead.
    sql.Add("       ' ' observacao_atualizacao, 1 SITUACAO_ATUALIZACAO");
    // The state registration is trimmed, upper-cased and stripped of dots, dashes and slashes; for
    // example, ' 12.345-6/7 ' becomes '1234567'.
    sql.Add("  FROM (SELECT REPLACE(REPLACE(REPLACE(UPPER(TRIM(C.inscricao_estadual)), '.', ''), '-', ''), '/', '')");
    sql.Add("               inscricao_estadual,");
    sql.Add(
        "               C.uf, C.tipo_pessoa, S.descricao descricao_situacao, C.bloqueio_limite "
        "bloqueio_limite_cliente,");
    sql.Add("               NVL(C.limite_pedido, 0) valor_limite_pedido,");
    // The tolerance is the credit limit times the category's percentage over 100. For example,
    // 10,000 at 5 gives 500, and a missing category row gives 0.
    sql.Add("               NVL(kavro_fin.pkg_cliente.limite_credito(C.codigo_cliente), 0) *");
    sql.Add("               NVL((SELECT CP.tolerancia / 100 FROM KAVRO_VEN.CATEGORIA_PEDIDO CP");
    sql.Add("                     WHERE CP.sequencial_categoria_pedido = :sequencial_categoria_pedido), 0)");
    sql.Add("               valor_tolerancia_Ctg,");
    // The network limit is the largest per-order limit among the clients whose CGC is this
    // client's head office, or 0 when there are none.
    sql.Add("               NVL((SELECT MAX(M.limite_pedido) FROM KAVRO_FIN.CLIENTE M WHERE M.cgc = C.cgc_matriz), 0)");
    sql.Add("               valor_limite_pedido_rede,");
    sql.Add("               kavro_fin.pkg_cliente.limite_credito(C.codigo_cliente) valor_credito_total,");
    sql.Add("               kavro_fin.pkg_cliente.valor_debito(C.codigo_cliente) valor_debito_financeiro,");
    sql.Add(
        "               kavro_fin.pkg_cliente.pedidos_pendentes(C.codigo_cliente, 0, 0) "
        "valor_debito_pedidos_pendentes,");
    sql.Add(
        "               kavro_fin.pkg_cliente.pedidos_pendentes(C.codigo_cliente, 0, 0) valor_debito_ped_exibicao,");
    sql.Add("               C.forma_analise_credito, C.codigo_cliente");
    sql.Add("          FROM KAVRO_FIN.CLIENTE C");
    sql.Add("          LEFT JOIN KAVRO_FIN.SITUACAO_CLIENTE S");
    sql.Add("            ON S.sequencial_situacao_cliente = C.sequencial_situacao_cliente");
    sql.Add("         WHERE C.codigo_cliente = :CODIGO_CLIENTE) X");
}

// The same figures from the client's latest replicated history row.
void SqlCreditoClienteRpl(TStringList& sql)
{
    // This returns the same column names as SqlCreditoCliente, but the credit, debts and
    // availability come from the replicated history rather than from live package calls.
    sql.Add(std::string("SELECT ") + kTag);
    sql.Add("       REPLACE(REPLACE(REPLACE(UPPER(TRIM(C.inscricao_estadual)), '.', ''), '-', ''), '/', '')");
    sql.Add("       inscricao_estadual,");
    sql.Add("       C.uf, C.tipo_pessoa, S.descricao descricao_situacao, C.bloqueio_limite bloqueio_limite_cliente,");
    sql.Add("       NVL(C.limite_pedido, 0) valor_limite_pedido,");
    // The tolerance is based on the history's credit total, not on the live limit.
    sql.Add("       NVL(H.valor_credito_total, 0) *");
    sql.Add("       NVL((SELECT CP.tolerancia / 100 FROM KAVRO_VEN.CATEGORIA_PEDIDO CP");
    sql.Add(
        "             WHERE CP.sequencial_categoria_pedido = :sequencial_categoria_pedido), 0) valor_tolerancia_Ctg,");
    sql.Add("       NVL((SELECT MAX(M.limite_pedido) FROM KAVRO_FIN.CLIENTE M WHERE M.cgc = C.cgc_matriz), 0)");
    sql.Add("       valor_limite_pedido_rede,");
    sql.Add("       NVL(H.valor_credito_total, 0) valor_credito_total,");
    sql.Add("       NVL(H.valor_debito_financeiro, 0) valor_debito_financeiro,");
    sql.Add("       NVL(H.valor_debito_pedidos_pendentes, 0) valor_debito_pedidos_pendentes,");
    sql.Add("       NVL(H.valor_debito_pedidos_pendentes, 0) valor_debito_ped_exibicao,");
    sql.Add("       C.forma_analise_credito, C.codigo_cliente,");
    // valor_debito_total is the history's total debt less this order's items, each valued at
    // quantity times unit price. Unit items are converted by net weight, or by 1 when it is
    // missing. For example, 10 units of 2.5 kg at 8.00 take off 200.00.
    sql.Add("       H.valor_debito_total - NVL((SELECT SUM(CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'");
    sql.Add("                                                  THEN IT.QUANTIDADE * NVL(PR.PESO_LIQUIDO, 1)");
    sql.Add("                                                  ELSE IT.QUANTIDADE END * IT.VALOR_UNITARIO)");
    sql.Add("                                     FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add(
        "                                     JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = "
        "IT.SEQUENCIAL_PRODUTO");
    sql.Add(
        "                                    WHERE IT.SEQUENCIAL_PEDIDO = :sequencial_pedido), 0) valor_debito_total,");
    // Both available figures add the category tolerance to the history's valor_disponivel, so they
    // are always equal. Without a history row they are null.
    sql.Add("       H.valor_disponivel + NVL(H.valor_credito_total, 0) *");
    sql.Add("       NVL((SELECT CP.tolerancia / 100 FROM KAVRO_VEN.CATEGORIA_PEDIDO CP");
    sql.Add("             WHERE CP.sequencial_categoria_pedido = :sequencial_categoria_pedido), 0) valor_disponivel,");
    sql.Add("       H.valor_disponivel + NVL(H.valor_credito_total, 0) *");
    sql.Add("       NVL((SELECT CP.tolerancia / 100 FROM KAVRO_VEN.CATEGORIA_PEDIDO CP");
    sql.Add("             WHERE CP.sequencial_categoria_pedido = :sequencial_categoria_pedido), 0)");
    sql.Add("       valor_disponivel_exibicao,");
    sql.Add("       SUBSTR(kavro_ven.pkg_pedido.vencimento_titulos(:data_entrega, :sequencial_condicao_pagamento,");
    sql.Add("                                                     :codigo_empresa), 1, 100) vencimentos,");
    // Without a history row, the observation carries a warning text and the situation is 0, where
    // the live query gives the constant 1.
    sql.Add("       NVL(H.observacao, 'LIMITE DESATUALIZADO!!!') observacao_atualizacao,");
    sql.Add("       NVL(H.situacao, 0) situacao_atualizacao");
    sql.Add("  FROM KAVRO_FIN.CLIENTE C");
    sql.Add(
        "  LEFT JOIN KAVRO_FIN.SITUACAO_CLIENTE S ON S.sequencial_situacao_cliente = C.sequencial_situacao_cliente");
    // The history row used is the highest id among the client's rows with the latest
    // data_atualizacao, so rows that share that date resolve to the larger id.
    sql.Add("  LEFT JOIN KAVRO_VEN.HISTORICO_LIMITE_CREDITO_RPL H");
    sql.Add("    ON H.codigo_cliente = C.codigo_cliente");
    sql.Add("   AND H.id_historico_limite_credito =");
    sql.Add("       (SELECT MAX(H2.id_historico_limite_credito) FROM KAVRO_VEN.HISTORICO_LIMITE_CREDITO_RPL H2");
    sql.Add("         WHERE H2.codigo_cliente = C.codigo_cliente");
    sql.Add("           AND H2.data_atualizacao = (SELECT MAX(H3.data_atualizacao)");
    sql.Add("                                        FROM KAVRO_VEN.HISTORICO_LIMITE_CREDITO_RPL H3");
    sql.Add("                                       WHERE H3.codigo_cliente = C.codigo_cliente))");
    sql.Add(" WHERE C.codigo_cliente = :CODIGO_CLIENTE");
}

// The other orders of the emission day: the client's, or its network's when the head office
// carries the per-order limit.
void SqlPedidosDia(TStringList& sql)
{
    // Each item is valued and rounded to 2 decimals before the sum. A day without other orders
    // sums to 0 through NVL.
    sql.Add(std::string("SELECT ") + kTag + " NVL(SUM(ROUND(");
    // Expedited items use the weighed or expedited quantity when it is nonzero, else the ordered
    // one. Unit items of KG products are converted by net weight. Example: 10 units of a 2 kg
    // product at 5.00, not expedited, count 100.00.
    sql.Add("         CASE WHEN IT.EXPEDIDO = 1 THEN");
    sql.Add("              CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' AND PR.CODIGO_UNIDADE_MEDIDA = 'KG'");
    sql.Add("                   THEN NVL(NULLIF(IT.QUANTIDADE_PESO, 0), IT.QUANTIDADE * PR.PESO_LIQUIDO)");
    sql.Add(
        "                   WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(NULLIF(IT.QUANTIDADE_EXPEDIDO, 0), "
        "IT.QUANTIDADE)");
    sql.Add("                   ELSE NVL(NULLIF(IT.QUANTIDADE_PESO, 0), IT.QUANTIDADE) END * IT.VALOR_UNITARIO");
    sql.Add("              ELSE CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' AND PR.CODIGO_UNIDADE_MEDIDA = 'KG'");
    sql.Add("                        THEN IT.QUANTIDADE * PR.PESO_LIQUIDO ELSE IT.QUANTIDADE END * IT.VALOR_UNITARIO");
    sql.Add("         END, 2)), 0) VALOR_TOTAL");
    sql.Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("  JOIN KAVRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    // The order itself, cancelled orders (SITUACAO 'C') and other days are excluded. TRUNC drops
    // the time from the emission parameter.
    sql.Add(" WHERE P.SEQUENCIAL_PEDIDO <> :P_SEQUENCIAL_PEDIDO");
    sql.Add("   AND P.DATA_EMISSAO = TRUNC(:P_DATA_EMISSAO)");
    sql.Add("   AND P.SITUACAO <> 'C'");
    // A null or 0 LIMITE_REDE restricts the sum to this client. Above 0, it covers every client
    // that shares this client's head-office CGC or is that head office.
    sql.Add("   AND ((NVL(:LIMITE_REDE, 0) = 0 AND P.CODIGO_CLIENTE = :P_CODIGO_CLIENTE)");
    sql.Add("        OR (NVL(:LIMITE_REDE, 0) > 0");
    sql.Add("            AND P.CODIGO_CLIENTE IN (SELECT REDE.CODIGO_CLIENTE");
    sql.Add("                                       FROM KAVRO_FIN.CLIENTE REDE, KAVRO_FIN.CLIENTE ESTE");
    sql.Add("                                      WHERE ESTE.CODIGO_CLIENTE = :P_CODIGO_CLIENTE");
    sql.Add(
        "                                        AND (REDE.CGC_MATRIZ = ESTE.CGC_MATRIZ OR REDE.CGC = "
        "ESTE.CGC_MATRIZ))))");
}

// The items' update when the commission of an item may be changed: the columns the item form
// edits, and none of the others.
void SqlUpdateItemPedido(TStringList& sql)
{
    // Unlike SqlModificaItemPedido, this writes COMISSAO and QUANTIDADE_ORIGINAL. It leaves out
    // the client codes, the auxiliary quantity, the observation, the stock average, the drawback
    // number, the price table, the to-order flag and the expedition quantities.
    sql.Add(std::string("UPDATE ") + kTag + " KAVRO_VEN.ITEM_PEDIDO");
    sql.Add("   SET SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO, QUANTIDADE = :QUANTIDADE,");
    sql.Add("       VALOR_UNITARIO = :VALOR_UNITARIO, VALOR_UNITARIO_TABELA = :VALOR_UNITARIO_TABELA,");
    sql.Add("       ACRESCIMO_FINANCEIRO = NVL(:ACRESCIMO_FINANCEIRO, 0), DESCONTO = :DESCONTO,");
    sql.Add("       TIPO_UNIDADE_MEDIDA = :TIPO_UNIDADE_MEDIDA, DATA_VALIDADE = :DATA_VALIDADE,");
    sql.Add("       MODO_EMBARQUE = :MODO_EMBARQUE, PRECO_CUSTO = :PRECO_CUSTO, EXPEDIDO = :EXPEDIDO_ITEM,");
    sql.Add("       PESO_MINIMO_EXPEDICAO = :PESO_MINIMO_EXPEDICAO, COMISSAO = :COMISSAO,");
    // QUANTIDADE_ORIGINAL takes the same :QUANTIDADE bind, so each update resets it to the new
    // quantity.
    sql.Add(
        "       QUANTIDADE_ORIGINAL = :QUANTIDADE, PERMITE_CARREGAR_PRODUCAO_DIA = :PERMITE_CARREGAR_PRODUCAO_DIA,");
    sql.Add("       PESO_BRUTO = :PESO_BRUTO, SEQUENCIAL_PRODUTO_FATURAMENTO = :SEQUENCIAL_PRODUTO_FATURAMENTO,");
    sql.Add("       UNIDADE_MEDIDA_FATURAMENTO = :UNIDADE_MEDIDA_FATURAMENTO,");
    sql.Add("       QUANTIDADE_FATURAMENTO = :QUANTIDADE_FATURAMENTO,");
    sql.Add("       VALOR_UNITARIO_FATURAMENTO = :VALOR_UNITARIO_FATURAMENTO,");
    sql.Add("       DESATIVAR_CONTRATO = NVL(:DESATIVAR_CONTRATO, 0), ID_ORDEM_VENDA = :ID_ORDEM_VENDA,");
    sql.Add("       LIMITE_CREDITO_CLIENTE = :LIMITE_CREDITO_CLIENTE, ID_DESTINO_ABATE = :ID_DESTINO_ABATE,");
    sql.Add("       PESO_MINIMO_NEGOCIADO = :PESO_MINIMO_NEGOCIADO, VALOR_UNITARIO_MINIMO = :VALOR_UNITARIO_MINIMO");
    // OLD_ binds the key as the row was loaded, which is the update-statement convention for
    // finding the stored row.
    sql.Add(" WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO");
}

// The order's items with their product, billing, price-table and lot data, the order-wide totals
// (a cancelled item counts 0) and each row's place.
void SqlItemPedido(TStringList& sql)
{
    // cancelado opens a CASE that counts rows labelled CANCELADO as 0; each use of it closes the
    // CASE with END.
    const std::string cancelado = "CASE WHEN NVL(Y.ROTULO, ' ') = 'CANCELADO' THEN 0 ELSE ";
    const std::string medio = kPesoMedio;
    const std::string divisor = kDivisorPeso;
    // num_linha is the zero-based row position, because rownum is assigned in the outer select
    // over an inline view that is already sorted by item id.
    sql.Add(std::string("SELECT ") + kTag + " x.*, (rownum-1) num_linha");
    sql.Add("  FROM (SELECT Y.*,");
    // An empty OVER () repeats each order-wide total on every row, so TotalItens can read it from
    // whichever row is current.
    sql.Add("               SUM(" + cancelado + "NVL(Y.VALOR_TOTAL, 0) END) OVER () VALOR_TOTAL_GERAL_PEDIDO,");
    sql.Add("               SUM(" + cancelado + "NVL(Y.QUANTIDADE_ITEM_FATOR, 0) END) OVER () TOTAL_QUANTIDADE_ITEM,");
    sql.Add("               SUM(" + cancelado + "NVL(Y.PRODUTO_ENCOMENDA, 0) END) OVER () TOTAL_PRODUTO_ENCOMENDA");
    sql.Add("          FROM (SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PRODUTO, IT.SEQUENCIAL_PEDIDO,");
    sql.Add("                       ROUND(IT.QUANTIDADE, 3) QUANTIDADE,");
    sql.Add("                       ROUND(IT.QUANTIDADE_ORIGINAL, 3) QUANTIDADE_ORIGINAL,");
    sql.Add(
        "                       IT.VALOR_UNITARIO, IT.VALOR_UNITARIO_TABELA, IT.ACRESCIMO_FINANCEIRO, IT.DESCONTO,");
    // The item's own flag is renamed EXPEDIDO_ITEM because the column named EXPEDIDO below is the
    // lot count.
    sql.Add("                       IT.DATA_VALIDADE, IT.MODO_EMBARQUE, IT.PRECO_CUSTO, IT.EXPEDIDO EXPEDIDO_ITEM,");
    sql.Add("                       IT.ROTULO, IT.PESO_MINIMO_EXPEDICAO, IT.ID_CONTRATO, IT.ID_TABELA_PCP,");
    sql.Add("                       IT.COMISSAO, IT.SEQUENCIAL_PRODUTO_FATURAMENTO, IT.UNIDADE_MEDIDA_FATURAMENTO,");
    sql.Add("                       IT.PERMITE_CARREGAR_PRODUCAO_DIA, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE_PESO,");
    sql.Add("                       IT.QUANTIDADE_PESO_BRUTO, NVL(IT.QUANTIDADE_CORTE, 0) QUANTIDADE_CORTE,");
    sql.Add(
        "                       DECODE(IT.PERMITE_CARREGAR_PRODUCAO_DIA, 1, 'Sim', 'Não') situacao_permite_carregar,");
    sql.Add("                       NVL(IT.DESATIVAR_CONTRATO, 0) DESATIVAR_CONTRATO,");
    sql.Add("                       IT.QUANTIDADE_FATURAMENTO, IT.VALOR_UNITARIO_FATURAMENTO,");
    sql.Add(
        "                       IT.QUANTIDADE_FATURAMENTO * IT.VALOR_UNITARIO_FATURAMENTO VALOR_TOTAL_FATURAMENTO,");
    sql.Add("                       IT.ID_ORDEM_VENDA, IT.ID_DESTINO_ABATE, DA.DESCRICAO descricao_destino_abate,");
    sql.Add("                       OV.DESCRICAO DESC_ORDEM_VENDA, UF.DESCRICAO DESC_UNIDADE_MEDIDA_FAT,");
    sql.Add("                       PF.CODIGO_PRODUTO CODIGO_PRODUTO_FATURAMENTO,");
    sql.Add("                       PF.DESCRICAO NOME_PRODUTO_FATURAMENTO,");
    // Unit codes 'U' and 'P' show as UN and KG; any other code passes through unchanged.
    sql.Add("                       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'UN', 'P', 'KG', IT.TIPO_UNIDADE_MEDIDA)");
    sql.Add("                       TIPO_UNIDADE_MEDIDA,");
    sql.Add("                       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'UNIDADE', 'QUILOS') DESC_UNIDADE,");
    sql.Add("                       PR.CODIGO_PRODUTO, PR.DESCRICAO NOME, PR.SEQUENCIAL_LINHA,");
    // PESO_BRUTO here is the weight of one unit as kPesoUnidade gives it, not the item's stored
    // gross weight.
    sql.Add("                       " + std::string(kPesoUnidade) + " PESO_BRUTO,");
    sql.Add("                       NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA,");
    sql.Add("                       PR.TIPO_CLASSIFICACAO,");
    sql.Add(
        "                       kavro_ven.pkg_item_pedido.calcular_valor_total(IT.EXPEDIDO, IT.TIPO_UNIDADE_MEDIDA,");
    sql.Add("                         IT.QUANTIDADE_PESO, IT.VALOR_UNITARIO, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE,");
    sql.Add("                         IT.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA,");
    sql.Add("                         PR.PESO_LIQUIDO, CONFIG.CODIGO_PAIS_EMPRESA, :V_INDICE_DOLAR,");
    sql.Add("                         CONFIG.MOEDA_ESTRANGEIRA1, 2) VALOR_TOTAL,");
    // The dollar value is the US unit price less the financial surcharge (0 when null), times the
    // quantity.
    sql.Add("                       (IT.VALOR_UNITARIO_US - NVL(IT.ACRESCIMO_FINANCEIRO, 0)) * IT.QUANTIDADE");
    sql.Add("                       VALOR_TOTAL_US,");
    // EXPEDIDO counts the item's lot rows; 0 means the item has none.
    sql.Add("                       (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO_LOTE L");
    sql.Add("                         WHERE L.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) EXPEDIDO,");
    sql.Add("                       IT.LIMITE_CREDITO_CLIENTE, PR.QUANTIDADE_EMBALAGEM, IT.PESO_MINIMO_NEGOCIADO,");
    sql.Add("                       IT.VALOR_UNITARIO_MINIMO,");
    sql.Add("                       NVL(IT.TRAVA_QTDE_ITEM_REFATURADO, 0) TRAVA_QTDE_ITEM_REFATURADO,");
    sql.Add("                       IT.CODIGO_ITEM_PEDIDO_CLIENTE, IT.CODIGO_PRODUTO_CLIENTE, IT.QUANTIDADE_AUXILIAR,");
    sql.Add("                       UP.DESCRICAO DESC_UNIDADE_PRODUTO,");
    // PESO_ITEM is the weighed quantity for expedited items that have one. Otherwise it is units
    // times the stock average or net weight, and for items sold by weight it is the quantity in
    // kilograms. For example, 10 units at a 2.5 average weigh 25.
    sql.Add("                       CASE WHEN IT.EXPEDIDO = 1 AND IT.QUANTIDADE_PESO > 0 THEN IT.QUANTIDADE_PESO");
    sql.Add("                            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'");
    sql.Add("                            THEN IT.QUANTIDADE * NVL(IT.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))");
    sql.Add("                            ELSE IT.QUANTIDADE END PESO_ITEM,");
    // QUANTIDADE_ITEM is in pieces: the expedited quantity for expedited items, the quantity for
    // unit items, and otherwise kilograms over the average weight, rounded, with a floor of 1.
    // Example: 7 kg over 2.5 gives ROUND(2.8) = 3, and 1 kg over 2.5 gives 1.
    sql.Add(
        "                       CASE WHEN IT.EXPEDIDO = 1 THEN NVL(NULLIF(IT.QUANTIDADE_EXPEDIDO, 0), IT.QUANTIDADE)");
    sql.Add("                            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(IT.QUANTIDADE, 1)");
    sql.Add("                            WHEN IT.QUANTIDADE / " + divisor + " < 1 THEN 1");
    sql.Add("                            ELSE ROUND(IT.QUANTIDADE / " + divisor + ") END QUANTIDADE_ITEM,");
    // The table factor takes the same piece count, but unrounded and without the floor of 1; for
    // example, 7 kg over 2.5 passes 2.8.
    sql.Add("                       KAVRO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(TP.SEQUENCIAL_TABELA_PRECO,");
    sql.Add("                         IT.SEQUENCIAL_PRODUTO,");
    sql.Add(
        "                         CASE WHEN IT.EXPEDIDO = 1 THEN NVL(NULLIF(IT.QUANTIDADE_EXPEDIDO, 0), "
        "IT.QUANTIDADE)");
    sql.Add("                              WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE");
    sql.Add("                              ELSE IT.QUANTIDADE / " + divisor + " END) QUANTIDADE_ITEM_FATOR,");
    sql.Add("                       IT.OBSERVACAO, IT.PESO_MEDIO_ESTOQUE,");
    // The CAST fixes PRECO_MINIMO as VARCHAR2(30) text with a fixed starting value.
    sql.Add("                       CAST('0,0000' AS VARCHAR2(30)) PRECO_MINIMO,");
    sql.Add("                       " + medio + " peso_medio, IT.NUMERO_DRAWNBACK numero_drawnback,");
    sql.Add("                       NVL(IT.ID_CAMPANHA_FIFO, 0) ID_CAMPANHA_FIFO, CF.DESCRICAO DESCRICAO_CAMPANHA,");
    sql.Add("                       TP.SEQUENCIAL_TABELA_PRECO, TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA,");
    sql.Add("                       NVL(IT.PRODUTO_ENCOMENDA, 0) PRODUTO_ENCOMENDA");
    sql.Add("                  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("                  JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add("                  JOIN KAVRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO");
    sql.Add("                  CROSS JOIN KAVRO.CONFIG_KAVRO CONFIG");
    // The item's own price table is used when set, else the order's. The inner join drops any item
    // whose table is missing.
    sql.Add("                  JOIN KAVRO_VEN.TABELA_PRECO TP");
    sql.Add(
        "                    ON TP.SEQUENCIAL_TABELA_PRECO = NVL(IT.SEQUENCIAL_TABELA_PRECO, "
        "P.SEQUENCIAL_TABELA_PRECO)");
    sql.Add(
        "                  LEFT JOIN KAVRO_VEN.PRODUTO PF ON PF.SEQUENCIAL_PRODUTO = "
        "IT.SEQUENCIAL_PRODUTO_FATURAMENTO");
    sql.Add("                  LEFT JOIN KAVRO_VEN.CAMPANHA_FIFO CF ON CF.ID_CAMPANHA_FIFO = IT.ID_CAMPANHA_FIFO");
    sql.Add("                  LEFT JOIN KAVRO_MAT.UNIDADE_MEDIDA UF");
    sql.Add("                    ON UF.CODIGO_UNIDADE_MEDIDA = IT.UNIDADE_MEDIDA_FATURAMENTO");
    sql.Add(
        "                  LEFT JOIN KAVRO_MAT.UNIDADE_MEDIDA UP ON UP.CODIGO_UNIDADE_MEDIDA = "
        "PR.CODIGO_UNIDADE_MEDIDA");
    sql.Add("                  LEFT JOIN KAVRO_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = IT.ID_DESTINO_ABATE");
    sql.Add("                  LEFT JOIN KAVRO_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = IT.ID_ORDEM_VENDA");
    sql.Add("                 WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    // Items with an id of 0 or below are left out.
    sql.Add("                   AND IT.SEQUENCIAL_ITEM_PEDIDO > 0) Y");
    sql.Add("         ORDER BY Y.SEQUENCIAL_ITEM_PEDIDO) x");
}

void SqlInsereItemPedido(TStringList& sql)
{
    // The insert-only columns come first, then the shared kColunasItem. QUANTIDADE_ORIGINAL takes
    // :QUANTIDADE, so a new item's original quantity equals its quantity.
    std::vector<std::pair<const char*, const char*>> colunas = {{"SEQUENCIAL_ITEM_PEDIDO", ":SEQUENCIAL_ITEM_PEDIDO"},
                                                                {"SEQUENCIAL_PEDIDO", ":SEQUENCIAL_PEDIDO"},
                                                                {"COMISSAO", ":COMISSAO"},
                                                                {"QUANTIDADE_ORIGINAL", ":QUANTIDADE"},
                                                                {"ID_CAMPANHA_FIFO", ":ID_CAMPANHA_FIFO"}};
    colunas.insert(colunas.end(), kColunasItem.begin(), kColunasItem.end());
    sql.Add(std::string("INSERT ") + kTag + " INTO KAVRO_VEN.ITEM_PEDIDO (");
    // The last name closes the list with ')' instead of ','. VALUES is built from the same vector,
    // so each value sits at its column's position.
    for (size_t i = 0; i < colunas.size(); ++i) {
        sql.Add(std::string("  ") + colunas[i].first + (i + 1 < colunas.size() ? "," : ")"));
    }
    sql.Add("VALUES (");
    for (size_t i = 0; i < colunas.size(); ++i) {
        sql.Add(std::string("  ") + colunas[i].second + (i + 1 < colunas.size() ? "," : ")"));
    }
}

void SqlModificaItemPedido(TStringList& sql)
{
    // The update adds DATA_VALIDADE and the expedition quantities to the shared columns. It never
    // writes COMISSAO, QUANTIDADE_ORIGINAL or ID_CAMPANHA_FIFO.
    std::vector<std::pair<const char*, const char*>> colunas = kColunasItem;
    colunas.insert(colunas.end(), {{"DATA_VALIDADE", ":DATA_VALIDADE"},
                                   {"QUANTIDADE_PESO_BRUTO", ":QUANTIDADE_PESO_BRUTO"},
                                   {"QUANTIDADE_EXPEDIDO", ":QUANTIDADE_EXPEDIDO"},
                                   {"QUANTIDADE_PESO", ":QUANTIDADE_PESO"}});
    sql.Add(std::string("UPDATE ") + kTag + " KAVRO_VEN.ITEM_PEDIDO SET");
    for (size_t i = 0; i < colunas.size(); ++i) {
        // The last assignment gets no comma, so the SET list ends right before WHERE.
        sql.Add(std::string("  ") + colunas[i].first + " = " + colunas[i].second + (i + 1 < colunas.size() ? "," : ""));
    }
    sql.Add(" WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO");
}

// The order's weight without its cancelled items.
void SqlPeso(TStringList& sql)
{
    // Items sold by weight ('P') count their quantity as kilograms; the rest are multiplied by
    // kPesoUnidade. Example: 4 packages of a product not weighed in KG, with net weight 12 and 6
    // per package, weigh 8. A package quantity of 0 makes that item null, which SUM skips.
    sql.Add(std::string("SELECT ") + kTag + " NVL(SUM(CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'P' THEN IT.QUANTIDADE");
    sql.Add("                ELSE IT.QUANTIDADE * (" + std::string(kPesoUnidade) + ") END), 0) peso_bruto");
    sql.Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add(" WHERE IT.SEQUENCIAL_PEDIDO = :sequencial_pedido");
    // Unlabelled items are counted, since NVL turns their null label into ' '.
    sql.Add("   AND NVL(IT.ROTULO, ' ') <> 'CANCELADO'");
}

// The customer's own address and, with :LOCAL_ENTREGA 1, each of its delivery addresses.
void SqlLocalEntrega(TStringList& sql)
{
    // linha adds 'label' || value, or empty text when the value is null. When local is set, the
    // result is null unless :LOCAL_ENTREGA is nonzero. Example: the label 'Cidade: ' with C.CIDADE
    // gives 'Cidade: ' followed by the city.
    auto linha = [&sql](const std::string& rotulo, const std::string& valor, const std::string& nome, bool local) {
        const std::string texto = "DECODE(" + valor + ", NULL, '', '" + rotulo + "' || " + valor + ")";
        sql.Add("       " + (local ? "CASE WHEN :LOCAL_ENTREGA <> 0 THEN " + texto + " END" : texto) + " " + nome +
                ",");
    };
    sql.Add(std::string("SELECT ") + kTag);
    // The street and number are joined with a single space.
    sql.Add("       DECODE(C.ENDERECO, NULL, '', 'Endereço: ' || C.ENDERECO || ' ' || C.NUMERO) ENDERECO_CLIENTE,");
    linha("Bairro: ", "C.BAIRRO", "BAIRRO_CLIENTE", false);
    linha("Cidade: ", "C.CIDADE", "CIDADE_CLIENTE", false);
    linha("Cep: ", "C.CEP", "CEP_CLIENTE", false);
    linha("UF: ", "C.UF", "UF_CLIENTE", false);
    sql.Add("       L.SEQUENCIAL_LOCAL_ENTREGA,");
    sql.Add("       CASE WHEN :LOCAL_ENTREGA <> 0 THEN DECODE(L.ENDERECO, NULL, '',");
    sql.Add("            'Endereço: ' || L.ENDERECO || ' ' || L.NUMERO) END ENDERECO_LOCAL_ENTREGA,");
    linha("Bairro: ", "L.BAIRRO", "BAIRRO_LOCAL_ENTREGA", true);
    linha("Cidade: ", "L.CIDADE", "CIDADE_LOCAL_ENTREGA", true);
    linha("Cep: ", "L.CEP", "CEP_LOCAL_ENTREGA", true);
    linha("UF: ", "L.UF", "UF_LOCAL_ENTREGA", true);
    sql.Add("       KAVRO_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA(C.CODIGO_CLIENTE, L.SEQUENCIAL_LOCAL_ENTREGA)");
    sql.Add("       DESCRICAO_LOCAL_ENTREGA");
    sql.Add("  FROM KAVRO_FIN.CLIENTE C");
    // The left join keeps the client row when no address matches. A :SEQUENCIAL_LOCAL_ENTREGA of 0
    // lists every address; any other value lists only that one.
    sql.Add("  LEFT JOIN KAVRO_FIN.LOCAL_ENTREGA L ON L.CODIGO_CLIENTE = C.CODIGO_CLIENTE");
    sql.Add("       AND (:SEQUENCIAL_LOCAL_ENTREGA = 0 OR L.SEQUENCIAL_LOCAL_ENTREGA = :SEQUENCIAL_LOCAL_ENTREGA)");
    sql.Add(" WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    sql.Add(" ORDER BY L.SEQUENCIAL_LOCAL_ENTREGA");
}

// The freight modalities: the customer's own and the company's default first; layouts before
// version 4 of the electronic invoice know no modalities 3 and 4.
void SqlModalidadePadrao(TStringList& sql)
{
    sql.Add("SELECT M.CODIGO_MODALIDADE_FRETE,");
    sql.Add("       SUBSTR(M.CODIGO_MODALIDADE_FRETE || ' - ' || M.DESCRICAO, 1, 120) DESC_MODALIDADE,");
    // PADRAO is 1 for the client's own modality and for the company's default; the sort puts those
    // first, then orders by code.
    sql.Add("       CASE WHEN M.CODIGO_MODALIDADE_FRETE = C.CODIGO_MODALIDADE_FRETE THEN 1");
    sql.Add("            WHEN M.CODIGO_MODALIDADE_FRETE = P.FRETE_PADRAO THEN 1 ELSE 0 END PADRAO,");
    sql.Add("       CASE WHEN M.CODIGO_MODALIDADE_FRETE = C.CODIGO_MODALIDADE_FRETE");
    // Only the client's own modality carries its COBRAR_FRETE_VENDA flag; every other modality
    // gives 0.
    sql.Add("            THEN NVL(C.COBRAR_FRETE_VENDA, 0) ELSE 0 END COBRAR_FRETE_VENDA");
    sql.Add("  FROM KAVRO_FIS.MODALIDADE_FRETE_NFE M");
    // This is an inner join to the company's parameters, so a company without a parameter row gets
    // no modalities.
    sql.Add("  JOIN KAVRO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    sql.Add("  LEFT JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    // The first character of VERSAO_XML_NFE is read as a number. For example, '4.00' gives 4 and
    // keeps modalities 3 and 4, while '3.10' or a null version drops them.
    sql.Add(" WHERE NVL(TO_NUMBER(SUBSTR(P.VERSAO_XML_NFE, 1, 1)), 0) >= 4");
    sql.Add("    OR M.CODIGO_MODALIDADE_FRETE NOT IN (3, 4)");
    sql.Add(" ORDER BY PADRAO DESC, M.CODIGO_MODALIDADE_FRETE");
}

void SqlCondicaoDesconto(TStringList& sql)
{
    sql.Add("SELECT X.*");
    sql.Add("  FROM (SELECT /*DB# 1325*/ CD.*");
    sql.Add("          FROM KAVRO_VEN.CONDICAO_DESCONTO CD");
    // Each NVL turns a null column into a wildcard. A condition that names only a company
    // therefore applies to every order of that company, whatever the client, agent, species,
    // payment condition or section.
    sql.Add("         WHERE NVL(CD.CODIGO_EMPRESA, :p_codigo_empresa) = :p_codigo_empresa");
    sql.Add("           AND NVL(CD.CODIGO_CLIENTE, :p_codigo_cliente) = :p_codigo_cliente");
    sql.Add("           AND NVL(CD.CODIGO_REPRESENTANTE, :p_codigo_representante) = :p_codigo_representante");
    sql.Add("           AND NVL(CD.SEQUENCIAL_ESPECIE_COBRANCA, :p_seq_especie_cobranca) = :p_seq_especie_cobranca");
    sql.Add(
        "           AND NVL(CD.SEQUENCIAL_CONDICAO_PAGAMENTO, :p_seq_condicao_pagamento) = :p_seq_condicao_pagamento");
    sql.Add("           AND NVL(CD.ID_SECAO_COMERCIAL, :p_id_secao_comercial) = :p_id_secao_comercial) X");
}

void SqlHistoricoReentrega(TStringList& sql)
{
    // The romaneio column carries a quoted display name.
    sql.Add("SELECT CP.SEQUENCIAL_PEDIDO, CP.SEQUENCIAL_ROMANEIO_REENTREGA \"Romaneio\",");
    sql.Add("       B.ID_BOLETIM_OCORRENCIA_DEV, B.CODIGO_MOTIVO_DEVOLUCAO_VENDA, M.DESCRICAO,");
    sql.Add("       B.CODIGO_MOTIVO_DEVOLUCAO_VENDA || ' - ' || M.DESCRICAO MOTIVO_OCORRENCIA,");
    sql.Add("       B.OBSERVACAO, CP.USUARIO, CP.DATA");
    sql.Add("  FROM KAVRO_VEN.BOLETIM_OCORRENCIA_DEV B");
    sql.Add("  JOIN KAVRO_VEN.MOTIVO_DEVOLUCAO_VENDA M");
    sql.Add("    ON M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = B.CODIGO_MOTIVO_DEVOLUCAO_VENDA");
    sql.Add("  JOIN KAVRO_VEN.CONTROLE_PEDIDO_ENTREGAS CP");
    sql.Add("    ON CP.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO");
    sql.Add("   AND CP.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV");
    // Only bulletins with OPERACAO 'R' that have a matching delivery control row are listed,
    // newest first, with ties ordered by bulletin id.
    sql.Add(" WHERE B.OPERACAO = 'R' AND B.SEQUENCIAL_PEDIDO = :sequencial_pedido");
    sql.Add(" ORDER BY CP.DATA DESC, B.ID_BOLETIM_OCORRENCIA_DEV");
}

// The header's client by its entity code, with its limits, its state and whether it has sections.
void SqlCliente(TStringList& sql)
{
    // The left join keeps an entity that has no client, with its client columns null.
    sql.Add(std::string("SELECT ") + kTag + " E.ID_ENTIDADE, C.CGC_MATRIZ, C.TIPO_LIMITE_PEDIDO, C.CODIGO_CLIENTE,");
    sql.Add("       C.UF, KAVRO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(C.CODIGO_CLIENTE, :CODIGO_EMPRESA) NOME,");
    sql.Add("       C.EXIGE_INF_PEDIDO_COMPRA_XML,");
    // TEM_SECAO counts the client's commercial sections; 0 means it has none.
    sql.Add("       (SELECT COUNT(*) FROM KAVRO_VEN.SECAO_COMERCIAL_CLIENTE SC");
    sql.Add("         WHERE SC.CODIGO_CLIENTE = C.CODIGO_CLIENTE) TEM_SECAO,");
    sql.Add("       NVL(C.IGNORAR_LIMITE_CREDITO_MATRIZ, 0) IGNORAR_LIMITE_CREDITO_MATRIZ");
    sql.Add("  FROM KAVRO_VEN.ENTIDADE E");
    sql.Add("  LEFT JOIN KAVRO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE");
    sql.Add(" WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
}

void SqlEntidade(TStringList& sql)
{
    sql.Add("SELECT /*PRG#270*/ ENTIDADE.ID_ENTIDADE");
    sql.Add("  FROM KAVRO_VEN.ENTIDADE");
    sql.Add(" WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
}

// The order category's credit block, approval and stock rules.
void SqlCategoria(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " BLOQUEIO_POR_LIMITE, NECESSITA_APROVACAO, SUB_OPERACAO,");
    sql.Add("       GERAR_NOTA_REMESSA, INFORMAR_QTDE_AUX_MOV_ESTOQUE, UTILIZA_COTA_ESTOQUE");
    sql.Add("  FROM KAVRO_VEN.CATEGORIA_PEDIDO");
    sql.Add(" WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :sequencial_categoria_pedido");
}

// The logo of the client's outside credit analysis.
void SqlLogoAnaliseCredito(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " T.ID_TIPO_ANALISE_CREDITO, T.SUPPLIER_LOGOTIPO");
    sql.Add("  FROM KAVRO_FIN.TIPO_ANALISE_CREDITO T");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE");
    // Only clients whose FORMA_ANALISE_CREDITO is 2 return their analysis types.
    sql.Add(" WHERE T.CODIGO_CLIENTE = :codigo_cliente AND C.FORMA_ANALISE_CREDITO = 2");
}

// Whether the company controls credit analysis and the user may ask for credit.
void SqlPermissaoSolicitaCredito(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " P.ATIVAR_CONTROLE_ANALI_CREDITO,");
    sql.Add("       PAC.SOLICITAR_CREDITO");
    sql.Add("  FROM KAVRO_VEN.PARAMETROS P");
    // A user without a permission row still sees the button, disabled.
    sql.Add("  LEFT JOIN KAVRO_VEN.PERMISSAO_ANALISE_CREDITO PAC");
    // USER is the session's database user.
    sql.Add("    ON PAC.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND PAC.USUARIO = USER");
    sql.Add(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
}

void SqlExcluiItemPedido(TStringList& sql)
{
    // Deletes the single item by the key it was loaded with.
    sql.Add(std::string("DELETE ") + kTag + " FROM KAVRO_VEN.ITEM_PEDIDO");
    sql.Add(" WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO");
}

// Every item of the order, deleted and committed.
void SqlExcluiItensPedido(TStringList& sql)
{
    sql.Add("BEGIN");
    sql.Add(std::string("  DELETE ") + kTag +
            " FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
    // The COMMIT inside the block also commits anything else the session had pending.
    sql.Add("  COMMIT;");
    sql.Add("END;");
}

// The prices of one product in the header's terms.
void SqlPplTabelaPreco(TStringList& sql)
{
    // This selects from the price package's table function and returns whatever columns the
    // function declares.
    sql.Add("SELECT * FROM TABLE(KAVRO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO(");
    sql.Add("  :SEQ_TABELA_PRECO, :SEQ_PRODUTO, :CODIGO_EMPRESA, :CODIGO_CLIENTE,");
    sql.Add("  :SEQ_CONDICAO_PAGAMENTO, :DATA, :SEQUENCIAL_LINHA, :SEQUENCIAL_REGIAO_VENDA,");
    sql.Add("  :CODIGO_REPRESENTANTE, :SEQ_ESPECIE_COBRANCA, :ID_SECAO_COMERCIAL, :PESO,");
    sql.Add("  :QUANTIDADE_PREVISTA, :SEQUENCIAL_ITEM_PEDIDO, :ID_CAMPANHA_FIFO))");
}

// The client's own price tables.
void SqlTabelasPrecoCliente(TStringList& sql)
{
    sql.Add("SELECT T.descricao \"Descrição\", T.Numero_Tabela \"Número\",");
    sql.Add("       T.descricao, T.sequencial_tabela_preco, T.numero_tabela,");
    sql.Add("       T.variacao_unidade_vendida, T.tipo_qtde_negociada");
    sql.Add("  FROM KAVRO_FIN.CLIENTE_TABELA_PRECO C");
    sql.Add("  JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO");
    sql.Add(" WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    sql.Add(" ORDER BY T.numero_tabela");
}

void SqlCalculaFator(TStringList& sql)
{
    sql.Add(
        "SELECT KAVRO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(:SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_PRODUTO, :QUANTIDADE) "
        "quantidade_fator FROM DUAL");
}

void SqlTruncaValor(TStringList& sql)
{
    // TRUNC drops the digits after the fourth decimal instead of rounding; for example, 1.23456
    // gives 1.2345.
    sql.Add("SELECT trunc(:valor,4) valor FROM DUAL");
}

// Whether the agent's commission type is composed.
void SqlTipoComissao(TStringList& sql)
{
    // An agent without a commission type returns no row.
    sql.Add("SELECT TC.composicao");
    sql.Add("  FROM kavro_fin.tipo_comissao TC");
    sql.Add("  JOIN kavro_fin.representante R ON R.ID_TIPO_COMISSAO = TC.ID_TIPO_COMISSAO");
    sql.Add(" WHERE R.codigo_representante = :codigo_representante");
}

// The lot rows of an item: one in expedition has some.
void SqlLotesItem(TStringList& sql)
{
    // COUNT(*) always returns one row, with 0 when the item has no lots.
    sql.Add(std::string("SELECT ") + kTag + " COUNT(*) QTD");
    sql.Add("  FROM KAVRO_VEN.ITEM_PEDIDO_LOTE");
    sql.Add(" WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
}

// The release of the item, else one of the same keys bound to no item (Oracle sorts the NULLs last).
void SqlLiberacaoPreco(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " ID_LIBERACAO_PRECO");
    sql.Add("  FROM KAVRO_VEN.LIBERACAO_PRECO");
    sql.Add(" WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE");
    sql.Add("   AND CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    sql.Add("   AND SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO");
    sql.Add("   AND CODIGO_EMPRESA = :CODIGO_EMPRESA");
    sql.Add("   AND SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
    sql.Add("   AND DATA_VENCIMENTO = :DATA_VENCIMENTO");
    sql.Add("   AND PESO_MINIMO_LIBERACAO = :PESO_MINIMO_LIBERACAO");
    // A release bound to another item never matches. Every other key must be equal as well,
    // including the expiry date and the minimum weight.
    sql.Add("   AND (SEQUENCIAL_ITEM_PEDIDO IS NULL OR SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO)");
    sql.Add(" ORDER BY SEQUENCIAL_ITEM_PEDIDO");
}

// The bulletin's products for the re-invoicing client, with the returned item's data.
void SqlItensBoletim(TStringList& sql)
{
    // Bulletin lines are summed per product and per each returned-item attribute in the GROUP BY.
    // One product therefore comes out on several rows when its lines differ in unit price or
    // source item.
    sql.Add(std::string("SELECT ") + kTagBoletim + " BI.SEQUENCIAL_PRODUTO, B.OPERACAO, B.ID_BOLETIM_OCORRENCIA_DEV,");
    sql.Add("       SUM(BI.PESO) PESO_BO, BI.VALOR_UNITARIO VALOR_UNITARIO_BO, SUM(BI.QUANTIDADE) QUANTIDADE_BO,");
    // The value is weight times unit price for KG lines and quantity times price otherwise; a line
    // with no unit counts as KG.
    sql.Add(
        "       SUM(DECODE(NVL(BI.CODIGO_UNIDADE_MEDIDA, 'KG'), 'KG', BI.PESO, BI.QUANTIDADE) * BI.VALOR_UNITARIO)");
    sql.Add("         VALOR_TOTAL_BO,");
    sql.Add("       NVL(BI.CODIGO_UNIDADE_MEDIDA, 'KG') CODIGO_UNIDADE_MEDIDA_BO,");
    // Lines with no source item get the unit type 'P' and null item data.
    sql.Add("       NVL(IT.TIPO_UNIDADE_MEDIDA, 'P') TIPO_UNIDADE_MEDIDA, IT.QUANTIDADE_EXPEDIDO,");
    sql.Add("       IT.UNIDADE_MEDIDA_FATURAMENTO, IT.PERMITE_CARREGAR_PRODUCAO_DIA, IT.QUANTIDADE_FATURAMENTO,");
    sql.Add("       IT.VALOR_UNITARIO, IT.VALOR_UNITARIO_FATURAMENTO, IT.VALOR_UNITARIO_TABELA,");
    sql.Add("       IT.SEQUENCIAL_PRODUTO_FATURAMENTO, IT.MODO_EMBARQUE, P.PESO_BRUTO, P.QUANTIDADE_EMBALAGEM,");
    sql.Add("       B.TIPO_REFATURAMENTO, NVL(PAR.RASTREABILIDADE_REFATURAMENTO, 0) RASTREABILIDADE_REFATURAMENTO,");
    sql.Add("       BI.CLIENTE_DESTINO_REFATURAMENTO,");
    sql.Add("       KAVRO_VEN.PESO_BRUTO_PRODUTO(BI.SEQUENCIAL_PRODUTO, SUM(BI.PESO), 0, SUM(BI.QUANTIDADE))");
    sql.Add("         QUANTIDADE_PESO_BRUTO_BO");
    sql.Add("  FROM KAVRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI");
    sql.Add("  JOIN KAVRO_VEN.BOLETIM_OCORRENCIA_DEV B ON B.ID_BOLETIM_OCORRENCIA_DEV = BI.ID_BOLETIM_OCORRENCIA_DEV");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = BI.SEQUENCIAL_PRODUTO");
    sql.Add("  LEFT JOIN KAVRO_VEN.MOTIVO_DEVOLUCAO_VENDA M");
    sql.Add("    ON M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = B.CODIGO_MOTIVO_DEVOLUCAO_VENDA");
    sql.Add("  LEFT JOIN KAVRO_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = B.CODIGO_EMPRESA");
    sql.Add("  LEFT JOIN KAVRO_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = BI.SEQUENCIAL_ITEM_PEDIDO");
    sql.Add(" WHERE BI.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV");
    // Lines with no destination client go to any re-invoicing client; lines with one go only to
    // that client.
    sql.Add("   AND NVL(BI.CLIENTE_DESTINO_REFATURAMENTO, :CLIENTE_REFATURAMENTO) = :CLIENTE_REFATURAMENTO");
    sql.Add(" GROUP BY BI.SEQUENCIAL_PRODUTO, B.OPERACAO, B.ID_BOLETIM_OCORRENCIA_DEV, BI.VALOR_UNITARIO,");
    sql.Add("          NVL(BI.CODIGO_UNIDADE_MEDIDA, 'KG'), NVL(IT.TIPO_UNIDADE_MEDIDA, 'P'), IT.QUANTIDADE_EXPEDIDO,");
    sql.Add("          IT.UNIDADE_MEDIDA_FATURAMENTO, IT.PERMITE_CARREGAR_PRODUCAO_DIA, IT.QUANTIDADE_FATURAMENTO,");
    sql.Add("          IT.VALOR_UNITARIO, IT.VALOR_UNITARIO_FATURAMENTO, IT.VALOR_UNITARIO_TABELA,");
    sql.Add("          IT.SEQUENCIAL_PRODUTO_FATURAMENTO, IT.MODO_EMBARQUE, P.PESO_BRUTO, P.QUANTIDADE_EMBALAGEM,");
    sql.Add("          B.TIPO_REFATURAMENTO, NVL(PAR.RASTREABILIDADE_REFATURAMENTO, 0),");
    sql.Add("          BI.CLIENTE_DESTINO_REFATURAMENTO");
    sql.Add(" ORDER BY BI.SEQUENCIAL_PRODUTO");
}

// The components of a composed product.
void SqlComposicao(TStringList& sql)
{
    // Lists each child product and its quantity for one composed product; a product with no
    // components returns no rows.
    sql.Add(std::string("SELECT ") + kTagBoletim + " SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE");
    sql.Add("  FROM KAVRO_VEN.COMPOSICAO");
    sql.Add(" WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
}

// The header's payment species with its checkout integration.
void SqlEspecieCobranca(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " ID_ESPECIE_COBRANCA, DESCRICAO, TIPO,");
    sql.Add("       ID_INTEGRACAO_API, TIPO_INTEGRACAO_API, ID_AUTO_TEXTO_INTEGRACAO");
    sql.Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA");
    sql.Add(" WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA");
}

// The agent's commission entries of the order, with their running balance.
void SqlComissaoPedido(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " CC.DATA_CRIACAO, CC.DATA, EC.DESCRICAO ESPECIE_COMISSAO,");
    sql.Add("       EC.OPERACAO, CC.DOCUMENTO, CC.TITULO_LANCAMENTO, CC.VALOR_BASE, CC.ALIQUOTA_COMISSAO,");
    sql.Add("       CC.VALOR_COMISSAO,");
    // In the balance, credits (OPERACAO 'C') add and any other operation subtracts, accumulated in
    // the rows' sort order. For example, a credit of 100 followed by a debit of 30 gives balances
    // of 100 and then 70.
    sql.Add("       SUM(CASE WHEN EC.OPERACAO = 'C' THEN CC.VALOR_COMISSAO ELSE -CC.VALOR_COMISSAO END)");
    // The entry id breaks ties between equal creation times, so the running sum and the ORDER BY
    // agree row for row.
    sql.Add("           OVER (ORDER BY CC.DATA_CRIACAO, CC.ID_CONTA_CORRENTE_AGENTE) SALDO");
    sql.Add("  FROM KAVRO_FIN.CONTA_CORRENTE_AGENTE CC");
    sql.Add("  JOIN KAVRO_FIN.ESPECIE_COMISSAO EC ON EC.ID_ESPECIE_COMISSAO = CC.ID_ESPECIE_COMISSAO");
    sql.Add(" WHERE CC.SEQUENCIAL_PEDIDO = :sequencial_pedido");
    sql.Add(" ORDER BY CC.DATA_CRIACAO, CC.ID_CONTA_CORRENTE_AGENTE");
}

// The order's items with each one's store quantities, their names and the total distributed.
void SqlItemDistribuicaoRede(TStringList& sql)
{
    std::string lojas;
    std::string nomes;
    std::string quantidades;
    std::string total;
    std::string juncoes;
    // Each of the kColunasDistribuicao stores adds a client code, a name, a quantity, a term of
    // the total and a join to CLIENTE aliased C1, C2 and so on. Each select piece ends with ', '
    // so the next line can follow.
    for (int n = 1; n <= kColunasDistribuicao; ++n) {
        const std::string loja = ColunaDistribuicao("CODIGO_CLIENTE_", n);
        const std::string quantidade = ColunaDistribuicao("QUANTIDADE_", n);
        const std::string cliente = std::string("C").append(std::to_string(n));
        lojas += "PDR." + loja + ", ";
        nomes += cliente + ".NOME_FANTAZIA " + ColunaDistribuicao("NOME_FANTASIA_", n) + ", ";
        quantidades += "PDR." + quantidade + ", ";
        // Example with two stores: NVL(PDR.q1, 0) + NVL(PDR.q2, 0), with the names taken from
        // ColunaDistribuicao, so a store left empty adds 0.
        total += std::string(n == 1 ? "" : " + ") + "NVL(PDR." + quantidade + ", 0)";
        juncoes +=
            "  LEFT JOIN KAVRO_FIN.CLIENTE " + cliente + " ON " + cliente + ".CODIGO_CLIENTE = PDR." + loja + "\n";
    }
    // The pieces of an item sold by weight divide by its average weight; without one the item
    // counts one piece, the rule's floor.
    const std::string media = "NVL(NVL(IT.PESO_MEDIO_ESTOQUE, P.PESO_LIQUIDO), 0)";
    sql.Add(std::string("SELECT ") + kTag + " PDR.ID_PEDIDO_DISTRIBUICAO_REDE, " + lojas);
    sql.Add("       " + nomes);
    sql.Add("       " + quantidades);
    sql.Add("       " + total + " TOTAL_DISTRIBUIDO,");
    sql.Add("       P.CODIGO_PRODUTO, P.DESCRICAO,");
    sql.Add("       CASE WHEN IT.EXPEDIDO = 1 THEN");
    // PESO_ITEM is computed as in SqlItemPedido, except that a null result becomes 0.
    sql.Add("              CASE WHEN NVL(IT.QUANTIDADE_PESO, 0) <> 0 THEN IT.QUANTIDADE_PESO ELSE IT.QUANTIDADE END");
    sql.Add("            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN");
    sql.Add("              NVL(IT.QUANTIDADE * NVL(IT.PESO_MEDIO_ESTOQUE, P.PESO_LIQUIDO), 0)");
    sql.Add("            ELSE NVL(IT.QUANTIDADE, 0) END PESO_ITEM,");
    // Unlike in SqlItemPedido, QUANTIDADE_ITEM is unrounded: 7 kg over a 2.5 average gives 2.8.
    // Below one piece, or without an average, it gives 1.
    sql.Add("       CASE WHEN IT.EXPEDIDO = 1 THEN");
    sql.Add(
        "              CASE WHEN NVL(IT.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN IT.QUANTIDADE_EXPEDIDO ELSE IT.QUANTIDADE "
        "END");
    sql.Add("            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(IT.QUANTIDADE, 1)");
    sql.Add("            WHEN " + media + " = 0 THEN 1");
    sql.Add("            WHEN IT.QUANTIDADE / " + media + " >= 1 THEN IT.QUANTIDADE / " + media);
    sql.Add("            ELSE 1 END QUANTIDADE_ITEM,");
    sql.Add("       IT.QUANTIDADE,");
    // Codes other than 'U' and 'P' show as null.
    sql.Add("       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'UN', 'P', 'KG') TIPO_UNIDADE_MEDIDA");
    sql.Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    // The left join keeps items that have no distribution row; their store columns are null and
    // their TOTAL_DISTRIBUIDO is 0.
    sql.Add(
        "  LEFT JOIN KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE PDR ON PDR.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO");
    // A single Add holds all the joins, one per line, each ending in a newline.
    sql.Add(juncoes);
    sql.Add(" WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
}

// A distribution row's store quantities written back.
void SqlModificaDistribuicaoRede(TStringList& sql)
{
    std::string atribuicoes;
    for (int n = 1; n <= kColunasDistribuicao; ++n) {
        const std::string quantidade = ColunaDistribuicao("QUANTIDADE_", n);
        // Example with two stores: q1 = :q1, q2 = :q2, each name taken from ColunaDistribuicao.
        // Only the store quantities are written.
        atribuicoes += std::string(n == 1 ? "" : ", ") + quantidade + " = :" + quantidade;
    }
    sql.Add(std::string("UPDATE ") + kTag + " KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE");
    sql.Add("   SET " + atribuicoes);
    sql.Add(" WHERE ID_PEDIDO_DISTRIBUICAO_REDE = :OLD_ID_PEDIDO_DISTRIBUICAO_REDE");
}

// The order's re-invoiced items, with the columns the insert writes.
void SqlItemRefaturamento(TStringList& sql)
{
    std::string colunas;
    std::string valores;
    ColunasRefaturamento(colunas, valores);
    // Only the column list is used here; the value list built alongside it is discarded.
    sql.Add(std::string("SELECT ") + kTagBoletim + " " + colunas);
    sql.Add("  FROM KAVRO_VEN.ITEM_PEDIDO");
    sql.Add(" WHERE SEQUENCIAL_PEDIDO = :P_SEQUENCIAL_PEDIDO");
}

void SqlInsereItemRefaturado(TStringList& sql)
{
    std::string colunas;
    std::string valores;
    ColunasRefaturamento(colunas, valores);
    // The columns come in the same order as the select, with EXPEDIDO as 1 and the expedited
    // quantity rounded.
    sql.Add(std::string("INSERT ") + kTagBoletim + " INTO KAVRO_VEN.ITEM_PEDIDO");
    sql.Add("  (" + colunas + ")");
    sql.Add("VALUES (" + valores + ")");
}

// The order's situation as the list computes it, with the figures it is computed from.
void SqlSituacaoPedido(TStringList& sql)
{
    // The value of one item: the weighed or expedited quantity of an expedited item, else its
    // quantity, by its weight per unit for a unit item sold by the kilogram.
    const std::string peso = "NVL(IT.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))";
    // quilo matches a unit item whose product is weighed in KG, judged by its weight unit or,
    // failing that, its unit of measure.
    const std::string quilo =
        "IT.TIPO_UNIDADE_MEDIDA = 'U' AND NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'";
    sql.Add(std::string("SELECT ") + kTag + " X.*,");
    // The branches are tried in order. Example: a closed order in SITUACAO 'E' with items and a
    // total at the minimum is Pendente even with SITUACAO_SINTEGRA 'N', because that branch comes
    // first. A null PEDIDO_MIX fails the IN and falls through.
    sql.Add("       CASE WHEN X.FECHADO = 1 AND X.SITUACAO = 'E' AND X.QUANTIA_ITENS > 0 AND X.PEDIDO_MIX IN (0, 1)");
    sql.Add("             AND (X.VALOR_TOTAL >= X.PEDIDO_MINIMO OR X.CORTE_AUTOMATICO_PEDIDO = 1) THEN 'Pendente'");
    // Incompleto covers any uncancelled order that is open, has no items, is below the minimum
    // without automatic cut, or has SITUACAO_SINTEGRA 'N'.
    sql.Add("            WHEN X.SITUACAO <> 'C' AND (X.FECHADO = 0 OR X.QUANTIA_ITENS = 0");
    sql.Add("                 OR (X.VALOR_TOTAL < X.PEDIDO_MINIMO AND X.CORTE_AUTOMATICO_PEDIDO = 0)");
    sql.Add("                 OR X.SITUACAO_SINTEGRA = 'N') THEN 'Incompleto'");
    // An approved order with every item expedited and the minimum reached is Em Expedição while
    // any expedited or weighed quantity is nonzero, and Expedido otherwise. Short of that, it is
    // Aprovado.
    sql.Add("            WHEN X.SITUACAO = 'A' AND (X.QUANTIDADE_EXPEDIDO <> 0 OR X.QUANTIDADE_PESO <> 0)");
    sql.Add("             AND X.QUANTIA_ITENS = X.COUNT_EXPEDIDO AND X.VALOR_TOTAL >= X.PEDIDO_MINIMO");
    sql.Add("            THEN 'Em Expedição'");
    sql.Add("            WHEN X.SITUACAO = 'A' AND X.QUANTIA_ITENS = X.COUNT_EXPEDIDO");
    sql.Add("             AND X.VALOR_TOTAL >= X.PEDIDO_MINIMO THEN 'Expedido'");
    sql.Add("            WHEN X.SITUACAO = 'A' THEN 'Aprovado'");
    sql.Add("            WHEN X.SITUACAO = 'C' THEN 'Cancelado'");
    sql.Add("            WHEN X.SITUACAO = 'F' THEN 'Faturado'");
    sql.Add("            WHEN X.SITUACAO = 'R' THEN 'Reprovado'");
    sql.Add("       END SITUACAO_PED,");
    // CONDICAO_PEDIDO is CANCELADO first. It is FATURADO with any outgoing invoice, a platform
    // order with distribution items, or a discount of 100 on an 'F' order. Otherwise it is ABERTO
    // without a romaneio and EXPEDIDO with one.
    sql.Add("       CASE WHEN X.SITUACAO = 'C' THEN 'CANCELADO'");
    sql.Add("            WHEN X.NOTA_SAIDA > 0 OR X.V_PEDIDO_PLATAFORMA = 1");
    sql.Add("              OR (X.DESCONTO_ESPECIAL = 100 AND X.SITUACAO = 'F') THEN 'FATURADO'");
    sql.Add("            WHEN X.SEQUENCIAL_ROMANEIO IS NULL THEN 'ABERTO'");
    sql.Add("            ELSE 'EXPEDIDO' END CONDICAO_PEDIDO,");
    // SITUACAO_PEDIDO is 'CA' when cancelled, 'C' with items and the minimum reached, and 'E'
    // otherwise.
    sql.Add("       CASE WHEN X.SITUACAO = 'C' THEN 'CA'");
    sql.Add("            WHEN X.QUANTIA_ITENS > 0 AND X.VALOR_TOTAL >= X.PEDIDO_MINIMO THEN 'C'");
    sql.Add("            ELSE 'E' END SITUACAO_PEDIDO");
    sql.Add("  FROM (SELECT P.SEQUENCIAL_PEDIDO, P.SITUACAO, NVL(P.FECHADO, 0) FECHADO, P.SITUACAO_SINTEGRA,");
    sql.Add("               P.SEQUENCIAL_ROMANEIO, P.DESCONTO_ESPECIAL,");
    sql.Add("               NVL(PAR.CORTE_AUTOMATICO_PEDIDO, 0) CORTE_AUTOMATICO_PEDIDO,");
    sql.Add("               (SELECT COUNT(*) FROM KAVRO_MAT.NOTA_SAIDA NS");
    sql.Add("                 WHERE NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) NOTA_SAIDA,");
    sql.Add(
        "               CASE WHEN P.PEDIDO_PLATAFORMA = 1 AND EXISTS (SELECT 1 FROM KAVRO_VEN.ITEM_DISTRIBUICAO_PEDIDO "
        "D");
    sql.Add("                         WHERE D.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) THEN 1 ELSE 0 END");
    sql.Add("               V_PEDIDO_PLATAFORMA,");
    // VALOR_TOTAL follows SqlPedidosDia, except that unit items sold by the kilogram use the
    // weight unit before the unit of measure, and the stock average weight before the net weight.
    sql.Add("               NVL((SELECT SUM(ROUND(IT.VALOR_UNITARIO *");
    sql.Add("                         CASE WHEN IT.EXPEDIDO = 1 THEN");
    sql.Add("                              CASE WHEN " + quilo);
    sql.Add("                                   THEN NVL(NULLIF(IT.QUANTIDADE_PESO, 0), IT.QUANTIDADE * " + peso + ")");
    sql.Add("                                   WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'");
    sql.Add("                                   THEN NVL(NULLIF(IT.QUANTIDADE_EXPEDIDO, 0), IT.QUANTIDADE)");
    sql.Add("                                   ELSE NVL(NULLIF(IT.QUANTIDADE_PESO, 0), IT.QUANTIDADE) END");
    sql.Add("                         ELSE CASE WHEN " + quilo + " THEN IT.QUANTIDADE * " + peso);
    sql.Add("                                   WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE");
    sql.Add("                                   ELSE NVL(IT.QUANTIDADE, 0) END");
    sql.Add("                         END, 2))");
    sql.Add("                      FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("                      JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add("                     WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) VALOR_TOTAL,");
    // This is the minimum for the order's agent and species, or 0 when there is no row.
    sql.Add("               NVL((SELECT ECR.PEDIDO_MINIMO FROM KAVRO_FIN.ESPECIE_COBRANCA_REPRES ECR");
    sql.Add("                     WHERE ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE");
    sql.Add("                       AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,");
    // QUANTIA_ITENS counts every item, cancelled ones included; COUNT_EXPEDIDO counts only those
    // with EXPEDIDO 1.
    sql.Add("               (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("                 WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) QUANTIA_ITENS,");
    sql.Add("               (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("                 WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND IT.EXPEDIDO = 1) COUNT_EXPEDIDO,");
    sql.Add("               NVL((SELECT SUM(IT.QUANTIDADE_PESO) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("                     WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_PESO,");
    sql.Add("               NVL((SELECT SUM(IT.QUANTIDADE_EXPEDIDO) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("                     WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_EXPEDIDO,");
    // PEDIDO_MIX is 1 only for a table with a varying sold unit negotiated by 'P'. It is 0 when
    // there is no variation or another negotiated type, and null otherwise.
    sql.Add("               CASE WHEN T.VARIACAO_UNIDADE_VENDIDA = 0");
    sql.Add("                      OR (T.VARIACAO_UNIDADE_VENDIDA = 1 AND T.TIPO_QTDE_NEGOCIADA <> 'P') THEN 0");
    sql.Add("                    WHEN T.VARIACAO_UNIDADE_VENDIDA = 1 AND T.TIPO_QTDE_NEGOCIADA = 'P' THEN 1");
    sql.Add("               END PEDIDO_MIX");
    sql.Add("          FROM KAVRO_VEN.PEDIDO P");
    // The inner join means an order without its price table returns no row.
    sql.Add("          JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO");
    sql.Add("          LEFT JOIN KAVRO_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
    // An order number of 0 or below returns no row.
    sql.Add("         WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND P.SEQUENCIAL_PEDIDO > 0) X");
}

}  // namespace detalhe_pedido
