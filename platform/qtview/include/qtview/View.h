// Real windows for the application's forms, through Qt Widgets. The view is a mirror of the
// component tree, never a second model: every shown form gets a top-level window whose widgets
// show its controls, brought in step after every action the view delivers (and by Refresh); what
// the user does in a window goes back through the form layer's user actions (vcl/UserInput.h),
// so the screens' handlers run exactly as they run in tests. The view holds a control only while
// it lives (free notification). A QApplication must exist first (TQtApplication makes one).
#pragma once

#include <QSize>

#include <memory>
#include <string>

#include "qtview/Export.h"
#include "reports/QuickRpt.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

class QApplication;
class QImage;
class QWidget;

namespace qtview_detail {
class TViewCore;
}

// The Qt application of the process: made when there is none, with the offscreen platform when
// asked for (no display needed) and the Fusion style, so windows look alike everywhere.
// EInvalidOperation when a display is wanted and there is none.
class QTVIEW_API TQtApplication {
public:
    explicit TQtApplication(bool offscreen);
    ~TQtApplication();
    TQtApplication(const TQtApplication&) = delete;
    TQtApplication& operator=(const TQtApplication&) = delete;

    // Whether windows can be shown: a display to connect to, or a platform chosen by setting.
    [[nodiscard]] static bool HasDisplay();

private:
    std::unique_ptr<QApplication> own_;
};

class QTVIEW_API TQtView {
public:
    TQtView();
    ~TQtView();
    TQtView(const TQtView&) = delete;
    TQtView& operator=(const TQtView&) = delete;

    // Brings every window in step with its form: a shown form has its window on screen, a hidden
    // one has it hidden, and every widget shows its control's state now.
    void Refresh();
    // The window of the form, made (and brought in step) when it has none; shown only while the
    // form is.
    [[nodiscard]] QWidget* Window(TCustomForm& form);
    // The widget that shows the control; nullptr while its form has no window.
    [[nodiscard]] QWidget* Widget(const TControl& control) const;
    // The least size of the form's window (its client area and menu bar) at which every control
    // and three rows of each grid show: the user makes a sizeable window no smaller. Measured on
    // the form as it is now, without bringing the window in step; empty while it has none.
    [[nodiscard]] QSize MinimumSize(TCustomForm& form);
    // Runs the form's modal loop: the window stays up, application-modal, until the form's modal
    // result is set by something the user did (and its close went through) or the form is freed.
    void RunModal(TCustomForm& form);

    // The view whose windows the drivers use (the last one made), or nullptr.
    [[nodiscard]] static TQtView* Current();

    // The core of the view, for the view's own functions.
    [[nodiscard]] qtview_detail::TViewCore& Core() const { return *core_; }

private:
    std::unique_ptr<qtview_detail::TViewCore> core_;
    TQtView* previous_;
};

// Message boxes and message dialogs with their caption, icon and buttons, and the file and print
// dialogs, as real dialogs over the active window.
class QTVIEW_API TQtDialogs : public TDialogDriver {
public:
    TModalResult Show(TDialogRequest& request) override;
};

// Modal forms as application-modal windows of the view, each with its own event loop.
class QTVIEW_API TQtModalDriver : public TModalDriver {
public:
    explicit TQtModalDriver(TQtView& view) : view_(view) {}
    void RunModal(TCustomForm& form) override;

private:
    TQtView& view_;
};

// The preview of a prepared listing in a window of its own, until the user closes it.
QTVIEW_API void ShowPreviewWindow(TQuickRep& report);

// The real dialogs, the view's modal windows and the listings' preview window installed for a
// while; the previous drivers and preview come back when it goes.
class QTVIEW_API TQtSession {
public:
    explicit TQtSession(TQtView& view);
    ~TQtSession();
    TQtSession(const TQtSession&) = delete;
    TQtSession& operator=(const TQtSession&) = delete;

private:
    TQtDialogs dialogs_;
    TQtModalDriver modal_;
    TDialogDriver* previousDialogs_;
    TModalDriver* previousModal_;
    TQRPreviewHook previousPreview_;
};
