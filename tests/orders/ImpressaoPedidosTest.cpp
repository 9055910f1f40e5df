// The order print dialog as the order list's print button opens it: the layout and page-format
// choices, the unit-price decimals of the three layouts, the matrix layout's rows and page breaks,
// and which orders a print marks as printed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/U_Preview.h"
#include "grid/Grid.h"
#include "grid/GridInput.h"
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"
#include "reports/ppPrinter.h"
#include "support/Pedidos.h"
#include "support/PrinterExpect.h"
#include "support/ReportExpect.h"
#include "vcl/Dialogs.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

using TRoteiro = std::function<void(TF_DigitacaoPedidoParametroRelatorio&, FormDriver&)>;

class OrderPrintTest : public PedidosTest {
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        ReportPrinter().Clear();
    }
    void TearDown() override
    {
        ReportPrinter().Clear();
        PedidosTest::TearDown();
    }

    // The list searched, the orders ticked in its "Imprime" column (none: the focused one), and
    // the print dialog opened on them with `roteiro` acting on it.
    void Imprime(const std::vector<std::string>& marcados, const TRoteiro& roteiro)
    {
        FormDriver(Lista()).Click("B_Localiza");
        TcxGridDBBandedTableView& grade = *Lista().view_Pedido;
        const int numero = grade.GetColumnByFieldName("NUMERO_PEDIDO")->Index();
        for (const std::string& m : marcados) {
            for (int i = 0; i < grade.ViewData().RowCount(); ++i) {
                if (grade.ViewData().Rows(i)->DisplayTexts(numero) == m) {
                    ASSERT_EQ(UserToggleGridCheck(grade, i, *grade.GetColumnByFieldName("SELECIONA")), "");
                }
            }
        }
        bool aberto = false;
        modals.On("TF_DigitacaoPedidoParametroRelatorio", [&](FormDriver& d) {
            aberto = true;
            roteiro(*F_DigitacaoPedidoParametroRelatorio, d);
            d.Click("B_Sair");
        });
        FormDriver(Lista()).Click("B_Print");
        ASSERT_TRUE(aberto);
    }
    // The pages of the banded report a preview shows, while it is open.
    void NaPrevia(const std::function<void(const std::vector<TppPage>&)>& verifica)
    {
        modals.On("TF_Preview", [verifica](FormDriver& p) {
            auto& preview = static_cast<TF_Preview&>(p.Form());
            verifica(preview.ppViewer1->Report()->Pages());
            p.Close();
        });
    }
    [[nodiscard]] std::string TextoImpresso() const
    {
        std::string texto;
        for (const TppPage& p : ReportPrinter().Pages()) {
            texto += p.Text();
        }
        return texto;
    }
    void Itens(int pedido, int quantos, double preco = 10)
    {
        for (int i = 0; i < quantos; ++i) {
            Item(pedido, i + 1, preco);
        }
    }
};

TEST_F(OrderPrintTest, TheMatrixLayoutTakesTwoOrdersAPageAndModelBFixesTheChoices)
{
    Pedido(1001);
    Imprime({}, [&](TF_DigitacaoPedidoParametroRelatorio& f, FormDriver& d) {
        EXPECT_EQ(f.Caption(), "Impressão de Pedidos");
        EXPECT_EQ(f.RadioGroup1->ItemIndex(), 0);
        EXPECT_EQ(f.RadioGroup2->ItemIndex(), 0);
        EXPECT_FALSE(f.CheckBox2->Enabled());
        EXPECT_EQ(f.Label2->Caption(), Lista().Q_Empresa->FieldByName("RAZAO_SOCIAL")->AsString());
        d.Pick("RadioGroup1", "Venda (Matricial)");
        EXPECT_EQ(f.RadioGroup2->ItemIndex(), 2);
        EXPECT_FALSE(f.CheckBox2->Enabled());
        dialogs.Answer("Opção não permitida para \"Venda (Matricial)\"", mrOk);
        d.Pick("RadioGroup2", "Contínuo");
        EXPECT_EQ(f.RadioGroup2->ItemIndex(), 2);
        EXPECT_TRUE(MessagesAre(dialogs, {{mtInformation, "Opção não permitida para \"Venda (Matricial)\""}}));
        d.Pick("RadioGroup2", "Um por Página");
        EXPECT_EQ(f.RadioGroup2->ItemIndex(), 1);
        d.Pick("RadioGroup1", "Distribuição");
        EXPECT_TRUE(f.CheckBox2->Enabled());
        d.Pick("RadioGroup1", "Venda");
        EXPECT_FALSE(f.CheckBox2->Enabled());
    });

    Executa("UPDATE KAVRO_VEN.PARAMETROS SET MODELO_IMPRESSAO_PEDIDO = 'B';");
    Imprime({}, [&](TF_DigitacaoPedidoParametroRelatorio& f, FormDriver&) {
        EXPECT_EQ(f.RadioGroup1->ItemIndex(), 0);
        EXPECT_EQ(f.RadioGroup2->ItemIndex(), 1);
        EXPECT_FALSE(f.RadioGroup1->Enabled());
        EXPECT_FALSE(f.RadioGroup2->Enabled());
    });
}

