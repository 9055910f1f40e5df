// The GavremoValdrek sanitary certificate through its export: both sub-layouts on one geometry,
// today's date, and the stamping tagged after SELECT and after UPDATE.
#include <gtest/gtest.h>

#include "LoteFixture.h"
#include "shell/KavroVendas.h"

namespace {

class GavremoValdrek : public lotetest::LoteTest {
protected:
    void Imprime() { PrintTest::Imprime(ex_ImpressaoCertificadoSanitarioGavremoValdrek); }
};

TEST_F(GavremoValdrek, ANonEdibleDocumentPrintsExactlyWhereAnEdibleOneDoes)
{
    Itens(19, Texto(100));
    Imprime();
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 16, 8, "PRODUTO 1");
    ExpectPageText(p, 1, 32, 8, "PRODUTO 17");
    ExpectPageText(p, 1, 33, 8, std::string(100, 'A'));
    ExpectPageText(p, 2, 16, 8, "PRODUTO 18");
    ExpectRiscadas(2, 18, 32);
    ExpectPageText(p, 2, 35, 80, "      2.001,000");
    ExpectPageText(p, 2, 50, 101, "07");
    ExpectPageText(p, 2, 50, 115, "Março");
    EXPECT_EQ(recording->Count("FOR REG IN (SELECT /*PRG# 8274*/ LE.ID_LOTE_ENTRADA"), 19);
    EXPECT_EQ(recording->Count("   UPDATE /*PRG# 8274*/ KAVRO_PCP.LOTE_ENTRADA"), 19);
    const std::string comestivel = p.PagesText();

    Comestivel(0);
    Imprime();
    EXPECT_EQ(Impressora().PagesText(), comestivel);
}

}  // namespace
