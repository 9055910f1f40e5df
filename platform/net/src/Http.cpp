// The transport: one libcurl easy handle per request, driven by a multi loop of our own that ends
// the request at its deadline however the server trickles its bytes, and callbacks that stop
// taking bytes once the answer passes its cap.
#include "net/Http.h"

#include <curl/curl.h>
#include <iconv.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace net {

namespace {

// Guards traceSink. SetTraceSink swaps the sink and Trace calls it under this same lock, so a sink
// is never replaced while a call to it is running, and calls from concurrent requests reach it one
// at a time.
std::mutex traceMutex;
TraceSink traceSink;
// A value of 0 means no cap. It is atomic so a test can set it while requests on other threads
// read it through Effective.
std::atomic<int> timeoutCap{0};

// Ties curl_global_init to the construction of one static object and curl_global_cleanup to that
// object's destruction at program exit.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void EnsureCurl()
{
    // A function-local static is initialised once, on the first call, and the language makes that
    // first call thread-safe. Later calls do nothing.
    static CurlGlobal global;
}

// The time-out in force: 0 or less is the default, and the test seam cuts it.
int Effective(int ms)
{
    // For example, Effective(0) gives kDefaultTimeoutMs. With a cap of 500, Effective(2000) gives
    // 500 while Effective(300) stays 300.
    if (ms <= 0) {
        ms = kDefaultTimeoutMs;
    }
    int cap = timeoutCap.load();
    return cap > 0 && ms > cap ? cap : ms;
}

// Lowers ASCII letters only. Every other byte, including each byte of UTF-8 text, passes through
// unchanged.
std::string Lower(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
}

std::string TrimBlanks(const std::string& s)
{
    // Strips only space, tab, CR and LF. A string made of nothing else becomes empty.
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return {};
    }
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Rejects empty text and any byte that is a space, a control character or DEL. Bytes above 0x7F
// pass.
bool Malformed(const std::string& url)
{
    if (url.empty()) {
        return true;
    }
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

// The URL as the trace may show it: no user name, no password.
std::string ForTrace(const std::string& url)
{
    CURLU* u = curl_url();
    if (u == nullptr) {
        return {};
    }
    // The result stays "(malformed)" when libcurl cannot parse the URL, so a bad address still
    // gets a trace entry but never shows its raw text.
    std::string out = "(malformed)";
    if (!Malformed(url) && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        // Setting a part to nullptr clears that part in libcurl's URL API, which removes the
        // credentials before the URL is read back.
        curl_url_set(u, CURLUPART_USER, nullptr, 0);
        curl_url_set(u, CURLUPART_PASSWORD, nullptr, 0);
        char* text = nullptr;
        if (curl_url_get(u, CURLUPART_URL, &text, 0) == CURLUE_OK && text != nullptr) {
            out = text;
        }
        curl_free(text);
    }
    curl_url_cleanup(u);
    return out;
}

void Trace(const TraceEntry& entry)
{
    std::lock_guard<std::mutex> lock(traceMutex);
    if (traceSink) {
        traceSink(entry);
    }
}

std::string CharsetOf(const std::string& contentType)
{
    // The text is lowered first so "Charset=" also matches. For example, "text/html;
    // Charset=\"ISO-8859-1\"; x=1" yields "\"iso-8859-1\"; x=1" after the key. Cutting at ';' and
    // trimming leaves "\"iso-8859-1\"", and dropping the quotes gives "iso-8859-1".
    std::string lower = Lower(contentType);
    std::size_t at = lower.find("charset=");
    if (at == std::string::npos) {
        return {};
    }
    std::string cs = lower.substr(at + 8);
    std::size_t end = cs.find(';');
    if (end != std::string::npos) {
        cs.erase(end);
    }
    cs = TrimBlanks(cs);
    // Only the first character is checked for a quote; the last character is dropped along with it
    // whatever it is.
    if (cs.size() >= 2 && (cs.front() == '"' || cs.front() == '\'')) {
        cs = cs.substr(1, cs.size() - 2);
    }
    return cs;
}

// The body in UTF-8; a charset iconv does not know leaves it as it came.
std::string ToUtf8(const std::string& body, const std::string& charset)
{
    // These charset names and an empty body are returned without an iconv call.
    if (charset.empty() || charset == "utf-8" || charset == "utf8" || charset == "us-ascii" || body.empty()) {
        return body;
    }
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return body;
    }
    // Gives four output bytes per input byte, plus 16 bytes of slack, for the single conversion
    // call below.
    std::string out(body.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(body.data());
    std::size_t inLeft = body.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    // There is one call and no retry. An invalid sequence, a truncated tail or a lack of room
    // makes it return -1, and the body then comes back as it arrived rather than half converted.
    std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) {
        return body;
    }
    // outLeft is the room iconv did not fill, so it is cut from the end.
    out.resize(out.size() - outLeft);
    return out;
}

// The headers of every answer of a request (redirects included), together.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

// OnBody and OnHeader share this through the write and header data pointers. It lives on
// PerformOne's stack for the whole transfer, and PerformOne reads passed after the transfer ends.
struct Transfer {
    Response response;
    std::string raw;
    std::size_t cap = kMaxAnswerBytes;
    std::size_t headerBytes = 0;
    std::size_t passed = 0;  // the cap the answer passed; 0 while none
};

// Returning less than was given ends the transfer: nothing past a cap is taken.
size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    // The chunk is compared with the room left rather than adding it to the size, so the check
    // cannot overflow, and raw never grows past cap. For example, with cap 100, 90 bytes held and
    // a 20-byte chunk, 20 > 10, so the chunk is refused.
    if (size * count > t->cap - t->raw.size()) {
        // Returning 0 makes libcurl end the transfer with a write error. PerformOne checks passed
        // before looking at that error, so it reports TooLarge instead.
        t->passed = t->cap;
        return 0;
    }
    t->raw.append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    // Counted before the check and never reset at a new status line, so the limit spans the
    // headers of every answer, including those before a redirect.
    t->headerBytes += size * count;
    if (t->headerBytes > kMaxHeaderBytes) {
        t->passed = kMaxHeaderBytes;
        return 0;
    }
    std::string line = TrimBlanks(std::string(data, size * count));
    if (line.rfind("HTTP/", 0) == 0) {
        // A new answer (after a redirect or a 100 Continue) replaces the one before.
        t->response.statusLine = line;
        // Only the last answer's status line and headers remain, and they are what HeaderValue
        // reads for Location and Content-Type.
        t->response.headers.clear();
    } else if (std::size_t colon = line.find(':'); colon != std::string::npos) {
        // Lines without a colon, such as the blank line that ends the block, are dropped. A header
        // that repeats is kept as another entry.
        t->response.headers.push_back({TrimBlanks(line.substr(0, colon)), TrimBlanks(line.substr(colon + 1))});
    }
    return size * count;
}

