// The tree the parser builds from Oracle SQL: expressions, queries and statements. Names are
// already folded (unquoted upper case, quoted as written); the translator resolves them. Chains of
// one operator (a + b - c, x || y, OR, AND, UNION ALL) are flat lists, so that their length never
// makes the tree deep; nesting is bounded by the parser.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "oracle/Oracle.h"

namespace oracle {

struct Expr;
struct Select;
using ExprPtr = std::unique_ptr<Expr>;
using SelectPtr = std::unique_ptr<Select>;

struct NamePart {
    std::string text;
    bool quoted = false;
};
using Name = std::vector<NamePart>;

std::string JoinName(const Name& name);  // "A.B.C"

struct TypeSpec {
    DataType kind = DataType::Varchar2;
    int size = 0;
    int precision = 0;
    int scale = -1;
};

enum class ExprKind {
    Number,
    String,
    Null,
    Bind,
    Name,
    Unary,
    Binary,  // a comparison of two args, or AND / OR over two or more
    Chain,   // args[0] ops[0] args[1] ops[1] ... left to right, one precedence: + - || or * /
    Func,
    Case,
    Subquery,
    Exists,
    InList,
    InSelect,
    Between,
    Like,
    IsNull,
    Cast
};

struct OrderItem {
    ExprPtr expr;
    bool desc = false;
    int nulls = 0;  // 0 Oracle's default, 1 NULLS FIRST, 2 NULLS LAST
};

struct Over {
    std::vector<ExprPtr> partition;
    std::vector<OrderItem> order;
    std::string frame;  // ROWS/RANGE clause as SQLite text, empty when none
};

struct Expr {
    ExprKind kind = ExprKind::Null;
    std::string text;  // literal, bind name, operator ("+", "||", "AND", "NOT", "="), TRIM mode
    Name name;         // Name and Func (dotted function names)
    std::vector<ExprPtr> args;
    std::vector<std::string> ops;  // Chain
    SelectPtr sub;
    std::unique_ptr<Over> over;
    std::vector<OrderItem> withinGroup;  // LISTAGG ... WITHIN GROUP (ORDER BY ...)
    TypeSpec castType;
    bool negated = false;     // NOT IN / NOT LIKE / NOT BETWEEN / IS NOT NULL / NOT EXISTS
    bool distinct = false;    // aggregate DISTINCT
    bool star = false;        // COUNT(*)
    bool outerMark = false;   // column(+)
    bool hasElse = false;     // CASE
    bool hasOperand = false;  // simple CASE
    bool parens = false;      // a function written with parentheses
};

struct SelectItem {
    ExprPtr expr;  // null for a star
    bool star = false;
    Name starQualifier;       // T.* / S.T.*
    std::string alias;        // empty when none
    std::string defaultName;  // Oracle's name for an unaliased expression
};

enum class JoinKind { Comma, Inner, Left, Right, Full, Cross };

struct TableRef {
    enum class Kind { Table, Subquery, TableFunction } kind = Kind::Table;
    Name name;
    SelectPtr sub;
    ExprPtr func;
    std::string alias;
    JoinKind join = JoinKind::Comma;
    ExprPtr on;
};

struct Select {
    // A compound query when it has branches: branches[0] setOps[0] branches[1] ..., left to
    // right, orderBy applying to the whole.
    std::vector<SelectPtr> branches;
    std::vector<std::string> setOps;  // "UNION", "UNION ALL", "INTERSECT", "MINUS"
    [[nodiscard]] bool IsCompound() const { return !branches.empty(); }

    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<TableRef> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    std::vector<OrderItem> orderBy;
};

enum class StmtKind {
    Select,
    Insert,
    Update,
    Delete,
    Merge,
    CreateTable,
    CreateSequence,
    CreateView,
    CreateIndex,
    Drop,
    Truncate,
    CreateUser,
    CreateRole,
    Grant,
    AlterUser,
    Commit,
    Rollback,
    Savepoint,
    RollbackTo,
    SetRole,
    AlterSession
};

struct ColumnDef {
    std::string name;
    TypeSpec type;
    bool notNull = false;
    ExprPtr defaultValue;
};

struct Constraint {
    std::string name;  // empty when unnamed
    bool primary = false;
    std::vector<std::string> columns;
};

struct Assignment {
    std::string column;
    ExprPtr value;
};

struct Statement {
    StmtKind kind = StmtKind::Select;
    SelectPtr select;  // SELECT, INSERT ... SELECT, CREATE VIEW, MERGE's USING subquery
    Name target;       // the table, sequence, view, index, user or role named
    std::string alias;
    std::vector<std::string> columns;  // INSERT column list, MERGE insert list, index columns
    std::vector<ExprPtr> values;       // INSERT VALUES, MERGE insert values
    std::vector<Assignment> sets;      // UPDATE SET, MERGE matched update
    ExprPtr where;                     // UPDATE/DELETE WHERE, MERGE ON
    TableRef mergeSource;
    bool mergeInsert = false;
    bool mergeUpdate = false;

    // CREATE TABLE
    std::vector<ColumnDef> columnDefs;
    std::vector<Constraint> constraints;
    bool temporary = false;
    bool deleteOnCommit = true;  // Oracle's default for a global temporary table
    bool unique = false;         // CREATE UNIQUE INDEX
    Name onTable;                // CREATE INDEX ... ON
    std::string selectText;      // CREATE VIEW: the query as written
    bool orReplace = false;

    // CREATE SEQUENCE
    long long startWith = 1;
    long long incrementBy = 1;
    long long cache = 20;

    std::string objectKind;  // DROP TABLE/SEQUENCE/VIEW/INDEX/USER/ROLE
    std::string password;    // CREATE USER/ROLE, SET ROLE, ALTER USER: never shown anywhere
    bool hasPassword = false;
    std::string savepoint;
    std::vector<std::string> roles;  // SET ROLE / GRANT
    std::string grantee;
    std::string setting, settingValue;  // ALTER SESSION SET x = 'v'
};

}  // namespace oracle
