// The product typed or picked on the item form "Detalhe Itens": the refusals (price table, the
// agent's lines, a blocked material), the product's defaults, the proposed price with its label and
// the price function's parameters, the FIFO campaigns, the commission, the customer's own product
// code, the expedition-form lock, the keys of the product box, and the billing-criterion tab.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/C_PesquisaGlobal5.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "support/DetalheItens.h"
#include "support/SearchDialogs.h"

using pedidostest::DetalheItensTest;
using pedidostest::Linhas;

namespace {

using Colunas = std::map<std::string, Variant>;
// Fully qualified name of the price function. Precos() filters recorded calls by this name, and
// the first test copies and re-registers its routine under the same name.
const char* const kPPL = "KAVRO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO";

// Each test builds its rows through these helpers before calling Pedido(50), so the order and its
// item form read the prepared state. Every form callback ends with Sai(di).
class EntradaProdutoTest : public DetalheItensTest {
protected:
    // Table 1 of a type that keeps the proposed price: a new item's product is priced.
    void PrecoFixo()
    {
        // PERMITIR_ALTERAR_PRECO = 0 is what turns item.AlteraPreco false. Only then is a new
        // item's product sent to the price function (compare the first two tests).
        Executa(
            "INSERT INTO KAVRO_VEN.TIPO_TABELA (ID_TIPO_TABELA, DESCRICAO, PERMITIR_ALTERAR_PRECO) VALUES (1, 'Fixa', "
            "0);\nUPDATE KAVRO_VEN.TABELA_PRECO SET ID_TIPO_TABELA = 1 WHERE SEQUENCIAL_TABELA_PRECO = 1;");
    }
    // Product 1 of material 7 of this type.
    void Material(const char* tipo = "P")
    {
        // The default type 'P' leaves shipping to the product's defaults. The service test passes
        // 'S' through TIPO_MATERIAL to force the manual form.
        Executa(std::string("INSERT INTO KAVRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, TIPO_MATERIAL) VALUES (7, "
                            "'Picanha', '") +
                tipo + "');\nUPDATE KAVRO_VEN.PRODUTO SET CODIGO_MATERIAL = 7 WHERE SEQUENCIAL_PRODUTO = 1;");
    }
    // FIFO campaign 5 "Queima de estoque" of product 1 for agent 20 on table number 100, valid from
    // `inicio` to `fim` days around today.
    void Campanha(int inicio = -10, int fim = 10)
    {
        // Dates are TRUNC(SYSDATE) plus whole days, so the defaults cover ten days either side of
        // today. The campaign links product 1, agent 20 and price table 1. Tests move one of these
        // links to show the campaign is then not offered.
        Executa(
            "INSERT INTO KAVRO_VEN.CAMPANHA_FIFO (ID_CAMPANHA_FIFO, DESCRICAO, CODIGO_EMPRESA, DATA_VIGENCIA_INICIAL, "
            "DATA_VIGENCIA_FINAL) VALUES (5, 'Queima de estoque', 1, TRUNC(SYSDATE) + " +
            std::to_string(inicio) + ", TRUNC(SYSDATE) + " + std::to_string(fim) +
            ");\n"
            "INSERT INTO KAVRO_VEN.CAMPANHA_FIFO_ITEM (ID_CAMPANHA_FIFO, SEQUENCIAL_PRODUTO) VALUES (5, 1);\n"
            "INSERT INTO KAVRO_VEN.CAMPANHA_FIFO_REPRESENTANTE (ID_CAMPANHA_FIFO, CODIGO_REPRESENTANTE) VALUES (5, "
            "20);\n"
            "INSERT INTO KAVRO_VEN.CAMPANHA_FIFO_TABELA_PRECO (ID_CAMPANHA_FIFO, SEQUENCIAL_TABELA_PRECO) VALUES (5, "
            "1);");
    }
    // Reads only calls recorded since the last ClearCalls(). Tests that must see no lookup clear
    // the log first.
    [[nodiscard]] std::vector<oracle::RecordedCall> Precos() { return Db().Code().Calls(kPPL); }
    // The product typed and its box left.
    static void Produto(FormDriver& di, const char* codigo = "1001") { di.Type("Codigo_Produto", codigo).Key("Tab"); }
    // Product 1001 typed, 5 of it at 10, and the billing-criterion tab shown.
    void ItemNoCriterioFaturamento(FormDriver& di)
    {
        // Typing the code and tabbing out runs the product's exit handler, which sets the price,
        // defaults and campaign panel before the quantity is typed.
        Produto(di);
        di.Type("DBEdit2", "5");
        // Written straight into the dataset, so the unit price is 10 regardless of what the price
        // function proposed. Later billing totals depend on this.
        Itens().FieldByName("VALOR_UNITARIO")->SetAsFloat(10);
        // Changing tabs stores the item once, before any billing unit is given. The billing tests
        // later expect a NULL billing unit in the stored row.
        di.Page("PageControl1", "TabSheet3");
    }
};

// Each case checks three things: the unit price in VALOR_UNITARIO, the label text, and
// item.v_preco_tabela. The label's table value is written with four decimals and a comma.
TEST_F(EntradaProdutoTest, TheProposedPriceIsReleasedPromotionalOrAgreedAtFourPlacesWithItsLabel)
{
    struct Caso {
        const char* nome;
        Colunas precos;
        double preco;
        const char* rotulo;
        double tabela;
    };
    // A zero minimum counts as no minimum. The cases where it is zero still take their price from
    // the other columns.
    const Variant zero(0.0);
    // Precedence traced in the cases: released beats agreement, and agreement beats promotion.
    // Released 10.00004 is kept as 10.0 at four places. A sole PRECO_MINIMO of 9.25 gives that
    // price with an empty label and a table value of 9.25.
    const Caso casos[] = {
        {"released",
         {{"PRECO_MINIMO", zero}, {"PRECO_TABELA", Variant(9.5)}, {"PRECO_LIBERADO", Variant(10.00004)}},
         10.0,
         "(*Preço Liberado*) - Valor Tabela: 9,5000",
         9.5},
        {"agreement over promotion",
         {{"PRECO_MINIMO", zero},
          {"PRECO_TABELA", Variant(9.5)},
          {"PRECO_PROMOCAO", Variant(8)},
          {"PRECO_ACORDO", Variant(7)}},
         7,
         "(*Acordo Comercial sobre Preço Tabela*) - Valor Tabela: 9,5000",
         9.5},
        {"released over agreement",
         {{"PRECO_MINIMO", zero},
          {"PRECO_TABELA", Variant(9.5)},
          {"PRECO_LIBERADO", Variant(9)},
          {"PRECO_ACORDO", Variant(7)}},
         9,
         "(*Preço Liberado*) - Valor Tabela: 9,5000",
         9.5},
        {"promotion", {{"PRECO_PROMOCAO", Variant(8.5)}}, 8.5, "(*Preço Promocional*) - Valor Tabela: 10,0000", 10},
        {"the minimum", {{"PRECO_MINIMO", Variant(9.25)}}, 9.25, "", 9.25},
        {"no price", {{"PRECO_MINIMO", zero}, {"PRECO_TABELA", zero}}, 0, "", 0},
    };
    // Without PrecoFixo the table has no type, AlteraPreco stays true, and no case would reach the
    // price function.
    PrecoFixo();
    Pedido(50);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case replaces the columns stored under {1, 1} before a new item is added. Earlier
        // cases therefore leave nothing behind.
        precosTabela[{1, 1}] = c.precos;
        Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            // Checked before the product is typed, to prove the table's type is read when the form
            // opens.
            EXPECT_FALSE(item.AlteraPreco);
            Produto(di);
            EXPECT_DOUBLE_EQ(Itens().FieldByName("VALOR_UNITARIO")->AsFloat(), c.preco);
            EXPECT_EQ(item.lb_descricao_preco->Caption(), c.rotulo);
            EXPECT_DOUBLE_EQ(item.v_preco_tabela, c.tabela);
            Sai(di);
        });
    }

    // A function without a row prices nothing.
    oracle::Routine vazia = *Db().Code().Find(kPPL);
    // The copied routine keeps its registration but returns no rows. The form must then leave the
    // price at 0 and the label empty, not fail.
    vazia.tableBody = [](oracle::Call&) { return std::vector<oracle::Row>{}; };
    Db().Code().Register(vazia);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        Produto(di);
        EXPECT_EQ(Campo("VALOR_UNITARIO"), "0");
        EXPECT_EQ(item.lb_descricao_preco->Caption(), "");
        Sai(di);
    });
}

