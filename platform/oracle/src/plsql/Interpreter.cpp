// The block interpreter. Names in SQL resolve as Oracle resolves them inside PL/SQL, in the usual
// cases: a qualified name (X.Y), a function call and the column side of "SET col =" or of an
// INSERT column list stay SQL; any other name that is a variable in scope becomes a bind.
#include "Interpreter.h"

#include <cmath>
#include <cstdlib>

#include "Errors.h"
#include "Numbers.h"
#include "StoredCodeImpl.h"
#include "rtl/SysUtils.h"

namespace oracle::plsql {

namespace {

// One predefined exception: the name handlers and RAISE use, the ORA code that selects a handler,
// and the message RaiseNamed raises.
struct Predefined {
    const char* name;
    int code;
    const char* text;
};

constexpr Predefined kPredefined[] = {
    {"NO_DATA_FOUND", 1403, "no data found"},
    {"TOO_MANY_ROWS", 1422, "exact fetch returns more than requested number of rows"},
    {"DUP_VAL_ON_INDEX", 1, "unique constraint violated"},
    {"ZERO_DIVIDE", 1476, "divisor is equal to zero"},
    {"INVALID_NUMBER", 1722, "invalid number"},
    {"VALUE_ERROR", 6502, "PL/SQL: numeric or value error"},
    {"INVALID_CURSOR", 1001, "invalid cursor"},
    {"CURSOR_ALREADY_OPEN", 6511, "PL/SQL: cursor already open"},
    {"LOGIN_DENIED", 1017, "invalid username/password; logon denied"},
    {"TIMEOUT_ON_RESOURCE", 51, "timeout occurred while waiting for a resource"},
    {"PROGRAM_ERROR", 6501, "PL/SQL: program error"},
};

// The match is exact and case-sensitive; "OTHERS" is not in the table, so callers test for it
// separately.
const Predefined* FindPredefined(const std::string& name)
{
    for (const Predefined& p : kPredefined) {
        if (name == p.name) {
            return &p;
        }
    }
    return nullptr;
}

// Only ASCII a–z change; every other byte, including multibyte text, is kept as is.
std::string Upper(std::string s)
{
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

bool IsName(const Token& t)
{
    return t.kind == TokenKind::Identifier || t.kind == TokenKind::QuotedIdentifier;
}

bool IsDate(const Variant& v)
{
    return v.Type() == varDate;
}

// An empty detail gives the bare message, for example "ORA-06502: PL/SQL: numeric or value error".
[[noreturn]] void ValueError(const std::string& detail)
{
    RaiseOra(6502, detail.empty() ? "PL/SQL: numeric or value error" : "PL/SQL: numeric or value error: " + detail);
}

}  // namespace

Interpreter::Interpreter(Connection& connection, const std::string& text, const std::vector<Token>& tokens,
                         Binds& binds)
    : connection_(connection), text_(text), tokens_(tokens), binds_(binds)
{
    // Values are keyed by the upper-cased bind name. Bind tokens and targets are looked up in this
    // map, and Run writes the changed entries back to binds_.
    for (const Bind& b : binds.Items()) {
        bindValues_[Upper(b.name)] = b.value;
    }
}

long long Interpreter::RowCount() const
{
    // rowCount_ stays null until a SQL statement or SELECT INTO runs, and it reads as 0 until
    // then.
    return rowCount_.IsNull() ? 0 : rowCount_.AsInt64();
}

// ---- compile-time checks ----------------------------------------------------------------------

void Interpreter::Check(const Block& block)
{
    // RaiseCompile throws without popping, so scopes left over from an earlier failed Check are
    // cleared first.
    checkScopes_.clear();
    CheckBlock(block, false);
}

void Interpreter::CheckBlock(const Block& block, bool inHandler)
{
    checkScopes_.emplace_back();
    for (const VariableDecl& v : block.variables) {
        // The stored flag says whether the variable is CONSTANT; CheckTarget refuses assignment to
        // one that is.
        checkScopes_.back().variables[v.name] = v.constant;
    }
    for (const CursorDecl& c : block.cursors) {
        checkScopes_.back().cursors[c.name] = true;
    }
    CheckStatements(block.body, inHandler);
    for (const Handler& h : block.handlers) {
        for (const std::string& name : h.exceptions) {
            // An unknown exception name is reported at column 1 of the block's line.
            if (name != "OTHERS" && FindPredefined(name) == nullptr) {
                RaiseCompile(block.line, 1, "PLS-00201: identifier '" + name + "' must be declared");
            }
        }
        // Handler bodies are checked with inHandler true, so a bare RAISE is allowed there.
        CheckStatements(h.body, true);
    }
    checkScopes_.pop_back();
}

bool Interpreter::CheckVariable(const std::string& name, bool* constant) const
{
    // Scopes are searched innermost first. A record or cursor with the same name in a nearer scope
    // hides an outer variable, so a block variable r is not found inside FOR r IN ... LOOP.
    for (auto it = checkScopes_.rbegin(); it != checkScopes_.rend(); ++it) {
        auto v = it->variables.find(name);
        if (v != it->variables.end()) {
            *constant = v->second;
            return true;
        }
        if (it->record == name || it->cursors.count(name) != 0) {
            return false;
        }
    }
    return false;
}

void Interpreter::CheckTarget(const Target& target)
{
    // A bind target is always assignable; its entry in bindValues_ is created on its first write.
    if (target.isBind) {
        return;
    }
    bool constant = false;
    if (!CheckVariable(target.name, &constant)) {
        RaiseCompile(target.line, target.column, "PLS-00201: identifier '" + target.name + "' must be declared");
    }
    if (constant) {
        RaiseCompile(target.line, target.column,
                     "PLS-00363: expression '" + target.name + "' cannot be used as an assignment target");
    }
}

const Routine& Interpreter::CheckRoutine(const Stmt& call) const
{
    const Routine* routine = connection_.Owner().Code().Find(call.name);
    if (routine == nullptr) {
        RaiseCompile(call.line, call.column, "PLS-00201: identifier '" + call.name + "' must be declared");
    }
    // A function or a routine with table columns cannot be called as a statement.
    if (routine->isFunction || !routine->tableColumns.empty()) {
        RaiseCompile(call.line, call.column, "PLS-00221: '" + call.name + "' is not a procedure or is undefined");
    }
    return *routine;
}

void Interpreter::CheckStatements(const std::vector<Stmt>& body, bool inHandler)
{
    for (const Stmt& s : body) {
        switch (s.kind) {
            case StmtKind::Assign:
                CheckTarget(s.target);
                break;
            case StmtKind::SelectInto:
                for (const Target& t : s.into) {
                    CheckTarget(t);
                }
                break;
            case StmtKind::Call: {
                const Routine& routine = CheckRoutine(s);
                if (!AcceptsArguments(routine, s.args.size())) {
                    RaiseCompile(s.line, s.column, WrongArguments(s.name));
                }
                for (std::size_t i = 0; i < s.args.size(); ++i) {
                    // Only OUT and IN OUT arguments must be a single bind or name. An argument
                    // such as "x + 1" raises PLS-00363, quoting its whole source text.
                    if (routine.arguments[i].mode == ParamMode::In) {
                        continue;
                    }
                    const Range& r = s.args[i];
                    const Token& t = tokens_[r.first];
                    // r.last is one past the argument's last token, so a difference of 1 means a
                    // single token.
                    bool assignable = r.last - r.first == 1 && (t.kind == TokenKind::Bind || IsName(t));
                    if (!assignable) {
                        RaiseCompile(t.line, t.column,
                                     "PLS-00363: expression '" +
                                         text_.substr(t.begin, tokens_[r.last - 1].end - t.begin) +
                                         "' cannot be used as an assignment target");
                    }
                    CheckTarget(Target{t.text, t.kind == TokenKind::Bind, t.line, t.column});
                }
                break;
            }
            case StmtKind::If:
                for (const std::vector<Stmt>& branch : s.branches) {
                    CheckStatements(branch, inHandler);
                }
                break;
            case StmtKind::ForLoop: {
                if (!s.cursor.empty()) {
                    bool found = false;
                    // The cursor is looked up in every scope; records and variables do not hide it
                    // here.
                    for (auto it = checkScopes_.rbegin(); it != checkScopes_.rend() && !found; ++it) {
                        found = it->cursors.count(s.cursor) != 0;
                    }
                    if (!found) {
                        RaiseCompile(s.line, s.column, "PLS-00201: identifier '" + s.cursor + "' must be declared");
                    }
                }
                // The loop's record gets its own scope, so inside the body its name hides outer
                // variables and cursors.
                checkScopes_.emplace_back();
                checkScopes_.back().record = s.name;
                CheckStatements(s.body, inHandler);
                checkScopes_.pop_back();
                break;
            }
            case StmtKind::Raise:
                if (s.name.empty() && !inHandler) {
                    RaiseCompile(
                        s.line, s.column,
                        "PLS-00367: a RAISE statement with no exception name must be inside an exception handler");
                }
                if (!s.name.empty() && FindPredefined(s.name) == nullptr) {
                    RaiseCompile(s.line, s.column, "PLS-00201: identifier '" + s.name + "' must be declared");
                }
                break;
            case StmtKind::Nested:
                CheckBlock(*s.block, inHandler);
                break;
            default:
                break;
        }
    }
}

// ---- running ----------------------------------------------------------------------------------

void Interpreter::Run(const Block& block, BlockTransaction& transaction)
{
    // COMMIT and ROLLBACK statements act through this pointer, so it must be set before RunBlock.
    transaction_ = &transaction;
    RunBlock(block);
    // This write-back runs only when no exception escapes the block. Only binds that were assigned
    // are written: one with mode In keeps its value, and an unknown name is added as Out.
    for (const auto& [name, written] : bindWritten_) {
        if (!written) {
            continue;
        }
        Bind* b = binds_.Find(name);
        if (b == nullptr) {
            binds_.Set(name, bindValues_[name], ParamMode::Out);
        } else if (b->mode != ParamMode::In) {
            b->value = bindValues_[name];
        }
    }
}

void Interpreter::RunBlock(const Block& block)
{
    scopes_.emplace_back();
    // The guard pops the scope on normal exit and also when an exception leaves, including one
    // rethrown from a handler.
    struct Pop {
        std::deque<Scope>& s;
        ~Pop() { s.pop_back(); }
    } pop{scopes_};
    // An error in the declarations leaves the block: its own handlers do not see it.
    for (const VariableDecl& v : block.variables) {
        // Initialisers run in the new scope, so each one sees the declarations before it; they sit
        // outside the try, so this block's handlers never see their errors.
        Variant value = v.init.Empty() ? Variant::Null() : Coerce(v, Evaluate(v.init));
        scopes_.back().variables[v.name] = Variable{&v, value};
    }
    for (const CursorDecl& c : block.cursors) {
        scopes_.back().cursors[c.name] = &c;
    }
    try {
        RunStatements(block.body);
    } catch (const EDBEngineError& e) {
        // The first handler, in declaration order, that lists OTHERS or a predefined exception
        // with the error's code wins. ORA-01403 matches NO_DATA_FOUND, while code 20001 from
        // RAISE_APPLICATION_ERROR(-20001, ...) matches only OTHERS.
        const Handler* chosen = nullptr;
        for (const Handler& h : block.handlers) {
            for (const std::string& name : h.exceptions) {
                const Predefined* p = FindPredefined(name);
                if (name == "OTHERS" || (p != nullptr && p->code == e.ErrorCode())) {
                    chosen = &h;
                    break;
                }
            }
            if (chosen != nullptr) {
                break;
            }
        }
        if (chosen == nullptr) {
            // No handler matches, so the error goes to the enclosing block unchanged.
            throw;
        }
        // The stack holds the error being handled so a bare RAISE can rethrow it; the guard pops
        // it even if the handler body throws.
        handling_.push_back(e);
        struct PopError {
            std::vector<EDBEngineError>& h;
            ~PopError() { h.pop_back(); }
        } popError{handling_};
        // The handler body runs outside the try, so an error raised in it goes to the enclosing
        // block.
        RunStatements(chosen->body);
    }
}

void Interpreter::RunStatements(const std::vector<Stmt>& body)
{
    for (const Stmt& s : body) {
        RunStatement(s);
    }
}

void Interpreter::RunStatement(const Stmt& s)
{
    switch (s.kind) {
        case StmtKind::Null:
            return;
        case StmtKind::Assign:
            Assign(s.target, Evaluate(s.expr));
            return;
        case StmtKind::Call:
            RunCall(s);
            return;
        case StmtKind::If:
            // branches[i] belongs to conditions[i], and the ELSE branch, when present, is the last
            // element.
            for (std::size_t i = 0; i < s.conditions.size(); ++i) {
                if (Condition(s.conditions[i])) {
                    RunStatements(s.branches[i]);
                    return;
                }
            }
            if (s.hasElse) {
                RunStatements(s.branches.back());
            }
            return;
        case StmtKind::ForLoop:
            RunFor(s);
            return;
        case StmtKind::Raise:
            if (s.name.empty()) {
                // A bare RAISE rethrows the innermost error being handled; CheckStatements rejects
                // one written outside a handler.
                throw EDBEngineError(handling_.back());
            }
            RaiseNamed(s);
            return;
        case StmtKind::RaiseAppError:
            RaiseApplicationError(s);
            return;
        case StmtKind::Commit:
            transaction_->Commit();
            return;
        case StmtKind::Rollback:
            transaction_->Rollback();
            return;
        case StmtKind::Sql: {
            Prepared p;
            Append(p, s.query);
            Result r = Send(p);
            const Token& first = tokens_[s.query.first];
            // Statements that start with SAVEPOINT or ROLLBACK leave SQL%ROWCOUNT at its previous
            // value.
            if (!first.Is("SAVEPOINT") && !first.Is("ROLLBACK")) {
                rowCount_ = Variant(r.rowsAffected);
            }
            return;
        }
        case StmtKind::SelectInto:
            RunSelectInto(s);
            return;
        case StmtKind::Nested:
            RunBlock(*s.block);
            return;
    }
}

void Interpreter::RaiseNamed(const Stmt& s)
{
    // p is not null only if CheckStatements has already rejected names missing from kPredefined.
    const Predefined* p = FindPredefined(s.name);
    RaiseOra(p->code, p->text);
}

void Interpreter::RaiseApplicationError(const Stmt& s)
{
    Variant code = Evaluate(s.expr);
    Variant message = Evaluate(s.expr2);
    long long n = 0;
    if (!code.IsNull()) {
        // A null code becomes 0 and text that atoll cannot parse gives 0, so both raise ORA-21000.
        // For -20001, RaiseOra gets 20001 and the text reads "ORA-20001: message".
        n = code.IsNumeric() ? code.AsInt64() : std::atoll(code.AsString().c_str());
    }
    if (n > -20000 || n < -20999) {
        RaiseOra(21000,
                 "error number argument to raise_application_error of " + std::to_string(n) + " is out of range");
    }
    std::string text = message.IsNull() ? std::string() : message.AsString();
    // A non-text message is turned into text by the server's TO_CHAR.
    if (!message.IsNull() && !message.IsText()) {
        text = Convert("TO_CHAR", message).AsString();
    }
    RaiseOra(static_cast<int>(-n), text);
}

void Interpreter::RunCall(const Stmt& s)
{
    const Routine* routine = connection_.Owner().Code().Find(s.name);
    // Argument slots past s.args.size() stay null, and the routine's argument list sets their
    // count.
    std::vector<Variant> args(routine->arguments.size(), Variant::Null());
    std::vector<Target> targets(routine->arguments.size());
    for (std::size_t i = 0; i < s.args.size(); ++i) {
        const Argument& a = routine->arguments[i];
        if (a.mode == ParamMode::In) {
            args[i] = Evaluate(s.args[i]);
            continue;
        }
        const Token& t = tokens_[s.args[i].first];
        targets[i] = Target{t.text, t.kind == TokenKind::Bind, t.line, t.column};
        // An OUT argument starts null, and an IN OUT argument starts with its target's current
        // value.
        if (a.mode == ParamMode::InOut) {
            args[i] = Current(targets[i]);
        }
    }
    // Invoke leaves the results in args; each OUT or IN OUT result is then assigned to its target,
    // and a variable target is coerced to its declared type.
    connection_.Owner().Code().Invoke(s.name, connection_, args);
    for (std::size_t i = 0; i < s.args.size(); ++i) {
        if (routine->arguments[i].mode != ParamMode::In) {
            Assign(targets[i], args[i]);
        }
    }
}

void Interpreter::RunFor(const Stmt& s)
{
    Range query = s.query;
    if (!s.cursor.empty()) {
        // A cursor FOR loop runs the declared cursor's query in place of an inline one.
        query = FindCursor(s.cursor)->query;
    }
    Prepared p;
    Append(p, query);
    // The rows are read when the loop opens, as Oracle's read consistency has it: changes made
    // inside the loop do not change what it walks.
    const Result rows = Send(p);
    if (!rows.isQuery) {
        RaiseCompile(s.line, s.column, "PLS-00103: a cursor needs a query");
    }
    scopes_.emplace_back();
    struct Pop {
        std::deque<Scope>& s;
        ~Pop() { s.pop_back(); }
    } pop{scopes_};
    scopes_.back().record = s.name;
    // The record scope keeps the column list and a pointer to the current row, which FieldValue
    // reads.
    scopes_.back().columns = rows.columns;
    for (const Row& row : rows.rows) {
        // rows is a local const Result that lives for the whole loop, so the row pointer stays
        // valid while the body runs.
        scopes_.back().row = &row;
        RunStatements(s.body);
    }
}

void Interpreter::RunSelectInto(const Stmt& s)
{
    Prepared p;
    // The query is built from the select list and the text from FROM onward, so the INTO clause
    // never reaches the server.
    p.sql = "SELECT ";
    Append(p, s.query);
    p.sql += ' ';
    Append(p, s.from);
    Result r = Send(p);
    // These errors are raised before any target is assigned, so the targets keep their old values.
    if (r.rows.empty()) {
        RaiseOra(1403, "no data found");
    }
    if (r.rows.size() > 1) {
        RaiseOra(1422, "exact fetch returns more than requested number of rows");
    }
    const Row& row = r.rows.front();
    // The row must have exactly one column per INTO target.
    if (row.size() < s.into.size()) {
        RaiseOra(947, "not enough values");
    }
    if (row.size() > s.into.size()) {
        RaiseOra(913, "too many values");
    }
    // A successful SELECT INTO sets SQL%ROWCOUNT to 1.
    rowCount_ = Variant(1LL);
    for (std::size_t i = 0; i < s.into.size(); ++i) {
        Assign(s.into[i], row[i]);
    }
}

// ---- names ------------------------------------------------------------------------------------

Interpreter::Variable* Interpreter::FindVariable(const std::string& name)
{
    // Same shadowing as CheckVariable: a nearer record or cursor hides an outer variable.
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        auto v = it->variables.find(name);
        if (v != it->variables.end()) {
            return &v->second;
        }
        if (it->record == name || it->cursors.count(name) != 0) {
            return nullptr;
        }
    }
    return nullptr;
}

Interpreter::Scope* Interpreter::FindRecord(const std::string& name)
{
    // The rule is reversed here: a nearer variable or cursor hides an outer record.
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        if (it->record == name) {
            return &*it;
        }
        if (it->variables.count(name) != 0 || it->cursors.count(name) != 0) {
            return nullptr;
        }
    }
    return nullptr;
}

