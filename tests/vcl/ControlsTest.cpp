// Controls as the screens use them: edits typed into and set by code, check boxes and radio
// groups set by code, buttons clicked by code and by the user, combo boxes, page controls, a
// custom edit built on the edit base, and handlers detached for a while.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <functional>

#include "rtl/SysUtils.h"
#include "support/VclFixture.h"
#include "vcl/TestForms.h"
#include "vcl/Clipbrd.h"
#include "vcl/EventGuard.h"
#include "vcl/Grids.h"
#include "vcl/Mask.h"

namespace {

// SetUp shows a fresh TEntryForm before each test, so the form's controls can take the focus and
// FormDriver can act on them.
class ControlsTest : public VclFixture {
protected:
    void SetUp() override
    {
        form = NewForm<TEntryForm>(Application);
        form->Show();
    }
    TEntryForm* form = nullptr;
};

TEST_F(ControlsTest, AnEditConvertsCaseLimitsTypingAndTellsTypingFromCode)
{
    TEdit* edit = form->Edit1;
    std::vector<std::string> changes;
    // Each change records the text and whether it came from typing, which sets Modified, or from
    // code, which leaves it clear.
    edit->OnChange = [&](TObject*) { changes.push_back(edit->Text() + (edit->Modified() ? " typed" : " code")); };
    edit->SetCharCase(ecUpperCase);
    edit->SetMaxLength(4);
    FormDriver user(*form);
    // Typing fires OnChange once per character, each one already upper-cased, which gives the
    // first four entries of the list below.
    user.Type("Edit1", "joão");
    EXPECT_EQ(edit->Text(), "JOÃO");
    user.TypeKeys("x");
    EXPECT_EQ(edit->Text(), "JOÃO") << "the maximum length stops typing";
    edit->SetText("abcdef");
    EXPECT_EQ(edit->Text(), "ABCDEF") << "the maximum length does not cut text set by code";
    EXPECT_EQ(changes, (std::vector<std::string>{"J typed", "JO typed", "JOÃ typed", "JOÃO typed", "ABCDEF code"}));

    // With the caret after "AB", backspace removes 'B' and delete removes the 'C' now after the
    // caret, which leaves "ADEF".
    edit->SetSelStart(2);
    user.Key(VK_BACK).Key(VK_DELETE);
    EXPECT_EQ(edit->Text(), "ADEF");
    edit->SetSelStart(1);
    edit->SetSelLength(2);
    EXPECT_EQ(edit->SelText(), "DE");
    // Ctrl+C copies the selection, "DE", to the clipboard.
    user.Key('C', {ssCtrl});
    EXPECT_EQ(Clipboard()->AsText(), "DE");

    edit->SetReadOnly(true);
    user.TypeKeys("z");
    EXPECT_EQ(edit->Text(), "ADEF");

    // Text keeps the real characters, and DisplayText shows one '*' for each of the seven
    // characters.
    form->Edit2->SetPasswordChar(U'*');
    user.Type("Edit2", "segredo");
    EXPECT_EQ(form->Edit2->Text(), "segredo");
    EXPECT_EQ(form->Edit2->DisplayText(), "*******");
}

// Typing edits the text where the caret stands, a character at a time, with letters of one, two and
// three bytes: the caret and the text stay in step through typing, moving, deleting and pasting.
// Bytes put by code that are no UTF-8 become U+FFFD once typing touches the text, as ever.
TEST_F(ControlsTest, EditingMovesTheCaretByCharactersThroughAccentedText)
{
    TEdit* edit = form->Edit1;
    FormDriver user(*form);
    user.Type("Edit1", "pão");
    struct Step {
        const char* name;
        std::function<void()> action;
        std::string text;
        int caret;
    };
    // Positions count characters, not bytes. For example, "home, two right" puts the caret at 2,
    // after "pã", and the typed € moves it to 3. "end, backspace" starts from 5 in "pãção". The
    // selection of 2 from 1 covers "ãç", and é takes its place.
    const Step steps[] = {
        {"typed at the end", [&] { user.TypeKeys("ção"); }, "pãoção", 6},
        {"home, two right, typed", [&] { user.Key(VK_HOME).Key(VK_RIGHT).Key(VK_RIGHT).TypeKeys("€"); }, "pã€oção", 3},
        {"backspace", [&] { user.Key(VK_BACK); }, "pãoção", 2},
        {"delete", [&] { user.Key(VK_DELETE); }, "pãção", 2},
        {"end, backspace", [&] { user.Key(VK_END).Key(VK_BACK); }, "pãçã", 4},
        {"a selection typed over",
         [&] {
             edit->SetSelStart(1);
             edit->SetSelLength(2);
             user.TypeKeys("é");
         },
         "péã", 2},
        {"a selection replaced by code",
         [&] {
             edit->SetSelStart(0);
             edit->SetSelLength(1);
             // The caret lands after the inserted "ÇÇ", at 2, and the text after it stays.
             edit->SetSelText("ÇÇ");
         },
         "ÇÇéã", 2},
        {"code's bytes that are no UTF-8",
         [&] {
             // Once typing touches the text, the byte 0xff becomes U+FFFD, a single character, so
             // the caret ends at 4 after "a", U+FFFD, "b" and "ç".
             edit->SetText(std::string("a") + '\xff' + "b");
             user.Key(VK_END).TypeKeys("ç");
         },
         "a\uFFFDbç", 4},
        {"a caret past the end is taken to the end",
         [&] {
             edit->SetText("ü");
             edit->SetSelStart(5);
             user.TypeKeys("x");
         },
         "üx", 2},
    };
    // After each step, SelectAll must select exactly the expected text. The caret is then put
    // back, because SelectAll moved the selection and the next step starts from the checked caret.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.action();
        EXPECT_EQ(edit->Text(), step.text);
        EXPECT_EQ(edit->SelStart(), step.caret);
        edit->SelectAll();
        EXPECT_EQ(edit->SelLength(), Length(step.text));
        EXPECT_EQ(edit->SelText(), step.text);
        edit->SetSelStart(step.caret);
    }
    edit->SetMaxLength(3);
    edit->SetText("ãã");
    // "ãã" is two characters and four bytes, so only one 'õ' fits in a limit of 3.
    user.Key(VK_END).TypeKeys("õõ");
    EXPECT_EQ(edit->Text(), "ããõ") << "the maximum length counts characters, not bytes";
}

