// The order form: its construction in one sequence (the header panels, the tabs, the client's
// situation box, the queries and the binding of every handler). Its data-aware controls are bound to
// the order list's data sources in FormCreate, so the list must exist whenever the form does.
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheComum.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "approvals/U_LiberacaoPreco.h"
#include "framework/C_Form5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_Login_Confirmacao.h"
#include "framework/U_MotivoSintegra.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "grid/Editors.h"
#include "grid/Grid.h"
#include "grid/Hint.h"
#include "grid/TableView.h"
#include "order_items/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "orders/U_DigitacaoPedido.h"
#include "vcl/DBGrids.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

using namespace detalhe_pedido;

// The single order form that the rest of the program reaches. The destructor clears it only when
// it still points to the form being destroyed.
TF_DigitacaoPedidoDetalhe* F_DigitacaoPedidoDetalhe = nullptr;

// Program-wide; it starts at 0, and nothing in this file changes it.
double vCodigoIndiceDolar = 0;

// The current order form seen through its header interface. It is null whenever no order form
// exists, which callers such as ConsultaClienteNotaRemessaSituacaoSEFAZ test for.
TDigitacaoPedidoCabecalho* CabecalhoPedido()
{
    return F_DigitacaoPedidoDetalhe;
}

// The same form seen through its items' interface, null under the same rule.
TDigitacaoPedidoItens* ItensPedido()
{
    return F_DigitacaoPedidoDetalhe;
}

namespace {

// The width of the customer's situation box and of the registry box under it.
constexpr int kLarguraSituacaoCliente = 240;

// A data-aware control on its field; its data source is set once the list is there.
template <class T>
T* Ligado(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& campo)
{
    // Only the field is set here; the control shows nothing until it is given a data source.
    auto* c = Cria<T>(owner, parent, name);
    c->SetDataField(campo);
    return c;
}

// A row of a header panel or tab: a panel across its parent, of its own height.
TPanel* Linha(TComponent* owner, TWinControl* parent, const std::string& name, int altura)
{
    // Each row is top-aligned with a fixed height, so a parent's height must leave room for all
    // the rows inside it.
    auto* p = Cria<TPanel>(owner, parent, name);
    p->SetAlign(alTop);
    p->SetHeight(altura);
    return p;
}

TTabSheet* Aba(TComponent* owner, TPageControl* paginas, const std::string& name, const std::string& titulo)
{
    // The sheet gets no parent of its own. Joining the page control places it after the sheets
    // added before it, so the call order is the tabs' order.
    auto* t = Cria<TTabSheet>(owner, nullptr, name);
    t->SetCaption(titulo);
    t->SetPageControl(paginas);
    return t;
}

TDBMemo* Observacao(TF_DigitacaoPedidoDetalhe* form, TGroupBox*& grupo, const std::string& nomeGrupo,
                    const std::string& titulo, const std::string& nomeMemo, const std::string& campo)
{
    // The group box is written into the caller's member through the reference and the memo is
    // returned, so one call fills both of an observation's members.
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

    // The close-order button stands out in bold navy on the toolbar.
    B_FecharPedido = CriaBotaoBarra(this, ToolBar1, "B_FecharPedido", "&Fechar", "Fechar Pedido");
    B_FecharPedido->Font().SetStyle({fsBold});
    B_FecharPedido->Font().SetColor(clNavy);

    // The screen top to bottom: the header panels, the tabs (the store distribution's among them),
    // the client's situation box and the observations at the foot.
    constroiCabecalho();
    constroiAbas();
    constroiSituacaoCliente();
    constroiObservacoes();
    // The queries: the header's look-ups and the items' first, the rest fill queries made there.
    constroiConsultas();
    constroiConsultasPreco();
    constroiConsultasBoletim();
    constroiConsultasSituacao();
    // Pausa sleeps the calling thread for the given number of milliseconds.
    Pausa = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };

    // The handlers are bound last. Their targets are the controls and queries built above, whose
    // pointers are not set before that.
    ligaEventos();
    ligaEventosEntrega();
}

