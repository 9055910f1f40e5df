// The printer's renderers: the plain-text grid compared whole, and the PDF, PNG and text files a
// job without preview writes when it closes.
#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "rtl/Files.h"
#include "textprint/CairoRender.h"
#include "textprint/RDprint.h"
#include "textprint/TextRender.h"

namespace {

namespace fs = std::filesystem;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(::testing::TempDir()) /
                 ("textprint_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    [[nodiscard]] std::string File(const std::string& name) const { return (folder / name).string(); }

    // A small certificate page in the host form's shape: 44 x 136 at 17 cpi.
    void PrintCertificate(int pages)
    {
        printer.SetTamanhoQteLinhas(44);
        printer.SetTamanhoQteColunas(136);
        printer.SetFonteTamanhoPadrao(S17cpp);
        printer.Abrir();
        for (int page = 1; page <= pages; ++page) {
            printer.ImpF(3, 10, "CERTIFICADO SANITÁRIO", {expandido, negrito});
            printer.ImpF(8, 10, "CORTES DE CARNE BOVINA CONGELADA", {comp17});
            printer.ImpF(8, 100, "      1.234,500", {comp17});
            printer.ImpF(40, 70, "São Paulo, 05 de Março de 2026", {normal, sublinhado});
            if (page < pages) {
                printer.Novapagina();
            }
        }
    }

    fs::path folder;
    TRDprint printer{nullptr};
};

std::uint32_t BigEndian32(const std::string& bytes, size_t at)
{
    std::uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return v;
}

int PdfPageCount(const std::string& pdf)
{
    int count = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
        if (pdf.compare(at, 12, "/Type /Pages") != 0) {
            ++count;
        }
    }
    return count;
}

// A rendered PNG read back, looked at in points of the form's grid (origin at its top-left corner).
class TRenderedPng {
public:
    explicit TRenderedPng(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~TRenderedPng() { cairo_surface_destroy(surface_); }
    TRenderedPng(const TRenderedPng&) = delete;
    TRenderedPng& operator=(const TRenderedPng&) = delete;

    [[nodiscard]] bool Loaded() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }

    // Pixels with ink between the points (x0, y0) and (x1, y1).
    [[nodiscard]] int Ink(double x0, double y0, double x1, double y1) const
    {
        constexpr double margin = 18.0;
        constexpr double scale = 150.0 / 72.0;
        cairo_surface_flush(surface_);
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        int ink = 0;
        for (int y = static_cast<int>((margin + y0) * scale); y < static_cast<int>((margin + y1) * scale); ++y) {
            for (int x = static_cast<int>((margin + x0) * scale); x < static_cast<int>((margin + x1) * scale); ++x) {
                const unsigned char* px = data + y * stride + x * 4;
                if (px[0] < 128 || px[1] < 128 || px[2] < 128) {
                    ++ink;
                }
            }
        }
        return ink;
    }

private:
    cairo_surface_t* surface_;
};

TEST_F(RenderTest, PngPlacesEachCharacterOnItsCellAndShowsBoldExpandedAndUnderline)
{
    printer.SetTamanhoQteLinhas(4);
    printer.SetTamanhoQteColunas(20);
    printer.Abrir();
    printer.Imp(2, 5, "X");
    printer.ImpF(2, 10, "X", {negrito});
    printer.ImpF(3, 5, "XX", {expandido});
    printer.ImpF(4, 5, "A B", {sublinhado});
    printer.Fechar();
    ASSERT_EQ(RenderPng(printer.Pages(), File("grade.png")).size(), 1u);
    const TRenderedPng png(File("grade.png"));
    ASSERT_TRUE(png.Loaded());

    // 10 cpi and 6 lpi: a cell is 7.2 points wide and 12 high; column c starts at (c - 1) * 7.2.
    auto cell = [&](int row, int col, int cells = 1) {
        return png.Ink((col - 1) * 7.2 + 0.5, (row - 1) * 12.0 + 0.5, (col - 1 + cells) * 7.2 - 0.5, row * 12.0 - 0.5);
    };
    EXPECT_GT(cell(2, 5), 20);
    EXPECT_EQ(cell(2, 4), 0);
    EXPECT_EQ(cell(2, 6), 0);
    EXPECT_EQ(cell(1, 1, 20), 0);
    EXPECT_EQ(cell(3, 4), 0);
    EXPECT_GT(cell(2, 10), cell(2, 5) * 6 / 5);  // bold carries more ink
    // Expanded characters are condensed into their own cells, where the text output shows them.
    EXPECT_GT(cell(3, 5), 20);
    EXPECT_GT(cell(3, 6), 20);
    EXPECT_EQ(cell(3, 7, 2), 0);
    // The underline runs under the blank between the letters.
    EXPECT_GT(cell(4, 6), 0);
    EXPECT_EQ(cell(4, 9), 0);
}