TEST_F(ControlsTest, ACheckBoxChangedByCodeFiresOnClickAndAButtonClickedByCodeRunsEvenWhenDisabled)
{
    auto* check = Make<TCheckBox>(form, form, "CheckBox1");
    int clicks = 0;
    check->OnClick = [&](TObject*) { ++clicks; };
    // Only a real change fires OnClick, so the second SetChecked(true) adds nothing.
    check->SetChecked(true);
    check->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    {
        // The handler is detached only for this block: SetChecked(false) fires nothing, and the
        // handler comes back when the guard goes out of scope.
        THandlerDetach<TNotifyEvent> quiet(check->OnClick);
        check->SetChecked(false);
    }
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(check->OnClick) << "the detached handler is back";
    FormDriver(*form).Click("CheckBox1");
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(clicks, 2);

    int buttonClicks = 0;
    form->B_OK->OnClick = [&](TObject*) { ++buttonClicks; };
    form->B_OK->SetEnabled(false);
    // Click() from code runs the handler even on a disabled button. The user's click below is
    // reported as a test failure and runs nothing.
    form->B_OK->Click();
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_NONFATAL_FAILURE(FormDriver(*form).Click("B_OK"), "B_OK (TButton) is disabled");
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(ControlsTest, ComboAndRadioGroupFireOnTheUsersChoiceAndTheRadioGroupAlsoOnCode)
{
    auto* combo = Make<TComboBox>(form, form, "ComboBox1");
    combo->SetStyle(csDropDownList);
    combo->Items().SetCommaText("Normal,Bonificado,Troca");
    std::vector<std::string> events;
    combo->OnChange = [&](TObject*) { events.push_back("change " + combo->Text()); };
    combo->OnCloseUp = [&](TObject*) { events.push_back("closeup"); };
    // Setting the index from code fires neither event. The user's pick fires OnChange and then
    // OnCloseUp, and the up arrow fires OnChange alone.
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), "Bonificado");
    EXPECT_TRUE(events.empty());
    FormDriver(*form).Pick("ComboBox1", "Troca");
    EXPECT_EQ(events, (std::vector<std::string>{"change Troca", "closeup"}));
    events.clear();
    FormDriver(*form).Key(VK_UP);
    EXPECT_EQ(events, (std::vector<std::string>{"change Bonificado"}));

    auto* group = Make<TRadioGroup>(form, form, "RadioGroup1");
    group->Items().SetCommaText("Unidade,Peso");
    int clicks = 0;
    group->OnClick = [&](TObject*) { ++clicks; };
    // Unlike the combo, the radio group fires OnClick for a change made by code too, and the
    // user's pick fires it again.
    group->SetItemIndex(1);
    EXPECT_EQ(clicks, 1);
    FormDriver(*form).Pick("RadioGroup1", 0);
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(group->ComponentCount(), 0) << "the item buttons are not the form's components";
}