void TF_DigitacaoPedidoDetalhe::constroiCabecalho()
{
    // All the header rows stack inside this top panel.
    Panel_Abaixo_DbEdits = Cria<TPanel>(this, this, "Panel_Abaixo_DbEdits");
    Panel_Abaixo_DbEdits->SetAlign(alTop);
    TPanel* topo = Panel_Abaixo_DbEdits;

    // The row heights are 30 for the order number, 24 for one-line rows and 48 for the two-line
    // client row.
    Panel7 = Linha(this, topo, "Panel7", 30);
    Label1 = CriaRotulo(this, Panel7, "Label1", "Pedido");
    DBText13 = Ligado<TDBText>(this, Panel7, "DBText13", "NUMERO_PEDIDO");
    // Letters 21 pixels high: 16 points on a 96-dpi screen.
    DBText13->Font().SetSize(16);
    DBText13->Font().SetStyle({fsBold});
    DBText13->Font().SetColor(clNavy);
    // The order's situation shows white on blue, centred, beside the order number.
    txtSituacaoPedido = Ligado<TDBText>(this, Panel7, "txtSituacaoPedido", "SITUACAO_PED");
    txtSituacaoPedido->Font().SetColor(clWhite);
    txtSituacaoPedido->Font().SetSize(16);
    txtSituacaoPedido->Font().SetStyle({fsBold});
    txtSituacaoPedido->SetColor(clBlue);
    txtSituacaoPedido->SetAlignment(taCenter);

    // The company, sales region, issue date and creation date share one 24-high row.
    Panel_Agente_Cliente = Linha(this, topo, "Panel_Agente_Cliente", 24);
    CriaRotulo(this, Panel_Agente_Cliente, "lblEmpresa", "Empresa");
    dbEmpresa = Ligado<TDBText>(this, Panel_Agente_Cliente, "dbEmpresa", "RAZAO_SOCIAL");
    CriaRotulo(this, Panel_Agente_Cliente, "lblRegiaoVenda", "Região de Venda");
    dbRegiaoVenda = Ligado<TDBText>(this, Panel_Agente_Cliente, "dbRegiaoVenda", "REGIAO_VENDA");
    CriaRotulo(this, Panel_Agente_Cliente, "lblDataEmissao", "Data");
    dbDataEmissao = Ligado<TDBText>(this, Panel_Agente_Cliente, "dbDataEmissao", "DATA_EMISSAO");
    CriaRotulo(this, Panel_Agente_Cliente, "lblCriacao", "Criação");
    dbCriacao = Ligado<TDBText>(this, Panel_Agente_Cliente, "dbCriacao", "CRIACAO");

    Panel_EquipeVenda = Linha(this, topo, "Panel_EquipeVenda", 24);
    CriaRotulo(this, Panel_EquipeVenda, "lblEquipeVenda", "Equipe de Venda");
    dbEquipeVenda = Ligado<TDBEdit>(this, Panel_EquipeVenda, "dbEquipeVenda", "CODIGO_EQUIPE_VENDA");
    b_EquipeVenda = CriaBotaoPesquisa(this, Panel_EquipeVenda, "b_EquipeVenda");
    DBText31 = Ligado<TDBText>(this, Panel_EquipeVenda, "DBText31", "DESCRICAO_EQUIPE_VENDA");

    // 48 high: the client on one line and the agent on the next.
    Panel_AgenteCliente = Linha(this, topo, "Panel_AgenteCliente", 48);
    CriaRotulo(this, Panel_AgenteCliente, "lblCliente", "Cliente");
    DBEdit4 = Ligado<TDBEdit>(this, Panel_AgenteCliente, "DBEdit4", "CODIGO_ENTIDADE_CLIENTE");
    B_Cliente = CriaBotaoPesquisa(this, Panel_AgenteCliente, "B_Cliente");
    DBText2 = Ligado<TDBText>(this, Panel_AgenteCliente, "DBText2", "NOME_CLIENTE");
    CriaRotulo(this, Panel_AgenteCliente, "lblAgente", "Agente");
    DBEdit1 = Ligado<TDBEdit>(this, Panel_AgenteCliente, "DBEdit1", "CODIGO_ENTIDADE_REPRESENTANTE");
    b_representante = CriaBotaoPesquisa(this, Panel_AgenteCliente, "b_representante");
    DBText16 = Ligado<TDBText>(this, Panel_AgenteCliente, "DBText16", "NOME_FANTASIA_REPRESENTANTE");

    Panel_Secao = Linha(this, topo, "Panel_Secao", 24);
    CriaRotulo(this, Panel_Secao, "lblSecao", "Seção");
    DBEdit9 = Ligado<TDBEdit>(this, Panel_Secao, "DBEdit9", "ID_SECAO_COMERCIAL");
    b_secao = CriaBotaoPesquisa(this, Panel_Secao, "b_secao");
    DBText30 = Ligado<TDBText>(this, Panel_Secao, "DBText30", "DESCRICAO_SECAO_COMERCIAL");

    // 144 is 96 for Panel4's four lines of 24 (category, price table, payment condition, charge
    // species), plus 24 each for the return invoice row and the delivery date row. The return
    // invoice row counts even while hidden.
    Panel_Categoria_Tabela_Condi_Esp = Linha(this, topo, "Panel_Categoria_Tabela_Condi_Esp", 144);
    Panel4 = Linha(this, Panel_Categoria_Tabela_Condi_Esp, "Panel4", 96);
    CriaRotulo(this, Panel4, "lblCategoria", "Categoria");
    DBEdit3 = Ligado<TDBEdit>(this, Panel4, "DBEdit3", "SEQUENCIAL_CATEGORIA_PEDIDO");
    B_Categoria = CriaBotaoPesquisa(this, Panel4, "B_Categoria");
    DBText1 = Ligado<TDBText>(this, Panel4, "DBText1", "DESCRICAO_CATEGORIA");
    CriaRotulo(this, Panel4, "lblTabelaPreco", "Tabela Preço");
    DBEdit5 = Ligado<TDBEdit>(this, Panel4, "DBEdit5", "NUMERO_TABELA");
    B_TabelaPreco = CriaBotaoPesquisa(this, Panel4, "B_TabelaPreco");
    DBText3 = Ligado<TDBText>(this, Panel4, "DBText3", "DESCRICAO_TABELA_PRECO");
    CriaRotulo(this, Panel4, "lblCondicaoPagamento", "Condição Pagamento");
    DBEdit6 = Ligado<TDBEdit>(this, Panel4, "DBEdit6", "CODIGO_CONDICAO_PAGAMENTO");
    B_CondicaoPagamento = CriaBotaoPesquisa(this, Panel4, "B_CondicaoPagamento");
    DBText4 = Ligado<TDBText>(this, Panel4, "DBText4", "DESCRICAO_CONDICAO_PAGAMENTO");
    CriaRotulo(this, Panel4, "lblEspecieCobranca", "Espécie Cobrança");
    DBEdit11 = Ligado<TDBEdit>(this, Panel4, "DBEdit11", "ID_ESPECIE_COBRANCA");
    B_EspeciePagamento = CriaBotaoPesquisa(this, Panel4, "B_EspeciePagamento");
    DBText5 = Ligado<TDBText>(this, Panel4, "DBText5", "DESCRICAO_ESPECIE_COBRANCA");

    pnlNotaDevolucao = Linha(this, Panel_Categoria_Tabela_Condi_Esp, "pnlNotaDevolucao", 24);
    // The return invoice's row starts hidden.
    pnlNotaDevolucao->SetVisible(false);
    CriaRotulo(this, pnlNotaDevolucao, "lblNotaDevolucao", "Chave Nota Devolução");
    DBNotaDevolucao = Ligado<TDBEdit>(this, pnlNotaDevolucao, "DBNotaDevolucao", "NOTA_DEVOLUCAO");
    b_nota_dev = CriaBotaoPesquisa(this, pnlNotaDevolucao, "b_nota_dev");
    DBtDev = Ligado<TDBText>(this, pnlNotaDevolucao, "DBtDev", "DESC_ENTRADA_DEV");

    pnlDataEntrega = Linha(this, Panel_Categoria_Tabela_Condi_Esp, "pnlDataEntrega", 24);
    // The delivery date edit starts disabled beside its check box, whose click goes to
    // CheckBox1Click.
    CheckBox1 = Cria<TCheckBox>(this, pnlDataEntrega, "CheckBox1");
    CheckBox1->SetCaption("Data Entrega");
    AdrockDBDateTimeEdit1 = Ligado<TDBEdit>(this, pnlDataEntrega, "AdrockDBDateTimeEdit1", "DATA_ENTREGA");
    AdrockDBDateTimeEdit1->SetEnabled(false);
}

