// A test's user acting on data-aware controls by name: typing into a bound control and leaving
// it (so the text reaches the field), picking a lookup key, clicking a grid's cells and titles,
// the navigator's buttons; and reading what a data grid shows. Refused actions fail the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/Variant.h"
#include "support/FormDriver.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"

class DataControls {
public:
    explicit DataControls(FormDriver& user) : user_(user) {}

    // Focuses the control, selects its text, types `text` and presses Tab: the control hands
    // its text over to its field as the focus leaves (or keeps the focus when the field refuses).
    DataControls& Enter(const std::string& name, const std::string& text);
    // Types without leaving the control.
    DataControls& Type(const std::string& name, const std::string& text);
    DataControls& PickKey(const std::string& lookupName, const Variant& key);
    DataControls& ClickCell(const std::string& gridName, int recNo, int column, TShiftState shift = {});
    DataControls& DblClickCell(const std::string& gridName, int recNo, int column);
    DataControls& ClickTitle(const std::string& gridName, int column);
    DataControls& ClickButton(const std::string& navigatorName, TNavigateBtn button);

private:
    DataControls& done(const TUserRefusal& refusal, const std::string& action);
    FormDriver& user_;
};

// The titles of the grid's visible columns, and under them the display texts of every row.
[[nodiscard]] std::vector<std::string> GridTitles(const TDBGrid& grid);
[[nodiscard]] std::vector<std::vector<std::string>> GridRows(const TDBGrid& grid);
// The grid shows exactly these rows; on failure it prints what it showed.
[[nodiscard]] testing::AssertionResult GridShows(const TDBGrid& grid,
                                                 const std::vector<std::vector<std::string>>& rows);
