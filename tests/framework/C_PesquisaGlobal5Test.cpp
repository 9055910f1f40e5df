// The search dialog as the lookup buttons use it: the wrapped statement and its marker lines, the
// field and operator lists, the search by letter case and operator with its bound value, the sort
// by a title, the row chosen at once when one is found, the list-only style and the failures.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/C_PesquisaGlobal5.h"
#include "rtl/SysUtils.h"
#include "support/DataControls.h"
#include "support/SearchDialogs.h"

using searchtest::Lines;

namespace {

// The caller's text: a program tag, accented aliases, line breaks and its own ORDER BY.
const char* const kConsulta =
    "SELECT /*PRG# 271*/ DESCRICAO \"Descrição\",\n"
    "       CODIGO \"Código\"\n"
    "  FROM KAVRO.TESTE_PRODUTO\n"
    " ORDER BY DESCRICAO DESC";

// Expected statement: the caller's text kept whole as the single line inside SELECT * FROM ( ),
// followed by the given marker and clause lines.
std::vector<std::string> Wrapped(const std::vector<std::string>& depois)
{
    std::vector<std::string> linhas{"SELECT * FROM (", kConsulta, ")"};
    linhas.insert(linhas.end(), depois.begin(), depois.end());
    return linhas;
}

// Joins with a newline between lines and none at the end, as the traced statement text is
// compared; {"a", "b"} gives "a\nb".
std::string Juntas(const std::vector<std::string>& linhas)
{
    std::string texto;
    for (const auto& l : linhas) {
        texto += (texto.empty() ? "" : "\n") + l;
    }
    return texto;
}

class PesquisaTest : public searchtest::SearchTest {
protected:
    Variant Abre(const std::string& sql, int resultField, int defaultField, int defaultOperator,
                 pgStyle style = pgWordSearch, const std::string& orderField = "")
    {
        return F_PesquisaGlobal5->Open(sql, resultField, defaultField, defaultOperator, style, orderField);
    }
    // The searches sent, each as its text and the value bound to the search.
    std::vector<std::pair<std::string, std::string>> Pesquisas()
    {
        // Only statements with a WHERE line right after the WHERE marker are searches; the plain
        // opening has an empty clause and is left out.
        std::vector<std::pair<std::string, std::string>> enviadas;
        for (const auto& s : Trace().Containing("/* Clausula WHERE */\nWHERE ")) {
            enviadas.emplace_back(s.sql, VarToStr(s.Value("PESQUISA_1")));
        }
        return enviadas;
    }
    TQuery& Query() { return *F_PesquisaGlobal5->Query; }
};

TEST_F(PesquisaTest, OpenWritesTheWrappedStatementAndPresetsTheLists)
{
    const std::string comRowid = "SELECT ROWID, DESCRICAO \"Descrição\", CODIGO \"Código\" FROM KAVRO.TESTE_PRODUTO";
    struct Case {
        const char* name;
        std::string sql;
        int defaultField, defaultOperator;
        std::string orderField;
        std::vector<std::string> tail;
        std::vector<std::string> titles;
        std::string field, operador;
    };
    // Field counts include ROWID but the lists leave it out: in the first case 3 presets Código;
    // in the third, 1 points at ROWID and no field is preset. Operators count Iniciado 1, Contendo
    // 3, with 9 giving <>. An order field is trimmed and quoted into an ORDER BY line.
    const Case cases[] = {
        {"ROWID counted by the preset field",
         comRowid,
         3,
         3,
         "",
         {"/* Clausula WHERE */", "/* Clausula ORDER BY */"},
         {"Descrição", "Código"},
         "Código",
         "Contendo"},
        {"the caller's text as one line, an order field trimmed",
         kConsulta,
         1,
         1,
         " Código ",
         {"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"Código\""},
         {"Descrição", "Código"},
         "Descrição",
         "Iniciado"},
        {"the preset field on the ROWID leaves none",
         comRowid,
         1,
         9,
         "",
         {"/* Clausula WHERE */", "/* Clausula ORDER BY */"},
         {"Descrição", "Código"},
         "",
         "<>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        searchtest::SeenSearch seen;
        modals.On("TF_PesquisaGlobal5", [&](FormDriver& d) {
            // Tag is 1 in the word-search style; the list-only test expects 0.
            EXPECT_EQ(d.Form().Tag(), 1);
            EXPECT_EQ(d.FocusedName(), "Word_Search");
            searchtest::Cancel (&seen)(d);
        });
        // Result field 2 is Código; cancelling returns Null and the query is closed afterwards.
        EXPECT_TRUE(Abre(c.sql, 2, c.defaultField, c.defaultOperator, pgWordSearch, c.orderField).IsNull());
        std::vector<std::string> esperadas{"SELECT * FROM (", c.sql, ")"};
        esperadas.insert(esperadas.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(seen.sql, esperadas);
        EXPECT_TRUE(seen.wordSearch);
        EXPECT_EQ(seen.fields, (std::vector<std::string>{"Descrição", "Código"}));
        EXPECT_EQ(seen.field, c.field);
        EXPECT_EQ(seen.operador, c.operador);
        EXPECT_EQ(seen.titles, c.titles);
        // Before any search every one of the four table rows is shown.
        EXPECT_EQ(seen.rows.size(), 4u);
        EXPECT_FALSE(Query().Active());
    }
}

TEST_F(PesquisaTest, AOneRowSearchReturnsTheResultColumnAtOnce)
{
    // Surrounding spaces are trimmed, so " central " is bound as %CENTRAL%.
    modals.On("TF_PesquisaGlobal5", [](FormDriver& d) { d.Type("Word_Search", " central ").Key("Enter"); });
    // Unlike the other search dialog, one matching row closes this one at once and returns its
    // result column, Código 4.
    const Variant codigo = Abre(kConsulta, 2, 1, 3);
    ASSERT_FALSE(codigo.IsNull());
    EXPECT_EQ(codigo.AsInteger(), 4);
    const std::vector<std::string> enviada =
        Wrapped({"/* Clausula WHERE */", "WHERE Upper(\"Descrição\") LIKE :PESQUISA_1", "/* Clausula ORDER BY */"});
    EXPECT_EQ(Pesquisas(), (std::vector<std::pair<std::string, std::string>>{{Juntas(enviada), "%CENTRAL%"}}));
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_FALSE(Query().Active());
}

TEST_F(PesquisaTest, TheLetterCaseAndTheOperatorShapeTheSearch)
{
    struct Case {
        const char* name;
        const char* radio;
        const char* operador;
        std::string texto;
        std::string linha;
        std::string valor;
        int linhas;
    };
    // Iniciado appends %, Finalizado prefixes it, Contendo does both and = sends the text with no
    // LIKE; capitals and small letters wrap the column in Upper or Lower, while as typed leaves
    // both sides alone, so S_l keeps its underscore.
    const Case cases[] = {
        // Only a to z are upper-cased on the typed side; the database folds the column's accents.
        {"capitals leave typed accents", "RadioMaiuscula", "Iniciado", "são",
         "WHERE Upper(\"Descrição\") LIKE :PESQUISA_1", "SãO%", 0},
        {"capitals", "RadioMaiuscula", "Contendo", "silva", "WHERE Upper(\"Descrição\") LIKE :PESQUISA_1", "%SILVA%",
         2},
        {"small letters", "RadioMinuscula", "Finalizado", "CARNES", "WHERE Lower(\"Descrição\") LIKE :PESQUISA_1",
         "%carnes", 1},
        {"as typed", "RadioIdentico", "=", "São José Frios", "WHERE \"Descrição\" = :PESQUISA_1", "São José Frios", 1},
        {"a typed pattern keeps its meaning", "RadioIdentico", "Iniciado", "S_l",
         "WHERE \"Descrição\" LIKE :PESQUISA_1", "S_l%", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace().Clear();
        int encontradas = -1;
        modals.On("TF_PesquisaGlobal5", [&](FormDriver& d) {
            d.Click(c.radio).Pick("ComboBox2", c.operador).Type("Word_Search", c.texto).Key("Enter");
            encontradas = Query().RecordCount();
            // Exactly one row closes the dialog by itself; for any other count Esc is needed to
            // end it.
            if (d.Form().ModalResult() == mrNone) {
                d.Key("Esc");
            }
        });
        const Variant escolhido = Abre(kConsulta, 2, 1, 3);
        EXPECT_EQ(encontradas, c.linhas);
        // A value comes back only when the search found exactly one row.
        EXPECT_EQ(escolhido.IsNull(), c.linhas != 1);
        const auto enviadas = Pesquisas();
        ASSERT_EQ(enviadas.size(), 1u);
        EXPECT_EQ(enviadas[0].first, Juntas(Wrapped({"/* Clausula WHERE */", c.linha, "/* Clausula ORDER BY */"})));
        EXPECT_EQ(enviadas[0].second, c.valor);
    }
}

TEST_F(PesquisaTest, TwoRowsLeaveTheDialogOpenOnTheFirstAndEscReturnsNull)
{
    modals.On("TF_PesquisaGlobal5", [&](FormDriver& d) {
        d.Type("Word_Search", "sil").Key("Enter");
        EXPECT_EQ(d.Form().ModalResult(), mrNone);
        EXPECT_EQ(Query().RecordCount(), 2);
        EXPECT_EQ(Query().RecNo(), 1);
        // The sort clause is still empty, so the caller's DESC order inside the wrapped text
        // decides the first row.
        EXPECT_EQ(Query().FieldByName("Código")->AsInteger(), 2);  // the caller's descending order
        EXPECT_EQ(d.FocusedName(), "Word_Search");
        d.Key("Esc");
    });
    EXPECT_TRUE(Abre(kConsulta, 2, 1, 3).IsNull());
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(PesquisaTest, ATitleSortAndSearchesRewriteOnlyTheirOwnLines)
{
    std::vector<std::string> linhas;
    std::vector<std::vector<std::string>> antes, ordenadas;
    modals.On("TF_PesquisaGlobal5", [&](FormDriver& d) {
        auto& grade = d.Find<TDBGrid>("DBGrid1");
        antes = GridRows(grade);
        // Clicking title 1, Código, writes ORDER BY "Código"; the searches after it replace only
        // the WHERE line and the sort stays.
        DataControls(d).ClickTitle("DBGrid1", 1);
        ordenadas = GridRows(grade);
        d.Type("Word_Search", "s").Key("Enter");  // three rows: stays open
        // Finalizado with s matches the three names ending in s, listed by Código; double-clicking
        // row 3 chooses São José Frios and returns 3.
        d.Pick("ComboBox2", "Finalizado").Type("Word_Search", "s").Key("Enter");
        linhas = Lines(Query().SQL());
        EXPECT_EQ(GridRows(grade), (std::vector<std::vector<std::string>>{
                                       {"SILVA ALIMENTOS", "1"}, {"Silvana Carnes", "2"}, {"São José Frios", "3"}}));
        DataControls(d).DblClickCell("DBGrid1", 3, 0);
    });
    EXPECT_EQ(Abre(kConsulta, 2, 1, 3).AsInteger(), 3);
    EXPECT_EQ(antes.front(), (std::vector<std::string>{"São José Frios", "3"}));
    EXPECT_EQ(ordenadas.front(), (std::vector<std::string>{"SILVA ALIMENTOS", "1"}));
    EXPECT_EQ(linhas, Wrapped({"/* Clausula WHERE */", "WHERE Upper(\"Descrição\") LIKE :PESQUISA_1",
                               "/* Clausula ORDER BY */", "ORDER BY \"Código\""}));
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(PesquisaTest, TheCallersBindsHoldThroughSearchesAndSortsAndGoWithTheOpening)
{
    // The caller's own parameter is named as the search's would be: the search takes another.
    const std::string sql =
        "SELECT DESCRICAO \"Descrição\", CODIGO \"Código\" FROM KAVRO.TESTE_PRODUTO\n"
        " WHERE CODIGO <> :PESQUISA_1 AND DESCRICAO <> :DESCRICAO";
    std::vector<std::vector<std::string>> achadas, ordenadas;
    searchtest::SeenSearch seen;
    modals.On("TF_PesquisaGlobal5", [&](FormDriver& d) {
        for (const auto& p : Query().Params()) {
            seen.binds[p->Name()] = p->Value();
        }
        auto& grade = d.Find<TDBGrid>("DBGrid1");
        d.Type("Word_Search", "s").Key("Enter");
        achadas = GridRows(grade);
        DataControls(d).ClickTitle("DBGrid1", 1);
        ordenadas = GridRows(grade);
        d.Key("Esc");
    });
    EXPECT_TRUE(
        F_PesquisaGlobal5
            ->Open(sql, {{"PESQUISA_1", Variant(2)}, {"DESCRICAO", Variant("O'Brien")}}, 2, 1, 3, pgWordSearch, "")
            .IsNull());
    EXPECT_EQ(seen.binds,
              (std::map<std::string, Variant>{{"PESQUISA_1", Variant(2)}, {"DESCRICAO", Variant("O'Brien")}}));
    // PESQUISA_1 = 2 excludes code 2, so the search for s keeps codes 1 and 3, and sorting by
    // Código leaves that order unchanged.
    EXPECT_EQ(achadas, (std::vector<std::vector<std::string>>{{"SILVA ALIMENTOS", "1"}, {"São José Frios", "3"}}));
    EXPECT_EQ(ordenadas, achadas);
    ASSERT_FALSE(Trace().Containing(":PESQUISA_2").empty());
    EXPECT_EQ(VarToStr(Trace().Containing(":PESQUISA_2").back().Value("PESQUISA_1")), "2");

    // The next opening binds only what it is given: the parameters left unbound are Null.
    modals.On("TF_PesquisaGlobal5", searchtest::Cancel(&seen));
    // No binds given this time, so PESQUISA_1 is Null and the caller's comparison drops every row.
    EXPECT_TRUE(Abre(sql, 2, 1, 3).IsNull());
    EXPECT_TRUE(seen.rows.empty()) << "a comparison with Null holds for no row";
    EXPECT_TRUE(seen.binds.at("PESQUISA_1").IsNull());
}

TEST_F(PesquisaTest, TheListOnlyStyleOffersNoSearchAndEnterChooses)
{
    modals.On("TF_PesquisaGlobal5", [&](FormDriver& d) {
        EXPECT_FALSE(d.Find<TControl>("Panel1").Visible());
        EXPECT_FALSE(d.Find<TControl>("B_Localiza").Visible());
        EXPECT_FALSE(d.Find<TMenuItem>("Pesquisar1").Enabled());
        EXPECT_EQ(d.Form().Tag(), 0);
        EXPECT_EQ(d.FocusedName(), "DBGrid1");
        // F3 and the title sort send no search, as checked below; the cell in row 2 is then chosen
        // with Enter and returns Código 2.
        d.Key("F3");
        DataControls(d).ClickTitle("DBGrid1", 1).ClickCell("DBGrid1", 2, 0);
        d.Key("Enter");
    });
    const Variant codigo = Abre(kConsulta, 2, 1, 3, pgSingle);
    EXPECT_EQ(codigo.AsInteger(), 2);
    EXPECT_TRUE(Pesquisas().empty());
}

TEST_F(PesquisaTest, AHostileSearchTextReachesOnlyTheBoundValue)
{
    // Quotes and comment marks go only into the bound value: both searches send the same statement
    // text and find no row.
    const std::vector<std::string> textos{"' OR 1=1 --", "a\"b"};
    modals.On("TF_PesquisaGlobal5", [&](FormDriver& d) {
        d.Click("RadioIdentico").Pick("ComboBox2", "=");
        for (const auto& t : textos) {
            d.Type("Word_Search", t).Key("Enter");
            EXPECT_EQ(Query().RecordCount(), 0);
        }
        d.Key("Esc");
    });
    EXPECT_TRUE(Abre(kConsulta, 2, 1, 3).IsNull());
    const std::string enviada =
        Juntas(Wrapped({"/* Clausula WHERE */", "WHERE \"Descrição\" = :PESQUISA_1", "/* Clausula ORDER BY */"}));
    EXPECT_EQ(Pesquisas(),
              (std::vector<std::pair<std::string, std::string>>{{enviada, textos[0]}, {enviada, textos[1]}}));
}

TEST_F(PesquisaTest, WithNoFieldSelectedTheSearchSendsNothing)
{
    modals.On("TF_PesquisaGlobal5", [&](FormDriver& d) {
        d.Type("Word_Search", "sil").Key("Enter");
        EXPECT_EQ(Query().RecordCount(), 4);
        d.Key("Esc");
    });
    // No aliases and ROWID first: default field 1 is ROWID, so no field is selected, Enter sends
    // nothing and all four rows stay.
    EXPECT_TRUE(Abre("SELECT ROWID, DESCRICAO, CODIGO FROM KAVRO.TESTE_PRODUTO", 2, 1, 3).IsNull());
    EXPECT_TRUE(Pesquisas().empty());
}

TEST_F(PesquisaTest, RefusedStatementsRaiseToTheCallerOrReachTheErrorForm)
{
    // A statement the database refuses at opening raises to the caller before any dialog is shown.
    EXPECT_THROW((void)Abre("SELECT NAO_HA FROM KAVRO.TESTE_PRODUTO", 1, 1, 3), EDBEngineError);
    EXPECT_TRUE(modals.Opened().empty());

    std::string erro;
    modals.On("Mensagem", [&](FormDriver& d) {
        erro = d.Text("Memo1");
        d.Key("Enter");
    });
    modals.On("TF_PesquisaGlobal5", [&](FormDriver& d) {
        // Comparing Código with abc fails in the database; the message goes to the error form, the
        // dialog stays open with the query closed and the grid empty.
        d.Click("RadioIdentico")
            .Pick("ComboBox1", "Código")
            .Pick("ComboBox2", "<")
            .Type("Word_Search", "abc")
            .Key("Enter");
        EXPECT_EQ(d.Form().ModalResult(), mrNone);
        EXPECT_FALSE(Query().Active());
        EXPECT_TRUE(GridRows(d.Find<TDBGrid>("DBGrid1")).empty());
        // Código = 3 finds one row, so the dialog closes and result field 1 returns its Descrição.
        d.Pick("ComboBox2", "=").Type("Word_Search", "3").Key("Enter");
    });
    EXPECT_EQ(Abre(kConsulta, 1, 1, 3).AsString(), "São José Frios");
    EXPECT_NE(erro.find("ORA-01722"), std::string::npos) << erro;
    EXPECT_EQ(modals.Opened(), (std::vector<std::string>{"TF_PesquisaGlobal5", "TF_Erro"}));
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(PesquisaTest, TheTextTheCaseAndTheSearchButtonCarryOverToTheNextOpening)
{
    modals.On("TF_PesquisaGlobal5", [](FormDriver& d) {
        // The search button is disabled while the text is empty and enabled once text is typed.
        EXPECT_FALSE(d.Find<TControl>("B_Localiza").Enabled());
        d.Click("RadioMinuscula").Type("Word_Search", "sil");
        EXPECT_TRUE(d.Find<TControl>("B_Localiza").Enabled());
        d.Key("Esc");
    });
    modals.On("TF_PesquisaGlobal5", [](FormDriver& d) {
        auto& texto = d.Find<TEdit>("Word_Search");
        // The next opening keeps the text, selected whole (length 3), the letter case choice and
        // the enabled button; B_Cancela returns Null.
        EXPECT_EQ(texto.Text(), "sil");
        EXPECT_EQ(texto.SelLength(), 3);
        EXPECT_TRUE(d.Find<TRadioButton>("RadioMinuscula").Checked());
        EXPECT_TRUE(d.Find<TControl>("B_Localiza").Enabled());
        d.Click("B_Cancela");
    });
    EXPECT_TRUE(Abre(kConsulta, 2, 1, 3).IsNull());
    EXPECT_TRUE(Abre(kConsulta, 2, 1, 3).IsNull());
}

}  // namespace
