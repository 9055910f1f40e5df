// Recursive descent over the tokens of one block. SQL statements and expressions are only
// delimited here (by ";", THEN, LOOP or the closing parenthesis at depth 0), never parsed: the
// translator owns SQL. Statements nest at most kMaxNesting levels (blocks, IF, FOR), as in Oracle.
#include "Parser.h"

#include <cstdlib>

#include "Errors.h"
#include "Lexer.h"

namespace oracle::plsql {

namespace {

// The parser keeps one cursor p_ into the tokens and depth_ for statement nesting. Each rule
// either consumes its tokens or raises through RaiseCompile, so a caller never sees a partly
// parsed block.
class Parser {
public:
    explicit Parser(const std::vector<Token>& tokens) : t_(tokens) {}

    // A semicolon after the final END is optional. Any token after it, other than End, is an
    // error.
    Block TopBlock()
    {
        Block b = ParseBlock();
        if (Peek().Is(";")) {
            ++p_;
        }
        if (Peek().kind != TokenKind::End) {
            Unexpected();
        }
        return b;
    }

private:
    const std::vector<Token>& t_;
    std::size_t p_ = 0;
    int depth_ = 0;

    // Lookahead past the end falls back to the last token. With a token list that ends in End,
    // reads never go out of range.
    const Token& Peek(std::size_t ahead = 0) const
    {
        std::size_t i = p_ + ahead;
        return i < t_.size() ? t_[i] : t_.back();
    }

    // The error names the current token's text, or "end-of-file" at the End token.
    [[noreturn]] void Unexpected() const
    {
        const Token& tok = Peek();
        std::string symbol = tok.kind == TokenKind::End ? "end-of-file" : tok.text;
        RaiseCompile(tok.line, tok.column, "PLS-00103: Encountered the symbol \"" + symbol + "\"");
    }

    void Expect(const char* word)
    {
        if (!Peek().Is(word)) {
            Unexpected();
        }
        ++p_;
    }

    // A quoted identifier is accepted here too, and its text keeps the case it was written in.
    std::string Identifier()
    {
        const Token& tok = Peek();
        if (tok.kind != TokenKind::Identifier && tok.kind != TokenKind::QuotedIdentifier) {
            Unexpected();
        }
        ++p_;
        return tok.text;
    }

    // Tokens up to (not including) one of the stop words at parenthesis depth 0.
    Range Until(std::initializer_list<const char*> stops)
    {
        Range r{p_, p_};
        // Stop words count only outside parentheses. With stops "," and ")", the text "f(a, b), c"
        // stops at the comma after ")". Stops are tested before the parenthesis check, so a ")"
        // that is itself a stop ends the range instead of raising. Reaching End raises.
        int depth = 0;
        for (;;) {
            const Token& tok = Peek();
            if (tok.kind == TokenKind::End) {
                Unexpected();
            }
            if (depth == 0) {
                for (const char* s : stops) {
                    if (tok.Is(s)) {
                        r.last = p_;
                        return r;
                    }
                }
            }
            if (tok.Is("(")) {
                ++depth;
            } else if (tok.Is(")")) {
                if (depth == 0) {
                    Unexpected();
                }
                --depth;
            }
            ++p_;
        }
    }

    // For expressions, queries and arguments that cannot be empty. For example, "x := ;" fails
    // here at the ";".
    Range NonEmptyUntil(std::initializer_list<const char*> stops)
    {
        Range r = Until(stops);
        if (r.Empty()) {
            Unexpected();
        }
        return r;
    }

    // Reads a numeric literal, such as a precision or a length, with atoi.
    int Int()
    {
        const Token& tok = Peek();
        if (tok.kind != TokenKind::Number) {
            Unexpected();
        }
        ++p_;
        return std::atoi(tok.text.c_str());
    }

