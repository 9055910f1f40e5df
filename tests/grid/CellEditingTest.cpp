// Typing into a view's cells as the user does: the editor, its validation into the field, Enter
// and Tab moving between cells, the new-item row, button-edit cells with their F3 and the
// focused column that a hint follows.
#include <gtest/gtest.h>

#include "GridFixture.h"
#include "grid/GridInput.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

// Four columns in field order, with Situação read-only. Enter moves to the next cell and Tab moves
// between cells. Each change of focused column appends its caption to focos, or an empty string
// when nothing is focused. The edit named "Outro" gives the form somewhere to move the focus out
// of the grid, and the form is shown so that driven keys reach it.
class CellEditingTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        colSeq = addColumn("SEQ", "Nº");
        colNome = addColumn("NOME", "Nome");
        colSituacao = addColumn("SITUACAO", "Situação");
        colSituacao->Options().SetEditing(false);
        colValor = addColumn("VALOR", "Valor");
        view->OptionsBehavior().SetGoToNextCellOnEnter(true);
        view->OptionsBehavior().SetFocusCellOnTab(true);
        view->OnFocusedItemChanged = [this](TcxCustomGridTableView*, TcxCustomGridTableItem*,
                                            TcxCustomGridTableItem* item) {
            focos.push_back(item == nullptr ? "" : static_cast<TcxGridColumn*>(item)->Caption());
        };
        outro = new TEdit(form);
        outro->SetName("Outro");
        outro->SetParent(form);
        form->Show();
    }

    // Returns a fresh driver over the form on each call; tests keep one in a local when they type
    // across several steps.
    FormDriver user() { return FormDriver(*form); }

    TcxGridDBColumn* colSeq = nullptr;
    TcxGridDBColumn* colNome = nullptr;
    TcxGridDBColumn* colSituacao = nullptr;
    TcxGridDBColumn* colValor = nullptr;
    TEdit* outro = nullptr;
    std::vector<std::string> focos;
};

TEST_F(CellEditingTest, TypedTextGoesThroughValidationIntoTheFieldAndEnterMovesOnUntilTheLastCell)
{
    std::vector<std::string> validados;
    colNome->Properties().OnValidate = [&](TObject*, Variant& valor, std::string&, bool&) {
        validados.push_back(VarToStr(valor));
        valor = Variant(VarToStr(valor) + "!");
    };
    // Row 1 is SEQ 2, "Alfa"; the click selects the row and focuses Nome.
    ASSERT_EQ(UserClickGridCell(*view, 1, *colNome), "");
    EXPECT_EQ(view->FocusedItem(), colNome);
    FormDriver u = user();
    u.TypeKeys("Zetz");
    u.Key(VK_BACK);
    EXPECT_TRUE(view->IsEditing());
    // Editing already put the dataset into dsEdit, but the field keeps its value until the editor
    // is posted.
    EXPECT_EQ(view->EditingText(), "Zet");
    EXPECT_EQ(orders->State(), dsEdit);
    EXPECT_EQ(orders->FieldByName("NOME")->AsString(), "Alfa") << "the field waits for the editor";
    u.Key("Enter");
    // The handler sees the typed "Zet" once and rewrites it, so the field gets "Zet!".
    EXPECT_EQ(validados, std::vector<std::string>{"Zet"});
    EXPECT_EQ(orders->FieldByName("NOME")->AsString(), "Zet!");
    EXPECT_EQ(view->FocusedItem(), colSituacao) << "a read-only column still takes the focus";
    // From the untouched Situação, Enter goes on to Valor, where the typing below lands.
    u.Key("Enter");

    u.TypeKeys("7,5");
    u.Key("Enter");
    EXPECT_EQ(view->FocusedItem(), colValor) << "the last cell keeps the focus";
    EXPECT_DOUBLE_EQ(orders->FieldByName("VALOR")->AsFloat(), 7.5);
    u.Key("Shift+Tab");
    EXPECT_EQ(view->FocusedItem(), colSituacao);
    // Each move is recorded: the click to Nome, two Enters, then Shift+Tab back. The Enter on the
    // last cell adds nothing.
    EXPECT_EQ(focos, (std::vector<std::string>{"Nome", "Situação", "Valor", "Situação"}));

    u.Key(VK_DOWN);
    // Moving to row 2 posts row 1 and leaves the current record at SEQ 3.
    EXPECT_EQ(orders->State(), dsBrowse) << "leaving the row stores it";
    EXPECT_EQ(orders->FieldByName("SEQ")->AsInteger(), 3);
    EXPECT_EQ(datasetOrder()[1], "2 Zet!");
}

