// Focus and keys: the enter and exit order across containers, a vetoed exit, Enter as Tab, and
// which handler a key reaches first.
#include <gtest/gtest.h>

#include "support/VclFixture.h"
#include "vcl/EventGuard.h"
#include "vcl/TestForms.h"

namespace {

class FocusKeysTest : public VclFixture {
protected:
    // Each test gets a fresh TEntryForm. Only the controls listed here append "enter Name" and
    // "exit Name" to log, and the form appends "activate". Tests compare log with exact sequences.
    void SetUp() override
    {
        form = NewForm<TEntryForm>(Application);
        for (TWinControl* c : std::vector<TWinControl*>{form->Panel1, form->Edit1, form->Edit2, form->GroupBox1,
                                                        form->Edit3, form->Memo1, form->B_OK}) {
            // c is captured by value so that each handler logs its own control's name.
            c->OnEnter = [this, c](TObject*) { log.push_back("enter " + c->Name()); };
            c->OnExit = [this, c](TObject*) { log.push_back("exit " + c->Name()); };
        }
        form->OnActivate = [this](TObject*) { log.push_back("activate"); };
    }

    TEntryForm* form = nullptr;
    std::vector<std::string> log;
};

TEST_F(FocusKeysTest, EnterAndExitRunUpAndDownTheContainersAndAVetoedExitKeepsTheFocus)
{
    form->Show();
    // Activation comes first, then the containers are entered from outside in: Panel1 before
    // Edit1.
    EXPECT_EQ(log, (std::vector<std::string>{"activate", "enter Panel1", "enter Edit1"}));
    EXPECT_TRUE(form->Edit1->Focused());

    log.clear();
    FormDriver(*form).Focus("Edit3");
    // The move exits from the inside out, up to the common parent, then enters from the outside
    // in. Edit1 and Panel1 exit, then GroupBox1 and Edit3 are entered.
    EXPECT_EQ(log, (std::vector<std::string>{"exit Edit1", "exit Panel1", "enter GroupBox1", "enter Edit3"}));

    // An exit handler that puts the focus back refuses the move: nothing further is entered.
    form->Edit3->OnExit = [this](TObject*) {
        log.push_back("exit Edit3");
        // Edit3 is still empty at the first Tab, so the handler refocuses it and the move is
        // vetoed.
        if (form->Edit3->Text().empty()) {
            form->Edit3->SetFocus();
        }
    };
    log.clear();
    FormDriver(*form).Key(VK_TAB);
    EXPECT_EQ(form->ActiveControl(), form->Edit3);
    // After a veto, neither GroupBox1's exit nor the next control's enter runs.
    EXPECT_EQ(std::count(log.begin(), log.end(), "exit GroupBox1"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter Memo1"), 0);
    EXPECT_EQ(log.front(), "exit Edit3");

    // With text in Edit3 the handler no longer refocuses, so Tab reaches Memo1.
    FormDriver(*form).Type("Edit3", "12").Key(VK_TAB);
    EXPECT_EQ(form->ActiveControl(), form->Memo1);

    // Clearing the active control runs the exits of the focused control and its containers.
    log.clear();
    form->SetActiveControl(nullptr);
    // Only Memo1 logs an exit, so no logged container encloses it.
    EXPECT_EQ(log, (std::vector<std::string>{"exit Memo1"}));
    EXPECT_EQ(form->ActiveControl(), nullptr);
}

TEST_F(FocusKeysTest, AFailureInAnExitHandlerIsHandledAndDoesNotHoldTheFocus)
{
    std::vector<std::string> handled;
    // With OnException set, the failure is collected here instead of being shown.
    Application->OnException = [&](TObject*, const Exception& e) { handled.push_back(e.Message()); };
    form->Edit1->OnExit = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
    form->Show();
    FormDriver(*form).Key(VK_TAB);
    // Although the exit handler threw, the focus still moves on to Edit2.
    EXPECT_EQ(form->ActiveControl(), form->Edit2);
    EXPECT_EQ(handled, (std::vector<std::string>{"'x' is not a valid integer value"}));
}

TEST_F(FocusKeysTest, EnterMovesOnInTabOrderSkippingWhatCannotTakeTheFocusButTypesALineInAMemo)
{
    form->Show();
    FormDriver user(*form);
    // The list starts with the control focused by Show.
    std::vector<std::string> visited{user.FocusedName()};
    for (int i = 0; i < 3; ++i) {
        user.Key(VK_RETURN);
        visited.push_back(user.FocusedName());
    }
    // Panel1 and GroupBox1 are never visited; Enter moves only among controls that take the focus.
    EXPECT_EQ(visited, (std::vector<std::string>{"Edit1", "Edit2", "Edit3", "Memo1"}));

    // Inside a memo, Enter inserts "\r\n" instead of moving on, which gives two lines and keeps
    // the focus there.
    user.TypeKeys("a").Key(VK_RETURN).TypeKeys("b");
    EXPECT_EQ(form->Memo1->Text(), "a\r\nb");
    EXPECT_EQ(form->Memo1->Lines().Count(), 2);
    EXPECT_EQ(user.FocusedName(), "Memo1");

    user.Key(VK_TAB);
    EXPECT_EQ(user.FocusedName(), "B_OK");
    user.Key(VK_TAB);
    EXPECT_EQ(user.FocusedName(), "Edit1") << "the tab order wraps around";
    // Shift+Tab goes backwards and wraps from Edit1 to B_OK.
    user.Key(VK_TAB, {ssShift});
    EXPECT_EQ(user.FocusedName(), "B_OK");
}

TEST_F(FocusKeysTest, AKeyGoesToTheNearestAttachedMenuThenTheKeyPreviewThenTheControl)
{
    auto* formMenu = Make<TPopupMenu>(form, nullptr, "FormMenu");
    auto* editMenu = Make<TPopupMenu>(form, nullptr, "EditMenu");
    // Loose is attached to no control or form, so its F3 item is never found by key lookup.
    auto* loose = Make<TPopupMenu>(form, nullptr, "Loose");
    form->SetPopupMenu(formMenu);
    form->Edit1->SetPopupMenu(editMenu);
    std::vector<std::string> hits;
    // record logs an item's name when it is clicked. editIns is kept so each row can set its
    // enabled state.
    auto record = [&hits](TMenuItem* item) {
        item->OnClick = [&hits, item](TObject*) { hits.push_back(item->Name()); };
    };
    record(AddItem(form, formMenu, "FormIns", "Ins"));
    TMenuItem* editIns = AddItem(form, editMenu, "EditIns", "Ins");
    record(editIns);
    record(AddItem(form, loose, "LooseF3", "F3"));
    auto* bar = Make<TMainMenu>(form, nullptr, "MainMenu1");
    form->SetMenu(bar);
    record(AddItem(form, bar, "BarIns", "Ins"));
    record(AddItem(form, bar, "BarF9", "F9"));
    // The key handlers log the numeric code; the rows expect 114 for F3.
    form->OnKeyDown = [&hits](TObject*, Word& key, TShiftState) { hits.push_back("form key " + std::to_string(key)); };
    form->Edit1->OnKeyDown = [&hits](TObject*, Word& key, TShiftState) {
        hits.push_back("Edit1 key " + std::to_string(key));
    };
    form->Edit2->OnKeyDown = [&hits](TObject*, Word& key, TShiftState) {
        hits.push_back("Edit2 key " + std::to_string(key));
    };
    form->Show();
    FormDriver user(*form);

    struct Row {
        const char* name;
        const char* focus;
        const char* key;
        bool editInsEnabled;
        std::vector<std::string> hits;
    };
    // Lookup order: the focused control's popup menu, then the form's popup menu, then the menu
    // bar. A disabled item is passed over. A key that no menu answers goes to the form's OnKeyDown
    // and then to the control's.
    const std::vector<Row> rows = {
        {"the control's own menu wins", "Edit1", "Ins", true, {"EditIns"}},
        {"a control without a menu reaches the form's", "Edit2", "Ins", true, {"FormIns"}},
        {"a disabled item lets the next menu up answer", "Edit1", "Ins", false, {"FormIns"}},
        {"an unattached menu is inert: preview, then control", "Edit2", "F3", true, {"form key 114", "Edit2 key 114"}},
        {"the menu bar answers after the popup menus", "Edit1", "F9", true, {"BarF9"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        hits.clear();
        // Every row sets EditIns's state, so a disabled item from one row does not carry into the
        // next.
        editIns->SetEnabled(row.editInsEnabled);
        user.Focus(row.focus).Key(row.key);
        EXPECT_EQ(hits, row.hits);
    }

    form->OnKeyDown = [&hits](TObject*, Word& key, TShiftState) {
        hits.push_back("form takes it");
        // Setting key to 0 in the form handler consumes it, so Edit2's handler never sees F3.
        key = 0;
    };
    hits.clear();
    user.Key("F3");
    EXPECT_EQ(hits, (std::vector<std::string>{"form takes it"}));
}

// A menu item that stands for a button takes its enabled state, also when the button changes
// afterwards, so neither its click nor its shortcut reaches a disabled button.
TEST_F(FocusKeysTest, AMenuItemLinkedToAButtonFollowsTheButtonsEnabledState)
{
    auto* menu = Make<TPopupMenu>(form, nullptr, "Menu");
    form->SetPopupMenu(menu);
    TMenuItem* ok = AddItem(form, menu, "OK1", "F9");
    int clicks = 0;
    ok->OnClick = [&clicks](TObject*) { ++clicks; };
    // Linking makes the item follow B_OK's enabled state, including later changes.
    ok->SetLinkedControl(form->B_OK);
    form->Show();
    FormDriver user(*form);

    form->B_OK->SetEnabled(false);
    EXPECT_FALSE(ok->Enabled());
    // On a disabled item both a direct Click and its shortcut do nothing, so clicks stays 0.
    ok->Click();
    user.Focus("Edit1").Key("F9");
    EXPECT_EQ(clicks, 0);

    form->B_OK->SetEnabled(true);
    EXPECT_TRUE(ok->Enabled());
    user.Key("F9");
    EXPECT_EQ(clicks, 1);
    // The item is enabled only if both its own state and the button's state allow it.
    ok->SetEnabled(false);
    EXPECT_FALSE(ok->Enabled()) << "its own state still counts";
    ok->SetEnabled(true);

    // Freeing the button clears the link, and the item falls back to its own state, which is true.
    delete form->B_OK;
    EXPECT_EQ(ok->LinkedControl(), nullptr) << "a freed button is let go";
    EXPECT_TRUE(ok->Enabled());
}

TEST_F(FocusKeysTest, ARightClickOpensTheNearestMenuOnceAndThePickDoesNotOpenItAgain)
{
    auto* formMenu = Make<TPopupMenu>(form, nullptr, "FormMenu");
    form->SetPopupMenu(formMenu);
    TMenuItem* copy = AddItem(form, formMenu, "Copiar1", "");
    std::vector<std::string> log;
    // Each opening flips copy's state. The first opening disables it and the second enables it
    // again.
    formMenu->OnPopup = [&log, copy](TObject*) {
        log.push_back("popup");
        copy->SetEnabled(!copy->Enabled());
    };
    copy->OnClick = [&log](TObject*) { log.push_back("copy"); };
    form->Show();
    // Edit1 has no menu, so the lookup climbs to the form's menu.
    ASSERT_EQ(PopupMenuOver(*form->Edit1), formMenu) << "an edit without a menu shows its form's";

    // An empty string means the menu opened. Any other text describes why it did not.
    EXPECT_EQ(UserOpenPopup(*form->Edit1), "");
    EXPECT_EQ(formMenu->PopupComponent(), form->Edit1);
    EXPECT_FALSE(copy->Enabled());
    // Picking a disabled item returns this text and logs no "copy".
    EXPECT_EQ(UserPickOpened(*copy), "the menu item Copiar1 (TMenuItem) is disabled");
    EXPECT_EQ(UserOpenPopup(*form->Edit1), "");
    // The pick closes the menu without opening it again, so the log holds only two "popup"
    // entries.
    EXPECT_EQ(UserPickOpened(*copy), "");
    EXPECT_EQ(log, (std::vector<std::string>{"popup", "popup", "copy"}));

    // With AutoPopup off, the menu drops out of the lookup and a right click finds nothing.
    formMenu->SetAutoPopup(false);
    EXPECT_EQ(PopupMenuOver(*form->Edit1), nullptr);
    EXPECT_EQ(UserOpenPopup(*form->Edit1), "Edit1 (TEdit) has no popup menu");
}

TEST_F(FocusKeysTest, TheKeyReleaseGoesToTheControlTheFocusMovedTo)
{
    std::vector<std::string> ups;
    form->Edit2->OnKeyUp = [&ups](TObject*, Word& key, TShiftState) { ups.push_back("Edit2 " + std::to_string(key)); };
    form->Show();
    // Enter moves the focus to Edit2 before the key is released, so Edit2 receives the key-up for
    // VK_RETURN (13).
    FormDriver(*form).Key(VK_RETURN);
    EXPECT_EQ(ups, (std::vector<std::string>{"Edit2 13"}));
}

}  // namespace

namespace {

// An edit that hands its text over when the focus leaves, before its exit handler, as a
// data-aware edit does.
class THandOverEdit : public TEdit {
public:
    using TEdit::TEdit;
    // This must be set before the focus leaves; FocusExit writes through it without a check.
    std::vector<std::string>* log = nullptr;

protected:
    // The text is logged before the base call, and the base call runs OnExit, so the hand-over
    // precedes the exit handler.
    void FocusExit() override
    {
        log->push_back("hand over " + Text());
        TEdit::FocusExit();
    }
};

TEST_F(FocusKeysTest, ClearingTheActiveControlWithTheExitHandlerDetachedHandsTheTextOverAndRunsTheHandlerOnce)
{
    auto* edit = Make<THandOverEdit>(form, form, "Quantidade");
    edit->log = &log;
    edit->OnExit = [this](TObject*) { log.push_back("exit handler"); };
    edit->OnEnter = [this](TObject*) { log.push_back("enter"); };
    form->Show();
    FormDriver(*form).Type("Quantidade", "12");
    log.clear();
    {
        // While the detach is alive, clearing the focus hands the text over without running
        // OnExit. The saved handler is then called exactly once by hand. After the block the
        // handler is attached again, as the final check shows.
        THandlerDetach<TNotifyEvent> detached(edit->OnExit);
        form->SetActiveControl(nullptr);
        detached.Saved()(edit);
    }
    // Refocusing produces the single "enter" at the end of the log.
    if (edit->CanFocus()) {
        edit->SetFocus();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"hand over 12", "exit handler", "enter"}));
    EXPECT_TRUE(edit->OnExit);
}

}  // namespace
