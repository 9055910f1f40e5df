// The order item form "Detalhe Itens" opened from the order form's item buttons: the unit read
// back, the automatic store of a priced item, the lock of a closed order, saving and leaving, the
// expedited quantity, the commission right, the averages, the item total and the stock boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/U_FuncoesBanco.h"
#include "rtl/SysUtils.h"
#include "support/DetalheItens.h"
#include "support/GridExpect.h"

using pedidostest::DetalheItensTest;
using pedidostest::Linhas;

namespace {

// For each stored letter the form must show the matching radio index and unit name and keep the
// radio disabled for a changed item. Grava must write the same letter back: 'P' is index 1 and
// "KG", 'U' is index 0 and "UN".
TEST_F(DetalheItensTest, AStoredUnitShowsOnTheRadioAndIsStoredAsItWas)
{
    struct Caso {
        const char* armazenado;
        int indice;
        const char* unidade;
    };
    for (const Caso& c : {Caso{"P", 1, "KG"}, Caso{"U", 0, "UN"}}) {
        SCOPED_TRACE(c.armazenado);
        // Each pass clears items and orders and frees the list form at its end, so the next case
        // opens on a fresh order 50 with one item.
        Executa("DELETE FROM KAVRO_VEN.ITEM_PEDIDO;");
        Pedido(50);
        Item(50, 8, 20, {{"TIPO_UNIDADE_MEDIDA", std::string("'") + c.armazenado + "'"}});
        Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            EXPECT_EQ(item.dbRgTipoUnidadeMedida->ItemIndex(), c.indice);
            EXPECT_EQ(item.vUnidadeMedida, c.unidade);
            EXPECT_FALSE(item.dbRgTipoUnidadeMedida->Enabled()) << "a changed item keeps its unit";
            EXPECT_EQ(di.FocusedName(), "DBEdit2");
            di.Click("B_Grava");
        });
        ExpectRows("SELECT TIPO_UNIDADE_MEDIDA FROM KAVRO_VEN.ITEM_PEDIDO", {{c.armazenado}});
        Executa("DELETE FROM KAVRO_VEN.PEDIDO;");
        Lista().Free();
    }
}

TEST_F(DetalheItensTest, LeavingThePriceStoresANewItemAndOpensTheNextOrStoresAChangedOneAndCloses)
{
    Pedido(50);
    // On a new item, Tab out of the price stores 10 × 20 at once and moves the form to a blank
    // insert, focused on the product, with Gravou false. The Sai that follows leaves that blank
    // item unstored, so the table holds one row.
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        di.Type("Codigo_Produto", "1001").Type("DBEdit2", "10").Type("DBEdit3", "20").Key("Tab");
        ExpectRows("SELECT QUANTIDADE, VALOR_UNITARIO FROM KAVRO_VEN.ITEM_PEDIDO", {{"10", "20"}});
        EXPECT_EQ(Itens().State(), dsInsert) << "the form is on a new item";
        EXPECT_TRUE(Itens().FieldByName("CODIGO_PRODUTO")->IsNull());
        EXPECT_FALSE(item.Gravou);
        EXPECT_EQ(di.FocusedName(), "Codigo_Produto");
        Sai(di);
    });
    ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO", {{"1"}});

    Altera([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        di.Type("DBEdit2", "12").Type("DBEdit3", "21").Key("Tab");
        // On a changed item the same Tab stores 12 and 21 and sets ModalResult to mrCancel, which
        // ends the form.
        EXPECT_EQ(F_DigitacaoPedidoDetalheProduto->ModalResult(), mrCancel) << "the stored item closes the form";
    });
    ExpectRows("SELECT QUANTIDADE, VALOR_UNITARIO FROM KAVRO_VEN.ITEM_PEDIDO", {{"12", "21"}});

    // With the discount box shown the price's exit leaves the item as it is.
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        item.DBEdit5->SetVisible(true);
        di.Type("DBEdit3", "22").Key("Tab");
        // The row stays in edit, and Sai then discards the typed 22.
        EXPECT_EQ(Itens().State(), dsEdit);
        Sai(di);
    });
    ExpectRows("SELECT VALOR_UNITARIO FROM KAVRO_VEN.ITEM_PEDIDO", {{"21"}});
}

