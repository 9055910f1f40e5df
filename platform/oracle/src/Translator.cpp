// The translator's core: names resolved in their scope (columns, pseudo-columns, sequences,
// registered functions), binds, and the conversions between types. Expressions, queries, DML and
// the built-in functions have a unit each (Translator*.cpp).
#include "Translator.h"

#include <algorithm>
#include <utility>

#include "Errors.h"
#include "Lexer.h"
#include "StoredCodeImpl.h"
#include "TranslatorScope.h"

namespace oracle {

// ---- shared helpers ----

int Source::Find(const std::string& column) const
{
    // Names are compared exactly, and the first column with that name wins; -1 means the source
    // has none.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == column) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Each single quote is doubled inside the literal: O'Neil becomes 'O''Neil'.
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

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é", bytes C3 A9, counts as
// 1.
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
        // Every part is shown in double quotes: the name A.B gives "A"."B": invalid identifier.
        out += "\"" + p.text + "\"";
    }
    return out + ": invalid identifier";
}

bool IsWord(const NamePart& p, const char* w)
{
    // A quoted part never matches a keyword, even with the same text.
    return !p.quoted && p.text == w;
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
            // Any other declared type is passed and returned as text of up to 4000.
            return Ty::Text(4000);
    }
}

std::string NullsClause(const OrderItem& o)
{
    // A nulls value of 0 takes the default, NULLS FIRST for a descending item and NULLS LAST
    // otherwise; 1 means FIRST and any other value LAST.
    int nulls = o.nulls ? o.nulls : (o.desc ? 1 : 2);
    return nulls == 1 ? " NULLS FIRST" : " NULLS LAST";
}

namespace {

// The items in runs of at most kFlatRun, each run as open + items + close, until one run is left.
std::string Runs(std::vector<std::string> items, const std::string& open, const std::string& separator)
{
    for (;;) {
        std::vector<std::string> runs;
        // Each pass wraps consecutive runs of at most kFlatRun items in open and ')'; the runs
        // then become the items of the next pass, so the output nests until a single run remains.
        for (std::size_t i = 0; i < items.size(); i += kFlatRun) {
            std::string run = open;
            for (std::size_t k = i; k < items.size() && k < i + kFlatRun; ++k) {
                if (k > i) {
                    run += separator;
                }
                run += items[k];
            }
            run += ')';
            runs.push_back(std::move(run));
        }
        if (runs.size() == 1) {
            // One run left means the whole list fits in a single wrap, such as "(a OR b OR c)".
            return std::move(runs[0]);
        }
        items = std::move(runs);
    }
}

}  // namespace

std::string Grouped(std::vector<std::string> items, const std::string& op)
{
    // Nested runs join run results with the same operator, as in "((a OR b) OR (c))", which keeps
    // the meaning for an associative operator.
    return Runs(std::move(items), "(", op);
}

std::string GroupedCall(const std::string& fn, std::vector<std::string> items)
{
    // Nesting calls fn on the results of inner calls, as in fn(fn(a, b), fn(c)), so it keeps the
    // meaning only for a function that gives the same value combined that way.
    return Runs(std::move(items), fn + "(", ", ");
}

const Reading* ReadingOf(const Emitted& e)
{
    // A reading is kept only while its SQL equals the expression's current SQL; once a conversion
    // rewrites e.sql, the stale reading is ignored.
    return e.reading && e.reading->sql == e.sql ? e.reading.get() : nullptr;
}

void Describe(Emitted& e, Reading r)
{
    // The reading is stamped with the SQL it describes, which is what ReadingOf checks.
    r.sql = e.sql;
    e.reading = std::make_shared<const Reading>(std::move(r));
}

