// The stock glyphs buttons show, drawn by the view in the colours of the users' desktop; a screen
// names the one each button shows.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>

#include "Glyphs.h"
#include "Style.h"

namespace qtview_detail {

namespace {

// The glyphs this view can draw. Edit is named "change" in the table below.
enum class TGlyph { Search, First, Prior, Next, Last, Expand, Collapse, SelectAll, SelectNone, Invert, Spreadsheet,
                    Up, Down, Add, Remove, Edit, Stores, Refresh, Error };

const std::map<std::string, TGlyph>& stock()
{
    // Built once, on first use. Names are matched exactly, case included.
    static const std::map<std::string, TGlyph> names = {
        {"search", TGlyph::Search},         {"first", TGlyph::First},
        {"prior", TGlyph::Prior},           {"next", TGlyph::Next},
        {"last", TGlyph::Last},             {"expand", TGlyph::Expand},
        {"collapse", TGlyph::Collapse},     {"select-all", TGlyph::SelectAll},
        {"select-none", TGlyph::SelectNone}, {"invert", TGlyph::Invert},
        {"spreadsheet", TGlyph::Spreadsheet}, {"up", TGlyph::Up},
        {"down", TGlyph::Down},             {"add", TGlyph::Add},
        {"remove", TGlyph::Remove},         {"change", TGlyph::Edit},
        {"stores", TGlyph::Stores},         {"refresh", TGlyph::Refresh},
        {"error", TGlyph::Error}};
    return names;
}

// The glyph drawn on a 16-unit square, at `size` pixels.
QPixmap draw(TGlyph glyph, int size)
{
    // The pixmap starts transparent, so only the drawn shapes cover what lies behind.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Every glyph is drawn in 16-unit coordinates and scaled. Example: at 32 pixels the scale is
    // 2, so the box's 2.5 to 13.5 span covers pixels 5 to 27.
    p.scale(size / 16.0, size / 16.0);
    const QColor ink(0x30, 0x30, 0x30);
    const QColor blue(0x1F, 0x5F, 0xBF);
    const QColor green(0x1E, 0x7B, 0x34);
    const QColor red(0xC0, 0x20, 0x20);
    // The white framed box shared by the expand, collapse and selection glyphs. Its half-unit
    // offsets put the one-unit frame on whole pixels at 16.
    auto box = [&p](QColor frame) {
        p.setPen(QPen(frame, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
    };
    switch (glyph) {
        case TGlyph::Search:
            p.setPen(QPen(ink, 1.6));
            p.setBrush(QColor(0xE8, 0xF0, 0xFF));
            p.drawEllipse(QPointF(6.5, 6.5), 4.2, 4.2);
            p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(9.8, 9.8), QPointF(14, 14));
            break;
        case TGlyph::Expand:
        case TGlyph::Collapse:
            box(ink);
            p.setPen(QPen(ink, 1.6));
            p.drawLine(QPointF(5, 8), QPointF(11, 8));
            // Expand adds a vertical stroke to make a plus, while collapse keeps only the minus.
            if (glyph == TGlyph::Expand) {
                p.drawLine(QPointF(8, 5), QPointF(8, 11));
            }
            break;
        case TGlyph::SelectAll:
        case TGlyph::SelectNone:
        case TGlyph::Invert:
            box(blue);
            // Invert fills the box's lower right triangle, SelectAll draws a tick, and SelectNone
            // leaves the box empty.
            if (glyph == TGlyph::Invert) {
                p.setPen(Qt::NoPen);
                p.setBrush(blue);
                QPainterPath half;
                half.moveTo(3, 13);
                half.lineTo(13, 3);
                half.lineTo(13, 13);
                half.closeSubpath();
                p.drawPath(half);
            } else if (glyph == TGlyph::SelectAll) {
                p.setPen(QPen(blue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
            }
            break;
        case TGlyph::Spreadsheet:
            p.setPen(QPen(green, 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.fillRect(QRectF(2, 3, 12, 3), green);
            for (double x : {5.5, 9.5}) {
                p.drawLine(QPointF(x, 3), QPointF(x, 13));
            }
            p.drawLine(QPointF(2, 9.5), QPointF(14, 9.5));
            break;
        case TGlyph::Up:
        case TGlyph::Down: {
            p.setPen(Qt::NoPen);
            p.setBrush(blue);
            const bool up = glyph == TGlyph::Up;
            // Up has its tip at (8,3) and its base along y 11. Down mirrors it, with the tip at
            // (8,13) and the base along y 5.
            p.drawPolygon(QPolygonF({QPointF(8, up ? 3 : 13), QPointF(14, up ? 11 : 5), QPointF(2, up ? 11 : 5)}));
            break;
        }
        case TGlyph::First:
        case TGlyph::Prior:
        case TGlyph::Next:
        case TGlyph::Last: {
            // An arrow head towards the page, with a bar at the end for the first and the last.
            const bool back = glyph == TGlyph::First || glyph == TGlyph::Prior;
            const bool end = glyph == TGlyph::First || glyph == TGlyph::Last;
            p.setPen(Qt::NoPen);
            p.setBrush(blue);
            // The tip points left for First and Prior, and right for Next and Last.
            const double tip = back ? 3.5 : 12.5;
            const double base = back ? 11.5 : 4.5;
            p.drawPolygon(QPolygonF({QPointF(tip, 8), QPointF(base, 3), QPointF(base, 13)}));
            if (end) {
                // The end bar stands at the left edge for First and at the right edge for Last,
                // beyond each tip.
                p.fillRect(QRectF(back ? 2 : 12.5, 3, 1.6, 10), blue);
            }
            break;
        }
        case TGlyph::Refresh: {
            // A circular arrow.
            p.setPen(QPen(green, 1.8, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt measures angles in sixteenths of a degree. The arc starts at 60 degrees and runs
            // 280, leaving a gap where the arrow head sits.
            p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(green);
            // The head sits at the upper right end of the arc.
            p.drawPolygon(QPolygonF({QPointF(10.5, 1.5), QPointF(14, 4.5), QPointF(9.5, 6)}));
            break;
        }
        case TGlyph::Error:
            // A red disc with a white cross: something went wrong.
            p.setPen(Qt::NoPen);
            p.setBrush(red);
            // The disc fills the square but for a one-unit margin.
            p.drawEllipse(QRectF(1, 1, 14, 14));
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
            p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
            break;
        case TGlyph::Stores:
            // Two shop fronts with their awnings.
            for (double x : {1.5, 8.5}) {
                p.setPen(QPen(ink, 1));
                p.setBrush(Qt::white);
                p.drawRect(QRectF(x, 6.5, 6, 7));
                p.setPen(Qt::NoPen);
                p.setBrush(red);
                p.drawRect(QRectF(x - 0.5, 3.5, 7, 3));
                p.setBrush(blue);
                p.drawRect(QRectF(x + 2, 9.5, 2, 4));
            }
            break;
        case TGlyph::Add:
            p.setPen(QPen(green, 2.6));
            p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
            p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
            break;
        case TGlyph::Remove:
            p.setPen(QPen(red, 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
            break;
        case TGlyph::Edit:
            p.setPen(QPen(ink, 1));
            p.setBrush(QColor(0xF2, 0xC1, 0x4E));
            p.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(4, 10), QPointF(11, 3), QPointF(13, 5), QPointF(6, 12)}));
            break;
    }
    return pixmap;
}

}  // namespace

QIcon StockGlyph(const std::string& name)
{
    // Each glyph is drawn once, at 16 and 32 pixels, and kept for every later call.
    static std::map<TGlyph, QIcon> drawn;
    const auto named = stock().find(name);
    if (named == stock().end()) {
        // An unknown name gives an empty icon.
        return {};
    }
    auto it = drawn.find(named->second);
    if (it == drawn.end()) {
        QIcon icon(draw(named->second, 16));
        icon.addPixmap(draw(named->second, 32));
        it = drawn.emplace(named->second, icon).first;
    }
    return it->second;
}

QIcon ButtonIcon(const QPixmap& glyph)
{
    // A null glyph gives an empty icon.
    if (glyph.isNull()) {
        return {};
    }
    // Converted to ARGB32 so that each scan line can be read and written as QRgb values.
    QImage faded = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < faded.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(faded.scanLine(y));
        for (int x = 0; x < faded.width(); ++x) {
            // Each pixel's grey is halved and lifted into the range 128 to 255, and its alpha is
            // cut to two fifths. Example: opaque black (grey 0, alpha 255) becomes grey 128 with
            // alpha 102.
            const int grey = 0x80 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
        }
    }
    QIcon icon(glyph);
    // The faded copy is used only for the disabled state; every other state uses the glyph as
    // given.
    icon.addPixmap(QPixmap::fromImage(faded), QIcon::Disabled);
    return icon;
}

QIcon DividerGlyph()
{
    // A divider 2 pixels wide and 18 high: a grey column beside a white one.
    QPixmap line(2, 18);
    line.fill(Qt::transparent);
    QPainter p(&line);
    p.fillRect(0, 0, 1, 18, QColor(0xA0, 0xA0, 0xA0));
    p.fillRect(1, 0, 1, 18, Qt::white);
    return QIcon(line);
}

}  // namespace qtview_detail
