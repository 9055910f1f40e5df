// The order's items on the order form: the item dataset with its totals, defaults and refusals,
// the item buttons that add, change and delete one item through the item form "Detalhe Itens",
// the rules that enable the buttons, the grid's colours and hint, and the new-order button.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/U_FuncoesBanco.h"
#include "grid/Grid.h"
#include "grid/Hint.h"
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "rtl/SysUtils.h"
#include "support/GridExpect.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/EventGuard.h"
#include "vcl/UserInput.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

using Script = std::function<void(TF_DigitacaoPedidoDetalhe&, FormDriver&)>;

// Adds helpers on top of PedidosTest: dialog expectations that check the icon, a script for the
// item form, row checks against the database, and access to the open order form's item dataset and
// its fields.
class ItensPedidoTest : public PedidosTest {
protected:
    // The next dialog shows this text with this icon and is answered so.
    void Espera(const std::string& texto, TMsgDlgType tipo, TModalResult resposta)
    {
        // The handler checks the dialog's type against `tipo` and returns `resposta`. The text is
        // captured as well, so a failed check names the message it came from.
        dialogs.AnswerWith(texto, [texto, tipo, resposta](TDialogRequest& r) {
            EXPECT_EQ(r.Type, tipo) << texto;
            return resposta;
        });
    }
    // The item form of the next item operation: `script` acts on it.
    void NoItem(const std::function<void(TF_DigitacaoPedidoDetalheProduto&, FormDriver&)>& script)
    {
        // Registered before the click that opens the item form. The handler reaches the form
        // through the global F_DigitacaoPedidoDetalheProduto, so it only runs while that form is
        // shown.
        modals.On("F_DigitacaoPedidoDetalheProduto",
                  [script](FormDriver& d) { script(*F_DigitacaoPedidoDetalheProduto, d); });
    }
    // Streams the query after a mismatch, so a failure shows both the rows found and the SQL that
    // read them.
    void ExpectRows(const std::string& sql, const Linhas& linhas) { EXPECT_EQ(Consulta(sql), linhas) << sql; }
    // Dereferences F_DigitacaoPedidoDetalhe, so it is only valid inside a NaTela script, while the
    // order form is open.
    [[nodiscard]] TDataSet& Itens() { return *F_DigitacaoPedidoDetalhe->Q_Item_Pedido; }
    // Reads the item dataset's current record. Field names are used exactly as the dataset spells
    // them, lowercase ones such as "num_linha" included.
    [[nodiscard]] std::string Campo(const char* nome) { return Itens().FieldByName(nome)->AsString(); }
    // Order 50 with the three items 30, 10 and 20 stored in that order, 20 cancelled.
    void TresItens()
    {
        // Item takes the order, the quantity, the unit price and column overrides. Item 30 is 10
        // at 2, a total of 20, with an average stock weight of 4 kg.
        Pedido(50);
        Item(50, 10, 2, {{"SEQUENCIAL_ITEM_PEDIDO", "30"}, {"PESO_MEDIO_ESTOQUE", "4"}});
        // Item 10 is a unit item of 4 at 10, a total of 40.
        Item(50, 4, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "10"}, {"TIPO_UNIDADE_MEDIDA", "'U'"}});
        // Item 20 is 3 at 100, a total of 300. It is cancelled, so the totals below leave it out
        // and only the grid footer counts it.
        Item(50, 3, 100, {{"SEQUENCIAL_ITEM_PEDIDO", "20"}, {"ROTULO", "'CANCELADO'"}, {"PESO_MEDIO_ESTOQUE", "12"}});
    }
};

