// The framed layouts with their data block at fixed rows, through their exports: the wide Brimosa
// pair with its validity lines and frames counted in rows, and the QuintaroMorbesca guide with
// Memo1's display lines and the inspection numbers in its block.
#include <gtest/gtest.h>

#include "db/Query.h"
#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

// Adds nothing to PrintTest; it only groups the fixed-block tests.
class BlocoFixo : public printtest::PrintTest {};

TEST_F(BlocoFixo, BrimosaCertificateAValidityLineTakesAFrameRowAndTheMarkerStandsBesideIt)
{
    const std::string validade = "PROD 01/03/2024 VAL 01/03/2025";
    // Only row 22 gets a validity string, with blanks around it that are trimmed when it prints.
    Linhas(23, [&](int i, printtest::Valores& v) {
        if (i == 22) {
            v["PRODUCAO_VALIDADE_PRODUTO"] = Variant(" " + validade + " ");
        }
    });
    // When checked, the validity line takes row 37. When unchecked, the marker moves to row 36 and
    // row 37 stays empty.
    form->CheckBox1->SetChecked(true);
    Imprime(ex_impressao_certificado_sanitario_brimosa);
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    EXPECT_EQ(recording->Count("FOR REG IN (SELECT /*PRG# 6111*/ LE.ID_LOTE_ENTRADA"), 1);
    ExpectPageText(p, 1, 15, 7, "PRODUTO 1");
    ExpectPageText(p, 1, 15, 93, "      1.000,500");
    ExpectPageText(p, 1, 15, 113, "       10,00");
    ExpectPageText(p, 1, 15, 130, "CX");
    ExpectPageText(p, 1, 36, 7, "PRODUTO 22");
    // Filled to 150 characters; the marker then prints over its end.
    ExpectPageText(p, 1, 37, 7, validade + std::string(128 - validade.size(), '*'));
    // The 30-character validity plus 98 asterisks run to column 134, "CONTINUA..." covers columns
    // 135 to 145, and 11 asterisks end at 156, making 150 in all.
    ExpectPageText(p, 1, 37, 146, std::string(11, '*'));
    ExpectFonts(p, 1, 37, 7, {comp17});
    ExpectPageText(p, 1, 37, 135, "CONTINUA...");
    ExpectPageText(p, 1, 38, 20, "501");
    // 22 × 1.000,500 = 22.011,000; the quantity columns on this row stay blank.
    ExpectPageText(p, 1, 38, 93, "     22.011,000");
    ExpectNothingAt(p, 1, 38, 108, 22);
    ExpectPageText(p, 1, 38, 130, "-18 GRAUS");
    ExpectPageText(p, 1, 42, 98, "CLIENTE A");
    ExpectPageText(p, 1, 47, 94, "03");
    ExpectPageText(p, 1, 51, 115, "07");
    ExpectPageText(p, 1, 51, 124, "Março");
    ExpectPageText(p, 1, 51, 152, "2024");
    ExpectFonts(p, 1, 51, 152, {normal});
    ExpectPageText(p, 2, 15, 7, "PRODUTO 23");
    ExpectPageText(p, 2, 36, 7, std::string(150, '*'));

    form->CheckBox1->SetChecked(false);
    Imprime(ex_impressao_certificado_sanitario_brimosa);
    ExpectPageText(Impressora(), 1, 36, 135, "CONTINUA...");
    ExpectNothingAt(Impressora(), 1, 37, 1, 160);
}

TEST_F(BlocoFixo, BrimosaGuideStopsProductsARowEarlierAndFillsTheLastFrameRow)
{
    // Twenty-one products take rows 15 to 35, so the 150-asterisk closing line fits on row 36 and
    // no marker is needed.
    Linhas(21);
    form->edit_data_emissao->SetDate(EncodeDate(2023, 11, 5));
    Imprime(ex_impressao_guia_transito_brimosa);
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 1);
    // The guide runs no lot-stamping statement.
    EXPECT_EQ(recording->Count("/*PRG# 6111*/"), 0);
    ExpectPageText(p, 1, 35, 7, "PRODUTO 21");
    ExpectPageText(p, 1, 15, 113, "    10,00");
    ExpectPageText(p, 1, 36, 7, std::string(150, '*'));
    ExpectNothingAt(p, 1, 37, 1, 160);
    EXPECT_TRUE(p.Find("CONTINUA...").empty());
    ExpectPageText(p, 1, 51, 115, "05");
    ExpectPageText(p, 1, 51, 124, "Novembro");
    ExpectPageText(p, 1, 51, 152, "2023");
}

