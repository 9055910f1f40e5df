// The generated listing built from the three kinds of grid: where its columns go, when the page
// turns landscape, which columns print and how they align, the company's logo and what the
// preview is handed.
#include <gtest/gtest.h>

#include "db/ClientDataSet.h"
#include "framework/U_Listagem5.h"
#include "grid/BandedTableView.h"
#include "grid/Grid.h"
#include "reports/QuickRpt.h"
#include "support/Bases.h"
#include "support/ReportExpect.h"
#include "vcl/DBGrids.h"

using basestest::BasesTest;

namespace {

// A 1 by 1 PNG.
const std::string kLogo(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\nIDATx\x9c"
    "c\0\1\0\0\5\0\1\r\n-\xb4\0\0\0\0IEND\xae\x42`\x82",
    67);

// Each test gets a one-row dataset on a form and a fresh TF_Listagem5. Grade builds a TDBGrid from
// field and width pairs, Esquerdas lists the Left of each band item, and Alinhamento reads a
// detail item's alignment.
class ListagemTest : public BasesTest {
protected:
    void SetUp() override
    {
        BasesTest::SetUp();
        form = NewForm<TForm>(Application);
        dados = new TClientDataSet(form);
        dados->FieldDefs().Add("CODIGO", ftInteger);
        dados->FieldDefs().Add("NOME", ftString, 30);
        dados->FieldDefs().Add("VALOR", ftFloat);
        dados->FieldDefs().Add("EMISSAO", ftDateTime);
        dados->CreateDataSet();
        dados->Append();
        dados->FieldByName("CODIGO")->SetAsInteger(7);
        dados->FieldByName("NOME")->SetAsString("ANA");
        dados->FieldByName("VALOR")->SetAsFloat(12.5);
        dados->FieldByName("EMISSAO")->SetAsDateTime(EncodeDate(2026, 3, 2));
        dados->Post();
        fonte = new TDataSource(form);
        fonte->SetDataSet(dados);
        // Tests delete and recreate this object to build a second report from a fresh layout.
        listagem = new TF_Listagem5(Application);
    }
    void TearDown() override
    {
        // It is deleted before the base teardown.
        delete listagem;
        BasesTest::TearDown();
    }

    // Columns are added in the order given, and a field may appear twice, as in the landscape
    // case.
    TDBGrid* Grade(const std::vector<std::pair<std::string, int>>& colunas)
    {
        auto* grade = new TDBGrid(form);
        grade->SetParent(form);
        grade->SetDataSource(fonte);
        for (const auto& [campo, largura] : colunas) {
            TColumn* c = grade->Columns().Add();
            c->SetFieldName(campo);
            c->SetWidth(largura);
        }
        return grade;
    }
    std::vector<int> Esquerdas(TQRBand* band)
    {
        std::vector<int> lefts;
        for (int i = 0; i < band->ItemCount(); ++i) {
            lefts.push_back(band->Items(i)->Left());
        }
        return lefts;
    }
    TppTextAlignment Alinhamento(int coluna)
    {
        // The cast takes each detail item to be a TQRCustomLabel.
        return static_cast<TQRCustomLabel*>(listagem->DetailBand1->Items(coluna))->Alignment();
    }

