// The four Lunavik layouts through their exports, as the host calls them: the certificates with
// the inspection number before sender and shipper and the observation after the closing line, the
// guides with the memo's display lines under "OBS:" and the memo given back however the print
// ends; the rules they share (S17cpp, the issue date of the report, the brand, "Temp.: ").
#include <gtest/gtest.h>

#include "framework/U_FuncoesTexto.h"
#include "rtl/Exceptions.h"
#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

// A memo line as the guides print it: a blank, then the line widened to 72 characters.
std::string Justificada(const std::string& linha)
{
    // The leading blank puts the justified text one column to the right of the column a test
    // names. Text checked at column 12 starts at 13, so font checks on these lines look at the
    // next column.
    return " " + JustificaTexto(linha, 72);
}

class Lunavik : public printtest::PrintTest {
protected:
    // The form's second printer. The Norvo layouts and both guides are printed onto it. The
    // Lunavik certificate goes to the printer Impressora returns and leaves this one with no
    // pages.
    [[nodiscard]] TRDprint& P2() { return *form->RDprint2; }
    void Observacao(const std::string& texto)
    {
        // Sets order 10's certificate observation, which the layouts join to the memo with one
        // blank between them. The text goes between the quotes as given.
        Roda("UPDATE KAVRO_VEN.PEDIDO SET OBSERVACAO_CERTIFICADO = '" + texto + "' WHERE SEQUENCIAL_PEDIDO = 10;");
    }
};

TEST_F(Lunavik, CertificateTotalsOnlyOnTheLastPageAndTheObservationThenTheTemperature)
{
    // Ten items fill rows 15 to 24, the last item row of this certificate page, so even a one-line
    // memo cannot follow them on the same page.
    Linhas(10);
    form->Memo1->SetText("VER");
    Imprime(ex_impressao_certificado_sanitario_lunavik);
    const TRDprint& p = Impressora();
    // Two pages land on the main printer, while the second printer gets none.
    ASSERT_EQ(p.PageCount(), 2);
    EXPECT_EQ(P2().PageCount(), 0);
    EXPECT_EQ(p.FonteTamanhoPadrao(), S17cpp);

    ExpectPageText(p, 1, 15, 6, "PRODUTO 1");
    // Every item row weighs 1.000,500 and counts 10,00, right-aligned in 15 and 10 columns.
    ExpectPageText(p, 1, 15, 68, "      1.000,500");
    ExpectPageText(p, 1, 15, 92, "     10,00");
    ExpectPageText(p, 1, 24, 6, "PRODUTO 10");
    ExpectFonts(p, 1, 24, 110, {comp17});
    // The memo's line sends the observation to a page of its own; the full page has no totals.
    ExpectPageText(p, 1, 24, 124, "CONTINUA...");
    // The first page's block keeps the invoices and the series, but its weight and quantity
    // columns stay blank.
    ExpectPageText(p, 1, 25, 22, "501");
    ExpectPageText(p, 1, 25, 52, "1");
    ExpectNothingAt(p, 1, 25, 68, 15);
    ExpectNothingAt(p, 1, 25, 92, 10);
    // Seal time, seal number and copies: the same values the data-block test reads from the form.
    ExpectPageText(p, 1, 31, 35, "14:30:00");
    ExpectPageText(p, 1, 31, 90, "L77");
    ExpectPageText(p, 1, 33, 71, "03");
    // The report's issue date, not today's.
    ExpectPageText(p, 1, 35, 92, "20");
    // The day is 20, the month is spelled out, and the year has two digits at column 132. Today is
    // 7 March in these tests (see the data-block test), so these values come from the report.
    ExpectPageText(p, 1, 35, 102, "Fevereiro");
    ExpectPageText(p, 1, 35, 132, "24");
    ExpectFonts(p, 1, 35, 102, {normal});

    // The observation page starts with the memo text in comp17 at row 15 and the temperature right
    // below. All 136 columns of row 17 stay empty.
    ExpectPageText(p, 2, 15, 6, "VER");
    ExpectFonts(p, 2, 15, 6, {comp17});
    ExpectPageText(p, 2, 16, 6, "Temp.: -18 GRAUS");
    ExpectNothingAt(p, 2, 17, 1, 136);
    // The last page totals only its own items. It has none, so it prints zeros.
    ExpectPageText(p, 2, 25, 68, "          0,000");
    ExpectPageText(p, 2, 25, 92, "      0,00");
    // With the observation on a page of its own, no star line is printed anywhere, unlike the next
    // tests where the stars follow items on the same page.
    EXPECT_TRUE(p.Find("*****").empty());
    // The memo holds its text after the print.
    EXPECT_EQ(form->Memo1->Text(), "VER");
}

