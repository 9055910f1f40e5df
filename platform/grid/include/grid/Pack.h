// The grid pack's life inside a library and its replaceable texts. dxInitialize and dxFinalize are a
// pair: finalising a pack that was never initialised raises EcxGridError, and the grids still alive
// when it is finalised are recorded, so a shell that skipped a step or left forms open is caught.
#pragma once

#include <string>
#include <vector>

#include "grid/Export.h"
#include "grid/GridTypes.h"

GRID_API void dxInitialize();
GRID_API void dxFinalize();  // EcxGridError "dxFinalize without dxInitialize"
[[nodiscard]] GRID_API bool dxInitialized();
// Grids (TcxGrid) in existence now, and those that were alive at the last dxFinalize ("Form.Name").
[[nodiscard]] GRID_API int dxLiveGridCount();
[[nodiscard]] GRID_API const std::vector<std::string>& dxGridsAliveAtFinalize();
// Puts the pack back as a fresh process has it (tests).
GRID_API void dxResetPack();

// Texts the grid shows of its own, by resource name. Built-in texts are English; the localizer
// replaces them while it is active. An unknown name gives "".
[[nodiscard]] GRID_API std::string cxGetResourceString(const std::string& name);
GRID_API void cxSetResourceString(const std::string& name, const std::string& text);
GRID_API void cxResetResourceStrings();  // every text back to its built-in value

// The resource names the grid itself uses.
inline constexpr const char* sGridNoDataInfoText = "sGridNoDataInfoText";          // "<No data to display>"
inline constexpr const char* sGridNewItemRowInfoText = "sGridNewItemRowInfoText";  // "Click here to add a new row"
inline constexpr const char* sGridDeletingFocusedConfirmationText =
    "sGridDeletingFocusedConfirmationText";  // "Delete record?"
// The text of the strip over the headers where columns are dropped to group by them.
inline constexpr const char* sGridGroupByBoxCaption = "sGridGroupByBoxCaption";

namespace grid_detail {
void gridCreated(const void* grid);
void gridDestroyed(const void* grid);
}  // namespace grid_detail
