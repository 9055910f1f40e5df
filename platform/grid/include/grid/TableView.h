// Table views: the columns of a view, its data controller, the rows it shows (view data), its
// options and styles, and the cell drawing that runs the screens' custom-draw handlers. Painting is
// headless: every shown cell is drawn on a recording canvas, and CellStyle tells a test what one
// cell looked like (text, font, brush) after the handler ran.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "grid/Column.h"
#include "grid/DataController.h"
#include "grid/Export.h"
#include "grid/GridTypes.h"
#include "grid/Styles.h"
#include "rtl/Component.h"

class TcxGrid;
class TcxGridLevel;

class GRID_API TcxCustomGridView : public TComponent {
public:
    ~TcxCustomGridView() override;
    // The grid the view was created by, nullptr once the grid is gone.
    [[nodiscard]] TcxGrid* Control() const { return grid_; }
    // The level that shows the view, nullptr when none does.
    [[nodiscard]] TcxGridLevel* Level() const { return level_; }

    TNotifyEvent OnDblClick;

protected:
    TcxCustomGridView(TComponent* owner, TcxGrid* grid);

private:
    friend class TcxGrid;
    friend class TcxGridLevel;
    TcxGrid* grid_;
    TcxGridLevel* level_ = nullptr;
};

// The detail of an expanded master row as it stood when loaded: the detail view's shown column
// captions and the widths the screen gave them (0 for none), its rows' texts in view order and,
// when its footer is on, the footer texts.
struct GRID_API TcxGridDetailRows {
    std::vector<std::string> Captions;
    std::vector<int> Widths;
    std::vector<std::vector<std::string>> Rows;
    std::vector<std::string> Footer;
};

// One record as the view shows it. A pointer stays valid until the view's rows next change.
class GRID_API TcxCustomGridRecord {
public:
    TcxCustomGridRecord(TcxCustomGridTableView& view, int index, int recordIndex)
        : view_(view), index_(index), recordIndex_(recordIndex)
    {}
    virtual ~TcxCustomGridRecord();
    [[nodiscard]] TcxCustomGridTableView& GridView() const { return view_; }
    [[nodiscard]] int Index() const { return index_; }  // row in view order
    [[nodiscard]] int RecordIndex() const { return recordIndex_; }
    [[nodiscard]] int ValueCount() const;
    [[nodiscard]] Variant Values(int itemIndex) const;
    [[nodiscard]] std::string DisplayTexts(int itemIndex) const;
    [[nodiscard]] bool Focused() const;
    [[nodiscard]] bool Selected() const { return Focused(); }
    void Focus();
    // Master rows of a view whose level has a child level: expanding loads the detail (see
    // TcxCustomGridTableView::Expand); a detail known to be empty shows no expand button when the
    // view's ExpandButtonsForEmptyDetails is off, and then does not expand.
    [[nodiscard]] bool Expandable() const;
    [[nodiscard]] bool Expanded() const;
    void SetExpanded(bool expanded);
    void Expand(bool recursive) { SetExpandedRecursive(true, recursive); }
    void Collapse(bool recursive) { SetExpandedRecursive(false, recursive); }
    // What the detail showed when the row was expanded; nullptr while collapsed.
    [[nodiscard]] const TcxGridDetailRows* DetailRows() const;

private:
    friend class TcxGridViewData;
    void SetExpandedRecursive(bool expanded, bool recursive);
    TcxCustomGridTableView& view_;
    int index_;
    int recordIndex_;
};

class GRID_API TcxGridDataRow : public TcxCustomGridRecord {
public:
    using TcxCustomGridRecord::TcxCustomGridRecord;
    ~TcxGridDataRow() override;
};

class GRID_API TcxGridViewData {
public:
    explicit TcxGridViewData(TcxCustomGridTableView& view) : view_(view) {}
    // Every shown row expanded or collapsed (recursive: their details' rows too).
    void Expand(bool recursive);
    void Collapse(bool recursive);
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] TcxCustomGridRecord* Rows(int i) const;
    [[nodiscard]] int RecordCount() const { return RowCount(); }
    [[nodiscard]] TcxCustomGridRecord* Records(int i) const { return Rows(i); }

private:
    friend class TcxCustomGridTableView;
    void ensure() const;
    TcxCustomGridTableView& view_;
    mutable std::vector<std::unique_ptr<TcxCustomGridRecord>> rows_;
    // The rows of the last change, once its event is over: the next rows are these again.
    mutable std::vector<std::unique_ptr<TcxCustomGridRecord>> spare_;
    mutable bool valid_ = false;
};

