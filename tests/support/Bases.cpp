// The bases' test world and its customer screens.
#include "support/Bases.h"

#include "db/Query.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

namespace basestest {

namespace {

// Builds a customer list and its record form on the entry and detail grid bases, and gives the
// fixture a seeded customer table. Its SetUp also provides the package's rights functions and an
// attached session. The list's before-post check writes "validado" and the record form's commit
// hook writes "gravado" or "excluido" to TESTE_AUDITORIA, so tests can read the order in which the
// hooks fired. ORDEM comes from a file-level counter that only ever increases, so it orders the
// rows but does not count from any fixed start.
int ordemAuditoria = 0;

// Each call runs its own insert through the library's Data_Base. The counter is incremented before
// it is bound, so the first row written gets ORDEM 1.
void escreveAuditoria(const std::string& texto)
{
    TQuery q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SQL().Add("insert into KAVRO.TESTE_AUDITORIA (ORDEM, TEXTO) values (:ORDEM, :TEXTO)");
    q.ParamByName("ORDEM")->SetAsInteger(++ordemAuditoria);
    q.ParamByName("TEXTO")->SetAsString(texto);
    q.ExecSQL();
}

}  // namespace

// The editors are bound to a data source by the list that owns this form. B_Extra goes on the
// inherited ToolBar1 and Extra1 into the inherited PopupMenu1.
TF_ClienteDetalhe::TF_ClienteDetalhe(TComponent* owner) : TF_DetailGrid5(owner)
{
    SetName("F_ClienteDetalhe");
    SetCaption("Cliente");
    E_Nome = new TDBEdit(this);
    E_Nome->SetName("E_Nome");
    E_Nome->SetParent(this);
    E_Nome->SetDataField("NOME");
    E_Nome->OnExit = [this](TObject*) { ++exitsOfName; };
    E_Cidade = new TDBEdit(this);
    E_Cidade->SetName("E_Cidade");
    E_Cidade->SetParent(this);
    E_Cidade->SetDataField("CIDADE");
    G_Historico = new TDBGrid(this);
    G_Historico->SetName("G_Historico");
    G_Historico->SetParent(this);
    B_Extra = new TSpeedButton(this);
    B_Extra->SetName("B_Extra");
    B_Extra->SetParent(ToolBar1);
    B_Extra->SetCaption("E&xtra");
    Extra1 = new TMenuItem(this);
    Extra1->SetName("Extra1");
    Extra1->SetCaption("E&xtra");
    PopupMenu1->Items()->Add(Extra1);
    SetActiveControl(E_Nome);

    // Wraps the inherited OnShow so the base behaviour runs first and showsRun counts each show.
    auto baseShow = OnShow;
    OnShow = [this, baseShow](TObject* s) {
        baseShow(s);
        ++showsRun;
    };
    auto baseCreate = OnCreate;
    // OnCommit is installed only after the base's OnCreate has run.
    OnCreate = [this, baseCreate](TObject* s) {
        baseCreate(s);
        OnCommit = [this](bool exclusao) {
            escreveAuditoria(exclusao ? "excluido" : "gravado");
            // The audit row is written before a refusal, then Abort raises the silent exception
            // that stops the commit.
            if (recusaNoCommit) {
                MessageDlg("Gravação recusada.", mtError, {mbOK}, 0);
                Abort();
            }
        };
    };
}

TF_ClienteDetalhe::~TF_ClienteDetalhe() = default;

TF_ClienteLista::TF_ClienteLista(TComponent* owner) : TF_EntryGrid5(owner)
{
    SetName("F_ClienteLista");
    SetCaption("Clientes");
    MainTable->SQL().Add("select ID, NOME, CIDADE");
    MainTable->SQL().Add("  from KAVRO.TESTE_CLIENTE");
    MainTable->SQL().Add("/* Clausula WHERE */");
    UPD_MainTable->InsertSQL().Add("insert into KAVRO.TESTE_CLIENTE (ID, NOME, CIDADE) values (:ID, :NOME, :CIDADE)");
    // Update and delete look the row up by :OLD_ID, the key as it was loaded.
    UPD_MainTable->ModifySQL().Add("update KAVRO.TESTE_CLIENTE set NOME = :NOME, CIDADE = :CIDADE where ID = :OLD_ID");
    UPD_MainTable->DeleteSQL().Add("delete from KAVRO.TESTE_CLIENTE where ID = :OLD_ID");
    // A new ID is the highest ID plus one, so with the seeded IDs 1 to 3 it becomes 4. On an empty
    // table, NVL makes it 1.
    MainTable->OnNewRecord = [](TDataSet* d) {
        TQuery q(nullptr);
        q.SetDatabaseName("Data_Base");
        q.SQL().Add("select NVL(MAX(ID), 0) + 1 from KAVRO.TESTE_CLIENTE");
        q.Open();
        d->FieldByName("ID")->SetAsInteger(q.Fields(0)->AsInteger());
    };
    MainTable->BeforePost = [](TDataSet* d) {
        escreveAuditoria("validado");
        // Trim makes a name of only spaces count as blank.
        if (Trim(d->FieldByName("NOME")->AsString()).empty()) {
            MessageDlg("Informe o nome do cliente.", mtError, {mbOK}, 0);
            Abort();
        }
    };

    G_Clientes = new TDBGrid(this);
    G_Clientes->SetName("G_Clientes");
    G_Clientes->SetParent(this);
    G_Clientes->SetDataSource(DS_MainTable);
    G_Clientes->OnTitleClick = [this](TColumn* c) { CliqueTitulo(c); };
    // The grid titles its columns as a clerk reads them.
    auto baseAfterOpen = MainTable->AfterOpen;
    // Runs the inherited AfterOpen first, then relabels CIDADE.
    MainTable->AfterOpen = [baseAfterOpen](TDataSet* d) {
        baseAfterOpen(d);
        d->FieldByName("CIDADE")->SetDisplayLabel("Cidade");
    };
    Grid = G_Clientes;

    // The record form's editors use the list's data source, so it edits the list's current row.
    Detalhe = NewForm<TF_ClienteDetalhe>(this);
    Detalhe->E_Nome->SetDataSource(DS_MainTable);
    Detalhe->E_Cidade->SetDataSource(DS_MainTable);

    B_Novo->OnClick = [this](TObject*) { Detalhe->NovoRegistro(MainTable); };
    // The change and delete buttons run the base handler before handing the row to the record
    // form.
    B_Altera->OnClick = [this](TObject* s) {
        B_AlteraClick(s);
        Detalhe->AlteraRegistro(MainTable);
    };
    B_Exclui->OnClick = [this](TObject* s) {
        B_ExcluiClick(s);
        Detalhe->ExcluiRegistro(MainTable, true, 0);
    };
}

TF_ClienteLista::~TF_ClienteLista() = default;

void BasesTest::SetUp()
{
    ShellTest::SetUp();
    Db().RunScript(
        "CREATE TABLE KAVRO.TESTE_CLIENTE (ID NUMBER(9) NOT NULL, NOME VARCHAR2(40), CIDADE VARCHAR2(30),\n"
        "  CONSTRAINT PK_TESTE_CLIENTE PRIMARY KEY (ID));\n"
        "CREATE TABLE KAVRO.TESTE_AUDITORIA (ORDEM NUMBER(9), TEXTO VARCHAR2(40));\n"
        "INSERT INTO KAVRO.TESTE_CLIENTE VALUES (1, 'BRUNO', 'CHAPECO');\n"
        "INSERT INTO KAVRO.TESTE_CLIENTE VALUES (2, 'ANA', 'XANXERE');\n"
        "INSERT INTO KAVRO.TESTE_CLIENTE VALUES (3, 'CARLA', 'ARVOREDO');\n",
        "KAVRO");
    oracle::StoredCode& code = Db().Code();
    // Each registered function reads its flag through a pointer at call time, so Rights takes
    // effect without registering again. A flag that is set answers 1 and a clear one answers 0.
    auto right = [&code](const char* name, const bool* flag) {
        code.Register(oracle::Function(name, {}, oracle::DataType::Number,
                                       [flag](oracle::Call&) { return Variant(*flag ? 1 : 0); }));
    };
    right("KAVRO.PKG_KAVRO.GET_NO_INSERT", &noInsert);
    right("KAVRO.PKG_KAVRO.GET_NO_UPDATE", &noUpdate);
    right("KAVRO.PKG_KAVRO.GET_NO_DELETE", &noDelete);
    // The session rows point SERVER NAME at the temporary database, and Sync attaches the library
    // to it.
    WriteSessionRows(
        {{"SERVER NAME", Variant(temp->Path())}, {"USER NAME", Variant("KAVRO")}, {"LANGUAGE", Variant("1")}});
    Sync();
}

void BasesTest::Rights(bool insertForbidden, bool updateForbidden, bool deleteForbidden)
{
    noInsert = insertForbidden;
    noUpdate = updateForbidden;
    noDelete = deleteForbidden;
}

std::vector<std::vector<std::string>> BasesTest::Linhas(const std::string& sql)
{
    // Runs the SQL on a separate connection as KAVRO, outside the library's session.
    return oracle::test::RowsAsText(Db().ConnectAs("KAVRO")->Execute(sql));
}

}  // namespace basestest
