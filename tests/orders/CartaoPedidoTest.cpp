// The card-payment link an order gets when it is closed, through the checkout's stand-in client and
// through the real client over a loopback service, and the history of its card transactions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "grid/DataController.h"
#include "grid/TableView.h"
#include "orders/U_HistoricoTransacaoPagamento.h"
#include "shell/U_Datamodule_Library.h"
#include "support/CheckoutFalso.h"
#include "support/FakeService.h"
#include "support/GridExpect.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"

using nettest::Reply;
using pedidostest::PedidosTest;

namespace {

class CartaoPedidoTest : public PedidosTest {
protected:
    // Order 12345 paid by card (species 2), its one item worth 100.
    void PedidoCartao(const char* integracao)
    {
        // Sets species 2's integration type by splicing the argument straight into the statement,
        // so callers pass a numeric literal, "0" or "1". It then links code 10 to species 2. A
        // test that calls this twice on one database must first delete that link row, as the loop
        // in the first test does.
        Executa(std::string("UPDATE KAVRO_FIN.ESPECIE_COBRANCA SET TIPO_INTEGRACAO_API = ") + integracao +
                " WHERE ID_ESPECIE_COBRANCA = 2;\n"
                "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (10, 2);");
        Pedido(12345, {{"ID_ESPECIE_COBRANCA", "2"}});
        Item(12345, 1, 100);
    }
    // Reads FECHADO of order 12345 as text. The double at(0) throws std::out_of_range when the
    // order row is missing, so a call made before PedidoCartao ends the test with an exception
    // instead of a mismatch.
    [[nodiscard]] std::string Fechado()
    {
        return Consulta("SELECT FECHADO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 12345").at(0).at(0);
    }
};

// With integration "0" no checkout call is expected, and with "1" exactly one CriarLinkPagamento
// for 12345 is expected. In both cases the order ends with FECHADO "1", so the species only
// decides whether a link is requested, not whether the order closes.
TEST_F(CartaoPedidoTest, ClosingACardOrderCreatesItsLinkOnlyForASpeciesOfTheCheckout)
{
    struct Caso {
        const char* integracao;
        std::vector<std::string> chamadas;
    };
    for (const Caso& c : {Caso{"0", {}}, Caso{"1", {"CriarLinkPagamento 12345"}}}) {
        SCOPED_TRACE(c.integracao);
        // Items, orders and species-2 link rows are wiped so that the second pass's PedidoCartao
        // starts from the same rows as the first.
        Executa(
            "DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;\n"
            "DELETE FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE ID_ESPECIE_COBRANCA = 2;");
        PedidoCartao(c.integracao);
        // Declared inside the loop, so the calls and counters compared below belong to this pass
        // only.
        CheckoutFalso checkout;
        AlteraPedido(12345, [&](FormDriver& d) {
            d.Click("B_FecharPedido");
            // A modal result other than mrNone means the form ended itself after the close.
            EXPECT_NE(d.Form().ModalResult(), mrNone) << "a closed order closes the form";
        });
        EXPECT_EQ(checkout.chamadas, c.chamadas);
        // Clients created match the expected calls, 0 or 1. Each one is also released, so
        // liberados must equal criados.
        EXPECT_EQ(checkout.criados, static_cast<int>(c.chamadas.size()));
        EXPECT_EQ(checkout.liberados, checkout.criados);
        EXPECT_EQ(Fechado(), "1");
    }
}

TEST_F(CartaoPedidoTest, ACheckoutRefusalStopsTheCloseWithItsTextAfterTheHeaderWasStored)
{
    PedidoCartao("1");
    CheckoutFalso checkout;
    checkout.respostas["CriarLinkPagamento"] = {"Pedido não foi encontrado, Verifique.", "", ""};
    std::string erro;
    // Every error form during this test has its Memo1 text captured and is dismissed through
    // SpeedButton1, so the click below returns instead of blocking.
    modals.On("TF_Erro", [&](FormDriver& e) {
        erro = e.Text("Memo1");
        e.Click("SpeedButton1");
    });
    NaTela(12345, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        // The header is edited before the click. The query at 79 then shows the edited value
        // stored even though the close was refused afterwards.
        Lista().MainTable->FieldByName("PEDIDO_CLIENTE")->SetAsString("PC-9");
        d.Click("B_FecharPedido");
        // The close button keeps its caption, so the form did not move past the failed close.
        EXPECT_EQ(f.B_FecharPedido->Caption(), "&Fechar");
        EXPECT_EQ(Consulta("SELECT PEDIDO_CLIENTE FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 12345"),
                  (pedidostest::Linhas{{"PC-9"}}));
    });
    EXPECT_EQ(erro, "Falha tratada: Erro ao comunicar com a Cielo \rPedido não foi encontrado, Verifique.");
    // The client is released once even though the checkout refused.
    EXPECT_EQ(checkout.liberados, 1);
    EXPECT_EQ(Fechado(), "0");
    // A refused close never reaches the distribution package.
    EXPECT_TRUE(Db().Code().Calls("KAVRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE").empty());
}

