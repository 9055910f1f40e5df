// The search dialog TF_PesquisaGlobal.
#include "framework/C_PesquisaGlobal.h"

#include <algorithm>

#include "framework/C_Consult_Form5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

// Stays null until start-up creates the single instance.
TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

// Removes at most one trailing CRLF or LF. Without this, the " where " or " order by " appended
// later would start a line of its own after the statement's final break.
std::string semQuebraFinal(std::string texto)
{
    if (texto.ends_with("\r\n")) {
        texto.resize(texto.size() - 2);
    } else if (texto.ends_with('\n')) {
        texto.pop_back();
    }
    return texto;
}

}  // namespace

std::string OrdenacaoAlternada(const std::string& texto, const std::string& campo)
{
    const std::string minusculo = LowerCase(texto);
    const auto where = minusculo.find("where");
    const auto orderBy = minusculo.find("order by");
    // With only one keyword present, min picks that one, because npos is the largest value. The
    // text before the earlier keyword is the head of the new statement.
    const auto primeiro = std::min(where, orderBy);
    std::string novo = primeiro == std::string::npos ? semQuebraFinal(texto) : texto.substr(0, primeiro);
    if (where != std::string::npos) {
        // 5 is the length of "where", and 8 below is the length of "order by". When the order by
        // comes before the where, the condition runs to the end of the text.
        const auto inicio = where + 5;
        const std::string condicao = orderBy != std::string::npos && orderBy > where
                                         ? texto.substr(inicio, orderBy - inicio)
                                         : semQuebraFinal(texto.substr(inicio));
        novo += " where " + Trim(condicao);
    }
    const std::string ordem = orderBy != std::string::npos ? semQuebraFinal(texto.substr(orderBy + 8)) : "";
    const std::string nome = NomeEntreAspas(campo);
    if (Trim(ordem) != nome) {
        const bool ascendente = texto.find(" order by " + nome + " ASC /* ORDER ASC */") != std::string::npos;
        novo += " order by " + nome + (ascendente ? " DESC /* ORDER DESC */" : " ASC /* ORDER ASC */");
    }
    return novo;
}

