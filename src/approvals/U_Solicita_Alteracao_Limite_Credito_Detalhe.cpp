// The credit-limit change request record form: the client exit, the person type and its document
// mask, the client's and the network's credit figures, and the locks a request from the order
// form keeps until the form really closes.
#include "approvals/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"

#include <memory>

#include "approvals/U_Solicita_Alteracao_Limite_Credito.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "framework/U_FuncoesTexto.h"
#include "reports/ppDBCtrls.h"
#include "rtl/SysUtils.h"
#include "vcl/Graphics.h"

// Holds the record form currently registered for the application; the destructor clears it only
// while it still points at the instance being destroyed.
TF_Solicita_Alteracao_Limite_Credito_Detalhe* F_Solicita_Alteracao_Limite_Credito_Detalhe = nullptr;

namespace {

// The display format that Q_Situacao_Cliente's AfterOpen gives every figure field, for the client
// column and the network column alike.
const char* const kFormatoFigura = "#,###,###,##0.00";

// One row of the client situation group: its caption, the field shown in the client column, the
// field shown in the network column and the font colour of both texts.
struct TFigura {
    const char* titulo;
    const char* campo;
    const char* rede;  // the network column's field
    TColor cor;
};

// Rows in display order. Only the first row reads a separate network field; rows two to six show
// the same field in both columns. The debt rows are red and the others navy.
const TFigura kFiguras[6] = {
    {"Limite p/ Pedido", "VALOR_LIMITE_PEDIDO", "VALOR_LIMITE_PEDIDO_REDE", clNavy},
    {"Limite Crédito", "VALOR_CREDITO_TOTAL", "VALOR_CREDITO_TOTAL", clNavy},
    {"Tolerância Categ.", "VALOR_TOLERANCIA_CTG", "VALOR_TOLERANCIA_CTG", clNavy},
    {"Débito", "VALOR_DEBITO_FINANCEIRO", "VALOR_DEBITO_FINANCEIRO", clRed},
    {"Pedidos Pendentes", "VALOR_DEBITO_PED_EXIBICAO", "VALOR_DEBITO_PED_EXIBICAO", clRed},
    {"Saldo", "VALOR_DISPONIVEL_EXIBICAO", "VALOR_DISPONIVEL_EXIBICAO", clNavy},
};

// Creates a data-aware text bound to a field name only; its data source is set later, by
// LigaControles or directly for the situation group.
TDBText* Texto(TComponent* owner, TWinControl* parent, const std::string& nome, const char* campo)
{
    auto* t = Cria<TDBText>(owner, parent, nome);
    t->SetDataField(campo);
    return t;
}

// A field shown again through its format, mask or text handler, set after it was shown.
void Reexibe(TFieldLinkedControl* t)
{
    const std::string campo = t->DataField();
    // Emptying the field name first makes the next assignment a real change, so the control reads
    // the field again through the handlers it has now.
    t->SetDataField("");
    t->SetDataField(campo);
}

}  // namespace

// Lists every client ordered by name for a word search; the header describes the returned value.
Variant PesquisaClienteSolicitacao()
{
    return F_PesquisaGlobal5->Open(
        "SELECT /*PRG# 9086*/ CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Razão Social\", CGC \"CNPJ\""
        " FROM KAVRO_FIN.CLIENTE ORDER BY RAZAO_SOCIAL",
        1, 2, 3, pgWordSearch, "");
}