TEST_F(CellEditingTest, AReadOnlyCellTakesNoTypingAndARefusedValueKeepsTheEditorOpen)
{
    // Situação is read-only, so the key opens no editor and the dataset stays in browse.
    ASSERT_EQ(UserClickGridCell(*view, 0, *colSituacao), "");
    FormDriver u = user();
    u.TypeKeys("x");
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(orders->State(), dsBrowse);

    // Refuses only "0". The error text is set on every call but shown only on refusal.
    colValor->Properties().OnValidate = [](TObject*, Variant& valor, std::string& erro, bool& falha) {
        falha = VarToStr(valor) == "0";
        erro = "Valor inválido";
    };
    ASSERT_EQ(UserClickGridCell(*view, 0, *colValor), "");
    u.TypeKeys("0");
    // The expected dialog carries the error text with a final full stop.
    dialogs.Answer("Valor inválido.", mrOk);
    u.Key("Enter");
    EXPECT_TRUE(view->IsEditing());
    // Row 0 holds 10,5 from the fixture; the refused value never reached it.
    EXPECT_DOUBLE_EQ(orders->FieldByName("VALOR")->AsFloat(), 10.5);
    u.Key(VK_BACK).TypeKeys("2");
    // Moving the focus to the other edit closes the editor and writes "2", which the handler
    // accepts.
    u.Focus("Outro");
    EXPECT_FALSE(view->IsEditing()) << "leaving the grid posts the editor";
    EXPECT_DOUBLE_EQ(orders->FieldByName("VALOR")->AsFloat(), 2);
}

// A currency cell as a quantity column has it: numbers only, rounded to three places, a refused
// value shown as an error with the field unchanged, and each accepted value posted at once.
TEST_F(CellEditingTest, ACurrencyCellTakesNumbersRoundedAndPostsEachAcceptedValue)
{
    TcxGridColumnProperties& p = colValor->Properties();
    // Three decimal places, so 12,34567 rounds to 12,346.
    p.SetCurrencyEdit(3);
    p.SetImmediatePost(true);
    std::vector<std::string> validados;
    p.OnValidate = [&](TObject* sender, Variant& valor, std::string& erro, bool& falha) {
        EXPECT_EQ(sender, colValor);
        validados.push_back(VarToStr(valor));
        // A value that is not a number counts as 0 here, so only values above 100 are refused.
        if (StrToFloatDef(VarToStr(valor), 0) > 100) {
            erro = "Acima do limite.";
            falha = true;
        }
    };
    int gravacoes = 0;
    orders->AfterPost = [&gravacoes](TDataSet*) { ++gravacoes; };
    ASSERT_EQ(UserClickGridCell(*view, 0, *colValor), "");
    FormDriver u = user();
    u.TypeKeys("1x2,34567");
    EXPECT_EQ(view->EditingText(), "12,34567") << "letters do not reach a number";
    u.Key("Enter");
    EXPECT_DOUBLE_EQ(orders->FieldByName("VALOR")->AsFloat(), 12.346);
    EXPECT_EQ(orders->State(), dsBrowse) << "posted at once";
    EXPECT_EQ(gravacoes, 1);

    // Enter on the last cell left the focus on Valor, so this typing opens its editor again.
    u.TypeKeys("100,5");
    dialogs.Answer("Acima do limite.", mrOk);
    u.Key("Enter");
    EXPECT_DOUBLE_EQ(orders->FieldByName("VALOR")->AsFloat(), 12.346) << "the field keeps its value";
    // The last dialog shown is the refusal, shown as an error.
    EXPECT_EQ(dialogs.Shown().back().request.Type, mtError);
    EXPECT_TRUE(view->IsEditing());
    EXPECT_EQ(gravacoes, 1);

    // Drops the refused typing and the row's edit state, so the next typing starts from the stored
    // 12,346.
    view->CancelEdit();
    orders->Cancel();
    // A lone sign is no number: refused by the cell itself, before the screen's validation.
    u.TypeKeys("-");
    dialogs.Answer("Valor inválido no campo Valor: \"-\" não é um número.", mrOk);
    // The cell's own refusal happens without calling OnValidate, so validados gets no "-".
    u.Key("Enter");
    EXPECT_TRUE(view->IsEditing());
    u.Key(VK_BACK);
    u.Key("Enter");
    // Erasing the sign leaves an empty editor, which is validated as "" and posted as Null. That
    // second post makes gravacoes 2.
    EXPECT_TRUE(orders->FieldByName("VALOR")->IsNull()) << "an emptied cell is Null";
    EXPECT_EQ(gravacoes, 2);
    EXPECT_EQ(validados, (std::vector<std::string>{"12,34567", "100,5", ""}));
}

