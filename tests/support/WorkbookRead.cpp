// The readers. The XLSX reader takes a cell as a date-time when its style's number format is a
// built-in date format or a custom one that holds a day, month or year code.
#include "support/WorkbookRead.h"

#include <freexl.h>
#include <pugixml.hpp>
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

std::string DateTimeText(double serial)
{
    // Day count from 30/12/1899, as the spreadsheet formats keep it.
    auto days = static_cast<long long>(std::floor(serial));
    // The fraction of a day is rounded to whole seconds. A fraction that rounds up to 86400
    // carries into the next day at 00:00:00.
    long long seconds = std::llround((serial - static_cast<double>(days)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    // Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
    long long z = days - 25569 + 719468;
    // Shifting by 719468 counts days from 0000-03-01, and dividing by 146097 finds the 400-year
    // era; the subtraction makes the division round down for negative days.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // yoe is the year within the era (0 to 399), with years starting in March so the leap day
    // falls last.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March. For example, serial 25569.5 gives days 25569, so z = 719468,
    // doy = 306 and mp = 10, which turns into month 1, day 1 and year 1970, printed "1970-01-01
    // 12:00:00".
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the next civil year in the March-based count.
    y += m <= 2 ? 1 : 0;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", static_cast<int>(y), static_cast<int>(m),
                  static_cast<int>(d), static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return buf;
}

std::vector<TReadSheet> ReadXls(const std::string& path)
{
    const void* handle = nullptr;
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK) {
        throw std::runtime_error("FreeXL cannot open " + path);
    }
    // The unique_ptr closes the FreeXL handle on every path, including the throws below.
    std::unique_ptr<const void, void (*)(const void*)> closer(handle, [](const void* h) { freexl_close(h); });
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        throw std::runtime_error("FreeXL reads no sheet count in " + path);
    }
    std::vector<TReadSheet> sheets;
    // The sheet index is unsigned short because that is what FreeXL's sheet functions take.
    for (unsigned short i = 0; i < count; ++i) {
        TReadSheet sheet;
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, i, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(handle, i) != FREEXL_OK) {
            throw std::runtime_error("FreeXL cannot select sheet " + std::to_string(i));
        }
        sheet.name = name != nullptr ? name : "";
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
            throw std::runtime_error("FreeXL reads no dimensions");
        }
        // Rows and columns come from FreeXL's worksheet dimensions, not from the cells actually
        // read.
        sheet.rows = static_cast<int>(rows);
        sheet.cols = cols;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK) {
                    throw std::runtime_error("FreeXL cannot read a cell");
                }
                TReadCell cell;
                switch (value.type) {
                    case FREEXL_CELL_INT:
                        cell = NumberCell(value.value.int_value);
                        break;
                    case FREEXL_CELL_DOUBLE:
                        cell = NumberCell(value.value.double_value);
                        break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                        cell = TextCell(value.value.text_value);
                        break;
                    case FREEXL_CELL_DATE:
                        // FreeXL gives a date-only cell as a date text, so midnight is appended to
                        // match the "YYYY-MM-DD HH:MM:SS" form.
                        cell = DateTimeCell(std::string(value.value.text_value) + " 00:00:00");
                        break;
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME:
                        cell = DateTimeCell(value.value.text_value);
                        break;
                    default:
                        // Any other cell type, such as a blank or null cell, is skipped, so At
                        // returns an Empty cell for it.
                        continue;
                }
                sheet.cells[{static_cast<int>(r), c}] = cell;
            }
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

std::string ZipEntry(zip_t* archive, const std::string& name)
{
    zip_stat_t st;
    if (zip_stat(archive, name.c_str(), 0, &st) != 0) {
        // A missing entry yields an empty string, which Xml turns into an empty document, so a
        // workbook without shared strings or styles still reads.
        return {};
    }
    zip_file_t* f = zip_fopen(archive, name.c_str(), 0);
    if (f == nullptr) {
        throw std::runtime_error("cannot open " + name + " in the archive");
    }
    // The buffer is sized from the entry's uncompressed size, and anything short of that size
    // counts as a failed read.
    std::string bytes(st.size, '\0');
    const zip_int64_t n = zip_fread(f, bytes.data(), st.size);
    zip_fclose(f);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) {
        throw std::runtime_error("cannot read " + name + " in the archive");
    }
    return bytes;
}

pugi::xml_document Xml(const std::string& text)
{
    pugi::xml_document doc;
    // An empty text leaves the document empty instead of failing to parse.
    if (!text.empty() && !doc.load_buffer(text.data(), text.size())) {
        throw std::runtime_error("bad XML in the archive");
    }
    return doc;
}

// "B12" into row 11, column 1.
std::pair<int, int> CellRef(const std::string& ref)
{
    int col = 0;
    size_t i = 0;
    // The letters are read as base 26 with A = 1. For example, "AB3" gives col = 1*26 + 2 = 28,
    // which returns as row 2, column 27.
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) {
        col = col * 26 + (ref[i] - 'A' + 1);
    }
    return {std::stoi(ref.substr(i)) - 1, col - 1};
}

