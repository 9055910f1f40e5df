// The base of the mirrors that draw a scrolled surface (the grids, the report viewer): the
// viewport's clicks come to the mirror, and nothing is drawn once the control is freed.
#pragma once

#include <QMouseEvent>

#include "Core.h"
#include "Painting.h"

namespace qtview_detail {

class TCanvasMirror : public TMirror {
public:
    using TMirror::TMirror;
    ~TCanvasMirror() override
    {
        if (Widget() != nullptr) {
            canvas().painter = nullptr;
            canvas().scrolled = nullptr;
            canvas().resized = nullptr;
        }
    }
    [[nodiscard]] bool MirrorsChildren() const override { return false; }

protected:
    [[nodiscard]] TScrollCanvas& canvas() const { return *static_cast<TScrollCanvas*>(Widget()); }
    QWidget* Create(QWidget* parent) override
    {
        auto* c = new TScrollCanvas(parent);
        c->painter = [this, c](QPainter& p, QPoint offset) {
            if (Control() != nullptr) {
                // Disabled, everything it shows is faded.
                p.setOpacity(c->isEnabled() ? 1.0 : kDisabledOpacity);
                Paint(p, offset);
            }
        };
        Core().Watch(*c->viewport(), *this);
        return c;
    }
    virtual void Paint(QPainter& painter, QPoint offset) = 0;
    // The event's position on the content (scroll offset added).
    [[nodiscard]] QPoint contentPosition(const QMouseEvent& event) const
    {
        return canvas().viewport()->mapFromGlobal(event.globalPosition().toPoint()) + canvas().Offset();
    }
    [[nodiscard]] QPoint viewportPosition(const QMouseEvent& event) const
    {
        return canvas().viewport()->mapFromGlobal(event.globalPosition().toPoint());
    }
};

}  // namespace qtview_detail
