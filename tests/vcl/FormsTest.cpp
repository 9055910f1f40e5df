// Forms and the application object: creation and freeing order, exact class names, the handling
// of failures in event handlers, and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/VclFixture.h"
#include "vcl/TestForms.h"
#include "vcl/UserInput.h"

namespace {

// Shared by the probe destructors and the form handlers, and cleared before each test.
std::vector<std::string> events;

class TProbe : public TComponent {
public:
    TProbe(TComponent* owner, const std::string& name) : TComponent(owner) { SetName(name); }
    ~TProbe() override { events.push_back("free " + Name()); }
};

class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* owner) : TForm(owner)
    {
        new TProbe(this, "First");
        new TProbe(this, "Second");
        OnCreate = [](TObject*) { events.push_back("create"); };
        OnDestroy = [this](TObject*) {
            // The lookup uses "second" in lower case, and the expected "whole" shows it still
            // finds Second. So the components are still present while OnDestroy runs.
            events.push_back("destroy " + Caption() + (FindComponent("second") != nullptr ? " whole" : " broken"));
        };
    }
};

TProbeForm* F_Probe = nullptr;

class TSelfAware;
TSelfAware* F_SelfAware = nullptr;

class TSelfAware : public TForm {
public:
    explicit TSelfAware(TComponent* owner) : TForm(owner)
    {
        // This records whether CreateForm had already stored the new form in F_SelfAware before
        // OnCreate ran.
        OnCreate = [this](TObject*) { seenByOnCreate = (F_SelfAware == this); };
    }
    bool seenByOnCreate = false;
};

class FormsTest : public VclFixture {
protected:
    void SetUp() override { events.clear(); }
};

TEST_F(FormsTest, TheApplicationFreesItsFormsLastCreatedFirstEachWithItsOnDestroyWhileWhole)
{
    TProbeForm* first = nullptr;
    // first starts as null and CreateForm fills it in.
    Application->CreateForm(first);
    first->SetCaption("A");
    Application->CreateForm(F_Probe);
    F_Probe->SetCaption("B");
    auto* module = NewForm<TDataModule>(Application);
    module->OnDestroy = [](TObject*) { events.push_back("destroy module"); };

    Application->DestroyComponents();
    // Freeing runs in reverse creation order: the module, then B, then A. Each form's OnDestroy
    // runs before its components are freed, Second before First. The module logs no "create"
    // because it has no OnCreate.
    EXPECT_EQ(events, (std::vector<std::string>{"create", "create", "destroy module", "destroy B whole", "free Second",
                                                "free First", "destroy A whole", "free Second", "free First"}));
    EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(FormsTest, CreateFormAssignsTheReferenceBeforeOnCreateRuns)
{
    F_SelfAware = nullptr;
    Application->CreateForm(F_SelfAware);
    EXPECT_TRUE(F_SelfAware->seenByOnCreate);
    EXPECT_EQ(F_SelfAware->Owner(), Application);
}

TEST_F(FormsTest, ClassNamesAreTheExactMostDerivedNames)
{
    // A local subclass shows that ClassName gives the most-derived name, not the base's.
    class TSpeedButtonDerived : public TSpeedButton {
    public:
        using TSpeedButton::TSpeedButton;
    };
    auto* form = NewForm<TEntryForm>(Application);
    new TSpeedButton(form);
    new TSpeedButtonDerived(form);
    new TBitBtn(form);
    auto* menu = new TPopupMenu(form);
    menu->Items()->Add(new TMenuItem(form));

    std::vector<std::string> names;
    int exactSpeedButtons = 0;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        names.push_back(form->Components(i)->ClassName());
        // The exact comparison counts only the plain TSpeedButton, not the derived one.
        exactSpeedButtons += form->Components(i)->ClassName() == "TSpeedButton" ? 1 : 0;
    }
    EXPECT_EQ(form->ClassName(), "TEntryForm");
    // The form's own controls come first, then the added ones. The menu item is listed because the
    // form owns it, even though it sits in the menu's Items.
    EXPECT_EQ(names, (std::vector<std::string>{"TPanel", "TEdit", "TEdit", "TGroupBox", "TEdit", "TEdit", "TEdit",
                                               "TEdit", "TMemo", "TButton", "TSpeedButton", "TSpeedButtonDerived",
                                               "TBitBtn", "TPopupMenu", "TMenuItem"}));
    EXPECT_EQ(exactSpeedButtons, 1);
}

