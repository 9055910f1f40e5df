// The checkout operations as the order form and the cancellation dialog call them: the order's
// payment data, the checks before any request, the token kept or renewed, the request of each
// operation, and the answer applied to the order and its card-transaction history.
#include <gtest/gtest.h>

#include "CheckoutFixture.h"
#include "rtl/SysUtils.h"
#include "services/Cielo.API.Checkout.h"
#include "shell/U_Datamodule_Library.h"

using nettest::FakeService;
using nettest::Reply;

namespace servicostest {
namespace {

using Linhas_t = std::vector<std::vector<std::string>>;

class CieloTest : public CheckoutTest {
protected:
    void SetUp() override
    {
        CheckoutTest::SetUp();
        // The amount the link answers below were made for.
        valorPreAutorizacao = 150.5;
        cielo = NewForm<TCieloCheckout>(nullptr);
    }
    void TearDown() override
    {
        cielo->Free();
        CheckoutTest::TearDown();
    }
    Linhas_t Pedido()
    {
        return Linhas(
            "select id_link, url_link, order_number_link, situacao, cartao_situacao from kavro_ven.pedido where "
            "sequencial_pedido = 123");
    }
    Linhas_t Historico(const std::string& colunas = "operacao, valor, status")
    {
        return Linhas("select " + colunas +
                      " from kavro_ven.historico_transacao_cartao order by id_historico_transacao_cartao");
    }
    // The order as a capture or void finds it: a link, a checkout order number, an amount sent.
    void Enviado(double valorEnviado, double valorNotas, const char* cartao = "A")
    {
        oracle::Binds b{{"c", Variant(cartao)}, {"v", Variant(valorEnviado)}};
        Sql("UPDATE KAVRO_VEN.PEDIDO SET ID_LINK = 'L1', ORDER_NUMBER_LINK = 'ON1', CARTAO_SITUACAO = :c", b);
        Sql("INSERT INTO KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
            "OPERACAO, VALOR, STATUS) VALUES (KAVRO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, 123, 'P', :v, 2)",
            oracle::Binds{{"v", Variant(valorEnviado)}});
        if (valorNotas > 0) {
            Sql("INSERT INTO KAVRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (1, :v)",
                oracle::Binds{{"v", Variant(valorNotas)}});
            Sql("INSERT INTO KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER VALUES (1, 123)");
        }
    }

