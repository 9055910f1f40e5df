// The layouts whose data block the host's form prints, through their exports: the Quintaro,
// Senquor and Valdrek guides and the Senquor certificate; the block methods' columns from
// vDeslocamentoColuna, the inspection numbers of Q_SIF, the reduced block, the totals under
// "METODO_C" and Valdrek's page break and memo.
#include <gtest/gtest.h>

#include "db/Query.h"
#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

// Tests of the form's data block. MetodoC switches the billing method and Sif replaces the
// inspection-number query; the rest comes from PrintTest.
class BlocosDoFormulario : public printtest::PrintTest {
protected:
    // This setting selects the "METODO_C" totals; tests call it before Linhas and Imprime.
    void MetodoC() { Roda("UPDATE KAVRO.CONFIG_KAVRO SET CALCULO_FATURAMENTO = 'METODO_C';"); }
    // The inspection numbers printed in the block are whatever this query returns.
    void Sif(const std::string& sql)
    {
        form->Q_SIF->SQL().SetText(sql);
        form->Q_SIF->Prepare();
    }
};

// Twelve products fill page 1's rows 11 to 22, leaving no row for the closing line, so the memo
// goes alone onto page 2.
TEST_F(BlocosDoFormulario, QuintaroGuideUnderMetodoCPrintsThePagesTotalsAndZeroOnAPageOfObservationOnly)
{
    MetodoC();
    Linhas(12);
    form->Memo1->SetText("VER NOTA");
    Imprime(ex_ImpressaoGuiaTransitoQuintaro);
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);

    for (int i = 1; i <= 12; ++i) {
        ExpectPageText(p, 1, 10 + i, 10, "PRODUTO " + std::to_string(i));
    }
    // Each line carries 1.000,500 and 10,00, so twelve lines total 12.006,000 and 120,00 on row
    // 23.
    ExpectPageText(p, 1, 11, 68, "      1.000,500");
    ExpectPageText(p, 1, 11, 92, "    10,00");
    ExpectPageText(p, 1, 11, 108, "CX");
    ExpectPageText(p, 1, 23, 25, "501");
    ExpectPageText(p, 1, 23, 71, "     12.006,000");
    ExpectPageText(p, 1, 23, 92, "   120,00");
    // The number's leading blank falls on the label's last dot, and blanks do not print.
    ExpectPageText(p, 1, 26, 45, "S.I.F.1234");
    ExpectPageText(p, 1, 29, 80, "03");
    EXPECT_TRUE(p.Find(std::string(73, '*')).empty()) << "a full page leaves no room for the closing line";

    // Both texts stay visible: the prefix's blanks and the line's leading blanks are transparent.
    ExpectPageText(p, 2, 11, 6, "OBS : VER NOTA");
    ExpectFonts(p, 2, 11, 6, {normal});
    ExpectFonts(p, 2, 11, 12, {normal});
    // Page 2 has no products, so its totals are zero, and vTotalPeso is zero after the print.
    ExpectPageText(p, 2, 23, 71, "          0,000");
    EXPECT_EQ(form->vTotalPeso, 0);
}

