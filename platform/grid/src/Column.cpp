// Columns: their place in the view, their sort, and the text of their values.
#include "grid/Column.h"

#include <algorithm>

#include "db/DataSet.h"
#include "db/Field.h"
#include "grid/TableView.h"
#include "grid/Styles.h"
#include "rtl/SysUtils.h"

void TcxGridColumnStyles::SetContent(TcxStyle* style)
{
    content_ = style;
    // Registers the view for the style's free notification, so the view learns when the style is
    // destroyed.
    if (style != nullptr && item_.GridView() != nullptr) {
        style->FreeNotification(item_.GridView());
    }
}

void TcxGridItemDBDataBinding::SetFieldName(const std::string& name)
{
    fieldName_ = name;
    // Resetting foundIn_ forces the next Field() call to look the name up again. The controller is
    // invalidated because rows sorted or filtered on this column depend on the field.
    foundIn_ = nullptr;
    if (item_.GridView() != nullptr) {
        item_.GridView()->DataController().Invalidate();
    }
}

TField* TcxGridItemDBDataBinding::Field() const
{
    // Returns null for an empty field name, an item without a view, or a missing or closed
    // dataset.
    if (fieldName_.empty() || item_.GridView() == nullptr) {
        return nullptr;
    }
    TDataSet* ds = item_.GridView()->DataController().DataSet();
    if (ds == nullptr || !ds->Active()) {
        return nullptr;
    }
    // Every cell asks for its column's field: the name is looked up again only when the fields changed.
    if (ds != foundIn_ || ds->FieldsStamp() != foundStamp_) {
        found_ = ds->FindField(fieldName_);
        foundIn_ = ds;
        foundStamp_ = ds->FieldsStamp();
    }
    return found_;
}

TcxCustomGridTableItem::TcxCustomGridTableItem(TComponent* owner, TcxCustomGridTableView* view)
    : TComponent(owner), view_(view)
{}

TcxCustomGridTableItem::~TcxCustomGridTableItem()
{
    // Tells the view, so it can drop its references to this column.
    if (view_ != nullptr) {
        view_->columnDestroyed(this);
    }
}

TcxGridColumn::~TcxGridColumn() = default;
TcxGridDBColumn::~TcxGridDBColumn() = default;

// Searches the view's columns by address and returns -1 when the item is not among them or has no
// view.
int TcxCustomGridTableItem::Index() const
{
    if (view_ == nullptr) {
        return -1;
    }
    for (int i = 0; i < view_->ColumnCount(); ++i) {
        if (view_->Columns(i) == this) {
            return i;
        }
    }
    return -1;
}

// The position among the visible columns; -1 when hidden or without a view.
int TcxCustomGridTableItem::VisibleIndex() const
{
    if (view_ == nullptr) {
        return -1;
    }
    auto list = view_->VisibleColumnList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TcxCustomGridTableItem::SetWidth(int w)
{
    // The width never drops below the minimum. For example, with a minimum of 20, SetWidth(10)
    // gives 20.
    width_ = std::max(w, minWidth_);
    widthAssigned_ = true;
}

void TcxCustomGridTableItem::SetMinWidth(int w)
{
    minWidth_ = w;
    // Raising the minimum widens a narrower column. Lowering it leaves the width unchanged.
    width_ = std::max(width_, minWidth_);
}

void TcxCustomGridTableItem::SetVisible(bool v)
{
    visible_ = v;
}

void TcxCustomGridTableItem::SetSortOrder(TcxDataSortOrder order)
{
    if (order == sortOrder_) {
        return;
    }
    TcxDataSortOrder previous = sortOrder_;
    sortOrder_ = order;
    if (view_ != nullptr) {
        // The view receives the previous order together with the column.
        view_->sortChanged(this, previous);
    }
}

void TcxCustomGridTableItem::SetSortIndex(int index)
{
    // Unsorted columns and columns without a view have no sort index to set.
    if (sortOrder_ == soNone || view_ == nullptr) {
        return;
    }
    auto sorted = view_->SortedColumns();
    sorted.erase(std::remove(sorted.begin(), sorted.end(), this), sorted.end());
    // Removes this column, clamps the index to 0..count, reinserts it and renumbers all sorted
    // columns. For example, sorted A, B, C with C moved to 0 gives C=0, A=1, B=2. An index of 9
    // puts C last.
    index = std::clamp(index, 0, static_cast<int>(sorted.size()));
    sorted.insert(sorted.begin() + index, static_cast<TcxGridColumn*>(this));
    for (size_t i = 0; i < sorted.size(); ++i) {
        sorted[i]->sortIndex_ = static_cast<int>(i);
    }
    view_->DataController().Invalidate();
}

namespace {

// The column's display format for a date or number (a date editor's text that reads as one
// included); false when it has none for this value.
bool formatted(const TcxGridColumnProperties& properties, const Variant& value, std::string& text)
{
    const std::string& format = properties.DisplayFormat();
    if (format.empty()) {
        return false;
    }
    // Tries three cases in order: a date variant, a date edit's text that parses as a date, then a
    // number. Text of any other kind returns false, so the caller falls back to the field.
    if (value.Type() == varDate) {
        text = FormatDateTime(format, value.AsDateTime());
        return true;
    }
    TDateTime data = 0;
    if (properties.IsDateEdit() && value.IsText() && TryStrToDateTime(value.AsString(), data)) {
        text = FormatDateTime(format, data);
        return true;
    }
    if (value.IsNumeric()) {
        text = FormatFloat(format, value.AsFloat());
        return true;
    }
    return false;
}

}  // namespace

std::string TcxCustomGridTableItem::TextOfValue(const Variant& value) const
{
    // Null and empty values show as empty text. A display format comes first, then the field of
    // the column's binding.
    if (value.IsNull() || value.IsEmpty()) {
        return "";
    }
    std::string text;
    if (formatted(properties_, value, text)) {
        return text;
    }
    return TextOfValue(value, binding_.Field());
}

std::string TcxCustomGridTableItem::TextOfValue(const Variant& value, const TField* field) const
{
    if (value.IsNull() || value.IsEmpty()) {
        return "";
    }
    std::string text;
    if (formatted(properties_, value, text)) {
        return text;
    }
    // Uses the field's text when there is a field; without one, the variant's own string.
    if (field != nullptr) {
        return field->TextOf(value, true);
    }
    return value.AsString();
}