TEST_F(ControlsTest, APageSwitchByTheUserFiresOnChangeAndTheControlsOfHiddenPagesCannotTakeTheFocus)
{
    auto* pages = Make<TPageControl>(form, form, "PageControl1");
    // The sheets get no parent here; SetPageControl places them in the page control.
    auto* sheet1 = Make<TTabSheet>(form, nullptr, "TabSheet1");
    sheet1->SetPageControl(pages);
    auto* sheet2 = Make<TTabSheet>(form, nullptr, "TabSheet2");
    sheet2->SetPageControl(pages);
    auto* onFirst = Make<TEdit>(form, sheet1, "OnFirst");
    auto* onSecond = Make<TEdit>(form, sheet2, "OnSecond");
    std::vector<std::string> events;
    pages->OnChange = [&](TObject*) { events.push_back("change " + pages->ActivePage()->Name()); };
    onFirst->OnExit = [&](TObject*) { events.push_back("exit OnFirst"); };
    EXPECT_EQ(pages->ActivePage(), sheet1);
    // OnSecond sits on the inactive sheet, so it cannot focus, and SetFocus throws instead of
    // failing silently.
    EXPECT_FALSE(onSecond->CanFocus());
    EXPECT_THROW(onSecond->SetFocus(), EInvalidOperation);

    FormDriver user(*form);
    // The user's switch runs the focused edit's OnExit before OnChange and then gives the focus to
    // the control on the new page.
    user.Focus("OnFirst").Page("PageControl1", "TabSheet2");
    EXPECT_EQ(events, (std::vector<std::string>{"exit OnFirst", "change TabSheet2"}));
    EXPECT_EQ(form->ActiveControl(), onSecond);

    events.clear();
    pages->SetActivePage(sheet1);
    EXPECT_TRUE(events.empty()) << "a switch made by code fires nothing";
    sheet2->SetTabVisible(false);
    // Once its tab is hidden, the user cannot pick the sheet, and the driver reports the attempt.
    EXPECT_NONFATAL_FAILURE(user.Page("PageControl1", "TabSheet2"), "shows no tab");
}

// The tabs having the focus, the arrows switch to the tab beside, as a user choice, and keep the
// focus on the tabs; past the last visible tab they do nothing.
TEST_F(ControlsTest, TheArrowsOnThePageControlsTabsGoToTheTabBeside)
{
    auto* pages = Make<TPageControl>(form, form, "PageControl1");
    std::vector<TTabSheet*> sheets;
    for (const char* name : {"TabSheet1", "TabSheet2", "TabSheet3"}) {
        sheets.push_back(Make<TTabSheet>(form, nullptr, name));
        sheets.back()->SetPageControl(pages);
        Make<TEdit>(form, sheets.back(), std::string("On") + name);
    }
    // With sheet 2 hidden, the arrows move straight between sheets 1 and 3. Right or down on sheet
    // 3 and up on sheet 1 do nothing, which is why only two changes are counted.
    sheets[1]->SetTabVisible(false);
    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    FormDriver user(*form);
    pages->SetFocus();
    user.Key(VK_RIGHT);
    EXPECT_EQ(pages->ActivePage(), sheets[2]) << "the hidden tab is passed over";
    EXPECT_EQ(form->ActiveControl(), pages);
    user.Key(VK_RIGHT).Key(VK_DOWN);
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    user.Key(VK_LEFT);
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    user.Key(VK_UP);
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(form->ActiveControl(), pages);
}