// Builds the form in code: the request fields bound to the list's data source, the status group,
// and the client situation group fed by its own query.
TF_Solicita_Alteracao_Limite_Credito_Detalhe::TF_Solicita_Alteracao_Limite_Credito_Detalhe(TComponent* owner)
    : TF_DetailGrid5(owner)
{
    SetName("F_Solicita_Alteracao_Limite_Credito_Detalhe");
    SetCaption("Detalhes Solicitação de Limite de Crédito");
    lblCodigo = CriaRotulo(this, this, "lblCodigo", "Código");
    DBE_Codigo = Cria<TDBEdit>(this, this, "DBE_Codigo");
    DBE_Codigo->SetDataField("CODIGO_CLIENTE");
    DBE_Codigo->OnExit = [this](TObject* s) { DBE_CodigoExit(s); };
    B_ProcuraCliente = CriaBotaoPesquisa(this, this, "B_ProcuraCliente");
    B_ProcuraCliente->OnClick = [this](TObject* s) { B_ProcuraClienteClick(s); };
    lblDocumento = CriaRotulo(this, this, "lblDocumento", "CNPJ");
    DBT_Documento = Texto(this, this, "DBT_Documento", "CGC");
    lblNome = CriaRotulo(this, this, "lblNome", "Razão Social");
    DBT_RazaoSocial = Texto(this, this, "DBT_RazaoSocial", "RAZAO_SOCIAL");
    lblNomeFantasia = CriaRotulo(this, this, "lblNomeFantasia", "Nome Fantasia");
    DBT_NomeFantasia = Texto(this, this, "DBT_NomeFantasia", "NOME_FANTAZIA");
    lblLimiteSolicitado = CriaRotulo(this, this, "lblLimiteSolicitado", "Limite Solicitado");
    DBE_LimiteSolicitado = Cria<TDBEdit>(this, this, "DBE_LimiteSolicitado");
    DBE_LimiteSolicitado->SetDataField("VALOR_SOLICITADO");
    lblMotivo = CriaRotulo(this, this, "lblMotivo", "Motivo");
    DBM_Motivo = Cria<TDBMemo>(this, this, "DBM_Motivo");
    DBM_Motivo->SetDataField("MOTIVO");
    // The reason can hold at most 128 characters in the memo.
    DBM_Motivo->SetMaxLength(128);

    gbSolicitacao = Cria<TGroupBox>(this, this, "gbSolicitacao");
    gbSolicitacao->SetCaption("Esta Solicitação");
    lblSituacao = CriaRotulo(this, gbSolicitacao, "lblSituacao", "Situação");
    DBT_Situacao = Texto(this, gbSolicitacao, "DBT_Situacao", "INFO_SITUACAO");
    lblSolicitadoPor = CriaRotulo(this, gbSolicitacao, "lblSolicitadoPor", "Solicitado Por");
    DBT_Usuario = Texto(this, gbSolicitacao, "DBT_Usuario", "USUARIO");
    DBT_DataSituacao = Texto(this, gbSolicitacao, "DBT_DataSituacao", "DATA_SITUACAO");
    lblAprovadoPor = CriaRotulo(this, gbSolicitacao, "lblAprovadoPor", "Aprovado Por");
    DBT_UsuarioAprovacao = Texto(this, gbSolicitacao, "DBT_UsuarioAprovacao", "USUARIO_APROVACAO");
    lblOrigem = CriaRotulo(this, gbSolicitacao, "lblOrigem", "Origem");
    DBT_Origem = Texto(this, gbSolicitacao, "DBT_Origem", "ORIGEM_SOLICITACAO");

    // The inner select computes one row of figures for the client. The outer select adds the
    // balance as credit total plus tolerance minus debt minus pending orders, each null counted as
    // 0: for example 10000 + 500 - 3000 - 2000 = 5500.
    Q_Situacao_Cliente = CriaQuery(this, "Q_Situacao_Cliente");
    TStringList& sql = Q_Situacao_Cliente->SQL();
    sql.Add("SELECT S.*,");
    sql.Add(
        "       NVL(S.VALOR_CREDITO_TOTAL, 0) + NVL(S.VALOR_TOLERANCIA_CTG, 0) - NVL(S.VALOR_DEBITO_FINANCEIRO, 0) -");
    sql.Add("       NVL(S.VALOR_DEBITO_PED_EXIBICAO, 0) VALOR_DISPONIVEL_EXIBICAO");
    sql.Add("  FROM (");
    // The network figure is the largest order limit among the clients whose CGC equals this
    // client's CGC_MATRIZ, and 0 when there is none.
    sql.Add("SELECT SC.DESCRICAO DESCRICAO_SITUACAO, C.CGC_MATRIZ, NVL(C.LIMITE_PEDIDO, 0) VALOR_LIMITE_PEDIDO,");
    sql.Add("       NVL((SELECT MAX(M.LIMITE_PEDIDO) FROM KAVRO_FIN.CLIENTE M WHERE M.CGC = C.CGC_MATRIZ), 0)");
    sql.Add("       VALOR_LIMITE_PEDIDO_REDE,");
    sql.Add("       KAVRO_FIN.PKG_CLIENTE.LIMITE_CREDITO(C.CODIGO_CLIENTE) VALOR_CREDITO_TOTAL,");
    // Tolerance is the client's credit limit times the category's percentage over 100, for example
    // 20000 * 5 / 100 = 1000, and 0 when no category row matches.
    sql.Add("       NVL(C.LIMITE_CREDITO, 0) * NVL((SELECT CT.TOLERANCIA / 100 FROM KAVRO_VEN.CATEGORIA_PEDIDO CT");
    sql.Add(
        "                                        WHERE CT.SEQUENCIAL_CATEGORIA_PEDIDO = "
        ":SEQUENCIAL_CATEGORIA_PEDIDO),");
    sql.Add("                                      0) VALOR_TOLERANCIA_CTG,");
    sql.Add("       KAVRO_FIN.PKG_CLIENTE.VALOR_DEBITO(C.CODIGO_CLIENTE) VALOR_DEBITO_FINANCEIRO,");
    sql.Add("       KAVRO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(C.CODIGO_CLIENTE, 0, 0) VALOR_DEBITO_PED_EXIBICAO");
    sql.Add("  FROM KAVRO_FIN.CLIENTE C");
    sql.Add(
        "  LEFT JOIN KAVRO_FIN.SITUACAO_CLIENTE SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE");
    sql.Add(" WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    sql.Add("       ) S");
    // Both parameters are typed as floats so that their values bind as numbers.
    Q_Situacao_Cliente->ParamByName("SEQUENCIAL_CATEGORIA_PEDIDO")->SetDataType(ftFloat);
    Q_Situacao_Cliente->ParamByName("CODIGO_CLIENTE")->SetDataType(ftFloat);
    // Each name in the table must be a column of the result for FieldByName to find it. Rows two
    // to six give the same field twice, so that field is formatted twice with the same format.
    Q_Situacao_Cliente->AfterOpen = [](TDataSet* d) {
        for (const TFigura& f : kFiguras) {
            for (const char* campo : {f.campo, f.rede}) {
                d->FieldByName(campo)->SetDisplayFormat(kFormatoFigura);
            }
        }
    };
    // This source feeds only the situation group; the request controls take the list's source
    // through Fonte.
    DS_Situacao_Cliente = Cria<TDataSource>(this, "DS_Situacao_Cliente");
    DS_Situacao_Cliente->SetDataSet(Q_Situacao_Cliente);
    gbSituacaoCliente = Cria<TGroupBox>(this, this, "gbSituacaoCliente");
    gbSituacaoCliente->SetCaption("Situação do Cliente");
    lblCliente = CriaRotulo(this, gbSituacaoCliente, "lblCliente", "Cliente");
    lblRede = CriaRotulo(this, gbSituacaoCliente, "lblRede", "Rede");
    // Controls are named with a suffix from 1 to 6, in the order of kFiguras.
    for (int i = 0; i < 6; ++i) {
        const TFigura& f = kFiguras[i];
        lblFiguras[i] = CriaRotulo(this, gbSituacaoCliente, "lblFigura" + IntToStr(i + 1), f.titulo);
        DBT_Cliente[i] = Texto(this, gbSituacaoCliente, "DBT_Cliente" + IntToStr(i + 1), f.campo);
        DBT_Rede[i] = Texto(this, gbSituacaoCliente, "DBT_Rede" + IntToStr(i + 1), f.rede);
        // Both texts of a row read the situation query and take the row's colour.
        for (TDBText* t : {DBT_Cliente[i], DBT_Rede[i]}) {
            t->SetDataSource(DS_Situacao_Cliente);
            t->Font().SetColor(f.cor);
        }
    }
    DBT_DescricaoSituacao = Texto(this, gbSituacaoCliente, "DBT_DescricaoSituacao", "DESCRICAO_SITUACAO");
    DBT_DescricaoSituacao->SetDataSource(DS_Situacao_Cliente);
    // The figures in two columns under their titles, the situation below them.
    std::vector<std::vector<TControl*>> linhas{{nullptr, lblCliente, lblRede}};
    for (int i = 0; i < 6; ++i) {
        linhas.push_back({lblFiguras[i], DBT_Cliente[i], DBT_Rede[i]});
    }
    linhas.push_back({nullptr, DBT_DescricaoSituacao});
    DispoeEmLinhas(gbSituacaoCliente, std::move(linhas));
    // The headers are right-aligned over their numeric columns.
    lblCliente->SetAlignment(taRightJustify);
    lblRede->SetAlignment(taRightJustify);

    // Binds the request controls to whatever list exists at construction; FormShow and
    // DadosCliente bind them again.
    LigaControles();
    // The base FormShow puts the focus on this field.
    FirstTabField = DBE_Codigo;
    // These replace the handlers the base constructor installed; each of them calls the base
    // handler itself.
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TF_Solicita_Alteracao_Limite_Credito_Detalhe::~TF_Solicita_Alteracao_Limite_Credito_Detalhe()
{
    // Another instance registered in the global later is left in place.
    if (F_Solicita_Alteracao_Limite_Credito_Detalhe == this) {
        F_Solicita_Alteracao_Limite_Credito_Detalhe = nullptr;
    }
}

TDataSource* TF_Solicita_Alteracao_Limite_Credito_Detalhe::Fonte() const
{
    // When the list form does not exist this returns null, and LigaControles then leaves the
    // request controls without a source.
    return F_Solicita_Alteracao_Limite_Credito != nullptr ? F_Solicita_Alteracao_Limite_Credito->DS_MainTable : nullptr;
}

// The form outlives the list that created it: its controls follow the list of the day.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::LigaControles()
{
    for (TFieldLinkedControl* c : std::initializer_list<TFieldLinkedControl*>{
             DBE_Codigo, DBT_Documento, DBT_RazaoSocial, DBT_NomeFantasia, DBE_LimiteSolicitado, DBM_Motivo,
             DBT_Situacao, DBT_Usuario, DBT_DataSituacao, DBT_UsuarioAprovacao, DBT_Origem}) {
        // Each request control is pointed at the list's current source.
        c->SetDataSource(Fonte());
    }
}

// F_Solicita_Alteracao_Limite_Credito must exist, because its table is taken without a check. The
// disabled controls stay disabled until FormClose accepts a close.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DadosCliente(const double& ACodigoCliente,
                                                                const std::string& AOrigem)
{
    MainTable = F_Solicita_Alteracao_Limite_Credito->MainTable;
    LigaControles();
    // Closing and reopening reloads the list's table before the new row is inserted.
    MainTable->Close();
    MainTable->Open();
    MainTable->Insert();
    MainTable->FieldByName("CODIGO_CLIENTE")->SetAsFloat(ACodigoCliente);
    MainTable->FieldByName("ORIGEM")->SetAsString(AOrigem);
    // Fills the document, names and person-type labels as if the user had left the code field.
    DBE_CodigoExit(DBE_Codigo);
    B_Novo->SetEnabled(false);
    Novo1->SetEnabled(false);
    DBE_Codigo->SetEnabled(false);
    B_ProcuraCliente->SetEnabled(false);
    ShowModal();
}