// libcurl calls this with the TLS context before the handshake. It loads the file's certificates
// into that context's certificate store.
CURLcode AddCaFile(CURL* /*curl*/, void* sslctx, void* user)
{
    const auto* file = static_cast<const std::string*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslctx));
    if (store == nullptr || X509_STORE_load_file(store, file->c_str()) != 1) {
        // A file that cannot be loaded fails the connection, and KindOf maps this code to
        // Failure::Tls.
        return CURLE_SSL_CACERT_BADFILE;
    }
    return CURLE_OK;
}

Failure KindOf(CURLcode code)
{
    // Any code not listed here counts as Failure::Transfer.
    switch (code) {
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return Failure::Malformed;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return Failure::Resolve;
        case CURLE_COULDNT_CONNECT:
            return Failure::Connect;
        case CURLE_OPERATION_TIMEDOUT:
            return Failure::Timeout;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_CLIENTCERT:
            return Failure::Tls;
        default:
            return Failure::Transfer;
    }
}

// These deleters let unique_ptr free each libcurl object on every way out of PerformOne, including
// the exceptions thrown by fail.
struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

ENetError::ENetError(Failure kind, std::string message) : Exception(std::move(message)), kind_(kind) {}
ENetError::~ENetError() = default;

// Names are compared case-insensitively and the first match wins. An absent header gives an empty
// string, the same result as an empty value.
std::string Response::HeaderValue(const std::string& name) const
{
    for (const Header& h : headers) {
        if (Lower(h.name) == Lower(name)) {
            return h.value;
        }
    }
    return {};
}

