// A table view over a dataset: the rows and footer it shows, cell styles from the screen's
// custom-draw handler, its own sort, the focus kept in step with the dataset, and lifetimes.
#include <gtest/gtest.h>

#include "GridFixture.h"
#include "grid/GridInput.h"
#include "grid/Hint.h"
#include "grid/Pack.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Columns are added as SEQ, NOME, SITUACAO and VALOR, so their indexes are 0 to 3 in that order,
// and record DisplayTexts calls in the tests use those indexes.
class TableViewTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        colSeq = addColumn("SEQ", "Nº");
        colNome = addColumn("NOME", "Nome");
        colSituacao = addColumn("SITUACAO", "Situação");
        colValor = addColumn("VALOR", "Valor");
        // The format's output uses "." for grouping and "," for decimals, so 1200 shows as
        // "1.200,00" and the Null value shows as "".
        colValor->Properties().SetDisplayFormat(",0.00");
    }

    TcxGridDBColumn* colSeq = nullptr;
    TcxGridDBColumn* colNome = nullptr;
    TcxGridDBColumn* colSituacao = nullptr;
    TcxGridDBColumn* colValor = nullptr;
};

// The fixture's orders as a "Valor" column in the money format shows them.
const Rows kPedidosNoFormato{
    {"1", "beta", "10,50"}, {"2", "Alfa", "1.200,00"}, {"3", "gama", ""}, {"4", "alfa", "3,25"}, {"5", "Delta", "0,00"}};

// A format a screen gives the open dataset's field (as its after-open handler does) shows in every
// cell of a column that has none of its own, the current record's and the others'.
TEST_F(TableViewTest, AFieldsFormatGivenWhileOpenShowsInTheCellsAtOnce)
{
    // Without a column format, the raw value 1200 shows as "1200" before the field gets its own
    // format.
    colValor->Properties().SetDisplayFormat("");
    colSituacao->SetVisible(false);
    EXPECT_EQ(view->DataController().DisplayTexts(1, colValor->Index()), "1200");
    // Setting the field's format on the open dataset reformats every row at once, including
    // records other than the current one.
    orders->FieldByName("VALOR")->SetDisplayFormat("#,###,###,##0.00");
    EXPECT_TRUE(GridShows(*view, {"Nº", "Nome", "Valor"},
                          kPedidosNoFormato));
}

// A date editor shows a moment held as text in its display format; a text that is no moment, and a
// column that is no date editor, show as they are.
TEST_F(TableViewTest, ADateEditorShowsAMomentHeldAsTextInItsFormat)
{
    // The text column gets a date format; each case toggles the date editor and rewrites NOME on
    // record 0.
    colNome->Properties().SetDisplayFormat("dd/mm/yyyy hh:nn");
    const struct {
        const char* texto;
        bool editor;
        const char* mostra;
    } casos[] = {
        {"11/06/2024 08:15:42", true, "11/06/2024 08:15"},
        {"11/06/2024", true, "11/06/2024 00:00"},
        {"amanhã", true, "amanhã"},
        {"11/06/2024 08:15:42", false, "11/06/2024 08:15:42"},
    };
    // Each case posts its text to record 0 and reads record 0's display text: seconds are dropped,
    // a date alone shows 00:00, a non-date text is unchanged, and without the editor the raw text
    // is shown.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        colNome->Properties().SetDateEdit(c.editor);
        orders->First();
        orders->Edit();
        orders->FieldByName("NOME")->SetAsString(c.texto);
        orders->Post();
        EXPECT_EQ(view->DataController().DisplayTexts(0, colNome->Index()), c.mostra);
    }
}

