// The cut list: both lists of the client's cuts with their converted figures and stock, the
// in-memory ticks, the discard and the recovery into the order on the form.
#include "order_items/U_DigitacaoPedidoListaCortesProdutos.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/U_Componentes.h"
#include "order_items/U_DigitacaoPedidoCorteProduto.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

// Global instance pointer; the destructor clears it, but only while it still points at the form
// being destroyed.
TF_DigitacaoPedidoListaCortesProdutos* F_DigitacaoPedidoListaCortesProdutos = nullptr;

namespace {

// Key under which the ticked item sequences go into the IN-clause table. The discard and recovery
// blocks read KAVRO.CLAUSULA_IN with CHAVE = 19 written into their text, so this value and those
// statements must stay equal.
const int kChaveCortes = 19;

// The cut items with their figures: kilograms and units of the cut, its value and, with `estoque`,
// the product's stock today. `condicoes` closes the inner query; the stock joins only where a row
// exists, so a list with the stock shows only products that have one.
void SqlCortes(TStringList& sql, const char* colunas, const char* condicoes, bool estoque)
{
    // `colunas` comes before C.*, so "0 FLAG," gives each row a FLAG that starts at 0. The total
    // uses kilograms when the product's unit is KG and units otherwise. For example, PESO_CORTE
    // 12.5 at VALOR_UNITARIO 3.2 gives 40.00.
    sql.Add("SELECT " + std::string(colunas) + " C.*,");
    sql.Add("       ROUND(CASE WHEN C.UNIDADE_PRODUTO = 'KG' THEN C.PESO_CORTE ELSE C.QTDE_CORTE END *");
    sql.Add("             C.VALOR_UNITARIO, 2) VALOR_TOTAL_ITEM");
    sql.Add("  FROM (");
    sql.Add("SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PRODUTO, IT.QUANTIDADE_CORTE, IT.TIPO_UNIDADE_MEDIDA,");
    sql.Add("       IT.VALOR_UNITARIO, IT.VALOR_UNITARIO_TABELA, IT.MODO_EMBARQUE, IT.DATA_CORTE, IT.USUARIO_CORTE,");
    sql.Add("       IT.JUSTIFICATIVA_CORTE, IT.DATA_DESCARTE, IT.USUARIO_DESCARTE, P.NUMERO_PEDIDO,");
    sql.Add("       PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO, PR.CODIGO_UNIDADE_MEDIDA UNIDADE_PRODUTO,");
    // A cut taken in units ('U') gets its weight as units times the average stock weight, to 3
    // decimals. For example, 4 units at 2.35 kg give 9.400 kg.
    sql.Add("       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN ROUND(IT.QUANTIDADE_CORTE * IT.PESO_MEDIO_ESTOQUE, 3)");
    sql.Add("            ELSE IT.QUANTIDADE_CORTE END PESO_CORTE,");
    sql.Add("       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE_CORTE");
    // A cut taken by weight gets its units as weight over average weight plus 0.499, rounded, so
    // any fraction from about 0.001 upward counts as a whole unit. For example, 10 kg at 3 kg
    // gives 3.333 + 0.499 = 3.832, which rounds to 4. NULLIF turns a zero average weight into NULL
    // instead of a division error.
    sql.Add("            ELSE ROUND(IT.QUANTIDADE_CORTE / NULLIF(IT.PESO_MEDIO_ESTOQUE, 0) + 0.499) END QTDE_CORTE,");
    // The trailing comma is added only when the stock columns follow, so the select list stays
    // valid in both forms.
    sql.Add(std::string("       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN 'UN' ELSE 'KG' END CODIGO_UNIDADE_MEDIDO") +
            (estoque ? "," : ""));
    if (estoque) {
        sql.Add("       S.QTDE_DISPONIVEL_PRODUCAO DISPONIVEL_CAIXA, S.PESO_DISPONIVEL_PRODUCAO DISPONIVEL_PESO");
    }
    sql.Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("  JOIN KAVRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO");
    if (estoque) {
        // The trailing comma joins the table function by a plain cross join. It is called with the
        // order's company, the product's material and today's date with the time cut off. The
        // WHERE on the next lines then keeps only the function row of the same product.
        sql.Add("  JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO,");
        sql.Add("       TABLE(KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(P.CODIGO_EMPRESA, 0, PR.CODIGO_MATERIAL,");
        sql.Add("             TRUNC(SYSDATE), NULL)) S");
        sql.Add(" WHERE S.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO");
    } else {
        sql.Add("  JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
        // "1 = 1" gives the non-stock form a WHERE too, so in both forms `condicoes` can be
        // appended starting with AND.
        sql.Add(" WHERE 1 = 1");
    }
    // `condicoes` must begin with AND, because it follows a WHERE in both branches.
    sql.Add(condicoes);
    sql.Add("       ) C");
}

const char* const kCondicoesLista =
    "   AND P.CODIGO_CLIENTE = DECODE(:CODIGO_CLIENTE, 0, P.CODIGO_CLIENTE, :CODIGO_CLIENTE)\n"
    "   AND (:LISTA_PEDIDOS = 0 OR P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

// Both lists go by the product code as a number; a code with anything but digits (it is text) comes
// after the numbered ones, in its own order, instead of failing the conversion.
const char* const kOrdemCodigo =
    "CASE WHEN TRANSLATE(C.CODIGO_PRODUTO, 'x0123456789', 'x') IS NULL THEN TO_NUMBER(C.CODIGO_PRODUTO) END,"
    " C.CODIGO_PRODUTO";

// One grid column: the dataset field, its caption (an empty caption hides it), the band index it
// sits in and its display format (empty for none).
struct TColunaCorte {
    const char* campo;
    const char* titulo;
    int banda;
    const char* formato;
};

// Both lists show the product, the order and the cut with its unit and price; `antes` goes first,
// `depois` after them.
std::vector<TColunaCorte> ColunasCorte(std::initializer_list<TColunaCorte> antes,
                                       std::initializer_list<TColunaCorte> depois)
{
    std::vector<TColunaCorte> colunas(antes);
    // The shared columns use bands 0 to 2, so every caller's band list needs at least three
    // entries.
    colunas.insert(colunas.end(), {{"CODIGO_PRODUTO", "Código", 0, ""},
                                   {"DESCRICAO_PRODUTO", "Descrição", 0, ""},
                                   {"NUMERO_PEDIDO", "Pedido", 0, ""},
                                   {"QTDE_CORTE", "Qtde", 1, ""},
                                   {"PESO_CORTE", "KG", 1, "###,##0.000"},
                                   {"CODIGO_UNIDADE_MEDIDO", "Unid.", 2, ""},
                                   {"VALOR_UNITARIO", "Vlr. Unit.", 2, "###,##0.0000"}});
    colunas.insert(colunas.end(), depois);
    return colunas;
}

// Builds a grid that fills `parent`, with one banded view bound to `fonte`. The view and its
// columns are named from `nome` ("DBBTV" plus the field name), so the names must be unique on the
// form. The caller finds the grid itself again by `nome`. The grid allows no inserting or
// deleting, and each column is read-only here.
TcxGridDBBandedTableView* Grade(TForm* form, TWinControl* parent, const std::string& nome, TDataSource* fonte,
                                const std::vector<const char*>& bandas, const std::vector<TColunaCorte>& colunas)
{
    auto* grade = Cria<TcxGrid>(form, parent, nome);
    grade->SetAlign(alClient);
    auto* view = grade->CreateView<TcxGridDBBandedTableView>();
    view->SetName(nome + "DBBTV");
    grade->Levels().Add()->SetGridView(view);
    view->DataController().SetDataSource(fonte);
    // The item sequence identifies each record. MarcaMostrados reads this field through the data
    // controller to find each shown row again in the dataset.
    view->DataController().SetKeyFieldNames("SEQUENCIAL_ITEM_PEDIDO");
    view->OptionsView().SetFooter(true);
    view->OptionsView().SetGroupByBox(false);
    view->OptionsData().SetInserting(false);
    view->OptionsData().SetDeleting(false);
    for (const char* banda : bandas) {
        view->Bands().Add()->SetCaption(banda);
    }
    for (const TColunaCorte& c : colunas) {
        TcxGridDBBandedColumn* coluna = view->CreateColumn();
        coluna->SetName(nome + "DBBTV" + c.campo);
        coluna->SetCaption(c.titulo);
        coluna->DataBinding().SetFieldName(c.campo);
        coluna->Position().SetBandIndex(c.banda);
        coluna->Properties().SetDisplayFormat(c.formato);
        coluna->Options().SetEditing(false);
        // A column with an empty caption stays bound but hidden. SEQUENCIAL_ITEM_PEDIDO is kept in
        // the pending grid this way.
        coluna->SetVisible(std::string(c.titulo) != "");
    }
    return view;
}

// Walks a dataset with its controls quiet and puts the cursor back on the row it stood on.
class TVoltaAoRegistro {
public:
    // The bookmark is taken before the controls go quiet. The destructor returns to it only if it
    // is still valid; otherwise the cursor stays where the walk left it.
    explicit TVoltaAoRegistro(TDataSet* d) : d_(d), atual_(d->GetBookmark()) { d_->DisableControls(); }
    ~TVoltaAoRegistro()
    {
        if (d_->BookmarkValid(atual_)) {
            d_->GotoBookmark(atual_);
        }
        d_->EnableControls();
    }
    TVoltaAoRegistro(const TVoltaAoRegistro&) = delete;
    TVoltaAoRegistro& operator=(const TVoltaAoRegistro&) = delete;

private:
    TDataSet* d_;
    TBookmark atual_;
};

// The footer sums of these columns, in their display formats.
void SomasNoRodape(TcxGridDBBandedTableView& view, std::initializer_list<const char*> campos)
{
    // Each field must name a column that exists in the view, because the sum reuses that column's
    // display format.
    TcxDataSummaryItems& somas = view.DataController().Summary().FooterSummaryItems();
    for (const char* campo : campos) {
        TcxGridColumn* c = view.GetColumnByFieldName(campo);
        somas.Add(c, skSum, c->Properties().DisplayFormat());
    }
}

}  // namespace

// Builds the whole form in code. Each popup item runs the same handler as its toolbar button and
// is linked to it. The handlers check the button's Enabled state, so the popup honours what the
// pending list's AfterOpen set.
TF_DigitacaoPedidoListaCortesProdutos::TF_DigitacaoPedidoListaCortesProdutos(TComponent* owner) : TF_Single_Form5(owner)
{
    SetName("F_DigitacaoPedidoListaCortesProdutos");
    SetCaption("Lista de Cortes de Produtos");
    btnDescartar = CriaBotao<TToolButton>(this, ToolBar1, "btnDescartar", "&Descartar", "Descartar Produto");
    btnRecuperar = CriaBotao<TToolButton>(this, ToolBar1, "btnRecuperar", "&Recuperar", "Recuperar Produto");
    Descartar1 = CriaItemMenu(this, PopupMenu3, "Descartar1", "Descartar");
    Recuperar1 = CriaItemMenu(this, PopupMenu3, "Recuperar1", "Recuperar ");
    btnDescartar->OnClick = [this](TObject* s) { btnDescartarClick(s); };
    Descartar1->OnClick = [this](TObject* s) { btnDescartarClick(s); };
    btnRecuperar->OnClick = [this](TObject* s) { btnRecuperarClick(s); };
    Recuperar1->OnClick = [this](TObject* s) { btnRecuperarClick(s); };
    Descartar1->SetLinkedControl(btnDescartar);
    Recuperar1->SetLinkedControl(btnRecuperar);

    pnlFiltro = Cria<TPanel>(this, this, "pnlFiltro");
    pnlFiltro->SetAlign(alTop);
    rdgTipoFiltro = Cria<TRadioGroup>(this, pnlFiltro, "rdgTipoFiltro");
    rdgTipoFiltro->Items().Add("Todos");
    rdgTipoFiltro->Items().Add("Meu Pedido");
    rdgTipoFiltro->SetColumns(2);
    rdgTipoFiltro->SetItemIndex(0);
    btnSelecionarTodos = CriaBotao<TButton>(this, pnlFiltro, "btnSelecionarTodos", "Selecionar Todos", "");
    btnDesmarcarTodos = CriaBotao<TButton>(this, pnlFiltro, "btnDesmarcarTodos", "Desmarcar Todos", "");
    btnInverterSelecao = CriaBotao<TButton>(this, pnlFiltro, "btnInverterSelecao", "Inverter Seleção", "");
    btnSelecionarTodos->OnClick = [this](TObject* s) { btnSelecionarTodosClick(s); };
    btnDesmarcarTodos->OnClick = [this](TObject* s) { btnDesmarcarTodosClick(s); };
    btnInverterSelecao->OnClick = [this](TObject* s) { btnInverterSelecaoClick(s); };
    // The filter across, the three selection buttons side by side under it.
    DispoeEmLinhas(pnlFiltro, {{rdgTipoFiltro}, {btnSelecionarTodos, btnDesmarcarTodos, btnInverterSelecao}});

    pgcCortes = Cria<TPageControl>(this, this, "pgcCortes");
    pgcCortes->SetAlign(alClient);
    // The tabs are created with no parent and joined to the page control through SetPageControl.
    tabPendentes = Cria<TTabSheet>(this, nullptr, "tabPendentes");
    tabPendentes->SetCaption("Pendentes");
    tabPendentes->SetPageControl(pgcCortes);
    tabDescartados = Cria<TTabSheet>(this, nullptr, "tabDescartados");
    tabDescartados->SetCaption("Descartados");
    tabDescartados->SetPageControl(pgcCortes);

    // The ticks live in memory: the update object writes nothing.
    Q_Pendentes = CriaQuery(this, "Q_Pendentes");
    // Pending cuts are those not discarded, with a positive cut quantity, and not fully redeemed.
    // For example, cut 10 and redeemed 10 drops out, while cut 10 and redeemed 4 stays.
    SqlCortes(Q_Pendentes->SQL(), "/*PRG #8959*/ 0 FLAG,",
              (std::string(kCondicoesLista) + "\n   AND IT.DATA_DESCARTE IS NULL AND IT.USUARIO_DESCARTE IS NULL"
                                              "\n   AND NVL(IT.QUANTIDADE_CORTE, 0) > 0"
                                              "\n   AND NVL(IT.QUANTIDADE_CORTE, 0) <> NVL(IT.QUANTIDADE_RESGATADA, 0)")
                  .c_str(),
              true);
    // Orders the rows by product code, then oldest cut first.
    Q_Pendentes->SQL().Add(std::string(" ORDER BY ") + kOrdemCodigo + ", C.DATA_CORTE");
    UPD_Pendentes = Cria<TUpdateSQL>(this, "UPD_Pendentes");
    // The FLAG posts stay in the dataset's cache. Each Close and Open in AbreListas therefore
    // drops every tick.
    Q_Pendentes->SetCachedUpdates(true);
    Q_Pendentes->SetUpdateObject(UPD_Pendentes);
    Q_Pendentes->BeforeOpen = [this](TDataSet* d) { Q_PendentesBeforeOpen(d); };
    Q_Pendentes->AfterOpen = [this](TDataSet* d) { Q_PendentesAfterOpen(d); };
    DS_Pendentes = Cria<TDataSource>(this, "DS_Pendentes");
    DS_Pendentes->SetDataSet(Q_Pendentes);
    // The bands are 0 (flag and product), 1 (cut figures), 2 (unit and prices), 3 (stock) and 4
    // (cut data).
    cxGridPendentesDBBTV =
        Grade(this, tabPendentes, "cxGridPendentes", DS_Pendentes, {"", "Corte", "", "Estoque Diponível", ""},
              ColunasCorte({{"FLAG", "...", 0, ""}}, {{"VALOR_TOTAL_ITEM", "Vlr. Total Item", 2, "###,##0.00"},
                                                      {"DISPONIVEL_CAIXA", "Qtde", 3, ""},
                                                      {"DISPONIVEL_PESO", "KG", 3, "###,##0.000"},
                                                      {"DATA_CORTE", "Data Corte", 4, ""},
                                                      {"USUARIO_CORTE", "Usuário Corte", 4, ""},
                                                      {"SEQUENCIAL_ITEM_PEDIDO", "", 4, ""},
                                                      {"JUSTIFICATIVA_CORTE", "Justificativa Corte", 4, ""}}));
    // The grid is found by the name Grade gave it.
    cxGridPendentes = static_cast<TcxGrid*>(FindComponent("cxGridPendentes"));
    TcxGridColumn* flag = cxGridPendentesDBBTV->GetColumnByFieldName("FLAG");
    // FLAG is the only editable column. It is a check box that stores 1 or 0, and each click posts
    // at once, so a walk of the dataset sees the tick straight away.
    flag->Options().SetEditing(true);
    flag->Properties().SetCheckBox(Variant(1), Variant(0));
    flag->Properties().SetImmediatePost(true);
    SomasNoRodape(*cxGridPendentesDBBTV, {"QTDE_CORTE", "PESO_CORTE", "DISPONIVEL_CAIXA", "DISPONIVEL_PESO"});

    Q_Descartados = CriaQuery(this, "Q_Descartados");
    // Discarded cuts need both the discard date and the discard user. This list has no stock, no
    // FLAG and no cached updates, and it is only read.
    SqlCortes(
        Q_Descartados->SQL(), "/*PRG #8959*/",
        (std::string(kCondicoesLista) + "\n   AND IT.DATA_DESCARTE IS NOT NULL AND IT.USUARIO_DESCARTE IS NOT NULL")
            .c_str(),
        false);
    // Orders the rows by product code, then newest discard first.
    Q_Descartados->SQL().Add(std::string(" ORDER BY ") + kOrdemCodigo + ", C.DATA_DESCARTE DESC");
    Q_Descartados->BeforeOpen = [this](TDataSet* d) { Q_DescartadosBeforeOpen(d); };
    Q_Descartados->AfterOpen = [this](TDataSet* d) { Q_DescartadosAfterOpen(d); };
    DS_Descartados = Cria<TDataSource>(this, "DS_Descartados");
    DS_Descartados->SetDataSet(Q_Descartados);
    cxGridDescartadosDBBTV = Grade(
        this, tabDescartados, "cxGridDescartados", DS_Descartados, {"", "Corte", ""},
        ColunasCorte({}, {{"DATA_DESCARTE", "Data Descarte", 2, ""}, {"USUARIO_DESCARTE", "Usuário Descarte", 2, ""}}));
    cxGridDescartados = static_cast<TcxGrid*>(FindComponent("cxGridDescartados"));
    SomasNoRodape(*cxGridDescartadosDBBTV, {"QTDE_CORTE", "PESO_CORTE"});
    rdgTipoFiltro->OnClick = [this](TObject* s) { rdgTipoFiltroClick(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

TF_DigitacaoPedidoListaCortesProdutos::~TF_DigitacaoPedidoListaCortesProdutos()
{
    if (F_DigitacaoPedidoListaCortesProdutos == this) {
        F_DigitacaoPedidoListaCortesProdutos = nullptr;
    }
}

TDigitacaoPedidoItens& TF_DigitacaoPedidoListaCortesProdutos::Pedido() const
{
    // The order form is obtained from the owner through PedidoDoCorte, which also receives this
    // form's title.
    return PedidoDoCorte(Owner(), "Lista de Cortes de Produtos");
}

void TF_DigitacaoPedidoListaCortesProdutos::FormShow(TObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Each show starts on the pending tab and reopens both lists, so ticks from an earlier show
    // are gone.
    pgcCortes->SetActivePage(tabPendentes);
    AbreListas();
}

void TF_DigitacaoPedidoListaCortesProdutos::AbreListas()
{
    // Closing before opening makes each list run again with fresh parameters even when it is
    // already open. The BeforeOpen handlers bind those parameters.
    Q_Pendentes->Close();
    Q_Pendentes->Open();
    Q_Descartados->Close();
    Q_Descartados->Open();
}

void TF_DigitacaoPedidoListaCortesProdutos::rdgTipoFiltroClick(TObject* /*Sender*/)
{
    AbreListas();
}

void TF_DigitacaoPedidoListaCortesProdutos::ParametrosLista(TQuery* lista)
{
    // The client and the order come from the order header on the owner form, and LISTA_PEDIDOS is
    // the radio index (0 or 1).
    TDataSet* pedido = Pedido().PedidoCabecalho();
    lista->ParamByName("CODIGO_CLIENTE")->SetAsFloat(pedido->FieldByName("CODIGO_CLIENTE")->AsFloat());
    lista->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    lista->ParamByName("LISTA_PEDIDOS")->SetAsInteger(rdgTipoFiltro->ItemIndex());
}

void TF_DigitacaoPedidoListaCortesProdutos::Q_PendentesBeforeOpen(TDataSet* /*DataSet*/)
{
    ParametrosLista(Q_Pendentes);
}

void TF_DigitacaoPedidoListaCortesProdutos::Q_PendentesAfterOpen(TDataSet* DataSet)
{
    // Only the pending list drives the buttons, since discarding, recovering and every selection
    // button act on its ticks.
    const bool linhas = !DataSet->IsEmpty();
    btnRecuperar->SetEnabled(linhas);
    btnDescartar->SetEnabled(linhas);
    for (TButton* b : {btnSelecionarTodos, btnDesmarcarTodos, btnInverterSelecao}) {
        b->SetEnabled(linhas);
    }
}

void TF_DigitacaoPedidoListaCortesProdutos::Q_DescartadosBeforeOpen(TDataSet* /*DataSet*/)
{
    ParametrosLista(Q_Descartados);
}

void TF_DigitacaoPedidoListaCortesProdutos::Q_DescartadosAfterOpen(TDataSet* /*DataSet*/) {}

// Applies `novo` to the FLAG of the rows the grid view holds, not to every dataset row. The
// current value is parsed from the cell's display text, and text that is not a number counts as 0.
void TF_DigitacaoPedidoListaCortesProdutos::MarcaMostrados(int (*novo)(int atual))
{
    if (!Q_Pendentes->Active()) {
        return;
    }
    // The rows the grid shows are read first: each post changes what the view holds.
    TcxGridViewData& linhas = cxGridPendentesDBBTV->ViewData();
    const int coluna = cxGridPendentesDBBTV->GetColumnByFieldName("FLAG")->Index();
    TField* chave = Q_Pendentes->FieldByName("SEQUENCIAL_ITEM_PEDIDO");
    std::vector<std::pair<Variant, int>> marcas;
    for (int i = 0; i < linhas.RowCount(); ++i) {
        TcxCustomGridRecord* linha = linhas.Rows(i);
        marcas.emplace_back(cxGridPendentesDBBTV->DataController().RecordValue(linha->RecordIndex(), *chave),
                            novo(StrToIntDef(linha->DisplayTexts(coluna), 0)));
    }
    // The guard is declared only after the shown rows have been collected. Controls are quiet only
    // while the posts run, and the cursor returns afterwards.
    const TVoltaAoRegistro volta(Q_Pendentes);
    for (const auto& [item, valor] : marcas) {
        // A key that Locate cannot find is skipped.
        if (Q_Pendentes->Locate("SEQUENCIAL_ITEM_PEDIDO", item)) {
            Q_Pendentes->Edit();
            Q_Pendentes->FieldByName("FLAG")->SetAsInteger(valor);
            Q_Pendentes->Post();
        }
    }
}

void TF_DigitacaoPedidoListaCortesProdutos::btnSelecionarTodosClick(TObject* /*Sender*/)
{
    MarcaMostrados([](int) { return 1; });
}

void TF_DigitacaoPedidoListaCortesProdutos::btnDesmarcarTodosClick(TObject* /*Sender*/)
{
    MarcaMostrados([](int) { return 0; });
}

void TF_DigitacaoPedidoListaCortesProdutos::btnInverterSelecaoClick(TObject* /*Sender*/)
{
    // Only 1 becomes 0; any other value, 0 included, becomes 1.
    MarcaMostrados([](int atual) { return atual == 1 ? 0 : 1; });
}

// Clears key 19 and then walks every dataset row, shown or not. Each ticked row is counted. With
// `comEstoque`, a ticked row with no weight or no boxes available is counted but neither stored
// under the key nor added to `valor`. For example, with 3 ticks, one of them at DISPONIVEL_PESO 0,
// it returns 3, stores two keys and adds two totals.
int TF_DigitacaoPedidoListaCortesProdutos::SelecionaMarcados(bool comEstoque, double& valor)
{
    const TVoltaAoRegistro volta(Q_Pendentes);
    LimpaClausulaIn(kChaveCortes);
    int marcados = 0;
    for (Q_Pendentes->First(); !Q_Pendentes->Eof(); Q_Pendentes->Next()) {
        if (Q_Pendentes->FieldByName("FLAG")->AsInteger() != 1) {
            continue;
        }
        ++marcados;
        if (comEstoque && (Q_Pendentes->FieldByName("DISPONIVEL_PESO")->AsFloat() <= 0 ||
                           Q_Pendentes->FieldByName("DISPONIVEL_CAIXA")->AsFloat() <= 0)) {
            continue;
        }
        InsereClausulaIn(kChaveCortes, Q_Pendentes->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->Value());
        valor += Q_Pendentes->FieldByName("VALOR_TOTAL_ITEM")->AsFloat();
    }
    return marcados;
}

void TF_DigitacaoPedidoListaCortesProdutos::btnDescartarClick(TObject* /*Sender*/)
{
    // The Enabled check matters because the popup item calls this handler too.
    if (!btnDescartar->Enabled()) {
        return;
    }
    double valor = 0;
    // Stock is ignored here, so every ticked row is stored under the key.
    if (SelecionaMarcados(false, valor) == 0) {
        MessageDlg("Não há itens selecionados para realizar o descarte!", mtWarning, {mbOK}, 0);
        return;
    }
    if (MessageDlg("Os itens selecionados serão descartados e não aparecerão mais como corte a ser resgatado. "
                   "Confirma Operação?",
                   mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        return;
    }
    // The block commits by itself. The lists are reopened afterwards, so the discarded rows move
    // to the other tab and all ticks are cleared.
    auto bloco = NovaQuery();
    bloco->SQL().Add("BEGIN /*PRG #8959*/");
    bloco->SQL().Add("  UPDATE KAVRO_VEN.ITEM_PEDIDO SET DATA_DESCARTE = SYSDATE, USUARIO_DESCARTE = USER");
    bloco->SQL().Add("   WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 19);");
    bloco->SQL().Add("  COMMIT;");
    bloco->SQL().Add("END;");
    bloco->ExecSQL();
    AbreListas();
}

void TF_DigitacaoPedidoListaCortesProdutos::btnRecuperarClick(TObject* /*Sender*/)
{
    if (!btnRecuperar->Enabled()) {
        return;
    }
    double valor = 0;
    // `valor` holds only the ticked rows that have stock, and it is the figure the credit check
    // receives.
    const int marcados = SelecionaMarcados(true, valor);
    TDigitacaoPedidoItens& pedido = Pedido();
    // The order form's client query is reopened for the order's client entity before
    // recusaLimitesCredito is asked.
    pedido.Q_Cliente->Close();
    pedido.Q_Cliente->ParamByName("CODIGO_ENTIDADE")
        ->SetValue(pedido.PedidoCabecalho()->FieldByName("CODIGO_ENTIDADE_CLIENTE")->Value());
    pedido.Q_Cliente->Open();
    // The limits are checked before the selection, with 0 when nothing is ticked.
    const std::string recusa = pedido.recusaLimitesCredito(valor);
    if (!recusa.empty()) {
        Application->MessageBox(recusa, ".:: Advertência ::.", MB_ICONWARNING);
        return;
    }
    // The count includes ticked rows skipped for lack of stock. If all of them were skipped, the
    // cursor below yields no rows and only the COMMIT runs.
    if (marcados == 0) {
        MessageDlg("Não há itens selecionados para recuperar!", mtWarning, {mbOK}, 0);
        return;
    }
    auto bloco = NovaQuery();
    TStringList& sql = bloco->SQL();
    sql.Add("DECLARE /*PRG #8959*/");
    sql.Add("  CURSOR C_ITEM_PEDIDO_ORIGEM IS");
    // The cursor reuses the cut query with stock, limited to the items stored under key 19. Its
    // joins and the per-product stock figures come from SqlCortes.
    SqlCortes(sql, "", "   AND IT.SEQUENCIAL_ITEM_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 19)",
              true);
    sql.Add("  ;");
    sql.Add("  V_RESGATADA NUMBER;");
    sql.Add("  V_ITENS NUMBER;");
    sql.Add("BEGIN");
    sql.Add("  FOR R IN C_ITEM_PEDIDO_ORIGEM LOOP");
    // A cut sold by weight is redeemed in kilograms, as it was cut; one sold by unit in units.
    sql.Add("    IF R.TIPO_UNIDADE_MEDIDA = 'U' THEN");
    // The redeemed amount is capped by what is available. For example, a cut of 10 units with 6
    // boxes available redeems 6; a cut of 12.5 kg with 20 kg available redeems 12.5.
    sql.Add("      IF R.DISPONIVEL_CAIXA >= R.QTDE_CORTE THEN V_RESGATADA := R.QTDE_CORTE;");
    sql.Add("      ELSE V_RESGATADA := R.DISPONIVEL_CAIXA; END IF;");
    sql.Add("    ELSE");
    sql.Add("      IF R.DISPONIVEL_PESO >= R.PESO_CORTE THEN V_RESGATADA := R.PESO_CORTE;");
    sql.Add("      ELSE V_RESGATADA := R.DISPONIVEL_PESO; END IF;");
    sql.Add("    END IF;");
    // If the order already has the product, the full cut figure is added to that item in the
    // item's own unit: kilograms when it is 'P', units otherwise. Both SET expressions read the
    // quantity from before the update, so EXPEDIDO becomes 1 exactly when the new quantity is 0.
    sql.Add("    SELECT COUNT(*) INTO V_ITENS FROM KAVRO_VEN.ITEM_PEDIDO");
    sql.Add("     WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND SEQUENCIAL_PRODUTO = R.SEQUENCIAL_PRODUTO;");
    sql.Add("    IF V_ITENS > 0 THEN");
    sql.Add("      UPDATE KAVRO_VEN.ITEM_PEDIDO");
    sql.Add("         SET QUANTIDADE = NVL(QUANTIDADE, 0) +");
    sql.Add("                          CASE WHEN TIPO_UNIDADE_MEDIDA = 'P' THEN R.PESO_CORTE ELSE R.QTDE_CORTE END,");
    sql.Add("             EXPEDIDO = CASE WHEN NVL(QUANTIDADE, 0) +");
    sql.Add(
        "                          CASE WHEN TIPO_UNIDADE_MEDIDA = 'P' THEN R.PESO_CORTE ELSE R.QTDE_CORTE END = 0");
    sql.Add("                             THEN 1 ELSE 0 END");
    sql.Add("       WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND SEQUENCIAL_PRODUTO = R.SEQUENCIAL_PRODUTO;");
    sql.Add("    ELSE");
    // Otherwise a new item is added with the original cut quantity, prices, boarding mode and
    // unit, and its key comes from the item sequence.
    sql.Add("      INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, SEQUENCIAL_PEDIDO,");
    sql.Add("             QUANTIDADE, VALOR_UNITARIO, MODO_EMBARQUE, VALOR_UNITARIO_TABELA, TIPO_UNIDADE_MEDIDA)");
    sql.Add("      VALUES (KAVRO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, R.SEQUENCIAL_PRODUTO, :SEQUENCIAL_PEDIDO,");
    sql.Add("             R.QUANTIDADE_CORTE, R.VALOR_UNITARIO, R.MODO_EMBARQUE, R.VALOR_UNITARIO_TABELA,");
    sql.Add("             R.TIPO_UNIDADE_MEDIDA);");
    sql.Add("    END IF;");
    // The source item's redeemed quantity is written through BlocoEmModoReplicacao, indented to
    // match the loop. The item leaves the pending list only when the redeemed quantity equals the
    // cut. For example, cut 10 with 6 redeemed stays pending.
    BlocoEmModoReplicacao(sql, "    ",
                          {"UPDATE KAVRO_VEN.ITEM_PEDIDO SET QUANTIDADE_RESGATADA = V_RESGATADA",
                           " WHERE SEQUENCIAL_ITEM_PEDIDO = R.SEQUENCIAL_ITEM_PEDIDO;"});
    sql.Add("  END LOOP;");
    // A single COMMIT after the loop commits every redeemed item together.
    sql.Add("  COMMIT;");
    sql.Add("END;");
    // One bind serves every :SEQUENCIAL_PEDIDO in the block.
    bloco->ParamByName("SEQUENCIAL_PEDIDO")
        ->SetAsFloat(pedido.PedidoCabecalho()->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    bloco->ExecSQL();
    // Only the pending list is reopened before the form closes.
    Q_Pendentes->Close();
    Q_Pendentes->Open();
    Close();
}
