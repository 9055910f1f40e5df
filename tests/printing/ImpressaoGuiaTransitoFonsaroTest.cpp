// The Fonsaro transit guide through its export: the page it sets first and keeps, every column 7
// to the left, observation and filler lines of 131, and the place and date on row 49, the page's last.
#include <gtest/gtest.h>

#include "LoteFixture.h"
#include "shell/KavroVendas.h"

namespace {

class GuiaFonsaro : public lotetest::LoteTest {
protected:
    void Imprime() { PrintTest::Imprime(ex_impressao_guia_transito_fonsaro); }

    void ExpectPaginaFonsaro()
    {
        const TRDprint& r = *form->RDprint1;
        EXPECT_EQ(r.TamanhoQteLinhas(), 49);
        EXPECT_EQ(r.TamanhoQteColunas(), 136);
        EXPECT_EQ(r.TamanhoQteLPP(), Oito);
        EXPECT_EQ(r.FonteTamanhoPadrao(), S17cpp);
    }
};

TEST_F(GuiaFonsaro, ThirteenItemsWithTwoObservationLinesOfWideTextTakeTwoPages)
{
    Itens(13, Texto(200, 131));
    Imprime();
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 17, 1, "PRODUTO 1");
    ExpectPageText(p, 1, 17, 68, "      1.000,500");
    ExpectPageText(p, 1, 17, 86, "     10,00");
    ExpectPageText(p, 1, 17, 108, "CX");
    ExpectPageText(p, 1, 28, 1, "PRODUTO 12");
    ExpectPageText(p, 1, 29, 1, std::string(131, 'A'));
    ExpectPageText(p, 1, 30, 1, std::string(69, 'B'));
    ExpectPageText(p, 1, 33, 18, "501");
    ExpectPageText(p, 1, 42, 25, "ROD: ABC1D23 / XYZ9W87");
    // No typed date: the report's.
    ExpectPageText(p, 1, 49, 73, "20");
    ExpectPageText(p, 1, 49, 83, "Fevereiro");

    ExpectPageText(p, 2, 17, 1, "PRODUTO 13");
    ExpectRiscadas(2, 18, 28, 1, 131);
    ExpectPageText(p, 2, 29, 1, std::string(131, 'A'));
    ExpectPageText(p, 2, 30, 1, std::string(69, 'B'));
    ExpectPageText(p, 2, 33, 68, "      1.000,500");
    ExpectPageText(p, 2, 49, 123, "2024");
    ExpectPaginaFonsaro();
    // The page was once set to 48 lines, and the place-and-date line fell below its edge.
    ExpectEverythingOnThePage(p);
}

TEST_F(GuiaFonsaro, ItsPageStaysSetAfterAStopOnNoProducts)
{
    Roda("DELETE FROM KAVRO_VEN.ITEM_SAIDA_PRODUTO;");
    Itens(1);
    dialogs.Answer("Não há produtos para imprimir!", mrOk);
    EXPECT_THROW(Imprime(), EAbort);
    EXPECT_TRUE(Impressora().Page(1).Placements.empty());
    ExpectPaginaFonsaro();
}

}  // namespace