TEST_F(EntradaProdutoTest, ATableThatLetsThePriceBeChangedKeepsItUnlessTheConditionIsASurcharge)
{
    // No PrecoFixo here, so the table has no type and the price may be changed.
    Pedido(50);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        EXPECT_TRUE(item.AlteraPreco) << "a table without a type lets the price be changed";
        Produto(di);
        // A changeable price is kept, so the product entry calls no price function at all.
        EXPECT_TRUE(Precos().empty());
        Sai(di);
    });
    // With the order's condition set to add a surcharge, the product is priced again at 10 even
    // though the table lets the price be changed.
    Executa("UPDATE KAVRO_VEN.PEDIDO SET CONDICAO_DESCONTO_ACRESCER = 1;");
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        Produto(di);
        EXPECT_EQ(Campo("VALOR_UNITARIO"), "10");
        Sai(di);
    });

    // An item opened for change keeps its price while its product stays.
    Item(50, 4, 12);
    // The item stored with price 12 is reopened. The call log is cleared so that only lookups made
    // by the exit handler are counted.
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        Db().Code().ClearCalls();
        // The exit handler is called directly with the product box as sender, as if the unchanged
        // product were left. The stored 12 must survive with no price lookup.
        item.Codigo_ProdutoExit(item.Codigo_Produto);
        EXPECT_EQ(Campo("VALOR_UNITARIO"), "12");
        EXPECT_TRUE(Precos().empty());
        Sai(di);
    });
}

TEST_F(EntradaProdutoTest, ThePriceFunctionGetsTheOrdersValuesAndTheItemsWeightOrTheMixQuantity)
{
    struct Caso {
        const char* nome;
        double peso;  // the product's net weight
        const char* unidade;
        double esperado;  // PESO sent for 10 units
    };
    // The average is read back from its label: "1.234,000" does not parse, "0,000" is no factor.
    const Caso casos[] = {
        {"1,5 kg a unit", 1.5, "KG", 15}, {"1234 kg a unit", 1234, "KG", 10}, {"a box", 1.5, "CX", 10}};
    // A predicted quantity of 100 and an emission date that carries the server's time. Argument 5
    // of the later call is compared against that time.
    Pedido(50, {{"DATA_EMISSAO", "SYSDATE"}, {"QUANTIDADE_PREVISTA", "100"}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Weight unit and sale unit are set to the same code. KG with 1.5 gives 10 × 1.5 = 15. KG
        // with 1234 keeps 10, because the label's "1.234,000" does not parse. CX keeps 10.
        Executa("UPDATE KAVRO_VEN.PRODUTO SET PESO_LIQUIDO = " + std::to_string(c.peso) + ", CODIGO_UNIDADE_PESO = '" +
                c.unidade + "', CODIGO_UNIDADE_MEDIDA = '" + c.unidade + "';");
        Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
            // The quantity negotiated per item prices every quantity typed.
            Lista().vQtdeNegociadaPorItem = true;
            Produto(di);
            di.Type("DBEdit2", "10").Key("Tab");
            const auto chamadas = Precos();
            if (!chamadas.empty()) {
                // Argument 11 is the weight sent for 10 units, and argument 12 stays 0 when no mix
                // quantity is shown.
                EXPECT_DOUBLE_EQ(chamadas.back().args.at(11).AsFloat(), c.esperado);
                EXPECT_DOUBLE_EQ(chamadas.back().args.at(12).AsFloat(), 0);
            } else {
                ADD_FAILURE() << "no price looked up";
            }
            Sai(di);
        });
    }

    Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        Lista().vQtdeNegociadaPorItem = true;
        // Turning on the mix display makes the 120 written to TOTAL_QUANTIDADE_ITEM travel as
        // argument 12 of the call.
        Lista().vExibirQtdeNegociadaMixProduto = true;
        Db().Code().ClearCalls();
        Itens().FieldByName("TOTAL_QUANTIDADE_ITEM")->SetAsFloat(120);
        Produto(di);
        const auto chamadas = Precos();
        if (chamadas.empty()) {
            ADD_FAILURE() << "no price looked up";
            Sai(di);
            return;
        }
        const std::vector<Variant>& a = chamadas.back().args;
        // Index 5 is skipped here because it holds a date, checked separately below. The 120 in
        // the last slot is the mix total set above.
        const std::vector<double> esperados{1, 1, 1, 10, 1, 0, 1, 1, 20, 1, 0, 0, 120};
        for (std::size_t i = 0; i < esperados.size(); ++i) {
            if (i != 5) {
                EXPECT_DOUBLE_EQ(a.at(i).AsFloat(), esperados[i]) << "argument " << i;
            }
        }
        EXPECT_EQ(a.at(5).AsDateTime(), pedidostest::Servidor()) << "the emission date with its time";
        // Argument 13 carries the new item's own sequence.
        EXPECT_DOUBLE_EQ(a.at(13).AsFloat(), Itens().FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsFloat());
        // Argument 14 is the FIFO campaign, 0 while none is chosen. The campaign test expects 5
        // there after picking one.
        EXPECT_DOUBLE_EQ(a.at(14).AsFloat(), 0);
        Sai(di);
    });
}

