// The criteria filter dialog TF_FiltroGlobal2.
#include "framework/C_FiltroGlobal2.h"

#include <array>

#include "framework/C_Consult_Form5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

namespace {

// One entry of the operator list: the word stored in OPERADOR and the SQL that escreveCriterio
// makes of it. Example: INICIADO with the value ab becomes LIKE with ab% bound.
struct Operador {
    const char* palavra;
    const char* comparacao;  // before the bound value; "" for the three that are written apart
    const char* antes;       // the percent sign before the value of a LIKE, or ""
    const char* depois;      // after it
};

// In the order the operator list shows them.
const std::array<Operador, 12> kOperadores{{
    {"CONTENDO", "LIKE", "%", "%"},
    {"DENTRO", "", "", ""},
    {"DIFERENTE", "<>", "", ""},
    {"ENTRE", "", "", ""},
    {"FINALIZADO", "LIKE", "%", ""},
    {"IGUAL", "=", "", ""},
    {"INICIADO", "LIKE", "", "%"},
    {"MAIOR", ">", "", ""},
    {"MAIOR IGUAL", ">=", "", ""},
    {"MENOR", "<", "", ""},
    {"MENOR IGUAL", "<=", "", ""},
    {"NULO", "", "", ""},
}};

// An exact, case-sensitive match against the list; any other text gives nullptr, which
// escreveCriterio rejects.
const Operador* operador(const std::string& palavra)
{
    for (const Operador& o : kOperadores) {
        if (palavra == o.palavra) {
            return &o;
        }
    }
    return nullptr;
}

// Where the columns of a criterion's line start, under their titles.
constexpr int kColunaCampo = 56;
constexpr int kColunaOperador = 240;
constexpr int kColunaValor = 360;

// Binds the control to a column of the criteria query; its data source comes from DBCtrlGrid1,
// which repeats it on every line.
template <class T>
T* controle(TForm* form, TWinControl* parent, const std::string& name, const std::string& campo)
{
    auto* c = Cria<T>(form, parent, name);
    c->SetDataField(campo);
    return c;
}

}  // namespace

// Each update statement is only a comment, which lets the cached query take inserts, edits and
// deletes of rows that live nowhere but in its cache.
void PreparaCriterios(TQuery& criterios, TUpdateSQL& atualizacao)
{
    atualizacao.ModifySQL().Add("/* inserido para permitir alterar */");
    atualizacao.InsertSQL().Add("/* inserido para permitir inserir */");
    atualizacao.DeleteSQL().Add("/* inserido para permitir excluir */");
    criterios.SetCachedUpdates(true);
    criterios.SetUpdateObject(&atualizacao);
    // No row ever comes: the casts only give the columns their widths.
    criterios.SQL().Add("SELECT CAST(' ' AS VARCHAR2(2)) CONECTOR, CAST(' ' AS VARCHAR2(30)) CAMPO,");
    criterios.SQL().Add("       CAST(' ' AS VARCHAR2(15)) OPERADOR, CAST(' ' AS VARCHAR2(40)) VALOR1,");
    criterios.SQL().Add("       CAST(' ' AS VARCHAR2(40)) VALOR2");
    criterios.SQL().Add("  FROM DUAL");
    criterios.SQL().Add(" where 1 = 0");
}

