// Filter expressions: a small recursive-descent parser and a tree evaluated per record. Constants
// take the type of the field they meet; NULL meets nothing but "= NULL" and "IS NULL".
#include "FilterExpression.h"

#include <cctype>
#include <vector>

#include "db/DataSet.h"
#include "rtl/SysUtils.h"

// One node type for every kind. And and Or use left and right, Not uses only left, and Compare and
// IsNull use the operand members. Each operand is either a field (its name, and the pointer that
// Bind fills) or a constant value, which holds Null for the keyword NULL.
struct TFilterExpression::Node {
    enum Kind { And, Or, Not, Compare, IsNull } kind = Compare;
    std::string op;  // "=", "<>", "<", ">", "<=", ">="
    // Set for IS NOT NULL.
    bool negate = false;
    std::unique_ptr<Node> left, right;
    // operands of a comparison: a field or a constant each
    std::string leftName, rightName;
    bool leftIsField = false, rightIsField = false;
    Variant leftValue, rightValue;
    // These stay null until Bind runs, and compare then uses the value member in their place.
    TField* leftField = nullptr;
    TField* rightField = nullptr;
};

namespace {

struct Token {
    enum Kind { End, Name, Text, Number, Op, LParen, RParen } kind = End;
    std::string text;
};

class Parser {
public:
    // The first token is read at construction, so tok_ always holds the token not yet consumed.
    explicit Parser(const std::string& s) : s_(s) { next(); }

    std::unique_ptr<TFilterExpression::Node> parse()
    {
        // Text that is empty or only spaces gives no tree, and Evaluate then accepts every record.
        if (tok_.kind == Token::End) {
            return nullptr;
        }
        auto n = orExpr();
        // Tokens left over after a full expression fail, e.g. "A=1 B=2".
        if (tok_.kind != Token::End) {
            fail();
        }
        return n;
    }

private:
    using NodePtr = std::unique_ptr<TFilterExpression::Node>;

    [[noreturn]] void fail() { DatabaseError("Invalid filter expression: " + s_); }

    bool keyword(const char* word) const { return tok_.kind == Token::Name && SameText(tok_.text, word); }

    NodePtr orExpr()
    {
        NodePtr n = andExpr();
        // OR binds loosest and chains to the left: "a=1 OR b=2 OR c=3" becomes Or(Or(a,b),c).
        while (keyword("OR")) {
            next();
            auto o = std::make_unique<TFilterExpression::Node>();
            o->kind = TFilterExpression::Node::Or;
            o->left = std::move(n);
            o->right = andExpr();
            n = std::move(o);
        }
        return n;
    }

    NodePtr andExpr()
    {
        NodePtr n = notExpr();
        // AND binds tighter than OR, so "a=1 OR b=2 AND c=3" puts the AND under the OR.
        while (keyword("AND")) {
            next();
            auto a = std::make_unique<TFilterExpression::Node>();
            a->kind = TFilterExpression::Node::And;
            a->left = std::move(n);
            a->right = notExpr();
            n = std::move(a);
        }
        return n;
    }

    NodePtr notExpr()
    {
        // NOT applies to the next NOT, parenthesised group or comparison, and it binds tightest.
        if (keyword("NOT")) {
            next();
            auto n = std::make_unique<TFilterExpression::Node>();
            n->kind = TFilterExpression::Node::Not;
            n->left = notExpr();
            return n;
        }
        if (tok_.kind == Token::LParen) {
            next();
            NodePtr n = orExpr();
            if (tok_.kind != Token::RParen) {
                fail();
            }
            next();
            return n;
        }
        return comparison();
    }

    void operand(std::string& name, bool& isField, Variant& value)
    {
        switch (tok_.kind) {
            case Token::Name:
                // The keyword NULL, in any case, becomes a Null constant. Every other name is a
                // field.
                if (SameText(tok_.text, "NULL")) {
                    value = Variant::Null();
                } else {
                    name = tok_.text;
                    isField = true;
                }
                break;
            case Token::Text:
                value = Variant(tok_.text);
                break;
            case Token::Number: {
                std::int64_t i = 0;
                if (TryStrToInt64(tok_.text, i)) {
                    value = Variant(static_cast<long long>(i));
                } else {
                    // Number text that is not an integer, e.g. "1.5", is read as a double.
                    value = Variant(std::stod(tok_.text));
                }
                break;
            }
            default:
                fail();
        }
        next();
    }

