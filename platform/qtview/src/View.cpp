// The view's core: mirrors made for the controls of every form that has a window, kept in step on
// every pass, laid out, and told when their controls go; user input delivered through the form
// layer's user actions and followed by a pass.
#include "qtview/View.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QToolTip>

#include <cstdlib>

#include "Core.h"
#include "Layout.h"
#include "Style.h"
#include "grid/Hint.h"
#include "rtl/ScopeGuard.h"
#include "vcl/Menus.h"

namespace qtview_detail {

// ---------------------------------------------------------------------------------------------
// TMirror

TMirror::~TMirror()
{
    // Hiding takes the widget off screen at once, while deleteLater waits until control is back in
    // Qt's event loop, so a widget whose own event is still being handled is not deleted under it.
    if (widget_ != nullptr) {
        widget_->hide();
        widget_->deleteLater();
    }
}

// The widget is made on the first call only, and on later calls it is moved when the control now
// sits in another container.
void TMirror::Place(QWidget* parent)
{
    if (widget_ == nullptr) {
        widget_ = Create(parent);
        // Named by its control, for whoever reads the widgets (a layout check, a debugger).
        widget_->setProperty("control", ToQString(control_->Name()));
        core_.Watch(*widget_, *this);
        // A new widget has none of the control's properties yet, so the next SyncCommon must write
        // every one of them and not only the changed ones.
        applied_.valid = false;
    } else if (widget_->parentWidget() != parent) {
        widget_->setParent(parent);
    }
}

// The press is consumed so the widget does not act on it; the click itself goes to the form on
// release.
bool TMirror::MousePress(QMouseEvent& /*event*/)
{
    return true;
}

bool TMirror::MouseRelease(QMouseEvent& event)
{
    // A click is delivered only when the button comes up inside the widget, so pressing, dragging
    // out and releasing there delivers nothing.
    if (control_ != nullptr && widget_ != nullptr && widget_->rect().contains(event.position().toPoint())) {
        TControl* c = control_;
        // The action captures the control, not the mirror, and Act follows it with a pass.
        core_.Act([c] { return UserClick(*c); });
    }
    return true;
}

// Unlike the release, a double click is delivered without checking where the pointer is.
bool TMirror::MouseDoubleClick(QMouseEvent& /*event*/)
{
    if (control_ != nullptr) {
        TControl* c = control_;
        core_.Act([c] { return UserDblClickSecond(*c); });
    }
    return true;
}

// Moves are delivered only to controls with an OnMouseMove handler, and false lets the widget see
// the move as well.
bool TMirror::MouseMove(QMouseEvent& event)
{
    if (control_ != nullptr && control_->OnMouseMove) {
        TControl* c = control_;
        const QPoint at = event.position().toPoint();
        core_.Act([c, at] {
            UserMouseMove(*c, at.x(), at.y());
            // An empty refusal keeps Act from beeping.
            return TUserRefusal();
        });
        // Called after the pass, so the hint text is the one the handler just set.
        ShowControllerHint(event.globalPosition().toPoint());
    }
    return false;
}

void TMirror::MouseLeave()
{
    if (control_ != nullptr && control_->OnMouseLeave) {
        TControl* c = control_;
        core_.Act([c] {
            UserMouseLeave(*c);
            return TUserRefusal();
        });
        // A null point makes ShowControllerHint hide the tooltip instead of showing it.
        ShowControllerHint(QPoint());
    }
}

// Only the form's first hint style controller is used. With no such controller the tooltip is left
// as it is.
void TMirror::ShowControllerHint(QPoint globalPosition)
{
    TCustomForm* form = control_ != nullptr ? GetParentForm(control_) : nullptr;
    if (form == nullptr) {
        return;
    }
    for (int i = 0; i < form->ComponentCount(); ++i) {
        if (auto* hints = dynamic_cast<TcxHintStyleController*>(form->Components(i))) {
            if (hints->HintShown() && !globalPosition.isNull()) {
                QToolTip::showText(globalPosition, ToQString(hints->HintText()), widget_);
            } else {
                QToolTip::hideText();
            }
            return;
        }
    }
}

// Every key press is consumed here, whether or not RouteKey finds a form to take it.
bool TMirror::Key(QKeyEvent& event)
{
    if (control_ != nullptr) {
        core_.RouteKey(*control_, event);
    }
    return true;
}

// The applied_ cache records what was last written to the widget, so a pass only touches the
// properties that changed since then.
void TMirror::SyncCommon(QWidget& widget)
{
    const TControl& c = *control_;
    const TFont& font = EffectiveFont(c);
    const bool fontChanged = !applied_.valid || applied_.fontName != font.Name() || applied_.fontSize != font.Size() ||
                             applied_.fontStyle != font.Style();
    if (fontChanged) {
        widget.setFont(ToQFont(font));
        applied_.fontName = font.Name();
        applied_.fontSize = font.Size();
        applied_.fontStyle = font.Style();
    }
    if (!applied_.valid || applied_.text != font.Color()) {
        QPalette p = widget.palette();
        const QColor text = ToQColor(font.Color());
        if (text.isValid()) {
            // Only the Active and Inactive groups take the text colour, so the Disabled group
            // keeps the style's greyed text.
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
                p.setColor(QPalette::Active, role, text);
                p.setColor(QPalette::Inactive, role, text);
            }
        }
        // The palette is set even when the colour is not a valid QColor, and that colour is still
        // recorded, so it is not tried again until it changes.
        widget.setPalette(p);
        applied_.text = font.Color();
    }
    if (!applied_.valid || applied_.enabled != c.Enabled()) {
        widget.setEnabled(c.Enabled());
        applied_.enabled = c.Enabled();
    }
    // This is written on every pass, without the cache, because it only follows whether a handler
    // is assigned.
    widget.setMouseTracking(static_cast<bool>(c.OnMouseMove));
    if (!applied_.valid || applied_.hint != c.Hint()) {
        // Only the text before the first '|' becomes the tooltip, so "Save|Saves the file" shows
        // "Save". With no '|', find gives npos and the whole hint is used.
        widget.setToolTip(Caption(c.Hint().substr(0, c.Hint().find('|'))));
        applied_.hint = c.Hint();
    }
    if (!applied_.valid || applied_.cursor != c.Cursor()) {
        // Cursors without a matching Qt shape fall to unsetCursor, and the widget then takes its
        // parent's cursor.
        switch (c.Cursor()) {
            case crHandPoint:
                widget.setCursor(Qt::PointingHandCursor);
                break;
            case crHourGlass:
            case crSQLWait:
                widget.setCursor(Qt::WaitCursor);
                break;
            case crIBeam:
                widget.setCursor(Qt::IBeamCursor);
                break;
            case crCross:
                widget.setCursor(Qt::CrossCursor);
                break;
            case crNo:
            case crNoDrop:
                widget.setCursor(Qt::ForbiddenCursor);
                break;
            default:
                widget.unsetCursor();
                break;
        }
        applied_.cursor = c.Cursor();
    }
    // Set last, so that a failure partway through still leaves the cache invalid and the next pass
    // writes everything again.
    applied_.valid = true;
}

