// Saving, closing and reopening an order on the order form, its situation label and what its
// condition lets the user change, and the registry hold released under a second login: driven as
// the user does it, the rows checked on a session of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "framework/U_FuncoesBanco.h"
#include "rtl/SysUtils.h"
#include "support/DataControls.h"
#include "support/Pedidos.h"
#include "vcl/DBGrids.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

using pedidostest::Colunas;
using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

// Fixture on top of PedidosTest that swaps the package's order validation for one answering from
// the `validacao` field, and adds helpers to seed an order with one item, read a single value,
// list the orders a package routine was called with, and read an order's closing state.
class FechamentoPedidoTest : public PedidosTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first. Then the validation routine is looked up, given a new body
        // and registered again, so every test here sees the replaced validation.
        PedidosTest::SetUp();
        oracle::StoredCode& code = Db().Code();
        // The routine is copied out of the stored code. The new body takes effect only through the
        // Register call below.
        oracle::Routine validar = *code.Find("KAVRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO");
        // The lambda reads `validacao` each time the routine is called, not when it is registered.
        // A test can therefore change the answer between two clicks: a refusal text first, then
        // reset() so NULL accepts the close.
        validar.body = [this](oracle::Call&) { return validacao ? Variant(*validacao) : Variant::Null(); };
        code.Register(validar);
    }

    // Order `sequencial` with one item worth 100 (above the species minimum of 50).
    void PedidoComItem(int sequencial, const Colunas& colunas = {})
    {
        Pedido(sequencial, colunas);
        Item(sequencial, 1, 100);
    }
    // Returns the first column of the first row. at() throws std::out_of_range when the query
    // returns no row, so an empty result fails the test instead of reading past the vector.
    [[nodiscard]] std::string Valor(const std::string& sql) { return Consulta(sql).at(0).at(0); }
    // The orders a package routine was called with, in order.
    [[nodiscard]] std::vector<double> Chamadas(const char* rotina)
    {
        std::vector<double> pedidos;
        // Each recorded call adds one entry, so a routine called twice for the same order shows up
        // twice. The closing tests compare against exactly {50}.
        for (const oracle::RecordedCall& c : Db().Code().Calls(rotina)) {
            // Only the first argument is kept, read as a number; the tests treat it as the order's
            // SEQUENCIAL_PEDIDO.
            pedidos.push_back(c.args.at(0).AsFloat());
        }
        return pedidos;
    }
    [[nodiscard]] std::string Estado(int pedido)
    {
        // Joins FECHADO, REVALIDAR_PEDIDO and SITUACAO_PRODUCAO with '|'. In the tests an open
        // order reads "0|NULL|NULL", a closed one "1|0|ES" and a reopened one "0|1|NULL".
        const auto l = Consulta(
            "SELECT FECHADO, REVALIDAR_PEDIDO, SITUACAO_PRODUCAO FROM KAVRO_VEN.PEDIDO WHERE "
            "SEQUENCIAL_PEDIDO = " +
            std::to_string(pedido));
        return l.at(0).at(0) + "|" + l.at(0).at(1) + "|" + l.at(0).at(2);
    }
    void PermiteReabrir(const char* valor)
    {
        // `valor` goes into the statement as raw SQL, so callers pass literals such as "NULL", "0"
        // or "1", not quoted text.
        Executa(std::string("UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = ") + valor +
                " WHERE USERNAME = 'VEND1';");
    }

    // What KAVRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO answers; nothing: NULL.
    std::optional<std::string> validacao;
};

TEST_F(FechamentoPedidoTest, ARefusedCloseShowsThePackagesTextAndLeavesTheStoredHeaderOpenThenItCloses)
{
    PedidoComItem(50);
    // A non-NULL answer makes the package refuse the close, and the form shows this text on the
    // error form.
    validacao = "Pedido sem itens válidos";
    std::string erro;
    // The error form is modal. The handler copies its memo text and dismisses it so the click
    // below can return.
    modals.On("TF_Erro", [&](FormDriver& e) {
        erro = e.Text("Memo1");
        e.Click("SpeedButton1");
    });
    AlteraPedido(50, [&](FormDriver& d) {
        auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
        EXPECT_EQ(f.B_FecharPedido->Caption(), "&Fechar");
        d.Page("PageControl1", "Tab_LocalEntrega");
        DataControls(d).Type("DBEdit12", "PC-77");
        d.Click("B_FecharPedido");
        EXPECT_NE(erro.find("Pedido sem itens válidos"), std::string::npos) << erro;
        EXPECT_EQ(f.B_FecharPedido->Caption(), "&Fechar");
        // After the refusal no transaction is left open on the list's connection.
        EXPECT_FALSE(Lista().MainTable->GetConnection().InTransaction());
        // The header was stored before the package refused; nothing of the closing block was.
        EXPECT_EQ(Valor("SELECT PEDIDO_CLIENTE FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50"), "PC-77");
        EXPECT_EQ(Estado(50), "0|NULL|NULL");
        // The network distribution is generated only after a successful close, so it has no calls
        // yet.
        EXPECT_TRUE(Db().Code().Calls("KAVRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE").empty());

        validacao.reset();
        // With `validacao` reset the routine answers NULL, and the same button now closes the
        // order and the form.
        d.Click("B_FecharPedido");
        EXPECT_EQ(f.B_FecharPedido->Caption(), "&Reabrir");
        EXPECT_NE(f.ModalResult(), mrNone) << "a closed order closes the form";
    });
    EXPECT_EQ(Estado(50), "1|0|ES");
    // Exactly one distribution call, for order 50, shows that the refused attempt made none.
    EXPECT_EQ(Chamadas("KAVRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE"), (std::vector<double>{50}));
}

