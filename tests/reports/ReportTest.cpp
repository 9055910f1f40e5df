// The banded report as a screen uses it: a list of accounting inconsistencies whose descriptions
// grow over several lines, printed to the captured printer, to PDF and PNG, on an empty query, on
// a description taller than a page, and through each device and its hooks.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/ClientDataSet.h"
#include "reports/ppDBCtrls.h"
#include "reports/ppDevices.h"
#include "reports/ppPrinter.h"
#include "reports/ppRender.h"
#include "reports/ppReport.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "support/ReportExpect.h"

namespace {

namespace fs = std::filesystem;

// The tolerance for comparing positions in millimetres, which come from sums of margins, band
// heights and line heights.
constexpr double kSlack = 1e-6;

// A description of `words` words that differ from row to row, so a lost or repeated line shows.
std::string Description(int row, int words)
{
    // Row and word index pick from 17 words through (row * 7 + i) % 17, so neighbouring rows
    // differ. Row 1, word 0 picks index 7, "contas".
    static const char* vocabulary[] = {"conta",   "contábil",  "sem",        "correspondência", "no",   "plano",
                                       "de",      "contas",    "lançamento", "recusado",        "pelo", "fechamento",
                                       "período", "histórico", "inválido",   "centro",          "custo"};
    std::string text = "Linha " + IntToStr(row) + ":";
    for (int i = 0; i < words; ++i) {
        text += " ";
        text += vocabulary[(row * 7 + i) % 17];
    }
    return text;
}

// The inconsistency list's report, laid out as its screen lays it out.
class InconsistencyReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixed clock makes the footer's date and the period caption predictable on every
        // page.
        SetLocalClock([] { return EncodeDateTime(2026, 12, 15, 10, 30, 0, 0); });
        ReportPrinter().Clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder name joins the test's name and the process id, so separate tests and parallel
        // runs never share files. It is wiped before use and again in TearDown.
        folder = fs::path(::testing::TempDir()) /
                 ("reports_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);

        Q_Inconsistencia = new TClientDataSet(&form);
        Q_Inconsistencia->FieldDefs().Add("CODIGO_EMPRESA", ftInteger);
        Q_Inconsistencia->FieldDefs().Add("DATA", ftDateTime);
        Q_Inconsistencia->FieldDefs().Add("CHAVE", ftString, 30);
        Q_Inconsistencia->FieldDefs().Add("ESPECIE", ftString, 10);
        Q_Inconsistencia->FieldDefs().Add("DOCUMENTO", ftString, 20);
        Q_Inconsistencia->FieldDefs().Add("DESCRICAO_ERRO", ftMemo);
        Q_Inconsistencia->CreateDataSet();

        DS_Inconsistencia = new TDataSource(&form);
        // Unlike GroupReportTest, the pipeline reaches the dataset through a TDataSource.
        DS_Inconsistencia->SetDataSet(Q_Inconsistencia);
        ppDBPipeline1 = new TppDBPipeline(&form);
        ppDBPipeline1->SetName("ppDBPipeline1");
        ppDBPipeline1->SetDataSource(DS_Inconsistencia);
        Relatorio = new TppReport(&form);
        Relatorio->SetName("Relatorio");
        Relatorio->SetDataPipeline(ppDBPipeline1);
        // Counts the prints that really started and fills the company and period captions from the
        // fixture's strings. A test can change sEmpresaContabil before Print and see the new value
        // on the page.
        Relatorio->BeforePrint = [this](TObject*) {
            ++beforePrints;
            pplbEmpresa->SetCaption(sEmpresaContabil);
            pplbPeriodo->SetCaption(sPeriodoContabil);
        };

        ppHeaderBand1 = new TppHeaderBand(Relatorio);
        ppHeaderBand1->SetHeight(30);
        // The title spans 197.3 mm and is centred in it.
        Label(ppHeaderBand1, "ppLabel1", "Relação Inconsistências Contabilização", 0, 2, 197.3, 12, true)
            ->SetAlignment(TppTextAlignment::taCenter);
        Label(ppHeaderBand1, "ppLabel2", "Empresa:", 0, 10, 17, 9, true);
        pplbEmpresa = Label(ppHeaderBand1, "pplbEmpresa", "", 18, 10, 120, 9, false);
        Label(ppHeaderBand1, "ppLabel3", "Período:", 0, 15, 17, 9, true);
        pplbPeriodo = Label(ppHeaderBand1, "pplbPeriodo", "", 18, 15, 120, 9, false);
        const struct {
            const char* caption;
            double left;
            double width;
        } columns[] = {{"Empresa", 0, 15},    {"Espécie", 16, 15}, {"Documento", 32, 22},
                       {"Descrição", 56, 80}, {"Data", 140, 20},   {"Chave", 162, 35}};
        for (const auto& c : columns) {
            // The column captions sit at 23 mm in the header, matching the left edges and widths
            // of the detail fields below.
            Label(ppHeaderBand1, std::string("ppCaption") + c.caption, c.caption, c.left, 23, c.width, 8, true);
        }
        auto* rule = new TppLine(ppHeaderBand1);
        rule->SetBounds(0, 28, 0, 1);
        // Width 0 with ParentWidth set: the rule takes its width from the band.
        rule->SetParentWidth(true);

        ppDetailBand1 = new TppDetailBand(Relatorio);
        ppDetailBand1->SetHeight(5);
        // Right-justified: the first test checks that the code's right edge lands at 6.35 + 15.
        Field("ppDBText1", "CODIGO_EMPRESA", 0, 15)->SetAlignment(TppTextAlignment::taRightJustify);
        Field("ppDBText2", "ESPECIE", 16, 15);
        Field("ppDBText3", "DOCUMENTO", 32, 22);
        Field("ppDBText4", "DATA", 140, 20)->SetDisplayFormat("dd/mm/yyyy");
        Field("ppDBText5", "CHAVE", 162, 35);
        ppDBMemo1 = new TppDBMemo(ppDetailBand1);
        ppDBMemo1->SetName("ppDBMemo1");
        // The memo starts 0.5 mm down with a designed height of 4 mm. Stretch lets it grow one
        // line at a time, and the row grows with it.
        ppDBMemo1->SetBounds(56, 0.5, 80, 4);
        ppDBMemo1->Font().SetSize(8);
        ppDBMemo1->SetDataPipeline(ppDBPipeline1);
        ppDBMemo1->SetDataField("DESCRICAO_ERRO");
        ppDBMemo1->SetStretch(true);

        ppFooterBand1 = new TppFooterBand(Relatorio);
        ppFooterBand1->SetHeight(8);
        auto* top = new TppLine(ppFooterBand1);
        top->SetBounds(0, 0.5, 0, 1);
        top->SetParentWidth(true);
        Label(ppFooterBand1, "ppLabelProduto", "KAVRO - Sistemas Corporativos", 0, 2, 80, 8, false);
        Label(ppFooterBand1, "ppLabelEmissao", "Emissão:", 110, 2, 15, 8, false);
        auto* date = new TppSystemVariable(ppFooterBand1);
        date->SetName("ppSystemVariable1");
        // The date comes from the local clock set in SetUp.
        date->SetVarType(TppVarType::vtDate);
        date->SetBounds(126, 2, 25, 4);
        date->Font().SetSize(8);
        Label(ppFooterBand1, "ppLabelPag", "Pag.:", 170, 2, 10, 8, false);
        auto* page = new TppSystemVariable(ppFooterBand1);
        page->SetName("ppSystemVariable2");
        page->SetVarType(TppVarType::vtPageNo);
        page->SetBounds(181, 2, 15, 4);
        page->Font().SetSize(8);
    }

