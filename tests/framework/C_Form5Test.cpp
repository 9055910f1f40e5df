// The dialog bases as a user meets them: Enter moves on (not in a memo; in a grid to the next
// column), Esc goes through B_Sair, and the title-click rewrite of a query's statement.
#include <gtest/gtest.h>

#include "db/ClientDataSet.h"
#include "framework/C_Consult_Form5.h"
#include "framework/C_Filter.h"
#include "framework/C_Form5.h"
#include "support/ShellFixture.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"

namespace {

// A test dialog on the shared form base, with two edits around a memo and a two-column grid; the
// Enter test relies on Enter from Edit1 landing on Memo1.
class TF_Teste : public TF_Single_Form5 {
public:
    explicit TF_Teste(TComponent* owner) : TF_Single_Form5(owner)
    {
        SetName("F_Teste");
        Edit1 = add<TEdit>("Edit1");
        Memo1 = add<TMemo>("Memo1");
        DBGrid1 = add<TDBGrid>("DBGrid1");
        Edit2 = add<TEdit>("Edit2");
        // Two columns make index 1 the last one, which the Enter test uses to check the wrap back
        // to column 0.
        DBGrid1->Columns().Add()->SetFieldName("A");
        DBGrid1->Columns().Add()->SetFieldName("B");
    }
    // Each control is owned by the form, so Free on the form releases it, and parented to it so it
    // is shown and can take focus.
    template <class T>
    T* add(const char* name)
    {
        T* c = new T(this);
        c->SetName(name);
        c->SetParent(this);
        return c;
    }
    TEdit* Edit1;
    TMemo* Memo1;
    TDBGrid* DBGrid1;
    TEdit* Edit2;

protected:
    // Protected, so the tests release the form with Free rather than delete.
    ~TF_Teste() override = default;
};

using FormBasesTest = shelltest::ShellTest;

TEST_F(FormBasesTest, EnterMovesOnExceptInMemosAndWalksGridColumns)
{
    modals.On("F_Teste", [](FormDriver& d) {
        d.Focus("Edit1").Key("Enter");
        EXPECT_EQ(d.FocusedName(), "Memo1");
        // Inside the memo Enter breaks the line instead of moving focus, so the two typed parts
        // make two lines and focus stays put.
        d.TypeKeys("linha 1").Key("Enter").TypeKeys("linha 2");
        EXPECT_EQ(d.FocusedName(), "Memo1");
        EXPECT_EQ(d.Find<TMemo>("Memo1").Lines().Count(), 2);
        auto& grid = d.Find<TDBGrid>("DBGrid1");
        d.Focus("DBGrid1");
        // Column 1 is the last of the two, so Enter wraps to column 0 and keeps focus in the grid.
        grid.SetSelectedIndex(1);
        d.Key("Enter");
        EXPECT_EQ(grid.SelectedIndex(), 0) << "Enter on the last column selects the first";
        EXPECT_EQ(d.FocusedName(), "DBGrid1");
        // Esc closes the dialog so that ShowModal below returns and the form can be freed.
        d.Key("Esc");
    });
    TF_Teste* f = NewForm<TF_Teste>(Application);
    f->ShowModal();
    f->Free();
}

TEST_F(FormBasesTest, EscRunsTheCloseButtonsOwnHandler)
{
    TF_Teste* f = NewForm<TF_Teste>(Application);
    int ownClose = 0;
    // The handler replaces whatever B_Sair had; Esc pressed in Edit2 must run it exactly once, and
    // because it calls Close itself the modal loop ends.
    f->B_Sair->OnClick = [&](TObject*) {
        ++ownClose;
        f->Close();
    };
    modals.On("F_Teste", [](FormDriver& d) { d.Focus("Edit2").Key("Esc"); });
    f->ShowModal();
    EXPECT_EQ(ownClose, 1);
    f->Free();
}

TEST_F(FormBasesTest, TitleClickRewritesTheStatement)
{
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::string field;
        std::vector<std::string> after;
    };
    // A missing marker pair is appended at the end, even when a lone ORDER BY marker sits at the
    // top or only a WHERE marker exists; a sort line already after both markers is replaced; a
    // double quote in the name is doubled, so A"B becomes "A""B".
    const Case cases[] = {
        {"no markers",
         {"select * from t"},
         "NOME",
         {"select * from t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}},
        {"ORDER BY marker on the first line",
         {"/* Clausula ORDER BY */", "select * from t"},
         "A",
         {"/* Clausula ORDER BY */", "select * from t", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
          "ORDER BY \"A\""}},
        {"WHERE marker only",
         {"select * from t", "/* Clausula WHERE */", "where a = 1"},
         "A",
         {"select * from t", "/* Clausula WHERE */", "where a = 1", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
          "ORDER BY \"A\""}},
        {"sorted before",
         {"select * from t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"A\""},
         "B",
         {"select * from t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"B\""}},
        {"quote in the name",
         {"select * from t"},
         "A\"B",
         {"select * from t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"A\"\"B\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList sql;
        for (const auto& l : c.before) {
            sql.Add(l);
        }
        // The rewrite edits the list in place, so the lines are read back from the same list.
        ReescreveOrdenacao(sql, c.field);
        std::vector<std::string> got;
        for (int i = 0; i < sql.Count(); ++i) {
            got.push_back(sql[i]);
        }
        EXPECT_EQ(got, c.after);
    }
}

TEST_F(FormBasesTest, TitleClickReopensTheQuerySortedAndRestoresTheCursorOnFailure)
{
    // Zeta gets code 1 and Alfa code 2, so Alfa coming first after the sort shows the ORDER BY
    // took effect.
    Sync();
    HostRun("insert into kavro_fis.empresa (codigo_empresa, razao_social) values (1, 'Zeta')");
    HostRun("insert into kavro_fis.empresa (codigo_empresa, razao_social) values (2, 'Alfa')");
    TQuery q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SQL().SetText("select codigo_empresa, razao_social from kavro_fis.empresa");
    q.Open();
    OrdenaPorColuna(q, "RAZAO_SOCIAL");
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL")->AsString(), "Alfa");
    // An unknown column makes the reopen fail: the error reaches the caller, the screen cursor is
    // back to default, and the rewritten sort line stays in the statement.
    EXPECT_THROW(OrdenaPorColuna(q, "NAO_EXISTE"), EDatabaseError);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(q.SQL()[q.SQL().Count() - 1], "ORDER BY \"NAO_EXISTE\"");
}

}  // namespace