// The footer holds a count over SEQ with the prefix "Total:" and a sum over VALOR. The sum skips
// the Null: 10.5 + 1200 + 3.25 + 0 = 1213.75. Hiding Situação leaves three footer cells, with the
// Nome cell empty.
TEST_F(TableViewTest, ShowsTheDatasetRowsWithFooterSumAndCount)
{
    view->OptionsView().SetFooter(true);
    auto& footer = view->DataController().Summary().FooterSummaryItems();
    footer.Add(colSeq, skCount, "Total:,0");
    footer.Add(colValor, skSum, ",0.00");
    colSituacao->SetVisible(false);

    EXPECT_TRUE(GridShows(*view, {"Nº", "Nome", "Valor"},
                          kPedidosNoFormato));
    EXPECT_TRUE(GridFooterShows(*view, {"Total:5", "", "1.213,75"}));
    EXPECT_EQ(view->DataController().RecordCount(), 5);
    EXPECT_EQ(view->DataController().Values(1, colValor->Index()), Variant(1200.0));
    EXPECT_EQ(view->DataController().DisplayTexts(1, colValor->Index()), "1.200,00");

    // A new order and a changed one reach the footer without anything being refreshed by hand.
    addOrder({6, "Épsilon", "Pendente", 1000.0});
    orders->First();
    orders->Edit();
    orders->FieldByName("VALOR")->SetAsFloat(20.5);
    orders->Post();
    // Adding order 6 with 1000 and raising order 1 from 10.5 to 20.5 gives 1213.75 + 1000 + 10 =
    // 2223.75, over 6 orders.
    EXPECT_TRUE(GridFooterShows(*view, {"Total:6", "", "2.223,75"}));

    // Count counts the values that are there; an empty list sums to 0 and has no minimum.
    TcxDataSummaryItem* countValor = footer.Add(colValor, skCount, "");
    // A summary with no column can still be tied to a field by name.
    TcxDataSummaryItem* minValor = footer.Add(nullptr, skMin, ",0.00");
    minValor->SetFieldName("VALOR");
    // Six orders, one of them with a Null VALOR, give a count of 5; the minimum is Delta's 0.
    EXPECT_EQ(countValor->Text(), "5");
    EXPECT_EQ(minValor->Text(), "0,00");
    // On an empty dataset the count shows 0 and the sum 0,00, while the minimum's value is Null
    // and its text is empty.
    orders->EmptyDataSet();
    EXPECT_TRUE(GridShows(*view, {"Nº", "Nome", "Valor"}, Rows{}));
    EXPECT_EQ(footer.Items(0)->Text(), "Total:0");
    EXPECT_EQ(footer.Items(1)->Text(), "0,00");
    EXPECT_TRUE(minValor->Value().IsNull());
    EXPECT_EQ(minValor->Text(), "");
}

TEST_F(TableViewTest, FooterTextHandlerReplacesTheText)
{
    view->OptionsView().SetFooter(true);
    TcxDataSummaryItem* pedidos = view->DataController().Summary().FooterSummaryItems().Add(colSeq, skCount, ",0");
    // The handler receives the already formatted text and replaces it: "5" becomes "5 Pedidos",
    // and "0" becomes empty.
    pedidos->OnGetText = [](TcxDataSummaryItem*, const Variant&, bool, std::string& text) {
        text = text == "0" ? "" : text + " Pedidos";
    };
    EXPECT_EQ(FooterText(*view, *colSeq), "5 Pedidos");
    orders->EmptyDataSet();
    EXPECT_EQ(FooterText(*view, *colSeq), "");
}

