// The bulk price release "Planilha de Liberação".
#include "approvals/U_LiberacaoPrecoProduto.h"

#include "approvals/U_LiberacaoPrecoProdutoPadrao.h"
#include "approvals/U_RegrasLiberacaoPreco.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

namespace {

// Placed right after the leading keyword of each statement built in this file (SELECT, INSERT,
// DELETE) as an SQL comment, so it changes nothing in what the statement does.
const char* const kTag = "/*PRG #6575*/";
// Shown in pnlDica only while the VENDA_LIBERADA column has the focus;
// DTVProdutoFocusedItemChanged clears the panel for any other column.
const char* const kDicaVendaLiberada =
    "* Forçar Venda Liberada: A Venda para o produto ficará liberada independentemente de estar bloqueada na "
    "tabela de preço";

// Creates the column on the view, then names it, captions it and binds it to a dataset field. It
// returns the column so the caller can set read-only, check-box or display-format options.
TcxGridDBColumn* Coluna(TcxGridDBTableView* view, const std::string& name, const std::string& caption,
                        const std::string& field)
{
    TcxGridDBColumn* c = view->CreateColumn();
    c->SetName(name);
    c->SetCaption(caption);
    c->DataBinding().SetFieldName(field);
    return c;
}

// The releases of the key: company, agent, client, table, condition (none as 0) and a period that
// holds both dates. `alias` names the release table ("" for none).
void AdicionaChave(TStringList& sql, const std::string& alias)
{
    // With an empty alias the columns stay unqualified, as the UPDATE and DELETE statements need,
    // since they touch one table only.
    const std::string a = alias.empty() ? "" : alias + ".";
    sql.Add("   AND " + a + "CODIGO_EMPRESA = :empresa");
    sql.Add("   AND " + a + "CODIGO_REPRESENTANTE = :representante");
    sql.Add("   AND " + a + "CODIGO_CLIENTE = :cliente");
    sql.Add("   AND " + a + "SEQUENCIAL_TABELA_PRECO = :tabela_preco");
    // NVL makes a release stored with no condition match the parameter 0. The INSERT in Q_Atualiza
    // stores 0 as NULL, so both directions agree.
    sql.Add("   AND NVL(" + a + "SEQUENCIAL_CONDICAO_PAGAMENTO, 0) = :condicao_pagamento");
    // Both form dates must each fall inside the release's period, and a release with no final date
    // covers only its start date. For example, a release for days 1 to 30 matches a form range of
    // days 5 to 20, but not days 5 to 35.
    for (const char* data : {":data_vencimento", ":data_vencimento_final"}) {
        sql.Add(std::string("   AND ") + data + " BETWEEN " + a + "DATA_VENCIMENTO AND NVL(" + a +
                "DATA_VENCIMENTO_FINAL, " + a + "DATA_VENCIMENTO)");
    }
}

// One row per product, condition and sale flag of the key's releases, PADRAO given.
void AdicionaLiberacoes(TStringList& sql, bool padrao)
{
    // Several stored releases of one product can match the key, for example two overlapping
    // periods. Grouping folds them into one row, taking the lowest prices and the highest flags,
    // commission and weight.
    sql.Add("SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO,");
    sql.Add("       MIN(L.PRECO_ANTERIOR) PRECO_ANTERIOR, MIN(L.PRECO_LIBERADO) PRECO_LIBERADO,");
    sql.Add("       MAX(L.ALTERA_COMISSAO) ALTERA_COMISSAO, MAX(L.COMISSAO) COMISSAO,");
    sql.Add("       MAX(L.PESO_MINIMO_LIBERACAO) PESO_MINIMO_LIBERACAO,");
    sql.Add("       NVL(L.SEQUENCIAL_CONDICAO_PAGAMENTO, 0) SEQUENCIAL_CONDICAO_PAGAMENTO,");
    // The constant PADRAO marks where the row came from. Rows marked 1 belong to the default
    // product list and can never be deleted (see Q_ProdutosAfterScroll and B_ExcluiClick).
    sql.Add("       NVL(L.VENDA_LIBERADA, 0) VENDA_LIBERADA, " + std::string(padrao ? "1" : "0") + " PADRAO,");
    // Sort key for the outer ORDER BY: the code is passed through KAVRO.SO_NUMERO, cut to 50
    // characters and converted to a number.
    sql.Add("       TO_NUMBER(SUBSTR(KAVRO.SO_NUMERO(P.CODIGO_PRODUTO), 1, 50)) ORDEM");
    sql.Add("  FROM KAVRO_VEN.LIBERACAO_PRECO L");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO");
    // With padrao the rows are limited to products listed in LIBERACAO_PRECO_PRODUTO; without it,
    // to products not listed there. The two calls together therefore never return the same product
    // twice for one group.
    sql.Add(std::string(" WHERE ") + (padrao ? "" : "NOT ") +
            "EXISTS (SELECT 1 FROM KAVRO_VEN.LIBERACAO_PRECO_PRODUTO LP");
    sql.Add("                WHERE LP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)");
    AdicionaChave(sql, "L");
    sql.Add(" GROUP BY P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO,");
    // The condition and the sale flag are part of the group, so one product whose releases differ
    // in VENDA_LIBERADA shows as two rows.
    sql.Add("          NVL(L.SEQUENCIAL_CONDICAO_PAGAMENTO, 0), NVL(L.VENDA_LIBERADA, 0)");
}

// The client's sales region, for the minimum price.
const char* const kRegiaoCliente =
    "(SELECT C.SEQUENCIAL_REGIAO_VENDA FROM KAVRO_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :cliente)";

// True while the dataset holds a row with changes not yet posted, whether that row is new or
// existing.
bool Editando(const TDataSet* ds)
{
    return ds->State() == dsEdit || ds->State() == dsInsert;
}

}  // namespace

