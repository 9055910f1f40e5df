// The data controller: the dataset's records as the view sees them, sorted into rows, and the
// focus kept in step with the dataset's cursor through a data link.
#include "grid/DataController.h"

#include <algorithm>
#include <numeric>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "grid/TableView.h"
#include "rtl/SysUtils.h"

// Forwards the dataset's notifications to the controller. Activation goes through activeChanged;
// every other notification only calls dataChanged.
class TcxGridDataLink : public TDataLink {
public:
    explicit TcxGridDataLink(TcxGridDBDataController& controller) : controller_(controller) {}

protected:
    void ActiveChanged() override { controller_.activeChanged(); }
    void StateChanged() override { controller_.dataChanged(); }
    void DataSetChanged() override { controller_.dataChanged(); }
    void DataSetScrolled(int) override { controller_.dataChanged(); }
    void RecordChanged(TField*) override { controller_.dataChanged(); }
    void LayoutChanged() override { controller_.dataChanged(); }
    // The record is about to be stored: the cell editor's text goes into its field first.
    void UpdateData() override { controller_.view_.postEditor(false); }

private:
    TcxGridDBDataController& controller_;
};

namespace {

// Text keys come folded to upper case (see ensureRows); other kinds by value. Null comes first.
int compareValues(const Variant& a, const Variant& b)
{
    // Returns -1, 0 or 1. Null or empty sorts before any value, for example Null against 5 gives
    // -1. Two nulls are equal. Mixed text and non-text fall through to the variant operators.
    bool an = a.IsNull() || a.IsEmpty();
    bool bn = b.IsNull() || b.IsEmpty();
    if (an || bn) {
        return an == bn ? 0 : (an ? -1 : 1);
    }
    if (a.IsText() && b.IsText()) {
        int c = a.AsString().compare(b.AsString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (a < b) {
        return -1;
    }
    return b < a ? 1 : 0;
}

}  // namespace

TcxGridDBDataController::TcxGridDBDataController(TcxCustomGridTableView& view)
    : view_(view), link_(std::make_unique<TcxGridDataLink>(*this))
{}

TcxGridDBDataController::~TcxGridDBDataController() = default;

TDataSource* TcxGridDBDataController::DataSource() const
{
    return link_->DataSource();
}

void TcxGridDBDataController::SetDataSource(TDataSource* dataSource)
{
    link_->SetDataSource(dataSource);
    // Refreshes rows and focus for the new source right away.
    dataChanged();
}

TDataSet* TcxGridDBDataController::DataSet() const
{
    return link_->DataSet();
}

int TcxGridDBDataController::insertIndex() const
{
    // The record index of the insert buffer, which is RecNo - 1 while inserting, and -1 otherwise.
    TDataSet* ds = DataSet();
    if (ds == nullptr || ds->State() != dsInsert) {
        return -1;
    }
    return ds->RecNo() - 1;
}

int TcxGridDBDataController::RecordCount() const
{
    TDataSet* ds = DataSet();
    if (ds == nullptr || !ds->Active()) {
        return 0;
    }
    // The insert buffer counts as one more record. For example, 10 stored records while inserting
    // gives 11.
    return ds->RecordCount() + (insertIndex() >= 0 ? 1 : 0);
}

int TcxGridDBDataController::recNoOf(int recordIndex) const
{
    // Maps a record index to a dataset RecNo, with 0 standing for the insert buffer. For example,
    // with the buffer at index 3, index 2 gives RecNo 3, index 3 gives 0, and index 5 gives RecNo
    // 5.
    int ins = insertIndex();
    if (ins < 0 || recordIndex < ins) {
        return recordIndex + 1;
    }
    return recordIndex == ins ? 0 : recordIndex;
}

std::int64_t TcxGridDBDataController::identityOf(int recordIndex) const
{
    // Returns 0 for no record, -1 for the insert buffer, and the bookmark id otherwise.
    // dataChanged compares these identities.
    if (recordIndex < 0) {
        return 0;
    }
    int recNo = recNoOf(recordIndex);
    return recNo == 0 ? -1 : DataSet()->BookmarkAt(recNo).id;
}

void TcxGridDBDataController::checkRecordIndex(int recordIndex) const
{
    // The valid range includes the insert buffer.
    if (recordIndex < 0 || recordIndex >= RecordCount()) {
        throw EcxGridError("Record index out of range (" + std::to_string(recordIndex) + ")");
    }
}

Variant TcxGridDBDataController::RecordValue(int recordIndex, const TField& field) const
{
    Variant value;
    RecordValue(recordIndex, field, value);
    return value;
}

void TcxGridDBDataController::RecordValue(int recordIndex, const TField& field, Variant& out) const
{
    // The insert buffer's value comes from the field itself. Stored records are read by position
    // through ValueAt.
    int recNo = recNoOf(recordIndex);
    if (recNo == 0) {
        out = field.Value();
        return;
    }
    DataSet()->ValueAt(recNo, field, out);
}

TField* TcxGridDBDataController::GetItemField(int itemIndex) const
{
    return view_.Columns(itemIndex)->DataBinding().Field();
}

TcxCustomGridTableItem* TcxGridDBDataController::GetItemByFieldName(const std::string& fieldName) const
{
    return view_.GetColumnByFieldName(fieldName);
}

Variant TcxGridDBDataController::Values(int recordIndex, int itemIndex) const
{
    checkRecordIndex(recordIndex);
    TField* f = GetItemField(itemIndex);
    // A column without a field reads as Null.
    return f == nullptr ? Variant::Null() : RecordValue(recordIndex, *f);
}

void TcxGridDBDataController::SetValues(int recordIndex, int itemIndex, const Variant& value)
{
    checkRecordIndex(recordIndex);
    TField* f = GetItemField(itemIndex);
    if (f == nullptr) {
        throw EcxGridError("The column " + std::to_string(itemIndex) + " shows no field");
    }
    // Field writes go to the current record, so the record is focused and put into edit first. A
    // column with no field throws before anything moves.
    SetFocusedRecordIndex(recordIndex);
    Edit();
    f->SetValue(value);
}

std::string TcxGridDBDataController::DisplayTexts(int recordIndex, int itemIndex) const
{
    TcxCustomGridRecord* record = nullptr;
    // The row is looked up only when OnGetDisplayText is set, since only that handler takes the
    // record. A filtered-out record gives it null.
    if (view_.Columns(itemIndex)->OnGetDisplayText) {
        int row = GetRowIndexByRecordIndex(recordIndex);
        record = row >= 0 ? view_.ViewData().Rows(row) : nullptr;
    }
    return displayText(recordIndex, itemIndex, record);
}

std::string TcxGridDBDataController::displayText(int recordIndex, int itemIndex, TcxCustomGridRecord* record) const
{
    checkRecordIndex(recordIndex);
    Variant value;
    return displayText(recordIndex, *view_.Columns(itemIndex), GetItemField(itemIndex), record, value);
}

std::string TcxGridDBDataController::displayText(int recordIndex, TcxGridColumn& column, const TField* field,
                                                 TcxCustomGridRecord* record, Variant& value) const
{
    // value receives the raw record value for the caller. The handler may then rewrite the text.
    if (field == nullptr) {
        value.SetNull();
    } else {
        RecordValue(recordIndex, *field, value);
    }
    std::string text = column.TextOfValue(value, field);
    if (column.OnGetDisplayText) {
        column.OnGetDisplayText(&column, record, text);
    }
    return text;
}

void TcxGridDBDataController::ensureRows() const
{
    // Rebuilt only after dataChanged clears rowsValid_. rows_ starts as 0..n-1, loses records the
    // active filter rejects, then is sorted by the sorted columns.
    if (rowsValid_) {
        return;
    }
    int n = RecordCount();
    rows_.resize(static_cast<size_t>(n));
    std::iota(rows_.begin(), rows_.end(), 0);
    if (filter_.Active() && filter_.Count() > 0) {
        rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [this](int r) { return !filter_.accepts(r); }),
                    rows_.end());
        n = static_cast<int>(rows_.size());
    }
    auto sorted = view_.SortedColumns();
    // Sorting needs at least two rows and one sorted column. Sorted columns without a field add no
    // key.
    if (n > 1 && !sorted.empty()) {
        // The keys are read once: a record's values do not change while it is being sorted.
        struct Key {
            TField* field;
            bool descending;
            std::vector<Variant> values;
        };
        std::vector<Key> keys;
        for (TcxGridColumn* c : sorted) {
            TField* f = c->DataBinding().Field();
            if (f == nullptr) {
                continue;
            }
            Key k{f, c->SortOrder() == soDescending, {}};
            // Keys cover every record, not only the filtered ones, so the comparison can index
            // them directly by record index.
            const int records = RecordCount();
            k.values.reserve(static_cast<size_t>(records));
            for (int r = 0; r < records; ++r) {
                Variant v = RecordValue(r, *f);
                // Folded once here rather than on every comparison: text sorts without case.
                k.values.push_back(v.IsText() ? Variant(AnsiUpperCase(v.AsString())) : v);
            }
            keys.push_back(std::move(k));
        }
        // stable_sort keeps record order for rows whose keys are all equal.
        std::stable_sort(rows_.begin(), rows_.end(), [&keys](int a, int b) {
            for (const Key& k : keys) {
                int c = compareValues(k.values[static_cast<size_t>(a)], k.values[static_cast<size_t>(b)]);
                if (c != 0) {
                    // Descending reverses only this key, which also puts nulls last.
                    return k.descending ? c > 0 : c < 0;
                }
            }
            return false;
        });
    }
    rowsValid_ = true;
}

