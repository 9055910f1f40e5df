// The order item form "Detalhe Itens": its construction (the tabs, the general and billing tabs'
// components, its queries and handlers) and the tab units it builds, whose components it shows
// under their own names. Its editors are bound to the order form's item data source, so the order
// form must exist whenever this form does.
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"

#include <initializer_list>
#include <string>

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbaCriterios.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbaExportacao.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoComum.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoGrupoReservas.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"

using namespace detalhe_produto;

TF_DigitacaoPedidoDetalheProduto* F_DigitacaoPedidoDetalheProduto = nullptr;

// The three tab units are built before the body, each given the form. criterio and
// situacao_alteracao are initialized from the criteria unit's members, which needs criterios_
// declared before them in the class: members initialize in declaration order, not in the order of
// this list.
TF_DigitacaoPedidoDetalheProduto::TF_DigitacaoPedidoDetalheProduto(TComponent* owner)
    : TF_DetailGrid5(owner),
      criterios_(std::make_unique<TAbaCriteriosItem>(*this)),
      reservas_(std::make_unique<TGrupoReservasItem>(*this)),
      exportacao_(std::make_unique<TAbaExportacaoItem>(*this)),
      criterio(criterios_->criterio),
      situacao_alteracao(criterios_->situacao_alteracao)
{
    SetName("F_DigitacaoPedidoDetalheProduto");
    SetCaption("Detalhe Itens");
    // Wide enough for the export tab's inbound invoices with every column the grid names.
    SetClientWidth(800);
    SetClientHeight(440);

    // The page control fills the client area and holds every tab.
    PageControl1 = Cria<TPageControl>(this, this, "PageControl1");
    PageControl1->SetAlign(alClient);
    // Each tab sheet is created without a parent and then attached to the page control. Tabs
    // appear in creation order: general, expedition criteria, billing criteria, notes, export.
    auto aba = [this](const std::string& nome, const std::string& titulo) {
        auto* t = Cria<TTabSheet>(this, nullptr, nome);
        t->SetPageControl(PageControl1);
        t->SetCaption(titulo);
        return t;
    };
    TabSheet1 = aba("TabSheet1", "Geral");
    TabSheet2 = aba("TabSheet2", "Critério Expedição");
    TabSheet3 = aba("TabSheet3", "Critério Faturamento");
    tabObs = aba("tabObs", "Observação");
    TabSheetExport = aba("TabSheetExport", "Exportação");
    // The queries and data sources must exist first, because the general tab's price-table lookup
    // and both stock boxes take DS_TabelaPreco, DS_Estoque_venda and DS_Disponibilidade as they
    // are built.
    constroiConsultas();
    constroiGeral();

    // The criteria unit and the reservations group both go on the expedition-criteria tab. Each
    // mostra call follows its Constroi, since it copies the component pointers that Constroi just
    // made.
    criterios_->Constroi(this, TabSheet2);
    mostraCriterios();
    reservas_->Constroi(this, TabSheet2);
    mostraReservas();
    constroiFaturamento();
    DBMemo1 = Ligado<TDBMemo>(this, tabObs, "DBMemo1", "OBSERVACAO");
    DBMemo1->SetAlign(alClient);
    exportacao_->Constroi(this, TabSheetExport);
    mostraExportacao();
    // Focus starts on the product code, so the general tab must already be built.
    SetActiveControl(Codigo_Produto);

    using F = TF_DigitacaoPedidoDetalheProduto;
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnKeyPress = [this](TObject* s, Char& k) { FormKeyPress(s, k); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    // Wraps a member function pointer in a handler lambda. For example, clique(&F::B_NovoClick)
    // gives a handler that calls B_NovoClick on this form with the sender.
    auto clique = [this](void (F::*m)(TObject*)) { return [this, m](TObject* s) { (this->*m)(s); }; };
    B_Novo->OnClick = clique(&F::B_NovoClick);
    B_Grava->OnClick = clique(&F::B_GravaClick);
    B_Sair->OnClick = clique(&F::B_SairClick);
    Novo1->OnClick = clique(&F::Novo1Click);
    Grava1->OnClick = clique(&F::Grava1Click);
    Codigo_Produto->OnEnter = clique(&F::Codigo_ProdutoEnter);
    Codigo_Produto->OnExit = clique(&F::Codigo_ProdutoExit);
    Codigo_Produto->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { Codigo_ProdutoKeyDown(s, k, sh); };
    B_Produto->OnClick = clique(&F::B_ProdutoClick);
    cmbTabelaPreco->OnCloseUp = clique(&F::cmbTabelaPrecoCloseUp);
    cmbTabelaPreco->OnExit = clique(&F::cmbTabelaPrecoExit);
    B_Campanha->OnClick = clique(&F::B_CampanhaClick);
    edtI_CamanhaFIFO->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { edtI_CamanhaFIFOKeyDown(s, k, sh); };
    edtI_CamanhaFIFO->OnExit = clique(&F::edtI_CamanhaFIFOExit);
    dbRgTipoUnidadeMedida->OnClick = clique(&F::dbRgTipoUnidadeMedidaClick);
    dbRgTipoUnidadeMedida->OnExit = clique(&F::dbRgTipoUnidadeMedidaExit);
    AdrockDBRadioGroup2->OnClick = clique(&F::AdrockDBRadioGroup2Click);
    // The re-invoicing and auxiliary quantities are entered as the quantity is.
    for (TDBEdit* quantidade : {DBEdit2, DBEdit11, DBEdit10}) {
        quantidade->OnEnter = clique(&F::DBEdit2Enter);
        quantidade->OnExit = clique(&F::DBEdit2Exit);
    }
    DBEdit3->OnExit = clique(&F::DBEdit3Exit);
    DBEdit5->OnExit = clique(&F::DBEdit5Exit);
    DBEdit5->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { DBEdit5KeyDown(s, k, sh); };
    DBEdit1->OnExit = clique(&F::DBEdit1Exit);
    btnAtualizaEstoque->OnClick = clique(&F::btnAtualizaEstoqueClick);
    SpeedButton1->OnClick = clique(&F::SpeedButton1Click);
    // Both stock queries get their own after-open handler.
    Q_Estoque_venda->AfterOpen = [this](TDataSet* d) { Q_Estoque_vendaAfterOpen(d); };
    Q_Disponibilidade->AfterOpen = [this](TDataSet* d) { Q_DisponibilidadeAfterOpen(d); };
}

TF_DigitacaoPedidoDetalheProduto::~TF_DigitacaoPedidoDetalheProduto()
{
    // Compares before clearing, so destroying an older instance never unsets a newer global.
    if (F_DigitacaoPedidoDetalheProduto == this) {
        F_DigitacaoPedidoDetalheProduto = nullptr;
    }
}

void TF_DigitacaoPedidoDetalheProduto::constroiGeral()
{
    TWinControl* geral = TabSheet1;
    CriaRotulo(this, geral, "lblProduto", "Produto");
    Codigo_Produto = Ligado<TDBEdit>(this, geral, "Codigo_Produto", "CODIGO_PRODUTO");
    B_Produto = CriaBotaoPesquisa(this, geral, "B_Produto", "Pesquisa Produto");
    DBText1 = Ligado<TDBText>(this, geral, "DBText1", "NOME");
    // The product name is shown in bold navy.
    DBText1->Font().SetColor(clNavy);
    DBText1->Font().SetStyle({fsBold});

    pnlTabelaPreco = Cria<TPanel>(this, geral, "pnlTabelaPreco");
    CriaRotulo(this, pnlTabelaPreco, "lblTabelaPreco", "Tabela Preço");
    // The lookup lists price tables by DESCRICAO from Q_TabelaPreco and writes the chosen key into
    // the item's SEQUENCIAL_TABELA_PRECO.
    cmbTabelaPreco = Ligado<TDBLookupComboBox>(this, pnlTabelaPreco, "cmbTabelaPreco", "SEQUENCIAL_TABELA_PRECO");
    cmbTabelaPreco->SetListSource(DS_TabelaPreco);
    cmbTabelaPreco->SetKeyField("SEQUENCIAL_TABELA_PRECO");
    cmbTabelaPreco->SetListField("DESCRICAO");

    PnlItemPedidoCampanhaFIFO = Cria<TPanel>(this, geral, "PnlItemPedidoCampanhaFIFO");
    CriaRotulo(this, PnlItemPedidoCampanhaFIFO, "lblCampanha", "Campanha");
    edtI_CamanhaFIFO = Ligado<TDBEdit>(this, PnlItemPedidoCampanhaFIFO, "edtI_CamanhaFIFO", "ID_CAMPANHA_FIFO");
    B_Campanha = CriaBotaoPesquisa(this, PnlItemPedidoCampanhaFIFO, "B_Campanha", "Pesquisa Campanha FIFO");
    dbDescricaoCampanha = Ligado<TDBText>(this, PnlItemPedidoCampanhaFIFO, "dbDescricaoCampanha", "DESCRICAO_CAMPANHA");

    pnlProdutoCliente = Cria<TPanel>(this, geral, "pnlProdutoCliente");
    CriaRotulo(this, pnlProdutoCliente, "lblItemPedidoCliente", "Item Pedido Cliente");
    edtItemPedidoCliente =
        Ligado<TDBEdit>(this, pnlProdutoCliente, "edtItemPedidoCliente", "CODIGO_ITEM_PEDIDO_CLIENTE");
    CriaRotulo(this, pnlProdutoCliente, "lblCodigoProdutoCliente", "Código Produto Cliente");
    edtCodigoProdutoCliente =
        Ligado<TDBEdit>(this, pnlProdutoCliente, "edtCodigoProdutoCliente", "CODIGO_PRODUTO_CLIENTE");

    // Builds a data-aware radio group from caption and value pairs. Items and Values are filled in
    // the same order, so picking "Quilos" writes "P" to TIPO_UNIDADE_MEDIDA, and picking "Manual"
    // writes "B" to MODO_EMBARQUE.
    auto radio = [this, geral](const std::string& nome, const std::string& titulo,
                               std::initializer_list<std::pair<const char*, const char*>> itens, const char* campo) {
        auto* r = Ligado<TDBRadioGroup>(this, geral, nome, campo);
        r->SetCaption(titulo);
        for (const auto& [texto, valor] : itens) {
            r->Items().Add(texto);
            r->Values().Add(valor);
        }
        return r;
    };
    dbRgTipoUnidadeMedida =
        radio("dbRgTipoUnidadeMedida", "Tipo de Medida", {{"Unidade", "U"}, {"Quilos", "P"}}, "TIPO_UNIDADE_MEDIDA");
    AdrockDBRadioGroup2 =
        radio("AdrockDBRadioGroup2", "Forma de Expedição", {{"Leitor", "L"}, {"Manual", "B"}}, "MODO_EMBARQUE");
    lblTipoVenda = CriaRotulo(this, geral, "lblTipoVenda", "Tipo Venda");
    // The sale-type group has an empty caption, with lblTipoVenda beside it as its label. It is
    // skipped by Tab.
    dbRgTipoVenda = radio("dbRgTipoVenda", "", {{"Estoque", "0"}, {"Por Encomenda", "1"}}, "PRODUTO_ENCOMENDA");
    dbRgTipoVenda->SetTabStop(false);

    CriaRotulo(this, geral, "lblQuantidade", "Quantidade");
    DBEdit2 = Ligado<TDBEdit>(this, geral, "DBEdit2", "QUANTIDADE");
    dbDescUnidade = Ligado<TDBText>(this, geral, "dbDescUnidade", "DESC_UNIDADE");
    dbDescUnidade->Font().SetStyle({fsBold});
    pnlItemPedidoQtdeAuxiliar = Cria<TPanel>(this, geral, "pnlItemPedidoQtdeAuxiliar");
    CriaRotulo(this, pnlItemPedidoQtdeAuxiliar, "lblQuantidadeAuxiliar", "Quantidade Auxiliar");
    DBEdit10 = Ligado<TDBEdit>(this, pnlItemPedidoQtdeAuxiliar, "DBEdit10", "QUANTIDADE_AUXILIAR");
    dbDescUnidadeProduto =
        Ligado<TDBText>(this, pnlItemPedidoQtdeAuxiliar, "dbDescUnidadeProduto", "DESC_UNIDADE_PRODUTO");
    pnlRefaturamento = Cria<TPanel>(this, geral, "pnlRefaturamento");
    // The re-invoicing panel starts hidden.
    pnlRefaturamento->SetVisible(false);
    CriaRotulo(this, pnlRefaturamento, "lblUnidadeRefaturamento", "Unidade");
    DBEdit11 = Ligado<TDBEdit>(this, pnlRefaturamento, "DBEdit11", "QUANTIDADE_EXPEDIDO");

    // Builds one stock box for a given data source. Only the volumes column differs between the
    // two (DISPONIVEL_CAIXA for commercial stock, DISPONIVEL for the quota); both queries return
    // DISPONIVEL_PESO and UNIDADE_MEDIDA under the same names. The refresh button is written back
    // through the reference parameter, so the form member is set.
    auto estoque = [this, geral](const std::string& nome, const std::string& titulo, TDataSource* fonte,
                                 const char* volumes, TSpeedButton*& atualiza, const std::string& botao) {
        auto* caixa = Cria<TGroupBox>(this, geral, nome);
        caixa->SetCaption(titulo);
        CriaRotulo(this, caixa, nome + "Volumes", "Volumes");
        Ligado<TDBText>(this, caixa, nome + "Caixas", volumes, fonte);
        CriaRotulo(this, caixa, nome + "Quantidade", "Quantidade");
        Ligado<TDBText>(this, caixa, nome + "Peso", "DISPONIVEL_PESO", fonte);
        Ligado<TDBText>(this, caixa, nome + "Unidade", "UNIDADE_MEDIDA", fonte);
        atualiza = CriaBotao<TSpeedButton>(this, caixa, botao, "", "Atualizar Situação do Cliente");
        DefineGlifo(atualiza, TGlifo::Atualiza);
        return caixa;
    };
    gbEstoque = estoque("gbEstoque", "Estoque Comercial", DS_Estoque_venda, "DISPONIVEL_CAIXA", btnAtualizaEstoque,
                        "btnAtualizaEstoque");
    gbEstoqueCota = estoque("gbEstoqueCota", "Estoque Vendas (Cota)", DS_Disponibilidade, "DISPONIVEL", SpeedButton1,
                            "SpeedButton1");

    CriaRotulo(this, geral, "lblUnitario", "Unitário");
    DBEdit3 = Ligado<TDBEdit>(this, geral, "DBEdit3", "VALOR_UNITARIO");
    lb_descricao_preco = CriaRotulo(this, geral, "lb_descricao_preco", "-");
    lblDesconto = CriaRotulo(this, geral, "lblDesconto", "Desconto");
    DBEdit5 = Ligado<TDBEdit>(this, geral, "DBEdit5", "DESCONTO");
    lblPercDesconto = CriaRotulo(this, geral, "lblPercDesconto", "%");
    // The discount editor and its labels are hidden when built.
    for (TControl* c : std::initializer_list<TControl*>{lblDesconto, DBEdit5, lblPercDesconto}) {
        c->SetVisible(false);
    }
    lblComissao = CriaRotulo(this, geral, "lblComissao", "Comissão");
    DBEdit1 = Ligado<TDBEdit>(this, geral, "DBEdit1", "COMISSAO");
    // Clicking or accelerating the commission label focuses its editor.
    lblComissao->SetFocusControl(DBEdit1);
    lblPercComissao = CriaRotulo(this, geral, "lblPercComissao", "%");
    CriaRotulo(this, geral, "lblTotalItem", "Total do Item");
    dbValorTotal = Ligado<TDBText>(this, geral, "dbValorTotal", "VALOR_TOTAL");
    CriaRotulo(this, geral, "lblTotalPedido", "Total do Pedido");
    dbTotalPedido = Ligado<TDBText>(this, geral, "dbTotalPedido", "VALOR_TOTAL_GERAL_PEDIDO");
    lbDescMedia = CriaRotulo(this, geral, "lbDescMedia", "Peso Médio");
    // The average-weight value starts as "0".
    lbMedia = CriaRotulo(this, geral, "lbMedia", "0");
}

void TF_DigitacaoPedidoDetalheProduto::constroiFaturamento()
{
    using F = TF_DigitacaoPedidoDetalheProduto;
    TWinControl* aba = TabSheet3;
    // Builds a bold navy data-aware text on the billing tab.
    auto texto = [this, aba](const std::string& nome, const char* campo) {
        auto* t = Ligado<TDBText>(this, aba, nome, campo);
        t->Font().SetColor(clNavy);
        t->Font().SetStyle({fsBold});
        return t;
    };
    // Wraps a key handler member pointer, as clique does for click handlers in the constructor.
    auto tecla = [this](void (F::*m)(TObject*, Word&, TShiftState)) {
        return [this, m](TObject* s, Word& k, TShiftState sh) { (this->*m)(s, k, sh); };
    };
    auto saida = [this](void (F::*m)(TObject*)) { return [this, m](TObject* s) { (this->*m)(s); }; };
    CriaRotulo(this, aba, "lblProdutoFaturamento", "Produto Faturamento");
    DBEdit4 = Ligado<TDBEdit>(this, aba, "DBEdit4", "CODIGO_PRODUTO_FATURAMENTO");
    b_DescFaturamento = CriaBotaoPesquisa(this, aba, "b_DescFaturamento", "Pesquisa Produto Faturamento");
    dbNomeProdutoFaturamento = texto("dbNomeProdutoFaturamento", "NOME_PRODUTO_FATURAMENTO");
    CriaRotulo(this, aba, "lblUnidadeFaturamento", "Código Unidade Medida");
    DBEdit6 = Ligado<TDBEdit>(this, aba, "DBEdit6", "UNIDADE_MEDIDA_FATURAMENTO");
    // Unit-of-measure codes are forced to upper case as they are typed.
    DBEdit6->SetCharCase(ecUpperCase);
    btnUnidade = CriaBotaoPesquisa(this, aba, "btnUnidade", "Pesquisa Unidade de Medida");
    dbDescUnidadeFaturamento = texto("dbDescUnidadeFaturamento", "DESC_UNIDADE_MEDIDA_FAT");
    CriaRotulo(this, aba, "lblQuantidadeFaturamento", "Quantidade Faturamento");
    DBEdit7 = Ligado<TDBEdit>(this, aba, "DBEdit7", "QUANTIDADE_FATURAMENTO");
    CriaRotulo(this, aba, "lblValorUnitarioFaturamento", "Valor Unitário Faturamento");
    DBEdit8 = Ligado<TDBEdit>(this, aba, "DBEdit8", "VALOR_UNITARIO_FATURAMENTO");
    CriaRotulo(this, aba, "lblTotalFaturamento", "Total Pedido");
    dbValorTotalFaturamento = texto("dbValorTotalFaturamento", "VALOR_TOTAL_FATURAMENTO");
    dbValorTotalFaturamento->SetAlignment(taRightJustify);

    b_DescFaturamento->OnClick = saida(&F::b_DescFaturamentoClick);
    DBEdit4->OnKeyDown = tecla(&F::DBEdit4KeyDown);
    DBEdit4->OnExit = saida(&F::DBEdit4Exit);
    btnUnidade->OnClick = saida(&F::btnUnidadeClick);
    DBEdit6->OnKeyDown = tecla(&F::DBEdit6KeyDown);
    DBEdit6->OnExit = saida(&F::DBEdit6Exit);
    DBEdit7->OnExit = saida(&F::DBEdit7Exit);
    DBEdit8->OnExit = saida(&F::DBEdit8Exit);
}

void TF_DigitacaoPedidoDetalheProduto::constroiConsultas()
{
    // The price-table query only gets its data source here; no SQL is set in this file.
    Q_TabelaPreco = CriaQuery(this, "Q_TabelaPreco");
    DS_TabelaPreco = Cria<TDataSource>(this, "DS_TabelaPreco");
    DS_TabelaPreco->SetDataSet(Q_TabelaPreco);

    // The commercial stock of one product: the balance function of the configured stock version.
    Q_Estoque_venda = CriaQuery(this, "Q_Estoque_venda");
    TStringList& e = Q_Estoque_venda->SQL();
    // Reads the first config row, with null as version 1. The two halves of the UNION ALL test
    // this same value against 1 and 2, so for either version only one half can return rows.
    // Version 1 calls the production balance with the company, version 2 the commercial balance
    // without it, and any other version returns nothing.
    const std::string versao = "(SELECT NVL(VERSAO_ESTOQUE_COMERCIAL, 1) FROM KAVRO.CONFIG_KAVRO WHERE ROWNUM = 1)";
    e.Add(std::string("SELECT ") + kTag + " S.QTDE_DISPONIVEL_PRODUCAO DISPONIVEL_CAIXA,");
    e.Add("       S.PESO_DISPONIVEL_PRODUCAO DISPONIVEL_PESO,");
    e.Add("       NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) UNIDADE_MEDIDA");
    e.Add("  FROM KAVRO_VEN.PRODUTO P,");
    e.Add("       TABLE(KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(:CODIGO_EMPRESA, :CODIGO_ALMOXARIFADO,");
    e.Add("             P.CODIGO_MATERIAL, TRUNC(SYSDATE), :DATA_EMBARQUE)) S");
    e.Add(" WHERE " + versao + " = 1");
    e.Add("   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
    e.Add("   AND S.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO");
    e.Add("UNION ALL");
    e.Add(std::string("SELECT ") + kTag + " S.QUANTIDADE_DISPONIVEL DISPONIVEL_CAIXA,");
    e.Add("       S.PESO_DISPONIVEL DISPONIVEL_PESO,");
    e.Add("       NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) UNIDADE_MEDIDA");
    e.Add("  FROM KAVRO_VEN.PRODUTO P,");
    e.Add("       TABLE(KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL(:CODIGO_ALMOXARIFADO,");
    e.Add("             P.CODIGO_MATERIAL, TRUNC(SYSDATE), :DATA_EMBARQUE)) S");
    e.Add(" WHERE " + versao + " = 2");
    e.Add("   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
    e.Add("   AND S.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO");
    // The shipping date parameter is typed as a date up front.
    Q_Estoque_venda->ParamByName("DATA_EMBARQUE")->SetDataType(ftDate);
    DS_Estoque_venda = Cria<TDataSource>(this, "DS_Estoque_venda");
    DS_Estoque_venda->SetDataSet(Q_Estoque_venda);

    Q_Disponibilidade = CriaQuery(this, "Q_Disponibilidade");
    TStringList& d = Q_Disponibilidade->SQL();
    // Weight is the available quantity times the net weight, with a null net weight as 0. For
    // example, 12 available at 1.5 gives 18.
    d.Add(std::string("SELECT ") + kTag + " X.DISPONIVEL, X.DISPONIVEL * NVL(X.PESO_LIQUIDO, 0) DISPONIVEL_PESO,");
    d.Add("       X.UNIDADE_MEDIDA");
    d.Add("  FROM (SELECT KAVRO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA(:p_codigo_empresa,");
    d.Add("                 :p_sequencial_produto, :p_sequencial_regiao_venda, :p_sequencial_setor_venda, :p_data,");
    d.Add("                 :p_id_campanha_fifo) DISPONIVEL,");
    d.Add("               P.PESO_LIQUIDO, NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) UNIDADE_MEDIDA");
    d.Add("          FROM KAVRO_VEN.PRODUTO P");
    d.Add("         WHERE P.SEQUENCIAL_PRODUTO = :p_sequencial_produto) X");
    // The numeric parameters are typed as floats and p_data as a date when built, so every
    // parameter has a type before a value is written.
    for (const char* p : {"p_codigo_empresa", "p_sequencial_produto", "p_sequencial_regiao_venda",
                          "p_sequencial_setor_venda", "p_id_campanha_fifo"}) {
        Q_Disponibilidade->ParamByName(p)->SetDataType(ftFloat);
    }
    Q_Disponibilidade->ParamByName("p_data")->SetDataType(ftDate);
    DS_Disponibilidade = Cria<TDataSource>(this, "DS_Disponibilidade");
    DS_Disponibilidade->SetDataSet(Q_Disponibilidade);

    Q_Parametro_Funcionario = CriaQuery(this, "Q_Parametro_Funcionario");
    Q_Parametro_Funcionario->SQL().Add(std::string("SELECT ") + kTag +
                                       " PERMITE_VISUALIZAR_COMISSAO, MODO_ALTERACAO_COMISSAO,");
    Q_Parametro_Funcionario->SQL().Add("       PERMITE_DESATIVAR_VALIDACAO");
    // Matches the employee row of the current database user, comparing the upper-cased username
    // with USER.
    Q_Parametro_Funcionario->SQL().Add("  FROM KAVRO_RH.FUNCIONARIO WHERE UPPER(USERNAME) = USER");

    Q_Comissao = CriaQuery(this, "Q_Comissao");
    TStringList& c = Q_Comissao->SQL();
    // The left joins keep one row for the order even without a representative, commission type or
    // company parameters; those columns are then null. The config flag comes from the first config
    // row.
    c.Add(std::string("SELECT ") + kTag + " (SELECT UTILIZA_COMISSAO_PEDIDO FROM KAVRO.CONFIG_KAVRO");
    c.Add("                      WHERE ROWNUM = 1) UTILIZA_COMISSAO_PEDIDO,");
    c.Add("       R.ID_TIPO_COMISSAO, T.COMPOSICAO, PA.ALTERA_COMISSAO_ITEM_PEDIDO");
    c.Add("  FROM KAVRO_VEN.PEDIDO P");
    c.Add("  LEFT JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE");
    c.Add("  LEFT JOIN KAVRO_VEN.TIPO_COMISSAO T ON T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO");
    c.Add("  LEFT JOIN KAVRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
    c.Add(" WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    Q_Comissao->ParamByName("SEQUENCIAL_PEDIDO")->SetDataType(ftFloat);

    // Finds an earlier customer product code for the same product, customer and company on other
    // orders, skipping nulls. Sorting by newest order, then newest item, puts the most recent code
    // in the first row.
    Q_CodigoProdutoClienteAnterior = CriaQuery(this, "Q_CodigoProdutoClienteAnterior");
    TStringList& a = Q_CodigoProdutoClienteAnterior->SQL();
    a.Add(std::string("SELECT ") + kTag + " IT.CODIGO_PRODUTO_CLIENTE");
    a.Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    a.Add("  JOIN KAVRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO");
    a.Add("  JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    a.Add(" WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO");
    a.Add("   AND P.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    a.Add("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    a.Add("   AND P.SEQUENCIAL_PEDIDO <> :SEQUENCIAL_PEDIDO");
    a.Add("   AND IT.CODIGO_PRODUTO_CLIENTE IS NOT NULL");
    a.Add(" ORDER BY P.SEQUENCIAL_PEDIDO DESC, IT.SEQUENCIAL_ITEM_PEDIDO DESC");
}

// --- The tab units ---

void TF_DigitacaoPedidoDetalheProduto::mostraCriterios()
{
    // Points the form's members at the components and queries the criteria unit built, so the form
    // uses them under their own names; nothing is created here.
    const TAbaCriteriosItem& c = *criterios_;
    DBCheckBox1 = c.DBCheckBox1;
    pnlDesativarValidacao = c.pnlDesativarValidacao;
    DBCheckBox2 = c.DBCheckBox2;
    lblOrdemVenda = c.lblOrdemVenda;
    DBEdit9 = c.DBEdit9;
    b_OrdemVenda = c.b_OrdemVenda;
    dbDescOrdemVenda = c.dbDescOrdemVenda;
    pnlDestinoAbate = c.pnlDestinoAbate;
    lblDestinoAbate = c.lblDestinoAbate;
    dbedtDestinoAbate = c.dbedtDestinoAbate;
    btnDestinoAbate = c.btnDestinoAbate;
    dbDescDestinoAbate = c.dbDescDestinoAbate;
    RBDataProducao = c.RBDataProducao;
    RbDataValidade = c.RbDataValidade;
    B_Adiciona = c.B_Adiciona;
    B_Altera = c.B_Altera;
    B_Exclui = c.B_Exclui;
    DBGrid1 = c.DBGrid1;
    Q_CriterioExpedicao = c.Q_CriterioExpedicao;
    Upd_CriterioExpedicao = c.Upd_CriterioExpedicao;
    DS_CriterioExpedicao = c.DS_CriterioExpedicao;
    Q_Peso = c.Q_Peso;
}

void TF_DigitacaoPedidoDetalheProduto::mostraReservas()
{
    // Points the form's members at what the reservations group built.
    const TGrupoReservasItem& r = *reservas_;
    gbReservas = r.gbReservas;
    lblTotalItemReserva = r.lblTotalItemReserva;
    lblFaltamReserva = r.lblFaltamReserva;
    btnReservaPallet = r.btnReservaPallet;
    btnExcluiReservaPallet = r.btnExcluiReservaPallet;
    DBGridResrvaPallet = r.DBGridResrvaPallet;
    btnReservaCaixa = r.btnReservaCaixa;
    btnExcluiReservaCaixa = r.btnExcluiReservaCaixa;
    DBGridReservaCaixas = r.DBGridReservaCaixas;
    Q_ReservaPallet = r.Q_ReservaPallet;
    DS_ReservaPallet = r.DS_ReservaPallet;
    Q_ReservaCaixa = r.Q_ReservaCaixa;
    DS_ReservaCaixa = r.DS_ReservaCaixa;
    Q_Reserva = r.Q_Reserva;
}

void TF_DigitacaoPedidoDetalheProduto::mostraExportacao()
{
    // Points the form's members at what the export unit built.
    const TAbaExportacaoItem& e = *exportacao_;
    DBEditDrawnback = e.DBEditDrawnback;
    lblUnidadeExportacao = e.lblUnidadeExportacao;
    lblQuantidadeExportacao = e.lblQuantidadeExportacao;
    gbNotaReferenciada = e.gbNotaReferenciada;
    pnlBotoesExportacao = e.pnlBotoesExportacao;
    btnincluiNEEXP = e.btnincluiNEEXP;
    btnAlteraItemExp = e.btnAlteraItemExp;
    btnexcluiItemExp = e.btnexcluiItemExp;
    cxGridExportacao = e.cxGridExportacao;
    cxGridExportacaoDBTV = e.cxGridExportacaoDBTV;
    Q_ItemPedidoExportacao = e.Q_ItemPedidoExportacao;
    Upd_ItemPedidoExportacao = e.Upd_ItemPedidoExportacao;
    DS_ItemPedidoExportacao = e.DS_ItemPedidoExportacao;
}

void TF_DigitacaoPedidoDetalheProduto::AtualizaDadosReserva()
{
    // Forwards to the reservations group.
    reservas_->AtualizaDadosReserva();
}

std::string TF_DigitacaoPedidoDetalheProduto::TipoCriterio() const
{
    // Forwards to the criteria unit.
    return criterios_->TipoCriterio();
}

double TF_DigitacaoPedidoDetalheProduto::SequencialProduto() const
{
    // Returns the stored member as it stands; it is not written in this file.
    return sequencial_produto;
}
