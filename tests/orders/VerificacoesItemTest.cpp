// The checks of an order item before it is stored and what follows a store: prices and their
// floors, the limits, the header's running total, the negotiated mix quantity with "&Calcular", the
// stock-shortage notice and the store-distribution row of a network order; items entered through
// the item form "Detalhe Itens" as its user does.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/U_FuncoesBanco.h"
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "rtl/SysUtils.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

using Script = std::function<void(TF_DigitacaoPedidoDetalhe&, FormDriver&)>;
using Precos = std::map<std::string, Variant>;

// Drives the order item form "Detalhe Itens" the way its user does, and checks what each store of
// an item refuses or leaves behind. Each test seeds order 50, its items, the parameters and the
// fixture's price and stock maps. It then runs its body on order 50's detail screen through
// NaTela. Grava registers a handler for the modal item form, clicks the add or change button,
// types quantity and price and presses "Grava". The handler reports the result back through a
// Resultado it fills by reference. Outcomes are read back from ITEM_PEDIDO through Itens50 and
// from the header row in Lista().MainTable.
class VerificacoesItemTest : public PedidosTest {
protected:
    // The detail screen's item dataset; Grava tells a stored item from a refused one by whether
    // its State is back in dsBrowse after "Grava".
    [[nodiscard]] TDataSet& Itens() { return *F_DigitacaoPedidoDetalhe->Q_Item_Pedido; }
    // The item form of the next item operation: `antes` acts on it, then the user types the
    // quantity and the unit price (when given) and stores it. A refused item is given up.
    struct Resultado {
        // True only when the item dataset returns to dsBrowse; foco, quantidade and valor stay
        // empty then.
        bool gravado = false;
        std::string foco;                                            // the control focused after a refusal
        std::string quantidade, valor;                               // the item's fields after a refusal
        // Holds type and text pairs, in the order they were shown, so a test can compare the whole
        // list against one expected refusal.
        std::vector<std::pair<TMsgDlgType, std::string>> mensagens;  // shown by the store
    };
    // The handler is registered before the button is clicked, since the item form it drives opens
    // from that click and the handler runs inside it. The product is typed only on a new item
    // (dsInsert), so a change keeps its stored product.
    Resultado Grava(FormDriver& d, TSpeedButton* botao, const std::string& quantidade, const std::string& valor,
                    const std::function<void(TF_DigitacaoPedidoDetalheProduto&)>& antes = {},
                    const std::string& produto = "1001")
    {
        // Starts as not stored, with no focus, fields or messages.
        Resultado r;
        modals.On("F_DigitacaoPedidoDetalheProduto", [&](FormDriver& di) {
            TF_DigitacaoPedidoDetalheProduto& item = *F_DigitacaoPedidoDetalheProduto;
            // With the discount box shown, leaving the price does not store the item: "Grava" does.
            item.DBEdit5->SetVisible(true);
            if (Itens().State() == dsInsert) {
                // Leaving the product box focuses the campaign box when a campaign applies.
                di.Type("Codigo_Produto", produto).Key("Tab");
            }
            // Runs after the product is typed and before quantity and price. A callback that sets
            // ID_CAMPANHA_FIFO, MODO_EMBARQUE or the billing unit therefore acts on the item the
            // product entry produced.
            if (antes) {
                antes(item);
            }
            di.Type("DBEdit2", quantidade);
            // An empty price leaves the unit price as the form has it, which the change cases use
            // to keep the stored or table price.
            if (!valor.empty()) {
                di.Type("DBEdit3", valor);
            }
            // Counts the dialogs shown so far; only those from this index onward belong to this
            // store, so earlier items and typing do not leak into mensagens.
            const std::size_t antes = dialogs.Shown().size();
            di.Click("B_Grava");
            for (std::size_t i = antes; i < dialogs.Shown().size(); ++i) {
                r.mensagens.push_back({dialogs.Shown()[i].request.Type, dialogs.Shown()[i].request.Text});
            }
            // Still in insert or edit after the click means the store was refused.
            if (Itens().State() == dsBrowse) {
                r.gravado = true;
                return;
            }
            // Focus and field values are read before leaving, because leaving with No to the save
            // question drops the refused edit.
            r.foco = di.FocusedName();
            r.quantidade = Itens().FieldByName("QUANTIDADE")->AsString();
            r.valor = Itens().FieldByName("VALOR_UNITARIO")->AsString();
            // Answering No to the save question on leaving discards the refused item, so the next
            // case starts from the stored rows only.
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
            di.Click("B_Sair");
        });
        d.Click(botao->Name());
        return r;
    }
    // Returns the given column expression for every item of order 50, sorted by item sequence, so
    // expected Linhas list items in sequence order.
    Linhas Itens50(const std::string& colunas)
    {
        return Consulta("SELECT " + colunas +
                        " FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 50 ORDER BY SEQUENCIAL_ITEM_PEDIDO");
    }
    // FIFO campaign 1 of product 1 for agent 20 and table 100, valid this month: the item form
    // keeps it on the item.
    void Campanha()
    {
        // The validity runs from ten days before today to ten days after, so the campaign is
        // current whenever the test runs.
        Executa(
            "INSERT INTO KAVRO_VEN.CAMPANHA_FIFO (ID_CAMPANHA_FIFO, DESCRICAO, CODIGO_EMPRESA, DATA_VIGENCIA_INICIAL, "
            "DATA_VIGENCIA_FINAL) VALUES (1, 'Campanha Um', 1, TRUNC(SYSDATE) - 10, TRUNC(SYSDATE) + 10);\n"
            "INSERT INTO KAVRO_VEN.CAMPANHA_FIFO_ITEM (ID_CAMPANHA_FIFO, SEQUENCIAL_PRODUTO) VALUES (1, 1);\n"
            "INSERT INTO KAVRO_VEN.CAMPANHA_FIFO_REPRESENTANTE (ID_CAMPANHA_FIFO, CODIGO_REPRESENTANTE) VALUES (1, "
            "20);\n"
            "INSERT INTO KAVRO_VEN.CAMPANHA_FIFO_TABELA_PRECO (ID_CAMPANHA_FIFO, SEQUENCIAL_TABELA_PRECO) VALUES (1, "
            "1);");
    }
    // Writes the SET clause to company 1's parameter row, then reopens the list's parameter query
    // so the screen reads the new values.
    void Parametros(const std::string& colunas)
    {
        Executa("UPDATE KAVRO_VEN.PARAMETROS SET " + colunas + " WHERE CODIGO_EMPRESA = 1;");
        Lista().Q_Parametros->Close();
        Lista().Q_Parametros->Open();
    }
};

