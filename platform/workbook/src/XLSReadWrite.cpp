// The workbook component over the workbook model.
#include "workbook/XLSReadWrite.h"

#include "rtl/SysUtils.h"

namespace {

// Given by AddColumn only to a column that has no width of its own.
constexpr double kDefaultColumnWidth = 8.43;

}  // namespace

TXLSReadWrite::TXLSReadWrite(TComponent* owner) : TComponent(owner), book_(std::make_unique<TWorkbook>())
{
    book_->AddSheet("Sheet1");
}

TXLSReadWrite::~TXLSReadWrite() = default;

TWorksheet& TXLSReadWrite::Add()
{
    // Named after the new count: with one sheet, the added one is "Sheet2".
    return book_->AddSheet("Sheet" + IntToStr(book_->SheetCount() + 1));
}

void TXLSReadWrite::ClearSheet(int i)
{
    book_->Sheet(i).Clear();
}

void TXLSReadWrite::AddColumn(int sheet, int col)
{
    TWorksheet& s = book_->Sheet(sheet);
    if (s.ColumnWidth(col) <= 0) {
        s.SetColumnWidth(col, kDefaultColumnWidth);
    }
}

void TXLSReadWrite::Write() const
{
    // A blank or whitespace-only name is refused; any other name is used untrimmed.
    if (Trim(fileName_).empty()) {
        throw EWorkbookError("No file name for the workbook");
    }
    // Excel 97 maps to XLS and every other version to XLSX.
    book_->SaveToFile(fileName_, version_ == xvExcel97 ? TWorkbookFormat::wfXLS : TWorkbookFormat::wfXLSX);
}
