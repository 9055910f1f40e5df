// What a control's headless painting recorded (fills, frames, texts on its canvas) drawn with a
// QPainter: the view of controls without a widget of their own, and of the grids, whose cells the
// screens' draw handlers colour on that canvas.
#pragma once

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <functional>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace qtview_detail {

// What a disabled control the view draws itself is drawn at: faded into its background.
inline constexpr double kDisabledOpacity = 0.35;

[[nodiscard]] QRect ToQRect(const TRect& rect);
// Draws `ops` shifted by `offset`, texts in `font` with each op's style and colour; with
// `cellLines`, every text cell gets a grid line on its right and bottom edges.
void PaintOps(QPainter& painter, const std::vector<TCanvasOp>& ops, const TFont& font, QPoint offset,
              bool cellLines = false);
// What the control paints now.
[[nodiscard]] std::vector<TCanvasOp> RecordPaint(TControl& control);
// A sunken or raised edge of `width` pixels around `rect`.
void PaintEdge(QPainter& painter, QRect rect, bool raised, int width = 1);

// A scrolled surface its mirror draws: `painter` gets the painter of the visible part and the
// scroll offset; `scrolled` hears the user scroll.
class TScrollCanvas : public QAbstractScrollArea {
public:
    explicit TScrollCanvas(QWidget* parent);

    std::function<void(QPainter&, QPoint)> painter;
    std::function<void()> scrolled;
    // Hears the surface change its size.
    std::function<void()> resized;
    // The size of what is drawn; the scroll bars follow.
    void SetContentSize(QSize size);
    [[nodiscard]] QPoint Offset() const;
    // Scrolls without telling `scrolled`.
    void ScrollTo(QPoint offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateRanges();
    QSize content_;
    bool quiet_ = false;
};

}  // namespace qtview_detail
