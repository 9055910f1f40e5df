// Orders grouped by number with their items in a sub-report, as the order print lays them out:
// the group bands around each order, the items reopened per order with their per-row formats and
// sums, a new page switched by the group header's after-print, a group kept together, and texts
// through edit masks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/ClientDataSet.h"
#include "reports/ppDBCtrls.h"
#include "reports/ppPrinter.h"
#include "reports/ppReport.h"
#include "reports/ppSubRpt.h"
#include "support/ReportExpect.h"

namespace {

class GroupReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The captured printer keeps pages between prints, so each test starts from an empty one
        // and counts only its own pages.
        ReportPrinter().Clear();
        pedidos = Dataset({{"NUMERO", ftInteger}, {"CNPJ", ftString}, {"OBS", ftString}});
        itens = Dataset({{"PEDIDO", ftInteger}, {"PRODUTO", ftString}, {"PRECO", ftFloat}});
        pipePedidos = new TppDBPipeline(&form);
        pipePedidos->SetDataSet(pedidos);
        pipeItens = new TppDBPipeline(&form);
        pipeItens->SetDataSet(itens);
        // The items pipeline does not open its data source itself. The dataset is already open
        // from CreateDataSet, and the filter set in the group header decides which rows the child
        // report walks.
        pipeItens->SetOpenDataSource(false);

        relatorio = new TppReport(&form);
        relatorio->SetName("relatorio");
        relatorio->SetDataPipeline(pipePedidos);
        relatorio->SetDeviceType(dtPrinter);
        relatorio->SetShowPrintDialog(false);
        auto* header = new TppHeaderBand(relatorio);
        header->SetHeight(10);
        Label(header, "Pedidos de Venda", 0);

        grupo = new TppGroup(relatorio);
        // The group breaks each time NUMERO changes. Pedido appends one order record per number,
        // so each group holds a single detail row, and that row's subreport lists the order's
        // items.
        grupo->SetBreakName("NUMERO");
        grupo->HeaderBand()->SetHeight(6);
        Label(grupo->HeaderBand(), "Pedido", 0);
        Text(grupo->HeaderBand(), pipePedidos, "NUMERO", 20);
        // Each order's header puts the items on that order, as a reopened query would.
        grupo->HeaderBand()->BeforePrint = [this](TObject*) {
            // For order 7 the filter reads "PEDIDO = 7". It takes the number from the orders row
            // current when the group header prints, so it has to run before the detail band's
            // subreport reads the items.
            itens->SetFilter("PEDIDO = " + pedidos->FieldByName("NUMERO")->AsString());
            itens->SetFiltered(true);
        };
        grupo->FooterBand()->SetHeight(6);
        // The footer prints the order's OBS after the subreport. The first test expects it below
        // the TOTAL line of the same order.
        Text(grupo->FooterBand(), pipePedidos, "OBS", 0);