// The real checkout client: its own login as the session user with the role enabled, the API on a
// loopback service with a token still valid, and the order's amount to pre-authorise, 100.
class CheckoutRealTest : public CartaoPedidoTest {
protected:
    // Order matters: the base SetUp prepares the database first. VEND1's password and the
    // session's PASSWORD parameter are set to the same value so the client's own login succeeds,
    // and the role gets its password from the environment variable set just before.
    void SetUp() override
    {
        CartaoPedidoTest::SetUp();
        // The final 1 overwrites any value already present. TearDown unsets the variable after the
        // base teardown.
        setenv("KAVRO_ROLE_PASSWORD", "senha-do-papel", 1);
        Executa("ALTER USER VEND1 IDENTIFIED BY \"senha-vend1\";");
        Db().CreateRole("KAVRO_USER", "senha-do-papel");
        Db().GrantRole("KAVRO_USER", "VEND1");
        DataModule_Library->Database1->Params().SetValues("PASSWORD", "senha-vend1");
        oracle::StoredCode& code = Db().Code();
        // Returns 100 for any order. A link's price is checked against this amount, read in cents:
        // price 10000 / 100 = 100,00 matches, while price 1 gives 0,01 and is refused at 178.
        code.Register(oracle::Function("KAVRO_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO",
                                       {oracle::In("P_SEQUENCIAL_PEDIDO")}, oracle::DataType::Number,
                                       [](oracle::Call&) { return Variant(100); }));
        // Both procedures take only the order number and do nothing, so closing can call them
        // without side effects.
        for (const char* nome : {"KAVRO_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO",
                                 "KAVRO_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO"}) {
            code.Register(oracle::Procedure(nome, {oracle::In("P_SEQUENCIAL_PEDIDO")}, [](oracle::Call&) {}));
        }
        // The service must exist before the INSERT below, because its Url() is written into the
        // API's URL column.
        servico = std::make_unique<nettest::FakeService>();
        // The token is valid until SYSDATE + 1, one day ahead. The resource name
        // CriarLinkPagamento maps to 'links', the path the tests answer as POST /links. Species 2
        // is tied to API 1.
        Executa(
            "INSERT INTO KAVRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, TOKEN, "
            "VALIDADE_TOKEN) VALUES (1, 'Cielo Checkout', '" +
            servico->Url() +
            "', 'cliente', 'segredo', 'tok', SYSDATE + 1);\n"
            "INSERT INTO KAVRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
            "STORED_PROCEDURE) VALUES (1, 1, 'CriarLinkPagamento', 'links');\n"
            "UPDATE KAVRO_FIN.ESPECIE_COBRANCA SET ID_INTEGRACAO_API = 1 WHERE ID_ESPECIE_COBRANCA = 2;");
        // This runs after species 2 received its API id, and it sets integration type 1 on that
        // same row.
        PedidoCartao("1");
        // Always, unlike On, keeps catching error forms, so erros holds every error shown and a
        // test can require exactly one.
        modals.Always("TF_Erro", [this](FormDriver& e) {
            erros.push_back(e.Text("Memo1"));
            e.Click("SpeedButton1");
        });
    }
    void TearDown() override
    {
        // The service is destroyed before the base teardown, while the environment variable is
        // still set.
        servico.reset();
        CartaoPedidoTest::TearDown();
        unsetenv("KAVRO_ROLE_PASSWORD");
    }
    // The order's link, its card situation and whether it is closed; the validity recorded.
    [[nodiscard]] pedidostest::Linhas Link()
    {
        // Columns holding nothing come back as the text "NULL", as 194 expects.
        return Consulta(
            "SELECT ID_LINK, URL_LINK, CARTAO_SITUACAO, FECHADO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 12345");
    }

