// The price-release record form.
#include "approvals/U_LiberacaoPrecoDetalhe.h"

#include "approvals/U_LiberacaoPreco.h"
#include "approvals/U_RegrasLiberacaoPreco.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "framework/U_FuncoesTexto.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

// The global record form; the destructor resets it to null only when it still points at the
// instance being destroyed.
TF_LiberacaoPrecoDetalhe* F_LiberacaoPrecoDetalhe = nullptr;

namespace {

// Goes right after SELECT in every statement built here; being an SQL block comment, it does not
// change what the statement selects.
const char* const kTag = "/*PRG#295*/";

// Makes a data-aware edit bound by field name only; its data source is set later in the
// constructor, and only when a list form is found.
TDBEdit* Edit(TComponent* owner, TWinControl* parent, const std::string& nome, const char* campo)
{
    auto* e = Cria<TDBEdit>(owner, parent, nome);
    e->SetDataField(campo);
    return e;
}

// Same as Edit, for a read-only text that shows the name or description filled in by the exit
// handlers.
TDBText* Texto(TComponent* owner, TWinControl* parent, const std::string& nome, const char* campo)
{
    auto* t = Cria<TDBText>(owner, parent, nome);
    t->SetDataField(campo);
    return t;
}

// The box writes "1" when checked and "0" when not, which is why FormShow compares the stored
// flags with "1".
TDBCheckBox* Caixa(TComponent* owner, TWinControl* parent, const std::string& nome, const std::string& caption,
                   const char* campo)
{
    auto* c = Cria<TDBCheckBox>(owner, parent, nome);
    c->SetCaption(caption);
    c->SetDataField(campo);
    c->SetValueChecked("1");
    c->SetValueUnchecked("0");
    return c;
}

// Null or only whitespace; a field holding "0" is not empty, so callers that want to skip 0 test
// for it on their own.
bool Vazio(const TField* f)
{
    return f->IsNull() || Trim(f->AsString()).empty();
}

// A key or code bound into a search statement: the field's number, 0 when empty.
Variant Codigo(const TField* f)
{
    // A null code binds 0.0, so a search with no agent or table set still runs; it matches rows
    // holding 0 in that column, if any.
    return Variant(f->IsNull() ? 0.0 : f->AsFloat());
}

// Joins the lines with a newline between each pair and no trailing newline; an empty list gives an
// empty string.
std::string Juntas(const TStringList& sql)
{
    std::string texto;
    for (int i = 0; i < sql.Count(); ++i) {
        texto += (i > 0 ? "\n" : "") + sql[i];
    }
    return texto;
}

}  // namespace

// The layout has three panels: two aligned to the top and a third that fills what remains, where
// the prices go.
TCF_LiberacaoPrecoDetalhe::TCF_LiberacaoPrecoDetalhe(TComponent* owner) : TF_DetailGrid5(owner)
{
    SetName("CF_LiberacaoPrecoDetalhe");
    SetCaption("Detalhes da Liberação de Preço");
    Panel1 = Cria<TPanel>(this, this, "Panel1");
    Panel1->SetAlign(alTop);
    Panel2 = Cria<TPanel>(this, this, "Panel2");
    Panel2->SetAlign(alTop);
    Panel3 = Cria<TPanel>(this, this, "Panel3");
    Panel3->SetAlign(alClient);
}

TCF_LiberacaoPrecoDetalhe::~TCF_LiberacaoPrecoDetalhe() = default;

