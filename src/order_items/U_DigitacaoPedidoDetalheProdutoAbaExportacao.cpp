// The item form's tab "Exportação": its components and the indirect-export dataset with its update
// statements, the tab's set-up by the order's category, the buttons of the export dialog, the
// checks of a row before it is stored and of the item's quantity against its rows.
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbaExportacao.h"

#include "framework/C_Form5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbas.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoComum.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

using namespace detalhe_produto;

TAbaExportacaoItem::TAbaExportacaoItem(TDetalheProdutoAbas& item) : item_(item) {}

// Keeps the owner and the tab for later calls: CriaDialogo creates the dialog under `dono_`, and
// Indireta, reabreExportacao and Configura read or change `aba_`.
void TAbaExportacaoItem::Constroi(TComponent* dono, TTabSheet* aba)
{
    dono_ = dono;
    aba_ = aba;
    using F = TAbaExportacaoItem;
    // Turns a member function pointer into a handler bound to this object; every handler captures
    // `this`, so the object must outlive the components it builds.
    auto clique = [this](void (F::*m)(TObject*)) { return [this, m](TObject* s) { (this->*m)(s); }; };
    CriaRotulo(dono, aba, "lblDrawnback", "Drawnback");
    DBEditDrawnback = Ligado<TDBEdit>(dono, aba, "DBEditDrawnback", "NUMERO_DRAWNBACK");
    lblUnidadeExportacao = CriaRotulo(dono, aba, "lblUnidadeExportacao", "");
    lblQuantidadeExportacao = CriaRotulo(dono, aba, "lblQuantidadeExportacao", "");
    gbNotaReferenciada = Cria<TGroupBox>(dono, aba, "gbNotaReferenciada");
    gbNotaReferenciada->SetCaption("Nota Entrada Referenciada (Exportação Indireta)");
    pnlBotoesExportacao = Cria<TPanel>(dono, gbNotaReferenciada, "pnlBotoesExportacao");
    btnincluiNEEXP =
        CriaBotao<TSpeedButton>(dono, pnlBotoesExportacao, "btnincluiNEEXP", "", "Inclui Nota Referenciada");
    btnAlteraItemExp = CriaBotao<TSpeedButton>(dono, pnlBotoesExportacao, "btnAlteraItemExp", "",
                                               "Altera Nota Relacionada de exportação");
    btnexcluiItemExp = CriaBotao<TSpeedButton>(dono, pnlBotoesExportacao, "btnexcluiItemExp", "",
                                               "Exclui Nota Relacionada de Exportação");
    DefineGlifo(btnincluiNEEXP, TGlifo::Inclui);
    DefineGlifo(btnAlteraItemExp, TGlifo::Altera);
    DefineGlifo(btnexcluiItemExp, TGlifo::Exclui);
    btnincluiNEEXP->OnClick = clique(&F::btnincluiNEEXPClick);
    btnAlteraItemExp->OnClick = clique(&F::btnAlteraItemExpClick);
    btnexcluiItemExp->OnClick = clique(&F::btnexcluiItemExpClick);
    // The handler is set on the whole page control, so it runs on any page change, and this
    // assignment replaces any OnChange the page control had before.
    aba->PageControl()->OnChange = clique(&F::PageControl1Change);

    Q_ItemPedidoExportacao = CriaQuery(dono, "Q_ItemPedidoExportacao");
    TStringList& e = Q_ItemPedidoExportacao->SQL();
    e.Add(std::string("SELECT ") + kTag + " E.ID_ITEM_PEDIDO_EXPORTACAO, E.SEQUENCIAL_ITEM_PEDIDO,");
    e.Add("       E.SEQUENCIAL_NOTA_ENTRADA, E.CODIGO_MATERIAL, E.QUANTIDADE_EXPORTADA, E.NUMERO_RE,");
    e.Add("       N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA,");
    e.Add("       F.CODIGO_FORNECEDOR || '-' || F.RAZAO_SOCIAL FORNECEDOR, IE.QUANTIDADE");
    e.Add("  FROM KAVRO_VEN.ITEM_PEDIDO_EXPORTACAO E");
    e.Add("  LEFT JOIN KAVRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = E.SEQUENCIAL_NOTA_ENTRADA");
    e.Add("  LEFT JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR");
    e.Add("  LEFT JOIN KAVRO_MAT.ITEM_ENTRADA IE ON IE.SEQUENCIAL_NOTA_ENTRADA = E.SEQUENCIAL_NOTA_ENTRADA");
    e.Add("       AND IE.CODIGO_MATERIAL = E.CODIGO_MATERIAL");
    e.Add(" WHERE E.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
    e.Add(" ORDER BY E.ID_ITEM_PEDIDO_EXPORTACAO");
    // The parameter gets its type before the first Open, because reabreExportacao only assigns it
    // the item's field value.
    Q_ItemPedidoExportacao->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetDataType(ftFloat);
    Upd_ItemPedidoExportacao = Cria<TUpdateSQL>(dono, "Upd_ItemPedidoExportacao");
    TStringList& i = Upd_ItemPedidoExportacao->InsertSQL();
    i.Add(std::string("INSERT ") + kTag + " INTO KAVRO_VEN.ITEM_PEDIDO_EXPORTACAO");
    i.Add("       (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,");
    i.Add("        QUANTIDADE_EXPORTADA, NUMERO_RE)");
    i.Add("VALUES (:ID_ITEM_PEDIDO_EXPORTACAO, :SEQUENCIAL_ITEM_PEDIDO, :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_MATERIAL,");
    i.Add("        :QUANTIDADE_EXPORTADA, :NUMERO_RE)");
    TStringList& m = Upd_ItemPedidoExportacao->ModifySQL();
    m.Add(std::string("UPDATE ") + kTag + " KAVRO_VEN.ITEM_PEDIDO_EXPORTACAO");
    m.Add("   SET SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA, QUANTIDADE_EXPORTADA = :QUANTIDADE_EXPORTADA,");
    m.Add("       NUMERO_RE = :NUMERO_RE");
    // OLD_ reads the key as it was before the edit, so a row whose key was changed in the cache
    // still updates its stored row.
    m.Add(" WHERE ID_ITEM_PEDIDO_EXPORTACAO = :OLD_ID_ITEM_PEDIDO_EXPORTACAO");
    Upd_ItemPedidoExportacao->DeleteSQL().Add(std::string("DELETE ") + kTag + " FROM KAVRO_VEN.ITEM_PEDIDO_EXPORTACAO");
    Upd_ItemPedidoExportacao->DeleteSQL().Add(" WHERE ID_ITEM_PEDIDO_EXPORTACAO = :OLD_ID_ITEM_PEDIDO_EXPORTACAO");
    // With cached updates, posts and deletes stay in the dataset until the cache is applied, and
    // then run through the three statements above.
    Q_ItemPedidoExportacao->SetCachedUpdates(true);
    Q_ItemPedidoExportacao->SetUpdateObject(Upd_ItemPedidoExportacao);
    DS_ItemPedidoExportacao = Cria<TDataSource>(dono, "DS_ItemPedidoExportacao");
    DS_ItemPedidoExportacao->SetDataSet(Q_ItemPedidoExportacao);
    Q_ItemPedidoExportacao->AfterInsert = [this](TDataSet* d) { Q_ItemPedidoExportacaoAfterInsert(d); };
    Q_ItemPedidoExportacao->BeforePost = [this](TDataSet* d) { Q_ItemPedidoExportacaoBeforePost(d); };
    Q_ItemPedidoExportacao->AfterOpen = [this](TDataSet* d) { Q_ItemPedidoExportacaoAfterOpen(d); };

    cxGridExportacao = Cria<TcxGrid>(dono, gbNotaReferenciada, "cxGridExportacao");
    cxGridExportacao->SetAlign(alClient);
    cxGridExportacaoDBTV = cxGridExportacao->CreateView<TcxGridDBTableView>();
    cxGridExportacaoDBTV->SetName("cxGridExportacaoDBTV");
    cxGridExportacaoDBTV->DataController().SetDataSource(DS_ItemPedidoExportacao);
    cxGridExportacaoDBTV->OptionsView().SetGroupByBox(false);
    cxGridExportacaoDBTV->OptionsView().SetFooter(true);
    // The grid is read-only: rows change only through the dialog opened by the three buttons.
    cxGridExportacaoDBTV->OptionsData().SetEditing(false);
    cxGridExportacaoDBTV->OptionsCustomize().SetColumnFiltering(false);
    TcxGridLevel* nivel = cxGridExportacao->Levels().Add();
    nivel->SetName("cxGridExportacaoLevel1");
    nivel->SetGridView(cxGridExportacaoDBTV);
    // Each column binds by field name, so every name here must match a column or alias selected by
    // Q_ItemPedidoExportacao, FORNECEDOR included.
    for (const auto& [campo, titulo] :
         std::initializer_list<std::pair<const char*, const char*>>{{"ESPECIE", "Espécie"},
                                                                    {"SERIE", "Série"},
                                                                    {"NOTA_ENTRADA", "Documento"},
                                                                    {"FORNECEDOR", "Fornecedor"},
                                                                    {"DATA_ENTRADA", "Emissão"},
                                                                    {"QUANTIDADE", "Qtd. Compra"},
                                                                    {"QUANTIDADE_EXPORTADA", "Qtd. Exportada"},
                                                                    {"NUMERO_RE", "Nro. RE"}}) {
        TcxGridDBColumn* coluna = cxGridExportacaoDBTV->CreateColumn();
        coluna->SetName(std::string("cxGridExportacaoDBTV") + campo);
        coluna->DataBinding().SetFieldName(campo);
        coluna->SetCaption(titulo);
    }
    // The footer adds up QUANTIDADE_EXPORTADA across the loaded rows, the same total that
    // ValidaQuantidade sums in the database.
    auto* soma = cxGridExportacaoDBTV->DataController().Summary().FooterSummaryItems().Add();
    soma->SetKind(skSum);
    soma->SetColumn(cxGridExportacaoDBTV->GetColumnByFieldName("QUANTIDADE_EXPORTADA"));
    soma->SetFormat(" ,0.000;- ,0.000");
}

void TAbaExportacaoItem::CriaDialogo()
{
    F_DigitacaoPedidoDetalheProdutoExportacao = NewForm<TF_DigitacaoPedidoDetalheProdutoExportacao>(dono_);
}

void TAbaExportacaoItem::LiberaDialogo()
{
    // The null check and reset let LiberaDialogo run twice, or run before CriaDialogo, without
    // freeing anything twice.
    if (F_DigitacaoPedidoDetalheProdutoExportacao != nullptr) {
        F_DigitacaoPedidoDetalheProdutoExportacao->Free();
        F_DigitacaoPedidoDetalheProdutoExportacao = nullptr;
    }
}

bool TAbaExportacaoItem::Indireta() const
{
    // True only after Configura reached an indirect-export category, since that is the only path
    // that shows both the tab and the group box.
    return aba_->TabVisible() && gbNotaReferenciada->Visible();
}

void TAbaExportacaoItem::reabreExportacao()
{
    // The query is closed before the parameter is set, so Open reruns it for the current item
    // instead of keeping the previous item's rows.
    Q_ItemPedidoExportacao->Close();
    Q_ItemPedidoExportacao->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    Q_ItemPedidoExportacao->Open();
}

void TAbaExportacaoItem::Configura()
{
    // Both are hidden first, so each early return below leaves the tab hidden. For example,
    // setting 1 hides it; category "EXP" with indirect 0 shows only the tab; indirect 1 also shows
    // the rows.
    gbNotaReferenciada->SetVisible(false);
    aba_->SetTabVisible(false);
    // The tab belongs to installations whose setting is 0.
    if (Parametro("utiliza_exportacao") != 0) {
        return;
    }
    auto categoria = NovaQuery();
    categoria->SQL().Add(std::string("SELECT ") + kTag +
                         " SUB_OPERACAO, NVL(VENDA_EXPORTACAO_INDIRETA, 0) VENDA_EXPORTACAO_INDIRETA");
    categoria->SQL().Add("  FROM KAVRO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA");
    categoria->ParamByName("CATEGORIA")->SetValue(Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")->Value());
    categoria->Open();
    // An unknown category or any sub-operation other than "EXP" keeps the tab hidden.
    if (categoria->IsEmpty() || categoria->FieldByName("SUB_OPERACAO")->AsString() != "EXP") {
        return;
    }
    aba_->SetTabVisible(true);
    if (categoria->FieldByName("VENDA_EXPORTACAO_INDIRETA")->AsInteger() != 1) {
        return;
    }
    gbNotaReferenciada->SetVisible(true);
    reabreExportacao();
    // MODO_EMBARQUE is written only while the item is being edited; otherwise it is left
    // unchanged.
    if (EditandoItem()) {
        Item("MODO_EMBARQUE")->SetAsString("B");
    }
    item_.TravaFormaExpedicao();
}

// Reads the item's stored row, not the form's fields, and falls back to the product's net weight
// when the stored average is null. It returns 0 when no stored row matches.
double TAbaExportacaoItem::pesoMedioGravado()
{
    auto medio = NovaQuery();
    medio->SQL().Add(std::string("SELECT ") + kTag + " NVL(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO) PESO_MEDIO");
    medio->SQL().Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    medio->SQL().Add("  JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    medio->SQL().Add(" WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
    medio->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    medio->Open();
    return medio->IsEmpty() ? 0 : medio->Fields(0)->AsFloat();
}

double TAbaExportacaoItem::QuantidadeItemKg()
{
    // An item not sold by unit already holds kilos. Example: sold by unit, 10 units, PESO_MEDIO 0,
    // stored average 2.5 gives 25 kg.
    if (!VendidoPorUnidade()) {
        return Item("QUANTIDADE")->AsFloat();
    }
    double medio = Item("PESO_MEDIO")->AsFloat();
    if (medio == 0) {
        medio = pesoMedioGravado();
    }
    // The units of an item sold by unit are its quantity.
    return Item("QUANTIDADE")->AsFloat() * medio;
}

void TAbaExportacaoItem::PageControl1Change(TObject* /*Sender*/)
{
    if (!VendidoPorUnidade()) {
        lblUnidadeExportacao->SetCaption("Quilos");
        lblQuantidadeExportacao->SetCaption(Item("QUANTIDADE")->AsString());
        return;
    }
    // GravaItemAntes runs before QuantidadeItemKg below, which, with PESO_MEDIO 0, takes the
    // average from the stored item row.
    if (Item("PESO_MEDIO")->AsFloat() == 0 && EditandoItem()) {
        item_.GravaItemAntes();
        Item("TIPO_UNIDADE_MEDIDA")->SetAsString("U");
    }
    lblUnidadeExportacao->SetCaption("Unidade");
    lblQuantidadeExportacao->SetCaption(FloatToStr(QuantidadeItemKg()));
}

void TAbaExportacaoItem::operaExportacao(const std::function<void(TQuery*&)>& acao)
{
    // The item is handled by GravaItemAntes before the dialog works on its rows; the guard then
    // reopens the rows however the action ends, an exception included.
    item_.GravaItemAntes();
    const TScopeExit reabre([this] { reabreExportacao(); });
    acao(Q_ItemPedidoExportacao);
}

void TAbaExportacaoItem::btnincluiNEEXPClick(TObject* /*Sender*/)
{
    // The handlers use the dialog pointer, so CriaDialogo must have run and LiberaDialogo not yet.
    operaExportacao([](TQuery*& linhas) { F_DigitacaoPedidoDetalheProdutoExportacao->NovoRegistro(linhas); });
}

void TAbaExportacaoItem::btnAlteraItemExpClick(TObject* /*Sender*/)
{
    operaExportacao([](TQuery*& linhas) {
        // With no rows, nothing is changed, but operaExportacao still runs GravaItemAntes and
        // reopens the rows.
        if (!linhas->IsEmpty()) {
            F_DigitacaoPedidoDetalheProdutoExportacao->AlteraRegistro(linhas);
        }
    });
}

void TAbaExportacaoItem::btnexcluiItemExpClick(TObject* /*Sender*/)
{
    operaExportacao([](TQuery*& linhas) {
        if (!linhas->IsEmpty()) {
            F_DigitacaoPedidoDetalheProdutoExportacao->ExcluiRegistro(linhas, true, 0);
        }
    });
}

void TAbaExportacaoItem::Q_ItemPedidoExportacaoAfterInsert(TDataSet* DataSet)
{
    // Each new row takes its key from the sequence and is tied to the current item, with
    // CODIGO_MATERIAL fetched through BuscaValor from KAVRO_VEN.PRODUTO for the item's
    // CODIGO_PRODUTO.
    DataSet->FieldByName("ID_ITEM_PEDIDO_EXPORTACAO")
        ->SetAsFloat(ProximoSequencial("kavro_Ven.sq_item_pedido_exportacao"));
    DataSet->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    DataSet->FieldByName("CODIGO_MATERIAL")
        ->SetValue(
            BuscaValor("KAVRO_VEN.PRODUTO", "CODIGO_MATERIAL", "CODIGO_PRODUTO", "", Item("CODIGO_PRODUTO")->Value()));
}

void TAbaExportacaoItem::Q_ItemPedidoExportacaoBeforePost(TDataSet* DataSet)
{
    TF_DigitacaoPedidoDetalheProdutoExportacao& dialogo = *F_DigitacaoPedidoDetalheProdutoExportacao;
    // A blank RE fails after trimming, so spaces alone fail too. The control passed to Recusa is
    // the dialog's edit for that field.
    if (Trim(DataSet->FieldByName("NUMERO_RE")->AsString()).empty()) {
        Recusa("Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor verifique!", mtError,
               dialogo.DBEditRE);
    }
    // Zero or a negative amount, for example 0 or -1, is refused alongside the dialog's quantity
    // edit.
    if (DataSet->FieldByName("QUANTIDADE_EXPORTADA")->AsFloat() <= 0) {
        Recusa("Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!", mtError,
               dialogo.DBEditqtd);
    }
}

void TAbaExportacaoItem::Q_ItemPedidoExportacaoAfterOpen(TDataSet* DataSet)
{
    // Fields exist only once the query is open, so the format is set again on each open, and
    // reabreExportacao reopens after every dialog action.
    for (const char* campo : {"QUANTIDADE_EXPORTADA", "QUANTIDADE"}) {
        DataSet->FieldByName(campo)->SetDisplayFormat("###,###0.000");
    }
}

void TAbaExportacaoItem::ValidaQuantidade()
{
    // Checks only the indirect-export tab of an order whose FECHADO is 0.
    if (!Indireta() || Pedido("FECHADO")->AsInteger() != 0) {
        return;
    }
    const double quantidade = QuantidadeItemKg();
    auto exportado = NovaQuery();
    // Sums the rows stored in the table, not the dataset's cache, so changes still held in the
    // cache are not counted.
    exportado->SQL().Add(std::string("SELECT ") + kTag + " ROUND(NVL(SUM(QUANTIDADE_EXPORTADA), 0), 3) EXPORTADO");
    exportado->SQL().Add(
        "  FROM KAVRO_VEN.ITEM_PEDIDO_EXPORTACAO WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
    exportado->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    exportado->Open();
    const double total = exportado->Fields(0)->AsFloat();
    // Rows hold three decimals: the item's quantity is compared at three decimals too, or an
    // average weight of four decimals could never be matched.
    auto diferenca = NovaQuery();
    // The subtraction runs in the database with the item's quantity rounded. Example: 100.0004 kg
    // rounds to 100.000, so exported rows of 100 give 0; 10 units of 2.3456 give 23.456.
    diferenca->SQL().Add(std::string("SELECT ") + kTag + " :EXPORTADO - ROUND(:QUANTIDADE, 3) DIFERENCA FROM DUAL");
    diferenca->ParamByName("EXPORTADO")->SetAsFloat(total);
    diferenca->ParamByName("QUANTIDADE")->SetAsFloat(quantidade);
    diferenca->Open();
    const double d = diferenca->Fields(0)->AsFloat();
    // Only an exact zero passes. A positive difference means more is exported than the item holds,
    // a negative one less, and the message says which.
    if (d == 0) {
        return;
    }
    Recusa(std::string("Atenção! Na aba exportação, a quantidade informada que será exportada está ") +
               (d > 0 ? "maior" : "menor") + " que a quantidade do item do Pedido! Quantidade exportada:" +
               FloatToStr(total) + ", Quantidade do pedido:" + FloatToStr(quantidade) + ".  Por Favor verifique!",
           mtError, [this] { item_.FocaEditAposMensagem(); });
}