TEST_F(FormsTest, AFailureInAHandlerReachesOnExceptionAndTheSilentAbortShowsNothing)
{
    auto* form = NewForm<TEntryForm>(Application);
    form->Show();
    std::vector<std::string> handled;
    Application->OnException = [&](TObject* sender, const Exception& e) {
        // The expected text begins with ": ", so the sender passed here has an empty Name.
        handled.push_back(dynamic_cast<TComponent*>(sender)->Name() + ": " + e.Message());
    };
    form->B_OK->OnClick = [](TObject*) { throw EDatabaseError("ORA-00001: unique constraint violated"); };
    FormDriver(*form).Click("B_OK");
    // Abort raises a silent failure that reaches neither OnException nor a dialog.
    form->B_OK->OnClick = [](TObject*) { Abort(); };
    FormDriver(*form).Click("B_OK");
    EXPECT_EQ(handled, (std::vector<std::string>{": ORA-00001: unique constraint violated"}));
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(FormsTest, WithoutAHandlerTheFailureIsShownAsAnErrorBoxEndingWithAFullStop)
{
    Application->SetTitle("Vendas");
    auto* form = NewForm<TEntryForm>(Application);
    form->Show();
    form->B_OK->OnClick = [](TObject*) { throw Exception("Pedido bloqueado"); };
    // One answer is queued for each of the two error boxes; the Abort click shows none.
    dialogs.Answer(mrOk).Answer(mrOk);
    FormDriver(*form).Click("B_OK");
    form->B_OK->OnClick = [](TObject*) { throw Exception("Pedido bloqueado!"); };
    FormDriver(*form).Click("B_OK");
    form->B_OK->OnClick = [](TObject*) { Abort(); };
    FormDriver(*form).Click("B_OK");
    // A full stop is added when the message lacks one, while "!" is kept as is.
    EXPECT_TRUE(MessagesAre(dialogs, {{mtError, "Pedido bloqueado."}, {mtError, "Pedido bloqueado!"}}));
    // With no OnException, the error box takes the application title as its caption.
    EXPECT_EQ(dialogs.Shown().at(0).request.Caption, "Vendas");
}

TEST_F(FormsTest, OnCloseKeepsTheFormOpenWithCaNoneAndReleasesItWithCaFree)
{
    auto* form = NewForm<TEntryForm>(Application);
    TCloseAction answer = caNone;
    int closes = 0;
    form->OnClose = [&](TObject*, TCloseAction& action) {
        ++closes;
        action = answer;
    };
    form->Show();
    FormDriver(*form).Close();
    EXPECT_TRUE(form->Visible());

    bool canClose = false;
    form->OnCloseQuery = [&](TObject*, bool& can) { can = canClose; };
    FormDriver(*form).Close();
    // A refused close query stops before OnClose is asked, so closes stays 1.
    EXPECT_EQ(closes, 1) << "a refused close query asks OnClose nothing";

    canClose = true;
    answer = caFree;
    bool destroyed = false;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    // caFree defers freeing until the message loop runs again.
    form->Close();
    EXPECT_FALSE(destroyed) << "a released form lives until the loop runs again";
    Application->ProcessMessages();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(FormsTest, AReleaseIsDroppedWhenTheFormIsFreedFirst)
{
    auto* form = NewForm<TEntryForm>(Application);
    // The form is freed before the loop runs, so the pending release must be dropped rather than
    // applied to a freed form.
    form->Release();
    form->Free();
    Application->ProcessMessages();
    EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(FormsTest, AResizeAsksOnCanResizeWithTheNewSizeAndThenRunsOnResize)
{
    auto* form = NewForm<TEntryForm>(Application);
    form->SetBounds(0, 0, 600, 400);
    std::vector<std::string> seen;
    bool allow = true;
    // The handler sees the proposed size and the current width. It raises the width to at least
    // 500 and may refuse the change.
    form->OnCanResize = [&](TObject*, int& w, int& h, bool& resize) {
        seen.push_back("can " + std::to_string(w) + "x" + std::to_string(h) + " from " + std::to_string(form->Width()));
        w = std::max(w, 500);
        resize = allow;
    };
    form->OnResize = [&](TObject*) { seen.push_back("resized " + std::to_string(form->Width())); };

    // Starting at 600 wide, 300x300 is asked for, the handler raises the width to 500, and
    // OnResize sees 500.
    EXPECT_TRUE(form->ChangeSize(300, 300)) << "the handler may change the new size";
    // Maximising asks for the screen size, which the log expects to be 1024x768, and resizes to
    // it.
    form->SetWindowState(wsMaximized);
    EXPECT_EQ(form->Height(), Screen->Height());
    allow = false;
    // A refused resize is still logged by OnCanResize, but OnResize does not run.
    EXPECT_FALSE(form->ChangeSize(800, 600));
    EXPECT_EQ(form->Width(), Screen->Width()) << "a refused resize keeps the size";
    allow = true;
    // The same size returns false, yet the last log entry shows OnCanResize was still asked.
    EXPECT_FALSE(form->ChangeSize(Screen->Width(), Screen->Height())) << "the same size is no resize";
    EXPECT_EQ(seen, (std::vector<std::string>{"can 300x300 from 600", "resized 500", "can 1024x768 from 500",
                                              "resized 1024", "can 800x600 from 1024", "can 1024x768 from 1024"}));
    form->Free();
}

}  // namespace
