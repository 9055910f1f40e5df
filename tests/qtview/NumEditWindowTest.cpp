// The numeric edit in a real (offscreen) window, typed into through its widget: the keys stop when
// the number fills the box, and the number stands where Alignment puts it while it is typed and,
// formatted, once the box is left.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <string>

#include "framework/NumEdit.h"
#include "support/QtViewWorld.h"
#include "support/VclFixture.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

class NumEditWindowTest : public VclFixture {
protected:
    void SetUp() override
    {
        form = NewForm<TForm>(Application);
        form->SetName("F_Num");
        form->SetClientWidth(240);
        form->SetClientHeight(80);
        valor = new TNumEdit(form);
        valor->SetName("Valor");
        valor->SetParent(form);
        valor->SetBounds(10, 10, 55, 21);
        outro = new TEdit(form);
        outro->SetName("Outro");
        outro->SetParent(form);
        outro->SetBounds(10, 40, 100, 21);
        form->Show();
    }
    [[nodiscard]] QLineEdit& Caixa()
    {
        auto* linha = qobject_cast<QLineEdit*>(&qt.WidgetOf(*valor));
        EXPECT_NE(linha, nullptr);
        return *linha;
    }
    [[nodiscard]] Qt::Alignment Horizontal() { return Caixa().alignment() & Qt::AlignHorizontal_Mask; }

    QtViewWorld qt;
    TForm* form = nullptr;
    TNumEdit* valor = nullptr;
    TEdit* outro = nullptr;
};

TEST_F(NumEditWindowTest, TypingStopsAtTheBoxAndTheNumberKeepsItsPlace)
{
    valor->SetDecimals(0);
    qt.Click(qt.WidgetOf(*outro));
    // Pressed into from another box, it selects its whole number, so that typing replaces it.
    qt.Click(qt.WidgetOf(*valor));
    ASSERT_TRUE(valor->Focused());
    qt.Type(*valor, "123456789");
    // Seven digits fill 55 pixels between a 3D border and the margins.
    EXPECT_EQ(valor->Text(), "1234567");
    EXPECT_EQ(Caixa().text().toStdString(), "1234567");
    EXPECT_EQ(Horizontal(), Qt::AlignRight);

    qt.Click(qt.WidgetOf(*outro));
    ASSERT_FALSE(valor->Focused());
    EXPECT_EQ(Caixa().text().toStdString(), "1.234.567");
    EXPECT_EQ(Horizontal(), Qt::AlignRight);

    // Centred, it is centred while typed too; a full box still takes Backspace. Once the click
    // left the caret where it was pressed and the digits went in beside the number.
    valor->SetAlignment(taCenter);
    qt.Click(qt.WidgetOf(*valor));
    ASSERT_TRUE(valor->Focused());
    qt.Type(*valor, "42");
    EXPECT_EQ(Caixa().text().toStdString(), "42");
    EXPECT_EQ(Horizontal(), Qt::AlignHCenter);
    qt.Type(*valor, "345678");
    EXPECT_EQ(valor->Text(), "4234567");
    qt.Type(*valor, "\b9");
    EXPECT_EQ(Caixa().text().toStdString(), "4234569");
}

}  // namespace
