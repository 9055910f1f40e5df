// The cancellation and move dialogs as the order list opens them: the reason the user must choose,
// the order package's cancellation with the server's time, the card payment voided and its link
// deleted at the checkout (or the cancellation stopped by any failure of the checkout), and the move to
// another company the user may work in.
#include <gtest/gtest.h>

#include "framework/U_Erro.h"
#include "grid/Grid.h"
#include "grid/GridInput.h"
#include "orders/U_DigitacaoPedidoCancelamento.h"
#include "orders/U_DigitacaoPedidoMover.h"
#include "rtl/SysUtils.h"
#include "support/CheckoutFalso.h"
#include "support/DataControls.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"

using pedidostest::Colunas;
using pedidostest::Linhas;
using pedidostest::PedidosTest;
using pedidostest::Servidor;

namespace {

using Strings = std::vector<std::string>;

// Reason 1 is inserted alongside two user reasons, but the dialog leaves it out of its choices
// (see the first test).
class OrderDialogsTest : public PedidosTest {
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        Executa(
            "INSERT INTO KAVRO_VEN.MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) VALUES (1, "
            "'Cancelamento automático');\n"
            "INSERT INTO KAVRO_VEN.MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) VALUES (2, "
            "'Cliente desistiu');\n"
            "INSERT INTO KAVRO_VEN.MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) VALUES (3, "
            "'Preço recusado');");
    }
    FormDriver Tela() { return FormDriver(Lista()); }
    // "&Cancela" on order `pedido` of today's list, confirmed; `script` acts on the dialog.
    void Cancela(int pedido, const FormScript& script)
    {
        // The list is searched and placed on the order before the click. The confirmation answer
        // and the dialog script must be registered first, because the click shows both modally.
        FormDriver(Lista()).Click("B_Localiza");
        ASSERT_TRUE(Lista().MainTable->Locate("SEQUENCIAL_PEDIDO", Variant(pedido)));
        dialogs.Answer("Deseja cancelar o pedido selecionado ?", mrYes);
        modals.On("TF_DigitacaoPedidoCancelamento", script);
        Tela().Click("B_Cancela");
    }
    // The cancellation time is read to the second, so it can be compared with the server's fixed
    // time.
    [[nodiscard]] Linhas Cancelamento(int pedido)
    {
        return Consulta(
            "SELECT SITUACAO, TO_CHAR(DATA_CANCELAMENTO, 'DD/MM/YYYY HH24:MI:SS'), SEQUENCIAL_MOTIVO_CANCELAMENTO, "
            "USUARIO_CANCELAMENTO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
            std::to_string(pedido));
    }
    // These are the recorded calls to the order package's cancel procedure; an empty result means
    // the order was not cancelled.
    [[nodiscard]] std::vector<oracle::RecordedCall> Cancelamentos()
    {
        return Db().Code().Calls("KAVRO_VEN.PKG_PEDIDO.CANCELAR");
    }
};

TEST_F(OrderDialogsTest, AReasonMustBeChosenAndTheOrderIsCancelledWithTheServersTime)
{
    Pedido(1001, {{"FECHADO", "1"}});
    // The order has no card species, so the fake checkout must never be created (criados stays 0).
    CheckoutFalso checkout;
    Cancela(1001, [&](FormDriver& d) {
        auto& motivo = d.Find<TDBLookupComboBox>("cmbMotivo");
        // The choices are a blank entry followed by reasons 2 and 3; reason 1 is not offered, and
        // the blank entry has key 0.
        EXPECT_EQ(motivo.ListTexts(), (Strings{" ", "Cliente desistiu", "Preço recusado"}));
        EXPECT_EQ(VarToStr(motivo.KeyValue()), "0");
        // Confirming with key 0 shows the warning (answered Ok), leaves the dialog open and
        // cancels nothing.
        dialogs.Answer(mrOk);
        d.Click("btnConfirmar");
        EXPECT_TRUE(MessagesAre(dialogs, {{mtConfirmation, "Deseja cancelar o pedido selecionado ?"},
                                          {mtWarning, "É Necessário Informar o Motivo de Cancelamento!"}}));
        EXPECT_EQ(d.Form().ModalResult(), mrNone);
        EXPECT_TRUE(Cancelamentos().empty());
        DataControls(d).PickKey("cmbMotivo", Variant(3));
        d.Click("btnConfirmar");
    });
    const auto chamadas = Cancelamentos();
    ASSERT_EQ(chamadas.size(), 1U);
    EXPECT_EQ(chamadas[0].args.at(0).AsFloat(), 1001);
    // The cancellation time passed to the package is the server's clock, not the workstation's.
    EXPECT_EQ(chamadas[0].args.at(1).AsDateTime(), Servidor());
    EXPECT_EQ(chamadas[0].args.at(2).AsFloat(), 3);
    // Read on another session: the block committed.
    EXPECT_EQ(Cancelamento(1001), (Linhas{{"C", "12/06/2024 10:00:00", "3", "VEND1"}}));
    EXPECT_EQ(checkout.criados, 0);
    // The list reopened on the order, now cancelled.
    EXPECT_EQ(Lista().MainTable->FieldByName("SITUACAO_PED")->AsString(), "Cancelado");
    EXPECT_FALSE(Lista().B_Cancela->Enabled());
}

