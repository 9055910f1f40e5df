// Banded views: bands in display order and the columns placed in them.
#include "grid/BandedTableView.h"

#include <algorithm>

// --- bands ---

int TcxGridBand::Index() const
{
    // The band's position in the view's band list, or -1 when the list does not hold it.
    return view_.Bands().IndexOf(this);
}

void TcxGridBand::SetVisible(bool v)
{
    visible_ = v;
}

void TcxGridBand::SetFixedKind(TcxGridBandFixedKind k)
{
    fixedKind_ = k;
}

// Collects the columns whose position names this band, ordered by row and then by column inside
// the row. The stable sort keeps the view's column order for two columns with the same row and
// column index.
std::vector<TcxGridColumn*> TcxGridBand::Columns() const
{
    std::vector<TcxGridBandedColumn*> list;
    int index = Index();
    for (int i = 0; i < view_.ColumnCount(); ++i) {
        TcxGridBandedColumn* c = view_.Columns(i);
        if (c->Position().BandIndex() == index) {
            list.push_back(c);
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const TcxGridBandedColumn* a, const TcxGridBandedColumn* b) {
        if (a->Position().RowIndex() != b->Position().RowIndex()) {
            return a->Position().RowIndex() < b->Position().RowIndex();
        }
        return a->Position().ColIndex() < b->Position().ColIndex();
    });
    // Converts the banded column pointers to the base column type the callers take.
    return {list.begin(), list.end()};
}

TcxGridBand* TcxGridBands::Add()
{
    // The list owns each band; it is destroyed with the list.
    bands_.push_back(std::unique_ptr<TcxGridBand>(new TcxGridBand(view_)));
    return bands_.back().get();
}

TcxGridBand* TcxGridBands::Items(int i) const
{
    // A bad index raises EcxGridError naming the index rather than returning nullptr.
    if (i < 0 || i >= Count()) {
        throw EcxGridError("Band index out of range (" + std::to_string(i) + ")");
    }
    return bands_[static_cast<size_t>(i)].get();
}