// Write this after SyncCommon: the early return needs applied_.valid, which SyncCommon sets.
void TMirror::SyncBackground(QWidget& widget, TColor color, bool fill)
{
    if (applied_.back == color && applied_.fill == fill && applied_.valid) {
        return;
    }
    const QColor back = ToQColor(color);
    // The widget fills its background only when asked to and only when the colour maps to a valid
    // QColor.
    widget.setAutoFillBackground(fill && back.isValid());
    if (back.isValid()) {
        QPalette p = widget.palette();
        // Window, Base and Button are all set so that plain widgets, editors and buttons each
        // paint their background in this colour.
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::Base, back);
        p.setColor(QPalette::Button, back);
        widget.setPalette(p);
    }
    applied_.back = color;
    applied_.fill = fill;
}

TFormMirrorBase::~TFormMirrorBase() = default;

// ---------------------------------------------------------------------------------------------
// TViewCore

TViewCore::TWatcher::~TWatcher() = default;

// ensure registers the watcher for a free notification from every control it mirrors, so every
// freed mirrored control reaches forget.
void TViewCore::TWatcher::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove) {
        core_.forget(component);
    }
}

TViewCore::TViewCore() : watcher_(std::make_unique<TWatcher>(*this)) {}

TViewCore::~TViewCore()
{
    // The watcher goes first, so no freeing reaches a core half gone.
    watcher_.reset();
    // Only top-level windows are deleted here; Qt deletes child widgets together with their
    // parent.
    for (auto& [component, mirror] : mirrors_) {
        if (mirror->Widget() != nullptr && mirror->Widget()->isWindow()) {
            delete mirror->Widget();
        }
    }
    mirrors_.clear();
    graveyard_.clear();
}

