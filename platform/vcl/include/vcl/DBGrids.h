// The data grid: the rows of a data source's dataset under columns, each bound to a field by name.
// Without columns of its own (Columns().Add) the grid makes one per visible field whenever the
// dataset opens, so changes to those default columns last until the next opening. The current row
// is the dataset's current record. With multi-select, the selected rows are bookmarks kept in the
// dataset's order. The grid edits nothing in place: its rows change through the dataset.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "rtl/Set.h"
#include "vcl/Controls.h"
#include "vcl/Export.h"
#include "vcl/Graphics.h"
#include "vcl/Grids.h"
#include "vcl/UserInput.h"

class TDBGrid;
class TColumn;

enum TDBGridOption {
    dgEditing,
    dgAlwaysShowEditor,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgRowSelect,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit,
    dgMultiSelect,
    dgTitleClick,
    dgTitleHotTrack
};
using TDBGridOptions = Set<TDBGridOption>;

class VCL_API TColumnTitle {
public:
    // The caption set, or else the field's display label (the field name when there is no field).
    [[nodiscard]] std::string Caption() const;
    void SetCaption(const std::string& caption) { caption_ = caption; }
    TFont& Font() { return font_; }
    [[nodiscard]] const TFont& Font() const { return font_; }
    [[nodiscard]] TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a) { alignment_ = a; }

private:
    friend class TColumn;
    explicit TColumnTitle(const TColumn& column) : column_(column) {}
    const TColumn& column_;
    std::string caption_;
    TFont font_;
    TAlignment alignment_ = taLeftJustify;
};

class VCL_API TColumn {
public:
    explicit TColumn(TDBGrid& grid);
    TColumn(const TColumn&) = delete;
    TColumn& operator=(const TColumn&) = delete;

    [[nodiscard]] TDBGrid& Grid() const { return grid_; }
    [[nodiscard]] int Index() const;
    [[nodiscard]] const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name) { fieldName_ = name; }
    // The field of that name in the grid's open dataset; null when there is none.
    [[nodiscard]] TField* Field() const;
    TColumnTitle& Title() { return title_; }
    [[nodiscard]] const TColumnTitle& Title() const { return title_; }
    [[nodiscard]] int Width() const { return width_; }
    void SetWidth(int w)
    {
        width_ = w;
        widthAssigned_ = true;
    }
    // Whether a width was given; a grid on screen sizes the others to their title and texts.
    [[nodiscard]] bool WidthAssigned() const { return widthAssigned_; }
    [[nodiscard]] bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    [[nodiscard]] bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    // The alignment set, or else the field's: numbers to the right, other values to the left.
    [[nodiscard]] TAlignment Alignment() const;
    void SetAlignment(TAlignment a)
    {
        alignment_ = a;
        alignmentAssigned_ = true;
    }
    TFont& Font() { return font_; }
    [[nodiscard]] TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }

private:
    TDBGrid& grid_;
    std::string fieldName_;
    TColumnTitle title_;
    int width_ = 64;
    bool widthAssigned_ = false;
    bool visible_ = true;
    bool readOnly_ = false;
    TAlignment alignment_ = taLeftJustify;
    bool alignmentAssigned_ = false;
    TFont font_;
    TColor color_ = clWindow;
};

enum TDBGridColumnsState { csDefault, csCustomized };

class VCL_API TDBGridColumns {
public:
    explicit TDBGridColumns(TDBGrid& grid) : grid_(grid) {}

    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] TColumn* Items(int i) const;  // EListError out of range
    [[nodiscard]] TColumn* operator[](int i) const { return Items(i); }
    // A column of the grid's own: the default columns give way to it.
    TColumn* Add();
    void Clear();
    [[nodiscard]] TDBGridColumnsState State() const { return state_; }
    void SetState(TDBGridColumnsState state);
    // The default columns made again from the dataset's visible fields.
    void RebuildColumns();

private:
    friend class TDBGrid;
    TDBGrid& grid_;
    std::vector<std::unique_ptr<TColumn>> items_;
    TDBGridColumnsState state_ = csDefault;
};

// The selected rows of a multi-select grid, in the dataset's order; rows that leave the dataset
// leave the list.
class VCL_API TBookmarkList {
public:
    explicit TBookmarkList(TDBGrid& grid) : grid_(grid) {}

    [[nodiscard]] int Count() const;
    [[nodiscard]] TBookmark Items(int i) const;  // EListError out of range
    [[nodiscard]] TBookmark operator[](int i) const { return Items(i); }
    // Whether the dataset's current record is selected; setting it selects or unselects it.
    [[nodiscard]] bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool selected);
    [[nodiscard]] bool Find(const TBookmark& bookmark, int& index) const;
    [[nodiscard]] int IndexOf(const TBookmark& bookmark) const;
    void Clear();
    // Every row of the dataset selected.
    void SelectAll();
    // Drops the bookmarks whose rows have gone.
    void Refresh();

