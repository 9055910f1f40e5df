// A loopback fake of an outside service on cpp-httplib: 127.0.0.1 on a port the system chooses,
// over HTTP or HTTPS (optionally requiring the client's certificate). Answers are scripted per
// method and path, as a standing answer, a queue, or a function; each may be delayed, trickled a
// byte at a time or sent in chunks without a length. Every
// request is recorded with its method, raw path and query, headers and body.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/TestPki.h"

namespace httplib {
class Server;
}

namespace nettest {

struct Reply {
    Reply(int status_ = 200, std::string body_ = "", std::string contentType_ = "text/plain; charset=utf-8",
          int delayMs_ = 0, std::vector<std::pair<std::string, std::string>> headers_ = {})
        : status(status_),
          body(std::move(body_)),
          contentType(std::move(contentType_)),
          delayMs(delayMs_),
          headers(std::move(headers_))
    {}
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    int delayMs = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    // The body one byte at a time, this many milliseconds apart, with its length announced.
    int dripMs = 0;
    // The body in chunks, without announcing its length.
    bool chunked = false;
};

struct Recorded {
    std::string method;
    std::string path;                                 // as sent, still percent-encoded
    std::string query;                                // after "?", as sent
    std::multimap<std::string, std::string> headers;  // names in lower case
    std::string body;
    [[nodiscard]] std::string Header(const std::string& name) const;  // any case; "" when absent
    [[nodiscard]] bool HasHeader(const std::string& name) const;
};

enum class Transport { Http, Https, HttpsClientCert };

class FakeService {
public:
    // Https uses `certificate` (the PKI's server certificate by default).
    explicit FakeService(Transport transport = Transport::Http, const KeyPair* certificate = nullptr);
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    // The answer for every request to this method and path (no query).
    FakeService& On(const std::string& method, const std::string& path, Reply reply);
    // An answer for the next request only, before the standing one.
    FakeService& Then(const std::string& method, const std::string& path, Reply reply);
    FakeService& Handle(const std::string& method, const std::string& path,
                        std::function<Reply(const Recorded&)> handler);

    // "http://127.0.0.1:port" or "https://..."; with the host name "localhost" when asked.
    [[nodiscard]] std::string Url(bool localhost = false) const;
    [[nodiscard]] std::vector<Recorded> Requests() const;
    [[nodiscard]] int Count() const;
    void ClearRequests();

    // An address where nothing listens: connections are refused.
    [[nodiscard]] static std::string RefusedUrl();

private:
    struct Route {
        std::vector<Reply> queue;
        std::function<Reply(const Recorded&)> handler;
        bool standing = false;
        Reply reply;
    };
    Reply answer(const Recorded& request);
    // False when the fake stopped meanwhile.
    bool wait(int ms);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool https_ = false;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, Route> routes_;
    std::vector<Recorded> requests_;
};

}  // namespace nettest
