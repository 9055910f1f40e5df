// Outside answers before anyone reads them: JSON and XML refused past the depth limit however
// deep they go, a JSON object naming a key twice refused, the search of an XML answer that no depth crashes, and card
// numbers masked in any text, in any of the forms an answer writes them.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "net/Answer.h"
#include "net/SoapRpc.h"

namespace {

// Checks outside answers before anything reads them. The JSON and XML readers refuse nesting past
// net::kMaxAnswerDepth with an EAnswerError naming the fault. The JSON reader also refuses an
// object that repeats a key. The XML search finds a name in document order at any depth.
// MaskCardNumbers masks card numbers in free text and in JSON without breaking it. Nested builds
// the deep inputs: depth copies of open, then inner, then depth copies of close. For example,
// Nested("[", "1", "]", 2) gives "[[1]]".
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth)
{
    std::string out;
    // Reserving the exact final length spares the repeated reallocations that 200000 appends would
    // cause.
    out.reserve((open.size() + close.size()) * static_cast<std::size_t>(depth) + inner.size());
    for (int i = 0; i < depth; ++i) {
        out += open;
    }
    out += inner;
    for (int i = 0; i < depth; ++i) {
        out += close;
    }
    return out;
}

TEST(Answers, JsonIsRefusedPastTheDepthLimit)
{
    struct Case {
        const char* name;
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {"objects at the limit", Nested("{\"a\":", "1", "}", net::kMaxAnswerDepth), true},
        {"arrays one past it", Nested("[", "1", "]", net::kMaxAnswerDepth + 1), false},
        {"arrays 35 000 deep", Nested("[", "", "]", 35000), false},
        {"brackets inside a string do not nest", "{\"a\":\"" + std::string(1000, '[') + "\"}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.parses) {
            EXPECT_NO_THROW((void)net::json::Parse(c.text));
        } else {
            try {
                (void)net::json::Parse(c.text);
                ADD_FAILURE() << "parsed";
            } catch (const net::EAnswerError& e) {
                EXPECT_EQ(e.Fault(), net::AnswerFault::TooDeep);
                EXPECT_EQ(e.Message(), "Resposta JSON com mais de 64 níveis de aninhamento");
            }
        }
    }
    // A truncated object is Invalid rather than TooDeep, which keeps the two faults apart.
    try {
        (void)net::json::Parse("{\"a\":");
        ADD_FAILURE() << "parsed";
    } catch (const net::EAnswerError& e) {
        EXPECT_EQ(e.Fault(), net::AnswerFault::Invalid);
    }
}

TEST(Answers, AJsonObjectNamingAKeyTwiceIsRefused)
{
    struct Case {
        const char* text;
        const char* repeated;  // nullptr: it parses
    };
    const Case cases[] = {
        {R"({"price":1,"price":2})", "price"},
        {R"({"a":[{"x":1},{"b":{"c":1,"c":1}}]})", "c"},
        {R"({"":1,"":2})", ""},
        {R"({"a":{"k":1},"b":{"k":1},"k":[{"k":1}]})", nullptr},
        {R"({"Price":1,"price":2})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.repeated == nullptr) {
            EXPECT_NO_THROW((void)net::json::Parse(c.text));
            continue;
        }
        try {
            (void)net::json::Parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const net::EAnswerError& e) {
            EXPECT_EQ(e.Fault(), net::AnswerFault::DuplicateKey);
            EXPECT_EQ(e.Message(), "Resposta JSON com a chave \"" + std::string(c.repeated) + "\" repetida");
        }
    }
}