const CursorDecl* Interpreter::FindCursor(const std::string& name)
{
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        auto c = it->cursors.find(name);
        if (c != it->cursors.end()) {
            return c->second;
        }
    }
    return nullptr;
}

Variant Interpreter::FieldValue(const Scope& record, const Token& field) const
{
    for (std::size_t i = 0; i < record.columns.size(); ++i) {
        const std::string& name = record.columns[i].name;
        // A quoted field must match the column name exactly. An unquoted field matches when the
        // upper-cased column name equals the token text.
        if (field.kind == TokenKind::QuotedIdentifier ? name == field.text : Upper(name) == field.text) {
            // A row shorter than the column list yields null for the missing fields.
            return i < record.row->size() ? (*record.row)[i] : Variant::Null();
        }
    }
    RaiseCompile(field.line, field.column, "PLS-00302: component '" + field.text + "' must be declared");
}

// ---- SQL text ---------------------------------------------------------------------------------

std::string Interpreter::ValueBind(Prepared& p, Variant value)
{
    // Names run PLSQL_V1, PLSQL_V2, and so on within one Prepared, counted by p.next.
    std::string name = "PLSQL_V" + std::to_string(++p.next);
    p.binds.Set(name, std::move(value));
    return ":" + name;
}

void Interpreter::Append(Prepared& p, Range r)
{
    if (r.Empty()) {
        return;
    }
    // The column list of INSERT INTO t (a, b) names columns, never variables.
    std::size_t columnsFirst = 0;
    // These are the token indexes of the parentheses around an INSERT column list; both stay 0
    // when there is no list.
    std::size_t columnsLast = 0;
    if (tokens_[r.first].Is("INSERT")) {
        std::size_t j = r.first + 1;
        if (j < r.last && tokens_[j].Is("INTO")) {
            ++j;
            // The table's name and its alias; VALUES and SELECT start what is inserted.
            while (j < r.last && (IsName(tokens_[j]) || tokens_[j].Is(".")) && !tokens_[j].Is("VALUES") &&
                   !tokens_[j].Is("SELECT")) {
                ++j;
            }
            // A parenthesis followed by SELECT opens a subquery, not a column list.
            if (j + 1 < r.last && tokens_[j].Is("(") && !tokens_[j + 1].Is("SELECT")) {
                columnsFirst = j;
                int depth = 0;
                // depth tracks nested parentheses, so columnsLast is the parenthesis that closes
                // the list.
                for (std::size_t k = j; k < r.last; ++k) {
                    if (tokens_[k].Is("(")) {
                        ++depth;
                    } else if (tokens_[k].Is(")") && --depth == 0) {
                        columnsLast = k;
                        break;
                    }
                }
            }
        }
    }
    // at marks the end of the last copied token, so whitespace and comments between tokens are
    // copied as written.
    std::size_t at = tokens_[r.first].begin;
    for (std::size_t i = r.first; i < r.last; ++i) {
        const Token& t = tokens_[i];
        p.sql.append(text_, at, t.begin - at);
        at = t.end;
        const Token* prev = i > 0 ? &tokens_[i - 1] : nullptr;
        const Token* next = i + 1 < r.last ? &tokens_[i + 1] : nullptr;
        const Token* next2 = i + 2 < r.last ? &tokens_[i + 2] : nullptr;
        if (t.kind == TokenKind::Bind) {
            // A bind token stays a bind under its own name, and its value comes from bindValues_,
            // so assignments made earlier in the block are seen. Each name is added once.
            auto v = bindValues_.find(t.text);
            if (v == bindValues_.end()) {
                RaiseOra(1008, "not all variables bound");
            }
            if (p.binds.Find(t.text) == nullptr) {
                p.binds.Set(t.text, v->second);
            }
            p.sql.append(text_, t.begin, t.end - t.begin);
            continue;
        }
        bool qualified = prev != nullptr && prev->Is(".");
        // Names strictly between the column-list parentheses are left as written. When both bounds
        // are 0, every index passes.
        if (t.kind == TokenKind::Identifier && !qualified && (i <= columnsFirst || i >= columnsLast)) {
            // SQL%ROWCOUNT becomes a value bind. After an UPDATE of 3 rows, SQL%FOUND becomes
            // "(:PLSQL_V1 = 1)" bound to 1. Before any statement runs the flag is null, so the
            // comparison is unknown. SQL%ISOPEN is always false.
            if (t.text == "SQL" && next != nullptr && next->Is("%") && next2 != nullptr) {
                const std::string& attr = next2->text;
                if (attr == "ROWCOUNT") {
                    p.sql += ValueBind(p, rowCount_);
                } else if (attr == "FOUND" || attr == "NOTFOUND") {
                    Variant flag = Variant::Null();
                    if (!rowCount_.IsNull()) {
                        bool found = rowCount_.AsInt64() > 0;
                        flag = Variant(static_cast<long long>(attr == "FOUND" ? found : !found));
                    }
                    p.sql += "(" + ValueBind(p, flag) + " = 1)";
                } else if (attr == "ISOPEN") {
                    p.sql += "(1 = 0)";
                } else {
                    RaiseCompile(next2->line, next2->column,
                                 "PLS-00207: identifier '" + attr +
                                     "', applied to implicit cursor SQL, is not a legal cursor attribute");
                }
                i += 2;
                at = next2->end;
                continue;
            }
            // record.field becomes a bind holding the field's value in the current row.
            if (next != nullptr && next->Is(".") && next2 != nullptr && IsName(*next2)) {
                if (Scope* record = FindRecord(t.text)) {
                    p.sql += ValueBind(p, FieldValue(*record, *next2));
                    i += 2;
                    at = next2->end;
                    continue;
                }
            }
            // A name followed by "." or "(" is a qualifier or a call and stays SQL. A name after
            // SET or "," and before "=" is a column being set.
            bool call = next != nullptr && (next->Is(".") || next->Is("("));
            bool setColumn = prev != nullptr && (prev->Is("SET") || prev->Is(",")) && next != nullptr && next->Is("=");
            if (!call && !setColumn) {
                if (Variable* v = FindVariable(t.text)) {
                    // For example, "WHERE id = v_id" becomes "WHERE id = :PLSQL_V1", bound to
                    // v_id's current value.
                    p.sql += ValueBind(p, v->value);
                    continue;
                }
            }
        }
        p.sql.append(text_, t.begin, t.end - t.begin);
    }
}

