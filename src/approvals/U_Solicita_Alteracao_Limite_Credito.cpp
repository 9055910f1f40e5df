// The credit-limit change request list.
#include "approvals/U_Solicita_Alteracao_Limite_Credito.h"

#include "approvals/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/WinApi.h"

// The open list, or null. The destructor clears it only while it still points at that instance,
// and the close posted by ValidaPermissaoSolicitarCredito checks it to learn whether the list
// still exists.
TF_Solicita_Alteracao_Limite_Credito* F_Solicita_Alteracao_Limite_Credito = nullptr;

// Builds the filter panel, the banded grid and the main query with cached updates. MainTable,
// DS_MainTable, UPD_MainTable, the B_ buttons and PopupMenu1 are used here but not created in this
// constructor.
TF_Solicita_Alteracao_Limite_Credito::TF_Solicita_Alteracao_Limite_Credito(TComponent* owner) : TF_EntryGrid5(owner)
{
    SetName("F_Solicita_Alteracao_Limite_Credito");
    SetCaption("Solicitação de Limite de Crédito");
    Panel_Filtro = Cria<TPanel>(this, this, "Panel_Filtro");
    Panel_Filtro->SetAlign(alTop);
    DataInicio = Cria<TDateTimePicker>(this, Panel_Filtro, "DataInicio");
    DataFinal = Cria<TDateTimePicker>(this, Panel_Filtro, "DataFinal");
    lblPeriodo = CriaRotulo(this, Panel_Filtro, "lblPeriodo", "Período");
    lblCliente = CriaRotulo(this, Panel_Filtro, "lblCliente", "Cliente");
    edtCliente = Cria<TNumEdit>(this, Panel_Filtro, "edtCliente");
    // Whole numbers only, since the value is a client code.
    edtCliente->SetDecimals(0);
    edtCliente->OnExit = [this](TObject* s) { edtClienteExit(s); };
    edtCliente->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { edtClienteKeyDown(s, k, sh); };
    B_PesquisaCliente = CriaBotaoPesquisa(this, Panel_Filtro, "B_PesquisaCliente");
    B_PesquisaCliente->OnClick = [this](TObject* s) { B_PesquisaClienteClick(s); };
    lblNomeCliente = CriaRotulo(this, Panel_Filtro, "lblNomeCliente", "< Todos >");

    cxGrid1 = Cria<TcxGrid>(this, this, "cxGrid1");
    cxGrid1->SetAlign(alClient);
    cxGrid1DBBandedTableView1 = cxGrid1->CreateView<TcxGridDBBandedTableView>();
    cxGrid1DBBandedTableView1->SetName("cxGrid1DBBandedTableView1");
    cxGrid1->Levels().Add()->SetGridView(cxGrid1DBBandedTableView1);
    cxGrid1DBBandedTableView1->DataController().SetDataSource(DS_MainTable);
    cxGrid1DBBandedTableView1->OptionsData().SetEditing(false);
    cxGrid1DBBandedTableView1->OptionsData().SetInserting(false);
    cxGrid1DBBandedTableView1->OptionsData().SetDeleting(false);
    cxGrid1DBBandedTableView1->OptionsView().SetGroupByBox(false);
    cxGrid1DBBandedTableView1->Bands().Add()->SetCaption("Solicitação");
    cxGrid1DBBandedTableView1->Bands().Add()->SetCaption("Aprovação");
    // Each entry becomes a column named after its field. banda is the index of the bands added
    // just above, 0 for "Solicitação" and 1 for "Aprovação", so the captions "Valor", "Data" and
    // "Usuário" appear once under each band.
    const struct {
        const char* campo;
        const char* titulo;
        int banda;
    } colunas[] = {{"ID_LIMITE_SOLICITACAO", "ID", 0},
                   {"ORIGEM_SOLICITACAO", "Origem", 0},
                   {"CODIGO_CLIENTE", "Código Cliente", 0},
                   {"RAZAO_SOCIAL", "Razão Social", 0},
                   {"DATA", "Data", 0},
                   {"USUARIO", "Usuário", 0},
                   {"MOTIVO", "Motivo", 0},
                   {"VALOR_SOLICITADO", "Valor", 0},
                   {"VALOR_APROVADO", "Valor", 1},
                   {"DATA_APROVACAO", "Data", 1},
                   {"USUARIO_APROVACAO", "Usuário", 1},
                   {"INFO_SITUACAO", "Situação", 1}};
    for (const auto& c : colunas) {
        TcxGridDBBandedColumn* coluna = cxGrid1DBBandedTableView1->CreateColumn();
        coluna->SetName(std::string("cxGrid1DBBandedTableView1") + c.campo);
        coluna->SetCaption(c.titulo);
        coluna->DataBinding().SetFieldName(c.campo);
        coluna->Position().SetBandIndex(c.banda);
    }
    // A pending request is written in red; the selected row in white on dark blue.
    cxGrid1DBBandedTableView1->OnCustomDrawCell = [this](TcxCustomGridTableView*, TcxCanvas* canvas,
                                                         TcxGridTableDataCellViewInfo* celula, bool&) {
        // The column is looked up by field name on every draw. The comparison uses the display
        // text, so it matches the "Pendente" label that the DECODE in MainTable's SQL produces,
        // not the code 'P'.
        const int situacao = cxGrid1DBBandedTableView1->GetColumnByFieldName("INFO_SITUACAO")->Index();
        if (celula->GridRecord()->DisplayTexts(situacao) == "Pendente") {
            canvas->Font().SetColor(clRed);
        }
        if (celula->Selected()) {
            // The selection colours are set after the red, so a selected pending row is drawn
            // white on blue.
            canvas->Brush().SetColor(RGB(10, 36, 106));
            canvas->Font().SetColor(clWhite);
        }
    };
    cxGridBandTV = cxGrid1DBBandedTableView1;
    // A double click opens the request, as "&Altera" does.
    cxGrid1DBBandedTableView1->OnDblClick = [this](TObject*) { B_AlteraClick(B_Altera); };
    Localiza1 = CriaItemMenu(this, PopupMenu1, "Localiza1", "&Localiza", "F9");
    // The menu item runs the same handler as the button, passing the button as Sender.
    Localiza1->OnClick = [this](TObject*) { B_LocalizaClick(B_Localiza); };
    Localiza1->SetLinkedControl(B_Localiza);

    TStringList& sql = MainTable->SQL();
    sql.Add("SELECT L.*, C.TIPO_PESSOA, C.CGC, C.RAZAO_SOCIAL, C.NOME_FANTAZIA,");
    // A situation or origin code outside these lists decodes to Null and shows an empty cell.
    sql.Add("       DECODE(L.SITUACAO, 'P', 'Pendente', 'E', 'Em Avaliação', 'A', 'Aprovada', 'C', 'Recusada')");
    sql.Add("       INFO_SITUACAO,");
    sql.Add("       DECODE(L.ORIGEM, 'MA', 'Manual', 'TE', 'Telemarketing', 'EN', 'Entidade Novo',");
    sql.Add("              'ES', 'Entidade Solicitação', 'PD', 'Pedido Desktop', 'PW', 'Pedido Web',");
    sql.Add("              'FC', 'Perfil Cliente') ORIGEM_SOLICITACAO");
    sql.Add("  FROM KAVRO_FIN.LIMITE_SOLICITACAO L");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = L.CODIGO_CLIENTE");
    // A client code of 0 lists every client: the DECODE then compares each row with its own
    // client. Any other code keeps only that client's requests.
    sql.Add(" WHERE L.CODIGO_CLIENTE = DECODE(:codigo_cliente, 0, C.CODIGO_CLIENTE, :codigo_cliente)");
    // DATA holds a time. Ending at DATA_FINAL + 1 takes in the whole last day; for example, a
    // final date of the 10th reaches midnight starting the 11th, and BETWEEN includes that
    // instant.
    sql.Add("   AND L.DATA BETWEEN :DATA_INICIO AND :DATA_FINAL + 1");
    sql.Add(" ORDER BY L.DATA");
    // The parameter types are fixed here because the values are bound later, in FormShow and
    // B_LocalizaClick.
    MainTable->ParamByName("codigo_cliente")->SetDataType(ftFloat);
    MainTable->ParamByName("DATA_INICIO")->SetDataType(ftDate);
    MainTable->ParamByName("DATA_FINAL")->SetDataType(ftDate);
    // With cached updates, changes stay in the dataset until applied, and are then written with
    // UPD_MainTable's statements below.
    MainTable->SetCachedUpdates(true);
    MainTable->SetUpdateObject(UPD_MainTable);
    UPD_MainTable->InsertSQL().Add("INSERT INTO KAVRO_FIN.LIMITE_SOLICITACAO");
    UPD_MainTable->InsertSQL().Add(
        "  (ID_LIMITE_SOLICITACAO, CODIGO_CLIENTE, DATA, USUARIO, MOTIVO, VALOR_SOLICITADO, SITUACAO, ORIGEM)");
    UPD_MainTable->InsertSQL().Add(
        "VALUES (:ID_LIMITE_SOLICITACAO, :CODIGO_CLIENTE, :DATA, :USUARIO, :MOTIVO, :VALOR_SOLICITADO, :SITUACAO, "
        ":ORIGEM)");
    // Only MOTIVO and VALOR_SOLICITADO are written on a change, so approval fields and the
    // situation are not altered through this update object. The key is the ID as it was before the
    // edit.
    UPD_MainTable->ModifySQL().Add(
        "UPDATE KAVRO_FIN.LIMITE_SOLICITACAO SET MOTIVO = :MOTIVO, VALOR_SOLICITADO = :VALOR_SOLICITADO");
    UPD_MainTable->ModifySQL().Add(" WHERE ID_LIMITE_SOLICITACAO = :OLD_ID_LIMITE_SOLICITACAO");
    UPD_MainTable->DeleteSQL().Add("DELETE FROM KAVRO_FIN.LIMITE_SOLICITACAO");
    UPD_MainTable->DeleteSQL().Add(" WHERE ID_LIMITE_SOLICITACAO = :OLD_ID_LIMITE_SOLICITACAO");

    MainTable->AfterInsert = [this](TDataSet* d) { MainTableAfterInsert(d); };
    // Runs the base handler first, then sets the currency format of both value fields on every
    // open.
    MainTable->AfterOpen = [this](TDataSet* d) {
        MainTableAfterOpen(d);
        for (const char* campo : {"VALOR_SOLICITADO", "VALOR_APROVADO"}) {
            d->FieldByName(campo)->SetDisplayFormat("###,###,##0.00");
        }
    };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Altera->OnClick = [this](TObject* s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](TObject* s) { B_ExcluiClick(s); };
}

