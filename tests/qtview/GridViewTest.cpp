// The grids in real windows: a data grid's clicks reach its cells and titles; a banded view of the
// grid pack shows its bands, its rows in the colours its styles and custom-draw handler give, the
// focused row and its footer, and the user's clicks sort, focus and open rows once; a table view
// is moved through with the keys and edited with its cells' editors, the mouse over it reaches its
// handlers, and the grid pack's stand-alone editors take the user's picks.
#include <gtest/gtest.h>

#include <map>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>

#include "grid/Editors.h"
#include "grid/GridFixture.h"
#include "grid/Hint.h"
#include "rtl/SysUtils.h"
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
    // The columns start after the indicator.
    const int first = dbGrid->IndicatorWidth() + 5;
    ASSERT_GT(first, 5);
    const int second = first + dbGrid->Columns()[0]->Width();  // in the second column, NOME

    qt.Click(rows, QPoint(second, h + h + h / 2));
    EXPECT_EQ(orders->RecNo(), 2);
    EXPECT_EQ(dbGrid->SelectedIndex(), 1);
    qt.Click(rows, QPoint(second, h / 2));
    qt.DoubleClick(rows, QPoint(first, h * 3 + h / 2));
    EXPECT_EQ(orders->RecNo(), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"cell NOME", "title NOME", "cell SEQ", "double"}));
    // Below the last row, and on the indicator, there is nothing to click but the grid itself.
    qt.Click(rows, QPoint(first, h * 6));
    qt.Click(rows, QPoint(2, h + h / 2));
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

// A read-only memo cell shows its lines from the top and, under the mouse, its whole text (a row
// has room for one line only); a plain cell shows no such tip, and typing changes neither.
TEST_F(GridViewTest, AMemoCellShowsItsWholeTextUnderTheMouseAndTakesNoTyping)
{
    TcxGridDBColumn* nome = addColumn("NOME", "Nome");
    TcxGridDBColumn* motivo = addColumn("SITUACAO", "Motivo");
    motivo->Properties().SetMemo(true);
    motivo->Properties().SetReadOnly(true);
    ASSERT_TRUE(orders->Locate("SEQ", Variant(2)));
    orders->Edit();
    orders->FieldByName("SITUACAO")->SetAsString("Cartao\r\nexpirado");
    orders->Post();
    form->Show();
    qt.View().Refresh();
    QWidget& rows = viewportOf(*grid);

    QTest::mouseMove(&rows, GridCellRect(qt.View(), *view, 1, *motivo).center());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "Cartao\nexpirado");
    QTest::mouseMove(&rows, GridCellRect(qt.View(), *view, 1, *nome).center());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) << "a plain cell shows its text in place";

    qt.Click(rows, GridCellRect(qt.View(), *view, 1, *motivo).center());
    ASSERT_EQ(view->FocusedItem(), motivo);
    qt.Type(*grid, "x");
    qt.Key(*grid, Qt::Key_Return);
    EXPECT_EQ(orders->FieldByName("SITUACAO")->AsString(), "Cartao\r\nexpirado");
    EXPECT_EQ(orders->State(), dsBrowse);
}

// A number column shows to the right; one whose screen gives its texts (a status code by its name)
// once stood to the right too, as if its names were numbers.
TEST_F(GridViewTest, NumbersStandRightAndTheTextsOfACodedColumnLeft)
{
    addColumn("VALOR", "Valor");
    TcxGridDBColumn* codigo = addColumn("SEQ", "Situação");
    codigo->OnGetDisplayText = [](TcxCustomGridTableItem*, TcxCustomGridRecord*, std::string& texto) {
        texto = "Autorizado " + texto;
    };
    form->Show();
    qt.View().Refresh();
    QWidget& widget = qt.WidgetOf(*grid);
    (void)widget.grab();  // the cells are told as they are painted
    std::map<std::string, std::string> alinhamento;
    for (const QVariant& item : widget.property("shownCells").toList()) {
        const QVariantMap cell = item.toMap();
        alinhamento[cell["field"].toString().toStdString()] = cell["align"].toString().toStdString();
    }
    EXPECT_EQ(alinhamento["VALOR"], "right");
    EXPECT_EQ(alinhamento["SEQ"], "left");
}

}  // namespace

