// Forms, the application object and the screen: activation, the modal loop through its driver,
// the keyboard route, and the exception handling of the message loop.
#include "vcl/Forms.h"

#include <algorithm>
#include <typeinfo>

#include "rtl/ScopeGuard.h"
#include "vcl/Buttons.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

// Shared message of SetFocus and SetActiveControl.
const char* const cannotFocus = "Cannot focus a disabled or invisible window";

// The screen is declared before the application so that, destroyed after it, it still exists when
// the application's destructor frees forms whose destructors call Screen->removeForm.
TScreen screenObject;
TApplication applicationObject(nullptr);

// Owned forms and data modules are freed through Free, so their OnDestroy sees them whole.
void freeOwned(TComponent* owner)
{
    // Each pass frees the last component; the loop ends only because freeing takes a component out
    // of its owner's list.
    while (owner->ComponentCount() > 0) {
        TComponent* last = owner->Components(owner->ComponentCount() - 1);
        if (auto* form = dynamic_cast<TCustomForm*>(last)) {
            form->Free();
        } else if (auto* module = dynamic_cast<TDataModule*>(last)) {
            module->Free();
        } else {
            delete last;
        }
    }
}

// A keystroke's character, as the keyboard gives it (US layout); false when it gives none.
bool charForKey(Word key, TShiftState shift, Char& ch)
{
    // Alt gives no character at all, so Alt combinations reach only the key stages.
    if (shift.Contains(ssAlt)) {
        return false;
    }
    const bool shifted = shift.Contains(ssShift);
    if (shift.Contains(ssCtrl)) {
        // Ctrl+letter gives a control code: Ctrl+C is 'C' - 'A' + 1 = 3.
        if (key >= 'A' && key <= 'Z') {
            ch = static_cast<Char>(key - 'A' + 1);
            return true;
        }
        if (key == VK_RETURN) {
            ch = U'\n';
            return true;
        }
        if (key == VK_BACK) {
            ch = 127;
            return true;
        }
        return false;
    }
    if (key >= 'A' && key <= 'Z') {
        // Without Shift a letter key gives lower case: 'A' + ('a' - 'A') is 'a'.
        ch = static_cast<Char>(shifted ? key : key + ('a' - 'A'));
        return true;
    }
    if (key >= '0' && key <= '9') {
        // Indexed by digit: Shift+2 gives '@', Shift+0 gives ')'.
        static const char32_t shiftedDigits[] = U")!@#$%^&*(";
        ch = shifted ? shiftedDigits[key - '0'] : static_cast<Char>(key);
        return true;
    }
    switch (key) {
        case VK_SPACE:
            ch = U' ';
            return true;
        case VK_RETURN:
            ch = U'\r';
            return true;
        case VK_ESCAPE:
            ch = 27;
            return true;
        case VK_BACK:
            ch = 8;
            return true;
        case VK_TAB:
            ch = U'\t';
            return true;
        default:
            return false;
    }
}

// The key of a typed character, when the keyboard has one.
void keyForChar(Char ch, Word& key, TShiftState& shift)
{
    // Zero means no key, as for '!'; shift is only added to, so the caller passes an empty set.
    key = 0;
    if (ch >= U'a' && ch <= U'z') {
        key = static_cast<Word>(ch - U'a' + 'A');
    } else if (ch >= U'A' && ch <= U'Z') {
        key = static_cast<Word>(ch);
        shift.Include(ssShift);
    } else if (ch >= U'0' && ch <= U'9') {
        key = static_cast<Word>(ch);
    } else if (ch >= 1 && ch <= 26 && ch != 8 && ch != 9 && ch != 13) {
        key = static_cast<Word>(ch - 1 + 'A');
        shift.Include(ssCtrl);
    } else {
        switch (ch) {
            case U' ':
                key = VK_SPACE;
                break;
            case U'\r':
                key = VK_RETURN;
                break;
            case 27:
                key = VK_ESCAPE;
                break;
            case 8:
                key = VK_BACK;
                break;
            case U'\t':
                key = VK_TAB;
                break;
            default:
                break;
        }
    }
}

