// Table views: columns, rows in view order, focus events, header clicks and headless painting.
#include "grid/TableView.h"

#include <algorithm>

#include "db/DataSet.h"
#include "db/Field.h"
#include "db/Query.h"
#include "grid/Grid.h"
#include "grid/Pack.h"
#include "rtl/SysUtils.h"

// --- TcxCustomGridView ---

TcxCustomGridView::TcxCustomGridView(TComponent* owner, TcxGrid* grid) : TComponent(owner), grid_(grid) {}

// Detaches from the level and tells the grid, so that neither keeps a pointer to this view.
TcxCustomGridView::~TcxCustomGridView()
{
    if (level_ != nullptr) {
        level_->view_ = nullptr;
    }
    if (grid_ != nullptr) {
        grid_->viewDestroyed(this);
    }
}

// --- records and view data ---

TcxCustomGridRecord::~TcxCustomGridRecord() = default;
TcxGridDataRow::~TcxGridDataRow() = default;

int TcxCustomGridRecord::ValueCount() const
{
    // Counts all of the view's columns, hidden ones included.
    return view_.ColumnCount();
}

Variant TcxCustomGridRecord::Values(int itemIndex) const
{
    // Reads by record index, not by the row's position in view order.
    return view_.DataController().Values(recordIndex_, itemIndex);
}

std::string TcxCustomGridRecord::DisplayTexts(int itemIndex) const
{
    return view_.DataController().displayText(recordIndex_, itemIndex, const_cast<TcxCustomGridRecord*>(this));
}

bool TcxCustomGridRecord::Focused() const
{
    // Compares record indexes, so a rebuilt row object still reports focus for the same record.
    return view_.DataController().FocusedRecordIndex() == recordIndex_;
}

void TcxCustomGridRecord::Focus()
{
    view_.DataController().SetFocusedRecordIndex(recordIndex_);
}

bool TcxCustomGridRecord::Expandable() const
{
    // A record counts as expandable before any load. It becomes non-expandable only once its
    // detail has been found empty.
    TcxCustomGridTableView* detail = view_.DetailView();
    if (detail == nullptr) {
        return false;
    }
    // Expansion state is keyed by the controller's identity of the record, not by its record
    // index.
    const std::int64_t id = view_.DataController().identityOf(recordIndex_);
    return view_.emptyDetails_.count(id) == 0;
}

bool TcxCustomGridRecord::Expanded() const
{
    return view_.expanded_.count(view_.DataController().identityOf(recordIndex_)) > 0;
}

void TcxCustomGridRecord::SetExpanded(bool expanded)
{
    // The result of expanding is dropped. A record whose detail turns out empty simply stays
    // collapsed.
    SetExpandedRecursive(expanded, false);
}

void TcxCustomGridRecord::SetExpandedRecursive(bool expanded, bool recursive)
{
    if (expanded) {
        (void)view_.expandRecord(recordIndex_, recursive);
    } else {
        view_.collapseRecord(recordIndex_, recursive);
    }
}

const TcxGridDetailRows* TcxCustomGridRecord::DetailRows() const
{
    auto it = view_.expanded_.find(view_.DataController().identityOf(recordIndex_));
    // Points into expanded_. Collapsing the record or detailsReset leaves the pointer dangling.
    return it == view_.expanded_.end() ? nullptr : &it->second;
}

void TcxGridViewData::Expand(bool recursive)
{
    view_.expandRows(recursive);
}

void TcxGridViewData::Collapse(bool recursive)
{
    // Each row is collapsed through its record index, in view order.
    for (int i = 0; i < RowCount(); ++i) {
        view_.collapseRecord(Rows(i)->RecordIndex(), recursive);
    }
}

