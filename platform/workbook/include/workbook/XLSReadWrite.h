// TXLSReadWrite: the workbook component a form holds (the print form's XLS): a workbook with its
// version and file name, worksheets addressed by column and row, and Write to save it. Version
// Excel 2007 writes XLSX, Excel 97 writes BIFF8 XLS.
#pragma once

#include <memory>
#include <string>

#include "rtl/Component.h"
#include "workbook/Workbook.h"

enum TExcelVersion { xvExcel97, xvExcel2007 };

class WORKBOOK_API TXLSReadWrite : public TComponent {
public:
    explicit TXLSReadWrite(TComponent* owner);
    ~TXLSReadWrite() override;

    [[nodiscard]] TExcelVersion Version() const { return version_; }
    void SetVersion(TExcelVersion v) { version_ = v; }
    [[nodiscard]] const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& f) { fileName_ = f; }

    // A new component holds one empty worksheet, "Sheet1".
    [[nodiscard]] int SheetCount() const { return book_->SheetCount(); }
    [[nodiscard]] TWorksheet& Sheets(int i) const { return book_->Sheet(i); }
    TWorksheet& Add();  // a new worksheet after the others
    // Every cell and column of the sheet removed; its name stays.
    void ClearSheet(int i);
    // A column record for the column: its width set to the default when it has none.
    void AddColumn(int sheet, int col);
    [[nodiscard]] TWorkbook& Workbook() const { return *book_; }

    // Saves the workbook under FileName in the format of Version.
    void Write() const;

private:
    std::unique_ptr<TWorkbook> book_;
    TExcelVersion version_ = xvExcel2007;
    std::string fileName_;
};
