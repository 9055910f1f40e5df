// Emits SQLite for the Oracle tree, one recursive pass that resolves each name in its scope and
// carries the static type of every expression, so that conversions are decided by type.
#include "Translator.h"

#include <set>
#include <utility>

#include "Errors.h"
#include "Formats.h"
#include "Parser.h"
#include "StoredCodeImpl.h"

namespace oracle {

struct SrcColumn {
    std::string name;
    Ty ty;
};

struct Source {
    std::string alias;  // the name Oracle text refers to it by
    std::string schema, table;
    bool explicitAlias = false;
    std::string emitted;
    std::vector<SrcColumn> columns;
    bool dual = false;
    bool isTable = false;
    bool used = false;
    std::string fromSql;
    JoinKind join = JoinKind::Comma;
    const Expr* on = nullptr;

    int Find(const std::string& column) const
    {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].name == column) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

struct Scope {
    Scope* parent = nullptr;
    std::vector<Source> sources;
    bool allowRownum = false;
};

struct QueryOut {
    std::string sql;
    std::vector<SrcColumn> columns;
};

namespace {

std::string SqlString(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') {
            out += '\'';
        }
    }
    return out + "'";
}

int CharCount(const std::string& s)
{
    int n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}

std::string Invalid(const Name& n)
{
    std::string out;
    for (const NamePart& p : n) {
        if (!out.empty()) {
            out += ".";
        }
        out += "\"" + p.text + "\"";
    }
    return out + ": invalid identifier";
}

bool IsWord(const NamePart& p, const char* w)
{
    return !p.quoted && p.text == w;
}

const std::set<std::string>& Aggregates()
{
    static const std::set<std::string> a = {"COUNT", "SUM", "AVG", "MIN", "MAX", "LISTAGG"};
    return a;
}

bool ContainsAggregate(const Expr* e)
{
    if (e == nullptr) {
        return false;
    }
    if (e->kind == ExprKind::Func && e->name.size() == 1 && !e->over && Aggregates().count(e->name[0].text)) {
        return true;
    }
    for (const ExprPtr& a : e->args) {
        if (ContainsAggregate(a.get())) {
            return true;
        }
    }
    return false;
}

void Conjuncts(const Expr* e, std::vector<const Expr*>& out)
{
    if (e->kind == ExprKind::Binary && e->text == "AND") {
        Conjuncts(e->args[0].get(), out);
        Conjuncts(e->args[1].get(), out);
    } else {
        out.push_back(e);
    }
}

void CollectMarks(const Expr* e, std::vector<const Expr*>& out)
{
    if (e == nullptr) {
        return;
    }
    if (e->kind == ExprKind::Name && e->outerMark) {
        out.push_back(e);
    }
    for (const ExprPtr& a : e->args) {
        CollectMarks(a.get(), out);
    }
}

bool IsRownum(const Expr* e)
{
    return e->kind == ExprKind::Name && e->name.size() == 1 && IsWord(e->name[0], "ROWNUM");
}

Ty RoutineType(DataType t)
{
    switch (t) {
        case DataType::Number:
            return Ty::Number();
        case DataType::Date:
            return Ty::Date();
        case DataType::Blob:
            return Ty{DataType::Blob, true};
        case DataType::Clob:
            return Ty{DataType::Clob, true};
        default:
            return Ty::Text(4000);
    }
}

// The table a DML statement writes, as the one source its expressions see; the alias written
// in the statement, or else the table's name, qualifies its columns.
Source TargetSource(const CatTable& table, const std::string& alias)
{
    Source src;
    src.schema = table.schema;
    src.table = table.name;
    src.alias = alias.empty() ? table.name : alias;
    src.explicitAlias = !alias.empty();
    src.emitted = src.alias;
    src.isTable = true;
    for (const CatColumn& c : table.columns) {
        src.columns.push_back({c.name, Ty::Of(c.type)});
    }
    return src;
}

Translation Written(StmtKind kind, std::string sql, const CatTable& table)
{
    Translation t;
    t.kind = kind;
    t.sql = std::move(sql);
    t.writesTemporary = table.temporary;
    return t;
}

}  // namespace

Column ColumnOf(const std::string& name, const Ty& ty)
{
    Column c;
    c.name = name;
    c.type = ty.known ? ty.kind : DataType::Varchar2;
    c.size = (c.type == DataType::Varchar2 || c.type == DataType::Char) ? ty.size : 0;
    c.precision = c.type == DataType::Number ? ty.precision : 0;
    c.scale = c.type == DataType::Number ? ty.scale : -1;
    c.nullable = !ty.notNull;
    return c;
}

Translator::Translator(const Catalog& catalog, StoredCodeImpl& code, std::string userSchema, const BindTypes& binds)
    : catalog_(catalog), code_(code), userSchema_(std::move(userSchema)), bindTypes_(binds)
{}

Translator::~Translator() = default;

std::string Translator::BindParam(const std::string& name)
{
    auto it = paramIndex_.find(name);
    int index;
    if (it == paramIndex_.end()) {
        params_.push_back(name);
        index = static_cast<int>(params_.size());
        paramIndex_[name] = index;
    } else {
        index = it->second;
    }
    return "?" + std::to_string(index);
}

// ---- conversions ----

Translator::Emitted Translator::ToNumber(Emitted e)
{
    if (e.ty.IsText()) {
        e.sql = "ora_num(" + e.sql + ")";
        e.ty = Ty::Number();
    }
    return e;
}

Translator::Emitted Translator::ToText(Emitted e)
{
    if (e.isNull || e.ty.IsText() || (e.ty.known && e.ty.kind == DataType::Blob)) {
        return e;
    }
    if (e.ty.IsNumber()) {
        e.sql = "ora_num_txt(" + e.sql + ")";
        e.ty = Ty::Text(40);
    } else if (e.ty.IsDate()) {
        e.sql = "ora_date_txt(" + e.sql + ")";
        e.ty = Ty::Text(20);
    } else if (e.ty.known && e.ty.kind == DataType::RowId) {
        e.sql = "CAST(" + e.sql + " AS TEXT)";
        e.ty = Ty::Text(18);
    } else {
        e.sql = "ora_txt(" + e.sql + ")";
        e.ty = Ty::Text(4000);
    }
    return e;
}

Translator::Emitted Translator::ToDate(Emitted e)
{
    if (e.ty.IsText()) {
        e.sql = "ora_to_date(" + e.sql + ")";
        e.ty = Ty::Date();
    }
    return e;
}

Translator::Emitted Translator::ConvertTo(Emitted e, const Ty& target)
{
    if (!target.known || e.isNull) {
        return e;
    }
    switch (target.kind) {
        case DataType::Number:
            return ToNumber(std::move(e));
        case DataType::Date:
            return ToDate(std::move(e));
        case DataType::Varchar2:
        case DataType::Char:
        case DataType::Clob:
            return ToText(std::move(e));
        default:
            return e;
    }
}

void Translator::Coerce(Emitted& a, Emitted& b)
{
    if (a.ty.IsNumber() && b.ty.IsText()) {
        b = ToNumber(std::move(b));
    } else if (b.ty.IsNumber() && a.ty.IsText()) {
        a = ToNumber(std::move(a));
    } else if (a.ty.IsDate() && b.ty.IsText()) {
        b = ToDate(std::move(b));
    } else if (b.ty.IsDate() && a.ty.IsText()) {
        a = ToDate(std::move(a));
    }
}

Translator::Emitted Translator::Assign(Emitted e, const CatColumn& column)
{
    if (e.isNull) {
        return e;
    }
    e = ConvertTo(std::move(e), Ty::Of(column.type));
    if (column.type.kind == DataType::Number && column.type.scale >= 0 &&
        !(e.ty.IsNumber() && e.ty.scale == 0 && e.ty.precision > 0)) {
        e.sql = "ora_round(" + e.sql + ", " + std::to_string(column.type.scale) + ")";
    }
    if (column.type.kind == DataType::Varchar2 || column.type.kind == DataType::Char) {
        if (!(e.ty.known && e.ty.size > 0 && e.ty.size <= column.type.size)) {
            e.sql = "ora_chk_len(" + e.sql + ", " + std::to_string(column.type.size) + ")";
        }
    }
    return e;
}

// ---- names ----