// Rebuilds the rows lazily, reusing row objects from rows_ or spare_ and renumbering them. With 5
// reusable rows and 3 data rows, 3 are reused and 2 freed; with 7 data rows, 5 are reused and 2
// are created.
void TcxGridViewData::ensure() const
{
    if (valid_) {
        return;
    }
    const TcxGridDBDataController& dc = view_.DataController();
    const auto n = static_cast<std::size_t>(dc.RowCount());
    // A detail view gets new rows for every master: the last ones take their new places.
    if (rows_.empty()) {
        // After changed() has emptied rows_, spare_ holds the previous rows; the swap leaves
        // spare_ empty.
        rows_.swap(spare_);
    }
    if (rows_.size() > n) {
        // Rows dropped here are freed, so pointers to them become dangling.
        rows_.resize(n);
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->index_ = static_cast<int>(i);
        rows_[i]->recordIndex_ = dc.FilteredRecordIndex(static_cast<int>(i));
    }
    rows_.reserve(n);
    for (std::size_t i = rows_.size(); i < n; ++i) {
        rows_.push_back(
            std::make_unique<TcxGridDataRow>(view_, static_cast<int>(i), dc.FilteredRecordIndex(static_cast<int>(i))));
    }
    // Stays valid until changed() clears the flag.
    valid_ = true;
}

int TcxGridViewData::RowCount() const
{
    ensure();
    return static_cast<int>(rows_.size());
}

TcxCustomGridRecord* TcxGridViewData::Rows(int i) const
{
    ensure();
    if (i < 0 || i >= static_cast<int>(rows_.size())) {
        throw EcxGridError("Row index out of range (" + std::to_string(i) + ")");
    }
    return rows_[static_cast<size_t>(i)].get();
}

Variant TcxGridTableDataCellViewInfo::Value() const
{
    return record_->Values(item_->Index());
}

// --- styles ---

void TcxGridTableViewStyles::set(TcxStyle*& slot, TcxStyle* style)
{
    // FreeNotification makes the view hear of the style's destruction, so that styleRemoved can
    // clear the slot.
    slot = style;
    if (style != nullptr) {
        style->FreeNotification(&view_);
    }
}

void TcxGridTableViewStyles::styleRemoved(const TComponent* style)
{
    // All six slots are checked, so a style used in several slots is cleared from each.
    for (TcxStyle** slot : {&content_, &contentOdd_, &contentEven_, &selection_, &header_, &footer_}) {
        if (*slot == style) {
            *slot = nullptr;
        }
    }
}

// --- TcxCustomGridTableView ---

TcxCustomGridTableView::TcxCustomGridTableView(TComponent* owner, TcxGrid* grid) : TcxCustomGridView(owner, grid) {}

TcxCustomGridTableView::~TcxCustomGridTableView()
{
    // The columns are the form's components; the view frees those it still has.
    while (!columns_.empty()) {
        // The loop ends only if deleting a column removes it from columns_, which columnDestroyed
        // does.
        delete columns_.back();
    }
}

TcxGridTableView::~TcxGridTableView() = default;
TcxGridDBTableView::~TcxGridDBTableView() = default;

TComponent* TcxCustomGridTableView::ColumnOwner()
{
    // Columns belong to the view's owner when it has one, and otherwise to the view itself.
    return Owner() != nullptr ? Owner() : this;
}

void TcxCustomGridTableView::AddColumn(TcxGridColumn* column)
{
    columns_.push_back(column);
    // Adding a column drops the built rows through changed().
    changed();
}

void TcxCustomGridTableView::Notification(TComponent* component, TOperation operation)
{
    TcxCustomGridView::Notification(component, operation);
    if (operation == TOperation::opRemove) {
        // A freed style is cleared from the view's slots and from each column's content slot.
        styles_.styleRemoved(component);
        for (TcxGridColumn* c : columns_) {
            if (c->Styles().content_ == component) {
                c->Styles().content_ = nullptr;
            }
        }
    }
}

