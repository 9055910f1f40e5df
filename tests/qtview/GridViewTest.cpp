// The grids in real windows: a data grid's clicks reach its cells and titles; a banded view of the
// grid pack shows its bands, its rows in the colours its styles and custom-draw handler give, the
// focused row and its footer, and the user's clicks sort, focus and open rows once.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QTest>

#include "grid/GridFixture.h"
#include "support/QtViewWorld.h"
#include "vcl/DBGrids.h"

namespace {

// The grid tests' form and its five orders, with room for the grids.
class GridViewTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        form->SetClientWidth(600);
        form->SetClientHeight(300);
        grid->SetAlign(alClient);
    }

    // The viewport of the grid's widget, where its rows are drawn and clicked.
    QWidget& viewportOf(TControl& grid)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(&qt.WidgetOf(grid));
        EXPECT_NE(area, nullptr);
        return *area->viewport();
    }

    QtViewWorld qt;
};

TEST_F(GridViewTest, ADataGridsClicksReachItsCellsAndTitlesOnce)
{
    grid->Hide();
    auto* dbGrid = new TDBGrid(form);
    dbGrid->SetName("G_Pedidos");
    dbGrid->SetParent(form);
    dbGrid->SetAlign(alClient);
    dbGrid->SetDataSource(source);
    std::vector<std::string> events;
    dbGrid->OnCellClick = [&events](TColumn* c) { events.push_back("cell " + c->FieldName()); };
    dbGrid->OnTitleClick = [&events](TColumn* c) { events.push_back("title " + c->FieldName()); };
    dbGrid->OnDblClick = [&events](TObject*) { events.push_back("double"); };
    form->Show();
    QWidget& rows = viewportOf(*dbGrid);
    const int h = dbGrid->DefaultRowHeight();
    const int second = dbGrid->Columns()[0]->Width() + 5;  // in the second column, NOME

    qt.Click(rows, QPoint(second, h + h + h / 2));
    EXPECT_EQ(orders->RecNo(), 2);
    EXPECT_EQ(dbGrid->SelectedIndex(), 1);
    qt.Click(rows, QPoint(second, h / 2));
    qt.DoubleClick(rows, QPoint(5, h * 3 + h / 2));
    EXPECT_EQ(orders->RecNo(), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"cell NOME", "title NOME", "cell SEQ", "double"}));
    // Below the last row there is nothing to click but the grid itself.
    qt.Click(rows, QPoint(5, h * 6));
    EXPECT_EQ(orders->RecNo(), 3);
}

class BandedGridTest : public GridViewTest {
protected:
    void SetUp() override
    {
        GridViewTest::SetUp();
        view = grid->CreateView<TcxGridDBBandedTableView>();
        view->SetName("view_Pedido");
        level->SetGridView(view);
        view->DataController().SetDataSource(source);
        view->OptionsView().SetGroupByBox(false);
        view->OptionsView().SetFooter(true);
        TcxGridBand* fixed = view->Bands().Add();
        fixed->SetFixedKind(fkLeft);
        fixed->SetWidth(150);
        TcxGridBand* pedido = view->Bands().Add();
        pedido->SetCaption("Pedido");
        seq = column("SEQ", "Nº Pedido", 0);
        situacao = column("SITUACAO", "Situação", 0);
        nome = column("NOME", "Nome", 1);
        valor = column("VALOR", "Valor Total", 1);
        valor->Properties().SetDisplayFormat(",0.00");
        view->DataController().Summary().FooterSummaryItems().Add(valor, skSum, ",0.00");
        TcxStyle* odd = (new TcxStyleRepository(form))->CreateStyle();
        odd->SetColor(static_cast<TColor>(0xF4F4F4));
        view->Styles().SetContentOdd(odd);
        view->OnCustomDrawCell = [this](TcxCustomGridTableView*, TcxCanvas* canvas, TcxGridTableDataCellViewInfo* info,
                                        bool&) {
            if (info->GridRecord()->DisplayTexts(situacao->Index()) == "Cancelado") {
                canvas->Font().SetColor(static_cast<TColor>(0x8C008C));
                if (!info->Selected()) {
                    canvas->Brush().SetColor(static_cast<TColor>(0xE0E0FF));
                }
            }
        };
    }

    TcxGridDBBandedColumn* column(const std::string& field, const std::string& caption, int band)
    {
        TcxGridDBBandedColumn* c = view->CreateColumn();
        c->DataBinding().SetFieldName(field);
        c->SetCaption(caption);
        c->SetWidth(75);
        c->Position().SetBandIndex(band);
        return c;
    }

    // The middle of a row's cell under a column of the fixed band, in the viewport.
    QPoint cellPoint(int row, int x) const { return {x, 18 + 20 + row * view->RowHeight() + 4}; }

    TcxGridDBBandedTableView* view = nullptr;
    TcxGridDBBandedColumn* seq = nullptr;
    TcxGridDBBandedColumn* situacao = nullptr;
    TcxGridDBBandedColumn* nome = nullptr;
    TcxGridDBBandedColumn* valor = nullptr;
};

TEST_F(BandedGridTest, RowsShowTheColoursOfTheirStylesAndHandlerAndTheFooterItsSums)
{
    form->Show();
    QWidget& rows = viewportOf(*grid);
    const QImage picture = rows.grab().toImage();
    ASSERT_TRUE(NotBlank(picture));
    // Beside the text of each cell of the fixed band: row 0 focused, row 1 odd and cancelled, row 2 even.
    const int x = 148;
    EXPECT_EQ(QColor(picture.pixel(cellPoint(0, x))), QColor(0x00, 0x78, 0xD7)) << "the focused row";
    EXPECT_EQ(QColor(picture.pixel(cellPoint(1, x))), QColor(0xFF, 0xE0, 0xE0)) << "the handler's brush";
    EXPECT_EQ(QColor(picture.pixel(cellPoint(2, x))), QColor(Qt::white)) << "an even row";
    const int footerTop = rows.height() - (view->RowHeight() + 6);
    EXPECT_TRUE(HasInk(picture, QRect(225, footerTop, 75, view->RowHeight() + 6))) << "the sum under Valor Total";
    EXPECT_FALSE(HasInk(picture, QRect(150, footerTop + 3, 70, view->RowHeight()))) << "nothing under Nome";
}

TEST_F(BandedGridTest, ClicksSortFocusAndOpenRowsOnce)
{
    std::vector<std::string> events;
    view->OnCellDblClick = [&events](TcxCustomGridTableView*, TcxGridTableDataCellViewInfo* info, TMouseButton,
                                     TShiftState, bool&) { events.push_back("double " + info->Text()); };
    form->Show();
    QWidget& rows = viewportOf(*grid);

    qt.Click(rows, QPoint(40, 18 + 10));  // the header of Nº Pedido
    EXPECT_EQ(seq->SortOrder(), soAscending);
    qt.Click(rows, QPoint(40, 18 + 10));
    EXPECT_EQ(seq->SortOrder(), soDescending);
    EXPECT_EQ(view->ViewData().Rows(0)->DisplayTexts(seq->Index()), "5");

    qt.Click(rows, cellPoint(1, 100));
    EXPECT_EQ(orders->FieldByName("SEQ")->AsInteger(), 4);
    qt.DoubleClick(rows, cellPoint(2, 100));
    EXPECT_EQ(orders->FieldByName("SEQ")->AsInteger(), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"double Faturado"}));
}

}  // namespace