// Runs step as one message: whatever it throws is reported through HandleException with sender,
// and the caller carries on.
template <class F>
void asMessage(TObject* sender, F&& step)
{
    try {
        step();
    } catch (...) {
        Application->HandleException(sender);
    }
}

}  // namespace

TApplication* Application = &applicationObject;
TScreen* Screen = &screenObject;

// ---------------------------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner)
{
    // The flag is stored without SetVisible, so no OnShow or OnHide fires during construction;
    // from here on the form is registered with the screen.
    StoreVisible(false);
    Screen->addForm(this);
}

TCustomForm::~TCustomForm()
{
    // Owned components go first, while this form is still registered; removing it from the screen
    // last may activate another visible form.
    freeOwned(this);
    auto& stack = Application->modalStack_;
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    Screen->removeForm(this);
}

void TCustomForm::AfterConstruction()
{
    // created_ makes OnCreate fire once even if this is called again.
    if (created_) {
        return;
    }
    created_ = true;
    asMessage(this, [this] { DoCreate(); });
}

void TCustomForm::SetName(const std::string& name)
{
    std::string unique = name;
    auto taken = [this](const std::string& n) {
        const TComponent* other = Owner() != nullptr ? Owner()->FindComponent(n) : nullptr;
        return other != nullptr && other != this;
    };
    // Makes the name unique among the owner's components: if "Form1" is taken, "Form1_1" and then
    // "Form1_2" are tried; an empty name, or a form without owner, stays as given.
    for (int n = 1; !name.empty() && taken(unique); ++n) {
        unique = name + "_" + std::to_string(n);
    }
    TWinControl::SetName(unique);
}

void TCustomForm::Free()
{
    // OnDestroy fires once, before the destructor runs, and a throw from it does not stop the
    // delete.
    if (!destroyFired_) {
        destroyFired_ = true;
        asMessage(this, [this] { DoDestroy(); });
    }
    delete this;
}

void TCustomForm::DoCreate()
{
    if (OnCreate) {
        OnCreate(this);
    }
}

void TCustomForm::DoDestroy()
{
    if (OnDestroy) {
        OnDestroy(this);
    }
}

void TCustomForm::DoShow()
{
    if (OnShow) {
        OnShow(this);
    }
}

void TCustomForm::DoHide()
{
    if (OnHide) {
        OnHide(this);
    }
}

void TCustomForm::Activate()
{
    if (OnActivate) {
        OnActivate(this);
    }
}

void TCustomForm::Deactivate()
{
    if (OnDeactivate) {
        OnDeactivate(this);
    }
}

void TCustomForm::DoClose(TCloseAction& action)
{
    if (OnClose) {
        OnClose(this, action);
    }
}

void TCustomForm::SetWindowState(TWindowState w)
{
    windowState_ = w;
    if (w == wsMaximized && Screen != nullptr) {
        // Only wsMaximized resizes, to the screen's size and through ChangeSize, so OnCanResize
        // can refuse; other states are only stored.
        ChangeSize(Screen->Width(), Screen->Height());
    }
}

bool TCustomForm::ChangeSize(int width, int height)
{
    bool resize = true;
    if (OnCanResize) {
        OnCanResize(this, width, height, resize);
    }
    // False when refused or when the size is already that; OnResize fires only on a real change.
    if (!resize || (width == Width() && height == Height())) {
        return false;
    }
    SetWidth(width);
    SetHeight(height);
    if (OnResize) {
        OnResize(this);
    }
    return true;
}

void TCustomForm::SetMenu(TMainMenu* menu)
{
    menu_ = menu;
    if (menu != nullptr) {
        // Asks to hear of the menu's removal, so Notification clears menu_ before it dangles.
        menu->FreeNotification(this);
    }
}

