// The VimaruNorte sanitary certificate through its export: key 0 rebuilt from the order grid, the
// per-invoice statement in place of the host's report, a page per invoice whose block carries that
// invoice's number, totals and destination.
#include <gtest/gtest.h>

#include "db/Query.h"
#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

// MundoNotas in SetUp lets NotaFiscal create invoices, and P reads the pages from RDprint2.
class VimaruNorte : public printtest::PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        MundoNotas();
    }
    [[nodiscard]] TRDprint& P() { return *form->RDprint2; }
};

TEST_F(VimaruNorte, EveryInvoiceEndsItsOwnPageWithItsNumberTotalsAndDestination)
{
    NotaFiscal(1001, 3);
    NotaFiscal(1002, 4, {}, "G", 10, 2);
    // Prepara runs before the insert of order 99 into key 0, so the export itself has to replace
    // that key from the grid's selection.
    Prepara();
    // The host wrote another order into key 0; the grid's selection is what prints.
    Roda("INSERT INTO KAVRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 99);");
    Chama(ex_impressao_certificado_sanitario_vimarunorte, &TF_CertificadoInspecao::RDprint2);
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 2);
    // Each invoice fits on its own page, so no "CONTINUA..." marker appears.
    EXPECT_TRUE(p.Find("CONTINUA...").empty());

    ExpectPageText(p, 1, 11, 9, "ITEM 1001-1");
    ExpectPageText(p, 1, 13, 9, "ITEM 1001-3");
    ExpectPageText(p, 1, 13, 97, "     10,00");
    // On page 1 the three items are followed by an empty row 14, while page 2 gets the asterisk
    // line after its items.
    ExpectNothingAt(p, 1, 14, 1, 136);
    ExpectPageText(p, 1, 24, 22, "1001");
    // The invoice's totals are 3 × 1.000,500 = 3.001,500 and, on page 2, 4 × 10,00 = 40,00.
    ExpectPageText(p, 1, 24, 76, "      3.001,500");
    ExpectPageText(p, 1, 24, 96, "     30,00");
    ExpectFonts(p, 1, 24, 105, {comp17});
    ExpectPageText(p, 1, 26, 86, "FRIGORIFICO TESTE");
    ExpectPageText(p, 1, 27, 86, "CLIENTE A");
    ExpectPageText(p, 1, 28, 86, "FRIGORIFICO TESTE");
    ExpectPageText(p, 1, 29, 29, "TRUCK BAU PLACA: ABC1D23");
    ExpectPageText(p, 1, 29, 86, "CAMPO GRANDE - MS");

    ExpectPageText(p, 2, 11, 9, "ITEM 1002-1");
    ExpectPageText(p, 2, 14, 9, "ITEM 1002-4");
    ExpectPageText(p, 2, 15, 9, std::string(73, '*'));
    ExpectPageText(p, 2, 24, 22, "1002");
    ExpectPageText(p, 2, 24, 76, "      4.002,000");
    ExpectPageText(p, 2, 24, 96, "     40,00");
    ExpectPageText(p, 2, 27, 86, "CLIENTE A");
    ExpectPageText(p, 2, 29, 86, "DOURADOS - MS");

    // Key 0 ends up holding only order 10, the grid's order, and not the 99 the host wrote.
    oracle::test::ExpectRows(Host(), "SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 0", {{Variant(10)}});
    // The report's SQL has to order by invoice and then by product.
    EXPECT_NE(form->Q_Relatorio->SQL().Text().find("ORDER BY NOTAS, CODIGO_PRODUTO"), std::string::npos);
}

// The 13 items need rows 11 to 22 plus one more, so item 13 goes to page 2 alone; invoice 1002
// still starts page 3.
TEST_F(VimaruNorte, AnInvoiceOfThirteenItemsContinuesBeforeTheNextStartsItsPage)
{
    NotaFiscal(1001, 13);
    NotaFiscal(1002, 1);
    form->Memo1->SetText("OBS");
    PrintTest::Imprime(ex_impressao_certificado_sanitario_vimarunorte, &TF_CertificadoInspecao::RDprint2);
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 3);
    ExpectPageText(p, 1, 22, 124, "CONTINUA...");
    ExpectPageText(p, 1, 24, 22, "1001");
    ExpectPageText(p, 2, 11, 9, "ITEM 1001-13");
    // Invoice 1001's last page has nothing after item 13; the asterisks and "OBS" show up only on
    // invoice 1002's page.
    ExpectNothingAt(p, 2, 12, 1, 136);
    ExpectPageText(p, 2, 24, 22, "1001");
    // On page 2 the total covers item 13 alone.
    ExpectPageText(p, 2, 24, 76, "      1.000,500");
    ExpectPageText(p, 3, 11, 9, "ITEM 1002-1");
    ExpectPageText(p, 3, 12, 9, std::string(73, '*'));
    ExpectPageText(p, 3, 13, 9, "OBS");
    ExpectPageText(p, 3, 24, 22, "1002");
    EXPECT_EQ(p.Find("CONTINUA...").size(), 1U);
}

}  // namespace
