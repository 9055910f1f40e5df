// What the user does to a view beyond reading it: a check-box cell toggled and posted at once in
// its order of events, the view's own filter that the rows and footers follow without touching
// the dataset, and the view as the console prints it.
#include <gtest/gtest.h>

#include "GridFixture.h"
#include "grid/GridInput.h"
#include "rtl/Exceptions.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Rebuilds the orders dataset with an integer MARCA field and adds three orders. It sets MARCA to
// 0 on each, so every check box starts unchecked rather than empty. The columns show SEQ,
// SITUACAO, VALOR with two decimals, and MARCA as a check box posted as soon as it toggles.
class CheckFilterTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        orders->Close();
        // The field def is added while the dataset is closed, so CreateDataSet builds the dataset
        // with it.
        orders->FieldDefs().Add("MARCA", ftInteger);
        orders->CreateDataSet();
        for (const OrderRow& r : std::vector<OrderRow>{
                 {1, "beta", "Pendente", 10.5}, {2, "Alfa", "Cancelado", 1200.0}, {3, "gama", "Pendente", 7.0}}) {
            addOrder(r);
        }
        orders->First();
        for (orders->First(); !orders->Eof(); orders->Next()) {
            orders->Edit();
            orders->FieldByName("MARCA")->SetAsInteger(0);
            orders->Post();
        }
        orders->First();
        colSeq = addColumn("SEQ", "Nº");
        colSituacao = addColumn("SITUACAO", "Situação");
        colValor = addColumn("VALOR", "Valor");
        colValor->Properties().SetDisplayFormat(",0.00");
        colMarca = addColumn("MARCA", "Imprime");
        // Checked stores 1, and unchecked stores 0.
        colMarca->Properties().SetCheckBox(Variant(1), Variant(0));
        colMarca->Properties().SetImmediatePost(true);
        form->Show();
    }

    TcxGridDBColumn* colSeq = nullptr;
    TcxGridDBColumn* colSituacao = nullptr;
    TcxGridDBColumn* colValor = nullptr;
    TcxGridDBColumn* colMarca = nullptr;
};

TEST_F(CheckFilterTest, ACheckBoxCellIsEditedChangedAndPostedInThatOrder)
{
    std::vector<std::string> eventos;
    orders->BeforeEdit = [&eventos](TDataSet*) { eventos.push_back("BeforeEdit"); };
    colMarca->Properties().OnEditValueChanged = [&eventos, this](TObject*) {
        eventos.push_back("changed to " + orders->FieldByName("MARCA")->AsString());
    };
    orders->BeforePost = [&eventos](TDataSet*) { eventos.push_back("BeforePost"); };
    ASSERT_EQ(UserToggleGridCheck(*view, 1, *colMarca), "");
    // The toggle edits the record, the change handler already sees 1 in the field, and then the
    // record is posted.
    EXPECT_EQ(eventos, (std::vector<std::string>{"BeforeEdit", "changed to 1", "BeforePost"}));
    EXPECT_EQ(orders->State(), dsBrowse);
    EXPECT_EQ(view->DataController().FocusedRowIndex(), 1);
    EXPECT_EQ(view->ViewData().Rows(1)->DisplayTexts(colMarca->Index()), "1");
    ASSERT_EQ(UserToggleGridCheck(*view, 1, *colMarca), "");
    EXPECT_EQ(view->ViewData().Rows(1)->DisplayTexts(colMarca->Index()), "0");

    // A post that fails puts the record back as it was.
    orders->BeforePost = [](TDataSet*) { throw Exception("recusado"); };
    EXPECT_THROW(view->ToggleCheck(0, colMarca), Exception);
    EXPECT_EQ(orders->State(), dsBrowse);
    EXPECT_EQ(view->ViewData().Rows(0)->DisplayTexts(colMarca->Index()), "0");

    // Only an editable check-box column takes a toggle.
    EXPECT_NE(UserToggleGridCheck(*view, 0, *colValor), "");
    colMarca->Options().SetEditing(false);
    EXPECT_NE(UserToggleGridCheck(*view, 0, *colMarca), "");
}

// The change handler sees the toggled value in the field; writing the old one back and aborting
// leaves the record as it was, silently.
TEST_F(CheckFilterTest, TheChangeHandlerSeesTheNewValueAndMayTakeItBack)
{
    std::vector<std::string> vistos;
    colMarca->Properties().OnChange = [&vistos, this](TObject* sender) {
        EXPECT_EQ(sender, colMarca);
        vistos.push_back(orders->FieldByName("SEQ")->AsString() + "=" + orders->FieldByName("MARCA")->AsString());
        if (orders->FieldByName("SEQ")->AsInteger() == 2) {
            // For SEQ 2 the handler writes back 0 and aborts. Abort brings no dialog, and SEQ 1
            // keeps its 1.
            orders->FieldByName("MARCA")->SetAsInteger(0);
            Abort();
        }
    };
    ASSERT_EQ(UserToggleGridCheck(*view, 0, *colMarca), "");
    ASSERT_EQ(UserToggleGridCheck(*view, 1, *colMarca), "");
    EXPECT_EQ(vistos, (std::vector<std::string>{"1=1", "2=1"}));
    EXPECT_TRUE(dialogs.Shown().empty()) << "the abort is silent";
    EXPECT_EQ(orders->State(), dsBrowse);
    EXPECT_EQ(view->ViewData().Rows(0)->DisplayTexts(colMarca->Index()), "1");
    EXPECT_EQ(view->ViewData().Rows(1)->DisplayTexts(colMarca->Index()), "0");
}

