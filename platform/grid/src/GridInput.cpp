// User actions on grid views: the same reachability checks as the form layer's actions.
#include "grid/GridInput.h"

#include <functional>

#include "grid/Grid.h"
#include "vcl/Forms.h"

namespace {

TUserRefusal reachable(TcxCustomGridTableView& view)
{
    // The checks run in a fixed order, and the first one that fails gives the reason; an empty
    // refusal means every check passed.
    TcxGrid* grid = view.Control();
    if (grid == nullptr) {
        return "the view is on no grid";
    }
    std::string name = grid->Name().empty() ? std::string("the grid") : grid->Name();
    // Only the view the grid currently shows can be acted on, not another view of the same grid.
    if (grid->ActiveView() != &view) {
        return "the view is not the one " + name + " shows";
    }
    TCustomForm* form = GetParentForm(grid);
    if (form == nullptr) {
        return name + " is on no form";
    }
    if (!grid->Showing()) {
        return name + " is not on screen";
    }
    if (!grid->EnabledThroughParents()) {
        return name + " is disabled";
    }
    // An inactive form is brought to the front once, and the action is refused only if it is still
    // not active afterwards.
    if (!form->Active()) {
        form->BringToFront();
        if (!form->Active()) {
            return "the form " + form->Name() + " is not the active window";
        }
    }
    return {};
}

TUserRefusal checkCell(TcxCustomGridTableView& view, int rowIndex, TcxGridColumn& column)
{
    // rowIndex counts the view's shown rows, not record indexes.
    if (rowIndex < 0 || rowIndex >= view.ViewData().RowCount()) {
        return "the view shows no row " + std::to_string(rowIndex);
    }
    if (column.VisibleIndex() < 0) {
        return "the column " + column.Caption() + " is not shown";
    }
    return {};
}

// The mouse goes down on the grid: it takes the focus unless the control that had it keeps it.
bool press(TcxGrid& grid)
{
    // The press is made at (1,1); a grid that cannot take the focus at all still gets MouseUp and
    // goes on with the action.
    grid.MouseDown(mbLeft, {}, 1, 1);
    if (grid.CanFocus() && !grid.Focused()) {
        return false;
    }
    grid.MouseUp(mbLeft, {}, 1, 1);
    return true;
}

// A single or double click on a cell: the same checks, then the view's own handling of that click.
TUserRefusal clickCell(TcxCustomGridTableView& view, int rowIndex, TcxGridColumn& column,
                       void (TcxCustomGridTableView::*handle)(int, TcxGridColumn*))
{
    // The checks run now, but the action itself is handed to Application->Deliver; an empty return
    // means only that the checks passed.
    if (TUserRefusal r = reachable(view); !r.empty()) {
        return r;
    }
    if (TUserRefusal r = checkCell(view, rowIndex, column); !r.empty()) {
        return r;
    }
    // view and column are captured by reference, so both must still exist when the delivered
    // action runs.
    Application->Deliver([&view, rowIndex, &column, handle] {
        if (press(*view.Control())) {
            (view.*handle)(rowIndex, &column);
        }
    });
    return {};
}

}  // namespace

TUserRefusal UserClickGridHeader(TcxCustomGridTableView& view, TcxGridColumn& column, TShiftState shift)
{
    if (TUserRefusal r = reachable(view); !r.empty()) {
        return r;
    }
    // A header click needs no row, so only the column's visibility is checked.
    if (column.VisibleIndex() < 0) {
        return "the column " + column.Caption() + " is not shown";
    }
    Application->Deliver([&view, &column, shift] {
        if (press(*view.Control())) {
            view.HeaderClick(&column, shift);
        }
    });
    return {};
}

TUserRefusal UserClickGridCell(TcxCustomGridTableView& view, int rowIndex, TcxGridColumn& column)
{
    return clickCell(view, rowIndex, column, &TcxCustomGridTableView::CellClick);
}

TUserRefusal UserDblClickGridCell(TcxCustomGridTableView& view, int rowIndex, TcxGridColumn& column)
{
    return clickCell(view, rowIndex, column, &TcxCustomGridTableView::CellDblClick);
}

TUserRefusal UserToggleGridCheck(TcxCustomGridTableView& view, int rowIndex, TcxGridColumn& column)
{
    if (TUserRefusal r = reachable(view); !r.empty()) {
        return r;
    }
    if (TUserRefusal r = checkCell(view, rowIndex, column); !r.empty()) {
        return r;
    }
    if (!column.Properties().IsCheckBox()) {
        return "the column " + column.Caption() + " is no check box";
    }
    // The toggle needs editing allowed by both the view and the column.
    if (!view.OptionsData().Editing() || !column.Options().Editing()) {
        return "the column " + column.Caption() + " is read-only";
    }
    Application->Deliver([&view, rowIndex, &column] {
        if (press(*view.Control())) {
            view.ToggleCheck(rowIndex, &column);
        }
    });
    return {};
}