void TcxCustomGridTableView::columnDestroyed(TcxCustomGridTableItem* column)
{
    // The column is half destroyed: it is compared by address, never cast down.
    const void* address = column;
    // The column is erased first, so SortedColumns below lists only the remaining columns.
    columns_.erase(std::remove_if(columns_.begin(), columns_.end(),
                                  [address](const TcxGridColumn* c) { return static_cast<const void*>(c) == address; }),
                   columns_.end());
    if (static_cast<const void*>(focusedItem_) == address) {
        focusedItem_ = nullptr;
        // Losing the focused column also closes the editor flag.
        editorOpen_ = false;
    }
    dataController_.Summary().FooterSummaryItems().columnRemoved(address);
    dataController_.Filter().columnRemoved(address);
    // The gap in sort indexes is closed: with indexes 0, 1 and 2, removing 1 turns 2 into 1.
    if (column->SortOrder() != soNone) {
        for (TcxGridColumn* other : SortedColumns()) {
            if (other->sortIndex_ > column->sortIndex_) {
                --other->sortIndex_;
            }
        }
    }
    changed();
}

TcxGridColumn* TcxCustomGridTableView::Columns(int i) const
{
    // An out-of-range index throws rather than returning null.
    if (i < 0 || i >= ColumnCount()) {
        throw EcxGridError("Column index out of range (" + std::to_string(i) + ")");
    }
    return columns_[static_cast<size_t>(i)];
}

std::vector<TcxGridColumn*> TcxCustomGridTableView::VisibleColumnList() const
{
    // Keeps declaration order. The list is rebuilt on every call, so the by-index accessors below
    // cost a full pass each.
    std::vector<TcxGridColumn*> list;
    list.reserve(columns_.size());
    for (TcxGridColumn* c : columns_) {
        if (c->Visible()) {
            list.push_back(c);
        }
    }
    return list;
}

int TcxCustomGridTableView::VisibleColumnCount() const
{
    return static_cast<int>(VisibleColumnList().size());
}

TcxGridColumn* TcxCustomGridTableView::VisibleColumns(int i) const
{
    auto list = VisibleColumnList();
    if (i < 0 || i >= static_cast<int>(list.size())) {
        throw EcxGridError("Visible column index out of range (" + std::to_string(i) + ")");
    }
    return list[static_cast<size_t>(i)];
}

TcxGridColumn* TcxCustomGridTableView::GetColumnByFieldName(const std::string& fieldName) const
{
    for (TcxGridColumn* c : columns_) {
        // Field names match case-insensitively and the first match wins; the result is null when
        // none matches.
        if (AnsiSameText(c->DataBinding().FieldName(), fieldName)) {
            return c;
        }
    }
    return nullptr;
}

std::vector<TcxGridColumn*> TcxCustomGridTableView::SortedColumns() const
{
    std::vector<TcxGridColumn*> list;
    for (TcxGridColumn* c : columns_) {
        if (c->SortOrder() != soNone) {
            list.push_back(c);
        }
    }
    // std::sort is not stable, so columns sharing a SortIndex come out in no fixed order.
    std::sort(list.begin(), list.end(),
              [](const TcxGridColumn* a, const TcxGridColumn* b) { return a->SortIndex() < b->SortIndex(); });
    return list;
}

void TcxCustomGridTableView::sortChanged(TcxCustomGridTableItem* column, TcxDataSortOrder previous)
{
    // A newly sorted column takes the next index, the count of the other sorted columns: with two
    // already sorted it gets 2. Switching between ascending and descending keeps its index.
    if (previous == soNone) {
        int n = 0;
        for (TcxGridColumn* c : columns_) {
            if (c != column && c->SortOrder() != soNone) {
                ++n;
            }
        }
        column->sortIndex_ = n;
    } else if (column->SortOrder() == soNone) {
        // Unsorting frees the index and shifts higher ones down: from 0, 1 and 2, removing 0
        // leaves 0 and 1.
        int removed = column->sortIndex_;
        column->sortIndex_ = -1;
        for (TcxGridColumn* c : columns_) {
            if (c->sortIndex_ > removed) {
                --c->sortIndex_;
            }
        }
    }
    changed();
}

