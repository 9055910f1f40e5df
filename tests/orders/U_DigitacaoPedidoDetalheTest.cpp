// The order form's credit situation and limit checks, its minimum value per payment species and
// its field enabling, on the least order form opened on an order of the fixture as the list's
// change operation opens it.
#include <gtest/gtest.h>

#include "framework/U_FuncoesBanco.h"
#include "rtl/SysUtils.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

// Order-form tests on order 50 of client 10, with other orders of the same fixture as needed.
class OrderFormTest : public PedidosTest {
protected:
    // Order 50 of client 10 emitted today with one item of value `total`, open on the order form.
    void NoPedido(double total, const std::function<void(TF_DigitacaoPedidoDetalhe&)>& script,
                  const pedidostest::Colunas& colunas = {})
    {
        // A total of 0 gives an order with no items.
        Pedido(50, colunas);
        if (total > 0) {
            Item(50, 1, total);
        }
        // Opened as the list's change operation opens it; the script runs on the live form.
        AlteraPedido(50, [&](FormDriver& d) {
            script(*F_DigitacaoPedidoDetalhe);
            // The save prompt is answered with No only when the main table holds edits. Scripts
            // that change fields therefore leave the stored order untouched.
            if (Lista().MainTable->UpdatesPending() || RegistroAlterado(Lista().MainTable)) {
                dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
            }
            d.Click("B_Sair");
        });
    }
    // Another order with a single item of value total, for the limit sums.
    void OutroPedido(int sequencial, double total, const pedidostest::Colunas& colunas = {})
    {
        Pedido(sequencial, colunas);
        Item(sequencial, 1, total);
    }
};

TEST_F(OrderFormTest, ThePerDayLimitCountsTheDaysOtherOrdersAndADayUsedUpIsExceeded)
{
    // Client 10 gets a per-day limit of 1000.
    Executa("UPDATE KAVRO_FIN.CLIENTE SET TIPO_LIMITE_PEDIDO = 'D', LIMITE_PEDIDO = 1000 WHERE CODIGO_CLIENTE = 10;");
    OutroPedido(51, 400);
    // Orders 52 and 53 would exceed the limit on their own (5000 each). The 99 case below staying
    // within the limit shows that neither is counted.
    OutroPedido(52, 5000, {{"SITUACAO", "'C'"}});  // cancelled: not counted
    // Emitted yesterday, so it falls outside today's sum.
    OutroPedido(53, 5000, {{"DATA_EMISSAO", "TRUNC(SYSDATE) - 1"}});
    NoPedido(500, [&](TF_DigitacaoPedidoDetalhe& f) {
        struct Case {
            double outros;
            double pendente;
            bool excedido;
        };
        // Order 51's value plus order 50's 500 plus the pending value, against 1000. 400 + 500 +
        // 200 = 1100 exceeds; 400 + 500 + 99 = 999 does not. The 1000 and 1500 cases exceed as
        // well.
        for (const Case& c :
             {Case{400, 200, true}, Case{400, 99, false}, Case{1000, 200, true}, Case{1500, 200, true}}) {
            // Rewrites order 51's unit value between cases; each call reads it again.
            Executa("UPDATE KAVRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = " + std::to_string(static_cast<int>(c.outros)) +
                    " WHERE SEQUENCIAL_PEDIDO = 51;");
            EXPECT_EQ(f.UltrapassouLimiteDia(c.pendente), c.excedido) << c.outros << "/" << c.pendente;
        }
        // Edit mode is needed before the species field can be set.
        Lista().MainTable->Edit();
        Lista().MainTable->FieldByName("TIPO_ESPECIE_COBRANCA")->SetAsString("CT");
        EXPECT_TRUE(f.UltrapassouLimiteDia(200)) << "a card order is compared too";
    });
}

