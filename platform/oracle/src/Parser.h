// Parser of the Oracle SQL subset the stand-in runs (queries, DML, DDL, transaction and session
// statements) into the tree of Ast.h. Anything outside the subset raises ORA-03001 naming it.
// Nesting is refused beyond kMaxNesting levels (ORA-03095 for expressions, ORA-01778 for
// subqueries) and a statement with more distinct binds than Oracle takes is refused at once.
#pragma once

#include <string>
#include <vector>

#include "Ast.h"
#include "Lexer.h"

namespace oracle {

// Distinct bind variables a statement may have, as in Oracle.
inline constexpr std::size_t kMaxBinds = 65535;

class Parser {
public:
    explicit Parser(const std::string& text);

    // The whole text as one statement (a trailing ";" is tolerated).
    [[nodiscard]] Statement ParseStatement();
    // The whole text as one expression.
    [[nodiscard]] ExprPtr ParseWholeExpression();

private:
    const Token& Peek(std::size_t ahead = 0) const;
    const Token& Next();
    bool AcceptKeyword(const char* word);
    bool AcceptOp(const char* op);
    void ExpectKeyword(const char* word);
    void ExpectOp(const char* op);
    [[noreturn]] void Fail(int code, const std::string& text) const;
    void ExpectEnd();
    std::string RawText(const Token& t) const;

    SelectPtr ParseQuery();  // compound query with ORDER BY
    SelectPtr ParseQueryTerm();
    SelectPtr ParseSelectCore();
    void ParseFrom(Select& s);
    TableRef ParseTableRef();
    std::string ParseOptionalAlias();
    std::vector<OrderItem> ParseOrderList();

    ExprPtr ParseExpr();
    ExprPtr ParseOr();
    ExprPtr ParseAnd();
    ExprPtr ParseNot();
    ExprPtr ParsePredicate();
    ExprPtr ParseAdditive();
    ExprPtr ParseMultiplicative();
    ExprPtr ParseUnary();
    ExprPtr ParsePrimary();
    ExprPtr ParseNameOrCall();
    ExprPtr ParseCase();
    void ParseOver(Expr& e);
    TypeSpec ParseType();
    Name ParseName();
    std::string ParseIdent();
    std::string DefaultName(std::size_t from, std::size_t to) const;

    Statement ParseInsert();
    Statement ParseUpdate();
    Statement ParseDelete();
    void ParseDmlWhere(Statement& st);
    Statement ParseMerge();
    Statement ParseCreate();
    Statement ParseCreateTable(bool temporary);
    Statement ParseDrop();
    Statement ParseGrant();
    Statement ParseAlter();
    Statement ParseSetRole();
    Statement ParseRollback();
    std::string ParsePassword();

    std::string text_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    int expressionDepth_ = 0;
    int queryDepth_ = 0;
};

// The nesting errors, for the parser and the translator.
[[noreturn]] void TooDeepExpression();
[[noreturn]] void TooDeepQuery();

// Counts one level of nesting for as long as it lives; beyond `limit` it raises `tooDeep`.
class Nesting {
public:
    Nesting(int& depth, int limit, void (*tooDeep)());
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    int& depth_;
};

// Whether a word can stand as an alias after an expression or a table.
[[nodiscard]] bool IsReservedWord(const std::string& word);

}  // namespace oracle