// A text cell on a number field takes what its field holds, as a data-aware edit does: digits, one
// decimal separator and a leading sign for a number, digits for a whole number.
TEST_F(CellEditingTest, ATextCellOnANumberFieldTakesOnlyWhatTheNumberHolds)
{
    FormDriver u = user();
    ASSERT_EQ(UserClickGridCell(*view, 0, *colValor), "");
    // The letter, the second comma and the trailing minus are dropped, leaving "-1,25".
    u.TypeKeys("-1a,2,5-");
    EXPECT_EQ(view->EditingText(), "-1,25");
    u.Key("Enter");
    EXPECT_DOUBLE_EQ(orders->FieldByName("VALOR")->AsFloat(), -1.25);
    ASSERT_EQ(UserClickGridCell(*view, 0, *colSeq), "");
    // On the whole-number SEQ field the sign, the comma and the letter are all dropped, leaving
    // "91".
    u.TypeKeys("-9,1x");
    EXPECT_EQ(view->EditingText(), "91");
    view->CancelEdit();
    orders->Cancel();

    ASSERT_EQ(UserClickGridCell(*view, 0, *colValor), "");
    // A lone separator passes the key filter but is no number, so Enter brings up the conversion
    // error.
    u.TypeKeys(",");
    dialogs.Answer("Valor inválido no campo Valor: \",\" não é um número.", mrOk);
    u.Key("Enter");
    EXPECT_TRUE(view->IsEditing()) << "the typing stays for the user to correct";
    EXPECT_EQ(view->EditingText(), ",");
    EXPECT_DOUBLE_EQ(orders->FieldByName("VALOR")->AsFloat(), 10.5);
}

// Esc gives up the cell's typing, then the row's changes; only then is it the form's (its Esc
// shortcut). The form does not close over an open editor: the typing is posted first, and a
// refused one keeps the form open.
TEST_F(CellEditingTest, EscGivesUpTheCellThenTheRowAndTheFormClosesOverNoEditor)
{
    // An Esc shortcut on the form's popup menu counts in sair how often the form itself gets Esc.
    int sair = 0;
    auto* menu = new TPopupMenu(form);
    auto* item = new TMenuItem(form);
    item->SetShortCut(TextToShortCut("Esc"));
    item->OnClick = [&sair](TObject*) { ++sair; };
    menu->Items()->Add(item);
    form->SetPopupMenu(menu);
    // Refuses values above 100; the dialog shows this text with a full stop added.
    colValor->Properties().OnValidate = [](TObject*, Variant& valor, std::string& erro, bool& falha) {
        falha = StrToFloatDef(VarToStr(valor), 0) > 100;
        erro = "Acima do limite";
    };

    FormDriver u = user();
    ASSERT_EQ(UserClickGridCell(*view, 0, *colNome), "");
    // Types into Nome. The first Enter posts it into the field and moves to Situação, and the
    // second moves on to Valor.
    u.TypeKeys("Zeta").Key("Enter").Key("Enter");
    u.TypeKeys("999");
    dialogs.Answer("Acima do limite.", mrOk);
    u.Key("Enter");
    ASSERT_TRUE(view->IsEditing());
    // The first Esc drops the refused "999" and closes the editor, while the row stays in edit.
    u.Key("Esc");
    EXPECT_FALSE(view->IsEditing()) << "the cell's typing is given up";
    EXPECT_EQ(orders->State(), dsEdit);
    EXPECT_EQ(orders->FieldByName("NOME")->AsString(), "Zeta") << "the row keeps its other changes";
    EXPECT_DOUBLE_EQ(orders->FieldByName("VALOR")->AsFloat(), 10.5);
    // The second Esc cancels the row, bringing back "beta".
    u.Key("Esc");
    EXPECT_EQ(orders->State(), dsBrowse) << "the row's changes are given up";
    EXPECT_EQ(orders->FieldByName("NOME")->AsString(), "beta");
    EXPECT_EQ(sair, 0);
    // The third Esc has nothing left to cancel, so the form's shortcut runs.
    u.Key("Esc");
    EXPECT_EQ(sair, 1) << "with nothing to give up, Esc is the form's";

    // Closing posts the open editor; refused, the form stays with the typing.
    u.TypeKeys("999");
    dialogs.Answer("Acima do limite.", mrOk);
    // UserClose reports no error, yet the refused "999" keeps the form open and the text stays in
    // the editor.
    EXPECT_EQ(UserClose(*form), "");
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(view->EditingText(), "999");
    // Two backspaces leave "9", which passes validation and lets the close go through.
    u.Key(VK_BACK).Key(VK_BACK);
    EXPECT_EQ(UserClose(*form), "");
    EXPECT_FALSE(form->Visible());
    EXPECT_DOUBLE_EQ(orders->FieldByName("VALOR")->AsFloat(), 9);
}

