// The standalone certificate and guide through their exports, as the host calls them with its
// standalone-certificate form: the typed items, the edits as typed, the observation and its "X"
// filler, and no statement of their own.
#include <gtest/gtest.h>

#include "db/Query.h"
#include "printing/common/U_CertificadoInspecaoAvulsa.h"
#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"

namespace {

using printtest::ExpectFonts;
using printtest::ExpectNothingAt;

// Fixture for the standalone certificate and guide. SetUp builds the form and types all fourteen
// edits, Itens inserts the typed items, Imprime reopens the queries, opens the printer and calls
// an export, and TearDown frees the form.
class Avulso : public printtest::PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // The form is created with a nullptr owner, so nothing else frees it; TearDown frees it
        // explicitly.
        avulso = NewForm<TF_CertificadoInspecaoAvulsa>(nullptr);
        // Each edit is paired with the text the tests look for. For example, Edit8's "7001" is
        // expected at row 24, column 22 of the certificate and at row 27, column 18 of the guide,
        // and Edit10's "0" and Edit11's "GRAUS" appear together as "0 GRAUS".
        const std::pair<TEdit*, const char*> edits[] = {
            {avulso->Edit2, "CONSIG AV"}, {avulso->Edit3, "CAMINHAO"},  {avulso->Edit4, "DESTINO AV"},
            {avulso->Edit5, "10:15"},     {avulso->Edit6, "LACRE 9"},   {avulso->Edit7, "2"},
            {avulso->Edit8, "7001"},      {avulso->Edit9, "U"},         {avulso->Edit10, "0"},
            {avulso->Edit11, "GRAUS"},    {avulso->Edit12, "PONTO AV"}, {avulso->Edit13, "REM AV"},
            {avulso->Edit14, "ORIGEM 5"}, {avulso->Edit15, "EMB AV"},
        };
        for (const auto& [edit, texto] : edits) {
            edit->SetText(texto);
        }
    }
    void TearDown() override
    {
        // If NewForm threw, the pointer is still nullptr and there is nothing to free. Nulling it
        // afterwards keeps a second call from freeing the form twice.
        if (avulso != nullptr) {
            avulso->Free();
            avulso = nullptr;
        }
        // The form is freed before the base fixture tears down.
        PrintTest::TearDown();
    }

    // `n` typed items "ITEM i" of 2,5 volumes and 100 kg each.
    void Itens(int n)
    {
        // Every row weighs 100 and has 2.5 volumes, so 12 rows total 1.200,000 and 30,00. A count
        // of zero inserts nothing.
        for (int i = 1; i <= n; ++i) {
            // Only the description is bound; weight, volume and nature are literals in the
            // statement.
            oracle::Binds b{{"DESCRICAO", Variant("ITEM " + std::to_string(i))}};
            Host().Execute(
                "INSERT INTO KAVRO_VEN.TEMP_CERTIFICADO_AVULSA (DESCRICAO, PESO, VOLUME, NATUREZA) VALUES (:DESCRICAO, "
                "100, 2.5, 'SC')",
                b);
        }
    }

    void Imprime(printtest::PrintExport exportacao)
    {
        // The company query is replaced by one that returns only company 1's city, under the
        // DESCRICAO_CIDADE alias; the guide's "DOURADOS" comes from it.
        avulso->Q_Empresa->Close();
        avulso->Q_Empresa->SQL().SetText(
            "SELECT CIDADE DESCRICAO_CIDADE FROM KAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
        avulso->Q_Empresa->Open();
        // Closing and reopening makes the certificate query see the rows that Itens inserted after
        // the form was made.
        avulso->Q_Certificado_Avulsa->Close();
        avulso->Q_Certificado_Avulsa->Open();
        // The list is cleared after the queries open, so any statement recorded from here on was
        // run by the export; the tests expect the list to stay empty.
        recording->Statements.clear();
        TRDprint& p = *avulso->RDprint1;
        p.Abrir();
        // Fecha closes the printer when Imprime returns or the export throws, so every print ends
        // with the printer closed.
        struct Fecha {
            TRDprint& p;
            ~Fecha() { p.Fechar(); }
        } fecha{p};
        exportacao(&avulso);
    }

    [[nodiscard]] const TRDprint& P() const { return *avulso->RDprint1; }

    TF_CertificadoInspecaoAvulsa* avulso = nullptr;
};