// Each case resets the campaigns, the below-table parameter, the header's surcharge flag, the
// table-price switch and the items. It then stores product 1001 with quantity 2 at the typed price
// against the prices given to table 1, product 1.
TEST_F(VerificacoesItemTest, TheTablesFloorsAndTheFifoPriceDecideTheUnitPrice)
{
    struct Caso {
        const char* nome;
        int abaixoTabela;  // item_pedido_abaixo_tabela
        int acrescer;      // the header's CONDICAO_DESCONTO_ACRESCER
        // Written to CONFIG_KAVRO.UTILIZA_TABELA_PRECO as 1 or 0.
        bool validaTabela;
        // Above zero, the FIFO campaign is created and its id is set on the item before quantity
        // and price are typed.
        int campanha;
        // Price fields the fixture hands out for table 1 and product 1; each case replaces the
        // previous map whole.
        Precos precos;
        const char* valor;
        const char* mensagem;  // empty: stored
        // VALOR_UNITARIO, VALOR_UNITARIO_TABELA, VALOR_UNITARIO_MINIMO, PESO_MINIMO_NEGOCIADO as stored
        const char* gravado;
        // A new item of a surcharge condition takes the proposed price when it is stored: the
        // typed price reaches the check on a stored item.
        bool alterando = false;
    };
    // Worked cases: 9,99996 rounds to 10,0000 and meets the promotion of 10, but truncated to
    // 9,9999 it is below the table price of 10 and refused. Under the campaign, 4,99996 rounds to
    // the FIFO 5 and is stored as 5, with table 6 from PRECO_MINIMO_TABELA, minimum 50 from
    // PRECO_MINIMO and weight 8, while the maximum of 1 refuses nothing. With no floor, 12,34567
    // is stored as 12,3456.
    const Caso casos[] = {
        {"the released price of a surcharge condition",
         0,
         1,
         false,
         0,
         {{"PRECO_LIBERADO", Variant(10.0001)}},
         "10,00009",
         "Valor unitário não pode ser menor que 10,0001 !",
         "",
         true},
        {"the promotion passes rounded, the table price fails truncated",
         0,
         0,
         true,
         0,
         {{"TABELA_PRECO_BASE", Variant(1)},
          {"SEQUENCIAL_PRODUTO_BASE", Variant(1)},
          {"PRECO_BASE", Variant(11)},
          {"PRECO_PROMOCAO", Variant(10.0)},
          {"PRECO_TABELA", Variant(10.0)}},
         "9,99996",
         "Valor unitário não pode ser menor que 10,0000 !",
         ""},
        // A campaign skips the table's floors only: the item still takes the table's prices.
        {"a FIFO price rounded reached is raised to it",
         0,
         0,
         true,
         1,
         {{"PRECO_FIFO", Variant(5.0)}, {"PRECO_MINIMO", Variant(50)}, {"PRECO_MINIMO_TABELA", Variant(6)},
          {"PESO_MINIMO_NEGOCIADO", Variant(8)}, {"PRECO_MAXIMO", Variant(1)}},
         "4,99996",
         "",
         "5|6|50|8"},
        {"a FIFO campaign still needs the product in the base table",
         0,
         0,
         true,
         1,
         {{"PRECO_FIFO", Variant(5.0)},
          {"TABELA_PRECO_BASE", Variant(1)},
          {"SEQUENCIAL_PRODUTO_BASE", Variant::Null()},
          {"NUMERO_TABELA_BASE", Variant(9)}},
         "6",
         "O Produto 1001 não está informado na Tabela Base 9 .Verifique!",
         ""},
        {"items may go below the table", 1, 1, true, 0, {{"PRECO_MINIMO_TABELA", Variant(7)}}, "3", "", "3|7|-|-", true},
        {"no floor: the price is truncated to four places", 0, 0, false, 0, {}, "12,34567", "", "12,3456|-|-|-"},
        {"the maximum price",
         0,
         0,
         true,
         0,
         {{"PRECO_MINIMO", Variant(1)}, {"PRECO_MAXIMO", Variant(11)}},
         "12",
         "O valor máximo permitido é de R$ 11,0000",
         ""},
    };
    Pedido(50);
    // All cases share one open screen, so each case resets everything the previous one could have
    // left.
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // The campaign's item, agent and table rows are deleted before the campaign rows
            // themselves.
            Executa(
                "DELETE FROM KAVRO_VEN.CAMPANHA_FIFO_ITEM;\nDELETE FROM KAVRO_VEN.CAMPANHA_FIFO_REPRESENTANTE;\n"
                "DELETE FROM KAVRO_VEN.CAMPANHA_FIFO_TABELA_PRECO;\nDELETE FROM KAVRO_VEN.CAMPANHA_FIFO;");
            if (c.campanha > 0) {
                Campanha();
            }
            Parametros("ITEM_PEDIDO_ABAIXO_TABELA = " + std::to_string(c.abaixoTabela));
            // Set on the open header row, not in the database, so the screen uses it without a
            // reopen.
            Lista().MainTable->FieldByName("CONDICAO_DESCONTO_ACRESCER")->SetAsInteger(c.acrescer);
            Executa(std::string("UPDATE KAVRO.CONFIG_KAVRO SET UTILIZA_TABELA_PRECO = ") +
                    (c.validaTabela ? "1" : "0") + ";\nDELETE FROM KAVRO_VEN.ITEM_PEDIDO;");
            // A change case needs a stored item at unit price 20, which a refusal must leave as it
            // was.
            if (c.alterando) {
                Item(50, 1, 20);
            }
            // Reopening loads the items just deleted or inserted into the screen's dataset.
            f.Q_Item_Pedido->Close();
            f.Q_Item_Pedido->Open();
            precosTabela[{1, 1}] = c.precos;
            dialogs.ClearShown();
            // Only a refusing case registers an answer; a case that stores expects no dialog to
            // need one.
            if (*c.mensagem != 0) {
                dialogs.Answer(c.mensagem, mrOk);
            }
            const Resultado r =
                Grava(d, c.alterando ? f.B_Altera : f.B_Adiciona, "2", c.valor, [&](TF_DigitacaoPedidoDetalheProduto&) {
                    if (c.campanha > 0) {
                        Itens().FieldByName("ID_CAMPANHA_FIFO")->SetAsInteger(c.campanha);
                    }
                });
            if (*c.mensagem != 0) {
                EXPECT_FALSE(r.gravado);
                EXPECT_EQ(r.mensagens, (std::vector<std::pair<TMsgDlgType, std::string>>{{mtWarning, c.mensagem}}));
                // The floors send the user back to the price, the base table to the product; the
                // maximum-price refusal moves no focus, so it stays where "Grava" put it.
                const bool preco = std::string(c.mensagem).rfind("Valor unitário", 0) == 0;
                EXPECT_EQ(r.foco, preco ? "DBEdit3" : "Codigo_Produto");
                // A refused change leaves the stored 20; a refused new item leaves no row.
                EXPECT_EQ(Itens50("VALOR_UNITARIO"), c.alterando ? Linhas{{"20"}} : Linhas{});
            } else {
                EXPECT_TRUE(r.gravado);
                // NVL turns an empty column into "-", so the expected string always has four
                // fields, as in "3|7|-|-".
                EXPECT_EQ(Itens50("VALOR_UNITARIO || '|' || NVL(TO_CHAR(VALOR_UNITARIO_TABELA), '-') || '|' || "
                                  "NVL(TO_CHAR(VALOR_UNITARIO_MINIMO), '-') || '|' || "
                                  "NVL(TO_CHAR(PESO_MINIMO_NEGOCIADO), '-')"),
                          (Linhas{{c.gravado}}));
            }
        }
    });
}