    NodePtr comparison()
    {
        auto n = std::make_unique<TFilterExpression::Node>();
        operand(n->leftName, n->leftIsField, n->leftValue);
        // "Name IS NULL" and "Name IS NOT NULL" make an IsNull node and have no right operand.
        if (keyword("IS")) {
            next();
            n->kind = TFilterExpression::Node::IsNull;
            if (keyword("NOT")) {
                n->negate = true;
                next();
            }
            if (!keyword("NULL")) {
                fail();
            }
            next();
            return n;
        }
        if (tok_.kind != Token::Op) {
            fail();
        }
        // "!=" is stored as "<>", so compare has only one spelling of not-equal to handle.
        n->op = tok_.text == "!=" ? "<>" : tok_.text;
        next();
        operand(n->rightName, n->rightIsField, n->rightValue);
        return n;
    }

    void next()
    {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) {
            ++p_;
        }
        tok_ = Token{};
        if (p_ >= s_.size()) {
            return;
        }
        char c = s_[p_];
        if (c == '(') {
            tok_.kind = Token::LParen;
            ++p_;
        } else if (c == ')') {
            tok_.kind = Token::RParen;
            ++p_;
        } else if (c == '\'') {
            tok_.kind = Token::Text;
            ++p_;
            for (;;) {
                if (p_ >= s_.size()) {
                    fail();
                }
                if (s_[p_] == '\'') {
                    // A doubled quote inside a literal stands for one quote: 'O''Brien' reads as
                    // O'Brien. A literal without its closing quote fails.
                    if (p_ + 1 < s_.size() && s_[p_ + 1] == '\'') {
                        tok_.text += '\'';
                        p_ += 2;
                        continue;
                    }
                    ++p_;
                    break;
                }
                tok_.text += s_[p_++];
            }
        } else if (c == '[' || c == '"') {
            // Brackets or double quotes enclose a name that may contain spaces, e.g. [Order Date].
            // There is no escape, so the name ends at the first closing character.
            char close = c == '[' ? ']' : '"';
            tok_.kind = Token::Name;
            size_t e = s_.find(close, p_ + 1);
            if (e == std::string::npos) {
                fail();
            }
            tok_.text = s_.substr(p_ + 1, e - p_ - 1);
            p_ = e + 1;
        } else if (c == '=' || c == '<' || c == '>' || c == '!') {
            tok_.kind = Token::Op;
            tok_.text = c;
            ++p_;
            // Two-character operators are formed when "=" follows the first character, or ">"
            // follows "<". A "!" standing alone fails.
            if (p_ < s_.size() && (s_[p_] == '=' || (c == '<' && s_[p_] == '>'))) {
                tok_.text += s_[p_++];
            }
            if (tok_.text == "!") {
                fail();
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
            tok_.kind = Token::Number;
            tok_.text += s_[p_++];
            while (p_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[p_])) || s_[p_] == '.')) {
                tok_.text += s_[p_++];
            }
        } else {
            tok_.kind = Token::Name;
            while (p_ < s_.size()) {
                unsigned char ch = static_cast<unsigned char>(s_[p_]);
                // Names take letters, digits, "_", "$", "#" and any byte of 0x80 or more. Any
                // other character, such as "+", gives an empty name, which fails.
                if (!(std::isalnum(ch) || ch == '_' || ch == '$' || ch == '#' || ch >= 0x80)) {
                    break;
                }
                tok_.text += s_[p_++];
            }
            if (tok_.text.empty()) {
                fail();
            }
        }
    }

    std::string s_;
    size_t p_ = 0;
    Token tok_;
};

void bindNode(TFilterExpression::Node* n, const TDataSet& ds)
{
    if (n == nullptr) {
        return;
    }
    bindNode(n->left.get(), ds);
    bindNode(n->right.get(), ds);
    // Field pointers are taken once, when Bind runs. A change to the dataset's fields therefore
    // calls for Bind again before the next Evaluate.
    if (n->leftIsField) {
        n->leftField = ds.FieldByName(n->leftName);
    }
    if (n->rightIsField) {
        n->rightField = ds.FieldByName(n->rightName);
    }
}