const CatTable& Translator::ResolveTable(const Name& name, std::string& schema)
{
    const CatTable* t = nullptr;
    if (name.size() == 1) {
        schema = userSchema_;
        t = catalog_.FindTable(userSchema_, name[0].text);
    } else if (name.size() == 2) {
        schema = name[0].text;
        t = catalog_.FindTable(name[0].text, name[1].text);
    }
    if (t == nullptr) {
        ThrowOra(942, "table or view does not exist");
    }
    return *t;
}

std::string Translator::ResolveRoutine(const Name& name) const
{
    std::string full = UpperName(JoinName(name));
    if (code_.Find(full) != nullptr) {
        return full;
    }
    if (name.size() < 3) {
        std::string qualified = UpperName(userSchema_) + "." + full;
        if (code_.Find(qualified) != nullptr) {
            return qualified;
        }
    }
    return "";
}

Translator::Emitted Translator::EmitName(const Expr& e, Scope& scope)
{
    const Name& n = e.name;
    auto column = [](Source& s, int i) {
        s.used = true;
        Emitted out;
        out.sql = Quote(s.emitted) + "." + Quote(s.columns[i].name);
        out.ty = s.columns[i].ty;
        return out;
    };
    if (n.size() == 1) {
        const std::string& c = n[0].text;
        for (Scope* sc = &scope; sc != nullptr; sc = sc->parent) {
            Source* hit = nullptr;
            int index = -1;
            int hits = 0;
            for (Source& s : sc->sources) {
                int i = s.Find(c);
                if (i >= 0) {
                    if (hit == nullptr) {
                        hit = &s;
                        index = i;
                    }
                    ++hits;
                }
            }
            if (hits > 1) {
                ThrowOra(918, "column ambiguously defined");
            }
            if (hit != nullptr) {
                return column(*hit, index);
            }
        }
        if (!n[0].quoted) {
            Emitted out;
            if (c == "SYSDATE") {
                out.sql = "ora_sysdate()";
                out.ty = Ty::Date();
                return out;
            }
            if (c == "USER") {
                out.sql = "ora_user()";
                out.ty = Ty::Text(30);
                return out;
            }
            if (c == "UID") {
                out.sql = "ora_uid()";
                out.ty = Ty::Number(0, 0);
                return out;
            }
            if (c == "ROWNUM") {
                if (!inSelectList_) {
                    ThrowUnsupported("ROWNUM in this position");
                }
                out.sql = "row_number() OVER ()";
                out.ty = Ty::Number();
                return out;
            }
            if (c == "ROWID") {
                if (scope.sources.size() == 1 && scope.sources[0].isTable) {
                    scope.sources[0].used = true;
                    out.sql = Quote(scope.sources[0].emitted) + ".rowid";
                    out.ty = Ty{DataType::RowId, true, 18};
                    return out;
                }
            }
            if (c == "LEVEL") {
                ThrowUnsupported("LEVEL");
            }
        }
    } else if (n.size() == 2) {
        for (Scope* sc = &scope; sc != nullptr; sc = sc->parent) {
            for (Source& s : sc->sources) {
                if (s.alias == n[0].text) {
                    int i = s.Find(n[1].text);
                    if (i >= 0) {
                        return column(s, i);
                    }
                    if (IsWord(n[1], "ROWID") && s.isTable) {
                        s.used = true;
                        Emitted out;
                        out.sql = Quote(s.emitted) + ".rowid";
                        out.ty = Ty{DataType::RowId, true, 18};
                        return out;
                    }
                    ThrowOra(904, Invalid(n));
                }
            }
        }
    } else if (n.size() == 3) {
        for (Scope* sc = &scope; sc != nullptr; sc = sc->parent) {
            for (Source& s : sc->sources) {
                if (!s.explicitAlias && UpperName(s.schema) == UpperName(n[0].text) && s.table == n[1].text) {
                    int i = s.Find(n[2].text);
                    if (i >= 0) {
                        return column(s, i);
                    }
                    ThrowOra(904, Invalid(n));
                }
            }
        }
    }
    if (n.size() >= 2 && (IsWord(n.back(), "NEXTVAL") || IsWord(n.back(), "CURRVAL"))) {
        std::string schema = n.size() == 3 ? n[0].text : userSchema_;
        const CatSequence* seq = catalog_.FindSequence(schema, n[n.size() - 2].text);
        if (seq == nullptr || n.size() > 3) {
            ThrowOra(2289, "sequence does not exist");
        }
        Emitted out;
        out.sql = std::string(IsWord(n.back(), "NEXTVAL") ? "ora_nextval(" : "ora_currval(") +
                  SqlString(Catalog::Key(seq->schema, seq->name)) + ")";
        out.ty = Ty::Number();
        return out;
    }
    std::string routine = ResolveRoutine(n);
    if (!routine.empty()) {
        return EmitRoutine(routine, e, scope);
    }
    ThrowOra(904, Invalid(n));
}

Translator::Emitted Translator::EmitRoutine(const std::string& name, const Expr& e, Scope& scope)
{
    const Routine* r = code_.Find(name);
    if (r == nullptr || !r->isFunction || !r->tableColumns.empty()) {
        ThrowOra(904, Invalid(e.name));
    }
    std::size_t required = 0;
    for (const Argument& a : r->arguments) {
        if (!a.optional) {
            ++required;
        }
    }
    if (e.args.size() > r->arguments.size() || e.args.size() < required) {
        std::string shortName = name.substr(name.rfind('.') + 1);
        ThrowOra(6553, "PLS-306: wrong number or types of arguments in call to '" + shortName + "'");
    }
    std::string sql = "ora_call(" + SqlString(name);
    for (std::size_t i = 0; i < e.args.size(); ++i) {
        Emitted a = ConvertTo(Emit(*e.args[i], scope), RoutineType(r->arguments[i].type));
        sql += ", " + a.sql;
    }
    sql += ")";
    Emitted out;
    out.sql = sql;
    out.ty = RoutineType(r->returns);
    return out;
}

// ---- expressions ----

