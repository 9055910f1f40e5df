// The Quellan sanitary certificate through its export: the per-invoice statement with each
// invoice's item count, a page per invoice, the observation at the foot of the item area filled
// with "X", also when it is longer than the area, and the issue date from the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

class Quellan : public printtest::PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        MundoNotas();
    }
    void Imprime()
    {
        PrintTest::Imprime(ex_impressao_certificado_sanitario_quellan, &TF_CertificadoInspecao::RDprint2);
    }
    [[nodiscard]] TRDprint& P() { return *form->RDprint2; }
};

TEST_F(Quellan, EachInvoiceEndsWithItsObservationAndXLinesToRowTwentyTwo)
{
    NotaFiscal(1001, 3);
    NotaFiscal(1002, 2);
    form->Memo1->SetText("VER CERTIFICADO");
    Imprime();
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 2);
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        const int itens = page == 1 ? 3 : 2;
        ExpectPageText(p, page, 11, 9, "ITEM 100" + std::to_string(page) + "-1");
        ExpectPageText(p, page, 11 + itens, 9, std::string(126, '*'));
        ExpectFonts(p, page, 11 + itens, 9, {comp17});
        const std::string obs = "Obs:VER CERTIFICADO";
        ExpectPageText(p, page, 12 + itens, 9, obs + std::string(126 - obs.size(), 'X'));
        for (int row = 13 + itens; row <= 22; ++row) {
            ExpectPageText(p, page, row, 9, std::string(126, 'X'));
        }
        ExpectNothingAt(p, page, 23, 1, 136);
        ExpectPageText(p, page, 24, 22, "100" + std::to_string(page));
    }
    EXPECT_TRUE(p.Find("CONTINUA...").empty());
    // The server's date, fixed for the print, with no issue date typed.
    ExpectPageText(p, 2, 34, 76, "09");
    ExpectPageText(p, 2, 34, 86, "Março");
    ExpectPageText(p, 2, 34, 126, "24");
    EXPECT_EQ(form->Memo1->Text(), "VER CERTIFICADO");
}

TEST_F(Quellan, AnObservationLongerThanTheItemAreaContinuesOnTheNextPage)
{
    NotaFiscal(1001, 1);
    // 126 "*", "Obs:" and 1500 characters: 13 lines.
    form->Memo1->SetText(std::string(1500, 'M'));
    form->edit_data_emissao->SetDate(EncodeDate(2024, 1, 5));
    Imprime();
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 11, 9, "ITEM 1001-1");
    ExpectPageText(p, 1, 12, 9, std::string(126, '*'));
    ExpectPageText(p, 1, 13, 9, "Obs:" + std::string(122, 'M'));
    for (int row = 14; row <= 22; ++row) {
        ExpectPageText(p, 1, row, 9, std::string(126, 'M'));
    }
    ExpectPageText(p, 1, 23, 124, "CONTINUA...");
    ExpectNothingAt(p, 1, 23, 1, 123);
    ExpectPageText(p, 1, 24, 22, "1001");
    ExpectPageText(p, 1, 34, 76, "05");

    // 1500 - 122 - 9 * 126 = 244 characters left: one full line, then 118 and "X".
    ExpectPageText(p, 2, 11, 9, std::string(126, 'M'));
    ExpectPageText(p, 2, 12, 9, std::string(118, 'M') + std::string(8, 'X'));
    for (int row = 13; row <= 22; ++row) {
        ExpectPageText(p, 2, row, 9, std::string(126, 'X'));
    }
    ExpectNothingAt(p, 2, 23, 1, 136);
    ExpectPageText(p, 2, 24, 76, "          0,000");
}

