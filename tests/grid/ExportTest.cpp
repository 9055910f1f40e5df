// Exporting a view to a spreadsheet: the shown columns' captions, the records in view order with
// typed cells, the footer texts, the extension added to the file name, and a view too big for XLS
// refused before anything is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "GridFixture.h"
#include "grid/ExportLink.h"
#include "support/WorkbookRead.h"
#include "workbook/Workbook.h"

namespace {

namespace fs = std::filesystem;

class ExportTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder =
            fs::path(::testing::TempDir()) / ("grid_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        GridFixture::TearDown();
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(ExportTest, TheViewGoesOutInViewOrderWithTypedCellsAndTheFooter)
{
    addColumn("SEQ", "Seq");
    addColumn("NOME", "Nome")->SetSortOrder(soAscending);
    addColumn("SITUACAO", "Situação")->SetVisible(false);
    TcxGridDBColumn* valor = addColumn("VALOR", "Valor");
    view->OptionsView().SetFooter(true);
    view->DataController().Summary().FooterSummaryItems().Add(valor, skSum, "Total: ,0.00");

    for (const char* ext : {"xls", "xlsx"}) {
        SCOPED_TRACE(ext);
        const std::string base = (folder / "pedidos").string();
        ExportGridToExcel(base, grid, true, true, true, ext);
        const TReadSheet s = ReadSpreadsheet(base + "." + ext).at(0);
        EXPECT_EQ(s.cols, 3);
        EXPECT_EQ(s.At(0, 0), TextCell("Seq"));
        EXPECT_EQ(s.At(0, 1), TextCell("Nome"));
        EXPECT_EQ(s.At(0, 2), TextCell("Valor"));
        // Sorted by name without case: Alfa (2), alfa (4), beta (1), Delta (5), gama (3).
        const std::vector<int> ordem{2, 4, 1, 5, 3};
        for (size_t r = 0; r < ordem.size(); ++r) {
            EXPECT_EQ(s.At(static_cast<int>(r) + 1, 0), NumberCell(ordem[r])) << r;
        }
        EXPECT_EQ(s.At(1, 1), TextCell("Alfa"));
        EXPECT_EQ(s.At(1, 2), NumberCell(1200));
        EXPECT_EQ(s.At(5, 2), TReadCell{});  // a Null value stays empty
        EXPECT_EQ(s.At(6, 2), TextCell("Total: 1.213,75"));
    }
    // A name that carries the extension keeps it once.
    ExportGridToExcel((folder / "uma.XLSX").string(), grid, true, true, true, "xlsx");
    EXPECT_TRUE(fs::exists(folder / "uma.XLSX"));
    EXPECT_THROW(ExportGridToExcel((folder / "x").string(), grid, true, true, true, "csv"), EcxGridError);
}

TEST_F(ExportTest, AViewOfMoreRowsThanXlsHoldsIsRefusedBeforeWriting)
{
    addColumn("SEQ", "Seq");
    orders->DisableControls();
    for (int i = 6; i <= kXlsMaxRows; ++i) {
        orders->Append();
        orders->FieldByName("SEQ")->SetAsInteger(i);
        orders->Post();
    }
    orders->EnableControls();
    // 65 536 records and the caption row.
    const std::string path = (folder / "grande.xls").string();
    try {
        ExportGridToExcel(path, grid, true, true, true, "xls");
        ADD_FAILURE() << "written";
    } catch (const EWorkbookError& e) {
        EXPECT_NE(e.Message().find("65537 rows"), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
