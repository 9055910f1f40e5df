// The Gavremo sanitary certificate through its export, as the host calls it: the lot loop's item
// area shared by the items and the observation, the crossed-out rest, the data block, the lots
// stamped row by row, and the closing walk that always ends.
#include <gtest/gtest.h>

#include "LoteFixture.h"
#include "shell/KavroVendas.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

class Gavremo : public lotetest::LoteTest {
protected:
    void Imprime() { PrintTest::Imprime(ex_impressao_certificado_sanitario_gavremo); }
};

TEST_F(Gavremo, ThreeEdibleItemsAndTwoObservationLinesFillOnePage)
{
    Itens(3, Texto(200));
    Imprime();
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 1);

    ExpectPageText(p, 1, 16, 8, "PRODUTO 1");
    ExpectPageText(p, 1, 16, 80, "      1.000,500");
    ExpectPageText(p, 1, 16, 103, "     10,00");
    ExpectPageText(p, 1, 16, 122, "CX");
    ExpectFonts(p, 1, 16, 8, {comp17});
    ExpectPageText(p, 1, 18, 8, "PRODUTO 3");
    ExpectRiscadas(1, 19, 31);
    ExpectPageText(p, 1, 32, 8, std::string(120, 'A'));
    ExpectPageText(p, 1, 33, 8, std::string(80, 'B'));
    ExpectNothingAt(p, 1, 33, 88, 40);
    ExpectNothingAt(p, 1, 34, 1, 160);

    ExpectPageText(p, 1, 35, 30, "501");
    ExpectPageText(p, 1, 35, 60, "1");
    ExpectPageText(p, 1, 35, 80, "      3.001,500");
    ExpectPageText(p, 1, 35, 103, "     30,00");
    ExpectPageText(p, 1, 35, 122, "-18 GRAUS");
    ExpectPageText(p, 1, 37, 106, "FRIG REM");
    ExpectPageText(p, 1, 39, 106, "CLIENTE A");
    ExpectPageText(p, 1, 41, 49, "SIF - 1234");
    ExpectPageText(p, 1, 41, 106, "FRIG EMB");
    ExpectPageText(p, 1, 43, 36, "ROD: ABC1D23 / XYZ9W87");
    ExpectPageText(p, 1, 43, 106, "CAMPO GRANDE - MS");
    ExpectPageText(p, 1, 45, 49, "14:30:00");
    ExpectPageText(p, 1, 45, 106, "L77");
    ExpectPageText(p, 1, 47, 99, "03");
    ExpectPageText(p, 1, 50, 64, std::string(22, ' ') + "DOURADOS");
    ExpectPageText(p, 1, 50, 101, "20");
    ExpectPageText(p, 1, 50, 115, "Fevereiro");
    ExpectPageText(p, 1, 50, 150, "2024");
    ExpectFonts(p, 1, 50, 150, {comp17});

    // Each row stamps its own order and product; the other plant's lot stays as it was.
    ExpectLotes({{Variant(701), Variant("C"), Variant(4711)},
                 {Variant(702), Variant("C"), Variant(4711)},
                 {Variant(703), Variant("C"), Variant(4711)},
                 {Variant(799), Variant::Null(), Variant::Null()}});
    EXPECT_EQ(recording->Count("FOR REG IN (SELECT /*PRG# 6111*/ LE.ID_LOTE_ENTRADA"), 3);
    EXPECT_EQ(recording->Count("NOTA.SEQUENCIAL_PEDIDO     = :SEQUENCIAL_PEDIDO"), 1);
}

TEST_F(Gavremo, AnObservationOnlyTheLastOrderHasPrintsAtTheFootOfTheLastPageAndThePrintEnds)
{
    // Seventeen items of order 10 without an observation, the last row of order 11 with one of two
    // lines: the first line follows the last item, the second goes overleaf.
    Roda("INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (11, 1);");
    Selecionados({10, 11});
    Itens(16);
    Linhas(1, [](int, printtest::Valores& v) {
        v["SEQUENCIAL_PEDIDO"] = Variant(11);
        v["OBSERVACAO_CERTIFICADO"] = Variant(Texto(130));
    });
    Imprime();
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 32, 8, "PRODUTO 1");
    ExpectPageText(p, 1, 33, 8, std::string(120, 'A'));
    ExpectPageText(p, 1, 35, 80, "     17.008,500");
    ExpectRiscadas(2, 16, 31);
    ExpectPageText(p, 2, 32, 8, std::string(10, 'B'));
    ExpectNothingAt(p, 2, 33, 8, 120);
    ExpectPageText(p, 2, 35, 80, "          0,000");
    EXPECT_EQ(p.Find("501").size(), 2u) << "one data block a page";
}

TEST_F(Gavremo, AnObservationBeyondEightLinesGoesOnOverleafUntilEveryCharacterPrinted)
{
    Itens(3, Texto(1000));
    Imprime();
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectRiscadas(1, 19, 25);
    for (int linha = 0; linha < 8; ++linha) {
        ExpectPageText(p, 1, 26 + linha, 8, std::string(120, static_cast<char>('A' + linha)));
    }
    ExpectPageText(p, 1, 35, 80, "      3.001,500");
    ExpectRiscadas(2, 16, 25);
    ExpectPageText(p, 2, 26, 8, std::string(40, 'I'));
    ExpectNothingAt(p, 2, 27, 8, 120);
    ExpectPageText(p, 2, 35, 80, "          0,000");
}

TEST_F(Gavremo, AnOrderWithoutInvoicedProductsStopsBeforeAnythingPrintsOrIsStamped)
{
    Roda("DELETE FROM KAVRO_VEN.ITEM_SAIDA_PRODUTO;");
    Itens(2);
    dialogs.Answer("Não há produtos para imprimir!", mrOk);
    EXPECT_THROW(Imprime(), EAbort);
    EXPECT_TRUE(MessagesAre(dialogs, {{mtError, "Não há produtos para imprimir!"}}));
    EXPECT_EQ(dialogs.Shown().at(0).request.Buttons, TMsgDlgButtons{mbOK});
    EXPECT_TRUE(Impressora().Page(1).Placements.empty());
    EXPECT_EQ(recording->Count("KAVRO_PCP.LOTE_ENTRADA"), 0);
    ExpectLotes({{Variant(701), Variant::Null(), Variant::Null()},
                 {Variant(702), Variant::Null(), Variant::Null()},
                 {Variant(703), Variant::Null(), Variant::Null()},
                 {Variant(799), Variant::Null(), Variant::Null()}});
}

}  // namespace

// Control characters typed into a customer's name, a product's description or an observation once
// reached the printer's output as they were: an escape or a form feed there is a command to the
// printer. The text output holds blanks in their place and no byte below a blank but its line ends.
TEST_F(Gavremo, ControlCharactersOfTheDataPrintAsBlanks)
{
    Itens(1, "OBS\x1b" "E\fFIM", [](int, printtest::Valores& v) {
        v["DESCRICAO"] = Variant("CARNE\x0c" "BOVINA");
        v["CONSIGNATARIO"] = Variant("CLIENTE\x1b" "A");
    });
    form->Memo1->SetText("MEMO\x07" "X");
    Imprime();
    const std::string texto = Impressora().PagesText();
    for (const char c : texto) {
        EXPECT_TRUE(static_cast<unsigned char>(c) >= ' ' || c == '\n') << "byte " << static_cast<int>(c);
    }
    EXPECT_NE(texto.find("CARNE BOVINA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("CLIENTE A"), std::string::npos) << texto;
    EXPECT_NE(texto.find("OBS E FIM"), std::string::npos) << texto;
}
