// The data grid on an in-memory dataset: default and own columns, what it shows, multi-select in
// the dataset's order, the keys (Enter under the framework's Enter rule, arrows, Tab) and the
// title, double-click, key and cell-drawing events.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "db/ClientDataSet.h"
#include "rtl/SysUtils.h"
#include "support/DataControls.h"
#include "support/VclFixture.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"

namespace {

// Orders form for the grid tests: Pedidos reads five orders from Source through Provider and feeds
// DBGrid1 through DS_Pedidos, while Edit1 gives the focus somewhere to go outside the grid. Each
// Open of Pedidos runs its after-open handler, which formats VALOR and hides the ROWID column. Key
// preview turns Enter into a column step inside the grid and into a move to the next control
// elsewhere.
class TPedidosForm : public TForm {
public:
    explicit TPedidosForm(TComponent* owner) : TForm(owner)
    {
        // The rows come from a source through a provider, so that each opening reads them again,
        // as a query does.
        Source = new TClientDataSet(this);
        Source->FieldDefs().Add("NUMERO", ftInteger);
        Source->FieldDefs().Add("CLIENTE", ftString, 30);
        Source->FieldDefs().Add("VALOR", ftFloat);
        // ROWID is the fourth field, so among the default columns it sits at index 3, the index
        // the tests show and expect hidden.
        Source->FieldDefs().Add("ROWID", ftString, 18);
        Source->CreateDataSet();
        // Of these values only 1234.5 is above 1000, so the drawing test expects one order's cells
        // in red; 0 and 10 check that whole values still show two decimals.
        const std::vector<std::tuple<int, const char*, double>> rows = {
            {101, "ANA", 1234.5}, {102, "BETO", 10}, {103, "CIDA", 99.9}, {104, "DUDA", 0}, {105, "EDU", 7}};
        for (const auto& [numero, cliente, valor] : rows) {
            Source->Append();
            Source->FieldByName("NUMERO")->SetAsInteger(numero);
            Source->FieldByName("CLIENTE")->SetAsString(cliente);
            Source->FieldByName("VALOR")->SetAsFloat(valor);
            // The row id is the number with a prefix, e.g. 101 gives "AAA101"; the tests only look
            // at its column, not its value.
            Source->FieldByName("ROWID")->SetAsString("AAA" + std::to_string(numero));
            Source->Post();
        }
        Provider = new TDataSetProvider(this);
        Provider->SetDataSet(Source);
        Pedidos = new TClientDataSet(this);
        Pedidos->SetName("Pedidos");
        Pedidos->SetProvider(Provider);
        // As the search dialogs do each time their query opens: the row id column is hidden.
        Pedidos->AfterOpen = [](TDataSet* ds) {
            // Set in the handler, so it applies after every opening; the expected texts show
            // 1234.5 as "1.234,50" and 0 as "0,00".
            ds->FieldByName("VALOR")->SetDisplayFormat("#,##0.00");
            // The grid is looked up by name through the dataset's owner; when no component of that
            // name is a TDBGrid the cast gives null and only the format is set. The first Open
            // finds it because DBGrid1 is created and named before Pedidos->Open().
            if (auto* grid = dynamic_cast<TDBGrid*>(ds->Owner()->FindComponent("DBGrid1"))) {
                for (int i = 0; i < grid->Columns().Count(); ++i) {
                    // Upper-casing lets a field name in any case match; when the grid holds own
                    // columns with no ROWID, nothing is hidden.
                    if (UpperCase(grid->Columns()[i]->FieldName()) == "ROWID") {
                        grid->Columns()[i]->SetVisible(false);
                    }
                }
            }
        };
        DS_Pedidos = new TDataSource(this);
        DS_Pedidos->SetDataSet(Pedidos);
        DBGrid1 = new TDBGrid(this);
        DBGrid1->SetParent(this);
        DBGrid1->SetName("DBGrid1");
        DBGrid1->SetDataSource(DS_Pedidos);
        Edit1 = new TEdit(this);
        Edit1->SetParent(this);
        Edit1->SetName("Edit1");
        // Opening after the grid is wired lets the after-open handler find DBGrid1's default
        // columns and hide ROWID on the very first opening.
        Pedidos->Open();
        // The framework bases' Enter rule: in a grid Enter selects the next column.
        SetKeyPreview(true);
        // Inside the grid the key is left as it is, so the grid's own key handler still gets the
        // Enter (the Enter test counts four); elsewhere it is set to 0 and the focus moves forward
        // among tab stops.
        OnKeyPress = [this](TObject*, Char& key) {
            if (key == U'\r') {
                if (auto* grid = dynamic_cast<TDBGrid*>(ActiveControl())) {
                    grid->SelectNextColumn();
                } else {
                    key = 0;
                    SelectNext(ActiveControl(), true, true);
                }
            }
        };
    }

