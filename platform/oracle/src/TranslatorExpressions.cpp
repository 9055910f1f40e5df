// Expressions: literals, binds, operators, CASE, predicates and subquery expressions. Every
// expression carries its static type, so that text meets a number or a date by Oracle's rules.
#include <algorithm>

#include "Errors.h"
#include "Parser.h"
#include "TranslatorScope.h"

namespace oracle {

namespace {

// Branches of a DECODE or CASE that a comparison is spread over, at most.
constexpr std::size_t kSpreadBranches = 4;

// TRUNC(column) op d, with d a date at midnight, as a range of the column itself: SQLite answers
// it through an index on the column, where the day of each row would be computed. Empty when the
// comparison is no such one.
std::string DayRange(const Emitted& day, const std::string& op, const Emitted& d)
{
    const Reading* r = ReadingOf(day);
    const Reading* w = ReadingOf(d);
    if (r == nullptr || r->dayOf.empty() || w == nullptr || !w->wholeDay) {
        return {};
    }
    const std::string& c = r->dayOf;
    const std::string next = "(" + d.sql + " + 1)";
    if (op == "=") {
        return "(" + c + " >= " + d.sql + " AND " + c + " < " + next + ")";
    }
    if (op == ">=") {
        return "(" + c + " >= " + d.sql + ")";
    }
    if (op == ">") {
        return "(" + c + " >= " + next + ")";
    }
    if (op == "<=") {
        return "(" + c + " < " + next + ")";
    }
    if (op == "<") {
        return "(" + c + " < " + d.sql + ")";
    }
    return {};
}

std::string DayBetween(const Emitted& day, const Emitted& lo, const Emitted& hi)
{
    std::string from = DayRange(day, ">=", lo);
    std::string to = DayRange(day, "<=", hi);
    return from.empty() || to.empty() ? std::string() : "(" + from + " AND " + to + ")";
}

std::string Mirrored(const std::string& op)
{
    if (op == "<") {
        return ">";
    }
    if (op == ">") {
        return "<";
    }
    if (op == "<=") {
        return ">=";
    }
    if (op == ">=") {
        return "<=";
    }
    return op;
}

bool IsComparison(const std::string& op)
{
    return op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
}

// A comparison of a DECODE or CASE of dates with dates, as the OR of each branch's guard with
// the comparison of its value, when some branch reads as a day range (above); empty otherwise.
// `range` gives a branch's range or nothing, `written` its comparison as written. The guards are
// never NULL, so that a branch fails exactly where the CASE would take a later one.
template <typename Range, typename Written>
std::string Spread(const Emitted& x, const Range& range, const Written& written)
{
    const Reading* r = ReadingOf(x);
    if (r == nullptr || r->branches.empty() || r->branches.size() > kSpreadBranches) {
        return {};
    }
    std::vector<std::string> terms;
    std::string failed;
    bool ranged = false;
    for (const auto& [guard, value] : r->branches) {
        if (!value.isNull && !value.ty.IsDate()) {
            return {};
        }
        std::string test = value.isNull ? std::string("NULL") : range(value);
        ranged = ranged || !test.empty();
        if (test.empty()) {
            test = written(value);
        }
        terms.push_back("(" + failed + (guard.empty() ? "" : guard + " AND ") + test + ")");
        if (!guard.empty()) {
            failed += "(NOT " + guard + ") AND ";
        }
    }
    return ranged ? Grouped(std::move(terms), " OR ") : std::string();
}

// A comparison that reads through TRUNC, DECODE or CASE (above); empty when none applies.
std::string ReadComparison(const Emitted& a, const std::string& op, const Emitted& b)
{
    if (!IsComparison(op)) {
        return {};
    }
    const std::string mirrored = Mirrored(op);
    std::string read = DayRange(a, op, b);
    if (read.empty()) {
        read = DayRange(b, mirrored, a);
    }
    if (read.empty() && b.ty.IsDate()) {
        read = Spread(
            a, [&](const Emitted& v) { return DayRange(v, op, b); },
            [&](const Emitted& v) { return "(" + v.sql + " " + op + " " + b.sql + ")"; });
    }
    if (read.empty() && a.ty.IsDate()) {
        read = Spread(
            b, [&](const Emitted& v) { return DayRange(v, mirrored, a); },
            [&](const Emitted& v) { return "(" + a.sql + " " + op + " " + v.sql + ")"; });
    }
    return read;
}

}  // namespace

Emitted Translator::Emit(const Expr& e, Scope& scope)
{
    Nesting nesting(expressionDepth_, kMaxTranslatedNesting, TooDeepExpression);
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
        case ExprKind::Chain:
            return EmitChain(e, scope);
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
            out.ty = Ty::Number();
            if (!e.negated) {
                out.sql = DayBetween(x, lo, hi);
                if (out.sql.empty() && lo.ty.IsDate() && hi.ty.IsDate()) {
                    out.sql = Spread(
                        x, [&](const Emitted& v) { return DayBetween(v, lo, hi); },
                        [&](const Emitted& v) { return "(" + v.sql + " BETWEEN " + lo.sql + " AND " + hi.sql + ")"; });
                }
                if (!out.sql.empty()) {
                    return out;
                }
            }
            Emitted x1 = x;
            Coerce(x1, lo);
            Emitted x2 = x1;
            Coerce(x2, hi);
            out.sql = "(" + x2.sql + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + lo.sql + " AND " + hi.sql + ")";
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
                out.sql = FitSql(out.sql, e.castType, "");
            }
            out.ty = target;
            return out;
        }
    }
    ThrowUnsupported("expression");
}

