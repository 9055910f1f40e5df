// The view's inside: one mirror per control shown, the core that keeps them in step with the
// component tree and delivers what the user does. A mirror holds its control only while it lives:
// the core hears every mirrored control's freeing (free notification) and the mirror forgets it.
#pragma once

#include <QEventLoop>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "rtl/Component.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/UserInput.h"

class QKeyEvent;
class QMenu;
class QMouseEvent;
class TColumn;
class TDBGrid;
class TMenuItem;
class TcxGridColumn;

namespace qtview_detail {

class TViewCore;

// The widget of one control.
class TMirror {
public:
    TMirror(TViewCore& core, TControl& control) : core_(core), control_(&control) {}
    virtual ~TMirror();
    TMirror(const TMirror&) = delete;
    TMirror& operator=(const TMirror&) = delete;

    // Nullptr once the control is freed.
    [[nodiscard]] TControl* Control() const { return control_; }
    [[nodiscard]] QWidget* Widget() const { return widget_; }
    void Forget() { control_ = nullptr; }
    // Makes the widget under `parent` (nullptr: a window), or moves it there.
    void Place(QWidget* parent);
    // The model's state into the widget, all but the geometry (the core lays the widgets out).
    virtual void Sync() {}
    // The widget the children's widgets go into.
    [[nodiscard]] virtual QWidget* ChildArea() const { return widget_; }
    // Whether the core mirrors the control's children one by one.
    [[nodiscard]] virtual bool MirrorsChildren() const { return true; }
    // The user's input on the widget or a watched part of it; true when the event is taken.
    virtual bool MousePress(QMouseEvent& event);
    virtual bool MouseRelease(QMouseEvent& event);
    virtual bool MouseDoubleClick(QMouseEvent& event);
    virtual bool Key(QKeyEvent& event);
    // The mouse moving over the widget and leaving it: to the control's OnMouseMove and
    // OnMouseLeave, when it has them; a hint controller's hint shown then is shown there.
    virtual bool MouseMove(QMouseEvent& event);
    virtual void MouseLeave();

    unsigned visited = 0;  // the core's pass that last reached it

protected:
    [[nodiscard]] virtual QWidget* Create(QWidget* parent) = 0;
    // The hint a form's hint controller shows now, as a tool tip where the mouse is.
    void ShowControllerHint(QPoint globalPosition);
    // Enabled state, hint, cursor, font and text colour, applied when they change.
    void SyncCommon(QWidget& widget);
    // The background: `color` filled in, or nothing to show the parent through.
    void SyncBackground(QWidget& widget, TColor color, bool fill);
    [[nodiscard]] TViewCore& Core() const { return core_; }

private:
    TViewCore& core_;
    TControl* control_;
    QPointer<QWidget> widget_;
    struct Applied {
        bool valid = false;
        bool enabled = true;
        std::string hint;
        TCursor cursor = crDefault;
        std::string fontName;
        int fontSize = 0;
        TFontStyles fontStyle;
        TColor text = clNone;
        TColor back = clNone;
        bool fill = false;
    } applied_;
};

// The visible items of a menu into `menu`: captions with their shortcuts, lines, submenus; the
// item the user chooses goes to `pick`.
void FillMenu(QMenu& menu, const TMenuItem& items, const std::function<void(TMenuItem&)>& pick);
// The message box the real dialogs show for a message request, not shown (for pictures).
[[nodiscard]] std::unique_ptr<QWidget> MessageBoxOf(const TDialogRequest& request);

[[nodiscard]] std::unique_ptr<TMirror> MakeStdMirror(TViewCore& core, TControl& control);
[[nodiscard]] std::unique_ptr<TMirror> MakeGridMirror(TViewCore& core, TControl& control);
// Where a grid pack view's cell is on its grid mirror's viewport (see Picture.h).
[[nodiscard]] QRect GridMirrorCellRect(TMirror& mirror, int row, const TcxGridColumn& column);
// The width a grid's columns take across as its mirror lays them out, its frame and scroll bar
// included; 0 for any other control. A data grid's column: as given, else its title and texts.
[[nodiscard]] int GridColumnsWidth(const TControl& control);
[[nodiscard]] int DBGridColumnWidth(const TDBGrid& grid, const TColumn& column);
// The least height of a grid whose mirror draws its rows: its titles, three rows and its footer in
// sight, with its frame and a scroll bar under them; 0 for any other control.
[[nodiscard]] int GridLeastHeight(const TControl& control);
[[nodiscard]] std::unique_ptr<TMirror> MakeViewerMirror(TViewCore& core, TControl& control);
[[nodiscard]] std::unique_ptr<TMirror> MakeCtrlGridMirror(TViewCore& core, TControl& control);
[[nodiscard]] std::unique_ptr<TMirror> MakeFormMirror(TViewCore& core, TCustomForm& form);

// The form's window side, for the core.
class TFormMirrorBase : public TMirror {
public:
    using TMirror::TMirror;
    ~TFormMirrorBase() override;
    // The size of the client area the controls are laid out in.
    [[nodiscard]] virtual QSize ClientSize() const = 0;
    // Puts the window on screen where the form says, or takes it off.
    virtual void ShowWindow(bool shown) = 0;
};

class TViewCore : public QObject {
public:
    TViewCore();
    ~TViewCore() override;

    void Refresh();
    // The window of the form, made and brought in step when it has none.
    [[nodiscard]] QWidget* Window(TCustomForm& form);
    [[nodiscard]] TMirror* MirrorOf(const TControl* control) const;
    // A user action through the form layer; the windows are brought in step afterwards.
    void Act(const std::function<TUserRefusal()>& action);
    // Events on `part` go to `mirror`.
    void Watch(QWidget& part, TMirror& mirror);
    void RouteKey(TControl& control, const QKeyEvent& event);
    // A right click over the control: its popup menu opens and the item chosen is picked.
    void OpenPopup(TControl& control, QPoint globalPosition);
    void RunModal(TCustomForm& form);
    // The window of the form was resized by the user: its controls are laid out again.
    void Relayout(TCustomForm& form);
    [[nodiscard]] bool Refreshing() const { return refreshing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TWatcher : public TComponent {
    public:
        explicit TWatcher(TViewCore& core) : TComponent(nullptr), core_(core) {}
        ~TWatcher() override;

    protected:
        void Notification(TComponent* component, TOperation operation) override;

    private:
        TViewCore& core_;
    };

    void forget(TComponent* component);
    TMirror& ensure(TControl& control, QWidget* parent);
    void syncForm(TCustomForm& form);
    void syncChildren(TWinControl& container, TMirror& mirror);
    void layout(TWinControl& container, QSize size);
    void hideUnvisited();
    void syncFocus();
    void checkModal();

    std::unique_ptr<TWatcher> watcher_;
    std::unordered_map<const TComponent*, std::unique_ptr<TMirror>> mirrors_;
    QHash<QObject*, TMirror*> parts_;
    std::vector<std::unique_ptr<TMirror>> graveyard_;
    struct ModalLoop {
        TCustomForm* form;
        QEventLoop* loop;
    };
    std::vector<ModalLoop> modals_;
    int depth_ = 0;
    bool refreshing_ = false;
    unsigned pass_ = 0;
};

}  // namespace qtview_detail
