// The stand-in's own catalog: tables, global temporary tables, views and sequences of every schema,
// with their Oracle types. `schema.table` is stored in SQLite as SCHEMA__TABLE; lookups ignore case.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "Ast.h"

namespace oracle {

struct CatColumn {
    std::string name;
    TypeSpec type;
    bool notNull = false;
    std::string defaultSql;  // SQLite expression, empty when none
};

struct CatUnique {
    std::string name;
    std::vector<std::string> columns;
};

struct CatTable {
    std::string schema, name;
    bool isView = false;
    bool temporary = false;
    bool deleteOnCommit = false;
    std::vector<CatColumn> columns;
    std::vector<CatUnique> uniques;
    std::string viewText;  // views: the query, resolved in `schema`

    [[nodiscard]] int FindColumn(const std::string& column) const;  // -1 when absent
    [[nodiscard]] std::string SqliteName() const;                   // "KAVRO_VEN__PEDIDO"
    [[nodiscard]] std::string SqliteRef() const;                    // quoted, temp. for temporary tables
};

struct CatSequence {
    std::string schema, name;
    long long startWith = 1;
    long long incrementBy = 1;
    long long cache = 20;  // values a process takes at a time (NOCACHE: 1)
};

struct CatIndex {
    std::string schema, name;
    std::string tableKey;
    bool unique = false;
    std::vector<std::string> columns;
};

class Catalog {
public:
    Catalog() = default;
    // A copy lists its own temporary tables; a move keeps the map's nodes and so the list.
    Catalog(const Catalog& other);
    Catalog& operator=(const Catalog& other);
    Catalog(Catalog&&) noexcept = default;
    Catalog& operator=(Catalog&&) noexcept = default;

    [[nodiscard]] const CatTable* FindTable(const std::string& schema, const std::string& name) const;
    [[nodiscard]] const CatSequence* FindSequence(const std::string& schema, const std::string& name) const;
    [[nodiscard]] const CatIndex* FindIndex(const std::string& schema, const std::string& name) const;
    [[nodiscard]] const CatTable* FindBySqliteName(const std::string& sqliteName) const;

    void PutTable(CatTable table);
    void PutSequence(CatSequence sequence);
    void PutIndex(CatIndex index);
    void Remove(const std::string& kind, const std::string& schema, const std::string& name);

    // Every commit of every session reads these: kept as the tables change, not searched for.
    [[nodiscard]] const std::vector<const CatTable*>& TemporaryTables() const { return temporary_; }
    [[nodiscard]] std::vector<const CatIndex*> IndexesOf(const std::string& tableKey) const;
    [[nodiscard]] long long Version() const { return version_; }

    [[nodiscard]] static std::string Key(const std::string& schema, const std::string& name);

private:
    std::map<std::string, CatTable> tables_;
    std::vector<const CatTable*> temporary_;  // in the order they were made
    std::map<std::string, CatSequence> sequences_;
    std::map<std::string, CatIndex> indexes_;
    long long version_ = 1;
};

// The SQLite storage class declared for an Oracle type.
[[nodiscard]] const char* SqliteType(DataType type);

// Quotes an identifier for SQLite.
[[nodiscard]] std::string Quote(const std::string& identifier);

}  // namespace oracle