TEST_F(OrderPrintTest, AnOrderWithAPriceOfThreeDecimalsPrintsItsPricesWithFourButInModelB)
{
    Pedido(1001);
    Item(1001, 2, 12.5);
    Item(1001, 3, 1.125);
    Pedido(1002);
    Item(1002, 4, 12.5);
    Imprime({"1001", "1002"}, [&](TF_DigitacaoPedidoParametroRelatorio& f, FormDriver& d) {
        d.Click("B_Imprime");
        const std::string venda = TextoImpresso();
        EXPECT_NE(venda.find("12,5000"), std::string::npos) << venda;
        EXPECT_NE(venda.find("1,1250"), std::string::npos) << venda;
        // The other order has only two decimals.
        EXPECT_NE(venda.find("4,000 4,000 Peso 12,50 50,00"), std::string::npos) << venda;

        d.Pick("RadioGroup1", "Venda (Matricial)");
        d.Click("B_Visualiza");
        ExpectPageText(*f.RDprint1, 1, 11, 60, "2,00");
        ExpectPageText(*f.RDprint1, 1, 11, 74, "12,5000");
        ExpectPageText(*f.RDprint1, 1, 12, 75, "1,1250");
        ExpectPageText(*f.RDprint1, 1, 45, 76, "12,50");
    });

    Executa("UPDATE KAVRO_VEN.PARAMETROS SET MODELO_IMPRESSAO_PEDIDO = 'B';");
    ReportPrinter().Clear();
    Imprime({"1001"}, [&](TF_DigitacaoPedidoParametroRelatorio&, FormDriver& d) {
        d.Click("B_Imprime");
        const std::string modeloB = TextoImpresso();
        EXPECT_NE(modeloB.find("01 1001 Picanha resfriada 2,00 Peso 12,50 25,00"), std::string::npos) << modeloB;
        EXPECT_EQ(modeloB.find("12,5000"), std::string::npos) << modeloB;
        EXPECT_NE(modeloB.find("Usuário:  VEND2"), std::string::npos) << modeloB;
    });
}

// The decimals of a price are counted by the database from the price less its integer part: in
// binary, 69,9 less 69 left fifteen of them, and an order of 69,90 and 42,50 printed 69,9000 and
// 42,5000.
TEST_F(OrderPrintTest, PricesOfTwoDecimalsPrintWithTwo)
{
    Pedido(1001);
    Item(1001, 2, 69.9);
    Item(1001, 3, 42.5);
    Imprime({"1001"}, [&](TF_DigitacaoPedidoParametroRelatorio& f, FormDriver& d) {
        d.Click("B_Imprime");
        const std::string venda = TextoImpresso();
        EXPECT_NE(venda.find("Peso 69,90 139,80"), std::string::npos) << venda;
        EXPECT_NE(venda.find("Peso 42,50 127,50"), std::string::npos) << venda;
        EXPECT_EQ(venda.find("69,9000"), std::string::npos) << venda;

        d.Pick("RadioGroup1", "Venda (Matricial)");
        d.Click("B_Visualiza");
        ExpectPageText(*f.RDprint1, 1, 11, 76, "69,90");
        ExpectPageText(*f.RDprint1, 1, 12, 76, "42,50");
    });
}