// The totals the test sets in vTotalPeso and vTotalQuantidade are printed on both pages and are
// left unchanged. They are not summed from the thirteen rows.
TEST_F(BlocosDoFormulario, UnderMetodoCTheReducedAndValdrekBlocksPrintTheHostsTotalsOnEveryPage)
{
    MetodoC();
    // With IMPRIME_DADOS_CERTIFICADO on and SOMA_FRETE_NOTA off, the Senquor guide prints its
    // reduced block.
    Roda("UPDATE KAVRO_VEN.PARAMETROS SET IMPRIME_DADOS_CERTIFICADO = 1, SOMA_FRETE_NOTA = 0;");
    Linhas(13);
    struct Case {
        const char* name;
        printtest::PrintExport exportacao;
        int linha;
        int colunaPeso;
        int colunaQuantidade;
    };
    // Each case gives the totals row and the weight and quantity columns; Valdrek's columns sit
    // nine to the right of Senquor's (80 against 71, 101 against 92).
    const Case cases[] = {
        {"Senquor guide, reduced block", ex_impressao_guia_transito_senquor, 22, 71, 92},
        {"Valdrek guide", ex_impressao_guia_transito_valdrek, 27, 80, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These are set again for every case, so each export starts from the same host totals.
        form->vTotalPeso = 20000;
        form->vTotalQuantidade = 200;
        Imprime(c.exportacao);
        const TRDprint& p = Impressora();
        ASSERT_EQ(p.PageCount(), 2);
        for (int page : {1, 2}) {
            ExpectPageText(p, page, c.linha, c.colunaPeso, "     20.000,000");
            ExpectPageText(p, page, c.linha, c.colunaQuantidade, "   200,00");
        }
        EXPECT_EQ(form->vTotalPeso, 20000);
        EXPECT_EQ(form->vTotalQuantidade, 200);
    }
}

TEST_F(BlocosDoFormulario, QuintaroGuideBlockMovesWithTheColumnOffsetAndListsTheInspectionNumbers)
{
    // Only the first row carries an origin establishment.
    Linhas(1, [](int, printtest::Valores& v) { v["ESTABELECIMENTO_ORIGEM"] = Variant("ORIGEM"); });
    // An offset of 3 moves "501" from column 25 to 28.
    form->vDeslocamentoColuna = 3;
    // Three inspection numbers follow the origin, each prefixed with a comma, at columns 55, 60
    // and 65.
    Sif("SELECT '1111' SIF FROM DUAL UNION ALL SELECT '2222' FROM DUAL UNION ALL SELECT '3333' FROM DUAL");
    Imprime(ex_ImpressaoGuiaTransitoQuintaro);
    const TRDprint& p = Impressora();
    ExpectPageText(p, 1, 11, 10, "PRODUTO 1");
    ExpectPageText(p, 1, 23, 28, "501");
    ExpectPageText(p, 1, 26, 42, "ORIGEM");
    ExpectPageText(p, 1, 26, 55, ",1111");
    ExpectPageText(p, 1, 26, 60, ",2222");
    ExpectPageText(p, 1, 26, 65, ",3333");
    ExpectPageText(p, 1, 26, 100, "FRIG EMB");
    ExpectPageText(p, 1, 29, 78, "03");
    ExpectPageText(p, 1, 33, 89, "07");
    ExpectPageText(p, 1, 34, 128, "2024");
    EXPECT_EQ(form->vDeslocamentoColuna, 3);

    // The query names a table that does not exist, so the print throws EDatabaseError, and the
    // offset is still 3 afterwards.
    Sif("SELECT SIF FROM KAVRO.TABELA_QUE_NAO_EXISTE");
    EXPECT_THROW(Imprime(ex_ImpressaoGuiaTransitoQuintaro), EDatabaseError);
    EXPECT_EQ(form->vDeslocamentoColuna, 3);
}

TEST_F(BlocosDoFormulario, QuintaroAndSenquorGuidesPrintTheReducedBlockOnEveryPageWhenTheCompanyAsks)
{
    Roda("UPDATE KAVRO_VEN.PARAMETROS SET IMPRIME_DADOS_CERTIFICADO = 1, SOMA_FRETE_NOTA = 0;");
    // Thirteen lines take two pages, and both pages carry the reduced block.
    Linhas(13);
    for (auto exportacao : {ex_ImpressaoGuiaTransitoQuintaro, ex_impressao_guia_transito_senquor}) {
        Imprime(exportacao);
        const TRDprint& p = Impressora();
        ASSERT_EQ(p.PageCount(), 2);
        for (int page : {1, 2}) {
            ExpectPageText(p, page, 22, 25, "501");
            ExpectPageText(p, page, 26, 31, "SENQUOR");
            ExpectPageText(p, page, 28, 31, "SENQUOR - S.I.F ");
            ExpectPageText(p, page, 31, 96, "L77 / S.I.F ");
            ExpectPageText(p, page, 36, 134, "24");
            // In the reduced block "501" sits on row 22, so row 23 is blank where the full block
            // would put it.
            ExpectNothingAt(p, page, 23, 25, 3);
        }
    }

    // With SOMA_FRETE_NOTA on, the full block returns: "501" is on row 23 and "SENQUOR" is gone.
    Roda("UPDATE KAVRO_VEN.PARAMETROS SET SOMA_FRETE_NOTA = 1;");
    Imprime(ex_impressao_guia_transito_senquor);
    ExpectPageText(Impressora(), 1, 23, 25, "501");
    EXPECT_TRUE(Impressora().Find("SENQUOR").empty());
}

TEST_F(BlocosDoFormulario, SenquorGuideNineProductsFromRow13AndATypedConsigneeAsTheDocuments)
{
    // The Senquor guide holds nine products on rows 13 to 21, so the tenth goes to page 2,
    // followed by the closing line on row 14.
    Linhas(10);
    form->edit_consignatario->SetText("CONSIGNATARIO DIGITADO");
    Imprime(ex_impressao_guia_transito_senquor);
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 13, 10, "PRODUTO 1");
    ExpectPageText(p, 1, 13, 71, "      1.000,500");
    ExpectPageText(p, 1, 21, 10, "PRODUTO 9");
    ExpectPageText(p, 1, 23, 49, "1");
    ExpectPageText(p, 1, 27, 98, "CONSIGNATARIO DIGITADO");
    ExpectPageText(p, 1, 32, 75, "03");
    ExpectPageText(p, 2, 13, 10, "PRODUTO 10");
    ExpectPageText(p, 2, 14, 8, std::string(73, '*'));
    // The typed consignee is also left in vConsignatario.
    EXPECT_EQ(form->vConsignatario, "CONSIGNATARIO DIGITADO");
}