void TViewCore::forget(TComponent* component)
{
    // A modal loop waiting on the freed form is ended, and its form is set to null so RunModal
    // does not touch the window of a freed form afterwards.
    for (ModalLoop& m : modals_) {
        if (m.form == component) {
            m.form = nullptr;
            m.loop->quit();
        }
    }
    auto it = mirrors_.find(component);
    if (it == mirrors_.end()) {
        return;
    }
    std::unique_ptr<TMirror> mirror = std::move(it->second);
    mirrors_.erase(it);
    mirror->Forget();
    // erase returns the next iterator, so entries can be removed during the walk; a mirror may
    // have several watched widgets, and all of them are dropped.
    for (auto p = parts_.begin(); p != parts_.end();) {
        p = p.value() == mirror.get() ? parts_.erase(p) : std::next(p);
    }
    if (mirror->Widget() != nullptr) {
        mirror->Widget()->hide();
    }
    // The widget may be the one whose event is being handled: it goes when the loop runs again.
    graveyard_.push_back(std::move(mirror));
}

// A null control simply finds nothing, because ensure never stores a null key. syncFocus relies on
// this when there is no active form or active control.
TMirror* TViewCore::MirrorOf(const TControl* control) const
{
    auto it = mirrors_.find(static_cast<const TComponent*>(control));
    return it != mirrors_.end() ? it->second.get() : nullptr;
}

TMirror& TViewCore::ensure(TControl& control, QWidget* parent)
{
    auto it = mirrors_.find(static_cast<TComponent*>(&control));
    if (it == mirrors_.end()) {
        std::unique_ptr<TMirror> mirror;
        // Forms always get a form mirror. Other controls try each factory in turn, and each
        // factory returns null for controls it does not handle, with the standard mirror as the
        // last resort.
        if (auto* form = dynamic_cast<TCustomForm*>(&control)) {
            mirror = MakeFormMirror(*this, *form);
        } else if (!(mirror = MakeGridMirror(*this, control)) && !(mirror = MakeViewerMirror(*this, control)) &&
                   !(mirror = MakeCtrlGridMirror(*this, control))) {
            mirror = MakeStdMirror(*this, control);
        }
        // The free notification is registered once, when the mirror is made.
        control.FreeNotification(watcher_.get());
        it = mirrors_.emplace(static_cast<TComponent*>(&control), std::move(mirror)).first;
    }
    it->second->Place(parent);
    return *it->second;
}

// When Qt destroys a watched widget, it is taken out of parts_ so eventFilter never looks up a
// stale pointer.
void TViewCore::Watch(QWidget& part, TMirror& mirror)
{
    parts_.insert(&part, &mirror);
    part.installEventFilter(this);
    QObject::connect(&part, &QObject::destroyed, this, [this](QObject* gone) { parts_.remove(gone); });
}

void TViewCore::Refresh()
{
    // A pass started while another pass is running returns at once and does nothing.
    if (refreshing_) {
        return;
    }
    const TRestoreValue<bool> busy(refreshing_, true);
    // pass_ numbers this pass. Mirrors stamped with it were reached, and hideUnvisited hides those
    // that were not.
    ++pass_;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        // A hidden form that already has a mirror is synced too, so that ShowWindow(false) takes
        // its window away. A form that has never been shown gets no mirror.
        if (form->Visible() || MirrorOf(form) != nullptr) {
            syncForm(*form);
        }
    }
    hideUnvisited();
    syncFocus();
    // Inside an action an outer frame may still be using a forgotten widget, so the graveyard is
    // emptied only when no action is running.
    if (depth_ == 0) {
        graveyard_.clear();
    }
}

