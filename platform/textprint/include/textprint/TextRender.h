// Plain-text rendering of printed pages: one character per cell, one block per page under a
// header line. Cells outside the page stay visible, set off by marks: '|' before columns past the
// last one (and after columns left of the first), a line of '~' at the page's top and bottom edge.
#pragma once

#include <string>
#include <vector>

#include "textprint/Export.h"
#include "textprint/Fontes.h"
#include "textprint/PrintedPage.h"

TEXTPRINT_API std::string RenderPageText(const TPrintedPage& page, int number, int count,
                                         TAcentuacao accents = TAcentuacao::Manter);
TEXTPRINT_API std::string RenderPagesText(const std::vector<TPrintedPage>& pages,
                                          TAcentuacao accents = TAcentuacao::Manter);
