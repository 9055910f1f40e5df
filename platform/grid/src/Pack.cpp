// The pack's life (initialised, the grids alive) and its table of replaceable texts.
#include "grid/Pack.h"

#include <algorithm>
#include <map>

#include "grid/Grid.h"

EcxGridError::~EcxGridError() = default;

namespace {

struct PackState {
    // initCount counts nested dxInitialize calls, grids holds the registered grid pointers, and
    // aliveAtFinalize holds the names recorded at the last finalize.
    int initCount = 0;
    std::vector<const void*> grids;
    std::vector<std::string> aliveAtFinalize;
};

PackState& pack()
{
    static PackState state;
    return state;
}

const std::map<std::string, std::string>& builtInTexts()
{
    static const std::map<std::string, std::string> texts = {
        {sGridNoDataInfoText, "<No data to display>"},
        {sGridGroupByBoxCaption, "Drag a column header here to group by that column"},
        {sGridNewItemRowInfoText, "Click here to add a new row"},
        {sGridDeletingFocusedConfirmationText, "Delete record?"},
    };
    return texts;
}

std::map<std::string, std::string>& currentTexts()
{
    // The current table starts as a copy of the built-in texts; setters change only this copy, and
    // a reset copies the built-ins back.
    static std::map<std::string, std::string> texts = builtInTexts();
    return texts;
}

std::string describeGrid(const TcxGrid& grid)
{
    // An unnamed grid uses its class name, and a named owner is put in front: owner "MainForm" and
    // grid "Grid1" give "MainForm.Grid1".
    std::string name = grid.Name().empty() ? grid.ClassName() : grid.Name();
    if (grid.Owner() != nullptr && !grid.Owner()->Name().empty()) {
        return grid.Owner()->Name() + "." + name;
    }
    return name;
}

}  // namespace

void dxInitialize()
{
    ++pack().initCount;
}

void dxFinalize()
{
    PackState& p = pack();
    if (p.initCount == 0) {
        throw EcxGridError("dxFinalize without dxInitialize");
    }
    // Only the call that brings the count back to 0 records the grids still alive; two
    // dxInitialize calls need two dxFinalize calls.
    if (--p.initCount == 0) {
        p.aliveAtFinalize.clear();
        for (const void* g : p.grids) {
            // The cast requires each entry to have been registered by a TcxGrid, as the TcxGrid
            // constructor does.
            p.aliveAtFinalize.push_back(describeGrid(*static_cast<const TcxGrid*>(g)));
        }
    }
}

bool dxInitialized()
{
    return pack().initCount > 0;
}

int dxLiveGridCount()
{
    return static_cast<int>(pack().grids.size());
}

const std::vector<std::string>& dxGridsAliveAtFinalize()
{
    return pack().aliveAtFinalize;
}

void dxResetPack()
{
    // Registered grids stay in the registry; only the init count, the finalize names and the texts
    // are reset.
    pack().initCount = 0;
    pack().aliveAtFinalize.clear();
    cxResetResourceStrings();
}

std::string cxGetResourceString(const std::string& name)
{
    auto& texts = currentTexts();
    auto it = texts.find(name);
    // An unknown name gives "".
    return it == texts.end() ? std::string() : it->second;
}

void cxSetResourceString(const std::string& name, const std::string& text)
{
    currentTexts()[name] = text;
}

void cxResetResourceStrings()
{
    currentTexts() = builtInTexts();
}

namespace grid_detail {

void gridCreated(const void* grid)
{
    pack().grids.push_back(grid);
}

void gridDestroyed(const void* grid)
{
    auto& g = pack().grids;
    g.erase(std::remove(g.begin(), g.end(), grid), g.end());
}

}  // namespace grid_detail
