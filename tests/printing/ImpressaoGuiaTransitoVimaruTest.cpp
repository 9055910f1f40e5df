// The Vimaru transit guide through its export: the per-product composition statement in place of
// the host's report, the observation inside the item area of every full page and filling the
// last, the block with the official stamp and the DIVERSOS columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Query.h"
#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

// SetUp runs the base setup and then MundoNotas, so each test starts from that state before
// NotaFiscal adds orders. P reads RDprint2 after Imprime.
class VimaruGuia : public printtest::PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        MundoNotas();
    }
    void Imprime() { PrintTest::Imprime(ex_impressao_guia_transito_vimaru, &TF_CertificadoInspecao::RDprint2); }
    [[nodiscard]] TRDprint& P() { return *form->RDprint2; }
};

TEST_F(VimaruGuia, ThreeObservationLinesEndEveryFullPageAndFillTheLast)
{
    // Thirty items at twelve rows per page. Page 1 holds 1001-1 to 1001-12, page 2 holds 1001-13
    // to 1002-4 and page 3 the last six.
    NotaFiscal(1001, 20);
    NotaFiscal(1002, 10);
    const std::string memo(200, 'M');
    // The memo's two leading blanks and its line break never reach the print: the expected lines
    // hold only the 200 'M's.
    form->Memo1->SetText("  " + memo + "\r\n");
    // With two orders selected, the block expects the number range "1001 a 1002" on row 27.
    form->vQtdeSelecionados = 2;
    Imprime();
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 3);
    const std::string asteriscos(126, '*');
    // The 200 'M's split at the 126-character row: "Obs:" plus 122 of them, then the remaining 78
    // padded with 48 'X's.
    const std::string linha2 = "Obs:" + memo.substr(0, 122);
    const std::string linha3 = memo.substr(122) + std::string(48, 'X');
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        ExpectPageText(p, page, 12, 5, "ITEM 100" + std::string(page == 1 ? "1-1" : "1-13"));
        ExpectPageText(p, page, 23, 5, "ITEM 100" + std::string(page == 1 ? "1-12" : "2-4"));
        ExpectPageText(p, page, 24, 5, asteriscos);
        ExpectFonts(p, page, 24, 5, {comp17});
        ExpectPageText(p, page, 25, 5, linha2);
        ExpectPageText(p, page, 26, 5, linha3);
        // Each page's totals count only its own items: 12 × 1.000,500 = 12.006,000 and 12 × 10,00
        // = 120,00. Page 3 has six items, hence 6.003,000.
        ExpectPageText(p, page, 27, 76, "     12.006,000");
        ExpectPageText(p, page, 27, 96, "   120,00");
    }
    ExpectPageText(p, 3, 12, 5, "ITEM 1002-5");
    ExpectPageText(p, 3, 17, 5, "ITEM 1002-10");
    ExpectPageText(p, 3, 18, 5, asteriscos);
    ExpectPageText(p, 3, 19, 5, linha2);
    ExpectPageText(p, 3, 20, 5, linha3);
    // On the last page the observation fills rows 18 to 26: the asterisks, the two memo rows and
    // six full rows of 'X'.
    for (int row = 21; row <= 26; ++row) {
        ExpectPageText(p, 3, row, 5, std::string(126, 'X'));
    }
    ExpectPageText(p, 3, 27, 76, "      6.003,000");
    EXPECT_TRUE(p.Find("CONTINUA...").empty());

    // The block repeats the same way on all three pages, including the stamp, the DIVERSOS columns
    // and the date.
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        ExpectPageText(p, page, 27, 18, "1001 a 1002");
        ExpectPageText(p, page, 27, 58, "1");
        ExpectPageText(p, page, 27, 122, "-18 GRAUS");
        ExpectPageText(p, page, 29, 28, "DOURADOS - MS");
        ExpectPageText(p, page, 29, 84, "FRIGORIFICO TESTE");
        ExpectPageText(p, page, 31, 28, "CARIMBO OFICIAL");
        ExpectPageText(p, page, 31, 84, "DIVERSOS");
        ExpectPageText(p, page, 32, 35, "77");
        ExpectPageText(p, page, 32, 86, "FRIGORIFICO TESTE");
        ExpectPageText(p, page, 34, 33, "TRUCK BAU PLACA: ABC1D23");
        ExpectPageText(p, page, 34, 84, "  DIVERSOS");
        ExpectPageText(p, page, 35, 35, "14:30:00");
        ExpectPageText(p, page, 35, 84, "L77 / S.I.F 1234");
        ExpectPageText(p, page, 37, 74, "03");
        ExpectPageText(p, page, 39, 72, "DOURADOS");
        ExpectPageText(p, page, 39, 98, "07");
        ExpectPageText(p, page, 39, 110, "Março");
        ExpectPageText(p, page, 39, 128, "2024");
        ExpectFonts(p, page, 39, 128, {normal});
    }
    // The host's statement is not put back.
    EXPECT_NE(form->Q_Relatorio->SQL().Text().find("TMP ORDER BY CODIGO_PRODUTO"), std::string::npos);
    // The replaced statement is a single line, so Count() is 1.
    EXPECT_EQ(form->Q_Relatorio->SQL().Count(), 1);
}

