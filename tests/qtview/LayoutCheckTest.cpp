// The layout check against windows that break one of its rules each: the fault it finds names the
// form, the widgets and the rule, and the same window without that fault has none.
#include <gtest/gtest.h>

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "grid/GridFixture.h"
#include "reports/ppBands.h"
#include "reports/ppCtrls.h"
#include "reports/ppReport.h"
#include "reports/ppViewer.h"
#include "support/LayoutCheck.h"
#include "support/QtViewWorld.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

// The grid tests' form with its five orders: a data grid over them that shows their names, and
// the grid pack's grid hidden until a case shows it.
class LayoutCheckWindow : public GridFixture {
public:
    // Builds on the grid fixture's form. The pack's grid is hidden here and only the
    // ColumnsPastTheEdgeOfASmallWindow case shows it again. Every other case therefore starts from
    // one data grid, G_Pedidos, at 8,8 and 400x150 in a 600x300 client area, with one NOME column
    // that has its own title. The test asserts that this start has no fault, so nothing added here
    // may break a rule.
    void SetUp() override
    {
        GridFixture::SetUp();
        grid->Hide();
        // The 600x300 client size is what the AWindowTheFormOutgrew case expects to read back in
        // its fault text.
        form->SetClientWidth(600);
        form->SetClientHeight(300);
        dataGrid = make<TDBGrid>("G_Pedidos", 8, 8, 400, 150);
        dataGrid->SetDataSource(source);
        // The column gets the caption "Nome" so the rule against columns titled by their field
        // name does not fire on the untouched window.
        TColumn* nome = dataGrid->Columns().Add();
        nome->SetFieldName("NOME");
        nome->Title().SetCaption("Nome");
    }

    // Creates a T with the form as its owner, parents it to the form and places it at the given
    // bounds. The pointer it returns stays usable for the rest of the test.
    template <class T>
    T* make(const std::string& name, int left, int top, int width, int height)
    {
        auto* c = new T(form);
        c->SetName(name);
        c->SetParent(form);
        c->SetBounds(left, top, width, height);
        return c;
    }

    // Shows the form so the view has a window, lets `after` change the live widgets, runs the
    // layout check, then hides the form. The hide lets the test call this twice, once on the clean
    // window and once after a case's build.
    [[nodiscard]] std::vector<std::string> faults()
    {
        form->Show();
        QWidget& window = *qt.View().Window(*form);
        // `after` is empty unless a case sets it; only faults the view itself would not make are
        // put in through it.
        if (after) {
            after(window);
        }
        std::vector<std::string> found = LayoutFaults(window);
        form->Hide();
        return found;
    }

    // What happens to the shown window before it is checked (a fault the view would not make).
    std::function<void(QWidget&)> after;

    using GridFixture::form;
    using GridFixture::grid;
    using GridFixture::orders;
    using GridFixture::source;
    using GridFixture::view;
    TDBGrid* dataGrid = nullptr;
    QtViewWorld qt;
};

// One parameter row: the case's name, the code that puts the fault into the window, and the start
// of the fault text it must produce.
struct Fault {
    const char* name;  // the test's name: what is wrong
    std::function<void(LayoutCheckWindow&)> build;
    const char* expected;  // how the fault's text starts
};

// Lets gtest print a parameter by its name alone rather than by its raw bytes, since the two
// std::function members cannot be printed.
void PrintTo(const Fault& fault, std::ostream* out)
{
    *out << fault.name;
}

class LayoutCheckTest : public LayoutCheckWindow, public ::testing::WithParamInterface<Fault> {};

// A clean window must yield no faults; after the case's build, at least one fault must begin with
// the expected text. On failure the message lists every fault found, each on its own indented
// line.
TEST_P(LayoutCheckTest, NamesTheFormTheWidgetsAndTheRule)
{
    ASSERT_EQ(faults(), std::vector<std::string>{});
    GetParam().build(*this);
    const std::vector<std::string> found = faults();
    std::string all;
    for (const std::string& fault : found) {
        all += "\n  " + fault;
    }
    const std::string expected = GetParam().expected;
    // `rfind(expected, 0) == 0` can only match at position 0, so it tests that the fault starts
    // with `expected`.
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [&expected](const std::string& fault) { return fault.rfind(expected, 0) == 0; }))
        << "expected \"" << expected << "...\" among:" << all;
}

