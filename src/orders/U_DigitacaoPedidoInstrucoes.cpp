// Every statement of the order list: first those its construction fills its queries with (the header
// dataset's statement with its columns, joins, conditions and print marks, its update, the
// observations, company, parameters, items and commercial agreement), then those its handlers run,
// by concern: rights and registry, the header's writes, alerts, search, loading lists, deletions.
#include "orders/U_DigitacaoPedidoComum.h"

#include <initializer_list>
#include <string>

#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "rtl/Classes.h"

namespace digitacao_pedido {

namespace {

// The columns both branches of the header's union read, and their joins.
void ColunasPedido(TStringList& sql)
{
    // Appends the select list that both union branches share. Every line ends in a comma, and the
    // caller closes the list with its own two team columns. The list binds :CODIGO_EMPRESA for the
    // client name and :SOMENTE_AGUARDANDO_LIBERACAO for the price-release count, so both branches
    // read the same two parameters.
    sql.Add("SELECT " + std::string(kTag));
    // Stored columns.
    sql.Add("       PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.NUMERO_PEDIDO, PEDIDO.CODIGO_EMPRESA, PEDIDO.CODIGO_CLIENTE,");
    sql.Add("       PEDIDO.CODIGO_REPRESENTANTE, PEDIDO.ID_EQUIPE_VENDA, PEDIDO.SEQUENCIAL_REGIAO_VENDA,");
    sql.Add("       PEDIDO.CODIGO_CLIENTE_REMESSA, PEDIDO.USUARIO_DIGITACAO, PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO,");
    sql.Add("       PEDIDO.SEQUENCIAL_TABELA_PRECO, PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO, PEDIDO.ID_ESPECIE_COBRANCA,");
    sql.Add(
        "       PEDIDO.ID_SECAO_COMERCIAL, PEDIDO.COMISSAO, PEDIDO.SEQUENCIAL_COTA, PEDIDO.PREFERENCIA_FATURAMENTO,");
    sql.Add(
        "       PEDIDO.CODIGO_NATUREZA_OPERACAO, PEDIDO.CODIGO_NATUREZA_REMESSA, PEDIDO.FORMA_PEDIDO, PEDIDO.MERCADO,");
    sql.Add("       PEDIDO.PEDIDO_CLIENTE, PEDIDO.DESCONTO_PROMOCIONAL, PEDIDO.DESCONTO_CONCEDIDO,");
    sql.Add("       PEDIDO.DESCONTO_DUPLICATA, PEDIDO.DESCONTO_ESPECIAL, PEDIDO.CONDICAO_DESCONTO_VALOR,");
    sql.Add("       PEDIDO.CONDICAO_DESCONTO_ACRESCER, PEDIDO.DATA_EMISSAO, PEDIDO.DATA_CHEGADA, PEDIDO.DATA_ENTREGA,");
    sql.Add(
        "       PEDIDO.DATA_EMBARQUE, PEDIDO.DATA_CANCELAMENTO, PEDIDO.CODIGO_MODALIDADE_FRETE, PEDIDO.TIPO_FRETE,");
    sql.Add("       PEDIDO.VALOR_FRETE, PEDIDO.COBRAR_FRETE_VENDA, PEDIDO.SEQUENCIAL_REDESPACHO,");
    sql.Add("       PEDIDO.SEQUENCIAL_LOCAL_ENTREGA, PEDIDO.SEQUENCIAL_PORTO, PEDIDO.ORDEM_CARREGAMENTO,");
    // NVL turns a null REENTREGA or FECHADO into 0. The situation CASEs test FECHADO = 0 and
    // FECHADO = 1, so they never meet a null there.
    sql.Add(
        "       NVL(PEDIDO.REENTREGA, 0) REENTREGA, PEDIDO.SITUACAO, NVL(PEDIDO.FECHADO, 0) FECHADO, PEDIDO.ORIGEM,");
    sql.Add("       PEDIDO.SITUACAO_SINTEGRA, PEDIDO.SITUACAO_SEFAZ_REMESSA, PEDIDO.PEDIDO_PLATAFORMA,");
    sql.Add("       PEDIDO.DISTRIBUICAO_REDE, PEDIDO.NUMERO_RESERVADO_NOTA, PEDIDO.SERIE_RESERVADO_NOTA,");
    sql.Add("       PEDIDO.NOTA_DEVOLUCAO, PEDIDO.OBS_CONT, PEDIDO.QUANTIDADE_PREVISTA,");
    sql.Add(
        "       PEDIDO.SEQUENCIAL_ROMANEIO, PEDIDO.SEQUENCIAL_TRANSPORTADORA, PEDIDO.SEQUENCIAL_MOTIVO_CANCELAMENTO,");
    sql.Add(
        "       PEDIDO.OBSERVACAO, PEDIDO.OBSERVACAO_NOTA, PEDIDO.VALOR, PEDIDO.DATA_APROVACAO, "
        "PEDIDO.DATA_ALTERACAO,");
    sql.Add("       PEDIDO.USUARIO_CANCELAMENTO, PEDIDO.DATA_FATURAMENTO, PEDIDO.PERCENTUAL_FATURAMENTO,");
    sql.Add("       PEDIDO.PERCENTUAL_RECEBIMENTO, PEDIDO.SEQUENCIAL_FATURA, PEDIDO.IMPRESSO, PEDIDO.HORA_CHEGADA,");
    sql.Add(
        "       PEDIDO.DATA_AGENDAMENTO, PEDIDO.USUARIO_AGENDAMENTO, PEDIDO.MOTIVO_AGENDAMENTO, PEDIDO.CODIGO_ERRO,");
    sql.Add("       PEDIDO.HORA_INICIAL, PEDIDO.HORA_FINAL, PEDIDO.REIMPRIMIR_NOTA, PEDIDO.SEQUENCIAL_PEDIDO_ORIGEM,");
    sql.Add("       PEDIDO.DATA_IMPRESSAO_NOTA, PEDIDO.MOTIVO_PENDENCIA, PEDIDO.USUARIO_APROVACAO,");
    sql.Add("       PEDIDO.SEQUENCIAL_PEDIDO_PRINCIPAL, PEDIDO.ID_MOVIMENTO_CHEQUE, PEDIDO.FORMATO_TROCA,");
    sql.Add(
        "       PEDIDO.ID_CHEQUE_TROCA, PEDIDO.DATA_VENCIMENTO, PEDIDO.ID_SAFRA_CULTURA, PEDIDO.ID_TIPO_FATURAMENTO,");
    sql.Add(
        "       PEDIDO.USUARIO_CRIACAO, PEDIDO.ID_PROPRIEDADE_RURAL, PEDIDO.QUANTIDADE_ITENS, "
        "PEDIDO.ENTREGA_IMEDIATA,");
    sql.Add("       PEDIDO.VALOR_NEGOCIADO, PEDIDO.CODIGO_EMPRESA_TRANSFERENCIA, PEDIDO.PERCENTUAL_FRETE,");
    sql.Add("       PEDIDO.MARGEM_PEDIDO, PEDIDO.USUARIO_ALTERACAO, PEDIDO.ID_CONTRATO, PEDIDO.EXPEDIDO,");
    sql.Add("       PEDIDO.BK_USUARIO_APROVACAO, PEDIDO.BK_USUARIO_CANCELAMENTO, PEDIDO.ABATIMENTO_TITULO,");
    sql.Add("       PEDIDO.DESPESA_ADICIONAL, PEDIDO.ABATIMENTO_TITULO_DEVOLUCAO, PEDIDO.NUMERO_PEDIDO_AFV,");
    sql.Add("       PEDIDO.SEQUENCIAL_ROMANEIO_ANTERIOR, PEDIDO.CAIXA_POSTAL, PEDIDO.ACEITA_PEDIDO_PARCIAL,");
    sql.Add("       PEDIDO.VALOR_SEGURO, PEDIDO.USUARIO_INCLUSAO_ROMANEIO, PEDIDO.DATA_INCLUSAO_ROMANEIO,");
    sql.Add("       PEDIDO.SEQUENCIAL_ROMANEIO_ANTECIPADO, PEDIDO.DESTACA_FRETE_SEGURO_NOTA_EXP,");
    sql.Add("       PEDIDO.SITUACAO_SEFAZ_EXPEDICAO, PEDIDO.SITUACAO_SEFAZ_FATURAMENTO, PEDIDO.CODIGO_INDICE,");
    sql.Add("       PEDIDO.CODIGO_EMPRESA_DESTINO, PEDIDO.DATA_DESTINO, PEDIDO.USUARIO_DESTINO, PEDIDO.DATA_CRIACAO,");
    // The editability rules read the re-invoicing flag.
    sql.Add("       PEDIDO.CARTAO_SITUACAO, PEDIDO.SITUACAO_PRODUCAO, PEDIDO.PEDIDO_REFATURADO,");
    // Joined display columns.
    sql.Add("       EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,");
    sql.Add("       ENT_CLIENTE.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE, CLIENTE.ID_ENTIDADE ID_ENTIDADE_CLIENTE,");
    sql.Add("       CLIENTE.CGC CGC_CLIENTE,");
    // The name function receives the header's :CODIGO_EMPRESA, and its result is cut to the first
    // 60 characters.
    sql.Add(
        "       SUBSTR(KAVRO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(PEDIDO.CODIGO_CLIENTE, :CODIGO_EMPRESA), 1, 60)"
        " NOME_CLIENTE,");
    sql.Add("       CLIENTE.NOME_FANTAZIA NOME_FANTASIA_CLIENTE, CLIENTE.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,");
    sql.Add("       CLIENTE.SEQUENCIAL_SITUACAO_CLIENTE, SITUACAO_CLIENTE.DESCRICAO DESCRICAO_SITUACAO_CLIENTE,");
    sql.Add("       CLIENTE.SEQUENCIAL_TABELA_PRECO TABELA_CLIENTE, CLIENTE.CGC_MATRIZ, CLIENTE.UF,");
    // Oracle's || treats a null part as empty, so the separators stay: a null number gives "Rua A
    // -  - Centro".
    sql.Add("       CLIENTE.ENDERECO || ' - ' || CLIENTE.NUMERO || ' - ' || CLIENTE.BAIRRO ENDERECO_CLIENTE,");
    sql.Add("       CLIENTE.CEP CLIENTE_CEP, CLIENTE.CIDADE CLIENTE_CIDADE, CLIENTE.UF CLIENTE_UF,");
    // Any value other than 'F', null included, shows 'Jurídica'.
    sql.Add("       DECODE(CLIENTE.TIPO_PESSOA, 'F', 'Física', 'Jurídica') TIPO_PESSOA,");
    // ESPCOB_CLIENTE counts the client's own charge kinds. CasosSituacaoPedido applies the
    // minimum-order test only when this count is not 1.
    sql.Add("       (SELECT COUNT(*) FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE ECC");
    sql.Add("         WHERE ECC.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE) ESPCOB_CLIENTE,");
    sql.Add("       CLIENTE_REMESSA.RAZAO_SOCIAL RAZAO_CLIENTE_REMESSA,");
    sql.Add("       ENT_REPRESENTANTE.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE,");
    sql.Add("       ENT_REPRESENTANTE.NOME RAZAO_SOCIAL_REPRESENTANTE,");
    sql.Add("       ENT_REPRESENTANTE.FANTASIA NOME_FANTASIA_REPRESENTANTE,");
    sql.Add("       ENT_REPRESENTANTE.CGC_CPF CGC_CPF_REPRESENTANTE,");
    sql.Add("       REGIAO_VENDA.NOME REGIAO_VENDA, REGIAO_VENDA.SEQUENCIAL_SETOR_VENDA,");
    sql.Add("       ESTADO.CODIGO_REGIAO_UF,");
    sql.Add("       TABELA_PRECO.NUMERO_TABELA,");
    // The index description is appended only when CODIGO_PAIS_EMPRESA is 5860. Otherwise the CASE
    // yields null, and || leaves the table's description unchanged.
    sql.Add("       TABELA_PRECO.DESCRICAO || CASE WHEN CONFIG.CODIGO_PAIS_EMPRESA = 5860");
    sql.Add("                                      THEN ' - ' || INDICE.DESCRICAO END DESCRICAO_TABELA_PRECO,");
    sql.Add("       TABELA_PRECO.TIPO_PRECO, TABELA_PRECO.TIPO_QTDE_NEGOCIADA, TABELA_PRECO.VARIACAO_UNIDADE_VENDIDA,");
    sql.Add("       TABELA_PRECO.CODIGO_INDICE CODIGO_INDICE_TABELA,");
    sql.Add("       INDICE.CIFRA,");
    sql.Add("       CONDICAO_PAGAMENTO.CODIGO_CONDICAO_PAGAMENTO,");
    sql.Add("       CONDICAO_PAGAMENTO.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,");
    sql.Add(
        "       ESPECIE_COBRANCA.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, ESPECIE_COBRANCA.TIPO TIPO_ESPECIE_COBRANCA,");
    sql.Add("       ESPECIE_COBRANCA.VALIDA_MINIMO_PARCELAS, ESPECIE_COBRANCA.VALOR_MINIMO_PARCELA,");
    sql.Add("       CATEGORIA.DESCRICAO_CATEGORIA,");
    sql.Add(
        "       CATEGORIA.SEQUENCIAL_CATEGORIA_PEDIDO || ' - ' || CATEGORIA.DESCRICAO_CATEGORIA"
        " DESCRICAO_CATEGORIA_GRID,");
    sql.Add("       CATEGORIA.TOLERANCIA, CATEGORIA.UTILIZA_COTA_ESTOQUE, CATEGORIA.BLOQUEIO_POR_LIMITE,");
    sql.Add("       CATEGORIA.NECESSITA_APROVACAO CATG_NECESSITA_APROVACAO,");
    sql.Add("       NVL(CATEGORIA.GERAR_NOTA_REMESSA, 0) GERAR_NOTA_REMESSA,");
    // The auxiliary quantity flag comes from the category only under the 'METODO_M' calculation;
    // any other setting shows 0.
    sql.Add("       CASE WHEN CONFIG.CALCULO_FATURAMENTO = 'METODO_M' THEN CATEGORIA.INFORMAR_QTDE_AUX_MOV_ESTOQUE");
    sql.Add("            ELSE 0 END INFORMAR_QTDE_AUX_MOV_ESTOQUE,");
    sql.Add("       NVL(PARAMETROS.CORTE_AUTOMATICO_PEDIDO, 0) CORTE_AUTOMATICO_PEDIDO,");
    sql.Add("       PARAMETROS.BLOQUEIA_FORMA_EXPEDICAO, PARAMETROS.MODELO_IMPRESSAO_PEDIDO,");
    // ROM_EXPEDIDO is the loading list's flag and is null when the order is on no list. The grid
    // disables loading when it is non-zero.
    sql.Add("       ROMANEIO.NUMERO_LACRE, ROMANEIO.EXPEDIDO ROM_EXPEDIDO,");
    sql.Add("       SECAO_COMERCIAL.DESCRICAO DESCRICAO_SECAO_COMERCIAL, PORTO.DESCRICAO DESCRICAO_PORTO,");
    sql.Add("       NOTA_DEVOLUCAO.NOTA_ENTRADA NRO_NOTA_DEV,");
    sql.Add("       'Nota: ' || NOTA_DEVOLUCAO.NOTA_ENTRADA || ' Série: ' || NOTA_DEVOLUCAO.SERIE DESC_ENTRADA_DEV,");
    sql.Add("       NOTA_SAIDA.NOTA_SAIDA NR_NF, NOTA_SAIDA.ESPECIE, NOTA_SAIDA.SERIE,");
    // When there is no invoice, the category's model stands in for the invoice's model.
    sql.Add("       NVL(NOTA_SAIDA.CODIGO_MODELO_DOCUMENTO, CATEGORIA.MODELO_NF) MODELO_NF,");
    SituacaoNotaSaida(sql);
    sql.Add("       FUNCIONARIO.PERMITE_LIBERAR_PRECO_VENDA,");
    sql.Add("       TO_CHAR(NVL(PEDIDO.DATA_CRIACAO, PEDIDO.DATA_EMISSAO), 'DD/MM/YYYY HH24:mi:ss') CRIACAO,");
    // Each null discount counts as 0, so 5, null, 2 and null total 7.
    sql.Add("       NVL(PEDIDO.DESCONTO_PROMOCIONAL, 0) + NVL(PEDIDO.DESCONTO_CONCEDIDO, 0) +");
    sql.Add("       NVL(PEDIDO.DESCONTO_DUPLICATA, 0) + NVL(PEDIDO.DESCONTO_ESPECIAL, 0) TOTAL_DESCONTOS,");
    // Aggregates of the order's items.
    sql.Add(
        "       NVL((SELECT SUM(kavro_ven.pkg_item_pedido.calcular_valor_total(IT.EXPEDIDO, IT.TIPO_UNIDADE_MEDIDA,");
    // VALOR_TOTAL sums each item's value from the package function, priced with the table's index.
    // NVL gives 0 instead of null for an order without items.
    sql.Add("                         IT.QUANTIDADE_PESO, IT.VALOR_UNITARIO, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE,");
    sql.Add("                         IT.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA,");
    sql.Add("                         PR.PESO_LIQUIDO, CONFIG.CODIGO_PAIS_EMPRESA, TABELA_PRECO.CODIGO_INDICE,");
    sql.Add("                         CONFIG.MOEDA_ESTRANGEIRA1, 2))");
    sql.Add("              FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("              JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add("             WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO), 0) VALOR_TOTAL,");
    // PESO has no NVL, so an order without items gets null, which the outer SUM(PESO) OVER ()
    // skips. A shipped item with a positive weighed weight counts that weight. A unit item counts
    // its quantity times its average stock weight, or its net weight when there is no average: 10
    // units with a net weight of 2.5 count 25. Any other item counts its quantity as is.
    sql.Add("       (SELECT SUM(CASE WHEN IT.EXPEDIDO = 1 AND IT.QUANTIDADE_PESO > 0 THEN IT.QUANTIDADE_PESO");
    sql.Add("                        WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'");
    sql.Add("                        THEN IT.QUANTIDADE * NVL(IT.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))");
    sql.Add("                        ELSE IT.QUANTIDADE END)");
    sql.Add("          FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("          JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add("         WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) PESO,");
    // A weight item's divisor of 0 falls back to the net weight and then to 1, never to 0.
    sql.Add("       NVL(PEDIDO.QUANTIDADE_PREVISTA, 0) -");
    sql.Add("       NVL((SELECT SUM(KAVRO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(PEDIDO.SEQUENCIAL_TABELA_PRECO,");
    sql.Add("                         IT.SEQUENCIAL_PRODUTO,");
    // A shipped item counts its shipped quantity, or its ordered quantity when the shipped one is
    // 0 or null. A unit item counts its quantity. A weight item divides its quantity into units:
    // 50 with an average weight of 0 and a net weight of 2 gives 25.
    sql.Add("                         CASE WHEN IT.EXPEDIDO = 1");
    sql.Add("                              THEN CASE WHEN NVL(IT.QUANTIDADE_EXPEDIDO, 0) = 0 THEN IT.QUANTIDADE");
    sql.Add("                                        ELSE IT.QUANTIDADE_EXPEDIDO END");
    sql.Add("                              WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(IT.QUANTIDADE, 0)");
    sql.Add("                              ELSE IT.QUANTIDADE /");
    sql.Add("                                   CASE WHEN NVL(IT.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0)) = 0");
    sql.Add("                                        THEN NVL(NULLIF(PR.PESO_LIQUIDO, 0), 1)");
    sql.Add("                                        ELSE NVL(IT.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0)) END");
    sql.Add("                         END))");
    sql.Add("              FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("              JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add("             WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO), 0) RESTANTE_MIX_PRODUTO,");
    // With no row for the agent and charge kind, the minimum is 0, so every order meets it. The
    // subquery must find at most one row, or Oracle raises an error for the whole list.
    sql.Add("       NVL((SELECT ECR.PEDIDO_MINIMO FROM KAVRO_FIN.ESPECIE_COBRANCA_REPRES ECR");
    sql.Add("             WHERE ECR.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE");
    sql.Add("               AND ECR.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,");
    sql.Add("       (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("         WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) QUANTIA_ITENS,");
    // A COUNT_EXPEDIDO equal to QUANTIA_ITENS makes an approved order 'Expedido'.
    sql.Add("       (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("         WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO AND IT.EXPEDIDO = 1) COUNT_EXPEDIDO,");
    sql.Add("       NVL((SELECT SUM(IT.QUANTIDADE_PESO) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("             WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_PESO,");
    sql.Add("       NVL((SELECT SUM(IT.QUANTIDADE_EXPEDIDO) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("             WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_EXPEDIDO,");
    sql.Add("       (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    // Despite its name, this column is a count of items whose mode is 'B', not a mode.
    sql.Add(
        "         WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO AND IT.MODO_EMBARQUE = 'B') MODO_EMBARQUE,");
    // Every invoice is counted, cancelled ones too, so an order whose invoices were all cancelled
    // still reads 'FATURADO' in CONDICAO_PEDIDO.
    sql.Add("       (SELECT COUNT(*) FROM KAVRO_MAT.NOTA_SAIDA NS");
    sql.Add("         WHERE NS.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) NOTA_SAIDA,");
    // Yields 1 only for a platform order with at least one distribution item; a platform order
    // with none gives 0.
    sql.Add(
        "       CASE WHEN PEDIDO.PEDIDO_PLATAFORMA = 1 AND EXISTS (SELECT 1 FROM KAVRO_VEN.ITEM_DISTRIBUICAO_PEDIDO "
        "IDP");
    sql.Add(
        "                  WHERE IDP.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) THEN 1 ELSE 0 END "
        "V_PEDIDO_PLATAFORMA,");
    // PEDIDO_MIX is 0 when the variation is 0, or when it is 1 with a type other than 'P'. It is 1
    // for type 'P' with variation 1. In any other case, such as variation 2 or null, it is null,
    // and a null keeps the order from being 'Pendente'.
    sql.Add("       CASE WHEN (TABELA_PRECO.TIPO_QTDE_NEGOCIADA <> 'P' AND TABELA_PRECO.VARIACAO_UNIDADE_VENDIDA = 1)");
    sql.Add("              OR TABELA_PRECO.VARIACAO_UNIDADE_VENDIDA = 0 THEN 0");
    sql.Add(
        "            WHEN TABELA_PRECO.TIPO_QTDE_NEGOCIADA = 'P' AND TABELA_PRECO.VARIACAO_UNIDADE_VENDIDA = 1 THEN 1");
    sql.Add("       END PEDIDO_MIX,");
    // The release count is computed only when the parameter is 1 and the user may release prices.
    // In the team branch, a user without a FUNCIONARIO row has a null flag, so the test is unknown
    // and the count is 0.
    sql.Add("       CASE WHEN :SOMENTE_AGUARDANDO_LIBERACAO = 1 AND FUNCIONARIO.PERMITE_LIBERAR_PRECO_VENDA <> 0");
    sql.Add("            THEN KAVRO_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO(PEDIDO.SEQUENCIAL_PEDIDO,");
    sql.Add("                   PEDIDO.SEQUENCIAL_TABELA_PRECO, PEDIDO.CODIGO_EMPRESA, PEDIDO.CODIGO_CLIENTE,");
    sql.Add(
        "                   PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO, PEDIDO.DATA_EMISSAO, "
        "PEDIDO.SEQUENCIAL_REGIAO_VENDA,");
    sql.Add("                   PEDIDO.CODIGO_REPRESENTANTE, PEDIDO.ID_ESPECIE_COBRANCA, PEDIDO.ID_SECAO_COMERCIAL,");
    sql.Add("                   PEDIDO.QUANTIDADE_PREVISTA)");
    sql.Add("            ELSE 0 END QTDE_AGUARDANDO_LIBERACAO,");
}

// Adds the FROM clause. The inner joins drop any order that lacks its agent, client, price table,
// payment condition, category, charge kind, sales region or company; the other joins are left
// joins. The employee join comes last and is supplied whole by the caller, so each branch chooses
// an inner or a left join.
void JuncoesPedido(TStringList& sql, const char* juncaoFuncionario)
{
    sql.Add("  FROM KAVRO_VEN.PEDIDO PEDIDO");
    sql.Add("  JOIN KAVRO_FIN.REPRESENTANTE REPRESENTANTE");
    sql.Add("    ON REPRESENTANTE.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE");
    sql.Add("  JOIN KAVRO_VEN.ENTIDADE ENT_REPRESENTANTE ON ENT_REPRESENTANTE.ID_ENTIDADE = REPRESENTANTE.ID_ENTIDADE");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE");
    sql.Add("  JOIN KAVRO_VEN.ENTIDADE ENT_CLIENTE ON ENT_CLIENTE.ID_ENTIDADE = CLIENTE.ID_ENTIDADE");
    sql.Add("  LEFT JOIN KAVRO_FIN.SITUACAO_CLIENTE SITUACAO_CLIENTE");
    sql.Add("    ON SITUACAO_CLIENTE.SEQUENCIAL_SITUACAO_CLIENTE = CLIENTE.SEQUENCIAL_SITUACAO_CLIENTE");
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
    sql.Add("  LEFT JOIN KAVRO_FIN.SETOR_VENDA SETOR_VENDA");
    sql.Add("    ON SETOR_VENDA.SEQUENCIAL_SETOR_VENDA = REGIAO_VENDA.SEQUENCIAL_SETOR_VENDA");
    sql.Add("  JOIN KAVRO_FIS.EMPRESA EMPRESA ON EMPRESA.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA");
    sql.Add("  LEFT JOIN KAVRO_VEN.PARAMETROS PARAMETROS ON PARAMETROS.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA");
    // Every order row is repeated once per row of CONFIG_KAVRO, so the list depends on that table
    // holding a single row.
    sql.Add("  CROSS JOIN KAVRO.CONFIG_KAVRO CONFIG");
    // The invoice join names PEDIDO inside its subquery, so it must come after the FROM that
    // introduces PEDIDO.
    JuncaoNotaSaida(sql);
    sql.Add("  LEFT JOIN KAVRO_VEN.ROMANEIO ROMANEIO ON ROMANEIO.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO");
    sql.Add("  LEFT JOIN KAVRO_VEN.SECAO_COMERCIAL SECAO_COMERCIAL");
    sql.Add("    ON SECAO_COMERCIAL.ID_SECAO_COMERCIAL = PEDIDO.ID_SECAO_COMERCIAL");
    sql.Add("  LEFT JOIN KAVRO_VEN.PORTO PORTO ON PORTO.SEQUENCIAL_PORTO = PEDIDO.SEQUENCIAL_PORTO");
    sql.Add("  LEFT JOIN KAVRO_FIN.CLIENTE CLIENTE_REMESSA");
    sql.Add("    ON CLIENTE_REMESSA.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE_REMESSA");
    sql.Add("  LEFT JOIN KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO BOLETIM");
    sql.Add("    ON BOLETIM.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO");
    sql.Add("  LEFT JOIN KAVRO_MAT.NOTA_ENTRADA NOTA_DEVOLUCAO");
    sql.Add("    ON NOTA_DEVOLUCAO.SEQUENCIAL_NOTA_ENTRADA = PEDIDO.NOTA_DEVOLUCAO");
    // The state is matched by the client's UF and is null when no state matches.
    sql.Add("  LEFT JOIN KAVRO_MAT.ESTADO ESTADO ON ESTADO.UF = CLIENTE.UF");
    sql.Add(juncaoFuncionario);
}

void CondicoesPedido(TStringList& sql)
{
    // Keys of 0 or below are left out. :CONSULTA = 1 also lists orders that have containers; any
    // other value hides every such order.
    sql.Add(" WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0");
    sql.Add("   AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    sql.Add("   AND (:CONSULTA = 1 OR NOT EXISTS (SELECT 1 FROM KAVRO_VEN.CONTAINER CONTAINER");
    sql.Add("                                     WHERE CONTAINER.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO))");
}

void MarcasPedido(TStringList& sql)
{
    // Each branch carries its own copy of the three markers, so a date, order or loading filter
    // must be placed in both branches to narrow the whole list.
    sql.Add("/*FILTRO_DATA*/");
    sql.Add("/*FILTRO_PEDIDO*/");
    sql.Add("/*FILTRO_ROMANEIO*/");
}

// The 42 columns the insert and the modify share, each as the insert writes it; the modify has
// three rules of its own (MERCADO, PEDIDO_PLATAFORMA and VALOR_FRETE).
struct ColunaComum {
    // The column, and the bound parameter of the same name.
    const char* nome;
    // The insert's value expression, or nullptr to bind :nome as is; alteracao works the same way
    // for the modify.
    const char* insercao;
    const char* alteracao;
};

// Insert columns and values are both generated from this array in its order, so each value lands
// in its own column. Compare the rules: a null freight is stored as 0 by the insert but kept null
// by the modify. MERCADO is bound as is on insert, but becomes 'I' when null on modify.
const ColunaComum kColunasComuns[] = {
    {"DATA_EMISSAO", nullptr, nullptr},
    {"SEQUENCIAL_CATEGORIA_PEDIDO", nullptr, nullptr},
    {"CODIGO_CLIENTE", nullptr, nullptr},
    {"SEQUENCIAL_TABELA_PRECO", nullptr, nullptr},
    {"SEQUENCIAL_CONDICAO_PAGAMENTO", nullptr, nullptr},
    {"CODIGO_REPRESENTANTE", nullptr, nullptr},
    {"DATA_CHEGADA", nullptr, nullptr},
    {"DESCONTO_PROMOCIONAL", "NVL(:DESCONTO_PROMOCIONAL, 0)", "NVL(:DESCONTO_PROMOCIONAL, 0)"},
    {"DESCONTO_CONCEDIDO", "NVL(:DESCONTO_CONCEDIDO, 0)", "NVL(:DESCONTO_CONCEDIDO, 0)"},
    {"DESCONTO_DUPLICATA", "NVL(:DESCONTO_DUPLICATA, 0)", "NVL(:DESCONTO_DUPLICATA, 0)"},
    {"DESCONTO_ESPECIAL", "NVL(:DESCONTO_ESPECIAL, 0)", "NVL(:DESCONTO_ESPECIAL, 0)"},
    {"PEDIDO_CLIENTE", "NVL(:PEDIDO_CLIENTE, 'S/N')", "NVL(:PEDIDO_CLIENTE, 'S/N')"},
    {"USUARIO_DIGITACAO", nullptr, nullptr},
    {"FORMA_PEDIDO", nullptr, nullptr},
    {"ID_ESPECIE_COBRANCA", nullptr, nullptr},
    {"MERCADO", nullptr, "NVL(:MERCADO, 'I')"},
    {"ORDEM_CARREGAMENTO", nullptr, nullptr},
    {"SEQUENCIAL_REGIAO_VENDA", nullptr, nullptr},
    {"DATA_CANCELAMENTO", nullptr, nullptr},
    {"DATA_ENTREGA", nullptr, nullptr},
    {"TIPO_FRETE", nullptr, nullptr},
    {"SEQUENCIAL_LOCAL_ENTREGA", nullptr, nullptr},
    {"ID_SECAO_COMERCIAL", nullptr, nullptr},
    {"PEDIDO_PLATAFORMA", nullptr, "NVL(:PEDIDO_PLATAFORMA, 0)"},
    {"ID_EQUIPE_VENDA", nullptr, nullptr},
    {"VALOR_FRETE", "NVL(:VALOR_FRETE, 0)", ":VALOR_FRETE"},
    {"SITUACAO_SINTEGRA", nullptr, nullptr},
    {"SEQUENCIAL_PORTO", nullptr, nullptr},
    {"CODIGO_CLIENTE_REMESSA", nullptr, nullptr},
    {"CONDICAO_DESCONTO_VALOR", nullptr, nullptr},
    {"CONDICAO_DESCONTO_ACRESCER", nullptr, nullptr},
    {"DATA_EMBARQUE", nullptr, nullptr},
    {"NUMERO_RESERVADO_NOTA", nullptr, nullptr},
    {"NOTA_DEVOLUCAO", nullptr, nullptr},
    {"OBS_CONT", nullptr, nullptr},
    {"SERIE_RESERVADO_NOTA", nullptr, nullptr},
    {"QUANTIDADE_PREVISTA", nullptr, nullptr},
    {"DISTRIBUICAO_REDE", nullptr, nullptr},
    {"CODIGO_MODALIDADE_FRETE", nullptr, nullptr},
    {"COBRAR_FRETE_VENDA", nullptr, nullptr},
    {"REENTREGA", "NVL(:REENTREGA, 0)", "NVL(:REENTREGA, 0)"},
    {"SITUACAO_SEFAZ_REMESSA", nullptr, nullptr},
};

// With no rule the parameter is bound: ("DATA_ENTREGA", nullptr) gives ":DATA_ENTREGA". A rule is
// used exactly as written: ("REENTREGA", "NVL(:REENTREGA, 0)") gives that text.
std::string Valor(const char* nome, const char* regra)
{
    return std::string(regra != nullptr ? "" : ":") + (regra != nullptr ? regra : nome);
}

// The seven observation columns that SqlObservacoes selects, in the order its modify writes them.
const char* const kObservacoes[] = {
    "OBSERVACAO",       "OBSERVACAO_NOTA",   "OBSERVACAO_CORPO_NOTA",  "OBSERVACAO_CERTIFICADO",
    "OBSERVACAO_FRETE", "OBSERVACAO_PEDIDO", "OBSERVACAO_NOTA_REMESSA"};

}  // namespace

// The situations after "Pendente" that the list and its printed listing name alike.
void CasosSituacaoPedido(TStringList& sql)
{
    // Appends the WHEN branches that follow 'Pendente'; the caller opens and closes the CASE. The
    // first true branch wins. An approved order with no items is 'Incompleto', because
    // QUANTIA_ITENS = 0 is tested before 'Expedido'. One with all 3 of its items shipped is
    // 'Expedido' before it can be 'Em Expedição'. An 'E' order that is complete yet not
    // 'Pendente', such as one with a null PEDIDO_MIX, meets no branch and gets a null situation.
    sql.Add("            WHEN LISTA.SITUACAO NOT IN ('C', 'F', 'R')");
    sql.Add("             AND (LISTA.FECHADO = 0 OR LISTA.QUANTIA_ITENS = 0");
    // The minimum counts only when ESPCOB_CLIENTE is not 1 and automatic cutting is off. An order
    // worth 80 against a minimum of 100 is incomplete unless one of those two holds.
    sql.Add("                  OR (LISTA.ESPCOB_CLIENTE <> 1 AND LISTA.VALOR_TOTAL < LISTA.PEDIDO_MINIMO");
    sql.Add("                      AND LISTA.CORTE_AUTOMATICO_PEDIDO = 0)");
    sql.Add("                  OR LISTA.SITUACAO_SINTEGRA = 'N')");
    sql.Add("            THEN 'Incompleto'");
    sql.Add("            WHEN LISTA.SITUACAO = 'A' AND LISTA.QUANTIA_ITENS = LISTA.COUNT_EXPEDIDO THEN 'Expedido'");
    // Any shipped quantity or weighed weight on an approved order that is not fully shipped makes
    // it 'Em Expedição'.
    sql.Add("            WHEN LISTA.SITUACAO = 'A' AND (LISTA.QUANTIDADE_EXPEDIDO <> 0 OR LISTA.QUANTIDADE_PESO <> 0)");
    sql.Add("            THEN 'Em Expedição'");
    sql.Add("            WHEN LISTA.SITUACAO = 'A' THEN 'Aprovado'");
    sql.Add("            WHEN LISTA.SITUACAO = 'C' THEN 'Cancelado'");
    sql.Add("            WHEN LISTA.SITUACAO = 'F' THEN 'Faturado'");
    sql.Add("            WHEN LISTA.SITUACAO = 'R' THEN 'Reprovado'");
}

// An order whose invoices were all cancelled shows its latest, as cancelled: its condition says
// "FATURADO" and its invoice columns say which one and why it is no longer there.
void JuncaoNotaSaida(TStringList& sql)
{
    // Picks the highest non-cancelled invoice of the order or, when every invoice is cancelled,
    // the highest of all. Examples: invoices 40 active and 41 cancelled give 40; 40 and 41 both
    // cancelled give 41; no invoice gives no row.
    sql.Add("  LEFT JOIN KAVRO_MAT.NOTA_SAIDA NOTA_SAIDA");
    sql.Add("    ON NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA =");
    sql.Add("       (SELECT NVL(MAX(CASE WHEN NVL(NS.SITUACAO, ' ') <> 'C' THEN NS.SEQUENCIAL_NOTA_SAIDA END),");
    sql.Add("                   MAX(NS.SEQUENCIAL_NOTA_SAIDA))");
    sql.Add("          FROM KAVRO_MAT.NOTA_SAIDA NS");
    sql.Add("         WHERE NS.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO)");
}

void SituacaoNotaSaida(TStringList& sql)
{
    // A cancelled invoice shows 'Cancelada'. Otherwise the highest electronic note situation is
    // decoded, with any unknown code reading 'Divergente'. HAVING COUNT(*) > 0 makes the subquery
    // return no row when there is no note, so SITUACAO_NF is null rather than 'Divergente'.
    sql.Add("       CASE WHEN NOTA_SAIDA.SITUACAO = 'C' THEN 'Cancelada'");
    sql.Add("            ELSE (SELECT DECODE(MAX(NF.SITUACAO), 'G', 'Gerada', 'I', 'Autorizada', 'C', 'Cancelada',");
    sql.Add("                                'R', 'Denegada', 'Divergente')");
    sql.Add("                    FROM KAVRO_NFE.NOTA_FISCAL NF");
    sql.Add("                   WHERE NF.SEQUENCIAL_NOTA = NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA");
    sql.Add("                  HAVING COUNT(*) > 0) END SITUACAO_NF,");
}

// Builds three nested levels: LISTA is the union of team-less and team orders; SITUACOES adds the
// derived texts; the outer select adds the window totals and the filters. The totals sit in the
// same block as the outer WHERE, so they count only the rows left after the filters.
void SqlPedidos(TStringList& sql)
{
    sql.Add("SELECT * FROM (");
    // Every row starts unmarked. QTD_PEDIDOS is 1 per row, so a grid sum of it counts orders.
    sql.Add("SELECT 0 SELECIONA, SUM(VALOR_TOTAL) OVER () VALOR_TOTAL_GERAL, SUM(PESO) OVER () TOTAL_PESO,");
    sql.Add("       COUNT(*) OVER () TOTAL_PEDIDO, 1 QTD_PEDIDOS, VALOR_TOTAL VALOR_TOTAL_GRID,");
    // Cast so that the echoes keep their types when a parameter is unbound.
    sql.Add("       CAST(:DATA AS DATE) DATA, CAST(:DATA_FINAL AS DATE) DATA_FINAL,");
    sql.Add("       CAST(:REGIAO_VENDA AS NUMBER) RE, CAST(:CODIGO_EQUIPE_VENDA AS NUMBER) EV,");
    sql.Add("       SITUACOES.*");
    sql.Add("  FROM (");
    sql.Add("SELECT LISTA.*,");
    // 'Pendente' requires a closed 'E' order with items, a PEDIDO_MIX of 0 or 1, and a value at or
    // above the minimum unless automatic cutting is on. Example: a value of 150 against a minimum
    // of 200 is pending only with CORTE_AUTOMATICO_PEDIDO 1.
    sql.Add("       CASE WHEN LISTA.FECHADO = 1 AND LISTA.SITUACAO = 'E' AND LISTA.QUANTIA_ITENS > 0");
    sql.Add("             AND (LISTA.PEDIDO_MIX = 0 OR (LISTA.PEDIDO_MIX = 1 AND LISTA.FECHADO = 1))");
    sql.Add("             AND (LISTA.VALOR_TOTAL >= LISTA.PEDIDO_MINIMO OR LISTA.CORTE_AUTOMATICO_PEDIDO = 1)");
    sql.Add("            THEN 'Pendente'");
    CasosSituacaoPedido(sql);
    sql.Add("       END SITUACAO_PED,");
    // Tested in order. Cancelled comes first. Then any invoice makes the order 'FATURADO', as does
    // a platform order with distribution items or an invoiced order with a special discount of
    // 100. Without a loading list the order is 'ABERTO', and otherwise 'EXPEDIDO'.
    sql.Add("       CASE WHEN LISTA.SITUACAO = 'C' THEN 'CANCELADO'");
    sql.Add("            WHEN LISTA.NOTA_SAIDA > 0 OR LISTA.V_PEDIDO_PLATAFORMA = 1");
    sql.Add("              OR (LISTA.DESCONTO_ESPECIAL = 100 AND LISTA.SITUACAO = 'F') THEN 'FATURADO'");
    sql.Add("            WHEN LISTA.SEQUENCIAL_ROMANEIO IS NULL THEN 'ABERTO'");
    sql.Add("            ELSE 'EXPEDIDO' END CONDICAO_PEDIDO,");
    // 'CA' for cancelled, 'C' for an order with items at or above its minimum, and 'E' otherwise,
    // which includes every order without items.
    sql.Add("       CASE WHEN LISTA.SITUACAO = 'C' THEN 'CA'");
    sql.Add("            WHEN LISTA.QUANTIA_ITENS > 0 AND LISTA.VALOR_TOTAL >= LISTA.PEDIDO_MINIMO THEN 'C'");
    sql.Add("            ELSE 'E' END SITUACAO_PEDIDO,");
    sql.Add("       DECODE(LISTA.SITUACAO_SINTEGRA, 'N', 'Não foi possível consultar...', 'H', 'HABILITADO',");
    sql.Add(
        "              'B', 'NÃO HABILITADO - VENDA BLOQUEADA!', 'F', 'HABILITADO PELO USUÁRIO')"
        " DESCRICAO_SITUACAO_SINTEGRA,");
    sql.Add("       DECODE(LISTA.SITUACAO_SEFAZ_REMESSA, 'N', 'Não foi possível consultar...', 'H', 'HABILITADO',");
    sql.Add(
        "              'B', 'NÃO HABILITADO - VENDA BLOQUEADA!', 'F', 'HABILITADO PELO USUÁRIO')"
        " DESCR_SITUACAO_SEFAZ_REMESSA,");
    sql.Add("       CASE WHEN NVL(LISTA.VALIDA_MINIMO_PARCELAS, 0) = 1");
    // With ',' as the decimal mark and '.' as the group mark, 1234.5 prints as "1.234,50". TRIM
    // drops the space that TO_CHAR keeps for the sign.
    sql.Add("            THEN TRIM(TO_CHAR(LISTA.VALOR_MINIMO_PARCELA, '999G999G990D00',");
    sql.Add("                              'NLS_NUMERIC_CHARACTERS = '',.'''))");
    sql.Add("            ELSE 'Não há' END DESCR_VALOR_MIN_PARCELA,");
    // A null or any other code reads 'Estoque'.
    sql.Add("       DECODE(LISTA.SITUACAO_PRODUCAO, 'PL', 'Planejamento', 'PR', 'Produzindo', 'FI', 'Finalizado',");
    sql.Add("              'Estoque') DESCRICAO_SITUACAO_PRODUCAO,");
    // There is no default here, so an unknown or null code gives null.
    sql.Add("       DECODE(LISTA.CARTAO_SITUACAO, 'P', 'Aguardando Aprovação Financeira', 'A', 'Financeiro Aprovado',");
    sql.Add("              'R', 'Financeiro Reprovado', 'C', 'Aprovação Cancelado') DESCRICAO_CARTAO_SITUACAO,");
    sql.Add(
        "       TO_CHAR(NVL(LISTA.DATA_CRIACAO, LISTA.DATA_EMISSAO), 'DD/MM/YYYY HH24:mi:ss') DATA_CRIACAO_TRATADA");
    sql.Add("  FROM (");
    // Orders without a sales team: by the user's regions, or only the user's own.
    ColunasPedido(sql);
    // Typed nulls give this branch the same column types as the team branch's last two columns,
    // which the union requires.
    sql.Add(
        "       CAST(NULL AS VARCHAR2(10)) CODIGO_EQUIPE_VENDA, CAST(NULL AS VARCHAR2(100)) DESCRICAO_EQUIPE_VENDA");
    // This is an inner join, so a user with no FUNCIONARIO row sees no team-less orders. The team
    // branch uses a left join and still lists that user's team orders.
    JuncoesPedido(sql, "  JOIN KAVRO_RH.FUNCIONARIO FUNCIONARIO ON FUNCIONARIO.USERNAME = USER");
    CondicoesPedido(sql);
    sql.Add("   AND PEDIDO.ID_EQUIPE_VENDA IS NULL");
    // A null VISUALIZAR_PEDIDOS equals neither 1 nor 0, so such a user sees no team-less orders.
    sql.Add("   AND (FUNCIONARIO.VISUALIZAR_PEDIDOS = 1");
    sql.Add("        OR (FUNCIONARIO.VISUALIZAR_PEDIDOS = 0");
    sql.Add("            AND PEDIDO.SEQUENCIAL_REGIAO_VENDA IN (SELECT REGIAO_USUARIO.SEQUENCIAL_REGIAO_VENDA");
    sql.Add("                                                     FROM KAVRO_FIN.REGIAO_USUARIO REGIAO_USUARIO");
    sql.Add("                                                    WHERE REGIAO_USUARIO.USUARIO = USER)))");
    // A null VISUALIZA_PEDIDOS_USUARIO counts as unrestricted. A value of 1 limits the user to
    // orders they typed or whose agent is their own entity.
    sql.Add("   AND (NVL(FUNCIONARIO.VISUALIZA_PEDIDOS_USUARIO, 0) <> 1 OR PEDIDO.USUARIO_DIGITACAO = USER");
    sql.Add("        OR REPRESENTANTE.ID_ENTIDADE = FUNCIONARIO.ID_ENTIDADE)");
    MarcasPedido(sql);
    // The branches never share an order: the first takes only a null ID_EQUIPE_VENDA, and the
    // second joins on it.
    sql.Add(" UNION ALL");
    // Orders of a sales team the user belongs to: all of them, or only the user's own.
    ColunasPedido(sql);
    sql.Add("       EQUIPE_VENDA.CODIGO_EQUIPE_VENDA, EQUIPE_VENDA.DESCRICAO DESCRICAO_EQUIPE_VENDA");
    JuncoesPedido(sql, "  LEFT JOIN KAVRO_RH.FUNCIONARIO FUNCIONARIO ON FUNCIONARIO.USERNAME = USER");
    sql.Add("  JOIN KAVRO_VEN.EQUIPE_VENDA EQUIPE_VENDA ON EQUIPE_VENDA.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA");
    sql.Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EQUIPE_VENDA_USUARIO");
    sql.Add("    ON EQUIPE_VENDA_USUARIO.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA");
    // The join on EQUIPE_VENDA_USUARIO keeps only the teams the session user belongs to.
    sql.Add("   AND EQUIPE_VENDA_USUARIO.USERNAME = USER");
    CondicoesPedido(sql);
    // A value of 1 shows the whole team's orders; otherwise the user sees only the orders they
    // typed.
    sql.Add("   AND (EQUIPE_VENDA_USUARIO.VISUALIZA_PEDIDO_EQUIPE = 1 OR PEDIDO.USUARIO_DIGITACAO = USER)");
    MarcasPedido(sql);
    sql.Add(" ORDER BY NUMERO_PEDIDO DESC");
    sql.Add("       ) LISTA");
    sql.Add("       ) SITUACOES");
    // A value of 0 lists everything; 1 keeps only orders with at least one item waiting for a
    // price release.
    sql.Add(" WHERE (:SOMENTE_AGUARDANDO_LIBERACAO = 0");
    sql.Add("        OR (:SOMENTE_AGUARDANDO_LIBERACAO = 1 AND SITUACOES.QTDE_AGUARDANDO_LIBERACAO > 0))");
    // These markers follow the outer WHERE, so each filter placed there must start with AND. It
    // may name SITUACOES columns such as SITUACAO_PED.
    sql.Add("/*FILTRO*/");
    sql.Add("/*FILTRO_SITUACAO*/");
    sql.Add("/*FILTRO_PRODUCAO_ENCOMENDA*/");
    // This outer ORDER BY is the one that orders the list; the inner one, inside a wrapped query,
    // does not fix the final order.
    sql.Add(" ORDER BY NUMERO_PEDIDO DESC");
    sql.Add(")");
}

void SqlAtualizacao(TUpdateSQL& upd)
{
    // The insert writes 6 fixed columns and the 42 shared ones, 48 in all, followed by 48 values
    // in the same order.
    TStringList& ins = upd.InsertSQL();
    ins.Add("INSERT " + std::string(kTag) + " INTO KAVRO_VEN.PEDIDO");
    // Number, company, situation, origin and closed flag are written only on insert; the modify
    // never changes them or the key.
    ins.Add("  (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, ORIGEM, FECHADO,");
    const size_t n = std::size(kColunasComuns);
    for (size_t i = 0; i < n; ++i) {
        // The last column closes the list with ")" in place of the comma.
        ins.Add(std::string("   ") + kColunasComuns[i].nome + (i + 1 < n ? "," : ")"));
    }
    ins.Add("VALUES");
    ins.Add("  (:SEQUENCIAL_PEDIDO, :NUMERO_PEDIDO, :CODIGO_EMPRESA, :SITUACAO, :ORIGEM, :FECHADO,");
    for (size_t i = 0; i < n; ++i) {
        ins.Add("   " + Valor(kColunasComuns[i].nome, kColunasComuns[i].insercao) + (i + 1 < n ? "," : ")"));
    }

    TStringList& mod = upd.ModifySQL();
    mod.Add("UPDATE " + std::string(kTag) + " KAVRO_VEN.PEDIDO SET");
    // Commission, quota, redispatch, billing preference and both operation natures are written
    // only by the modify. A null commission is turned into 0.
    mod.Add("   COMISSAO = NVL(:COMISSAO, 0),");
    mod.Add("   SEQUENCIAL_COTA = :SEQUENCIAL_COTA,");
    mod.Add("   SEQUENCIAL_REDESPACHO = :SEQUENCIAL_REDESPACHO,");
    mod.Add("   PREFERENCIA_FATURAMENTO = :PREFERENCIA_FATURAMENTO,");
    mod.Add("   CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO,");
    mod.Add("   CODIGO_NATUREZA_REMESSA = :CODIGO_NATUREZA_REMESSA,");
    // No comma follows the last assignment, because the WHERE comes next.
    for (size_t i = 0; i < n; ++i) {
        mod.Add(std::string("   ") + kColunasComuns[i].nome + " = " +
                Valor(kColunasComuns[i].nome, kColunasComuns[i].alteracao) + (i + 1 < n ? "," : ""));
    }
    // :OLD_SEQUENCIAL_PEDIDO is the key as it was read, so the row is found even if the edit
    // changed the key's field.
    mod.Add(" WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");

    // Deletes only the header row.
    upd.DeleteSQL().Add("DELETE " + std::string(kTag) + " FROM KAVRO_VEN.PEDIDO");
    upd.DeleteSQL().Add(" WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
}

// NOT EXISTS keeps the two branches apart, so exactly one row comes back for any key. The blanks
// are single spaces, not nulls. The modify rewrites all seven observations at once.
void SqlObservacoes(TQuery& q, TUpdateSQL& upd)
{
    TStringList& sql = q.SQL();
    sql.Add("SELECT " + std::string(kTag) + " OBSERVACAO, OBSERVACAO_NOTA, OBSERVACAO_CORPO_NOTA,");
    sql.Add("       OBSERVACAO_CERTIFICADO, OBSERVACAO_FRETE, OBSERVACAO_PEDIDO, OBSERVACAO_NOTA_REMESSA,");
    sql.Add("       SEQUENCIAL_PEDIDO");
    sql.Add("  FROM KAVRO_VEN.PEDIDO");
    sql.Add(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    sql.Add(" UNION ALL");
    // An order not stored yet gets one row of blanks to edit.
    sql.Add("SELECT ' ', ' ', ' ', ' ', ' ', ' ', ' ', :SEQUENCIAL_PEDIDO");
    sql.Add("  FROM DUAL");
    sql.Add(" WHERE NOT EXISTS (SELECT 1 FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)");
    TStringList& mod = upd.ModifySQL();
    mod.Add("UPDATE " + std::string(kTag) + " KAVRO_VEN.PEDIDO SET");
    const size_t n = std::size(kObservacoes);
    for (size_t i = 0; i < n; ++i) {
        mod.Add(std::string("   ") + kObservacoes[i] + " = :" + kObservacoes[i] + (i + 1 < n ? "," : ""));
    }
    mod.Add(" WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
}

// Lists only the companies in kavro.empresas_permitidas that also have sales parameters;
// production flags missing from PCP read 0. TO_CHAR with '09' keeps a sign position, so company 5
// shows as "( 05) " followed by its name.
void SqlEmpresa(TStringList& sql)
{
    sql.Add("SELECT " + std::string(kTag) + " EMPRESA.CODIGO_EMPRESA,");
    sql.Add("       '(' || TO_CHAR(EMPRESA.CODIGO_EMPRESA, '09') || ') ' || EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL,");
    sql.Add("       PARAMETROS.UTILIZA_PROXY, PARAMETROS.PROXY, PARAMETROS.PORTA_INTERNET,");
    sql.Add("       PARAMETROS.USUARIO_SINTEGRA, PARAMETROS.SENHA_SINTEGRA, PARAMETROS.HOST,");
    sql.Add("       PARAMETROS.FRETE_PADRAO CODIGO_MODALIDADE_FRETE, PARAMETROS.TIPO_NOME_CLIENTE,");
    sql.Add("       DECODE(PARAMETROS.TIPO_NOME_CLIENTE, 'R', 'Razão Social', 'Nome Fantasia') DESC_NOME_CLIENTE,");
    sql.Add("       NVL(PCP.EXPEDICAO_MANUAL_SIMPLIFICADA, 0) EXPEDICAO_MANUAL_SIMPLIFICADA,");
    sql.Add("       NVL(PCP.UTILIZA_PRODUCAO_ENCOMENDA, 0) UTILIZA_PRODUCAO_ENCOMENDA");
    sql.Add("  FROM KAVRO_FIS.EMPRESA EMPRESA");
    sql.Add("  JOIN KAVRO_VEN.PARAMETROS PARAMETROS ON PARAMETROS.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA");
    sql.Add("  LEFT JOIN KAVRO_PCP.PARAMETROS PCP ON PCP.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA");
    sql.Add(" WHERE EMPRESA.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM kavro.empresas_permitidas)");
    sql.Add(" ORDER BY EMPRESA.RAZAO_SOCIAL");
}

// The flags wrapped in NVL default to 0, and tipo_dias_maximo_entrega defaults to 'C'. The other
// columns come back null when unset, and a company without parameters returns no row at all.
void SqlParametros(TStringList& sql)
{
    sql.Add("SELECT " + std::string(kTag) + " utiliza_ordem_carregamento, utiliza_limite_credito_rpl,");
    sql.Add("       consulta_sintegra, consulta_sintegra_marchant, utiliza_frete_pedido, dias_maximo_entrega,");
    sql.Add("       tabela_preco_descentralizada, filtro_digitacao_pedido, validar_tipo_frete_romaneio,");
    sql.Add("       altera_comissao_item_pedido, corte_automatico_pedido,");
    sql.Add("       NVL(layout_exportacao_dados, 0) layout_exportacao_dados,");
    sql.Add("       NVL(emitir_alerta_pedido_pendente, 0) emitir_alerta_pedido_pendente,");
    sql.Add("       NVL(emitir_alert_pedido_dt_futura, 0) emitir_alert_pedido_dt_futura,");
    sql.Add("       NVL(cancelar_aut_pedidos, 0) cancelar_aut_pedidos,");
    sql.Add("       NVL(busca_especie_cobranca_venda, 0) busca_especie_cobranca_venda,");
    sql.Add("       NVL(PED_EXIBIR_OBS_CORPO, 0) PED_EXIBIR_OBS_CORPO,");
    sql.Add("       NVL(utiliza_estoque_reservado, 0) utiliza_estoque_reservado,");
    sql.Add("       NVL(PED_EXIBIR_OBS_FATURAMENTO, 0) PED_EXIBIR_OBS_FATURAMENTO,");
    sql.Add("       id_especie_cobranca_padrao, item_pedido_abaixo_tabela,");
    sql.Add("       NVL(tipo_dias_maximo_entrega, 'C') tipo_dias_maximo_entrega, VALIDAR_DUPLICIDADE_PEDIDO");
    sql.Add("  FROM KAVRO_VEN.PARAMETROS");
    sql.Add(" WHERE codigo_empresa = :codigo_empresa");
}

void SqlItensPedido(TStringList& sql)
{
    sql.Add("SELECT " + std::string(kTag) + " IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PEDIDO, IT.SEQUENCIAL_PRODUTO,");
    sql.Add("       PR.CODIGO_PRODUTO, PR.DESCRICAO NOME, PR.FAIXA_LIMITE,");
    sql.Add("       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'Und', 'Peso') TIPO_UNIDADE, IT.TIPO_UNIDADE_MEDIDA,");
    sql.Add("       IT.EXPEDIDO, IT.QUANTIDADE, IT.QUANTIDADE_ORIGINAL, NVL(IT.QUANTIDADE_CORTE, 0) QUANTIDADE_CORTE,");
    // Only unit items have a unit quantity; weight items get null.
    sql.Add("       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE END QUANTIDADE_UNIDADE,");
    sql.Add("       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * NVL(IT.PESO_MEDIO_ESTOQUE,");
    sql.Add("            NVL(PR.PESO_LIQUIDO, 0)) ELSE IT.QUANTIDADE END QUANTIDADE_EQUIVALENTE_PESO,");
    sql.Add("       IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE_PESO,");
    // PESO takes the weighed weight for a shipped item of an invoiced or approved order, even when
    // it is null or zero. PESO_LIQUIDO takes it only when it is above 0, and falls back to the
    // estimate otherwise. Example: a shipped item weighed at 0 in an approved order has a PESO of
    // 0 and a PESO_LIQUIDO computed from its quantity.
    sql.Add("       CASE WHEN P.SITUACAO IN ('F', 'A') AND IT.EXPEDIDO = 1 THEN IT.QUANTIDADE_PESO");
    sql.Add("            ELSE IT.QUANTIDADE * NVL(IT.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0)) END PESO,");
    sql.Add("       CASE WHEN IT.EXPEDIDO = 1 AND NVL(IT.QUANTIDADE_PESO, 0) > 0 THEN IT.QUANTIDADE_PESO");
    sql.Add("            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'");
    sql.Add("            THEN IT.QUANTIDADE * NVL(IT.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))");
    sql.Add("            ELSE IT.QUANTIDADE END PESO_LIQUIDO,");
    sql.Add("       IT.VALOR_UNITARIO,");
    sql.Add("       kavro_ven.pkg_item_pedido.calcular_valor_total(IT.EXPEDIDO, IT.TIPO_UNIDADE_MEDIDA,");
    sql.Add("         IT.QUANTIDADE_PESO, IT.VALOR_UNITARIO, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE,");
    sql.Add("         IT.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO,");
    // Prices with the bound :CODIGO_INDICE, whereas the header's VALOR_TOTAL uses the price
    // table's own index.
    sql.Add("         CONFIG.CODIGO_PAIS_EMPRESA, :CODIGO_INDICE, CONFIG.MOEDA_ESTRANGEIRA1, 2) VALOR_TOTAL,");
    // Counts of price releases and of lots per item; each is 0 when there are none.
    sql.Add("       (SELECT COUNT(*) FROM KAVRO_VEN.LIBERACAO_PRECO LP");
    sql.Add("         WHERE LP.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) LIBERADO,");
    sql.Add("       (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO_LOTE IL");
    sql.Add("         WHERE IL.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) TEM_ITEM_LOTE,");
    sql.Add("       PR.COMPOSICAO,");
    // The company's CAPOTE, or 0 when there is no row. The subquery must find at most one row per
    // product and company.
    sql.Add("       NVL((SELECT PE.CAPOTE FROM KAVRO_VEN.PRODUTO_EMPRESA PE");
    sql.Add("             WHERE PE.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add("               AND PE.CODIGO_EMPRESA = :CODIGO_EMPRESA), 0) CAPOTE,");
    sql.Add("       PR.PESO_MINIMO_EXPEDICAO, PR.CODIGO_MATERIAL, PR.PESO_BRUTO");
    sql.Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("  JOIN KAVRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add("  CROSS JOIN KAVRO.CONFIG_KAVRO CONFIG");
    sql.Add(" WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    sql.Add("/*FILTRO*/");
    sql.Add(" ORDER BY IT.SEQUENCIAL_ITEM_PEDIDO");
}

// Reads the discount agreements that fit an order. Branch rede 0 takes the client's own agreements
// or those with no client. Branch rede 1 takes the agreements of the client's head office that are
// marked incluir_rede. Both branches apply the same five key tests. Rows sort rede 0 first, then
// by each key descending, where Oracle places nulls first. So within one rede value, an agreement
// with a null company comes before one that names a company.
void SqlAcordoComercial(TStringList& sql)
{
    // The financial discount wins when it is above 0; otherwise the instruction discount applies,
    // and nulls give 0. Example: financial 0 and instruction 3 give 3.
    const char* const grupo =
        "       NVL(CASE WHEN CD.desconto_financeiro > 0 THEN CD.desconto_financeiro ELSE CD.desconto_instrucao END, 0)"
        " condicao_desconto_valor,";
    const char* const acrescer =
        "       NVL(CASE WHEN CD.desconto_financeiro > 0 THEN CD.desconto_financeiro_acrescido"
        " ELSE CD.desconto_instrucao_acrescido END, 0) condicao_desconto_acrescer,";
    // Each key must match or be null in the agreement. The section works differently:
    // :ID_SECAO_COMERCIAL = 0 skips the test, and any other value requires the same section. So an
    // agreement with no section never fits section 4.
    const char* const comuns[] = {
        "   AND (CD.codigo_empresa = :CODIGO_EMPRESA OR CD.codigo_empresa IS NULL)",
        "   AND (CD.codigo_representante = :CODIGO_REPRESENTANTE OR CD.codigo_representante IS NULL)",
        "   AND (CD.sequencial_especie_cobranca = :SEQ_ESPECIE_COBRANCA OR CD.sequencial_especie_cobranca IS NULL)",
        ("   AND (CD.sequencial_condicao_pagamento = :SEQ_CONDICAO_PAGAMENTO"
         " OR CD.sequencial_condicao_pagamento IS NULL)"),
        "   AND (:ID_SECAO_COMERCIAL = 0 OR NVL(CD.id_secao_comercial, 0) = :ID_SECAO_COMERCIAL)"};
    sql.Add("SELECT /*DB# 1325*/ * FROM (");
    sql.Add("SELECT 0 rede,");
    sql.Add(grupo);
    sql.Add(acrescer);
    sql.Add("       CD.codigo_empresa, CD.codigo_cliente, CD.codigo_representante, CD.sequencial_especie_cobranca,");
    sql.Add("       CD.sequencial_condicao_pagamento");
    sql.Add("  FROM kavro_ven.condicao_desconto CD");
    sql.Add(" WHERE (CD.codigo_cliente = :CODIGO_CLIENTE OR CD.codigo_cliente IS NULL)");
    for (const char* linha : comuns) {
        sql.Add(linha);
    }
    sql.Add(" UNION ALL");
    sql.Add("SELECT 1 rede,");
    sql.Add(grupo);
    sql.Add(acrescer);
    sql.Add("       CD.codigo_empresa, CD.codigo_cliente, CD.codigo_representante, CD.sequencial_especie_cobranca,");
    sql.Add("       CD.sequencial_condicao_pagamento");
    sql.Add("  FROM kavro_ven.condicao_desconto CD");
    sql.Add(" WHERE CD.incluir_rede = 1");
    sql.Add(
        "   AND CD.codigo_cliente IN (SELECT MATRIZ.codigo_cliente FROM kavro_fin.cliente MATRIZ, kavro_fin.cliente C");
    // A client whose cgc_matriz is null, or matches no client's cgc, gets no rows from this
    // branch.
    sql.Add("                              WHERE C.codigo_cliente = :CODIGO_CLIENTE AND MATRIZ.cgc = C.cgc_matriz)");
    for (const char* linha : comuns) {
        sql.Add(linha);
    }
    sql.Add(")");
    sql.Add(" ORDER BY rede, codigo_empresa DESC, codigo_cliente DESC, codigo_representante DESC,");
    sql.Add("          sequencial_especie_cobranca DESC, sequencial_condicao_pagamento DESC");
}

// ---- The list's rights, parameters and registry look-ups

void SqlPermissoesUsuario(TStringList& sql)
{
    // Reads the rights of the user bound to :USUARIO, CANCELAR_PEDIDO among them. A name with no
    // FUNCIONARIO row returns no row.
    sql.Add("SELECT " + std::string(kTag) + " VISUALIZAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO,");
    sql.Add("       ALTERAR_PEDIDOS, ALTERA_PEDIDO_APROVADO, CANCELAR_PEDIDO, VISUALIZAR_REGIOES");
    sql.Add("  FROM KAVRO_RH.FUNCIONARIO");
    // An exact match: with LIKE a name holding "_" would read another user's rights.
    sql.Add(" WHERE USERNAME = :USUARIO");
}

void SqlLiberacaoPrecoUsuario(TStringList& sql)
{
    // Reads the flag for the session's USER, unlike SqlPermissoesUsuario, which binds the name.
    sql.Add("SELECT " + std::string(kTag) + " PERMITE_LIBERAR_PRECO_VENDA");
    sql.Add("  FROM KAVRO_RH.FUNCIONARIO");
    sql.Add(" WHERE USERNAME = USER");
}

void SqlEspeciesCobrancaRegiao(TStringList& sql)
{
    sql.Add("SELECT " + std::string(kTag) + " r.id_especie_cobranca");
    sql.Add("  FROM kavro_fin.regiao_especie_cobranca r");
    sql.Add(" WHERE r.sequencial_regiao_venda = :sequencial_regiao_venda");
    // :id_especie_cobranca = 0 lists every charge kind of the region. Any other value returns a
    // row only if that kind belongs to the region.
    sql.Add("   AND (:id_especie_cobranca = 0 OR r.id_especie_cobranca = :id_especie_cobranca)");
}

void SqlNotasSaidaPedido(TStringList& sql)
{
    // NVL makes a null situation count as not cancelled. Unlike the header's NOTA_SAIDA count,
    // cancelled invoices are left out here.
    sql.Add("SELECT " + std::string(kTag) + " COUNT(*) QUANTIDADE FROM KAVRO_MAT.NOTA_SAIDA");
    sql.Add(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND NVL(SITUACAO, ' ') <> 'C'");
}

void SqlBoletimPedidoRefaturado(TStringList& sql)
{
    // Returns no row when the order has no bulletin.
    sql.Add("SELECT " + std::string(kTag) + " ID_BOLETIM_OCORRENCIA_DEV");
    sql.Add("  FROM KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO");
    sql.Add(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
}

void SqlConfiguracaoNumeracao(TStringList& sql)
{
    sql.Add(" select " + std::string(kTag) + " controla_numeracao_pedido, calculo_faturamento from kavro.config_kavro");
}

void SqlCadastroCliente(TStringList& sql)
{
    sql.Add("SELECT " + std::string(kTag) + " CGC, UF, TIPO_PESSOA FROM KAVRO_FIN.CLIENTE");
    sql.Add(" WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE");
}

void SqlInsereOcorrenciaCliente(TStringList& sql)
{
    // Each occurrence takes the next value of its sequence and records the session USER and
    // SYSDATE, the latter twice. Only the client, the file name and the file contents are bound.
    sql.Add("INSERT " + std::string(kTag) + " INTO KAVRO_FIN.OCORRENCIA_CLIENTE");
    sql.Add("  (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO,");
    sql.Add("   DATA_CRIACAO, USUARIO, NOME_ARQUIVO, ARQUIVO)");
    sql.Add("VALUES");
    sql.Add(
        "  (KAVRO_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :CODIGO_CLIENTE, SYSDATE, 'Z', 0, 'Consulta Automática Sefaz',");
    sql.Add("   SYSDATE, USER, :NOME_ARQUIVO, :ARQUIVO)");
}

void SqlInsereBloqueioInativoSefaz(TStringList& sql)
{
    // Writes TIPO_MOTIVO 7, the value SqlBloqueioInativoSefaz tests, so after this insert that
    // check finds the client.
    sql.Add("INSERT " + std::string(kTag) + " INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    sql.Add("  (ID_HISTORICO_BLOQUEIO, DATA, MOTIVO, TIPO, CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO)");
    sql.Add("VALUES");
    sql.Add("  (KAVRO_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE.NEXTVAL, SYSDATE, 'NEGATIVADO - INATIVO NA SEFAZ', 'B',");
    sql.Add("   :CODIGO_CLIENTE, USER, 7)");
}

void SqlBloqueioInativoSefaz(TStringList& sql)
{
    // Returns one row per block of this kind, and none for a client never blocked for it.
    sql.Add("SELECT " + std::string(kTag) + " 1 FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    sql.Add(" WHERE CODIGO_CLIENTE = :cliente AND TIPO_MOTIVO = 7");
}

// ---- The header dataset's own writes

void SqlInsereOcorrenciaPedido(TStringList& sql)
{
    sql.Add("INSERT " + std::string(kTag) + " INTO kavro_ven.ocorrencia_pedido");
    sql.Add("  (id_ocorrencia_pedido, sequencial_pedido, codigo_empresa, data_ult_alteracao, status_pedido,");
    sql.Add("   usuario_ult_alt_pedido, status_faturamento, data_pedido)");
    sql.Add("VALUES");
    // Status and billing status are written as 0 and both dates as SysDate; only order, company
    // and user are bound.
    sql.Add("  (KAVRO_VEN.SQ_OCORRENCIA_PEDIDO.NEXTVAL, :sequencial_pedido, :codigo_empresa, SysDate, 0,");
    sql.Add("   :usuario, 0, SysDate)");
}

void SqlVencimentoProrrogado(TStringList& sql)
{
    // Returns a single column named DATA from DUAL.
    sql.Add("select kavro_fin.pkg_financeiro.vencimento_prorrogado(:codigo_empresa, :data) data from dual");
}

void SqlExcluiNumeroReservado(TStringList& sql)
{
    // Removes every reserved number of the order, whatever its series.
    sql.Add("delete " + std::string(kTag) + " from kavro_mat.inutilizacao_nfe");
    sql.Add(" where sequencial_pedido = :sequencial_pedido");
}

void SqlNumeroReservadoOutroPedido(TStringList& sql)
{
    // Returns the motive when the same series and number are reserved for another order. An empty
    // result means the number is free or already belongs to this order.
    sql.Add("select " + std::string(kTag) + " motivo from kavro_mat.inutilizacao_nfe");
    sql.Add(" where serie = :serie and numero_inicial = :numero and sequencial_pedido <> :sequencial_pedido");
}

void SqlInsereNumeroReservado(TStringList& sql)
{
    sql.Add("insert " + std::string(kTag) + " into kavro_mat.inutilizacao_nfe");
    sql.Add("  (id_inutilizacao_nfe, serie, numero_inicial, numero_final, motivo, usuario_criacao, data_criacao,");
    sql.Add("   codigo_empresa, sequencial_pedido)");
    sql.Add("values");
    // numero_inicial and numero_final both take :numero, so each row reserves a range of one
    // number: series 1, number 350 reserves 350 to 350.
    sql.Add("  (kavro_mat.sq_inutilizacao_nfe.nextval, :serie, :numero, :numero, :motivo, USER, SYSDATE,");
    sql.Add("   :codigo_empresa, :sequencial_pedido)");
}

void SqlExcluiInutilizacaoPedido(TStringList& sql)
{
    // The same deletion as SqlExcluiNumeroReservado, without the tag.
    sql.Add(" delete from kavro_mat.inutilizacao_nfe ");
    sql.Add(" where sequencial_pedido = :sequencial_pedido");
}

void SqlLogAuditoria(TStringList& sql)
{
    // The texts travel bound, so a quote in them is stored as typed and never changes the block.
    sql.Add("BEGIN");
    // The block's COMMIT ends the session's whole transaction, so any change still pending before
    // the call is committed together with the log row.
    sql.Add("  INSERT INTO KAVRO.LOG_KAVRO (USUARIO, DATA, FORM, ACTION, OBSERVACAO)");
    sql.Add("  VALUES (USER, sysdate, :FORM, :ACTION, :OBSERVACAO);");
    sql.Add("  COMMIT;");
    sql.Add("EXCEPTION");
    // Any error, including the commit's, is caught here and dropped, so the caller never sees that
    // a log failed.
    sql.Add("  WHEN others THEN");
    sql.Add("    NULL;");
    sql.Add("END;");
}

// ---- The alerts when a new order starts

namespace {

// The company's pending orders of the session user's agent, on no loading list and still "E" or
// "A"; `extra` narrows them.
void AlertaPedidos(TStringList& sql, const std::string& colunas, const std::string& extra)
{
    // Reaches the session user through agent, entity and FUNCIONARIO, so only orders of the agent
    // tied to the user's entity qualify. `extra` is appended after the WHERE and must start with
    // AND.
    sql.Add("SELECT " + std::string(kTag) + " " + colunas);
    sql.Add("  FROM KAVRO_VEN.PEDIDO P");
    sql.Add("  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE");
    sql.Add("  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE");
    sql.Add("  JOIN KAVRO_RH.FUNCIONARIO F ON F.ID_ENTIDADE = E.ID_ENTIDADE AND F.USERNAME = USER");
    sql.Add("  LEFT JOIN KAVRO_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
    // When an agent has an exception row, its cancellation days replace the company's.
    sql.Add("  LEFT JOIN KAVRO_VEN.PARAMETROS_EXCECAO_AGENTE_CAN EXC");
    sql.Add("    ON EXC.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE AND EXC.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
    sql.Add(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    sql.Add("   AND P.SITUACAO IN ('E', 'A')");
    sql.Add("   AND P.SEQUENCIAL_ROMANEIO IS NULL");
    sql.Add(extra);
}

}  // namespace

void SqlPedidosPendentesAnteriores(TStringList& sql)
{
    // Days left before automatic cancellation, counted from the delivery date or, without one, the
    // emission date. Example: delivery 2 days ago, 5 company days and no exception give 5 − 2 = 3.
    // With delivery 9 days ago the result would be −4.
    const std::string dias =
        "TRUNC(NVL(P.DATA_ENTREGA, P.DATA_EMISSAO)) + NVL(EXC.DIAS_CANCELAMENTO, NVL(PAR.DIAS_CANCELAMENTO_PEDIDO, 0))"
        " - TRUNC(SYSDATE)";
    // Only orders emitted before today raise this alert, and a negative day count is shown as 0.
    AlertaPedidos(
        sql,
        "P.SEQUENCIAL_PEDIDO, CASE WHEN " + dias + " < 0 THEN 0 ELSE " + dias + " END DIAS_CANCELAMENTO_AUTOMATICO",
        "   AND TRUNC(P.DATA_EMISSAO) < TRUNC(SYSDATE)");
    // The soonest cancellation first, so the message names it.
    sql.Add(" ORDER BY DIAS_CANCELAMENTO_AUTOMATICO, P.SEQUENCIAL_PEDIDO");
}

void SqlPedidosEntregaFutura(TStringList& sql)
{
    // Counts orders created before today whose delivery falls after today. A null creation or
    // delivery date fails its comparison, so that order is not counted.
    AlertaPedidos(sql, "COUNT(*) QUANTIDADE",
                  "   AND TRUNC(P.DATA_CRIACAO) < TRUNC(SYSDATE) AND TRUNC(P.DATA_ENTREGA) > TRUNC(SYSDATE)");
}

// ---- The search: its markers' texts and the names its look-ups show

const char* const kFiltroPeriodo =
    " AND  DECODE(:TIPO_DATA, 0, TRUNC(PEDIDO.DATA_EMISSAO), TRUNC(PEDIDO.DATA_FATURAMENTO)) "
    "BETWEEN TRUNC(:DATA) AND TRUNC(:DATA_FINAL)";

// Selects items of the orders stored in kavro.CLAUSULA_IN under key 2. The two header filters
// below read the same key, so one written list serves both header and items.
const char* const kFiltroItensListados =
    " AND IT.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM kavro.CLAUSULA_IN WHERE CHAVE = 2) ";

const char* const kFiltroPedidosListados =
    " AND EXISTS (SELECT 1 FROM kavro.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO) ";

// The same test as kFiltroPedidosListados; Oracle ignores the case of unquoted schema names.
const char* const kFiltroPedidosImpressao =
    " AND EXISTS (SELECT 1 FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO) ";

std::string FiltroCampo(const std::string& coluna, const std::string& operador, const std::string& parametro)
{
    // Column and operator go in as text while the value stays bound: ("PEDIDO.CODIGO_CLIENTE",
    // "=", "CODIGO_CLIENTE") gives " AND PEDIDO.CODIGO_CLIENTE = :CODIGO_CLIENTE".
    return " AND " + coluna + " " + operador + " :" + parametro;
}

std::string FiltroSituacoes(const std::string& lista)
{
    // The list goes in as text and must hold quoted literals matching SITUACAO_PED, such as
    // "'Pendente', 'Aprovado'". It must not be empty, because IN with nothing inside is not valid
    // SQL.
    return " AND (SITUACAO_PED IN ( " + lista + " ) ) ";
}

std::string FiltroProducaoEncomenda(const std::string& lista)
{
    // Takes the same form, for the production texts the header decodes, such as 'Produzindo' or
    // 'Estoque'.
    return " AND (DESCRICAO_SITUACAO_PRODUCAO IN ( " + lista + " ) ) ";
}

void SqlEquipeVendaUsuario(TStringList& sql)
{
    // Returns the team's description only when the session user belongs to that team; another
    // team's code gives no row.
    sql.Add("SELECT " + std::string(kTag) + " EV.DESCRICAO FROM KAVRO_VEN.EQUIPE_VENDA EV");
    sql.Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU");
    sql.Add("    ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA AND EU.USERNAME = USER");
    sql.Add(" WHERE EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA");
}

// Finds the name of one region. With somenteDoUsuario, only a region assigned to the session user
// is found.
void SqlRegiaoVenda(TStringList& sql, bool somenteDoUsuario)
{
    sql.Add("SELECT " + std::string(kTag) + " R.NOME FROM KAVRO_FIN.REGIAO_VENDA R");
    if (somenteDoUsuario) {
        sql.Add("  JOIN KAVRO_FIN.REGIAO_USUARIO RU");
        sql.Add("    ON RU.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER");
    }
    sql.Add(" WHERE R.SEQUENCIAL_REGIAO_VENDA = :REGIAO");
}

std::string SqlPesquisaCliente(bool razaoSocial)
{
    // Lists clients with a quoted caption per column. razaoSocial picks the legal name; otherwise
    // NOME_FANTAZIA is used, as the column is spelled in the table.
    return std::string("SELECT ") + kTag + " CODIGO_CLIENTE \"Código\", " +
           (razaoSocial ? "RAZAO_SOCIAL \"Razão Social\"" : "NOME_FANTAZIA \"Nome Fantasia\"") +
           " FROM KAVRO_FIN.CLIENTE";
}

std::string SqlPesquisaEquipeVenda()
{
    // DISTINCT keeps one row per team, however many membership rows the user has; ORDER BY 2 sorts
    // by description.
    return std::string("SELECT DISTINCT ") + kTag +
           " EV.CODIGO_EQUIPE_VENDA \"Código\", EV.DESCRICAO \"Descrição\" FROM KAVRO_VEN.EQUIPE_VENDA EV"
           " JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA AND EU.USERNAME = USER"
           " ORDER BY 2";
}

std::string SqlPesquisaRegiaoVenda(bool somenteDoUsuario)
{
    std::string regioes = "SELECT DISTINCT R.SEQUENCIAL_REGIAO_VENDA, R.NOME FROM KAVRO_FIN.REGIAO_VENDA R";
    if (somenteDoUsuario) {
        regioes +=
            " JOIN KAVRO_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA"
            " AND RU.USUARIO = USER";
    }
    // The union adds a '< Todas >' row with code 0 to the regions. The region rows take the first
    // branch's captions, "Código" and "Nome".
    return std::string("SELECT ") + kTag + " 0 \"Código\", '< Todas >' \"Nome\" FROM DUAL UNION ALL " + regioes;
}

// ---- The checks the loading lists call and the list's operations

void SqlModalidadesFreteRomaneio(TStringList& sql)
{
    // COUNT(*) OVER () runs after the GROUP BY, so each row carries the number of distinct freight
    // modalities on the loading list. Example: orders with modalities 1, 1 and 2 form two groups,
    // each with REGISTROS 2. A null modality forms a group of its own, and an empty list returns
    // no row.
    sql.Add("SELECT " + std::string(kTag) + " COUNT(*) OVER () REGISTROS");
    sql.Add("  FROM KAVRO_VEN.PEDIDO");
    sql.Add(" WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
    sql.Add(" GROUP BY CODIGO_MODALIDADE_FRETE");
}

void SqlTitulosVencidosCliente(TStringList& sql)
{
    // Lists a client's overdue open titles of kinds 'CO' and 'CA', together with its returned
    // pre-dated cheques. Each half requires VALIDA_CLIENTE_DEV_ROMANEIO = 1 for the company, so
    // with that flag off nothing comes back. UNION drops identical rows, and ORDER BY 4 sorts by
    // due date.
    sql.Add("SELECT " + std::string(kTag) + " TR.CODIGO_CLIENTE, C.RAZAO_SOCIAL, TR.NUMERO_TITULO NUMERO,");
    sql.Add("       TR.DATA_VENCIMENTO, TR.VALOR");
    sql.Add("  FROM KAVRO_FIN.TITULO_RECEBER TR");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = TR.CODIGO_CLIENTE");
    sql.Add("  JOIN KAVRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = TR.ID_ESPECIE_COBRANCA");
    sql.Add(" WHERE TR.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    sql.Add("   AND TR.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA");
    sql.Add("   AND TR.DATA_BAIXA IS NULL");
    sql.Add("   AND EC.TIPO IN ('CO', 'CA')");
    sql.Add("   AND TR.DATA_VENCIMENTO < TRUNC(SYSDATE)");
    sql.Add("   AND EXISTS (SELECT 1 FROM KAVRO_VEN.PARAMETROS P");
    sql.Add("                WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.VALIDA_CLIENTE_DEV_ROMANEIO = 1)");
    sql.Add(" UNION");
    // The cheque number is turned into text so that its column matches the title's NUMERO in the
    // union.
    sql.Add("SELECT CP.CODIGO_CLIENTE, C.RAZAO_SOCIAL, TO_CHAR(CP.NUMERO_CHEQUE) NUMERO,");
    sql.Add("       CP.VENCIMENTO DATA_VENCIMENTO, CP.VALOR");
    sql.Add("  FROM KAVRO_FIN.CHEQUE_PRE CP");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CP.CODIGO_CLIENTE");
    sql.Add(" WHERE CP.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    sql.Add("   AND CP.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA");
    sql.Add("   AND CP.DATA_BAIXA IS NULL");
    sql.Add("   AND EXISTS (SELECT 1 FROM KAVRO_FIN.MOVIMENTO_CHEQUE_PRE M");
    sql.Add("                 JOIN KAVRO_FIN.MOTIVO_DEVOLUCAO MD ON MD.ID_MOTIVO_DEVOLUCAO = M.ID_MOTIVO_DEVOLUCAO");
    // A cheque qualifies through any TIPO 2 movement that has a return reason.
    sql.Add("                WHERE M.ID_CHEQUE_PRE = CP.ID_CHEQUE_PRE AND M.TIPO = 2)");
    sql.Add("   AND EXISTS (SELECT 1 FROM KAVRO_VEN.PARAMETROS P");
    sql.Add("                WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.VALIDA_CLIENTE_DEV_ROMANEIO = 1)");
    sql.Add(" ORDER BY 4");
}

void SqlRetornoRoteirizadorPedido(TStringList& sql)
{
    // Returns both router ids for the order in the company, or no row when there are none.
    sql.Add("SELECT " + std::string(kTag) + " ID_RETORNO_ROTEIRIZADOR, ID_RETORNO_ROTEIRIZADOR_PEDIDO");
    sql.Add("  FROM KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO");
    sql.Add(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND CODIGO_EMPRESA = :CODIGO_EMPRESA");
}

void SqlPermiteGerarRomaneio(TStringList& sql)
{
    sql.Add("SELECT " + std::string(kTag) + " PERMITE_GERAR_ROM_TELA_PEDIDO FROM KAVRO_RH.FUNCIONARIO");
    sql.Add(" WHERE USERNAME = USER");
}

namespace {

// The deletions in one anonymous block that ends with a commit.
void ExclusaoEmBloco(TStringList& sql, std::initializer_list<const char*> delecoes)
{
    // Wraps the deletions in one anonymous block. Each text must end with ";", and COMMIT runs
    // once, after all of them.
    sql.Add("BEGIN " + std::string(kTag));
    for (const char* delecao : delecoes) {
        sql.Add(std::string("  ") + delecao);
    }
    sql.Add("  COMMIT;");
    sql.Add("END;");
}

}  // namespace

void SqlExcluiPedidoRoteirizador(TStringList& sql)
{
    // Removes one router return of the company, identified by its own id.
    ExclusaoEmBloco(sql, {"DELETE FROM KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"
                          " WHERE ID_RETORNO_ROTEIRIZADOR_PEDIDO = :ID_RETORNO_ROTEIRIZADOR_PEDIDO"
                          " AND CODIGO_EMPRESA = :CODIGO_EMPRESA;"});
}

// Deletes the items first, then the integration rows, then the header; only the header deletion is
// also limited to the company.
void SqlExcluiPedido(TStringList& sql)
{
    // One block and one commit: a failure of a later deletion leaves the order whole.
    ExclusaoEmBloco(sql, {"DELETE FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;",
                          "DELETE FROM KAVRO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;",
                          "DELETE FROM KAVRO_VEN.PEDIDO"
                          " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND CODIGO_EMPRESA = :CODIGO_EMPRESA;"});
}

void SqlExcluiIntegracao(TStringList& sql)
{
    // Removes only the integration rows and leaves the order and its items in place.
    ExclusaoEmBloco(sql, {"DELETE FROM KAVRO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;"});
}

}  // namespace digitacao_pedido
