// The order list's construction in one sequence: the queries, the filter panel, the banded grid with
// its item level, the bottom bars and the binding of every handler; then creating, showing and
// freeing the list, the user's rights and what the chosen company changes on the grid. Its concerns
// are in U_DigitacaoPedido<Concern>.cpp, its statements in U_DigitacaoPedidoInstrucoes.cpp.
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoComum.h"

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "grid/Grid.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "shell/KavroVendas.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

// The list other screens reach: CreateForm fills it, OnActivate points it at whichever list was
// last activated, and the destructor empties it.
TF_DigitacaoPedido* F_DigitacaoPedido = nullptr;
bool vVisualizaPedido = false;

using namespace digitacao_pedido;

namespace {

// Runs once while this unit's statics are initialized and hands SetCriaDigitacaoPedido a factory
// for the list; the bool only exists to carry that call, so nothing reads it.
[[maybe_unused]] const bool kCriacaoInstalada = [] {
    SetCriaDigitacaoPedido([]() -> TForm* {
        // The factory returns the global as CreateForm leaves it, so it gives the list just
        // created rather than one the global named before.
        Application->CreateForm(F_DigitacaoPedido);
        return F_DigitacaoPedido;
    });
    return true;
}();

}  // namespace

// Build order matters: criaFiltros makes ComboEmpresa before the company query is tied to it,
// Q_ItemPedido and DS_ItemPedido exist before criaGrade binds the item level to them, and
// ligaEventos runs last because it reaches controls made by criaFiltros, criaGrade and criaBarras.
// No query is opened here; FormCreate and FormShow do that.
TF_DigitacaoPedido::TF_DigitacaoPedido(TComponent* owner) : TF_EntryGrid5(owner)
{
    SetName("F_DigitacaoPedido");
    SetCaption("Digitação Pedido Venda");
    SetClientWidth(1249);
    SetClientHeight(661);
    SetKeyPreview(true);

    criaFiltros();

    Q_Empresa = CriaQuery(this, "Q_Empresa");
    SqlEmpresa(Q_Empresa->SQL());
    DsQ_Empresa = Cria<TDataSource>(this, "DsQ_Empresa");
    DsQ_Empresa->SetDataSet(Q_Empresa);
    // The lookup combo lists RAZAO_SOCIAL and answers with CODIGO_EMPRESA, which FormShow passes
    // to MainTable's codigo_empresa parameter.
    ComboEmpresa->SetListSource(DsQ_Empresa);
    ComboEmpresa->SetKeyField("CODIGO_EMPRESA");
    ComboEmpresa->SetListField("RAZAO_SOCIAL");
    ComboEmpresa->SetDropDownRows(5);

    Q_VerificaPermissao = CriaQuery(this, "Q_VerificaPermissao");
    SqlPermissoesUsuario(Q_VerificaPermissao->SQL());

    Q_Parametros = CriaQuery(this, "Q_Parametros");
    SqlParametros(Q_Parametros->SQL());

    Q_Funcionario = CriaQuery(this, "Q_Funcionario");
    SqlLiberacaoPrecoUsuario(Q_Funcionario->SQL());

    UPD_Observacoes = Cria<TUpdateSQL>(this, "UPD_Observacoes");
    Q_Observacoes = CriaQuery(this, "Q_Observacoes");
    // Edits to the observations stay cached in the query and reach the database through
    // UPD_Observacoes; SqlObservacoes fills the statements of both.
    Q_Observacoes->SetCachedUpdates(true);
    Q_Observacoes->SetUpdateObject(UPD_Observacoes);
    SqlObservacoes(*Q_Observacoes, *UPD_Observacoes);
    Q_Observacoes->AfterPost = [this](TDataSet* d) { Q_ObservacoesAfterPost(d); };
    DS_Observacoes = Cria<TDataSource>(this, "DS_Observacoes");
    DS_Observacoes->SetDataSet(Q_Observacoes);

    Q_EspecieCobranca = CriaQuery(this, "Q_EspecieCobranca");
    SqlEspeciesCobrancaRegiao(Q_EspecieCobranca->SQL());

    Q_AcordoComercial = CriaQuery(this, "Q_AcordoComercial");
    SqlAcordoComercial(Q_AcordoComercial->SQL());

    Q_ItemPedido = CriaQuery(this, "Q_ItemPedido");
    // Cached updates keep changes to the item rows in memory until applied; the items' statement
    // built below is read back as text in FormCreate and FormShow.
    Q_ItemPedido->SetCachedUpdates(true);
    SqlItensPedido(Q_ItemPedido->SQL());
    DS_ItemPedido = Cria<TDataSource>(this, "DS_ItemPedido");
    DS_ItemPedido->SetDataSet(Q_ItemPedido);

    // MainTable and UPD_MainTable come from the base grid form; here they get the order statements
    // and the dataset events the list handles.
    SqlPedidos(MainTable->SQL());
    SqlAtualizacao(*UPD_MainTable);
    MainTable->AfterInsert = [this](TDataSet* d) { MainTableAfterInsert(d); };
    MainTable->OnNewRecord = [this](TDataSet* d) { MainTableNewRecord(d); };
    MainTable->BeforeEdit = [this](TDataSet* d) { MainTableBeforeEdit(d); };
    MainTable->BeforePost = [this](TDataSet* d) { MainTableBeforePost(d); };
    MainTable->AfterPost = [this](TDataSet* d) { MainTableAfterPost(d); };
    MainTable->AfterCancel = [this](TDataSet* d) { MainTableAfterCancel(d); };
    MainTable->BeforeDelete = [this](TDataSet* d) { MainTableBeforeDelete(d); };
    MainTable->AfterScroll = [this](TDataSet* d) { MainTableAfterScroll(d); };
    MainTable->AfterOpen = [this](TDataSet* d) { MainTableAfterOpen(d); };

    // Both company handlers reach view_Pedido, which criaGrade makes below; this works because
    // Q_Empresa is first opened in FormCreate, after the constructor has finished.
    Q_Empresa->AfterOpen = [this](TDataSet* d) { Q_EmpresaAfterOpen(d); };
    Q_Empresa->AfterScroll = [this](TDataSet* d) { Q_EmpresaAfterScroll(d); };

    criaGrade();
    criaBarras();
    ligaEventos();

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };

    // The base form's B_Pesquisa_Principal is shown as the stock button, and the Estoque menu item
    // runs the same handler and is linked to that button.
    B_Pesquisa_Principal->SetCaption("Est&oque");
    B_Pesquisa_Principal->SetVisible(true);
    B_Pesquisa_Principal->OnClick = [this](TObject* s) { B_Pesquisa_PrincipalClick(s); };
    Estoque1 = CriaItemMenu(this, PopupMenu1, "Estoque1", "Estoque");
    Estoque1->OnClick = [this](TObject* s) { B_Pesquisa_PrincipalClick(s); };
    Estoque1->SetLinkedControl(B_Pesquisa_Principal);

    Q_Nota_Saida = CriaQuery(this, "Q_Nota_Saida");
    SqlNotasSaidaPedido(Q_Nota_Saida->SQL());
    Q_VerificaBoletimOcorrencia = CriaQuery(this, "Q_VerificaBoletimOcorrencia");
    SqlBoletimPedidoRefaturado(Q_VerificaBoletimOcorrencia->SQL());
    // B_Cancela, B_Carregamento and B_MoverPedido already exist here because criaBarras has run
    // above.
    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Altera->OnClick = [this](TObject* s) { B_AlteraClick(s); };
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
    B_MoverPedido->OnClick = [this](TObject* s) { B_MoverPedidoClick(s); };
    B_Carregamento->OnClick = [this](TObject* s) { B_CarregamentoClick(s); };
    B_Print->OnClick = [this](TObject* s) { B_PrintClick(s); };
    // With two lists open, the screens that reach the order list reach the one the clerk works in.
    OnActivate = [this](TObject* /*Sender*/) { F_DigitacaoPedido = this; };
}

