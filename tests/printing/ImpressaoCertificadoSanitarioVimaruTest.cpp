// The Vimaru sanitary certificate through its export, as the host calls it: the list loop's pages
// with the block on each, the marker, the closing line and the observation pieces, and the sender
// rule.
#include <gtest/gtest.h>

#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

// P reads RDprint2, which is where this export prints.
class Vimaru : public printtest::PrintTest {
protected:
    void Imprime() { PrintTest::Imprime(ex_impressao_certificado_sanitario_vimaru, &TF_CertificadoInspecao::RDprint2); }
    [[nodiscard]] TRDprint& P() { return *form->RDprint2; }
};

TEST_F(Vimaru, ThirteenItemsFillTwelveRowsThenTheLastGoesToAPageOfItsOwn)
{
    Linhas(13);
    Imprime();
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 2);
    // Nothing goes to the default printer; every page is on RDprint2.
    EXPECT_EQ(Impressora().PageCount(), 0);

    ExpectPageText(p, 1, 11, 9, "PRODUTO 1");
    ExpectPageText(p, 1, 11, 76, "      1.000,500");
    ExpectPageText(p, 1, 11, 97, "     10,00");
    ExpectPageText(p, 1, 11, 110, "CX");
    ExpectFonts(p, 1, 11, 110, {comp17});
    ExpectPageText(p, 1, 22, 9, "PRODUTO 12");
    // Item 12 takes the last item row, 22, and the marker shares that row at column 124.
    ExpectPageText(p, 1, 22, 124, "CONTINUA...");
    ExpectFonts(p, 1, 22, 124, {comp17});
    ExpectNothingAt(p, 1, 23, 1, 136);

    ExpectPageText(p, 1, 24, 22, "501");
    ExpectPageText(p, 1, 24, 52, "1");
    // Page 1's totals are 12 × 1.000,500 = 12.006,000 and 12 × 10,00 = 120,00; page 2 totals item
    // 13 alone.
    ExpectPageText(p, 1, 24, 76, "     12.006,000");
    ExpectPageText(p, 1, 24, 97, "    120,00");
    ExpectPageText(p, 1, 24, 116, "-18 GRAUS");
    ExpectPageText(p, 1, 26, 86, "FRIG REM");
    ExpectPageText(p, 1, 27, 86, "CLIENTE A");
    ExpectPageText(p, 1, 28, 86, "FRIG EMB");
    ExpectPageText(p, 1, 29, 86, "CAMPO GRANDE - MS");
    ExpectPageText(p, 1, 30, 30, "14:30:00");
    ExpectPageText(p, 1, 30, 86, "L77");
    ExpectPageText(p, 1, 31, 61, "03");
    ExpectFonts(p, 1, 31, 61, {comp17});
    ExpectPageText(p, 1, 34, 76, "07");
    ExpectPageText(p, 1, 34, 86, "Março");
    ExpectPageText(p, 1, 34, 126, "24");
    // The issue date prints in the normal font, while items and marker use comp17.
    ExpectFonts(p, 1, 34, 86, {normal});
    ExpectFonts(p, 1, 34, 126, {normal});

    // Page 2: item 13 alone, the closing line, its own totals, no marker.
    ExpectPageText(p, 2, 11, 9, "PRODUTO 13");
    ExpectPageText(p, 2, 12, 9, std::string(73, '*'));
    ExpectFonts(p, 2, 12, 9, {normal});
    ExpectNothingAt(p, 2, 13, 1, 136);
    ExpectPageText(p, 2, 24, 76, "      1.000,500");
    ExpectPageText(p, 2, 24, 97, "     10,00");
    // Only page 1 carries "CONTINUA...".
    EXPECT_EQ(p.Find("CONTINUA...").size(), 1U);
}

