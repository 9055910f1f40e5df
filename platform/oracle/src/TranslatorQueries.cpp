// Queries: the FROM list (tables, views, inline views, table functions), WHERE with the old outer
// join (+) and a ROWNUM limit taken out, the select list, ORDER BY, and compound queries.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "Errors.h"
#include "Lexer.h"
#include "Parser.h"
#include "StoredCodeImpl.h"
#include "TranslatorScope.h"

namespace oracle {

namespace {

// The function names that ContainsAggregate treats as aggregates.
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
    // A call with OVER is a window function, not an aggregate, so it does not count. The walk
    // follows args only.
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
    // Flattens nested ANDs, so a AND (b AND c) gives a, b, c. e must not be null.
    if (e->kind == ExprKind::Binary && e->text == "AND") {
        for (const ExprPtr& a : e->args) {
            Conjuncts(a.get(), out);
        }
    } else {
        out.push_back(e);
    }
}

// The value a column is held to by one of the conjuncts "column = bind or literal" (either way
// round); null when none holds it.
const Expr* PinnedValue(const Expr& column, const std::vector<const Expr*>& conjuncts)
{
    // A column marked (+) is never pinned, since its conjunct belongs to an outer join.
    if (column.kind != ExprKind::Name || column.outerMark) {
        return nullptr;
    }
    auto same = [&column](const Expr& e) {
        if (e.kind != ExprKind::Name || e.name.size() != column.name.size()) {
            return false;
        }
        for (std::size_t i = 0; i < e.name.size(); ++i) {
            const NamePart& a = e.name[i];
            const NamePart& b = column.name[i];
            // Quoted parts compare exactly and unquoted ones case-insensitively. A quoted part
            // never matches an unquoted one.
            if (a.quoted != b.quoted || (a.quoted ? a.text != b.text : UpperName(a.text) != UpperName(b.text))) {
                return false;
            }
        }
        return true;
    };
    auto constant = [](const Expr& e) {
        return e.kind == ExprKind::Bind || e.kind == ExprKind::Number || e.kind == ExprKind::String;
    };
    for (const Expr* c : conjuncts) {
        if (c->kind != ExprKind::Binary || c->text != "=" || c->args.size() != 2) {
            continue;
        }
        if (same(*c->args[0]) && constant(*c->args[1])) {
            return c->args[1].get();
        }
        if (same(*c->args[1]) && constant(*c->args[0])) {
            return c->args[0].get();
        }
    }
    return nullptr;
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

// The source among `sources` that a (+)-marked column belongs to; -1 when none.
int MarkedSource(const std::vector<Source>& sources, const Name& n)
{
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Source& src = sources[i];
        // A one-part name matches a source that has that column. A two-part name matches the
        // source's alias. A three-part name matches the table name, but only for a source with no
        // explicit alias. The first source that matches wins.
        bool hit = (n.size() == 1 && src.Find(n[0].text) >= 0) || (n.size() == 2 && src.alias == n[0].text) ||
                   (n.size() == 3 && !src.explicitAlias && src.table == n[1].text);
        if (hit) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// "ROWNUM op v" as the SQLite LIMIT it means; the comparison may be written either way round.
bool RownumComparison(const Expr* c, const Expr*& value, std::string& op)
{
    if (c->kind != ExprKind::Binary ||
        !(c->text == "=" || c->text == "<" || c->text == "<=" || c->text == ">" || c->text == ">=")) {
        return false;
    }
    const Expr* l = c->args[0].get();
    const Expr* r = c->args[1].get();
    op = c->text;
    // "5 >= ROWNUM" is turned round into "ROWNUM <= 5". The function returns true only when ROWNUM
    // ends up on the left; value and op are set even when it returns false.
    if (IsRownum(r) && !IsRownum(l)) {
        std::swap(l, r);
        op = op == "<" ? ">" : op == ">" ? "<" : op == "<=" ? ">=" : op == ">=" ? "<=" : op;
    }
    value = r;
    return IsRownum(l);
}

}  // namespace

// One item of a FROM list as a source of the scope being built.
Source Translator::TableSource(const TableRef& ref, Scope& scope, Scope* parent)
{
    Source src;
    src.join = ref.join;
    src.on = ref.on.get();
    if (ref.kind == TableRef::Kind::Table) {
        const Name& n = ref.name;
        bool isDual =
            (n.size() == 1 && IsWord(n[0], "DUAL")) || (n.size() == 2 && IsWord(n[0], "SYS") && IsWord(n[1], "DUAL"));
        // The built-in DUAL is used only when the user's schema has no table of that name. It has
        // one DUMMY column, so EmitCore can drop the FROM when nothing selects it.
        if (isDual && catalog_.FindTable(userSchema_, "DUAL") == nullptr) {
            src.dual = true;
            src.table = "DUAL";
            src.columns.push_back({"DUMMY", Ty::Text(1)});
            src.fromSql = "\"DUAL\"";
        } else {
            const CatTable& t = ResolveTable(n);
            src.schema = t.schema;
            src.table = t.name;
            for (const CatColumn& c : t.columns) {
                Ty ty = Ty::Of(c.type);
                ty.notNull = c.notNull;
                src.columns.push_back({c.name, ty});
            }
            if (t.isView) {
                // A view's names resolve in its owner's schema.
                auto st = std::make_unique<Statement>(Parser(t.viewText).ParseStatement());
                std::string saved = userSchema_;
                // userSchema_ is switched only while the view's query is emitted. The parsed
                // statement is kept in viewStatements_ rather than freed at the end of this call.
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
    } else if (ref.kind == TableRef::Kind::Subquery) {
        QueryOut q = EmitQuery(*ref.sub, parent);
        src.columns = q.columns;
        src.fromSql = "(" + q.sql + ")";
        src.alias = ref.alias;
    } else {
        const Expr& fe = *ref.func;
        std::string name = fe.kind == ExprKind::Func || fe.kind == ExprKind::Name ? ResolveRoutine(fe.name) : "";
        const Routine* r = name.empty() ? nullptr : code_.Find(name);
        if (r == nullptr || r->tableColumns.empty()) {
            ThrowUnsupported("TABLE() over anything but a registered table function");
        }
        if (!AcceptsArguments(*r, fe.args.size())) {
            ThrowOra(6553, WrongArguments(ShortName(name)));
        }
        // Every argument is passed, the missing optional ones as NULL.
        std::string sql = Quote("ora_tf_" + name) + "(";
        for (std::size_t i = 0; i < r->arguments.size(); ++i) {
            std::string a = "NULL";
            if (i < fe.args.size()) {
                a = ConvertTo(Emit(*fe.args[i], scope), RoutineType(r->arguments[i].type)).sql;
            }
            sql += (i ? ", " : "") + a;
        }
        src.fromSql = sql + ")";
        for (const Column& c : r->tableColumns) {
            src.columns.push_back({c.name, Ty{c.type, true, c.size, c.precision, c.scale}});
        }
        if (std::find(tableFunctions_.begin(), tableFunctions_.end(), name) == tableFunctions_.end()) {
            tableFunctions_.push_back(name);
        }
        src.alias = ref.alias;
    }
    // explicitAlias limits the three-part (+) names and the schema.table star qualifiers to
    // sources that have no alias of their own.
    src.explicitAlias = !ref.alias.empty();
    return src;
}

namespace {

// Branches SQLite takes in one compound query (it takes 500).
constexpr std::size_t kCompoundRun = 400;

// The column types of a compound: the first known type of each column, the widest size.
void MergeColumns(std::vector<SrcColumn>& columns, const std::vector<SrcColumn>& other, const std::string& op)
{
    // A branch whose column count differs raises ORA-01789. notNull survives only where both
    // branches are NOT NULL. A CHAR column under any UNION, including UNION ALL by the prefix
    // test, becomes VARCHAR2.
    if (columns.size() != other.size()) {
        ThrowOra(1789, "query block has incorrect number of result columns");
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        Ty& ty = columns[i].ty;
        const Ty& next = other[i].ty;
        if (!ty.known) {
            ty = next;
        } else if (next.known) {
            ty.size = std::max(ty.size, next.size);
        }
        ty.notNull = ty.notNull && next.notNull;
        if (ty.kind == DataType::Char && op.rfind("UNION", 0) == 0) {
            ty.kind = DataType::Varchar2;
        }
    }
}

}  // namespace

QueryOut Translator::EmitQuery(const Select& s, Scope* parent, bool forceNames)
{
    // Nesting limits the recursion of nested queries and views to kMaxTranslatedNesting.
    Nesting nesting(queryDepth_, kMaxTranslatedNesting, TooDeepQuery);
    if (!s.IsCompound()) {
        return EmitCore(s, parent, forceNames);
    }
    QueryOut out;
    std::size_t inRun = 0;
    for (std::size_t b = 0; b < s.branches.size(); ++b) {
        const Select& branch = *s.branches[b];
        // Only the first branch is asked to force column names, since a compound's column names
        // are those of its first branch.
        QueryOut q = EmitQuery(branch, parent, forceNames && b == 0);
        // A branch with an ORDER BY or a ROWNUM limit of its own, or a compound after the first,
        // is a query of its own: in SQLite those would apply to the whole compound.
        bool own = branch.IsCompound() ? (b > 0 || !branch.orderBy.empty()) : (!branch.orderBy.empty() || q.limited);
        std::string sql = own ? "SELECT * FROM (" + q.sql + ")" : std::move(q.sql);
        if (b == 0) {
            out.columns = std::move(q.columns);
            out.sql = std::move(sql);
            inRun = 1;
            continue;
        }
        const std::string& op = s.setOps[b - 1];
        MergeColumns(out.columns, q.columns, op);
        // Compounds are read left to right, so the branches so far can be one branch of the next.
        if (inRun == kCompoundRun) {
            out.sql = "SELECT * FROM (" + out.sql + ")";
            inRun = 1;
        }
        out.sql += " " + (op == "MINUS" ? std::string("EXCEPT") : op) + " " + sql;
        ++inRun;
    }
    if (!s.orderBy.empty()) {
        std::string order;
        for (const OrderItem& o : s.orderBy) {
            int position = 0;
            // A compound's ORDER BY can only name a position, or a column name that matches an
            // output column exactly; anything else raises ORA-01785.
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
            order += (order.empty() ? "" : ", ") + std::to_string(position) + (o.desc ? " DESC" : "") + NullsClause(o);
        }
        out.sql += " ORDER BY " + order;
    }
    return out;
}

QueryOut Translator::EmitCore(const Select& s, Scope* parent, bool forceNames)
{
    // SELECT * FROM (query) and nothing more is that query: SQLite would copy every row from one
    // to the other when it cannot merge them (a window function in the inner one).
    if (s.items.size() == 1 && s.items[0].star &&
        (s.items[0].starQualifier.empty() || (s.items[0].starQualifier.size() == 1 && s.from.size() == 1 &&
                                              s.items[0].starQualifier[0].text == s.from[0].alias)) &&
        s.from.size() == 1 && s.from[0].kind == TableRef::Kind::Subquery && !s.where && s.groupBy.empty() &&
        !s.having && s.orderBy.empty() && !s.distinct) {
        return EmitQuery(*s.from[0].sub, parent, forceNames);
    }
    Scope scope;
    scope.parent = parent;
    std::set<std::string> usedAliases;
    // FROM: each source is added before the next is read, so that table functions can take
    // arguments from the sources to their left.
    for (const TableRef& ref : s.from) {
        Source src = TableSource(ref, scope, parent);
        // Unaliased sources are emitted as ORA$S. A name already used in this FROM (compared
        // case-insensitively) gets a suffix from the translator-wide counter, so a second T
        // becomes T_ followed by that counter.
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
            // Every (+) mark in one conjunct must point to the same source, and that source must
            // be joined with a comma.
            int target = -1;
            for (const Expr* m : marks) {
                int found = MarkedSource(scope.sources, m->name);
                if (found < 0 || (target >= 0 && found != target)) {
                    ThrowUnsupported("(+) in this form");
                }
                target = found;
            }
            if (scope.sources[static_cast<std::size_t>(target)].join != JoinKind::Comma) {
                ThrowOra(25156, "old style outer join (+) cannot be used with ANSI joins");
            }
            outer[static_cast<std::size_t>(target)].push_back(c);
            continue;
        }
        const Expr* value = nullptr;
        std::string op;
        // Only one ROWNUM conjunct is taken, against a number or bind, with none of the clauses
        // that would have to apply before the limit.
        if (RownumComparison(c, value, op)) {
            if (!limit.empty() || !(value->kind == ExprKind::Number || value->kind == ExprKind::Bind)) {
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
            std::string v = ToNumber(Emit(*value, scope)).sql;
            // ROWNUM = 1 gives LIMIT 1 and any other value gives LIMIT 0. ROWNUM <= 2.5 gives
            // floor 2. ROWNUM < 3 gives ceiling(3) - 1 = 2.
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
        kept.push_back(c);
    }

    // The outer side of a join brings NULLs even in NOT NULL columns.
    for (std::size_t i = 0; i < scope.sources.size(); ++i) {
        JoinKind j = scope.sources[i].join;
        // A RIGHT or FULL join makes every earlier source nullable. A LEFT or FULL join, or (+)
        // predicates, make this source nullable.
        if (j == JoinKind::Right || j == JoinKind::Full) {
            for (std::size_t k = 0; k < i; ++k) {
                for (SrcColumn& c : scope.sources[k].columns) {
                    c.ty.notNull = false;
                }
            }
        }
        if (!outer[i].empty() || j == JoinKind::Left || j == JoinKind::Full) {
            for (SrcColumn& c : scope.sources[i].columns) {
                c.ty.notNull = false;
            }
        }
    }

    std::vector<std::string> conditions;
    for (const Expr* c : kept) {
        // "x = :v AND x IN (SELECT ...)": Oracle probes the subquery for :v alone, where SQLite
        // would build the whole list of the subquery at every run.
        const Expr* pinned = c->kind == ExprKind::InSelect && !c->negated ? PinnedValue(*c->args[0], kept) : nullptr;
        conditions.push_back(pinned != nullptr ? EmitInProbe(*c, *pinned, scope) : Emit(*c, scope).sql);
    }
    std::string where = conditions.empty() ? "" : Grouped(std::move(conditions), " AND ");

    // A source with (+) predicates is LEFT JOINed at the end, on them.
    std::string inner;
    std::string tail;
    // Sources with (+) predicates are left out of the inner list and LEFT JOINed after it. So FROM
    // a, b WHERE a.id = b.id(+) becomes a LEFT JOIN b ON a.id = b.id. The first remaining source
    // starts the list whatever its join kind.
    for (std::size_t i = 0; i < scope.sources.size(); ++i) {
        Source& src = scope.sources[i];
        std::string item = src.fromSql + " AS " + Quote(src.emitted);
        if (!outer[i].empty()) {
            std::vector<std::string> on;
            for (const Expr* c : outer[i]) {
                on.push_back(Emit(*c, scope).sql);
            }
            tail += " LEFT JOIN " + item + " ON " + Grouped(std::move(on), " AND ");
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
                // SQLite's CROSS JOIN also fixes the join order, which Oracle's does not.
                inner += " JOIN " + item;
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
    // When every source carries (+) predicates, nothing is left to join them to, so ORA-01417 is
    // raised.
    if (inner.empty() && !tail.empty()) {
        ThrowOra(1417, "a table may be outer joined to at most one other table");
    }
    std::string from = inner + tail;

    std::string group;
    for (const ExprPtr& g : s.groupBy) {
        group += (group.empty() ? "" : ", ") + Emit(*g, scope).sql;
    }
    std::string having = s.having ? Emit(*s.having, scope).sql : "";

    QueryOut out;
    std::string items;
    // With forceNames, columns are named ORA$C1, ORA$C2 and so on by output position, counting
    // every column a star expands to.
    auto column = [&](const std::string& oracleName) {
        return forceNames ? "ORA$C" + std::to_string(out.columns.size() + 1) : oracleName;
    };
    inSelectList_ = true;
    for (const SelectItem& it : s.items) {
        if (it.star) {
            bool any = false;
            for (Source& src : scope.sources) {
                // An unqualified star takes every source. A one-part qualifier matches an alias. A
                // schema.table qualifier matches only a source with no explicit alias. A qualifier
                // that matches nothing raises ORA-00904.
                bool match = it.starQualifier.empty() ||
                             (it.starQualifier.size() == 1 && src.alias == it.starQualifier[0].text) ||
                             (it.starQualifier.size() == 2 && !src.explicitAlias &&
                              UpperName(src.schema) == UpperName(it.starQualifier[0].text) &&
                              src.table == it.starQualifier[1].text);
                if (!match) {
                    continue;
                }
                any = true;
                // Marks the source as selected from, which keeps a DUAL source in the FROM.
                src.used = true;
                for (const SrcColumn& c : src.columns) {
                    std::string name = column(c.name);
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
        std::string name = column(!it.alias.empty() ? it.alias : it.defaultName);
        if (x.isNull) {
            // A NULL column stays untyped, so that MergeColumns takes the next branch's type for
            // it.
            x.ty = Ty::Unknown();
        }
        items += (items.empty() ? "" : ", ") + x.sql + " AS " + Quote(name);
        out.columns.push_back({name, x.ty});
    }
    inSelectList_ = false;

    // ORDER BY: a position or a select-list alias sorts by that column.
    std::string order;
    for (const OrderItem& o : s.orderBy) {
        std::string term;
        // Only an integer literal is a position; "1.5" falls through and is emitted as an
        // expression. A name matches only an explicit select-list alias.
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
            // A position reuses its output column's nullability to decide whether a NULLS clause
            // is needed.
            notNull = out.columns[static_cast<std::size_t>(std::atoi(term.c_str()) - 1)].ty.notNull;
        }
        order += (order.empty() ? "" : ", ") + term + (o.desc ? " DESC" : "");
        // A column that cannot be NULL needs no NULLS clause, which would keep SQLite from sorting by an index.
        if (!notNull || o.nulls) {
            order += NullsClause(o);
        }
    }

    // SELECT 1 FROM DUAL becomes SELECT 1 AS "1" when DUAL is the built-in one and no star
    // selected from it.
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
    // LIMIT goes after ORDER BY. limited tells EmitQuery to wrap this branch so that the limit
    // does not apply to a whole compound.
    if (!limit.empty()) {
        sql += " LIMIT " + limit;
        out.limited = true;
    }
    out.sql = sql;
    return out;
}

}  // namespace oracle
