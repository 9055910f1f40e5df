// The typed Oracle -> SQLite translator: resolves names and types against the catalog and the
// stored-code registry, applies Oracle's semantics (NULL text, conversions under NLS, exact
// division, NULL ordering, DECODE, (+), ROWNUM ...) and emits SQLite text with result metadata.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Ast.h"
#include "Catalog.h"
#include "Parser.h"

namespace oracle {

class StoredCodeImpl;

// The static type of an expression. `known` is false for NULL and for binds without a value.
struct Ty {
    DataType kind = DataType::Varchar2;
    bool known = false;
    int size = 0;
    int precision = 0;
    int scale = -1;
    bool notNull = false;

    static Ty Unknown() { return Ty{}; }
    static Ty Number(int precision = 0, int scale = -1) { return Ty{DataType::Number, true, 0, precision, scale}; }
    static Ty Text(int size = 4000) { return Ty{DataType::Varchar2, true, size}; }
    static Ty Date() { return Ty{DataType::Date, true}; }
    static Ty Of(const TypeSpec& t) { return Ty{t.kind, true, t.size, t.precision, t.scale}; }
    [[nodiscard]] bool IsText() const
    {
        return known && (kind == DataType::Varchar2 || kind == DataType::Char || kind == DataType::Clob);
    }
    [[nodiscard]] bool IsNumber() const { return known && kind == DataType::Number; }
    [[nodiscard]] bool IsDate() const { return known && kind == DataType::Date; }
};

using BindTypes = std::unordered_map<std::string, Ty>;

struct Translation {
    StmtKind kind = StmtKind::Select;
    std::string sql;                          // SQLite text (DML and queries)
    std::vector<std::string> params;          // ?1, ?2 ... -> bind name
    std::vector<Column> columns;              // queries
    std::vector<bool> columnKnown;            // false where the type comes from the first row
    std::vector<std::string> tableFunctions;  // routines read through TABLE(...)
    std::vector<std::string> sequences;       // keys of the sequences whose NEXTVAL it draws
    std::shared_ptr<Statement> statement;     // DDL and session statements, run by the connection
    bool writesTemporary = false;             // DML on a global temporary table only
};

struct Scope;
struct Source;
struct QueryOut;
struct Emitted;

class Translator {
public:
    Translator(const Catalog& catalog, StoredCodeImpl& code, std::string userSchema, const BindTypes& binds);
    ~Translator();

    [[nodiscard]] Translation Translate(std::shared_ptr<Statement> statement);
    // A DEFAULT of a column as a SQLite expression converted to the column's type and fitted to
    // its size; `column` ("S"."T"."C") is named when a row's default does not fit.
    [[nodiscard]] std::string DefaultSql(const Expr& e, const TypeSpec& type, const std::string& column);

    // ---- for the function table (TranslatorFunctions.cpp) ----
    [[nodiscard]] Emitted Emit(const Expr& e, Scope& scope);
    [[nodiscard]] std::string EmitOver(const Over& over, Scope& scope);
    [[nodiscard]] std::string EmitOrder(const std::vector<OrderItem>& items, Scope& scope);

private:
    // names and scopes (Translator.cpp)
    const CatTable& ResolveTable(const Name& name);
    [[nodiscard]] std::string ResolveRoutine(const Name& name) const;
    std::string BindParam(const std::string& name);
    Emitted EmitName(const Expr& e, Scope& scope);
    Emitted EmitRoutine(const std::string& name, const Expr& e, Scope& scope);
    // A value written to a column of `table`, converted to its type and checked against its size.
    Emitted Assign(Emitted e, const CatTable& table, const CatColumn& column);

    // expressions (TranslatorExpressions.cpp)
    Emitted EmitBinary(const Expr& e, Scope& scope);
    // A condition "x IN (SELECT ...)" of a WHERE whose x another condition holds to `value`, as an
    // EXISTS that looks `value` up in the subquery (through an index when one serves).
    std::string EmitInProbe(const Expr& e, const Expr& value, Scope& scope);
    Emitted EmitChain(const Expr& e, Scope& scope);
    Emitted EmitCase(const Expr& e, Scope& scope);
    Emitted EmitFunc(const Expr& e, Scope& scope);
    Emitted EmitBuiltin(const std::string& name, const Expr& e, Scope& scope, bool& found);

    // queries (TranslatorQueries.cpp)
    QueryOut EmitQuery(const Select& s, Scope* parent, bool forceNames = false);
    QueryOut EmitCore(const Select& s, Scope* parent, bool forceNames);
    Source TableSource(const TableRef& ref, Scope& scope, Scope* parent);

    // DML (TranslatorDml.cpp)
    struct Target;
    Target ResolveTarget(const Statement& st, const char* viewRefusal);
    Translation TranslateInsert(const Statement& st);
    Translation TranslateUpdate(const Statement& st);
    Translation TranslateDelete(const Statement& st);
    Translation TranslateMerge(const Statement& st);

    const Catalog& catalog_;
    StoredCodeImpl& code_;
    std::string userSchema_;
    const BindTypes& bindTypes_;
    std::vector<std::string> params_;
    std::unordered_map<std::string, int> paramIndex_;
    std::vector<std::string> tableFunctions_;
    std::vector<std::string> sequences_;
    std::vector<std::unique_ptr<Statement>> viewStatements_;
    int aliasCounter_ = 0;
    bool inSelectList_ = false;
    // Views and the translator's own steps nest deeper than the text: a margin over the parser's.
    static constexpr int kMaxTranslatedNesting = 4 * kMaxNesting;
    int expressionDepth_ = 0;
    int queryDepth_ = 0;
};

[[nodiscard]] Column ColumnOf(const std::string& name, const Ty& ty);

}  // namespace oracle
