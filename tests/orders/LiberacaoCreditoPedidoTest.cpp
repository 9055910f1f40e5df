// A price release of the focused item and a credit-limit request for the customer, started from
// the order form and driven through the hidden approval screens.
#include <gtest/gtest.h>

#include "approvals/U_LiberacaoPreco.h"
#include "approvals/U_LiberacaoPrecoDetalhe.h"
#include "approvals/U_Solicita_Alteracao_Limite_Credito.h"
#include "approvals/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "framework/U_FuncoesBanco.h"
#include "rtl/DateTime.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"

using pedidostest::PedidosTest;

namespace {

class LiberacaoPedidoTest : public PedidosTest {
protected:
    // The base setup runs first, and then VEND1 is allowed to release sale prices, order 50 is
    // written, and one item with SEQUENCIAL_ITEM_PEDIDO 77 is added to it, so every test starts
    // from that one order and item.
    void SetUp() override
    {
        PedidosTest::SetUp();
        Executa("UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 1 WHERE USERNAME = 'VEND1';");
        Pedido(50);
        Item(50, 5, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "77"}});
    }
    // A release of order 50's keys and product for item `item` ("NULL": for no item).
    void Liberacao(int id, const char* item, const char* pesoMinimo = "0")
    {
        // The SQL is built by string concatenation, and item and pesoMinimo go in unquoted. So
        // "NULL" becomes an SQL NULL, "77" ties the row to the fixture's item, and pesoMinimo must
        // be a numeric literal. Company 1, customer 10, representative 20, table 1 and product 1
        // are the same in every row.
        Executa(
            "INSERT INTO KAVRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
            "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, DATA_VENCIMENTO, PRECO_LIBERADO, "
            "PESO_MINIMO_LIBERACAO, SEQUENCIAL_ITEM_PEDIDO) VALUES (" +
            std::to_string(id) + ", 1, 10, 20, 1, 1, DATE '2024-06-12', 9, " + pesoMinimo + ", " + item + ");");
    }
    // The release record form of the next click: `script` sees the release list's current row.
    void NaLiberacao(const std::function<void(FormDriver&)>& script)
    {
        // The handler only runs once a later click shows the detail form. It runs the script first
        // and answers the save question only when the list's table was modified, so an unchanged
        // record closes with no prompt. Then B_Sair closes the form, which returns control to the
        // click.
        modals.On("F_LiberacaoPrecoDetalhe", [this, script](FormDriver& r) {
            script(r);
            if (RegistroAlterado(F_LiberacaoPreco->MainTable)) {
                dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
            }
            r.Click("B_Sair");
        });
    }
    // at(0) throws std::out_of_range if the detail form was handed nothing, so a missing hand-over
    // fails the test loudly.
    [[nodiscard]] static TLiberacaoTelaPedido Entregue() { return F_LiberacaoPrecoDetalhe->vLiberacaoTelaPedido.at(0); }
    // The value is returned as a string, so ids are compared as text such as "2", not as numbers.
    [[nodiscard]] static std::string Atual(const char* coluna)
    {
        return F_LiberacaoPreco->MainTable->FieldByName(coluna)->AsString();
    }
};

// Case 1 has a release for no item (id 1) and one for item 77 (id 2), and id 2 is expected. Case 2
// has only the no-item release, and that one is reused. In both cases the existing row is opened
// in edit state, not inserted.
TEST_F(LiberacaoPedidoTest, TheItemsOwnReleaseComesBeforeOneForNoItemWhichIsReusedOtherwise)
{
    struct Caso {
        std::vector<std::pair<int, const char*>> liberacoes;
        const char* reutilizada;
    };
    // SCOPED_TRACE labels any failure with the expected id, which tells the two cases apart.
    for (const Caso& c : {Caso{{{1, "NULL"}, {2, "77"}}, "2"}, Caso{{{1, "NULL"}}, "1"}}) {
        SCOPED_TRACE(c.reutilizada);
        // Rows from the previous case are removed, so each case sees only its own releases.
        Executa("DELETE FROM KAVRO_VEN.LIBERACAO_PRECO;");
        for (const auto& [id, item] : c.liberacoes) {
            Liberacao(id, item);
        }
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
            NaLiberacao([&](FormDriver&) {
                EXPECT_EQ(Atual("ID_LIBERACAO_PRECO"), c.reutilizada);
                EXPECT_EQ(F_LiberacaoPreco->MainTable->State(), dsEdit);
                const TLiberacaoTelaPedido e = Entregue();
                EXPECT_EQ(e.PRECO_LIBERADO, 10);
                // A reused release gets only PRECO_LIBERADO filled, so the customer code stays at
                // its zero default.
                EXPECT_EQ(e.CODIGO_CLIENTE, 0) << "only the price is handed over for a release of its own";
            });
            d.Click("btnLiberarPrecoVenda");
            // Once the click returns, the hand-over vector has been emptied. A leftover entry
            // would leak into the next opening.
            EXPECT_TRUE(F_LiberacaoPrecoDetalhe->vLiberacaoTelaPedido.empty());
        });
    }
}