void TcxCustomGridTableView::changed(bool focusMoved, int previousRecordIndex)
{
    // The controller is invalidated first, so the rows rebuilt below see the new data.
    dataController_.Invalidate();
    // The old rows live until the event is over: a handler may still hold the previous record.
    auto oldRows = std::move(viewData_.rows_);
    viewData_.rows_.clear();
    viewData_.valid_ = false;
    // Only a record taking the focus is told: losing it to none (the dataset closed, emptied or
    // its data source freed with a form that is going) runs no handler on a record that is gone.
    if (focusMoved && OnFocusedRecordChanged && FocusedRecord() != nullptr) {
        TcxCustomGridRecord* previous = nullptr;
        for (auto& r : oldRows) {
            // There is no break, so if several old rows share the record index, the last one wins.
            if (r->RecordIndex() == previousRecordIndex) {
                previous = r.get();
            }
        }
        std::unique_ptr<TcxGridDataRow> stand;
        // When the previous record is not among the old rows but its index is still in range, a
        // temporary row is built for it. It lives only while the handler runs.
        if (previous == nullptr && previousRecordIndex >= 0 && previousRecordIndex < dataController_.RecordCount()) {
            stand = std::make_unique<TcxGridDataRow>(
                *this, dataController_.GetRowIndexByRecordIndex(previousRecordIndex), previousRecordIndex);
            previous = stand.get();
        }
        OnFocusedRecordChanged(this, previous, FocusedRecord(), false);
    }
    // Only a non-empty set of old rows replaces spare_; otherwise the spare rows already held are
    // kept.
    if (!oldRows.empty()) {
        viewData_.spare_ = std::move(oldRows);
    }
}

TcxCustomGridRecord* TcxCustomGridTableView::FocusedRecord() const
{
    int row = dataController_.FocusedRowIndex();
    // Null when the controller has no focused row.
    return row < 0 ? nullptr : viewData_.Rows(row);
}

// --- painting ---

int TcxCustomGridTableView::HeaderRowHeight() const
{
    if (!optionsView_.Header()) {
        return 0;
    }
    // A height of zero or less falls back to 20 pixels.
    return optionsView_.HeaderHeight() > 0 ? optionsView_.HeaderHeight() : 20;
}

int TcxCustomGridTableView::rowTop(int rowIndex) const
{
    // Rows are stacked at a fixed height below the header: with a header of 20 and rows of 18, row
    // 2 starts at 56.
    return HeaderRowHeight() + rowIndex * RowHeight();
}

TcxGridHitTest TcxCustomGridTableView::GetHitTest(int X, int Y)
{
    TcxGridHitTest alvo;
    int left = 0;
    for (TcxGridColumn* c : VisibleColumnList()) {
        // Columns are found by adding up visible widths from the left. A point left of 0 or right
        // of the last column hits no column.
        if (X >= left && X < left + c->Width()) {
            alvo.Column = c;
            break;
        }
        left += c->Width();
    }
    const int top = HeaderRowHeight();
    if (Y >= top) {
        // A point inside the header gives no row. With a header of 20 and rows of 18, Y 60 gives
        // row 2.
        const int row = (Y - top) / RowHeight();
        if (row < viewData_.RowCount()) {
            alvo.RowIndex = row;
            alvo.GridRecord = viewData_.Rows(row);
        }
    }
    // A data cell needs both a column and a record.
    alvo.DataCell = alvo.Column != nullptr && alvo.GridRecord != nullptr;
    return alvo;
}

TRect TcxCustomGridTableView::CellBounds(int rowIndex, const TcxGridColumn* column) const
{
    int left = 0;
    for (TcxGridColumn* c : VisibleColumnList()) {
        if (c == column) {
            int top = rowTop(rowIndex);
            return Rect(left, top, left + c->Width(), top + RowHeight());
        }
        left += c->Width();
    }
    // A column that is not visible gives an empty rectangle.
    return Rect(0, 0, 0, 0);
}

namespace {

void applyStyle(const TcxStyle* style, TCanvas& canvas)
{
    // Only the parts a style sets override the canvas, so successive styles layer on top of each
    // other.
    if (style == nullptr) {
        return;
    }
    if (style->FontAssigned()) {
        canvas.Font().Assign(style->Font());
    }
    if (style->Color() != clDefault) {
        canvas.SetBrushColor(style->Color());
    }
    if (style->TextColor() != clDefault) {
        canvas.Font().SetColor(style->TextColor());
    }
}

}  // namespace

