// The Gavremo transit guide through its export: the lot design with its closing loop, the lots of
// the first row's order and product stamped once before anything prints, and the last edible
// block's year moved by the company's certificate-data switch.
#include <gtest/gtest.h>

#include "LoteFixture.h"
#include "shell/KavroVendas.h"

namespace {

using printtest::ExpectNothingAt;

class GuiaGavremo : public lotetest::LoteTest {
protected:
    void Imprime() { PrintTest::Imprime(ex_impressao_guia_transito_gavremo); }
};

TEST_F(GuiaGavremo, EighteenEdibleItemsWithTwoObservationLinesTakeTwoPages)
{
    Itens(18, Texto(200));
    Roda("UPDATE KAVRO_VEN.PARAMETROS SET IMPRIME_DADOS_CERTIFICADO = 1;");
    Imprime();
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 17, 8, "PRODUTO 1");
    ExpectPageText(p, 1, 17, 80, "      1.000,500");
    ExpectPageText(p, 1, 32, 8, "PRODUTO 16");
    ExpectPageText(p, 1, 33, 8, std::string(120, 'A'));
    ExpectPageText(p, 1, 34, 8, std::string(80, 'B'));
    ExpectPageText(p, 1, 36, 80, "     16.008,000");
    ExpectPageText(p, 1, 44, 37, "ROD: ABC1D23 / XYZ9W87");
    ExpectPageText(p, 1, 51, 101, "07");
    ExpectPageText(p, 1, 51, 150, "2024");

    ExpectPageText(p, 2, 17, 8, "PRODUTO 17");
    ExpectPageText(p, 2, 18, 8, "PRODUTO 18");
    ExpectRiscadas(2, 19, 32);
    ExpectPageText(p, 2, 33, 8, std::string(120, 'A'));
    ExpectPageText(p, 2, 34, 8, std::string(80, 'B'));
    ExpectPageText(p, 2, 36, 80, "      2.001,000");
    // The last edible block of a company that prints its certificate data: the year at 148.
    ExpectPageText(p, 2, 51, 148, "2024");
    ExpectNothingAt(p, 2, 51, 152, 2);
}

TEST_F(GuiaGavremo, ANonEdibleDocumentFillsToRowThirtyThreeAndPrintsItsBlockARowHigher)
{
    Comestivel(0);
    Itens(3, "Z");
    Roda("UPDATE KAVRO_VEN.PARAMETROS SET IMPRIME_DADOS_CERTIFICADO = 1;");
    Imprime();
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 1);
    ExpectPageText(p, 1, 19, 8, "PRODUTO 3");
    ExpectRiscadas(1, 20, 32);
    ExpectPageText(p, 1, 33, 8, "Z");
    ExpectNothingAt(p, 1, 34, 1, 136);
    ExpectPageText(p, 1, 35, 30, "501");
    ExpectPageText(p, 1, 35, 80, "      3.001,500");
    ExpectPageText(p, 1, 37, 107, "FRIG REM");
    ExpectPageText(p, 1, 39, 107, "CLIENTE A");
    ExpectPageText(p, 1, 42, 49, "SIF - 1234");
    ExpectPageText(p, 1, 44, 36, "ROD: ABC1D23 / XYZ9W87");
    ExpectPageText(p, 1, 46, 49, "14:30:00");
    ExpectPageText(p, 1, 48, 104, "03");
    ExpectPageText(p, 1, 50, 101, "07");
    // Only the edible sub-layout moves the year.
    ExpectPageText(p, 1, 50, 150, "2024");
}

TEST_F(GuiaGavremo, OnlyTheFirstRowsOrderAndProductAreStampedAndBeforeAnythingPrints)
{
    Roda(R"(INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (11, 1);
INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (111, 11, 1);
INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1011, 111);
INSERT INTO KAVRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) VALUES (711, 1011, '1234');)");
    Selecionados({10, 11});
    Itens(3);
    Linhas(1, [](int, printtest::Valores& v) { v["SEQUENCIAL_PEDIDO"] = Variant(11); });
    form->AdrockRadioGroup1->SetItemIndex(0);
    // The job is not open: the first line fails, after the stamp.
    Prepara();
    EXPECT_THROW(ex_impressao_guia_transito_gavremo(&form), Exception);
    EXPECT_EQ(Impressora().PageCount(), 0);
    EXPECT_EQ(recording->Count("UPDATE KAVRO_PCP.LOTE_ENTRADA"), 1);
    oracle::test::ExpectRows(
        Host(), "SELECT ID_LOTE_ENTRADA, TIPO_DOCUMENTO, NUMERO_DOCUMENTO FROM KAVRO_PCP.LOTE_ENTRADA ORDER BY 1",
        {{Variant(701), Variant("G"), Variant(4711)},
         {Variant(702), Variant::Null(), Variant::Null()},
         {Variant(703), Variant::Null(), Variant::Null()},
         {Variant(711), Variant::Null(), Variant::Null()},
         {Variant(799), Variant::Null(), Variant::Null()}});
}

}  // namespace
