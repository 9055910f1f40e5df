// Assertions on what a text printer placed, for any test that prints: on a failure they show the
// whole page as the plain-text renderer draws it, so the misplaced text can be seen.
#pragma once

#include <string>

#include "textprint/RDprint.h"

// Where an assertion was called from, so that its failure names the test's line. The builtins
// stand in for std::source_location, which clang 14 cannot build with this libstdc++.
struct CallSite {
    const char* file;
    int line;
    static CallSite Here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) { return {file, line}; }
};

// The visible text at (row, col) of `page` (all 1-based) reads `text`, blanks included.
void ExpectPageText(const TRDprint& printer, int page, int row, int col, const std::string& text,
                    CallSite where = CallSite::Here());

// Every visible character of every page lies within its page's rows and columns.
void ExpectEverythingOnThePage(const TRDprint& printer, CallSite where = CallSite::Here());

// The page's plain-text rendering, or a note that the page does not exist.
[[nodiscard]] std::string PageDump(const TRDprint& printer, int page);