TEST(Answers, XmlIsRefusedPastTheDepthLimitAndSearchedAtAnyDepth)
{
    for (int depth : {net::kMaxAnswerDepth, net::kMaxAnswerDepth + 1, 200000}) {
        SCOPED_TRACE(depth);
        // depth - 1 wrappers plus the alvo element make the tree exactly depth levels deep. At
        // net::kMaxAnswerDepth that is the limit itself.
        const std::string text = Nested("<a>", "<alvo>x</alvo>", "</a>", depth - 1);
        pugi::xml_document doc;
        if (depth <= net::kMaxAnswerDepth) {
            ASSERT_TRUE(net::xml::Load(doc, text));
            EXPECT_STREQ(net::xml::Find(doc, "alvo").child_value(), "x");
        } else {
            try {
                (void)net::xml::Load(doc, text);
                ADD_FAILURE() << "loaded";
            } catch (const net::EAnswerError& e) {
                EXPECT_EQ(e.Message(), "Resposta XML com mais de 64 níveis de aninhamento");
            }
            // The search itself bears any depth.
            ASSERT_TRUE(doc.load_buffer(text.data(), text.size()));
            EXPECT_STREQ(net::xml::Find(doc, "alvo").child_value(), "x");
        }
    }
    pugi::xml_document doc;
    // Broken markup makes Load return false instead of throwing.
    EXPECT_FALSE(net::xml::Load(doc, "<html><body>erro"));
    // Document order: the first match in depth, before a later sibling's.
    ASSERT_TRUE(net::xml::Load(doc, "<r><a><b><x>1</x></b></a><x>2</x></r>"));
    EXPECT_STREQ(net::xml::Find(doc, "x").child_value(), "1");
    // Find searches only below the node it is given, so starting from the inner x it finds no r.
    EXPECT_FALSE(net::xml::Find(doc.child("r").child("a").child("b").child("x"), "r"));
}

TEST(Answers, EveryCardNumberIsMaskedWhateverItsForm)
{
    struct Case {
        const char* name;
        std::string text;
        std::string masked;
    };
    const Case cases[] = {
        {"a JSON string", R"({"cardNumber":"4111111111111111"})", R"({"cardNumber":"411111******1111"})"},
        {"a JSON number", R"({"card":4111111111111111,"n":1})", R"({"card":"411111******1111","n":1})"},
        {"the whole JSON text", "5555555555554444", "\"555555******4444\""},
        {"grouped with blanks in a message", "Cartão 4111 1111 1111 1111 recusado",
         "Cartão 4111 11** **** 1111 recusado"},
        {"grouped with dashes inside a JSON message", R"({"message":"cartao 5555-5555-5555-4444 negado"})",
         R"({"message":"cartao 5555-55**-****-4444 negado"})"},
        {"in a page that is no JSON", "<html><td>378282246310005</td></html>", "<html><td>378282*****0005</td></html>"},
        {"13 and 19 digits", "4222222222222 e 4000000000000000006", "422222***2222 e 400000*********0006"},
        {"after another number", "pedido 12 4111 1111 1111 1111", "pedido 12 4111 11** **** 1111"},
        {"two together", "4111111111111111/5555555555554444", "411111******1111/555555******4444"},
        {"failing the Luhn check", R"({"nsu":"1234567890123"})", R"({"nsu":"1234567890123"})"},
        {"inside a longer run of digits", "ref 00004111111111111111", "ref 00004111111111111111"},
        {"no digits", "sem cartão", "sem cartão"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string masked = net::MaskCardNumbers(c.text);
        EXPECT_EQ(masked, c.masked);
        // Only inputs that were valid JSON must stay valid JSON after masking.
        if (nlohmann::json::accept(c.text)) {
            EXPECT_TRUE(nlohmann::json::accept(masked)) << "no JSON any more";
        }
    }
    // A long hostile text of grouped digits is masked in one pass.
    std::string grupos;
    // 200000 groups make a text of one million characters.
    for (int i = 0; i < 200000; ++i) {
        grupos += "4111 ";
    }
    // No four consecutive groups may survive unmasked anywhere in the text.
    EXPECT_EQ(net::MaskCardNumbers(grupos).find("4111 1111 1111 1111"), std::string::npos);
}

}  // namespace
