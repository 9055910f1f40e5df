// Footer summaries: totals over the rows the view shows, and their footer texts.
#include "grid/Summary.h"

#include <algorithm>

#include "db/DataSet.h"
#include "db/Field.h"
#include "grid/DataController.h"
#include "grid/TableView.h"
#include "rtl/SysUtils.h"

TcxDataSummaryItem::~TcxDataSummaryItem() = default;

// Scans the owner's items by address, so the cost grows with the number of items; gives -1 when
// this item is not in its owner's list.
int TcxDataSummaryItem::Index() const
{
    const auto& items = owner_.items_;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

// A field name takes precedence over the column. It is looked up only while the dataset is open,
// so a closed or absent dataset gives null even when the column has a bound field. Without a name,
// the column's bound field is used, or null without a column.
TField* fieldOf(const TcxDataSummaryItem& item, const TcxGridDBDataController& dc)
{
    if (!item.FieldName().empty()) {
        TDataSet* ds = dc.DataSet();
        return ds != nullptr && ds->Active() ? ds->FindField(item.FieldName()) : nullptr;
    }
    return item.Column() != nullptr ? item.Column()->DataBinding().Field() : nullptr;
}

}  // namespace

Variant TcxDataSummaryItem::Value() const
{
    const TcxGridDBDataController& dc = owner_.controller_;
    TField* field = fieldOf(*this, dc);
    int rows = dc.RowCount();
    // skNone gives Null before any row is read.
    if (kind_ == skNone) {
        return Variant::Null();
    }
    // With no field, no value can be checked. Count is then every shown row, sum is 0.0, and min,
    // max and average are Null.
    if (field == nullptr) {
        if (kind_ == skCount) {
            return Variant(rows);
        }
        return kind_ == skSum ? Variant(0.0) : Variant::Null();
    }
    int count = 0;
    double sum = 0.0;
    Variant best = Variant::Null();
    Variant v;
    // Rows are walked in view order through FilteredRecordIndex, so only the rows the view shows
    // take part.
    for (int r = 0; r < rows; ++r) {
        dc.RecordValue(dc.FilteredRecordIndex(r), *field, v);
        // Null and empty values are neither counted nor summed. For 2, null and 4: count 2, sum 6,
        // average 3.
        if (v.IsNull() || v.IsEmpty()) {
            continue;
        }
        ++count;
        switch (kind_) {
            case skSum:
            case skAverage:
                sum += v.AsFloat();
                break;
            case skMin:
                // The first non-null value seeds best. The comparison is strict, so on a tie the
                // earlier row's value stays.
                if (best.IsNull() || v < best) {
                    best = v;
                }
                break;
            case skMax:
                if (best.IsNull() || best < v) {
                    best = v;
                }
                break;
            default:
                break;
        }
    }
    switch (kind_) {
        case skCount:
            return Variant(count);
        case skSum:
            return Variant(sum);
        case skAverage:
            // With no non-null values, the average is Null, which avoids dividing by zero.
            return count == 0 ? Variant::Null() : Variant(sum / count);
        default:
            // Min and max give best, which stays Null when no row had a value.
            return best;
    }
}

std::string TcxDataSummaryItem::Text() const
{
    Variant v = Value();
    std::string text;
    if (!v.IsNull() && !v.IsEmpty()) {
        // A format takes precedence: dates go through FormatDateTime and numbers through
        // FormatFloat, so a formatted count is also printed as a float.
        if (!format_.empty() && v.Type() == varDate) {
            text = FormatDateTime(format_, v.AsDateTime());
        } else if (!format_.empty() && v.IsNumeric()) {
            text = FormatFloat(format_, v.AsFloat());
        } else if (kind_ == skCount) {
            text = IntToStr(v.AsInt64());
        } else if (column_ != nullptr && FieldName().empty()) {
            text = column_->TextOfValue(v);
        } else {
            text = v.IsNumeric() ? FloatToStr(v.AsFloat()) : v.AsString();
        }
    }
    // The handler runs even for a Null value, with empty text, and may replace the text. The
    // const_cast exists because Text is const but the handler takes a non-const item.
    if (OnGetText) {
        OnGetText(const_cast<TcxDataSummaryItem*>(this), v, true, text);
    }
    return text;
}

TcxDataSummaryItem* TcxDataSummaryItems::Add()
{
    // The list owns each item through unique_ptr; the returned pointer stays valid until Delete
    // removes that item.
    items_.push_back(std::unique_ptr<TcxDataSummaryItem>(new TcxDataSummaryItem(*this)));
    return items_.back().get();
}

TcxDataSummaryItem* TcxDataSummaryItems::Add(TcxGridColumn* column, TcxSummaryKind kind, const std::string& format)
{
    TcxDataSummaryItem* item = Add();
    item->SetColumn(column);
    item->SetKind(kind);
    item->SetFormat(format);
    return item;
}

TcxDataSummaryItem* TcxDataSummaryItems::Items(int i) const
{
    // An out-of-range index throws rather than returning null.
    if (i < 0 || i >= Count()) {
        throw EcxGridError("Summary item index out of range (" + std::to_string(i) + ")");
    }
    return items_[static_cast<size_t>(i)].get();
}

void TcxDataSummaryItems::Delete(int i)
{
    (void)Items(i);
    // The range check in Items runs first, so a bad index throws before anything is erased. Later
    // items' Index values then drop by one.
    items_.erase(items_.begin() + i);
}

std::vector<TcxDataSummaryItem*> TcxDataSummaryItems::ItemsOfColumn(const TcxGridColumn* column) const
{
    std::vector<TcxDataSummaryItem*> result;
    for (const auto& item : items_) {
        // Only items in the footer position are matched; other positions are left out.
        if (item->Column() == column && item->Position() == spFooter) {
            result.push_back(item.get());
        }
    }
    return result;
}

std::string TcxDataSummaryItems::FooterText(const TcxGridColumn* column) const
{
    std::string text;
    for (const auto& item : items_) {
        if (item->Column() == column && item->Position() == spFooter) {
            // Several footer items of one column are joined by single spaces, for example "12
            // 3.5".
            if (!text.empty()) {
                text += ' ';
            }
            text += item->Text();
        }
    }
    return text;
}

void TcxDataSummaryItems::columnRemoved(const void* column)
{
    for (auto& item : items_) {
        // The column is matched by address only. Its items stay in the list with no column;
        // without a field name they then count all shown rows, or give 0.0 or Null.
        if (static_cast<const void*>(item->Column()) == column) {
            item->SetColumn(nullptr);
        }
    }
}
