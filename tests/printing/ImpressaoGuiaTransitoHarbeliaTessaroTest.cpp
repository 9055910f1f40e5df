// The Harbelia and Tessaro transit guides through their exports, as the host calls them: their page
// settings on RDprint2, the billing date as issue date, the plant numbers of the installation's
// kavrovendas.ini, the memo's observation lines and the memo given back however the print ends.
#include <gtest/gtest.h>

#include "framework/U_FuncoesTexto.h"
#include "rtl/Exceptions.h"
#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"
#include "vcl/StdCtrls.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

class GuiaHarbeliaTessaro : public printtest::PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        Faturamento([](oracle::Call&) { return Variant::FromDateTime(EncodeDate(2024, 3, 1)); });
        Configuracao("[Impressao]\nSIF_HARBELIA=2417\nSIF_TESSARO=3095\n");
    }
    [[nodiscard]] TRDprint& P() { return *form->RDprint2; }
    void Harbelia() { Imprime(ex_impressao_guia_transito_harbelia, &TF_CertificadoInspecao::RDprint2); }
    void Tessaro() { Imprime(ex_impressao_guia_transito_tessaro, &TF_CertificadoInspecao::RDprint2); }
    // With `falha`, RDprint2's new page fails as an offline printer does.
    void NovaPaginaFalha(bool falha)
    {
        form->RDprint2->OnNewPage = [falha](TObject*) {
            if (falha) {
                throw Exception("printer offline");
            }
        };
    }
    // Report rows with the values the guides read beside the fixture's defaults.
    void Itens(int n, const std::string& observacao = "")
    {
        Linhas(n, [&observacao](int, printtest::Valores& v) {
            v["NUMERO_VOLUMES"] = Variant(4);
            v["EMBALAGEM"] = Variant("CAIXA");
            v["SIF"] = Variant("5678");
            v["PONTO_EMBARQUE"] = Variant("DOURADOS - MS");
            v["MEIO_TRANSPORTE"] = Variant("RODOVIARIO");
            v["PLACA_VEICULO"] = Variant("ABC1D23");
            v["ESTABELECIMENTO_ORIGEM"] = Variant("ORIGEM 77");
            v["CIDADE"] = Variant("PONTA PORA DO SUL DE MATO GROSSO");
            v["OBSERVACAO_CERTIFICADO"] = Variant(observacao);
        });
    }
};