TEST_F(FechamentoPedidoTest, SavingAsksToCloseTheOrderAndYesClosesIt)
{
    PedidoComItem(50);
    AlteraPedido(50, [&](FormDriver& d) {
        // The answer is registered before the click because saving an open order asks this
        // question; Yes closes the order.
        dialogs.Answer("Fechar o pedido?", mrYes);
        d.Click("B_Grava");
    });
    EXPECT_EQ(Estado(50), "1|0|ES");
}

// With a quantity negotiated per order, closing first runs the planned quantity's own exit (its
// remainder is settled from the items) and refuses a planned quantity the items do not reach.
TEST_F(FechamentoPedidoTest, ClosingAMixOrderSettlesThePlannedQuantityFirst)
{
    // 'P' makes the negotiated quantity per order, which is what brings in the planned quantity
    // check on close.
    Executa("UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1;");
    struct Caso {
        const char* prevista;
        double itens;
        const char* estado;  // FECHADO, REVALIDAR_PEDIDO, SITUACAO_PRODUCAO after the click
        const char* prevista_gravada;
    };
    const char* const naoAtingiu =
        "Atenção! O Total de itens do Pedido não atingiu a quantidade Prevista! Ajuste a Quantidade Prevista para "
        "realizar o Fechamento do Pedido!";
    // The first case plans 10,5 with items of 10, so it is refused and the typed 10,5 is still
    // stored. The second plans 10 with items of 10,5, so it closes. The numbers use a comma as the
    // decimal separator, as the form formats them.
    for (const Caso& c : {Caso{"10,5", 10, "0|NULL|NULL", "10,5"}, Caso{"10", 10.5, "1|0|ES", "10"}}) {
        SCOPED_TRACE(c.prevista);
        Executa("DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;");
        // The stored planned quantity starts at 1, so the value typed on the form is what the
        // close works with.
        Pedido(50, {{"QUANTIDADE_PREVISTA", "1"}});
        Item(50, c.itens, 10, {{"TIPO_UNIDADE_MEDIDA", "'U'"}});
        // Only the short case, items 10 below the planned 10,5, shows the "not reached" warning,
        // so only it gets an answer.
        if (c.itens < 10.5) {
            dialogs.Answer(naoAtingiu, mrOk);
        }
        AlteraPedido(50, [&](FormDriver& d) {
            auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
            d.Type("edtQuantidadePrevista", c.prevista);
            // The remainder is preset to 9 so the check below shows it was recalculated on close.
            // The refused case gets 10,5 − 10 = 0,5. The closed case gets 0, not 10 − 10,5 = −0,5.
            Lista().MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->SetAsFloat(9);
            d.Click("B_FecharPedido");
            EXPECT_EQ(Lista().MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->AsString(),
                      c.itens < 10.5 ? "0,5" : "0");
            EXPECT_EQ(f.B_FecharPedido->Caption(), c.itens < 10.5 ? "&Fechar" : "&Reabrir");
            if (c.itens < 10.5) {
                // A refused close leaves the form open, so the test leaves it itself. A closed
                // order already closed the form.
                Sai(d);
            }
        });
        EXPECT_EQ(Estado(50), c.estado);
        EXPECT_EQ(Valor("SELECT QUANTIDADE_PREVISTA FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50"),
                  c.prevista_gravada);
    }
}

// Opened from anywhere but the order screens or a return bulletin, the form closes itself once
// more on the way out and does not reopen the agent and client fields.
TEST_F(FechamentoPedidoTest, AnotherOriginClosesTheFormAgainOnItsWayOut)
{
    PedidoComItem(50);
    // "XX" is neither an order screen nor the return bulletin, which is the path this test covers.
    Lista().origem = "XX";
    AlteraPedido(50, [&](FormDriver& d) {
        auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
        // The field is disabled and `sair` cleared beforehand, so the checks below show that
        // FormClose neither re-enables it nor sets `sair` on this path.
        f.DBEdit1->SetEnabled(false);
        f.sair = false;
        TCloseAction acao = caHide;
        // The message is turned off before FormClose is called directly with a hide action, as the
        // form's own close would call it.
        f.exibeMensagem = false;
        f.FormClose(&f, acao);
        EXPECT_EQ(f.ModalResult(), mrCancel);
        EXPECT_FALSE(f.DBEdit1->Enabled());
        EXPECT_FALSE(f.sair);
        Sai(d);
    });
}

TEST_F(FechamentoPedidoTest, AnOrderOnALoadingListIsClosedBySavingWithoutAsking)
{
    // Loading list 7 must exist for the order to refer to it; an order on a loading list is closed
    // by saving, without the question.
    Executa("INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA) VALUES (7, 1, SYSDATE);");
    PedidoComItem(50, {{"SEQUENCIAL_ROMANEIO", "7"}});
    AlteraPedido(50, [&](FormDriver& d) {
        d.Click("B_Grava");
        EXPECT_NE(d.Form().ModalResult(), mrNone);
    });
    // Neither a standing question nor any other dialog was shown: the save went straight to
    // closing.
    EXPECT_TRUE(dialogs.StandingShown().empty()) << "no \"Fechar o pedido?\"";
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(Estado(50), "1|0|ES");
}

