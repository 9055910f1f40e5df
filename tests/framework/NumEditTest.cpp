// The numeric edit driven as a user types into it: what Value reads and writes, what the box
// paints with and without the focus, the key steps and the range check on leaving it.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/NumEdit.h"
#include "rtl/SysUtils.h"
#include "support/VclFixture.h"
#include "vcl/Clipbrd.h"
#include "vcl/WinApi.h"

namespace {

class TNumForm : public TForm {
public:
    explicit TNumForm(TComponent* owner) : TForm(owner)
    {
        SetName("F_Num");
        Valor = new TNumEdit(this);
        Valor->SetName("Valor");
        Valor->SetParent(this);
        Valor->SetBounds(10, 10, 100, 21);
        Outro = new TEdit(this);
        Outro->SetName("Outro");
        Outro->SetParent(this);
    }
    TNumEdit* Valor;
    TEdit* Outro;

protected:
    ~TNumForm() override = default;
};

class NumEditTest : public VclFixture {
protected:
    void SetUp() override
    {
        form = NewForm<TNumForm>(Application);
        form->Show();
        edit = form->Valor;
    }
    // The texts the control paints now.
    std::vector<TCanvasOp> Pintura()
    {
        TCanvas canvas;
        edit->PaintTo(canvas);
        return canvas.Ops();
    }
    const TCanvasOp& Texto(const std::vector<TCanvasOp>& ops)
    {
        auto it =
            std::find_if(ops.begin(), ops.end(), [](const TCanvasOp& op) { return op.kind == TCanvasOp::TextRect; });
        EXPECT_NE(it, ops.end());
        return *it;
    }