TEST_F(ItensPedidoTest, TheItemsComeInKeyOrderWithTheirPlaceAndTotalsWithoutTheCancelledOne)
{
    TresItens();
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        std::vector<std::string> linhas;
        // Walks the whole dataset, so the recorded order is the dataset's own: keys 10, 20, 30
        // with num_linha 0, 1, 2, even though they were stored as 30, 10, 20.
        for (Itens().First(); !Itens().Eof(); Itens().Next()) {
            linhas.push_back(Campo("SEQUENCIAL_ITEM_PEDIDO") + ":" + Campo("num_linha") + ":" +
                             Campo("TIPO_UNIDADE_MEDIDA") + ":" + Campo("QUANTIDADE_ITEM"));
        }
        // 10 kg at an average of 4 kg are 3 pieces: 2,5 rounded as the database rounds, away from 0;
        // 3 kg at 12 kg are less than one piece, shown as 1.
        EXPECT_EQ(linhas, (std::vector<std::string>{"10:0:UN:4", "20:1:KG:1", "30:2:KG:3"}));
        // The cancelled item's 300 is not part of the order total.
        EXPECT_NEAR(Itens().FieldByName("VALOR_TOTAL_GERAL_PEDIDO")->AsFloat(), 60, 1e-9);  // 40 + 20
        // The quantity total uses unrounded pieces: 4 units plus 10 kg / 4 kg = 2,5 gives 6,5. It
        // does not use the 3 pieces the row shows.
        EXPECT_NEAR(Itens().FieldByName("TOTAL_QUANTIDADE_ITEM")->AsFloat(), 6.5, 1e-9);
        EXPECT_EQ(Itens().FieldByName("VALOR_TOTAL_GERAL_PEDIDO")->DisplayText(), "60,00");
        EXPECT_EQ(Itens().FieldByName("PRECO_MINIMO")->AsString(), "10,0000") << "the table's price of 10";
        // Unit item of a 1 kg product: 4 kg; the weight item 10 kg; the cancelled one not at all.
        EXPECT_EQ(f.Q_Peso->FieldByName("peso_bruto")->DisplayText(), "14,000");
        // ReadGrid returns the captions and display texts as the grid shows them. The row checks
        // below depend on the column order of the captions.
        GridShown grade = ReadGrid(*f.cxGridItensDBTV);
        EXPECT_EQ(grade.captions, (std::vector<std::string>{"Produto", "Descrição", "Validade", "Quantidade", "Peso",
                                                            "Und", "Unitário", "Total", "Qtde Original"}))
            << grade.ToString();
        ASSERT_EQ(grade.rows.size(), 3u);
        // Row 2 is item 30: its weight column shows the 10 kg with three decimals, and the unit
        // price column, index 6, shows 2 with four.
        EXPECT_EQ(grade.rows[2][4], "10,000");
        EXPECT_EQ(grade.rows[2][6], "2,0000");
        // The footer sums 40 + 300 + 20 over every row shown, the cancelled one too, unlike
        // VALOR_TOTAL_GERAL_PEDIDO.
        EXPECT_EQ(FooterText(*f.cxGridItensDBTV, *f.cxGridItensDBTVVALOR_TOTAL), "360,00")
            << "the footer sums every row shown";
    });
}

TEST_F(ItensPedidoTest, AnOrderWithoutItemsLeavesTheWholePlannedQuantityOfTheMix)
{
    struct Caso {
        double item;  // the quantity of a unit item, 0 for none
        const char* restante;
    };
    // Turns the price table into a mix table: the negotiated quantity is per order ('P').
    Executa("UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1;");
    // Planned quantity 10. Each case below reads what the list computes as left of the mix.
    Pedido(50, {{"QUANTIDADE_PREVISTA", "10"}});
    // No item leaves all 10. A unit item of 7,5 leaves "2". A unit item of 12, more than planned,
    // leaves "0", not a negative value.
    for (const Caso& c : {Caso{0, "10"}, Caso{7.5, "2"}, Caso{12, "0"}}) {
        SCOPED_TRACE(c.restante);
        // Items are cleared for each case, so each case sees only its own item.
        Executa("DELETE FROM KAVRO_VEN.ITEM_PEDIDO;");
        if (c.item > 0) {
            // A quantity of 0 means no item at all, which is not the same as an item of quantity
            // 0.
            Item(50, c.item, 1, {{"TIPO_UNIDADE_MEDIDA", "'U'"}});
        }
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver&) {
            EXPECT_EQ(Lista().MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->AsString(), c.restante);
        });
    }
}

TEST_F(ItensPedidoTest, ANewItemIsRefusedForABlockedClientOrAMixWithoutPlannedQuantityAndGetsItsDefaults)
{
    Pedido(50);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        struct Caso {
            const char* nome;
            const char* sintegra;
            bool mix;
            const char* mensagem;
        };
        const Caso casos[] = {
            {"blocked at the registry", "B", false,
             "Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz"},
            {"a mix without planned quantity", "H", true,
             "Operação não permitida, foi utilizado Tabela de Preço que possui Quantidade Negociada por Pedido (Mix de "
             "Produtos) e não foi informado a Quantidade Prevista!"},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // Set on the list's header before the insert, because the refusal is decided when the
            // insert starts.
            Lista().MainTable->FieldByName("SITUACAO_SINTEGRA")->SetAsString(c.sintegra);
            Lista().vExibirQtdeNegociadaMixProduto = c.mix;
            // Registered before the insert, because the error dialog opens inside it.
            Espera(c.mensagem, mtError, mrOk);
            // The refusal shows the dialog and then aborts silently with EAbort. The dataset stays
            // in browse mode, with no record half inserted.
            EXPECT_THROW(Itens().Insert(), EAbort);
            EXPECT_EQ(Itens().State(), dsBrowse);
        }
        // Restores an unblocked client and a non-mix order, so the default checks below can
        // insert.
        Lista().MainTable->FieldByName("SITUACAO_SINTEGRA")->SetAsString("H");
        Lista().vExibirQtdeNegociadaMixProduto = false;
        struct Padrao {
            bool simplificado;
            bool devolucao;
            const char* calculo;
            const char* modo;
            const char* producaoDia;
        };
        // METODO_J gives shipping mode "L" and allows loading today's production. A simplified
        // manual expedition or a visible return-invoice panel gives "B" and "0".
        for (const Padrao& p : {Padrao{false, false, "METODO_J", "L", "1"}, Padrao{true, false, "NORMAL", "B", "0"},
                                Padrao{false, true, "NORMAL", "B", "0"}}) {
            SCOPED_TRACE(p.modo);
            // The billing method is read from the database at insert time, so changing it here is
            // enough for each case.
            Executa(std::string("UPDATE KAVRO.CONFIG_KAVRO SET CALCULO_FATURAMENTO = '") + p.calculo + "';");
            Lista().ProcessoSimplificadoExpedicaoManual = p.simplificado;
            f.pnlNotaDevolucao->SetVisible(p.devolucao);
            Itens().Insert();
            // The item key is given at the moment of insertion, before anything is posted.
            EXPECT_FALSE(Itens().FieldByName("SEQUENCIAL_ITEM_PEDIDO")->IsNull());
            EXPECT_EQ(Campo("SEQUENCIAL_PEDIDO"), "50");
            EXPECT_EQ(Campo("TIPO_UNIDADE_MEDIDA"), "U");
            // The discount, custom order, cost price and contract flags are concatenated, and each
            // must default to "0".
            EXPECT_EQ(
                Campo("DESCONTO") + Campo("PRODUTO_ENCOMENDA") + Campo("PRECO_CUSTO") + Campo("DESATIVAR_CONTRATO"),
                "0000");
            EXPECT_EQ(Campo("MODO_EMBARQUE"), p.modo);
            EXPECT_EQ(Campo("PERMITE_CARREGAR_PRODUCAO_DIA"), p.producaoDia);
            // Cancelled so the next case starts a new insert on a dataset in browse mode.
            Itens().Cancel();
        }
        // Puts back the list flag and the panel, so later code in the script sees the form in its
        // normal state.
        Lista().ProcessoSimplificadoExpedicaoManual = false;
        f.pnlNotaDevolucao->SetVisible(false);
    });
}

