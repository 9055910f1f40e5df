// Grid controls: the current cell, keyboard moves and per-cell painting. Every move of the current
// cell asks SelectCell first.
#include "vcl/Grids.h"

#include <algorithm>

// TCustomGrid holds the column and row counts, the fixed counts, the column widths and the current
// cell. Its setters clamp these so the current cell stays inside the non-fixed area. Key moves all
// go through MoveTo, which rejects out-of-range targets and asks the virtual SelectCell before it
// changes col_ and row_; TDrawGrid lets OnSelectCell veto that. Paint visits every cell, works out
// its draw state and calls the virtual DrawCell. TDrawGrid passes that call to OnDrawCell, and
// TStringGrid draws its stored text when no handler is set.
TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner)
{
    SetTabStop(true);
    SetColor(clWindow);
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::SetColCount(int n)
{
    colCount_ = std::max(n, 1);
    // Fixed columns are kept below the count so at least one column can be current. SetColCount(0)
    // gives colCount_ 1 and fixedCols_ 0.
    fixedCols_ = std::min(fixedCols_, colCount_ - 1);
    // Growing keeps the existing widths and gives new columns the default width. Shrinking drops
    // the widths of removed columns.
    colWidths_.resize(static_cast<size_t>(colCount_), defaultColWidth_);
    col_ = std::clamp(col_, fixedCols_, colCount_ - 1);
}

void TCustomGrid::SetRowCount(int n)
{
    rowCount_ = std::max(n, 1);
    fixedRows_ = std::min(fixedRows_, rowCount_ - 1);
    row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
}

void TCustomGrid::SetFixedCols(int n)
{
    // Unlike the count setters this throws instead of clamping. With 3 columns, only 0..2 fixed
    // columns are allowed.
    if (n < 0 || n >= colCount_) {
        throw EInvalidOperation("Fixed column count must be less than column count");
    }
    fixedCols_ = n;
    // col_ only needs raising here: it was at most colCount_-1 and n is below colCount_.
    col_ = std::max(col_, fixedCols_);
}

void TCustomGrid::SetFixedRows(int n)
{
    if (n < 0 || n >= rowCount_) {
        throw EInvalidOperation("Fixed row count must be less than row count");
    }
    fixedRows_ = n;
    row_ = std::max(row_, fixedRows_);
}

void TCustomGrid::SetDefaultColWidth(int w)
{
    defaultColWidth_ = w;
    // Every custom column width is replaced by the new default.
    colWidths_.assign(static_cast<size_t>(colCount_), w);
}

int TCustomGrid::ColWidths(int col) const
{
    // A column outside the stored widths reports the default width instead of failing.
    return col >= 0 && col < static_cast<int>(colWidths_.size()) ? colWidths_[static_cast<size_t>(col)]
                                                                 : defaultColWidth_;
}

void TCustomGrid::SetColWidths(int col, int width)
{
    // An out-of-range column is ignored silently. The resize keeps the vector as long as colCount_
    // before the write.
    if (col < 0 || col >= colCount_) {
        return;
    }
    colWidths_.resize(static_cast<size_t>(colCount_), defaultColWidth_);
    colWidths_[static_cast<size_t>(col)] = width;
}

int TCustomGrid::VisibleRowCount() const
{
    const int fixedHeight = fixedRows_ * (defaultRowHeight_ + 1);
    // Each row takes its height plus 1 for the grid line. With ClientHeight 200, row height 24 and
    // 1 fixed row: (200-25)/25=7. The clamp returns at least 1, even for a zero height or a
    // control that is too short.
    const int rows = defaultRowHeight_ > 0 ? (ClientHeight() - fixedHeight) / (defaultRowHeight_ + 1) : 0;
    return std::clamp(rows, 1, std::max(1, rowCount_ - fixedRows_));
}

TRect TCustomGrid::CellRect(int col, int row) const
{
    int left = 0;
    // left adds each earlier column's width plus 1 for its grid line. The position is measured
    // from column 0 with no scroll offset.
    for (int c = 0; c < col; ++c) {
        left += ColWidths(c) + 1;
    }
    // Every row uses defaultRowHeight_; there are no per-row heights.
    const int top = row * (defaultRowHeight_ + 1);
    return Rect(left, top, left + ColWidths(col), top + defaultRowHeight_);
}

// The base grid accepts every cell; overrides return false to veto a move.
bool TCustomGrid::SelectCell(int, int)
{
    return true;
}

bool TCustomGrid::MoveTo(int col, int row)
{
    // A fixed or out-of-range target is refused without asking SelectCell. The Tab wrap relies on
    // this false result.
    if (col < fixedCols_ || col >= colCount_ || row < fixedRows_ || row >= rowCount_) {
        return false;
    }
    // Moving to the current cell succeeds without asking SelectCell.
    if (col == col_ && row == row_) {
        return true;
    }
    if (!SelectCell(col, row)) {
        return false;
    }
    col_ = col;
    row_ = row;
    return true;
}

void TCustomGrid::DrawCell(TCanvas&, int, int, const TRect&, TGridDrawState) {}

void TCustomGrid::Paint(TCanvas& canvas)
{
    // canvas_ is set only while cells are painted and is cleared afterwards.
    canvas_ = &canvas;
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < colCount_; ++c) {
            TGridDrawState state;
            // Fixed takes precedence, so a fixed cell is never marked selected. With goRowSelect
            // every cell of the current row is selected, but only the current column gets focused.
            if (c < fixedCols_ || r < fixedRows_) {
                state.Include(gdFixed);
            } else if (r == row_ && (c == col_ || options_.Contains(goRowSelect))) {
                state.Include(gdSelected);
                if (c == col_ && Focused()) {
                    state.Include(gdFocused);
                }
            }
            DrawCell(canvas, c, r, CellRect(c, r), state);
        }
    }
    canvas_ = nullptr;
}

