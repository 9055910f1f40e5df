// A form's window: title, frame and border icons from the form, its menu bar, the client area the
// controls are laid out in, placed where the form's position says. The close box asks the form
// (UserClose), so OnCloseQuery and OnClose decide; a resize lays the controls out again.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>

#include "Core.h"
#include "Layout.h"
#include "Style.h"
#include "vcl/Menus.h"

namespace qtview_detail {

namespace {

// Declared ahead so that TFormWindow can keep a pointer back to the mirror that drives it.
class TFormMirror;

// The top-level widget of a form: a client widget holds the controls, with an optional menu bar
// above it. Close and resize events go to the mirror while it lives.
class TFormWindow : public QWidget {
public:
    // The client is a Qt child, so it is deleted with the window.
    explicit TFormWindow(TFormMirror& mirror) : mirror_(&mirror), client_(new QWidget(this)) {}
    // The mirror went before its window: the window only waits to be deleted.
    void Orphan() { mirror_ = nullptr; }

    [[nodiscard]] QWidget* Client() const { return client_; }
    // A Qt child of the window. syncMenuBar replaces it, and PlaceClient and Sync read its height.
    QMenuBar* menuBar = nullptr;
    // Puts the client area under the menu bar.
    void PlaceClient()
    {
        // The bar takes its preferred height. Example: a window 300 high with a bar 24 high gets a
        // client at y 24 that is 276 high. With no bar, the client starts at the top.
        const int top = menuBar != nullptr ? menuBar->sizeHint().height() : 0;
        if (menuBar != nullptr) {
            menuBar->setGeometry(0, 0, width(), top);
        }
        // std::max keeps the height from going negative when the window is shorter than the bar.
        client_->setGeometry(0, top, width(), std::max(0, height() - top));
    }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TFormMirror* mirror_;
    QWidget* client_;
};

// True on Qt's offscreen platform, where maximizing, minimizing, raising and activating are
// skipped.
bool offscreen()
{
    return QGuiApplication::platformName() == QStringLiteral("offscreen");
}

Qt::WindowFlags flagsOf(const TCustomForm& form)
{
    // bsNone returns a frameless window with no other hints, while the dialog and tool styles
    // change the window type.
    Qt::WindowFlags flags = Qt::Window;
    switch (form.BorderStyle()) {
        case bsNone:
            return flags | Qt::FramelessWindowHint;
        case bsDialog:
            flags = Qt::Dialog;
            break;
        case bsToolWindow:
        case bsSizeToolWin:
            flags = Qt::Tool;
            break;
        default:
            break;
    }
    // With CustomizeWindowHint, only the hints added here show: the close button comes only with
    // the system menu, and minimize and maximize come only beside it and never on dialogs.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    const TBorderIcons icons = form.BorderIcons();
    if (icons.Contains(biSystemMenu)) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (icons.Contains(biMinimize) && form.BorderStyle() != bsDialog) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (icons.Contains(biMaximize) && form.BorderStyle() != bsDialog) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    return flags;
}

bool fixedSize(const TCustomForm& form)
{
    // Only the two sizeable styles let the user resize; every other style fixes the window at its
    // designed size.
    return form.BorderStyle() != bsSizeable && form.BorderStyle() != bsSizeToolWin;
}

class TFormMirror : public TFormMirrorBase {
public:
    TFormMirror(TViewCore& core, TCustomForm& form) : TFormMirrorBase(core, form) {}
    ~TFormMirror() override
    {
        // The window can outlive its mirror. Orphaning it stops its close and resize events from
        // calling into a destroyed mirror.
        if (Window() != nullptr) {
            Window()->Orphan();
        }
    }

    [[nodiscard]] TCustomForm* Form() const { return static_cast<TCustomForm*>(Control()); }
    [[nodiscard]] TFormWindow* Window() const { return static_cast<TFormWindow*>(Widget()); }

    // Controls are placed in the client area, not in the window itself, so they sit under the menu
    // bar.
    [[nodiscard]] QWidget* ChildArea() const override { return Window() != nullptr ? Window()->Client() : nullptr; }

