// The data grid. It keeps no copy of the rows: what it shows is read from the dataset each time,
// so it is never out of step with it (also while the dataset's controls are disabled).
#include "vcl/DBGrids.h"

#include <algorithm>
#include <functional>

#include "rtl/Classes.h"
#include "rtl/ScopeGuard.h"
#include "vcl/Forms.h"

namespace {

// The title row and each data row are this many pixels high; VisibleRowCount and Paint both step
// by it.
constexpr int rowHeight = 17;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Columns

std::string TColumnTitle::Caption() const
{
    if (!caption_.empty()) {
        return caption_;
    }
    TField* f = column_.Field();
    // Without its own caption, a column shows the field's label, or its field name while no field
    // is found.
    return f != nullptr ? f->DisplayLabel() : column_.FieldName();
}

TColumn::TColumn(TDBGrid& grid) : grid_(grid), title_(*this) {}

int TColumn::Index() const
{
    // This is a linear search of the grid's columns; -1 means the column is not among them.
    const TDBGridColumns& columns = grid_.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        if (columns.Items(i) == this) {
            return i;
        }
    }
    return -1;
}

TField* TColumn::Field() const
{
    TDataSet* ds = grid_.DataSet();
    // The field is looked up by name on each call, so it follows the dataset being opened, closed
    // or rebuilt.
    if (ds == nullptr || !ds->Active() || fieldName_.empty()) {
        return nullptr;
    }
    return ds->FindField(fieldName_);
}

TAlignment TColumn::Alignment() const
{
    if (alignmentAssigned_) {
        return alignment_;
    }
    const TField* f = Field();
    // Without an assigned alignment, numeric fields align right and everything else aligns left,
    // including a column with no field.
    return f != nullptr && IsNumericType(f->DataType()) ? taRightJustify : taLeftJustify;
}

TColumn* TDBGridColumns::Items(int i) const
{
    if (i < 0 || i >= Count()) {
        throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    }
    return items_[static_cast<size_t>(i)].get();
}

TColumn* TDBGridColumns::Add()
{
    // The first Add on default columns discards them, so customizing begins from an empty list.
    if (state_ == csDefault) {
        items_.clear();
        state_ = csCustomized;
    }
    items_.push_back(std::make_unique<TColumn>(grid_));
    return items_.back().get();
}

void TDBGridColumns::Clear()
{
    items_.clear();
    // Emptying the columns pulls the selected index back to 0.
    grid_.clampSelectedIndex();
}

void TDBGridColumns::SetState(TDBGridColumnsState state)
{
    state_ = state;
    // Going back to default replaces every custom column with one column per visible field.
    if (state == csDefault) {
        RebuildColumns();
    }
}

void TDBGridColumns::RebuildColumns()
{
    items_.clear();
    state_ = csDefault;
    TDataSet* ds = grid_.DataSet();
    if (ds != nullptr && ds->Active()) {
        // Columns follow field order. Hidden fields get no column, and a closed dataset gives
        // none.
        for (int i = 0; i < ds->FieldCount(); ++i) {
            TField* f = ds->Fields(i);
            if (f->Visible()) {
                auto column = std::make_unique<TColumn>(grid_);
                column->SetFieldName(f->FieldName());
                items_.push_back(std::move(column));
            }
        }
    }
    grid_.clampSelectedIndex();
}

// ---------------------------------------------------------------------------------------------
// Selected rows

TDataSet* TBookmarkList::dataSet() const
{
    TDataSet* ds = grid_.DataSet();
    return ds != nullptr && ds->Active() ? ds : nullptr;
}

int TBookmarkList::Count() const
{
    return static_cast<int>(items_.size());
}

TBookmark TBookmarkList::Items(int i) const
{
    if (i < 0 || i >= Count()) {
        throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    }
    return items_[static_cast<size_t>(i)];
}

