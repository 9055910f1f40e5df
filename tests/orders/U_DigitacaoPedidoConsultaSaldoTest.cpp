// The stock balance query as its user opens it from the order list: the rows of the searched
// region or team for the list's company and first day, the grid bound by the company's kind, the
// preview of the same rows with its shaded lines, logo and footer, and the failures.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "framework/U_Preview.h"
#include "orders/U_DigitacaoPedidoConsultaSaldo.h"
#include "rtl/SysUtils.h"
#include "support/Pedidos.h"
#include "support/ReportExpect.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

// Availability rows for the tests below. Availability 1 is company 1's first day, 2 its second day
// and 3 company 2's. Region 3's row for PICANHA (100, 20, 130) is the one the region test expects,
// as 120 allocated (100 + 20), 130 sold and -10 left (120 - 130). The other region-3 rows are not
// among the expected rows: the rows of the second day and of company 2, and ALCATRA's row, whose
// first quantity is 0. Team 12's rows feed the team test.
const char* const kDisponibilidade = R"SQL(
INSERT INTO KAVRO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (3, 'SUL');
INSERT INTO KAVRO_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (12, '12', 'Balcão');
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (123, '123', 'PICANHA');
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (124, '124', 'ALCATRA');
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (125, '125', 'ACEM');
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, DATA) VALUES (1, 1, DATE '2024-06-12');
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, DATA) VALUES (2, 1, DATE '2024-06-13');
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, DATA) VALUES (3, 2, DATE '2024-06-12');
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO) VALUES (1, 1, 123);
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO) VALUES (2, 1, 124);
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO) VALUES (3, 1, 125);
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO) VALUES (4, 2, 125);
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO) VALUES (5, 3, 125);
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_REGIAO VALUES (1, 3, 100, 20, 130);
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_REGIAO VALUES (2, 3, 0, 50, 0);
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_REGIAO VALUES (1, 1, 10, 0, 0);
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_REGIAO VALUES (4, 3, 7, 0, 0);
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_REGIAO VALUES (5, 3, 9, 0, 0);
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_EQUIPE_VENDA VALUES (1, 12, 40, NULL, 5);
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_EQUIPE_VENDA VALUES (3, 12, 30, 0, 0);
INSERT INTO KAVRO_VEN.DISPONIBILIDADE_EQUIPE_VENDA VALUES (2, 12, 0, 0, 0);
)SQL";

// What the query shows, column by column as the grid's columns go.
Linhas Mostrado(TDataSet* d)
{
    // One row per record, each holding four strings, so a test can compare the whole result with a
    // Linhas literal.
    Linhas linhas;
    // Starts from First, so rows a caller has already moved past are counted too.
    for (d->First(); !d->Eof(); d->Next()) {
        // AsString gives the plain value, such as "120", while the grid's cells show "120,000".
        linhas.push_back({d->FieldByName("DESCRICAO_PRODUTO")->AsString(), d->FieldByName("ESTOQUE")->AsString(),
                          d->FieldByName("VENDIDOS")->AsString(), d->FieldByName("DISPONIVEL")->AsString()});
    }
    return linhas;
}

// Tests of the stock balance query, each opened from the order list with the company's filter kind
// and search set just before.
class ConsultaSaldoTest : public PedidosTest {
protected:
    void SetUp() override
    {
        // The base setup runs before the inserts, so every test starts from the same products,
        // region 3 and team 12.
        PedidosTest::SetUp();
        Executa(kDisponibilidade);
    }

    // The list searching `campo` (an item of its field box) for `valor`, with the company's kind.
    void Pesquisa(const std::string& filtro, int campo, const std::string& valor)
    {
        // The kind is stored in company 1's parameters before the list is searched. The form later
        // shows it as vFiltro_digitacao_pedido. "R" picks the region query, "E" the team query,
        // and "X" opens neither.
        Executa("UPDATE KAVRO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = '" + filtro + "' WHERE CODIGO_EMPRESA = 1;");
        // In these tests, item 6 is used with region numbers and item 5 with team codes. The typed
        // value is what the query later binds, which is how "ABC" reaches it as text.
        FormDriver(Lista()).Pick("ComboCampo", campo).Type("Word_Search", valor);
    }

