// The report viewer's mirror: the page the viewer shows, drawn as the PDF and PNG output draw it,
// at the viewer's zoom, with its dead space around, scrolled where the viewer's scroll bars stand;
// the user's scrolling moves those scroll bars.
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "CanvasMirror.h"
#include "Core.h"
#include "Painting.h"
#include "Style.h"
#include "reports/ppRender.h"
#include "reports/ppViewer.h"

namespace qtview_detail {

namespace {

class TViewerMirror : public TCanvasMirror {
public:
    using TCanvasMirror::TCanvasMirror;

    // The page is rendered again only when the page, its absolute number or the zoom changes.
    // Otherwise the cached image is reused.
    void Sync() override
    {
        auto& viewer = *dynamic_cast<TppViewer*>(Control());
        SyncCommon(canvas());
        SyncBackground(*canvas().viewport(), viewer.Color(), true);
        const TppPage* page = viewer.CurrentPage();
        const int zoom = viewer.CalculatedZoom();
        if (page != shownPage_ || viewer.AbsolutePageNo() != shownNo_ || zoom != shownZoom_) {
            shownPage_ = page;
            shownNo_ = viewer.AbsolutePageNo();
            shownZoom_ = zoom;
            image_ = QImage();
            if (page != nullptr) {
                try {
                    // Zoom is a percentage of 96 per inch, so a zoom of 150 renders at 144.
                    const std::string png = RenderReportPagePng(*page, 96.0 * zoom / 100.0);
                    // If decoding fails, image_ stays null, and nothing is painted and there is no
                    // content size.
                    image_.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()));
                } catch (const Exception&) {
                    // A page cairo cannot draw shows blank.
                }
            }
        }
        const int dead = viewer.DeadSpace();
        // The dead space goes on every side: an 800×1100 image with 20 dead becomes 840×1140.
        canvas().SetContentSize(image_.isNull() ? QSize() : image_.size() + QSize(2 * dead, 2 * dead));
        // The canvas follows the viewer's scroll bars, and scrolled sends the user's moves the
        // other way.
        canvas().ScrollTo(QPoint(viewer.HorzScrollBar().Position(), viewer.VertScrollBar().Position()));
    }

protected:
    QWidget* Create(QWidget* parent) override
    {
        auto* c = static_cast<TScrollCanvas*>(TCanvasMirror::Create(parent));
        // The callback captures the mirror, so it works only while the mirror keeps this canvas.
        c->scrolled = [this] { scrolled(); };
        return c;
    }

    void Paint(QPainter& p, QPoint offset) override
    {
        auto* viewer = dynamic_cast<TppViewer*>(Control());
        if (image_.isNull()) {
            return;
        }
        const int dead = viewer->DeadSpace();
        const int width = canvas().viewport()->width();
        // A page narrower than the window stands in its middle.
        const int left = std::max(dead, (width - image_.width()) / 2) - offset.x();
        const QRect page(QPoint(left, dead - offset.y()), image_.size());
        // A grey shadow 3 pixels down and to the right, then the page, then a one-pixel black
        // border inside the page's rectangle.
        p.fillRect(page.translated(3, 3), QColor(0x50, 0x50, 0x50));
        p.drawImage(page.topLeft(), image_);
        p.setPen(Qt::black);
        p.drawRect(page.adjusted(0, 0, -1, -1));
    }

private:
    void scrolled()
    {
        auto* viewer = dynamic_cast<TppViewer*>(Control());
        if (viewer == nullptr) {
            return;
        }
        const QPoint offset = canvas().Offset();
        // The positions are handed to Application->Deliver and not set inside the canvas's
        // callback.
        Application->Deliver([viewer, offset] {
            viewer->HorzScrollBar().SetPosition(offset.x());
            viewer->VertScrollBar().SetPosition(offset.y());
        });
    }

    const TppPage* shownPage_ = nullptr;
    // -1 marks that nothing has been rendered yet, so the first Sync renders.
    int shownNo_ = -1;
    int shownZoom_ = -1;
    QImage image_;
};

}  // namespace

std::unique_ptr<TMirror> MakeViewerMirror(TViewCore& core, TControl& control)
{
    // Other controls get null, so ensure goes on to its next factory.
    if (dynamic_cast<TppViewer*>(&control) != nullptr) {
        return std::make_unique<TViewerMirror>(core, control);
    }
    return nullptr;
}

}  // namespace qtview_detail
