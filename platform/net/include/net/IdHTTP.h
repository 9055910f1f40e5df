// TIdHTTP: the HTTP client component of the registry route. The request's custom headers and
// authentication are cleared with Request().Clear(); Basic goes with the first request; ReadTimeout
// bounds the whole request (0: the transport's default). An answer of status 400 or more fails with its status line
// ("HTTP/1.1 500 Internal Server Error"); a request that gets no answer fails with ENetError.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "net/Export.h"
#include "net/Http.h"
#include "rtl/Component.h"

class NET_API EIdHTTPProtocolException : public Exception {
public:
    EIdHTTPProtocolException(int code, std::string statusLine, std::string body);
    ~EIdHTTPProtocolException() override;
    [[nodiscard]] int ErrorCode() const { return code_; }
    [[nodiscard]] const std::string& ErrorMessage() const { return body_; }

private:
    int code_;
    std::string body_;
};

class NET_API TIdHeaderList {
public:
    void AddValue(const std::string& name, const std::string& value) { items_.emplace_back(name, value); }
    void Clear() { items_.clear(); }
    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] std::string Values(const std::string& name) const;
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& Items() const { return items_; }

private:
    std::vector<std::pair<std::string, std::string>> items_;
};

class NET_API TIdHTTPRequest {
public:
    // Custom headers, authentication and content settings back to none.
    void Clear();
    TIdHeaderList& CustomHeaders() { return customHeaders_; }
    [[nodiscard]] const TIdHeaderList& CustomHeaders() const { return customHeaders_; }
    [[nodiscard]] bool BasicAuthentication() const { return basic_; }
    void SetBasicAuthentication(bool v) { basic_ = v; }
    [[nodiscard]] const std::string& Username() const { return user_; }
    void SetUsername(const std::string& v) { user_ = v; }
    [[nodiscard]] const std::string& Password() const { return password_; }
    void SetPassword(const std::string& v) { password_ = v; }
    [[nodiscard]] const std::string& ContentType() const { return contentType_; }
    void SetContentType(const std::string& v) { contentType_ = v; }
    [[nodiscard]] const std::string& Accept() const { return accept_; }
    void SetAccept(const std::string& v) { accept_ = v; }

private:
    TIdHeaderList customHeaders_;
    bool basic_ = false;
    std::string user_;
    std::string password_;
    std::string contentType_;
    std::string accept_;
};

// The TLS handler of the component. Peer and host name are always verified; the installation's
// extra CA file is KAVRO_CA_FILE.
class NET_API TIdSSLIOHandlerSocketOpenSSL : public TComponent {
public:
    using TComponent::TComponent;
    ~TIdSSLIOHandlerSocketOpenSSL() override;
};

class NET_API TIdHTTP : public TComponent {
public:
    explicit TIdHTTP(TComponent* owner) : TComponent(owner) {}
    ~TIdHTTP() override;

    TIdHTTPRequest& Request() { return request_; }
    [[nodiscard]] int ReadTimeout() const { return readTimeout_; }
    void SetReadTimeout(int ms) { readTimeout_ = ms; }
    [[nodiscard]] int ConnectTimeout() const { return connectTimeout_; }
    void SetConnectTimeout(int ms) { connectTimeout_ = ms; }
    [[nodiscard]] bool HandleRedirects() const { return handleRedirects_; }
    void SetHandleRedirects(bool v) { handleRedirects_ = v; }
    [[nodiscard]] TIdSSLIOHandlerSocketOpenSSL* IOHandler() const { return ioHandler_; }
    void SetIOHandler(TIdSSLIOHandlerSocketOpenSSL* h) { ioHandler_ = h; }

    [[nodiscard]] std::string Get(const std::string& url);
    [[nodiscard]] std::string Post(const std::string& url, const std::string& body);

    [[nodiscard]] int ResponseCode() const { return responseCode_; }
    [[nodiscard]] const std::string& ResponseText() const { return responseText_; }

private:
    std::string run(const std::string& method, const std::string& url, const std::string* body);

    TIdHTTPRequest request_;
    int readTimeout_ = 60000;
    int connectTimeout_ = 30000;
    bool handleRedirects_ = false;
    TIdSSLIOHandlerSocketOpenSSL* ioHandler_ = nullptr;
    int responseCode_ = 0;
    std::string responseText_;
};
