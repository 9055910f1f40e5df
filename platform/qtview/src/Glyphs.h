// The glyphs of the window system's stock that a screen gives its buttons by name (vcl's
// TPicture::Stock): search, first, prior, next, last, add, remove, change, expand, collapse,
// select all, select none, invert the selection, spreadsheet, up, down, stores, refresh and error,
// each 16 pixels square on a button and 32 in a picture.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <string>

namespace qtview_detail {

// The stock glyph of that name; a null icon for a name the stock does not hold.
[[nodiscard]] QIcon StockGlyph(const std::string& name);
// A button's icon of a glyph: disabled, the glyph faded to a light grey, as a disabled caption is.
[[nodiscard]] QIcon ButtonIcon(const QPixmap& glyph);
// The line a tool bar's divider shows.
[[nodiscard]] QIcon DividerGlyph();

}  // namespace qtview_detail
