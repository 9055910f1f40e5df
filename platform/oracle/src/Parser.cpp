// Recursive-descent parser of the stand-in's Oracle SQL subset. Precedence follows Oracle:
// OR < AND < NOT < comparison < (+ - ||) < (* /) < unary sign. A chain of one level is read in a
// loop into one flat node; only nesting recurses, and it is counted.
#include "Parser.h"

#include <set>
#include <unordered_set>

#include "Errors.h"

namespace oracle {

// Turns source text into statement and expression trees, raising an Oracle-numbered error through
// ThrowOra, or an unsupported-feature error, at the first construct it rejects. The constructor
// tokenizes the whole text once. Every parse method then reads that token vector through Peek and
// Next with the single cursor pos_. Each method is entered with the cursor on the first token of
// its construct and leaves it on the first token after it. ParseStatement dispatches on the
// leading keyword and ends with ExpectEnd, while ParseWholeExpression serves callers that want one
// lone expression. Query and expression recursion each hold a level on their own depth counter
// through a Nesting guard, and JoinName renders a dotted name by joining each part's text with
// periods.
std::string JoinName(const Name& name)
{
    std::string out;
    for (const NamePart& p : name) {
        if (!out.empty()) {
            out += '.';
        }
        out += p.text;
    }
    return out;
}

// Lists the words that are never taken as a bare alias and never start a name inside an
// expression. Callers test token text against it exactly, with no case folding.
bool IsReservedWord(const std::string& w)
{
    static const std::set<std::string> words = {
        "SELECT",  "FROM",   "WHERE",   "GROUP",  "ORDER", "HAVING",    "UNION",    "MINUS",  "INTERSECT", "JOIN",
        "INNER",   "LEFT",   "RIGHT",   "FULL",   "CROSS", "ON",        "CONNECT",  "START",  "AND",       "OR",
        "NOT",     "WHEN",   "THEN",    "ELSE",   "END",   "AS",        "INTO",     "VALUES", "SET",       "USING",
        "FOR",     "BY",     "ASC",     "DESC",   "NULLS", "WITH",      "OUTER",    "IS",     "IN",        "LIKE",
        "BETWEEN", "ESCAPE", "NATURAL", "FETCH",  "LOOP",  "RETURNING", "DISTINCT", "ALL",    "NULL",      "CASE",
        "EXISTS",  "PRIOR",  "OVER",    "WITHIN", "MODEL", "PIVOT"};
    return words.count(w) > 0;
}

// Counts one more level on the shared counter. When that passes the limit, it takes back its own
// increment before calling tooDeep, so a failing guard never leaves that level behind.
Nesting::Nesting(int& depth, int limit, void (*tooDeep)()) : depth_(depth)
{
    if (++depth_ > limit) {
        --depth_;
        tooDeep();
    }
}

void TooDeepExpression()
{
    // Passed to Nesting for expression depth. The message quotes kMaxNesting, the same limit that
    // ParseExpr, ParseNot and ParseUnary pass in.
    ThrowOra(3095, "expression level is too deep, maximum " + std::to_string(kMaxNesting));
}

void TooDeepQuery()
{
    ThrowOra(1778, "maximum subquery nesting level exceeded");
}

Parser::Parser(const std::string& text) : text_(text), tokens_(Tokenize(text))
{
    // Oracle refuses a statement with more placeholders than it takes before doing anything else.
    std::unordered_set<std::string> binds;
    for (const Token& t : tokens_) {
        // Only the first sighting of each name grows the set, because insert().second is false for
        // a repeat. A placeholder used any number of times therefore counts once, and the error
        // fires as soon as the distinct count passes kMaxBinds.
        if (t.kind == TokenKind::Bind && binds.insert(t.text).second && binds.size() > kMaxBinds) {
            ThrowOra(1745, "invalid host/bind variable name");
        }
    }
}

// Looks ahead without moving. Any index past the end yields the last token, so lookahead of
// several tokens near the end always stays in range; this requires tokens_ to be non-empty.
const Token& Parser::Peek(std::size_t ahead) const
{
    std::size_t i = pos_ + ahead;
    if (i >= tokens_.size()) {
        return tokens_.back();
    }
    return tokens_[i];
}

// Returns the current token and advances, but the cursor never moves off the last token, so
// reading past the end keeps returning that token. The reference points into tokens_, which is not
// changed after construction.
const Token& Parser::Next()
{
    const Token& t = Peek();
    if (pos_ < tokens_.size() - 1) {
        ++pos_;
    }
    return t;
}

bool Parser::AcceptKeyword(const char* word)
{
    // The Accept helpers consume a token only on a match and report whether they did. This lets
    // optional clauses be tried one after another without backtracking.
    if (Peek().IsKeyword(word)) {
        Next();
        return true;
    }
    return false;
}

bool Parser::AcceptOp(const char* op)
{
    if (Peek().IsOp(op)) {
        Next();
        return true;
    }
    return false;
}

void Parser::Fail(int code, const std::string& text) const
{
    // All parse errors go through here. Methods such as ParseIdent and ParsePrimary end on a call
    // to it with no return after it, so it must not return.
    ThrowOra(code, text);
}

void Parser::ExpectKeyword(const char* word)
{
    if (!AcceptKeyword(word)) {
        // FROM has its own code, 923; every other expected keyword reports 905.
        if (std::string(word) == "FROM") {
            Fail(923, "FROM keyword not found where expected");
        }
        Fail(905, "missing keyword");
    }
}

void Parser::ExpectOp(const char* op)
{
    if (!AcceptOp(op)) {
        std::string o = op;
        // Each punctuation mark maps to its own code, and any other operator falls through to 936.
        if (o == ")") {
            Fail(907, "missing right parenthesis");
        }
        if (o == "(") {
            Fail(906, "missing left parenthesis");
        }
        if (o == "=") {
            Fail(927, "missing equal sign");
        }
        if (o == ",") {
            Fail(917, "missing comma");
        }
        Fail(936, "missing expression");
    }
}

void Parser::ExpectEnd()
{
    // One trailing semicolon is allowed. Anything else left before End, including a second
    // semicolon, gives 933.
    AcceptOp(";");
    if (Peek().kind != TokenKind::End) {
        Fail(933, "SQL command not properly ended");
    }
}

std::string Parser::RawText(const Token& t) const
{
    // Identifier and number tokens are re-read from the source at their offset, taking letters,
    // digits, _, $, #, '.' and any byte of 0x80 or above. The result is the spelling as typed
    // rather than the token's text. Other tokens return their text unchanged; ParsePassword uses
    // this for unquoted passwords.
    if (t.kind == TokenKind::Ident || t.kind == TokenKind::Number) {
        std::size_t len = 0;
        while (t.offset + len < text_.size()) {
            unsigned char c = static_cast<unsigned char>(text_[t.offset + len]);
            if (!(std::isalnum(c) || c == '_' || c == '$' || c == '#' || c == '.' || c >= 0x80)) {
                break;
            }
            ++len;
        }
        return text_.substr(t.offset, len);
    }
    return t.text;
}

Statement Parser::ParseStatement()
{
    Statement st;
    const Token& t = Peek();
    // Only an identifier or an opening parenthesis can begin a statement, and any other first
    // token is 900 before any keyword is checked.
    if (t.kind != TokenKind::Ident && !t.IsOp("(")) {
        Fail(900, "invalid SQL statement");
    }
    // A statement that starts with a parenthesis is always read as a query. FOR after the whole
    // query is refused, so FOR UPDATE is never reported by ExpectEnd as 933.
    if (t.IsKeyword("SELECT") || t.IsOp("(")) {
        st.kind = StmtKind::Select;
        st.select = ParseQuery();
        if (Peek().IsKeyword("FOR")) {
            ThrowUnsupported("SELECT ... FOR UPDATE");
        }
    } else if (t.IsKeyword("WITH")) {
        ThrowUnsupported("WITH");
    } else if (t.IsKeyword("INSERT")) {
        st = ParseInsert();
    } else if (t.IsKeyword("UPDATE")) {
        st = ParseUpdate();
    } else if (t.IsKeyword("DELETE")) {
        st = ParseDelete();
    } else if (t.IsKeyword("MERGE")) {
        st = ParseMerge();
    } else if (t.IsKeyword("CREATE")) {
        st = ParseCreate();
    } else if (t.IsKeyword("DROP")) {
        st = ParseDrop();
    } else if (t.IsKeyword("TRUNCATE")) {
        Next();
        ExpectKeyword("TABLE");
        st.kind = StmtKind::Truncate;
        st.target = ParseName();
    } else if (t.IsKeyword("GRANT")) {
        st = ParseGrant();
    } else if (t.IsKeyword("ALTER")) {
        st = ParseAlter();
    } else if (t.IsKeyword("COMMIT")) {
        Next();
        AcceptKeyword("WORK");
        st.kind = StmtKind::Commit;
    } else if (t.IsKeyword("ROLLBACK")) {
        st = ParseRollback();
    } else if (t.IsKeyword("SAVEPOINT")) {
        Next();
        st.kind = StmtKind::Savepoint;
        st.savepoint = ParseIdent();
    } else if (t.IsKeyword("SET")) {
        st = ParseSetRole();
    } else if (t.IsKeyword("LOCK") || t.IsKeyword("EXPLAIN") || t.IsKeyword("CALL") || t.IsKeyword("COMMENT") ||
               t.IsKeyword("RENAME") || t.IsKeyword("REVOKE") || t.IsKeyword("ANALYZE") || t.IsKeyword("AUDIT")) {
        ThrowUnsupported(t.text);
    } else {
        Fail(900, "invalid SQL statement");
    }
    // Every branch that returns normally leaves the cursor after its statement. Only an optional
    // semicolon may follow.
    ExpectEnd();
    return st;
}

ExprPtr Parser::ParseWholeExpression()
{
    ExprPtr e = ParseExpr();
    // Unlike ExpectEnd, no trailing semicolon is accepted: End must follow the expression
    // directly.
    if (Peek().kind != TokenKind::End) {
        Fail(933, "SQL command not properly ended");
    }
    return e;
}

std::string Parser::ParseIdent()
{
    const Token& t = Peek();
    // Accepts any identifier, plain or quoted, reserved or not, and returns only its text. The
    // quoted flag that ParseName keeps is dropped here.
    if (t.kind == TokenKind::Ident || t.kind == TokenKind::QuotedIdent) {
        Next();
        return t.text;
    }
    Fail(904, "invalid identifier");
}

Name Parser::ParseName()
{
    Name n;
    for (;;) {
        const Token& t = Peek();
        if (t.kind != TokenKind::Ident && t.kind != TokenKind::QuotedIdent) {
            // Only the first part can fail here, because later parts are entered only after the
            // lookahead has seen an identifier.
            Fail(903, "invalid table name");
        }
        Next();
        n.push_back({t.text, t.kind == TokenKind::QuotedIdent});
        // A dot continues the name only when an identifier follows it. In t.* the cursor therefore
        // stops on the dot and leaves .* to the caller.
        if (Peek().IsOp(".") && (Peek(1).kind == TokenKind::Ident || Peek(1).kind == TokenKind::QuotedIdent)) {
            Next();
            continue;
        }
        break;
    }
    // An @ after the name marks a database link, which is refused.
    if (Peek().IsOp("@")) {
        ThrowUnsupported("database link");
    }
    return n;
}

std::string Parser::ParseOptionalAlias()
{
    const Token& t = Peek();
    // After AS, any identifier, even a reserved one, is the alias. Without AS, a quoted identifier
    // always is, and a plain one only when it is not reserved, so FROM, WHERE and the like end the
    // item. An empty result means no alias.
    if (t.IsKeyword("AS")) {
        Next();
        return ParseIdent();
    }
    if (t.kind == TokenKind::QuotedIdent) {
        Next();
        return t.text;
    }
    if (t.kind == TokenKind::Ident && !IsReservedWord(t.text)) {
        Next();
        return t.text;
    }
    return "";
}

// ---- queries ----

SelectPtr Parser::ParseQuery()
{
    // Each query level, including parenthesised terms that come back through ParseQueryTerm, holds
    // one level of queryDepth_ for its whole parse.
    Nesting nesting(queryDepth_, kMaxNesting, TooDeepQuery);
    SelectPtr first = ParseQueryTerm();
    SelectPtr compound;
    for (;;) {
        std::string op;
        if (AcceptKeyword("UNION")) {
            op = AcceptKeyword("ALL") ? "UNION ALL" : "UNION";
        } else if (AcceptKeyword("MINUS")) {
            op = "MINUS";
        } else if (AcceptKeyword("INTERSECT")) {
            op = "INTERSECT";
        } else {
            break;
        }
        // The compound node is made only on the first set operator and takes the first term as
        // branch 0, so branches always holds one more entry than setOps. For A UNION ALL B MINUS C
        // this gives branches [A, B, C] and setOps [UNION ALL, MINUS], in source order.
        if (!compound) {
            compound = std::make_unique<Select>();
            compound->branches.push_back(std::move(first));
        }
        compound->setOps.push_back(op);
        compound->branches.push_back(ParseQueryTerm());
    }
    // With no set operator, the single term is returned itself, with no wrapper node.
    SelectPtr query = compound ? std::move(compound) : std::move(first);
    if (Peek().IsKeyword("ORDER")) {
        Next();
        ExpectKeyword("BY");
        // ORDER BY attaches to the whole compound, or to a simple query that has none yet. A term
        // such as (SELECT ... ORDER BY a) already carries one, so a second ORDER BY after it is
        // 933.
        if (query->IsCompound() || query->orderBy.empty()) {
            query->orderBy = ParseOrderList();
        } else {
            Fail(933, "SQL command not properly ended");
        }
    }
    return query;
}

SelectPtr Parser::ParseQueryTerm()
{
    // A parenthesised term goes back through ParseQuery, so it may carry its own set operators and
    // ORDER BY, and it counts toward query depth.
    if (Peek().IsOp("(")) {
        Next();
        SelectPtr s = ParseQuery();
        ExpectOp(")");
        return s;
    }
    return ParseSelectCore();
}

SelectPtr Parser::ParseSelectCore()
{
    ExpectKeyword("SELECT");
    auto s = std::make_unique<Select>();
    // UNIQUE is taken as DISTINCT. A bare ALL is accepted and changes nothing.
    if (AcceptKeyword("DISTINCT") || AcceptKeyword("UNIQUE")) {
        s->distinct = true;
    } else {
        AcceptKeyword("ALL");
    }
    for (;;) {
        SelectItem item;
        // A qualified star is recognised by lookahead before anything is consumed. Only t.* and
        // s.t.* match, so at most two qualifier parts are allowed; anything else goes to
        // ParseExpr.
        if (Peek().IsOp("*")) {
            Next();
            item.star = true;
        } else if ((Peek().kind == TokenKind::Ident || Peek().kind == TokenKind::QuotedIdent) && Peek(1).IsOp(".") &&
                   (Peek(2).IsOp("*") ||
                    ((Peek(2).kind == TokenKind::Ident || Peek(2).kind == TokenKind::QuotedIdent) &&
                     Peek(3).IsOp(".") && Peek(4).IsOp("*")))) {
            item.star = true;
            // Each qualifier part is kept with its quoted flag and must be followed by a dot. The
            // loop stops on the star, which the Next after it consumes.
            while (!Peek().IsOp("*")) {
                const Token& t = Next();
                item.starQualifier.push_back({t.text, t.kind == TokenKind::QuotedIdent});
                ExpectOp(".");
            }
            Next();
        } else {
            // The token range between the saved cursor and the cursor after the expression is
            // rendered by DefaultName as the column heading.
            std::size_t from = pos_;
            item.expr = ParseExpr();
            item.defaultName = DefaultName(from, pos_);
            // A plain column reference is headed by its last name part instead, so a.b is named by
            // b. A reference carrying the (+) mark keeps the rendered text.
            if (item.expr->kind == ExprKind::Name && !item.expr->outerMark) {
                item.defaultName = item.expr->name.back().text;
            }
            item.alias = ParseOptionalAlias();
        }
        s->items.push_back(std::move(item));
        if (!AcceptOp(",")) {
            break;
        }
    }
    if (Peek().IsKeyword("INTO")) {
        ThrowUnsupported("SELECT ... INTO outside PL/SQL");
    }
    ExpectKeyword("FROM");
    ParseFrom(*s);
    if (AcceptKeyword("WHERE")) {
        s->where = ParseExpr();
    }
    // CONNECT BY and START WITH are both refused where a hierarchical clause could begin, before
    // GROUP BY.
    if (Peek().IsKeyword("CONNECT") || Peek().IsKeyword("START")) {
        ThrowUnsupported("CONNECT BY");
    }
    if (AcceptKeyword("GROUP")) {
        ExpectKeyword("BY");
        for (;;) {
            s->groupBy.push_back(ParseExpr());
            if (!AcceptOp(",")) {
                break;
            }
        }
    }
    if (AcceptKeyword("HAVING")) {
        s->having = ParseExpr();
    }
    return s;
}

std::vector<OrderItem> Parser::ParseOrderList()
{
    std::vector<OrderItem> out;
    if (AcceptKeyword("SIBLINGS")) {
        ThrowUnsupported("ORDER SIBLINGS BY");
    }
    for (;;) {
        OrderItem o;
        o.expr = ParseExpr();
        // ASC is accepted only as spelling, and desc is set only by DESC.
        if (AcceptKeyword("DESC")) {
            o.desc = true;
        } else {
            AcceptKeyword("ASC");
        }
        // NULLS FIRST is recorded as 1 and NULLS LAST as 2. Without a NULLS clause, nulls keeps
        // the value OrderItem starts with.
        if (AcceptKeyword("NULLS")) {
            if (AcceptKeyword("FIRST")) {
                o.nulls = 1;
            } else {
                ExpectKeyword("LAST");
                o.nulls = 2;
            }
        }
        out.push_back(std::move(o));
        if (!AcceptOp(",")) {
            break;
        }
    }
    return out;
}

void Parser::ParseFrom(Select& s)
{
    // The first reference keeps the join kind TableRef starts with. Each later reference is tagged
    // with the join word that came before it.
    s.from.push_back(ParseTableRef());
    for (;;) {
        JoinKind kind;
        if (AcceptOp(",")) {
            kind = JoinKind::Comma;
        } else if (AcceptKeyword("JOIN")) {
            kind = JoinKind::Inner;
        } else if (Peek().IsKeyword("INNER") && Peek(1).IsKeyword("JOIN")) {
            Next();
            Next();
            kind = JoinKind::Inner;
        } else if (Peek().IsKeyword("LEFT") || Peek().IsKeyword("RIGHT") || Peek().IsKeyword("FULL")) {
            // The side word is saved before OUTER and JOIN are consumed, so it can choose Left,
            // Right or Full.
            std::string w = Next().text;
            AcceptKeyword("OUTER");
            ExpectKeyword("JOIN");
            kind = w == "LEFT" ? JoinKind::Left : w == "RIGHT" ? JoinKind::Right : JoinKind::Full;
        } else if (Peek().IsKeyword("CROSS") && Peek(1).IsKeyword("JOIN")) {
            Next();
            Next();
            kind = JoinKind::Cross;
        } else if (Peek().IsKeyword("NATURAL")) {
            ThrowUnsupported("NATURAL JOIN");
        } else {
            break;
        }
        TableRef ref = ParseTableRef();
        ref.join = kind;
        // Comma and CROSS joins take no condition. Every other join needs ON; USING is refused
        // first, so it never shows up as a missing keyword.
        if (kind != JoinKind::Comma && kind != JoinKind::Cross) {
            if (Peek().IsKeyword("USING")) {
                ThrowUnsupported("JOIN ... USING");
            }
            ExpectKeyword("ON");
            ref.on = ParseExpr();
        }
        s.from.push_back(std::move(ref));
    }
}

TableRef Parser::ParseTableRef()
{
    TableRef ref;
    if (Peek().IsOp("(")) {
        // An opening parenthesis must start a query, with SELECT or another parenthesis after it.
        // A join written inside parentheses is refused.
        if (!(Peek(1).IsKeyword("SELECT") || Peek(1).IsOp("("))) {
            ThrowUnsupported("parenthesised join");
        }
        Next();
        ref.kind = TableRef::Kind::Subquery;
        ref.sub = ParseQuery();
        ExpectOp(")");
    } else if (Peek().IsKeyword("TABLE") && Peek(1).IsOp("(")) {
        Next();
        Next();
        ref.kind = TableRef::Kind::TableFunction;
        ref.func = ParseExpr();
        ExpectOp(")");
    } else {
        ref.name = ParseName();
    }
    // AS is skipped only before the alias of a subquery or table function. After a plain table
    // name it stays, and since AS is reserved it is not taken as the alias either.
    if (Peek().IsKeyword("AS") && ref.kind != TableRef::Kind::Table) {
        Next();
    }
    const Token& t = Peek();
    // Without AS, a quoted identifier or an unreserved plain one is the alias. JOIN, WHERE and
    // other reserved words therefore end the reference.
    if (t.kind == TokenKind::QuotedIdent || (t.kind == TokenKind::Ident && !IsReservedWord(t.text))) {
        Next();
        ref.alias = t.text;
    }
    return ref;
}

// ---- expressions ----

ExprPtr Parser::ParseExpr()
{
    // Each entry through here holds one level of expressionDepth_, for example a parenthesised
    // expression, a function argument or each part of a CASE. Operators of one level read in a
    // loop add no depth. NOT and unary signs recurse without coming back here, so each of them
    // takes its own level.
    Nesting nesting(expressionDepth_, kMaxNesting, TooDeepExpression);
    return ParseOr();
}

namespace {

ExprPtr MakeBinary(const std::string& op, ExprPtr a, ExprPtr b)
{
    // Builds a two-operand Binary node with the operator as its text. It is used only for
    // comparisons, which never chain.
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Binary;
    e->text = op;
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return e;
}

// Adds `operand` to the chain that `first` starts, making the chain node on the first operator.
void Extend(ExprPtr& chain, ExprPtr& first, ExprKind kind, const std::string& op, ExprPtr operand)
{
    // first is moved into the new node as operand 0, so after the first call first is empty and
    // the caller must return chain. A Binary chain keeps its single operator word in text. A Chain
    // keeps each operator in ops, one fewer than args: a - b + c gives args [a, b, c] and ops [-,
    // +].
    if (!chain) {
        chain = std::make_unique<Expr>();
        chain->kind = kind;
        chain->text = kind == ExprKind::Binary ? op : "";
        chain->args.push_back(std::move(first));
    }
    if (kind == ExprKind::Chain) {
        chain->ops.push_back(op);
    }
    chain->args.push_back(std::move(operand));
}

}  // namespace

ExprPtr Parser::ParseOr()
{
    // a OR b OR c becomes one Binary node with text OR and three args rather than nested pairs, so
    // a Binary node may hold more than two operands; AND below works the same way.
    ExprPtr first = ParseAnd();
    ExprPtr chain;
    while (AcceptKeyword("OR")) {
        Extend(chain, first, ExprKind::Binary, "OR", ParseAnd());
    }
    return chain ? std::move(chain) : std::move(first);
}

ExprPtr Parser::ParseAnd()
{
    ExprPtr first = ParseNot();
    ExprPtr chain;
    while (AcceptKeyword("AND")) {
        Extend(chain, first, ExprKind::Binary, "AND", ParseNot());
    }
    return chain ? std::move(chain) : std::move(first);
}

ExprPtr Parser::ParseNot()
{
    // Each NOT makes its own Unary node and holds its own depth level. Its operand is read at this
    // same level, so NOT a = b negates the whole comparison.
    if (AcceptKeyword("NOT")) {
        Nesting nesting(expressionDepth_, kMaxNesting, TooDeepExpression);
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Unary;
        e->text = "NOT";
        e->args.push_back(ParseNot());
        return e;
    }
    return ParsePredicate();
}

ExprPtr Parser::ParsePredicate()
{
    // At most one comparison is taken, and its right side is additive, so in a = b = c the second
    // = is left to the caller.
    ExprPtr left = ParseAdditive();
    const Token& t = Peek();
    // When an operator that is not a comparison follows, such as a comma or a closing parenthesis,
    // the operand is returned as it is.
    if (t.kind == TokenKind::Op) {
        static const std::set<std::string> cmp = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
        if (cmp.count(t.text)) {
            std::string op = t.text;
            // Both other spellings of not-equal are stored as <>, so later code sees a single
            // form.
            if (op == "!=" || op == "^=") {
                op = "<>";
            }
            Next();
            if (Peek().IsKeyword("ANY") || Peek().IsKeyword("SOME") || Peek().IsKeyword("ALL")) {
                ThrowUnsupported("comparison with ANY/ALL");
            }
            return MakeBinary(op, std::move(left), ParseAdditive());
        }
        return left;
    }
    bool negated = false;
    // NOT is taken here only when IN, LIKE or BETWEEN comes next, so a consumed NOT always leads
    // into one of those branches with negated set.
    if (t.IsKeyword("NOT") && (Peek(1).IsKeyword("IN") || Peek(1).IsKeyword("LIKE") || Peek(1).IsKeyword("BETWEEN"))) {
        Next();
        negated = true;
    }
    if (AcceptKeyword("IN")) {
        ExpectOp("(");
        auto e = std::make_unique<Expr>();
        e->negated = negated;
        e->args.push_back(std::move(left));
        // The left operand is args[0] in both forms. SELECT, or a parenthesis directly before
        // SELECT, marks a subquery. Anything else is a list whose items follow the left operand in
        // args.
        if (Peek().IsKeyword("SELECT") || (Peek().IsOp("(") && Peek(1).IsKeyword("SELECT"))) {
            e->kind = ExprKind::InSelect;
            e->sub = ParseQuery();
        } else {
            e->kind = ExprKind::InList;
            for (;;) {
                e->args.push_back(ParseExpr());
                if (!AcceptOp(",")) {
                    break;
                }
            }
        }
        ExpectOp(")");
        return e;
    }
    if (AcceptKeyword("BETWEEN")) {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Between;
        e->negated = negated;
        e->args.push_back(std::move(left));
        // The bounds are additive expressions, so the AND between them is consumed here rather
        // than read as a logical AND.
        e->args.push_back(ParseAdditive());
        ExpectKeyword("AND");
        e->args.push_back(ParseAdditive());
        return e;
    }
    if (AcceptKeyword("LIKE")) {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Like;
        e->negated = negated;
        e->args.push_back(std::move(left));
        e->args.push_back(ParseAdditive());
        // args holds the value, then the pattern, then the escape expression when ESCAPE is given.
        if (AcceptKeyword("ESCAPE")) {
            e->args.push_back(ParseAdditive());
        }
        return e;
    }
    // IS is tested on t, the token peeked before any NOT; a consumed NOT always leads into a
    // branch above that returns, so t is still the current token here.
    if (t.IsKeyword("IS")) {
        Next();
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::IsNull;
        // IS NOT NULL sets negated, and args holds only the tested value.
        e->negated = AcceptKeyword("NOT");
        ExpectKeyword("NULL");
        e->args.push_back(std::move(left));
        return e;
    }
    return left;
}

ExprPtr Parser::ParseAdditive()
{
    ExprPtr first = ParseMultiplicative();
    ExprPtr chain;
    for (;;) {
        const Token& t = Peek();
        // +, - and || share one level and go into one Chain in source order, so a || b + c gives
        // args [a, b, c] with ops [||, +].
        if (!(t.IsOp("+") || t.IsOp("-") || t.IsOp("||"))) {
            return chain ? std::move(chain) : std::move(first);
        }
        std::string op = Next().text;
        Extend(chain, first, ExprKind::Chain, op, ParseMultiplicative());
    }
}

ExprPtr Parser::ParseMultiplicative()
{
    ExprPtr first = ParseUnary();
    ExprPtr chain;
    for (;;) {
        const Token& t = Peek();
        // Exponentiation is refused here rather than left to end the chain.
        if (t.IsOp("**")) {
            ThrowUnsupported("**");
        }
        if (!(t.IsOp("*") || t.IsOp("/"))) {
            return chain ? std::move(chain) : std::move(first);
        }
        std::string op = Next().text;
        Extend(chain, first, ExprKind::Chain, op, ParseUnary());
    }
}

ExprPtr Parser::ParseUnary()
{
    // A sign applies to the next unary, so - -x is two nested Unary nodes, and a sign binds
    // tighter than * and /.
    if (Peek().IsOp("-") || Peek().IsOp("+")) {
        Nesting nesting(expressionDepth_, kMaxNesting, TooDeepExpression);
        std::string op = Next().text;
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Unary;
        e->text = op;
        e->args.push_back(ParseUnary());
        return e;
    }
    return ParsePrimary();
}

ExprPtr Parser::ParsePrimary()
{
    const Token& t = Peek();
    // e is allocated first but returned only by the branches that fill it in; branches that hand
    // back another node drop it.
    auto e = std::make_unique<Expr>();
    switch (t.kind) {
        case TokenKind::Number:
            Next();
            e->kind = ExprKind::Number;
            e->text = t.text;
            return e;
        case TokenKind::String:
            Next();
            // As in Oracle, an empty string literal is NULL, so '' becomes a Null node; its text
            // is still copied.
            e->kind = t.text.empty() ? ExprKind::Null : ExprKind::String;
            e->text = t.text;
            return e;
        case TokenKind::Bind:
            Next();
            e->kind = ExprKind::Bind;
            e->text = t.text;
            return e;
        case TokenKind::Op:
            if (t.IsOp("(")) {
                Next();
                // This uses the same subquery test as IN: SELECT, or a parenthesis directly before
                // SELECT.
                if (Peek().IsKeyword("SELECT") || (Peek().IsOp("(") && Peek(1).IsKeyword("SELECT"))) {
                    e->kind = ExprKind::Subquery;
                    e->sub = ParseQuery();
                    ExpectOp(")");
                    return e;
                }
                // A parenthesised expression returns the inner node itself, so grouping survives
                // only in the tree shape. A comma inside means a row value, which is refused.
                ExprPtr inner = ParseExpr();
                if (Peek().IsOp(",")) {
                    ThrowUnsupported("row value expression");
                }
                ExpectOp(")");
                return inner;
            }
            // No other operator can begin an expression. Fail does not return, so control never
            // falls into the identifier case below.
            Fail(936, "missing expression");
        case TokenKind::Ident:
            if (t.text == "NULL") {
                Next();
                e->kind = ExprKind::Null;
                return e;
            }
            if (t.text == "CASE") {
                return ParseCase();
            }
            // EXISTS and CAST are special only when a parenthesis follows. Otherwise EXISTS fails
            // below as a reserved word, and CAST is read as a plain name.
            if (t.text == "EXISTS" && Peek(1).IsOp("(")) {
                Next();
                Next();
                e->kind = ExprKind::Exists;
                e->sub = ParseQuery();
                ExpectOp(")");
                return e;
            }
            if (t.text == "CAST" && Peek(1).IsOp("(")) {
                Next();
                Next();
                e->kind = ExprKind::Cast;
                e->args.push_back(ParseExpr());
                ExpectKeyword("AS");
                e->castType = ParseType();
                ExpectOp(")");
                return e;
            }
            // DATE directly before a string is a date literal. It is stored as a Func node named
            // ORA$DATE_LITERAL with the string as its only argument, while DATE alone is an
            // ordinary name.
            if (t.text == "DATE" && Peek(1).kind == TokenKind::String) {
                Next();
                e->kind = ExprKind::Func;
                e->name = {{"ORA$DATE_LITERAL", false}};
                e->parens = true;
                auto lit = std::make_unique<Expr>();
                lit->kind = ExprKind::String;
                lit->text = Next().text;
                e->args.push_back(std::move(lit));
                return e;
            }
            if (t.text == "PRIOR") {
                ThrowUnsupported("PRIOR");
            }
            // Reserved words cannot start an expression, except DISTINCT, which goes on to
            // ParseNameOrCall.
            if (IsReservedWord(t.text) && t.text != "DISTINCT") {
                Fail(936, "missing expression");
            }
            return ParseNameOrCall();
        case TokenKind::QuotedIdent:
            return ParseNameOrCall();
        // End breaks out to the shared 936 below.
        case TokenKind::End:
            break;
    }
    Fail(936, "missing expression");
}

ExprPtr Parser::ParseCase()
{
    ExpectKeyword("CASE");
    // args holds, in order: the operand of a simple CASE when hasOperand is set, then each WHEN
    // value followed by its THEN result, then the ELSE result when hasElse is set. CASE x WHEN 1
    // THEN 'a' ELSE 'b' END gives args [x, 1, 'a', 'b'] with both flags set.
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Case;
    if (!Peek().IsKeyword("WHEN")) {
        e->hasOperand = true;
        e->args.push_back(ParseExpr());
    }
    // At least one WHEN is required, in the searched form and after a simple operand alike.
    if (!Peek().IsKeyword("WHEN")) {
        Fail(905, "missing keyword");
    }
    while (AcceptKeyword("WHEN")) {
        e->args.push_back(ParseExpr());
        ExpectKeyword("THEN");
        e->args.push_back(ParseExpr());
    }
    if (AcceptKeyword("ELSE")) {
        e->hasElse = true;
        e->args.push_back(ParseExpr());
    }
    ExpectKeyword("END");
    return e;
}

ExprPtr Parser::ParseNameOrCall()
{
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Name;
    for (;;) {
        // The first token is consumed without a kind check; callers come here only on a plain or
        // quoted identifier.
        const Token& t = Next();
        e->name.push_back({t.text, t.kind == TokenKind::QuotedIdent});
        if (Peek().IsOp(".") && (Peek(1).kind == TokenKind::Ident || Peek(1).kind == TokenKind::QuotedIdent)) {
            Next();
            continue;
        }
        break;
    }
    // name(+) is the outer-join mark. The three tokens are dropped, outerMark is set, and the
    // result stays a Name, never a call.
    if (Peek().IsOp("(") && Peek(1).IsOp("+") && Peek(2).IsOp(")")) {
        Next();
        Next();
        Next();
        e->outerMark = true;
        return e;
    }
    if (!Peek().IsOp("(")) {
        return e;
    }
    Next();
    e->kind = ExprKind::Func;
    e->parens = true;
    // Special forms match only a one-part unquoted name, so a quoted or qualified TRIM is parsed
    // as an ordinary call.
    const std::string fname = e->name.size() == 1 && !e->name[0].quoted ? e->name[0].text : "";
    // text holds the mode, BOTH when none is given, and args is the source alone or the source
    // followed by the trim set. TRIM(LEADING 'x' FROM s) gives mode LEADING and args [s, 'x'],
    // while TRIM(LEADING FROM s) gives args [s].
    if (fname == "TRIM") {
        std::string mode = "BOTH";
        bool hasMode = false;
        if (Peek().IsKeyword("LEADING") || Peek().IsKeyword("TRAILING") || Peek().IsKeyword("BOTH")) {
            mode = Next().text;
            hasMode = true;
        }
        e->text = mode;
        if (hasMode && AcceptKeyword("FROM")) {
            e->args.push_back(ParseExpr());
        } else {
            ExprPtr first = ParseExpr();
            if (AcceptKeyword("FROM")) {
                e->args.push_back(ParseExpr());
                e->args.push_back(std::move(first));  // the set to trim comes second
            } else {
                e->args.push_back(std::move(first));
            }
        }
        ExpectOp(")");
        return e;
    }
    if (fname == "EXTRACT") {
        ThrowUnsupported("EXTRACT");
    }
    // An empty argument list leaves args empty with parens set, which tells f() apart from a bare
    // name.
    if (Peek().IsOp(")")) {
        Next();
    } else {
        if (AcceptKeyword("DISTINCT")) {
            e->distinct = true;
        } else {
            AcceptKeyword("ALL");
        }
        // f(*) sets star and keeps no args; the star must be followed directly by the closing
        // parenthesis.
        if (Peek().IsOp("*") && Peek(1).IsOp(")")) {
            Next();
            e->star = true;
        } else {
            for (;;) {
                // name => value is refused before the name could be read as an argument
                // expression.
                if (Peek().kind == TokenKind::Ident && Peek(1).IsOp("=>")) {
                    ThrowUnsupported("named arguments in SQL");
                }
                e->args.push_back(ParseExpr());
                if (!AcceptOp(",")) {
                    break;
                }
            }
        }
        ExpectOp(")");
    }
    // WITHIN GROUP (ORDER BY ...) keeps its order list apart from the arguments, and OVER may
    // still follow it.
    if (Peek().IsKeyword("WITHIN")) {
        Next();
        ExpectKeyword("GROUP");
        ExpectOp("(");
        ExpectKeyword("ORDER");
        ExpectKeyword("BY");
        e->withinGroup = ParseOrderList();
        ExpectOp(")");
    }
    if (Peek().IsKeyword("KEEP")) {
        ThrowUnsupported("KEEP (DENSE_RANK ...)");
    }
    if (Peek().IsKeyword("OVER")) {
        Next();
        ParseOver(*e);
    }
    return e;
}

void Parser::ParseOver(Expr& e)
{
    // Called after OVER has been consumed. PARTITION BY, ORDER BY and the frame are each optional,
    // but the parentheses are not.
    ExpectOp("(");
    e.over = std::make_unique<Over>();
    if (AcceptKeyword("PARTITION")) {
        ExpectKeyword("BY");
        for (;;) {
            e.over->partition.push_back(ParseExpr());
            if (!AcceptOp(",")) {
                break;
            }
        }
    }
    if (AcceptKeyword("ORDER")) {
        ExpectKeyword("BY");
        e.over->order = ParseOrderList();
    }
    if (Peek().IsKeyword("ROWS") || Peek().IsKeyword("RANGE")) {
        // The frame is copied word by word: SQLite spells it as Oracle does.
        std::string frame;
        // Each word and number up to the closing parenthesis is appended with a trailing space, so
        // ROWS BETWEEN 1 PRECEDING AND CURRENT ROW is stored as that text plus one space. A token
        // of any other kind is refused.
        while (!Peek().IsOp(")") && Peek().kind != TokenKind::End) {
            const Token& t = Next();
            if (t.kind == TokenKind::Number || t.kind == TokenKind::Ident) {
                frame += t.text + " ";
            } else {
                ThrowUnsupported("window frame");
            }
        }
        e.over->frame = frame;
    }
    ExpectOp(")");
}

namespace {

// A size, precision or scale of a type: a plain integer of a few digits.
int SmallInt(const Token& t)
{
    // Allowing at most five digits keeps std::stoi in range, so values run from 0 to 99999. A
    // sign, a decimal point or a non-number token gives 910.
    if (t.kind != TokenKind::Number || t.text.size() > 5 ||
        t.text.find_first_not_of("0123456789") != std::string::npos) {
        ThrowOra(910, "specified length too long for its datatype");
    }
    return std::stoi(t.text);
}

}  // namespace

TypeSpec Parser::ParseType()
{
    TypeSpec ts;
    // The type word is read as an identifier, so reserved status does not matter. Bare NUMBER
    // leaves precision and scale as TypeSpec starts them.
    std::string w = ParseIdent();
    if (w == "NUMBER" || w == "NUMERIC" || w == "DECIMAL" || w == "DEC") {
        ts.kind = DataType::Number;
        if (AcceptOp("(")) {
            // NUMBER(*) means precision 38. Any parenthesised form sets scale 0 unless a scale
            // follows, and that scale may be negative, as in NUMBER(5,-2).
            if (AcceptOp("*")) {
                ts.precision = 38;
            } else {
                ts.precision = SmallInt(Next());
            }
            ts.scale = 0;
            if (AcceptOp(",")) {
                bool neg = AcceptOp("-");
                ts.scale = SmallInt(Next()) * (neg ? -1 : 1);
            }
            ExpectOp(")");
        }
    } else if (w == "INTEGER" || w == "INT" || w == "SMALLINT") {
        ts.kind = DataType::Number;
        ts.precision = 38;
        ts.scale = 0;
    } else if (w == "FLOAT" || w == "REAL" || w == "BINARY_DOUBLE" || w == "BINARY_FLOAT") {
        ts.kind = DataType::Number;
        // One token in parentheses is accepted as a precision and dropped.
        if (AcceptOp("(")) {
            Next();
            ExpectOp(")");
        }
    } else if (w == "VARCHAR2" || w == "VARCHAR" || w == "NVARCHAR2" || w == "CHAR" || w == "NCHAR" ||
               w == "CHARACTER") {
        ts.kind = (w == "CHAR" || w == "NCHAR" || w == "CHARACTER") ? DataType::Char : DataType::Varchar2;
        if (w == "CHARACTER" && AcceptKeyword("VARYING")) {
            ts.kind = DataType::Varchar2;
        }
        // Character types default to size 1. The varying types, including CHARACTER VARYING, must
        // give a size or fail with 906, and BYTE or CHAR length semantics are accepted and
        // dropped.
        ts.size = 1;
        if (AcceptOp("(")) {
            ts.size = SmallInt(Next());
            if (!AcceptKeyword("BYTE")) {
                AcceptKeyword("CHAR");
            }
            ExpectOp(")");
        } else if (ts.kind == DataType::Varchar2) {
            Fail(906, "missing left parenthesis");
        }
    } else if (w == "DATE" || w == "TIMESTAMP") {
        ts.kind = DataType::Date;
        // TIMESTAMP maps to Date, and a fractional-seconds precision in parentheses is skipped.
        if (AcceptOp("(")) {
            Next();
            ExpectOp(")");
        }
    } else if (w == "BLOB" || w == "RAW" || (w == "LONG" && Peek().IsKeyword("RAW"))) {
        if (w == "LONG") {
            Next();
        }
        ts.kind = DataType::Blob;
        if (AcceptOp("(")) {
            Next();
            ExpectOp(")");
        }
    } else if (w == "CLOB" || w == "NCLOB" || w == "LONG") {
        ts.kind = DataType::Clob;
    } else {
        Fail(902, "invalid datatype");
    }
    return ts;
}

std::string Parser::DefaultName(std::size_t from, std::size_t to) const
{
    // Token texts are joined with no separator, so a + 1 and a+1 give the same heading. String
    // literals are re-quoted with each embedded quote doubled and passed through UpperName before
    // the closing quote is added. Quoted identifiers get their double quotes back and binds get
    // their colon.
    std::string out;
    for (std::size_t i = from; i < to && i < tokens_.size(); ++i) {
        const Token& t = tokens_[i];
        switch (t.kind) {
            case TokenKind::String: {
                std::string s = "'";
                for (char c : t.text) {
                    s += c == '\'' ? std::string("''") : std::string(1, c);
                }
                out += UpperName(s) + "'";
                break;
            }
            case TokenKind::QuotedIdent:
                out += "\"" + t.text + "\"";
                break;
            case TokenKind::Bind:
                out += ":" + t.text;
                break;
            case TokenKind::Number:
                out += UpperName(t.text);
                break;
            default:
                out += t.text;
                break;
        }
    }
    return out;
}

// ---- DML ----

Statement Parser::ParseInsert()
{
    Statement st;
    st.kind = StmtKind::Insert;
    ExpectKeyword("INSERT");
    if (Peek().IsKeyword("ALL") || Peek().IsKeyword("FIRST")) {
        ThrowUnsupported("multi-table INSERT");
    }
    ExpectKeyword("INTO");
    st.target = ParseName();
    // The alias must be a plain unreserved identifier that is not VALUES.
    if (Peek().kind == TokenKind::Ident && !IsReservedWord(Peek().text) && !Peek().IsKeyword("VALUES")) {
        st.alias = Next().text;
    }
    // A parenthesis opens a column list unless SELECT follows it; in that case it is a
    // parenthesised query left for ParseQuery.
    if (Peek().IsOp("(") && !(Peek(1).IsKeyword("SELECT"))) {
        Next();
        for (;;) {
            Name col = ParseName();
            // Only the last part of a qualified column name is kept.
            st.columns.push_back(col.back().text);
            if (!AcceptOp(",")) {
                break;
            }
        }
        ExpectOp(")");
    }
    if (AcceptKeyword("VALUES")) {
        ExpectOp("(");
        for (;;) {
            st.values.push_back(ParseExpr());
            if (!AcceptOp(",")) {
                break;
            }
        }
        ExpectOp(")");
    } else if (Peek().IsKeyword("SELECT") || Peek().IsOp("(")) {
        st.select = ParseQuery();
    } else {
        Fail(926, "missing VALUES keyword");
    }
    if (Peek().IsKeyword("RETURNING") || Peek().IsKeyword("RETURN")) {
        ThrowUnsupported("RETURNING");
    }
    return st;
}

Statement Parser::ParseUpdate()
{
    Statement st;
    st.kind = StmtKind::Update;
    ExpectKeyword("UPDATE");
    st.target = ParseName();
    // Any plain or quoted identifier other than SET is taken as the alias, reserved or not.
    if (Peek().kind == TokenKind::QuotedIdent || (Peek().kind == TokenKind::Ident && !Peek().IsKeyword("SET"))) {
        st.alias = Next().text;
    }
    ExpectKeyword("SET");
    for (;;) {
        if (Peek().IsOp("(")) {
            ThrowUnsupported("UPDATE ... SET (columns) = (query)");
        }
        Name col = ParseName();
        ExpectOp("=");
        Assignment a;
        a.column = col.back().text;
        a.value = ParseExpr();
        st.sets.push_back(std::move(a));
        if (!AcceptOp(",")) {
            break;
        }
    }
    ParseDmlWhere(st);
    return st;
}

Statement Parser::ParseDelete()
{
    Statement st;
    st.kind = StmtKind::Delete;
    ExpectKeyword("DELETE");
    // FROM is optional, so both DELETE t and DELETE FROM t are read.
    AcceptKeyword("FROM");
    st.target = ParseName();
    if (Peek().kind == TokenKind::QuotedIdent || (Peek().kind == TokenKind::Ident && !IsReservedWord(Peek().text))) {
        st.alias = Next().text;
    }
    ParseDmlWhere(st);
    return st;
}

// UPDATE and DELETE end alike: an optional WHERE, and no positioned or RETURNING forms.
void Parser::ParseDmlWhere(Statement& st)
{
    if (AcceptKeyword("WHERE")) {
        // WHERE CURRENT OF is refused before CURRENT could be parsed as a column name.
        if (Peek().IsKeyword("CURRENT")) {
            ThrowUnsupported("WHERE CURRENT OF");
        }
        st.where = ParseExpr();
    }
    if (Peek().IsKeyword("RETURNING") || Peek().IsKeyword("RETURN")) {
        ThrowUnsupported("RETURNING");
    }
}

Statement Parser::ParseMerge()
{
    Statement st;
    st.kind = StmtKind::Merge;
    ExpectKeyword("MERGE");
    ExpectKeyword("INTO");
    st.target = ParseName();
    // Any identifier other than USING is taken as the target alias.
    if (Peek().kind == TokenKind::QuotedIdent || (Peek().kind == TokenKind::Ident && !Peek().IsKeyword("USING"))) {
        st.alias = Next().text;
    }
    ExpectKeyword("USING");
    // The source is a full table reference: a table, a subquery or a table function, each with an
    // optional alias.
    st.mergeSource = ParseTableRef();
    ExpectKeyword("ON");
    // The join condition must be parenthesised and is stored in where.
    ExpectOp("(");
    st.where = ParseExpr();
    ExpectOp(")");
    // Only WHEN NOT MATCHED THEN INSERT is kept. Its column list is optional and VALUES is
    // required, while an INSERT ... WHERE filter and any WHEN MATCHED clause are refused.
    while (AcceptKeyword("WHEN")) {
        bool notMatched = AcceptKeyword("NOT");
        ExpectKeyword("MATCHED");
        ExpectKeyword("THEN");
        if (notMatched) {
            ExpectKeyword("INSERT");
            st.mergeInsert = true;
            if (AcceptOp("(")) {
                for (;;) {
                    Name col = ParseName();
                    st.columns.push_back(col.back().text);
                    if (!AcceptOp(",")) {
                        break;
                    }
                }
                ExpectOp(")");
            }
            ExpectKeyword("VALUES");
            ExpectOp("(");
            for (;;) {
                st.values.push_back(ParseExpr());
                if (!AcceptOp(",")) {
                    break;
                }
            }
            ExpectOp(")");
            if (Peek().IsKeyword("WHERE")) {
                ThrowUnsupported("MERGE ... INSERT ... WHERE");
            }
        } else {
            ThrowUnsupported("MERGE ... WHEN MATCHED");
        }
    }
    // A MERGE with no insert clause, including one with no WHEN at all, is 905.
    if (!st.mergeInsert) {
        Fail(905, "missing keyword");
    }
    return st;
}

// ---- DDL and session statements ----

Statement Parser::ParseCreate()
{
    ExpectKeyword("CREATE");
    bool orReplace = false;
    // OR REPLACE is recorded only on the statement built below. The table paths return without it.
    if (AcceptKeyword("OR")) {
        ExpectKeyword("REPLACE");
        orReplace = true;
    }
    if (AcceptKeyword("GLOBAL")) {
        ExpectKeyword("TEMPORARY");
        ExpectKeyword("TABLE");
        return ParseCreateTable(true);
    }
    if (AcceptKeyword("TABLE")) {
        return ParseCreateTable(false);
    }
    Statement st;
    st.orReplace = orReplace;
    if (AcceptKeyword("SEQUENCE")) {
        st.kind = StmtKind::CreateSequence;
        st.target = ParseName();
        // Options are read in any order while identifiers follow, and a repeated option overwrites
        // the earlier value. MINVALUE and MAXVALUE are read and their values dropped, and the NO
        // forms and ORDER are accepted with no effect.
        while (Peek().kind == TokenKind::Ident) {
            std::string w = Next().text;
            // Reads an integer, optionally negative, of at most 18 digits, which fits a long long,
            // so std::stoll cannot overflow. A non-number is 936, and a fraction or a longer
            // number is 4001.
            auto number = [&]() {
                bool neg = AcceptOp("-");
                const Token& n = Next();
                if (n.kind != TokenKind::Number) {
                    Fail(936, "missing expression");
                }
                if (n.text.size() > 18 || n.text.find_first_not_of("0123456789") != std::string::npos) {
                    Fail(4001, "sequence parameter must be an integer");
                }
                long long v = std::stoll(n.text);
                return neg ? -v : v;
            };
            if (w == "START") {
                ExpectKeyword("WITH");
                st.startWith = number();
            } else if (w == "INCREMENT") {
                ExpectKeyword("BY");
                st.incrementBy = number();
            } else if (w == "CACHE") {
                st.cache = number();
                // CACHE needs at least 2, while NOCACHE stores 1, a value the CACHE form can never
                // produce.
                if (st.cache < 2) {
                    Fail(4010, "the number of values to CACHE must be greater than 1");
                }
            } else if (w == "NOCACHE") {
                st.cache = 1;
            } else if (w == "MINVALUE" || w == "MAXVALUE") {
                (void)number();
            } else if (w == "NOMINVALUE" || w == "NOMAXVALUE" || w == "NOCYCLE" || w == "NOORDER" || w == "ORDER") {
            } else if (w == "CYCLE") {
                ThrowUnsupported("CYCLE sequence");
            } else {
                Fail(933, "SQL command not properly ended");
            }
        }
        // Checked once after all options, on the value incrementBy ends with.
        if (st.incrementBy == 0) {
            Fail(4002, "INCREMENT must be a non-zero integer");
        }
        return st;
    }
    // FORCE or NOFORCE must be followed by VIEW. VIEW alone is only peeked, so ExpectKeyword
    // consumes it in every case.
    if (AcceptKeyword("FORCE") || AcceptKeyword("NOFORCE") || Peek().IsKeyword("VIEW")) {
        ExpectKeyword("VIEW");
        st.kind = StmtKind::CreateView;
        st.target = ParseName();
        if (Peek().IsOp("(")) {
            ThrowUnsupported("view column list");
        }
        ExpectKeyword("AS");
        // The stored query text runs from the query's first token to the first token after it.
        // Trailing whitespace and semicolons are trimmed off its end.
        std::size_t start = Peek().offset;
        st.select = ParseQuery();
        std::size_t end = Peek().offset;
        st.selectText = text_.substr(start, end - start);
        while (!st.selectText.empty() &&
               (st.selectText.back() == ';' || std::isspace(static_cast<unsigned char>(st.selectText.back())))) {
            st.selectText.pop_back();
        }
        if (Peek().IsKeyword("WITH")) {
            ThrowUnsupported("WITH READ ONLY / CHECK OPTION");
        }
        return st;
    }
    if (Peek().IsKeyword("UNIQUE") || Peek().IsKeyword("INDEX")) {
        // UNIQUE was only peeked in the test above, so it can be recorded here.
        st.unique = AcceptKeyword("UNIQUE");
        ExpectKeyword("INDEX");
        st.kind = StmtKind::CreateIndex;
        st.target = ParseName();
        ExpectKeyword("ON");
        st.onTable = ParseName();
        ExpectOp("(");
        for (;;) {
            Name col = ParseName();
            st.columns.push_back(col.back().text);
            // ASC or DESC on an index column is accepted and dropped.
            if (!AcceptKeyword("ASC")) {
                AcceptKeyword("DESC");
            }
            if (!AcceptOp(",")) {
                break;
            }
        }
        ExpectOp(")");
        while (Peek().kind == TokenKind::Ident) {
            Next();  // TABLESPACE x, COMPUTE STATISTICS ...: storage options mean nothing here
        }
        return st;
    }
    if (AcceptKeyword("USER")) {
        st.kind = StmtKind::CreateUser;
        // A user or role name is stored as one part with the quoted flag off, even when it was
        // written quoted.
        st.target = {{ParseIdent(), false}};
        ExpectKeyword("IDENTIFIED");
        ExpectKeyword("BY");
        st.password = ParsePassword();
        st.hasPassword = true;
        while (Peek().kind == TokenKind::Ident) {
            Next();
        }
        return st;
    }
    if (AcceptKeyword("ROLE")) {
        st.kind = StmtKind::CreateRole;
        st.target = {{ParseIdent(), false}};
        if (AcceptKeyword("IDENTIFIED")) {
            ExpectKeyword("BY");
            st.password = ParsePassword();
            st.hasPassword = true;
        } else {
            // NOT IDENTIFIED is accepted; the && tries IDENTIFIED only after NOT was taken.
            AcceptKeyword("NOT") && AcceptKeyword("IDENTIFIED");
        }
        return st;
    }
    if (Peek().IsKeyword("PUBLIC") || Peek().IsKeyword("SYNONYM")) {
        ThrowUnsupported("CREATE SYNONYM");
    }
    // CREATE with any other identifier is reported as unsupported under that word. A
    // non-identifier after CREATE gives 901.
    if (Peek().kind == TokenKind::Ident) {
        ThrowUnsupported("CREATE " + Peek().text);
    }
    Fail(901, "invalid CREATE command");
}

std::string Parser::ParsePassword()
{
    const Token& t = Peek();
    // An unquoted password or a number keeps its source spelling through RawText. A quoted
    // identifier or string literal gives its token text.
    if (t.kind == TokenKind::Ident || t.kind == TokenKind::Number) {
        Next();
        return RawText(t);
    }
    if (t.kind == TokenKind::QuotedIdent || t.kind == TokenKind::String) {
        Next();
        return t.text;
    }
    Fail(988, "missing or invalid password(s)");
}

Statement Parser::ParseCreateTable(bool temporary)
{
    Statement st;
    st.kind = StmtKind::CreateTable;
    st.temporary = temporary;
    st.target = ParseName();
    if (Peek().IsKeyword("AS")) {
        ThrowUnsupported("CREATE TABLE ... AS SELECT");
    }
    ExpectOp("(");
    for (;;) {
        // A table constraint starts with one of these words. Only PRIMARY KEY and UNIQUE, each
        // with its own column list, are kept; FOREIGN KEY and CHECK are refused, also after
        // CONSTRAINT name.
        if (Peek().IsKeyword("CONSTRAINT") || Peek().IsKeyword("PRIMARY") || Peek().IsKeyword("UNIQUE") ||
            Peek().IsKeyword("FOREIGN") || Peek().IsKeyword("CHECK")) {
            Constraint c;
            if (AcceptKeyword("CONSTRAINT")) {
                c.name = ParseIdent();
            }
            if (AcceptKeyword("PRIMARY")) {
                ExpectKeyword("KEY");
                c.primary = true;
            } else if (AcceptKeyword("UNIQUE")) {
            } else {
                ThrowUnsupported(Peek().text + " constraint");
            }
            ExpectOp("(");
            for (;;) {
                c.columns.push_back(ParseIdent());
                if (!AcceptOp(",")) {
                    break;
                }
            }
            ExpectOp(")");
            st.constraints.push_back(std::move(c));
        } else {
            ColumnDef col;
            col.name = ParseIdent();
            col.type = ParseType();
            // Column attributes may come in any order and may repeat. The loop ends on the first
            // token that none of them matches, normally a comma or the closing parenthesis.
            for (;;) {
                if (AcceptKeyword("DEFAULT")) {
                    // DEFAULT reads only an additive expression, so it stops before NOT NULL,
                    // comparisons and logical operators.
                    col.defaultValue = ParseAdditive();
                } else if (AcceptKeyword("NOT")) {
                    ExpectKeyword("NULL");
                    col.notNull = true;
                } else if (AcceptKeyword("NULL")) {
                } else if (Peek().IsKeyword("CONSTRAINT") || Peek().IsKeyword("PRIMARY") ||
                           Peek().IsKeyword("UNIQUE")) {
                    Constraint c;
                    if (AcceptKeyword("CONSTRAINT")) {
                        c.name = ParseIdent();
                    }
                    if (AcceptKeyword("PRIMARY")) {
                        ExpectKeyword("KEY");
                        c.primary = true;
                        // An inline PRIMARY KEY also makes the column NOT NULL and is recorded as
                        // a one-column constraint on this column.
                        col.notNull = true;
                    } else if (AcceptKeyword("UNIQUE")) {
                    } else if (AcceptKeyword("NOT")) {
                        // CONSTRAINT name NOT NULL only sets notNull and goes back to the loop
                        // without recording a constraint.
                        ExpectKeyword("NULL");
                        col.notNull = true;
                        continue;
                    } else {
                        ThrowUnsupported(Peek().text + " constraint");
                    }
                    c.columns.push_back(col.name);
                    st.constraints.push_back(std::move(c));
                } else if (Peek().IsKeyword("REFERENCES") || Peek().IsKeyword("CHECK")) {
                    ThrowUnsupported(Peek().text + " constraint");
                } else {
                    break;
                }
            }
            st.columnDefs.push_back(std::move(col));
        }
        if (!AcceptOp(",")) {
            break;
        }
    }
    ExpectOp(")");
    // ON COMMIT PRESERVE ROWS clears deleteOnCommit. ON COMMIT DELETE ROWS leaves it as Statement
    // starts it.
    if (AcceptKeyword("ON")) {
        ExpectKeyword("COMMIT");
        if (AcceptKeyword("PRESERVE")) {
            st.deleteOnCommit = false;
        } else {
            ExpectKeyword("DELETE");
        }
        ExpectKeyword("ROWS");
    }
    while (Peek().kind == TokenKind::Ident) {
        Next();  // TABLESPACE x and other storage options mean nothing here
    }
    return st;
}

Statement Parser::ParseDrop()
{
    Statement st;
    st.kind = StmtKind::Drop;
    ExpectKeyword("DROP");
    std::string w = ParseIdent();
    // The object kind is read as an identifier and must be one of six words. Trailing option words
    // after the name are skipped.
    if (w != "TABLE" && w != "SEQUENCE" && w != "VIEW" && w != "INDEX" && w != "USER" && w != "ROLE") {
        ThrowUnsupported("DROP " + w);
    }
    st.objectKind = w;
    st.target = ParseName();
    while (Peek().kind == TokenKind::Ident) {
        Next();  // CASCADE CONSTRAINTS, PURGE
    }
    return st;
}

Statement Parser::ParseGrant()
{
    Statement st;
    st.kind = StmtKind::Grant;
    ExpectKeyword("GRANT");
    for (;;) {
        std::string r = ParseIdent();
        // Only role or system privilege names are kept. A name followed by ON, or any of the
        // object privilege words, is refused, and the statement has a single grantee.
        if (Peek().IsKeyword("ON") || r == "SELECT" || r == "INSERT" || r == "UPDATE" || r == "DELETE" ||
            r == "EXECUTE") {
            ThrowUnsupported("GRANT of object privileges");
        }
        st.roles.push_back(r);
        if (!AcceptOp(",")) {
            break;
        }
    }
    ExpectKeyword("TO");
    st.grantee = ParseIdent();
    return st;
}

Statement Parser::ParseAlter()
{
    Statement st;
    ExpectKeyword("ALTER");
    if (AcceptKeyword("USER")) {
        st.kind = StmtKind::AlterUser;
        st.target = {{ParseIdent(), false}};
        ExpectKeyword("IDENTIFIED");
        ExpectKeyword("BY");
        st.password = ParsePassword();
        st.hasPassword = true;
        return st;
    }
    if (AcceptKeyword("SESSION")) {
        st.kind = StmtKind::AlterSession;
        ExpectKeyword("SET");
        st.setting = ParseIdent();
        ExpectOp("=");
        // The value is one token of any kind, stored as its text.
        const Token& v = Next();
        st.settingValue = v.text;
        return st;
    }
    // ALTER with anything else is reported as unsupported, under the word that follows ALTER.
    ThrowUnsupported("ALTER " + Peek().text);
}

Statement Parser::ParseSetRole()
{
    Statement st;
    ExpectKeyword("SET");
    // SET must be followed by ROLE. SET TRANSACTION is named as unsupported, and any other word is
    // 922.
    if (!AcceptKeyword("ROLE")) {
        if (Peek().IsKeyword("TRANSACTION")) {
            ThrowUnsupported("SET TRANSACTION");
        }
        Fail(922, "missing or invalid option");
    }
    st.kind = StmtKind::SetRole;
    for (;;) {
        std::string role = ParseIdent();
        st.roles.push_back(role);
        if (AcceptKeyword("IDENTIFIED")) {
            ExpectKeyword("BY");
            st.password = ParsePassword();
            st.hasPassword = true;
        }
        if (!AcceptOp(",")) {
            break;
        }
        // The check runs after a comma, so a password may be given only on the last role. SET ROLE
        // a, b IDENTIFIED BY p is accepted, while SET ROLE a IDENTIFIED BY p, b is refused.
        if (st.hasPassword) {
            ThrowUnsupported("SET ROLE of several roles with passwords");
        }
    }
    return st;
}

Statement Parser::ParseRollback()
{
    Statement st;
    ExpectKeyword("ROLLBACK");
    AcceptKeyword("WORK");
    // ROLLBACK [WORK] TO [SAVEPOINT] name becomes RollbackTo with the savepoint name; without TO
    // it is a plain Rollback.
    if (AcceptKeyword("TO")) {
        AcceptKeyword("SAVEPOINT");
        st.kind = StmtKind::RollbackTo;
        st.savepoint = ParseIdent();
    } else {
        st.kind = StmtKind::Rollback;
    }
    return st;
}

}  // namespace oracle
