// The bulk release sheet opened from the release list and driven as its user: the header filled
// by leaving the client field, rows typed into the grid's cells and stored one by one by the
// stored block, the default products, the grouped bands and the company of the combo.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LiberacaoFixture.h"
#include "approvals/U_LiberacaoPrecoProduto.h"
#include "grid/GridInput.h"
#include "support/DataControls.h"
#include "support/GridExpect.h"
#include "support/SearchDialogs.h"

using liberacaotest::LiberacaoTest;
using pedidostest::Linhas;

namespace {

// Fixture for the sheet's tests. Each test changes the base data first, then drives the sheet
// through Planilha, and checks the stored releases either inside the script or after the sheet has
// closed.
class PlanilhaTest : public LiberacaoTest {
protected:
    void SetUp() override
    {
        LiberacaoTest::SetUp();
        // Product sequence 1 (code 1001) gets a minimum price of 100. The stored rows show it as
        // PRECO_ANTERIOR "100", and tests that need another price overwrite it before opening the
        // sheet.
        precoMinimo[1] = 100;
        // One release band from 0 to 10. The grouped-bands test empties FAIXA_LIBERACAO_PRECO_USER
        // before adding its own, so this is the only band the other tests see.
        Faixa(0, 10);
    }

    // The sheet opened by the list's button, `script` acting on it; it is closed with "Sair".
    void Planilha(const std::function<void(FormDriver&, TF_LiberacaoPrecoProduto&)>& script)
    {
        modals.On("F_LiberacaoPrecoProduto", [&](FormDriver& d) {
            // A reference dynamic_cast throws std::bad_cast if the shown form is of another class,
            // so a wrong form fails the test at once.
            auto& planilha = dynamic_cast<TF_LiberacaoPrecoProduto&>(d.Form());
            script(d, planilha);
            // Closing here means checks written after Planilha returns see only what the sheet
            // stored before "Sair".
            d.Click("B_Sair");
        });
        // The button handler is called directly, with the button itself as the sender.
        lista->SpeedButton1Click(lista->SpeedButton1);
    }
    // Client 10 typed and left: agent 21 (its highest linked agent), table 300, condition "30".
    static void Cabecalho(FormDriver& d) { d.Type("NumEdit2", "10").Key("Tab"); }
    // A new row typed into the grid: the code and Enter, then the released price and the
    // commission, Enter in the commission storing it and opening the next row.
    static void Linha(TF_LiberacaoPrecoProduto& p, FormDriver& d, const std::string& codigo,
                      const std::string& liberado, const std::string& comissao = "0")
    {
        // ASSERT_EQ inside this void helper only returns from Linha on failure. The calling test
        // carries on, but the failure is still recorded.
        TcxGridDBTableView& v = *p.DTVProduto;
        // After a stored row the next one is open on its code already.
        if (p.Q_Produtos->State() != dsInsert) {
            ASSERT_EQ(UserClickGridNewItemRow(v, *p.DTVProdutoCODIGO_PRODUTO), "");
        }
        // Enter in the code cell looks the product up. An unknown code shows "Produto não
        // encontrado!" and leaves insert mode, which the check below catches.
        d.TypeKeys(codigo).Key("Enter");
        if (p.Q_Produtos->State() != dsInsert) {
            return;  // refused and dropped
        }
        // The new row's index is not known in advance, so it is read from the focused row before
        // moving between cells.
        const int linha = v.DataController().FocusedRowIndex();
        ASSERT_EQ(UserClickGridCell(v, linha, *p.DTVProdutoPRECO_LIBERADO), "");
        d.TypeKeys(liberado);
        ASSERT_EQ(UserClickGridCell(v, linha, *p.DTVProdutoCOMISSAO), "");
        d.TypeKeys(comissao).Key("Enter");
    }
    // The column order matters: each expected Linhas row is company, client, agent, table
    // sequence, condition sequence, product sequence, previous price, released price, commission,
    // minimum weight, network, out-of-authority flag. For example,
    // {"1","10","21","3","1","1","100","95","2",…} is company 1, client 10, agent 21, table 300's
    // sequence 3, condition "30"'s sequence 1, product 1001's sequence 1, minimum price 100.
    [[nodiscard]] Linhas Gravadas()
    {
        return Liberacoes(
            "CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, "
            "SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR, PRECO_LIBERADO, COMISSAO, "
            "PESO_MINIMO_LIBERACAO, REDE, LIBERADO_PRECO_FORA_ALCADA");
    }
};

TEST_F(PlanilhaTest, ARowTypedIntoTheGridIsStoredAndSavingItAgainUpdatesTheSameRelease)
{
    Planilha([&](FormDriver& d, TF_LiberacaoPrecoProduto& p) {
        EXPECT_EQ(p.Caption(), "Planilha de Liberação");
        // Before the client is left there are no agent, table or condition, so no row may be
        // added.
        EXPECT_FALSE(p.B_Adiciona->Enabled()) << "no key yet";
        Cabecalho(d);
        EXPECT_EQ(d.Text("NumEdit1"), "21");
        EXPECT_EQ(d.Text("NumEdit3"), "300");
        EXPECT_EQ(d.Text("NumEdit4"), "30");
        EXPECT_EQ(p.Label9->Caption(), "30 dias");
        EXPECT_TRUE(p.B_Adiciona->Enabled());
        // at(1) throws std::out_of_range if the grid renders fewer than two console lines, which
        // fails the test instead of reading past the end.
        EXPECT_EQ(p.cxGrid1->ConsoleLines().at(1), "Clique aqui para incluir um novo registro");

        Linha(p, d, "1001", "95", "2");
        EXPECT_EQ(p.Q_Produtos->State(), dsInsert) << "the next row is open";
        EXPECT_EQ(p.DTVProduto->FocusedItem(), p.DTVProdutoCODIGO_PRODUTO);
        // The release is already in the database while the sheet is still open, because Enter in
        // the commission stores the row at once.
        EXPECT_EQ(Gravadas(), (Linhas{{"1", "10", "21", "3", "1", "1", "100", "95", "2", "0", "0", "0"}}));

        d.Click("b_execute");
        // A click on the "Forçar Venda Liberada" cell fills the hint panel; the click on the price
        // cell below empties it again.
        ASSERT_EQ(UserClickGridCell(*p.DTVProduto, 0, *p.DTVProdutoVENDA_LIBERADA), "");
        EXPECT_EQ(p.pnlDica->Caption(),
                  "* Forçar Venda Liberada: A Venda para o produto ficará liberada "
                  "independentemente de estar bloqueada na tabela de preço");
        ASSERT_EQ(UserClickGridCell(*p.DTVProduto, 0, *p.DTVProdutoPRECO_LIBERADO), "");
        EXPECT_EQ(p.pnlDica->Caption(), "");
        d.TypeKeys("96");
        d.Click("b_execute");
        // The seventh header is empty, and its column shows "0" next to the forced-sale flag.
        EXPECT_TRUE(GridShows(*p.DTVProduto,
                              {"Código", "Descrição", "Peso Mínimo", "Preço Tabela", "Preço Liberado",
                               "Forçar Venda Liberada", "", "Comissão"},
                              {{"1001", "Picanha resfriada", "0,000", "100,00", "96,00", "0", "0", "2,00"}}));
        EXPECT_TRUE(p.B_Exclui->Enabled()) << "a product that is no default one";
    });
    EXPECT_EQ(Gravadas(), (Linhas{{"1", "10", "21", "3", "1", "1", "100", "96", "2", "0", "0", "0"}}));
}

TEST_F(PlanilhaTest, TheReleasesOfAProductThatIsNoDefaultOneAreDeletedAfterTheQuestion)
{
    // Two releases for the same key: 80 runs from ten days ago to ten days ahead, while 81 starts
    // yesterday and has no final date.
    Executa(
        "INSERT INTO KAVRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, "
        "DATA_VENCIMENTO, DATA_VENCIMENTO_FINAL, PRECO_ANTERIOR, PRECO_LIBERADO) VALUES (80, 1, 10, 21, 3, 1, 1, "
        "TRUNC(SYSDATE) - 10, TRUNC(SYSDATE) + 10, 100, 92);\n"
        "INSERT INTO KAVRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, "
        "DATA_VENCIMENTO, PRECO_ANTERIOR, PRECO_LIBERADO) VALUES (81, 1, 10, 21, 3, 1, 1, TRUNC(SYSDATE) - 1, 100, "
        "91);");
    Planilha([&](FormDriver& d, TF_LiberacaoPrecoProduto& p) {
        Cabecalho(d);
        EXPECT_EQ(ReadGrid(*p.DTVProduto).rows.size(), 1U) << "the release whose period holds today";
        // Answering "No" first must leave the row in place; only the second click, answered "Yes",
        // deletes.
        dialogs.Answer("Deseja excluir registro?", mrNo);
        d.Click("B_Exclui");
        dialogs.Answer("Deseja excluir registro?", mrYes);
        d.Click("B_Exclui");
        EXPECT_TRUE(ReadGrid(*p.DTVProduto).rows.empty());
    });
    // Only release 80, the one the grid showed, is deleted; 81 stays.
    EXPECT_EQ(Liberacoes("ID_LIBERACAO_PRECO"), (Linhas{{"81"}}));
}

// A default product's releases stay, whichever way "Excluir" is reached: the grid menu follows
// the disabled button, and the button's handler itself leaves a default product alone.
TEST_F(PlanilhaTest, ADefaultProductsReleasesAreNeverDeleted)
{
    // Registering product sequence 1 in LIBERACAO_PRECO_PRODUTO makes it a default product, shown
    // with PADRAO 1, and it already has release 80.
    Executa(
        "INSERT INTO KAVRO_VEN.LIBERACAO_PRECO_PRODUTO (ID_LIBERACAO_PRECO_PRODUTO, SEQUENCIAL_PRODUTO) VALUES (1, "
        "1);\n"
        "INSERT INTO KAVRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, "
        "DATA_VENCIMENTO, DATA_VENCIMENTO_FINAL, PRECO_ANTERIOR, PRECO_LIBERADO) VALUES (80, 1, 10, 21, 3, 1, 1, "
        "TRUNC(SYSDATE) - 10, TRUNC(SYSDATE) + 10, 100, 92);");
    Planilha([&](FormDriver& d, TF_LiberacaoPrecoProduto& p) {
        Cabecalho(d);
        ASSERT_EQ(p.Q_Produtos->FieldByName("PADRAO")->AsInteger(), 1);
        EXPECT_FALSE(p.B_Exclui->Enabled());
        EXPECT_FALSE(p.Excluir1->Enabled()) << "the menu item follows its button";
        // A non-empty result means the disabled menu item refused the user's choice.
        EXPECT_NE(UserMenu(*p.Excluir1), "");
        p.B_Exclui->SetEnabled(true);
        d.Click("B_Exclui");
        EXPECT_TRUE(dialogs.Shown().empty()) << "no question for a default product";
        p.B_Exclui->SetEnabled(false);

        // A new row may be given up through "Excluir": only the new row goes, and the default
        // product's row it falls back on keeps its releases and its disabled button.
        for (const char* como : {"the grid's menu", "the buttons"}) {
            SCOPED_TRACE(como);
            // The pass is chosen by comparing the label, so both ways of adding and deleting share
            // one body.
            const bool menu = std::string(como) == "the grid's menu";
            EXPECT_EQ(menu ? UserMenu(*p.Incluir1) : UserClick(*p.B_Adiciona), "");
            EXPECT_EQ(p.Q_Produtos->State(), dsInsert);
            EXPECT_TRUE(p.B_Exclui->Enabled()) << "the new row is no default product's";
            dialogs.Answer("Deseja excluir registro?", mrYes);
            EXPECT_EQ(menu ? UserMenu(*p.Excluir1) : UserClick(*p.B_Exclui), "");
            EXPECT_EQ(p.Q_Produtos->State(), dsBrowse);
            EXPECT_EQ(p.Q_Produtos->FieldByName("PADRAO")->AsInteger(), 1);
            EXPECT_FALSE(p.B_Exclui->Enabled());
            EXPECT_EQ(ReadGrid(*p.DTVProduto).rows.size(), 1U);
            EXPECT_EQ(Liberacoes("ID_LIBERACAO_PRECO"), (Linhas{{"80"}}));
        }
        // Two questions in total: one per pass for the new row, and none for the default product.
        EXPECT_EQ(dialogs.Shown().size(), 2U);
    });
    EXPECT_EQ(Liberacoes("ID_LIBERACAO_PRECO"), (Linhas{{"80"}}));
}

// An empty client field is an entity that is no active one: refused like an inactive client.
TEST_F(PlanilhaTest, AnEmptyClientIsRefusedAsInactive)
{
    Planilha([&](FormDriver& d, TF_LiberacaoPrecoProduto& p) {
        dialogs.Answer("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                       mrOk);
        // "0" stands for the empty client and is refused by the inactive-client box.
        d.Type("NumEdit2", "0").Key("Tab");
        EXPECT_FALSE(dialogs.Shown().empty());
        EXPECT_EQ(p.CodigoCliente(), 0);
        // AnswerAlways also answers any later showing of the same box before the sheet closes.
        dialogs.AnswerAlways("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
                             "Entidades! ",
                             mrOk);
    });
}

TEST_F(PlanilhaTest, AZeroPriceRunsTheBlockWithoutWritingAndClearsTheRowsCommission)
{
    // With a minimum price of 0 for product 1, the row's price is zero.
    precoMinimo[1] = 0;
    Planilha([&](FormDriver& d, TF_LiberacaoPrecoProduto& p) {
        Cabecalho(d);
        Trace().Clear();
        TcxGridDBTableView& v = *p.DTVProduto;
        ASSERT_EQ(UserClickGridNewItemRow(v, *p.DTVProdutoCODIGO_PRODUTO), "");
        d.TypeKeys("1001").Key("Enter");
        ASSERT_EQ(UserToggleGridCheck(v, 0, *p.DTVProdutoALTERA_COMISSAO), "");
        ASSERT_EQ(UserClickGridCell(v, 0, *p.DTVProdutoCOMISSAO), "");
        d.TypeKeys("3").Key("Enter");
        EXPECT_EQ(Trace().Containing("IF SQL%ROWCOUNT = 0 THEN").size(), 1U);
        // Enter opened a new row; cancelling it and going to First returns to the product row,
        // whose commission and flag are read.
        p.Q_Produtos->Cancel();
        p.Q_Produtos->First();
        EXPECT_EQ(p.Q_Produtos->FieldByName("COMISSAO")->AsFloat(), 0);
        EXPECT_EQ(p.Q_Produtos->FieldByName("ALTERA_COMISSAO")->AsFloat(), 0);
    });
    EXPECT_TRUE(Gravadas().empty());
}

TEST_F(PlanilhaTest, ADefaultProductIsListedWithItsMinimumPriceAndFoundByTheCellsButton)
{
    // Product sequence 2 (code 1002) is listed with this minimum as its table price, displayed
    // "55,50".
    precoMinimo[2] = 55.5;
    Executa(
        "INSERT INTO KAVRO_VEN.LIBERACAO_PRECO_PRODUTO (ID_LIBERACAO_PRECO_PRODUTO, SEQUENCIAL_PRODUTO) VALUES (1, "
        "2);");
    Planilha([&](FormDriver& d, TF_LiberacaoPrecoProduto& p) {
        Cabecalho(d);
        EXPECT_TRUE(GridShows(*p.DTVProduto,
                              {"Código", "Descrição", "Peso Mínimo", "Preço Tabela", "Preço Liberado",
                               "Forçar Venda Liberada", "", "Comissão"},
                              {{"1002", "Alcatra resfriada", "0,000", "55,50", "0,00", "0", "0", "0,00"}}));
        EXPECT_FALSE(p.B_Exclui->Enabled()) << "a default product";

        ASSERT_EQ(UserClickGridNewItemRow(*p.DTVProduto, *p.DTVProdutoCODIGO_PRODUTO), "");
        searchtest::SeenSearch vista;
        // The search form handler picks its first row and records what was shown; it must be set
        // before F3 opens the search.
        modals.On("TF_PesquisaGlobal5", searchtest::PickRow(1, &vista));
        d.Key("F3");
        EXPECT_EQ(vista.rows, (std::vector<std::vector<std::string>>{{"1001", "Picanha resfriada"}}));
        EXPECT_EQ(vista.field, "Descrição");
        EXPECT_EQ(p.Q_Produtos->FieldByName("CODIGO_PRODUTO")->AsString(), "1001");
        // Picking 1001 through the search fills its previous price from product 1's minimum, 100.
        EXPECT_EQ(p.Q_Produtos->FieldByName("PRECO_ANTERIOR")->AsFloat(), 100);
        p.Q_Produtos->Cancel();
    });
    const auto chamadas = Db().Code().Calls("KAVRO_VEN.PKG_TABELA_PRECO.PRECO_MINIMO");
    ASSERT_FALSE(chamadas.empty());
    // The last call to the minimum-price function is checked to have been made with nine
    // arguments.
    EXPECT_EQ(chamadas.back().args.size(), 9U);
}

TEST_F(PlanilhaTest, TheHeadersSearchesBindTheClientAgentCompanyAndTable)
{
    // Each case is a header field, the WHERE text its search must use, the values bound to it and
    // the rows listed. The bound values are the header's: client 10, company 1, agent 21, table
    // sequence 3.
    const std::vector<Pesquisa> casos{
        {"NumEdit1",
         " WHERE CR.CODIGO_CLIENTE = :CODIGO_CLIENTE\n",
         {{"CODIGO_CLIENTE", Variant(10.0)}},
         {{"20", "Agente Vinte", "Agente Vinte Representações", "20.000.000/0001-20"},
          {"21", "Vendedor Um", "Vendedor Um", ""}}},
        {"NumEdit3",
         " WHERE T.CODIGO_EMPRESA = :CODIGO_EMPRESA\n   AND TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n",
         {{"CODIGO_EMPRESA", Variant(1.0)}, {"CODIGO_REPRESENTANTE", Variant(21.0)}},
         {{"300", "Tabela Atacado"}}},
        {"NumEdit4",
         " WHERE CL.CODIGO_CLIENTE = :CODIGO_CLIENTE\n",
         {{"CODIGO_CLIENTE", Variant(10.0)}, {"TABELA_REGRA", Variant(3.0)}},
         {{"30 dias", "30"}}},
    };
    Planilha([&](FormDriver& d, TF_LiberacaoPrecoProduto&) {
        Cabecalho(d);
        // The searches are checked after the header is filled, because their parameters come from
        // it.
        ConferePesquisas(d, casos);
    });
}

TEST_F(PlanilhaTest, TheGroupedBandsTheNetworkAndAnUnknownCode)
{
    Executa("DELETE FROM KAVRO_VEN.FAIXA_LIBERACAO_PRECO_USER;");
    // Two bands, 0–5 and 10–20. The 7 % of the row below falls in neither, yet it is still covered
    // by the lowest minimum and the highest maximum.
    Faixa(0, 5);
    Faixa(10, 20);
    Planilha([&](FormDriver& d, TF_LiberacaoPrecoProduto& p) {
        Cabecalho(d);
        // CheckBox1 sets the network: the stored row has REDE "1" and a NULL minimum weight.
        d.Click("CheckBox1");
        Linha(p, d, "1001", "93");
        EXPECT_EQ(Gravadas(), (Linhas{{"1", "10", "21", "3", "1", "1", "100", "93", "0", "NULL", "1", "0"}}))
            << "7 % lies between the lowest minimum and the highest maximum";

        dialogs.Answer("Produto não encontrado!", mrOk);
        // Code 999 is unknown: the answered box is shown and Linha returns once the row is
        // dropped.
        Linha(p, d, "999", "90");
        EXPECT_EQ(p.Q_Produtos->State(), dsBrowse);
        EXPECT_EQ(p.Q_Produtos->RecordCount(), 1) << "the row without a code is dropped";

        dialogs.Answer("O Preço Liberado não pode ser negativo. Por favor, verifique!", mrOk);
        // A negative released price is refused with the row kept in insert mode, so it is
        // cancelled by hand.
        Linha(p, d, "1002", "-1");
        EXPECT_EQ(p.Q_Produtos->State(), dsInsert) << "the refused row stays open";
        p.Q_Produtos->Cancel();
    });
    EXPECT_EQ(Gravadas().size(), 1U);
}

TEST_F(PlanilhaTest, TheCompanyOfTheComboGovernsWhatIsStoredAndAllCompaniesIsNoKey)
{
    Planilha([&](FormDriver& d, TF_LiberacaoPrecoProduto& p) {
        EXPECT_EQ(p.dblEmpresa->ListTexts(),
                  (std::vector<std::string>{"( 01) Frigorífico Alfa", "( 02) Frigorífico Beta", "<Todas>"}));
        // Picking company 2 before leaving the client makes table 300 resolve to sequence 6
        // instead of 3, and the release stores company 2.
        DataControls(d).PickKey("dblEmpresa", Variant(2));
        Cabecalho(d);
        EXPECT_EQ(p.SequencialTabelaPreco(), 6);
        Linha(p, d, "1001", "99");
        EXPECT_EQ(Gravadas(), (Linhas{{"2", "10", "21", "6", "1", "1", "100", "99", "0", "0", "0", "0"}}));

        // Key 0 is the "<Todas>" entry; with no single company, adding and the grid are disabled.
        DataControls(d).PickKey("dblEmpresa", Variant(0));
        EXPECT_FALSE(p.B_Adiciona->Enabled());
        EXPECT_FALSE(p.cxGrid1->Enabled());
    });
}

// On a table priced by quantity the quantity column is the planned quantity, open for typing
// whatever "Rede" and the company's parameter say, and the planned quantity typed picks the
// previous price of its quantity band.
TEST_F(PlanilhaTest, OnATablePricedByQuantityThePlannedQuantityTypedPicksThePreviousPrice)
{
    // Price variation for table sequence 4, product 1: base price 100, bands 10 and 100, with
    // discounts −5 and −10.
    Executa(
        "INSERT INTO KAVRO_VEN.V_TABELA_PRECO_VARIACAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, "
        "PRECO_CUSTO, VARIACAO_UNIDADE_VENDIDA, FAIXA1, FAIXA2, VLR_DESCONTO_FAIXA, VLR_DESCONTO_FAIXA2) VALUES (4, 1, "
        "100, 60, 1, 10, 100, -5, -10);");
    Planilha([&](FormDriver& d, TF_LiberacaoPrecoProduto& p) {
        Cabecalho(d);
        // Table 400 is the one priced by quantity; it renames the minimum-weight column and opens
        // it for typing.
        d.Type("NumEdit3", "400").Key("Tab");
        EXPECT_EQ(p.DTVProdutoPESO_MINIMO->Caption(), "Qtde Prevista");
        EXPECT_TRUE(p.DTVProdutoPESO_MINIMO->Options().Editing());
        TcxGridDBTableView& v = *p.DTVProduto;
        ASSERT_EQ(UserClickGridNewItemRow(v, *p.DTVProdutoCODIGO_PRODUTO), "");
        d.TypeKeys("1001").Key("Enter");
        const int linha = v.DataController().FocusedRowIndex();
        ASSERT_EQ(UserClickGridCell(v, linha, *p.DTVProdutoPESO_MINIMO), "");
        d.TypeKeys("50").Key("Enter");
        EXPECT_EQ(p.Q_Produtos->FieldByName("PRECO_ANTERIOR")->AsFloat(), 90) << "the second band: 100 less 10";
        ASSERT_EQ(UserClickGridCell(v, linha, *p.DTVProdutoPRECO_LIBERADO), "");
        d.TypeKeys("88");
        ASSERT_EQ(UserClickGridCell(v, linha, *p.DTVProdutoCOMISSAO), "");
        d.TypeKeys("0").Key("Enter");
        // Column 2 of the first row shows the planned quantity typed, and it is stored as
        // PESO_MINIMO "50".
        EXPECT_EQ(v.DataController().DisplayTexts(0, 2), "50");
    });
    EXPECT_EQ(Gravadas(), (Linhas{{"1", "10", "21", "4", "1", "1", "90", "88", "0", "50", "0", "0"}}));
}

// Leaving the condition field: an unknown code is refused by a box titled "Atenção", a condition
// the table does not take by a warning that empties its name; either way the key is none and the
// field keeps the focus. A table priced by unit takes no condition at all.
TEST_F(PlanilhaTest, TheConditionLeftIsLookedUpAndCheckedAgainstTheTable)
{
    // Condition "60" exists with sequence 2, so the lookup finds it, but the table still refuses
    // it.
    Executa(
        "INSERT INTO KAVRO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
        "DESCRICAO) VALUES (2, '60', '60 dias')");
    Executa(
        "INSERT INTO KAVRO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_SITUACAO_CLIENTE) "
        "VALUES (2, 1)");
    struct Caso {
        std::string codigo;
        TMsgDlgType tipo;
        // The box title; it is empty for a message dialog.
        std::string caixa;  // the box's title; empty for a message dialog
        std::string recusa;
    };
    const std::vector<Caso> casos{
        {"99", mtWarning, "Atenção", "Condição não informada ou não cadastrada!"},
        {"60", mtWarning, "", "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"},
    };
    Planilha([&](FormDriver& d, TF_LiberacaoPrecoProduto& p) {
        Cabecalho(d);
        EXPECT_EQ(p.Label9->Caption(), "30 dias");
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.codigo);
            // Clearing the shown dialogs makes front() this case's refusal and not the previous
            // one's.
            dialogs.ClearShown();
            dialogs.Answer(c.recusa, mrOk);
            d.Type("NumEdit4", c.codigo).Key("Tab");
            EXPECT_TRUE(MessagesAre(dialogs, {{c.tipo, c.recusa}}));
            if (!c.caixa.empty()) {
                EXPECT_EQ(dialogs.Shown().front().request.Kind, dkMessageBox);
                EXPECT_EQ(dialogs.Shown().front().request.Caption, c.caixa);
            } else {
                EXPECT_EQ(p.Label9->Caption(), "");
            }
            EXPECT_EQ(p.SequencialCondicaoPagamento(), 0);
            EXPECT_EQ(p.ActiveControl(), p.NumEdit4);
        }
        // A valid condition after the refusals brings back the description and sequence 1.
        d.Type("NumEdit4", "30").Key("Tab");
        EXPECT_EQ(p.Label9->Caption(), "30 dias");
        EXPECT_EQ(p.SequencialCondicaoPagamento(), 1);
        // Table 100 is priced by unit: the condition is emptied, disabled and its search button
        // too, so its sequence falls to 0.
        d.Type("NumEdit3", "100").Key("Tab");
        EXPECT_EQ(p.NumEdit4->Text(), "");
        EXPECT_FALSE(p.NumEdit4->Enabled());
        EXPECT_FALSE(p.SpeedButton4->Enabled());
        EXPECT_EQ(p.SequencialCondicaoPagamento(), 0);
    });
}

}  // namespace