// The handler colors the font by the Situação text, which it reads at index 2. A selected row
// overrides both font and brush. Only row 1 is odd, so its brush comes from the ContentOdd style.
TEST_F(TableViewTest, CustomDrawHandlerGivesEachRowItsStyle)
{
    auto* repository = new TcxStyleRepository(form);
    TcxStyle* odd = repository->CreateStyle();
    odd->SetColor(static_cast<TColor>(0xF4F4F4));
    view->Styles().SetContentOdd(odd);
    int calls = 0;
    view->OnCustomDrawCell = [&calls](TcxCustomGridTableView*, TcxCanvas* canvas, TcxGridTableDataCellViewInfo* info,
                                      bool&) {
        ++calls;
        // Other columns of the row being drawn are read through their display texts.
        std::string situacao = info->GridRecord()->DisplayTexts(2);
        if (situacao == "Cancelado") {
            canvas->Font().SetColor(clRed);
        } else if (situacao == "Faturado") {
            canvas->Font().SetColor(clGray);
        }
        if (info->GridRecord()->Selected()) {
            canvas->Font().SetColor(clWhite);
            canvas->Brush().SetColor(static_cast<TColor>(0x6A240A));
        }
        canvas->FillRect(info->Bounds());
    };
    // RecNo is 1-based, so 4 makes record index 3 current, and with no sort that record is on row
    // 3, the selected row.
    orders->SetRecNo(4);

    struct Expect {
        const char* name;
        int row;
        TColor font;
        TColor brush;
    };
    for (const Expect& e : {Expect{"plain pending row", 0, clWindowText, clWindow},
                            Expect{"cancelled row on the odd background", 1, clRed, static_cast<TColor>(0xF4F4F4)},
                            Expect{"invoiced row", 2, clGray, clWindow},
                            Expect{"selected row", 3, clWhite, static_cast<TColor>(0x6A240A)}}) {
        SCOPED_TRACE(e.name);
        TcxGridCellStyle style = view->CellStyle(e.row, colNome);
        EXPECT_EQ(style.FontColor, e.font);
        EXPECT_EQ(style.BrushColor, e.brush);
        EXPECT_EQ(style.Selected, e.row == 3);
    }
    EXPECT_EQ(view->CellStyle(1, colValor).Text, "1.200,00");

    // Painting the grid draws every shown cell through the handler.
    calls = 0;
    TCanvas canvas;
    grid->PaintTo(canvas);
    // 20 is 5 rows times 4 visible columns. `calls` is reset before painting so that calls made by
    // the CellStyle checks above are not counted.
    EXPECT_EQ(calls, 5 * 4);
    auto texts = canvas.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Situação"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Delta"), texts.end());
}

// The sort compares text without case, and equal keys keep dataset order, so Alfa (record 1) stays
// before alfa (record 3). The dataset itself keeps its order.
TEST_F(TableViewTest, SortsTheRowsItShowsWithoutMovingTheDataset)
{
    colNome->SetSortOrder(soAscending);
    // Text sorts without case; equal names keep the dataset's order.
    EXPECT_TRUE(GridShows(*view, {"Nº", "Nome", "Situação", "Valor"},
                          Rows{{"2", "Alfa", "Cancelado", "1.200,00"},
                               {"4", "alfa", "Pendente", "3,25"},
                               {"1", "beta", "Pendente", "10,50"},
                               {"5", "Delta", "Aprovado", "0,00"},
                               {"3", "gama", "Faturado", ""}}));
    EXPECT_EQ(datasetOrder(), (std::vector<std::string>{"1 beta", "2 Alfa", "3 gama", "4 alfa", "5 Delta"}));

    struct Case {
        const char* name;
        std::vector<std::pair<TcxGridDBColumn*, TcxDataSortOrder>> sort;
        std::vector<int> recordOrder;  // the rows' record indexes
    };
    // Descending by value: 1200 (record 1), 10.5 (record 0), 3.25 (record 3), 0 (record 4), then
    // the Null (record 2). By situation: Aprovado (record 4), Cancelado (record 1), Faturado
    // (record 2), then the two Pendente rows by name descending, beta (record 0) before alfa
    // (record 3).
    for (const Case& c : {Case{"descending by value, empty value last", {{colValor, soDescending}}, {1, 0, 3, 4, 2}},
                          Case{"by situation then name descending",
                               {{colSituacao, soAscending}, {colNome, soDescending}},
                               {4, 1, 2, 0, 3}},
                          Case{"no sort: dataset order", {}, {0, 1, 2, 3, 4}}}) {
        SCOPED_TRACE(c.name);
        // Sorting is cleared before each case; otherwise the previous case's columns would stay
        // sort keys.
        view->DataController().ClearSorting();
        for (const auto& [column, order] : c.sort) {
            column->SetSortOrder(order);
        }
        std::vector<int> shown;
        for (int r = 0; r < view->ViewData().RowCount(); ++r) {
            shown.push_back(view->ViewData().Rows(r)->RecordIndex());
        }
        EXPECT_EQ(shown, c.recordOrder);
    }
    view->DataController().ClearSorting();
    colSituacao->SetSortOrder(soAscending);
    // Sort indexes follow the order in which the sort orders were set, so Nome is second. Moving
    // it to index 0 pushes Situação to 1, and Nome descending puts gama first.
    colNome->SetSortOrder(soDescending);
    EXPECT_EQ(colNome->SortIndex(), 1);
    colNome->SetSortIndex(0);
    EXPECT_EQ(colSituacao->SortIndex(), 1);
    EXPECT_EQ(view->ViewData().Rows(0)->DisplayTexts(colNome->Index()), "gama");
}

