// The progress bar of long checks and the rich-text table of their outcomes: the position held
// between Min and Max, and lines that keep the colour they were added with.
#include <gtest/gtest.h>

#include "rtl/SysUtils.h"
#include "vcl/ComCtrls.h"
#include "vcl/Spin.h"

namespace {

TEST(ProgressBarTest, ThePositionStaysWithinItsBounds)
{
    TProgressBar bar(nullptr);
    bar.SetMax(2);
    for (int i = 0; i < 4; ++i) {
        bar.StepIt();
    }
    EXPECT_EQ(bar.Position(), 2);
    bar.SetMax(1);
    EXPECT_EQ(bar.Position(), 1);
    bar.SetPosition(-5);
    EXPECT_EQ(bar.Position(), 0);
}

TEST(RichEditTest, LinesKeepTheAttributesOfTheirEndOfText)
{
    TRichEdit edit(nullptr);
    edit.Font().SetColor(clBlack);
    edit.SetSelStart(0);
    edit.SelAttributes().Color = clRed;
    edit.SelAttributes().Style = {fsBold};
    edit.Lines().Add("vermelha");
    // The selection is no longer at the end: the next line takes the font's colour.
    edit.Lines().Add("preta");
    edit.SetSelStart(Length(edit.Text()));
    edit.SelAttributes().Color = clGreen;
    edit.SelAttributes().Style = {};
    edit.Lines().Add("verde");
    ASSERT_EQ(edit.Lines().Count(), 3);
    EXPECT_EQ(edit.Text(), "vermelha\r\npreta\r\nverde");
    EXPECT_EQ(edit.Lines().Line(0).Color, clRed);
    EXPECT_TRUE(edit.Lines().Line(0).Style.Contains(fsBold));
    EXPECT_EQ(edit.Lines().Line(1).Color, clBlack);
    EXPECT_EQ(edit.Lines().Line(2).Color, clGreen);
    edit.Clear();
    EXPECT_EQ(edit.Text(), "");
}

TEST(SpinEditTest, TheValueIsAWholeNumberWithinItsBounds)
{
    TSpinEdit spin(nullptr);
    spin.SetValue(30);
    EXPECT_EQ(spin.Value(), 30);
    spin.SetText("abc");
    EXPECT_EQ(spin.Value(), 0);
    spin.SetMinValue(1);
    spin.SetMaxValue(50);
    spin.SetValue(90);
    EXPECT_EQ(spin.Text(), "50");
}

}  // namespace