TEST_F(ItensPedidoTest, AnItemIsAddedChangedAndDeletedThroughTheItemForm)
{
    Pedido(50);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        NoItem([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            EXPECT_EQ(item.Caption(), "Detalhe Itens");
            // A new item starts with a Quantidade of 0. On a change, Quantidade holds the stored
            // quantity.
            EXPECT_EQ(item.Quantidade, 0);
            // Leaving the price stores the new item and starts the next one; leaving that one, still
            // blank, asks nothing.
            di.Type("Codigo_Produto", "1001").Type("DBEdit2", "12,5").Type("DBEdit3", "30").Key("Tab");
            // The typed item was posted, and the dataset is already in insert mode again for the
            // next item, with no product.
            EXPECT_EQ(Itens().State(), dsInsert);
            EXPECT_TRUE(Itens().FieldByName("CODIGO_PRODUTO")->IsNull());
            di.Click("B_Sair");
        });
        d.Click("B_Adiciona");
        // Closing the item form frees it and clears the global pointer.
        EXPECT_EQ(F_DigitacaoPedidoDetalheProduto, nullptr);
        // DBEdit2 is the quantity and DBEdit3 the unit price. Code 1001 is stored as product 1,
        // and the original quantity is set to the first quantity.
        ExpectRows(
            "SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_ORIGINAL, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, "
            "MODO_EMBARQUE FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 50",
            {{"1", "12,5", "12,5", "30", "U", "L"}});
        EXPECT_EQ(Itens().RecordCount(), 1);
        // 12,5 units of a product with a net weight of 1 kg give 12,5 kg gross.
        EXPECT_EQ(f.Q_Peso->FieldByName("peso_bruto")->AsString(), "12,5");
        EXPECT_FALSE(f.DBEdit1->Enabled()) << "the first item locks the agent";
        EXPECT_FALSE(f.DBEdit4->Enabled());
        EXPECT_FALSE(f.B_Cliente->Enabled());

        NoItem([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            // The item form opens on the stored 12,5.
            EXPECT_EQ(item.Quantidade, 12.5);
            di.Type("DBEdit2", "14");
            di.Click("B_Grava");
        });
        d.Click("B_Altera");
        ExpectRows("SELECT QUANTIDADE, TIPO_UNIDADE_MEDIDA FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 50",
                   {{"14", "U"}});

        // Answered before the click, because the confirmation opens inside the delete.
        dialogs.Answer("Deseja excluir registro?", mrYes);
        d.Click("B_Exclui");
        ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 50", {{"0"}});
        EXPECT_TRUE(Itens().IsEmpty());
        // Deleting the last item leaves the agent and DBEdit4 locked but frees the payment
        // condition.
        EXPECT_FALSE(f.DBEdit1->Enabled()) << "deleting the last item keeps the agent locked";
        EXPECT_FALSE(f.DBEdit4->Enabled());
        EXPECT_TRUE(f.DBEdit6->Enabled()) << "the payment condition is free again";
    });
}

TEST_F(ItensPedidoTest, AWeightItemKeepsItsStoredUnitWhenChanged)
{
    Pedido(50);
    Item(50, 8, 20);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
        // The order form's item dataset shows the weight item as "KG".
        EXPECT_EQ(Campo("TIPO_UNIDADE_MEDIDA"), "KG");
        NoItem([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
            // With the item form open, the same field reads "P", and saving stores "P", not "KG".
            EXPECT_EQ(Campo("TIPO_UNIDADE_MEDIDA"), "P");
            di.Click("B_Grava");
        });
        d.Click("B_Altera");
    });
    ExpectRows("SELECT TIPO_UNIDADE_MEDIDA FROM KAVRO_VEN.ITEM_PEDIDO", {{"P"}});
}