QWidget* TViewCore::Window(TCustomForm& form)
{
    // Inside a pass, the mirror as it stands is returned. Outside a pass, only this form's tree is
    // synced, and nothing is hidden because hiding runs only in Refresh.
    if (!refreshing_) {
        const TRestoreValue<bool> busy(refreshing_, true);
        ++pass_;
        syncForm(form);
    }
    TMirror* mirror = MirrorOf(&form);
    return mirror != nullptr ? mirror->Widget() : nullptr;
}

void TViewCore::syncForm(TCustomForm& form)
{
    // Forms are top-level windows, so they get no parent widget.
    auto& mirror = static_cast<TFormMirrorBase&>(ensure(form, nullptr));
    mirror.visited = pass_;
    const TLayoutPass measuring;
    // The order matters: the form's own properties, then its children's mirrors so they exist when
    // layout places them, then showing, so the window appears already laid out.
    mirror.Sync();
    syncChildren(form, mirror);
    layout(form, mirror.ClientSize());
    mirror.ShowWindow(form.Visible());
}

void TViewCore::syncChildren(TWinControl& container, TMirror& mirror)
{
    // A mirror that draws its contents itself gets no child widgets, and nothing below it is
    // mirrored.
    if (!mirror.MirrorsChildren()) {
        return;
    }
    for (int i = 0; i < container.ControlCount(); ++i) {
        TControl* child = container.Controls(i);
        TMirror& m = ensure(*child, mirror.ChildArea());
        m.visited = pass_;
        m.Sync();
        if (m.Widget() != nullptr) {
            m.Widget()->setVisible(child->Visible());
        }
        if (auto* w = dynamic_cast<TWinControl*>(child)) {
            // A windowed child is recursed into with its own mirror as the container, which
            // decides through MirrorsChildren whether its own children are mirrored.
            syncChildren(*w, m);
        }
    }
}

void TViewCore::layout(TWinControl& container, QSize size)
{
    TMirror* own = MirrorOf(&container);
    if (own == nullptr || !own->MirrorsChildren()) {
        return;
    }
    // Arrange gives each control's rectangle within the given size. Each windowed child is then
    // laid out inside the size of its own rectangle.
    for (const TPlaced& placed : Arrange(container, size)) {
        TMirror* m = MirrorOf(placed.control);
        if (m == nullptr || m->Widget() == nullptr) {
            continue;
        }
        m->Widget()->setGeometry(placed.rect);
        if (auto* w = dynamic_cast<TWinControl*>(placed.control)) {
            layout(*w, placed.rect.size());
        }
    }
}

void TViewCore::Relayout(TCustomForm& form)
{
    // During a pass nothing is done, because syncForm lays out the form itself.
    if (refreshing_) {
        return;
    }
    if (auto* mirror = dynamic_cast<TFormMirrorBase*>(MirrorOf(&form))) {
        const TRestoreValue<bool> busy(refreshing_, true);
        const TLayoutPass measuring;
        layout(form, mirror->ClientSize());
    }
}

void TViewCore::hideUnvisited()
{
    for (auto& [component, mirror] : mirrors_) {
        // Widgets that are already hidden are left alone, so the hiding runs only once.
        if (mirror->visited != pass_ && mirror->Widget() != nullptr && !mirror->Widget()->isHidden()) {
            // A control taken out of the tree, or a form no longer among the screen's.
            if (auto* form = dynamic_cast<TFormMirrorBase*>(mirror.get())) {
                // A form is hidden through its mirror so that the mirror handles its own window.
                form->ShowWindow(false);
            } else {
                mirror->Widget()->hide();
            }
        }
    }
}