// Clears the global only when it refers to this instance, so a newer list's pointer survives an
// older list's destruction.
TF_Solicita_Alteracao_Limite_Credito::~TF_Solicita_Alteracao_Limite_Credito()
{
    if (F_Solicita_Alteracao_Limite_Credito == this) {
        F_Solicita_Alteracao_Limite_Credito = nullptr;
    }
}

void TF_Solicita_Alteracao_Limite_Credito::FormCreate(TObject* Sender)
{
    // The base class's creation runs first.
    TF_EntryGrid5::FormCreate(Sender);
    // One record form serves every request list; it outlives the list, as the application owns it.
    if (F_Solicita_Alteracao_Limite_Credito_Detalhe == nullptr) {
        Application->CreateForm(F_Solicita_Alteracao_Limite_Credito_Detalhe);
    }
    // Both dates default to today, so the first show lists today's requests.
    DataInicio->SetDate(Date());
    DataFinal->SetDate(Date());
}

void TF_Solicita_Alteracao_Limite_Credito::MainTableAfterInsert(TDataSet* DataSet)
{
    // A new request gets its ID from the sequence, the server's time, the database user, situation
    // "P" and origin "MA". INFO_SITUACAO is filled as well, so the grid shows "Pendente" and draws
    // the row red before any reopen.
    DataSet->FieldByName("ID_LIMITE_SOLICITACAO")->SetAsFloat(ProximoSequencial("KAVRO_FIN.SQ_LIMITE_SOLICITACAO"));
    DataSet->FieldByName("DATA")->SetAsDateTime(DataHoraServidor());
    DataSet->FieldByName("USUARIO")->SetAsString(UsuarioBanco());
    DataSet->FieldByName("SITUACAO")->SetAsString("P");
    DataSet->FieldByName("INFO_SITUACAO")->SetAsString("Pendente");
    DataSet->FieldByName("ORIGEM")->SetAsString("MA");
}

