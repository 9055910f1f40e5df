// Forms, data modules, the application object and the screen. A form is created with NewForm or
// Application->CreateForm (so OnCreate runs once it is fully built) and freed with Free (so
// OnDestroy runs while it is whole). Modal forms run through the application's replaceable modal
// driver; user actions run through Application->Deliver, which handles exceptions as the message
// loop does: the silent abort silently, others to OnException or, without one, an error box.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rtl/Component.h"
#include "rtl/Exceptions.h"
#include "vcl/Controls.h"
#include "vcl/Dialogs.h"
#include "vcl/Export.h"
#include "vcl/WinApi.h"

class TMainMenu;

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = Set<TBorderIcon>;
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;

class VCL_API TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* owner);

    // Runs OnCreate (an exception there goes to the application's handler); once.
    virtual void AfterConstruction();
    // Runs OnDestroy, then frees the form with what it owns (last created first).
    void Free();
    // As a form loaded from its design: while another component of its owner has the name, the
    // form takes it with "_1", "_2" ... after it, so a second instance of a form can be created.
    void SetName(const std::string& name);

    [[nodiscard]] TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle b) { borderStyle_ = b; }
    [[nodiscard]] TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons b) { borderIcons_ = b; }
    [[nodiscard]] TPosition Position() const { return position_; }
    void SetPosition(TPosition p) { position_ = p; }
    [[nodiscard]] TWindowState WindowState() const { return windowState_; }
    // Maximising sizes the form to the screen through ChangeSize.
    void SetWindowState(TWindowState w);
    [[nodiscard]] bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }
    // The form's menu bar: its shortcuts answer after those of the popup menus.
    [[nodiscard]] TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    [[nodiscard]] bool Showing() const override { return Visible(); }
    void SetVisible(bool visible) override;
    [[nodiscard]] bool CanFocus() const override { return Visible() && Enabled(); }
    void SetFocus() override;
    [[nodiscard]] bool Focused() const override;

    // The control that has (or will have, when the form is active) the focus. Setting nothing
    // makes the focused control run its exit step, so an edit hands its text over.
    [[nodiscard]] TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    void FocusControl(TWinControl* control);
    // The form is the active one: its focused control has the keyboard.
    [[nodiscard]] bool Active() const;

    [[nodiscard]] TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult r) { modalResult_ = r; }
    [[nodiscard]] bool Modal() const { return modal_; }

    void Show();
    void Hide() { SetVisible(false); }
    // Runs the form through the modal driver until it closes; returns its ModalResult.
    // EInvalidOperation "Cannot make a visible window modal" for a form that is shown already.
    TModalResult ShowModal();
    // A modal form: sets ModalResult to mrCancel (the modal loop then asks OnCloseQuery and OnClose).
    // Otherwise OnCloseQuery, then OnClose with caHide: caNone keeps it open, caFree releases it.
    void Close();
    [[nodiscard]] bool CloseQuery();
    // Frees the form when the loop next runs (after the current event handler).
    void Release();
    void BringToFront();
    // The window's size changing (the user dragging a border, the form maximised): OnCanResize sees
    // the new size while Width and Height still hold the old one, and may change it or refuse it;
    // a size that changed runs OnResize. True when the size changed.
    bool ChangeSize(int width, int height);

    // One keystroke of the user, routed as the window system does: the shortcuts of the nearest
    // popup menu (from the focused control up to the form), then the form's key preview, then the
    // focused control, then navigation (Tab, Enter on a default button, Esc on a cancel button),
    // then the character (key preview first again), then the key's release.
    void ProcessKey(Word key, TShiftState shift);
    // One typed character (as from the keyboard, with its key when it has one).
    void ProcessChar(Char ch);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    TNotifyEvent OnDestroy;
    TCanResizeEvent OnCanResize;
    TNotifyEvent OnResize;

protected:
    ~TCustomForm() override;

    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void Activate();
    virtual void Deactivate();
    virtual void DoClose(TCloseAction& action);
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TApplication;
    friend class TScreen;
    friend class TWinControl;

    // Moves the keyboard focus within the form: exit steps up from the old control, enter steps
    // down to the new one. A nested focus change made by one of those steps ends this one.
    bool moveFocus(TWinControl* target);
    void sendFocus(TWinControl* control, bool enter);
    void activated();
    void deactivated();
    void closeModal();
    void controlDestroying(TWinControl* control);
    void routeKey(Word key, TShiftState shift, Char ch, bool hasChar);
    [[nodiscard]] bool clickDialogButton(bool defaultButton);
    [[nodiscard]] TWinControl* keyTarget();

    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TPosition position_ = poDesigned;
    TWindowState windowState_ = wsNormal;
    bool keyPreview_ = false;
    TMainMenu* menu_ = nullptr;
    TWinControl* activeControl_ = nullptr;
    TWinControl* focused_ = nullptr;
    int focusCount_ = 0;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    bool created_ = false;
    bool destroyFired_ = false;
};

class VCL_API TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;

protected:
    ~TForm() override;
};

class VCL_API TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* owner);
    ~TScrollBox() override;
};

// A container of non-visual components (queries, databases) with a creation and destruction event.
class VCL_API TDataModule : public TComponent {
public:
    explicit TDataModule(TComponent* owner);

