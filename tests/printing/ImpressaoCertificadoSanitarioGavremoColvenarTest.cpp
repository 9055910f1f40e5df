// The Gavremo_Colvenar sanitary certificate through its export: "XXXXXX" for a seal without time
// in every block, the consignee cut to 36 characters, the columns that move on the last block, and
// the two-digit year.
#include <gtest/gtest.h>

#include "LoteFixture.h"
#include "shell/KavroVendas.h"

namespace {

using printtest::ExpectNothingAt;

class GavremoColvenar : public lotetest::LoteTest {
protected:
    void Imprime() { PrintTest::Imprime(ex_impressao_certificado_sanitario_gavremo_colvenar); }
};

TEST_F(GavremoColvenar, EveryBlockMarksAMissingSealTimeAndCutsTheConsignee)
{
    const std::string consignatario = std::string(36, 'C') + std::string(14, 'D');
    Itens(17, "", [&](int, printtest::Valores& v) { v["CONSIGNATARIO"] = Variant(consignatario); });
    form->AdrockDateTimeEdit3->SetTime(0);
    Imprime();
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 20, 8, "PRODUTO 1");
    ExpectPageText(p, 1, 20, 77, "      1.000,500");
    ExpectPageText(p, 1, 20, 100, "     10,00");
    ExpectPageText(p, 1, 35, 8, "PRODUTO 16");
    ExpectPageText(p, 2, 20, 8, "PRODUTO 17");
    ExpectRiscadas(2, 21, 35);
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        ExpectPageText(p, page, 48, 49, "XXXXXX");
        ExpectPageText(p, page, 42, 112, std::string(36, 'C'));
        ExpectNothingAt(p, page, 42, 148, 14);
        ExpectPageText(p, page, 46, 34, "ROD: ABC1D23 / XYZ9W87");
        ExpectPageText(p, page, 53, 150, "24");
        ExpectNothingAt(p, page, 53, 152, 2);
    }
    // The seal number moves to 115 on the edible form's last block, the destination too.
    ExpectPageText(p, 1, 48, 112, "L77");
    ExpectPageText(p, 1, 46, 112, "CAMPO GRANDE - MS");
    ExpectPageText(p, 2, 48, 115, "L77");
    ExpectPageText(p, 2, 46, 115, "CAMPO GRANDE - MS");
    ExpectNothingAt(p, 2, 48, 112, 3);

    // A typed consignee is cut as well; "DIVERSOS" prints whole.
    form->edit_consignatario->SetText(std::string(40, 'T'));
    Imprime();
    ExpectPageText(Impressora(), 1, 42, 112, std::string(36, 'T'));
    ExpectNothingAt(Impressora(), 1, 42, 148, 4);
}

}  // namespace
