// Walks a parsed block on one connection. Every expression, condition and SQL statement goes to
// the translator through Connection::Execute, with PL/SQL variables, cursor-record fields and
// SQL% attributes replaced by extra binds named PLSQL_Vn.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Ast.h"
#include "BlockTransaction.h"
#include "Tokens.h"
#include "oracle/Oracle.h"

namespace oracle::plsql {

class Interpreter {
public:
    Interpreter(Connection& connection, const std::string& text, const std::vector<Token>& tokens, Binds& binds);

    // What Oracle checks before running anything: declared names, known procedures, their
    // arguments and assignment targets (ORA-06550).
    void Check(const Block& block);

    // Runs the block; Out and InOut binds are written back only when it succeeds.
    void Run(const Block& block, BlockTransaction& transaction);

    [[nodiscard]] long long RowCount() const;

private:
    struct Variable {
        const VariableDecl* decl = nullptr;
        Variant value = Variant::Null();
    };
    struct Scope {
        std::map<std::string, Variable> variables;
        std::map<std::string, const CursorDecl*> cursors;
        std::string record;  // a cursor FOR loop's record
        std::vector<Column> columns;
        const Row* row = nullptr;
    };
    struct CheckScope {
        std::map<std::string, bool> variables;  // name -> constant
        std::map<std::string, bool> cursors;
        std::string record;
    };
    struct Prepared {
        std::string sql;
        Binds binds;
        int next = 0;
    };

    Connection& connection_;
    const std::string& text_;
    const std::vector<Token>& tokens_;
    Binds& binds_;
    BlockTransaction* transaction_ = nullptr;
    std::map<std::string, Variant> bindValues_;  // upper-case name -> value while the block runs
    std::map<std::string, bool> bindWritten_;
    std::deque<Scope> scopes_;
    std::deque<CheckScope> checkScopes_;
    std::vector<EDBEngineError> handling_;  // errors whose handlers are running, for RAISE;
    Variant rowCount_ = Variant::Null();    // SQL%ROWCOUNT: NULL before the first DML

    void CheckBlock(const Block& block, bool inHandler);
    void CheckStatements(const std::vector<Stmt>& body, bool inHandler);
    void CheckTarget(const Target& target);
    [[nodiscard]] bool CheckVariable(const std::string& name, bool* constant) const;
    [[nodiscard]] const Routine& CheckRoutine(const Stmt& call) const;

    void RunBlock(const Block& block);
    void RunStatements(const std::vector<Stmt>& body);
    void RunStatement(const Stmt& s);
    void RunCall(const Stmt& s);
    void RunFor(const Stmt& s);
    void RunSelectInto(const Stmt& s);
    [[noreturn]] void RaiseNamed(const Stmt& s);
    [[noreturn]] void RaiseApplicationError(const Stmt& s);

    [[nodiscard]] Variable* FindVariable(const std::string& name);
    [[nodiscard]] Scope* FindRecord(const std::string& name);
    [[nodiscard]] const CursorDecl* FindCursor(const std::string& name);

    void Append(Prepared& p, Range r);
    std::string ValueBind(Prepared& p, Variant value);
    [[nodiscard]] Result Send(Prepared& p);

    [[nodiscard]] Variant Evaluate(Range r);
    [[nodiscard]] bool Condition(Range r);
    [[nodiscard]] bool Simple(Range r, Variant& value);
    [[nodiscard]] Variant FieldValue(const Scope& record, const Token& field) const;
    [[nodiscard]] Variant Convert(const char* function, const Variant& value);
    [[nodiscard]] Variant Coerce(const VariableDecl& decl, Variant value);
    [[nodiscard]] Variant Current(const Target& target);
    void Assign(const Target& target, Variant value);
};

}  // namespace oracle::plsql