TEST_F(EntradaProdutoTest, AFifoCampaignIsOfferedEnteredAndPricedOnlyInsideItsValidity)
{
    Campanha();
    Pedido(50);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        Produto(di);
        // Inside its validity, the campaign panel shows as soon as the product is left and takes
        // the focus.
        EXPECT_TRUE(item.PnlItemPedidoCampanhaFIFO->Visible());
        EXPECT_EQ(di.FocusedName(), "edtI_CamanhaFIFO");

        searchtest::SeenSearch vista;
        // Picks the first row and records the dialog's caption, titles, search field and operator
        // into `vista`.
        modals.On("TF_PesquisaGlobal5", searchtest::PickRow(1, &vista));
        Db().Code().ClearCalls();
        di.Click("B_Campanha");
        EXPECT_EQ(vista.caption, "Pesquisa Campanha FIFO");
        EXPECT_EQ(vista.titles,
                  (std::vector<std::string>{"Código", "Descrição", "Vigência Inicial", "Vigência Final"}));
        EXPECT_EQ(vista.field, "Descrição");
        EXPECT_EQ(vista.operador, "Contendo");
        // The search dialog is shared, so after each search its caption must be back to the plain
        // "Pesquisa" for the next caller.
        EXPECT_EQ(F_PesquisaGlobal5->Caption(), "Pesquisa");
        EXPECT_EQ(Campo("ID_CAMPANHA_FIFO"), "5");
        EXPECT_EQ(Campo("DESCRICAO_CAMPANHA"), "Queima de estoque");
        ASSERT_FALSE(Precos().empty());
        // Choosing the campaign prices the item again, with the campaign id 5 as argument 14.
        EXPECT_DOUBLE_EQ(Precos().back().args.at(14).AsFloat(), 5);

        // An unknown campaign is refused and its description cleared.
        dialogs.Answer("Não foi localizado Campanha. Por favor verifique.", mrOk);
        // Campaign 9 does not exist. The description is cleared and the focus stays in the
        // campaign box.
        di.Type("edtI_CamanhaFIFO", "9").Key("Tab");
        EXPECT_EQ(Campo("DESCRICAO_CAMPANHA"), "");
        EXPECT_EQ(di.FocusedName(), "edtI_CamanhaFIFO");

        // A cancelled search gives the dialog its caption back too.
        modals.On("TF_PesquisaGlobal5", searchtest::Cancel());
        di.Click("B_Campanha");
        EXPECT_EQ(F_PesquisaGlobal5->Caption(), "Pesquisa");
        // As with the product box, the campaign field is emptied before leaving the form.
        Itens().FieldByName("ID_CAMPANHA_FIFO")->Clear();
        Sai(di);
    });

    // Outside its validity the campaign is neither offered nor taken.
    Executa("UPDATE KAVRO_VEN.CAMPANHA_FIFO SET DATA_VIGENCIA_FINAL = TRUNC(SYSDATE) - 1;");
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        Produto(di);
        EXPECT_FALSE(item.PnlItemPedidoCampanhaFIFO->Visible());
        // The panel is forced visible only to type the campaign that was not offered. The typed id
        // must still be refused with its number in the message.
        item.PnlItemPedidoCampanhaFIFO->SetVisible(true);
        dialogs.Answer("Data de vigência da campanha 5 está fora da data de emissão deste pedido!", mrOk);
        di.Type("edtI_CamanhaFIFO", "5").Key("Tab");
        EXPECT_EQ(di.FocusedName(), "edtI_CamanhaFIFO");
        EXPECT_EQ(Campo("DESCRICAO_CAMPANHA"), "");
        Itens().FieldByName("ID_CAMPANHA_FIFO")->Clear();
        Sai(di);
    });
}

TEST_F(EntradaProdutoTest, TheItemAfterOneOfACampaignMayTakeACampaignOfItsOwn)
{
    Campanha();
    Pedido(50);
    // The stored item carries campaign 5, so reopening it shows the campaign box and button
    // disabled.
    Item(50, 8, 20, {{"ID_CAMPANHA_FIFO", "5"}});
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        EXPECT_FALSE(item.edtI_CamanhaFIFO->Enabled());
        EXPECT_FALSE(item.B_Campanha->Enabled());
        // A new record on the same form must not inherit the disabled state from the item that was
        // open before.
        di.Click("B_Novo");
        ASSERT_EQ(Itens().State(), dsInsert);
        Produto(di);
        EXPECT_TRUE(item.PnlItemPedidoCampanhaFIFO->Visible());
        EXPECT_TRUE(item.edtI_CamanhaFIFO->Enabled());
        EXPECT_TRUE(item.B_Campanha->Enabled());
        EXPECT_EQ(di.FocusedName(), "edtI_CamanhaFIFO");
        Sai(di);
    });
}

