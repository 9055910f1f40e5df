// The data-aware controls' drivers and the grid's contents.
#include "support/DataControls.h"

#include <sstream>

// An empty refusal means the control accepted the action. Otherwise the test gets a non-fatal
// failure naming the action and the form's class, and the chain goes on with the next call.
DataControls& DataControls::done(const TUserRefusal& refusal, const std::string& action)
{
    if (!refusal.empty()) {
        ADD_FAILURE() << action << " on " << user_.Form().ClassName() << ": " << refusal;
    }
    return *this;
}

DataControls& DataControls::Enter(const std::string& name, const std::string& text)
{
    user_.Type(name, text);
    // Tab moves the focus on, which is what makes the control hand its text to the field; Type
    // leaves this out.
    user_.Key(VK_TAB);
    return *this;
}

DataControls& DataControls::Type(const std::string& name, const std::string& text)
{
    user_.Type(name, text);
    return *this;
}

DataControls& DataControls::PickKey(const std::string& lookupName, const Variant& key)
{
    return done(UserPickKey(user_.Find<TDBLookupComboBox>(lookupName), key),
                "picking the key " + VarToStr(key) + " in " + lookupName);
}

DataControls& DataControls::ClickCell(const std::string& gridName, int recNo, int column, TShiftState shift)
{
    return done(UserClickCell(user_.Find<TDBGrid>(gridName), recNo, column, shift),
                "clicking row " + std::to_string(recNo) + " of " + gridName);
}

DataControls& DataControls::DblClickCell(const std::string& gridName, int recNo, int column)
{
    return done(UserDblClickCell(user_.Find<TDBGrid>(gridName), recNo, column),
                "double-clicking row " + std::to_string(recNo) + " of " + gridName);
}

DataControls& DataControls::ClickTitle(const std::string& gridName, int column)
{
    return done(UserClickTitle(user_.Find<TDBGrid>(gridName), column),
                "clicking the title of column " + std::to_string(column) + " of " + gridName);
}

DataControls& DataControls::ClickButton(const std::string& navigatorName, TNavigateBtn button)
{
    // The button goes into the message as its number, not its name.
    return done(UserClickButton(user_.Find<TDBNavigator>(navigatorName), button),
                "clicking button " + std::to_string(button) + " of " + navigatorName);
}

std::vector<std::string> GridTitles(const TDBGrid& grid)
{
    std::vector<std::string> titles;
    for (TColumn* c : grid.VisibleColumns()) {
        titles.push_back(c->Title().Caption());
    }
    return titles;
}

std::vector<std::vector<std::string>> GridRows(const TDBGrid& grid)
{
    std::vector<std::vector<std::string>> rows;
    TDataSet* ds = grid.DataSet();
    // No dataset, or a closed one, gives no rows, so GridShows(grid, {}) passes.
    if (ds == nullptr || !ds->Active()) {
        return rows;
    }
    const std::vector<TColumn*> columns = grid.VisibleColumns();
    // Records are numbered from 1: with RecordCount 3 the rows read are 1, 2 and 3, each read
    // through the same visible columns that GridTitles lists.
    for (int r = 1; r <= ds->RecordCount(); ++r) {
        std::vector<std::string> row;
        for (TColumn* c : columns) {
            row.push_back(grid.CellText(r, *c));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

testing::AssertionResult GridShows(const TDBGrid& grid, const std::vector<std::vector<std::string>>& rows)
{
    const auto shown = GridRows(grid);
    // Exact match: the number and order of the rows and of their cells must agree.
    if (shown == rows) {
        return testing::AssertionSuccess();
    }
    // The message lists the titles in brackets, then each row as cells between bars, e.g. a row
    // {"1", "X"} prints " | 1 | X |".
    std::ostringstream out;
    out << grid.Name() << " shows";
    for (const std::string& t : GridTitles(grid)) {
        out << " [" << t << "]";
    }
    out << "\n";
    for (const auto& row : shown) {
        for (const std::string& cell : row) {
            out << " | " << cell;
        }
        out << " |\n";
    }
    return testing::AssertionFailure() << out.str();
}
