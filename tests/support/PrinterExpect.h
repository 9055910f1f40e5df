// Assertions on what a text printer placed, for any test that prints: on a failure they show the
// whole page as the plain-text renderer draws it, so the misplaced text can be seen.
#pragma once

#include <source_location>
#include <string>

#include "textprint/RDprint.h"

// The visible text at (row, col) of `page` (all 1-based) reads `text`, blanks included.
void ExpectPageText(const TRDprint& printer, int page, int row, int col, const std::string& text,
                    std::source_location where = std::source_location::current());

// Every visible character of every page lies within its page's rows and columns.
void ExpectEverythingOnThePage(const TRDprint& printer, std::source_location where = std::source_location::current());

// The page's plain-text rendering, or a note that the page does not exist.
[[nodiscard]] std::string PageDump(const TRDprint& printer, int page);