TEST_F(TableViewTest, HeaderClickSortsAndTellsTheScreen)
{
    form->Show();
    std::vector<std::string> clicked;
    view->OnColumnHeaderClick = [&clicked](TcxGridTableView*, TcxGridColumn* column) {
        clicked.push_back(column->Caption() + (column->SortOrder() == soAscending    ? " asc"
                                               : column->SortOrder() == soDescending ? " desc"
                                                                                     : " none"));
    };
    // The first click sorts ascending and the second switches to descending. Shift adds SEQ as a
    // second key, while a plain click on Valor replaces all keys. The handler sees each column's
    // order after the change.
    ASSERT_EQ(UserClickGridHeader(*view, *colNome), "");
    ASSERT_EQ(UserClickGridHeader(*view, *colNome), "");
    ASSERT_EQ(UserClickGridHeader(*view, *colSeq, TShiftState{ssShift}), "");
    EXPECT_EQ(clicked, (std::vector<std::string>{"Nome asc", "Nome desc", "Nº asc"}));
    EXPECT_EQ(view->SortedColumns(), (std::vector<TcxGridColumn*>{colNome, colSeq}));
    ASSERT_EQ(UserClickGridHeader(*view, *colValor), "");
    EXPECT_EQ(view->SortedColumns(), (std::vector<TcxGridColumn*>{colValor}));

    // A view without column sorting leaves the order to the screen's handler (it re-sorts the query).
    view->DataController().ClearSorting();
    // With column sorting off, the click still runs the handler but leaves the column unsorted.
    view->OptionsCustomize().SetColumnSorting(false);
    ASSERT_EQ(UserClickGridHeader(*view, *colNome), "");
    EXPECT_TRUE(view->SortedColumns().empty());
    EXPECT_EQ(clicked.back(), "Nome none");

    grid->SetEnabled(false);
    // On a disabled grid the click helper returns a message instead of "" and no click is made.
    EXPECT_EQ(UserClickGridHeader(*view, *colNome), "cxGrid1 is disabled");
}

TEST_F(TableViewTest, FocusFollowsTheDatasetBothWays)
{
    colNome->SetSortOrder(soAscending);  // rows: 2 Alfa, 4 alfa, 1 beta, 5 Delta, 3 gama
    std::vector<std::string> changes;
    view->OnFocusedRecordChanged = [&changes](TcxCustomGridTableView*, TcxCustomGridRecord* previous,
                                              TcxCustomGridRecord* focused, bool) {
        changes.push_back((previous ? previous->DisplayTexts(0) : "-") + ">" +
                          (focused ? focused->DisplayTexts(0) : "-"));
    };
    auto& dc = view->DataController();
    EXPECT_EQ(dc.FocusedRecordIndex(), 0);
    // Order 1 (record 0) is current, and it sits on row 2 of the sorted rows.
    EXPECT_EQ(dc.FocusedRowIndex(), 2);

    // Last makes Delta (record 4) current, which is on row 3; the event records "1>5", because
    // display text 0 is SEQ.
    orders->Last();
    EXPECT_EQ(dc.FocusedRecordIndex(), 4);
    EXPECT_EQ(dc.FocusedRowIndex(), 3);
    EXPECT_TRUE(view->ViewData().Rows(3)->Focused());

    // Focusing row 0 moves the dataset to order 2 ("5>2"); clicking row 4 moves it to gama, order
    // 3 ("2>3").
    dc.SetFocusedRowIndex(0);
    EXPECT_EQ(orders->FieldByName("SEQ")->AsInteger(), 2);
    form->Show();
    ASSERT_EQ(UserClickGridCell(*view, 4, *colNome), "");
    EXPECT_EQ(orders->FieldByName("SEQ")->AsInteger(), 3);
    EXPECT_TRUE(grid->Focused());
    // Edits of the focused record do not move the focus.
    orders->Edit();
    orders->FieldByName("VALOR")->SetAsFloat(7);
    orders->Post();
    EXPECT_EQ(changes, (std::vector<std::string>{"1>5", "5>2", "2>3"}));

    // The record being inserted is a record of the view, focused at its place.
    orders->Append();
    EXPECT_EQ(dc.RecordCount(), 6);
    EXPECT_EQ(dc.FocusedRecordIndex(), 5);
    EXPECT_EQ(changes.back(), "3>");
    orders->FieldByName("SEQ")->SetAsInteger(9);
    orders->FieldByName("NOME")->SetAsString("Zeta");
    EXPECT_EQ(dc.DisplayTexts(5, colNome->Index()), "Zeta");
    // After Post, "Zeta" sorts last, on row 5, still focused. No new event runs, since it is the
    // same record.
    orders->Post();
    EXPECT_EQ(view->ViewData().Rows(5)->DisplayTexts(colNome->Index()), "Zeta");
    EXPECT_TRUE(view->ViewData().Rows(5)->Focused());
    EXPECT_EQ(changes.size(), 4u);  // the posted record is the one that was being inserted

    // Writing through the data controller edits the record it names.
    dc.SetValues(dc.FilteredRecordIndex(0), colValor->Index(), Variant(99.0));
    dc.Post();
    EXPECT_EQ(orders->FieldByName("SEQ")->AsInteger(), 2);
    EXPECT_EQ(orders->FieldByName("VALOR")->AsFloat(), 99.0);
}