Translator::Emitted Translator::Emit(const Expr& e, Scope& scope)
{
    Emitted out;
    switch (e.kind) {
        case ExprKind::Number:
            out.sql = e.text[0] == '.' ? "0" + e.text : e.text;
            out.ty = Ty::Number();
            if (e.text.find_first_of(".eE") == std::string::npos) {
                out.ty.precision = static_cast<int>(e.text.size());
                out.ty.scale = 0;
                if (e.text.size() > 18) {
                    out.sql += ".0";
                }
            }
            out.ty.precision = 0;
            out.ty.scale = -1;
            return out;
        case ExprKind::String:
            out.sql = SqlString(e.text);
            out.ty = Ty{DataType::Char, true, CharCount(e.text)};
            return out;
        case ExprKind::Null:
            out.sql = "NULL";
            out.isNull = true;
            return out;
        case ExprKind::Bind: {
            out.sql = BindParam(e.text);
            auto it = bindTypes_.find(e.text);
            if (it != bindTypes_.end()) {
                out.ty = it->second;
            }
            return out;
        }
        case ExprKind::Name:
            return EmitName(e, scope);
        case ExprKind::Unary: {
            Emitted a = Emit(*e.args[0], scope);
            if (e.text == "NOT") {
                out.sql = "(NOT " + a.sql + ")";
                out.ty = Ty::Number();
                return out;
            }
            a = ToNumber(std::move(a));
            if (e.text == "-") {
                a.sql = "(- " + a.sql + ")";
            }
            return a;
        }
        case ExprKind::Binary:
            return EmitBinary(e, scope);
        case ExprKind::Func:
            return EmitFunc(e, scope);
        case ExprKind::Case:
            return EmitCase(e, scope);
        case ExprKind::Subquery: {
            QueryOut q = EmitQuery(*e.sub, &scope);
            if (q.columns.size() != 1) {
                ThrowOra(913, "too many values");
            }
            out.sql = "(" + q.sql + ")";
            out.ty = q.columns[0].ty;
            out.ty.notNull = false;
            return out;
        }
        case ExprKind::Exists: {
            QueryOut q = EmitQuery(*e.sub, &scope);
            out.sql = std::string(e.negated ? "(NOT EXISTS (" : "(EXISTS (") + q.sql + "))";
            out.ty = Ty::Number();
            return out;
        }
        case ExprKind::InList: {
            Emitted x = Emit(*e.args[0], scope);
            std::vector<Emitted> items;
            for (std::size_t i = 1; i < e.args.size(); ++i) {
                items.push_back(Emit(*e.args[i], scope));
            }
            for (Emitted& it : items) {
                Emitted xx = x;
                Coerce(xx, it);
                if (xx.sql != x.sql) {
                    x = xx;  // the tested value converts once for every item
                }
            }
            std::string sql = "(" + x.sql + (e.negated ? " NOT IN (" : " IN (");
            for (std::size_t i = 0; i < items.size(); ++i) {
                sql += (i ? ", " : "") + items[i].sql;
            }
            out.sql = sql + "))";
            out.ty = Ty::Number();
            return out;
        }
        case ExprKind::InSelect: {
            Emitted x = Emit(*e.args[0], scope);
            QueryOut q = EmitQuery(*e.sub, &scope, true);
            if (q.columns.size() != 1) {
                ThrowOra(913, "too many values");
            }
            Emitted col;
            col.sql = Quote("ORA$C1");
            col.ty = q.columns[0].ty;
            Emitted xx = x;
            Coerce(xx, col);
            std::string sub = q.sql;
            if (col.sql != Quote("ORA$C1")) {
                sub = "SELECT " + col.sql + " FROM (" + q.sql + ")";
            }
            out.sql = "(" + xx.sql + (e.negated ? " NOT IN (" : " IN (") + sub + "))";
            out.ty = Ty::Number();
            return out;
        }
        case ExprKind::Between: {
            Emitted x = Emit(*e.args[0], scope);
            Emitted lo = Emit(*e.args[1], scope);
            Emitted hi = Emit(*e.args[2], scope);
            Emitted x1 = x;
            Coerce(x1, lo);
            Emitted x2 = x1;
            Coerce(x2, hi);
            out.sql = "(" + x2.sql + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + lo.sql + " AND " + hi.sql + ")";
            out.ty = Ty::Number();
            return out;
        }
        case ExprKind::Like: {
            Emitted x = ToText(Emit(*e.args[0], scope));
            Emitted p = ToText(Emit(*e.args[1], scope));
            out.sql = "(" + x.sql + (e.negated ? " NOT LIKE " : " LIKE ") + p.sql;
            if (e.args.size() > 2) {
                out.sql += " ESCAPE " + ToText(Emit(*e.args[2], scope)).sql;
            }
            out.sql += ")";
            out.ty = Ty::Number();
            return out;
        }
        case ExprKind::IsNull: {
            Emitted x = Emit(*e.args[0], scope);
            out.sql = "(" + x.sql + (e.negated ? " IS NOT NULL)" : " IS NULL)");
            out.ty = Ty::Number();
            return out;
        }
        case ExprKind::Cast: {
            Emitted x = Emit(*e.args[0], scope);
            Ty target = Ty::Of(e.castType);
            out = ConvertTo(x, target);
            if (e.castType.kind == DataType::Char && !out.isNull) {
                out.sql = "ora_rpad(" + out.sql + ", " + std::to_string(e.castType.size) + ")";
            } else if (e.castType.kind == DataType::Number && e.castType.scale >= 0) {
                out.sql = "ora_round(" + out.sql + ", " + std::to_string(e.castType.scale) + ")";
            }
            out.ty = target;
            return out;
        }
    }
    ThrowUnsupported("expression");
}

Translator::Emitted Translator::EmitBinary(const Expr& e, Scope& scope)
{
    const std::string& op = e.text;
    Emitted out;
    if (op == "||") {
        std::vector<const Expr*> parts;
        std::vector<const Expr*> stack{&e};
        // Flatten the left-leaning chain a || b || c into one call, keeping order.
        std::function<void(const Expr*)> flat = [&](const Expr* x) {
            if (x->kind == ExprKind::Binary && x->text == "||") {
                flat(x->args[0].get());
                flat(x->args[1].get());
            } else {
                parts.push_back(x);
            }
        };
        flat(&e);
        std::string sql = "ora_concat(";
        int size = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            Emitted p = ToText(Emit(*parts[i], scope));
            size += p.ty.size;
            sql += (i ? ", " : "") + p.sql;
        }
        out.sql = sql + ")";
        out.ty = Ty::Text(size > 0 ? std::min(size, 4000) : 4000);
        return out;
    }
    Emitted a = Emit(*e.args[0], scope);
    Emitted b = Emit(*e.args[1], scope);
    if (op == "AND" || op == "OR") {
        out.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
        out.ty = Ty::Number();
        return out;
    }
    if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
        Coerce(a, b);
        out.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
        out.ty = Ty::Number();
        return out;
    }
    if (op == "+" || op == "-") {
        a = ToNumber(std::move(a));
        b = ToNumber(std::move(b));
        out.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
        if (a.ty.IsDate() && b.ty.IsDate() && op == "-") {
            out.ty = Ty::Number();
        } else if (a.ty.IsDate() || (b.ty.IsDate() && op == "+")) {
            out.ty = Ty::Date();
        } else {
            out.ty = Ty::Number();
        }
        return out;
    }
    a = ToNumber(std::move(a));
    b = ToNumber(std::move(b));
    if (op == "*") {
        out.sql = "(" + a.sql + " * " + b.sql + ")";
    } else {
        out.sql = "ora_div(" + a.sql + ", " + b.sql + ")";
    }
    out.ty = Ty::Number();
    return out;
}

Translator::Emitted Translator::EmitCase(const Expr& e, Scope& scope)
{
    std::size_t i = 0;
    std::string sql = "CASE";
    Emitted operand;
    if (e.hasOperand) {
        operand = Emit(*e.args[0], scope);
        i = 1;
    }
    std::size_t end = e.args.size() - (e.hasElse ? 1 : 0);
    std::vector<std::pair<std::string, Emitted>> branches;
    for (; i + 1 < end + 1 && i < end; i += 2) {
        Emitted w = Emit(*e.args[i], scope);
        if (e.hasOperand) {
            // The simple form becomes the searched one, so that each comparison converts by type.
            Emitted o = operand;
            Coerce(o, w);
            w.sql = "(" + o.sql + " = " + w.sql + ")";
        }
        branches.emplace_back(w.sql, Emit(*e.args[i + 1], scope));
    }
    Ty target;
    for (auto& b : branches) {
        if (!b.second.isNull && b.second.ty.known) {
            target = b.second.ty;
            break;
        }
    }
    Emitted elseValue;
    bool hasElse = e.hasElse;
    if (hasElse) {
        elseValue = Emit(*e.args.back(), scope);
        if (!target.known && !elseValue.isNull) {
            target = elseValue.ty;
        }
    }
    int size = target.size;
    for (auto& b : branches) {
        Emitted r = ConvertTo(b.second, target);
        size = std::max(size, r.ty.size);
        sql += " WHEN " + b.first + " THEN " + r.sql;
    }
    if (hasElse) {
        Emitted r = ConvertTo(elseValue, target);
        size = std::max(size, r.ty.size);
        sql += " ELSE " + r.sql;
    }
    sql += " END";
    Emitted out;
    out.sql = "(" + sql + ")";
    out.ty = target;
    out.ty.notNull = false;
    if (out.ty.kind == DataType::Char) {
        out.ty.kind = DataType::Varchar2;
    }
    out.ty.size = size;
    return out;
}

std::string Translator::EmitOrder(const std::vector<OrderItem>& items, Scope& scope)
{
    std::string sql;
    for (const OrderItem& o : items) {
        if (!sql.empty()) {
            sql += ", ";
        }
        sql += Emit(*o.expr, scope).sql;
        sql += o.desc ? " DESC" : "";
        int nulls = o.nulls ? o.nulls : (o.desc ? 1 : 2);
        sql += nulls == 1 ? " NULLS FIRST" : " NULLS LAST";
    }
    return sql;
}

std::string Translator::EmitOver(const Over& over, Scope& scope)
{
    std::string sql = " OVER (";
    if (!over.partition.empty()) {
        sql += "PARTITION BY ";
        for (std::size_t i = 0; i < over.partition.size(); ++i) {
            sql += (i ? ", " : "") + Emit(*over.partition[i], scope).sql;
        }
    }
    if (!over.order.empty()) {
        sql += (over.partition.empty() ? "" : " ") + std::string("ORDER BY ") + EmitOrder(over.order, scope);
    }
    if (!over.frame.empty()) {
        sql += " " + over.frame;
    }
    return sql + ")";
}

Translator::Emitted Translator::EmitFunc(const Expr& e, Scope& scope)
{
    if (e.name.size() == 1 && !e.name[0].quoted) {
        bool found = false;
        Emitted out = EmitBuiltin(e.name[0].text, e, scope, found);
        if (found) {
            return out;
        }
    }
    std::string routine = ResolveRoutine(e.name);
    if (!routine.empty()) {
        if (e.over || e.distinct) {
            ThrowOra(904, Invalid(e.name));
        }
        return EmitRoutine(routine, e, scope);
    }
    ThrowOra(904, Invalid(e.name));
}