void TCustomForm::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == menu_) {
        menu_ = nullptr;
    }
}

void TCustomForm::SetVisible(bool visible)
{
    if (visible == Visible()) {
        return;
    }
    if (visible) {
        // Stored before OnShow so the handler sees the form visible; if it hides the form again,
        // no activation follows.
        StoreVisible(true);
        asMessage(this, [this] { DoShow(); });
        if (Visible()) {
            Screen->activate(this);
        }
    } else {
        // The screen hears first, so another form can take activation before this one is marked
        // hidden and OnHide runs.
        Screen->formHidden(this);
        StoreVisible(false);
        asMessage(this, [this] { DoHide(); });
    }
}

void TCustomForm::Show()
{
    SetVisible(true);
    BringToFront();
}

void TCustomForm::BringToFront()
{
    if (!Visible() || Active()) {
        return;
    }
    // While a modal form runs, the windows under it take no activation.
    const auto& stack = Application->modalStack_;
    if (!stack.empty() && stack.back() != this) {
        return;
    }
    Screen->activate(this);
}

bool TCustomForm::Active() const
{
    return Screen->ActiveForm() == this;
}

void TCustomForm::SetFocus()
{
    if (Active()) {
        return;
    }
    // An active form returns before this check; otherwise a hidden or disabled form cannot take
    // the focus.
    if (!Visible() || !Enabled()) {
        throw EInvalidOperation(cannotFocus);
    }
    BringToFront();
}

bool TCustomForm::Focused() const
{
    return Active();
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control == activeControl_) {
        return;
    }
    // A control is accepted only if it lies inside this form, is not the form and can take focus;
    // null clears the choice.
    if (control != nullptr && (control == this || GetParentForm(control) != this || !control->CanFocus())) {
        throw EInvalidOperation(cannotFocus);
    }
    activeControl_ = control;
    // An inactive form only remembers the control; activated moves the focus there later.
    if (Active()) {
        moveFocus(control);
    }
}

void TCustomForm::FocusControl(TWinControl* control)
{
    const bool wasActive = Active();
    SetActiveControl(control);
    // Activating the form runs activated, which moves the focus to the control just set.
    if (!wasActive) {
        SetFocus();
    }
}

bool TCustomForm::moveFocus(TWinControl* target)
{
    TWinControl* dest = target != nullptr ? target : this;
    // focusCount_ numbers each move; if an exit or enter handler starts another move, the count
    // changes and this move stops, returning false.
    const int count = ++focusCount_;
    activeControl_ = target;
    if (focused_ == nullptr) {
        focused_ = this;
    }
    if (focused_ == dest) {
        return true;
    }
    // The focus leaves up to the first container that holds the new control...
    while (focused_ != nullptr && !focused_->ContainsControl(dest)) {
        // With Edit1 in Panel1 focused and Edit2 in Panel2 as dest, Edit1 and then Panel1 get
        // FocusExit while focused_ climbs to the form, which holds Edit2; focused_ moves before
        // each handler runs, so the handler sees the focus already gone.
        TWinControl* leaving = focused_;
        focused_ = leaving->Parent() != nullptr ? leaving->Parent() : this;
        sendFocus(leaving, false);
        if (focusCount_ != count) {
            return false;
        }
    }
    // ... and enters down from there.
    while (focused_ != dest) {
        // Each pass enters the child of focused_ on the way to dest: in the same example Panel2
        // gets FocusEnter, then Edit2.
        TWinControl* entering = dest;
        while (entering->Parent() != focused_) {
            entering = entering->Parent();
        }
        focused_ = entering;
        sendFocus(entering, true);
        if (focusCount_ != count) {
            return false;
        }
    }
    return true;
}

void TCustomForm::sendFocus(TWinControl* control, bool enter)
{
    asMessage(control, [control, enter] {
        if (enter) {
            control->FocusEnter();
        } else {
            control->FocusExit();
        }
    });
}