// A numeric edit as a custom edit derives one: it filters keys, refuses to lose the focus while
// out of range, and paints its value formatted when it has no focus.
class TTinyNumEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
    // A zero MaxValue turns the range check in FocusExit off.
    double MaxValue = 0;
    // A text that does not parse reads as 0. In these tests ',' acts as the decimal separator, so
    // "999,5" reads as 999.5.
    [[nodiscard]] double Value() const { return StrToFloatDef(Text(), 0); }

protected:
    void KeyPress(Char& key) override
    {
        // The base is called first so that OnKeyPress sees every key, the rejected 'a' included,
        // before this filter runs.
        TCustomEdit::KeyPress(key);
        // The filter lets through key 0 (a key already cancelled), backspace (8), the digits and
        // the comma. Any other key beeps and is cancelled.
        if (key != 0 && key != 8 && (key < U'0' || key > U'9') && key != U',') {
            MessageBeep(0);
            key = 0;
        }
    }
    void FocusExit() override
    {
        // While the value is out of range, the whole text is selected and the focus taken back,
        // and the base is skipped, so OnExit does not run.
        if (MaxValue != 0 && Value() > MaxValue) {
            SelectAll();
            SetFocus();
            return;
        }
        TCustomEdit::FocusExit();
    }
    void Paint(TCanvas& canvas) override
    {
        if (Focused()) {
            TCustomEdit::Paint(canvas);
            return;
        }
        // Without the focus the value is drawn formatted, with group separators and two decimals:
        // 999.5 paints as "999,50".
        canvas.TextOut(0, 0, FormatFloat(",0.00", Value()));
    }
};

TEST_F(ControlsTest, ACustomEditHooksKeysExitAndPainting)
{
    auto* num = Make<TTinyNumEdit>(form, form, "NumEdit1");
    num->MaxValue = 1000;
    int exits = 0;
    num->OnExit = [&](TObject*) { ++exits; };
    std::vector<Char> seen;
    num->OnKeyPress = [&](TObject*, Char& key) { seen.push_back(key); };
    FormDriver user(*form);
    // 'a' is the only key refused, hence the single beep and the text "1234,5".
    user.Type("NumEdit1", "12a34,5");
    EXPECT_EQ(num->Text(), "1234,5");
    EXPECT_EQ(MessageBeepCount(), 1);
    EXPECT_EQ(seen.size(), 7u) << "OnKeyPress sees every key before the filter";

    // 1234.5 is over the maximum of 1000, so Tab leaves the focus on the edit with the whole text
    // selected.
    user.Key(VK_TAB);
    EXPECT_EQ(form->ActiveControl(), num) << "out of range: the focus stays";
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(num->SelLength(), Length(num->Text()));

    // 999.5 is within the range, so this Tab lets the focus go and fires OnExit once.
    user.Type("NumEdit1", "999,5").Key(VK_TAB);
    EXPECT_EQ(exits, 1);
    TCanvas canvas;
    // The focus has left the edit, so PaintTo records only the formatted value.
    num->PaintTo(canvas);
    EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"999,50"}));
}

}  // namespace

namespace {

TEST_F(ControlsTest, AMaskedEditFillsTheMaskAndRefusesToLoseTheFocusWhileARequiredPlaceIsBlank)
{
    auto* cpf = Make<TMaskEdit>(form, form, "MaskEdit1");
    // Every '0' in the mask is a required digit. The 0 after the first ';' keeps the dots and dash
    // out of Text, and '_' marks the blank places in EditText.
    cpf->SetEditMask("000.000.000-00;0;_");
    EXPECT_EQ(cpf->EditText(), "___.___.___-__");
    FormDriver user(*form);
    user.Type("MaskEdit1", "123");
    // The error dialog is answered before it appears, since leaving with blank required places
    // raises it.
    dialogs.Answer("Invalid input value.  Use escape key to abandon changes.", mrOk);
    user.Key(VK_TAB);
    EXPECT_EQ(form->ActiveControl(), cpf);

    // The 'x' is refused with a beep and the digits fill the remaining places. The two beeps are
    // this one and the refused exit.
    user.TypeKeys("4x5678901");
    EXPECT_EQ(cpf->EditText(), "123.456.789-01");
    EXPECT_EQ(cpf->Text(), "12345678901");
    EXPECT_EQ(MessageBeepCount(), 2) << "the refusal and the letter beep";
    user.Key(VK_TAB);
    EXPECT_NE(form->ActiveControl(), cpf);

    // Text set from code is placed into the mask's slots, with the literals put back in EditText.
    cpf->SetText("98765432100");
    EXPECT_EQ(cpf->EditText(), "987.654.321-00");
}

}  // namespace

