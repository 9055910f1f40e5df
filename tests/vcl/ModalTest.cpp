// Modal forms driven by scripts: three levels deep with a question in between, the activation
// events of the forms underneath, a form kept open by its close handler, and the reports of a
// script that leaves a form open or of a form nobody expected.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "support/VclFixture.h"
#include "vcl/TestForms.h"

namespace {

// Collects the activations and the modal results of the level forms, and is cleared before each
// test.
std::vector<std::string> events;

// A form with an edit, an OK button (closes with mrOk) and a button that opens the next level.
class TLevelForm : public TForm {
public:
    // B_OK's modal result is mrOk, so clicking it closes a modal level. Each activation is logged
    // with the form's caption.
    TLevelForm(TComponent* owner, const std::string& caption) : TForm(owner)
    {
        SetCaption(caption);
        Edit1 = Make<TEdit>(this, this, "Edit1");
        B_Next = Make<TButton>(this, this, "B_Next");
        B_OK = Make<TButton>(this, this, "B_OK");
        B_OK->SetModalResult(mrOk);
        OnActivate = [this](TObject*) { events.push_back("activate " + Caption()); };
    }
    TEdit* Edit1;
    TButton* B_Next;
    TButton* B_OK;
};

class TListForm : public TLevelForm {
public:
    explicit TListForm(TComponent* owner) : TLevelForm(owner, "Pedidos") {}
};
class TOrderForm : public TLevelForm {
public:
    explicit TOrderForm(TComponent* owner) : TLevelForm(owner, "Pedido") {}
};
class TItemForm : public TLevelForm {
public:
    explicit TItemForm(TComponent* owner) : TLevelForm(owner, "Item") {}
};

class ModalTest : public VclFixture {
protected:
    void SetUp() override { events.clear(); }
};

TEST_F(ModalTest, NestedModalFormsRunTheirScriptsAndReactivateTheFormUnderneath)
{
    auto* list = NewForm<TListForm>(Application);
    auto* order = NewForm<TOrderForm>(list);
    auto* item = NewForm<TItemForm>(order);
    // The logged result is the numeric modal result; mrOk is expected as 1.
    list->B_Next->OnClick = [&](TObject*) { events.push_back("order result " + std::to_string(order->ShowModal())); };
    order->B_Next->OnClick = [&](TObject*) { events.push_back("item result " + std::to_string(item->ShowModal())); };
    // Unless the answer is Yes, resetting the modal result to mrNone keeps the item form open.
    item->B_OK->OnClick = [&](TObject*) {
        if (MessageDlg("Confirma o item?", mtConfirmation, {mbYes, mbNo}) != mrYes) {
            item->SetModalResult(mrNone);
        }
    };

    // The scripts are matched by class name or by caption ("Item"), while Opened records class
    // names. Each level types and then opens the next level before its own OK.
    modals.On("TListForm", [](FormDriver& f) { f.Click("B_Next").Click("B_OK"); })
        .On("TOrderForm", [](FormDriver& f) { f.Type("Edit1", "42").Click("B_Next").Click("B_OK"); })
        .On("Item", [](FormDriver& f) { f.Type("Edit1", "7").Click("B_OK").Click("B_OK"); });
    // The answers are matched by message text and used in order: No first, so the first OK is
    // refused, then Yes.
    dialogs.Answer("Confirma o item?", mrNo).Answer("Confirma o item?", mrYes);

    EXPECT_EQ(list->ShowModal(), mrOk);
    EXPECT_EQ(modals.Opened(), (std::vector<std::string>{"TListForm", "TOrderForm", "TItemForm"}));
    // Item is activated on showing and again after each of the two questions closes. Closing it
    // reactivates Pedido, which logs its result before Pedidos is reactivated.
    EXPECT_EQ(events, (std::vector<std::string>{"activate Pedidos", "activate Pedido", "activate Item", "activate Item",
                                                "activate Item", "activate Pedido", "item result 1", "activate Pedidos",
                                                "order result 1"}));
    EXPECT_EQ(order->Edit1->Text(), "42");
    EXPECT_EQ(item->Edit1->Text(), "7");
    EXPECT_TRUE(MessagesAre(dialogs, {{mtConfirmation, "Confirma o item?"}, {mtConfirmation, "Confirma o item?"}}));
    EXPECT_FALSE(list->Visible());
}

TEST_F(ModalTest, OnCloseWithCaNoneOrAFailureKeepsTheModalFormOpen)
{
    auto* form = NewForm<TItemForm>(Application);
    int attempts = 0;
    // The first close is refused with caNone, the second throws, and the third uses the default
    // action.
    form->OnClose = [&](TObject*, TCloseAction& action) {
        ++attempts;
        if (attempts == 1) {
            action = caNone;
        } else if (attempts == 2) {
            throw Exception("Informe a quantidade");
        }
    };
    std::vector<TModalResult> after;
    modals.On("TItemForm", [&](FormDriver& f) {
        f.Click("B_OK");
        // Each refused close leaves ModalResult back at mrNone.
        after.push_back(f.Form().ModalResult());
        f.Close();
        after.push_back(f.Form().ModalResult());
        f.Close();
    });
    // The answer is for the error box from the failing close.
    dialogs.Answer(mrOk);
    // The final close comes from f.Close rather than B_OK, so the result is mrCancel.
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(after, (std::vector<TModalResult>{mrNone, mrNone}));
    EXPECT_TRUE(MessagesAre(dialogs, {{mtError, "Informe a quantidade."}}));
}

TEST_F(ModalTest, ModalCloseWithCaFreeReleasesTheFormAfterShowModalReturns)
{
    auto* form = NewForm<TItemForm>(Application);
    bool destroyed = false;
    // With caFree the form outlives ShowModal and is freed only when the loop runs.
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    modals.On("TItemForm", [](FormDriver& f) { f.Click("B_OK"); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    Application->ProcessMessages();
    EXPECT_TRUE(destroyed);
}

TEST_F(ModalTest, AScriptThatLeavesItsFormOpenAndAnUnexpectedFormAreReported)
{
    auto* form = NewForm<TItemForm>(Application);
    // The script never closes its form, so ShowModal reports the script and returns mrCancel. The
    // second call finds no script and reports an unexpected form.
    modals.On("TItemForm", [](FormDriver& f) { f.Type("Edit1", "1"); });
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(form->ShowModal(), mrCancel), "was left open by its script");
    EXPECT_NONFATAL_FAILURE(form->ShowModal(), "unexpected modal form TItemForm");
    EXPECT_FALSE(form->Visible());
}

TEST_F(ModalTest, AModalFormThatIsAlreadyShownIsRefused)
{
    auto* form = NewForm<TItemForm>(Application);
    form->Show();
    EXPECT_THROW(form->ShowModal(), EInvalidOperation);
}

}  // namespace

namespace {

TEST_F(ModalTest, FocusSetOnAFormUnderAModalFormArrivesWhenThatFormIsActiveAgain)
{
    auto* order = NewForm<TOrderForm>(Application);
    auto* item = NewForm<TItemForm>(order);
    std::vector<std::string> entered;
    order->Edit1->OnEnter = [&](TObject*) { entered.push_back("order Edit1"); };
    order->B_Next->OnEnter = [&](TObject*) { entered.push_back("order B_Next"); };
    order->Show();
    // Focus set on the order form while the item form is modal is held back. Its enter runs only
    // once the order form is active again, after "item closed".
    item->OnClose = [&](TObject*, TCloseAction&) { order->B_Next->SetFocus(); };
    modals.On("TItemForm", [&](FormDriver& f) {
        f.Click("B_OK");
        entered.push_back("item closed");
    });
    item->ShowModal();
    EXPECT_EQ(entered, (std::vector<std::string>{"order Edit1", "item closed", "order B_Next"}));
    EXPECT_TRUE(order->B_Next->Focused());

    auto* hidden = NewForm<TItemForm>(Application);
    // CanFocus is true, but SetFocus still throws for a control on a form that is not shown.
    EXPECT_TRUE(hidden->Edit1->CanFocus());
    EXPECT_THROW(hidden->Edit1->SetFocus(), EInvalidOperation);
}

TEST_F(ModalTest, AltF4ClosesTheWindowUnlessAKeyHandlerTakesTheKey)
{
    auto* form = NewForm<TItemForm>(Application);
    bool block = true;
    // KeyPreview lets the form's OnKeyDown see Alt+F4 first, and setting key to 0 there stops the
    // close.
    form->SetKeyPreview(true);
    form->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        if (block) {
            key = 0;
        }
    };
    modals.On("TItemForm", [&](FormDriver& f) {
        f.Key("Alt+F4");
        EXPECT_EQ(f.Form().ModalResult(), mrNone);
        block = false;
        f.Key("Alt+F4");
    });
    // Alt+F4 closes the form with mrCancel.
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

}  // namespace
