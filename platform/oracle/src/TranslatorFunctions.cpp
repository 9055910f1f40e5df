// Oracle's built-in functions as a table: name, arity, and either a plain SQLite call (the
// function, how each argument converts, the result type) or an emitter of its own for the
// functions whose SQL or type depends on their arguments.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "Errors.h"
#include "Formats.h"
#include "TranslatorScope.h"

namespace oracle {

namespace {

// Bundles what every emitter needs into one argument: the translator, the call's expression, the
// scope and the looked-up name. Arg emits the argument again on each call, so an emitter that
// needs an argument twice keeps the first result.
struct FunctionCall {
    Translator& translator;
    const Expr& e;
    Scope& scope;
    const std::string& name;

    [[nodiscard]] std::size_t Count() const { return e.args.size(); }
    [[nodiscard]] Emitted Arg(std::size_t i) const { return translator.Emit(*e.args[i], scope); }
    // Empty when the call has no OVER clause. EmitBuiltin appends this text directly after the
    // emitted call of any aggregate or window function.
    [[nodiscard]] std::string Over() const { return e.over ? translator.EmitOver(*e.over, scope) : ""; }
};

// EmitBuiltin enforces these kinds. DISTINCT or * on anything but an Aggregate raises ORA-00936.
// OVER on a Scalar, or a Window without OVER, raises ORA-30484.
enum class Kind {
    Scalar,
    Aggregate,  // DISTINCT, COUNT(*) and OVER allowed
    Window,     // OVER required
};

// The type of a plain call's result.
enum class Returns { Number, Date, Text, TextOfFirst };

using Emitter = Emitted (*)(const FunctionCall&);

// Both argument bounds are inclusive. They are checked against the argument count unless the call
// was written with *. When emit is set it produces the whole call; otherwise Plain builds it from
// sqlite, arguments, returns and size.
struct Builtin {
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    Kind kind = Kind::Scalar;
    // A plain call: the SQLite function and, per argument, 'N' to number, 'T' to text, 'D' to
    // date (the last letter stands for every further argument); the result type, and the size of
    // a Text result.
    const char* sqlite = nullptr;
    // For example, INSTR's "TTN" makes arguments 1 and 2 text and arguments 3 and 4 numbers. An
    // empty string passes every argument unconverted.
    const char* arguments = "";
    Returns returns = Returns::Number;
    int size = 0;
    // Anything else.
    Emitter emit = nullptr;
};

// Joins the already-emitted argument SQL with commas, e.g. Call("pow", {"a", "2"}) gives "pow(a,
// 2)" and no arguments give "f()".
std::string Call(const std::string& fn, const std::vector<std::string>& args)
{
    std::string s = fn + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        s += (i ? ", " : "") + args[i];
    }
    return s + ")";
}

// Any letter other than N, T or D leaves the argument as it is; Plain passes '-' for this when the
// spec is empty.
Emitted Converted(Emitted a, char kind)
{
    switch (kind) {
        case 'N':
            return ToNumber(std::move(a));
        case 'T':
            return ToText(std::move(a));
        case 'D':
            return ToDate(std::move(a));
        default:
            return a;
    }
}

// The conversion letter is the argument's index clamped to the last letter. With "TN" and three
// arguments, index 2 takes min(2, 1) = 1, so it becomes 'N'. TextOfFirst copies the size of the
// first argument after conversion, and falls back to 4000 when that size is 0.
Emitted Plain(const FunctionCall& c, const Builtin& b)
{
    const std::size_t kinds = std::strlen(b.arguments);
    std::vector<std::string> args;
    Emitted first;
    for (std::size_t i = 0; i < c.Count(); ++i) {
        Emitted a = Converted(c.Arg(i), kinds == 0 ? '-' : b.arguments[std::min(i, kinds - 1)]);
        if (i == 0) {
            first = a;
        }
        args.push_back(a.sql);
    }
    Emitted out;
    out.sql = Call(b.sqlite, args);
    switch (b.returns) {
        case Returns::Number:
            out.ty = Ty::Number();
            break;
        case Returns::Date:
            out.ty = Ty::Date();
            break;
        case Returns::Text:
            out.ty = Ty::Text(b.size);
            break;
        case Returns::TextOfFirst:
            out.ty = Ty::Text(first.ty.size > 0 ? first.ty.size : 4000);
            break;
    }
    return out;
}

// ---- aggregates and windows ----

Emitted Count(const FunctionCall& c)
{
    Emitted out;
    // COUNT(*) skips the arity check in EmitBuiltin, and the table allows zero arguments. So
    // COUNT() without a star arrives here and is rejected by the one-argument test.
    if (c.e.star) {
        out.sql = "count(*)";
    } else {
        if (c.Count() != 1) {
            ThrowOra(909, "invalid number of arguments");
        }
        Emitted a = c.Arg(0);
        // DISTINCT together with OVER is emitted as ora_count_distinct instead of count(DISTINCT
        // ...).
        if (c.e.distinct && c.e.over) {
            out.sql = "ora_count_distinct(" + a.sql + ")";
        } else {
            out.sql = std::string("count(") + (c.e.distinct ? "DISTINCT " : "") + a.sql + ")";
        }
    }
    out.ty = Ty::Number();
    return out;
}

Emitted ListAgg(const FunctionCall& c)
{
    if (c.e.over || c.e.distinct) {
        ThrowUnsupported("LISTAGG with DISTINCT or OVER");
    }
    // ora_listagg gets the value, the separator (NULL when none is given), a string of one A or D
    // per WITHIN GROUP key, and then the keys. For example, WITHIN GROUP (ORDER BY a DESC, b)
    // passes 'DA', a, b.
    std::vector<std::string> a{ToText(c.Arg(0)).sql, c.Count() > 1 ? ToText(c.Arg(1)).sql : "NULL"};
    std::string flags;
    for (const OrderItem& o : c.e.withinGroup) {
        flags += o.desc ? 'D' : 'A';
    }
    a.push_back(SqlString(flags));
    for (const OrderItem& o : c.e.withinGroup) {
        a.push_back(c.translator.Emit(*o.expr, c.scope).sql);
    }
    Emitted out;
    out.sql = Call("ora_listagg", a);
    out.ty = Ty::Text(4000);
    return out;
}

// SUM, AVG, MIN and MAX.
Emitted Aggregate(const FunctionCall& c)
{
    const std::string& f = c.name;
    if (c.e.distinct && c.e.over) {
        ThrowUnsupported(f + "(DISTINCT ...) OVER");
    }
    Emitted a = c.Arg(0);
    Emitted out;
    if (f == "SUM" || f == "AVG") {
        a = ToNumber(std::move(a));
        out.ty = Ty::Number();
    } else {
        // MIN and MAX keep their argument's type but drop NOT NULL, because an empty group yields
        // NULL.
        out.ty = a.ty;
        out.ty.notNull = false;
    }
    // Sums of integers are SQLite's own; any other sum, and every average, is kept to decimals.
    std::string fn = f == "MIN" ? "min" : f == "MAX" ? "max" : f == "AVG" ? "ora_avg" : "ora_sum";
    // Only a column reference of an integer type takes SQLite's sum. For example, a NUMBER(10)
    // column (precision 10, scale 0) gives sum(col), while a NUMBER column with no precision, or
    // any expression, gives ora_sum.
    if (f == "SUM" && a.ty.IsNumber() && a.ty.scale == 0 && a.ty.precision > 0 && IsColumnSql(a.sql)) {
        fn = "sum";
    }
    out.sql = fn + "(" + (c.e.distinct ? "DISTINCT " : "") + a.sql + ")";
    return out;
}

// ROW_NUMBER, RANK and DENSE_RANK.
Emitted Ranking(const FunctionCall& c)
{
    Emitted out;
    // Ranking takes no arguments; the table's 0..0 arity guarantees that.
    out.sql = c.name == "ROW_NUMBER" ? "row_number()" : c.name == "RANK" ? "rank()" : "dense_rank()";
    out.ty = Ty::Number();
    return out;
}

// LAG, LEAD, FIRST_VALUE and LAST_VALUE: the offset is a number, the default the value's type.
Emitted Offset(const FunctionCall& c)
{
    Emitted a = c.Arg(0);
    std::vector<std::string> parts{a.sql};
    // Argument 1 is the offset and is made a number. Argument 2 is the default and is converted to
    // the value's type, so LAG(x, 1, 0) over a text x yields text throughout.
    for (std::size_t i = 1; i < c.Count(); ++i) {
        parts.push_back(i == 2 ? ConvertTo(c.Arg(i), a.ty).sql : ToNumber(c.Arg(i)).sql);
    }
    std::string fn;
    // The lowercased Oracle name is the SQLite window function, e.g. FIRST_VALUE becomes
    // first_value.
    for (char ch : c.name) {
        fn += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    Emitted out;
    out.sql = Call(fn, parts);
    out.ty = a.ty;
    // Reaching past the partition edge yields NULL, so the result is never NOT NULL.
    out.ty.notNull = false;
    return out;
}

// ---- NULL handling and choices ----

// The first branch with a known type decides the type of all.
Ty FirstKnown(const std::vector<Emitted>& values)
{
    // NULL literals are skipped even when typed. If no value has a known type, the result is a
    // default-constructed Ty.
    for (const Emitted& x : values) {
        if (!x.isNull && x.ty.known) {
            return x.ty;
        }
    }
    return Ty{};
}

bool IsCoalesce(const Expr& e)
{
    // Only an unquoted, one-part NVL or COALESCE call with parentheses and no OVER, DISTINCT or *
    // is flattened. A quoted or qualified one is emitted as its own call.
    return e.kind == ExprKind::Func && e.parens && e.name.size() == 1 && !e.name[0].quoted && !e.over && !e.distinct &&
           !e.star && (e.name[0].text == "NVL" || e.name[0].text == "COALESCE");
}

// NVL and COALESCE. Nested ones, in any argument, are one COALESCE of all their arguments in
// order, so that a long chain of them does not nest.
Emitted Coalesce(const FunctionCall& c)
{
    std::vector<const Expr*> pending;
    // pending is a stack whose back is the leftmost argument still to read. Nested calls push
    // their arguments in reverse too, so the order holds: NVL(a, NVL(b, c)) becomes coalesce(a, b,
    // c).
    for (std::size_t i = c.Count(); i > 0; --i) {
        pending.push_back(c.e.args[i - 1].get());
    }
    std::vector<Emitted> a;
    while (!pending.empty()) {
        const Expr* x = pending.back();
        pending.pop_back();
        if (!IsCoalesce(*x)) {
            a.push_back(c.translator.Emit(*x, c.scope));
            continue;
        }
        // Nested calls never pass through EmitBuiltin, so their arity is checked here instead.
        if ((x->name[0].text == "NVL" && x->args.size() != 2) || x->args.empty()) {
            ThrowOra(909, "invalid number of arguments");
        }
        for (std::size_t i = x->args.size(); i > 0; --i) {
            pending.push_back(x->args[i - 1].get());
        }
    }
    // Every value is converted to the first known type. The size is the widest converted size, and
    // the result is NOT NULL if any argument is.
    Ty target = FirstKnown(a);
    std::vector<std::string> parts;
    int size = 0;
    bool notNull = false;
    for (Emitted& x : a) {
        Emitted v = ConvertTo(x, target);
        size = std::max(size, v.ty.size);
        notNull = notNull || v.ty.notNull;
        parts.push_back(v.sql);
    }
    Emitted out;
    // COALESCE(x) with one argument is emitted as x itself.
    out.sql = parts.size() == 1 ? parts[0] : GroupedCall("coalesce", std::move(parts));
    out.ty = Widened(target, size);
    out.ty.notNull = notNull;
    return out;
}

Emitted Nvl2(const FunctionCall& c)
{
    Emitted a = c.Arg(0), b = c.Arg(1), d = c.Arg(2);
    // The second argument decides the type unless it is NULL or of unknown type; then the third
    // decides.
    Ty target = !b.isNull && b.ty.known ? b.ty : d.ty;
    Emitted out;
    out.sql = "(CASE WHEN " + a.sql + " IS NOT NULL THEN " + ConvertTo(b, target).sql + " ELSE " +
              ConvertTo(d, target).sql + " END)";
    out.ty = target;
    out.ty.notNull = false;
    return out;
}

// DECODE(x, s1, r1, ..., default): NULL matches NULL.
Emitted Decode(const FunctionCall& c)
{
    const std::size_t n = c.Count();
    // The table allows DECODE any number of arguments, so this is its only lower bound.
    if (n < 3) {
        ThrowOra(938, "not enough arguments for function");
    }
    Emitted x = c.Arg(0);
    std::vector<Emitted> searches, results;
    std::size_t i = 1;
    // After x the arguments come in search/result pairs, and an odd one left over is the default.
    // DECODE(x, 1, 'a', 2, 'b', 'z') has n = 6: pairs at i = 1 and 3, and i = 5 < 6 makes 'z' the
    // default. With n = 5 the loop ends at i = 5 and there is no default.
    for (; i + 1 < n; i += 2) {
        searches.push_back(c.Arg(i));
        results.push_back(c.Arg(i + 1));
    }
    const bool hasDefault = i < n;
    if (hasDefault) {
        results.push_back(c.Arg(i));
    }
    Ty target = FirstKnown(results);
    std::string sql = "(CASE";
    int size = 0;
    Reading choice;
    for (std::size_t k = 0; k < results.size(); ++k) {
        Emitted r = ConvertTo(results[k], target);
        size = std::max(size, r.ty.size);
        if (k == searches.size()) {
            sql += " ELSE " + r.sql;
            choice.branches.emplace_back("", r);
            break;
        }
        // Each comparison coerces its own copy of x, so one search's coercion does not change x
        // for the next. Comparing with IS lets a NULL search match a NULL x.
        Emitted xx = x;
        Emitted s = searches[k];
        Coerce(xx, s);
        const std::string test = xx.sql + (s.isNull ? " IS NULL" : " IS " + s.sql);
        sql += " WHEN " + test + " THEN " + r.sql;
        // Each branch's test and result are recorded for Describe; the ELSE branch has an empty
        // test.
        choice.branches.emplace_back("(" + test + ")", r);
    }
    // Without a default, the recorded choice ends in a NULL branch to match CASE's implicit ELSE
    // NULL.
    if (!hasDefault) {
        Emitted none;
        none.sql = "NULL";
        none.isNull = true;
        choice.branches.emplace_back("", none);
    }
    Emitted out;
    out.sql = sql + " END)";
    out.ty = Widened(target, size);
    out.ty.notNull = false;
    Describe(out, std::move(choice));
    return out;
}

Emitted NullIf(const FunctionCall& c)
{
    Emitted a = c.Arg(0), b = c.Arg(1);
    // Coerce brings both sides to comparable types before the comparison. The result takes the
    // first argument's coerced type.
    Coerce(a, b);
    Emitted out;
    out.sql = Call("nullif", {a.sql, b.sql});
    out.ty = a.ty;
    out.ty.notNull = false;
    return out;
}

// GREATEST and LEAST: every argument takes the first one's type.
Emitted Extreme(const FunctionCall& c)
{
    Emitted first = c.Arg(0);
    std::vector<std::string> parts{first.sql};
    Ty target = Widened(first.ty, first.ty.size);
    for (std::size_t i = 1; i < c.Count(); ++i) {
        parts.push_back(ConvertTo(c.Arg(i), target).sql);
    }
    Emitted out;
    // With a single argument the call is that argument. Otherwise GREATEST becomes SQLite's
    // multi-argument max and LEAST becomes min.
    out.sql = parts.size() == 1 ? first.sql : GroupedCall(c.name == "GREATEST" ? "max" : "min", std::move(parts));
    out.ty = target;
    out.ty.notNull = false;
    return out;
}

// ---- text ----

// TRIM, LTRIM and RTRIM: the set to trim is the second argument (blank by default).
Emitted Trim(const FunctionCall& c)
{
    Emitted s = ToText(c.Arg(0));
    std::string set = c.Count() == 2 ? ToText(c.Arg(1)).sql : "' '";
    // The modes are 0 for both ends, 1 for leading and 2 for trailing. For TRIM, e.text carries
    // the LEADING or TRAILING keyword. The default set "' '" is the SQL literal of one blank.
    int mode = 0;
    if (c.name == "LTRIM" || (c.name == "TRIM" && c.e.text == "LEADING")) {
        mode = 1;
    } else if (c.name == "RTRIM" || (c.name == "TRIM" && c.e.text == "TRAILING")) {
        mode = 2;
    }
    Emitted out;
    out.sql = Call("ora_trim", {s.sql, set, std::to_string(mode)});
    out.ty = Ty::Text(s.ty.size > 0 ? s.ty.size : 4000);
    return out;
}

Emitted Replace(const FunctionCall& c)
{
    Emitted s = ToText(c.Arg(0));
    Emitted out;
    out.sql =
        Call("ora_replace", {s.sql, ToText(c.Arg(1)).sql, c.Count() == 3 ? ToText(c.Arg(2)).sql : std::string("NULL")});
    out.ty = Ty::Text(4000);
    return out;
}

// LPAD and RPAD: a literal length is the result's size.
Emitted Pad(const FunctionCall& c)
{
    std::vector<std::string> parts{ToText(c.Arg(0)).sql, ToNumber(c.Arg(1)).sql};
    if (c.Count() == 3) {
        parts.push_back(ToText(c.Arg(2)).sql);
    }
    Emitted out;
    out.sql = Call(c.name == "LPAD" ? "ora_lpad" : "ora_rpad", parts);
    out.ty = Ty::Text(4000);
    // LPAD(x, 10) gets size 10. A literal of 0 or less gets size 1, and "3.7" reads as 3 through
    // atoi. A non-literal length keeps 4000.
    if (c.e.args[1]->kind == ExprKind::Number) {
        out.ty.size = std::max(1, std::atoi(c.e.args[1]->text.c_str()));
    }
    return out;
}

Emitted Concat(const FunctionCall& c)
{
    Emitted a = ToText(c.Arg(0)), b = ToText(c.Arg(1));
    Emitted out;
    out.sql = Call("ora_concat", {a.sql, b.sql});
    // The sizes add up but are capped at 4000, e.g. 3000 + 2000 gives 4000.
    out.ty = Ty::Text(std::min(4000, a.ty.size + b.ty.size));
    return out;
}

Emitted SysContext(const FunctionCall& c)
{
    Emitted out;
    out.sql = Call("ora_sys_context", {ToText(c.Arg(0)).sql, ToText(c.Arg(1)).sql});
    out.ty = Ty::Text(256);
    return out;
}

// ---- conversions ----

// The size of a TO_CHAR result when the model is a literal.
int ModelSize(const FunctionCall& c, int perCharacter, int extra, int otherwise)
{
    // Counts the characters of a literal model, multiplies and adds, with a floor of 1. For
    // example, a date model of 11 characters with perCharacter 2 gives 22. A model that is not a
    // literal, or no model at all, gives otherwise.
    if (c.Count() >= 2 && c.e.args[1]->kind == ExprKind::String) {
        return std::max(1, CharCount(c.e.args[1]->text) * perCharacter + extra);
    }
    return otherwise;
}

Emitted ToChar(const FunctionCall& c)
{
    Emitted x = c.Arg(0);
    // A text with a model is the number it reads as (ORA-01722 when it reads as none), as the
    // only TO_CHAR of a text takes no model.
    if (c.Count() >= 2 && x.ty.IsText() && !x.isNull) {
        x = ToNumber(x);
    }
    std::vector<std::string> p{x.sql};
    if (c.Count() >= 2) {
        p.push_back(ToText(c.Arg(1)).sql);
    }
    Emitted out;
    // The branch follows the type after the text-to-number step, so TO_CHAR('12', '99') formats as
    // a number.
    if (x.ty.IsDate()) {
        out.sql = Call("ora_date_txt", p);
        out.ty = Ty::Text(ModelSize(c, 2, 0, 20));
    } else if (x.ty.IsNumber()) {
        // The nlsparam gives the characters of D, G and L for this call.
        if (c.Count() == 3) {
            p.push_back(ToText(c.Arg(2)).sql);
        }
        out.sql = Call("ora_num_txt", p);
        // L takes ten characters, where the model has one.
        const bool currency = c.Count() >= 2 && c.e.args[1]->kind == ExprKind::String &&
                              c.e.args[1]->text.find_first_of("Ll") != std::string::npos;
        // A literal model of 7 characters gives 8 characters, one more for the sign. A model
        // containing L gives 7 + 10 = 17.
        out.ty = Ty::Text(ModelSize(c, 1, currency ? 10 : 1, 40));
    } else if (x.ty.IsText() || x.isNull) {
        // A text or NULL passes through unchanged; NULL gets a Text of size 0.
        out = x;
        out.ty = x.isNull ? Ty::Text(0) : Ty::Text(x.ty.size);
    } else {
        out.sql = Call("ora_txt", p);
        out.ty = Ty::Text(40);
    }
    return out;
}

Emitted ToNumberFn(const FunctionCall& c)
{
    Emitted x = c.Arg(0);
    // A number or NULL is returned as is, but retyped as a plain Number, which drops any
    // precision, scale or NOT NULL. Anything else goes to ora_num with every argument as text.
    if (x.ty.IsNumber() || x.isNull) {
        x.ty = Ty::Number();
        return x;
    }
    std::vector<std::string> p{ToText(x).sql};
    for (std::size_t i = 1; i < c.Count(); ++i) {
        p.push_back(ToText(c.Arg(i)).sql);
    }
    Emitted out;
    out.sql = Call("ora_num", p);
    out.ty = Ty::Number();
    return out;
}

Emitted ToDateFn(const FunctionCall& c)
{
    std::vector<std::string> p{ToText(c.Arg(0)).sql};
    if (c.Count() >= 2) {
        p.push_back(ToText(c.Arg(1)).sql);
    }
    Emitted out;
    out.sql = Call("ora_to_date", p);
    out.ty = Ty::Date();
    return out;
}

// DATE 'yyyy-mm-dd', which the parser hands over as a function.
Emitted DateLiteral(const FunctionCall& c)
{
    double d = 0;
    // An unreadable literal raises ORA-01861. Otherwise the day is emitted as a real constant, and
    // the Reading marks it as a whole day for Describe.
    if (!ParseDateLiteral(c.e.args[0]->text, d)) {
        ThrowOra(1861, "literal does not match format string");
    }
    Emitted out;
    out.sql = FormatSqlReal(d);
    out.ty = Ty::Date();
    Reading day;
    day.wholeDay = true;
    Describe(out, std::move(day));
    return out;
}

// TRUNC and ROUND of a date (to a format) or of a number (to a count of decimals).
Emitted TruncRound(const FunctionCall& c)
{
    const bool trunc = c.name == "TRUNC";
    Emitted x = c.Arg(0);
    Emitted out;
    if (x.ty.IsDate()) {
        std::vector<std::string> p{x.sql};
        // Only a second argument passes through; a date with none gets the one-argument form of
        // ora_trunc_date or ora_round_date.
        if (c.Count() == 2) {
            p.push_back(ToText(c.Arg(1)).sql);
        }
        out.sql = Call(trunc ? "ora_trunc_date" : "ora_round_date", p);
        out.ty = Ty::Date();
        if (trunc && c.Count() == 1) {
            // The day of a column compares as a range of the column, which an index answers.
            Reading day;
            day.wholeDay = true;
            if (IsColumnSql(x.sql)) {
                day.dayOf = x.sql;
            }
            Describe(out, std::move(day));
        }
        return out;
    }
    x = ToNumber(std::move(x));
    // A number with no second argument rounds or truncates to 0 decimals.
    out.sql = Call(trunc ? "ora_trunc" : "ora_round", {x.sql, c.Count() == 2 ? ToNumber(c.Arg(1)).sql : "0"});
    out.ty = Ty::Number();
    return out;
}

// SYSDATE, USER and UID written as calls, with any argument count up to kMany, raise ORA-00923.
[[noreturn]] Emitted PseudoColumnCalled(const FunctionCall&)
{
    ThrowOra(923, "FROM keyword not found where expected");
}

// The upper arity bound used for the functions that take a list of arguments.
constexpr std::size_t kMany = 255;

Builtin Own(std::size_t lo, std::size_t hi, Emitter emit, Kind kind = Kind::Scalar)
{
    Builtin b;
    b.minArgs = lo;
    b.maxArgs = hi;
    b.kind = kind;
    b.emit = emit;
    return b;
}

Builtin PlainCall(std::size_t lo, std::size_t hi, const char* sqlite, const char* arguments, Returns returns,
                  int size = 0)
{
    // A PlainCall is an Own with no emitter, so EmitBuiltin sends it to Plain.
    Builtin b = Own(lo, hi, nullptr);
    b.sqlite = sqlite;
    b.arguments = arguments;
    b.returns = returns;
    b.size = size;
    return b;
}

// The table is keyed by the upper-case name and built once, on first use. DECODE's maxArgs of
// static_cast<std::size_t>(-1) is the largest size_t, so it has no upper bound.
const std::unordered_map<std::string, Builtin>& Builtins()
{
    static const std::unordered_map<std::string, Builtin> table = {
        {"COUNT", Own(0, 1, Count, Kind::Aggregate)},
        {"SUM", Own(1, 1, Aggregate, Kind::Aggregate)},
        {"AVG", Own(1, 1, Aggregate, Kind::Aggregate)},
        {"MIN", Own(1, 1, Aggregate, Kind::Aggregate)},
        {"MAX", Own(1, 1, Aggregate, Kind::Aggregate)},
        {"LISTAGG", Own(1, 2, ListAgg, Kind::Aggregate)},
        {"ROW_NUMBER", Own(0, 0, Ranking, Kind::Window)},
        {"RANK", Own(0, 0, Ranking, Kind::Window)},
        {"DENSE_RANK", Own(0, 0, Ranking, Kind::Window)},
        {"LAG", Own(1, 3, Offset, Kind::Window)},
        {"LEAD", Own(1, 3, Offset, Kind::Window)},
        {"FIRST_VALUE", Own(1, 1, Offset, Kind::Window)},
        {"LAST_VALUE", Own(1, 1, Offset, Kind::Window)},
        {"NVL", Own(2, 2, Coalesce)},
        {"COALESCE", Own(1, kMany, Coalesce)},
        {"NVL2", Own(3, 3, Nvl2)},
        {"DECODE", Own(0, static_cast<std::size_t>(-1), Decode)},
        {"NULLIF", Own(2, 2, NullIf)},
        {"GREATEST", Own(1, kMany, Extreme)},
        {"LEAST", Own(1, kMany, Extreme)},
        {"SUBSTR", PlainCall(2, 3, "ora_substr", "TN", Returns::TextOfFirst)},
        {"INSTR", PlainCall(2, 4, "ora_instr", "TTN", Returns::Number)},
        {"LENGTH", PlainCall(1, 1, "ora_length", "T", Returns::Number)},
        {"UPPER", PlainCall(1, 1, "ora_upper", "T", Returns::TextOfFirst)},
        {"LOWER", PlainCall(1, 1, "ora_lower", "T", Returns::TextOfFirst)},
        {"INITCAP", PlainCall(1, 1, "ora_initcap", "T", Returns::TextOfFirst)},
        {"TRIM", Own(1, 2, Trim)},
        {"LTRIM", Own(1, 2, Trim)},
        {"RTRIM", Own(1, 2, Trim)},
        {"REPLACE", Own(2, 3, Replace)},
        {"TRANSLATE", PlainCall(3, 3, "ora_translate", "T", Returns::TextOfFirst)},
        {"LPAD", Own(2, 3, Pad)},
        {"RPAD", Own(2, 3, Pad)},
        {"CONCAT", Own(2, 2, Concat)},
        {"CHR", PlainCall(1, 1, "ora_chr", "N", Returns::Text, 1)},
        {"TO_CHAR", Own(1, 3, ToChar)},
        {"TO_NUMBER", Own(1, 3, ToNumberFn)},
        {"TO_DATE", Own(1, 3, ToDateFn)},
        {"ORA$DATE_LITERAL", Own(1, 1, DateLiteral)},
        {"TRUNC", Own(1, 2, TruncRound)},
        {"ROUND", Own(1, 2, TruncRound)},
        {"ABS", PlainCall(1, 1, "abs", "N", Returns::Number)},
        {"SIGN", PlainCall(1, 1, "sign", "N", Returns::Number)},
        {"CEIL", PlainCall(1, 1, "ceiling", "N", Returns::Number)},
        {"FLOOR", PlainCall(1, 1, "floor", "N", Returns::Number)},
        {"SQRT", PlainCall(1, 1, "sqrt", "N", Returns::Number)},
        {"MOD", PlainCall(2, 2, "ora_mod", "N", Returns::Number)},
        {"POWER", PlainCall(2, 2, "pow", "N", Returns::Number)},
        {"LAST_DAY", PlainCall(1, 1, "ora_last_day", "D", Returns::Date)},
        {"ADD_MONTHS", PlainCall(2, 2, "ora_add_months", "DN", Returns::Date)},
        {"MONTHS_BETWEEN", PlainCall(2, 2, "ora_months_between", "D", Returns::Number)},
        {"SYS_CONTEXT", Own(2, 3, SysContext)},
        {"SYSDATE", Own(0, kMany, PseudoColumnCalled)},
        {"USER", Own(0, kMany, PseudoColumnCalled)},
        {"UID", Own(0, kMany, PseudoColumnCalled)},
    };
    return table;
}

}  // namespace

Emitted Translator::EmitBuiltin(const std::string& f, const Expr& e, Scope& scope, bool& found)
{
    auto it = Builtins().find(f);
    // An unknown name sets found to false and returns an empty Emitted without raising anything.
    found = it != Builtins().end();
    if (!found) {
        return Emitted{};
    }
    const Builtin& b = it->second;
    // The checks run in this order: DISTINCT or * (ORA-00936), then the OVER clause (ORA-30484),
    // then the arity (ORA-00909), all before any argument is emitted.
    if (b.kind != Kind::Aggregate && (e.distinct || e.star)) {
        ThrowOra(936, "missing expression");
    }
    if ((e.over && b.kind == Kind::Scalar) || (!e.over && b.kind == Kind::Window)) {
        ThrowOra(30484, "missing window specification for this function");
    }
    if (!e.star && (e.args.size() < b.minArgs || e.args.size() > b.maxArgs)) {
        ThrowOra(909, "invalid number of arguments");
    }
    FunctionCall call{*this, e, scope, f};
    Emitted out = b.emit != nullptr ? b.emit(call) : Plain(call, b);
    if (b.kind != Kind::Scalar) {
        // WITHIN GROUP is rejected only after emission, and only for aggregates other than
        // LISTAGG.
        if (b.kind == Kind::Aggregate && !e.withinGroup.empty() && f != "LISTAGG") {
            ThrowUnsupported("WITHIN GROUP");
        }
        out.sql += call.Over();
    }
    return out;
}

}  // namespace oracle