int TcxGridDBDataController::RowCount() const
{
    ensureRows();
    return static_cast<int>(rows_.size());
}

int TcxGridDBDataController::FilteredRecordIndex(int rowIndex) const
{
    // Maps a row to its record and throws for a row outside the rows.
    ensureRows();
    if (rowIndex < 0 || rowIndex >= static_cast<int>(rows_.size())) {
        throw EcxGridError("Row index out of range (" + std::to_string(rowIndex) + ")");
    }
    return rows_[static_cast<size_t>(rowIndex)];
}

int TcxGridDBDataController::GetRowIndexByRecordIndex(int recordIndex, bool) const
{
    ensureRows();
    // A linear search that gives -1 for a record removed by the filter.
    auto it = std::find(rows_.begin(), rows_.end(), recordIndex);
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

int TcxGridDBDataController::FocusedRecordIndex() const
{
    TDataSet* ds = DataSet();
    if (ds == nullptr || !ds->Active() || RecordCount() == 0) {
        return -1;
    }
    // While inserting, RecNo points at the buffer, so this equals insertIndex.
    return ds->RecNo() - 1;
}

void TcxGridDBDataController::SetFocusedRecordIndex(int recordIndex)
{
    // Focusing the record already focused does nothing. Otherwise the index is range-checked
    // before the dataset moves.
    if (recordIndex == FocusedRecordIndex()) {
        return;
    }
    checkRecordIndex(recordIndex);
    int recNo = recNoOf(recordIndex);
    // A bookmark survives the post of a pending insert, which shifts the positions.
    DataSet()->GotoBookmark(DataSet()->BookmarkAt(recNo));
}

int TcxGridDBDataController::FocusedRowIndex() const
{
    int rec = FocusedRecordIndex();
    return rec < 0 ? -1 : GetRowIndexByRecordIndex(rec);
}

void TcxGridDBDataController::SetFocusedRowIndex(int rowIndex)
{
    // The row goes through the filtered and sorted order to its record.
    SetFocusedRecordIndex(FilteredRecordIndex(rowIndex));
}

void TcxGridDBDataController::Edit()
{
    TDataSet* ds = DataSet();
    if (ds == nullptr) {
        throw EcxGridError("The view has no dataset");
    }
    // Only a browsing dataset is put into edit. One already editing or inserting is left as it is.
    if (ds->State() == dsBrowse) {
        ds->Edit();
    }
}

void TcxGridDBDataController::Post()
{
    TDataSet* ds = DataSet();
    // Does nothing unless the dataset is editing or inserting.
    if (ds != nullptr && (ds->State() == dsEdit || ds->State() == dsInsert)) {
        ds->Post();
    }
}

void TcxGridDBDataController::Cancel()
{
    TDataSet* ds = DataSet();
    // Does nothing unless the dataset is editing or inserting.
    if (ds != nullptr && (ds->State() == dsEdit || ds->State() == dsInsert)) {
        ds->Cancel();
    }
}

bool TcxGridDBDataController::IsEditing() const
{
    TDataSet* ds = DataSet();
    return ds != nullptr && (ds->State() == dsEdit || ds->State() == dsInsert);
}

void TcxGridDBDataController::ClearSorting()
{
    // Each column is reset through SetSortOrder, which notifies the view for each one.
    for (TcxGridColumn* c : view_.SortedColumns()) {
        c->SetSortOrder(soNone);
    }
}

void TcxGridDBDataController::activeChanged()
{
    // Details are reset before the rows and focus are refreshed.
    view_.detailsReset();
    dataChanged();
}

void TcxGridDBDataController::dataChanged()
{
    // Invalidates the rows and records the focused record, its identity and the record count. It
    // tells the view whether focus moved, then reports state transitions.
    rowsValid_ = false;
    int previous = focusedRecord_;
    int previousCount = recordCount_;
    std::int64_t identity = identityOf(FocusedRecordIndex());
    focusedRecord_ = FocusedRecordIndex();
    recordCount_ = RecordCount();
    // For example, a buffer at index 3 has identity -1. After its post it has a bookmark id, while
    // index 3 and the count stay the same, so it is not treated as moved.
    bool moved = identity != focusedIdentity_;
    // A posted insert is the same record as the buffer it was: same place, same number of records.
    if (moved && focusedIdentity_ == -1 && identity > 0 && previous == focusedRecord_ &&
        previousCount == recordCount_) {
        moved = false;
    }
    focusedIdentity_ = identity;
    view_.changed(moved, previous);
    const TDataSet* ds = DataSet();
    // A missing dataset counts as inactive.
    const TDataSetState state = ds != nullptr ? ds->State() : dsInactive;
    const auto before = static_cast<TDataSetState>(lastState_);
    const bool wasEditing = before == dsEdit || before == dsInsert;
    lastState_ = static_cast<int>(state);
    // recordInserted fires once, on entering insert from any other state. editingEnded fires on
    // leaving edit or insert for a non-editing state.
    if (state == dsInsert && before != dsInsert) {
        view_.recordInserted();
    } else if (wasEditing && state != dsEdit && state != dsInsert) {
        view_.editingEnded();
    }
}

// --- the view's filter ---

namespace {

// "%" stands for any text; the comparison ignores case.
bool likeMatches(const std::string& text, const std::string& pattern)
{
    const std::string t = AnsiUpperCase(text);
    const std::string p = AnsiUpperCase(pattern);
    // star remembers the last "%" and mark the text position where its match began. On a mismatch,
    // the "%" takes one more character and matching resumes. For example, "abx" against "a%c"
    // fails, while "abc" matches.
    size_t ti = 0;
    size_t pi = 0;
    size_t star = std::string::npos;
    size_t mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == '%') {
            star = pi++;
            mark = ti;
        } else if (pi < p.size() && p[pi] == t[ti]) {
            ++pi;
            ++ti;
        } else if (star != std::string::npos) {
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    // Trailing "%" signs match empty text.
    while (pi < p.size() && p[pi] == '%') {
        ++pi;
    }
    return pi == p.size();
}

const char* operatorText(TcxFilterOperatorKind op)
{
    switch (op) {
        case foEqual:
            return "=";
        case foNotEqual:
            return "<>";
        case foLess:
            return "<";
        case foLessEqual:
            return "<=";
        case foGreater:
            return ">";
        case foGreaterEqual:
            return ">=";
        case foLike:
            return "like";
    }
    // The fallback for a kind outside the switch.
    return "?";
}

}  // namespace

void TcxDataFilterCriteria::AddItem(TcxCustomGridTableItem* item, TcxFilterOperatorKind op, const Variant& value,
                                    const std::string& displayValue)
{
    // An empty displayValue shows the value's own text instead. Every change to the criteria tells
    // the view.
    if (item == nullptr) {
        throw EcxGridError("A filter item needs a column");
    }
    items_.push_back({item, op, value, displayValue.empty() ? VarToStr(value) : displayValue});
    controller_.view_.changed();
}

void TcxDataFilterCriteria::Clear()
{
    items_.clear();
    controller_.view_.changed();
}

void TcxDataFilterCriteria::SetActive(bool active)
{
    if (active_ != active) {
        active_ = active;
        controller_.view_.changed();
    }
}

std::string TcxDataFilterCriteria::FilterText() const
{
    std::string text;
    for (const Item& i : items_) {
        // Items are joined with " and ", as in "Qty > 5 and Name like A%".
        text += (text.empty() ? "" : " and ") + i.item->Caption() + " " + operatorText(i.op) + " " + i.display;
    }
    return text;
}

bool TcxDataFilterCriteria::accepts(int recordIndex) const
{
    // Reads the stored record by index, for the in-memory filter of ensureRows.
    return meets([this, recordIndex](TField& f) { return controller_.RecordValue(recordIndex, f); });
}

bool TcxDataFilterCriteria::meets(const std::function<Variant(TField&)>& value) const
{
    // Every item must hold. A column without a field reads as Null.
    for (const Item& i : items_) {
        TField* f = i.item->DataBinding().Field();
        const Variant v = f == nullptr ? Variant::Null() : value(*f);
        if (i.op == foLike) {
            // like fails on Null and compares both sides as text without case.
            if (v.IsNull() || !likeMatches(VarToStr(v), VarToStr(i.value))) {
                return false;
            }
            continue;
        }
        if (v.IsNull() || i.value.IsNull()) {
            // Null meets only "=" Null and "<>" a value.
            const bool equal = v.IsNull() && i.value.IsNull();
            if ((i.op == foEqual && !equal) || (i.op == foNotEqual && equal) ||
                (i.op != foEqual && i.op != foNotEqual)) {
                return false;
            }
            continue;
        }
        // Both sides are non-null here, so the ordering operators use compareValues.
        const int c = compareValues(v, i.value);
        const bool ok = (i.op == foEqual && c == 0) || (i.op == foNotEqual && c != 0) || (i.op == foLess && c < 0) ||
                        (i.op == foLessEqual && c <= 0) || (i.op == foGreater && c > 0) ||
                        (i.op == foGreaterEqual && c >= 0);
        if (!ok) {
            return false;
        }
    }
    return true;
}

void TcxDataFilterCriteria::ApplyToDataSet()
{
    TDataSet* ds = controller_.DataSet();
    // Runs once until RemoveFromDataSet. The dataset's own handler and Filtered flag are saved
    // even when nothing is installed, so removal can restore them.
    if (ds == nullptr || applied_) {
        return;
    }
    applied_ = true;
    savedFilterRecord_ = ds->OnFilterRecord;
    savedFiltered_ = ds->Filtered();
    if (!active_ || items_.empty()) {
        return;
    }
    // The dataset's own handler runs first. The criteria are checked only for records it accepted,
    // reading the current record's field values.
    ds->OnFilterRecord = [this, own = savedFilterRecord_](TDataSet* d, bool& accept) {
        if (own) {
            own(d, accept);
        }
        if (accept) {
            accept = meets([](TField& f) { return f.Value(); });
        }
    };
    // Switching Filtered off and on makes an already filtered dataset apply the new handler.
    if (ds->Filtered()) {
        ds->SetFiltered(false);
    }
    ds->SetFiltered(true);
}

void TcxDataFilterCriteria::RemoveFromDataSet()
{
    TDataSet* ds = controller_.DataSet();
    // Does nothing unless ApplyToDataSet ran. Without a dataset, only the applied mark is reset.
    if (!applied_) {
        return;
    }
    applied_ = false;
    if (ds == nullptr) {
        return;
    }
    ds->OnFilterRecord = savedFilterRecord_;
    savedFilterRecord_ = nullptr;
    // When the flag is unchanged and on, toggling it makes the dataset refilter with the restored
    // handler.
    if (ds->Filtered() != savedFiltered_) {
        ds->SetFiltered(savedFiltered_);
    } else if (ds->Filtered()) {
        ds->SetFiltered(false);
        ds->SetFiltered(true);
    }
}

void TcxDataFilterCriteria::columnRemoved(const void* column)
{
    // Drops every item on the column, comparing addresses only, so a column being destroyed is not
    // dereferenced.
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [column](const Item& i) { return static_cast<const void*>(i.item) == column; }),
                 items_.end());
}
