// A workbook in memory: named sheets of typed cells (number, integer, date-time with a date format,
// text) and column widths, written to a file as XLSX (through libxlsxwriter) or as real BIFF8 XLS
// (our own writer, in a compound file). A format whose limits the workbook exceeds is refused with
// EWorkbookError before anything is written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

#define WORKBOOK_API __attribute__((visibility("default")))

class WORKBOOK_API EWorkbookError : public Exception {
public:
    using Exception::Exception;
    ~EWorkbookError() override;
};

enum class TWorkbookFormat { wfXLS, wfXLSX };

enum class TCellKind : std::uint8_t { ckEmpty, ckNumber, ckInteger, ckDateTime, ckText };

struct WORKBOOK_API TWorkbookCell {
    TCellKind Kind = TCellKind::ckEmpty;
    std::uint16_t DateFormat = 0;  // index into the workbook's date formats
    double Number = 0;             // numbers and date-times (a TDateTime)
    std::int64_t Integer = 0;
    std::string Text;
};

class TWorkbook;

class WORKBOOK_API TWorksheet {
public:
    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(const std::string& name);  // EWorkbookError for an empty name or one over 31 characters

    void SetNumber(int row, int col, double value);
    void SetInteger(int row, int col, std::int64_t value);
    // A date-time cell shown with `format` (a date format such as "dd/mm/yyyy hh:mm:ss").
    void SetDateTime(int row, int col, TDateTime value, const std::string& format = "dd/mm/yyyy hh:mm:ss");
    void SetText(int row, int col, const std::string& value);
    void Clear();

    // 0-based; an empty cell for one never written.
    [[nodiscard]] const TWorkbookCell& Cell(int row, int col) const;
    // One past the last row and column written.
    [[nodiscard]] int RowCount() const { return static_cast<int>(rows_.size()); }
    [[nodiscard]] int ColCount() const { return colCount_; }
    [[nodiscard]] const std::vector<TWorkbookCell>& Row(int row) const { return rows_.at(static_cast<size_t>(row)); }

    // In characters of the default font; 0 (not set) is the default width.
    [[nodiscard]] double ColumnWidth(int col) const;
    void SetColumnWidth(int col, double width);
    [[nodiscard]] const std::vector<double>& ColumnWidths() const { return widths_; }

private:
    friend class TWorkbook;
    explicit TWorksheet(TWorkbook& book, std::string name) : book_(book), name_(std::move(name)) {}
    TWorkbookCell& at(int row, int col);

    TWorkbook& book_;
    std::string name_;
    std::vector<std::vector<TWorkbookCell>> rows_;
    int colCount_ = 0;
    std::vector<double> widths_;
};

class WORKBOOK_API TWorkbook {
public:
    TWorkbook();
    ~TWorkbook();
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;

    TWorksheet& AddSheet(const std::string& name);
    [[nodiscard]] int SheetCount() const { return static_cast<int>(sheets_.size()); }
    [[nodiscard]] TWorksheet& Sheet(int i) const { return *sheets_.at(static_cast<size_t>(i)); }
    void DeleteSheet(int i);
    void Clear();

    // The date formats the cells use, by index.
    [[nodiscard]] const std::vector<std::string>& DateFormats() const { return dateFormats_; }
    [[nodiscard]] std::uint16_t DateFormatIndex(const std::string& format);

    // The file is written whole or not at all: a refusal or a failure leaves no file behind.
    void SaveToFile(const std::string& path, TWorkbookFormat format) const;
    // The format a file name asks for: ".xls" is XLS, anything else XLSX (without case).
    [[nodiscard]] static TWorkbookFormat FormatOfPath(const std::string& path);

private:
    std::vector<std::unique_ptr<TWorksheet>> sheets_;
    std::vector<std::string> dateFormats_;
};

// The limits of the formats.
inline constexpr int kXlsMaxRows = 65536;
inline constexpr int kXlsMaxCols = 256;
inline constexpr int kXlsxMaxRows = 1048576;
inline constexpr int kXlsxMaxCols = 16384;

// EWorkbookError ("... an XLS file holds at most ...") when `rows` by `cols` do not fit the format.
WORKBOOK_API void CheckFits(const std::string& what, int rows, int cols, TWorkbookFormat format);

WORKBOOK_API void WriteXlsx(const TWorkbook& book, const std::string& path);
WORKBOOK_API void WriteXls(const TWorkbook& book, const std::string& path);
// The BIFF8 "Workbook" stream and the compound file that holds it, for tests that look inside.
[[nodiscard]] WORKBOOK_API std::string BiffWorkbookStream(const TWorkbook& book);
[[nodiscard]] WORKBOOK_API std::string CompoundFile(const std::string& workbookStream);