TEST_F(OrderFormTest, ThePerDayLimitOfAHeadOfficeCountsItsNetworksOrders)
{
    // Client 16 is the head office with limit 1000. Client 17 and client 10 name it as their head.
    // Client 10's own limit is 0.
    Executa(
        "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CGC, LIMITE_PEDIDO) VALUES (16, 16, "
        "'16.000.000/0001-16', 1000);\n"
        "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CGC_MATRIZ) VALUES (17, 17, "
        "'16.000.000/0001-16');\n"
        "UPDATE KAVRO_FIN.CLIENTE SET TIPO_LIMITE_PEDIDO = 'D', LIMITE_PEDIDO = 0, CGC_MATRIZ = "
        "'16.000.000/0001-16' WHERE CODIGO_CLIENTE = 10;");
    OutroPedido(51, 300, {{"CODIGO_CLIENTE", "17"}});
    OutroPedido(52, 200, {{"CODIGO_CLIENTE", "16"}});
    NoPedido(400, [&](TF_DigitacaoPedidoDetalhe& f) {
        // The 1000 compared is the head office's, since client 10's own limit is 0.
        EXPECT_FALSE(f.UltrapassouLimiteDia(100));  // 300 + 200 + 400 + 100 = 1000
        EXPECT_TRUE(f.UltrapassouLimiteDia(101));
    });
}

TEST_F(OrderFormTest, ThePerOrderLimitIsTheClientsOrItsHeadOfficesAndACardHasNone)
{
    // Client 10 is linked to head office 16 only by its CGC.
    Executa(
        "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CGC) VALUES (16, 16, '16.000.000/0001-16');\n"
        "UPDATE KAVRO_FIN.CLIENTE SET CGC_MATRIZ = '16.000.000/0001-16' WHERE CODIGO_CLIENTE = 10;");
    NoPedido(4000, [&](TF_DigitacaoPedidoDetalhe& f) {
        struct Case {
            double cliente;
            double matriz;
            bool excedido;
        };
        // Order 50's 4000 plus 1500 pending gives 5500. With client 0 the head's 5000 applies and
        // is exceeded. A client limit of 6000 covers it. A client limit of -1, or 0 on both, is
        // never exceeded here.
        for (const Case& c : {Case{0, 5000, true}, Case{6000, 5000, false}, Case{-1, 5000, false}, Case{0, 0, false}}) {
            SCOPED_TRACE(std::to_string(c.cliente) + "/" + std::to_string(c.matriz));
            Executa("UPDATE KAVRO_FIN.CLIENTE SET LIMITE_PEDIDO = " + std::to_string(c.cliente) +
                    " WHERE CODIGO_CLIENTE = 10;\nUPDATE KAVRO_FIN.CLIENTE SET LIMITE_PEDIDO = " +
                    std::to_string(c.matriz) + " WHERE CODIGO_CLIENTE = 16;");
            // The credit query is closed before each case, so the limits just written are read.
            f.Q_Credito_Cliente->Close();
            Lista().MainTable->FieldByName("TIPO_ESPECIE_COBRANCA")->SetAsString("BO");
            EXPECT_EQ(f.UltrapassouLimitePedido(1500), c.excedido);
            // A card order ("CT") is not exceeded whatever the limits are.
            Lista().MainTable->FieldByName("TIPO_ESPECIE_COBRANCA")->SetAsString("CT");
            EXPECT_FALSE(f.UltrapassouLimitePedido(1500));
        }
    });
}

TEST_F(OrderFormTest, TheCreditCheckComparesWithTheAvailableCreditAndStoresItInTheItem)
{
    // Leaves client 10 with an available credit of -0.01, as the checks below show.
    SemCredito();
    NoPedido(100, [&](TF_DigitacaoPedidoDetalhe& f) {
        // An additional value of 0 is already over, because the available credit is negative.
        EXPECT_TRUE(f.UltrapassouLimiteCredito(0, false));
        EXPECT_NEAR(f.Q_Credito_Cliente->FieldByName("valor_disponivel")->AsFloat(), -0.01, 1e-9);
        EXPECT_EQ(f.Q_Credito_Cliente->FieldByName("valor_disponivel")->DisplayText(), "-0,01");
        // With true, the check also writes the available value into the current item.
        EXPECT_TRUE(f.UltrapassouLimiteCredito(0, true));
        // The item is left in edit, so the caller decides whether it is saved.
        EXPECT_EQ(f.Q_Item_Pedido->State(), dsEdit);
        EXPECT_NEAR(f.Q_Item_Pedido->FieldByName("LIMITE_CREDITO_CLIENTE")->AsFloat(), -0.01, 1e-9);
        // Cancelled so the stored value does not reach the database.
        f.Q_Item_Pedido->Cancel();
        // With BLOQUEIO_LIMITE at 0, the same negative balance no longer counts as exceeded.
        Executa("UPDATE KAVRO_FIN.CLIENTE SET BLOQUEIO_LIMITE = 0 WHERE CODIGO_CLIENTE = 10;");
        EXPECT_FALSE(f.UltrapassouLimiteCredito(0, false));
    });
    // The available credit comes from this package function.
    EXPECT_FALSE(Db().Code().Calls("KAVRO_FIN.PKG_CLIENTE.LIMITE_CREDITO").empty());
}

