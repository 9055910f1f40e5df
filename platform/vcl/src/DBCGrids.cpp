// The control grid: its panels over the records, the controls of the current one bound to the
// grid's data source, and the user's clicks and scrolls.
#include "vcl/DBCGrids.h"

#include <algorithm>

#include "db/DataSet.h"
#include "db/Field.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/Forms.h"
#include "vcl/WinApi.h"

namespace {

template <class T>
bool bindAs(TControl* control, TDataSource* source)
{
    if (auto* c = dynamic_cast<T*>(control)) {
        c->SetDataSource(source);
        return true;
    }
    return false;
}

void bind(TWinControl& parent, TDataSource* source)
{
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* c = parent.Controls(i);
        // The || chain stops at the first match, so each control is bound once. A bound control's
        // children are not visited, while other windowed controls are searched for data controls
        // inside.
        const bool bound = bindAs<TDBEdit>(c, source) || bindAs<TDBText>(c, source) || bindAs<TDBMemo>(c, source) ||
                           bindAs<TDBCheckBox>(c, source) || bindAs<TDBComboBox>(c, source) ||
                           bindAs<TDBRadioGroup>(c, source) || bindAs<TDBLookupComboBox>(c, source) ||
                           bindAs<TDBGrid>(c, source);
        if (!bound) {
            if (auto* w = dynamic_cast<TWinControl*>(c)) {
                bind(*w, source);
            }
        }
    }
}

void collect(const TWinControl& parent, std::vector<TControl*>& found)
{
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* c = parent.Controls(i);
        // Field-linked controls are collected without looking inside them; other windowed controls
        // are searched inside.
        if (dynamic_cast<TFieldLinkedControl*>(c) != nullptr) {
            found.push_back(c);
        } else if (auto* w = dynamic_cast<TWinControl*>(c)) {
            collect(*w, found);
        }
    }
}

}  // namespace

class TDBCtrlGrid::Link : public TDataLink {
public:
    explicit Link(TDBCtrlGrid& grid) : grid_(grid) {}

protected:
    // Each change the link reports refreshes the grid the same way, through follow.
    void ActiveChanged() override { grid_.follow(); }
    void EditingChanged() override { grid_.follow(); }
    void DataSetChanged() override { grid_.follow(); }
    void DataSetScrolled(int /*distance*/) override { grid_.follow(); }

private:
    TDBCtrlGrid& grid_;
};

TDBCtrlGrid::TDBCtrlGrid(TComponent* owner) : TWinControl(owner), link_(std::make_unique<Link>(*this))
{
    SetTabStop(true);
}

TDBCtrlGrid::~TDBCtrlGrid() = default;

TDataSource* TDBCtrlGrid::DataSource() const
{
    return link_->DataSource();
}

TDataSet* TDBCtrlGrid::DataSet() const
{
    return link_->DataSet();
}

void TDBCtrlGrid::SetDataSource(TDataSource* source)
{
    if (TDataSource* old = DataSource()) {
        old->RemoveFreeNotification(this);
    }
    link_->SetDataSource(source);
    if (source != nullptr) {
        source->FreeNotification(this);
    }
    // Every data control placed on the grid gets the same source, and the view starts again at the
    // first row.
    bind(*this, source);
    top_ = 1;
    follow();
}

void TDBCtrlGrid::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    // Drops the link once its data source is destroyed, so the grid never reaches a freed source.
    if (operation == TOperation::opRemove && component == DataSource()) {
        link_->SetDataSource(nullptr);
    }
}

int TDBCtrlGrid::RecordRows() const
{
    TDataSet* ds = DataSet();
    if (ds == nullptr || !ds->Active()) {
        return 0;
    }
    // A record being inserted adds a row: 5 records while inserting give 6 rows.
    return ds->RecordCount() + (ds->State() == dsInsert ? 1 : 0);
}

int TDBCtrlGrid::CurrentRow() const
{
    return RecordRows() > 0 ? DataSet()->RecNo() : 0;
}

// While inserting, rows before the insert place map to the same record and the insert row maps to
// 0, since it has no stored record. Later rows move back by one, so with an insert at row 3, row 4
// shows record 3.
int TDBCtrlGrid::recordOf(int row) const
{
    const int current = CurrentRow();
    if (DataSet()->State() != dsInsert || row < current) {
        return row;
    }
    return row == current ? 0 : row - 1;
}

int TDBCtrlGrid::topRow() const
{
    const int current = CurrentRow();
    if (current <= 0) {
        return 1;
    }
    // A full page stays full while there are records enough.
    int top = std::clamp(top_, 1, std::max(1, RecordRows() - PanelCount() + 1));
    if (current < top) {
        top = current;
    } else if (current >= top + PanelCount()) {
        top = current - PanelCount() + 1;
    }
    return top;
}

int TDBCtrlGrid::PanelIndex() const
{
    const int current = CurrentRow();
    return current > 0 ? current - topRow() : -1;
}

int TDBCtrlGrid::PanelRow(int index) const
{
    const int row = topRow() + index;
    // Gives 0 for a panel index out of range or a panel past the last row.
    return index >= 0 && index < PanelCount() && row <= RecordRows() ? row : 0;
}