    std::unique_ptr<nettest::FakeService> servico;
    // Memo1 text of each error form shown, in display order; tests clear it between passes.
    std::vector<std::string> erros;
};

// An expiration given as a date with no time of day is recorded at 00:00 of that day. The history
// row holds the value 100, the pre-authorised amount, not the price 10000.
TEST_F(CheckoutRealTest, ALinkExpiringOnADateAloneIsRecordedAndTheOrderCloses)
{
    servico->On(
        "POST", "/links",
        Reply{201, R"({"id":"L9","shortUrl":"https://cielo.test/l9","price":10000,"expirationDate":"2024-06-20"})",
              "application/json"});
    AlteraPedido(12345, [&](FormDriver& d) {
        d.Click("B_FecharPedido");
        EXPECT_NE(d.Form().ModalResult(), mrNone) << "a closed order closes the form";
    });
    // No error form appeared, and the link's situation became "P" with the order closed.
    EXPECT_TRUE(erros.empty());
    EXPECT_EQ(Link(), (pedidostest::Linhas{{"L9", "https://cielo.test/l9", "P", "1"}}));
    EXPECT_EQ(Consulta("SELECT TO_CHAR(VIGENCIA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI'), VALOR FROM "
                       "KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO WHERE SEQUENCIAL_PEDIDO = 12345"),
              (pedidostest::Linhas{{"20/06/2024 00:00", "100"}}));
}

// A failed checkout stops the close with one error form: the status and a short reason, not the
// server's page nor the JSON around the message; the order keeps no link and stays open.
TEST_F(CheckoutRealTest, AFailedCheckoutStopsTheCloseWithOneShortMessage)
{
    // With gravando set, the pass clicks B_Grava and answers "Fechar o pedido?" with yes instead
    // of clicking B_FecharPedido.
    struct Caso {
        const char* nome;
        Reply resposta;
        std::string mensagem;
        bool gravando = false;  // saved and closed through "Fechar o pedido?"
    };
    // A 500 reply with an HTML body. The expected message keeps only the status line and the page
    // title, not the body's text.
    const Reply pagina{500,
                       "<html><head><title>Erro interno</title></head><body><pre>at Cielo.Api...</pre></body></html>",
                       "text/html"};
    const Caso casos[] = {
        {"a server error page", pagina, "Erro ao executar: HTTP 500 Internal Server Error: Erro interno"},
        {"a server error page on saving", pagina, "Erro ao executar: HTTP 500 Internal Server Error: Erro interno",
         true},
        {"a link that is a script",
         Reply{201, R"j({"id":"L9","shortUrl":"javascript:alert(1)","price":10000})j", "application/json"},
         "Retorno da API com o campo shortUrl que não é um endereço http ou https."},
        {"a link for another amount",
         Reply{201, R"({"id":"L9","shortUrl":"https://cielo.test/l9","price":1})", "application/json"},
         "O valor do link de pagamento (R$ 0,01) difere do valor enviado (R$ 100,00); o link não foi registrado. "
         "Verifique."},
    };
    // The four cases run in sequence on the same open order, each preceded by its own reply.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cleared so that 193 sees only the errors of this pass.
        erros.clear();
        servico->On("POST", "/links", c.resposta);
        if (c.gravando) {
            // Only the saving path asks this question. Answering yes makes saving go on into the
            // close.
            dialogs.Answer("Fechar o pedido?", mrYes);
        }
        NaTela(12345, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
            d.Click(c.gravando ? "B_Grava" : "B_FecharPedido");
            EXPECT_EQ(f.B_FecharPedido->Caption(), "&Fechar");
        });
        // Exactly one error per pass: the fixed prefix, a carriage return, then the case's short
        // message.
        EXPECT_EQ(erros, (std::vector<std::string>{"Falha tratada: Erro ao comunicar com a Cielo \r" + c.mensagem}));
        // No link id, no URL, no card situation, and the order still open.
        EXPECT_EQ(Link(), (pedidostest::Linhas{{"NULL", "NULL", "NULL", "0"}}));
    }
}