TEST_F(DetalheItensTest, TheMultiTableModeListsTheOrdersTablesOfItsUnitVariationOnEveryShowing)
{
    // With the multi-table mode on, each variation of the default table is tried. The price-table
    // query must carry the TIPO_QTDE_NEGOCIADA condition once when VARIACAO_UNIDADE_VENDIDA is 1,
    // and not at all when it is 0.
    Executa("UPDATE KAVRO.CONFIG_KAVRO SET MULTI_TABELA_APP_PEDIDO = 1;");
    for (int variacao : {0, 1}) {
        SCOPED_TRACE(variacao);
        Executa(
            "DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;\n"
            "UPDATE KAVRO_VEN.TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = " +
            std::to_string(variacao) + " WHERE SEQUENCIAL_TABELA_PRECO = 1;");
        Pedido(50);
        Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            // Counts every occurrence of the condition in the query's SQL text, searching again
            // one character past each match.
            auto condicoes = [&item] {
                const std::string sql = item.Q_TabelaPreco->SQL().Text();
                size_t n = 0;
                for (size_t p = sql.find("TMP.TIPO_QTDE_NEGOCIADA"); p != std::string::npos;
                     p = sql.find("TMP.TIPO_QTDE_NEGOCIADA", p + 1)) {
                    ++n;
                }
                return n;
            };
            EXPECT_TRUE(item.pnlTabelaPreco->Visible());
            EXPECT_TRUE(item.cmbTabelaPreco->Enabled());
            EXPECT_EQ(condicoes(), variacao == 1 ? 1u : 0u);
            EXPECT_EQ(item.cmbTabelaPreco->Text(), "Tabela Padrão");
            EXPECT_EQ(Campo("SEQUENCIAL_TABELA_PRECO"), "1");
            EXPECT_EQ(item.vSequencialTabelaPreco, 1);
            di.Type("Codigo_Produto", "1001").Type("DBEdit2", "2");
            Itens().FieldByName("VALOR_UNITARIO")->SetAsFloat(10);
            // B_Novo stores this item and shows the form again for the next one. The count staying
            // at 1 shows the condition is not added a second time, and table 1 is selected again.
            di.Click("B_Novo");
            EXPECT_EQ(Itens().State(), dsInsert);
            EXPECT_EQ(condicoes(), variacao == 1 ? 1u : 0u) << "the second showing binds the condition once";
            EXPECT_EQ(Campo("SEQUENCIAL_TABELA_PRECO"), "1");
            Sai(di);
        });
        // Only the stored item remains, since Sai leaves the next one empty.
        ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO", {{"1"}});
        Lista().Free();
    }
}

TEST_F(DetalheItensTest, AClosedOrderLocksTheItemButLetsTheUserLeave)
{
    // FECHADO = 1 locks the six controls checked below, while Sair stays enabled.
    Pedido(50, {{"FECHADO", "1"}});
    Item(50, 8, 20);
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        for (TControl* c :
             std::initializer_list<TControl*>{item.Codigo_Produto, item.dbRgTipoUnidadeMedida, item.AdrockDBRadioGroup2,
                                              item.B_Produto, item.DBEdit2, item.DBEdit3}) {
            EXPECT_FALSE(c->Enabled()) << c->Name();
        }
        EXPECT_TRUE(item.B_Sair->Enabled());
        // Nothing of the user's is pending on a locked item: no question whether to store it.
        di.Click("B_Sair");
    });
    // Leaving the locked item must show no message at all.
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().front();
}

TEST_F(DetalheItensTest, AReinvoicingOrderLocksTheProductAndTheQuantityByTheItemsLock)
{
    Pedido(50);
    Item(50, 8, 20, {{"TRAVA_QTDE_ITEM_REFATURADO", "1"}});
    // Order 50 is the re-invoicing of order 40 through return 7, and its item carries
    // TRAVA_QTDE_ITEM_REFATURADO = 1. Together they disable the product, its button, both radios,
    // the quantity and DBEdit11.
    Executa(
        "INSERT INTO KAVRO_VEN.DEVOLUCAO_PEDIDO (ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (7, 40);\n"
        "INSERT INTO KAVRO_VEN.DEVOLUCAO_PEDIDO_REFATURADO (ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (7, 50);");
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        for (TControl* c :
             std::initializer_list<TControl*>{item.Codigo_Produto, item.B_Produto, item.dbRgTipoUnidadeMedida,
                                              item.AdrockDBRadioGroup2, item.DBEdit2, item.DBEdit11}) {
            EXPECT_FALSE(c->Enabled()) << c->Name();
        }
        EXPECT_TRUE(item.pnlRefaturamento->Visible()) << "a weight item shows its units";
        Sai(di);
    });

    // The return bulletin's re-invoicing: "Novo" is off, and so is its shortcut.
    Executa(
        "DELETE FROM KAVRO_VEN.DEVOLUCAO_PEDIDO_REFATURADO;\n"
        "UPDATE KAVRO_VEN.ITEM_PEDIDO SET TRAVA_QTDE_ITEM_REFATURADO = 0;");
    // With the re-invoicing link and the lock removed and origin "BO", the quantity is editable
    // while the product and Novo stay off.
    Lista().origem = "BO";
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        EXPECT_TRUE(item.DBEdit2->Enabled());
        EXPECT_FALSE(item.Codigo_Produto->Enabled());
        EXPECT_FALSE(item.B_Novo->Enabled());
        EXPECT_TRUE(item.B_Grava->Enabled());
        // Ins does nothing here: the row stays in edit and no next item opens. Ctrl+S then stores
        // the 9.
        di.Type("DBEdit2", "9").Key("Ins");
        EXPECT_EQ(Itens().State(), dsEdit) << "nothing stored, no next item";
        di.Key("Ctrl+S");
    });
    ExpectRows("SELECT QUANTIDADE FROM KAVRO_VEN.ITEM_PEDIDO", {{"9"}});
}