// A number past its field's range (a NUMBER(p,s) column's) is refused by the field and stays in
// the open editor for the user to correct, the field as it was.
TEST_F(CellEditingTest, ANumberPastItsFieldsRangeStaysInTheEditor)
{
    auto* valor = dynamic_cast<TNumericField*>(orders->FieldByName("VALOR"));
    ASSERT_NE(valor, nullptr);
    // The field's own range limits what it accepts, whatever the editor lets through.
    valor->SetMinValue(-999.99);
    valor->SetMaxValue(999.99);
    ASSERT_EQ(UserClickGridCell(*view, 0, *colValor), "");
    FormDriver u = user();
    // A 1 followed by 21 zeros is 10^21, which the message shows as "1E21".
    const std::string digitado = "1" + std::string(21, '0');
    u.TypeKeys(digitado);
    std::string mostrado;
    dialogs.AnswerWith([&](TDialogRequest& r) {
        mostrado = r.Text;
        return mrOk;
    });
    u.Key("Enter");
    // rfind at position 0 checks that the message starts with this text; whatever follows it is
    // not checked.
    EXPECT_EQ(mostrado.rfind("1E21 is not a valid value for field 'VALOR'. The allowed range is -999,99 to 999,99", 0),
              0u)
        << mostrado;
    EXPECT_TRUE(view->IsEditing());
    EXPECT_EQ(view->EditingText(), digitado);
    EXPECT_DOUBLE_EQ(valor->AsFloat(), 10.5);
    // One backspace per typed character empties the editor.
    for (size_t i = 0; i < digitado.size(); ++i) {
        u.Key(VK_BACK);
    }
    // 999,99 is the upper bound, and it is accepted.
    u.TypeKeys("999,99").Key("Enter");
    EXPECT_DOUBLE_EQ(valor->AsFloat(), 999.99);
}

TEST_F(CellEditingTest, InsertAndCtrlDeleteOnlyWhereTheViewAllowsThem)
{
    // Row 1 is SEQ 2, the record that Ctrl+Del later deletes.
    ASSERT_EQ(UserClickGridCell(*view, 1, *colNome), "");
    FormDriver u = user();
    view->OptionsData().SetInserting(false);
    view->OptionsData().SetDeleting(false);
    // With both options off the keys do nothing: no insert, no delete and no confirmation dialog.
    u.Key(VK_INSERT).Key("Ctrl+Del");
    EXPECT_EQ(orders->State(), dsBrowse);
    EXPECT_EQ(orders->RecordCount(), 5);
    EXPECT_TRUE(dialogs.Shown().empty());

    view->OptionsData().SetInserting(true);
    view->OptionsData().SetDeleting(true);
    u.Key(VK_INSERT);
    EXPECT_EQ(orders->State(), dsInsert);
    // Cancelling the insert returns to SEQ 2.
    orders->Cancel();
    // Answering Cancel to the confirmation keeps all five records.
    dialogs.Answer("Delete record?", mrCancel);
    u.Key("Ctrl+Del");
    EXPECT_EQ(orders->RecordCount(), 5);
    dialogs.Answer("Delete record?", mrOk);
    u.Key("Ctrl+Del");
    EXPECT_EQ(datasetOrder(), (std::vector<std::string>{"1 beta", "3 gama", "4 alfa", "5 Delta"}));
}

