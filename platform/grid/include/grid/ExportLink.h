// Export of a grid's active view to a spreadsheet file in the native format of the grid pack's
// exporter: the shown columns' captions in row 0, then every record in view order (every group
// expanded) with its cells typed by their fields, then the footer texts when the footer shows.
#pragma once

#include <string>

#include "grid/Export.h"

class TcxGrid;
class TcxCustomGridTableView;

// FileExt is "xls" or "xlsx" (without case); the file name gets it when it does not end with it.
// EcxGridError for another extension or a grid without a table view; the workbook's own
// EWorkbookError when the view does not fit the format. Nothing is written on a failure.
GRID_API void ExportGridToExcel(const std::string& FileName, TcxGrid* Grid, bool Expand = true, bool SaveAll = true,
                                bool UseNativeFormat = true, const std::string& FileExt = "xls");
// The same for one view.
GRID_API void ExportViewToExcel(const std::string& FileName, TcxCustomGridTableView& View, const std::string& FileExt);
