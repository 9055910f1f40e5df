// The components over the transport: the registry route's HTTP client (cleared request, custom
// headers, preemptive Basic, the status line of an error), the REST request (method, resource,
// JSON body with any method, bearer token) and the SOAP RPC caller (envelope, SOAPAction, answer
// read by local name, faults).
#include <pugixml.hpp>

#include "NetFixture.h"
#include "net/IdHTTP.h"
#include "net/REST.h"
#include "net/SoapRpc.h"

using nettest::FakeService;
using nettest::Reply;

namespace {

// Drives each network component against a FakeService that answers set routes and records every
// request, so each test checks both the result the component returns and the bytes it sent.
// TIdHTTP is checked for its headers, its Basic credentials and its errors from status 400 upward.
// TRESTClient and TRESTRequest are checked for body, method and authenticator. THTTPRIO is checked
// for building a SOAP envelope, reading the answer by local name, and raising faults and depth
// refusals. A final test checks that each component's ReadTimeout ends a slow answer.
TEST_F(NetTest, IdHttpSendsItsHeadersAndBasicWithTheFirstRequest)
{
    FakeService service;
    service.On("GET", "/consulta", Reply{200, "<ok/>"});
    TIdHTTP http(nullptr);
    // The header added before Clear must not be sent, as the HasHeader check below confirms.
    http.Request().CustomHeaders().AddValue("velho", "1");
    http.Request().Clear();
    http.Request().CustomHeaders().AddValue("encode", "true");
    http.Request().SetBasicAuthentication(true);
    http.Request().SetUsername("edoc");
    http.Request().SetPassword("senha");
    EXPECT_EQ(http.Get(service.Url() + "/consulta?a=1"), "<ok/>");
    // A single recorded request shows that Basic went out without waiting for a challenge.
    ASSERT_EQ(service.Count(), 1);
    const nettest::Recorded r = service.Requests()[0];
    EXPECT_EQ(r.query, "a=1");
    EXPECT_EQ(r.Header("encode"), "true");
    EXPECT_FALSE(r.HasHeader("velho"));
    EXPECT_EQ(r.Header("Authorization"), "Basic ZWRvYzpzZW5oYQ==");
}

TEST_F(NetTest, IdHttpFailsWithTheStatusLineFromStatus400On)
{
    FakeService service;
    service.On("GET", "/erro", Reply{500, "falhou"});
    service.On("GET", "/ausente", Reply{404, ""});
    TIdHTTP http(nullptr);
    try {
        (void)http.Get(service.Url() + "/erro");
        ADD_FAILURE();
    } catch (const EIdHTTPProtocolException& e) {
        EXPECT_EQ(e.Message(), "HTTP/1.1 500 Internal Server Error");
        EXPECT_EQ(e.ErrorCode(), 500);
        EXPECT_EQ(e.ErrorMessage(), "falhou");
    }
    // A 404 with an empty body throws as well.
    EXPECT_THROW((void)http.Get(service.Url() + "/ausente"), EIdHTTPProtocolException);
}

TEST_F(NetTest, RestRequestsCarryTheirJsonBodyWithEveryMethod)
{
    FakeService service;
    service.On("DELETE", "/api/links/abc", Reply{200, "{}", "application/json"});
    service.On("POST", "/api/token", Reply{201, "{\"id\":\"x\"}", "application/json"});
    TRESTClient client(nullptr);
    TRESTRequest request(nullptr);
    TRESTResponse response(nullptr);
    TOAuth2Authenticator bearer(nullptr);
    THTTPBasicAuthenticator basic(nullptr);
    request.SetClient(&client);
    request.SetResponse(&response);

    client.SetBaseURL(service.Url() + "/api");
    bearer.SetTokenType(ttBEARER);
    bearer.SetAccessToken("tok");
    client.SetAuthenticator(&bearer);
    request.SetMethod(rmDELETE);
    request.SetResource("links/abc");
    // A DELETE still carries its JSON body and Content-Type.
    request.AddBody("{}", "application/json");
    request.Execute();
    EXPECT_EQ(response.StatusCode(), 200);

    // The same request object is reused, and the second exchange must still fill the same
    // response.
    request.ResetToDefaults();
    basic.SetUsername("u");
    basic.SetPassword("p");
    // Swapping the client's authenticator changes the Authorization header of the next request.
    client.SetAuthenticator(&basic);
    request.SetMethod(rmPOST);
    request.SetResource("token");
    request.AddBody("{\"a\":1}", "application/json");
    request.Execute();
    EXPECT_EQ(response.StatusCode(), 201);
    EXPECT_EQ(response.Content(), "{\"id\":\"x\"}");

    auto rs = service.Requests();
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs[0].method, "DELETE");
    EXPECT_EQ(rs[0].body, "{}");
    EXPECT_EQ(rs[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(rs[0].Header("Authorization"), "Bearer tok");
    EXPECT_EQ(rs[1].Header("Authorization"), "Basic dTpw");
    EXPECT_EQ(rs[1].body, "{\"a\":1}");

    // An unreachable base URL throws ERESTException and returns no status.
    client.SetBaseURL(FakeService::RefusedUrl());
    EXPECT_THROW(request.Execute(), ERESTException);
}

TEST_F(NetTest, SoapCallsSendTheirParametersInOrderAndReadTheAnswerByLocalName)
{
    FakeService service;
    service.On("POST", "/soap",
               Reply{200,
                     "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                     "<n:OpResponse xmlns:n=\"urn:x\"><return><item><a:cep xmlns:a=\"urn:y\">123</a:cep></item>"
                     "</return></n:OpResponse></s:Body></s:Envelope>",
                     "text/xml"});
    THTTPRIO rio(nullptr);
    rio.SetURL(service.Url() + "/soap");
    rio.SetNamespace("urn:x");
    // %operationName% is replaced by the operation name, and the header value is quoted.
    rio.SetSOAPAction("urn:x#%operationName%");
    // Each parameter is given as a name, a type and a value. The value "a<b" has to be escaped in
    // the envelope and comes back unchanged when the envelope is parsed.
    TSoapAnswer answer = rio.Invoke("Op", {{"primeiro", "string", "a<b"}, {"limite", "int", "30"}});
    ASSERT_EQ(net::xml::Elements(answer.Return()).size(), 1u);
    // cep is found under its a: prefix by its local name.
    EXPECT_EQ(net::xml::ChildText(net::xml::Elements(answer.Return())[0], "cep"), "123");

    const nettest::Recorded r = service.Requests().at(0);
    EXPECT_EQ(r.Header("SOAPAction"), "\"urn:x#Op\"");
    pugi::xml_document sent;
    ASSERT_TRUE(sent.load_string(r.body.c_str()));
    pugi::xml_node op = net::xml::Find(sent, "Op");
    ASSERT_TRUE(op);
    EXPECT_STREQ(op.attribute("xmlns:NS1").value(), "urn:x");
    auto args = net::xml::Elements(op);
    ASSERT_EQ(args.size(), 2u);
    EXPECT_STREQ(args[0].name(), "primeiro");
    EXPECT_STREQ(args[0].child_value(), "a<b");
    // The xsi:type of each parameter comes from the type given to Invoke.
    EXPECT_STREQ(args[0].attribute("xsi:type").value(), "xsd:string");
    EXPECT_STREQ(args[1].attribute("xsi:type").value(), "xsd:int");

    // A SOAP fault raises ESOAPHTTPException carrying the faultstring.
    service.On("POST", "/soap",
               Reply{500,
                     "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                     "<faultcode>Server</faultcode><faultstring>hash inválido</faultstring></soap:Fault></soap:Body>"
                     "</soap:Envelope>",
                     "text/xml"});
    try {
        (void)rio.Invoke("Op", {});
        ADD_FAILURE();
    } catch (const ESOAPHTTPException& e) {
        EXPECT_EQ(e.Message(), "hash inválido");
    }

    // An answer nested past the limit is no SOAP answer, however deep it goes.
    std::string fundo;
    for (int i = 0; i < 200000; ++i) {
        fundo += "<a>";
    }
    // The unclosed body is malformed, so it is reported as an invalid SOAP answer.
    service.On("POST", "/soap", Reply{200, "<s:Envelope><s:Body>" + fundo, "text/xml"});
    try {
        (void)rio.Invoke("Op", {});
        ADD_FAILURE();
    } catch (const ESOAPHTTPException& e) {
        EXPECT_EQ(e.Message(), "Resposta SOAP inválida");
    }
    // Once closed, the same body is well-formed but too deep, so the depth refusal applies.
    for (int i = 0; i < 200000; ++i) {
        fundo += "</a>";
    }
    service.On("POST", "/soap", Reply{200, "<s:Envelope><s:Body>" + fundo + "</s:Body></s:Envelope>", "text/xml"});
    try {
        (void)rio.Invoke("Op", {});
        ADD_FAILURE();
    } catch (const ESOAPHTTPException& e) {
        EXPECT_EQ(e.Message(), "Resposta XML com mais de 64 níveis de aninhamento");
    }
}

// Each component's ReadTimeout is the deadline of the whole request, also while bytes trickle in.
TEST_F(NetTest, EveryComponentEndsATricklingAnswerAtItsReadTimeout)
{
    FakeService service;
    // The 40 bytes come slowly, so the answer is still arriving when the 500 ms read timeout ends.
    Reply gotejando{200, std::string(40, 'x')};
    gotejando.dripMs = 100;
    service.On("GET", "/gotas", gotejando);
    service.On("POST", "/gotas", gotejando);

    TIdHTTP http(nullptr);
    http.SetReadTimeout(500);
    try {
        (void)http.Get(service.Url() + "/gotas");
        ADD_FAILURE();
    } catch (const net::ENetError& e) {
        EXPECT_EQ(e.Kind(), net::Failure::Timeout);
    }

    TRESTClient client(nullptr);
    TRESTRequest request(nullptr);
    request.SetClient(&client);
    client.SetBaseURL(service.Url());
    client.SetReadTimeout(500);
    request.SetResource("gotas");
    try {
        request.Execute();
        ADD_FAILURE();
    } catch (const ERESTException& e) {
        EXPECT_EQ(e.Message(), "Read timed out.");
    }

    THTTPRIO rio(nullptr);
    rio.SetURL(service.Url() + "/gotas");
    rio.SetReadTimeout(500);
    try {
        (void)rio.Invoke("Op", {});
        ADD_FAILURE();
    } catch (const net::ENetError& e) {
        EXPECT_EQ(e.Kind(), net::Failure::Timeout);
    }
}

}  // namespace