TcxGridCellStyle TcxCustomGridTableView::drawCell(TCanvas& canvas, TcxCustomGridRecord* record, TcxGridColumn* column,
                                                  const TRect& bounds)
{
    TcxGridCellStyle style;
    style.Text = record->DisplayTexts(column->Index());
    style.Selected = record->Selected();
    // The style layers are the control's font, the window defaults, the view's content style, the
    // odd or even style, the column's style, and then the selection.
    if (Control() != nullptr) {
        canvas.Font().Assign(Control()->Font());
    }
    canvas.Font().SetColor(clWindowText);
    canvas.SetBrushColor(clWindow);
    applyStyle(styles_.Content(), canvas);
    // Odd and even are taken from the record's Index: 1, 3 and so on get ContentOdd.
    applyStyle(record->Index() % 2 == 1 ? styles_.ContentOdd() : styles_.ContentEven(), canvas);
    applyStyle(column->Styles().Content(), canvas);
    if (style.Selected) {
        if (styles_.Selection() != nullptr) {
            applyStyle(styles_.Selection(), canvas);
        } else {
            canvas.SetBrushColor(clHighlight);
            canvas.Font().SetColor(clHighlightText);
        }
    }
    bool done = false;
    if (OnCustomDrawCell) {
        TcxCanvas cxCanvas(canvas);
        TcxGridTableDataCellViewInfo info(record, column, bounds, style.Text);
        OnCustomDrawCell(this, &cxCanvas, &info, done);
    }
    // Colors are read after the handler runs, so changes it makes to the canvas appear in the
    // result.
    style.FontColor = canvas.Font().Color();
    style.FontStyle = canvas.Font().Style();
    style.BrushColor = canvas.BrushColor();
    style.DrawnByHandler = done;
    if (!done) {
        // The text is inset 2 pixels from the cell's top-left corner. A handler that sets done
        // suppresses it.
        canvas.TextRect(bounds, bounds.Left + 2, bounds.Top + 2, style.Text);
    }
    return style;
}

TcxGridCellStyle TcxCustomGridTableView::CellStyle(int rowIndex, const TcxGridColumn* column)
{
    TcxCustomGridRecord* record = viewData_.Rows(rowIndex);
    auto visible = VisibleColumnList();
    auto it = std::find(visible.begin(), visible.end(), column);
    if (it == visible.end()) {
        throw EcxGridError("The column is not shown by the view");
    }
    // Drawing on a throwaway canvas gives the style a cell would get, with OnCustomDrawCell
    // running as it does in Paint.
    TCanvas canvas;
    return drawCell(canvas, record, *it, CellBounds(rowIndex, column));
}

void TcxCustomGridTableView::Paint(TCanvas& canvas)
{
    auto visible = VisibleColumnList();
    if (optionsView_.Header()) {
        int left = 0;
        for (TcxGridColumn* c : visible) {
            // Defaults are reset for each header cell, so one cell's style does not carry over to
            // the next.
            canvas.SetBrushColor(clBtnFace);
            canvas.Font().SetColor(clBtnText);
            applyStyle(styles_.Header(), canvas);
            canvas.TextRect(Rect(left, 0, left + c->Width(), HeaderRowHeight()), left + 2, 2, c->Caption());
            left += c->Width();
        }
    }
    int rows = viewData_.RowCount();
    if (rows == 0) {
        canvas.SetBrushColor(clWindow);
        canvas.Font().SetColor(clGrayText);
        // The no-data text sits where the first row would be.
        canvas.TextOut(2, rowTop(0) + 2, cxGetResourceString(sGridNoDataInfoText));
    }
    for (int r = 0; r < rows; ++r) {
        // A handler may change the data while drawing; the rows are fetched again each time.
        for (TcxGridColumn* c : visible) {
            drawCell(canvas, viewData_.Rows(r), c, CellBounds(r, c));
        }
        // If a handler shrinks the data, the loop stops at the new row count.
        rows = viewData_.RowCount();
    }
    if (optionsView_.Footer()) {
        // The footer is placed below at least one row, so it does not cover the no-data text.
        int top = rowTop(std::max(rows, 1));
        int left = 0;
        for (TcxGridColumn* c : visible) {
            const std::string text = dataController_.Summary().FooterSummaryItems().FooterText(c);
            canvas.SetBrushColor(clBtnFace);
            canvas.Font().SetColor(clBtnText);
            applyStyle(styles_.Footer(), canvas);
            canvas.TextRect(Rect(left, top, left + c->Width(), top + RowHeight()), left + 2, top + 2, text);
            left += c->Width();
        }
    }
}