    void Sync() override
    {
        TCustomForm& form = *Form();
        TFormWindow& window = *Window();
        SyncCommon(window);
        SyncBackground(*window.Client(), form.Color(), true);
        window.setWindowTitle(ToQString(form.Caption()));
        // Flags change only while the window is hidden, because setWindowFlags on a shown widget
        // hides it.
        if (window.isHidden()) {
            const Qt::WindowFlags flags = flagsOf(form);
            if (window.windowFlags() != flags) {
                window.setWindowFlags(flags);
            }
        }
        // The menu bar is synced before the sizes, because its height is added to them below.
        syncMenuBar(form, window);
        const QSize least = FormMinimumSize(form);
        QSize designed = FormClientSize(form);
        // Pictured without a display, a maximized form is as high as its controls need.
        if (form.WindowState() == wsMaximized && offscreen()) {
            // Example: a designed height of 600 with content needing 200 gives 200, while content
            // needing 40 gives the floor of 60.
            designed.setHeight(std::min(designed.height(), std::max(60, FormContentHeight(form, designed.width()))));
        }
        designed = designed.expandedTo(least);
        // A size the user gave the window stays while the form keeps it.
        const bool usersSize =
            user_.isValid() && form.ClientWidth() == user_.width() && form.ClientHeight() == user_.height();
        // When the form still has the size the user gave, the new designed size is recorded
        // without resizing the window, so the user's size is not undone.
        if (designed != designed_ && usersSize) {
            designed_ = designed;
        }
        // The window is resized only when the designed size changed since the last Sync, so
        // repeated Syncs leave it alone. The menu's height is added so that the client area gets
        // the designed size.
        if (designed != designed_) {
            designed_ = designed;
            const int menu = window.menuBar != nullptr ? window.menuBar->sizeHint().height() : 0;
            const QSize size(designed.width(), designed.height() + menu);
            if (fixedSize(form)) {
                window.setFixedSize(size);
            } else {
                // Limits left by an earlier setFixedSize are lifted before a sizeable window is
                // resized.
                window.setMinimumSize(0, 0);
                window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                window.resize(size);
            }
        }
        // The window is no smaller than what shows every control and three rows of each grid: the
        // user's resize stops there, and a size the window system forced below it goes back to it.
        const int menu = window.menuBar != nullptr ? window.menuBar->sizeHint().height() : 0;
        const QSize minimum = least + QSize(0, menu);
        if (!fixedSize(form) && window.minimumSize() != minimum) {
            window.setMinimumSize(minimum);
        }
        if (window.width() < minimum.width() || window.height() < minimum.height()) {
            window.resize(window.size().expandedTo(minimum));
        }
        // Placed last, so the client follows whatever size the steps above left.
        window.PlaceClient();
    }

    // The size the controls are laid out in, without the menu bar.
    [[nodiscard]] QSize ClientSize() const override { return Window()->Client()->size(); }

    void ShowWindow(bool shown) override
    {
        TFormWindow& window = *Window();
        if (!shown) {
            // Hiding a hidden window, or showing a visible one, does nothing, so a repeated call
            // does not place or raise the window again.
            if (!window.isHidden()) {
                window.hide();
            }
            return;
        }
        if (window.isVisible()) {
            return;
        }
        TCustomForm& form = *Form();
        // A modal form blocks input to the application's other windows while it is shown.
        window.setWindowModality(form.Modal() ? Qt::ApplicationModal : Qt::NonModal);
        // Placed before being shown, so the window appears where the form's position says.
        place(form, window);
        if (form.WindowState() == wsMaximized && !offscreen()) {
            window.showMaximized();
        } else if (form.WindowState() == wsMinimized && !offscreen()) {
            window.showMinimized();
        } else {
            window.show();
        }
        if (!offscreen()) {
            window.raise();
            window.activateWindow();
        }
    }

    void CloseBox()
    {
        if (TCustomForm* form = Form()) {
            // The widget is not closed here. UserClose runs through Core().Act, and the form
            // decides the outcome.
            Core().Act([form] { return UserClose(*form); });
        }
    }