void TCustomForm::controlDestroying(TWinControl* control)
{
    // Clears any reference into the dying control's subtree without sending exit messages; the
    // focus falls back to the form.
    if (control->ContainsControl(activeControl_)) {
        activeControl_ = nullptr;
    }
    if (focused_ != this && control->ContainsControl(focused_)) {
        focused_ = this;
    }
}

void TCustomForm::activated()
{
    // A remembered control that can no longer take focus is dropped, and with nothing chosen and
    // no child focused, the first tab-order control is picked.
    if (activeControl_ != nullptr && !activeControl_->CanFocus()) {
        activeControl_ = nullptr;
    }
    if (activeControl_ == nullptr && (focused_ == nullptr || focused_ == this)) {
        activeControl_ = FindNextControl(nullptr, true, true);
    }
    // The form hears of its activation before its control hears of the focus.
    asMessage(this, [this] { Activate(); });
    // If Activate left another form active, the focus is not moved here.
    if (Active()) {
        moveFocus(activeControl_);
    }
}

void TCustomForm::deactivated()
{
    // focused_ and activeControl_ are kept, so the next activation restores the same focus.
    asMessage(this, [this] { Deactivate(); });
}

TModalResult TCustomForm::ShowModal()
{
    // The form must be hidden, enabled and not already modal, and a modal driver must be set to
    // run the loop.
    if (Visible() || !Enabled() || modal_) {
        throw EInvalidOperation("Cannot make a visible window modal");
    }
    TModalDriver* driver = Application->ModalDriver();
    if (driver == nullptr) {
        throw EInvalidOperation("No one to run the modal form " + ClassName() + " (" + Caption() + ")");
    }
    modal_ = true;
    modalResult_ = mrNone;
    Application->modalStack_.push_back(this);
    // Runs on every way out, throws included: the form leaves the modal stack and hides.
    const TScopeExit leave([this] {
        modal_ = false;
        auto& stack = Application->modalStack_;
        stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
        Hide();
    });
    Show();
    // A ModalResult set during OnShow gets its close query at once; CloseQuery or OnClose may
    // reset it to mrNone and keep the form.
    if (modalResult_ != mrNone) {
        closeModal();
    }
    // A form that closed itself while opening never reaches the user.
    if (modalResult_ == mrNone) {
        driver->RunModal(*this);
    }
    // A loop that ends without a result counts as cancelled.
    if (modalResult_ == mrNone) {
        modalResult_ = mrCancel;
    }
    return modalResult_;
}

void TCustomForm::closeModal()
{
    try {
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        // caNone from OnClose, or a refused CloseQuery, resets the result to mrNone and keeps the
        // form open; caFree posts the release, and the other actions leave the result so the loop
        // can end.
        if (action == caNone) {
            modalResult_ = mrNone;
        } else if (action == caFree) {
            Release();
        }
    } catch (...) {
        // A throw anywhere in the close also keeps the form open.
        modalResult_ = mrNone;
        Application->HandleException(this);
    }
}

bool TCustomForm::CloseQuery()
{
    // What is still being edited goes in first, so that no typing is lost under a closing form.
    std::vector<TWinControl*> controls;
    GetTabOrderList(controls);
    for (TWinControl* c : controls) {
        c->FinishEditing();
    }
    bool canClose = true;
    if (OnCloseQuery) {
        OnCloseQuery(this, canClose);
    }
    return canClose;
}

void TCustomForm::Close()
{
    // A modal form only records mrCancel; the close query runs later, in closeModal.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) {
        return;
    }
    TCloseAction action = caHide;
    DoClose(action);
    switch (action) {
        case caNone:
            break;
        case caHide:
            Hide();
            break;
        case caMinimize:
            // Only the state is stored; no resize follows.
            windowState_ = wsMinimized;
            break;
        case caFree:
            Release();
            break;
    }
}

void TCustomForm::Release()
{
    // Deferred so a form can free itself from its own handler; Post drops the call if the form is
    // destroyed first, and ProcessMessages holds it while the form is on the modal stack.
    Application->Post(this, [this] { Free(); });
}

