// The search dialog TF_PesquisaGlobal5 and the parts the other search dialogs share with it.
#include "framework/C_PesquisaGlobal5.h"

#include "db/Params.h"
#include "framework/C_Consult_Form5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/WinApi.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

// The operator items in ComboBox2's order: DefaultOperator counts from 1 in this list (3 picks
// "Contendo"), and Predicado matches these exact texts, so an item renamed here must change there
// too.
const char* const kOperadores5[] = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};

TRadioButton* radio(TForm& form, TWinControl* parent, const std::string& name, const std::string& caption)
{
    auto* r = Cria<TRadioButton>(&form, parent, name);
    r->SetCaption(caption);
    return r;
}

}  // namespace

// Wrapping the caller's statement as a sub-query lets the condition and the sort name its result
// columns whatever joins or expressions it holds. For consulta "SELECT A, B FROM T" and campoOrdem
// " B " the list is "SELECT * FROM (", the statement, ")", the WHERE marker, the ORDER BY marker
// and an ORDER BY line with B quoted; Localiza and the title click later find the markers to place
// their lines.
void EscreveConsultaPesquisa(TStringList& sql, const std::string& consulta, const std::string& campoOrdem)
{
    sql.Clear();
    sql.Add("SELECT * FROM (");
    sql.Add(consulta);
    sql.Add(")");
    sql.Add(MarcaWhere);
    sql.Add(MarcaOrderBy);
    if (!Trim(campoOrdem).empty()) {
        sql.Add("ORDER BY " + NomeEntreAspas(Trim(campoOrdem)));
    }
}

// resultField counts from 1, so 1 reads Fields(0); a closed or empty dataset gives Null, so OK on
// an empty grid returns the same as a cancel.
Variant ValorDaLinha(TDataSet& linhas, int resultField)
{
    if (!linhas.Active() || linhas.IsEmpty()) {
        return Variant::Null();
    }
    return linhas.Fields(resultField - 1)->Value();
}

// Builds the tool bar, the grid and PopupMenu1 on the given form; the handlers capture this, so
// this object must live as long as the form, as it does when the form and this part are one
// object.
TBasePesquisa::TBasePesquisa(TForm& form, const Opcoes& opcoes) : form_(form)
{
    form_.SetCaption("Pesquisa ");
    form_.SetPosition(poScreenCenter);

    Panel_ToolBar = Cria<TPanel>(&form_, &form_, "Panel_ToolBar");
    Panel_ToolBar->SetAlign(alTop);
    Panel_ToolBar->SetColor(clWhite);
    ToolBar2 = Cria<TToolBar>(&form_, Panel_ToolBar, "ToolBar2");
    ToolBar2->SetButtonWidth(70);
    ToolBar2->SetButtonHeight(26);
    ToolBar2->SetShowCaptions(true);
    ToolBar2->SetColor(clWhite);
    B_OK = CriaBotao<TToolButton>(&form_, ToolBar2, "B_OK", "&OK", "");
    B_Cancela = CriaBotao<TToolButton>(&form_, ToolBar2, "B_Cancela", "&Cancela", "");
    B_Tabela = CriaBotao<TToolButton>(&form_, ToolBar2, "B_Tabela", "&Tabela", "");
    B_Tabela->SetVisible(false);

    DataSource1 = Cria<TDataSource>(&form_, "DataSource1");
    DBGrid1 = Cria<TDBGrid>(&form_, &form_, "DBGrid1");
    DBGrid1->SetAlign(alClient);
    DBGrid1->SetDataSource(DataSource1);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetOptions(
        {dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgTitleClick, dgTitleHotTrack});
    DBGrid1->TitleFont().SetStyle({fsBold});

    PopupMenu1 = Cria<TPopupMenu>(&form_, "PopupMenu1");
    // F3 clicks botaoPesquisa_, which stays null until the dialog sets it; TTelaPesquisa5 does so
    // in its constructor.
    Pesquisar1 = CriaItemMenu(&form_, PopupMenu1, "Pesquisar1", opcoes.caption, "F3");
    if (opcoes.separador) {
        N1 = CriaItemMenu(&form_, PopupMenu1, "N1", "-");
    }
    OK1 = CriaItemMenu(&form_, PopupMenu1, "OK1", "OK", "Enter");
    Cancela1 = CriaItemMenu(&form_, PopupMenu1, "Cancela1", "Cancela", "Esc");
    DBGrid1->SetPopupMenu(PopupMenu1);
    if (opcoes.menuDoFormulario) {
        form_.SetPopupMenu(PopupMenu1);
    }

    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
    OK1->OnClick = [this](TObject* s) { OK1Click(s); };
    Cancela1->OnClick = [this](TObject* s) { Cancela1Click(s); };
    Pesquisar1->OnClick = [this](TObject* s) { Pesquisar1Click(s); };
    OK1->SetLinkedControl(B_OK);
    Cancela1->SetLinkedControl(B_Cancela);
    DBGrid1->OnDblClick = [this](TObject* s) { DBGrid1DblClick(s); };
}