// Under FIFO price 5, a new item at 4,9 is refused, its quantity and price are cleared and the
// focus goes to the product. Then, with approval required, METODO_O billing and the table switch
// on, 12 above the maximum of 11 only warns, marks the order for approval and is stored.
TEST_F(VerificacoesItemTest, AFifoPriceNotReachedClearsQuantityAndPriceAndAnApprovalCategoryOnlyWarns)
{
    Pedido(50);
    Campanha();
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        precosTabela[{1, 1}] = {{"PRECO_FIFO", Variant(5)}};
        dialogs.Answer("Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ 5,0000 ) !",
                       mrOk);
        const Resultado r = Grava(d, f.B_Adiciona, "2", "4,9", [&](TF_DigitacaoPedidoDetalheProduto&) {
            Itens().FieldByName("ID_CAMPANHA_FIFO")->SetAsInteger(1);
        });
        EXPECT_FALSE(r.gravado);
        // Both fields empty joined with the separator give "|".
        EXPECT_EQ(r.quantidade + "|" + r.valor, "|");
        EXPECT_EQ(r.foco, "Codigo_Produto") << "a new item goes back to its product";

        Executa(
            "UPDATE KAVRO.CONFIG_KAVRO SET UTILIZA_TABELA_PRECO = 1, CALCULO_FATURAMENTO = 'METODO_O';\n"
            "UPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET NECESSITA_APROVACAO = 'S';");
        precosTabela[{1, 1}] = {{"PRECO_MINIMO", Variant(1)}, {"PRECO_MAXIMO", Variant(11)}};
        dialogs.Answer("O valor máximo permitido é de R$ 11,0000. O Pedido será enviado para Aprovação!", mrOk);
        // No callback here: the item carries no campaign, so only the table's maximum applies.
        EXPECT_TRUE(Grava(d, f.B_Adiciona, "2", "12").gravado);
        EXPECT_TRUE(f.necessitaAprovacao);
    });
    // Only the second item, at 12, reached the table.
    EXPECT_EQ(Itens50("VALOR_UNITARIO"), (Linhas{{"12"}}));
}

