// The grid control, its levels and the views it created.
#include "grid/Grid.h"

#include <algorithm>

#include "grid/Pack.h"
#include "rtl/SysUtils.h"

// --- TcxGridLevel ---

TcxGridLevel::TcxGridLevel(TComponent* owner, TcxGrid* grid, TcxGridLevel* parent)
    : TComponent(owner), grid_(grid), parent_(parent)
{}

TcxGridLevel::~TcxGridLevel()
{
    // Each deleted child removes itself from children_ in its own destructor, so back() changes
    // and this loop ends.
    while (!children_.empty()) {
        delete children_.back();
    }
    // The view outlives its level; it is only unhooked so it does not point at a freed level.
    if (view_ != nullptr) {
        view_->level_ = nullptr;
    }
    if (parent_ != nullptr) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    if (grid_ != nullptr) {
        // Removes this level from the grid's flat list and, for a top-level level, from its top
        // list as well.
        grid_->levelDestroyed(this);
    }
}

// A view hangs on at most one level: the old view is released, and the new one is taken from any
// level that held it.
void TcxGridLevel::SetGridView(TcxCustomGridView* view)
{
    if (view == view_) {
        return;
    }
    if (view_ != nullptr) {
        view_->level_ = nullptr;
    }
    if (view != nullptr && view->level_ != nullptr) {
        view->level_->view_ = nullptr;
    }
    view_ = view;
    if (view_ != nullptr) {
        view_->level_ = this;
    }
}

TcxGridLevel* TcxGridLevel::Add()
{
    // grid_ must be set here; the new level is owned by the grid's owner, or by the grid itself
    // when it has none.
    auto* level = new TcxGridLevel(grid_->viewOwner(), grid_, this);
    children_.push_back(level);
    // allLevels_ lists levels at every depth, while children_ holds only this level's direct
    // children.
    grid_->allLevels_.push_back(level);
    return level;
}

TcxGridLevel* TcxGridLevel::Items(int i) const
{
    if (i < 0 || i >= Count()) {
        throw EcxGridError("Level index out of range (" + std::to_string(i) + ")");
    }
    return children_[static_cast<size_t>(i)];
}

TcxGridLevel* TcxGridLevels::Add()
{
    auto* level = new TcxGridLevel(grid_.viewOwner(), &grid_, nullptr);
    levels_.push_back(level);
    grid_.allLevels_.push_back(level);
    return level;
}

TcxGridLevel* TcxGridLevels::Items(int i) const
{
    if (i < 0 || i >= Count()) {
        throw EcxGridError("Level index out of range (" + std::to_string(i) + ")");
    }
    return levels_[static_cast<size_t>(i)];
}

// --- TcxGrid ---

TcxGrid::TcxGrid(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
    SetColor(clWindow);
    grid_detail::gridCreated(this);
}

TcxGrid::~TcxGrid()
{
    // Levels and views are the form's components; those still here go with the grid.
    while (!levels_.levels_.empty()) {
        delete levels_.levels_.back();
    }
    // viewDestroyed is what takes a view off views_; this loop needs each deleted view to leave
    // the list that way in order to end.
    while (!views_.empty()) {
        delete views_.back();
    }
    // Drops the grid from the pack's registry, so dxLiveGridCount and the alive-at-finalize list
    // no longer include it.
    grid_detail::gridDestroyed(this);
}

TComponent* TcxGrid::viewOwner()
{
    return Owner() != nullptr ? Owner() : this;
}

void TcxGrid::registerView(TcxCustomGridView* view)
{
    views_.push_back(view);
}