    void TearDown() override
    {
        // Restores the clock and clears the screen-device and print-dialog hooks, so a test that
        // sets them cannot leak them into the next one.
        ResetLocalClock();
        ReportPrinter().Clear();
        SetScreenDevice(nullptr);
        SetPrintDialog(nullptr);
        fs::remove_all(folder);
    }

    TppLabel* Label(TppBand* band, const std::string& name, const std::string& caption, double left, double top,
                    double width, double size, bool bold)
    {
        auto* label = new TppLabel(band);
        label->SetName(name);
        label->SetCaption(caption);
        // Every label is 4 mm high, whatever its font size.
        label->SetBounds(left, top, width, 4);
        label->Font().SetSize(size);
        label->Font().SetBold(bold);
        return label;
    }

    TppDBText* Field(const std::string& name, const std::string& field, double left, double width)
    {
        auto* text = new TppDBText(ppDetailBand1);
        text->SetName(name);
        text->SetBounds(left, 0.5, width, 4);
        text->Font().SetSize(8);
        text->SetDataPipeline(ppDBPipeline1);
        text->SetDataField(field);
        return text;
    }

    void AddRow(int row, const std::string& description)
    {
        Q_Inconsistencia->Append();
        Q_Inconsistencia->FieldByName("CODIGO_EMPRESA")->SetAsInteger(1);
        Q_Inconsistencia->FieldByName("DATA")->SetAsDateTime(EncodeDate(2026, 12, 15));
        Q_Inconsistencia->FieldByName("CHAVE")->SetAsString("NF-" + IntToStr(1000 + row));
        Q_Inconsistencia->FieldByName("ESPECIE")->SetAsString("NFE");
        Q_Inconsistencia->FieldByName("DOCUMENTO")->SetAsString("DOC" + IntToStr(row));
        Q_Inconsistencia->FieldByName("DESCRICAO_ERRO")->SetAsString(description);
        Q_Inconsistencia->Post();
        // The descriptions are kept in insertion order, so tests can compare each printed memo
        // with its row's text.
        descriptions.push_back(description);
    }