// Page 1 holds items on rows 11 to 22, which is twelve items. Its totals are therefore 12 × 100 =
// 1.200,000 and 12 × 2.5 = 30,00, and ITEM 13 goes overleaf.
TEST_F(Avulso, CertificateOfThirteenItemsEndsInAFrameOfXLines)
{
    Itens(13);
    Imprime(ex_impressao_certificado_sanitario_avulso_quellan);
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 11, 9, "ITEM 1");
    ExpectPageText(p, 1, 11, 76, "        100,000");
    ExpectPageText(p, 1, 11, 97, "      2,50");
    ExpectPageText(p, 1, 11, 110, "SC");
    ExpectPageText(p, 1, 22, 124, "CONTINUA...");
    ExpectPageText(p, 1, 24, 22, "7001");
    ExpectPageText(p, 1, 24, 52, "U");
    ExpectPageText(p, 1, 24, 76, "      1.200,000");
    ExpectPageText(p, 1, 24, 97, "     30,00");
    ExpectPageText(p, 1, 24, 116, "0 GRAUS");
    ExpectPageText(p, 1, 26, 86, "REM AV");
    ExpectPageText(p, 1, 27, 86, "CONSIG AV");
    ExpectPageText(p, 1, 28, 36, "ORIGEM 5");
    ExpectPageText(p, 1, 28, 86, "EMB AV");
    ExpectPageText(p, 1, 29, 29, "CAMINHAO");
    ExpectPageText(p, 1, 29, 86, "DESTINO AV");
    ExpectPageText(p, 1, 30, 30, "10:15");
    // The seal is followed by " / " and the origin edit's text.
    ExpectPageText(p, 1, 30, 86, "LACRE 9 / ORIGEM 5");
    ExpectPageText(p, 1, 31, 61, "2");
    ExpectPageText(p, 1, 34, 76, "07");
    ExpectPageText(p, 1, 34, 86, "Março");
    ExpectPageText(p, 1, 34, 126, "24");

    ExpectPageText(p, 2, 11, 9, "ITEM 13");
    // The closing line of 73 asterisks sits on the row right after the last item, in the normal
    // font. X filler then covers rows 13 to 22.
    ExpectPageText(p, 2, 12, 9, std::string(73, '*'));
    ExpectFonts(p, 2, 12, 9, {normal});
    for (int row = 13; row <= 22; ++row) {
        ExpectPageText(p, 2, row, 9, std::string(126, 'X'));
    }
    ExpectNothingAt(p, 2, 23, 1, 136);
    // Page 2's totals count only ITEM 13.
    ExpectPageText(p, 2, 24, 76, "        100,000");
    ExpectPageText(p, 2, 24, 97, "      2,50");
    // The export ran no SQL statement of its own.
    EXPECT_TRUE(recording->Statements.empty());
}

