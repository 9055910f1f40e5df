// The Drovanti and Pelkora certificates and guides through their exports: the document's own values,
// the two form models of the Drovanti guide, the observation's separators, the consignee cut to the
// Pelkora forms' box, and copies only when there are any.
#include <gtest/gtest.h>

#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

// LinhasNaCidade seeds rows with CIDADE set to DOURADOS, which the place-and-date line prints
// after 15 leading blanks.
class DrovantiPelkora : public printtest::PrintTest {
protected:
    void LinhasNaCidade(int n)
    {
        Linhas(n, [](int, printtest::Valores& v) { v["CIDADE"] = Variant("DOURADOS"); });
    }
};

// In the first form model the Drovanti guide holds nine products per page (rows 15 to 23) with row
// 24 empty, so ten products take two pages.
TEST_F(DrovantiPelkora, DrovantiGuideFirstModelNineProductsAPageAndTheDocumentsShipperBesideTheRoad)
{
    LinhasNaCidade(10);
    form->edit_embarcador->SetText("EMBARCADOR DO DOCUMENTO");
    Imprime(ex_impressao_guia_transito_drovanti);
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    // No recorded statement mentions COMESTIVEL, so the guide skips the edible query that the
    // certificates run.
    EXPECT_EQ(recording->Count("COMESTIVEL"), 0) << "the guides run no edible check";

    for (int i = 1; i <= 9; ++i) {
        ExpectPageText(p, 1, 14 + i, 8, "PRODUTO " + std::to_string(i));
    }
    ExpectPageText(p, 1, 15, 70, "      1.000,500");
    ExpectPageText(p, 1, 15, 90, "    10,00");
    ExpectPageText(p, 1, 15, 110, "CX");
    ExpectNothingAt(p, 1, 24, 1, 140);

    ExpectPageText(p, 1, 25, 25, "501");
    ExpectPageText(p, 1, 25, 57, "1");
    // Nine products at 1.000,500 and 10,00 give 9.004,500 and 90,000.
    ExpectPageText(p, 1, 25, 70, "      9.004,500");
    ExpectPageText(p, 1, 25, 90, "   90,000");
    ExpectPageText(p, 1, 25, 110, "-18 GRAUS");
    // Here the marker sits one row below the block's first row, not on it as in the Zentaro
    // certificate.
    ExpectPageText(p, 1, 26, 125, "CONTINUA...");
    ExpectFonts(p, 1, 26, 125, {comp17});
    // Kept as the paper form has it: the shipper line shows the report row's shipper, the road
    // box the document's.
    ExpectPageText(p, 1, 29, 95, "FRIG EMB");
    ExpectPageText(p, 1, 30, 30, "RODOVIARIO");
    ExpectPageText(p, 1, 30, 55, "EMBARCADOR DO DOCUMENTO");
    ExpectPageText(p, 1, 30, 90, "CAMPO GRANDE - MS");
    ExpectPageText(p, 1, 33, 78, "03");
    ExpectPageText(p, 1, 35, 50, std::string(15, ' ') + "DOURADOS,");
    ExpectPageText(p, 1, 35, 95, "07");
    ExpectPageText(p, 1, 35, 108, "Março");
    ExpectPageText(p, 1, 35, 134, "24");
    // Column 65 is where DOURADOS starts after its 15 blanks. It and the day, month and year print
    // in the normal font.
    for (int col : {65, 95, 108, 134}) {
        ExpectFonts(p, 1, 35, col, {normal});
    }

    ExpectPageText(p, 2, 15, 8, "PRODUTO 10");
    // The eight unused rows carry 128 asterisks, matching the product column's width. Row 24 stays
    // blank as on page 1.
    for (int row = 16; row <= 23; ++row) {
        ExpectPageText(p, 2, row, 8, std::string(128, '*'));
    }
    ExpectNothingAt(p, 2, 24, 1, 140);
    ExpectPageText(p, 2, 25, 70, "      1.000,500");
    ExpectNothingAt(p, 2, 26, 125, 11);
}

