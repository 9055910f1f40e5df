// The glyphs of buttons that show no caption: what the button does, read from its hint and name,
// drawn by the view in the colours of the users' desktop, so no button shows blank.
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <initializer_list>
#include <map>

#include "Glyphs.h"
#include "Style.h"
#include "rtl/SysUtils.h"

namespace qtview_detail {

namespace {

enum class TGlyph { Search, Expand, Collapse, SelectAll, SelectNone, Invert, Spreadsheet, Up, Down, Add, Remove,
                    Edit };

bool mentions(const std::string& words, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (words.find(key) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// What the button does, by the words of its hint and its name; a button that names nothing looks
// a value up (the lookup buttons beside the fields).
TGlyph glyphOf(const TControl& button)
{
    const std::string words = AnsiLowerCase(button.Hint() + " " + button.Name());
    if (mentions(words, {"excel", "planilha"})) {
        return TGlyph::Spreadsheet;
    }
    if (mentions(words, {"expandir", "expand"})) {
        return TGlyph::Expand;
    }
    if (mentions(words, {"retrair", "recolher", "collapse"})) {
        return TGlyph::Collapse;
    }
    if (mentions(words, {"desmarcar"})) {
        return TGlyph::SelectNone;
    }
    if (mentions(words, {"inverter"})) {
        return TGlyph::Invert;
    }
    if (mentions(words, {"selecionar", "marcar"})) {
        return TGlyph::SelectAll;
    }
    if (mentions(words, {"sobe", "subir", "cima"})) {
        return TGlyph::Up;
    }
    if (mentions(words, {"desce", "descer", "baixo"})) {
        return TGlyph::Down;
    }
    if (mentions(words, {"exclui", "remove", "apaga"})) {
        return TGlyph::Remove;
    }
    if (mentions(words, {"adiciona", "inclui", "reserva", "novo"})) {
        return TGlyph::Add;
    }
    if (mentions(words, {"altera", "modifica", "edita"})) {
        return TGlyph::Edit;
    }
    return TGlyph::Search;
}

QPixmap draw(TGlyph glyph)
{
    constexpr int kSize = 16;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x30, 0x30, 0x30);
    const QColor blue(0x1F, 0x5F, 0xBF);
    const QColor green(0x1E, 0x7B, 0x34);
    const QColor red(0xC0, 0x20, 0x20);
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
            if (glyph == TGlyph::Expand) {
                p.drawLine(QPointF(8, 5), QPointF(8, 11));
            }
            break;
        case TGlyph::SelectAll:
        case TGlyph::SelectNone:
        case TGlyph::Invert:
            box(blue);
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
            p.drawPolygon(QPolygonF({QPointF(8, up ? 3 : 13), QPointF(14, up ? 11 : 5), QPointF(2, up ? 11 : 5)}));
            break;
        }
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

QIcon DrawnGlyph(const TControl& button)
{
    static std::map<TGlyph, QIcon> drawn;
    const TGlyph glyph = glyphOf(button);
    auto it = drawn.find(glyph);
    if (it == drawn.end()) {
        it = drawn.emplace(glyph, QIcon(draw(glyph))).first;
    }
    return it->second;
}

QIcon DividerGlyph()
{
    QPixmap line(2, 18);
    line.fill(Qt::transparent);
    QPainter p(&line);
    p.fillRect(0, 0, 1, 18, QColor(0xA0, 0xA0, 0xA0));
    p.fillRect(1, 0, 1, 18, Qt::white);
    return QIcon(line);
}

}  // namespace qtview_detail
