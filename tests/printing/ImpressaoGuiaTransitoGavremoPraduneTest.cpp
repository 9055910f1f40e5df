// The Gavremo_Pradune transit guide through its export: its compact page and block, and the
// vehicle's plate alone.
#include <gtest/gtest.h>

#include "LoteFixture.h"
#include "shell/KavroVendas.h"

namespace {

// Every test here prints through this wrapper, so its output comes from the Gavremo_Pradune guide
// alone.
class GuiaGavremoPradune : public lotetest::LoteTest {
protected:
    void Imprime() { PrintTest::Imprime(ex_impressao_guia_transito_gavremo_pradune); }
};

TEST_F(GuiaGavremoPradune, ElevenItemsWithTwoObservationLinesTakeTwoPages)
{
    // Ten item rows (17 to 26) fill the frame. The 200-character observation takes rows 27 and 28
    // as 120 plus 80 characters on each page, and the eleventh item goes to page 2.
    Itens(11, Texto(200));
    Imprime();
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 17, 8, "PRODUTO 1");
    ExpectPageText(p, 1, 17, 85, "      1.000,500");
    ExpectPageText(p, 1, 17, 106, "     10,00");
    ExpectPageText(p, 1, 17, 130, "CX");
    ExpectPageText(p, 1, 26, 8, "PRODUTO 10");
    ExpectPageText(p, 1, 27, 8, std::string(120, 'A'));
    ExpectPageText(p, 1, 28, 8, std::string(80, 'B'));
    ExpectPageText(p, 1, 33, 107, "FRIG REM");
    // Only the first plate prints here, where other guides print "ROD: ABC1D23 / XYZ9W87".
    ExpectPageText(p, 1, 39, 34, "ROD: ABC1D23");

    ExpectPageText(p, 2, 17, 8, "PRODUTO 11");
    ExpectRiscadas(2, 18, 26);
    ExpectPageText(p, 2, 27, 8, std::string(120, 'A'));
    ExpectPageText(p, 2, 28, 8, std::string(80, 'B'));
    // Page 2's block totals its single item, not the running sum.
    ExpectPageText(p, 2, 29, 85, "      1.000,500");
    ExpectPageText(p, 2, 29, 106, "     10,00");
    ExpectPageText(p, 2, 47, 117, "Março");
}

}  // namespace
