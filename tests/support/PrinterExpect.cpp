// Printer assertions that report the page they looked at.
#include "support/PrinterExpect.h"

#include <gtest/gtest.h>

#include "rtl/SysUtils.h"
#include "textprint/TextRender.h"

// Both assertions below append this to their failures. A page number outside 1..PageCount returns
// a note instead of calling Page, so a test that asks for page 3 of a two-page job still gets a
// readable message.
std::string PageDump(const TRDprint& printer, int page)
{
    if (page < 1 || page > printer.PageCount()) {
        return "(no page " + std::to_string(page) + "; the job has " + std::to_string(printer.PageCount()) + ")\n";
    }
    return RenderPageText(printer.Page(page), page, printer.PageCount());
}

void ExpectPageText(const TRDprint& printer, int page, int row, int col, const std::string& text, CallSite where)
{
    // This is checked before any cell is read, so At is never called for a page the job lacks; the
    // failure still names the expected text and its position.
    if (page < 1 || page > printer.PageCount()) {
        ADD_FAILURE_AT(where.file, where.line)
            << "expected \"" << text << "\" on page " << page << ", row " << row << ", column " << col << "\n"
            << PageDump(printer, page);
        return;
    }
    std::string found;
    // One cell is read per character of `text`, starting at `col`, so "Total" at column 10
    // compares columns 10 through 14; blanks in `text` must match blank cells.
    for (int i = 0; i < Length(text); ++i) {
        found += printer.At(page, row, col + i);
    }
    if (found != text) {
        ADD_FAILURE_AT(where.file, where.line) << "page " << page << ", row " << row << ", column " << col
                                               << ":\n  expected \"" << text << "\"\n     found \"" << found << "\"\n"
                                               << PageDump(printer, page);
    }
}

void ExpectEverythingOnThePage(const TRDprint& printer, CallSite where)
{
    for (int page = 1; page <= printer.PageCount(); ++page) {
        const TPrintedPage& p = printer.Page(page);
        for (const auto& [row, cells] : p.Overlay()) {
            for (int col = cells.FirstCol; col <= cells.LastCol(); ++col) {
                // Empty cells (character 0) are skipped. A filled cell passes when its row lies in
                // 1..Lines and its column in 1..Columns; on a 60 x 80 page a character at row 61
                // or column 0 fails.
                if (cells.At(col).Ch == 0 || (row >= 1 && row <= p.Lines && col >= 1 && col <= p.Columns)) {
                    continue;
                }
                ADD_FAILURE_AT(where.file, where.line)
                    << "page " << page << " (" << p.Lines << " x " << p.Columns << ") shows a character at row " << row
                    << ", column " << col << "\n"
                    << PageDump(printer, page);
                // The check stops at the first stray character, so each call reports at most one
                // failure and one page dump.
                return;
            }
        }
    }
}
