// The order form. Its data-aware controls are bound to the order list's data sources, so the list
// must exist whenever the form does.
#include "orders/U_DigitacaoPedidoDetalhe.h"

#include "orders/U_DigitacaoPedido.h"
#include "orders/U_RefaturamentoBoletim.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <set>
#include <thread>

#include "approvals/U_LiberacaoPreco.h"
#include "approvals/U_LiberacaoPrecoDetalhe.h"
#include "approvals/U_Solicita_Alteracao_Limite_Credito.h"
#include "approvals/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "orders/U_HistoricoTransacaoPagamento.h"
#include "services/Cielo.API.Checkout.h"
#include "framework/U_FuncoesTexto.h"
#include "order_items/U_DigitacaoPedidoCorteProduto.h"
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "order_items/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "order_items/U_DigitacaoPedidoListaCortesProdutos.h"
#include "framework/C_Form5.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_FuncoesTela.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "grid/Editors.h"
#include "grid/Grid.h"
#include "grid/Hint.h"
#include "grid/TableView.h"
#include "rtl/ScopeGuard.h"
#include "vcl/DBGrids.h"
#include "vcl/EventGuard.h"

#include "db/TransactionGuard.h"
#include "framework/U_FuncoesBanco.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/WinApi.h"

#include "framework/U_Componentes.h"
#include "framework/U_Login_Confirmacao.h"
#include "framework/U_MotivoSintegra.h"

TF_DigitacaoPedidoDetalhe* F_DigitacaoPedidoDetalhe = nullptr;
double vCodigoIndiceDolar = 0;

TDigitacaoPedidoCabecalho* CabecalhoPedido()
{
    return F_DigitacaoPedidoDetalhe;
}

namespace {

const char* const kTag = "/*PRG#270*/";

// A data-aware control on its field; its data source is set once the list is there.
template <class T>
T* Ligado(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& campo)
{
    auto* c = Cria<T>(owner, parent, name);
    c->SetDataField(campo);
    return c;
}

// The credit figures straight from the client's packages.
void SqlCreditoCliente(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " X.*,");
    sql.Add("       NVL(X.valor_debito_financeiro, 0) + NVL(X.valor_debito_pedidos_pendentes, 0) valor_debito_total,");
    sql.Add("       NVL(X.valor_credito_total, 0) + X.valor_tolerancia_Ctg - NVL(X.valor_debito_financeiro, 0)");
    sql.Add("         - NVL(X.valor_debito_pedidos_pendentes, 0) valor_disponivel,");
    sql.Add("       NVL(X.valor_credito_total, 0) + X.valor_tolerancia_Ctg - NVL(X.valor_debito_financeiro, 0)");
    sql.Add("         - NVL(X.valor_debito_ped_exibicao, 0) valor_disponivel_exibicao,");
    sql.Add("       SUBSTR(kavro_ven.pkg_pedido.vencimento_titulos(:data_entrega, :sequencial_condicao_pagamento,");
    sql.Add("                                                     :codigo_empresa), 1, 100) vencimentos,");
    sql.Add("       ' ' observacao_atualizacao, 1 SITUACAO_ATUALIZACAO");
    sql.Add("  FROM (SELECT REPLACE(REPLACE(REPLACE(UPPER(TRIM(C.inscricao_estadual)), '.', ''), '-', ''), '/', '')");
    sql.Add("               inscricao_estadual,");
    sql.Add(
        "               C.uf, C.tipo_pessoa, S.descricao descricao_situacao, C.bloqueio_limite "
        "bloqueio_limite_cliente,");
    sql.Add("               NVL(C.limite_pedido, 0) valor_limite_pedido,");
    sql.Add("               NVL(kavro_fin.pkg_cliente.limite_credito(C.codigo_cliente), 0) *");
    sql.Add("               NVL((SELECT CP.tolerancia / 100 FROM KAVRO_VEN.CATEGORIA_PEDIDO CP");
    sql.Add("                     WHERE CP.sequencial_categoria_pedido = :sequencial_categoria_pedido), 0)");
    sql.Add("               valor_tolerancia_Ctg,");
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
    sql.Add(std::string("SELECT ") + kTag);
    sql.Add("       REPLACE(REPLACE(REPLACE(UPPER(TRIM(C.inscricao_estadual)), '.', ''), '-', ''), '/', '')");
    sql.Add("       inscricao_estadual,");
    sql.Add("       C.uf, C.tipo_pessoa, S.descricao descricao_situacao, C.bloqueio_limite bloqueio_limite_cliente,");
    sql.Add("       NVL(C.limite_pedido, 0) valor_limite_pedido,");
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
    sql.Add("       H.valor_debito_total - NVL((SELECT SUM(CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'");
    sql.Add("                                                  THEN IT.QUANTIDADE * NVL(PR.PESO_LIQUIDO, 1)");
    sql.Add("                                                  ELSE IT.QUANTIDADE END * IT.VALOR_UNITARIO)");
    sql.Add("                                     FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add(
        "                                     JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = "
        "IT.SEQUENCIAL_PRODUTO");
    sql.Add(
        "                                    WHERE IT.SEQUENCIAL_PEDIDO = :sequencial_pedido), 0) valor_debito_total,");
    sql.Add("       H.valor_disponivel + NVL(H.valor_credito_total, 0) *");
    sql.Add("       NVL((SELECT CP.tolerancia / 100 FROM KAVRO_VEN.CATEGORIA_PEDIDO CP");
    sql.Add("             WHERE CP.sequencial_categoria_pedido = :sequencial_categoria_pedido), 0) valor_disponivel,");
    sql.Add("       H.valor_disponivel + NVL(H.valor_credito_total, 0) *");
    sql.Add("       NVL((SELECT CP.tolerancia / 100 FROM KAVRO_VEN.CATEGORIA_PEDIDO CP");
    sql.Add("             WHERE CP.sequencial_categoria_pedido = :sequencial_categoria_pedido), 0)");
    sql.Add("       valor_disponivel_exibicao,");
    sql.Add("       SUBSTR(kavro_ven.pkg_pedido.vencimento_titulos(:data_entrega, :sequencial_condicao_pagamento,");
    sql.Add("                                                     :codigo_empresa), 1, 100) vencimentos,");
    sql.Add("       NVL(H.observacao, 'LIMITE DESATUALIZADO!!!') observacao_atualizacao,");
    sql.Add("       NVL(H.situacao, 0) situacao_atualizacao");
    sql.Add("  FROM KAVRO_FIN.CLIENTE C");
    sql.Add(
        "  LEFT JOIN KAVRO_FIN.SITUACAO_CLIENTE S ON S.sequencial_situacao_cliente = C.sequencial_situacao_cliente");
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
    sql.Add(std::string("SELECT ") + kTag + " NVL(SUM(ROUND(");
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
    sql.Add(" WHERE P.SEQUENCIAL_PEDIDO <> :P_SEQUENCIAL_PEDIDO");
    sql.Add("   AND P.DATA_EMISSAO = TRUNC(:P_DATA_EMISSAO)");
    sql.Add("   AND P.SITUACAO <> 'C'");
    sql.Add("   AND ((NVL(:LIMITE_REDE, 0) = 0 AND P.CODIGO_CLIENTE = :P_CODIGO_CLIENTE)");
    sql.Add("        OR (NVL(:LIMITE_REDE, 0) > 0");
    sql.Add("            AND P.CODIGO_CLIENTE IN (SELECT REDE.CODIGO_CLIENTE");
    sql.Add("                                       FROM KAVRO_FIN.CLIENTE REDE, KAVRO_FIN.CLIENTE ESTE");
    sql.Add("                                      WHERE ESTE.CODIGO_CLIENTE = :P_CODIGO_CLIENTE");
    sql.Add(
        "                                        AND (REDE.CGC_MATRIZ = ESTE.CGC_MATRIZ OR REDE.CGC = "
        "ESTE.CGC_MATRIZ))))");
}

bool Editando(const TDataSet* d)
{
    return d->State() == dsEdit || d->State() == dsInsert;
}

// Whether the order was invoiced again from a return bulletin. A header statement without the
// column is a fault to report, not an order that may be changed.
bool Refaturado(TDataSet* cabecalho)
{
    return cabecalho->FieldByName("PEDIDO_REFATURADO")->AsInteger() == 1;
}

// A row of a header panel or tab: a panel across its parent, of its own height.
TPanel* Linha(TComponent* owner, TWinControl* parent, const std::string& name, int altura)
{
    auto* p = Cria<TPanel>(owner, parent, name);
    p->SetAlign(alTop);
    p->SetHeight(altura);
    return p;
}

TLabel* Rotulo(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& texto)
{
    auto* l = Cria<TLabel>(owner, parent, name);
    l->SetCaption(texto);
    return l;
}

TTabSheet* Aba(TComponent* owner, TPageControl* paginas, const std::string& name, const std::string& titulo)
{
    auto* t = Cria<TTabSheet>(owner, nullptr, name);
    t->SetCaption(titulo);
    t->SetPageControl(paginas);
    return t;
}

// The items' update when the commission of an item may be changed: the columns the item form
// edits, and none of the others.
void SqlUpdateItemPedido(TStringList& sql)
{
    sql.Add(std::string("UPDATE ") + kTag + " KAVRO_VEN.ITEM_PEDIDO");
    sql.Add("   SET SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO, QUANTIDADE = :QUANTIDADE,");
    sql.Add("       VALOR_UNITARIO = :VALOR_UNITARIO, VALOR_UNITARIO_TABELA = :VALOR_UNITARIO_TABELA,");
    sql.Add("       ACRESCIMO_FINANCEIRO = NVL(:ACRESCIMO_FINANCEIRO, 0), DESCONTO = :DESCONTO,");
    sql.Add("       TIPO_UNIDADE_MEDIDA = :TIPO_UNIDADE_MEDIDA, DATA_VALIDADE = :DATA_VALIDADE,");
    sql.Add("       MODO_EMBARQUE = :MODO_EMBARQUE, PRECO_CUSTO = :PRECO_CUSTO, EXPEDIDO = :EXPEDIDO_ITEM,");
    sql.Add("       PESO_MINIMO_EXPEDICAO = :PESO_MINIMO_EXPEDICAO, COMISSAO = :COMISSAO,");
    sql.Add(
        "       QUANTIDADE_ORIGINAL = :QUANTIDADE, PERMITE_CARREGAR_PRODUCAO_DIA = :PERMITE_CARREGAR_PRODUCAO_DIA,");
    sql.Add("       PESO_BRUTO = :PESO_BRUTO, SEQUENCIAL_PRODUTO_FATURAMENTO = :SEQUENCIAL_PRODUTO_FATURAMENTO,");
    sql.Add("       UNIDADE_MEDIDA_FATURAMENTO = :UNIDADE_MEDIDA_FATURAMENTO,");
    sql.Add("       QUANTIDADE_FATURAMENTO = :QUANTIDADE_FATURAMENTO,");
    sql.Add("       VALOR_UNITARIO_FATURAMENTO = :VALOR_UNITARIO_FATURAMENTO,");
    sql.Add("       DESATIVAR_CONTRATO = NVL(:DESATIVAR_CONTRATO, 0), ID_ORDEM_VENDA = :ID_ORDEM_VENDA,");
    sql.Add("       LIMITE_CREDITO_CLIENTE = :LIMITE_CREDITO_CLIENTE, ID_DESTINO_ABATE = :ID_DESTINO_ABATE,");
    sql.Add("       PESO_MINIMO_NEGOCIADO = :PESO_MINIMO_NEGOCIADO, VALOR_UNITARIO_MINIMO = :VALOR_UNITARIO_MINIMO");
    sql.Add(" WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO");
}

// The average weight of one unit: the item's stock average, else the product's net weight; as a
// divisor never 0 (then the net weight, then 1).
const char* const kPesoMedio = "NVL(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO)";
const char* const kDivisorPeso =
    "NVL(NULLIF(NVL(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO), 0), NVL(NULLIF(PR.PESO_LIQUIDO, 0), 1))";
// The weight of one unit of the product: its net weight when it is weighed in kilograms, else per
// package.
const char* const kPesoUnidade =
    "CASE WHEN NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN PR.PESO_LIQUIDO"
    " ELSE PR.PESO_LIQUIDO / NULLIF(PR.QUANTIDADE_EMBALAGEM, 0) END";

// The order's items with their product, billing, price-table and lot data, the order-wide totals
// (a cancelled item counts 0) and each row's place.
void SqlItemPedido(TStringList& sql)
{
    const std::string cancelado = "CASE WHEN NVL(Y.ROTULO, ' ') = 'CANCELADO' THEN 0 ELSE ";
    const std::string medio = kPesoMedio;
    const std::string divisor = kDivisorPeso;
    sql.Add(std::string("SELECT ") + kTag + " x.*, (rownum-1) num_linha");
    sql.Add("  FROM (SELECT Y.*,");
    sql.Add("               SUM(" + cancelado + "NVL(Y.VALOR_TOTAL, 0) END) OVER () VALOR_TOTAL_GERAL_PEDIDO,");
    sql.Add("               SUM(" + cancelado + "NVL(Y.QUANTIDADE_ITEM_FATOR, 0) END) OVER () TOTAL_QUANTIDADE_ITEM,");
    sql.Add("               SUM(" + cancelado + "NVL(Y.PRODUTO_ENCOMENDA, 0) END) OVER () TOTAL_PRODUTO_ENCOMENDA");
    sql.Add("          FROM (SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PRODUTO, IT.SEQUENCIAL_PEDIDO,");
    sql.Add("                       ROUND(IT.QUANTIDADE, 3) QUANTIDADE,");
    sql.Add("                       ROUND(IT.QUANTIDADE_ORIGINAL, 3) QUANTIDADE_ORIGINAL,");
    sql.Add(
        "                       IT.VALOR_UNITARIO, IT.VALOR_UNITARIO_TABELA, IT.ACRESCIMO_FINANCEIRO, IT.DESCONTO,");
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
    sql.Add("                       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'UN', 'P', 'KG', IT.TIPO_UNIDADE_MEDIDA)");
    sql.Add("                       TIPO_UNIDADE_MEDIDA,");
    sql.Add("                       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'UNIDADE', 'QUILOS') DESC_UNIDADE,");
    sql.Add("                       PR.CODIGO_PRODUTO, PR.DESCRICAO NOME, PR.SEQUENCIAL_LINHA,");
    sql.Add("                       " + std::string(kPesoUnidade) + " PESO_BRUTO,");
    sql.Add("                       NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA,");
    sql.Add("                       PR.TIPO_CLASSIFICACAO,");
    sql.Add(
        "                       kavro_ven.pkg_item_pedido.calcular_valor_total(IT.EXPEDIDO, IT.TIPO_UNIDADE_MEDIDA,");
    sql.Add("                         IT.QUANTIDADE_PESO, IT.VALOR_UNITARIO, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE,");
    sql.Add("                         IT.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA,");
    sql.Add("                         PR.PESO_LIQUIDO, CONFIG.CODIGO_PAIS_EMPRESA, :V_INDICE_DOLAR,");
    sql.Add("                         CONFIG.MOEDA_ESTRANGEIRA1, 2) VALOR_TOTAL,");
    sql.Add("                       (IT.VALOR_UNITARIO_US - NVL(IT.ACRESCIMO_FINANCEIRO, 0)) * IT.QUANTIDADE");
    sql.Add("                       VALOR_TOTAL_US,");
    sql.Add("                       (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO_LOTE L");
    sql.Add("                         WHERE L.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) EXPEDIDO,");
    sql.Add("                       IT.LIMITE_CREDITO_CLIENTE, PR.QUANTIDADE_EMBALAGEM, IT.PESO_MINIMO_NEGOCIADO,");
    sql.Add("                       IT.VALOR_UNITARIO_MINIMO,");
    sql.Add("                       NVL(IT.TRAVA_QTDE_ITEM_REFATURADO, 0) TRAVA_QTDE_ITEM_REFATURADO,");
    sql.Add("                       IT.CODIGO_ITEM_PEDIDO_CLIENTE, IT.CODIGO_PRODUTO_CLIENTE, IT.QUANTIDADE_AUXILIAR,");
    sql.Add("                       UP.DESCRICAO DESC_UNIDADE_PRODUTO,");
    sql.Add("                       CASE WHEN IT.EXPEDIDO = 1 AND IT.QUANTIDADE_PESO > 0 THEN IT.QUANTIDADE_PESO");
    sql.Add("                            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'");
    sql.Add("                            THEN IT.QUANTIDADE * NVL(IT.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))");
    sql.Add("                            ELSE IT.QUANTIDADE END PESO_ITEM,");
    sql.Add(
        "                       CASE WHEN IT.EXPEDIDO = 1 THEN NVL(NULLIF(IT.QUANTIDADE_EXPEDIDO, 0), IT.QUANTIDADE)");
    sql.Add("                            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(IT.QUANTIDADE, 1)");
    sql.Add("                            WHEN IT.QUANTIDADE / " + divisor + " < 1 THEN 1");
    sql.Add("                            ELSE ROUND(IT.QUANTIDADE / " + divisor + ") END QUANTIDADE_ITEM,");
    sql.Add("                       KAVRO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(TP.SEQUENCIAL_TABELA_PRECO,");
    sql.Add("                         IT.SEQUENCIAL_PRODUTO,");
    sql.Add(
        "                         CASE WHEN IT.EXPEDIDO = 1 THEN NVL(NULLIF(IT.QUANTIDADE_EXPEDIDO, 0), "
        "IT.QUANTIDADE)");
    sql.Add("                              WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE");
    sql.Add("                              ELSE IT.QUANTIDADE / " + divisor + " END) QUANTIDADE_ITEM_FATOR,");
    sql.Add("                       IT.OBSERVACAO, IT.PESO_MEDIO_ESTOQUE,");
    sql.Add("                       CAST('0,0000' AS VARCHAR2(30)) PRECO_MINIMO,");
    sql.Add("                       " + medio + " peso_medio, IT.NUMERO_DRAWNBACK numero_drawnback,");
    sql.Add("                       NVL(IT.ID_CAMPANHA_FIFO, 0) ID_CAMPANHA_FIFO, CF.DESCRICAO DESCRICAO_CAMPANHA,");
    sql.Add("                       TP.SEQUENCIAL_TABELA_PRECO, TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA,");
    sql.Add("                       NVL(IT.PRODUTO_ENCOMENDA, 0) PRODUTO_ENCOMENDA");
    sql.Add("                  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("                  JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add("                  JOIN KAVRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO");
    sql.Add("                  CROSS JOIN KAVRO.CONFIG_KAVRO CONFIG");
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
    sql.Add("                   AND IT.SEQUENCIAL_ITEM_PEDIDO > 0) Y");
    sql.Add("         ORDER BY Y.SEQUENCIAL_ITEM_PEDIDO) x");
}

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

void SqlInsereItemPedido(TStringList& sql)
{
    std::vector<std::pair<const char*, const char*>> colunas = {{"SEQUENCIAL_ITEM_PEDIDO", ":SEQUENCIAL_ITEM_PEDIDO"},
                                                                {"SEQUENCIAL_PEDIDO", ":SEQUENCIAL_PEDIDO"},
                                                                {"COMISSAO", ":COMISSAO"},
                                                                {"QUANTIDADE_ORIGINAL", ":QUANTIDADE"},
                                                                {"ID_CAMPANHA_FIFO", ":ID_CAMPANHA_FIFO"}};
    colunas.insert(colunas.end(), kColunasItem.begin(), kColunasItem.end());
    sql.Add(std::string("INSERT ") + kTag + " INTO KAVRO_VEN.ITEM_PEDIDO (");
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
    std::vector<std::pair<const char*, const char*>> colunas = kColunasItem;
    colunas.insert(colunas.end(), {{"DATA_VALIDADE", ":DATA_VALIDADE"},
                                   {"QUANTIDADE_PESO_BRUTO", ":QUANTIDADE_PESO_BRUTO"},
                                   {"QUANTIDADE_EXPEDIDO", ":QUANTIDADE_EXPEDIDO"},
                                   {"QUANTIDADE_PESO", ":QUANTIDADE_PESO"}});
    sql.Add(std::string("UPDATE ") + kTag + " KAVRO_VEN.ITEM_PEDIDO SET");
    for (size_t i = 0; i < colunas.size(); ++i) {
        sql.Add(std::string("  ") + colunas[i].first + " = " + colunas[i].second + (i + 1 < colunas.size() ? "," : ""));
    }
    sql.Add(" WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO");
}

// The order's weight without its cancelled items.
void SqlPeso(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " NVL(SUM(CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'P' THEN IT.QUANTIDADE");
    sql.Add("                ELSE IT.QUANTIDADE * (" + std::string(kPesoUnidade) + ") END), 0) peso_bruto");
    sql.Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add(" WHERE IT.SEQUENCIAL_PEDIDO = :sequencial_pedido");
    sql.Add("   AND NVL(IT.ROTULO, ' ') <> 'CANCELADO'");
}

// The customer's own address and, with :LOCAL_ENTREGA 1, each of its delivery addresses.
void SqlLocalEntrega(TStringList& sql)
{
    auto linha = [&sql](const std::string& rotulo, const std::string& valor, const std::string& nome, bool local) {
        const std::string texto = "DECODE(" + valor + ", NULL, '', '" + rotulo + "' || " + valor + ")";
        sql.Add("       " + (local ? "CASE WHEN :LOCAL_ENTREGA <> 0 THEN " + texto + " END" : texto) + " " + nome +
                ",");
    };
    sql.Add(std::string("SELECT ") + kTag);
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
    sql.Add("       CASE WHEN M.CODIGO_MODALIDADE_FRETE = C.CODIGO_MODALIDADE_FRETE THEN 1");
    sql.Add("            WHEN M.CODIGO_MODALIDADE_FRETE = P.FRETE_PADRAO THEN 1 ELSE 0 END PADRAO,");
    sql.Add("       CASE WHEN M.CODIGO_MODALIDADE_FRETE = C.CODIGO_MODALIDADE_FRETE");
    sql.Add("            THEN NVL(C.COBRAR_FRETE_VENDA, 0) ELSE 0 END COBRAR_FRETE_VENDA");
    sql.Add("  FROM KAVRO_FIS.MODALIDADE_FRETE_NFE M");
    sql.Add("  JOIN KAVRO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    sql.Add("  LEFT JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    sql.Add(" WHERE NVL(TO_NUMBER(SUBSTR(P.VERSAO_XML_NFE, 1, 1)), 0) >= 4");
    sql.Add("    OR M.CODIGO_MODALIDADE_FRETE NOT IN (3, 4)");
    sql.Add(" ORDER BY PADRAO DESC, M.CODIGO_MODALIDADE_FRETE");
}

void SqlCondicaoDesconto(TStringList& sql)
{
    sql.Add("SELECT X.*");
    sql.Add("  FROM (SELECT /*DB# 1325*/ CD.*");
    sql.Add("          FROM KAVRO_VEN.CONDICAO_DESCONTO CD");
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
    sql.Add(" WHERE B.OPERACAO = 'R' AND B.SEQUENCIAL_PEDIDO = :sequencial_pedido");
    sql.Add(" ORDER BY CP.DATA DESC, B.ID_BOLETIM_OCORRENCIA_DEV");
}

TDBMemo* Observacao(TF_DigitacaoPedidoDetalhe* form, TGroupBox*& grupo, const std::string& nomeGrupo,
                    const std::string& titulo, const std::string& nomeMemo, const std::string& campo)
{
    grupo = Cria<TGroupBox>(form, form->pnObervacao, nomeGrupo);
    grupo->SetCaption(titulo);
    return Ligado<TDBMemo>(form, grupo, nomeMemo, campo);
}

}  // namespace

TF_DigitacaoPedidoDetalhe::TF_DigitacaoPedidoDetalhe(TComponent* owner) : TF_DetailGrid5(owner)
{
    SetName("F_DigitacaoPedidoDetalhe");
    SetCaption("Detalhe Pedido");
    SetClientWidth(1016);
    SetClientHeight(712);

    B_FecharPedido = CriaBotaoBarra(this, ToolBar1, "B_FecharPedido", "&Fechar", "Fechar Pedido");
    B_FecharPedido->Font().SetStyle({fsBold});
    B_FecharPedido->Font().SetColor(clNavy);

    constroiCabecalho();
    constroiAbas();
    constroiSituacaoCliente();
    constroiConsultas();
    constroiConsultasSituacao();

    pnObervacao = Cria<TPanel>(this, this, "pnObervacao");
    pnObervacao->SetAlign(alBottom);
    pnObervacao->SetWidth(1016);
    DBMemo5 = Observacao(this, gbObservacaoPedido, "gbObservacaoPedido", " Observações do Pedido ", "DBMemo5",
                         "OBSERVACAO_PEDIDO");
    DBMemo1 = Observacao(this, gbObservacaoExpedicao, "gbObservacaoExpedicao", " Observações de Expedição ", "DBMemo1",
                         "OBSERVACAO");
    DBMemo2 = Observacao(this, gbObservacaoCorpoNota, "gbObservacaoCorpoNota", " Observações do Corpo da Nota  ",
                         "DBMemo2", "OBSERVACAO_CORPO_NOTA");
    DBMemo3 = Observacao(this, gbObservacaoFaturamento, "gbObservacaoFaturamento", " Observações Faturamento",
                         "DBMemo3", "OBSERVACAO_NOTA");
    Pausa = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };

    ligaEventos();
}

void TF_DigitacaoPedidoDetalhe::constroiCabecalho()
{
    Panel_Abaixo_DbEdits = Cria<TPanel>(this, this, "Panel_Abaixo_DbEdits");
    Panel_Abaixo_DbEdits->SetAlign(alTop);
    TPanel* topo = Panel_Abaixo_DbEdits;

    Panel7 = Linha(this, topo, "Panel7", 30);
    Label1 = Rotulo(this, Panel7, "Label1", "Pedido");
    DBText13 = Ligado<TDBText>(this, Panel7, "DBText13", "NUMERO_PEDIDO");
    DBText13->Font().SetSize(21);
    DBText13->Font().SetStyle({fsBold});
    DBText13->Font().SetColor(clNavy);
    txtSituacaoPedido = Ligado<TDBText>(this, Panel7, "txtSituacaoPedido", "SITUACAO_PED");
    txtSituacaoPedido->Font().SetColor(clWhite);
    txtSituacaoPedido->Font().SetSize(21);
    txtSituacaoPedido->Font().SetStyle({fsBold});
    txtSituacaoPedido->SetColor(clBlue);
    txtSituacaoPedido->SetAlignment(taCenter);

    Panel_Agente_Cliente = Linha(this, topo, "Panel_Agente_Cliente", 24);
    Rotulo(this, Panel_Agente_Cliente, "lblEmpresa", "Empresa");
    dbEmpresa = Ligado<TDBText>(this, Panel_Agente_Cliente, "dbEmpresa", "RAZAO_SOCIAL");
    Rotulo(this, Panel_Agente_Cliente, "lblRegiaoVenda", "Região de Venda");
    dbRegiaoVenda = Ligado<TDBText>(this, Panel_Agente_Cliente, "dbRegiaoVenda", "REGIAO_VENDA");
    Rotulo(this, Panel_Agente_Cliente, "lblDataEmissao", "Data");
    dbDataEmissao = Ligado<TDBText>(this, Panel_Agente_Cliente, "dbDataEmissao", "DATA_EMISSAO");
    Rotulo(this, Panel_Agente_Cliente, "lblCriacao", "Criação");
    dbCriacao = Ligado<TDBText>(this, Panel_Agente_Cliente, "dbCriacao", "CRIACAO");

    Panel_EquipeVenda = Linha(this, topo, "Panel_EquipeVenda", 24);
    Rotulo(this, Panel_EquipeVenda, "lblEquipeVenda", "Equipe de Venda");
    dbEquipeVenda = Ligado<TDBEdit>(this, Panel_EquipeVenda, "dbEquipeVenda", "CODIGO_EQUIPE_VENDA");
    b_EquipeVenda = Cria<TSpeedButton>(this, Panel_EquipeVenda, "b_EquipeVenda");
    DBText31 = Ligado<TDBText>(this, Panel_EquipeVenda, "DBText31", "DESCRICAO_EQUIPE_VENDA");

    Panel_AgenteCliente = Linha(this, topo, "Panel_AgenteCliente", 48);
    Rotulo(this, Panel_AgenteCliente, "lblCliente", "Cliente");
    DBEdit4 = Ligado<TDBEdit>(this, Panel_AgenteCliente, "DBEdit4", "CODIGO_ENTIDADE_CLIENTE");
    B_Cliente = Cria<TSpeedButton>(this, Panel_AgenteCliente, "B_Cliente");
    DBText2 = Ligado<TDBText>(this, Panel_AgenteCliente, "DBText2", "NOME_CLIENTE");
    Rotulo(this, Panel_AgenteCliente, "lblAgente", "Agente");
    DBEdit1 = Ligado<TDBEdit>(this, Panel_AgenteCliente, "DBEdit1", "CODIGO_ENTIDADE_REPRESENTANTE");
    b_representante = Cria<TSpeedButton>(this, Panel_AgenteCliente, "b_representante");
    DBText16 = Ligado<TDBText>(this, Panel_AgenteCliente, "DBText16", "NOME_FANTASIA_REPRESENTANTE");

    Panel_Secao = Linha(this, topo, "Panel_Secao", 24);
    Rotulo(this, Panel_Secao, "lblSecao", "Seção");
    DBEdit9 = Ligado<TDBEdit>(this, Panel_Secao, "DBEdit9", "ID_SECAO_COMERCIAL");
    b_secao = Cria<TSpeedButton>(this, Panel_Secao, "b_secao");
    DBText30 = Ligado<TDBText>(this, Panel_Secao, "DBText30", "DESCRICAO_SECAO_COMERCIAL");

    Panel_Categoria_Tabela_Condi_Esp = Linha(this, topo, "Panel_Categoria_Tabela_Condi_Esp", 144);
    Panel4 = Linha(this, Panel_Categoria_Tabela_Condi_Esp, "Panel4", 96);
    Rotulo(this, Panel4, "lblCategoria", "Categoria");
    DBEdit3 = Ligado<TDBEdit>(this, Panel4, "DBEdit3", "SEQUENCIAL_CATEGORIA_PEDIDO");
    B_Categoria = Cria<TSpeedButton>(this, Panel4, "B_Categoria");
    DBText1 = Ligado<TDBText>(this, Panel4, "DBText1", "DESCRICAO_CATEGORIA");
    Rotulo(this, Panel4, "lblTabelaPreco", "Tabela Preço");
    DBEdit5 = Ligado<TDBEdit>(this, Panel4, "DBEdit5", "NUMERO_TABELA");
    B_TabelaPreco = Cria<TSpeedButton>(this, Panel4, "B_TabelaPreco");
    DBText3 = Ligado<TDBText>(this, Panel4, "DBText3", "DESCRICAO_TABELA_PRECO");
    Rotulo(this, Panel4, "lblCondicaoPagamento", "Condição Pagamento");
    DBEdit6 = Ligado<TDBEdit>(this, Panel4, "DBEdit6", "CODIGO_CONDICAO_PAGAMENTO");
    B_CondicaoPagamento = Cria<TSpeedButton>(this, Panel4, "B_CondicaoPagamento");
    DBText4 = Ligado<TDBText>(this, Panel4, "DBText4", "DESCRICAO_CONDICAO_PAGAMENTO");
    Rotulo(this, Panel4, "lblEspecieCobranca", "Espécie Cobrança");
    DBEdit11 = Ligado<TDBEdit>(this, Panel4, "DBEdit11", "ID_ESPECIE_COBRANCA");
    B_EspeciePagamento = Cria<TSpeedButton>(this, Panel4, "B_EspeciePagamento");
    DBText5 = Ligado<TDBText>(this, Panel4, "DBText5", "DESCRICAO_ESPECIE_COBRANCA");

    pnlNotaDevolucao = Linha(this, Panel_Categoria_Tabela_Condi_Esp, "pnlNotaDevolucao", 24);
    pnlNotaDevolucao->SetVisible(false);
    Rotulo(this, pnlNotaDevolucao, "lblNotaDevolucao", "Chave Nota Devolução");
    DBNotaDevolucao = Ligado<TDBEdit>(this, pnlNotaDevolucao, "DBNotaDevolucao", "NOTA_DEVOLUCAO");
    b_nota_dev = Cria<TSpeedButton>(this, pnlNotaDevolucao, "b_nota_dev");
    DBtDev = Ligado<TDBText>(this, pnlNotaDevolucao, "DBtDev", "DESC_ENTRADA_DEV");

    pnlDataEntrega = Linha(this, Panel_Categoria_Tabela_Condi_Esp, "pnlDataEntrega", 24);
    CheckBox1 = Cria<TCheckBox>(this, pnlDataEntrega, "CheckBox1");
    CheckBox1->SetCaption("Data Entrega");
    AdrockDBDateTimeEdit1 = Ligado<TDBEdit>(this, pnlDataEntrega, "AdrockDBDateTimeEdit1", "DATA_ENTREGA");
    AdrockDBDateTimeEdit1->SetEnabled(false);
}

void TF_DigitacaoPedidoDetalhe::constroiAbas()
{
    PageControl1 = Cria<TPageControl>(this, this, "PageControl1");
    PageControl1->SetAlign(alClient);

    Tab_Produto = Aba(this, PageControl1, "Tab_Produto", "&Produtos");
    Panel_Previsao_Embarque = Linha(this, Tab_Produto, "Panel_Previsao_Embarque", 48);
    Rotulo(this, Panel_Previsao_Embarque, "lblPrevisaoEmbarque", "Previsão de Embarque");
    edtDataEmbarque = Ligado<TDBEdit>(this, Panel_Previsao_Embarque, "edtDataEmbarque", "DATA_EMBARQUE");
    gbQtdeNegociadaMixProduto = Cria<TGroupBox>(this, Panel_Previsao_Embarque, "gbQtdeNegociadaMixProduto");
    gbQtdeNegociadaMixProduto->SetCaption("Quantidade Negociada Por Pedido (Mix de Produtos)");
    edtQuantidadePrevista =
        Ligado<TDBEdit>(this, gbQtdeNegociadaMixProduto, "edtQuantidadePrevista", "QUANTIDADE_PREVISTA");
    Rotulo(this, gbQtdeNegociadaMixProduto, "lblRestante", "Restante");
    dbRestanteMixProduto =
        Ligado<TDBText>(this, gbQtdeNegociadaMixProduto, "dbRestanteMixProduto", "RESTANTE_MIX_PRODUTO");
    btnCalcular = CriaBotao<TSpeedButton>(this, gbQtdeNegociadaMixProduto, "btnCalcular", "&Calcular", "");
    ckbDistribuicaoRede = Cria<TCheckBox>(this, Panel_Previsao_Embarque, "ckbDistribuicaoRede");
    ckbDistribuicaoRede->SetCaption("Distribuição Rede");

    Panel2 = Cria<TPanel>(this, Tab_Produto, "Panel2");
    Panel2->SetAlign(alRight);
    B_Adiciona = CriaBotao<TSpeedButton>(this, Panel2, "B_Adiciona", "&Adiciona", "");
    B_Altera = CriaBotao<TSpeedButton>(this, Panel2, "B_Altera", "&Modifica", "");
    B_Exclui = CriaBotao<TSpeedButton>(this, Panel2, "B_Exclui", "&Exclui", "");
    btnListaCortesProdutos =
        CriaBotao<TSpeedButton>(this, Panel2, "btnListaCortesProdutos", "Lista de Cortes de Produtos", "");
    btnCortarProdutoPedido = CriaBotao<TSpeedButton>(this, Panel2, "btnCortarProdutoPedido", "Cortar Produto", "");
    btnLiberarPrecoVenda = CriaBotao<TSpeedButton>(this, Panel2, "btnLiberarPrecoVenda", "Liberar Preço", "");
    gbAdicionaItensBO = Cria<TGroupBox>(this, Panel2, "gbAdicionaItensBO");
    b_Composicao = CriaBotao<TSpeedButton>(this, gbAdicionaItensBO, "b_Composicao", "Incluir Produto Composição", "");
    B_AdicionaItens =
        CriaBotao<TSpeedButton>(this, gbAdicionaItensBO, "B_AdicionaItens", "Incluir Produto do Boletim", "");

    cxGridItens = Cria<TcxGrid>(this, Tab_Produto, "cxGridItens");
    cxGridItens->SetAlign(alClient);
    cxGridItensDBTV = cxGridItens->CreateView<TcxGridDBTableView>();
    cxGridItensDBTV->SetName("cxGridItensDBTV");
    cxGridItensDBTV->OptionsData().SetEditing(false);
    cxGridItensLevel1 = cxGridItens->Levels().Add();
    cxGridItensLevel1->SetName("cxGridItensLevel1");
    cxGridItensLevel1->SetGridView(cxGridItensDBTV);
    cxGridItensDBTV->OptionsView().SetGroupByBox(false);
    cxGridItensDBTV->OptionsView().SetFooter(true);
    cxGridItensDBTV->OptionsCustomize().SetColumnFiltering(false);
    cxGridItensDBTV->OptionsCustomize().SetColumnMoving(false);
    cxGridItensDBTV->OptionsCustomize().SetColumnSorting(false);
    auto coluna = [this](const std::string& nome, const char* campo, const char* titulo, bool visivel = true) {
        TcxGridDBColumn* c = cxGridItensDBTV->CreateColumn();
        c->SetName("cxGridItensDBTV" + nome);
        c->DataBinding().SetFieldName(campo);
        c->SetCaption(titulo);
        c->SetVisible(visivel);
        c->Options().SetEditing(false);
        return c;
    };
    cxGridItensDBTVCODIGO_PRODUTO = coluna("CODIGO_PRODUTO", "CODIGO_PRODUTO", "Produto");
    cxGridItensDBTVNOME = coluna("NOME", "NOME", "Descrição");
    cxGridItensDBTVDATA_VALIDADE = coluna("DATA_VALIDADE", "DATA_VALIDADE", "Validade");
    cxGridItensDBTVUNIDADES_VENDIDAS = coluna("UNIDADES_VENDIDAS", "QUANTIDADE_ITEM_FATOR", "Nº Itens", false);
    cxGridItensDBTVQUANTIDADE = coluna("QUANTIDADE", "QUANTIDADE_ITEM", "Quantidade");
    cxGridItensDBTVPESO = coluna("PESO", "PESO_ITEM", "Peso");
    cxGridItensDBTVTIPO_UNIDADE_MEDIDA = coluna("TIPO_UNIDADE_MEDIDA", "TIPO_UNIDADE_MEDIDA", "Und");
    cxGridItensDBTVVALOR_UNITARIO = coluna("VALOR_UNITARIO", "VALOR_UNITARIO", "Unitário");
    cxGridItensDBTVPRECO_MINIMO = coluna("PRECO_MINIMO", "PRECO_MINIMO", "Preço Mínimo", false);
    cxGridItensDBTVPRECO_MINIMO->Properties().SetAlignment(taRightJustify);
    cxGridItensDBTVVALOR_TOTAL = coluna("VALOR_TOTAL", "VALOR_TOTAL", "Total");
    cxGridItensDBTVQUANTIDADE_ORIGINAL = coluna("QUANTIDADE_ORIGINAL", "QUANTIDADE_ORIGINAL", "Qtde Original");
    cxGridItensDBTVQUANTIDADE_EXPEDIDO = coluna("QUANTIDADE_EXPEDIDO", "QUANTIDADE_EXPEDIDO", "Unidade");
    TcxGridDBColumn* fator = nullptr;
    for (const char* campo :
         {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "TOTAL_QUANTIDADE_ITEM", "SEQUENCIAL_LINHA",
          "QUANTIDADE_ITEM_FATOR", "ID_CAMPANHA_FIFO", "SEQUENCIAL_TABELA_PRECO"}) {
        TcxGridDBColumn* c = coluna(campo, campo, campo, false);
        if (std::string(campo) == "QUANTIDADE_ITEM_FATOR") {
            fator = c;
        }
    }
    cxGridItensDBTVNUMERO_TABELA = coluna("NUMERO_TABELA", "NUMERO_TABELA", "Código");
    cxGridItensDBTVDESCRICAO_TABELA = coluna("DESCRICAO_TABELA", "DESCRICAO_TABELA", "Tabela de Preço");
    TcxDataSummaryItems& rodape = cxGridItensDBTV->DataController().Summary().FooterSummaryItems();
    rodape.Add(cxGridItensDBTVPESO, skSum, "###,##0.000");
    rodape.Add(cxGridItensDBTVVALOR_TOTAL, skSum, "###,##0.00");
    rodape.Add(cxGridItensDBTVQUANTIDADE, skSum, "###,##0");
    rodape.Add(cxGridItensDBTVQUANTIDADE_ORIGINAL, skSum, "###,##0.000");
    rodape.Add(fator, skSum, "###,##0");
    rodape.Add(cxGridItensDBTVUNIDADES_VENDIDAS, skSum, ",##0");
    cxHintStyleController1 = Cria<TcxHintStyleController>(this, "cxHintStyleController1");

    pnlMensagemGrid = Cria<TPanel>(this, Tab_Produto, "pnlMensagemGrid");
    pnlMensagemGrid->SetAlign(alBottom);
    pnlMensagemGrid->SetCaption("* Preço unitário venda menor que o preço mínimo permitido");
    pnlMensagemGrid->SetVisible(false);

    PopupMenu5 = Cria<TPopupMenu>(this, "PopupMenu5");
    Adiciona2 = CriaItemMenu(this, PopupMenu5, "Adiciona2", "&Adiciona", "Ins");
    Modifica2 = CriaItemMenu(this, PopupMenu5, "Modifica2", "&Modifica", "Ctrl+Enter");
    Exclui2 = CriaItemMenu(this, PopupMenu5, "Exclui2", "Exclui", "Ctrl+Del");
    N2 = CriaItemMenu(this, PopupMenu5, "N2", "-");
    ListadeCortesdeProdutos1 =
        CriaItemMenu(this, PopupMenu5, "ListadeCortesdeProdutos1", "Lista de Cortes de Produtos");
    CortarProduto1 = CriaItemMenu(this, PopupMenu5, "CortarProduto1", "Cortar Produto");
    N3 = CriaItemMenu(this, PopupMenu5, "N3", "-");
    IncluirProdutoBoletim1 =
        CriaItemMenu(this, PopupMenu5, "IncluirProdutoBoletim1", "Incluir Produto do Boletim Ocorrência");
    IncluirProdutoComposicao1 =
        CriaItemMenu(this, PopupMenu5, "IncluirProdutoComposicao1", "Incluir Produto Composição");
    cxGridItens->SetPopupMenu(PopupMenu5);

    TabSheet1 = Aba(this, PageControl1, "TabSheet1", "&Descontos");
    struct Desconto {
        TLabel*& titulo;
        TDBEdit*& campo;
        TLabel*& percentual;
        const char* nome;
        const char* texto;
        const char* editor;
        const char* coluna;
    };
    for (const Desconto& d : {Desconto{lblDescontoPromocional, DBEdit2, lblPercentualPromocional, "Promocional",
                                       "Desconto Promocional", "DBEdit2", "DESCONTO_PROMOCIONAL"},
                              Desconto{lblDescontoEspecial, DBEdit7, lblPercentualEspecial, "Especial",
                                       "Desconto Especial", "DBEdit7", "DESCONTO_ESPECIAL"},
                              Desconto{lblDescontoFinanceiro, DBEdit8, lblPercentualFinanceiro, "Financeiro",
                                       "Desconto Financeiro", "DBEdit8", "DESCONTO_DUPLICATA"}}) {
        d.titulo = Rotulo(this, TabSheet1, std::string("lblDesconto") + d.nome, d.texto);
        d.campo = Ligado<TDBEdit>(this, TabSheet1, d.editor, d.coluna);
        d.percentual = Rotulo(this, TabSheet1, std::string("lblPercentual") + d.nome, "%");
    }
    Label34 = Rotulo(this, TabSheet1, "Label34", "* Desconto referênte ao Suframa");
    Label34->SetVisible(false);

    Tab_LocalEntrega = Aba(this, PageControl1, "Tab_LocalEntrega", "&Entrega");
    pnlOrdem = Linha(this, Tab_LocalEntrega, "pnlOrdem", 24);
    Rotulo(this, pnlOrdem, "lblOrdem", "Ordem");
    dbOrdemCarregamento = Ligado<TDBEdit>(this, pnlOrdem, "dbOrdemCarregamento", "ORDEM_CARREGAMENTO");
    panelPedidoCliente = Linha(this, Tab_LocalEntrega, "panelPedidoCliente", 24);
    Rotulo(this, panelPedidoCliente, "lblPedidoCliente", "Pedido Cliente");
    DBEdit12 = Ligado<TDBEdit>(this, panelPedidoCliente, "DBEdit12", "PEDIDO_CLIENTE");
    DBEdit12->SetMaxLength(15);
    DBEdit12->SetHint("Tamanho máximo de 15 posições - TecnoSpeed");
    DBEdit12->SetShowHint(true);
    Rotulo(this, panelPedidoCliente, "lblFilialCliente", "Filial Cliente");
    dbFilialCliente = Ligado<TDBEdit>(this, panelPedidoCliente, "dbFilialCliente", "OBS_CONT");
    pnlNumeroReservado = Linha(this, Tab_LocalEntrega, "pnlNumeroReservado", 24);
    Rotulo(this, pnlNumeroReservado, "lblNumeroReservado", "Número Nota  Fiscal");
    dbNumeroReservadoNota = Ligado<TDBEdit>(this, pnlNumeroReservado, "dbNumeroReservadoNota", "NUMERO_RESERVADO_NOTA");
    Rotulo(this, pnlNumeroReservado, "lblSerieReservado", "Série");
    dbSerieReservadoNota = Ligado<TDBEdit>(this, pnlNumeroReservado, "dbSerieReservadoNota", "SERIE_RESERVADO_NOTA");
    PgC_LocalEntrega = Cria<TPageControl>(this, Tab_LocalEntrega, "PgC_LocalEntrega");
    PgC_LocalEntrega->SetAlign(alClient);
    TbS_Local = Aba(this, PgC_LocalEntrega, "TbS_Local", "Local");
    dbEnderecoCliente = Ligado<TDBText>(this, TbS_Local, "dbEnderecoCliente", "ENDERECO_CLIENTE");
    dbBairroCliente = Ligado<TDBText>(this, TbS_Local, "dbBairroCliente", "BAIRRO_CLIENTE");
    dbCidadeCliente = Ligado<TDBText>(this, TbS_Local, "dbCidadeCliente", "CIDADE_CLIENTE");
    dbCepCliente = Ligado<TDBText>(this, TbS_Local, "dbCepCliente", "CEP_CLIENTE");
    dbUfCliente = Ligado<TDBText>(this, TbS_Local, "dbUfCliente", "UF_CLIENTE");
    DBLookupComboBox2 = Ligado<TDBLookupComboBox>(this, TbS_Local, "DBLookupComboBox2", "SEQUENCIAL_LOCAL_ENTREGA");
    DBLookupComboBox2->SetKeyField("SEQUENCIAL_LOCAL_ENTREGA");
    DBLookupComboBox2->SetListField("ENDERECO_LOCAL_ENTREGA");
    B_Local_Entrega = Cria<TSpeedButton>(this, TbS_Local, "B_Local_Entrega");
    lb_bairro_local_entrega = Rotulo(this, TbS_Local, "lb_bairro_local_entrega", "");
    lb_cidade_local_entrega = Rotulo(this, TbS_Local, "lb_cidade_local_entrega", "");
    lb_cep_local_entrega = Rotulo(this, TbS_Local, "lb_cep_local_entrega", "");
    lb_uf_local_entrega = Rotulo(this, TbS_Local, "lb_uf_local_entrega", "");
    check_enderecoprincipal = Cria<TCheckBox>(this, TbS_Local, "check_enderecoprincipal");
    check_enderecoprincipal->SetCaption("Endereço Principal");
    check_outro = Cria<TCheckBox>(this, TbS_Local, "check_outro");
    check_outro->SetCaption("Outro");
    TbS_HistoricoReentrega = Aba(this, PgC_LocalEntrega, "TbS_HistoricoReentrega", "Histórico Reentrega");
    cxGrid_HistoricoReentrega = Cria<TcxGrid>(this, TbS_HistoricoReentrega, "cxGrid_HistoricoReentrega");
    cxGrid_HistoricoReentrega->SetAlign(alClient);
    View_HistoricoReentrega = cxGrid_HistoricoReentrega->CreateView<TcxGridDBTableView>();
    View_HistoricoReentrega->SetName("View_HistoricoReentrega");
    View_HistoricoReentrega->OptionsData().SetEditing(false);
    View_HistoricoReentrega->OptionsView().SetGroupByBox(false);
    cxGrid_HistoricoReentregaLevel1 = cxGrid_HistoricoReentrega->Levels().Add();
    cxGrid_HistoricoReentregaLevel1->SetName("cxGrid_HistoricoReentregaLevel1");
    cxGrid_HistoricoReentregaLevel1->SetGridView(View_HistoricoReentrega);
    for (auto [campo, titulo] : {std::pair{"ROMANEIO", "Romaneio"},
                                 {"ID_BOLETIM_OCORRENCIA_DEV", "Boletim Ocorrência"},
                                 {"MOTIVO_OCORRENCIA", "Motivo"},
                                 {"OBSERVACAO", "Observação"},
                                 {"USUARIO", "Usuário"},
                                 {"DATA", "Data"}}) {
        TcxGridDBColumn* c = View_HistoricoReentrega->CreateColumn();
        c->SetName(std::string("View_HistoricoReentrega") + campo);
        c->DataBinding().SetFieldName(campo);
        c->SetCaption(titulo);
        c->Options().SetEditing(false);
    }

    TabFretes = Aba(this, PageControl1, "TabFretes", "&Fretes");
    lblValorFrete = Rotulo(this, TabFretes, "lblValorFrete", "Valor do Frete ");
    edtValorFrete = Ligado<TDBEdit>(this, TabFretes, "edtValorFrete", "VALOR_FRETE");
    Rotulo(this, TabFretes, "lblModalidadeFrete", "Modalidade Frete");
    dblkModalidadeFrete = Ligado<TDBLookupComboBox>(this, TabFretes, "dblkModalidadeFrete", "CODIGO_MODALIDADE_FRETE");
    dblkModalidadeFrete->SetKeyField("CODIGO_MODALIDADE_FRETE");
    dblkModalidadeFrete->SetListField("DESC_MODALIDADE");
    chkCobrarFrete = Cria<TcxDBCheckBox>(this, TabFretes, "chkCobrarFrete");
    chkCobrarFrete->SetCaption("Cobrar Frete do Cliente");
    chkCobrarFrete->DataBinding().SetDataField("COBRAR_FRETE_VENDA");

    Tab_Exp = Aba(this, PageControl1, "Tab_Exp", "E&xportação");
    Rotulo(this, Tab_Exp, "lblPortoOrigem", "Porto Origem");
    DBEdit14 = Ligado<TDBEdit>(this, Tab_Exp, "DBEdit14", "SEQUENCIAL_PORTO");
    b_porto = Cria<TSpeedButton>(this, Tab_Exp, "b_porto");
    dbDescricaoPorto = Ligado<TDBText>(this, Tab_Exp, "dbDescricaoPorto", "DESCRICAO_PORTO");

    tabRemessaContaOrdem = Aba(this, PageControl1, "tabRemessaContaOrdem", "Remessa por Conta e Ordem");
    Rotulo(this, tabRemessaContaOrdem, "lblClienteRemessa", "Cliente Nota Remessa");
    DBEdit15 = Ligado<TDBEdit>(this, tabRemessaContaOrdem, "DBEdit15", "CODIGO_CLIENTE_REMESSA");
    SpeedButton4 = Cria<TSpeedButton>(this, tabRemessaContaOrdem, "SpeedButton4");
    dbRazaoClienteRemessa =
        Ligado<TDBText>(this, tabRemessaContaOrdem, "dbRazaoClienteRemessa", "RAZAO_CLIENTE_REMESSA");
    tabRemessaContaOrdemPanelSituacaoSEFAZ =
        Cria<TPanel>(this, tabRemessaContaOrdem, "tabRemessaContaOrdemPanelSituacaoSEFAZ");
    Rotulo(this, tabRemessaContaOrdemPanelSituacaoSEFAZ, "lblSituacaoSefazRemessa", "Situação SEFAZ");
    tabRemessaContaOrdemPanelSituacaoSEFAZ->SetCaption("NEGATIVADO - INATIVO NA SEFAZ");
    tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);
    Rotulo(this, tabRemessaContaOrdem, "lblObservacaoRemessa", "Observação Dados Adic. Nota Remessa");
    DBMemoObservacaoNotaRemessa =
        Ligado<TDBMemo>(this, tabRemessaContaOrdem, "DBMemoObservacaoNotaRemessa", "OBSERVACAO_NOTA_REMESSA");

    constroiDistribuicaoRede();

    tabComissao = Aba(this, PageControl1, "tabComissao", "Comissão");
    DBGridComissao = Cria<TDBGrid>(this, tabComissao, "DBGridComissao");
    DBGridComissao->SetAlign(alClient);
}

void TF_DigitacaoPedidoDetalhe::constroiSituacaoCliente()
{
    gbSituacaoCliente = Cria<TGroupBox>(this, this, "gbSituacaoCliente");
    gbSituacaoCliente->SetCaption("Situação do Cliente ");
    pnlSituacao = Cria<TPanel>(this, gbSituacaoCliente, "pnlSituacao");
    // Each figure after the label that names it, the customer's and then the network's.
    Rotulo(this, pnlSituacao, "lblLimiteCredito", "Limite Crédito");
    dbLimiteCreditoC = Ligado<TDBText>(this, pnlSituacao, "dbLimiteCreditoC", "VALOR_CREDITO_TOTAL");
    dbLimiteCreditoR = Ligado<TDBText>(this, pnlSituacao, "dbLimiteCreditoR", "VALOR_CREDITO_TOTAL");
    Rotulo(this, pnlSituacao, "lblTolerancia", "Tolerância");
    dbTolLimiteCreditoC = Ligado<TDBText>(this, pnlSituacao, "dbTolLimiteCreditoC", "VALOR_TOLERANCIA_CTG");
    dbTolLimiteCreditoR = Ligado<TDBText>(this, pnlSituacao, "dbTolLimiteCreditoR", "VALOR_TOLERANCIA_CTG");
    Rotulo(this, pnlSituacao, "lblDebito", "Débito");
    dbDebitoC = Ligado<TDBText>(this, pnlSituacao, "dbDebitoC", "VALOR_DEBITO_FINANCEIRO");
    dbDebitoR = Ligado<TDBText>(this, pnlSituacao, "dbDebitoR", "VALOR_DEBITO_FINANCEIRO");
    Rotulo(this, pnlSituacao, "lblPedidosPendentes", "Pedidos Pendentes");
    dbPedPendenteC = Ligado<TDBText>(this, pnlSituacao, "dbPedPendenteC", "VALOR_DEBITO_PED_EXIBICAO");
    dbPedPendenteR = Ligado<TDBText>(this, pnlSituacao, "dbPedPendenteR", "VALOR_DEBITO_PED_EXIBICAO");
    Rotulo(this, pnlSituacao, "lblSaldo", "Saldo");
    dbSaldoC = Ligado<TDBText>(this, pnlSituacao, "dbSaldoC", "VALOR_DISPONIVEL_EXIBICAO");
    dbSaldoR = Ligado<TDBText>(this, pnlSituacao, "dbSaldoR", "VALOR_DISPONIVEL_EXIBICAO");
    Label20 = Rotulo(this, pnlSituacao, "Label20", "Limite p/ Pedido");
    dbLimitePedidoC = Ligado<TDBText>(this, pnlSituacao, "dbLimitePedidoC", "VALOR_LIMITE_PEDIDO");
    dbLimitePedidoR = Ligado<TDBText>(this, pnlSituacao, "dbLimitePedidoR", "VALOR_LIMITE_PEDIDO_REDE");
    for (TDBText* rede :
         {dbLimitePedidoR, dbLimiteCreditoR, dbTolLimiteCreditoR, dbDebitoR, dbSaldoR, dbPedPendenteR}) {
        rede->SetVisible(false);
    }
    DBText6 = Ligado<TDBText>(this, pnlSituacao, "DBText6", "DESCRICAO_SITUACAO");
    pnlVencimentos = Cria<TPanel>(this, gbSituacaoCliente, "pnlVencimentos");
    dbVencimentos = Ligado<TDBText>(this, pnlVencimentos, "dbVencimentos", "VENCIMENTOS");
    B_SolicitaCredito = CriaBotao<TSpeedButton>(this, pnlVencimentos, "B_SolicitaCredito", "Solicitar &Crédito", "");
    Rotulo(this, pnlVencimentos, "lblMinimoParcela", "Mínimo Parcela");
    dbMinimoParcela = Ligado<TDBText>(this, pnlVencimentos, "dbMinimoParcela", "DESCR_VALOR_MIN_PARCELA");
    pnlSituacaoPagamento = Cria<TPanel>(this, gbSituacaoCliente, "pnlSituacaoPagamento");
    Rotulo(this, pnlSituacaoPagamento, "lblSituacaoPagamento", "Situação Pagamento");
    dbSituacaoPagamento =
        Ligado<TDBText>(this, pnlSituacaoPagamento, "dbSituacaoPagamento", "DESCRICAO_CARTAO_SITUACAO");
    btnSituacaoPagamento = Cria<TSpeedButton>(this, pnlSituacaoPagamento, "btnSituacaoPagamento");
    Panel5 = Cria<TPanel>(this, gbSituacaoCliente, "Panel5");
    btnAtualizaLimiteCredito =
        CriaBotao<TSpeedButton>(this, Panel5, "btnAtualizaLimiteCredito", "Atualizar Situação do Cliente", "");
    pnlLogoAnaliseCredito = Cria<TPanel>(this, Panel5, "pnlLogoAnaliseCredito");
    pnlLogoAnaliseCredito->SetVisible(false);
    imgFoto = Cria<TImage>(this, pnlLogoAnaliseCredito, "imgFoto");
    dbObsAtualizacaoLimiteCredito =
        Ligado<TDBMemo>(this, Panel5, "dbObsAtualizacaoLimiteCredito", "OBSERVACAO_ATUALIZACAO");
    gbConsultaSefaz = Cria<TGroupBox>(this, this, "gbConsultaSefaz");
    gbConsultaSefaz->SetCaption("Situação Cliente Sefaz");
    Rotulo(this, gbConsultaSefaz, "lblSituacaoSefaz", "Situação");
    txtSituacaoConsultaSefaz = Cria<TLabel>(this, gbConsultaSefaz, "txtSituacaoConsultaSefaz");
    txtSituacaoConsultaSefaz->SetCaption("CONSULTAR SINTEGRA");
    btnHabilitaPedido = CriaBotao<TSpeedButton>(this, gbConsultaSefaz, "btnHabilitaPedido", "&Habilitar Pedido", "");
}

void TF_DigitacaoPedidoDetalhe::constroiConsultas()
{
    Q_Cliente = CriaQuery(this, "Q_Cliente");
    Q_Cliente->SQL().Add(std::string("SELECT ") + kTag +
                         " E.ID_ENTIDADE, C.CGC_MATRIZ, C.TIPO_LIMITE_PEDIDO, C.CODIGO_CLIENTE,");
    Q_Cliente->SQL().Add(
        "       C.UF, KAVRO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(C.CODIGO_CLIENTE, :CODIGO_EMPRESA) NOME,");
    Q_Cliente->SQL().Add("       C.EXIGE_INF_PEDIDO_COMPRA_XML,");
    Q_Cliente->SQL().Add("       (SELECT COUNT(*) FROM KAVRO_VEN.SECAO_COMERCIAL_CLIENTE SC");
    Q_Cliente->SQL().Add("         WHERE SC.CODIGO_CLIENTE = C.CODIGO_CLIENTE) TEM_SECAO,");
    Q_Cliente->SQL().Add("       NVL(C.IGNORAR_LIMITE_CREDITO_MATRIZ, 0) IGNORAR_LIMITE_CREDITO_MATRIZ");
    Q_Cliente->SQL().Add("  FROM KAVRO_VEN.ENTIDADE E");
    Q_Cliente->SQL().Add("  LEFT JOIN KAVRO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE");
    Q_Cliente->SQL().Add(" WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
    Q_Entidade = CriaQuery(this, "Q_Entidade");
    Q_Entidade->SQL().Add("SELECT /*PRG#270*/ ENTIDADE.ID_ENTIDADE");
    Q_Entidade->SQL().Add("  FROM KAVRO_VEN.ENTIDADE");
    Q_Entidade->SQL().Add(" WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
    Q_Entidade->ParamByName("CODIGO_ENTIDADE")->SetDataType(ftFloat);

    Q_Credito_Cliente = CriaQuery(this, "Q_Credito_Cliente");
    DsQ_Credito_Cliente = Cria<TDataSource>(this, "DsQ_Credito_Cliente");
    DsQ_Credito_Cliente->SetDataSet(Q_Credito_Cliente);
    for (TDBText* t :
         {dbLimiteCreditoC, dbTolLimiteCreditoC, dbSaldoC, dbLimitePedidoC, dbPedPendenteC, dbDebitoC, dbLimitePedidoR,
          dbLimiteCreditoR, dbTolLimiteCreditoR, dbDebitoR, dbSaldoR, dbPedPendenteR, DBText6, dbVencimentos}) {
        t->SetDataSource(DsQ_Credito_Cliente);
    }
    dbObsAtualizacaoLimiteCredito->SetDataSource(DsQ_Credito_Cliente);
    Q_CreditoCliente = CriaQuery(this, "Q_CreditoCliente");
    SqlCreditoCliente(Q_CreditoCliente->SQL());
    Q_CreditoClienteRPL = CriaQuery(this, "Q_CreditoClienteRPL");
    SqlCreditoClienteRpl(Q_CreditoClienteRPL->SQL());
    Q_Categoria = CriaQuery(this, "Q_Categoria");
    Q_Categoria->SQL().Add(std::string("SELECT ") + kTag + " BLOQUEIO_POR_LIMITE, NECESSITA_APROVACAO, SUB_OPERACAO,");
    Q_Categoria->SQL().Add("       GERAR_NOTA_REMESSA, INFORMAR_QTDE_AUX_MOV_ESTOQUE, UTILIZA_COTA_ESTOQUE");
    Q_Categoria->SQL().Add("  FROM KAVRO_VEN.CATEGORIA_PEDIDO");
    Q_Categoria->SQL().Add(" WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :sequencial_categoria_pedido");
    Q_Pedidos_Dia = CriaQuery(this, "Q_Pedidos_Dia");
    SqlPedidosDia(Q_Pedidos_Dia->SQL());
    prcAtualizaHistCreditoCliente = Cria<TStoredProc>(this, "prcAtualizaHistCreditoCliente");
    prcAtualizaHistCreditoCliente->SetDatabaseName("Data_Base");
    prcAtualizaHistCreditoCliente->SetStoredProcName("KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE");
    Q_LogoAnaliseCredito = CriaQuery(this, "Q_LogoAnaliseCredito");
    Q_LogoAnaliseCredito->SQL().Add(std::string("SELECT ") + kTag + " T.ID_TIPO_ANALISE_CREDITO, T.SUPPLIER_LOGOTIPO");
    Q_LogoAnaliseCredito->SQL().Add("  FROM KAVRO_FIN.TIPO_ANALISE_CREDITO T");
    Q_LogoAnaliseCredito->SQL().Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE");
    Q_LogoAnaliseCredito->SQL().Add(" WHERE T.CODIGO_CLIENTE = :codigo_cliente AND C.FORMA_ANALISE_CREDITO = 2");
    DsLogoAnaliseCredito = Cria<TDataSource>(this, "DsLogoAnaliseCredito");
    DsLogoAnaliseCredito->SetDataSet(Q_LogoAnaliseCredito);
    Q_ValidaBotaoSolicitaCredito = CriaQuery(this, "Q_ValidaBotaoSolicitaCredito");
    Q_ValidaBotaoSolicitaCredito->SQL().Add(std::string("SELECT ") + kTag + " P.ATIVAR_CONTROLE_ANALI_CREDITO,");
    Q_ValidaBotaoSolicitaCredito->SQL().Add("       PAC.SOLICITAR_CREDITO");
    Q_ValidaBotaoSolicitaCredito->SQL().Add("  FROM KAVRO_VEN.PARAMETROS P");
    Q_ValidaBotaoSolicitaCredito->SQL().Add("  JOIN KAVRO_VEN.PERMISSAO_ANALISE_CREDITO PAC");
    Q_ValidaBotaoSolicitaCredito->SQL().Add("    ON PAC.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND PAC.USUARIO = USER");
    Q_ValidaBotaoSolicitaCredito->SQL().Add(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");

    UpdQ_Item_Pedido = Cria<TUpdateSQL>(this, "UpdQ_Item_Pedido");
    SqlInsereItemPedido(UpdQ_Item_Pedido->InsertSQL());
    SqlModificaItemPedido(UpdQ_Item_Pedido->ModifySQL());
    UpdQ_Item_Pedido->DeleteSQL().Add(std::string("DELETE ") + kTag + " FROM KAVRO_VEN.ITEM_PEDIDO");
    UpdQ_Item_Pedido->DeleteSQL().Add(" WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO");
    Q_Item_Pedido = CriaQuery(this, "Q_Item_Pedido");
    Q_Item_Pedido->SetCachedUpdates(true);
    Q_Item_Pedido->SetUpdateObject(UpdQ_Item_Pedido);
    SqlItemPedido(Q_Item_Pedido->SQL());
    // Null until the dollar index is first set.
    Q_Item_Pedido->ParamByName("V_INDICE_DOLAR")->SetDataType(ftFloat);
    DSQ_Item_Pedido = Cria<TDataSource>(this, "DSQ_Item_Pedido");
    DSQ_Item_Pedido->SetDataSet(Q_Item_Pedido);
    cxGridItensDBTV->DataController().SetDataSource(DSQ_Item_Pedido);
    Q_Peso = CriaQuery(this, "Q_Peso");
    SqlPeso(Q_Peso->SQL());
    Q_UpdateItemPedido = CriaQuery(this, "Q_UpdateItemPedido");
    SqlUpdateItemPedido(Q_UpdateItemPedido->SQL());
    Q_ExcluirPedido = CriaQuery(this, "Q_ExcluirPedido");
    Q_ExcluirPedido->SQL().Add("BEGIN");
    Q_ExcluirPedido->SQL().Add(std::string("  DELETE ") + kTag +
                               " FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
    Q_ExcluirPedido->SQL().Add("  COMMIT;");
    Q_ExcluirPedido->SQL().Add("END;");

    Q_LocalEntrega = CriaQuery(this, "Q_LocalEntrega");
    SqlLocalEntrega(Q_LocalEntrega->SQL());
    DS_LocalEntrega = Cria<TDataSource>(this, "DS_LocalEntrega");
    DS_LocalEntrega->SetDataSet(Q_LocalEntrega);
    DBLookupComboBox2->SetListSource(DS_LocalEntrega);
    for (TDBText* t : {dbEnderecoCliente, dbBairroCliente, dbCidadeCliente, dbCepCliente, dbUfCliente}) {
        t->SetDataSource(DS_LocalEntrega);
    }

    Q_ModalidadePadrao = CriaQuery(this, "Q_ModalidadePadrao");
    SqlModalidadePadrao(Q_ModalidadePadrao->SQL());
    DS_ModalidadePadrao = Cria<TDataSource>(this, "DS_ModalidadePadrao");
    DS_ModalidadePadrao->SetDataSet(Q_ModalidadePadrao);
    dblkModalidadeFrete->SetListSource(DS_ModalidadePadrao);
    Q_CondicaoDesconto = CriaQuery(this, "Q_CondicaoDesconto");
    SqlCondicaoDesconto(Q_CondicaoDesconto->SQL());
    Q_HistoricoReentrega = CriaQuery(this, "Q_HistoricoReentrega");
    SqlHistoricoReentrega(Q_HistoricoReentrega->SQL());
    DS_HistoricoReentrega = Cria<TDataSource>(this, "DS_HistoricoReentrega");
    DS_HistoricoReentrega->SetDataSet(Q_HistoricoReentrega);
    View_HistoricoReentrega->DataController().SetDataSource(DS_HistoricoReentrega);
    Q_ItemComissao = CriaQuery(this, "Q_ItemComissao");
    DS_ItemComissao = Cria<TDataSource>(this, "DS_ItemComissao");
    DS_ItemComissao->SetDataSet(Q_ItemComissao);
    DBGridComissao->SetDataSource(DS_ItemComissao);

    for (auto [q, nome] : {std::pair{&Q_PPL_TABELA_PRECO, "Q_PPL_TABELA_PRECO"},
                           {&Q_CALCULA_FATOR, "Q_CALCULA_FATOR"},
                           {&Q_Valor, "Q_Valor"},
                           {&Q_PercentualAgente, "Q_PercentualAgente"},
                           {&Q_TipoComissao, "Q_TipoComissao"},
                           {&Q_VerificaExpedicao, "Q_VerificaExpedicao"},
                           {&Q_LiberacaoPreco, "Q_LiberacaoPreco"},
                           {&Q_Composicao, "Q_Composicao"},
                           {&Q_boletim_ocorrencia_dev_item, "Q_boletim_ocorrencia_dev_item"},
                           {&Q_IncluirItemRefaturamento, "Q_IncluirItemRefaturamento"},
                           {&Q_LocalizaColuna, "Q_LocalizaColuna"},
                           {&Q_BuscaSituacao, "Q_BuscaSituacao"},
                           {&Q_EspecieCobranca, "Q_EspecieCobranca"},
                           {&Q_VerificaTabelaPrecoCliente, "Q_VerificaTabelaPrecoCliente"}}) {
        *q = CriaQuery(this, nome);
    }
    Q_LocalizaColuna->SQL().Add(SqlColunasDistribuicao());
    constroiConsultasPreco();
    constroiConsultasBoletim();
}

void TF_DigitacaoPedidoDetalhe::ligaEventos()
{
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    B_FecharPedido->OnClick = [this](TObject* s) { B_FecharPedidoClick(s); };
    B_Grava->OnClick = [this](TObject* s) { B_GravaClick(s); };
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    OnCloseQuery = [this](TObject* s, bool& pode) { FormCloseQuery(s, pode); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    Q_ItemComissao->AfterOpen = [this](TDataSet* d) { Q_ItemComissaoAfterOpen(d); };

    auto tecla = [](auto metodo, TF_DigitacaoPedidoDetalhe* form) {
        return [form, metodo](TObject* s, Word& k, TShiftState sh) { (form->*metodo)(s, k, sh); };
    };
    auto clique = [](auto metodo, TF_DigitacaoPedidoDetalhe* form) {
        return [form, metodo](TObject* s) { (form->*metodo)(s); };
    };
    using F = TF_DigitacaoPedidoDetalhe;
    DBEdit4->OnEnter = clique(&F::DBEdit4Enter, this);
    DBEdit4->OnExit = clique(&F::DBEdit4Exit, this);
    DBEdit4->OnKeyDown = tecla(&F::DBEdit4KeyDown, this);
    B_Cliente->OnClick = clique(&F::B_ClienteClick, this);
    DBEdit1->OnExit = clique(&F::DBEdit1Exit, this);
    DBEdit1->OnKeyDown = tecla(&F::DBEdit1KeyDown, this);
    b_representante->OnClick = clique(&F::b_representanteClick, this);
    DBEdit3->OnExit = clique(&F::DBEdit3Exit, this);
    DBEdit3->OnKeyDown = tecla(&F::DBEdit3KeyDown, this);
    B_Categoria->OnClick = clique(&F::B_CategoriaClick, this);
    DBEdit5->OnExit = clique(&F::DBEdit5Exit, this);
    DBEdit5->OnKeyDown = tecla(&F::DBEdit5KeyDown, this);
    B_TabelaPreco->OnClick = clique(&F::B_TabelaPrecoClick, this);
    DBEdit6->OnExit = clique(&F::DBEdit6Exit, this);
    DBEdit6->OnKeyDown = tecla(&F::DBEdit6KeyDown, this);
    B_CondicaoPagamento->OnClick = clique(&F::B_CondicaoPagamentoClick, this);
    DBEdit11->OnExit = clique(&F::DBEdit11Exit, this);
    DBEdit11->OnKeyDown = tecla(&F::DBEdit11KeyDown, this);
    B_EspeciePagamento->OnClick = clique(&F::B_EspeciePagamentoClick, this);
    DBEdit12->OnExit = clique(&F::DBEdit12Exit, this);
    dbEquipeVenda->OnExit = clique(&F::dbEquipeVendaExit, this);
    dbEquipeVenda->OnKeyDown = tecla(&F::dbEquipeVendaKeyDown, this);
    b_EquipeVenda->OnClick = clique(&F::b_EquipeVendaClick, this);
    DBEdit9->OnExit = clique(&F::DBEdit9Exit, this);
    DBEdit9->OnKeyDown = tecla(&F::DBEdit9KeyDown, this);
    b_secao->OnClick = clique(&F::b_secaoClick, this);
    dblkModalidadeFrete->OnCloseUp = clique(&F::dblkModalidadeFreteCloseUp, this);
    chkCobrarFrete->Properties().OnChange = clique(&F::cxDBCheckBox1PropertiesChange, this);
    PageControl1->OnChange = clique(&F::PageControl1Change, this);
    CheckBox1->OnClick = clique(&F::CheckBox1Click, this);
    B_Novo->OnClick = clique(&F::B_NovoClick, this);
    cxGridItensDBTV->OnDblClick = clique(&F::cxGridItensDBTVDblClick, this);
    cxGridItensDBTV->OnCustomDrawCell = [this](TcxCustomGridTableView* v, TcxCanvas* c, TcxGridTableDataCellViewInfo* i,
                                               bool& d) { cxGridItensDBTVCustomDrawCell(v, c, i, d); };
    cxGridItensDBTV->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
        cxGridItensDBTVMouseMove(s, sh, x, y);
    };
    cxGridItensDBTV->OnMouseLeave = clique(&F::cxGridItensDBTVMouseLeave, this);
    auto evento = [](auto metodo, TF_DigitacaoPedidoDetalhe* form) {
        return [form, metodo](TDataSet* d) { (form->*metodo)(d); };
    };
    Q_Item_Pedido->BeforeOpen = evento(&F::Q_Item_PedidoBeforeOpen, this);
    Q_Item_Pedido->AfterOpen = evento(&F::Q_Item_PedidoAfterOpen, this);
    Q_Item_Pedido->BeforeInsert = evento(&F::Q_Item_PedidoBeforeInsert, this);
    Q_Item_Pedido->AfterInsert = evento(&F::Q_Item_PedidoAfterInsert, this);
    Q_Item_Pedido->BeforeDelete = evento(&F::Q_Item_PedidoBeforeDelete, this);
    Q_Item_Pedido->AfterDelete = evento(&F::Q_Item_PedidoAfterDelete, this);
    Q_Item_Pedido->BeforePost = evento(&F::Q_Item_PedidoBeforePost, this);
    Q_Item_Pedido->AfterPost = evento(&F::Q_Item_PedidoAfterPost, this);
    Q_Item_Pedido->AfterScroll = evento(&F::Q_Item_PedidoAfterScroll, this);
    Q_Peso->AfterOpen = evento(&F::Q_PesoAfterOpen, this);
    Q_HistoricoReentrega->BeforeOpen = evento(&F::Q_HistoricoReentregaBeforeOpen, this);
    Q_IncluirItemRefaturamento->BeforePost = evento(&F::Q_IncluirItemRefaturamentoBeforePost, this);
    Q_IncluirItemRefaturamento->AfterPost = evento(&F::Q_IncluirItemRefaturamentoAfterPost, this);
    B_Adiciona->OnClick = clique(&F::B_AdicionaClick, this);
    Adiciona2->OnClick = clique(&F::B_AdicionaClick, this);
    B_Altera->OnClick = clique(&F::B_AlteraClick, this);
    Modifica2->OnClick = clique(&F::B_AlteraClick, this);
    B_Exclui->OnClick = clique(&F::B_ExcluiClick, this);
    Exclui2->OnClick = clique(&F::B_ExcluiClick, this);
    btnListaCortesProdutos->OnClick = clique(&F::btnListaCortesProdutosClick, this);
    ListadeCortesdeProdutos1->OnClick = clique(&F::btnListaCortesProdutosClick, this);
    btnCortarProdutoPedido->OnClick = clique(&F::btnCortarProdutoPedidoClick, this);
    CortarProduto1->OnClick = clique(&F::btnCortarProdutoPedidoClick, this);
    B_AdicionaItens->OnClick = clique(&F::B_AdicionaItensClick, this);
    IncluirProdutoBoletim1->OnClick = clique(&F::B_AdicionaItensClick, this);
    b_Composicao->OnClick = clique(&F::b_ComposicaoClick, this);
    IncluirProdutoComposicao1->OnClick = clique(&F::b_ComposicaoClick, this);
    btnLiberarPrecoVenda->OnClick = clique(&F::btnLiberarPrecoVendaClick, this);
    B_SolicitaCredito->OnClick = clique(&F::B_SolicitaCreditoClick, this);
    btnSituacaoPagamento->OnClick = clique(&F::btnSituacaoPagamentoClick, this);
    btnAtualizaLimiteCredito->OnClick = clique(&F::btnAtualizaLimiteCreditoClick, this);
    btnHabilitaPedido->OnClick = clique(&F::btnHabilitaPedidoClick, this);
    edtQuantidadePrevista->OnExit = clique(&F::edtQuantidadePrevistaExit, this);
    btnCalcular->OnClick = clique(&F::btnCalcularClick, this);
    Q_Cliente->AfterOpen = [this](TDataSet* d) { Q_ClienteAfterOpen(d); };
    Q_Categoria->AfterOpen = [this](TDataSet* d) { Q_CategoriaAfterOpen(d); };
    Q_Credito_Cliente->AfterOpen = [this](TDataSet* d) { Q_Credito_ClienteAfterOpen(d); };
    Q_CondicaoDesconto->BeforeOpen = [this](TDataSet* d) { Q_CondicaoDescontoBeforeOpen(d); };
    ligaEventosEntrega();
}

void TF_DigitacaoPedidoDetalhe::ligaEventosEntrega()
{
    using F = TF_DigitacaoPedidoDetalhe;
    auto clique = [this](void (F::*metodo)(TObject*)) { return [this, metodo](TObject* s) { (this->*metodo)(s); }; };
    auto tecla = [this](void (F::*metodo)(TObject*, Word&, TShiftState)) {
        return [this, metodo](TObject* s, Word& k, TShiftState sh) { (this->*metodo)(s, k, sh); };
    };
    AdrockDBDateTimeEdit1->OnEnter = clique(&F::AdrockDBDateTimeEdit1Enter);
    AdrockDBDateTimeEdit1->OnExit = clique(&F::AdrockDBDateTimeEdit1Exit);
    AdrockDBDateTimeEdit1->OnChange = clique(&F::AdrockDBDateTimeEdit1PropertiesChange);
    check_enderecoprincipal->OnClick = clique(&F::check_enderecoprincipalClick);
    check_outro->OnClick = clique(&F::check_outroClick);
    B_Local_Entrega->OnClick = clique(&F::B_Local_EntregaClick);
    DBLookupComboBox2->OnCloseUp = clique(&F::DBLookupComboBox2CloseUp);
    DBLookupComboBox2->OnExit = clique(&F::DBLookupComboBox2Exit);
    b_porto->OnClick = clique(&F::b_portoClick);
    DBEdit14->OnExit = clique(&F::DBEdit14Exit);
    DBEdit14->OnKeyDown = tecla(&F::DBEdit14KeyDown);
    SpeedButton4->OnClick = clique(&F::SpeedButton4Click);
    DBEdit15->OnExit = clique(&F::DBEdit15Exit);
    DBEdit15->OnKeyDown = tecla(&F::DBEdit15KeyDown);
    b_nota_dev->OnClick = clique(&F::b_nota_devClick);
    DBNotaDevolucao->OnExit = clique(&F::DBNotaDevolucaoExit);
    DBNotaDevolucao->OnKeyDown = tecla(&F::DBNotaDevolucaoKeyDown);
}

TF_DigitacaoPedidoDetalhe::~TF_DigitacaoPedidoDetalhe()
{
    if (F_DigitacaoPedidoDetalhe == this) {
        F_DigitacaoPedidoDetalhe = nullptr;
    }
}

void TF_DigitacaoPedidoDetalhe::FormCreate(TObject* Sender)
{
    cxGridDistribuicaoRede->LookAndFeel().SetNativeStyle(false);
    v_gerado_automatico_ordem_transferencia = false;
    TF_DetailGrid5::FormCreate(Sender);
    promocional_ate = 0;
    especial_ate = 0;
    financeiro_ate = 0;
    F_LiberacaoPreco = NewForm<TF_LiberacaoPreco>(this);

    TDataSource* cabecalho = F_DigitacaoPedido->DS_MainTable;
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        auto* ligado = dynamic_cast<TFieldLinkedControl*>(c);
        if (ligado == nullptr || ligado->DataSource() != nullptr) {
            continue;
        }
        const bool observacao = dynamic_cast<TDBMemo*>(c) != nullptr && c != dbObsAtualizacaoLimiteCredito;
        ligado->SetDataSource(observacao ? F_DigitacaoPedido->DS_Observacoes : cabecalho);
    }
    dbEmpresa->SetDataSource(F_DigitacaoPedido->DsQ_Empresa);
    chkCobrarFrete->DataBinding().SetDataSource(cabecalho);
}

void TF_DigitacaoPedidoDetalhe::FormDestroy(TObject* /*Sender*/)
{
    if (F_LiberacaoPreco != nullptr && F_LiberacaoPreco->Owner() == this) {
        F_LiberacaoPreco->Free();
    }
}

void TF_DigitacaoPedidoDetalhe::FormShow(TObject* Sender)
{
    TF_DigitacaoPedido* lista = F_DigitacaoPedido;
    TQuery* parametros = lista->Q_Parametros;
    auto parametro = [parametros](const char* coluna) { return parametros->FieldByName(coluna)->AsInteger(); };
    auto campo = [this](const char* coluna) { return MainTable->FieldByName(coluna); };
    const bool editando = MainTable->State() == dsEdit;
    const bool inserindo = MainTable->State() == dsInsert;

    // 1-2
    TF_DetailGrid5::FormShow(Sender);
    OnCommit = [this](bool exclusao) { GravaObservacoesAoConfirmar(exclusao); };
    vProducaoSobEncomenda = lista->Q_Empresa->FieldByName("UTILIZA_PRODUCAO_ENCOMENDA")->AsInteger() == 1;
    // 3-4
    const bool multiTabela = VarToStr(ParametroSistema("MULTI_TABELA_APP_PEDIDO")) == "1";
    cxGridItensDBTV->OptionsView().SetColumnAutoWidth(!multiTabela);
    cxGridItensDBTVNUMERO_TABELA->SetVisible(multiTabela);
    cxGridItensDBTVDESCRICAO_TABELA->SetVisible(multiTabela);
    Q_Credito_Cliente->SQL().Assign(Q_CreditoCliente->SQL());
    // 5
    TQuery* observacoes = lista->Q_Observacoes;
    observacoes->Close();
    observacoes->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(campo("SEQUENCIAL_PEDIDO")->Value());
    observacoes->Open();
    if (observacoes->State() != dsEdit) {
        observacoes->Edit();
    }
    // 6-8
    ValidaIndiceDolar();
    vExigeInfPedidoCompraXML = 0;
    vExigeInfQtdeAuxiliar = 0;
    GravandoPedido = false;
    permiteFechar = true;
    exibeMensagem = true;
    const std::string tipoQtde = campo("TIPO_QTDE_NEGOCIADA")->AsString();
    const int variacao = campo("VARIACAO_UNIDADE_VENDIDA")->AsInteger();
    lista->vExibirQtdeNegociadaMixProduto = tipoQtde == "P" && variacao == 1;
    lista->vQtdeNegociadaPorItem = tipoQtde == "I" && variacao == 1;
    // 9: the customer's own code, which the entity code shown in DBEdit4 need not equal.
    if (!inserindo) {
        auto uf = NovaQuery("Select c.uf from KAVRO_FIN.cliente c where c.codigo_cliente = :p_codigo_cliente");
        uf->ParamByName("p_codigo_cliente")->SetAsFloat(campo("CODIGO_CLIENTE")->AsFloat());
        uf->Open();
        vUf_Cliente = uf->IsEmpty() ? std::string() : uf->Fields(0)->AsString();
        Tab_Exp->SetTabVisible(vUf_Cliente == "EX");
    }
    // 10-11
    ConfiguraAbasCategoria();
    if (vUpdateItemPedido.empty()) {
        vUpdateItemPedido = UpdQ_Item_Pedido->ModifySQL().Text();
    }
    UpdQ_Item_Pedido->ModifySQL().SetText(
        parametro("altera_comissao_item_pedido") != 0 ? Q_UpdateItemPedido->SQL().Text() : vUpdateItemPedido);
    // 12
    const bool corte = parametro("corte_automatico_pedido") != 0;
    for (TSpeedButton* b : {btnListaCortesProdutos, btnCortarProdutoPedido}) {
        b->SetEnabled(corte);
        b->SetVisible(corte);
    }
    ListadeCortesdeProdutos1->SetVisible(corte);
    CortarProduto1->SetVisible(corte);
    // 13
    const int corpo = parametro("PED_EXIBIR_OBS_CORPO");
    const int faturamento = parametro("PED_EXIBIR_OBS_FATURAMENTO");
    gbObservacaoCorpoNota->SetVisible(corpo == 1);
    gbObservacaoFaturamento->SetVisible(faturamento == 1);
    const int largura = pnObervacao->Width() / (corpo + faturamento + 2);
    for (TGroupBox* g : {gbObservacaoPedido, gbObservacaoExpedicao, gbObservacaoCorpoNota, gbObservacaoFaturamento}) {
        g->SetWidth(largura);
    }
    // 14-15
    const Variant empresa = campo("CODIGO_EMPRESA")->Value();
    // An empty mode reads 0; one that is no number is as unknown as one outside 0 to 3.
    const std::string filtroCategoria =
        Trim(VarToStr(BuscaValor("KAVRO_VEN.PARAMETROS", "FILTRO_CATEGORIA_PEDIDO", "CODIGO_EMPRESA", "", empresa)));
    vFiltroCategoriaVenda = filtroCategoria.empty() ? 0 : StrToIntDef(filtroCategoria, -1);
    vFiltro_digitacao_pedido =
        VarToStr(BuscaValor("KAVRO_VEN.PARAMETROS", "FILTRO_DIGITACAO_PEDIDO", "CODIGO_EMPRESA", "", empresa));
    Panel_EquipeVenda->SetVisible(vFiltro_digitacao_pedido == "E");
    SetActiveControl(Panel_EquipeVenda->Visible() ? static_cast<TWinControl*>(dbEquipeVenda) : DBEdit1);
    // 16-18
    limite_itens_pedido = StrToIntDef(VarToStr(ParametroSistema("limite_itens_pedido")), 0);
    pnlNumeroReservado->SetVisible(false);
    vUtilizaLimiteCreditoRpl = parametros->FieldByName("utiliza_limite_credito_rpl")->Value();
    vcodClienteAntigo = campo("CODIGO_ENTIDADE_CLIENTE")->AsFloat();
    pnlOrdem->SetVisible(lista->vGerarRomaneioPedido == 0);
    modifica_item = false;
    inseriu = false;
    Agente_OK = false;
    Cliente_OK = false;
    Categoria_OK = false;
    TabelaPreco_OK = false;
    CondicaoPagamento_OK = false;
    EspeciePagamento_OK = false;
    Secao_OK = false;
    NotaDevolucao_Ok = true;
    QuantidadePrevista_OK = true;
    DataEntrega_OK = parametro("LAYOUT_EXPORTACAO_DADOS") != 3;
    // 19-20
    const bool categoriaLivre = campo("SITUACAO")->AsString() != "F" && campo("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull();
    DBEdit3->SetEnabled(categoriaLivre);
    B_Categoria->SetEnabled(categoriaLivre);
    DBEdit3->SetColor(categoriaLivre ? clWindow : clMenu);
    Panel_Secao->SetVisible(false);
    // 21
    if (editando) {
        Visualiza_Descontos();
        vExigeInfQtdeAuxiliar = campo("INFORMAR_QTDE_AUX_MOV_ESTOQUE")->AsInteger();
        ExibeNumeroReservado();
        Q_Cliente->Close();
        Q_Cliente->ParamByName("CODIGO_ENTIDADE")->SetValue(campo("CODIGO_ENTIDADE_CLIENTE")->Value());
        Q_Cliente->ParamByName("CODIGO_EMPRESA")->SetValue(empresa);
        Q_Cliente->Open();
        Label20->SetCaption(Q_Cliente->FieldByName("TIPO_LIMITE_PEDIDO")->AsString() == "D" ? "Limite p/ Dia"
                                                                                            : "Limite p/ Pedido");
        ExibeCreditoRede();
    } else {
        TabSheet1->SetTabVisible(false);
        tabRemessaContaOrdem->SetTabVisible(false);
    }
    // 22
    (campo("SEQUENCIAL_LOCAL_ENTREGA")->IsNull() ? check_enderecoprincipal : check_outro)->SetChecked(true);
    carregaLocalEntregaPedido();
    // 23-24
    vExecutouAtualizacaoLimiteCredCliente = false;
    AtualizaSituacaoCreditoCliente();
    const Variant pedido = campo("SEQUENCIAL_PEDIDO")->Value();
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(pedido);
    Q_Item_Pedido->Open();
    Q_Peso->Close();
    Q_Peso->ParamByName("sequencial_pedido")->SetValue(pedido);
    Q_Peso->Open();
    sair = false;
    // 25
    if (editando) {
        auto especies = NovaQuery();
        especies->SQL().Add(std::string("SELECT ") + kTag + " COUNT(*) QTD");
        especies->SQL().Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA EC");
        especies->SQL().Add(
            "  JOIN KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE ECC ON ECC.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA");
        especies->SQL().Add(" WHERE ECC.CODIGO_CLIENTE = :CLIENTE");
        especies->SQL().Add(
            "   AND KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(EC.ID_ESPECIE_COBRANCA, "
            ":SEQUENCIAL_CONDICAO_PAGAMENTO) = 1");
        especies->ParamByName("CLIENTE")->SetValue(campo("CODIGO_CLIENTE")->Value());
        especies->ParamByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
            ->SetValue(campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value());
        especies->Open();
        especie_pagamento_cliente = especies->FieldByName("QTD")->AsInteger() > 0 ? 1 : 0;
    }
    // 26-27
    CheckBox1->SetChecked(!campo("DATA_ENTREGA")->IsNull());
    HabilitaDataEntrega();
    btnHabilitaPedido->SetEnabled(campo("SITUACAO_SINTEGRA")->AsString() == "N");
    txtSituacaoConsultaSefaz->SetCaption(campo("DESCRICAO_SITUACAO_SINTEGRA")->AsString());
    // 28
    for (TControl* c : std::initializer_list<TControl*>{chkCobrarFrete, lblValorFrete, edtValorFrete}) {
        c->SetVisible(false);
    }
    if (parametro("utiliza_frete_pedido") == 1) {
        auto frete = NovaQuery();
        frete->SQL().Add(" SELECT /*PRG#270*/ visualiza_frete_pedido ");
        frete->SQL().Add("   FROM KAVRO_RH.funcionario");
        frete->SQL().Add("WHERE username = USER");
        frete->Open();
        if (!frete->IsEmpty() && frete->Fields(0)->AsInteger() == 1) {
            for (TControl* c : std::initializer_list<TControl*>{chkCobrarFrete, lblValorFrete, edtValorFrete}) {
                c->SetVisible(true);
            }
        }
    }
    // 29-33
    aplicaBotoesItens();
    aplicaAgenteUsuario();
    TabFretes->SetTabVisible(true);
    const bool agenteFixo = vFiltro_digitacao_pedido == "E" && vRepresentanteDigitando && vTipoRepresentante != "S" &&
                            vTipoRepresentante != "G";
    DBEdit1->SetEnabled(!editando);
    DBEdit4->SetEnabled(!editando);
    DBEdit1->SetColor(editando ? clMenu : clWindow);
    DBEdit4->SetColor(editando ? clMenu : clWindow);
    B_Cliente->SetEnabled(!editando);
    b_representante->SetEnabled(!editando && !agenteFixo);
    B_Altera->SetEnabled(true);
    // 34
    const bool boletim = lista->origem == "BO";
    gbAdicionaItensBO->SetVisible(boletim);
    IncluirProdutoBoletim1->SetVisible(boletim);
    IncluirProdutoComposicao1->SetVisible(boletim);
    HabilitaControles(gbAdicionaItensBO,
                      boletim && (editando || inserindo) && campo("SITUACAO_PED")->AsString() != "Faturado");
    cxGridItensDBTVQUANTIDADE_EXPEDIDO->SetVisible(boletim);
    // 35: the registry box is a hint only; whatever fails there just hides it.
    try {
        gbConsultaSefaz->SetVisible(ativaConsultaSEFAZ(campo("SEQUENCIAL_CATEGORIA_PEDIDO")->AsFloat()));
    } catch (...) {
        gbConsultaSefaz->SetVisible(false);
    }
    // 36-39
    AjustaPainelSituacaoCliente();
    Q_Item_Pedido->First();
    v_codigo_pais_empresa = StrToFloatDef(VarToStr(ParametroSistema("codigo_pais_empresa")), 0);
    v_total_itens_nota = StrToFloatDef(VarToStr(ParametroSistema("total_itens_nota")), 0);
    const bool comNotaDevolucao = editando && !campo("NOTA_DEVOLUCAO")->IsNull();
    pnlNotaDevolucao->SetVisible(comNotaDevolucao);
    NotaDevolucao_Ok = !comNotaDevolucao;
    if (vVisualizaPedido || lista->origem == "CO") {
        B_Sair->SetEnabled(true);
        for (TMenuItem* m : {Novo1, Grava1, Adiciona2, Exclui2}) {
            m->SetEnabled(false);
        }
    }
    // 40-44
    PedidoTransferencia(campo("SEQUENCIAL_PEDIDO")->AsFloat());
    BloqueiaPedidoTransferencia();
    ConfiguraMixProdutos();
    vPERMITE_LIBERAR_PRECO_VENDA = VarToStr(BuscaValor("KAVRO_RH.FUNCIONARIO", "NVL(PERMITE_LIBERAR_PRECO_VENDA,0)",
                                                       "USERNAME", "", Variant(UsuarioBanco()))) == "1";
    const bool variavel = campo("VARIACAO_UNIDADE_VENDIDA")->AsFloat() > 0;
    cxGridItensDBTVUNIDADES_VENDIDAS->SetVisible(variavel);
    cxGridItensDBTVPRECO_MINIMO->SetVisible(variavel);
    btnLiberarPrecoVenda->SetEnabled(B_FecharPedido->Caption() == "&Fechar" &&
                                     campo("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull());
    btnLiberarPrecoVenda->SetVisible(vPERMITE_LIBERAR_PRECO_VENDA);
    AtualizaPrecoMinimoItens();
    // 45
    const bool distribuicao = campo("DISTRIBUICAO_REDE")->AsInteger() == 1;
    ckbDistribuicaoRede->SetChecked(distribuicao);
    if (distribuicao) {
        Q_ItemDistribuicaoRede->Close();
        Q_ItemDistribuicaoRede->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(pedido);
        Q_ItemDistribuicaoRede->Open();
    }
    tabDistribuicaoRede->SetTabVisible(distribuicao);
    // 46
    ConfiguraTelaPorSituacao();
    atualizaCorSituacaoPedido();
    ConfiguraModalidadeFrete();
    dblkModalidadeFrete->SetKeyValue(campo("CODIGO_MODALIDADE_FRETE")->Value());
    dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
    AjustaPaineisCabecalho();
    // 47
    Q_ValidaBotaoSolicitaCredito->Close();
    Q_ValidaBotaoSolicitaCredito->ParamByName("CODIGO_EMPRESA")->SetValue(EmpresaAtual());
    Q_ValidaBotaoSolicitaCredito->Open();
    B_SolicitaCredito->SetShowHint(true);
    const bool controle = Q_ValidaBotaoSolicitaCredito->FieldByName("ATIVAR_CONTROLE_ANALI_CREDITO")->AsInteger() == 1;
    const bool solicita = Q_ValidaBotaoSolicitaCredito->FieldByName("SOLICITAR_CREDITO")->AsInteger() == 1;
    B_SolicitaCredito->SetVisible(controle);
    B_SolicitaCredito->SetEnabled(solicita);
    B_SolicitaCredito->SetHint(solicita ? "Criar Solicitação de Crédito"
                                        : "Você não possui permissão para Solicitar Crédito!");
    // 48-50
    if (parametro("busca_especie_cobranca_venda") == 1) {
        DBEdit11->SetEnabled(false);
        DBEdit11->SetColor(clMenu);
        B_EspeciePagamento->SetEnabled(false);
    }
    if (NotaOrigemNaoAutorizada()) {
        DBEdit12->SetReadOnly(false);
        DBEdit12->SetEnabled(true);
    }
    if (Tab_LocalEntrega->TabVisible()) {
        PageControl1->SetActivePage(Tab_LocalEntrega);
    }
    PageControl1->SetActivePage(Tab_Produto);
    // 51-54
    pnlSituacaoPagamento->SetVisible(campo("TIPO_ESPECIE_COBRANCA")->AsString() == "CT");
    AjustaPainelSituacaoCliente();
    vValidarCotaEstoqueComercial = campo("UTILIZA_COTA_ESTOQUE")->AsInteger() == 1;
    PgC_LocalEntrega->SetActivePage(TbS_Local);
    TbS_HistoricoReentrega->SetTabVisible(false);
    if (campo("REENTREGA")->AsInteger() == 1) {
        Q_HistoricoReentrega->Close();
        Q_HistoricoReentrega->ParamByName("sequencial_pedido")->SetAsFloat(campo("SEQUENCIAL_PEDIDO")->AsFloat());
        Q_HistoricoReentrega->Open();
        if (!Q_HistoricoReentrega->IsEmpty()) {
            TbS_HistoricoReentrega->SetTabVisible(true);
            cxGrid_HistoricoReentrega->SetEnabled(true);
        }
    }
    LiberaObservacoesDistribuicao();
}

void TF_DigitacaoPedidoDetalhe::aplicaBotoesItens()
{
    if (VarToStr(ParametroSistema("CALCULO_FATURAMENTO")) == "METODO_C") {
        return;
    }
    const std::string origem = F_DigitacaoPedido->origem;
    const std::string situacao = MainTable->FieldByName("SITUACAO_PED")->AsString();
    const bool refaturado = Refaturado(MainTable);
    const bool itemLivre = Q_Item_Pedido->FieldByName("EXPEDIDO")->AsFloat() <= 0;
    enum class B { Liga, Desliga, Mantem, Item };
    auto aplica = [this, itemLivre](B adiciona, B altera, B exclui) {
        auto estado = [itemLivre](TSpeedButton* b, B e) {
            if (e != B::Mantem) {
                b->SetEnabled(e == B::Liga || (e == B::Item && itemLivre));
            }
        };
        estado(B_Adiciona, adiciona);
        estado(B_Altera, altera);
        estado(B_Exclui, exclui);
    };
    if (VarToStr(ParametroSistema("forma_faturamento")) == "R") {
        if (origem == "BO" && situacao != "Faturado") {
            aplica(B::Desliga, B::Liga, B::Liga);
        } else if (MainTable->FieldByName("NUMERO_LACRE")->IsNull() && origem == "CA") {
            aplica(B::Liga, B::Liga, B::Item);
        } else if (MainTable->FieldByName("MODO_EMBARQUE")->AsFloat() > 0 && situacao != "Faturado" && !refaturado) {
            aplica(B::Liga, B::Liga, B::Item);
        } else {
            aplica(B::Desliga, B::Mantem, B::Desliga);
        }
    } else if (MainTable->FieldByName("CONDICAO_PEDIDO")->AsString() == "FATURADO" || (refaturado && origem != "BO")) {
        aplica(B::Desliga, B::Mantem, B::Desliga);
    } else if (origem == "CA") {
        aplica(B::Liga, B::Liga, B::Item);
    } else if (origem == "BO") {
        aplica(B::Desliga, B::Liga, B::Liga);
    } else {
        aplica(B::Desliga, B::Mantem, B::Desliga);
    }
}

void TF_DigitacaoPedidoDetalhe::aplicaAgenteUsuario()
{
    const bool inserindo = MainTable->State() == dsInsert;
    auto agente = NovaQuery();
    agente->SQL().Add(
        "SELECT e.codigo_entidade, r.codigo_representante, r.tipo_agente, e.fantasia, r.venda_padrao FROM "
        "KAVRO_FIN.representante r, KAVRO_VEN.entidade e, KAVRO_RH.funcionario f WHERE r.id_entidade = "
        "e.id_entidade AND e.id_entidade = f.id_entidade AND f.username = USER");
    agente->Open();
    vRepresentanteDigitando = !agente->IsEmpty();
    vTipoRepresentante = vRepresentanteDigitando ? agente->FieldByName("tipo_agente")->AsString() : std::string();
    const std::string condicao = MainTable->FieldByName("CONDICAO_PEDIDO")->AsString();
    const bool aberto = condicao != "FATURADO" && condicao != "CANCELADO" && !Refaturado(MainTable);
    if (vRepresentanteDigitando) {
        if (inserindo) {
            MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")
                ->SetValue(agente->FieldByName("codigo_entidade")->Value());
            MainTable->FieldByName("CODIGO_REPRESENTANTE")
                ->SetValue(agente->FieldByName("codigo_representante")->Value());
            MainTable->FieldByName("NOME_FANTASIA_REPRESENTANTE")->SetValue(agente->FieldByName("fantasia")->Value());
            MainTable->FieldByName("FORMA_PEDIDO")->SetValue(agente->FieldByName("venda_padrao")->Value());
            if (MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->AsString().empty() && vFiltro_digitacao_pedido == "E") {
                std::string equipe;
                EquipeVendaPadrao(equipe, MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat());
                if (equipe.empty()) {
                    MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->Clear();
                } else {
                    MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->SetAsString(equipe);
                }
                dbEquipeVendaExit(dbEquipeVenda);
            }
        }
        if (vFiltro_digitacao_pedido == "E" && aberto) {
            const bool livre = vTipoRepresentante == "S" || vTipoRepresentante == "G";
            DBEdit1->SetReadOnly(!livre);
            DBEdit1->SetColor(livre ? clWindow : clMenu);
            b_representante->SetEnabled(livre);
        }
        return;
    }
    if (inserindo) {
        for (const char* c :
             {"CODIGO_ENTIDADE_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "CODIGO_REPRESENTANTE", "FORMA_PEDIDO"}) {
            MainTable->FieldByName(c)->Clear();
        }
    }
    if (aberto) {
        DBEdit1->SetReadOnly(false);
        DBEdit1->SetColor(clWindow);
        b_representante->SetEnabled(true);
    }
}

void TF_DigitacaoPedidoDetalhe::FormActivate(TObject* Sender)
{
    TF_DetailGrid5::FormActivate(Sender);
    // The activation that comes back when the refusal's own message closes would refuse again.
    if (avisandoEspecie_ || MainTable == nullptr || MainTable->State() == dsInsert || !MainTable->Active()) {
        return;
    }
    if (F_DigitacaoPedido->Q_Parametros->FieldByName("busca_especie_cobranca_venda")->AsInteger() != 0) {
        return;
    }
    // The species rows are keyed by the customer's and the agent's own codes, not the entity
    // codes the two fields show.
    const double especie = StrToFloatDef(DBEdit11->Text(), 0);
    auto cliente = NovaQuery();
    cliente->SetDatabaseName("Data_base");
    cliente->SQL().Add("SELECT /*PRG# 0263*/ COUNT(*) LINHAS,");
    cliente->SQL().Add("       NVL(SUM(CASE WHEN ID_ESPECIE_COBRANCA = :ESPECIE THEN 1 ELSE 0 END), 0) ACHOU");
    cliente->SQL().Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE");
    cliente->SQL().Add(" WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE");
    cliente->ParamByName("ESPECIE")->SetAsFloat(especie);
    cliente->ParamByName("CODIGO_CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    cliente->Open();
    bool autorizada = false;
    if (cliente->FieldByName("LINHAS")->AsInteger() > 0) {
        autorizada = cliente->FieldByName("ACHOU")->AsInteger() > 0;
    } else {
        auto agente = NovaQuery();
        agente->SetDatabaseName("Data_base");
        agente->SQL().Add("SELECT COUNT(*) ACHOU FROM KAVRO_FIN.ESPECIE_COBRANCA_REPRES");
        agente->SQL().Add(" WHERE CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE AND ID_ESPECIE_COBRANCA = :ESPECIE");
        agente->ParamByName("CODIGO_REPRESENTANTE")
            ->SetAsFloat(MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat());
        agente->ParamByName("ESPECIE")->SetAsFloat(especie);
        agente->Open();
        autorizada = agente->FieldByName("ACHOU")->AsInteger() > 0;
    }
    if (autorizada) {
        return;
    }
    {
        const TRestoreValue aviso(avisandoEspecie_, true);
        MessageDlg("Essa Espécie Cobrança não é autorizada para este Cliente!", mtError, {mbOK}, 0);
    }
    DBEdit11->SetEnabled(true);
    DBEdit11->SetColor(clWhite);
    if (DBEdit11->CanFocus()) {
        DBEdit11->SetFocus();
    }
    B_EspeciePagamento->SetEnabled(true);
    Abort();
}

void TF_DigitacaoPedidoDetalhe::GravaObservacoesAoConfirmar(bool Exclusao)
{
    TQuery* observacoes = F_DigitacaoPedido->Q_Observacoes;
    if (Exclusao) {
        return;
    }
    if (observacoes->State() == dsEdit) {
        observacoes->Post();
    } else if (observacoes->UpdatesPending()) {
        // Posted by a save that was rolled back: written again with this one.
        observacoes->ApplyUpdates();
    }
}

void TF_DigitacaoPedidoDetalhe::CancelaPedido()
{
    Cancela();
}

void TF_DigitacaoPedidoDetalhe::FechaPedido()
{
    Close();
}

void TF_DigitacaoPedidoDetalhe::AtualizaSituacaoCreditoCliente()
{
    AjustaPainelSituacaoCliente();
    Q_Credito_Cliente->Close();
    Q_Cliente->Close();
    Q_Cliente->ParamByName("CODIGO_ENTIDADE")->SetValue(MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->Value());
    Q_Cliente->ParamByName("CODIGO_EMPRESA")->SetValue(MainTable->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Cliente->Open();
    if (Q_Cliente->IsEmpty()) {
        return;
    }
    const bool replicado = VarToStr(vUtilizaLimiteCreditoRpl) == "1";
    Q_Credito_Cliente->SQL().Assign((replicado ? Q_CreditoClienteRPL : Q_CreditoCliente)->SQL());
    if (replicado && !vExecutouAtualizacaoLimiteCredCliente &&
        !Trim(MainTable->FieldByName("codigo_entidade_cliente")->AsString()).empty()) {
        atualizaHistoricoCredito();
    }
    Q_Credito_Cliente->ParamByName("CODIGO_CLIENTE")->SetValue(Q_Cliente->FieldByName("CODIGO_CLIENTE")->Value());
    if (TParam* pedido = Q_Credito_Cliente->Params().FindParam("sequencial_pedido")) {
        pedido->SetAsFloat(MainTable->FieldByName("sequencial_pedido")->AsFloat());
    }
    for (const char* p :
         {"data_entrega", "sequencial_condicao_pagamento", "codigo_empresa", "sequencial_categoria_pedido"}) {
        Q_Credito_Cliente->ParamByName(p)->SetValue(MainTable->FieldByName(p)->Value());
    }
    Q_Credito_Cliente->Open();
}

void TF_DigitacaoPedidoDetalhe::atualizaHistoricoCredito()
{
    prcAtualizaHistCreditoCliente->Prepare();
    prcAtualizaHistCreditoCliente->ParamByName("P_CODIGO_CLIENTE")
        ->SetValue(Q_Cliente->FieldByName("codigo_cliente")->Value());
    prcAtualizaHistCreditoCliente->ParamByName("P_EMPRESA_LOCAL")
        ->SetValue(MainTable->FieldByName("codigo_empresa")->Value());
    TCustomConnection& conexao = MainTable->GetConnection();
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        // Commits only a transaction of its own: inside a save the refresh goes with the save.
        TTransactionGuard transacao(conexao);
        bool atualizou = false;
        try {
            prcAtualizaHistCreditoCliente->ParamByName("P_ATUALIZOU")->SetAsFloat(0);
            prcAtualizaHistCreditoCliente->ExecProc();
            atualizou = prcAtualizaHistCreditoCliente->ParamByName("P_ATUALIZOU")->AsInteger() == 1;
        } catch (const Exception&) {
            Pausa(1000);
        }
        transacao.Commit();
        if (atualizou) {
            break;
        }
    }
    vExecutouAtualizacaoLimiteCredCliente = true;
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteCredito(double valorPendente, bool atualizaItem)
{
    if (MainTable->FieldByName("TIPO_ESPECIE_COBRANCA")->AsString() == "CT") {
        return false;
    }
    if (!Q_Credito_Cliente->Active() || VarToStr(vUtilizaLimiteCreditoRpl) == "0") {
        AtualizaSituacaoCreditoCliente();
    }
    const double disponivel = Q_Credito_Cliente->FieldByName("valor_disponivel")->AsFloat();
    if (atualizaItem) {
        if (!Editando(Q_Item_Pedido)) {
            Q_Item_Pedido->Edit();
        }
        Q_Item_Pedido->FieldByName("LIMITE_CREDITO_CLIENTE")->SetAsFloat(disponivel);
    }
    Q_Categoria->Close();
    Q_Categoria->ParamByName("sequencial_categoria_pedido")
        ->SetValue(F_DigitacaoPedido->MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->Value());
    Q_Categoria->Open();
    return Q_Categoria->FieldByName("BLOQUEIO_POR_LIMITE")->AsInteger() == 1 &&
           Q_Credito_Cliente->FieldByName("bloqueio_limite_cliente")->AsInteger() == 1 && valorPendente > disponivel;
}

double TF_DigitacaoPedidoDetalhe::limitePedido()
{
    // Any failure reading the limits reads as no limit.
    try {
        if (!Q_Credito_Cliente->Active()) {
            AtualizaSituacaoCreditoCliente();
        }
        const double cliente = Q_Credito_Cliente->FieldByName("valor_limite_pedido")->AsFloat();
        if (cliente > 0) {
            return cliente;
        }
        if (cliente < 0) {
            return 0;
        }
        const double rede = Q_Credito_Cliente->FieldByName("valor_limite_pedido_rede")->AsFloat();
        return rede > 0 ? rede : 0;
    } catch (const Exception&) {
        return 0;
    }
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimitePedido(double valorPendente)
{
    if (MainTable->FieldByName("TIPO_ESPECIE_COBRANCA")->AsString() == "CT") {
        return false;
    }
    const double limite = limitePedido();
    return limite > 0 && limite < MainTable->FieldByName("valor_total")->AsFloat() + valorPendente;
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteDia(double valorPendente)
{
    if (!Q_Credito_Cliente->Active()) {
        AtualizaSituacaoCreditoCliente();
    }
    Q_Pedidos_Dia->Close();
    Q_Pedidos_Dia->ParamByName("P_CODIGO_CLIENTE")->SetValue(Q_Cliente->FieldByName("CODIGO_CLIENTE")->Value());
    Q_Pedidos_Dia->ParamByName("P_SEQUENCIAL_PEDIDO")->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    Q_Pedidos_Dia->ParamByName("P_DATA_EMISSAO")
        ->SetAsDateTime(DateOf(MainTable->FieldByName("DATA_EMISSAO")->AsDateTime()));
    Q_Pedidos_Dia->ParamByName("LIMITE_REDE")
        ->SetValue(Q_Credito_Cliente->FieldByName("valor_limite_pedido_rede")->Value());
    Q_Pedidos_Dia->Open();
    const double outros = Q_Pedidos_Dia->FieldByName("VALOR_TOTAL")->AsFloat();
    const double limite = limitePedido();
    // A day already used up is exceeded too: the client cannot go on buying.
    return limite > 0 && limite < outros + MainTable->FieldByName("valor_total")->AsFloat() + valorPendente;
}

void TF_DigitacaoPedidoDetalhe::AjustaPainelSituacaoCliente()
{
    int altura = pnlSituacaoPagamento->Visible() ? pnlSituacaoPagamento->Height() : 0;
    pnlVencimentos->SetHeight(B_SolicitaCredito->Visible() ? 35 : 35 - B_SolicitaCredito->Height());
    altura += (pnlVencimentos->Visible() ? pnlVencimentos->Height() : 0) + 168;
    pnlSituacao->SetHeight(116);
    gbSituacaoCliente->SetHeight(altura);
    gbConsultaSefaz->SetTop(gbSituacaoCliente->Top() + gbSituacaoCliente->Height());
}

void TF_DigitacaoPedidoDetalhe::ExibeCreditoRede()
{
    const bool rede = !Q_Cliente->FieldByName("CGC_MATRIZ")->AsString().empty() &&
                      Q_Cliente->FieldByName("IGNORAR_LIMITE_CREDITO_MATRIZ")->AsInteger() != 1;
    for (TDBText* t : {dbLimitePedidoR, dbLimiteCreditoR, dbTolLimiteCreditoR, dbDebitoR, dbSaldoR, dbPedPendenteR}) {
        t->SetVisible(rede);
    }
    for (TDBText* t : {dbLimiteCreditoC, dbTolLimiteCreditoC, dbSaldoC, dbLimitePedidoC, dbPedPendenteC}) {
        t->SetVisible(!rede);
    }
    if (rede) {
        ckbDistribuicaoRede->SetEnabled(MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull());
    } else {
        ckbDistribuicaoRede->SetChecked(false);
        ckbDistribuicaoRede->SetEnabled(false);
    }
}

void TF_DigitacaoPedidoDetalhe::Q_Credito_ClienteAfterOpen(TDataSet* DataSet)
{
    for (const char* campo :
         {"valor_limite_pedido_rede", "valor_limite_pedido", "valor_debito_total", "valor_credito_total",
          "valor_disponivel", "valor_disponivel_exibicao", "valor_debito_financeiro", "valor_tolerancia_ctg",
          "valor_debito_pedidos_pendentes", "VALOR_DEBITO_PED_EXIBICAO"}) {
        DataSet->FieldByName(campo)->SetDisplayFormat("#,###,###,##0.00");
    }
    dbObsAtualizacaoLimiteCredito->Font().SetColor(
        DataSet->FieldByName("situacao_atualizacao")->AsInteger() == 0 ? clRed : clBlack);
    const TColor saldo = DataSet->FieldByName("valor_disponivel")->AsFloat() > 0 ? clNavy : clRed;
    dbSaldoC->Font().SetColor(saldo);
    dbSaldoR->Font().SetColor(saldo);
    if (DataSet->FieldByName("forma_analise_credito")->AsInteger() == 2) {
        pnlLogoAnaliseCredito->SetVisible(true);
        dbObsAtualizacaoLimiteCredito->SetVisible(false);
        btnAtualizaLimiteCredito->SetVisible(false);
        B_SolicitaCredito->SetVisible(false);
        Q_LogoAnaliseCredito->Close();
        Q_LogoAnaliseCredito->ParamByName("codigo_cliente")->SetValue(DataSet->FieldByName("codigo_cliente")->Value());
        Q_LogoAnaliseCredito->Open();
        return;
    }
    pnlLogoAnaliseCredito->SetVisible(false);
    Q_LogoAnaliseCredito->Close();
    if (VarToStr(vUtilizaLimiteCreditoRpl) == "1") {
        dbObsAtualizacaoLimiteCredito->SetVisible(true);
        btnAtualizaLimiteCredito->SetVisible(true);
    }
    Q_ValidaBotaoSolicitaCredito->Close();
    Q_ValidaBotaoSolicitaCredito->ParamByName("CODIGO_EMPRESA")->SetValue(EmpresaAtual());
    Q_ValidaBotaoSolicitaCredito->Open();
    B_SolicitaCredito->SetVisible(
        Q_ValidaBotaoSolicitaCredito->FieldByName("ATIVAR_CONTROLE_ANALI_CREDITO")->AsInteger() == 1);
    B_SolicitaCredito->SetEnabled(Q_ValidaBotaoSolicitaCredito->FieldByName("SOLICITAR_CREDITO")->AsInteger() == 1);
}

void TF_DigitacaoPedidoDetalhe::Q_Credito_RedeAfterOpen(TDataSet* DataSet)
{
    for (const char* campo : {"LIMITE_PEDIDO", "LIMITE_CREDITO", "LIMITE_DEBITO", "SALDO", "PEDIDOS_PENDENTES"}) {
        DataSet->FieldByName(campo)->SetDisplayFormat("#,###,###,##0.00");
    }
}

void TF_DigitacaoPedidoDetalhe::btnAtualizaLimiteCreditoClick(TObject* /*Sender*/)
{
    if (Application->MessageBox(
            "Deseja sincronizar os dados do cliente (Informações de Crédito) de acordo com a Matriz?",
            ".:: Atenção ::.", MB_YESNO | MB_ICONWARNING) != IDYES) {
        return;
    }
    if (Trim(MainTable->FieldByName("CODIGO_CLIENTE")->AsString()).empty()) {
        Application->MessageBox("É necessário informar o cliente para poder atualizar a Situação !!",
                                ".:: Advertência ::.", MB_ICONWARNING);
        for (TWinControl* c : {static_cast<TWinControl*>(DBEdit4), static_cast<TWinControl*>(Panel_AgenteCliente)}) {
            if (c->CanFocus()) {
                c->SetFocus();
                break;
            }
        }
        return;
    }
    if (vExecutouAtualizacaoLimiteCredCliente &&
        Application->MessageBox("O cliente deste pedido já atualizou os dados recentemente. Deseja realmente atualizar "
                                "os dados novamente?",
                                ".:: Atenção ::.", MB_YESNO | MB_ICONWARNING) == IDYES) {
        vExecutouAtualizacaoLimiteCredCliente = false;
    }
    AtualizaSituacaoCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::ValidaPedidoMinimoEspecie()
{
    qtd_item_expedido = 0;
    exibeMensagem = true;
    if (especie_pagamento_cliente != 0) {
        return;
    }
    const Variant pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value();
    auto expedidos = NovaQuery();
    expedidos->SQL().Add(std::string("SELECT ") + kTag + " COUNT(*) QTD FROM KAVRO_VEN.ITEM_PEDIDO");
    expedidos->SQL().Add(" WHERE SEQUENCIAL_PEDIDO = :pedido AND EXPEDIDO = 1 AND QUANTIDADE_EXPEDIDO = 0");
    expedidos->ParamByName("pedido")->SetValue(pedido);
    expedidos->Open();
    qtd_item_expedido = expedidos->FieldByName("QTD")->AsInteger();
    auto especie = NovaQuery();
    especie->SQL().Add(std::string("SELECT ") + kTag + " PEDIDO_MINIMO FROM KAVRO_FIN.ESPECIE_COBRANCA_REPRES");
    especie->SQL().Add(" WHERE ID_ESPECIE_COBRANCA = :especie AND CODIGO_REPRESENTANTE = :representante");
    especie->ParamByName("especie")->SetValue(MainTable->FieldByName("ID_ESPECIE_COBRANCA")->Value());
    especie->ParamByName("representante")->SetValue(MainTable->FieldByName("CODIGO_REPRESENTANTE")->Value());
    especie->Open();
    if ((especie->IsEmpty() || Q_Item_Pedido->IsEmpty()) && qtd_item_expedido == 0) {
        return;
    }
    const double total = Q_Item_Pedido->FieldByName("VALOR_TOTAL_GERAL_PEDIDO")->AsFloat();
    const double minimo = especie->IsEmpty() ? 0 : especie->FieldByName("PEDIDO_MINIMO")->AsFloat();
    if (minimo > total && qtd_item_expedido == 0 && (GravandoPedido || FechandoPedido)) {
        const std::string texto = "O Valor do pedido está abaixo do valor mínimo ( " +
                                  FormatFloat("##,###,##0.00", minimo) + " ) para a Espécie Pagamento ( " +
                                  MainTable->FieldByName("ID_ESPECIE_COBRANCA")->AsString() + " )!";
        if (!sair) {
            MessageDlg(texto, mtError, {mbOK}, 0);
            GravandoPedido = false;
            permiteFechar = false;
            FechandoPedido = false;
            Abort();
        }
        if (MessageDlg(texto + "\r" + "Deseja continuar digitando o pedido?", mtError, {mbOK, mbCancel}, 0) == mrOk) {
            GravandoPedido = false;
            sair = false;
            permiteFechar = false;
            FechandoPedido = false;
            Abort();
        }
        Q_ExcluirPedido->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(pedido);
        Q_ExcluirPedido->ExecSQL();
        permiteFechar = true;
        FechandoPedido = false;
    } else {
        if (Editando(MainTable) && !sair) {
            Grava();
            Altera();
        }
        permiteFechar = true;
    }
    exibeMensagem = false;
}

double TF_DigitacaoPedidoDetalhe::QuantidadeItensPedido(double seqPedido)
{
    auto itens = NovaQuery();
    itens->SQL().Add("select /*PRG#4189*/ count(1) QTD_ITENS");
    itens->SQL().Add("  from KAVRO_VEN.ITEM_PEDIDO");
    itens->SQL().Add(" where SEQUENCIAL_PEDIDO = :PEDIDO");
    itens->ParamByName("PEDIDO")->SetAsFloat(seqPedido);
    itens->Open();
    return itens->IsEmpty() ? 0 : itens->FieldByName("QTD_ITENS")->AsFloat();
}

void TF_DigitacaoPedidoDetalhe::HabilitaCondicaoPagamento()
{
    const bool semItens = QuantidadeItensPedido(MainTable->FieldByName("sequencial_pedido")->AsFloat()) <= 0;
    DBEdit6->SetEnabled(semItens);
    B_CondicaoPagamento->SetEnabled(semItens);
    DBEdit6->SetColor(semItens ? clWindow : clMenu);
}

void TF_DigitacaoPedidoDetalhe::HabilitaDataEntrega()
{
    AdrockDBDateTimeEdit1->SetEnabled(CheckBox1->Checked());
    if (CheckBox1->Checked()) {
        AdrockDBDateTimeEdit1->SetColor(clWindow);
        return;
    }
    if (!Editando(MainTable)) {
        MainTable->Edit();
    }
    MainTable->FieldByName("DATA_ENTREGA")->Clear();
    AdrockDBDateTimeEdit1->SetColor(clMenu);
}

bool TF_DigitacaoPedidoDetalhe::ValidaTabelaPreco()
{
    try {
        const std::string valor = VarToStr(ParametroSistema("UTILIZA_TABELA_PRECO"));
        return !valor.empty() && StrToIntDef(valor, 0) == 1;
    } catch (const Exception&) {
        return false;
    }
}

double TF_DigitacaoPedidoDetalhe::Truncar(double Valor)
{
    const double fracao = Valor - static_cast<double>(static_cast<long long>(Valor));
    const double a = fracao * 100 + 0.0001;
    const double inteiro = static_cast<double>(static_cast<long long>(a));
    // The cents go through a 16-bit integer, as the routine always did.
    const double centavos = static_cast<std::int16_t>(static_cast<long long>(a)) / 100.0;
    const long long proximo = static_cast<long long>((a - inteiro) * 10);
    double resultado = (Valor - fracao) + centavos;
    if (proximo >= 5) {
        resultado += 0.01;
    }
    return resultado;
}

void TF_DigitacaoPedidoDetalhe::AntesAdicionarItem() {}

bool TF_DigitacaoPedidoDetalhe::ativaConsultaSEFAZ(double categoriaPedido)
{
    if (!ConsultaSefazHabilitada("PEDIDO", MainTable->FieldByName("codigo_empresa")->AsFloat(),
                                 MainTable->FieldByName("ID_ENTIDADE_CLIENTE")->AsFloat())) {
        return false;
    }
    if (categoriaPedido == 0) {
        return true;
    }
    auto categoria = NovaQuery();
    categoria->SQL().Add(std::string("SELECT ") + kTag + " 1 FROM KAVRO_VEN.CATEGORIA_PEDIDO C");
    categoria->SQL().Add(" WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = :categoria");
    categoria->SQL().Add("   AND NVL(C.CONSULTA_SIT_CLIENTE_SEFAZ, 1) = 1");
    categoria->ParamByName("categoria")->SetAsFloat(categoriaPedido);
    categoria->Open();
    return !categoria->IsEmpty();
}

void TF_DigitacaoPedidoDetalhe::IniciaDigitacaoItens(bool exigeSecao)
{
    if (MainTable->State() != dsInsert) {
        return;
    }
    for (bool ok : {Agente_OK, Cliente_OK, Categoria_OK, DataEntrega_OK, TabelaPreco_OK, CondicaoPagamento_OK,
                    EspeciePagamento_OK, NotaDevolucao_Ok, QuantidadePrevista_OK}) {
        if (!ok) {
            return;
        }
    }
    if (exigeSecao && !Secao_OK) {
        return;
    }
    abreItensNovoPedido();
}

void TF_DigitacaoPedidoDetalhe::abreItensNovoPedido()
{
    B_Adiciona->Click();
    if (F_DigitacaoPedido->origem == "BO") {
        gbAdicionaItensBO->SetVisible(true);
        IncluirProdutoBoletim1->SetVisible(true);
        IncluirProdutoComposicao1->SetVisible(true);
        HabilitaControles(gbAdicionaItensBO, MainTable->FieldByName("SITUACAO_PED")->AsString() != "Faturado");
    }
}

void TF_DigitacaoPedidoDetalhe::CarregaClientePedido()
{
    if (MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->IsNull() || !RegistroAlterado(MainTable) || sair) {
        return;
    }
    const Variant entidade = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->Value();
    Q_Entidade->Close();
    Q_Entidade->ParamByName("CODIGO_ENTIDADE")->SetValue(entidade);
    Q_Entidade->Open();
    Q_Cliente->Close();
    Q_Cliente->ParamByName("CODIGO_ENTIDADE")->SetValue(entidade);
    Q_Cliente->ParamByName("CODIGO_EMPRESA")->SetValue(MainTable->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Cliente->Open();
    MainTable->FieldByName("CODIGO_CLIENTE")->SetValue(Q_Cliente->FieldByName("CODIGO_CLIENTE")->Value());
    MainTable->FieldByName("NOME_CLIENTE")->SetValue(Q_Cliente->FieldByName("NOME")->Value());
    vUf_Cliente = Q_Cliente->FieldByName("UF")->AsString();

    const Variant regiao = BuscaValor("KAVRO_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_CLIENTE", "",
                                      MainTable->FieldByName("CODIGO_CLIENTE")->Value());
    if (regiao.IsNull() || regiao.IsEmpty()) {
        MessageDlg(
            " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou "
            "informe uma região \r na tela de seleção de pedidos.",
            mtInformation, {mbOK}, 0);
        Abort();
    }
    MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA")->SetValue(regiao);
    MainTable->FieldByName("REGIAO_VENDA")
        ->SetValue(BuscaValor("KAVRO_FIN.REGIAO_VENDA", "DESCRICAO", "SEQUENCIAL_REGIAO_VENDA", "", regiao));

    auto agentes = NovaQuery();
    agentes->SQL().Add(std::string("SELECT ") + kTag +
                       " E.CODIGO_ENTIDADE, ER.CODIGO_ENTIDADE ENTIDADE_REPRESENTANTE,");
    agentes->SQL().Add("       COUNT(*) OVER (PARTITION BY E.CODIGO_ENTIDADE) QTDE_AGENTE");
    agentes->SQL().Add("  FROM KAVRO_VEN.ENTIDADE E");
    agentes->SQL().Add("  JOIN KAVRO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE");
    agentes->SQL().Add("  JOIN KAVRO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE");
    agentes->SQL().Add("  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE");
    agentes->SQL().Add("  JOIN KAVRO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE");
    agentes->SQL().Add("  JOIN KAVRO_FIN.REGIAO_REPRESENTANTE RR ON RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE");
    agentes->SQL().Add("  JOIN KAVRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA");
    agentes->SQL().Add("  JOIN KAVRO_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA");
    agentes->SQL().Add(" WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
    agentes->SQL().Add("   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL");
    agentes->SQL().Add("   AND RU.USERNAME = USER");
    agentes->SQL().Add("   AND RR.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA");
    agentes->ParamByName("CODIGO_ENTIDADE")->SetValue(entidade);
    agentes->ParamByName("SEQUENCIAL_REGIAO_VENDA")->SetValue(regiao);
    agentes->Open();
    if (agentes->IsEmpty()) {
        MessageDlg("Não existe Representante relacionado com este cliente!", mtWarning, {mbOK}, 0);
        FocaPrimeiro({DBEdit4, Panel_AgenteCliente});
        Abort();
    }
    if (!MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->IsNull() &&
        agentes->FieldByName("QTDE_AGENTE")->AsInteger() == 1) {
        MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")
            ->SetValue(agentes->FieldByName("ENTIDADE_REPRESENTANTE")->Value());
        DBEdit1Exit(DBEdit1);
        DBEdit4Exit(DBEdit4);
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Enter(TObject* /*Sender*/)
{
    vcodClienteAntigo = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->AsFloat();
}

void TF_DigitacaoPedidoDetalhe::Q_ClienteAfterOpen(TDataSet* DataSet)
{
    if (MainTable != nullptr && Editando(MainTable)) {
        const bool comSecao = DataSet->FieldByName("TEM_SECAO")->AsInteger() > 0;
        Panel_Secao->SetVisible(comSecao);
        if (MainTable->State() == dsInsert) {
            DBEdit5->SetEnabled(!comSecao);
            B_TabelaPreco->SetEnabled(!comSecao);
            DBEdit5->SetColor(comSecao ? clMenu : clWindow);
        }
    }
    vExigeInfPedidoCompraXML =
        DataSet->IsEmpty() ? 0 : DataSet->FieldByName("EXIGE_INF_PEDIDO_COMPRA_XML")->AsInteger();
}

void TF_DigitacaoPedidoDetalhe::Q_CategoriaAfterOpen(TDataSet* DataSet)
{
    vExigeInfQtdeAuxiliar = !DataSet->IsEmpty() && F_DigitacaoPedido->vCalculoFaturamento == "METODO_M"
                                ? DataSet->FieldByName("INFORMAR_QTDE_AUX_MOV_ESTOQUE")->AsInteger()
                                : 0;
    vValidarCotaEstoqueComercial = DataSet->FieldByName("UTILIZA_COTA_ESTOQUE")->AsInteger() == 1;
}

void TF_DigitacaoPedidoDetalhe::ConfiguraAbasCategoria()
{
    auto limpa = [this](const char* coluna) {
        TField* f = MainTable->FieldByName(coluna);
        if (Editando(MainTable) && !f->IsNull()) {
            f->Clear();
        }
    };
    Q_Categoria->Close();
    Q_Categoria->ParamByName("sequencial_categoria_pedido")
        ->SetValue(MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->Value());
    Q_Categoria->Open();
    if (Q_Categoria->IsEmpty()) {
        Tab_Exp->SetTabVisible(false);
        limpa("SEQUENCIAL_PORTO");
        return;
    }
    if (Q_Categoria->FieldByName("SUB_OPERACAO")->AsString() != "EXP" && vUf_Cliente != "EX") {
        Tab_Exp->SetTabVisible(false);
        limpa("SEQUENCIAL_PORTO");
    } else {
        Tab_Exp->SetTabVisible(true);
    }
    if (Q_Categoria->FieldByName("GERAR_NOTA_REMESSA")->AsInteger() != 1) {
        tabRemessaContaOrdem->SetTabVisible(false);
        tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);
        limpa("CODIGO_CLIENTE_REMESSA");
        TQuery* observacoes = F_DigitacaoPedido->Q_Observacoes;
        if (observacoes->Active() && !Trim(observacoes->FieldByName("OBSERVACAO_NOTA_REMESSA")->AsString()).empty()) {
            if (!Editando(observacoes)) {
                observacoes->Edit();
            }
            observacoes->FieldByName("OBSERVACAO_NOTA_REMESSA")->Clear();
        }
        return;
    }
    tabRemessaContaOrdem->SetTabVisible(true);
    auto bloqueio = NovaQuery();
    bloqueio->SQL().Add(std::string("SELECT ") + kTag + " COUNT(*) QTD FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    bloqueio->SQL().Add(" WHERE TIPO_MOTIVO = 7 AND CODIGO_CLIENTE = :CODIGO_CLIENTE");
    bloqueio->ParamByName("CODIGO_CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE_REMESSA")->AsFloat());
    bloqueio->Open();
    tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(bloqueio->FieldByName("QTD")->AsInteger() > 0);
}

void TF_DigitacaoPedidoDetalhe::ExibeNumeroReservado()
{
    if (VarToStr(ParametroSistema("codigo_pais_empresa")) != "5860") {
        return;
    }
    const Variant reservada =
        BuscaValor("KAVRO_VEN.CATEGORIA_PEDIDO", "NVL(UTILIZA_NUMERACAO_NF_RESERVADA,0)", "SEQUENCIAL_CATEGORIA_PEDIDO",
                   "", MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->Value());
    pnlNumeroReservado->SetVisible(VarToStr(reservada) == "1");
}

void TF_DigitacaoPedidoDetalhe::AjustaPaineisCabecalho()
{
    auto soma = [](std::initializer_list<TPanel*> paineis) {
        int altura = 0;
        for (TPanel* p : paineis) {
            altura += p->Visible() ? p->Height() : 0;
        }
        return altura;
    };
    int categoria = soma({Panel4, pnlNotaDevolucao, pnlDataEntrega});
    if (gbConsultaSefaz->Visible() && categoria < 170) {
        categoria = 170;
    }
    Panel_Categoria_Tabela_Condi_Esp->SetHeight(categoria);
    Panel_Abaixo_DbEdits->SetHeight(soma({Panel7, Panel_Agente_Cliente, Panel_EquipeVenda, Panel_AgenteCliente,
                                          Panel_Secao, Panel_Categoria_Tabela_Condi_Esp}));
    Application->ProcessMessages();
}

void TF_DigitacaoPedidoDetalhe::b_secaoClick(TObject* Sender)
{
    DBEdit9->SetFocus();
    const std::string sql = std::string("SELECT ") + kTag +
                            " S.descricao \"Descrição\", S.id_secao_comercial \"Código\"\n"
                            "  FROM KAVRO_VEN.secao_comercial S\n"
                            " WHERE S.id_secao_comercial IN (SELECT SC.id_secao_comercial\n"
                            "                                  FROM KAVRO_VEN.secao_comercial_cliente SC\n"
                            "                                 WHERE SC.codigo_cliente = " +
                            std::to_string(MainTable->FieldByName("CODIGO_CLIENTE")->AsInteger()) + ")";
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, 2, 1, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("ID_SECAO_COMERCIAL")->SetValue(escolhido);
    DBEdit9Exit(Sender);
}

void TF_DigitacaoPedidoDetalhe::DBEdit9Exit(TObject* /*Sender*/)
{
    if (MainTable->FieldByName("ID_SECAO_COMERCIAL")->IsNull() || !RegistroAlterado(MainTable)) {
        return;
    }
    auto secao = NovaQuery();
    secao->SQL().Add(std::string("SELECT ") + kTag + " S.DESCRICAO DESCRICAO_SECAO, T.NUMERO_TABELA,");
    secao->SQL().Add("       T.DESCRICAO DESCRICAO_TABELA");
    secao->SQL().Add("  FROM KAVRO_VEN.SECAO_COMERCIAL S");
    secao->SQL().Add("  JOIN KAVRO_VEN.SECAO_COMERCIAL_CLIENTE SC ON SC.ID_SECAO_COMERCIAL = S.ID_SECAO_COMERCIAL");
    secao->SQL().Add("  JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = SC.SEQUENCIAL_TABELA_PRECO");
    secao->SQL().Add(" WHERE SC.CODIGO_CLIENTE = :CODIGO_CLIENTE AND S.ID_SECAO_COMERCIAL = :ID_SECAO_COMERCIAL");
    secao->ParamByName("CODIGO_CLIENTE")->SetValue(MainTable->FieldByName("CODIGO_CLIENTE")->Value());
    secao->ParamByName("ID_SECAO_COMERCIAL")->SetValue(MainTable->FieldByName("ID_SECAO_COMERCIAL")->Value());
    secao->Open();
    if (secao->IsEmpty()) {
        return;
    }
    MainTable->FieldByName("DESCRICAO_SECAO_COMERCIAL")->SetValue(secao->FieldByName("DESCRICAO_SECAO")->Value());
    MainTable->FieldByName("NUMERO_TABELA")->SetValue(secao->FieldByName("NUMERO_TABELA")->Value());
    MainTable->FieldByName("DESCRICAO_TABELA_PRECO")->SetValue(secao->FieldByName("DESCRICAO_TABELA")->Value());
    Secao_OK = true;
    TabelaPreco_OK = true;
}

void TF_DigitacaoPedidoDetalhe::DBEdit9KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, b_secao);
}

void TF_DigitacaoPedidoDetalhe::b_EquipeVendaClick(TObject* Sender)
{
    dbEquipeVenda->SetFocus();
    const std::string sql =
        "SELECT DISTINCT EV.CODIGO_EQUIPE_VENDA \"Código\", EV.DESCRICAO \"Descrição\"\n"
        "  FROM KAVRO_VEN.EQUIPE_VENDA EV\n"
        "  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA\n"
        " WHERE EU.USERNAME = USER\n"
        " ORDER BY EV.DESCRICAO";
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->SetValue(escolhido);
    dbEquipeVendaExit(Sender);
}

void TF_DigitacaoPedidoDetalhe::dbEquipeVendaExit(TObject* /*Sender*/)
{
    if (MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->IsNull() || !RegistroAlterado(MainTable)) {
        return;
    }
    auto equipe = NovaQuery();
    equipe->SQL().Add("SELECT EV.ID_EQUIPE_VENDA, EV.DESCRICAO");
    equipe->SQL().Add("  FROM KAVRO_VEN.EQUIPE_VENDA EV");
    equipe->SQL().Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA");
    equipe->SQL().Add(" WHERE EU.USERNAME = USER AND EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA");
    equipe->ParamByName("CODIGO_EQUIPE_VENDA")->SetAsString(MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->AsString());
    equipe->Open();
    if (equipe->IsEmpty()) {
        MainTable->FieldByName("DESCRICAO_EQUIPE_VENDA")->Clear();
        MainTable->FieldByName("ID_EQUIPE_VENDA")->Clear();
        return;
    }
    MainTable->FieldByName("DESCRICAO_EQUIPE_VENDA")->SetValue(equipe->FieldByName("DESCRICAO")->Value());
    MainTable->FieldByName("ID_EQUIPE_VENDA")->SetValue(equipe->FieldByName("ID_EQUIPE_VENDA")->Value());
}

void TF_DigitacaoPedidoDetalhe::dbEquipeVendaKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, b_EquipeVenda);
}

void TF_DigitacaoPedidoDetalhe::EquipeVendaPadrao(std::string& Equipe, double CodigoRepresentante)
{
    Equipe.clear();
    auto equipes = NovaQuery();
    equipes->SQL().Add("SELECT DISTINCT EV.ID_EQUIPE_VENDA, EV.CODIGO_EQUIPE_VENDA, EV.DESCRICAO");
    equipes->SQL().Add("  FROM KAVRO_VEN.EQUIPE_VENDA EV");
    equipes->SQL().Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_MEMBRO M ON M.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA");
    equipes->SQL().Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA");
    equipes->SQL().Add(" WHERE (:CODIGO_REPRESENTANTE = 0 OR M.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE)");
    equipes->SQL().Add("   AND EU.USERNAME = USER");
    equipes->ParamByName("CODIGO_REPRESENTANTE")->SetAsFloat(CodigoRepresentante);
    equipes->Open();
    std::set<std::string> codigos;
    for (equipes->First(); !equipes->Eof(); equipes->Next()) {
        codigos.insert(equipes->FieldByName("CODIGO_EQUIPE_VENDA")->AsString());
    }
    if (codigos.size() == 1) {
        Equipe = *codigos.begin();
    }
}

// ---- The agent field.

namespace {

// A word-search lookup whose chosen key goes into the header column as a number; false when the
// user cancels.
bool EscolheNumero(TDataSet* cabecalho, const std::string& sql, int campo, int operador, const char* coluna)
{
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, 1, campo, operador, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return false;
    }
    cabecalho->FieldByName(coluna)->SetAsFloat(StrToFloatDef(VarToStr(escolhido), 0));
    return true;
}

}  // namespace

void TF_DigitacaoPedidoDetalhe::b_representanteClick(TObject* Sender)
{
    FocaPrimeiro({DBEdit1});
    std::string sql;
    bool saiCliente = true;
    if (vFiltro_digitacao_pedido != "R") {
        sql =
            "SELECT DISTINCT /*PRG#270*/ E.CODIGO_ENTIDADE \"Código\", R.NOME_FANTASIA \"Nome Fantasia\",\n"
            "       R.RAZAO_SOCIAL \"Razão Social\"\n"
            "  FROM KAVRO_FIN.REPRESENTANTE R\n"
            "  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
            "  JOIN KAVRO_VEN.EQUIPE_VENDA_MEMBRO M ON M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
            "  JOIN KAVRO_VEN.EQUIPE_VENDA eqp ON eqp.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA\n"
            "  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = eqp.ID_EQUIPE_VENDA\n"
            " WHERE EU.USERNAME = USER";
        const std::string equipe = MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->AsString();
        if (!equipe.empty() && equipe != "0") {
            sql += "\n AND eqp.codigo_equipe_venda    = " + QuotedStr(equipe);
        }
    } else {
        sql =
            "SELECT DISTINCT /*PRG#270*/ E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\"\n"
            "  FROM KAVRO_FIN.REGIAO_REPRESENTANTE RR\n"
            "  JOIN KAVRO_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA\n"
            "  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE\n"
            "  JOIN KAVRO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
            " WHERE 1 = 1";
        const double regiao = MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA")->AsFloat();
        if (regiao != 0) {
            sql += "\n   AND RR.SEQUENCIAL_REGIAO_VENDA = " + TextoInteiro(regiao);
        }
        if (F_DigitacaoPedido->Q_VerificaPermissao->FieldByName("VISUALIZAR_PEDIDOS")->AsInteger() == 0) {
            sql += "\n   AND RU.USERNAME = USER";
        }
        TField* cliente = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE");
        saiCliente = !cliente->IsNull();
        if (saiCliente) {
            sql +=
                "\n   AND EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_REPRESENTANTE CR\n"
                "                 JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE\n"
                "                 JOIN KAVRO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE\n"
                "                WHERE CR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
                "                  AND CR.USUARIO_EXCLUSAO IS NULL AND CR.DATA_EXCLUSAO IS NULL\n"
                "                  AND EC.CODIGO_ENTIDADE = " +
                TextoInteiro(cliente->AsFloat()) + ")";
        }
    }
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->SetValue(escolhido);
    DBEdit1Exit(nullptr);
    if (saiCliente) {
        DBEdit4Exit(Sender);
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit1KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, b_representante);
}

void TF_DigitacaoPedidoDetalhe::DBEdit1Exit(TObject* /*Sender*/)
{
    TField* entidade = MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE");
    const double codigo = entidade->AsFloat();
    const bool verifica = codigo != 0 && !sair && RegistroAlterado(MainTable);
    if (verifica && vFiltro_digitacao_pedido == "R") {
        const bool todas = F_DigitacaoPedido->Q_VerificaPermissao->FieldByName("VISUALIZAR_PEDIDOS")->AsInteger() != 0;
        const double regiao = MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA")->AsFloat();
        auto q = NovaQuery();
        q->SQL().Add("SELECT /*PRG#270*/ 1");
        q->SQL().Add("  FROM KAVRO_FIN.REGIAO_REPRESENTANTE RR");
        q->SQL().Add("  JOIN KAVRO_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA");
        q->SQL().Add("  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE");
        q->SQL().Add("  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE");
        q->SQL().Add(" WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE_REPRESENTANTE");
        if (regiao != 0) {
            q->SQL().Add("   AND RR.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA");
            q->ParamByName("SEQUENCIAL_REGIAO_VENDA")->SetAsFloat(regiao);
        }
        if (!todas) {
            q->SQL().Add("   AND RU.USERNAME = USER");
        }
        q->ParamByName("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsFloat(codigo);
        q->Open();
        if (q->IsEmpty()) {
            if (regiao == 0) {
                MessageDlg(
                    "Este representante não está relacionado com pelo menos uma região de venda ou \rnão há "
                    "permissões nas regiões de venda para o usuário ! ",
                    mtWarning, {mbOK}, 0);
                Abort();
            }
            MessageDlg(todas ? "Este representante não está relacionado com a região de venda ou \rnão há "
                               "permissões na região de venda para o usuário ! "
                             : "Este representante não está relacionado com pelo a região de venda ou \rnão há "
                               "permissões nas região de venda para o usuário ! ",
                       mtWarning, {mbOK}, 0);
            FocaPrimeiro({DBEdit1});
            Abort();
        }
    } else if (verifica && vFiltro_digitacao_pedido == "E") {
        const std::string equipe = MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->AsString();
        auto q = NovaQuery();
        q->SQL().Add("SELECT /*PRG#270*/ DISTINCT R.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL, R.NOME_FANTASIA");
        q->SQL().Add("  FROM KAVRO_FIN.REPRESENTANTE R");
        q->SQL().Add("  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE");
        q->SQL().Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_MEMBRO M ON M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE");
        q->SQL().Add("  JOIN KAVRO_VEN.EQUIPE_VENDA eqp ON eqp.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA");
        q->SQL().Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = eqp.ID_EQUIPE_VENDA");
        q->SQL().Add(" WHERE EU.USERNAME = USER AND E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE_REPRESENTANTE");
        if (!equipe.empty() && equipe != "0") {
            q->SQL().Add("   AND eqp.codigo_equipe_venda = :CODIGO_EQUIPE_VENDA");
            q->ParamByName("CODIGO_EQUIPE_VENDA")->SetAsString(equipe);
        }
        q->ParamByName("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsFloat(codigo);
        q->Open();
        if (q->IsEmpty()) {
            MessageDlg("Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !",
                       mtWarning, {mbOK}, 0);
            if (!vRepresentanteDigitando) {
                FocaPrimeiro({DBEdit1});
            }
            Abort();
        }
    }

    TField* representante = MainTable->FieldByName("CODIGO_REPRESENTANTE");
    auto limpaAgente = [this, representante] {
        representante->Clear();
        MainTable->FieldByName("NOME_FANTASIA_REPRESENTANTE")->Clear();
        MainTable->FieldByName("Forma_Pedido")->Clear();
    };
    bool agente = false;
    if (codigo != 0) {
        Q_Entidade->Close();
        Q_Entidade->ParamByName("CODIGO_ENTIDADE")->SetAsFloat(codigo);
        Q_Entidade->Open();
        const Variant id = Q_Entidade->FieldByName("ID_ENTIDADE")->Value();
        const Variant codigoAgente = Q_Entidade->IsEmpty() ? Variant::Null()
                                                           : BuscaValor("KAVRO_FIN.REPRESENTANTE",
                                                                        "CODIGO_REPRESENTANTE", "ID_ENTIDADE", "", id);
        // An entity that is no agent leaves the agent empty; the header validation refuses it.
        agente = !codigoAgente.IsNull() && !VarToStr(codigoAgente).empty();
        if (agente) {
            representante->SetAsFloat(StrToFloatDef(VarToStr(codigoAgente), 0));
            MainTable->FieldByName("NOME_FANTASIA_REPRESENTANTE")
                ->SetAsString(VarToStr(BuscaValor("KAVRO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", id)));
            MainTable->FieldByName("Forma_Pedido")
                ->SetAsString(VarToStr(BuscaValor("KAVRO_FIN.REPRESENTANTE", "VENDA_PADRAO", "CODIGO_REPRESENTANTE", "",
                                                  representante->Value())));
            if (MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->AsString().empty() && vFiltro_digitacao_pedido == "E") {
                std::string equipe;
                EquipeVendaPadrao(equipe, representante->AsFloat());
                if (equipe.empty()) {
                    MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->Clear();
                } else {
                    MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->SetAsString(equipe);
                }
                dbEquipeVendaExit(dbEquipeVenda);
            }
        } else {
            limpaAgente();
        }
    } else {
        limpaAgente();
    }
    Visualiza_Descontos();
    // A cleared field leaves the header without an agent, whatever the entity query last read.
    Agente_OK = agente;
    if (agente && EntidadeAtiva(Q_Entidade->FieldByName("ID_ENTIDADE")->AsFloat()) == 0) {
        MessageDlg("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                   mtError, {mbOK}, 0);
        Abort();
    }
    if (agente) {
        IniciaDigitacaoItens();
    }
}

void TF_DigitacaoPedidoDetalhe::escreveDesconto(const char* coluna, double valor)
{
    TField* campo = MainTable->FieldByName(coluna);
    if (MainTable->FieldByName("SITUACAO")->AsString() == "F" || (!campo->IsNull() && campo->AsFloat() == valor) ||
        (campo->IsNull() && valor == 0)) {
        return;
    }
    if (!Editando(MainTable)) {
        MainTable->Edit();
    }
    campo->SetAsFloat(valor);
}

void TF_DigitacaoPedidoDetalhe::Visualiza_Descontos()
{
    auto d = NovaQuery();
    d->SQL().Add(std::string("SELECT ") + kTag + " NVL(R.DESCONTO_PROMOCIONAL, 0) DESCONTO_PROMOCIONAL,");
    d->SQL().Add(
        "       NVL(R.DESCONTO_CONCEDIDO, 0) DESCONTO_CONCEDIDO, NVL(R.DESCONTO_ESPECIAL, 0) DESCONTO_ESPECIAL,");
    d->SQL().Add("       NVL(C.PERMITIR_DESCONTO_ESPECIAL, 0) CLIENTE_PERMITE_ESPECIAL,");
    for (const char* f : {"DESCONTO_PROMOCIONAL VALOR_DESCONTO_PROMOCIONAL", "DESCONTO_PROMOCIONAL_ATE",
                          "DESCONTO_ESPECIAL VALOR_DESCONTO_ESPECIAL", "DESCONTO_ESPECIAL_ATE", "DESCONTO_FINANCEIRO",
                          "DESCONTO_FINANCEIRO_ATE"}) {
        const std::string texto(f);
        const auto espaco = texto.find(' ');
        const std::string funcao = texto.substr(0, espaco);
        const std::string nome = espaco == std::string::npos ? funcao : texto.substr(espaco + 1);
        d->SQL().Add("       NVL(KAVRO_VEN.PKG_CONDICAO_DESCONTO." + funcao +
                     "(:EMPRESA, :REPRESENTANTE, :CLIENTE, :ESPECIE, :CONDICAO), 0) " + nome + ",");
    }
    d->SQL().Add("       C.SUFRAMA, C.DATA_VALIDADE_SUFRAMA,");
    d->SQL().Add("       NVL((SELECT MAX(I.DESCONTO_SUFRAMA) FROM KAVRO_VEN.ITEM_GRUPO_ICMS I");
    d->SQL().Add("             WHERE I.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA");
    d->SQL().Add("               AND I.DESTINO = E.CODIGO_REGIAO_UF), 0) ALIQUOTA_SUFRAMA");
    d->SQL().Add("  FROM KAVRO_FIN.REPRESENTANTE R");
    d->SQL().Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = :CLIENTE");
    d->SQL().Add("  LEFT JOIN KAVRO_MAT.ESTADO E ON E.UF = C.UF");
    d->SQL().Add(" WHERE R.CODIGO_REPRESENTANTE = :REPRESENTANTE");
    for (auto [parametro, coluna] : {std::pair{"EMPRESA", "CODIGO_EMPRESA"},
                                     {"REPRESENTANTE", "CODIGO_REPRESENTANTE"},
                                     {"CLIENTE", "CODIGO_CLIENTE"},
                                     {"ESPECIE", "ID_ESPECIE_COBRANCA"},
                                     {"CONDICAO", "SEQUENCIAL_CONDICAO_PAGAMENTO"},
                                     {"CATEGORIA", "SEQUENCIAL_CATEGORIA_PEDIDO"}}) {
        d->ParamByName(parametro)->SetAsFloat(MainTable->FieldByName(coluna)->AsFloat());
    }
    d->Open();
    auto valor = [&d](const char* coluna) { return d->IsEmpty() ? 0.0 : d->FieldByName(coluna)->AsFloat(); };
    promocional_ate = valor("DESCONTO_PROMOCIONAL_ATE");
    especial_ate = valor("DESCONTO_ESPECIAL_ATE");
    financeiro_ate = valor("DESCONTO_FINANCEIRO_ATE");
    const bool promocional = valor("DESCONTO_PROMOCIONAL") == 1;
    const bool concedido = valor("DESCONTO_CONCEDIDO") == 1;
    const bool especial = valor("DESCONTO_ESPECIAL") == 1 && valor("CLIENTE_PERMITE_ESPECIAL") == 1;
    // Valid while the order is not emitted after the registration's validity.
    const bool suframa = !d->IsEmpty() && !Trim(d->FieldByName("SUFRAMA")->AsString()).empty() &&
                         !d->FieldByName("DATA_VALIDADE_SUFRAMA")->IsNull() &&
                         DateOf(MainTable->FieldByName("DATA_EMISSAO")->AsDateTime()) <=
                             DateOf(d->FieldByName("DATA_VALIDADE_SUFRAMA")->AsDateTime());
    if (!promocional && valor("VALOR_DESCONTO_PROMOCIONAL") <= 0 && !concedido && valor("DESCONTO_FINANCEIRO") <= 0 &&
        !suframa && !especial) {
        TabSheet1->SetTabVisible(false);
        return;
    }
    TabSheet1->SetTabVisible(true);
    auto mostra = [](std::initializer_list<TControl*> controles, bool visivel) {
        for (TControl* c : controles) {
            c->SetVisible(visivel);
        }
    };
    const std::initializer_list<TControl*> promocao{DBEdit2, lblDescontoPromocional, lblPercentualPromocional};
    Label34->SetVisible(suframa);
    if (suframa) {
        mostra(promocao, true);
        DBEdit2->SetEnabled(false);
        escreveDesconto("DESCONTO_PROMOCIONAL", valor("ALIQUOTA_SUFRAMA"));
    } else if (!promocional) {
        mostra(promocao, false);
        escreveDesconto("DESCONTO_PROMOCIONAL", 0);
    } else {
        mostra(promocao, true);
        DBEdit2->SetEnabled(true);
    }
    if (valor("VALOR_DESCONTO_PROMOCIONAL") > 0) {
        escreveDesconto("DESCONTO_PROMOCIONAL", valor("VALOR_DESCONTO_PROMOCIONAL"));
        mostra(promocao, true);
        DBEdit2->SetEnabled(false);
    }
    const std::initializer_list<TControl*> financeiro{DBEdit8, lblDescontoFinanceiro, lblPercentualFinanceiro};
    mostra(financeiro, concedido);
    if (!concedido) {
        escreveDesconto("DESCONTO_DUPLICATA", 0);
    }
    if (valor("DESCONTO_FINANCEIRO") > 0) {
        escreveDesconto("DESCONTO_DUPLICATA", valor("DESCONTO_FINANCEIRO"));
        mostra(financeiro, true);
        DBEdit8->SetEnabled(false);
    }
    const std::initializer_list<TControl*> especiais{DBEdit7, lblDescontoEspecial, lblPercentualEspecial};
    mostra(especiais, especial);
    if (!especial) {
        escreveDesconto("DESCONTO_ESPECIAL", 0);
    }
    if (valor("VALOR_DESCONTO_ESPECIAL") > 0) {
        escreveDesconto("DESCONTO_ESPECIAL", valor("VALOR_DESCONTO_ESPECIAL"));
        mostra(especiais, true);
        DBEdit7->SetEnabled(false);
    }
}

void TF_DigitacaoPedidoDetalhe::escreveCabecalho(const char* coluna, const Variant& valor)
{
    TField* campo = MainTable->FieldByName(coluna);
    if (!Editando(MainTable) || campo->Value() == valor) {
        return;
    }
    campo->SetValue(valor);
}

void TF_DigitacaoPedidoDetalhe::ConfiguraModalidadeFrete()
{
    Q_ModalidadePadrao->Close();
    Q_ModalidadePadrao->ParamByName("CODIGO_EMPRESA")->SetAsFloat(MainTable->FieldByName("CODIGO_EMPRESA")->AsFloat());
    Q_ModalidadePadrao->ParamByName("CODIGO_CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    Q_ModalidadePadrao->Open();
    if (MainTable->State() != dsInsert || Q_ModalidadePadrao->IsEmpty()) {
        return;
    }
    Q_ModalidadePadrao->First();
    const Variant modalidade = Q_ModalidadePadrao->FieldByName("CODIGO_MODALIDADE_FRETE")->Value();
    dblkModalidadeFrete->SetKeyValue(modalidade);
    MainTable->FieldByName("CODIGO_MODALIDADE_FRETE")->SetValue(modalidade);
    const bool cobrar = Q_ModalidadePadrao->FieldByName("COBRAR_FRETE_VENDA")->AsInteger() == 1;
    dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
    if (!chkCobrarFrete->Enabled() && chkCobrarFrete->Properties().ReadOnly()) {
        return;
    }
    escreveCabecalho("COBRAR_FRETE_VENDA", Variant(cobrar ? 1 : 0));
    chkCobrarFrete->SetChecked(cobrar);
}

void TF_DigitacaoPedidoDetalhe::dblkModalidadeFreteCloseUp(TObject* Sender)
{
    const int modalidade = MainTable->FieldByName("CODIGO_MODALIDADE_FRETE")->AsInteger();
    if (modalidade != 0 && modalidade != 3) {
        escreveCabecalho("COBRAR_FRETE_VENDA", Variant(0));
        chkCobrarFrete->SetChecked(false);
        chkCobrarFrete->SetEnabled(false);
        cxDBCheckBox1PropertiesChange(Sender);
        return;
    }
    if (MainTable->FieldByName("FECHADO")->AsInteger() == 0) {
        chkCobrarFrete->SetEnabled(true);
    }
    cxDBCheckBox1PropertiesChange(Sender);
}

void TF_DigitacaoPedidoDetalhe::cxDBCheckBox1PropertiesChange(TObject* /*Sender*/)
{
    if (MainTable == nullptr || !MainTable->Active()) {
        return;
    }
    if (MainTable->FieldByName("COBRAR_FRETE_VENDA")->AsInteger() != 1) {
        edtValorFrete->SetReadOnly(true);
        edtValorFrete->SetColor(clBtnFace);
        if (MainTable->State() == dsEdit && MainTable->FieldByName("VALOR_FRETE")->AsFloat() > 0) {
            MainTable->FieldByName("VALOR_FRETE")->SetAsFloat(0);
        }
    } else if (MainTable->FieldByName("FECHADO")->AsInteger() == 0) {
        edtValorFrete->SetReadOnly(false);
        edtValorFrete->SetColor(clWhite);
    }
}

double TF_DigitacaoPedidoDetalhe::buscaEspecieCobrancaPadrao(double codigoEmpresa, double codigoCliente,
                                                             double codigoCategoria, double sequencialCondicaoPagamento)
{
    auto cliente = NovaQuery();
    cliente->SQL().Add(std::string("SELECT ") + kTag + " EC.ID_ESPECIE_COBRANCA");
    cliente->SQL().Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE ECC");
    cliente->SQL().Add("  JOIN KAVRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = ECC.ID_ESPECIE_COBRANCA");
    cliente->SQL().Add(" WHERE ECC.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    cliente->SQL().Add(
        "   AND KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(EC.ID_ESPECIE_COBRANCA, "
        ":SEQUENCIAL_CONDICAO_PAGAMENTO) = 1");
    cliente->SQL().Add(" ORDER BY NVL(ECC.PADRAO, 0) DESC");
    cliente->ParamByName("CODIGO_CLIENTE")->SetAsFloat(codigoCliente);
    cliente->ParamByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->SetAsFloat(sequencialCondicaoPagamento);
    cliente->Open();
    double especie = 0;
    if (!cliente->IsEmpty()) {
        especie = cliente->FieldByName("ID_ESPECIE_COBRANCA")->AsFloat();
    } else {
        auto ultimo = NovaQuery();
        ultimo->SQL().Add("SELECT P.ID_ESPECIE_COBRANCA");
        ultimo->SQL().Add("  FROM KAVRO_VEN.PEDIDO P");
        ultimo->SQL().Add(" WHERE P.CODIGO_CLIENTE = :CODIGO_CLIENTE AND P.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA");
        ultimo->SQL().Add("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SITUACAO = 'F'");
        ultimo->SQL().Add("   AND P.DATA_CRIACAO = (SELECT MAX(P2.DATA_CRIACAO) FROM KAVRO_VEN.PEDIDO P2");
        ultimo->SQL().Add("                          WHERE P2.CODIGO_CLIENTE = P.CODIGO_CLIENTE");
        ultimo->SQL().Add(
            "                            AND P2.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO");
        ultimo->SQL().Add(
            "                            AND P2.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND P2.SITUACAO = 'F')");
        ultimo->ParamByName("CODIGO_CLIENTE")->SetAsFloat(codigoCliente);
        ultimo->ParamByName("CATEGORIA")->SetAsFloat(codigoCategoria);
        ultimo->ParamByName("CODIGO_EMPRESA")->SetAsFloat(codigoEmpresa);
        ultimo->Open();
        especie = ultimo->IsEmpty() ? 0 : ultimo->FieldByName("ID_ESPECIE_COBRANCA")->AsFloat();
    }
    if (especie == 0) {
        especie = F_DigitacaoPedido->Q_Parametros->FieldByName("id_especie_cobranca_padrao")->AsFloat();
    }
    return especie;
}

void TF_DigitacaoPedidoDetalhe::Q_CondicaoDescontoBeforeOpen(TDataSet* DataSet)
{
    auto* q = static_cast<TQuery*>(DataSet);
    q->ParamByName("p_codigo_empresa")->SetValue(F_DigitacaoPedido->ComboEmpresa->KeyValue());
    for (auto [parametro, coluna] : {std::pair{"p_codigo_cliente", "CODIGO_CLIENTE"},
                                     {"p_codigo_representante", "CODIGO_REPRESENTANTE"},
                                     {"p_seq_especie_cobranca", "ID_ESPECIE_COBRANCA"},
                                     {"p_seq_condicao_pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"},
                                     {"p_id_secao_comercial", "ID_SECAO_COMERCIAL"}}) {
        q->ParamByName(parametro)->SetValue(MainTable->FieldByName(coluna)->Value());
    }
}

// --- The item dataset ---

void TF_DigitacaoPedidoDetalhe::ReabreItens()
{
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    Q_Item_Pedido->Open();
}

void TF_DigitacaoPedidoDetalhe::ReabrePeso()
{
    Q_Peso->Close();
    Q_Peso->ParamByName("sequencial_pedido")->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    Q_Peso->Open();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeOpen(TDataSet* /*DataSet*/)
{
    if (StrToFloatDef(VarToStr(ParametroSistema("CODIGO_PAIS_EMPRESA")), 0) == 5860) {
        Q_Item_Pedido->ParamByName("V_INDICE_DOLAR")->SetAsFloat(vCodigoIndiceDolar);
    } else {
        vCodigoIndiceDolar = 0;
    }
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterOpen(TDataSet* DataSet)
{
    auto formato = [DataSet](std::initializer_list<const char*> campos, const char* formato) {
        for (const char* c : campos) {
            DataSet->FieldByName(c)->SetDisplayFormat(formato);
        }
    };
    formato({"Desconto"}, "#,###,###,##0.00");
    formato({"VALOR_UNITARIO", "VALOR_UNITARIO_FATURAMENTO"}, "###,##0.0000");
    formato({"PRECO_CUSTO", "PESO_MINIMO_EXPEDICAO", "VALOR_TOTAL_FATURAMENTO"}, "###,##0.00");
    formato({"QUANTIDADE_FATURAMENTO", "QUANTIDADE_AUXILIAR", "QUANTIDADE_EXPEDIDO", "PESO_ITEM"}, "###,###0.000");
    formato({"QUANTIDADE_ITEM"}, "###,##0.#");
    // The minimum price is the screen's own: a row that only takes it has nothing to store.
    DataSet->FieldByName("PRECO_MINIMO")->SetProviderFlags({});
    const bool moedaEstrangeira =
        StrToFloatDef(VarToStr(ParametroSistema("CODIGO_PAIS_EMPRESA")), 0) == 5860 &&
        StrToFloatDef(VarToStr(ParametroSistema("MOEDA_ESTRANGEIRA1")), 0) == vCodigoIndiceDolar;
    formato({"Valor_Total"}, moedaEstrangeira ? "###,###0.000" : "#,###,###,##0.00");
    formato({"VALOR_TOTAL_GERAL_PEDIDO"}, moedaEstrangeira ? "###,##0.000" : "###,##0.00");
    if (F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto) {
        // The planned quantity less the items' count, rounded halves to even; never below 0.
        const double restante = MainTable->FieldByName("QUANTIDADE_PREVISTA")->AsFloat() -
                                std::nearbyint(DataSet->FieldByName("TOTAL_QUANTIDADE_ITEM")->AsFloat());
        if (!Editando(MainTable)) {
            MainTable->Edit();
        }
        MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->SetAsFloat(std::max(0.0, restante));
    }
    AtualizaPrecoMinimoItens();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeInsert(TDataSet* /*DataSet*/)
{
    if (MainTable->FieldByName("SITUACAO_SINTEGRA")->AsString() == "B") {
        MessageDlg("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz", mtError, {mbOK}, 0);
        Abort();
    }
    if (F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto &&
        MainTable->FieldByName("QUANTIDADE_PREVISTA")->AsFloat() <= 0) {
        MessageDlg(
            "Operação não permitida, foi utilizado Tabela de Preço que possui Quantidade Negociada por Pedido (Mix de "
            "Produtos) e não foi informado a Quantidade Prevista!",
            mtError, {mbOK}, 0);
        Abort();
    }
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterInsert(TDataSet* DataSet)
{
    auto campo = [DataSet](const char* nome) { return DataSet->FieldByName(nome); };
    campo("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(ProximoSequencial("kavro_ven.SQ_ITEM_PEDIDO"));
    campo("SEQUENCIAL_PEDIDO")->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    campo("TIPO_UNIDADE_MEDIDA")->SetAsString("U");
    for (const char* c : {"DESCONTO", "PRODUTO_ENCOMENDA", "PRECO_CUSTO", "DESATIVAR_CONTRATO"}) {
        campo(c)->SetAsFloat(0);
    }
    const bool manual = F_DigitacaoPedido->ProcessoSimplificadoExpedicaoManual || pnlNotaDevolucao->Visible();
    campo("MODO_EMBARQUE")->SetAsString(manual ? "B" : "L");
    campo("PERMITE_CARREGAR_PRODUCAO_DIA")
        ->SetAsInteger(VarToStr(ParametroSistema("CALCULO_FATURAMENTO")) == "METODO_J" ? 1 : 0);
    Q_Credito_Cliente->Close();
    Q_Credito_Cliente->Open();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeDelete(TDataSet* DataSet)
{
    const Variant item = DataSet->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->Value();
    old_sequencial_produto = DataSet->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat();
    // A cancelled item never counted in the order's total.
    if (DataSet->FieldByName("ROTULO")->AsString() != "CANCELADO" && Editando(MainTable)) {
        TField* total = MainTable->FieldByName("Valor_Total");
        total->SetAsFloat(total->AsFloat() - DataSet->FieldByName("Valor_Total")->AsFloat());
    }
    // Inside the delete's own transaction: the header is stored with the delete or not at all.
    if (Editando(MainTable)) {
        Grava();
        Altera();
    }
    auto exportacao = NovaQuery();
    exportacao->SQL().Add(std::string("DELETE ") + kTag + " FROM kavro_ven.item_pedido_exportacao");
    exportacao->SQL().Add(" WHERE sequencial_item_pedido = :sequencial_item_pedido");
    exportacao->ParamByName("sequencial_item_pedido")->SetValue(item);
    exportacao->ExecSQL();
    auto distribuicao = NovaQuery();
    distribuicao->SQL().Add("BEGIN");
    distribuicao->SQL().Add(std::string("  DELETE ") + kTag + " FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE");
    distribuicao->SQL().Add("   WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO;");
    distribuicao->SQL().Add("END;");
    distribuicao->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(item);
    distribuicao->ExecSQL();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterDelete(TDataSet* /*DataSet*/)
{
    if (Q_Item_Pedido->UpdatesPending()) {
        Q_Item_Pedido->ApplyUpdates();
    }
    HabilitaCondicaoPagamento();
    vExecutouAtualizacaoLimiteCredCliente = false;
    AtualizaSituacaoCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforePost(TDataSet* DataSet)
{
    VerificaItemAntesGravar(DataSet);
    TField* tipo = DataSet->FieldByName("TIPO_UNIDADE_MEDIDA");
    if (tipo->AsString() == "KG") {
        tipo->SetAsString("P");
    } else if (tipo->AsString() == "UN") {
        tipo->SetAsString("U");
    }
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterPost(TDataSet* DataSet)
{
    if (Q_Item_Pedido->UpdatesPending()) {
        Q_Item_Pedido->ApplyUpdates();
    }
    AposGravarItem(DataSet);
}

void TF_DigitacaoPedidoDetalhe::Q_PesoAfterOpen(TDataSet* DataSet)
{
    DataSet->FieldByName("peso_bruto")->SetDisplayFormat("#,###,###,##0.000");
}

// --- The item buttons ---

void TF_DigitacaoPedidoDetalhe::operacaoItem(TSpeedButton* botao, bool reabreSempre,
                                             const std::function<void()>& operacao)
{
    const bool habilitado = botao->Enabled();
    const bool reabre = reabreSempre || habilitado;
    {
        // A second click while the item form is open does nothing.
        const THandlerDetach clique(botao->OnClick);
        F_DigitacaoPedidoDetalheProduto = NewForm<TF_DigitacaoPedidoDetalheProduto>(this);
        const TScopeExit libera([this] {
            // A raise of the header's total still pending belongs to a store that did not complete.
            desfazAcrescimoTotal();
            F_DigitacaoPedidoDetalheProduto->Free();
            F_DigitacaoPedidoDetalheProduto = nullptr;
        });
        try {
            if (habilitado) {
                operacao();
            }
        } catch (...) {
            if (reabreSempre) {
                try {
                    ReabreItens();
                } catch (const Exception&) {
                    // The failure that stopped the operation is the one to report.
                }
            }
            throw;
        }
        ReabrePeso();
    }
    if (reabre) {
        ReabreItens();
    }
}

void TF_DigitacaoPedidoDetalhe::travaAgenteCliente()
{
    const bool livre = Q_Item_Pedido->IsEmpty();
    for (TDBEdit* e : {DBEdit1, DBEdit4}) {
        e->SetEnabled(livre);
        e->SetColor(livre ? clWindow : clMenu);
    }
    B_Cliente->SetEnabled(livre);
    const bool agenteFixo = vFiltro_digitacao_pedido == "E" && vRepresentanteDigitando && vTipoRepresentante != "S" &&
                            vTipoRepresentante != "G";
    b_representante->SetEnabled(livre && !agenteFixo);
}

void TF_DigitacaoPedidoDetalhe::B_AdicionaClick(TObject* /*Sender*/)
{
    if (F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto) {
        const std::string prevista = Trim(edtQuantidadePrevista->Text());
        if (prevista == "0" || prevista.empty()) {
            MessageDlg("Por favor Informe a Quantidade Prevista, não pode ser 0", mtInformation, {mbOK}, 0);
            Abort();
        }
    }
    Visualiza_Descontos();
    operacaoItem(B_Adiciona, true, [this] {
        if (Editando(MainTable)) {
            modifica_item = false;
            Grava();
            Altera();
        }
        Q_Item_Pedido->CancelUpdates();
        F_DigitacaoPedidoDetalheProduto->NovoRegistro(Q_Item_Pedido);
    });
    travaAgenteCliente();
}

void TF_DigitacaoPedidoDetalhe::B_AlteraClick(TObject* /*Sender*/)
{
    if (Q_Item_Pedido->IsEmpty()) {
        return;
    }
    operacaoItem(B_Altera, false, [this] {
        if (Editando(MainTable)) {
            modifica_item = true;
            if (alterarPedido()) {
                Grava();
            } else {
                Cancela();
            }
            Altera();
        }
        F_DigitacaoPedidoDetalheProduto->AlteraRegistro(Q_Item_Pedido);
    });
}

void TF_DigitacaoPedidoDetalhe::B_ExcluiClick(TObject* /*Sender*/)
{
    if (Q_Item_Pedido->IsEmpty()) {
        return;
    }
    operacaoItem(B_Exclui, false, [this] {
        if (Editando(MainTable)) {
            Grava();
            Altera();
        }
        F_DigitacaoPedidoDetalheProduto->ExcluiRegistro(Q_Item_Pedido, true, 0);
    });
}

void TF_DigitacaoPedidoDetalhe::cxGridItensDBTVDblClick(TObject* Sender)
{
    B_AlteraClick(Sender);
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterScroll(TDataSet* /*DataSet*/)
{
    const std::string origem = F_DigitacaoPedido->origem;
    auto cabecalho = [this](const char* coluna) { return MainTable->FieldByName(coluna); };
    auto cortes = [this](bool liga) {
        btnListaCortesProdutos->SetEnabled(liga);
        btnCortarProdutoPedido->SetEnabled(liga);
    };
    auto grade = [this](bool liga) { HabilitaControles(cxGridItens, liga); };
    auto painel = [this, &grade] {
        HabilitaControles(Panel2, true);
        grade(true);
    };
    const double expedido =
        Q_Item_Pedido->Active() && !Q_Item_Pedido->IsEmpty() ? Q_Item_Pedido->FieldByName("EXPEDIDO")->AsFloat() : 0;
    const bool refaturado = Refaturado(MainTable);
    if (cabecalho("FECHADO")->AsInteger() == 1 || !cabecalho("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull()) {
        B_Adiciona->SetEnabled(false);
        B_Exclui->SetEnabled(false);
        B_Altera->SetEnabled(true);
        cortes(false);
        grade(false);
        return;
    }
    if (VarToStr(ParametroSistema("CALCULO_FATURAMENTO")) == "METODO_C") {
        return;
    }
    const std::string situacao = cabecalho("SITUACAO_PED")->AsString();
    if (VarToStr(ParametroSistema("forma_faturamento")) != "R") {
        if (cabecalho("CONDICAO_PEDIDO")->AsString() == "FATURADO" || (refaturado && origem != "BO")) {
            B_Adiciona->SetEnabled(false);
            B_Exclui->SetEnabled(false);
            cortes(false);
            grade(false);
        } else if (origem == "BO") {
            B_Adiciona->SetEnabled(false);
            B_Altera->SetEnabled(true);
            B_Exclui->SetEnabled(true);
            cortes(false);
            grade(true);
        } else if (expedido > 0) {
            B_Altera->SetEnabled(true);
            B_Exclui->SetEnabled(false);
            cortes(false);
        } else {
            painel();
        }
    } else if ((cabecalho("NUMERO_LACRE")->IsNull() && origem == "CA") ||
               (cabecalho("MODO_EMBARQUE")->AsFloat() > 0 && situacao != "Faturado" && !refaturado)) {
        B_Adiciona->SetEnabled(true);
        if (expedido > 0) {
            B_Altera->SetEnabled(true);
            B_Exclui->SetEnabled(false);
            grade(false);
            cortes(false);
        } else {
            painel();
        }
    } else if (origem == "BO" && situacao != "Faturado") {
        B_Adiciona->SetEnabled(false);
        B_Altera->SetEnabled(true);
        B_Exclui->SetEnabled(true);
        cortes(false);
        grade(true);
    } else {
        B_Altera->SetEnabled(true);
        cortes(true);
    }
    if (F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto) {
        btnCalcular->SetEnabled(Q_Item_Pedido->Active() && !Q_Item_Pedido->IsEmpty());
    }
}

void TF_DigitacaoPedidoDetalhe::cxGridItensDBTVCustomDrawCell(TcxCustomGridTableView* Sender, TcxCanvas* ACanvas,
                                                              TcxGridTableDataCellViewInfo* AViewInfo, bool& /*ADone*/)
{
    TcxCustomGridRecord* linha = AViewInfo->GridRecord();
    const int registro = linha->RecordIndex();
    auto valor = [&](const char* campo) {
        return Sender->DataController().RecordValue(registro, *Q_Item_Pedido->FieldByName(campo));
    };
    TColor fonte = clBlack;
    if (VarToStr(valor("ROTULO")) == "CANCELADO") {
        fonte = clRed;
    } else if (StrToFloatDef(VarToStr(valor("QUANTIDADE")), -1) == 0 &&
               StrToFloatDef(VarToStr(valor("QUANTIDADE_CORTE")), 0) > 0) {
        fonte = clGreen;
    }
    ACanvas->Font().SetColor(fonte);
    if (AViewInfo->Selected()) {
        ACanvas->Font().SetColor(clWhite);
        ACanvas->Brush().SetColor(RGB(10, 36, 106));
    }
    if (vPERMITE_LIBERAR_PRECO_VENDA && !Editando(Q_Item_Pedido)) {
        // The minimum is a text of the query, grouped as the unit price's display format groups;
        // both are compared as numbers.
        double minimo = 0;
        const Variant unitario = valor("VALOR_UNITARIO");
        if (!unitario.IsNull() && LeNumeroAgrupado(VarToStr(valor("PRECO_MINIMO")), minimo) &&
            RoundTo(unitario.AsFloat(), -4) < minimo) {
            ACanvas->Font().SetColor(clRed);
            pnlMensagemGrid->SetVisible(true);
        }
    }
    ACanvas->FillRect(AViewInfo->Bounds());
}

void TF_DigitacaoPedidoDetalhe::cxGridItensDBTVMouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int X, int Y)
{
    const TcxGridHitTest alvo = cxGridItensDBTV->GetHitTest(X, Y);
    if (!alvo.DataCell || alvo.Column != cxGridItensDBTVUNIDADES_VENDIDAS) {
        cxGridItensDBTVMouseLeave(cxGridItensDBTV);
        return;
    }
    if (alvo.RowIndex == linhaDica_) {
        return;
    }
    cxHintStyleController1->HideHint();
    const TPoint tela = cxGridItens->ClientToScreen(Point(X, Y));
    cxHintStyleController1->ShowHint(tela.X, tela.Y, "", "Base de calculo para variação de preços por unidade vendida");
    linhaDica_ = alvo.RowIndex;
}

void TF_DigitacaoPedidoDetalhe::cxGridItensDBTVMouseLeave(TObject* /*Sender*/)
{
    linhaDica_ = -1;
    cxHintStyleController1->HideHint();
}

void TF_DigitacaoPedidoDetalhe::B_NovoClick(TObject* Sender)
{
    for (TWinControl* c : std::initializer_list<TWinControl*>{DBEdit1, DBEdit4}) {
        c->SetEnabled(true);
    }
    b_representante->SetEnabled(true);
    B_Cliente->SetEnabled(true);
    GravandoPedido = true;
    const TScopeFail parou([this] { GravandoPedido = false; });
    ValidaPedidoMinimoEspecie();
    ValidaPedidoCliente();
    F_DigitacaoPedido->altera = false;
    FocaPrimeiro({vFiltro_digitacao_pedido != "R" ? dbEquipeVenda : DBEdit1});
    ConfiguraMixProdutos();
    ValidaFecharAutomatico();
    if (MainTable->FieldByName("sequencial_romaneio")->IsNull() &&
        MessageDlg("Fechar o pedido?", mtConfirmation, {mbYes, mbNo}, 0) == mrYes) {
        GeraSuperLinkCartao();
        ExecutaFechamentoPedido();
    }
    TF_DetailGrid5::B_NovoClick(Sender);
    GravandoPedido = false;
    F_DigitacaoPedido->novo = true;
    F_DigitacaoPedido->altera = false;
    vExecutouAtualizacaoLimiteCredCliente = false;
}

void TF_DigitacaoPedidoDetalhe::CheckBox1Click(TObject* /*Sender*/)
{
    HabilitaDataEntrega();
    AtualizaSituacaoCreditoCliente();
}

// ---- The delivery date and address, the port, the shipping customer and the return invoice.

void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Enter(TObject* /*Sender*/)
{
    if (CheckBox1->Checked()) {
        return;
    }
    AdrockDBDateTimeEdit1->SetEnabled(false);
    if (!Editando(MainTable)) {
        MainTable->Edit();
    }
    MainTable->FieldByName("DATA_ENTREGA")->Clear();
}

void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Exit(TObject* /*Sender*/)
{
    // The due dates of the credit box follow the delivery date.
    AtualizaSituacaoCreditoCliente();
    DataEntrega_OK = !MainTable->FieldByName("DATA_ENTREGA")->IsNull();
    IniciaDigitacaoItens();
}

void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1PropertiesChange(TObject* /*Sender*/)
{
    if (MainTable == nullptr || !MainTable->Active() || MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull() ||
        B_FecharPedido->Enabled() || !Editando(MainTable)) {
        return;
    }
    // A date editor hands a complete date over as soon as it is typed.
    const std::string texto = AdrockDBDateTimeEdit1->Text();
    TDateTime data = 0;
    TField* entrega = MainTable->FieldByName("DATA_ENTREGA");
    if (texto.size() == 10 && TryStrToDate(texto, data) && (entrega->IsNull() || entrega->AsDateTime() != data)) {
        entrega->SetAsDateTime(data);
    }
    if (RegistroAlterado(MainTable)) {
        Grava();
        Altera();
    }
}

void TF_DigitacaoPedidoDetalhe::mostraLocalEntrega(bool mostra)
{
    auto texto = [this, mostra](const char* coluna) {
        return mostra ? Q_LocalEntrega->FieldByName(coluna)->AsString() : std::string();
    };
    lb_bairro_local_entrega->SetCaption(texto("BAIRRO_LOCAL_ENTREGA"));
    lb_cidade_local_entrega->SetCaption(texto("CIDADE_LOCAL_ENTREGA"));
    lb_cep_local_entrega->SetCaption(texto("CEP_LOCAL_ENTREGA"));
    lb_uf_local_entrega->SetCaption(texto("UF_LOCAL_ENTREGA"));
}

void TF_DigitacaoPedidoDetalhe::abreLocalEntrega(double Local)
{
    Q_LocalEntrega->Close();
    Q_LocalEntrega->ParamByName("CODIGO_CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    Q_LocalEntrega->ParamByName("SEQUENCIAL_LOCAL_ENTREGA")->SetAsFloat(Local);
    Q_LocalEntrega->Open();
}

// Ticking or unticking one box changes the other one, whose handler then finds the pair settled.
void TF_DigitacaoPedidoDetalhe::check_enderecoprincipalClick(TObject* /*Sender*/)
{
    const bool principal = check_enderecoprincipal->Checked();
    check_outro->SetEnabled(!principal);
    check_outro->SetChecked(!principal);
    B_Local_Entrega->SetEnabled(!principal);
    Q_LocalEntrega->ParamByName("LOCAL_ENTREGA")->SetAsFloat(principal ? 0 : 1);
    if (principal) {
        DBLookupComboBox2->SetKeyValue(Variant::Null());
    }
    abreLocalEntrega(0);
    mostraLocalEntrega(!principal && !Q_LocalEntrega->IsEmpty() && !DBLookupComboBox2->KeyValue().IsNull());
}

void TF_DigitacaoPedidoDetalhe::check_outroClick(TObject* /*Sender*/)
{
    const bool outro = check_outro->Checked();
    DBLookupComboBox2->SetEnabled(outro);
    check_enderecoprincipal->SetEnabled(!outro);
    check_enderecoprincipal->SetChecked(!outro);
    Q_LocalEntrega->ParamByName("LOCAL_ENTREGA")->SetAsFloat(outro ? 1 : 0);
    if (!outro) {
        DBLookupComboBox2->SetKeyValue(Variant::Null());
    }
    abreLocalEntrega(0);
    mostraLocalEntrega(outro && !Q_LocalEntrega->IsEmpty() && !DBLookupComboBox2->KeyValue().IsNull());
}

void TF_DigitacaoPedidoDetalhe::B_Local_EntregaClick(TObject* /*Sender*/)
{
    const double cliente = MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat();
    if (MainTable->FieldByName("CODIGO_CLIENTE")->IsNull()) {
        MessageDlg("É necessário informar o Cliente!", mtWarning, {mbOK}, 0);
        FocaPrimeiro({DBEdit4, Panel_AgenteCliente});
        Abort();
    }
    FocaPrimeiro({DBLookupComboBox2});
    const std::string sql =
        "SELECT /*PRG#270*/ L.SEQUENCIAL_LOCAL_ENTREGA \"Local\", L.ENDERECO \"Endereço\", L.NUMERO \"Número\",\n"
        "       L.BAIRRO \"Bairro\", L.CIDADE \"Cidade\"\n"
        "  FROM KAVRO_FIN.LOCAL_ENTREGA L\n"
        " WHERE L.CODIGO_CLIENTE = " +
        TextoInteiro(cliente);
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, 1, 1, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    if (!Editando(MainTable)) {
        MainTable->Edit();
    }
    MainTable->FieldByName("SEQUENCIAL_LOCAL_ENTREGA")->SetValue(escolhido);
    Q_LocalEntrega->ParamByName("LOCAL_ENTREGA")->SetAsFloat(1);
    abreLocalEntrega(StrToFloatDef(VarToStr(escolhido), 0));
    DBLookupComboBox2->SetKeyValue(escolhido);
    DBLookupComboBox2Exit(DBLookupComboBox2);
}

void TF_DigitacaoPedidoDetalhe::DBLookupComboBox2CloseUp(TObject* /*Sender*/)
{
    mostraLocalEntrega(!DBLookupComboBox2->KeyValue().IsNull() && Q_LocalEntrega->Active() &&
                       !Q_LocalEntrega->IsEmpty());
}

void TF_DigitacaoPedidoDetalhe::DBLookupComboBox2Exit(TObject* Sender)
{
    DBLookupComboBox2CloseUp(Sender);
}

void TF_DigitacaoPedidoDetalhe::b_portoClick(TObject* /*Sender*/)
{
    FocaPrimeiro({DBEdit14});
    const std::string sql =
        "SELECT /*PRG#270*/ P.SEQUENCIAL_PORTO \"Código\", P.DESCRICAO \"Descrição\", P.UF \"UF\"\n"
        "  FROM KAVRO_VEN.PORTO P\n"
        " ORDER BY P.DESCRICAO";
    if (EscolheNumero(MainTable, sql, 2, 1, "SEQUENCIAL_PORTO")) {
        DBEdit14Exit(DBEdit14);
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit14Exit(TObject* /*Sender*/)
{
    if (DBEdit14->Text().empty()) {
        return;
    }
    const Variant descricao = BuscaValor("KAVRO_VEN.PORTO", "DESCRICAO", "SEQUENCIAL_PORTO", "",
                                         MainTable->FieldByName("SEQUENCIAL_PORTO")->Value());
    MainTable->FieldByName("DESCRICAO_PORTO")->SetAsString(VarToStr(descricao));
}

void TF_DigitacaoPedidoDetalhe::DBEdit14KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, b_porto);
}

void TF_DigitacaoPedidoDetalhe::SpeedButton4Click(TObject* /*Sender*/)
{
    FocaPrimeiro({DBEdit15});
    // The customer's own code, which the field holds and its exit looks up.
    std::string sql =
        "SELECT DISTINCT /*PRG#270*/ C.CODIGO_CLIENTE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\",\n"
        "       E.CPF_CNPJ \"CNPJ\"\n"
        "  FROM KAVRO_FIN.CLIENTE_REPRESENTANTE CR\n"
        "  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE\n"
        "  JOIN KAVRO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE";
    TField* agente = MainTable->FieldByName("CODIGO_REPRESENTANTE");
    if (!agente->IsNull()) {
        sql +=
            "\n WHERE CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n"
            "   AND CR.CODIGO_REPRESENTANTE = " +
            TextoInteiro(StrToFloatDef(agente->AsString(), 0));
    }
    sql += "\n ORDER BY E.FANTASIA";
    if (EscolheNumero(MainTable, sql, 2, 3, "CODIGO_CLIENTE_REMESSA")) {
        DBEdit15Exit(DBEdit15);
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit15Exit(TObject* /*Sender*/)
{
    TField* remessa = MainTable->FieldByName("CODIGO_CLIENTE_REMESSA");
    if (remessa->IsNull()) {
        tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);
        return;
    }
    auto q = NovaQuery();
    q->SQL().Add("SELECT /*PRG#270*/ E.NOME");
    q->SQL().Add("  FROM KAVRO_FIN.CLIENTE C");
    q->SQL().Add("  JOIN KAVRO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE");
    q->SQL().Add("  JOIN KAVRO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE");
    q->SQL().Add(" WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE_REMESSA");
    q->SQL().Add("   AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    q->SQL().Add("   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL");
    q->ParamByName("CODIGO_CLIENTE_REMESSA")->SetAsFloat(remessa->AsFloat());
    q->ParamByName("CODIGO_REPRESENTANTE")->SetAsFloat(MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat());
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg("Cliente não Encontrado", mtError, {mbOK}, 0);
        MainTable->FieldByName("RAZAO_CLIENTE_REMESSA")->Clear();
        remessa->Clear();
        tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);
        return;
    }
    MainTable->FieldByName("RAZAO_CLIENTE_REMESSA")->SetAsString(q->FieldByName("NOME")->AsString());
    F_DigitacaoPedido->ConsultaClienteNotaRemessaSituacaoSEFAZ();
}

void TF_DigitacaoPedidoDetalhe::DBEdit15KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    if (Key == VK_F3) {
        SpeedButton4->Click();
    }
}

void TF_DigitacaoPedidoDetalhe::b_nota_devClick(TObject* /*Sender*/)
{
    FocaPrimeiro({DBNotaDevolucao});
    const std::string sql =
        "SELECT /*PRG#270*/ N.SEQUENCIAL_NOTA_ENTRADA \"Chave\", N.ESPECIE \"Espécie\", N.SERIE \"Série\",\n"
        "       N.NUMERO_NOTA \"Documento\", N.DATA_EMISSAO \"Data Emissão\", N.DATA_ENTRADA \"Data Entrada\",\n"
        "       N.CODIGO_CLIENTE \"Código Cliente\", C.RAZAO_SOCIAL \"Razão Social\", C.CGC \"CNPJ\"\n"
        "  FROM KAVRO_MAT.NOTA_ENTRADA N\n"
        "  JOIN KAVRO_MAT.CATEGORIA_NOTA_ENTRADA CN ON CN.ID_CATEGORIA_NOTA_ENTRADA = N.ID_CATEGORIA_NOTA_ENTRADA\n"
        "  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE\n"
        " WHERE NVL(N.SITUACAO, ' ') NOT IN ('F', 'C')\n"
        "   AND CN.SOLICITAR_BOLETIM_OCORRENCIA = 1\n"
        "   AND N.CODIGO_EMPRESA = " +
        TextoInteiro(MainTable->FieldByName("CODIGO_EMPRESA")->AsFloat()) + "\n ORDER BY N.DATA_ENTRADA DESC";
    if (EscolheNumero(MainTable, sql, 4, 3, "NOTA_DEVOLUCAO")) {
        DBNotaDevolucaoExit(DBNotaDevolucao);
    }
}

void TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoExit(TObject* /*Sender*/)
{
    const double nota = MainTable->FieldByName("NOTA_DEVOLUCAO")->AsFloat();
    if (nota == 0 || !Editando(MainTable)) {
        return;
    }
    auto q = NovaQuery();
    q->SQL().Add("SELECT /*PRG#270*/ N.NUMERO_NOTA, N.SERIE");
    q->SQL().Add("  FROM KAVRO_MAT.NOTA_ENTRADA N");
    q->SQL().Add(
        "  JOIN KAVRO_MAT.CATEGORIA_NOTA_ENTRADA CN ON CN.ID_CATEGORIA_NOTA_ENTRADA = N.ID_CATEGORIA_NOTA_ENTRADA");
    q->SQL().Add(" WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA_DEVOLUCAO");
    q->SQL().Add("   AND NVL(N.SITUACAO, ' ') NOT IN ('F', 'C')");
    q->SQL().Add("   AND CN.SOLICITAR_BOLETIM_OCORRENCIA = 1");
    q->SQL().Add("   AND N.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    q->ParamByName("NOTA_DEVOLUCAO")->SetAsFloat(nota);
    q->ParamByName("CODIGO_CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    q->Open();
    if (q->IsEmpty()) {
        NotaDevolucao_Ok = false;
        MessageDlg(
            "Atenção! Nota de Devolução não está aberta ou não pertence ao cliente informado neste pedido! Por favor "
            "Verifique!",
            mtError, {mbOK}, 0);
        Abort();
    }
    const std::string numero = q->FieldByName("NUMERO_NOTA")->AsString();
    MainTable->FieldByName("desc_entrada_dev")
        ->SetAsString("Nota: " + numero + " Série: " + q->FieldByName("SERIE")->AsString());
    MainTable->FieldByName("nro_nota_Dev")->SetValue(q->FieldByName("NUMERO_NOTA")->Value());
    NotaDevolucao_Ok = true;
    IniciaDigitacaoItens();
}

void TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, b_nota_dev);
}

// ---- Saving, closing, reopening and leaving the order.

namespace {

// One of the item dataset's order totals; a dataset without it counts 0.
double TotalItens(TDataSet* itens, const char* coluna)
{
    TField* f = itens->Active() ? itens->FindField(coluna) : nullptr;
    return f == nullptr ? 0 : f->AsFloat();
}

}  // namespace

void TF_DigitacaoPedidoDetalhe::atualizaBotoesItens()
{
    // The item dataset's after-scroll handler sets them; without one, the opening's rule does.
    if (Q_Item_Pedido->AfterScroll) {
        Q_Item_Pedido->AfterScroll(Q_Item_Pedido);
    } else {
        aplicaBotoesItens();
    }
}

namespace {

// One link operation of the checkout for the order; its refusal is raised with the checkout's text.
void ChamaLinkCartao(const std::string& pedido,
                     std::string (TCieloCheckout::*operacao)(const std::string&, std::string&))
{
    ChamaCheckout("Erro ao comunicar com a Cielo ", [&pedido, operacao](TCieloCheckout& checkout) {
        std::string json;
        const std::string resultado = (checkout.*operacao)(pedido, json);
        if (resultado != "OK") {
            throw Exception(resultado);
        }
        return resultado;
    });
}

}  // namespace

void TF_DigitacaoPedidoDetalhe::abreEspecieCobranca()
{
    Q_EspecieCobranca->Close();
    Q_EspecieCobranca->ParamByName("ID_ESPECIE_COBRANCA")
        ->SetValue(MainTable->FieldByName("ID_ESPECIE_COBRANCA")->Value());
    Q_EspecieCobranca->Open();
}

bool TF_DigitacaoPedidoDetalhe::GeraSuperLinkCartao()
{
    // The checkout reads the order from the database.
    if (Editando(MainTable)) {
        Grava();
        Altera();
    }
    abreEspecieCobranca();
    if (Q_EspecieCobranca->FieldByName("TIPO")->AsString() != "CT" ||
        Q_EspecieCobranca->FieldByName("TIPO_INTEGRACAO_API")->AsInteger() != 1) {
        return false;
    }
    ChamaLinkCartao(FloatToStr(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat()),
                    &TCieloCheckout::CriarLinkPagamento);
    return true;
}

bool TF_DigitacaoPedidoDetalhe::ExcluiSuperLinkCartao()
{
    abreEspecieCobranca();
    if (Q_EspecieCobranca->FieldByName("TIPO")->AsString() != "CT") {
        return false;
    }
    const Variant pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value();
    if (!Trim(VarToStr(BuscaValor("KAVRO_VEN.PEDIDO", "ORDER_NUMBER_LINK", "SEQUENCIAL_PEDIDO", "", pedido))).empty()) {
        throw Exception(
            "Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui Pagamento por meio de "
            "Cartão de Crédito, porque já foi enviado Requisição de Pré-Autorização para a Operadora do Cartão!");
    }
    if (Q_EspecieCobranca->FieldByName("TIPO_INTEGRACAO_API")->AsInteger() != 1) {
        return false;
    }
    ChamaLinkCartao(FloatToStr(pedido.AsFloat()), &TCieloCheckout::ExcluirLinkPagamento);
    return false;
}

void TF_DigitacaoPedidoDetalhe::btnSituacaoPagamentoClick(TObject* /*Sender*/)
{
    F_HistoricoTransacaoPagamento = NewForm<TF_HistoricoTransacaoPagamento>(this);
    const TScopeExit libera([] {
        if (F_HistoricoTransacaoPagamento != nullptr) {
            F_HistoricoTransacaoPagamento->Free();
        }
    });
    F_HistoricoTransacaoPagamento->SetSequencialPedido(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    F_HistoricoTransacaoPagamento->ShowModal();
}

// ---- Price release and credit request for the order at hand.

void TF_DigitacaoPedidoDetalhe::btnLiberarPrecoVendaClick(TObject* Sender)
{
    if (!Q_Item_Pedido->Active() || Q_Item_Pedido->IsEmpty()) {
        return;
    }
    auto cabecalho = [this](const char* coluna) { return MainTable->FieldByName(coluna); };
    auto item = [this](const char* coluna) { return Q_Item_Pedido->FieldByName(coluna); };
    if (cabecalho("RESTANTE_MIX_PRODUTO")->AsFloat() > 0) {
        MessageDlg("Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior que zero",
                   mtError, {mbOK}, 0);
        return;
    }
    // The minimum weight a new release of this item gets, which finds it again.
    const std::string tipo = cabecalho("TIPO_QTDE_NEGOCIADA")->AsString();
    const double pesoMinimo = tipo == "P"   ? cabecalho("QUANTIDADE_PREVISTA")->AsFloat()
                              : tipo == "I" ? item("QUANTIDADE_ITEM_FATOR")->AsFloat()
                                            : 0;
    // However the release ends, also when the look-up below fails, the hand-over is emptied and
    // the items show the state after it.
    const TScopeExit fim([this] {
        if (F_LiberacaoPrecoDetalhe != nullptr) {
            F_LiberacaoPrecoDetalhe->vLiberacaoTelaPedido.clear();
        }
        ReabreItens();
    });
    Q_LiberacaoPreco->Close();
    Q_LiberacaoPreco->ParamByName("CODIGO_CLIENTE")->SetAsFloat(cabecalho("CODIGO_CLIENTE")->AsFloat());
    Q_LiberacaoPreco->ParamByName("CODIGO_REPRESENTANTE")->SetAsFloat(cabecalho("CODIGO_REPRESENTANTE")->AsFloat());
    Q_LiberacaoPreco->ParamByName("SEQUENCIAL_TABELA_PRECO")
        ->SetAsFloat(cabecalho("SEQUENCIAL_TABELA_PRECO")->AsFloat());
    Q_LiberacaoPreco->ParamByName("CODIGO_EMPRESA")->SetAsFloat(cabecalho("CODIGO_EMPRESA")->AsFloat());
    Q_LiberacaoPreco->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(item("SEQUENCIAL_PRODUTO")->AsFloat());
    Q_LiberacaoPreco->ParamByName("DATA_VENCIMENTO")->SetAsDate(DateOf(cabecalho("DATA_EMISSAO")->AsDateTime()));
    Q_LiberacaoPreco->ParamByName("PESO_MINIMO_LIBERACAO")->SetAsFloat(pesoMinimo);
    Q_LiberacaoPreco->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(item("SEQUENCIAL_ITEM_PEDIDO")->AsFloat());
    Q_LiberacaoPreco->Open();

    F_LiberacaoPreco->DBLookupComboBox1->SetKeyValue(cabecalho("CODIGO_EMPRESA")->Value());
    std::vector<TLiberacaoTelaPedido>& tela = F_LiberacaoPrecoDetalhe->vLiberacaoTelaPedido;
    tela.assign(1, TLiberacaoTelaPedido{});
    F_LiberacaoPreco->B_LocalizaClick(Sender);
    TLiberacaoTelaPedido& liberacao = tela.front();
    liberacao.PRECO_LIBERADO = item("VALOR_UNITARIO")->AsFloat();
    // A release the list does not show (its customer, agent, table or product gone) is not reused.
    if (!Q_LiberacaoPreco->IsEmpty() &&
        F_LiberacaoPreco->MainTable->Locate("ID_LIBERACAO_PRECO",
                                            Q_LiberacaoPreco->FieldByName("ID_LIBERACAO_PRECO")->Value())) {
        F_LiberacaoPreco->B_NovoClick(F_LiberacaoPreco->B_Altera);
        return;
    }
    liberacao.CODIGO_CLIENTE = cabecalho("CODIGO_ENTIDADE_CLIENTE")->AsFloat();
    liberacao.CODIGO_EMPRESA = cabecalho("CODIGO_EMPRESA")->AsFloat();
    liberacao.CODIGO_REPRESENTANTE = cabecalho("CODIGO_ENTIDADE_REPRESENTANTE")->AsFloat();
    liberacao.SEQUENCIAL_TABELA_PRECO = cabecalho("SEQUENCIAL_TABELA_PRECO")->AsFloat();
    liberacao.NUMERO_TABELA = cabecalho("NUMERO_TABELA")->AsString();
    liberacao.CODIGO_PRODUTO = item("CODIGO_PRODUTO")->AsFloat();
    liberacao.DATA = cabecalho("DATA_EMISSAO")->AsDateTime();
    liberacao.PESO_MINIMO_LIBERACAO = pesoMinimo;
    liberacao.SEQUENCIAL_CONDICAO_PAGAMENTO = cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat();
    liberacao.CODIGO_CONDICAO_PAGAMENTO = cabecalho("CODIGO_CONDICAO_PAGAMENTO")->AsString();
    liberacao.SEQUENCIAL_ITEM_PEDIDO = item("SEQUENCIAL_ITEM_PEDIDO")->AsFloat();
    F_LiberacaoPreco->B_NovoClick(F_LiberacaoPreco->B_Novo);
}

void TF_DigitacaoPedidoDetalhe::B_SolicitaCreditoClick(TObject* /*Sender*/)
{
    if (MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->IsNull()) {
        MessageDlg("É Necessário Selecionar um Cliente Para Solicitar Crédito", mtInformation, {mbOK}, 0);
        FocaPrimeiro({DBEdit4});
        return;
    }
    Application->CreateForm(F_Solicita_Alteracao_Limite_Credito);
    const TScopeExit libera([] {
        if (F_Solicita_Alteracao_Limite_Credito != nullptr) {
            F_Solicita_Alteracao_Limite_Credito->Free();
        }
    });
    F_Solicita_Alteracao_Limite_Credito_Detalhe->DadosCliente(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat(),
                                                              "PD");
}

void TF_DigitacaoPedidoDetalhe::B_GravaClick(TObject* Sender)
{
    if (Q_ItemDistribuicaoRede->State() == dsEdit) {
        Q_ItemDistribuicaoRede->Post();
    }
    GravandoPedido = true;
    ValidaPedidoMinimoEspecie();
    ValidaPedidoCliente();
    ValidaFecharAutomatico();
    if (MainTable->FieldByName("SEQUENCIAL_ROMANEIO")->IsNull() &&
        MessageDlg("Fechar o pedido?", mtConfirmation, {mbYes, mbNo}, 0) == mrYes) {
        GeraSuperLinkCartao();
        ExecutaFechamentoPedido();
    }
    TF_DetailGrid5::B_GravaClick(Sender);
    GravandoPedido = false;
}

void TF_DigitacaoPedidoDetalhe::ValidaPedidoCliente()
{
    if (vExigeInfPedidoCompraXML != 1 || Q_Item_Pedido->IsEmpty()) {
        return;
    }
    if (DBEdit12->Focused()) {
        SelectNext(DBEdit12, true, true);
    }
    const std::string pedidoCliente = Trim(MainTable->FieldByName("PEDIDO_CLIENTE")->AsString());
    if (!pedidoCliente.empty() && pedidoCliente != "S/N") {
        sair = true;
        permiteFechar = true;
        return;
    }
    MessageDlg("Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor verifique!", mtError, {mbOK},
               0);
    GravandoPedido = false;
    sair = false;
    permiteFechar = false;
    Abort();
}

void TF_DigitacaoPedidoDetalhe::ValidaFecharAutomatico()
{
    if (F_DigitacaoPedido->origem == "BO") {
        return;
    }
    auto pedido = NovaQuery();
    pedido->SQL().Add(std::string("SELECT ") + kTag + " FECHADO, SEQUENCIAL_ROMANEIO FROM KAVRO_VEN.PEDIDO");
    pedido->SQL().Add(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    pedido->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    pedido->Open();
    if (B_FecharPedido->Caption() != "&Fechar" || pedido->IsEmpty() ||
        pedido->FieldByName("SEQUENCIAL_ROMANEIO")->AsFloat() <= 0) {
        return;
    }
    if (!Editando(MainTable)) {
        MainTable->Edit();
    }
    B_FecharPedido->Click();
}

void TF_DigitacaoPedidoDetalhe::B_FecharPedidoClick(TObject* Sender)
{
    TField* fechado = MainTable->FieldByName("FECHADO");
    const bool distribuicao = MainTable->FieldByName("DISTRIBUICAO_REDE")->AsInteger() == 1;
    if (B_FecharPedido->Caption() != "&Fechar") {
        ReabrirPedido();
    } else {
        if (distribuicao && Editando(Q_ItemDistribuicaoRede)) {
            Q_ItemDistribuicaoRede->Post();
        }
        FechandoPedido = true;
        ValidaPedidoMinimoEspecie();
        GeraSuperLinkCartao();
        ExecutaFechamentoPedido();
        if (fechado->AsInteger() == 1 && Sender == B_FecharPedido) {
            if (distribuicao) {
                Q_BuscaSituacao->Close();
                Q_BuscaSituacao->ParamByName("SEQUENCIAL_PEDIDO")
                    ->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
                Q_BuscaSituacao->Open();
                const std::string situacao = Q_BuscaSituacao->FieldByName("SITUACAO_PED")->AsString();
                if (situacao == "Pendente") {
                    MessageDlg(
                        "Atenção! Para gerar a Distribuição o pedido precisa primeiro ser Aprovado, sendo que no "
                        "momento da aprovação a distribuição será gerada automativamente!",
                        mtWarning, {mbOK}, 0);
                } else if (situacao == "Cancelado") {
                    MessageDlg("Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será cancelado.",
                               mtInformation, {mbOK}, 0);
                }
            }
            Close();
        }
        if (F_DigitacaoPedido->origem == "BO") {
            // The bulletin waits for the invoicing of its order's goods.
            auto pendente = NovaQuery();
            pendente->SQL().Add("UPDATE /*PRG# 8339*/ KAVRO_VEN.BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 1");
            pendente->SQL().Add(" WHERE ID_BOLETIM_OCORRENCIA_DEV =");
            pendente->SQL().Add(
                "       (SELECT MAX(BPR.ID_BOLETIM_OCORRENCIA_DEV) FROM KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO BPR");
            pendente->SQL().Add("         WHERE BPR.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
            pendente->SQL().Add("           AND EXISTS (SELECT 1 FROM KAVRO_VEN.ITEM_PEDIDO IT");
            pendente->SQL().Add("                        WHERE IT.SEQUENCIAL_PEDIDO = BPR.SEQUENCIAL_PEDIDO");
            pendente->SQL().Add("                          AND IT.MODO_EMBARQUE = 'B'))");
            pendente->ParamByName("SEQUENCIAL_PEDIDO")
                ->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
            pendente->ExecSQL();
        }
    }
    ConfiguraMixProdutos();
    atualizaBotoesItens();
    btnLiberarPrecoVenda->SetEnabled(B_FecharPedido->Caption() == "&Fechar" &&
                                     MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull());
    atualizaSituacao();
    dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
}

void TF_DigitacaoPedidoDetalhe::ExecutaFechamentoPedido()
{
    if (Q_ItemDistribuicaoRede->State() == dsEdit) {
        Q_ItemDistribuicaoRede->Post();
    }
    if (Editando(MainTable)) {
        if (!CheckBox1->Checked()) {
            MainTable->FieldByName("DATA_ENTREGA")->Clear();
        }
        // Stored first, so that a refusal of the package below leaves the header as the user typed it.
        Grava();
        Altera();
        if (tabRemessaContaOrdem->TabVisible() && MainTable->FieldByName("CODIGO_CLIENTE_REMESSA")->AsFloat() <= 0) {
            MessageDlg(
                "Atenção! É necessário informar o Cliente na aba Remessa por Conta e Ordem. Por favor verifique.",
                mtWarning, {mbOK}, 0);
            Abort();
        }
        if (Q_Item_Pedido->IsEmpty()) {
            Q_Item_Pedido->Close();
            Q_Item_Pedido->ParamByName("Sequencial_pedido")
                ->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
            Q_Item_Pedido->Open();
            if (Q_Item_Pedido->IsEmpty()) {
                MessageDlg("Atenção! É Necessário informar os itens do pedido.", mtWarning, {mbOK}, 0);
                Abort();
            }
        }
        const bool mix = F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto;
        if (mix && MainTable->FieldByName("QUANTIDADE_PREVISTA")->AsFloat() >
                       TotalItens(Q_Item_Pedido, "TOTAL_QUANTIDADE_ITEM")) {
            MessageDlg(
                "Atenção! O Total de itens do Pedido não atingiu a quantidade Prevista! Ajuste a Quantidade Prevista "
                "para realizar o Fechamento do Pedido!",
                mtError, {mbOK}, 0);
            Abort();
        }
        // The package validates and closes in one block that commits itself; a refusal changes nothing.
        auto fechamento = NovaQuery();
        TStringList& sql = fechamento->SQL();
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
        fechamento->ParamByName("SEQUENCIAL_PEDIDO")
            ->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
        const bool encomenda = vProducaoSobEncomenda && TotalItens(Q_Item_Pedido, "TOTAL_PRODUTO_ENCOMENDA") > 0;
        fechamento->ParamByName("SITUACAO_PRODUCAO")->SetAsString(encomenda ? "PL" : "ES");
        fechamento->ExecSQL();
        if (mix) {
            // Halves go to the even neighbour, as the rounding of the planned quantity always did.
            MainTable->FieldByName("QUANTIDADE_PREVISTA")
                ->SetAsFloat(std::nearbyint(TotalItens(Q_Item_Pedido, "TOTAL_QUANTIDADE_ITEM")));
        }
        Grava();
        Altera();
        MainTable->FieldByName("FECHADO")->SetAsInteger(1);
        btnCalcular->SetEnabled(false);
        B_FecharPedido->SetCaption("&Reabrir");
    }
    AtualizaPrecoMinimoItens();
    exibeMensagem = false;
}

void TF_DigitacaoPedidoDetalhe::ReabrirPedido()
{
    if (Editando(MainTable)) {
        const Variant pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value();
        const std::string numero = MainTable->FieldByName("NUMERO_PEDIDO")->AsString();
        const Variant permissao =
            BuscaValor("KAVRO_RH.FUNCIONARIO", "PERMITE_REABRIR_PEDIDO", "USERNAME", "", Variant(UsuarioBanco()));
        if (VarToStr(permissao) != "1") {
            MessageDlg("Atenção! Usuário sem permissão para Reabrir pedido. Verifique!", mtWarning, {mbOK}, 0);
            Abort();
        }
        Q_EspecieCobranca->Close();
        Q_EspecieCobranca->ParamByName("ID_ESPECIE_COBRANCA")
            ->SetValue(MainTable->FieldByName("ID_ESPECIE_COBRANCA")->Value());
        Q_EspecieCobranca->Open();
        if (Q_EspecieCobranca->FieldByName("TIPO")->AsString() == "CT" &&
            !Trim(MainTable->FieldByName("CARTAO_SITUACAO")->AsString()).empty()) {
            MessageDlg(
                "Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui Pagamento por "
                "meio de Cartão de Crédito, porque já foi enviado Requisição de Pré-Autorização para a Operadora do "
                "Cartão!",
                mtError, {mbOK}, 0);
            Abort();
        }
        PedidoTransferencia(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
        if (v_gerado_automatico_ordem_transferencia) {
            MessageDlg("Operação não permitida! O Pedido " + numero +
                           " é proveniente de uma transferência e não pode ser alterado nesta tela.",
                       mtError, {mbOK}, 0);
            Abort();
        }
        if (F_DigitacaoPedido->origem != "BO") {
            auto lacre = NovaQuery();
            lacre->SQL().Add(std::string("SELECT ") + kTag + " 1 FROM KAVRO_VEN.PEDIDO P");
            lacre->SQL().Add("  JOIN KAVRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO");
            lacre->SQL().Add(" WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO");
            lacre->SQL().Add("   AND R.PLACA_VEICULO IS NOT NULL AND R.NUMERO_LACRE IS NOT NULL");
            lacre->ParamByName("PEDIDO")->SetValue(pedido);
            lacre->Open();
            if (!lacre->IsEmpty()) {
                MessageDlg("Operação não permitida! O Pedido " + numero +
                               " já teve seu romaneio encerrado ao receber o lacre.",
                           mtError, {mbOK}, 0);
                Abort();
            }
        }
        auto reabre = NovaQuery();
        reabre->SQL().Add("BEGIN");
        if (PossuiPedidosDistribuidos()) {
            reabre->SQL().Add(std::string("  UPDATE ") + kTag + " KAVRO_VEN.PEDIDO");
            reabre->SQL().Add(
                "     SET SITUACAO = 'A', DATA_CANCELAMENTO = NULL, SEQUENCIAL_MOTIVO_CANCELAMENTO = NULL,");
            reabre->SQL().Add("         FECHADO = 0, SITUACAO_PRODUCAO = NULL");
            reabre->SQL().Add("   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
            reabre->SQL().Add("  KAVRO_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE(:SEQUENCIAL_PEDIDO);");
            reabre->SQL().Add("  COMMIT;");
            reabre->SQL().Add("END;");
            reabre->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(pedido);
            reabre->ExecSQL();
            MainTable->FieldByName("FECHADO")->SetAsInteger(0);
            // The header writes the cancellation date back when it is stored: it must not bring it back.
            MainTable->FieldByName("DATA_CANCELAMENTO")->Clear();
        } else {
            reabre->SQL().Add(std::string("  UPDATE ") + kTag +
                              " KAVRO_VEN.PEDIDO SET FECHADO = 0, SITUACAO_PRODUCAO = NULL");
            reabre->SQL().Add("   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
            reabre->SQL().Add("  COMMIT;");
            reabre->SQL().Add("END;");
            reabre->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(pedido);
            reabre->ExecSQL();
            MainTable->FieldByName("FECHADO")->SetAsInteger(0);
            if (MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull()) {
                HabilitaControles(this, true);
                cxGridItens->SetEnabled(true);
                HabilitaControles(Panel2, true);
            } else {
                HabilitaControles(pnlDataEntrega, true);
            }
            auto revalida = NovaQuery();
            revalida->SQL().Add(std::string("UPDATE ") + kTag + " KAVRO_VEN.PEDIDO SET REVALIDAR_PEDIDO = 1");
            revalida->SQL().Add(" WHERE SEQUENCIAL_PEDIDO = :PEDIDO");
            revalida->ParamByName("PEDIDO")->SetValue(pedido);
            revalida->ExecSQL();
            if (!Editando(MainTable)) {
                MainTable->Edit();
            }
        }
        btnCalcular->SetEnabled(false);
    }
    B_FecharPedido->SetCaption("&Fechar");
    exibeMensagem = true;
}

void TF_DigitacaoPedidoDetalhe::B_SairClick(TObject* Sender)
{
    TQuery* observacoes = F_DigitacaoPedido->Q_Observacoes;
    if (PedidoGeradoDistribuicao() && Editando(observacoes)) {
        observacoes->Post();
    }
    GravandoPedido = false;
    sair = true;
    TF_DetailGrid5::B_SairClick(Sender);
}

void TF_DigitacaoPedidoDetalhe::FormCloseQuery(TObject* /*Sender*/, bool& CanClose)
{
    sair = true;
    GravandoPedido = true;
    if (MainTable->FieldByName("FECHADO")->AsInteger() == 1) {
        CanClose = permiteFechar;
        return;
    }
    if (F_DigitacaoPedido->origem == "BO") {
        CanClose = abandonaRefaturamentoSemPreco();
        return;
    }
    try {
        ValidaPedidoMinimoEspecie();
        ValidaPedidoCliente();
    } catch (const EAbort&) {
        // The refusing check has shown its message; the form stays open.
        CanClose = false;
        return;
    }
    CanClose = permiteFechar;
}

void TF_DigitacaoPedidoDetalhe::FormClose(TObject* Sender, TCloseAction& Action)
{
    if (exibeMensagem) {
        TF_DetailGrid5::FormClose(Sender, Action);
        if (Action == caNone) {
            return;
        }
    }
    ValidaFecharAutomatico();
    sair = true;
    if (F_DigitacaoPedido->origem == "CA") {
        for (TControl* c : std::initializer_list<TControl*>{DBEdit1, b_representante, DBEdit4, B_Cliente}) {
            c->SetEnabled(true);
        }
    }
}

// ---- The order's situation and editability.

void TF_DigitacaoPedidoDetalhe::constroiConsultasSituacao()
{
    Q_BuscaSituacao->SetDatabaseName("data_base");
    TStringList& sql = Q_BuscaSituacao->SQL();
    // The value of one item: the weighed or expedited quantity of an expedited item, else its
    // quantity, by its weight per unit for a unit item sold by the kilogram.
    const std::string peso = "NVL(IT.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))";
    const std::string quilo =
        "IT.TIPO_UNIDADE_MEDIDA = 'U' AND NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'";
    sql.Add(std::string("SELECT ") + kTag + " X.*,");
    sql.Add("       CASE WHEN X.FECHADO = 1 AND X.SITUACAO = 'E' AND X.QUANTIA_ITENS > 0 AND X.PEDIDO_MIX IN (0, 1)");
    sql.Add("             AND (X.VALOR_TOTAL >= X.PEDIDO_MINIMO OR X.CORTE_AUTOMATICO_PEDIDO = 1) THEN 'Pendente'");
    sql.Add("            WHEN X.SITUACAO <> 'C' AND (X.FECHADO = 0 OR X.QUANTIA_ITENS = 0");
    sql.Add("                 OR (X.VALOR_TOTAL < X.PEDIDO_MINIMO AND X.CORTE_AUTOMATICO_PEDIDO = 0)");
    sql.Add("                 OR X.SITUACAO_SINTEGRA = 'N') THEN 'Incompleto'");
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
    sql.Add("       CASE WHEN X.SITUACAO = 'C' THEN 'CANCELADO'");
    sql.Add("            WHEN X.NOTA_SAIDA > 0 OR X.V_PEDIDO_PLATAFORMA = 1");
    sql.Add("              OR (X.DESCONTO_ESPECIAL = 100 AND X.SITUACAO = 'F') THEN 'FATURADO'");
    sql.Add("            WHEN X.SEQUENCIAL_ROMANEIO IS NULL THEN 'ABERTO'");
    sql.Add("            ELSE 'EXPEDIDO' END CONDICAO_PEDIDO,");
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
    sql.Add("               NVL((SELECT ECR.PEDIDO_MINIMO FROM KAVRO_FIN.ESPECIE_COBRANCA_REPRES ECR");
    sql.Add("                     WHERE ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE");
    sql.Add("                       AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,");
    sql.Add("               (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("                 WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) QUANTIA_ITENS,");
    sql.Add("               (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("                 WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND IT.EXPEDIDO = 1) COUNT_EXPEDIDO,");
    sql.Add("               NVL((SELECT SUM(IT.QUANTIDADE_PESO) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("                     WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_PESO,");
    sql.Add("               NVL((SELECT SUM(IT.QUANTIDADE_EXPEDIDO) FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("                     WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_EXPEDIDO,");
    sql.Add("               CASE WHEN T.VARIACAO_UNIDADE_VENDIDA = 0");
    sql.Add("                      OR (T.VARIACAO_UNIDADE_VENDIDA = 1 AND T.TIPO_QTDE_NEGOCIADA <> 'P') THEN 0");
    sql.Add("                    WHEN T.VARIACAO_UNIDADE_VENDIDA = 1 AND T.TIPO_QTDE_NEGOCIADA = 'P' THEN 1");
    sql.Add("               END PEDIDO_MIX");
    sql.Add("          FROM KAVRO_VEN.PEDIDO P");
    sql.Add("          JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO");
    sql.Add("          LEFT JOIN KAVRO_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
    sql.Add("         WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND P.SEQUENCIAL_PEDIDO > 0) X");

    Q_EspecieCobranca->SQL().Add(std::string("SELECT ") + kTag + " ID_ESPECIE_COBRANCA, DESCRICAO, TIPO,");
    Q_EspecieCobranca->SQL().Add("       ID_INTEGRACAO_API, TIPO_INTEGRACAO_API, ID_AUTO_TEXTO_INTEGRACAO");
    Q_EspecieCobranca->SQL().Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA");
    Q_EspecieCobranca->SQL().Add(" WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA");
    Q_EspecieCobranca->ParamByName("ID_ESPECIE_COBRANCA")->SetDataType(ftFloat);

    TStringList& comissao = Q_ItemComissao->SQL();
    comissao.Add(std::string("SELECT ") + kTag + " CC.DATA_CRIACAO, CC.DATA, EC.DESCRICAO ESPECIE_COMISSAO,");
    comissao.Add("       EC.OPERACAO, CC.DOCUMENTO, CC.TITULO_LANCAMENTO, CC.VALOR_BASE, CC.ALIQUOTA_COMISSAO,");
    comissao.Add("       CC.VALOR_COMISSAO,");
    comissao.Add("       SUM(CASE WHEN EC.OPERACAO = 'C' THEN CC.VALOR_COMISSAO ELSE -CC.VALOR_COMISSAO END)");
    comissao.Add("           OVER (ORDER BY CC.DATA_CRIACAO, CC.ID_CONTA_CORRENTE_AGENTE) SALDO");
    comissao.Add("  FROM KAVRO_FIN.CONTA_CORRENTE_AGENTE CC");
    comissao.Add("  JOIN KAVRO_FIN.ESPECIE_COMISSAO EC ON EC.ID_ESPECIE_COMISSAO = CC.ID_ESPECIE_COMISSAO");
    comissao.Add(" WHERE CC.SEQUENCIAL_PEDIDO = :sequencial_pedido");
    comissao.Add(" ORDER BY CC.DATA_CRIACAO, CC.ID_CONTA_CORRENTE_AGENTE");
    Q_ItemComissao->ParamByName("sequencial_pedido")->SetDataType(ftFloat);
}

void TF_DigitacaoPedidoDetalhe::atualizaSituacao()
{
    Q_BuscaSituacao->Close();
    Q_BuscaSituacao->ParamByName("SEQUENCIAL_PEDIDO")
        ->SetAsFloat(F_DigitacaoPedido->MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    Q_BuscaSituacao->Open();
    if (Editando(MainTable)) {
        for (const char* coluna : {"SITUACAO_PED", "CONDICAO_PEDIDO"}) {
            MainTable->FieldByName(coluna)->SetValue(Q_BuscaSituacao->FieldByName(coluna)->Value());
        }
    }
    atualizaCorSituacaoPedido();
    const TRestoreValue reaplicando(reaplicandoEstado_, true);
    ConfiguraTelaPorSituacao();
}

void TF_DigitacaoPedidoDetalhe::atualizaCorSituacaoPedido()
{
    static const std::pair<const char*, TColor> cores[] = {{"Pendente", static_cast<TColor>(0x00FF901E)},
                                                           {"Incompleto", clRed},
                                                           {"Em Expedição", static_cast<TColor>(0x0071B33C)},
                                                           {"Expedido", clGreen},
                                                           {"Aprovado", clBlue},
                                                           {"Cancelado", static_cast<TColor>(0x008C008C)},
                                                           {"Faturado", clGray},
                                                           {"Reprovado", static_cast<TColor>(0x00286FFF)}};
    const std::string situacao = MainTable->FieldByName("SITUACAO_PED")->AsString();
    for (const auto& [texto, cor] : cores) {
        if (situacao == texto) {
            txtSituacaoPedido->SetColor(cor);
            return;
        }
    }
}

void TF_DigitacaoPedidoDetalhe::ConfiguraTelaPorSituacao()
{
    // The state is applied as far as it goes; whatever fails in it leaves the rest as it was.
    try {
        const std::string origem = F_DigitacaoPedido->origem;
        auto campo = [this](const char* coluna) { return MainTable->FieldByName(coluna); };
        const bool semOrigem = campo("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull();
        const bool fechado = campo("FECHADO")->AsInteger() == 1;
        const bool distribuicao = campo("DISTRIBUICAO_REDE")->AsInteger() == 1;
        const std::string condicao = campo("CONDICAO_PEDIDO")->AsString();
        auto cor = [](TWinControl* c, bool habilitado) {
            c->SetEnabled(habilitado);
            c->SetColor(habilitado ? clWindow : clMenu);
        };
        auto colunasDistribuicao = [this](bool editaveis) {
            for (TcxGridDBBandedColumn* c : cxGridDistribuicaoRedeDBBTVQUANTIDADE) {
                c->Options().SetEditing(editaveis);
            }
        };
        if (origem != "CA" && origem != "BO") {
            HabilitaControles(this, false);
            B_Sair->SetEnabled(true);
            btnSituacaoPagamento->SetEnabled(true);
            return;
        }
        if (!fechado && condicao != "FATURADO" && condicao != "CANCELADO" &&
            (!Refaturado(MainTable) || origem == "BO")) {
            B_FecharPedido->SetCaption("&Fechar");
            // After a close or reopen; on opening, the fields keep what the opening gave them.
            if (semOrigem && reaplicandoEstado_) {
                HabilitaControles(this, true);
            }
            if (!semOrigem) {
                ckbDistribuicaoRede->SetEnabled(false);
            } else if (Q_Cliente->Active()) {
                ckbDistribuicaoRede->SetEnabled(!Q_Cliente->FieldByName("cgc_matriz")->IsNull());
            } else {
                ckbDistribuicaoRede->SetEnabled(true);
            }
            const bool inserindo = MainTable->State() == dsInsert;
            cor(DBEdit9, inserindo);
            b_secao->SetEnabled(inserindo);
            HabilitaCondicaoPagamento();
            const bool semItens = Q_Item_Pedido->IsEmpty();
            cor(DBEdit5, semItens);
            B_TabelaPreco->SetEnabled(semItens);
            if (distribuicao) {
                colunasDistribuicao(true);
            }
            // Enabling the whole form must not enable what the item buttons' own rule keeps off.
            atualizaBotoesItens();
        } else {
            if (fechado) {
                B_FecharPedido->SetCaption("&Reabrir");
                HabilitaControles(this, false);
                cxGridItens->SetEnabled(true);
                btnSituacaoPagamento->SetEnabled(true);
            }
            B_Sair->SetEnabled(true);
            B_FecharPedido->SetEnabled(!((condicao == "CANCELADO" && !distribuicao) || condicao == "FATURADO"));
            exibeMensagem = false;
            auto denegada = NovaQuery();
            denegada->SQL().Add(std::string("SELECT ") + kTag + " COUNT(*) QTD FROM KAVRO_MAT.NOTA_SAIDA NS");
            denegada->SQL().Add(
                "  JOIN KAVRO_NFE.NOTA_FISCAL NF ON NF.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA");
            denegada->SQL().Add(" WHERE NS.SEQUENCIAL_PEDIDO = :PEDIDO AND NF.SITUACAO = 'D'");
            denegada->ParamByName("PEDIDO")->SetAsFloat(campo("SEQUENCIAL_PEDIDO")->AsFloat());
            denegada->Open();
            if (denegada->FieldByName("QTD")->AsInteger() > 0) {
                DBMemo5->SetEnabled(true);
                B_Grava->SetEnabled(true);
                exibeMensagem = true;
            }
            if (distribuicao) {
                colunasDistribuicao(false);
            }
            atualizaBotoesItens();
        }
        if (!campo("ID_ESPECIE_COBRANCA")->IsNull() && campo("FECHADO")->AsInteger() == 0) {
            auto especies = NovaQuery();
            especies->SQL().Add(std::string("SELECT ") + kTag + " COUNT(DISTINCT ECC.ID_ESPECIE_COBRANCA) QTD");
            especies->SQL().Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE ECC");
            especies->SQL().Add(" WHERE ECC.CODIGO_CLIENTE = :CODIGO_CLIENTE");
            especies->SQL().Add(
                "   AND KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(ECC.ID_ESPECIE_COBRANCA, "
                ":SEQUENCIAL_CONDICAO_PAGAMENTO) = 1");
            especies->ParamByName("CODIGO_CLIENTE")->SetAsFloat(campo("CODIGO_CLIENTE")->AsFloat());
            especies->ParamByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
                ->SetAsFloat(campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat());
            especies->Open();
            especie_pagamento_cliente = especies->FieldByName("QTD")->AsInteger();
            const bool livre =
                especie_pagamento_cliente != 1 && semOrigem &&
                F_DigitacaoPedido->Q_Parametros->FieldByName("busca_especie_cobranca_venda")->AsInteger() == 0;
            cor(DBEdit11, livre);
            B_EspeciePagamento->SetEnabled(livre);
        }
        if (!semOrigem) {
            B_FecharPedido->SetEnabled(false);
            if (condicao != "FATURADO") {
                CheckBox1->SetChecked(!campo("DATA_ENTREGA")->IsNull());
                pnlDataEntrega->SetEnabled(true);
                AdrockDBDateTimeEdit1->SetEnabled(true);
            }
        }
        LiberaObservacoesDistribuicao();
        // An order a transfer generated stays view-only, whatever its condition opened above.
        if (v_gerado_automatico_ordem_transferencia) {
            HabilitaControles(this, false);
            B_Sair->SetEnabled(true);
        }
    } catch (...) {
    }
}

bool TF_DigitacaoPedidoDetalhe::alterarPedido()
{
    const std::string origem = F_DigitacaoPedido->origem;
    const std::string condicao = MainTable->FieldByName("CONDICAO_PEDIDO")->AsString();
    if (!MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull() ||
        MainTable->FieldByName("FECHADO")->AsInteger() == 1 ||
        MainTable->FieldByName("SITUACAO_PED")->AsString() == "Faturado" || (Refaturado(MainTable) && origem != "BO") ||
        condicao == "FATURADO" || (condicao == "CANCELADO" && !PossuiPedidosDistribuidos()) ||
        (origem != "CA" && origem != "BO")) {
        return false;
    }
    return MainTable->FieldByName("NUMERO_LACRE")->IsNull();
}

bool TF_DigitacaoPedidoDetalhe::PossuiPedidosDistribuidos()
{
    if (!MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull() ||
        MainTable->FieldByName("DISTRIBUICAO_REDE")->AsInteger() != 1) {
        return false;
    }
    auto gerados = NovaQuery();
    gerados->SQL().Add(std::string("SELECT ") + kTag + " 1 FROM KAVRO_VEN.PEDIDO");
    gerados->SQL().Add(" WHERE SEQUENCIAL_PEDIDO_ORIGEM = :PEDIDO");
    gerados->ParamByName("PEDIDO")->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    gerados->Open();
    return !gerados->IsEmpty();
}

bool TF_DigitacaoPedidoDetalhe::PedidoGeradoDistribuicao()
{
    if (MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull()) {
        return false;
    }
    auto origem = NovaQuery();
    origem->SQL().Add(std::string("SELECT ") + kTag + " NVL(DISTRIBUICAO_REDE, 0) DISTRIBUICAO_REDE");
    origem->SQL().Add("  FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :ORIGEM");
    origem->ParamByName("ORIGEM")->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->AsFloat());
    origem->Open();
    return !origem->IsEmpty() && origem->FieldByName("DISTRIBUICAO_REDE")->AsInteger() == 1;
}

void TF_DigitacaoPedidoDetalhe::LiberaObservacoesDistribuicao()
{
    if (!PedidoGeradoDistribuicao()) {
        return;
    }
    for (TDBMemo* m : {DBMemo1, DBMemo2, DBMemo3, DBMemo5}) {
        m->SetEnabled(true);
    }
}

void TF_DigitacaoPedidoDetalhe::PedidoTransferencia(double SequencialPedido)
{
    auto transferencia = NovaQuery();
    transferencia->SQL().Add(std::string("SELECT ") + kTag + " 1 FROM KAVRO_PCP.ORDEM_TRANSFERENCIA");
    transferencia->SQL().Add(" WHERE TRANSF_SEQUENCIAL_PEDIDO = :PEDIDO");
    transferencia->ParamByName("PEDIDO")->SetAsFloat(SequencialPedido);
    transferencia->Open();
    v_gerado_automatico_ordem_transferencia = !transferencia->IsEmpty();
}

void TF_DigitacaoPedidoDetalhe::BloqueiaPedidoTransferencia()
{
    if (!v_gerado_automatico_ordem_transferencia) {
        return;
    }
    HabilitaControles(this, false);
    B_Sair->SetEnabled(true);
    MessageDlg(
        "Pedido Gerado Automaticamente através do processo de Ordem de Transferência. Somente é permitido "
        "visualizar os dados",
        mtInformation, {mbOK}, 0);
}

bool TF_DigitacaoPedidoDetalhe::NotaOrigemNaoAutorizada()
{
    if (MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull()) {
        return false;
    }
    // The header's invoice is the one stored with the order.
    auto nota = NovaQuery();
    nota->SQL().Add(std::string("SELECT ") + kTag + " 1 FROM KAVRO_VEN.PEDIDO P");
    nota->SQL().Add("  JOIN KAVRO_NFE.NOTA_FISCAL NF ON NF.SEQUENCIAL_NOTA_SAIDA = P.NOTA_SAIDA");
    nota->SQL().Add(" WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO AND NF.TIPO_DOCUMENTO = 1 AND NF.SITUACAO = 'A'");
    nota->ParamByName("PEDIDO")->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    nota->Open();
    return nota->IsEmpty();
}

void TF_DigitacaoPedidoDetalhe::PageControl1Change(TObject* /*Sender*/)
{
    if (PageControl1->CanFocus()) {
        PageControl1->SetFocus();
    }
    const bool aFaturar = MainTable->FieldByName("DATA_FATURAMENTO")->IsNull();
    DBMemo5->SetEnabled(aFaturar);
    DBMemo2->SetEnabled(aFaturar);
    TTabSheet* aba = PageControl1->ActivePage();
    if (aba == tabDistribuicaoRede) {
        MontaGradeDistribuicaoRede();
    } else if (aba == tabComissao) {
        Q_ItemComissao->Close();
        Q_ItemComissao->ParamByName("sequencial_pedido")
            ->SetValue(Q_Item_Pedido->Active() ? Q_Item_Pedido->FieldByName("SEQUENCIAL_PEDIDO")->Value()
                                               : Variant::Null());
        Q_ItemComissao->Open();
    }
    LiberaObservacoesDistribuicao();
}

void TF_DigitacaoPedidoDetalhe::Q_ItemComissaoAfterOpen(TDataSet* DataSet)
{
    for (const char* coluna : {"VALOR_BASE", "ALIQUOTA_COMISSAO", "VALOR_COMISSAO"}) {
        DataSet->FieldByName(coluna)->SetDisplayFormat("###,###0.00");
    }
}

// ---- The registry hold.

void TF_DigitacaoPedidoDetalhe::btnHabilitaPedidoClick(TObject* /*Sender*/)
{
    const std::string situacao = MainTable->FieldByName("SITUACAO_SINTEGRA")->AsString();
    if (situacao == "B" || situacao == "H" || situacao == "F") {
        MessageDlg("Não é possivel Habilitar o pedido por que o pedido esta com a situação: " +
                       txtSituacaoConsultaSefaz->Caption(),
                   mtWarning, {mbOK}, 0);
        return;
    }
    const Variant direito =
        BuscaValor("KAVRO_RH.FUNCIONARIO", "LIBERA_PEDIDO_SEM_SINTEGRA", "USERNAME", "", Variant(Trim(UsuarioBanco())));
    if (VarToStr(direito) != "1") {
        MessageDlg("Usuário sem permissão para Habilitar o Pedido", mtWarning, {mbOK}, 0);
        Abort();
    }
    F_Login_Confirmacao = NewForm<TF_Login_Confirmacao>(this);
    const TScopeExit liberaLogin([] {
        TF_Login_Confirmacao* login = F_Login_Confirmacao;
        F_Login_Confirmacao = nullptr;
        login->Free();
    });
    try {
        F_Login_Confirmacao->ShowModal();
        if (!F_Login_Confirmacao->conectou) {
            return;
        }
        F_MotivoSintegra = NewForm<TF_MotivoSintegra>(Application);
        std::exception_ptr falha;
        try {
            F_MotivoSintegra->ShowModal();
            if (F_MotivoSintegra->ok) {
                txtSituacaoConsultaSefaz->SetCaption("HABILITADO PELO USUÁRIO");
                if (!Editando(MainTable)) {
                    MainTable->Edit();
                }
                MainTable->FieldByName("SITUACAO_SINTEGRA")->SetAsString("F");
                RegistraOcorrenciaHabilitacao(F_MotivoSintegra->Memo1->Text(),
                                              MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
                btnHabilitaPedido->SetEnabled(false);
            }
        } catch (...) {
            falha = std::current_exception();
        }
        TF_MotivoSintegra* motivo = F_MotivoSintegra;
        F_MotivoSintegra = nullptr;
        motivo->Free();
        Grava();
        Altera();
        if (falha) {
            std::rethrow_exception(falha);
        }
    } catch (...) {
        Abort();
    }
}

void TF_DigitacaoPedidoDetalhe::RegistraOcorrenciaHabilitacao(const std::string& Motivo, double CodigoCliente)
{
    auto ocorrencia = NovaQuery();
    ocorrencia->SQL().Add(std::string("INSERT ") + kTag + " INTO KAVRO_FIN.OCORRENCIA_CLIENTE");
    ocorrencia->SQL().Add("  (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, TIPO_CONSULTA, TIPO_OCORRENCIA,");
    ocorrencia->SQL().Add("   HISTORICO, DATA_CRIACAO, USUARIO)");
    ocorrencia->SQL().Add("VALUES (KAVRO_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :CODIGO_CLIENTE, SYSDATE, 'O', 0,");
    ocorrencia->SQL().Add("        :HISTORICO, SYSDATE, USER)");
    ocorrencia->ParamByName("CODIGO_CLIENTE")->SetAsFloat(CodigoCliente);
    ocorrencia->ParamByName("HISTORICO")->SetAsString(Motivo);
    ocorrencia->ExecSQL();
}
// --- The customer field ---

namespace {

std::string TextoCodigo(double codigo);

// A header code as the lookup texts carry it: a whole number, 0 for text that is no number.
std::string CodigoInteiro(TField* campo)
{
    return std::to_string(StrToIntDef(Trim(campo->AsString()), 0));
}

// What a species of the customer or the agent writes into the header's minimum-instalment text.
std::string TextoMinimoParcela(const std::string& valida, const std::string& valor)
{
    return valida == "1" ? FormatFloat(",0.00", StrToFloatDef(valor, 0)) : std::string("Não há");
}

}  // namespace

void TF_DigitacaoPedidoDetalhe::preencheRegioesAgente()
{
    LimpaClausulaIn(2);
    auto regioes = NovaQuery();
    regioes->SQL().Add(std::string("SELECT ") + kTag + " RR.SEQUENCIAL_REGIAO_VENDA");
    regioes->SQL().Add("  FROM KAVRO_FIN.REGIAO_REPRESENTANTE RR");
    regioes->SQL().Add(" WHERE RR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    regioes->ParamByName("CODIGO_REPRESENTANTE")->SetAsFloat(MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat());
    regioes->Open();
    if (regioes->IsEmpty()) {
        InsereClausulaIn(2, Variant(0.0));
        return;
    }
    for (regioes->First(); !regioes->Eof(); regioes->Next()) {
        InsereClausulaIn(2, Variant(regioes->FieldByName("SEQUENCIAL_REGIAO_VENDA")->AsFloat()));
    }
}

bool TF_DigitacaoPedidoDetalhe::clienteDoAgente(const std::string& filtroRegiao)
{
    auto cliente = NovaQuery();
    cliente->SQL().Add(std::string("SELECT ") + kTag + " 1 FROM KAVRO_FIN.CLIENTE_REPRESENTANTE CR");
    cliente->SQL().Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE");
    cliente->SQL().Add("  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE");
    cliente->SQL().Add(" WHERE CR.CODIGO_REPRESENTANTE = :REPRESENTANTE AND E.CODIGO_ENTIDADE = :ENTIDADE_CLIENTE");
    cliente->SQL().Add("   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL");
    if (!filtroRegiao.empty()) {
        cliente->SQL().Add("   AND " + filtroRegiao);
    }
    cliente->ParamByName("REPRESENTANTE")->SetValue(MainTable->FieldByName("CODIGO_REPRESENTANTE")->Value());
    cliente->ParamByName("ENTIDADE_CLIENTE")->SetValue(MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->Value());
    if (filtroRegiao.find(":REGIAO") != std::string::npos) {
        cliente->ParamByName("REGIAO")->SetValue(MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA")->Value());
    }
    cliente->Open();
    return !cliente->IsEmpty();
}

void TF_DigitacaoPedidoDetalhe::carregaLocalEntregaPedido()
{
    Q_LocalEntrega->ParamByName("LOCAL_ENTREGA")
        ->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_LOCAL_ENTREGA")->IsNull() ? 0 : 1);
    abreLocalEntrega(0);
    mostraLocalEntrega(!Q_LocalEntrega->IsEmpty());
}

void TF_DigitacaoPedidoDetalhe::aplicaNegociacaoTabela(const std::string& tipoQtde, double variacao)
{
    F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto = tipoQtde == "P" && variacao == 1;
    F_DigitacaoPedido->vQtdeNegociadaPorItem = tipoQtde == "I" && variacao == 1;
    cxGridItensDBTVUNIDADES_VENDIDAS->SetVisible(variacao > 0);
    cxGridItensDBTVPRECO_MINIMO->SetVisible(variacao > 0);
}

void TF_DigitacaoPedidoDetalhe::aplicaEspecie(TDataSet& especie)
{
    MainTable->FieldByName("ID_ESPECIE_COBRANCA")->SetValue(especie.FieldByName("ID_ESPECIE_COBRANCA")->Value());
    MainTable->FieldByName("DESCRICAO_ESPECIE_COBRANCA")->SetValue(especie.FieldByName("DESCRICAO")->Value());
    MainTable->FieldByName("TIPO_ESPECIE_COBRANCA")->SetValue(especie.FieldByName("TIPO")->Value());
    MainTable->FieldByName("DESCR_VALOR_MIN_PARCELA")
        ->SetAsString(TextoMinimoParcela(especie.FieldByName("VALIDA_MINIMO_PARCELAS")->AsString(),
                                         especie.FieldByName("VALOR_MINIMO_PARCELA")->AsString()));
}

void TF_DigitacaoPedidoDetalhe::habilitaCampo(TDBEdit* campo, TSpeedButton* botao, bool habilitado)
{
    campo->SetEnabled(habilitado);
    botao->SetEnabled(habilitado);
    campo->SetColor(habilitado ? clWindow : clMenu);
}

std::string TF_DigitacaoPedidoDetalhe::TabelaAceitaCondicao(const std::string& tabela, const std::string& condicao)
{
    return "(EXISTS (SELECT 1 FROM KAVRO_VEN.TABELA_PRECO_CONDICAO TC"
           " JOIN KAVRO_VEN.TABELA_PRECO TA ON TA.SEQUENCIAL_TABELA_PRECO = TC.SEQUENCIAL_TABELA_PRECO"
           " WHERE TC.SEQUENCIAL_CONDICAO_PAGAMENTO = " +
           condicao + " AND TA.NUMERO_TABELA = " + tabela +
           " AND TA.TIPO_PRECO = 'CA')"
           " OR EXISTS (SELECT 1 FROM KAVRO_VEN.ITEM_PRECO IP"
           " JOIN KAVRO_VEN.TABELA_PRECO TA ON TA.SEQUENCIAL_TABELA_PRECO = IP.SEQUENCIAL_TABELA_PRECO"
           " WHERE IP.SEQUENCIAL_CONDICAO_PAGAMENTO = " +
           condicao + " AND TA.NUMERO_TABELA = " + tabela +
           " AND TA.TIPO_PRECO = 'CO')"
           " OR EXISTS (SELECT 1 FROM KAVRO_VEN.TABELA_PRECO TA WHERE TA.NUMERO_TABELA = " +
           tabela + " AND TA.TIPO_PRECO = 'UN'))";
}

void TF_DigitacaoPedidoDetalhe::iniciaItensCliente()
{
    if (MainTable->State() != dsInsert || !Agente_OK) {
        return;
    }
    // A missing flag sends the user back to the field before its own, as the order form always did.
    const std::pair<bool, TWinControl*> etapas[] = {{Cliente_OK, DBEdit1},
                                                    {Secao_OK, DBEdit4},
                                                    {Categoria_OK, DBEdit9},
                                                    {TabelaPreco_OK, DBEdit3},
                                                    {CondicaoPagamento_OK, DBEdit5},
                                                    {EspeciePagamento_OK, DBEdit6},
                                                    {NotaDevolucao_Ok, DBEdit11},
                                                    {DataEntrega_OK, DBNotaDevolucao},
                                                    {QuantidadePrevista_OK, edtQuantidadePrevista}};
    for (const auto& [ok, controle] : etapas) {
        if (!ok) {
            try {
                FocaPrimeiro({controle});
            } catch (const Exception&) {
            }
            return;
        }
    }
    abreItensNovoPedido();
}

void TF_DigitacaoPedidoDetalhe::B_ClienteClick(TObject* Sender)
{
    DBEdit4->SetFocus();
    std::string sql = std::string("SELECT ") + kTag +
                      " DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\","
                      " E.CPF_CNPJ \"CNPJ\" FROM KAVRO_FIN.CLIENTE C, KAVRO_FIN.CLIENTE_REPRESENTANTE CR,"
                      " KAVRO_VEN.V_ENTIDADE E WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE"
                      " AND C.ID_ENTIDADE = E.ID_ENTIDADE";
    const std::string doAgente =
        " AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL AND CR.CODIGO_REPRESENTANTE = " +
        CodigoInteiro(MainTable->FieldByName("CODIGO_REPRESENTANTE"));
    const std::string ordem = " ORDER BY E.FANTASIA ";
    auto escolhe = [&]() {
        const Variant escolhido = F_PesquisaGlobal5->Open(sql + ordem, 1, 2, 3, pgWordSearch, "");
        if (escolhido.IsNull()) {
            return false;
        }
        MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->SetValue(escolhido);
        return true;
    };
    const bool porRegiao = vFiltro_digitacao_pedido == "R";
    if (!porRegiao || MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->IsNull()) {
        if (!porRegiao && !MainTable->FieldByName("CODIGO_REPRESENTANTE")->IsNull()) {
            sql += doAgente;
        }
        if (escolhe()) {
            CarregaClientePedido();
        }
        return;
    }
    TField* regiao = MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA");
    sql += doAgente;
    if (!regiao->IsNull() && regiao->AsFloat() != 0) {
        sql += " AND C.SEQUENCIAL_REGIAO_VENDA = " + CodigoInteiro(regiao);
    } else {
        preencheRegioesAgente();
        sql += " AND C.SEQUENCIAL_REGIAO_VENDA IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 2)";
    }
    if (escolhe()) {
        DBEdit4Exit(Sender);
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Exit(TObject* /*Sender*/)
{
    TField* entidade = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE");
    if (entidade->IsNull()) {
        if (Editando(MainTable)) {
            MainTable->FieldByName("CODIGO_CLIENTE")->Clear();
            MainTable->FieldByName("NOME_CLIENTE")->Clear();
            MainTable->FieldByName("ID_ENTIDADE_CLIENTE")->SetAsFloat(0);
        }
        return;
    }
    const bool semAgente = MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->IsNull();
    if (semAgente && RegistroAlterado(MainTable)) {
        CarregaClientePedido();
    }
    vcodClienteNovo = entidade->AsFloat();
    // Nothing is checked or filled while the form is being left.
    if (!semAgente && !entidade->IsNull() && RegistroAlterado(MainTable) && !sair) {
        carregaClienteDoAgente();
    }
    // Whatever the field went through, the discounts, freight and credit follow the customer.
    Visualiza_Descontos();
    if (vcodClienteAntigo != vcodClienteNovo) {
        vExecutouAtualizacaoLimiteCredCliente = false;
        ConfiguraModalidadeFrete();
    }
    if (!Trim(entidade->AsString()).empty()) {
        AtualizaSituacaoCreditoCliente();
    }
    if (Cliente_OK && !sair) {
        const Variant idEntidade = BuscaValor("KAVRO_FIN.CLIENTE", "ID_ENTIDADE", "CODIGO_CLIENTE", "",
                                              MainTable->FieldByName("CODIGO_CLIENTE")->Value());
        if (EntidadeAtiva(VarIsNull(idEntidade) ? 0 : idEntidade.AsFloat()) == 0) {
            MessageDlg("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                       mtError, {mbOK}, 0);
            Abort();
        }
    }
}

void TF_DigitacaoPedidoDetalhe::carregaClienteDoAgente()
{
    TField* entidade = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE");
    TField* regiao = MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA");
    const bool comRegiao = !regiao->IsNull() && regiao->AsFloat() != 0;
    const bool mesmoCliente = vcodClienteAntigo == vcodClienteNovo;
    // The agent test: a region refusal also empties the field.
    if (vFiltro_digitacao_pedido != "R") {
        if (!clienteDoAgente("")) {
            MessageDlg("Este Cliente não é deste Representante!", mtWarning, {mbOK}, 0);
            FocaPrimeiro({DBEdit4});
            Abort();
        }
    } else {
        const bool doAgente = comRegiao && mesmoCliente ? clienteDoAgente("C.SEQUENCIAL_REGIAO_VENDA = :REGIAO") : [&] {
            preencheRegioesAgente();
            return clienteDoAgente(
                "C.SEQUENCIAL_REGIAO_VENDA IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 2)");
        }();
        if (!doAgente) {
            MessageDlg("Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda informada!",
                       mtWarning, {mbOK}, 0);
            entidade->Clear();
            FocaPrimeiro({DBEdit4});
            Abort();
        }
    }
    if (!sair && RegistroAlterado(MainTable)) {
        carregaDadosCliente(comRegiao && mesmoCliente);
    }
    ConfiguraMixProdutos();
}

void TF_DigitacaoPedidoDetalhe::carregaDadosCliente(bool mantemRegiao)
{
    TF_DigitacaoPedido* lista = F_DigitacaoPedido;
    auto campo = [this](const char* nome) { return MainTable->FieldByName(nome); };
    const bool descentralizada = lista->Q_Parametros->FieldByName("tabela_preco_descentralizada")->AsInteger() == 1;
    const int buscaEspecie = lista->Q_Parametros->FieldByName("busca_especie_cobranca_venda")->AsInteger();
    const double empresaLista = lista->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat();
    // The customer.
    campo("ID_ESPECIE_COBRANCA")->Clear();
    Q_Entidade->Close();
    Q_Entidade->ParamByName("CODIGO_ENTIDADE")->SetValue(campo("CODIGO_ENTIDADE_CLIENTE")->Value());
    Q_Entidade->Open();
    Q_Cliente->Close();
    Q_Cliente->ParamByName("CODIGO_ENTIDADE")->SetValue(campo("CODIGO_ENTIDADE_CLIENTE")->Value());
    Q_Cliente->ParamByName("CODIGO_EMPRESA")->SetValue(campo("CODIGO_EMPRESA")->Value());
    Q_Cliente->Open();
    campo("CODIGO_CLIENTE")->SetValue(Q_Cliente->FieldByName("CODIGO_CLIENTE")->Value());
    campo("NOME_CLIENTE")->SetValue(Q_Cliente->FieldByName("NOME")->Value());
    campo("ID_ENTIDADE_CLIENTE")->SetValue(Q_Cliente->FieldByName("ID_ENTIDADE")->Value());
    vUf_Cliente = Q_Cliente->FieldByName("UF")->AsString();
    Tab_Exp->SetTabVisible(vUf_Cliente == "EX");
    if (!Q_Cliente->IsEmpty()) {
        ExibeCreditoRede();
        Label20->SetCaption(Q_Cliente->FieldByName("TIPO_LIMITE_PEDIDO")->AsString() == "D" ? "Limite p/ Dia"
                                                                                            : "Limite p/ Pedido");
    }
    Visualiza_Descontos();
    Cliente_OK = true;
    carregaLocalEntregaPedido();

    // The sales region: one already in the header stays while the customer is the order's own.
    if (!mantemRegiao) {
        const Variant regiao = BuscaValor("KAVRO_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_CLIENTE", "",
                                          campo("CODIGO_CLIENTE")->Value());
        if (VarIsNull(regiao)) {
            MessageDlg(
                " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou "
                "informe uma região \r na tela de seleção de pedidos.",
                mtInformation, {mbOK}, 0);
            Abort();
        }
        campo("SEQUENCIAL_REGIAO_VENDA")->SetValue(regiao);
        campo("REGIAO_VENDA")
            ->SetValue(BuscaValor("KAVRO_FIN.REGIAO_VENDA", "DESCRICAO", "SEQUENCIAL_REGIAO_VENDA", "", regiao));
    }

    // The default category.
    const std::string categorias = SqlCategorias(vFiltroCategoriaVenda, ":REPRESENTANTE", ":CLIENTE", "", false);
    if (!categorias.empty()) {
        auto categoria = NovaQuery(categorias);
        ligaAgenteCliente(*categoria, vFiltroCategoriaVenda);
        categoria->Open();
        std::set<std::string> distintas;
        for (categoria->First(); !categoria->Eof(); categoria->Next()) {
            distintas.insert(categoria->FieldByName("Código")->AsString());
        }
        categoria->First();
        if (!categoria->IsEmpty() && (distintas.size() == 1 || categoria->FieldByName("Padrão")->AsInteger() == 1) &&
            (MainTable->State() == dsInsert || campo("SEQUENCIAL_CATEGORIA_PEDIDO")->IsNull())) {
            campo("SEQUENCIAL_CATEGORIA_PEDIDO")->SetValue(categoria->FieldByName("Código")->Value());
            campo("DESCRICAO_CATEGORIA")->SetValue(categoria->FieldByName("Descrição")->Value());
            DBEdit3Exit(DBEdit3);
        }
    }
    Categoria_OK = campo("SEQUENCIAL_CATEGORIA_PEDIDO")->AsFloat() != 0;

    // The section and the price table: customers with sections leave them to the section field.
    if (Q_Cliente->FieldByName("TEM_SECAO")->AsInteger() == 0) {
        Secao_OK = true;
        const std::string daEmpresa = descentralizada ? " AND T.CODIGO_EMPRESA = :EMPRESA" : "";
        auto tomaTabela = [&](TQuery& tabela, bool fixa) {
            campo("NUMERO_TABELA")->SetValue(tabela.FieldByName("Numero_Tabela")->Value());
            campo("DESCRICAO_TABELA_PRECO")->SetValue(tabela.FieldByName("Descricao")->Value());
            campo("TIPO_QTDE_NEGOCIADA")->SetValue(tabela.FieldByName("TIPO_QTDE_NEGOCIADA")->Value());
            campo("VARIACAO_UNIDADE_VENDIDA")->SetValue(tabela.FieldByName("VARIACAO_UNIDADE_VENDIDA")->Value());
            habilitaCampo(DBEdit5, B_TabelaPreco, !fixa);
            TabelaPreco_OK = true;
            aplicaNegociacaoTabela(tabela.FieldByName("TIPO_QTDE_NEGOCIADA")->AsString(),
                                   tabela.FieldByName("VARIACAO_UNIDADE_VENDIDA")->AsFloat());
        };
        auto doCliente = NovaQuery();
        doCliente->SQL().Add(std::string("SELECT ") + kTag +
                             " T.Numero_Tabela, T.Descricao, T.TIPO_QTDE_NEGOCIADA, T.VARIACAO_UNIDADE_VENDIDA");
        doCliente->SQL().Add("  FROM KAVRO_FIN.CLIENTE_TABELA_PRECO C");
        doCliente->SQL().Add(
            "  JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO");
        doCliente->SQL().Add(" WHERE C.CODIGO_CLIENTE = :CLIENTE AND NVL(T.CANCELADO, 0) <> 1" + daEmpresa);
        doCliente->SQL().Add(" ORDER BY NVL(C.PADRAO, 0) DESC");
        doCliente->ParamByName("CLIENTE")->SetAsFloat(campo("CODIGO_CLIENTE")->AsFloat());
        if (descentralizada) {
            doCliente->ParamByName("EMPRESA")->SetAsFloat(empresaLista);
        }
        doCliente->Open();
        if (!doCliente->IsEmpty()) {
            tomaTabela(*doCliente, doCliente->RecordCount() < 2);
        } else {
            habilitaCampo(DBEdit5, B_TabelaPreco, true);
        }
        if (campo("NUMERO_TABELA")->IsNull()) {
            auto doAgente = NovaQuery();
            doAgente->SQL().Add(std::string("SELECT ") + kTag +
                                " T.Numero_Tabela, T.Descricao, T.TIPO_QTDE_NEGOCIADA, T.VARIACAO_UNIDADE_VENDIDA,");
            doAgente->SQL().Add("       COUNT(1) OVER () qtde_tabela");
            doAgente->SQL().Add("  FROM KAVRO_VEN.TABELA_PRECO T");
            doAgente->SQL().Add(
                "  JOIN KAVRO_VEN.TABELA_PRECO_REPRESENTANTE TP ON TP.SEQUENCIAL_TABELA_PRECO = "
                "T.SEQUENCIAL_TABELA_PRECO");
            doAgente->SQL().Add(" WHERE TP.CODIGO_REPRESENTANTE = :REPRESENTANTE AND NVL(T.CANCELADO, 0) <> 1" +
                                daEmpresa);
            doAgente->ParamByName("REPRESENTANTE")->SetAsFloat(campo("CODIGO_REPRESENTANTE")->AsFloat());
            if (descentralizada) {
                doAgente->ParamByName("EMPRESA")->SetAsFloat(empresaLista);
            }
            doAgente->Open();
            if (doAgente->IsEmpty()) {
                habilitaCampo(DBEdit5, B_TabelaPreco, true);
            } else if (doAgente->FieldByName("qtde_tabela")->AsInteger() == 1) {
                tomaTabela(*doAgente, true);
            }
        }
    }

    // The default payment condition: the only one the table accepts, else the situation's principal.
    auto condicoes = [&](bool principal) {
        auto c = NovaQuery();
        c->SQL().Add(std::string("SELECT ") + kTag + " DISTINCT P.CODIGO_CONDICAO_PAGAMENTO, P.DESCRICAO");
        c->SQL().Add("  FROM KAVRO_VEN.CONDICAO_PAGAMENTO P, KAVRO_FIN.CLIENTE C, KAVRO_FIN.CONDICAO_SITUACAO S");
        c->SQL().Add(" WHERE C.CODIGO_CLIENTE = :CLIENTE");
        c->SQL().Add("   AND C.SEQUENCIAL_SITUACAO_CLIENTE = S.SEQUENCIAL_SITUACAO_CLIENTE");
        c->SQL().Add("   AND S.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO");
        c->SQL().Add("   AND " + TabelaAceitaCondicao(":NUMERO_TABELA", "P.SEQUENCIAL_CONDICAO_PAGAMENTO"));
        if (principal) {
            c->SQL().Add("   AND S.PRINCIPAL = 1");
        }
        c->ParamByName("CLIENTE")->SetAsFloat(campo("CODIGO_CLIENTE")->AsFloat());
        c->ParamByName("NUMERO_TABELA")->SetValue(campo("NUMERO_TABELA")->Value());
        c->Open();
        return c;
    };
    auto tomaCondicao = [&](TQuery& c) {
        const Variant codigo = c.FieldByName("CODIGO_CONDICAO_PAGAMENTO")->Value();
        campo("CODIGO_CONDICAO_PAGAMENTO")->SetValue(codigo);
        campo("DESCRICAO_CONDICAO_PAGAMENTO")->SetValue(c.FieldByName("DESCRICAO")->Value());
        campo("SEQUENCIAL_CONDICAO_PAGAMENTO")
            ->SetValue(BuscaValor("KAVRO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                  "CODIGO_CONDICAO_PAGAMENTO", "", codigo));
    };
    auto condicao = condicoes(false);
    if (condicao->RecordCount() == 1) {
        tomaCondicao(*condicao);
        habilitaCampo(DBEdit6, B_CondicaoPagamento, false);
        CondicaoPagamento_OK = true;
    } else {
        auto principal = condicoes(true);
        if (!principal->IsEmpty()) {
            tomaCondicao(*principal);
        }
        habilitaCampo(DBEdit6, B_CondicaoPagamento, true);
    }

    // The species the customer, or else the agent, has only one of.
    const double condicaoChave = campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat();
    if (Editando(MainTable)) {
        auto unica = [&](const char* tabela, const char* chave, double codigo) {
            auto e =
                NovaQuery(std::string("SELECT ID_ESPECIE_COBRANCA FROM ") + tabela + " WHERE " + chave + " = :CODIGO");
            e->ParamByName("CODIGO")->SetAsFloat(codigo);
            e->Open();
            return e;
        };
        auto travaEspecie = [&]() {
            DBEdit11->SetReadOnly(true);
            B_EspeciePagamento->SetEnabled(false);
        };
        auto doCliente =
            unica("KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE", "CODIGO_CLIENTE", campo("CODIGO_CLIENTE")->AsFloat());
        if (doCliente->RecordCount() == 1) {
            campo("ID_ESPECIE_COBRANCA")->SetValue(doCliente->FieldByName("ID_ESPECIE_COBRANCA")->Value());
            DBEdit11Exit(this);
            travaEspecie();
        } else if (doCliente->IsEmpty() && buscaEspecie != 0) {
            const double especie =
                buscaEspecieCobrancaPadrao(campo("CODIGO_EMPRESA")->AsFloat(), campo("CODIGO_CLIENTE")->AsFloat(),
                                           campo("SEQUENCIAL_CATEGORIA_PEDIDO")->AsFloat(), condicaoChave);
            campo("ID_ESPECIE_COBRANCA")->SetAsFloat(especie);
            const auto registro = BuscaRegistro("KAVRO_FIN.ESPECIE_COBRANCA",
                                                "DESCRICAO, TIPO, VALIDA_MINIMO_PARCELAS, VALOR_MINIMO_PARCELA",
                                                "ID_ESPECIE_COBRANCA", "", Variant(especie));
            if (registro != nullptr) {
                campo("DESCRICAO_ESPECIE_COBRANCA")->SetValue(registro->ParamByName("DESCRICAO")->Value());
                campo("DESCR_VALOR_MIN_PARCELA")
                    ->SetAsString(TextoMinimoParcela(registro->ParamByName("VALIDA_MINIMO_PARCELAS")->AsString(),
                                                     registro->ParamByName("VALOR_MINIMO_PARCELA")->AsString()));
            }
            travaEspecie();
        } else if (doCliente->IsEmpty()) {
            auto doAgente = unica("KAVRO_FIN.ESPECIE_COBRANCA_REPRES", "CODIGO_REPRESENTANTE",
                                  campo("CODIGO_REPRESENTANTE")->AsFloat());
            if (doAgente->RecordCount() == 1) {
                campo("ID_ESPECIE_COBRANCA")->SetValue(doAgente->FieldByName("ID_ESPECIE_COBRANCA")->Value());
                DBEdit11Exit(this);
                travaEspecie();
            }
        }
    }

    // The default species among the customer's allowed for the condition.
    especie_pagamento_cliente_padrao = 0;
    auto especies = NovaQuery();
    especies->SQL().Add(std::string("SELECT ") + kTag +
                        " E.ID_ESPECIE_COBRANCA, E.DESCRICAO, EC.PADRAO, E.TIPO, E.VALIDA_MINIMO_PARCELAS,");
    especies->SQL().Add("       E.VALOR_MINIMO_PARCELA");
    especies->SQL().Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA E");
    especies->SQL().Add(
        "  JOIN KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE EC ON EC.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA");
    especies->SQL().Add(" WHERE KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA,");
    especies->SQL().Add("       :SEQUENCIAL_CONDICAO_PAGAMENTO) = 1 AND EC.CODIGO_CLIENTE = :CLIENTE");
    especies->SQL().Add(" ORDER BY NVL(EC.PADRAO, 0) DESC");
    especies->ParamByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->SetAsFloat(condicaoChave);
    especies->ParamByName("CLIENTE")->SetAsFloat(campo("CODIGO_CLIENTE")->AsFloat());
    especies->Open();
    std::set<double> distintas;
    int padroes = 0;
    for (especies->First(); !especies->Eof(); especies->Next()) {
        distintas.insert(especies->FieldByName("ID_ESPECIE_COBRANCA")->AsFloat());
        padroes += especies->FieldByName("PADRAO")->AsInteger();
    }
    especies->First();
    especie_pagamento_cliente = static_cast<int>(distintas.size());
    especie_pagamento_cliente_padrao = padroes;
    if (distintas.size() == 1) {
        aplicaEspecie(*especies);
        DBEdit11->SetEnabled(false);
        DBEdit11->SetColor(clMenu);
        B_EspeciePagamento->SetEnabled(false);
        EspeciePagamento_OK = true;
    } else {
        if (padroes == 1) {
            aplicaEspecie(*especies);
        }
        habilitaCampo(DBEdit11, B_EspeciePagamento, buscaEspecie == 0);
    }
    if (distintas.size() > 1 && padroes == 0) {
        auto doAgente = NovaQuery();
        doAgente->SQL().Add(std::string("SELECT ") + kTag +
                            " E.ID_ESPECIE_COBRANCA, E.DESCRICAO, E.TIPO, E.VALIDA_MINIMO_PARCELAS,");
        doAgente->SQL().Add("       E.VALOR_MINIMO_PARCELA");
        doAgente->SQL().Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA E");
        doAgente->SQL().Add(
            "  JOIN KAVRO_FIN.ESPECIE_COBRANCA_REPRES ECR ON ECR.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA");
        doAgente->SQL().Add(" WHERE ECR.CODIGO_REPRESENTANTE = :REPRESENTANTE");
        doAgente->ParamByName("REPRESENTANTE")->SetAsFloat(campo("CODIGO_REPRESENTANTE")->AsFloat());
        doAgente->Open();
        if (doAgente->RecordCount() == 1) {
            aplicaEspecie(*doAgente);
        }
    }

    // The address data the invoice needs, of the entity and of the customer.
    if (!campo("CODIGO_CLIENTE")->IsNull()) {
        verificaEnderecoCliente();
    }
    pnlSituacaoPagamento->SetVisible(campo("TIPO_ESPECIE_COBRANCA")->AsString() == "CT");
    AjustaPainelSituacaoCliente();
    iniciaItensCliente();
}

void TF_DigitacaoPedidoDetalhe::verificaEnderecoCliente()
{
    struct Endereco {
        const char* de;
        const char* onde;
        const char* parametro;
        const char* coluna;
        const char* semCep;
        const char* semCidade;
    };
    const Endereco enderecos[] = {
        {"KAVRO_VEN.ENTIDADE A JOIN KAVRO_FIN.CLIENTE CL ON CL.ID_ENTIDADE = A.ID_ENTIDADE", "A.CODIGO_ENTIDADE",
         "CODIGO_ENTIDADE", "CODIGO_ENTIDADE_CLIENTE",
         "Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!",
         "Verifique o cadastro de CEP!\rCidade não informada para o CEP da entidade do cliente!\rCEP: "},
        {"KAVRO_FIN.CLIENTE A", "A.CODIGO_CLIENTE", "CODIGO_CLIENTE", "CODIGO_CLIENTE",
         "Verifique o detalhe do cliente no cadastro de entidade!\rCEP do cliente não informado!",
         "Verifique o cadastro de CEP!\rCidade não informada para o CEP do cliente!\rCEP: "}};
    for (const Endereco& e : enderecos) {
        auto q = NovaQuery();
        q->SQL().Add("SELECT A.CEP, CI.ID_CIDADE, CI.DESCRICAO, CI.CODIGO_MUNICIPIO_IBGE");
        q->SQL().Add(std::string("  FROM ") + e.de);
        q->SQL().Add("  LEFT JOIN KAVRO_FIN.CEP CE ON CE.CEP = A.CEP");
        q->SQL().Add("  LEFT JOIN KAVRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE");
        q->SQL().Add(std::string(" WHERE ") + e.onde + " = :" + e.parametro);
        q->ParamByName(e.parametro)->SetValue(MainTable->FieldByName(e.coluna)->Value());
        q->Open();
        if (q->IsEmpty()) {
            continue;
        }
        q->Last();
        std::string recusa;
        if (q->FieldByName("CEP")->IsNull()) {
            recusa = e.semCep;
        } else if (q->FieldByName("ID_CIDADE")->IsNull()) {
            recusa = e.semCidade + q->FieldByName("CEP")->AsString();
        } else if (q->FieldByName("CODIGO_MUNICIPIO_IBGE")->IsNull()) {
            recusa = "Verifique o cadastro de cidade!\rCódigo do município no IBGE não informado!\rCidade: " +
                     q->FieldByName("ID_CIDADE")->AsString() + " - " + q->FieldByName("DESCRICAO")->AsString();
        }
        if (!recusa.empty()) {
            MessageDlg(recusa, mtWarning, {mbOK}, 0);
            Abort();
        }
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit4KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, B_Cliente);
    if (Key == VK_ESCAPE) {
        FocaPrimeiro({DBEdit1, Panel_AgenteCliente});
    }
}


// --- The category and price-table fields ---

std::string TF_DigitacaoPedidoDetalhe::SqlCategorias(int modo, const std::string& representante,
                                                     const std::string& cliente, const std::string& restricao,
                                                     bool teste)
{
    if (modo < 0 || modo > 3) {
        return "";
    }
    const bool uniao = modo >= 2;
    auto ramo = [&](bool doAgente, bool marcado) {
        std::string sql = std::string("SELECT ") + (marcado ? std::string(kTag) + " " : std::string()) +
                          "CP.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", CP.DESCRICAO_CATEGORIA \"Descrição\","
                          " X.\"DEFAULT\" \"Padrão\"";
        if (uniao) {
            sql += std::string(", CP.CATEGORIA_DEFAULT \"Principal\", '") + (doAgente ? "R" : "C") + "' TIPO";
        }
        if (teste) {
            sql += ", CP.FATURAMENTO_PRODUTO_FALTA";
        }
        sql += std::string(" FROM KAVRO_VEN.CATEGORIA_PEDIDO CP JOIN KAVRO_VEN.") +
               (doAgente ? "CATEGORIA_PEDIDO_REPRESENTANTE" : "CATEGORIA_PEDIDO_CLIENTE") +
               " X ON X.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO WHERE X." +
               (doAgente ? "CODIGO_REPRESENTANTE = " + representante : "CODIGO_CLIENTE = " + cliente) +
               " AND CP.ATIVA = 1";
        if (!restricao.empty()) {
            sql += " AND " + restricao;
        }
        return sql;
    };
    if (!uniao) {
        return ramo(modo == 0, true) + " ORDER BY X.\"DEFAULT\" DESC, CP.CATEGORIA_DEFAULT DESC";
    }
    // The agent's categories first in mode 2, the customer's in mode 3.
    return std::string("SELECT ") + kTag + " * FROM (" + ramo(true, false) + " UNION " + ramo(false, false) +
           ") ORDER BY TIPO " + (modo == 2 ? "DESC" : "ASC") + ", \"Padrão\" DESC, \"Principal\" DESC";
}

void TF_DigitacaoPedidoDetalhe::ligaAgenteCliente(TQuery& query, int modo)
{
    if (modo != 1) {
        query.ParamByName("REPRESENTANTE")->SetAsFloat(MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat());
    }
    if (modo != 0) {
        query.ParamByName("CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    }
}

void TF_DigitacaoPedidoDetalhe::B_CategoriaClick(TObject* Sender)
{
    DBEdit3->SetFocus();
    const std::string empresa = TextoCodigo(MainTable->FieldByName("CODIGO_EMPRESA")->AsFloat());
    const std::string sql = SqlCategorias(
        vFiltroCategoriaVenda, CodigoInteiro(MainTable->FieldByName("CODIGO_REPRESENTANTE")),
        CodigoInteiro(MainTable->FieldByName("CODIGO_CLIENTE")),
        "((CP.PERMISSAO_EMPRESA = 1 AND EXISTS (SELECT 1 FROM KAVRO_VEN.CATEGORIA_PEDIDO_EMPRESA CE"
        " WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CE.CODIGO_EMPRESA = " +
            empresa + ")) OR CP.PERMISSAO_EMPRESA = 0)",
        false);
    if (sql.empty()) {
        return;
    }
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->SetValue(escolhido);
    DBEdit3Exit(Sender);
}

void TF_DigitacaoPedidoDetalhe::DBEdit3Exit(TObject* /*Sender*/)
{
    TField* categoria = MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO");
    if (categoria->IsNull()) {
        if (Editando(MainTable)) {
            MainTable->FieldByName("DESCRICAO_CATEGORIA")->Clear();
        }
        return;
    }
    if (categoria->AsFloat() != 0 && RegistroAlterado(MainTable) && !sair) {
        if (vFiltroCategoriaVenda < 0 || vFiltroCategoriaVenda > 3) {
            MessageDlg("Filtro de Categoria de Pedido inválido nos Parâmetros Comerciais: " +
                           Trim(VarToStr(BuscaValor("KAVRO_VEN.PARAMETROS", "FILTRO_CATEGORIA_PEDIDO", "CODIGO_EMPRESA",
                                                    "", MainTable->FieldByName("CODIGO_EMPRESA")->Value()))),
                       mtInformation, {mbOK}, 0);
            FocaPrimeiro({DBEdit3});
            Abort();
        }
        ConfiguraAbasCategoria();
        MainTable->FieldByName("DESCRICAO_CATEGORIA")
            ->SetValue(BuscaValor("KAVRO_VEN.CATEGORIA_PEDIDO", "DESCRICAO_CATEGORIA", "SEQUENCIAL_CATEGORIA_PEDIDO",
                                  "ativa = 1", categoria->Value()));
        auto teste = NovaQuery(SqlCategorias(vFiltroCategoriaVenda, ":REPRESENTANTE", ":CLIENTE",
                                             "CP.SEQUENCIAL_CATEGORIA_PEDIDO = :PEDIDO", true));
        ligaAgenteCliente(*teste, vFiltroCategoriaVenda);
        teste->ParamByName("PEDIDO")->SetAsFloat(categoria->AsFloat());
        teste->Open();
        Categoria_OK = !teste->IsEmpty();
        AtualizaSituacaoCreditoCliente();
        if (teste->IsEmpty() || teste->FieldByName("FATURAMENTO_PRODUTO_FALTA")->AsInteger() != 1) {
            MainTable->FieldByName("NOTA_DEVOLUCAO")->Clear();
            pnlNotaDevolucao->SetVisible(false);
            NotaDevolucao_Ok = true;
        } else {
            pnlNotaDevolucao->SetVisible(true);
            NotaDevolucao_Ok = false;
        }
        if (teste->IsEmpty()) {
            MessageDlg(
                "Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou Representante, ou se "
                "está ativa!",
                mtWarning, {mbOK}, 0);
            FocaPrimeiro({DBEdit3});
            Abort();
        }
        Q_Categoria->Close();
        Q_Categoria->ParamByName("sequencial_categoria_pedido")->SetValue(categoria->Value());
        Q_Categoria->Open();
        gbConsultaSefaz->SetVisible(ativaConsultaSEFAZ(categoria->AsFloat()));
        IniciaDigitacaoItens();
    }
    ExibeNumeroReservado();
    AjustaPaineisCabecalho();
    if (F_DigitacaoPedido->Q_Parametros->FieldByName("busca_especie_cobranca_venda")->AsInteger() == 1 &&
        RegistroAlterado(MainTable) && !sair) {
        const double especie = buscaEspecieCobrancaPadrao(
            MainTable->FieldByName("CODIGO_EMPRESA")->AsFloat(), MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat(),
            categoria->AsFloat(), MainTable->FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat());
        MainTable->FieldByName("ID_ESPECIE_COBRANCA")->SetAsFloat(especie);
        MainTable->FieldByName("DESCRICAO_ESPECIE_COBRANCA")
            ->SetValue(
                BuscaValor("KAVRO_FIN.ESPECIE_COBRANCA", "DESCRICAO", "ID_ESPECIE_COBRANCA", "", Variant(especie)));
        DBEdit11->SetReadOnly(true);
        B_EspeciePagamento->SetEnabled(false);
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit3KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, B_Categoria);
}

void TF_DigitacaoPedidoDetalhe::DBEdit5Exit(TObject* /*Sender*/)
{
    TF_DigitacaoPedido* lista = F_DigitacaoPedido;
    TField* tabela = MainTable->FieldByName("NUMERO_TABELA");
    if (tabela->IsNull()) {
        if (Editando(MainTable)) {
            MainTable->FieldByName("DESCRICAO_TABELA_PRECO")->Clear();
        }
        return;
    }
    if (Trim(tabela->AsString()).empty() || tabela->AsFloat() == 0 || !RegistroAlterado(MainTable) || sair) {
        return;
    }
    const bool descentralizada = lista->Q_Parametros->FieldByName("tabela_preco_descentralizada")->AsInteger() == 1;
    const double empresaPedido = MainTable->FieldByName("CODIGO_EMPRESA")->AsFloat();
    // Tables per company share their numbers: the order's company says which one is meant.
    auto ocorrencia = NovaQuery();
    ocorrencia->SQL().Add(std::string("SELECT ") + kTag + " O.SITUACAO FROM KAVRO_VEN.OCORRENCIA_TABELA_PRECO O");
    ocorrencia->SQL().Add("  JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = O.SEQUENCIAL_TABELA_PRECO");
    ocorrencia->SQL().Add(" WHERE T.NUMERO_TABELA = :NUMERO_TABELA");
    if (descentralizada) {
        ocorrencia->SQL().Add("   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA");
        ocorrencia->ParamByName("CODIGO_EMPRESA")->SetAsFloat(empresaPedido);
    }
    ocorrencia->SQL().Add(" ORDER BY O.DATA DESC");
    ocorrencia->ParamByName("NUMERO_TABELA")->SetAsString(tabela->AsString());
    ocorrencia->Open();
    if (!ocorrencia->IsEmpty() && ocorrencia->FieldByName("SITUACAO")->AsString() == "B") {
        MessageDlg("Não é possível realizar esta operação com uma Tabela Bloqueada!", mtWarning, {mbOK}, 0);
        FocaPrimeiro({DBEdit5});
        Abort();
    }
    auto dono = NovaQuery();
    dono->SQL().Add(std::string("SELECT ") + kTag + " T.NUMERO_TABELA, T.TIPO_PRECO,");
    dono->SQL().Add("       NVL(T.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA,");
    dono->SQL().Add("       NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA");
    dono->SQL().Add("  FROM KAVRO_VEN.TABELA_PRECO T");
    dono->SQL().Add(" WHERE T.NUMERO_TABELA = :NUMERO_TABELA");
    dono->SQL().Add("   AND ((EXISTS (SELECT 1 FROM KAVRO_VEN.TABELA_PRECO_REPRESENTANTE TR");
    dono->SQL().Add("                  WHERE TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO");
    dono->SQL().Add("                    AND TR.CODIGO_REPRESENTANTE = :REPRESENTANTE)");
    dono->SQL().Add("         AND NOT EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_TABELA_PRECO CT");
    dono->SQL().Add("                          WHERE CT.CODIGO_CLIENTE = :CLIENTE))");
    dono->SQL().Add("        OR EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_TABELA_PRECO CLT");
    dono->SQL().Add("                    WHERE CLT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO");
    dono->SQL().Add("                      AND CLT.CODIGO_CLIENTE = :CLIENTE))");
    dono->SQL().Add("   AND (:DESCENTRALIZADA <> 1 OR T.CODIGO_EMPRESA = :CODIGO_EMPRESA)");
    dono->ParamByName("NUMERO_TABELA")->SetAsFloat(tabela->AsFloat());
    dono->ParamByName("REPRESENTANTE")->SetAsFloat(MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat());
    dono->ParamByName("CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    dono->ParamByName("DESCENTRALIZADA")->SetAsFloat(descentralizada ? 1 : 0);
    dono->ParamByName("CODIGO_EMPRESA")->SetAsFloat(empresaPedido);
    dono->Open();
    if (dono->IsEmpty()) {
        MessageDlg("Essa Tabela de Preço não pertence ao Cliente ou ao Representante!", mtWarning, {mbOK}, 0);
        FocaPrimeiro({DBEdit5});
        Abort();
    }
    aplicaNegociacaoTabela(dono->FieldByName("TIPO_QTDE_NEGOCIADA")->AsString(),
                           dono->FieldByName("VARIACAO_UNIDADE_VENDIDA")->AsFloat());
    MainTable->FieldByName("TIPO_PRECO")->SetValue(dono->FieldByName("TIPO_PRECO")->Value());
    MainTable->FieldByName("VARIACAO_UNIDADE_VENDIDA")
        ->SetValue(dono->FieldByName("VARIACAO_UNIDADE_VENDIDA")->Value());
    MainTable->FieldByName("TIPO_QTDE_NEGOCIADA")->SetValue(dono->FieldByName("TIPO_QTDE_NEGOCIADA")->Value());

    const double empresaLista = lista->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat();
    const bool dolar = VarToStr(ParametroSistema("codigo_pais_empresa")) == "5860";
    const std::string daEmpresa = dolar || descentralizada ? "CODIGO_EMPRESA = " + TextoCodigo(empresaLista) : "";
    TField* descricao = MainTable->FieldByName("DESCRICAO_TABELA_PRECO");
    descricao->SetValue(BuscaValor("KAVRO_VEN.TABELA_PRECO", "DESCRICAO", "NUMERO_TABELA", daEmpresa, tabela->Value()));
    if (dolar) {
        auto indice = NovaQuery();
        indice->SQL().Add("SELECT I.DESCRICAO, I.CODIGO_INDICE, NVL(P.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA,");
        indice->SQL().Add("       NVL(P.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA");
        indice->SQL().Add("  FROM KAVRO_VEN.TABELA_PRECO P, KAVRO_FIN.INDICE I");
        indice->SQL().Add(" WHERE P.NUMERO_TABELA = :NUMERO_TABELA AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
        indice->SQL().Add("   AND P.CODIGO_INDICE = I.CODIGO_INDICE");
        indice->ParamByName("NUMERO_TABELA")->SetAsFloat(tabela->AsFloat());
        indice->ParamByName("CODIGO_EMPRESA")->SetAsFloat(empresaLista);
        indice->Open();
        vCodigoIndiceDolar = indice->IsEmpty() ? 0 : indice->FieldByName("CODIGO_INDICE")->AsFloat();
        if (indice->IsEmpty()) {
            aplicaNegociacaoTabela("", 0);
            MainTable->FieldByName("VARIACAO_UNIDADE_VENDIDA")->Clear();
            MainTable->FieldByName("TIPO_QTDE_NEGOCIADA")->Clear();
        } else {
            descricao->SetAsString(descricao->AsString() + " - " + indice->FieldByName("DESCRICAO")->AsString());
            aplicaNegociacaoTabela(indice->FieldByName("TIPO_QTDE_NEGOCIADA")->AsString(),
                                   indice->FieldByName("VARIACAO_UNIDADE_VENDIDA")->AsFloat());
            MainTable->FieldByName("VARIACAO_UNIDADE_VENDIDA")
                ->SetValue(indice->FieldByName("VARIACAO_UNIDADE_VENDIDA")->Value());
            MainTable->FieldByName("TIPO_QTDE_NEGOCIADA")
                ->SetValue(indice->FieldByName("TIPO_QTDE_NEGOCIADA")->Value());
        }
    }
    TabelaPreco_OK = true;
    ConfiguraMixProdutos();
    IniciaDigitacaoItens();
}

void TF_DigitacaoPedidoDetalhe::DBEdit5KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, B_TabelaPreco);
}

void TF_DigitacaoPedidoDetalhe::B_TabelaPrecoClick(TObject* Sender)
{
    DBEdit5->SetFocus();
    const Variant escolhido = F_PesquisaGlobal5->Open(alimentaSqlTabelaPreco("L"), 2, 1, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("NUMERO_TABELA")->SetValue(escolhido);
    DBEdit5Exit(Sender);
}

// --- The payment condition and species fields ---

void TF_DigitacaoPedidoDetalhe::DBEdit6Exit(TObject* /*Sender*/)
{
    TField* codigo = MainTable->FieldByName("CODIGO_CONDICAO_PAGAMENTO");
    if (codigo->IsNull()) {
        if (Editando(MainTable)) {
            MainTable->FieldByName("DESCRICAO_CONDICAO_PAGAMENTO")->Clear();
            MainTable->FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->Clear();
        }
        return;
    }
    const Variant chave = BuscaValor("KAVRO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                     "CODIGO_CONDICAO_PAGAMENTO", "", codigo->Value());
    const std::string texto = Trim(codigo->AsString());
    if (texto.empty() || (VarIsNull(chave) && texto == "0") || !RegistroAlterado(MainTable) || sair) {
        return;
    }
    MainTable->FieldByName("DESCRICAO_CONDICAO_PAGAMENTO")
        ->SetValue(
            BuscaValor("KAVRO_VEN.CONDICAO_PAGAMENTO", "DESCRICAO", "CODIGO_CONDICAO_PAGAMENTO", "", codigo->Value()));
    MainTable->FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->SetValue(chave);
    auto permitida = NovaQuery();
    permitida->SQL().Add("SELECT /*PRG# 270*/ 1 FROM KAVRO_FIN.CONDICAO_SITUACAO S");
    permitida->SQL().Add("  JOIN KAVRO_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = S.SEQUENCIAL_SITUACAO_CLIENTE");
    permitida->SQL().Add(" WHERE S.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO AND C.CODIGO_CLIENTE = :CLIENTE");
    permitida->SQL().Add("   AND EXISTS (SELECT 1 FROM KAVRO_VEN.PARCELA_CONDICAO PC");
    permitida->SQL().Add("                WHERE PC.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO)");
    permitida->SQL().Add("   AND (S.CODIGO_EMPRESA IS NULL OR S.CODIGO_EMPRESA = :EMPRESA)");
    permitida->ParamByName("CONDICAO")->SetValue(chave);
    permitida->ParamByName("CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    permitida->ParamByName("EMPRESA")->SetAsFloat(MainTable->FieldByName("CODIGO_EMPRESA")->AsFloat());
    permitida->Open();
    if (permitida->IsEmpty()) {
        MessageDlg("Esta Condição de Pagamento não é autorizada para este Cliente!", mtError, {mbOK}, 0);
        Abort();
    }
    auto aceita = NovaQuery(std::string("SELECT ") + kTag + " 1 FROM DUAL WHERE " +
                            TabelaAceitaCondicao(":NUMERO_TABELA", ":CONDICAO"));
    aceita->ParamByName("NUMERO_TABELA")->SetValue(MainTable->FieldByName("NUMERO_TABELA")->Value());
    aceita->ParamByName("CONDICAO")->SetValue(chave);
    aceita->Open();
    if (aceita->IsEmpty()) {
        MessageDlg("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", mtWarning,
                   {mbOK}, 0);
        Abort();
    }
    CondicaoPagamento_OK = true;
    IniciaDigitacaoItens();
    Visualiza_Descontos();
    AtualizaSituacaoCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::DBEdit6KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, B_CondicaoPagamento);
}

void TF_DigitacaoPedidoDetalhe::B_CondicaoPagamentoClick(TObject* Sender)
{
    DBEdit6->SetFocus();
    const std::string sql =
        std::string("SELECT ") + kTag +
        " DISTINCT P.descricao \"Descrição\", P.Codigo_Condicao_Pagamento \"Código\""
        " FROM KAVRO_VEN.Condicao_Pagamento P"
        " JOIN KAVRO_FIN.Condicao_Situacao S ON S.Sequencial_Condicao_Pagamento = P.Sequencial_Condicao_Pagamento"
        " JOIN KAVRO_FIN.Cliente C ON S.Sequencial_Situacao_Cliente = C.Sequencial_Situacao_Cliente"
        " WHERE C.Codigo_Cliente = " +
        QuotedStr(TextoCodigo(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat())) +
        " AND EXISTS (SELECT 1 FROM KAVRO_VEN.Parcela_Condicao PC"
        " WHERE PC.Sequencial_Condicao_Pagamento = P.Sequencial_Condicao_Pagamento)"
        " AND (S.codigo_empresa IS NULL OR S.codigo_empresa = " +
        QuotedStr(TextoCodigo(MainTable->FieldByName("CODIGO_EMPRESA")->AsFloat())) + ") AND " +
        TabelaAceitaCondicao(QuotedStr(Trim(MainTable->FieldByName("NUMERO_TABELA")->AsString())),
                             "P.Sequencial_Condicao_Pagamento");
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, 2, 1, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("CODIGO_CONDICAO_PAGAMENTO")->SetValue(escolhido);
    DBEdit6Exit(Sender);
}

void TF_DigitacaoPedidoDetalhe::DBEdit11Exit(TObject* /*Sender*/)
{
    TField* especie = MainTable->FieldByName("ID_ESPECIE_COBRANCA");
    if (especie->IsNull()) {
        if (Editando(MainTable)) {
            for (const char* c : {"DESCRICAO_ESPECIE_COBRANCA", "TIPO_ESPECIE_COBRANCA", "DESCR_VALOR_MIN_PARCELA"}) {
                MainTable->FieldByName(c)->Clear();
            }
        }
        return;
    }
    if (especie->AsFloat() == 0 || !RegistroAlterado(MainTable) || sair) {
        return;
    }
    const double condicao = MainTable->FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat();
    if (condicao > 0) {
        const auto registro =
            BuscaRegistro("KAVRO_FIN.ESPECIE_COBRANCA", "DESCRICAO, TIPO, VALIDA_MINIMO_PARCELAS, VALOR_MINIMO_PARCELA",
                          "ID_ESPECIE_COBRANCA",
                          "KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(ID_ESPECIE_COBRANCA, " +
                              TextoCodigo(condicao) + ") = 1",
                          especie->Value());
        if (registro == nullptr) {
            MessageDlg("Essa Espécie Cobrança não localizada ou não permitida para a Condição de Pagamento!", mtWarning,
                       {mbOK}, 0);
            MainTable->FieldByName("DESCRICAO_ESPECIE_COBRANCA")->Clear();
            MainTable->FieldByName("DESCR_VALOR_MIN_PARCELA")->Clear();
            Abort();
        }
        MainTable->FieldByName("DESCRICAO_ESPECIE_COBRANCA")->SetValue(registro->ParamByName("DESCRICAO")->Value());
        MainTable->FieldByName("TIPO_ESPECIE_COBRANCA")->SetValue(registro->ParamByName("TIPO")->Value());
        MainTable->FieldByName("DESCR_VALOR_MIN_PARCELA")
            ->SetAsString(TextoMinimoParcela(registro->ParamByName("VALIDA_MINIMO_PARCELAS")->AsString(),
                                             registro->ParamByName("VALOR_MINIMO_PARCELA")->AsString()));
    }
    if (F_DigitacaoPedido->Q_Parametros->FieldByName("busca_especie_cobranca_venda")->AsInteger() == 0) {
        const bool doCliente = especie_pagamento_cliente != 0;
        auto dono = NovaQuery(std::string("SELECT ") + kTag + " 1 FROM " +
                              (doCliente ? "KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :CODIGO"
                                         : "KAVRO_FIN.ESPECIE_COBRANCA_REPRES WHERE CODIGO_REPRESENTANTE = :CODIGO") +
                              " AND ID_ESPECIE_COBRANCA = :ESPECIE");
        dono->ParamByName("CODIGO")->SetAsFloat(
            MainTable->FieldByName(doCliente ? "CODIGO_CLIENTE" : "CODIGO_REPRESENTANTE")->AsFloat());
        dono->ParamByName("ESPECIE")->SetAsFloat(especie->AsFloat());
        dono->Open();
        if (dono->IsEmpty()) {
            MessageDlg(doCliente ? "Essa Espécie Cobrança não é autorizada para este Cliente!"
                                 : "Essa Espécie Cobrança não é deste Representante!",
                       mtWarning, {mbOK}, 0);
            Abort();
        }
    }
    EspeciePagamento_OK = true;
    const bool cartao = MainTable->FieldByName("TIPO_ESPECIE_COBRANCA")->AsString() == "CT";
    pnlSituacaoPagamento->SetVisible(cartao);
    TField* situacaoCartao = MainTable->FieldByName("DESCRICAO_CARTAO_SITUACAO");
    if (cartao && Editando(MainTable) && situacaoCartao->IsNull()) {
        situacaoCartao->SetAsString("Aguardando geração do link.");
    }
    AjustaPainelSituacaoCliente();
    IniciaDigitacaoItens();
    FocaPrimeiro({CheckBox1});
}

void TF_DigitacaoPedidoDetalhe::DBEdit11KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, B_EspeciePagamento);
}

void TF_DigitacaoPedidoDetalhe::B_EspeciePagamentoClick(TObject* Sender)
{
    FocaPrimeiro({DBEdit11});
    if (F_DigitacaoPedido->Q_Parametros->FieldByName("busca_especie_cobranca_venda")->AsInteger() != 0) {
        return;
    }
    const bool doCliente = especie_pagamento_cliente != 0;
    const std::string sql =
        std::string("SELECT ") + kTag +
        " DISTINCT C.descricao \"Descrição\", C.id_especie_cobranca \"Código\","
        " CASE C.TIPO WHEN 'CO' THEN 'Cobrança' WHEN 'CA' THEN 'Carteira' WHEN 'CH' THEN 'Cheque-Pré'"
        " WHEN 'AV' THEN 'À Vista' WHEN 'CT' THEN 'Cartão de Crédito' ELSE C.TIPO END \"Tipo\""
        " FROM KAVRO_FIN.Especie_Cobranca C" +
        (doCliente ? " JOIN KAVRO_FIN.Especie_Cobranca_Cliente EC ON EC.Id_Especie_Cobranca = C.Id_Especie_Cobranca"
                     " WHERE EC.Codigo_Cliente = " +
                         TextoCodigo(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat())
                   : " JOIN KAVRO_FIN.Especie_Cobranca_Repres CR ON CR.Id_Especie_Cobranca = C.Id_Especie_Cobranca"
                     " WHERE CR.Codigo_Representante = " +
                         TextoCodigo(MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat())) +
        " AND KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(C.id_especie_cobranca, " +
        TextoCodigo(MainTable->FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat()) + ") = 1";
    auto especies = NovaQuery(sql);
    especies->Open();
    if (especies->IsEmpty()) {
        MessageDlg(
            doCliente ? "As Espécies de Cobrança permitidas neste Cliente não estão cadastradas na Condição, verifique!"
                      : "As Espécies de Cobrança permitidas neste Representante não estão cadastradas na Condição, "
                        "verifique!",
            mtWarning, {mbOK}, 0);
        Abort();
    }
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, 2, 1, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("ID_ESPECIE_COBRANCA")->SetValue(escolhido);
    DBEdit11Exit(Sender);
}

void TF_DigitacaoPedidoDetalhe::DBEdit12Exit(TObject* /*Sender*/)
{
    TField* pedidoCliente = MainTable->FieldByName("PEDIDO_CLIENTE");
    if (!NotaOrigemNaoAutorizada() || pedidoCliente->IsNull()) {
        return;
    }
    // Written at once and kept, whatever becomes of the order.
    TTransactionGuard transacao(MainTable->GetConnection());
    auto update = NovaQuery(
        "update KAVRO_VEN.pedido set PEDIDO_CLIENTE = :PEDIDO_CLIENTE where sequencial_pedido = :sequencial_pedido");
    update->ParamByName("PEDIDO_CLIENTE")->SetAsString(pedidoCliente->AsString());
    update->ParamByName("sequencial_pedido")->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    update->ExecSQL();
    transacao.Commit();
}


// --- Price-table lookups and the mix quantity ---

namespace {

// A code read from a numeric field, as the lookup texts carry it: "500", never "500,0".
std::string TextoCodigo(double codigo)
{
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.15g", codigo);
    return texto;
}

// Halves to the even neighbour, as the processor rounds by default.
double ArredondaPar(double valor)
{
    return std::nearbyint(valor);
}

}  // namespace

void TF_DigitacaoPedidoDetalhe::constroiConsultasPreco()
{
    Q_PPL_TABELA_PRECO->SQL().Add("SELECT * FROM TABLE(KAVRO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO(");
    Q_PPL_TABELA_PRECO->SQL().Add("  :SEQ_TABELA_PRECO, :SEQ_PRODUTO, :CODIGO_EMPRESA, :CODIGO_CLIENTE,");
    Q_PPL_TABELA_PRECO->SQL().Add("  :SEQ_CONDICAO_PAGAMENTO, :DATA, :SEQUENCIAL_LINHA, :SEQUENCIAL_REGIAO_VENDA,");
    Q_PPL_TABELA_PRECO->SQL().Add("  :CODIGO_REPRESENTANTE, :SEQ_ESPECIE_COBRANCA, :ID_SECAO_COMERCIAL, :PESO,");
    Q_PPL_TABELA_PRECO->SQL().Add("  :QUANTIDADE_PREVISTA, :SEQUENCIAL_ITEM_PEDIDO, :ID_CAMPANHA_FIFO))");

    Q_VerificaTabelaPrecoCliente->SetDatabaseName("data_base");
    Q_VerificaTabelaPrecoCliente->SQL().Add("SELECT T.descricao \"Descrição\", T.Numero_Tabela \"Número\",");
    Q_VerificaTabelaPrecoCliente->SQL().Add("       T.descricao, T.sequencial_tabela_preco, T.numero_tabela,");
    Q_VerificaTabelaPrecoCliente->SQL().Add("       T.variacao_unidade_vendida, T.tipo_qtde_negociada");
    Q_VerificaTabelaPrecoCliente->SQL().Add("  FROM KAVRO_FIN.CLIENTE_TABELA_PRECO C");
    Q_VerificaTabelaPrecoCliente->SQL().Add(
        "  JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO");
    Q_VerificaTabelaPrecoCliente->SQL().Add(" WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    Q_VerificaTabelaPrecoCliente->SQL().Add(" ORDER BY T.numero_tabela");

    Q_CALCULA_FATOR->SQL().Add(
        "SELECT KAVRO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(:SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_PRODUTO, :QUANTIDADE) "
        "quantidade_fator FROM DUAL");
    Q_Valor->SQL().Add("SELECT trunc(:valor,4) valor FROM DUAL");
    Q_TipoComissao->SQL().Add("SELECT TC.composicao");
    Q_TipoComissao->SQL().Add("  FROM kavro_fin.tipo_comissao TC");
    Q_TipoComissao->SQL().Add("  JOIN kavro_fin.representante R ON R.ID_TIPO_COMISSAO = TC.ID_TIPO_COMISSAO");
    Q_TipoComissao->SQL().Add(" WHERE R.codigo_representante = :codigo_representante");
    Q_VerificaExpedicao->SQL().Add(std::string("SELECT ") + kTag + " COUNT(*) QTD");
    Q_VerificaExpedicao->SQL().Add("  FROM KAVRO_VEN.ITEM_PEDIDO_LOTE");
    Q_VerificaExpedicao->SQL().Add(" WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");

    // The release of the item, else one of the same keys bound to no item (Oracle sorts the NULLs last).
    Q_LiberacaoPreco->SetDatabaseName("data_base");
    Q_LiberacaoPreco->SQL().Add(std::string("SELECT ") + kTag + " ID_LIBERACAO_PRECO");
    Q_LiberacaoPreco->SQL().Add("  FROM KAVRO_VEN.LIBERACAO_PRECO");
    Q_LiberacaoPreco->SQL().Add(" WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE");
    Q_LiberacaoPreco->SQL().Add("   AND CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    Q_LiberacaoPreco->SQL().Add("   AND SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO");
    Q_LiberacaoPreco->SQL().Add("   AND CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_LiberacaoPreco->SQL().Add("   AND SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
    Q_LiberacaoPreco->SQL().Add("   AND DATA_VENCIMENTO = :DATA_VENCIMENTO");
    Q_LiberacaoPreco->SQL().Add("   AND PESO_MINIMO_LIBERACAO = :PESO_MINIMO_LIBERACAO");
    Q_LiberacaoPreco->SQL().Add(
        "   AND (SEQUENCIAL_ITEM_PEDIDO IS NULL OR SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO)");
    Q_LiberacaoPreco->SQL().Add(" ORDER BY SEQUENCIAL_ITEM_PEDIDO");
}

std::string TF_DigitacaoPedidoDetalhe::alimentaSqlTabelaPreco(const std::string& pTipo)
{
    TF_DigitacaoPedido* lista = F_DigitacaoPedido;
    const std::string cliente = TextoCodigo(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    Q_VerificaTabelaPrecoCliente->Close();
    Q_VerificaTabelaPrecoCliente->ParamByName("CODIGO_CLIENTE")
        ->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    Q_VerificaTabelaPrecoCliente->Open();
    if (!Q_VerificaTabelaPrecoCliente->IsEmpty()) {
        return StringReplace(AnsiUpperCase(Q_VerificaTabelaPrecoCliente->SQL().Text()), ":CODIGO_CLIENTE", cliente,
                             {rfReplaceAll});
    }
    std::string sql = pTipo == "L" ? "SELECT /*PRG#270*/ T.descricao \"Descrição\", T.Numero_Tabela \"Número\""
                                   : "SELECT T.descricao, T.numero_tabela, T.sequencial_tabela_preco, "
                                     "T.variacao_unidade_vendida, T.tipo_qtde_negociada";
    sql +=
        " FROM KAVRO_VEN.Tabela_Preco T JOIN KAVRO_VEN.Tabela_Preco_Representante R"
        " ON R.Sequencial_Tabela_Preco = T.Sequencial_Tabela_Preco"
        " WHERE R.Codigo_Representante = " +
        TextoCodigo(MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat()) + " AND T.Cancelado <> 1";
    if (lista->Q_Parametros->FieldByName("tabela_preco_descentralizada")->AsInteger() == 1) {
        sql += " AND T.Codigo_Empresa = " + TextoCodigo(lista->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat());
    }
    return sql;
}

void TF_DigitacaoPedidoDetalhe::AbrePPLTabelaPreco(double SeqTabelaPreco, double SeqProduto, double CodigoEmpresa,
                                                   double CodigoCliente, double SeqCondicaoPagamento,
                                                   double SequencialLinha, double SequencialRegiaoVenda,
                                                   double CodigoRepresentante, double SeqEspecieCobranca,
                                                   double IdSecaoComercial, double Peso, double QuantidadePrevista,
                                                   double SequencialItemPedido, double IdCampanhaFifo, TDateTime Data)
{
    Q_PPL_TABELA_PRECO->Close();
    const std::pair<const char*, double> valores[] = {{"SEQ_TABELA_PRECO", SeqTabelaPreco},
                                                      {"SEQ_PRODUTO", SeqProduto},
                                                      {"CODIGO_EMPRESA", CodigoEmpresa},
                                                      {"CODIGO_CLIENTE", CodigoCliente},
                                                      {"SEQ_CONDICAO_PAGAMENTO", SeqCondicaoPagamento},
                                                      {"SEQUENCIAL_LINHA", SequencialLinha},
                                                      {"SEQUENCIAL_REGIAO_VENDA", SequencialRegiaoVenda},
                                                      {"CODIGO_REPRESENTANTE", CodigoRepresentante},
                                                      {"SEQ_ESPECIE_COBRANCA", SeqEspecieCobranca},
                                                      {"ID_SECAO_COMERCIAL", IdSecaoComercial},
                                                      {"PESO", Peso},
                                                      {"QUANTIDADE_PREVISTA", QuantidadePrevista},
                                                      {"SEQUENCIAL_ITEM_PEDIDO", SequencialItemPedido},
                                                      {"ID_CAMPANHA_FIFO", IdCampanhaFifo}};
    for (const auto& [nome, valor] : valores) {
        Q_PPL_TABELA_PRECO->ParamByName(nome)->SetAsFloat(valor);
    }
    Q_PPL_TABELA_PRECO->ParamByName("DATA")->SetAsDateTime(Data);
    Q_PPL_TABELA_PRECO->Open();
}

void TF_DigitacaoPedidoDetalhe::AtualizaPrecoMinimoItens()
{
    auto cabecalho = [this](const char* coluna) { return MainTable->FieldByName(coluna)->AsFloat(); };
    if (cabecalho("FECHADO") > 0) {
        return;
    }
    if (cabecalho("VARIACAO_UNIDADE_VENDIDA") > 0) {
        pnlMensagemGrid->SetVisible(false);
    }
    if (!Q_Item_Pedido->Active()) {
        return;
    }
    const bool mix = F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto;
    TcxGridDBDataController& dados = cxGridItensDBTV->DataController();
    for (int linha = 0; linha < dados.RowCount(); ++linha) {
        const int registro = dados.FilteredRecordIndex(linha);
        auto valor = [&](const char* coluna) {
            return dados.RecordValue(registro, *Q_Item_Pedido->FieldByName(coluna));
        };
        auto numero = [&](const char* coluna) {
            const Variant v = valor(coluna);
            return v.IsNull() ? 0.0 : v.AsFloat();
        };
        const double quantidade = mix ? std::max(cabecalho("QUANTIDADE_PREVISTA"), numero("TOTAL_QUANTIDADE_ITEM"))
                                      : numero("QUANTIDADE_ITEM_FATOR");
        const Variant tabelaItem = valor("SEQUENCIAL_TABELA_PRECO");
        const double tabela = tabelaItem.IsNull() ? cabecalho("SEQUENCIAL_TABELA_PRECO") : tabelaItem.AsFloat();
        AbrePPLTabelaPreco(tabela, numero("SEQUENCIAL_PRODUTO"), cabecalho("CODIGO_EMPRESA"),
                           cabecalho("CODIGO_CLIENTE"), cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                           numero("SEQUENCIAL_LINHA"), cabecalho("SEQUENCIAL_REGIAO_VENDA"),
                           cabecalho("CODIGO_REPRESENTANTE"), cabecalho("ID_ESPECIE_COBRANCA"),
                           cabecalho("ID_SECAO_COMERCIAL"), 0, quantidade, numero("SEQUENCIAL_ITEM_PEDIDO"),
                           numero("ID_CAMPANHA_FIFO"), MainTable->FieldByName("DATA_EMISSAO")->AsDateTime());
        // Shown only: posting the row would run the item checks and leave a change for the next store.
        Q_Item_Pedido->SetValueAt(
            registro + 1, *Q_Item_Pedido->FieldByName("PRECO_MINIMO"),
            Variant(FormatFloat("###,##0.0000", Q_PPL_TABELA_PRECO->FieldByName("PRECO_MINIMO")->AsFloat())));
    }
}

void TF_DigitacaoPedidoDetalhe::ConfiguraMixProdutos()
{
    const bool fechado = MainTable->FieldByName("FECHADO")->AsInteger() == 1;
    gbQtdeNegociadaMixProduto->SetVisible(MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull() &&
                                          F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto);
    if (gbQtdeNegociadaMixProduto->Visible()) {
        QuantidadePrevista_OK = MainTable->FieldByName("QUANTIDADE_PREVISTA")->AsFloat() > 0;
        btnCalcular->SetEnabled(!fechado && Q_Item_Pedido->Active() && !Q_Item_Pedido->IsEmpty());
        edtQuantidadePrevista->SetReadOnly(fechado);
        edtQuantidadePrevista->SetColor(fechado ? clBtnFace : clWindow);
    } else {
        QuantidadePrevista_OK = true;
    }
    B_FecharPedido->SetCaption(fechado ? "&Reabrir" : "&Fechar");
}

void TF_DigitacaoPedidoDetalhe::edtQuantidadePrevistaExit(TObject* /*Sender*/)
{
    if (!F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto) {
        return;
    }
    if (MainTable->State() == dsBrowse) {
        MainTable->Edit();
    }
    const double prevista = MainTable->FieldByName("QUANTIDADE_PREVISTA")->AsFloat();
    const double total = Q_Item_Pedido->Active() ? Q_Item_Pedido->FieldByName("TOTAL_QUANTIDADE_ITEM")->AsFloat() : 0;
    MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->SetAsFloat(std::max(0.0, prevista - ArredondaPar(total)));
    QuantidadePrevista_OK = prevista > 0;
    if (MainTable->State() == dsInsert && Agente_OK && Cliente_OK && Categoria_OK && DataEntrega_OK && TabelaPreco_OK &&
        CondicaoPagamento_OK && EspeciePagamento_OK && NotaDevolucao_Ok && prevista > 0) {
        B_Adiciona->Click();
    }
    AtualizaPrecoMinimoItens();
}

void TF_DigitacaoPedidoDetalhe::btnCalcularClick(TObject* /*Sender*/)
{
    if (!btnCalcular->Enabled()) {
        return;
    }
    auto gravaCabecalho = [this] {
        if (alterarPedido()) {
            Grava();
        } else {
            Cancela();
        }
        MainTable->Edit();
    };
    if (MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->AsFloat() > 0) {
        if (MessageDlg("ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja atualizar a quantidade "
                       "prevista e prosseguir?\r\n(Obs: O Valor Unitário Mínimo será calculado com base na nova "
                       "quantidade prevista).",
                       mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
            Abort();
        }
        if (Editando(MainTable)) {
            modifica_item = true;
            gravaCabecalho();
            MainTable->FieldByName("QUANTIDADE_PREVISTA")
                ->SetAsFloat(ArredondaPar(Q_Item_Pedido->FieldByName("TOTAL_QUANTIDADE_ITEM")->AsFloat()));
            MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->SetAsFloat(0);
        }
    }
    if (Editando(MainTable)) {
        modifica_item = false;
        gravaCabecalho();
    }
    auto cabecalho = [this](const char* coluna) { return MainTable->FieldByName(coluna)->AsFloat(); };
    if (cxGridItens->CanFocus()) {
        cxGridItens->SetFocus();
    }
    Q_Item_Pedido->CancelUpdates();
    Q_Item_Pedido->DisableControls();
    {
        TScopeExit controles([this] { Q_Item_Pedido->EnableControls(); });
        auto atualiza = NovaQuery();
        atualiza->SQL().Add(std::string("UPDATE ") + kTag + " KAVRO_VEN.ITEM_PEDIDO");
        atualiza->SQL().Add("   SET VALOR_UNITARIO = :VALOR_UNITARIO, PESO_MINIMO_NEGOCIADO = :PESO_MINIMO_NEGOCIADO,");
        atualiza->SQL().Add("       VALOR_UNITARIO_TABELA = :VALOR_UNITARIO_TABELA,");
        atualiza->SQL().Add("       VALOR_UNITARIO_MINIMO = :VALOR_UNITARIO_MINIMO");
        atualiza->SQL().Add(" WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
        for (Q_Item_Pedido->First(); !Q_Item_Pedido->Eof(); Q_Item_Pedido->Next()) {
            auto item = [this](const char* coluna) { return Q_Item_Pedido->FieldByName(coluna)->AsFloat(); };
            AbrePPLTabelaPreco(
                cabecalho("SEQUENCIAL_TABELA_PRECO"), item("SEQUENCIAL_PRODUTO"),
                F_DigitacaoPedido->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat(), cabecalho("CODIGO_CLIENTE"),
                cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"), sequencial_linha, cabecalho("SEQUENCIAL_REGIAO_VENDA"),
                cabecalho("CODIGO_REPRESENTANTE"), cabecalho("ID_ESPECIE_COBRANCA"), cabecalho("ID_SECAO_COMERCIAL"), 0,
                item("TOTAL_QUANTIDADE_ITEM"), item("SEQUENCIAL_ITEM_PEDIDO"), item("ID_CAMPANHA_FIFO"),
                MainTable->FieldByName("DATA_EMISSAO")->AsDateTime());
            auto preco = [this](const char* coluna) { return Q_PPL_TABELA_PRECO->FieldByName(coluna)->AsFloat(); };
            if (preco("PRECO_MINIMO") > 0) {
                atualiza->ParamByName("VALOR_UNITARIO")->SetAsFloat(preco("PRECO_MINIMO"));
                atualiza->ParamByName("PESO_MINIMO_NEGOCIADO")->SetAsFloat(preco("PESO_MINIMO_NEGOCIADO"));
                atualiza->ParamByName("VALOR_UNITARIO_TABELA")->SetAsFloat(preco("PRECO_MINIMO_TABELA"));
                atualiza->ParamByName("VALOR_UNITARIO_MINIMO")->SetAsFloat(preco("PRECO_MINIMO"));
                atualiza->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(item("SEQUENCIAL_ITEM_PEDIDO"));
                atualiza->ExecSQL();
            }
            Q_Item_Pedido->CancelUpdates();
        }
    }
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    Q_Item_Pedido->Open();
}

void TF_DigitacaoPedidoDetalhe::ValidaIndiceDolar()
{
    if (VarToStr(ParametroSistema("codigo_pais_empresa")) != "5860") {
        return;
    }
    auto indice = NovaQuery();
    indice->SQL().Add(std::string("SELECT ") + kTag + " I.DESCRICAO, I.CODIGO_INDICE");
    indice->SQL().Add("  FROM KAVRO_VEN.TABELA_PRECO P");
    indice->SQL().Add("  JOIN KAVRO_FIN.INDICE I ON I.CODIGO_INDICE = P.CODIGO_INDICE");
    indice->SQL().Add(" WHERE P.NUMERO_TABELA = :NUMERO_TABELA AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    indice->ParamByName("NUMERO_TABELA")->SetAsString(TextoCodigo(MainTable->FieldByName("NUMERO_TABELA")->AsFloat()));
    indice->ParamByName("CODIGO_EMPRESA")
        ->SetAsString(TextoCodigo(F_DigitacaoPedido->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat()));
    indice->Open();
    vCodigoIndiceDolar = indice->IsEmpty() ? 0 : indice->FieldByName("CODIGO_INDICE")->AsFloat();
}

double TF_DigitacaoPedidoDetalhe::ArredondaCasas(unsigned char Casas, double Valor)
{
    if (Casas == 4) {
        return ArredondaPar(Valor * 10000) / 10000;
    }
    if (Casas == 2) {
        return ArredondaPar(Valor * 100) / 100;
    }
    throw Exception("ArredondaCasas: " + std::to_string(Casas) + " casas decimais não são aceitas (apenas 2 ou 4).");
}

double TF_DigitacaoPedidoDetalhe::TruncaCasas(unsigned char Casas, double Valor)
{
    if (Casas != 4) {
        throw Exception("TruncaCasas: " + std::to_string(Casas) + " casas decimais não são aceitas (apenas 4).");
    }
    // The product is stored as a double first: one landing just below a whole number truncates down.
    const double produto = Valor * 10000.0;
    return std::trunc(produto) * (1.0 / 10000.0);
}

// --- The item checks before storing and what follows a store ---

namespace {

const char* const kAdvertencia = ".:: Advertência ::.";

bool Mudou(TField* f)
{
    return !(f->Value() == f->OldValue());
}

// Focus after a refusal goes only where the user can be: the item form may be hidden.
void focaEditor(TWinControl* editor)
{
    if (editor->CanFocus()) {
        editor->SetFocus();
    }
}

}  // namespace

void TF_DigitacaoPedidoDetalhe::VerificaItemAntesGravar(TDataSet* DataSet)
{
    TF_DigitacaoPedido* lista = F_DigitacaoPedido;
    TF_DigitacaoPedidoDetalheProduto* item = F_DigitacaoPedidoDetalheProduto;
    auto campo = [DataSet](const char* coluna) { return DataSet->FieldByName(coluna); };
    auto cabecalho = [this](const char* coluna) { return MainTable->FieldByName(coluna); };
    const bool inserindo = DataSet->State() == dsInsert;
    const bool editando = DataSet->State() == dsEdit;
    const bool boletim = lista->origem == "BO";
    auto foca = [item] {
        if (item->Visible()) {
            item->FocaEditAposMensagem();
        }
    };
    auto recusa = [&](const std::string& texto) {
        MessageDlg(texto, mtWarning, {mbOK}, 0);
        foca();
        Abort();
    };
    auto recusaErro = [](const std::string& texto) {
        MessageDlg(texto, mtError, {mbOK}, 0);
        Abort();
    };
    auto consulta = [](std::initializer_list<const char*> linhas) {
        auto q = NovaQuery();
        for (const char* l : linhas) {
            q->SQL().Add(l);
        }
        return q;
    };

    // A store that did not complete gives its raise of the header's total back first.
    desfazAcrescimoTotal();
    // 1
    double tabela = cabecalho("SEQUENCIAL_TABELA_PRECO")->AsFloat();
    if (!campo("SEQUENCIAL_TABELA_PRECO")->IsNull()) {
        if (campo("SEQUENCIAL_TABELA_PRECO")->AsFloat() == tabela) {
            campo("SEQUENCIAL_TABELA_PRECO")->Clear();
        } else {
            tabela = campo("SEQUENCIAL_TABELA_PRECO")->AsFloat();
            (void)item->validaTabelaPrecoItem();
        }
    }
    // 2
    {
        const char separador = FormatSettings.DecimalSeparator == ',' ? '.' : ',';
        std::string media = item->lbMedia->Caption();
        media.erase(std::remove(media.begin(), media.end(), separador), media.end());
        item->lbMedia->SetCaption(media);
    }
    // 3
    if (inserindo || (editando && Mudou(campo("VALOR_TOTAL")))) {
        vExecutouAtualizacaoLimiteCredCliente = false;
    }
    // 4
    if (limite_itens_pedido > 0 && inserindo &&
        !(limite_itens_pedido > QuantidadeItensPedido(cabecalho("SEQUENCIAL_PEDIDO")->AsFloat()))) {
        recusa("Quantidade de itens maior que a quantidade permitida.");
    }
    // 5
    if (editando && Mudou(campo("MODO_EMBARQUE"))) {
        Q_VerificaExpedicao->Close();
        Q_VerificaExpedicao->ParamByName("SEQUENCIAL_ITEM_PEDIDO")
            ->SetAsFloat(campo("SEQUENCIAL_ITEM_PEDIDO")->AsFloat());
        Q_VerificaExpedicao->Open();
        if (Q_VerificaExpedicao->FieldByName("QTD")->AsFloat() > 0) {
            foca();
            throw Exception(
                "Existe Expedição efetuada para este item!\rFaça o estorno para poder alterar a \"Forma de "
                "Expedição\"!");
        }
    }
    // 6
    const double quantidade = campo("QUANTIDADE")->AsFloat();
    if (quantidade <= 0) {
        recusa("Valor inválido para o campo quantidade.\rValor informado: " + FloatToStr(quantidade));
    }
    // 7
    {
        auto linha = consulta({"SELECT /*PRG#270*/ P.SEQUENCIAL_LINHA", "  FROM kavro_ven.produto P",
                               "  JOIN kavro_ven.linha_representante LR ON LR.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA",
                               " WHERE LR.codigo_representante = :codigo_representante",
                               "   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"});
        linha->ParamByName("codigo_representante")->SetAsFloat(cabecalho("CODIGO_REPRESENTANTE")->AsFloat());
        linha->ParamByName("CODIGO_PRODUTO")->SetAsString(campo("CODIGO_PRODUTO")->AsString());
        linha->Open();
        if (linha->IsEmpty()) {
            recusa(
                "Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as "
                "preferências do cadastro do agente.");
        }
    }
    // 8
    const bool unitario = campo("TIPO_UNIDADE_MEDIDA")->AsString() == "U";
    const double qi = unitario ? quantidade : item->MediaQuantidade;
    const double pi = unitario ? item->MediaPeso : quantidade;
    // 9
    double sequencialProduto = 0;
    {
        auto produto = consulta({"SELECT /*PRG#270*/ P.SEQUENCIAL_PRODUTO SEQUENCIAL, P.PESO_LIQUIDO, M.TIPO_MATERIAL",
                                 "  FROM kavro_ven.produto P",
                                 "  LEFT JOIN kavro_mat.material M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
                                 " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO"});
        produto->ParamByName("CODIGO_PRODUTO")->SetAsString(campo("CODIGO_PRODUTO")->AsString());
        produto->Open();
        sequencialProduto = produto->FieldByName("SEQUENCIAL")->AsFloat();
        if (produto->FieldByName("PESO_LIQUIDO")->AsFloat() <= 0 &&
            produto->FieldByName("TIPO_MATERIAL")->AsString() != "S") {
            recusa("Produto sem Peso Líquido Cadastrado!");
        }
    }
    // 10
    double q;
    if (lista->vExibirQtdeNegociadaMixProduto) {
        const double prevista = cabecalho("QUANTIDADE_PREVISTA")->AsFloat();
        q = quantidade > prevista ? quantidade : prevista;
    } else if (inserindo || (editando && Mudou(campo("QUANTIDADE")))) {
        const std::string unidade = campo("TIPO_UNIDADE_MEDIDA")->AsString();
        const double base = unidade == "KG" || unidade == "P" ? StrToFloatDef(item->lbMedia->Caption(), 0) : quantidade;
        Q_CALCULA_FATOR->Close();
        Q_CALCULA_FATOR->ParamByName("SEQUENCIAL_TABELA_PRECO")->SetAsFloat(tabela);
        Q_CALCULA_FATOR->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(sequencialProduto);
        Q_CALCULA_FATOR->ParamByName("QUANTIDADE")->SetAsFloat(base);
        Q_CALCULA_FATOR->Open();
        q = Q_CALCULA_FATOR->FieldByName("quantidade_fator")->AsFloat();
    } else {
        q = campo("QUANTIDADE_ITEM_FATOR")->AsFloat();
    }
    // 11
    const double campanha = campo("ID_CAMPANHA_FIFO")->AsFloat();
    AbrePPLTabelaPreco(tabela, sequencialProduto, lista->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat(),
                       cabecalho("CODIGO_CLIENTE")->AsFloat(), cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat(),
                       sequencial_linha, cabecalho("SEQUENCIAL_REGIAO_VENDA")->AsFloat(),
                       cabecalho("CODIGO_REPRESENTANTE")->AsFloat(), cabecalho("ID_ESPECIE_COBRANCA")->AsFloat(),
                       cabecalho("ID_SECAO_COMERCIAL")->AsFloat(), 0, q, campo("SEQUENCIAL_ITEM_PEDIDO")->AsFloat(),
                       campanha, cabecalho("DATA_EMISSAO")->AsDateTime());
    auto preco = [this](const char* coluna) { return Q_PPL_TABELA_PRECO->FieldByName(coluna); };
    // 12
    if (preco("VENDA_LIBERADA")->AsInteger() != 1) {
        foca();
        MessageDlg("Este produto não está liberado na tabela de preço ! ", mtWarning, {mbOK}, 0);
        Abort();
    }
    // 13
    const double vu = campo("VALOR_UNITARIO")->AsFloat();
    double fifo = 0;
    if (campo("CODIGO_PRODUTO")->AsFloat() > 0 && campanha > 0) {
        fifo = preco("PRECO_FIFO")->AsFloat();
    }
    if (fifo > 0 && RoundTo(vu, -4) < RoundTo(fifo, -4)) {
        MessageDlg(Format("Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ %.4F ) !",
                          {Variant(fifo)}),
                   mtWarning, {mbOK}, 0);
        campo("QUANTIDADE")->Clear();
        campo("VALOR_UNITARIO")->Clear();
        foca();
        Abort();
    }
    // 14
    auto piso = [&](double limite, double valor) {
        if (limite > valor) {
            MessageDlg(Format("Valor unitário não pode ser menor que %.4F !", {Variant(limite)}), mtWarning, {mbOK}, 0);
            focaEditor(item->DBEdit3);
            Abort();
        }
    };
    auto r4 = [this](double v) { return ArredondaCasas(4, v); };
    auto t4 = [this](double v) { return TruncaCasas(4, v); };
    auto maximo = [&] {
        ValidaPrecoMaximoItem(r4(vu), r4(preco("PRECO_TABELA")->AsFloat()), r4(preco("PRECO_LIBERADO")->AsFloat()),
                              r4(preco("PRECO_MAXIMO")->AsFloat()));
    };
    auto pesoNegociado = [&] { campo("PESO_MINIMO_NEGOCIADO")->SetValue(preco("PESO_MINIMO_NEGOCIADO")->Value()); };
    if (campanha == 0) {
        const bool abaixoTabela = lista->Q_Parametros->FieldByName("item_pedido_abaixo_tabela")->AsInteger() != 0;
        const double liberado = preco("PRECO_LIBERADO")->AsFloat();
        if (abaixoTabela) {
            campo("VALOR_UNITARIO_TABELA")->SetValue(preco("PRECO_MINIMO_TABELA")->Value());
        } else if (cabecalho("CONDICAO_DESCONTO_ACRESCER")->AsInteger() == 1) {
            if (liberado > 0) {
                pesoNegociado();
                piso(r4(liberado), r4(t4(vu)));
            } else {
                piso(r4(preco("PRECO_ACORDO")->AsFloat()), r4(t4(vu)));
            }
            maximo();
        } else if (ValidaTabelaPreco()) {
            if (preco("TABELA_PRECO_BASE")->AsFloat() != 0) {
                if (preco("SEQUENCIAL_PRODUTO_BASE")->IsNull()) {
                    MessageDlg("O Produto " + campo("CODIGO_PRODUTO")->AsString() +
                                   " não está informado na Tabela Base " + preco("NUMERO_TABELA_BASE")->AsString() +
                                   " .Verifique!",
                               mtWarning, {mbOK}, 0);
                    focaEditor(item->Codigo_Produto);
                    Abort();
                }
                if (r4(preco("PRECO_BASE")->AsFloat()) > r4(t4(vu))) {
                    if (liberado > 0) {
                        pesoNegociado();
                        piso(r4(t4(liberado)), r4(t4(vu)));
                    } else {
                        if (preco("PRECO_PROMOCAO")->AsFloat() > 0) {
                            piso(r4(preco("PRECO_PROMOCAO")->AsFloat()), r4(vu));
                        }
                        piso(r4(preco("PRECO_TABELA")->AsFloat()), r4(t4(vu)));
                    }
                }
                pesoNegociado();
                campo("VALOR_UNITARIO_TABELA")->SetValue(preco("PRECO_MINIMO_TABELA")->Value());
                campo("VALOR_UNITARIO_MINIMO")->SetValue(preco("PRECO_MINIMO")->Value());
            } else {
                piso(r4(preco("PRECO_MINIMO")->AsFloat()), r4(vu));
                campo("VALOR_UNITARIO_TABELA")->SetValue(preco("PRECO_MINIMO_TABELA")->Value());
                pesoNegociado();
                campo("VALOR_UNITARIO_MINIMO")->SetValue(preco("PRECO_MINIMO")->Value());
            }
            maximo();
        }
    }
    // 15
    Q_TipoComissao->Close();
    Q_TipoComissao->ParamByName("codigo_representante")->SetAsFloat(cabecalho("CODIGO_REPRESENTANTE")->AsFloat());
    Q_TipoComissao->Open();
    if (Q_TipoComissao->FieldByName("composicao")->AsString() == "O") {
        if (VarToStr(ParametroSistema("valor_unitario_tabela_preco")) == "T") {
            auto valorTabela =
                consulta({"SELECT KAVRO_VEN.PKG_TABELA_PRECO.valor_unitario_tabela(:T, :P, :L, :C, "
                          ":CLIENTE, :R) valor_tabela FROM DUAL"});
            valorTabela->ParamByName("T")->SetAsFloat(tabela);
            valorTabela->ParamByName("P")->SetAsFloat(sequencialProduto);
            valorTabela->ParamByName("L")->SetAsFloat(sequencial_linha);
            valorTabela->ParamByName("C")->SetAsFloat(cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat());
            valorTabela->ParamByName("CLIENTE")->SetAsFloat(cabecalho("CODIGO_CLIENTE")->AsFloat());
            valorTabela->ParamByName("R")->SetAsFloat(cabecalho("SEQUENCIAL_REGIAO_VENDA")->AsFloat());
            valorTabela->Open();
            campo("VALOR_UNITARIO_TABELA")->SetValue(valorTabela->FieldByName("valor_tabela")->Value());
        } else {
            campo("VALOR_UNITARIO_TABELA")->SetValue(preco("PRECO_MINIMO_TABELA")->Value());
        }
    }
    // 16
    const double totalAntes = editando ? campo("VALOR_TOTAL")->OldValue().AsFloat() : 0;
    const double diferenca = ArredondaCasas(2, campo("VALOR_TOTAL")->AsFloat() - totalAntes);
    if (inserindo || (editando && diferenca > 0)) {
        const std::string recusa = recusaCreditoItem(diferenca);
        if (!recusa.empty()) {
            Application->MessageBox(recusa, kAdvertencia, MB_ICONWARNING);
            foca();
            Abort();
        }
    }
    // 17: the raise is taken back when the store stops from here on (the after-store steps and a
    // failed store take it back too), so a retried store adds it once.
    if (MainTable->State() == dsBrowse) {
        MainTable->Edit();
    }
    cabecalho("Valor_Total")->SetAsFloat(cabecalho("Valor_Total")->AsFloat() + diferenca);
    acrescimoTotalPendente_ = diferenca;
    const TScopeFail desfazAcrescimo([this] { desfazAcrescimoTotal(); });
    // 18
    {
        auto pertence = consulta({"SELECT /*PRG#270*/ COUNT(*) QTD FROM kavro_ven.item_preco",
                                  " WHERE SEQUENCIAL_PRODUTO = :P AND SEQUENCIAL_TABELA_PRECO = :T"});
        pertence->ParamByName("P")->SetAsFloat(sequencialProduto);
        pertence->ParamByName("T")->SetAsFloat(tabela);
        pertence->Open();
        if (pertence->FieldByName("QTD")->AsFloat() == 0) {
            recusa("Este produto não pertence à esta tabela! ");
        }
    }
    // 19
    if (!boletim) {
        auto expedido =
            consulta({"SELECT /*PRG#270*/ I.expedido, I.quantidade_expedido, I.quantidade_peso,",
                      "       (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO_LOTE L",
                      "         WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO) tem_item_lote",
                      "  FROM KAVRO_VEN.ITEM_PEDIDO I", " WHERE I.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO"});
        expedido->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(campo("SEQUENCIAL_ITEM_PEDIDO")->AsFloat());
        expedido->Open();
        const bool comLote = !expedido->IsEmpty() && expedido->FieldByName("tem_item_lote")->AsFloat() > 0;
        campo("QUANTIDADE_EXPEDIDO")
            ->SetValue(comLote ? expedido->FieldByName("quantidade_expedido")->Value() : Variant(0));
        campo("QUANTIDADE_PESO")->SetValue(comLote ? expedido->FieldByName("quantidade_peso")->Value() : Variant(0));
        campo("EXPEDIDO_ITEM")->SetValue(comLote ? expedido->FieldByName("expedido")->Value() : Variant(0));
    }
    // 20
    if (quantidade > item->Quantidade) {
        campo("EXPEDIDO_ITEM")->SetAsFloat(0);
    }
    // 21
    if (!lista->ProcessoSimplificadoExpedicaoManual) {
        const std::string modo = campo("MODO_EMBARQUE")->AsString();
        if (modo == "B") {
            campo("EXPEDIDO_ITEM")->SetAsFloat(1);
        } else if (modo == "L" && campo("QUANTIDADE_EXPEDIDO")->AsFloat() == 0 &&
                   campo("QUANTIDADE_PESO")->AsFloat() == 0) {
            campo("EXPEDIDO_ITEM")->SetAsFloat(0);
        }
    }
    // 22
    if (vu < fifo && campanha > 0) {
        campo("VALOR_UNITARIO")->SetAsFloat(fifo);
    } else {
        Q_Valor->Close();
        Q_Valor->ParamByName("valor")->SetAsFloat(vu);
        Q_Valor->Open();
        campo("VALOR_UNITARIO")->SetAsFloat(Q_Valor->FieldByName("valor")->AsFloat());
    }
    // 23
    if (campo("VALOR_UNITARIO")->AsFloat() == 0) {
        MessageDlg("O item está com o valor unitário zerado. Verifique!", mtError, {mbOK}, 0);
        focaEditor(item->DBEdit3);
        Abort();
    }
    // 24
    if (campo("CODIGO_PRODUTO_FATURAMENTO")->IsNull()) {
        campo("SEQUENCIAL_PRODUTO_FATURAMENTO")->Clear();
    } else {
        campo("SEQUENCIAL_PRODUTO_FATURAMENTO")
            ->SetValue(BuscaValor("kavro_ven.produto", "sequencial_produto", "codigo_produto", "",
                                  campo("CODIGO_PRODUTO_FATURAMENTO")->Value()));
    }
    // 25
    const std::string unidadeFaturamento = Trim(campo("UNIDADE_MEDIDA_FATURAMENTO")->AsString());
    if (!unidadeFaturamento.empty()) {
        std::string codigo = Trim(campo("CODIGO_PRODUTO_FATURAMENTO")->AsString());
        if (codigo.empty()) {
            codigo = Trim(campo("CODIGO_PRODUTO")->AsString());
        }
        if (DescricaoUnidadeFaturamento(codigo, unidadeFaturamento).IsNull()) {
            recusa(kUnidadeFaturamentoNaoPermitida);
        }
    }
    // 26
    if (item->vVisualizaCriterioFat == 1 && campo("UNIDADE_MEDIDA_FATURAMENTO")->AsString() == item->vUnidadeMedida) {
        MessageDlg(
            "A unidade de medida do critério de faturamento tem que ser diferente da unidade de medida "
            "informada no folder geral opção \"Tipo de Medida\".",
            mtError, {mbOK}, 0);
        focaEditor(item->DBEdit6);
        Abort();
    }
    // 27
    item->VerificaExpedicao();
    // 28
    if (editando && !boletim && !item->ValidaPermissaoUsuario(campo("COMISSAO")->AsFloat())) {
        Abort();
    }
    // 29
    if (editando && VarToStr(ParametroSistema("utiliza_pedido_plataforma")) == "1") {
        bool alterou = false;
        for (const char* c : {"SEQUENCIAL_PRODUTO_FATURAMENTO", "UNIDADE_MEDIDA_FATURAMENTO", "QUANTIDADE_FATURAMENTO",
                              "VALOR_UNITARIO_FATURAMENTO", "SEQUENCIAL_PRODUTO", "QUANTIDADE"}) {
            alterou = alterou || Mudou(campo(c));
        }
        alterou = alterou || (Mudou(campo("VALOR_UNITARIO")) && item->vVisualizaCriterioFat == 1);
        if (alterou) {
            const Variant pedido = cabecalho("SEQUENCIAL_PEDIDO")->Value();
            if (cabecalho("PEDIDO_PLATAFORMA")->AsInteger() == 1) {
                auto agrupado = consulta(
                    {"SELECT /*PRG#270*/ COUNT(*) QTD_AGRUPAMENTO,",
                     "       SUM(CASE WHEN NS.SEQUENCIAL_NOTA_SAIDA IS NULL OR NS.SITUACAO <> 'C' THEN 1 ELSE 0 END)"
                     " QTD_NOTA",
                     "  FROM KAVRO_VEN.ITEM_DISTRIBUICAO_PEDIDO IDP",
                     "  JOIN KAVRO_VEN.DISTRIBUICAO_PEDIDO DP ON DP.ID_DISTRIBUICAO_PEDIDO = "
                     "IDP.ID_DISTRIBUICAO_PEDIDO",
                     "  LEFT JOIN KAVRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = DP.SEQUENCIAL_PEDIDO",
                     " WHERE IDP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"});
                agrupado->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(pedido);
                agrupado->Open();
                if (agrupado->FieldByName("QTD_AGRUPAMENTO")->AsFloat() != 0 &&
                    agrupado->FieldByName("QTD_NOTA")->AsFloat() == 1) {
                    recusaErro(
                        "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de "
                        "Pedidos!");
                }
            } else if (!BuscaValor("KAVRO_VEN.DISTRIBUICAO_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PEDIDO", "",
                                   pedido)
                            .IsNull()) {
                recusaErro(
                    "Alteração não permitida! Este Pedido foi gerado pelo Agrupamento de Pedidos. É necessário "
                    "Desfazer o Agrupamento para efetuar a alteração!");
            }
        }
    }
    // 30
    if (VarToStr(BuscaValor("KAVRO_VEN.PEDIDO", "SITUACAO", "SEQUENCIAL_PEDIDO", "",
                            cabecalho("SEQUENCIAL_PEDIDO")->Value())) == "F") {
        recusaErro("Alteração não permitida! O Pedido já foi faturado!");
    }
    // 31
    if (boletim && Mudou(campo("QUANTIDADE"))) {
        // The expedition of a re-invoiced item follows its new quantity.
        if (!unitario) {
            campo("quantidade_peso")->SetAsFloat(quantidade);
            campo("quantidade_expedido")->SetAsFloat(std::nearbyint(quantidade / campo("Peso_Bruto")->AsFloat()));
        } else {
            campo("quantidade_expedido")->SetAsFloat(quantidade);
            const double peso =
                campo("CODIGO_UNIDADE_MEDIDA")->AsString() == "P"
                    ? quantidade * campo("PESO_BRUTO")->AsFloat()
                    : quantidade * campo("PESO_BRUTO")->AsFloat() / campo("QUANTIDADE_EMBALAGEM")->AsFloat();
            campo("quantidade_peso")->SetAsFloat(peso);
        }
        auto bruto = consulta({"SELECT kavro_ven.peso_bruto_produto(:P, :Q, 0, :E) PESO FROM DUAL"});
        bruto->ParamByName("P")->SetAsFloat(sequencialProduto);
        bruto->ParamByName("Q")->SetAsFloat(quantidade);
        bruto->ParamByName("E")->SetAsFloat(campo("quantidade_expedido")->AsFloat());
        bruto->Open();
        if (bruto->FieldByName("PESO")->AsFloat() > 0) {
            campo("quantidade_peso_bruto")->SetAsFloat(bruto->FieldByName("PESO")->AsFloat());
        }
    }
    // 32
    if (v_codigo_pais_empresa == 5860 && v_total_itens_nota > 0) {
        auto outros = consulta({"SELECT /*PRG#270*/ COUNT(*) QTD FROM KAVRO_VEN.ITEM_PEDIDO",
                                " WHERE SEQUENCIAL_PEDIDO = :P AND SEQUENCIAL_ITEM_PEDIDO <> :I"});
        outros->ParamByName("P")->SetAsFloat(cabecalho("SEQUENCIAL_PEDIDO")->AsFloat());
        outros->ParamByName("I")->SetAsFloat(campo("SEQUENCIAL_ITEM_PEDIDO")->AsFloat());
        outros->Open();
        if (1 + outros->FieldByName("QTD")->AsFloat() > v_total_itens_nota) {
            MessageDlg("Este pedido excedeu o total de " + FloatToStr(v_total_itens_nota) +
                           " itens! Por favor, gere um novo pedido! ",
                       mtError, {mbOK}, 0);
            foca();
            Abort();
        }
    }
    // 33
    auto exige = [](const std::string& texto, TWinControl* editor) {
        MessageDlg(texto, mtWarning, {mbOK}, 0);
        focaEditor(editor);
        Abort();
    };
    if (vExigeInfPedidoCompraXML == 1) {
        if (campo("CODIGO_ITEM_PEDIDO_CLIENTE")->AsFloat() <= 0) {
            exige("ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!",
                  item->edtItemPedidoCliente);
        }
        if (campo("CODIGO_PRODUTO_CLIENTE")->AsString().empty()) {
            exige("ATENÇÃO! É obrigatório informar o Código Produto Cliente. Por favor verifique!",
                  item->edtCodigoProdutoCliente);
        }
    }
    // 34
    if (vExigeInfQtdeAuxiliar == 1 && campo("MODO_EMBARQUE")->AsString() == "B" &&
        campo("QUANTIDADE_AUXILIAR")->AsFloat() <= 0) {
        exige("ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!", item->DBEdit10);
    }
    // 35-36; the stored unit type follows in the dataset's own handler.
    if (campo("TIPO_UNIDADE_MEDIDA")->AsString() == "P") {
        campo("PESO_MEDIO_ESTOQUE")->SetAsFloat(item->xPeso);
    }
    campo("QUANTIDADE_ITEM")->SetAsFloat(qi);
    campo("PESO_ITEM")->SetAsFloat(pi);
}

void TF_DigitacaoPedidoDetalhe::desfazAcrescimoTotal()
{
    if (acrescimoTotalPendente_ == 0) {
        return;
    }
    const double acrescimo = acrescimoTotalPendente_;
    acrescimoTotalPendente_ = 0;
    if (Editando(MainTable)) {
        MainTable->FieldByName("Valor_Total")->SetAsFloat(MainTable->FieldByName("Valor_Total")->AsFloat() - acrescimo);
    }
}

void TF_DigitacaoPedidoDetalhe::ValidaPrecoMaximoItem(double ValorUnitario, double /*PrecoTabela*/,
                                                      double PrecoLiberado, double PrecoMaximo)
{
    Q_Categoria->Close();
    Q_Categoria->ParamByName("sequencial_categoria_pedido")
        ->SetValue(MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->Value());
    Q_Categoria->Open();
    necessitaAprovacao = !Q_Categoria->IsEmpty() && Q_Categoria->FieldByName("NECESSITA_APROVACAO")->AsString() == "S";
    if (ValorUnitario == 0 || PrecoMaximo >= ValorUnitario ||
        Q_Item_Pedido->FieldByName("ID_CAMPANHA_FIFO")->AsFloat() > 0) {
        return;
    }
    const double limite = PrecoLiberado > 0 ? PrecoLiberado : PrecoMaximo;
    if (PrecoLiberado > 0 && PrecoLiberado >= ValorUnitario) {
        return;
    }
    const std::string texto = "O valor máximo permitido é de " + FloatToStrF(limite, ffCurrency, 12, 4);
    if (necessitaAprovacao && VarToStr(ParametroSistema("CALCULO_FATURAMENTO")) == "METODO_O") {
        MessageDlg(texto + ". O Pedido será enviado para Aprovação!", mtWarning, {mbOK}, 0);
        return;
    }
    MessageDlg(texto, mtWarning, {mbOK}, 0);
    Abort();
}

void TF_DigitacaoPedidoDetalhe::AposGravarItem(TDataSet* DataSet)
{
    const TScopeFail desfazAcrescimo([this] { desfazAcrescimoTotal(); });
    // 2-3 (the dataset's own handler has written the item)
    Q_Peso->Close();
    Q_Peso->Open();
    vExecutouAtualizacaoLimiteCredCliente = false;
    HabilitaCondicaoPagamento();
    AtualizaSituacaoCreditoCliente();
    // 4
    TF_DigitacaoPedidoDetalheProduto* item = F_DigitacaoPedidoDetalheProduto;
    if (F_DigitacaoPedido->Q_Parametros->FieldByName("corte_automatico_pedido")->AsInteger() == 1 &&
        DataSet->FieldByName("MODO_EMBARQUE")->AsString() == "L" && item != nullptr) {
        double disponivel = 0;
        TQuery* estoque = item->Q_Estoque_venda;
        if (estoque->Active() && !estoque->IsEmpty()) {
            disponivel =
                estoque
                    ->FieldByName(DataSet->FieldByName("TIPO_UNIDADE_MEDIDA")->AsString() == "U" ? "DISPONIVEL_CAIXA"
                                                                                                 : "DISPONIVEL_PESO")
                    ->AsFloat();
        }
        if (modifica_item) {
            // The earlier quantity is the one the item had when the item form opened it.
            disponivel += item->Quantidade;
        }
        if (DataSet->FieldByName("QUANTIDADE")->AsFloat() > disponivel) {
            MessageDlg("Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de pedidos!",
                       mtInformation, {mbOK}, 0);
        }
    }
    // 5
    if (MainTable->FieldByName("DISTRIBUICAO_REDE")->AsInteger() == 1) {
        auto bloco = NovaQuery();
        std::string soma;
        std::string colunas;
        for (int i = 1; i <= 50; ++i) {
            const std::string c = "CODIGO_CLIENTE_" + std::to_string(i);
            colunas += ", " + c;
            soma += ", SUM(" + c + ") " + c;
        }
        bloco->SQL().Add("BEGIN");
        bloco->SQL().Add(
            "  UPDATE KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET SEQUENCIAL_ITEM_PEDIDO = SEQUENCIAL_ITEM_PEDIDO");
        bloco->SQL().Add("   WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO;");
        bloco->SQL().Add("  IF SQL%ROWCOUNT = 0 THEN");
        bloco->SQL().Add(
            "    INSERT INTO KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, "
            "SEQUENCIAL_ITEM_PEDIDO" +
            colunas + ")");
        bloco->SQL().Add("    SELECT KAVRO_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, :SEQUENCIAL_ITEM_PEDIDO" + colunas);
        bloco->SQL().Add("      FROM (SELECT " + soma.substr(2));
        bloco->SQL().Add("              FROM (SELECT" + colunas.substr(1));
        bloco->SQL().Add("                      FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE PDR");
        bloco->SQL().Add(
            "                      JOIN KAVRO_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = "
            "PDR.SEQUENCIAL_ITEM_PEDIDO");
        bloco->SQL().Add("                     WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND ROWNUM = 1");
        bloco->SQL().Add("                    UNION ALL");
        std::string nulos;
        for (int i = 1; i <= 50; ++i) {
            nulos += std::string(i == 1 ? " " : ", ") + "NULL";
        }
        bloco->SQL().Add("                    SELECT" + nulos + " FROM DUAL));");
        bloco->SQL().Add("  END IF;");
        bloco->SQL().Add("END;");
        bloco->ParamByName("SEQUENCIAL_ITEM_PEDIDO")
            ->SetAsFloat(DataSet->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsFloat());
        bloco->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
        bloco->ExecSQL();
    }
    acrescimoTotalPendente_ = 0;
}

void TF_DigitacaoPedidoDetalhe::constroiDistribuicaoRede()
{
    tabDistribuicaoRede = Aba(this, PageControl1, "tabDistribuicaoRede", "Distribuição Rede");
    pnlTopDistribuicaoRede = Cria<TPanel>(this, tabDistribuicaoRede, "pnlTopDistribuicaoRede");
    pnlTopDistribuicaoRede->SetAlign(alTop);
    pnlTopDistribuicaoRede->SetHeight(41);
    btnDestinos = CriaBotao<TSpeedButton>(this, pnlTopDistribuicaoRede, "btnDestinos", "Destinos",
                                          "Adicionar Clientes Distribuição");
    btnDestinos->SetAlign(alRight);
    btnDestinos->SetFlat(true);
    btnDestinos->OnClick = [this](TObject* s) { btnDestinosClick(s); };
    ckbDistribuicaoRede->OnClick = [this](TObject* s) { ckbDistribuicaoRedeClick(s); };

    Q_ItemDistribuicaoRede = CriaQuery(this, "Q_ItemDistribuicaoRede");
    UPD_ItemDistribuicaoRede = Cria<TUpdateSQL>(this, "UPD_ItemDistribuicaoRede");
    Q_ItemDistribuicaoRede->SetCachedUpdates(true);
    Q_ItemDistribuicaoRede->SetUpdateObject(UPD_ItemDistribuicaoRede);
    std::string lojas;
    std::string nomes;
    std::string quantidades;
    std::string total;
    std::string juncoes;
    std::string atribuicoes;
    for (int n = 1; n <= kColunasDistribuicao; ++n) {
        const std::string loja = ColunaDistribuicao("CODIGO_CLIENTE_", n);
        const std::string quantidade = ColunaDistribuicao("QUANTIDADE_", n);
        const std::string cliente = std::string("C").append(std::to_string(n));
        lojas += "PDR." + loja + ", ";
        nomes += cliente + ".NOME_FANTAZIA " + ColunaDistribuicao("NOME_FANTASIA_", n) + ", ";
        quantidades += "PDR." + quantidade + ", ";
        total += std::string(n == 1 ? "" : " + ") + "NVL(PDR." + quantidade + ", 0)";
        juncoes +=
            "  LEFT JOIN KAVRO_FIN.CLIENTE " + cliente + " ON " + cliente + ".CODIGO_CLIENTE = PDR." + loja + "\n";
        atribuicoes += std::string(n == 1 ? "" : ", ") + quantidade + " = :" + quantidade;
    }
    // The pieces of an item sold by weight divide by its average weight; without one the item
    // counts one piece, the rule's floor.
    const std::string media = "NVL(NVL(IT.PESO_MEDIO_ESTOQUE, P.PESO_LIQUIDO), 0)";
    TStringList& sql = Q_ItemDistribuicaoRede->SQL();
    sql.Add(std::string("SELECT ") + kTag + " PDR.ID_PEDIDO_DISTRIBUICAO_REDE, " + lojas);
    sql.Add("       " + nomes);
    sql.Add("       " + quantidades);
    sql.Add("       " + total + " TOTAL_DISTRIBUIDO,");
    sql.Add("       P.CODIGO_PRODUTO, P.DESCRICAO,");
    sql.Add("       CASE WHEN IT.EXPEDIDO = 1 THEN");
    sql.Add("              CASE WHEN NVL(IT.QUANTIDADE_PESO, 0) <> 0 THEN IT.QUANTIDADE_PESO ELSE IT.QUANTIDADE END");
    sql.Add("            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN");
    sql.Add("              NVL(IT.QUANTIDADE * NVL(IT.PESO_MEDIO_ESTOQUE, P.PESO_LIQUIDO), 0)");
    sql.Add("            ELSE NVL(IT.QUANTIDADE, 0) END PESO_ITEM,");
    sql.Add("       CASE WHEN IT.EXPEDIDO = 1 THEN");
    sql.Add(
        "              CASE WHEN NVL(IT.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN IT.QUANTIDADE_EXPEDIDO ELSE IT.QUANTIDADE "
        "END");
    sql.Add("            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(IT.QUANTIDADE, 1)");
    sql.Add("            WHEN " + media + " = 0 THEN 1");
    sql.Add("            WHEN IT.QUANTIDADE / " + media + " >= 1 THEN IT.QUANTIDADE / " + media);
    sql.Add("            ELSE 1 END QUANTIDADE_ITEM,");
    sql.Add("       IT.QUANTIDADE,");
    sql.Add("       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'UN', 'P', 'KG') TIPO_UNIDADE_MEDIDA");
    sql.Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add(
        "  LEFT JOIN KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE PDR ON PDR.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO");
    sql.Add(juncoes);
    sql.Add(" WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    UPD_ItemDistribuicaoRede->ModifySQL().Add(std::string("UPDATE ") + kTag + " KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE");
    UPD_ItemDistribuicaoRede->ModifySQL().Add("   SET " + atribuicoes);
    UPD_ItemDistribuicaoRede->ModifySQL().Add(" WHERE ID_PEDIDO_DISTRIBUICAO_REDE = :OLD_ID_PEDIDO_DISTRIBUICAO_REDE");
    Q_ItemDistribuicaoRede->AfterOpen = [this](TDataSet* d) { Q_ItemDistribuicaoRedeAfterOpen(d); };
    Q_ItemDistribuicaoRede->BeforePost = [this](TDataSet* d) { Q_ItemDistribuicaoRedeBeforePost(d); };
    Q_ItemDistribuicaoRede->AfterPost = [this](TDataSet* d) { Q_ItemDistribuicaoRedeAfterPost(d); };
    DS_ItemDistribuicaoRede = Cria<TDataSource>(this, "DS_ItemDistribuicaoRede");
    DS_ItemDistribuicaoRede->SetDataSet(Q_ItemDistribuicaoRede);

    cxGridDistribuicaoRede = Cria<TcxGrid>(this, tabDistribuicaoRede, "cxGridDistribuicaoRede");
    cxGridDistribuicaoRede->SetAlign(alClient);
    cxGridDistribuicaoRede->OnExit = [this](TObject* s) { cxGridDistribuicaoRedeExit(s); };
    TcxGridDBBandedTableView* v = cxGridDistribuicaoRede->CreateView<TcxGridDBBandedTableView>();
    cxGridDistribuicaoRedeDBBTV = v;
    v->SetName("cxGridDistribuicaoRedeDBBTV");
    v->DataController().SetDataSource(DS_ItemDistribuicaoRede);
    v->OptionsView().SetGroupByBox(false);
    v->OptionsView().SetHeaderHeight(32);
    v->OptionsData().SetInserting(false);
    v->OptionsData().SetDeleting(false);
    v->OptionsBehavior().SetGoToNextCellOnEnter(true);
    cxGridDistribuicaoRedeLevel = cxGridDistribuicaoRede->Levels().Add();
    cxGridDistribuicaoRedeLevel->SetName("cxGridDistribuicaoRedeLevel");
    cxGridDistribuicaoRedeLevel->SetGridView(v);
    TcxGridBand* itens = v->Bands().Add();
    itens->SetFixedKind(fkLeft);
    itens->SetWidth(531);
    v->Bands().Add()->SetCaption("Distribuição");

    auto coluna = [this, v](const std::string& campo, const std::string& titulo, int banda, int largura) {
        TcxGridDBBandedColumn* c = v->CreateColumn();
        c->SetName("cxGridDistribuicaoRedeDBBTV" + campo);
        c->DataBinding().SetFieldName(campo);
        c->SetCaption(titulo);
        c->Position().SetBandIndex(banda);
        if (largura > 0) {
            c->SetWidth(largura);
        }
        c->Options().SetEditing(false);
        c->Options().SetFiltering(false);
        c->Options().SetMoving(false);
        return c;
    };
    auto fixa = [&coluna](const std::string& campo, const std::string& titulo, int largura) {
        TcxGridDBBandedColumn* c = coluna(campo, titulo, 0, largura);
        c->Options().SetFocusing(false);
        return c;
    };
    cxGridDistribuicaoRedeDBBTVCODIGO_PRODUTO = fixa("CODIGO_PRODUTO", "Produto", 61);
    cxGridDistribuicaoRedeDBBTVDESCRICAO = fixa("DESCRICAO", "Descrição", 205);
    cxGridDistribuicaoRedeDBBTVQUANTIDADE_ITEM = fixa("QUANTIDADE_ITEM", "Qtde", 74);
    cxGridDistribuicaoRedeDBBTVPESO_ITEM = fixa("PESO_ITEM", "Peso", 78);
    cxGridDistribuicaoRedeDBBTVTIPO_UNIDADE_MEDIDA = fixa("TIPO_UNIDADE_MEDIDA", "Und.", 29);
    cxGridDistribuicaoRedeDBBTVTOTAL_DISTRIBUIDO = coluna("TOTAL_DISTRIBUIDO", "Total   Distribuido", 0, 84);
    cxGridDistribuicaoRedeDBBTVID_PEDIDO_DISTRIBUICAO_REDE = coluna("ID_PEDIDO_DISTRIBUICAO_REDE", "", 1, 0);
    cxGridDistribuicaoRedeDBBTVID_PEDIDO_DISTRIBUICAO_REDE->SetVisible(false);
    for (int n = 1; n <= kColunasDistribuicao; ++n) {
        TcxGridDBBandedColumn* c = coluna(ColunaDistribuicao("QUANTIDADE_", n), "", 1, 100);
        c->Position().SetColIndex(n);
        c->SetMinWidth(100);
        c->Options().SetEditing(true);
        TcxGridColumnProperties& p = c->Properties();
        p.SetCurrencyEdit(3);
        p.SetAlignment(taCenter);
        p.SetDisplayFormat("");
        p.SetImmediatePost(true);
        p.OnValidate = [this, n](TObject* s, Variant& valor, std::string& erro, bool& falha) {
            cxGridDistribuicaoRedeDBBTVQUANTIDADEPropertiesValidate(n, s, valor, erro, falha);
        };
        if (F_DigitacaoPedido != nullptr) {
            c->Styles().SetContent(F_DigitacaoPedido->cxStyle1);
        }
        cxGridDistribuicaoRedeDBBTVQUANTIDADE.push_back(c);
    }
}

void TF_DigitacaoPedidoDetalhe::ckbDistribuicaoRedeClick(TObject* /*Sender*/)
{
    if (!ckbDistribuicaoRede->Enabled()) {
        return;
    }
    const bool marcada = ckbDistribuicaoRede->Checked();
    if (Editando(MainTable)) {
        MainTable->FieldByName("DISTRIBUICAO_REDE")->SetAsInteger(marcada ? 1 : 0);
    }
    if (marcada) {
        tabDistribuicaoRede->SetTabVisible(true);
        Q_ItemDistribuicaoRede->Close();
        Q_ItemDistribuicaoRede->ParamByName("SEQUENCIAL_PEDIDO")
            ->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
        Q_ItemDistribuicaoRede->Open();
    } else {
        Q_ItemDistribuicaoRede->Close();
        tabDistribuicaoRede->SetTabVisible(false);
    }
}

void TF_DigitacaoPedidoDetalhe::btnDestinosClick(TObject* /*Sender*/)
{
    std::exception_ptr falha;
    try {
        if (Editando(MainTable)) {
            Grava();
            if (!Editando(MainTable)) {
                MainTable->Edit();
            }
        }
        F_DigitacaoPedidoDetalhesRedeLojas = NewForm<TF_DigitacaoPedidoDetalhesRedeLojas>(this);
        F_DigitacaoPedidoDetalhesRedeLojas->ShowModal();
    } catch (...) {
        falha = std::current_exception();
    }
    if (F_DigitacaoPedidoDetalhesRedeLojas != nullptr) {
        TF_DigitacaoPedidoDetalhesRedeLojas* lojas = F_DigitacaoPedidoDetalhesRedeLojas;
        F_DigitacaoPedidoDetalhesRedeLojas = nullptr;
        lojas->Free();
    }
    MontaGradeDistribuicaoRede();
    if (falha) {
        std::rethrow_exception(falha);
    }
}

void TF_DigitacaoPedidoDetalhe::PreparaDistribuicaoRedeItens()
{
    const double pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
    // Outside a transaction each statement is committed by the dataset layer.
    ExecutaBlocoDistribuicao(std::string("  INSERT ") + kTag +
                                 " INTO KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, "
                                 "SEQUENCIAL_ITEM_PEDIDO)\n"
                                 "  SELECT KAVRO_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, IT.SEQUENCIAL_ITEM_PEDIDO\n"
                                 "    FROM KAVRO_VEN.ITEM_PEDIDO IT\n"
                                 "   WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\n"
                                 "     AND NOT EXISTS (SELECT 1 FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE PDR\n"
                                 "                      WHERE PDR.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO);",
                             pedido, Variant(), false);
    Q_LocalizaColuna->Close();
    Q_LocalizaColuna->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    Q_LocalizaColuna->Open();
    const TScopeExit fecha([this] { Q_LocalizaColuna->Close(); });
    if (MainTable->FieldByName("SITUACAO")->AsString() == "C") {
        return;
    }
    for (; !Q_LocalizaColuna->Eof(); Q_LocalizaColuna->Next()) {
        ExecutaBlocoDistribuicao(
            std::string("  UPDATE ") + kTag + " KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET " +
                ColunaDistribuicao("CODIGO_CLIENTE_", Q_LocalizaColuna->FieldByName("COLUNA")->AsInteger()) +
                " = :CODIGO_CLIENTE WHERE " + SqlLinhasDistribuicaoPedido() + ";",
            pedido, Q_LocalizaColuna->FieldByName("CODIGO_CLIENTE")->Value());
    }
}

void TF_DigitacaoPedidoDetalhe::MontaGradeDistribuicaoRede()
{
    PreparaDistribuicaoRedeItens();
    Q_ItemDistribuicaoRede->Close();
    Q_ItemDistribuicaoRede->ParamByName("SEQUENCIAL_PEDIDO")
        ->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    Q_ItemDistribuicaoRede->Open();
    for (TcxGridDBBandedColumn* c : cxGridDistribuicaoRedeDBBTVQUANTIDADE) {
        c->SetVisible(false);
    }
    TcxGridBands& bandas = cxGridDistribuicaoRedeDBBTV->Bands();
    bandas.Items(0)->SetWidth(531);
    bandas.Items(1)->SetVisible(false);
    int mostradas = 0;
    if (Q_ItemDistribuicaoRede->Active() && !Q_ItemDistribuicaoRede->IsEmpty()) {
        for (int n = 1; n <= kColunasDistribuicao; ++n) {
            TField* loja = Q_ItemDistribuicaoRede->FieldByName(ColunaDistribuicao("CODIGO_CLIENTE_", n));
            if (loja->IsNull()) {
                continue;
            }
            TcxGridDBBandedColumn* c = cxGridDistribuicaoRedeDBBTVQUANTIDADE[static_cast<std::size_t>(n - 1)];
            c->SetCaption(
                loja->AsString() + "\r" +
                Copy(Q_ItemDistribuicaoRede->FieldByName(ColunaDistribuicao("NOME_FANTASIA_", n))->AsString(), 1, 11));
            c->SetVisible(true);
            ++mostradas;
        }
    }
    if (mostradas > 0) {
        bandas.Items(1)->SetVisible(true);
        cxGridDistribuicaoRedeDBBTV->OptionsView().SetColumnAutoWidth(false);
        bandas.Items(1)->SetWidth(80 * mostradas);
    }
}

namespace {

// Quantities are kept with three decimals: a total is compared at that precision, so that
// quantities typed to make up the item's exactly are not refused for the sum's binary noise.
bool AcimaDoPedido(double total, double quantidade)
{
    return RoundTo(total, -3) > RoundTo(quantidade, -3);
}

const char* const kAcimaDoPedido =
    "Operação não permitida! A quantidade total distribuída não pode ultrapassar a "
    "quantidade do pedido. Por favor verifique.";

}  // namespace

double TF_DigitacaoPedidoDetalhe::calculaTotalDistribuido(const Variant& novoValor, int coluna)
{
    const std::string texto = VarToStr(novoValor);
    const double valor = texto.empty() ? 0 : StrToFloat(texto);
    if (!Q_ItemDistribuicaoRede->Active() || Q_ItemDistribuicaoRede->IsEmpty()) {
        return 0;
    }
    double total = 0;
    for (int n = 1; n <= kColunasDistribuicao; ++n) {
        total +=
            n == coluna ? valor : Q_ItemDistribuicaoRede->FieldByName(ColunaDistribuicao("QUANTIDADE_", n))->AsFloat();
    }
    return total;
}

void TF_DigitacaoPedidoDetalhe::cxGridDistribuicaoRedeDBBTVQUANTIDADEPropertiesValidate(int n, TObject* /*Sender*/,
                                                                                        Variant& DisplayValue,
                                                                                        std::string& ErrorText,
                                                                                        bool& Error)
{
    const double total = calculaTotalDistribuido(DisplayValue, n);
    if (AcimaDoPedido(total, Q_ItemDistribuicaoRede->FieldByName("QUANTIDADE")->AsFloat())) {
        ErrorText = kAcimaDoPedido;
        Error = true;
    }
}

void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeAfterOpen(TDataSet* DataSet)
{
    DataSet->FieldByName("TOTAL_DISTRIBUIDO")->SetDisplayFormat("###,###0.000");
    DataSet->FieldByName("QUANTIDADE_ITEM")->SetDisplayFormat("###,##0.#");
    DataSet->FieldByName("PESO_ITEM")->SetDisplayFormat("###,###0.000");
}

void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeBeforePost(TDataSet* DataSet)
{
    long double soma = 0;
    for (int n = 1; n <= kColunasDistribuicao; ++n) {
        soma += DataSet->FieldByName(ColunaDistribuicao("QUANTIDADE_", n))->AsFloat();
    }
    const auto total = static_cast<double>(soma);
    if (AcimaDoPedido(total, DataSet->FieldByName("QUANTIDADE")->AsFloat())) {
        MessageDlg(kAcimaDoPedido, mtError, {mbOK}, 0);
        Abort();
    }
    DataSet->FieldByName("TOTAL_DISTRIBUIDO")->SetAsFloat(total);
}

void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeAfterPost(TDataSet* /*DataSet*/)
{
    Q_ItemDistribuicaoRede->ApplyUpdates();
}

void TF_DigitacaoPedidoDetalhe::cxGridDistribuicaoRedeExit(TObject* /*Sender*/)
{
    if (Q_ItemDistribuicaoRede->State() == dsEdit) {
        Q_ItemDistribuicaoRede->Post();
    }
}

// ---- Item cuts and the redelivery history.

namespace {

// A dialog of the items, owned by the order form in its single-instance variable, shown modally and
// released; `depois` runs after it closes and also when it raised (the dialog's error is the one
// that goes on).
template <class T>
void MostraDialogoItens(TF_DigitacaoPedidoDetalhe* dono, T*& variavel, const std::function<void()>& depois)
{
    variavel = NewForm<T>(dono);
    const TScopeExit libera([&variavel, &depois] {
        T* dialogo = variavel;
        variavel = nullptr;
        dialogo->Free();
        depois();
    });
    variavel->ShowModal();
}

}  // namespace

void TF_DigitacaoPedidoDetalhe::btnListaCortesProdutosClick(TObject* /*Sender*/)
{
    if (!btnListaCortesProdutos->Enabled()) {
        return;
    }
    // Taking cut quantities back changes the order's items, weight and value.
    MostraDialogoItens(this, F_DigitacaoPedidoListaCortesProdutos, [this] {
        ReabreItens();
        ReabrePeso();
        AtualizaSituacaoCreditoCliente();
    });
}

void TF_DigitacaoPedidoDetalhe::btnCortarProdutoPedidoClick(TObject* /*Sender*/)
{
    if (!btnCortarProdutoPedido->Enabled()) {
        return;
    }
    if (!ValidaCorteItemExpedicao(Q_Item_Pedido->FieldByName("nome")->AsString(),
                                  Q_Item_Pedido->FieldByName("sequencial_item_pedido")->AsFloat())) {
        Abort();
    }
    MostraDialogoItens(this, F_DigitacaoPedidoCorteProduto, [this] { ReabreItens(); });
}

bool TF_DigitacaoPedidoDetalhe::ValidaCorteItemExpedicao(const std::string& /*Nome*/, double SequencialItemPedido)
{
    auto q = NovaQuery();
    q->SQL().Add(std::string("SELECT ") + kTag + " IT.EXPEDIDO, P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO DESCRICAO,");
    q->SQL().Add("       COUNT(L.ID_ITEM_PEDIDO_LOTE) TEM_ITEM_LOTE");
    q->SQL().Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    q->SQL().Add("  JOIN KAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    q->SQL().Add("  LEFT JOIN KAVRO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO");
    q->SQL().Add(" WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
    q->SQL().Add(" GROUP BY P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO, IT.EXPEDIDO");
    q->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(SequencialItemPedido);
    q->Open();
    if (q->IsEmpty() || q->FieldByName("TEM_ITEM_LOTE")->AsFloat() <= 0) {
        return true;
    }
    MessageDlg("ATENÇÃO: O produto " + q->FieldByName("DESCRICAO")->AsString() +
                   " encontra-se em expedição! Não será possível realizar o corte de produtos.",
               mtInformation, {mbOK}, 0);
    return false;
}

void TF_DigitacaoPedidoDetalhe::Q_HistoricoReentregaBeforeOpen(TDataSet* /*DataSet*/)
{
    Q_HistoricoReentrega->ParamByName("sequencial_pedido")
        ->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
}

// ---- Re-invoicing from a return bulletin.

namespace {

const char* const kTagBoletim = "/*PRG# 8339*/";

TBoletimOcorrenciaDetalhe& TelaBoletimDetalhe()
{
    if (F_BoletimOcorrenciaDetalhe == nullptr || F_BoletimOcorrencia == nullptr) {
        throw Exception("O pedido de refaturamento só pode ser digitado a partir do Boletim de Ocorrência.");
    }
    return *F_BoletimOcorrenciaDetalhe;
}

// The stored unit type of a unit type as the item dataset shows it.
std::string TipoUnidadeGravado(const std::string& tipo)
{
    if (tipo == "KG") {
        return "P";
    }
    if (tipo == "UN") {
        return "U";
    }
    return tipo;
}

}  // namespace

void TF_DigitacaoPedidoDetalhe::constroiConsultasBoletim()
{
    TStringList& itens = Q_boletim_ocorrencia_dev_item->SQL();
    itens.Add(std::string("SELECT ") + kTagBoletim +
              " BI.SEQUENCIAL_PRODUTO, B.OPERACAO, B.ID_BOLETIM_OCORRENCIA_DEV,");
    itens.Add("       SUM(BI.PESO) PESO_BO, BI.VALOR_UNITARIO VALOR_UNITARIO_BO, SUM(BI.QUANTIDADE) QUANTIDADE_BO,");
    itens.Add(
        "       SUM(DECODE(NVL(BI.CODIGO_UNIDADE_MEDIDA, 'KG'), 'KG', BI.PESO, BI.QUANTIDADE) * BI.VALOR_UNITARIO)");
    itens.Add("         VALOR_TOTAL_BO,");
    itens.Add("       NVL(BI.CODIGO_UNIDADE_MEDIDA, 'KG') CODIGO_UNIDADE_MEDIDA_BO,");
    itens.Add("       NVL(IT.TIPO_UNIDADE_MEDIDA, 'P') TIPO_UNIDADE_MEDIDA, IT.QUANTIDADE_EXPEDIDO,");
    itens.Add("       IT.UNIDADE_MEDIDA_FATURAMENTO, IT.PERMITE_CARREGAR_PRODUCAO_DIA, IT.QUANTIDADE_FATURAMENTO,");
    itens.Add("       IT.VALOR_UNITARIO, IT.VALOR_UNITARIO_FATURAMENTO, IT.VALOR_UNITARIO_TABELA,");
    itens.Add("       IT.SEQUENCIAL_PRODUTO_FATURAMENTO, IT.MODO_EMBARQUE, P.PESO_BRUTO, P.QUANTIDADE_EMBALAGEM,");
    itens.Add("       B.TIPO_REFATURAMENTO, NVL(PAR.RASTREABILIDADE_REFATURAMENTO, 0) RASTREABILIDADE_REFATURAMENTO,");
    itens.Add("       BI.CLIENTE_DESTINO_REFATURAMENTO,");
    itens.Add("       KAVRO_VEN.PESO_BRUTO_PRODUTO(BI.SEQUENCIAL_PRODUTO, SUM(BI.PESO), 0, SUM(BI.QUANTIDADE))");
    itens.Add("         QUANTIDADE_PESO_BRUTO_BO");
    itens.Add("  FROM KAVRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI");
    itens.Add(
        "  JOIN KAVRO_VEN.BOLETIM_OCORRENCIA_DEV B ON B.ID_BOLETIM_OCORRENCIA_DEV = BI.ID_BOLETIM_OCORRENCIA_DEV");
    itens.Add("  JOIN KAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = BI.SEQUENCIAL_PRODUTO");
    itens.Add("  LEFT JOIN KAVRO_VEN.MOTIVO_DEVOLUCAO_VENDA M");
    itens.Add("    ON M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = B.CODIGO_MOTIVO_DEVOLUCAO_VENDA");
    itens.Add("  LEFT JOIN KAVRO_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = B.CODIGO_EMPRESA");
    itens.Add("  LEFT JOIN KAVRO_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = BI.SEQUENCIAL_ITEM_PEDIDO");
    itens.Add(" WHERE BI.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV");
    itens.Add("   AND NVL(BI.CLIENTE_DESTINO_REFATURAMENTO, :CLIENTE_REFATURAMENTO) = :CLIENTE_REFATURAMENTO");
    itens.Add(" GROUP BY BI.SEQUENCIAL_PRODUTO, B.OPERACAO, B.ID_BOLETIM_OCORRENCIA_DEV, BI.VALOR_UNITARIO,");
    itens.Add(
        "          NVL(BI.CODIGO_UNIDADE_MEDIDA, 'KG'), NVL(IT.TIPO_UNIDADE_MEDIDA, 'P'), IT.QUANTIDADE_EXPEDIDO,");
    itens.Add("          IT.UNIDADE_MEDIDA_FATURAMENTO, IT.PERMITE_CARREGAR_PRODUCAO_DIA, IT.QUANTIDADE_FATURAMENTO,");
    itens.Add("          IT.VALOR_UNITARIO, IT.VALOR_UNITARIO_FATURAMENTO, IT.VALOR_UNITARIO_TABELA,");
    itens.Add("          IT.SEQUENCIAL_PRODUTO_FATURAMENTO, IT.MODO_EMBARQUE, P.PESO_BRUTO, P.QUANTIDADE_EMBALAGEM,");
    itens.Add("          B.TIPO_REFATURAMENTO, NVL(PAR.RASTREABILIDADE_REFATURAMENTO, 0),");
    itens.Add("          BI.CLIENTE_DESTINO_REFATURAMENTO");
    itens.Add(" ORDER BY BI.SEQUENCIAL_PRODUTO");
    Q_boletim_ocorrencia_dev_item->SetCachedUpdates(true);

    spQuantidadeRefaturar = Cria<TStoredProc>(this, "spQuantidadeRefaturar");
    spQuantidadeRefaturar->SetDatabaseName("Data_Base");
    spQuantidadeRefaturar->SetStoredProcName("KAVRO_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO");
    for (const char* entrada :
         {"p_id_boletim_ocorrencia", "p_sequencial_produto", "p_sequencial_pedido_refatura", "p_cliente_destino"}) {
        spQuantidadeRefaturar->Params().CreateParam(ftFloat, entrada, ptInput);
    }
    for (const char* saida : {"p_quantidade_refaturar", "p_peso_refaturar", "p_qtde_peso_bruto_refatura"}) {
        spQuantidadeRefaturar->Params().CreateParam(ftFloat, saida, ptOutput);
    }

    // The columns of a re-invoiced item, in the order the insert names them.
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
    std::string colunas;
    std::string valores;
    for (const char* c : kColunas) {
        const std::string coluna = c;
        if (!colunas.empty()) {
            colunas += ", ";
            valores += ", ";
        }
        colunas += coluna;
        if (coluna == "EXPEDIDO") {
            valores += "1";
        } else if (coluna == "QUANTIDADE_EXPEDIDO") {
            // Oracle rounds halves away from zero: 2.5 units are 3, 2.2 are 2.
            valores += "ROUND(ROUND(:QUANTIDADE_EXPEDIDO)+0.499)";
        } else {
            valores += ":" + coluna;
        }
    }
    Q_IncluirItemRefaturamento->SQL().Add(std::string("SELECT ") + kTagBoletim + " " + colunas);
    Q_IncluirItemRefaturamento->SQL().Add("  FROM KAVRO_VEN.ITEM_PEDIDO");
    Q_IncluirItemRefaturamento->SQL().Add(" WHERE SEQUENCIAL_PEDIDO = :P_SEQUENCIAL_PEDIDO");
    Q_IncluirItemRefaturamento->SetCachedUpdates(true);
    UpdQ_Item_Refaturado = Cria<TUpdateSQL>(this, "UpdQ_Item_Refaturado");
    UpdQ_Item_Refaturado->InsertSQL().Add(std::string("INSERT ") + kTagBoletim + " INTO KAVRO_VEN.ITEM_PEDIDO");
    UpdQ_Item_Refaturado->InsertSQL().Add("  (" + colunas + ")");
    UpdQ_Item_Refaturado->InsertSQL().Add("VALUES (" + valores + ")");
    Q_IncluirItemRefaturamento->SetUpdateObject(UpdQ_Item_Refaturado);

    Q_Composicao->SQL().Add(std::string("SELECT ") + kTagBoletim + " SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE");
    Q_Composicao->SQL().Add("  FROM KAVRO_VEN.COMPOSICAO");
    Q_Composicao->SQL().Add(" WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
}

std::string TF_DigitacaoPedidoDetalhe::recusaCreditoItem(double valor)
{
    Q_Cliente->Close();
    Q_Cliente->ParamByName("CODIGO_ENTIDADE")->SetValue(MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->Value());
    Q_Cliente->ParamByName("CODIGO_EMPRESA")->SetValue(MainTable->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Cliente->Open();
    if (UltrapassouLimiteCredito(valor, true)) {
        return "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !";
    }
    if (Q_Cliente->FieldByName("TIPO_LIMITE_PEDIDO")->AsString() == "D") {
        if (UltrapassouLimiteDia(valor)) {
            return "Valor do Pedido Ultrapassou o limite por Dia do Cliente !";
        }
    } else if (UltrapassouLimitePedido(valor)) {
        return "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !";
    }
    return "";
}

void TF_DigitacaoPedidoDetalhe::B_AdicionaItensClick(TObject* /*Sender*/)
{
    const bool habilitado = B_AdicionaItens->Enabled();
    if (habilitado && Editando(MainTable)) {
        TBoletimOcorrenciaDetalhe& tela = TelaBoletimDetalhe();
        Grava();
        tela.SetCabecalhoPedido(MainTable);
        Altera();
        const double pedido = MainTable->FieldByName("sequencial_pedido")->AsFloat();
        try {
            GeraRomaneioRefaturamento(tela, pedido, F_BoletimOcorrencia->IdBoletimOcorrenciaDev());
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            DesfazPedidoRefaturamento(tela, pedido);
            MessageDlg("Não foi possível incluir o pedido. \r" + e.Message(), mtError, {mbOK}, 0);
            return;
        }
    }
    TField* sintegra = MainTable->FieldByName("SITUACAO_SINTEGRA");
    if (sintegra->AsString() == "B") {
        MessageDlg("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz.", mtError, {mbOK}, 0);
        Abort();
    }
    if (sintegra->AsString() == "N") {
        if (Application->MessageBox("Não foi possível consultar o Cliente na Sefaz.\rDeseja continuar a digitação do "
                                    "pedido?\rObs.: Pode ocasionar problema ao enviar a nota para a Sefaz caso o "
                                    "cliente tenha restrição.",
                                    "", MB_ICONQUESTION | MB_YESNO) != IDYES) {
            Abort();
        }
        if (!Editando(MainTable)) {
            MainTable->Edit();
        }
        sintegra->SetAsString("F");
    }
    if (!habilitado) {
        return;
    }
    TelaBoletimDetalhe();
    const double boletim = F_BoletimOcorrencia->IdBoletimOcorrenciaDev();
    const double pedido = MainTable->FieldByName("sequencial_pedido")->AsFloat();
    TQuery* linhas = Q_boletim_ocorrencia_dev_item;
    linhas->Close();
    linhas->ParamByName("ID_BOLETIM_OCORRENCIA_DEV")->SetAsFloat(boletim);
    linhas->ParamByName("CLIENTE_REFATURAMENTO")->SetAsFloat(MainTable->FieldByName("codigo_cliente")->AsFloat());
    linhas->Open();
    TQuery* item = Q_IncluirItemRefaturamento;
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
        auto linha = [linhas](const char* coluna) { return linhas->FieldByName(coluna); };
        const Variant produto = linha("SEQUENCIAL_PRODUTO")->Value();
        const Variant producaoDia =
            BuscaValor("KAVRO_VEN.PRODUTO", "PERMITE_CARREGAR_PRODUCAO_DIA", "SEQUENCIAL_PRODUTO", "", produto);
        Variant existente;
        try {
            existente = BuscaValor("KAVRO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO",
                                   " SEQUENCIAL_PEDIDO = " + TextoCodigo(pedido), produto);
        } catch (const Exception&) {
            existente = Variant::Null();
        }
        if (!existente.IsNull() && !existente.IsEmpty()) {
            continue;
        }
        spQuantidadeRefaturar->ParamByName("p_id_boletim_ocorrencia")->SetAsFloat(boletim);
        spQuantidadeRefaturar->ParamByName("p_sequencial_produto")->SetValue(produto);
        spQuantidadeRefaturar->ParamByName("p_sequencial_pedido_refatura")->SetAsFloat(0);
        spQuantidadeRefaturar->ParamByName("p_cliente_destino")
            ->SetValue(linha("CLIENTE_DESTINO_REFATURAMENTO")->Value());
        spQuantidadeRefaturar->ExecProc();
        const double quantidade = spQuantidadeRefaturar->ParamByName("p_quantidade_refaturar")->AsFloat();
        const double peso = spQuantidadeRefaturar->ParamByName("p_peso_refaturar")->AsFloat();
        const double pesoBruto = spQuantidadeRefaturar->ParamByName("p_qtde_peso_bruto_refatura")->AsFloat();
        if (quantidade <= 0 || peso <= 0) {
            continue;
        }
        const double chave = ProximoSequencial("KAVRO_VEN.SQ_ITEM_PEDIDO");
        if (!item->Active()) {
            item->ParamByName("P_SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
            item->Open();
        }
        try {
            if (item->State() != dsInsert) {
                item->Insert();
            }
            auto campo = [item](const char* coluna) { return item->FieldByName(coluna); };
            campo("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(chave);
            campo("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
            campo("SEQUENCIAL_PRODUTO")->SetValue(produto);
            const std::string tipo = linha("TIPO_UNIDADE_MEDIDA")->AsString();
            campo("QUANTIDADE")->SetAsFloat(tipo == "P" ? peso : quantidade);
            campo("QUANTIDADE_PESO_BRUTO")->SetAsFloat(pesoBruto);
            campo("VALOR_UNITARIO")->SetValue(linha("VALOR_UNITARIO")->Value());
            campo("TIPO_UNIDADE_MEDIDA")->SetAsString(tipo);
            campo("VALOR_UNITARIO_TABELA")->SetValue(linha("VALOR_UNITARIO_TABELA")->Value());
            campo("PERMITE_CARREGAR_PRODUCAO_DIA")->SetValue(producaoDia);
            // With traceability the goods are read again at expedition.
            const bool rastreia =
                linha("RASTREABILIDADE_REFATURAMENTO")->AsFloat() != 0 && linha("MODO_EMBARQUE")->AsString() != "B";
            campo("MODO_EMBARQUE")->SetAsString(rastreia ? "L" : "B");
            campo("TRAVA_QTDE_ITEM_REFATURADO")->SetAsInteger(rastreia ? 1 : 0);
            campo("QUANTIDADE_EXPEDIDO")->SetAsFloat(rastreia ? 0 : quantidade);
            campo("QUANTIDADE_PESO")->SetAsFloat(rastreia ? 0 : peso);
            campo("UNIDADE_MEDIDA_FATURAMENTO")->SetValue(linha("UNIDADE_MEDIDA_FATURAMENTO")->Value());
            campo("VALOR_UNITARIO_FATURAMENTO")->SetValue(linha("VALOR_UNITARIO_FATURAMENTO")->Value());
            campo("SEQUENCIAL_PRODUTO_FATURAMENTO")->SetValue(linha("SEQUENCIAL_PRODUTO_FATURAMENTO")->Value());
            if (linha("QUANTIDADE_FATURAMENTO")->IsNull()) {
                campo("QUANTIDADE_FATURAMENTO")->Clear();
            } else {
                campo("QUANTIDADE_FATURAMENTO")
                    ->SetValue(
                        linha(linha("CODIGO_UNIDADE_MEDIDA_BO")->AsString() != "KG" ? "QUANTIDADE_BO" : "PESO_BO")
                            ->Value());
            }
            item->Post();
        } catch (const Exception&) {
            // A refused row (its message shown) or a failed one ends the adding; the items stored
            // before it stay.
            ReabreItens();
            break;
        }
    }
    linhas->First();
    if (linhas->IsEmpty() || linhas->FieldByName("RASTREABILIDADE_REFATURAMENTO")->AsFloat() == 0) {
        auto expedido = NovaQuery();
        expedido->SQL().Add(
            "UPDATE /*PRG #270*/ KAVRO_VEN.PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
        expedido->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
        expedido->ExecSQL();
    }
    ReabreItens();
    ReabrePeso();
}

void TF_DigitacaoPedidoDetalhe::Q_IncluirItemRefaturamentoBeforePost(TDataSet* DataSet)
{
    const double valor = ArredondaCasas(
        2, DataSet->FieldByName("Quantidade")->AsFloat() * DataSet->FieldByName("Valor_Unitario")->AsFloat());
    if (DataSet->State() == dsInsert && valor > 0) {
        Q_Credito_Cliente->Close();
        const std::string recusa = recusaCreditoItem(valor);
        if (!recusa.empty()) {
            Application->MessageBox(recusa, kAdvertencia, MB_ICONWARNING);
            DataSet->Cancel();
            Abort();
        }
    }
    if (MainTable->State() == dsBrowse) {
        MainTable->Edit();
    }
    TField* total = MainTable->FieldByName("Valor_Total");
    total->SetAsFloat(total->AsFloat() + valor);
}

void TF_DigitacaoPedidoDetalhe::Q_IncluirItemRefaturamentoAfterPost(TDataSet* /*DataSet*/)
{
    if (Q_IncluirItemRefaturamento->UpdatesPending()) {
        Q_IncluirItemRefaturamento->ApplyUpdates();
    }
}

void TF_DigitacaoPedidoDetalhe::b_ComposicaoClick(TObject* /*Sender*/)
{
    if (!b_Composicao->Enabled() || Q_Item_Pedido->IsEmpty() || Q_Item_Pedido->State() == dsInsert) {
        return;
    }
    if (Editando(MainTable)) {
        Grava();
        TelaBoletimDetalhe().SetCabecalhoPedido(MainTable);
        Altera();
    }
    Q_Composicao->Close();
    Q_Composicao->ParamByName("SEQUENCIAL_PRODUTO")
        ->SetValue(Q_Item_Pedido->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    Q_Composicao->Open();
    if (Q_Composicao->IsEmpty()) {
        MessageDlg("Este produto não possui composição!", mtInformation, {mbOK}, 0);
        Abort();
    }
    // Read before the item goes: without the bulletin's lines open, the replaced item tells it.
    const TQuery* linhas = Q_boletim_ocorrencia_dev_item;
    const std::string tipo = linhas->Active() && !linhas->IsEmpty()
                                 ? linhas->FieldByName("TIPO_UNIDADE_MEDIDA")->AsString()
                                 : TipoUnidadeGravado(Q_Item_Pedido->FieldByName("TIPO_UNIDADE_MEDIDA")->AsString());
    const double pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
    Q_Item_Pedido->Delete();
    for (Q_Composicao->First(); !Q_Composicao->Eof(); Q_Composicao->Next()) {
        const Variant produto = Q_Composicao->FieldByName("SEQUENCIAL_PRODUTO_FILHO")->Value();
        auto componente = NovaQuery();
        componente->SetDatabaseName("DATA_BASE");
        componente->SQL().Add(std::string("INSERT ") + kTagBoletim + " INTO KAVRO_VEN.ITEM_PEDIDO");
        componente->SQL().Add(
            "  (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO,");
        componente->SQL().Add("   TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, PERMITE_CARREGAR_PRODUCAO_DIA)");
        componente->SQL().Add(
            "VALUES (KAVRO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :SEQUENCIAL_PEDIDO, :SEQUENCIAL_PRODUTO, 0, 0,");
        componente->SQL().Add("        :TIPO_UNIDADE_MEDIDA, 'B', :PERMITE_CARREGAR_PRODUCAO_DIA)");
        componente->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
        componente->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(produto);
        componente->ParamByName("TIPO_UNIDADE_MEDIDA")->SetAsString(tipo);
        componente->ParamByName("PERMITE_CARREGAR_PRODUCAO_DIA")
            ->SetValue(
                BuscaValor("KAVRO_VEN.PRODUTO", "PERMITE_CARREGAR_PRODUCAO_DIA", "SEQUENCIAL_PRODUTO", "", produto));
        componente->ExecSQL();
    }
    ReabreItens();
    ReabrePeso();
}

bool TF_DigitacaoPedidoDetalhe::abandonaRefaturamentoSemPreco()
{
    const double pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
    auto zerados = NovaQuery();
    zerados->SQL().Add(std::string("SELECT ") + kTagBoletim + " COUNT(*) QTD FROM KAVRO_VEN.ITEM_PEDIDO");
    zerados->SQL().Add(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND NVL(VALOR_UNITARIO, 0) <= 0");
    zerados->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    zerados->Open();
    if (zerados->FieldByName("QTD")->AsInteger() == 0) {
        return permiteFechar;
    }
    if (MessageDlg("Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido será excluído. Deseja "
                   "continuar?",
                   mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        return false;
    }
    auto exclui = NovaQuery();
    exclui->SQL().Add("BEGIN");
    exclui->SQL().Add(std::string("  DELETE ") + kTagBoletim +
                      " FROM KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
    exclui->SQL().Add(std::string("  DELETE ") + kTagBoletim +
                      " FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
    exclui->SQL().Add(std::string("  DELETE ") + kTagBoletim +
                      " FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
    exclui->SQL().Add("  COMMIT;");
    exclui->SQL().Add("END;");
    exclui->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    exclui->ExecSQL();
    return true;
}