// The product code is text: a code with a letter was once turned into a number before the campaign
// was looked at, and the item ended on the error form, never to be stored.
TEST_F(VerificacoesItemTest, AProductCodeThatIsNoNumberTakesNoFifoFloor)
{
    Pedido(50);
    Campanha();
    // Sets campaign 1 on the item after its product is typed.
    auto campanha = [this](TF_DigitacaoPedidoDetalheProduto&) {
        Itens().FieldByName("ID_CAMPANHA_FIFO")->SetAsInteger(1);
    };
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        precosTabela[{1, 1}] = {{"PRECO_FIFO", Variant(5)}};
        // Renames the product to 'A10', so the item is entered by a code that is not a number.
        Executa("UPDATE KAVRO_VEN.PRODUTO SET CODIGO_PRODUTO = 'A10';");
        // Stored at 4 although below the FIFO price of 5: with this code the campaign floor is not
        // applied.
        EXPECT_TRUE(Grava(d, f.B_Adiciona, "2", "4", campanha, "A10").gravado);
        // Changed again: the campaign item's new quantity takes the table's price.
        EXPECT_TRUE(Grava(d, f.B_Altera, "3", "").gravado);
        // Back to '1001', the same price of 4 now meets the campaign floor and is refused.
        Executa("UPDATE KAVRO_VEN.PRODUTO SET CODIGO_PRODUTO = '1001';");
        dialogs.Answer("Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ 5,0000 ) !",
                       mrOk);
        EXPECT_FALSE(Grava(d, f.B_Adiciona, "2", "4", campanha).gravado);
    });
    // Only the changed item remains, with quantity 3, price 10 and campaign 1; the refused third
    // item left nothing.
    EXPECT_EQ(Itens50("QUANTIDADE || '|' || VALOR_UNITARIO || '|' || ID_CAMPANHA_FIFO"), (Linhas{{"3|10|1"}}));
}

// Two stored items already reach the limit of 2, so a new item is refused, while a change to item
// 2 is not counted as a new one. A zero quantity on the change is refused with the typed value in
// the message.
TEST_F(VerificacoesItemTest, TheItemCountTheQuantityAndTheUnitTypeOfAStoredItem)
{
    Executa("UPDATE KAVRO.CONFIG_KAVRO SET LIMITE_ITENS_PEDIDO = 2;");
    Pedido(50);
    Item(50, 1, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "1"}});
    Item(50, 1, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "2"}, {"TIPO_UNIDADE_MEDIDA", "'P'"}});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        dialogs.Answer("Quantidade de itens maior que a quantidade permitida.", mrOk);
        EXPECT_FALSE(Grava(d, f.B_Adiciona, "1", "10").gravado);
        ASSERT_TRUE(Itens().Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(2)));
        // Item 2, stored with 'P', shows "KG" on the screen.
        EXPECT_EQ(Itens().FieldByName("TIPO_UNIDADE_MEDIDA")->AsString(), "KG");
        dialogs.Answer("Valor inválido para o campo quantidade.\rValor informado: 0", mrOk);
        // A zero quantity is refused, and the focus goes back to the quantity box.
        const Resultado zero = Grava(d, f.B_Altera, "0", "");
        EXPECT_EQ(zero.foco, "DBEdit2") << "a changed item goes back to its quantity";
        // Locates item 2 again, since the refused edit may have moved the dataset's cursor.
        ASSERT_TRUE(Itens().Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(2)));
        EXPECT_TRUE(Grava(d, f.B_Altera, "3", "").gravado) << "a change is no new item";
    });
    // Item 1 keeps quantity 1, and item 2 now has 3; both end with unit type 'P'.
    EXPECT_EQ(Itens50("QUANTIDADE || TIPO_UNIDADE_MEDIDA"), (Linhas{{"1P"}, {"3P"}}));
}