TEST_F(DetalheItensTest, ChoosingTheUnitClearsTheQuantityAndNamesTheUnit)
{
    Pedido(50);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        EXPECT_TRUE(item.dbRgTipoUnidadeMedida->Enabled());
        di.Type("Codigo_Produto", "1001").Type("DBEdit2", "7");
        // Picking "Quilos" after typing 7 empties the quantity. Once focus reaches DBEdit2, the
        // unit description reads "QUILOS" and the product name is filled in.
        di.Pick("dbRgTipoUnidadeMedida", "Quilos");
        EXPECT_TRUE(Itens().FieldByName("QUANTIDADE")->IsNull());
        di.Focus("DBEdit2");
        EXPECT_EQ(Campo("DESC_UNIDADE"), "QUILOS");
        EXPECT_EQ(Campo("NOME"), "Picanha resfriada");
        Sai(di);
    });
}

TEST_F(DetalheItensTest, SavingTwiceStoresOnceAndLeavingDiscardsTheChanges)
{
    Pedido(50);
    Item(50, 8, 20);
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        di.Type("DBEdit2", "9");
        // The trace is cleared so that only the SQL of the two clicks is counted.
        Trace().Clear();
        // Two presses before the form has closed.
        Application->Deliver([&] {
            item.B_Grava->Click();
            item.B_Grava->Click();
        });
        (void)di;
    });
    EXPECT_EQ(Trace().Containing("UPDATE /*PRG#270*/ KAVRO_VEN.ITEM_PEDIDO").size(), 1u);
    ExpectRows("SELECT QUANTIDADE FROM KAVRO_VEN.ITEM_PEDIDO", {{"9"}});

    // "Sair" answered Cancel still discards the change and closes.
    Altera([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        di.Type("DBEdit2", "3");
        // inseriu is reset to false, so the check after Sai shows that leaving with Cancel sets it
        // true again. The typed 3 is discarded and 9 stays.
        F_DigitacaoPedidoDetalhe->inseriu = false;
        Sai(di, mrCancel);
        EXPECT_TRUE(F_DigitacaoPedidoDetalhe->inseriu);
    });
    ExpectRows("SELECT QUANTIDADE FROM KAVRO_VEN.ITEM_PEDIDO", {{"9"}});
}

TEST_F(DetalheItensTest, AFailedNewShowsOnlyTheRefusalAndEnterPassesOverTheRadioGroups)
{
    Pedido(50);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        di.Type("Codigo_Produto", "1001").Type("DBEdit2", "5");
        Itens().FieldByName("VALOR_UNITARIO")->SetAsFloat(10);
        // The next item is refused once this one is stored.
        Lista().MainTable->FieldByName("SITUACAO_SINTEGRA")->SetAsString("B");
        dialogs.Answer("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz", mrOk);
        di.Click("B_Novo");
        EXPECT_EQ(dialogs.Pending(), 0);
        Lista().MainTable->FieldByName("SITUACAO_SINTEGRA")->SetAsString("H");
        EXPECT_EQ(Campo("CODIGO_PRODUTO"), "1001") << "the form stays on the item";

        // From the unit radio Enter lands on the expedition radio and passes on to the quantity.
        TDBRadioGroup* unidade = F_DigitacaoPedidoDetalheProduto->dbRgTipoUnidadeMedida;
        // Focus is set on the checked button of the unit radio group through the message loop, as
        // a user would reach it.
        Application->Deliver([&] { unidade->Buttons(unidade->ItemIndex())->SetFocus(); });
        di.Key("Enter");
        EXPECT_EQ(di.FocusedName(), "DBEdit2");
        Sai(di);
    });
    ExpectRows("SELECT QUANTIDADE FROM KAVRO_VEN.ITEM_PEDIDO", {{"5"}});
}

// A new item holds only what the order form and the set-up wrote into it until a product is typed:
// once "Sair" at once asked whether to store it, and "Sim" ended in the refusal of its quantity.
TEST_F(DetalheItensTest, ANewItemWithoutAProductLeavesByEveryRoadWithoutAQuestion)
{
    Pedido(50);
    for (const char* saida : {"Sair", "Esc", "the close box"}) {
        SCOPED_TRACE(saida);
        // Each road out is tried on a fresh new item. Clearing the shown list first lets the check
        // see only what that road showed.
        dialogs.ClearShown();
        Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
            if (saida == std::string("Sair")) {
                di.Click("B_Sair");
            } else if (saida == std::string("Esc")) {
                di.Key("Esc");
            } else {
                di.Close();
            }
        });
        // No message is shown, and no row is written.
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
        ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO", {{"0"}});
    }
}