TEST_F(LiberacaoPedidoTest, ANewReleaseOfAnItemQuantityTableIsFoundAgainByTheNextClick)
{
    // With TIPO_QTDE_NEGOCIADA 'I' and no stored release, the click opens a new record in insert
    // state, carrying every key of the order and item.
    Executa("UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'I' WHERE SEQUENCIAL_TABELA_PRECO = 1;");
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        const double fator = f.Q_Item_Pedido->FieldByName("QUANTIDADE_ITEM_FATOR")->AsFloat();
        NaLiberacao([&](FormDriver&) {
            EXPECT_EQ(F_LiberacaoPreco->MainTable->State(), dsInsert);
            const TLiberacaoTelaPedido e = Entregue();
            EXPECT_EQ(e.CODIGO_CLIENTE, 10);
            EXPECT_EQ(e.CODIGO_EMPRESA, 1);
            EXPECT_EQ(e.CODIGO_REPRESENTANTE, 20);
            EXPECT_EQ(e.SEQUENCIAL_TABELA_PRECO, 1);
            EXPECT_EQ(e.NUMERO_TABELA, "100");
            EXPECT_EQ(e.CODIGO_PRODUTO, "1001");
            EXPECT_EQ(e.PRECO_LIBERADO, 10);
            EXPECT_EQ(e.DATA, EncodeDate(2024, 6, 12));
            // For this table type, the minimum weight handed over equals the item's
            // QUANTIDADE_ITEM_FATOR read before the click.
            EXPECT_EQ(e.PESO_MINIMO_LIBERACAO, fator);
            EXPECT_EQ(e.SEQUENCIAL_CONDICAO_PAGAMENTO, 1);
            EXPECT_EQ(e.SEQUENCIAL_ITEM_PEDIDO, 77);
            // Stored as the record form stores it, and a new price for the item with it.
            char peso[32];
            // %.10g prints the double without trailing zeros (2.5 gives "2.5"), so it can go
            // straight into the unquoted SQL literal. Ten significant digits fit easily in the
            // 32-byte buffer.
            std::snprintf(peso, sizeof peso, "%.10g", e.PESO_MINIMO_LIBERACAO);
            Liberacao(5, "77", peso);
            Executa("UPDATE KAVRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 9 WHERE SEQUENCIAL_ITEM_PEDIDO = 77;");
        });
        d.Click("btnLiberarPrecoVenda");
        // The price updated to 9 inside the handler shows on the form after the click, which
        // proves the item query is reopened.
        EXPECT_EQ(f.Q_Item_Pedido->FieldByName("VALOR_UNITARIO")->AsFloat(), 9) << "the items are read again";

        // Release 5, stored with the same item and minimum weight, is what the second click finds
        // and opens.
        NaLiberacao([&](FormDriver&) { EXPECT_EQ(Atual("ID_LIBERACAO_PRECO"), "5"); });
        d.Click("btnLiberarPrecoVenda");
    });
}

TEST_F(LiberacaoPedidoTest, NoReleaseWhileTheMixHasARemainderAndAFailingReleaseStillCleansUp)
{
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        // A remainder of 3 must make the click stop with an error dialog, before any release form
        // is opened.
        Lista().MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->SetAsFloat(3);
        dialogs.AnswerWith(
            "Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior que zero",
            [](TDialogRequest& r) {
                EXPECT_EQ(r.Type, mtError);
                return mrOk;
            });
        d.Click("btnLiberarPrecoVenda");
        // The remainder is reset so the next click gets past that check and reaches key
        // generation.
        Lista().MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->SetAsFloat(0);

        // A new release cannot get its key.
        Executa(
            "DROP SEQUENCE KAVRO_VEN.SQ_LIBERACAO_PRECO;\n"
            "UPDATE KAVRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 8 WHERE SEQUENCIAL_ITEM_PEDIDO = 77;");
        std::string erro;
        // The error form's memo text is captured, and the form is closed with SpeedButton1 so the
        // click can return.
        modals.On("TF_Erro", [&](FormDriver& e) {
            erro = e.Text("Memo1");
            e.Click("SpeedButton1");
        });
        d.Click("btnLiberarPrecoVenda");
        EXPECT_NE(erro.find("SQ_LIBERACAO_PRECO"), std::string::npos) << erro;
        EXPECT_TRUE(F_LiberacaoPrecoDetalhe->vLiberacaoTelaPedido.empty());
        // Even after the failure, the hand-over vector is cleared and the item price is reread
        // (8).
        EXPECT_EQ(f.Q_Item_Pedido->FieldByName("VALOR_UNITARIO")->AsFloat(), 8);
    });
}

