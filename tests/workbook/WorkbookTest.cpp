// The workbook writers, read back by readers of their own (FreeXL, libzip with pugixml): typed
// cells and sheet names in both formats, the XLS string table past one record, the compound
// file's DIFAT for a large file, and the limits refused before anything is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "rtl/Files.h"
#include "support/WorkbookRead.h"
#include "workbook/Workbook.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own scratch folder under the gtest temp directory, named after the test and
// the process id so that concurrent processes do not share a folder; TearDown deletes it again.
class WorkbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder =
            fs::path(::testing::TempDir()) / ("workbook_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        // Clearing before creating means each test starts with an empty folder, which the limits
        // test relies on when it checks fs::is_empty.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

// The records of a BIFF stream, as (type, size).
std::vector<std::pair<int, int>> Records(const std::string& stream)
{
    // Each record is a four-byte header of two little-endian 16-bit words, type then body size,
    // followed by the body; for example the bytes 3C 00 20 20 give type 0x003C and size 0x2020 =
    // 8224, so the next record starts 8228 bytes further on.
    std::vector<std::pair<int, int>> records;
    size_t at = 0;
    auto u16 = [&stream](size_t i) {
        return static_cast<int>(static_cast<unsigned char>(stream[i]) | static_cast<unsigned char>(stream[i + 1]) << 8);
    };
    // The walk stops once fewer than four bytes remain, so a partial header at the end is not
    // read.
    while (at + 4 <= stream.size()) {
        const int type = u16(at);
        const int size = u16(at + 2);
        // A header of type 0 and size 0 ends the walk and is not returned as a record.
        if (type == 0 && size == 0) {
            break;  // the padding
        }
        records.emplace_back(type, size);
        at += 4 + static_cast<size_t>(size);
    }
    return records;
}

// One book is saved once per format and read back, so both writers must agree cell by cell; (2,1)
// is never set and must read as an empty cell.
TEST_F(WorkbookTest, TypedCellsNamesAndWidthsReadBackInBothFormats)
{
    TWorkbook book;
    TWorksheet& sheet = book.AddSheet("Relatório");
    sheet.SetText(0, 0, "Código");
    sheet.SetText(0, 1, "Descrição €");
    sheet.SetText(0, 2, "Emissão");
    sheet.SetNumber(1, 0, 1.5);
    sheet.SetInteger(1, 1, 3);
    sheet.SetDateTime(1, 2, EncodeDateTime(2026, 3, 2, 14, 30, 5, 0));
    sheet.SetText(2, 0, "ação");
    sheet.SetDateTime(2, 2, EncodeDate(1999, 12, 31), "dd/mm/yyyy");
    sheet.SetColumnWidth(1, 20);
    book.AddSheet("Outra").SetNumber(0, 0, -7.25);

    for (const char* name : {"saida.xlsx", "saida.xls"}) {
        SCOPED_TRACE(name);
        book.SaveToFile(Path(name), TWorkbook::FormatOfPath(name));
        const std::vector<TReadSheet> read = ReadSpreadsheet(Path(name));
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0].name, "Relatório");
        EXPECT_EQ(read[1].name, "Outra");
        EXPECT_EQ(read[0].At(0, 0), TextCell("Código"));
        EXPECT_EQ(read[0].At(0, 1), TextCell("Descrição €"));
        EXPECT_EQ(read[0].At(1, 0), NumberCell(1.5));
        EXPECT_EQ(read[0].At(1, 1), NumberCell(3));
        EXPECT_EQ(read[0].At(1, 2), DateTimeCell("2026-03-02 14:30:05"));
        EXPECT_EQ(read[0].At(2, 0), TextCell("ação"));
        EXPECT_EQ(read[0].At(2, 2), DateTimeCell("1999-12-31 00:00:00"));
        EXPECT_EQ(read[0].At(2, 1), TReadCell{});
        EXPECT_EQ(read[1].At(0, 0), NumberCell(-7.25));
    }
    // A small file still keeps its stream out of the mini stream.
    EXPECT_GE(BiffWorkbookStream(book).size(), 4096u);
}

