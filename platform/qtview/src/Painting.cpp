// Drawing recorded canvas operations.
#include "Painting.h"

#include <QResizeEvent>
#include <QScrollBar>

#include "Style.h"

namespace qtview_detail {

// Replays recorded canvas operations onto a QPainter and hosts them in a scroll area. RecordPaint
// captures a control's drawing as a list of TCanvasOp, and PaintOps draws that list shifted by an
// offset, typically the TScrollCanvas offset handed to its painter callback. TScrollCanvas keeps a
// content size, derives the scroll bar ranges from it and the viewport, and fires its resized and
// scrolled callbacks. Its quiet_ flag keeps scrolled from firing while the code itself moves or
// resizes the bars.
QRect ToQRect(const TRect& rect)
{
    return {rect.Left, rect.Top, rect.Width(), rect.Height()};
}

void PaintOps(QPainter& painter, const std::vector<TCanvasOp>& ops, const TFont& font, QPoint offset, bool cellLines)
{
    // A copy, so each op's style change leaves the caller's font untouched.
    TFont styled;
    styled.Assign(font);
    const QRect visible = painter.clipBoundingRect().toAlignedRect();
    for (const TCanvasOp& op : ops) {
        const QRect rect = ToQRect(op.rect).translated(offset);
        // An empty clip bound culls nothing; TextOut ops are never culled by their rect.
        if (!visible.isEmpty() && op.kind != TCanvasOp::TextOut && !rect.intersects(visible)) {
            continue;
        }
        switch (op.kind) {
            case TCanvasOp::FillRect:
                // An invalid colour means no fill.
                if (ToQColor(op.brushColor).isValid()) {
                    painter.fillRect(rect, ToQColor(op.brushColor));
                }
                break;
            case TCanvasOp::FrameRect:
                painter.setPen(ToQColor(op.brushColor));
                // Shrinking by one keeps the outline inside the rect, since drawRect covers
                // width+1 pixels.
                painter.drawRect(rect.adjusted(0, 0, -1, -1));
                break;
            case TCanvasOp::TextOut:
            case TCanvasOp::TextRect: {
                if (op.kind == TCanvasOp::TextRect) {
                    if (ToQColor(op.brushColor).isValid()) {
                        painter.fillRect(rect, ToQColor(op.brushColor));
                    }
                    // The clip is saved and restored, so text stays inside the cell while the grid
                    // lines drawn afterwards are not clipped.
                    painter.save();
                    painter.setClipRect(rect, Qt::IntersectClip);
                }
                styled.SetStyle(op.fontStyle);
                painter.setFont(ToQFont(styled));
                const QColor text = ToQColor(op.fontColor);
                painter.setPen(text.isValid() ? text : QColor(Qt::black));
                const QPoint at = QPoint(op.x, op.y) + offset;
                // op.y is the text's top, but drawText takes a baseline, hence the ascent.
                painter.drawText(at + QPoint(0, painter.fontMetrics().ascent()), ToQString(op.text));
                if (op.kind == TCanvasOp::TextRect) {
                    painter.restore();
                    if (cellLines) {
                        painter.setPen(QColor(0xD0, 0xD0, 0xD0));
                        painter.drawLine(rect.topRight(), rect.bottomRight());
                        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
                    }
                }
                break;
            }
        }
    }
}

std::vector<TCanvasOp> RecordPaint(TControl& control)
{
    TCanvas canvas;
    try {
        control.PaintTo(canvas);
    } catch (...) {
        // A draw handler that fails draws what it drew until then, as a broken paint does.
    }
    return canvas.Ops();
}

void PaintEdge(QPainter& painter, QRect rect, bool raised, int width)
{
    const QColor light(0xFF, 0xFF, 0xFF);
    const QColor dark(0xA0, 0xA0, 0xA0);
    for (int i = 0; i < width; ++i) {
        // Pass i insets by i, so width 2 draws rings 0 and 1 pixel in; the extra -1 keeps the
        // right and bottom lines inside the rect.
        const QRect r = rect.adjusted(i, i, -i - 1, -i - 1);
        // Raised is light top-left and dark bottom-right; sunken swaps them.
        painter.setPen(raised ? light : dark);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(raised ? dark : light);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
}

TScrollCanvas::TScrollCanvas(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::StyledPanel);
}

void TScrollCanvas::SetContentSize(QSize size)
{
    // Ranges change only with the size, but the viewport repaints on every call.
    if (size != content_) {
        content_ = size;
        updateRanges();
    }
    viewport()->update();
}

QPoint TScrollCanvas::Offset() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TScrollCanvas::ScrollTo(QPoint offset)
{
    // The previous flag is restored, so nested quiet calls keep it set; setValue would otherwise
    // reach scrollContentsBy and fire scrolled.
    const bool was = quiet_;
    quiet_ = true;
    horizontalScrollBar()->setValue(offset.x());
    verticalScrollBar()->setValue(offset.y());
    quiet_ = was;
}

void TScrollCanvas::paintEvent(QPaintEvent* /*event*/)
{
    if (painter) {
        QPainter p(viewport());
        painter(p, Offset());
    }
}

void TScrollCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The ranges depend on the new viewport size.
    updateRanges();
    if (resized) {
        resized();
    }
}

void TScrollCanvas::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    viewport()->update();
    if (!quiet_ && scrolled) {
        scrolled();
    }
}

void TScrollCanvas::updateRanges()
{
    const bool was = quiet_;
    quiet_ = true;
    const QSize page = viewport()->size();
    // Content 1000 wide in a 300-wide viewport gives 0..700; smaller content gives 0..0.
    horizontalScrollBar()->setRange(0, std::max(0, content_.width() - page.width()));
    // At least 1, so a zero-size viewport still has a positive page step.
    horizontalScrollBar()->setPageStep(std::max(1, page.width()));
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setRange(0, std::max(0, content_.height() - page.height()));
    verticalScrollBar()->setPageStep(std::max(1, page.height()));
    verticalScrollBar()->setSingleStep(16);
    quiet_ = was;
}

}  // namespace qtview_detail