Result Interpreter::Send(Prepared& p)
{
    return connection_.Execute(p.sql, p.binds);
}

// ---- values -----------------------------------------------------------------------------------

bool Interpreter::Simple(Range r, Variant& value)
{
    // Literals, names and record fields are evaluated here without a server round trip; false
    // sends the expression to Evaluate's SELECT.
    const std::size_t n = r.last - r.first;
    const Token& t = tokens_[r.first];
    if (n == 1) {
        switch (t.kind) {
            case TokenKind::Number:
                // Integers of up to 17 characters fit in int64: "42" gives an integer, while "1.5"
                // or an 18-digit literal gives a double.
                if (t.text.find_first_of(".eE") == std::string::npos && t.text.size() < 18) {
                    value = Variant(std::atoll(t.text.c_str()));
                } else {
                    value = Variant(std::strtod(t.text.c_str(), nullptr));
                }
                return true;
            case TokenKind::String:
                // An empty string literal is NULL, as in Oracle.
                value = t.text.empty() ? Variant::Null() : Variant(t.text);
                return true;
            case TokenKind::Bind: {
                auto v = bindValues_.find(t.text);
                if (v == bindValues_.end()) {
                    RaiseOra(1008, "not all variables bound");
                }
                value = v->second;
                return true;
            }
            case TokenKind::Identifier:
                if (t.text == "NULL") {
                    value = Variant::Null();
                    return true;
                }
                if (Variable* v = FindVariable(t.text)) {
                    value = v->value;
                    return true;
                }
                return false;
            default:
                return false;
        }
    }
    // This handles a negated numeric literal such as "- 5".
    if (n == 2 && t.Is("-") && tokens_[r.first + 1].kind == TokenKind::Number) {
        if (Simple(Range{r.first + 1, r.last}, value)) {
            value = value.Type() == varDouble ? Variant(-value.AsFloat()) : Variant(-value.AsInt64());
            return true;
        }
    }
    if (n == 3 && t.kind == TokenKind::Identifier && tokens_[r.first + 1].Is(".") && IsName(tokens_[r.first + 2])) {
        if (Scope* record = FindRecord(t.text)) {
            value = FieldValue(*record, tokens_[r.first + 2]);
            return true;
        }
    }
    if (n == 3 && t.Is("SQL") && tokens_[r.first + 1].Is("%") && tokens_[r.first + 2].Is("ROWCOUNT")) {
        value = rowCount_;
        return true;
    }
    return false;
}

