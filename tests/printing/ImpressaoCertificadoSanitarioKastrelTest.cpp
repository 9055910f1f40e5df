// The Kastrel certificate through its export: RDprint1's reduced page, the values by Imp, the
// observation of the memo and the order after a full page, and the billing date as issue date.
#include <gtest/gtest.h>

#include <algorithm>

#include "rtl/Exceptions.h"
#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

class Kastrel : public printtest::PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        Faturamento([this](oracle::Call&) { return faturamento_; });
    }
    void Imprime()
    {
        PrintTest::Imprime(ex_impressao_certificado_sanitario_kastrel, &TF_CertificadoInspecao::RDprint1);
    }
    [[nodiscard]] TRDprint& P() { return *form->RDprint1; }
    // Whether `texto` went to (row, col) of `page` through Imp.
    [[nodiscard]] bool PorImp(int page, int row, int col, const std::string& texto)
    {
        const auto& placements = P().Page(page).Placements;
        return std::any_of(placements.begin(), placements.end(), [&](const TPlacement& p) {
            return p.Row == row && p.Col == col && p.Text == texto && p.Call == TChamadaImpressao::Imp;
        });
    }

    Variant faturamento_ = Variant::FromDateTime(EncodeDate(2024, 3, 1));
};

TEST_F(Kastrel, TenItemsAndAnObservationTakeTwoPagesOnTheReducedPage)
{
    Linhas(10);
    form->Memo1->SetText("OBS TESTE");
    Imprime();
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 12, 4, "PRODUTO 1");
    ExpectFonts(p, 1, 12, 4, {comp17});
    EXPECT_TRUE(PorImp(1, 12, 55, " 1.000,500"));
    EXPECT_TRUE(PorImp(1, 12, 66, "  10,00"));
    EXPECT_TRUE(PorImp(1, 12, 78, "CX"));
    ExpectPageText(p, 1, 21, 4, "PRODUTO 10");
    EXPECT_TRUE(PorImp(1, 22, 4, "CONTINUA..."));
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(PorImp(page, 24, 12, "501"));
        EXPECT_TRUE(PorImp(page, 26, 18, "FRIG REM"));
        EXPECT_TRUE(PorImp(page, 26, 56, "CLIENTE A"));
        ExpectPageText(p, page, 27, 17, "KASTREL - SIF");
        EXPECT_TRUE(PorImp(page, 28, 23, "KASTREL"));
        EXPECT_TRUE(PorImp(page, 32, 55, "3"));
    }
    // No page totals anywhere in the block.
    EXPECT_TRUE(p.Find("10.005,000").empty());
    EXPECT_TRUE(PorImp(2, 12, 4, "OBS TESTE"));
    EXPECT_TRUE(p.Find(std::string(90, '*')).empty());
    EXPECT_EQ(p.TamanhoQteLinhas(), 44);
    EXPECT_EQ(p.TamanhoQteColunas(), 94);
    EXPECT_EQ(p.FonteTamanhoPadrao(), S10cpp);
}

// The issue date: the billing date, today's for a NULL one, the form's own when it is set (then the
// billing statement does not run).
TEST_F(Kastrel, TheIssueDateIsTheBillingDateUnlessTheFormGivesOne)
{
    struct Caso {
        const char* nome;
        Variant faturamento;
        TDateTime edit;
        const char *dia, *mes, *ano;
        int consultas;
    };
    const Caso casos[] = {
        {"the billing date", Variant::FromDateTime(EncodeDate(2024, 3, 1)), 0, "01", "Março", "24", 1},
        {"a NULL billing date", Variant::Null(), 0, "07", "Março", "24", 1},
        {"the form's date", Variant::FromDateTime(EncodeDate(2024, 3, 1)), EncodeDate(2023, 11, 5), "05", "Novembro",
         "23", 0},
    };
    Linhas(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        faturamento_ = c.faturamento;
        form->edit_data_emissao->SetDateTime(c.edit);
        recording->Statements.clear();
        Imprime();
        const TRDprint& p = P();
        EXPECT_TRUE(PorImp(1, 34, 66, c.dia));
        EXPECT_TRUE(PorImp(1, 34, 71, c.mes));
        EXPECT_TRUE(PorImp(1, 34, 89, c.ano));
        EXPECT_EQ(recording->Count("pkg_nota_saida.data_faturamento"), c.consultas);
        ExpectPageText(p, 1, 13, 3, std::string(90, '*'));
    }
}

}  // namespace
