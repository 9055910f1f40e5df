// DML: INSERT, UPDATE, DELETE and MERGE. Each resolves the table it writes through one helper,
// which refuses a view and tells the session whether only a temporary table is written (no lock
// on the shared file).
#include "Errors.h"
#include "Lexer.h"
#include "TranslatorScope.h"

namespace oracle {

// Pairs the catalog table being written with a Source built from it; ResolveTarget fills both, and
// each DML translator reads the columns, the INSERT head and the final Translation through it.
struct Translator::Target {
    const CatTable& table;
    Source source;  // the one source the statement's expressions see

    // The Translation carries the table's temporary flag, so the session can tell a write that
    // touches only a temporary table.
    [[nodiscard]] Translation Written(StmtKind kind, std::string sql) const
    {
        Translation t;
        t.kind = kind;
        t.sql = std::move(sql);
        t.writesTemporary = table.temporary;
        return t;
    }

    // The columns named (all of them when none), as indexes of the table's.
    [[nodiscard]] std::vector<int> Columns(const std::vector<std::string>& names) const
    {
        // Names keep their given order and duplicates are kept; the first unknown name throws
        // ORA-00904. An empty list gives every column in table order, e.g. 0, 1, 2 for a
        // three-column table.
        std::vector<int> cols;
        for (const std::string& c : names) {
            int i = table.FindColumn(c);
            if (i < 0) {
                ThrowOra(904, "\"" + c + "\": invalid identifier");
            }
            cols.push_back(i);
        }
        if (names.empty()) {
            for (std::size_t i = 0; i < table.columns.size(); ++i) {
                cols.push_back(static_cast<int>(i));
            }
        }
        return cols;
    }

    // "INSERT INTO t (a, b) " for those columns.
    [[nodiscard]] std::string InsertInto(const std::vector<int>& cols) const
    {
        // The table goes through SqliteRef and each column name is quoted as the catalog spells
        // it.
        std::string sql = "INSERT INTO " + table.SqliteRef() + " (";
        for (std::size_t i = 0; i < cols.size(); ++i) {
            sql += (i ? ", " : "") + Quote(table.columns[static_cast<std::size_t>(cols[i])].name);
        }
        return sql + ") ";
    }

    [[nodiscard]] const CatColumn& Column(int i) const { return table.columns[static_cast<std::size_t>(i)]; }
};

namespace {

// More values than columns raises ORA-00913 and fewer raises ORA-00947, e.g. three values for two
// columns gives 913; equal counts pass.
void CheckValueCount(std::size_t values, std::size_t columns)
{
    if (values > columns) {
        ThrowOra(913, "too many values");
    }
    if (values < columns) {
        ThrowOra(947, "not enough values");
    }
}

}  // namespace

Translator::Target Translator::ResolveTarget(const Statement& st, const char* viewRefusal)
{
    // The table is resolved before the view check, so a missing name fails in ResolveTable first;
    // a view fails with the caller's refusal text.
    const CatTable& table = ResolveTable(st.target);
    if (table.isView) {
        ThrowUnsupported(viewRefusal);
    }
    Source src;
    src.schema = table.schema;
    src.table = table.name;
    // Without an alias the table's own name serves; `emitted` is the name written into the SQL,
    // which MERGE may rename.
    src.alias = st.alias.empty() ? table.name : st.alias;
    src.explicitAlias = !st.alias.empty();
    src.emitted = src.alias;
    src.isTable = true;
    for (const CatColumn& c : table.columns) {
        src.columns.push_back({c.name, Ty::Of(c.type)});
    }
    return Target{table, std::move(src)};
}

Translation Translator::TranslateInsert(const Statement& st)
{
    const Target target = ResolveTarget(st, "INSERT into a view");
    std::vector<int> cols = target.Columns(st.columns);
    std::string sql = target.InsertInto(cols);
    if (st.select) {
        // forceNames gives every subquery column a name that the outer SELECT can quote, and the
        // count check runs before the loop so that q.columns[i] exists for each target column.
        QueryOut q = EmitQuery(*st.select, nullptr, true);
        CheckValueCount(q.columns.size(), cols.size());
        std::string outer;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            Emitted x;
            x.sql = Quote(q.columns[i].name);
            x.ty = q.columns[i].ty;
            outer += (i ? ", " : "") + Assign(x, target.table, target.Column(cols[i])).sql;
        }
        sql += "SELECT " + outer + " FROM (" + q.sql + ")";
    } else {
        CheckValueCount(st.values.size(), cols.size());
        // The values of INSERT ... VALUES cannot refer to the table's columns.
        Scope scope;
        // An empty Scope holds no source, so a column name among the values does not resolve
        // against the table.
        sql += "VALUES (";
        for (std::size_t i = 0; i < cols.size(); ++i) {
            sql += (i ? ", " : "") + Assign(Emit(*st.values[i], scope), target.table, target.Column(cols[i])).sql;
        }
        sql += ")";
    }
    return target.Written(StmtKind::Insert, std::move(sql));
}