TEST_F(Vimaru, TheClosingLineAndThePiecesFollowTheMemoAndTheRoomLeft)
{
    struct Case {
        const char* name;
        int itens;
        std::string memo;
        int paginas;
        int marcador;      // row of "CONTINUA..." on page 1, 0 for none
        int fechamento;    // row of the closing line on the last page, 0 for none
        int primeiraPeca;  // row of the first piece on the last page, 0 for none
        int pecas;
    };
    const std::string a126(126, 'A');
    // The memo is printed in pieces of 126 characters. 127 characters give two pieces, 253 still
    // give two and lose the last character, and 254 (126 + 126 + 2) give three.
    const Case cases[] = {
        {"12 items, empty memo: one page, no marker, no closing line", 12, "", 1, 0, 0, 0, 0},
        {"12 items and a memo: the observation goes to page 2 without a closing line", 12, "VER", 2, 22, 0, 11, 1},
        {"11 items and three pieces: the first piece breaks the page", 11, a126 + a126 + "BBB", 2, 21, 22, 11, 3},
        {"one character prints no piece", 1, "X", 1, 0, 12, 0, 0},
        {"126 characters print one piece", 1, a126, 1, 0, 12, 13, 1},
        {"127 print two", 1, a126 + "B", 1, 0, 12, 13, 2},
        {"253 print two: the last is lost", 1, a126 + a126 + "C", 1, 0, 12, 13, 2},
        {"254 print three", 1, a126 + a126 + "CD", 1, 0, 12, 13, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The report table is emptied for each case so that Linhas builds only that case's items.
        Roda("DELETE FROM KAVRO.TESTE_RELATORIO;");
        Linhas(c.itens);
        form->Memo1->SetText(c.memo);
        Imprime();
        const TRDprint& p = P();
        // When the page count is wrong, page 1 is dumped to show the layout.
        ASSERT_EQ(p.PageCount(), c.paginas) << PageDump(p, 1);
        const std::vector<TTextHit> marcas = p.Find("CONTINUA...");
        if (c.marcador == 0) {
            EXPECT_TRUE(marcas.empty());
        } else {
            ASSERT_EQ(marcas.size(), 1U);
            // A marker is expected only on page 1, at column 124.
            EXPECT_EQ(marcas[0], (TTextHit{1, c.marcador, 124}));
        }
        const std::vector<TTextHit> fechamentos = p.Find(std::string(73, '*'));
        if (c.fechamento == 0) {
            EXPECT_TRUE(fechamentos.empty());
        } else {
            ASSERT_EQ(fechamentos.size(), 1U);
            EXPECT_EQ(fechamentos[0].Row, c.fechamento);
        }
        // Each piece goes on consecutive rows of the last page in comp17, and the row after the
        // last piece must be empty across the 126 columns.
        for (int i = 0; i < c.pecas; ++i) {
            ExpectFonts(p, c.paginas, c.primeiraPeca + i, 9, {comp17});
        }
        if (c.pecas > 0) {
            ExpectNothingAt(p, c.paginas, c.primeiraPeca + c.pecas, 9, 126);
        }
    }
    // After the loop the last case is left: its third piece, the two characters "CD", is on row 15
    // (pieces on rows 13, 14, 15).
    ExpectPageText(P(), 1, 15, 9, "CD");
}

TEST_F(Vimaru, AMemoOfSeveralLinesPrintsItsBreaksAsBlanks)
{
    Linhas(1);
    form->Memo1->SetText("PRIMEIRA\r\nSEGUNDA");
    Imprime();
    // The memo's "\r\n" prints as two blanks, and the memo's own text is left as it was.
    ExpectPageText(P(), 1, 13, 9, "PRIMEIRA  SEGUNDA");
    EXPECT_EQ(form->Memo1->Text(), "PRIMEIRA\r\nSEGUNDA");
}

TEST_F(Vimaru, TheSenderRuleTakesCompanyThreeOnlyForTheExactWord)
{
    struct Case {
        const char* name;
        const char* remetente;
        bool empresa3;
        const char* linha26;
        const char* linha28;
    };
    const Case cases[] = {
        {"CORVELHA with company 3", "CORVELHA", true, "EMPRESA TRES LTDA", "FRIGORIFICO VIMARU LTDA"},
        {"another letter case keeps the report's", "Corvelha", true, "Corvelha", "FRIG EMB"},
        {"company 3 missing: an empty sender, the fixed shipper", "CORVELHA", false, "", "FRIGORIFICO VIMARU LTDA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Company 3 is deleted each time, and inserted again only for the cases that need it.
        Roda("DELETE FROM KAVRO.TESTE_RELATORIO;\nDELETE FROM KAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3;");
        if (c.empresa3) {
            Roda("INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'EMPRESA TRES LTDA');");
        }
        Linhas(2, [&](int, printtest::Valores& v) { v["REMETENTE"] = Variant(c.remetente); });
        Imprime();
        ExpectPageText(P(), 1, 26, 86, c.linha26);
        if (std::string(c.linha26).empty()) {
            ExpectNothingAt(P(), 1, 26, 80, 40);
        }
        ExpectPageText(P(), 1, 28, 86, c.linha28);
        // The company-3 query runs only for the exact uppercase "CORVELHA"; "Corvelha" prints as
        // typed and keeps the report's shipper.
        EXPECT_EQ(recording->Count("where codigo_empresa = 3"), std::string(c.remetente) == "CORVELHA" ? 1 : 0);
    }

    // The transfer split replaces both; its empty edits print nothing.
    form->CheckBox2->SetChecked(true);
    form->edtRemetente->SetText("SPLIT REM");
    Imprime();
    ExpectPageText(P(), 1, 26, 86, "SPLIT REM");
    ExpectNothingAt(P(), 1, 28, 80, 40);
}

TEST_F(Vimaru, DiversosInEveryBlockAndAZeroSealTimeStillPrints)
{
    Roda("UPDATE KAVRO.CONFIG_KAVRO SET CALCULO_FATURAMENTO = 'METODO_C';");
    form->vQtdeSelecionados = 2;
    form->AdrockDateTimeEdit3->SetTime(0);
    form->edit_consignatario->SetText("NAO LIDO");
    // Only item 2 has a different consignee and destination, yet both pages show DIVERSOS on rows
    // 27 and 29, and the text typed in edit_consignatario is not printed.
    Linhas(13, [](int i, printtest::Valores& v) {
        if (i == 2) {
            v["CONSIGNATARIO"] = Variant("CLIENTE B");
            v["DESTINO"] = Variant("DOURADOS - MS");
        }
    });
    Imprime();
    ASSERT_EQ(P().PageCount(), 2);
    for (int page : {1, 2}) {
        ExpectPageText(P(), page, 27, 86, "DIVERSOS");
        ExpectPageText(P(), page, 29, 86, "DIVERSOS");
        // A seal time of 0 still prints as 00:00:00 on each page.
        ExpectPageText(P(), page, 30, 30, "00:00:00");
    }
}

}  // namespace