class SolicitaCreditoTest : public PedidosTest {};

TEST_F(SolicitaCreditoTest, ACreditRequestNeedsACustomerAndIsMadeForItWithOriginPD)
{
    // Credit control is switched on for company 1, and VEND1 gets a permission row allowing
    // requests.
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1 WHERE CODIGO_EMPRESA = 1;\n"
        "INSERT INTO KAVRO_VEN.PERMISSAO_ANALISE_CREDITO (CODIGO_EMPRESA, USUARIO, SOLICITAR_CREDITO) VALUES (1, "
        "'VEND1', 1);");
    NovoPedido([&](FormDriver& d) {
        dialogs.AnswerWith("É Necessário Selecionar um Cliente Para Solicitar Crédito", [](TDialogRequest& r) {
            EXPECT_EQ(r.Type, mtInformation);
            return mrOk;
        });
        d.Click("B_SolicitaCredito");
        // With no customer, focus moves to DBEdit4, and the request list form is never created.
        EXPECT_EQ(d.FocusedName(), "DBEdit4");
        EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito, nullptr);

        PreencheCabecalho();
        int pedidos = 0;
        // The counter proves the detail form opens exactly once per click. The handler checks the
        // defaults of the new request (customer 10, origin PD, situation P) and that the code
        // field is locked.
        modals.On("F_Solicita_Alteracao_Limite_Credito_Detalhe", [&](FormDriver& r) {
            ++pedidos;
            TDataSet* solicitacao = F_Solicita_Alteracao_Limite_Credito->MainTable;
            EXPECT_EQ(solicitacao->State(), dsInsert);
            EXPECT_EQ(solicitacao->FieldByName("CODIGO_CLIENTE")->AsString(), "10");
            EXPECT_EQ(solicitacao->FieldByName("ORIGEM")->AsString(), "PD");
            EXPECT_EQ(solicitacao->FieldByName("SITUACAO")->AsString(), "P");
            EXPECT_FALSE(r.Find<TControl>("DBE_Codigo").Enabled());
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
            r.Click("B_Sair");
        });
        d.Click("B_SolicitaCredito");
        EXPECT_EQ(pedidos, 1);
        EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito, nullptr) << "the request list is freed";

        // A request that cannot get its key.
        Executa("DROP SEQUENCE KAVRO_FIN.SQ_LIMITE_SOLICITACAO;");
        modals.On("TF_Erro", [](FormDriver& e) { e.Click("SpeedButton1"); });
        d.Click("B_SolicitaCredito");
        EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito, nullptr);
        Sai(d);
    });
}

// The box's figures come formatted although their format is set only once the credit row is open,
// whether the request button shows or not.
TEST_F(SolicitaCreditoTest, TheCreditBoxShowsItsFiguresFormatted)
{
    // The maps are keyed by customer 10. The balance is 50000 − 1234.5 = 48765.5, shown as
    // "48.765,50" with a dot for thousands and a comma for decimals.
    limiteCredito[10] = 50000;
    valorDebito[10] = 1234.5;
    Pedido(50);
    struct Caso {
        int ativa;
        const char* permissao;  // SOLICITAR_CREDITO of the user's row; nullptr: no row
        bool visivel;
        bool habilitado;
    };
    // In the first case (control on, permission 1) the button is visible and enabled. In the
    // second (control off) it is hidden but still enabled, so ATIVAR_CONTROLE_ANALI_CREDITO drives
    // only its visibility here.
    for (const Caso& c : {Caso{1, "1", true, true}, Caso{0, "1", false, true}}) {
        SCOPED_TRACE(std::to_string(c.ativa) + "/" + (c.permissao != nullptr ? c.permissao : "no row"));
        // Old permission rows are deleted first, and the INSERT is appended only when permissao is
        // non-null, so each case holds at most one row.
        Executa("UPDATE KAVRO_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = " + std::to_string(c.ativa) +
                " WHERE CODIGO_EMPRESA = 1;\nDELETE FROM KAVRO_VEN.PERMISSAO_ANALISE_CREDITO;" +
                (c.permissao == nullptr ? std::string()
                                        : std::string("\nINSERT INTO KAVRO_VEN.PERMISSAO_ANALISE_CREDITO (CODIGO_EMPRESA, "
                                                      "USUARIO, SOLICITAR_CREDITO) VALUES (1, 'VEND1', ") +
                                              c.permissao + ");"));
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
            EXPECT_EQ(f.dbLimiteCreditoC->Caption(), "50.000,00");
            EXPECT_EQ(f.dbDebitoC->Caption(), "1.234,50");
            EXPECT_EQ(f.dbSaldoC->Caption(), "48.765,50");
            EXPECT_EQ(f.B_SolicitaCredito->Visible(), c.visivel);
            EXPECT_EQ(f.B_SolicitaCredito->Enabled(), c.habilitado);
        });
    }
}

}  // namespace