    TNumForm* form = nullptr;
    TNumEdit* edit = nullptr;
};

TEST_F(NumEditTest, ValueIsWrittenInFixedNotationAndPaintedWithSeparatorsWhenUnfocused)
{
    FormDriver(*form).Focus("Outro");
    edit->SetValue(1234.5);
    EXPECT_EQ(edit->Text(), "1234,50");
    EXPECT_EQ(Texto(Pintura()).text, "1.234,50");
    edit->SetShowSeparator(false);
    EXPECT_EQ(Texto(Pintura()).text, "1234,50");

    // Fewer decimals round the number the text holds, halves away from zero.
    edit->SetValue(2.5);
    edit->SetDecimals(0);
    EXPECT_EQ(edit->Text(), "3");
    EXPECT_EQ(edit->Value(), 3);
    edit->SetValue(-2.5);
    EXPECT_EQ(edit->Text(), "-3");

    // A negative number that rounds to zero used to show "-0,00" and read back as -0.
    edit->SetDecimals(2);
    edit->SetValue(-0.001);
    EXPECT_EQ(edit->Text(), "0,00");
    EXPECT_EQ(Texto(Pintura()).text, "0,00");
    edit->SetText("-0,00");
    EXPECT_FALSE(std::signbit(static_cast<double>(edit->Value())));

    // Focused, the box shows its plain text.
    FormDriver(*form).Focus("Valor");
    edit->SetValue(1234.5);
    EXPECT_EQ(Texto(Pintura()).text, "1234,50");
}

TEST_F(NumEditTest, ReadingTakesTheDigitsAndTheFirstSeparatorOfTheText)
{
    struct Case {
        const char* text;
        long double value;
    };
    const Case cases[] = {{"1.234,56", 1234.56L}, {"-1.234,56", -1234.56L}, {"", 0}, {"-", 0}, {"12a3,4,5", 123.45L},
                          {"Valor", 0},           {"-0,5", -0.5L}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit->SetText(c.text);
        EXPECT_NEAR(static_cast<double>(edit->Value()), static_cast<double>(c.value), 1e-9);
    }
    edit->Clear();
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(NumEditTest, KeysAreFilteredSignedPlacedAndLimited)
{
    struct Case {
        const char* name;
        const char* text;
        int caret;
        int decimals;
        const char* typed;
        const char* expected;
        int beeps;
    };
    const Case cases[] = {
        {"minus into an empty box does nothing", "", 0, 2, "-", "", 0},
        {"minus after a number turns it negative", "", 0, 2, "5-", "-5", 0},
        {"minus on a negative number takes the sign off", "-5", 2, 2, "-", "5", 0},
        {"a letter beeps and is dropped", "1", 1, 2, "a", "1", 1},
        {"the separator beeps without decimals", "12", 2, 0, ",", "12", 1},
        {"a full point types the separator", "12", 2, 2, ".5", "12,5", 0},
        {"a digit past the last decimal beeps", "12,34", 5, 2, "7", "12,34", 1},
        {"a digit inside full decimals takes the last one's place", "12,34", 4, 2, "9", "12,39", 0},
        {"backspace inside full decimals deletes one", "12,34", 4, 2, "\b", "12,4", 0},
        {"the separator cuts the digits that would not fit", "12345", 2, 2, ",", "12,34", 0},
        {"a second separator moves the caret after the first", "12,3", 0, 2, ",4", "12,43", 0},
        {"nothing may be typed before the sign", "-5", 0, 2, "3", "-5", 1},
        {"enter is refused", "5", 1, 2, "\r", "5", 1},
    };
    FormDriver(*form).Focus("Valor");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetDecimals(static_cast<unsigned char>(c.decimals));
        edit->SetText(c.text);
        edit->SetSelStart(c.caret);
        ResetMessageBeepCount();
        FormDriver(*form).TypeKeys(c.typed);
        EXPECT_EQ(edit->Text(), c.expected);
        EXPECT_EQ(MessageBeepCount(), c.beeps);
    }

    // Typed over a selected text, the sign replaces it.
    edit->SetText("12");
    edit->SelectAll();
    FormDriver(*form).TypeKeys("-3");
    EXPECT_EQ(edit->Text(), "-3");

    // A paste into full decimals is held to them as a typed digit is; copying changes nothing.
    struct Colagem {
        const char* name;
        int caret;
        const char* key;
        const char* expected;
        int beeps;
    };
    const Colagem colagens[] = {
        {"pasted inside full decimals", 4, "Ctrl+V", "12,35", 0},
        {"pasted past the last decimal", 5, "Ctrl+V", "12,34", 1},
        {"copied inside full decimals", 4, "Ctrl+C", "12,34", 0},
    };
    edit->SetDecimals(2);
    Clipboard()->SetAsText("5");
    for (const Colagem& c : colagens) {
        SCOPED_TRACE(c.name);
        edit->SetText("12,34");
        edit->SetSelStart(c.caret);
        ResetMessageBeepCount();
        FormDriver(*form).Key(c.key);
        EXPECT_EQ(edit->Text(), c.expected);
        EXPECT_EQ(MessageBeepCount(), c.beeps);
    }
}

// The box does not scroll: typing and pasting stop where the text fills it, between its borders
// and margins (seven digits of 7 pixels in 55 with a 3D border, six with a flat one).
TEST_F(NumEditTest, TypingStopsWhenTheTextFillsTheBox)
{
    edit->SetWidth(55);
    struct Case {
        const char* name;
        bool ctl3D;
        const char* digitado;
        const char* colado;
        const char* esperado;
    };
    const Case cases[] = {
        {"typed, 3D", true, "123456789", nullptr, "1234567"},
        {"typed, flat", false, "123456789", nullptr, "123456"},
        {"pasted", true, "12", "98765432", "1298765"},
        {"typed over the whole text", true, nullptr, nullptr, "9"},
    };
    FormDriver(*form).Focus("Valor");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetCtl3D(c.ctl3D);
        edit->SetDecimals(0);
        edit->SetText(c.digitado == nullptr ? "1234567" : "");
        if (c.digitado == nullptr) {
            edit->SelectAll();
            FormDriver(*form).TypeKeys("9");
        } else {
            FormDriver(*form).TypeKeys(c.digitado);
        }
        if (c.colado != nullptr) {
            Clipboard()->SetAsText(c.colado);
            FormDriver(*form).Key("Ctrl+V");
        }
        EXPECT_EQ(edit->Text(), c.esperado);
    }
    // A full box still takes Backspace, and then a digit again.
    edit->SetCtl3D(true);
    edit->SetText("");
    FormDriver(*form).TypeKeys("12345678\b9");
    EXPECT_EQ(edit->Text(), "1234569");
}

