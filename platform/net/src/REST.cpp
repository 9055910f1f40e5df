// The REST components over the transport.
#include "net/REST.h"

ERESTException::ERESTException(std::string message, net::Failure kind) : Exception(std::move(message)), kind_(kind) {}
ERESTException::~ERESTException() = default;
TCustomAuthenticator::~TCustomAuthenticator() = default;
THTTPBasicAuthenticator::~THTTPBasicAuthenticator() = default;
TOAuth2Authenticator::~TOAuth2Authenticator() = default;
TRESTClient::~TRESTClient() = default;
TRESTResponse::~TRESTResponse() = default;
TRESTRequest::~TRESTRequest() = default;

namespace {

// Points `ref` at `target`, each told when the other is freed.
template <class T>
void Refer(TComponent* self, T*& ref, T* target)
{
    // The old target is unlinked from self in both directions before ref moves. Pointing at the
    // same object again unlinks it and then links it again.
    if (ref != nullptr) {
        ref->RemoveFreeNotification(self);
        self->RemoveFreeNotification(ref);
    }
    ref = target;
    if (target != nullptr) {
        target->FreeNotification(self);
    }
}

}  // namespace

std::string RESTRequestMethodToString(TRESTRequestMethod method)
{
    switch (method) {
        case rmPOST:
            return "POST";
        case rmPUT:
            return "PUT";
        case rmGET:
            return "GET";
        case rmDELETE:
            return "DELETE";
        case rmPATCH:
            return "PATCH";
    }
    // Reached only for a value outside the enum, which is then sent as GET.
    return "GET";
}

void THTTPBasicAuthenticator::ResetToDefaults()
{
    user_.clear();
    password_.clear();
}

void THTTPBasicAuthenticator::Authenticate(net::Request& request) const
{
    request.auth = net::Auth::Basic;
    request.user = user_;
    request.password = password_;
}

void TOAuth2Authenticator::ResetToDefaults()
{
    tokenType_ = ttNONE;
    token_.clear();
}

void TOAuth2Authenticator::Authenticate(net::Request& request) const
{
    // Only a non-empty bearer token changes the request. Otherwise the request's auth is left as
    // it was.
    if (tokenType_ == ttBEARER && !token_.empty()) {
        request.auth = net::Auth::Bearer;
        request.token = token_;
    }
}

void TRESTClient::SetAuthenticator(TCustomAuthenticator* a)
{
    Refer(this, authenticator_, a);
}

void TRESTClient::ResetToDefaults()
{
    baseURL_.clear();
    // Goes through SetAuthenticator so that the link with the old authenticator is dropped as
    // well.
    SetAuthenticator(nullptr);
    handleRedirects_ = true;
    redirectsToOtherHosts_ = false;
}

void TRESTClient::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Clears the pointer when the authenticator is freed, so that Execute does not call a freed
    // object.
    if (operation == TOperation::opRemove && component == authenticator_) {
        authenticator_ = nullptr;
    }
}

void TRESTResponse::ResetToDefaults()
{
    statusCode_ = 0;
    statusText_.clear();
    content_.clear();
    contentType_.clear();
}

void TRESTResponse::SetFrom(const net::Response& answer)
{
    statusCode_ = answer.status;
    statusText_ = answer.statusLine;
    content_ = answer.body;
    contentType_ = answer.contentType;
}

void TRESTRequest::SetClient(TRESTClient* c)
{
    Refer(this, client_, c);
}

void TRESTRequest::SetResponse(TRESTResponse* r)
{
    Refer(this, response_, r);
}

void TRESTRequest::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove) {
        // Both checks run, so one component that serves as both client and response would clear
        // both pointers.
        if (component == client_) {
            client_ = nullptr;
        }
        if (component == response_) {
            response_ = nullptr;
        }
    }
}

void TRESTRequest::AddBody(const std::string& body, const std::string& contentType)
{
    body_ = body;
    contentType_ = contentType;
    hasBody_ = true;
}

void TRESTRequest::ClearBody()
{
    body_.clear();
    contentType_.clear();
    hasBody_ = false;
}

void TRESTRequest::ResetToDefaults()
{
    method_ = rmGET;
    resource_.clear();
    ClearBody();
}

std::string TRESTRequest::FullRequestURL() const
{
    // Without a client the base is empty. For example, resource "x" then gives "/x".
    std::string base = client_ != nullptr ? client_->BaseURL() : std::string();
    if (resource_.empty()) {
        return base;
    }
    std::string resource = resource_;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    while (!resource.empty() && resource.front() == '/') {
        resource.erase(0, 1);
    }
    return base + "/" + resource;
}

void TRESTRequest::Execute()
{
    if (client_ == nullptr) {
        // Checked before anything is built or sent.
        throw ERESTException("TRESTRequest sem cliente");
    }
    net::Request r;
    r.method = RESTRequestMethodToString(method_);
    r.url = FullRequestURL();
    if (hasBody_) {
        r.body = body_;
        r.sendBody = true;
        if (!contentType_.empty()) {
            r.headers.push_back({"Content-Type", contentType_});
        }
    }
    r.followRedirects = client_->HandleRedirects();
    r.redirectsToOtherHosts = client_->RedirectsToOtherHosts();
    r.connectTimeoutMs = client_->ConnectTimeout();
    r.timeoutMs = client_->ReadTimeout();
    if (client_->Authenticator() != nullptr) {
        // Called after the body and headers are set, so the authenticator's auth fields are the
        // ones the request is sent with.
        client_->Authenticator()->Authenticate(r);
    }
    if (response_ != nullptr) {
        // Reset before the call so that a failed request leaves the response empty instead of
        // holding the previous answer.
        response_->ResetToDefaults();
    }
    net::Response answer;
    try {
        answer = net::Perform(r);
    } catch (const net::ENetError& e) {
        // Transport failures are rethrown as ERESTException with their failure kind kept. HTTP
        // error statuses do not throw here; they are stored in the response.
        throw ERESTException(e.Message(), e.Kind());
    }
    if (response_ != nullptr) {
        response_->SetFrom(answer);
    }
}