// "Grava" clicked with the cursor still in the price: the price's exit once stored the item (or
// opened the next one) and the click then stored again, so a refusal showed twice and a good store
// was followed by the warning about the blank next item.
TEST_F(DetalheItensTest, GravaFromThePriceStoresOnceAndShowsARefusalOnce)
{
    // The price table is in use and items below it are not allowed. Entry {1, 1} of precosTabela
    // sets the minimum at 54,9, so a price of 50 is refused.
    Executa(
        "UPDATE KAVRO.CONFIG_KAVRO SET UTILIZA_TABELA_PRECO = 1;\n"
        "UPDATE KAVRO_VEN.PARAMETROS SET ITEM_PEDIDO_ABAIXO_TABELA = 0;");
    precosTabela[{1, 1}] = {{"PRECO_MINIMO", Variant(54.9)}};
    Pedido(50);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        di.Type("Codigo_Produto", "1001").Type("DBEdit2", "10").Type("DBEdit3", "50");
        dialogs.ClearShown();
        dialogs.Answer("Valor unitário não pode ser menor que 54,9000 !", mrOk);
        // One click on Grava with the cursor in the price must show the refusal once, keep the
        // insert on product 1001 and store nothing.
        di.Click("B_Grava");
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"Valor unitário não pode ser menor que 54,9000 !"});
        EXPECT_EQ(Itens().State(), dsInsert);
        EXPECT_EQ(Campo("CODIGO_PRODUTO"), "1001") << "the form stays on the item";
        EXPECT_FALSE(item.Gravou);
        ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO", {{"0"}});
        dialogs.ClearShown();
        // With 60 the item is stored and no message follows, not even one about a blank next item.
        // The row holds 10 and 60.
        di.Type("DBEdit3", "60").Click("B_Grava");
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
    });
    ExpectRows("SELECT QUANTIDADE, VALOR_UNITARIO FROM KAVRO_VEN.ITEM_PEDIDO", {{"10", "60"}});
}

// A quantity or price past its column's precision is refused by the box itself, before the
// automatic advance could store it: once 1E308 was stored, the totals showed INF and printing the
// month's orders failed with ORA-01426. The typed text stays for the clerk to correct.
TEST_F(DetalheItensTest, ANumberPastItsColumnIsRefusedInItsBoxAndNothingIsStored)
{
    struct Caso {
        const char* caixa;
        const char* digitado;
        const char* mensagem;
    };
    // The allowed ranges name each column's limit: 999999999999,999 for QUANTIDADE and
    // 99999999999,9999 for VALOR_UNITARIO. For quantity 1E21, only the start of the message is
    // matched.
    const Caso casos[] = {
        {"DBEdit2", "1e308",
         "1E308 is not a valid value for field 'QUANTIDADE'. The allowed range is -999999999999,999 to "
         "999999999999,999"},
        {"DBEdit2", "1e21", "1E21 is not a valid value for field 'QUANTIDADE'"},
        {"DBEdit3", "1e21",
         "1E21 is not a valid value for field 'VALOR_UNITARIO'. The allowed range is -99999999999,9999 to "
         "99999999999,9999"},
    };
    Pedido(50);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " " + c.digitado);
        const bool preco = c.caixa == std::string("DBEdit3");
        Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
            di.Type("Codigo_Produto", "1001");
            // For the price case the quantity is typed first, so the later Tab out of the price
            // can store.
            if (preco) {
                di.Type("DBEdit2", "12");
            }
            std::string erro;
            // The error form's text is read from Memo1 and the form is closed with SpeedButton1.
            // That text must contain the case's message.
            modals.On("TF_Erro", [&](FormDriver& e) {
                erro = e.Text("Memo1");
                e.Click("SpeedButton1");
            });
            di.Paste(c.caixa, c.digitado).Key("Tab");
            EXPECT_NE(erro.find(c.mensagem), std::string::npos) << erro;
            // Focus and the pasted text stay in the box, the row stays in insert, and nothing is
            // stored.
            EXPECT_EQ(di.FocusedName(), c.caixa);
            EXPECT_EQ(di.Text(c.caixa), c.digitado);
            EXPECT_EQ(Itens().State(), dsInsert);
            ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO", {{"0"}});
            // Corrected, the item goes on as any other.
            di.Type(c.caixa, preco ? "21" : "12").Key("Tab");
            if (!preco) {
                di.Type("DBEdit3", "21").Key("Tab");
            }
            ExpectRows("SELECT QUANTIDADE, VALOR_UNITARIO FROM KAVRO_VEN.ITEM_PEDIDO", {{"12", "21"}});
            Sai(di);
        });
        // Cleared so the next case again starts from no rows.
        Executa("DELETE FROM KAVRO_VEN.ITEM_PEDIDO;");
    }
}