    // Rows whose descriptions take several memo lines, enough for two pages.
    void AddRows(int count)
    {
        for (int row = 1; row <= count; ++row) {
            // % binds before *, so the word count is 30 + (row % 4) * 8. Row 1 gets 38 words, row
            // 3 gets 54 and row 4 gets 30.
            AddRow(row, Description(row, 30 + row % 4 * 8));
        }
        // Leaves the cursor on the first row.
        Q_Inconsistencia->First();
    }

    // Where the footer band starts on the paper: its product label sits 2 mm below.
    [[nodiscard]] static double FooterTop(const TppPage& page) { return page.TextsOf("ppLabelProduto").at(0).Y - 2; }

    [[nodiscard]] std::string File(const std::string& name) const { return (folder / name).string(); }

    TComponent form{nullptr};
    TClientDataSet* Q_Inconsistencia = nullptr;
    TDataSource* DS_Inconsistencia = nullptr;
    TppDBPipeline* ppDBPipeline1 = nullptr;
    TppReport* Relatorio = nullptr;
    TppHeaderBand* ppHeaderBand1 = nullptr;
    TppDetailBand* ppDetailBand1 = nullptr;
    TppFooterBand* ppFooterBand1 = nullptr;
    TppLabel* pplbEmpresa = nullptr;
    TppLabel* pplbPeriodo = nullptr;
    TppDBMemo* ppDBMemo1 = nullptr;
    std::string sEmpresaContabil = "FRIGORÍFICO MODELO LTDA";
    std::string sPeriodoContabil = "15/12/2026 a 15/12/2026";
    std::vector<std::string> descriptions;
    int beforePrints = 0;
    fs::path folder;
};

TEST_F(InconsistencyReportTest, GrowingDescriptionsFlowOverTwoPagesUnderTheHeaderAndAboveTheFooter)
{
    AddRows(14);
    // Moves off the first row, so the test can check that Print puts the cursor back on record 3.
    Q_Inconsistencia->SetRecNo(3);
    Relatorio->SetDeviceType("Printer");
    Relatorio->Print();

    EXPECT_EQ(beforePrints, 1);
    const std::vector<TppPage>& pages = ReportPrinter().Pages();
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(Relatorio->PageCount(), 2);
    ASSERT_EQ(ReportPrinter().Jobs().size(), 1u);
    EXPECT_EQ(ReportPrinter().Jobs()[0].DeviceType, "Printer");
    // PageText(i) gives the same dump as the page's own Text().
    EXPECT_EQ(ReportPrinter().PageText(1), pages[1].Text());

    size_t row = 0;
    for (const TppPage& page : pages) {
        SCOPED_TRACE("page " + IntToStr(page.PageNo()));
        // 210 mm is the A4 portrait width.
        EXPECT_DOUBLE_EQ(page.Width(), 210);
        EXPECT_TRUE(PageHasLine(page, "Relação Inconsistências Contabilização"));
        EXPECT_TRUE(PageHasLine(page, "Empresa: FRIGORÍFICO MODELO LTDA"));
        EXPECT_TRUE(PageHasLine(page, "Período: 15/12/2026 a 15/12/2026"));
        EXPECT_TRUE(PageHasLine(page, "Empresa Espécie Documento Descrição Data Chave"));
        EXPECT_TRUE(
            PageHasLine(page, "KAVRO - Sistemas Corporativos Emissão: 15/12/2026 Pag.: " + IntToStr(page.PageNo())));

        // Each row whole on one page, its description complete, wrapped within the memo,
        // below the previous row's last line and above the footer.
        const std::vector<TppPageText> documents = page.TextsOf("ppDBText3");
        const std::vector<TppPageText> lines = page.TextsOf("ppDBMemo1");
        ASSERT_FALSE(documents.empty());
        size_t line = 0;
        double previousBottom = 0;
        for (size_t k = 0; k < documents.size(); ++k) {
            const TppPageText& document = documents[k];
            ASSERT_LT(row, descriptions.size());
            EXPECT_EQ(document.Text, "DOC" + IntToStr(static_cast<int>(row) + 1));
            EXPECT_GE(document.Y, previousBottom - kSlack);
            std::string memo;
            int lineCount = 0;
            // A memo line belongs to row k while it sits above row k + 1's document text. The last
            // row takes every remaining line on the page.
            for (; line < lines.size() && (k + 1 == documents.size() || lines[line].Y < documents[k + 1].Y); ++line) {
                const TppPageText& l = lines[line];
                // The memo's right edge is the 6.35 mm left margin + 56 mm left + 80 mm width =
                // 142.35 mm.
                EXPECT_LE(l.X + l.Width, 6.35 + 56 + 80 + kSlack) << l.Text;
                EXPECT_LE(l.Y + l.Height, FooterTop(page) + kSlack) << l.Text;
                // Lines stack at equal steps from the row's top, which is also the document text's
                // Y.
                EXPECT_NEAR(l.Y, document.Y + lineCount * l.Height, kSlack);
                // Wrapping breaks at spaces, so joining the lines with one space must give back
                // the description exactly.
                memo += (memo.empty() ? "" : " ") + l.Text;
                previousBottom = l.Y + l.Height;
                ++lineCount;
            }
            // Each generated description has at least 30 words, which needs three or more lines in
            // an 80 mm memo.
            EXPECT_GE(lineCount, 3);
            EXPECT_EQ(memo, descriptions[row]);
            ++row;
        }
        // Every memo line on the page was claimed by one of its rows.
        EXPECT_EQ(line, lines.size());
    }
    EXPECT_EQ(row, descriptions.size());
    // The first row of page 2 starts right under its header, at the header's height.
    EXPECT_NEAR(pages[1].TextsOf("ppDBText3").at(0).Y, 6.35 + 30 + 0.5, kSlack);

    // The company code is right-aligned to its column.
    const TppPageText code = pages[0].TextsOf("ppDBText1").at(0);
    EXPECT_NEAR(code.X + code.Width, 6.35 + 15, kSlack);
    EXPECT_EQ(pages[0].TextsOf("ppDBText4").at(0).Text, "15/12/2026");

    // The query is where the screen left it, its controls enabled again.
    EXPECT_EQ(Q_Inconsistencia->RecNo(), 3);
    // Printing leaves the dataset's controls enabled.
    EXPECT_FALSE(Q_Inconsistencia->ControlsDisabled());
}