TEST_F(Lunavik, CertificateSenderAndShipperCarryTheInspectionNumber)
{
    Linhas(1, [](int, printtest::Valores& v) {
        v["SIF_EMPRESA"] = Variant("1234");
        v["NOME_FANTASIA"] = Variant("LUNA");
        v["ESTABELECIMENTO_ORIGEM"] = Variant("77");
        v["PLACA_VEICULO"] = Variant("ABC1D23");
        v["PONTO_EMBARQUE"] = Variant("DOURADOS - MATO GROSSO DO SUL");
    });
    // The typed consignee prints trimmed as "X LTDA" at row 28. A shipper made only of blanks
    // counts as empty, so row 29 repeats the sender.
    form->edit_consignatario->SetText("  X LTDA  ");
    form->edit_embarcador->SetText("   ");
    // A seal time of zero and zero copies leave their fields blank at rows 31 and 33.
    form->AdrockDateTimeEdit3->SetTime(0);
    form->edVias->SetText("0");
    // The typed issue date replaces the report's, giving "05" and "Janeiro" at row 35.
    form->edit_data_emissao->SetDate(EncodeDate(2024, 1, 5));
    // The order observation follows the memo, both trimmed into one text of three rows.
    const std::string observacao(200, 'O');
    Observacao(observacao);
    form->Memo1->SetText("  " + std::string(60, 'M'));
    Imprime(ex_impressao_certificado_sanitario_lunavik);
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 1);

    // With one item on row 15, the star line takes row 16 in normal font and the text rows follow
    // it.
    ExpectPageText(p, 1, 16, 6, std::string(73, '*'));
    ExpectFonts(p, 1, 16, 6, {normal});
    // The joined text has 60 + 1 + 200 = 261 characters. Rows 17 and 18 take 126 each and row 19
    // takes the last 9.
    const std::string texto = std::string(60, 'M') + " " + observacao;
    ExpectPageText(p, 1, 17, 6, texto.substr(0, 126));
    ExpectPageText(p, 1, 18, 6, texto.substr(126, 126));
    ExpectPageText(p, 1, 19, 6, texto.substr(252));
    ExpectPageText(p, 1, 20, 6, "Temp.: -18 GRAUS");

    ExpectPageText(p, 1, 25, 68, "      1.000,500");
    ExpectPageText(p, 1, 27, 90, "1234 - FRIG REM");
    // The shipper is the report's sender, as on the forms in use.
    ExpectPageText(p, 1, 29, 90, "1234 - FRIG REM");
    ExpectPageText(p, 1, 28, 90, "X LTDA");
    // The brand row joins the trade name with the company's inspection number.
    ExpectPageText(p, 1, 28, 28, "LUNA - S.I.F.: 1234");
    ExpectPageText(p, 1, 29, 35, "77");
    ExpectPageText(p, 1, 30, 52, "ABC1D23");
    // The destination comes from the report row.
    ExpectPageText(p, 1, 30, 90, "CAMPO GRANDE - MS");
    ExpectNothingAt(p, 1, 31, 35, 8);
    ExpectNothingAt(p, 1, 33, 71, 2);
    // The shipping point is cut to 21 columns, so "DOURADOS - MATO GROSSO DO SUL" keeps "DOURADOS
    // - MATO GROSS" and column 75 stays empty.
    ExpectPageText(p, 1, 35, 54, "DOURADOS - MATO GROSS");
    ExpectNothingAt(p, 1, 35, 75, 1);
    ExpectPageText(p, 1, 35, 92, "05");
    ExpectPageText(p, 1, 35, 102, "Janeiro");
}