TEST_F(ItensPedidoTest, TheItemFormsChecksRefuseATableTheOrderCannotUseAnExpeditedQuantityAndACommission)
{
    Pedido(50);
    Item(50, 9.999, 10, {{"TIPO_UNIDADE_MEDIDA", "'U'"}, {"QUANTIDADE_EXPEDIDO", "10"}, {"COMISSAO", "5"}});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
        NoItem([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            struct Tabela {
                const char* nome;
                const char* script;
                const char* recusa;  // nullptr: accepted
            };
            const char* naoCadastrada =
                "Esta Condição de Pagamento informada no Pedido não está cadastrada para a tabela de preço informada "
                "neste Item !";
            const char* bloqueada = "Não é possível realizar esta operação com uma Tabela Bloqueada!";
            const char* alheia = "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!";
            // The scripts build on one another: each case runs on the database the cases before it
            // left.
            const Tabela tabelas[] = {
                {"a unit table of the agent", "", nullptr},
                {"a condition table without the order's condition",
                 "UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_PRECO = 'CA';", naoCadastrada},
                {"with it",
                 "INSERT INTO KAVRO_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, "
                 "SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (1, 1);",
                 nullptr},
                {"a price table without a price for it", "UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_PRECO = 'CO';",
                 naoCadastrada},
                {"with one",
                 "INSERT INTO KAVRO_VEN.ITEM_PRECO (ID_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, "
                 "SEQUENCIAL_PRODUTO, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (1, 1, 1, 1);",
                 nullptr},
                {"blocked lately",
                 "INSERT INTO KAVRO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, "
                 "SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO) VALUES (1, 1, SYSDATE - 2, 'L');\n"
                 "INSERT INTO KAVRO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, "
                 "SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO) VALUES (2, 1, SYSDATE - 1, 'B');",
                 bloqueada},
                {"released again",
                 "UPDATE KAVRO_VEN.OCORRENCIA_TABELA_PRECO SET DATA = SYSDATE - 3 WHERE "
                 "ID_OCORRENCIA_TABELA_PRECO = 2;",
                 nullptr},
                {"another agent's", "DELETE FROM KAVRO_VEN.TABELA_PRECO_REPRESENTANTE;", alheia},
                {"the client's own",
                 "INSERT INTO KAVRO_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, "
                 "SEQUENCIAL_TABELA_PRECO) VALUES (10, 1);",
                 nullptr},
            };
            for (const Tabela& t : tabelas) {
                SCOPED_TRACE(t.nome);
                Executa(t.script);
                // An accepted table returns true and shows no dialog.
                if (t.recusa == nullptr) {
                    EXPECT_TRUE(item.validaTabelaPrecoItem());
                } else {
                    // A refused table shows its warning and then aborts with EAbort.
                    Espera(t.recusa, mtWarning, mrOk);
                    EXPECT_THROW((void)item.validaTabelaPrecoItem(), EAbort);
                }
            }

            // 9,999 is below the 10 expedited. The refusal must be an Exception that carries its
            // message, not a silent EAbort.
            try {
                item.VerificaExpedicao();
                ADD_FAILURE() << "9,999 of 10 expedited units passed";
            } catch (const EAbort&) {
                ADD_FAILURE() << "the refusal is an error with its text";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(),
                          "Este Item está Expedido. Somente quantidades maiores do que a expedida (10,000) serão "
                          "aceitas.");
            }
            // A quantity equal to the expedited 10 passes.
            Itens().FieldByName("QUANTIDADE")->SetAsFloat(10);
            item.VerificaExpedicao();
            // Origin "BO" skips the expedition check, so 9 passes. "CA" is restored afterwards for
            // the rest of the script.
            Lista().origem = "BO";
            Itens().FieldByName("QUANTIDADE")->SetAsFloat(9);
            item.VerificaExpedicao();
            Lista().origem = "CA";
            // Leaving the quantity checks it too.
            Itens().FieldByName("QUANTIDADE")->SetAsFloat(10);

            struct Comissao {
                int visualiza;
                const char* modo;
                double nova;
                const char* recusa;
            };
            // The stored commission is 5. Without the view right any value passes. Mode 0 refuses
            // a lower one (4) and mode 1 a higher one (6). Keeping 5, or a NULL mode, passes.
            const Comissao comissoes[] = {
                {0, "1", 9, nullptr},
                {1, "0", 4, "Usuário não possui permissão para reduzir o percentual de comissão!"},
                {1, "0", 6, nullptr},
                {1, "1", 6, "Usuário não possui permissão para aumentar o percentual de comissão!"},
                {1, "1", 5, nullptr},
                {1, "NULL", 1, nullptr},
            };
            // OldComissao is the stored commission as the form read it when it opened.
            EXPECT_EQ(item.OldComissao, 5);
            for (const Comissao& c : comissoes) {
                SCOPED_TRACE(std::to_string(c.visualiza) + c.modo + std::to_string(c.nova));
                Executa("UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_VISUALIZAR_COMISSAO = " + std::to_string(c.visualiza) +
                        ", MODO_ALTERACAO_COMISSAO = " + c.modo + " WHERE USERNAME = 'VEND1';");
                // The rights are read when the form is shown.
                item.Q_Parametro_Funcionario->Close();
                item.Q_Parametro_Funcionario->Open();
                if (c.recusa != nullptr) {
                    // The dialog is registered only for a refusal, so an unexpected dialog in an
                    // accepted case is not answered.
                    Espera(c.recusa, mtInformation, mrOk);
                }
                // ValidaPermissaoUsuario returns false, after its message, when the change is
                // refused.
                EXPECT_EQ(item.ValidaPermissaoUsuario(c.nova), c.recusa == nullptr);
            }

            // With the discount box shown, leaving the price does not store the item.
            item.DBEdit5->SetVisible(true);
            // With focus on the price, FocaEditAposMensagem moves it back to the quantity edit for
            // an item that was changed.
            di.Focus("DBEdit3");
            item.FocaEditAposMensagem();
            EXPECT_EQ(di.FocusedName(), "DBEdit2") << "a changed item goes back to its quantity";
            // The save question only appears if the record really has changes, so it is answered
            // only in that case.
            if (RegistroAlterado(&Itens()) || Itens().UpdatesPending()) {
                dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
            }
            di.Click("B_Sair");
        });
        d.Click("B_Altera");
    });
}