    // Maps a type name to its base type. NUMBER(p) sets the scale to 0, while plain NUMBER leaves
    // precision and scale at their defaults. VARCHAR2 without a length raises PLS-00215, CHAR
    // without one has length 1, and an unknown name raises PLS-00201.
    TypeSpec Type()
    {
        TypeSpec type;
        const Token& tok = Peek();
        if (tok.kind != TokenKind::Identifier) {
            Unexpected();
        }
        const std::string word = tok.text;
        ++p_;
        if (word == "NUMBER" || word == "NUMERIC" || word == "DECIMAL" || word == "FLOAT") {
            type.base = BaseType::Number;
            if (Peek().Is("(")) {
                ++p_;
                type.precision = Int();
                if (Peek().Is(",")) {
                    ++p_;
                    type.scale = Int();
                } else {
                    type.scale = 0;
                }
                Expect(")");
            }
        } else if (word == "INTEGER" || word == "INT" || word == "PLS_INTEGER" || word == "BINARY_INTEGER" ||
                   word == "SMALLINT") {
            type.base = BaseType::Integer;
        } else if (word == "VARCHAR2" || word == "VARCHAR" || word == "CHAR") {
            type.base = word == "CHAR" ? BaseType::Char : BaseType::Varchar2;
            if (Peek().Is("(")) {
                ++p_;
                type.length = Int();
                // CHAR or BYTE length semantics are accepted and then dropped.
                if (Peek().Is("CHAR") || Peek().Is("BYTE")) {
                    ++p_;
                }
                Expect(")");
            } else if (type.base == BaseType::Char) {
                type.length = 1;
            } else {
                RaiseCompile(tok.line, tok.column,
                             "PLS-00215: String length constraints must be in range (1 .. 32767)");
            }
        } else if (word == "DATE") {
            type.base = BaseType::Date;
        } else if (word == "CLOB") {
            type.base = BaseType::Clob;
        } else if (word == "BLOB") {
            type.base = BaseType::Blob;
        } else {
            RaiseCompile(tok.line, tok.column, "PLS-00201: identifier '" + word + "' must be declared");
        }
        return type;
    }

    // Reads declarations until BEGIN. Each one is a cursor or a variable, and each ends with ";".
    void Declarations(Block& b)
    {
        while (!Peek().Is("BEGIN")) {
            const Token& start = Peek();
            if (start.Is("CURSOR")) {
                ++p_;
                CursorDecl c;
                c.line = start.line;
                c.name = Identifier();
                Expect("IS");
                c.query = NonEmptyUntil({";"});
                Expect(";");
                b.cursors.push_back(std::move(c));
                continue;
            }
            VariableDecl v;
            v.line = start.line;
            v.column = start.column;
            v.name = Identifier();
            // CONSTANT comes before the type and NOT NULL after it. Either one needs an initial
            // value given by ":=" or DEFAULT, so "x CONSTANT NUMBER;" raises PLS-00218.
            if (Peek().Is("CONSTANT")) {
                ++p_;
                v.constant = true;
            }
            v.type = Type();
            if (Peek().Is("NOT")) {
                ++p_;
                Expect("NULL");
                v.notNull = true;
            }
            if (Peek().Is(":=") || Peek().Is("DEFAULT")) {
                ++p_;
                v.init = NonEmptyUntil({";"});
            } else if (v.constant || v.notNull) {
                RaiseCompile(v.line, v.column,
                             "PLS-00218: a variable declared NOT NULL must have an initialization assignment");
            }
            Expect(";");
            b.variables.push_back(std::move(v));
        }
    }

    // A block needs at least one statement. If EXCEPTION is present, at least one WHEN handler
    // must follow, and each handler may name several exceptions joined by OR.
    Block ParseBlock()
    {
        Block b;
        b.line = Peek().line;
        if (Peek().Is("DECLARE")) {
            ++p_;
            Declarations(b);
        }
        Expect("BEGIN");
        b.body = Statements({"EXCEPTION", "END"});
        if (b.body.empty()) {
            Unexpected();
        }
        if (Peek().Is("EXCEPTION")) {
            ++p_;
            while (Peek().Is("WHEN")) {
                ++p_;
                Handler h;
                h.exceptions.push_back(Identifier());
                while (Peek().Is("OR")) {
                    ++p_;
                    h.exceptions.push_back(Identifier());
                }
                Expect("THEN");
                // A handler's body runs until the next WHEN or the block's END.
                h.body = Statements({"WHEN", "END"});
                if (h.body.empty()) {
                    Unexpected();
                }
                b.handlers.push_back(std::move(h));
            }
            if (b.handlers.empty()) {
                Unexpected();
            }
        }
        Expect("END");
        // An identifier after END is taken as the block's label and ignored.
        if (Peek().kind == TokenKind::Identifier && !Peek().Is(";")) {
            ++p_;  // the block's label
        }
        return b;
    }

