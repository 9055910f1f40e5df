// Message dialogs and boxes: what the driver is shown (type, caption, buttons and their
// captions, default), replaceable captions, shortcut texts, and the file dialog's answer.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "support/VclFixture.h"
#include "vcl/TestForms.h"

namespace {

class DialogsTest : public VclFixture {};

TEST_F(DialogsTest, AMessageDialogShowsItsTitleAndButtonsAndTheCaptionsCanBeReplaced)
{
    // Answers are consumed in the order queued: the first dialog shown gets mrYes and the second
    // gets mrNo. The return values of the two MessageDlg calls confirm that order.
    dialogs.Answer(mrYes).Answer(mrNo);
    EXPECT_EQ(MessageDlg("Deseja excluir registro?", mtConfirmation, {mbYes, mbNo}), mrYes);
    // The replacements are set after the first dialog has been shown. So the first request still
    // carries "Confirm", "&Yes" and "&No", while the second carries the new captions. mbCancel was
    // not replaced, so it keeps "Cancel".
    SetMsgDlgButtonCaption(mbYes, "&Sim");
    SetMsgDlgButtonCaption(mbNo, "&Não");
    SetMsgDlgTitle(mtConfirmation, "Confirmação");
    EXPECT_EQ(MessageDlg("Deseja gravar?", mtConfirmation, {mbYes, mbNo, mbCancel}), mrNo);

    const TDialogRequest& first = dialogs.Shown().at(0).request;
    EXPECT_EQ(first.Caption, "Confirm");
    EXPECT_EQ(first.ButtonCaptions, (std::vector<std::string>{"&Yes", "&No"}));
    // No default button was named, and the first listed button is expected to be the default.
    EXPECT_EQ(first.DefaultButton, mbYes);
    const TDialogRequest& second = dialogs.Shown().at(1).request;
    EXPECT_EQ(second.Caption, "Confirmação");
    EXPECT_EQ(second.ButtonCaptions, (std::vector<std::string>{"&Sim", "&Não", "Cancel"}));
}

TEST_F(DialogsTest, AMessageBoxTakesItsButtonsIconAndDefaultFromItsFlags)
{
    struct Row {
        const char* name;
        unsigned flags;
        TMsgDlgType type;
        std::vector<std::string> buttons;
        TMsgDlgBtn defaultButton;
    };
    // Each row maps MB_ flags to the expected type, button captions and default. No icon flag
    // gives mtCustom, and MB_DEFBUTTON2 makes the second button (mbNo) the default.
    const std::vector<Row> rows = {
        {"plain OK", MB_OK, mtCustom, {"OK"}, mbOK},
        {"warning", MB_OK | MB_ICONWARNING, mtWarning, {"OK"}, mbOK},
        {"question, second default", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, mtConfirmation, {"&Yes", "&No"}, mbNo},
        {"error, three buttons", MB_YESNOCANCEL | MB_ICONERROR, mtError, {"&Yes", "&No", "Cancel"}, mbYes},
        {"information, OK and Cancel", MB_OKCANCEL | MB_ICONINFORMATION, mtInformation, {"OK", "Cancel"}, mbOK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing the record for each row keeps at(0) pointing at this row's box rather than the
        // first row's.
        dialogs.ClearShown();
        dialogs.Answer(mrOk);
        // The queued mrOk comes back as IDOK, the message-box return code, rather than as a modal
        // result.
        EXPECT_EQ(Application->MessageBox("Texto", ".:: Advertência ::.", row.flags), IDOK);
        const TDialogRequest& r = dialogs.Shown().at(0).request;
        EXPECT_EQ(r.Kind, dkMessageBox);
        EXPECT_EQ(r.Type, row.type);
        EXPECT_EQ(r.Caption, ".:: Advertência ::.");
        EXPECT_EQ(r.ButtonCaptions, row.buttons);
        EXPECT_EQ(r.DefaultButton, row.defaultButton);
        // Owned is true for the application's box and false for the system call with a null owner
        // in the next test.
        EXPECT_TRUE(r.Owned);
    }
}

TEST_F(DialogsTest, TheSystemsOwnMessageBoxIsTheSameBoxWithoutAnOwnerWindow)
{
    dialogs.Answer(mrNo);
    // A 0 owner window makes the request unowned, and the queued mrNo is translated to IDNO.
    EXPECT_EQ(MessageBox(0, "Confirma?", ".:Aviso:.", MB_ICONQUESTION | MB_YESNO), IDNO);
    const TDialogRequest& r = dialogs.Shown().at(0).request;
    EXPECT_EQ(r.Kind, dkMessageBox);
    EXPECT_EQ(r.Type, mtConfirmation);
    EXPECT_EQ(r.Caption, ".:Aviso:.");
    EXPECT_EQ(r.ButtonCaptions, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_FALSE(r.Owned);
}

TEST_F(DialogsTest, AMessageOverAFormReactivatesItWhenItCloses)
{
    auto* form = NewForm<TEntryForm>(Application);
    int activations = 0;
    int deactivations = 0;
    form->OnActivate = [&](TObject*) { ++activations; };
    form->OnDeactivate = [&](TObject*) { ++deactivations; };
    form->Show();
    dialogs.Answer(mrOk);
    ShowMessage("Processo concluído");
    // Show activates the form once. The message deactivates it and its closing activates it again,
    // which gives two activations and one deactivation.
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(deactivations, 1);
    EXPECT_EQ(Screen->ActiveForm(), form);
    EXPECT_EQ(form->ActiveControl(), form->Edit1) << "the focus stays where it was";
}

TEST_F(DialogsTest, AnUnexpectedDialogFailsTheTestWithItsText)
{
    // No answer is queued, so the dialog driver reports a nonfatal failure whose text contains the
    // message.
    EXPECT_NONFATAL_FAILURE(ShowMessage("Nada esperado"), "Nada esperado");
}

TEST_F(DialogsTest, AFileDialogGivesTheChosenFileOrNothingWhenCancelled)
{
    auto* save = new TSaveDialog(Application);
    save->SetFileName("pedidos.xls");
    // Two answers are queued: a path, then an empty string. The empty string makes the second
    // Execute return false and leaves FileName at the first choice.
    dialogs.ChooseFile("/tmp/saida.xls").ChooseFile("");
    EXPECT_TRUE(save->Execute());
    EXPECT_EQ(save->FileName(), "/tmp/saida.xls");
    EXPECT_FALSE(save->Execute());
    EXPECT_EQ(save->FileName(), "/tmp/saida.xls");
    // The request records the name set before Execute as the dialog's starting file name.
    EXPECT_EQ(dialogs.Shown().at(0).request.FileName, "pedidos.xls");
}

TEST(ShortCutTest, TextsAndShortCutsConvertBothWays)
{
    struct Row {
        const char* text;
        TShortCut shortCut;
    };
    // Each row must convert both ways, so its text is the canonical spelling. Modifiers combine
    // with the key code by OR.
    const std::vector<Row> rows = {{"Ctrl+S", scCtrl | 'S'},
                                   {"F3", VK_F3},
                                   {"Ins", VK_INSERT},
                                   {"Esc", VK_ESCAPE},
                                   {"Enter", VK_RETURN},
                                   {"Alt+Enter", scAlt | VK_RETURN},
                                   {"Ctrl+Del", scCtrl | VK_DELETE},
                                   {"Shift+Ctrl+P", scShift | scCtrl | 'P'},
                                   {"F12", VK_F12}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(TextToShortCut(row.text), row.shortCut);
        EXPECT_EQ(ShortCutToText(row.shortCut), row.text);
    }
    // Lower-case modifier and letter still parse, and an unrecognised text gives 0.
    EXPECT_EQ(TextToShortCut("ctrl+d"), scCtrl | 'D');
    EXPECT_EQ(TextToShortCut("Nada"), 0);
    // ShortCut builds the same value from a key code and a shift set.
    EXPECT_EQ(ShortCut(VK_DELETE, {ssCtrl}), scCtrl | VK_DELETE);
}

}  // namespace