// A number box takes only what its number holds: letters typed into "Quantidade" or "Unitário"
// never reach it, and a text pasted that is no number is refused in Portuguese, naming the box,
// once, without the error form; the typing and the focus stay, and nothing is stored.
TEST_F(DetalheItensTest, TheNumberBoxesTakeNoLettersAndRefuseAPastedTextThatIsNoNumber)
{
    struct Caso {
        const char* caixa;
        const char* nome;
    };
    Pedido(50);
    for (const Caso& c : {Caso{"DBEdit2", "Quantidade"}, Caso{"DBEdit3", "Unitário"}}) {
        SCOPED_TRACE(c.caixa);
        Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
            int erros = 0;
            // Every showing of the error form is counted. The refusal below must come as a
            // message, never through that form.
            modals.Always("TF_Erro", [&erros](FormDriver& e) {
                ++erros;
                e.Click("SpeedButton1");
            });
            di.Type("Codigo_Produto", "1001");
            if (c.caixa == std::string("DBEdit3")) {
                di.Type("DBEdit2", "12");
            }
            const std::string antes = di.Text(c.caixa);
            // Typed letters are dropped: "abc" leaves the text as it was, and "1a2,5b" keeps only
            // "12,5".
            di.Type(c.caixa, "abc");
            EXPECT_EQ(di.Text(c.caixa), antes) << "no letter reaches the box";
            di.Type(c.caixa, "1a2,5b");
            EXPECT_EQ(di.Text(c.caixa), "12,5");

            const std::string recusa = std::string("Valor inválido no campo ") + c.nome + ": \"abc\" não é um número.";
            dialogs.ClearShown();
            dialogs.Answer(recusa, mrOk);
            // Pasted, "abc" does reach the box. Tab then shows one error message naming the box,
            // while the text, the focus and the empty table stay.
            di.Paste(c.caixa, "abc").Key("Tab");
            EXPECT_TRUE(MessagesAre(dialogs, {{mtError, recusa}}));
            EXPECT_EQ(erros, 0) << "never the error form";
            EXPECT_EQ(di.FocusedName(), c.caixa);
            EXPECT_EQ(di.Text(c.caixa), "abc");
            ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO", {{"0"}});
            // The insert is cancelled before leaving, dropping the pasted text.
            Itens().Cancel();
            Sai(di);
        });
    }
}

TEST_F(DetalheItensTest, AnExpeditedItemTakesNoQuantityBelowWhatWasExpedited)
{
    struct Caso {
        const char* tipo;
        const char* digitado;
        bool recusa;
    };
    // 10 units expedited of a unit item; 10 kg of a weight item (whose units are 50).
    const Caso casos[] = {{"'U'", "10", false}, {"'U'", "9,999", true}, {"'P'", "9,999", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + c.digitado);
        Executa("DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;");
        Pedido(50);
        Item(50, 12, 20,
             {{"TIPO_UNIDADE_MEDIDA", c.tipo},
              {"QUANTIDADE_EXPEDIDO", std::string(c.tipo) == "'U'" ? "10" : "50"},
              {"QUANTIDADE_PESO", std::string(c.tipo) == "'U'" ? "40" : "10"}});
        std::string erro;
        Altera([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
            if (c.recusa) {
                // The error form is expected only when the case refuses. Its text is kept for the
                // check made after the form closes.
                modals.On("TF_Erro", [&](FormDriver& e) {
                    erro = e.Text("Memo1");
                    e.Click("SpeedButton1");
                });
            }
            di.Type("DBEdit2", c.digitado).Key("Tab");
            if (c.recusa) {
                Sai(di);
            } else {
                di.Click("B_Grava");
            }
        });
        EXPECT_EQ(erro.find("Este Item está Expedido. Somente quantidades maiores do que a expedida (10,000) serão "
                            "aceitas.") != std::string::npos,
                  c.recusa)
            << erro;
        // A refused quantity leaves the stored 12, while an accepted 10 is stored by Grava.
        ExpectRows("SELECT QUANTIDADE FROM KAVRO_VEN.ITEM_PEDIDO", {{c.recusa ? "12" : "10"}});
        Lista().Free();
    }
}