namespace {

// An editable table view of the grid tests' orders in a window: names typed, values in a number
// editor, the key as a check box, a button on the situation, and the grid pack's stand-alone
// editors beside it.
class EditingGridTest : public GridViewTest {
protected:
    void SetUp() override
    {
        GridViewTest::SetUp();
        view->OptionsBehavior().SetGoToNextCellOnEnter(true);
        view->OptionsBehavior().SetFocusCellOnTab(true);
        nome = addColumn("NOME", "Nome");
        valor = addColumn("VALOR", "Valor");
        valor->Properties().SetCurrencyEdit(2);
        marca = addColumn("SEQ", "Marca");
        marca->Properties().SetCheckBox(Variant(1), Variant(0));
        situacao = addColumn("SITUACAO", "Situação");
        situacao->Properties().SetButtonEdit(true);
        situacao->Properties().OnButtonClick = [this](TObject*, int) { buttons.push_back(orders->RecNo()); };
        form->SetClientHeight(150);
        form->Show();
    }

    void clickCell(int row, TcxGridColumn& column)
    {
        qt.View().Refresh();
        const QRect cell = GridCellRect(qt.View(), *view, row, column);
        ASSERT_FALSE(cell.isEmpty());
        qt.Click(viewportOf(*grid), cell.center());
    }

    TcxGridDBColumn* nome = nullptr;
    TcxGridDBColumn* valor = nullptr;
    TcxGridDBColumn* marca = nullptr;
    TcxGridDBColumn* situacao = nullptr;
    std::vector<int> buttons;
};

TEST_F(EditingGridTest, TheKeysMoveTheFocusThroughCellsRowsAndPages)
{
    clickCell(0, *nome);
    ASSERT_TRUE(grid->Focused());
    const struct {
        int key;
        Qt::KeyboardModifiers shift;
        int row;
        const char* column;
    } passos[] = {
        {Qt::Key_Down, Qt::NoModifier, 1, "Nome"},        {Qt::Key_Tab, Qt::NoModifier, 1, "Valor"},
        {Qt::Key_End, Qt::NoModifier, 1, "Situação"},     {Qt::Key_Home, Qt::NoModifier, 1, "Nome"},
        {Qt::Key_PageDown, Qt::NoModifier, 4, "Nome"},    {Qt::Key_Up, Qt::NoModifier, 3, "Nome"},
        {Qt::Key_Home, Qt::ControlModifier, 0, "Nome"},   {Qt::Key_End, Qt::ControlModifier, 4, "Nome"},
        {Qt::Key_PageUp, Qt::NoModifier, 0, "Nome"},      {Qt::Key_Return, Qt::NoModifier, 0, "Valor"},
        {Qt::Key_Tab, Qt::ShiftModifier, 0, "Nome"},
    };
    for (const auto& p : passos) {
        qt.Key(*grid, p.key, p.shift);
        SCOPED_TRACE(QKeySequence(p.key | p.shift).toString().toStdString());
        EXPECT_EQ(view->DataController().FocusedRowIndex(), p.row);
        ASSERT_NE(view->FocusedItem(), nullptr);
        EXPECT_EQ(view->FocusedItem()->Caption(), p.column);
    }
    // The focused row stays in sight in a grid that shows fewer rows than it holds.
    qt.Key(*grid, Qt::Key_End, Qt::ControlModifier);
    qt.View().Refresh();
    EXPECT_TRUE(viewportOf(*grid).rect().contains(GridCellRect(qt.View(), *view, 4, *nome)));
}

TEST_F(EditingGridTest, TheCellsTakeWhatTheirEditorsTake)
{
    const struct {
        const char* caso;
        TcxGridColumn* column;
        int row;
        const char* typed;
        int end;  // the key that ends the edit
        const char* field;
        const char* stored;
    } casos[] = {
        {"a name typed and entered", nome, 0, "Zeta", Qt::Key_Return, "NOME", "Zeta"},
        {"Esc drops what was typed", nome, 1, "Xi", Qt::Key_Escape, "NOME", "Alfa"},
        {"a number with the decimal comma", valor, 2, "12,5", Qt::Key_Return, "VALOR", "12,5"},
        {"letters are no number", valor, 3, "ab", Qt::Key_Return, "VALOR", "3,25"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        clickCell(c.row, *c.column);
        qt.Type(*grid, c.typed);
        qt.Key(*grid, c.end);
        EXPECT_EQ(orders->FieldByName(c.field)->AsString(), c.stored);
    }
    // The check box toggles under a click; the button of a button edit clicks it.
    clickCell(0, *marca);
    EXPECT_EQ(orders->FieldByName("SEQ")->AsInteger(), 0);
    const QRect cell = GridCellRect(qt.View(), *view, 1, *situacao);
    qt.Click(viewportOf(*grid), QPoint(cell.right() - 4, cell.center().y()));
    EXPECT_EQ(buttons, (std::vector<int>{2}));
}

TEST_F(EditingGridTest, TheStandAloneEditorsTakeTheUsersPicks)
{
    auto* combo = new TcxComboBox(form);
    combo->SetName("cxCombo");
    combo->SetParent(form);
    combo->Items().Add("XLS");
    combo->Items().Add("XLSX");
    auto* radio = new TcxRadioGroup(form);
    radio->SetName("cxRadio");
    radio->SetParent(form);
    radio->Items().Add("Venda");
    radio->Items().Add("Distribuição");
    auto* data = new TcxDateEdit(form);
    data->SetName("cxData");
    data->SetParent(form);
    int changes = 0;
    data->Properties().OnChange = [&changes](TObject*) { ++changes; };
    for (TWinControl* c : std::initializer_list<TWinControl*>{combo, radio, data}) {
        c->SetTabStop(true);
    }
    grid->SetAlign(alNone);

    auto* box = qobject_cast<QComboBox*>(&qt.WidgetOf(*combo));
    ASSERT_NE(box, nullptr);
    qt.Click(*box);
    emit box->activated(1);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "XLSX");

    QWidget& group = qt.WidgetOf(*radio);
    const QList<QRadioButton*> items = group.findChildren<QRadioButton*>();
    ASSERT_EQ(items.size(), 2);
    qt.Click(group, items[1]->geometry().center());
    EXPECT_EQ(radio->ItemIndex(), 1);
    EXPECT_EQ(Shown(*items[1]), "(o) Distribuição");

    // The calendar drops down under the box; the day clicked is the edit's.
    QtViewWorld::WhenShown([] {
        auto* calendar = QApplication::activePopupWidget()->findChild<QCalendarWidget*>();
        ASSERT_NE(calendar, nullptr);
        emit calendar->clicked(QDate(2024, 6, 12));
    });
    qt.Click(qt.WidgetOf(*data));
    EXPECT_EQ(DateToStr(data->Date()), "12/06/2024");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Shown(qt.WidgetOf(*data)), "12/06/2024");
}