TEST_F(CheckFilterTest, TheViewsFilterNarrowsTheRowsAndFootersButNotTheDataset)
{
    view->OptionsView().SetFooter(true);
    view->DataController().Summary().FooterSummaryItems().Add(colValor, skSum, ",0.00");
    TcxDataFilterCriteria& filtro = view->DataController().Filter();
    filtro.AddItem(colSituacao, foEqual, Variant("Pendente"));
    // Added items do nothing until the filter is activated.
    EXPECT_EQ(view->ViewData().RowCount(), 3);  // not active yet
    filtro.SetActive(true);
    EXPECT_TRUE(GridShows(*view, {"Nº", "Situação", "Valor", "Imprime"},
                          Rows{{"1", "Pendente", "10,50", "0"}, {"3", "Pendente", "7,00", "0"}}));
    // Only SEQ 1 and 3 are summed, 10,5 + 7 = 17,50, while the dataset still holds all three.
    EXPECT_TRUE(GridFooterShows(*view, {"", "", "17,50", ""}));
    EXPECT_EQ(orders->RecordCount(), 3);
    EXPECT_EQ(filtro.FilterText(), "Situação = Pendente");

    struct Caso {
        TcxFilterOperatorKind op;
        Variant valor;
        std::vector<std::string> seqs;
    };
    // With values 10,5, 1200 and 7: greater than 8 keeps SEQ 1 and 2, at most 10,5 keeps 1 and 3,
    // and other than 7 keeps 1 and 2.
    const Caso casos[] = {
        {foGreater, Variant(8.0), {"1", "2"}},
        {foLessEqual, Variant(10.5), {"1", "3"}},
        {foNotEqual, Variant(7.0), {"1", "2"}},
    };
    for (const Caso& c : casos) {
        // Clearing the items leaves the filter active, so each new item narrows the rows at once.
        filtro.Clear();
        filtro.AddItem(colValor, c.op, c.valor);
        std::vector<std::string> seqs;
        for (int i = 0; i < view->ViewData().RowCount(); ++i) {
            seqs.push_back(view->ViewData().Rows(i)->DisplayTexts(colSeq->Index()));
        }
        EXPECT_EQ(seqs, c.seqs);
    }
    filtro.Clear();
    // The like pattern matches only "Cancelado".
    filtro.AddItem(colSituacao, foLike, Variant("%cel%"));
    EXPECT_EQ(view->ViewData().RowCount(), 1);
    // A column that goes takes its filter items along.
    delete colSituacao;
    colSituacao = nullptr;
    EXPECT_EQ(filtro.Count(), 0);
    EXPECT_EQ(view->ViewData().RowCount(), 3);
}

TEST_F(CheckFilterTest, TheViewsFilterAppliedToTheDatasetNarrowsItUntilTakenOffAgain)
{
    // The dataset's own filtering stays under the view's and comes back afterwards.
    int propria = 0;
    // The dataset's own handler drops SEQ 3; propria counts its calls to show it was consulted.
    orders->OnFilterRecord = [&propria](TDataSet* d, bool& aceita) {
        ++propria;
        aceita = d->FieldByName("SEQ")->AsInteger() != 3;
    };
    TcxDataFilterCriteria& filtro = view->DataController().Filter();
    filtro.AddItem(colValor, foLess, Variant(100.0));
    filtro.SetActive(true);
    filtro.ApplyToDataSet();
    EXPECT_TRUE(filtro.AppliedToDataSet());
    EXPECT_TRUE(orders->Filtered());
    // Under 100 keeps SEQ 1 and 3, and the dataset's handler drops 3, leaving SEQ 1 alone.
    EXPECT_EQ(orders->RecordCount(), 1);
    EXPECT_EQ(orders->FieldByName("SEQ")->AsInteger(), 1);
    EXPECT_GT(propria, 0);
    filtro.RemoveFromDataSet();
    EXPECT_FALSE(filtro.AppliedToDataSet());
    EXPECT_FALSE(orders->Filtered());
    EXPECT_EQ(orders->RecordCount(), 3);
    // Removing the view's filter keeps the dataset's own handler, which alone hides SEQ 3 once
    // filtering is on.
    ASSERT_TRUE(orders->OnFilterRecord);
    orders->SetFiltered(true);
    EXPECT_EQ(orders->RecordCount(), 2);
    orders->SetFiltered(false);

    // An inactive filter leaves the dataset as it is.
    filtro.SetActive(false);
    // With the filter inactive, ApplyToDataSet leaves the dataset unfiltered.
    filtro.ApplyToDataSet();
    EXPECT_FALSE(orders->Filtered());
    EXPECT_EQ(orders->RecordCount(), 3);
    filtro.RemoveFromDataSet();
}

TEST_F(CheckFilterTest, TheConsolePrintsCaptionsRowsAndFooter)
{
    view->OptionsView().SetFooter(true);
    view->DataController().Summary().FooterSummaryItems().Add(colValor, skSum, ",0.00");
    // Captions and cells are joined by " | ". The footer line has blanks where there is no
    // summary, and 10,5 + 1200 + 7 gives 1.217,50.
    EXPECT_EQ(
        grid->ConsoleLines(),
        (std::vector<std::string>{"Nº | Situação | Valor | Imprime", "1 | Pendente | 10,50 | 0",
                                  "2 | Cancelado | 1.200,00 | 0", "3 | Pendente | 7,00 | 0", " |  | 1.217,50 | "}));
}

}  // namespace