TEST_F(Lunavik, CertificateShippingPointOfTheSplitOnlyInTheItemPagesBlocks)
{
    Linhas(11, [](int, printtest::Valores& v) {
        v["PONTO_EMBARQUE"] = Variant("DOURADOS - MS");
        v["SIF_EMPRESA"] = Variant("1234");
    });
    // Checking CheckBox2 turns on the split, whose edits override the shipping point, the sender
    // and the brand.
    form->CheckBox2->SetChecked(true);
    form->edtPontoEmbarque->SetText("PONTO DO DESDOBRAMENTO");
    form->edtRemetente->SetText("REM SPLIT");
    form->edtMarca->SetText("MARCA SPLIT");
    Imprime(ex_impressao_certificado_sanitario_lunavik);
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    // On the full first page the split's shipping point is cut to 21 columns and the split's
    // sender and brand print. The shipper has no split edit typed, so it prints nothing.
    ExpectPageText(p, 1, 35, 54, "PONTO DO DESDOBRAMENT");
    ExpectPageText(p, 1, 27, 90, "REM SPLIT");
    ExpectPageText(p, 1, 28, 28, "MARCA SPLIT");
    ExpectNothingAt(p, 1, 29, 90, 20);
    ExpectPageText(p, 2, 15, 6, "PRODUTO 11");
    // With no memo, the star line after item 11 is followed by the temperature alone.
    ExpectPageText(p, 2, 16, 6, std::string(73, '*'));
    ExpectPageText(p, 2, 17, 6, "Temp.: -18 GRAUS");
    // The last page returns to the report's shipping point, padded to the same 21 columns:
    // "DOURADOS - MS" has 13 characters plus 8 blanks.
    ExpectPageText(p, 2, 35, 54, "DOURADOS - MS        ");
    ExpectPageText(p, 2, 25, 68, "      1.000,500");
}

TEST_F(Lunavik, NorvoCertificateTotalsOnEveryPageAndTheObservationAfterAFullPage)
{
    // Fourteen items fill rows 15 to 28, so this layout holds four more item rows per page than
    // the Lunavik certificate. Its columns start at 4 and the unit "CX" prints at column 108.
    Linhas(14, [](int, printtest::Valores& v) { v["SIF_EMPRESA"] = Variant("1234"); });
    form->Memo1->SetText("OBS CURTA");
    Imprime(ex_impressao_certificado_sanitario_lunavik_norvo, &TF_CertificadoInspecao::RDprint2);
    const TRDprint& p = P2();
    ASSERT_EQ(p.PageCount(), 2);
    EXPECT_EQ(p.FonteTamanhoPadrao(), S17cpp);
    ExpectPageText(p, 1, 15, 4, "PRODUTO 1");
    ExpectPageText(p, 1, 28, 4, "PRODUTO 14");
    ExpectPageText(p, 1, 28, 66, "      1.000,500");
    ExpectPageText(p, 1, 28, 85, "     10,00");
    ExpectPageText(p, 1, 28, 108, "CX");
    ExpectPageText(p, 1, 28, 122, "CONTINUA...");
    ExpectPageText(p, 1, 30, 23, "501");
    ExpectPageText(p, 1, 30, 53, "1");
    // Every page prints its own totals: 14 × 1.000,500 = 14.007,000 and 14 × 10,00 = 140,00.
    ExpectPageText(p, 1, 30, 66, "     14.007,000");
    ExpectPageText(p, 1, 30, 85, "    140,00");
    ExpectPageText(p, 1, 32, 88, "1234 - FRIG REM");
    ExpectPageText(p, 1, 33, 88, "CLIENTE A");
    // The shipper row repeats the sender, as on the Lunavik certificate.
    ExpectPageText(p, 1, 34, 88, "1234 - FRIG REM");
    ExpectPageText(p, 1, 36, 35, "14:30:00");
    ExpectPageText(p, 1, 36, 88, "L77");
    ExpectPageText(p, 1, 40, 75, "20");
    ExpectPageText(p, 1, 40, 98, "Fevereiro");
    // The year has four digits at column 125 of row 40, in normal font.
    ExpectPageText(p, 1, 40, 125, "2024");
    ExpectFonts(p, 1, 40, 125, {normal});

    ExpectPageText(p, 2, 15, 4, "OBS CURTA");
    ExpectPageText(p, 2, 16, 4, "Temp.: -18 GRAUS");
    ExpectNothingAt(p, 2, 17, 1, 136);
    // The observation page has no items, so its totals are zeros.
    ExpectPageText(p, 2, 30, 66, "          0,000");
    ExpectPageText(p, 2, 30, 85, "      0,00");
}