// --- user actions ---

void TcxCustomGridTableView::HeaderClick(TcxGridColumn* column, TShiftState shift)
{
    // Ctrl clears this column's sort. A plain click toggles the order, with an unsorted column
    // starting ascending, and clears the other sorts; Shift keeps them for a multi-column sort.
    if (optionsCustomize_.ColumnSorting() && column->Options().Sorting()) {
        if (shift.Contains(ssCtrl)) {
            column->SetSortOrder(soNone);
        } else {
            TcxDataSortOrder next = column->SortOrder() == soAscending ? soDescending : soAscending;
            if (!shift.Contains(ssShift)) {
                for (TcxGridColumn* c : SortedColumns()) {
                    if (c != column) {
                        c->SetSortOrder(soNone);
                    }
                }
            }
            column->SetSortOrder(next);
        }
    }
    if (OnColumnHeaderClick) {
        // Only views that are TcxGridTableView descendants raise this event.
        if (auto* tableView = dynamic_cast<TcxGridTableView*>(this)) {
            OnColumnHeaderClick(tableView, column);
        }
    }
}

void TcxCustomGridTableView::CellClick(int rowIndex, TcxGridColumn* column)
{
    // Focusing may rebuild the rows, so the event's row is bounded again below.
    viewData_.Rows(rowIndex)->Focus();
    if (column->Options().Focusing()) {
        SetFocusedItem(column);
    }
    if (OnCellClick) {
        // Asking for row 5 with only 3 rows gives row 2. With no rows the handler is skipped.
        int row = viewData_.RowCount() > rowIndex ? rowIndex : viewData_.RowCount() - 1;
        if (row < 0) {
            return;
        }
        TcxGridTableDataCellViewInfo info(viewData_.Rows(row), column, CellBounds(row, column),
                                          viewData_.Rows(row)->DisplayTexts(column->Index()));
        bool handled = false;
        OnCellClick(this, &info, mbLeft, {}, handled);
    }
}

void TcxCustomGridTableView::CellDblClick(int rowIndex, TcxGridColumn* column)
{
    CellClick(rowIndex, column);
    // Gives -1 when the view has no rows left, which skips the cell handler.
    int row = std::min(rowIndex, viewData_.RowCount() - 1);
    bool handled = false;
    if (OnCellDblClick && row >= 0) {
        TcxGridTableDataCellViewInfo info(viewData_.Rows(row), column, CellBounds(row, column),
                                          viewData_.Rows(row)->DisplayTexts(column->Index()));
        OnCellDblClick(this, &info, mbLeft, TShiftState{ssDouble}, handled);
    }
    // OnDblClick runs unless a cell handler marked the click handled.
    if (!handled && OnDblClick) {
        OnDblClick(this);
    }
}