// What lies under a point of the view (its client coordinates, as the grid's): a data cell of a
// shown row under a shown column, or not.
struct GRID_API TcxGridHitTest {
    bool DataCell = false;
    TcxGridColumn* Column = nullptr;  // the shown column under the point, also over the header
    int RowIndex = -1;                // the shown row, view order; -1 outside the rows
    TcxCustomGridRecord* GridRecord = nullptr;
};

// What a custom-draw handler knows of the cell being drawn.
class GRID_API TcxGridTableDataCellViewInfo {
public:
    TcxGridTableDataCellViewInfo(TcxCustomGridRecord* record, TcxGridColumn* item, TRect bounds, std::string text)
        : record_(record), item_(item), bounds_(bounds), text_(std::move(text))
    {}
    [[nodiscard]] TcxCustomGridRecord* GridRecord() const { return record_; }
    [[nodiscard]] TcxGridColumn* Item() const { return item_; }
    [[nodiscard]] const TRect& Bounds() const { return bounds_; }
    [[nodiscard]] const std::string& Text() const { return text_; }
    [[nodiscard]] Variant Value() const;
    [[nodiscard]] bool Selected() const { return record_->Selected(); }
    [[nodiscard]] bool Focused() const { return record_->Focused(); }

private:
    TcxCustomGridRecord* record_;
    TcxGridColumn* item_;
    TRect bounds_;
    std::string text_;
};

class GRID_API TcxGridTableOptionsView {
public:
    [[nodiscard]] bool Footer() const { return footer_; }
    void SetFooter(bool v) { footer_ = v; }
    [[nodiscard]] bool Header() const { return header_; }
    void SetHeader(bool v) { header_ = v; }
    [[nodiscard]] bool GroupByBox() const { return groupByBox_; }
    void SetGroupByBox(bool v) { groupByBox_ = v; }
    [[nodiscard]] bool ColumnAutoWidth() const { return columnAutoWidth_; }
    void SetColumnAutoWidth(bool v) { columnAutoWidth_ = v; }
    [[nodiscard]] int HeaderHeight() const { return headerHeight_; }  // 0: the default height
    void SetHeaderHeight(int v) { headerHeight_ = v; }
    [[nodiscard]] bool Indicator() const { return indicator_; }
    void SetIndicator(bool v) { indicator_ = v; }
    [[nodiscard]] bool ExpandButtonsForEmptyDetails() const { return expandButtonsForEmptyDetails_; }
    void SetExpandButtonsForEmptyDetails(bool v) { expandButtonsForEmptyDetails_ = v; }
    // The row above the records where the user starts a new one.
    [[nodiscard]] bool NewItemRow() const { return newItemRow_; }
    void SetNewItemRow(bool v) { newItemRow_ = v; }
    // Its text: the one set, else the pack's sGridNewItemRowInfoText.
    [[nodiscard]] std::string NewItemRowInfoText() const;
    void SetNewItemRowInfoText(const std::string& text) { newItemRowInfoText_ = text; }

private:
    bool newItemRow_ = false;
    std::string newItemRowInfoText_;
    bool expandButtonsForEmptyDetails_ = true;
    bool footer_ = false;
    bool header_ = true;
    bool groupByBox_ = true;
    bool columnAutoWidth_ = false;
    int headerHeight_ = 0;
    bool indicator_ = false;
};

class GRID_API TcxGridTableOptionsData {
public:
    [[nodiscard]] bool Editing() const { return editing_; }
    void SetEditing(bool v) { editing_ = v; }
    [[nodiscard]] bool Inserting() const { return inserting_; }
    void SetInserting(bool v) { inserting_ = v; }
    [[nodiscard]] bool Deleting() const { return deleting_; }
    void SetDeleting(bool v) { deleting_ = v; }
    [[nodiscard]] bool Appending() const { return appending_; }
    void SetAppending(bool v) { appending_ = v; }

private:
    bool editing_ = true;
    bool inserting_ = true;
    bool deleting_ = true;
    bool appending_ = false;
};

class GRID_API TcxGridTableOptionsCustomize {
public:
    [[nodiscard]] bool ColumnSorting() const { return columnSorting_; }
    void SetColumnSorting(bool v) { columnSorting_ = v; }
    [[nodiscard]] bool ColumnFiltering() const { return columnFiltering_; }
    void SetColumnFiltering(bool v) { columnFiltering_ = v; }
    [[nodiscard]] bool ColumnMoving() const { return columnMoving_; }
    void SetColumnMoving(bool v) { columnMoving_ = v; }
    [[nodiscard]] bool ColumnGrouping() const { return columnGrouping_; }
    void SetColumnGrouping(bool v) { columnGrouping_ = v; }

private:
    bool columnSorting_ = true;
    bool columnFiltering_ = true;
    bool columnMoving_ = true;
    bool columnGrouping_ = true;
};

