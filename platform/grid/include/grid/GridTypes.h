// Shared vocabulary of the grid views: sort orders, summary kinds, band fixing, the grid error and
// the event types of views, columns and summaries. Everything lives in the global namespace.
#pragma once

#include <functional>
#include <string>

#include "grid/Export.h"
#include "rtl/Exceptions.h"
#include "rtl/Variant.h"
#include "vcl/Controls.h"

class TcxCanvas;
class TcxCustomGridRecord;
class TcxCustomGridTableItem;
class TcxCustomGridTableView;
class TcxDataSummaryItem;
class TcxGridColumn;
class TcxGridTableDataCellViewInfo;
class TcxGridTableView;

// Misuse of a view, column, band or the pack (an index out of range, a pack finalised twice).
class GRID_API EcxGridError : public Exception {
public:
    using Exception::Exception;
    ~EcxGridError() override;
};

enum TcxDataSortOrder { soNone, soAscending, soDescending };
enum TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };
enum TcxSummaryPosition { spGroup, spFooter };
enum TcxGridBandFixedKind { fkNone, fkLeft, fkRight };

// Cell drawing: the handler may change ACanvas's font and brush (the default drawing then uses
// them) or draw the cell itself and set ADone.
using TcxGridTableDataCellCustomDrawEvent = std::function<void(TcxCustomGridTableView* Sender, TcxCanvas* ACanvas,
                                                               TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone)>;
using TcxGridFocusedRecordChangedEvent =
    std::function<void(TcxCustomGridTableView* Sender, TcxCustomGridRecord* APrevFocusedRecord,
                       TcxCustomGridRecord* AFocusedRecord, bool ANewItemRecordFocusingChanged)>;
using TcxGridCellClickEvent =
    std::function<void(TcxCustomGridTableView* Sender, TcxGridTableDataCellViewInfo* ACellViewInfo,
                       TMouseButton AButton, TShiftState AShift, bool& AHandled)>;
using TcxGridFocusedItemChangedEvent = std::function<void(
    TcxCustomGridTableView* Sender, TcxCustomGridTableItem* APrevFocusedItem, TcxCustomGridTableItem* AFocusedItem)>;
using TcxGridColumnEvent = std::function<void(TcxGridTableView* Sender, TcxGridColumn* AColumn)>;
using TcxGridGetDisplayTextEvent =
    std::function<void(TcxCustomGridTableItem* Sender, TcxCustomGridRecord* ARecord, std::string& AText)>;
using TcxSummaryGetTextEvent =
    std::function<void(TcxDataSummaryItem* Sender, const Variant& AValue, bool AIsFooter, std::string& AText)>;