TEST_F(EntradaProdutoTest, ACampaignOfAnotherAgentOrTableNumberIsNotOffered)
{
    Campanha();
    Pedido(50);
    // The second statement restores agent 20 and moves the table instead, so each pass breaks
    // exactly one link of the campaign.
    for (const char* outro : {"UPDATE KAVRO_VEN.CAMPANHA_FIFO_REPRESENTANTE SET CODIGO_REPRESENTANTE = 21;",
                              "UPDATE KAVRO_VEN.CAMPANHA_FIFO_REPRESENTANTE SET CODIGO_REPRESENTANTE = 20;\n"
                              "UPDATE KAVRO_VEN.CAMPANHA_FIFO_TABELA_PRECO SET SEQUENCIAL_TABELA_PRECO = 2;"}) {
        SCOPED_TRACE(outro);
        Executa(outro);
        Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            // The campaign is preset, and product entry must clear it to null when the campaign
            // does not apply.
            Itens().FieldByName("ID_CAMPANHA_FIFO")->SetAsInteger(5);
            Produto(di);
            EXPECT_FALSE(item.PnlItemPedidoCampanhaFIFO->Visible());
            EXPECT_TRUE(Itens().FieldByName("ID_CAMPANHA_FIFO")->IsNull());
            Sai(di);
        });
    }
}

TEST_F(EntradaProdutoTest, AProductOutsideTheTableOrTheAgentsLinesIsRefused)
{
    // Product 1001's price rows move to condition 2, while product 1002 is priced at condition 1.
    // Only 1001 is typed.
    Pedido(50);
    // A "CO" table prices the product for another payment condition only.
    Executa(
        "UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_PRECO = 'CO';\n"
        "UPDATE KAVRO_VEN.ITEM_PRECO SET SEQUENCIAL_CONDICAO_PAGAMENTO = 2;\n"
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA) VALUES (2, "
        "'1002', 'Alcatra', 1);\n"
        "INSERT INTO KAVRO_VEN.ITEM_PRECO (ID_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
        "SEQUENCIAL_CONDICAO_PAGAMENTO, VALOR_UNITARIO) VALUES (103, 1, 2, 1, 10);");
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        dialogs.Answer("Este produto não pertence à tabela de preço selecionada ! ", mrOk);
        Produto(di);
        // Unlike the blocked-material refusal, this one empties the code and the description.
        EXPECT_EQ(Campo("CODIGO_PRODUTO"), "");
        EXPECT_EQ(Campo("NOME"), "");
        EXPECT_EQ(di.FocusedName(), "Codigo_Produto");
        Sai(di);
    });

    // Back to a unit table, but the agent loses all lines. PrecoFixo and Campanha make pricing and
    // a campaign possible, so their absence below comes from the refusal alone.
    Executa(
        "UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_PRECO = 'UN';\n"
        "DELETE FROM KAVRO_VEN.LINHA_REPRESENTANTE WHERE CODIGO_REPRESENTANTE = 20;");
    PrecoFixo();
    Campanha();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        // Both logs are cleared so that only work done after this product entry is checked.
        Trace().Clear();
        Db().Code().ClearCalls();
        dialogs.Answer(
            "Este produto pertence a uma linha que não está liberada para o agente.\r\n"
            "Verifique as preferências do cadastro do agente.",
            mrOk);
        Produto(di);
        EXPECT_EQ(Campo("CODIGO_PRODUTO"), "");
        EXPECT_EQ(di.FocusedName(), "Codigo_Produto");
        EXPECT_TRUE(Precos().empty());
        // The refusal returns before the stock query opens, before the price call, and before any
        // campaign SQL is run.
        EXPECT_FALSE(item.Q_Estoque_venda->Active());
        EXPECT_TRUE(Trace().Containing("CAMPANHA_FIFO").empty());
        EXPECT_FALSE(item.PnlItemPedidoCampanhaFIFO->Visible());
        Sai(di);
    });
}

TEST_F(EntradaProdutoTest, TheNewestBlockOfTheMaterialRefusesTheProduct)
{
    Material();
    Pedido(50);
    struct Caso {
        const char* antigo;  // three days ago
        const char* novo;    // yesterday
        bool recusa;
    };
    // The row dated yesterday decides. Blocked after released refuses, and released after blocked
    // accepts, whatever the older row says.
    for (const Caso& c : {Caso{"L", "B", true}, Caso{"B", "L", false}}) {
        SCOPED_TRACE(c.novo);
        Executa(std::string("DELETE FROM KAVRO_MAT.HISTORICO_BLOQUEIO_MATERIAL;\n"
                            "INSERT INTO KAVRO_MAT.HISTORICO_BLOQUEIO_MATERIAL (CODIGO_MATERIAL, DATA, TIPO) VALUES "
                            "(7, SYSDATE - 3, '") +
                c.antigo +
                "');\nINSERT INTO KAVRO_MAT.HISTORICO_BLOQUEIO_MATERIAL (CODIGO_MATERIAL, DATA, TIPO) VALUES (7, "
                "SYSDATE - 1, '" +
                c.novo + "');");
        Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
            if (c.recusa) {
                // The answer is registered only for the refusing case, since only then is the
                // dialog expected.
                dialogs.Answer("Não é possível realizar esta operação com um material bloqueado", mrOk);
            }
            Produto(di);
            if (c.recusa) {
                ASSERT_FALSE(dialogs.Shown().empty());
                const TDialogRequest& r = dialogs.Shown().back().request;
                EXPECT_EQ(r.Caption, "Material bloqueado");
                EXPECT_EQ(r.Text, "Não é possível realizar esta operação com um material bloqueado");
                EXPECT_EQ(di.FocusedName(), "Codigo_Produto");
            }
            // Both cases keep the typed code. The blocked refusal leaves it in the box with the
            // focus there.
            EXPECT_EQ(Campo("CODIGO_PRODUTO"), "1001");
            // The box emptied lets the user leave.
            Itens().FieldByName("CODIGO_PRODUTO")->Clear();
            Sai(di);
        });
    }
}