// Nineteen items fill page 1; the observation (the memo, its final line break kept, and the order's)
// goes to page 2 with the last block. DIVERSOS decided before the print prints in every block and is
// cleared by a print that ends; a failing one leaves it and still trims the memo.
TEST_F(GuiaHarbeliaTessaro, HarbeliaObservationAfterAFullPageAndTheFormsStateAfterwards)
{
    Itens(19, "LOTE 5");
    for (bool falha : {false, true}) {
        SCOPED_TRACE(falha ? "the new page fails" : "a normal print");
        form->Memo1->SetText("  CARGA RESFRIADA\r\n");
        NovaPaginaFalha(falha);
        Prepara();
        form->vDiversosVerificado = true;
        form->vImprimeDiversos = true;
        const auto harbelia = [this] { Chama(ex_impressao_guia_transito_harbelia, &TF_CertificadoInspecao::RDprint2); };
        if (falha) {
            EXPECT_THROW(harbelia(), Exception);
            EXPECT_EQ(form->Memo1->Text(), "CARGA RESFRIADA");
            EXPECT_TRUE(form->vDiversosVerificado);
            EXPECT_TRUE(form->vImprimeDiversos);
            continue;
        }
        harbelia();
        EXPECT_EQ(form->Memo1->Text(), "CARGA RESFRIADA");
        EXPECT_FALSE(form->vDiversosVerificado);
        EXPECT_FALSE(form->vImprimeDiversos);
        const TRDprint& p = P();
        EXPECT_EQ(p.FonteTamanhoPadrao(), S17cpp);
        EXPECT_EQ(p.TamanhoQteLPP(), Oito);
        EXPECT_EQ(p.TamanhoQteLinhas(), 68);
        ASSERT_EQ(p.PageCount(), 2);
        ExpectPageText(p, 1, 19, 4, "PRODUTO 1");
        ExpectFonts(p, 1, 19, 4, {comp17});
        ExpectPageText(p, 1, 19, 73, "      1.000,500");
        ExpectPageText(p, 1, 19, 95, "     4,00");
        ExpectPageText(p, 1, 19, 115, "CAIXA");
        ExpectPageText(p, 1, 37, 4, "PRODUTO 19");
        ExpectNothingAt(p, 1, 38, 1, 136);
        EXPECT_TRUE(p.Find("CONTINUA...").empty());
        EXPECT_TRUE(p.Find(std::string(78, '*')).empty()) << "no closing line on a full page";
        for (int page : {1, 2}) {
            SCOPED_TRACE(page);
            ExpectPageText(p, page, 39, 19, "501");
            ExpectPageText(p, page, 39, 56, "1");
            ExpectPageText(p, page, 42, 23, "DOURADOS - MS");
            ExpectFonts(p, page, 42, 23, {comp20});
            ExpectPageText(p, page, 42, 84, "FRIG REM");
            ExpectPageText(p, page, 44, 23, "HARBELIA");
            ExpectFonts(p, page, 44, 23, {comp20});
            ExpectPageText(p, page, 44, 88, "DIVERSOS");
            ExpectPageText(p, page, 46, 33, "S.I.F.: 2417");
            ExpectPageText(p, page, 46, 88, "FRIG EMB");
            ExpectPageText(p, page, 48, 26, "RODOVIARIO");
            ExpectPageText(p, page, 48, 84, "DIVERSOS");
            ExpectPageText(p, page, 50, 23, "14:30:00");
            ExpectPageText(p, page, 50, 84, "L77 / S.I.F 5678");
            ExpectFonts(p, page, 50, 84, {comp20});
            ExpectPageText(p, page, 51, 71, "03");
            ExpectFonts(p, page, 51, 71, {comp17});
            ExpectPageText(p, page, 54, 66, "PONTA PORA DO SUL DE");
            ExpectNothingAt(p, page, 54, 86, 10);
            ExpectPageText(p, page, 54, 97, "01");
            ExpectPageText(p, page, 54, 107, "Março");
            ExpectPageText(p, page, 54, 127, "2024");
        }
        ExpectPageText(p, 1, 39, 73, "     19.009,500");
        ExpectPageText(p, 1, 39, 95, "     76,00");
        ExpectPageText(p, 2, 39, 73, "          0,000");
        ExpectPageText(p, 2, 39, 95, "      0,00");

        ExpectPageText(p, 2, 19, 4, "OBS:");
        ExpectFonts(p, 2, 19, 4, {comp17});
        ExpectPageText(p, 2, 19, 8, " " + JustificaTexto("CARGA RESFRIADA", 74));
        ExpectFonts(p, 2, 19, 9, {comp17});
        ExpectNothingAt(p, 2, 20, 4, 4);
        ExpectPageText(p, 2, 20, 8, " " + JustificaTexto(" LOTE 5", 74));
        ExpectNothingAt(p, 2, 21, 1, 136);
    }
}

// One item: the closing line on a page with room; a blank order observation leaves the memo as typed;
// no seal time and no seal number leave row 50 empty; copies of 0 print "00".
TEST_F(GuiaHarbeliaTessaro, HarbeliaWithoutObservationOrSeal)
{
    Linhas(1, [](int, printtest::Valores& v) {
        v["NUMERO_LACRE"] = Variant("");
        v["OBSERVACAO_CERTIFICADO"] = Variant("   ");
    });
    form->AdrockDateTimeEdit3->SetTime(0);
    form->edVias->SetText("0");
    Harbelia();
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 1);
    ExpectPageText(p, 1, 20, 2, std::string(78, '*'));
    ExpectFonts(p, 1, 20, 2, {normal});
    ExpectNothingAt(p, 1, 21, 1, 136);
    ExpectPageText(p, 1, 44, 88, "CLIENTE A");
    ExpectPageText(p, 1, 48, 84, "CAMPO GRANDE - MS");
    ExpectNothingAt(p, 1, 50, 1, 136);
    ExpectPageText(p, 1, 51, 71, "00");
    EXPECT_EQ(form->Memo1->Text(), "");
}

