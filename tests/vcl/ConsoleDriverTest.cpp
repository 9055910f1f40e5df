// The host's console drivers: dialogs answered from the given answers, then from the input, then
// by their default button; a modal form driven by command lines.
#include <gtest/gtest.h>

#include <sstream>

#include "support/VclFixture.h"
#include "vcl/ConsoleDriver.h"
#include "vcl/TestForms.h"

namespace {

class ConsoleDriverTest : public ::testing::Test {
protected:
    void TearDown() override { Application->DestroyComponents(); }
};

TEST_F(ConsoleDriverTest, DialogsAreAnsweredFromTheGivenAnswersThenTheInputThenTheDefault)
{
    std::istringstream in("nao sei\nno\nCancel\n");
    std::ostringstream out;
    TConsoleDialogs console(in, out, {"yes"});
    TDialogDriver* previous = Application->SetDialogDriver(&console);
    std::vector<TModalResult> answers;
    answers.push_back(MessageDlg("Deseja excluir registro?", mtConfirmation, {mbYes, mbNo}));
    answers.push_back(MessageDlg("Deseja gravar o registro?", mtConfirmation, {mbYes, mbNo, mbCancel}));
    answers.push_back(Application->MessageBox("Continuar?", "Atenção", MB_OKCANCEL));
    answers.push_back(MessageDlg("Acabou a entrada", mtInformation, {mbOK}));
    Application->SetDialogDriver(previous);
    EXPECT_EQ(answers, (std::vector<TModalResult>{mrYes, mrNo, mrCancel, mrOk}));
    EXPECT_NE(out.str().find("Deseja excluir registro?"), std::string::npos);
    EXPECT_NE(out.str().find("not a button of this dialog: nao sei"), std::string::npos);
    EXPECT_NE(out.str().find("Atenção"), std::string::npos);
}

TEST_F(ConsoleDriverTest, AModalFormFollowsTheCommandLinesAndClosesAtTheEndOfTheInput)
{
    auto* form = NewForm<TEntryForm>(Application);
    form->B_OK->SetModalResult(mrOk);
    std::istringstream in("type Edit1 Joinville SC\nkey Enter\nclick Nada\nclick B_OK\n");
    std::ostringstream out;
    TConsoleModalDriver console(in, out);
    TModalDriver* previous = Application->SetModalDriver(&console);
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->Edit1->Text(), "Joinville SC");
    EXPECT_NE(out.str().find("no component Nada"), std::string::npos);

    std::istringstream rest("type Edit2 x\n");
    TConsoleModalDriver ending(rest, out);
    Application->SetModalDriver(&ending);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    Application->SetModalDriver(previous);
}

}  // namespace
