// The VimaruNorte transit guide through its export: the block from the report row, the origin's
// column by where the page ends, and the memo's eight lines of filler, the memo given back.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/U_FuncoesTexto.h"
#include "rtl/Exceptions.h"
#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"
#include "vcl/StdCtrls.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

class VimaruNorteGuia : public printtest::PrintTest {
protected:
    void Imprime() { PrintTest::Imprime(ex_impressao_guia_transito_vimarunorte, &TF_CertificadoInspecao::RDprint2); }
    [[nodiscard]] TRDprint& P() { return *form->RDprint2; }

    void Itens(int n)
    {
        Linhas(n, [](int, printtest::Valores& v) {
            v["ESTABELECIMENTO_ORIGEM"] = Variant("ORIGEM 77");
            v["SIF"] = Variant("5678");
        });
    }
    // The memo's display lines of `texto` followed by the guide's filler, as the guide prints them.
    [[nodiscard]] std::vector<std::string> LinhasComEnchimento(const std::string& texto)
    {
        const std::string antes = form->Memo1->Text();
        form->Memo1->SetText(texto + ReplicaTexto(" X", 584));
        std::vector<std::string> linhas;
        for (int i = 0; i < std::min(8, form->Memo1->Lines().Count()); ++i) {
            linhas.push_back(" " + JustificaTexto(form->Memo1->Lines()[i], 74));
        }
        form->Memo1->SetText(antes);
        return linhas;
    }
    // Whether `texto` was placed at (row, col) on `page`, in [normal].
    [[nodiscard]] bool Colocado(int page, int row, int col, const std::string& texto)
    {
        const auto& placements = P().Page(page).Placements;
        return std::any_of(placements.begin(), placements.end(), [&](const TPlacement& p) {
            return p.Row == row && p.Col == col && p.Text == texto && p.Fonts == TFonte{normal};
        });
    }
};

TEST_F(VimaruNorteGuia, AnEmptyMemoPrintsEightLinesOfFillerAndStaysEmpty)
{
    Itens(3);
    Imprime();
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 1);
    ExpectPageText(p, 1, 11, 9, "PRODUTO 1");
    ExpectPageText(p, 1, 13, 97, "    10,00");
    ExpectPageText(p, 1, 14, 9, std::string(74, '*'));
    ExpectFonts(p, 1, 14, 9, {normal});
    const std::vector<std::string> linhas = LinhasComEnchimento("");
    ASSERT_EQ(linhas.size(), 8U);
    EXPECT_TRUE(Colocado(1, 15, 9, "OBS:"));
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Colocado(1, 15 + i, 9, linhas[i]));
    }
    ExpectNothingAt(p, 1, 23, 1, 136);
    // Every value from the report row and the edits; the last block ends after the list.
    ExpectPageText(p, 1, 24, 22, "501");
    ExpectPageText(p, 1, 24, 76, "      3.001,500");
    ExpectPageText(p, 1, 24, 96, "     30,00");
    ExpectPageText(p, 1, 24, 116, "-18 GRAUS");
    ExpectPageText(p, 1, 26, 86, "FRIG REM");
    ExpectPageText(p, 1, 27, 86, "CLIENTE A");
    ExpectPageText(p, 1, 28, 30, "ORIGEM 77");
    ExpectNothingAt(p, 1, 28, 24, 6);
    ExpectPageText(p, 1, 28, 86, "FRIG EMB");
    ExpectPageText(p, 1, 30, 86, "L77 / S.I.F 5678");
    ExpectPageText(p, 1, 31, 61, "03");
    ExpectPageText(p, 1, 34, 78, "07");
    ExpectPageText(p, 1, 34, 88, "Março");
    ExpectPageText(p, 1, 34, 128, "24");
    EXPECT_TRUE(p.Find("CONTINUA...").empty());
    EXPECT_EQ(form->Memo1->Text(), "");
}

// A page ended by the items has the origin at column 24; the observation's page at 30. The memo
// gets the user's text back also when the print fails at the page break.
TEST_F(VimaruNorteGuia, TheOriginFollowsWhereThePageEndsAndTheMemoComesBackHoweverThePrintEnds)
{
    Itens(13);
    for (bool falha : {false, true}) {
        SCOPED_TRACE(falha ? "the new page fails" : "a normal print");
        form->Memo1->SetText("CARGA ");
        form->RDprint2->OnNewPage = [falha](TObject*) {
            if (falha) {
                throw Exception("sem papel");
            }
        };
        if (falha) {
            EXPECT_THROW(Imprime(), Exception);
            EXPECT_EQ(form->Memo1->Text(), "CARGA ");
            continue;
        }
        Imprime();
        const TRDprint& p = P();
        ASSERT_EQ(p.PageCount(), 2);
        ExpectPageText(p, 1, 28, 24, "ORIGEM 77");
        ExpectNothingAt(p, 1, 28, 33, 6);  // "ORIGEM 77" from column 30 would reach 38
        ExpectPageText(p, 2, 11, 9, "PRODUTO 13");
        ExpectPageText(p, 2, 12, 9, std::string(74, '*'));
        const std::vector<std::string> linhas = LinhasComEnchimento("CARGA");
        EXPECT_TRUE(Colocado(2, 13, 9, "OBS:"));
        EXPECT_TRUE(Colocado(2, 13, 9, linhas[0]));
        EXPECT_TRUE(Colocado(2, 20, 9, linhas[7]));
        ExpectPageText(p, 2, 28, 30, "ORIGEM 77");
        EXPECT_EQ(form->Memo1->Text(), "CARGA ");
    }
}

}  // namespace