// Eleven items take rows 11 to 21 and the closing line takes row 22, the last item row. The
// observation has no row left, so it starts page 2.
TEST_F(Avulso, CertificateItemsEndingOnTheEleventhRowSendTheObservationToANewPage)
{
    Itens(11);
    avulso->Memo1->SetText("VER NOTA");
    Imprime(ex_impressao_certificado_sanitario_avulso_quellan);
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 21, 9, "ITEM 11");
    ExpectPageText(p, 1, 22, 9, std::string(73, '*'));
    // The marker stands on the last item's row, 21, instead of row 22.
    ExpectPageText(p, 1, 21, 124, "CONTINUA...");
    ExpectPageText(p, 1, 24, 76, "      1.100,000");
    // The memo is filled with X to 126 characters: 8 + 118.
    ExpectPageText(p, 2, 11, 9, "VER NOTA" + std::string(118, 'X'));
    for (int row = 12; row <= 22; ++row) {
        ExpectPageText(p, 2, row, 9, std::string(126, 'X'));
    }
    ExpectNothingAt(p, 2, 23, 1, 136);
    // Page 2 holds no items, so its totals are zero.
    ExpectPageText(p, 2, 24, 76, "          0,000");
}

TEST_F(Avulso, GuideWithAMemoOfTwoHundredCharactersPrintsOBSAndItsFiller)
{
    Itens(3);
    // The blanks at both ends are trimmed. The 122 A's follow "OBS:" on row 16, and the 78 B's are
    // filled with 48 X to reach 126 on row 17.
    avulso->Memo1->SetText(" " + std::string(122, 'A') + std::string(78, 'B') + " ");
    Imprime(ex_impressao_guia_transito_avulso_quellan);
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 1);
    ExpectPageText(p, 1, 12, 5, "ITEM 1");
    ExpectPageText(p, 1, 12, 96, "     2,50");
    ExpectPageText(p, 1, 12, 115, "SC");
    // In the guide, three items take rows 12 to 14, and the closing line of 74 asterisks follows
    // on row 15.
    ExpectPageText(p, 1, 15, 5, std::string(74, '*'));
    ExpectFonts(p, 1, 15, 5, {normal});
    ExpectPageText(p, 1, 16, 5, "OBS:" + std::string(122, 'A'));
    ExpectPageText(p, 1, 17, 5, std::string(78, 'B') + std::string(48, 'X'));
    for (int row = 18; row <= 25; ++row) {
        ExpectPageText(p, 1, row, 5, std::string(126, 'X'));
    }
    ExpectNothingAt(p, 1, 26, 1, 136);
    ExpectPageText(p, 1, 27, 18, "7001");
    // Guide totals: 3 × 2.5 = 7,50.
    ExpectPageText(p, 1, 27, 96, "     7,50");
    ExpectPageText(p, 1, 29, 28, "PONTO AV");
    ExpectPageText(p, 1, 31, 28, "CARIMBO OFICIAL");
    ExpectPageText(p, 1, 32, 35, "ORIGEM 5");
    ExpectPageText(p, 1, 37, 74, "2");
    ExpectPageText(p, 1, 39, 72, "DOURADOS");
    ExpectPageText(p, 1, 39, 128, "2024");
    EXPECT_TRUE(recording->Statements.empty());
}

// Fourteen items take rows 12 to 25 and the closing line takes row 26. "OBS:" therefore starts
// page 2 at row 12, filled with 119 X after "VER".
TEST_F(Avulso, GuideItemsOnTheFourteenthRowSendTheObservationToANewPage)
{
    Itens(14);
    avulso->Memo1->SetText("VER");
    Imprime(ex_impressao_guia_transito_avulso_quellan);
    const TRDprint& p = P();
    ASSERT_EQ(p.PageCount(), 2);
    ExpectPageText(p, 1, 25, 5, "ITEM 14");
    ExpectPageText(p, 1, 26, 5, std::string(74, '*'));
    ExpectPageText(p, 1, 27, 18, "7001");
    // On page 1's block row, nothing prints before the number at column 18.
    ExpectNothingAt(p, 1, 27, 1, 17);
    ExpectPageText(p, 2, 12, 5, "OBS:VER" + std::string(119, 'X'));
    ExpectPageText(p, 2, 25, 5, std::string(126, 'X'));
    ExpectNothingAt(p, 2, 26, 1, 136);
    ExpectPageText(p, 2, 27, 76, "          0,000");
}

}  // namespace