TEST_F(BlocosDoFormulario, SenquorCertificateMarksAFullFrameAndCutsMemo1IntoPieces)
{
    struct Case {
        const char* name;
        bool metodoC;
        std::string memo;
        int paginas;
        int base;
    };
    const Case cases[] = {
        {"ten products, no memo: finished beside the last one", false, "", 1, 0},
        {"ten products and a memo: kept as the form has it, the page's marker covers the end marker", false,
         "OBS DO CORPO", 2, 0},
        {"METODO_C moves every column ten to the left", true, "", 1, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is emptied for each case, so Linhas(10) starts from no rows instead of adding
        // to the previous case's rows.
        Roda("DELETE FROM KAVRO.TESTE_RELATORIO;");
        if (c.metodoC) {
            MetodoC();
        }
        Linhas(10);
        form->Memo1->SetText(c.memo);
        Imprime(ex_impressao_certificado_sanitario_senquor);
        const TRDprint& p = Impressora();
        ASSERT_EQ(p.PageCount(), c.paginas);
        // The lot-stamping statement runs once per print.
        EXPECT_EQ(recording->Count("FOR REG IN (SELECT /*PRG# 6111*/ LE.ID_LOTE_ENTRADA"), 1);
        // base is 0, or -10 under METODO_C, and is added to every column checked.
        ExpectPageText(p, 1, 12, 20 + c.base, "PRODUTO 1");
        ExpectPageText(p, 1, 12, 98 + c.base, "      1.000,500");
        ExpectPageText(p, 1, 12, 117 + c.base, "       10,00");
        ExpectPageText(p, 1, 21, 20 + c.base, "PRODUTO 10");
        ExpectFonts(p, 1, 21, 140 + c.base, {comp17});
        if (c.memo.empty()) {
            ExpectPageText(p, 1, 21, 140 + c.base, "FINALIZADO");
        } else {
            ExpectPageText(p, 1, 21, 140, "CONTINUA...");
            ExpectPageText(p, 2, 12, 15, "OBS DO CORPO");
            ExpectFonts(p, 2, 12, 15, {comp17});
        }
        if (c.metodoC) {
            ExpectPageText(p, 1, 22, 80, "Totais");
            // Ten lines of 1.000,500 make 10.005,000.
            ExpectPageText(p, 1, 22, 88, "     10.005,000");
            ExpectPageText(p, 1, 27, 52, "S.I.F. 1234");
            ExpectPageText(p, 1, 33, 109, "20");
            ExpectPageText(p, 1, 33, 121, "Fevereiro");
            ExpectPageText(p, 1, 33, 150, "2024");
        } else {
            ExpectPageText(p, 1, 23, 30, "501");
            ExpectPageText(p, 1, 28, 52, " 1234");
            ExpectPageText(p, 1, 31, 87, "03");
            ExpectPageText(p, 1, 34, 55, "DOURADOS");
            ExpectPageText(p, 1, 34, 94, "20");
        }
    }
}

TEST_F(BlocosDoFormulario, ValdrekGuideBreaksAfterNineProductsAndShowsTheOrdersObservationOnce)
{
    // Only the first row carries the order's observation; the blanks around it are trimmed when it
    // prints.
    Linhas(11, [](int i, printtest::Valores& v) {
        if (i == 1) {
            v["OBSERVACAO_CERTIFICADO"] = Variant(" OBS DO PEDIDO ");
        }
    });
    // The memo's line break splits "OBS : VER" from the next line, which is indented six blanks
    // and followed by the order's observation. After the print the form holds "VER NOTA".
    form->Memo1->SetText("VER\r\nNOTA");
    Imprime(ex_impressao_guia_transito_valdrek);
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 15, 7, "PRODUTO 1");
    ExpectPageText(p, 1, 15, 80, "      1.000,500");
    ExpectPageText(p, 1, 23, 7, "PRODUTO 9");
    // Nine products take rows 15 to 23, and row 24 stays blank.
    ExpectNothingAt(p, 1, 24, 1, 140);
    ExpectPageText(p, 1, 27, 26, "501");
    ExpectPageText(p, 1, 34, 89, "03");
    ExpectPageText(p, 1, 40, 143, "24");

    ExpectPageText(p, 2, 15, 7, "PRODUTO 10");
    ExpectPageText(p, 2, 16, 7, "PRODUTO 11");
    ExpectPageText(p, 2, 17, 6, std::string(73, '*'));
    ExpectPageText(p, 2, 18, 6, "OBS : VER");
    ExpectPageText(p, 2, 19, 6, "      NOTA OBS DO PEDIDO");
    ExpectPageText(p, 2, 27, 26, "501");
    EXPECT_EQ(form->Memo1->Text(), "VER NOTA");

    // A reprint adds the observation once more, not twice.
    Imprime(ex_impressao_guia_transito_valdrek);
    ExpectPageText(Impressora(), 2, 18, 6, "OBS : VER NOTA OBS DO PEDIDO");
    EXPECT_EQ(form->Memo1->Text(), "VER NOTA");
}

TEST_F(BlocosDoFormulario, ValdrekGuidePutsTheMemoBackWhenThePrintFails)
{
    Linhas(2, [](int, printtest::Valores& v) { v["OBSERVACAO_CERTIFICADO"] = Variant("OBS DO PEDIDO"); });
    form->Memo1->SetText("VER\r\nNOTA");
    // The report query's columns leave out the weight and quantity fields, so the print throws.
    // Memo1 still reads "VER NOTA" afterwards.
    form->Q_Relatorio->SQL().SetText(
        "SELECT ORDEM, DESCRICAO, OBSERVACAO_CERTIFICADO, CONSIGNATARIO, DESTINO FROM "
        "KAVRO.TESTE_RELATORIO ORDER BY ORDEM");
    EXPECT_THROW(Imprime(ex_impressao_guia_transito_valdrek), EDatabaseError);
    EXPECT_EQ(form->Memo1->Text(), "VER NOTA");
}

}  // namespace