void TBasePesquisa::B_OKClick(TObject* /*Sender*/)
{
    form_.SetModalResult(mrOk);
}

void TBasePesquisa::B_CancelaClick(TObject* /*Sender*/)
{
    form_.SetModalResult(mrCancel);
}

// The menu items click the buttons, so Enter and Esc go through the tool bar's handlers; B_OK's
// mrOk ends the modal dialog with the current row as the choice.
void TBasePesquisa::OK1Click(TObject* /*Sender*/)
{
    B_OK->Click();
}

void TBasePesquisa::Cancela1Click(TObject* /*Sender*/)
{
    B_Cancela->Click();
}

void TBasePesquisa::Pesquisar1Click(TObject* /*Sender*/)
{
    botaoPesquisa_->Click();
}

void TBasePesquisa::DBGrid1DblClick(TObject* /*Sender*/)
{
    B_OK->Click();
}

void TBasePesquisa::DBGrid3D1DblClick(TObject* /*Sender*/)
{
    B_OK->Click();
}

TPesquisaPorCampo::TPesquisaPorCampo(TForm& form, const Opcoes& opcoes, Operadores operadores,
                                     const std::string& captionLocalizar, bool menuDoPainel)
    : TBasePesquisa(form, opcoes)
{
    Panel1 = Cria<TPanel>(&form_, &form_, "Panel1");
    Panel1->SetAlign(alTop);
    Panel1->SetHeight(54);
    Panel1->SetCaption("");
    ComboBox1 = Cria<TComboBox>(&form_, Panel1, "ComboBox1");
    ComboBox1->SetStyle(csDropDownList);
    ComboBox2 = Cria<TComboBox>(&form_, Panel1, "ComboBox2");
    ComboBox2->SetStyle(csDropDownList);
    for (int i = 0; i < operadores.quantos; ++i) {
        ComboBox2->Items().Add(operadores.itens[i]);
    }
    Word_Search = Cria<TEdit>(&form_, Panel1, "Word_Search");
    RadioMaiuscula = radio(form_, Panel1, "RadioMaiuscula", "&Maiúsculas");
    RadioMinuscula = radio(form_, Panel1, "RadioMinuscula", "Mi&núsculas");
    RadioIdentico = radio(form_, Panel1, "RadioIdentico", "&Idêntico");
    // Maiúsculas starts checked, so a search compares the upper-cased column with the upper-cased
    // text unless the user picks another case.
    RadioMaiuscula->SetChecked(true);

    PopupMenu2 = Cria<TPopupMenu>(&form_, "PopupMenu2");
    Localizar1 = CriaItemMenu(&form_, PopupMenu2, "Localizar1", captionLocalizar, "Enter");
    (menuDoPainel ? static_cast<TControl*>(Panel1) : Word_Search)->SetPopupMenu(PopupMenu2);

    Localizar1->OnClick = [this](TObject* s) { Localizar1Click(s); };
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
}