Translator::Emitted Translator::EmitBuiltin(const std::string& f, const Expr& e, Scope& scope, bool& found)
{
    found = true;
    const std::size_t n = e.args.size();
    auto argc = [&](std::size_t lo, std::size_t hi) {
        if (n < lo || n > hi) {
            ThrowOra(909, "invalid number of arguments");
        }
    };
    auto arg = [&](std::size_t i) { return Emit(*e.args[i], scope); };
    auto call = [](const std::string& fn, const std::vector<std::string>& a) {
        std::string s = fn + "(";
        for (std::size_t i = 0; i < a.size(); ++i) {
            s += (i ? ", " : "") + a[i];
        }
        return s + ")";
    };
    Emitted out;
    const bool aggregate = Aggregates().count(f) > 0;
    if (!aggregate && (e.distinct || e.star)) {
        ThrowOra(936, "missing expression");
    }
    if (e.over && !aggregate && f != "ROW_NUMBER" && f != "RANK" && f != "DENSE_RANK" && f != "LAG" && f != "LEAD" &&
        f != "FIRST_VALUE" && f != "LAST_VALUE") {
        ThrowOra(30484, "missing window specification for this function");
    }
    if (aggregate) {
        std::string inner;
        if (f == "COUNT") {
            if (e.star) {
                inner = "count(*)";
            } else {
                argc(1, 1);
                Emitted a = arg(0);
                if (e.distinct && e.over) {
                    inner = "ora_count_distinct(" + a.sql + ")";
                } else {
                    inner = std::string("count(") + (e.distinct ? "DISTINCT " : "") + a.sql + ")";
                }
            }
            out.ty = Ty::Number();
        } else if (f == "LISTAGG") {
            argc(1, 2);
            if (e.over || e.distinct) {
                ThrowUnsupported("LISTAGG with DISTINCT or OVER");
            }
            std::vector<std::string> a{ToText(arg(0)).sql, n > 1 ? ToText(arg(1)).sql : "NULL"};
            std::string flags;
            for (const OrderItem& o : e.withinGroup) {
                flags += o.desc ? 'D' : 'A';
            }
            a.push_back(SqlString(flags));
            for (const OrderItem& o : e.withinGroup) {
                a.push_back(Emit(*o.expr, scope).sql);
            }
            inner = call("ora_listagg", a);
            out.ty = Ty::Text(4000);
        } else {
            argc(1, 1);
            if (e.distinct && e.over) {
                ThrowUnsupported(f + "(DISTINCT ...) OVER");
            }
            Emitted a = arg(0);
            if (f == "SUM" || f == "AVG") {
                a = ToNumber(std::move(a));
                out.ty = Ty::Number();
            } else {
                out.ty = a.ty;
                out.ty.notNull = false;
            }
            std::string fn = f == "SUM" ? "sum" : f == "AVG" ? "avg" : f == "MIN" ? "min" : "max";
            inner = fn + "(" + (e.distinct ? "DISTINCT " : "") + a.sql + ")";
        }
        if (!e.withinGroup.empty() && f != "LISTAGG") {
            ThrowUnsupported("WITHIN GROUP");
        }
        out.sql = inner + (e.over ? EmitOver(*e.over, scope) : "");
        return out;
    }
    if (f == "ROW_NUMBER" || f == "RANK" || f == "DENSE_RANK") {
        argc(0, 0);
        if (!e.over) {
            ThrowOra(30484, "missing window specification for this function");
        }
        std::string fn = f == "ROW_NUMBER" ? "row_number" : f == "RANK" ? "rank" : "dense_rank";
        out.sql = fn + "()" + EmitOver(*e.over, scope);
        out.ty = Ty::Number();
        return out;
    }
    if (f == "LAG" || f == "LEAD" || f == "FIRST_VALUE" || f == "LAST_VALUE") {
        argc(1, f == "LAG" || f == "LEAD" ? 3 : 1);
        if (!e.over) {
            ThrowOra(30484, "missing window specification for this function");
        }
        Emitted a = arg(0);
        std::vector<std::string> parts{a.sql};
        for (std::size_t i = 1; i < n; ++i) {
            parts.push_back(i == 2 ? ConvertTo(arg(i), a.ty).sql : ToNumber(arg(i)).sql);
        }
        std::string fn = f == "LAG" ? "lag" : f == "LEAD" ? "lead" : f == "FIRST_VALUE" ? "first_value" : "last_value";
        out.sql = call(fn, parts) + EmitOver(*e.over, scope);
        out.ty = a.ty;
        out.ty.notNull = false;
        return out;
    }
    if (f == "NVL" || f == "COALESCE") {
        if (f == "NVL") {
            argc(2, 2);
        } else {
            argc(1, 255);
        }
        std::vector<Emitted> a;
        for (std::size_t i = 0; i < n; ++i) {
            a.push_back(arg(i));
        }
        Ty target;
        for (const Emitted& x : a) {
            if (!x.isNull && x.ty.known) {
                target = x.ty;
                break;
            }
        }
        std::vector<std::string> parts;
        int size = 0;
        bool notNull = false;
        for (Emitted& x : a) {
            Emitted c = ConvertTo(x, target);
            size = std::max(size, c.ty.size);
            notNull = notNull || c.ty.notNull;
            parts.push_back(c.sql);
        }
        out.sql = n == 1 ? parts[0] : call("coalesce", parts);
        out.ty = target;
        out.ty.size = size;
        out.ty.notNull = notNull;
        if (out.ty.kind == DataType::Char) {
            out.ty.kind = DataType::Varchar2;
        }
        return out;
    }
    if (f == "NVL2") {
        argc(3, 3);
        Emitted a = arg(0), b = arg(1), c = arg(2);
        Ty target = !b.isNull && b.ty.known ? b.ty : c.ty;
        out.sql = "(CASE WHEN " + a.sql + " IS NOT NULL THEN " + ConvertTo(b, target).sql + " ELSE " +
                  ConvertTo(c, target).sql + " END)";
        out.ty = target;
        out.ty.notNull = false;
        return out;
    }
    if (f == "DECODE") {
        if (n < 3) {
            ThrowOra(938, "not enough arguments for function");
        }
        Emitted x = arg(0);
        std::vector<std::pair<Emitted, Emitted>> pairs;
        std::size_t i = 1;
        for (; i + 1 < n; i += 2) {
            pairs.emplace_back(arg(i), arg(i + 1));
        }
        bool hasDefault = i < n;
        Emitted def;
        if (hasDefault) {
            def = arg(i);
        }
        Ty target;
        for (auto& p : pairs) {
            if (!p.second.isNull && p.second.ty.known) {
                target = p.second.ty;
                break;
            }
        }
        if (!target.known && hasDefault && !def.isNull) {
            target = def.ty;
        }
        std::string sql = "(CASE";
        int size = 0;
        for (auto& p : pairs) {
            Emitted xx = x;
            Emitted s = p.first;
            Coerce(xx, s);
            Emitted r = ConvertTo(p.second, target);
            size = std::max(size, r.ty.size);
            sql += " WHEN " + xx.sql + (s.isNull ? " IS NULL" : " IS " + s.sql) + " THEN " + r.sql;
        }
        if (hasDefault) {
            Emitted r = ConvertTo(def, target);
            size = std::max(size, r.ty.size);
            sql += " ELSE " + r.sql;
        }
        out.sql = sql + " END)";
        out.ty = target;
        out.ty.size = size;
        out.ty.notNull = false;
        if (out.ty.kind == DataType::Char) {
            out.ty.kind = DataType::Varchar2;
        }
        return out;
    }
    if (f == "NULLIF") {
        argc(2, 2);
        Emitted a = arg(0), b = arg(1);
        Coerce(a, b);
        out.sql = call("nullif", {a.sql, b.sql});
        out.ty = a.ty;
        out.ty.notNull = false;
        return out;
    }
    if (f == "GREATEST" || f == "LEAST") {
        argc(1, 255);
        Emitted first = arg(0);
        std::vector<std::string> parts{first.sql};
        Ty target = first.ty;
        if (target.kind == DataType::Char) {
            target.kind = DataType::Varchar2;
        }
        for (std::size_t i = 1; i < n; ++i) {
            parts.push_back(ConvertTo(arg(i), target).sql);
        }
        out.sql = n == 1 ? first.sql : call(f == "GREATEST" ? "max" : "min", parts);
        out.ty = target;
        out.ty.notNull = false;
        return out;
    }
    if (f == "SUBSTR") {
        argc(2, 3);
        Emitted s = ToText(arg(0));
        std::vector<std::string> parts{s.sql, ToNumber(arg(1)).sql};
        if (n == 3) {
            parts.push_back(ToNumber(arg(2)).sql);
        }
        out.sql = call("ora_substr", parts);
        out.ty = Ty::Text(s.ty.size > 0 ? s.ty.size : 4000);
        return out;
    }
    if (f == "INSTR") {
        argc(2, 4);
        std::vector<std::string> parts{ToText(arg(0)).sql, ToText(arg(1)).sql};
        for (std::size_t i = 2; i < n; ++i) {
            parts.push_back(ToNumber(arg(i)).sql);
        }
        out.sql = call("ora_instr", parts);
        out.ty = Ty::Number();
        return out;
    }
    if (f == "LENGTH") {
        argc(1, 1);
        out.sql = call("ora_length", {ToText(arg(0)).sql});
        out.ty = Ty::Number();
        return out;
    }
    if (f == "UPPER" || f == "LOWER" || f == "INITCAP") {
        argc(1, 1);
        Emitted s = ToText(arg(0));
        out.sql = call(f == "UPPER" ? "ora_upper" : f == "LOWER" ? "ora_lower" : "ora_initcap", {s.sql});
        out.ty = Ty::Text(s.ty.size > 0 ? s.ty.size : 4000);
        return out;
    }
    if (f == "TRIM" || f == "LTRIM" || f == "RTRIM") {
        argc(1, 2);
        Emitted s = ToText(arg(0));
        std::string set = n == 2 ? ToText(arg(1)).sql : "' '";
        int mode = 0;
        if (f == "LTRIM" || (f == "TRIM" && e.text == "LEADING")) {
            mode = 1;
        } else if (f == "RTRIM" || (f == "TRIM" && e.text == "TRAILING")) {
            mode = 2;
        }
        out.sql = call("ora_trim", {s.sql, set, std::to_string(mode)});
        out.ty = Ty::Text(s.ty.size > 0 ? s.ty.size : 4000);
        return out;
    }
    if (f == "REPLACE") {
        argc(2, 3);
        Emitted s = ToText(arg(0));
        out.sql = call("ora_replace", {s.sql, ToText(arg(1)).sql, n == 3 ? ToText(arg(2)).sql : "NULL"});
        out.ty = Ty::Text(4000);
        return out;
    }
    if (f == "TRANSLATE") {
        argc(3, 3);
        Emitted s = ToText(arg(0));
        out.sql = call("ora_translate", {s.sql, ToText(arg(1)).sql, ToText(arg(2)).sql});
        out.ty = Ty::Text(s.ty.size > 0 ? s.ty.size : 4000);
        return out;
    }
    if (f == "LPAD" || f == "RPAD") {
        argc(2, 3);
        std::vector<std::string> parts{ToText(arg(0)).sql, ToNumber(arg(1)).sql};
        if (n == 3) {
            parts.push_back(ToText(arg(2)).sql);
        }
        out.sql = call(f == "LPAD" ? "ora_lpad" : "ora_rpad", parts);
        out.ty = Ty::Text(4000);
        if (e.args[1]->kind == ExprKind::Number) {
            out.ty.size = std::max(1, std::atoi(e.args[1]->text.c_str()));
        }
        return out;
    }
    if (f == "CONCAT") {
        argc(2, 2);
        Emitted a = ToText(arg(0)), b = ToText(arg(1));
        out.sql = call("ora_concat", {a.sql, b.sql});
        out.ty = Ty::Text(std::min(4000, a.ty.size + b.ty.size));
        return out;
    }
    if (f == "CHR") {
        argc(1, 1);
        out.sql = call("ora_chr", {ToNumber(arg(0)).sql});
        out.ty = Ty::Text(1);
        return out;
    }
    if (f == "TO_CHAR") {
        argc(1, 3);
        Emitted x = arg(0);
        std::vector<std::string> rest;
        if (n >= 2) {
            rest.push_back(ToText(arg(1)).sql);
        }
        if (x.ty.IsDate()) {
            std::vector<std::string> p{x.sql};
            p.insert(p.end(), rest.begin(), rest.end());
            out.sql = call("ora_date_txt", p);
            out.ty = Ty::Text(
                n >= 2 && e.args[1]->kind == ExprKind::String ? std::max(1, CharCount(e.args[1]->text) * 2) : 20);
        } else if (x.ty.IsNumber()) {
            std::vector<std::string> p{x.sql};
            p.insert(p.end(), rest.begin(), rest.end());
            out.sql = call("ora_num_txt", p);
            out.ty = Ty::Text(n >= 2 && e.args[1]->kind == ExprKind::String ? CharCount(e.args[1]->text) + 1 : 40);
        } else if (x.ty.IsText() || x.isNull) {
            out = x;
            out.ty = x.isNull ? Ty::Text(0) : Ty::Text(x.ty.size);
            return out;
        } else {
            std::vector<std::string> p{x.sql};
            p.insert(p.end(), rest.begin(), rest.end());
            out.sql = call("ora_txt", p);
            out.ty = Ty::Text(40);
        }
        return out;
    }
    if (f == "TO_NUMBER") {
        argc(1, 3);
        Emitted x = arg(0);
        if (x.ty.IsNumber() || x.isNull) {
            x.ty = Ty::Number();
            return x;
        }
        std::vector<std::string> p{ToText(x).sql};
        if (n >= 2) {
            p.push_back(ToText(arg(1)).sql);
        }
        out.sql = call("ora_num", p);
        out.ty = Ty::Number();
        return out;
    }
    if (f == "TO_DATE") {
        argc(1, 3);
        Emitted x = arg(0);
        std::vector<std::string> p{ToText(x).sql};
        if (n >= 2) {
            p.push_back(ToText(arg(1)).sql);
        }
        out.sql = call("ora_to_date", p);
        out.ty = Ty::Date();
        return out;
    }
    if (f == "ORA$DATE_LITERAL") {
        double d = 0;
        if (!ParseDateLiteral(e.args[0]->text, d)) {
            ThrowOra(1861, "literal does not match format string");
        }
        out.sql = FormatSqlReal(d);
        out.ty = Ty::Date();
        return out;
    }
    if (f == "TRUNC" || f == "ROUND") {
        argc(1, 2);
        Emitted x = arg(0);
        if (x.ty.IsDate()) {
            std::vector<std::string> p{x.sql};
            if (n == 2) {
                p.push_back(ToText(arg(1)).sql);
            }
            out.sql = call(f == "TRUNC" ? "ora_trunc_date" : "ora_round_date", p);
            out.ty = Ty::Date();
            return out;
        }
        x = ToNumber(std::move(x));
        out.sql = call(f == "TRUNC" ? "ora_trunc" : "ora_round", {x.sql, n == 2 ? ToNumber(arg(1)).sql : "0"});
        out.ty = Ty::Number();
        return out;
    }
    if (f == "ABS" || f == "SIGN" || f == "CEIL" || f == "FLOOR" || f == "SQRT") {
        argc(1, 1);
        Emitted x = ToNumber(arg(0));
        std::string fn = f == "ABS"     ? "abs"
                         : f == "SIGN"  ? "sign"
                         : f == "CEIL"  ? "ceiling"
                         : f == "FLOOR" ? "floor"
                                        : "sqrt";
        out.sql = call(fn, {x.sql});
        out.ty = Ty::Number();
        return out;
    }
    if (f == "MOD" || f == "POWER") {
        argc(2, 2);
        out.sql = call(f == "MOD" ? "ora_mod" : "pow", {ToNumber(arg(0)).sql, ToNumber(arg(1)).sql});
        out.ty = Ty::Number();
        return out;
    }
    if (f == "LAST_DAY") {
        argc(1, 1);
        out.sql = call("ora_last_day", {ToDate(arg(0)).sql});
        out.ty = Ty::Date();
        return out;
    }
    if (f == "ADD_MONTHS") {
        argc(2, 2);
        out.sql = call("ora_add_months", {ToDate(arg(0)).sql, ToNumber(arg(1)).sql});
        out.ty = Ty::Date();
        return out;
    }
    if (f == "MONTHS_BETWEEN") {
        argc(2, 2);
        out.sql = call("ora_months_between", {ToDate(arg(0)).sql, ToDate(arg(1)).sql});
        out.ty = Ty::Number();
        return out;
    }
    if (f == "SYS_CONTEXT") {
        argc(2, 3);
        out.sql = call("ora_sys_context", {ToText(arg(0)).sql, ToText(arg(1)).sql});
        out.ty = Ty::Text(256);
        return out;
    }
    if (f == "SYSDATE" || f == "USER" || f == "UID") {
        ThrowOra(923, "FROM keyword not found where expected");
    }
    found = false;
    return out;
}