    TClientDataSet* Source;
    TDataSetProvider* Provider;
    TClientDataSet* Pedidos;
    TDataSource* DS_Pedidos;
    TDBGrid* DBGrid1;
    TEdit* Edit1;
};

// Each test starts from a new shown TPedidosForm with a FormDriver over it and a DataControls
// helper built on that driver; data is declared after driver, so it is destroyed first.
class DBGridTest : public VclFixture {
protected:
    void SetUp() override
    {
        form = NewForm<TPedidosForm>(Application);
        form->Show();
        driver = std::make_unique<FormDriver>(*form);
        data = std::make_unique<DataControls>(*driver);
        grid = form->DBGrid1;
    }
    // Reads NUMERO of each bookmark in SelectedRows in list order by moving Pedidos onto it, so
    // afterwards the dataset rests on the last selected row; an empty list gives an empty vector.
    [[nodiscard]] std::vector<int> selectedNumbers() const
    {
        std::vector<int> numbers;
        TBookmarkList& rows = grid->SelectedRows();
        for (int i = 0; i < rows.Count(); ++i) {
            form->Pedidos->GotoBookmark(rows[i]);
            numbers.push_back(form->Pedidos->FieldByName("NUMERO")->AsInteger());
        }
        return numbers;
    }

    TPedidosForm* form = nullptr;
    TDBGrid* grid = nullptr;
    std::unique_ptr<FormDriver> driver;
    std::unique_ptr<DataControls> data;
};

TEST_F(DBGridTest, DefaultColumnsFollowTheDatasetAndOwnColumnsTakeTheirPlace)
{
    // ROWID exists but the after-open handler hid it, so only three titles show.
    EXPECT_EQ(GridTitles(*grid), (std::vector<std::string>{"NUMERO", "CLIENTE", "VALOR"}));
    grid->Columns()[3]->SetVisible(true);
    EXPECT_EQ(GridTitles(*grid), (std::vector<std::string>{"NUMERO", "CLIENTE", "VALOR", "ROWID"}));
    form->Pedidos->Close();
    form->Pedidos->Open();
    EXPECT_EQ(GridTitles(*grid), (std::vector<std::string>{"NUMERO", "CLIENTE", "VALOR"}))
        << "columns rebuilt on opening, then the after-open handler hides the row id";
    EXPECT_TRUE(GridShows(*grid, {{"101", "ANA", "1.234,50"},
                                  {"102", "BETO", "10,00"},
                                  {"103", "CIDA", "99,90"},
                                  {"104", "DUDA", "0,00"},
                                  {"105", "EDU", "7,00"}}));

    // Adding a column switches the grid to its own columns: the defaults vanish and only the two
    // added ones show, titled by caption or by field name.
    TColumn* cliente = grid->Columns().Add();
    cliente->SetFieldName("CLIENTE");
    cliente->Title().SetCaption("Nome Fantasia");
    cliente->SetWidth(120);
    TColumn* numero = grid->Columns().Add();
    numero->SetFieldName("NUMERO");
    EXPECT_EQ(grid->Columns().State(), csCustomized);
    EXPECT_EQ(GridTitles(*grid), (std::vector<std::string>{"Nome Fantasia", "NUMERO"}));
    // A column rebound at run time, as the loading-list screens switch the customer column.
    cliente->SetFieldName("VALOR");
    cliente->Title().SetCaption("Valor");
    // None of the own columns is ROWID, so the after-open handler hides nothing, and VALOR still
    // shows in its format.
    form->Pedidos->Close();
    form->Pedidos->Open();
    EXPECT_TRUE(
        GridShows(*grid, {{"1.234,50", "101"}, {"10,00", "102"}, {"99,90", "103"}, {"0,00", "104"}, {"7,00", "105"}}))
        << "own columns survive a reopening";
}

TEST_F(DBGridTest, MultiSelectKeepsTheSelectedRowsInTheDatasetsOrder)
{
    grid->SetOptions(grid->Options() + TDBGridOptions{dgMultiSelect});
    // Trace: a plain click on row 4 selects 104, Ctrl-clicks add 102, 105 and 101, and the second
    // Ctrl-click on row 5 unselects 105, leaving 104, 102, 101, which the list then holds as 101,
    // 102, 104.
    data->ClickCell("DBGrid1", 4, 1)
        .ClickCell("DBGrid1", 2, 1, {ssCtrl})
        .ClickCell("DBGrid1", 5, 1, {ssCtrl})
        .ClickCell("DBGrid1", 1, 1, {ssCtrl})
        .ClickCell("DBGrid1", 5, 1, {ssCtrl});
    EXPECT_EQ(selectedNumbers(), (std::vector<int>{101, 102, 104})) << "bookmark order, not click order";
    // The column argument of the last click, 1, becomes the selected column.
    EXPECT_EQ(grid->SelectedIndex(), 1);

    data->ClickCell("DBGrid1", 3, 0);
    EXPECT_EQ(selectedNumbers(), std::vector<int>{103}) << "a plain click selects that row alone";

    form->Pedidos->First();
    // From the first record, two Shift+Down extend the range to 101–103; the Shift+Up below gives
    // 103 back.
    driver->Key(VK_DOWN, {ssShift}).Key(VK_DOWN, {ssShift});
    EXPECT_EQ(selectedNumbers(), (std::vector<int>{101, 102, 103}));
    driver->Key(VK_UP, {ssShift});
    EXPECT_EQ(selectedNumbers(), (std::vector<int>{101, 102})) << "going back over the range unselects";
    driver->Key(VK_DOWN);
    EXPECT_TRUE(selectedNumbers().empty()) << "moving without Shift drops the selection";

    grid->SelectedRows().SelectAll();
    EXPECT_EQ(grid->SelectedRows().Count(), 5);
    // The last record is 105, so deleting it drops one bookmark of five.
    form->Pedidos->Last();
    form->Pedidos->Delete();
    EXPECT_EQ(selectedNumbers(), (std::vector<int>{101, 102, 103, 104})) << "a deleted row leaves the selection";
    form->Pedidos->Close();
    form->Pedidos->Open();
    EXPECT_EQ(grid->SelectedRows().Count(), 0) << "bookmarks of a closed dataset are gone";
}

TEST_F(DBGridTest, EnterSelectsTheNextColumnWrappingAndSkipsHiddenColumns)
{
    // Reopening rebuilds the default columns with ROWID hidden before the Enter steps begin.
    form->Pedidos->Close();
    form->Pedidos->Open();
    std::vector<Char> gridKeys;
    grid->OnKeyPress = [&](TObject*, Char& key) { gridKeys.push_back(key); };
    driver->Focus("DBGrid1");
    std::vector<int> seen;
    // From column 0 Enter gives 1, 2, then wraps past the hidden ROWID to 0, then 1.
    for (int i = 0; i < 4; ++i) {
        driver->Key(VK_RETURN);
        seen.push_back(grid->SelectedIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1})) << "the hidden ROWID column (3) is never selected";
    EXPECT_EQ(gridKeys.size(), 4U) << "the key press goes on to the grid";
    EXPECT_EQ(driver->FocusedName(), "DBGrid1");