// The pictures once drew a font at its own pitch: 17 cpi text on the Restova certificate's 20 cpi
// grid ran into the next placement ("ROD: ABC1D23" under "14:30:00") while the text output kept
// them apart. Every cell of the picture now holds ink exactly where the text output shows a
// character, whatever the font's pitch against the grid's.
TEST_F(RenderTest, PictureHasInkInTheCellsTheTextOutputFillsWhateverThePitch)
{
    printer.SetTamanhoQteLinhas(5);
    printer.SetTamanhoQteColunas(60);
    printer.SetTamanhoQteLPP(Oito);
    printer.SetFonteTamanhoPadrao(S20cpp);
    printer.Abrir();
    printer.ImpF(2, 36, "ROD: ABC1D23", {comp17});
    printer.ImpF(2, 49, "14:30:00", {comp17});
    printer.ImpF(3, 1, "DOURADOS, 20 de Fevereiro", {normal});
    printer.ImpF(3, 27, "2024", {comp17});
    printer.ImpF(4, 1, "CERTIFICADO", {expandido, negrito});
    printer.ImpF(4, 13, "SANITARIO", {comp12, italico});
    printer.Novapagina();
    // Fonts narrower than a 10 cpi grid keep their size inside their cells.
    printer.SetFonteTamanhoPadrao(S10cpp);
    printer.ImpF(2, 3, "PRODUTO 12", {comp17});
    printer.ImpF(2, 14, "1.000,500", {comp20});
    printer.ImpF(3, 1, "OBS:", {normal});
    printer.ImpF(3, 6, "LOTE 7", {expandido});
    printer.Fechar();
    const std::vector<std::string> files = RenderPng(printer.Pages(), File("restova.png"));
    ASSERT_EQ(files.size(), 2u);

    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const TRenderedPng png(files[static_cast<size_t>(page - 1)]);
        ASSERT_TRUE(png.Loaded());
        const TPrintedPage& p = printer.Page(page);
        const double cellW = 72.0 / CaracteresPorPolegada(p.DefaultPitch);
        const double lineH = 72.0 / LinhasPorPolegada(p.Lpp);
        std::string differences;
        for (int row = 1; row <= p.Lines; ++row) {
            for (int col = 1; col <= p.Columns; ++col) {
                const int ink =
                    png.Ink((col - 1) * cellW + 0.4, (row - 1) * lineH + 0.4, col * cellW - 0.4, row * lineH - 0.4);
                const std::string shown = printer.At(page, row, col);
                if ((ink > 0) != (shown != " ")) {
                    differences += "row " + std::to_string(row) + ", column " + std::to_string(col) + ": text \"" +
                                   shown + "\", " + std::to_string(ink) + " pixels of ink\n";
                }
            }
        }
        EXPECT_EQ(differences, "") << RenderPageText(p, page, 2);
    }
}