TEST_F(DetalheItensTest, TheCommissionRightComparesWithTheCommissionTheItemWasOpenedWith)
{
    struct Caso {
        int visualiza;
        const char* modo;
        double nova;
        const char* mensagem;  // nullptr: allowed
    };
    const char* reduz = "Usuário não possui permissão para reduzir o percentual de comissão!";
    const char* aumenta = "Usuário não possui permissão para aumentar o percentual de comissão!";
    // All cases are read against the item's commission of 5. With PERMITE_VISUALIZAR_COMISSAO at
    // 0, anything goes. Mode 0 refuses 4 (a reduction) and allows 6. Mode 1 refuses 6 (an
    // increase) and allows 5 and 4. A NULL mode allows 1.
    const Caso casos[] = {{0, "1", 1, nullptr}, {1, "0", 4, reduz},      {1, "0", 6, nullptr}, {1, "1", 6, aumenta},
                          {1, "1", 5, nullptr}, {1, "NULL", 1, nullptr}, {1, "1", 4, nullptr}};
    Pedido(50);
    Item(50, 4, 10, {{"COMISSAO", "5"}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.visualiza) + c.modo + std::to_string(c.nova));
        Executa("UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_VISUALIZAR_COMISSAO = " + std::to_string(c.visualiza) +
                ", MODO_ALTERACAO_COMISSAO = " + c.modo + " WHERE USERNAME = 'VEND1';");
        Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            EXPECT_EQ(item.OldComissao, 5);
            if (c.mensagem != nullptr) {
                // A refusal's message is answered in advance, and ValidaPermissaoUsuario must
                // return false exactly in those cases.
                dialogs.Answer(c.mensagem, mrOk);
            }
            // What the order form's item check asks while the item is stored.
            EXPECT_EQ(item.ValidaPermissaoUsuario(c.nova), c.mensagem == nullptr);
            Sai(di);
        });
        // The same item is reopened on each pass, and Sai leaves it unchanged, so OldComissao
        // stays 5.
        Lista().Free();
    }
}

TEST_F(DetalheItensTest, TheAverageShowsUnitsOfAWeightItemAndTheUnitWeightOfAUnitItem)
{
    struct Caso {
        const char* tipo;
        double quantidade;
        const char* peso;
        const char* unidade;
        const char* rotulo;
        const char* media;
    };
    // The stored item's 10 kg never stand in for the product's weight: a product without one
    // weighs 0.
    const Caso casos[] = {{"'P'", 25, "2", "KG", "Unidade Média :", "13"},
                          {"'P'", 0.4, "2", "KG", "Unidade Média :", "1"},
                          {"'P'", 25, "0", "KG", "Unidade Média :", "0"},
                          {"'P'", 25, "NULL", "KG", "Unidade Média :", "0"},
                          {"'U'", 3, "NULL", "KG", "Peso Médio :", "0,000"},
                          {"'U'", 3, "1.5", "KG", "Peso Médio :", "1,500"},
                          {"'U'", 3, "1.5", "CX", "Peso Médio :", "0,000"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + c.peso + c.media);
        Executa(
            "DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;\n"
            "UPDATE KAVRO_VEN.PRODUTO SET PESO_LIQUIDO = " +
            std::string(c.peso) + ", CODIGO_UNIDADE_PESO = '" + c.unidade + "';");
        Pedido(50);
        Item(50, c.quantidade, 20, {{"TIPO_UNIDADE_MEDIDA", c.tipo}, {"QUANTIDADE_PESO", "10"}});
        Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            EXPECT_EQ(item.lbDescMedia->Caption(), c.rotulo);
            EXPECT_EQ(item.lbMedia->Caption(), c.media);
            // NULL weighs 0; any other weight is parsed from its dotted SQL text.
            const double peso = std::string(c.peso) == "NULL" ? 0 : std::stod(c.peso);
            EXPECT_EQ(item.xPeso, peso);
            EXPECT_EQ(item.MediaPeso, peso);
            Sai(di);
        });
        Lista().Free();
    }
}

TEST_F(DetalheItensTest, AnAverageFromTheReservedStockFallsBackToTheNetWeight)
{
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET UTILIZA_ESTOQUE_RESERVADO = 1;\n"
        "UPDATE KAVRO_VEN.PRODUTO SET PESO_LIQUIDO = 2;");
    Pedido(50);
    Item(50, 3, 20, {{"TIPO_UNIDADE_MEDIDA", "'U'"}});
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        // No stock average: the net weight, times the quantity for the weight figure.
        EXPECT_EQ(item.xPeso, 2);
        EXPECT_EQ(item.MediaPeso, 6);
        // Once a stock average exists it replaces the net weight, and MediaPeso takes it as it is,
        // not multiplied by the 3 units.
        pesoMedio[1] = 2.5;
        item.CalculaMediaItem();
        EXPECT_EQ(item.xPeso, 2.5);
        EXPECT_EQ(item.MediaPeso, 2.5);
        EXPECT_EQ(item.lbMedia->Caption(), "2,500");
        Sai(di);
    });
    EXPECT_FALSE(Db().Code().Calls("KAVRO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO").empty());
}

