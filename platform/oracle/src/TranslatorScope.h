// What the translator's units share: the sources one query level sees (its scope), the emitted
// SQLite text of an expression with its static type, and the conversions between types. Internal
// to the translator; the rest of the stand-in uses Translator.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Ast.h"
#include "Translator.h"

namespace oracle {

struct SrcColumn {
    std::string name;
    Ty ty;
};

// A table, view, inline view or table function in a FROM list, or the table a DML statement writes.
struct Source {
    std::string alias;  // the name Oracle text refers to it by
    std::string schema, table;
    bool explicitAlias = false;
    std::string emitted;  // its alias in the SQLite text
    std::vector<SrcColumn> columns;
    bool dual = false;
    bool isTable = false;
    bool used = false;
    std::string fromSql;
    JoinKind join = JoinKind::Comma;
    const Expr* on = nullptr;

    [[nodiscard]] int Find(const std::string& column) const;  // -1 when absent
};

struct Scope {
    Scope* parent = nullptr;
    std::vector<Source> sources;
};

struct QueryOut {
    std::string sql;
    std::vector<SrcColumn> columns;
    bool limited = false;  // ends in a LIMIT (a ROWNUM filter)
};

struct Reading;

// An expression as SQLite text with its Oracle type; isNull for the literal NULL. A comparison may
// read through what `reading` says of it, while `sql` is still the text that was described.
struct Emitted {
    std::string sql;
    Ty ty;
    bool isNull = false;
    std::shared_ptr<const Reading> reading{};
};

// What TRUNC of a date, a DATE literal, DECODE and CASE tell a comparison of their value.
struct Reading {
    std::string sql;        // the text described
    std::string dayOf;      // TRUNC(column): the column, whose day the value is
    bool wholeDay = false;  // a date at midnight
    // DECODE and CASE: each branch's guard, never NULL, and its value; an empty guard for the
    // ELSE, whose value is NULL when there is none.
    std::vector<std::pair<std::string, Emitted>> branches;
};

// The reading of `e` while it holds, else nullptr.
[[nodiscard]] const Reading* ReadingOf(const Emitted& e);
// Marks `e` with a reading of its current text.
void Describe(Emitted& e, Reading r);
// Whether the text names a column of a source ("T"."C").
[[nodiscard]] bool IsColumnSql(const std::string& sql);

// Oracle's implicit conversions, decided by static type.
[[nodiscard]] Emitted ToNumber(Emitted e);
[[nodiscard]] Emitted ToText(Emitted e);
[[nodiscard]] Emitted ToDate(Emitted e);
[[nodiscard]] Emitted ConvertTo(Emitted e, const Ty& target);
// Text meeting a number or a date becomes one.
void Coerce(Emitted& a, Emitted& b);
// The type Oracle gives a value of several branches (CASE, DECODE, NVL): the first known one,
// CHAR widened to VARCHAR2.
[[nodiscard]] Ty Widened(Ty ty, int size);

// A number as a NUMBER of `type` stores it: rounded to the scale, refused past the precision
// naming `column` ("S"."T"."C", empty for a CAST).
[[nodiscard]] std::string FitSql(const std::string& sql, const TypeSpec& type, const std::string& column);

[[nodiscard]] std::string SqlString(const std::string& s);
[[nodiscard]] int CharCount(const std::string& s);  // UTF-8 characters
[[nodiscard]] std::string Invalid(const Name& n);   // the ORA-00904 text
[[nodiscard]] bool IsWord(const NamePart& p, const char* word);
[[nodiscard]] Ty RoutineType(DataType t);
// " NULLS FIRST" or " NULLS LAST": Oracle puts NULLs last ascending and first descending.
[[nodiscard]] std::string NullsClause(const OrderItem& o);

// SQLite's parser takes little nesting, 127 arguments to a call and 1000 levels of expression:
// long lists go out as flat runs of at most kFlatRun items, grouped again when there are more.
inline constexpr std::size_t kFlatRun = 100;
// "(a AND b AND c)": the items joined by an associative operator (" AND ", " + ").
[[nodiscard]] std::string Grouped(std::vector<std::string> items, const std::string& op);
// "fn(a, b, c)" of an associative function (ora_concat, coalesce, max).
[[nodiscard]] std::string GroupedCall(const std::string& fn, std::vector<std::string> items);

}  // namespace oracle