TF_LiberacaoPrecoDetalhe::TF_LiberacaoPrecoDetalhe(TComponent* owner) : TCF_LiberacaoPrecoDetalhe(owner)
{
    SetName("F_LiberacaoPrecoDetalhe");
    // The form edits the list's current record. When its owner is not the list, it falls back to
    // the global list form.
    lista_ = dynamic_cast<TF_LiberacaoPreco*>(owner);
    if (lista_ == nullptr) {
        lista_ = F_LiberacaoPreco;
    }

    // For each key there is an edit for the code the user types and a text showing the name that
    // the exit handlers look up.
    Label3 = CriaRotulo(this, Panel1, "Label3", "Representante");
    DBEdit3 = Edit(this, Panel1, "DBEdit3", "CODIGO_ENTIDADE_REPRESENTANTE");
    SpeedButton2 = CriaBotaoPesquisa(this, Panel1, "SpeedButton2", "Pesquisa Representantes");
    DBText3 = Texto(this, Panel1, "DBText3", "Representante");
    Label1 = CriaRotulo(this, Panel1, "Label1", "Cliente");
    DBEdit1 = Edit(this, Panel1, "DBEdit1", "CODIGO_ENTIDADE_CLIENTE");
    SpeedButton8 = CriaBotaoPesquisa(this, Panel1, "SpeedButton8", "Pesquisa Clientes");
    DBText1 = Texto(this, Panel1, "DBText1", "Cliente");
    ckhLiberarRede = Caixa(this, Panel1, "ckhLiberarRede", "Liberar Rede", "REDE");
    Label5 = CriaRotulo(this, Panel1, "Label5", "Tabela de Preço");
    DBEdit5 = Edit(this, Panel1, "DBEdit5", "Número Tabela");
    SpeedButton3 = CriaBotaoPesquisa(this, Panel1, "SpeedButton3", "Pesquisa Tabela de Preços");
    DBText5 = Texto(this, Panel1, "DBText5", "Tabela Preço");
    Label6 = CriaRotulo(this, Panel1, "Label6", "Condição");
    DBEdit6 = Edit(this, Panel1, "DBEdit6", "CODIGO_CONDICAO_PAGAMENTO");
    SpeedButton4 = CriaBotaoPesquisa(this, Panel1, "SpeedButton4", "Pesquisa Condições de Pagamento");
    DBText6 = Texto(this, Panel1, "DBText6", "Condição Pagamento");
    Label2 = CriaRotulo(this, Panel1, "Label2", "Produto");
    DBEdit2 = Edit(this, Panel1, "DBEdit2", "CODIGO_PRODUTO");
    SpeedButton1 = CriaBotaoPesquisa(this, Panel1, "SpeedButton1", "Pesquisa Produtos");
    DBText2 = Texto(this, Panel1, "DBText2", "Produto");
    Label10 = CriaRotulo(this, Panel1, "Label10", "Data");
    // The date uses a plain data-aware edit from the same helper as the codes.
    AdrockDBDateTimeEdit1 = Edit(this, Panel1, "AdrockDBDateTimeEdit1", "Data");

    // Finds the discount agreements of KAVRO_VEN.CONDICAO_DESCONTO that fit the record. In each
    // key column a null acts as "any", so an agreement with no agent fits every agent.
    qryAcordoComercial = CriaQuery(this, "qryAcordoComercial");
    {
        TStringList& sql = qryAcordoComercial->SQL();
        const char* const colunas =
            "SELECT D.CODIGO_EMPRESA, D.CODIGO_CLIENTE, D.CODIGO_REPRESENTANTE, D.SEQUENCIAL_ESPECIE_COBRANCA,\n"
            "       D.SEQUENCIAL_CONDICAO_PAGAMENTO, D.ID_SECAO_COMERCIAL,\n"
            "       D.DESCONTO_INSTRUCAO DESCONTO_FIXO, D.DESCONTO_INSTRUCAO_ACRESCIDO DESCONTO_ACRESCIDO\n"
            "  FROM KAVRO_VEN.CONDICAO_DESCONTO D";
        const char* const chave =
            "   AND (D.CODIGO_EMPRESA IS NULL OR D.CODIGO_EMPRESA = :p_codigo_empresa)\n"
            "   AND (D.CODIGO_REPRESENTANTE IS NULL OR D.CODIGO_REPRESENTANTE = :p_codigo_representante)\n"
            "   AND (D.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR D.SEQUENCIAL_CONDICAO_PAGAMENTO = "
            ":p_condicao_pagamento)";
        // An outer SELECT wraps the UNION of the two parts below, so the ORDER BY applies to both
        // parts together. The UNION also drops rows that both parts return.
        sql.Add(std::string("SELECT ") + kTag + " A.* FROM (");
        sql.Add(colunas);
        // First part: agreements for this client, or for no particular client.
        sql.Add(" WHERE (D.CODIGO_CLIENTE IS NULL OR D.CODIGO_CLIENTE = :p_codigo_cliente)");
        sql.Add(chave);
        sql.Add("UNION");
        // The head office's agreements that include its network.
        sql.Add(colunas);
        // Second part: agreements made for the client whose CGC equals this client's head-office
        // CGC.
        sql.Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE");
        sql.Add(
            " WHERE C.CGC = (SELECT F.CGC_MATRIZ FROM KAVRO_FIN.CLIENTE F WHERE F.CODIGO_CLIENTE = :p_codigo_cliente)");
        // Only head-office agreements flagged to include the network reach its branches.
        sql.Add("   AND D.INCLUIR_REDE = 1");
        sql.Add(chave);
        sql.Add(") A");
        // Specific rows sort before open ones. For example, an agreement for company 1 sorts
        // before one with a null company, because NVL turns the null into 0 and 1 > 0 in
        // descending order. MostraAcordoComercial reads only the first row, which is the most
        // specific match.
        sql.Add(" ORDER BY NVL(A.CODIGO_EMPRESA, 0) DESC, NVL(A.CODIGO_CLIENTE, 0) DESC,");
        sql.Add("          NVL(A.CODIGO_REPRESENTANTE, 0) DESC, NVL(A.SEQUENCIAL_ESPECIE_COBRANCA, 0) DESC,");
        sql.Add("          NVL(A.SEQUENCIAL_CONDICAO_PAGAMENTO, 0) DESC");
        // The parameters are typed as floats now, because their values are bound only in
        // MostraAcordoComercial, each time the agreement is looked up again.
        for (const char* p :
             {"p_codigo_cliente", "p_codigo_representante", "p_condicao_pagamento", "p_codigo_empresa"}) {
            qryAcordoComercial->ParamByName(p)->SetDataType(ftFloat);
        }
    }
    dsAcordoComercial = Cria<TDataSource>(this, "dsAcordoComercial");
    dsAcordoComercial->SetDataSet(qryAcordoComercial);
    // Stays hidden until MostraAcordoComercial finds at least one agreement.
    gbAcordoComercial = Cria<TGroupBox>(this, Panel1, "gbAcordoComercial");
    gbAcordoComercial->SetCaption("Acordo Comercial");
    gbAcordoComercial->SetVisible(false);
    lblDescontoFixo = CriaRotulo(this, gbAcordoComercial, "lblDescontoFixo", "Desconto Fixo");
    // An empty caption that MostraAcordoComercial fills with the fixed discount.
    dblblDescontoFixo = CriaRotulo(this, gbAcordoComercial, "dblblDescontoFixo", "");
    lblPercentual = CriaRotulo(this, gbAcordoComercial, "lblPercentual", "%");
    lblValorTabela = CriaRotulo(this, gbAcordoComercial, "lblValorTabela", "Valor Tabela");
    // Filled by MostraValorTabela with the table value, less the discount when the agreement adds
    // it.
    lblVlrValorTabela = CriaRotulo(this, gbAcordoComercial, "lblVlrValorTabela", "");
    // Bound to the agreement query, not to the release; it is disabled, so it only shows the
    // agreement's flag.
    chkDescontoAcrescido = Cria<TcxDBCheckBox>(this, gbAcordoComercial, "chkDescontoAcrescido");
    chkDescontoAcrescido->SetCaption("Desconto Acrescido");
    chkDescontoAcrescido->DataBinding().SetDataSource(dsAcordoComercial);
    chkDescontoAcrescido->DataBinding().SetDataField("DESCONTO_ACRESCIDO");
    chkDescontoAcrescido->SetEnabled(false);

    Label9 = CriaRotulo(this, Panel2, "Label9", "Quantidade Prevista");
    // The planned quantity. Its exit looks the previous price up again, since the quantity can
    // change that price.
    DBEdit9 = Edit(this, Panel2, "DBEdit9", "PESO_MINIMO_LIBERACAO");

    Label4 = CriaRotulo(this, Panel3, "Label4", "Preço Anterior");
    DBText4 = Texto(this, Panel3, "DBText4", "Preço Anterior");
    Label_PrecoLiberado = CriaRotulo(this, Panel3, "Label_PrecoLiberado", "Preço Liberado");
    DBEdit4 = Edit(this, Panel3, "DBEdit4", "Preço Liberado");
    // Bound to VENDA_LIBERADA. AdrockDBDateTimeEdit1Exit sets it from the previous-price lookup on
    // a new release.
    DBChk_VendaLiberada = Caixa(this, Panel3, "DBChk_VendaLiberada", "Forçar Venda Liberada", "VENDA_LIBERADA");
    DBChk_VendaLiberada->SetHint(
        "A venda para o produto ficará liberada, independentemente de estar bloqueada na tabela de preços");
    Label8 = CriaRotulo(this, Panel3, "Label8", "Preço Custo Anterior");
    DBText8 = Texto(this, Panel3, "DBText8", "PRECO_CUSTO_ANTERIOR");
    Label11 = CriaRotulo(this, Panel3, "Label11", "Preço Custo Liberado");
    DBEdit8 = Edit(this, Panel3, "DBEdit8", "PRECO_CUSTO_LIBERADO");
    // This box binds through DataBinding rather than SetDataSource, so its data source is set
    // apart from the other controls below.
    cxDBCheckBox1 = Cria<TcxDBCheckBox>(this, Panel3, "cxDBCheckBox1");
    cxDBCheckBox1->SetCaption("Altera Preço Custo");
    cxDBCheckBox1->DataBinding().SetDataField("ALTERA_PRECO_CUSTO");
    Label7 = CriaRotulo(this, Panel3, "Label7", "Comissão");
    DBEdit7 = Edit(this, Panel3, "DBEdit7", "COMISSAO");
    AdrockDBCheckBox1 = Caixa(this, Panel3, "AdrockDBCheckBox1", "Altera Comissão", "ALTERA_COMISSAO");
    Label12 = CriaRotulo(this, Panel3, "Label12", "Usuário Liberação");
    DBText7 = Texto(this, Panel3, "DBText7", "Usuário Liberação");

    // Turns an entity code into its ID_ENTIDADE; IdEntidade reopens it for each lookup.
    Q_Entidade = CriaQuery(this, "Q_Entidade");
    Q_Entidade->SQL().Add(std::string("SELECT ") + kTag + " ID_ENTIDADE FROM KAVRO_VEN.ENTIDADE");
    Q_Entidade->SQL().Add(" WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
    Q_Entidade->ParamByName("CODIGO_ENTIDADE")->SetDataType(ftFloat);

    // Every control is bound to the list's DS_MainTable, so this form has no dataset of its own.
    // Reads, writes and posts all go to the list's current record.
    if (lista_ != nullptr) {
        for (TFieldLinkedControl* c :
             std::initializer_list<TFieldLinkedControl*>{DBEdit3,        DBText3, DBEdit1, DBText1,
                                                         ckhLiberarRede, DBEdit5, DBText5, DBEdit6,
                                                         DBText6,        DBEdit2, DBText2, AdrockDBDateTimeEdit1,
                                                         DBEdit9,        DBText4, DBEdit4, DBChk_VendaLiberada,
                                                         DBText8,        DBEdit8, DBEdit7, AdrockDBCheckBox1,
                                                         DBText7}) {
            c->SetDataSource(lista_->DS_MainTable);
        }
        cxDBCheckBox1->DataBinding().SetDataSource(lista_->DS_MainTable);
    }

    using F = TF_LiberacaoPrecoDetalhe;
    // Wraps a member handler in a lambda so that it can be assigned to an event; tecla below does
    // the same for key events.
    auto saida = [this](void (F::*handler)(TObject*)) { return [this, handler](TObject* s) { (this->*handler)(s); }; };
    DBEdit3->OnExit = saida(&F::DBEdit3Exit);
    DBEdit1->OnExit = saida(&F::DBEdit1Exit);
    DBEdit5->OnExit = saida(&F::DBEdit5Exit);
    DBEdit6->OnExit = saida(&F::DBEdit6Exit);
    DBEdit2->OnExit = saida(&F::DBEdit2Exit);
    AdrockDBDateTimeEdit1->OnExit = saida(&F::AdrockDBDateTimeEdit1Exit);
    DBEdit9->OnExit = saida(&F::DBEdit9Exit);
    DBEdit4->OnExit = saida(&F::DBEdit4Exit);
    SpeedButton2->OnClick = saida(&F::SpeedButton2Click);
    SpeedButton8->OnClick = saida(&F::SpeedButton8Click);
    SpeedButton3->OnClick = saida(&F::SpeedButton3Click);
    SpeedButton4->OnClick = saida(&F::SpeedButton4Click);
    SpeedButton1->OnClick = saida(&F::SpeedButton1Click);
    AdrockDBCheckBox1->OnClick = saida(&F::AdrockDBCheckBox1Click);
    cxDBCheckBox1->OnClick = saida(&F::cxDBCheckBox1Click);
    auto tecla = [this](void (F::*handler)(TObject*, Word&, TShiftState)) {
        return [this, handler](TObject* s, Word& k, TShiftState sh) { (this->*handler)(s, k, sh); };
    };
    DBEdit3->OnKeyDown = tecla(&F::DBEdit3KeyDown);
    DBEdit1->OnKeyDown = tecla(&F::DBEdit1KeyDown);
    DBEdit5->OnKeyDown = tecla(&F::DBEdit5KeyDown);
    DBEdit6->OnKeyDown = tecla(&F::DBEdit6KeyDown);
    DBEdit2->OnKeyDown = tecla(&F::DBEdit2KeyDown);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

// Another instance being destroyed leaves the global pointer alone when it points at a different
// form.
TF_LiberacaoPrecoDetalhe::~TF_LiberacaoPrecoDetalhe()
{
    if (F_LiberacaoPrecoDetalhe == this) {
        F_LiberacaoPrecoDetalhe = nullptr;
    }
}

// The release being shown is the list's current MainTable record; Campo and Editando go through
// it.
TDataSet* TF_LiberacaoPrecoDetalhe::Liberacao() const
{
    return lista_->MainTable;
}

TField* TF_LiberacaoPrecoDetalhe::Campo(const char* nome) const
{
    return Liberacao()->FieldByName(nome);
}

// True only in insert or edit state. Writes that need one of these states are guarded by this
// check.
bool TF_LiberacaoPrecoDetalhe::Editando() const
{
    return Liberacao()->State() == dsInsert || Liberacao()->State() == dsEdit;
}

bool TF_LiberacaoPrecoDetalhe::TabelaPorEmpresa() const
{
    return lista_->TabelaPorEmpresa();
}

// The company selected in the list, or 0 when none is selected.
double TF_LiberacaoPrecoDetalhe::EmpresaLista() const
{
    const Variant empresa = lista_->EmpresaSelecionada();
    return empresa.IsNull() ? 0.0 : empresa.AsFloat();
}

// Reopens Q_Entidade for each code. It gives null when no entity has that code, and callers pass
// the null on to their next lookup.
Variant TF_LiberacaoPrecoDetalhe::IdEntidade(const Variant& codigo)
{
    Q_Entidade->Close();
    Q_Entidade->ParamByName("CODIGO_ENTIDADE")->SetValue(codigo);
    Q_Entidade->Open();
    return Q_Entidade->IsEmpty() ? Variant::Null() : Q_Entidade->FieldByName("ID_ENTIDADE")->Value();
}

// ---- Showing and closing.

void TF_LiberacaoPrecoDetalhe::FormShow(TObject* Sender)
{
    // The base show runs first, so the record's state is settled before the checks below read it.
    TF_DetailGrid5::FormShow(Sender);
    // Each showing starts fresh, so the first band refusal in this showing is displayed even for a
    // release and prices that were refused before.
    lista_->EsqueceRecusaFaixa();
    // The keys of a stored release never change.
    const bool inserindo = Liberacao()->State() == dsInsert;
    // Key edits are writable only on a new release. Enabling them all here undoes the disabling
    // done by FechaParaPedido in an earlier showing.
    for (TDBEdit* e : {DBEdit3, DBEdit1, DBEdit5, DBEdit6, DBEdit2, DBEdit9, AdrockDBDateTimeEdit1}) {
        e->SetReadOnly(!inserindo);
        e->SetEnabled(true);
    }
    // The search buttons only make sense while the keys can still change.
    for (TSpeedButton* b : {SpeedButton2, SpeedButton8, SpeedButton3, SpeedButton4, SpeedButton1}) {
        b->SetEnabled(inserindo);
    }

    // Set before the calls below, because AplicaCaixaMarcada does nothing while Ativo is false.
    // Clicks fired before the form is shown therefore leave the edits alone.
    Ativo = true;
    // The commission edit follows the stored flag. When the flag is not "1" and the record is
    // being edited, COMISSAO is zeroed.
    AplicaCaixaMarcada(DBEdit7, Campo("ALTERA_COMISSAO")->AsString() == "1", "COMISSAO");
    // The cost box is set from its field here, and its Checked state then drives the cost-price
    // edit on the next line.
    cxDBCheckBox1->SetChecked(Campo("ALTERA_PRECO_CUSTO")->AsString() == "1");
    AplicaCaixaMarcada(DBEdit8, cxDBCheckBox1->Checked(), "PRECO_CUSTO_LIBERADO");
    // Restores the planned-quantity setting of a stored release; in edit state it also writes the
    // flag back.
    ConfiguraPesoMinimoLiberacao(Campo("VARIACAO_UNIDADE_VENDIDA")->AsString() == "1");

    // Exactly one pending entry from the order form means this showing was driven by the order
    // form.
    if (vLiberacaoTelaPedido.size() == 1) {
        CarregaDadosTelaPedido();
    }

    // A release made from an order cannot be changed from the list.
    const bool travada = lista_->Visible() && !Vazio(Campo("SEQUENCIAL_ITEM_PEDIDO"));
    // Panels stay enabled when the list is hidden, which is the case when the order form drives
    // this form to release an item.
    for (TPanel* p : {Panel1, Panel2, Panel3}) {
        p->SetEnabled(!travada);
    }
    FocaSePuder(DBEdit3);
    // Runs last, after every key field has been loaded or filled.
    MostraAcordoComercial();
}

void TF_LiberacaoPrecoDetalhe::FormClose(TObject* Sender, TCloseAction& Action)
{
    TF_DetailGrid5::FormClose(Sender, Action);
    // While the form is closed, the check-box handlers leave the edits and fields untouched.
    Ativo = false;
}

// Takes the single pending entry; at() throws if the list is empty.
void TF_LiberacaoPrecoDetalhe::CarregaDadosTelaPedido()
{
    const TLiberacaoTelaPedido& r = vLiberacaoTelaPedido.at(0);
    // On a new release each key is written and then its exit handler runs, as if typed, in this
    // order: agent, client, table, product. The client's exit may fill a default table and
    // condition, which the order's table then replaces.
    if (Liberacao()->State() == dsInsert) {
        Campo("CODIGO_EMPRESA")->SetAsFloat(r.CODIGO_EMPRESA);
        Campo("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsFloat(r.CODIGO_REPRESENTANTE);
        DBEdit3Exit(DBEdit3);
        Campo("CODIGO_ENTIDADE_CLIENTE")->SetAsFloat(r.CODIGO_CLIENTE);
        DBEdit1Exit(DBEdit1);
        Campo("Número Tabela")->SetAsString(r.NUMERO_TABELA);
        DBEdit5Exit(DBEdit5);
        Campo("CODIGO_PRODUTO")->SetAsString(r.CODIGO_PRODUTO);
        DBEdit2Exit(DBEdit2);
        // Written after the product's exit, whose price lookup would replace them. The date and
        // quantity exits below look the prices up again, and they replace the order's previous
        // price, cost and sale flag whenever a price is found.
        Campo("Preço Anterior")->SetAsFloat(r.PRECO_ANTERIOR);
        Campo("Preço Liberado")->SetAsFloat(r.PRECO_LIBERADO);
        Campo("Data")->SetAsDateTime(r.DATA);
        Campo("COMISSAO")->SetAsFloat(r.COMISSAO);
        Campo("ALTERA_COMISSAO")->SetAsFloat(r.ALTERA_COMISSAO);
        Campo("PRECO_CUSTO_ANTERIOR")->SetAsFloat(r.PRECO_CUSTO_ANTERIOR);
        Campo("PRECO_CUSTO_LIBERADO")->SetAsFloat(r.PRECO_CUSTO_LIBERADO);
        Campo("ALTERA_PRECO_CUSTO")->SetAsFloat(r.ALTERA_PRECO_CUSTO);
        Campo("VENDA_LIBERADA")->SetAsFloat(r.VENDA_LIBERADA);
        Campo("LIBERADO_PRECO_FORA_ALCADA")->SetAsFloat(r.LIBERADO_PRECO_FORA_ALCADA);
        Campo("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(r.SEQUENCIAL_ITEM_PEDIDO);
        // The condition is copied only when the table's exit left the condition edit writable,
        // that is, when the table's price type is not "UN".
        if (!DBEdit6->ReadOnly()) {
            Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->SetAsFloat(r.SEQUENCIAL_CONDICAO_PAGAMENTO);
            Campo("CODIGO_CONDICAO_PAGAMENTO")->SetAsString(r.CODIGO_CONDICAO_PAGAMENTO);
            DBEdit6Exit(DBEdit6);
        }
        AdrockDBDateTimeEdit1Exit(AdrockDBDateTimeEdit1);
        // The quantity goes in last, so the lookup that follows uses the condition and the
        // quantity together.
        Campo("PESO_MINIMO_LIBERACAO")->SetAsFloat(r.PESO_MINIMO_LIBERACAO);
        DBEdit9Exit(DBEdit9);
        // Shows the band refusal, if any, for the order's prices right away.
        DBEdit4Exit(DBEdit4);
        // Disables the new-record button and menu item, so that no second release can be started
        // from this showing.
        B_Novo->SetEnabled(false);
        Novo1->SetEnabled(false);
    } else {
        // On the edit road only the price travels: every other field of the record is zero.
        Campo("Preço Liberado")->SetAsFloat(r.PRECO_LIBERADO);
    }
    // Runs on both roads, so an order-driven showing never leaves the keys open.
    FechaParaPedido();
}

// Only the released price, the two boxes and the commission and cost settings stay open.
void TF_LiberacaoPrecoDetalhe::FechaParaPedido()
{
    // Key edits are disabled and greyed out like read-only fields.
    for (TDBEdit* e : {DBEdit3, DBEdit1, DBEdit5, DBEdit6, DBEdit2, AdrockDBDateTimeEdit1}) {
        e->SetEnabled(false);
        e->SetColor(clBtnFace);
    }
    // The net effect is that the quantity stays disabled while the released price, its label and
    // the sale box end enabled; each later call overrides the earlier one.
    DBEdit9->SetEnabled(false);
    DBEdit4->SetEnabled(false);
    DBChk_VendaLiberada->SetEnabled(false);
    DBEdit4->SetEnabled(true);
    Label_PrecoLiberado->SetEnabled(true);
    DBChk_VendaLiberada->SetEnabled(true);
    for (TSpeedButton* b : {SpeedButton2, SpeedButton8, SpeedButton3, SpeedButton4, SpeedButton1}) {
        b->SetEnabled(false);
    }
}

// ---- The check boxes of the commission and the cost price.

void TF_LiberacaoPrecoDetalhe::AplicaCaixaMarcada(TWinControl* edit, bool marcada, const char* campoZerado)
{
    // False from the close until the next show, and before the first show.
    if (!Ativo) {
        return;
    }
    edit->SetEnabled(marcada);
    edit->SetColor(marcada ? clWindow : clBtnFace);
    if (marcada) {
        FocaSePuder(edit);
    } else if (Editando()) {
        Campo(campoZerado)->SetAsFloat(0);
    }
}

void TF_LiberacaoPrecoDetalhe::AdrockDBCheckBox1Click(TObject* /*Sender*/)
{
    AplicaCaixaMarcada(DBEdit7, AdrockDBCheckBox1->Checked(), "COMISSAO");
}

void TF_LiberacaoPrecoDetalhe::cxDBCheckBox1Click(TObject* /*Sender*/)
{
    AplicaCaixaMarcada(DBEdit8, cxDBCheckBox1->Checked(), "PRECO_CUSTO_LIBERADO");
}

// ---- Agent and client.

void TF_LiberacaoPrecoDetalhe::BuscaEntidade(TDBEdit* edit, const char* campoCodigo, const char* campoNumero,
                                             const char* tabela, const char* campoNome, const char* naoCadastrado,
                                             const char* inativo, bool pulaZero)
{
    // The typed entity code leads to ID_ENTIDADE through Q_Entidade. The role number is then found
    // in the given table by that ID, and the name in KAVRO_VEN.ENTIDADE.
    TField* codigo = Campo(campoCodigo);
    if (Vazio(codigo)) {
        // An emptied code also clears the number and the name.
        Campo(campoNumero)->Clear();
        Campo(campoNome)->Clear();
    } else if ((!pulaZero || codigo->AsFloat() != 0) && RegistroAlterado(Liberacao())) {
        const Variant id = IdEntidade(codigo->Value());
        const Variant numero = BuscaValor(tabela, campoNumero, "ID_ENTIDADE", "", id);
        Campo(campoNumero)->SetValue(numero);
        // No row in the role table: the entity exists but not as this role, or the code is
        // unknown.
        if (numero.IsNull()) {
            Recusa(naoCadastrado, mtWarning, edit);
        }
        Campo(campoNome)->SetAsString(VarToStr(BuscaValor("KAVRO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", id)));
        // The activity check applies only to nonzero codes; an unknown entity is checked with id
        // 0.
        if (codigo->AsFloat() != 0 && EntidadeAtiva(id.IsNull() ? 0.0 : id.AsFloat()) == 0) {
            Recusa(inativo, mtError);
        }
    }
    // Defaults and the agreement are refreshed on every exit, even an empty one.
    BuscaPadroesClienteAgente();
    MostraAcordoComercial();
}

void TF_LiberacaoPrecoDetalhe::DBEdit3Exit(TObject* /*Sender*/)
{
    // The typed entity code goes into CODIGO_ENTIDADE_REPRESENTANTE, and the agent's own number,
    // looked up from it, goes into CODIGO_REPRESENTANTE.
    BuscaEntidade(DBEdit3, "CODIGO_ENTIDADE_REPRESENTANTE", "CODIGO_REPRESENTANTE", "KAVRO_FIN.REPRESENTANTE",
                  "Representante", "Representante não cadastrado!",
                  "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", true);
}

void TF_LiberacaoPrecoDetalhe::DBEdit1Exit(TObject* /*Sender*/)
{
    BuscaEntidade(DBEdit1, "CODIGO_ENTIDADE_CLIENTE", "CODIGO_CLIENTE", "KAVRO_FIN.CLIENTE", "Cliente",
                  "Cliente não cadastrado!",
                  "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", false);
}

void TF_LiberacaoPrecoDetalhe::BuscaPadroesClienteAgente()
{
    // Needs both entity codes. The queries that follow use the role numbers found from them.
    if (Vazio(Campo("CODIGO_ENTIDADE_REPRESENTANTE")) || Vazio(Campo("CODIGO_ENTIDADE_CLIENTE"))) {
        return;
    }
    TabelaPrecoPadraoCliente();
    CondicaoPagamentoPadraoCliente();
}

void TF_LiberacaoPrecoDetalhe::TabelaPrecoPadraoCliente()
{
    // With tables per company, both queries keep only tables of the record's company.
    const bool porEmpresa = TabelaPorEmpresa();
    auto daTabela = [this](TQuery& q) {
        Campo("SEQUENCIAL_TABELA_PRECO")->SetValue(q.FieldByName("SEQUENCIAL_TABELA_PRECO")->Value());
        Campo("Número Tabela")->SetValue(q.FieldByName("NUMERO_TABELA")->Value());
        Campo("Tabela Preço")->SetValue(q.FieldByName("DESCRICAO")->Value());
    };
    {
        // The client's own tables come first. The one flagged PADRAO sorts first, and the first
        // row is the one taken.
        auto q = NovaQuery();
        TStringList& sql = q->SQL();
        sql.Add(std::string("SELECT ") + kTag + " T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO");
        sql.Add("  FROM KAVRO_VEN.TABELA_PRECO T");
        sql.Add("  JOIN KAVRO_FIN.CLIENTE_TABELA_PRECO CT ON CT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO");
        sql.Add(" WHERE CT.CODIGO_CLIENTE = :CODIGO_CLIENTE");
        sql.Add("   AND NVL(T.CANCELADO, 0) <> 1");
        if (porEmpresa) {
            sql.Add("   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA");
            q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Campo("CODIGO_EMPRESA")->AsFloat());
        }
        sql.Add(" ORDER BY NVL(CT.PADRAO, 0) DESC");
        q->ParamByName("CODIGO_CLIENTE")->SetAsFloat(Campo("CODIGO_CLIENTE")->AsFloat());
        q->Open();
        if (!q->IsEmpty()) {
            daTabela(*q);
        }
    }
    // The agent's tables are tried only when the client gave no table and the record has an agent
    // number.
    if (!Vazio(Campo("Número Tabela")) || Vazio(Campo("CODIGO_REPRESENTANTE"))) {
        return;
    }
    auto q = NovaQuery();
    TStringList& sql = q->SQL();
    sql.Add(std::string("SELECT ") + kTag + " T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO,");
    // COUNT(*) OVER () gives each row the total row count. An agent's table is taken only when it
    // is the only one; with two tables nothing is set.
    sql.Add("       COUNT(*) OVER () QTDE_TABELA");
    sql.Add("  FROM KAVRO_VEN.TABELA_PRECO T");
    sql.Add("  JOIN KAVRO_VEN.TABELA_PRECO_REPRESENTANTE TR ON TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO");
    sql.Add(" WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    sql.Add("   AND NVL(T.CANCELADO, 0) <> 1");
    if (porEmpresa) {
        sql.Add("   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA");
        q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Campo("CODIGO_EMPRESA")->AsFloat());
    }
    q->ParamByName("CODIGO_REPRESENTANTE")->SetAsFloat(Campo("CODIGO_REPRESENTANTE")->AsFloat());
    q->Open();
    if (!q->IsEmpty() && q->FieldByName("QTDE_TABELA")->AsInteger() == 1) {
        daTabela(*q);
    }
}

void TF_LiberacaoPrecoDetalhe::CondicaoPagamentoPadraoCliente()
{
    // Builds the client's conditions allowed by the record's price table, which is bound through
    // TABELA_REGRA. With principal set, only the main condition is kept.
    auto condicoes = [this](bool principal) {
        auto q = NovaQuery();
        TStringList& sql = q->SQL();
        AdicionaCondicoesCliente(sql, kTag, "CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO", ":CODIGO_CLIENTE");
        if (principal) {
            sql.Add("   AND CS.PRINCIPAL = 1");
        }
        AdicionaRegraCondicao(sql, "CP.SEQUENCIAL_CONDICAO_PAGAMENTO");
        q->ParamByName("CODIGO_CLIENTE")->SetAsFloat(Campo("CODIGO_CLIENTE")->AsFloat());
        q->ParamByName("TABELA_REGRA")->SetAsFloat(Campo("SEQUENCIAL_TABELA_PRECO")->AsFloat());
        q->Open();
        return q;
    };
    auto daCondicao = [this](TQuery& q) {
        const Variant codigo = q.FieldByName("CODIGO_CONDICAO_PAGAMENTO")->Value();
        Campo("CODIGO_CONDICAO_PAGAMENTO")->SetValue(codigo);
        Campo("Condição Pagamento")->SetValue(q.FieldByName("DESCRICAO")->Value());
        // The sequential is looked up by the code the query returned.
        Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")
            ->SetValue(BuscaValor("KAVRO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                  "CODIGO_CONDICAO_PAGAMENTO", "", codigo));
    };
    // A single allowed condition is taken outright. Otherwise the main one is taken, if any; with
    // several conditions and none marked main, the fields stay as they were.
    auto todas = condicoes(false);
    if (todas->RecordCount() == 1) {
        daCondicao(*todas);
        return;
    }
    auto principal = condicoes(true);
    if (!principal->IsEmpty()) {
        daCondicao(*principal);
    }
}

// ---- Price table and payment condition.

void TF_LiberacaoPrecoDetalhe::DBEdit5Exit(TObject* /*Sender*/)
{
    const std::string numero = Trim(Campo("Número Tabela")->AsString());
    // An empty number clears the table's sequential and description.
    if (numero.empty()) {
        Campo("SEQUENCIAL_TABELA_PRECO")->Clear();
        Campo("Tabela Preço")->Clear();
    } else if (numero != "0" && RegistroAlterado(Liberacao())) {
        auto q = NovaQuery();
        TStringList& sql = q->SQL();
        sql.Add(std::string("SELECT ") + kTag + " SEQUENCIAL_TABELA_PRECO, DESCRICAO, TIPO_PRECO,");
        sql.Add("       NVL(VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA");
        sql.Add("  FROM KAVRO_VEN.TABELA_PRECO");
        sql.Add(" WHERE NUMERO_TABELA = :NUMERO_TABELA");
        if (TabelaPorEmpresa()) {
            sql.Add("   AND CODIGO_EMPRESA = :CODIGO_EMPRESA");
            q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Campo("CODIGO_EMPRESA")->AsFloat());
        }
        q->ParamByName("NUMERO_TABELA")->SetAsString(numero);
        q->Open();
        if (q->IsEmpty()) {
            Recusa("Tabela de preço não cadastrada!", mtWarning, DBEdit5);
        }
        Campo("SEQUENCIAL_TABELA_PRECO")->SetValue(q->FieldByName("SEQUENCIAL_TABELA_PRECO")->Value());
        Campo("Tabela Preço")->SetValue(q->FieldByName("DESCRICAO")->Value());
        // Tables priced by "UN" take no payment condition.
        HabilitaCondicaoPagamento(q->FieldByName("TIPO_PRECO")->AsString() != "UN");
        ConfiguraPesoMinimoLiberacao(q->FieldByName("VARIACAO_UNIDADE_VENDIDA")->AsInteger() == 1);
    }
    MostraAcordoComercial();
}

void TF_LiberacaoPrecoDetalhe::HabilitaCondicaoPagamento(bool Habilita)
{
    // Clearing the condition needs an editable record, so a browsed record is put into edit first.
    if (!Habilita) {
        if (!Editando()) {
            Liberacao()->Edit();
        }
        for (const char* campo : {"CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"}) {
            Campo(campo)->Clear();
        }
    }
    DBEdit6->SetReadOnly(!Habilita);
    DBEdit6->SetColor(Habilita ? clWindow : clMenu);
    SpeedButton4->SetEnabled(Habilita);
}

void TF_LiberacaoPrecoDetalhe::ConfiguraPesoMinimoLiberacao(bool Varia)
{
    // The flag is kept whatever the state. AdrockDBDateTimeEdit1Exit reads it to decide whether
    // the quantity enters the price lookup.
    vVariacaoUnidadeVendida = Varia;
    if (!Editando()) {
        return;
    }
    // The planned quantity is kept whatever the table: the order form finds an item's release again
    // by it, and a release saved without it would never be found.
    Campo("VARIACAO_UNIDADE_VENDIDA")->SetAsInteger(Varia ? 1 : 0);
}

void TF_LiberacaoPrecoDetalhe::DBEdit6Exit(TObject* /*Sender*/)
{
    auto limpa = [this] {
        for (const char* campo : {"CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"}) {
            Campo(campo)->Clear();
        }
    };
    TField* codigo = Campo("CODIGO_CONDICAO_PAGAMENTO");
    // An empty code clears the code, the description and the sequential together.
    if (Vazio(codigo)) {
        limpa();
    } else {
        // Code "0" or an unchanged record skips the lookup, but the permission check below still
        // runs.
        if (Trim(codigo->AsString()) != "0" && RegistroAlterado(Liberacao())) {
            const Variant chave = BuscaValor("KAVRO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                             "CODIGO_CONDICAO_PAGAMENTO", "", codigo->Value());
            Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->SetValue(chave);
            Campo("Condição Pagamento")
                ->SetValue(BuscaValor("KAVRO_VEN.CONDICAO_PAGAMENTO", "DESCRICAO", "SEQUENCIAL_CONDICAO_PAGAMENTO", "",
                                      chave));
        }
        // The condition must be allowed for the client and table. The fields are cleared before
        // the refusal, so they end up empty whatever Recusa does next.
        if (!CondicaoPermitida(Campo("CODIGO_CLIENTE")->AsFloat(), Campo("SEQUENCIAL_TABELA_PRECO")->AsFloat(),
                               Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat(), kTag)) {
            limpa();
            Recusa("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", mtWarning);
        }
    }
    MostraAcordoComercial();
}

// ---- Product, prices and quantity.

void TF_LiberacaoPrecoDetalhe::DBEdit2Exit(TObject* /*Sender*/)
{
    TField* codigo = Campo("CODIGO_PRODUTO");
    if (!Vazio(codigo)) {
        // The code is trimmed before it is matched, and the description is then found by the
        // sequential.
        const Variant produto = BuscaValor("KAVRO_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "",
                                           Variant(Trim(codigo->AsString())));
        Campo("SEQUENCIAL_PRODUTO")->SetValue(produto);
        if (produto.IsNull()) {
            Recusa("Produto não cadastrado!", mtWarning, DBEdit2);
        }
        Campo("Produto")->SetValue(BuscaValor("KAVRO_VEN.PRODUTO", "DESCRICAO", "SEQUENCIAL_PRODUTO", "", produto));
    } else {
        Campo("SEQUENCIAL_PRODUTO")->Clear();
        Campo("Produto")->Clear();
    }
    // A new product means a new previous price, so the date exit's lookup runs again.
    AdrockDBDateTimeEdit1Exit(AdrockDBDateTimeEdit1);
    // Without an open agreement row, the added flag and discount are 0, so the table value shown
    // is the previous price unchanged.
    const bool aberto = qryAcordoComercial->Active() && !qryAcordoComercial->IsEmpty();
    MostraValorTabela(aberto ? qryAcordoComercial->FieldByName("DESCONTO_ACRESCIDO")->AsInteger() : 0,
                      Campo("Preço Anterior")->AsFloat(),
                      aberto ? qryAcordoComercial->FieldByName("DESCONTO_FIXO")->AsFloat() : 0.0);
}

void TF_LiberacaoPrecoDetalhe::AdrockDBDateTimeEdit1Exit(TObject* /*Sender*/)
{
    // Only a new release gets its prices looked up; a stored release keeps the prices it was saved
    // with.
    if (Liberacao()->State() != dsInsert) {
        return;
    }
    // The quantity is passed only when the table varies by unit sold; otherwise 0 is passed.
    const auto anterior =
        BuscaPrecoAnterior(Campo("SEQUENCIAL_TABELA_PRECO")->AsFloat(), Campo("SEQUENCIAL_PRODUTO")->AsFloat(),
                           Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat(),
                           vVariacaoUnidadeVendida ? Campo("PESO_MINIMO_LIBERACAO")->AsFloat() : 0.0, kTag);
    // When no price is found, the previous price, the cost and the sale flag keep their values.
    if (!anterior) {
        return;
    }
    Campo("Preço Anterior")->SetValue(anterior->Preco);
    Campo("PRECO_CUSTO_ANTERIOR")->SetValue(anterior->PrecoCusto);
    // A null sale flag from the lookup is stored as 0.
    Campo("VENDA_LIBERADA")->SetAsFloat(anterior->VendaLiberada.IsNull() ? 0.0 : anterior->VendaLiberada.AsFloat());
}

void TF_LiberacaoPrecoDetalhe::DBEdit9Exit(TObject* Sender)
{
    // A new quantity can change the previous price, so it goes through the date's lookup.
    AdrockDBDateTimeEdit1Exit(Sender);
}

void TF_LiberacaoPrecoDetalhe::DBEdit4Exit(TObject* /*Sender*/)
{
    // Advisory: the same check refuses the save later.
    (void)lista_->VerificaFaixa();
}

// ---- The commercial agreement.

void TF_LiberacaoPrecoDetalhe::MostraAcordoComercial()
{
    // Closing and hiding first means a lookup that finds nothing leaves the box hidden.
    qryAcordoComercial->Close();
    gbAcordoComercial->SetVisible(false);
    // A null field binds 0. Any other value is cut to a whole number toward zero, so 123.7 binds
    // 123.
    auto inteiro = [this](const char* campo) {
        TField* f = Campo(campo);
        return f->IsNull() ? 0.0 : static_cast<double>(static_cast<long long>(f->AsFloat()));
    };
    qryAcordoComercial->ParamByName("p_codigo_cliente")->SetAsFloat(inteiro("CODIGO_CLIENTE"));
    qryAcordoComercial->ParamByName("p_codigo_representante")->SetAsFloat(inteiro("CODIGO_REPRESENTANTE"));
    qryAcordoComercial->ParamByName("p_condicao_pagamento")->SetAsFloat(inteiro("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    // The company comes from the list, not from the record.
    qryAcordoComercial->ParamByName("p_codigo_empresa")->SetAsFloat(EmpresaLista());
    qryAcordoComercial->Open();
    gbAcordoComercial->SetVisible(!qryAcordoComercial->IsEmpty());
    // These values come from the first row, which is the most specific agreement under the query's
    // order.
    const double fixo = qryAcordoComercial->FieldByName("DESCONTO_FIXO")->AsFloat();
    const int acrescido = qryAcordoComercial->FieldByName("DESCONTO_ACRESCIDO")->AsInteger();
    // A discount of 5 shows as "5.00".
    dblblDescontoFixo->SetCaption(FormatFloat("##0.00", fixo));
    chkDescontoAcrescido->SetChecked(acrescido == 1);
    MostraValorTabela(acrescido, Campo("Preço Anterior")->AsFloat(), fixo);
}

void TF_LiberacaoPrecoDetalhe::MostraValorTabela(int Acrescido, double Preco, double Desconto)
{
    // Worked example: price 100, discount 5 and added flag 1 give 100 − 100·5/100 = 95, shown as
    // "95.0000". With any other flag the price is shown as it is.
    const double valor = Acrescido == 1 ? ArredondaDecimais(Preco - Preco * Desconto / 100, 2) : Preco;
    lblVlrValorTabela->SetCaption(FormatFloat("##,###,##0.0000", valor));
}

// ---- Searches and their F3 keys.

void TF_LiberacaoPrecoDetalhe::Pesquisa(TDBEdit* edit, const std::string& sql, const TParametrosPesquisa& parametros,
                                        int resultado, int campo, int operador, const char* destino,
                                        void (TF_LiberacaoPrecoDetalhe::*saida)(TObject*))
{
    // Focus goes to the edit first, so the exit handler runs with that edit as its sender.
    FocaSePuder(edit);
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, parametros, resultado, campo, operador, pgWordSearch, "");
    // Nothing chosen leaves the field and the edit untouched.
    if (escolhido.IsNull()) {
        return;
    }
    // The chosen value is written and the edit's exit handler then runs, exactly as if the user
    // had typed the value and left.
    Campo(destino)->SetValue(escolhido);
    (this->*saida)(edit);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton2Click(TObject* /*Sender*/)
{
    // Lists every entity that is an agent; the chosen entity code goes through DBEdit3Exit.
    Pesquisa(DBEdit3,
             std::string("SELECT ") + kTag +
                 " E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\"\n"
                 "  FROM KAVRO_VEN.V_ENTIDADE E\n"
                 "  JOIN KAVRO_FIN.REPRESENTANTE R ON R.ID_ENTIDADE = E.ID_ENTIDADE",
             {}, 1, 2, 3, "CODIGO_ENTIDADE_REPRESENTANTE", &TF_LiberacaoPrecoDetalhe::DBEdit3Exit);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton8Click(TObject* /*Sender*/)
{
    // Lists the clients of the record's agent by its number; with no agent, 0 is bound.
    Pesquisa(DBEdit1,
             SqlPesquisaClientesRepresentante(
                 kTag, " WHERE CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n ORDER BY E.FANTASIA"),
             {{"CODIGO_REPRESENTANTE", Codigo(Campo("CODIGO_REPRESENTANTE"))}}, 1, 2, 3, "CODIGO_ENTIDADE_CLIENTE",
             &TF_LiberacaoPrecoDetalhe::DBEdit1Exit);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton3Click(TObject* /*Sender*/)
{
    std::string sql = std::string("SELECT ") + kTag +
                      " T.NUMERO_TABELA \"Número\", T.DESCRICAO \"Descrição\"\n"
                      "  FROM KAVRO_VEN.TABELA_PRECO T\n"
                      "  JOIN KAVRO_VEN.TABELA_PRECO_REPRESENTANTE TR\n"
                      "    ON TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"
                      " WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n   AND NVL(T.CANCELADO, 0) <> 1";
    // With tables per company, only the list's company's tables are offered.
    TParametrosPesquisa parametros{{"CODIGO_REPRESENTANTE", Codigo(Campo("CODIGO_REPRESENTANTE"))}};
    if (TabelaPorEmpresa()) {
        sql += "\n AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA";
        parametros.emplace_back("CODIGO_EMPRESA", Variant(EmpresaLista()));
    }
    Pesquisa(DBEdit5, sql, parametros, 1, 1, 3, "Número Tabela", &TF_LiberacaoPrecoDetalhe::DBEdit5Exit);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton4Click(TObject* /*Sender*/)
{
    TStringList sql;
    // Uses the same builders as CondicaoPagamentoPadraoCliente but returns distinct rows; the
    // lines are joined into one statement for the search.
    AdicionaCondicoesCliente(sql, kTag, "DISTINCT CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO \"Código\"",
                             ":CODIGO_CLIENTE");
    AdicionaRegraCondicao(sql, "CP.SEQUENCIAL_CONDICAO_PAGAMENTO");
    Pesquisa(DBEdit6, Juntas(sql),
             {{"CODIGO_CLIENTE", Codigo(Campo("CODIGO_CLIENTE"))},
              {"TABELA_REGRA", Codigo(Campo("SEQUENCIAL_TABELA_PRECO"))}},
             2, 1, 3, "CODIGO_CONDICAO_PAGAMENTO", &TF_LiberacaoPrecoDetalhe::DBEdit6Exit);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton1Click(TObject* /*Sender*/)
{
    // Only products priced in the record's table are offered; with no table, 0 is bound.
    Pesquisa(DBEdit2,
             std::string("SELECT ") + kTag +
                 " P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\"\n"
                 "  FROM KAVRO_VEN.PRODUTO P\n"
                 " WHERE EXISTS (SELECT 1 FROM KAVRO_VEN.ITEM_PRECO IP\n"
                 "                WHERE IP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO\n"
                 "                  AND IP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO)",
             {{"SEQUENCIAL_TABELA_PRECO", Codigo(Campo("SEQUENCIAL_TABELA_PRECO"))}}, 1, 2, 1, "CODIGO_PRODUTO",
             &TF_LiberacaoPrecoDetalhe::DBEdit2Exit);
}

// Each key handler passes the key on with the search button of its edit.
void TF_LiberacaoPrecoDetalhe::DBEdit3KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, SpeedButton2);
}

void TF_LiberacaoPrecoDetalhe::DBEdit1KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, SpeedButton8);
}

void TF_LiberacaoPrecoDetalhe::DBEdit5KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, SpeedButton3);
}

void TF_LiberacaoPrecoDetalhe::DBEdit6KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, SpeedButton4);
}

void TF_LiberacaoPrecoDetalhe::DBEdit2KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, SpeedButton1);
}