TEST_F(FechamentoPedidoTest, ACustomerWhoDemandsItsPurchaseOrderNumberGetsItAskedFor)
{
    // Customer 10 now demands its purchase order number, so saving and leaving both check the
    // delivery tab field.
    Executa("UPDATE KAVRO_FIN.CLIENTE SET EXIGE_INF_PEDIDO_COMPRA_XML = 1 WHERE CODIGO_CLIENTE = 10;");
    const std::string mensagem =
        "Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor verifique!";
    // Both 'S/N' and NULL count as not informed. Each pass starts from empty order tables and
    // seeds order 50 again.
    for (const char* numero : {"'S/N'", "NULL"}) {
        SCOPED_TRACE(numero);
        Executa("DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;");
        PedidoComItem(50, {{"PEDIDO_CLIENTE", numero}});
        AlteraPedido(50, [&](FormDriver& d) {
            // An answer is registered before each click because saving and leaving each show the
            // same message.
            dialogs.Answer(mensagem, mrOk);
            d.Click("B_Grava");
            EXPECT_EQ(d.Form().ModalResult(), mrNone) << "the form stays open";
            dialogs.Answer(mensagem, mrOk);
            d.Click("B_Sair");
            EXPECT_EQ(d.Form().ModalResult(), mrNone) << "leaving is refused too";
            d.Page("PageControl1", "Tab_LocalEntrega");
            DataControls(d).Type("DBEdit12", "PC-1");
            dialogs.Answer("Fechar o pedido?", mrNo);
            d.Click("B_Grava");
        });
        EXPECT_EQ(Estado(50), "0|NULL|NULL");
        EXPECT_EQ(Valor("SELECT PEDIDO_CLIENTE FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50"), "PC-1");
    }
}

