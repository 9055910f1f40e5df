// The layout check (see LayoutCheck.h). The widgets of controls carry their control's name in the
// property "control"; a dialog of Qt's own is checked on its labels and buttons. What a grid shows
// its widget publishes ("shownColumns", "shownCells", "columnsWidth"); the rest is read from the
// form the window shows and from the widgets of its controls.
#include "support/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "db/DataSet.h"
#include "db/Field.h"
#include "qtview/View.h"
#include "reports/ppViewer.h"
#include "support/ReportExpect.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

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

// The colour most of the rectangle of the picture shows (its background).
QRgb mostOf(const QImage& picture, const QRect& rect)
{
    std::map<QRgb, int> counts;
    const QRect r = rect.intersected(picture.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            ++counts[picture.pixel(x, y) & 0xFFFFFF];
        }
    }
    QRgb most = 0;
    int seen = -1;
    for (const auto& [colour, n] : counts) {
        if (n > seen) {
            most = colour;
            seen = n;
        }
    }
    return most;
}

// How strongly what is drawn stands out of the picture's background: the mean of the greatest
// differences of grey from it (of the strongest fiftieth of the picture, at least twenty).
int inkOf(const QImage& picture)
{
    const int back = qGray(mostOf(picture, picture.rect()));
    std::vector<int> differences;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            differences.push_back(std::abs(qGray(p) - back) * qAlpha(p) / 255);
        }
    }
    const size_t n = std::min(std::max<size_t>(20, differences.size() / 50), differences.size());
    std::partial_sort(differences.begin(), differences.begin() + static_cast<std::ptrdiff_t>(n), differences.end(),
                      std::greater<>());
    int sum = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += differences[i];
    }
    return n == 0 ? 0 : sum / static_cast<int>(n);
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
        checkGrid(w);
        checkDisabled(w);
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

    // A disabled control looks disabled: what it draws stands out of its background at most half as
    // strongly as when it is enabled (the styles draw disabled texts at about a quarter).
    void checkDisabled(QWidget& w)
    {
        QWidget* parent = w.parentWidget();
        // A tool bar's divider is a line, never a button to press.
        if (w.isEnabled() || (parent != nullptr && !parent->isEnabled()) || w.property("separator").toBool()) {
            return;
        }
        // Inside its frame, which a style may draw alike in both states.
        const QRect inside = w.rect().adjusted(3, 3, -3, -3);
        const QImage disabled = w.grab(inside).toImage();
        w.setEnabled(true);
        const QImage enabled = w.grab(inside).toImage();
        w.setEnabled(false);
        const int ink = inkOf(enabled);
        if (ink >= 64 && inkOf(disabled) * 2 > ink) {
            fault(w, "is disabled but drawn as when enabled");
        }
    }

    // What a grid shows: its titles, the room of its columns, the numbers in its cells and its
    // current row.
    void checkGrid(QWidget& w)
    {
        const QVariant columns = w.property("shownColumns");
        if (!columns.isValid()) {
            return;
        }
        checkCurrentRow(w);
        for (const QVariant& item : columns.toList()) {
            const QVariantMap column = item.toMap();
            const QString title = column["title"].toString();
            const QString field = column["field"].toString();
            if (!field.isEmpty() && title == field && rawName(field)) {
                fault(w, "titles the column of " + field.toStdString() + " by its field name");
            }
            const int room = column["room"].toInt();
            const int wide = widest(w, QString(title).replace("\r\n", "\n").replace('\r', '\n'));
            if (wide > room) {
                fault(w, "cuts its column title \"" + title.toStdString() + "\" (" + std::to_string(wide) + " > " +
                             std::to_string(room) + ")");
            }
        }
        const auto* area = qobject_cast<const QAbstractScrollArea*>(&w);
        const int across = w.property("columnsWidth").toInt();
        if (area != nullptr && window_.width() < 800 && across > area->viewport()->width()) {
            fault(w, "shows its columns past the window's edge (" + std::to_string(across) + " > " +
                         std::to_string(area->viewport()->width()) + " in a window " +
                         std::to_string(window_.width()) + " wide)");
        }
        for (const QVariant& item : w.property("shownCells").toList()) {
            const QVariantMap cell = item.toMap();
            if (!cell["number"].toBool()) {
                continue;
            }
            const std::string text = cell["text"].toString().toStdString();
            const std::string field = cell["field"].toString().toStdString();
            if (cell["align"].toString() == "left") {
                fault(w, "shows the number \"" + text + "\" of " + field + " left-aligned");
            }
            const QString formatted = cell["formatted"].toString();
            if (cell["plain"].toString() == cell["text"].toString() && !formatted.isEmpty() &&
                formatted != cell["text"].toString()) {
                fault(w, "shows the number \"" + text + "\" of " + field + " without its display format (\"" +
                             formatted.toStdString() + "\")");
            }
        }
    }

    // The current row in sight stands out of the other rows shown (of the empty grid under a lone row).
    void checkCurrentRow(QWidget& w)
    {
        const QVariantList rows = w.property("shownRows").toList();
        const int current = w.property("currentRow").toInt();
        auto* area = qobject_cast<QAbstractScrollArea*>(&w);
        if (area == nullptr || current < 0 || current >= rows.size()) {
            return;
        }
        const QImage picture = area->viewport()->grab().toImage();
        const QRect mine = rows[current].toRect();
        const QRgb colour = mostOf(picture, mine);
        bool alike = false;
        for (int i = 0; i < rows.size(); ++i) {
            alike = alike || (i != current && mostOf(picture, rows[i].toRect()) == colour);
        }
        if (rows.size() == 1) {
            const QRect below(mine.left(), mine.bottom() + 1, mine.width(), mine.height());
            alike = below.bottom() < picture.height() && mostOf(picture, below) == colour;
        }
        if (alike) {
            fault(w, "does not show its current row (row " + std::to_string(current + 1) + " in sight) highlighted");
        }
    }

    // A name as the database gives it, not one a clerk reads: words joined by "_", or in capitals.
    static bool rawName(const QString& name)
    {
        return name.contains('_') || (name.size() > 4 && name == name.toUpper() && name != name.toLower());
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

// The form the window shows, or nullptr (a dialog of Qt's own).
TCustomForm* formOf(TQtView& view, const QWidget& window)
{
    for (int i = 0; i < Screen->FormCount(); ++i) {
        if (view.Widget(*Screen->Forms(i)) == &window) {
            return Screen->Forms(i);
        }
    }
    return nullptr;
}

// What the form's controls show as a clerk reads them: a label by the control it names, the
// numbers of data texts, the page in a report viewer.
class TModelChecker {
public:
    TModelChecker(TQtView& view, QWidget& window, std::vector<std::string>& faults)
        : view_(view), window_(window), faults_(faults)
    {}

    void Walk(const TWinControl& container)
    {
        for (int i = 0; i < container.ControlCount(); ++i) {
            TControl& c = *container.Controls(i);
            QWidget* w = shown(c);
            if (w == nullptr) {
                continue;
            }
            if (auto* container = dynamic_cast<TCustomControl*>(&c);
                container != nullptr && (dynamic_cast<TPanel*>(&c) != nullptr || dynamic_cast<TGroupBox*>(&c) != nullptr)) {
                checkWidthFromText(*container, *w);
            }
            if (auto* text = dynamic_cast<TDBText*>(&c)) {
                checkDataText(*text, *w);
            } else if (auto* label = dynamic_cast<TLabel*>(&c)) {
                checkLabel(*label, *w);
            } else if (auto* viewer = dynamic_cast<TppViewer*>(&c); viewer != nullptr && viewer->CurrentPage() != nullptr) {
                for (const std::string& pair : OverlappingTexts(*viewer->CurrentPage())) {
                    fault(c, "shows page " + std::to_string(viewer->AbsolutePageNo()) + " with the texts " + pair +
                                 " running into each other");
                }
            }
            if (auto* inner = dynamic_cast<TWinControl*>(&c)) {
                Walk(*inner);
            }
        }
    }

private:
    // The control's widget while the clerk can see it.
    QWidget* shown(const TControl& c) const
    {
        QWidget* w = view_.Widget(c);
        return w != nullptr && w->isVisibleTo(&window_) && !w->size().isEmpty() ? w : nullptr;
    }

    QRect inWindow(const QWidget& w) const { return {w.mapTo(&window_, QPoint(0, 0)), w.size()}; }

    void fault(const TControl& c, const std::string& rule) { faults_.push_back(c.Name() + " " + rule); }

    // A label stands on the line of what it names, just before it, or just over it.
    void checkLabel(const TLabel& label, const QWidget& w)
    {
        TWinControl* named = label.FocusControl();
        QWidget* other = named != nullptr ? shown(*named) : nullptr;
        if (other == nullptr || label.Caption().empty()) {
            return;
        }
        const QRect l = inWindow(w);
        const QRect c = inWindow(*other);
        // On its line (in a column of labels the gap may be wide, with nothing else in it)...
        const bool sameLine = l.top() < c.bottom() && c.top() < l.bottom();
        const QRect gap(QPoint(l.right() + 1, std::max(l.top(), c.top())), QPoint(c.left() - 1, std::min(l.bottom(), c.bottom())));
        const bool before = sameLine && c.left() - l.right() >= -2 && c.left() - l.right() <= 120 && !crossed(gap, w, *other);
        // ... or just over it.
        const bool over = c.top() - l.bottom() >= -2 && c.top() - l.bottom() <= 12 && l.left() >= c.left() - 8 &&
                          l.left() <= c.right();
        if (!before && !over) {
            fault(label, "\"" + label.Caption() + "\" stands away from " + named->Name() + " (" + describe(l) +
                             ", " + describe(c) + ")");
        }
    }

    // A container the form gives no width, standing narrower than its parent, is as wide as what it
    // holds: a data text on the line that reaches its right edge would widen it with what it shows.
    void checkWidthFromText(const TWinControl& container, const QWidget& w)
    {
        const TAlign align = container.Align();
        const QWidget* parent = w.parentWidget();
        if (container.Width() > 0 || align == alTop || align == alBottom || align == alClient || parent == nullptr ||
            w.width() >= parent->width() - 40) {
            return;
        }
        std::vector<std::pair<const TControl*, QRect>> leaves;
        collectLeaves(container, w, leaves);
        const std::pair<const TControl*, QRect>* widest = nullptr;
        for (const auto& leaf : leaves) {
            widest = widest == nullptr || leaf.second.right() > widest->second.right() ? &leaf : widest;
        }
        if (widest == nullptr || w.width() - widest->second.right() > 28) {
            return;
        }
        for (const auto& [c, r] : leaves) {
            const auto* text = dynamic_cast<const TDBText*>(c);
            if (text != nullptr && !text->WordWrap() && c->Parent() == widest->first->Parent() &&
                r.top() <= widest->second.bottom() && widest->second.top() <= r.bottom()) {
                fault(container, "is as wide as the line of " + text->Name() + " (\"" + text->Caption() +
                                     "\") makes it: its width changes with the text it shows");
                return;
            }
        }
    }

    // The shown controls inside `container` that hold no others, where they lie in `w`.
    void collectLeaves(const TWinControl& container, const QWidget& w,
                       std::vector<std::pair<const TControl*, QRect>>& leaves) const
    {
        for (int i = 0; i < container.ControlCount(); ++i) {
            const TControl& c = *container.Controls(i);
            QWidget* shownWidget = shown(c);
            if (shownWidget == nullptr) {
                continue;
            }
            const auto* inner = dynamic_cast<const TWinControl*>(&c);
            if (inner != nullptr && inner->ControlCount() > 0) {
                collectLeaves(*inner, w, leaves);
            } else {
                leaves.emplace_back(&c, QRect(shownWidget->mapTo(&w, QPoint(0, 0)), shownWidget->size()));
            }
        }
    }

    // A number of a data text shows in its field's format, to the right of its room.
    void checkDataText(const TDBText& text, const QWidget& w)
    {
        TDataSet* data = text.DataSource() != nullptr ? text.DataSource()->DataSet() : nullptr;
        TField* field = data != nullptr && data->Active() ? data->FindField(text.DataField()) : nullptr;
        const auto* label = qobject_cast<const QLabel*>(&w);
        if (field == nullptr || label == nullptr || field->IsNull() || !IsNumericType(field->DataType())) {
            return;
        }
        const std::string shownText = label->text().toStdString();
        if (shownText != field->DisplayText()) {
            fault(text, "shows the number \"" + shownText + "\" of " + field->FieldName() +
                            " without its display format (\"" + field->DisplayText() + "\")");
        }
        if (w.fontMetrics().horizontalAdvance(label->text()) + 4 < w.width() &&
            !(label->alignment() & (Qt::AlignRight | Qt::AlignHCenter))) {
            fault(text, "shows the number \"" + shownText + "\" of " + field->FieldName() + " left-aligned");
        }
    }

    // Whether a widget shown besides `a` and `b` (and their parents) lies in `gap`.
    bool crossed(const QRect& gap, const QWidget& a, const QWidget& b) const
    {
        if (gap.width() <= 2) {
            return false;
        }
        for (QWidget* w : window_.findChildren<QWidget*>()) {
            if (w == &a || w == &b || !w->property("control").isValid() || !w->isVisibleTo(&window_) ||
                w->isAncestorOf(&a) || w->isAncestorOf(&b)) {
                continue;
            }
            if (inWindow(*w).intersects(gap)) {
                return true;
            }
        }
        return false;
    }

    static std::string describe(const QRect& r)
    {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    }

    TQtView& view_;
    QWidget& window_;
    std::vector<std::string>& faults_;
};

}  // namespace

std::vector<std::string> LayoutFaults(QWidget& window)
{
    // Painting brings the grids' counts of the rows they show in step.
    (void)window.grab();
    TChecker checker(window);
    checker.Walk(window);
    TCustomForm* form = TQtView::Current() != nullptr ? formOf(*TQtView::Current(), window) : nullptr;
    if (form != nullptr) {
        TModelChecker(*TQtView::Current(), window, checker.faults).Walk(*form);
        // Each fault names the form it was found on.
        for (std::string& fault : checker.faults) {
            fault = form->Name() + "." + fault;
        }
        const QSize least = TQtView::Current()->MinimumSize(*form);
        if (window.width() < least.width() || window.height() < least.height()) {
            checker.faults.push_back(form->Name() + " is " + std::to_string(window.width()) + "x" +
                                     std::to_string(window.height()) + ", below its least size " +
                                     std::to_string(least.width()) + "x" + std::to_string(least.height()) +
                                     " (every control and three rows of each grid in sight)");
        }
    }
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