Translation Translator::TranslateUpdate(const Statement& st)
{
    const Target target = ResolveTarget(st, "UPDATE of a view");
    // With the target as its only source, both the SET values and the WHERE read the row's current
    // columns.
    Scope scope;
    scope.sources.push_back(target.source);
    std::string sets;
    for (const Assignment& a : st.sets) {
        int i = target.table.FindColumn(a.column);
        if (i < 0) {
            ThrowOra(904, "\"" + a.column + "\": invalid identifier");
        }
        // The column is written as the statement names it, after FindColumn has checked that it
        // exists.
        sets += (sets.empty() ? "" : ", ") + Quote(a.column) + " = " +
                Assign(Emit(*a.value, scope), target.table, target.Column(i)).sql;
    }
    // The AS alias is the emitted name that the column references in SET and WHERE resolve to.
    std::string sql = "UPDATE " + target.table.SqliteRef() + " AS " + Quote(target.source.emitted) + " SET " + sets;
    if (st.where) {
        sql += " WHERE " + Emit(*st.where, scope).sql;
    }
    return target.Written(StmtKind::Update, std::move(sql));
}

Translation Translator::TranslateDelete(const Statement& st)
{
    const Target target = ResolveTarget(st, "DELETE from a view");
    Scope scope;
    scope.sources.push_back(target.source);
    // As in UPDATE, the alias lets the WHERE refer to the row through the target's emitted name.
    std::string sql = "DELETE FROM " + target.table.SqliteRef() + " AS " + Quote(target.source.emitted);
    if (st.where) {
        sql += " WHERE " + Emit(*st.where, scope).sql;
    }
    return target.Written(StmtKind::Delete, std::move(sql));
}

// MERGE ... WHEN NOT MATCHED THEN INSERT is the INSERT ... SELECT of the source rows that have no
// match in the table.
Translation Translator::TranslateMerge(const Statement& st)
{
    const Target target = ResolveTarget(st, "MERGE into a view");
    const CatTable& table = target.table;
    Scope outerScope;
    Source src;
    const TableRef& ref = st.mergeSource;
    if (ref.kind == TableRef::Kind::Subquery) {
        QueryOut q = EmitQuery(*ref.sub, nullptr);
        src.columns = q.columns;
        src.fromSql = "(" + q.sql + ")";
        // An unaliased subquery source is called ORA$SRC.
        src.alias = ref.alias.empty() ? "ORA$SRC" : ref.alias;
    } else if (ref.kind == TableRef::Kind::Table) {
        const CatTable& t2 = ResolveTable(ref.name);
        for (const CatColumn& c : t2.columns) {
            src.columns.push_back({c.name, Ty::Of(c.type)});
        }
        src.fromSql = t2.SqliteRef();
        src.alias = ref.alias.empty() ? t2.name : ref.alias;
        src.schema = t2.schema;
        src.table = t2.name;
        src.isTable = true;
    } else {
        // Only a table or a subquery can serve as the MERGE source.
        ThrowUnsupported("MERGE USING TABLE()");
    }
    src.explicitAlias = !ref.alias.empty();
    src.emitted = src.alias;
    outerScope.sources.push_back(src);

    // The ON condition sees the table beside the source.
    Scope innerScope;
    innerScope.parent = &outerScope;
    Source tgt = target.source;
    // When the target and source share a name, compared in upper case, only the target's emitted
    // name changes, e.g. both "T" gives "T_T" for the target, so the two stay apart in the SQL.
    if (UpperName(tgt.alias) == UpperName(src.emitted)) {
        tgt.emitted = tgt.alias + "_T";
    }
    innerScope.sources.push_back(tgt);

    std::vector<int> cols = target.Columns(st.columns);
    // Only WHEN NOT MATCHED THEN INSERT is translated: its values see the source alone through
    // outerScope.
    CheckValueCount(st.values.size(), cols.size());
    std::string sql = target.InsertInto(cols) + "SELECT ";
    for (std::size_t i = 0; i < cols.size(); ++i) {
        sql += (i ? ", " : "") + Assign(Emit(*st.values[i], outerScope), target.table, target.Column(cols[i])).sql;
    }
    // The ON condition sits in `where`; innerScope holds the target with outerScope as its parent,
    // so it sees both tables.
    std::string on = Emit(*st.where, innerScope).sql;
    // NOT EXISTS keeps exactly the source rows that no table row matches under ON.
    sql += " FROM " + src.fromSql + " AS " + Quote(src.emitted) + " WHERE NOT EXISTS (SELECT 1 FROM " +
           table.SqliteRef() + " AS " + Quote(tgt.emitted) + " WHERE " + on + ")";
    return target.Written(StmtKind::Merge, std::move(sql));
}

}  // namespace oracle
