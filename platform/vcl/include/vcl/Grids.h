// The base of grid controls (string grids here, data grids in the data-aware layer): a table of
// cells with fixed rows and columns, a current cell moved by the arrow, page, Home/End and (with
// goTabs) Tab keys, a SelectCell hook that may refuse a move, and per-cell painting.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rtl/Set.h"
#include "vcl/Controls.h"
#include "vcl/Export.h"

enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = Set<TGridOption>;

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = Set<TGridDrawStateItem>;

using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;

class VCL_API TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(TComponent* owner);
    ~TCustomGrid() override;

    [[nodiscard]] int ColCount() const { return colCount_; }
    void SetColCount(int n);
    [[nodiscard]] int RowCount() const { return rowCount_; }
    void SetRowCount(int n);
    [[nodiscard]] int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);
    [[nodiscard]] int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    [[nodiscard]] int Col() const { return col_; }
    void SetCol(int c) { MoveTo(c, row_); }
    [[nodiscard]] int Row() const { return row_; }
    void SetRow(int r) { MoveTo(col_, r); }
    [[nodiscard]] TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions o) { options_ = o; }
    [[nodiscard]] int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int w);
    [[nodiscard]] int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int h) { defaultRowHeight_ = h; }
    [[nodiscard]] int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    [[nodiscard]] int VisibleRowCount() const;
    // The rectangle of a cell, from the column widths and the row height (no scrolling).
    [[nodiscard]] TRect CellRect(int col, int row) const;

    // The canvas being painted on, while painting (what an OnDrawCell handler draws on).
    [[nodiscard]] TCanvas* Canvas() const { return canvas_; }

    // Moves the current cell when SelectCell allows it; false when refused or out of the grid.
    bool MoveTo(int col, int row);

    [[nodiscard]] bool WantArrows() const override { return true; }
    [[nodiscard]] bool WantTabs() const override { return options_.Contains(goTabs); }

protected:
    // May refuse moving the current cell there; by default it asks nobody.
    [[nodiscard]] virtual bool SelectCell(int col, int row);
    // Paints one cell; by default nothing.
    virtual void DrawCell(TCanvas& canvas, int col, int row, const TRect& rect, TGridDrawState state);
    void Paint(TCanvas& canvas) override;
    void DefaultKeyDown(Word& key, TShiftState shift) override;

private:
    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int col_ = 1;
    int row_ = 1;
    TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    std::vector<int> colWidths_;
    TCanvas* canvas_ = nullptr;
};

class VCL_API TDrawGrid : public TCustomGrid {
public:
    using TCustomGrid::TCustomGrid;
    ~TDrawGrid() override;

    TSelectCellEvent OnSelectCell;
    TDrawCellEvent OnDrawCell;

protected:
    [[nodiscard]] bool SelectCell(int col, int row) override;
    void DrawCell(TCanvas& canvas, int col, int row, const TRect& rect, TGridDrawState state) override;
};

class VCL_API TStringGrid : public TDrawGrid {
public:
    using TDrawGrid::TDrawGrid;
    ~TStringGrid() override;

    [[nodiscard]] std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);

protected:
    void DrawCell(TCanvas& canvas, int col, int row, const TRect& rect, TGridDrawState state) override;

private:
    std::vector<std::vector<std::string>> cells_;  // [row][col]
};