// ---- queries ----

QueryOut Translator::EmitQuery(const Select& s, Scope* parent, bool forceNames)
{
    if (s.setOp.empty()) {
        return EmitCore(s, parent, forceNames);
    }
    QueryOut left = EmitQuery(*s.left, parent, forceNames);
    QueryOut right = EmitQuery(*s.right, parent, false);
    if (left.columns.size() != right.columns.size()) {
        ThrowOra(1789, "query block has incorrect number of result columns");
    }
    auto branch = [](const Select& b, const std::string& sql) {
        return (b.setOp.empty() && b.orderBy.empty()) ? sql : (b.setOp.empty() ? "SELECT * FROM (" + sql + ")" : sql);
    };
    std::string op = s.setOp == "MINUS" ? "EXCEPT" : s.setOp;
    QueryOut out;
    out.columns = left.columns;
    for (std::size_t i = 0; i < out.columns.size(); ++i) {
        if (!out.columns[i].ty.known) {
            out.columns[i].ty = right.columns[i].ty;
        } else if (right.columns[i].ty.known) {
            out.columns[i].ty.size = std::max(out.columns[i].ty.size, right.columns[i].ty.size);
        }
        out.columns[i].ty.notNull = out.columns[i].ty.notNull && right.columns[i].ty.notNull;
        if (out.columns[i].ty.kind == DataType::Char && s.setOp.rfind("UNION", 0) == 0) {
            out.columns[i].ty.kind = DataType::Varchar2;
        }
    }
    std::string rightSql = right.sql;
    if (!s.right->setOp.empty()) {
        rightSql = "SELECT * FROM (" + right.sql + ")";
    }
    out.sql = branch(*s.left, left.sql) + " " + op + " " + branch(*s.right, rightSql);
    if (!s.orderBy.empty()) {
        std::string order;
        for (const OrderItem& o : s.orderBy) {
            int position = 0;
            if (o.expr->kind == ExprKind::Number) {
                position = std::atoi(o.expr->text.c_str());
            } else if (o.expr->kind == ExprKind::Name && o.expr->name.size() == 1) {
                for (std::size_t i = 0; i < out.columns.size(); ++i) {
                    if (out.columns[i].name == o.expr->name[0].text) {
                        position = static_cast<int>(i) + 1;
                        break;
                    }
                }
            }
            if (position < 1 || position > static_cast<int>(out.columns.size())) {
                ThrowOra(1785, "ORDER BY item must be the number of a SELECT-list expression");
            }
            order += (order.empty() ? "" : ", ") + std::to_string(position) + (o.desc ? " DESC" : "");
            int nulls = o.nulls ? o.nulls : (o.desc ? 1 : 2);
            order += nulls == 1 ? " NULLS FIRST" : " NULLS LAST";
        }
        out.sql += " ORDER BY " + order;
    }
    return out;
}

