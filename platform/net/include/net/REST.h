// The REST client components of the checkout: a client with its base address and authenticator, a
// request (method, resource, body) and its response. Execute fails with ERESTException only when no
// answer arrived, saying why; an error status is the caller's to judge. The client's ReadTimeout
// bounds the whole request. Redirects are followed by default, within the base address's scheme,
// host and port only (http and https): one to another host comes back as the answer it is.
#pragma once

#include <string>

#include "net/Export.h"
#include "net/Http.h"
#include "rtl/Component.h"

class NET_API ERESTException : public Exception {
public:
    explicit ERESTException(std::string message, net::Failure kind = net::Failure::Transfer);
    ~ERESTException() override;
    // Why no answer came.
    [[nodiscard]] net::Failure Kind() const { return kind_; }

private:
    net::Failure kind_;
};

enum TRESTRequestMethod { rmPOST, rmPUT, rmGET, rmDELETE, rmPATCH };
[[nodiscard]] NET_API std::string RESTRequestMethodToString(TRESTRequestMethod method);

class NET_API TCustomAuthenticator : public TComponent {
public:
    using TComponent::TComponent;
    ~TCustomAuthenticator() override;
    virtual void ResetToDefaults() = 0;
    virtual void Authenticate(net::Request& request) const = 0;
};

class NET_API THTTPBasicAuthenticator : public TCustomAuthenticator {
public:
    using TCustomAuthenticator::TCustomAuthenticator;
    ~THTTPBasicAuthenticator() override;
    [[nodiscard]] const std::string& Username() const { return user_; }
    void SetUsername(const std::string& v) { user_ = v; }
    [[nodiscard]] const std::string& Password() const { return password_; }
    void SetPassword(const std::string& v) { password_ = v; }
    void ResetToDefaults() override;
    void Authenticate(net::Request& request) const override;

private:
    std::string user_;
    std::string password_;
};

enum TOAuth2TokenType { ttNONE, ttBEARER };

class NET_API TOAuth2Authenticator : public TCustomAuthenticator {
public:
    using TCustomAuthenticator::TCustomAuthenticator;
    ~TOAuth2Authenticator() override;
    [[nodiscard]] TOAuth2TokenType TokenType() const { return tokenType_; }
    void SetTokenType(TOAuth2TokenType t) { tokenType_ = t; }
    [[nodiscard]] const std::string& AccessToken() const { return token_; }
    void SetAccessToken(const std::string& v) { token_ = v; }
    void ResetToDefaults() override;
    void Authenticate(net::Request& request) const override;

private:
    TOAuth2TokenType tokenType_ = ttNONE;
    std::string token_;
};

class NET_API TRESTClient : public TComponent {
public:
    explicit TRESTClient(TComponent* owner) : TComponent(owner) {}
    ~TRESTClient() override;

    [[nodiscard]] const std::string& BaseURL() const { return baseURL_; }
    void SetBaseURL(const std::string& v) { baseURL_ = v; }
    [[nodiscard]] TCustomAuthenticator* Authenticator() const { return authenticator_; }
    void SetAuthenticator(TCustomAuthenticator* a);
    [[nodiscard]] bool HandleRedirects() const { return handleRedirects_; }
    void SetHandleRedirects(bool v) { handleRedirects_ = v; }
    // Whether a redirect to another scheme, host or port is followed too; off by default.
    [[nodiscard]] bool RedirectsToOtherHosts() const { return redirectsToOtherHosts_; }
    void SetRedirectsToOtherHosts(bool v) { redirectsToOtherHosts_ = v; }
    [[nodiscard]] int ConnectTimeout() const { return connectTimeout_; }
    void SetConnectTimeout(int ms) { connectTimeout_ = ms; }
    [[nodiscard]] int ReadTimeout() const { return readTimeout_; }
    void SetReadTimeout(int ms) { readTimeout_ = ms; }
    // Base address and authenticator cleared; redirects and time-outs back to their defaults.
    void ResetToDefaults();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::string baseURL_;
    TCustomAuthenticator* authenticator_ = nullptr;
    bool handleRedirects_ = true;
    bool redirectsToOtherHosts_ = false;
    int connectTimeout_ = 30000;
    int readTimeout_ = 30000;
};

class NET_API TRESTResponse : public TComponent {
public:
    explicit TRESTResponse(TComponent* owner) : TComponent(owner) {}
    ~TRESTResponse() override;

    [[nodiscard]] int StatusCode() const { return statusCode_; }
    [[nodiscard]] const std::string& StatusText() const { return statusText_; }
    [[nodiscard]] const std::string& Content() const { return content_; }
    [[nodiscard]] const std::string& ContentType() const { return contentType_; }
    void ResetToDefaults();
    void SetFrom(const net::Response& answer);

private:
    int statusCode_ = 0;
    std::string statusText_;
    std::string content_;
    std::string contentType_;
};

class NET_API TRESTRequest : public TComponent {
public:
    explicit TRESTRequest(TComponent* owner) : TComponent(owner) {}
    ~TRESTRequest() override;

    [[nodiscard]] TRESTClient* Client() const { return client_; }
    void SetClient(TRESTClient* c);
    [[nodiscard]] TRESTResponse* Response() const { return response_; }
    void SetResponse(TRESTResponse* r);
    [[nodiscard]] TRESTRequestMethod Method() const { return method_; }
    void SetMethod(TRESTRequestMethod m) { method_ = m; }
    [[nodiscard]] const std::string& Resource() const { return resource_; }
    void SetResource(const std::string& v) { resource_ = v; }
    // The body and its content type; it goes with any method.
    void AddBody(const std::string& body, const std::string& contentType);
    void ClearBody();
    [[nodiscard]] const std::string& Body() const { return body_; }
    // Method, resource and body back to their defaults.
    void ResetToDefaults();
    // The client's base address and the resource, joined by one "/".
    [[nodiscard]] std::string FullRequestURL() const;
    void Execute();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TRESTClient* client_ = nullptr;
    TRESTResponse* response_ = nullptr;
    TRESTRequestMethod method_ = rmGET;
    std::string resource_;
    std::string body_;
    std::string contentType_;
    bool hasBody_ = false;
};
