// The text printer as the print routines drive it: placements at 1-based cells, right alignment,
// overlapping texts, the new-page event, page metrics written mid-job and texts past the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/SysUtils.h"
#include "support/PrinterExpect.h"
#include "textprint/RDprint.h"

namespace {

class RDprintTest : public ::testing::Test {
protected:
    // Each test starts with an open job on a page of 5 lines by 20 columns.
    void SetUp() override
    {
        printer.SetName("RDprint1");
        printer.SetTamanhoQteLinhas(5);
        printer.SetTamanhoQteColunas(20);
        printer.Abrir();
    }

    TRDprint printer{nullptr};
};

TEST_F(RDprintTest, PlacesAtOneBasedCellsAndKeepsEveryCall)
{
    printer.Imp(1, 1, "AB");
    printer.ImpF(3, 7, "Xy", {negrito, comp17});
    printer.LinhaH(2, 1, 4);

    // ExpectPageText(page, row, col, text) checks the cells from col on: row 3 expects column 6
    // blank, "Xy" in columns 7 and 8, and column 9 blank.
    ExpectPageText(printer, 1, 1, 1, "AB");
    ExpectPageText(printer, 1, 3, 6, " Xy ");
    ExpectPageText(printer, 1, 2, 1, "----");
    // RowText keeps the leading blanks and drops trailing ones, so "Xy" at column 7 follows six
    // blanks.
    EXPECT_EQ(printer.RowText(1, 3), "      Xy");
    EXPECT_EQ(printer.At(1, 4, 1), " ");

    const std::vector<TPlacement>& kept = printer.Page(1).Placements;
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1].Row, 3);
    EXPECT_EQ(kept[1].Col, 7);
    EXPECT_EQ(kept[1].Text, "Xy");
    EXPECT_EQ(kept[1].Fonts, (TFonte{negrito, comp17}));
    EXPECT_EQ(kept[1].Colour, TRDprint::SemCor);
    EXPECT_EQ(kept[1].Call, TChamadaImpressao::ImpF);
    EXPECT_EQ(kept[0].Call, TChamadaImpressao::Imp);
    EXPECT_EQ(kept[2].Call, TChamadaImpressao::LinhaH);
    // Column 8 holds the "y" of the second placement, so that placement is the one found there.
    EXPECT_EQ(printer.Page(1).PlacementAt(3, 8), &kept[1]);
}

TEST_F(RDprintTest, ImpDEndsTheTextAtTheColumnCountingCharacters)
{
    struct Case {
        const char* name;
        int col;
        std::string text;
        int start;
    };
    // The start column is col - characters + 1. For example, "FIM" at column 20 starts at 18, the
    // eight characters of "UNITÁRIO" start at 13, and "ABCDE" at column 3 starts at -1.
    const std::vector<Case> cases = {
        {"plain text", 20, "FIM", 18},
        {"accented text counts characters, not bytes", 20, "UNITÁRIO", 13},
        {"one character sits on the column", 9, "7", 9},
        {"text longer than the column starts left of the page", 3, "ABCDE", -1},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case goes on its own row so earlier cases cannot show through.
        printer.ImpD(row, c.col, c.text, {normal});
        const TPlacement& p = printer.Page(1).Placements.back();
        EXPECT_EQ(p.Col, c.start);
        EXPECT_EQ(p.Call, TChamadaImpressao::ImpD);
        // The text's last character sits exactly on the given column, and the column after it
        // stays blank.
        EXPECT_EQ(printer.At(1, row, c.col), RightStr(c.text, 1));
        EXPECT_EQ(printer.At(1, row, c.col + 1), " ");
        ++row;
    }
}

TEST_F(RDprintTest, BlanksOfALaterTextNeverEraseAnEarlierOne)
{
    struct Case {
        const char* name;
        std::string first;
        std::string second;
        std::string shown;
    };
    // A blank in the later text leaves the earlier character showing, so "HORA 12:45" over "HORA
    // 10:30:00" still shows the ":00" tail.
    const std::vector<Case> cases = {
        {"label kept under a text led by blanks", "OBS : ", "      LINHA UM", "OBS : LINHA UM"},
        {"later text covers the earlier one", "FINALIZADO   ", "CONTINUA...", "CONTINUA..."},
        {"later text over part of an earlier one", "ABCDEF", "  X", "ABXDEF"},
        {"shorter value over a longer one", "HORA 10:30:00", "HORA 12:45", "HORA 12:45:00"},
        {"all-blank text changes nothing", "ÇÃO", "   ", "ÇÃO"},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer.ImpF(row, 3, c.first, {comp17});
        printer.ImpF(row, 3, c.second, {comp17});
        // Both texts start at column 3, hence the two leading blanks.
        EXPECT_EQ(printer.RowText(1, row), "  " + c.shown);
        ++row;
    }
    // The cell shows the later text's character, the blank-through cell the earlier one's.
    const std::vector<TPlacement>& kept = printer.Page(1).Placements;
    // In row 3, "ABCDEF" is placement 4 and "  X" is placement 5: column 5 shows the X, and column
    // 4 shows the earlier B through a blank.
    EXPECT_EQ(printer.Page(1).PlacementAt(3, 5), &kept[5]);
    EXPECT_EQ(printer.Page(1).PlacementAt(3, 4), &kept[4]);
}