TEST_F(EntradaProdutoTest, ANewItemTakesTheProductsDefaultsUnlessTheOrderReturnsAnInvoicesGoods)
{
    // The product's expedition defaults and a KG unit, plus an entry item of invoice 77 for
    // material 7. Only an order that returns invoice 77 finds goods of that material in it.
    Executa(
        "UPDATE KAVRO_VEN.PRODUTO SET TIPO_UNIDADE_EXPEDICAO = 'P', FORMA_EXPEDICAO_PADRAO = 'L', "
        "PERMITE_CARREGAR_PRODUCAO_DIA = 1;\n"
        "INSERT INTO KAVRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', 'Quilograma');\n"
        "INSERT INTO KAVRO_MAT.ITEM_ENTRADA (ID_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL) VALUES (1, 77, "
        "7);");
    Material();
    struct Caso {
        const char* nota;
        const char* tipo;
    };
    // 0 is no return invoice, as an empty one.
    for (const Caso& c : {Caso{"NULL", "P"}, Caso{"0", "P"}, Caso{"77", "U"}}) {
        SCOPED_TRACE(c.nota);
        // Order 50 is recreated each pass, so NOTA_DEVOLUCAO differs between cases.
        Executa("DELETE FROM KAVRO_VEN.PEDIDO;");
        Pedido(50, {{"NOTA_DEVOLUCAO", c.nota}});
        Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
            Produto(di);
            EXPECT_EQ(Campo("CODIGO_PRODUTO"), "1001");
            // NULL and 0 both take the product's 'P' with all its defaults. Returning invoice 77
            // gives 'U' without them.
            EXPECT_EQ(Campo("TIPO_UNIDADE_MEDIDA"), c.tipo);
            if (std::string(c.tipo) == "P") {
                EXPECT_EQ(Campo("MODO_EMBARQUE"), "L");
                EXPECT_EQ(Campo("DESC_UNIDADE_PRODUTO"), "Quilograma");
                EXPECT_EQ(Campo("CODIGO_UNIDADE_MEDIDA"), "KG");
                EXPECT_EQ(Campo("PERMITE_CARREGAR_PRODUCAO_DIA"), "1");
            }
            Sai(di);
        });
        // Freed between cases, as the order behind it is deleted and created again.
        Lista().Free();
    }

    // Re-entering the same product keeps what the row holds.
    Executa("DELETE FROM KAVRO_VEN.PEDIDO;");
    Pedido(50);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        Produto(di);
        // Choosing "Manual" sets MODO_EMBARQUE to "B". The next lines then change the measurement
        // type by hand.
        di.Pick("AdrockDBRadioGroup2", "Manual");
        Itens().FieldByName("TIPO_UNIDADE_MEDIDA")->SetAsString("U");
        // The same product is left again. Neither hand-set value is overwritten by the defaults.
        Produto(di);
        EXPECT_EQ(Campo("TIPO_UNIDADE_MEDIDA"), "U");
        EXPECT_EQ(Campo("MODO_EMBARQUE"), "B");
        Sai(di);
    });

    // A service is shipped by hand; the entry's last rule then gives the radio back to a user who
    // may choose the form.
    Executa("UPDATE KAVRO_MAT.MATERIAL SET TIPO_MATERIAL = 'S';");
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        EXPECT_TRUE(item.AdrockDBRadioGroup2->Enabled());
        Produto(di);
        // A service material is shipped by hand ("B") even though the product's default is "L".
        EXPECT_EQ(Campo("MODO_EMBARQUE"), "B");
        EXPECT_TRUE(item.AdrockDBRadioGroup2->Enabled());
        Sai(di);
    });
}

TEST_F(EntradaProdutoTest, TheCustomersCodeComesFromItsNewestEarlierOrderOfTheProduct)
{
    Pedido(900);
    // Order 990 is the one being edited, so its own QQQ is not taken. Order 950 is newer than 900.
    // Within it, item 960 has no code, and 951's XYZ beats 940's OLD.
    Item(900, 1, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "901"}, {"CODIGO_PRODUTO_CLIENTE", "'ABC'"}});
    Pedido(950);
    Item(950, 1, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "951"}, {"CODIGO_PRODUTO_CLIENTE", "'XYZ'"}});
    Item(950, 1, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "940"}, {"CODIGO_PRODUTO_CLIENTE", "'OLD'"}});
    Item(950, 1, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "960"}});
    Pedido(990);
    Item(990, 1, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "991"}, {"CODIGO_PRODUTO_CLIENTE", "'QQQ'"}});
    AlteraPedido(990, [&](FormDriver& d) {
        // With this flag on, the customer-code panel is shown on the item form. It is set back to
        // 0 before leaving.
        F_DigitacaoPedidoDetalhe->vExigeInfPedidoCompraXML = 1;
        // The item form opens modally from the order form, so its checks are registered to run
        // when it appears.
        modals.On("F_DigitacaoPedidoDetalheProduto", [&](FormDriver& di) {
            EXPECT_TRUE(F_DigitacaoPedidoDetalheProduto->pnlProdutoCliente->Visible());
            Produto(di);
            EXPECT_EQ(Campo("CODIGO_PRODUTO_CLIENTE"), "XYZ");
            Sai(di);
        });
        d.Click("B_Adiciona");
        F_DigitacaoPedidoDetalhe->vExigeInfPedidoCompraXML = 0;
        Sai(d);
    });
}

TEST_F(EntradaProdutoTest, TheAgentsCommissionIsProposedOrItsMissingTypeConfigurationRefused)
{
    // Commission editing is enabled for the company and user, and agent 20 gets type 3 with
    // composition 'S'. No commission is defined for product 1, so entering it is refused.
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET ALTERA_COMISSAO_ITEM_PEDIDO = 1 WHERE CODIGO_EMPRESA = 1;\n"
        "UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_VISUALIZAR_COMISSAO = 1 WHERE USERNAME = 'VEND1';\n"
        "INSERT INTO KAVRO_VEN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) VALUES (3, 'Sobre venda', "
        "'S');\n"
        "UPDATE KAVRO_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = 3 WHERE CODIGO_REPRESENTANTE = 20;");
    Pedido(50);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        dialogs.Answer("Verifique a configuração do Tipo de Comissão do Agente: !", mrOk);
        Produto(di);
        // The focus returns to the product box after the commission refusal.
        EXPECT_EQ(di.FocusedName(), "Codigo_Produto");
        // Without a product there is no commission to miss: the emptied box lets the user leave.
        Itens().FieldByName("CODIGO_PRODUTO")->Clear();
        Sai(di);
    });
    const auto chamadas = Db().Code().Calls("KAVRO_VEN.PKG_PEDIDO.COMISSAO");
    ASSERT_FALSE(chamadas.empty());
    // The commission function is called with order 50 as its first argument.
    EXPECT_EQ(chamadas.front().args.at(0).AsFloat(), 50);
    EXPECT_EQ(chamadas.front().args.at(1).AsFloat(), 1);

    // A pass-through agent has no commission to configure.
    Executa("UPDATE KAVRO_VEN.TIPO_COMISSAO SET COMPOSICAO = 'R';");
    // With composition 'R' there is nothing to configure: the commission box still shows but stays
    // null.
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        Produto(di);
        EXPECT_TRUE(item.DBEdit1->Visible());
        EXPECT_TRUE(Itens().FieldByName("COMISSAO")->IsNull());
        Sai(di);
    });

    // The box stands below the discount when that one shows.
    comissaoProduto[1] = 2.5;
    for (bool desconto : {false, true}) {
        SCOPED_TRACE(desconto);
        Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            item.DBEdit5->SetVisible(desconto);
            Produto(di);
            EXPECT_EQ(Campo("COMISSAO"), "2,5");
            EXPECT_EQ(item.OldComissao, 2.5);
            // The commission row moves down by 25 when the discount box is visible, and its labels
            // sit 4 below the box's top.
            const int topo = desconto ? 199 : 174;
            EXPECT_EQ(item.DBEdit1->Top(), topo);
            for (TControl* c : std::initializer_list<TControl*>{item.lblComissao, item.lblPercComissao}) {
                EXPECT_TRUE(c->Visible()) << c->Name();
                EXPECT_EQ(c->Top(), topo + 4) << c->Name();
            }
            EXPECT_TRUE(item.DBEdit1->Visible());
            // One row, off the tab's edge: the label, its box, then "%".
            EXPECT_GT(item.lblComissao->Left(), 0);
            EXPECT_GT(item.DBEdit1->Left(), item.lblComissao->Left());
            EXPECT_GE(item.lblPercComissao->Left(), item.DBEdit1->Left() + item.DBEdit1->Width());
            Sai(di);
        });
    }
}

