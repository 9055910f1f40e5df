// The loopback fake.
#include "support/FakeService.h"

#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace nettest {

namespace {

// ASCII-only lowering, applied to both stored and requested names, so Header("Content-Type") finds
// "content-type".
std::string Lower(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
}

// The route key, e.g. "GET /orders"; it never holds a query because the handler strips it.
std::string Key(const std::string& method, const std::string& path)
{
    return method + " " + path;
}

}  // namespace

std::string Recorded::Header(const std::string& name) const
{
    auto it = headers.find(Lower(name));
    return it == headers.end() ? std::string() : it->second;
}

bool Recorded::HasHeader(const std::string& name) const
{
    return headers.count(Lower(name)) > 0;
}

FakeService::FakeService(Transport transport, const KeyPair* certificate)
{
    https_ = transport != Transport::Http;
    if (https_) {
        const KeyPair& kp = certificate != nullptr ? *certificate : Pki().Server();
        // Only HttpsClientCert passes a client CA store; plain Https passes nullptr.
        X509_STORE* clients = transport == Transport::HttpsClientCert ? Pki().NewClientCaStore() : nullptr;
        server_ = std::make_unique<httplib::SSLServer>(kp.cert, kp.key, clients);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        Recorded r;
        r.method = req.method;
        // Split at the first '?': "/a/b?x=1&y" gives path "/a/b" and query "x=1&y"; with no '?'
        // the query stays empty.
        std::size_t q = req.target.find('?');
        r.path = req.target.substr(0, q);
        r.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
        for (const auto& [name, value] : req.headers) {
            r.headers.emplace(Lower(name), value);
        }
        r.body = req.body;
        Reply reply = answer(r);
        // The delay comes before any part of the reply. If the fake is stopping, the delay ends
        // early and the reply is still sent.
        wait(reply.delayMs);
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            res.set_header(name.c_str(), value.c_str());
        }
        // Shared because the content providers run after this handler returns and must keep the
        // body alive.
        auto body = std::make_shared<std::string>(std::move(reply.body));
        if (reply.dripMs > 0) {
            const int drip = reply.dripMs;
            // One byte per call, each after the first waiting drip ms: a 3-byte body with dripMs
            // 10 arrives at about 0, 10 and 20 ms. The call returns false when the fake stops or
            // the write fails.
            res.set_content_provider(body->size(), reply.contentType,
                                     [this, body, drip](size_t offset, size_t, httplib::DataSink& sink) {
                                         return (offset == 0 || wait(drip)) && sink.write(body->data() + offset, 1);
                                     });
        } else if (reply.chunked) {
            res.set_chunked_content_provider(reply.contentType, [body](size_t offset, httplib::DataSink& sink) {
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                // At most 64 KiB per chunk: a 100000-byte body goes as 65536 then 34464 bytes,
                // then done() on the next call.
                return sink.write(body->data() + offset, std::min<size_t>(64 * 1024, body->size() - offset));
            });
        } else {
            res.set_content(*body, reply.contentType.c_str());
        }
    };
    // ".*" matches every path, so routing is left to answer; only these five methods reach it.
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Delete(".*", handler);
    server_->Patch(".*", handler);
    // The system chooses a port on loopback; a failure throws before any thread starts.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("the fake service could not bind a port");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Polls for up to about one second, so a request made right after construction finds the
    // server listening; if it never starts, nothing is raised.
    for (int i = 0; i < 500 && !server_->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

FakeService::~FakeService()
{
    {
        // Setting stopped_ under the lock and waking waiters cuts short any delay or drip still
        // running before the server stops.
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

FakeService& FakeService::On(const std::string& method, const std::string& path, Reply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Route& r = routes_[Key(method, path)];
    r.standing = true;
    r.reply = std::move(reply);
    return *this;
}

FakeService& FakeService::Then(const std::string& method, const std::string& path, Reply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[Key(method, path)].queue.push_back(std::move(reply));
    return *this;
}

FakeService& FakeService::Handle(const std::string& method, const std::string& path,
                                 std::function<Reply(const Recorded&)> handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[Key(method, path)].handler = std::move(handler);
    return *this;
}

// Precedence: queued replies first, then the standing one, then the handler. Every request is
// recorded, even one answered with a 404.
Reply FakeService::answer(const Recorded& request)
{
    std::function<Reply(const Recorded&)> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        auto it = routes_.find(Key(request.method, request.path));
        if (it == routes_.end()) {
            return Reply{404, "no route for " + request.method + " " + request.path};
        }
        Route& route = it->second;
        if (!route.queue.empty()) {
            Reply next = route.queue.front();
            route.queue.erase(route.queue.begin());
            return next;
        }
        if (route.standing) {
            return route.reply;
        }
        // The handler is copied and called after the lock is released, so it may call Requests or
        // On without deadlocking on the mutex.
        handler = route.handler;
    }
    if (handler) {
        return handler(request);
    }
    // A route set up only with Then, whose queue has run out, lands here.
    return Reply{404, "no answer left for " + request.method + " " + request.path};
}

bool FakeService::wait(int ms)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (ms > 0) {
        // With ms <= 0 the call only reports whether the fake stopped; otherwise the wait ends
        // early once it stops.
        stopping_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopped_; });
    }
    return !stopped_;
}

std::string FakeService::Url(bool localhost) const
{
    return std::string(https_ ? "https://" : "http://") + (localhost ? "localhost" : "127.0.0.1") + ":" +
           std::to_string(port_);
}

std::vector<Recorded> FakeService::Requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int FakeService::Count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(requests_.size());
}

void FakeService::ClearRequests()
{
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

std::string FakeService::RefusedUrl()
{
    // A port bound and let go again: nothing listens there for the test's short life.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reads back.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // Fallback, used only when creating, binding or reading the socket fails.
    int port = 9;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    if (fd >= 0) {
        close(fd);
    }
    return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace nettest
