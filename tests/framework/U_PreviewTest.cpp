// The report preview driven as its user would: the report generated once the page box has the
// focus, paging by the box and the keys, zoom, printing and closing, on a six-page report whose
// page is taller than the viewer.
#include <gtest/gtest.h>

#include <memory>

#include "db/ClientDataSet.h"
#include "framework/U_Preview.h"
#include "reports/ppDBCtrls.h"
#include "reports/ppPrinter.h"
#include "support/VclFixture.h"

namespace {

class PreviewTest : public VclFixture {
protected:
    void SetUp() override
    {
        ReportPrinter().Clear();
        linhas = new TClientDataSet(&dono);
        linhas->FieldDefs().Add("LINHA", ftInteger);
        linhas->CreateDataSet();
        // Seven rows of 40 mm fill a page: 42 rows make six.
        for (int i = 1; i <= 42; ++i) {
            linhas->Append();
            linhas->FieldByName("LINHA")->SetAsInteger(i);
            linhas->Post();
        }
        auto* pipeline = new TppDBPipeline(&dono);
        pipeline->SetDataSet(linhas);
        relatorio = new TppReport(&dono);
        relatorio->SetName("Relatorio");
        relatorio->SetDataPipeline(pipeline);
        relatorio->BeforePrint = [this](TObject*) {
            ++geracoes;
            if (falhaNaGeracao) {
                falhaNaGeracao = false;
                throw Exception("O gerador falhou");
            }
        };
        auto* detalhe = new TppDetailBand(relatorio);
        detalhe->SetHeight(40);
        auto* texto = new TppDBText(detalhe);
        texto->SetName("Linha");
        texto->SetDataPipeline(pipeline);
        texto->SetDataField("LINHA");
        Application->OnException = [this](TObject*, const Exception& e) { erros.push_back(e.Message()); };
    }
    void TearDown() override
    {
        VclFixture::TearDown();
        ReportPrinter().Clear();
    }
    // Opens the preview on the report; `script` acts on it while it is open.
    void Visualiza(FormScript script)
    {
        modals.On("TF_Preview", std::move(script));
        F_Preview = NewForm<TF_Preview>(Application);
        const std::unique_ptr<TF_Preview, void (*)(TF_Preview*)> preview(F_Preview, [](TF_Preview* f) { f->Free(); });
        preview->Execute(relatorio);
    }