TWinControl* TCustomForm::keyTarget()
{
    return focused_ != nullptr ? focused_ : this;
}

bool TCustomForm::clickDialogButton(bool defaultButton)
{
    auto* focusedButton = dynamic_cast<TButton*>(focused_);
    // Enter clicks a focused button whatever its Default flag, while Escape ignores the focused
    // button; otherwise the first focusable button in tab order with Default, or Cancel for
    // Escape, is clicked.
    if (defaultButton && focusedButton != nullptr) {
        focusedButton->Click();
        return true;
    }
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    for (TWinControl* c : list) {
        auto* button = dynamic_cast<TButton*>(c);
        if (button != nullptr && (defaultButton ? button->Default() : button->Cancel()) && button->CanFocus()) {
            button->Click();
            return true;
        }
    }
    return false;
}

void TCustomForm::ProcessKey(Word key, TShiftState shift)
{
    Char ch = 0;
    // Ctrl+letter gives a character here, so it passes through both the key and the character
    // stages.
    const bool hasChar = charForKey(key, shift, ch);
    routeKey(key, shift, ch, hasChar);
}

void TCustomForm::ProcessChar(Char ch)
{
    Word key = 0;
    TShiftState shift;
    // A character with no key, such as '!', has key 0 and so goes only through the character
    // stage, with no KeyDown or KeyUp.
    keyForChar(ch, key, shift);
    routeKey(key, shift, ch, true);
}

void TCustomForm::routeKey(Word key, TShiftState shift, Char ch, bool hasChar)
{
    // Each step is a message of its own: a failure in one does not stop the next.
    auto closing = [this] { return modal_ && modalResult_ != mrNone; };
    // closing() is checked after each stage: once a modal form has a result, the stages still to
    // come are skipped.
    bool consumed = false;
    if (key != 0) {
        TWinControl* target = keyTarget();
        asMessage(target, [&] {
            const bool plain = shift.Empty();
            // Esc first gives up what the control is editing; only then is it the form's.
            if (plain && key == VK_ESCAPE && target->WantEscape()) {
                return;
            }
            const TShortCut sc = ShortCut(key, shift);
            // Popup menus of the target and its parents are tried, innermost first, before the
            // form's main menu.
            for (TControl* c = target; c != nullptr; c = c->Parent()) {
                if (c->PopupMenu() != nullptr && c->PopupMenu()->IsShortCut(sc)) {
                    consumed = true;
                    return;
                }
            }
            if (menu_ != nullptr && menu_->IsShortCut(sc)) {
                consumed = true;
                return;
            }
            if (key == VK_TAB && !target->WantTabs() && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
                // The focused control hears its Tab before the focus moves on from it (a search box
                // searches on Enter and Tab alike); a handler that clears the key keeps the focus.
                TWinControl* desde = activeControl_;
                // desde is read before KeyDown, which may change activeControl_.
                Word k = key;
                target->KeyDown(k, shift);
                if (k != 0) {
                    SelectNext(desde, !shift.Contains(ssShift), true);
                }
                consumed = true;
            } else if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && target != this &&
                       !target->WantArrows()) {
                // Arrows move among the target's siblings; the key counts as consumed even when
                // the target has no parent.
                if (target->Parent() != nullptr) {
                    target->Parent()->SelectNext(target, key == VK_RIGHT || key == VK_DOWN, false);
                }
                consumed = true;
            } else if (plain && key == VK_RETURN && !target->WantReturns()) {
                // Enter with no default button stays unconsumed and reaches KeyDown like any other
                // key.
                consumed = clickDialogButton(true);
            } else if (plain && key == VK_ESCAPE) {
                consumed = clickDialogButton(false);
            }
        });
        if (closing()) {
            return;
        }
        if (!consumed) {
            asMessage(target, [&] {
                Word k = key;
                // With keyPreview_ the form's own KeyDown comes first and can clear the key, so
                // neither the control's KeyDown nor its DefaultKeyDown runs.
                if (keyPreview_ && target != this) {
                    KeyDown(k, shift);
                }
                if (k != 0) {
                    target->KeyDown(k, shift);
                }
                if (k != 0) {
                    target->DefaultKeyDown(k, shift);
                }
                // The window's own Alt+F4, unless a key handler took the key.
                if (k == VK_F4 && shift == TShiftState{ssAlt} && borderIcons_.Contains(biSystemMenu)) {
                    Close();
                }
            });
            if (closing()) {
                return;
            }
        }
    }
    // A consumed key sends no character, but its KeyUp below still goes out.
    if (hasChar && !consumed) {
        // Read again, since Tab may have moved the focus in the key stage.
        TWinControl* target = keyTarget();
        asMessage(target, [&] {
            Char c = ch;
            if (keyPreview_ && target != this) {
                KeyPress(c);
            }
            if (c != 0) {
                target->KeyPress(c);
            }
            if (c != 0) {
                target->DefaultKeyPress(c);
            }
        });
        if (closing()) {
            return;
        }
    }
    if (key != 0) {
        // The release goes to whoever has the focus by then (Tab and Enter may have moved it).
        TWinControl* target = keyTarget();
        asMessage(target, [&] {
            Word k = key;
            if (keyPreview_ && target != this) {
                KeyUp(k, shift);
            }
            if (k != 0) {
                target->KeyUp(k, shift);
            }
        });
    }
}