    driver->Key(VK_LEFT).Key(VK_LEFT).Key(VK_LEFT);
    EXPECT_EQ(grid->SelectedIndex(), 0) << "arrows stop at the edge";
    driver->Key(VK_END);
    EXPECT_EQ(grid->SelectedIndex(), 2);
    // End reached column 2, the last visible one, so Tab wraps to column 0 and moves from record 1
    // to record 2.
    driver->Key(VK_TAB);
    EXPECT_EQ(grid->SelectedIndex(), 0) << "Tab past the last column goes to the next row";
    EXPECT_EQ(form->Pedidos->RecNo(), 2);
    driver->Key(VK_END, {ssCtrl});
    EXPECT_EQ(form->Pedidos->RecNo(), 5);
}

TEST_F(DBGridTest, TitleClickDoubleClickKeysAndCellDrawingReachTheirHandlers)
{
    std::vector<std::string> events;
    grid->OnTitleClick = [&](TColumn* c) { events.push_back("title " + c->FieldName()); };
    grid->OnDblClick = [&](TObject*) {
        events.push_back("dblclick " + form->Pedidos->FieldByName("NUMERO")->AsString());
    };
    grid->OnKeyDown = [&](TObject*, Word& key, TShiftState) { events.push_back("key " + std::to_string(key)); };
    // Column 1 is CLIENTE and row 3 is order 103; VK_F3 is key code 114.
    data->ClickTitle("DBGrid1", 1).DblClickCell("DBGrid1", 3, 0);
    driver->Key(VK_F3);
    EXPECT_EQ(events, (std::vector<std::string>{"title CLIENTE", "dblclick 103", "key 114"}));
    grid->SetOptions(grid->Options() - TDBGridOptions{dgTitleClick});
    data->ClickTitle("DBGrid1", 0);
    EXPECT_EQ(events.size(), 3U) << "titles are not clickable without the option";

    // A drawing handler colours the cells of large orders, reading the row being drawn.
    grid->OnDrawColumnCell = [&](TObject*, const TRect& r, int, TColumn* column, TGridDrawState state) {
        const double valor =
            form->Pedidos->ValueAt(grid->DrawingRecNo(), *form->Pedidos->FieldByName("VALOR")).AsFloat();
        if (valor > 1000 && !state.Contains(gdSelected)) {
            grid->Canvas().SetBrushColor(clRed);
            grid->DefaultDrawColumnCell(r, 0, column, state);
        }
    };
    TCanvas canvas;
    // PaintTo records each drawing step in canvas.Ops(); a red TextRect is a cell drawn after the
    // handler set the brush, and order 101 has three visible cells since ROWID is hidden.
    grid->PaintTo(canvas);
    int red = 0;
    for (const TCanvasOp& op : canvas.Ops()) {
        if (op.kind == TCanvasOp::TextRect && op.brushColor == clRed) {
            EXPECT_TRUE(op.text == "101" || op.text == "ANA" || op.text == "1.234,50") << op.text;
            ++red;
        }
    }
    EXPECT_EQ(red, 3) << "every shown cell of the one large order, nothing else";
}

}  // namespace