bool compare(const TFilterExpression::Node& n, TFilterOptions options)
{
    // Field operands are read from the current record at each evaluation.
    Variant a = n.leftField != nullptr ? n.leftField->Value() : n.leftValue;
    Variant b = n.rightField != nullptr ? n.rightField->Value() : n.rightValue;
    const TField* typed = n.leftField != nullptr ? n.leftField : n.rightField;
    bool aConst = n.leftField == nullptr;
    bool bConst = n.rightField == nullptr;
    // Null meets nothing except through = and <>: "Name = NULL" matches null names, "Name <> NULL"
    // matches the rest, and "Qty < NULL" matches no record.
    if (a.IsNull() || b.IsNull()) {
        bool bothNull = a.IsNull() && b.IsNull();
        if (n.op == "=") {
            return bothNull;
        }
        if (n.op == "<>") {
            return !bothNull;
        }
        return false;
    }
    // A constant takes the type of the field it meets.
    if (typed != nullptr && (aConst || bConst)) {
        Variant& c = aConst ? a : b;
        if (c.IsText() && typed->DataType() == ftString) {
            std::string s = c.AsString();
            // A text constant ending in "*" that meets a string field with = or <> is a prefix
            // match: "Name = 'Sm*'" matches "Smith". foNoPartialCompare turns this off.
            if (!options.Contains(foNoPartialCompare) && !s.empty() && s.back() == '*' &&
                (n.op == "=" || n.op == "<>")) {
                std::string prefix = s.substr(0, s.size() - 1);
                std::string value = (aConst ? b : a).AsString();
                if (options.Contains(foCaseInsensitive)) {
                    prefix = AnsiUpperCase(prefix);
                    value = AnsiUpperCase(value);
                }
                bool match = value.compare(0, prefix.size(), prefix) == 0;
                return n.op == "=" ? match : !match;
            }
        } else {
            // Any other constant goes through the field's Coerce, so '12' compared with an integer
            // field is compared as the number 12.
            c = typed->Coerce(c);
        }
    }
    // Case-insensitive matching upper-cases both texts with AnsiUpperCase.
    if (a.IsText() && b.IsText() && options.Contains(foCaseInsensitive)) {
        a = Variant(AnsiUpperCase(a.AsString()));
        b = Variant(AnsiUpperCase(b.AsString()));
    }
    if (n.op == "=") {
        return a == b;
    }
    if (n.op == "<>") {
        return a != b;
    }
    if (n.op == "<") {
        return a < b;
    }
    if (n.op == ">") {
        // Only operator < is used on values: > swaps the operands, <= is not(b < a), and the final
        // return handles >=.
        return b < a;
    }
    if (n.op == "<=") {
        return !(b < a);
    }
    return !(a < b);
}

bool evaluate(const TFilterExpression::Node& n, TFilterOptions options)
{
    switch (n.kind) {
        case TFilterExpression::Node::And:
            // && and || short-circuit, so the right side is not evaluated once the left side
            // decides the result.
            return evaluate(*n.left, options) && evaluate(*n.right, options);
        case TFilterExpression::Node::Or:
            return evaluate(*n.left, options) || evaluate(*n.right, options);
        case TFilterExpression::Node::Not:
            return !evaluate(*n.left, options);
        case TFilterExpression::Node::IsNull: {
            // A field's IsNull also counts Empty as null. A constant is tested directly.
            bool isNull = n.leftField != nullptr ? n.leftField->IsNull() : n.leftValue.IsNull();
            return n.negate ? !isNull : isNull;
        }
        case TFilterExpression::Node::Compare:
            return compare(n, options);
    }
    return false;
}

}  // namespace

// Syntax errors throw here through DatabaseError, so a TFilterExpression is never left half built.
TFilterExpression::TFilterExpression(const std::string& text) : root_(Parser(text).parse()) {}

TFilterExpression::~TFilterExpression() = default;

void TFilterExpression::Bind(const TDataSet& dataSet)
{
    bindNode(root_.get(), dataSet);
}

bool TFilterExpression::Evaluate(TFilterOptions options) const
{
    // An empty filter accepts every record.
    return root_ == nullptr || evaluate(*root_, options);
}
