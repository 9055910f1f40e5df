// Footer summaries of a view: each item totals one field over the rows the view shows (its own
// FieldName, else its column's field) and formats the result with FormatFloat's display formats
// ("Total:,0", ",0.00;(,0.00)"). A sum over no rows is 0; a minimum, maximum or average is Null.
// Count counts the rows whose value is not Null (every row when the item has no field).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grid/Export.h"
#include "grid/GridTypes.h"

class TcxGridDBDataController;
class TcxDataSummaryItems;

class GRID_API TcxDataSummaryItem : public TObject {
public:
    ~TcxDataSummaryItem() override;

    [[nodiscard]] int Index() const;
    [[nodiscard]] TcxSummaryKind Kind() const { return kind_; }
    void SetKind(TcxSummaryKind k) { kind_ = k; }
    [[nodiscard]] const std::string& Format() const { return format_; }
    void SetFormat(const std::string& f) { format_ = f; }
    [[nodiscard]] TcxSummaryPosition Position() const { return position_; }
    void SetPosition(TcxSummaryPosition p) { position_ = p; }
    [[nodiscard]] const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& n) { fieldName_ = n; }
    // The column the footer shows it under (and whose field it totals without a FieldName).
    [[nodiscard]] TcxGridColumn* Column() const { return column_; }
    void SetColumn(TcxGridColumn* c) { column_ = c; }

    // The computed value and its footer text (after OnGetText).
    [[nodiscard]] Variant Value() const;
    [[nodiscard]] std::string Text() const;

    TcxSummaryGetTextEvent OnGetText;

private:
    friend class TcxDataSummaryItems;
    explicit TcxDataSummaryItem(TcxDataSummaryItems& owner) : owner_(owner) {}
    TcxDataSummaryItems& owner_;
    TcxSummaryKind kind_ = skSum;
    std::string format_;
    TcxSummaryPosition position_ = spFooter;
    std::string fieldName_;
    TcxGridColumn* column_ = nullptr;
};

using TcxGridDBTableSummaryItem = TcxDataSummaryItem;

class GRID_API TcxDataSummaryItems {
public:
    explicit TcxDataSummaryItems(TcxGridDBDataController& controller) : controller_(controller) {}
    TcxDataSummaryItems(const TcxDataSummaryItems&) = delete;
    TcxDataSummaryItems& operator=(const TcxDataSummaryItems&) = delete;

    TcxDataSummaryItem* Add();
    // A new item totalling `column` with `kind` and `format`.
    TcxDataSummaryItem* Add(TcxGridColumn* column, TcxSummaryKind kind, const std::string& format);
    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] TcxDataSummaryItem* Items(int i) const;
    void Delete(int i);
    void Clear() { items_.clear(); }
    // The items shown under `column`, in item order.
    [[nodiscard]] std::vector<TcxDataSummaryItem*> ItemsOfColumn(const TcxGridColumn* column) const;
    // Their texts as the footer shows them, a blank apart.
    [[nodiscard]] std::string FooterText(const TcxGridColumn* column) const;
    [[nodiscard]] TcxGridDBDataController& DataController() const { return controller_; }

private:
    friend class TcxDataSummaryItem;
    friend class TcxCustomGridTableView;
    void columnRemoved(const void* column);
    TcxGridDBDataController& controller_;
    std::vector<std::unique_ptr<TcxDataSummaryItem>> items_;
};

class GRID_API TcxDataSummary {
public:
    explicit TcxDataSummary(TcxGridDBDataController& controller) : footer_(controller) {}
    TcxDataSummaryItems& FooterSummaryItems() { return footer_; }
    [[nodiscard]] const TcxDataSummaryItems& FooterSummaryItems() const { return footer_; }
    [[nodiscard]] Variant FooterSummaryValues(int i) const { return footer_.Items(i)->Value(); }
    [[nodiscard]] std::string FooterSummaryTexts(int i) const { return footer_.Items(i)->Text(); }

private:
    TcxDataSummaryItems footer_;
};