void TF_DigitacaoPedidoDetalhe::constroiAbas()
{
    // The tabs fill what the header above, the observations below and the situation box leave
    // free.
    PageControl1 = Cria<TPageControl>(this, this, "PageControl1");
    PageControl1->SetAlign(alClient);

    Tab_Produto = Aba(this, PageControl1, "Tab_Produto", "&Produtos");
    // 48 high, holding the shipping forecast, the negotiated mix quantity box and the store
    // distribution check box.
    Panel_Previsao_Embarque = Linha(this, Tab_Produto, "Panel_Previsao_Embarque", 48);
    CriaRotulo(this, Panel_Previsao_Embarque, "lblPrevisaoEmbarque", "Previsão de Embarque");
    edtDataEmbarque = Ligado<TDBEdit>(this, Panel_Previsao_Embarque, "edtDataEmbarque", "DATA_EMBARQUE");
    gbQtdeNegociadaMixProduto = Cria<TGroupBox>(this, Panel_Previsao_Embarque, "gbQtdeNegociadaMixProduto");
    gbQtdeNegociadaMixProduto->SetCaption("Quantidade Negociada Por Pedido (Mix de Produtos)");
    edtQuantidadePrevista =
        Ligado<TDBEdit>(this, gbQtdeNegociadaMixProduto, "edtQuantidadePrevista", "QUANTIDADE_PREVISTA");
    CriaRotulo(this, gbQtdeNegociadaMixProduto, "lblRestante", "Restante");
    dbRestanteMixProduto =
        Ligado<TDBText>(this, gbQtdeNegociadaMixProduto, "dbRestanteMixProduto", "RESTANTE_MIX_PRODUTO");
    btnCalcular = CriaBotao<TSpeedButton>(this, gbQtdeNegociadaMixProduto, "btnCalcular", "&Calcular", "");
    ckbDistribuicaoRede = Cria<TCheckBox>(this, Panel_Previsao_Embarque, "ckbDistribuicaoRede");
    ckbDistribuicaoRede->SetCaption("Distribuição Rede");

    // The item buttons stand in a right-aligned column, and the grid takes the rest of the tab.
    Panel2 = Cria<TPanel>(this, Tab_Produto, "Panel2");
    Panel2->SetAlign(alRight);
    B_Adiciona = CriaBotao<TSpeedButton>(this, Panel2, "B_Adiciona", "&Adiciona", "Inclui Itens Pedido");
    B_Altera = CriaBotao<TSpeedButton>(this, Panel2, "B_Altera", "&Modifica", "Altera Itens Pedido");
    B_Exclui = CriaBotao<TSpeedButton>(this, Panel2, "B_Exclui", "&Exclui", "Exclui Itens Pedido");
    btnListaCortesProdutos =
        CriaBotao<TSpeedButton>(this, Panel2, "btnListaCortesProdutos", "Lista de Cortes de Produtos",
                                "Lista de Cortes de Produtos");
    btnCortarProdutoPedido =
        CriaBotao<TSpeedButton>(this, Panel2, "btnCortarProdutoPedido", "Cortar Produto", "Cortar Produto do Pedido");
    btnLiberarPrecoVenda =
        CriaBotao<TSpeedButton>(this, Panel2, "btnLiberarPrecoVenda", "Liberar Preço", "Liberar Preço de Venda");
    gbAdicionaItensBO = Cria<TGroupBox>(this, Panel2, "gbAdicionaItensBO");
    b_Composicao = CriaBotao<TSpeedButton>(this, gbAdicionaItensBO, "b_Composicao", "Incluir Produto Composição",
                                           "Inclui Produto Composição");
    B_AdicionaItens =
        CriaBotao<TSpeedButton>(this, gbAdicionaItensBO, "B_AdicionaItens", "Incluir Produto do Boletim",
                                "Inclui Produto do Boletim de Ocorrência");

    // Short captions keep the buttons' panel narrow, so the items grid keeps its columns in sight.
    btnListaCortesProdutos->SetCaption("Lista de Cortes");

    // The items grid is read-only: the view and each column refuse editing, so items change only
    // through the buttons and the popup menu.
    cxGridItens = Cria<TcxGrid>(this, Tab_Produto, "cxGridItens");
    cxGridItens->SetAlign(alClient);
    cxGridItensDBTV = cxGridItens->CreateView<TcxGridDBTableView>();
    cxGridItensDBTV->SetName("cxGridItensDBTV");
    cxGridItensDBTV->OptionsData().SetEditing(false);
    cxGridItensLevel1 = cxGridItens->Levels().Add();
    cxGridItensLevel1->SetName("cxGridItensLevel1");
    cxGridItensLevel1->SetGridView(cxGridItensDBTV);
    // No grouping box, a footer for the sums, and no filtering, moving or sorting, so the rows
    // keep the query's order.
    cxGridItensDBTV->OptionsView().SetGroupByBox(false);
    cxGridItensDBTV->OptionsView().SetFooter(true);
    cxGridItensDBTV->OptionsCustomize().SetColumnFiltering(false);
    cxGridItensDBTV->OptionsCustomize().SetColumnMoving(false);
    cxGridItensDBTV->OptionsCustomize().SetColumnSorting(false);
    // Makes a read-only column named after nome and bound to campo. The two may differ:
    // UNIDADES_VENDIDAS reads QUANTIDADE_ITEM_FATOR, and QUANTIDADE reads QUANTIDADE_ITEM.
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
    // Hidden, but still summed in the footer.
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
    // The loop adds hidden columns named and titled after their fields. The QUANTIDADE_ITEM_FATOR
    // one is kept for a footer sum, so that field is summed by two columns with different formats.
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
    // Footer sums by format: weight and original quantity with three decimals, total with two,
    // quantity and units with none. A total of 1234.5 shows as 1,234.50 where the locale groups
    // with commas.
    TcxDataSummaryItems& rodape = cxGridItensDBTV->DataController().Summary().FooterSummaryItems();
    rodape.Add(cxGridItensDBTVPESO, skSum, "###,##0.000");
    rodape.Add(cxGridItensDBTVVALOR_TOTAL, skSum, "###,##0.00");
    rodape.Add(cxGridItensDBTVQUANTIDADE, skSum, "###,##0");
    rodape.Add(cxGridItensDBTVQUANTIDADE_ORIGINAL, skSum, "###,##0.000");
    rodape.Add(fator, skSum, "###,##0");
    rodape.Add(cxGridItensDBTVUNIDADES_VENDIDAS, skSum, ",##0");
    cxHintStyleController1 = Cria<TcxHintStyleController>(this, "cxHintStyleController1");

    // A note at the foot of the products tab, hidden at first, about a unit price under the
    // allowed minimum.
    pnlMensagemGrid = Cria<TPanel>(this, Tab_Produto, "pnlMensagemGrid");
    pnlMensagemGrid->SetAlign(alBottom);
    pnlMensagemGrid->SetCaption("* Preço unitário venda menor que o preço mínimo permitido");
    pnlMensagemGrid->SetVisible(false);

    // The grid's popup menu. The "-" items are separators, and Ins, Ctrl+Enter and Ctrl+Del are
    // the shortcuts for adding, modifying and deleting.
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
    // Holds references to the form's members, so the loop below creates each discount's title,
    // edit and percent sign straight into its fields.
    struct Desconto {
        TLabel*& titulo;
        TDBEdit*& campo;
        TLabel*& percentual;
        const char* nome;
        const char* texto;
        const char* editor;
        const char* coluna;
    };
    // Three discounts: the promotional one, the special one, and the financial one, which is bound
    // to DESCONTO_DUPLICATA.
    for (const Desconto& d : {Desconto{lblDescontoPromocional, DBEdit2, lblPercentualPromocional, "Promocional",
                                       "Desconto Promocional", "DBEdit2", "DESCONTO_PROMOCIONAL"},
                              Desconto{lblDescontoEspecial, DBEdit7, lblPercentualEspecial, "Especial",
                                       "Desconto Especial", "DBEdit7", "DESCONTO_ESPECIAL"},
                              Desconto{lblDescontoFinanceiro, DBEdit8, lblPercentualFinanceiro, "Financeiro",
                                       "Desconto Financeiro", "DBEdit8", "DESCONTO_DUPLICATA"}}) {
        d.titulo = CriaRotulo(this, TabSheet1, std::string("lblDesconto") + d.nome, d.texto);
        d.campo = Ligado<TDBEdit>(this, TabSheet1, d.editor, d.coluna);
        d.percentual = CriaRotulo(this, TabSheet1, std::string("lblPercentual") + d.nome, "%");
    }
    // The Suframa note starts hidden.
    Label34 = CriaRotulo(this, TabSheet1, "Label34", "* Desconto referênte ao Suframa");
    Label34->SetVisible(false);

    Tab_LocalEntrega = Aba(this, PageControl1, "Tab_LocalEntrega", "&Entrega");
    // The delivery tab: three 24-high rows, then a page control with the delivery place and the
    // redelivery history filling the rest.
    pnlOrdem = Linha(this, Tab_LocalEntrega, "pnlOrdem", 24);
    CriaRotulo(this, pnlOrdem, "lblOrdem", "Ordem");
    dbOrdemCarregamento = Ligado<TDBEdit>(this, pnlOrdem, "dbOrdemCarregamento", "ORDEM_CARREGAMENTO");
    panelPedidoCliente = Linha(this, Tab_LocalEntrega, "panelPedidoCliente", 24);
    CriaRotulo(this, panelPedidoCliente, "lblPedidoCliente", "Pedido Cliente");
    DBEdit12 = Ligado<TDBEdit>(this, panelPedidoCliente, "DBEdit12", "PEDIDO_CLIENTE");
    // Fifteen characters at most, as its hint tells the user.
    DBEdit12->SetMaxLength(15);
    DBEdit12->SetHint("Tamanho máximo de 15 posições - TecnoSpeed");
    DBEdit12->SetShowHint(true);
    CriaRotulo(this, panelPedidoCliente, "lblFilialCliente", "Filial Cliente");
    dbFilialCliente = Ligado<TDBEdit>(this, panelPedidoCliente, "dbFilialCliente", "OBS_CONT");
    pnlNumeroReservado = Linha(this, Tab_LocalEntrega, "pnlNumeroReservado", 24);
    CriaRotulo(this, pnlNumeroReservado, "lblNumeroReservado", "Número Nota  Fiscal");
    dbNumeroReservadoNota = Ligado<TDBEdit>(this, pnlNumeroReservado, "dbNumeroReservadoNota", "NUMERO_RESERVADO_NOTA");
    CriaRotulo(this, pnlNumeroReservado, "lblSerieReservado", "Série");
    dbSerieReservadoNota = Ligado<TDBEdit>(this, pnlNumeroReservado, "dbSerieReservadoNota", "SERIE_RESERVADO_NOTA");
    PgC_LocalEntrega = Cria<TPageControl>(this, Tab_LocalEntrega, "PgC_LocalEntrega");
    PgC_LocalEntrega->SetAlign(alClient);
    TbS_Local = Aba(this, PgC_LocalEntrega, "TbS_Local", "Local");
    dbEnderecoCliente = Ligado<TDBText>(this, TbS_Local, "dbEnderecoCliente", "ENDERECO_CLIENTE");
    dbBairroCliente = Ligado<TDBText>(this, TbS_Local, "dbBairroCliente", "BAIRRO_CLIENTE");
    dbCidadeCliente = Ligado<TDBText>(this, TbS_Local, "dbCidadeCliente", "CIDADE_CLIENTE");
    dbCepCliente = Ligado<TDBText>(this, TbS_Local, "dbCepCliente", "CEP_CLIENTE");
    dbUfCliente = Ligado<TDBText>(this, TbS_Local, "dbUfCliente", "UF_CLIENTE");
    // Stores SEQUENCIAL_LOCAL_ENTREGA in the order and lists the places by ENDERECO_LOCAL_ENTREGA,
    // from DS_LocalEntrega once constroiConsultas sets it.
    DBLookupComboBox2 = Ligado<TDBLookupComboBox>(this, TbS_Local, "DBLookupComboBox2", "SEQUENCIAL_LOCAL_ENTREGA");
    DBLookupComboBox2->SetKeyField("SEQUENCIAL_LOCAL_ENTREGA");
    DBLookupComboBox2->SetListField("ENDERECO_LOCAL_ENTREGA");
    B_Local_Entrega = CriaBotaoPesquisa(this, TbS_Local, "B_Local_Entrega");
    // The delivery place's district, city, postcode and state labels start empty.
    lb_bairro_local_entrega = CriaRotulo(this, TbS_Local, "lb_bairro_local_entrega", "");
    lb_cidade_local_entrega = CriaRotulo(this, TbS_Local, "lb_cidade_local_entrega", "");
    lb_cep_local_entrega = CriaRotulo(this, TbS_Local, "lb_cep_local_entrega", "");
    lb_uf_local_entrega = CriaRotulo(this, TbS_Local, "lb_uf_local_entrega", "");
    // Two separate check boxes, the main address and another one, each with its own handler.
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
    // The redelivery history's six columns, each read-only and named after its field.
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
    lblValorFrete = CriaRotulo(this, TabFretes, "lblValorFrete", "Valor do Frete ");
    edtValorFrete = Ligado<TDBEdit>(this, TabFretes, "edtValorFrete", "VALOR_FRETE");
    CriaRotulo(this, TabFretes, "lblModalidadeFrete", "Modalidade Frete");
    // Stores CODIGO_MODALIDADE_FRETE and lists DESC_MODALIDADE from DS_ModalidadePadrao, which
    // constroiConsultas sets.
    dblkModalidadeFrete = Ligado<TDBLookupComboBox>(this, TabFretes, "dblkModalidadeFrete", "CODIGO_MODALIDADE_FRETE");
    dblkModalidadeFrete->SetKeyField("CODIGO_MODALIDADE_FRETE");
    dblkModalidadeFrete->SetListField("DESC_MODALIDADE");
    // Bound through its data binding to COBRAR_FRETE_VENDA; its change goes to
    // cxDBCheckBox1PropertiesChange.
    chkCobrarFrete = Cria<TcxDBCheckBox>(this, TabFretes, "chkCobrarFrete");
    chkCobrarFrete->SetCaption("Cobrar Frete do Cliente");
    chkCobrarFrete->DataBinding().SetDataField("COBRAR_FRETE_VENDA");

    Tab_Exp = Aba(this, PageControl1, "Tab_Exp", "E&xportação");
    CriaRotulo(this, Tab_Exp, "lblPortoOrigem", "Porto Origem");
    DBEdit14 = Ligado<TDBEdit>(this, Tab_Exp, "DBEdit14", "SEQUENCIAL_PORTO");
    b_porto = CriaBotaoPesquisa(this, Tab_Exp, "b_porto");
    dbDescricaoPorto = Ligado<TDBText>(this, Tab_Exp, "dbDescricaoPorto", "DESCRICAO_PORTO");

    tabRemessaContaOrdem = Aba(this, PageControl1, "tabRemessaContaOrdem", "Remessa por Conta e Ordem");
    CriaRotulo(this, tabRemessaContaOrdem, "lblClienteRemessa", "Cliente Nota Remessa");
    DBEdit15 = Ligado<TDBEdit>(this, tabRemessaContaOrdem, "DBEdit15", "CODIGO_CLIENTE_REMESSA");
    SpeedButton4 = CriaBotaoPesquisa(this, tabRemessaContaOrdem, "SpeedButton4");
    dbRazaoClienteRemessa =
        Ligado<TDBText>(this, tabRemessaContaOrdem, "dbRazaoClienteRemessa", "RAZAO_CLIENTE_REMESSA");
    // Hidden at first. ConsultaClienteNotaRemessaSituacaoSEFAZ shows it when the remittance client
    // has hold rows.
    tabRemessaContaOrdemPanelSituacaoSEFAZ =
        Cria<TPanel>(this, tabRemessaContaOrdem, "tabRemessaContaOrdemPanelSituacaoSEFAZ");
    CriaRotulo(this, tabRemessaContaOrdemPanelSituacaoSEFAZ, "lblSituacaoSefazRemessa", "Situação SEFAZ");
    tabRemessaContaOrdemPanelSituacaoSEFAZ->SetCaption("NEGATIVADO - INATIVO NA SEFAZ");
    tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);
    CriaRotulo(this, tabRemessaContaOrdem, "lblObservacaoRemessa", "Observação Dados Adic. Nota Remessa");
    DBMemoObservacaoNotaRemessa =
        Ligado<TDBMemo>(this, tabRemessaContaOrdem, "DBMemoObservacaoNotaRemessa", "OBSERVACAO_NOTA_REMESSA");

    // The store distribution tab comes after the remittance tab and before the commission tab,
    // because tabs follow their call order.
    constroiDistribuicaoRede();

    tabComissao = Aba(this, PageControl1, "tabComissao", "Comissão");
    DBGridComissao = Cria<TDBGrid>(this, tabComissao, "DBGridComissao");
    DBGridComissao->SetAlign(alClient);
    // The entries' running total stays in the query; the grid shows the entries themselves.
    for (auto [campo, titulo] :
         {std::pair{"DATA_CRIACAO", "Data Criação"}, {"DATA", "Data Liberação"}, {"ESPECIE_COMISSAO", "Espécie"},
          {"OPERACAO", "Operação"}, {"DOCUMENTO", "Documento"}, {"TITULO_LANCAMENTO", "Título Liberação"},
          {"VALOR_BASE", "Valor Base"}, {"ALIQUOTA_COMISSAO", "Aliquota (%)"}, {"VALOR_COMISSAO", "Valor Comissão"}}) {
        CriaColunaDBGrid(DBGridComissao, campo, titulo);
    }
}

