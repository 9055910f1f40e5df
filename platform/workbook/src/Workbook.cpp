// The workbook model. Rows grow as cells are written, so a sheet costs only the rows it uses.
#include "workbook/Workbook.h"

#include <algorithm>
#include <filesystem>

#include "rtl/SysUtils.h"

// Each file gets one out-of-line virtual destructor for the exception type, and every
// EWorkbookError this code throws uses it.
EWorkbookError::~EWorkbookError() = default;

namespace {

// The shared empty cell that Cell returns for any position outside the stored rows, so reading a
// cell never grows a sheet.
const TWorkbookCell kEmpty;

// Only negative positions are refused here; upper limits wait for CheckFits when a format is
// chosen, so a sheet may grow past what XLS can hold and be refused only when saved as XLS.
void checkPosition(int row, int col)
{
    if (row < 0 || col < 0) {
        throw EWorkbookError("Invalid cell position (" + IntToStr(row) + ", " + IntToStr(col) + ")");
    }
}

}  // namespace

void TWorksheet::SetName(const std::string& name)
{
    // An invalid name throws before assignment, so the sheet keeps its old name.
    if (name.empty() || Length(name) > 31) {
        throw EWorkbookError("Invalid sheet name \"" + name + "\": it must have 1 to 31 characters");
    }
    name_ = name;
}

// Grows the row list and then the row itself to reach the cell, and returns it for the setter to
// overwrite; colCount_ keeps the widest column ever reached, so ColCount is one past the highest
// column written in any row.
TWorkbookCell& TWorksheet::at(int row, int col)
{
    checkPosition(row, col);
    if (row >= static_cast<int>(rows_.size())) {
        rows_.resize(static_cast<size_t>(row) + 1);
    }
    std::vector<TWorkbookCell>& cells = rows_[static_cast<size_t>(row)];
    // For example, once any row reached column 4 (colCount_ 5), writing row 1 column 0 sizes row 1
    // to 5 cells at once.
    if (col >= static_cast<int>(cells.size())) {
        // A row usually gets as many cells as the rows before it: one allocation, not one per cell.
        cells.resize(static_cast<size_t>(std::max(col + 1, colCount_)));
    }
    colCount_ = std::max(colCount_, col + 1);
    return cells[static_cast<size_t>(col)];
}

void TWorksheet::SetNumber(int row, int col, double value)
{
    TWorkbookCell& c = at(row, col);
    // Resetting the whole cell first drops any text, integer or date format left by an earlier
    // write of another kind to the same position.
    c = TWorkbookCell{};
    c.Kind = TCellKind::ckNumber;
    c.Number = value;
}

void TWorksheet::SetInteger(int row, int col, std::int64_t value)
{
    TWorkbookCell& c = at(row, col);
    c = TWorkbookCell{};
    c.Kind = TCellKind::ckInteger;
    c.Integer = value;
}

void TWorksheet::SetDateTime(int row, int col, TDateTime value, const std::string& format)
{
    // The format is found or added before the cell is touched, so a refusal for too many formats
    // leaves the cell as it was.
    const std::uint16_t index = book_.DateFormatIndex(format);
    TWorkbookCell& c = at(row, col);
    c = TWorkbookCell{};
    c.Kind = TCellKind::ckDateTime;
    c.Number = value;
    c.DateFormat = index;
}

void TWorksheet::SetText(int row, int col, const std::string& value)
{
    TWorkbookCell& c = at(row, col);
    c.Kind = TCellKind::ckText;
    c.Text = value;
}

void TWorksheet::Clear()
{
    // The name stays; the cells, the column count and the widths all go.
    rows_.clear();
    colCount_ = 0;
    widths_.clear();
}

const TWorkbookCell& TWorksheet::Cell(int row, int col) const
{
    // Negative rows, rows never reached and columns past a short row's end all read as the shared
    // empty cell.
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        return kEmpty;
    }
    const std::vector<TWorkbookCell>& cells = rows_[static_cast<size_t>(row)];
    return col >= 0 && col < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(col)] : kEmpty;
}