// Must run before any opening, since every other step reads consulta_ and linhas_;
// TF_PesquisaGlobal5 passes its one query for both, TF_PesquisaGlobalXE the FireDAC query and the
// client dataset.
void TPesquisaPorCampo::LigaDados(TCustomQuery* consulta, TDataSet* linhas)
{
    consulta_ = consulta;
    linhas_ = linhas;
    DataSource1->SetDataSet(linhas_);
}

void TPesquisaPorCampo::EscreveConsulta(const std::string& sql, const std::string& campoOrdem,
                                        const TParametrosPesquisa& parametros)
{
    linhas_->Close();
    consulta_->Close();
    TStringList linhas;
    EscreveConsultaPesquisa(linhas, sql, campoOrdem);
    consulta_->SQL().Assign(linhas);
    // The query keeps the values of same-named parameters across statements: an opening binds
    // only its own, each typed by its value.
    for (const auto& parametro : consulta_->Params()) {
        parametro->SetDataType(ftUnknown);
        parametro->Clear();
    }
    for (const auto& [nome, valor] : parametros) {
        consulta_->ParamByName(nome)->SetValue(valor);
    }
    // The caller's statement may have parameters of its own: the search's must not take one's place.
    TParams usados;
    // Only the caller's own text is parsed, and the search parameter gets a name built from
    // "PESQUISA_" and the counter that none of its parameters uses; it is chosen once per opening
    // and every search of that opening binds under it.
    usados.ParseSQL(sql, true);
    int contador = 0;
    parametro_ = NomeParametroLivre(usados, "PESQUISA_", contador);
}

void TPesquisaPorCampo::Reabre()
{
    linhas_->Close();
    linhas_->Open();
}

// With fields ROWID, CODIGO, NOME, semRowid and defaultField 2: ItemIndex 1 (CODIGO), rowid 0,
// escolhido 1 > 0, so after the delete the index becomes 0, still CODIGO. With defaultField 1 the
// selected ROWID goes and the index is -1, so Localiza returns false until a field is picked.
void TPesquisaPorCampo::PreparaCampos(int defaultField, int defaultOperator, bool semRowid)
{
    ComboBox1->Items().Clear();
    int rowid = -1;
    for (int i = 0; i < linhas_->FieldCount(); ++i) {
        const std::string nome = linhas_->Fields(i)->FieldName();
        ComboBox1->Items().Add(nome);
        if (semRowid && UpperCase(nome) == "ROWID") {
            rowid = i;
        }
    }
    ComboBox1->SetItemIndex(defaultField - 1);
    if (rowid >= 0) {
        const int escolhido = ComboBox1->ItemIndex();
        ComboBox1->Items().Delete(rowid);
        ComboBox1->SetItemIndex(escolhido == rowid ? -1 : escolhido > rowid ? escolhido - 1 : escolhido);
    }
    ComboBox2->SetItemIndex(defaultOperator - 1);
}

// The value is trimmed here, after Localiza applied the case, and kept in valor_ for Localiza to
// bind; only the operator and the parameter marker enter the text. "Contendo" with " abc " keeps
// "%abc%" and returns "LIKE :" plus the parameter name; "<=" keeps "abc" and returns "<= :" plus
// it.
std::string TPesquisaPorCampo::Predicado(const std::string& operador, const std::string& valor)
{
    const std::string v = Trim(valor);
    std::string comparacao = "LIKE";
    if (operador == "Contendo") {
        valor_ = "%" + v + "%";
    } else if (operador == "Iniciado") {
        valor_ = v + "%";
    } else if (operador == "Finalizado") {
        valor_ = "%" + v;
    } else if (operador == "=" || operador == "<" || operador == "<=" || operador == ">" || operador == ">=" ||
               operador == "<>") {
        comparacao = operador;
        valor_ = v;
    } else {
        // Localiza calls this before assigning the rewritten lines, so after this exception the
        // query text stays as it was.
        throw Exception("Operador de pesquisa inválido: " + operador);
    }
    return comparacao + " :" + parametro_;
}

