// The SOAP RPC caller: envelope, call and answer.
#include "net/SoapRpc.h"

#include "net/Answer.h"

#include <sstream>

// Keeps the HTTP status beside the message, so a caller can tell a SOAP fault that came with a 500
// from a transport-level error status.
ESOAPHTTPException::ESOAPHTTPException(std::string message, int statusCode)
    : Exception(std::move(message)), statusCode_(statusCode)
{}
ESOAPHTTPException::~ESOAPHTTPException() = default;
THTTPRIO::~THTTPRIO() = default;

namespace net::xml {

// Strips everything up to the first colon: "SOAP-ENV:Body" gives "Body", and "Body" stays as it
// is. The namespace URI is never compared, so any prefix matches.
std::string LocalName(const pugi::xml_node& node)
{
    std::string name = node.name();
    std::size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// Looks one level down only and returns the first element match in document order. Gives a null
// node when there is none.
pugi::xml_node Child(const pugi::xml_node& node, const std::string& localName)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && LocalName(c) == localName) {
            return c;
        }
    }
    return {};
}

pugi::xml_node Find(const pugi::xml_node& node, const std::string& localName)
{
    // Down to the first child, else on to the next sibling of the nearest ancestor that has one:
    // no answer's depth reaches the stack.
    for (pugi::xml_node n = node; n;) {
        // The start node itself is tested first, so a node that already has the name is its own
        // answer.
        if (n.type() == pugi::node_element && LocalName(n) == localName) {
            return n;
        }
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // The climb stops at the start node, so the walk never leaves its subtree. The start
        // node's own siblings are never visited.
        while (n != node && !n.next_sibling()) {
            n = n.parent();
        }
        if (n == node) {
            break;
        }
        n = n.next_sibling();
    }
    return {};
}

namespace {

// Stops the walk at the first element whose depth() reaches kMaxAnswerDepth.
struct DepthCheck : pugi::xml_tree_walker {
    bool tooDeep = false;
    // Elements nest; their text is no level of its own.
    bool for_each(pugi::xml_node& node) override
    {
        // Set on every node. Returning false ends the traverse, so the flag is still true
        // afterwards only when the walk was cut short.
        tooDeep = node.type() == pugi::node_element && depth() >= net::kMaxAnswerDepth;
        return !tooDeep;
    }
};

}  // namespace

// Returns false for text that does not parse. The tree is reset before the throw, so a caller that
// catches it holds no over-deep tree.
bool Load(pugi::xml_document& doc, const std::string& text)
{
    if (!doc.load_buffer(text.data(), text.size())) {
        return false;
    }
    DepthCheck check;
    doc.traverse(check);
    if (check.tooDeep) {
        doc.reset();
        throw EAnswerError(AnswerFault::TooDeep,
                           "Resposta XML com mais de " + std::to_string(kMaxAnswerDepth) + " níveis de aninhamento");
    }
    return true;
}

// An empty string both when the child is missing and when it has no text, because a null node's
// child_value is "".
std::string ChildText(const pugi::xml_node& node, const std::string& localName)
{
    return Child(node, localName).child_value();
}

// Only direct element children, in order; text, comments and declarations are skipped.
std::vector<pugi::xml_node> Elements(const pugi::xml_node& node)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            out.push_back(c);
        }
    }
    return out;
}

std::string ToText(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Must run before the root element is appended so the declaration comes first, as both callers do.
// With this node present, save writes no default declaration of its own.
void Declare(pugi::xml_document& doc)
{
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
}

std::string Serialize(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace net::xml

namespace {

const char* const kEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
const char* const kEncoding = "http://schemas.xmlsoap.org/soap/encoding/";

// Replaces only the first occurrence and returns the text unchanged when there is none. For
// example, "urn:Svc#%operationName%" with "Get" gives "urn:Svc#Get".
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    std::size_t at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

// Builds a SOAP 1.1 RPC-encoded call. The operation element is prefixed NS1 and bound to
// namespace_, and each parameter, in order, becomes a child typed "xsd:" plus its xsdType, with
// the value as text.
TSoapAnswer THTTPRIO::Invoke(const std::string& operation, const std::vector<TSoapParam>& params)
{
    pugi::xml_document request;
    net::xml::Declare(request);
    pugi::xml_node env = request.append_child("SOAP-ENV:Envelope");
    env.append_attribute("xmlns:SOAP-ENV") = kEnvelope;
    env.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    env.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    env.append_attribute("xmlns:SOAP-ENC") = kEncoding;
    pugi::xml_node body = env.append_child("SOAP-ENV:Body");
    body.append_attribute("SOAP-ENV:encodingStyle") = kEncoding;
    pugi::xml_node call = body.append_child(("NS1:" + operation).c_str());
    call.append_attribute("xmlns:NS1") = namespace_.c_str();
    for (const TSoapParam& p : params) {
        pugi::xml_node arg = call.append_child(p.name.c_str());
        arg.append_attribute("xsi:type") = ("xsd:" + p.xsdType).c_str();
        arg.text().set(p.value.c_str());
    }
    net::Request r;
    r.method = "POST";
    r.url = url_;
    r.body = net::xml::Serialize(request);
    r.sendBody = true;
    r.headers.push_back({"Content-Type", "text/xml; charset=utf-8"});
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on a literal added to a temporary.
    std::string action = "\"";
    action += Replace(soapAction_, "%operationName%", operation);
    action += '"';
    r.headers.push_back({"SOAPAction", action});
    r.connectTimeoutMs = connectTimeout_;
    r.timeoutMs = readTimeout_;
    // Exceptions from Perform are not caught here and reach the caller as they are.
    return ReadAnswer(net::Perform(r));
}

// Order matters: a Fault is checked before the status, so a 500 carrying a Fault reports its
// faultstring. The result is the first element inside the first element of Body.
TSoapAnswer THTTPRIO::ReadAnswer(const net::Response& answer)
{
    auto doc = std::make_unique<pugi::xml_document>();
    bool parsed = false;
    try {
        parsed = net::xml::Load(*doc, answer.body);
    } catch (const net::EAnswerError& e) {
        throw ESOAPHTTPException(e.Message(), answer.status);
    }
    // An unparsable body leaves every node in this chain null, so the error that follows is the
    // status line or the invalid-answer text.
    pugi::xml_node envelope = parsed ? doc->document_element() : pugi::xml_node();
    pugi::xml_node answerBody = envelope ? net::xml::Child(envelope, "Body") : pugi::xml_node();
    pugi::xml_node first =
        answerBody ? net::xml::Elements(answerBody).empty() ? pugi::xml_node() : net::xml::Elements(answerBody).front()
                   : pugi::xml_node();
    if (first && net::xml::LocalName(first) == "Fault") {
        std::string fault = net::xml::ChildText(first, "faultstring");
        throw ESOAPHTTPException(fault.empty() ? answer.statusLine : fault, answer.status);
    }
    if (answer.status >= 300 || !first) {
        throw ESOAPHTTPException(answer.status >= 300 ? answer.statusLine : "Resposta SOAP inválida", answer.status);
    }
    std::vector<pugi::xml_node> values = net::xml::Elements(first);
    pugi::xml_node result = values.empty() ? pugi::xml_node() : values.front();
    // result points into doc. Handing over the heap-allocated document keeps that node valid for
    // as long as the answer lives.
    return TSoapAnswer(std::move(doc), result);
}