QueryOut Translator::EmitCore(const Select& s, Scope* parent, bool forceNames)
{
    Scope scope;
    scope.parent = parent;
    std::set<std::string> usedAliases;
    // FROM: each source is added before the next is read, so that table functions can take
    // arguments from the sources to their left.
    for (const TableRef& ref : s.from) {
        Source src;
        src.join = ref.join;
        src.on = ref.on.get();
        if (ref.kind == TableRef::Kind::Table) {
            const Name& n = ref.name;
            bool isDual = (n.size() == 1 && IsWord(n[0], "DUAL")) ||
                          (n.size() == 2 && IsWord(n[0], "SYS") && IsWord(n[1], "DUAL"));
            if (isDual && catalog_.FindTable(userSchema_, "DUAL") == nullptr) {
                src.dual = true;
                src.table = "DUAL";
                src.columns.push_back({"DUMMY", Ty::Text(1)});
                src.fromSql = "\"DUAL\"";
            } else {
                std::string schema;
                const CatTable& t = ResolveTable(n, schema);
                src.schema = t.schema;
                src.table = t.name;
                for (const CatColumn& c : t.columns) {
                    Ty ty = Ty::Of(c.type);
                    ty.notNull = c.notNull;
                    src.columns.push_back({c.name, ty});
                }
                if (t.isView) {
                    auto st = std::make_unique<Statement>(Parser(t.viewText).ParseStatement());
                    std::string saved = userSchema_;
                    userSchema_ = t.schema;
                    QueryOut q = EmitQuery(*st->select, parent);
                    userSchema_ = saved;
                    viewStatements_.push_back(std::move(st));
                    src.columns = q.columns;
                    src.fromSql = "(" + q.sql + ")";
                } else {
                    src.isTable = true;
                    src.fromSql = t.SqliteRef();
                }
            }
            src.alias = ref.alias.empty() ? src.table : ref.alias;
            src.explicitAlias = !ref.alias.empty();
        } else if (ref.kind == TableRef::Kind::Subquery) {
            QueryOut q = EmitQuery(*ref.sub, parent);
            src.columns = q.columns;
            src.fromSql = "(" + q.sql + ")";
            src.alias = ref.alias;
            src.explicitAlias = !ref.alias.empty();
        } else {
            const Expr& fe = *ref.func;
            std::string name = fe.kind == ExprKind::Func || fe.kind == ExprKind::Name ? ResolveRoutine(fe.name) : "";
            const Routine* r = name.empty() ? nullptr : code_.Find(name);
            if (r == nullptr || r->tableColumns.empty()) {
                ThrowUnsupported("TABLE() over anything but a registered table function");
            }
            if (fe.args.size() > r->arguments.size()) {
                ThrowOra(6553, "PLS-306: wrong number or types of arguments in call to '" +
                                   name.substr(name.rfind('.') + 1) + "'");
            }
            std::string sql = Quote("ora_tf_" + name) + "(";
            for (std::size_t i = 0; i < r->arguments.size(); ++i) {
                std::string a = "NULL";
                if (i < fe.args.size()) {
                    a = ConvertTo(Emit(*fe.args[i], scope), RoutineType(r->arguments[i].type)).sql;
                } else if (!r->arguments[i].optional) {
                    ThrowOra(6553, "PLS-306: wrong number or types of arguments in call to '" +
                                       name.substr(name.rfind('.') + 1) + "'");
                }
                sql += (i ? ", " : "") + a;
            }
            src.fromSql = sql + ")";
            for (const Column& c : r->tableColumns) {
                Ty ty;
                ty.kind = c.type;
                ty.known = true;
                ty.size = c.size;
                ty.precision = c.precision;
                ty.scale = c.scale;
                src.columns.push_back({c.name, ty});
            }
            if (std::find(tableFunctions_.begin(), tableFunctions_.end(), name) == tableFunctions_.end()) {
                tableFunctions_.push_back(name);
            }
            src.alias = ref.alias;
            src.explicitAlias = !ref.alias.empty();
        }
        std::string base = src.alias.empty() ? "ORA$S" : src.alias;
        src.emitted = base;
        while (usedAliases.count(UpperName(src.emitted))) {
            src.emitted = base + "_" + std::to_string(++aliasCounter_);
        }
        usedAliases.insert(UpperName(src.emitted));
        scope.sources.push_back(std::move(src));
    }

    // WHERE: the (+) predicates and a ROWNUM limit are taken out first.
    std::vector<const Expr*> conjuncts;
    if (s.where) {
        Conjuncts(s.where.get(), conjuncts);
    }
    std::vector<std::vector<const Expr*>> outer(scope.sources.size());
    std::vector<const Expr*> kept;
    std::string limit;
    for (const Expr* c : conjuncts) {
        std::vector<const Expr*> marks;
        CollectMarks(c, marks);
        if (!marks.empty()) {
            if (c->kind == ExprKind::Binary && c->text == "OR") {
                ThrowUnsupported("(+) under OR");
            }
            int target = -1;
            for (const Expr* m : marks) {
                int found = -1;
                for (std::size_t i = 0; i < scope.sources.size(); ++i) {
                    const Source& src = scope.sources[i];
                    const Name& n = m->name;
                    bool hit = (n.size() == 1 && src.Find(n[0].text) >= 0) ||
                               (n.size() == 2 && src.alias == n[0].text) ||
                               (n.size() == 3 && !src.explicitAlias && src.table == n[1].text);
                    if (hit) {
                        found = static_cast<int>(i);
                        break;
                    }
                }
                if (found < 0 || (target >= 0 && found != target)) {
                    ThrowUnsupported("(+) in this form");
                }
                target = found;
            }
            if (scope.sources[target].join != JoinKind::Comma) {
                ThrowOra(25156, "old style outer join (+) cannot be used with ANSI joins");
            }
            outer[target].push_back(c);
            continue;
        }
        if (c->kind == ExprKind::Binary &&
            (c->text == "=" || c->text == "<" || c->text == "<=" || c->text == ">" || c->text == ">=")) {
            const Expr* l = c->args[0].get();
            const Expr* r = c->args[1].get();
            std::string op = c->text;
            if (IsRownum(r) && !IsRownum(l)) {
                std::swap(l, r);
                op = op == "<" ? ">" : op == ">" ? "<" : op == "<=" ? ">=" : op == ">=" ? "<=" : op;
            }
            if (IsRownum(l)) {
                if (!limit.empty() || !(r->kind == ExprKind::Number || r->kind == ExprKind::Bind)) {
                    ThrowUnsupported("ROWNUM in this form");
                }
                if (!s.orderBy.empty() || !s.groupBy.empty() || s.distinct || s.having) {
                    ThrowUnsupported("ROWNUM filter with ORDER BY, GROUP BY or DISTINCT at the same level");
                }
                for (const SelectItem& it : s.items) {
                    if (ContainsAggregate(it.expr.get())) {
                        ThrowUnsupported("ROWNUM filter with aggregates at the same level");
                    }
                }
                std::string v = ToNumber(Emit(*r, scope)).sql;
                if (op == "=") {
                    limit = "(CASE WHEN " + v + " = 1 THEN 1 ELSE 0 END)";
                } else if (op == "<=") {
                    limit = "CAST(floor(" + v + ") AS INTEGER)";
                } else if (op == "<") {
                    limit = "CAST(ceiling(" + v + ") - 1 AS INTEGER)";
                } else {
                    ThrowUnsupported("ROWNUM > n");
                }
                continue;
            }
        }
        kept.push_back(c);
    }

    // The outer side of a join brings NULLs even in NOT NULL columns.
    for (std::size_t i = 0; i < scope.sources.size(); ++i) {
        JoinKind j = scope.sources[i].join;
        bool nullable = !outer[i].empty() || j == JoinKind::Left || j == JoinKind::Full;
        if (j == JoinKind::Right || j == JoinKind::Full) {
            for (std::size_t k = 0; k < i; ++k) {
                for (SrcColumn& c : scope.sources[k].columns) {
                    c.ty.notNull = false;
                }
            }
        }
        if (nullable) {
            for (SrcColumn& c : scope.sources[i].columns) {
                c.ty.notNull = false;
            }
        }
    }

    std::string where;
    for (const Expr* c : kept) {
        where += (where.empty() ? "" : " AND ") + Emit(*c, scope).sql;
    }

    std::string from;
    bool anyOuter = false;
    for (auto& o : outer) {
        anyOuter = anyOuter || !o.empty();
    }
    {
        std::string inner;
        std::string tail;
        for (std::size_t i = 0; i < scope.sources.size(); ++i) {
            Source& src = scope.sources[i];
            std::string item = src.fromSql + " AS " + Quote(src.emitted);
            if (!outer[i].empty()) {
                std::string on;
                for (const Expr* c : outer[i]) {
                    on += (on.empty() ? "" : " AND ") + Emit(*c, scope).sql;
                }
                tail += " LEFT JOIN " + item + " ON " + on;
                continue;
            }
            if (inner.empty()) {
                inner = item;
                continue;
            }
            switch (src.join) {
                case JoinKind::Comma:
                    inner += ", " + item;
                    break;
                case JoinKind::Cross:
                    inner += " CROSS JOIN " + item;
                    break;
                default: {
                    const char* kw = src.join == JoinKind::Inner   ? " JOIN "
                                     : src.join == JoinKind::Left  ? " LEFT JOIN "
                                     : src.join == JoinKind::Right ? " RIGHT JOIN "
                                                                   : " FULL JOIN ";
                    inner += kw + item + " ON " + Emit(*src.on, scope).sql;
                    break;
                }
            }
        }
        if (inner.empty() && anyOuter) {
            ThrowOra(1417, "a table may be outer joined to at most one other table");
        }
        from = inner + tail;
    }

    std::string group;
    for (const ExprPtr& g : s.groupBy) {
        group += (group.empty() ? "" : ", ") + Emit(*g, scope).sql;
    }
    std::string having = s.having ? Emit(*s.having, scope).sql : "";

    QueryOut out;
    std::string items;
    inSelectList_ = true;
    for (const SelectItem& it : s.items) {
        if (it.star) {
            bool any = false;
            for (Source& src : scope.sources) {
                bool match = it.starQualifier.empty() ||
                             (it.starQualifier.size() == 1 && src.alias == it.starQualifier[0].text) ||
                             (it.starQualifier.size() == 2 && !src.explicitAlias &&
                              UpperName(src.schema) == UpperName(it.starQualifier[0].text) &&
                              src.table == it.starQualifier[1].text);
                if (!match) {
                    continue;
                }
                any = true;
                src.used = true;
                for (const SrcColumn& c : src.columns) {
                    std::string name = forceNames ? "ORA$C" + std::to_string(out.columns.size() + 1) : c.name;
                    items +=
                        (items.empty() ? "" : ", ") + Quote(src.emitted) + "." + Quote(c.name) + " AS " + Quote(name);
                    out.columns.push_back({name, c.ty});
                }
            }
            if (!any) {
                ThrowOra(904, Invalid(it.starQualifier));
            }
            continue;
        }
        Emitted x = Emit(*it.expr, scope);
        std::string name = !it.alias.empty() ? it.alias : it.defaultName;
        if (forceNames) {
            name = "ORA$C" + std::to_string(out.columns.size() + 1);
        }
        if (x.isNull) {
            x.ty = Ty::Unknown();
        }
        items += (items.empty() ? "" : ", ") + x.sql + " AS " + Quote(name);
        out.columns.push_back({name, x.ty});
    }
    inSelectList_ = false;

    std::string order;
    for (const OrderItem& o : s.orderBy) {
        std::string term;
        if (o.expr->kind == ExprKind::Number && o.expr->text.find('.') == std::string::npos) {
            int position = std::atoi(o.expr->text.c_str());
            if (position < 1 || position > static_cast<int>(out.columns.size())) {
                ThrowOra(1785, "ORDER BY item must be the number of a SELECT-list expression");
            }
            term = o.expr->text;
        } else if (o.expr->kind == ExprKind::Name && o.expr->name.size() == 1) {
            for (std::size_t i = 0; i < s.items.size() && i < out.columns.size(); ++i) {
                const SelectItem& it = s.items[i];
                if (!it.star && !it.alias.empty() && it.alias == o.expr->name[0].text) {
                    term = std::to_string(i + 1);
                    break;
                }
            }
        }
        bool notNull = false;
        if (term.empty()) {
            inSelectList_ = true;
            Emitted x = Emit(*o.expr, scope);
            inSelectList_ = false;
            term = x.sql;
            notNull = x.ty.notNull;
        } else {
            notNull = out.columns[static_cast<std::size_t>(std::atoi(term.c_str()) - 1)].ty.notNull;
        }
        order += (order.empty() ? "" : ", ") + term + (o.desc ? " DESC" : "");
        int nulls = o.nulls ? o.nulls : (o.desc ? 1 : 2);
        // A column that cannot be NULL needs no NULLS clause, which would keep SQLite from sorting by an index.
        if (!notNull || o.nulls) {
            order += nulls == 1 ? " NULLS FIRST" : " NULLS LAST";
        }
    }

    bool dropFrom = scope.sources.size() == 1 && scope.sources[0].dual && !scope.sources[0].used;
    std::string sql = std::string("SELECT ") + (s.distinct ? "DISTINCT " : "") + items;
    if (!dropFrom) {
        sql += " FROM " + from;
    }
    if (!where.empty()) {
        sql += " WHERE " + where;
    }
    if (!group.empty()) {
        sql += " GROUP BY " + group;
    }
    if (!having.empty()) {
        sql += " HAVING " + having;
    }
    if (!order.empty()) {
        sql += " ORDER BY " + order;
    }
    if (!limit.empty()) {
        sql += " LIMIT " + limit;
    }
    out.sql = sql;
    return out;
}