// Ten items fill page 1; the observation starts page 2 under "OBS:" at row 14, its line cut (not
// widened) to 72; the form's issue date is ignored for the billing date; the memo comes back exactly,
// also when the print fails.
TEST_F(GuiaHarbeliaTessaro, TessaroBillingDateCutLinesAndTheExactMemo)
{
    Itens(10, "LOTE 5");
    const std::string linha80 = std::string(40, 'A') + std::string(40, 'B');
    const std::string memo = "  " + linha80 + "\r\n";
    form->Memo1->SetWrapColumns(100);
    form->edit_data_emissao->SetDateTime(EncodeDate(2024, 2, 1));
    for (bool falha : {false, true}) {
        SCOPED_TRACE(falha ? "the new page fails" : "a normal print");
        form->Memo1->SetText(memo);
        NovaPaginaFalha(falha);
        if (falha) {
            EXPECT_THROW(Tessaro(), Exception);
            EXPECT_EQ(form->Memo1->Text(), memo);
            continue;
        }
        Tessaro();
        EXPECT_EQ(form->Memo1->Text(), memo);
        const TRDprint& p = P();
        EXPECT_EQ(p.FonteTamanhoPadrao(), S17cpp);
        EXPECT_EQ(p.TamanhoQteLinhas(), 50) << "only the pitch changes";
        ASSERT_EQ(p.PageCount(), 2);
        ExpectPageText(p, 1, 14, 6, "PRODUTO 1");
        ExpectPageText(p, 1, 14, 70, "      1.000,500");
        ExpectPageText(p, 1, 14, 90, "    10,00");
        ExpectPageText(p, 1, 14, 110, "CX");
        ExpectPageText(p, 1, 23, 6, "PRODUTO 10");
        EXPECT_TRUE(p.Find(std::string(74, '*')).empty());
        for (int page : {1, 2}) {
            SCOPED_TRACE(page);
            ExpectPageText(p, page, 24, 25, "501");
            ExpectPageText(p, page, 24, 52, "1");
            ExpectPageText(p, page, 24, 110, "Temp.: -18 GRAUS");
            ExpectPageText(p, page, 27, 31, "DOURADOS - MS");
            ExpectPageText(p, page, 27, 90, "FRIG REM");
            ExpectPageText(p, page, 28, 25, "TESSARO - S.I.F.: 3095");
            ExpectPageText(p, page, 28, 90, "CLIENTE A");
            ExpectPageText(p, page, 29, 35, "ORIGEM 77");
            ExpectPageText(p, page, 29, 90, "FRIG EMB");
            ExpectPageText(p, page, 30, 50, "ABC1D23");
            ExpectPageText(p, page, 30, 90, "CAMPO GRANDE - MS");
            ExpectPageText(p, page, 31, 39, "14:30:00");
            ExpectPageText(p, page, 31, 90, "L77 / S.I.F 5678");
            ExpectPageText(p, page, 32, 80, "3");
            ExpectPageText(p, page, 35, 33, std::string(22, ' ') + "DOURADOS");
            ExpectFonts(p, page, 35, 55, {normal});
            ExpectPageText(p, page, 35, 88, "01");
            ExpectPageText(p, page, 35, 99, "Março");
            ExpectPageText(p, page, 35, 126, "24");
        }
        ExpectPageText(p, 1, 24, 70, "     10.005,000");
        ExpectPageText(p, 1, 24, 90, "   100,00");
        ExpectPageText(p, 2, 24, 70, "          0,000");

        ExpectPageText(p, 2, 14, 6, "OBS:");
        ExpectFonts(p, 2, 14, 6, {comp17});
        // The memo is trimmed before the join: the order's observation follows on the same line.
        ExpectPageText(p, 2, 14, 12, " " + linha80.substr(0, 72));
        ExpectNothingAt(p, 2, 14, 85, 20);
        ExpectNothingAt(p, 2, 15, 1, 136);
    }
}