// The item form is driven by hand, so "Grava" can be pressed twice: first stopped by the billing
// unit, then stored. The header total must end at the old value plus 2 × 10 = 20, not 40.
TEST_F(VerificacoesItemTest, TheHeadersTotalRisesOnceWhateverStopsTheStoreBefore)
{
    Pedido(50);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
        TField* total = Lista().MainTable->FieldByName("VALOR_TOTAL");
        const double antes = total->AsFloat();
        modals.On("F_DigitacaoPedidoDetalheProduto", [&](FormDriver& di) {
            F_DigitacaoPedidoDetalheProduto->DBEdit5->SetVisible(true);
            di.Type("Codigo_Produto", "1001").Type("DBEdit2", "2").Type("DBEdit3", "10");
            // A billing unit outside the product's conversions stops the store after the raise,
            // until it is cleared.
            Itens().FieldByName("UNIDADE_MEDIDA_FATURAMENTO")->SetAsString("XX");
            dialogs.Answer(kUnidadeFaturamentoNaoPermitida, mrOk);
            // Cleared so the count below sees only the queries of this store.
            Trace().Clear();
            di.Click("B_Grava");
            EXPECT_EQ(total->AsFloat(), antes) << "a stop after the raise takes it back";
            // The unit-description query runs once for the stopped store.
            EXPECT_EQ(Trace().Containing("SELECT /*PRG #271 */ U.DESCRICAO").size(), 1U);
            Itens().FieldByName("UNIDADE_MEDIDA_FATURAMENTO")->Clear();
            di.Click("B_Grava");
        });
        d.Click("B_Adiciona");
        // Quantity 2 at 10 adds 20 once, although the raise ran on both presses.
        EXPECT_EQ(total->AsFloat(), antes + 20);
    });
}

// With the client's credit exhausted by SemCredito, a new item that raises the total is refused in
// a warning message box. Changing the stored item to the same quantity and price leaves the total
// unchanged, so it is stored without the credit check.
TEST_F(VerificacoesItemTest, ACreditRefusalShowsTheWarningBoxAndAnUnchangedTotalChecksNothing)
{
    Pedido(50);
    Item(50, 1, 10);
    SemCredito();
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        dialogs.Answer("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !", mrOk);
        EXPECT_FALSE(Grava(d, f.B_Adiciona, "1", "10").gravado);
        // The first dialog shown on this screen is the credit refusal.
        const auto& caixa = dialogs.Shown().at(0).request;
        EXPECT_EQ(caixa.Kind, dkMessageBox);
        EXPECT_EQ(caixa.Caption, ".:: Advertência ::.");
        EXPECT_EQ(caixa.Type, mtWarning);
        EXPECT_TRUE(Grava(d, f.B_Altera, "1", "").gravado) << "the total did not change";
    });
}

// Quantity is negotiated by pieces ('P') with unit variation 1, and the one item has unit type
// 'U'. The remainder is 100 minus the items rounded half to even: 99,5 rounds to 100 and leaves 0,
// 98,5 rounds to 98 and leaves 2, and 101 leaves 0, not -1.
TEST_F(VerificacoesItemTest, TheMixRemainderRoundsHalvesToEvenAndACompleteNewHeaderOpensTheFirstItem)
{
    Executa("UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1;");
    struct Caso {
        double itens;
        const char* restante;
    };
    Pedido(50);
    for (const Caso& c : {Caso{99.5, "0"}, Caso{98.5, "2"}, Caso{101, "0"}}) {
        SCOPED_TRACE(c.itens);
        Executa("DELETE FROM KAVRO_VEN.ITEM_PEDIDO;");
        Item(50, c.itens, 1, {{"TIPO_UNIDADE_MEDIDA", "'U'"}});
        // Each case opens the screen anew, so the header reads that case's single item.
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
            // Typing the planned quantity and then leaving its box recomputes the remainder.
            d.Type("edtQuantidadePrevista", "100");
            d.Focus("edtDataEmbarque");
            EXPECT_EQ(Lista().MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->AsString(), c.restante);
        });
    }
}

// A new order whose header checks all pass opens the first item form when the planned quantity is
// left at 10. Leaving it again at 0 marks the quantity not OK and opens nothing, so the item form
// opens only once.
TEST_F(VerificacoesItemTest, LeavingThePlannedQuantityOfACompleteNewOrderOpensTheFirstItemOnce)
{
    NovoPedido([&](FormDriver& d) {
        TF_DigitacaoPedidoDetalhe& f = *F_DigitacaoPedidoDetalhe;
        PreencheCabecalho();
        // Shows the negotiated mix quantity, then lays out the mix controls so the planned
        // quantity box takes part.
        Lista().vExibirQtdeNegociadaMixProduto = true;
        f.ConfiguraMixProdutos();
        // Marks each header check as passed, so only the planned quantity decides whether the
        // header is complete.
        for (bool* flag : {&f.Agente_OK, &f.Cliente_OK, &f.Categoria_OK, &f.DataEntrega_OK, &f.TabelaPreco_OK,
                           &f.CondicaoPagamento_OK, &f.EspeciePagamento_OK, &f.NotaDevolucao_Ok}) {
            *flag = true;
        }
        // The first item, nothing typed into it, is left without a question.
        modals.On("F_DigitacaoPedidoDetalheProduto", [&](FormDriver& di) { di.Click("B_Sair"); });
        d.Type("edtQuantidadePrevista", "10");
        d.Focus("edtDataEmbarque");
        EXPECT_TRUE(f.QuantidadePrevista_OK);
        d.Focus("edtQuantidadePrevista");
        d.Type("edtQuantidadePrevista", "0");
        d.Focus("edtDataEmbarque");
        EXPECT_FALSE(f.QuantidadePrevista_OK);
        // The save question appears only when the header row has unsaved changes, so it is
        // answered only then.
        if (RegistroAlterado(Lista().MainTable) || Lista().MainTable->UpdatesPending()) {
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        }
        d.Click("B_Sair");
    });
    const std::vector<std::string>& abertos = modals.Opened();
    // Counts the item form's openings over the whole test.
    EXPECT_EQ(std::count(abertos.begin(), abertos.end(), "TF_DigitacaoPedidoDetalheProduto"), 1);
}