// A model other than the first moves everything down: twelve products in rows 16 to 27, the block
// on row 29 (12.006,000), the marker on row 30 and the place and date on row 49. Thirteen products
// therefore take two pages.
TEST_F(DrovantiPelkora, DrovantiGuideAnyOtherModelTwelveProductsFromRow16AndTheBlockDownToRow49)
{
    LinhasNaCidade(13);
    form->vModeloFormulario = 7;
    Imprime(ex_impressao_guia_transito_drovanti);
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 16, 8, "PRODUTO 1");
    ExpectPageText(p, 1, 27, 8, "PRODUTO 12");
    ExpectPageText(p, 1, 16, 114, "CX");
    ExpectPageText(p, 1, 29, 32, "501");
    ExpectPageText(p, 1, 29, 70, "     12.006,000");
    ExpectPageText(p, 1, 30, 125, "CONTINUA...");
    ExpectPageText(p, 1, 33, 103, "CLIENTE A");
    ExpectPageText(p, 1, 35, 102, "FRIG EMB");
    ExpectPageText(p, 1, 37, 28, "RODOVIARIO - ");
    ExpectPageText(p, 1, 41, 75, "03");
    ExpectPageText(p, 1, 49, 50, std::string(15, ' ') + "DOURADOS,");
    ExpectPageText(p, 1, 49, 134, "24");
    ExpectPageText(p, 2, 16, 8, "PRODUTO 13");
    ExpectPageText(p, 2, 27, 8, std::string(128, '*'));
}