// ---- statements ----

Translation Translator::Translate(std::shared_ptr<Statement> statement)
{
    Translation t;
    const Statement& st = *statement;
    t.kind = st.kind;
    switch (st.kind) {
        case StmtKind::Select: {
            QueryOut q = EmitQuery(*st.select, nullptr);
            t.sql = q.sql;
            for (const SrcColumn& c : q.columns) {
                t.columns.push_back(ColumnOf(c.name, c.ty));
                t.columnKnown.push_back(c.ty.known);
            }
            break;
        }
        case StmtKind::Insert:
            t = TranslateInsert(st);
            break;
        case StmtKind::Update:
            t = TranslateUpdate(st);
            break;
        case StmtKind::Delete:
            t = TranslateDelete(st);
            break;
        case StmtKind::Merge:
            t = TranslateMerge(st);
            break;
        default:
            t.statement = statement;
            return t;
    }
    t.params = params_;
    t.tableFunctions = tableFunctions_;
    return t;
}

Translation Translator::TranslateInsert(const Statement& st)
{
    std::string schema;
    const CatTable& table = ResolveTable(st.target, schema);
    if (table.isView) {
        ThrowUnsupported("INSERT into a view");
    }
    std::vector<int> cols;
    if (st.columns.empty()) {
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            cols.push_back(static_cast<int>(i));
        }
    } else {
        for (const std::string& c : st.columns) {
            int i = table.FindColumn(c);
            if (i < 0) {
                ThrowOra(904, "\"" + c + "\": invalid identifier");
            }
            cols.push_back(i);
        }
    }
    std::string sql = "INSERT INTO " + table.SqliteRef() + " (";
    for (std::size_t i = 0; i < cols.size(); ++i) {
        sql += (i ? ", " : "") + Quote(table.columns[cols[i]].name);
    }
    sql += ") ";
    Scope scope;
    if (st.select) {
        QueryOut q = EmitQuery(*st.select, nullptr, true);
        if (q.columns.size() > cols.size()) {
            ThrowOra(913, "too many values");
        }
        if (q.columns.size() < cols.size()) {
            ThrowOra(947, "not enough values");
        }
        std::string outer;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            Emitted x;
            x.sql = Quote(q.columns[i].name);
            x.ty = q.columns[i].ty;
            outer += (i ? ", " : "") + Assign(x, table.columns[cols[i]]).sql;
        }
        sql += "SELECT " + outer + " FROM (" + q.sql + ")";
    } else {
        if (st.values.size() > cols.size()) {
            ThrowOra(913, "too many values");
        }
        if (st.values.size() < cols.size()) {
            ThrowOra(947, "not enough values");
        }
        sql += "VALUES (";
        for (std::size_t i = 0; i < cols.size(); ++i) {
            sql += (i ? ", " : "") + Assign(Emit(*st.values[i], scope), table.columns[cols[i]]).sql;
        }
        sql += ")";
    }
    return Written(StmtKind::Insert, std::move(sql), table);
}