bool TPesquisaPorCampo::Localiza()
{
    if (ComboBox1->ItemIndex() < 0 || ComboBox2->ItemIndex() < 0) {
        return false;
    }
    Screen->SetCursor(crHourGlass);
    const TScopeExit cursor([] { Screen->SetCursor(crDefault); });
    TStringList linhas;
    linhas.Assign(consulta_->SQL());
    const int orderBy = UltimaLinhaCom(linhas, MarcaOrderBy);
    int where = UltimaLinhaCom(linhas, MarcaWhere);
    if (where < 0) {
        where = orderBy >= 0 ? orderBy : linhas.Count();
    } else {
        // The old condition and its marker go; the sort line after the ORDER BY marker stays.
        const int fim = orderBy > where ? orderBy : linhas.Count();
        for (int i = fim - 1; i >= where; --i) {
            linhas.Delete(i);
        }
    }
    const std::string campo = NomeEntreAspas(ComboBox1->Text());
    std::string coluna = campo;
    std::string valor = Word_Search->Text();
    // Maiúsculas and Minúsculas apply Upper or Lower to the column and the same case to the text,
    // so the match ignores case; Idêntico leaves both as typed.
    if (RadioMaiuscula->Checked()) {
        coluna = "Upper(" + campo + ")";
        valor = UpperCase(valor);
    } else if (RadioMinuscula->Checked()) {
        coluna = "Lower(" + campo + ")";
        valor = LowerCase(valor);
    }
    const std::string comparacao = Predicado(ComboBox2->Text(), valor);
    linhas.Insert(where, MarcaWhere);
    linhas.Insert(where + 1, "WHERE " + coluna + " " + comparacao);
    consulta_->SQL().Assign(linhas);
    // Bound after the new text is assigned, so the parameter exists under its name, and always as
    // text whatever the operator; the caller's parameters keep their values across the rewrite.
    consulta_->ParamByName(parametro_)->SetAsString(valor_);
    Reabre();
    return true;
}

Variant TPesquisaPorCampo::AbrePesquisa(const std::string& sql, const TParametrosPesquisa& parametros,
                                        const std::string& campoOrdem, int resultField, int defaultField,
                                        int defaultOperator, pgStyle style, bool semRowid)
{
    EscreveConsulta(sql, campoOrdem, parametros);
    // The guard is set up before the first open, so a statement that fails to open still leaves
    // both closed; the return value is read before the guard runs, while the chosen row is still
    // current.
    const TScopeExit fecha([this] {
        linhas_->Close();
        consulta_->Close();
    });
    Reabre();
    // pgSingle hides the search panel and its button and disables F3, leaving the grid as the only
    // way to choose.
    const bool comPesquisa = style == pgWordSearch;
    botaoPesquisa_->SetVisible(comPesquisa);
    Panel1->SetVisible(comPesquisa);
    Pesquisar1->SetEnabled(comPesquisa);
    if (comPesquisa) {
        PreparaCampos(defaultField, defaultOperator, semRowid);
    }
    // Any result but mrOk, from Cancela, Esc or closing the window, returns Null.
    if (form_.ShowModal() != mrOk) {
        return Variant::Null();
    }
    return ValorDaLinha(*linhas_, resultField);
}

void TPesquisaPorCampo::Localizar1Click(TObject* /*Sender*/)
{
    botaoPesquisa_->Click();
    DBGrid1->SetFocus();
}

void TPesquisaPorCampo::DBGrid1TitleClick(TColumn* Column)
{
    Screen->SetCursor(crHourGlass);
    const TScopeExit cursor([] { Screen->SetCursor(crDefault); });
    TStringList linhas;
    linhas.Assign(consulta_->SQL());
    // The statement always holds the WHERE marker, so only the sort line is replaced.
    ReescreveOrdenacao(linhas, Column->FieldName(), TMarcaWhere::SemWhere);
    consulta_->SQL().Assign(linhas);
    Reabre();
}