// With ORDER_NUMBER_LINK set, removal throws. Once it is cleared, the call returns false. Only one
// ExcluirLinkPagamento is recorded, so the refused call never reached the checkout.
TEST_F(CartaoPedidoTest, RemovingTheLinkIsRefusedOnceAPaymentWentThroughTheLink)
{
    PedidoCartao("1");
    Executa("UPDATE KAVRO_VEN.PEDIDO SET ORDER_NUMBER_LINK = 'ON-1' WHERE SEQUENCIAL_PEDIDO = 12345;");
    CheckoutFalso checkout;
    NaTela(12345, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        // The cast discards the nodiscard result; only the exception matters here.
        EXPECT_THROW((void)f.ExcluiSuperLinkCartao(), Exception);
        Executa("UPDATE KAVRO_VEN.PEDIDO SET ORDER_NUMBER_LINK = NULL WHERE SEQUENCIAL_PEDIDO = 12345;");
        EXPECT_FALSE(f.ExcluiSuperLinkCartao());
    });
    EXPECT_EQ(checkout.chamadas, (std::vector<std::string>{"ExcluirLinkPagamento 12345"}));
}

// Row 2, the later one, is inserted before row 1. Operation 'A' shows as "Pré-Autorização Crédito"
// and 'C' as "Cancelamento". Status 8 shows as "Chargeback" and 5 as "Cancelado". Reason '57' is
// looked up in MOTIVO_AUTORIZACAO_PAGAMENTO, and a NULL reason shows empty. The value 1500 shows
// as "1.500,00". Order 60 gets no rows.
TEST_F(CartaoPedidoTest, TheHistoryShowsTheTransactionsInTimeOrderWithTheirTexts)
{
    PedidoCartao("1");
    Pedido(60, {{"ID_ESPECIE_COBRANCA", "2"}});
    Executa(
        "INSERT INTO KAVRO_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO (CODIGO_RESPOSTA, SIGNIFICADO) VALUES ('57', "
        "'Cartão expirado');\n"
        "INSERT INTO KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
        "OPERACAO, DATA, DATA_EVENTO, VALOR, STATUS, MOTIVO) VALUES (2, 12345, 'C', DATE '2024-06-11', DATE "
        "'2024-06-11', 1500, 5, NULL);\n"
        "INSERT INTO KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
        "OPERACAO, DATA, DATA_EVENTO, VALOR, STATUS, MOTIVO) VALUES (1, 12345, 'A', DATE '2024-06-10', DATE "
        "'2024-06-10', 1500, 8, '57');");
    std::vector<std::vector<std::string>> linhas;
    // The first of two handlers for this form serves the opening from order 12345. The one at 239
    // serves the opening from order 60.
    modals.On("F_HistoricoTransacaoPagamento", [&](FormDriver& h) {
        auto& historico = static_cast<TF_HistoricoTransacaoPagamento&>(h.Form());
        EXPECT_EQ(historico.Caption(), "Histórico Transação Pagamento");
        EXPECT_TRUE(GridShows(
            *historico.cxGridTransacaoDBTV,
            {"Operação", "Data", "Data Evento", "Vigência", "Valor", "Status", "Motivo"},
            {{"Pré-Autorização Crédito", "10/06/2024", "10/06/2024", "", "1.500,00", "Chargeback", "Cartão expirado"},
             {"Cancelamento", "11/06/2024", "11/06/2024", "", "1.500,00", "Cancelado", ""}}));
        // The reason is read, over as many lines as it takes, and never typed into.
        const TcxGridColumnProperties& motivo = historico.cxGridTransacaoDBTVMOTIVO->Properties();
        EXPECT_TRUE(motivo.IsMemo());
        EXPECT_TRUE(motivo.ReadOnly());
        h.Click("B_Sair");
    });
    modals.On("F_HistoricoTransacaoPagamento", [&](FormDriver& h) {
        auto& historico = static_cast<TF_HistoricoTransacaoPagamento&>(h.Form());
        EXPECT_EQ(historico.cxGridTransacaoDBTV->DataController().RecordCount(), 0);
        h.Click("B_Sair");
    });
    NaTela(12345, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) { d.Click("btnSituacaoPagamento"); });
    // Once the history form closes, its global pointer is cleared.
    EXPECT_EQ(F_HistoricoTransacaoPagamento, nullptr);
    // Order 60 has no history rows, so its form opens with an empty grid.
    NaTela(60, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) { d.Click("btnSituacaoPagamento"); });
}

}  // namespace