TEST_F(BlocoFixo, BrimosaWithoutTheValidityColumnFailsBeforeAnythingIsStampedOrPrinted)
{
    Linhas(2);
    // The report query leaves out PRODUCAO_VALIDADE_PRODUTO, so each export throws an error naming
    // it before any lot is stamped or anything is placed.
    form->Q_Relatorio->SQL().SetText(
        "SELECT ORDEM, DESCRICAO, PESO, QUANTIDADE, NATUREZA_VOLUME, NOTAS, CONSIGNATARIO, DESTINO, REMETENTE, "
        "EMBARCADOR FROM KAVRO.TESTE_RELATORIO ORDER BY ORDEM");
    for (auto exportacao : {ex_impressao_certificado_sanitario_brimosa, ex_impressao_guia_transito_brimosa}) {
        try {
            Imprime(exportacao);
            // This is reached only if the export did not throw.
            ADD_FAILURE() << "the print went on";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(e.Message().find("producao_validade_produto"), std::string::npos) << e.Message();
        }
        EXPECT_EQ(recording->Count("KAVRO_PCP.LOTE_ENTRADA"), 0);
        ASSERT_EQ(Impressora().PageCount(), 1);
        EXPECT_TRUE(Impressora().Page(1).Placements.empty());
    }
}

TEST_F(BlocoFixo, QuintaroMorbescaPrintsMemo1sLinesUnderAClosingLineAndBreaksWithoutAMarker)
{
    Linhas(5);
    std::string memo;
    for (int i = 1; i <= 10; ++i) {
        // CR LF goes between lines and none after the tenth, so the memo has ten lines.
        memo += "LINHA " + std::to_string(i) + (i < 10 ? "\r\n" : "");
    }
    form->Memo1->SetText(memo);
    Imprime(ex_impressao_guia_transito_quintaro_morbesca);
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    EXPECT_TRUE(p.Find("CONTINUA...").empty());

    ExpectPageText(p, 1, 11, 2, "PRODUTO 1");
    ExpectPageText(p, 1, 11, 68, "      1.000,500");
    ExpectPageText(p, 1, 11, 92, "    10,00");
    ExpectPageText(p, 1, 11, 108, "CX");
    ExpectPageText(p, 1, 15, 2, "PRODUTO 5");
    ExpectPageText(p, 1, 16, 2, std::string(76, '*'));
    ExpectFonts(p, 1, 16, 2, {normal});
    ExpectPageText(p, 1, 17, 6, "OBS : LINHA 1");
    ExpectFonts(p, 1, 17, 12, {normal});
    for (int i = 2; i <= 6; ++i) {
        ExpectPageText(p, 1, 16 + i, 6, "      LINHA " + std::to_string(i));
    }
    ExpectNothingAt(p, 1, 23, 1, 140);
    ExpectPageText(p, 1, 24, 20, "501");
    // 5 × 1.000,500 = 5.002,500 and 5 × 10,00 = 50,00.
    ExpectPageText(p, 1, 24, 68, "      5.002,500");
    ExpectPageText(p, 1, 24, 91, "    50,00");
    ExpectPageText(p, 1, 27, 85, "CLIENTE A");
    ExpectPageText(p, 1, 31, 59, "03");
    ExpectPageText(p, 1, 35, 81, "07");
    ExpectPageText(p, 1, 36, 120, "2024");

    ExpectPageText(p, 2, 11, 6, "OBS : LINHA 7");
    for (int i = 8; i <= 10; ++i) {
        ExpectPageText(p, 2, 4 + i, 6, "      LINHA " + std::to_string(i));
    }
    ExpectNothingAt(p, 2, 15, 1, 140);
    ExpectPageText(p, 2, 24, 68, "          0,000");
}

TEST_F(BlocoFixo, QuintaroMorbescaUnderMetodoCMovesTheCopiesAndAddsTheOrdersObservation)
{
    Roda("UPDATE KAVRO.CONFIG_KAVRO SET CALCULO_FATURAMENTO = 'METODO_C';");
    // The 100-character observation is cut into 82 characters on row 32 and the remaining 18 on
    // row 33.
    const std::string observacao = std::string(82, 'A') + std::string(18, 'B');
    Linhas(1, [&](int, printtest::Valores& v) { v["OBSERVACAO_CERTIFICADO"] = Variant(observacao); });
    Imprime(ex_impressao_guia_transito_quintaro_morbesca);
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 1);
    ExpectNothingAt(p, 1, 28, 22, 6);
    ExpectPageText(p, 1, 28, 28, "S.I.F.1234");
    ExpectPageText(p, 1, 31, 55, "03");
    ExpectNothingAt(p, 1, 31, 59, 2);
    ExpectPageText(p, 1, 32, 10, std::string(82, 'A'));
    // The second piece ends in one blank.
    ExpectPageText(p, 1, 33, 10, std::string(18, 'B') + " ");
    ExpectPageText(p, 1, 34, 70, "07");
    ExpectPageText(p, 1, 34, 115, "24");
    ExpectNothingAt(p, 1, 35, 1, 140);
}

}  // namespace