TForm::~TForm() = default;

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner) {}
TScrollBox::~TScrollBox() = default;

// ---------------------------------------------------------------------------------------------
// TDataModule

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) {}

TDataModule::~TDataModule()
{
    freeOwned(this);
}

void TDataModule::AfterConstruction()
{
    if (created_) {
        return;
    }
    created_ = true;
    asMessage(this, [this] {
        if (OnCreate) {
            OnCreate(this);
        }
    });
}

void TDataModule::Free()
{
    if (!destroyFired_) {
        destroyFired_ = true;
        asMessage(this, [this] {
            if (OnDestroy) {
                OnDestroy(this);
            }
        });
    }
    delete this;
}

TModalDriver::~TModalDriver() = default;

// ---------------------------------------------------------------------------------------------
// TApplication

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication()
{
    DestroyComponents();
}

void TApplication::DestroyComponents()
{
    freeOwned(this);
}

void TApplication::CreateHandle()
{
    if (handle_ == 0) {
        // The handle is the object's own address, made once; zero means none yet.
        handle_ = reinterpret_cast<HWND>(this);
    }
}

void TApplication::HandleException(TObject* sender)
{
    std::exception_ptr current = std::current_exception();
    // Called with no exception in flight, it does nothing.
    if (!current) {
        return;
    }
    // OnException, when set, replaces the default dialog; an exception thrown by the handler is
    // shown instead, except EAbort, which stays silent.
    auto report = [this, sender](const Exception& e) {
        if (!OnException) {
            ShowException(e);
            return;
        }
        try {
            OnException(sender, e);
        } catch (const EAbort&) {
        } catch (const Exception& again) {
            ShowException(again);
        } catch (const std::exception& again) {
            ShowException(Exception(again.what()));
        }
    };
    // Rethrowing sorts the exception by type: EAbort is silent, other std exceptions are wrapped
    // with their what() text, and anything else becomes "Unknown exception".
    try {
        std::rethrow_exception(current);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        report(e);
    } catch (const std::exception& e) {
        report(Exception(e.what()));
    } catch (...) {
        report(Exception("Unknown exception"));
    }
}

void TApplication::ShowException(const Exception& e)
{
    std::string text = e.Message();
    // Adds a full stop after a last byte above '.', such as a letter or digit: "Disk full" is
    // shown as "Disk full.", while "Disk full." stays as it is.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    MessageBox(text, title_, MB_OK | MB_ICONSTOP);
}