TEST_F(InconsistencyReportTest, PdfDeviceWritesOneFileWithEveryPageAndPngGivesOneFilePerPage)
{
    AddRows(14);
    Relatorio->SetDeviceType("PDFFile");
    Relatorio->SetTextFileName(File("inconsistencias.pdf"));
    Relatorio->SetShowPrintDialog(false);
    Relatorio->Print();

    // The PDF device writes only the file; nothing reaches the captured printer.
    EXPECT_TRUE(ReportPrinter().Pages().empty());
    const std::string pdf = ReadFileBytes(File("inconsistencias.pdf"));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(PdfPageCount(pdf), 2);
    // The bold labels embed the bold face of the font in the PDF.
    EXPECT_NE(pdf.find("DejaVuSans-Bold"), std::string::npos);

    // The report's pages are still held after Print. The second page's file gets a "-2" suffix on
    // the given name.
    const std::vector<std::string> files = RenderReportPng(Relatorio->Pages(), File("inconsistencias.png"));
    ASSERT_EQ(files, (std::vector<std::string>{File("inconsistencias.png"), File("inconsistencias-2.png")}));
    for (const std::string& file : files) {
        cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
        // 210 mm / 25.4 * 150 = 1240.2, rounded to 1240. 297 mm / 25.4 * 150 = 1753.9, rounded to
        // 1754.
        EXPECT_EQ(cairo_image_surface_get_width(png), 1240);  // A4 at 150 dots per inch
        EXPECT_EQ(cairo_image_surface_get_height(png), 1754);
        cairo_surface_destroy(png);
    }
}

