// The control grid's view: its panels one under the other, each with a raised edge. The current
// record's panel, framed in the highlight colour, holds the real widgets of the grid's controls on
// its selected colour; every other panel draws those widgets as they look, each with its own
// record's text. A click into a drawn panel goes to the control under it there (its record becomes
// current first); the wheel and the scroll bar, shown when there are more records than panels, move
// the current record.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>

#include <functional>

#include "Core.h"
#include "Painting.h"
#include "Style.h"
#include "rtl/SysUtils.h"
#include "vcl/DBCGrids.h"
#include "vcl/DBCtrls.h"

namespace qtview_detail {

namespace {

class TPanelsWidget : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(QPainter&)> painter;
    // Positive values move toward later records, negative toward earlier ones, matching the sign
    // UserScrollPanels is given.
    std::function<void(int)> wheeled;  // the records to move by
    std::function<void()> resized;

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        if (painter) {
            QPainter p(this);
            painter(p);
        }
    }
    // Qt reports one wheel notch as 120. A delta of 240 gives two steps and wheeled(-2), so
    // rolling forward moves two records back. A partial delta under 120 rounds to zero and is
    // dropped, but the event is still accepted so it does not reach the parent.
    void wheelEvent(QWheelEvent* event) override
    {
        const int steps = event->angleDelta().y() / 120;
        if (wheeled && steps != 0) {
            wheeled(-steps);
        }
        event->accept();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        // The base handler runs first so that place() in the callback sees the new size.
        QWidget::resizeEvent(event);
        if (resized) {
            resized();
        }
    }
};

class TCtrlGridMirror : public TMirror {
public:
    using TMirror::TMirror;
    // The widget can outlive the mirror (the QPointer is still set), so its callbacks, which
    // capture this, are cleared before the mirror goes.
    ~TCtrlGridMirror() override
    {
        if (panels_ != nullptr) {
            panels_->painter = nullptr;
            panels_->wheeled = nullptr;
            panels_->resized = nullptr;
        }
    }

    void Sync() override
    {
        SyncCommon(*panels_);
        const TDBCtrlGrid& g = grid();
        // The bar's signals stay blocked while it is set from the grid, so the model's own state
        // is not sent back as a user scroll.
        const QSignalBlocker quiet(bar_);
        bar_->setVisible(g.RecordRows() > g.PanelCount());
        // The range starts at 1 and is at least 1, so a grid without records still gets a valid
        // range. A current row of 0 is shown as 1.
        bar_->setRange(1, std::max(1, g.RecordRows()));
        bar_->setPageStep(g.PanelCount());
        bar_->setValue(std::max(1, g.CurrentRow()));
        place();
        panels_->update();
    }

    // The grid's controls' widgets are made inside the current panel's widget, which place() moves
    // onto whichever panel is current.
    [[nodiscard]] QWidget* ChildArea() const override { return current_; }

    // The press is taken but does nothing; the click acts on release.
    bool MousePress(QMouseEvent& /*event*/) override { return true; }

