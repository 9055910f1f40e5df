// The price-release list.
#include "approvals/U_LiberacaoPreco.h"

#include "approvals/U_LiberacaoPrecoDetalhe.h"
#include "approvals/U_LiberacaoPrecoProduto.h"
#include "approvals/U_RegrasLiberacaoPreco.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/ScopeGuard.h"
#include "vcl/Dialogs.h"

TF_LiberacaoPreco* F_LiberacaoPreco = nullptr;

namespace {

// Each statement this form builds carries this tag right after its first keyword.
const char* const kTag = "/*PRG#295*/";

// The releases of the company :CODIGO_EMPRESA whose client, agent, table and product exist, with
// the names the list and the record form show; `restricao` narrows them before the order.
void SqlLiberacoes(TStringList& sql, const std::string& restricao)
{
    // The outer SELECT * exposes the inner query's aliases, such as "Preço Liberado", as field
    // names. The grid columns, the insert and update parameters and the event handlers below all
    // use these names.
    sql.Add(std::string("SELECT ") + kTag + " * FROM(");
    sql.Add("SELECT L.CODIGO_CLIENTE, EC.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE, EC.CPF_CNPJ CGC_CLIENTE,");
    sql.Add("       EC.FANTASIA \"Cliente\", EC.NOME RAZAO_SOCIAL_CLIENTE,");
    sql.Add("       L.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO \"Produto\",");
    sql.Add("       L.CODIGO_REPRESENTANTE, ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE,");
    sql.Add("       ER.NOME RAZAO_SOCIAL_REPRESENTANTE, ER.FANTASIA \"Representante\",");
    sql.Add(
        "       L.DATA_VENCIMENTO \"Data\", L.PRECO_ANTERIOR \"Preço Anterior\", L.PRECO_LIBERADO \"Preço Liberado\",");
    sql.Add("       L.ID_LIBERACAO_PRECO, L.CODIGO_EMPRESA, L.SEQUENCIAL_TABELA_PRECO, L.ALTERA_COMISSAO,");
    sql.Add("       T.NUMERO_TABELA \"Número Tabela\", T.DESCRICAO \"Tabela Preço\",");
    sql.Add("       L.SEQUENCIAL_CONDICAO_PAGAMENTO, L.COMISSAO,");
    sql.Add("       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO \"Condição Pagamento\",");
    sql.Add("       L.USUARIO \"Usuário Liberação\",");
    sql.Add("       L.PRECO_CUSTO_ANTERIOR, L.PRECO_CUSTO_LIBERADO, L.ALTERA_PRECO_CUSTO,");
    // A release with no VENDA_LIBERADA reads as 1.
    sql.Add("       NVL(L.VENDA_LIBERADA,1) VENDA_LIBERADA,");
    sql.Add("       L.LIBERADO_PRECO_FORA_ALCADA, L.PESO_MINIMO_LIBERACAO,");
    // A table without a variation value reads as 0, so the minimum-weight rules in
    // MainTableBeforePost treat it as off.
    sql.Add("       NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA,");
    sql.Add("       L.REDE, L.SEQUENCIAL_ITEM_PEDIDO");
    sql.Add("  FROM KAVRO_VEN.LIBERACAO_PRECO L");
    // Inner joins drop any release whose client, agent, table or product row is missing. Only the
    // payment condition is a left join, so releases without one still appear, with null condition
    // fields.
    sql.Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = L.CODIGO_CLIENTE");
    sql.Add("  JOIN KAVRO_VEN.V_ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE");
    sql.Add("  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = L.CODIGO_REPRESENTANTE");
    sql.Add("  JOIN KAVRO_VEN.V_ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE");
    sql.Add("  JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = L.SEQUENCIAL_TABELA_PRECO");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO");
    sql.Add("  LEFT JOIN KAVRO_VEN.CONDICAO_PAGAMENTO CP");
    sql.Add("    ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = L.SEQUENCIAL_CONDICAO_PAGAMENTO");
    sql.Add(" WHERE L.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // restricao is added as-is between the company filter and ORDER BY, so it must begin with AND,
    // as in CopiaUltimaLiberacao.
    if (!restricao.empty()) {
        sql.Add(restricao);
    }
    // The newest due date comes first, and the highest id breaks ties, so the first row is the
    // most recent release; CopiaUltimaLiberacao takes that row.
    sql.Add(" ORDER BY L.DATA_VENCIMENTO DESC, L.ID_LIBERACAO_PRECO DESC");
    sql.Add(")");
}

// The record form's control of that name, nullptr without the form or the control.
TWinControl* ControleDoDetalhe(const char* nome)
{
    // Returns null until FormCreate has built the record form, so Recusa then receives no control.
    if (F_LiberacaoPrecoDetalhe == nullptr) {
        return nullptr;
    }
    // dynamic_cast also yields null when the component exists but is not a windowed control.
    return dynamic_cast<TWinControl*>(F_LiberacaoPrecoDetalhe->FindComponent(nome));
}

bool Vazio(const TField* f)
{
    // A null field, or one that reads as an empty string, counts as empty; a numeric zero does
    // not.
    return f->IsNull() || f->AsString().empty();
}

}  // namespace

// Builds the company bar across the top and, below it, the read-only grid filling the rest, bound
// to the base form's DS_MainTable.
TCF_LiberacaoPreco::TCF_LiberacaoPreco(TComponent* owner) : TF_EntryGrid5(owner)
{
    SetName("CF_LiberacaoPreco");
    SetCaption("Liberação de Preço");
    Panel_Empresa = Cria<TPanel>(this, this, "Panel_Empresa");
    Panel_Empresa->SetAlign(alTop);
    Label_Empresa = CriaRotulo(this, Panel_Empresa, "Label_Empresa", "Empresa");
    DBLookupComboBox1 = Cria<TDBLookupComboBox>(this, Panel_Empresa, "DBLookupComboBox1");
    DBGrid1 = Cria<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->SetAlign(alClient);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetDataSource(DS_MainTable);
}

TCF_LiberacaoPreco::~TCF_LiberacaoPreco() = default;

TF_LiberacaoPreco::TF_LiberacaoPreco(TComponent* owner) : TCF_LiberacaoPreco(owner)
{
    SetName("F_LiberacaoPreco");
    // MainTable gets the release query with no extra restriction.
    SqlLiberacoes(MainTable->SQL(), "");
    MainTable->SQL().Add("");
    MainTable->SQL().Add("");
    // The company parameter is typed as a float, as CopiaUltimaLiberacao also does for its own
    // query.
    MainTable->ParamByName("CODIGO_EMPRESA")->SetDataType(ftFloat);

    // The quoted parameter names match the quoted aliases of SqlLiberacoes, so for example :"Preço
    // Liberado" fills PRECO_LIBERADO.
    UPD_MainTable->InsertSQL().Add(std::string("INSERT ") + kTag + " INTO KAVRO_VEN.LIBERACAO_PRECO");
    UPD_MainTable->InsertSQL().Add("  (ID_LIBERACAO_PRECO, CODIGO_CLIENTE, CODIGO_EMPRESA, CODIGO_REPRESENTANTE,");
    UPD_MainTable->InsertSQL().Add("   SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO,");
    UPD_MainTable->InsertSQL().Add("   PRECO_ANTERIOR, PRECO_LIBERADO, DATA_VENCIMENTO, COMISSAO, ALTERA_COMISSAO,");
    UPD_MainTable->InsertSQL().Add(
        "   PRECO_CUSTO_ANTERIOR, PRECO_CUSTO_LIBERADO, ALTERA_PRECO_CUSTO, VENDA_LIBERADA,");
    UPD_MainTable->InsertSQL().Add(
        "   LIBERADO_PRECO_FORA_ALCADA, PESO_MINIMO_LIBERACAO, REDE, SEQUENCIAL_ITEM_PEDIDO)");
    UPD_MainTable->InsertSQL().Add("VALUES");
    UPD_MainTable->InsertSQL().Add("  (:ID_LIBERACAO_PRECO, :CODIGO_CLIENTE, :CODIGO_EMPRESA, :CODIGO_REPRESENTANTE,");
    UPD_MainTable->InsertSQL().Add("   :SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_CONDICAO_PAGAMENTO, :SEQUENCIAL_PRODUTO,");
    UPD_MainTable->InsertSQL().Add(
        "   :\"Preço Anterior\", :\"Preço Liberado\", :\"Data\", :COMISSAO, :ALTERA_COMISSAO,");
    UPD_MainTable->InsertSQL().Add(
        "   :PRECO_CUSTO_ANTERIOR, :PRECO_CUSTO_LIBERADO, :ALTERA_PRECO_CUSTO, :VENDA_LIBERADA,");
    UPD_MainTable->InsertSQL().Add(
        "   :LIBERADO_PRECO_FORA_ALCADA, :PESO_MINIMO_LIBERACAO, :REDE, :SEQUENCIAL_ITEM_PEDIDO)");
    // Only the price, cost, commission, sale, out-of-range, minimum-weight and REDE columns
    // change. Client, agent, table, product, date and condition keep their inserted values. The
    // row is found by its original id through OLD_ID_LIBERACAO_PRECO.
    UPD_MainTable->ModifySQL().Add(std::string("UPDATE ") + kTag + " KAVRO_VEN.LIBERACAO_PRECO");
    UPD_MainTable->ModifySQL().Add("   SET PRECO_LIBERADO = :\"Preço Liberado\",");
    UPD_MainTable->ModifySQL().Add("       PRECO_CUSTO_LIBERADO = :PRECO_CUSTO_LIBERADO,");
    UPD_MainTable->ModifySQL().Add("       ALTERA_PRECO_CUSTO = :ALTERA_PRECO_CUSTO,");
    UPD_MainTable->ModifySQL().Add("       ALTERA_COMISSAO = :ALTERA_COMISSAO,");
    UPD_MainTable->ModifySQL().Add("       COMISSAO = :COMISSAO,");
    UPD_MainTable->ModifySQL().Add("       VENDA_LIBERADA = :VENDA_LIBERADA,");
    UPD_MainTable->ModifySQL().Add("       LIBERADO_PRECO_FORA_ALCADA = :LIBERADO_PRECO_FORA_ALCADA,");
    UPD_MainTable->ModifySQL().Add("       PESO_MINIMO_LIBERACAO = :PESO_MINIMO_LIBERACAO,");
    UPD_MainTable->ModifySQL().Add("       REDE = :REDE");
    UPD_MainTable->ModifySQL().Add(" WHERE ID_LIBERACAO_PRECO = :OLD_ID_LIBERACAO_PRECO");
    UPD_MainTable->DeleteSQL().Add(std::string("DELETE ") + kTag + " FROM KAVRO_VEN.LIBERACAO_PRECO");
    UPD_MainTable->DeleteSQL().Add(" WHERE ID_LIBERACAO_PRECO = :OLD_ID_LIBERACAO_PRECO");

    Q_Empresa = CriaQuery(this, "Q_Empresa");
    Q_Empresa->SQL().Add(std::string("SELECT ") + kTag + " E.CODIGO_EMPRESA,");
    // TO_CHAR with '09' pads to two digits after a sign position, so company 5 shows as "( 05) "
    // followed by its name.
    Q_Empresa->SQL().Add("       '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL");
    Q_Empresa->SQL().Add("  FROM KAVRO_FIS.EMPRESA E");
    // Only companies for which KAVRO.PERMISSAO_EMPRESA returns 1 are listed, sorted by the built
    // label.
    Q_Empresa->SQL().Add(" WHERE KAVRO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1");
    Q_Empresa->SQL().Add(" ORDER BY 2");
    DS_Empresa = Cria<TDataSource>(this, "DS_Empresa");
    DS_Empresa->SetDataSet(Q_Empresa);
    Q_Parametros = CriaQuery(this, "Q_Parametros");
    Q_Parametros->SQL().Add(std::string("SELECT ") + kTag + " P.* FROM KAVRO_VEN.PARAMETROS P");
    Q_Parametros->SQL().Add(" WHERE P.CODIGO_EMPRESA = :codigo_empresa");
    Q_PermissaoUsuario = CriaQuery(this, "Q_PermissaoUsuario");
    PreparaPermissaoUsuario(*Q_PermissaoUsuario, kTag);

    DBLookupComboBox1->SetListSource(DS_Empresa);
    DBLookupComboBox1->SetKeyField("CODIGO_EMPRESA");
    DBLookupComboBox1->SetListField("RAZAO_SOCIAL");

    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    // Each pair binds a grid column to a field alias of SqlLiberacoes and gives it a shorter
    // title.
    for (const Coluna& c : {Coluna{"Data", "Data"}, Coluna{"Cliente", "Cliente"}, Coluna{"Produto", "Produto"},
                            Coluna{"Preço Anterior", "Anterior"}, Coluna{"Preço Liberado", "Liberado"},
                            Coluna{"Representante", "Representante"}}) {
        TColumn* coluna = DBGrid1->Columns().Add();
        coluna->SetFieldName(c.campo);
        coluna->Title().SetCaption(c.titulo);
    }
    // Grid is the base form's grid; B_PrintClick points it here again before printing.
    Grid = DBGrid1;

    Panel_Rodape = Cria<TPanel>(this, this, "Panel_Rodape");
    Panel_Rodape->SetAlign(alBottom);
    SpeedButton1 = CriaBotao<TSpeedButton>(this, Panel_Rodape, "SpeedButton1", "Planilha de Liberação", "");

    // New, change and delete all go to B_NovoClick, which tells them apart by Sender. A double
    // click passes DBGrid1 as the sender, so it counts as a change.
    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Altera->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Exclui->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    B_Print->OnClick = [this](TObject* s) { B_PrintClick(s); };
    DBGrid1->OnDblClick = [this](TObject*) { B_NovoClick(DBGrid1); };
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
    DBLookupComboBox1->OnCloseUp = [this](TObject* s) { DBLookupComboBox1CloseUp(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    MainTable->AfterInsert = [this](TDataSet* d) { MainTableAfterInsert(d); };
    MainTable->AfterOpen = [this](TDataSet* d) { MainTableAfterOpen(d); };
    MainTable->BeforePost = [this](TDataSet* d) { MainTableBeforePost(d); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
}

TF_LiberacaoPreco::~TF_LiberacaoPreco()
{
    // Clears the global only while it still points at this form, so freeing another instance
    // leaves it alone.
    if (F_LiberacaoPreco == this) {
        F_LiberacaoPreco = nullptr;
    }
}

Variant TF_LiberacaoPreco::EmpresaSelecionada() const
{
    // The company is the key of Q_Empresa's current row. The release query, the parameters and
    // each new release are all bound to it.
    return Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value();
}

bool TF_LiberacaoPreco::TabelaPorEmpresa() const
{
    // Returns false when the parameters are closed or have no row for the company, so the table
    // lookup in MainTableBeforePost then ignores the company.
    return Q_Parametros->Active() && !Q_Parametros->IsEmpty() &&
           Q_Parametros->FieldByName("tabela_preco_descentralizada")->AsInteger() == 1;
}

void TF_LiberacaoPreco::FormCreate(TObject* Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    // The record form is owned by this list, and FormDestroy frees it only while this list is
    // still its owner.
    F_LiberacaoPrecoDetalhe = NewForm<TF_LiberacaoPrecoDetalhe>(this);
    Q_Empresa->Close();
    // Q_Empresa must be open before the parameters read the selected company, which right after
    // opening is its first row.
    Q_Empresa->Open();
    Q_Parametros->ParamByName("codigo_empresa")->SetValue(EmpresaSelecionada());
    Q_Parametros->Open();
}

void TF_LiberacaoPreco::FormDestroy(TObject* Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    if (F_LiberacaoPrecoDetalhe != nullptr && F_LiberacaoPrecoDetalhe->Owner() == this) {
        F_LiberacaoPrecoDetalhe->Free();
    }
}

void TF_LiberacaoPreco::FormShow(TObject* Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    // Sets the lookup to the current company, then runs the search through the Localiza button.
    DBLookupComboBox1->SetKeyValue(EmpresaAtual());
    B_Localiza->Click();
}

void TF_LiberacaoPreco::B_LocalizaClick(TObject* Sender)
{
    TF_EntryGrid5::B_LocalizaClick(Sender);
    // Closing first lets the new company value take effect; Prepare runs only while the query is
    // unprepared.
    MainTable->Close();
    if (!MainTable->Prepared()) {
        MainTable->Prepare();
    }
    MainTable->ParamByName("CODIGO_EMPRESA")->SetValue(EmpresaSelecionada());
    MainTable->Open();
}

void TF_LiberacaoPreco::DBLookupComboBox1CloseUp(TObject* Sender)
{
    B_LocalizaClick(Sender);
    // After the releases reload, the parameters reopen for the chosen company, so TabelaPorEmpresa
    // follows the selection.
    Q_Parametros->Close();
    Q_Parametros->ParamByName("codigo_empresa")->SetValue(EmpresaSelecionada());
    Q_Parametros->Open();
}

void TF_LiberacaoPreco::B_NovoClick(TObject* Sender)
{
    // Any sender other than these four does nothing. Delete runs only while its button is enabled.
    if (Sender == B_Novo) {
        F_LiberacaoPrecoDetalhe->NovoRegistro(MainTable);
    } else if (Sender == B_Altera || Sender == DBGrid1) {
        F_LiberacaoPrecoDetalhe->AlteraRegistro(MainTable);
    } else if (Sender == B_Exclui) {
        if (B_Exclui->Enabled()) {
            F_LiberacaoPrecoDetalhe->ExcluiRegistro(MainTable, true, 0);
        }
    }
}

void TF_LiberacaoPreco::DBGrid1TitleClick(TColumn* Column)
{
    CliqueTitulo(Column);
}

void TF_LiberacaoPreco::B_PrintClick(TObject* Sender)
{
    Grid = DBGrid1;
    TF_EntryGrid5::B_PrintClick(Sender);
}

void TF_LiberacaoPreco::SpeedButton1Click(TObject* /*Sender*/)
{
    auto* planilha = NewForm<TF_LiberacaoPrecoProduto>(this);
    {
        // The guard frees the spreadsheet form even when ShowModal throws. The releases are
        // reopened only after a normal return.
        const TScopeExit libera([planilha] { planilha->Free(); });
        planilha->ShowModal();
    }
    MainTable->Close();
    MainTable->Open();
}

void TF_LiberacaoPreco::MainTableAfterInsert(TDataSet* DataSet)
{
    // Each new row gets its id from KAVRO_VEN.SQ_LIBERACAO_PRECO and the selected company. Its
    // date is the server's date with the time cut off.
    DataSet->FieldByName("ID_LIBERACAO_PRECO")->SetAsFloat(ProximoSequencial("KAVRO_VEN.SQ_LIBERACAO_PRECO"));
    DataSet->FieldByName("CODIGO_EMPRESA")->SetValue(EmpresaSelecionada());
    DataSet->FieldByName("Data")->SetAsDateTime(DateOf(DataHoraServidor()));
    // These four flags start at 0 on every new release.
    for (const char* campo : {"ALTERA_COMISSAO", "ALTERA_PRECO_CUSTO", "VENDA_LIBERADA", "REDE"}) {
        DataSet->FieldByName(campo)->SetAsInteger(0);
    }
    DataSet->FieldByName("Usuário Liberação")->SetAsString(UsuarioBanco());
    // The last release is copied only when calculo_faturamento reads exactly "METODO_C".
    if (VarToStr(ParametroSistema("calculo_faturamento")) == "METODO_C") {
        CopiaUltimaLiberacao();
    }
}

// A new release starts with the key of the company's newest release on a table in force.
void TF_LiberacaoPreco::CopiaUltimaLiberacao()
{
    auto q = NovaQuery();
    // `<> 1` is not true for a null, so releases on tables with a null CANCELADO are dropped
    // together with the cancelled ones.
    SqlLiberacoes(q->SQL(), "   AND T.CANCELADO <> 1");
    q->ParamByName("CODIGO_EMPRESA")->SetDataType(ftFloat);
    q->ParamByName("CODIGO_EMPRESA")->SetValue(EmpresaSelecionada());
    q->Open();
    // With no such release, the new row keeps only the defaults set in MainTableAfterInsert.
    if (q->IsEmpty()) {
        return;
    }
    // Copies from the newest release: its client, agent, table and payment condition, with their
    // display names. Product and prices are not copied.
    for (const char* campo :
         {"CODIGO_REPRESENTANTE", "CODIGO_CLIENTE", "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
          "CODIGO_ENTIDADE_REPRESENTANTE", "Representante", "CODIGO_ENTIDADE_CLIENTE", "Cliente", "Número Tabela",
          "Tabela Preço", "Condição Pagamento", "CODIGO_CONDICAO_PAGAMENTO"}) {
        MainTable->FieldByName(campo)->SetValue(q->FieldByName(campo)->Value());
    }
}

void TF_LiberacaoPreco::MainTableAfterOpen(TDataSet* DataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    // Prices show four decimals and commission two, so 1234.5 shows as "1,234.5000" and
    // "1,234.50".
    for (const char* campo : {"Preço Anterior", "Preço Liberado", "PRECO_CUSTO_ANTERIOR", "PRECO_CUSTO_LIBERADO"}) {
        DataSet->FieldByName(campo)->SetDisplayFormat("##,###,##0.0000");
    }
    DataSet->FieldByName("COMISSAO")->SetDisplayFormat("##,###,##0.00");
}

TResultadoFaixa TF_LiberacaoPreco::VerificaFaixa()
{
    TVerificacaoFaixa faixa;
    faixa.PrecoAnterior = MainTable->FieldByName("Preço Anterior")->AsFloat();
    faixa.PrecoLiberado = MainTable->FieldByName("Preço Liberado")->AsFloat();
    faixa.PermissaoUsuario = Q_PermissaoUsuario;
    faixa.Tag = kTag;
    // The id and the two prices identify the refusal last met. MostraRecusa is true only when this
    // triple differs from it, so posting the same refused values again sets it false.
    const TRecusaMostrada esta{MainTable->FieldByName("ID_LIBERACAO_PRECO")->AsString(), faixa.PrecoAnterior,
                               faixa.PrecoLiberado};
    faixa.MostraRecusa = recusaMostrada_ != esta;
    const TResultadoFaixa resultado = VerificaFaixaLiberacao(faixa);
    // Any result other than a refusal forgets the stored triple, so the next refusal has
    // MostraRecusa true again.
    if (resultado == TResultadoFaixa::Recusada) {
        recusaMostrada_ = esta;
    } else {
        recusaMostrada_.reset();
    }
    return resultado;
}

void TF_LiberacaoPreco::MainTableBeforePost(TDataSet* DataSet)
{
    auto campo = [DataSet](const char* nome) { return DataSet->FieldByName(nome); };
    // An entity code that is null or 0 never counts as inactive. Otherwise its id is looked up by
    // code, and a missing id is checked as 0.
    auto entidadeInativa = [&campo](const char* nome) {
        TField* entidade = campo(nome);
        if (entidade->IsNull() || entidade->AsFloat() == 0) {
            return false;
        }
        const Variant id = BuscaValor("kavro_ven.entidade", "id_entidade", "codigo_entidade", "", entidade->Value());
        return EntidadeAtiva(id.IsNull() ? 0.0 : id.AsFloat()) == 0;
    };
    if (entidadeInativa("CODIGO_ENTIDADE_CLIENTE")) {
        Recusa("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", mtError);
    }
    if (entidadeInativa("CODIGO_ENTIDADE_REPRESENTANTE")) {
        Recusa("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", mtError);
    }
    if (Vazio(campo("SEQUENCIAL_PRODUTO"))) {
        Recusa("Não foi informado o produto. Por favor, verifique!", mtError, ControleDoDetalhe("DBEdit2"));
    }
    if (Vazio(campo("Preço Liberado"))) {
        Recusa("Não foi informado o Preço Liberado. Por favor, verifique!", mtError, ControleDoDetalhe("DBEdit4"));
    }

    // The out-of-range flag is reset before every check, so an edit that brings the price back
    // into range clears it.
    campo("LIBERADO_PRECO_FORA_ALCADA")->SetAsInteger(0);
    switch (VerificaFaixa()) {
        case TResultadoFaixa::Recusada:
            // Abort raises a silent exception, which cancels the post, so control never falls into
            // the next case.
            Abort();
        case TResultadoFaixa::ForaDaFaixa:
            campo("LIBERADO_PRECO_FORA_ALCADA")->SetAsInteger(1);
            campo("Usuário Liberação")->SetAsString(UsuarioBanco());
            break;
        case TResultadoFaixa::DentroDaFaixa:
            campo("Usuário Liberação")->SetAsString(UsuarioBanco());
            break;
        // SemVerificacao keeps the releasing user already on the row.
        case TResultadoFaixa::SemVerificacao:
            break;
    }

    {
        auto tabela = NovaQuery();
        tabela->SQL().Add(std::string("SELECT ") + kTag + " SEQUENCIAL_TABELA_PRECO, DESCRICAO, TIPO_PRECO");
        tabela->SQL().Add("  FROM KAVRO_VEN.TABELA_PRECO");
        tabela->SQL().Add(" WHERE NUMERO_TABELA = :NUMERO_TABELA");
        // When prices are kept per company, the table number must exist for this release's
        // company. Otherwise a table with that number in any company passes.
        if (TabelaPorEmpresa()) {
            tabela->SQL().Add("   AND CODIGO_EMPRESA = :CODIGO_EMPRESA");
            tabela->ParamByName("CODIGO_EMPRESA")->SetAsFloat(campo("CODIGO_EMPRESA")->AsFloat());
        }
        tabela->ParamByName("NUMERO_TABELA")->SetAsString(campo("Número Tabela")->AsString());
        tabela->Open();
        if (tabela->IsEmpty()) {
            Recusa("Tabela de Preço não existente ou não permitida para a empresa selecionada! ", mtError);
        }
    }

    const bool variacao = campo("VARIACAO_UNIDADE_VENDIDA")->AsInteger() == 1;
    // The previous price is fetched again only for a new row, or when the product or table
    // changed. Values are compared as text, so two nulls count as equal.
    const bool novaChave = DataSet->State() == dsInsert ||
                           (DataSet->State() == dsEdit && (VarToStr(campo("SEQUENCIAL_PRODUTO")->Value()) !=
                                                               VarToStr(campo("SEQUENCIAL_PRODUTO")->OldValue()) ||
                                                           VarToStr(campo("SEQUENCIAL_TABELA_PRECO")->Value()) !=
                                                               VarToStr(campo("SEQUENCIAL_TABELA_PRECO")->OldValue())));
    if (novaChave) {
        const auto anterior =
            BuscaPrecoAnterior(campo("SEQUENCIAL_TABELA_PRECO")->AsFloat(), campo("SEQUENCIAL_PRODUTO")->AsFloat(),
                               campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat(),
                               variacao ? campo("PESO_MINIMO_LIBERACAO")->AsFloat() : 0.0, kTag);
        // If nothing is found, the previous-price fields stay as they were. A null price or cost
        // in the found result is stored as 0.
        if (anterior) {
            campo("Preço Anterior")->SetAsFloat(anterior->Preco.IsNull() ? 0.0 : anterior->Preco.AsFloat());
            campo("PRECO_CUSTO_ANTERIOR")
                ->SetAsFloat(anterior->PrecoCusto.IsNull() ? 0.0 : anterior->PrecoCusto.AsFloat());
        }
    }

    auto unica = NovaQuery();
    unica->SQL().Add(std::string("SELECT ") + kTag + " 1 FROM KAVRO_VEN.TABELA_PRECO TP");
    unica->SQL().Add(" WHERE TP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO");
    unica->SQL().Add("   AND TP.TIPO_PRECO = 'UN'");
    unica->ParamByName("SEQUENCIAL_TABELA_PRECO")->SetAsFloat(campo("SEQUENCIAL_TABELA_PRECO")->AsFloat());
    unica->Open();
    // For a table whose TIPO_PRECO is 'UN', the payment condition is cleared and not checked. For
    // any other table, client, table and condition must pass CondicaoPermitida.
    if (!unica->IsEmpty()) {
        campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->Clear();
    } else if (!CondicaoPermitida(campo("CODIGO_CLIENTE")->AsFloat(), campo("SEQUENCIAL_TABELA_PRECO")->AsFloat(),
                                  campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat(), kTag)) {
        Recusa("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", mtWarning);
    }

    // A table with variation needs a minimum weight above 0, so 0 or -5 is refused.
    if (variacao && campo("PESO_MINIMO_LIBERACAO")->AsFloat() <= 0) {
        Recusa("A Tabela de Preço informada exige que seja informado a Quantidade Prevista. Por favor verifique.",
               mtError);
    }
}