TEST_F(Lunavik, NorvoCertificateBlockBeforeTheThirdPieceNamesTheCompany)
{
    Linhas(11, [](int, printtest::Valores& v) { v["SIF_EMPRESA"] = Variant("1234"); });
    // The memo and the observation join into 150 + 1 + 250 = 401 characters.
    const std::string memo(150, 'A');
    const std::string observacao(250, 'B');
    form->Memo1->SetText(memo);
    Observacao(observacao);
    Imprime(ex_impressao_certificado_sanitario_lunavik_norvo, &TF_CertificadoInspecao::RDprint2);
    const TRDprint& p = P2();
    ASSERT_EQ(p.PageCount(), 2);
    const std::string texto = memo + " " + observacao;
    // Eleven items take rows 15 to 25. The star line follows at row 26, and two 126-character
    // pieces fit on rows 27 and 28.
    ExpectPageText(p, 1, 26, 4, std::string(73, '*'));
    ExpectPageText(p, 1, 27, 4, texto.substr(0, 126));
    ExpectPageText(p, 1, 28, 4, texto.substr(126, 126));
    ExpectPageText(p, 1, 25, 122, "CONTINUA...");
    // On the page holding the first two pieces, the shipper row names the company in full. The
    // last page prints the shorter sender.
    ExpectPageText(p, 1, 34, 88, "1234 - FRIGORIFICO TESTE");
    // The third piece ends at the 378th character; then the unlabelled temperature row.
    ExpectPageText(p, 2, 15, 4, texto.substr(252, 126));
    // The third piece ends at column 4 + 126 = 130, so the last 23 of the 401 characters are not
    // printed.
    ExpectNothingAt(p, 2, 15, 130, 10);
    ExpectPageText(p, 2, 16, 4, "-18 GRAUS");
    ExpectPageText(p, 2, 17, 4, "Temp.: -18 GRAUS");
    ExpectPageText(p, 2, 34, 88, "1234 - FRIG REM");
}

