// The Gavremo_Pradune sanitary certificate through its export: twelve item rows from row 17, the
// observation again at the foot of the last page, the vehicle's plate alone and today's date.
#include <gtest/gtest.h>

#include "LoteFixture.h"
#include "shell/KavroVendas.h"

namespace {

using printtest::ExpectNothingAt;

class GavremoPradune : public lotetest::LoteTest {
protected:
    void Imprime() { PrintTest::Imprime(ex_impressao_certificado_sanitario_gavremo_pradune); }
};

TEST_F(GavremoPradune, TwelveItemsWithTwoObservationLinesTakeTwoPages)
{
    Itens(12, Texto(200));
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
    ExpectPageText(p, 1, 29, 85, "     10.005,000");
    ExpectPageText(p, 1, 39, 34, "ROD: ABC1D23");
    ExpectNothingAt(p, 1, 39, 46, 10);

    ExpectPageText(p, 2, 17, 8, "PRODUTO 11");
    ExpectPageText(p, 2, 18, 8, "PRODUTO 12");
    ExpectRiscadas(2, 19, 26);
    ExpectPageText(p, 2, 27, 8, std::string(120, 'A'));
    ExpectPageText(p, 2, 28, 8, std::string(80, 'B'));
    ExpectPageText(p, 2, 29, 85, "      2.001,000");
    ExpectPageText(p, 2, 29, 106, "     20,00");
    // No typed date: today's, not the report's.
    ExpectPageText(p, 2, 47, 101, "07");
    ExpectPageText(p, 2, 47, 117, "Março");
    ExpectPageText(p, 2, 47, 150, "2024");
}

}  // namespace
