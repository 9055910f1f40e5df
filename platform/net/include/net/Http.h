// The one HTTP transport of the system, on libcurl with OpenSSL. TLS always verifies the peer and
// its host name, against the system store plus the installation's CA file (KAVRO_CA_FILE); nothing
// switches it off. Credentials go through libcurl's options, never into the URL or a header made
// here. Every request has a deadline for the whole of it and a cap on the answer's size. Every
// request leaves one trace entry (method, URL without user info, status or failure, time) that
// never holds a header value, a body or a credential.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "net/Export.h"
#include "rtl/Exceptions.h"

namespace net {

struct Header {
    std::string name;
    std::string value;
};

enum class Auth { None, Basic, Bearer };

// What a time-out of 0 or less stands for: never "wait for ever".
inline constexpr int kDefaultTimeoutMs = 30000;
// The most an answer's body may hold (its headers have a cap of their own, 64 KiB).
inline constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;

struct Request {
    std::string method = "GET";
    std::string url;
    std::vector<Header> headers;
    std::string body;
    bool sendBody = false;  // a body (possibly empty) goes with any method
    Auth auth = Auth::None;
    std::string user;
    std::string password;
    std::string token;
    int connectTimeoutMs = kDefaultTimeoutMs;      // the TCP and TLS handshake; 0 or less: the default
    int timeoutMs = kDefaultTimeoutMs;             // the whole request, first byte to last; 0 or less: the default
    std::size_t maxAnswerBytes = kMaxAnswerBytes;  // the body; 0: the default
    bool followRedirects = false;                  // http and https only; credentials never go to another host
    // With followRedirects: false follows only a redirect to the same scheme, host and port; one
    // elsewhere comes back as the answer it is.
    bool redirectsToOtherHosts = true;
    // Client certificate as PKCS#12 with its password (never traced).
    std::string clientCertificate;
    std::string clientCertificatePassword;
};

struct Response {
    int status = 0;
    std::string statusLine;  // "HTTP/1.1 500 Internal Server Error"
    std::vector<Header> headers;
    std::string contentType;
    std::string body;  // UTF-8, turned from the charset the answer names
    [[nodiscard]] std::string HeaderValue(const std::string& name) const;
};

enum class Failure { Malformed, Connect, Timeout, Tls, Transfer, TooLarge, Resolve };

// A request that got no answer: the URL was malformed, the connection was refused, the deadline
// passed, the peer was not trusted, the transfer broke, the answer outgrew its cap, the host name
// was not found.
class NET_API ENetError : public Exception {
public:
    ENetError(Failure kind, std::string message);
    ~ENetError() override;
    [[nodiscard]] Failure Kind() const { return kind_; }

private:
    Failure kind_;
};

// Sends the request and returns the answer, whatever its status.
[[nodiscard]] NET_API Response Perform(const Request& request);

struct TraceEntry {
    std::string method;
    std::string url;  // without user name or password
    int status = 0;   // 0 when no answer arrived
    std::string failure;
    long long milliseconds = 0;
};
using TraceSink = std::function<void(const TraceEntry&)>;
// Returns the previous sink; an empty one traces nothing.
NET_API TraceSink SetTraceSink(TraceSink sink);

// Test seam: every time-out asked for is cut to this many milliseconds (0: none).
NET_API void SetTimeoutCap(int milliseconds);
[[nodiscard]] NET_API int TimeoutCap();

// The installation's extra CA file (KAVRO_CA_FILE), empty when none.
[[nodiscard]] NET_API std::string CaFile();

// Whether the text is an absolute http or https address with a host, holding no blank or control
// character: an address an answer may hand over for a user to open.
[[nodiscard]] NET_API bool IsWebAddress(const std::string& text);

// Percent-encodes every byte but the unreserved ones (letters, digits, "-", ".", "_", "~").
[[nodiscard]] NET_API std::string PercentEncode(const std::string& text);

}  // namespace net
