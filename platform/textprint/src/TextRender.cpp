// The plain-text renderer: the page grid row by row, the cells outside it behind marks so that a
// text placed past the form is seen where it went instead of being lost.
#include "textprint/TextRender.h"

#include <algorithm>

#include "rtl/SysUtils.h"
#include "textprint/Acentos.h"

namespace {

// The extent holds the rows to show and the leftmost visible column. It starts from the form, so
// the whole form is always shown.
struct TExtent {
    int MinRow = 1;
    int MaxRow = 1;
    int MinCol = 1;
};

// Only visible characters widen the block: a row of blanks placed past the page shows nothing.
TExtent VisibleExtent(const TPrintedPage& page, const std::map<int, TRowCells>& overlay)
{
    // At least one row is shown, even for a form of zero lines.
    TExtent extent{1, std::max(page.Lines, 1), 1};
    for (const auto& [row, cells] : overlay) {
        for (size_t i = 0; i < cells.Cells.size(); ++i) {
            if (cells.Cells[i].Ch != 0) {
                extent.MinRow = std::min(extent.MinRow, row);
                extent.MaxRow = std::max(extent.MaxRow, row);
                extent.MinCol = std::min(extent.MinCol, cells.FirstCol + static_cast<int>(i));
                // Only a row's first visible character can lower MinCol. Its right end is found by
                // LastVisibleCol for each row.
                break;
            }
        }
    }
    return extent;
}

int LastVisibleCol(const TRowCells& cells)
{
    for (size_t i = cells.Cells.size(); i-- > 0;) {
        if (cells.Cells[i].Ch != 0) {
            return cells.FirstCol + static_cast<int>(i);
        }
    }
    // A row with no visible character ends before its first cell.
    return cells.FirstCol - 1;
}

void TrimRightBlanks(std::u32string& line)
{
    while (!line.empty() && line.back() == U' ') {
        line.pop_back();
    }
}

}  // namespace

std::string RenderPageText(const TPrintedPage& page, int number, int count, TAcentuacao accents)
{
    const std::map<int, TRowCells> overlay = page.Overlay();
    const TExtent extent = VisibleExtent(page, overlay);
    // This is the count of columns shown left of column 1. For example, MinCol -2 gives 3 cells,
    // -2 to 0, then '|'.
    const int left = 1 - extent.MinCol;  // cells shown left of column 1
    const int columns = std::max(page.Columns, 0);

    std::string out = "--- pagina " + IntToStr(number) + "/" + IntToStr(count) + " (" + IntToStr(page.Lines) + " x " +
                      IntToStr(page.Columns) + ") ---\n";
    // The edge spans the cells left of the form, its bar, and the form's columns. It is printed
    // above row 1 only when rows above exist, and below the last form row only when rows below are
    // shown.
    const std::string edge(static_cast<size_t>((left > 0 ? left + 1 : 0) + columns), '~');
    const TRowCells none;

    for (int row = extent.MinRow; row <= extent.MaxRow; ++row) {
        if ((row == 1 && extent.MinRow < 1) || row == page.Lines + 1) {
            out += edge + "\n";
        }
        const auto found = overlay.find(row);
        const TRowCells& cells = found == overlay.end() ? none : found->second;
        auto cell = [&](int col) {
            const char32_t ch = cells.At(col).Ch;
            if (ch == 0) {
                return U' ';
            }
            return accents == TAcentuacao::Transliterar ? SemAcento(ch) : ch;
        };
        std::u32string line;
        if (left > 0) {
            for (int col = extent.MinCol; col <= 0; ++col) {
                line.push_back(cell(col));
            }
            line.push_back(U'|');
        }
        for (int col = 1; col <= columns; ++col) {
            line.push_back(cell(col));
        }
        const int last = LastVisibleCol(cells);
        // Cells past the form follow a '|', reaching the row's last visible character.
        if (last > columns) {
            line.push_back(U'|');
            for (int col = columns + 1; col <= last; ++col) {
                line.push_back(cell(col));
            }
        }
        // Trailing blanks are trimmed, so a line may be shorter than the form.
        TrimRightBlanks(line);
        out += FromUtf32(line) + "\n";
    }
    return out;
}

std::string RenderPagesText(const std::vector<TPrintedPage>& pages, TAcentuacao accents)
{
    std::string out;
    const int count = static_cast<int>(pages.size());
    // Each page's header shows its number out of the total, counting from 1.
    for (int i = 0; i < count; ++i) {
        out += RenderPageText(pages[static_cast<size_t>(i)], i + 1, count, accents);
    }
    return out;
}
