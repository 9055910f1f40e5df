// Colours, fonts, captions and keys of the view.
#include "Style.h"

#include <QKeyEvent>

#include <array>

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace qtview_detail {

namespace {

// The system colours of the users' desktop, by the low byte of a system colour.
constexpr std::array<QRgb, 31> kSystemColours = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};

bool isDefaultFont(const TFont& font)
{
    // Built once from a default-constructed TFont, so a font counts as default only when its name,
    // size, style and colour all match a fresh one.
    static const TFont standard;
    return font.Name() == standard.Name() && font.Size() == standard.Size() && font.Style() == standard.Style() &&
           font.Color() == standard.Color();
}

// The families the screens name, on the fonts every machine of ours has.
QString family(const std::string& name)
{
    // Matching is case-insensitive and by substring, so "Courier New" and "courier" both pick the
    // monospace family.
    const QString n = QString::fromStdString(name).toLower();
    if (n.contains("courier") || n.contains("mono") || n.contains("consolas") || n.contains("fixedsys")) {
        return QStringLiteral("DejaVu Sans Mono");
    }
    // A name with both "serif" and "sans", such as "Sans Serif", falls to the sans family;
    // anything unmatched is sans too.
    if (n.contains("times") || n.contains("serif") || n.contains("georgia")) {
        return n.contains("sans") ? QStringLiteral("DejaVu Sans") : QStringLiteral("DejaVu Serif");
    }
    return QStringLiteral("DejaVu Sans");
}

// Controls that show their parent through unless a colour of their own was set.
bool seeThrough(const TControl& control)
{
    // Only the listed kinds qualify, and only while their colour is still clBtnFace; any other
    // colour set on them is kept.
    return control.Color() == clBtnFace &&
           (dynamic_cast<const TLabel*>(&control) != nullptr ||
            dynamic_cast<const TButtonControl*>(&control) != nullptr ||
            dynamic_cast<const TGroupBox*>(&control) != nullptr ||
            dynamic_cast<const TCustomRadioGroup*>(&control) != nullptr ||
            dynamic_cast<const TBevel*>(&control) != nullptr || dynamic_cast<const TImage*>(&control) != nullptr ||
            dynamic_cast<const TSpeedButton*>(&control) != nullptr ||
            dynamic_cast<const TToolButton*>(&control) != nullptr ||
            dynamic_cast<const TToolBar*>(&control) != nullptr);
}

}  // namespace