// The mouse over a cell reaches the view's handler at that cell of the grid's own coordinates, and
// the hint the handler shows comes up where the mouse is.
TEST_F(EditingGridTest, TheMouseOverACellReachesTheViewAndItsHintShows)
{
    auto* hints = new TcxHintStyleController(form);
    std::vector<std::string> over;
    view->OnMouseMove = [this, hints, &over](TObject*, TShiftState, int x, int y) {
        const TcxGridHitTest at = view->GetHitTest(x, y);
        over.push_back(at.DataCell ? at.Column->Caption() + " " + std::to_string(at.RowIndex) : "-");
        if (at.DataCell && at.Column == valor) {
            hints->ShowHint(x, y, "", "Valor do pedido");
        } else {
            hints->HideHint();
        }
    };
    view->OnMouseLeave = [hints](TObject*) { hints->HideHint(); };
    form->Show();
    qt.View().Refresh();
    QWidget& rows = viewportOf(*grid);
    // From a corner of the grid, wherever an earlier window left the mouse.
    QTest::mouseMove(&rows, QPoint(1, 1));
    over.clear();
    QTest::mouseMove(&rows, GridCellRect(qt.View(), *view, 1, *nome).center());
    QTest::mouseMove(&rows, GridCellRect(qt.View(), *view, 2, *valor).center());
    EXPECT_EQ(over, (std::vector<std::string>{"Nome 1", "Valor 2"}));
    EXPECT_TRUE(hints->HintShown());
    EXPECT_EQ(QToolTip::text().toStdString(), "Valor do pedido");
}

}  // namespace