// Returns the old sink so the caller can put it back later. An empty sink turns tracing off, since
// Trace skips it.
TraceSink SetTraceSink(TraceSink sink)
{
    std::lock_guard<std::mutex> lock(traceMutex);
    TraceSink previous = std::move(traceSink);
    traceSink = std::move(sink);
    return previous;
}

void SetTimeoutCap(int milliseconds)
{
    // Negative values are stored as 0, which Effective treats as no cap.
    timeoutCap = milliseconds < 0 ? 0 : milliseconds;
}

int TimeoutCap()
{
    return timeoutCap.load();
}

std::string CaFile()
{
    // The variable is read on every call, so each request sees its current value. When it is unset
    // the result is empty and PerformOne installs no AddCaFile callback.
    const char* v = std::getenv("KAVRO_CA_FILE");
    return v != nullptr ? std::string(v) : std::string();
}

std::string PercentEncode(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Each byte outside A–Z, a–z, 0–9 and "-._~" becomes %XX in upper-case hex, one byte at a
    // time. For example, "a b/é" in UTF-8 becomes "a%20b%2F%C3%A9".
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

namespace {

// One request, redirects followed by libcurl when asked.
Response PerformOne(const Request& request)
{
    // Taken first so both the deadline and the traced duration include the checks and setup below.
    auto started = std::chrono::steady_clock::now();
    TraceEntry entry;
    entry.method = request.method;
    entry.url = ForTrace(request.url);
    // Records exactly one trace entry per PerformOne call. A status of 0 marks a failure.
    auto finish = [&](int status, const std::string& failure) {
        entry.status = status;
        entry.failure = failure;
        entry.milliseconds =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        Trace(entry);
    };
    // Traces before throwing, so failed requests also appear in the trace.
    auto fail = [&](Failure kind, const std::string& message) {
        finish(0, message);
        throw ENetError(kind, message);
    };

    if (Malformed(request.url)) {
        fail(Failure::Malformed, "URL malformada: contém espaço ou caractere de controle");
    }

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        fail(Failure::Transfer, "Não foi possível iniciar a conexão HTTP");
    }
    CURL* c = easy.get();
    // libcurl writes its own message here. The buffer is zeroed so that an empty first byte means
    // no message, and curl_easy_strerror is used instead.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    Transfer transfer;
    // This string must outlive the transfer because AddCaFile receives a pointer to it.
    const std::string caFile = CaFile();

    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    // Allows only http and https, both for the first URL and for every redirect libcurl follows.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    // libcurl then does not send the user name and password to a different host after a redirect.
    curl_easy_setopt(c, CURLOPT_UNRESTRICTED_AUTH, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // A timeout of 0 stops libcurl from reusing a cached CA store, so each request builds its
    // store afresh.
    curl_easy_setopt(c, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    if (!caFile.empty()) {
        curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, AddCaFile);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &caFile);
    }
    if (!request.clientCertificate.empty()) {
        curl_easy_setopt(c, CURLOPT_SSLCERT, request.clientCertificate.c_str());
        curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
        curl_easy_setopt(c, CURLOPT_KEYPASSWD, request.clientCertificatePassword.c_str());
    }
    const int timeoutMs = Effective(request.timeoutMs);
    // One absolute deadline for the whole request. The loop below checks it, rather than a libcurl
    // total time-out.
    const auto deadline = started + std::chrono::milliseconds(timeoutMs);
    // The connect phase never gets more than the whole time-out. For example, a connect time-out
    // of 30000 with a whole time-out of 5000 gives 5000.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min(Effective(request.connectTimeoutMs), timeoutMs)));
    transfer.cap = request.maxAnswerBytes > 0 ? request.maxAnswerBytes : kMaxAnswerBytes;
    // Lets libcurl refuse an answer whose announced size is over the cap. OnBody still enforces
    // the cap on the bytes that actually arrive.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.cap));

    switch (request.auth) {
        case Auth::Basic:
            curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
            curl_easy_setopt(c, CURLOPT_USERNAME, request.user.c_str());
            curl_easy_setopt(c, CURLOPT_PASSWORD, request.password.c_str());
            break;
        case Auth::Bearer:
            curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BEARER));
            curl_easy_setopt(c, CURLOPT_XOAUTH2_BEARER, request.token.c_str());
            break;
        case Auth::None:
            break;
    }

    std::unique_ptr<curl_slist, ListDeleter> headers;
    // Once the list is non-empty, curl_slist_append returns the same head. The unique_ptr is
    // released before reset so that reset does not free the list it is being handed. On nullptr
    // the old list is kept.
    auto addHeader = [&headers](const std::string& line) {
        curl_slist* next = curl_slist_append(headers.get(), line.c_str());
        if (next != nullptr) {
            headers.release();
            headers.reset(next);
        }
    };
    for (const Header& h : request.headers) {
        // A name with a space or control byte, or a value with CR or LF, could add lines to the
        // request. Such a request fails before anything is sent.
        if (Malformed(h.name) || h.value.find_first_of("\r\n") != std::string::npos) {
            fail(Failure::Malformed, "Cabeçalho HTTP inválido: " + h.name);
        }
        addHeader(h.name + ": " + h.value);
    }
    // An "Expect:" header with no value stops libcurl from adding its own Expect: 100-continue
    // header before a body.
    addHeader("Expect:");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    // A GET that carries a body goes through CUSTOMREQUEST, so the body below is sent under the
    // GET method.
    if (request.method == "GET" && !request.sendBody) {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
    } else {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    // A POST always gets POSTFIELDS, even when empty, so libcurl takes the body from here rather
    // than from a read callback. request.body must stay alive until the transfer ends.
    if (request.sendBody || request.method == "POST") {
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);

    // Driving the multi handle here lets this loop decide when to stop. It checks the deadline
    // between polls of at most 10 ms, so a server that sends a byte at a time is still cut off at
    // the deadline.
    curl_multi_add_handle(multi.get(), c);
    int running = 1;
    bool timedOut = false;
    while (running != 0) {
        curl_multi_perform(multi.get(), &running);
        if (running == 0) {
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
            break;
        }
        curl_multi_poll(multi.get(), nullptr, 0, 10, nullptr);
    }
    CURLcode result = CURLE_OK;
    int queued = 0;
    // Read after the loop. If the loop stopped at the deadline with the transfer unfinished,
    // result stays CURLE_OK.
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued)) {
        if (msg->msg == CURLMSG_DONE) {
            result = msg->data.result;
        }
    }
    // The handle is detached from the multi handle before any fail throws and the unique_ptrs free
    // both.
    curl_multi_remove_handle(multi.get(), c);
    if (timedOut) {
        fail(Failure::Timeout, "Read timed out.");
    }
    if (result == CURLE_FILESIZE_EXCEEDED) {
        transfer.passed = transfer.cap;
    }
    // Checked before result, because a cap hit in OnBody or OnHeader surfaces from libcurl as a
    // write error. That case is reported as TooLarge.
    if (transfer.passed > 0) {
        fail(Failure::TooLarge, "Resposta acima do limite de " + std::to_string(transfer.passed) + " bytes");
    }
    if (result != CURLE_OK) {
        std::string message = errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(result);
        fail(KindOf(result), message);
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.status = static_cast<int>(status);
    transfer.response.contentType = transfer.response.HeaderValue("Content-Type");
    // The body is converted after the cap was applied to the raw bytes, so the converted body may
    // be longer than the cap.
    transfer.response.body = ToUtf8(transfer.raw, CharsetOf(transfer.response.contentType));
    finish(transfer.response.status, "");
    return std::move(transfer.response);
}

}  // namespace