TEST_F(EntradaProdutoTest, LeavingAnEmptyProductBoxRunsOnlyTheCommissionTheCampaignPanelAndTheExpeditionRule)
{
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET ALTERA_COMISSAO_ITEM_PEDIDO = 1 WHERE CODIGO_EMPRESA = 1;\n"
        "UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_VISUALIZAR_COMISSAO = 1 WHERE USERNAME = 'VEND1';");
    PrecoFixo();
    Pedido(50);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        // Shown beforehand so that leaving the empty box is seen to hide it.
        item.PnlItemPedidoCampanhaFIFO->SetVisible(true);
        di.Focus("Codigo_Produto");
        Trace().Clear();
        di.Key("Tab");
        EXPECT_FALSE(item.PnlItemPedidoCampanhaFIFO->Visible());
        // The commission lookup and the expedition-lock rule still run on an empty box. Nothing
        // that needs a product is queried.
        EXPECT_FALSE(Trace().Containing("PKG_PEDIDO.COMISSAO").empty());
        EXPECT_FALSE(Trace().Containing("BLOQUEIA_FORMA_EXPEDICAO").empty());
        for (const char* nada : {"ITEM_PRECO", "LINHA_REPRESENTANTE", "HISTORICO_BLOQUEIO_MATERIAL", "CAMPANHA_FIFO",
                                 "PPL_TABELA_PRECO", "PPL_SALDO"}) {
            EXPECT_TRUE(Trace().Containing(nada).empty()) << nada;
        }
        Sai(di);
    });
}

TEST_F(EntradaProdutoTest, ACompanyThatLocksTheExpeditionFormLetsOnlyItsListedUsersChooseIt)
{
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET BLOQUEIA_FORMA_EXPEDICAO = 1 WHERE CODIGO_EMPRESA = 1;");
    Pedido(50);
    for (bool listado : {false, true}) {
        SCOPED_TRACE(listado);
        if (listado) {
            // The user is inserted before the second pass only, so the first pass sees the company
            // lock with no listed user.
            Executa("INSERT INTO KAVRO_VEN.USUARIO_FORMA_EXPEDICAO (CODIGO_EMPRESA, USUARIO) VALUES (1, 'vend1');");
        }
        Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            EXPECT_EQ(item.AdrockDBRadioGroup2->Enabled(), listado);
            // Each product entry decides again, whatever the radio was before.
            item.AdrockDBRadioGroup2->SetEnabled(!listado);
            Produto(di);
            EXPECT_EQ(item.AdrockDBRadioGroup2->Enabled(), listado);
            EXPECT_EQ(item.BloqueiaFormaExpedicaoEmpresa(1), 1);
            // A company with no parameters row counts as unlocked.
            EXPECT_EQ(item.BloqueiaFormaExpedicaoEmpresa(9), 0) << "no parameters row";
            Sai(di);
        });
    }
}

TEST_F(EntradaProdutoTest, TheSearchListsTheAgentsProductsOfTheTableAndTheKeysOfTheBox)
{
    Executa(
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
        "SEQUENCIAL_LINHA) VALUES (2, '1002', 'Alcatra', 'KG', 1);\n"
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
        "SEQUENCIAL_LINHA) VALUES (3, '1003', 'Acém', 'KG', 2);\n"
        "INSERT INTO KAVRO_VEN.ITEM_PRECO (ID_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, VALOR_UNITARIO) "
        "VALUES (103, 1, 2, 10);\n"
        "INSERT INTO KAVRO_VEN.ITEM_PRECO (ID_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, VALOR_UNITARIO) "
        "VALUES (104, 1, 3, 10);");
    Pedido(50);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        searchtest::SeenSearch vista;
        modals.On("TF_PesquisaGlobal5", searchtest::PickRowShowing("Código", "1002", &vista));
        // F3 in the product box opens the search. The row whose Código is 1002 is picked.
        di.Focus("Codigo_Produto").Key("F3");
        EXPECT_EQ(vista.titles, (std::vector<std::string>{"Descrição", "Código"}));
        // Acém is of a line the agent does not sell.
        EXPECT_EQ(vista.rows,
                  (std::vector<std::vector<std::string>>{{"Alcatra", "1002"}, {"Picanha resfriada", "1001"}}));
        EXPECT_EQ(vista.field, "Descrição");
        EXPECT_EQ(vista.operador, "Contendo");
        EXPECT_EQ(Campo("CODIGO_PRODUTO"), "1002");
        EXPECT_EQ(Campo("NOME"), "Alcatra");
        EXPECT_DOUBLE_EQ(item.sequencial_produto, 2);

        // Enter on an emptied box leaves the form.
        Itens().FieldByName("CODIGO_PRODUTO")->Clear();
        // Enter on the emptied box closes the form, and the save prompt is answered No.
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        di.Focus("Codigo_Produto").Key("Enter");
        // After leaving, the form no longer previews keys.
        EXPECT_FALSE(item.KeyPreview());
    });
}