TEST_F(FechamentoPedidoTest, AClosedOrderIsLeftWithoutAskingForThePurchaseOrderNumber)
{
    Executa("UPDATE KAVRO_FIN.CLIENTE SET EXIGE_INF_PEDIDO_COMPRA_XML = 1 WHERE CODIGO_CLIENTE = 10;");
    // The order is already closed, so leaving asks for nothing even though the customer demands
    // the number.
    PedidoComItem(50, {{"FECHADO", "1"}});
    AlteraPedido(50, [&](FormDriver& d) {
        d.Click("B_Sair");
        EXPECT_NE(d.Form().ModalResult(), mrNone);
    });
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(FechamentoPedidoTest, ReopeningNeedsTheRightAndIsRefusedForCardTransferAndSealedOrders)
{
    // Charging species 2 is set up for customer 10 and agent 20 with a minimum of 0, and loading
    // list 8 gets a plate and a seal number, so the card and sealed-list cases can point at them.
    Executa(
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (10, 2);\n"
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, PEDIDO_MINIMO) "
        "VALUES (20, 2, 0);\n"
        "INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, PLACA_VEICULO, NUMERO_LACRE) "
        "VALUES (8, 1, SYSDATE, 'ABC1D23', 'L-99');");
    struct Caso {
        const char* nome;
        const char* permissao;
        Colunas colunas;
        const char* preparo;
        const char* recusa;  // nullptr: reopened
    };
    // All cases but "no right" and "right 0" grant the right. The card, transfer and sealed cases
    // are then refused for the order's own reasons, and only "ordinary" reopens. The number
    // '12345' seeded below is the one the refusal texts quote.
    const Caso casos[] = {
        {"no right", "NULL", {}, "", "Atenção! Usuário sem permissão para Reabrir pedido. Verifique!"},
        {"right 0", "0", {}, "", "Atenção! Usuário sem permissão para Reabrir pedido. Verifique!"},
        {"card requested",
         "1",
         {{"ID_ESPECIE_COBRANCA", "2"}, {"CARTAO_SITUACAO", "'P'"}},
         "",
         "Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui Pagamento por meio de "
         "Cartão de Crédito, porque já foi enviado Requisição de Pré-Autorização para a Operadora do Cartão!"},
        {"transfer",
         "1",
         {},
         "INSERT INTO KAVRO_PCP.ORDEM_TRANSFERENCIA (ID_ORDEM_TRANSFERENCIA, TRANSF_SEQUENCIAL_PEDIDO) VALUES (1, 50);",
         "Operação não permitida! O Pedido 12345 é proveniente de uma transferência e não pode ser alterado nesta "
         "tela."},
        {"sealed list",
         "1",
         {{"SEQUENCIAL_ROMANEIO", "8"}},
         "",
         "Operação não permitida! O Pedido 12345 já teve seu romaneio encerrado ao receber o lacre."},
        {"ordinary", "1", {{"ID_ESPECIE_COBRANCA", "2"}}, "", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The transfer rows are cleared too, so only the "transfer" case has an order transfer
        // pointing at order 50.
        Executa(
            "DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;\nDELETE FROM "
            "KAVRO_PCP.ORDEM_TRANSFERENCIA;");
        PermiteReabrir(c.permissao);
        Colunas colunas = c.colunas;
        // Every case starts from a closed order in production state "ES" with revalidation 0; the
        // case's own columns are merged in first.
        colunas["FECHADO"] = "1";
        colunas["REVALIDAR_PEDIDO"] = "0";
        colunas["SITUACAO_PRODUCAO"] = "'ES'";
        colunas["NUMERO_PEDIDO"] = "'12345'";
        PedidoComItem(50, colunas);
        Executa(c.preparo);
        // Dialogs from earlier cases are cleared so each case is judged only on what it shows.
        dialogs.ClearShown();
        const bool transferencia = std::string(c.nome) == "transfer";
        if (transferencia) {
            // Opening a transfer-generated order shows this view-only notice, so its answer must
            // be in place before AlteraPedido.
            dialogs.Answer(
                "Pedido Gerado Automaticamente através do processo de Ordem de Transferência. Somente é permitido "
                "visualizar os dados",
                mrOk);
        }
        AlteraPedido(50, [&](FormDriver& d) {
            auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
            EXPECT_EQ(f.B_FecharPedido->Caption(), "&Reabrir");
            if (transferencia) {
                // Only viewed: the button is off, and the reopening itself refuses too.
                EXPECT_FALSE(f.B_FecharPedido->Enabled());
                dialogs.Answer(c.recusa, mrOk);
                // The button is disabled, so the reopening routine is called directly. It shows
                // the refusal and aborts with EAbort.
                EXPECT_THROW(f.ReabrirPedido(), EAbort);
                d.Click("B_Sair");
                return;
            }
            if (c.recusa != nullptr) {
                dialogs.Answer(c.recusa, mrOk);
            }
            d.Click("B_FecharPedido");
            // A refusal keeps "&Reabrir"; a successful reopening turns the button back to
            // "&Fechar".
            EXPECT_EQ(f.B_FecharPedido->Caption(), c.recusa != nullptr ? "&Reabrir" : "&Fechar");
            if (c.recusa == nullptr) {
                // Open again: leaving asks the usual question.
                dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
            }
            d.Click("B_Sair");
        });
        // A refused case is unchanged at "1|0|ES". A reopened order is stored open with
        // REVALIDAR_PEDIDO set to 1 and no production state.
        EXPECT_EQ(Estado(50), c.recusa != nullptr ? "1|0|ES" : "0|1|NULL");
    }
}

TEST_F(FechamentoPedidoTest, ReopeningANetworkOrderUndoesItsSplitAndKeepsTheRevalidationMark)
{
    PermiteReabrir("1");
    // Order 50 is a closed, cancelled network order. Order 61 below is generated from it, standing
    // for the split the reopening must undo.
    PedidoComItem(50, {{"FECHADO", "1"},
                       {"SITUACAO", "'C'"},
                       {"DISTRIBUICAO_REDE", "1"},
                       {"REVALIDAR_PEDIDO", "0"},
                       {"DATA_CANCELAMENTO", "TRUNC(SYSDATE)"},
                       {"SITUACAO_PRODUCAO", "'ES'"}});
    PedidoComItem(61, {{"SEQUENCIAL_PEDIDO_ORIGEM", "50"}, {"CODIGO_CLIENTE", "10"}});
    AlteraPedido(50, [&](FormDriver& d) {
        auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
        EXPECT_EQ(f.B_FecharPedido->Caption(), "&Reabrir");
        EXPECT_TRUE(f.B_FecharPedido->Enabled()) << "a cancelled network order may be reopened";
        d.Click("B_FecharPedido");
        EXPECT_EQ(f.B_FecharPedido->Caption(), "&Fechar");
        // Saving on the way out stores the reopened header.
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrYes);
        d.Click("B_Sair");
    });
    EXPECT_EQ(Consulta("SELECT SITUACAO, FECHADO, REVALIDAR_PEDIDO, SITUACAO_PRODUCAO, DATA_CANCELAMENTO FROM "
                       "KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50"),
              (Linhas{{"A", "0", "0", "NULL", "NULL"}}));
    // The generated order and its items are deleted, and the undo routine was called once, for
    // order 50.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 50"), "0");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 61"), "0");
    EXPECT_EQ(Chamadas("KAVRO_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE"), (std::vector<double>{50}));
}

