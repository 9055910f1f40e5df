// XLSX through libxlsxwriter, row by row in its constant-memory mode (texts inline): one date format
// object per date format of the workbook; the file is written beside its final name and renamed
// into place, so a failure leaves no partial file.
#include <xlsxwriter.h>

#include <filesystem>
#include <utility>
#include <system_error>
#include <unistd.h>

#include "rtl/SysUtils.h"
#include "workbook/Workbook.h"

namespace {

// Runs before any file is made: each sheet's row and column counts go to CheckFits with XLSX as
// the format, and the sheet's quoted name leads the text.
void checkLimits(const TWorkbook& book)
{
    for (int i = 0; i < book.SheetCount(); ++i) {
        const TWorksheet& sheet = book.Sheet(i);
        CheckFits("The sheet \"" + sheet.Name() + "\"", sheet.RowCount(), sheet.ColCount(), TWorkbookFormat::wfXLSX);
    }
}

// Closes (and so writes) the workbook once, also when writing the cells failed.
class TXlsxFile {
public:
    // Rows go to the file as they are written (the model hands them over in order), so the
    // library keeps no tree of every cell.
    explicit TXlsxFile(const std::string& path) : book_(open(path))
    {
        // workbook_new_opt returns null when the library cannot create the file, and throwing here
        // means no object exists, so no close is attempted.
        if (book_ == nullptr) {
            throw EWorkbookError("Cannot create the file \"" + path + "\"");
        }
    }
    // Closes only a handle that Close has not already taken. This path is reached when writing
    // threw, and any close error here is dropped, since WriteXlsx removes the temporary file
    // afterwards.
    ~TXlsxFile()
    {
        if (book_ != nullptr) {
            workbook_close(book_);
        }
    }
    TXlsxFile(const TXlsxFile&) = delete;
    TXlsxFile& operator=(const TXlsxFile&) = delete;

    [[nodiscard]] lxw_workbook* Book() const { return book_; }
    void Close()
    {
        // std::exchange nulls book_ before the close, so the destructor never closes the same
        // workbook again, even when this close fails and throws.
        const lxw_error error = workbook_close(std::exchange(book_, nullptr));
        if (error != LXW_NO_ERROR) {
            throw EWorkbookError(std::string("The XLSX file could not be written: ") + lxw_strerror(error));
        }
    }

private:
    static lxw_workbook* open(const std::string& path)
    {
        // Value-initialising leaves every option except the one set below at zero.
        lxw_workbook_options options{};
        // In constant-memory mode the library flushes a row once a later row is started, so rows
        // must arrive in ascending order, as writeSheet writes them.
        options.constant_memory = LXW_TRUE;
        return workbook_new_opt(path.c_str(), &options);
    }

    lxw_workbook* book_;
};

// Turns a library error code into an exception whose text starts with `what`, for example "Column
// width: " followed by the library's message.
void check(lxw_error error, const std::string& what)
{
    if (error != LXW_NO_ERROR) {
        throw EWorkbookError(what + ": " + lxw_strerror(error));
    }
}

void writeSheet(lxw_workbook* book, const TWorksheet& sheet, const std::vector<lxw_format*>& dateFormats)
{
    // The library returns null for a sheet name it rejects, such as an invalid or duplicate one.
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.Name().c_str());
    if (ws == nullptr) {
        throw EWorkbookError("Invalid sheet name \"" + sheet.Name() + "\"");
    }
    const std::vector<double>& widths = sheet.ColumnWidths();
    for (size_t c = 0; c < widths.size(); ++c) {
        // Only positive widths are set; a zero or negative width leaves the library's default for
        // that column.
        if (widths[c] > 0) {
            const auto col = static_cast<lxw_col_t>(c);
            check(worksheet_set_column(ws, col, col, widths[c], nullptr), "Column width");
        }
    }
    for (int r = 0; r < sheet.RowCount(); ++r) {
        const auto row = static_cast<lxw_row_t>(r);
        const std::vector<TWorkbookCell>& cells = sheet.Row(r);
        for (size_t c = 0; c < cells.size(); ++c) {
            const TWorkbookCell& cell = cells[c];
            const auto col = static_cast<lxw_col_t>(c);
            lxw_error error = LXW_NO_ERROR;
            switch (cell.Kind) {
                case TCellKind::ckEmpty:
                    break;
                case TCellKind::ckNumber:
                    error = worksheet_write_number(ws, row, col, cell.Number, nullptr);
                    break;
                case TCellKind::ckInteger:
                    // The integer is stored as a double, so a value beyond 2^53 loses precision.
                    error = worksheet_write_number(ws, row, col, static_cast<double>(cell.Integer), nullptr);
                    break;
                case TCellKind::ckDateTime:
                    // at() throws std::out_of_range when a cell names a format index the workbook
                    // does not list; otherwise the number is shown through the matching format
                    // built in WriteXlsx.
                    error = worksheet_write_number(ws, row, col, cell.Number, dateFormats.at(cell.DateFormat));
                    break;
                case TCellKind::ckText:
                    // An empty text is skipped, so that cell stays blank instead of holding an
                    // empty string.
                    error = cell.Text.empty() ? LXW_NO_ERROR
                                              : worksheet_write_string(ws, row, col, cell.Text.c_str(), nullptr);
                    break;
            }
            // Empty cells leave error at LXW_NO_ERROR and never throw. Coordinates are 0-based, so
            // the third cell of the first row reports "Cell (0, 2)".
            check(error, "Cell (" + IntToStr(r) + ", " + IntToStr(static_cast<int>(c)) + ")");
        }
    }
}

}  // namespace

void WriteXlsx(const TWorkbook& book, const std::string& path)
{
    checkLimits(book);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // An empty parent means a bare file name in the current folder, which is not checked.
    if (!folder.empty() && !std::filesystem::is_directory(folder)) {
        throw EWorkbookError("Cannot create the file \"" + path + "\": the folder does not exist");
    }
    // The temporary name appends ".tmp" and the process id to the target, e.g. "out.xlsx.tmp4711".
    // It sits in the same folder, so the rename stays on one file system, and two processes
    // writing the same target use different files.
    const std::string temporary = path + ".tmp" + IntToStr(static_cast<int>(::getpid()));
    try {
        TXlsxFile file(temporary);
        std::vector<lxw_format*> dateFormats;
        for (const std::string& f : book.DateFormats()) {
            // One format per workbook date format, in the same order, so a cell's DateFormat index
            // picks its own format from dateFormats.
            lxw_format* format = workbook_add_format(file.Book());
            format_set_num_format(format, f.c_str());
            dateFormats.push_back(format);
        }
        for (int i = 0; i < book.SheetCount(); ++i) {
            writeSheet(file.Book(), book.Sheet(i), dateFormats);
        }
        // Close writes the archive, and only after it succeeds is the file renamed, so a failed
        // close leaves the final name untouched.
        file.Close();
        std::error_code ec;
        std::filesystem::rename(temporary, path, ec);
        if (ec) {
            throw EWorkbookError("Cannot write the file \"" + path + "\": " + ec.message());
        }
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}