TEST_F(EntradaProdutoTest, AnotherTableOfAMultiTableOrderEmptiesTheProductAndIsChecked)
{
    // Multi-table orders are switched on, and agent 20 is also granted table 2.
    Executa(
        "UPDATE KAVRO.CONFIG_KAVRO SET MULTI_TABELA_APP_PEDIDO = 1;\n"
        "UPDATE KAVRO_VEN.TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = 0;\n"
        "INSERT INTO KAVRO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES (2, "
        "20);");
    Pedido(50);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        Produto(di);
        EXPECT_EQ(Campo("NOME"), "Picanha resfriada");
        Trace().Clear();
        const std::vector<std::string> tabelas = item.cmbTabelaPreco->ListTexts();
        const auto variavel = std::find(tabelas.begin(), tabelas.end(), "Tabela Variável");
        ASSERT_NE(variavel, tabelas.end());
        di.Focus("cmbTabelaPreco");
        // PickRow counts from 1, hence the +1 on the list index. The pick is delivered while the
        // combo has the focus.
        Application->Deliver([&] { item.cmbTabelaPreco->PickRow(static_cast<int>(variavel - tabelas.begin()) + 1); });
        EXPECT_DOUBLE_EQ(item.vSequencialTabelaPreco, 2);
        EXPECT_EQ(Campo("SEQUENCIAL_TABELA_PRECO"), "2");
        // Changing the table empties the product, since it was validated against the old table.
        EXPECT_EQ(Campo("CODIGO_PRODUTO"), "");
        EXPECT_EQ(Campo("NOME"), "");
        EXPECT_FALSE(Trace().Containing("TABELA_PRECO_REPRESENTANTE").empty()) << "the new table is checked";
        EXPECT_TRUE(Trace().Containing("LINHA_REPRESENTANTE").empty()) << "no product to look up";
        Sai(di);
    });
}

TEST_F(EntradaProdutoTest, TheBillingUnitSearchBindsTheTypedBillingProductQuotesAndAll)
{
    Material();
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET HABILITA_CRITERIO_FATURAMENTO = 1 WHERE CODIGO_EMPRESA = 1;\n"
        "INSERT INTO KAVRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'Caixa');\n"
        "INSERT INTO KAVRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('PC', 'Peça');\n"
        "INSERT INTO KAVRO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, UNIDADE_MEDIDA_CONVERSAO, "
        "FATOR) VALUES (7, 'KG', 'CX', 12);\n"
        "INSERT INTO KAVRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (8, 'Alcatra');\n"
        "INSERT INTO KAVRO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, UNIDADE_MEDIDA_CONVERSAO, "
        "FATOR) VALUES (8, 'KG', 'PC', 1);\n"
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL) VALUES (2, "
        "'O''Brien', 'Alcatra do O''Brien', 8);");
    struct Caso {
        const char* digitado;  // into the billing product, whose conversions the search lists
        std::vector<std::vector<std::string>> linhas;
    };
    const std::vector<Caso> casos{
        {"", {{"Caixa", "CX"}}},  // the item's own product
        {"O'Brien", {{"Peça", "PC"}}},
        {"1001' OR '1'='1", {}},
        {"' OR 1=1 --", {}},
    };
    Pedido(50);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        ItemNoCriterioFaturamento(di);
        std::vector<std::string> primeira;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.digitado);
            // An empty entry falls back to the item's product 1001. Quotes and SQL text must reach
            // the search only as the bound value.
            di.Type("DBEdit4", c.digitado).Key("Tab");
            searchtest::SeenSearch vista;
            modals.On("TF_PesquisaGlobal5", searchtest::Cancel(&vista));
            di.Click("btnUnidade");
            EXPECT_EQ(vista.rows, c.linhas);
            // The bind holds the code exactly as typed, or 1001 when nothing is typed.
            const std::string produto = *c.digitado == '\0' ? "1001" : c.digitado;
            EXPECT_EQ(vista.binds, (std::map<std::string, Variant>{{"CODIGO_PRODUTO", Variant(produto)}}));
            if (primeira.empty()) {
                // The first case's statement becomes the reference. Every later statement must be
                // identical whatever was typed.
                primeira = vista.sql;
            }
            EXPECT_EQ(vista.sql, primeira) << "the statement never takes the typed text";
        }
        // Cleared so that leaving does not validate the last, unknown billing product.
        Itens().FieldByName("CODIGO_PRODUTO_FATURAMENTO")->Clear();
        Sai(di);
    });
}