// One event's work: a throw is reported, then posted work runs, and only then may the innermost
// modal form close, so a handler that sets ModalResult ends the loop after its event.
void TApplication::Deliver(const std::function<void()>& action)
{
    try {
        action();
    } catch (...) {
        HandleException(this);
    }
    ProcessMessages();
    closeInnermostModal();
}

void TApplication::closeInnermostModal()
{
    // Only the top of the modal stack is checked; forms beneath it wait their turn.
    if (!modalStack_.empty()) {
        TCustomForm* form = modalStack_.back();
        if (form->modalResult_ != mrNone) {
            form->closeModal();
        }
    }
}

void TApplication::ProcessMessages()
{
    // A form still inside its modal loop keeps its posted work (its release) for later.
    auto runnable = [this](const Posted& p) {
        return std::find(modalStack_.begin(), modalStack_.end(), p.target) == modalStack_.end();
    };
    // The search starts over after each call because a call may post or drop entries; each entry
    // leaves the queue before it runs, so a throw does not run it twice.
    for (auto it = std::find_if(posted_.begin(), posted_.end(), runnable); it != posted_.end();
         it = std::find_if(posted_.begin(), posted_.end(), runnable)) {
        Posted next = std::move(*it);
        posted_.erase(it);
        try {
            next.call();
        } catch (...) {
            HandleException(this);
        }
    }
    // OnRepaint follows every drain, even an empty one.
    if (OnRepaint) {
        OnRepaint(this);
    }
}

void TApplication::Post(TComponent* target, std::function<void()> call)
{
    // The FreeNotification lets Notification drop this call if the target is destroyed first; a
    // null target is never on the modal stack, so it always runs.
    if (target != nullptr) {
        target->FreeNotification(this);
    }
    posted_.push_back({target, std::move(call)});
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove) {
        posted_.erase(std::remove_if(posted_.begin(), posted_.end(),
                                     [component](const Posted& p) { return p.target == component; }),
                      posted_.end());
    }
}

TDialogDriver* TApplication::SetDialogDriver(TDialogDriver* driver)
{
    // Returns the old driver so the caller can put it back.
    TDialogDriver* previous = dialogDriver_;
    dialogDriver_ = driver;
    return previous;
}

TModalDriver* TApplication::SetModalDriver(TModalDriver* driver)
{
    TModalDriver* previous = modalDriver_;
    modalDriver_ = driver;
    return previous;
}

TModalResult TApplication::ShowDialog(TDialogRequest& request)
{
    if (dialogDriver_ == nullptr) {
        throw EInvalidOperation("No one to answer the dialog: " + request.Text);
    }
    // No form is active while the dialog is up.
    TCustomForm* active = Screen->ActiveForm();
    if (active != nullptr) {
        Screen->deactivateAll();
    }
    // The form that was active gets the focus back when the dialog goes, answered or not.
    const TScopeExit reactivate([active] {
        // Restores only a form that is still registered and visible, and only if no other form was
        // activated in the meantime.
        if (active != nullptr && Screen->HasForm(active) && active->Visible() && Screen->ActiveForm() == nullptr) {
            Screen->activate(active);
        }
    });
    // The driver answers through the request as well as the result: TOpenDialog reads FileName and
    // FilterIndex back from it.
    return dialogDriver_->Show(request);
}