TEST_F(OrderFormTest, TheCreditBoxShowsTheAnalysisLogoTheRequestButtonAndTheBalanceColour)
{
    // VEND1's permission row. Each case below rewrites its flag.
    Executa(
        "INSERT INTO KAVRO_VEN.PERMISSAO_ANALISE_CREDITO (CODIGO_EMPRESA, USUARIO, SOLICITAR_CREDITO) VALUES "
        "(1, 'VEND1', 0);");
    // A limit of 1000 with no debit leaves a positive balance.
    limiteCredito[10] = 1000;
    NoPedido(100, [&](TF_DigitacaoPedidoDetalhe& f) {
        struct Case {
            int ativar;
            int solicitar;
            bool visivel;
            bool habilitado;
        };
        // The analysis control shows the request button, and the user's permission enables it.
        // With the control off, the button is hidden whatever the permission.
        for (const Case& c : {Case{1, 1, true, true}, Case{1, 0, true, false}, Case{0, 1, false, true}}) {
            Executa("UPDATE KAVRO_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = " + std::to_string(c.ativar) +
                    ";\nUPDATE KAVRO_VEN.PERMISSAO_ANALISE_CREDITO SET SOLICITAR_CREDITO = " +
                    std::to_string(c.solicitar) + ";");
            f.AtualizaSituacaoCreditoCliente();
            EXPECT_EQ(f.B_SolicitaCredito->Visible(), c.visivel) << c.ativar << c.solicitar;
            EXPECT_EQ(f.B_SolicitaCredito->Enabled(), c.habilitado) << c.ativar << c.solicitar;
            EXPECT_FALSE(f.pnlLogoAnaliseCredito->Visible());
        }
        // A positive balance is shown in navy.
        EXPECT_EQ(f.dbSaldoC->Font().Color(), clNavy);
        // A debit equal to the limit leaves 0, which is shown in red.
        valorDebito[10] = 1000;
        f.AtualizaSituacaoCreditoCliente();
        EXPECT_EQ(f.dbSaldoC->Font().Color(), clRed) << "a balance of 0 is red";

        // Analysis form 2 with a matching analysis type row switches the box to the logo.
        Executa(
            "UPDATE KAVRO_FIN.CLIENTE SET FORMA_ANALISE_CREDITO = 2 WHERE CODIGO_CLIENTE = 10;\n"
            "INSERT INTO KAVRO_FIN.TIPO_ANALISE_CREDITO (ID_TIPO_ANALISE_CREDITO, CODIGO_CLIENTE) VALUES (1, 10);");
        // With the logo shown, the limit note, the update button and the request button are
        // hidden.
        f.AtualizaSituacaoCreditoCliente();
        EXPECT_TRUE(f.pnlLogoAnaliseCredito->Visible());
        EXPECT_FALSE(f.dbObsAtualizacaoLimiteCredito->Visible());
        EXPECT_FALSE(f.btnAtualizaLimiteCredito->Visible());
        EXPECT_FALSE(f.B_SolicitaCredito->Visible());
        EXPECT_EQ(f.Q_LogoAnaliseCredito->RecordCount(), 1);
    });
}

