// The registry route's HTTP component over the transport.
#include "net/IdHTTP.h"

// The status line becomes the exception's message, and the answer body is kept alongside the code.
EIdHTTPProtocolException::EIdHTTPProtocolException(int code, std::string statusLine, std::string body)
    : Exception(std::move(statusLine)), code_(code), body_(std::move(body))
{}
EIdHTTPProtocolException::~EIdHTTPProtocolException() = default;

std::string TIdHeaderList::Values(const std::string& name) const
{
    // Names must match exactly, case included. The first match wins, and an absent name gives an
    // empty string.
    for (const auto& [n, v] : items_) {
        if (n == name) {
            return v;
        }
    }
    return {};
}

void TIdHTTPRequest::Clear()
{
    customHeaders_.Clear();
    basic_ = false;
    user_.clear();
    password_.clear();
    contentType_.clear();
    accept_.clear();
}

TIdSSLIOHandlerSocketOpenSSL::~TIdSSLIOHandlerSocketOpenSSL() = default;
TIdHTTP::~TIdHTTP() = default;

std::string TIdHTTP::Get(const std::string& url)
{
    // A null body pointer means no body is sent, while Post always sends one, even when it is
    // empty.
    return run("GET", url, nullptr);
}

std::string TIdHTTP::Post(const std::string& url, const std::string& body)
{
    return run("POST", url, &body);
}

std::string TIdHTTP::run(const std::string& method, const std::string& url, const std::string* body)
{
    net::Request r;
    r.method = method;
    r.url = url;
    for (const auto& [name, value] : request_.CustomHeaders().Items()) {
        r.headers.push_back({name, value});
    }
    if (!request_.ContentType().empty()) {
        r.headers.push_back({"Content-Type", request_.ContentType()});
    }
    if (!request_.Accept().empty()) {
        r.headers.push_back({"Accept", request_.Accept()});
    }
    if (request_.BasicAuthentication()) {
        r.auth = net::Auth::Basic;
        r.user = request_.Username();
        r.password = request_.Password();
    }
    if (body != nullptr) {
        r.body = *body;
        r.sendBody = true;
    }
    r.connectTimeoutMs = connectTimeout_;
    r.timeoutMs = readTimeout_;
    r.followRedirects = handleRedirects_;
    // Cleared before the call so that a transfer that throws leaves 0 and empty text rather than
    // the previous call's values.
    responseCode_ = 0;
    responseText_.clear();
    net::Response answer = net::Perform(r);
    responseCode_ = answer.status;
    responseText_ = answer.statusLine;
    // Only statuses of 400 or more throw. A redirect that was not followed comes back as an
    // ordinary body.
    if (answer.status >= 400) {
        throw EIdHTTPProtocolException(answer.status, answer.statusLine, answer.body);
    }
    return answer.body;
}
