// The order form. Its data-aware controls are bound to the order list's data sources, so the list
// must exist whenever the form does.
#include "orders/U_DigitacaoPedidoDetalhe.h"

#include "orders/U_DigitacaoPedido.h"

#include <chrono>
#include <thread>

#include "db/TransactionGuard.h"
#include "framework/U_FuncoesBanco.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/WinApi.h"

#include "framework/U_Componentes.h"

TF_DigitacaoPedidoDetalhe* F_DigitacaoPedidoDetalhe = nullptr;
double vCodigoIndiceDolar = 0;

TDigitacaoPedidoCabecalho* CabecalhoPedido()
{
    return F_DigitacaoPedidoDetalhe;
}

namespace {

const char* const kTag = "/*PRG#270*/";

TQuery* CriaQuery(TComponent* owner, const std::string& name)
{
    auto* q = Cria<TQuery>(owner, name);
    q->SetDatabaseName("Data_Base");
    return q;
}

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

    Panel_AgenteCliente = Cria<TPanel>(this, this, "Panel_AgenteCliente");
    DBEdit1 = Ligado<TDBEdit>(this, Panel_AgenteCliente, "DBEdit1", "CODIGO_ENTIDADE_REPRESENTANTE");
    Panel_EquipeVenda = Cria<TPanel>(this, this, "Panel_EquipeVenda");
    dbEquipeVenda = Ligado<TDBEdit>(this, Panel_EquipeVenda, "dbEquipeVenda", "CODIGO_EQUIPE_VENDA");
    Panel_Categoria_Tabela_Condi_Esp = Cria<TPanel>(this, this, "Panel_Categoria_Tabela_Condi_Esp");
    DBEdit3 = Ligado<TDBEdit>(this, Panel_Categoria_Tabela_Condi_Esp, "DBEdit3", "SEQUENCIAL_CATEGORIA_PEDIDO");
    DBEdit5 = Ligado<TDBEdit>(this, Panel_Categoria_Tabela_Condi_Esp, "DBEdit5", "NUMERO_TABELA");
    B_TabelaPreco = Cria<TSpeedButton>(this, Panel_Categoria_Tabela_Condi_Esp, "B_TabelaPreco");
    pnlDataEntrega = Cria<TPanel>(this, this, "pnlDataEntrega");
    CheckBox1 = Cria<TCheckBox>(this, pnlDataEntrega, "CheckBox1");
    CheckBox1->SetCaption("Data Entrega");
    AdrockDBDateTimeEdit1 = Ligado<TDBEdit>(this, pnlDataEntrega, "AdrockDBDateTimeEdit1", "DATA_ENTREGA");
    AdrockDBDateTimeEdit1->SetEnabled(false);