QColor ToQColor(TColor color)
{
    // An invalid QColor lets callers tell "no colour" apart from black.
    if (color == clNone || color == clDefault) {
        return {};
    }
    const auto bits = static_cast<std::uint32_t>(color);
    // A high byte of 0xFF marks a system colour whose low byte indexes the table; an index of 31
    // or more gives black.
    if ((bits & 0xFF000000u) == 0xFF000000u) {
        const std::uint32_t index = bits & 0xFFu;
        return index < kSystemColours.size() ? QColor(kSystemColours[index]) : QColor(Qt::black);
    }
    // Low byte is red, then green, then blue: 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

QFont ToQFont(const TFont& font)
{
    QFont f(family(font.Name()));
    // Points at the 96 dots per inch the screens were designed on, whatever the display says.
    f.setPixelSize(std::max(1, (font.Size() * 96 + 36) / 72));
    f.setBold(font.Style().Contains(fsBold));
    f.setItalic(font.Style().Contains(fsItalic));
    f.setUnderline(font.Style().Contains(fsUnderline));
    f.setStrikeOut(font.Style().Contains(fsStrikeOut));
    return f;
}

const TFont& EffectiveFont(const TControl& control)
{
    // Climbs parents until one has a non-default font; a control whose whole chain is default
    // keeps its own.
    for (const TControl* c = &control; c != nullptr; c = c->Parent()) {
        if (!isDefaultFont(c->Font())) {
            return c->Font();
        }
    }
    return control.Font();
}

TColor BackgroundColor(const TControl& control)
{
    const TControl* c = &control;
    // A top-level control, or one that is not see-through, stops the climb and gives its own
    // colour.
    while (c->Parent() != nullptr && seeThrough(*c)) {
        c = c->Parent();
    }
    return c->Color();
}

QString Caption(const std::string& caption)
{
    const QString text = QString::fromStdString(caption);
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A '&' skips to the next character and keeps it, so "&&" yields one '&'; a trailing '&'
        // has no next character and is kept as is.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

QString ToQString(const std::string& text)
{
    // Reads the bytes as UTF-8.
    return QString::fromStdString(text);
}

std::string ToStd(const QString& text)
{
    return text.toStdString();
}

TShiftState ToShiftState(Qt::KeyboardModifiers modifiers)
{
    TShiftState shift;
    // Only Shift, Ctrl and Alt are carried over; other modifiers are dropped.
    if (modifiers & Qt::ShiftModifier) {
        shift.Include(ssShift);
    }
    if (modifiers & Qt::ControlModifier) {
        shift.Include(ssCtrl);
    }
    if (modifiers & Qt::AltModifier) {
        shift.Include(ssAlt);
    }
    return shift;
}

TKeyStroke ToKeyStroke(const QKeyEvent& event)
{
    TKeyStroke stroke;
    stroke.shift = ToShiftState(event.modifiers());
    const int k = event.key();
    const QString text = event.text();
    // Ctrl or Alt turns a key into a command even when Qt reports text for it.
    const bool command = stroke.shift.Contains(ssCtrl) || stroke.shift.Contains(ssAlt);
    // Printable text goes in as typing and key stays 0; so Space reaches VK_SPACE below only with
    // Ctrl or Alt, or when Qt gives no text.
    if (!command && !text.isEmpty() && text[0].isPrint()) {
        stroke.text = text.toStdString();
        return stroke;
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z) {
        // Letters always give the upper-case code, whether Shift is held or not; Shift stays in
        // the shift state.
        stroke.key = static_cast<Word>('A' + (k - Qt::Key_A));
    } else if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        stroke.key = static_cast<Word>('0' + (k - Qt::Key_0));
    } else if (k >= Qt::Key_F1 && k <= Qt::Key_F12) {
        // Relies on F1 to F12 being consecutive in both Qt and the VK_ codes.
        stroke.key = static_cast<Word>(VK_F1 + (k - Qt::Key_F1));
    } else {
        switch (k) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                stroke.key = VK_RETURN;
                break;
            case Qt::Key_Tab:
                stroke.key = VK_TAB;
                break;
            // Qt reports Shift+Tab as Backtab, so it is turned back into Tab with Shift.
            case Qt::Key_Backtab:
                stroke.key = VK_TAB;
                stroke.shift.Include(ssShift);
                break;
            case Qt::Key_Escape:
                stroke.key = VK_ESCAPE;
                break;
            case Qt::Key_Backspace:
                stroke.key = VK_BACK;
                break;
            case Qt::Key_Space:
                stroke.key = VK_SPACE;
                break;
            case Qt::Key_Delete:
                stroke.key = VK_DELETE;
                break;
            case Qt::Key_Insert:
                stroke.key = VK_INSERT;
                break;
            case Qt::Key_Home:
                stroke.key = VK_HOME;
                break;
            case Qt::Key_End:
                stroke.key = VK_END;
                break;
            case Qt::Key_PageUp:
                stroke.key = VK_PRIOR;
                break;
            case Qt::Key_PageDown:
                stroke.key = VK_NEXT;
                break;
            case Qt::Key_Left:
                stroke.key = VK_LEFT;
                break;
            case Qt::Key_Right:
                stroke.key = VK_RIGHT;
                break;
            case Qt::Key_Up:
                stroke.key = VK_UP;
                break;
            case Qt::Key_Down:
                stroke.key = VK_DOWN;
                break;
            // Unmapped keys leave key at 0 and text empty, with only the shift state set.
            default:
                break;
        }
    }
    return stroke;
}

}  // namespace qtview_detail
