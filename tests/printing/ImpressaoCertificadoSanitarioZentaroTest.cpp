// The Zentaro sanitary certificate through its export, as the host calls it: the framed loop's
// pages, the data block at every page, the DIVERSOS decision under "METODO_C" and the stamping of
// the printed lots.
#include <gtest/gtest.h>

#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

class Zentaro : public printtest::PrintTest {
protected:
    // Every test here prints through this wrapper, so each test's output comes from the Zentaro
    // certificate export alone.
    void Imprime() { PrintTest::Imprime(ex_impressao_certificado_sanitario_zentaro); }
};

// Each seeded product prints as 1.000,500 and 10,00, and a frame holds ten product rows (15 to
// 24). Eleven products therefore make two pages, and each page's block totals only that page's
// products.
TEST_F(Zentaro, ElevenEdibleProductsFillTwoFramesWithTheBlockOnEachPage)
{
    Linhas(11);
    Imprime();
    const TRDprint& p = Impressora();
    // Eleven rows against a ten-row frame: the eleventh row forces the second page.
    ASSERT_EQ(p.PageCount(), 2);

    ExpectPageText(p, 1, 15, 4, "PRODUTO 1");
    ExpectPageText(p, 1, 15, 72, "      1.000,500");
    ExpectPageText(p, 1, 15, 92, "    10,00");
    ExpectPageText(p, 1, 15, 109, "CX");
    // The quantity column is checked for the condensed comp17 font, not only for its text.
    ExpectFonts(p, 1, 15, 78, {comp17});
    ExpectPageText(p, 1, 24, 4, "PRODUTO 10");
    // The first page's block, with its ten products, and the marker on its first row.
    ExpectPageText(p, 1, 25, 22, "501");
    ExpectPageText(p, 1, 25, 55, "1");
    ExpectPageText(p, 1, 25, 72, "     10.005,000");
    ExpectPageText(p, 1, 25, 92, "  100,000");
    ExpectPageText(p, 1, 25, 109, "-18 GRAUS");
    // The marker appears only because another page follows. On the last page the same 11 columns
    // are empty.
    ExpectPageText(p, 1, 25, 124, "CONTINUA...");
    ExpectFonts(p, 1, 25, 124, {comp17});
    ExpectPageText(p, 1, 27, 89, "FRIG REM");
    ExpectPageText(p, 1, 28, 89, "CLIENTE A");
    ExpectPageText(p, 1, 29, 89, "FRIG EMB");
    ExpectPageText(p, 1, 30, 89, "CAMPO GRANDE - MS");
    ExpectPageText(p, 1, 30, 33, "RODOVIARIO - ");
    ExpectPageText(p, 1, 31, 33, "14:30:00");
    ExpectPageText(p, 1, 31, 89, "L77");
    ExpectPageText(p, 1, 33, 71, "03");
    // The city is right-aligned in its field by leading blanks, so the comma lands at a fixed
    // column.
    ExpectPageText(p, 1, 35, 62, "                     DOURADOS,");
    ExpectPageText(p, 1, 35, 94, "07");
    // The month is printed as a Portuguese word in the normal font, while the product columns use
    // comp17.
    ExpectPageText(p, 1, 35, 107, "Março");
    ExpectPageText(p, 1, 35, 130, "24");
    ExpectFonts(p, 1, 35, 107, {normal});
    ExpectFonts(p, 1, 35, 130, {normal});

    // Page 2: the eleventh product, nine filler rows, a block with that product alone, no marker.
    ExpectPageText(p, 2, 15, 4, "PRODUTO 11");
    // The nine unused frame rows are struck through with 132 asterisks, so nothing can be written
    // into them.
    for (int row = 16; row <= 24; ++row) {
        ExpectPageText(p, 2, row, 4, std::string(132, '*'));
    }
    // Page 2's block holds 1.000,500 and 10,000, the eleventh product alone. The totals restart on
    // each page rather than running on from page 1.
    ExpectPageText(p, 2, 25, 72, "      1.000,500");
    ExpectPageText(p, 2, 25, 92, "   10,000");
    ExpectNothingAt(p, 2, 25, 124, 11);
    // Row 26 stays empty, which shows the block takes only row 25 here.
    ExpectNothingAt(p, 2, 26, 4, 132);
}