    void Resized()
    {
        // The client follows the window's size first, whether the resize came from the user or
        // from Sync.
        Window()->PlaceClient();
        TCustomForm* form = Form();
        if (form == nullptr) {
            return;
        }
        // The user's resize, not the view's own, tells the form its new size: its handlers place
        // what they place, and the controls are laid out again when the view comes in step.
        const QSize client = Window()->Client()->size();
        // A resize counts as the user's only outside a refresh, while the window is visible, after
        // Sync has set a designed size, and when the client size is neither the designed one nor
        // the one already reported. Otherwise the resize is the view's own and only lays the
        // controls out again.
        if (!Core().Refreshing() && Window()->isVisible() && designed_.isValid() && client != designed_ &&
            client != user_) {
            // Remembered so that Sync can tell the form still keeps the user's size.
            user_ = client;
            Core().Act([form, client] {
                form->ChangeSize(client.width(), client.height());
                return TUserRefusal();
            });
            return;
        }
        Core().Relayout(*form);
    }

protected:
    QWidget* Create(QWidget* /*parent*/) override
    {
        // The parent is ignored, so a form's window is always top-level. The client is registered
        // with the core together with this mirror.
        auto* window = new TFormWindow(*this);
        Core().Watch(*window->Client(), *this);
        return window;
    }

private:
    void place(const TCustomForm& form, QWidget& window) const
    {
        // The area stays empty when there is no primary screen.
        QRect area;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            area = screen->availableGeometry();
        }
        switch (form.Position()) {
            case poDesigned:
                window.move(form.Left(), form.Top());
                return;
            case poMainFormCenter:
            case poOwnerFormCenter:
                // An owner is centred on only when it is a form whose window is visible; otherwise
                // the screen's area is kept.
                if (auto* owner = dynamic_cast<TCustomForm*>(form.Owner())) {
                    TMirror* ownerMirror = Core().MirrorOf(owner);
                    if (ownerMirror != nullptr && ownerMirror->Widget() != nullptr &&
                        ownerMirror->Widget()->isVisible()) {
                        area = ownerMirror->Widget()->geometry();
                    }
                }
                break;
            case poScreenCenter:
            case poDesktopCenter:
                break;
            default:
                // Any other position leaves the window where the window system puts it.
                return;
        }
        if (!area.isEmpty()) {
            // Example: QRect(0,0,1920,1040) has centre (959,519), so a 400x300 window moves to
            // (759,369).
            window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
        }
    }

    // The menu bar of the form's main menu, made again when its items change.
    void syncMenuBar(TCustomForm& form, TFormWindow& window)
    {
        // Lists each top-level item's caption, visibility and enabled state. A form with a menu
        // appends "#", so an empty menu differs from no menu. Submenu items are left out because
        // they are read when each menu opens.
        std::string signature;
        if (TMainMenu* menu = form.Menu()) {
            const TMenuItem& items = *menu->Items();
            for (int i = 0; i < items.Count(); ++i) {
                const TMenuItem& item = *items.Items(i);
                signature += item.Caption() + (item.Visible() ? "+" : "-") + (item.Enabled() ? "+" : "-") + "|";
            }
            signature += "#";
        }
        if (signature == menuSignature_) {
            return;
        }
        menuSignature_ = signature;
        // The old bar is deleted together with its actions and menus before a new one is built.
        delete window.menuBar;
        window.menuBar = nullptr;
        TMainMenu* menu = form.Menu();
        if (menu == nullptr) {
            return;
        }
        window.menuBar = new QMenuBar(&window);
        TViewCore& core = Core();
        // Each pick runs UserMenu through Core().Act. The lambdas below keep raw TMenuItem
        // pointers.
        auto pick = [&core](TMenuItem& item) {
            TMenuItem* chosen = &item;
            core.Act([chosen] { return UserMenu(*chosen); });
        };
        const TMenuItem& items = *menu->Items();
        for (int i = 0; i < items.Count(); ++i) {
            TMenuItem* item = items.Items(i);
            // Hidden items get no entry, while disabled ones show greyed out.
            if (!item->Visible()) {
                continue;
            }
            // An item without children becomes an action directly on the bar, and one with
            // children becomes a menu.
            if (item->Count() == 0) {
                QAction* action = window.menuBar->addAction(Caption(item->Caption()));
                action->setEnabled(item->Enabled());
                QObject::connect(action, &QAction::triggered, window.menuBar, [item, pick] { pick(*item); });
                continue;
            }
            QMenu* sub = window.menuBar->addMenu(Caption(item->Caption()));
            sub->setEnabled(item->Enabled());
            // The items are read when the menu opens, as they stand then.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, item, pick] {
                sub->clear();
                FillMenu(*sub, *item, pick);
            });
        }
        window.menuBar->show();
        // Clearing the designed size makes the size check that follows in Sync resize the window
        // to fit the new bar.
        designed_ = QSize();
    }

    // The client size last applied from the form; it is invalid until the first Sync.
    QSize designed_;
    QSize user_;  // the client size the user last gave the window
    std::string menuSignature_;
};

void TFormWindow::closeEvent(QCloseEvent* event)
{
    // The window itself never closes on the close box; only the form's decision through CloseBox
    // can hide it.
    event->ignore();
    if (mirror_ != nullptr) {
        mirror_->CloseBox();
    }
}

void TFormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (mirror_ != nullptr) {
        mirror_->Resized();
    } else {
        // An orphaned window still keeps its client under its bar.
        PlaceClient();
    }
}

}  // namespace

// Each form gets a TFormMirror, which creates its TFormWindow in Create.
std::unique_ptr<TMirror> MakeFormMirror(TViewCore& core, TCustomForm& form)
{
    return std::make_unique<TFormMirror>(core, form);
}

}  // namespace qtview_detail