TEST_F(OrderPrintTest, TheMatrixLayoutKeepsNineteenItemsAPageAndContinuesTheTwentiethOnANewPage)
{
    Pedido(1001);
    Itens(1001, 19);
    Pedido(1002);
    Itens(1002, 1);
    Imprime({"1001", "1002"}, [&](TF_DigitacaoPedidoParametroRelatorio& f, FormDriver& d) {
        d.Pick("RadioGroup1", "Venda (Matricial)");
        d.Click("B_Visualiza");
        const TRDprint& p = *f.RDprint1;
        EXPECT_EQ(p.TamanhoQteLinhas(), 66);
        // The first order from row 1: 19 items on rows 11 to 29, the closing lines below them.
        ExpectPageText(p, 1, 2, 2, "PEDIDO 1001");
        ExpectPageText(p, 1, 11, 2, "1001    Picanha resfriada");
        ExpectPageText(p, 1, 29, 60, "19,00");
        ExpectPageText(p, 1, 30, 3, "FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA");
        ExpectPageText(p, 1, 31, 3, "NAO ACEITAREMOS RECLAMACOES POSTERIORES");
        ExpectPageText(p, 1, 36, 2, "PEDIDO 1002");
    });
}

// An order that runs past its page goes on at its own place of the next page; with two a page the
// next order still takes the lower half of the page the first one ended on.
TEST_F(OrderPrintTest, AnOrderThatRunsPastItsPageGoesOnBelowItsOwnPlaceAndTheNextFollowsInTheLowerHalf)
{
    Pedido(1001);
    Itens(1001, 20);
    Pedido(1002);
    Itens(1002, 20);
    Pedido(1003);
    Itens(1003, 1);
    Imprime({"1001", "1002", "1003"}, [&](TF_DigitacaoPedidoParametroRelatorio& f, FormDriver& d) {
        d.Pick("RadioGroup1", "Venda (Matricial)");
        d.Click("B_Visualiza");
        const TRDprint& p = *f.RDprint1;
        // 1001 from row 1 of page 1, its 20th item on row 12 of page 2.
        ExpectPageText(p, 1, 2, 2, "PEDIDO 1001");
        ExpectPageText(p, 1, 30, 69, "**Continua**");
        ExpectPageText(p, 2, 12, 60, "20,00");
        ExpectPageText(p, 2, 30, 3, "FAVOR CONFERIR");
        ExpectPageText(p, 2, 31, 3, "NAO ACEITAREMOS");
        // 1002 the second order of page 2, from row 35: its 20th item on row 46 of page 3.
        ExpectPageText(p, 2, 36, 2, "PEDIDO 1002");
        ExpectPageText(p, 2, 63, 60, "19,00");
        ExpectPageText(p, 2, 64, 69, "**Continua**");
        ExpectPageText(p, 3, 46, 60, "20,00");
        ExpectPageText(p, 3, 64, 3, "FAVOR CONFERIR");
        ExpectPageText(p, 3, 65, 3, "NAO ACEITAREMOS");
        // Two orders on page 2: 1003 starts a page of its own.
        ExpectPageText(p, 4, 2, 2, "PEDIDO 1003");
        ExpectPageText(p, 4, 11, 60, "1,00");
        EXPECT_EQ(p.PageCount(), 4);

        // One a page: 33 lines, a new page after every order.
        d.Pick("RadioGroup2", "Um por Página");
        d.Click("B_Visualiza");
        EXPECT_EQ(p.TamanhoQteLinhas(), 33);
        ExpectPageText(p, 1, 29, 60, "19,00");
        ExpectPageText(p, 1, 30, 69, "**Continua**");
        ExpectPageText(p, 2, 12, 60, "20,00");
        ExpectPageText(p, 3, 2, 2, "PEDIDO 1002");
        ExpectPageText(p, 4, 12, 60, "20,00");
        ExpectPageText(p, 5, 2, 2, "PEDIDO 1003");
    });
}