namespace {

TDialogRequest MessageBoxRequest(const std::string& text, const std::string& caption, unsigned flags)
{
    TDialogRequest r;
    r.Kind = dkMessageBox;
    r.Text = text;
    r.Caption = caption;
    r.Flags = flags;
    std::vector<TMsgDlgBtn> order;
    // The low four bits pick the button set; any value not listed gives OK alone.
    switch (flags & 0xFu) {
        case MB_OKCANCEL:
            order = {mbOK, mbCancel};
            break;
        case MB_ABORTRETRYIGNORE:
            order = {mbAbort, mbRetry, mbIgnore};
            break;
        case MB_YESNOCANCEL:
            order = {mbYes, mbNo, mbCancel};
            break;
        case MB_YESNO:
            order = {mbYes, mbNo};
            break;
        case MB_RETRYCANCEL:
            order = {mbRetry, mbCancel};
            break;
        default:
            order = {mbOK};
            break;
    }
    for (TMsgDlgBtn b : order) {
        r.Buttons.Include(b);
        r.ButtonCaptions.push_back(MsgDlgButtonCaption(b));
    }
    // Bits 8 to 11 index the default button in that order: 1 with the Yes/No/Cancel set gives
    // mbNo, and an index past the set falls back to the first.
    const size_t defaultIndex = (flags >> 8) & 0xFu;
    r.DefaultButton = order[defaultIndex < order.size() ? defaultIndex : 0];
    // Bits 4 to 7 pick the icon, mapped to a dialog type; none gives mtCustom.
    switch (flags & 0xF0u) {
        case MB_ICONERROR:
            r.Type = mtError;
            break;
        case MB_ICONQUESTION:
            r.Type = mtConfirmation;
            break;
        case MB_ICONWARNING:
            r.Type = mtWarning;
            break;
        case MB_ICONINFORMATION:
            r.Type = mtInformation;
            break;
        default:
            r.Type = mtCustom;
            break;
    }
    return r;
}

}  // namespace

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    TDialogRequest r = MessageBoxRequest(text, caption, flags);
    return ShowDialog(r);
}

int MessageBox(HWND hWnd, const std::string& text, const std::string& caption, unsigned type)
{
    TDialogRequest r = MessageBoxRequest(text, caption, type);
    // Owned records only whether a window was given; hWnd itself is not passed on.
    r.Owned = hWnd != 0;
    return Application->ShowDialog(r);
}

// ---------------------------------------------------------------------------------------------
// TScreen

TScreen::~TScreen() = default;

TWinControl* TScreen::ActiveControl() const
{
    return activeForm_ != nullptr ? activeForm_->ActiveControl() : nullptr;
}

bool TScreen::HasForm(const TCustomForm* form) const
{
    return std::find(forms_.begin(), forms_.end(), form) != forms_.end();
}

void TScreen::addForm(TCustomForm* f)
{
    forms_.push_back(f);
}

void TScreen::removeForm(TCustomForm* f)
{
    forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
    history_.erase(std::remove(history_.begin(), history_.end(), f), history_.end());
    // The most recently active visible form takes over; activeForm_ is cleared first so the
    // removed form gets no deactivated call.
    if (activeForm_ == f) {
        activeForm_ = nullptr;
        for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
            if ((*it)->Visible()) {
                activate(*it);
                break;
            }
        }
    }
}

void TScreen::activate(TCustomForm* f)
{
    if (activeForm_ == f) {
        return;
    }
    TCustomForm* old = activeForm_;
    // Cleared while the old form's deactivated runs, so its Active() already reads false.
    activeForm_ = nullptr;
    if (old != nullptr) {
        old->deactivated();
    }
    activeForm_ = f;
    // history_ keeps each form once, with the most recently active last.
    history_.erase(std::remove(history_.begin(), history_.end(), f), history_.end());
    history_.push_back(f);
    f->activated();
}

void TScreen::formHidden(TCustomForm* f)
{
    // Dropped from the history so the hidden form is not picked when activation falls back.
    history_.erase(std::remove(history_.begin(), history_.end(), f), history_.end());
    if (activeForm_ != f) {
        return;
    }
    activeForm_ = nullptr;
    f->deactivated();
    for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
        if ((*it)->Visible() && *it != f) {
            activate(*it);
            return;
        }
    }
}

void TScreen::deactivateAll()
{
    // The history is left as it is.
    TCustomForm* old = activeForm_;
    activeForm_ = nullptr;
    if (old != nullptr) {
        old->deactivated();
    }
}
