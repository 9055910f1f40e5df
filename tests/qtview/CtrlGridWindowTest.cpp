// The control grid in a real (offscreen) window: a panel per record, the current one holding the
// real widgets, the others drawn with their records' texts; a click into a drawn panel and the
// wheel move the record as the form layer does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <string>
#include <utility>
#include <vector>

#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "support/QtViewWorld.h"
#include "support/VclFixture.h"
#include "vcl/DBCGrids.h"
#include "vcl/DBCtrls.h"
#include "vcl/Forms.h"

namespace {

class CtrlGridWindowTest : public VclFixture {
protected:
    void SetUp() override
    {
        form = NewForm<TForm>(Application);
        form->SetName("F_Grade");
        form->SetCaption("Grade");
        form->SetClientWidth(320);
        form->SetClientHeight(120);
        cidades = new TClientDataSet(form);
        cidades->FieldDefs().Add("UF", ftString, 2);
        cidades->FieldDefs().Add("NOME", ftString, 30);
        cidades->CreateDataSet();
        for (const auto& [uf, nome] : std::vector<std::pair<std::string, std::string>>{
                 {"SC", "CHAPECO"}, {"SC", "XANXERE"}, {"PR", "PATO BRANCO"}, {"RS", "ERECHIM"}}) {
            cidades->Append();
            cidades->FieldByName("UF")->SetAsString(uf);
            cidades->FieldByName("NOME")->SetAsString(nome);
            cidades->Post();
        }
        cidades->First();
        auto* source = new TDataSource(form);
        source->SetDataSet(cidades);
        grid = new TDBCtrlGrid(form);
        grid->SetName("DBCtrlGrid1");
        grid->SetParent(form);
        grid->SetAlign(alClient);
        grid->SetRowCount(3);
        grid->SetPanelHeight(29);
        uf = new TDBComboBox(form);
        uf->SetName("DBComboBox1");
        uf->SetParent(grid);
        uf->SetStyle(csDropDownList);
        for (const char* item : {"PR", "RS", "SC"}) {
            uf->Items().Add(item);
        }
        uf->SetDataField("UF");
        uf->SetBounds(8, 4, 60, 21);
        nome = new TDBEdit(form);
        nome->SetName("DBEdit1");
        nome->SetParent(grid);
        nome->SetDataField("NOME");
        nome->SetBounds(76, 4, 160, 21);
        grid->SetDataSource(source);
        form->Show();
    }

    // Where the control's widget is in the grid's widget.
    QRect inGrid(const TControl& control)
    {
        QWidget& w = qt.WidgetOf(control);
        return {w.mapTo(&qt.WidgetOf(*grid), QPoint(0, 0)), w.size()};
    }

    QtViewWorld qt;
    TForm* form = nullptr;
    TClientDataSet* cidades = nullptr;
    TDBCtrlGrid* grid = nullptr;
    TDBComboBox* uf = nullptr;
    TDBEdit* nome = nullptr;
};

TEST_F(CtrlGridWindowTest, EachPanelShowsItsRecordAndAClickIntoOneEditsItsRecord)
{
    QWidget& panels = qt.WidgetOf(*grid);
    const QRect edit = inGrid(*nome);
    EXPECT_LT(edit.bottom(), 29) << "the real widgets stand in the first panel";
    EXPECT_EQ(Shown(qt.WidgetOf(*nome)), "CHAPECO");
    const QImage picture = panels.grab().toImage();
    for (int panel = 1; panel < 3; ++panel) {
        EXPECT_TRUE(HasInk(picture, edit.translated(0, 29 * panel).adjusted(4, 4, -4, -4))) << "panel " << panel;
    }
    auto* bar = panels.findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible()) << "four records in three panels";

    // Into the third panel's edit: its record is current and the edit, now there, takes the typing.
    qt.Click(panels, edit.center() + QPoint(0, 58));
    EXPECT_EQ(cidades->FieldByName("NOME")->AsString(), "PATO BRANCO");
    EXPECT_EQ(grid->PanelIndex(), 2);
    EXPECT_EQ(inGrid(*nome).top(), edit.top() + 58);
    EXPECT_EQ(form->ActiveControl(), nome);
    qt.Key(*nome, Qt::Key_End);
    qt.Type(*nome, " PR");
    qt.Key(*nome, Qt::Key_Tab);
    EXPECT_EQ(cidades->FieldByName("NOME")->AsString(), "PATO BRANCO PR");

    // The wheel moves on to the fourth record, the panels scrolling under it.
    QWheelEvent down(QPointF(edit.center()), QPointF(panels.mapToGlobal(edit.center())), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&panels, &down);
    EXPECT_EQ(cidades->FieldByName("NOME")->AsString(), "ERECHIM");
    EXPECT_EQ(grid->ConsoleLines(),
              (std::vector<std::string>{"  SC | XANXERE", "  PR | PATO BRANCO PR", "> RS | ERECHIM"}));
    EXPECT_EQ(inGrid(*nome).top(), edit.top() + 58);
}

}  // namespace