// The print's order statement gives the invoice the list shows: an order with several invoices
// prints its items and its total once, in every layout.
TEST_F(OrderPrintTest, AnOrderWithSeveralInvoicesPrintsOnce)
{
    Pedido(1001);
    Item(1001, 2, 10);
    Item(1001, 3, 20);
    Pedido(1002);
    Item(1002, 1, 10);
    Executa(
        "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SITUACAO) VALUES "
        "(1, 1001, 1001, 'G');\n"
        "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SITUACAO) VALUES "
        "(2, 1001, 1003, 'G');\n"
        "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SITUACAO) VALUES "
        "(3, 1001, 1004, 'C');");
    const auto vezes = [](const std::string& texto, const std::string& procura) {
        size_t n = 0;
        for (size_t at = texto.find(procura); at != std::string::npos; at = texto.find(procura, at + 1)) {
            ++n;
        }
        return n;
    };
    Imprime({"1001", "1002"}, [&](TF_DigitacaoPedidoParametroRelatorio& f, FormDriver& d) {
        for (const char* layout : {"Venda", "Distribuição"}) {
            SCOPED_TRACE(layout);
            ReportPrinter().Clear();
            d.Pick("RadioGroup1", layout);
            d.Click("B_Imprime");
            const std::string texto = TextoImpresso();
            EXPECT_EQ(vezes(texto, "Número Pedido: 1001"), 1U) << texto;
            EXPECT_EQ(vezes(texto, "Número Pedido: 1002"), 1U) << texto;
            EXPECT_EQ(vezes(texto, "TOTAL"), 2U) << texto;
        }
        d.Pick("RadioGroup1", "Venda (Matricial)");
        d.Click("B_Visualiza");
        const TRDprint& p = *f.RDprint1;
        // Printed twice, 1001 would take the second place of the page too.
        ExpectPageText(p, 1, 2, 2, "PEDIDO 1001");
        ExpectPageText(p, 1, 36, 2, "PEDIDO 1002");
    });
}

TEST_F(OrderPrintTest, PrintingABandedLayoutMarksThePrintedOrdersAndAPreviewMarksNone)
{
    Pedido(1001);
    Item(1001, 1, 10);
    Pedido(1002, {{"IMPRESSO", "1"}});
    Item(1002, 1, 10);
    Pedido(1003);
    Item(1003, 1, 10);
    const auto impressos = [this] {
        return Consulta("SELECT SEQUENCIAL_PEDIDO, NVL(IMPRESSO, 0) FROM KAVRO_VEN.PEDIDO ORDER BY 1");
    };
    Imprime({"1001", "1002"}, [&](TF_DigitacaoPedidoParametroRelatorio&, FormDriver& d) {
        NaPrevia([](const std::vector<TppPage>& paginas) {
            ASSERT_FALSE(paginas.empty());
            EXPECT_TRUE(PageHasLine(paginas[0], "Número Pedido: 1001"));
        });
        d.Click("B_Visualiza");
        EXPECT_EQ(impressos(), (Linhas{{"1001", "0"}, {"1002", "1"}, {"1003", "0"}}));

        // "Distribuição" with only the orders not printed yet: 1002 stays out, and only then.
        d.Pick("RadioGroup1", "Distribuição");
        d.Click("CheckBox2");
        d.Click("B_Imprime");
        EXPECT_NE(TextoImpresso().find("Número Pedido: 1001"), std::string::npos);
        EXPECT_EQ(TextoImpresso().find("1002"), std::string::npos) << TextoImpresso();
        EXPECT_EQ(impressos(), (Linhas{{"1001", "1"}, {"1002", "1"}, {"1003", "0"}}));

        ReportPrinter().Clear();
        d.Pick("RadioGroup1", "Venda");
        d.Click("B_Imprime");
        EXPECT_NE(TextoImpresso().find("Número Pedido: 1002"), std::string::npos) << TextoImpresso();
    });
    EXPECT_EQ(impressos(), (Linhas{{"1001", "1"}, {"1002", "1"}, {"1003", "0"}}));
}