Translation Translator::TranslateUpdate(const Statement& st)
{
    std::string schema;
    const CatTable& table = ResolveTable(st.target, schema);
    if (table.isView) {
        ThrowUnsupported("UPDATE of a view");
    }
    Scope scope;
    const Source src = TargetSource(table, st.alias);
    scope.sources.push_back(src);
    std::string sets;
    for (const Assignment& a : st.sets) {
        int i = table.FindColumn(a.column);
        if (i < 0) {
            ThrowOra(904, "\"" + a.column + "\": invalid identifier");
        }
        sets +=
            (sets.empty() ? "" : ", ") + Quote(a.column) + " = " + Assign(Emit(*a.value, scope), table.columns[i]).sql;
    }
    std::string sql = "UPDATE " + table.SqliteRef() + " AS " + Quote(src.emitted) + " SET " + sets;
    if (st.where) {
        sql += " WHERE " + Emit(*st.where, scope).sql;
    }
    return Written(StmtKind::Update, std::move(sql), table);
}

Translation Translator::TranslateDelete(const Statement& st)
{
    std::string schema;
    const CatTable& table = ResolveTable(st.target, schema);
    if (table.isView) {
        ThrowUnsupported("DELETE from a view");
    }
    Scope scope;
    const Source src = TargetSource(table, st.alias);
    scope.sources.push_back(src);
    std::string sql = "DELETE FROM " + table.SqliteRef() + " AS " + Quote(src.emitted);
    if (st.where) {
        sql += " WHERE " + Emit(*st.where, scope).sql;
    }
    return Written(StmtKind::Delete, std::move(sql), table);
}

Translation Translator::TranslateMerge(const Statement& st)
{
    std::string schema;
    const CatTable& table = ResolveTable(st.target, schema);
    // MERGE ... WHEN NOT MATCHED THEN INSERT is the INSERT ... SELECT of the source rows that
    // have no match.
    Scope outerScope;
    Select fake;
    Source src;
    const TableRef& ref = st.mergeSource;
    if (ref.kind == TableRef::Kind::Subquery) {
        QueryOut q = EmitQuery(*ref.sub, nullptr);
        src.columns = q.columns;
        src.fromSql = "(" + q.sql + ")";
        src.alias = ref.alias.empty() ? "ORA$SRC" : ref.alias;
    } else if (ref.kind == TableRef::Kind::Table) {
        std::string s2;
        const CatTable& t2 = ResolveTable(ref.name, s2);
        for (const CatColumn& c : t2.columns) {
            src.columns.push_back({c.name, Ty::Of(c.type)});
        }
        src.fromSql = t2.SqliteRef();
        src.alias = ref.alias.empty() ? t2.name : ref.alias;
        src.schema = t2.schema;
        src.table = t2.name;
        src.isTable = true;
    } else {
        ThrowUnsupported("MERGE USING TABLE()");
    }
    src.explicitAlias = !ref.alias.empty();
    src.emitted = src.alias;
    outerScope.sources.push_back(src);

    Scope innerScope;
    innerScope.parent = &outerScope;
    Source tgt = TargetSource(table, st.alias);
    if (UpperName(tgt.alias) == UpperName(src.emitted)) {
        tgt.emitted = tgt.alias + "_T";
    }
    innerScope.sources.push_back(tgt);

    std::vector<int> cols;
    for (const std::string& c : st.columns) {
        int i = table.FindColumn(c);
        if (i < 0) {
            ThrowOra(904, "\"" + c + "\": invalid identifier");
        }
        cols.push_back(i);
    }
    if (cols.empty()) {
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            cols.push_back(static_cast<int>(i));
        }
    }
    if (st.values.size() != cols.size()) {
        ThrowOra(st.values.size() > cols.size() ? 913 : 947,
                 st.values.size() > cols.size() ? "too many values" : "not enough values");
    }
    std::string sql = "INSERT INTO " + table.SqliteRef() + " (";
    for (std::size_t i = 0; i < cols.size(); ++i) {
        sql += (i ? ", " : "") + Quote(table.columns[cols[i]].name);
    }
    sql += ") SELECT ";
    for (std::size_t i = 0; i < cols.size(); ++i) {
        sql += (i ? ", " : "") + Assign(Emit(*st.values[i], outerScope), table.columns[cols[i]]).sql;
    }
    std::string on = Emit(*st.where, innerScope).sql;
    sql += " FROM " + src.fromSql + " AS " + Quote(src.emitted) + " WHERE NOT EXISTS (SELECT 1 FROM " +
           table.SqliteRef() + " AS " + Quote(tgt.emitted) + " WHERE " + on + ")";
    Translation t;
    t.kind = StmtKind::Merge;
    t.sql = sql;
    (void)fake;
    return t;
}

std::string Translator::DefaultSql(const Expr& e, const TypeSpec& type)
{
    Scope scope;
    Emitted x = Emit(e, scope);
    if (!params_.empty()) {
        ThrowOra(1027, "bind variables not allowed for data definition operations");
    }
    return ConvertTo(x, Ty::Of(type)).sql;
}

}  // namespace oracle