TEST_F(RDprintTest, AccentedTextCutAtAWidthFillsExactlyThatManyCells)
{
    const std::string observation =
        "Inspeção sanitária conforme legislação; transporte refrigerado à temperatura "
        "exigida, lacração conferida; ações de fiscalização concluídas sem ressalvas.";
    // Copy counts characters from 1, so the piece has 120 characters even though the accents take
    // more bytes.
    const std::string piece = Copy(observation, 1, 120);
    ASSERT_EQ(Length(piece), 120);
    // The page is widened to 136 columns so the bar at column 125, right after the piece (5 +
    // 120), fits.
    printer.SetTamanhoQteColunas(136);
    printer.ImpF(4, 5, piece, {comp17});
    printer.ImpF(4, 125, "|", {comp17});

    EXPECT_EQ(printer.Page(1).Placements[0].Width, 120);
    // "ç" is the sixth character of "Inspeção", so starting at column 5 it lands on column 10.
    EXPECT_EQ(printer.At(1, 4, 10), "ç");
    EXPECT_EQ(printer.At(1, 4, 124), Copy(observation, 120, 1));
    const std::string row = printer.RowText(1, 4);
    EXPECT_EQ(Length(row), 125);
    EXPECT_EQ(Copy(row, 5, 120), piece);
}

