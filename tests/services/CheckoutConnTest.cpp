// The checkout connection as the checkout operations use it: its own login with the role enabled,
// one request per call with the JSON body and the API's credentials, the outcome by status, the
// log row of every request whose resource is configured, and no card number in a log row.
#include <gtest/gtest.h>

#include "CheckoutFixture.h"
#include "rtl/SysUtils.h"
#include "services/TarvelonCheckout.API.Conn.h"

using nettest::FakeService;
using nettest::Reply;

namespace servicostest {
namespace {

using Linhas_t = std::vector<std::vector<std::string>>;

class ConexaoTest : public CheckoutTest {
protected:
    // Each test gets a new connection form on top of CheckoutTest, which provides the fake API,
    // the database helpers and the log readers.
    void SetUp() override
    {
        CheckoutTest::SetUp();
        conn = NewForm<TTarvelonCheckoutConn>(nullptr);
    }
    void TearDown() override
    {
        // The database connection is closed before the form is freed.
        conn->FDConnection->Close();
        conn->Free();
        CheckoutTest::TearDown();
    }
    // Sends one request with integration "1", path "links", key "123", the fixture's body and
    // OAUTH2. The letter is passed twice, as the method letter and as the operation word. status
    // and retorno receive the HTTP status and the raw body, and the call returns "OK" or an error
    // JSON.
    std::string Pede(const std::string& letra, const std::string& recurso, const std::string& parametro = "",
                     bool vigencia = false, bool vigente = false)
    {
        return conn->RequestJson("1", letra, "links", recurso, "123", corpo, parametro, status, retorno, letra, OAUTH2,
                                 vigencia, vigente);
    }