// The last argument names each instance after Fault::name, so each name must be unique and a valid
// test identifier.
INSTANTIATE_TEST_SUITE_P(
    Regras, LayoutCheckTest,
    ::testing::Values(
        Fault{"ControlsOverEachOther",
              [](LayoutCheckWindow& w) {
                  // pnlA covers x 420..519 and y 8..47; pnlB covers x 470..569 and y 20..59. They
                  // share x 470..519 and y 20..47, and both stay right of the data grid, which
                  // ends at x 407.
                  w.make<TPanel>("pnlA", 420, 8, 100, 40);
                  w.make<TPanel>("pnlB", 470, 20, 100, 40);
              },
              "F_Pedidos.pnlA overlaps pnlB"},
        Fault{"ALabelFarFromTheBoxItNames",
              [](LayoutCheckWindow& w) {
                  auto* edit = w.make<TEdit>("edtNome", 8, 200, 121, 21);
                  // The label names the edit through FocusControl but sits at 460,20, while the
                  // edit is at 8,200, far from it.
                  auto* label = w.make<TLabel>("lblNome", 460, 20, 40, 13);
                  label->SetCaption("Nome");
                  label->SetFocusControl(edit);
              },
              "F_Pedidos.lblNome \"Nome\" stands away from edtNome"},
        Fault{"ANumberLeftInItsCell",
              [](LayoutCheckWindow& w) {
                  TColumn* valor = w.dataGrid->Columns().Add();
                  valor->SetFieldName("VALOR");
                  valor->Title().SetCaption("Valor");
                  // A left-justified column over a numeric field is what this rule looks for.
                  valor->SetAlignment(taLeftJustify);
              },
              "F_Pedidos.G_Pedidos shows the number \"10,5\" of VALOR left-aligned"},
        Fault{"AColumnTitledByItsFieldsName",
              [](LayoutCheckWindow& w) { w.dataGrid->Columns().Add()->SetFieldName("SITUACAO"); },
              "F_Pedidos.G_Pedidos titles the column of SITUACAO by its field name"},
        Fault{"ColumnsPastTheEdgeOfASmallWindow",
              [](LayoutCheckWindow& w) {
                  // The data grid goes away so the pack's grid fills the client area alone. Four
                  // columns of 150 give 600, twice the 300 width set here.
                  w.dataGrid->Hide();
                  w.form->SetClientWidth(300);
                  w.grid->Show();
                  w.grid->SetAlign(alClient);
                  for (const char* field : {"SEQ", "NOME", "SITUACAO", "VALOR"}) {
                      TcxGridDBColumn* c = w.view->CreateColumn();
                      c->DataBinding().SetFieldName(field);
                      c->SetCaption("Coluna");
                      c->SetWidth(150);
                  }
              },
              "F_Pedidos.cxGrid1 shows its columns past the window's edge"},
        Fault{"ReportTextsOverEachOther",
              [](LayoutCheckWindow& w) {
                  w.dataGrid->Hide();
                  auto* report = new TppReport(w.form);
                  auto* header = new TppHeaderBand(report);
                  header->SetHeight(10);
                  // The two labels start only 8 units apart at the same top, so the first caption
                  // runs into the second.
                  double left = 10;
                  for (const char* caption : {"Vendido", "Saldo para Venda"}) {
                      auto* label = new TppLabel(header);
                      label->SetCaption(caption);
                      label->SetLeft(left);
                      label->SetTop(2);
                      left += 8;
                  }
                  auto* viewer = w.make<TppViewer>("ppViewer1", 8, 8, 580, 280);
                  viewer->SetReport(report);
                  // Prints the report to its devices, here the viewer, so page 1 exists for the
                  // check to read.
                  report->PrintToDevices();
              },
              "F_Pedidos.ppViewer1 shows page 1 with the texts \"Vendido\" and \"Saldo para Venda\" running into each "
              "other"},
        Fault{"ACurrentRowDrawnAsTheOthers",
              [](LayoutCheckWindow& w) {
                  TDBGrid* g = w.dataGrid;
                  // Every cell is painted in the plain window colours whatever `state` says, so
                  // the current row looks like every other row.
                  g->OnDrawColumnCell = [g](TObject*, const TRect& r, int col, TColumn* column, TGridDrawState state) {
                      g->Canvas().SetBrushColor(clWindow);
                      g->Canvas().Font().SetColor(clWindowText);
                      g->DefaultDrawColumnCell(r, col, column, state);
                  };
              },
              "F_Pedidos.G_Pedidos does not show its current row"},
        Fault{"ADisabledButtonDrawnAsEnabled",
              [](LayoutCheckWindow& w) {
                  auto* grava = w.make<TButton>("B_Grava", 420, 8, 75, 25);
                  grava->SetCaption("Grava");
                  grava->SetEnabled(false);
                  // The palette change has to wait for `after`, because the button's widget exists
                  // only once the form is shown. It inks disabled button text black, the colour of
                  // enabled text.
                  w.after = [&w, grava](QWidget&) {
                      QWidget& button = w.qt.WidgetOf(*grava);
                      QPalette inked = button.palette();
                      inked.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::black);
                      button.setPalette(inked);
                  };
              },
              "F_Pedidos.B_Grava is disabled but drawn as when enabled"},
        Fault{"APanelAsWideAsTheDataItShows",
              [](LayoutCheckWindow& w) {
                  // Beside the grid, the panel takes the width of what it holds.
                  w.dataGrid->SetAlign(alClient);
                  // Makes the fixture's current order's name long, so the text bound to NOME is
                  // wide.
                  w.orders->Edit();
                  w.orders->FieldByName("NOME")->SetAsString("Distribuidora de Carnes do Oeste");
                  w.orders->Post();
                  // Given a zero size, so any width it ends with comes from what it holds.
                  auto* cliente = w.make<TPanel>("pnlCliente", 0, 0, 0, 0);
                  auto* rotulo = new TLabel(w.form);
                  rotulo->SetName("lblCliente");
                  rotulo->SetCaption("Cliente");
                  rotulo->SetParent(cliente);
                  auto* nome = new TDBText(w.form);
                  nome->SetName("txtNome");
                  nome->SetParent(cliente);
                  nome->SetDataSource(w.source);
                  nome->SetDataField("NOME");
              },
              "F_Pedidos.pnlCliente is as wide as the line of txtNome"},
        Fault{"AWindowTheFormOutgrew",
              [](LayoutCheckWindow& w) {
                  // The memo is added only after the window is shown, at top 320 with height 200,
                  // below the 300-high client area. The form then needs more room than its window
                  // has.
                  w.after = [&w](QWidget&) { w.make<TMemo>("memoObservacao", 8, 320, 400, 200); };
              },
              "F_Pedidos is 600x300, below its least size"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