// A control character in a caption, a field or a memo once went to the page, and from it into the
// PDF and the PNG, as it was: ESC, DEL or CSI are commands to a printer or a terminal. Each prints
// as a blank, in the page the PDF and PNG are drawn from.
TEST_F(InconsistencyReportTest, ControlCharactersOfTheDataPrintAsBlanks)
{
    struct Case {
        const char* name;
        std::string control;
    };
    // The cases cover C0 controls, DEL, and C1 characters written as two-byte UTF-8.
    const Case cases[] = {
        {"escape", "\x1b"}, {"form feed", "\f"}, {"nul", std::string(1, '\0')}, {"bell", "\a"},
        {"delete", "\x7f"}, {"CSI", "\xc2\x9b"}, {"U+0080", "\xc2\x80"},        {"U+009F", "\xc2\x9f"},
    };
    // Puts the escape, delete and CSI cases into the company caption. Each becomes one blank,
    // which gives "EMPRESA E  LTDA" with two blanks between E and LTDA.
    sEmpresaContabil = "EMPRESA" + cases[0].control + "E" + cases[4].control + cases[5].control + "LTDA";
    int row = 0;
    for (const Case& c : cases) {
        ++row;
        AddRow(row, "Linha " + IntToStr(row) + " CARNE" + c.control + "BOVINA");
        // AddRow has already posted the row; this edit puts the same control into the document
        // number as well.
        Q_Inconsistencia->Edit();
        Q_Inconsistencia->FieldByName("DOCUMENTO")->SetAsString("DOC" + c.control + IntToStr(row));
        Q_Inconsistencia->Post();
    }
    Q_Inconsistencia->First();
    Relatorio->SetDeviceType("Printer");
    Relatorio->Print();

    const std::vector<TppPage>& pages = ReportPrinter().Pages();
    ASSERT_EQ(pages.size(), 1u);
    const TppPage& page = pages[0];
    EXPECT_TRUE(PageHasLine(page, "Empresa: EMPRESA E  LTDA"));
    row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++row;
        // The control in DOCUMENTO prints as the blank in "DOC n".
        EXPECT_TRUE(PageHasLine(page, "DOC " + IntToStr(row) + " Linha " + IntToStr(row) + " CARNE BOVINA"));
    }
    for (const TppPageText& text : page.Texts()) {
        for (const char32_t ch : ToUtf32(text.Text)) {
            // Any code point below 0x20 or from 0x7f to 0x9f left in a printed text fails here,
            // with the text's name.
            EXPECT_FALSE(ch < 0x20 || (ch >= 0x7f && ch <= 0x9f))
                << text.Name << " holds U+" << std::hex << static_cast<unsigned>(ch);
        }
    }
}

TEST_F(InconsistencyReportTest, EmptyQueryPrintsOnePageWithTheHeaderAndTheFooterOnly)
{
    Relatorio->SetDeviceType("Printer");
    Relatorio->Print();

    ASSERT_EQ(ReportPrinter().Pages().size(), 1u);
    const TppPage& page = ReportPrinter().Pages()[0];
    EXPECT_TRUE(PageHasLine(page, "Empresa: FRIGORÍFICO MODELO LTDA"));
    EXPECT_TRUE(PageHasLine(page, "Empresa Espécie Documento Descrição Data Chave"));
    EXPECT_TRUE(PageHasLine(page, "Emissão: 15/12/2026 Pag.: 1"));
    for (const TppPageText& text : page.Texts()) {
        // rfind(prefix, 0) only matches at position 0, so this checks that no data-bound text was
        // printed at all.
        EXPECT_EQ(text.Name.rfind("ppDB", 0), std::string::npos) << text.Name << ": " << text.Text;
    }

    // A closed query that the pipeline may not open prints the same way and stays closed.
    AddRows(2);
    // The query is closed with rows still in it, and the pipeline may not open it.
    Q_Inconsistencia->Close();
    ppDBPipeline1->SetOpenDataSource(false);
    Relatorio->Print();
    ASSERT_EQ(ReportPrinter().Pages().size(), 2u);
    // The first print's page is still captured, so the second print appends page 2, which must
    // match it.
    EXPECT_EQ(ReportPrinter().PageText(1), ReportPrinter().PageText(0));
    EXPECT_FALSE(Q_Inconsistencia->Active());
}

TEST_F(InconsistencyReportTest, FailingHandlerLeavesTheQueryAsItWasAndTheReportReady)
{
    AddRows(4);
    Q_Inconsistencia->SetRecNo(2);
    int rows = 0;
    ppDetailBand1->BeforePrint = [&](TObject*) {
        // Throws on the third detail row, in the middle of the print.
        if (++rows == 3) {
            throw EDatabaseError("falha no terceiro registro");
        }
    };
    Relatorio->SetDeviceType("Printer");
    EXPECT_THROW(Relatorio->Print(), EDatabaseError);
    // The failed print records no job.
    EXPECT_TRUE(ReportPrinter().Jobs().empty());
    // The cursor is back on record 2 even though the print ended by throwing.
    EXPECT_EQ(Q_Inconsistencia->RecNo(), 2);
    EXPECT_FALSE(Q_Inconsistencia->ControlsDisabled());
    EXPECT_FALSE(Relatorio->Printing());

    // The report prints again once the handler is gone, down to the fourth row.
    ppDetailBand1->BeforePrint = nullptr;
    Relatorio->Print();
    ASSERT_EQ(ReportPrinter().Pages().size(), 1u);
    EXPECT_TRUE(PageHasLine(ReportPrinter().Pages()[0], "DOC4"));
}