void TcxGrid::viewDestroyed(TcxCustomGridView* view)
{
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void TcxGrid::levelDestroyed(TcxGridLevel* level)
{
    allLevels_.erase(std::remove(allLevels_.begin(), allLevels_.end(), level), allLevels_.end());
    auto& top = levels_.levels_;
    top.erase(std::remove(top.begin(), top.end(), level), top.end());
}

TcxCustomGridView* TcxGrid::Views(int i) const
{
    if (i < 0 || i >= ViewCount()) {
        throw EcxGridError("View index out of range (" + std::to_string(i) + ")");
    }
    return views_[static_cast<size_t>(i)];
}

TcxGridLevel* TcxGrid::ActiveLevel() const
{
    // The first visible top-level level is the active one; nested levels are never chosen, and
    // null means none is visible.
    for (TcxGridLevel* level : levels_.levels_) {
        if (level->Visible()) {
            return level;
        }
    }
    return nullptr;
}

TcxCustomGridView* TcxGrid::ActiveView() const
{
    TcxGridLevel* level = ActiveLevel();
    return level == nullptr ? nullptr : level->GridView();
}

void TcxGrid::Paint(TCanvas& canvas)
{
    // Only table views draw; any other view type, or none, leaves the grid blank.
    if (auto* view = dynamic_cast<TcxCustomGridTableView*>(ActiveView())) {
        view->Paint(canvas);
    }
}

void TcxGrid::MouseMove(TShiftState shift, int x, int y)
{
    TWinControl::MouseMove(shift, x, y);
    // The base handler runs first; the view's OnMouseMove only sees the move when a table view is
    // active.
    if (TcxCustomGridTableView* view = activeTableView(); view != nullptr && view->OnMouseMove) {
        view->OnMouseMove(view, shift, x, y);
    }
}

void TcxGrid::MouseLeave()
{
    TWinControl::MouseLeave();
    if (TcxCustomGridTableView* view = activeTableView(); view != nullptr && view->OnMouseLeave) {
        view->OnMouseLeave(view);
    }
}

TcxCustomGridTableView* TcxGrid::activeTableView() const
{
    return dynamic_cast<TcxCustomGridTableView*>(ActiveView());
}

bool TcxGrid::WantTabs() const
{
    TcxCustomGridTableView* view = activeTableView();
    // Tab stays in the grid only when the view moves cells on Tab; otherwise it is left for moving
    // between controls.
    return view != nullptr && view->OptionsBehavior().FocusCellOnTab();
}

bool TcxGrid::WantArrows() const
{
    return activeTableView() != nullptr;
}

bool TcxGrid::WantEscape() const
{
    TcxCustomGridTableView* view = activeTableView();
    // Escape is taken only while a cell or the record is being edited, so the grid has something
    // to cancel.
    return view != nullptr && (view->IsEditing() || view->DataController().IsEditing());
}

void TcxGrid::FinishEditing()
{
    if (TcxCustomGridTableView* view = activeTableView()) {
        view->PostEditValue();
    }
}

void TcxGrid::KeyDown(Word& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    TcxCustomGridTableView* view = activeTableView();
    // A key the base handler cleared to 0 never reaches the view's handler.
    if (key != 0 && view != nullptr && view->OnKeyDown) {
        view->OnKeyDown(view, key, shift);
    }
}

void TcxGrid::DefaultKeyDown(Word& key, TShiftState shift)
{
    TcxCustomGridTableView* view = activeTableView();
    if (view == nullptr) {
        return;
    }
    // Plain means no Ctrl and no Alt; Shift is still allowed and reverses direction for Enter and
    // Tab.
    const bool plain = !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    TcxGridDBDataController& dc = view->DataController();
    switch (key) {
        case VK_RETURN:
            if (view->OptionsBehavior().GoToNextCellOnEnter()) {
                view->FocusNextCell(!shift.Contains(ssShift));
            } else {
                view->PostEditValue();
            }
            break;
        case VK_TAB:
            if (plain && view->OptionsBehavior().FocusCellOnTab()) {
                view->FocusNextCell(!shift.Contains(ssShift));
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
            // While a cell is being edited, Left and Right do nothing here.
            if (!view->IsEditing()) {
                view->FocusNextCell(key == VK_RIGHT);
            }
            break;
        case VK_UP:
        case VK_DOWN: {
            // The pending edit is posted before the focus leaves its row.
            view->PostEditValue();
            const int row = dc.FocusedRowIndex() + (key == VK_DOWN ? 1 : -1);
            // No wrap-around: Up on row 0 gives -1 and Down on the last row gives RowCount, and
            // both are ignored.
            if (row >= 0 && row < dc.RowCount()) {
                dc.SetFocusedRowIndex(row);
            }
            break;
        }
        case VK_PRIOR:
        case VK_NEXT: {
            view->PostEditValue();
            // A page is one row less than pageRowCount_, at least 1: with 10 rows per page the
            // step is 9; from row 3, PageUp gives -6, which the clamp turns into 0.
            const int step = std::max(1, pageRowCount_ - 1) * (key == VK_NEXT ? 1 : -1);
            if (dc.RowCount() > 0) {
                dc.SetFocusedRowIndex(std::clamp(dc.FocusedRowIndex() + step, 0, dc.RowCount() - 1));
            }
            break;
        }
        case VK_HOME:
        case VK_END:
            // Ctrl+Home and Ctrl+End jump to the first or last row; plain Home and End move to the
            // edge cell of the row, but only when no cell is being edited.
            if (shift.Contains(ssCtrl)) {
                view->PostEditValue();
                if (dc.RowCount() > 0) {
                    dc.SetFocusedRowIndex(key == VK_END ? dc.RowCount() - 1 : 0);
                }
            } else if (!view->IsEditing()) {
                view->FocusEdgeCell(key == VK_END);
            }
            break;
        case VK_ESCAPE:
            // The first Escape drops the cell edit, and a later one cancels the record edit in the
            // data controller.
            if (view->IsEditing()) {
                view->CancelEdit();
            } else {
                dc.Cancel();
            }
            break;
        case VK_INSERT:
            // Only a bare Insert adds a record; any of Ctrl, Alt or Shift makes it do nothing.
            if (plain && !shift.Contains(ssShift)) {
                view->InsertRecordKey();
            }
            break;
        case VK_DELETE:
            // Only Ctrl+Delete deletes; a plain Delete is not handled here.
            if (shift.Contains(ssCtrl)) {
                view->DeleteRecordKey();
            }
            break;
        default:
            break;
    }
}

void TcxGrid::DefaultKeyPress(Char key)
{
    TcxCustomGridTableView* view = activeTableView();
    if (view == nullptr) {
        return;
    }
    // 8 is Backspace; other control codes below 32 and 127 are ignored, and every other code point
    // is typed as UTF-8 text.
    if (key == 8) {
        view->BackspaceInCell();
    } else if (key >= 32 && key != 127) {
        view->TypeIntoCell(FromUtf32(std::u32string(1, key)));
    }
}

void TcxGrid::FocusExit()
{
    if (TcxCustomGridTableView* view = activeTableView()) {
        // An open cell edit is posted before the focus leaves the grid.
        view->PostEditValue();
    }
    TWinControl::FocusExit();
}

namespace {

// Joins the texts with " | ": {"a","b"} gives "a | b", one item gives itself, and none gives "".
std::string joined(const std::vector<std::string>& texts)
{
    std::string line;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            line.append(" | ");
        }
        line.append(texts[i]);
    }
    return line;
}

}  // namespace

