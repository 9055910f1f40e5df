// The tree of a parsed PL/SQL block. SQL and expressions stay as token ranges of the block's text:
// the interpreter cuts them out and hands them to the translator with the PL/SQL names bound.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace oracle::plsql {

struct Range {
    std::size_t first = 0;  // token indexes, [first, last)
    std::size_t last = 0;
    [[nodiscard]] bool Empty() const { return first >= last; }
};

enum class BaseType { Number, Integer, Varchar2, Char, Date, Clob, Blob };

struct TypeSpec {
    BaseType base = BaseType::Number;
    int precision = 0;  // Number: 0 when not declared
    int scale = -1;     // Number: -1 when not declared
    int length = 0;     // Varchar2 and Char, in characters
};

struct VariableDecl {
    std::string name;
    TypeSpec type;
    bool constant = false;
    bool notNull = false;
    Range init;  // empty: starts as NULL
    int line = 1;
    int column = 1;
};

struct CursorDecl {
    std::string name;
    Range query;
    int line = 1;
};

struct Block;

enum class StmtKind {
    Null,
    Assign,  // target := expr
    Call,    // a.b.c[(args)]
    If,
    ForLoop,        // FOR r IN (select) | cursor LOOP ... END LOOP
    Raise,          // RAISE [name]
    RaiseAppError,  // RAISE_APPLICATION_ERROR(code, text)
    Commit,
    Rollback,
    Sql,  // DML, SAVEPOINT, ROLLBACK TO: sent as written
    SelectInto,
    Nested,
};

struct Target {
    std::string name;  // a variable, or a bind when isBind
    bool isBind = false;
    int line = 1;
    int column = 1;
};

struct Stmt {
    StmtKind kind = StmtKind::Null;
    int line = 1;
    int column = 1;

    Target target;  // Assign
    Range expr;     // Assign; RaiseAppError code
    Range expr2;    // RaiseAppError text

    std::string name;         // Call: dotted name upper case; Raise: exception; ForLoop: record
    std::vector<Range> args;  // Call

    std::vector<Range> conditions;            // If: one per IF / ELSIF
    std::vector<std::vector<Stmt>> branches;  // If: one per condition, then ELSE when present
    bool hasElse = false;

    std::string cursor;        // ForLoop over a declared cursor
    Range query;               // ForLoop over a query; Sql; SelectInto: the select list
    Range from;                // SelectInto: FROM ... to the end
    std::vector<Target> into;  // SelectInto
    std::vector<Stmt> body;    // ForLoop

    std::shared_ptr<Block> block;  // Nested
};

struct Handler {
    std::vector<std::string> exceptions;  // upper case; "OTHERS" catches every error
    std::vector<Stmt> body;
};

struct Block {
    std::vector<VariableDecl> variables;
    std::vector<CursorDecl> cursors;
    std::vector<Stmt> body;
    std::vector<Handler> handlers;
    int line = 1;
};

}  // namespace oracle::plsql