TEST_F(ItensPedidoTest, TheCommissionOfAChangedItemIsStoredOnlyWhenTheCompanyAllowsIt)
{
    struct Caso {
        int altera;
        Linhas esperado;  // COMISSAO, QUANTIDADE, QUANTIDADE_ORIGINAL, OBSERVACAO
    };
    // With ALTERA_COMISSAO_ITEM_PEDIDO = 1, the commission 7 is stored, the original quantity
    // follows the new 9, and the observation stays "antiga". With 0, the commission stays 5, the
    // original stays 4, and "nova" is stored.
    const Caso casos[] = {{1, {{"7", "9", "9", "antiga"}}}, {0, {{"5", "9", "4", "nova"}}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.altera);
        // Each case starts from an empty order table and its own company parameter.
        Executa(
            "DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;\n"
            "UPDATE KAVRO_VEN.PARAMETROS SET ALTERA_COMISSAO_ITEM_PEDIDO = " +
            std::to_string(c.altera) + ";");
        Pedido(50);
        Item(50, 4, 10, {{"COMISSAO", "5"}, {"QUANTIDADE_ORIGINAL", "4"}, {"OBSERVACAO", "'antiga'"}});
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
            NoItem([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
                EXPECT_EQ(item.OldComissao, 5);
                // Set directly on the dataset, next to the quantity typed in the form.
                Itens().FieldByName("COMISSAO")->SetAsFloat(7);
                Itens().FieldByName("OBSERVACAO")->SetAsString("nova");
                di.Type("DBEdit2", "9");
                di.Click("B_Grava");
            });
            d.Click("B_Altera");
        });
        ExpectRows("SELECT COMISSAO, QUANTIDADE, QUANTIDADE_ORIGINAL, OBSERVACAO FROM KAVRO_VEN.ITEM_PEDIDO",
                   c.esperado);
        // The parameter is read when the list is created, so the list is freed before the next
        // case creates a new one.
        Lista().Free();  // the next list reads the company's parameters again
    }
}

TEST_F(ItensPedidoTest, DeletingAnItemStoresTheHeaderFirstAndTakesItsExportAndDistributionRows)
{
    TresItens();
    // Export rows for items 10 and 30 and a distribution row for item 10. Deleting item 10 must
    // take its two rows and leave item 30's export row.
    Executa(
        "INSERT INTO KAVRO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, "
        "10);\n"
        "INSERT INTO KAVRO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO) VALUES (2, "
        "30);\n"
        "INSERT INTO KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO) VALUES "
        "(1, "
        "10);");
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
        TField* total = Lista().MainTable->FieldByName("VALOR_TOTAL");
        const double antes = total->AsFloat();
        struct Caso {
            int item;
            double baixa;  // what the header's total loses
        };
        // Deleting the cancelled item 20 takes 0 from the header total. Deleting item 10, 4 at 10,
        // takes 40.
        for (const Caso& c : {Caso{20, 0}, Caso{10, 40}}) {
            SCOPED_TRACE(c.item);
            ASSERT_TRUE(Itens().Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(c.item)));
            // A header change made before each delete. The database ends with "filial 10", the
            // last one, so the delete stores the header before removing the item.
            Lista().MainTable->FieldByName("OBS_CONT")->SetAsString("filial " + std::to_string(c.item));
            dialogs.Answer("Deseja excluir registro?", mrYes);
            d.Click("B_Exclui");
            EXPECT_NEAR(total->AsFloat(), antes - c.baixa, 1e-9) << "a cancelled item never counted in it";
        }
        ExpectRows("SELECT OBS_CONT FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50", {{"filial 10"}});
    });
    // Only item 30 is left, with its export row. The distribution row went with item 10.
    ExpectRows("SELECT SEQUENCIAL_ITEM_PEDIDO FROM KAVRO_VEN.ITEM_PEDIDO", {{"30"}});
    ExpectRows("SELECT SEQUENCIAL_ITEM_PEDIDO FROM KAVRO_VEN.ITEM_PEDIDO_EXPORTACAO", {{"30"}});
    ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE", {{"0"}});
}

