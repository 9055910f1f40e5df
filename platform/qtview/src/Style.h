// What a control looks like in Qt terms: its colours (system colours as the desktop of the users
// has them), its font (a child with the default font takes its parent's, as the original's
// ParentFont does), its caption without the accelerator marks, and keys turned into the form
// layer's virtual key codes.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <string>

#include "vcl/Controls.h"

class QKeyEvent;

namespace qtview_detail {

// An invalid colour for clNone and clDefault.
[[nodiscard]] QColor ToQColor(TColor color);
[[nodiscard]] QFont ToQFont(const TFont& font);
// The font the control shows: its own, or, while it has the default font, its parent's.
[[nodiscard]] const TFont& EffectiveFont(const TControl& control);
// The colour behind a control that shows its parent through (labels, check boxes, group boxes):
// its own when set, else its parent's background.
[[nodiscard]] TColor BackgroundColor(const TControl& control);
// "&Sair" shows "Sair"; "&&" is one "&".
[[nodiscard]] QString Caption(const std::string& caption);
[[nodiscard]] QString ToQString(const std::string& text);
[[nodiscard]] std::string ToStd(const QString& text);

// A key press as the form layer takes it: the virtual key and shift state, or a typed text.
struct TKeyStroke {
    Word key = 0;
    TShiftState shift;
    std::string text;  // a typed character: goes in as typing, not as a key
};
[[nodiscard]] TKeyStroke ToKeyStroke(const QKeyEvent& event);
[[nodiscard]] TShiftState ToShiftState(Qt::KeyboardModifiers modifiers);

}  // namespace qtview_detail