TEST_F(OrderDialogsTest, AnOrderPaidByCardIsVoidedAtTheCheckoutBeforeItIsCancelled)
{
    // idLink and orderNumber are stored on the order, with empty meaning NULL; respostas scripts
    // the checkout answers by method name; chamadas lists the expected checkout calls in order.
    struct Caso {
        const char* nome;
        bool integrada;  // the card species works with the checkout
        const char* idLink;
        const char* orderNumber;
        std::map<std::string, RespostaCheckout> respostas;
        Strings chamadas;
        bool cancelado;
        std::string erro;  // what the error form shows
    };
    const RespostaCheckout ok;
    // Traced: with an order number already stored, no payment query is made and the void comes
    // before the link deletion; without one, the payments are queried first, a found number leads
    // to the void, and no number leads to the link deletion only. Any failure stops the sequence
    // and leaves the order active.
    const Caso casos[] = {
        {"payment read already",
         true,
         "L1",
         "ON9",
         {},
         {"CancelarTransacao 1001", "ExcluirLinkPagamento 1001"},
         true,
         ""},
        {"payment found at the checkout",
         true,
         "L1",
         "",
         {{"ConsultarPagamentoIDLink", {"OK", R"({"payments":[{"orderNumber":"ON7"}]})", ""}}},
         {"ConsultarPagamentoIDLink 1001", "CancelarTransacao 1001", "ExcluirLinkPagamento 1001"},
         true,
         ""},
        {"no payment yet",
         true,
         "L1",
         "",
         {{"ConsultarPagamentoIDLink", {"OK", R"({"links":[]})", ""}}},
         {"ConsultarPagamentoIDLink 1001", "ExcluirLinkPagamento 1001"},
         true,
         ""},
        {"void refused",
         true,
         "L1",
         "ON9",
         {{"CancelarTransacao", {"Falha", "", ""}}},
         {"CancelarTransacao 1001"},
         false,
         "Erro cancelamento Cielo (CancelarTransacao) \rFalha"},
        {"voided already",
         true,
         "L1",
         "ON9",
         {{"CancelarTransacao", {"A Transação já está cancelado no sistema Cielo, Verifique.", "", ""}}},
         {"CancelarTransacao 1001", "ExcluirLinkPagamento 1001"},
         true,
         ""},
        // The number is searched through each list's first element: an empty list, or an answer
        // nested past the limit, gives none, and the order is cancelled as without a payment.
        {"an empty list before the number",
         true,
         "L1",
         "",
         {{"ConsultarPagamentoIDLink", {"OK", R"({"links":[],"orderNumber":"ON7"})", ""}}},
         {"ConsultarPagamentoIDLink 1001", "ExcluirLinkPagamento 1001"},
         true,
         ""},
        {"an answer nested 35 000 deep",
         true,
         "L1",
         "",
         {{"ConsultarPagamentoIDLink",
           {"OK", "{\"a\":" + std::string(35000, '[') + std::string(35000, ']') + ",\"orderNumber\":\"ON7\"}", ""}}},
         {"ConsultarPagamentoIDLink 1001", "ExcluirLinkPagamento 1001"},
         true,
         ""},
        {"payments query fails",
         true,
         "L1",
         "",
         {{"ConsultarPagamentoIDLink", {"", "", "timeout"}}},
         {"ConsultarPagamentoIDLink 1001"},
         false,
         "Erro cancelamento Cielo (ConsultarPagamentoIDLink) \rtimeout"},
        // While the checkout cannot answer, a link may still take a payment: nothing is cancelled.
        {"payments query answers a failure",
         true,
         "L1",
         "",
         {{"ConsultarPagamentoIDLink", {"Falha ao gerar novo token.", "", ""}}},
         {"ConsultarPagamentoIDLink 1001"},
         false,
         "Erro cancelamento Cielo (ConsultarPagamentoIDLink) \rFalha ao gerar novo token."},
        {"payments query answers the connection's error",
         true,
         "L1",
         "",
         {{"ConsultarPagamentoIDLink",
           {R"({"status":"Erro","message":"Falha na conexão: conexão recusada"})", "", ""}}},
         {"ConsultarPagamentoIDLink 1001"},
         false,
         "Erro cancelamento Cielo (ConsultarPagamentoIDLink) \rFalha na conexão: conexão recusada"},
        {"link deletion refused",
         true,
         "L1",
         "ON9",
         {{"ExcluirLinkPagamento", {"Link inexistente", "", ""}}},
         {"CancelarTransacao 1001", "ExcluirLinkPagamento 1001"},
         false,
         "Erro cancelamento Cielo(ExcluirLinkPagamento) \rLink inexistente"},
        {"link deletion fails",
         true,
         "L1",
         "ON9",
         {{"ExcluirLinkPagamento", {"", "", "sem rede"}}},
         {"CancelarTransacao 1001", "ExcluirLinkPagamento 1001"},
         false,
         "Erro cancelamento Cielo(ExcluirLinkPagamento) \rsem rede"},
        {"no link", true, "", "", {}, {}, true, ""},
        {"card species the checkout does not handle", false, "L1", "ON9", {}, {}, true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with no orders, and species 2 is switched between working with the
        // checkout and not.
        Executa("DELETE FROM KAVRO_VEN.PEDIDO;\nUPDATE KAVRO_FIN.ESPECIE_COBRANCA SET TIPO_INTEGRACAO_API = " +
                std::string(c.integrada ? "1" : "NULL") + " WHERE ID_ESPECIE_COBRANCA = 2;");
        // Turns an empty value into SQL NULL and anything else into a quoted literal for Pedido's
        // column values.
        auto texto = [](const char* v) { return *v == '\0' ? std::string("NULL") : "'" + std::string(v) + "'"; };
        Pedido(1001, {{"FECHADO", "1"},
                      {"ID_ESPECIE_COBRANCA", "2"},
                      {"ID_LINK", texto(c.idLink)},
                      {"ORDER_NUMBER_LINK", texto(c.orderNumber)}});
        // Calls and shown dialogs are cleared, so each case's checks see only what that case did.
        Db().Code().ClearCalls();
        dialogs.ClearShown();
        CheckoutFalso checkout;
        checkout.respostas = c.respostas;
        std::string erro;
        // The error form is handled only when a failure is expected; its Memo1 text is copied
        // before it is closed.
        if (!c.erro.empty()) {
            modals.On("TF_Erro", [&erro](FormDriver& d) {
                erro = d.Text("Memo1");
                d.Click("SpeedButton1");
            });
        }
        Cancela(1001, [&](FormDriver& d) {
            DataControls(d).PickKey("cmbMotivo", Variant(2));
            d.Click("btnConfirmar");
            // A checkout failure leaves the dialog open.
            EXPECT_EQ(d.Form().ModalResult() == mrNone, !c.erro.empty());
            if (d.Form().ModalResult() == mrNone) {
                // A dialog left open by a checkout failure has to be closed with B_Sair, or the
                // modal would never return.
                d.Click("B_Sair");
            }
        });
        EXPECT_EQ(checkout.chamadas, c.chamadas);
        // One checkout object is created for each call, and each one is released again.
        EXPECT_EQ(checkout.criados, static_cast<int>(c.chamadas.size()));
        EXPECT_EQ(checkout.liberados, checkout.criados);
        EXPECT_EQ(Cancelamentos().size(), c.cancelado ? 1U : 0U);
        // A stopped cancellation leaves the order with situation "A".
        EXPECT_EQ(Cancelamento(1001)[0][0], c.cancelado ? "C" : "A");
        // The error form's text as the test shell's message package gives it.
        EXPECT_EQ(erro, c.erro.empty() ? "" : "Falha tratada: " + c.erro);
    }
}

TEST_F(OrderDialogsTest, TheMoveShowsTheOrderOffersTheOtherCompaniesAndMovesOnlyWhenConfirmed)
{
    // Company 3 is added and opened to VEND1, so the user can reach companies 2 and 3 besides the
    // current company 1.
    Executa(
        "INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (3, 'Açougue Central', 'SC');\n"
        "INSERT INTO KAVRO.EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('VEND1', 3);");
    Pedido(500, {{"FECHADO", "1"}});
    Item(500, 2, 10);
    Tela().Click("B_Localiza");
    modals.On("TF_DigitacaoPedidoMover", [&](FormDriver& d) {
        // The move dialog is owned by the order list.
        EXPECT_EQ(F_DigitacaoPedidoMover->Owner(), &Lista());
        for (const auto& [rotulo, texto] :
             std::vector<std::pair<const char*, const char*>>{{"txtEmpresa", "1 - ( 01) Frigorífico Alfa"},
                                                              {"txtPedido", "500"},
                                                              {"txtAgente", "20 - Agente Vinte"},
                                                              {"txtCliente", "10 - Mercado Dez"},
                                                              {"txtCategoria", "1 - Venda"},
                                                              {"txtTotalPedido", "20,00"}}) {
            EXPECT_EQ(d.Text(rotulo), texto) << rotulo;
        }
        auto& empresa = d.Find<TDBLookupComboBox>("ComboEmpresa");
        // The current company is not offered; company 3 comes first in the list and is
        // preselected.
        EXPECT_EQ(empresa.ListTexts(), (Strings{"( 03) Açougue Central", "( 02) Frigorífico Beta"}));
        EXPECT_EQ(VarToStr(empresa.KeyValue()), "3");
        DataControls(d).PickKey("ComboEmpresa", Variant(2));
        // Answering No to the confirmation keeps the dialog open and does not call the move
        // procedure; the later Yes makes the single call with order 500 and company 2.
        dialogs.Answer("O Pedido 500 será cancelado na Empresa 1 e será movido para a Empresa 2. Confirma a operação?",
                       mrNo);
        d.Click("B_Confirmar");
        EXPECT_EQ(d.Form().ModalResult(), mrNone);
        EXPECT_TRUE(Db().Code().Calls("KAVRO_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA").empty());
        dialogs.Answer(mrYes);
        d.Click("B_Confirmar");
    });
    Tela().Click("B_MoverPedido");
    const auto chamadas = Db().Code().Calls("KAVRO_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA");
    ASSERT_EQ(chamadas.size(), 1U);
    EXPECT_EQ(chamadas[0].args.at(0).AsFloat(), 500);
    EXPECT_EQ(chamadas[0].args.at(1).AsFloat(), 2);
    // The dialog's global pointer is cleared after it closes.
    EXPECT_EQ(F_DigitacaoPedidoMover, nullptr);
    // The demo package: cancelled here, copied with its items into company 2 under its numbering.
    EXPECT_EQ(Consulta("SELECT SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, SEQUENCIAL_PEDIDO_ORIGEM FROM "
                       "KAVRO_VEN.PEDIDO ORDER BY 1, 2"),
              (Linhas{{"500", "1", "C", "NULL"}, {"1001", "2", "A", "500"}}));
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO"), (Linhas{{"2"}}));
    // The list is not searched again.
    EXPECT_EQ(Lista().MainTable->FieldByName("SITUACAO")->AsString(), "A");
}

TEST_F(OrderDialogsTest, WithNoOtherCompanyTheMoveAsksForOneAndCallsNothing)
{
    // Without access to company 2, the user has no company besides the current one.
    Executa("DELETE FROM KAVRO.EMPRESA_USUARIO WHERE USERNAME = 'VEND1' AND CODIGO_EMPRESA = 2;");
    Pedido(1001, {{"FECHADO", "1"}});
    Tela().Click("B_Localiza");
    modals.On("TF_DigitacaoPedidoMover", [&](FormDriver& d) {
        // The list is empty, so confirming can only show the warning, and the dialog stays open
        // until B_Sair.
        EXPECT_TRUE(d.Find<TDBLookupComboBox>("ComboEmpresa").ListTexts().empty());
        dialogs.Answer(mrOk);
        d.Click("B_Confirmar");
        EXPECT_TRUE(MessagesAre(dialogs, {{mtWarning, "Informe a Empresa Destino!"}}));
        EXPECT_EQ(d.Form().ModalResult(), mrNone);
        d.Click("B_Sair");
    });
    Tela().Click("B_MoverPedido");
    EXPECT_TRUE(Db().Code().Calls("KAVRO_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA").empty());
}

}  // namespace