TF_FiltroGlobal2::TF_FiltroGlobal2(TComponent* owner) : TForm(owner)
{
    SetName("F_FiltroGlobal2");
    SetCaption("Filtro");
    SetBorderStyle(bsSingle);
    SetBorderIcons({biSystemMenu});
    SetPosition(poScreenCenter);
    SetClientWidth(602);
    SetClientHeight(309);

    Panel_ToolBar = Cria<TPanel>(this, this, "Panel_ToolBar");
    Panel_ToolBar->SetAlign(alTop);
    Panel_ToolBar->SetColor(clWhite);
    ToolBar1 = Cria<TToolBar>(this, Panel_ToolBar, "ToolBar1");
    ToolBar1->SetShowCaptions(true);
    ToolBar1->SetColor(clWhite);
    B_OK = CriaBotao<TToolButton>(this, ToolBar1, "B_OK", "&OK", "");
    B_Cancela = CriaBotao<TToolButton>(this, ToolBar1, "B_Cancela", "&Cancela", "");

    Upd_Criterio = Cria<TUpdateSQL>(this, "Upd_Criterio");
    Q_Criterio = CriaQuery(this, "Q_Criterio");
    PreparaCriterios(*Q_Criterio, *Upd_Criterio);
    DS_Criterio = Cria<TDataSource>(this, "DS_Criterio");
    DS_Criterio->SetDataSet(Q_Criterio);
    QryTeste = CriaQuery(this, "QryTeste");

    Panel1 = Cria<TPanel>(this, this, "Panel1");
    Panel1->SetAlign(alTop);
    Panel1->SetCaption("");
    Label1 = CriaRotulo(this, Panel1, "Label1", "Critério de Seleção");
    Label2 = CriaRotulo(this, Panel1, "Label2", "Campo");
    Label3 = CriaRotulo(this, Panel1, "Label3", "Operador");
    Label4 = CriaRotulo(this, Panel1, "Label4", "Valor");
    // The titles stand over the columns of the criteria's controls below them.
    Panel1->SetHeight(40);
    Label1->SetBounds(8, 4, 0, 0);
    Label2->SetBounds(kColunaCampo, 22, 0, 0);
    Label3->SetBounds(kColunaOperador, 22, 0, 0);
    Label4->SetBounds(kColunaValor, 22, 0, 0);
    DBNavigator1 = Cria<TDBNavigator>(this, Panel1, "DBNavigator1");
    DBNavigator1->SetBounds(540, 8, 54, 25);
    // Only adding and removing criteria lines; a line is removed without asking.
    DBNavigator1->SetVisibleButtons({nbInsert, nbDelete});
    DBNavigator1->SetConfirmDelete(false);
    DBNavigator1->SetDataSource(DS_Criterio);

    DBCtrlGrid1 = Cria<TDBCtrlGrid>(this, this, "DBCtrlGrid1");
    DBCtrlGrid1->SetAlign(alClient);
    DBCtrlGrid1->SetRowCount(8);
    DBCtrlGrid1->SetPanelHeight(29);
    DBComboBox3 = controle<TDBComboBox>(this, DBCtrlGrid1, "DBComboBox3", "CONECTOR");
    DBComboBox3->SetStyle(csDropDownList);
    // The only two connectors that escreveCriterio accepts after the first line.
    DBComboBox3->Items().Add("E");
    DBComboBox3->Items().Add("OU");
    DBComboBox1 = controle<TDBComboBox>(this, DBCtrlGrid1, "DBComboBox1", "CAMPO");
    DBComboBox1->SetStyle(csDropDownList);
    DBComboBox2 = controle<TDBComboBox>(this, DBCtrlGrid1, "DBComboBox2", "OPERADOR");
    DBComboBox2->SetStyle(csDropDownList);
    DBComboBox2->SetSorted(true);
    for (const Operador& o : kOperadores) {
        DBComboBox2->Items().Add(o.palavra);
    }
    DBEdit1 = controle<TDBEdit>(this, DBCtrlGrid1, "DBEdit1", "VALOR1");
    DBEdit2 = controle<TDBEdit>(this, DBCtrlGrid1, "DBEdit2", "VALOR2");
    // One criterion a line: connector, field, operator and the two values side by side.
    DBComboBox3->SetBounds(8, 4, 44, 21);
    DBComboBox1->SetBounds(kColunaCampo, 4, 180, 21);
    DBComboBox2->SetBounds(kColunaOperador, 4, 116, 21);
    DBEdit1->SetBounds(kColunaValor, 4, 116, 21);
    DBEdit2->SetBounds(kColunaValor + 120, 4, 116, 21);
    DBCtrlGrid1->SetDataSource(DS_Criterio);

    B_OK->OnClick = [this](TObject* s) { B_OK1Click(s); };
    B_Cancela->OnClick = [this](TObject* s) { B_Cancela1Click(s); };
    // A new line starts as AND and IGUAL, and gets the list's first field when no field is chosen.
    Q_Criterio->AfterInsert = [this](TDataSet* d) { Q_CriterioAfterInsert(d); };
    DBComboBox2->OnChange = [this](TObject* s) { DBComboBox2Change(s); };
    DBEdit1->OnClick = [this](TObject* s) { DBEdit1Click(s); };
    DBEdit2->OnClick = [this](TObject* s) { DBEdit2Click(s); };
    DBEdit2->OnDblClick = [this](TObject* s) { DBEdit2Click(s); };
    DBEdit2->OnEnter = [this](TObject* s) { DBEdit2Click(s); };
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() = default;

// Filtro reads this modal result to decide whether to build the filter.
void TF_FiltroGlobal2::B_OK1Click(TObject* /*Sender*/)
{
    SetModalResult(mrOk);
}

void TF_FiltroGlobal2::B_Cancela1Click(TObject* /*Sender*/)
{
    SetModalResult(mrCancel);
}

// CampoDefault is the first field name of the list, set by Filtro before the dialog is shown.
void TF_FiltroGlobal2::Q_CriterioAfterInsert(TDataSet* DataSet)
{
    DataSet->FieldByName("CONECTOR")->SetAsString("E");
    DataSet->FieldByName("OPERADOR")->SetAsString("IGUAL");
    if (DBComboBox1->ItemIndex() < 0) {
        DataSet->FieldByName("CAMPO")->SetAsString(CampoDefault);
    }
}

// NULO takes no value, and escreveCriterio ignores VALOR1 for it, so the edit is locked.
void TF_FiltroGlobal2::DBEdit1Click(TObject* /*Sender*/)
{
    const bool nulo = DBComboBox2->Text() == "NULO";
    DBEdit1->SetReadOnly(nulo);
    DBEdit1->SetCursor(nulo ? crNo : crIBeam);
}

// ENTRE is the only operator that reads VALOR2, so the second edit is editable only for it; a
// click, a double click and entering it all check this.
void TF_FiltroGlobal2::DBEdit2Click(TObject* /*Sender*/)
{
    const bool entre = DBComboBox2->Text() == "ENTRE";
    DBEdit2->SetReadOnly(!entre);
    DBEdit2->SetCursor(entre ? crIBeam : crNo);
}

// Clears the values the new operator won't use. Example: going from ENTRE to NULO clears both
// edits, while going from IGUAL to ENTRE clears neither.
void TF_FiltroGlobal2::DBComboBox2Change(TObject* /*Sender*/)
{
    const std::string palavra = DBComboBox2->Text();
    if (palavra == "NULO") {
        DBEdit1->Clear();
    }
    if (palavra != "ENTRE") {
        DBEdit2->Clear();
    }
}

// Date and date-time fields get the text parsed by TryStrToDate and bound as a date; a text that
// fails calls Recusa with the expected format.
Variant TF_FiltroGlobal2::valorDoCampo(TField& campo, const std::string& texto) const
{
    switch (campo.DataType()) {
        case ftDate:
        case ftDateTime: {
            TDateTime data;
            if (!TryStrToDate(texto, data)) {
                Recusa("Data Inválida!\r\nFormato válido : DD/MM/AAAA", mtError);
            }
            return Variant::FromDateTime(data);
        }
        default:
            // Text as it stands; the database converts it for a number under the session's settings.
            return Variant(texto);
    }
}

// Turns the current Q_Criterio line into one WHERE line whose values are all bound as parameters,
// named by NomeParametroLivre from the FILTRO_ prefix and the names in usados. The field is
// matched by exact name, the last match winning. The first line's connector is not checked.
bool TF_FiltroGlobal2::escreveCriterio(TQuery& MTable, const TParams& usados, bool primeiro, int& contador,
                                       std::string& linha, std::vector<Valor>& valores)
{
    const std::string conector = Trim(Q_Criterio->FieldByName("CONECTOR")->AsString());
    const std::string nome = Trim(Q_Criterio->FieldByName("CAMPO")->AsString());
    const Operador* op = operador(Trim(Q_Criterio->FieldByName("OPERADOR")->AsString()));
    TField* campo = nullptr;
    for (int i = 0; i < MTable.FieldCount(); ++i) {
        if (MTable.Fields(i)->FieldName() == nome) {
            campo = MTable.Fields(i);
        }
    }
    // Only the list's own field names and the fixed words may reach the statement.
    if (campo == nullptr || op == nullptr || (!primeiro && conector != "E" && conector != "OU")) {
        MessageDlg("Erro no Critério de Seleção!", mtError, {mbOK}, 0);
        return false;
    }
    auto liga = [&](const std::string& texto) {
        const std::string parametro = NomeParametroLivre(usados, "FILTRO_", contador);
        valores.push_back({parametro, valorDoCampo(*campo, texto)});
        return ":" + parametro;
    };
    const std::string valor1 = Trim(Q_Criterio->FieldByName("VALOR1")->AsString());
    const std::string palavra = op->palavra;
    std::string comparacao;
    if (palavra == "NULO") {
        comparacao = "IS NULL";
    } else if (palavra == "DENTRO") {
        // Splits at commas and trims each piece. Example: "1, 2,3" binds "1", "2" and "3" and
        // gives IN with three parameters; an empty piece is still bound as an empty text.
        std::string lista;
        std::string::size_type inicio = 0;
        for (;;) {
            const auto virgula = valor1.find(',', inicio);
            lista += (lista.empty() ? "" : ", ") + liga(Trim(valor1.substr(inicio, virgula - inicio)));
            if (virgula == std::string::npos) {
                break;
            }
            inicio = virgula + 1;
        }
        comparacao = "IN (" + lista + ")";
    } else if (palavra == "ENTRE") {
        // Binding VALOR1 in its own statement makes it take its parameter before VALOR2, since the
        // order in which the operands of + are evaluated is not fixed.
        const std::string de = liga(valor1);
        comparacao = "BETWEEN " + de + " AND " + liga(Trim(Q_Criterio->FieldByName("VALOR2")->AsString()));
    } else {
        // Example: FINALIZADO with son gives LIKE with %son bound; IGUAL with 5 gives = with 5
        // bound.
        comparacao = std::string(op->comparacao) + " " + liga(op->antes + valor1 + op->depois);
    }
    // The first line has no connector; E becomes AND and OU becomes OR.
    const std::string ligacao = primeiro ? "" : conector == "E" ? "AND" : "OR";
    linha = ligacao + "  " + NomeEntreAspas(nome) + " " + comparacao;
    return true;
}

// Puts back the list's own parameter values by name, skipping those the statement no longer has,
// and then sets the filter's values.
void TF_FiltroGlobal2::daParametros(TQuery& destino, const std::vector<Valor>& valores) const
{
    for (size_t i = 0; i < ParametersNames.size(); ++i) {
        if (TParam* p = destino.FindParam(ParametersNames[i])) {
            p->SetValue(ParametersValues[i]);
        }
    }
    for (const Valor& v : valores) {
        destino.ParamByName(v.parametro)->SetValue(v.valor);
    }
}

// Adding a condition that is always false lets the database check the statement and its parameters
// without reading rows. AND is used when criteria wrote a WHERE; otherwise a WHERE is added. The
// ORDER BY tail is not part of the tested statement.
bool TF_FiltroGlobal2::TestaCriterio(const TStringList& trabalho, bool comCriterio, const std::vector<Valor>& valores)
{
    QryTeste->Close();
    QryTeste->SQL().Assign(trabalho);
    QryTeste->SQL().Add(comCriterio ? "AND 1 = 0" : "WHERE 1 = 0");
    daParametros(*QryTeste, valores);
    bool abriu = false;
    try {
        QryTeste->Open();
        abriu = true;
    } catch (const std::exception&) {
        // What the database refuses here is reported by the caller as a bad criterion.
    }
    QryTeste->Close();
    return abriu;
}

// Loads the list's field names and parameters, shows the dialog, and on OK strips the previous
// criteria and the ORDER BY tail from the SQL, writes one line for each criterion, tests the
// result and applies it with the tail put back. OK ends true only when the list reopened with the
// new statement.
void TF_FiltroGlobal2::Filtro(TQuery*& MTable)
{
    DBComboBox1->Items().Clear();
    for (int i = 0; i < MTable->FieldCount(); ++i) {
        DBComboBox1->Items().Add(MTable->Fields(i)->FieldName());
    }
    CampoDefault = MTable->FieldCount() > 0 ? MTable->Fields(0)->FieldName() : std::string();
    ParametersNames.clear();
    ParametersValues.clear();
    for (int i = 0; i < MTable->ParamCount(); ++i) {
        ParametersNames.push_back(MTable->Params()[i]->Name());
        ParametersValues.push_back(MTable->Params()[i]->Value());
    }
    TStringList trabalho;
    trabalho.Assign(MTable->SQL());
    TStringList cauda;

    // CopiaCriterios may already have opened it with the saved criteria.
    if (!Q_Criterio->Active()) {
        Q_Criterio->Open();
    }
    Q_Criterio->First();
    OK = false;
    if (ShowModal() != mrOk) {
        return;
    }
    // A row still being typed is posted, its edits handing their text over.
    Q_Criterio->CheckBrowseMode();
    Q_Criterio->First();

    const int orderBy = UltimaLinhaCom(trabalho, MarcaOrderBy);
    const int where = UltimaLinhaCom(trabalho, MarcaWhere);
    if (orderBy > 0) {
        while (trabalho.Count() > orderBy) {
            cauda.Insert(0, trabalho[trabalho.Count() - 1]);
            trabalho.Delete(trabalho.Count() - 1);
        }
    }
    if (where > 0) {
        while (trabalho.Count() > where) {
            trabalho.Delete(trabalho.Count() - 1);
        }
    }

    // Our parameters must not take the name of one the statement keeps; the old criteria's are gone.
    TParams usados;
    usados.ParseSQL(trabalho.Text() + cauda.Text(), true);
    std::vector<Valor> valores;
    int contador = 0;
    bool comCriterio = false;
    // With no criteria lines no WHERE is written, so confirming an empty list removes the filter.
    for (; !Q_Criterio->Eof(); Q_Criterio->Next()) {
        std::string linha;
        // escreveCriterio has already shown its own message, so the statement is left unchanged.
        if (!escreveCriterio(*MTable, usados, !comCriterio, contador, linha, valores)) {
            return;
        }
        if (!comCriterio) {
            trabalho.Add(MarcaWhere);
            // WHERE stands on its own line, and the first criterion's line follows it, starting
            // with its empty connector.
            trabalho.Add("WHERE ");
            comCriterio = true;
        }
        trabalho.Add(linha);
    }

    if (TestaCriterio(trabalho, comCriterio, valores)) {
        TStringList novo;
        novo.Assign(trabalho);
        for (int i = 0; i < cauda.Count(); ++i) {
            novo.Add(cauda[i]);
        }
        OK = aplica(*MTable, novo, valores);
    }
    // Shown both when the test query refused the statement and when applying it failed.
    if (!OK) {
        MessageDlg("Erro no Critério de Seleção!", mtError, {mbOK}, 0);
    }
    // The saved values are kept only for one run, so the next run reads them afresh from the list.
    ParametersNames.clear();
    ParametersValues.clear();
}

// Swaps in the new statement and reopens. On a database error it puts back the previous statement
// and the list's own parameter values, and reopens only if the list was open before. Other
// exceptions pass through.
bool TF_FiltroGlobal2::aplica(TQuery& MTable, const TStringList& novo, const std::vector<Valor>& valores)
{
    TStringList anterior;
    anterior.Assign(MTable.SQL());
    const bool aberta = MTable.Active();
    try {
        MTable.Close();
        MTable.SQL().Assign(novo);
        daParametros(MTable, valores);
        MTable.Open();
        return true;
    } catch (const EDatabaseError&) {
        // A value that fails only on the rows themselves passes the test query, which reads none:
        // the list keeps its statement.
    }
    MTable.Close();
    MTable.SQL().Assign(anterior);
    daParametros(MTable, {});
    if (aberta) {
        MTable.Open();
    }
    return false;
}