TEST_F(VimaruGuia, EmptyMemoClosesTheListAndTheEditsOverrideOutsideTheSenderRule)
{
    NotaFiscal(1001, 3);
    // A blank consignee or shipper edit leaves the order's own value, while a filled sender edit
    // replaces it. The issue-date edit sets the printed day and month.
    form->edit_consignatario->SetText(" ");
    form->edit_remetente->SetText("REM DIGITADO");
    form->edit_embarcador->SetText("   ");
    form->edit_data_emissao->SetDate(EncodeDate(2024, 1, 5));
    Imprime();
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 1);
    // With an empty memo, only the 74-asterisk closing line in the normal font follows the three
    // items, and nothing comes after it.
    ExpectPageText(p, 1, 15, 5, std::string(74, '*'));
    ExpectFonts(p, 1, 15, 5, {normal});
    ExpectNothingAt(p, 1, 16, 1, 136);
    ExpectPageText(p, 1, 27, 18, "1001");
    ExpectPageText(p, 1, 29, 84, "REM DIGITADO");
    ExpectPageText(p, 1, 31, 84, "CLIENTE A");
    ExpectPageText(p, 1, 32, 86, "FRIGORIFICO TESTE");
    ExpectPageText(p, 1, 34, 84, "CAMPO GRANDE - MS");
    ExpectPageText(p, 1, 39, 98, "05");
    ExpectPageText(p, 1, 39, 110, "Janeiro");
}

TEST_F(VimaruGuia, TheObservationsLengthDecidesWhereItFitsBesideTheItems)
{
    NotaFiscal(1001, 20);
    const std::string asteriscos(126, '*');
    const std::string xis(126, 'X');
    const auto linha = [](char c) { return std::string(126, c); };
    struct Caso {
        std::string memo;
        // Rows 24 to 26 of page 1.
        std::vector<std::string> fimPagina1;
        // Page 2 from row 12: the rest of the items, the observation lines, then nothing.
        std::vector<std::string> pagina2;
    };
    // Items 13 to 20 are what page 1 may leave for page 2, depending on how many rows the
    // observation takes there.
    std::vector<std::string> itens13a20;
    for (int i = 13; i <= 20; ++i) {
        itens13a20.push_back("ITEM 1001-" + std::to_string(i));
    }
    // desde(n, depois) lists items n to 20 and then depois. Because n - 13 is an offset into
    // itens13a20, n must lie between 13 and 21.
    const auto desde = [&](int primeiro, std::vector<std::string> depois) {
        std::vector<std::string> linhas(itens13a20.begin() + (primeiro - 13), itens13a20.end());
        linhas.insert(linhas.end(), depois.begin(), depois.end());
        return linhas;
    };
    // In the first case the 123 'M's make "Obs:" plus 122 and a one-'M' piece. In the third case
    // the 2000 'L's keep only the first line and eight full rows on page 2, 122 + 8 × 126 = 1130
    // characters.
    const std::vector<Caso> casos = {
        // The last piece is one character: left out beside the items, so the page takes one more.
        {std::string(123, 'M'),
         {asteriscos, "Obs:" + std::string(122, 'M'), "ITEM 1001-13"},
         desde(14, {asteriscos, "Obs:" + std::string(122, 'M'), "M" + std::string(125, 'X'), xis, xis, xis, xis, xis})},
        // One character: only beside the items, neither asterisks nor filler after the list.
        {"A", {"ITEM 1001-13", asteriscos, "Obs:A" + std::string(121, 'X')}, desde(14, {})},
        // Seventeen lines never fit beside an item: after the last one, cut at the area's end.
        {std::string(2000, 'L'),
         {"ITEM 1001-13", "ITEM 1001-14", "ITEM 1001-15"},
         desde(16, {asteriscos, "Obs:" + std::string(122, 'L'), linha('L'), linha('L'), linha('L'), linha('L'),
                    linha('L'), linha('L'), linha('L'), linha('L')})},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.memo.substr(0, 3));
        form->Memo1->SetText(caso.memo);
        Imprime();
        const TRDprint& p = P();
        ASSERT_EQ(p.PageCount(), 2);
        for (int row = 24; row <= 26; ++row) {
            ExpectPageText(p, 1, row, 5, caso.fimPagina1[static_cast<size_t>(row - 24)]);
        }
        // Every row of page 2 past the expected list, up to row 26, must be empty.
        for (int row = 12; row <= 26; ++row) {
            const auto i = static_cast<size_t>(row - 12);
            if (i < caso.pagina2.size()) {
                ExpectPageText(p, 2, row, 5, caso.pagina2[i]);
            } else {
                ExpectNothingAt(p, 2, row, 1, 136);
            }
        }
    }
}

}  // namespace
