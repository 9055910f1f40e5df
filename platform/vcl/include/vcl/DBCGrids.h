// The control grid: a panel of data-aware controls repeated once per record, RowCount × ColCount
// panels in sight, each PanelHeight high. The controls placed on the grid are the current
// record's and stand in its panel; every other panel shows its own record through the same
// controls' fields (PanelText). The panels in sight follow the current record: moving past the
// last one scrolls them. A record being inserted has its panel where it goes in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/DataSource.h"
#include "vcl/Controls.h"
#include "vcl/Export.h"
#include "vcl/UserInput.h"

class TFieldLinkedControl;

class VCL_API TDBCtrlGrid : public TWinControl {
public:
    explicit TDBCtrlGrid(TComponent* owner);
    ~TDBCtrlGrid() override;

    [[nodiscard]] TDataSource* DataSource() const;
    // Binds every data-aware control placed on the grid (at any depth) to `source`: place the
    // controls first.
    void SetDataSource(TDataSource* source);
    [[nodiscard]] TDataSet* DataSet() const;
    [[nodiscard]] int RowCount() const { return rowCount_; }
    void SetRowCount(int n) { rowCount_ = n > 0 ? n : 1; }
    [[nodiscard]] int ColCount() const { return colCount_; }
    void SetColCount(int n) { colCount_ = n > 0 ? n : 1; }
    [[nodiscard]] int PanelHeight() const { return panelHeight_; }
    void SetPanelHeight(int h) { panelHeight_ = h; }
    [[nodiscard]] int PanelWidth() const { return panelWidth_; }
    void SetPanelWidth(int w) { panelWidth_ = w; }
    // The background of the current record's panel; the others have the grid's Color.
    [[nodiscard]] TColor SelectedColor() const { return selectedColor_; }
    void SetSelectedColor(TColor c) { selectedColor_ = c; }

    [[nodiscard]] int PanelCount() const { return rowCount_ * colCount_; }
    // The records and the one being inserted, and the current one among them (1-based; 0: none).
    [[nodiscard]] int RecordRows() const;
    [[nodiscard]] int CurrentRow() const;
    // The panel (0-based) of the current record; -1 when there is none.
    [[nodiscard]] int PanelIndex() const;
    // Makes the record shown in the panel current; a record being edited or inserted is posted
    // first. An empty panel changes nothing.
    void SetPanelIndex(int index);
    // The record shown in the panel, 1-based among the records and the one being inserted; 0 for
    // an empty panel.
    [[nodiscard]] int PanelRow(int index) const;
    // The data controls placed on the grid, left to right.
    [[nodiscard]] std::vector<TControl*> PanelControls() const;
    // What a data control of the grid shows in the panel: in the current one the control's own
    // text (what is being typed), elsewhere its field's display text of that panel's record.
    [[nodiscard]] std::string PanelText(int index, const TControl& control) const;
    // Moves the current record by `distance` (a record being edited is posted first).
    void Scroll(int distance);

    // A line per panel that shows a record, the current one marked ">": its controls' texts.
    [[nodiscard]] std::vector<std::string> ConsoleLines() const override;
    [[nodiscard]] bool WantArrows() const override { return true; }

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // With the grid focused: Up and Down move a record, Page Up and Page Down a page of panels.
    void DefaultKeyDown(Word& key, TShiftState shift) override;

private:
    class Link;
    // The record of the dataset a row shows (0: the one being inserted).
    [[nodiscard]] int recordOf(int row) const;
    // The first row in sight: where it was, moved just enough to show the current row.
    [[nodiscard]] int topRow() const;
    void follow() { top_ = topRow(); }

    std::unique_ptr<Link> link_;
    int rowCount_ = 3;
    int colCount_ = 1;
    int panelHeight_ = 72;
    int panelWidth_ = 200;
    TColor selectedColor_ = clWindow;
    int top_ = 1;
};

// The user's mouse in a panel: on `control` (one of the grid's controls, or none for the panel's
// own room). Another panel than the current one first takes the focus from the current control
// (its exit runs, its text goes to the field) and makes its record current; the click then goes
// to the control, now showing that record.
[[nodiscard]] VCL_API TUserRefusal UserClickPanel(TDBCtrlGrid& grid, int panel, TControl* control = nullptr);
// The user's scroll bar or wheel: the current record moves by `distance`.
[[nodiscard]] VCL_API TUserRefusal UserScrollPanels(TDBCtrlGrid& grid, int distance);
