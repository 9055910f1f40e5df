// The data controller of a view bound to a data source: the dataset's records (in dataset order,
// the record being inserted included at its place), their values and display texts by item, the
// rows the view shows in view order (after the view's sort), and the focused record, kept in step
// with the dataset's current record both ways. Sorting never moves the dataset.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/Export.h"
#include "grid/GridTypes.h"
#include "grid/Summary.h"

class TDataSet;
class TDataSource;
class TField;
class TcxGridDataLink;

enum TcxFilterOperatorKind { foEqual, foNotEqual, foLess, foLessEqual, foGreater, foGreaterEqual, foLike };

// The view's own filter, the user's: items over the view's columns, all of which a record must
// meet while the filter is active. The rows, the footers and the walks over the rows follow it;
// the dataset is not filtered. foLike takes "%" for any text and compares without case.
class GRID_API TcxDataFilterCriteria {
public:
    explicit TcxDataFilterCriteria(TcxGridDBDataController& controller) : controller_(controller) {}
    void AddItem(TcxCustomGridTableItem* item, TcxFilterOperatorKind op, const Variant& value,
                 const std::string& displayValue = "");
    void Clear();
    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] bool Active() const { return active_; }
    void SetActive(bool active);
    // The filter as the user reads it: "Caption = text and ...".
    [[nodiscard]] std::string FilterText() const;
    // The filter, while active, also filters the dataset (on top of the dataset's own filtering)
    // until RemoveFromDataSet gives the dataset its own filtering back.
    void ApplyToDataSet();
    void RemoveFromDataSet();
    [[nodiscard]] bool AppliedToDataSet() const { return applied_; }

private:
    friend class TcxGridDBDataController;
    friend class TcxCustomGridTableView;
    struct Item {
        TcxCustomGridTableItem* item;
        TcxFilterOperatorKind op;
        Variant value;
        std::string display;
    };
    [[nodiscard]] bool accepts(int recordIndex) const;
    // Whether the values `value` gives for the items' fields meet every item.
    [[nodiscard]] bool meets(const std::function<Variant(TField&)>& value) const;
    void columnRemoved(const void* column);
    TcxGridDBDataController& controller_;
    std::vector<Item> items_;
    bool active_ = false;
    bool applied_ = false;
    std::function<void(TDataSet*, bool&)> savedFilterRecord_;
    bool savedFiltered_ = false;
};

// How a detail view's data is loaded: in SQL mode the detail query holds one master's rows, its
// parameter named like DetailKeyFieldNames taking the master's MasterKeyFieldNames value.
class GRID_API TcxDBDataModeController {
public:
    [[nodiscard]] bool DetailInSQLMode() const { return detailInSQLMode_; }
    void SetDetailInSQLMode(bool v) { detailInSQLMode_ = v; }

private:
    bool detailInSQLMode_ = false;
};

class GRID_API TcxGridDBDataController {
public:
    explicit TcxGridDBDataController(TcxCustomGridTableView& view);
    ~TcxGridDBDataController();
    TcxGridDBDataController(const TcxGridDBDataController&) = delete;
    TcxGridDBDataController& operator=(const TcxGridDBDataController&) = delete;

    [[nodiscard]] TDataSource* DataSource() const;
    void SetDataSource(TDataSource* dataSource);
    [[nodiscard]] TDataSet* DataSet() const;  // nullptr without a data source
    [[nodiscard]] const std::string& KeyFieldNames() const { return keyFieldNames_; }
    void SetKeyFieldNames(const std::string& names) { keyFieldNames_ = names; }
    // Of a detail view: its own field and the master's field that tie a detail row to its master.
    [[nodiscard]] const std::string& DetailKeyFieldNames() const { return detailKeyFieldNames_; }
    void SetDetailKeyFieldNames(const std::string& names) { detailKeyFieldNames_ = names; }
    [[nodiscard]] const std::string& MasterKeyFieldNames() const { return masterKeyFieldNames_; }
    void SetMasterKeyFieldNames(const std::string& names) { masterKeyFieldNames_ = names; }
    TcxDBDataModeController& DataModeController() { return dataModeController_; }
    TcxDataFilterCriteria& Filter() { return filter_; }
    [[nodiscard]] const TcxDataFilterCriteria& Filter() const { return filter_; }