int TcxGridBands::IndexOf(const TcxGridBand* band) const
{
    for (size_t i = 0; i < bands_.size(); ++i) {
        if (bands_[i].get() == band) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<TcxGridBand*> TcxGridBands::VisibleItems() const
{
    std::vector<TcxGridBand*> list;
    // Visible bands go left-fixed first, then unfixed, then right-fixed, each group in list order.
    // Example: bands A (fkRight), B (fkNone), C (fkLeft) give C, B, A.
    for (TcxGridBandFixedKind kind : {fkLeft, fkNone, fkRight}) {
        for (const auto& b : bands_) {
            if (b->Visible() && b->FixedKind() == kind) {
                list.push_back(b.get());
            }
        }
    }
    return list;
}

// --- column positions ---

TcxGridBand* TcxGridBandedColumnPosition::Band() const
{
    // nullptr when the column is not in a banded view or its band index names no band.
    auto* view = dynamic_cast<TcxGridBandedTableView*>(column_.GridView());
    if (view == nullptr || bandIndex_ < 0 || bandIndex_ >= view->Bands().Count()) {
        return nullptr;
    }
    return view->Bands().Items(bandIndex_);
}

// Rebuilds one row of one band so its column indexes run 0..n-1 with no gaps. It gathers the row's
// columns except `moving`, orders them by their current column index, inserts `moving` at `target`
// and renumbers. Example: columns at 0, 2 and 5 with `moving` at target 1 end as 0, 1 (moving), 2,
// 3.
void TcxGridBandedColumnPosition::renumber(int bandIndex, int rowIndex, TcxCustomGridTableItem* moving, int target)
{
    auto* view = dynamic_cast<TcxGridBandedTableView*>(column_.GridView());
    if (view == nullptr) {
        return;
    }
    std::vector<TcxGridBandedColumn*> row;
    for (int i = 0; i < view->ColumnCount(); ++i) {
        TcxGridBandedColumn* c = view->Columns(i);
        if (c != moving && c->Position().bandIndex_ == bandIndex && c->Position().rowIndex_ == rowIndex) {
            row.push_back(c);
        }
    }
    std::stable_sort(row.begin(), row.end(), [](const TcxGridBandedColumn* a, const TcxGridBandedColumn* b) {
        return a->Position().colIndex_ < b->Position().colIndex_;
    });
    if (moving != nullptr) {
        // Clamping lets a target of 1 << 30 mean "append at the end of the row".
        target = std::clamp(target, 0, static_cast<int>(row.size()));
        row.insert(row.begin() + target, static_cast<TcxGridBandedColumn*>(moving));
    }
    for (size_t i = 0; i < row.size(); ++i) {
        row[i]->Position().colIndex_ = static_cast<int>(i);
    }
}

void TcxGridBandedColumnPosition::SetBandIndex(int index)
{
    if (index == bandIndex_) {
        return;
    }
    int oldBand = bandIndex_;
    int oldRow = rowIndex_;
    bandIndex_ = index;
    rowIndex_ = 0;
    colIndex_ = 0;
    // The new band is stored first, so this pass no longer finds the column in its old row and
    // closes the gap it left.
    renumber(oldBand, oldRow, nullptr, 0);
    // The column then goes at the end of row 0 of the new band.
    renumber(index, 0, &column_, 1 << 30);
}

void TcxGridBandedColumnPosition::SetColIndex(int index)
{
    // Always renumbers, even for an unchanged index, since the row may have gaps.
    renumber(bandIndex_, rowIndex_, &column_, index);
}

void TcxGridBandedColumnPosition::SetRowIndex(int index)
{
    if (index == rowIndex_) {
        return;
    }
    int oldRow = rowIndex_;
    rowIndex_ = index;
    // The column stays in its band; the old row closes up, then the column is appended to the new
    // row.
    renumber(bandIndex_, oldRow, nullptr, 0);
    renumber(bandIndex_, index, &column_, 1 << 30);
}

// --- views ---

TcxGridBandedColumn::~TcxGridBandedColumn() = default;
TcxGridDBBandedColumn::~TcxGridDBBandedColumn() = default;
TcxGridBandedTableView::~TcxGridBandedTableView() = default;
TcxGridDBBandedTableView::~TcxGridDBBandedTableView() = default;

void TcxGridBandedTableView::placeNewColumn(TcxGridBandedColumn* column)
{
    column->Position().bandIndex_ = 0;
    // A new column goes in band 0, at the end of that band's row 0.
    column->Position().renumber(0, 0, column, 1 << 30);
}

TcxGridBandedColumn* TcxGridBandedTableView::CreateColumn()
{
    auto* c = new TcxGridBandedColumn(ColumnOwner(), this);
    AddColumn(c);
    placeNewColumn(c);
    return c;
}

TcxGridBandedColumn* TcxGridBandedTableView::Columns(int i) const
{
    // The cast relies on every column of this view having been made by CreateColumn as a banded
    // column.
    return static_cast<TcxGridBandedColumn*>(TcxCustomGridTableView::Columns(i));
}

std::vector<TcxGridColumn*> TcxGridBandedTableView::VisibleColumnList() const
{
    std::vector<TcxGridColumn*> list;
    // Columns of a hidden band or of a band index with no band are never listed, even when the
    // column itself is visible.
    for (TcxGridBand* band : bands_.VisibleItems()) {
        for (TcxGridColumn* c : band->Columns()) {
            if (c->Visible()) {
                list.push_back(c);
            }
        }
    }
    return list;
}

TcxGridDBBandedColumn* TcxGridDBBandedTableView::CreateColumn()
{
    auto* c = new TcxGridDBBandedColumn(ColumnOwner(), this);
    AddColumn(c);
    placeNewColumn(c);
    return c;
}

TcxGridDBBandedColumn* TcxGridDBBandedTableView::Columns(int i) const
{
    return static_cast<TcxGridDBBandedColumn*>(TcxCustomGridTableView::Columns(i));
}

TcxGridDBBandedColumn* TcxGridDBBandedTableView::GetColumnByFieldName(const std::string& fieldName) const
{
    return static_cast<TcxGridDBBandedColumn*>(TcxCustomGridTableView::GetColumnByFieldName(fieldName));
}