class GRID_API TcxGridTableOptionsBehavior {
public:
    [[nodiscard]] bool GoToNextCellOnEnter() const { return goToNextCellOnEnter_; }
    void SetGoToNextCellOnEnter(bool v) { goToNextCellOnEnter_ = v; }
    [[nodiscard]] bool ImmediateEditor() const { return immediateEditor_; }
    void SetImmediateEditor(bool v) { immediateEditor_ = v; }
    // Tab moves between the cells of the focused row (the grid keeps it) instead of the controls.
    [[nodiscard]] bool FocusCellOnTab() const { return focusCellOnTab_; }
    void SetFocusCellOnTab(bool v) { focusCellOnTab_ = v; }
    // A record just inserted or appended gets the focus on its first cell.
    [[nodiscard]] bool FocusFirstCellOnNewRecord() const { return focusFirstCellOnNewRecord_; }
    void SetFocusFirstCellOnNewRecord(bool v) { focusFirstCellOnNewRecord_ = v; }

private:
    bool focusCellOnTab_ = false;
    bool focusFirstCellOnNewRecord_ = false;
    bool goToNextCellOnEnter_ = false;
    bool immediateEditor_ = true;
};

// Styles of a view's cells, applied in this order: Content, then ContentOdd or ContentEven by the
// row's position (row 0 is even), then Selection on the focused row (the system highlight colours
// when no Selection style is set). A style not set (nullptr) changes nothing.
class GRID_API TcxGridTableViewStyles {
public:
    explicit TcxGridTableViewStyles(TcxCustomGridTableView& view) : view_(view) {}
    [[nodiscard]] TcxStyle* Content() const { return content_; }
    void SetContent(TcxStyle* s) { set(content_, s); }
    [[nodiscard]] TcxStyle* ContentOdd() const { return contentOdd_; }
    void SetContentOdd(TcxStyle* s) { set(contentOdd_, s); }
    [[nodiscard]] TcxStyle* ContentEven() const { return contentEven_; }
    void SetContentEven(TcxStyle* s) { set(contentEven_, s); }
    [[nodiscard]] TcxStyle* Selection() const { return selection_; }
    void SetSelection(TcxStyle* s) { set(selection_, s); }
    [[nodiscard]] TcxStyle* Header() const { return header_; }
    void SetHeader(TcxStyle* s) { set(header_, s); }
    [[nodiscard]] TcxStyle* Footer() const { return footer_; }
    void SetFooter(TcxStyle* s) { set(footer_, s); }

private:
    friend class TcxCustomGridTableView;
    void set(TcxStyle*& slot, TcxStyle* style);
    void styleRemoved(const TComponent* style);
    TcxCustomGridTableView& view_;
    TcxStyle* content_ = nullptr;
    TcxStyle* contentOdd_ = nullptr;
    TcxStyle* contentEven_ = nullptr;
    TcxStyle* selection_ = nullptr;
    TcxStyle* header_ = nullptr;
    TcxStyle* footer_ = nullptr;
};

class GRID_API TcxCustomGridTableView : public TcxCustomGridView {
public:
    ~TcxCustomGridTableView() override;

    [[nodiscard]] int ColumnCount() const { return static_cast<int>(columns_.size()); }
    [[nodiscard]] TcxGridColumn* Columns(int i) const;
    [[nodiscard]] int ItemCount() const { return ColumnCount(); }
    [[nodiscard]] TcxGridColumn* Items(int i) const { return Columns(i); }
    // The columns the view shows, in display order.
    [[nodiscard]] int VisibleColumnCount() const;
    [[nodiscard]] TcxGridColumn* VisibleColumns(int i) const;
    [[nodiscard]] virtual std::vector<TcxGridColumn*> VisibleColumnList() const;
    [[nodiscard]] TcxGridColumn* GetColumnByFieldName(const std::string& fieldName) const;
    // The sorted columns in sort order.
    [[nodiscard]] std::vector<TcxGridColumn*> SortedColumns() const;