namespace {

constexpr int kMaxRedirects = 10;

// A part of a parsed URL, lower-cased; empty when it has none.
std::string UrlPart(CURLU* u, CURLUPart part, unsigned flags = 0)
{
    char* text = nullptr;
    std::string out;
    if (curl_url_get(u, part, &text, flags) == CURLUE_OK && text != nullptr) {
        out = Lower(text);
    }
    curl_free(text);
    return out;
}

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

Url ParseUrl(const std::string& text)
{
    Url u(curl_url());
    if (!u || Malformed(text) || curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return nullptr;
    }
    return u;
}

// The redirect's target, relative to the address that answered; empty when it is no address.
std::string Target(const std::string& base, const std::string& location)
{
    // An absolute Location replaces the base URL, and a relative one is resolved against it.
    Url u = ParseUrl(base);
    if (!u || Malformed(location) || curl_url_set(u.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) {
        return {};
    }
    char* text = nullptr;
    std::string out;
    if (curl_url_get(u.get(), CURLUPART_URL, &text, 0) == CURLUE_OK && text != nullptr) {
        out = text;
    }
    curl_free(text);
    return out;
}

bool SameOrigin(const std::string& a, const std::string& b)
{
    Url ua = ParseUrl(a);
    Url ub = ParseUrl(b);
    return ua && ub && UrlPart(ua.get(), CURLUPART_SCHEME) == UrlPart(ub.get(), CURLUPART_SCHEME) &&
           UrlPart(ua.get(), CURLUPART_HOST) == UrlPart(ub.get(), CURLUPART_HOST) &&
           UrlPart(ua.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT) ==
               UrlPart(ub.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
}

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

bool IsWebAddress(const std::string& text)
{
    EnsureCurl();
    Url u = ParseUrl(text);
    if (!u) {
        return false;
    }
    const std::string scheme = UrlPart(u.get(), CURLUPART_SCHEME);
    // Written out in full: the scheme, "//" and a host right after (libcurl reads more leniently).
    const std::string head = Lower(text.substr(0, scheme.size() + 4));
    return (scheme == "http" || scheme == "https") && head.size() == scheme.size() + 4 &&
           head.compare(0, scheme.size() + 3, scheme + "://") == 0 && head.back() != '/' && head.back() != '\\' &&
           !UrlPart(u.get(), CURLUPART_HOST).empty();
}

Response Perform(const Request& request)
{
    EnsureCurl();
    // With redirects off, or with other hosts allowed, a single PerformOne runs and libcurl
    // follows any redirects itself.
    if (!request.followRedirects || request.redirectsToOtherHosts) {
        return PerformOne(request);
    }
    // Each hop within the origin is a request of its own, all of them within the first one's deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Effective(request.timeoutMs));
    Request hop = request;
    // libcurl following is off for each hop, so this loop sees every Location and can stop at a
    // different origin.
    hop.followRedirects = false;
    for (int hops = 0;; ++hops) {
        Response answer = PerformOne(hop);
        const std::string location = answer.HeaderValue("Location");
        // A non-redirect, a redirect without a Location, or one beyond kMaxRedirects hops is
        // returned to the caller as it is, without an error.
        if (!IsRedirect(answer.status) || location.empty() || hops >= kMaxRedirects) {
            return answer;
        }
        const std::string next = Target(hop.url, location);
        // Compared with the first request's URL, not the last hop's. A target elsewhere ends the
        // loop and returns the redirect answer itself.
        if (next.empty() || !SameOrigin(request.url, next)) {
            return answer;
        }
        // As browsers and libcurl do: a 303, and a 301 or 302 after a POST, go on as a GET without body.
        if (answer.status == 303 || ((answer.status == 301 || answer.status == 302) && hop.method == "POST")) {
            hop.method = "GET";
            hop.body.clear();
            hop.sendBody = false;
            // The Content-Type header described the body that was just dropped.
            std::erase_if(hop.headers, [](const Header& h) { return Lower(h.name) == "content-type"; });
        }
        hop.url = next;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // Each hop gets only what is left of the single deadline. For example, a 5000 ms time-out
        // with 3200 ms already spent leaves 1800 ms for the next hop.
        if (left <= 0) {
            throw ENetError(Failure::Timeout, "Read timed out.");
        }
        hop.timeoutMs = static_cast<int>(left);
    }
}

}  // namespace net