        auto* detalhe = new TppDetailBand(relatorio);
        detalhe->SetHeight(5);
        // The subreport fills the 5 mm detail band. It grows with its title, item rows and
        // summary, as the expected text of the first test shows.
        auto* sub = new TppSubReport(detalhe);
        sub->SetBounds(0, 0, 190, 5);
        TppChildReport* filho = sub->Report();
        filho->SetDataPipeline(pipeItens);
        auto* titulo = new TppTitleBand(filho);
        titulo->SetHeight(5);
        Label(titulo, "Produto", 0);
        auto* linha = new TppDetailBand(filho);
        linha->SetHeight(5);
        Text(linha, pipeItens, "PRODUTO", 0);
        // Keeping the price text lets a test swap its display format row by row from its band's
        // BeforePrint.
        preco = Text(linha, pipeItens, "PRECO", 60);
        auto* total = new TppSummaryBand(filho);
        total->SetHeight(5);
        Label(total, "TOTAL", 0);
        // The sum sits in the child's summary band and reads the filtered items, so it restarts
        // for each order. Worked example: 1.5 + 2.125 = 3.625, which prints as "3,63" under
        // "#,0.00".
        soma = new TppDBCalc(total);
        soma->SetBounds(60, 0, 40, 4);
        soma->SetDataPipeline(pipeItens);
        soma->SetDataField("PRECO");
        soma->SetDisplayFormat("#,0.00");
    }

    void TearDown() override { ReportPrinter().Clear(); }

    // String fields get a size of 40 and other types keep the default size. CreateDataSet leaves
    // the dataset open and empty for Pedido to append to.
    TClientDataSet* Dataset(const std::vector<std::pair<const char*, TFieldType>>& fields)
    {
        auto* ds = new TClientDataSet(&form);
        for (const auto& [name, type] : fields) {
            if (type == ftString) {
                ds->FieldDefs().Add(name, type, 40);
            } else {
                ds->FieldDefs().Add(name, type);
            }
        }
        ds->CreateDataSet();
        return ds;
    }
    static TppLabel* Label(TppBand* band, const std::string& caption, double left)
    {
        auto* label = new TppLabel(band);
        label->SetCaption(caption);
        label->SetBounds(left, 0, 50, 4);
        return label;
    }
    static TppDBText* Text(TppBand* band, TppDBPipeline* pipe, const std::string& field, double left)
    {
        auto* text = new TppDBText(band);
        text->SetBounds(left, 0, 50, 4);
        text->SetDataPipeline(pipe);
        text->SetDataField(field);
        return text;
    }
    void Pedido(int numero, const std::string& obs, const std::vector<std::pair<std::string, double>>& produtos)
    {
        // Appends one order, then its items tagged with the same number. Every order carries the
        // same CNPJ, which the edit-mask test prints.
        pedidos->Append();
        pedidos->FieldByName("NUMERO")->SetAsInteger(numero);
        pedidos->FieldByName("CNPJ")->SetAsString("12345678000190");
        pedidos->FieldByName("OBS")->SetAsString(obs);
        pedidos->Post();
        for (const auto& [produto, valor] : produtos) {
            itens->Append();
            itens->FieldByName("PEDIDO")->SetAsInteger(numero);
            itens->FieldByName("PRODUTO")->SetAsString(produto);
            itens->FieldByName("PRECO")->SetAsFloat(valor);
            itens->Post();
        }
    }
    // The first page whose dump holds `text`, or 0.
    static int PaginaDe(const std::string& text)
    {
        const auto& pages = ReportPrinter().Pages();
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pages[i].Text().find(text) != std::string::npos) {
                // Page numbers are 1-based, so 0 can mean "not found".
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    }
    static std::vector<std::string> Itens(int count, const std::string& prefix)
    {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) {
            // Builds prefix1 to prefixN. With "item " these are "item 1" up to "item 40".
            names.push_back(prefix + std::to_string(i));
        }
        return names;
    }

    // Every dataset, pipeline and report in the fixture takes form as its owner.
    TComponent form{nullptr};
    TClientDataSet* pedidos = nullptr;
    TClientDataSet* itens = nullptr;
    TppDBPipeline* pipePedidos = nullptr;
    TppDBPipeline* pipeItens = nullptr;
    TppReport* relatorio = nullptr;
    TppGroup* grupo = nullptr;
    TppDBText* preco = nullptr;
    TppDBCalc* soma = nullptr;
};

TEST_F(GroupReportTest, EachOrderPrintsItsHeaderItsOwnItemsWithTheirSumAndItsFooterOnItsLastRow)
{
    Pedido(7, "entregar cedo", {{"alcatra", 1.5}, {"picanha", 2.125}});
    Pedido(9, "sem obs", {{"costela", 10}});
    // A price with more than two decimals prints with four, the others with two.
    preco->Band()->BeforePrint = [this](TObject*) {
        const double v = itens->FieldByName("PRECO")->AsFloat();
        // Worked example: 2.125 * 100 = 212.5 and the int cast gives 212, so the values differ and
        // the price gets four decimals ("2,1250"). 1.5 * 100 = 150 equals its cast, so it gets two
        // ("1,50").
        preco->SetDisplayFormat(v * 100 != static_cast<int>(v * 100) ? "#,0.0000" : "#,0.00");
    };
    relatorio->Print();
    ASSERT_EQ(ReportPrinter().Pages().size(), 1U);
    const std::string text = ReportPrinter().PageText(0);
    EXPECT_EQ(text,
              "Pedidos de Venda\nPedido 7\nProduto\nalcatra 1,50\npicanha 2,1250\nTOTAL 3,63\nentregar cedo\n"
              "Pedido 9\nProduto\ncostela 10,00\nTOTAL 10,00\nsem obs\n");
    // The pipeline's dataset is back where it was.
    EXPECT_EQ(pedidos->FieldByName("NUMERO")->AsInteger(), 9);
}

TEST_F(GroupReportTest, TheHeadersAfterPrintDecidesWhetherTheNextOrderStartsANewPage)
{
    for (int n = 1; n <= 5; ++n) {
        Pedido(n, "obs " + std::to_string(n), {{"p" + std::to_string(n), 1}});
    }
    // Two orders a page: every second header asks for a new page before the next order.
    int contagem = 1;
    // Resets the switch and the counter at the start of each Print, so a second print does not
    // inherit the last order's setting.
    relatorio->BeforePrint = [&](TObject*) {
        grupo->SetNewPage(false);
        contagem = 1;
    };
    grupo->HeaderBand()->AfterPrint = [&](TObject*) {
        ++contagem;
        // Trace: order 1 raises the count to 2 and leaves NewPage off. Order 2 raises it to 3,
        // turns NewPage on and resets the count to 1, so order 3 opens page 2. Order 3 turns it
        // off again. This gives pages 1, 1, 2, 2 and 3.
        grupo->SetNewPage(contagem >= 3);
        if (contagem >= 3) {
            contagem = 1;
        }
    };
    relatorio->Print();
    ASSERT_EQ(ReportPrinter().Pages().size(), 3U);
    const int esperado[] = {1, 1, 2, 2, 3};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(PaginaDe("obs " + std::to_string(n)), esperado[n - 1]) << n;
    }

    // On for every order: one a page, and no empty first page.
    ReportPrinter().Clear();
    // The after-print handler is removed, so nothing turns NewPage off between orders.
    grupo->HeaderBand()->AfterPrint = nullptr;
    relatorio->BeforePrint = [&](TObject*) { grupo->SetNewPage(true); };
    relatorio->Print();
    EXPECT_EQ(ReportPrinter().Pages().size(), 5U);
    // A new page asked for before the first order still lands on page 1, not after a blank page.
    EXPECT_EQ(PaginaDe("obs 1"), 1);
}

