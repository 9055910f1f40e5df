// The layout check (see LayoutCheck.h). The widgets of controls carry their control's name in the
// property "control"; a dialog of Qt's own is checked on its labels and buttons.
#include "support/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

namespace {

std::string nameOf(const QWidget& w)
{
    const QVariant control = w.property("control");
    if (control.isValid()) {
        return control.toString().toStdString();
    }
    return w.objectName().isEmpty() ? w.metaObject()->className() : w.objectName().toStdString();
}

int widest(const QWidget& w, const QString& text)
{
    int width = 0;
    for (const QString& line : text.split('\n')) {
        width = std::max(width, w.fontMetrics().horizontalAdvance(line));
    }
    return width;
}

class TChecker {
public:
    explicit TChecker(QWidget& window) : window_(window), mirrored_(window.property("control").isValid()) {}

    void Walk(QWidget& w)
    {
        std::vector<QWidget*> shown;
        for (QObject* o : w.children()) {
            auto* child = qobject_cast<QWidget*>(o);
            if (child == nullptr || child->isWindow() || !child->isVisibleTo(&window_)) {
                continue;
            }
            if (counted(*child)) {
                shown.push_back(child);
                check(*child);
            }
            Walk(*child);
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            for (size_t j = i + 1; j < shown.size(); ++j) {
                if (shown[i]->geometry().intersects(shown[j]->geometry())) {
                    fault(*shown[i], "overlaps " + nameOf(*shown[j]));
                }
            }
        }
    }

    std::vector<std::string> faults;

private:
    // A control's widget, or in a dialog of Qt's own its labels and buttons.
    [[nodiscard]] bool counted(const QWidget& w) const
    {
        if (mirrored_) {
            return w.property("control").isValid();
        }
        return qobject_cast<const QLabel*>(&w) != nullptr || qobject_cast<const QAbstractButton*>(&w) != nullptr;
    }

    // Whether something shown lies in the widget: a child with a text, or one holding such.
    [[nodiscard]] bool holds(const QWidget& w) const
    {
        for (QObject* o : w.children()) {
            auto* child = qobject_cast<QWidget*>(o);
            if (child != nullptr && counted(*child) && child->isVisibleTo(&window_) &&
                (!textOf(*child).isEmpty() || holds(*child) || qobject_cast<QAbstractButton*>(child) != nullptr)) {
                return true;
            }
        }
        return false;
    }

    void fault(const QWidget& w, const std::string& rule)
    {
        faults.push_back(nameOf(w) + " " + rule);
    }

    void check(QWidget& w)
    {
        const QString text = textOf(w);
        const bool hasChildren = holds(w);
        if (w.width() <= 0 || w.height() <= 0) {
            if (hasChildren || !text.isEmpty()) {
                fault(w, "has no size but holds " + std::string(hasChildren ? "controls" : "a text"));
            }
            return;
        }
        QWidget* parent = w.parentWidget();
        if (parent != nullptr && qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) == nullptr &&
            !parent->rect().contains(w.geometry())) {
            fault(w, "lies outside its parent " + nameOf(*parent));
        }
        if (auto* button = qobject_cast<QAbstractButton*>(&w);
            button != nullptr && text.isEmpty() && button->icon().isNull() && !w.property("separator").toBool()) {
            fault(w, "is a button that shows neither text nor glyph");
        }
        const int room = roomFor(w);
        if (!text.isEmpty() && widest(w, text) > room) {
            fault(w, "shows \"" + text.toStdString() + "\" wider than its widget (" + std::to_string(widest(w, text)) +
                         " > " + std::to_string(room) + ")");
        }
        if (auto* label = qobject_cast<QLabel*>(&w); label != nullptr && !text.isEmpty()) {
            const int lines = label->wordWrap() ? 1 : static_cast<int>(text.count('\n')) + 1;
            if (lines * w.fontMetrics().height() > w.height() + 2) {
                fault(w, "shows \"" + text.toStdString() + "\" taller than its widget");
            }
        }
        if (const QVariant held = w.property("rowsHeld"); held.isValid()) {
            if (held.toInt() > 0 && w.property("rowsShown").toInt() == 0) {
                fault(w, "holds " + std::to_string(held.toInt()) + " rows and shows none");
            }
        }
        for (QObject* o : w.children()) {
            if (auto* tabs = qobject_cast<QTabBar*>(o); tabs != nullptr && tabs->isVisibleTo(&window_)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    const QRect r = tabs->tabRect(i);
                    if (r.right() >= tabs->width() || widest(*tabs, tabs->tabText(i)) > r.width()) {
                        fault(w, "cuts its tab \"" + tabs->tabText(i).toStdString() + "\"");
                    }
                }
            }
        }
    }

    static QString textOf(const QWidget& w)
    {
        if (const auto* label = qobject_cast<const QLabel*>(&w)) {
            return label->wordWrap() ? QString() : label->text();
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
            return button->text();
        }
        if (const auto* group = qobject_cast<const QGroupBox*>(&w)) {
            return group->title();
        }
        if (const auto* combo = qobject_cast<const QComboBox*>(&w)) {
            return combo->currentText();
        }
        if (const auto* edit = qobject_cast<const QLineEdit*>(&w)) {
            return edit->text();
        }
        return {};
    }

    // The width a text has in the widget: its own less what its style draws beside it.
    static int roomFor(const QWidget& w)
    {
        const QStyle* style = w.style();
        if (qobject_cast<const QCheckBox*>(&w) != nullptr) {
            return w.width() - style->pixelMetric(QStyle::PM_IndicatorWidth) -
                   style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        }
        if (qobject_cast<const QRadioButton*>(&w) != nullptr) {
            return w.width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) -
                   style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
            return w.width() - 6 - (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        }
        if (qobject_cast<const QGroupBox*>(&w) != nullptr) {
            return w.width() - 12;
        }
        if (qobject_cast<const QComboBox*>(&w) != nullptr) {
            return w.width() - style->pixelMetric(QStyle::PM_ScrollBarExtent) - 8;
        }
        if (qobject_cast<const QLineEdit*>(&w) != nullptr) {
            return w.width() - 6;
        }
        return w.contentsRect().width();
    }

    QWidget& window_;
    bool mirrored_;
};

}  // namespace

std::vector<std::string> LayoutFaults(QWidget& window)
{
    // Painting brings the grids' counts of the rows they show in step.
    (void)window.grab();
    TChecker checker(window);
    checker.Walk(window);
    return checker.faults;
}

namespace {

void tree(const QWidget& w, int depth, std::string& out)
{
    for (QObject* o : w.children()) {
        const auto* child = qobject_cast<const QWidget*>(o);
        if (child == nullptr || child->isWindow()) {
            continue;
        }
        int next = depth;
        if (child->property("control").isValid()) {
            const QRect g = child->geometry();
            out += std::string(static_cast<size_t>(depth) * 2, ' ') + nameOf(*child) + " " +
                   child->metaObject()->className() + " " + std::to_string(g.x()) + "," + std::to_string(g.y()) +
                   " " + std::to_string(g.width()) + "x" + std::to_string(g.height()) +
                   (child->isHidden() ? " hidden" : "") + "\n";
            next = depth + 1;
        }
        tree(*child, next, out);
    }
}

}  // namespace

std::string WidgetTree(QWidget& window)
{
    std::string out;
    tree(window, 0, out);
    return out;
}
