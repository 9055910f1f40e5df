// TF_PesquisaGlobal over the caller's statement: the "WordSearch" parameter by search mode, the
// chosen row kept for GetResults, and the title sort that toggles ASC and DESC or recovers.
#include <gtest/gtest.h>

#include "framework/C_PesquisaGlobal.h"
#include "support/DataControls.h"
#include "support/SearchDialogs.h"

namespace {

// Fixture over the one shared dialog instance, F_PesquisaGlobal. Each test sets it up through
// Dialogo and then drives it from a modals handler that runs while Open is showing the form.
class PesquisaGlobalTest : public searchtest::SearchTest {
protected:
    // Sets the statement, the search mode and ResultField before Open, and returns the dialog so
    // the test can chain Open(). ResultField counts every selected column, a hidden ROWID
    // included, so with "SELECT ROWID, CODIGO, ..." the value 2 gives CODIGO.
    TF_PesquisaGlobal& Dialogo(const std::string& sql, bool wordSearch, int resultField = 1)
    {
        F_PesquisaGlobal->Query->SQL().SetText(sql);
        F_PesquisaGlobal->WordSearch = wordSearch;
        F_PesquisaGlobal->ResultField = resultField;
        return *F_PesquisaGlobal;
    }
    // Takes the text of the first grid column from every row, in display order. An assertion can
    // then see both which rows survive a search and how a title click reordered them.
    std::vector<std::string> Codigos(FormDriver& d)
    {
        std::vector<std::string> codigos;
        for (const auto& row : GridRows(d.Find<TDBGrid>("DBGrid1"))) {
            codigos.push_back(row.at(0));
        }
        return codigos;
    }
};

// Its ORDER BY CODIGO gives the first order, 1, 2, 3, 4. The sort test shows a title click
// dropping this clause when the statement is rewritten.
const char* const kPorPalavra =
    "SELECT CODIGO, DESCRICAO FROM KAVRO.TESTE_PRODUTO WHERE UPPER(DESCRICAO) LIKE :WordSearch ORDER BY CODIGO";

// The handler checks all four rows before any search. After Enter in the search box, focus moves
// to the grid, so the later Enter picks the clicked row.
TEST_F(PesquisaGlobalTest, EveryRowShowsAtFirstAndTheChosenRowIsKept)
{
    modals.On("TF_PesquisaGlobal", [&](FormDriver& d) {
        EXPECT_EQ(Codigos(d), (std::vector<std::string>{"1", "2", "3", "4"}));
        EXPECT_EQ(d.FocusedName(), "Word_Search");
        d.Click("RadioButton2").Type("Word_Search", " sil ").Key("Enter");
        EXPECT_EQ(Codigos(d), (std::vector<std::string>{"1", "2"}));
        EXPECT_EQ(d.FocusedName(), "DBGrid1");
        DataControls(d).ClickCell("DBGrid1", 2, 0);
        d.Key("Enter");
    });
    // Open returns the ResultField column of the chosen row. GetResults reads the other columns of
    // that same kept row with the same numbering, so with two columns the index 3 is past the end
    // and gives Null.
    EXPECT_EQ(Dialogo(kPorPalavra, true).Open().AsInteger(), 2);
    EXPECT_EQ(F_PesquisaGlobal->GetResults(2).AsString(), "Silvana Carnes");
    EXPECT_TRUE(F_PesquisaGlobal->GetResults(3).IsNull());
    std::vector<std::string> padroes;
    // Trace keeps one entry for each executed statement that carries :WordSearch. The opening
    // query and the one search therefore give exactly two bound values.
    for (const auto& s : Trace().Containing(":WordSearch")) {
        padroes.push_back(s.Value("WordSearch").AsString());
    }
    // The box was empty at opening, which bound "%%". " sil " typed in the RadioButton2 mode went
    // out trimmed, upper-cased and with a trailing %, so UPPER(DESCRICAO) LIKE 'SIL%' keeps codes
    // 1 and 2.
    EXPECT_EQ(padroes, (std::vector<std::string>{"%%", "SIL%"}));

    // Without the search the panel and F3 are gone; Esc in the grid cancels and keeps the last row.
    modals.On("TF_PesquisaGlobal", [&](FormDriver& d) {
        EXPECT_FALSE(d.Find<TControl>("Panel1").Visible());
        EXPECT_FALSE(d.Find<TMenuItem>("Pesquisar1").Enabled());
        d.Key("Esc");
    });
    EXPECT_TRUE(Dialogo("SELECT CODIGO, DESCRICAO FROM KAVRO.TESTE_PRODUTO", false).Open().IsNull());
    EXPECT_EQ(F_PesquisaGlobal->GetResults(1).AsInteger(), 2);
}

TEST_F(PesquisaGlobalTest, ARowidColumnIsNotShownButCountsForTheResultColumn)
{
    std::vector<std::string> titulos;
    modals.On("TF_PesquisaGlobal", [&](FormDriver& d) {
        titulos = GridTitles(d.Find<TDBGrid>("DBGrid1"));
        DataControls(d).ClickCell("DBGrid1", 3, 1);
        d.Key("Enter");
    });
    const Variant codigo =
        Dialogo("SELECT ROWID, CODIGO, DESCRICAO FROM KAVRO.TESTE_PRODUTO ORDER BY CODIGO", false, 2).Open();
    EXPECT_EQ(titulos, (std::vector<std::string>{"CODIGO", "DESCRICAO"}));
    EXPECT_EQ(codigo.AsInteger(), 3);
    // GetResults(1) is the ROWID, which holds a value even though its column is not in the grid.
    // Index 3 now reaches DESCRICAO.
    EXPECT_FALSE(F_PesquisaGlobal->GetResults(1).IsNull());
    EXPECT_EQ(F_PesquisaGlobal->GetResults(3).AsString(), "São José Frios");
}

// Each click rewrites the statement: the original ORDER BY CODIGO is gone and "where" is
// lower-cased. The space before it grows by one each time (two, then three) because the second
// pass works on the text the first pass produced.
TEST_F(PesquisaGlobalTest, ATitleClickedTwiceSortsAscendingThenDescending)
{
    std::vector<std::vector<std::string>> ordens;
    std::vector<std::string> textos;
    modals.On("TF_PesquisaGlobal", [&](FormDriver& d) {
        for (int vez = 0; vez < 2; ++vez) {
            DataControls(d).ClickTitle("DBGrid1", 1);
            ordens.push_back(Codigos(d));
            textos.push_back(F_PesquisaGlobal->Query->SQL().Text());
        }
        d.Key("Esc");
    });
    EXPECT_TRUE(Dialogo(kPorPalavra, true).Open().IsNull());
    // Ascending by description puts code 4 first, and descending reverses the whole list to 3, 2,
    // 1, 4.
    EXPECT_EQ(ordens, (std::vector<std::vector<std::string>>{{"4", "1", "2", "3"}, {"3", "2", "1", "4"}}));
    EXPECT_EQ(textos[0],
              "SELECT CODIGO, DESCRICAO FROM KAVRO.TESTE_PRODUTO  where UPPER(DESCRICAO) LIKE :WordSearch"
              " order by \"DESCRICAO\" ASC /* ORDER ASC */\r\n");
    EXPECT_EQ(textos[1],
              "SELECT CODIGO, DESCRICAO FROM KAVRO.TESTE_PRODUTO   where UPPER(DESCRICAO) LIKE :WordSearch"
              " order by \"DESCRICAO\" DESC /* ORDER DESC */\r\n");
}

// When the rewritten statement fails, the dialog shows a single error box and restores the
// original text, line ending included. The four rows are kept and the screen cursor is back at its
// default.
TEST_F(PesquisaGlobalTest, ARefusedSortShowsItsMessageAndPutsTheStatementBack)
{
    // The "where" inside the alias is taken for the statement's own.
    const std::string sql = "SELECT CODIGO \"Somewhere\", DESCRICAO FROM KAVRO.TESTE_PRODUTO";
    // The answer is queued before Open because the box appears inside the modal handler.
    // MessagesAre then checks that it was the only message shown.
    dialogs.Answer("Erro no filtro!", mrOk);
    modals.On("TF_PesquisaGlobal", [&](FormDriver& d) {
        DataControls(d).ClickTitle("DBGrid1", 0);
        EXPECT_EQ(F_PesquisaGlobal->Query->SQL().Text(), sql + "\r\n");
        EXPECT_EQ(Codigos(d).size(), 4u);
        d.Key("Esc");
    });
    EXPECT_TRUE(Dialogo(sql, false).Open().IsNull());
    EXPECT_TRUE(MessagesAre(dialogs, {{mtError, "Erro no filtro!"}}));
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

// With no where or order by, the text loses its trailing line break and gains ascending order on
// the quoted field. An existing ORDER BY on that field leaves only what comes before it. A where
// clause keeps the break before it, gains a leading space and loses its own trailing break.
TEST(OrdenacaoAlternada, SplitsAtTheFirstWhereOrOrderBy)
{
    struct Case {
        const char* name;
        std::string texto, campo, novo;
    };
    const Case cases[] = {
        {"neither", "SELECT A FROM T\r\n", "A", "SELECT A FROM T order by \"A\" ASC /* ORDER ASC */"},
        {"sorted on that field already", "SELECT A FROM T ORDER BY \"A\"\r\n", "A", "SELECT A FROM T "},
        {"condition up to the end", "SELECT A FROM T\r\nwhere A > 1\r\n", "B",
         "SELECT A FROM T\r\n where A > 1 order by \"B\" ASC /* ORDER ASC */"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrdenacaoAlternada(c.texto, c.campo), c.novo);
    }
}

}  // namespace