// In the preview of each banded layout every text stands in its own room (a caption clear of its
// value, a column's title clear of the next one) and inside the printable width, and the
// divergence line follows the observations however many lines they take.
TEST_F(OrderPrintTest, TheBandedLayoutsPreviewEveryTextInItsOwnRoomWithinThePrintableWidth)
{
    Executa(
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, "
        "CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO) VALUES (3, '1003', 'Contrafilé bovino maturado em peças "
        "embalado a vácuo', 1, 'KG', 'KG');");
    Pedido(1001, {{"OBSERVACAO_PEDIDO", "'entregar pela manhã'"},
                  {"OBSERVACAO", "'carregar depois do pedido 1002'"},
                  {"OBSERVACAO_NOTA", "'destacar o frete'"}});
    Item(1001, 2, 10.5);
    Item(1001, 1234.5, 98.76, {{"SEQUENCIAL_PRODUTO", "3"}});
    const auto verifica = [](const std::vector<TppPage>& paginas) {
        ASSERT_FALSE(paginas.empty());
        for (const TppPage& pagina : paginas) {
            EXPECT_TRUE(TextsStandApart(pagina));
            for (const TppPageText& t : pagina.Texts()) {
                EXPECT_LE(t.X + t.Width, pagina.Width() - 6.35 + 0.01) << t.Text;
            }
        }
        const std::string texto = paginas[0].Text();
        const size_t divergencia = texto.find("* Divergência");
        if (divergencia != std::string::npos) {
            EXPECT_GT(divergencia, texto.find("FATURAMENTO: destacar o frete")) << texto;
        }
    };
    const auto previa = [&](FormDriver& d) {
        bool vista = false;
        NaPrevia([&](const std::vector<TppPage>& paginas) {
            verifica(paginas);
            vista = true;
        });
        d.Click("B_Visualiza");
        EXPECT_TRUE(vista);
    };
    Imprime({"1001"}, [&](TF_DigitacaoPedidoParametroRelatorio&, FormDriver& d) {
        for (const char* layout : {"Venda", "Distribuição"}) {
            SCOPED_TRACE(layout);
            d.Pick("RadioGroup1", layout);
            previa(d);
        }
    });
    SCOPED_TRACE("model B");
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET MODELO_IMPRESSAO_PEDIDO = 'B';");
    Imprime({"1001"}, [&](TF_DigitacaoPedidoParametroRelatorio&, FormDriver& d) {
        previa(d);
        d.Click("B_Imprime");
        const std::string modeloB = TextoImpresso();
        EXPECT_NE(modeloB.find("Item Produto Quantidade Valor Un. Total Produto ICMS (%) IPI (%) Valor IPI Total Item "
                               "Peso Bruto Peso Líquido Div"),
                  std::string::npos)
            << modeloB;
        // The long name wraps in its column, the line of the item's figures beside its first part.
        EXPECT_NE(modeloB.find("02 1003 Contrafilé bovino 1.234,50 Peso 98,76 121.919,22"), std::string::npos)
            << modeloB;
        EXPECT_NE(modeloB.find("\nmaturado em peças\nembalado a vácuo\nTOTAL"), std::string::npos) << modeloB;
    });
}