    TcxGridDBDataController& DataController() { return dataController_; }
    [[nodiscard]] const TcxGridDBDataController& DataController() const { return dataController_; }
    TcxGridViewData& ViewData() { return viewData_; }
    [[nodiscard]] const TcxGridViewData& ViewData() const { return viewData_; }
    TcxGridTableOptionsView& OptionsView() { return optionsView_; }
    TcxGridTableOptionsData& OptionsData() { return optionsData_; }
    TcxGridTableOptionsCustomize& OptionsCustomize() { return optionsCustomize_; }
    TcxGridTableOptionsBehavior& OptionsBehavior() { return optionsBehavior_; }
    [[nodiscard]] const TcxGridTableOptionsView& OptionsView() const { return optionsView_; }
    [[nodiscard]] const TcxGridTableOptionsData& OptionsData() const { return optionsData_; }
    [[nodiscard]] const TcxGridTableOptionsCustomize& OptionsCustomize() const { return optionsCustomize_; }
    [[nodiscard]] const TcxGridTableOptionsBehavior& OptionsBehavior() const { return optionsBehavior_; }
    TcxGridTableViewStyles& Styles() { return styles_; }

    // Cell focus and the cell editor. The focused item is the focused row's focused column
    // (nullptr before the grid first had the focus); moving it posts the editor first.
    [[nodiscard]] TcxGridColumn* FocusedItem() const { return focusedItem_; }
    void SetFocusedItem(TcxGridColumn* column);
    // Whether the user may type into the column's cells: the view and the column allow editing,
    // the column is no check box and not read-only, and it shows a field.
    [[nodiscard]] bool CanEditCell(const TcxGridColumn* column) const;
    // The editor is open on the focused cell with the text typed so far.
    [[nodiscard]] bool IsEditing() const { return editorOpen_; }
    [[nodiscard]] const std::string& EditingText() const { return editorText_; }
    // The user types into the focused cell: the first character replaces the cell's text and puts
    // the record into edit (nothing when the cell cannot be edited or there is no record).
    void TypeIntoCell(const std::string& text);
    void BackspaceInCell();
    // The typed text goes through the column's OnValidate into the field (empty text: Null) and
    // the editor closes; OnEditValueChanged runs, then with ImmediatePost the record is posted.
    // A refusal (Error, or a currency text that is no number) raises EcxGridError with its text,
    // the field keeping its value and the editor staying open. Without an open editor nothing
    // happens.
    void PostEditValue() { postEditor(true); }
    // Closes the editor without writing.
    void CancelEdit();
    // The next (or previous) focusable shown column of the focused row; at either end the focus
    // stays where it is, the editor posted.
    void FocusNextCell(bool goForward);
    // The first (or last) focusable shown column of the focused row, the editor posted.
    void FocusEdgeCell(bool last);
    // The grid's Insert key inserts a record before the focused one (with Inserting on) and
    // Ctrl+Delete deletes the focused record after the pack's confirmation (with Deleting on).
    void InsertRecordKey();
    void DeleteRecordKey();
    // A click on the new-item row: with appending or inserting allowed a record is appended and
    // focused, on its first cell when FocusFirstCellOnNewRecord is on, else on `column`; while a
    // record is being inserted the click focuses its cell under `column`.
    void NewItemRowClick(TcxGridColumn* column);
    // A click on the button of a button-edit cell: the cell is focused and OnButtonClick runs.
    void CellButtonClick(int rowIndex, TcxGridColumn* column);

    // The focused row's record, nullptr when there is none.
    [[nodiscard]] TcxCustomGridRecord* FocusedRecord() const;

    // Draws every shown row (the custom-draw handler runs for each shown cell), with the header
    // and, when on, the footer, as the screen would show them now.
    void Paint(TCanvas& canvas);
    // Draws the one cell of a shown row (view order) and tells how it looked.
    [[nodiscard]] TcxGridCellStyle CellStyle(int rowIndex, const TcxGridColumn* column);
    [[nodiscard]] TRect CellBounds(int rowIndex, const TcxGridColumn* column) const;
    [[nodiscard]] int RowHeight() const { return 18; }
    // What lies under the point (X, Y) of the view.
    [[nodiscard]] TcxGridHitTest GetHitTest(int X, int Y);
    [[nodiscard]] int HeaderRowHeight() const;

    // A click on a column header: with column sorting on, the column becomes the one sort column
    // (ascending first, then the other way on the next click; Shift adds it to the sort, Ctrl
    // takes it out), then OnColumnHeaderClick runs.
    void HeaderClick(TcxGridColumn* column, TShiftState shift = {});
    // A click or a double click on a shown cell: the row is focused, then the events run.
    void CellClick(int rowIndex, TcxGridColumn* column);
    void CellDblClick(int rowIndex, TcxGridColumn* column);
    // The user toggles a check-box cell: the row is focused, the record goes into edit, the field
    // takes the other value, OnChange and OnEditValueChanged run, and the record is posted with
    // ImmediatePost.
    // A failure puts the record back as it was before the edit.
    void ToggleCheck(int rowIndex, TcxGridColumn* column);