TEST_F(InconsistencyReportTest, DescriptionTallerThanAPageGoesOnUnderTheNextPagesHeader)
{
    AddRow(1, "curta");
    std::string huge;
    for (int i = 1; i <= 110; ++i) {
        // Each paragraph ends with a newline, so each prints as one memo line: 110 lines, too tall
        // for one page.
        huge += "Parágrafo " + IntToStr(i) + " do erro.\n";
    }
    AddRow(2, huge);
    Q_Inconsistencia->First();
    Relatorio->SetDeviceType("Printer");
    Relatorio->Print();

    const std::vector<TppPage>& pages = ReportPrinter().Pages();
    ASSERT_EQ(pages.size(), 3u);
    // The long row does not start under the short one: it gets a page of its own first.
    EXPECT_EQ(pages[0].TextsOf("ppDBText3").size(), 1u);
    std::vector<std::string> lines;
    for (const TppPage& page : pages) {
        EXPECT_TRUE(PageHasLine(page, "Pag.: " + IntToStr(page.PageNo())));
        for (const TppPageText& l : page.TextsOf("ppDBMemo1")) {
            EXPECT_LE(l.Y + l.Height, FooterTop(page) + kSlack);
            lines.push_back(l.Text);
        }
    }
    // 1 line for "curta" + 110 paragraph lines.
    ASSERT_EQ(lines.size(), 111u);
    EXPECT_EQ(lines[0], "curta");
    for (int i = 1; i <= 110; ++i) {
        EXPECT_EQ(lines[static_cast<size_t>(i)], "Parágrafo " + IntToStr(i) + " do erro.");
    }
    // A continued memo starts at 6.35 + 30 = 36.35 mm, right under the header and without the
    // field's 0.5 mm offset.
    EXPECT_NEAR(pages[2].TextsOf("ppDBMemo1").at(0).Y, 6.35 + 30, 0.01);
}

TEST_F(InconsistencyReportTest, DevicesAndTheirHooks)
{
    AddRows(2);

    // A file device without a file and an unknown device fail before anything runs.
    Relatorio->SetDeviceType("PDFFile");
    // The report has rows, but neither failure runs its BeforePrint, as beforePrints confirms.
    EXPECT_THROW(Relatorio->Print(), EInOutError);
    Relatorio->SetDeviceType("Fax");
    EXPECT_THROW(Relatorio->Print(), Exception);
    EXPECT_EQ(beforePrints, 0);

    // The print dialog is asked only with ShowPrintDialog on; cancelling prints nothing.
    int asked = 0;
    // The dialog is asked because ShowPrintDialog has not been turned off. Returning false
    // cancels: no BeforePrint, no job.
    SetPrintDialog([&](TppReport& report) {
        EXPECT_EQ(&report, Relatorio);
        ++asked;
        return false;
    });
    Relatorio->SetDeviceType("Printer");
    Relatorio->Print();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(beforePrints, 0);
    EXPECT_TRUE(ReportPrinter().Jobs().empty());
    Relatorio->SetShowPrintDialog(false);
    Relatorio->Print();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(ReportPrinter().Jobs().size(), 1u);

    // The host routes printed jobs; the captured printer keeps them as well.
    std::vector<std::string> routed;
    // The hook sees each job as it prints. The job also stays in Jobs(), which counts two after
    // this print.
    ReportPrinter().OnPrint = [&](const TppPrintJob& job) { routed.push_back(job.DocumentName); };
    Relatorio->PrinterSetup().SetDocumentName("Inconsistências Contábeis");
    Relatorio->Print();
    ReportPrinter().OnPrint = nullptr;
    EXPECT_EQ(routed, std::vector<std::string>{"Inconsistências Contábeis"});
    EXPECT_EQ(ReportPrinter().Jobs().size(), 2u);

    // "Screen" hands the report to the screen device, which generates the pages when it draws.
    ReportPrinter().Clear();
    int shown = 0;
    // The screen device produces the pages itself through PrintToDevices. This path records no job
    // in the captured printer.
    SetScreenDevice([&](TppReport& report) {
        ++shown;
        report.PrintToDevices();
        EXPECT_EQ(report.PageCount(), 1);
    });
    Relatorio->SetDeviceType("Screen");
    Relatorio->Print();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ReportPrinter().Jobs().empty());
    // With no screen device set, "Screen" prints to the captured printer, which records the job's
    // device type as "Screen".
    SetScreenDevice(nullptr);
    Relatorio->Print();
    ASSERT_EQ(ReportPrinter().Jobs().size(), 1u);
    EXPECT_EQ(ReportPrinter().Jobs()[0].DeviceType, "Screen");
}

TEST_F(InconsistencyReportTest, FreedComponentsLeaveTheReportPrintable)
{
    AddRows(2);
    // Freeing the memo and the footer band takes them out of the report. It still prints, with the
    // five detail texts left.
    delete ppDBMemo1;
    delete ppFooterBand1;
    Relatorio->SetDeviceType("Printer");
    Relatorio->Print();
    ASSERT_EQ(ReportPrinter().Pages().size(), 1u);
    const TppPage& page = ReportPrinter().Pages()[0];
    EXPECT_TRUE(page.TextsOf("ppDBMemo1").empty());
    EXPECT_TRUE(PageLacksLine(page, "Pag.:"));
    EXPECT_TRUE(PageHasLine(page, "DOC2"));
    EXPECT_EQ(ppDetailBand1->ObjectCount(), 5);
}