TEST_F(RenderTest, TextRendererDrawsTheGridAndMarksWhatLiesOutsideThePage)
{
    printer.SetTamanhoQteLinhas(4);
    printer.SetTamanhoQteColunas(12);
    printer.Abrir();
    printer.ImpF(1, 1, "CERTIFICADO", {negrito});
    printer.LinhaH(2, 1, 12);
    printer.Imp(3, 2, "Março");
    printer.ImpD(3, 12, "12,50", {normal});
    printer.Imp(4, 10, "ABCDE");
    printer.Imp(5, 1, "FORA");
    printer.Imp(7, 1, "   ");
    printer.Novapagina();
    printer.Fechar();

    EXPECT_EQ(printer.PagesText(),
              "--- pagina 1/2 (4 x 12) ---\n"
              "CERTIFICADO\n"
              "------------\n"
              " Março 12,50\n"
              "         ABC|DE\n"
              "~~~~~~~~~~~~\n"
              "FORA\n"
              "--- pagina 2/2 (4 x 12) ---\n"
              "\n\n\n\n");
    // Transliteration is the device's: the page itself keeps the accent.
    EXPECT_EQ(RenderPageText(printer.Page(1), 1, 2, TAcentuacao::Transliterar).substr(0, 66),
              "--- pagina 1/2 (4 x 12) ---\nCERTIFICADO\n------------\n Marco 12,50\n");
    EXPECT_EQ(printer.At(1, 3, 5), "ç");
}

TEST_F(RenderTest, TextRendererShowsCellsLeftOfAndAboveThePage)
{
    printer.SetTamanhoQteLinhas(2);
    printer.SetTamanhoQteColunas(4);
    printer.Abrir();
    printer.ImpD(1, 2, "ABCD", {});
    printer.Imp(0, 1, "UP");
    printer.Fechar();

    EXPECT_EQ(printer.PagesText(),
              "--- pagina 1/1 (2 x 4) ---\n"
              "  |UP\n"
              "~~~~~~~\n"
              "AB|CD\n"
              "  |\n");
}