TEST_F(GroupReportTest, AnOrderKeptTogetherMovesWholeToTheNextPageAndOneTallerThanAPageStillPrintsWhole)
{
    Pedido(1, "fim 1", {{"a", 1}});
    std::vector<std::pair<std::string, double>> muitos;
    for (const std::string& n : Itens(40, "item ")) {
        muitos.emplace_back(n, 1);
    }
    Pedido(2, "fim 2", muitos);
    // 40 items of 6 mm do not fit below the first order but fit on a page of their own.
    TppBand* linha = preco->Band();
    // At 6 mm a row, 40 items take 240 mm of rows. Together with the first order they need two
    // pages.
    linha->SetHeight(6);

    relatorio->Print();
    ASSERT_EQ(ReportPrinter().Pages().size(), 2U);
    EXPECT_EQ(PaginaDe("Pedido 2"), 1) << "without keep-together the order's header stays under the first";

    ReportPrinter().Clear();
    // With keep-together on, order 2 must start on page 2 with its header, first item and footer,
    // while order 1 ends on page 1.
    grupo->SetKeepTogether(true);
    relatorio->Print();
    ASSERT_EQ(ReportPrinter().Pages().size(), 2U);
    EXPECT_TRUE(PageHasLine(ReportPrinter().Pages()[0], "fim 1"));
    EXPECT_EQ(PaginaDe("Pedido 2"), 2);
    EXPECT_EQ(PaginaDe("item 1 "), 2);
    EXPECT_EQ(PaginaDe("fim 2"), 2);

    // Taller than a page: it leaves the first page and goes on over the next ones, every item once.
    ReportPrinter().Clear();
    // At 12 mm a row the 40 items need 480 mm, more than any one page holds. Keep-together still
    // moves the order off page 1 and lets it run on over at least two more pages.
    linha->SetHeight(12);
    relatorio->Print();
    const auto& pages = ReportPrinter().Pages();
    ASSERT_GE(pages.size(), 3U);
    EXPECT_TRUE(PageLacksLine(pages[0], "Pedido 2"));
    EXPECT_TRUE(PageHasLine(pages.back(), "fim 2"));
    std::string all;
    for (const TppPage& p : pages) {
        all += p.Text();
    }
    for (const std::string& n : Itens(40, "item ")) {
        // The trailing space keeps "item 1 " from matching "item 10 ". An equal first and last
        // position shows each item is printed exactly once.
        EXPECT_EQ(all.find(n + " "), all.rfind(n + " ")) << n;
        EXPECT_NE(all.find(n + " "), std::string::npos) << n;
    }
}

TEST_F(GroupReportTest, ATextFieldPrintsThroughItsEditMask)
{
    Pedido(1, "", {});
    auto* cnpj = Text(grupo->HeaderBand(), pipePedidos, "CNPJ", 100);
    // The mask has three parts split by ';': the pattern, a flag and the blank character. The
    // table below shows what each combination prints.
    cnpj->SetDisplayFormat("99.999.999/9999-99;0;_");
    relatorio->Print();
    EXPECT_TRUE(PageHasLine(ReportPrinter().Pages().at(0), "1 12.345.678/0001-90"));

    const struct {
        const char* mask;
        const char* value;
        const char* shown;
    } casos[] = {
        {"99.999.999/9999-99;0;_", "12345678000190", "12.345.678/0001-90"},
        {"99.999.999/9999-99;0;_", "1234567", "12.345.67_/____-__"},
        {"99.999.999/9999-99;0;_", "12.345.678/0001-90", "12.345.678/0001-90"},
        {"99.999.999/9999-99;0; ", "", "  .   .   /    -  "},
        {"(99) 9999-9999;1;_", "(67) 3421-0000", "(67) 3421-0000"},
        {"\\A-999;0;_", "12", "A-12_"},
        {">LL-999;0;*", "AB1", "AB-1**"},
    };
    // Each row of the table is checked through FormatMaskText. A short value leaves its unfilled
    // positions as the blank character ("1234567" gives "12.345.67_/____-__"). A value that
    // already carries the literals keeps them. '\\A' prints a literal A.
    for (const auto& c : casos) {
        EXPECT_EQ(FormatMaskText(c.mask, c.value), c.shown) << c.mask << " " << c.value;
    }
}

}  // namespace