TEST_F(RDprintTest, NovapaginaFiresTheEventOnTheNewPageAndCountsPages)
{
    std::vector<int> pagesSeen;
    TObject* sender = nullptr;
    // The handler reads PageCount when it fires, which shows the new page already exists and is
    // where its header goes.
    printer.OnNewPage = [&](TObject* s) {
        sender = s;
        pagesSeen.push_back(printer.PageCount());
        printer.ImpF(1, 1, "CABECALHO", {comp17});
    };
    printer.Imp(2, 1, "item 1");
    printer.Novapagina();
    printer.Imp(2, 1, "item 2");
    printer.Novapagina();
    printer.Novapagina();
    printer.Fechar();

    // Three calls to Novapagina on top of the first page give four pages; the first page never
    // fires the event, so its row 1 stays empty.
    EXPECT_EQ(printer.PageCount(), 4);
    EXPECT_EQ(pagesSeen, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(sender, &printer);
    EXPECT_EQ(printer.RowText(1, 1), "");
    for (int page = 2; page <= 4; ++page) {
        ExpectPageText(printer, page, 1, 1, "CABECALHO");
    }
    ExpectPageText(printer, 2, 2, 1, "item 2");
    // Page 4 was started and closed with nothing but the event's header.
    EXPECT_TRUE(printer.Page(4).Placements.size() == 1u);

    // Opening and closing a job fire nothing; a new job starts again on one page.
    pagesSeen.clear();
    printer.Abrir();
    printer.Fechar();
    EXPECT_TRUE(pagesSeen.empty());
    // Abrir on a closed job starts over on a single empty page.
    EXPECT_EQ(printer.PageCount(), 1);
    EXPECT_TRUE(printer.Page(1).Placements.empty());
}

TEST_F(RDprintTest, MetricsWrittenAfterAbrirApplyToLaterCallsAndTheCurrentPage)
{
    printer.Imp(1, 1, "A");
    printer.SetFonteTamanhoPadrao(S17cpp);
    printer.SetTamanhoQteLPP(Oito);
    printer.SetTamanhoQteLinhas(44);
    printer.SetTamanhoQteColunas(136);
    printer.Imp(1, 3, "B");
    printer.ImpF(1, 5, "C", {comp20});

    const TPrintedPage& first = printer.Page(1);
    // Each placement keeps the default pitch in force when it was made, S10cpp before the setter.
    EXPECT_EQ(first.Placements[0].DefaultPitch, S10cpp);
    EXPECT_EQ(first.Placements[1].DefaultPitch, S17cpp);
    EXPECT_EQ(first.Placements[2].DefaultPitch, S17cpp);
    // Page settings made mid-job are applied to the page that is open.
    EXPECT_EQ(first.Lines, 44);
    EXPECT_EQ(first.Columns, 136);
    EXPECT_EQ(first.Lpp, Oito);
    EXPECT_EQ(first.DefaultPitch, S17cpp);

    printer.Novapagina();
    printer.SetTamanhoQteLinhas(57);
    printer.SetFonteTamanhoPadrao(S20cpp);
    printer.Fechar();
    // A change made after Fechar does not touch the pages already printed, so page 2 keeps 136
    // columns.
    printer.SetTamanhoQteColunas(80);

    EXPECT_EQ(printer.Page(1).Lines, 44);
    EXPECT_EQ(printer.Page(2).Lines, 57);
    EXPECT_EQ(printer.Page(2).DefaultPitch, S20cpp);
    EXPECT_EQ(printer.Page(2).Columns, 136);
    // The settings stay on the component for the next job.
    EXPECT_EQ(printer.TamanhoQteLinhas(), 57);
    EXPECT_EQ(printer.FonteTamanhoPadrao(), S20cpp);
    EXPECT_EQ(printer.TamanhoQteLPP(), Oito);
}

TEST_F(RDprintTest, PlacementsPastThePageAreKeptWhole)
{
    // On the 5 by 20 page, placements past the last row or column, or at row and column 0, are
    // accepted and kept whole without adding a page.
    EXPECT_NO_THROW({
        printer.Imp(1, 15, "ABCDEFGHIJ");
        printer.ImpF(6, 1, "LINHA SEIS", {comp17});
        printer.ImpF(53, 157, "LOTE", {comp17});
        printer.ImpF(0, 0, "Z", {normal});
    });
    EXPECT_EQ(printer.PageCount(), 1);
    EXPECT_EQ(printer.RowText(1, 1), std::string(14, ' ') + "ABCDEFGHIJ");
    ExpectPageText(printer, 1, 6, 1, "LINHA SEIS");
    ExpectPageText(printer, 1, 53, 157, "LOTE");
    EXPECT_EQ(printer.At(1, 0, 0), "Z");
    // A hit gives page, row and column, here page 1, row 53, column 157.
    EXPECT_EQ(printer.Find("LOTE"), (std::vector<TTextHit>{{1, 53, 157}}));
}

TEST_F(RDprintTest, FindReadsTheVisibleRowsOfEveryPage)
{
    printer.ImpF(2, 1, "OBS : ", {comp17});
    printer.ImpF(2, 1, "      CARGA", {comp17});
    printer.ImpF(4, 10, "CARGA", {comp17});
    printer.Novapagina();
    printer.ImpF(1, 3, "CARGA CARGA", {comp17});

    // Find reads the row as shown, so a match can span two placements overlaid on the same cells.
    EXPECT_EQ(printer.Find("OBS : CARGA"), (std::vector<TTextHit>{{1, 2, 1}}));
    // Each occurrence is a separate hit, so "CARGA CARGA" at column 3 gives columns 3 and 9.
    EXPECT_EQ(printer.Find("CARGA"), (std::vector<TTextHit>{{1, 2, 7}, {1, 4, 10}, {2, 1, 3}, {2, 1, 9}}));
    EXPECT_TRUE(printer.Find("DESCARGA").empty());
}

TEST_F(RDprintTest, CallsOutsideAJobAreRefusedAndMissingPagesReported)
{
    // A job is already open from SetUp, so a second Abrir is refused.
    EXPECT_THROW(printer.Abrir(), Exception);
    printer.Imp(1, 1, "kept");
    printer.Fechar();
    // A second Fechar is accepted without effect, while printing or a new page after closing
    // throws.
    printer.Fechar();
    EXPECT_THROW(printer.Imp(1, 1, "late"), Exception);
    EXPECT_THROW(printer.Novapagina(), Exception);
    EXPECT_EQ(printer.PageCount(), 1);
    // The closed job's pages stay readable after the refused calls.
    EXPECT_EQ(printer.RowText(1, 1), "kept");
    EXPECT_THROW((void)printer.Page(2), EListError);
    EXPECT_THROW((void)printer.At(0, 1, 1), EListError);
    // A line count of 0 is refused.
    EXPECT_THROW(printer.SetTamanhoQteLinhas(0), Exception);
}

TEST(RDprintComponent, IsOwnedByItsFormAndFoundByName)
{
    TComponent form(nullptr);
    // The form owns the printer and frees it, so the test deletes nothing.
    auto* printer = new TRDprint(&form);
    printer->SetName("RDprint2");
    // The lookup finds "RDprint2" from a lowercase name, so the name match ignores case.
    EXPECT_EQ(form.FindComponent("rdprint2"), printer);
    EXPECT_EQ(printer->ClassName(), "TRDprint");
}

}  // namespace
