// The overlay of a page's placements: later non-blank characters cover earlier ones, blanks are
// transparent. Printer controls (ESC, form feed, DEL, CSI ...) count as blanks, so that a text from
// the data never carries a printer command into an output.
#include "textprint/PrintedPage.h"

#include <algorithm>
#include <climits>

#include "rtl/SysUtils.h"

namespace {

bool IsBlank(char32_t ch)
{
    // A blank leaves the cell under it as it was.
    return ch == U' ' || IsPrinterControl(ch);
}

// Lays the given placements (indices in call order) over one row.
TRowCells LayRow(const std::vector<TPlacement>& all, const std::vector<int>& indices)
{
    TRowCells row;
    if (indices.empty()) {
        return row;
    }
    // long keeps Col + Width - 1 from overflowing int near its limits. The span counts only
    // placements that have a width.
    long first = LONG_MAX;
    long last = LONG_MIN;
    for (int i : indices) {
        const TPlacement& p = all[static_cast<size_t>(i)];
        if (p.Width == 0) {
            continue;
        }
        first = std::min(first, static_cast<long>(p.Col));
        last = std::max(last, static_cast<long>(p.Col) + p.Width - 1);
    }
    // Every placement was zero-width, so the row has no cells.
    if (first > last) {
        return row;
    }
    row.FirstCol = static_cast<int>(first);
    row.Cells.resize(static_cast<size_t>(last - first + 1));
    // The indices come in call order, so a later placement's character overwrites an earlier one
    // in the same cell.
    for (int i : indices) {
        const TPlacement& p = all[static_cast<size_t>(i)];
        const std::u32string text = ToUtf32(p.Text);
        for (size_t k = 0; k < text.size(); ++k) {
            if (IsBlank(text[k])) {
                continue;
            }
            TVisibleCell& cell = row.Cells[static_cast<size_t>(p.Col - first) + k];
            cell.Ch = text[k];
            cell.Placement = i;
        }
    }
    return row;
}

}  // namespace

bool IsPrinterControl(char32_t ch)
{
    // The C0 controls below space, DEL, and the C1 range 0x80 to 0x9F count as printer controls.
    return ch < U' ' || (ch >= 0x7F && ch <= 0x9F);
}

std::string BlankPrinterControls(const std::string& text)
{
    std::u32string chars = ToUtf32(text);
    for (char32_t& ch : chars) {
        if (IsPrinterControl(ch)) {
            ch = U' ';
        }
    }
    return FromUtf32(chars);
}

TVisibleCell TRowCells::At(int col) const
{
    // Outside the row's span, the default cell is returned, which callers read as blank.
    if (col < FirstCol || col > LastCol()) {
        return {};
    }
    return Cells[static_cast<size_t>(col - FirstCol)];
}

std::map<int, TRowCells> TPrintedPage::Overlay() const
{
    // byRow is sorted by row, and each row's indices keep call order for LayRow.
    std::map<int, std::vector<int>> byRow;
    for (size_t i = 0; i < Placements.size(); ++i) {
        byRow[Placements[i].Row].push_back(static_cast<int>(i));
    }
    std::map<int, TRowCells> rows;
    for (const auto& [row, indices] : byRow) {
        rows.emplace(row, LayRow(Placements, indices));
    }
    return rows;
}

TRowCells TPrintedPage::RowCells(int row) const
{
    // Each call scans all placements, so At and PlacementAt rebuild the row every time they are
    // asked.
    std::vector<int> indices;
    for (size_t i = 0; i < Placements.size(); ++i) {
        if (Placements[i].Row == row) {
            indices.push_back(static_cast<int>(i));
        }
    }
    return LayRow(Placements, indices);
}

std::string TPrintedPage::At(int row, int col) const
{
    const TVisibleCell cell = RowCells(row).At(col);
    return cell.Ch == 0 ? std::string(" ") : FromUtf32(std::u32string(1, cell.Ch));
}

const TPlacement* TPrintedPage::PlacementAt(int row, int col) const
{
    const TVisibleCell cell = RowCells(row).At(col);
    return cell.Placement < 0 ? nullptr : &Placements[static_cast<size_t>(cell.Placement)];
}

std::string TPrintedPage::RowText(int row) const
{
    const TRowCells cells = RowCells(row);
    std::u32string text;
    // The text starts at column 1, so cells left of the form are left out. Trailing blanks are
    // trimmed, and a row with nothing from column 1 on gives an empty string.
    for (int col = 1; col <= cells.LastCol(); ++col) {
        const char32_t ch = cells.At(col).Ch;
        text.push_back(ch == 0 ? U' ' : ch);
    }
    while (!text.empty() && text.back() == U' ') {
        text.pop_back();
    }
    return FromUtf32(text);
}