Variant Interpreter::Evaluate(Range r)
{
    Variant value;
    // Anything else runs as SELECT expr FROM DUAL, and no row or no column yields null.
    if (Simple(r, value)) {
        return value;
    }
    Prepared p;
    p.sql = "SELECT ";
    Append(p, r);
    p.sql += " FROM DUAL";
    Result result = Send(p);
    if (result.rows.empty() || result.rows.front().empty()) {
        return Variant::Null();
    }
    return result.rows.front().front();
}

bool Interpreter::Condition(Range r)
{
    Prepared p;
    p.sql = "SELECT CASE WHEN ";
    Append(p, r);
    p.sql += " THEN 1 ELSE 0 END FROM DUAL";
    Result result = Send(p);
    // A NULL result counts as false, as in IF.
    if (result.rows.empty() || result.rows.front().empty() || result.rows.front().front().IsNull()) {
        return false;
    }
    return result.rows.front().front().AsInt64() == 1;
}

Variant Interpreter::Convert(const char* function, const Variant& value)
{
    Prepared p;
    p.sql = std::string("SELECT ") + function + "(" + ValueBind(p, value) + ") FROM DUAL";
    Result result = Send(p);
    if (result.rows.empty() || result.rows.front().empty()) {
        return Variant::Null();
    }
    return result.rows.front().front();
}