    // This loop ends because Statement either consumes tokens or raises. When End is reached
    // first, Statement raises at it.
    std::vector<Stmt> Statements(std::initializer_list<const char*> stops)
    {
        std::vector<Stmt> out;
        for (;;) {
            for (const char* s : stops) {
                if (Peek().Is(s)) {
                    return out;
                }
            }
            out.push_back(Statement());
        }
    }

    Stmt Statement()
    {
        const Token& tok = Peek();
        // Each statement counts one level. The Leave guard takes the level back on every return
        // and also when an error is raised, so sibling statements do not add up.
        if (depth_ >= kMaxNesting) {
            RaiseCompile(tok.line, tok.column, "PLS-00102: parser stack overflow because nesting is too deep");
        }
        ++depth_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        Stmt s;
        s.line = tok.line;
        s.column = tok.column;
        // An assignment to a bind, as in ":x := expr;". The target is flagged as a bind.
        if (tok.kind == TokenKind::Bind && Peek(1).Is(":=")) {
            s.kind = StmtKind::Assign;
            s.target = Target{tok.text, true, tok.line, tok.column};
            p_ += 2;
            s.expr = NonEmptyUntil({";"});
            Expect(";");
            return s;
        }
        if (tok.kind != TokenKind::Identifier && tok.kind != TokenKind::QuotedIdentifier) {
            Unexpected();
        }
        // The ":=" test comes before the keyword checks, so any name followed by ":=" is an
        // assignment.
        if (Peek(1).Is(":=")) {
            s.kind = StmtKind::Assign;
            s.target = Target{tok.text, false, tok.line, tok.column};
            p_ += 2;
            s.expr = NonEmptyUntil({";"});
            Expect(";");
            return s;
        }
        const std::string& w = tok.text;
        if (tok.kind == TokenKind::Identifier) {
            if (w == "NULL") {
                ++p_;
                Expect(";");
                s.kind = StmtKind::Null;
                return s;
            }
            if (w == "BEGIN" || w == "DECLARE") {
                s.kind = StmtKind::Nested;
                s.block = std::make_shared<Block>(ParseBlock());
                Expect(";");
                return s;
            }
            if (w == "IF") {
                return If();
            }
            if (w == "FOR") {
                return For();
            }
            // A bare "RAISE;" leaves the name empty.
            if (w == "RAISE") {
                ++p_;
                s.kind = StmtKind::Raise;
                if (!Peek().Is(";")) {
                    s.name = Identifier();
                }
                Expect(";");
                return s;
            }
            // expr holds the error number and expr2 the message. A third argument is checked to be
            // non-empty and is then discarded.
            if (w == "RAISE_APPLICATION_ERROR") {
                ++p_;
                s.kind = StmtKind::RaiseAppError;
                Expect("(");
                s.expr = NonEmptyUntil({","});
                Expect(",");
                s.expr2 = NonEmptyUntil({",", ")"});
                if (Peek().Is(",")) {
                    ++p_;
                    NonEmptyUntil({")"});  // keep-error-stack flag: the stack is not kept
                }
                Expect(")");
                Expect(";");
                return s;
            }
            // "ROLLBACK TO" skips this branch and is sent below as SQL. COMMIT and ROLLBACK take
            // an optional WORK.
            if (w == "COMMIT" || (w == "ROLLBACK" && !Peek(1).Is("TO"))) {
                s.kind = w == "COMMIT" ? StmtKind::Commit : StmtKind::Rollback;
                ++p_;
                if (Peek().Is("WORK")) {
                    ++p_;
                }
                Expect(";");
                return s;
            }
            if (w == "SELECT") {
                return SelectInto();
            }
            // The statement's tokens, keyword included, up to the ";" are kept as a range of the
            // text to send as written.
            if (w == "INSERT" || w == "UPDATE" || w == "DELETE" || w == "MERGE" || w == "SAVEPOINT" ||
                w == "ROLLBACK") {
                s.kind = StmtKind::Sql;
                s.query = NonEmptyUntil({";"});
                Expect(";");
                return s;
            }
            if (w == "WHILE" || w == "LOOP" || w == "EXIT" || w == "GOTO" || w == "CASE" || w == "OPEN" ||
                w == "FETCH" || w == "CLOSE" || w == "EXECUTE" || w == "RETURN" || w == "WITH") {
                RaiseCompile(tok.line, tok.column,
                             "PLS-00103: Encountered the symbol \"" + w + "\" (not supported by the stand-in)");
            }
        }
        // Anything else is a procedure call.
        return Call();
    }