// While the user types, the text stands where Alignment puts it, as it did before the box took
// the focus: it does not jump.
TEST_F(NumEditTest, TheAlignmentHoldsWhileTyping)
{
    edit->SetValue(12);
    for (TAlignment alinhamento : {taRightJustify, taCenter, taLeftJustify}) {
        for (bool ctl3D : {true, false}) {
            SCOPED_TRACE(std::to_string(alinhamento) + (ctl3D ? " 3D" : " flat"));
            edit->SetAlignment(alinhamento);
            edit->SetCtl3D(ctl3D);
            FormDriver(*form).Focus("Outro");
            const int antes = Texto(Pintura()).x;
            FormDriver(*form).Focus("Valor");
            ASSERT_TRUE(edit->Focused());
            const TCanvasOp digitando = Texto(Pintura());
            EXPECT_EQ(digitando.text, "12,00");
            if (alinhamento == taLeftJustify) {
                EXPECT_EQ(digitando.x, edit->LeftMargin());
            } else {
                EXPECT_EQ(digitando.x, antes);
            }
        }
    }
}

TEST_F(NumEditTest, LeavingOutOfRangeKeepsTheFocusWithoutExit)
{
    int foraDaFaixa = 0;
    int saidas = 0;
    edit->SetMinValue(1);
    edit->SetMaxValue(10);
    edit->OnOutOfRange = [&](TObject* s) {
        EXPECT_EQ(s, edit);
        ++foraDaFaixa;
    };
    edit->OnExit = [&](TObject*) { ++saidas; };

    FormDriver(*form).Type("Valor", "0").Key(VK_TAB);
    EXPECT_EQ(foraDaFaixa, 1);
    EXPECT_EQ(saidas, 0);
    EXPECT_EQ(form->ActiveControl(), edit);
    EXPECT_EQ(edit->SelLength(), Length(edit->Text()));

    FormDriver(*form).Type("Valor", "10").Key(VK_TAB);
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(form->ActiveControl(), form->Outro);

    // Without a handler the refusal beeps; with both bounds 0 every value passes.
    edit->OnOutOfRange = nullptr;
    ResetMessageBeepCount();
    FormDriver(*form).Type("Valor", "11").Key(VK_TAB);
    EXPECT_EQ(MessageBeepCount(), 1);
    EXPECT_EQ(form->ActiveControl(), edit);
    edit->SetMinValue(0);
    edit->SetMaxValue(0);
    FormDriver(*form).Type("Valor", "5-").Key(VK_TAB);
    EXPECT_EQ(form->ActiveControl(), form->Outro);
    EXPECT_EQ(edit->Value(), -5);
}

TEST_F(NumEditTest, PaintingAlignsTheTextWithTheBorderOffsetsAndGreysADisabledBox)
{
    FormDriver(*form).Focus("Outro");
    edit->SetValue(12);
    const int largura = TCanvas().TextWidth("12,00");
    struct Case {
        const char* name;
        TAlignment alignment;
        bool ctl3D;
        int x;
    };
    // A 3D border insets by the edit's margin plus 1; a flat one is framed by hand and insets by 2.
    const Case cases[] = {
        {"right, 3D", taRightJustify, true, 100 - largura - 3 - 1},
        {"left, 3D", taLeftJustify, true, 3},
        {"centred, 3D", taCenter, true, (100 - largura) / 2},
        {"right, flat", taRightJustify, false, 99 - largura - 4 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetAlignment(c.alignment);
        edit->SetCtl3D(c.ctl3D);
        const std::vector<TCanvasOp> ops = Pintura();
        EXPECT_EQ(Texto(ops).x, c.x);
        EXPECT_EQ(Texto(ops).y, c.ctl3D ? 1 : 2);
        EXPECT_EQ(ops.front().kind, c.ctl3D ? TCanvasOp::TextRect : TCanvasOp::FrameRect);
    }
    EXPECT_NE(Texto(Pintura()).fontColor, clGrayText);
    edit->SetEnabled(false);
    EXPECT_EQ(Texto(Pintura()).fontColor, clGrayText);
}

}  // namespace