// The observation's line count is taken once, from the first row, and the text is rebuilt from
// the row of each invoice's last item. Once the count was taken again: an invoice after one whose
// order has no observation got none, its page ending with the items and a closing line, rows 15
// to 22 empty. It keeps the room the first observation took: the asterisks, an "Obs:" line filled
// with "X" and the "X" lines to row 22. The page compared row by row.
TEST_F(Quellan, ALaterInvoiceWithoutObservationKeepsTheFirstLineCount)
{
    Roda(
        R"(INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SEQUENCIAL_ROMANEIO) VALUES (11, 1, 1, 1);
UPDATE KAVRO_VEN.PEDIDO SET OBSERVACAO_CERTIFICADO = 'CURTA' WHERE SEQUENCIAL_PEDIDO = 10;)");
    Selecionados({10, 11});
    NotaFiscal(1001, 2);
    NotaFiscal(1002, 1, {}, "G", 11);
    NotaFiscal(1003, 3, {}, "G", 11);
    Imprime();
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 3);
    const std::string margem(8, ' ');
    const std::string xs(126, 'X');
    std::vector<std::string> esperadas = {
        margem + "ITEM 1003-1",
        margem + "ITEM 1003-2",
        margem + "ITEM 1003-3",
        margem + std::string(126, '*'),
        margem + "Obs:" + std::string(122, 'X'),
    };
    for (int row = 16; row <= 22; ++row) {
        esperadas.push_back(margem + xs);
    }
    esperadas.emplace_back("");
    for (int row = 11; row <= 23; ++row) {
        SCOPED_TRACE(row);
        const std::string linha = p.RowText(3, row);
        EXPECT_EQ(linha.substr(0, std::min(linha.size(), esperadas[static_cast<std::size_t>(row - 11)].size())),
                  esperadas[static_cast<std::size_t>(row - 11)]);
    }
    ExpectPageText(p, 1, 14, 9, "Obs:CURTA" + std::string(117, 'X'));
    ExpectPageText(p, 2, 13, 9, "Obs:CURTA" + std::string(117, 'X'));
    ExpectPageText(p, 3, 24, 22, "1003");
}

// A later observation longer than the first keeps the first one's line count too: the foot of
// the item area holds two of its lines, and the rest goes on the next page before the items do.
TEST_F(Quellan, AnObservationRebuiltLongerKeepsTheFirstLineCount)
{
    Roda(
        R"(INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SEQUENCIAL_ROMANEIO) VALUES (11, 1, 1, 1);
UPDATE KAVRO_VEN.PEDIDO SET OBSERVACAO_CERTIFICADO = 'CURTA' WHERE SEQUENCIAL_PEDIDO = 10;
UPDATE KAVRO_VEN.PEDIDO SET OBSERVACAO_CERTIFICADO = RPAD('LONGA', 200, 'L') WHERE SEQUENCIAL_PEDIDO = 11;)");
    Selecionados({10, 11});
    NotaFiscal(1001, 1);
    NotaFiscal(1002, 22, {}, "G", 11);
    Imprime();
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 5);
    const std::string asteriscos(126, '*');
    const std::string longa1 = "Obs:LONGA" + std::string(117, 'L');
    const std::string longa2 = std::string(78, 'L') + std::string(48, 'X');
    ExpectPageText(p, 1, 12, 9, asteriscos);
    ExpectPageText(p, 1, 13, 9, "Obs:CURTA" + std::string(117, 'X'));
    // The text rebuilt from the first invoice's row still reads its order's observation: two
    // lines at the foot of the second invoice's first page.
    ExpectPageText(p, 2, 20, 9, "ITEM 1002-10");
    ExpectPageText(p, 2, 21, 9, asteriscos);
    ExpectPageText(p, 2, 22, 9, "Obs:CURTA" + std::string(117, 'X'));
    ExpectPageText(p, 2, 23, 124, "CONTINUA...");
    // Rebuilt from that page's last row it has three lines; the foot still comes after ten items,
    // and its third line opens the next page.
    ExpectPageText(p, 3, 20, 9, "ITEM 1002-20");
    ExpectPageText(p, 3, 21, 9, asteriscos);
    ExpectPageText(p, 3, 22, 9, longa1);
    ExpectPageText(p, 3, 23, 124, "CONTINUA...");
    ExpectPageText(p, 4, 11, 9, longa2);
    ExpectPageText(p, 4, 22, 9, std::string(126, 'X'));
    ExpectPageText(p, 5, 12, 9, "ITEM 1002-22");
    ExpectPageText(p, 5, 13, 9, asteriscos);
    ExpectPageText(p, 5, 14, 9, longa1);
    ExpectPageText(p, 5, 15, 9, longa2);
    ExpectPageText(p, 5, 22, 9, std::string(126, 'X'));
    ExpectNothingAt(p, 5, 23, 1, 136);
}

}  // namespace