    TCieloCheckout* cielo = nullptr;
    std::string retorno;
};

const char* const kLink = "{\"id\":\"L1\",\"shortUrl\":\"https://cielo.test/abc\",\"price\":15050}";

TEST_F(CieloTest, CreatingALinkSendsTheProductBodyAndRecordsTheLink)
{
    api->On("POST", "/1/links", Reply{201, kLink, "application/json"});
    EXPECT_EQ(cielo->CriarLinkPagamento("123", retorno), "OK");
    EXPECT_EQ(retorno, kLink);
    ASSERT_EQ(api->Count(), 1);
    const nettest::Recorded r = api->Requests()[0];
    EXPECT_EQ(r.Header("Authorization"), "Bearer tok-valido");
    const std::string descricao = "PICANHA BOVINA RESFR -     12,000(KG) - " + std::string(13, ' ') +
                                  "R$838,80|COSTELA              -     75,500(KG) - " + std::string(11, ' ') +
                                  "R$2.170,63|";
    EXPECT_EQ(r.body, "{\"Type\":\"Asset\",\"name\":\"Pedido (123)\",\"description\":\"" + descricao +
                          "\",\"showDescription\":\"true\",\"price\":\"15050\",\"weight\":\"87500\",\"shipping\":{"
                          "\"type\":\"Free\"},\"SoftDescriptor\":\"Pedido123\"}");
    EXPECT_EQ(Chamadas("KAVRO_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO"),
              (std::vector<std::string>{"KAVRO_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO(123)"}));
    EXPECT_EQ(Chamadas("KAVRO_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO"),
              (std::vector<std::string>{"KAVRO_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO(123)"}));
    EXPECT_EQ(Pedido(), (Linhas_t{{"L1", "https://cielo.test/abc", "NULL", "E", "P"}}));
    EXPECT_EQ(Historico("operacao, valor, status, vigencia_autorizacao, link_preautorizacao, data"),
              (Linhas_t{{"A", "150,5", "1", DateTimeToStr(Momento() + 15), "https://cielo.test/abc",
                         DateTimeToStr(Momento())}}));
}

// The link's expiration is read in every complete form ISO 8601 gives a date or a date and time,
// as UTC; any other text is refused and nothing is recorded. Each form comes from the loopback
// service, as the order form's close asks for the link, and goes through the answer's handler on
// the library's connection too.
TEST_F(CieloTest, TheLinksExpirationIsReadInEveryIsoForm)
{
    struct Case {
        const char* expiracao;  // nullptr: the key is null
        const char* vigencia;   // nullptr: refused
    };
    const Case cases[] = {
        {"2026-12-31", "31/12/2026 00:00:00"},
        {"20261231", "31/12/2026 00:00:00"},
        {"2026-365", "31/12/2026 00:00:00"},
        {"2026365", "31/12/2026 00:00:00"},
        {"2026-W53-4", "31/12/2026 00:00:00"},
        {"2026W534", "31/12/2026 00:00:00"},
        {"2026-12-31T23:59", "31/12/2026 23:59:00"},
        {"2026-12-31T23:59:58", "31/12/2026 23:59:58"},
        {"2026-12-31T23:59:58.250", "31/12/2026 23:59:58"},
        {"2026-12-31T23:59:58,25Z", "31/12/2026 23:59:58"},
        {"2026-12-31T10:15.5", "31/12/2026 10:15:30"},
        {"2026-12-31T10.25", "31/12/2026 10:15:00"},
        {"20261231T101530Z", "31/12/2026 10:15:30"},
        {"2026-12-31T10:00:00-03:00", "31/12/2026 13:00:00"},
        {"2026-12-31T22:00-03", "01/01/2027 01:00:00"},
        {"2026-12-31T10:00+0530", "31/12/2026 04:30:00"},
        {"2026-12-31T24:00:00", "01/01/2027 00:00:00"},
        {nullptr, "25/12/2026 09:30:00"},
        {"31/12/2026", nullptr},
        {"2026-12", nullptr},
        {"2026-W53", nullptr},
        {"2025-W53-1", nullptr},
        {"2026-02-29", nullptr},
        {"2026-366", nullptr},
        {"2026-12-31T25:00", nullptr},
        {"2026-12-31T10:60", nullptr},
        {"2026-12-31T24:00:01", nullptr},
        {"2026-12-31 10:00", nullptr},
        {"2026-12-31Z", nullptr},
        {"2026-12-31T10:00+24:00", nullptr},
        {"2026-12-31T10:00:00.Z", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expiracao == nullptr ? "null" : c.expiracao);
        const std::string expiracao = c.expiracao == nullptr ? "null" : "\"" + std::string(c.expiracao) + "\"";
        const std::string resposta =
            "{\"id\":\"L1\",\"shortUrl\":\"https://cielo.test/abc\",\"price\":15050,\"expirationDate\":" + expiracao +
            "}";
        for (bool servico : {true, false}) {
            SCOPED_TRACE(servico ? "from the service" : "through the handler");
            Sql("UPDATE KAVRO_VEN.PEDIDO SET ID_LINK = NULL, URL_LINK = NULL, SITUACAO = 'P', CARTAO_SITUACAO = NULL");
            Sql("DELETE FROM KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO");
            std::string resultado = "OK";
            if (servico) {
                api->On("POST", "/1/links", Reply{201, resposta, "application/json"});
                resultado = cielo->CriarLinkPagamento("123", retorno);
            } else {
                try {
                    cielo->TrataRetornoLink("123", resposta, *DataModule_Library->Database1, "I", "15050");
                } catch (const std::exception& e) {
                    resultado = e.what();
                }
            }
            const Linhas_t historico = Historico("to_char(vigencia_autorizacao, 'DD/MM/YYYY HH24:MI:SS')");
            if (c.vigencia != nullptr) {
                EXPECT_EQ(resultado, "OK");
                EXPECT_EQ(historico, (Linhas_t{{c.vigencia}}));
                EXPECT_EQ(Pedido(), (Linhas_t{{"L1", "https://cielo.test/abc", "NULL", "E", "P"}}));
            } else {
                EXPECT_EQ(resultado, "Retorno da API com o campo expirationDate fora do formato ISO 8601.");
                EXPECT_TRUE(historico.empty());
                EXPECT_EQ(Pedido(), (Linhas_t{{"NULL", "NULL", "NULL", "P", "NULL"}}));
            }
        }
    }
}

// What an answer hands over is checked before anything of it is recorded: the link is a web
// address, for the amount sent, and no key is given twice. The cases marked go through the
// loopback service; the others through the handler that reads the answer.
TEST_F(CieloTest, AnAnswerIsCheckedBeforeAnythingIsRecorded)
{
    struct Case {
        const char* name;
        std::string resposta;
        std::string mensagem;
        bool peloServico = false;
        const char* operacao = "I";  // "U" an update, "P" the link's payments
    };
    auto link = [](const std::string& url, const std::string& preco) {
        return "{\"id\":\"L1\",\"shortUrl\":\"" + url + "\",\"price\":" + preco + "}";
    };
    const std::string semEndereco = "Retorno da API com o campo shortUrl que não é um endereço http ou https.";
    const Case cases[] = {
        {"a script", link("javascript:alert(1)", "15050"), semEndereco, true},
        {"another scheme", link("ftp://cielo.test/a", "15050"), semEndereco},
        {"no host", link("https:///abc", "15050"), semEndereco},
        {"no scheme", link("cielo.test/abc", "15050"), semEndereco},
        {"a blank inside", link("https://cielo.test/a b", "15050"), semEndereco},
        {"another price", link("https://cielo.test/abc", "1"),
         "O valor do link de pagamento (R$ 0,01) difere do valor enviado (R$ 150,50); o link não foi registrado. "
         "Verifique.",
         true},
        {"another price on update", link("https://cielo.test/abc", "15051"),
         "O valor do link de pagamento (R$ 150,51) difere do valor enviado (R$ 150,50); o link não foi registrado. "
         "Verifique.",
         false, "U"},
        {"the price twice", R"({"id":"L1","shortUrl":"https://cielo.test/abc","price":15050,"price":1})",
         "Retorno da API inválido: Resposta JSON com a chave \"price\" repetida.", true},
        {"a status twice",
         R"({"orders":[{"orderNumber":"ON9","payment":{"createdDate":"2026-12-10","status":"PAID","status":"DENIED",)"
         R"("price":15050}}]})",
         "Retorno da API inválido: Resposta JSON com a chave \"status\" repetida.", false, "P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql("UPDATE KAVRO_VEN.PEDIDO SET ID_LINK = 'L0', URL_LINK = NULL, SITUACAO = 'P', CARTAO_SITUACAO = 'P'");
        Sql("DELETE FROM KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO");
        std::string resultado;
        if (c.peloServico) {
            api->On("POST", "/1/links", Reply{200, c.resposta, "application/json"});
            resultado = cielo->CriarLinkPagamento("123", retorno);
        } else {
            try {
                TCustomConnection& conexao = *DataModule_Library->Database1;
                if (std::string(c.operacao) == "P") {
                    cielo->TrataRetornoPagamentosLink("123", c.resposta, conexao, "G");
                } else {
                    cielo->TrataRetornoLink("123", c.resposta, conexao, c.operacao, "15050");
                }
                resultado = "OK";
            } catch (const std::exception& e) {
                resultado = e.what();
            }
        }
        EXPECT_EQ(resultado, c.mensagem);
        EXPECT_EQ(Pedido(), (Linhas_t{{"L0", "NULL", "NULL", "P", "P"}}));
        EXPECT_TRUE(Historico().empty());
    }
    EXPECT_TRUE(Chamadas("KAVRO_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO").empty());
}

// A refused answer came with a good status, and its log row once read "Integração Concluida". The
// row of each answer the checkout refuses says the integration is pending, with the refusal as its
// message and the answer kept beside it; so does the resource's last message. An accepted answer
// stays done.
TEST_F(CieloTest, ARefusedAnswerIsLoggedAsPendingWithTheRefusal)
{
    struct Case {
        const char* name;
        std::string resposta;
        std::string recusa;  // empty: accepted
    };
    auto link = [](const std::string& id, const std::string& url, const std::string& preco) {
        return "{\"id\":" + id + ",\"shortUrl\":" + url + ",\"price\":" + preco + "}";
    };
    const Case cases[] = {
        {"accepted", kLink, ""},
        {"empty", "", "Retorno da API vazio. Por favor verifique."},
        {"a price of another type", link("\"L1\"", "\"https://cielo.test/abc\"", "true"),
         "Retorno da API com o campo price não numérico."},
        {"a link of another type", link("\"L1\"", "5", "15050"),
         "Retorno da API com o campo shortUrl que não é um endereço http ou https."},
        {"a key twice", R"({"id":"L1","shortUrl":"https://cielo.test/abc","price":15050,"price":1})",
         "Retorno da API inválido: Resposta JSON com a chave \"price\" repetida."},
        {"a script", link("\"L1\"", "\"javascript:alert(1)\"", "15050"),
         "Retorno da API com o campo shortUrl que não é um endereço http ou https."},
        {"another amount", link("\"L1\"", "\"https://cielo.test/abc\"", "1"),
         "O valor do link de pagamento (R$ 0,01) difere do valor enviado (R$ 150,50); o link não foi registrado. "
         "Verifique."},
        {"null", "null", "Retorno da API inválido: não é um objeto JSON."},
        {"an array", "[" + std::string(kLink) + "]", "Retorno da API inválido: não é um objeto JSON."},
        {"broken", "{\"id\":\"L1\",", "Retorno da API inválido: não é um objeto JSON."},
        {"bad UTF-8", link("\"L\xff\"", "\"https://cielo.test/abc\"", "15050"),
         "Retorno da API inválido: não é um objeto JSON."},
        {"deep", "{\"id\":" + std::string(100, '[') + std::string(100, ']') + "}",
         "Retorno da API inválido: Resposta JSON com mais de 64 níveis de aninhamento."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql("DELETE FROM KAVRO_MAT.INTEGRACAO_LOG");
        Sql("UPDATE KAVRO_MAT.INTEGRACAO_RECURSO SET ULTIMA_MENSAGEM = NULL");
        api->On("POST", "/1/links", Reply{200, c.resposta, "application/json"});
        const std::string resultado = cielo->CriarLinkPagamento("123", retorno);
        const bool aceita = c.recusa.empty();
        EXPECT_EQ(resultado, aceita ? "OK" : c.recusa);
        EXPECT_EQ(Log("situacao, resolve_integracao, mensagem_retorno, json_retorno"),
                  (Linhas_t{{aceita ? "Integração Concluida" : "Integração com pendências", aceita ? "0" : "1",
                             aceita ? c.resposta : c.recusa, c.resposta.empty() ? "NULL" : c.resposta}}));
        EXPECT_EQ(Linhas("select ultima_mensagem from kavro_mat.integracao_recurso where id_integracao_recurso = 2"),
                  (Linhas_t{{aceita ? "Integração OK" : "Integração com pendências"}}));
    }
}

TEST_F(CieloTest, TheStandInFormatsTheDescriptionMasksAtOraclesWidths)
{
    auto sessao = Db().ConnectAs("KAVRO");
    oracle::Result r = sessao->Execute(
        "SELECT TO_CHAR(12.5, '9G999D000'), TO_CHAR(12345.6, '9G999D000'), TO_CHAR(1234.5, 'L999G999D00'),"
        " TO_CHAR(1234567.5, 'L999G999D00'), TO_CHAR(0, 'L999G999D00') FROM DUAL");
    ASSERT_EQ(r.rows.size(), 1u);
    std::vector<std::string> textos;
    for (const Variant& v : r.rows[0]) {
        textos.push_back(VarToStr(v));
    }
    // A sign position, the mask's own positions, and ten for the currency symbol of L.
    EXPECT_EQ(textos, (std::vector<std::string>{"    12,500", "##########", std::string(11, ' ') + "R$1.234,50",
                                                std::string(21, '#'), std::string(16, ' ') + "R$,00"}));
}

TEST_F(CieloTest, TheTokenIsReusedWhileValidAndRenewedOnceExpired)
{
    api->On("POST", "/1/links", Reply{201, kLink, "application/json"});
    api->On("POST", "/1/oauth/token",
            Reply{201, "{\"access_token\":\"tok-novo\",\"token_type\":\"bearer\",\"expires_in\":1200}",
                  "application/json"});
    Sql("UPDATE KAVRO_MAT.INTEGRACAO_API SET VALIDADE_TOKEN = :v",
        oracle::Binds{{"v", Variant::FromDateTime(IncMinute(Momento(), 1))}});
    EXPECT_EQ(cielo->CriarLinkPagamento("123", retorno), "OK");
    ASSERT_EQ(api->Count(), 1);
    EXPECT_EQ(api->Requests()[0].Header("Authorization"), "Bearer tok-valido");

    api->ClearRequests();
    Sql("UPDATE KAVRO_MAT.INTEGRACAO_API SET VALIDADE_TOKEN = :v",
        oracle::Binds{{"v", Variant::FromDateTime(IncMinute(Momento(), -1))}});
    EXPECT_EQ(cielo->CriarLinkPagamento("123", retorno), "OK");
    auto rs = api->Requests();
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs[0].path, "/1/oauth/token");
    EXPECT_EQ(rs[0].Header("Authorization"), "Basic Y2xpZW50ZS1pZDpzZWdyZWRvLWFwaQ==");
    EXPECT_EQ(rs[0].body, "{}");
    EXPECT_EQ(rs[1].Header("Authorization"), "Bearer tok-novo");
    EXPECT_EQ(Linhas("select token, validade_token from kavro_mat.integracao_api"),
              (Linhas_t{{"tok-novo", DateTimeToStr(IncSecond(Momento(), 1200))}}));
    EXPECT_EQ(Linhas("select count(*) from kavro_mat.integracao_log where json_retorno like '%tok-novo%'"),
              (Linhas_t{{"0"}}));
    EXPECT_EQ(TraceText().find("tok-novo"), std::string::npos);

    // A renewal that fails says why.
    struct Case {
        const char* name;
        Reply resposta;
        std::string motivo;
    };
    const Case cases[] = {
        {"no token", Reply{200, "{\"expires_in\":10}", "application/json"}, "Retorno da API sem o campo access_token"},
        {"fractional validity", Reply{200, "{\"access_token\":\"t\",\"expires_in\":1.5}"},
         "Retorno da API com o campo expires_in não numérico"},
        {"a key twice", Reply{200, R"({"access_token":"t","expires_in":10,"access_token":"u"})"},
         "Retorno da API inválido: Resposta JSON com a chave \"access_token\" repetida"},
        {"refused", Reply{401, R"({"error":"invalid_client"})", "application/json"},
         "HTTP 401 Unauthorized: invalid_client"},
        {"timed out", Reply{200, "{}", "application/json", 8000}, "tempo esgotado sem resposta do servidor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql("UPDATE KAVRO_MAT.INTEGRACAO_API SET VALIDADE_TOKEN = NULL");
        api->On("POST", "/1/oauth/token", c.resposta);
        api->ClearRequests();
        // Time enough for the request to arrive over TLS on a busy machine, not for the answer.
        net::SetTimeoutCap(c.resposta.delayMs > 0 ? 1500 : 0);
        EXPECT_EQ(cielo->CriarLinkPagamento("123", retorno), "Falha ao gerar novo token (" + c.motivo + ").");
        EXPECT_EQ(api->Count(), 1);
    }
    net::SetTimeoutCap(0);
    Sql("UPDATE KAVRO_MAT.INTEGRACAO_API SET URL = :url", oracle::Binds{{"url", Variant(FakeService::RefusedUrl())}});
    EXPECT_EQ(cielo->CriarLinkPagamento("123", retorno), "Falha ao gerar novo token (conexão recusada pelo servidor).");
    Sql("DELETE FROM KAVRO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'Token'");
    EXPECT_EQ(cielo->CriarLinkPagamento("123", retorno), "Falha ao gerar novo token (recurso Token não configurado).");
    // No attempt reached the log.
    EXPECT_EQ(Linhas("select count(*) from kavro_mat.integracao_log where id_integracao_recurso = 1"),
              (Linhas_t{{"0"}}));
}

TEST_F(CieloTest, ChecksRefuseBeforeAnyRequest)
{
    struct Case {
        const char* name;
        const char* preparo;
        std::string (TCieloCheckout::*operacao)(const std::string&, std::string&);
        const char* pedido;
        const char* mensagem;
    };
    const Case cases[] = {
        {"no such order", "", &TCieloCheckout::ConsultarLinkPagamento, "999", "Pedido não foi encontrado, Verifique."},
        {"not a number counts as 0", "", &TCieloCheckout::ConsultarLinkPagamento, "abc",
         "Pedido não foi encontrado, Verifique."},
        {"another integration", "UPDATE KAVRO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 2",
         &TCieloCheckout::CriarLinkPagamento, "123",
         "Espécie de Cobrança não configurada para Checkout Cielo, Verifique."},
        {"blank link id", "UPDATE KAVRO_VEN.PEDIDO SET ID_LINK = '   '", &TCieloCheckout::ConsultarPagamentoIDLink,
         "123", "ID Link Checkout Cielo não localizado, Verifique."},
        {"no checkout order number", "UPDATE KAVRO_VEN.PEDIDO SET ID_LINK = 'L1'", &TCieloCheckout::CapturarTransacao,
         "123", "Order Number Link não gerado para o pedido, Verifique."},
        {"already voided", "UPDATE KAVRO_VEN.PEDIDO SET ORDER_NUMBER_LINK = 'ON1', CARTAO_SITUACAO = 'C'",
         &TCieloCheckout::CancelarTransacao, "123", "A Transação já está cancelado no sistema Cielo, Verifique."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql("UPDATE KAVRO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 1");
        if (*c.preparo != '\0') {
            Sql(c.preparo);
        }
        EXPECT_EQ((cielo->*c.operacao)(c.pedido, retorno), c.mensagem);
    }
    Sql("UPDATE KAVRO_VEN.PEDIDO SET CARTAO_SITUACAO = 'A', ID_ESPECIE_COBRANCA = 1");
    Enviado(120, 150);
    EXPECT_EQ(cielo->CapturarTransacao("123", retorno),
              "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique.");
    EXPECT_EQ(api->Count(), 0);
}

TEST_F(CieloTest, ACaptureSendsTheInvoicedAmountWhenItDiffers)
{
    Enviado(150, 120);
    api->On("PUT", "/1/orders/ON1/capture", Reply{200, "{\"status\":2}", "application/json"});
    EXPECT_EQ(cielo->CapturarTransacao("123", retorno), "OK");
    ASSERT_EQ(api->Count(), 1);
    EXPECT_EQ(api->Requests()[0].query, "amount=12000");
    EXPECT_EQ(Linhas("select cartao_situacao from kavro_ven.pedido"), (Linhas_t{{"A"}}));
    EXPECT_EQ(Historico(), (Linhas_t{{"P", "150", "2"}, {"V", "120", "2"}}));

    api->On("PUT", "/1/orders/ON1/capture", Reply{200, "{\"status\":3}", "application/json"});
    EXPECT_EQ(cielo->CapturarTransacao("123", retorno), "Erro ao capturar a transação: Transação não autorizada");
    EXPECT_EQ(Historico().size(), 2u);

    Sql("UPDATE KAVRO_FIN.TITULO_RECEBER SET VALOR = 150");
    Sql("DELETE FROM KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO WHERE OPERACAO = 'V'");
    api->ClearRequests();
    api->On("PUT", "/1/orders/ON1/capture", Reply{200, "{\"status\":9}", "application/json"});
    EXPECT_EQ(cielo->CapturarTransacao("123", retorno), "OK");
    EXPECT_EQ(api->Requests().at(0).query, "");
    EXPECT_EQ(Historico().size(), 1u);
}

TEST_F(CieloTest, AVoidProceedsForAnAuthorisedCard)
{
    Enviado(150, 0, "A");
    api->On("PUT", "/1/orders/ON1/void", Reply{200, "{\"status\":\"3\"}", "application/json"});
    EXPECT_EQ(cielo->CancelarTransacao("123", retorno), "OK");
    EXPECT_EQ(api->Requests().at(0).query, "");
    EXPECT_EQ(Linhas("select cartao_situacao from kavro_ven.pedido"), (Linhas_t{{"C"}}));
    EXPECT_EQ(Historico(), (Linhas_t{{"P", "150", "2"}, {"C", "150", "3"}}));
}

TEST_F(CieloTest, DeletingALinkClearsItAlsoWhenItsResourceIsNotConfigured)
{
    Sql("UPDATE KAVRO_VEN.PEDIDO SET ID_LINK = 'L1', URL_LINK = 'https://cielo.test/abc', SITUACAO = 'E'");
    api->On("DELETE", "/1/links/L1", Reply{200, "", "application/json"});
    EXPECT_EQ(cielo->ExcluirLinkPagamento("123", retorno), "OK");
    EXPECT_EQ(api->Count(), 1);
    EXPECT_EQ(Pedido(), (Linhas_t{{"NULL", "NULL", "NULL", "E", "C"}}));
    EXPECT_EQ(Historico("operacao, valor, status, vigencia_autorizacao"), (Linhas_t{{"C", "NULL", "5", "NULL"}}));

    Sql("UPDATE KAVRO_VEN.PEDIDO SET ID_LINK = 'L2'");
    Sql("DELETE FROM KAVRO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'ExcluirLinkPagamento'");
    EXPECT_EQ(cielo->ExcluirLinkPagamento("123", retorno), "OK");
    EXPECT_EQ(api->Count(), 1);
    EXPECT_EQ(Pedido()[0][0], "NULL");

    Sql("DELETE FROM KAVRO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'CriarLinkPagamento'");
    EXPECT_EQ(cielo->CriarLinkPagamento("123", retorno), "Retorno da API vazio. Por favor verifique.");
    EXPECT_EQ(api->Count(), 1);
}

TEST_F(CieloTest, ThePaymentsOfALinkSetTheOrdersSituations)
{
    struct Case {
        const char* name;
        std::string resposta;
        Linhas_t pedido;
        Linhas_t historico;
    };
    auto pagamentos = [](const std::string& status, const std::string& preco) {
        return "{\"orders\":[{\"orderNumber\":\"ON9\",\"payment\":{\"createdDate\":\"2026-12-10T08:15:00.250-03:00\","
               "\"status\":\"" +
               status + "\",\"price\":" + preco + "}}]}";
    };
    const Case cases[] = {
        {"paid in lower case",
         pagamentos("paid", "15050"),
         {{"L1", "NULL", "ON9", "A", "A"}},
         {{"P", "150,5", "2", "10/12/2026 11:15:00"}}},
        {"pending", pagamentos("PENDING", "15050"), {{"L1", "NULL", "NULL", "P", "P"}}, {}},
        {"no orders", "{\"orders\":[]}", {{"L1", "NULL", "NULL", "P", "P"}}, {}},
        {"denied",
         pagamentos("DENIED", "\"100\""),
         {{"L1", "NULL", "ON9", "C", "R"}},
         {{"C", "1", "3", "10/12/2026 11:15:00"}}},
        {"not a date",
         "{\"orders\":[{\"orderNumber\":\"\",\"payment\":{\"createdDate\":\"10/12/2026\",\"status\":\"PAID\","
         "\"price\":1}}]}",
         {{"L1", "NULL", "NULL", "P", "P"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql("UPDATE KAVRO_VEN.PEDIDO SET ID_LINK = 'L1', URL_LINK = NULL, ORDER_NUMBER_LINK = NULL, SITUACAO = 'P', "
            "CARTAO_SITUACAO = 'P'");
        Sql("DELETE FROM KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO");
        Db().Code().ClearCalls();
        api->On("GET", "/1/links/L1/payments", Reply{200, c.resposta, "application/json"});
        std::string r = cielo->ConsultarPagamentoIDLink("123", retorno);
        EXPECT_EQ(r == "OK", std::string(c.name) != "not a date") << r;
        EXPECT_EQ(Pedido(), c.pedido);
        EXPECT_EQ(Historico("operacao, valor, status, data_evento"), c.historico);
        EXPECT_EQ(Chamadas("KAVRO.PKG_RPL.ENABLE_REPLICATION_MODE").size(), c.historico.size());
        EXPECT_EQ(Chamadas("KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE").size(), c.historico.size());
    }
}

TEST_F(CieloTest, AnExpiredLinkIsRecordedAsCancelled)
{
    Sql("UPDATE KAVRO_VEN.PEDIDO SET ID_LINK = 'L1', SITUACAO = 'E', CARTAO_SITUACAO = 'P'");
    api->On("GET", "/1/links/L1/payments", Reply{404, "", "application/json"});
    EXPECT_EQ(cielo->ConsultarPagamentoIDLink("123", retorno), "OK");
    EXPECT_NE(retorno.find("\"status\":\"EXPIRED\""), std::string::npos);
    EXPECT_EQ(Pedido(), (Linhas_t{{"L1", "NULL", "NULL", "C", "C"}}));
    EXPECT_EQ(Historico(), (Linhas_t{{"C", "0", "4"}}));
}

TEST_F(CieloTest, APaymentReadByOrderNumberRecordsBrandAndCode)
{
    Sql("UPDATE KAVRO_VEN.PEDIDO SET ORDER_NUMBER_LINK = 'ON1', CARTAO_SITUACAO = 'P'");
    api->On("GET", "/1/orders/ON1",
            Reply{200,
                  "{\"cart\":{\"items\":[{\"unitPrice\":15050}]},\"payment\":{\"createdDate\":\"2026-12-10T09:00:00Z\","
                  "\"finishedDate\":\"2026-12-10T09:01:00\",\"status\":\"DENIED\",\"brand\":\"Visa\","
                  "\"authorizationCode\":\"A1B2\"}}",
                  "application/json"});
    EXPECT_EQ(cielo->ConsultarPagamentoCheckoutOrderNumber("123", retorno), "OK");
    EXPECT_EQ(Linhas("select cartao_situacao from kavro_ven.pedido"), (Linhas_t{{"R"}}));
    EXPECT_EQ(Historico("operacao, valor, status, bandeira, codigo_autorizacao, vigencia_autorizacao"),
              (Linhas_t{{"C", "150,5", "3", "Visa", "A1B2", "25/12/2026 09:01:00"}}));

    api->On("GET", "/1/orders/ON1",
            Reply{200,
                  "{\"cart\":{\"items\":[]},\"payment\":{\"createdDate\":\"2026-12-10T09:00:00Z\","
                  "\"finishedDate\":\"2026-12-10T09:01:00\",\"status\":\"PAID\"}}",
                  "application/json"});
    EXPECT_NE(cielo->ConsultarPagamentoCheckoutOrderNumber("123", retorno), "OK");
    EXPECT_EQ(Historico().size(), 1u);
}

TEST_F(CieloTest, AFailedWriteIsUndoneAsAWhole)
{
    oracle::Routine falha;
    falha.name = "KAVRO_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO";
    falha.arguments = {{"P_SEQUENCIAL_PEDIDO", oracle::ParamMode::In, oracle::DataType::Number}};
    falha.body = [](oracle::Call&) -> Variant { throw EDBEngineError(20001, "ORA-20001: notificação recusada"); };
    Db().Code().Register(falha);
    api->On("POST", "/1/links", Reply{201, kLink, "application/json"});
    EXPECT_EQ(cielo->CriarLinkPagamento("123", retorno), "ORA-20001: notificação recusada");
    EXPECT_EQ(Pedido(), (Linhas_t{{"NULL", "NULL", "NULL", "P", "NULL"}}));
    EXPECT_TRUE(Historico().empty());
    // Answered, but not recorded: not integrated.
    EXPECT_EQ(Log("situacao, resolve_integracao, mensagem_retorno"),
              (Linhas_t{{"Integração com pendências", "1", "ORA-20001: notificação recusada"}}));
}

TEST_F(CieloTest, ThePreAuthorisationIsCommittedOnTheCheckoutsOwnConnection)
{
    // The package writes on the session that calls it, as the host's does.
    Db().Code().Register(oracle::Procedure("KAVRO_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO",
                                           {oracle::In("P_SEQUENCIAL_PEDIDO")}, [](oracle::Call& call) {
                                               oracle::Binds b{{"p", call.args.at(0)}};
                                               call.connection.Execute(
                                                   "UPDATE KAVRO_VEN.PEDIDO SET PERCENTUAL_FRETE = 7 "
                                                   "WHERE SEQUENCIAL_PEDIDO = :p",
                                                   b);
                                           }));
    TDatabase& tela = *DataModule_Library->Database1;
    tela.StartTransaction();
    api->On("POST", "/1/links", Reply{500, "{\"message\":\"indisponível\"}", "application/json"});
    EXPECT_NE(cielo->CriarLinkPagamento("123", retorno), "OK");
    // The update stays although the link failed, and its COMMIT ended no transaction of the screen's.
    EXPECT_EQ(Linhas("select percentual_frete from kavro_ven.pedido where sequencial_pedido = 123"), (Linhas_t{{"7"}}));
    EXPECT_TRUE(tela.InTransaction());
    tela.Rollback();
    EXPECT_TRUE(Historico().empty());
}

TEST_F(CieloTest, TheAuthorisationHoldsUntilItsValidityOrTheDeliveryDate)
{
    struct Case {
        const char* name;
        double entrega;
        bool comEvento;
        bool vigente;
    };
    for (const Case& c : {Case{"delivery tomorrow", 1, true, true}, Case{"delivery yesterday", -1, true, false},
                          Case{"no link event", 1, false, false}}) {
        SCOPED_TRACE(c.name);
        Sql("DELETE FROM KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO");
        Sql("UPDATE KAVRO_VEN.PEDIDO SET DATA_ENTREGA = :d",
            oracle::Binds{{"d", Variant::FromDateTime(DateOf(Momento()) + c.entrega)}});
        if (c.comEvento) {
            Sql("INSERT INTO KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
                "OPERACAO) VALUES (KAVRO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, 123, 'A')");
        }
        EXPECT_EQ(cielo->VigenciaAutorizacao("123", *DataModule_Library->Database1), c.vigente);
    }
}

TEST(CamposJsonTest, TheFirstKeyIsFoundDepthFirstIgnoringCase)
{
    const std::string pagamentos =
        "{\"$id\":\"1\",\"orders\":[{\"orderNumber\":\"ON7\",\"payment\":{\"status\":\"PAID\"}}]}";
    EXPECT_EQ(TCieloCheckout::getCamposJsonString(pagamentos, "ordernumber"), "ON7");
    EXPECT_EQ(TCieloCheckout::getCamposJsonString(pagamentos, "status"), "PAID");
    EXPECT_EQ(TCieloCheckout::getCamposJsonString("{\" a \":5,\"b\":{\"c\":\"\"},\"c\":\"x\"}", "A"), "5");
    EXPECT_EQ(TCieloCheckout::getCamposJsonString("{\"b\":{\"c\":\"\"},\"c\":\"x\"}", "c"), "x");
    EXPECT_EQ(TCieloCheckout::getCamposJsonString("{\"nome\":\"São\"}", "nome"), "S?o");
    // An array whose first element is no object, or that is empty, ends the search; so does an
    // answer nested past the limit, however deep.
    const std::string fundo = std::string(35000, '[') + std::string(35000, ']');
    const std::string objetos = [] {
        std::string t;
        for (int i = 0; i < 65; ++i) {
            t += "{\"a\":";
        }
        return t + "1" + std::string(65, '}');
    }();
    for (const std::string& nada : {std::string("[1]"), std::string("not json"), std::string("{\"a\":[1],\"b\":\"x\"}"),
                                    std::string("{\"a\":[],\"b\":\"x\"}"), "{\"a\":" + fundo + ",\"b\":\"x\"}",
                                    "{\"b\":\"x\",\"c\":" + objetos + "}"}) {
        SCOPED_TRACE(nada.substr(0, 40));
        EXPECT_EQ(TCieloCheckout::getCamposJsonString(nada, "b"), "");
    }
}

// A deeply nested answer is refused as an answer, not followed down.
TEST_F(CieloTest, AnAnswerNestedPastTheLimitIsRefused)
{
    api->On("POST", "/1/links",
            Reply{201, "{\"id\":" + std::string(35000, '[') + std::string(35000, ']') + "}", "application/json"});
    EXPECT_EQ(cielo->CriarLinkPagamento("123", retorno),
              "Retorno da API inválido: Resposta JSON com mais de 64 níveis de aninhamento.");
    EXPECT_EQ(Pedido(), (Linhas_t{{"NULL", "NULL", "NULL", "P", "NULL"}}));
}

// The void's error, which the cancellation dialog shows, holds no card number the answer echoed.
TEST_F(CieloTest, AVoidsErrorShowsNoCardNumber)
{
    Enviado(150, 0);
    api->On("PUT", "/1/orders/ON1/void",
            Reply{402, "Transação do cartão 4111 1111 1111 1111 (4111111111111111) negada", "text/plain"});
    EXPECT_EQ(cielo->CancelarTransacao("123", retorno),
              "{\"errorCode\":\"402\",\"status\":\"Erro\",\"message\":\"Erro ao executar: HTTP 402 Payment Required: "
              "Transação do cartão 4111 11** **** 1111 (411111******1111) negada\"}");
}

}  // namespace
}  // namespace servicostest