    // Records, in dataset order (0-based); 0 while the dataset is closed.
    [[nodiscard]] int RecordCount() const;
    [[nodiscard]] Variant Values(int recordIndex, int itemIndex) const;
    // Moves the dataset to the record, puts it into edit and sets the item's field (Post stores it).
    void SetValues(int recordIndex, int itemIndex, const Variant& value);
    [[nodiscard]] std::string DisplayTexts(int recordIndex, int itemIndex) const;

    // Rows the view shows, in view order; each is one record.
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] int FilteredRecordCount() const { return RowCount(); }
    [[nodiscard]] int FilteredRecordIndex(int rowIndex) const;
    // -1 when the record is not shown.
    [[nodiscard]] int GetRowIndexByRecordIndex(int recordIndex, bool makeVisible = false) const;

    // The dataset's current record; -1 when there is none. Setting it moves the dataset.
    [[nodiscard]] int FocusedRecordIndex() const;
    void SetFocusedRecordIndex(int recordIndex);
    [[nodiscard]] int FocusedRowIndex() const;
    void SetFocusedRowIndex(int rowIndex);

    [[nodiscard]] TField* GetItemField(int itemIndex) const;
    [[nodiscard]] TcxCustomGridTableItem* GetItemByFieldName(const std::string& fieldName) const;

    void Edit();
    void Post();
    void Cancel();
    [[nodiscard]] bool IsEditing() const;
    void ClearSorting();

    TcxDataSummary& Summary() { return summary_; }
    [[nodiscard]] const TcxDataSummary& Summary() const { return summary_; }
    [[nodiscard]] TcxCustomGridTableView& GridView() const { return view_; }

    // The value of `field` in a record (the edit or insert buffer for the current record).
    [[nodiscard]] Variant RecordValue(int recordIndex, const TField& field) const;
    void RecordValue(int recordIndex, const TField& field, Variant& out) const;
    // Something changed that alters the rows (sort order, a column's field): rebuilt on next use.
    void Invalidate() { rowsValid_ = false; }

private:
    friend class TcxGridDataLink;
    friend class TcxCustomGridRecord;
    friend class TcxDataFilterCriteria;
    friend class TcxCustomGridTableView;
    [[nodiscard]] std::string displayText(int recordIndex, int itemIndex, TcxCustomGridRecord* record) const;
    // The same for a column whose field (null for none) was found before, for a valid record;
    // the value is read into `value`, whose buffer serves cell after cell.
    [[nodiscard]] std::string displayText(int recordIndex, TcxGridColumn& column, const TField* field,
                                          TcxCustomGridRecord* record, Variant& value) const;
    void dataChanged();
    void activeChanged();
    void ensureRows() const;
    [[nodiscard]] int insertIndex() const;             // the record being inserted, -1 when none
    [[nodiscard]] int recNoOf(int recordIndex) const;  // 1-based dataset position, 0 for the insert buffer
    [[nodiscard]] std::int64_t identityOf(int recordIndex) const;
    void checkRecordIndex(int recordIndex) const;

    TcxCustomGridTableView& view_;
    std::unique_ptr<TcxGridDataLink> link_;
    std::string keyFieldNames_;
    std::string detailKeyFieldNames_;
    std::string masterKeyFieldNames_;
    TcxDBDataModeController dataModeController_;
    TcxDataFilterCriteria filter_{*this};
    TcxDataSummary summary_{*this};
    mutable std::vector<int> rows_;  // record index per row
    mutable bool rowsValid_ = false;
    std::int64_t focusedIdentity_ = 0;
    int focusedRecord_ = -1;
    int recordCount_ = 0;
    int lastState_ = 0;  // the dataset's state at the last notification (TDataSetState)
};