TF_PesquisaGlobal::TF_PesquisaGlobal(TComponent* owner)
    : TForm(owner), TBasePesquisa(static_cast<TForm&>(*this), {"&Pesquisar", false, false})
{
    SetName("F_PesquisaGlobal");
    SetClientWidth(426);
    SetClientHeight(336);
    Query = CriaQuery(this, "Query");
    // The ROWID column is hidden again after each open, since every reopen rebuilds the fields.
    Query->AfterOpen = [this](TDataSet* /*DataSet*/) { OcultaRowid(); };
    DataSource1->SetDataSet(Query);

    Panel1 = Cria<TPanel>(this, this, "Panel1");
    Panel1->SetAlign(alTop);
    Panel1->SetCaption("");
    B_Pesquisa = CriaBotao<TSpeedButton>(this, Panel1, "B_Pesquisa", "&Pesquisar", "");
    botaoPesquisa_ = B_Pesquisa;
    Label1 = CriaRotulo(this, Panel1, "Label1", "Modo de Pesquisa:");
    Word_Search = Cria<TEdit>(this, Panel1, "Word_Search");
    // Whatever is preset here, FormShow clears the text before the first search.
    Word_Search->SetText("%");
    auto radio = [this](const std::string& name, const std::string& caption, const std::string& hint) {
        return CriaBotao<TRadioButton>(this, Panel1, name, caption, hint);
    };
    RadioButton1 = radio("RadioButton1", "Conteúdo", "Considera o conteúdo do campo para executar a pesquisa");
    RadioButton2 = radio("RadioButton2", "Iniciado por", "Considera o início do campo para executar a pesquisa");
    RadioButton3 = radio("RadioButton3", "Finalizado por", "Considera o final do campo para executar a pesquisa");
    RadioButton1->SetChecked(true);
    PopupMenu2 = Cria<TPopupMenu>(this, "PopupMenu2");
    Pesquisar2 = CriaItemMenu(this, PopupMenu2, "Pesquisar2", "&Localizar", "Enter");
    Panel1->SetPopupMenu(PopupMenu2);

    B_Pesquisa->OnClick = [this](TObject* s) { B_PesquisaClick(s); };
    Pesquisar2->OnClick = [this](TObject* s) { Pesquisar2Click(s); };
    Pesquisar2->SetLinkedControl(B_Pesquisa);
    DBGrid1->OnTitleClick = [this](TColumn* c) { OrdenaColunaGrade(c); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

Variant TF_PesquisaGlobal::Open()
{
    // The scope guard closes Query on every path out, including the Null returns. Results is
    // replaced only after a confirmed, non-empty choice.
    const TScopeExit fecha([this] { Query->Close(); });
    if (ShowModal() != mrOk || !Query->Active() || Query->IsEmpty()) {
        return Variant::Null();
    }
    Results.clear();
    for (int i = 0; i < Query->FieldCount(); ++i) {
        Results.push_back(Query->Fields(i)->Value());
    }
    return ValorDaLinha(*Query, ResultField);
}

Variant TF_PesquisaGlobal::GetResults(int coluna) const
{
    // The index is 1-based: for example, 1 reads Results[0]. Any value of 0 or less, or beyond the
    // stored count, gives Null.
    if (coluna < 1 || coluna > static_cast<int>(Results.size())) {
        return Variant::Null();
    }
    return Results[static_cast<size_t>(coluna - 1)];
}

void TF_PesquisaGlobal::defineParametro()
{
    const std::string v = Trim(UpperCase(Word_Search->Text()));
    // For a typed " abc", the trimmed upper-case text gives "ABC%" under Iniciado por, "%ABC"
    // under Finalizado por, and "%ABC%" otherwise. Empty text gives "%%" or "%".
    const std::string padrao = RadioButton2->Checked() ? v + "%" : RadioButton3->Checked() ? "%" + v : "%" + v + "%";
    Query->ParamByName("WordSearch")->SetAsString(padrao);
}

void TF_PesquisaGlobal::FormShow(TObject* /*Sender*/)
{
    // The search panel and its menu item follow WordSearch. Only then is the WordSearch parameter
    // set, so only then must the statement declare it. The parameter takes the cleared text.
    Pesquisar1->SetEnabled(WordSearch);
    Word_Search->SetText("");
    Panel1->SetVisible(WordSearch);
    if (WordSearch) {
        Word_Search->SetFocus();
        defineParametro();
    } else {
        DBGrid1->SetFocus();
    }
    Query->Close();
    Query->Open();
}

void TF_PesquisaGlobal::B_PesquisaClick(TObject* /*Sender*/)
{
    Screen->SetCursor(crHourGlass);
    // The scope guard restores the cursor even when Open throws.
    const TScopeExit cursor([] { Screen->SetCursor(crDefault); });
    defineParametro();
    Query->Close();
    Query->Open();
}

void TF_PesquisaGlobal::Pesquisar2Click(TObject* /*Sender*/)
{
    B_Pesquisa->Click();
    DBGrid1->SetFocus();
}

void TF_PesquisaGlobal::OrdenaColunaGrade(TColumn* Column)
{
    auto* consulta = dynamic_cast<TQuery*>(DBGrid1->DataSet());
    if (consulta == nullptr) {
        return;
    }
    Screen->SetCursor(crHourGlass);
    const TScopeExit cursor([] { Screen->SetCursor(crDefault); });
    const std::string anterior = consulta->SQL().Text();
    TParams guardados;
    // The parameter values are copied before the text changes. The lambda assigns them back by
    // name after each new text, so the statement's own values survive the sort.
    guardados.Assign(consulta->Params());
    auto troca = [consulta, &guardados](const std::string& texto) {
        consulta->Close();
        consulta->SQL().SetText(texto);
        consulta->Params().AssignValues(guardados);
        consulta->Open();
    };
    try {
        troca(OrdenacaoAlternada(anterior, Column->FieldName()));
    } catch (const std::exception&) {
        // When the database refuses the sorted text, the message is shown and Recusa is handed the
        // reopening on the old text with the saved values.
        Recusa("Erro no filtro!", mtError, [&] { troca(anterior); });
    }
}
