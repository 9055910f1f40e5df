// Reading what a grid view shows, for assertions: the captions of the shown columns, the display
// texts of each shown row in view order, and the footer texts under each shown column. A failed
// comparison prints the whole view as it stood.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/TableView.h"

struct GridShown {
    std::vector<std::string> captions;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> footer;  // empty when the view has no footer on
    [[nodiscard]] std::string ToString() const;
};

[[nodiscard]] GridShown ReadGrid(const TcxCustomGridTableView& view);
// The footer texts under one column joined by a blank ("" when it has none).
[[nodiscard]] std::string FooterText(const TcxCustomGridTableView& view, const TcxGridColumn& column);

[[nodiscard]] ::testing::AssertionResult GridShows(const TcxCustomGridTableView& view,
                                                   const std::vector<std::string>& captions,
                                                   const std::vector<std::vector<std::string>>& rows);
[[nodiscard]] ::testing::AssertionResult GridFooterShows(const TcxCustomGridTableView& view,
                                                         const std::vector<std::string>& footer);
