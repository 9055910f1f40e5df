// The Quellan transit guide through its export: a page per invoice of the grid's orders, the memo
// rewritten with its " X" filler for the print and put back afterwards, also after a failure.
#include <gtest/gtest.h>

#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

// SetUp runs the base fixture's setup before MundoNotas, so every test starts from that state when
// NotaFiscal adds its invoices.
class QuellanGuia : public printtest::PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        MundoNotas();
    }
    // Hides the base Imprime, fixing the guide's export and RDprint2, so the tests print with no
    // arguments.
    void Imprime() { PrintTest::Imprime(ex_impressao_guia_transito_quellanbeef, &TF_CertificadoInspecao::RDprint2); }
    [[nodiscard]] TRDprint& P() { return *form->RDprint2; }
};

TEST_F(QuellanGuia, TheMemoPrintsFiveFilledPiecesOverTenRowsAndComesBackAsTyped)
{
    NotaFiscal(1001, 5);
    form->Memo1->SetText("CARGA");
    Imprime();
    const TRDprint& p = P();
    // The five items take rows 12 to 16, the asterisks row 17 and the observation starts at row
    // 18; the rest of it goes on to page 2.
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 12, 5, "ITEM 1001-1");
    ExpectPageText(p, 1, 16, 5, "ITEM 1001-5");
    ExpectPageText(p, 1, 16, 96, "    10,00");
    ExpectPageText(p, 1, 16, 115, "CX");
    ExpectPageText(p, 1, 17, 5, std::string(74, '*'));
    ExpectFonts(p, 1, 17, 5, {normal});
    ExpectPageText(p, 1, 18, 5, "OBS:");
    ExpectFonts(p, 1, 18, 5, {comp17});
    // The filler is 61 " X" pairs, 122 characters. Row 18 holds "CARGA" plus the filler's first
    // 121 characters, 126 in all and ending in a blank. Row 19 holds the filler from index 1: "X X
    // ... X", 121 long.
    std::string filler;
    for (int i = 0; i < 61; ++i) {
        filler += " X";
    }
    ExpectPageText(p, 1, 18, 9, "CARGA" + filler.substr(0, 121));
    ExpectFonts(p, 1, 18, 9, {normal});
    ExpectPageText(p, 1, 19, 9, filler.substr(1, 125));
    // Rows 20 to 22 are checked only for the normal font, not for their text.
    for (int row = 20; row <= 22; ++row) {
        ExpectFonts(p, 1, row, 9, {normal});
    }
    ExpectNothingAt(p, 1, 23, 1, 136);
    ExpectNothingAt(p, 1, 26, 1, 136);
    ExpectPageText(p, 1, 27, 18, "1001");
    ExpectPageText(p, 1, 27, 76, "      5.002,500");
    ExpectPageText(p, 1, 29, 28, "DOURADOS - MS");
    ExpectPageText(p, 1, 31, 28, "CARIMBO OFICIAL");
    ExpectPageText(p, 1, 31, 84, "CLIENTE A");
    ExpectPageText(p, 1, 32, 35, "77");
    ExpectPageText(p, 1, 34, 84, "CAMPO GRANDE - MS");
    ExpectPageText(p, 1, 35, 84, "L77 / S.I.F 1234");
    ExpectPageText(p, 1, 37, 74, "03");
    ExpectPageText(p, 1, 39, 128, "2024");
    // The tenth line finds the page full.
    ExpectPageText(p, 2, 12, 5, "OBS:");
    // Page 2 repeats the "OBS:" label at row 12 with no text beside it and nothing below it.
    ExpectNothingAt(p, 2, 12, 9, 128);
    ExpectNothingAt(p, 2, 13, 1, 136);
    // Page 2's block shows a zero total because all five items printed on page 1.
    ExpectPageText(p, 2, 27, 76, "          0,000");
    EXPECT_TRUE(p.Find("CONTINUA...").empty());
    EXPECT_EQ(form->Memo1->Text(), "CARGA");

    // A failure at that page break leaves the user's text in the memo too.
    form->RDprint2->OnNewPage = [](TObject*) { throw Exception("sem papel"); };
    // The same print runs again with the page break throwing. Imprime lets the exception through
    // and the memo still reads "CARGA".
    EXPECT_THROW(Imprime(), Exception);
    EXPECT_EQ(form->Memo1->Text(), "CARGA");
}

TEST_F(QuellanGuia, TwoInvoicesGetAPageEachAndAnEmptyMemoOnlyTheClosingLine)
{
    NotaFiscal(1001, 2);
    NotaFiscal(1002, 1, {}, "G", 10, 2);
    Imprime();
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 2);
    // Page 1's two items end at row 13 and row 14 stays empty, while on page 2 the asterisks come
    // right under its single item.
    ExpectNothingAt(p, 1, 14, 1, 136);
    ExpectPageText(p, 1, 27, 18, "1001");
    ExpectPageText(p, 1, 27, 96, "    20,00");
    ExpectPageText(p, 1, 34, 84, "CAMPO GRANDE - MS");
    ExpectPageText(p, 2, 12, 5, "ITEM 1002-1");
    ExpectPageText(p, 2, 13, 5, std::string(74, '*'));
    ExpectNothingAt(p, 2, 14, 1, 136);
    ExpectPageText(p, 2, 27, 18, "1002");
    ExpectPageText(p, 2, 34, 84, "DOURADOS - MS");
    EXPECT_EQ(form->Memo1->Text(), "");
}

}  // namespace