TEST_F(Lunavik, GuideMemoLinesGoToANewPageAndTheMemoComesBackHoweverThePrintEnds)
{
    Linhas(9, [](int, printtest::Valores& v) {
        v["SIF_EMPRESA"] = Variant("1234");
        v["SIF"] = Variant("5678");
        v["OBSERVACAO_CERTIFICADO"] = Variant("TRANSPORTE REFRIGERADO\r\nSEM PARADAS");
    });
    // The same print runs twice: once normally, and once with the second printer throwing as a new
    // page starts.
    for (bool falha : {false, true}) {
        SCOPED_TRACE(falha ? "the new page fails" : "a normal print");
        const std::string memo = "CARGA CONGELADA\r\nLACRE CONFERIDO ";
        form->Memo1->SetText(memo);
        // The handler is replaced on each pass. With falha set, it throws the first time a new
        // page begins.
        form->RDprint2->OnNewPage = [falha](TObject*) {
            if (falha) {
                throw Exception("printer offline");
            }
        };
        if (falha) {
            EXPECT_THROW(Imprime(ex_impressao_guia_transito_lunavik, &TF_CertificadoInspecao::RDprint2), Exception);
            // Even when the print aborts, the memo holds its original text, trailing blank
            // included.
            EXPECT_EQ(form->Memo1->Text(), memo);
            continue;
        }
        Imprime(ex_impressao_guia_transito_lunavik, &TF_CertificadoInspecao::RDprint2);
        EXPECT_EQ(form->Memo1->Text(), memo);
        const TRDprint& p = P2();
        ASSERT_EQ(p.PageCount(), 2);
        EXPECT_EQ(p.FonteTamanhoPadrao(), S17cpp);
        // Nine items on rows 15 to 23 and a line of 74 stars at row 24 leave no room, so the
        // memo's lines start page 2. This guide never prints "CONTINUA...".
        ExpectPageText(p, 1, 15, 6, "PRODUTO 1");
        ExpectPageText(p, 1, 23, 70, "      1.000,500");
        ExpectPageText(p, 1, 23, 90, "    10,00");
        ExpectPageText(p, 1, 24, 6, std::string(74, '*'));
        ExpectFonts(p, 1, 24, 6, {normal});
        EXPECT_TRUE(p.Find("CONTINUA...").empty());
        // Both pages repeat the data block at rows 25 to 35. It shows the temperature beside the
        // invoices, the report's shipper rather than the sender, and the seal number joined to the
        // report's SIF.
        for (int page : {1, 2}) {
            SCOPED_TRACE(page);
            ExpectPageText(p, page, 25, 22, "501");
            ExpectPageText(p, page, 25, 110, "Temp.: -18 GRAUS");
            ExpectPageText(p, page, 27, 90, "1234 - FRIG REM");
            ExpectPageText(p, page, 28, 90, "CLIENTE A");
            ExpectPageText(p, page, 29, 90, "1234 - FRIG EMB");
            ExpectPageText(p, page, 31, 90, "L77 / S.I.F 5678");
            ExpectPageText(p, page, 35, 91, "20");
            ExpectPageText(p, page, 35, 103, "Fevereiro");
            ExpectPageText(p, page, 35, 132, "24");
        }
        // Page 1 totals 9 × 1.000,500 = 9.004,500 and 9 × 10,00 = 90,00. Page 2 has no items, so
        // its weight is 0,000.
        ExpectPageText(p, 1, 25, 70, "      9.004,500");
        ExpectPageText(p, 1, 25, 90, "    90,00");
        ExpectPageText(p, 2, 25, 70, "          0,000");

        // Each paragraph from a line of its own; "OBS:" on the first only.
        ExpectPageText(p, 2, 15, 6, "OBS:");
        ExpectFonts(p, 2, 15, 6, {comp17});
        ExpectPageText(p, 2, 15, 12, Justificada("CARGA CONGELADA"));
        ExpectFonts(p, 2, 15, 13, {comp17});
        ExpectNothingAt(p, 2, 16, 6, 6);
        // The memo's last line, with its trailing blank, runs straight into the observation's
        // first paragraph: "LACRE CONFERIDO " + "TRANSPORTE REFRIGERADO".
        ExpectPageText(p, 2, 16, 12, Justificada("LACRE CONFERIDO TRANSPORTE REFRIGERADO"));
        ExpectPageText(p, 2, 17, 12, Justificada("SEM PARADAS"));
        ExpectNothingAt(p, 2, 18, 1, 136);
    }
}

TEST_F(Lunavik, GuideDisplayLinesOfTheMemoAtSixtyTwoCharacters)
{
    struct Caso {
        const char* nome;
        std::string texto;
        std::vector<std::string> linhas;
    };
    // 70 characters, more than the 62 a display line holds. The word is split into 62 and 8.
    const std::string longa(70, 'A');
    // In the wrap case, 40 X's plus a blank make 41 characters, which fit in 62, while the full 71
    // do not. The line breaks after that blank and keeps it. A final line break adds no empty
    // line, and an empty text gives no line and no "OBS:".
    const Caso casos[] = {
        {"a paragraph break", "UM\r\nDOIS TRES", {"UM", "DOIS TRES"}},
        {"a word longer than the memo", "CURTA " + longa, {"CURTA ", longa.substr(0, 62), longa.substr(62)}},
        {"words wrapped at the last blank that fits",
         std::string(40, 'X') + " " + std::string(30, 'Y'),
         {std::string(40, 'X') + " ", std::string(30, 'Y')}},
        {"a final line break", "FIM\r\n", {"FIM"}},
        {"an empty text", "", {}},
    };
    Linhas(1);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        form->Memo1->SetText(caso.texto);
        Imprime(ex_impressao_guia_transito_lunavik, &TF_CertificadoInspecao::RDprint2);
        const TRDprint& p = P2();
        // One item sits on row 15 and the star line on row 16. Display lines start at row 17, and
        // the row after the last one must be empty.
        ASSERT_EQ(p.PageCount(), 1);
        ExpectPageText(p, 1, 16, 6, std::string(74, '*'));
        int linha = 17;
        for (const std::string& esperada : caso.linhas) {
            ExpectPageText(p, 1, linha, 12, Justificada(esperada));
            ++linha;
        }
        if (!caso.linhas.empty()) {
            ExpectPageText(p, 1, 17, 6, "OBS:");
        }
        ExpectNothingAt(p, 1, linha, 1, 136);
        // The memo holds its text, whatever the case.
        EXPECT_EQ(form->Memo1->Text(), caso.texto);
    }
}