bool IsDateFormat(int id, const std::string& code)
{
    // Built-in ids 14 to 22 and 45 to 47 count as dates whatever their code.
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) {
        return true;
    }
    bool quoted = false;
    for (char c : code) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == 'd' || c == 'y' || c == 'D' || c == 'Y')) {
            return true;
        }
    }
    return false;
}

std::vector<TReadSheet> ReadXlsx(const std::string& path)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        throw std::runtime_error("libzip cannot open " + path);
    }
    std::unique_ptr<zip_t, int (*)(zip_t*)> closer(archive, zip_close);

    std::vector<std::string> shared;
    const pugi::xml_document sst = Xml(ZipEntry(archive, "xl/sharedStrings.xml"));
    for (pugi::xml_node si : sst.child("sst").children("si")) {
        std::string text;
        for (pugi::xpath_node t : si.select_nodes(".//t")) {
            text += t.node().text().get();
        }
        shared.push_back(text);
    }
    std::set<int> dateStyles;
    const pugi::xml_document styles = Xml(ZipEntry(archive, "xl/styles.xml"));
    std::map<int, std::string> codes;
    for (pugi::xml_node f : styles.child("styleSheet").child("numFmts").children("numFmt")) {
        codes[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
    }
    int index = 0;
    // A cell's s attribute is an index into cellXfs, so each xf's position, not its attributes, is
    // what goes into dateStyles.
    for (pugi::xml_node xf : styles.child("styleSheet").child("cellXfs").children("xf")) {
        const int id = xf.attribute("numFmtId").as_int();
        if (IsDateFormat(id, codes[id])) {
            dateStyles.insert(index);
        }
        ++index;
    }

    std::vector<TReadSheet> sheets;
    const pugi::xml_document book = Xml(ZipEntry(archive, "xl/workbook.xml"));
    int number = 0;
    for (pugi::xml_node s : book.child("workbook").child("sheets").children("sheet")) {
        TReadSheet sheet;
        sheet.name = s.attribute("name").value();
        // The Nth sheet listed in workbook.xml is read from xl/worksheets/sheetN.xml, counting
        // from 1.
        const pugi::xml_document ws = Xml(ZipEntry(archive, "xl/worksheets/sheet" + std::to_string(++number) + ".xml"));
        for (pugi::xml_node row : ws.child("worksheet").child("sheetData").children("row")) {
            for (pugi::xml_node c : row.children("c")) {
                // Row and column come from each cell's own reference, so rows and cells the file
                // leaves out stay absent from the map.
                const auto [r, col] = CellRef(c.attribute("r").value());
                const std::string type = c.attribute("t").value();
                const std::string v = c.child("v").text().get();
                TReadCell cell;
                if (type == "s") {
                    cell = TextCell(shared.at(std::stoul(v)));
                } else if (type == "inlineStr") {
                    cell = TextCell(c.child("is").child("t").text().get());
                } else if (type == "str") {
                    cell = TextCell(v);
                } else if (dateStyles.count(c.attribute("s").as_int()) != 0) {
                    cell = DateTimeCell(DateTimeText(std::stod(v)));
                } else {
                    cell = NumberCell(std::stod(v));
                }
                sheet.cells[{r, col}] = cell;
                // rows and cols grow to one past the largest index seen, so they stay 0 for a
                // sheet with no cells.
                sheet.rows = std::max(sheet.rows, r + 1);
                sheet.cols = std::max(sheet.cols, col + 1);
            }
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

}  // namespace

TReadCell TReadSheet::At(int row, int col) const
{
    auto it = cells.find({row, col});
    // A cell that was never read comes back as a default cell, Empty with no text and number 0.
    return it != cells.end() ? it->second : TReadCell{};
}

std::vector<TReadSheet> ReadSpreadsheet(const std::string& path)
{
    // Only the exact endings ".xls" and ".XLS" pick FreeXL; every other path, ".xlsx" included,
    // goes to the XLSX reader.
    const bool xls = path.size() >= 4 &&
                     (path.compare(path.size() - 4, 4, ".xls") == 0 || path.compare(path.size() - 4, 4, ".XLS") == 0);
    return xls ? ReadXls(path) : ReadXlsx(path);
}

TReadCell NumberCell(double v)
{
    TReadCell c;
    c.kind = TReadCell::Number;
    c.number = v;
    return c;
}

TReadCell TextCell(const std::string& v)
{
    TReadCell c;
    c.kind = TReadCell::Text;
    c.text = v;
    return c;
}

TReadCell DateTimeCell(const std::string& isoDateTime)
{
    TReadCell c;
    c.kind = TReadCell::DateTime;
    c.text = isoDateTime;
    return c;
}