TEST_F(EntradaProdutoTest, TheBillingCriterionTotalsUnroundedAndTakesOnlyTheProductsConversionUnits)
{
    Material();
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET HABILITA_CRITERIO_FATURAMENTO = 1 WHERE CODIGO_EMPRESA = 1;\n"
        "INSERT INTO KAVRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'Caixa');\n"
        "INSERT INTO KAVRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('UN', 'Unidade');\n"
        "INSERT INTO KAVRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('PC', 'Peça');\n"
        "INSERT INTO KAVRO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, UNIDADE_MEDIDA_CONVERSAO, "
        "FATOR) VALUES (7, 'KG', 'CX', 12);\n"
        "INSERT INTO KAVRO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, UNIDADE_MEDIDA_CONVERSAO, "
        "FATOR) VALUES (7, 'KG', 'UN', 1);\n"
        "INSERT INTO KAVRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (8, 'Alcatra');\n"
        "INSERT INTO KAVRO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, UNIDADE_MEDIDA_CONVERSAO, "
        "FATOR) VALUES (8, 'KG', 'PC', 1);\n"
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL) VALUES (2, "
        "'2002', 'Alcatra faturada', 8);");
    Pedido(50);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        // The billing-criterion tab is shown because HABILITA_CRITERIO_FATURAMENTO is on for
        // company 1.
        EXPECT_TRUE(item.TabSheet3->TabVisible());
        ItemNoCriterioFaturamento(di);
        for (const char* saida : {"DBEdit7", "DBEdit8"}) {
            SCOPED_TRACE(saida);
            Itens().FieldByName("VALOR_TOTAL_FATURAMENTO")->Clear();
            // Leaving either box recomputes the total: 12.5 × 3.2 = 40.
            di.Type("DBEdit7", "12,5").Type("DBEdit8", "3,2").Focus(saida).Key("Tab");
            EXPECT_DOUBLE_EQ(Itens().FieldByName("VALOR_TOTAL_FATURAMENTO")->AsFloat(), 40);
        }
        Itens().FieldByName("QUANTIDADE_FATURAMENTO")->SetAsFloat(0.3);
        item.CalculaValorFaturamento();
        // 0.3 × 3.2 is kept as 0.96 in floating point, with no rounding applied.
        EXPECT_DOUBLE_EQ(Itens().FieldByName("VALOR_TOTAL_FATURAMENTO")->AsFloat(), 0.3 * 3.2) << "not rounded";

        // The item's own product counts while no billing product is given: "cx" is its box.
        di.Type("DBEdit6", "cx").Key("Tab");
        EXPECT_EQ(Campo("UNIDADE_MEDIDA_FATURAMENTO"), "CX");
        EXPECT_EQ(Campo("DESC_UNIDADE_MEDIDA_FAT"), "Caixa");
        // The billing product's conversions count once it is given.
        di.Type("DBEdit4", "2002").Key("Tab");
        EXPECT_EQ(Campo("NOME_PRODUTO_FATURAMENTO"), "Alcatra faturada");
        dialogs.Answer(kUnidadeFaturamentoNaoPermitida, mrOk);
        // Once billing product 2002 (material 8) is given, only its PC conversion counts, so CX is
        // refused.
        di.Type("DBEdit6", "CX").Key("Tab");
        EXPECT_EQ(Campo("DESC_UNIDADE_MEDIDA_FAT"), "");
        EXPECT_EQ(di.FocusedName(), "DBEdit6");
        searchtest::SeenSearch vista;
        modals.On("TF_PesquisaGlobal5", searchtest::PickRow(1, &vista));
        di.Click("btnUnidade");
        EXPECT_EQ(vista.rows, (std::vector<std::vector<std::string>>{{"Peça", "PC"}}));
        // The unit search runs without word search and lists only material 8's PC.
        EXPECT_FALSE(vista.wordSearch);
        EXPECT_EQ(Campo("UNIDADE_MEDIDA_FATURAMENTO"), "PC");
        EXPECT_EQ(Campo("DESC_UNIDADE_MEDIDA_FAT"), "Peça");
        // An unknown billing product has no description, and clearing the unit clears its own.
        di.Type("DBEdit4", "9999").Key("Tab");
        EXPECT_EQ(Campo("NOME_PRODUTO_FATURAMENTO"), "");
        Itens().FieldByName("CODIGO_PRODUTO_FATURAMENTO")->Clear();
        Itens().FieldByName("UNIDADE_MEDIDA_FATURAMENTO")->Clear();
        // Leaving the unit box while it is empty also clears the unit's description.
        di.Focus("DBEdit6").Key("Tab");
        EXPECT_EQ(Campo("DESC_UNIDADE_MEDIDA_FAT"), "");

        // A unit item billed in "UN" is refused while the tab is enabled.
        di.Type("DBEdit6", "UN").Key("Tab");
        dialogs.Answer(
            "A unidade de medida do critério de faturamento tem que ser diferente da unidade de medida informada no "
            "folder geral opção \"Tipo de Medida\".",
            mrOk);
        // On save, UN is refused because it equals the item's measurement type. The form stays on
        // the item with the focus in the unit box.
        di.Click("B_Grava");
        EXPECT_EQ(di.FocusedName(), "DBEdit6");
        EXPECT_NE(Itens().State(), dsBrowse) << "the form stays on the item";
        // The unit item was stored when its tab changed, before any billing unit.
        ExpectRows("SELECT UNIDADE_MEDIDA_FATURAMENTO FROM KAVRO_VEN.ITEM_PEDIDO", {{"NULL"}});
        // With the tab disabled for the company the same item is stored.
        item.vVisualizaCriterioFat = 0;
        di.Click("B_Grava");
    });
    ExpectRows(
        "SELECT UNIDADE_MEDIDA_FATURAMENTO, QUANTIDADE_FATURAMENTO, VALOR_UNITARIO_FATURAMENTO FROM "
        "KAVRO_VEN.ITEM_PEDIDO",
        {{"UN", "0,3", "3,2"}});
}

TEST_F(EntradaProdutoTest, TheBillingUnitIsAConversionUnitOfTheMaterialNotItsOwnUnit)
{
    // Product 1001's material is counted in KG and converted to boxes only.
    Material();
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET HABILITA_CRITERIO_FATURAMENTO = 1 WHERE CODIGO_EMPRESA = 1;\n"
        "INSERT INTO KAVRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', 'Quilograma');\n"
        "INSERT INTO KAVRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'Caixa');\n"
        "INSERT INTO KAVRO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, UNIDADE_MEDIDA_CONVERSAO, "
        "FATOR) VALUES (7, 'KG', 'CX', 12);");
    Pedido(50);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        ItemNoCriterioFaturamento(di);

        searchtest::SeenSearch vista;
        modals.On("TF_PesquisaGlobal5", searchtest::Cancel(&vista));
        di.Click("btnUnidade");
        EXPECT_EQ(vista.rows, (std::vector<std::vector<std::string>>{{"Caixa", "CX"}}));

        // The material's own unit is refused when the field is left and again when the item is stored.
        dialogs.Answer(kUnidadeFaturamentoNaoPermitida, mrOk);
        // KG is material 7's own unit, not one of its conversion units, so it is refused on
        // leaving the box.
        di.Type("DBEdit6", "kg").Key("Tab");
        EXPECT_EQ(Campo("DESC_UNIDADE_MEDIDA_FAT"), "");
        EXPECT_EQ(di.FocusedName(), "DBEdit6");
        dialogs.Answer(kUnidadeFaturamentoNaoPermitida, mrOk);
        // The saved check repeats the refusal, and the stored row still has no billing unit.
        di.Click("B_Grava");
        EXPECT_NE(Itens().State(), dsBrowse) << "the form stays on the item";
        ExpectRows("SELECT UNIDADE_MEDIDA_FATURAMENTO FROM KAVRO_VEN.ITEM_PEDIDO", {{"NULL"}});

        // Its conversion unit is taken.
        di.Type("DBEdit6", "CX").Key("Tab");
        EXPECT_EQ(Campo("DESC_UNIDADE_MEDIDA_FAT"), "Caixa");
        di.Click("B_Grava");
    });
    ExpectRows("SELECT UNIDADE_MEDIDA_FATURAMENTO FROM KAVRO_VEN.ITEM_PEDIDO", {{"CX"}});
}

}  // namespace