void TCustomGrid::DefaultKeyDown(Word& key, TShiftState shift)
{
    const bool ctrl = shift.Contains(ssCtrl);
    const int page = VisibleRowCount();
    switch (key) {
        case VK_UP:
            MoveTo(col_, row_ - 1);
            break;
        case VK_DOWN:
            MoveTo(col_, row_ + 1);
            break;
        case VK_LEFT:
            MoveTo(col_ - 1, row_);
            break;
        case VK_RIGHT:
            MoveTo(col_ + 1, row_);
            break;
        case VK_PRIOR:
            // PageUp stops at the first non-fixed row and PageDown at the last row. Once at the
            // edge, MoveTo sees the same cell and does nothing.
            MoveTo(col_, std::max(fixedRows_, row_ - page));
            break;
        case VK_NEXT:
            MoveTo(col_, std::min(rowCount_ - 1, row_ + page));
            break;
        case VK_HOME:
            // Ctrl+Home goes to the first non-fixed row in the same column; plain Home goes to the
            // first non-fixed column in the same row. End works the same way toward the last row
            // or column.
            ctrl ? MoveTo(col_, fixedRows_) : MoveTo(fixedCols_, row_);
            break;
        case VK_END:
            ctrl ? MoveTo(col_, rowCount_ - 1) : MoveTo(colCount_ - 1, row_);
            break;
        case VK_TAB:
            // Tab moves only when goTabs is set. At a row end it wraps to the first non-fixed
            // column of the next row, and Shift+Tab wraps to the last column of the row before. At
            // the grid's corners the wrap target is out of range, so nothing moves. A SelectCell
            // veto also triggers the wrap attempt.
            if (options_.Contains(goTabs)) {
                if (shift.Contains(ssShift)) {
                    if (!MoveTo(col_ - 1, row_)) {
                        MoveTo(colCount_ - 1, row_ - 1);
                    }
                } else if (!MoveTo(col_ + 1, row_)) {
                    MoveTo(fixedCols_, row_ + 1);
                }
            }
            break;
        default:
            break;
    }
}

TDrawGrid::~TDrawGrid() = default;

bool TDrawGrid::SelectCell(int col, int row)
{
    bool can = true;
    if (OnSelectCell) {
        // The handler receives can as true and sets it to false to refuse the cell.
        OnSelectCell(this, col, row, can);
    }
    return can;
}

void TDrawGrid::DrawCell(TCanvas&, int col, int row, const TRect& rect, TGridDrawState state)
{
    if (OnDrawCell) {
        // With no handler, a draw grid paints nothing in its cells.
        OnDrawCell(this, col, row, rect, state);
    }
}

TStringGrid::~TStringGrid() = default;

std::string TStringGrid::Cells(int col, int row) const
{
    // Storage is sparse: a row or column never set reads as an empty string.
    if (row < 0 || row >= static_cast<int>(cells_.size())) {
        return {};
    }
    const auto& line = cells_[static_cast<size_t>(row)];
    return col >= 0 && col < static_cast<int>(line.size()) ? line[static_cast<size_t>(col)] : std::string();
}

void TStringGrid::SetCells(int col, int row, const std::string& text)
{
    // Negative indexes are ignored. Storage grows to fit the index and is not limited by colCount_
    // or rowCount_.
    if (col < 0 || row < 0) {
        return;
    }
    if (row >= static_cast<int>(cells_.size())) {
        cells_.resize(static_cast<size_t>(row) + 1);
    }
    auto& line = cells_[static_cast<size_t>(row)];
    if (col >= static_cast<int>(line.size())) {
        line.resize(static_cast<size_t>(col) + 1);
    }
    line[static_cast<size_t>(col)] = text;
}

void TStringGrid::DrawCell(TCanvas& canvas, int col, int row, const TRect& rect, TGridDrawState state)
{
    // Setting OnDrawCell replaces the text drawing completely.
    if (OnDrawCell) {
        TDrawGrid::DrawCell(canvas, col, row, rect, state);
        return;
    }
    // Text is inset 2 from the cell's top-left and clipped to the cell rect. The draw state does
    // not change the drawing.
    canvas.TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
}
