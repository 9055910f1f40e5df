// The real windows in tests: the Qt application on the offscreen platform (chosen here, so no
// display is needed), a view of the forms, and what pictures and widgets are read with. A test
// acts on the widgets as a user would (QTest's clicks and keys), or through the view's drivers.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "qtview/Picture.h"
#include "qtview/View.h"

class QtViewWorld {
public:
    QtViewWorld();
    ~QtViewWorld();
    QtViewWorld(const QtViewWorld&) = delete;
    QtViewWorld& operator=(const QtViewWorld&) = delete;

    [[nodiscard]] TQtView& View() { return *view_; }
    // The control's widget, brought in step first; fails the test when it has none.
    [[nodiscard]] QWidget& WidgetOf(const TControl& control);
    // A left click in the middle of the widget (or at `at`), and a double click.
    void Click(QWidget& widget, QPoint at = QPoint(-1, -1));
    void DoubleClick(QWidget& widget, QPoint at = QPoint(-1, -1));
    // Keys typed into the widget that has the focus in the control's window.
    void Type(const TControl& control, const std::string& text);
    void Key(const TControl& control, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Runs `step` as soon as the next (nested) event loop turns: the user's side of a modal window.
    static void WhenShown(std::function<void()> step);
    // Lets the pending deletions and events happen.
    static void Settle();

private:
    std::unique_ptr<TQtView> view_;
};

// What the widget shows, as a text: its caption or text, "[x] "/"[ ] " before a check box or radio
// button's, a progress bar's position as "40 of 0..100", and " (disabled)" or " (hidden)" after.
[[nodiscard]] std::string Shown(const QWidget& widget);
// Whether something is drawn in the rectangle of the picture: more than one colour in it.
[[nodiscard]] bool HasInk(const QImage& picture, const QRect& rect);
// The picture is not one colour.
[[nodiscard]] bool NotBlank(const QImage& picture);