void TDBCtrlGrid::SetPanelIndex(int index)
{
    const int row = PanelRow(index);
    if (row == 0 || row == CurrentRow()) {
        return;
    }
    TDataSet* ds = DataSet();
    // The place is taken before the post: posting an inserted record moves the records after it.
    const TBookmark target = ds->BookmarkAt(recordOf(row));
    const int top = topRow();
    // Any pending edit or insert is ended before the move; the bookmark taken earlier still finds
    // the record.
    ds->CheckBrowseMode();
    ds->GotoBookmark(target);
    // What was in sight stays there: the click moved within the panels.
    top_ = top;
    follow();
}

std::vector<TControl*> TDBCtrlGrid::PanelControls() const
{
    std::vector<TControl*> found;
    collect(*this, found);
    // A stable sort by Left keeps controls with equal Left in tree order, and each panel line
    // lists them from left to right.
    std::stable_sort(found.begin(), found.end(),
                     [](const TControl* a, const TControl* b) { return a->Left() < b->Left(); });
    return found;
}

std::string TDBCtrlGrid::PanelText(int index, const TControl& control) const
{
    const int row = PanelRow(index);
    const auto* linked = dynamic_cast<const TFieldLinkedControl*>(&control);
    if (row == 0 || linked == nullptr) {
        return {};
    }
    TField* field = linked->Field();
    // The current row shows the live controls' text, pending edits included. A checkbox shows its
    // field's text, because its own text is its caption.
    if (row == CurrentRow()) {
        if (dynamic_cast<const TCheckBox*>(&control) != nullptr) {
            return field != nullptr ? field->DisplayText() : std::string();
        }
        return control.Text();
    }
    // Other rows read the stored record's value through the field's display formatting.
    return field != nullptr ? field->TextOf(DataSet()->ValueAt(recordOf(row), *field), true) : std::string();
}

void TDBCtrlGrid::Scroll(int distance)
{
    if (RecordRows() > 0 && distance != 0) {
        DataSet()->MoveBy(distance);
    }
}

std::vector<std::string> TDBCtrlGrid::ConsoleLines() const
{
    std::vector<std::string> lines;
    const std::vector<TControl*> controls = PanelControls();
    const int current = PanelIndex();
    // Stops at the first empty panel; the current panel's line starts with ">".
    for (int i = 0; i < PanelCount() && PanelRow(i) > 0; ++i) {
        std::string line = i == current ? ">" : " ";
        for (size_t c = 0; c < controls.size(); ++c) {
            line += (c > 0 ? " | " : " ") + PanelText(i, *controls[c]);
        }
        lines.push_back(line);
    }
    return lines;
}

void TDBCtrlGrid::DefaultKeyDown(Word& key, TShiftState shift)
{
    // Only keys pressed without modifiers count. Up and Down move by colCount_ records, and Page
    // Up and Page Down move by a full page of panels.
    if (!shift.Empty() || RecordRows() == 0) {
        return;
    }
    switch (key) {
        case VK_UP:
            Scroll(-colCount_);
            break;
        case VK_DOWN:
            Scroll(colCount_);
            break;
        case VK_PRIOR:
            Scroll(-PanelCount());
            break;
        case VK_NEXT:
            Scroll(PanelCount());
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// The user's actions

namespace {

TUserRefusal checkPanels(TDBCtrlGrid& grid)
{
    // A grid the user can reach is still refused when it has no open dataset.
    if (TUserRefusal r = ControlReachable(grid); !r.empty()) {
        return r;
    }
    TDataSet* ds = grid.DataSet();
    if (ds == nullptr || !ds->Active()) {
        return DescribeComponent(grid) + " shows no dataset";
    }
    return {};
}

bool onGrid(const TDBCtrlGrid& grid, const TControl* control)
{
    for (const TControl* c = control; c != nullptr; c = c->Parent()) {
        if (c == &grid) {
            return true;
        }
    }
    return false;
}

}  // namespace

TUserRefusal UserClickPanel(TDBCtrlGrid& grid, int panel, TControl* control)
{
    if (TUserRefusal r = checkPanels(grid); !r.empty()) {
        return r;
    }
    if (grid.PanelRow(panel) == 0) {
        return DescribeComponent(grid) + " shows no record in panel " + std::to_string(panel + 1);
    }
    // The control must lie inside the grid and not be the grid itself.
    if (control != nullptr && (control == &grid || !onGrid(grid, control))) {
        return DescribeComponent(*control) + " is no control of " + DescribeComponent(grid);
    }
    if (panel != grid.PanelIndex()) {
        // Runs as a delivered event: focus first, and if a handler keeps the focus elsewhere, the
        // record is not moved.
        Application->Deliver([&grid, panel] {
            if (grid.CanFocus()) {
                grid.SetFocus();
                if (!grid.Focused()) {
                    return;
                }
            }
            grid.SetPanelIndex(panel);
        });
        // The panel is compared again, since a focus or post handler may have stopped the move.
        if (panel != grid.PanelIndex()) {
            return {};  // the focus stayed, or the post refused: told by its handler
        }
    }
    // Once on the panel, a given control is clicked; otherwise the grid only takes the focus if it
    // lacks it.
    if (control != nullptr) {
        return UserClick(*control);
    }
    if (grid.CanFocus() && !grid.Focused()) {
        return UserFocus(grid);
    }
    return {};
}

TUserRefusal UserScrollPanels(TDBCtrlGrid& grid, int distance)
{
    if (TUserRefusal r = checkPanels(grid); !r.empty()) {
        return r;
    }
    // Only an unreachable grid or a closed dataset is refused; the scroll itself runs as a
    // delivered event and reports nothing.
    Application->Deliver([&grid, distance] { grid.Scroll(distance); });
    return {};
}