// Items of 50,5 at 20 and 44 at 30 make 94,5 against the planned 100. "&Calcular" asks whether to
// lower the planned quantity; No changes nothing, while Yes stores 94 as planned and writes item
// 1's minimum prices.
TEST_F(VerificacoesItemTest, CalcularStoresThePlannedQuantityAndTheItemsMinimumPrices)
{
    Executa(
        "UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1;\n"
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO) VALUES (2, "
        "'1002', 'Alcatra', 1);");
    Pedido(50, {{"QUANTIDADE_PREVISTA", "100"}});
    Item(50, 50.5, 20, {{"SEQUENCIAL_ITEM_PEDIDO", "1"}, {"TIPO_UNIDADE_MEDIDA", "'U'"}});
    Item(50, 44, 30, {{"SEQUENCIAL_ITEM_PEDIDO", "2"}, {"TIPO_UNIDADE_MEDIDA", "'U'"}, {"SEQUENCIAL_PRODUTO", "2"}});
    precosTabela[{1, 1}] = {
        {"PRECO_MINIMO", Variant(12.5)}, {"PRECO_MINIMO_TABELA", Variant(13)}, {"PESO_MINIMO_NEGOCIADO", Variant(4)}};
    precosTabela[{1, 2}] = {{"PRECO_MINIMO", Variant(0)}};
    const char* pergunta =
        "ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja atualizar a quantidade prevista e "
        "prosseguir?\r\n(Obs: O Valor Unitário Mínimo será calculado com base na nova quantidade prevista).";
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
        Itens().First();
        // The minimum price shows with four decimal places.
        EXPECT_EQ(Itens().FieldByName("PRECO_MINIMO")->AsString(), "12,5000");
        EXPECT_FALSE(Itens().UpdatesPending()) << "the minimum price is shown only";
        EXPECT_EQ(Lista().MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->AsString(), "6");  // 100 - 94,5 as 94
        // Answering No leaves both unit prices as stored.
        dialogs.Answer(pergunta, mrNo);
        d.Click("btnCalcular");
        EXPECT_EQ(Itens50("VALOR_UNITARIO"), (Linhas{{"20"}, {"30"}}));
        // Answering Yes sets the planned quantity to the items' total, so the remainder becomes 0.
        dialogs.Answer(pergunta, mrYes);
        d.Click("btnCalcular");
        EXPECT_EQ(Lista().MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->AsFloat(), 0);
    });
    EXPECT_EQ(Consulta("SELECT QUANTIDADE_PREVISTA FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50"),
              (Linhas{{"94"}}));  // 94,5 to the even neighbour
    // Item 1 takes the minimum 12,5 as its unit price, with table 13, minimum 12,5 and weight 4.
    // Item 2, whose minimum is 0, keeps 30 with empty fields.
    EXPECT_EQ(Itens50("VALOR_UNITARIO || '|' || VALOR_UNITARIO_TABELA || '|' || VALOR_UNITARIO_MINIMO || '|' || "
                      "PESO_MINIMO_NEGOCIADO"),
              (Linhas{{"12,5|13|12,5|4"}, {"30|||"}}));
}