std::string Translator::EmitInProbe(const Expr& e, const Expr& value, Scope& scope)
{
    Emitted v = Emit(value, scope);
    QueryOut q = EmitQuery(*e.sub, &scope, true);
    if (q.columns.size() != 1) {
        ThrowOra(913, "too many values");
    }
    Emitted col;
    col.sql = Quote("ORA$IN") + "." + Quote("ORA$C1");
    col.ty = q.columns[0].ty;
    Coerce(v, col);
    return "(EXISTS (SELECT 1 FROM (" + q.sql + ") AS " + Quote("ORA$IN") + " WHERE " + col.sql + " = " + v.sql + "))";
}

Emitted Translator::EmitBinary(const Expr& e, Scope& scope)
{
    const std::string& op = e.text;
    Emitted out;
    out.ty = Ty::Number();
    if (op == "AND" || op == "OR") {
        std::vector<std::string> conditions;
        for (const ExprPtr& a : e.args) {
            conditions.push_back(Emit(*a, scope).sql);
        }
        out.sql = Grouped(std::move(conditions), " " + op + " ");
        return out;
    }
    Emitted a = Emit(*e.args[0], scope);
    Emitted b = Emit(*e.args[1], scope);
    out.sql = ReadComparison(a, op, b);
    if (!out.sql.empty()) {
        return out;
    }
    Coerce(a, b);
    out.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
    return out;
}

namespace {

// The type of a + b or a - b: a date plus or minus a number is a date, a date minus a date days.
Ty SumType(const Ty& a, const std::string& op, const Ty& b)
{
    if (a.IsDate() && b.IsDate() && op == "-") {
        return Ty::Number();
    }
    if (a.IsDate() || (b.IsDate() && op == "+")) {
        return Ty::Date();
    }
    return Ty::Number();
}

// a op1 b op2 c ... with + and -: as written when short, else as a grouped sum of signed terms.
std::string Sum(const std::vector<std::string>& ops, const std::vector<std::string>& terms)
{
    if (terms.size() <= kFlatRun) {
        std::string sql = "(" + terms[0];
        for (std::size_t i = 1; i < terms.size(); ++i) {
            sql += " " + ops[i - 1] + " " + terms[i];
        }
        return sql + ")";
    }
    std::vector<std::string> signedTerms{terms[0]};
    for (std::size_t i = 1; i < terms.size(); ++i) {
        signedTerms.push_back(ops[i - 1] == "-" ? "(- " + terms[i] + ")" : terms[i]);
    }
    return Grouped(std::move(signedTerms), " + ");
}

// Whether a number is an integer as it is written (a NUMBER(p) column, an integer literal):
// integers add and multiply exactly in SQLite itself, everything else as decimals (ora_add,
// ora_mul). A CASE or NVL typed by an integer column may still give a fraction.
bool Integral(const Emitted& e)
{
    if (e.ty.IsNumber() && e.ty.scale == 0 && e.ty.precision > 0 && IsColumnSql(e.sql)) {
        return true;
    }
    return !e.sql.empty() && e.sql.find_first_not_of("0123456789") == std::string::npos;
}

// a op1 b op2 c ... as one decimal sum, the subtracted terms negated.
std::string DecimalSumOf(const std::vector<std::string>& ops, const std::vector<std::string>& terms)
{
    std::vector<std::string> signedTerms{terms[0]};
    for (std::size_t i = 1; i < terms.size(); ++i) {
        signedTerms.push_back(ops[i - 1] == "-" ? "(- " + terms[i] + ")" : terms[i]);
    }
    return GroupedCall("ora_add", std::move(signedTerms));
}

// a / b / c ...: Oracle's exact division, a few divisors to a call.
std::string Quotient(std::string dividend, const std::vector<std::string>& divisors)
{
    for (std::size_t i = 0; i < divisors.size(); i += kFlatRun - 1) {
        std::string call = "ora_div(" + dividend;
        for (std::size_t k = i; k < divisors.size() && k < i + kFlatRun - 1; ++k) {
            call += ", " + divisors[k];
        }
        dividend = call + ")";
    }
    return dividend;
}

}  // namespace

