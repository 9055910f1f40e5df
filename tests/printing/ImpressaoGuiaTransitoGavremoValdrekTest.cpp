// The GavremoValdrek transit guide through its export: one geometry and one data block for both
// sub-layouts, the place and date on row 50 in every block, and its tagged statements.
#include <gtest/gtest.h>

#include "LoteFixture.h"
#include "shell/KavroVendas.h"

namespace {

class GuiaGavremoValdrek : public lotetest::LoteTest {
protected:
    void Imprime() { PrintTest::Imprime(ex_ImpressaoGuiaTransitoGavremoValdrek); }
};

// Sixteen items fill rows 16 to 31, and the 200-character observation repeats on rows 32 and 33 of
// each page. Both pages carry the data block and the date on row 50.
TEST_F(GuiaGavremoValdrek, EighteenItemsWithTwoObservationLinesTakeTwoPagesDatedOnRowFifty)
{
    Itens(18, Texto(200));
    Imprime();
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 16, 8, "PRODUTO 1");
    ExpectPageText(p, 1, 31, 8, "PRODUTO 16");
    ExpectPageText(p, 1, 32, 8, std::string(120, 'A'));
    ExpectPageText(p, 1, 33, 8, std::string(80, 'B'));
    ExpectPageText(p, 2, 16, 8, "PRODUTO 17");
    ExpectPageText(p, 2, 17, 8, "PRODUTO 18");
    ExpectRiscadas(2, 18, 31);
    ExpectPageText(p, 2, 32, 8, std::string(120, 'A'));
    ExpectPageText(p, 2, 33, 8, std::string(80, 'B'));
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        ExpectPageText(p, page, 39, 106, "CLIENTE A");
        ExpectPageText(p, page, 43, 36, "ROD: ABC1D23 / XYZ9W87");
        ExpectPageText(p, page, 47, 99, "03");
        ExpectPageText(p, page, 50, 101, "07");
        ExpectPageText(p, page, 50, 115, "Março");
        ExpectPageText(p, page, 50, 150, "2024");
    }
    // The edible check, the lot loop and the update each carry the PRG# 8273 tag and run once per
    // print.
    EXPECT_EQ(recording->Count("SELECT /*PRG# 8273*/ DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL "), 1);
    EXPECT_EQ(recording->Count("FOR REG IN (SELECT /*PRG# 8273*/ LE.ID_LOTE_ENTRADA"), 1);
    EXPECT_EQ(recording->Count("   UPDATE /*PRG# 8273*/ KAVRO_PCP.LOTE_ENTRADA"), 1);

    // Printing again as inedible yields byte-identical pages, so both sub-layouts share one
    // geometry and one data block.
    const std::string comestivel = p.PagesText();
    Comestivel(0);
    Imprime();
    EXPECT_EQ(Impressora().PagesText(), comestivel);
}

TEST_F(GuiaGavremoValdrek, TheBlockBeforeAnObservationGoingOverleafKeepsItsDateOnRowFifty)
{
    // Seventeen items leave one row for an observation of two lines: the second goes overleaf.
    Roda("INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (11, 1);");
    // Order 11 is selected alongside order 10, and its seeded row carries the 200-character
    // observation.
    Selecionados({10, 11});
    Itens(17);
    Linhas(1, [](int, printtest::Valores& v) {
        v["SEQUENCIAL_PEDIDO"] = Variant(11);
        v["OBSERVACAO_CERTIFICADO"] = Variant(Texto(200));
    });
    Imprime();
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 33, 8, "PRODUTO 1");
    ExpectPageText(p, 2, 32, 8, std::string(120, 'A'));
    ExpectPageText(p, 2, 33, 8, std::string(80, 'B'));
    // Page 1 still dates its block on row 50, and row 51 stays empty across all 160 columns.
    ExpectPageText(p, 1, 50, 101, "07");
    printtest::ExpectNothingAt(p, 1, 51, 1, 160);
}

}  // namespace