    bool MouseRelease(QMouseEvent& event) override
    {
        TDBCtrlGrid* g = &grid();
        const QPoint at = event.position().toPoint();
        const int panel = panelAt(at);
        // A point between panels, or a panel with no record (row 0), takes the click without
        // acting.
        if (panel < 0 || g->PanelRow(panel) == 0) {
            return true;
        }
        TControl* target = nullptr;
        // In the current panel the real widgets take clicks themselves, so target stays nullptr
        // there. In a drawn panel the last visible control whose ghost contains the point wins.
        if (panel != g->PanelIndex()) {
            for (TControl* c : g->PanelControls()) {
                if (QWidget* w = widgetOf(*c); w != nullptr && ghostRect(*w, panel).contains(at)) {
                    target = c;
                }
            }
        }
        // Only the grid, panel and target are captured, not the mirror, so the action does not
        // depend on the mirror's lifetime.
        Core().Act([g, panel, target] { return UserClickPanel(*g, panel, target); });
        return true;
    }

protected:
    QWidget* Create(QWidget* parent) override
    {
        panels_ = new TPanelsWidget(parent);
        panels_->setFocusPolicy(Qt::StrongFocus);
        // Painting can still be asked for after the control is freed, so Control() is checked
        // first.
        panels_->painter = [this](QPainter& p) {
            if (Control() != nullptr) {
                paint(p);
            }
        };
        panels_->wheeled = [this](int distance) {
            if (Control() != nullptr) {
                TDBCtrlGrid* g = &grid();
                Core().Act([g, distance] { return UserScrollPanels(*g, distance); });
            }
        };
        panels_->resized = [this] {
            if (Control() != nullptr) {
                place();
            }
        };
        current_ = new QWidget(panels_);
        bar_ = new QScrollBar(Qt::Vertical, panels_);
        bar_->hide();
        QObject::connect(bar_, &QScrollBar::actionTriggered, bar_, [this](int /*action*/) {
            if (Control() != nullptr && !Core().Refreshing()) {
                TDBCtrlGrid* g = &grid();
                // The slider is compared with the current row to get a relative move. For example,
                // a slider at 7 with current row 4 gives a distance of 3. Actions during the
                // core's refresh are ignored.
                const int distance = bar_->sliderPosition() - g->CurrentRow();
                Core().Act([g, distance] { return UserScrollPanels(*g, distance); });
            }
        });
        return panels_;
    }

private:
    // The cast is always a TDBCtrlGrid, because MakeCtrlGridMirror makes this mirror for nothing
    // else. It is valid only while Control() is non-null.
    [[nodiscard]] TDBCtrlGrid& grid() const { return *dynamic_cast<TDBCtrlGrid*>(Control()); }

    [[nodiscard]] QWidget* widgetOf(const TControl& c) const
    {
        TMirror* m = Core().MirrorOf(&c);
        // A hidden or unmirrored control has no widget here, so it is neither drawn nor hit.
        return m != nullptr && c.Visible() ? m->Widget() : nullptr;
    }

    [[nodiscard]] int panelWidth() const
    {
        const TDBCtrlGrid& g = grid();
        // The room left beside a shown bar is shared by the columns. For example, 400 wide with a
        // 16-pixel bar and 2 columns gives 192 each. Before the widget has any width, the grid's
        // own PanelWidth is used.
        const int room = panels_->width() - (bar_->isVisibleTo(panels_) ? bar_->sizeHint().width() : 0);
        return room > 0 ? room / g.ColCount() : g.PanelWidth();
    }

    [[nodiscard]] QRect panelRect(int index) const
    {
        const TDBCtrlGrid& g = grid();
        const int width = panelWidth();
        // Panels fill row by row. With 2 columns, index 3 lands in column 1, row 1, at (width,
        // PanelHeight).
        return {(index % g.ColCount()) * width, (index / g.ColCount()) * g.PanelHeight(), width, g.PanelHeight()};
    }

    [[nodiscard]] int panelAt(QPoint at) const
    {
        for (int i = 0; i < grid().PanelCount(); ++i) {
            if (panelRect(i).contains(at)) {
                return i;
            }
        }
        return -1;
    }

    // Where a control's widget stands in another panel: where it stands in the current one.
    [[nodiscard]] QRect ghostRect(const QWidget& w, int panel) const
    {
        return w.geometry().translated(panelRect(panel).topLeft());
    }

    void place()
    {
        const int barWidth = bar_->sizeHint().width();
        bar_->setGeometry(panels_->width() - barWidth, 0, barWidth, panels_->height());
        // A negative panel index puts the current panel's widget on panel 0.
        const int index = std::max(0, grid().PanelIndex());
        current_->setGeometry(panelRect(index));
    }

