// TF_PesquisaGlobal2: "Contendo" first among the operators, a ROWID listed and shown, the search
// button on its panel, and a search that never chooses a row by itself.
#include <gtest/gtest.h>

#include "framework/C_PesquisaGlobal2.h"
#include "support/DataControls.h"
#include "support/SearchDialogs.h"

namespace {

class Pesquisa2Test : public searchtest::SearchTest {};

// ROWID is the first column here, so counting from 1 puts Descrição at 2 and Código at 3; this
// dialog lists ROWID among its fields and grid titles.
const char* const kComRowid = "SELECT ROWID, DESCRICAO \"Descrição\", CODIGO \"Código\" FROM KAVRO.TESTE_PRODUTO";

TEST_F(Pesquisa2Test, ContendoComesFirstAndAOneRowSearchLeavesTheChoiceToTheUser)
{
    searchtest::SeenSearch seen;
    modals.On("TF_PesquisaGlobal2", [&](FormDriver& d) {
        EXPECT_EQ(d.FocusedName(), "Word_Search");
        seen.fields = searchtest::Lines(d.Find<TComboBox>("ComboBox1").Items());
        seen.field = d.Text("ComboBox1");
        seen.operador = d.Text("ComboBox2");
        seen.titles = GridTitles(d.Find<TDBGrid>("DBGrid1"));
        // One matching row still leaves the dialog open, with focus moved to the grid; only the
        // second Enter chooses the row.
        d.Type("Word_Search", "central").Key("Enter");
        EXPECT_EQ(d.Form().ModalResult(), mrNone);
        EXPECT_EQ(F_PesquisaGlobal2->Query->RecordCount(), 1);
        EXPECT_EQ(d.FocusedName(), "DBGrid1");
        d.Key("Enter");
    });
    // Result field 3 returns Código (4 for the row found), default field 2 presets Descrição and
    // operator 1 presets Contendo.
    const Variant codigo = F_PesquisaGlobal2->Open(kComRowid, 3, 2, 1, pgWordSearch);
    EXPECT_EQ(codigo.AsInteger(), 4);
    EXPECT_EQ(seen.fields, (std::vector<std::string>{"ROWID", "Descrição", "Código"}));
    EXPECT_EQ(seen.field, "Descrição");
    EXPECT_EQ(seen.operador, "Contendo");
    EXPECT_EQ(seen.titles, (std::vector<std::string>{"ROWID", "Descrição", "Código"}));
    const auto enviadas = Trace().Containing("WHERE Upper(\"Descrição\") LIKE :PESQUISA_1");
    ASSERT_EQ(enviadas.size(), 1u);
    // Contendo wraps the upper-cased text in percent signs on both sides.
    EXPECT_EQ(enviadas[0].Value("PESQUISA_1").AsString(), "%CENTRAL%");
}

TEST_F(Pesquisa2Test, TheListOnlyStyleHidesTheSearch)
{
    modals.On("TF_PesquisaGlobal2", [&](FormDriver& d) {
        EXPECT_FALSE(d.Find<TControl>("Panel1").Visible());
        EXPECT_FALSE(d.Find<TControl>("B_Pesquisa").Visible());
        EXPECT_FALSE(d.Find<TMenuItem>("Pesquisar1").Enabled());
        // In the list-only style the test expects the query statement to hold five lines.
        EXPECT_EQ(F_PesquisaGlobal2->Query->SQL().Count(), 5);
        d.Key("Esc");
    });
    EXPECT_TRUE(F_PesquisaGlobal2->Open(kComRowid, 3, 2, 1, pgSingle).IsNull());
}

}  // namespace
