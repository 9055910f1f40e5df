// Banded table views: columns sit in bands. Bands show left-fixed first, then the unfixed ones,
// then right-fixed, each group in band order; a hidden band hides its columns. Within a band the
// columns show by row and then by position (Position().ColIndex).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grid/TableView.h"

class TcxGridBandedTableView;
class TcxGridBands;

// A band holds a reference to its view for its whole life, and only TcxGridBands can construct
// one, through the private constructor.
class GRID_API TcxGridBand {
public:
    // No index is stored in the band; Index is worked out on each call.
    [[nodiscard]] int Index() const;
    [[nodiscard]] const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c) { caption_ = c; }
    [[nodiscard]] int Width() const { return width_; }
    void SetWidth(int w) { width_ = w; }
    [[nodiscard]] bool Visible() const { return visible_; }
    void SetVisible(bool v);
    [[nodiscard]] TcxGridBandFixedKind FixedKind() const { return fixedKind_; }
    void SetFixedKind(TcxGridBandFixedKind k);
    [[nodiscard]] TcxGridBandedTableView& GridView() const { return view_; }
    // The band's columns in display order (hidden ones included).
    [[nodiscard]] std::vector<TcxGridColumn*> Columns() const;

private:
    friend class TcxGridBands;
    explicit TcxGridBand(TcxGridBandedTableView& view) : view_(view) {}
    TcxGridBandedTableView& view_;
    std::string caption_;
    int width_ = 0;
    bool visible_ = true;
    // A new band is visible, unfixed and of width zero until set otherwise.
    TcxGridBandFixedKind fixedKind_ = fkNone;
};

// Bands are owned through unique_ptr, so each band keeps its address as more are added and is
// freed with the collection; copying is deleted because every band refers back to one view.
class GRID_API TcxGridBands {
public:
    explicit TcxGridBands(TcxGridBandedTableView& view) : view_(view) {}
    TcxGridBands(const TcxGridBands&) = delete;
    TcxGridBands& operator=(const TcxGridBands&) = delete;
    TcxGridBand* Add();
    [[nodiscard]] int Count() const { return static_cast<int>(bands_.size()); }
    [[nodiscard]] TcxGridBand* Items(int i) const;
    [[nodiscard]] int IndexOf(const TcxGridBand* band) const;
    // The shown bands in display order.
    [[nodiscard]] std::vector<TcxGridBand*> VisibleItems() const;

private:
    TcxGridBandedTableView& view_;
    std::vector<std::unique_ptr<TcxGridBand>> bands_;
};

// The position keeps three numbers: band, row within the band, and place within the row; it holds
// a reference to its column.
class GRID_API TcxGridBandedColumnPosition {
public:
    explicit TcxGridBandedColumnPosition(TcxCustomGridTableItem& column) : column_(column) {}
    [[nodiscard]] int BandIndex() const { return bandIndex_; }
    // Moves the column to the end of the band's first row.
    void SetBandIndex(int index);
    [[nodiscard]] int ColIndex() const { return colIndex_; }
    // Moves the column within its band's row; the others shift.
    void SetColIndex(int index);
    [[nodiscard]] int RowIndex() const { return rowIndex_; }
    void SetRowIndex(int index);
    // The position stores only the band's index, not a pointer, so Band is worked out from
    // BandIndex on each call.
    [[nodiscard]] TcxGridBand* Band() const;

private:
    friend class TcxGridBandedTableView;
    void renumber(int bandIndex, int rowIndex, TcxCustomGridTableItem* moving, int target);
    TcxCustomGridTableItem& column_;
    // A new position is band 0, row 0, place 0.
    int bandIndex_ = 0;
    int colIndex_ = 0;
    int rowIndex_ = 0;
};

// The constructor is protected, so columns are made through the view, which is a friend.
class GRID_API TcxGridBandedColumn : public TcxGridColumn {
public:
    ~TcxGridBandedColumn() override;
    TcxGridBandedColumnPosition& Position() { return position_; }
    [[nodiscard]] const TcxGridBandedColumnPosition& Position() const { return position_; }

protected:
    using TcxGridColumn::TcxGridColumn;
    friend class TcxGridBandedTableView;

private:
    // Built with a reference to this very column; the reference member also makes the position
    // impossible to reassign.
    TcxGridBandedColumnPosition position_{*this};
};

class GRID_API TcxGridDBBandedColumn : public TcxGridBandedColumn {
public:
    ~TcxGridDBBandedColumn() override;

protected:
    using TcxGridBandedColumn::TcxGridBandedColumn;
    friend class TcxGridDBBandedTableView;
};

class GRID_API TcxGridBandedTableView : public TcxGridTableView {
public:
    ~TcxGridBandedTableView() override;
    TcxGridBands& Bands() { return bands_; }
    [[nodiscard]] const TcxGridBands& Bands() const { return bands_; }
    // Hides the base CreateColumn so the view hands out banded columns.
    TcxGridBandedColumn* CreateColumn();
    [[nodiscard]] TcxGridBandedColumn* Columns(int i) const;
    // Overrides the base list so the shown columns follow the band order instead of the plain
    // column order.
    [[nodiscard]] std::vector<TcxGridColumn*> VisibleColumnList() const override;

protected:
    using TcxGridTableView::TcxGridTableView;
    friend class TcxGrid;
    // The position class is a friend, so moving a column can reach placeNewColumn and the view's
    // other protected members.
    friend class TcxGridBandedColumnPosition;
    void placeNewColumn(TcxGridBandedColumn* column);

private:
    // TcxGridBands' constructor only stores the reference, so passing the view while it is still
    // being built does not use it yet.
    TcxGridBands bands_{*this};
};

// Hides CreateColumn and Columns so they hand out and return the data-bound banded column type.
class GRID_API TcxGridDBBandedTableView : public TcxGridBandedTableView {
public:
    ~TcxGridDBBandedTableView() override;
    TcxGridDBBandedColumn* CreateColumn();
    [[nodiscard]] TcxGridDBBandedColumn* Columns(int i) const;
    [[nodiscard]] TcxGridDBBandedColumn* GetColumnByFieldName(const std::string& fieldName) const;

protected:
    using TcxGridBandedTableView::TcxGridBandedTableView;
    friend class TcxGrid;
};