// items_ is kept sorted by CompareBookmarks. A miss returns the insertion point: with items [b1,
// b3], looking for b2 goes mid=0 (less, so lo=1), then mid=1 (greater, so hi=0), giving index 1.
// With no open dataset, it returns false with index 0.
bool TBookmarkList::Find(const TBookmark& bookmark, int& index) const
{
    TDataSet* ds = dataSet();
    int lo = 0;
    int hi = Count() - 1;
    while (ds != nullptr && lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = ds->CompareBookmarks(items_[static_cast<size_t>(mid)], bookmark);
        if (c == 0) {
            index = mid;
            return true;
        }
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    index = lo;
    return false;
}

int TBookmarkList::IndexOf(const TBookmark& bookmark) const
{
    int at = 0;
    return Find(bookmark, at) ? at : -1;
}

bool TBookmarkList::CurrentRowSelected() const
{
    TDataSet* ds = dataSet();
    return ds != nullptr && !ds->IsEmpty() && IndexOf(ds->GetBookmark()) >= 0;
}

// The insert uses Find's insertion point, so the list stays sorted and holds no duplicates. An
// empty or closed dataset changes nothing.
void TBookmarkList::SetCurrentRowSelected(bool selected)
{
    TDataSet* ds = dataSet();
    if (ds == nullptr || ds->IsEmpty()) {
        return;
    }
    const TBookmark current = ds->GetBookmark();
    int at = 0;
    const bool found = Find(current, at);
    if (selected && !found) {
        items_.insert(items_.begin() + at, current);
    } else if (!selected && found) {
        items_.erase(items_.begin() + at);
    }
}

void TBookmarkList::Clear()
{
    items_.clear();
}

void TBookmarkList::SelectAll()
{
    items_.clear();
    if (TDataSet* ds = dataSet()) {
        for (int r = 1; r <= ds->RecordCount(); ++r) {
            items_.push_back(ds->BookmarkAt(r));
        }
    }
}

void TBookmarkList::Refresh()
{
    TDataSet* ds = dataSet();
    // Bookmarks of deleted rows are dropped (all of them when the dataset is closed), and the rest
    // are sorted again for Find.
    std::erase_if(items_, [ds](const TBookmark& b) { return ds == nullptr || !ds->BookmarkValid(b); });
    if (ds != nullptr) {
        std::sort(items_.begin(), items_.end(),
                  [ds](const TBookmark& a, const TBookmark& b) { return ds->CompareBookmarks(a, b) < 0; });
    }
}

// ---------------------------------------------------------------------------------------------
// The grid

class TDBGrid::Link : public TDataLink {
public:
    explicit Link(TDBGrid& grid) : grid_(grid) {}

protected:
    void ActiveChanged() override { grid_.linkActive(); }
    void LayoutChanged() override { grid_.layoutChanged(); }
    // Every dataset change rechecks the selection. Scrolling needs nothing, because Paint reads
    // the current record.
    void DataSetChanged() override { grid_.selectedRows_.Refresh(); }
    void DataSetScrolled(int) override {}

private:
    TDBGrid& grid_;
};

TDBGrid::TDBGrid(TComponent* owner)
    : TCustomControl(owner), link_(std::make_unique<Link>(*this)), columns_(*this), selectedRows_(*this)
{
    SetTabStop(true);
    SetColor(clWindow);
    // Outside Paint, drawing goes to the grid's own canvas.
    canvas_ = &ownCanvas_;
}

TDBGrid::~TDBGrid() = default;

TDataSource* TDBGrid::DataSource() const
{
    return link_->DataSource();
}

void TDBGrid::SetDataSource(TDataSource* source)
{
    link_->SetDataSource(source);
    // Default columns are rebuilt for the new dataset; customized ones are kept as they are.
    if (columns_.State() == csDefault) {
        columns_.RebuildColumns();
    }
}

TDataSet* TDBGrid::DataSet() const
{
    return link_->DataSet();
}

void TDBGrid::SetOptions(TDBGridOptions options)
{
    // Turning multi-select off drops the selected rows.
    if (options_.Contains(dgMultiSelect) && !options.Contains(dgMultiSelect)) {
        selectedRows_.Clear();
    }
    options_ = options;
}

void TDBGrid::linkActive()
{
    // Opening or closing the dataset drops the selection and ends any Shift range.
    selectedRows_.Clear();
    selecting_ = false;
    if (columns_.State() == csDefault) {
        columns_.RebuildColumns();
    }
}

void TDBGrid::layoutChanged()
{
    if (columns_.State() == csDefault) {
        columns_.RebuildColumns();
    }
}

void TDBGrid::clampSelectedIndex()
{
    if (selectedIndex_ >= columns_.Count()) {
        // An index past the end moves to the last column, or to 0 when there are none.
        selectedIndex_ = std::max(0, columns_.Count() - 1);
    }
}

void TDBGrid::SetSelectedIndex(int index)
{
    if (index >= 0 && index < columns_.Count()) {
        selectedIndex_ = index;
    }
}

TField* TDBGrid::SelectedField() const
{
    return selectedIndex_ < columns_.Count() ? columns_.Items(selectedIndex_)->Field() : nullptr;
}

void TDBGrid::moveColumn(int direction, bool wrap)
{
    // Hidden columns are skipped. With wrap, the index goes round: with 4 columns at index 3
    // moving right, i=4 becomes 0. Without wrap, the selection stays at the edge. With no columns
    // the loop never runs.
    const int n = columns_.Count();
    for (int step = 1; step <= n; ++step) {
        int i = selectedIndex_ + direction * step;
        if (wrap) {
            i = ((i % n) + n) % n;
        } else if (i < 0 || i >= n) {
            return;
        }
        if (columns_.Items(i)->Visible()) {
            selectedIndex_ = i;
            return;
        }
    }
}

void TDBGrid::SelectNextColumn()
{
    moveColumn(1, true);
}

std::vector<TColumn*> TDBGrid::VisibleColumns() const
{
    std::vector<TColumn*> list;
    for (const auto& c : columns_.items_) {
        if (c->Visible()) {
            list.push_back(c.get());
        }
    }
    return list;
}

std::string TDBGrid::CellText(int recNo, const TColumn& column) const
{
    TDataSet* ds = DataSet();
    TField* f = column.Field();
    if (ds == nullptr || f == nullptr || recNo < 1 || recNo > ds->RecordCount()) {
        return {};
    }
    // The current record shows what its fields give (an edit in progress, a text handler).
    if (recNo == ds->RecNo()) {
        return f->DisplayText();
    }
    // Other rows are read by value at their row, without moving the dataset.
    return f->TextOf(ds->ValueAt(recNo, *f), true);
}

std::vector<std::string> TDBGrid::ConsoleLines() const
{
    TDataSet* ds = DataSet();
    if (ds == nullptr || !ds->Active()) {
        return {};
    }
    const std::vector<TColumn*> columns = VisibleColumns();
    auto line = [&columns](std::string mark, const std::function<std::string(const TColumn&)>& text) {
        for (size_t i = 0; i < columns.size(); ++i) {
            mark += (i > 0 ? " | " : "") + text(*columns[i]);
        }
        return mark;
    };
    // The title line starts with three spaces to line up under each row's three-character mark:
    // ">" for the current row, then "* " when the row is selected.
    std::vector<std::string> lines{line("   ", [](const TColumn& c) { return c.Title().Caption(); })};
    for (int recNo = 1; recNo <= ds->RecordCount(); ++recNo) {
        std::string mark = recNo == ds->RecNo() ? ">" : " ";
        mark += selectedRows_.IndexOf(ds->BookmarkAt(recNo)) >= 0 ? "* " : "  ";
        lines.push_back(line(mark, [this, recNo](const TColumn& c) { return CellText(recNo, c); }));
    }
    return lines;
}

int TDBGrid::DefaultRowHeight() const
{
    return rowHeight;
}

int TDBGrid::IndicatorWidth() const
{
    // The indicator column is 12 pixels wide when shown, and 0 otherwise.
    return options_.Contains(dgIndicator) ? 12 : 0;
}

int TDBGrid::VisibleRowCount() const
{
    const int titles = options_.Contains(dgTitles) ? 1 : 0;
    // For example, Height 100 gives 100/17 = 5 rows, minus 1 for titles, which is 4. At least one
    // row is always reported.
    return std::max(1, Height() / rowHeight - titles);
}

void TDBGrid::clearSelection()
{
    // Without multi-select there is no selection to drop.
    if (options_.Contains(dgMultiSelect)) {
        selectedRows_.Clear();
        selecting_ = false;
    }
}

void TDBGrid::moveRow(int direction, TShiftState shift)
{
    TDataSet* ds = DataSet();
    if (ds == nullptr || !ds->Active()) {
        return;
    }
    // Shift with the arrows stretches the selection from where it began; without Shift the
    // selection goes.
    bool addAfter = false;
    if (options_.Contains(dgMultiSelect) && shift.Contains(ssShift) && !ds->IsEmpty()) {
        // The first Shift+arrow fixes the anchor at the current row, selects it, and selects each
        // row reached.
        if (!selecting_) {
            anchor_ = ds->GetBookmark();
            selectedRows_.SetCurrentRowSelected(true);
            selecting_ = true;
            addAfter = true;
        } else {
            // Moving away from the anchor adds the next row. Moving back toward it deselects the
            // row being left. With the anchor at row 3 and the current row at 5, Up gives
            // CompareBookmarks 1, which equals -direction, so row 5 is deselected.
            addAfter = ds->CompareBookmarks(ds->GetBookmark(), anchor_) != -direction;
            if (!addAfter) {
                selectedRows_.SetCurrentRowSelected(false);
            }
        }
    } else {
        clearSelection();
    }
    ds->MoveBy(direction);
    if (addAfter) {
        selectedRows_.SetCurrentRowSelected(true);
    }
}

void TDBGrid::DefaultKeyDown(Word& key, TShiftState shift)
{
    TDataSet* ds = DataSet();
    if (ds == nullptr || !ds->Active()) {
        return;
    }
    const bool ctrl = shift.Contains(ssCtrl);
    switch (key) {
        case VK_UP:
            moveRow(-1, shift);
            break;
        case VK_DOWN:
            moveRow(1, shift);
            break;
        case VK_PRIOR:
            clearSelection();
            // Page keys move by one screen of rows and drop the selection.
            ds->MoveBy(-VisibleRowCount());
            break;
        case VK_NEXT:
            clearSelection();
            ds->MoveBy(VisibleRowCount());
            break;
        case VK_LEFT:
            moveColumn(-1, false);
            break;
        case VK_RIGHT:
            moveColumn(1, false);
            break;
        case VK_HOME:
        case VK_END:
            if (ctrl) {
                clearSelection();
                if (key == VK_HOME) {
                    ds->First();
                } else {
                    ds->Last();
                }
            } else if (const std::vector<TColumn*> visible = VisibleColumns(); !visible.empty()) {
                selectedIndex_ = (key == VK_HOME ? visible.front() : visible.back())->Index();
            }
            break;
        case VK_TAB: {
            // Tab goes along the row, then to the next row; past the last cell the focus moves on.
            const std::vector<TColumn*> visible = VisibleColumns();
            if (visible.empty()) {
                break;
            }
            const bool back = shift.Contains(ssShift);
            const bool atEdge = back ? columns_.Items(selectedIndex_) == visible.front()
                                     : columns_.Items(selectedIndex_) == visible.back();
            if (!atEdge) {
                moveColumn(back ? -1 : 1, false);
            } else if (back ? !ds->Bof() && ds->RecNo() > 1 : ds->RecNo() < ds->RecordCount()) {
                ds->MoveBy(back ? -1 : 1);
                selectedIndex_ = (back ? visible.back() : visible.front())->Index();
            } else if (TCustomForm* form = GetParentForm(this)) {
                form->SelectNext(this, !back, true);
            }
            break;
        }
        default:
            // Other keys are left untouched.
            return;
    }
}

void TDBGrid::ClickCell(int recNo, int column, TShiftState shift)
{
    TDataSet* ds = DataSet();
    if (ds == nullptr || !ds->Active()) {
        return;
    }
    // A row outside the dataset changes nothing, but Click still fires.
    if (recNo >= 1 && recNo <= ds->RecordCount()) {
        ds->SetRecNo(recNo);
        SetSelectedIndex(column);
        if (options_.Contains(dgMultiSelect)) {
            // Any click ends the Shift range, so the next Shift+arrow sets a new anchor. Ctrl
            // toggles the clicked row, and a plain click leaves only that row selected.
            selecting_ = false;
            if (shift.Contains(ssCtrl)) {
                selectedRows_.SetCurrentRowSelected(!selectedRows_.CurrentRowSelected());
            } else {
                selectedRows_.Clear();
                selectedRows_.SetCurrentRowSelected(true);
            }
        }
        // column is an index into all columns, including hidden ones, and the handler gets that
        // column.
        if (OnCellClick && column >= 0 && column < columns_.Count()) {
            OnCellClick(columns_.Items(column));
        }
    }
    Click();
}

void TDBGrid::ClickTitle(int column)
{
    if (options_.Contains(dgTitleClick) && OnTitleClick && column >= 0 && column < columns_.Count()) {
        OnTitleClick(columns_.Items(column));
    }
}

void TDBGrid::DefaultDrawColumnCell(const TRect& rect, int, TColumn* column, TGridDrawState)
{
    if (column == nullptr) {
        return;
    }
    // drawingRecNo_ is set only inside Paint, and is 0 elsewhere, so CellText then gives "".
    // Example: for a cell from 0 to 100 with text 30 wide, right alignment draws at x=68 and
    // centering at x=35.
    const std::string text = CellText(drawingRecNo_, *column);
    int x = rect.Left + 2;
    if (column->Alignment() == taRightJustify) {
        x = rect.Right - 2 - canvas_->TextWidth(text);
    } else if (column->Alignment() == taCenter) {
        x = rect.Left + (rect.Right - rect.Left - canvas_->TextWidth(text)) / 2;
    }
    canvas_->TextRect(rect, x, rect.Top + 2, text);
}

void TDBGrid::Paint(TCanvas& canvas)
{
    TDataSet* ds = DataSet();
    const std::vector<TColumn*> visible = VisibleColumns();
    // Handlers and DefaultDrawColumnCell draw on the paint canvas. The guard restores the own
    // canvas and clears drawingRecNo_ even if drawing throws.
    canvas_ = &canvas;
    const TScopeExit restore([this] {
        canvas_ = &ownCanvas_;
        drawingRecNo_ = 0;
    });
    const int indicator = IndicatorWidth();
    int top = 0;
    if (options_.Contains(dgTitles)) {
        if (indicator > 0) {
            canvas.SetBrushColor(clBtnFace);
            canvas.FillRect(Rect(0, 0, indicator, rowHeight));
        }
        int left = indicator;
        for (TColumn* c : visible) {
            canvas.SetBrushColor(clBtnFace);
            canvas.Font().Assign(titleFont_);
            // A title's own style (bold) and alignment go over the grid's title font.
            if (!c->Title().Font().Style().Empty()) {
                canvas.Font().SetStyle(c->Title().Font().Style());
            }
            const std::string title = c->Title().Caption();
            int x = left + 2;
            if (c->Title().Alignment() == taCenter) {
                x = left + (c->Width() - canvas.TextWidth(title)) / 2;
            } else if (c->Title().Alignment() == taRightJustify) {
                x = left + c->Width() - 2 - canvas.TextWidth(title);
            }
            canvas.TextRect(Rect(left, 0, left + c->Width(), rowHeight), x, 2, title);
            left += c->Width();
        }
        top = rowHeight;
    }
    // Titles are drawn even without an open dataset; the rows need one.
    if (ds == nullptr || !ds->Active()) {
        return;
    }
    const int current = ds->RecNo();
    for (int r = 1; r <= ds->RecordCount(); ++r) {
        drawingRecNo_ = r;
        const TBookmark bookmark = ds->BookmarkAt(r);
        const bool rowSelected = options_.Contains(dgMultiSelect) && selectedRows_.IndexOf(bookmark) >= 0;
        if (indicator > 0) {
            // The current record's mark.
            canvas.SetBrushColor(clBtnFace);
            canvas.Font().Assign(Font());
            canvas.Font().SetColor(clBtnText);
            const TRect mark = Rect(0, top, indicator, top + rowHeight);
            if (r == current) {
                canvas.TextRect(mark, 1, top + 2, "\u25B6");
            } else {
                canvas.FillRect(mark);
            }
        }
        int left = indicator;
        for (size_t i = 0; i < visible.size(); ++i) {
            TColumn* c = visible[i];
            TGridDrawState state;
            const bool focusedCell = r == current && c->Index() == selectedIndex_;
            // A cell is drawn selected when its row is multi-selected, when it is the focused cell
            // while the grid has the focus, or when it is on the current row with dgRowSelect.
            if (rowSelected || (focusedCell && Focused()) || (r == current && options_.Contains(dgRowSelect))) {
                state.Include(gdSelected);
            }
            if (focusedCell && Focused()) {
                state.Include(gdFocused);
            }
            canvas.Font().Assign(c->Font());
            canvas.SetBrushColor(c->Color());
            if (state.Contains(gdSelected)) {
                canvas.SetBrushColor(clHighlight);
                canvas.Font().SetColor(clHighlightText);
            } else if (r == current) {
                // The rest of the current row, and all of it while the focus is elsewhere, stands
                // out too: the row Enter or OK takes is always in sight.
                canvas.SetBrushColor(clGradientActiveCaption);
            }
            const TRect cell = Rect(left, top, left + c->Width(), top + rowHeight);
            if (defaultDrawing_) {
                DefaultDrawColumnCell(cell, static_cast<int>(i), c, state);
            }
            if (OnDrawColumnCell) {
                // The index passed is the position among visible columns, not in Columns.
                OnDrawColumnCell(this, cell, static_cast<int>(i), c, state);
            }
            left += c->Width();
        }
        top += rowHeight;
    }
}

// ---------------------------------------------------------------------------------------------
// The user's actions

namespace {

TUserRefusal checkCell(TDBGrid& grid, int recNo, int column)
{
    if (TUserRefusal r = ControlReachable(grid); !r.empty()) {
        return r;
    }
    TDataSet* ds = grid.DataSet();
    if (ds == nullptr || !ds->Active()) {
        return DescribeComponent(grid) + " shows no dataset";
    }
    if (recNo < 1 || recNo > ds->RecordCount()) {
        return DescribeComponent(grid) + " has no row " + std::to_string(recNo);
    }
    // column indexes Columns, and a hidden column cannot be clicked.
    if (column < 0 || column >= grid.Columns().Count() || !grid.Columns()[column]->Visible()) {
        return DescribeComponent(grid) + " shows no column " + std::to_string(column);
    }
    return {};
}

bool focusGrid(TDBGrid& grid)
{
    // A grid that cannot take the focus still gets the click. false means the control that had the
    // focus kept it, and the delivered action is then dropped.
    if (!grid.CanFocus()) {
        return true;
    }
    grid.SetFocus();
    return grid.Focused();
}

}  // namespace

TUserRefusal UserClickCell(TDBGrid& grid, int recNo, int column, TShiftState shift)
{
    if (TUserRefusal r = checkCell(grid, recNo, column); !r.empty()) {
        return r;
    }
    Application->Deliver([&grid, recNo, column, shift] {
        if (focusGrid(grid)) {
            grid.ClickCell(recNo, column, shift);
        }
    });
    return {};
}

TUserRefusal UserDblClickCell(TDBGrid& grid, int recNo, int column)
{
    if (TUserRefusal r = checkCell(grid, recNo, column); !r.empty()) {
        return r;
    }
    Application->Deliver([&grid, recNo, column] {
        if (focusGrid(grid)) {
            // A double click first acts as a plain click with no shift keys, then raises DblClick.
            grid.ClickCell(recNo, column);
            grid.DblClick();
        }
    });
    return {};
}

TUserRefusal UserClickTitle(TDBGrid& grid, int column)
{
    if (TUserRefusal r = ControlReachable(grid); !r.empty()) {
        return r;
    }
    // Titles must be shown and the column visible. The click is delivered even when dgTitleClick
    // is off, and ClickTitle then ignores it.
    if (!grid.Options().Contains(dgTitles) || column < 0 || column >= grid.Columns().Count() ||
        !grid.Columns()[column]->Visible()) {
        return DescribeComponent(grid) + " shows no title of column " + std::to_string(column);
    }
    Application->Deliver([&grid, column] {
        if (focusGrid(grid)) {
            grid.ClickTitle(column);
        }
    });
    return {};
}