    TComponent dono{nullptr};
    TClientDataSet* linhas = nullptr;
    TppReport* relatorio = nullptr;
    int geracoes = 0;
    bool falhaNaGeracao = false;
    std::vector<std::string> erros;
};

TEST_F(PreviewTest, ShowingGeneratesOnceWithTheFocusInThePageBoxAndEscCloses)
{
    Visualiza([this](FormDriver& d) {
        auto& f = static_cast<TF_Preview&>(d.Form());
        EXPECT_EQ(d.FocusedName(), "NumEdit1");
        EXPECT_EQ(geracoes, 1);
        EXPECT_TRUE(f.Gerado());
        EXPECT_EQ(f.NumEdit1->Value(), 1);
        EXPECT_EQ(f.ppViewer1->PageCount(), 6);
        EXPECT_EQ(f.L_Status->Caption(), "Página 1 de 6");
        // The first zoom item is selected without running the zoom change.
        EXPECT_EQ(f.AdrockComboBox1->ItemIndex(), 0);
        EXPECT_EQ(f.ppViewer1->ZoomSetting(), TppZoomSetting::zsPageWidth);
        EXPECT_GT(f.ppViewer1->VertScrollBar().Range(), f.ppViewer1->VertScrollBar().VisibleSize());

        // Coming back into the page box does not generate again.
        d.Focus("AdrockComboBox1").Focus("NumEdit1");
        EXPECT_EQ(geracoes, 1);
        d.Key(VK_ESCAPE);
    });
    EXPECT_EQ(F_Preview, nullptr);
    EXPECT_EQ(relatorio->PageCount(), 6);  // the caller's report is still whole
}

TEST_F(PreviewTest, ThePageBoxAndTheKeysTurnAndScrollThePages)
{
    Visualiza([](FormDriver& d) {
        auto& f = static_cast<TF_Preview&>(d.Form());
        TppViewer& viewer = *f.ppViewer1;

        d.Type("NumEdit1", "5").Key(VK_RETURN);
        EXPECT_EQ(viewer.AbsolutePageNo(), 5);
        EXPECT_EQ(f.L_Status->Caption(), "Página 5 de 6");
        d.Type("NumEdit1", "2").Key(VK_TAB);
        EXPECT_EQ(viewer.AbsolutePageNo(), 2);
        d.Type("NumEdit1", "9").Key(VK_RETURN);
        EXPECT_EQ(viewer.AbsolutePageNo(), 6);  // out of range: the last page
        EXPECT_EQ(f.NumEdit1->Value(), 6);

        // Page Down scrolls ten steps at a time, then shows the next page from its top.
        d.Key(VK_HOME, {ssCtrl});
        EXPECT_EQ(viewer.AbsolutePageNo(), 1);
        TppScrollBar& vertical = viewer.VertScrollBar();
        const int passo = 10 * vertical.Increment();
        int toques = 0;
        while (viewer.AbsolutePageNo() == 1 && toques < 100) {
            const int antes = vertical.Position();
            d.Key(VK_NEXT);
            ++toques;
            if (viewer.AbsolutePageNo() == 1) {
                EXPECT_EQ(vertical.Position(), std::min(antes + passo, vertical.MaxPosition()));
            }
        }
        EXPECT_EQ(viewer.AbsolutePageNo(), 2);
        EXPECT_EQ(vertical.Position(), 0);
        EXPECT_GT(toques, 2);
        EXPECT_EQ(f.NumEdit1->Value(), 2);

        // Page Up at the top of page 3 shows page 2 from its bottom.
        d.Type("NumEdit1", "3").Key(VK_RETURN).Key(VK_PRIOR);
        EXPECT_EQ(viewer.AbsolutePageNo(), 2);
        EXPECT_EQ(vertical.Position(), vertical.MaxPosition());

        // Home and End alone scroll within the page; with Ctrl they go to the first and last page.
        d.Key(VK_HOME);
        EXPECT_EQ(vertical.Position(), 0);
        EXPECT_EQ(viewer.AbsolutePageNo(), 2);
        d.Key(VK_END);
        EXPECT_EQ(vertical.Position(), vertical.MaxPosition());
        d.Key(VK_END, {ssCtrl});
        EXPECT_EQ(viewer.AbsolutePageNo(), 6);
        d.Key(VK_HOME, {ssCtrl});
        EXPECT_EQ(viewer.AbsolutePageNo(), 1);
        d.Key(VK_DOWN);
        EXPECT_EQ(vertical.Position(), vertical.Increment());

        d.Click("SpeedButton6");
        EXPECT_EQ(viewer.AbsolutePageNo(), 6);
        d.Click("SpeedButton4");
        EXPECT_EQ(viewer.AbsolutePageNo(), 5);
        d.Click("B_Sair");
    });
}

TEST_F(PreviewTest, ZoomChoicesSetTheViewerAndGiveTheFocusBackToThePageBox)
{
    Visualiza([](FormDriver& d) {
        auto& f = static_cast<TF_Preview&>(d.Form());
        TppViewer& viewer = *f.ppViewer1;
        const int larguraDaPagina = viewer.CalculatedZoom();
        d.Pick("AdrockComboBox1", "Tamanho Normal");
        EXPECT_EQ(viewer.CalculatedZoom(), 100);
        EXPECT_EQ(d.FocusedName(), "NumEdit1");
        d.Pick("AdrockComboBox1", "50%");
        EXPECT_EQ(viewer.CalculatedZoom(), 50);
        d.Pick("AdrockComboBox1", "100%");
        EXPECT_EQ(viewer.CalculatedZoom(), 100);
        EXPECT_EQ(d.FocusedName(), "NumEdit1");
        d.Pick("AdrockComboBox1", "Página Inteira");
        EXPECT_EQ(viewer.ZoomSetting(), TppZoomSetting::zsWholePage);
        EXPECT_LE(viewer.VertScrollBar().Range(), viewer.VertScrollBar().VisibleSize());
        d.Pick("AdrockComboBox1", "Largura da Página");
        EXPECT_EQ(viewer.CalculatedZoom(), larguraDaPagina);
        d.Key(VK_ESCAPE);
    });
}

// Where the whole page fits, its top is its bottom: every Page Down turns the page, every Page Up
// turns it back.
TEST_F(PreviewTest, WhereTheWholePageFitsPageDownAndUpTurnThePages)
{
    for (const char* zoom : {"Página Inteira", "10%", "25%"}) {
        SCOPED_TRACE(zoom);
        Visualiza([zoom](FormDriver& d) {
            auto& f = static_cast<TF_Preview&>(d.Form());
            TppViewer& viewer = *f.ppViewer1;
            d.Pick("AdrockComboBox1", zoom);
            ASSERT_EQ(viewer.VertScrollBar().MaxPosition(), 0);
            for (int pagina = 2; pagina <= 6; ++pagina) {
                d.Key(VK_NEXT);
                EXPECT_EQ(viewer.AbsolutePageNo(), pagina);
            }
            EXPECT_EQ(f.L_Status->Caption(), "Página 6 de 6");
            EXPECT_EQ(f.NumEdit1->Value(), 6);
            d.Key(VK_NEXT);
            EXPECT_EQ(viewer.AbsolutePageNo(), 6) << "the last page stays";
            d.Key(VK_PRIOR).Key(VK_PRIOR);
            EXPECT_EQ(viewer.AbsolutePageNo(), 4);
            d.Key(VK_ESCAPE);
        });
    }
}

TEST_F(PreviewTest, PrintingAsksThePrintDialogAndAFailingGenerationLeavesThePreviewOpen)
{
    falhaNaGeracao = true;
    Visualiza([this](FormDriver& d) {
        auto& f = static_cast<TF_Preview&>(d.Form());
        EXPECT_EQ(erros, std::vector<std::string>{"O gerador falhou"});
        EXPECT_FALSE(f.Gerado());
        EXPECT_EQ(f.ppViewer1->PageCount(), 0);
        // The next time the page box takes the focus the report is generated.
        d.Focus("AdrockComboBox1").Focus("NumEdit1");
        EXPECT_EQ(f.ppViewer1->PageCount(), 6);

        dialogs.AnswerWith([](TDialogRequest& r) {
            EXPECT_EQ(r.Kind, dkPrint);
            EXPECT_EQ(r.ToPage, 6);
            return mrCancel;
        });
        d.Key("Ctrl+P");
        EXPECT_TRUE(ReportPrinter().Jobs().empty());
        dialogs.Answer(mrOk);
        d.Click("B_Imprime");
        ASSERT_EQ(ReportPrinter().Jobs().size(), 1u);
        EXPECT_EQ(ReportPrinter().Jobs()[0].DeviceType, "Printer");
        EXPECT_EQ(ReportPrinter().Jobs()[0].Pages.size(), 6u);
        d.Click("B_Sair");
    });
}

}  // namespace