// A line below a growing description moves down with it, and the band with both; a line not tied
// to it stays where it was designed; freeing the description unties the line.
TEST_F(InconsistencyReportTest, ALineShiftedRelativeToTheDescriptionStaysUnderIt)
{
    AddRow(1, Description(1, 40));
    AddRow(2, "Linha 2: curta");
    Q_Inconsistencia->First();
    // The 10 mm band gives room for the labels at 5 mm, under the memo's designed 4 mm.
    ppDetailBand1->SetHeight(10);
    auto* abaixo = Label(ppDetailBand1, "ppAbaixo", "Verificar o lançamento", 56, 5, 80, 8, true);
    // Tied to the memo: the label moves down by as much as the memo grows.
    abaixo->SetShiftRelativeTo(ppDBMemo1);
    Label(ppDetailBand1, "ppFixo", "fixo", 140, 5, 20, 8, false);
    Relatorio->SetDeviceType("Printer");
    Relatorio->Print();
    ASSERT_EQ(ReportPrinter().Pages().size(), 1u);
    const TppPage& page = ReportPrinter().Pages()[0];
    const auto memo = page.TextsOf("ppDBMemo1");
    const auto linhas = page.TextsOf("ppAbaixo");
    const auto fixos = page.TextsOf("ppFixo");
    ASSERT_EQ(linhas.size(), 2u);
    ASSERT_EQ(fixos.size(), 2u);
    // Row 1's description takes several lines: the line moves down by as much as it grew beyond its
    // designed 4 mm (the memo designed at 0.5, the line at 5).
    std::vector<double> primeira;
    for (const TppPageText& t : memo) {
        // Row 2's fixed label is 5 mm below its row's top and its memo line is 0.5 mm below, so
        // 4.5 mm apart. Lines above that point are row 1's.
        if (t.Y < fixos[1].Y - 4.5 - 0.01) {  // row 2's first line is 4.5 mm above its fixed text
            primeira.push_back(t.Y);
        }
    }
    ASSERT_GT(primeira.size(), 2u);
    const double altura = primeira[1] - primeira[0];
    // The growth is the number of lines times the line height, minus the memo's designed 4 mm.
    const double cresceu = static_cast<double>(primeira.size()) * altura - 4;
    // Designed gap: label at 5 mm minus memo at 0.5 mm = 4.5 mm, plus the growth.
    EXPECT_NEAR(linhas[0].Y - primeira[0], 4.5 + cresceu, 0.01);
    EXPECT_NEAR(fixos[0].Y - primeira[0], 4.5, 0.01);
    EXPECT_GT(linhas[0].Y, primeira.back());
    // Row 2 starts below the grown row 1 and its line sits at its designed place.
    EXPECT_GT(fixos[1].Y, linhas[0].Y);
    EXPECT_NEAR(linhas[1].Y, fixos[1].Y, 0.01);
    EXPECT_TRUE(TextsStandApart(page));

    ReportPrinter().Clear();
    delete ppDBMemo1;
    // Freeing the memo clears the label's tie, so the label prints back at its designed place
    // beside the fixed text.
    EXPECT_EQ(abaixo->ShiftRelativeTo(), nullptr);
    Relatorio->Print();
    ASSERT_EQ(ReportPrinter().Pages().size(), 1u);
    EXPECT_TRUE(PageHasLine(ReportPrinter().Pages()[0], "Verificar o lançamento fixo"));
}