    TForm* form = nullptr;
    TClientDataSet* dados = nullptr;
    TDataSource* fonte = nullptr;
    TF_Listagem5* listagem = nullptr;
};

TEST_F(ListagemTest, ColumnsGoTenUnitsApartAndAColumnThatDoesNotFitTurnsThePageOnce)
{
    listagem->CriaRelatorio(Grade({{"CODIGO", 100}, {"NOME", 200}, {"VALOR", 80}}));
    // Each column starts at the previous left plus its width plus 10: 1, then 1+100+10=111, then
    // 111+200+10=321.
    EXPECT_EQ(Esquerdas(listagem->ColumnHeaderBand1), (std::vector<int>{1, 111, 321}));
    EXPECT_EQ(Esquerdas(listagem->DetailBand1), (std::vector<int>{1, 111, 321}));
    EXPECT_EQ(listagem->Page().Orientation(), TppOrientation::poPortrait);
    // The portrait layout is a 718-wide band and a 38-pixel left margin, with footer items at 393
    // and 451.
    EXPECT_EQ(listagem->DetailBand1->Width(), 718);
    EXPECT_EQ(listagem->LeftMarginPixels(), 38);
    EXPECT_EQ(listagem->QRLabel5->Left(), 393);
    EXPECT_EQ(listagem->QRSysData1->Left(), 451);

    // The third column ends past 718: landscape, the footer's date and page items 328 further on.
    // The fourth ends past 1046 and is left out; the fifth, narrower, is tried at the same place.
    delete listagem;
    listagem = new TF_Listagem5(Application);
    // The third column, at 621, ends at 921, which is past 718, so the page turns landscape and
    // the width becomes 1046.
    listagem->CriaRelatorio(
        Grade({{"CODIGO", 300}, {"NOME", 300}, {"VALOR", 300}, {"EMISSAO", 300}, {"VALOR", 100}, {"NOME", 10}}));
    EXPECT_EQ(listagem->Page().Orientation(), TppOrientation::poLandscape);
    EXPECT_EQ(listagem->DetailBand1->Width(), 1046);
    // The item at 931 is the fifth column, VALOR 100, ending at 1031. The sixth would start at
    // 1041 and end at 1051, past 1046, so only four items remain.
    EXPECT_EQ(Esquerdas(listagem->DetailBand1), (std::vector<int>{1, 311, 621, 931}));
    // The shift of 328 is 1046 minus 718.
    EXPECT_EQ(listagem->QRLabel5->Left(), 393 + 328);
    EXPECT_EQ(listagem->QRSysData1->Left(), 451 + 328);
    EXPECT_EQ(listagem->QRLabel6->Left(), 624 + 328);
    EXPECT_EQ(listagem->QRLabel4->Left(), 0);
    // The header band carries the same four columns as the detail band.
    EXPECT_EQ(listagem->ColumnHeaderBand1->ItemCount(), 4);
}

TEST_F(ListagemTest, EachKindOfGridHasItsColumnsItsAlignmentsAndItsHiddenColumns)
{
    // A data grid prints every column; only numbers go right.
    TDBGrid* grade = Grade({{"CODIGO", 50}, {"NOME", 50}, {"VALOR", 50}, {"EMISSAO", 50}});
    // The hidden NOME column is still printed, so four items remain.
    grade->Columns()[1]->SetVisible(false);
    listagem->CriaRelatorio(grade);
    ASSERT_EQ(listagem->DetailBand1->ItemCount(), 4);
    // CODIGO and VALOR are numbers and go right; NOME and EMISSAO go left.
    EXPECT_EQ(Alinhamento(0), TppTextAlignment::taRightJustify);
    EXPECT_EQ(Alinhamento(1), TppTextAlignment::taLeftJustify);
    EXPECT_EQ(Alinhamento(2), TppTextAlignment::taRightJustify);
    EXPECT_EQ(Alinhamento(3), TppTextAlignment::taLeftJustify);

    auto* cxGrid = new TcxGrid(form);
    cxGrid->SetParent(form);
    auto* tabela = cxGrid->CreateView<TcxGridDBTableView>();
    tabela->DataController().SetDataSource(fonte);
    auto* bandas = cxGrid->CreateView<TcxGridDBBandedTableView>();
    bandas->DataController().SetDataSource(fonte);
    bandas->Bands().Add();
    for (const char* campo : {"CODIGO", "NOME", "VALOR", "EMISSAO"}) {
        TcxGridDBColumn* c = tabela->CreateColumn();
        c->DataBinding().SetFieldName(campo);
        c->SetCaption(std::string("T ") + campo);
        c->SetWidth(50);
        TcxGridDBBandedColumn* b = bandas->CreateColumn();
        b->DataBinding().SetFieldName(campo);
        b->SetCaption(std::string("B ") + campo);
        b->SetWidth(50);
        b->Position().SetBandIndex(0);
    }
    // Column 1 is hidden in both views.
    tabela->Columns(1)->SetVisible(false);
    bandas->Columns(1)->SetVisible(false);

    // A table view prints every column; texts and date-times go right as well.
    delete listagem;
    listagem = new TF_Listagem5(Application);
    listagem->CriaRelatorio(tabela);
    ASSERT_EQ(listagem->DetailBand1->ItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Alinhamento(i), TppTextAlignment::taRightJustify) << i;
    }
    // Headers take the column caption, even for the hidden column.
    EXPECT_EQ(static_cast<TQRLabel*>(listagem->ColumnHeaderBand1->Items(1))->Caption(), "T NOME");