TEST_F(FechamentoPedidoTest, TheSituationLabelFollowsTheFormsOwnRulesAndColours)
{
    PedidoComItem(50);
    struct Caso {
        const char* nome;
        const char* pedido;  // SET clause of the order
        int corte;
        const char* item;  // SET clause of its item
        const char* situacao;
        TColor cor;
    };
    // The first two cases differ only in CORTE_AUTOMATICO_PEDIDO. An expedited item of value 10,
    // under the species minimum of 50, reads "Aprovado" with automatic cut and "Incompleto"
    // without it. "no rule" expects the colour of the case before it, so the order of the cases
    // matters.
    const Caso casos[] = {
        {"approved, expedited, below the minimum, cut", "FECHADO = 1, SITUACAO = 'A'", 1,
         "VALOR_UNITARIO = 10, EXPEDIDO = 1, QUANTIDADE_PESO = 1", "Aprovado", clBlue},
        {"same without cut", "FECHADO = 1, SITUACAO = 'A'", 0, "VALOR_UNITARIO = 10, EXPEDIDO = 1, QUANTIDADE_PESO = 1",
         "Incompleto", clRed},
        {"closed pending", "FECHADO = 1, SITUACAO = 'E'", 0, "VALOR_UNITARIO = 100, EXPEDIDO = 0, QUANTIDADE_PESO = 0",
         "Pendente", static_cast<TColor>(0x00FF901E)},
        {"open invoiced", "FECHADO = 0, SITUACAO = 'F'", 0, "VALOR_UNITARIO = 100", "Incompleto", clRed},
        {"in expedition", "FECHADO = 1, SITUACAO = 'A'", 0, "VALOR_UNITARIO = 100, EXPEDIDO = 1, QUANTIDADE_PESO = 1",
         "Em Expedição", static_cast<TColor>(0x0071B33C)},
        {"cancelled", "FECHADO = 1, SITUACAO = 'C'", 0, "EXPEDIDO = 0", "Cancelado", static_cast<TColor>(0x008C008C)},
        {"no rule", "FECHADO = 1, SITUACAO = 'X'", 0, "VALOR_UNITARIO = 100", "", static_cast<TColor>(0x008C008C)},
    };
    AlteraPedido(50, [&](FormDriver& d) {
        auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
        // The number and the situation in bold letters 21 pixels high on a 96-dpi screen.
        for (TDBText* t : {f.DBText13, f.txtSituacaoPedido}) {
            // Font size is in points. Times 96/72 gives pixels on a 96-dpi screen; for example, a
            // size of 16 gives 21.33, which rounds to 21.
            EXPECT_EQ(std::lround(t->Font().Size() * 96.0 / 72.0), 21) << t->Name();
            EXPECT_TRUE(t->Font().Style().Contains(fsBold)) << t->Name();
        }
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // Each case rewrites the stored order, the company parameter and the item under the
            // open form. atualizaSituacao then recalculates the label and its colour from them.
            Executa(std::string("UPDATE KAVRO_VEN.PEDIDO SET ") + c.pedido +
                    ";\nUPDATE KAVRO_VEN.PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = " + std::to_string(c.corte) +
                    ";\nUPDATE KAVRO_VEN.ITEM_PEDIDO SET " + c.item + ";");
            f.atualizaSituacao();
            EXPECT_EQ(Lista().MainTable->FieldByName("SITUACAO_PED")->AsString(), c.situacao);
            EXPECT_EQ(f.txtSituacaoPedido->Color(), c.cor);
        }
        // Cancel drops the dataset changes the recalculation left, so leaving does not stop to ask
        // about saving them.
        Lista().MainTable->Cancel();
        d.Click("B_Sair");
    });
}

TEST_F(FechamentoPedidoTest, TheFormStateFollowsTheOrdersCondition)
{
    // A closed, cancelled order: reopenable only when it is a network order.
    for (const char* rede : {"1", "0"}) {
        SCOPED_TRACE(rede);
        Executa("DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;");
        PedidoComItem(50, {{"FECHADO", "1"}, {"SITUACAO", "'C'"}, {"DISTRIBUICAO_REDE", rede}});
        AlteraPedido(50, [&](FormDriver& d) {
            auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
            EXPECT_EQ(f.B_FecharPedido->Caption(), "&Reabrir");
            EXPECT_EQ(f.B_FecharPedido->Enabled(), std::string(rede) == "1");
            EXPECT_FALSE(f.B_Grava->Enabled());
            EXPECT_TRUE(f.B_Sair->Enabled());
            d.Click("B_Sair");
        });
    }
    // A closed order whose invoice was denied: its observation can still be changed and stored.
    Executa(
        "DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;\n"
        "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SITUACAO) VALUES (3, "
        "50, 903, 'A');\n"
        "INSERT INTO KAVRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, SITUACAO) VALUES (4, 3, 'D');");
    PedidoComItem(50, {{"FECHADO", "1"}});
    AlteraPedido(50, [&](FormDriver& d) {
        auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
        EXPECT_TRUE(f.DBMemo5->Enabled());
        EXPECT_TRUE(f.B_Grava->Enabled());
        EXPECT_FALSE(f.DBMemo1->Enabled());
        EXPECT_FALSE(f.B_FecharPedido->Enabled()) << "an invoiced order is not reopened";
        d.Click("B_Sair");
    });
    // An order a transfer generated is only viewed.
    Executa(
        "DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;\nDELETE FROM KAVRO_MAT.NOTA_SAIDA;\n"
        "INSERT INTO KAVRO_PCP.ORDEM_TRANSFERENCIA (ID_ORDEM_TRANSFERENCIA, TRANSF_SEQUENCIAL_PEDIDO) VALUES (1, 50);");
    PedidoComItem(50);
    // The view-only notice is shown on opening a transfer-generated order, so its answer is
    // registered before the form opens.
    dialogs.Answer(
        "Pedido Gerado Automaticamente através do processo de Ordem de Transferência. Somente é permitido visualizar "
        "os dados",
        mrOk);
    AlteraPedido(50, [&](FormDriver& d) {
        auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
        for (TControl* c : std::initializer_list<TControl*>{f.B_Grava, f.B_FecharPedido, f.B_Adiciona, f.DBMemo5}) {
            EXPECT_FALSE(c->Enabled()) << c->Name();
        }
        // The delivery tab's customer order field is made read-only rather than disabled.
        EXPECT_TRUE(f.DBEdit12->ReadOnly());
        EXPECT_TRUE(f.B_Sair->Enabled());
        Sai(d);
    });
}