TEST_F(DetalheItensTest, TheItemTotalIsInCentsHalvesToEvenUnlessTheTableIsInForeignCurrency)
{
    struct Caso {
        const char* tipo;
        const char* quantidade;
        const char* preco;
        const char* desconto;
        bool estrangeira;
        double total;
    };
    // A unit item of a "KG" product of 1,5 kg is priced per kilogram.
    const Caso casos[] = {{"'U'", "10", "20", "0", false, 300},    {"'U'", "10", "20", "10", false, 270},
                          {"'P'", "1", "0,125", "0", false, 0.12}, {"'P'", "1", "0,375", "0", false, 0.38},
                          {"'P'", "1", "0,125", "0", true, 0.125}, {"'P'", "1", "0,375", "0", true, 0.375}};
    Executa("UPDATE KAVRO_VEN.PRODUTO SET PESO_LIQUIDO = 1.5;");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + c.preco + (c.estrangeira ? " foreign" : ""));
        Executa(
            "DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;\n"
            "UPDATE KAVRO.CONFIG_KAVRO SET CODIGO_PAIS_EMPRESA = " +
            std::string(c.estrangeira ? "5860" : "1058") + ", MOEDA_ESTRANGEIRA1 = 7;");
        Pedido(50);
        Item(50, 1, 1, {{"TIPO_UNIDADE_MEDIDA", c.tipo}, {"DESCONTO", c.desconto}});
        Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            vCodigoIndiceDolar = c.estrangeira ? 7 : 0;
            // With DBEdit5 shown, the Tab out of the price stores nothing, and VALOR_TOTAL is read
            // from the row still in edit.
            item.DBEdit5->SetVisible(true);
            di.Type("DBEdit2", c.quantidade).Type("DBEdit3", c.preco).Key("Tab");
            EXPECT_DOUBLE_EQ(Itens().FieldByName("VALOR_TOTAL")->AsFloat(), c.total);
            Sai(di);
        });
        // The global is reset after each case so that its value does not carry into the next.
        vCodigoIndiceDolar = 0;
        Lista().Free();
    }
}

// The order form's grid totals a stored item in the database: a unit item of a product weighed in
// kilograms once showed there its units times the price (899,00) beside the item form's 1.078,80.
TEST_F(DetalheItensTest, AUnitItemOfAProductWeighedInKilogramsShowsOneTotalOnTheItemAndTheOrder)
{
    // Net weight is 1,2 kg on a CX product, so ten units at 89,9 per kilogram total 10 × 1,2 ×
    // 89,9 = 1.078,80. The order grid's Total column must show the same figure.
    Executa(
        "UPDATE KAVRO_VEN.PRODUTO SET PESO_LIQUIDO = 1.2, CODIGO_UNIDADE_MEDIDA = 'CX', "
        "CODIGO_UNIDADE_PESO = 'KG';");
    Pedido(50);
    AlteraPedido(50, [&](FormDriver& d) {
        std::string total;
        modals.On("F_DigitacaoPedidoDetalheProduto", [&](FormDriver& di) {
            // With the discount box shown the price's exit stores nothing: "Grava" does.
            F_DigitacaoPedidoDetalheProduto->DBEdit5->SetVisible(true);
            di.Type("Codigo_Produto", "1001").Pick("dbRgTipoUnidadeMedida", "Unidade");
            di.Type("DBEdit2", "10").Type("DBEdit3", "89,9").Key("Tab");
            total = di.Text("dbValorTotal");
            di.Click("B_Grava");
        });
        d.Click("B_Adiciona");
        EXPECT_EQ(total, "1.078,80");
        const GridShown grade = ReadGrid(*F_DigitacaoPedidoDetalhe->cxGridItensDBTV);
        // The Total column is found by its caption, so its position in the grid does not matter.
        const auto coluna = std::find(grade.captions.begin(), grade.captions.end(), "Total");
        ASSERT_NE(coluna, grade.captions.end()) << grade.ToString();
        ASSERT_EQ(grade.rows.size(), 1U) << grade.ToString();
        EXPECT_EQ(grade.rows[0][static_cast<size_t>(coluna - grade.captions.begin())], "1.078,80") << grade.ToString();
        // The order form asks whether to store only when its main table changed, so the No answer
        // is set up only in that case.
        if (RegistroAlterado(Lista().MainTable) || Lista().MainTable->UpdatesPending()) {
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        }
        d.Click("B_Sair");
    });
}

