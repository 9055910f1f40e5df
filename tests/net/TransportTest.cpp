// The transport as the clients meet it: verified TLS that cannot be switched off, the installation's
// CA file, a deadline for the whole request (cut by the test seam), a cap on the answer's size, redirects only when
// asked and never carrying the credentials elsewhere, malformed URLs refused before anything is sent, bodies turned to
// UTF-8, and a trace that names the call without its secrets.
#include <chrono>
#include <utility>
#include <vector>

#include "NetFixture.h"

using nettest::FakeService;
using nettest::Reply;
using nettest::Transport;

namespace {

// Builds a request with only the URL set, so every other field keeps the default of net::Request
// and each test changes just the fields it checks.
net::Request Get(const std::string& url)
{
    net::Request r;
    r.url = url;
    return r;
}

TEST_F(NetTest, CertificatesAreAlwaysVerified)
{
    struct Case {
        const char* name;
        const nettest::KeyPair* certificate;
        bool trustCa;
        bool localhostName;
        bool passes;
    };
    const Case cases[] = {
        {"test CA not trusted", &nettest::Pki().Server(), false, false, false},
        {"test CA trusted", &nettest::Pki().Server(), true, false, true},
        {"test CA trusted, reached as localhost", &nettest::Pki().Server(), true, true, true},
        {"certificate of another CA", &nettest::Pki().Untrusted(), true, false, false},
        {"certificate for localhost, reached as 127.0.0.1", &nettest::Pki().LocalhostOnly(), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The variable is set or cleared on every pass because SetUp runs once per test, and a
        // trusted CA from an earlier case would otherwise carry into the next.
        c.trustCa ? TrustTestCa() : (void)unsetenv("KAVRO_CA_FILE");
        FakeService service(Transport::Https, c.certificate);
        service.On("GET", "/x", Reply{200, "ok"});
        if (c.passes) {
            EXPECT_EQ(net::Perform(Get(service.Url(c.localhostName) + "/x")).body, "ok");
        } else {
            try {
                (void)net::Perform(Get(service.Url(c.localhostName) + "/x"));
                ADD_FAILURE() << "the request went through";
            } catch (const net::ENetError& e) {
                EXPECT_EQ(e.Kind(), net::Failure::Tls) << e.Message();
            }
            // A count of zero shows the TLS handshake failed before any request reached the
            // handler.
            EXPECT_EQ(service.Count(), 0);
        }
    }
}

TEST_F(NetTest, TheTimeOutIsCutByTheTestSeam)
{
    FakeService service;
    service.On("GET", "/lento", Reply{200, "tarde", "text/plain", 3000});
    // The cap of 300 ms overrides the 12000 ms the request asks for, and the reply waits 3000 ms,
    // so only the cap can end this request.
    net::SetTimeoutCap(300);
    net::Request r = Get(service.Url() + "/lento");
    r.timeoutMs = 12000;
    auto started = std::chrono::steady_clock::now();
    try {
        (void)net::Perform(r);
        ADD_FAILURE() << "no time-out";
    } catch (const net::ENetError& e) {
        EXPECT_EQ(e.Kind(), net::Failure::Timeout);
        EXPECT_EQ(e.Message(), "Read timed out.");
    }
    auto elapsed = std::chrono::steady_clock::now() - started;
    // The lower bound allows slight timer slack below 300 ms, and the upper bound stays well under
    // the reply's 3000 ms delay.
    EXPECT_GE(elapsed, std::chrono::milliseconds(290));
    EXPECT_LT(elapsed, std::chrono::milliseconds(2500));
}

TEST_F(NetTest, ATricklingServerIsStoppedAtTheDeadline)
{
    struct Case {
        const char* name;
        int timeoutMs;
        int cap;
    };
    // A byte every 100 ms never leaves the line idle; 0 or less is the default, never "no deadline".
    for (const Case& c : {Case{"a 1 s deadline", 1000, 0}, Case{"0", 0, 300}, Case{"below 0", -1, 300}}) {
        SCOPED_TRACE(c.name);
        net::SetTimeoutCap(c.cap);
        FakeService service;
        // 40 bytes at one per 100 ms take about 4 s, so a deadline of 1 s for the whole request
        // must end it although no single gap comes near 1 s. The 0 and -1 cases rely on the cap of
        // 300 to bring the default deadline down to a wait the test can afford.
        Reply gotejando{200, std::string(40, 'x')};
        gotejando.dripMs = 100;
        service.On("GET", "/gotas", gotejando);
        net::Request r = Get(service.Url() + "/gotas");
        r.timeoutMs = c.timeoutMs;
        try {
            (void)net::Perform(r);
            ADD_FAILURE() << "the whole answer was waited for";
        } catch (const net::ENetError& e) {
            EXPECT_EQ(e.Kind(), net::Failure::Timeout);
            EXPECT_EQ(e.Message(), "Read timed out.");
        }
    }
}

TEST_F(NetTest, AnAnswerPastItsCapIsRefused)
{
    struct Case {
        const char* name;
        Reply reply;
        std::size_t cap;
        bool passes;
        const char* message;
    };
    // A chunked reply carries no Content-Length, so the cap can only be enforced while the body is
    // being read.
    auto chunked = [](std::size_t size) {
        Reply r{200, std::string(size, 'x')};
        r.chunked = true;
        return r;
    };
    std::vector<std::pair<std::string, std::string>> manyHeaders;
    // 70 headers with 1000-byte values come to more than 70,000 bytes, past the 65536-byte header
    // limit even though the body is one byte.
    for (int i = 0; i < 70; ++i) {
        manyHeaders.emplace_back("X-H" + std::to_string(i), std::string(1000, 'h'));
    }
    // A cap of 0 falls back to net::kMaxAnswerBytes, which the message reports as 4194304.
    const Case cases[] = {
        {"at the cap", Reply{200, std::string(1000, 'x')}, 1000, true, ""},
        {"its length announced past the cap", Reply{200, std::string(1001, 'x')}, 1000, false,
         "Resposta acima do limite de 1000 bytes"},
        {"in chunks without a length", chunked(1001), 1000, false, "Resposta acima do limite de 1000 bytes"},
        {"past the default cap", chunked(net::kMaxAnswerBytes + 1), 0, false,
         "Resposta acima do limite de 4194304 bytes"},
        {"headers past theirs", Reply{200, "x", "text/plain", 0, manyHeaders}, 1000, false,
         "Resposta acima do limite de 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeService service;
        service.On("GET", "/grande", c.reply);
        net::Request r = Get(service.Url() + "/grande");
        r.maxAnswerBytes = c.cap;
        if (c.passes) {
            // An answer of exactly 1000 bytes under a cap of 1000 is taken whole, so the limit is
            // inclusive.
            EXPECT_EQ(net::Perform(r).body.size(), c.cap);
            continue;
        }
        try {
            (void)net::Perform(r);
            ADD_FAILURE() << "the answer was taken";
        } catch (const net::ENetError& e) {
            EXPECT_EQ(e.Kind(), net::Failure::TooLarge);
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST_F(NetTest, ARefusedConnectionAndAMalformedUrlFailWithoutAnAnswer)
{
    try {
        (void)net::Perform(Get(FakeService::RefusedUrl() + "/x"));
        ADD_FAILURE();
    } catch (const net::ENetError& e) {
        EXPECT_EQ(e.Kind(), net::Failure::Connect);
    }
    FakeService service;
    // The handler is registered for the literal path "/a b", so a request that slipped through
    // unrefused would be answered and counted.
    service.On("GET", "/a b", Reply{200, "x"});
    // These URLs hold a space, a tab and a newline, use a scheme other than http, or are empty.
    for (const std::string& url : {service.Url() + "/a b", service.Url() + "/a\tb", service.Url() + "/a\nb",
                                   std::string("ftp://127.0.0.1/x"), std::string()}) {
        SCOPED_TRACE(url);
        try {
            (void)net::Perform(Get(url));
            ADD_FAILURE();
        } catch (const net::ENetError& e) {
            EXPECT_EQ(e.Kind(), net::Failure::Malformed);
        }
    }
    // A count of zero shows that none of these URLs reached the server.
    EXPECT_EQ(service.Count(), 0);
}

TEST_F(NetTest, RedirectsAreFollowedOnlyWhenAskedAndTakeNoCredentialsElsewhere)
{
    FakeService target;
    target.On("GET", "/fim", Reply{200, "chegou"});
    FakeService origin;
    // Location points at a second FakeService on another port, which is a different origin from
    // the one given the credentials.
    origin.On("GET", "/ir", Reply{302, "", "text/plain", 0, {{"Location", target.Url() + "/fim"}}});

    net::Request r = Get(origin.Url() + "/ir");
    r.auth = net::Auth::Basic;
    r.user = "usuario";
    r.password = "segredo";
    // Without followRedirects, the 302 itself comes back as the answer.
    EXPECT_EQ(net::Perform(r).status, 302);
    EXPECT_EQ(target.Count(), 0);

    r.followRedirects = true;
    net::Response answer = net::Perform(r);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "chegou");
    ASSERT_EQ(target.Count(), 1);
    // The origin received the Authorization header, but it is dropped on the hop to the other
    // origin.
    EXPECT_FALSE(target.Requests()[0].HasHeader("Authorization"));
    EXPECT_TRUE(origin.Requests().back().HasHeader("Authorization"));
}

TEST_F(NetTest, TheBodyArrivesInUtf8AndTheTraceHoldsNoSecret)
{
    FakeService service;
    service.On("GET", "/latin", Reply{200, "S\xe3o Jos\xe9", "text/plain; charset=ISO-8859-1"});
    net::Request r = Get("http://usuario:senha-na-url@" + service.Url().substr(7) + "/latin?cnpj=1");
    r.auth = net::Auth::Basic;
    r.user = "usuario";
    r.password = "segredo-basic";
    r.headers.push_back({"X-Chave", "valor-do-cabecalho"});
    // The body is sent as ISO-8859-1 bytes, as its Content-Type declares, and Perform returns it
    // converted to UTF-8.
    EXPECT_EQ(net::Perform(r).body, "São José");

    net::Request bearer = Get(service.Url() + "/latin");
    bearer.auth = net::Auth::Bearer;
    bearer.token = "token-secreto";
    bearer.body = "corpo-secreto";
    bearer.sendBody = true;
    (void)net::Perform(bearer);

    std::string text = TraceText();
    // The trace keeps the method, the URL with its query and the status, but drops the user info
    // from the URL.
    EXPECT_NE(text.find("GET " + service.Url() + "/latin?cnpj=1 200"), std::string::npos) << text;
    // Even the user name and the word Basic must be absent, along with the password, header value,
    // token and request body.
    for (const char* secret : {"senha-na-url", "segredo-basic", "valor-do-cabecalho", "token-secreto", "corpo-secreto",
                               "usuario", "Basic"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in\n" << text;
    }
}

}  // namespace