TEST_F(FechamentoPedidoTest, WhetherTheOrderMayBeChanged)
{
    // The order is a network order, which the cancelled case at the end depends on.
    PedidoComItem(50, {{"DISTRIBUICAO_REDE", "1"}});
    struct Caso {
        const char* nome;
        const char* coluna;
        Variant valor;
        bool altera;
    };
    const Caso casos[] = {
        {"open", "FECHADO", Variant(0), true},
        {"closed", "FECHADO", Variant(1), false},
        {"generated from another", "SEQUENCIAL_PEDIDO_ORIGEM", Variant(49), false},
        {"invoiced", "SITUACAO_PED", Variant("Faturado"), false},
        {"invoice condition", "CONDICAO_PEDIDO", Variant("FATURADO"), false},
        {"sealed", "NUMERO_LACRE", Variant("L-1"), false},
    };
    AlteraPedido(50, [&](FormDriver& d) {
        auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
        TDataSet* p = Lista().MainTable;
        for (const Caso& c : casos) {
            // Each case sets one column on the current record and restores it after the check, so
            // no case leaks into the next. alterarPedido reads the record as it stands, not the
            // stored row.
            const Variant antes = p->FieldByName(c.coluna)->Value();
            p->FieldByName(c.coluna)->SetValue(c.valor);
            EXPECT_EQ(f.alterarPedido(), c.altera) << c.nome;
            p->FieldByName(c.coluna)->SetValue(antes);
        }
        // A cancelled network order may be changed while it has orders generated from it.
        p->FieldByName("CONDICAO_PEDIDO")->SetAsString("CANCELADO");
        PedidoComItem(61, {{"SEQUENCIAL_PEDIDO_ORIGEM", "50"}});
        EXPECT_TRUE(f.alterarPedido());
        Executa(
            "DELETE FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 61;\n"
            "DELETE FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 61;");
        EXPECT_FALSE(f.alterarPedido());
        // Cancel drops the CANCELADO edit before leaving.
        p->Cancel();
        d.Click("B_Sair");
    });
}

// The list's statement once left the re-invoicing flag out, and the form read the missing column as
// "not re-invoiced": an open re-invoiced order could be changed from the ordinary list.
TEST_F(FechamentoPedidoTest, AReInvoicedOrderIsChangedOnlyFromTheReturnBulletin)
{
    PedidoComItem(50, {{"PEDIDO_REFATURADO", "1"}});
    bool itemAberto = false;
    modals.On("F_DigitacaoPedidoDetalheProduto", [&](FormDriver& di) {
        itemAberto = true;
        // The item form opens, but its save button is disabled: the item of a re-invoiced order
        // can only be looked at.
        EXPECT_FALSE(di.Find<TControl>("B_Grava").Enabled()) << "the item of a re-invoiced order is only looked at";
        di.Click("B_Sair");
    });
    AlteraPedido(50, [&](FormDriver& d) {
        auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
        // The list's record carries the re-invoicing flag, which is what makes alterarPedido
        // refuse here.
        EXPECT_EQ(Lista().MainTable->FieldByName("PEDIDO_REFATURADO")->AsInteger(), 1);
        EXPECT_FALSE(f.alterarPedido());
        EXPECT_FALSE(f.B_Adiciona->Enabled());
        EXPECT_FALSE(f.B_Exclui->Enabled());
        // Changing an item is still allowed to open the item form, handled above.
        d.Click("B_Altera");
        // Origin "BO" allows the change; it is set back to "CA" before leaving so the exit follows
        // the ordinary list.
        Lista().origem = "BO";
        EXPECT_TRUE(f.alterarPedido()) << "the return bulletin may change it";
        Lista().origem = "CA";
        Sai(d);
    });
    EXPECT_TRUE(itemAberto);
}