Variant Interpreter::Coerce(const VariableDecl& decl, Variant value)
{
    // Empty text counts as NULL, and a NOT NULL variable then raises ORA-06502.
    if (value.IsText() && value.AsString().empty()) {
        value = Variant::Null();
    }
    if (value.IsNull() || value.IsEmpty()) {
        if (decl.notNull) {
            ValueError("");
        }
        return Variant::Null();
    }
    const TypeSpec& type = decl.type;
    switch (type.base) {
        case BaseType::Number:
        case BaseType::Integer: {
            if (value.IsText()) {
                try {
                    value = Convert("TO_NUMBER", value);
                } catch (const EDBEngineError&) {
                    ValueError("character to number conversion error");
                }
            } else if (!value.IsNumeric()) {
                ValueError("");
            }
            // Rounded and bounded as a column of the type would be (an INTEGER holds 38 digits).
            const int scale = type.base == BaseType::Integer ? 0 : type.scale;
            const int precision = type.base == BaseType::Integer ? 38 : type.precision;
            double stored = 0;
            // The integer path is taken when the value is int64 and the scale is non-negative or
            // the precision is unconstrained; otherwise FitNumber rounds the value into stored.
            const bool integer = value.Type() == varInt64 && (precision == 0 || scale >= 0);
            switch (integer ? FitInteger(value.AsInt64(), precision, scale)
                            : FitNumber(value.AsFloat(), precision, scale, stored)) {
                case Fit::Ok:
                    break;
                case Fit::Precision:
                    ValueError("number precision too large");
                case Fit::Overflow:
                    ValueError("");
            }
            if (integer) {
                return value;
            }
            // A result with scale 0 that fits int64 is returned as an integer.
            if (scale == 0 && std::fabs(stored) < 9.2e18) {
                return Variant(static_cast<long long>(stored));
            }
            return Variant(stored);
        }
        case BaseType::Varchar2:
        case BaseType::Char: {
            if (!value.IsText()) {
                value = Convert("TO_CHAR", value);
            }
            std::string s = value.AsString();
            std::size_t count = static_cast<std::size_t>(Length(s));
            // The length is compared with the declared length. CHAR is then blank-padded: a
            // CHAR(5) holding 'ab' becomes 'ab   '.
            if (count > static_cast<std::size_t>(type.length)) {
                ValueError("character string buffer too small");
            }
            if (type.base == BaseType::Char && count < static_cast<std::size_t>(type.length)) {
                s.append(static_cast<std::size_t>(type.length) - count, ' ');
                value = Variant(s);
            }
            return value;
        }
        case BaseType::Date:
            if (value.IsText()) {
                // Text is turned into a date by the server's TO_DATE.
                return Convert("TO_DATE", value);
            }
            if (!IsDate(value)) {
                ValueError("");
            }
            return value;
        case BaseType::Clob:
        case BaseType::Blob:
            return value;
    }
    return value;
}

Variant Interpreter::Current(const Target& target)
{
    if (target.isBind) {
        auto v = bindValues_.find(target.name);
        // Reading a bind that was never set yields null.
        return v == bindValues_.end() ? Variant::Null() : v->second;
    }
    Variable* v = FindVariable(target.name);
    return v == nullptr ? Variant::Null() : v->value;
}

void Interpreter::Assign(const Target& target, Variant value)
{
    if (target.isBind) {
        bindValues_[target.name] = std::move(value);
        // The mark tells Run to write this bind back after the block finishes.
        bindWritten_[target.name] = true;
        return;
    }
    Variable* v = FindVariable(target.name);
    // The value is coerced to the variable's declared type. FindVariable must find the name;
    // CheckTarget raises PLS-00201 for a name it does not know.
    v->value = Coerce(*v->decl, std::move(value));
}

}  // namespace oracle::plsql
