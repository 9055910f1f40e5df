// The host's console drivers: dialogs answered from the given answers, then from the input, then
// by their default button; a modal form driven by command lines.
#include <gtest/gtest.h>

#include <sstream>

#include "support/VclFixture.h"
#include "db/ClientDataSet.h"
#include "vcl/ConsoleDriver.h"
#include "vcl/DBCtrls.h"
#include "vcl/TestForms.h"

namespace {

// Each test installs its own console driver on the global Application and puts back the one it
// replaced; TearDown destroys the forms and components the test created on Application, so none of
// them carries into the next test.
class ConsoleDriverTest : public ::testing::Test {
protected:
    void TearDown() override { Application->DestroyComponents(); }
};

// The dialogs are answered in a fixed order. The given answer "yes" settles the first one. For the
// second, "nao sei" names no button, so it is reported and the next line, "no", answers. "Cancel"
// answers the box. The fourth finds the input spent and takes its default button, mrOk.
TEST_F(ConsoleDriverTest, DialogsAreAnsweredFromTheGivenAnswersThenTheInputThenTheDefault)
{
    std::istringstream in("nao sei\nno\nCancel\n");
    std::ostringstream out;
    TConsoleDialogs console(in, out, {"yes"});
    // SetDialogDriver returns the driver it replaces, which is put back at the end so later
    // dialogs do not read this test's streams.
    TDialogDriver* previous = Application->SetDialogDriver(&console);
    std::vector<TModalResult> answers;
    answers.push_back(MessageDlg("Deseja excluir registro?", mtConfirmation, {mbYes, mbNo}));
    answers.push_back(MessageDlg("Deseja gravar o registro?", mtConfirmation, {mbYes, mbNo, mbCancel}));
    answers.push_back(Application->MessageBox("Continuar?", "Atenção", MB_OKCANCEL));
    answers.push_back(MessageDlg("Acabou a entrada", mtInformation, {mbOK}));
    Application->SetDialogDriver(previous);
    EXPECT_EQ(answers, (std::vector<TModalResult>{mrYes, mrNo, mrCancel, mrOk}));
    // The output carries each prompt, each complaint about a bad answer and the box's caption.
    EXPECT_NE(out.str().find("Deseja excluir registro?"), std::string::npos);
    EXPECT_NE(out.str().find("not a button of this dialog: nao sei"), std::string::npos);
    EXPECT_NE(out.str().find("Atenção"), std::string::npos);
}

TEST_F(ConsoleDriverTest, AModalFormFollowsTheCommandLinesAndClosesAtTheEndOfTheInput)
{
    auto* form = NewForm<TEntryForm>(Application);
    // The button needs a modal result, or clicking it would not close the form.
    form->B_OK->SetModalResult(mrOk);
    // Everything after the component's name is typed as it stands, blank included, so Edit1 gets
    // "Joinville SC". "click Nada" names no component, so it is reported and skipped, and "click
    // B_OK" closes the form with mrOk.
    std::istringstream in("type Edit1 Joinville SC\nkey Enter\nclick Nada\nclick B_OK\n");
    std::ostringstream out;
    TConsoleModalDriver console(in, out);
    TModalDriver* previous = Application->SetModalDriver(&console);
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->Edit1->Text(), "Joinville SC");
    EXPECT_NE(out.str().find("no component Nada"), std::string::npos);

    // This input ends before anything closes the form, so ShowModal gives mrCancel, the result for
    // reaching the end of the input.
    std::istringstream rest("type Edit2 x\n");
    TConsoleModalDriver ending(rest, out);
    Application->SetModalDriver(&ending);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    Application->SetModalDriver(previous);
}