private:
    friend class TDBGrid;
    [[nodiscard]] TDataSet* dataSet() const;
    TDBGrid& grid_;
    std::vector<TBookmark> items_;
};

using TDBGridClickEvent = std::function<void(TColumn* Column)>;
// Drawing a data cell: the row being drawn is DrawingRecNo() (fields read the current record).
using TDrawColumnCellEvent =
    std::function<void(TObject* Sender, const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State)>;

class VCL_API TDBGrid : public TCustomControl {
public:
    explicit TDBGrid(TComponent* owner);
    ~TDBGrid() override;

    [[nodiscard]] TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    [[nodiscard]] TDataSet* DataSet() const;
    TDBGridColumns& Columns() { return columns_; }
    [[nodiscard]] const TDBGridColumns& Columns() const { return columns_; }
    [[nodiscard]] TDBGridOptions Options() const { return options_; }
    void SetOptions(TDBGridOptions options);
    [[nodiscard]] bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    [[nodiscard]] bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool v) { defaultDrawing_ = v; }
    TFont& TitleFont() { return titleFont_; }

    // The selected column, an index into Columns.
    [[nodiscard]] int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index);
    [[nodiscard]] TField* SelectedField() const;
    // Selects the next visible column, or the first one after the last.
    void SelectNextColumn();
    TBookmarkList& SelectedRows() { return selectedRows_; }
    [[nodiscard]] const TBookmarkList& SelectedRows() const { return selectedRows_; }
    // The visible columns, in order (what the user sees).
    [[nodiscard]] std::vector<TColumn*> VisibleColumns() const;
    // The text a cell shows: the column's field in the record recNo (1-based), as displayed.
    [[nodiscard]] std::string CellText(int recNo, const TColumn& column) const;
    // The record drawn while OnDrawColumnCell runs (0 outside it).
    [[nodiscard]] int DrawingRecNo() const { return drawingRecNo_; }
    [[nodiscard]] int VisibleRowCount() const;
    // The height of the title row and of every data row, in pixels.
    [[nodiscard]] int DefaultRowHeight() const;
    // The width of the indicator column left of the data columns (0 without dgIndicator).
    [[nodiscard]] int IndicatorWidth() const;

    // The user's mouse on the grid (the drivers call these through UserClickCell and the like):
    // a data cell makes its record current and its column selected (with multi-select, Ctrl
    // toggles the row, otherwise the row alone is selected); a title runs OnTitleClick.
    void ClickCell(int recNo, int column, TShiftState shift = {});
    void ClickTitle(int column);

    void DefaultDrawColumnCell(const TRect& rect, int dataCol, TColumn* column, TGridDrawState state);
    [[nodiscard]] TCanvas& Canvas() { return *canvas_; }

    [[nodiscard]] bool WantArrows() const override { return true; }
    [[nodiscard]] bool WantTabs() const override { return options_.Contains(dgTabs); }
    // The titles, then a line per record: ">" on the current one, "*" on a selected one.
    [[nodiscard]] std::vector<std::string> ConsoleLines() const override;

    TDBGridClickEvent OnTitleClick;
    TDBGridClickEvent OnCellClick;
    TDrawColumnCellEvent OnDrawColumnCell;

protected:
    void DefaultKeyDown(Word& key, TShiftState shift) override;
    void Paint(TCanvas& canvas) override;

private:
    friend class TDBGridColumns;
    friend class TBookmarkList;
    class Link;
    void linkActive();
    void layoutChanged();
    void clampSelectedIndex();
    void moveColumn(int direction, bool wrap);
    void moveRow(int direction, TShiftState shift);
    void clearSelection();

    std::unique_ptr<Link> link_;
    TDBGridColumns columns_;
    TBookmarkList selectedRows_;
    TDBGridOptions options_{dgEditing, dgTitles,        dgIndicator,    dgColumnResize, dgColLines,     dgRowLines,
                            dgTabs,    dgConfirmDelete, dgCancelOnExit, dgTitleClick,   dgTitleHotTrack};
    bool readOnly_ = false;
    bool defaultDrawing_ = true;
    TFont titleFont_;
    int selectedIndex_ = 0;
    int drawingRecNo_ = 0;
    bool selecting_ = false;
    TBookmark anchor_;
    TCanvas* canvas_ = nullptr;
    TCanvas ownCanvas_;
};

// The user's mouse on a grid, as UserInput.h does for the standard controls: the click moves the
// focus to the grid first (and does nothing more when the focus could not leave its control).
[[nodiscard]] VCL_API TUserRefusal UserClickCell(TDBGrid& grid, int recNo, int column, TShiftState shift = {});
[[nodiscard]] VCL_API TUserRefusal UserDblClickCell(TDBGrid& grid, int recNo, int column);
[[nodiscard]] VCL_API TUserRefusal UserClickTitle(TDBGrid& grid, int column);