TEST_F(TableViewTest, DoubleClickFocusesTheRowThenRunsTheHandlers)
{
    form->Show();
    std::vector<std::string> events;
    view->OnCellDblClick = [&](TcxCustomGridTableView*, TcxGridTableDataCellViewInfo* info, TMouseButton, TShiftState,
                               bool&) {
        events.push_back("cell " + info->Text() + " " + orders->FieldByName("NOME")->AsString());
    };
    view->OnDblClick = [&](TObject*) { events.push_back("view"); };
    // Row 3 is alfa. The cell handler already sees the dataset on alfa, and it runs before the
    // view's handler. Row 7 does not exist among five rows, so the helper reports it.
    ASSERT_EQ(UserDblClickGridCell(*view, 3, *colNome), "");
    EXPECT_EQ(events, (std::vector<std::string>{"cell alfa alfa", "view"}));
    EXPECT_EQ(UserDblClickGridCell(*view, 7, *colNome), "the view shows no row 7");
}

TEST_F(TableViewTest, ReferencesAreClearedWhenTheirTargetsGo)
{
    view->OptionsView().SetFooter(true);
    TcxDataSummaryItem* sum = view->DataController().Summary().FooterSummaryItems().Add(colValor, skSum, ",0.00");
    auto* repository = new TcxStyleRepository(form);
    view->Styles().SetContent(repository->CreateStyle());

    // Deleting each target clears the reference held to it: the summary's column, the view's
    // content style and the data controller's source. With no source, the view shows no rows.
    delete colValor;
    EXPECT_EQ(sum->Column(), nullptr);
    EXPECT_EQ(view->ColumnCount(), 3);
    delete repository;
    EXPECT_EQ(view->Styles().Content(), nullptr);
    delete source;
    EXPECT_EQ(view->DataController().DataSource(), nullptr);
    EXPECT_TRUE(GridShows(*view, {"Nº", "Nome", "Situação"}, Rows{}));

    // Views, levels and columns are the form's components and go with the grid.
    EXPECT_NE(form->FindComponent("cxGrid1DBTableView1"), nullptr);
    delete grid;
    EXPECT_EQ(form->FindComponent("cxGrid1DBTableView1"), nullptr);
    // The source, repository and grid are gone, and the grid took its view, level and columns with
    // it, so only the dataset remains among the form's components.
    EXPECT_EQ(form->ComponentCount(), 1);  // the dataset
}

}  // namespace