    PageControl1 = Cria<TPageControl>(this, this, "PageControl1");
    Tab_Produto = Cria<TTabSheet>(this, nullptr, "Tab_Produto");
    Tab_Produto->SetCaption("&Produtos");
    Tab_Produto->SetPageControl(PageControl1);
    Tab_LocalEntrega = Cria<TTabSheet>(this, nullptr, "Tab_LocalEntrega");
    Tab_LocalEntrega->SetCaption("&Entrega");
    Tab_LocalEntrega->SetPageControl(PageControl1);
    pnlNumeroReservado = Cria<TPanel>(this, Tab_LocalEntrega, "pnlNumeroReservado");
    Tab_Exp = Cria<TTabSheet>(this, nullptr, "Tab_Exp");
    Tab_Exp->SetCaption("E&xportação");
    Tab_Exp->SetPageControl(PageControl1);
    DBEdit14 = Ligado<TDBEdit>(this, Tab_Exp, "DBEdit14", "SEQUENCIAL_PORTO");
    tabRemessaContaOrdem = Cria<TTabSheet>(this, nullptr, "tabRemessaContaOrdem");
    tabRemessaContaOrdem->SetCaption("Remessa por Conta e Ordem");
    tabRemessaContaOrdem->SetPageControl(PageControl1);
    tabRemessaContaOrdemPanelSituacaoSEFAZ =
        Cria<TPanel>(this, tabRemessaContaOrdem, "tabRemessaContaOrdemPanelSituacaoSEFAZ");
    tabRemessaContaOrdemPanelSituacaoSEFAZ->SetCaption("NEGATIVADO - INATIVO NA SEFAZ");
    tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);
    pnlNotaDevolucao = Cria<TPanel>(this, this, "pnlNotaDevolucao");
    pnlNotaDevolucao->SetVisible(false);
    DBNotaDevolucao = Ligado<TDBEdit>(this, pnlNotaDevolucao, "DBNotaDevolucao", "NOTA_DEVOLUCAO");
    CheckBox1->OnClick = [this](TObject*) { HabilitaDataEntrega(); };

    DBEdit4 = Ligado<TDBEdit>(this, Panel_AgenteCliente, "DBEdit4", "CODIGO_ENTIDADE_CLIENTE");
    DBEdit6 = Ligado<TDBEdit>(this, Panel_Categoria_Tabela_Condi_Esp, "DBEdit6", "CODIGO_CONDICAO_PAGAMENTO");
    B_CondicaoPagamento = Cria<TSpeedButton>(this, Panel_Categoria_Tabela_Condi_Esp, "B_CondicaoPagamento");
    DBEdit11 = Ligado<TDBEdit>(this, Panel_Categoria_Tabela_Condi_Esp, "DBEdit11", "ID_ESPECIE_COBRANCA");
    Q_LocalEntrega = CriaQuery(this, "Q_LocalEntrega");
    Q_LocalEntrega->SQL().Add(std::string("SELECT ") + kTag + " SEQUENCIAL_LOCAL_ENTREGA,");
    Q_LocalEntrega->SQL().Add(
        "       ENDERECO || ' - ' || BAIRRO || ' - ' || CIDADE ENDERECO_LOCAL_ENTREGA, BAIRRO, CIDADE, CEP, UF");
    Q_LocalEntrega->SQL().Add("  FROM KAVRO_FIN.LOCAL_ENTREGA");
    Q_LocalEntrega->SQL().Add(" WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE");
    DS_LocalEntrega = Cria<TDataSource>(this, "DS_LocalEntrega");
    DS_LocalEntrega->SetDataSet(Q_LocalEntrega);
    DBLookupComboBox2 =
        Ligado<TDBLookupComboBox>(this, Tab_LocalEntrega, "DBLookupComboBox2", "SEQUENCIAL_LOCAL_ENTREGA");
    DBLookupComboBox2->SetListSource(DS_LocalEntrega);
    DBLookupComboBox2->SetKeyField("SEQUENCIAL_LOCAL_ENTREGA");
    DBLookupComboBox2->SetListField("ENDERECO_LOCAL_ENTREGA");
    ckbDistribuicaoRede = Cria<TCheckBox>(this, Tab_Produto, "ckbDistribuicaoRede");
    ckbDistribuicaoRede->SetCaption("Distribuição Rede");

    gbSituacaoCliente = Cria<TGroupBox>(this, this, "gbSituacaoCliente");
    gbSituacaoCliente->SetCaption("Situação do Cliente ");
    pnlSituacao = Cria<TPanel>(this, gbSituacaoCliente, "pnlSituacao");
    dbLimiteCreditoC = Ligado<TDBText>(this, pnlSituacao, "dbLimiteCreditoC", "VALOR_CREDITO_TOTAL");
    dbTolLimiteCreditoC = Ligado<TDBText>(this, pnlSituacao, "dbTolLimiteCreditoC", "VALOR_TOLERANCIA_CTG");
    dbSaldoC = Ligado<TDBText>(this, pnlSituacao, "dbSaldoC", "VALOR_DISPONIVEL_EXIBICAO");
    dbLimitePedidoC = Ligado<TDBText>(this, pnlSituacao, "dbLimitePedidoC", "VALOR_LIMITE_PEDIDO");
    dbPedPendenteC = Ligado<TDBText>(this, pnlSituacao, "dbPedPendenteC", "VALOR_DEBITO_PED_EXIBICAO");
    dbDebitoC = Ligado<TDBText>(this, pnlSituacao, "dbDebitoC", "VALOR_DEBITO_FINANCEIRO");
    dbLimitePedidoR = Ligado<TDBText>(this, pnlSituacao, "dbLimitePedidoR", "VALOR_LIMITE_PEDIDO_REDE");
    dbLimiteCreditoR = Ligado<TDBText>(this, pnlSituacao, "dbLimiteCreditoR", "VALOR_CREDITO_TOTAL");
    dbTolLimiteCreditoR = Ligado<TDBText>(this, pnlSituacao, "dbTolLimiteCreditoR", "VALOR_TOLERANCIA_CTG");
    dbDebitoR = Ligado<TDBText>(this, pnlSituacao, "dbDebitoR", "VALOR_DEBITO_FINANCEIRO");
    dbSaldoR = Ligado<TDBText>(this, pnlSituacao, "dbSaldoR", "VALOR_DISPONIVEL_EXIBICAO");
    dbPedPendenteR = Ligado<TDBText>(this, pnlSituacao, "dbPedPendenteR", "VALOR_DEBITO_PED_EXIBICAO");
    for (TDBText* rede :
         {dbLimitePedidoR, dbLimiteCreditoR, dbTolLimiteCreditoR, dbDebitoR, dbSaldoR, dbPedPendenteR}) {
        rede->SetVisible(false);
    }
    pnlVencimentos = Cria<TPanel>(this, gbSituacaoCliente, "pnlVencimentos");
    B_SolicitaCredito = CriaBotao<TSpeedButton>(this, pnlVencimentos, "B_SolicitaCredito", "Solicitar &Crédito", "");
    pnlSituacaoPagamento = Cria<TPanel>(this, gbSituacaoCliente, "pnlSituacaoPagamento");
    Panel5 = Cria<TPanel>(this, gbSituacaoCliente, "Panel5");
    btnAtualizaLimiteCredito =
        CriaBotao<TSpeedButton>(this, Panel5, "btnAtualizaLimiteCredito", "Atualizar Situação do Cliente", "");
    btnAtualizaLimiteCredito->OnClick = [this](TObject* s) { btnAtualizaLimiteCreditoClick(s); };
    pnlLogoAnaliseCredito = Cria<TPanel>(this, Panel5, "pnlLogoAnaliseCredito");
    pnlLogoAnaliseCredito->SetVisible(false);
    dbObsAtualizacaoLimiteCredito =
        Ligado<TDBMemo>(this, Panel5, "dbObsAtualizacaoLimiteCredito", "OBSERVACAO_ATUALIZACAO");
    gbConsultaSefaz = Cria<TGroupBox>(this, this, "gbConsultaSefaz");
    gbConsultaSefaz->SetCaption("Situação Cliente Sefaz");
    txtSituacaoConsultaSefaz = Cria<TLabel>(this, gbConsultaSefaz, "txtSituacaoConsultaSefaz");
    txtSituacaoConsultaSefaz->SetCaption("CONSULTAR SINTEGRA");
    btnHabilitaPedido = CriaBotao<TSpeedButton>(this, gbConsultaSefaz, "btnHabilitaPedido", "&Habilitar Pedido", "");

    Q_Cliente = CriaQuery(this, "Q_Cliente");
    Q_Cliente->SQL().Add(std::string("SELECT ") + kTag +
                         " C.ID_ENTIDADE, C.CGC_MATRIZ, C.TIPO_LIMITE_PEDIDO, C.CODIGO_CLIENTE,");
    Q_Cliente->SQL().Add("       C.UF, E.NOME, C.EXIGE_INF_PEDIDO_COMPRA_XML,");
    Q_Cliente->SQL().Add("       (SELECT COUNT(*) FROM KAVRO_VEN.SECAO_COMERCIAL_CLIENTE SC");
    Q_Cliente->SQL().Add("         WHERE SC.CODIGO_CLIENTE = C.CODIGO_CLIENTE) TEM_SECAO,");
    Q_Cliente->SQL().Add("       NVL(C.IGNORAR_LIMITE_CREDITO_MATRIZ, 0) IGNORAR_LIMITE_CREDITO_MATRIZ");
    Q_Cliente->SQL().Add("  FROM KAVRO_FIN.CLIENTE C");
    Q_Cliente->SQL().Add("  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE");
    Q_Cliente->SQL().Add(" WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
    Q_Cliente->SQL().Add("   AND :CODIGO_EMPRESA IS NOT NULL");
    Q_Credito_Cliente = CriaQuery(this, "Q_Credito_Cliente");
    Q_Credito_Cliente->AfterOpen = [this](TDataSet* d) { Q_Credito_ClienteAfterOpen(d); };
    DsQ_Credito_Cliente = Cria<TDataSource>(this, "DsQ_Credito_Cliente");
    DsQ_Credito_Cliente->SetDataSet(Q_Credito_Cliente);
    for (TDBText* t : {dbLimiteCreditoC, dbTolLimiteCreditoC, dbSaldoC, dbLimitePedidoC, dbPedPendenteC, dbDebitoC,
                       dbLimitePedidoR, dbLimiteCreditoR, dbTolLimiteCreditoR, dbDebitoR, dbSaldoR, dbPedPendenteR}) {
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
    Q_ValidaBotaoSolicitaCredito->SQL().Add(
        "       (SELECT PAC.SOLICITAR_CREDITO FROM KAVRO_VEN.PERMISSAO_ANALISE_CREDITO PAC");
    Q_ValidaBotaoSolicitaCredito->SQL().Add(
        "         WHERE PAC.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND PAC.USUARIO = USER)"
        " SOLICITAR_CREDITO");
    Q_ValidaBotaoSolicitaCredito->SQL().Add("  FROM KAVRO_VEN.PARAMETROS P");
    Q_ValidaBotaoSolicitaCredito->SQL().Add(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");

    // Until the item dataset is whole: the order's items with their credit column and the total.
    UpdQ_Item_Pedido = Cria<TUpdateSQL>(this, "UpdQ_Item_Pedido");
    UpdQ_Item_Pedido->ModifySQL().Add(
        "UPDATE KAVRO_VEN.ITEM_PEDIDO SET LIMITE_CREDITO_CLIENTE = :LIMITE_CREDITO_CLIENTE");
    UpdQ_Item_Pedido->ModifySQL().Add(" WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO");
    Q_Item_Pedido = CriaQuery(this, "Q_Item_Pedido");
    Q_Item_Pedido->SetCachedUpdates(true);
    Q_Item_Pedido->SetUpdateObject(UpdQ_Item_Pedido);
    Q_Item_Pedido->SQL().Add(std::string("SELECT ") + kTag + " IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PEDIDO,");
    Q_Item_Pedido->SQL().Add("       IT.SEQUENCIAL_PRODUTO, IT.QUANTIDADE, IT.VALOR_UNITARIO, IT.EXPEDIDO,");
    Q_Item_Pedido->SQL().Add("       IT.QUANTIDADE_EXPEDIDO, IT.LIMITE_CREDITO_CLIENTE,");
    Q_Item_Pedido->SQL().Add("       ROUND(IT.QUANTIDADE * IT.VALOR_UNITARIO, 2) VALOR_TOTAL,");
    Q_Item_Pedido->SQL().Add(
        "       SUM(ROUND(IT.QUANTIDADE * IT.VALOR_UNITARIO, 2)) OVER () VALOR_TOTAL_GERAL_PEDIDO");
    Q_Item_Pedido->SQL().Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    Q_Item_Pedido->SQL().Add(" WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    Q_Item_Pedido->SQL().Add(" ORDER BY IT.SEQUENCIAL_ITEM_PEDIDO");
    DSQ_Item_Pedido = Cria<TDataSource>(this, "DSQ_Item_Pedido");
    DSQ_Item_Pedido->SetDataSet(Q_Item_Pedido);
    Q_ExcluirPedido = CriaQuery(this, "Q_ExcluirPedido");
    Q_ExcluirPedido->SQL().Add("BEGIN");
    Q_ExcluirPedido->SQL().Add(std::string("  DELETE ") + kTag +
                               " FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
    Q_ExcluirPedido->SQL().Add("  COMMIT;");
    Q_ExcluirPedido->SQL().Add("END;");
    Pausa = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };

    pnObervacao = Cria<TPanel>(this, this, "pnObervacao");
    DBMemoObservacaoPedido = Observacao(this, gbObservacaoPedido, "gbObservacaoPedido", " Observações do Pedido ",
                                        "DBMemoObservacaoPedido", "OBSERVACAO_PEDIDO");
    DBMemoObservacaoExpedicao = Observacao(this, gbObservacaoExpedicao, "gbObservacaoExpedicao",
                                           " Observações de Expedição ", "DBMemoObservacaoExpedicao", "OBSERVACAO");
    DBMemoObservacaoCorpoNota =
        Observacao(this, gbObservacaoCorpoNota, "gbObservacaoCorpoNota", " Observações do Corpo da Nota  ",
                   "DBMemoObservacaoCorpoNota", "OBSERVACAO_CORPO_NOTA");
    DBMemoObservacaoFaturamento =
        Observacao(this, gbObservacaoFaturamento, "gbObservacaoFaturamento", " Observações Faturamento",
                   "DBMemoObservacaoFaturamento", "OBSERVACAO_NOTA");

    auto baseCreate = OnCreate;
    OnCreate = [this, baseCreate](TObject* s) {
        baseCreate(s);
        FormCreate(s);
    };
    OnShow = [this](TObject* s) { FormShow(s); };
}

TF_DigitacaoPedidoDetalhe::~TF_DigitacaoPedidoDetalhe()
{
    if (F_DigitacaoPedidoDetalhe == this) {
        F_DigitacaoPedidoDetalhe = nullptr;
    }
}

void TF_DigitacaoPedidoDetalhe::FormCreate(TObject* /*Sender*/)
{
    for (TDBEdit* edit :
         {DBEdit1, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit11, dbEquipeVenda, AdrockDBDateTimeEdit1}) {
        edit->SetDataSource(F_DigitacaoPedido->DS_MainTable);
    }
    DBLookupComboBox2->SetDataSource(F_DigitacaoPedido->DS_MainTable);
    for (TDBMemo* memo :
         {DBMemoObservacaoPedido, DBMemoObservacaoExpedicao, DBMemoObservacaoCorpoNota, DBMemoObservacaoFaturamento}) {
        memo->SetDataSource(F_DigitacaoPedido->DS_Observacoes);
    }
}

void TF_DigitacaoPedidoDetalhe::FormShow(TObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    OnCommit = [this](bool exclusao) { GravaObservacoesAoConfirmar(exclusao); };
    TQuery* observacoes = F_DigitacaoPedido->Q_Observacoes;
    observacoes->Close();
    observacoes->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    observacoes->Open();
    if (observacoes->State() != dsEdit) {
        observacoes->Edit();
    }
    vUtilizaLimiteCreditoRpl = F_DigitacaoPedido->Q_Parametros->FieldByName("utiliza_limite_credito_rpl")->Value();
    vExecutouAtualizacaoLimiteCredCliente = false;
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    Q_Item_Pedido->Open();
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

namespace {

bool Editando(const TDataSet* d)
{
    return d->State() == dsEdit || d->State() == dsInsert;
}

}  // namespace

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