TF_LiberacaoPrecoProduto::TF_LiberacaoPrecoProduto(TComponent* owner) : TF_Single_Form5(owner)
{
    SetName("F_LiberacaoPrecoProduto");
    SetCaption("Planilha de Liberação");

    // Lists the companies the user is permitted to use, plus a row with code 0 for "<Todas>".
    // Empresa() also reads a missing key as 0, so both cases block releases in
    // Q_ProdutosAfterOpen.
    QEmpresa = CriaQuery(this, "QEmpresa");
    QEmpresa->SQL().Add(std::string("SELECT ") + kTag + " CODIGO_EMPRESA, RAZAO_SOCIAL FROM (");
    QEmpresa->SQL().Add("SELECT E.CODIGO_EMPRESA,");
    QEmpresa->SQL().Add("       '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL");
    QEmpresa->SQL().Add("  FROM KAVRO_FIS.EMPRESA E");
    QEmpresa->SQL().Add(" WHERE KAVRO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1");
    QEmpresa->SQL().Add("UNION ALL");
    QEmpresa->SQL().Add("SELECT 0, '<Todas>' FROM DUAL)");
    QEmpresa->SQL().Add(" ORDER BY RAZAO_SOCIAL");
    DSEmpresa = Cria<TDataSource>(this, "DSEmpresa");
    DSEmpresa->SetDataSet(QEmpresa);

    // Posting a row keeps it in the dataset's cache. What reaches LIBERACAO_PRECO is the block
    // that Q_ProdutosBeforePost runs through Q_Atualiza.
    Q_Produtos = CriaQuery(this, "Q_Produtos");
    Q_Produtos->SetCachedUpdates(true);
    TStringList& sql = Q_Produtos->SQL();
    // Three parts form the result. The first is default products that already have releases for
    // the key. The second is default products without any, priced from the table. The third is
    // other products with releases.
    sql.Add(std::string("SELECT ") + kTag + " X.* FROM (");
    AdicionaLiberacoes(sql, true);
    sql.Add("UNION ALL");
    // A default product with no release for the key still gets a row. Its previous price is the
    // table minimum from PKG_TABELA_PRECO.PRECO_MINIMO, and every release value is 0, so it can be
    // priced in place.
    sql.Add("SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO,");
    sql.Add("       KAVRO_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(:tabela_preco, P.SEQUENCIAL_PRODUTO, :empresa, :cliente,");
    sql.Add("         :condicao_pagamento, :data_vencimento, P.SEQUENCIAL_LINHA, " + std::string(kRegiaoCliente) + ",");
    sql.Add("         :representante) PRECO_ANTERIOR,");
    sql.Add("       0 PRECO_LIBERADO, 0 ALTERA_COMISSAO, 0 COMISSAO, 0 PESO_MINIMO_LIBERACAO,");
    sql.Add("       0 SEQUENCIAL_CONDICAO_PAGAMENTO, 0 VENDA_LIBERADA, 1 PADRAO,");
    sql.Add("       TO_NUMBER(SUBSTR(KAVRO.SO_NUMERO(P.CODIGO_PRODUTO), 1, 50)) ORDEM");
    sql.Add("  FROM KAVRO_VEN.LIBERACAO_PRECO_PRODUTO LP");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LP.SEQUENCIAL_PRODUTO");
    sql.Add(" WHERE NOT EXISTS (SELECT 1 FROM KAVRO_VEN.LIBERACAO_PRECO L");
    sql.Add("                    WHERE L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO");
    AdicionaChave(sql, "L");
    sql.Add("                  )");
    sql.Add("UNION ALL");
    AdicionaLiberacoes(sql, false);
    sql.Add(") X");
    sql.Add(" ORDER BY X.ORDEM");
    // The key parameters get their types here, once, so PreencheChave's values go in as numbers
    // and dates.
    for (const char* p : {"empresa", "representante", "cliente", "tabela_preco", "condicao_pagamento"}) {
        Q_Produtos->ParamByName(p)->SetDataType(ftFloat);
    }
    for (const char* p : {"data_vencimento", "data_vencimento_final"}) {
        Q_Produtos->ParamByName(p)->SetDataType(ftDate);
    }
    DS_Produtos = Cria<TDataSource>(this, "DS_Produtos");
    DS_Produtos->SetDataSet(Q_Produtos);

    // A PL/SQL block that updates the product's releases for the key and, when no row was changed,
    // inserts one. It commits inside the block, so each posted row is stored at once.
    Q_Atualiza = CriaQuery(this, "Q_Atualiza");
    TStringList& bloco = Q_Atualiza->SQL();
    bloco.Add("BEGIN");
    // A released price of 0 writes nothing. A default product's row left at 0 therefore stays
    // without a release.
    bloco.Add("  IF :PRECO_LIBERADO <> 0 THEN");
    bloco.Add("    UPDATE KAVRO_VEN.LIBERACAO_PRECO");
    bloco.Add("       SET PRECO_ANTERIOR = :PRECO_ANTERIOR,");
    bloco.Add("           PRECO_LIBERADO = :PRECO_LIBERADO,");
    // With REDE checked the minimum weight is stored as NULL, whatever the grid holds.
    bloco.Add("           PESO_MINIMO_LIBERACAO = CASE WHEN :REDE = 1 THEN NULL ELSE :PESO_MINIMO_LIBERACAO END,");
    bloco.Add("           DATA_VENCIMENTO = :data_vencimento,");
    bloco.Add("           DATA_VENCIMENTO_FINAL = :data_vencimento_final,");
    bloco.Add("           COMISSAO = :COMISSAO,");
    bloco.Add("           ALTERA_COMISSAO = :ALTERA_COMISSAO,");
    bloco.Add("           REDE = :REDE,");
    bloco.Add("           VENDA_LIBERADA = :VENDA_LIBERADA,");
    bloco.Add("           LIBERADO_PRECO_FORA_ALCADA = :LIBERADO_PRECO_FORA_ALCADA");
    bloco.Add("     WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
    AdicionaChave(bloco, "");
    bloco.Add("    ;");
    // The update matched no release for this product, key and period, so a new row is inserted
    // with the ID taken from the sequence in Q_ProdutosBeforePost.
    bloco.Add("    IF SQL%ROWCOUNT = 0 THEN");
    bloco.Add(std::string("      INSERT ") + kTag + " INTO KAVRO_VEN.LIBERACAO_PRECO");
    bloco.Add("        (ID_LIBERACAO_PRECO, CODIGO_CLIENTE, CODIGO_EMPRESA, CODIGO_REPRESENTANTE,");
    bloco.Add("         SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO,");
    bloco.Add("         PRECO_ANTERIOR, PRECO_LIBERADO, PESO_MINIMO_LIBERACAO, DATA_VENCIMENTO,");
    bloco.Add("         DATA_VENCIMENTO_FINAL, COMISSAO, ALTERA_COMISSAO, REDE, VENDA_LIBERADA,");
    bloco.Add("         LIBERADO_PRECO_FORA_ALCADA)");
    bloco.Add("      VALUES");
    bloco.Add("        (:ID_LIBERACAO_PRECO, :cliente, :empresa, :representante,");
    // Condition 0 means "no condition" and is stored as NULL, which AdicionaChave's NVL reads back
    // as 0.
    bloco.Add("         :tabela_preco, CASE WHEN :condicao_pagamento = 0 THEN NULL ELSE :condicao_pagamento END,");
    bloco.Add("         :SEQUENCIAL_PRODUTO, :PRECO_ANTERIOR, :PRECO_LIBERADO,");
    bloco.Add("         CASE WHEN :REDE = 1 THEN NULL ELSE :PESO_MINIMO_LIBERACAO END, :data_vencimento,");
    bloco.Add("         :data_vencimento_final, :COMISSAO, :ALTERA_COMISSAO, :REDE, :VENDA_LIBERADA,");
    bloco.Add("         :LIBERADO_PRECO_FORA_ALCADA);");
    bloco.Add("    END IF;");
    bloco.Add("  END IF;");
    bloco.Add("  COMMIT;");
    bloco.Add("END;");

    // The company's LIBERAR_PRECO_ACORDO_QTDE_NEG flag decides whether the minimum weight column
    // can be edited (AjustaColunaQuantidade, CheckBox1Click).
    Q_Parametros = CriaQuery(this, "Q_Parametros");
    Q_Parametros->SQL().Add(std::string("SELECT ") + kTag + " LIBERAR_PRECO_ACORDO_QTDE_NEG");
    Q_Parametros->SQL().Add("  FROM KAVRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_PermissaoUsuario = CriaQuery(this, "Q_PermissaoUsuario");
    // Handed to VerificaFaixaLiberacao in Q_ProdutosBeforePost, which uses it when checking the
    // user's release bands.
    PreparaPermissaoUsuario(*Q_PermissaoUsuario, kTag);
    // Maps a typed entity code to its ID_ENTIDADE and trade name, for both the agent and the
    // client edits.
    Q_Entidade = CriaQuery(this, "Q_Entidade");
    Q_Entidade->SQL().Add(std::string("SELECT ") + kTag + " ID_ENTIDADE, FANTASIA FROM KAVRO_VEN.ENTIDADE");
    Q_Entidade->SQL().Add(" WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE");

    Panel1 = Cria<TPanel>(this, this, "Panel1");
    Panel1->SetAlign(alTop);
    Label1 = CriaRotulo(this, Panel1, "Label1", "Empresa");
    dblEmpresa = Cria<TDBLookupComboBox>(this, Panel1, "dblEmpresa");
    dblEmpresa->SetListSource(DSEmpresa);
    dblEmpresa->SetKeyField("CODIGO_EMPRESA");
    dblEmpresa->SetListField("RAZAO_SOCIAL");
    // Client and agent codes are whole entity codes, so their numeric edits show no decimals.
    auto codigo = [this](TNumEdit*& edit, const std::string& name) {
        edit = Cria<TNumEdit>(this, Panel1, name);
        edit->SetDecimals(0);
    };
    Label4 = CriaRotulo(this, Panel1, "Label4", "Cliente");
    codigo(NumEdit2, "NumEdit2");
    SpeedButton8 = CriaBotaoPesquisa(this, Panel1, "SpeedButton8", "Pesquisa Clientes");
    Label5 = CriaRotulo(this, Panel1, "Label5", "");
    Label3 = CriaRotulo(this, Panel1, "Label3", "Representante");
    codigo(NumEdit1, "NumEdit1");
    SpeedButton2 = CriaBotaoPesquisa(this, Panel1, "SpeedButton2", "Pesquisa Representantes");
    Label2 = CriaRotulo(this, Panel1, "Label2", "");
    Label7 = CriaRotulo(this, Panel1, "Label7", "Tabela de Preço");
    // Table number and condition code are plain text edits despite their names. Their values are
    // trimmed and looked up as strings.
    NumEdit3 = Cria<TEdit>(this, Panel1, "NumEdit3");
    SpeedButton3 = CriaBotaoPesquisa(this, Panel1, "SpeedButton3", "Pesquisa Tabela de Preços");
    Label6 = CriaRotulo(this, Panel1, "Label6", "");
    Label8 = CriaRotulo(this, Panel1, "Label8", "Condição");
    NumEdit4 = Cria<TEdit>(this, Panel1, "NumEdit4");
    SpeedButton4 = CriaBotaoPesquisa(this, Panel1, "SpeedButton4", "Pesquisa Condições de Pagamento");
    Label9 = CriaRotulo(this, Panel1, "Label9", "");
    CheckBox1 = Cria<TCheckBox>(this, Panel1, "CheckBox1");
    CheckBox1->SetCaption("Rede");
    Label10 = CriaRotulo(this, Panel1, "Label10", "Data");
    AdrockDateTimeEdit1 = Cria<TDateTimePicker>(this, Panel1, "AdrockDateTimeEdit1");
    AdrockDateTimeEdit2 = Cria<TDateTimePicker>(this, Panel1, "AdrockDateTimeEdit2");
    b_execute = CriaBotao<TButton>(this, Panel1, "b_execute", "Executa", "");
    Execute1 = CriaItemMenu(this, PopupMenu3, "Execute1", "Execute", "");

    GroupBox1 = Cria<TGroupBox>(this, this, "GroupBox1");
    GroupBox1->SetAlign(alClient);
    GroupBox1->SetCaption(" Produtos ");
    Panel2 = Cria<TPanel>(this, GroupBox1, "Panel2");
    Panel2->SetAlign(alRight);
    B_Adiciona = CriaBotao<TButton>(this, Panel2, "B_Adiciona", "&Incluir", "");
    B_Exclui = CriaBotao<TButton>(this, Panel2, "B_Exclui", "&Excluir", "");
    b_produtos = CriaBotao<TButton>(this, Panel2, "b_produtos", "Produtos Padrão", "");
    pnlDica = Cria<TPanel>(this, GroupBox1, "pnlDica");
    pnlDica->SetAlign(alBottom);
    cxGrid1 = Cria<TcxGrid>(this, GroupBox1, "cxGrid1");
    cxGrid1->SetAlign(alClient);
    DTVProduto = cxGrid1->CreateView<TcxGridDBTableView>();
    DTVProduto->SetName("DTVProduto");
    DTVProduto->DataController().SetDataSource(DS_Produtos);
    // The grid keeps an empty new-item row, and appending is allowed, so a release can be typed
    // without pressing B_Adiciona.
    DTVProduto->OptionsView().SetNewItemRow(true);
    DTVProduto->OptionsView().SetNewItemRowInfoText("Clique aqui para incluir um novo registro");
    DTVProduto->OptionsView().SetFooter(true);
    DTVProduto->OptionsView().SetGroupByBox(false);
    DTVProduto->OptionsData().SetAppending(true);
    DTVProduto->OptionsBehavior().SetGoToNextCellOnEnter(true);
    DTVProduto->OptionsBehavior().SetFocusCellOnTab(true);
    DTVProduto->OptionsBehavior().SetFocusFirstCellOnNewRecord(true);
    cxGrid1Level1 = CriaNivelGrade(cxGrid1, "cxGrid1Level1", DTVProduto);
    DTVProdutoCODIGO_PRODUTO = Coluna(DTVProduto, "DTVProdutoCODIGO_PRODUTO", "Código", "CODIGO_PRODUTO");
    // The button on the code cell runs the product search
    // (DTVProdutoCODIGO_PRODUTOPropertiesButtonClick).
    DTVProdutoCODIGO_PRODUTO->Properties().SetButtonEdit(true);
    DTVProdutoDESCRICAO = Coluna(DTVProduto, "DTVProdutoDESCRICAO", "Descrição", "DESCRICAO");
    DTVProdutoDESCRICAO->Options().SetEditing(false);
    DTVProdutoPESO_MINIMO = Coluna(DTVProduto, "DTVProdutoPESO_MINIMO", "Peso Mínimo", "PESO_MINIMO_LIBERACAO");
    DTVProdutoPESO_MINIMO->Properties().SetDisplayFormat("###,##0.000");
    DTVProdutoPRECO_ANTERIOR = Coluna(DTVProduto, "DTVProdutoPRECO_ANTERIOR", "Preço Tabela", "PRECO_ANTERIOR");
    // The table price is read-only: it comes from the query or from BuscaProdutoPrecoMinimo, and
    // from BuscaPrecoAnterior for quantity-priced tables.
    DTVProdutoPRECO_ANTERIOR->Options().SetEditing(false);
    DTVProdutoPRECO_LIBERADO = Coluna(DTVProduto, "DTVProdutoPRECO_LIBERADO", "Preço Liberado", "PRECO_LIBERADO");
    DTVProdutoVENDA_LIBERADA =
        Coluna(DTVProduto, "DTVProdutoVENDA_LIBERADA", "Forçar Venda Liberada", "VENDA_LIBERADA");
    // The check box stores 1 when checked and 0 when not, matching the numeric NVL(..., 0) values
    // of the query.
    DTVProdutoVENDA_LIBERADA->Properties().SetCheckBox(Variant(1), Variant(0));
    DTVProdutoALTERA_COMISSAO = Coluna(DTVProduto, "DTVProdutoALTERA_COMISSAO", "", "ALTERA_COMISSAO");
    DTVProdutoALTERA_COMISSAO->Properties().SetCheckBox(Variant(1), Variant(0));
    DTVProdutoCOMISSAO = Coluna(DTVProduto, "DTVProdutoCOMISSAO", "Comissão", "COMISSAO");

    PopupMenu1 = Cria<TPopupMenu>(this, "PopupMenu1");
    Incluir1 = CriaItemMenu(this, PopupMenu1, "Incluir1", "&Incluir", "");
    Excluir1 = CriaItemMenu(this, PopupMenu1, "Excluir1", "&Excluir", "");
    ProdutosPadrao1 = CriaItemMenu(this, PopupMenu1, "ProdutosPadrao1", "&Produtos Padrão", "");
    cxGrid1->SetPopupMenu(PopupMenu1);

    // Builds a key handler per search button: each edit hands its key and its button to
    // ClicaComF3.
    auto f3 = [](TSpeedButton* botao) { return [botao](TObject*, Word& key, TShiftState) { ClicaComF3(key, botao); }; };
    NumEdit2->OnKeyDown = f3(SpeedButton8);
    NumEdit1->OnKeyDown = f3(SpeedButton2);
    NumEdit3->OnKeyDown = f3(SpeedButton3);
    NumEdit4->OnKeyDown = f3(SpeedButton4);
    NumEdit1->OnExit = [this](TObject* s) { NumEdit1Exit(s); };
    NumEdit2->OnExit = [this](TObject* s) { NumEdit2Exit(s); };
    NumEdit3->OnExit = [this](TObject* s) { NumEdit3Exit(s); };
    NumEdit4->OnExit = [this](TObject* s) { NumEdit4Exit(s); };
    SpeedButton8->OnClick = [this](TObject* s) { SpeedButton8Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
    b_execute->OnClick = [this](TObject* s) { b_executeClick(s); };
    // Menu items click their buttons, so every path runs the same handler and the button's enabled
    // state applies.
    Execute1->OnClick = [this](TObject*) { b_execute->Click(); };
    // Leaving the final date or clicking the company combo reloads the grid under the new key.
    AdrockDateTimeEdit2->OnExit = [this](TObject* s) { b_executeClick(s); };
    dblEmpresa->OnClick = [this](TObject* s) { b_executeClick(s); };
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    B_Adiciona->OnClick = [this](TObject* s) { B_AdicionaClick(s); };
    B_Exclui->OnClick = [this](TObject* s) { B_ExcluiClick(s); };
    b_produtos->OnClick = [this](TObject* s) { b_produtosClick(s); };
    Incluir1->OnClick = [this](TObject*) { B_Adiciona->Click(); };
    Excluir1->OnClick = [this](TObject*) { B_Exclui->Click(); };
    ProdutosPadrao1->OnClick = [this](TObject*) { b_produtos->Click(); };
    Execute1->SetLinkedControl(b_execute);
    Incluir1->SetLinkedControl(B_Adiciona);
    Excluir1->SetLinkedControl(B_Exclui);
    ProdutosPadrao1->SetLinkedControl(b_produtos);
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    DTVProdutoCODIGO_PRODUTO->Properties().OnButtonClick = [this](TObject* s, int i) {
        DTVProdutoCODIGO_PRODUTOPropertiesButtonClick(s, i);
    };
    DTVProdutoCODIGO_PRODUTO->Properties().OnValidate = [this](TObject* s, Variant& v, std::string& t, bool& e) {
        DTVProdutoCODIGO_PRODUTOPropertiesValidate(s, v, t, e);
    };
    DTVProdutoPESO_MINIMO->Properties().OnValidate = [this](TObject* s, Variant& v, std::string& t, bool& e) {
        DTVProdutoPESO_MINIMOPropertiesValidate(s, v, t, e);
    };
    DTVProduto->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { DTVProdutoKeyDown(s, k, sh); };
    DTVProduto->OnDblClick = [this](TObject* s) { SpeedButton8Click(s); };
    DTVProduto->OnFocusedItemChanged = [this](TcxCustomGridTableView* s, TcxCustomGridTableItem* a,
                                              TcxCustomGridTableItem* b) { DTVProdutoFocusedItemChanged(s, a, b); };
    // BeforeOpen fills the key parameters from the form. AfterOpen then decides whether the grid
    // can be used, and sets the delete button and the quantity column.
    Q_Produtos->BeforeOpen = [this](TDataSet* d) { Q_ProdutosBeforeOpen(d); };
    Q_Produtos->AfterOpen = [this](TDataSet* d) { Q_ProdutosAfterOpen(d); };
    Q_Produtos->AfterScroll = [this](TDataSet* d) { Q_ProdutosAfterScroll(d); };
    // A row given up falls back on the row before it, which may be a default product's.
    Q_Produtos->AfterCancel = [this](TDataSet* d) { Q_ProdutosAfterScroll(d); };
    Q_Produtos->AfterInsert = [this](TDataSet* d) { Q_ProdutosAfterInsert(d); };
    Q_Produtos->BeforePost = [this](TDataSet* d) { Q_ProdutosBeforePost(d); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyUp = [this](TObject* s, Word& k, TShiftState sh) { FormKeyUp(s, k, sh); };
}

TF_LiberacaoPrecoProduto::~TF_LiberacaoPrecoProduto() = default;

// A company combo with no selection counts as 0, the same value as "<Todas>".
double TF_LiberacaoPrecoProduto::Empresa() const
{
    const Variant chave = dblEmpresa->KeyValue();
    return chave.IsNull() ? 0.0 : chave.AsFloat();
}

// Reopened with the current company before each open of Q_Produtos, so the flag follows changes in
// the company combo.
void TF_LiberacaoPrecoProduto::LeParametros()
{
    Q_Parametros->Close();
    Q_Parametros->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Empresa());
    Q_Parametros->Open();
}

// Run before every reload, before adding a row and before closing, so a row being typed is written
// or dropped rather than lost. A post can stop with Abort from Q_ProdutosBeforePost, which ends
// the caller there too.
void TF_LiberacaoPrecoProduto::PostaLinha()
{
    if (!Q_Produtos->Active() || !Editando(Q_Produtos)) {
        return;
    }
    // The empty row appended after the last one is dropped without stopping what comes next.
    if (Q_Produtos->State() == dsInsert && Trim(Q_Produtos->FieldByName("CODIGO_PRODUTO")->AsString()).empty()) {
        Q_Produtos->Cancel();
        return;
    }
    Q_Produtos->Post();
}

void TF_LiberacaoPrecoProduto::FormCreate(TObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
}

void TF_LiberacaoPrecoProduto::FormShow(TObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // With no current company the combo starts on 0, "<Todas>", and the grid stays disabled until
    // a company is chosen.
    v_codigo_empresa = EmpresaAtual().IsNull() ? 0.0 : EmpresaAtual().AsFloat();
    const TDateTime hoje = DateOf(DataHoraServidor());
    AdrockDateTimeEdit1->SetDateTime(hoje);
    AdrockDateTimeEdit2->SetDateTime(hoje);
    // The company list is opened before its key is set, so the combo can find and show the row for
    // that key.
    QEmpresa->Close();
    QEmpresa->Open();
    dblEmpresa->SetKeyValue(Variant(v_codigo_empresa));
    Q_Produtos->Close();
    // Opens under the current key. While agent, client, table or company is 0, Q_ProdutosAfterOpen
    // leaves the grid and B_Adiciona disabled.
    Q_Produtos->Open();
    FocaSePuder(dblEmpresa);
    LeParametros();
    pnlDica->SetCaption("");
}

// Tab or Enter on the commission cell of a new row posts it and opens the next one at the code
// cell, so rows can be entered from the keyboard alone. If the post aborts, no new row is
// appended.
void TF_LiberacaoPrecoProduto::FormKeyUp(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    if ((Key != VK_TAB && Key != VK_RETURN) || DTVProduto->FocusedItem() != DTVProdutoCOMISSAO ||
        !Q_Produtos->Active() || Q_Produtos->State() != dsInsert) {
        return;
    }
    Q_Produtos->Post();
    Q_Produtos->Append();
    DTVProduto->SetFocusedItem(DTVProdutoCODIGO_PRODUTO);
}

void TF_LiberacaoPrecoProduto::NumEdit1Exit(TObject* /*Sender*/)
{
    // Reset first, so an unknown code or an entity that is not an agent leaves the agent at 0.
    v_codigo_representante = 0;
    Q_Entidade->Close();
    Q_Entidade->ParamByName("CODIGO_ENTIDADE")->SetAsFloat(static_cast<double>(NumEdit1->Value()));
    Q_Entidade->Open();
    Label2->SetCaption(Q_Entidade->FieldByName("FANTASIA")->AsString());
    // The typed code is an entity code. Its ID_ENTIDADE is then looked up in REPRESENTANTE to get
    // the agent code the key uses.
    const double entidade = Q_Entidade->FieldByName("ID_ENTIDADE")->AsFloat();
    const Variant agente =
        BuscaValor("KAVRO_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", "ID_ENTIDADE", "", Variant(entidade));
    if (!agente.IsNull()) {
        v_codigo_representante = agente.AsFloat();
    }
    // Agent code 0 skips the active check, so the field can be cleared without a message.
    if (NumEdit1->Value() != 0 && EntidadeAtiva(entidade) == 0) {
        v_codigo_representante = 0;
        Recusa("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", mtError);
    }
}

void TF_LiberacaoPrecoProduto::NumEdit2Exit(TObject* /*Sender*/)
{
    v_codigo_cliente = 0;
    Q_Entidade->Close();
    Q_Entidade->ParamByName("CODIGO_ENTIDADE")->SetAsFloat(static_cast<double>(NumEdit2->Value()));
    Q_Entidade->Open();
    Label5->SetCaption(Q_Entidade->FieldByName("FANTASIA")->AsString());
    const double entidade = Q_Entidade->FieldByName("ID_ENTIDADE")->AsFloat();
    const Variant cliente = BuscaValor("KAVRO_FIN.CLIENTE", "CODIGO_CLIENTE", "ID_ENTIDADE", "", Variant(entidade));
    if (!cliente.IsNull()) {
        v_codigo_cliente = cliente.AsFloat();
    }
    if (EntidadeAtiva(entidade) == 0) {
        v_codigo_cliente = 0;
        Recusa("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", mtError);
    }

    // The client's agent is derived from its active links. With several agents, MAX takes the
    // highest entity code.
    auto agente = NovaQuery();
    agente->SQL().Add(std::string("SELECT ") + kTag + " MAX(E.CODIGO_ENTIDADE) CODIGO_ENTIDADE");
    agente->SQL().Add("  FROM KAVRO_FIN.CLIENTE_REPRESENTANTE CR");
    agente->SQL().Add("  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE");
    agente->SQL().Add("  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE");
    agente->SQL().Add(" WHERE CR.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    agente->SQL().Add("   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL");
    agente->ParamByName("CODIGO_CLIENTE")->SetAsFloat(v_codigo_cliente);
    agente->Open();
    if (agente->FieldByName("CODIGO_ENTIDADE")->IsNull()) {
        Recusa("Atenção! O cliente informado não está parametrizado em nenhum Representante. Por favor, verifique!",
               mtError);
    }
    // Fills the agent and runs its exit as if typed. A client with no agent sets 0, which clears
    // the agent.
    NumEdit1->SetValue(agente->FieldByName("CODIGO_ENTIDADE")->AsFloat());
    NumEdit1Exit(NumEdit1);

    // Picks a price table linked to the agent in the chosen company and not cancelled. The query
    // has no ORDER BY, so with several tables the first row returned wins.
    auto tabela = NovaQuery();
    tabela->SQL().Add(std::string("SELECT ") + kTag + " T.NUMERO_TABELA");
    tabela->SQL().Add("  FROM KAVRO_VEN.TABELA_PRECO_REPRESENTANTE TR");
    tabela->SQL().Add("  JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO");
    tabela->SQL().Add(" WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    tabela->SQL().Add("   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    tabela->SQL().Add("   AND NVL(T.CANCELADO, 0) <> 1");
    tabela->ParamByName("CODIGO_REPRESENTANTE")->SetAsFloat(v_codigo_representante);
    tabela->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Empresa());
    tabela->Open();
    NumEdit3->SetText(tabela->IsEmpty() ? std::string() : tabela->FieldByName("NUMERO_TABELA")->AsString());
    // Continues the chain: the table's exit proposes the condition, and the condition's exit
    // reloads the grid. Choosing a client can therefore fill the whole key.
    NumEdit3Exit(NumEdit3);
}

void TF_LiberacaoPrecoProduto::NumEdit3Exit(TObject* /*Sender*/)
{
    // Reset first, so a failed look-up never keeps the previous table's key.
    v_sequencial_tabela_preco = 0;
    auto tabela = NovaQuery();
    tabela->SQL().Add(std::string("SELECT ") + kTag + " SEQUENCIAL_TABELA_PRECO, DESCRICAO, TIPO_PRECO,");
    tabela->SQL().Add("       NVL(VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA");
    tabela->SQL().Add("  FROM KAVRO_VEN.TABELA_PRECO");
    tabela->SQL().Add(" WHERE NUMERO_TABELA = :NUMERO_TABELA AND CODIGO_EMPRESA = :CODIGO_EMPRESA");
    tabela->ParamByName("NUMERO_TABELA")->SetAsString(Trim(NumEdit3->Text()));
    tabela->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Empresa());
    tabela->Open();
    // An unknown or empty table number falls back on the client's own table, with no company
    // filter, and writes its number back. This path leaves the condition, the quantity flag and
    // the grid as they were.
    if (tabela->IsEmpty()) {
        auto propria = NovaQuery();
        propria->SQL().Add(std::string("SELECT ") + kTag + " T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO");
        propria->SQL().Add("  FROM KAVRO_FIN.CLIENTE C");
        propria->SQL().Add("  JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO");
        propria->SQL().Add(" WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE AND NVL(T.CANCELADO, 0) <> 1");
        propria->ParamByName("CODIGO_CLIENTE")->SetAsFloat(v_codigo_cliente);
        propria->Open();
        v_sequencial_tabela_preco = propria->FieldByName("SEQUENCIAL_TABELA_PRECO")->AsFloat();
        NumEdit3->SetText(propria->FieldByName("NUMERO_TABELA")->AsString());
        Label6->SetCaption(propria->FieldByName("DESCRICAO")->AsString());
        return;
    }
    v_sequencial_tabela_preco = tabela->FieldByName("SEQUENCIAL_TABELA_PRECO")->AsFloat();
    Label6->SetCaption(tabela->FieldByName("DESCRICAO")->AsString());
    v_variacao_unidade_vendida = tabela->FieldByName("VARIACAO_UNIDADE_VENDIDA")->AsFloat();
    // A TIPO_PRECO of "UN" has no payment condition: the condition is cleared to 0 and locked. The
    // method returns without reloading the grid.
    if (tabela->FieldByName("TIPO_PRECO")->AsString() == "UN") {
        NumEdit4->SetText("");
        NumEdit4->SetEnabled(false);
        SpeedButton4->SetEnabled(false);
        Label9->SetCaption("");
        v_sequencial_condicao_pagamento = 0;
        return;
    }
    NumEdit4->SetEnabled(true);
    SpeedButton4->SetEnabled(true);
    auto condicao = NovaQuery();
    // Proposes the first of the client's conditions from AdicionaCondicoesCliente. An empty result
    // leaves the code blank, which NumEdit4Exit reads as no condition.
    AdicionaCondicoesCliente(condicao->SQL(), kTag, "CP.CODIGO_CONDICAO_PAGAMENTO", ":CODIGO_CLIENTE");
    condicao->ParamByName("CODIGO_CLIENTE")->SetAsFloat(v_codigo_cliente);
    condicao->Open();
    NumEdit4->SetText(condicao->IsEmpty() ? std::string()
                                          : condicao->FieldByName("CODIGO_CONDICAO_PAGAMENTO")->AsString());
    NumEdit4Exit(NumEdit4);
}

void TF_LiberacaoPrecoProduto::NumEdit4Exit(TObject* /*Sender*/)
{
    // An empty code means no condition (0) and returns without a reload.
    v_sequencial_condicao_pagamento = 0;
    const std::string codigo = Trim(NumEdit4->Text());
    if (codigo.empty()) {
        return;
    }
    const Variant chave = BuscaValor("KAVRO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                     "CODIGO_CONDICAO_PAGAMENTO", "", Variant(codigo));
    if (chave.IsNull()) {
        Application->MessageBox("Condição não informada ou não cadastrada!", "Atenção", MB_ICONWARNING);
        FocaSePuder(NumEdit4);
        return;
    }
    v_sequencial_condicao_pagamento = chave.AsFloat();
    // A condition that exists but is not allowed for the chosen table is dropped back to 0, and
    // focus returns to the edit.
    if (!CondicaoPermitida(v_codigo_cliente, v_sequencial_tabela_preco, v_sequencial_condicao_pagamento, kTag)) {
        MessageDlg("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", mtWarning,
                   {mbOK}, 0);
        v_sequencial_condicao_pagamento = 0;
        Label9->SetCaption("");
        FocaSePuder(NumEdit4);
        return;
    }
    Label9->SetCaption(VarToStr(BuscaValor("KAVRO_VEN.CONDICAO_PAGAMENTO", "DESCRICAO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                           "", Variant(v_sequencial_condicao_pagamento))));
    // Only a valid condition reaches this reload, which closes the chain started by the client or
    // table edit.
    b_executeClick(NumEdit4);
}

void TF_LiberacaoPrecoProduto::SpeedButton8Click(TObject* /*Sender*/)
{
    FocaSePuder(NumEdit2);
    const std::string sql = SqlPesquisaClientesRepresentante(
        kTag, " WHERE CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n ORDER BY E.FANTASIA");
    // A non-null choice is taken as the client's entity code and run through NumEdit2Exit, exactly
    // as if typed, which fills the rest of the key.
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, "");
    if (!escolhido.IsNull()) {
        NumEdit2->SetValue(escolhido.AsFloat());
        NumEdit2Exit(NumEdit2);
    }
}

void TF_LiberacaoPrecoProduto::SpeedButton2Click(TObject* /*Sender*/)
{
    FocaSePuder(NumEdit1);
    // Only agents actively linked to the current client are offered.
    const std::string sql =
        std::string("SELECT ") + kTag +
        " DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\",\n"
        "       E.CPF_CNPJ \"CNPJ\"\n"
        "  FROM KAVRO_VEN.V_ENTIDADE E\n"
        "  JOIN KAVRO_FIN.REPRESENTANTE R ON R.ID_ENTIDADE = E.ID_ENTIDADE\n"
        "  JOIN KAVRO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
        " WHERE CR.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
        "   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n"
        " ORDER BY E.FANTASIA";
    const Variant escolhido =
        F_PesquisaGlobal5->Open(sql, {{"CODIGO_CLIENTE", Variant(v_codigo_cliente)}}, 1, 2, 3, pgWordSearch, "");
    if (!escolhido.IsNull()) {
        NumEdit1->SetValue(escolhido.AsFloat());
        NumEdit1Exit(NumEdit1);
    }
}

void TF_LiberacaoPrecoProduto::SpeedButton3Click(TObject* /*Sender*/)
{
    FocaSePuder(NumEdit3);
    // Only tables of the chosen company that are linked to the current agent and not cancelled are
    // offered. The choice is the table number, set as text.
    const std::string sql = std::string("SELECT ") + kTag +
                            " T.NUMERO_TABELA \"Número Tabela\", T.DESCRICAO \"Descrição\"\n"
                            "  FROM KAVRO_VEN.TABELA_PRECO T\n"
                            "  JOIN KAVRO_VEN.TABELA_PRECO_REPRESENTANTE TR\n"
                            "    ON TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"
                            " WHERE T.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                            "   AND TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n"
                            "   AND NVL(T.CANCELADO, 0) <> 1";
    const Variant escolhido = F_PesquisaGlobal5->Open(
        sql, {{"CODIGO_EMPRESA", Variant(Empresa())}, {"CODIGO_REPRESENTANTE", Variant(v_codigo_representante)}}, 1, 1,
        3, pgWordSearch, "");
    if (!escolhido.IsNull()) {
        NumEdit3->SetText(VarToStr(escolhido));
        NumEdit3Exit(NumEdit3);
    }
}

void TF_LiberacaoPrecoProduto::SpeedButton4Click(TObject* /*Sender*/)
{
    FocaSePuder(NumEdit4);
    TStringList sql;
    // The condition list is the client's conditions, narrowed by AdicionaRegraCondicao to those
    // allowed for the current table through the TABELA_REGRA parameter.
    AdicionaCondicoesCliente(sql, "", "DISTINCT CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO \"Código\"",
                             ":CODIGO_CLIENTE");
    AdicionaRegraCondicao(sql, "CP.SEQUENCIAL_CONDICAO_PAGAMENTO");
    std::string texto;
    // The lines are joined with newlines into one statement text for F_PesquisaGlobal5.
    for (int i = 0; i < sql.Count(); ++i) {
        texto += (i > 0 ? "\n" : "") + sql[i];
    }
    const Variant escolhido = F_PesquisaGlobal5->Open(
        texto, {{"CODIGO_CLIENTE", Variant(v_codigo_cliente)}, {"TABELA_REGRA", Variant(v_sequencial_tabela_preco)}}, 2,
        1, 3, pgWordSearch, "");
    if (!escolhido.IsNull()) {
        NumEdit4->SetText(VarToStr(escolhido));
        NumEdit4Exit(NumEdit4);
    }
}

void TF_LiberacaoPrecoProduto::b_executeClick(TObject* /*Sender*/)
{
    // The pending row is posted first, because the reload would otherwise discard it. If its post
    // aborts, the exception leaves before the reload, and the row stays open for correction.
    PostaLinha();
    Q_Produtos->Close();
    Q_Produtos->Open();
}

// Fills the seven parameters that AdicionaChave adds. They serve the grid query, the write block
// and the delete alike, so all three act on the same key.
void TF_LiberacaoPrecoProduto::PreencheChave(TQuery& query)
{
    query.ParamByName("empresa")->SetAsFloat(Empresa());
    query.ParamByName("representante")->SetAsFloat(v_codigo_representante);
    query.ParamByName("cliente")->SetAsFloat(v_codigo_cliente);
    query.ParamByName("tabela_preco")->SetAsFloat(v_sequencial_tabela_preco);
    query.ParamByName("condicao_pagamento")->SetAsFloat(v_sequencial_condicao_pagamento);
    query.ParamByName("data_vencimento")->SetAsDate(AdrockDateTimeEdit1->Date());
    query.ParamByName("data_vencimento_final")->SetAsDate(AdrockDateTimeEdit2->Date());
}

void TF_LiberacaoPrecoProduto::Q_ProdutosBeforeOpen(TDataSet* /*DataSet*/)
{
    PreencheChave(*Q_Produtos);
    LeParametros();
}

// The column can be edited when the REDE box is clear and the company flag is 1, or when the table
// varies by quantity. For example, REDE checked, flag 1 and no variation gives a read-only column
// with its caption unchanged.
void TF_LiberacaoPrecoProduto::AjustaColunaQuantidade()
{
    const bool rede = CheckBox1->Checked();
    const bool porAcordo = Q_Parametros->FieldByName("LIBERAR_PRECO_ACORDO_QTDE_NEG")->AsInteger() == 1;
    DTVProdutoPESO_MINIMO->Options().SetEditing((!rede && porAcordo) || v_variacao_unidade_vendida != 0);
    // For quantity-priced tables the column holds the planned quantity, a whole number, which
    // DTVProdutoPESO_MINIMOPropertiesValidate uses to reprice the row.
    if (v_variacao_unidade_vendida == 1) {
        DTVProdutoPESO_MINIMO->SetCaption("Qtde Prevista");
        DTVProdutoPESO_MINIMO->Properties().SetDisplayFormat(",0");
    } else if (!rede && porAcordo) {
        DTVProdutoPESO_MINIMO->SetCaption("Peso Mínimo");
        DTVProdutoPESO_MINIMO->Properties().SetDisplayFormat(",0.000");
    }
}

void TF_LiberacaoPrecoProduto::Q_ProdutosAfterOpen(TDataSet* DataSet)
{
    for (const char* campo : {"PRECO_ANTERIOR", "PRECO_LIBERADO", "COMISSAO"}) {
        DataSet->FieldByName(campo)->SetDisplayFormat(",0.00");
    }
    DataSet->FieldByName("PESO_MINIMO_LIBERACAO")->SetDisplayFormat(",0.000");
    // "<Todas>" (company 0) is no key to release under.
    const bool chave =
        v_codigo_representante != 0 && v_codigo_cliente != 0 && v_sequencial_tabela_preco != 0 && Empresa() != 0;
    cxGrid1->SetEnabled(chave);
    B_Adiciona->SetEnabled(chave);
    Q_ProdutosAfterScroll(DataSet);
    AjustaColunaQuantidade();
}

void TF_LiberacaoPrecoProduto::Q_ProdutosAfterScroll(TDataSet* DataSet)
{
    // Deleting needs a usable grid (B_Adiciona follows the key) and a non-default row. New rows
    // qualify because Q_ProdutosAfterInsert sets PADRAO to 0.
    B_Exclui->SetEnabled(B_Adiciona->Enabled() && !DataSet->IsEmpty() &&
                         DataSet->FieldByName("PADRAO")->AsInteger() == 0);
}

void TF_LiberacaoPrecoProduto::CheckBox1Click(TObject* /*Sender*/)
{
    // Unlike AjustaColunaQuantidade, this ignores the table's quantity variation and leaves the
    // caption alone. Checking REDE also makes Q_Atualiza store the weight as NULL.
    const bool porAcordo =
        Q_Parametros->Active() && Q_Parametros->FieldByName("LIBERAR_PRECO_ACORDO_QTDE_NEG")->AsInteger() == 1;
    DTVProdutoPESO_MINIMO->Options().SetEditing(!(CheckBox1->Checked() || !porAcordo));
}

void TF_LiberacaoPrecoProduto::B_AdicionaClick(TObject* /*Sender*/)
{
    // Writes or drops the current row before opening a new one at the end.
    PostaLinha();
    Q_Produtos->Append();
    FocaSePuder(cxGrid1);
}

void TF_LiberacaoPrecoProduto::DTVProdutoFocusedItemChanged(TcxCustomGridTableView* /*Sender*/,
                                                            TcxCustomGridTableItem* /*APrevFocusedItem*/,
                                                            TcxCustomGridTableItem* AFocusedItem)
{
    pnlDica->SetCaption(AFocusedItem == DTVProdutoVENDA_LIBERADA ? kDicaVendaLiberada : "");
}

void TF_LiberacaoPrecoProduto::BuscaProdutoPrecoMinimo(const Variant& Codigo)
{
    // Prices the product with the same PKG_TABELA_PRECO.PRECO_MINIMO function and key values as
    // the grid query's default rows.
    auto q = NovaQuery();
    q->SQL().Add(std::string("SELECT ") + kTag + " P.SEQUENCIAL_PRODUTO, P.DESCRICAO,");
    q->SQL().Add("       KAVRO_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(:tabela_preco, P.SEQUENCIAL_PRODUTO, :empresa,");
    q->SQL().Add("         :cliente, :condicao_pagamento, :data_vencimento, P.SEQUENCIAL_LINHA,");
    q->SQL().Add(std::string("         ") + kRegiaoCliente + ") PRECO_MINIMO");
    q->SQL().Add("  FROM KAVRO_VEN.PRODUTO P");
    q->SQL().Add(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
    q->ParamByName("tabela_preco")->SetAsFloat(v_sequencial_tabela_preco);
    q->ParamByName("empresa")->SetAsFloat(Empresa());
    q->ParamByName("cliente")->SetAsFloat(v_codigo_cliente);
    q->ParamByName("condicao_pagamento")->SetAsFloat(v_sequencial_condicao_pagamento);
    q->ParamByName("data_vencimento")->SetAsDate(AdrockDateTimeEdit1->Date());
    q->ParamByName("CODIGO_PRODUTO")->SetAsString(Trim(VarToStr(Codigo)));
    q->Open();
    // Puts the row in edit when it is browsing, so its fields can be set.
    if (!Editando(Q_Produtos)) {
        Q_Produtos->Edit();
    }
    if (q->IsEmpty()) {
        MessageDlg("Produto não encontrado!", mtError, {mbOK}, 0);
        // The row without a code is dropped by its post.
        Q_Produtos->FieldByName("CODIGO_PRODUTO")->Clear();
        Q_Produtos->Post();
        return;
    }
    Q_Produtos->FieldByName("DESCRICAO")->SetValue(q->FieldByName("DESCRICAO")->Value());
    Q_Produtos->FieldByName("SEQUENCIAL_PRODUTO")->SetValue(q->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    Q_Produtos->FieldByName("PRECO_ANTERIOR")->SetValue(q->FieldByName("PRECO_MINIMO")->Value());
    // A row whose product changes starts again with no released price, no commission and no
    // commission flag.
    for (const char* campo : {"PRECO_LIBERADO", "COMISSAO", "ALTERA_COMISSAO"}) {
        Q_Produtos->FieldByName(campo)->SetAsFloat(0);
    }
}

void TF_LiberacaoPrecoProduto::DTVProdutoCODIGO_PRODUTOPropertiesButtonClick(TObject* /*Sender*/, int /*AButtonIndex*/)
{
    const Variant codigo = PesquisaProdutoNaoPadrao();
    // A cancelled or empty choice leaves the row as it was.
    if (codigo.IsNull() || VarToStr(codigo).empty()) {
        return;
    }
    if (!Editando(Q_Produtos)) {
        Q_Produtos->Edit();
    }
    Q_Produtos->FieldByName("CODIGO_PRODUTO")->SetValue(codigo);
    BuscaProdutoPrecoMinimo(codigo);
}

void TF_LiberacaoPrecoProduto::DTVProdutoKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    if (DTVProduto->FocusedItem() != DTVProdutoCODIGO_PRODUTO) {
        return;
    }
    // CancelEdit first drops whatever the cell editor holds, so the code the search sets on the
    // field is the one the row keeps.
    PesquisaComF3(Key, [this] {
        DTVProduto->CancelEdit();
        DTVProdutoCODIGO_PRODUTOPropertiesButtonClick(DTVProdutoCODIGO_PRODUTO, 0);
    });
}

void TF_LiberacaoPrecoProduto::DTVProdutoCODIGO_PRODUTOPropertiesValidate(TObject* /*Sender*/, Variant& DisplayValue,
                                                                          std::string& /*ErrorText*/, bool& /*Error*/)
{
    // Typing a code and leaving the cell looks the product up. A row in browse state is left
    // alone.
    if (Editando(Q_Produtos)) {
        BuscaProdutoPrecoMinimo(DisplayValue);
    }
}

void TF_LiberacaoPrecoProduto::DTVProdutoPESO_MINIMOPropertiesValidate(TObject* /*Sender*/, Variant& DisplayValue,
                                                                       std::string& /*ErrorText*/, bool& /*Error*/)
{
    // Only tables whose quantity variation is 1 reprice by quantity. Otherwise the typed weight is
    // kept as it is.
    if (v_variacao_unidade_vendida != 1 || !Editando(Q_Produtos)) {
        return;
    }
    double quantidade = 0;
    // Text that is not a number counts as quantity 0 for the price look-up.
    if (!TryStrToFloat(VarToStr(DisplayValue), quantidade)) {
        quantidade = 0;
    }
    const auto anterior =
        BuscaPrecoAnterior(v_sequencial_tabela_preco, Q_Produtos->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat(),
                           v_sequencial_condicao_pagamento, quantidade, kTag);
    // When no price is found for the quantity, neither the price nor the field is changed here.
    if (anterior) {
        Q_Produtos->FieldByName("PRECO_ANTERIOR")->SetValue(anterior->Preco);
        Q_Produtos->FieldByName("PESO_MINIMO_LIBERACAO")->SetAsFloat(quantidade);
    }
}

void TF_LiberacaoPrecoProduto::Q_ProdutosAfterInsert(TDataSet* DataSet)
{
    // Every new row is a non-default one with both flags cleared, so it can be deleted and is
    // never forced as a sale.
    for (const char* campo : {"PADRAO", "ALTERA_COMISSAO", "VENDA_LIBERADA"}) {
        DataSet->FieldByName(campo)->SetAsInteger(0);
    }
}

void TF_LiberacaoPrecoProduto::Q_ProdutosBeforePost(TDataSet* DataSet)
{
    auto campo = [DataSet](const char* nome) { return DataSet->FieldByName(nome); };
    // A row without a code is given up, and Abort ends the post silently, so nothing is written
    // for it.
    if (campo("CODIGO_PRODUTO")->IsNull() || Trim(campo("CODIGO_PRODUTO")->AsString()).empty()) {
        DataSet->Cancel();
        Abort();
    }
    // Commission only applies alongside a released price. A 0 price also makes Q_Atualiza write
    // nothing.
    if (campo("PRECO_LIBERADO")->AsFloat() == 0) {
        campo("COMISSAO")->SetAsFloat(0);
        campo("ALTERA_COMISSAO")->SetAsFloat(0);
    }
    if (v_sequencial_condicao_pagamento != 0 &&
        !CondicaoPermitida(v_codigo_cliente, v_sequencial_tabela_preco, v_sequencial_condicao_pagamento, kTag)) {
        Recusa("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", mtWarning);
    }
    int foraAlcada = 0;
    // The band check runs only for a released price below the table price. For example, a table
    // price of 10.00 released at 9.50 is checked, while 10.50 skips the check and stores
    // fora-alçada as 0.
    if (campo("PRECO_ANTERIOR")->AsFloat() > campo("PRECO_LIBERADO")->AsFloat()) {
        TVerificacaoFaixa faixa;
        faixa.PrecoAnterior = campo("PRECO_ANTERIOR")->AsFloat();
        faixa.PrecoLiberado = campo("PRECO_LIBERADO")->AsFloat();
        faixa.Leitura = TLeituraFaixas::AgrupadasPorTipo;
        faixa.PermissaoUsuario = Q_PermissaoUsuario;
        faixa.Tag = kTag;
        const TResultadoFaixa resultado = VerificaFaixaLiberacao(faixa);
        // A refused band aborts the post, and the row stays in edit with nothing written.
        if (resultado == TResultadoFaixa::Recusada) {
            Abort();
        }
        foraAlcada = resultado == TResultadoFaixa::ForaDaFaixa ? 1 : 0;
    }

    // An ID is drawn from the sequence on every post, but the block uses it only when it inserts.
    Q_Atualiza->ParamByName("ID_LIBERACAO_PRECO")->SetAsFloat(ProximoSequencial("KAVRO_VEN.SQ_LIBERACAO_PRECO"));
    PreencheChave(*Q_Atualiza);
    for (const char* nome : {"SEQUENCIAL_PRODUTO", "PRECO_ANTERIOR", "PRECO_LIBERADO", "PESO_MINIMO_LIBERACAO",
                             "COMISSAO", "ALTERA_COMISSAO", "VENDA_LIBERADA"}) {
        Q_Atualiza->ParamByName(nome)->SetAsFloat(campo(nome)->AsFloat());
    }
    // REDE comes from the form's check box at post time, not from the row.
    Q_Atualiza->ParamByName("REDE")->SetAsFloat(CheckBox1->Checked() ? 1 : 0);
    Q_Atualiza->ParamByName("LIBERADO_PRECO_FORA_ALCADA")->SetAsFloat(foraAlcada);
    Q_Atualiza->ExecSQL();
}

void TF_LiberacaoPrecoProduto::B_ExcluiClick(TObject* /*Sender*/)
{
    // A default product's releases are never deleted, whichever road leads here.
    if (!B_Exclui->Enabled() || Q_Produtos->IsEmpty() || Q_Produtos->FieldByName("PADRAO")->AsInteger() != 0) {
        return;
    }
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        return;
    }
    // A row being inserted has nothing stored: giving it up is all, whatever row it falls back to.
    if (Q_Produtos->State() == dsInsert) {
        Q_Produtos->Cancel();
        return;
    }
    // The edit is posted through Q_ProdutosBeforePost like any other post. If that post aborts,
    // the delete does not run.
    if (Q_Produtos->State() == dsEdit) {
        Q_Produtos->Post();
    }
    auto q = NovaQuery();
    // Removes every release of the product under the form's key and period. A product shown as two
    // rows with different VENDA_LIBERADA therefore loses both.
    q->SQL().Add(std::string("DELETE ") + kTag + " FROM KAVRO_VEN.LIBERACAO_PRECO");
    q->SQL().Add(" WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
    AdicionaChave(q->SQL(), "");
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(Q_Produtos->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat());
    PreencheChave(*q);
    q->ExecSQL();
    // Reloads so the grid shows the product gone, or shows it again as a default row if it is
    // still listed.
    b_executeClick(B_Exclui);
}

void TF_LiberacaoPrecoProduto::b_produtosClick(TObject* /*Sender*/)
{
    auto* padrao = NewForm<TF_LiberacaoPrecoProdutoPadrao>(this);
    {
        // The scope guard frees the modal form even when ShowModal raises.
        const TScopeExit libera([padrao] { padrao->Free(); });
        padrao->ShowModal();
    }
    // The default list may have changed, and the grid's union depends on it, so the rows are read
    // again.
    b_executeClick(b_produtos);
}

void TF_LiberacaoPrecoProduto::B_SairClick(TObject* Sender)
{
    // A row being typed is written before closing. If its post aborts, the form does not close.
    PostaLinha();
    TF_Single_Form5::B_SairClick(Sender);
}