// The ICMS rate of an item is the entry for the client's state when the client belongs to the order's
// sales region; an order of another region finds none: no rate, the item marked and the divergence
// line printed.
TEST_F(OrderPrintTest, TheIcmsRateIsReadForTheClientOfTheOrdersOwnRegion)
{
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET MODELO_IMPRESSAO_PEDIDO = 'B';\n"
        "UPDATE KAVRO_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 1;\n"
        "INSERT INTO KAVRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, "
        "SEQUENCIAL_PRODUTO, ALIQUOTA) VALUES (1, 4, 1, 1, 12);");
    const char* const aviso = "* Divergência: Favor Verificar ! Produto com problemas cadastrais (Ex: Grupo de ICMS)";
    struct Caso {
        const char* nome;
        const char* regiao;
        const char* linha;
        bool divergencia;
    };
    const Caso casos[] = {
        {"the client's region", "1", "01 1001 Picanha resfriada 2,00 Peso 10,00 20,00 12,00 0,00 0,00 20,00", false},
        {"another region", "9", "01 1001 Picanha resfriada 2,00 Peso 10,00 20,00 0,00 0,00 0,00 20,00", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Executa("DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;");
        Pedido(1001, {{"SEQUENCIAL_REGIAO_VENDA", c.regiao}});
        Item(1001, 2, 10);
        ReportPrinter().Clear();
        Imprime({}, [&](TF_DigitacaoPedidoParametroRelatorio&, FormDriver& d) { d.Click("B_Imprime"); });
        const std::string texto = TextoImpresso();
        const size_t linha = texto.find(c.linha);
        ASSERT_NE(linha, std::string::npos) << texto;
        // The item's line ends with its weights, then "*" when it has no ICMS entry.
        const size_t inicio = texto.rfind('\n', linha) + 1;
        const std::string inteira = texto.substr(inicio, texto.find('\n', linha) - inicio);
        EXPECT_EQ(inteira.back() == '*', c.divergencia) << inteira;
        EXPECT_EQ(texto.find(aviso) != std::string::npos, c.divergencia) << texto;
    }
}

TEST_F(OrderPrintTest, TheDivergenceOfTheFirstOrderPrintsInEveryFooterAndTwoOrdersShareAPage)
{
    Executa(
        "UPDATE KAVRO_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 1;\n"
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, "
        "CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO, SEQUENCIAL_GRUPO_ICMS) VALUES (2, '1002', 'Alcatra', 1, 'KG', "
        "'KG', 1);\n"
        "INSERT INTO KAVRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, "
        "SEQUENCIAL_PRODUTO, ALIQUOTA) SELECT 1, CODIGO_REGIAO_UF, 1, 1, 12 FROM KAVRO_MAT.ESTADO E "
        "WHERE E.UF = (SELECT UF FROM KAVRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 10);");
    const char* const aviso = "* Divergência: Favor Verificar ! Produto com problemas cadastrais (Ex: Grupo de ICMS)";
    for (int n = 1001; n <= 1003; ++n) {
        Pedido(n, {{"OBSERVACAO_PEDIDO", "'entregar " + std::to_string(n) + "'"}});
        Item(n, 1, 10);
    }
    // The first order has only an item with its ICMS entry: no divergence, even where an item lacks one.
    Item(1003, 1, 10, {{"SEQUENCIAL_PRODUTO", "2"}});
    Imprime({"1001", "1002", "1003"}, [&](TF_DigitacaoPedidoParametroRelatorio&, FormDriver& d) {
        d.Pick("RadioGroup2", "Dois por Página");
        d.Click("B_Imprime");
        const auto& paginas = ReportPrinter().Pages();
        ASSERT_EQ(paginas.size(), 2U) << TextoImpresso();
        EXPECT_TRUE(PageHasLine(paginas[0], "Número Pedido: 1001"));
        EXPECT_TRUE(PageHasLine(paginas[0], "Número Pedido: 1002"));
        EXPECT_TRUE(PageHasLine(paginas[1], "Número Pedido: 1003"));
        EXPECT_TRUE(PageHasLine(paginas[0], "Observações PEDIDO: entregar 1001"));
        EXPECT_EQ(TextoImpresso().find(aviso), std::string::npos);
    });
    // Now the first order's item lacks its entry: every order's footer shows the divergence.
    Executa("UPDATE KAVRO_VEN.ITEM_PEDIDO SET SEQUENCIAL_PRODUTO = 2 WHERE SEQUENCIAL_PEDIDO = 1001;");
    ReportPrinter().Clear();
    Imprime({"1001", "1002", "1003"}, [&](TF_DigitacaoPedidoParametroRelatorio&, FormDriver& d) {
        d.Click("B_Imprime");
        const std::string texto = TextoImpresso();
        size_t vezes = 0;
        for (size_t p = texto.find(aviso); p != std::string::npos; p = texto.find(aviso, p + 1)) {
            ++vezes;
        }
        EXPECT_EQ(vezes, 3U) << texto;
    });
}

}  // namespace