bool IsColumnSql(const std::string& sql)
{
    // Two quoted names with a dot between, as ColumnOfSource writes them ("" inside a name).
    std::size_t i = 0;
    for (int part = 0; part < 2; ++part) {
        if (part == 1) {
            if (i >= sql.size() || sql[i] != '.') {
                return false;
            }
            ++i;
        }
        if (i >= sql.size() || sql[i] != '"') {
            return false;
        }
        for (++i;; ++i) {
            if (i >= sql.size()) {
                return false;
            }
            if (sql[i] == '"') {
                // A doubled quote is part of the name, not its end.
                if (i + 1 < sql.size() && sql[i + 1] == '"') {
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
        }
    }
    // Nothing may follow the second name: "A"."B" passes, while "A"."B"+1 and "A" alone fail.
    return i == sql.size();
}

Ty Widened(Ty ty, int size)
{
    ty.size = size;
    if (ty.kind == DataType::Char) {
        // A widened fixed-length text becomes variable-length, so the new size is not padded to.
        ty.kind = DataType::Varchar2;
    }
    return ty;
}

Column ColumnOf(const std::string& name, const Ty& ty)
{
    Column c;
    c.name = name;
    // An unknown type is reported as VARCHAR2; size applies only to text kinds, precision only to
    // numbers, and scale is -1 for everything but numbers.
    c.type = ty.known ? ty.kind : DataType::Varchar2;
    c.size = (c.type == DataType::Varchar2 || c.type == DataType::Char) ? ty.size : 0;
    c.precision = c.type == DataType::Number ? ty.precision : 0;
    c.scale = c.type == DataType::Number ? ty.scale : -1;
    c.nullable = !ty.notNull;
    return c;
}

// ---- conversions ----

Emitted ToNumber(Emitted e)
{
    // Only text is wrapped in ora_num; numbers, dates and anything else pass unchanged.
    if (e.ty.IsText()) {
        e.sql = "ora_num(" + e.sql + ")";
        e.ty = Ty::Number();
    }
    return e;
}

Emitted ToText(Emitted e)
{
    // NULL, text and BLOB pass as they are; each other type is rewritten with a size wide enough
    // for its text form.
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

Emitted ToDate(Emitted e)
{
    if (e.ty.IsText()) {
        e.sql = "ora_to_date(" + e.sql + ")";
        e.ty = Ty::Date();
    }
    return e;
}

Emitted ConvertTo(Emitted e, const Ty& target)
{
    // An unknown target or a NULL literal passes unconverted, as does any target kind without a
    // case here.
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

void Coerce(Emitted& a, Emitted& b)
{
    // In a comparison of number or date with text, the text side is converted, never the number or
    // date; other pairs are left as they are.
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

// ---- the translator ----

namespace {

// The placeholders ?n as SQLite takes them fastest: the first use of each as a plain "?", numbered
// by SQLite in order of appearance, and later uses as "?n" of that number. `params` (the bind of
// each ?n as emitted) becomes the binds in that order.
void NumberInOrder(std::string& sql, std::vector<std::string>& params)
{
    if (params.empty()) {
        return;
    }
    // position[k] holds the SQLite index already given to ?(k+1), or 0 while it has not appeared.
    std::vector<int> position(params.size(), 0);
    std::vector<std::string> ordered;
    std::string out;
    out.reserve(sql.size());
    for (std::size_t i = 0; i < sql.size();) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            // A literal or a quoted name, its doubled quotes included.
            std::size_t end = i + 1;
            // The loop stops at a quote that is not doubled; a doubled pair is stepped over whole,
            // so a quote inside a literal never ends it.
            while (end < sql.size() && !(sql[end] == c && (end + 1 >= sql.size() || sql[end + 1] != c))) {
                end += sql[end] == c ? 2 : 1;
            }
            out.append(sql, i, end + 1 - i);
            i = end + 1;
            continue;
        }
        if (c != '?') {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        std::size_t index = 0;
        while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9') {
            index = index * 10 + static_cast<std::size_t>(sql[end] - '0');
            ++end;
        }
        // A "?" without digits or with a number past the binds is copied as written.
        if (index == 0 || index > params.size()) {
            out.append(sql, i, end - i);
            i = end;
            continue;
        }
        int& at = position[index - 1];
        // Trace with params [B, A] and SQL "?2 + ?1 + ?2": ?2 first gives "?" (index 1, bind A),
        // ?1 gives "?" (index 2, bind B), and the second ?2 gives "?1", so the output is "? + ? +
        // ?1" with binds [A, B].
        if (at == 0) {
            ordered.push_back(params[index - 1]);
            at = static_cast<int>(ordered.size());
            out += '?';
        } else {
            out += '?';
            out += std::to_string(at);
        }
        i = end;
    }
    sql = std::move(out);
    // Binds whose ?n never appears in the SQL are dropped from the list.
    params = std::move(ordered);
}

}  // namespace

Translator::Translator(const Catalog& catalog, StoredCodeImpl& code, std::string userSchema, const BindTypes& binds)
    : catalog_(catalog), code_(code), userSchema_(std::move(userSchema)), bindTypes_(binds)
{}

Translator::~Translator() = default;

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
            // Statements of other kinds get no SQL; the parsed statement itself is handed back and
            // the binds, table functions and sequences are not filled in.
            t.statement = statement;
            return t;
    }
    // The binds collected while emitting are renumbered together with the SQL, so their order
    // matches the placeholders SQLite sees.
    t.params = params_;
    NumberInOrder(t.sql, t.params);
    t.tableFunctions = tableFunctions_;
    t.sequences = sequences_;
    return t;
}

std::string Translator::BindParam(const std::string& name)
{
    auto it = paramIndex_.find(name);
    int index;
    // A bind name seen before reuses its number: :a, :b, :a give ?1, ?2, ?1.
    if (it == paramIndex_.end()) {
        params_.push_back(name);
        index = static_cast<int>(params_.size());
        paramIndex_[name] = index;
    } else {
        index = it->second;
    }
    std::string placeholder = "?";
    placeholder += std::to_string(index);
    return placeholder;
}

// A value written to a column: converted to its type, rounded to its scale, checked for its size.
std::string FitSql(const std::string& sql, const TypeSpec& type, const std::string& column)
{
    // The precision, scale and column name are passed to ora_fit as it is written here, with the
    // name as a quoted SQL literal.
    return "ora_fit(" + sql + ", " + std::to_string(type.precision) + ", " + std::to_string(type.scale) + ", " +
           SqlString(column) + ")";
}

namespace {

// Whether every value of type `from` fits a column of type `to` as it is: no more decimals than
// its scale, no more integer digits than its precision leaves.
bool FitsAsIs(const Ty& from, const TypeSpec& to)
{
    // A source without a declared precision or scale may hold any value, so it never fits as it
    // is.
    if (!from.IsNumber() || from.precision <= 0 || from.scale < 0) {
        return false;
    }
    if (to.precision == 0 && to.scale < 0) {
        return true;  // NUMBER: 38 digits hold any declared one
    }
    // NUMBER(5,2) into NUMBER(7,2) fits (2 decimals within 2, 3 integer digits within 5); into
    // NUMBER(4,2) it does not, since 3 integer digits exceed 2.
    return to.precision > 0 && to.scale >= 0 && from.scale <= to.scale &&
           from.precision - from.scale <= to.precision - to.scale;
}

}  // namespace

std::string Translator::DefaultSql(const Expr& e, const TypeSpec& type, const std::string& column)
{
    // An empty scope means no column names resolve in a default.
    Scope scope;
    Emitted x = Emit(e, scope);
    // Any bind emitted by this translator leaves params_ non-empty, which rejects the default with
    // ORA-01027.
    if (!params_.empty()) {
        ThrowOra(1027, "bind variables not allowed for data definition operations");
    }
    x = ConvertTo(std::move(x), Ty::Of(type));
    // A default is written as any value is: rounded to the scale, refused past the precision when
    // a row takes it (the table itself is created, as Oracle creates it).
    if (type.kind == DataType::Number && !FitsAsIs(x.ty, type)) {
        return FitSql(x.sql, type, column);
    }
    return x.sql;
}

Emitted Translator::Assign(Emitted e, const CatTable& table, const CatColumn& column)
{
    // NULL is written as it is, with no fit or length check.
    if (e.isNull) {
        return e;
    }
    e = ConvertTo(std::move(e), Ty::Of(column.type));
    // The column is named as "schema"."table"."column" in the messages of ora_fit and ora_chk_len.
    const auto name = [&] { return Quote(table.schema) + "." + Quote(table.name) + "." + Quote(column.name); };
    if (column.type.kind == DataType::Number && !FitsAsIs(e.ty, column.type)) {
        e.sql = FitSql(e.sql, column.type, name());
    }
    // Every text is measured as it is written: a static size is only an estimate (a bind, a
    // concatenation or a conversion is typed as the widest text whatever it holds).
    if (column.type.kind == DataType::Varchar2 || column.type.kind == DataType::Char) {
        // The length is checked against the column's declared size.
        e.sql = "ora_chk_len(" + e.sql + ", " + std::to_string(column.type.size) + ", " + SqlString(name()) + ")";
    }
    return e;
}

// ---- names ----

const CatTable& Translator::ResolveTable(const Name& name)
{
    const CatTable* t = nullptr;
    // One part is looked up in the session's schema and two parts as schema.table; any other
    // count, like a missing table, gives ORA-00942.
    if (name.size() == 1) {
        t = catalog_.FindTable(userSchema_, name[0].text);
    } else if (name.size() == 2) {
        t = catalog_.FindTable(name[0].text, name[1].text);
    }
    if (t == nullptr) {
        ThrowOra(942, "table or view does not exist");
    }
    return *t;
}

std::string Translator::ResolveRoutine(const Name& name) const
{
    // The name is tried as given first; with fewer than three parts it is then tried under the
    // session's schema, so PKG.FN tries PKG.FN and then the user's schema followed by PKG.FN. An
    // empty result means no routine matched.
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

namespace {

Emitted ColumnOfSource(Source& s, int i)
{
    s.used = true;
    Emitted out;
    // The source is marked used, and the column is written as its emitted alias and name, both
    // quoted.
    out.sql = Quote(s.emitted) + "." + Quote(s.columns[static_cast<std::size_t>(i)].name);
    out.ty = s.columns[static_cast<std::size_t>(i)].ty;
    return out;
}

Emitted RowIdOf(Source& s)
{
    s.used = true;
    Emitted out;
    out.sql = Quote(s.emitted) + ".rowid";
    out.ty = Ty{DataType::RowId, true, 18};
    return out;
}

}  // namespace

Emitted Translator::EmitName(const Expr& e, Scope& scope)
{
    const Name& n = e.name;
    if (n.size() == 1) {
        const std::string& c = n[0].text;
        // Scopes are searched from innermost to outermost, so a column in an inner query shadows
        // one of the same name outside it.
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
            // Two sources of the same scope holding the column make it ambiguous (ORA-00918), even
            // if an outer scope would also have it.
            if (hits > 1) {
                ThrowOra(918, "column ambiguously defined");
            }
            if (hit != nullptr) {
                return ColumnOfSource(*hit, index);
            }
        }
        // Pseudo-columns are recognized only when no source has a column of that name and the name
        // is unquoted.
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
            // An unqualified ROWID resolves only when the innermost scope has exactly one source
            // and it is a table.
            if (c == "ROWID" && scope.sources.size() == 1 && scope.sources[0].isTable) {
                return RowIdOf(scope.sources[0]);
            }
            if (c == "LEVEL") {
                ThrowUnsupported("LEVEL");
            }
        }
    } else if (n.size() == 2) {
        for (Scope* sc = &scope; sc != nullptr; sc = sc->parent) {
            for (Source& s : sc->sources) {
                // The first source whose alias matches ends the search: a missing column there
                // throws ORA-00904 rather than trying outer scopes or sequences.
                if (s.alias == n[0].text) {
                    int i = s.Find(n[1].text);
                    if (i >= 0) {
                        return ColumnOfSource(s, i);
                    }
                    if (IsWord(n[1], "ROWID") && s.isTable) {
                        return RowIdOf(s);
                    }
                    ThrowOra(904, Invalid(n));
                }
            }
        }
    } else if (n.size() == 3) {
        for (Scope* sc = &scope; sc != nullptr; sc = sc->parent) {
            for (Source& s : sc->sources) {
                // Only sources without an explicit alias are reachable as schema.table.column; the
                // schema is compared case-insensitively, the table exactly.
                if (!s.explicitAlias && UpperName(s.schema) == UpperName(n[0].text) && s.table == n[1].text) {
                    int i = s.Find(n[2].text);
                    if (i >= 0) {
                        return ColumnOfSource(s, i);
                    }
                    ThrowOra(904, Invalid(n));
                }
            }
        }
    }
    if (n.size() >= 2 && (IsWord(n.back(), "NEXTVAL") || IsWord(n.back(), "CURRVAL"))) {
        // A two-part name uses the session's schema; a name of more than three parts is reported
        // as a missing sequence.
        std::string schema = n.size() == 3 ? n[0].text : userSchema_;
        const CatSequence* seq = catalog_.FindSequence(schema, n[n.size() - 2].text);
        if (seq == nullptr || n.size() > 3) {
            ThrowOra(2289, "sequence does not exist");
        }
        const std::string key = Catalog::Key(seq->schema, seq->name);
        const bool next = IsWord(n.back(), "NEXTVAL");
        // Each sequence advanced by NEXTVAL is listed once in sequences_, whatever the number of
        // uses.
        if (next && std::find(sequences_.begin(), sequences_.end(), key) == sequences_.end()) {
            sequences_.push_back(key);
        }
        Emitted out;
        out.sql = std::string(next ? "ora_nextval(" : "ora_currval(") + SqlString(key) + ")";
        out.ty = Ty::Number();
        return out;
    }
    // Names that are not columns, pseudo-columns or sequences are tried as registered functions
    // before the error.
    std::string routine = ResolveRoutine(n);
    if (!routine.empty()) {
        return EmitRoutine(routine, e, scope);
    }
    ThrowOra(904, Invalid(n));
}

// A registered function called from SQL, each argument converted to its declared type.
Emitted Translator::EmitRoutine(const std::string& name, const Expr& e, Scope& scope)
{
    const Routine* r = code_.Find(name);
    // Procedures and table functions (those with table columns) cannot be called as scalar
    // functions, so they are reported as invalid identifiers.
    if (r == nullptr || !r->isFunction || !r->tableColumns.empty()) {
        ThrowOra(904, Invalid(e.name));
    }
    if (!AcceptsArguments(*r, e.args.size())) {
        ThrowOra(6553, WrongArguments(ShortName(name)));
    }
    std::string sql = "ora_call(" + SqlString(name);
    for (std::size_t i = 0; i < e.args.size(); ++i) {
        // AcceptsArguments has bounded the count by the declared list, so arguments[i] exists for
        // each given argument.
        Emitted a = ConvertTo(Emit(*e.args[i], scope), RoutineType(r->arguments[i].type));
        sql += ", " + a.sql;
    }
    sql += ")";
    Emitted out;
    out.sql = sql;
    // The result is typed by the routine's declared return type.
    out.ty = RoutineType(r->returns);
    return out;
}

}  // namespace oracle