TEST_F(ItensPedidoTest, AFailedDeleteRollsBackTheHeaderStoredInsideIt)
{
    TresItens();
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        ASSERT_TRUE(Itens().Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(10)));
        // The form's own AfterDelete is kept and called first. The wrapper then throws, so the
        // failure comes after the delete has done its work.
        TDataSetNotifyEvent depois = f.Q_Item_Pedido->AfterDelete;
        f.Q_Item_Pedido->AfterDelete = [depois](TDataSet* d) {
            depois(d);
            throw Exception("Falha depois da exclusão");
        };
        // The header is changed while the delete's confirmation is open, so the delete itself is
        // what would store it.
        dialogs.AnswerWith([&](TDialogRequest& r) {
            // Changed while the delete's question is open: stored by the delete itself.
            Lista().MainTable->FieldByName("OBS_CONT")->SetAsString("no meio");
            EXPECT_EQ(r.Text, "Deseja excluir registro?");
            return mrYes;
        });
        std::string erro;
        // The failure reaches the user through the error form. Its memo is read, and SpeedButton1
        // closes it.
        modals.On("TF_Erro", [&](FormDriver& e) {
            erro = e.Text("Memo1");
            e.Click("SpeedButton1");
        });
        d.Click("B_Exclui");
        // The original handler is restored before the checks, so no later delete throws.
        f.Q_Item_Pedido->AfterDelete = depois;
        EXPECT_NE(erro.find("Falha depois da exclusão"), std::string::npos) << erro;
        EXPECT_EQ(F_DigitacaoPedidoDetalheProduto, nullptr);
        // No transaction is left open after the failure.
        EXPECT_FALSE(Lista().MainTable->GetConnection().InTransaction());
        EXPECT_EQ(Itens().RecordCount(), 3);
    });
    ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO", {{"3"}});
    // NVL shows a NULL as '-': the header change made inside the failed delete was rolled back
    // with it.
    ExpectRows("SELECT NVL(OBS_CONT, '-') FROM KAVRO_VEN.PEDIDO", {{"-"}});
}

TEST_F(ItensPedidoTest, TheButtonsFollowTheFocusedItemAndTheOrdersState)
{
    // A load list with seal 'L-1' for the "R sealed" case's header to point at.
    Executa("INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, NUMERO_LACRE) VALUES (1, 1, 'L-1');");
    Pedido(50);
    Item(50, 1, 10);
    struct Caso {
        const char* nome;
        pedidostest::Colunas cabecalho;  // header values set before the rule runs
        const char* forma;
        const char* calculo;
        const char* origem;
        int lotes;
        const char* adiciona;  // "1", "0", or "-" (kept as it was: every button starts on)
        const char* altera;
        const char* exclui;
        const char* cortes;
    };
    // A closed, copied or invoiced order, or a bulletin's order, can change items but not add
    // them. An item in expedition (two lots) cannot be deleted or cut.
    const Caso casos[] = {
        {"closed", {{"FECHADO", "1"}}, "N", "NORMAL", "CA", 0, "0", "1", "0", "0"},
        {"copied from another", {{"SEQUENCIAL_PEDIDO_ORIGEM", "7"}}, "N", "NORMAL", "CA", 0, "0", "1", "0", "0"},
        {"METODO_C", {}, "N", "METODO_C", "CA", 0, "1", "1", "1", "1"},
        {"invoiced", {{"CONDICAO_PEDIDO", "FATURADO"}}, "N", "NORMAL", "CA", 0, "0", "1", "0", "0"},
        {"a bulletin's order", {}, "N", "NORMAL", "BO", 0, "0", "1", "1", "0"},
        {"an item in expedition", {}, "N", "NORMAL", "CA", 2, "1", "1", "0", "0"},
        {"R without seal", {{"NUMERO_LACRE", ""}}, "R", "NORMAL", "CA", 0, "1", "1", "1", "1"},
        {"R without seal, in expedition", {{"NUMERO_LACRE", ""}}, "R", "NORMAL", "CA", 2, "1", "1", "0", "0"},
        {"R sealed", {{"NUMERO_LACRE", "L-1"}}, "R", "NORMAL", "CA", 0, "1", "1", "1", "1"},
    };
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // The billing form and method are configured per case, and the lots of the case before
            // are removed.
            Executa(std::string("UPDATE KAVRO.CONFIG_KAVRO SET FORMA_FATURAMENTO = '") + c.forma +
                    "', CALCULO_FATURAMENTO = '" + c.calculo + "';\nDELETE FROM KAVRO_VEN.ITEM_PEDIDO_LOTE;");
            // Each loop inserts one lot row for every item. A case with 2 lots puts the item into
            // expedition.
            for (int i = 0; i < c.lotes; ++i) {
                Executa("INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) SELECT " +
                        std::to_string(i + 1) + ", SEQUENCIAL_ITEM_PEDIDO FROM KAVRO_VEN.ITEM_PEDIDO;");
            }
            Lista().origem = c.origem;
            TDataSet* cabecalho = Lista().MainTable;
            // The header is reset to an open order before the case's own values, so every case
            // starts from the same base.
            cabecalho->FieldByName("FECHADO")->SetAsInteger(0);
            cabecalho->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->Clear();
            cabecalho->FieldByName("CONDICAO_PEDIDO")->SetAsString("ABERTO");
            for (const auto& [coluna, valor] : c.cabecalho) {
                cabecalho->FieldByName(coluna)->SetAsString(valor);
            }
            // Reopened so the item query reads the lots and settings just written.
            f.ReabreItens();
            // Every button is switched on first, so a "0" below can only come from the rule.
            for (TSpeedButton* b :
                 {f.B_Adiciona, f.B_Altera, f.B_Exclui, f.btnListaCortesProdutos, f.btnCortarProdutoPedido}) {
                b->SetEnabled(true);
            }
            // The after-scroll handler is the rule being tested, so it is called directly on the
            // current item.
            f.Q_Item_PedidoAfterScroll(f.Q_Item_Pedido);
            auto estado = [](TSpeedButton* b) { return std::string(b->Enabled() ? "1" : "0"); };
            EXPECT_EQ(estado(f.B_Adiciona), c.adiciona);
            EXPECT_EQ(estado(f.B_Altera), c.altera);
            EXPECT_EQ(estado(f.B_Exclui), c.exclui);
            EXPECT_EQ(estado(f.btnListaCortesProdutos), c.cortes);
            EXPECT_EQ(estado(f.btnCortarProdutoPedido), c.cortes);
        }
        Lista().vExibirQtdeNegociadaMixProduto = true;
        Executa("DELETE FROM KAVRO_VEN.ITEM_PEDIDO;");
        f.ReabreItens();
        f.Q_Item_PedidoAfterScroll(f.Q_Item_Pedido);
        // In a mix order with no items, the calculate button is off.
        EXPECT_FALSE(f.btnCalcular->Enabled()) << "a mix without items has nothing to calculate";
        Lista().vExibirQtdeNegociadaMixProduto = false;
    });
}