void TF_Solicita_Alteracao_Limite_Credito::FormShow(TObject* Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    MainTable->Close();
    // The filters are bound and the query reopened, as B_LocalizaClick does.
    MainTable->ParamByName("codigo_cliente")->SetAsFloat(static_cast<double>(edtCliente->Value()));
    MainTable->ParamByName("DATA_INICIO")->SetAsDate(DataInicio->Date());
    MainTable->ParamByName("DATA_FINAL")->SetAsDate(DataFinal->Date());
    MainTable->Open();
    // Checked after the list is opened; a refusal shows its message and then closes the list
    // through the posted call.
    ValidaPermissaoSolicitarCredito();
}

void TF_Solicita_Alteracao_Limite_Credito::FormClose(TObject* Sender, TCloseAction& Action)
{
    TF_EntryGrid5::FormClose(Sender, Action);
    // Closing the query means the next show reopens it with the filters current at that time.
    MainTable->Close();
}

void TF_Solicita_Alteracao_Limite_Credito::B_LocalizaClick(TObject* Sender)
{
    TF_EntryGrid5::B_LocalizaClick(Sender);
    MainTable->Close();
    MainTable->ParamByName("codigo_cliente")->SetAsFloat(static_cast<double>(edtCliente->Value()));
    MainTable->ParamByName("DATA_INICIO")->SetAsDate(DataInicio->Date());
    MainTable->ParamByName("DATA_FINAL")->SetAsDate(DataFinal->Date());
    MainTable->Open();
    // Refreshes the name label for the code just used as the filter; an unknown code is rejected
    // and cleared there.
    edtClienteExit(edtCliente);
}