namespace {

TEST_F(ControlsTest, AGridMovesItsCurrentCellByKeysUnlessTheCellIsRefused)
{
    auto* grid = Make<TStringGrid>(form, form, "Grid1");
    grid->SetColCount(3);
    grid->SetRowCount(4);
    // goTabs makes Tab move between cells instead of moving the focus to the next control.
    grid->SetOptions(grid->Options() + TGridOptions{goTabs});
    grid->SetCells(1, 1, "Picanha");
    grid->SetCells(2, 1, "12,500");
    // The cell at column 1, row 3 is refused, so any move onto it leaves the current cell where it
    // was.
    grid->OnSelectCell = [](TObject*, int col, int row, bool& can) { can = !(col == 1 && row == 3); };
    FormDriver user(*form);
    user.Focus("Grid1");

    struct Step {
        const char* key;
        int col;
        int row;
    };
    // From column 1, row 1: Right goes to column 2, the last one, where a second Right stays. Tab
    // wraps to column 1 of row 2, and Down onto the refused cell stays put. End goes to column 2,
    // and Down to row 3 is allowed. Ctrl+Home returns to row 1, keeping column 2.
    const std::vector<Step> steps = {{"Right", 2, 1}, {"Right", 2, 1}, {"Tab", 1, 2},      {"Down", 1, 2},
                                     {"End", 2, 2},   {"Down", 2, 3},  {"Ctrl+Home", 2, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        user.Key(s.key);
        EXPECT_EQ(grid->Col(), s.col);
        EXPECT_EQ(grid->Row(), s.row);
    }
    EXPECT_EQ(form->ActiveControl(), grid) << "with goTabs, Tab stays in the grid";

    TCanvas canvas;
    grid->PaintTo(canvas);
    // The cells are painted row by row, three to a row, so row 1's columns 1 and 2 are entries 4
    // and 5.
    EXPECT_EQ(canvas.Texts().at(4), "Picanha");
    EXPECT_EQ(canvas.Texts().at(5), "12,500");
}

}  // namespace

namespace {

std::vector<std::string> linesOf(const TMemo& memo)
{
    return {memo.Lines().begin(), memo.Lines().end()};
}

TEST_F(ControlsTest, AMemoWrapsItsDisplayLinesAndDeletingOneCutsItsCharactersOut)
{
    TMemo* memo = form->Memo1;
    memo->SetWrapColumns(10);
    // At 10 columns a line breaks after a blank, and a word with no blank is cut at the width:
    // "ABCDEFGHIJKLMN" becomes "ABCDEFGHIJ" and "KLMN".
    memo->SetText("Carne bovina resfriada com osso\r\nABCDEFGHIJKLMN\r\n");
    EXPECT_EQ(linesOf(*memo),
              (std::vector<std::string>{"Carne ", "bovina ", "resfriada ", "com osso", "ABCDEFGHIJ", "KLMN"}));
    memo->Lines().Delete(2);
    EXPECT_EQ(memo->Text(), "Carne bovina com osso\r\nABCDEFGHIJKLMN\r\n");
    // The blank at a wrap hangs past the width, as on screen.
    EXPECT_EQ(linesOf(*memo), (std::vector<std::string>{"Carne ", "bovina com ", "osso", "ABCDEFGHIJ", "KLMN"}));
    // The last display line is deleted first so that the index of the one before stays valid. Once
    // both parts of the paragraph are gone, its line end goes with them.
    memo->Lines().Delete(4);
    memo->Lines().Delete(3);
    EXPECT_EQ(memo->Text(), "Carne bovina com osso\r\n");

    memo->SetText("");
    EXPECT_EQ(memo->Lines().Count(), 0);
    // With wrapping off, each added line is one display line however long it is, hence the count
    // of 2.
    memo->SetWordWrap(false);
    memo->Lines().Add("uma");
    memo->Lines().Add("linha só, sem quebra de palavras");
    EXPECT_EQ(memo->Text(), "uma\r\nlinha só, sem quebra de palavras\r\n");
    EXPECT_EQ(memo->Lines().Count(), 2);
}

}  // namespace