void TF_DigitacaoPedidoDetalhe::constroiDistribuicaoRede()
{
    tabDistribuicaoRede = Aba(this, PageControl1, "tabDistribuicaoRede", "Distribuição Rede");
    pnlTopDistribuicaoRede = Cria<TPanel>(this, tabDistribuicaoRede, "pnlTopDistribuicaoRede");
    pnlTopDistribuicaoRede->SetAlign(alTop);
    pnlTopDistribuicaoRede->SetHeight(41);
    btnDestinos = CriaBotao<TSpeedButton>(this, pnlTopDistribuicaoRede, "btnDestinos", "Destinos",
                                          "Adicionar Clientes Distribuição");
    // Destinos stands flat at the right of the tab's top panel, with the stores glyph.
    btnDestinos->SetAlign(alRight);
    DefineGlifo(btnDestinos, TGlifo::Lojas);
    btnDestinos->SetFlat(true);

    Q_ItemDistribuicaoRede = CriaQuery(this, "Q_ItemDistribuicaoRede");
    UPD_ItemDistribuicaoRede = Cria<TUpdateSQL>(this, "UPD_ItemDistribuicaoRede");
    // Edits stay cached in the dataset until applied. Only ModifySQL is given, which matches a
    // view that forbids inserting and deleting.
    Q_ItemDistribuicaoRede->SetCachedUpdates(true);
    Q_ItemDistribuicaoRede->SetUpdateObject(UPD_ItemDistribuicaoRede);
    SqlItemDistribuicaoRede(Q_ItemDistribuicaoRede->SQL());
    SqlModificaDistribuicaoRede(UPD_ItemDistribuicaoRede->ModifySQL());
    DS_ItemDistribuicaoRede = Cria<TDataSource>(this, "DS_ItemDistribuicaoRede");
    DS_ItemDistribuicaoRede->SetDataSet(Q_ItemDistribuicaoRede);

    cxGridDistribuicaoRede = Cria<TcxGrid>(this, tabDistribuicaoRede, "cxGridDistribuicaoRede");
    cxGridDistribuicaoRede->SetAlign(alClient);
    // Two bands. Band 0 is fixed at the left and 531 wide, exactly its six columns: 61 + 205 + 74
    // + 78 + 29 + 84. Band 1, "Distribuição", holds the quantities.
    TcxGridDBBandedTableView* v = cxGridDistribuicaoRede->CreateView<TcxGridDBBandedTableView>();
    cxGridDistribuicaoRedeDBBTV = v;
    v->SetName("cxGridDistribuicaoRedeDBBTV");
    v->DataController().SetDataSource(DS_ItemDistribuicaoRede);
    v->OptionsView().SetGroupByBox(false);
    v->OptionsView().SetHeaderHeight(32);
    v->OptionsData().SetInserting(false);
    v->OptionsData().SetDeleting(false);
    // Enter moves to the next cell.
    v->OptionsBehavior().SetGoToNextCellOnEnter(true);
    cxGridDistribuicaoRedeLevel = cxGridDistribuicaoRede->Levels().Add();
    cxGridDistribuicaoRedeLevel->SetName("cxGridDistribuicaoRedeLevel");
    cxGridDistribuicaoRedeLevel->SetGridView(v);
    TcxGridBand* itens = v->Bands().Add();
    itens->SetFixedKind(fkLeft);
    itens->SetWidth(531);
    v->Bands().Add()->SetCaption("Distribuição");

    // Makes a read-only column in the given band, with filtering and moving off; a width of 0
    // keeps the default width.
    auto coluna = [v](const std::string& campo, const std::string& titulo, int banda, int largura) {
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
    // The product columns of band 0 also refuse focus, so moving with Enter never lands on them.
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
    // The distributed total can take focus but cannot be edited.
    cxGridDistribuicaoRedeDBBTVTOTAL_DISTRIBUIDO = coluna("TOTAL_DISTRIBUIDO", "Total   Distribuido", 0, 84);
    // The row's distribution id is kept in band 1, hidden.
    cxGridDistribuicaoRedeDBBTVID_PEDIDO_DISTRIBUICAO_REDE = coluna("ID_PEDIDO_DISTRIBUICAO_REDE", "", 1, 0);
    cxGridDistribuicaoRedeDBBTVID_PEDIDO_DISTRIBUICAO_REDE->SetVisible(false);
    // One editable quantity column per distribution slot, from 1 to kColunasDistribuicao. Each
    // sits at column index n of band 1, is at least 100 wide and starts with an empty caption.
    for (int n = 1; n <= kColunasDistribuicao; ++n) {
        TcxGridDBBandedColumn* c = coluna(ColunaDistribuicao("QUANTIDADE_", n), "", 1, 100);
        c->Position().SetColIndex(n);
        c->SetMinWidth(100);
        c->Options().SetEditing(true);
        TcxGridColumnProperties& p = c->Properties();
        // Three decimals, centred, with each change posted to the dataset at once.
        p.SetCurrencyEdit(3);
        p.SetAlignment(taCenter);
        p.SetDisplayFormat("");
        p.SetImmediatePost(true);
        // The handler captures n, so one validation method knows which slot's value it is judging.
        p.OnValidate = [this, n](TObject* s, Variant& valor, std::string& erro, bool& falha) {
            cxGridDistribuicaoRedeDBBTVQUANTIDADEPropertiesValidate(n, s, valor, erro, falha);
        };
        // The list's style applies only if the list exists while this form is being built.
        if (F_DigitacaoPedido != nullptr) {
            c->Styles().SetContent(F_DigitacaoPedido->cxStyle1);
        }
        // Kept in slot order: element n - 1 is slot n.
        cxGridDistribuicaoRedeDBBTVQUANTIDADE.push_back(c);
    }
}

void TF_DigitacaoPedidoDetalhe::constroiSituacaoCliente()
{
    // The box keeps its width whatever it shows: its texts break into lines inside it, and the tabs
    // beside it keep theirs.
    gbSituacaoCliente = Cria<TGroupBox>(this, this, "gbSituacaoCliente");
    gbSituacaoCliente->SetCaption("Situação do Cliente ");
    // The same width as the SEFAZ box under it, through kLarguraSituacaoCliente.
    gbSituacaoCliente->SetWidth(kLarguraSituacaoCliente);
    pnlSituacao = Cria<TPanel>(this, gbSituacaoCliente, "pnlSituacao");
    // Each figure after the label that names it, the customer's and then the network's.
    TLabel* lblLimiteCredito = CriaRotulo(this, pnlSituacao, "lblLimiteCredito", "Limite Crédito");
    dbLimiteCreditoC = Ligado<TDBText>(this, pnlSituacao, "dbLimiteCreditoC", "VALOR_CREDITO_TOTAL");
    dbLimiteCreditoR = Ligado<TDBText>(this, pnlSituacao, "dbLimiteCreditoR", "VALOR_CREDITO_TOTAL");
    TLabel* lblTolerancia = CriaRotulo(this, pnlSituacao, "lblTolerancia", "Tolerância");
    dbTolLimiteCreditoC = Ligado<TDBText>(this, pnlSituacao, "dbTolLimiteCreditoC", "VALOR_TOLERANCIA_CTG");
    dbTolLimiteCreditoR = Ligado<TDBText>(this, pnlSituacao, "dbTolLimiteCreditoR", "VALOR_TOLERANCIA_CTG");
    TLabel* lblDebito = CriaRotulo(this, pnlSituacao, "lblDebito", "Débito");
    dbDebitoC = Ligado<TDBText>(this, pnlSituacao, "dbDebitoC", "VALOR_DEBITO_FINANCEIRO");
    dbDebitoR = Ligado<TDBText>(this, pnlSituacao, "dbDebitoR", "VALOR_DEBITO_FINANCEIRO");
    TLabel* lblPedidosPendentes = CriaRotulo(this, pnlSituacao, "lblPedidosPendentes", "Pedidos Pendentes");
    dbPedPendenteC = Ligado<TDBText>(this, pnlSituacao, "dbPedPendenteC", "VALOR_DEBITO_PED_EXIBICAO");
    dbPedPendenteR = Ligado<TDBText>(this, pnlSituacao, "dbPedPendenteR", "VALOR_DEBITO_PED_EXIBICAO");
    TLabel* lblSaldo = CriaRotulo(this, pnlSituacao, "lblSaldo", "Saldo");
    dbSaldoC = Ligado<TDBText>(this, pnlSituacao, "dbSaldoC", "VALOR_DISPONIVEL_EXIBICAO");
    dbSaldoR = Ligado<TDBText>(this, pnlSituacao, "dbSaldoR", "VALOR_DISPONIVEL_EXIBICAO");
    Label20 = CriaRotulo(this, pnlSituacao, "Label20", "Limite p/ Pedido");
    dbLimitePedidoC = Ligado<TDBText>(this, pnlSituacao, "dbLimitePedidoC", "VALOR_LIMITE_PEDIDO");
    dbLimitePedidoR = Ligado<TDBText>(this, pnlSituacao, "dbLimitePedidoR", "VALOR_LIMITE_PEDIDO_REDE");
    // The network's figures start hidden, so the box first shows the customer's. Each pair reads
    // the same field, except the order limit, where the network's reads VALOR_LIMITE_PEDIDO_REDE.
    for (TDBText* rede :
         {dbLimitePedidoR, dbLimiteCreditoR, dbTolLimiteCreditoR, dbDebitoR, dbSaldoR, dbPedPendenteR}) {
        rede->SetVisible(false);
    }
    DBText6 = Ligado<TDBText>(this, pnlSituacao, "DBText6", "DESCRICAO_SITUACAO");
    // The figures stand in a column to the right of their labels, the customer's or the network's;
    // the situation under them.
    DispoeEmLinhas(pnlSituacao, {{lblLimiteCredito, dbLimiteCreditoC, dbLimiteCreditoR},
                                 {lblTolerancia, dbTolLimiteCreditoC, dbTolLimiteCreditoR},
                                 {lblDebito, dbDebitoC, dbDebitoR},
                                 {lblPedidosPendentes, dbPedPendenteC, dbPedPendenteR},
                                 {lblSaldo, dbSaldoC, dbSaldoR},
                                 {Label20, dbLimitePedidoC, dbLimitePedidoR},
                                 {DBText6}});
    pnlVencimentos = Cria<TPanel>(this, gbSituacaoCliente, "pnlVencimentos");
    dbVencimentos = Ligado<TDBText>(this, pnlVencimentos, "dbVencimentos", "VENCIMENTOS");
    B_SolicitaCredito = CriaBotao<TSpeedButton>(this, pnlVencimentos, "B_SolicitaCredito", "Solicitar &Crédito", "");
    TLabel* lblMinimoParcela = CriaRotulo(this, pnlVencimentos, "lblMinimoParcela", "Mínimo Parcela");
    dbMinimoParcela = Ligado<TDBText>(this, pnlVencimentos, "dbMinimoParcela", "DESCR_VALOR_MIN_PARCELA");
    // The due dates, the least instalment and the request under them: the box stays narrow.
    DispoeEmLinhas(pnlVencimentos, {{dbVencimentos}, {lblMinimoParcela, dbMinimoParcela}, {B_SolicitaCredito}});
    pnlSituacaoPagamento = Cria<TPanel>(this, gbSituacaoCliente, "pnlSituacaoPagamento");
    TLabel* lblSituacaoPagamento =
        CriaRotulo(this, pnlSituacaoPagamento, "lblSituacaoPagamento", "Situação Pagamento");
    dbSituacaoPagamento =
        Ligado<TDBText>(this, pnlSituacaoPagamento, "dbSituacaoPagamento", "DESCRICAO_CARTAO_SITUACAO");
    // Opens the history of the payment transactions.
    btnSituacaoPagamento = CriaBotaoPesquisa(this, pnlSituacaoPagamento, "btnSituacaoPagamento");
    btnSituacaoPagamento->SetHint("Consultar Histórico das Transações de Pagamento");
    DispoeEmLinhas(pnlSituacaoPagamento, {{lblSituacaoPagamento, btnSituacaoPagamento}, {dbSituacaoPagamento}});
    Panel5 = Cria<TPanel>(this, gbSituacaoCliente, "Panel5");
    btnAtualizaLimiteCredito =
        CriaBotao<TSpeedButton>(this, Panel5, "btnAtualizaLimiteCredito", "Atualizar Situação do Cliente", "");
    pnlLogoAnaliseCredito = Cria<TPanel>(this, Panel5, "pnlLogoAnaliseCredito");
    // The credit analysis logo starts hidden.
    pnlLogoAnaliseCredito->SetVisible(false);
    imgFoto = Cria<TImage>(this, pnlLogoAnaliseCredito, "imgFoto");
    dbObsAtualizacaoLimiteCredito =
        Ligado<TDBMemo>(this, Panel5, "dbObsAtualizacaoLimiteCredito", "OBSERVACAO_ATUALIZACAO");
    for (TDBText* texto : {DBText6, dbVencimentos, dbSituacaoPagamento}) {
        texto->SetWordWrap(true);
    }
    gbConsultaSefaz = Cria<TGroupBox>(this, this, "gbConsultaSefaz");
    gbConsultaSefaz->SetCaption("Situação Cliente Sefaz");
    gbConsultaSefaz->SetWidth(kLarguraSituacaoCliente);
    TLabel* lblSituacaoSefaz = CriaRotulo(this, gbConsultaSefaz, "lblSituacaoSefaz", "Situação");
    // Its first text is CONSULTAR SINTEGRA, wrapped inside the box.
    txtSituacaoConsultaSefaz = CriaRotulo(this, gbConsultaSefaz, "txtSituacaoConsultaSefaz", "CONSULTAR SINTEGRA");
    txtSituacaoConsultaSefaz->SetWordWrap(true);
    btnHabilitaPedido = CriaBotao<TSpeedButton>(this, gbConsultaSefaz, "btnHabilitaPedido", "&Habilitar Pedido", "");
    DispoeEmLinhas(gbConsultaSefaz, {{lblSituacaoSefaz}, {txtSituacaoConsultaSefaz}, {btnHabilitaPedido}});
}

void TF_DigitacaoPedidoDetalhe::constroiObservacoes()
{
    // Bottom-aligned and 1016 wide, like the form's client width.
    pnObervacao = Cria<TPanel>(this, this, "pnObervacao");
    pnObervacao->SetAlign(alBottom);
    pnObervacao->SetWidth(1016);
    // Four memos, for the order, shipping, the invoice body and billing. They are bound to
    // OBSERVACAO_PEDIDO, OBSERVACAO, OBSERVACAO_CORPO_NOTA and OBSERVACAO_NOTA.
    DBMemo5 = Observacao(this, gbObservacaoPedido, "gbObservacaoPedido", " Observações do Pedido ", "DBMemo5",
                         "OBSERVACAO_PEDIDO");
    DBMemo1 = Observacao(this, gbObservacaoExpedicao, "gbObservacaoExpedicao", " Observações de Expedição ", "DBMemo1",
                         "OBSERVACAO");
    DBMemo2 = Observacao(this, gbObservacaoCorpoNota, "gbObservacaoCorpoNota", " Observações do Corpo da Nota  ",
                         "DBMemo2", "OBSERVACAO_CORPO_NOTA");
    DBMemo3 = Observacao(this, gbObservacaoFaturamento, "gbObservacaoFaturamento", " Observações Faturamento",
                         "DBMemo3", "OBSERVACAO_NOTA");
}

void TF_DigitacaoPedidoDetalhe::constroiConsultas()
{
    // Runs after the screen is built because it binds controls made there: the credit figures, the
    // items grid, the delivery combo, the freight combo, the history view and the commission grid.
    Q_Cliente = CriaQuery(this, "Q_Cliente");
    SqlCliente(Q_Cliente->SQL());
    Q_Entidade = CriaQuery(this, "Q_Entidade");
    SqlEntidade(Q_Entidade->SQL());
    // The parameter's type is fixed as float ahead of any value.
    Q_Entidade->ParamByName("CODIGO_ENTIDADE")->SetDataType(ftFloat);

    Q_Credito_Cliente = CriaQuery(this, "Q_Credito_Cliente");
    DsQ_Credito_Cliente = Cria<TDataSource>(this, "DsQ_Credito_Cliente");
    DsQ_Credito_Cliente->SetDataSet(Q_Credito_Cliente);
    // Every figure of the situation box, the customer's and the network's alike, reads this one
    // source.
    for (TDBText* t :
         {dbLimiteCreditoC, dbTolLimiteCreditoC, dbSaldoC, dbLimitePedidoC, dbPedPendenteC, dbDebitoC, dbLimitePedidoR,
          dbLimiteCreditoR, dbTolLimiteCreditoR, dbDebitoR, dbSaldoR, dbPedPendenteR, DBText6, dbVencimentos}) {
        t->SetDataSource(DsQ_Credito_Cliente);
    }
    dbObsAtualizacaoLimiteCredito->SetDataSource(DsQ_Credito_Cliente);
    // Q_CreditoCliente and Q_CreditoClienteRPL are separate from Q_Credito_Cliente, which feeds
    // the box.
    Q_CreditoCliente = CriaQuery(this, "Q_CreditoCliente");
    SqlCreditoCliente(Q_CreditoCliente->SQL());
    Q_CreditoClienteRPL = CriaQuery(this, "Q_CreditoClienteRPL");
    SqlCreditoClienteRpl(Q_CreditoClienteRPL->SQL());
    Q_Categoria = CriaQuery(this, "Q_Categoria");
    SqlCategoria(Q_Categoria->SQL());
    Q_Pedidos_Dia = CriaQuery(this, "Q_Pedidos_Dia");
    SqlPedidosDia(Q_Pedidos_Dia->SQL());
    prcAtualizaHistCreditoCliente =
        CriaProcedimento(this, "prcAtualizaHistCreditoCliente", "KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE");
    Q_LogoAnaliseCredito = CriaQuery(this, "Q_LogoAnaliseCredito");
    SqlLogoAnaliseCredito(Q_LogoAnaliseCredito->SQL());
    DsLogoAnaliseCredito = Cria<TDataSource>(this, "DsLogoAnaliseCredito");
    DsLogoAnaliseCredito->SetDataSet(Q_LogoAnaliseCredito);
    Q_ValidaBotaoSolicitaCredito = CriaQuery(this, "Q_ValidaBotaoSolicitaCredito");
    SqlPermissaoSolicitaCredito(Q_ValidaBotaoSolicitaCredito->SQL());

    // Items are edited with cached updates; their inserts, changes and deletions go through
    // UpdQ_Item_Pedido when applied.
    UpdQ_Item_Pedido = Cria<TUpdateSQL>(this, "UpdQ_Item_Pedido");
    SqlInsereItemPedido(UpdQ_Item_Pedido->InsertSQL());
    SqlModificaItemPedido(UpdQ_Item_Pedido->ModifySQL());
    SqlExcluiItemPedido(UpdQ_Item_Pedido->DeleteSQL());
    Q_Item_Pedido = CriaQuery(this, "Q_Item_Pedido");
    Q_Item_Pedido->SetCachedUpdates(true);
    Q_Item_Pedido->SetUpdateObject(UpdQ_Item_Pedido);
    SqlItemPedido(Q_Item_Pedido->SQL());
    // Null until the dollar index is first set.
    Q_Item_Pedido->ParamByName("V_INDICE_DOLAR")->SetDataType(ftFloat);
    DSQ_Item_Pedido = Cria<TDataSource>(this, "DSQ_Item_Pedido");
    DSQ_Item_Pedido->SetDataSet(Q_Item_Pedido);
    // The items grid reads this query.
    cxGridItensDBTV->DataController().SetDataSource(DSQ_Item_Pedido);
    Q_Peso = CriaQuery(this, "Q_Peso");
    SqlPeso(Q_Peso->SQL());
    Q_UpdateItemPedido = CriaQuery(this, "Q_UpdateItemPedido");
    SqlUpdateItemPedido(Q_UpdateItemPedido->SQL());
    Q_ExcluirPedido = CriaQuery(this, "Q_ExcluirPedido");
    SqlExcluiItensPedido(Q_ExcluirPedido->SQL());

    Q_LocalEntrega = CriaQuery(this, "Q_LocalEntrega");
    SqlLocalEntrega(Q_LocalEntrega->SQL());
    DS_LocalEntrega = Cria<TDataSource>(this, "DS_LocalEntrega");
    DS_LocalEntrega->SetDataSet(Q_LocalEntrega);
    DBLookupComboBox2->SetListSource(DS_LocalEntrega);
    // The customer's address texts read the delivery places' query.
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

    // Pairs of a member's address and a component name, so each member gets a bare query named
    // after itself; their statements follow in the next builders.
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
    // SqlColunasDistribuicao returns its text, which is added as it stands.
    Q_LocalizaColuna->SQL().Add(SqlColunasDistribuicao());
}

void TF_DigitacaoPedidoDetalhe::constroiConsultasPreco()
{
    SqlPplTabelaPreco(Q_PPL_TABELA_PRECO->SQL());

    SqlTabelasPrecoCliente(Q_VerificaTabelaPrecoCliente->SQL());

    SqlCalculaFator(Q_CALCULA_FATOR->SQL());
    SqlTruncaValor(Q_Valor->SQL());
    SqlTipoComissao(Q_TipoComissao->SQL());
    SqlLotesItem(Q_VerificaExpedicao->SQL());

    SqlLiberacaoPreco(Q_LiberacaoPreco->SQL());
}

void TF_DigitacaoPedidoDetalhe::constroiConsultasBoletim()
{
    SqlItensBoletim(Q_boletim_ocorrencia_dev_item->SQL());
    // The bulletin items are held as cached updates.
    Q_boletim_ocorrencia_dev_item->SetCachedUpdates(true);

    // The procedure's parameters are declared here, all float: four inputs (bulletin, product,
    // order invoiced again, destination client) and three outputs (quantity, weight and gross
    // weight to invoice again).
    spQuantidadeRefaturar = CriaProcedimento(this, "spQuantidadeRefaturar",
                                             "KAVRO_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO");
    for (const char* entrada :
         {"p_id_boletim_ocorrencia", "p_sequencial_produto", "p_sequencial_pedido_refatura", "p_cliente_destino"}) {
        spQuantidadeRefaturar->Params().CreateParam(ftFloat, entrada, ptInput);
    }
    for (const char* saida : {"p_quantidade_refaturar", "p_peso_refaturar", "p_qtde_peso_bruto_refatura"}) {
        spQuantidadeRefaturar->Params().CreateParam(ftFloat, saida, ptOutput);
    }

    SqlItemRefaturamento(Q_IncluirItemRefaturamento->SQL());
    // Cached: new rows go in through UpdQ_Item_Refaturado when applied.
    Q_IncluirItemRefaturamento->SetCachedUpdates(true);
    UpdQ_Item_Refaturado = Cria<TUpdateSQL>(this, "UpdQ_Item_Refaturado");
    SqlInsereItemRefaturado(UpdQ_Item_Refaturado->InsertSQL());
    Q_IncluirItemRefaturamento->SetUpdateObject(UpdQ_Item_Refaturado);

    SqlComposicao(Q_Composicao->SQL());
}

void TF_DigitacaoPedidoDetalhe::constroiConsultasSituacao()
{
    SqlSituacaoPedido(Q_BuscaSituacao->SQL());

    SqlEspecieCobranca(Q_EspecieCobranca->SQL());
    // Typed float ahead of any value, like Q_Entidade's parameter.
    Q_EspecieCobranca->ParamByName("ID_ESPECIE_COBRANCA")->SetDataType(ftFloat);

    SqlComissaoPedido(Q_ItemComissao->SQL());
    // Typed float ahead of any value.
    Q_ItemComissao->ParamByName("sequencial_pedido")->SetDataType(ftFloat);
}

void TF_DigitacaoPedidoDetalhe::ligaEventos()
{
    // The form's own events go to its methods of the same names.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    B_FecharPedido->OnClick = [this](TObject* s) { B_FecharPedidoClick(s); };
    B_Grava->OnClick = [this](TObject* s) { B_GravaClick(s); };
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    // The handler decides through pode whether the form may close.
    OnCloseQuery = [this](TObject* s, bool& pode) { FormCloseQuery(s, pode); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    Q_ItemComissao->AfterOpen = [this](TDataSet* d) { Q_ItemComissaoAfterOpen(d); };

    // Adapters that turn a member method and the form into a handler of the event's signature:
    // tecla for keys, clique for plain events, and evento below for dataset events.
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
    // The freight check box's change goes to cxDBCheckBox1PropertiesChange.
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
    // All nine dataset events of the items query go to the form's methods.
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
    // Each button and its popup item share one handler, so both routes do the same.
    B_Adiciona->OnClick = clique(&F::B_AdicionaClick, this);
    Adiciona2->OnClick = clique(&F::B_AdicionaClick, this);
    B_Altera->OnClick = clique(&F::B_AlteraClick, this);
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
    Adiciona2->SetLinkedControl(B_Adiciona);
    Exclui2->SetLinkedControl(B_Exclui);
    ListadeCortesdeProdutos1->SetLinkedControl(btnListaCortesProdutos);
    CortarProduto1->SetLinkedControl(btnCortarProdutoPedido);
    IncluirProdutoBoletim1->SetLinkedControl(B_AdicionaItens);
    IncluirProdutoComposicao1->SetLinkedControl(b_Composicao);
    btnLiberarPrecoVenda->OnClick = clique(&F::btnLiberarPrecoVendaClick, this);
    B_SolicitaCredito->OnClick = clique(&F::B_SolicitaCreditoClick, this);
    btnSituacaoPagamento->OnClick = clique(&F::btnSituacaoPagamentoClick, this);
    btnAtualizaLimiteCredito->OnClick = clique(&F::btnAtualizaLimiteCreditoClick, this);
    btnHabilitaPedido->OnClick = clique(&F::btnHabilitaPedidoClick, this);
    edtQuantidadePrevista->OnExit = clique(&F::edtQuantidadePrevistaExit, this);
    btnCalcular->OnClick = clique(&F::btnCalcularClick, this);
    // These four handlers use plain lambdas instead of the adapters.
    Q_Cliente->AfterOpen = [this](TDataSet* d) { Q_ClienteAfterOpen(d); };
    Q_Categoria->AfterOpen = [this](TDataSet* d) { Q_CategoriaAfterOpen(d); };
    Q_Credito_Cliente->AfterOpen = [this](TDataSet* d) { Q_Credito_ClienteAfterOpen(d); };
    Q_CondicaoDesconto->BeforeOpen = [this](TDataSet* d) { Q_CondicaoDescontoBeforeOpen(d); };
    btnDestinos->OnClick = clique(&F::btnDestinosClick, this);
    ckbDistribuicaoRede->OnClick = clique(&F::ckbDistribuicaoRedeClick, this);
    Q_ItemDistribuicaoRede->AfterOpen = evento(&F::Q_ItemDistribuicaoRedeAfterOpen, this);
    Q_ItemDistribuicaoRede->BeforePost = evento(&F::Q_ItemDistribuicaoRedeBeforePost, this);
    Q_ItemDistribuicaoRede->AfterPost = evento(&F::Q_ItemDistribuicaoRedeAfterPost, this);
    cxGridDistribuicaoRede->OnExit = clique(&F::cxGridDistribuicaoRedeExit, this);
}

void TF_DigitacaoPedidoDetalhe::ligaEventosEntrega()
{
    using F = TF_DigitacaoPedidoDetalhe;
    // Adapters like those in ligaEventos, typed by member pointer, for the delivery, port,
    // remittance and return invoice controls.
    auto clique = [this](void (F::*metodo)(TObject*)) { return [this, metodo](TObject* s) { (this->*metodo)(s); }; };
    auto tecla = [this](void (F::*metodo)(TObject*, Word&, TShiftState)) {
        return [this, metodo](TObject* s, Word& k, TShiftState sh) { (this->*metodo)(s, k, sh); };
    };
    AdrockDBDateTimeEdit1->OnEnter = clique(&F::AdrockDBDateTimeEdit1Enter);
    AdrockDBDateTimeEdit1->OnExit = clique(&F::AdrockDBDateTimeEdit1Exit);
    // The date edit's change goes to AdrockDBDateTimeEdit1PropertiesChange.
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
    // Cleared only when it holds this form, so a newer form in the pointer stays; once cleared,
    // CabecalhoPedido and ItensPedido give null.
    if (F_DigitacaoPedidoDetalhe == this) {
        F_DigitacaoPedidoDetalhe = nullptr;
    }
}