TEST_F(DetalheItensTest, TheStockBoxesShowTheBalanceOfTheConfiguredVersionOrTheSalesQuota)
{
    // Commercial stock setting 2, on a product of 2,5 kg. The stock box reads entry 1 of
    // saldoEstoque, 12 and 30, never the 99s. It gets them from PPL_SALDO_COMERCIAL_DISPONIVEL,
    // not PPL_SALDO_DISPONIVEL.
    Executa(
        "UPDATE KAVRO.CONFIG_KAVRO SET VERSAO_ESTOQUE_COMERCIAL = 2;\n"
        "UPDATE KAVRO_VEN.PRODUTO SET PESO_LIQUIDO = 2.5;");
    saldoEstoque[1] = {12, 30};
    saldoEstoque[2] = {99, 99};
    cotaEstoque[1] = 4;
    Pedido(50);
    Item(50, 8, 20, {{"MODO_EMBARQUE", "'L'"}});
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        EXPECT_TRUE(item.gbEstoque->Visible());
        EXPECT_FALSE(item.gbEstoqueCota->Visible());
        ASSERT_EQ(item.Q_Estoque_venda->RecordCount(), 1);
        EXPECT_EQ(item.Q_Estoque_venda->FieldByName("DISPONIVEL_CAIXA")->DisplayText(), "12,000");
        EXPECT_EQ(item.Q_Estoque_venda->FieldByName("DISPONIVEL_PESO")->DisplayText(), "30,000");
        EXPECT_EQ(item.Q_Estoque_venda->FieldByName("UNIDADE_MEDIDA")->AsString(), "KG");
        Sai(di);
    });
    EXPECT_TRUE(Db().Code().Calls("KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL").empty());
    EXPECT_FALSE(Db().Code().Calls("KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL").empty());

    // The sales quota instead of the commercial stock.
    AlteraPedido(50, [&](FormDriver& d) {
        // With the quota check on, the quota box replaces the stock box and the stock query stays
        // closed. The 4 available from cotaEstoque come with 10,000 by weight, which matches 4 ×
        // 2,5.
        F_DigitacaoPedidoDetalhe->vValidarCotaEstoqueComercial = true;
        modals.On("F_DigitacaoPedidoDetalheProduto", [&](FormDriver& di) {
            TF_DigitacaoPedidoDetalheProduto& item = *F_DigitacaoPedidoDetalheProduto;
            EXPECT_TRUE(item.gbEstoqueCota->Visible());
            EXPECT_FALSE(item.gbEstoque->Visible());
            EXPECT_FALSE(item.Q_Estoque_venda->Active()) << "the hidden box's stock is not read";
            EXPECT_EQ(item.Q_Disponibilidade->FieldByName("DISPONIVEL")->DisplayText(), "4,000");
            EXPECT_EQ(item.Q_Disponibilidade->FieldByName("DISPONIVEL_PESO")->DisplayText(), "10,000");
            Sai(di);
        });
        d.Click("B_Altera");
        d.Click("B_Sair");
    });
    const auto cota = Db().Code().Calls("KAVRO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA");
    ASSERT_FALSE(cota.empty());
    // The quota function must have been called with six arguments.
    EXPECT_EQ(cota.back().args.size(), 6u);
    EXPECT_EQ(cota.back().args.at(0).AsFloat(), 1);  // the order's company
    EXPECT_EQ(cota.back().args.at(1).AsFloat(), 1);  // the product
}

TEST_F(DetalheItensTest, TheStockOfAProductCodedWithALetterIsShownAndRefreshed)
{
    // A product code with a letter, 'A10', still reads its stock. btnAtualizaEstoque re-reads it,
    // showing the new 7 in place of 12.
    Executa("UPDATE KAVRO_VEN.PRODUTO SET CODIGO_PRODUTO = 'A10';");
    saldoEstoque[1] = {12, 30};
    Pedido(50);
    Item(50, 8, 20, {{"MODO_EMBARQUE", "'L'"}});
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        ASSERT_EQ(item.Q_Estoque_venda->RecordCount(), 1);
        saldoEstoque[1] = {7, 17.5};
        di.Click("btnAtualizaEstoque");
        ASSERT_EQ(item.Q_Estoque_venda->RecordCount(), 1);
        EXPECT_EQ(item.Q_Estoque_venda->FieldByName("DISPONIVEL_CAIXA")->DisplayText(), "7,000");
        Sai(di);
    });
}

TEST_F(DetalheItensTest, AnItemShippedByHandShowsNoStock)
{
    Pedido(50);
    // MODO_EMBARQUE 'B' hides both stock boxes, and even a direct Estoque_Vendas call leaves the
    // stock query closed.
    Item(50, 8, 20, {{"MODO_EMBARQUE", "'B'"}});
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        EXPECT_FALSE(item.gbEstoque->Visible());
        EXPECT_FALSE(item.gbEstoqueCota->Visible());
        item.Estoque_Vendas("1001");
        EXPECT_FALSE(item.Q_Estoque_venda->Active());
        Sai(di);
    });
}

}  // namespace