TEST_F(ConsoleDriverTest, PickChoosesALookupRowByItsPlaceOrByTheTextItShows)
{
    auto* form = NewForm<TEntryForm>(Application);
    form->B_OK->SetModalResult(mrOk);
    auto* lista = new TClientDataSet(form);
    lista->FieldDefs().Add("CODIGO", ftInteger);
    lista->FieldDefs().Add("NOME", ftString, 20);
    lista->CreateDataSet();
    // Two rows: key 7 shows "Alfa" and key 9 shows "Beta".
    for (const auto& [codigo, nome] : {std::pair<int, const char*>{7, "Alfa"}, {9, "Beta"}}) {
        lista->Append();
        lista->FieldByName("CODIGO")->SetAsInteger(codigo);
        lista->FieldByName("NOME")->SetAsString(nome);
        lista->Post();
    }
    auto* fonte = new TDataSource(form);
    fonte->SetDataSet(lista);
    auto* combo = new TDBLookupComboBox(form);
    combo->SetName("Combo");
    combo->SetParent(form);
    // KeyField gives the value KeyValue reports, and ListField gives the text a pick may name.
    combo->SetListSource(fonte);
    combo->SetKeyField("CODIGO");
    combo->SetListField("NOME");

    std::istringstream in("pick Combo Beta\nclick B_OK\n");
    std::ostringstream out;
    TConsoleModalDriver console(in, out);
    TModalDriver* previous = Application->SetModalDriver(&console);
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(VarToStr(combo->KeyValue()), "9");

    // A place counts from 0, so "0" picks Alfa (key 7). With two rows, "2" lies past the end and
    // is refused, like the unknown text "Gama", and neither refusal moves the key off 7.
    std::istringstream rest("pick Combo 0\npick Combo Gama\npick Combo 2\nclick B_OK\n");
    TConsoleModalDriver again(rest, out);
    Application->SetModalDriver(&again);
    EXPECT_EQ(form->ShowModal(), mrOk);
    Application->SetModalDriver(previous);
    EXPECT_EQ(VarToStr(combo->KeyValue()), "7");
    EXPECT_NE(out.str().find("lists no row Gama"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("lists no row 2"), std::string::npos) << out.str();
}

// An endless line (a script of /dev/zero, a pasted blob) once grew in memory for good. A line
// longer than a console line may be ends the input there, for every reader of the stream: the
// commands before it ran, the rest goes as at the end of the input, and its number is told.
TEST_F(ConsoleDriverTest, ALineLongerThanTheConsoleReadsEndsTheInputThere)
{
    auto* form = NewForm<TEntryForm>(Application);
    form->B_OK->SetModalResult(mrOk);
    std::istringstream in("type Edit1 antes\n" + std::string(kConsoleLineMax, 'x') + "\ntype Edit2 " +
                          std::string(kConsoleLineMax, 'y') + "\nclick B_OK\n");
    std::ostringstream out;
    TConsoleModalDriver console(in, out);
    // The dialogs read the same stream as the form, so the refusal ends their input as well.
    TConsoleDialogs dialogs(in, out);
    TModalDriver* previous = Application->SetModalDriver(&console);
    TDialogDriver* previousDialogs = Application->SetDialogDriver(&dialogs);
    EXPECT_EQ(form->ShowModal(), mrCancel) << "the click after the long line never ran";
    EXPECT_EQ(MessageDlg("Gravar?", mtConfirmation, {mbYes, mbNo}), mrYes) << "the default, as at the end";
    Application->SetModalDriver(previous);
    Application->SetDialogDriver(previousDialogs);
    EXPECT_EQ(form->Edit1->Text(), "antes");
    EXPECT_EQ(form->Edit2->Text(), "");
    // The stream keeps the number of the refused line; the message built from it names the source
    // and the limit in bytes.
    EXPECT_EQ(ConsoleLineRefused(in), 3);
    EXPECT_EQ(ConsoleLineRefusal(in, "the script"),
              "line 3 of the script is longer than the 65536 bytes a console line may hold");

    // A line of the longest length is read whole, with or without its line end.
    std::istringstream whole(std::string(kConsoleLineMax, 'z') + "\n" + std::string(kConsoleLineMax, 'w'));
    std::string line;
    EXPECT_TRUE(ReadConsoleLine(whole, line));
    EXPECT_EQ(line.size(), kConsoleLineMax);
    EXPECT_TRUE(ReadConsoleLine(whole, line));
    EXPECT_EQ(line, std::string(kConsoleLineMax, 'w'));
    // Reading past the two lines returns false, and no line was refused, so the count stays 0.
    EXPECT_FALSE(ReadConsoleLine(whole, line));
    EXPECT_EQ(ConsoleLineRefused(whole), 0);
}

}  // namespace
