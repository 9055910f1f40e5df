// The glyph a button without caption and without a glyph of its own shows: search (the lookups),
// expand, collapse, select all, select none, invert the selection, spreadsheet, up, down, add,
// remove or change, chosen by what its hint and name say it does.
#pragma once

#include <QIcon>

#include "vcl/Controls.h"

namespace qtview_detail {

[[nodiscard]] QIcon DrawnGlyph(const TControl& button);
// The line a tool bar's divider shows.
[[nodiscard]] QIcon DividerGlyph();

}  // namespace qtview_detail