TEST_F(CellEditingTest, TheEditorReachesItsFieldBeforeTheRecordIsStoredByCode)
{
    ASSERT_EQ(UserClickGridCell(*view, 0, *colNome), "");
    user().TypeKeys("Novo");
    // Post from code first takes "Novo" from the open editor into NOME, then closes the editor.
    orders->Post();
    EXPECT_EQ(datasetOrder()[0], "1 Novo");
    EXPECT_FALSE(view->IsEditing());
}

TEST_F(CellEditingTest, TheNewItemRowAppendsARecordFocusedOnItsFirstCell)
{
    view->OptionsView().SetNewItemRow(true);
    view->OptionsData().SetAppending(true);
    view->OptionsBehavior().SetFocusFirstCellOnNewRecord(true);
    EXPECT_EQ(grid->ConsoleLines().at(1), "Click here to add a new row");
    view->OptionsView().SetNewItemRowInfoText("Clique aqui para incluir um novo registro");
    EXPECT_EQ(grid->ConsoleLines().at(1), "Clique aqui para incluir um novo registro");

    // Clicking the new-item row in the Valor column starts an insert, yet the focus goes to the
    // first column, SEQ.
    ASSERT_EQ(UserClickGridNewItemRow(*view, *colValor), "");
    EXPECT_EQ(orders->State(), dsInsert);
    EXPECT_EQ(view->FocusedItem(), colSeq);
    // Enter posts the editor into the field but not the record; the Post below stores the record
    // at the end.
    user().TypeKeys("6").Key("Tab").TypeKeys("Epsilon").Key("Enter");
    orders->Post();
    EXPECT_EQ(datasetOrder().back(), "6 Epsilon");

    ASSERT_EQ(UserClickGridCell(*view, 0, *colValor), "");
    // Appending by code also moves the focus to the first cell.
    orders->Append();  // as a screen's "add" button does
    EXPECT_EQ(view->FocusedItem(), colSeq);
    orders->Cancel();

    view->OptionsView().SetNewItemRow(false);
    // With the row switched off, the click fails with a non-empty message.
    EXPECT_NE(UserClickGridNewItemRow(*view, *colSeq), "");
}

TEST_F(CellEditingTest, AButtonEditCellRunsItsButtonAndTheViewSeesF3First)
{
    colNome->Properties().SetButtonEdit(true);
    std::vector<std::string> cliques;
    // Records the column caption, the button index and the SEQ of the current record when the
    // button runs.
    colNome->Properties().OnButtonClick = [&](TObject* sender, int botao) {
        cliques.push_back(static_cast<TcxGridColumn*>(sender)->Caption() + " " + std::to_string(botao) + " " +
                          orders->FieldByName("SEQ")->AsString());
    };
    std::vector<Word> teclas;
    view->OnKeyDown = [&](TObject*, Word& key, TShiftState) { teclas.push_back(key); };
    ASSERT_EQ(UserClickGridCellButton(*view, 2, *colNome), "");
    // Row 2 is SEQ 3, so the click moves to the row before the button runs.
    EXPECT_EQ(cliques, std::vector<std::string>{"Nome 0 3"});
    EXPECT_EQ(view->FocusedItem(), colNome);
    user().Key("F3");
    // The view's key handler gets F3 from the cell.
    EXPECT_EQ(teclas, std::vector<Word>{VK_F3});
    EXPECT_NE(UserClickGridCellButton(*view, 0, *colValor), "") << "a column without a button";
    colNome->Options().SetEditing(false);
    // A read-only column's button does not take a click.
    EXPECT_NE(UserClickGridCellButton(*view, 0, *colNome), "") << "a read-only column";
}

}  // namespace
