// What a grid view shows, read through its public interface only.
#include "support/GridExpect.h"

#include <sstream>

namespace {

// Joins the cells with " | " between them and none at the ends, so {"a", "b"} gives "a | b" and an
// empty list gives "".
std::string joinRow(const std::vector<std::string>& cells)
{
    std::string s;
    for (size_t i = 0; i < cells.size(); ++i) {
        s += (i == 0 ? "" : " | ") + cells[i];
    }
    return s;
}

}  // namespace

std::string GridShown::ToString() const
{
    std::ostringstream out;
    out << "  [" << joinRow(captions) << "]\n";
    // Rows are numbered from 0, in the order ReadGrid collected them.
    for (size_t r = 0; r < rows.size(); ++r) {
        out << "  " << r << ": " << joinRow(rows[r]) << "\n";
    }
    if (rows.empty()) {
        out << "  (no rows)\n";
    }
    // A view with its footer off leaves `footer` empty, so no footer line is printed for it.
    if (!footer.empty()) {
        out << "  footer: " << joinRow(footer) << "\n";
    }
    return out.str();
}

std::string FooterText(const TcxCustomGridTableView& view, const TcxGridColumn& column)
{
    return view.DataController().Summary().FooterSummaryItems().FooterText(&column);
}

GridShown ReadGrid(const TcxCustomGridTableView& view)
{
    GridShown shown;
    // Only the visible columns are read, so hidden columns get no caption, cell or footer entry.
    auto columns = view.VisibleColumnList();
    for (TcxGridColumn* c : columns) {
        shown.captions.push_back(c->Caption());
    }
    const TcxGridViewData& data = view.ViewData();
    for (int r = 0; r < data.RowCount(); ++r) {
        std::vector<std::string> cells;
        for (TcxGridColumn* c : columns) {
            // A row's display texts are indexed by the column's own Index, not by its place among
            // the visible columns.
            cells.push_back(data.Rows(r)->DisplayTexts(c->Index()));
        }
        shown.rows.push_back(std::move(cells));
    }
    if (view.OptionsView().Footer()) {
        for (TcxGridColumn* c : columns) {
            shown.footer.push_back(FooterText(view, *c));
        }
    }
    return shown;
}

::testing::AssertionResult GridShows(const TcxCustomGridTableView& view, const std::vector<std::string>& captions,
                                     const std::vector<std::vector<std::string>>& rows)
{
    GridShown shown = ReadGrid(view);
    // The footer plays no part here; GridFooterShows checks it.
    if (shown.captions == captions && shown.rows == rows) {
        return ::testing::AssertionSuccess();
    }
    // The expected side has no footer, so its printout shows none.
    GridShown expected{captions, rows, {}};
    return ::testing::AssertionFailure() << "the view shows\n"
                                         << shown.ToString() << "expected\n"
                                         << expected.ToString();
}

::testing::AssertionResult GridFooterShows(const TcxCustomGridTableView& view, const std::vector<std::string>& footer)
{
    GridShown shown = ReadGrid(view);
    if (shown.footer == footer) {
        return ::testing::AssertionSuccess();
    }
    // Only the footer is compared; the expected printout reuses the shown captions and has no
    // rows, so it prints "(no rows)".
    GridShown expected{shown.captions, {}, footer};
    return ::testing::AssertionFailure() << "the view shows\n"
                                         << shown.ToString() << "expected the footer\n"
                                         << expected.ToString();
}