// Reads the client by the code in the row and copies its document and names into the request row,
// then sets the labels and the mask by person type.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DBE_CodigoExit(TObject* /*Sender*/)
{
    // Before DadosCliente, or once the table is closed, there is nothing to fill.
    if (MainTable == nullptr || !MainTable->Active()) {
        return;
    }
    auto cliente = NovaQuery();
    cliente->SQL().Add("SELECT /*PRG# 9086*/ CODIGO_CLIENTE, CGC, RAZAO_SOCIAL, NOME_FANTAZIA, TIPO_PESSOA");
    cliente->SQL().Add("  FROM KAVRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE");
    TField* codigo = MainTable->FieldByName("CODIGO_CLIENTE");
    // A null code is looked up as 0.
    cliente->ParamByName("CODIGO_CLIENTE")->SetAsFloat(codigo->IsNull() ? 0 : codigo->AsFloat());
    cliente->Open();
    // The data-aware controls show the row already; an existing request goes into edit here.
    if (MainTable->State() == dsBrowse) {
        MainTable->Edit();
    }
    // An unknown code writes empty strings, so the previous client's data does not stay in the
    // row.
    for (const char* campo : {"CGC", "RAZAO_SOCIAL", "NOME_FANTAZIA"}) {
        MainTable->FieldByName(campo)->SetAsString(cliente->IsEmpty() ? std::string()
                                                                      : cliente->FieldByName(campo)->AsString());
    }
    // When the client is not found the type is empty, and ConfiguraTipoPessoa then changes neither
    // the labels nor the mask.
    ConfiguraTipoPessoa(cliente->IsEmpty() ? std::string() : cliente->FieldByName("TIPO_PESSOA")->AsString());
}