void TViewCore::syncFocus()
{
    TCustomForm* active = Screen->ActiveForm();
    TMirror* formMirror = MirrorOf(active);
    if (formMirror == nullptr || formMirror->Widget() == nullptr || !formMirror->Widget()->isVisible()) {
        return;
    }
    QWidget* window = formMirror->Widget();
    // The focus moves by the form's keys and clicks, never by Qt's own Tab: the styles draw the focus
    // mark only after a keyboard move, so the window is told the focus moves by the keyboard.
    window->setAttribute(Qt::WA_KeyboardFocusChange, true);
    if (!window->isActiveWindow()) {
        window->activateWindow();
        // Without a window system nobody else makes it the active one.
        if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
            QApplication::setActiveWindow(window);
        }
    }
    QWidget* target = window;
    if (TMirror* m = MirrorOf(active->ActiveControl());
        m != nullptr && m->Widget() != nullptr && m->Widget()->isVisible()) {
        target = m->Widget();
    }
    // Focus goes to the proxy, because Qt sends keys to the widget the proxy names.
    if (QWidget* proxy = target->focusProxy()) {
        target = proxy;
    }
    // setFocus is called only when the focus widget differs, so a pass that changes nothing sends
    // no focus events.
    if (QApplication::focusWidget() != target) {
        target->setFocus(Qt::OtherFocusReason);
    }
}

void TViewCore::Act(const std::function<TUserRefusal()>& action)
{
    // depth_ counts nested actions, such as one run from a modal loop started inside another
    // action.
    ++depth_;
    {
        // The count goes down before the Refresh below, so the outermost action refreshes with
        // depth 0 and may empty the graveyard.
        const TScopeExit leave([this] { --depth_; });
        try {
            // A non-empty refusal means the form layer turned down the input, and the user hears a
            // beep.
            if (!action().empty()) {
                QApplication::beep();
            }
        } catch (...) {
            // The view's own failures go where a handler's would.
            try {
                // A failure inside the handler is swallowed, so no exception leaves a Qt event
                // handler.
                Application->HandleException(nullptr);
            } catch (...) {
            }
        }
    }
    Refresh();
    // Runs after the pass, so an action that set a modal result ends its modal loop.
    checkModal();
    if (depth_ == 0) {
        // Also cleared here, because Refresh returns early when a pass is already running.
        graveyard_.clear();
    }
}

void TViewCore::checkModal()
{
    if (modals_.empty()) {
        return;
    }
    // Only the innermost loop is checked. An outer loop is checked once the inner ones have
    // returned and some later action calls checkModal.
    const ModalLoop& top = modals_.back();
    if (top.form == nullptr || top.form->ModalResult() != mrNone) {
        top.loop->quit();
    }
}

void TViewCore::RunModal(TCustomForm& form)
{
    // The pass shows the form first. A modal result that is already set means there is nothing to
    // wait for.
    Refresh();
    if (form.ModalResult() != mrNone) {
        return;
    }
    QEventLoop loop;
    modals_.push_back({&form, &loop});
    // The entry is popped even when exec ends by an exception.
    const TScopeExit pop([this] { modals_.pop_back(); });
    // Input keeps arriving during the nested loop and is delivered through Act, and every Act ends
    // with checkModal.
    loop.exec();
    // A null form means forget ended the loop because the form was freed, so there is no window of
    // it left to hide.
    if (modals_.back().form != nullptr) {
        if (auto* mirror = dynamic_cast<TFormMirrorBase*>(MirrorOf(&form))) {
            mirror->ShowWindow(false);
        }
    }
}

void TViewCore::RouteKey(TControl& control, const QKeyEvent& event)
{
    TCustomForm* form = dynamic_cast<TCustomForm*>(&control);
    if (form == nullptr) {
        form = GetParentForm(&control);
    }
    if (form == nullptr) {
        return;
    }
    const TKeyStroke stroke = ToKeyStroke(event);
    // A stroke that produces text is delivered as typed text, one that produces only a key code is
    // delivered as a key with its shift state, and one that produces neither is dropped.
    if (!stroke.text.empty()) {
        Act([form, text = stroke.text] { return UserTypeKeys(*form, text); });
    } else if (stroke.key != 0) {
        Act([form, stroke] { return UserKey(*form, stroke.key, stroke.shift); });
    }
}

