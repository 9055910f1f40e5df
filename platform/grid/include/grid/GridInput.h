// What a user does to a grid view, for the drivers (tests, console): each action runs through
// Application->Deliver like the message loop, after the same checks as the form layer's actions
// (the grid on a shown, active form, visible and enabled). A refused action says why.
#pragma once

#include "grid/Editors.h"
#include "grid/Export.h"
#include "grid/TableView.h"
#include "vcl/UserInput.h"

[[nodiscard]] GRID_API TUserRefusal UserClickGridHeader(TcxCustomGridTableView& view, TcxGridColumn& column,
                                                        TShiftState shift = {});
// A click on a cell of a shown row (view order): the grid takes the focus, the row is focused.
[[nodiscard]] GRID_API TUserRefusal UserClickGridCell(TcxCustomGridTableView& view, int rowIndex,
                                                      TcxGridColumn& column);
[[nodiscard]] GRID_API TUserRefusal UserDblClickGridCell(TcxCustomGridTableView& view, int rowIndex,
                                                         TcxGridColumn& column);
// A click on a check-box cell, which toggles it (TcxCustomGridTableView::ToggleCheck); refused
// when the view or the column does not allow editing.
[[nodiscard]] GRID_API TUserRefusal UserToggleGridCheck(TcxCustomGridTableView& view, int rowIndex,
                                                        TcxGridColumn& column);
// A click on the view's new-item row under a column (TcxCustomGridTableView::NewItemRowClick);
// refused when the view shows none.
[[nodiscard]] GRID_API TUserRefusal UserClickGridNewItemRow(TcxCustomGridTableView& view, TcxGridColumn& column);
// A click on the button of a button-edit cell (TcxCustomGridTableView::CellButtonClick); refused
// when the column has no button or is read-only.
[[nodiscard]] GRID_API TUserRefusal UserClickGridCellButton(TcxCustomGridTableView& view, int rowIndex,
                                                            TcxGridColumn& column);
// A click on a row's expand button: expands or collapses it; refused when the row shows none.
[[nodiscard]] GRID_API TUserRefusal UserExpandGridRow(TcxCustomGridTableView& view, int rowIndex, bool expand);

// The stand-alone editors: the user picks an item of a combo box or a radio group, or a day in a
// date edit's calendar (after the same checks as the form layer's actions; the editor takes the
// focus first). A read-only date edit refuses.
[[nodiscard]] GRID_API TUserRefusal UserPickItem(TcxComboBox& combo, int index);
[[nodiscard]] GRID_API TUserRefusal UserPickItem(TcxRadioGroup& group, int index);
[[nodiscard]] GRID_API TUserRefusal UserPickDate(TcxDateEdit& edit, TDateTime date);