// Each case first stores item 900 with 100 units shipped by reader ('L'). The new or changed item
// is always stored whole. The shortage notice shows only for a reader item with the automatic cut
// on, and only when it is above the available stock or has no stock row.
TEST_F(VerificacoesItemTest, AReaderItemAboveTheStockForSaleIsNoticedOnceAndStoredWhole)
{
    struct Caso {
        const char* nome;
        // Written to the parameters as CORTE_AUTOMATICO_PEDIDO.
        int corte;
        // Set on the item as MODO_EMBARQUE: 'L' for reader, 'B' for manual.
        const char* modo;
        bool altera;  // change item 1 (quantity 100) instead of adding one
        const char* quantidade;
        double disponivel;  // < 0: no stock row
        bool aviso;
    };
    // The change case raises item 900 from 100 to 150 against 60 available; 60 plus the item's own
    // 100 gives 160, so no notice.
    const Caso casos[] = {
        {"a new reader item above the stock", 1, "L", false, "120", 100, true},
        {"the item's own former quantity counts as available", 1, "L", true, "150", 60, false},
        {"without a stock row", 1, "L", false, "1", -1, true},
        {"a manual item", 1, "B", false, "120", 100, false},
        {"without the automatic cut", 0, "L", false, "120", 100, false},
    };
    Pedido(50);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            Parametros("CORTE_AUTOMATICO_PEDIDO = " + std::to_string(c.corte));
            Executa("DELETE FROM KAVRO_VEN.ITEM_PEDIDO;");
            Item(50, 100, 10,
                 {{"SEQUENCIAL_ITEM_PEDIDO", "900"}, {"TIPO_UNIDADE_MEDIDA", "'U'"}, {"MODO_EMBARQUE", "'L'"}});
            f.Q_Item_Pedido->Close();
            f.Q_Item_Pedido->Open();
            dialogs.ClearShown();
            saldoEstoque.clear();
            if (c.disponivel >= 0) {
                // The pair's first value is product 1's available stock, which the case sets.
                saldoEstoque[1] = {c.disponivel, 0};
            }
            if (c.aviso) {
                dialogs.Answer(
                    "Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de pedidos!",
                    mrOk);
            }
            // The callback forces the case's shipping mode and unit type 'U' on the item before
            // quantity and price are typed.
            const Resultado r = Grava(d, c.altera ? f.B_Altera : f.B_Adiciona, c.quantidade, "10",
                                      [&](TF_DigitacaoPedidoDetalheProduto& i) {
                                          Itens().FieldByName("MODO_EMBARQUE")->SetAsString(c.modo);
                                          Itens().FieldByName("TIPO_UNIDADE_MEDIDA")->SetAsString("U");
                                          (void)i;
                                      });
            EXPECT_TRUE(r.gravado);
            if (c.aviso) {
                EXPECT_TRUE(MessagesAre(dialogs, {{mtInformation,
                                                   "Estoque disponível insuficiente, a quantidade "
                                                   "remanescente será incluída no corte de pedidos!"}}));
            } else {
                EXPECT_TRUE(dialogs.Messages().empty());
            }
            // A change replaces item 900's quantity; a new item's sequence sorts before 900, so it
            // is listed first.
            const Linhas guardados = c.altera ? Linhas{{c.quantidade}} : Linhas{{c.quantidade}, {"100"}};
            EXPECT_EQ(Itens50("QUANTIDADE"), guardados);
        }
    });
}

// On a distribution-network order, the first item's store creates a distribution row with no
// stores. After stores 11 and 60 are set on that row, the next new item gets a row with the same
// stores, and a change adds no row.
TEST_F(VerificacoesItemTest, ANetworkOrdersNewItemsShareTheStoresOfTheFirst)
{
    Pedido(50, {{"DISTRIBUICAO_REDE", "1"}});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        EXPECT_TRUE(Grava(d, f.B_Adiciona, "1", "10").gravado);
        EXPECT_EQ(Consulta("SELECT COUNT(*), COUNT(CODIGO_CLIENTE_1) + COUNT(CODIGO_CLIENTE_50) FROM "
                           "KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE"),
                  (Linhas{{"1", "0"}}));
        // Fills the first item's distribution row with stores 11 and 60 directly in the table.
        Executa("UPDATE KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_1 = 11, CODIGO_CLIENTE_50 = 60;");
        EXPECT_TRUE(Grava(d, f.B_Adiciona, "2", "10").gravado);
        EXPECT_TRUE(Grava(d, f.B_Altera, "3", "").gravado);
    });
    // Rows in id order: the first item, changed to 3, then the second item with 2. Both carry 11
    // and 60 and leave store 2 empty.
    EXPECT_EQ(Consulta("SELECT D.CODIGO_CLIENTE_1, D.CODIGO_CLIENTE_2, D.CODIGO_CLIENTE_50, I.QUANTIDADE FROM "
                       "KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE D JOIN KAVRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO "
                       "= D.SEQUENCIAL_ITEM_PEDIDO ORDER BY D.ID_PEDIDO_DISTRIBUICAO_REDE"),
              (Linhas{{"11", "NULL", "60", "3"}, {"11", "NULL", "60", "2"}}));
}

}  // namespace
// What the product, the company and the client demand of a new item: each refusal once, with the
// focus where the user mends it, and nothing stored.
TEST_F(VerificacoesItemTest, ANewItemIsRefusedForItsAuxiliaryQuantityTheProductsWeightTheInvoicesItemsTheBillingUnitAndTheClientsCodes)
{
    struct Caso {
        const char* sql;
        const char* unidadeFaturamento;  // typed on the item; empty: none
        ExpectedMessage mensagem;
        const char* foco;
        bool manual = false;  // shipped by hand ("B"), as the simplified manual expedition gives a new item
    };
    const Caso casos[] = {
        // The list reads the billing method once, when it is created by the first opening.
        {"UPDATE KAVRO.CONFIG_KAVRO SET CALCULO_FATURAMENTO = 'METODO_M';\n"
         "UPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET INFORMAR_QTDE_AUX_MOV_ESTOQUE = 1;",
         "",
         {mtWarning, "ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!"},
         "DBEdit10",
         true},
        {"UPDATE KAVRO_VEN.PRODUTO SET PESO_LIQUIDO = 0;",
         "",
         {mtWarning, "Produto sem Peso Líquido Cadastrado!"},
         "Codigo_Produto"},
        {"UPDATE KAVRO.CONFIG_KAVRO SET CODIGO_PAIS_EMPRESA = 5860, TOTAL_ITENS_NOTA = 1;",
         "",
         {mtError, "Este pedido excedeu o total de 1 itens! Por favor, gere um novo pedido! "},
         "Codigo_Produto"},
        {"",
         "CX",
         {mtWarning,
          "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas conversões de unidade do "
          "cadastro de produto."},
         "Codigo_Produto"},
        {"UPDATE KAVRO_FIN.CLIENTE SET EXIGE_INF_PEDIDO_COMPRA_XML = 1;",
         "",
         {mtWarning, "ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!"},
         "edtItemPedidoCliente"},
    };
    // Each case restores the five settings, recreates order 50 with item 1 and then applies only
    // its own SQL.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.text);
        Executa(
            "DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;\n"
            "UPDATE KAVRO_VEN.PRODUTO SET PESO_LIQUIDO = 1;\n"
            "UPDATE KAVRO.CONFIG_KAVRO SET CODIGO_PAIS_EMPRESA = NULL, TOTAL_ITENS_NOTA = NULL;\n"
            "UPDATE KAVRO_FIN.CLIENTE SET EXIGE_INF_PEDIDO_COMPRA_XML = 0;\n"
            "UPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET INFORMAR_QTDE_AUX_MOV_ESTOQUE = 0;");
        if (*c.sql != '\0') {
            Executa(c.sql);
        }
        // The order carries the client's purchase-order number a client may demand.
        Pedido(50, {{"PEDIDO_CLIENTE", "'PC-1'"}});
        Item(50, 1, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "1"}});
        // Set after the order is created; only the auxiliary-quantity case ships by hand.
        Lista().ProcessoSimplificadoExpedicaoManual = c.manual;
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
            dialogs.Answer(c.mensagem.text, mrOk);
            const Resultado r = Grava(d, f.B_Adiciona, "2", "10", [&](TF_DigitacaoPedidoDetalheProduto&) {
                if (*c.unidadeFaturamento != '\0') {
                    Itens().FieldByName("UNIDADE_MEDIDA_FATURAMENTO")->SetAsString(c.unidadeFaturamento);
                }

            });
            EXPECT_FALSE(r.gravado);
            // Exactly one dialog, the refusal, is shown by the store.
            ASSERT_EQ(r.mensagens.size(), 1u);
            EXPECT_EQ(r.mensagens[0].first, c.mensagem.type);
            EXPECT_EQ(r.foco, c.foco);
        });
        // Only the seeded item 1 remains.
        EXPECT_EQ(Itens50("SEQUENCIAL_ITEM_PEDIDO"), (Linhas{{"1"}}));
    }
}