TUserRefusal UserClickGridNewItemRow(TcxCustomGridTableView& view, TcxGridColumn& column)
{
    if (TUserRefusal r = reachable(view); !r.empty()) {
        return r;
    }
    if (!view.OptionsView().NewItemRow()) {
        return "the view shows no new-item row";
    }
    if (column.VisibleIndex() < 0) {
        return "the column " + column.Caption() + " is not shown";
    }
    Application->Deliver([&view, &column] {
        if (press(*view.Control())) {
            view.NewItemRowClick(&column);
        }
    });
    return {};
}

TUserRefusal UserClickGridCellButton(TcxCustomGridTableView& view, int rowIndex, TcxGridColumn& column)
{
    if (TUserRefusal r = reachable(view); !r.empty()) {
        return r;
    }
    if (TUserRefusal r = checkCell(view, rowIndex, column); !r.empty()) {
        return r;
    }
    if (!column.Properties().IsButtonEdit()) {
        return "the column " + column.Caption() + " has no button";
    }
    // The button depends on the view's CanEditCell rather than on the two editing options used for
    // check boxes.
    if (!view.CanEditCell(&column)) {
        return "the column " + column.Caption() + " is read-only";
    }
    Application->Deliver([&view, rowIndex, &column] {
        if (press(*view.Control())) {
            view.CellButtonClick(rowIndex, &column);
        }
    });
    return {};
}

TUserRefusal UserExpandGridRow(TcxCustomGridTableView& view, int rowIndex, bool expand)
{
    if (TUserRefusal r = reachable(view); !r.empty()) {
        return r;
    }
    if (rowIndex < 0 || rowIndex >= view.ViewData().RowCount()) {
        return "the view shows no row " + std::to_string(rowIndex);
    }
    TcxCustomGridRecord* row = view.ViewData().Rows(rowIndex);
    if (!row->Expandable()) {
        return "the row " + std::to_string(rowIndex) + " has no expand button";
    }
    // The record, not the row, is carried over: its row is looked up again when the action runs,
    // and if the record has no row by then nothing happens.
    const int record = row->RecordIndex();
    Application->Deliver([&view, record, expand] {
        const int r = view.DataController().GetRowIndexByRecordIndex(record);
        if (r >= 0) {
            view.ViewData().Rows(r)->SetExpanded(expand);
        }
    });
    return {};
}

namespace {

// A stand-alone editor reachable and given the focus by the press that picks in it.
TUserRefusal pickIn(TcxCustomEdit& editor, int index, int count, const std::function<void()>& pick)
{
    if (TUserRefusal r = ControlReachable(editor); !r.empty()) {
        return r;
    }
    // A negative count skips the index check, as for the date edit; otherwise, for example, index
    // 3 of 3 items is refused.
    if (count >= 0 && (index < 0 || index >= count)) {
        return DescribeComponent(editor) + " has no item " + std::to_string(index);
    }
    Application->Deliver([&editor, pick] {
        editor.MouseDown(mbLeft, {}, 1, 1);
        // Same rule as press: if the editor could take the focus but did not get it, the pick is
        // dropped.
        if (editor.CanFocus() && !editor.Focused()) {
            return;
        }
        editor.MouseUp(mbLeft, {}, 1, 1);
        pick();
    });
    return {};
}

}  // namespace

TUserRefusal UserPickItem(TcxComboBox& combo, int index)
{
    // The index is checked against the count at call time; SetItemIndex turns one that has since
    // become too large into -1.
    return pickIn(combo, index, combo.Items().Count(), [&combo, index] { combo.SetItemIndex(index); });
}

TUserRefusal UserPickItem(TcxRadioGroup& group, int index)
{
    return pickIn(group, index, group.Items().Count(), [&group, index] { group.SetItemIndex(index); });
}

TUserRefusal UserPickDate(TcxDateEdit& edit, TDateTime date)
{
    // Read-only is checked before reachability, so a read-only edit gives that reason first.
    if (edit.Properties().ReadOnly()) {
        return DescribeComponent(edit) + " is read-only";
    }
    return pickIn(edit, -1, -1, [&edit, date] { edit.SetDate(date); });
}
