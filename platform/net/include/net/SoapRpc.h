// A SOAP 1.1 RPC caller (the platform's HTTP remote interface): one POST per operation with the
// operation's SOAPAction, the envelope written and the answer read through pugixml, never through
// text pasted together. A Fault, an error status, an answer that is not SOAP or nests too deep fails
// with ESOAPHTTPException; a request that gets no answer fails with ENetError.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "net/Export.h"
#include "net/Http.h"
#include "rtl/Component.h"

class NET_API ESOAPHTTPException : public Exception {
public:
    ESOAPHTTPException(std::string message, int statusCode);
    ~ESOAPHTTPException() override;
    [[nodiscard]] int StatusCode() const { return statusCode_; }

private:
    int statusCode_;
};

// One parameter of an RPC call, typed as the interface declares it ("string", "int").
struct TSoapParam {
    std::string name;
    std::string xsdType;
    std::string value;
};

// The answer of one call: its return value, whose children are read by local name.
class NET_API TSoapAnswer {
public:
    explicit TSoapAnswer(std::unique_ptr<pugi::xml_document> doc, pugi::xml_node result)
        : doc_(std::move(doc)), result_(result)
    {}
    [[nodiscard]] pugi::xml_node Return() const { return result_; }

private:
    std::unique_ptr<pugi::xml_document> doc_;
    pugi::xml_node result_;
};

class NET_API THTTPRIO : public TComponent {
public:
    explicit THTTPRIO(TComponent* owner) : TComponent(owner) {}
    ~THTTPRIO() override;

    [[nodiscard]] const std::string& URL() const { return url_; }
    void SetURL(const std::string& v) { url_ = v; }
    [[nodiscard]] const std::string& Namespace() const { return namespace_; }
    void SetNamespace(const std::string& v) { namespace_ = v; }
    // "%operationName%" takes the operation's name.
    [[nodiscard]] const std::string& SOAPAction() const { return soapAction_; }
    void SetSOAPAction(const std::string& v) { soapAction_ = v; }
    [[nodiscard]] int ConnectTimeout() const { return connectTimeout_; }
    void SetConnectTimeout(int ms) { connectTimeout_ = ms; }
    [[nodiscard]] int ReadTimeout() const { return readTimeout_; }
    void SetReadTimeout(int ms) { readTimeout_ = ms; }

    [[nodiscard]] TSoapAnswer Invoke(const std::string& operation, const std::vector<TSoapParam>& params);
    // How Invoke reads what the transport brought, on its own so that it can be fuzzed.
    [[nodiscard]] static TSoapAnswer ReadAnswer(const net::Response& answer);

private:
    std::string url_;
    std::string namespace_;
    std::string soapAction_;
    int connectTimeout_ = 30000;
    int readTimeout_ = 30000;
};

namespace net::xml {

// The name without its prefix.
[[nodiscard]] NET_API std::string LocalName(const pugi::xml_node& node);
// The first element child of that local name (any prefix); empty when none.
[[nodiscard]] NET_API pugi::xml_node Child(const pugi::xml_node& node, const std::string& localName);
// The first element of that local name in the node's subtree, the node itself included, in
// document order.
[[nodiscard]] NET_API pugi::xml_node Find(const pugi::xml_node& node, const std::string& localName);
// An outside answer into `doc`: false when it is no XML; net::EAnswerError when it nests deeper
// than net::kMaxAnswerDepth.
[[nodiscard]] NET_API bool Load(pugi::xml_document& doc, const std::string& text);
[[nodiscard]] NET_API std::string ChildText(const pugi::xml_node& node, const std::string& localName);
[[nodiscard]] NET_API std::vector<pugi::xml_node> Elements(const pugi::xml_node& node);
[[nodiscard]] NET_API std::string ToText(const pugi::xml_node& node);
// A document that starts with the declaration of version 1.0 in UTF-8.
NET_API void Declare(pugi::xml_document& doc);
// The whole document as sent: the declaration, then the elements without formatting.
[[nodiscard]] NET_API std::string Serialize(const pugi::xml_document& doc);

}  // namespace net::xml