double TWorksheet::ColumnWidth(int col) const
{
    return col >= 0 && col < static_cast<int>(widths_.size()) ? widths_[static_cast<size_t>(col)] : 0;
}

void TWorksheet::SetColumnWidth(int col, double width)
{
    // Only the column is validated; the 0 row just satisfies checkPosition. A negative width is
    // stored as 0, which reads as "not set".
    checkPosition(0, col);
    if (col >= static_cast<int>(widths_.size())) {
        widths_.resize(static_cast<size_t>(col) + 1, 0);
    }
    widths_[static_cast<size_t>(col)] = std::max(0.0, width);
}

TWorkbook::TWorkbook() = default;
TWorkbook::~TWorkbook() = default;

TWorksheet& TWorkbook::AddSheet(const std::string& name)
{
    // The sheet is built with a fixed name and renamed through SetName, so an invalid name throws
    // before push_back, the unique_ptr frees the sheet and sheets_ is unchanged.
    auto sheet = std::unique_ptr<TWorksheet>(new TWorksheet(*this, "Sheet"));
    sheet->SetName(name);
    sheets_.push_back(std::move(sheet));
    return *sheets_.back();
}

void TWorkbook::DeleteSheet(int i)
{
    sheets_.erase(sheets_.begin() + i);
}

void TWorkbook::Clear()
{
    // The date formats are dropped along with the sheets, since the only cells that pointed into
    // them are gone.
    sheets_.clear();
    dateFormats_.clear();
}

std::uint16_t TWorkbook::DateFormatIndex(const std::string& format)
{
    // A format already known keeps its first index, so cells with the same format share one entry;
    // a 201st distinct format throws, while known formats are still returned when the list is
    // full.
    auto it = std::find(dateFormats_.begin(), dateFormats_.end(), format);
    if (it != dateFormats_.end()) {
        return static_cast<std::uint16_t>(it - dateFormats_.begin());
    }
    if (dateFormats_.size() >= 200) {
        throw EWorkbookError("Too many date formats in one workbook");
    }
    dateFormats_.push_back(format);
    return static_cast<std::uint16_t>(dateFormats_.size() - 1);
}

TWorkbookFormat TWorkbook::FormatOfPath(const std::string& path)
{
    // For example "out/Book.xls" gives ".XLS" and so XLS, while "Book.xlsx" or a name with no
    // extension gives XLSX.
    const std::string ext = UpperCase(std::filesystem::path(path).extension().string());
    return ext == ".XLS" ? TWorkbookFormat::wfXLS : TWorkbookFormat::wfXLSX;
}

void TWorkbook::SaveToFile(const std::string& path, TWorkbookFormat format) const
{
    // An empty workbook is refused before either writer runs.
    if (sheets_.empty()) {
        throw EWorkbookError("A workbook needs at least one sheet");
    }
    if (format == TWorkbookFormat::wfXLS) {
        WriteXls(*this, path);
    } else {
        WriteXlsx(*this, path);
    }
}

void CheckFits(const std::string& what, int rows, int cols, TWorkbookFormat format)
{
    const bool xls = format == TWorkbookFormat::wfXLS;
    const int maxRows = xls ? kXlsMaxRows : kXlsxMaxRows;
    const int maxCols = xls ? kXlsMaxCols : kXlsxMaxCols;
    // The counts are one past the last row and column, so exactly 65536 rows fit XLS and 65537
    // throw.
    if (rows > maxRows || cols > maxCols) {
        throw EWorkbookError(what + " has " + IntToStr(rows) + " rows and " + IntToStr(cols) + " columns; an " +
                             (xls ? "XLS" : "XLSX") + " file holds at most " + IntToStr(maxRows) + " rows and " +
                             IntToStr(maxCols) + " columns");
    }
}