void TcxCustomGridTableView::ToggleCheck(int rowIndex, TcxGridColumn* column)
{
    TcxGridColumnProperties& p = column->Properties();
    if (!p.IsCheckBox()) {
        throw EcxGridError("The column " + column->Caption() + " is no check box");
    }
    viewData_.Rows(rowIndex)->Focus();
    TField* f = column->DataBinding().Field();
    if (f == nullptr) {
        throw EcxGridError("The column " + column->Caption() + " shows no field");
    }
    const bool wasEditing = dataController_.IsEditing();
    try {
        dataController_.Edit();
        // The values are compared as strings with ValueChecked. A match writes ValueUnchecked;
        // null or any other value writes ValueChecked.
        const bool checked = !f->IsNull() && VarToStr(f->Value()) == VarToStr(p.ValueChecked());
        f->SetValue(checked ? p.ValueUnchecked() : p.ValueChecked());
        if (p.OnChange) {
            p.OnChange(column);
        }
        if (p.OnEditValueChanged) {
            p.OnEditValueChanged(column);
        }
        // Without ImmediatePost, the record stays in edit until something posts it.
        if (p.ImmediatePost()) {
            dataController_.Post();
        }
    } catch (...) {
        // Only an edit this call began is cancelled; one already open is left to the caller before
        // rethrowing.
        if (!wasEditing) {
            dataController_.Cancel();
        }
        throw;
    }
}

// --- details ---

TcxCustomGridTableView* TcxCustomGridTableView::DetailView() const
{
    TcxGridLevel* level = Level();
    if (level == nullptr || level->Count() == 0) {
        return nullptr;
    }
    // Only the first child level's view counts; it is null when that view is not a table view.
    return dynamic_cast<TcxCustomGridTableView*>(level->Items(0)->GridView());
}

TField* TcxCustomGridTableView::masterKeyField(TcxCustomGridTableView& detail) const
{
    TcxGridDBDataController& dc = detail.DataController();
    // The detail must be in SQL mode, have a query dataset, and have a master dataset, or this
    // throws.
    if (!dc.DataModeController().DetailInSQLMode()) {
        throw EcxGridError("A detail view loads its rows in SQL mode only");
    }
    TDataSet* master = dataController_.DataSet();
    if (dynamic_cast<TCustomQuery*>(dc.DataSet()) == nullptr || master == nullptr) {
        throw EcxGridError("The detail view needs a query and a master dataset");
    }
    return master->FieldByName(dc.MasterKeyFieldNames());
}

TcxCustomGridTableView::MasterRow TcxCustomGridTableView::masterRow(int recordIndex, const TField* key) const
{
    // The key is Null when there is no key field.
    return {dataController_.identityOf(recordIndex),
            key == nullptr ? Variant::Null() : dataController_.RecordValue(recordIndex, *key)};
}

TcxGridDetailRows TcxCustomGridTableView::loadDetail(TcxCustomGridTableView& detail, const Variant& key)
{
    TcxGridDBDataController& dc = detail.DataController();
    auto* query = dynamic_cast<TCustomQuery*>(dc.DataSet());
    TParam* param = query->ParamByName(dc.DetailKeyFieldNames());
    // The query is read again only for another master; the same one keeps the rows it has.
    const bool same = query->Active() && !param->IsNull() && !key.IsNull() && param->Value() == key;
    if (!same) {
        query->Close();
        param->SetValue(key);
        query->Open();
    }
    // The snapshot copies strings, so it stays valid after the query is reopened for another
    // master.
    TcxGridDetailRows rows;
    const auto columns = detail.VisibleColumnList();
    rows.Captions.reserve(columns.size());
    rows.Widths.reserve(columns.size());
    for (TcxGridColumn* c : columns) {
        rows.Captions.push_back(c->Caption());
        // A width that is not assigned is stored as 0.
        rows.Widths.push_back(c->WidthAssigned() ? c->Width() : 0);
    }
    // Each column's field is found once for all the rows, again only if the fields change.
    std::vector<const TField*> fields(columns.size());
    std::uint64_t fieldsFound = 0;
    const int count = detail.ViewData().RowCount();
    rows.Rows.reserve(static_cast<std::size_t>(count));
    Variant value;
    for (int r = 0; r < count; ++r) {
        // The fields are found again whenever the query's FieldsStamp differs from the last one
        // seen.
        if (fieldsFound != query->FieldsStamp()) {
            fieldsFound = query->FieldsStamp();
            for (std::size_t i = 0; i < columns.size(); ++i) {
                fields[i] = columns[i]->DataBinding().Field();
            }
        }
        std::vector<std::string> texts;
        texts.reserve(columns.size());
        TcxCustomGridRecord* row = detail.ViewData().Rows(r);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            texts.push_back(dc.displayText(row->RecordIndex(), *columns[i], fields[i], row, value));
        }
        rows.Rows.push_back(std::move(texts));
    }
    if (detail.OptionsView().Footer()) {
        rows.Footer.reserve(columns.size());
        for (TcxGridColumn* c : columns) {
            rows.Footer.push_back(dc.Summary().FooterSummaryItems().FooterText(c));
        }
    }
    return rows;
}