TEST_F(ItensPedidoTest, TheGridColoursCancelledCutSelectedAndUnderpricedItems)
{
    Pedido(50);
    Item(50, 1, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "1"}});
    Item(50, 1, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "2"}, {"ROTULO", "'CANCELADO'"}});
    Item(50, 0, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "3"}, {"QUANTIDADE_CORTE", "3"}});
    Item(50, 1, 9.5, {{"SEQUENCIAL_ITEM_PEDIDO", "4"}});
    Item(50, 1, 1200, {{"SEQUENCIAL_ITEM_PEDIDO", "5"}});
    Item(50, 1, 1400, {{"SEQUENCIAL_ITEM_PEDIDO", "6"}});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        TcxGridDBTableView& v = *f.cxGridItensDBTV;
        TcxGridDBColumn* nome = f.cxGridItensDBTVNOME;
        // Row 1 is the cancelled item, in red. Row 2 is the cut item, quantity 0 with 3 cut, in
        // green.
        EXPECT_EQ(v.CellStyle(1, nome).FontColor, clRed);
        EXPECT_EQ(v.CellStyle(2, nome).FontColor, clGreen);
        // Row 0 has the focus, so it is drawn white on the selection colour.
        const TcxGridCellStyle focada = v.CellStyle(0, nome);
        EXPECT_EQ(focada.FontColor, clWhite);
        EXPECT_EQ(focada.BrushColor, RGB(10, 36, 106));
        EXPECT_EQ(v.CellStyle(3, nome).FontColor, clBlack);
        // The minimum prices of rows 4 to 6, and the release right.
        const char* minimos[] = {"10,0000", "1.300,0000", "1.300,0000"};
        // Filled as the price lookup fills them: shown only, the rows are not stored.
        for (int i = 0; i < 3; ++i) {
            // Grid rows 3 to 5 are items 4 to 6 in key order.
            ASSERT_TRUE(Itens().Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(4 + i)));
            // SetValueAt writes the displayed value only, so the dataset has no pending update.
            Itens().SetValueAt(Itens().RecNo(), *Itens().FieldByName("PRECO_MINIMO"), Variant(minimos[i]));
        }
        Itens().First();
        EXPECT_FALSE(Itens().UpdatesPending()) << "the minimum is the screen's own";
        EXPECT_EQ(v.CellStyle(3, nome).FontColor, clBlack) << "without the release right nothing is marked";
        EXPECT_FALSE(f.pnlMensagemGrid->Visible());
        // Setting the release right does not redraw the grid by itself. The paint below applies
        // the colours and shows the panel.
        f.vPERMITE_LIBERAR_PRECO_VENDA = true;
        TCanvas quadro;
        f.cxGridItens->PaintTo(quadro);
        EXPECT_TRUE(f.pnlMensagemGrid->Visible());
        // An item is marked red when its unit price is below its minimum price, 9,5 against 10
        // here.
        EXPECT_EQ(v.CellStyle(3, nome).FontColor, clRed) << "9,5000 below 10,0000";
        EXPECT_EQ(v.CellStyle(4, nome).FontColor, clRed) << "1.200,0000 below 1.300,0000";
        EXPECT_EQ(v.CellStyle(5, nome).FontColor, clBlack) << "1.400,0000 above 1.300,0000";
    });
}