    // Opens the query from "Est&oque" (or the context menu's "Estoque"); `script` acts on it while
    // it is open, then it is closed.
    void AbreEstoque(const std::function<void(TF_DigitacaoPedidoConsultaSaldo&, FormDriver&)>& script,
                     bool peloMenu = false)
    {
        // The handler is registered before the click, because the form is shown modally from
        // inside that click. B_Sair is clicked after the script, so each script sees the form
        // open, and the test continues only once the form has closed.
        modals.On("TF_DigitacaoPedidoConsultaSaldo", [script](FormDriver& d) {
            script(static_cast<TF_DigitacaoPedidoConsultaSaldo&>(d.Form()), d);
            d.Click("B_Sair");
        });
        // The grid test takes the menu path; the other tests use the button.
        if (peloMenu) {
            FormDriver(Lista()).Menu("Estoque1");
        } else {
            FormDriver(Lista()).Click("B_Pesquisa_Principal");
        }
    }
};

TEST_F(ConsultaSaldoTest, ByRegionTheListsRegionAndFirstDayGiveTheAllocatedSoldAndLeft)
{
    // Region 3 through field item 6.
    Pesquisa("R", 6, "3");
    // The list's end date shows with the custom period.
    FormDriver(Lista()).Pick("ComboPeriodo", "Periodo Personalizado").PickDate("DataFinal", EncodeDate(2024, 6, 14));
    // Stays false if the form never reached the script, which the check after the call catches.
    bool aberto = false;
    AbreEstoque([&](TF_DigitacaoPedidoConsultaSaldo& f, FormDriver&) {
        aberto = true;
        EXPECT_EQ(f.Caption(), "Consulta Saldo Estoque");
        // The region kind binds the grid to the region source and leaves the team query closed.
        EXPECT_EQ(f.DBGrid1->DataSource(), f.DS_ConsultaEstoqueR);
        EXPECT_FALSE(f.Q_ConsultaEstoqueE->Active());
        // 100 + 20 allocated gives 120; 120 - 130 sold gives -10. The custom end date set above
        // does not bring in the second day's row (7) for the same region.
        EXPECT_EQ(Mostrado(f.Q_ConsultaEstoqueR), (Linhas{{" 000123-PICANHA", "120", "130", "-10"}}));
        TDataSet* q = f.Q_ConsultaEstoqueR;
        // The region shows as a padded, zero-filled number with its name.
        EXPECT_EQ(q->FieldByName("REGIAO_VENDA")->AsString(), " 003 - SUL");
        EXPECT_EQ(q->FieldByName("USUARIO")->AsString(), "VEND1");
        // The first day of company 1, not the later end date chosen on the list.
        EXPECT_EQ(q->FieldByName("DATA")->AsDateTime(), EncodeDate(2024, 6, 12));
    });
    EXPECT_TRUE(aberto);
    // Released when it closed.
    EXPECT_EQ(Lista().FindComponent("F_DigitacaoPedidoConsultaSaldo"), nullptr);
}

TEST_F(ConsultaSaldoTest, TheGridShowsFourBoldCentredColumnsWithTheBalanceShaded)
{
    Pesquisa("R", 6, "3");
    // Opened through the menu entry, so the menu path is covered.
    AbreEstoque(
        [](TF_DigitacaoPedidoConsultaSaldo& f, FormDriver&) {
            const TDBGridColumns& colunas = f.DBGrid1->Columns();
            // Asserted, not expected, so the indexing below never goes past the columns.
            ASSERT_EQ(colunas.Count(), 4);
            // Field, title and width for each column, in grid order.
            const std::vector<std::tuple<std::string, std::string, int>> esperadas = {
                {"DESCRICAO_PRODUTO", "Descrição Produto", 500},
                {"ESTOQUE", "Alocado ", 64},
                {"VENDIDOS", "Vendidos", 58},
                {"DISPONIVEL", "Saldo p/ Venda", 94}};
            for (int i = 0; i < 4; ++i) {
                TColumn* c = colunas[i];
                EXPECT_EQ(c->FieldName(), std::get<0>(esperadas[i]));
                EXPECT_EQ(c->Title().Caption(), std::get<1>(esperadas[i]));
                EXPECT_EQ(c->Width(), std::get<2>(esperadas[i]));
                EXPECT_TRUE(c->Title().Font().Style().Contains(fsBold));
                EXPECT_EQ(c->Title().Alignment(), taCenter);
            }
            // The low byte is red, so this is red 190 with green and blue 222 each. Only the
            // balance column carries it; the others keep clWindow.
            EXPECT_EQ(colunas[3]->Color(), TColor(190 | 222 << 8 | 222 << 16));
            EXPECT_EQ(colunas[0]->Color(), clWindow);
            // The quantities as the report prints them, to the right of their cells.
            EXPECT_EQ(f.DBGrid1->CellText(1, *colunas[1]), "120,000");
            EXPECT_EQ(f.DBGrid1->CellText(1, *colunas[3]), "-10,000");
            EXPECT_EQ(colunas[1]->Alignment(), taRightJustify);
            EXPECT_EQ(colunas[0]->Alignment(), taLeftJustify);
        },
        true);
}