TEST_F(FechamentoPedidoTest, TheCommissionTabAddsCreditsAndSubtractsTheOtherEntries)
{
    PedidoComItem(50);
    // Species 1 is a credit ('C') and species 2 a debit ('D'). The entries, oldest first, are 100
    // credited, 30 debited and 50 credited.
    Executa(
        "INSERT INTO KAVRO_FIN.ESPECIE_COMISSAO (ID_ESPECIE_COMISSAO, DESCRICAO, OPERACAO) VALUES (1, 'Venda', 'C');\n"
        "INSERT INTO KAVRO_FIN.ESPECIE_COMISSAO (ID_ESPECIE_COMISSAO, DESCRICAO, OPERACAO) VALUES (2, 'Estorno', "
        "'D');\n"
        "INSERT INTO KAVRO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, SEQUENCIAL_PEDIDO, "
        "ID_ESPECIE_COMISSAO, "
        "DATA_CRIACAO, VALOR_BASE, ALIQUOTA_COMISSAO, VALOR_COMISSAO) VALUES (1, 50, 1, SYSDATE - 2, 1000, 10, 100);\n"
        "INSERT INTO KAVRO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, SEQUENCIAL_PEDIDO, "
        "ID_ESPECIE_COMISSAO, "
        "DATA_CRIACAO, VALOR_BASE, ALIQUOTA_COMISSAO, VALOR_COMISSAO) VALUES (2, 50, 2, SYSDATE - 1, 300, 10, 30);\n"
        "INSERT INTO KAVRO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, SEQUENCIAL_PEDIDO, "
        "ID_ESPECIE_COMISSAO, "
        "DATA_CRIACAO, VALOR_BASE, ALIQUOTA_COMISSAO, VALOR_COMISSAO) VALUES (3, 50, 1, SYSDATE, 12345.6, 1, 50);");
    AlteraPedido(50, [&](FormDriver& d) {
        auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
        d.Page("PageControl1", "tabComissao");
        std::vector<std::string> saldos;
        for (f.Q_ItemComissao->First(); !f.Q_ItemComissao->Eof(); f.Q_ItemComissao->Next()) {
            saldos.push_back(FormatFloat("0.##", f.Q_ItemComissao->FieldByName("SALDO")->AsFloat()));
        }
        // The balance runs in creation-date order: 100, then 100 − 30 = 70, then 70 + 50 = 120.
        EXPECT_EQ(saldos, (std::vector<std::string>{"100", "70", "120"}));
        // The base value shows a thousands separator and two decimals: 12345.6 becomes
        // "12.345,60".
        EXPECT_EQ(f.Q_ItemComissao->FieldByName("VALOR_BASE")->DisplayText(), "12.345,60");
        // The grid shows the entries under their own titles; the running total is not one of them.
        std::vector<std::string> titulos;
        std::string valorBase;
        // Only visible columns are read. Their titles exclude the running balance, and the base
        // value cell is read from the grid as the user sees it.
        for (TColumn* c : f.DBGridComissao->VisibleColumns()) {
            titulos.push_back(c->Title().Caption());
            if (c->FieldName() == "VALOR_BASE") {
                valorBase = f.DBGridComissao->CellText(3, *c);
            }
        }
        EXPECT_EQ(titulos, (std::vector<std::string>{"Data Criação", "Data Liberação", "Espécie", "Operação",
                                                     "Documento", "Título Liberação", "Valor Base", "Aliquota (%)",
                                                     "Valor Comissão"}));
        EXPECT_EQ(valorBase, "12.345,60");
        Sai(d);
    });
}

TEST_F(FechamentoPedidoTest, ReleasingAHeldOrderNeedsASecondLoginAndAReason)
{
    // A second database user confirms the release; the release is logged under the first login,
    // VEND1.
    Db().CreateUser("GERENTE", "segredo1");
    // VEND1 has the right to release, and the company consults the registry on orders, so the hold
    // button works.
    Executa(
        "UPDATE KAVRO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1 WHERE USERNAME = 'VEND1';\n"
        "UPDATE KAVRO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = 1;");
    PedidoComItem(50, {{"SITUACAO_SINTEGRA", "'N'"}});
    // Cancelled login: nothing stored, no occurrence.
    AlteraPedido(50, [&](FormDriver& d) {
        d.Page("PageControl1", "Tab_LocalEntrega");
        DataControls(d).Type("DBEdit12", "PC-5");
        // The confirmation login is cancelled, so the hold stays, the button stays enabled and no
        // occurrence is written.
        modals.On("TF_Login_Confirmacao", [](FormDriver& l) { l.Click("B_Cancela"); });
        d.Click("btnHabilitaPedido");
        EXPECT_TRUE(d.Find<TSpeedButton>("btnHabilitaPedido").Enabled());
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        d.Click("B_Sair");
    });
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAVRO_FIN.OCORRENCIA_CLIENTE"), "0");
    EXPECT_EQ(Valor("SELECT NVL(PEDIDO_CLIENTE, '-') FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50"), "-");

    AlteraPedido(50, [&](FormDriver& d) {
        auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
        // The second login is typed and confirmed with Enter; the reason form that follows takes
        // the text stored as HISTORICO.
        modals.On("TF_Login_Confirmacao",
                  [](FormDriver& l) { l.Type("Usuario", "GERENTE").Type("Senha", "segredo1").Key("Enter"); });
        modals.On("TF_MotivoSintegra", [](FormDriver& m) {
            m.Type("Memo1", "Cliente confirmado por telefone");
            m.Click("B_Sair");
        });
        d.Click("btnHabilitaPedido");
        EXPECT_EQ(f.txtSituacaoConsultaSefaz->Caption(), "HABILITADO PELO USUÁRIO");
        EXPECT_FALSE(f.btnHabilitaPedido->Enabled());
        // The form stays in edit, so the released state is stored only when the test leaves
        // through Sai.
        EXPECT_EQ(f.MainTable->State(), dsEdit);
        Sai(d);
    });
    // The hold 'N' becomes 'F', and one occurrence of type 'O' is stored for customer 10 with the
    // reason, under VEND1 and not GERENTE.
    EXPECT_EQ(Valor("SELECT SITUACAO_SINTEGRA FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50"), "F");
    EXPECT_EQ(Consulta("SELECT CODIGO_CLIENTE, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, USUARIO FROM "
                       "KAVRO_FIN.OCORRENCIA_CLIENTE"),
              (Linhas{{"10", "O", "0", "Cliente confirmado por telefone", "VEND1"}}));
}