TEST_F(OrderFormTest, ANetworkClientShowsTheNetworksColumns)
{
    Executa("UPDATE KAVRO_FIN.CLIENTE SET CGC_MATRIZ = '16.000.000/0001-16' WHERE CODIGO_CLIENTE = 10;");
    NoPedido(100, [&](TF_DigitacaoPedidoDetalhe& f) {
        f.AtualizaSituacaoCreditoCliente();
        // Called after the credit refresh, so it reads the network figures.
        f.ExibeCreditoRede();
        for (TDBText* t : {f.dbLimitePedidoR, f.dbLimiteCreditoR, f.dbTolLimiteCreditoR, f.dbDebitoR, f.dbSaldoR,
                           f.dbPedPendenteR}) {
            EXPECT_TRUE(t->Visible()) << t->Name();
        }
        // The client's own balance gives way to the network's, but its debit stays.
        EXPECT_FALSE(f.dbSaldoC->Visible());
        EXPECT_TRUE(f.dbDebitoC->Visible());
        EXPECT_TRUE(f.ckbDistribuicaoRede->Enabled());
        // Once the head office's limit is ignored, the client's own balance returns. The
        // distribution box is cleared and locked, even though it was just checked.
        Executa("UPDATE KAVRO_FIN.CLIENTE SET IGNORAR_LIMITE_CREDITO_MATRIZ = 1 WHERE CODIGO_CLIENTE = 10;");
        f.ckbDistribuicaoRede->SetChecked(true);
        f.AtualizaSituacaoCreditoCliente();
        f.ExibeCreditoRede();
        EXPECT_FALSE(f.dbSaldoR->Visible());
        EXPECT_TRUE(f.dbSaldoC->Visible());
        EXPECT_FALSE(f.ckbDistribuicaoRede->Checked());
        EXPECT_FALSE(f.ckbDistribuicaoRede->Enabled());
    });
}

TEST_F(OrderFormTest, TheReplicatedHistoryIsRefreshedOncePerClientWithThreeAttemptsAndCommitsOnlyItsOwnWork)
{
    // The replicated-limit flag is read only from Q_Parametros, hence the reopen.
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET UTILIZA_LIMITE_CREDITO_RPL = 1;");
    Lista().Q_Parametros->Close();
    Lista().Q_Parametros->Open();
    std::vector<int> pausas;
    // Showing the form refreshed the client's history once already (a row written).
    NoPedido(100, [&](TF_DigitacaoPedidoDetalhe& f) {
        EXPECT_EQ(Db().Code().Calls("KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE").size(), 1u);
        EXPECT_TRUE(f.vExecutouAtualizacaoLimiteCredCliente);
        Db().Code().ClearCalls();
        // Cleared so the next refresh runs the procedure again.
        f.vExecutouAtualizacaoLimiteCredCliente = false;
        // Pauses are recorded instead of waited.
        f.Pausa = [&](int ms) { pausas.push_back(ms); };
        // Scripted results for the next calls. Three calls and three pauses of 1000 ms follow, one
        // per attempt.
        historicoCredito = {-1, -1, -1};
        f.AtualizaSituacaoCreditoCliente();
        EXPECT_EQ(Db().Code().Calls("KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE").size(), 3u);
        EXPECT_EQ(pausas, (std::vector<int>{1000, 1000, 1000}));
        // Even after the attempts fail, the credit figures are opened, marked as out of date.
        EXPECT_TRUE(f.Q_Credito_Cliente->Active()) << "the credit figures open after a failed refresh";
        EXPECT_EQ(f.Q_Credito_Cliente->FieldByName("observacao_atualizacao")->AsString(), "LIMITE DESATUALIZADO!!!");
        // The flag is set again, so a second refresh of the same client calls nothing.
        f.AtualizaSituacaoCreditoCliente();
        EXPECT_EQ(Db().Code().Calls("KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE").size(), 3u) << "once per client";

        f.vExecutouAtualizacaoLimiteCredCliente = false;
        // With these results the procedure runs twice more (from 3 calls to 5) with no pause.
        historicoCredito = {0, 1};
        pausas.clear();
        f.AtualizaSituacaoCreditoCliente();
        EXPECT_EQ(Db().Code().Calls("KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE").size(), 5u);
        EXPECT_TRUE(pausas.empty());
        EXPECT_EQ(f.Q_Credito_Cliente->FieldByName("valor_disponivel")->AsFloat(), 600);
        // The refresh leaves no transaction open on the list's connection.
        EXPECT_FALSE(Lista().MainTable->GetConnection().InTransaction());
    });
    // Only the rows written by the refreshes outside a save remain.
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.HISTORICO_LIMITE_CREDITO_RPL"), (Linhas{{"2"}}));

    // Inside a save the refresh's work goes with the save: a failing save takes it back.
    Executa("DELETE FROM KAVRO_VEN.HISTORICO_LIMITE_CREDITO_RPL;");
    AlteraPedido(50, [&](FormDriver& d) {
        TF_DigitacaoPedidoDetalhe& f = *F_DigitacaoPedidoDetalhe;
        Executa("DELETE FROM KAVRO_VEN.HISTORICO_LIMITE_CREDITO_RPL;");
        // Wraps the save: it runs the original commit, then a refresh inside it, then refuses with
        // a message and Abort.
        auto grava = f.OnCommit;
        f.OnCommit = [&f, grava](bool exclusao) {
            grava(exclusao);
            f.vExecutouAtualizacaoLimiteCredCliente = false;
            f.AtualizaSituacaoCreditoCliente();
            MessageDlg("Gravação recusada.", mtError, {mbOK}, 0);
            Abort();
        };
        Lista().MainTable->Edit();
        Lista().MainTable->FieldByName("OBS_CONT")->SetAsString("Filial 2");
        // Answers the refusal message shown during the save.
        dialogs.Answer("Gravação recusada.", mrOk);
        d.Click("B_Grava");
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        d.Click("B_Sair");
    });
    // The refresh rows written inside the refused save went back with it.
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.HISTORICO_LIMITE_CREDITO_RPL"), (Linhas{{"0"}}));
    // The refused save did not store the note either.
    EXPECT_EQ(Consulta("SELECT OBS_CONT FROM KAVRO_VEN.PEDIDO"), (Linhas{{"NULL"}}));
}