    TTarvelonCheckoutConn* conn = nullptr;
    // ordered_json keeps keys in insertion order, so the body goes out exactly as {"b":1,"a":"x"}
    // and not sorted.
    nlohmann::ordered_json corpo = {{"b", 1}, {"a", "x"}};
    int status = 0;
    std::string retorno;
};

TEST_F(ConexaoTest, ARequestIsSentWithItsTokenAndLogged)
{
    // The letter "I" maps to POST. CriarLinkPagamento is configured as resource 2, whose log row
    // and resource row are checked below.
    api->On("POST", "/1/links", Reply{201, "{\"id\":\"x\"}", "application/json"});
    EXPECT_EQ(Pede("I", "CriarLinkPagamento"), "OK");
    EXPECT_EQ(status, 201);
    EXPECT_EQ(retorno, "{\"id\":\"x\"}");
    ASSERT_EQ(api->Count(), 1);
    const nettest::Recorded r = api->Requests()[0];
    EXPECT_EQ(r.Header("Authorization"), "Bearer tok-valido");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    EXPECT_EQ(r.body, "{\"b\":1,\"a\":\"x\"}");
    // A success writes one log row with the insert word, the concluded state, resolve flag 0, the
    // sent body, and the answer in both return columns, stamped with the fixture's moment.
    EXPECT_EQ(Log("identificador, chave, situacao, resolve_integracao, json_envio, json_retorno, mensagem_retorno, "
                  "id_integracao_recurso, timestamp_log"),
              (Linhas_t{{"INCLUSÃO", "123", "Integração Concluida", "0", "{\"b\":1,\"a\":\"x\"}", "{\"id\":\"x\"}",
                         "{\"id\":\"x\"}", "2", DateTimeToStr(Momento())}}));
    // The resource row gets its last message and has its pointer set to the same moment.
    EXPECT_EQ(Linhas("select ultima_mensagem, ponteiro_integracao from kavro_mat.integracao_recurso where "
                     "id_integracao_recurso = 2"),
              (Linhas_t{{"Integração OK", DateTimeToStr(Momento())}}));
    // The checkout's own login enabled the role, and the trace holds neither password nor token.
    ASSERT_TRUE(conn->FDConnection->Connected());
    // The password is not left in the connection's parameters after login.
    EXPECT_EQ(conn->FDConnection->Params().Values("Password"), "");
    std::string texto = TraceText();
    // No token or password the fixture uses may appear anywhere in the database trace.
    for (const char* segredo : {"tok-valido", "senha-kavro", "senha-do-papel"}) {
        EXPECT_EQ(texto.find(segredo), std::string::npos) << segredo;
    }
}

// After its own login the checkout's connection enables the role and sets the session's NLS with
// the block as it stands, leading blank included.
TEST_F(ConexaoTest, TheLoginStepsSendTheirStatementsAsWritten)
{
    // With the host's handle shared, the after-connect handler is called directly on a cleared
    // trace, so only its own statements show. The trace masks the role's password as ***.
    conn->FDConnection->SetSharedCliHandle(&Host());
    Trace().Clear();
    conn->FDConnectionAfterConnect(nullptr);
    std::vector<std::string> enviados;
    for (const auto& s : Trace().Statements()) {
        enviados.push_back(s.sql);
    }
    EXPECT_EQ(enviados, (std::vector<std::string>{"SET ROLE KAVRO_USER IDENTIFIED BY ***",
                                                  " BEGIN KAVRO.SET_NLS_PARAMETERS; END;"}));
    // The shared handle is detached before TearDown closes the connection.
    conn->FDConnection->SetSharedCliHandle(nullptr);
}

TEST_F(ConexaoTest, TheStatusChoosesTheOutcome)
{
    struct Case {
        int status;
        const char* corpo;
        const char* resultado;
        const char* situacao;
        const char* resolve;
        const char* ultima;
    };
    // 299 still counts as success. 404 and 414 are pending on the client side, 415 is an unknown
    // error, and 503 is pending on the server side. Every failure sets resolve flag 1, and its
    // error JSON holds the reason phrase, followed by ": " and the body when the body is not
    // empty.
    const Case cases[] = {
        {299, "{}", "OK", "Integração Concluida", "0", "Integração OK"},
        {404, "bad",
         "{\"errorCode\":\"404\",\"status\":\"Erro\",\"message\":\"Erro ao executar: HTTP 404 Not Found: bad\"}",
         "Integração Pendente (Cliente)", "1", "Integração com pendências"},
        {414, "", "{\"errorCode\":\"414\",\"status\":\"Erro\",\"message\":\"Erro ao executar: HTTP 414 URI Too Long\"}",
         "Integração Pendente (Cliente)", "1", "Integração com pendências"},
        {415, "x",
         "{\"errorCode\":\"415\",\"status\":\"Erro\",\"message\":\"Erro ao executar: HTTP 415 Unsupported Media Type: "
         "x\"}",
         "ERRO DESCONHECIDO", "1", "Integração com pendências"},
        {503, "bad",
         "{\"errorCode\":\"503\",\"status\":\"Erro\",\"message\":\"Erro ao executar: HTTP 503 Service Unavailable: "
         "bad\"}",
         "Integração Pendente (Servidor)", "1", "Integração com pendências"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The log is emptied for each case, so Log reads only this request's row.
        Sql("DELETE FROM KAVRO_MAT.INTEGRACAO_LOG");
        api->On("GET", "/1/links", Reply{c.status, c.corpo, "application/json"});
        EXPECT_EQ(Pede("G", "ConsultarLinkPagamento"), c.resultado);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(retorno, c.corpo);
        EXPECT_EQ(
            Log("identificador, situacao, resolve_integracao, json_retorno"),
            (Linhas_t{{"CONSULTA", c.situacao, c.resolve, c.resultado == std::string("OK") ? c.corpo : c.resultado}}));
        // ConsultarLinkPagamento is configured as resource 5.
        EXPECT_EQ(Linhas("select ultima_mensagem from kavro_mat.integracao_recurso where id_integracao_recurso = 5"),
                  (Linhas_t{{c.ultima}}));
    }
}

TEST_F(ConexaoTest, TheLetterChoosesMethodAndLogWord)
{
    struct Case {
        const char* letra;
        const char* metodo;
        const char* palavra;
    };
    // Each letter picks both the HTTP method and the log's operation word. The letter X sends
    // PATCH and logs "PATCH", while RetornaOperacao maps it to "update".
    for (const Case& c : {Case{"U", "PUT", "ALTERAÇÃO"}, Case{"G", "GET", "CONSULTA"}, Case{"D", "DELETE", "EXCLUSÃO"},
                          Case{"X", "PATCH", "PATCH"}}) {
        SCOPED_TRACE(c.letra);
        Sql("DELETE FROM KAVRO_MAT.INTEGRACAO_LOG");
        api->ClearRequests();
        api->On(c.metodo, "/1/links/abc", Reply{200, "{}", "application/json"});
        // The parameter is appended to the path, giving "/1/links/abc".
        EXPECT_EQ(Pede(c.letra, "ConsultarLinkPagamento", "abc"), "OK");
        ASSERT_EQ(api->Count(), 1);
        EXPECT_EQ(api->Requests()[0].method, c.metodo);
        // The fake reads no body of a GET; its length shows it went.
        EXPECT_EQ(api->Requests()[0].Header("Content-Length"), "15");
        // GET, DELETE and PATCH send the JSON content type just as PUT does.
        EXPECT_EQ(api->Requests()[0].Header("Content-Type"), "application/json");
        EXPECT_EQ(Log("identificador"), (Linhas_t{{c.palavra}}));
    }
    EXPECT_EQ(TTarvelonCheckoutConn::RetornaOperacao("X"), "update");
    // A whole number goes out as a JSON integer, any other as a fraction.
    EXPECT_EQ(TTarvelonCheckoutConn::RetornaHeadJson("7", "I", "12").dump(),
              "{\"documento\":\"7\",\"operacao\":\"I\",\"id_integracao\":12}");
    // Text with a fraction still comes out as a JSON number, 12.5, and not as a string.
    EXPECT_EQ(TTarvelonCheckoutConn::RetornaHeadJson("7", "I", FloatToStr(12.5))["id_integracao"].dump(), "12.5");
}

TEST_F(ConexaoTest, WithoutAnAddressNothingIsSentAndTheServerSideIsPending)
{
    // With no URL configured, no request is made. The 500 error JSON is both returned and placed
    // in retorno, and the log records a pending on the server side.
    Sql("UPDATE KAVRO_MAT.INTEGRACAO_API SET URL = NULL");
    EXPECT_EQ(Pede("I", "CriarLinkPagamento"),
              "{\"errorCode\":\"500\",\"status\":\"Erro\",\"message\":\"URL API não informado.\"}");
    EXPECT_EQ(status, 500);
    EXPECT_EQ(retorno, "{\"errorCode\":\"500\",\"status\":\"Erro\",\"message\":\"URL API não informado.\"}");
    EXPECT_EQ(api->Count(), 0);
    EXPECT_EQ(Log("situacao, resolve_integracao"), (Linhas_t{{"Integração Pendente (Servidor)", "1"}}));
    // RecursoHabilitado then reports false for this resource, and RetornaNomeServico returns the
    // resource's own name.
    EXPECT_FALSE(conn->RecursoHabilitado("1", "CriarLinkPagamento"));
    EXPECT_EQ(conn->RetornaNomeServico("1", "CriarLinkPagamento"), "CriarLinkPagamento");
}

TEST_F(ConexaoTest, AnExpiredLinkAnswersAsIfItsPaymentsHadExpired)
{
    api->On("GET", "/1/links/L1/payments", Reply{404, "", "application/json"});
    // The last two arguments turn on the validity check and say the link is no longer valid. An
    // empty 404 then becomes "OK" with a made-up EXPIRED answer, stamped with the fixture's moment
    // in the format shown.
    EXPECT_EQ(Pede("G", "ConsultarPagamentoIDLink", "L1/payments", true, false), "OK");
    const std::string agora = FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss.zzz\"Z\"", Momento());
    EXPECT_EQ(retorno,
              "{\"$id\":\"1\",\"productId\":\"\",\"createdDate\":\"" + agora +
                  "\",\"orders\":[{\"$id\":\"2\",\"orderNumber\":\"\",\"createdDate\":\"" + agora +
                  "\",\"payment\":{\"$id\":\"3\",\"price\":\"0\",\"numberOfPayments\":\"1\",\"createdDate\":\"" +
                  agora + "\",\"status\":\"EXPIRED\"}}]}");
    // Still valid, or an answer with a body: the error stands.
    EXPECT_NE(Pede("G", "ConsultarPagamentoIDLink", "L1/payments", true, true), "OK");
    // A body on the 404 keeps it an error even for a link that is no longer valid.
    api->On("GET", "/1/links/L1/payments", Reply{404, "nada", "application/json"});
    EXPECT_NE(Pede("G", "ConsultarPagamentoIDLink", "L1/payments", true, false), "OK");
}

TEST_F(ConexaoTest, ARequestWithoutAConfiguredResourceIsSentButNotLogged)
{
    api->On("POST", "/1/links", Reply{200, "{}", "application/json"});
    // An empty resource name, or one that is not configured, is still sent (two requests in all)
    // but writes no log row.
    for (const char* recurso : {"", "SemCadastro"}) {
        SCOPED_TRACE(recurso);
        EXPECT_EQ(Pede("I", recurso), "OK");
    }
    EXPECT_EQ(api->Count(), 2);
    EXPECT_TRUE(Log("id_integracao_log").empty());
}

// Without an answer the error says why none came; the status stays the caller's.
TEST_F(ConexaoTest, NoAnswerSaysWhyNoneCame)
{
    struct Case {
        const char* name;
        std::string url;
        const char* motivo;
    };
    // naoConfiavel serves HTTPS with a certificate the client does not trust. lento answers only
    // after a delay longer than the cap set for it below.
    FakeService naoConfiavel(nettest::Transport::Https, &nettest::Pki().Untrusted());
    FakeService lento;
    lento.On("POST", "/links", Reply{200, "{}", "application/json", 2000});
    const Case cases[] = {
        {"refused", FakeService::RefusedUrl(), "conexão recusada pelo servidor"},
        {"no such host", "http://servidor-inexistente.invalid", "servidor não encontrado"},
        {"slow", lento.Url(), "tempo esgotado sem resposta do servidor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        oracle::Binds b{{"url", Variant(c.url)}};
        Sql("UPDATE KAVRO_MAT.INTEGRACAO_API SET URL = :url", b);
        // The time-out cap applies only in the slow case; 0 removes it for the others.
        net::SetTimeoutCap(c.url == lento.Url() ? 300 : 0);
        status = 0;
        // When no answer comes, the error code is "0", status keeps its reset value of 0 and
        // retorno stays empty. MotivoFalha holds the reason alone.
        EXPECT_EQ(Pede("I", "CriarLinkPagamento"),
                  "{\"errorCode\":\"0\",\"status\":\"Erro\",\"message\":\"Erro ao executar: " + std::string(c.motivo) +
                      "\"}");
        EXPECT_EQ(conn->MotivoFalha(), c.motivo);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(retorno.empty());
    }
    // The slow case's short cap would turn a handshake on a loaded machine into a time-out.
    net::SetTimeoutCap(0);
    oracle::Binds b{{"url", Variant(naoConfiavel.Url())}};
    Sql("UPDATE KAVRO_MAT.INTEGRACAO_API SET URL = :url", b);
    EXPECT_NE(Pede("I", "CriarLinkPagamento").find("Erro ao executar: falha na conexão segura com o servidor ("),
              std::string::npos);
    // The untrusted server records no request, so nothing is sent once the secure handshake fails.
    EXPECT_EQ(naoConfiavel.Count(), 0);
    // All four failures are logged, each as an unknown error.
    EXPECT_EQ(Log("situacao"), Linhas_t(4, {"ERRO DESCONHECIDO"}));
}

// An error answer is told by its status, its reason phrase and a line of what its body says: the
// message of a JSON error, the title of a page, the first line of a text; never the page itself.
TEST_F(ConexaoTest, AnErrorAnswerIsToldInOneShortLine)
{
    struct Case {
        const char* name;
        Reply resposta;
        std::string motivo;
    };
    // The title's blanks and line break collapse into "502 Bad Gateway", and none of the
    // 5000-character body reaches the reason.
    const std::string pagina = "<!DOCTYPE html><html><head><title>  502 Bad\n Gateway </title></head><body>" +
                               std::string(5000, 'x') + "</body></html>";
    // The reason is taken from the first Message of a JSON list, an OAuth error_description, a
    // nested error.message, or the first trimmed line of text. A 500-character text is cut to 160
    // characters plus "...". JSON with no message, or a page with no title, gives only the status
    // and its phrase.
    const Case cases[] = {
        {"a page", Reply{502, pagina, "text/html"}, "HTTP 502 Bad Gateway: 502 Bad Gateway"},
        {"a page without title", Reply{500, "<html><body><h1>Erro interno</h1></body></html>", "text/html"},
         "HTTP 500 Internal Server Error"},
        {"the checkout's list of errors",
         Reply{400, R"([{"Code":"130","Message":"Preço inválido"},{"Code":"1","Message":"outro"}])",
               "application/json"},
         "HTTP 400 Bad Request: Preço inválido"},
        {"an OAuth error", Reply{401, R"({"error":"invalid_client","error_description":"Cliente desconhecido"})"},
         "HTTP 401 Unauthorized: Cliente desconhecido"},
        {"a nested message", Reply{422, R"({"error":{"code":7,"message":"Pedido duplicado"}})", "application/json"},
         "HTTP 422 Unprocessable Entity: Pedido duplicado"},
        {"a text of lines", Reply{500, "  falha no banco\r\nstack trace ...", "text/plain"},
         "HTTP 500 Internal Server Error: falha no banco"},
        {"a long text", Reply{503, std::string(500, 'a'), "text/plain"},
         "HTTP 503 Service Unavailable: " + std::string(160, 'a') + "..."},
        {"JSON that says nothing", Reply{500, R"({"code":1})", "application/json"}, "HTTP 500 Internal Server Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api->On("POST", "/1/links", c.resposta);
        const std::string resultado = Pede("I", "CriarLinkPagamento");
        EXPECT_EQ(conn->MotivoFalha(), c.motivo);
        EXPECT_EQ(nlohmann::json::parse(resultado)["message"], "Erro ao executar: " + c.motivo);
        // errorCode is the status as a string, and retorno still holds the full body.
        EXPECT_EQ(nlohmann::json::parse(resultado)["errorCode"], std::to_string(c.resposta.status));
        EXPECT_EQ(retorno, c.resposta.body);
    }
}

// Redirects are followed within the API's host; one to another host is not, and the error says so.
TEST_F(ConexaoTest, ARedirectIsFollowedOnlyWithinTheApisHost)
{
    // A relative Location on a 307 is followed on the same host, and the body and token are sent
    // again.
    api->On("POST", "/1/links", Reply{307, "", "text/plain", 0, {{"Location", "/1/links-novos"}}});
    api->On("POST", "/1/links-novos", Reply{201, "{\"id\":\"x\"}", "application/json"});
    EXPECT_EQ(Pede("I", "CriarLinkPagamento"), "OK");
    EXPECT_EQ(retorno, "{\"id\":\"x\"}");
    ASSERT_EQ(api->Count(), 2);
    EXPECT_EQ(api->Requests()[1].body, "{\"b\":1,\"a\":\"x\"}");
    EXPECT_EQ(api->Requests()[1].Header("Authorization"), "Bearer tok-valido");

    FakeService outro(nettest::Transport::Https);
    outro.On("POST", "/links", Reply{201, "{\"id\":\"y\"}", "application/json"});
    // Neither target is followed, neither the other service nor the API's address as Url(true)
    // gives it. Both end in the 302 error, and nothing reaches the other service.
    for (const std::string& destino : {outro.Url() + "/links", api->Url(true) + "/1/links-novos"}) {
        SCOPED_TRACE(destino);
        api->On("POST", "/1/links", Reply{302, "", "text/plain", 0, {{"Location", destino}}});
        EXPECT_EQ(Pede("I", "CriarLinkPagamento"),
                  "{\"errorCode\":\"302\",\"status\":\"Erro\",\"message\":\"Erro ao executar: HTTP 302 Found: "
                  "redirecionamento para outro endereço, não seguido\"}");
    }
    EXPECT_EQ(outro.Count(), 0);
}

TEST_F(ConexaoTest, ACardNumberNeverReachesALogRow)
{
    const std::string resposta =
        "{\"payment\":{\"cardNumber\":\"4111111111111111\",\"nsu\":\"1234567890123\",\"price\":100}}";
    api->On("POST", "/1/links", Reply{200, resposta, "application/json"});
    // Card numbers in both the sent body and the answer are masked in every log column, with the
    // first six and last four digits kept. The answer handed back to the caller stays as it came.
    corpo = {{"cartao", "5555555555554444"}};
    EXPECT_EQ(Pede("I", "CriarLinkPagamento"), "OK");
    EXPECT_EQ(retorno, resposta);
    // Thirteen digits that fail the Luhn check are no card number.
    EXPECT_EQ(
        Log("json_envio, json_retorno, mensagem_retorno"),
        (Linhas_t{{"{\"cartao\":\"555555******4444\"}",
                   "{\"payment\":{\"cardNumber\":\"411111******1111\",\"nsu\":\"1234567890123\",\"price\":100}}",
                   "{\"payment\":{\"cardNumber\":\"411111******1111\",\"nsu\":\"1234567890123\",\"price\":100}}"}}));
}

// Whatever form a card number takes in an answer, neither a log row nor the error answer the
// screens show holds it whole.
TEST_F(ConexaoTest, NoFormOfACardNumberReachesALogRowOrTheErrorShown)
{
    struct Case {
        const char* name;
        Reply resposta;
        const char* registrado;  // the answer as logged
    };
    // A card number given as a JSON number is logged as masked text. Grouped with spaces or
    // dashes, the separators stay and the digits from the seventh to the fifth-from-last are
    // masked. The error answer returned is the same masked text that is logged.
    const Case cases[] = {
        {"a JSON number", Reply{200, R"({"card":4111111111111111})", "application/json"},
         R"({"card":"411111******1111"})"},
        {"grouped in an error message", Reply{400, R"({"message":"Cartão 4111 1111 1111 1111 recusado"})"},
         R"({"errorCode":"400","status":"Erro","message":"Erro ao executar: HTTP 400 Bad Request: Cartão 4111 11** )"
         R"(**** 1111 recusado"})"},
        {"a line that is no JSON", Reply{500, "5555-5555-5555-4444 recusado", "text/plain"},
         R"({"errorCode":"500","status":"Erro","message":"Erro ao executar: HTTP 500 Internal Server Error: )"
         R"(5555-55**-****-4444 recusado"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql("DELETE FROM KAVRO_MAT.INTEGRACAO_LOG");
        api->On("POST", "/1/links", c.resposta);
        const std::string resultado = Pede("I", "CriarLinkPagamento");
        // A 200 answer returns "OK" while its log row is masked; an error answer returns exactly
        // the masked text that is logged.
        EXPECT_EQ(resultado, c.resposta.status == 200 ? std::string("OK") : std::string(c.registrado));
        EXPECT_EQ(Log("json_retorno, mensagem_retorno"), (Linhas_t{{c.registrado, c.registrado}}));
    }
}

// An answer of any depth is logged as it came; no walk of it goes down its levels.
TEST_F(ConexaoTest, AnAnswerOfAnyDepthIsLogged)
{
    // Each depth, the deeper one included, must come back whole in json_retorno.
    for (int niveis : {64, 35000}) {
        SCOPED_TRACE(niveis);
        Sql("DELETE FROM KAVRO_MAT.INTEGRACAO_LOG");
        const std::string fundo =
            std::string(static_cast<std::size_t>(niveis), '[') + std::string(static_cast<std::size_t>(niveis), ']');
        api->On("POST", "/1/links", Reply{200, fundo, "application/json"});
        EXPECT_EQ(Pede("I", "CriarLinkPagamento"), "OK");
        EXPECT_EQ(Log("json_retorno"), (Linhas_t{{fundo}}));
    }
}

TEST_F(ConexaoTest, ALoggingFailureLeavesTheResultAlone)
{
    // Dropping the log's sequence makes the log insert fail. The request still returns OK, and no
    // row appears.
    Sql("DROP SEQUENCE KAVRO_MAT.SQ_INTEGRACAO_LOG");
    api->On("POST", "/1/links", Reply{201, "{}", "application/json"});
    EXPECT_EQ(Pede("I", "CriarLinkPagamento"), "OK");
    EXPECT_TRUE(Log("id_integracao_log").empty());
}

}  // namespace
}  // namespace servicostest