    // A statement is placed where its first token stands.
    Stmt StartedHere(StmtKind kind)
    {
        Stmt s;
        s.kind = kind;
        s.line = Peek().line;
        s.column = Peek().column;
        return s;
    }

    // Name parts are joined with dots, so "pkg.proc" keeps both parts. Each argument is a token
    // range. "p();" gives no arguments, and "p(a,)" raises at the empty argument.
    Stmt Call()
    {
        Stmt s = StartedHere(StmtKind::Call);
        s.name = Identifier();
        while (Peek().Is(".")) {
            ++p_;
            s.name += '.';
            s.name += Identifier();
        }
        if (Peek().Is("(")) {
            ++p_;
            if (!Peek().Is(")")) {
                for (;;) {
                    s.args.push_back(NonEmptyUntil({",", ")"}));
                    if (Peek().Is(")")) {
                        break;
                    }
                    // Skips the comma between arguments.
                    ++p_;
                }
            }
            Expect(")");
        }
        Expect(";");
        return s;
    }

    // conditions[i] goes with branches[i]. An ELSE adds one extra last branch and sets hasElse, so
    // there are as many branches as conditions, plus one for ELSE.
    Stmt If()
    {
        Stmt s = StartedHere(StmtKind::If);
        ++p_;
        s.conditions.push_back(NonEmptyUntil({"THEN"}));
        Expect("THEN");
        s.branches.push_back(NonEmptyStatements({"ELSIF", "ELSE", "END"}));
        while (Peek().Is("ELSIF")) {
            ++p_;
            s.conditions.push_back(NonEmptyUntil({"THEN"}));
            Expect("THEN");
            s.branches.push_back(NonEmptyStatements({"ELSIF", "ELSE", "END"}));
        }
        if (Peek().Is("ELSE")) {
            ++p_;
            s.hasElse = true;
            s.branches.push_back(NonEmptyStatements({"END"}));
        }
        Expect("END");
        Expect("IF");
        Expect(";");
        return s;
    }

    std::vector<Stmt> NonEmptyStatements(std::initializer_list<const char*> stops)
    {
        std::vector<Stmt> body = Statements(stops);
        if (body.empty()) {
            Unexpected();
        }
        return body;
    }

    // The loop runs over a parenthesised query or a named cursor. A numeric range fails, because a
    // number is not an identifier, and "lo..hi" after a name is rejected explicitly.
    Stmt For()
    {
        Stmt s = StartedHere(StmtKind::ForLoop);
        ++p_;
        s.name = Identifier();
        Expect("IN");
        if (Peek().Is("(")) {
            ++p_;
            s.query = NonEmptyUntil({")"});
            Expect(")");
        } else {
            s.cursor = Identifier();
            if (Peek().Is("..")) {
                Unexpected();
            }
        }
        Expect("LOOP");
        s.body = NonEmptyStatements({"END"});
        Expect("END");
        Expect("LOOP");
        // An identifier after END LOOP is taken as the loop's label.
        if (Peek().kind == TokenKind::Identifier) {
            ++p_;  // the loop's label
        }
        Expect(";");
        return s;
    }

    // SELECT list INTO targets FROM ...: the INTO clause is cut out before the query is sent.
    Stmt SelectInto()
    {
        Stmt s = StartedHere(StmtKind::SelectInto);
        ++p_;
        s.query = NonEmptyUntil({"INTO"});
        Expect("INTO");
        for (;;) {
            const Token& tok = Peek();
            if (tok.kind == TokenKind::Bind) {
                s.into.push_back(Target{tok.text, true, tok.line, tok.column});
                ++p_;
            } else {
                s.into.push_back(Target{Identifier(), false, tok.line, tok.column});
            }
            if (!Peek().Is(",")) {
                break;
            }
            ++p_;
        }
        if (!Peek().Is("FROM")) {
            Unexpected();
        }
        s.from = NonEmptyUntil({";"});
        Expect(";");
        return s;
    }
};

}  // namespace

// Only the first token is looked at.
bool IsBlock(const std::vector<Token>& tokens)
{
    return !tokens.empty() && (tokens.front().Is("BEGIN") || tokens.front().Is("DECLARE"));
}

Block Parse(const std::vector<Token>& tokens)
{
    Parser parser(tokens);
    return parser.TopBlock();
}

}  // namespace oracle::plsql