// A chain of one precedence, left to right; a run of the same operator goes out flat, and each
// change of operator wraps what came before, so that only those changes nest.
Emitted Translator::EmitChain(const Expr& e, Scope& scope)
{
    Emitted acc = Emit(*e.args[0], scope);
    const std::size_t n = e.ops.size();
    int changes = 0;
    for (std::size_t i = 0; i < n; ++changes) {
        if (changes >= kMaxNesting) {
            TooDeepExpression();
        }
        const std::string& op = e.ops[i];
        if (op == "||") {
            acc = ToText(std::move(acc));
            std::vector<std::string> parts{acc.sql};
            int size = acc.ty.size;
            for (; i < n && e.ops[i] == "||"; ++i) {
                Emitted p = ToText(Emit(*e.args[i + 1], scope));
                size += p.ty.size;
                parts.push_back(std::move(p.sql));
            }
            acc.sql = GroupedCall("ora_concat", std::move(parts));
            acc.ty = Ty::Text(size > 0 ? std::min(size, 4000) : 4000);
            acc.isNull = false;
        } else if (op == "+" || op == "-") {
            acc = ToNumber(std::move(acc));
            std::vector<std::string> terms{acc.sql};
            std::vector<std::string> ops;
            Ty ty = acc.ty;
            // Dates count days and seconds, no decimals: their arithmetic stays SQLite's own.
            bool exact = Integral(acc);
            bool dates = acc.ty.IsDate();
            for (; i < n && (e.ops[i] == "+" || e.ops[i] == "-"); ++i) {
                Emitted b = ToNumber(Emit(*e.args[i + 1], scope));
                ty = SumType(ty, e.ops[i], b.ty);
                dates = dates || b.ty.IsDate();
                exact = exact && Integral(b);
                ops.push_back(e.ops[i]);
                terms.push_back(std::move(b.sql));
            }
            acc.sql = dates || exact ? Sum(ops, terms) : DecimalSumOf(ops, terms);
            acc.ty = ty;
            acc.isNull = false;
        } else if (op == "*") {
            acc = ToNumber(std::move(acc));
            bool exact = Integral(acc);
            std::vector<std::string> factors{std::move(acc.sql)};
            for (; i < n && e.ops[i] == "*"; ++i) {
                Emitted b = ToNumber(Emit(*e.args[i + 1], scope));
                exact = exact && Integral(b);
                factors.push_back(std::move(b.sql));
            }
            acc = Emitted{exact ? Grouped(std::move(factors), " * ") : GroupedCall("ora_mul", std::move(factors)),
                          Ty::Number()};
        } else {
            std::string dividend = ToNumber(std::move(acc)).sql;
            std::vector<std::string> divisors;
            for (; i < n && e.ops[i] == "/"; ++i) {
                divisors.push_back(ToNumber(Emit(*e.args[i + 1], scope)).sql);
            }
            acc = Emitted{Quotient(std::move(dividend), divisors), Ty::Number()};
        }
    }
    return acc;
}

Emitted Translator::EmitCase(const Expr& e, Scope& scope)
{
    // CASE ... ELSE CASE ... END END is one CASE with the inner branches after the outer ones, so
    // that a long chain of them does not nest.
    std::vector<std::pair<std::string, Emitted>> branches;
    const Expr* level = &e;
    for (;;) {
        std::size_t i = 0;
        Emitted operand;
        if (level->hasOperand) {
            operand = Emit(*level->args[0], scope);
            i = 1;
        }
        std::size_t end = level->args.size() - (level->hasElse ? 1 : 0);
        for (; i < end; i += 2) {
            Emitted w = Emit(*level->args[i], scope);
            if (level->hasOperand) {
                // The simple form becomes the searched one, so that each comparison converts by type.
                Emitted o = operand;
                Coerce(o, w);
                w.sql = "(" + o.sql + " = " + w.sql + ")";
            }
            branches.emplace_back(w.sql, Emit(*level->args[i + 1], scope));
        }
        if (!level->hasElse || level->args.back()->kind != ExprKind::Case) {
            break;
        }
        level = level->args.back().get();
    }
    Ty target;
    for (auto& b : branches) {
        if (!b.second.isNull && b.second.ty.known) {
            target = b.second.ty;
            break;
        }
    }
    Emitted elseValue;
    if (level->hasElse) {
        elseValue = Emit(*level->args.back(), scope);
        if (!target.known && !elseValue.isNull) {
            target = elseValue.ty;
        }
    }
    std::string sql = "CASE";
    int size = target.size;
    Reading choice;
    for (auto& b : branches) {
        Emitted r = ConvertTo(b.second, target);
        size = std::max(size, r.ty.size);
        sql += " WHEN " + b.first + " THEN " + r.sql;
        // A condition that is NULL does not take its branch.
        choice.branches.emplace_back("(" + b.first + " IS TRUE)", r);
    }
    Emitted otherwise;
    otherwise.sql = "NULL";
    otherwise.isNull = true;
    if (level->hasElse) {
        otherwise = ConvertTo(elseValue, target);
        size = std::max(size, otherwise.ty.size);
        sql += " ELSE " + otherwise.sql;
    }
    choice.branches.emplace_back("", otherwise);
    Emitted out;
    out.sql = "(" + sql + " END)";
    out.ty = Widened(target, size);
    out.ty.notNull = false;
    Describe(out, std::move(choice));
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
