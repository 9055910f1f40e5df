// The order item form. Its editors are bound to the order form's item data source, so the order
// form must exist whenever this form does.
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "framework/C_Form5.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "framework/U_FuncoesTexto.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbaCriterios.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbaExportacao.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoComum.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoGrupoReservas.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "rtl/DateTime.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/EventGuard.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"

TF_DigitacaoPedidoDetalheProduto* F_DigitacaoPedidoDetalheProduto = nullptr;

using namespace detalhe_produto;

namespace {

const char* const kTagPedido = "/*PRG#270*/";

// A column of the company's sales parameters kept by the order list.
double ParametroVenda(const char* coluna)
{
    TQuery* parametros = F_DigitacaoPedido->Q_Parametros;
    return parametros->Active() && !parametros->IsEmpty() ? Numero(parametros->FieldByName(coluna)->Value()) : 0.0;
}

// The billing units of a product (the conversion units of its material, not the material's own unit)
// with `colunas`, the product's code as :CODIGO_PRODUTO.
void UnidadesFaturamento(TStringList& sql, const std::string& colunas, const char* tag = kTag)
{
    sql.Add(std::string("SELECT ") + tag + " " + colunas);
    sql.Add("  FROM KAVRO_MAT.CONVERSAO_UNIDADE C");
    sql.Add("  JOIN KAVRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = C.UNIDADE_MEDIDA_CONVERSAO");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = C.CODIGO_MATERIAL");
    sql.Add(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
}

}  // namespace

const char* const kUnidadeFaturamentoNaoPermitida =
    "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas conversões de unidade do "
    "cadastro de produto.";

Variant DescricaoUnidadeFaturamento(const std::string& CodigoProduto, const std::string& Unidade, const char* Tag)
{
    auto unidade = NovaQuery();
    UnidadesFaturamento(unidade->SQL(), "U.DESCRICAO", Tag != nullptr ? Tag : kTag);
    unidade->SQL().Add("   AND U.CODIGO_UNIDADE_MEDIDA = :UNIDADE");
    unidade->ParamByName("CODIGO_PRODUTO")->SetAsString(CodigoProduto);
    unidade->ParamByName("UNIDADE")->SetAsString(Unidade);
    unidade->Open();
    if (unidade->IsEmpty()) {
        return Variant::Null();
    }
    // A unit without a description is still allowed.
    return unidade->Fields(0)->IsNull() ? Variant(std::string()) : unidade->Fields(0)->Value();
}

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

    PageControl1 = Cria<TPageControl>(this, this, "PageControl1");
    PageControl1->SetAlign(alClient);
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
    constroiConsultas();
    constroiGeral();

    criterios_->Constroi(this, TabSheet2);
    mostraCriterios();
    reservas_->Constroi(this, TabSheet2);
    mostraReservas();
    constroiFaturamento();
    DBMemo1 = Ligado<TDBMemo>(this, tabObs, "DBMemo1", "OBSERVACAO");
    DBMemo1->SetAlign(alClient);
    exportacao_->Constroi(this, TabSheetExport);
    mostraExportacao();
    SetActiveControl(Codigo_Produto);