// Another list may have been activated since this one, so the global is cleared only while it
// still names this one; otherwise that other list would lose its place.
TF_DigitacaoPedido::~TF_DigitacaoPedido()
{
    if (F_DigitacaoPedido == this) {
        F_DigitacaoPedido = nullptr;
    }
}

void TF_DigitacaoPedido::FormCreate(TObject* Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    // The base creation runs first; then the items' statement is kept as text and the company list
    // is reopened, whose AfterOpen titles the client column and reads the simplified manual
    // expedition flag.
    SqlItemPedido = Q_ItemPedido->SQL().Text();
    Q_Empresa->Close();
    Q_Empresa->Open();
    ComboEmpresa->SetKeyValue(EmpresaAtual());
    MainTableOriginal = MainTable->SQL().Text();
    consultaCadastro_ = NovaConsultaCadastro(this);
    validarGravacaoPedido = true;
    // Permissions are read for the database user before the cancel button is judged: it is enabled
    // only when CANCELAR_PEDIDO is 1, so any other value leaves it off.
    BuscaPermissaoUsuario();
    B_Cancela->SetEnabled(Q_VerificaPermissao->FieldByName("CANCELAR_PEDIDO")->AsInteger() == 1);
    Q_Parametros->Close();
    // The system parameters are read for the company record Q_Empresa is on, and
    // filtro_digitacao_pedido is kept from them.
    Q_Parametros->ParamByName("codigo_empresa")->SetValue(Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Parametros->Open();
    vFiltro_digitacao_pedido = Q_Parametros->FieldByName("filtro_digitacao_pedido")->AsString();
    // StrToIntDef turns a missing or non-numeric value into 0; any non-zero number, such as 1,
    // shows B_Carregamento, while 0 hides it.
    vGerarRomaneioPedido = StrToIntDef(VarToStr(ParametroSistema("gerar_romaneio_pedido")), 0);
    B_Carregamento->SetVisible(vGerarRomaneioPedido != 0);
}

void TF_DigitacaoPedido::FormShow(TObject* Sender)
{
    SqlItemPedido = Q_ItemPedido->SQL().Text();
    origem = "CA";
    // Both ends of the period start at the server's date, with its time cut off by DateOf, and are
    // set before the base show runs.
    Data->SetDate(DateOf(DataHoraServidor()));
    DataFinal->SetDate(Data->Date());
    TF_EntryGrid5::FormShow(Sender);
    // MainTable's company parameter follows the combo's key, set after the base show.
    MainTable->ParamByName("codigo_empresa")->SetValue(ComboEmpresa->KeyValue());
    // Numbering control and the billing calculation mode come from a one-off query; only the row
    // it opens on is read.
    auto config = NovaQuery();
    SqlConfiguracaoNumeracao(config->SQL());
    config->Open();
    v_controla_numeracao_pedido = config->FieldByName("controla_numeracao_pedido")->AsInteger();
    vCalculoFaturamento = config->FieldByName("calculo_faturamento")->AsString();
    Q_Funcionario->Close();
    Q_Funcionario->Open();
    // The box is cleared on every show before its panel's visibility is decided, so a user without
    // price release cannot keep a hidden filter ticked; the panel shows only when
    // PERMITE_LIBERAR_PRECO_VENDA is 1.
    cb_somente_aguardando_liberacao->SetChecked(false);
    pnl_aguardando_liberacao_preco->SetVisible(Q_Funcionario->FieldByName("PERMITE_LIBERAR_PRECO_VENDA")->AsInteger() ==
                                               1);
    ChamadaTelaDetalhe = false;
    try {
        // Saved preferences for the situation boxes are applied last in the show.
        LePreferenciasForm(Name(), gbSituacoes);
    } catch (const Exception&) {
        // The boxes keep their design state.
    }
}

void TF_DigitacaoPedido::FormDestroy(TObject* Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    // The base teardown runs before the record lookup made in FormCreate is released.
    consultaCadastro_.reset();
}

void TF_DigitacaoPedido::BuscaPermissaoUsuario()
{
    // Reopened rather than refreshed so the USUARIO parameter, the session's database user, takes
    // effect; FormCreate reads CANCELAR_PEDIDO from the row it leaves.
    Q_VerificaPermissao->Close();
    Q_VerificaPermissao->ParamByName("USUARIO")->SetAsString(UsuarioBanco());
    Q_VerificaPermissao->Open();
}

namespace {

// The client's column is titled by the name the company lists its clients by.
void TituloNomeCliente(TcxGridDBBandedTableView* view, TDataSet* empresa)
{
    // Only the flag value R gives Razão Social; any other value gives Nome Fantasia.
    view->GetColumnByFieldName("NOME_CLIENTE")
        ->SetCaption(empresa->FieldByName("TIPO_NOME_CLIENTE")->AsString() == "R" ? "Razão Social" : "Nome Fantasia");
}

}  // namespace

void TF_DigitacaoPedido::Q_EmpresaAfterOpen(TDataSet* DataSet)
{
    // On open only the title and the simplified manual expedition flag are set; the made-to-order
    // column and panel follow the company in AfterScroll.
    TituloNomeCliente(view_Pedido, DataSet);
    ProcessoSimplificadoExpedicaoManual = DataSet->FieldByName("EXPEDICAO_MANUAL_SIMPLIFICADA")->AsInteger() == 1;
}

void TF_DigitacaoPedido::Q_EmpresaAfterScroll(TDataSet* DataSet)
{
    // The list shows the chosen company's names (the first company of the list is not always it).
    TituloNomeCliente(view_Pedido, DataSet);
    ProcessoSimplificadoExpedicaoManual = DataSet->FieldByName("EXPEDICAO_MANUAL_SIMPLIFICADA")->AsInteger() == 1;
    // Companies without made-to-order production see neither the DESCRICAO_SITUACAO_PRODUCAO
    // column nor the production filter boxes.
    const bool encomenda = DataSet->FieldByName("UTILIZA_PRODUCAO_ENCOMENDA")->AsInteger() == 1;
    view_Pedido->GetColumnByFieldName("DESCRICAO_SITUACAO_PRODUCAO")->SetVisible(encomenda);
    pnlProducaoEncomenda->SetVisible(encomenda);
}

// ---- The screen: filter panel, order grid with its items, bottom bars

namespace {

// Every box made here starts ticked; FormShow may later overwrite the situation boxes from saved
// preferences.
TCheckBox* Caixa(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& caption)
{
    auto* caixa = Cria<TCheckBox>(owner, parent, name);
    caixa->SetCaption(caption);
    caixa->SetChecked(true);
    return caixa;
}

// A drop-down list accepts only its items; padrao is the index preselected, so ComboOperador with
// 3 starts on =, and ComboPeriodo with 0 on Hoje.
TComboBox* Lista(TComponent* owner, TWinControl* parent, const std::string& name,
                 std::initializer_list<const char*> itens, int padrao)
{
    auto* combo = Cria<TComboBox>(owner, parent, name);
    combo->SetStyle(csDropDownList);
    for (const char* item : itens) {
        combo->Items().Add(item);
    }
    combo->SetItemIndex(padrao);
    return combo;
}

// A lookup panel over the search box: its button and the label naming the value found.
TPanel* PainelPesquisa(TComponent* owner, TWinControl* parent, const std::string& name, TSpeedButton*& botao,
                       const std::string& nomeBotao, const std::string& dica, TLabel*& rotulo,
                       const std::string& nomeRotulo)
{
    // The panel starts hidden and its label empty; the button and label go back through the
    // reference parameters so the form keeps them in its own members.
    auto* painel = Cria<TPanel>(owner, parent, name);
    painel->SetVisible(false);
    botao = CriaBotaoPesquisa(owner, painel, nomeBotao, dica);
    rotulo = CriaRotulo(owner, painel, nomeRotulo, "");
    rotulo->Font().SetStyle({fsBold});
    rotulo->Font().SetColor(clNavy);
    return painel;
}

// banda indexes kBandas and so places the column in that band; formato is the column's display
// format.
struct ColunaPedido {
    int banda;
    const char* titulo;
    const char* campo;
    const char* formato;
};

// Ten bands, added in this order so each index here is the band's index in the view: 0 is the
// unnamed block fixed at the left, 8 the hidden band and 9 the print box fixed at the right.
const char* const kBandas[] = {"",        "Pedido",    "Condições Comerciais", "Cliente", "Faturamento",
                               "Criação", "Alteração", "Cancelamento",         "",        ""};
constexpr int kBandaOculta = 8;
constexpr int kBandaImprime = 9;

// Within a band, columns appear in this order. A format such as ,0.00;(,0.00) groups thousands,
// keeps two decimals and shows negatives in parentheses: -1234.5 shows as (1,234.50), with the
// locale's separators. SELECIONA, in the print band, is the only column left editable.
const ColunaPedido kColunasPedido[] = {
    {0, "Emp.", "CODIGO_EMPRESA", ""},
    {0, "Nº Pedido", "NUMERO_PEDIDO", ""},
    {0, "Situação", "SITUACAO_PED", ""},
    {0, "Encomenda", "DESCRICAO_SITUACAO_PRODUCAO", ""},
    {1, "Categoria", "SEQUENCIAL_CATEGORIA_PEDIDO", ""},
    {1, "Romaneio", "SEQUENCIAL_ROMANEIO", ""},
    {1, "Data Entrega", "DATA_ENTREGA", "dd/mm/yyyy"},
    {1, "Cliente", "CODIGO_CLIENTE", ""},
    {1, "Nome", "NOME_CLIENTE", ""},
    {1, "Peso Total", "PESO", ",0.000;(,0.000)"},
    {1, "Desconto", "TOTAL_DESCONTOS", ",0.00;(,0.00)"},
    {1, "Valor Total", "VALOR_TOTAL_GRID", ",0.00;(,0.00)"},
    {2, "Agente Vendas", "CODIGO_REPRESENTANTE", ""},
    {2, "Nome", "NOME_FANTASIA_REPRESENTANTE", ""},
    {2, "Tabela de Preço", "DESCRICAO_TABELA_PRECO", ""},
    {2, "Condição Pagamento", "DESCRICAO_CONDICAO_PAGAMENTO", ""},
    {2, "Espécie Cobrança", "DESCRICAO_ESPECIE_COBRANCA", ""},
    {3, "Tipo Pessoa", "TIPO_PESSOA", ""},
    {3, "CNPJ/CPF", "CGC_CLIENTE", ""},
    {3, "CEP", "CLIENTE_CEP", ""},
    {3, "Cidade", "CLIENTE_CIDADE", ""},
    {3, "UF", "CLIENTE_UF", ""},
    {3, "Região de Venda", "REGIAO_VENDA", ""},
    {4, "Modelo", "MODELO_NF", ""},
    {4, "Espécie", "ESPECIE", ""},
    {4, "Nota Fiscal", "NR_NF", ""},
    {4, "Série", "SERIE", ""},
    {4, "Data", "DATA_FATURAMENTO", "dd/mm/yyyy"},
    {4, "Situação", "SITUACAO_NF", ""},
    {5, "Usuário", "USUARIO_CRIACAO", ""},
    {5, "Data", "DATA_CRIACAO_TRATADA", "dd/mm/yyyy hh:nn"},
    {6, "Usuário", "USUARIO_ALTERACAO", ""},
    {6, "Data", "DATA_ALTERACAO", "dd/mm/yyyy hh:nn"},
    {7, "Usuário", "USUARIO_CANCELAMENTO", ""},
    {7, "Data", "DATA_CANCELAMENTO", ""},
    {kBandaImprime, "Imprime", "SELECIONA", ""},
};

// largura is the item column's starting width.
struct ColunaItem {
    const char* titulo;
    const char* campo;
    const char* formato;
    int largura;
};

// TIPO_UNIDADE_MEDIDA is created like the rest and hidden afterwards in criaGrade.
const ColunaItem kColunasItem[] = {
    {"Produto", "CODIGO_PRODUTO", "", 80},
    {"Descrição", "NOME", "", 286},
    {"Quantidade", "QUANTIDADE", ",0.000;(,0.000)", 80},
    {"Peso", "PESO_LIQUIDO", ",0.000;(,0.000)", 80},
    {"Und.", "TIPO_UNIDADE", "", 40},
    {"Unitário", "VALOR_UNITARIO", ",0.00;(,0.00)", 80},
    {"Total", "VALOR_TOTAL", ",0.00;(,0.00)", 90},
    {"Qtde Original", "QUANTIDADE_ORIGINAL", ",0.000", 80},
    {"Und.", "TIPO_UNIDADE_MEDIDA", "", 40},
};

}  // namespace

void TF_DigitacaoPedido::criaFiltros()
{
    // pnTop, aligned to the top at 150 high, holds Panel2 with the filter controls filling it, and
    // two right-aligned panels: the made-to-order stages and the order situations.
    pnTop = Cria<TPanel>(this, this, "pnTop");
    pnTop->SetAlign(alTop);
    pnTop->SetHeight(150);
    Panel2 = Cria<TPanel>(this, pnTop, "Panel2");
    Panel2->SetAlign(alClient);
    ComboEmpresa = Cria<TDBLookupComboBox>(this, Panel2, "ComboEmpresa");
    lbEmpresa = CriaRotulo(this, Panel2, "lbEmpresa", "Emp&resa", ComboEmpresa);
    // ComboTipoData starts on Emitidos and ComboPeriodo on Hoje; pnData, with the two date
    // pickers, starts hidden.
    ComboTipoData = Lista(this, Panel2, "ComboTipoData", {"Emitidos", "Faturados"}, 0);
    lbPeriodo = CriaRotulo(this, Panel2, "lbPeriodo", "Perío&do", ComboTipoData);
    ComboPeriodo = Lista(
        this, Panel2, "ComboPeriodo",
        {"Hoje", "Ontem", "Esta Semana", "Semana Passada", "Este Mês", "Mês Passado", "Periodo Personalizado"}, 0);
    pnData = Cria<TPanel>(this, Panel2, "pnData");
    pnData->SetVisible(false);
    Data = Cria<TDateTimePicker>(this, pnData, "Data");
    lbA = CriaRotulo(this, pnData, "lbA", "a");
    DataFinal = Cria<TDateTimePicker>(this, pnData, "DataFinal");
    ComboCampo = Lista(
        this, Panel2, "ComboCampo",
        {"Número Pedido", "Categoria", "Romaneio", "Cliente", "CNPJ/CPF Cliente", "Equipe de Venda", "Região de Venda"},
        0);
    lbPesquisa = CriaRotulo(this, Panel2, "lbPesquisa", "&Pesquisa", ComboCampo);
    ComboOperador = Lista(this, Panel2, "ComboOperador",
                          {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}, 3);
    Word_Search = Cria<TEdit>(this, Panel2, "Word_Search");
    // Whatever is typed in the search box is upper-cased as it is entered.
    Word_Search->SetCharCase(ecUpperCase);
    pnPesqCliente = PainelPesquisa(this, Panel2, "pnPesqCliente", btnPesquisaCliente, "btnPesquisaCliente",
                                   "Pesquisar Cliente", lbCliente, "lbCliente");
    pnPesqEquipeVendas = PainelPesquisa(this, Panel2, "pnPesqEquipeVendas", btnPesqEquipeVendas, "btnPesqEquipeVendas",
                                        "Pesquisar Equipe de Vendas", lbEquipeVendas, "lbEquipeVendas");
    pnPesqRegiaoVenda = PainelPesquisa(this, Panel2, "pnPesqRegiaoVenda", btnPesqRegiaoVenda, "btnPesqRegiaoVenda",
                                       "Pesquisar Região de Vendas", lbRegiaoVenda, "lbRegiaoVenda");
    // The price-release panel sits at the bottom of Panel2; FormShow decides its visibility.
    pnl_aguardando_liberacao_preco = Cria<TPanel>(this, Panel2, "pnl_aguardando_liberacao_preco");
    pnl_aguardando_liberacao_preco->SetAlign(alBottom);
    cb_somente_aguardando_liberacao =
        Cria<TCheckBox>(this, pnl_aguardando_liberacao_preco, "cb_somente_aguardando_liberacao");
    cb_somente_aguardando_liberacao->SetCaption("Somente Pedidos aguardando li&beração de preço");

    pnlProducaoEncomenda = Cria<TPanel>(this, pnTop, "pnlProducaoEncomenda");
    pnlProducaoEncomenda->SetAlign(alRight);
    pnlProducaoEncomenda->SetWidth(198);
    gbProducaoEncomenda = Cria<TGroupBox>(this, pnlProducaoEncomenda, "gbProducaoEncomenda");
    gbProducaoEncomenda->SetAlign(alClient);
    ckbProducaoSobEncomenda = Caixa(this, gbProducaoEncomenda, "ckbProducaoSobEncomenda", "&Produção sob Encomenda");
    ckbProducaoSobEncomendaPlanejamento =
        Caixa(this, gbProducaoEncomenda, "ckbProducaoSobEncomendaPlanejamento", "Planejamento");
    ckbProducaoSobEncomendaProduzindo =
        Caixa(this, gbProducaoEncomenda, "ckbProducaoSobEncomendaProduzindo", "Produzindo");
    ckbProducaoSobEncomendaFinalizado =
        Caixa(this, gbProducaoEncomenda, "ckbProducaoSobEncomendaFinalizado", " Finalizado");
    ckbProducaoSobEncomendaEstoque = Caixa(this, gbProducaoEncomenda, "ckbProducaoSobEncomendaEstoque", " Estoque");

    pnSituacoes = Cria<TPanel>(this, pnTop, "pnSituacoes");
    pnSituacoes->SetAlign(alRight);
    pnSituacoes->SetWidth(242);
    gbSituacoes = Cria<TGroupBox>(this, pnSituacoes, "gbSituacoes");
    gbSituacoes->SetAlign(alClient);
    cbSituacoes = Caixa(this, gbSituacoes, "cbSituacoes", " &Todas Situações ");
    // caixa is a reference to the form's own pointer member, so the assignment in the loop fills
    // cbIncompletos and the others, not a copy.
    struct Situacao {
        TCheckBox*& caixa;
        const char* nome;
        const char* titulo;
        TColor cor;
    };
    const Situacao situacoes[] = {
        {cbIncompletos, "cbIncompletos", " Incompletos", clRed},
        {cbPendentes, "cbPendentes", " Pendentes", RGB(30, 144, 255)},
        {cbAprovados, "cbAprovados", " Aprovados", clBlue},
        {cbEmExpedicao, "cbEmExpedicao", " Em Expedição", RGB(60, 179, 113)},
        {cbFaturados, "cbFaturados", " Faturados", clGray},
        {cbCancelados, "cbCancelados", " Cancelados", RGB(140, 0, 140)},
        {cbReprovados, "cbReprovados", " Reprovados", RGB(255, 111, 40)},
        {cbExpedidos, "cbExpedidos", " Expedidos", clGreen},
    };
    // Each situation box is bold in its own colour and left out of the tab order.
    for (const Situacao& s : situacoes) {
        s.caixa = Caixa(this, gbSituacoes, s.nome, s.titulo);
        s.caixa->Font().SetStyle({fsBold});
        s.caixa->Font().SetColor(s.cor);
        s.caixa->SetTabStop(false);
    }
    // Its own text colour, which the row colours take before the caption font's.
    cbEmExpedicao->SetTextColor(RGB(0, 255, 128));
    // The master box over two columns of situations.
    DispoeEmLinhas(gbSituacoes, {{cbSituacoes},
                                 {cbIncompletos, cbReprovados},
                                 {cbPendentes, cbExpedidos},
                                 {cbAprovados},
                                 {cbEmExpedicao},
                                 {cbFaturados},
                                 {cbCancelados}});
    // The situations at the right edge, the production boxes left of them.
    pnSituacoes->SetLeft(1249 - 242);
    // With the client width of 1249 set in the constructor and panel widths of 242 and 198, the
    // situations start at 1007 and the production boxes at 809; the four numbers have to change
    // together.
    pnlProducaoEncomenda->SetLeft(1249 - 242 - 198);
}

void TF_DigitacaoPedido::criaGrade()
{
    // The base form's New stays disabled and its Delete is hidden as button and menu item,
    // matching a grid that allows neither inserting nor deleting; cxButton1 is made hidden.
    B_Novo->SetEnabled(false);
    B_Exclui->SetVisible(false);
    Exclui1->SetVisible(false);
    cxButton1 = CriaBotao<TSpeedButton>(this, ToolBar1, "cxButton1", "", "");
    cxButton1->SetVisible(false);
    Localiza1 = CriaItemMenu(this, PopupMenu1, "Localiza1", "Localiza");

    // One grid, filling what the panels leave, with an order level over an item level.
    grd_Pedido = Cria<TcxGrid>(this, this, "grd_Pedido");
    grd_Pedido->SetAlign(alClient);
    lvl_Pedido = grd_Pedido->Levels().Add();
    lvl_Pedido->SetName("lvl_Pedido");
    view_Pedido = grd_Pedido->CreateView<TcxGridDBBandedTableView>();
    view_Pedido->SetName("view_Pedido");
    lvl_Pedido->SetGridView(view_Pedido);
    view_Pedido->DataController().SetDataSource(DS_MainTable);
    // SEQUENCIAL_PEDIDO is the key the view identifies order rows by, and the item level's master
    // key below.
    view_Pedido->DataController().SetKeyFieldNames("SEQUENCIAL_PEDIDO");
    view_Pedido->OptionsView().SetFooter(true);
    view_Pedido->OptionsView().SetGroupByBox(false);
    view_Pedido->OptionsView().SetExpandButtonsForEmptyDetails(false);
    view_Pedido->OptionsData().SetInserting(false);
    view_Pedido->OptionsData().SetDeleting(false);
    cxStyleRepository1 = Cria<TcxStyleRepository>(this, "cxStyleRepository1");
    cxStyleLinhaImpar = cxStyleRepository1->CreateStyle();
    cxStyleLinhaImpar->SetName("cxStyleLinhaImpar");
    cxStyleLinhaImpar->SetColor(RGB(244, 244, 244));
    view_Pedido->Styles().SetContentOdd(cxStyleLinhaImpar);
    cxStyle1 = cxStyleRepository1->CreateStyle();
    cxStyle1->SetName("cxStyle1");
    cxStyle1->SetColor(static_cast<TColor>(8454143));
    // Bands are added in kBandas order, which is what lets ColunaPedido::banda and the band
    // constants index them.
    for (const char* titulo : kBandas) {
        view_Pedido->Bands().Add()->SetCaption(titulo);
    }
    // The first band stays fixed at the left, 392 wide, and the print band fixed at the right, 51
    // wide, so both stay in view while the other bands scroll.
    view_Pedido->Bands().Items(0)->SetFixedKind(fkLeft);
    view_Pedido->Bands().Items(0)->SetWidth(392);
    // Every column the list holds and the grid does not show stays out of the user's reach.
    view_Pedido->Bands().Items(kBandaOculta)->SetVisible(false);
    view_Pedido->Bands().Items(kBandaImprime)->SetFixedKind(fkRight);
    view_Pedido->Bands().Items(kBandaImprime)->SetWidth(51);
    // Each column is named view_Pedido plus its field, e.g. view_PedidoNUMERO_PEDIDO, bound to
    // that field, placed in its band and given its format; editing is on only in the print band.
    for (const ColunaPedido& c : kColunasPedido) {
        TcxGridDBBandedColumn* coluna = view_Pedido->CreateColumn();
        coluna->SetName(std::string("view_Pedido") + c.campo);
        coluna->SetCaption(c.titulo);
        coluna->DataBinding().SetFieldName(c.campo);
        coluna->Position().SetBandIndex(c.banda);
        coluna->Properties().SetDisplayFormat(c.formato);
        coluna->Options().SetEditing(c.banda == kBandaImprime);
    }
    // The creation moment comes as text with its seconds; a date editor shows it to the minute.
    view_Pedido->GetColumnByFieldName("DATA_CRIACAO_TRATADA")->Properties().SetDateEdit(true);
    TcxGridColumnProperties& imprime = view_Pedido->GetColumnByFieldName("SELECIONA")->Properties();
    // The print box stores 1 when ticked and 0 when not, and ImmediatePost writes the value to the
    // dataset at once instead of waiting for the row to be left.
    imprime.SetCheckBox(Variant(1), Variant(0));
    imprime.SetImmediatePost(true);
    imprime.OnEditValueChanged = [this](TObject* s) { view_PedidoSELECIONAPropertiesEditValueChanged(s); };

    TcxDataSummaryItems& rodape = view_Pedido->DataController().Summary().FooterSummaryItems();
    // The order count sits under NUMERO_PEDIDO but sums the QTD_PEDIDOS field. Its text is blank
    // when the sum is null or formats to 0, and otherwise reads like 12 Pedidos.
    TcxDataSummaryItem* pedidos = rodape.Add(view_Pedido->GetColumnByFieldName("NUMERO_PEDIDO"), skSum, ",0");
    pedidos->SetFieldName("QTD_PEDIDOS");
    pedidos->OnGetText = [](TcxDataSummaryItem*, const Variant& valor, bool, std::string& texto) {
        const std::string soma = valor.IsNull() ? "0" : FormatFloat(",0", valor.AsFloat());
        texto = soma == "0" ? "" : soma + " Pedidos";
    };
    rodape.Add(view_Pedido->GetColumnByFieldName("PESO"), skSum, ",0.000");
    rodape.Add(view_Pedido->GetColumnByFieldName("TOTAL_DESCONTOS"), skSum, ",0.00");
    rodape.Add(view_Pedido->GetColumnByFieldName("VALOR_TOTAL_GRID"), skSum, ",0.00");
    // A summary item with no column, whose text is always Quantidade->.
    TcxDataSummaryItem* quantidade = rodape.Add();
    quantidade->OnGetText = [](TcxDataSummaryItem*, const Variant&, bool, std::string& texto) {
        texto = "Quantidade->";
    };

    // The item level is a child of the order level: each order's rows are the items whose
    // SEQUENCIAL_PEDIDO matches it, with SEQUENCIAL_ITEM_PEDIDO as their key.
    lvl_ItemPedido = lvl_Pedido->Add();
    lvl_ItemPedido->SetName("lvl_ItemPedido");
    view_ItemPedido = grd_Pedido->CreateView<TcxGridDBTableView>();
    view_ItemPedido->SetName("view_ItemPedido");
    lvl_ItemPedido->SetGridView(view_ItemPedido);
    TcxGridDBDataController& itens = view_ItemPedido->DataController();
    itens.SetDataSource(DS_ItemPedido);
    itens.SetKeyFieldNames("SEQUENCIAL_ITEM_PEDIDO");
    itens.SetMasterKeyFieldNames("SEQUENCIAL_PEDIDO");
    itens.SetDetailKeyFieldNames("SEQUENCIAL_PEDIDO");
    itens.DataModeController().SetDetailInSQLMode(true);
    // The items are read-only in the grid: no editing, inserting or deleting.
    view_ItemPedido->OptionsData().SetEditing(false);
    view_ItemPedido->OptionsData().SetInserting(false);
    view_ItemPedido->OptionsData().SetDeleting(false);
    view_ItemPedido->OptionsView().SetFooter(true);
    view_ItemPedido->OptionsView().SetGroupByBox(false);
    view_ItemPedido->OptionsBehavior().SetGoToNextCellOnEnter(true);
    for (const ColunaItem& c : kColunasItem) {
        TcxGridDBColumn* coluna = view_ItemPedido->CreateColumn();
        coluna->SetName(std::string("view_ItemPedido") + c.campo);
        coluna->SetCaption(c.titulo);
        coluna->DataBinding().SetFieldName(c.campo);
        coluna->Properties().SetDisplayFormat(c.formato);
        coluna->SetWidth(c.largura);
    }
    view_ItemPedido->GetColumnByFieldName("TIPO_UNIDADE_MEDIDA")->SetVisible(false);
    // Item footers sum the value with two decimals and the quantity, net weight and original
    // quantity with three.
    TcxDataSummaryItems& rodapeItens = itens.Summary().FooterSummaryItems();
    rodapeItens.Add(view_ItemPedido->GetColumnByFieldName("VALOR_TOTAL"), skSum, ",0.00");
    for (const char* campo : {"QUANTIDADE", "PESO_LIQUIDO", "QUANTIDADE_ORIGINAL"}) {
        rodapeItens.Add(view_ItemPedido->GetColumnByFieldName(campo), skSum, ",0.000");
    }
}

void TF_DigitacaoPedido::criaBarras()
{
    // pnlBottom, 30 high, holds the six flat 28-pixel selection, expand and export buttons;
    // Panel1, 66 high, the three large action buttons; both are bottom-aligned.
    pnlBottom = Cria<TPanel>(this, this, "pnlBottom");
    pnlBottom->SetAlign(alBottom);
    pnlBottom->SetHeight(30);
    struct Botao {
        TSpeedButton*& botao;
        const char* nome;
        const char* dica;
        TGlifo glifo;
    };
    const Botao botoes[] = {
        {b_SelecionarTodos, "b_SelecionarTodos", "Selecionar Todos", TGlifo::MarcaTodos},
        {b_DesmarcarTodos, "b_DesmarcarTodos", "Desmarcar Todos", TGlifo::DesmarcaTodos},
        {b_InverterSelecao, "b_InverterSelecao", "Inverter Seleção", TGlifo::InverteSelecao},
        {b_Expandir, "b_Expandir", "Expandir Ítens", TGlifo::Expande},
        {b_Retrair, "b_Retrair", "Retrair Ítens", TGlifo::Retrai},
        {btnExportaExcel, "btnExportaExcel", "Exportar para Excel", TGlifo::Planilha},
    };
    for (const Botao& b : botoes) {
        // b.botao refers to the form's member, so each button lands in its field before its glyph
        // and size are set.
        b.botao = CriaBotao<TSpeedButton>(this, pnlBottom, b.nome, "", b.dica);
        DefineGlifo(b.botao, b.glifo);
        b.botao->SetWidth(28);
        b.botao->SetHeight(28);
        b.botao->SetFlat(true);
    }

    Panel1 = Cria<TPanel>(this, this, "Panel1");
    Panel1->SetAlign(alBottom);
    Panel1->SetHeight(66);
    B_Carregamento = CriaBotao<TSpeedButton>(this, Panel1, "B_Carregamento", "&Gerar Romaneio", "");
    B_Cancela = CriaBotao<TSpeedButton>(this, Panel1, "B_Cancela", "&Cancela", "Cancelar Pedido");
    B_MoverPedido =
        CriaBotao<TSpeedButton>(this, Panel1, "B_MoverPedido", "&Mover", "Mover o pedido para outra Empresa");
    // The three action buttons share size and a bold navy font.
    for (TSpeedButton* b : {B_Carregamento, B_Cancela, B_MoverPedido}) {
        b->SetWidth(144);
        b->SetHeight(40);
        b->SetFlat(true);
        b->Font().SetStyle({fsBold});
        b->Font().SetColor(clNavy);
    }

    // The sales team and region panels are made with height 0, so their labels take no room.
    pnlEquipeVenda = Cria<TPanel>(this, this, "pnlEquipeVenda");
    pnlEquipeVenda->SetHeight(0);
    lblEqpVenda = CriaRotulo(this, pnlEquipeVenda, "lblEqpVenda", "");
    pnlRegiaoVenda = Cria<TPanel>(this, this, "pnlRegiaoVenda");
    pnlRegiaoVenda->SetHeight(0);
    lblRegVenda = CriaRotulo(this, pnlRegiaoVenda, "lblRegVenda", "");
}

void TF_DigitacaoPedido::ligaEventos()
{
    // Runs after criaFiltros, criaGrade and criaBarras because every control it binds must already
    // exist.
    view_Pedido->OnFocusedRecordChanged = [this](TcxCustomGridTableView* v, TcxCustomGridRecord* a,
                                                 TcxCustomGridRecord* f,
                                                 bool n) { view_PedidoFocusedRecordChanged(v, a, f, n); };
    view_Pedido->OnCustomDrawCell = [this](TcxCustomGridTableView* v, TcxCanvas* c, TcxGridTableDataCellViewInfo* i,
                                           bool& d) { view_PedidoCustomDrawCell(v, c, i, d); };
    view_Pedido->OnCellDblClick = [this](TcxCustomGridTableView* v, TcxGridTableDataCellViewInfo* i, TMouseButton b,
                                         TShiftState s, bool& h) { view_PedidoCellDblClick(v, i, b, s, h); };
    view_ItemPedido->OnCustomDrawCell = [this](TcxCustomGridTableView* v, TcxCanvas* c, TcxGridTableDataCellViewInfo* i,
                                               bool& d) { view_ItemPedidoCustomDrawCell(v, c, i, d); };
    Q_ItemPedido->BeforeOpen = [this](TDataSet* d) { Q_ItemPedidoBeforeOpen(d); };
    Q_ItemPedido->AfterOpen = [this](TDataSet* d) { Q_ItemPedidoAfterOpen(d); };

    b_SelecionarTodos->OnClick = [this](TObject* s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->OnClick = [this](TObject* s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->OnClick = [this](TObject* s) { b_InverterSelecaoClick(s); };
    b_Expandir->OnClick = [this](TObject* s) { b_ExpandirClick(s); };
    b_Retrair->OnClick = [this](TObject* s) { b_RetrairClick(s); };
    btnExportaExcel->OnClick = [this](TObject* s) { btnExportaExcelClick(s); };
    cxButton1->OnClick = [this](TObject* s) { cxButton1Click(s); };
    Altera1->OnClick = [this](TObject* s) { Altera1Click(s); };
    Exclui1->OnClick = [this](TObject* s) { Exclui1Click(s); };

    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    // The Localiza menu item runs the same handler as B_Localiza and is linked to it.
    Localiza1->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    Localiza1->SetLinkedControl(B_Localiza);
    // Company, period and search-field choices act on close-up, after the user picks, not on every
    // move in the list; the search box reacts to typing, focus and keys.
    ComboEmpresa->OnCloseUp = [this](TObject* s) { ComboEmpresaCloseUp(s); };
    ComboPeriodo->OnCloseUp = [this](TObject* s) { ComboPeriodoCloseUp(s); };
    ComboCampo->OnCloseUp = [this](TObject* s) { ComboCampoCloseUp(s); };
    Word_Search->OnChange = [this](TObject* s) { Word_SearchChange(s); };
    Word_Search->OnEnter = [this](TObject* s) { Word_SearchEnter(s); };
    Word_Search->OnExit = [this](TObject* s) { Word_SearchExit(s); };
    Word_Search->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { Word_SearchKeyDown(s, k, sh); };
    btnPesquisaCliente->OnClick = [this](TObject* s) { btnPesquisaClienteClick(s); };
    btnPesqEquipeVendas->OnClick = [this](TObject* s) { btnPesqEquipeVendasClick(s); };
    btnPesqRegiaoVenda->OnClick = [this](TObject* s) { btnPesqRegiaoVendaClick(s); };
    // Each situation and production box has its own handler, beside cbSituacoes for all
    // situations.
    cbSituacoes->OnClick = [this](TObject* s) { cbSituacoesClick(s); };
    cbIncompletos->OnClick = [this](TObject* s) { cbIncompletosClick(s); };
    cbPendentes->OnClick = [this](TObject* s) { cbPendentesClick(s); };
    cbAprovados->OnClick = [this](TObject* s) { cbAprovadosClick(s); };
    cbEmExpedicao->OnClick = [this](TObject* s) { cbEmExpedicaoClick(s); };
    cbFaturados->OnClick = [this](TObject* s) { cbFaturadosClick(s); };
    cbCancelados->OnClick = [this](TObject* s) { cbCanceladosClick(s); };
    cbReprovados->OnClick = [this](TObject* s) { cbReprovadosClick(s); };
    cbExpedidos->OnClick = [this](TObject* s) { cbExpedidosClick(s); };
    ckbProducaoSobEncomenda->OnClick = [this](TObject* s) { ckbProducaoSobEncomendaClick(s); };
    ckbProducaoSobEncomendaPlanejamento->OnClick = [this](TObject* s) { ckbProducaoSobEncomendaPlanejamentoClick(s); };
    ckbProducaoSobEncomendaProduzindo->OnClick = [this](TObject* s) { ckbProducaoSobEncomendaProduzindoClick(s); };
    ckbProducaoSobEncomendaFinalizado->OnClick = [this](TObject* s) { ckbProducaoSobEncomendaFinalizadoClick(s); };
    ckbProducaoSobEncomendaEstoque->OnClick = [this](TObject* s) { ckbProducaoSobEncomendaEstoqueClick(s); };
    cb_somente_aguardando_liberacao->OnClick = [this](TObject* s) { cb_somente_aguardando_liberacaoClick(s); };
}