TEST_F(ConsultaSaldoTest, TheReportPreviewsTheRowsOnAlternatingShadesWithLogoAndFooter)
{
    // Compared byte for byte with the image on the previewed page.
    const std::string logo = "\x89PNG\r\n\x1a\nlogo";
    oracle::Binds binds{{"LOGO", Variant::FromBlob(logo)}};
    // Written through a separate SYSTEM session and committed, so the form's own connection can
    // read it.
    auto sistema = Db().ConnectAs("SYSTEM");
    sistema->Execute("UPDATE KAVRO_FIS.EMPRESA SET LOGOTIPO = :LOGO WHERE CODIGO_EMPRESA = 1", binds);
    sistema->Commit();
    // Adds ACEM's region row (5 allocated, 1 sold, so 4 left) and a fourth product, BISTECA, on
    // the first day (2, 0, 0, so 2 left). With PICANHA that makes three rows, an odd count.
    Executa(
        "INSERT INTO KAVRO_VEN.DISPONIBILIDADE_REGIAO VALUES (3, 3, 5, 0, 1);\n"
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (126, '126', "
        "'BISTECA');\n"
        "INSERT INTO KAVRO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA, "
        "SEQUENCIAL_PRODUTO) VALUES (6, 1, 126);\n"
        "INSERT INTO KAVRO_VEN.DISPONIBILIDADE_REGIAO VALUES (6, 3, 2, 0, 0);");
    Pesquisa("R", 6, "3");
    // Counts the previews actually shown, checked after the form closes.
    int previas = 0;
    AbreEstoque([&](TF_DigitacaoPedidoConsultaSaldo& f, FormDriver& d) {
        // Two previews in a row show whether the band shading restarts on each print.
        for (int vez = 0; vez < 2; ++vez) {
            // Registered again on each pass, before the click that shows the preview.
            modals.On("TF_Preview", [&](FormDriver& p) {
                ++previas;
                auto& preview = static_cast<TF_Preview&>(p.Form());
                // The preview belongs to the query form, not to the list.
                EXPECT_EQ(preview.Owner(), &f);
                ASSERT_EQ(preview.ppViewer1->Report(), f.RB_RelatorioR);
                const std::vector<TppPage>& paginas = f.RB_RelatorioR->Pages();
                // Three rows fit on one page; the checks below read only that page.
                ASSERT_EQ(paginas.size(), 1U);
                const TppPage& pagina = paginas[0];
                EXPECT_TRUE(PageHasLine(pagina, "Saldo Estoque"));
                EXPECT_TRUE(PageHasLine(pagina, "Região de Venda:  003 - SUL"));
                EXPECT_TRUE(PageHasLine(pagina, "Data: 12/06/2024"));
                EXPECT_TRUE(PageHasLine(pagina, "Produto Alocado Vendido Saldo para Venda"));
                EXPECT_TRUE(TextsStandApart(pagina));
                // Rows come in description order: ACEM, BISTECA, PICANHA.
                EXPECT_TRUE(PageHasLine(pagina, " 000125-ACEM 5,000 1,000 4,000"));
                EXPECT_TRUE(PageHasLine(pagina, " 000126-BISTECA 2,000 0,000 2,000"));
                EXPECT_TRUE(PageHasLine(pagina, " 000123-PICANHA 120,000 130,000 -10,000"));
                EXPECT_TRUE(PageHasLine(pagina,
                                        "Kavro - Sistemas Corporativos - RB Emissão: 12/06/2024 10:00:00 "
                                        "Pag.: 1 Usuário: VEND1"));
                // Colours of the ppShape1 band behind each detail row, in page order.
                std::vector<TppColor> faixas;
                for (const TppPageShape& s : pagina.Shapes()) {
                    if (s.Name == "ppShape1") {
                        faixas.push_back(s.BrushColor);
                    }
                }
                // An odd number of rows: the second preview starts from grey again all the same.
                EXPECT_EQ(faixas, (std::vector<TppColor>{0xDBDBDB, 0xFFFFFF, 0xDBDBDB}));
                ASSERT_EQ(pagina.Images().size(), 1U);
                EXPECT_EQ(pagina.Images()[0].Name, "imageR");
                EXPECT_EQ(pagina.Images()[0].Bytes, logo);
                p.Click("B_Sair");
            });
            // SpeedButton1 prints to the preview; the handler above closes it.
            d.Click("SpeedButton1");
            // The preview is released once closed, before the second pass.
            EXPECT_EQ(F_Preview, nullptr);
        }
        EXPECT_EQ(f.RB_RelatorioR->DeviceType(), "Screen");
        EXPECT_EQ(f.imageR->Tag(), 1);
    });
    // Both passes reached the preview.
    EXPECT_EQ(previas, 2);
}

TEST_F(ConsultaSaldoTest, ByTeamTheTeamCodeIsBoundAsText)
{
    // Team 12 through field item 5.
    Pesquisa("E", 5, "12");
    AbreEstoque([](TF_DigitacaoPedidoConsultaSaldo& f, FormDriver&) {
        EXPECT_EQ(f.DBGrid1->DataSource(), f.DS_ConsultaEstoqueE);
        EXPECT_FALSE(f.Q_ConsultaEstoqueR->Active());
        // The team code is bound as a string even though it looks numeric.
        TParam* equipe = f.Q_ConsultaEstoqueE->ParamByName("CODIGO_EQUIPE_VENDA");
        EXPECT_EQ(equipe->DataType(), ftString);
        EXPECT_EQ(equipe->AsString(), "12");
        // PICANHA's NULL second quantity still gives 40 allocated, and 40 - 5 = 35. ACEM gives 30
        // - 0 = 30. ALCATRA's all-zero row is absent. Rows come in description order.
        EXPECT_EQ(Mostrado(f.Q_ConsultaEstoqueE),
                  (Linhas{{" 000125-ACEM", "30", "0", "30"}, {" 000123-PICANHA", "40", "5", "35"}}));
        // Code and description, with no padding, unlike the region label.
        EXPECT_EQ(f.Q_ConsultaEstoqueE->FieldByName("EQUIPE_VENDA")->AsString(), "12 - Balcão");
    });
}

TEST_F(ConsultaSaldoTest, AnotherKindOpensNothingAndPrintsNothing)
{
    // Any kind other than "R" or "E".
    Pesquisa("X", 6, "3");
    AbreEstoque([](TF_DigitacaoPedidoConsultaSaldo& f, FormDriver& d) {
        EXPECT_EQ(f.vFiltro_digitacao_pedido, "X");
        EXPECT_FALSE(f.Q_ConsultaEstoqueR->Active());
        EXPECT_FALSE(f.Q_ConsultaEstoqueE->Active());
        // No query is bound to the grid, so it shows nothing.
        EXPECT_EQ(f.DBGrid1->DataSet(), nullptr);
        // Printing with no query shows no preview.
        d.Click("SpeedButton1");
        EXPECT_EQ(F_Preview, nullptr);
    });
    // Only the query form itself was shown.
    EXPECT_EQ(modals.Opened(), (std::vector<std::string>{"TF_DigitacaoPedidoConsultaSaldo"}));
}

TEST_F(ConsultaSaldoTest, ARegionThatIsNoNumberFailsTheShowThroughTheErrorForm)
{
    // A region value that is not a number.
    Pesquisa("R", 6, "ABC");
    std::string mostrado;
    // Keeps the error text and closes the error form.
    modals.On("TF_Erro", [&](FormDriver& d) {
        mostrado = d.Text("Memo1");
        d.Click("SpeedButton1");
    });
    // The query form still opens after the error, with the region query closed.
    AbreEstoque([](TF_DigitacaoPedidoConsultaSaldo& f, FormDriver&) { EXPECT_FALSE(f.Q_ConsultaEstoqueR->Active()); });
    // The message is the integer conversion error on the typed value.
    EXPECT_NE(mostrado.find("'ABC' is not a valid integer value"), std::string::npos) << mostrado;
    // The error form comes first: the failure happens before the query form shows.
    EXPECT_EQ(modals.Opened(), (std::vector<std::string>{"TF_Erro", "TF_DigitacaoPedidoConsultaSaldo"}));
    // The form is released after closing, even after the failed open.
    EXPECT_EQ(Lista().FindComponent("F_DigitacaoPedidoConsultaSaldo"), nullptr);
}

}  // namespace
