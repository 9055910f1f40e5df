// The Zentaro transit guide through its export: one frame for every kind of product, the block a
// row under the frame on every page with its copies always and without a city.
#include <gtest/gtest.h>

#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

// Adds nothing to the base fixture: the test uses the base's single-argument Imprime and reads the
// output through Impressora.
class GuiaZentaro : public printtest::PrintTest {};

TEST_F(GuiaZentaro, ElevenProductsOfEitherKindFillTwoFramesWithTheBlockOnRow26)
{
    // Both values of Comestivel must give the same layout, one frame for either kind of product.
    for (int comestivel : {1, 0}) {
        SCOPED_TRACE(comestivel);
        // Each pass empties KAVRO.TESTE_RELATORIO first, so both passes expect the same eleven
        // items and two pages.
        Roda("DELETE FROM KAVRO.TESTE_RELATORIO;");
        Comestivel(comestivel);
        Linhas(11);
        Imprime(ex_ImpressaoGuiaTransitoZentaro);
        const TRDprint& p = Impressora();
        ASSERT_EQ(p.PageCount(), 2);
        // The recorded text must match exactly, its trailing blank and newline included, and
        // appear once in each pass.
        EXPECT_EQ(recording->Count("SELECT /*PRG#8637*/ DISTINCT NVL(PROD.COMESTIVEL, 0) COMESTIVEL \n"), 1)
            << "the check's first line as written, its trailing blank included";

        for (int i = 1; i <= 10; ++i) {
            ExpectPageText(p, 1, 14 + i, 5, "PRODUTO " + std::to_string(i));
        }
        ExpectPageText(p, 1, 15, 77, "      1.000,500");
        ExpectPageText(p, 1, 15, 97, "    10,00");
        ExpectPageText(p, 1, 15, 114, "CX");
        ExpectFonts(p, 1, 15, 5, {comp17});

        ExpectPageText(p, 1, 26, 20, "501");
        ExpectPageText(p, 1, 26, 53, "1");
        // The block totals page 1's ten items: 10 × 1.000,500 = 10.005,000, and their 10,00 each
        // add up to 100,000, shown with three decimals.
        ExpectPageText(p, 1, 26, 77, "     10.005,000");
        ExpectPageText(p, 1, 26, 97, "  100,000");
        ExpectPageText(p, 1, 26, 114, "-18 GRAUS");
        ExpectPageText(p, 1, 26, 125, "CONTINUA...");
        ExpectFonts(p, 1, 26, 125, {comp17});
        ExpectPageText(p, 1, 28, 90, "FRIG REM");
        ExpectPageText(p, 1, 29, 90, "CLIENTE A");
        ExpectPageText(p, 1, 30, 34, " - S.I.F ");
        ExpectPageText(p, 1, 31, 34, "RODOVIARIO - ");
        ExpectPageText(p, 1, 32, 34, "14:30:00");
        ExpectPageText(p, 1, 32, 90, "L77");
        ExpectPageText(p, 1, 34, 70, "03");
        ExpectPageText(p, 1, 36, 95, "07");
        ExpectPageText(p, 1, 36, 108, "Março");
        ExpectPageText(p, 1, 36, 131, "24");
        ExpectFonts(p, 1, 36, 108, {normal});
        ExpectFonts(p, 1, 36, 131, {normal});
        // Nothing is printed before column 95 on row 36, so no city comes ahead of the day.
        ExpectNothingAt(p, 1, 36, 1, 94);

        ExpectPageText(p, 2, 15, 5, "PRODUTO 11");
        // After the single item on page 2, rows 16 to 24 carry 132-asterisk lines and row 25 stays
        // empty. Row 26 shows only that item's total and no CONTINUA....
        for (int row = 16; row <= 24; ++row) {
            ExpectPageText(p, 2, row, 5, std::string(132, '*'));
        }
        ExpectNothingAt(p, 2, 25, 1, 140);
        ExpectPageText(p, 2, 26, 77, "      1.000,500");
        ExpectNothingAt(p, 2, 26, 125, 11);
    }
}

}  // namespace