void FillMenu(QMenu& menu, const TMenuItem& items, const std::function<void(TMenuItem&)>& pick)
{
    for (int i = 0; i < items.Count(); ++i) {
        TMenuItem* item = items.Items(i);
        // Hidden items leave no entry and no separator.
        if (!item->Visible()) {
            continue;
        }
        if (item->IsLine()) {
            menu.addSeparator();
            continue;
        }
        QString text = Caption(item->Caption());
        if (item->ShortCut() != 0) {
            // QMenu shows the text after a tab as the item's shortcut column.
            text += '\t' + ToQString(ShortCutToText(item->ShortCut()));
        }
        if (item->Count() > 0) {
            QMenu* sub = menu.addMenu(text);
            // A disabled submenu is still shown, greyed out.
            sub->setEnabled(item->Enabled());
            FillMenu(*sub, *item, pick);
            continue;
        }
        QAction* action = menu.addAction(text);
        action->setEnabled(item->Enabled());
        // Only checked items are made checkable, so an unchecked item shows no check mark.
        action->setCheckable(item->Checked());
        action->setChecked(item->Checked());
        // The connection's context is the menu, so it goes away together with the menu.
        QObject::connect(action, &QAction::triggered, &menu, [item, pick] { pick(*item); });
    }
}

void TViewCore::OpenPopup(TControl& control, QPoint globalPosition)
{
    TPopupMenu* menu = PopupMenuOver(control);
    // A control without a popup menu still has its context event consumed by eventFilter.
    if (menu == nullptr) {
        return;
    }
    TControl* over = &control;
    // Opening the menu is delivered as its own action and pass before anything is shown, so the
    // items are shown as that action left them.
    Act([over] { return UserOpenPopup(*over); });
    // The opening may have freed the control (and its form's menu with it).
    if (MirrorOf(over) == nullptr || PopupMenuOver(*over) != menu) {
        return;
    }
    TMenuItem* chosen = nullptr;
    QMenu qmenu;
    // Picking only records the item. It is delivered after exec returns, once the menu's own loop
    // is gone.
    FillMenu(qmenu, *menu->Items(), [&chosen](TMenuItem& item) { chosen = &item; });
    qmenu.exec(globalPosition);
    if (chosen != nullptr) {
        Act([chosen] { return UserPickOpened(*chosen); });
    }
}

bool TViewCore::eventFilter(QObject* watched, QEvent* event)
{
    // Widgets that no mirror watches pass through untouched.
    TMirror* mirror = parts_.value(watched);
    if (mirror == nullptr) {
        return false;
    }
    // This is worked out before anything else so that the two fallbacks below can use it.
    const bool input = event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick ||
                       event->type() == QEvent::ContextMenu || event->type() == QEvent::InputMethod;
    if (mirror->Control() == nullptr) {
        // A mirror without a control swallows user input, while painting and resizing still reach
        // the widget.
        return input;
    }
    try {
        switch (event->type()) {
            case QEvent::KeyPress:
                return mirror->Key(*static_cast<QKeyEvent*>(event));
            case QEvent::MouseButtonPress: {
                auto& e = *static_cast<QMouseEvent*>(event);
                // Presses of other buttons are consumed without any action; a right click comes
                // back as a ContextMenu event.
                return e.button() == Qt::LeftButton ? mirror->MousePress(e) : true;
            }
            case QEvent::MouseButtonRelease: {
                auto& e = *static_cast<QMouseEvent*>(event);
                return e.button() == Qt::LeftButton ? mirror->MouseRelease(e) : true;
            }
            case QEvent::MouseButtonDblClick: {
                auto& e = *static_cast<QMouseEvent*>(event);
                return e.button() == Qt::LeftButton ? mirror->MouseDoubleClick(e) : true;
            }
            case QEvent::MouseMove:
                return mirror->MouseMove(*static_cast<QMouseEvent*>(event));
            case QEvent::Leave:
                mirror->MouseLeave();
                return false;
            case QEvent::ContextMenu:
                OpenPopup(*mirror->Control(), static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            case QEvent::InputMethod: {
                // Only committed text is delivered, typed into the control's form. Pre-edit text
                // is consumed and ignored.
                const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
                if (!text.isEmpty()) {
                    TControl* c = mirror->Control();
                    TCustomForm* form = GetParentForm(c);
                    if (form != nullptr) {
                        Act([form, t = ToStd(text)] { return UserTypeKeys(*form, t); });
                    }
                }
                return true;
            }
            default:
                return false;
        }
    } catch (...) {
        // On failure, input is swallowed and other events go on to the widget.
        return input;
    }
}

}  // namespace qtview_detail

