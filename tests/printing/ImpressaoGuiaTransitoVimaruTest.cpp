// The Vimaru transit guide through its export: the per-product composition statement in place of
// the host's report, the observation inside the item area of every full page and filling the
// last, the block with the official stamp and the DIVERSOS columns.
#include <gtest/gtest.h>

#include "db/Query.h"
#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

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
    NotaFiscal(1001, 20);
    NotaFiscal(1002, 10);
    const std::string memo(200, 'M');
    form->Memo1->SetText("  " + memo + "\r\n");
    form->vQtdeSelecionados = 2;
    Imprime();
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 3);
    const std::string asteriscos(126, '*');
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
        ExpectPageText(p, page, 27, 76, "     12.006,000");
        ExpectPageText(p, page, 27, 96, "   120,00");
    }
    ExpectPageText(p, 3, 12, 5, "ITEM 1002-5");
    ExpectPageText(p, 3, 17, 5, "ITEM 1002-10");
    ExpectPageText(p, 3, 18, 5, asteriscos);
    ExpectPageText(p, 3, 19, 5, linha2);
    ExpectPageText(p, 3, 20, 5, linha3);
    for (int row = 21; row <= 26; ++row) {
        ExpectPageText(p, 3, row, 5, std::string(126, 'X'));
    }
    ExpectPageText(p, 3, 27, 76, "      6.003,000");
    EXPECT_TRUE(p.Find("CONTINUA...").empty());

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
    EXPECT_EQ(form->Q_Relatorio->SQL().Count(), 1);
}

TEST_F(VimaruGuia, EmptyMemoClosesTheListAndTheEditsOverrideOutsideTheSenderRule)
{
    NotaFiscal(1001, 3);
    form->edit_consignatario->SetText(" ");
    form->edit_remetente->SetText("REM DIGITADO");
    form->edit_embarcador->SetText("   ");
    form->edit_data_emissao->SetDate(EncodeDate(2024, 1, 5));
    Imprime();
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 1);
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

}  // namespace
