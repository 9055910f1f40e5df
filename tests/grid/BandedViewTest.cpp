// A banded view: fixed bands at their sides, hidden bands and columns not shown, columns placed
// and moved within their bands.
#include <gtest/gtest.h>

#include "GridFixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each test starts from a banded view bound to the fixture's source, with four bands added in the
// order right, Pedido, hidden, left. The bands' fixed kinds, not this order, decide where they
// show, so the left band appears first and the right band last.
class BandedViewTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        banded = grid->CreateView<TcxGridDBBandedTableView>();
        banded->SetName("view_Pedido");
        level->SetGridView(banded);
        banded->DataController().SetDataSource(source);
        right = banded->Bands().Add();
        right->SetFixedKind(fkRight);
        right->SetWidth(51);
        pedido = banded->Bands().Add();
        pedido->SetCaption("Pedido");
        hidden = banded->Bands().Add();
        hidden->SetVisible(false);
        left = banded->Bands().Add();
        left->SetFixedKind(fkLeft);
        left->SetWidth(392);
    }

    // Puts a new column into a band by the band's index. Columns of one band show in the order
    // they were added, so the left band shows "Nº Pedido" before "Encomenda".
    TcxGridDBBandedColumn* add(TcxGridBand* band, const std::string& field, const std::string& caption)
    {
        TcxGridDBBandedColumn* c = banded->CreateColumn();
        c->DataBinding().SetFieldName(field);
        c->SetCaption(caption);
        c->Position().SetBandIndex(band->Index());
        return c;
    }

    TcxGridDBBandedTableView* banded = nullptr;
    TcxGridBand* right = nullptr;
    TcxGridBand* pedido = nullptr;
    TcxGridBand* hidden = nullptr;
    TcxGridBand* left = nullptr;
};

TEST_F(BandedViewTest, ShowsFixedBandsAtTheirSidesAndHidesHiddenOnes)
{
    add(right, "VALOR", "Imprime");
    add(pedido, "NOME", "Nome");
    TcxGridDBBandedColumn* situacao = add(pedido, "SITUACAO", "Situação");
    add(hidden, "SITUACAO", "Oculta");
    TcxGridDBBandedColumn* seq = add(left, "SEQ", "Nº Pedido");
    TcxGridDBBandedColumn* encomenda = add(left, "NOME", "Encomenda");

    EXPECT_EQ(grid->ActiveView(), banded);
    // Expected captions run left band, Pedido, right band, and the hidden band's "Oculta" is
    // missing. VALOR shows with a comma separator, and blank where the field is empty.
    EXPECT_TRUE(GridShows(*banded, {"Nº Pedido", "Encomenda", "Nome", "Situação", "Imprime"},
                          Rows{{"1", "beta", "beta", "Pendente", "10,5"},
                               {"2", "Alfa", "Alfa", "Cancelado", "1200"},
                               {"3", "gama", "gama", "Faturado", ""},
                               {"4", "alfa", "alfa", "Pendente", "3,25"},
                               {"5", "Delta", "Delta", "Aprovado", "0"}}));

    // The screen switches a column and a caption at run time; the band order stays.
    encomenda->SetVisible(false);
    situacao->SetCaption("Situação Pedido");
    // Hiding the band hides both its columns without touching their own Visible, so situacao's
    // visible index becomes -1 while seq keeps 0.
    pedido->SetVisible(false);
    EXPECT_EQ(ReadGrid(*banded).captions, (std::vector<std::string>{"Nº Pedido", "Imprime"}));
    EXPECT_EQ(banded->Bands().VisibleItems(), (std::vector<TcxGridBand*>{left, right}));
    EXPECT_EQ(seq->VisibleIndex(), 0);
    EXPECT_EQ(situacao->VisibleIndex(), -1);
    // A column of a hidden band draws nothing: a test cannot ask for its style.
    EXPECT_THROW((void)banded->CellStyle(0, situacao), EcxGridError);

    pedido->SetVisible(true);
    encomenda->SetVisible(true);
    // Moving to column 0 inside the left band pushes seq to 1. The column stays in its band, and
    // Situação keeps the caption set while its band was hidden.
    encomenda->Position().SetColIndex(0);
    EXPECT_EQ(ReadGrid(*banded).captions,
              (std::vector<std::string>{"Encomenda", "Nº Pedido", "Nome", "Situação Pedido", "Imprime"}));
    EXPECT_EQ(seq->Position().ColIndex(), 1);
    EXPECT_EQ(encomenda->Position().Band(), left);
}

TEST_F(BandedViewTest, FooterShowsOnlyUnderShownColumns)
{
    TcxGridDBBandedColumn* seq = add(left, "SEQ", "Nº Pedido");
    TcxGridDBBandedColumn* valor = add(pedido, "VALOR", "Valor Total");
    TcxGridDBBandedColumn* oculta = add(hidden, "VALOR", "Oculta");
    banded->OptionsView().SetFooter(true);
    auto& footer = banded->DataController().Summary().FooterSummaryItems();
    // Text before the format is kept: a count of 5 gives "Total:5".
    footer.Add(seq, skCount, "Total:,0");
    // The sum is 10,5 + 1200 + 3,25 + 0 = 1213,75, with the empty VALOR adding nothing. The part
    // after the semicolon formats negatives in brackets.
    footer.Add(valor, skSum, ",0.00;(,0.00)");
    footer.Add(oculta, skMax, ",0.00");
    TcxDataSummaryItem* unbound = footer.Add();
    unbound->OnGetText = [](TcxDataSummaryItem*, const Variant&, bool, std::string& text) { text = "Quantidade->"; };

    // Only the two shown columns get footer cells. The hidden column's maximum (1200) and the
    // unbound item's handler text are still reachable by item index 2 and 3.
    EXPECT_TRUE(GridFooterShows(*banded, {"Total:5", "1.213,75"}));
    EXPECT_EQ(banded->DataController().Summary().FooterSummaryTexts(2), "1.200,00");
    EXPECT_EQ(banded->DataController().Summary().FooterSummaryTexts(3), "Quantidade->");

    orders->First();
    orders->Edit();
    // The first record held 10,5, so the sum becomes 1213,75 − 10,5 − 1500 = −296,75, shown
    // through the bracketed negative section.
    orders->FieldByName("VALOR")->SetAsFloat(-1500);
    orders->Post();
    EXPECT_TRUE(GridFooterShows(*banded, {"Total:5", "(296,75)"}));
}

}  // namespace