void TcxCustomGridTableView::expandRows(bool recursive)
{
    TcxCustomGridTableView* detail = DetailView();
    if (detail == nullptr) {
        return;
    }
    // The rows' identities and keys are read in one pass first: the master's records lie far
    // apart, and one read between two details' loads waits for memory every time. Loading a
    // detail moves nothing of the master, but the rows are fetched again each time.
    const TField* key = masterKeyField(*detail);
    std::vector<MasterRow> read;
    read.reserve(static_cast<std::size_t>(viewData_.RowCount()));
    for (int i = 0; i < viewData_.RowCount(); ++i) {
        read.push_back(masterRow(viewData_.Rows(i)->RecordIndex(), key));
    }
    for (int i = 0; i < viewData_.RowCount(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        (void)expandRecord(at < read.size() ? read[at] : masterRow(viewData_.Rows(i)->RecordIndex(), key), recursive);
    }
}

bool TcxCustomGridTableView::expandRecord(int recordIndex, bool recursive)
{
    TcxCustomGridTableView* detail = DetailView();
    if (detail == nullptr) {
        return false;
    }
    // masterKeyField may throw before any load.
    return expandRecord(masterRow(recordIndex, masterKeyField(*detail)), recursive);
}

bool TcxCustomGridTableView::expandRecord(const MasterRow& master, bool recursive)
{
    TcxCustomGridTableView* detail = DetailView();
    const std::int64_t id = master.id;
    // A record known to be empty is skipped without querying again.
    if (detail == nullptr || emptyDetails_.count(id) > 0) {
        return false;
    }
    TcxGridDetailRows rows = loadDetail(*detail, master.key);
    // An empty detail marks the record empty until detailsReset, and drops any earlier snapshot.
    if (rows.Rows.empty() && !optionsView_.ExpandButtonsForEmptyDetails()) {
        emptyDetails_.insert(id);
        expanded_.erase(id);
        return false;
    }
    if (recursive) {
        // The detail's rows now belong to this master, since loadDetail has just opened its query.
        detail->ViewData().Expand(true);
    }
    // This replaces any earlier snapshot of the same record.
    expanded_[id] = std::move(rows);
    return true;
}

void TcxCustomGridTableView::collapseRecord(int recordIndex, bool recursive)
{
    // Erasing a record that is not expanded does nothing.
    expanded_.erase(dataController_.identityOf(recordIndex));
    if (recursive) {
        if (TcxCustomGridTableView* detail = DetailView()) {
            // The detail's current rows belong to whichever master was loaded last.
            detail->ViewData().Collapse(true);
        }
    }
}

void TcxCustomGridTableView::detailsReset()
{
    expanded_.clear();
    // Afterwards every record is expandable again and all snapshots are gone.
    emptyDetails_.clear();
}

// --- column creation ---

TcxGridColumn* TcxGridTableView::CreateColumn()
{
    auto* c = new TcxGridColumn(ColumnOwner(), this);
    AddColumn(c);
    return c;
}

TcxGridDBColumn* TcxGridDBTableView::CreateColumn()
{
    auto* c = new TcxGridDBColumn(ColumnOwner(), this);
    AddColumn(c);
    return c;
}

TcxGridDBColumn* TcxGridDBTableView::Columns(int i) const
{
    return static_cast<TcxGridDBColumn*>(TcxCustomGridTableView::Columns(i));
}

TcxGridDBColumn* TcxGridDBTableView::GetColumnByFieldName(const std::string& fieldName) const
{
    return static_cast<TcxGridDBColumn*>(TcxCustomGridTableView::GetColumnByFieldName(fieldName));
}
