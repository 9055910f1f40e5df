// Expressions: literals, binds, operators, CASE, predicates and subquery expressions. Every
// expression carries its static type, so that text meets a number or a date by Oracle's rules.
#include <algorithm>

#include "Errors.h"
#include "TranslatorScope.h"

namespace oracle {

Emitted Translator::Emit(const Expr& e, Scope& scope)
{
    Emitted out;
    switch (e.kind) {
        case ExprKind::Number:
            out.sql = e.text[0] == '.' ? "0" + e.text : e.text;
            out.ty = Ty::Number();
            // An integer literal too long for SQLite's integers stays a real number.
            if (e.text.find_first_of(".eE") == std::string::npos && e.text.size() > 18) {
                out.sql += ".0";
            }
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

namespace {

// The left-leaning chain a || b || c as its parts, in order.
void ConcatParts(const Expr* x, std::vector<const Expr*>& parts)
{
    if (x->kind == ExprKind::Binary && x->text == "||") {
        ConcatParts(x->args[0].get(), parts);
        ConcatParts(x->args[1].get(), parts);
    } else {
        parts.push_back(x);
    }
}

}  // namespace

Emitted Translator::EmitBinary(const Expr& e, Scope& scope)
{
    const std::string& op = e.text;
    Emitted out;
    if (op == "||") {
        std::vector<const Expr*> parts;
        ConcatParts(&e, parts);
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
    a = ToNumber(std::move(a));
    b = ToNumber(std::move(b));
    if (op == "+" || op == "-") {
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
    if (op == "*") {
        out.sql = "(" + a.sql + " * " + b.sql + ")";
    } else {
        out.sql = "ora_div(" + a.sql + ", " + b.sql + ")";
    }
    out.ty = Ty::Number();
    return out;
}

Emitted Translator::EmitCase(const Expr& e, Scope& scope)
{
    std::size_t i = 0;
    Emitted operand;
    if (e.hasOperand) {
        operand = Emit(*e.args[0], scope);
        i = 1;
    }
    std::size_t end = e.args.size() - (e.hasElse ? 1 : 0);
    std::vector<std::pair<std::string, Emitted>> branches;
    for (; i < end; i += 2) {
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
    if (e.hasElse) {
        elseValue = Emit(*e.args.back(), scope);
        if (!target.known && !elseValue.isNull) {
            target = elseValue.ty;
        }
    }
    std::string sql = "CASE";
    int size = target.size;
    for (auto& b : branches) {
        Emitted r = ConvertTo(b.second, target);
        size = std::max(size, r.ty.size);
        sql += " WHEN " + b.first + " THEN " + r.sql;
    }
    if (e.hasElse) {
        Emitted r = ConvertTo(elseValue, target);
        size = std::max(size, r.ty.size);
        sql += " ELSE " + r.sql;
    }
    Emitted out;
    out.sql = "(" + sql + " END)";
    out.ty = Widened(target, size);
    out.ty.notNull = false;
    return out;
}

Emitted Translator::EmitFunc(const Expr& e, Scope& scope)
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

std::string Translator::EmitOrder(const std::vector<OrderItem>& items, Scope& scope)
{
    std::string sql;
    for (const OrderItem& o : items) {
        if (!sql.empty()) {
            sql += ", ";
        }
        sql += Emit(*o.expr, scope).sql;
        sql += o.desc ? " DESC" : "";
        sql += NullsClause(o);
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
        sql += over.partition.empty() ? "ORDER BY " : " ORDER BY ";
        sql += EmitOrder(over.order, scope);
    }
    if (!over.frame.empty()) {
        sql += " " + over.frame;
    }
    return sql + ")";
}

}  // namespace oracle
