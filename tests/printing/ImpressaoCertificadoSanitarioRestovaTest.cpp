// The Restova sanitary certificate through its export: the page it sets and keeps, its own
// geometry, sender and origin, and the date of the edible form's page-break blocks.
#include <gtest/gtest.h>

#include "LoteFixture.h"
#include "shell/KavroVendas.h"

namespace {

using printtest::ExpectNothingAt;

// The fixture comes from LoteTest, and Imprime passes no page to PrintTest::Imprime, so the
// results are read from Impressora() rather than from a form component.
class Restova : public lotetest::LoteTest {
protected:
    void Imprime() { PrintTest::Imprime(ex_impressao_certificado_sanitario_restova); }
};

TEST_F(Restova, TwelveNonEdibleItemsWithFourObservationLinesOnItsOwnPage)
{
    Comestivel(0);
    // The 400-character text comes back as rows 31 to 34: 120 'A', 120 'C' and 40 'D' (400 = 3 ×
    // 120 + 40), so it fills four observation lines.
    Itens(12, Texto(400));
    form->edit_remetente->SetText("REMETENTE DIGITADO");
    form->EdtSIF->SetText("5555");
    // Off the edible form the temperature shares row 39 with the sender: "0" leaves it out.
    form->edGrau1->SetText("0");
    Imprime();
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 24, 8, "PRODUTO 1");
    ExpectPageText(p, 1, 24, 78, "      1.000,500");
    ExpectPageText(p, 1, 24, 100, "     10,00");
    ExpectPageText(p, 1, 24, 119, "CX");
    ExpectPageText(p, 1, 30, 8, "PRODUTO 7");
    // The observation lines and the footer block repeat on both pages.
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        ExpectPageText(p, page, 31, 8, std::string(120, 'A'));
        ExpectPageText(p, page, 33, 8, std::string(120, 'C'));
        ExpectPageText(p, page, 34, 8, std::string(40, 'D'));
        ExpectNothingAt(p, page, 35, 1, 155);
        ExpectPageText(p, page, 39, 106, "FRIGORIFICO RESTOVA LTDA");
        // Column 130 is where the temperature would sit on row 39, and "0" keeps those ten columns
        // empty.
        ExpectNothingAt(p, page, 39, 130, 10);
        ExpectPageText(p, page, 43, 49, "SIF - 1234");
        ExpectPageText(p, page, 45, 36, "ROD: ABC1D23");
        ExpectNothingAt(p, page, 45, 48, 1);
        ExpectPageText(p, page, 47, 110, "L77");
        ExpectPageText(p, page, 53, 86, "20");
    }
    ExpectPageText(p, 2, 24, 8, "PRODUTO 8");
    ExpectPageText(p, 2, 28, 8, "PRODUTO 12");
    ExpectRiscadas(2, 29, 30);
    // Page 2 holds items 8 to 12, and its total is five times the 1.000,500 of one item.
    ExpectPageText(p, 2, 36, 78, "      5.002,500");

    // These are the page settings the export leaves on RDprint1: 57 lines, 155 columns, Oito and
    // S20cpp.
    const TRDprint& r = *form->RDprint1;
    EXPECT_EQ(r.TamanhoQteLinhas(), 57);
    EXPECT_EQ(r.TamanhoQteColunas(), 155);
    EXPECT_EQ(r.TamanhoQteLPP(), Oito);
    EXPECT_EQ(r.FonteTamanhoPadrao(), S20cpp);
}

TEST_F(Restova, TheEdibleFormsPageBreakBlockShowsTodayUnlessTheCompanyPrintsItsData)
{
    Itens(17);
    Imprime();
    ASSERT_EQ(Impressora().PageCount(), 2);
    ExpectPageText(Impressora(), 1, 53, 101, "07");
    ExpectPageText(Impressora(), 1, 53, 115, "Março");
    // With the switch off, only the page-break block on page 1 shows today's date; page 2 shows
    // the other date.
    ExpectPageText(Impressora(), 2, 53, 101, "20");
    ExpectPageText(Impressora(), 2, 53, 115, "Fevereiro");

    Roda("UPDATE KAVRO_VEN.PARAMETROS SET IMPRIME_DADOS_CERTIFICADO = 1;");
    Imprime();
    ExpectPageText(Impressora(), 1, 53, 101, "20");
}

TEST_F(Restova, AStopOnNoProductsLeavesThePageAsItWas)
{
    Roda("DELETE FROM KAVRO_VEN.ITEM_SAIDA_PRODUTO;");
    Itens(1);
    // The four page settings are read before the print so they can be compared once the export
    // aborts.
    const TRDprint& r = *form->RDprint1;
    const int linhas = r.TamanhoQteLinhas();
    const int colunas = r.TamanhoQteColunas();
    const TTamanhoQteLPP lpp = r.TamanhoQteLPP();
    const TFonteTamanhoPadrao passo = r.FonteTamanhoPadrao();
    // The answer is queued before Imprime so that the "no products" message gets mrOk, and the
    // export then stops with EAbort.
    dialogs.Answer("Não há produtos para imprimir!", mrOk);
    EXPECT_THROW(Imprime(), EAbort);
    EXPECT_EQ(r.TamanhoQteLinhas(), linhas);
    EXPECT_EQ(r.TamanhoQteColunas(), colunas);
    EXPECT_EQ(r.TamanhoQteLPP(), lpp);
    EXPECT_EQ(r.FonteTamanhoPadrao(), passo);
}

}  // namespace