TEST_F(Zentaro, FramesAndObservationLinesFollowTheVariantAndTheTextLength)
{
    // Each case sets the edible flag, the product count and the general observation, and gives the
    // page count and block row it expects.
    struct Case {
        const char* name;
        int produtos;
        int comestivel;
        std::string obsGeral;
        int paginas;
        int linhaBloco;  // the block's first row on the last page
    };
    const Case cases[] = {
        {"exactly N edible products, no observation: one page, no marker, no filler", 10, 1, "", 1, 25},
        {"twelve inedible products from row 12: the block one row lower", 12, 0, "", 1, 25},
        {"an observation of 132 characters takes two lines", 3, 1, std::string(132, 'A'), 1, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The report table is cleared first so that rows seeded by the previous case do not add to
        // this one.
        Roda("DELETE FROM KAVRO.TESTE_RELATORIO;");
        Comestivel(c.comestivel);
        Linhas(c.produtos);
        form->edObsGeral->SetText(c.obsGeral);
        Imprime();
        const TRDprint& p = Impressora();
        ASSERT_EQ(p.PageCount(), c.paginas) << PageDump(p, 1);
        // No case overflows its frame, so no page carries the continuation marker.
        EXPECT_TRUE(p.Find("CONTINUA...").empty());
        ExpectPageText(p, c.paginas, c.linhaBloco, 22, "501");
        if (c.comestivel != 1) {
            // Twelve rows from 12, the inedible columns, the date without the city.
            ExpectPageText(p, 1, 12, 4, "PRODUTO 1");
            ExpectPageText(p, 1, 12, 76, "      1.000,500");
            ExpectPageText(p, 1, 23, 4, "PRODUTO 12");
            ExpectNothingAt(p, 1, 24, 4, 132);
            ExpectPageText(p, 1, 25, 76, "     12.006,000");
            // The inedible layout leaves empty the fields that the edible one fills at row 27
            // column 33 and row 33 column 71.
            ExpectNothingAt(p, 1, 27, 33, 40);
            ExpectPageText(p, 1, 31, 33, "14:30:00");
            ExpectNothingAt(p, 1, 33, 71, 2);
            // The inedible date sits further left: day 75, month 103, year 121, against 94, 107
            // and 130 in the edible layout.
            ExpectPageText(p, 1, 35, 75, "07");
            ExpectPageText(p, 1, 35, 103, "Março");
            ExpectPageText(p, 1, 35, 121, "24");
        } else if (!c.obsGeral.empty()) {
            // The three products use rows 15 to 17. "OBS: " (5 characters) plus 127 of the 132 A's
            // fill row 18. The last 5 A's start row 19, which is padded with 127 asterisks, and
            // row 20 is pure filler.
            ExpectPageText(p, 1, 18, 4, "OBS: " + std::string(127, 'A'));
            ExpectPageText(p, 1, 19, 4, "AAAAA" + std::string(127, '*'));
            ExpectPageText(p, 1, 20, 4, std::string(132, '*'));
        }
    }
}

TEST_F(Zentaro, TheObservationJoinsTheGeneralTheBodyAndTheOrdersTexts)
{
    // The order's certificate text is given surrounding blanks, to show they are trimmed away in
    // the joined line.
    Roda("UPDATE KAVRO_VEN.PEDIDO SET OBSERVACAO_CERTIFICADO = ' DO PEDIDO ' WHERE SEQUENCIAL_PEDIDO = 10;");
    Linhas(1);
    form->edObsGeral->SetText(" GERAL ");
    form->Memo1->SetText("CORPO\r\nEM DUAS");
    Imprime();
    // " GERAL " and " DO PEDIDO " lose their blanks, and the memo's CRLF becomes a single blank.
    // The three parts are then joined with no separator and padded with asterisks.
    ExpectPageText(Impressora(), 1, 16, 4, "OBS: GERALCORPO EM DUASDO PEDIDO***");
}

// Under METODO_C with two selected documents, only row 2 differs in consignee and destination.
// Page 2 holds rows 11 and 12, which match each other, yet it still prints DIVERSOS: the decision
// is taken over all rows, not per page.
TEST_F(Zentaro, UnderMetodoCTwoDifferingOrdersPrintDiversosInEveryBlockUnlessOverridden)
{
    Roda("UPDATE KAVRO.CONFIG_KAVRO SET CALCULO_FATURAMENTO = 'METODO_C';");
    form->vQtdeSelecionados = 2;
    Linhas(12, [](int i, printtest::Valores& v) {
        if (i == 2) {
            v["CONSIGNATARIO"] = Variant("CLIENTE B");
            v["DESTINO"] = Variant("DOURADOS - MS");
        }
    });
    Imprime();
    ASSERT_EQ(Impressora().PageCount(), 2);
    for (int page : {1, 2}) {
        ExpectPageText(Impressora(), page, 28, 89, "DIVERSOS");
        ExpectPageText(Impressora(), page, 30, 89, "DIVERSOS");
    }
    // The decision is left on the form in vImprimeDiversos after printing.
    EXPECT_TRUE(form->vImprimeDiversos);

    // A typed consignee replaces DIVERSOS on the consignee line only; the destination line keeps
    // DIVERSOS.
    form->edit_consignatario->SetText("X LTDA");
    Imprime();
    ExpectPageText(Impressora(), 1, 28, 89, "X LTDA");
    ExpectPageText(Impressora(), 1, 30, 89, "DIVERSOS");
}

// With no products on the invoices, the export shows one error dialog with only OK and aborts. It
// places no text and records no statement on the lot table.
TEST_F(Zentaro, NoProductsOnTheSelectedInvoicesStopsBeforeAnyOutput)
{
    Roda("DELETE FROM KAVRO_VEN.ITEM_SAIDA_PRODUTO;");
    Linhas(2);
    // The dialog's answer is queued before printing, so the modal message returns OK instead of
    // blocking.
    dialogs.Answer("Não há produtos para imprimir!", mrOk);
    EXPECT_THROW(Imprime(), EAbort);
    EXPECT_TRUE(MessagesAre(dialogs, {{mtError, "Não há produtos para imprimir!"}}));
    EXPECT_EQ(dialogs.Shown().at(0).request.Buttons, TMsgDlgButtons{mbOK});
    // One page exists but it is empty, so the stop comes after the job opens but before any
    // placement.
    ASSERT_EQ(Impressora().PageCount(), 1);
    EXPECT_TRUE(Impressora().Page(1).Placements.empty());
    EXPECT_EQ(recording->Count("KAVRO_PCP.LOTE_ENTRADA"), 0);
}

// The fixture adds order 11 beside order 10, with one order item and one order-item lot each.
// Entry lots 700 (SIF 1234) and 701 (SIF 9999) hang under order 10's lot, and 710 (SIF 1234) under
// order 11's.
class Carimbo : public printtest::PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        Roda(R"(INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (11, 1);
INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (100, 10, 1);
INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (110, 11, 1);
INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1000, 100);
INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1100, 110);
INSERT INTO KAVRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) VALUES (700, 1000, '1234');
INSERT INTO KAVRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) VALUES (701, 1000, '9999');
INSERT INTO KAVRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) VALUES (710, 1100, '1234');)");
        // Every stamp in these tests should carry this document number unless a test changes it.
        form->vNumeroDocumento = 4711;
    }
    // Reads back all three entry lots by id, with their document type and number, so tests can
    // compare whole rows.
    void ExpectLotes(const oracle::test::Rows& rows)
    {
        oracle::test::ExpectRows(
            Host(), "SELECT ID_LOTE_ENTRADA, TIPO_DOCUMENTO, NUMERO_DOCUMENTO FROM KAVRO_PCP.LOTE_ENTRADA ORDER BY 1",
            rows);
    }
};