    void paint(QPainter& p)
    {
        const TDBCtrlGrid& g = grid();
        // The grid's colour fills the whole surface, including any space left beyond the last
        // panel.
        p.fillRect(panels_->rect(), ToQColor(g.Color()));
        const int current = g.PanelIndex();
        for (int i = 0; i < g.PanelCount(); ++i) {
            // A panel with no record gets neither contents nor an edge.
            if (g.PanelRow(i) == 0) {
                continue;
            }
            const QRect r = panelRect(i);
            if (i == current) {
                p.fillRect(r, ToQColor(g.SelectedColor()));
            } else {
                for (int k = 0; k < g.ControlCount(); ++k) {
                    const TControl& c = *g.Controls(k);
                    QWidget* w = widgetOf(c);
                    if (w == nullptr) {
                        continue;
                    }
                    // A data control shows the panel's record; any other control is the same everywhere.
                    const bool data = dynamic_cast<const TFieldLinkedControl*>(&c) != nullptr;
                    paintGhost(p, c, *w, ghostRect(*w, i), data ? ToQString(g.PanelText(i, c)) : Caption(c.Text()));
                }
            }
            // The raised edge is drawn after the contents, so it lies over them.
            PaintEdge(p, r, true);
            if (i == current) {
                // The current record's panel stands out whether the grid has the focus or not.
                p.setPen(QPen(ToQColor(clHighlight), 2));
                p.setBrush(Qt::NoBrush);
                // The 2-pixel frame is inset by one pixel so it stays inside the panel.
                p.drawRect(r.adjusted(1, 1, -1, -1));
            }
        }
    }

    // The widget as it looks, showing `text`.
    static void paintGhost(QPainter& p, const TControl& c, QWidget& w, const QRect& rect, const QString& text)
    {
        QStyle* style = w.style();
        // Font and pen are changed per widget; save and restore keep them from leaking into the
        // next ghost or the edge.
        p.save();
        p.setFont(w.font());
        if (auto* combo = qobject_cast<QComboBox*>(&w)) {
            QStyleOptionComboBox o;
            o.initFrom(combo);
            o.rect = rect;
            // Focus and hover are cleared so a drawn copy never looks focused or hovered like the
            // live widget.
            o.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
            o.editable = combo->isEditable();
            o.frame = combo->hasFrame();
            o.currentText = text;
            style->drawComplexControl(QStyle::CC_ComboBox, &o, &p, combo);
            style->drawControl(QStyle::CE_ComboBoxLabel, &o, &p, combo);
        } else if (auto* edit = qobject_cast<QLineEdit*>(&w)) {
            QStyleOptionFrame o;
            o.initFrom(edit);
            o.rect = rect;
            o.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
            o.state |= QStyle::State_Sunken;
            o.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, edit) : 0;
            style->drawPrimitive(QStyle::PE_PanelLineEdit, &o, &p, edit);
            // The text is inset 2 pixels on each side and cut with an ellipsis on the right when
            // it does not fit.
            const QRect inside = style->subElementRect(QStyle::SE_LineEditContents, &o, edit).adjusted(2, 0, -2, 0);
            p.setPen(edit->palette().color(QPalette::Text));
            p.drawText(inside, static_cast<int>(edit->alignment() | Qt::AlignVCenter),
                       p.fontMetrics().elidedText(text, Qt::ElideRight, inside.width()));
        } else if (auto* check = qobject_cast<QCheckBox*>(&w)) {
            QStyleOptionButton o;
            o.initFrom(check);
            o.rect = rect;
            o.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_On);
            const auto* box = dynamic_cast<const TDBCheckBox*>(&c);
            // A checked box is drawn only for a data check box whose panel text matches its
            // ValueChecked; any other check box is drawn unchecked.
            o.state |=
                box != nullptr && SameText(ToStd(text), box->ValueChecked()) ? QStyle::State_On : QStyle::State_Off;
            o.text = check->text();
            style->drawControl(QStyle::CE_CheckBox, &o, &p, check);
        } else if (auto* label = qobject_cast<QLabel*>(&w)) {
            p.setPen(label->palette().color(QPalette::WindowText));
            p.drawText(rect, static_cast<int>(label->alignment()), text);
        }
        // Widgets of any other kind leave nothing drawn in the ghost panel.
        p.restore();
    }

    // Qt can delete these widgets on its own; the QPointers then read null, which the destructor
    // checks.
    QPointer<TPanelsWidget> panels_;
    QPointer<QWidget> current_;
    QPointer<QScrollBar> bar_;
};

}  // namespace

std::unique_ptr<TMirror> MakeCtrlGridMirror(TViewCore& core, TControl& control)
{
    // Any control that is not a TDBCtrlGrid gets no mirror from here.
    if (dynamic_cast<TDBCtrlGrid*>(&control) == nullptr) {
        return nullptr;
    }
    return std::make_unique<TCtrlGridMirror>(core, control);
}

}  // namespace qtview_detail