TTelaPesquisa5::TTelaPesquisa5(TForm& form)
    : TPesquisaPorCampo(form, {"&Localizar", true, true}, {kOperadores5, 9}, "Localizar", false)
{
    form_.SetClientWidth(540);
    form_.SetClientHeight(438);
    ToolButton1 = Cria<TToolButton>(&form_, ToolBar2, "ToolButton1");
    ToolButton1->SetStyle(tbsDivider);
    B_Localiza = CriaBotao<TToolButton>(&form_, ToolBar2, "B_Localiza", "&Localizar", "Localiza um registro");
    // Starts disabled; Word_SearchChange enables it once text is typed, and that state carries
    // over to later openings.
    B_Localiza->SetEnabled(false);
    botaoPesquisa_ = B_Localiza;

    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    Word_Search->OnChange = [this](TObject* s) { Word_SearchChange(s); };
    Word_Search->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { Word_SearchKeyDown(s, k, sh); };
    form_.OnShow = [this](TObject* s) { FormShow(s); };
}

Variant TTelaPesquisa5::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                             pgStyle Style, const std::string& OrderField)
{
    return Open(SQL, {}, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

Variant TTelaPesquisa5::Open(const std::string& SQL, const TParametrosPesquisa& Parametros, int ResultField,
                             int DefaultField, int DefaultOperator, pgStyle Style, const std::string& OrderField)
{
    // The style goes in the tag for FormShow, which runs inside ShowModal; semRowid is always true
    // here, so ROWID never appears in the field list.
    form_.SetTag(Style == pgWordSearch ? 1 : 0);
    return AbrePesquisa(SQL, Parametros, OrderField, ResultField, DefaultField, DefaultOperator, Style, true);
}

void TTelaPesquisa5::B_LocalizaClick(TObject* /*Sender*/)
{
    if (!Localiza()) {
        return;
    }
    const int encontradas = linhas_->RecordCount();
    // One row found chooses it at once: B_OK sets mrOk and the dialog ends with that row. Several
    // rows: the first becomes current and Abort ends the click with the silent exception, leaving
    // the dialog open. None: the empty grid stays.
    if (encontradas == 1) {
        B_OK->Click();
    } else if (encontradas > 1) {
        linhas_->First();
        Abort();
    }
}

void TTelaPesquisa5::Word_SearchChange(TObject* /*Sender*/)
{
    // Spaces count as text: "  " enables the button, and Predicado trims it to empty, so
    // "Contendo" then binds "%%".
    B_Localiza->SetEnabled(!Word_Search->Text().empty());
}

void TTelaPesquisa5::Word_SearchKeyDown(TObject* /*Sender*/, Word& /*Key*/, TShiftState /*Shift*/)
{
    // Enter reaches the search through PopupMenu2's shortcut before the key gets here.
}

void TTelaPesquisa5::FormShow(TObject* /*Sender*/)
{
    // Tag 1 puts focus in the search text with its previous contents selected, so typing replaces
    // them; otherwise the grid gets focus, the panel being hidden.
    if (form_.Tag() == 1) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    } else {
        DBGrid1->SetFocus();
    }
}

void TTelaPesquisa5::B_SairClick(TObject* /*Sender*/)
{
    form_.Close();
}

void TTelaPesquisa5::B_SairClick2(TObject* /*Sender*/)
{
    form_.Close();
}

void TBasePesquisa::OcultaRowid()
{
    for (int i = 0; i < DBGrid1->Columns().Count(); ++i) {
        TColumn* coluna = DBGrid1->Columns()[i];
        if (UpperCase(coluna->FieldName()) == "ROWID") {
            coluna->SetVisible(false);
        }
    }
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(TComponent* owner) : TForm(owner), TTelaPesquisa5(static_cast<TForm&>(*this))
{
    SetName("F_PesquisaGlobal5");
    Query = CriaQuery(this, "Query");
    Query->SetAutoCalcFields(false);
    Query->AfterOpen = [this](TDataSet* d) { QueryAfterOpen(d); };
    LigaDados(Query, Query);
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

void TF_PesquisaGlobal5::QueryAfterOpen(TDataSet* /*DataSet*/)
{
    OcultaRowid();
}