    virtual void AfterConstruction();
    void Free();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

protected:
    ~TDataModule() override;

private:
    friend class TApplication;
    bool created_ = false;
    bool destroyFired_ = false;
};

// Builds a form or data module and runs its OnCreate.
template <class T, class... Args>
T* NewForm(TComponent* owner, Args&&... args)
{
    T* f = new T(owner, std::forward<Args>(args)...);
    f->AfterConstruction();
    return f;
}

// The user's side of a modal form: acts on it (through Application->Deliver) until its
// ModalResult is set and the close went through. A form still open when it returns is closed
// by ShowModal with mrCancel, without its close events.
class VCL_API TModalDriver {
public:
    virtual ~TModalDriver();
    virtual void RunModal(TCustomForm& form) = 0;
};

class VCL_API TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    // Creates a form (or data module) owned by the application; `ref` is assigned before OnCreate.
    template <class T>
    void CreateForm(T*& ref)
    {
        T* f = new T(this);
        ref = f;
        f->AfterConstruction();
    }
    // Frees every form and data module the application owns, last created first, with OnDestroy.
    void DestroyComponents();

    [[nodiscard]] HWND Handle() const { return handle_; }
    void SetHandle(HWND h) { handle_ = h; }
    void CreateHandle();  // a hidden window of its own
    [[nodiscard]] const std::string& Title() const { return title_; }
    void SetTitle(const std::string& t) { title_ = t; }

    // Inside a catch block: the silent abort is swallowed; any other exception goes to
    // OnException, or without one to ShowException.
    void HandleException(TObject* sender);
    // The default handling: the message (with a final full stop) in an error box.
    void ShowException(const Exception& e);
    // Runs one user action as the message loop runs an event: exceptions are handled, then the
    // posted work runs and the innermost modal form closes when its ModalResult was set.
    void Deliver(const std::function<void()>& action);
    // Runs what was posted (releases of forms, posted calls).
    void ProcessMessages();
    // Runs `call` when the loop next runs; dropped when `target` is freed first.
    void Post(TComponent* target, std::function<void()> call);

    // A message box; the answer is IDOK, IDYES ... (IDCANCEL when closed).
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags = MB_OK);

    [[nodiscard]] TDialogDriver* DialogDriver() const { return dialogDriver_; }
    TDialogDriver* SetDialogDriver(TDialogDriver* driver);  // returns the previous one
    [[nodiscard]] TModalDriver* ModalDriver() const { return modalDriver_; }
    TModalDriver* SetModalDriver(TModalDriver* driver);
    // Every dialog passes here: the active form is deactivated while the driver answers and is
    // activated again afterwards (its OnActivate runs again).
    TModalResult ShowDialog(TDialogRequest& request);

    [[nodiscard]] bool Terminated() const { return terminated_; }
    void Terminate() { terminated_ = true; }

    TExceptionEvent OnException;
    // Runs at the end of ProcessMessages, where the window system repaints the shown forms: tests
    // read there what a form showed at that moment.
    TNotifyEvent OnRepaint;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TCustomForm;
    struct Posted {
        TComponent* target;
        std::function<void()> call;
    };
    void freeComponent(TComponent* c);
    void closeInnermostModal();

    HWND handle_ = 0;
    std::string title_;
    TDialogDriver* dialogDriver_ = nullptr;
    TModalDriver* modalDriver_ = nullptr;
    std::vector<Posted> posted_;
    std::vector<TCustomForm*> modalStack_;
    bool terminated_ = false;
};

class VCL_API TScreen : public TObject {
public:
    TScreen() = default;
    ~TScreen() override;

    [[nodiscard]] TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c) { cursor_ = c; }
    [[nodiscard]] TCustomForm* ActiveForm() const { return activeForm_; }
    [[nodiscard]] TWinControl* ActiveControl() const;
    [[nodiscard]] int FormCount() const { return static_cast<int>(forms_.size()); }
    [[nodiscard]] TCustomForm* Forms(int i) const { return forms_.at(static_cast<size_t>(i)); }
    [[nodiscard]] bool HasForm(const TCustomForm* form) const;
    [[nodiscard]] int Width() const { return 1024; }
    [[nodiscard]] int Height() const { return 768; }

private:
    friend class TCustomForm;
    friend class TApplication;
    void addForm(TCustomForm* f);
    void removeForm(TCustomForm* f);
    // Makes `f` the active form: the previous one is deactivated first.
    void activate(TCustomForm* f);
    // The active form goes: the most recently active form still shown takes its place.
    void formHidden(TCustomForm* f);
    void deactivateAll();

    TCursor cursor_ = crDefault;
    std::vector<TCustomForm*> forms_;
    std::vector<TCustomForm*> history_;  // most recently activated last
    TCustomForm* activeForm_ = nullptr;
};

VCL_API extern TApplication* Application;
VCL_API extern TScreen* Screen;

// The windowing system's own message box, owned by the window hWnd (0: by none); it goes through
// the application's dialog driver like every dialog. The answer is IDOK, IDYES ...
VCL_API int MessageBox(HWND hWnd, const std::string& text, const std::string& caption, unsigned type);