// The general text A and the order's text B are joined with two blanks on certificates and none on
// guides, then padded with asterisks. The line widths are Drovanti certificate 9+123=132, Drovanti
// guide 7+121=128, Pelkora certificate 9+121=130 and Pelkora guide 7+117=124.
TEST_F(DrovantiPelkora, CertificatesJoinTheObservationSourcesWithBlanksAndGuidesWithout)
{
    Roda("UPDATE KAVRO_VEN.PEDIDO SET OBSERVACAO_CERTIFICADO = 'B' WHERE SEQUENCIAL_PEDIDO = 10;");
    Linhas(1);
    form->edObsGeral->SetText("A");
    struct Case {
        const char* name;
        printtest::PrintExport exportacao;
        int linha;
        int coluna;
        std::string esperado;
    };
    const Case cases[] = {
        {"Drovanti certificate", ex_impressao_certificado_sanitario_drovanti, 15, 5,
         "OBS: A  B" + std::string(123, '*')},
        {"Drovanti guide", ex_impressao_guia_transito_drovanti, 16, 8, "OBS: AB" + std::string(121, '*')},
        {"Pelkora certificate", ex_impressao_certificado_sanitario_pelkora, 13, 7, "OBS: A  B" + std::string(121, '*')},
        // Its lines once took 125 columns and ran one past the 136-column page.
        {"Pelkora guide", ex_impressao_guia_transito_pelkora, 13, 13, "OBS: AB" + std::string(117, '*')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Imprime(c.exportacao);
        ASSERT_EQ(Impressora().PageCount(), 1);
        ExpectPageText(Impressora(), 1, c.linha, c.coluna, c.esperado);
        ExpectFonts(Impressora(), 1, c.linha, c.coluna, {comp17});
        // Each layout must keep every placement inside its page bounds.
        ExpectEverythingOnThePage(Impressora());
    }
}

// The 40-character consignee is cut to the box's 34 characters. The Pelkora certificate cuts it
// both when printing and when storing, whether it was typed or came from the report. The Pelkora
// guide cuts only the printed text and only when typed, keeping all 40 in vConsignatario.
TEST_F(DrovantiPelkora, PelkoraCutsTheConsigneeToItsBoxTheCertificateAlwaysTheGuideOnlyWhenTyped)
{
    const std::string quarenta = "CONSIGNATARIO DE NOME MUITO COMPRIDO 40X";
    ASSERT_EQ(quarenta.size(), 40u);
    const std::string cortado = quarenta.substr(0, 34);
    struct Case {
        const char* name;
        printtest::PrintExport exportacao;
        bool digitado;
        int linha;
        int coluna;
        std::string impresso;
        std::string guardado;  // vConsignatario
    };
    const Case cases[] = {
        {"certificate, typed", ex_impressao_certificado_sanitario_pelkora, true, 27, 89, cortado, cortado},
        {"certificate, from the report", ex_impressao_certificado_sanitario_pelkora, false, 27, 89, cortado, cortado},
        {"guide, typed", ex_impressao_guia_transito_pelkora, true, 26, 104, cortado, quarenta},
        {"guide, from the report", ex_impressao_guia_transito_pelkora, false, 26, 104, quarenta, quarenta},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Roda("DELETE FROM KAVRO.TESTE_RELATORIO;");
        Linhas(1, [&](int, printtest::Valores& v) {
            if (!c.digitado) {
                v["CONSIGNATARIO"] = Variant(quarenta);
            }
        });
        // An empty edit makes the layout fall back to the report row's consignee.
        form->edit_consignatario->SetText(c.digitado ? quarenta : "");
        Imprime(c.exportacao);
        // A single trailing blank follows the printed consignee in every case.
        ExpectPageText(Impressora(), 1, c.linha, c.coluna, c.impresso + " ");
        EXPECT_EQ(form->vConsignatario, c.guardado);
    }
}

// The Pelkora guide prints the typed shipper instead of the rows' own shippers. It prints the
// typed issue date, 15 Janeiro with the two-digit year 23. It holds twelve products per page (rows
// 12 to 23), with the marker on the block's row 24.
TEST_F(DrovantiPelkora, PelkoraGuideTakesTheDocumentsValuesAndPlacesTheSplitsBrand)
{
    Linhas(13, [](int i, printtest::Valores& v) {
        v["MARCA"] = Variant("BOI");
        v["REMETENTE"] = Variant("REMETENTE " + std::to_string(i));
    });
    form->edit_remetente->SetText("REMETENTE DIGITADO");
    form->edit_data_emissao->SetDate(EncodeDate(2023, 1, 15));
    Imprime(ex_impressao_guia_transito_pelkora);
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    EXPECT_EQ(recording->Count("COMESTIVEL"), 0);
    ExpectPageText(p, 1, 12, 13, "PRODUTO 1");
    ExpectPageText(p, 1, 23, 13, "PRODUTO 12");
    // The marker shares the block's first row.
    ExpectPageText(p, 1, 24, 33, "501");
    ExpectPageText(p, 1, 24, 75, "     12.006,000");
    ExpectPageText(p, 1, 24, 125, "CONTINUA...");
    ExpectPageText(p, 1, 25, 100, "REMETENTE DIGITADO");
    ExpectPageText(p, 1, 26, 34, "BOI");
    ExpectPageText(p, 1, 33, 84, "15");
    ExpectPageText(p, 1, 33, 95, "Janeiro");
    ExpectPageText(p, 1, 33, 132, "23");
    ExpectPageText(p, 2, 12, 13, "PRODUTO 13");

    // With the split box checked, the typed split brand replaces the rows' brand and starts four
    // columns further left.
    form->CheckBox2->SetChecked(true);
    form->edtMarca->SetText("MARCA DO DESDOBRAMENTO");
    Imprime(ex_impressao_guia_transito_pelkora);
    ExpectPageText(Impressora(), 1, 26, 30, "MARCA DO DESDOBRAMENTO");
}

TEST_F(DrovantiPelkora, CertificatesRunTheirEdibleCheckAndStopWithoutProducts)
{
    Roda("DELETE FROM KAVRO_VEN.ITEM_SAIDA_PRODUTO;");
    Linhas(1);
    // The check's first line as written, its trailing blank included.
    const std::pair<printtest::PrintExport, const char*> cases[] = {
        {ex_impressao_certificado_sanitario_drovanti,
         "SELECT /*PRG#8936*/ DISTINCT NVL(PROD.COMESTIVEL, 0) COMESTIVEL \n"},
        {ex_impressao_certificado_sanitario_pelkora,
         "SELECT /*PRG#8992*/ DISTINCT NVL(PROD.COMESTIVEL, 0) COMESTIVEL \n"},
    };
    for (const auto& [exportacao, consulta] : cases) {
        SCOPED_TRACE(consulta);
        dialogs.Answer("Não há produtos para imprimir!", mrOk);
        EXPECT_THROW(Imprime(exportacao), EAbort);
        EXPECT_EQ(recording->Count(consulta), 1);
        EXPECT_TRUE(Impressora().Page(1).Placements.empty());
        // Stopping on no products leaves the entry lots unstamped.
        EXPECT_EQ(recording->Count("KAVRO_PCP.LOTE_ENTRADA"), 0);
    }
}

TEST_F(DrovantiPelkora, NoCopiesPrintWhenThereAreNoneButTheZentaroGuidesDoes)
{
    Linhas(1);
    // A copy count of zero: the four layouts below leave their two-column copies field blank.
    form->edVias->SetText("0");
    struct Case {
        const char* name;
        printtest::PrintExport exportacao;
        int linha;
        int coluna;
    };
    const Case cases[] = {
        {"Drovanti certificate", ex_impressao_certificado_sanitario_drovanti, 31, 61},
        {"Drovanti guide", ex_impressao_guia_transito_drovanti, 33, 78},
        {"Pelkora certificate", ex_impressao_certificado_sanitario_pelkora, 31, 64},
        {"Pelkora guide", ex_impressao_guia_transito_pelkora, 30, 87},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Imprime(c.exportacao);
        ExpectNothingAt(Impressora(), 1, c.linha, c.coluna, 2);
    }
    Imprime(ex_ImpressaoGuiaTransitoZentaro);
    // The Zentaro guide prints the zero copy count zero-padded, as "00".
    ExpectPageText(Impressora(), 1, 34, 70, "00");
}

}  // namespace
