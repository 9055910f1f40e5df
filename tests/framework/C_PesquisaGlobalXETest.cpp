// TF_PesquisaGlobalXE: TF_PesquisaGlobal5's search over a FireDAC query that shares, for the call,
// the session Database1 holds; without one, Open fails before the dialog shows.
#include <gtest/gtest.h>

#include "framework/C_PesquisaGlobalXE.h"
#include "support/DataControls.h"
#include "support/SearchDialogs.h"

namespace {

class PesquisaXETest : public searchtest::SearchTest {};

TEST_F(PesquisaXETest, TheSearchRunsOnDatabase1sSessionForTheCall)
{
    searchtest::SeenSearch seen;
    modals.On("TF_PesquisaGlobalXE", [&](FormDriver& d) {
        EXPECT_TRUE(F_PesquisaGlobalXE->DBXConnection->Connected());
        seen.titles = GridTitles(d.Find<TDBGrid>("DBGrid1"));
        d.Type("Word_Search", "sil").Key("Enter");  // two rows: the dialog stays
        EXPECT_EQ(F_PesquisaGlobalXE->cdsMain->RecordCount(), 2);
        d.Pick("ComboBox2", "=").Click("RadioIdentico").Type("Word_Search", "Silvana Carnes").Key("Enter");
    });
    const Variant codigo = F_PesquisaGlobalXE->Open(
        "SELECT ROWID, DESCRICAO \"Descrição\", CODIGO \"Código\" FROM KAVRO.TESTE_PRODUTO", 3, 2, 3, pgWordSearch, "");
    EXPECT_EQ(codigo.AsInteger(), 2);
    EXPECT_EQ(seen.titles, (std::vector<std::string>{"Descrição", "Código"}));
    // The host's own session received the searches: no connection of its own was opened.
    const auto enviadas = Trace().Containing("\nWHERE ");
    ASSERT_EQ(enviadas.size(), 2u);
    EXPECT_EQ(enviadas[1].Value("PESQUISA_1").AsString(), "Silvana Carnes");
    EXPECT_FALSE(F_PesquisaGlobalXE->DBXConnection->Connected());
    EXPECT_FALSE(F_PesquisaGlobalXE->cdsMain->Active());
}

// The library started but never handed a session.
class PesquisaXESemSessaoTest : public shelltest::ShellTest {};

TEST_F(PesquisaXESemSessaoTest, WithoutASessionOpenRaisesTheDataAccessError)
{
    EXPECT_THROW((void)F_PesquisaGlobalXE->Open("SELECT 1 X FROM DUAL", 1, 1, 3, pgWordSearch, ""), EDatabaseError);
    EXPECT_TRUE(modals.Opened().empty());
}

}  // namespace