namespace {

TEST_F(TableViewTest, ColumnDisplayTextHandlerMapsValuesToTexts)
{
    // The record can be null, so the check guards it. RecNo 2 makes record index 1 current, so
    // only Alfa's "Can" gets the star.
    colSituacao->OnGetDisplayText = [](TcxCustomGridTableItem*, TcxCustomGridRecord* record, std::string& text) {
        text = text.substr(0, 3) + (record != nullptr && record->Focused() ? "*" : "");
    };
    orders->SetRecNo(2);
    EXPECT_TRUE(GridShows(*view, {"Nº", "Nome", "Situação", "Valor"},
                          Rows{{"1", "beta", "Pen", "10,50"},
                               {"2", "Alfa", "Can*", "1.200,00"},
                               {"3", "gama", "Fat", ""},
                               {"4", "alfa", "Pen", "3,25"},
                               {"5", "Delta", "Apr", "0,00"}}));
}

TEST_F(TableViewTest, LosingTheFocusToNoRecordRunsNoHandler)
{
    // The screen's data source is created after the grid, so the form frees it first.
    auto* late = new TDataSource(form);
    late->SetDataSet(orders);
    // The view now uses a source created after the grid, so freeing the form frees this source
    // first.
    view->DataController().SetDataSource(late);
    int calls = 0;
    view->OnFocusedRecordChanged = [&calls](TcxCustomGridTableView*, TcxCustomGridRecord*, TcxCustomGridRecord*, bool) {
        ++calls;
    };
    // Next fires one event and emptying fires none. The added order takes the focus and fires the
    // second event, and freeing the form fires none.
    orders->Next();
    EXPECT_EQ(calls, 1);
    // Emptying loses the focus without an event; a record added takes it again.
    orders->EmptyDataSet();
    EXPECT_EQ(calls, 1);
    addOrder({7, "Eta", "Pendente", 1.0});
    EXPECT_EQ(calls, 2);
    form->Free();
    form = nullptr;
    EXPECT_EQ(calls, 2);
}

}  // namespace

namespace {

TEST_F(TableViewTest, TheMouseOverTheGridTellsTheViewWhatLiesUnderItAndAHintShowsWhereAsked)
{
    form->Show();
    colSituacao->SetVisible(false);
    std::vector<std::string> events;
    view->OnMouseMove = [&](TObject* sender, TShiftState, int x, int y) {
        EXPECT_EQ(sender, view);
        // The hit test tells a data cell, with its column and row, apart from a point outside any
        // cell; a header point still reports the column under it.
        const TcxGridHitTest hit = view->GetHitTest(x, y);
        events.push_back(hit.DataCell ? "cell " + hit.Column->Caption() + " " + std::to_string(hit.RowIndex) + " " +
                                            hit.GridRecord->DisplayTexts(hit.Column->Index())
                                      : std::string("outside ") + (hit.Column != nullptr ? hit.Column->Caption() : ""));
    };
    view->OnMouseLeave = [&](TObject*) { events.push_back("left"); };
    const TRect valor = view->CellBounds(1, colValor);
    // Inside row 1's Valor cell, then at (1,1) in the header, then 5 pixels below the last row in
    // the Valor column, then leaving the grid.
    UserMouseMove(*grid, valor.Left + 1, valor.Top + 1);
    UserMouseMove(*grid, 1, 1);                                                      // the header
    UserMouseMove(*grid, valor.Left + 1, view->CellBounds(4, colValor).Bottom + 5);  // below the rows
    UserMouseLeave(*grid);
    EXPECT_EQ(events, (std::vector<std::string>{"cell Valor 1 1.200,00", "outside Nº", "outside Valor", "left"}));

    grid->SetLeft(30);
    grid->SetTop(40);
    form->SetLeft(100);
    form->SetTop(200);
    // Screen point = form offset + grid offset + client point: 100+30+5 = 135 and 200+40+6 = 246.
    EXPECT_EQ(grid->ClientToScreen(Point(5, 6)), Point(135, 246));

    // The hint controller has no owner and lives on the stack; ShowCount counts the single
    // ShowHint call.
    TcxHintStyleController hints(nullptr);
    hints.ShowHint(135, 246, "", "Dica");
    EXPECT_TRUE(hints.HintShown());
    EXPECT_EQ(hints.HintText(), "Dica");
    EXPECT_EQ(hints.HintPosition(), Point(135, 246));
    hints.HideHint();
    EXPECT_FALSE(hints.HintShown());
    EXPECT_EQ(hints.ShowCount(), 1);
}

}  // namespace