// A stored item in expedition keeps its form of expedition, and an order made by the grouping of
// orders keeps its items until the grouping is undone: the change is refused and nothing stored.
TEST_F(VerificacoesItemTest, AChangedItemKeepsTheFormOfAnExpeditionAndTheItemsOfAGroupedOrder)
{
    Pedido(50);
    Item(50, 1, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "1"}, {"MODO_EMBARQUE", "'L'"}});
    // A lot row on item 1 makes changing its shipping from 'L' to 'B' refused.
    Executa("INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 1);");
    std::string erro;
    // This refusal appears on the error form, not as a message dialog; its memo text is kept and
    // the form is closed.
    modals.On("TF_Erro", [&erro](FormDriver& e) {
        erro = e.Text("Memo1");
        e.Click("SpeedButton1");
    });
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        const Resultado r = Grava(d, f.B_Altera, "3", "", [&](TF_DigitacaoPedidoDetalheProduto&) {
            Itens().FieldByName("MODO_EMBARQUE")->SetAsString("B");
        });
        EXPECT_FALSE(r.gravado);
        // After the expedition refusal, the focus returns to the quantity.
        EXPECT_EQ(r.foco, "DBEdit2");
    });
    EXPECT_NE(erro.find("Existe Expedição efetuada para este item!\rFaça o estorno para poder alterar a \"Forma de "
                        "Expedição\"!"),
              std::string::npos)
        << erro;

    // Without the lot, the platform flag and a distribution row naming order 50 make the order one
    // produced by grouping.
    Executa(
        "DELETE FROM KAVRO_VEN.ITEM_PEDIDO_LOTE;\n"
        "UPDATE KAVRO.CONFIG_KAVRO SET UTILIZA_PEDIDO_PLATAFORMA = 1;\n"
        "INSERT INTO KAVRO_VEN.DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (1, 50);");
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        dialogs.Answer(
            "Alteração não permitida! Este Pedido foi gerado pelo Agrupamento de Pedidos. É necessário Desfazer o "
            "Agrupamento para efetuar a alteração!",
            mrOk);
        const Resultado r = Grava(d, f.B_Altera, "3", "");
        EXPECT_FALSE(r.gravado);
        ASSERT_EQ(r.mensagens.size(), 1u);
        // The grouping refusal is shown as an error dialog.
        EXPECT_EQ(r.mensagens[0].first, mtError);
    });
    // Neither refusal changed item 1: it keeps quantity 1 and shipping 'L'.
    EXPECT_EQ(Itens50("QUANTIDADE || MODO_EMBARQUE"), (Linhas{{"1L"}}));
}