TEST_F(FechamentoPedidoTest, TheRegistryConsultationAppliesByCompanyAndCategory)
{
    PedidoComItem(50);
    Executa(
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, "
        "CONSULTA_SIT_CLIENTE_SEFAZ) VALUES (2, 'Sem consulta', 0);");
    AlteraPedido(50, [&](FormDriver& d) {
        auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
        struct Caso {
            int ligado;
            double categoria;
            bool consulta;
        };
        // With the parameter off, no category consults. With it on, categories 0 and 1 consult,
        // while 2, whose CONSULTA_SIT_CLIENTE_SEFAZ is 0, and 99, which has no row, do not.
        for (const Caso& c : {Caso{0, 0, false}, Caso{0, 1, false}, Caso{1, 0, true}, Caso{1, 1, true},
                              Caso{1, 2, false}, Caso{1, 99, false}}) {
            // Only company 1's parameter row is changed; the call below is made for the open order
            // 50.
            Executa("UPDATE KAVRO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = " + std::to_string(c.ligado) +
                    " WHERE CODIGO_EMPRESA = 1;");
            EXPECT_EQ(f.ativaConsultaSEFAZ(c.categoria), c.consulta) << c.ligado << "/" << c.categoria;
        }
        Sai(d);
    });
}

// The close refuses an order without items and one whose shipping note has no customer; the order
// stays open and the form with it.
TEST_F(FechamentoPedidoTest, ACloseIsRefusedWithoutItemsOrWithoutTheShippingNotesCustomer)
{
    struct Caso {
        const char* nome;
        bool itens;
        const char* remessa;  // the category's GERAR_NOTA_REMESSA
        const char* mensagem;
    };
    const Caso casos[] = {
        {"no items", false, "0", "Atenção! É Necessário informar os itens do pedido."},
        {"no shipping customer", true, "1",
         "Atenção! É necessário informar o Cliente na aba Remessa por Conta e Ordem. Por favor verifique."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // GERAR_NOTA_REMESSA is set on every category row, so the seeded order's category demands
        // the shipping note's customer when it is 1.
        Executa(std::string("DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;\n") +
                "UPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = " + c.remessa + ";");
        // The "no items" case seeds the bare order; the other seeds it with its item.
        c.itens ? PedidoComItem(50) : Pedido(50);
        AlteraPedido(50, [&](FormDriver& d) {
            auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
            dialogs.Answer(c.mensagem, mrOk);
            d.Click("B_FecharPedido");
            EXPECT_EQ(f.B_FecharPedido->Caption(), "&Fechar");
            EXPECT_EQ(f.ModalResult(), mrNone);
            Sai(d);
        });
        EXPECT_EQ(Estado(50), "0|NULL|NULL");
        // Both refusals come before the package's validation, which is never called.
        EXPECT_TRUE(Db().Code().Calls("KAVRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO").empty());
    }
}

// A network order closed while it waits for approval is told that its split comes with the approval;
// an approved one is split at once, and cancelled.
TEST_F(FechamentoPedidoTest, ClosingANetworkOrderTellsWhatBecameOfItsSplit)
{
    struct Caso {
        const char* situacao;
        const char* mensagem;
        TMsgDlgType tipo;
    };
    // 'E', waiting for approval, gets a warning that the split comes with the approval. 'A',
    // approved, gets information that the split was generated and the order will be cancelled.
    const Caso casos[] = {
        {"'E'",
         "Atenção! Para gerar a Distribuição o pedido precisa primeiro ser Aprovado, sendo que no momento da "
         "aprovação a distribuição será gerada automativamente!",
         mtWarning},
        {"'A'", "Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será cancelado.", mtInformation},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.situacao);
        Executa("DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;");
        PedidoComItem(50, {{"DISTRIBUICAO_REDE", "1"}, {"SITUACAO", c.situacao}});
        AlteraPedido(50, [&](FormDriver& d) {
            dialogs.Answer(c.mensagem, mrOk);
            d.Click("B_FecharPedido");
            EXPECT_NE(d.Form().ModalResult(), mrNone);
        });
        // ASSERT stops the case before back() could be called on an empty list.
        ASSERT_FALSE(dialogs.Shown().empty());
        EXPECT_EQ(dialogs.Shown().back().request.Type, c.tipo);
        // In both cases the order is stored closed, and the form closed with it.
        EXPECT_EQ(Estado(50), "1|0|ES");
    }
}

TEST_F(FechamentoPedidoTest, AHoldIsNotReleasedByAUserWithoutTheRight)
{
    // The registry consultation is on, but VEND1 is not given the release right in this test, so
    // the button only shows the refusal.
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = 1;");
    PedidoComItem(50, {{"SITUACAO_SINTEGRA", "'N'"}});
    AlteraPedido(50, [&](FormDriver& d) {
        dialogs.Answer("Usuário sem permissão para Habilitar o Pedido", mrOk);
        d.Click("btnHabilitaPedido");
        EXPECT_TRUE(d.Find<TSpeedButton>("btnHabilitaPedido").Enabled());
        Sai(d);
    });
    // Only order 50 exists, so the query needs no WHERE: the hold is still 'N' and no occurrence
    // was written.
    EXPECT_EQ(Valor("SELECT SITUACAO_SINTEGRA FROM KAVRO_VEN.PEDIDO"), "N");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAVRO_FIN.OCORRENCIA_CLIENTE"), "0");
}

}  // namespace