// The test builds 1502 texts and writes each into two columns, then checks the raw records before
// saving a file and reading it back.
TEST_F(WorkbookTest, TheXlsStringTableGoesOnInContinueRecordsAndSplitStringsReadBackWhole)
{
    TWorkbook book;
    TWorksheet& sheet = book.AddSheet("Textos");
    std::vector<std::string> textos;
    for (int i = 0; i < 1500; ++i) {
        textos.push_back("texto número " + std::to_string(i));
    }
    // Long texts, one in Latin-1 and one that needs two bytes a character, cross record limits.
    textos.push_back(std::string(9000, 'a') + "fim");
    std::string largo;
    for (int i = 0; i < 5000; ++i) {
        largo += "Ω";
    }
    textos.push_back(largo + "fim");
    for (size_t i = 0; i < textos.size(); ++i) {
        sheet.SetText(static_cast<int>(i), 0, textos[i]);
        sheet.SetText(static_cast<int>(i), 1, textos[i]);  // the same text twice: one table entry
    }
    const std::vector<std::pair<int, int>> records = Records(BiffWorkbookStream(book));
    // 0x003C is the record type counted here as a continuation; at least three are expected.
    const auto continues = std::count_if(records.begin(), records.end(), [](auto r) { return r.first == 0x003C; });
    EXPECT_GE(continues, 3);
    for (const auto& [type, size] : records) {
        // Streaming the type names the oversized record when the check fails.
        EXPECT_LE(size, 8224) << type;
    }

    book.SaveToFile(Path("textos.xls"), TWorkbookFormat::wfXLS);
    // at(0) throws if the reader finds no sheet, instead of indexing an empty vector.
    const TReadSheet read = ReadSpreadsheet(Path("textos.xls")).at(0);
    ASSERT_EQ(read.rows, static_cast<int>(textos.size()));
    for (size_t i = 0; i < textos.size(); ++i) {
        ASSERT_EQ(read.At(static_cast<int>(i), 0), TextCell(textos[i])) << i;
        ASSERT_EQ(read.At(static_cast<int>(i), 1), TextCell(textos[i])) << i;
    }
}

TEST_F(WorkbookTest, ALargeXlsNeedsDifatSectorsAndReadsBackToItsLastCell)
{
    // Over 7 MB of long texts: more FAT sectors than the header's 109 slots.
    TWorkbook book;
    TWorksheet& sheet = book.AddSheet("Grande");
    const int linhas = 1000;
    const std::string longo(8000, 'x');
    for (int r = 0; r < linhas; ++r) {
        sheet.SetText(r, 0, std::to_string(r) + longo);
    }
    // The number sits in row 1000, one past the last text row, so the sheet reads back as 1001
    // rows and its last cell is at the end of the file.
    sheet.SetNumber(linhas, 1, 42);
    const std::string file = CompoundFile(BiffWorkbookStream(book));
    // Assembles a little-endian 32-bit value from four bytes starting at i, highest byte first;
    // for example the bytes 01 02 00 00 give 0x0201 = 513.
    auto u32 = [&file](size_t i) {
        std::uint32_t v = 0;
        for (int k = 3; k >= 0; --k) {
            v = v << 8 | static_cast<unsigned char>(file[i + static_cast<size_t>(k)]);
        }
        return v;
    };
    EXPECT_GT(u32(0x2C), 109u);  // FAT sectors
    EXPECT_GT(u32(0x48), 0u);    // DIFAT sectors

    book.SaveToFile(Path("grande.xls"), TWorkbookFormat::wfXLS);
    const TReadSheet read = ReadSpreadsheet(Path("grande.xls")).at(0);
    EXPECT_EQ(read.rows, linhas + 1);
    EXPECT_EQ(read.At(0, 0), TextCell("0" + longo));
    EXPECT_EQ(read.At(linhas - 1, 0), TextCell(std::to_string(linhas - 1) + longo));
    EXPECT_EQ(read.At(linhas, 1), NumberCell(42));
}

TEST_F(WorkbookTest, ASheetBeyondTheFormatsLimitsIsRefusedAndNothingIsWritten)
{
    // Each case writes one cell at a zero-based index equal to the limit constant, which makes the
    // sheet one row or column larger than that constant allows.
    struct Case {
        const char* name;
        int row;
        int col;
        TWorkbookFormat format;
    };
    const Case cases[] = {
        {"65 537 rows in XLS", kXlsMaxRows, 0, TWorkbookFormat::wfXLS},
        {"257 columns in XLS", 0, kXlsMaxCols, TWorkbookFormat::wfXLS},
        {"16 385 columns in XLSX", 0, kXlsxMaxCols, TWorkbookFormat::wfXLSX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWorkbook book;
        book.AddSheet("Dados").SetNumber(c.row, c.col, 1);
        const std::string path = Path("limite.out");
        try {
            book.SaveToFile(path, c.format);
            // Reached only if SaveToFile returns without throwing.
            ADD_FAILURE() << "written";
        } catch (const EWorkbookError& e) {
            // The error is matched only on the words "at most", so the rest of the message may
            // change.
            EXPECT_NE(e.Message().find("at most"), std::string::npos) << e.Message();
        }
        EXPECT_FALSE(fs::exists(path));
        // Checking the whole folder as well as the path also catches any other file left behind,
        // such as a partial write under a different name.
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

}  // namespace
