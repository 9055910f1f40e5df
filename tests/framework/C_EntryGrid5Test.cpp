// The list base driven through the customer list: buttons and menu items following the rights
// and the rows, title-click sorting of a data grid and of a grid view, the criteria copy and the
// Enter rule of list forms.
#include <gtest/gtest.h>

#include "framework/U_Listagem5.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "lang/siComp.h"
#include "shell/U_Datamodule_Library.h"
#include "support/Bases.h"
#include "support/DataControls.h"
#include "support/ReportExpect.h"
#include "rtl/SysUtils.h"
#include "vcl/StdCtrls.h"

using basestest::BasesTest;
using basestest::TF_ClienteLista;

namespace {

// Unlike the detail tests, the list is created on first use but not shown. Each test shows it
// itself, after any change it needs before the first showing.
class EntryGridTest : public BasesTest {
protected:
    TF_ClienteLista& Lista()
    {
        if (lista_ == nullptr) {
            lista_ = NewForm<TF_ClienteLista>(Application);
        }
        return *lista_;
    }
    // Walks MainTable from first to last, which moves its cursor. The names come out in the order
    // the query's current ORDER BY gives.
    std::vector<std::string> Nomes()
    {
        std::vector<std::string> nomes;
        TQuery* q = Lista().MainTable;
        for (q->First(); !q->Eof(); q->Next()) {
            nomes.push_back(q->FieldByName("NOME")->AsString());
        }
        return nomes;
    }

private:
    TF_ClienteLista* lista_ = nullptr;
};

TEST_F(EntryGridTest, ButtonsAndMenuItemsFollowTheRightsAndTheRows)
{
    struct Case {
        const char* name;
        bool noInsert, noDelete, rows;
        bool novo, altera, exclui;
    };
    // The insert button follows only the insert right. Edit and print follow only whether there
    // are rows. Delete needs both rows and the delete right. For example, "no rows" gives novo
    // true and altera and exclui false.
    const Case cases[] = {
        {"every right", false, false, true, true, true, true},
        {"insert forbidden", true, false, true, false, true, true},
        {"delete forbidden", false, true, true, true, true, false},
        {"no rows", false, false, false, true, false, false},
        {"no rows, nothing allowed", true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case either keeps every row with an update that changes nothing or empties the
        // table. Closing the query at the end of the case makes the next Show read the table again
        // and work out the states anew.
        Db().RunScript(
            c.rows ? "UPDATE KAVRO.TESTE_CLIENTE SET CIDADE = CIDADE;\n" : "DELETE FROM KAVRO.TESTE_CLIENTE;\n",
            "KAVRO");
        // The middle flag stays false in every case, so only the insert and delete rights vary.
        Rights(c.noInsert, false, c.noDelete);
        TF_ClienteLista& f = Lista();
        f.Show();
        EXPECT_EQ(f.B_Novo->Enabled(), c.novo);
        EXPECT_EQ(f.Novo1->Enabled(), c.novo);
        EXPECT_EQ(f.B_Altera->Enabled(), c.altera);
        EXPECT_EQ(f.Altera1->Enabled(), c.altera);
        EXPECT_EQ(f.B_Print->Enabled(), c.altera);
        EXPECT_EQ(f.Imprime1->Enabled(), c.altera);
        EXPECT_EQ(f.B_Exclui->Enabled(), c.exclui);
        EXPECT_EQ(f.Exclui1->Enabled(), c.exclui);
        FormDriver(f).Click("B_Sair");
        f.MainTable->Close();
    }
}

TEST_F(EntryGridTest, AHiddenButtonKeepsItsStateAndTheLastDeleteDisablesTheRowButtons)
{
    Db().RunScript("DELETE FROM KAVRO.TESTE_CLIENTE WHERE ID > 1;\n", "KAVRO");
    TF_ClienteLista& f = Lista();
    // B_Print is hidden and disabled before the first Show. It stays disabled even though a row
    // exists, which would otherwise enable it.
    f.B_Localiza->SetVisible(false);
    f.B_Print->SetVisible(false);
    f.B_Print->SetEnabled(false);
    f.Show();
    EXPECT_FALSE(f.B_Print->Enabled());
    EXPECT_TRUE(f.B_Exclui->Enabled());

    dialogs.Answer("Deseja excluir registro?", mrYes);
    // Ctrl+Del deletes the only row. With the query empty, the edit and delete entries are
    // disabled, while insert stays enabled.
    FormDriver(f).Key("Ctrl+Del");
    EXPECT_TRUE(f.MainTable->IsEmpty());
    EXPECT_FALSE(f.B_Altera->Enabled());
    EXPECT_FALSE(f.Altera1->Enabled());
    EXPECT_FALSE(f.B_Exclui->Enabled());
    EXPECT_TRUE(f.B_Novo->Enabled());
}

TEST_F(EntryGridTest, ShortcutsOfTheMenuClickTheirButtons)
{
    TF_ClienteLista& f = Lista();
    f.Show();
    int filtros = 0;
    f.B_Filtro->OnClick = [&](TObject*) { ++filtros; };
    // Two scripts, one for each detail form opened: Alt+Enter opens one and Ins opens the other,
    // and both are closed with Esc. The single close answer No is registered for whichever of them
    // asks.
    modals.On("F_ClienteDetalhe", [](FormDriver& d) { d.Key("Esc"); });
    modals.On("F_ClienteDetalhe", [](FormDriver& d) { d.Key("Esc"); });
    dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
    // Ctrl+F clicks B_Filtro, whose handler was replaced by a counter that must reach exactly 1.
    FormDriver(f).Key("Alt+Enter").Key("Ins").Key("Ctrl+F");
    EXPECT_EQ(filtros, 1);
    EXPECT_EQ(modals.Opened(), (std::vector<std::string>{"TF_ClienteDetalhe", "TF_ClienteDetalhe"}));
    FormDriver(f).Key("Alt+F4");
    EXPECT_FALSE(f.Visible());
}

TEST_F(EntryGridTest, SortingTwiceByATitleKeepsOneOrderByMarkerAndTheLastColumn)
{
    TF_ClienteLista& f = Lista();
    f.Show();
    FormDriver user(f);
    // Title 1 sorts by NOME. Title 2 then sorts by CIDADE: ARVOREDO, CHAPECO, XANXERE, which gives
    // CARLA, BRUNO, ANA.
    DataControls(user).ClickTitle("G_Clientes", 1);
    EXPECT_EQ(Nomes(), (std::vector<std::string>{"ANA", "BRUNO", "CARLA"}));
    DataControls(user).ClickTitle("G_Clientes", 2);
    EXPECT_EQ(Nomes(), (std::vector<std::string>{"CARLA", "BRUNO", "ANA"}));
    // After two sorts, the statement holds one WHERE marker, one ORDER BY marker and only the last
    // column's ORDER BY line.
    EXPECT_EQ(f.MainTable->SQL().Text(),
              "select ID, NOME, CIDADE\r\n  from KAVRO.TESTE_CLIENTE\r\n/* Clausula WHERE */\r\n"
              "/* Clausula ORDER BY */\r\nORDER BY \"CIDADE\"\r\n");
    // The cursor is back to default once the sort is over.
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(EntryGridTest, TheListRewriteAddsAWhereMarkerOnlyWhenTheStatementHasNone)
{
    struct Case {
        const char* name;
        std::vector<std::string> sql;
        std::string field, direction;
        std::vector<std::string> expected;
    };
    // Four cases. Without markers, both markers and an ORDER BY line are appended. An ORDER BY
    // marker on the first line is not taken as the sort section, so a second one is appended after
    // it. With both markers in place, the old ORDER BY line is replaced. A WHERE marker at the end
    // of the only line is found, so no second one is added. The direction follows the name after a
    // space only when it is not empty, and a quote in the name is doubled.
    const Case cases[] = {
        {"no marker",
         {"select A from T"},
         "A",
         "",
         {"select A from T", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"A\""}},
        {"order-by marker on the first line",
         {"/* Clausula ORDER BY */", "select A from T"},
         "A",
         "",
         {"/* Clausula ORDER BY */", "select A from T", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
          "ORDER BY \"A\""}},
        {"both markers",
         {"select A from T", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"B\""},
         "A",
         "DESC",
         {"select A from T", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"A\" DESC"}},
        {"quote in the name",
         {"select 1 from T /* Clausula WHERE */"},
         "A\"B",
         "ASC",
         {"select 1 from T /* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"A\"\"B\" ASC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList sql;
        for (const auto& l : c.sql) {
            sql.Add(l);
        }
        ReescreveOrdenacaoLista(sql, c.field, c.direction);
        std::vector<std::string> got;
        for (int i = 0; i < sql.Count(); ++i) {
            got.push_back(sql[i]);
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(EntryGridTest, SortingAGridViewFollowsTheColumnsSortOrder)
{
    TF_ClienteLista& f = Lista();
    // A grid view bound to the list's data source, with a single column on NOME, so the rewritten
    // statement can be followed through the view's sort order.
    auto* grade = new TcxGrid(&f);
    grade->SetParent(&f);
    auto* view = grade->CreateView<TcxGridDBTableView>();
    view->DataController().SetDataSource(f.DS_MainTable);
    TcxGridDBColumn* nome = view->CreateColumn();
    nome->DataBinding().SetFieldName("NOME");
    f.Show();

    struct Case {
        TcxDataSortOrder order;
        std::vector<std::string> names;
        const char* line;
    };
    // soNone leaves the previous case's order and ORDER BY line, here DESC.
    const Case cases[] = {
        {soAscending, {"ANA", "BRUNO", "CARLA"}, "ORDER BY \"NOME\" ASC"},
        {soDescending, {"CARLA", "BRUNO", "ANA"}, "ORDER BY \"NOME\" DESC"},
        {soNone, {"CARLA", "BRUNO", "ANA"}, "ORDER BY \"NOME\" DESC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        nome->SetSortOrder(c.order);
        f.CliqueTituloCxGrid(view, nome);
        EXPECT_EQ(Nomes(), c.names);
        TStringList& sql = f.MainTable->SQL();
        // Repeated clicks keep the statement at five lines: the two lines of the query, the WHERE
        // marker at index 2, the ORDER BY marker and one ORDER BY line.
        EXPECT_EQ(sql[sql.Count() - 1], c.line);
        EXPECT_EQ(sql[sql.Count() - 2], "/* Clausula ORDER BY */");
        EXPECT_EQ(sql.IndexOf("/* Clausula WHERE */"), 2);
        EXPECT_EQ(sql.Count(), 5);
    }
}

TEST_F(EntryGridTest, AFailedSortLeavesTheRewrittenStatementAndRestoresTheCursor)
{
    TF_ClienteLista& f = Lista();
    f.Show();
    // A column on a field the query does not have.
    auto* coluna = f.G_Clientes->Columns().Add();
    coluna->SetFieldName("NAO_EXISTE");
    // The sort throws. The cursor is still put back, the query is left closed, and the rewritten
    // ORDER BY line naming the missing field stays in the statement.
    EXPECT_THROW(f.CliqueTitulo(coluna), Exception);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_FALSE(f.MainTable->Active());
    EXPECT_EQ(f.MainTable->SQL()[f.MainTable->SQL().Count() - 1], "ORDER BY \"NAO_EXISTE\"");
}

TEST_F(EntryGridTest, CriteriaAreCopiedRowByRowReplacingTheDestinationsRows)
{
    TF_ClienteLista& f = Lista();
    f.Show();
    auto linha = [](TQuery* q, const char* conector, const char* campo, const char* valor) {
        q->Append();
        q->FieldByName("conector")->SetAsString(conector);
        q->FieldByName("campo")->SetAsString(campo);
        q->FieldByName("operador")->SetAsString("=");
        q->FieldByName("valor1")->SetAsString(valor);
        q->Post();
    };
    // A second query with the same statement and update object as Q_Criterio_Filtro2. The row
    // VELHO is added to it first, so the copy has to show that the destination's rows were
    // replaced and not added to.
    auto* copia = new TQuery(&f);
    copia->SetDatabaseName("Data_Base");
    copia->SetCachedUpdates(true);
    copia->SetUpdateObject(f.Upd_Criterio);
    copia->SQL().Assign(f.Q_Criterio_Filtro2->SQL());
    copia->Open();
    linha(copia, "", "VELHO", "x");
    linha(f.Q_Criterio_Filtro2, "", "NOME", "ANA");
    linha(f.Q_Criterio_Filtro2, "E", "CIDADE", "LAGES");

    f.CopiaCriterios(copia, f.Q_Criterio_Filtro2);
    std::vector<std::vector<std::string>> got;
    for (copia->First(); !copia->Eof(); copia->Next()) {
        // The values are trimmed before the comparison.
        got.push_back({Trim(copia->FieldByName("conector")->AsString()), Trim(copia->FieldByName("campo")->AsString()),
                       Trim(copia->FieldByName("valor1")->AsString())});
    }
    EXPECT_EQ(got, (std::vector<std::vector<std::string>>{{"", "NOME", "ANA"}, {"E", "CIDADE", "LAGES"}}));

    // Closing the list forgets the criteria; the next showing starts without any.
    FormDriver(f).Click("B_Sair");
    f.Show();
    EXPECT_TRUE(f.Q_Criterio_Filtro2->IsEmpty());
}

TEST_F(EntryGridTest, EnterMovesOnEvenFromAMemoAndSelectsTheNextGridColumn)
{
    TF_ClienteLista& f = Lista();
    // KeyPreview lets the form see Enter before the focused control, so even the memo's Enter
    // moves the focus instead of adding a line.
    f.SetKeyPreview(true);
    auto* memo = new TMemo(&f);
    memo->SetName("M_Obs");
    memo->SetParent(&f);
    auto* edit = new TEdit(&f);
    edit->SetName("E_Depois");
    edit->SetParent(&f);
    f.Show();
    FormDriver user(f);
    user.Focus("M_Obs").TypeKeys("linha").Key("Enter");
    // The memo keeps only "linha", with no line break added, and the focus moves on to the next
    // control.
    EXPECT_EQ(memo->Text(), "linha");
    EXPECT_EQ(user.FocusedName(), "E_Depois");

    user.Focus("G_Clientes");
    const int ultima = static_cast<int>(f.G_Clientes->VisibleColumns().size()) - 1;
    // From the last visible column, Enter wraps to column 0 and the focus stays in the grid.
    f.G_Clientes->SetSelectedIndex(ultima);
    user.Key("Enter");
    EXPECT_EQ(f.G_Clientes->SelectedIndex(), 0);
    EXPECT_EQ(user.FocusedName(), "G_Clientes");
}

TEST_F(EntryGridTest, CaptionsAndTheListingTitleFollowTheLanguage)
{
    TF_ClienteLista& f = Lista();
    // The listing's source is the grid while Grid is set, and null once it is cleared.
    EXPECT_EQ(f.FonteListagem(), f.G_Clientes);
    f.Grid = nullptr;
    EXPECT_EQ(f.FonteListagem(), nullptr);
    EXPECT_EQ(f.TituloListagem(), "Listagem Clientes");
    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(3);
    EXPECT_EQ(f.B_Altera->Caption(), "&Edit");
    EXPECT_EQ(f.Altera1->Caption(), "&Edit");
    EXPECT_EQ(f.B_Sair->Caption(), "E&xit");
    EXPECT_EQ(f.B_Localiza->Caption(), "&Find");
    // With language 3 active, the captions and the listing title change as well.
    EXPECT_EQ(f.TituloListagem(), "ReportClientes");
}

TEST_F(EntryGridTest, PrintPreviewsAListingOfTheGridTitledByTheCaptionAndFreesIt)
{
    std::vector<TppPage> paginas;
    int previas = 0;
    bool interrompe = false;
    // The preview hook counts each preview, checks that the listing is F_Listagem5 owned by
    // Application, and copies its pages. The previous hook is saved and put back at the end.
    const TQRPreviewHook anterior = SetQRPreview([&](TQuickRep& relatorio) {
        ++previas;
        EXPECT_EQ(&relatorio, F_Listagem5);
        EXPECT_EQ(relatorio.Owner(), Application);
        paginas = relatorio.Pages();
        if (interrompe) {
            Abort();
        }
    });
    TF_ClienteLista& f = Lista();
    f.Show();
    FormDriver(f).Click("B_Print");
    ASSERT_EQ(previas, 1);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_TRUE(PageHasLine(paginas[0], "Listagem Clientes"));
    // The header line shows the fields' labels, so CIDADE appears as "Cidade".
    EXPECT_TRUE(PageHasLine(paginas[0], "ID NOME Cidade")) << "the columns under their fields' labels";
    EXPECT_TRUE(PageHasLine(paginas[0], "1 BRUNO CHAPECO"));
    EXPECT_TRUE(PageHasLine(paginas[0], "3 CARLA ARVOREDO"));
    // F_Listagem5 is null again once the preview returns: the listing was freed.
    EXPECT_EQ(F_Listagem5, nullptr);

    // Ctrl+P prints the same way; a preview that fails still frees the listing.
    interrompe = true;
    // With interrompe set, the hook calls Abort. The listing is still freed, and previas counts
    // the second preview.
    FormDriver(f).Key("Ctrl+P");
    EXPECT_EQ(previas, 2);
    EXPECT_EQ(F_Listagem5, nullptr);

    // Without a source the button does nothing.
    f.Grid = nullptr;
    // With Grid cleared there is no source, so no preview runs and the count stays 2.
    FormDriver(f).Click("B_Print");
    EXPECT_EQ(previas, 2);
    SetQRPreview(anterior);
}

}  // namespace