// ---------------------------------------------------------------------------------------------
// The public classes

namespace {

// The most recent live view. Each view remembers the one before it, and destroying the current
// view makes that one current again.
TQtView* currentView = nullptr;
// The handler Qt had before quietNotices was installed, kept so that other messages can be passed
// on to it.
QtMessageHandler qtHandler = nullptr;

// The platform's notices of what it cannot do without a window system (raise a window, grab the
// keyboard, a runtime folder) say nothing about the program; the rest goes where Qt sends it.
void quietNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && (message.startsWith(QLatin1String("This plugin does not support")) ||
                                 message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))) {
        return;
    }
    if (qtHandler != nullptr) {
        qtHandler(type, context, message);
    }
}

}  // namespace

TQtApplication::TQtApplication(bool offscreen)
{
    // When a QApplication already exists it is used as it is. own_ stays empty, so this object
    // never destroys that application.
    if (QApplication::instance() != nullptr) {
        return;
    }
    if (offscreen) {
        // The platform has to be chosen before QApplication is constructed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!HasDisplay()) {
        throw EInvalidOperation("There is no display to show the windows on (DISPLAY is not set)");
    }
    if (qtHandler == nullptr) {
        qtHandler = qInstallMessageHandler(quietNotices);
    }
    // These are static because QApplication keeps referring to argc and argv for as long as it
    // exists.
    static int argc = 1;
    static char name[] = "kavro";
    static char* argv[] = {name, nullptr};
    own_ = std::make_unique<QApplication>(argc, argv);
    // Fusion draws the same on every platform.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Windows come and go with their forms; the forms decide when the program ends.
    QApplication::setQuitOnLastWindowClosed(false);
}

TQtApplication::~TQtApplication() = default;

bool TQtApplication::HasDisplay()
{
    // Any one of these settings, if it is non-empty, counts as a display. An empty value counts as
    // unset.
    for (const char* setting : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(setting);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

TQtView::TQtView() : core_(std::make_unique<qtview_detail::TViewCore>()), previous_(currentView)
{
    // This view becomes current, on top of the one before it.
    currentView = this;
}

TQtView::~TQtView()
{
    if (currentView == this) {
        // A view destroyed while it is not current leaves the current one in place.
        currentView = previous_;
    }
}

TQtView* TQtView::Current()
{
    return currentView;
}

void TQtView::Refresh()
{
    core_->Refresh();
}

QWidget* TQtView::Window(TCustomForm& form)
{
    return core_->Window(form);
}

QSize TQtView::MinimumSize(TCustomForm& form)
{
    // Measured on the form as it is now, against the window as it was last brought in step.
    const auto* mirror = dynamic_cast<qtview_detail::TFormMirrorBase*>(core_->MirrorOf(&form));
    QWidget* window = mirror != nullptr ? mirror->Widget() : nullptr;
    if (window == nullptr) {
        // A form that has no window yet gives an empty size.
        return {};
    }
    const qtview_detail::TLayoutPass measuring;
    // The menu bar over the client area comes on top.
    return qtview_detail::FormMinimumSize(form) + QSize(0, window->height() - mirror->ClientSize().height());
}

QWidget* TQtView::Widget(const TControl& control) const
{
    qtview_detail::TMirror* m = core_->MirrorOf(&control);
    return m != nullptr ? m->Widget() : nullptr;
}

void TQtView::RunModal(TCustomForm& form)
{
    core_->RunModal(form);
}

void TQtModalDriver::RunModal(TCustomForm& form)
{
    view_.RunModal(form);
}

// Each driver and the preview hook is swapped in, and the one it replaces is kept for the
// destructor to put back.
TQtSession::TQtSession(TQtView& view)
    : modal_(view),
      previousDialogs_(Application->SetDialogDriver(&dialogs_)),
      previousModal_(Application->SetModalDriver(&modal_)),
      previousPreview_(SetQRPreview(ShowPreviewWindow))
{}

TQtSession::~TQtSession()
{
    Application->SetDialogDriver(previousDialogs_);
    Application->SetModalDriver(previousModal_);
    SetQRPreview(previousPreview_);
}