TEST_F(RenderTest, JobWithoutPreviewWritesAPdfWithOnePagePerPrintedPage)
{
    printer.SetPreview(false);
    printer.SetTitulo("Certificado de Inspeção");
    printer.SetArquivoSaida(File("certificado.PDF"));
    PrintCertificate(3);
    printer.Fechar();

    const std::string pdf = ReadFileBytes(File("certificado.PDF"));
    ASSERT_GT(pdf.size(), 1000u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(PdfPageCount(pdf), 3);
    EXPECT_NE(pdf.find("DejaVuSansMono-Bold"), std::string::npos);
    EXPECT_EQ(printer.PageCount(), 3);
}

TEST_F(RenderTest, JobWithoutPreviewWritesOnePngPerPageOnThePitchGrid)
{
    printer.SetPreview(false);
    printer.SetArquivoSaida(File("guia.png"));
    PrintCertificate(2);
    printer.Fechar();

    for (const char* name : {"guia.png", "guia-2.png"}) {
        SCOPED_TRACE(name);
        const std::string png = ReadFileBytes(File(name));
        ASSERT_GT(png.size(), 1000u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
        // 136 columns at 17 cpi and 44 lines at 6 lpi, a quarter inch around, at 150 dpi.
        EXPECT_EQ(BigEndian32(png, 16), 1275u);
        EXPECT_EQ(BigEndian32(png, 20), 1175u);
    }
    EXPECT_FALSE(FileExists(File("guia-3.png")));
}

TEST_F(RenderTest, PngCanvasGrowsToShowTextPastThePage)
{
    printer.SetTamanhoQteLinhas(44);
    printer.SetTamanhoQteColunas(136);
    printer.SetFonteTamanhoPadrao(S17cpp);
    printer.Abrir();
    printer.ImpF(53, 153, "12345", {comp17});  // ends at column 157, row 53
    printer.Fechar();

    const std::vector<std::string> files = RenderPng(printer.Pages(), File("lote.png"));
    ASSERT_EQ(files.size(), 1u);
    const std::string png = ReadFileBytes(files[0]);
    EXPECT_EQ(BigEndian32(png, 16), 1461u);  // (157 / 17 + 0.5) inches
    EXPECT_EQ(BigEndian32(png, 20), 1400u);  // (53 / 6 + 0.5) inches
}

TEST_F(RenderTest, TextOutputFollowsTheAccentModeAndPreviewWritesNothing)
{
    printer.SetPreview(false);
    printer.SetAcentuacao(TAcentuacao::Transliterar);
    printer.SetArquivoSaida(File("pedidos.txt"));
    printer.SetTamanhoQteLinhas(2);
    printer.SetTamanhoQteColunas(20);
    printer.Abrir();
    printer.Imp(1, 2, "DESCRIÇÃO");
    printer.Fechar();
    EXPECT_EQ(ReadFileBytes(File("pedidos.txt")), "--- pagina 1/1 (2 x 20) ---\n DESCRICAO\n\n");
    EXPECT_EQ(printer.RowText(1, 1), " DESCRIÇÃO");

    printer.SetPreview(true);
    printer.SetArquivoSaida(File("previa.txt"));
    printer.Abrir();
    printer.Imp(1, 1, "PREVIA");
    printer.Fechar();
    EXPECT_FALSE(FileExists(File("previa.txt")));
    EXPECT_EQ(printer.RowText(1, 1), "PREVIA");
}

// Customer, product and observation texts once carried their control characters into the
// outputs, where a printer or a terminal reads ESC, form feed, DEL, CSI and the like as commands.
// They reach every output as blanks: the text file holds no byte below a blank but its own line
// ends, no DEL and no C1 control, the picture no ink in their cells.
TEST_F(RenderTest, ControlCharactersInTheTextsReachTheOutputsAsBlanks)
{
    struct Case {
        const char* name;
        std::string text;
        std::string shown;  // the printable rest of a sequence prints as itself, harmless
    };
    const std::string esc = "\x1b";
    const std::string del = "\x7f";
    const std::string csi = "\xc2\x9b";
    const std::string c1First = "\xc2\x80";
    const std::string c1Last = "\xc2\x9f";
    const Case cases[] = {
        {"escape", "A" + esc + "B", "A B"},
        {"form feed", "A\fB", "A B"},
        {"line ends inside a text", "A\r\nB", "A  B"},
        {"tab, bell and nul", std::string("A\t\a\0B", 5), "A   B"},
        {"delete", "A" + del + "B", "A B"},
        {"CSI, the C1 escape", "A" + csi + "2JB", "A 2JB"},
        {"the first and the last C1 control", "A" + c1First + c1Last + "B", "A  B"},
        {"an escape sequence", "A" + esc + "[31mB", "A [31mB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer.SetPreview(false);
        printer.SetArquivoSaida(File("controle.txt"));
        printer.SetTamanhoQteLinhas(2);
        printer.SetTamanhoQteColunas(12);
        printer.Abrir();
        printer.Imp(1, 1, "#" + c.text + "#");
        printer.Fechar();
        EXPECT_EQ(ReadFileBytes(File("controle.txt")), "--- pagina 1/1 (2 x 12) ---\n#" + c.shown + "#\n\n");
        EXPECT_EQ(printer.RowText(1, 1), "#" + c.shown + "#");

        ASSERT_EQ(RenderPng(printer.Pages(), File("controle.png")).size(), 1u);
        const TRenderedPng png(File("controle.png"));
        ASSERT_TRUE(png.Loaded());
        // Cells 3 on: no ink where a control character stood, ink where a letter stands.
        for (size_t k = 1; k < c.shown.size(); ++k) {
            const double left = static_cast<double>(k + 1) * 7.2;
            const int ink = png.Ink(left + 0.5, 0.5, left + 6.7, 11.5);
            if (c.shown[k] == ' ') {
                EXPECT_EQ(ink, 0) << "cell " << k + 2;
            } else {
                EXPECT_GT(ink, 5) << "cell " << k + 2;
            }
        }
    }
}

TEST_F(RenderTest, UnknownOutputFormatIsReportedAndThePagesStay)
{
    printer.SetPreview(false);
    printer.SetArquivoSaida(File("certificado.doc"));
    printer.Abrir();
    printer.Imp(1, 1, "X");
    EXPECT_THROW(printer.Fechar(), EInOutError);
    EXPECT_FALSE(printer.Aberto());
    EXPECT_EQ(printer.RowText(1, 1), "X");
    EXPECT_FALSE(FileExists(File("certificado.doc")));
}

}  // namespace