    using F = TF_DigitacaoPedidoDetalheProduto;
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnKeyPress = [this](TObject* s, Char& k) { FormKeyPress(s, k); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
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
    Q_Estoque_venda->AfterOpen = [this](TDataSet* d) { Q_Estoque_vendaAfterOpen(d); };
    Q_Disponibilidade->AfterOpen = [this](TDataSet* d) { Q_DisponibilidadeAfterOpen(d); };
}

void TF_DigitacaoPedidoDetalheProduto::mostraCriterios()
{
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
    reservas_->AtualizaDadosReserva();
}

std::string TF_DigitacaoPedidoDetalheProduto::TipoCriterio() const
{
    return criterios_->TipoCriterio();
}

TF_DigitacaoPedidoDetalheProduto::~TF_DigitacaoPedidoDetalheProduto()
{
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
    DBText1->Font().SetColor(clNavy);
    DBText1->Font().SetStyle({fsBold});

    pnlTabelaPreco = Cria<TPanel>(this, geral, "pnlTabelaPreco");
    CriaRotulo(this, pnlTabelaPreco, "lblTabelaPreco", "Tabela Preço");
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
    pnlRefaturamento->SetVisible(false);
    CriaRotulo(this, pnlRefaturamento, "lblUnidadeRefaturamento", "Unidade");
    DBEdit11 = Ligado<TDBEdit>(this, pnlRefaturamento, "DBEdit11", "QUANTIDADE_EXPEDIDO");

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
    for (TControl* c : std::initializer_list<TControl*>{lblDesconto, DBEdit5, lblPercDesconto}) {
        c->SetVisible(false);
    }
    lblComissao = CriaRotulo(this, geral, "lblComissao", "Comissão");
    DBEdit1 = Ligado<TDBEdit>(this, geral, "DBEdit1", "COMISSAO");
    lblPercComissao = CriaRotulo(this, geral, "lblPercComissao", "%");
    CriaRotulo(this, geral, "lblTotalItem", "Total do Item");
    dbValorTotal = Ligado<TDBText>(this, geral, "dbValorTotal", "VALOR_TOTAL");
    CriaRotulo(this, geral, "lblTotalPedido", "Total do Pedido");
    dbTotalPedido = Ligado<TDBText>(this, geral, "dbTotalPedido", "VALOR_TOTAL_GERAL_PEDIDO");
    lbDescMedia = CriaRotulo(this, geral, "lbDescMedia", "Peso Médio");
    lbMedia = CriaRotulo(this, geral, "lbMedia", "0");
}

void TF_DigitacaoPedidoDetalheProduto::constroiFaturamento()
{
    using F = TF_DigitacaoPedidoDetalheProduto;
    TWinControl* aba = TabSheet3;
    auto texto = [this, aba](const std::string& nome, const char* campo) {
        auto* t = Ligado<TDBText>(this, aba, nome, campo);
        t->Font().SetColor(clNavy);
        t->Font().SetStyle({fsBold});
        return t;
    };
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
    Q_TabelaPreco = CriaQuery(this, "Q_TabelaPreco");
    DS_TabelaPreco = Cria<TDataSource>(this, "DS_TabelaPreco");
    DS_TabelaPreco->SetDataSet(Q_TabelaPreco);

    // The commercial stock of one product: the balance function of the configured stock version.
    Q_Estoque_venda = CriaQuery(this, "Q_Estoque_venda");
    TStringList& e = Q_Estoque_venda->SQL();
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
    Q_Estoque_venda->ParamByName("DATA_EMBARQUE")->SetDataType(ftDate);
    DS_Estoque_venda = Cria<TDataSource>(this, "DS_Estoque_venda");
    DS_Estoque_venda->SetDataSet(Q_Estoque_venda);

    Q_Disponibilidade = CriaQuery(this, "Q_Disponibilidade");
    TStringList& d = Q_Disponibilidade->SQL();
    d.Add(std::string("SELECT ") + kTag + " X.DISPONIVEL, X.DISPONIVEL * NVL(X.PESO_LIQUIDO, 0) DISPONIVEL_PESO,");
    d.Add("       X.UNIDADE_MEDIDA");
    d.Add("  FROM (SELECT KAVRO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA(:p_codigo_empresa,");
    d.Add("                 :p_sequencial_produto, :p_sequencial_regiao_venda, :p_sequencial_setor_venda, :p_data,");
    d.Add("                 :p_id_campanha_fifo) DISPONIVEL,");
    d.Add("               P.PESO_LIQUIDO, NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) UNIDADE_MEDIDA");
    d.Add("          FROM KAVRO_VEN.PRODUTO P");
    d.Add("         WHERE P.SEQUENCIAL_PRODUTO = :p_sequencial_produto) X");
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
    Q_Parametro_Funcionario->SQL().Add("  FROM KAVRO_RH.FUNCIONARIO WHERE UPPER(USERNAME) = USER");

    Q_Comissao = CriaQuery(this, "Q_Comissao");
    TStringList& c = Q_Comissao->SQL();
    c.Add(std::string("SELECT ") + kTag + " (SELECT UTILIZA_COMISSAO_PEDIDO FROM KAVRO.CONFIG_KAVRO");
    c.Add("                      WHERE ROWNUM = 1) UTILIZA_COMISSAO_PEDIDO,");
    c.Add("       R.ID_TIPO_COMISSAO, T.COMPOSICAO, PA.ALTERA_COMISSAO_ITEM_PEDIDO");
    c.Add("  FROM KAVRO_VEN.PEDIDO P");
    c.Add("  LEFT JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE");
    c.Add("  LEFT JOIN KAVRO_VEN.TIPO_COMISSAO T ON T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO");
    c.Add("  LEFT JOIN KAVRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
    c.Add(" WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    Q_Comissao->ParamByName("SEQUENCIAL_PEDIDO")->SetDataType(ftFloat);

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

double TF_DigitacaoPedidoDetalheProduto::codigoProdutoDigitado() const
{
    return StrToFloatDef(Trim(Item("CODIGO_PRODUTO")->AsString()), 0);
}

// --- Creation, set-up and closing ---

void TF_DigitacaoPedidoDetalheProduto::FormCreate(TObject* Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    exportacao_->CriaDialogo();
    PnlItemPedidoCampanhaFIFO->SetVisible(false);
}

void TF_DigitacaoPedidoDetalheProduto::FormDestroy(TObject* /*Sender*/)
{
    exportacao_->LiberaDialogo();
}

void TF_DigitacaoPedidoDetalheProduto::FormActivate(TObject* Sender)
{
    TF_DetailGrid5::FormActivate(Sender);
    exportacao_->Configura();
}

void TF_DigitacaoPedidoDetalheProduto::abreTabelasPreco(bool novo)
{
    Q_TabelaPreco->Close();
    TStringList& sql = Q_TabelaPreco->SQL();
    sql.Clear();
    if (!vMultiTabelaAppPedido) {
        // One table: the item's, else the order's.
        sql.Add(std::string("SELECT ") + kTag + " TP.SEQUENCIAL_TABELA_PRECO, TP.NUMERO_TABELA, TP.DESCRICAO,");
        sql.Add("       TP.VARIACAO_UNIDADE_VENDIDA, TP.TIPO_QTDE_NEGOCIADA");
        sql.Add("  FROM KAVRO_VEN.TABELA_PRECO TP");
        sql.Add(" WHERE TP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO");
        TField* tabela = Item("SEQUENCIAL_TABELA_PRECO");
        Q_TabelaPreco->ParamByName("SEQUENCIAL_TABELA_PRECO")->SetDataType(ftFloat);
        Q_TabelaPreco->ParamByName("SEQUENCIAL_TABELA_PRECO")
            ->SetValue(tabela->IsNull() ? Pedido("SEQUENCIAL_TABELA_PRECO")->Value() : tabela->Value());
        Q_TabelaPreco->Open();
        return;
    }
    const bool porQuantidade = Pedido("VARIACAO_UNIDADE_VENDIDA")->AsInteger() == 1;
    TParametrosPesquisa tabelas;
    sql.Add("SELECT TMP.* FROM (" + ItensPedido()->alimentaSqlTabelaPreco("P", tabelas) +
            ") TMP WHERE TMP.VARIACAO_UNIDADE_VENDIDA = :VARIACAO_UNIDADE_VENDIDA" +
            (porQuantidade ? " AND TMP.TIPO_QTDE_NEGOCIADA = :TIPO_QTDE_NEGOCIADA" : ""));
    for (const auto& [nome, valor] : tabelas) {
        Q_TabelaPreco->ParamByName(nome)->SetValue(valor);
    }
    Q_TabelaPreco->ParamByName("VARIACAO_UNIDADE_VENDIDA")->SetValue(Pedido("VARIACAO_UNIDADE_VENDIDA")->Value());
    if (porQuantidade) {
        Q_TabelaPreco->ParamByName("TIPO_QTDE_NEGOCIADA")->SetValue(Pedido("TIPO_QTDE_NEGOCIADA")->Value());
    }
    Q_TabelaPreco->Open();
    cmbTabelaPreco->SetEnabled(novo);
    if (novo) {
        cmbTabelaPreco->SetKeyValue(Pedido("SEQUENCIAL_TABELA_PRECO")->Value());
        Item("SEQUENCIAL_TABELA_PRECO")->SetValue(cmbTabelaPreco->KeyValue());
    }
}

void TF_DigitacaoPedidoDetalheProduto::leCodigoAlmoxarifado()
{
    auto almoxarifado = NovaQuery();
    almoxarifado->SQL().Add(std::string("SELECT ") + kTag + " P.ALMOXARIFADO_PADRAO FROM KAVRO_VEN.PARAMETROS P");
    almoxarifado->SQL().Add(" WHERE EXISTS (SELECT 1 FROM KAVRO_MAT.V_ALMOXARIFADO A");
    almoxarifado->SQL().Add("                WHERE A.CODIGO_ALMOXARIFADO = P.ALMOXARIFADO_PADRAO");
    almoxarifado->SQL().Add("                  AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA)");
    almoxarifado->ParamByName("CODIGO_EMPRESA")->SetValue(Pedido("CODIGO_EMPRESA")->Value());
    almoxarifado->Open();
    Codigo_Almoxarifado = almoxarifado->IsEmpty() ? 0 : almoxarifado->Fields(0)->AsFloat();
}

void TF_DigitacaoPedidoDetalheProduto::FormShow(TObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    formaExpedicaoTravada_ = false;
    TDataSet* item = Itens();
    const bool alterando = item->State() == dsEdit;
    TDigitacaoPedidoItens& pedido = *ItensPedido();
    TF_DigitacaoPedido& lista = *F_DigitacaoPedido;

    lblTipoVenda->SetVisible(pedido.vProducaoSobEncomenda);
    dbRgTipoVenda->SetVisible(pedido.vProducaoSobEncomenda);
    vMultiTabelaAppPedido = Parametro("MULTI_TABELA_APP_PEDIDO") == 1;
    pnlTabelaPreco->SetVisible(vMultiTabelaAppPedido);
    abreTabelasPreco(!alterando);
    vSequencialTabelaPreco = Pedido("SEQUENCIAL_TABELA_PRECO")->AsFloat();
    if (vMultiTabelaAppPedido && !cmbTabelaPreco->KeyValue().IsNull()) {
        vSequencialTabelaPreco = Numero(cmbTabelaPreco->KeyValue());
    }
    leCodigoAlmoxarifado();
    Old_produto = Item("CODIGO_PRODUTO")->AsString();
    Q_Disponibilidade->Close();
    if (alterando) {
        abreDisponibilidade();
    }
    sequencial_produto = Item("SEQUENCIAL_PRODUTO")->AsFloat();
    pedido.old_sequencial_produto = sequencial_produto;
    PageControl1->SetActivePage(TabSheet1);
    AlteraPreco = PermiteAlterarPreco(vSequencialTabelaPreco);
    if (Codigo_Produto->CanFocus()) {
        SetActiveControl(Codigo_Produto);
    }
    if (alterando) {
        unidadeParaEdicao();
    }
    CalculaMediaItem();
    travaPorPedido();
    Quantidade = alterando ? Item("QUANTIDADE")->AsFloat() : 0;
    // The commission check compares with the commission the item was opened with.
    OldComissao = alterando ? Item("COMISSAO")->AsFloat() : 0;
    configuraComissao(alterando);

    criterios_->Configura(!Q_Parametro_Funcionario->IsEmpty() &&
                          Q_Parametro_Funcionario->FieldByName("PERMITE_DESATIVAR_VALIDACAO")->AsInteger() == 1);
    AtualizaDadosReserva();

    auto parametros = NovaQuery();
    parametros->SQL().Add(std::string("SELECT ") + kTag +
                          " HABILITA_CRITERIO_FATURAMENTO FROM KAVRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA");
    parametros->ParamByName("EMPRESA")->SetValue(Pedido("CODIGO_EMPRESA")->Value());
    parametros->Open();
    vVisualizaCriterioFat = parametros->IsEmpty() ? 0 : parametros->Fields(0)->AsInteger();
    TabSheet3->SetTabVisible(vVisualizaCriterioFat == 1);
    lb_descricao_preco->SetCaption("");
    vUnidadeMedida = !alterando || Item("TIPO_UNIDADE_MEDIDA")->AsString() == "U" ? "UN" : "KG";
    configuraEstoque(alterando);
    pnlDestinoAbate->SetVisible(Item("TIPO_CLASSIFICACAO")->AsString() == "CCO");
    Habilita({AdrockDBRadioGroup2, dbRgTipoUnidadeMedida, Codigo_Produto, B_Produto}, !alterando);
    if (!alterando && lista.ProcessoSimplificadoExpedicaoManual) {
        AdrockDBRadioGroup2->SetEnabled(false);
    }
    criterios_->Trava();
    Gravou = false;
    pnlProdutoCliente->SetVisible(pedido.vExigeInfPedidoCompraXML == 1);
    pnlItemPedidoQtdeAuxiliar->SetVisible(pedido.vExigeInfQtdeAuxiliar == 1 && AdrockDBRadioGroup2->Value() == "B");
    ConfiguraTelaItemPorSituacao();
    exportacao_->Configura();
    if (Item("ID_CAMPANHA_FIFO")->AsFloat() > 0) {
        Habilita({edtI_CamanhaFIFO, B_Campanha, DBEdit3}, false);
        if (Pedido("FECHADO")->AsInteger() == 1) {
            DBEdit2->SetEnabled(false);
        }
        PnlItemPedidoCampanhaFIFO->SetVisible(true);
    }
    ChkFormaExpedicaoOLD = AdrockDBRadioGroup2;
    HabilitaFormaExpedicao();
    if (lista.ProcessoSimplificadoExpedicaoManual) {
        AdrockDBRadioGroup2->SetEnabled(false);
    }
    if (alterando) {
        FocaSePuder(DBEdit2);
    }
}

void TF_DigitacaoPedidoDetalheProduto::travaPorPedido()
{
    TF_DigitacaoPedido& lista = *F_DigitacaoPedido;
    if (Pedido("FECHADO")->AsInteger() == 1 || !Pedido("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull()) {
        Habilita({Codigo_Produto, dbRgTipoUnidadeMedida, AdrockDBRadioGroup2, B_Produto, DBEdit2, DBEdit3}, false);
        formaExpedicaoTravada_ = true;
        pnlRefaturamento->SetVisible(false);
        pnlBotoesExportacao->SetEnabled(false);
        return;
    }
    auto refaturado = NovaQuery();
    refaturado->SQL().Add(std::string("SELECT ") + kTag + " COUNT(*) FROM KAVRO_VEN.DEVOLUCAO_PEDIDO_REFATURADO R");
    refaturado->SQL().Add("  JOIN KAVRO_VEN.DEVOLUCAO_PEDIDO D ON D.ID_DEVOLUCAO_PEDIDO = R.ID_DEVOLUCAO_PEDIDO");
    refaturado->SQL().Add(" WHERE R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    refaturado->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(Pedido("SEQUENCIAL_PEDIDO")->Value());
    refaturado->Open();
    if (refaturado->Fields(0)->AsInteger() > 0 || lista.origem == "BO") {
        Habilita({Codigo_Produto, B_Produto, dbRgTipoUnidadeMedida, AdrockDBRadioGroup2}, false);
        formaExpedicaoTravada_ = true;
        pnlRefaturamento->SetVisible(Item("TIPO_UNIDADE_MEDIDA")->AsString() == "P");
        const bool livre = Item("TRAVA_QTDE_ITEM_REFATURADO")->AsInteger() != 1;
        DBEdit2->SetEnabled(livre);
        if (pnlRefaturamento->Visible()) {
            DBEdit11->SetEnabled(livre);
        }
        return;
    }
    Habilita({Codigo_Produto, dbRgTipoUnidadeMedida, B_Produto, DBEdit2}, true);
    AdrockDBRadioGroup2->SetEnabled(!lista.ProcessoSimplificadoExpedicaoManual);
    pnlRefaturamento->SetVisible(false);
    pnlBotoesExportacao->SetEnabled(true);
}

void TF_DigitacaoPedidoDetalheProduto::configuraComissao(bool alterando)
{
    for (TControl* c : std::initializer_list<TControl*>{DBEdit1, lblComissao, lblPercComissao}) {
        c->SetVisible(false);
    }
    Q_Parametro_Funcionario->Close();
    Q_Parametro_Funcionario->Open();
    if (!alterando) {
        return;
    }
    Q_Comissao->Close();
    Q_Comissao->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(Pedido("SEQUENCIAL_PEDIDO")->Value());
    Q_Comissao->Open();
    if (!Q_Comissao->IsEmpty() && Q_Comissao->FieldByName("ALTERA_COMISSAO_ITEM_PEDIDO")->AsInteger() == 1 &&
        !Q_Parametro_Funcionario->IsEmpty() &&
        Q_Parametro_Funcionario->FieldByName("PERMITE_VISUALIZAR_COMISSAO")->AsInteger() == 1) {
        mostraComissao();
    }
}

void TF_DigitacaoPedidoDetalheProduto::mostraComissao()
{
    const int topo = DBEdit5->Visible() ? 199 : 174;
    DBEdit1->SetTop(topo);
    lblComissao->SetTop(topo + 4);
    lblPercComissao->SetTop(topo + 4);
    for (TControl* c : std::initializer_list<TControl*>{DBEdit1, lblComissao, lblPercComissao}) {
        c->SetVisible(true);
    }
}

void TF_DigitacaoPedidoDetalheProduto::configuraEstoque(bool alterando)
{
    if (alterando && Item("MODO_EMBARQUE")->AsString() != "L") {
        gbEstoque->SetVisible(false);
        gbEstoqueCota->SetVisible(false);
    } else {
        const bool cota = ItensPedido()->vValidarCotaEstoqueComercial;
        gbEstoqueCota->SetVisible(cota);
        gbEstoque->SetVisible(!cota);
    }
    if (!alterando) {
        Q_Estoque_venda->Close();
        return;
    }
    Estoque_Vendas(codigoProdutoDigitado());
    Item("QUANTIDADE")->SetDisplayFormat(kFormatoQuantidade);
}

bool TF_DigitacaoPedidoDetalheProduto::boletimEmAberto() const
{
    return F_DigitacaoPedido->origem == "BO" && Pedido("SITUACAO_PED")->AsString() != "Faturado";
}

bool TF_DigitacaoPedidoDetalheProduto::itemAlteravel() const
{
    return boletimEmAberto() || ItensPedido()->alterarPedido();
}

void TF_DigitacaoPedidoDetalheProduto::ConfiguraTelaItemPorSituacao()
{
    TDigitacaoPedidoItens& pedido = *ItensPedido();
    if (boletimEmAberto()) {
        B_Novo->SetEnabled(false);
        B_Grava->SetEnabled(true);
    } else {
        const bool altera = pedido.alterarPedido();
        for (TWinControl* c : std::initializer_list<TWinControl*>{TabSheet2, TabSheet3, Panel_ToolBar, tabObs}) {
            HabilitaControles(c, altera);
        }
        // The lock of an item in expedition outlasts the order's editability.
        if (Item("EXPEDIDO")->AsFloat() > 0) {
            criterios_->Trava();
        }
    }
    B_Sair->SetEnabled(true);
    if (pedido.pnlNotaDevolucao->Visible()) {
        TravaFormaExpedicao();
    }
}

void TF_DigitacaoPedidoDetalheProduto::TravaFormaExpedicao()
{
    AdrockDBRadioGroup2->SetEnabled(false);
    formaExpedicaoTravada_ = true;
}

void TF_DigitacaoPedidoDetalheProduto::FormClose(TObject* Sender, TCloseAction& Action)
{
    exportacao_->ValidaQuantidade();
    // An item the user may not change has nothing of the user's to store (its toolbar is off):
    // what the set-up wrote into it by itself (the unit's letter, the campaign, an indirect
    // export's shipping mode) is dropped here, not offered for storing.
    if (EditandoItem() && !itemAlteravel()) {
        Itens()->Cancel();
    }
    // Nor has the blank item the form moved to after storing one, while no product is typed into
    // it: it goes without the storing question, which could only end in its refusal.
    if (novoEmBranco && Itens()->State() == dsInsert && Trim(Codigo_Produto->Text()).empty() &&
        Trim(Item("CODIGO_PRODUTO")->AsString()).empty()) {
        Itens()->Cancel();
    }
    TF_DetailGrid5::FormClose(Sender, Action);
    Item("QUANTIDADE")->SetDisplayFormat(kFormatoQuantidade);
    TDigitacaoPedidoItens& pedido = *ItensPedido();
    pedido.inseriu = true;
    for (TWinControl* c : std::initializer_list<TWinControl*>{pedido.DBEdit1, pedido.dbEquipeVenda,
                                                              pedido.Panel_AgenteCliente, pedido.PageControl1}) {
        if (c != nullptr && c->CanFocus()) {
            pedido.FocaControle(c);
            break;
        }
    }
    if (!EditandoItem()) {
        pedido.ReabreItens();
    }
}

void TF_DigitacaoPedidoDetalheProduto::FormKeyPress(TObject* /*Sender*/, Char& Key)
{
    if (Key == U'\r') {
        RegraEnter(*this, Key);
        // The focus does not stay on a radio group: Enter passes it on to the next field.
        TWinControl* ativo = ActiveControl();
        if (ativo != nullptr && (dynamic_cast<TCustomRadioGroup*>(ativo) != nullptr ||
                                 dynamic_cast<TCustomRadioGroup*>(ativo->Parent()) != nullptr)) {
            SelectNext(ativo, true, true);
        }
    }
    Application->ProcessMessages();
}

// --- Unit of sale, expedition form and quantity ---

void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaClick(TObject* /*Sender*/)
{
    Item("QUANTIDADE")->Clear();
}

void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaExit(TObject* /*Sender*/)
{
    if (EditandoItem()) {
        Item("QUANTIDADE")->SetDisplayFormat(kFormatoQuantidade);
        Item("DESC_UNIDADE")->SetAsString(Item("TIPO_UNIDADE_MEDIDA")->AsString() != "U" ? "QUILOS" : "UNIDADE");
        CalculaMediaItem();
    }
    const Variant nome =
        BuscaValor("KAVRO_VEN.Produto", "Descricao", "Codigo_Produto", "", Variant(Trim(Codigo_Produto->Text())));
    if (EditandoItem()) {
        Item("NOME")->SetValue(nome);
    }
}

void TF_DigitacaoPedidoDetalheProduto::AdrockDBRadioGroup2Click(TObject* /*Sender*/)
{
    if (AdrockDBRadioGroup2->Value() == "B") {
        if (F_DigitacaoPedido->ProcessoSimplificadoExpedicaoManual) {
            AdrockDBRadioGroup2->SetEnabled(false);
        }
        if (ItensPedido()->vExigeInfQtdeAuxiliar == 1) {
            pnlItemPedidoQtdeAuxiliar->SetVisible(true);
        }
    } else if (AdrockDBRadioGroup2->Value() == "L") {
        pnlItemPedidoQtdeAuxiliar->SetVisible(false);
    }
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit2Enter(TObject* /*Sender*/)
{
    vUnidadeMedida = Item("TIPO_UNIDADE_MEDIDA")->AsString() != "U" ? "KG" : "UN";
    if (Trim(Item("CODIGO_PRODUTO")->AsString()).empty()) {
        FocaSePuder(Codigo_Produto);
    }
    Old_quantidade = Item("QUANTIDADE")->AsFloat();
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit2Exit(TObject* Sender)
{
    // The store fires this exit itself with no focused control: the item's checks run there.
    if (ActiveControl() != nullptr) {
        // A refused quantity keeps the focus in its box.
        const TScopeFail foco([Sender] { FocaSePuder(dynamic_cast<TWinControl*>(Sender)); });
        VerificaExpedicao();
    }
    New_quantidade = Item("QUANTIDADE")->AsFloat();
    if (!EditandoItem() || Old_quantidade == New_quantidade) {
        return;
    }
    TDigitacaoPedidoItens& pedido = *ItensPedido();
    const bool excecao = AlteraPreco && Pedido("CONDICAO_DESCONTO_ACRESCER")->AsInteger() != 1;
    const bool novo = Itens()->State() == dsInsert;
    bool busca = F_DigitacaoPedido->vQtdeNegociadaPorItem;
    if (!busca && novo) {
        busca = pedido.vExigeInfQtdeAuxiliar == 1 && !excecao;
    } else if (!busca) {
        busca = Item("VALOR_UNITARIO")->IsNull() && !excecao;
    }
    if (busca) {
        Item("VALOR_UNITARIO")->SetAsFloat(BuscaPrecoTabelaItem());
    }
    if (Item("ID_CAMPANHA_FIFO")->AsFloat() != 0) {
        Item("VALOR_UNITARIO")->SetAsFloat(BuscaPrecoTabelaItem());
    }
    Valor_Total();
}

// --- Values and the automatic advance ---

void TF_DigitacaoPedidoDetalheProduto::DBEdit3Exit(TObject* /*Sender*/)
{
    Valor_Total();
    if (F_DigitacaoPedido->origem == "BO" || DBEdit5->Visible() || DBEdit1->Visible() || TabSheetExport->TabVisible()) {
        return;
    }
    if (Item("VALOR_UNITARIO")->AsFloat() > 0 && Item("QUANTIDADE")->AsFloat() > 0) {
        Codigo_Produto->SetEnabled(true);
        B_Produto->SetEnabled(true);
        if (Itens()->State() == dsEdit) {
            B_GravaClick(B_Grava);
        } else {
            AvancaNovoItem(true);
        }
    }
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit5Exit(TObject* /*Sender*/)
{
    Valor_Total();
    if (!DBEdit1->Visible() && Item("VALOR_UNITARIO")->AsFloat() > 0) {
        Codigo_Produto->SetEnabled(true);
        AvancaNovoItem(true);
    }
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit5KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    if (Key == VK_RETURN) {
        AvancaNovoItem(true);
    }
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit1Exit(TObject* /*Sender*/)
{
    Valor_Total();
    Codigo_Produto->SetEnabled(true);
    AvancaNovoItem(true);
}

void TF_DigitacaoPedidoDetalheProduto::AvancaNovoItem(bool confirmed)
{
    if (confirmed && !Trim(Item("CODIGO_PRODUTO")->AsString()).empty() && Codigo_Produto->Enabled() &&
        Itens()->State() == dsInsert) {
        B_Novo->Click();
    }
}

void TF_DigitacaoPedidoDetalheProduto::Valor_Total()
{
    CalculaMediaItem();
    const double quantidade = Item("QUANTIDADE")->AsFloat();
    const double unitario = Item("VALOR_UNITARIO")->AsFloat();
    double bruto = quantidade * unitario;
    if (Item("TIPO_UNIDADE_MEDIDA")->AsString() != "P" && Item("CODIGO_UNIDADE_MEDIDA")->AsString() == "KG") {
        bruto = quantidade * unitario * xPeso;
    }
    const double total = bruto - Item("DESCONTO")->AsFloat() / 100 * bruto;
    if (!EditandoItem()) {
        Itens()->Edit();
    }
    const bool moedaEstrangeira =
        Parametro("CODIGO_PAIS_EMPRESA") == 5860 && Parametro("MOEDA_ESTRANGEIRA1") == vCodigoIndiceDolar;
    // The processor's rounding: halves go to the even cent.
    Item("VALOR_TOTAL")->SetAsFloat(moedaEstrangeira ? total : std::nearbyint(total * 100) / 100);
}

// --- Saving and leaving ---

void TF_DigitacaoPedidoDetalheProduto::B_GravaClick(TObject* Sender)
{
    FocaSePuder(Codigo_Produto);
    if (Gravou) {
        return;
    }
    if (Trim(Item("CODIGO_PRODUTO")->AsString()).empty()) {
        Recusa("Informe os dados antes de gravar !", mtWarning, [this] { FocaEditAposMensagem(); });
    }
    exportacao_->ValidaQuantidade();
    Valor_Total();
    Gravou = true;
    // A failed store shows the stock again; a failure of that is not what the user is told about.
    const TScopeFail desfaz([this] {
        Gravou = false;
        Estoque_Vendas(codigoProdutoDigitado());
    });
    TF_DetailGrid5::B_GravaClick(Sender);
}

void TF_DigitacaoPedidoDetalheProduto::B_NovoClick(TObject* /*Sender*/)
{
    if (Trim(Item("CODIGO_PRODUTO")->AsString()).empty()) {
        FocaSePuder(Codigo_Produto);
        return;
    }
    try {
        exportacao_->ValidaQuantidade();
        Codigo_Produto->SetEnabled(true);
        Valor_Total();
        if (Item("ID_CAMPANHA_FIFO")->AsFloat() == 0) {
            PnlItemPedidoCampanhaFIFO->SetVisible(false);
        }
        Grava();
        Novo();
        novoEmBranco = true;
        Gravou = true;
        FormShow(this);
    } catch (const Exception&) {
        // The refusal has shown its own message: the form stays on the item.
        Gravou = false;
        try {
            Estoque_Vendas(codigoProdutoDigitado());
        } catch (const Exception&) {
        }
    }
}

void TF_DigitacaoPedidoDetalheProduto::B_SairClick(TObject* Sender)
{
    TF_DetailGrid5::B_SairClick(Sender);
    if (Modal()) {
        // The closing question comes now, while the item's changes are still there; whatever it is
        // answered, the changes then go and the form closes.
        const TScopeFail fica([this] { SetModalResult(mrNone); });
        TCloseAction acao = caHide;
        if (CloseQuery()) {
            DoClose(acao);
        }
    }
    ItensPedido()->Q_Item_Pedido->CancelUpdates();
    Close();
}

void TF_DigitacaoPedidoDetalheProduto::Novo1Click(TObject* /*Sender*/)
{
    if (B_Novo->Enabled()) {
        B_Novo->Click();
    }
}

void TF_DigitacaoPedidoDetalheProduto::Grava1Click(TObject* /*Sender*/)
{
    if (B_Grava->Enabled()) {
        B_Grava->Click();
    }
}

// --- The checks the order form calls back ---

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
    if (quantia > 0 && F_DigitacaoPedido->origem != "BO" && Item("QUANTIDADE")->AsFloat() < quantia) {
        throw Exception("Este Item está Expedido. Somente quantidades maiores do que a expedida (" +
                        FormatFloat(kFormatoQuantidade, quantia) + ") serão aceitas.");
    }
}

bool TF_DigitacaoPedidoDetalheProduto::ValidaPermissaoUsuario(double Value)
{
    if (!Q_Parametro_Funcionario->Active()) {
        Q_Parametro_Funcionario->Open();
    }
    if (Q_Parametro_Funcionario->IsEmpty() ||
        Q_Parametro_Funcionario->FieldByName("PERMITE_VISUALIZAR_COMISSAO")->AsInteger() != 1) {
        return true;
    }
    TField* modo = Q_Parametro_Funcionario->FieldByName("MODO_ALTERACAO_COMISSAO");
    if (modo->IsNull()) {
        return true;
    }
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

bool TF_DigitacaoPedidoDetalheProduto::validaTabelaPrecoItem()
{
    const Variant numero = Q_TabelaPreco->Active() && !Q_TabelaPreco->IsEmpty()
                               ? Q_TabelaPreco->FieldByName("NUMERO_TABELA")->Value()
                               : Variant::Null();
    auto condicao = NovaQuery();
    TStringList& c = condicao->SQL();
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

void TF_DigitacaoPedidoDetalheProduto::FocaEditAposMensagem()
{
    const TDataSetState estado = Itens()->State();
    TWinControl* editor = estado == dsInsert ? Codigo_Produto : estado == dsEdit ? DBEdit2 : nullptr;
    FocaSePuder(editor);
}

// --- Averages and stock ---

void TF_DigitacaoPedidoDetalheProduto::CalculaMediaItem()
{
    xPeso = 0;
    MediaQuantidade = 0;
    MediaPeso = 0;
    const bool porPeso = Item("TIPO_UNIDADE_MEDIDA")->AsString() != "U";
    const bool quilo = Item("CODIGO_UNIDADE_MEDIDA")->AsString() == "KG";
    const double quantidade = Item("QUANTIDADE")->AsFloat();

    auto expedido = NovaQuery();
    expedido->SQL().Add(
        std::string("SELECT ") + kTag +
        " COUNT(*) LINHAS, SUM(NVL(QUANTIDADE_PESO, 0)) PESO, SUM(NVL(QUANTIDADE_EXPEDIDO, 0)) UNIDADES");
    expedido->SQL().Add("  FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
    expedido->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    expedido->Open();
    const double peso = expedido->FieldByName("PESO")->AsFloat();
    const double unidades = expedido->FieldByName("UNIDADES")->AsFloat();
    if (expedido->FieldByName("LINHAS")->AsInteger() > 0) {
        xPeso = peso;
        MediaPeso = peso;
    }
    if (Item("EXPEDIDO_ITEM")->AsInteger() == 1 && peso != 0 && unidades != 0) {
        if (porPeso) {
            lbDescMedia->SetCaption("Unidade Média :");
            MediaQuantidade = static_cast<int>(unidades);
            lbMedia->SetCaption(FormatFloat(",0", MediaQuantidade));
        } else {
            lbDescMedia->SetCaption("Peso Médio :");
            if (!quilo) {
                lbMedia->SetCaption("0,000");
            } else {
                xPeso = peso / unidades;
                lbMedia->SetCaption(FormatFloat(",0.000", xPeso));
            }
        }
        return;
    }

    const bool reservado = ParametroVenda("utiliza_estoque_reservado") == 1;
    auto liquido = [] {
        auto produto = NovaQuery();
        produto->SQL().Add(std::string("SELECT ") + kTag + " PESO_LIQUIDO FROM KAVRO_VEN.PRODUTO");
        produto->SQL().Add(" WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
        produto->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(Item("SEQUENCIAL_PRODUTO")->Value());
        produto->Open();
        return produto->IsEmpty() ? Variant::Null() : produto->Fields(0)->Value();
    };
    Variant medio = Variant::Null();
    if (reservado) {
        auto funcao = NovaQuery();
        funcao->SQL().Add(std::string("SELECT ") + kTag +
                          " KAVRO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO(:SEQUENCIAL_PRODUTO, :CODIGO_EMPRESA, SYSDATE,");
        funcao->SQL().Add("       :CODIGO_ALMOXARIFADO) PESO FROM DUAL");
        funcao->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(Item("SEQUENCIAL_PRODUTO")->Value());
        funcao->ParamByName("CODIGO_EMPRESA")->SetValue(Pedido("CODIGO_EMPRESA")->Value());
        funcao->ParamByName("CODIGO_ALMOXARIFADO")->SetAsFloat(Codigo_Almoxarifado);
        funcao->Open();
        if (!funcao->IsEmpty()) {
            medio = funcao->Fields(0)->Value();
        }
    } else {
        medio = liquido();
    }
    if (!medio.IsNull()) {
        xPeso = Numero(medio);
        MediaPeso = xPeso;
    }
    if ((medio.IsNull() || Numero(medio) == 0) && reservado) {
        // Without a stock average the product's own net weight stands in.
        xPeso = Numero(liquido());
        MediaPeso = xPeso * quantidade;
    }
    if (porPeso) {
        lbDescMedia->SetCaption("Unidade Média :");
        if (xPeso > 0 && quantidade > 0) {
            MediaQuantidade = static_cast<int>(ArredondaValor(quantidade / xPeso));
            if (MediaQuantidade == 0) {
                MediaQuantidade = 1;
            }
        }
        lbMedia->SetCaption(FormatFloat(",0", MediaQuantidade));
    } else {
        lbDescMedia->SetCaption("Peso Médio :");
        lbMedia->SetCaption(quilo ? FormatFloat(",0.000", xPeso) : "0,000");
    }
}

void TF_DigitacaoPedidoDetalheProduto::Estoque_Vendas(double CodigoProduto)
{
    if (!gbEstoque->Visible()) {
        return;
    }
    Q_Estoque_venda->Close();
    Q_Estoque_venda->ParamByName("CODIGO_EMPRESA")->SetValue(Pedido("CODIGO_EMPRESA")->Value());
    Q_Estoque_venda->ParamByName("CODIGO_ALMOXARIFADO")->SetAsString(FloatToStr(Codigo_Almoxarifado));
    Q_Estoque_venda->ParamByName("CODIGO_PRODUTO")->SetAsString(FloatToStr(CodigoProduto));
    TDateTime embarque = DateOf(DataHoraServidor());
    if (!Pedido("DATA_EMBARQUE")->IsNull()) {
        embarque = Pedido("DATA_EMBARQUE")->AsDateTime();
    } else if (!Pedido("DATA_ENTREGA")->IsNull()) {
        embarque = Pedido("DATA_ENTREGA")->AsDateTime();
    }
    Q_Estoque_venda->ParamByName("DATA_EMBARQUE")->SetAsDate(embarque);
    Q_Estoque_venda->Open();
}

void TF_DigitacaoPedidoDetalheProduto::abreDisponibilidade()
{
    Q_Disponibilidade->Close();
    auto parametro = [this](const char* nome, const Variant& valor) {
        Q_Disponibilidade->ParamByName(nome)->SetValue(valor);
    };
    parametro("p_codigo_empresa", Pedido("CODIGO_EMPRESA")->Value());
    parametro("p_sequencial_produto", Item("SEQUENCIAL_PRODUTO")->Value());
    parametro("p_sequencial_regiao_venda", Pedido("SEQUENCIAL_REGIAO_VENDA")->Value());
    parametro("p_sequencial_setor_venda", Pedido("SEQUENCIAL_SETOR_VENDA")->Value());
    parametro("p_id_campanha_fifo", Item("ID_CAMPANHA_FIFO")->Value());
    Q_Disponibilidade->ParamByName("p_data")->SetAsDate(DateOf(Pedido("DATA_EMISSAO")->AsDateTime()));
    Q_Disponibilidade->Open();
}

double TF_DigitacaoPedidoDetalheProduto::RetornaSequencialProduto(double CodigoProduto)
{
    auto produto = NovaQuery();
    produto->SQL().Add(std::string("SELECT ") + kTag + " SEQUENCIAL_PRODUTO FROM KAVRO_VEN.PRODUTO");
    produto->SQL().Add(" WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO");
    produto->ParamByName("CODIGO_PRODUTO")->SetAsString(FloatToStr(CodigoProduto));
    produto->Open();
    return produto->IsEmpty() ? 0 : produto->Fields(0)->AsFloat();
}

void TF_DigitacaoPedidoDetalheProduto::btnAtualizaEstoqueClick(TObject* /*Sender*/)
{
    Q_Estoque_venda->Close();
    if (!Trim(Codigo_Produto->Text()).empty()) {
        Estoque_Vendas(StrToFloatDef(Trim(Codigo_Produto->Text()), 0));
    }
    if (!Q_Estoque_venda->Active()) {
        Q_Estoque_venda->Open();
    }
}

void TF_DigitacaoPedidoDetalheProduto::SpeedButton1Click(TObject* /*Sender*/)
{
    Q_Disponibilidade->Close();
    Q_Disponibilidade->Open();
}

void TF_DigitacaoPedidoDetalheProduto::Q_Estoque_vendaAfterOpen(TDataSet* DataSet)
{
    for (const char* campo : {"DISPONIVEL_CAIXA", "DISPONIVEL_PESO"}) {
        DataSet->FieldByName(campo)->SetDisplayFormat(",0.000");
    }
}

void TF_DigitacaoPedidoDetalheProduto::Q_DisponibilidadeAfterOpen(TDataSet* DataSet)
{
    for (const char* campo : {"DISPONIVEL", "DISPONIVEL_PESO"}) {
        DataSet->FieldByName(campo)->SetDisplayFormat(",0.000");
    }
}

// --- Product entry ---

void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoEnter(TObject* /*Sender*/)
{
    Old_produto = Item("CODIGO_PRODUTO")->AsString();
    DBEdit3->SetEnabled(true);
}

void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoExit(TObject* /*Sender*/)
{
    if (!EditandoItem()) {
        return;
    }
    Q_Disponibilidade->Close();
    TDigitacaoPedidoItens& pedido = *ItensPedido();
    const std::string codigo = Trim(Item("CODIGO_PRODUTO")->AsString());
    const bool comProduto = !codigo.empty();
    std::string unidade;
    if (comProduto) {
        New_produto = Item("CODIGO_PRODUTO")->AsString();
        const double nota = Numero(Pedido("NOTA_DEVOLUCAO")->Value());
        auto tabela = NovaQuery();
        TStringList& t = tabela->SQL();
        t.Add(std::string("SELECT ") + kTag + " COUNT(*) FROM KAVRO_VEN.PRODUTO P");
        t.Add("  JOIN KAVRO_VEN.ITEM_PRECO IP ON IP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO");
        t.Add(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
        t.Add("   AND IP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO");
        t.Add("   AND (:TIPO_PRECO <> 'CO' OR IP.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO)");
        t.Add("   AND (:NOTA_DEVOLUCAO <= 0 OR EXISTS (SELECT 1 FROM KAVRO_MAT.MATERIAL M");
        t.Add("          JOIN KAVRO_MAT.ITEM_ENTRADA IE ON IE.CODIGO_MATERIAL = M.CODIGO_MATERIAL");
        t.Add("         WHERE M.CODIGO_MATERIAL = P.CODIGO_MATERIAL");
        t.Add("           AND IE.SEQUENCIAL_NOTA_ENTRADA = :NOTA_DEVOLUCAO))");
        tabela->ParamByName("CODIGO_PRODUTO")->SetAsString(codigo);
        tabela->ParamByName("SEQUENCIAL_TABELA_PRECO")->SetAsFloat(vSequencialTabelaPreco);
        tabela->ParamByName("TIPO_PRECO")->SetAsString(Trim(Pedido("TIPO_PRECO")->AsString()) == "CO" ? "CO" : "-");
        tabela->ParamByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
            ->SetAsFloat(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat());
        tabela->ParamByName("NOTA_DEVOLUCAO")->SetAsFloat(nota);
        tabela->Open();
        if (tabela->Fields(0)->AsInteger() == 0) {
            Item("CODIGO_PRODUTO")->Clear();
            Item("NOME")->Clear();
            focaProduto();
            Recusa("Este produto não pertence à tabela de preço selecionada ! ", mtWarning);
        }

        // An order returning an inbound invoice's goods keeps what the invoice says.
        if (Itens()->State() == dsInsert && New_produto != Old_produto && nota == 0) {
            padroesProduto();
        }

        auto linha = NovaQuery();
        linha->SQL().Add(std::string("SELECT ") + kTag + " L.DESCONTO FROM KAVRO_VEN.PRODUTO P");
        linha->SQL().Add("  JOIN KAVRO_VEN.LINHA_REPRESENTANTE L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA");
        linha->SQL().Add(
            " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO AND L.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
        linha->ParamByName("CODIGO_PRODUTO")->SetAsString(codigo);
        linha->ParamByName("CODIGO_REPRESENTANTE")->SetAsFloat(Pedido("CODIGO_REPRESENTANTE")->AsFloat());
        linha->Open();
        if (linha->IsEmpty()) {
            MessageDlg(
                "Este produto pertence a uma linha que não está liberada para o agente.\r\n"
                "Verifique as preferências do cadastro do agente.",
                mtWarning, {mbOK}, 0);
            Item("CODIGO_PRODUTO")->Clear();
            focaProduto();
            return;
        }
        const bool desconto = Numero(linha->Fields(0)->Value()) != 0;

        auto produto = NovaQuery();
        produto->SQL().Add(std::string("SELECT ") + kTag +
                           " P.SEQUENCIAL_PRODUTO, P.SEQUENCIAL_LINHA, P.CODIGO_MATERIAL,");
        produto->SQL().Add("       P.PERMITE_CARREGAR_PRODUCAO_DIA, P.TIPO_CLASSIFICACAO,");
        produto->SQL().Add("       NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) UNIDADE");
        produto->SQL().Add("  FROM KAVRO_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
        produto->ParamByName("CODIGO_PRODUTO")->SetAsString(codigo);
        produto->Open();
        auto coluna = [&produto](const char* nome) { return produto->FieldByName(nome); };
        if (Old_produto != Item("CODIGO_PRODUTO")->AsString()) {
            Item("PERMITE_CARREGAR_PRODUCAO_DIA")->SetValue(coluna("PERMITE_CARREGAR_PRODUCAO_DIA")->Value());
            criterios_->MostraDestinoAbate(coluna("TIPO_CLASSIFICACAO")->AsString());
        }
        Item("NOME")->SetValue(BuscaValor("KAVRO_VEN.Produto", "Descricao", "Codigo_Produto", "", Variant(codigo)));

        auto bloqueio = NovaQuery();
        bloqueio->SQL().Add(std::string("SELECT ") + kTag + " H.TIPO FROM KAVRO_MAT.HISTORICO_BLOQUEIO_MATERIAL H");
        bloqueio->SQL().Add(" WHERE H.CODIGO_MATERIAL = :CODIGO_MATERIAL ORDER BY H.DATA DESC");
        bloqueio->ParamByName("CODIGO_MATERIAL")->SetValue(coluna("CODIGO_MATERIAL")->Value());
        bloqueio->Open();
        if (!bloqueio->IsEmpty() && bloqueio->Fields(0)->AsString() == "B") {
            Recusa("Não é possível realizar esta operação com um material bloqueado", "Material bloqueado",
                   MB_ICONEXCLAMATION | MB_OK, [this] { focaProduto(); });
        }

        DBEdit5->SetEnabled(desconto);
        DBEdit5->SetColor(desconto ? clWindow : clSilver);
        if (!produto->IsEmpty()) {
            pedido.sequencial_linha = coluna("SEQUENCIAL_LINHA")->AsFloat();
        }
        if (!Trim(Item("CODIGO_PRODUTO")->AsString()).empty()) {
            sequencial_produto = produto->IsEmpty() ? 0 : coluna("SEQUENCIAL_PRODUTO")->AsFloat();
            Item("SEQUENCIAL_PRODUTO")->SetValue(coluna("SEQUENCIAL_PRODUTO")->Value());
            if (!produto->IsEmpty()) {
                unidade = coluna("UNIDADE")->AsString();
                abreDisponibilidade();
            }
        }

        const bool excecao = AlteraPreco && Pedido("CONDICAO_DESCONTO_ACRESCER")->AsInteger() != 1;
        bool busca = F_DigitacaoPedido->vQtdeNegociadaPorItem;
        if (Itens()->State() == dsInsert) {
            if (pedido.vExigeInfQtdeAuxiliar == 1) {
                Item("CODIGO_UNIDADE_MEDIDA")->SetAsString(unidade);
            }
            busca = busca || !excecao;
        } else {
            TField* campo = Item("CODIGO_PRODUTO");
            busca = busca || VarToStr(campo->OldValue()) != campo->AsString() ||
                    (Item("VALOR_UNITARIO")->IsNull() && !excecao);
        }
        if (busca) {
            Item("VALOR_UNITARIO")->SetAsFloat(BuscaPrecoTabelaItem());
        }
    }

    aplicaComissao();
    if (comProduto) {
        Estoque_Vendas(codigoProdutoDigitado());
        codigoProdutoCliente();
    }
    mostraCampanhas();
    HabilitaFormaExpedicao();
    Application->ProcessMessages();
}

void TF_DigitacaoPedidoDetalheProduto::focaProduto()
{
    FocaSePuder(Codigo_Produto);
}

void TF_DigitacaoPedidoDetalheProduto::padroesProduto()
{
    auto produto = NovaQuery();
    TStringList& p = produto->SQL();
    p.Add(std::string("SELECT ") + kTag + " P.TIPO_UNIDADE_EXPEDICAO, U.DESCRICAO DESCRICAO_UNIDADE,");
    p.Add("       P.FORMA_EXPEDICAO_PADRAO, NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) UNIDADE,");
    p.Add("       M.TIPO_MATERIAL, NVL(M.PERMITE_PRODUCAO_ENCOMENDA, 0) PERMITE_PRODUCAO_ENCOMENDA");
    p.Add("  FROM KAVRO_VEN.PRODUTO P");
    p.Add("  LEFT JOIN KAVRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA");
    p.Add("  LEFT JOIN KAVRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL");
    p.Add(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
    produto->ParamByName("CODIGO_PRODUTO")->SetAsString(Trim(Item("CODIGO_PRODUTO")->AsString()));
    produto->Open();
    auto coluna = [&produto](const char* nome) { return produto->FieldByName(nome); };
    std::string modo = "B";
    if (coluna("TIPO_MATERIAL")->AsString() == "S" || F_DigitacaoPedido->ProcessoSimplificadoExpedicaoManual) {
        AdrockDBRadioGroup2->SetEnabled(false);
    } else if (!exportacao_->Indireta() && coluna("FORMA_EXPEDICAO_PADRAO")->AsString() == "L") {
        modo = "L";
    }
    Item("MODO_EMBARQUE")->SetAsString(modo);
    Item("PRODUTO_ENCOMENDA")
        ->SetAsFloat(ItensPedido()->vProducaoSobEncomenda ? coluna("PERMITE_PRODUCAO_ENCOMENDA")->AsFloat() : 0);
    Item("DESC_UNIDADE_PRODUTO")->SetValue(coluna("DESCRICAO_UNIDADE")->Value());
    Item("TIPO_UNIDADE_MEDIDA")->SetValue(coluna("TIPO_UNIDADE_EXPEDICAO")->Value());
    Item("CODIGO_UNIDADE_MEDIDA")->SetValue(coluna("UNIDADE")->Value());
}

void TF_DigitacaoPedidoDetalheProduto::aplicaComissao()
{
    Q_Comissao->Close();
    Q_Comissao->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(Pedido("SEQUENCIAL_PEDIDO")->Value());
    Q_Comissao->Open();
    if (!Q_Parametro_Funcionario->Active()) {
        Q_Parametro_Funcionario->Open();
    }
    if (Q_Comissao->IsEmpty() || Q_Comissao->FieldByName("ALTERA_COMISSAO_ITEM_PEDIDO")->AsInteger() != 1 ||
        Q_Parametro_Funcionario->IsEmpty() ||
        Q_Parametro_Funcionario->FieldByName("PERMITE_VISUALIZAR_COMISSAO")->AsInteger() != 1) {
        return;
    }
    auto funcao = NovaQuery();
    funcao->SQL().Add(std::string("SELECT ") + kTag +
                      " KAVRO_VEN.PKG_PEDIDO.COMISSAO(:SEQUENCIAL_PEDIDO, :SEQUENCIAL_PRODUTO,");
    funcao->SQL().Add("       :SEQUENCIAL_TABELA_PRECO) COMISSAO FROM DUAL");
    funcao->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(Pedido("SEQUENCIAL_PEDIDO")->AsFloat());
    funcao->ParamByName("SEQUENCIAL_PRODUTO")->SetDataType(ftFloat);
    funcao->ParamByName("SEQUENCIAL_PRODUTO")
        ->SetValue(BuscaValor("KAVRO_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "",
                              Variant(Trim(Item("CODIGO_PRODUTO")->AsString()))));
    funcao->ParamByName("SEQUENCIAL_TABELA_PRECO")->SetDataType(ftFloat);
    funcao->ParamByName("SEQUENCIAL_TABELA_PRECO")->SetValue(Item("SEQUENCIAL_TABELA_PRECO")->Value());
    funcao->Open();
    const Variant comissao = funcao->Fields(0)->Value();
    auto comissaoCampo = [this](const char* nome) { return Q_Comissao->FieldByName(nome); };
    // Only a product can miss its commission: an emptied box never keeps the user in it.
    if (comissao.IsNull() && !Trim(Item("CODIGO_PRODUTO")->AsString()).empty() &&
        Numero(comissaoCampo("UTILIZA_COMISSAO_PEDIDO")->Value()) == 0 &&
        !comissaoCampo("ID_TIPO_COMISSAO")->IsNull() && comissaoCampo("COMPOSICAO")->AsString() != "R") {
        focaProduto();
        Recusa("Verifique a configuração do Tipo de Comissão do Agente: !", mtWarning);
    }
    if (!EditandoItem()) {
        Itens()->Edit();
    }
    if (Itens()->State() == dsInsert || Item("COMISSAO")->IsNull()) {
        Item("COMISSAO")->SetValue(comissao);
    }
    OldComissao = Numero(comissao);
    mostraComissao();
}

void TF_DigitacaoPedidoDetalheProduto::codigoProdutoCliente()
{
    if (ItensPedido()->vExigeInfPedidoCompraXML != 1 || !Trim(edtCodigoProdutoCliente->Text()).empty()) {
        return;
    }
    TQuery* q = Q_CodigoProdutoClienteAnterior;
    q->Close();
    q->ParamByName("CODIGO_PRODUTO")->SetAsString(Trim(Item("CODIGO_PRODUTO")->AsString()));
    q->ParamByName("CODIGO_CLIENTE")->SetAsFloat(Pedido("CODIGO_CLIENTE")->AsFloat());
    q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Pedido("CODIGO_EMPRESA")->AsFloat());
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(Pedido("SEQUENCIAL_PEDIDO")->AsFloat());
    q->Open();
    if (!q->IsEmpty()) {
        Item("CODIGO_PRODUTO_CLIENTE")->SetValue(q->FieldByName("CODIGO_PRODUTO_CLIENTE")->Value());
    }
}

namespace {

// The campaigns of the order's company valid on its emission date that hold the product, as the
// WHERE of a statement on KAVRO_VEN.CAMPANHA_FIFO C.
void CondicaoCampanha(TStringList& sql)
{
    sql.Add(" WHERE C.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    sql.Add("   AND TRUNC(:DATA_EMISSAO) BETWEEN TRUNC(C.DATA_VIGENCIA_INICIAL) AND TRUNC(C.DATA_VIGENCIA_FINAL)");
    sql.Add("   AND EXISTS (SELECT 1 FROM KAVRO_VEN.CAMPANHA_FIFO_ITEM CI");
    sql.Add("                 JOIN KAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = CI.SEQUENCIAL_PRODUTO");
    sql.Add("                WHERE CI.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO)");
}

TParametrosPesquisa ParametrosCampanha(const std::string& codigoProduto)
{
    return {{"CODIGO_EMPRESA", Variant(Pedido("CODIGO_EMPRESA")->AsFloat())},
            {"DATA_EMISSAO", Variant::FromDateTime(Pedido("DATA_EMISSAO")->AsDateTime())},
            {"CODIGO_PRODUTO", Variant(Trim(codigoProduto))}};
}

void LigaCampanha(TCustomQuery& q, const std::string& codigoProduto)
{
    for (const auto& [nome, valor] : ParametrosCampanha(codigoProduto)) {
        q.ParamByName(nome)->SetValue(valor);
    }
}

}  // namespace

void TF_DigitacaoPedidoDetalheProduto::mostraCampanhas()
{
    const std::string codigo = Trim(Item("CODIGO_PRODUTO")->AsString());
    bool oferece = false;
    if (!codigo.empty()) {
        auto campanhas = NovaQuery();
        TStringList& c = campanhas->SQL();
        c.Add(std::string("SELECT ") + kTag + " COUNT(*) FROM KAVRO_VEN.CAMPANHA_FIFO C");
        CondicaoCampanha(c);
        c.Add("   AND EXISTS (SELECT 1 FROM KAVRO_VEN.CAMPANHA_FIFO_REPRESENTANTE CR");
        c.Add("                 JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE");
        c.Add("                 JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE");
        c.Add("                WHERE CR.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO");
        c.Add("                  AND E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE_REPRESENTANTE)");
        c.Add("   AND EXISTS (SELECT 1 FROM KAVRO_VEN.CAMPANHA_FIFO_TABELA_PRECO CT");
        c.Add(
            "                 JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = CT.SEQUENCIAL_TABELA_PRECO");
        c.Add("                WHERE CT.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO AND T.NUMERO_TABELA = :NUMERO_TABELA)");
        LigaCampanha(*campanhas, codigo);
        campanhas->ParamByName("CODIGO_ENTIDADE_REPRESENTANTE")
            ->SetAsFloat(Pedido("CODIGO_ENTIDADE_REPRESENTANTE")->AsFloat());
        campanhas->ParamByName("NUMERO_TABELA")->SetAsFloat(Pedido("NUMERO_TABELA")->AsFloat());
        campanhas->Open();
        oferece = campanhas->Fields(0)->AsInteger() > 0;
    }
    PnlItemPedidoCampanhaFIFO->SetVisible(oferece);
    if (!oferece) {
        if (!codigo.empty()) {
            Item("ID_CAMPANHA_FIFO")->Clear();
        }
        return;
    }
    // The store fires the product's exit itself with no focused control: the focus is not moved.
    if (ActiveControl() != nullptr) {
        FocaSePuder(edtI_CamanhaFIFO);
    }
}

void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    // The lookup itself refuses while its button is off.
    ClicaComF3(Key, B_Produto);
    if (Key == VK_RETURN && Trim(Codigo_Produto->Text()).empty()) {
        SetKeyPreview(false);
        B_Sair->Click();
    }
}

void TF_DigitacaoPedidoDetalheProduto::B_ProdutoClick(TObject* /*Sender*/)
{
    if (!B_Produto->Enabled()) {
        return;
    }
    focaProduto();
    const bool porCondicao = Trim(Pedido("TIPO_PRECO")->AsString()) == "CO";
    const bool devolucao = Numero(Pedido("NOTA_DEVOLUCAO")->Value()) > 0;
    TStringList sql;
    sql.Add(std::string("SELECT ") + kTag + " SUBSTR(P.DESCRICAO, 1, 70) \"Descrição\", P.CODIGO_PRODUTO \"Código\"");
    sql.Add("  FROM KAVRO_VEN.PRODUTO P");
    sql.Add("  JOIN KAVRO_VEN.LINHA_REPRESENTANTE L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA");
    sql.Add("  JOIN KAVRO_VEN.ITEM_PRECO IP ON IP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO");
    sql.Add(" WHERE L.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    sql.Add("   AND IP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO");
    if (porCondicao) {
        sql.Add("   AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO");
    }
    if (devolucao) {
        sql.Add("   AND EXISTS (SELECT 1 FROM KAVRO_MAT.ITEM_ENTRADA IE");
        sql.Add("                WHERE IE.CODIGO_MATERIAL = P.CODIGO_MATERIAL");
        sql.Add("                  AND IE.SEQUENCIAL_NOTA_ENTRADA = :NOTA_DEVOLUCAO)");
    }
    sql.Add(" GROUP BY P.DESCRICAO, P.CODIGO_PRODUTO");
    sql.Add(" ORDER BY P.DESCRICAO");
    TParametrosPesquisa parametros{{"CODIGO_REPRESENTANTE", Variant(Pedido("CODIGO_REPRESENTANTE")->AsFloat())},
                                   {"SEQUENCIAL_TABELA_PRECO", Variant(vSequencialTabelaPreco)}};
    if (porCondicao) {
        parametros.emplace_back("SEQUENCIAL_CONDICAO_PAGAMENTO",
                                Variant(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat()));
    }
    if (devolucao) {
        parametros.emplace_back("NOTA_DEVOLUCAO", Variant(Numero(Pedido("NOTA_DEVOLUCAO")->Value())));
    }
    const Variant escolhido = F_PesquisaGlobal5->Open(sql.Text(), parametros, 2, 1, 3, pgWordSearch, "");
    if (escolhido.IsNull() || VarToStr(escolhido).empty()) {
        return;
    }
    Item("CODIGO_PRODUTO")->SetValue(escolhido);
    Codigo_ProdutoExit(B_Produto);
}

void TF_DigitacaoPedidoDetalheProduto::cmbTabelaPrecoCloseUp(TObject* /*Sender*/)
{
    trocaTabelaPreco(true);
}

void TF_DigitacaoPedidoDetalheProduto::cmbTabelaPrecoExit(TObject* /*Sender*/)
{
    trocaTabelaPreco(false);
}

void TF_DigitacaoPedidoDetalheProduto::trocaTabelaPreco(bool fechou)
{
    const Variant tabela = cmbTabelaPreco->KeyValue();
    if (tabela.IsNull() || Numero(tabela) == vSequencialTabelaPreco) {
        return;
    }
    vSequencialTabelaPreco = Numero(tabela);
    Item("CODIGO_PRODUTO")->Clear();
    Item("NOME")->Clear();
    if (fechou) {
        Codigo_ProdutoExit(cmbTabelaPreco);
    }
    (void)validaTabelaPrecoItem();
}

// --- Price ---

double TF_DigitacaoPedidoDetalheProduto::BuscaPrecoTabelaItem()
{
    TDigitacaoPedidoItens& pedido = *ItensPedido();
    lb_descricao_preco->SetCaption("");
    // The average is read back as the label shows it: a thousands separator does not parse.
    double fator = 0;
    if (TryStrToFloat(lbMedia->Caption(), fator) && !(fator > 0)) {
        CalculaMediaItem();
        if (!TryStrToFloat(lbMedia->Caption(), fator)) {
            fator = 0;
        }
    }
    if (!(fator > 0)) {
        fator = 1;
    }
    double peso = 0;
    double prevista = 0;
    if (F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto) {
        prevista = std::max(Item("TOTAL_QUANTIDADE_ITEM")->AsFloat(), Pedido("QUANTIDADE_PREVISTA")->AsFloat());
    } else {
        const double quantidade = Item("QUANTIDADE")->AsFloat();
        peso = Item("TIPO_UNIDADE_MEDIDA")->AsString() != "P" ? quantidade * fator : quantidade;
    }
    auto cabecalho = [](const char* campo) { return Pedido(campo)->AsFloat(); };
    pedido.AbrePPLTabelaPreco(
        vSequencialTabelaPreco, sequencial_produto,
        F_DigitacaoPedido->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat(), cabecalho("CODIGO_CLIENTE"),
        cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"), pedido.sequencial_linha, cabecalho("SEQUENCIAL_REGIAO_VENDA"),
        cabecalho("CODIGO_REPRESENTANTE"), cabecalho("ID_ESPECIE_COBRANCA"), cabecalho("ID_SECAO_COMERCIAL"), peso,
        prevista, Item("SEQUENCIAL_ITEM_PEDIDO")->AsFloat(), Item("ID_CAMPANHA_FIFO")->AsFloat(),
        Pedido("DATA_EMISSAO")->AsDateTime());
    auto r4 = [&pedido](const char* coluna) {
        return pedido.ArredondaCasas(4, pedido.Q_PPL_TABELA_PRECO->FieldByName(coluna)->AsFloat());
    };
    v_preco_tabela = r4("PRECO_MINIMO") > 0 ? r4("PRECO_MINIMO") : r4("PRECO_TABELA");
    const std::string tabela = " - Valor Tabela: " + FormatFloat("###,###,##0.0000", v_preco_tabela);
    double preco = 0;
    bool liberado = false;
    if (r4("PRECO_LIBERADO") > 0) {
        preco = r4("PRECO_LIBERADO");
        lb_descricao_preco->SetCaption("(*Preço Liberado*)" + tabela);
        liberado = true;
    } else if (r4("PRECO_PROMOCAO") > 0) {
        preco = r4("PRECO_PROMOCAO");
        lb_descricao_preco->SetCaption("(*Preço Promocional*)" + tabela);
    }
    if (preco == 0) {
        lb_descricao_preco->SetCaption("");
        preco = v_preco_tabela;
    }
    if (r4("PRECO_ACORDO") > 0 && !liberado) {
        lb_descricao_preco->SetCaption("(*Acordo Comercial sobre Preço Tabela*)" + tabela);
        return r4("PRECO_ACORDO");
    }
    return preco;
}

bool TF_DigitacaoPedidoDetalheProduto::PermiteAlterarPreco(double SequencialTabelaPreco)
{
    auto tipo = NovaQuery();
    tipo->SQL().Add(std::string("SELECT ") + kTag + " NVL(TT.PERMITIR_ALTERAR_PRECO, 1) PERMITIR_ALTERAR_PRECO");
    tipo->SQL().Add("  FROM KAVRO_VEN.TABELA_PRECO TP");
    tipo->SQL().Add("  LEFT JOIN KAVRO_VEN.TIPO_TABELA TT ON TT.ID_TIPO_TABELA = TP.ID_TIPO_TABELA");
    tipo->SQL().Add(" WHERE TP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO");
    tipo->ParamByName("SEQUENCIAL_TABELA_PRECO")->SetAsFloat(SequencialTabelaPreco);
    tipo->Open();
    return tipo->IsEmpty() || tipo->Fields(0)->AsInteger() == 1;
}

// --- Expedition form ---

void TF_DigitacaoPedidoDetalheProduto::HabilitaFormaExpedicao()
{
    AdrockDBRadioGroup2->SetEnabled(!formaExpedicaoTravada_ && !F_DigitacaoPedido->ProcessoSimplificadoExpedicaoManual &&
                                    UsuarioAlteraFormaExpedicao());
}

bool TF_DigitacaoPedidoDetalheProduto::UsuarioAlteraFormaExpedicao()
{
    if (BloqueiaFormaExpedicaoEmpresa(Pedido("CODIGO_EMPRESA")->AsFloat()) == 1) {
        auto usuario = NovaQuery();
        usuario->SQL().Add(std::string("SELECT ") + kTag + " COUNT(*) FROM KAVRO_VEN.USUARIO_FORMA_EXPEDICAO");
        usuario->SQL().Add(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND UPPER(USUARIO) = UPPER(USER)");
        usuario->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Pedido("CODIGO_EMPRESA")->AsFloat());
        usuario->Open();
        return usuario->Fields(0)->AsInteger() > 0;
    }
    return Pedido("BLOQUEIA_FORMA_EXPEDICAO")->AsInteger() == 0;
}

int TF_DigitacaoPedidoDetalheProduto::BloqueiaFormaExpedicaoEmpresa(double CodigoEmpresa)
{
    auto parametros = NovaQuery();
    parametros->SQL().Add(std::string("SELECT ") + kTag +
                          " NVL(BLOQUEIA_FORMA_EXPEDICAO, 0) FROM KAVRO_VEN.PARAMETROS");
    parametros->SQL().Add(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    parametros->ParamByName("CODIGO_EMPRESA")->SetAsFloat(CodigoEmpresa);
    parametros->Open();
    return parametros->IsEmpty() ? 0 : parametros->Fields(0)->AsInteger();
}

// --- FIFO campaign ---

void TF_DigitacaoPedidoDetalheProduto::B_CampanhaClick(TObject* /*Sender*/)
{
    FocaSePuder(edtI_CamanhaFIFO);
    F_PesquisaGlobal5->SetCaption("Pesquisa Campanha FIFO");
    const TScopeExit titulo([] { F_PesquisaGlobal5->SetCaption("Pesquisa"); });
    TStringList sql;
    sql.Add(std::string("SELECT ") + kTag + " C.ID_CAMPANHA_FIFO \"Código\", C.DESCRICAO \"Descrição\",");
    sql.Add("       C.DATA_VIGENCIA_INICIAL \"Vigência Inicial\", C.DATA_VIGENCIA_FINAL \"Vigência Final\"");
    sql.Add("  FROM KAVRO_VEN.CAMPANHA_FIFO C");
    CondicaoCampanha(sql);
    sql.Add(" ORDER BY C.DATA_VIGENCIA_INICIAL DESC");
    const std::string produto = Item("CODIGO_PRODUTO")->AsString();
    const Variant escolhido =
        F_PesquisaGlobal5->Open(sql.Text(), ParametrosCampanha(produto), 1, 2, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    Item("ID_CAMPANHA_FIFO")->SetValue(escolhido);
    edtI_CamanhaFIFOExit(B_Campanha);
}

void TF_DigitacaoPedidoDetalheProduto::edtI_CamanhaFIFOKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    PesquisaComF3(Key, [this] { B_Campanha->Click(); });
}

bool TF_DigitacaoPedidoDetalheProduto::CampanhaFifoValida(const std::string& CodigoProduto)
{
    auto campanha = NovaQuery();
    campanha->SQL().Add(std::string("SELECT ") + kTag + " COUNT(*) FROM KAVRO_VEN.CAMPANHA_FIFO C");
    CondicaoCampanha(campanha->SQL());
    campanha->SQL().Add("   AND C.ID_CAMPANHA_FIFO = :ID_CAMPANHA_FIFO");
    LigaCampanha(*campanha, CodigoProduto);
    campanha->ParamByName("ID_CAMPANHA_FIFO")->SetAsFloat(Item("ID_CAMPANHA_FIFO")->AsFloat());
    campanha->Open();
    return campanha->Fields(0)->AsInteger() > 0;
}

void TF_DigitacaoPedidoDetalheProduto::edtI_CamanhaFIFOExit(TObject* /*Sender*/)
{
    const double campanha = Item("ID_CAMPANHA_FIFO")->AsFloat();
    if (campanha != 0) {
        const Variant descricao =
            BuscaValor("KAVRO_VEN.CAMPANHA_FIFO", "DESCRICAO", "ID_CAMPANHA_FIFO", "", Variant(campanha));
        auto voltaCampanha = [this] { FocaSePuder(edtI_CamanhaFIFO); };
        if (!descricao.IsNull()) {
            if (!CampanhaFifoValida(Item("CODIGO_PRODUTO")->AsString())) {
                voltaCampanha();
                Recusa("Data de vigência da campanha " + FloatToStr(campanha) +
                           " está fora da data de emissão deste pedido!",
                       mtWarning);
            }
            Item("DESCRICAO_CAMPANHA")->SetValue(descricao);
            Item("VALOR_UNITARIO")->SetAsFloat(BuscaPrecoTabelaItem());
        } else if (edtI_CamanhaFIFO->CanFocus()) {
            Recusa("Não foi localizado Campanha. Por favor verifique.", mtWarning, [&voltaCampanha] {
                Item("DESCRICAO_CAMPANHA")->Clear();
                voltaCampanha();
            });
        }
    } else {
        Item("DESCRICAO_CAMPANHA")->SetAsString("");
    }
    if (!Trim(Item("CODIGO_PRODUTO")->AsString()).empty()) {
        abreDisponibilidade();
    }
}

// --- Billing criterion ---

std::string TF_DigitacaoPedidoDetalheProduto::produtoConversoes() const
{
    const std::string faturamento = Trim(Item("CODIGO_PRODUTO_FATURAMENTO")->AsString());
    return faturamento.empty() ? Trim(Item("CODIGO_PRODUTO")->AsString()) : faturamento;
}

void TF_DigitacaoPedidoDetalheProduto::b_DescFaturamentoClick(TObject* /*Sender*/)
{
    FocaSePuder(DBEdit4);
    const Variant escolhido = F_PesquisaGlobal5->Open(std::string("SELECT ") + kTag +
                                                          " Descricao \"Descrição\", Codigo_Produto \"Cod. Produto\"\n"
                                                          "  FROM KAVRO_VEN.PRODUTO\n"
                                                          " ORDER BY Descricao",
                                                      2, 2, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    Item("CODIGO_PRODUTO_FATURAMENTO")->SetValue(escolhido);
    DBEdit4Exit(b_DescFaturamento);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit4KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    PesquisaComF3(Key, [this] { b_DescFaturamento->Click(); });
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit4Exit(TObject* /*Sender*/)
{
    if (!EditandoItem()) {
        return;
    }
    Item("NOME_PRODUTO_FATURAMENTO")
        ->SetValue(BuscaValor("KAVRO_VEN.PRODUTO", "descricao", "codigo_produto", "",
                              Variant(Trim(Item("CODIGO_PRODUTO_FATURAMENTO")->AsString()))));
}

void TF_DigitacaoPedidoDetalheProduto::btnUnidadeClick(TObject* /*Sender*/)
{
    const std::string produto = produtoConversoes();
    FocaSePuder(DBEdit6);
    TStringList sql;
    UnidadesFaturamento(sql, "U.DESCRICAO \"Descrição\", U.CODIGO_UNIDADE_MEDIDA \"Código\"");
    const Variant escolhido =
        F_PesquisaGlobal5->Open(sql.Text(), {{"CODIGO_PRODUTO", Variant(produto)}}, 2, 1, 3, pgSingle, "");
    if (escolhido.IsNull()) {
        return;
    }
    Item("UNIDADE_MEDIDA_FATURAMENTO")->SetValue(escolhido);
    DBEdit6Exit(btnUnidade);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit6KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    PesquisaComF3(Key, [this] { btnUnidade->Click(); });
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit6Exit(TObject* /*Sender*/)
{
    if (!EditandoItem()) {
        return;
    }
    const std::string unidade = Trim(Item("UNIDADE_MEDIDA_FATURAMENTO")->AsString());
    if (unidade.empty()) {
        Item("DESC_UNIDADE_MEDIDA_FAT")->Clear();
        return;
    }
    const Variant descricao = DescricaoUnidadeFaturamento(produtoConversoes(), unidade);
    if (descricao.IsNull()) {
        Item("DESC_UNIDADE_MEDIDA_FAT")->Clear();
        FocaSePuder(DBEdit6);
        Recusa(kUnidadeFaturamentoNaoPermitida, mtWarning);
    }
    Item("DESC_UNIDADE_MEDIDA_FAT")->SetValue(descricao);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit7Exit(TObject* /*Sender*/)
{
    CalculaValorFaturamento();
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit8Exit(TObject* /*Sender*/)
{
    CalculaValorFaturamento();
}

void TF_DigitacaoPedidoDetalheProduto::CalculaValorFaturamento()
{
    if (!EditandoItem()) {
        return;
    }
    Item("VALOR_TOTAL_FATURAMENTO")
        ->SetAsFloat(Item("QUANTIDADE_FATURAMENTO")->AsFloat() * Item("VALOR_UNITARIO_FATURAMENTO")->AsFloat());
}

// --- The steps the other tabs' work completes ---

void TF_DigitacaoPedidoDetalheProduto::GravaItemAntes()
{
    if (!EditandoItem()) {
        return;
    }
    Grava();
    Itens()->Edit();
    unidadeParaEdicao();
}

// A row read from the database shows its unit as the grid does ("UN", "KG"); the form edits it as
// "U" or "P".
void TF_DigitacaoPedidoDetalheProduto::unidadeParaEdicao()
{
    TField* tipo = Item("TIPO_UNIDADE_MEDIDA");
    if (tipo->AsString() == "UN") {
        tipo->SetAsString("U");
    } else if (tipo->AsString() == "KG") {
        tipo->SetAsString("P");
    }
}

double TF_DigitacaoPedidoDetalheProduto::SequencialProduto() const
{
    return sequencial_produto;
}
