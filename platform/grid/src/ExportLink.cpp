// The exporter reads the view's values without moving its dataset. A cell is a number, an integer
// or a date-time by the kind of its column's field and its text otherwise; a Null stays empty.
#include "grid/ExportLink.h"

#include <cmath>

#include "db/Field.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "workbook/Workbook.h"

namespace {

// Column widths are pixels on screen; the sheet counts characters of about 7 pixels.
constexpr double kPixelsPerCharacter = 7.0;

template <class Text>
void WriteCell(TWorksheet& sheet, int row, int col, const TField* field, const Variant& value, const Text& text)
{
    if (value.IsNull()) {
        return;
    }
    switch (field != nullptr ? field->DataType() : ftUnknown) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint:
            sheet.SetInteger(row, col, value.AsInt64());
            return;
        case ftFloat:
        case ftCurrency:
        case ftBCD:
            sheet.SetNumber(row, col, value.AsFloat());
            return;
        case ftDate:
            sheet.SetDateTime(row, col, value.AsDateTime(), "dd/mm/yyyy");
            return;
        case ftTime:
            sheet.SetDateTime(row, col, value.AsDateTime(), "hh:mm:ss");
            return;
        case ftDateTime:
            sheet.SetDateTime(row, col, value.AsDateTime(), "dd/mm/yyyy hh:mm:ss");
            return;
        default:
            sheet.SetText(row, col, text());
            return;
    }
}

}  // namespace

void ExportViewToExcel(const std::string& FileName, TcxCustomGridTableView& View, const std::string& FileExt)
{
    const std::string ext = LowerCase(FileExt);
    if (ext != "xls" && ext != "xlsx") {
        throw EcxGridError("The grid exports to \"xls\" or \"xlsx\", not \"" + FileExt + "\"");
    }
    std::string path = FileName;
    if (!SameText(ExtractFileExt(path), "." + ext)) {
        path += "." + ext;
    }
    const std::vector<TcxGridColumn*> columns = View.VisibleColumnList();
    const int rows = View.DataController().RowCount();
    const bool footer = View.OptionsView().Footer();
    // The limits are known before a cell is read: an oversized view is refused at once.
    const TWorkbookFormat format = ext == "xls" ? TWorkbookFormat::wfXLS : TWorkbookFormat::wfXLSX;
    CheckFits("The view", 1 + rows + (footer ? 1 : 0), static_cast<int>(columns.size()), format);

    TWorkbook book;
    TWorksheet& sheet = book.AddSheet("Sheet1");
    std::vector<TField*> fields;
    for (size_t c = 0; c < columns.size(); ++c) {
        sheet.SetText(0, static_cast<int>(c), columns[c]->Caption());
        sheet.SetColumnWidth(static_cast<int>(c), std::ceil(columns[c]->Width() / kPixelsPerCharacter));
        fields.push_back(columns[c]->DataBinding().Field());
    }
    TcxGridDBDataController& data = View.DataController();
    for (int r = 0; r < rows; ++r) {
        const int record = data.FilteredRecordIndex(r);
        for (size_t c = 0; c < columns.size(); ++c) {
            TcxGridColumn* column = columns[c];
            const Variant value = fields[c] != nullptr ? data.RecordValue(record, *fields[c]) : Variant("");
            // The text the cell shows, without reading the value a second time.
            auto text = [&] {
                return column->OnGetDisplayText || fields[c] == nullptr ? data.DisplayTexts(record, column->Index())
                                                                        : column->TextOfValue(value);
            };
            WriteCell(sheet, r + 1, static_cast<int>(c), fields[c], value, text);
        }
    }
    if (footer) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const std::string text = data.Summary().FooterSummaryItems().FooterText(columns[c]);
            if (!text.empty()) {
                sheet.SetText(rows + 1, static_cast<int>(c), text);
            }
        }
    }
    book.SaveToFile(path, format);
}

void ExportGridToExcel(const std::string& FileName, TcxGrid* Grid, bool /*Expand*/, bool /*SaveAll*/,
                       bool /*UseNativeFormat*/, const std::string& FileExt)
{
    auto* view = Grid != nullptr ? dynamic_cast<TcxCustomGridTableView*>(Grid->ActiveView()) : nullptr;
    if (view == nullptr) {
        throw EcxGridError("The grid has no table view to export");
    }
    ExportViewToExcel(FileName, *view, FileExt);
}