// "F" gives the CPF and name captions and "J" gives the CNPJ and company name captions; any other
// value leaves the current captions as they are.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::ConfiguraRotulosDocumento(const std::string& tipo)
{
    if (tipo == "F") {
        lblDocumento->SetCaption("CPF ");
        lblNome->SetCaption("Nome ");
    } else if (tipo == "J") {
        lblDocumento->SetCaption("CNPJ ");
        lblNome->SetCaption("Razão Social ");
    }
}

// The labels are always updated, but the mask and text handler are set only for "F" or "J" with an
// open table.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::ConfiguraTipoPessoa(const std::string& tipo)
{
    ConfiguraRotulosDocumento(tipo);
    if (MainTable == nullptr || !MainTable->Active() || (tipo != "F" && tipo != "J")) {
        return;
    }
    TField* cgc = MainTable->FieldByName("CGC");
    // With the ";0;" part of the mask the literals are not stored, so an "F" document is kept as
    // 11 digits, such as 12345678901, and shown as 123.456.789-01.
    cgc->SetEditMask(tipo == "F" ? "999.999.999-99;0;_" : "99.999.999/9999-99;0;_");
    // Replaces any earlier text handler on CGC; a null document shows as empty.
    cgc->OnGetText = [](TField* f, std::string& texto, bool) {
        texto = f->IsNull() ? std::string() : FormatMaskText(f->EditMask(), f->AsString());
    };
    // Shows the document again so that the new mask and handler take effect.
    Reexibe(DBT_Documento);
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::ExibeColunaRede()
{
    // The network column is shown only when the query is open, has a row and the client has a
    // CGC_MATRIZ.
    const bool rede = Q_Situacao_Cliente->Active() && !Q_Situacao_Cliente->IsEmpty() &&
                      !Q_Situacao_Cliente->FieldByName("CGC_MATRIZ")->IsNull();
    lblRede->SetVisible(rede);
    for (TDBText* t : DBT_Rede) {
        t->SetVisible(rede);
    }
}

// The value is shown through its field, so that showing it writes nothing (a request left without
// a value is stored without one), and what is typed over the shown text may keep its separators.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::ConfiguraMascaraValorSolicitado()
{
    TField* valor = MainTable->FieldByName("VALOR_SOLICITADO");
    // A null value is displayed as 0.00 but stays null in the field, since displaying writes
    // nothing.
    valor->OnGetText = [](TField* f, std::string& texto, bool) {
        texto = FormatFloat("###,###,##0.00", f->IsNull() ? 0 : f->AsFloat());
    };
    // Blank text clears the field, text that LeNumeroAgrupado reads as a number is stored as that
    // number, and any other text is handed to the field's own string conversion.
    valor->OnSetText = [](TField* f, const std::string& texto) {
        double lido = 0;
        if (Trim(texto).empty()) {
            f->Clear();
        } else if (LeNumeroAgrupado(texto, lido)) {
            f->SetAsFloat(lido);
        } else {
            f->SetAsString(texto);
        }
    };
    // Shows the value again through the new handler.
    Reexibe(DBE_LimiteSolicitado);
}

// Runs in this order: rebind, base focus, type and mask, locks for an existing request, reopen the
// figures, colours and network column, fill the client, then the value handlers.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormShow(TObject* Sender)
{
    LigaControles();
    TF_DetailGrid5::FormShow(Sender);
    // Closing the query first makes it reopen below with the current request's client.
    Q_Situacao_Cliente->Close();
    // TIPO_PESSOA must be a field of the request row.
    ConfiguraTipoPessoa(MainTable->FieldByName("TIPO_PESSOA")->AsString());
    // For an existing request the customer cannot be changed. With SITUACAO "A", the value, the
    // reason and storing are disabled as well.
    if (MainTable->State() == dsEdit) {
        // Moves the focus to the situation group, away from the code edit that is about to be
        // disabled.
        gbSituacaoCliente->SetFocus();
        for (TControl* c : std::initializer_list<TControl*>{DBE_Codigo, B_ProcuraCliente, B_Novo}) {
            c->SetEnabled(false);
        }
        Novo1->SetEnabled(false);
        if (MainTable->FieldByName("SITUACAO")->AsString() == "A") {
            DBE_LimiteSolicitado->SetEnabled(false);
            DBM_Motivo->SetEnabled(false);
            B_Grava->SetEnabled(false);
        }
    }
    // A null code gives an empty result, and ExibeColunaRede then hides the network column.
    Q_Situacao_Cliente->ParamByName("CODIGO_CLIENTE")->SetValue(MainTable->FieldByName("CODIGO_CLIENTE")->Value());
    Q_Situacao_Cliente->Open();
    // Each figure is shown again so that it uses the format set by AfterOpen.
    for (int i = 0; i < 6; ++i) {
        Reexibe(DBT_Cliente[i]);
        Reexibe(DBT_Rede[i]);
    }
    // The situation text is red for "Pendente" and navy otherwise.
    DBT_Situacao->Font().SetColor(MainTable->FieldByName("INFO_SITUACAO")->AsString() == "Pendente" ? clRed : clNavy);
    ExibeColunaRede();
    if (DBE_Codigo->Enabled()) {
        FocaSePuder(DBE_Codigo);
    }
    // For a row in browse, DBE_CodigoExit fills the client data and puts the row into edit.
    if (MainTable->State() == dsBrowse) {
        DBE_CodigoExit(DBE_Codigo);
    }
    // The value handlers are installed last, once the row's state has settled.
    ConfiguraMascaraValorSolicitado();
}

// Lets the user pick a client and puts its code into the row. A cancelled search changes nothing.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::B_ProcuraClienteClick(TObject* /*Sender*/)
{
    if (DBE_Codigo->Enabled()) {
        FocaSePuder(DBE_Codigo);
    }
    const Variant codigo = PesquisaClienteSolicitacao();
    if (codigo.IsNull()) {
        return;
    }
    // A row in browse is put into edit before the code is written.
    if (MainTable->State() == dsBrowse) {
        MainTable->Edit();
    }
    MainTable->FieldByName("CODIGO_CLIENTE")->SetValue(codigo);
    DBE_CodigoExit(DBE_Codigo);
}

// The base first asks whether to store. Any accepted close re-enables the controls locked by
// DadosCliente and FormShow.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormClose(TObject* Sender, TCloseAction& Action)
{
    TF_DetailGrid5::FormClose(Sender, Action);
    // A refused close keeps the form as it was, locks included.
    if (Action == caNone) {
        return;
    }
    for (TControl* c : std::initializer_list<TControl*>{DBE_Codigo, B_ProcuraCliente, B_Novo, DBE_LimiteSolicitado,
                                                        DBM_Motivo, B_Grava}) {
        c->SetEnabled(true);
    }
    B_ProcuraCliente->SetVisible(true);
    Novo1->SetEnabled(true);
    // The value handlers sit on a field of the list's table, which lives on after this form
    // closes, so they are removed there and the field returns to its default display.
    if (MainTable != nullptr && MainTable->Active()) {
        TField* valor = MainTable->FieldByName("VALOR_SOLICITADO");
        valor->OnGetText = nullptr;
        valor->OnSetText = nullptr;
    }
}