// Only lot 700 matches both order 10 and SIF 1234, so it alone is stamped. Lot 701 differs in SIF
// and lot 710 in order. Radio index 0 stamps "G" and index 2 stamps "C"; the second print
// overwrites lot 700's type and number.
TEST_F(Carimbo, OnlyTheKeyZeroOrdersLotsOfTheCompanysPlantGetTheDocument)
{
    Linhas(1);
    form->AdrockRadioGroup1->SetItemIndex(0);
    PrintTest::Imprime(ex_impressao_certificado_sanitario_zentaro);
    ExpectLotes({{Variant(700), Variant("G"), Variant(4711)},
                 {Variant(701), Variant::Null(), Variant::Null()},
                 {Variant(710), Variant::Null(), Variant::Null()}});
    // A single UPDATE statement covers the stamping, not one per lot.
    EXPECT_EQ(recording->Count("UPDATE KAVRO_PCP.LOTE_ENTRADA"), 1);

    form->AdrockRadioGroup1->SetItemIndex(2);
    form->vNumeroDocumento = 4712;
    PrintTest::Imprime(ex_impressao_certificado_sanitario_zentaro);
    ExpectLotes({{Variant(700), Variant("C"), Variant(4712)},
                 {Variant(701), Variant::Null(), Variant::Null()},
                 {Variant(710), Variant::Null(), Variant::Null()}});
}

TEST_F(Carimbo, AnEmptyReportStampsNothingAndStillPrintsOneFramedPage)
{
    // No report rows are seeded, so the export runs on an empty report.
    Imprime(ex_impressao_certificado_sanitario_zentaro);
    EXPECT_EQ(recording->Count("KAVRO_PCP.LOTE_ENTRADA"), 0);
    ExpectLotes({{Variant(700), Variant::Null(), Variant::Null()},
                 {Variant(701), Variant::Null(), Variant::Null()},
                 {Variant(710), Variant::Null(), Variant::Null()}});
    // Even an empty report yields one page: its frame is struck from row 15 and its block shows a
    // zero total.
    ASSERT_EQ(Impressora().PageCount(), 1);
    ExpectPageText(Impressora(), 1, 15, 4, std::string(132, '*'));
    ExpectPageText(Impressora(), 1, 25, 72, "          0,000");
}

}  // namespace