TEST_F(Lunavik, NorvoGuideMovesTheInvoicesInTheBlockBeforeAMemoLineAndTrimsTheMemo)
{
    Linhas(10, [](int, printtest::Valores& v) { v["SIF_EMPRESA"] = Variant("1234"); });
    // Six memo lines, the last with two trailing blanks and a closing line break.
    form->Memo1->SetText("LINHA 1\r\nLINHA 2\r\nLINHA 3\r\nLINHA 4\r\nLINHA 5\r\nLINHA 6  \r\n");
    Imprime(ex_impressao_guia_transito_lunavik_norvo, &TF_CertificadoInspecao::RDprint2);
    // Unlike the Lunavik guide, this guide leaves the memo trimmed of its trailing blanks and
    // final line break.
    EXPECT_EQ(form->Memo1->Text(), "LINHA 1\r\nLINHA 2\r\nLINHA 3\r\nLINHA 4\r\nLINHA 5\r\nLINHA 6");
    const TRDprint& p = P2();
    ASSERT_EQ(p.PageCount(), 2);
    EXPECT_EQ(p.FonteTamanhoPadrao(), S17cpp);
    ExpectPageText(p, 1, 15, 4, "PRODUTO 1");
    ExpectPageText(p, 1, 24, 66, "      1.000,500");
    ExpectPageText(p, 1, 24, 85, "    10,00");
    ExpectPageText(p, 1, 24, 108, "CX");
    // Ten items fill rows 15 to 24, the stars take row 25, and the memo lines take rows 26 to 28
    // in normal font. "OBS:" is on the first of them only.
    ExpectPageText(p, 1, 25, 4, std::string(74, '*'));
    ExpectFonts(p, 1, 25, 4, {normal});
    ExpectPageText(p, 1, 26, 4, "OBS:");
    ExpectFonts(p, 1, 26, 4, {normal});
    for (int i = 1; i <= 3; ++i) {
        ExpectPageText(p, 1, 25 + i, 10, Justificada("LINHA " + std::to_string(i)));
        ExpectFonts(p, 1, 25 + i, 11, {normal});
    }
    ExpectNothingAt(p, 1, 27, 4, 4);
    // The page is full before line 4: the block of the observation's page break.
    ExpectPageText(p, 1, 30, 27, "501");
    ExpectPageText(p, 1, 30, 50, "1");
    // In this block the invoices move from column 23 to 27 and the series from 53 to 50, and
    // column 23 stays blank.
    ExpectNothingAt(p, 1, 30, 23, 3);
    ExpectPageText(p, 1, 30, 66, "     10.005,000");
    ExpectPageText(p, 1, 30, 85, "    100,00");
    ExpectPageText(p, 1, 30, 108, "Temp.: -18 GRAUS");
    ExpectPageText(p, 1, 32, 88, "1234 - FRIG REM");
    ExpectPageText(p, 1, 34, 90, "1234 - FRIG EMB");
    // The rows carry no SIF, so the label ends with its blank.
    ExpectPageText(p, 1, 36, 88, "L77 / S.I.F ");
    ExpectPageText(p, 1, 40, 125, "2024");

    ExpectPageText(p, 2, 15, 4, "OBS:");
    ExpectPageText(p, 2, 15, 10, Justificada("LINHA 4"));
    ExpectPageText(p, 2, 16, 10, Justificada("LINHA 5"));
    // The printed line keeps the two blanks that the memo itself loses after the print.
    ExpectPageText(p, 2, 17, 10, Justificada("LINHA 6  "));
    ExpectNothingAt(p, 2, 16, 4, 4);
    ExpectNothingAt(p, 2, 18, 1, 136);
    // On page 2 the block puts the invoices and the series back at columns 23 and 53.
    ExpectPageText(p, 2, 30, 23, "501");
    ExpectPageText(p, 2, 30, 53, "1");
    ExpectPageText(p, 2, 30, 66, "          0,000");
    EXPECT_TRUE(p.Find("CONTINUA...").empty());
}

}  // namespace