TEST_F(ItensPedidoTest, TheHintOfTheItemCountShowsOncePerRow)
{
    Pedido(50);
    Item(50, 1, 10);
    Item(50, 2, 10);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        // The column is made visible so its cells have bounds to point at.
        f.cxGridItensDBTVUNIDADES_VENDIDAS->SetVisible(true);
        TcxGridDBTableView& v = *f.cxGridItensDBTV;
        const TRect linha0 = v.CellBounds(0, f.cxGridItensDBTVUNIDADES_VENDIDAS);
        const TRect linha1 = v.CellBounds(1, f.cxGridItensDBTVUNIDADES_VENDIDAS);
        TcxHintStyleController& dica = *f.cxHintStyleController1;
        UserMouseMove(*f.cxGridItens, linha0.Left + 2, linha0.Top + 2);
        EXPECT_TRUE(dica.HintShown());
        EXPECT_EQ(dica.HintText(), "Base de calculo para variação de preços por unidade vendida");
        const TPoint tela = f.cxGridItens->ClientToScreen(Point(linha0.Left + 2, linha0.Top + 2));
        // The hint appears at the mouse position converted to screen coordinates.
        EXPECT_EQ(dica.HintPosition(), tela);
        // Moving within the same cell does not show the hint again.
        UserMouseMove(*f.cxGridItens, linha0.Left + 5, linha0.Top + 4);
        EXPECT_EQ(dica.ShowCount(), 1) << "along one row it shows once";
        // A different row of the same column shows it once more.
        UserMouseMove(*f.cxGridItens, linha1.Left + 2, linha1.Top + 2);
        EXPECT_EQ(dica.ShowCount(), 2);
        const TRect nome = v.CellBounds(0, f.cxGridItensDBTVNOME);
        // Any other column hides the hint, so coming back to this column counts as a new showing.
        UserMouseMove(*f.cxGridItens, nome.Left + 2, nome.Top + 2);
        EXPECT_FALSE(dica.HintShown());
        UserMouseMove(*f.cxGridItens, linha1.Left + 2, linha1.Top + 2);
        EXPECT_EQ(dica.ShowCount(), 3) << "back on the column after leaving it";
        // Leaving the grid hides the hint.
        UserMouseLeave(*f.cxGridItens);
        EXPECT_FALSE(dica.HintShown());
    });
}

TEST_F(ItensPedidoTest, TheMixNeedsAPlannedQuantityBeforeAnItemIsAdded)
{
    // A mix table, so the planned quantity is checked before the item form opens.
    Executa("UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1;");
    Pedido(50);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
        // A planned quantity of 0 and an empty one are both refused with the same message, and the
        // item form is not opened.
        for (const char* prevista : {"0", ""}) {
            SCOPED_TRACE(prevista);
            d.Type("edtQuantidadePrevista", prevista);
            Espera("Por favor Informe a Quantidade Prevista, não pode ser 0", mtInformation, mrOk);
            d.Click("B_Adiciona");
        }
        d.Type("edtQuantidadePrevista", "0,5");
        // Nothing typed into the new item: it is left without a question.
        NoItem([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) { di.Click("B_Sair"); });
        d.Click("B_Adiciona");
    });
    // Opened records every form shown during the test. Exactly one item form proves the two
    // refusals opened none.
    const std::vector<std::string>& abertos = modals.Opened();
    EXPECT_EQ(std::count(abertos.begin(), abertos.end(), "TF_DigitacaoPedidoDetalheProduto"), 1)
        << "only the planned quantity 0,5 opens the item form";
}

TEST_F(ItensPedidoTest, TheNewOrderButtonStartsTheNextOrderWhenTheCloseIsDeclined)
{
    Pedido(50);
    Item(50, 1, 100);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        // A header change that must be stored before the next order starts.
        Lista().MainTable->FieldByName("OBS_CONT")->SetAsString("primeiro");
        // Disabled so the check below can see that the new order enables the agent again.
        f.DBEdit1->SetEnabled(false);
        // Declining the close still starts the new order: the header goes into insert mode, the
        // list flags say new and not changed, and nothing is left being saved.
        Espera("Fechar o pedido?", mtConfirmation, mrNo);
        d.Click("B_Novo");
        EXPECT_EQ(Lista().MainTable->State(), dsInsert);
        EXPECT_TRUE(f.DBEdit1->Enabled());
        EXPECT_FALSE(f.GravandoPedido);
        EXPECT_TRUE(Lista().novo);
        EXPECT_FALSE(Lista().altera);
    });
    // Order 50 was stored with its change even though the close was declined.
    ExpectRows("SELECT OBS_CONT FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50", {{"primeiro"}});
}

}  // namespace