// The transfer split replaces a block value only with its box ticked and its edit filled; the
// copies print as typed, nothing when empty.
TEST_F(GuiaHarbeliaTessaro, TessaroSplitEditsCountOnlyWhenFilled)
{
    Itens(1);
    struct Caso {
        const char* nome;
        bool marcado;
        const char* marca;
        const char* remetente;
        const char* vias;
        const char* marcaImpressa;
        const char* remetenteImpresso;
    };
    const Caso casos[] = {
        {"split ticked, brand empty", true, "", "REM DESDOBRADO", "", "TESSARO - S.I.F.: 3095", "REM DESDOBRADO"},
        {"split ticked, brand filled", true, "MARCA X", "", "2", "MARCA X", "FRIG REM"},
        {"split not ticked", false, "MARCA X", "REM DESDOBRADO", "2", "TESSARO - S.I.F.: 3095", "FRIG REM"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        form->CheckBox2->SetChecked(c.marcado);
        form->edtMarca->SetText(c.marca);
        form->edtRemetente->SetText(c.remetente);
        form->edtPontoEmbarque->SetText(c.marcado ? "PONTO DESDOBRADO COM NOME LONGO" : "");
        form->edVias->SetText(c.vias);
        Tessaro();
        const TRDprint& p = P();
        ExpectPageText(p, 1, 28, 25, c.marcaImpressa);
        ExpectPageText(p, 1, 27, 90, c.remetenteImpresso);
        ExpectPageText(p, 1, 27, 31, c.marcado ? "PONTO DESDOBRADO COM" : "DOURADOS - MS");
        ExpectNothingAt(p, 1, 27, 52, 38);
        if (*c.vias == '\0') {
            ExpectNothingAt(p, 1, 32, 1, 136);
        } else {
            ExpectPageText(p, 1, 32, 80, c.vias);
        }
    }
}

// Without its plant number in kavrovendas.ini, or with one that does not fit its place on the form
// (a blank before the next field), a guide stops before it prints or changes anything, and the error
// names the key.
TEST_F(GuiaHarbeliaTessaro, AMissingOrOversizedPlantNumberStopsThePrintNamingTheKey)
{
    struct Caso {
        const char* chave;
        std::string ini;
        printtest::PrintExport exportacao;
        const char* motivo;
    };
    const Caso casos[] = {
        {"SIF_HARBELIA", "[Impressao]\nSIF_TESSARO=3095\n", ex_impressao_guia_transito_harbelia, "não foi informada"},
        {"SIF_TESSARO", "[Impressao]\nSIF_HARBELIA=2417\nSIF_TESSARO=  \n", ex_impressao_guia_transito_tessaro,
         "não foi informada"},
        {"SIF_HARBELIA", "[Impressao]\nSIF_HARBELIA=" + std::string(100000, '7') + "\n",
         ex_impressao_guia_transito_harbelia, "tem 100000 caracteres; no formulário cabem 46"},
        {"SIF_TESSARO", "[Impressao]\nSIF_TESSARO=" + std::string(47, '7') + "\n", ex_impressao_guia_transito_tessaro,
         "tem 47 caracteres; no formulário cabem 46"},
    };
    Itens(1, "LOTE 5");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.chave) + " " + c.motivo);
        Configuracao(c.ini);
        form->Memo1->SetText("MEMO ");
        try {
            Imprime(c.exportacao, &TF_CertificadoInspecao::RDprint2);
            ADD_FAILURE() << "the print went on";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.chave), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("kavrovendas.ini"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.motivo), std::string::npos) << e.Message();
        }
        const TRDprint& p = P();
        for (const TPrintedPage& pagina : p.Pages()) {
            EXPECT_TRUE(pagina.Placements.empty());
        }
        EXPECT_EQ(p.FonteTamanhoPadrao(), S10cpp);
        EXPECT_EQ(p.TamanhoQteLinhas(), 50);
        EXPECT_EQ(form->Memo1->Text(), "MEMO ");
    }
}

// The longest plant number that fits ends a blank before the next field.
TEST_F(GuiaHarbeliaTessaro, APlantNumberAsLongAsItsPlacePrintsBesideTheNextField)
{
    const std::string sif(46, '7');
    Configuracao("[Impressao]\nSIF_HARBELIA=" + sif + "\nSIF_TESSARO=" + sif + "\n");
    Itens(1);
    Harbelia();
    ExpectPageText(P(), 1, 46, 33, "S.I.F.: " + sif + " FRIG EMB");
    Tessaro();
    ExpectPageText(P(), 1, 28, 25, "TESSARO - S.I.F.: " + sif + " CLIENTE A");
}

}  // namespace