TEST_F(OrderFormTest, TheMinimumPerSpeciesStopsASaveAndOnLeavingMayDiscardTheItems)
{
    // Species 3 ("DP") with a minimum of 1500 for agent 20, and linked to client 10.
    Executa(
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (3, 'Depósito', "
        "'DP');\n"
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, PEDIDO_MINIMO) "
        "VALUES (20, 3, 1500);\n"
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (10, 3);");
    const std::string texto =
        "O Valor do pedido está abaixo do valor mínimo ( 1.500,00 ) para a Espécie Pagamento ( 3 )!";
    const std::string cabecalho = "SELECT SEQUENCIAL_PEDIDO, ID_ESPECIE_COBRANCA, OBS_CONT FROM KAVRO_VEN.PEDIDO";
    NoPedido(300,
             [&](TF_DigitacaoPedidoDetalhe& f) {
                 f.especie_pagamento_cliente = 0;  // the agent's minimum applies
                 f.GravandoPedido = true;
                 f.permiteFechar = true;
                 f.FechandoPedido = true;
                 dialogs.Answer(texto, mrOk);
                 // 300 is below 1500. The check shows the message, aborts, and clears the save and
                 // close flags.
                 EXPECT_THROW(f.ValidaPedidoMinimoEspecie(), EAbort);
                 EXPECT_FALSE(f.GravandoPedido);
                 EXPECT_FALSE(f.permiteFechar);
                 EXPECT_FALSE(f.FechandoPedido);
                 EXPECT_TRUE(f.exibeMensagem);

                 // With the client's own species the minimum is skipped, and no abort happens.
                 f.especie_pagamento_cliente = 1;
                 f.GravandoPedido = true;
                 f.ValidaPedidoMinimoEspecie();
                 EXPECT_TRUE(f.exibeMensagem) << "a client's own species is not compared";
                 f.especie_pagamento_cliente = 0;

                 // When leaving, the message asks whether to keep typing. OK keeps the form and
                 // its item and clears sair.
                 f.sair = true;
                 dialogs.Answer(texto + "\rDeseja continuar digitando o pedido?", mrOk);
                 EXPECT_THROW(f.ValidaPedidoMinimoEspecie(), EAbort);
                 EXPECT_FALSE(f.sair);
                 EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO"), (Linhas{{"1"}}));

                 // Cancel lets the form close, and the item's removal survives the rollback of the
                 // form's connection.
                 f.sair = true;
                 f.GravandoPedido = true;
                 dialogs.Answer(texto + "\rDeseja continuar digitando o pedido?", mrCancel);
                 f.ValidaPedidoMinimoEspecie();
                 EXPECT_TRUE(f.permiteFechar);
                 EXPECT_FALSE(f.exibeMensagem);
                 Lista().MainTable->GetConnection().Rollback();
                 EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO"), (Linhas{{"0"}}));
                 // Leaving runs the check once more: with the client's species it lets the form go.
                 f.especie_pagamento_cliente = 1;
             },
             {{"ID_ESPECIE_COBRANCA", "3"}});
    // Only the items went; species and note are unchanged.
    EXPECT_EQ(Consulta(cabecalho), (Linhas{{"50", "3", "NULL"}})) << "the header stays as it was";
}

TEST_F(OrderFormTest, AnItemExpeditedWithoutQuantitySkipsTheMinimumAndTheHeaderIsStored)
{
    // Agent 20's minimum of 1500 against an order of 100.
    Executa("UPDATE KAVRO_FIN.ESPECIE_COBRANCA_REPRES SET PEDIDO_MINIMO = 1500 WHERE CODIGO_REPRESENTANTE = 20;");
    Pedido(50, {});
    // An item marked as expedited with quantity 0.
    Item(50, 3, 100, {{"EXPEDIDO", "1"}, {"QUANTIDADE_EXPEDIDO", "0"}});
    AlteraPedido(50, [&](FormDriver& d) {
        TF_DigitacaoPedidoDetalhe& f = *F_DigitacaoPedidoDetalhe;
        PreencheCabecalho();
        Lista().MainTable->FieldByName("OBS_CONT")->SetAsString("Filial 2");
        f.especie_pagamento_cliente = 0;  // the agent's minimum applies
        f.GravandoPedido = true;
        // No abort despite 100 being below 1500: the expedited item is counted and the minimum is
        // skipped.
        f.ValidaPedidoMinimoEspecie();
        EXPECT_EQ(f.qtd_item_expedido, 1);
        EXPECT_TRUE(f.permiteFechar);
        // The header stays in edit, and leaving stores it without any message being shown.
        EXPECT_EQ(Lista().MainTable->State(), dsEdit);
        d.Click("B_Sair");
    });
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(Consulta("SELECT OBS_CONT FROM KAVRO_VEN.PEDIDO"), (Linhas{{"Filial 2"}}));
}

TEST_F(OrderFormTest, ThePaymentConditionIsOpenOnlyWithoutItemsAndTheDeliveryDateFollowsItsBox)
{
    Pedido(50, {{"DATA_ENTREGA", "TRUNC(SYSDATE) + 2"}});
    AlteraPedido(50, [&](FormDriver& d) {
        TF_DigitacaoPedidoDetalhe& f = *F_DigitacaoPedidoDetalhe;
        // With no items the payment condition can be changed, shown on a window-coloured field.
        f.HabilitaCondicaoPagamento();
        EXPECT_TRUE(f.DBEdit6->Enabled());
        EXPECT_TRUE(f.B_CondicaoPagamento->Enabled());
        EXPECT_EQ(f.DBEdit6->Color(), clWindow);
        // Inserted straight into the database; QuantidadeItensPedido counts it at once.
        Item(50, 1, 10);
        EXPECT_EQ(f.QuantidadeItensPedido(50), 1);
        // One item locks the condition and greys the field with clMenu.
        f.HabilitaCondicaoPagamento();
        EXPECT_FALSE(f.DBEdit6->Enabled());
        EXPECT_FALSE(f.B_CondicaoPagamento->Enabled());
        EXPECT_EQ(f.DBEdit6->Color(), clMenu);

        // Checking the box enables the delivery date and keeps its value.
        f.CheckBox1->SetChecked(true);
        f.HabilitaDataEntrega();
        EXPECT_TRUE(f.AdrockDBDateTimeEdit1->Enabled());
        EXPECT_FALSE(Lista().MainTable->FieldByName("DATA_ENTREGA")->IsNull());
        // Unchecking disables and greys the date and clears the stored value.
        f.CheckBox1->SetChecked(false);
        f.HabilitaDataEntrega();
        EXPECT_FALSE(f.AdrockDBDateTimeEdit1->Enabled());
        EXPECT_EQ(f.AdrockDBDateTimeEdit1->Color(), clMenu);
        EXPECT_TRUE(Lista().MainTable->FieldByName("DATA_ENTREGA")->IsNull());
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        d.Click("B_Sair");
    });
}

TEST_F(OrderFormTest, TheItemToolsCarryTheirHintsAndMenuCaptions)
{
    Pedido(50);
    Item(50, 10, 10);
    // The form is opened on order 50, which has one item, so the item tools apply.
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        const std::pair<TControl*, const char*> dicas[] = {
            {f.B_Adiciona, "Inclui Itens Pedido"},
            {f.B_Altera, "Altera Itens Pedido"},
            {f.B_Exclui, "Exclui Itens Pedido"},
            {f.btnListaCortesProdutos, "Lista de Cortes de Produtos"},
            {f.btnCortarProdutoPedido, "Cortar Produto do Pedido"},
            {f.btnLiberarPrecoVenda, "Liberar Preço de Venda"},
            {f.B_AdicionaItens, "Inclui Produto do Boletim de Ocorrência"},
            {f.b_Composicao, "Inclui Produto Composição"},
            {f.btnSituacaoPagamento, "Consultar Histórico das Transações de Pagamento"},
        };
        for (const auto& [controle, dica] : dicas) {
            EXPECT_EQ(controle->Hint(), dica) << controle->Name();
        }
        const std::pair<TMenuItem*, const char*> itens[] = {
            {f.Adiciona2, "&Adiciona"},
            {f.Modifica2, "&Modifica"},
            {f.Exclui2, "Exclui"},
            {f.ListadeCortesdeProdutos1, "Lista de Cortes de Produtos"},
            {f.CortarProduto1, "Cortar Produto"},
            {f.IncluirProdutoBoletim1, "Incluir Produto do Boletim Ocorrência"},
            {f.IncluirProdutoComposicao1, "Incluir Produto Composição"},
        };
        for (const auto& [item, titulo] : itens) {
            EXPECT_EQ(item->Caption(), titulo) << item->Name();
        }
        // The menu follows its button: a disabled button's entry does nothing either.
        f.B_Exclui->SetEnabled(false);
        EXPECT_FALSE(f.Exclui2->Enabled());
        f.B_Exclui->SetEnabled(true);
        EXPECT_TRUE(f.Exclui2->Enabled());
        // "&Modifica" is an entry of its own, with no handler: it opens no item (the modal driver
        // would fail the test on an item form nobody scripted).
        ASSERT_TRUE(f.B_Altera->Enabled());
        // The entry is clicked as a menu item; the item query stays in browse.
        d.Menu("Modifica2");
        EXPECT_EQ(f.Q_Item_Pedido->State(), dsBrowse);
    });
}

TEST_F(OrderFormTest, TheSmallHelpersAnswerAsTheyAlwaysDid)
{
    NoPedido(0, [&](TF_DigitacaoPedidoDetalhe& f) {
        // Two decimals: 1.235 gives 1.24 and 1.234 gives 1.23, while -1.236 gives -1.23, toward
        // zero.
        EXPECT_DOUBLE_EQ(f.Truncar(1.235), 1.24);
        EXPECT_DOUBLE_EQ(f.Truncar(1.234), 1.23);
        EXPECT_DOUBLE_EQ(f.Truncar(-1.236), -1.23);
        // Follows UTILIZA_TABELA_PRECO: false until it is set to 1.
        EXPECT_FALSE(f.ValidaTabelaPreco());
        Executa("UPDATE KAVRO.CONFIG_KAVRO SET UTILIZA_TABELA_PRECO = 1;");
        EXPECT_TRUE(f.ValidaTabelaPreco());
    });
}

}  // namespace