    // The detail view of the first child level of the view's level, nullptr when there is none.
    [[nodiscard]] TcxCustomGridTableView* DetailView() const;

    TcxGridTableDataCellCustomDrawEvent OnCustomDrawCell;
    TcxGridFocusedRecordChangedEvent OnFocusedRecordChanged;
    TcxGridCellClickEvent OnCellClick;
    TcxGridCellClickEvent OnCellDblClick;
    TcxGridColumnEvent OnColumnHeaderClick;
    TcxGridFocusedItemChangedEvent OnFocusedItemChanged;
    // Keys pressed while the grid shows this view, before the grid's own handling.
    TKeyEvent OnKeyDown;
    // The mouse moving over the grid while it shows this view (the point in the grid's client
    // coordinates) and leaving it; Sender is the view.
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseLeave;

protected:
    TcxCustomGridTableView(TComponent* owner, TcxGrid* grid);
    // The owner of new columns: the view's own owner, so forms find them by name.
    [[nodiscard]] TComponent* ColumnOwner();
    void AddColumn(TcxGridColumn* column);
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TcxCustomGridTableItem;
    friend class TcxGridDBDataController;
    friend class TcxGridViewData;
    friend class TcxDataFilterCriteria;
    void columnDestroyed(TcxCustomGridTableItem* column);
    void sortChanged(TcxCustomGridTableItem* column, TcxDataSortOrder previous);
    void changed(bool focusMoved = false, int previousRecordIndex = -1);
    // Details: the master rows' state by record identity, dropped when the dataset closes.
    friend class TcxCustomGridRecord;
    // A master record as its detail is loaded for it: its identity and its key's value.
    struct MasterRow {
        std::int64_t id;
        Variant key;
    };
    // The master's field the detail's key takes its value from (EcxGridError when the detail
    // cannot load its rows).
    [[nodiscard]] TField* masterKeyField(TcxCustomGridTableView& detail) const;
    [[nodiscard]] MasterRow masterRow(int recordIndex, const TField* key) const;
    void expandRows(bool recursive);
    [[nodiscard]] bool expandRecord(int recordIndex, bool recursive);
    [[nodiscard]] bool expandRecord(const MasterRow& master, bool recursive);
    void collapseRecord(int recordIndex, bool recursive);
    [[nodiscard]] TcxGridDetailRows loadDetail(TcxCustomGridTableView& detail, const Variant& key);
    void detailsReset();
    std::unordered_map<std::int64_t, TcxGridDetailRows> expanded_;
    std::unordered_set<std::int64_t> emptyDetails_;
    TcxGridCellStyle drawCell(TCanvas& canvas, TcxCustomGridRecord* record, TcxGridColumn* column, const TRect& bounds);
    int rowTop(int rowIndex) const;
    // The cell editor's part of the data controller's notifications; the record being stored
    // takes the editor's value without being posted again.
    friend class TcxGridDataLink;
    void postEditor(bool mayPost);
    void recordInserted();
    void editingEnded();
    [[nodiscard]] std::vector<TcxGridColumn*> focusableColumns() const;
    TcxGridColumn* focusedItem_ = nullptr;
    bool editorOpen_ = false;
    std::string editorText_;

    std::vector<TcxGridColumn*> columns_;
    TcxGridDBDataController dataController_{*this};
    TcxGridViewData viewData_{*this};
    TcxGridTableOptionsView optionsView_;
    TcxGridTableOptionsData optionsData_;
    TcxGridTableOptionsCustomize optionsCustomize_;
    TcxGridTableOptionsBehavior optionsBehavior_;
    TcxGridTableViewStyles styles_{*this};
};

class GRID_API TcxGridTableView : public TcxCustomGridTableView {
public:
    ~TcxGridTableView() override;
    TcxGridColumn* CreateColumn();
    [[nodiscard]] TcxGridColumn* Columns(int i) const { return TcxCustomGridTableView::Columns(i); }

protected:
    using TcxCustomGridTableView::TcxCustomGridTableView;
    friend class TcxGrid;
};

class GRID_API TcxGridDBTableView : public TcxGridTableView {
public:
    ~TcxGridDBTableView() override;
    TcxGridDBColumn* CreateColumn();
    [[nodiscard]] TcxGridDBColumn* Columns(int i) const;
    [[nodiscard]] TcxGridDBColumn* GetColumnByFieldName(const std::string& fieldName) const;

protected:
    using TcxGridTableView::TcxGridTableView;
    friend class TcxGrid;
};