std::vector<std::string> TcxGrid::ConsoleLines() const
{
    auto* view = dynamic_cast<TcxCustomGridTableView*>(ActiveView());
    if (view == nullptr) {
        return {};
    }
    const bool details = view->DetailView() != nullptr;
    // When the view has details, each line gets a 4-character lead, so headers line up with the
    // "[+] " and "[-] " marks of the rows.
    const std::string blank = details ? "    " : "";
    const auto columns = view->VisibleColumnList();
    std::vector<std::string> captions;
    for (TcxGridColumn* c : columns) {
        captions.push_back(c->Caption());
    }
    std::vector<std::string> lines{blank + joined(captions)};
    if (view->OptionsView().NewItemRow()) {
        lines.push_back(blank + view->OptionsView().NewItemRowInfoText());
    }
    TcxGridViewData& data = view->ViewData();
    for (int r = 0; r < data.RowCount(); ++r) {
        TcxCustomGridRecord* row = data.Rows(r);
        std::vector<std::string> texts;
        for (TcxGridColumn* c : columns) {
            texts.push_back(row->DisplayTexts(c->Index()));
        }
        std::string mark = blank;
        if (details) {
            // Expanded rows show "[-] ", collapsed expandable rows "[+] ", and the rest four
            // spaces.
            mark = row->Expanded() ? "[-] " : (row->Expandable() ? "[+] " : "    ");
        }
        lines.push_back(mark + joined(texts));
        if (const TcxGridDetailRows* detail = row->DetailRows()) {
            // Detail rows are indented 8 characters: first their captions, then their rows, then a
            // footer if it has entries.
            const std::string indent(8, ' ');
            lines.push_back(indent + joined(detail->Captions));
            for (const auto& detailTexts : detail->Rows) {
                lines.push_back(indent + joined(detailTexts));
            }
            if (!detail->Footer.empty()) {
                lines.push_back(indent + joined(detail->Footer));
            }
        }
    }
    if (data.RowCount() == 0) {
        // The no-data text comes from the replaceable text table, so an active localizer can
        // change it.
        lines.push_back(blank + cxGetResourceString(sGridNoDataInfoText));
    }
    if (view->OptionsView().Footer()) {
        std::vector<std::string> footer;
        for (TcxGridColumn* c : columns) {
            footer.push_back(view->DataController().Summary().FooterSummaryItems().FooterText(c));
        }
        lines.push_back(blank + joined(footer));
    }
    return lines;
}