void TF_Solicita_Alteracao_Limite_Credito::B_NovoClick(TObject* /*Sender*/)
{
    // The record form adds the request to MainTable, and the list is then reopened so the new
    // request appears in date order.
    F_Solicita_Alteracao_Limite_Credito_Detalhe->NovoRegistro(MainTable);
    B_LocalizaClick(B_Localiza);
}

void TF_Solicita_Alteracao_Limite_Credito::B_AlteraClick(TObject* /*Sender*/)
{
    F_Solicita_Alteracao_Limite_Credito_Detalhe->AlteraRegistro(MainTable);
}

void TF_Solicita_Alteracao_Limite_Credito::B_ExcluiClick(TObject* /*Sender*/)
{
    F_Solicita_Alteracao_Limite_Credito_Detalhe->ExcluiRegistro(MainTable, true, mrNone);
}

void TF_Solicita_Alteracao_Limite_Credito::edtClienteExit(TObject* /*Sender*/)
{
    const double cliente = static_cast<double>(edtCliente->Value());
    // A code of 0 means no client filter, matching the DECODE in MainTable's WHERE.
    if (cliente == 0) {
        lblNomeCliente->SetCaption("< Todos >");
        return;
    }
    // BuscaValor gives Null when no client has the code; the field is then cleared and focused
    // again.
    const Variant nome = BuscaValor("KAVRO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", Variant(cliente));
    if (nome.IsNull()) {
        MessageDlg("Cliente não Cadastrado no Sistema!", mtWarning, {mbOK}, 0);
        edtCliente->SetText("");
        edtCliente->SetFocus();
        return;
    }
    lblNomeCliente->SetCaption(nome.AsString());
}

void TF_Solicita_Alteracao_Limite_Credito::edtClienteKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    // F3 in the client field opens the same search as the button.
    PesquisaComF3(Key, [this] { B_PesquisaClienteClick(B_PesquisaCliente); });
}

void TF_Solicita_Alteracao_Limite_Credito::B_PesquisaClienteClick(TObject* /*Sender*/)
{
    // A cancelled search leaves the field and the label unchanged.
    const Variant codigo = PesquisaClienteSolicitacao();
    if (codigo.IsNull()) {
        return;
    }
    // Sets the code, then runs the exit handler so the label shows the chosen client's name.
    edtCliente->SetValue(codigo.AsFloat());
    edtClienteExit(edtCliente);
}

// Both flags come from one row: ATIVAR from the company's sales parameters and SOLICITAR from the
// user's credit-analysis permission. Because of the inner join, a user without a permission row
// gets no row at all and is treated as if the control were off.
void TF_Solicita_Alteracao_Limite_Credito::ValidaPermissaoSolicitarCredito()
{
    auto q = NovaQuery();
    q->SQL().Add("SELECT /*PRG# 9086*/ NVL(P.ATIVAR_CONTROLE_ANALI_CREDITO, 0) ATIVAR,");
    q->SQL().Add("       NVL(A.SOLICITAR_CREDITO, 0) SOLICITAR");
    q->SQL().Add("  FROM KAVRO_VEN.PARAMETROS P");
    q->SQL().Add("  JOIN KAVRO_VEN.PERMISSAO_ANALISE_CREDITO A ON A.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
    q->SQL().Add(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND A.USUARIO = USER");
    q->ParamByName("CODIGO_EMPRESA")->SetValue(EmpresaAtual());
    q->Open();
    // Example: ATIVAR 1 and SOLICITAR 1 returns at once. ATIVAR 1 and SOLICITAR 0 shows the
    // permission message. No row, or ATIVAR 0, shows the parameter message.
    const bool ativo = !q->IsEmpty() && q->FieldByName("ATIVAR")->AsInteger() != 0;
    if (ativo && q->FieldByName("SOLICITAR")->AsInteger() != 0) {
        return;
    }
    if (ativo) {
        MessageDlg(
            "Atenção! Usuário concectado não possui permissão para Solicitar Crédito! Por favor, verifique em "
            "Parâmetros de Vendas, abas Crédito e Cobrança, Análise de Crédito.",
            mtError, {mbOK}, 0);
    } else {
        MessageDlg(
            "Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas \"Ativar Controle de "
            "Análise de Crédito\" estiver marcado. Por favor, verifique!",
            mtError, {mbOK}, 0);
    }
    // Posted to the application, not to the list: work posted to a form in its modal loop waits
    // for the loop's end. The global tells whether the list still exists when the loop runs.
    Application->Post(Application, [lista = this] {
        if (F_Solicita_Alteracao_Limite_Credito == lista) {
            // Close goes through the list's OnClose, so FormClose also closes MainTable.
            lista->Close();
        }
    });
}