    // A banded view prints only what it shows.
    delete listagem;
    listagem = new TF_Listagem5(Application);
    listagem->CriaRelatorio(bandas);
    // The banded view skips the hidden column: three headers, and the second is VALOR.
    ASSERT_EQ(listagem->ColumnHeaderBand1->ItemCount(), 3);
    EXPECT_EQ(static_cast<TQRLabel*>(listagem->ColumnHeaderBand1->Items(1))->Caption(), "B VALOR");
    EXPECT_EQ(static_cast<TQRDBText*>(listagem->DetailBand1->Items(1))->DataField(), "VALOR");

    // A view without a dataset builds nothing.
    delete listagem;
    listagem = new TF_Listagem5(Application);
    // With no data source, no detail items are built.
    tabela->DataController().SetDataSource(nullptr);
    listagem->CriaRelatorio(tabela);
    EXPECT_EQ(listagem->DetailBand1->ItemCount(), 0);
}

TEST_F(ListagemTest, TheCompanysLogoLoadsOncePerReportAndAMissingOneIsSilent)
{
    HostRun("INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'FRIGORIFICO')");
    // The session state selects company 1, whose row has no logo yet.
    host->SetState("KAVRO.PKG_KAVRO.EMPRESA", Variant(1));
    listagem->CriaRelatorio(Grade({{"NOME", 100}}));
    listagem->Prepare();
    ASSERT_EQ(listagem->PageCount(), 1);
    EXPECT_TRUE(listagem->Pages()[0].Images().empty());
    EXPECT_TRUE(PageHasLine(listagem->Pages()[0], "ANA"));
    EXPECT_TRUE(dialogs.Shown().empty());
    // No image and no dialog show that a missing logo is silent. Tag 1 marks the lookup as done.
    EXPECT_EQ(listagem->QRImage1->Tag(), 1);

    // The tag keeps a report from asking again; a new report finds the logo.
    oracle::Binds binds{{"LOGO", Variant::FromBlob(kLogo)}};
    host->Execute("UPDATE KAVRO_FIS.EMPRESA SET LOGOTIPO = :LOGO WHERE CODIGO_EMPRESA = 1", binds);
    // The logo now exists, but this report's Tag is already 1, so no image appears.
    listagem->Prepare();
    EXPECT_TRUE(listagem->Pages()[0].Images().empty());
    delete listagem;
    listagem = new TF_Listagem5(Application);
    listagem->CriaRelatorio(Grade({{"NOME", 100}}));
    // A fresh report looks the logo up again, and the page carries the stored bytes under
    // QRImage1.
    listagem->Prepare();
    ASSERT_EQ(listagem->Pages()[0].Images().size(), 1u);
    EXPECT_EQ(listagem->Pages()[0].Images()[0].Bytes, kLogo);
    EXPECT_EQ(listagem->Pages()[0].Images()[0].Name, "QRImage1");
}

}  // namespace