// A landscape listing of amounts: per-row BeforePrint shading a row shape that covers the band,
// number formats, and the page count known only at the end.
TEST(ReportLayoutTest, LandscapeRowsWithShadingFormatsAndPageCount)
{
    SetLocalClock([] { return EncodeDateTime(2026, 12, 15, 8, 5, 9, 0); });
    ReportPrinter().Clear();
    TComponent owner(nullptr);
    auto* items = new TClientDataSet(&owner);
    items->FieldDefs().Add("PRODUTO", ftString, 30);
    items->FieldDefs().Add("SALDO", ftFloat);
    items->CreateDataSet();
    for (int i = 1; i <= 30; ++i) {
        items->Append();
        items->FieldByName("PRODUTO")->SetAsString("Produto " + IntToStr(i));
        items->FieldByName("SALDO")->SetAsFloat(1234.5 * i);
        items->Post();
    }
    auto* pipeline = new TppDBPipeline(&owner);
    pipeline->SetDataSet(items);
    auto* report = new TppReport(&owner);
    report->SetDataPipeline(pipeline);
    report->PrinterSetup().SetOrientation(TppOrientation::poLandscape);
    // A 10 mm left margin in landscape, where the page is 297 by 210 mm.
    report->PrinterSetup().SetMarginLeft(10);

    auto* header = new TppHeaderBand(report);
    header->SetHeight(10);
    auto* title = new TppLabel(header);
    title->SetCaption("Saldo Estoque");
    auto* detail = new TppDetailBand(report);
    detail->SetHeight(10);
    auto* shade = new TppShape(detail);
    shade->SetName("Sombra");
    shade->SetParentWidth(true);
    shade->SetParentHeight(true);
    // Pen width 0, so the shape shows only as its brush colour.
    shade->SetPenWidth(0);
    auto* product = new TppDBText(detail);
    product->SetName("Produto");
    product->SetDataPipeline(pipeline);
    product->SetDataField("PRODUTO");
    product->SetBounds(0, 2, 60, 5);
    auto* amount = new TppDBText(detail);
    amount->SetName("Saldo");
    amount->SetDataPipeline(pipeline);
    amount->SetDataField("SALDO");
    amount->SetDisplayFormat("#,##0.00");
    amount->SetAlignment(TppTextAlignment::taRightJustify);
    amount->SetBounds(200, 2, 40, 5);
    const TppColor grey = 0xDBDBDB;
    // Flips the brush between grey and white for each row. The first row is grey and the second
    // white, as the checks below expect.
    detail->BeforePrint = [&](TObject*) { shade->SetBrushColor(shade->BrushColor() == grey ? 0xFFFFFF : grey); };
    auto* footer = new TppFooterBand(report);
    footer->SetHeight(8);
    auto* printed = new TppSystemVariable(footer);
    printed->SetVarType(TppVarType::vtPrintDateTime);
    printed->SetBounds(0, 1, 60, 5);
    auto* pageNo = new TppSystemVariable(footer);
    pageNo->SetVarType(TppVarType::vtPageNo);
    pageNo->SetBounds(230, 1, 10, 5);
    pageNo->SetAlignment(TppTextAlignment::taRightJustify);
    auto* of = new TppLabel(footer);
    of->SetCaption("de");
    of->SetBounds(241, 1, 8, 5);
    auto* pageCount = new TppSystemVariable(footer);
    // The total page count is known only once every page is laid out, yet page 1 already shows "de
    // 2".
    pageCount->SetVarType(TppVarType::vtPageCount);
    pageCount->SetBounds(250, 1, 10, 5);

    report->SetDeviceType("Printer");
    report->Print();
    ResetLocalClock();

    const std::vector<TppPage>& pages = ReportPrinter().Pages();
    ASSERT_EQ(pages.size(), 2u);
    for (const TppPage& page : pages) {
        EXPECT_DOUBLE_EQ(page.Width(), 297);
        EXPECT_DOUBLE_EQ(page.Height(), 210);
        EXPECT_TRUE(PageHasLine(page, "15/12/2026 08:05:09 " + IntToStr(page.PageNo()) + " de 2"));
    }
    // 210 - 2 * 6.35 - 10 - 8 leaves room for 17 rows of 10 mm.
    EXPECT_EQ(pages[0].TextsOf("Produto").size(), 17u);
    // 30 rows - 17 = 13 rows on page 2.
    EXPECT_EQ(pages[1].TextsOf("Produto").size(), 13u);
    const TppPageText first = pages[0].TextsOf("Saldo").at(0);
    // 1234.5 with "#,##0.00" prints with '.' grouping thousands and ',' before the decimals.
    EXPECT_EQ(first.Text, "1.234,50");
    // Right edge: 10 mm margin + 200 mm left + 40 mm width = 250 mm.
    EXPECT_NEAR(first.X + first.Width, 10 + 240, kSlack);
    // The last row holds 1234.5 * 30 = 37035.
    EXPECT_EQ(pages[1].TextsOf("Saldo").back().Text, "37.035,00");

    const std::vector<TppPageShape>& shapes = pages[0].Shapes();
    ASSERT_EQ(shapes.size(), 17u);
    EXPECT_EQ(shapes[0].BrushColor, grey);
    EXPECT_EQ(shapes[1].BrushColor, 0xFFFFFF);
    EXPECT_DOUBLE_EQ(shapes[0].X, 10);
    // 297 - 10 mm left margin - 6.35 mm right margin = 280.65 mm.
    EXPECT_DOUBLE_EQ(shapes[0].Width, 297 - 10 - 6.35);
    EXPECT_DOUBLE_EQ(shapes[0].Height, 10);
    EXPECT_EQ(pages[1].Shapes()[0].BrushColor, 0xFFFFFF);  // row 18 of the shading, even
    // Clears the captured pages, since this test has no fixture to clean up for it.
    ReportPrinter().Clear();
}

}  // namespace
